#!/bin/bash
# Seconds from start to the wizard window, with a desktop bus that accepts connections
# and never answers, and with a live private bus, under Xvfb.
#   bench/settings/window_with_silent_bus.sh build/app/velmora [another/velmora ...]
set -u
work=$(mktemp -d)
trap 'kill $bus 2>/dev/null; rm -rf "$work"' EXIT
python3 - "$work/bus" <<'PY' &
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(64)
held = []
while True:
    held.append(s.accept()[0])
PY
bus=$!
sleep 0.3
cat >"$work/wait.sh" <<'SH'
#!/bin/bash
cfg=$(mktemp -d)
start=$(date +%s.%N)
"$1" --config-dir "$cfg" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  xdotool search --onlyvisible --name Velmora >/dev/null 2>&1 && break
  sleep 0.05
done
echo "$(echo "$(date +%s.%N) - $start" | bc)"
kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$cfg"
SH
chmod +x "$work/wait.sh"
for program in "$@"; do
  silent=$(DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus xvfb-run -a -s '-screen 0 1280x1024x24' "$work/wait.sh" "$program")
  live=$(dbus-run-session -- xvfb-run -a -s '-screen 0 1280x1024x24' "$work/wait.sh" "$program" 2>/dev/null)
  echo "$program: window after ${silent} s with a silent bus, ${live} s with a live one"
done

#!/usr/bin/env bash
# The installed tree and the Debian package: the files are in place, the desktop file and
# the AppStream metainfo validate, the man page renders, the packaged program starts, and so
# does its demo, from the package's files alone, until its server answers; it then ends
# cleanly, leaving nothing running or on disk.
#   test_install.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf -- "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

files=(
  bin/velmora
  share/applications/velmora.desktop
  share/metainfo/com.quorvane.velmora.metainfo.xml
  share/icons/hicolor/scalable/apps/velmora.svg
  share/icons/hicolor/16x16/apps/velmora.png
  share/icons/hicolor/48x48/apps/velmora.png
  share/icons/hicolor/256x256/apps/velmora.png
  share/man/man1/velmora.1.gz
  share/velmora/demo.sh
  share/velmora/dovecot.sh
  share/velmora/genmails.py
)
check_tree() { # root
  local f
  for f in "${files[@]}"; do
    [ -f "$1/$f" ] || fail "$1 has no $f"
  done
  [ -x "$1/bin/velmora" ] && [ -x "$1/share/velmora/demo.sh" ] || fail "not executable"
  desktop-file-validate "$1/share/applications/velmora.desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net --pedantic "$1/share/metainfo/com.quorvane.velmora.metainfo.xml" ||
    fail "appstreamcli validate"
  appstreamcli validate-tree --no-net "$1" >/dev/null || fail "appstreamcli validate-tree"
  python3 - "$1/share/icons/hicolor" <<'PY' || fail "PNG icon sizes"
import struct, sys, glob, os
for png in glob.glob(sys.argv[1] + "/*x*/apps/velmora.png"):
    want = int(os.path.basename(os.path.dirname(os.path.dirname(png))).split("x")[0])
    with open(png, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", png
    assert struct.unpack(">II", head[16:24]) == (want, want), png
PY
  local warnings
  warnings="$(zcat "$1/share/man/man1/velmora.1.gz" | LC_ALL=C.UTF-8 MANWIDTH=80 \
    man --warnings -l - 2>&1 >/dev/null)" || fail "man page"
  [ -z "$warnings" ] || fail "man page warnings: $warnings"
  zcat "$1/share/man/man1/velmora.1.gz" | grep -q -- 'config\\-dir' || fail "man page options"
}

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
check_tree "$tmp/prefix"

# The package, unpacked into a throw-away root.
(cd "$build" && cpack -G DEB -B "$tmp/package" >/dev/null)
deb=("$tmp"/package/velmora_*.deb)
[ -f "${deb[0]}" ] || fail "no package"
depends="$(dpkg-deb -f "${deb[0]}" Depends)"
for lib in libqt6widgets6 libqt6network6 libqt6svg6 libsodium23 libc6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
# The demo's server only suggested (Debian's package starts a system-wide one); a font for
# Chinese and Japanese recommended.
recommends="$(dpkg-deb -f "${deb[0]}" Recommends)"
suggests="$(dpkg-deb -f "${deb[0]}" Suggests)"
[[ "$recommends" != *dovecot* && "$depends" != *dovecot* ]] || fail "dovecot not only suggested"
[[ "$suggests" == *dovecot-pop3d* ]] || fail "Suggests: $suggests"
[[ "$recommends" == fonts-wqy-microhei\ \|* ]] || fail "Recommends no CJK font: $recommends"
dpkg-deb -x "${deb[0]}" "$tmp/root"
check_tree "$tmp/root/usr"
# The desktop entry's command, from the package: the program answers and starts.
exec_line="$(sed -n 's/^Exec=//p' "$tmp/root/usr/share/applications/velmora.desktop" | head -n 1)"
[ "$exec_line" = velmora ] || fail "Exec=$exec_line"
env -u DISPLAY -u QT_QPA_PLATFORM "$tmp/root/usr/bin/velmora" --version | grep -q "^Velmora " ||
  fail "packaged --version"
QT_QPA_PLATFORM=offscreen VELMORA_KEY_BACKEND=file "$tmp/root/usr/bin/$exec_line" \
  --config-dir "$tmp/config" &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the packaged program did not stay up"
kill "$pid"
wait "$pid" 2>/dev/null || true

# The packaged demo, as the menu entry starts it.
demo_line="$(sed -n 's/^Exec=//p' "$tmp/root/usr/share/applications/velmora.desktop" | sed -n 2p)"
[ "$demo_line" = "velmora --demo" ] || fail "demo Exec=$demo_line"
mkdir "$tmp/demo"
TMPDIR="$tmp/demo" QT_QPA_PLATFORM=offscreen VELMORA_DEMO_MAILS=40 \
  "$tmp/root/usr/bin/${demo_line% *}" "${demo_line#* }" >"$tmp/demo.log" 2>&1 &
pid=$!
demo_failed() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  fail "$1: $(cat "$tmp/demo.log")"
}
state=""
for ((i = 0; i < 600; i++)); do
  for state in "$tmp"/demo/velmora-demo.*/server/state; do
    [ -f "$state" ] || state=""
  done
  [ -n "$state" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$state" ] || demo_failed "the packaged demo did not start its server"
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "$tmp/root/usr/share/velmora/demo.sh" ||
  demo_failed "the demo does not run the packaged script"
port="$(sed -n 's/^port=//p' "$state")"
server="$(sed -n 's/^pid=//p' "$state")"
run_dir="$(sed -n 's/^run_dir=//p' "$state")"
work="$(dirname "$(dirname "$state")")"
python3 - "$port" <<'PY' || demo_failed "the demo's server does not answer"
import socket, sys
with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10) as s:
    assert s.makefile("rb").readline().startswith(b"+OK"), "no greeting"
PY
# The program itself runs on the demo's settings, and the demo ends with it on SIGTERM.
for ((i = 0; i < 300; i++)); do
  pgrep -P "$pid" -f "$tmp/root/usr/bin/velmora --config-dir $work/config" >/dev/null && break
  sleep 0.1
done
[ "$i" -lt 300 ] || demo_failed "the packaged program did not start on the demo"
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 143 ] || fail "the demo ended with $rc: $(cat "$tmp/demo.log")"
for ((i = 0; i < 100; i++)); do
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
! kill -0 "$server" 2>/dev/null || fail "the demo's server $server still runs"
[ ! -e "$work" ] && [ ! -e "$run_dir" ] || fail "the demo left $work or $run_dir"
echo "installed tree, package and packaged demo OK"

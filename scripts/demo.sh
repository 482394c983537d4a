#!/usr/bin/env bash
# Velmora against a demo mailbox, with nothing of the user's touched.
#   demo.sh PROGRAM        (or VELMORA_PROGRAM=PROGRAM demo.sh; `velmora --demo` does this)
# Starts a private dovecot (loopback, a free port, as the caller unless run as root) in a
# throw-away folder, fills one mailbox with VELMORA_DEMO_MAILS (300) sample mails from
# genmails.py, writes throw-away settings whose one account points at it with the password
# saved, and runs PROGRAM on them. When PROGRAM ends, also after Ctrl-C, SIGTERM or a
# crash, the server is stopped and the folder removed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Installed, the helpers lie beside this script (share/velmora); in the sources, in the
# test fixtures.
if [ -f "$here/dovecot.sh" ]; then
  fixtures="$here"
else
  fixtures="$here/../tests/fixtures"
fi

program="${1:-${VELMORA_PROGRAM:-}}"
if [ -z "$program" ]; then
  echo "usage: demo.sh PROGRAM" >&2
  exit 2
fi
case "$program" in
*/*) program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")" ;;
*) program="$(command -v "$program")" ;;
esac
count="${VELMORA_DEMO_MAILS:-300}"

work=""
child=""
cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
    kill -TERM "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  if [ -n "$work" ]; then
    bash "$fixtures/dovecot.sh" stop "$work/server" >/dev/null 2>&1 || true
    rm -rf -- "$work"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The program says why the demo cannot start, in a window as well when there is a display
# (from the menu nobody sees this script's output).
failed() { # kind details
  VELMORA_DEMO_DETAILS="$2" "$program" --demo-failed "$1" &
  child=$!
  wait "$child" || true
  child=""
  exit 1
}

# Installing packages is the user's decision: say what is missing instead.
install="${VELMORA_DOVECOT_INSTALL:-no}"
if [ "$install" = no ]; then
  missing="$(bash "$fixtures/dovecot.sh" missing)"
  [ -z "$missing" ] || failed packages "$missing"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-demo.XXXXXX")"
echo "velmora demo: starting a private POP3 server ..."
started=0
VELMORA_DOVECOT_INSTALL="$install" VELMORA_DOVECOT_CORPUS=no \
  bash "$fixtures/dovecot.sh" start "$work/server" >/dev/null 2>"$work/start.log" || started=$?
if [ "$started" -ne 0 ]; then
  failed start "$(tail -n 20 "$work/start.log")"
fi

state="$work/server/state"
value() { sed -n "s/^$1=//p" "$state" | head -n 1; }
port="$(value port)"
users="$(value users_dir)"
root="$(value mail_root)"
uid="$(value mail_uid)"
gid="$(value mail_gid)"

user=demo
password="demo-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
home="$root/$user"
mkdir -p "$home/Maildir/cur" "$home/Maildir/new" "$home/Maildir/tmp"
python3 "$fixtures/genmails.py" --demo "$count" --out "$work/mails"
# dovecot numbers the mails of a new maildir in the order of the times in their names.
n=0
for mail in "$work/mails"/*.eml; do
  n=$((n + 1))
  mv "$mail" "$home/Maildir/cur/$((1700000000 + n)).M${n}P$$.demo:2,"
done
rmdir "$work/mails"
# Dovecot reaches the mail as the mail user only (itself when run as root).
[ "$(id -u)" -eq 0 ] && chown -R "$uid:$gid" "$home"
chmod -R u=rwX,go= "$home"
printf '%s:{PLAIN}%s::::::\n' "$user" "$password" >"$users/.$user.tmp"
[ "$(id -u)" -eq 0 ] && chown "$uid:$gid" "$users/.$user.tmp"
chmod 600 "$users/.$user.tmp"
mv "$users/.$user.tmp" "$users/$user"

# The key that seals the saved password lives in the throw-away folder too, never in the
# user's keyring.
export VELMORA_KEY_BACKEND=file
VELMORA_DEMO_HOST=127.0.0.1 VELMORA_DEMO_PORT="$port" VELMORA_DEMO_USER="$user" \
  VELMORA_DEMO_PASSWORD="$password" \
  "$program" --config-dir "$work/config" --write-demo-settings

echo "velmora demo: $n mails for user $user on 127.0.0.1:$port; all is removed when Velmora ends."
# A trace log written by the demo run lands in the throw-away folder as well.
cd "$work"
"$program" --config-dir "$work/config" &
child=$!
status=0
wait "$child" || status=$?
child=""
exit "$status"

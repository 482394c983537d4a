#!/bin/sh
# Runs a command inside a private D-Bus session with its own gnome-keyring, unlocked
# with a test password, so the user's own keyring is never touched. When the tools are
# missing or the keyring does not start, the command still runs with
# VELMORA_KEYRING_UNAVAILABLE set to the reason, so the test can skip and say why.
if [ "$1" != "--inside" ]; then
    for tool in dbus-run-session gnome-keyring-daemon; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            VELMORA_KEYRING_UNAVAILABLE="$tool is not installed (packages dbus, gnome-keyring)"
            export VELMORA_KEYRING_UNAVAILABLE
            exec "$@"
        fi
    done
    base=$(mktemp -d "${TMPDIR:-/tmp}/velmora-keyring.XXXXXX") || exit 1
    trap 'rm -rf "$base"' EXIT INT TERM
    mkdir -m 700 "$base/home" "$base/run"
    HOME="$base/home" XDG_RUNTIME_DIR="$base/run" XDG_DATA_HOME="$base/home/data" \
        XDG_CONFIG_HOME="$base/home/config" XDG_CACHE_HOME="$base/home/cache" \
        dbus-run-session -- "$0" --inside "$@" 2>"$base/bus.log"
    rc=$?
    grep -v 'Failed to set fd limit' "$base/bus.log" >&2
    exit $rc
fi
shift
if ! printf '%s' velmora-test | gnome-keyring-daemon --unlock --components=secrets \
        >"$XDG_RUNTIME_DIR/keyring.out" 2>&1; then
    VELMORA_KEYRING_UNAVAILABLE="gnome-keyring-daemon --unlock failed: $(cat "$XDG_RUNTIME_DIR/keyring.out")"
    export VELMORA_KEYRING_UNAVAILABLE
fi
# The daemon may not own the Secret Service name yet when --unlock returns, nor have
# its login collection (the one KeyringTest locks): wait for both, a bounded time.
if [ -z "$VELMORA_KEYRING_UNAVAILABLE" ]; then
    secrets() {
        dbus-send --session --print-reply --reply-timeout=2000 --dest=org.freedesktop.DBus \
            / org.freedesktop.DBus.GetNameOwner string:org.freedesktop.secrets >/dev/null 2>&1 &&
        dbus-send --session --print-reply --reply-timeout=2000 --dest=org.freedesktop.secrets \
            /org/freedesktop/secrets org.freedesktop.DBus.Properties.Get \
            string:org.freedesktop.Secret.Service string:Collections 2>/dev/null |
            grep -q '"/org/freedesktop/secrets/collection/login"'
    }
    tries=0
    until secrets; do
        tries=$((tries + 1))
        if [ "$tries" -ge 100 ]; then
            echo "with-private-keyring.sh: after 10 s the private keyring still has no owner of" \
                "org.freedesktop.secrets or no collection /org/freedesktop/secrets/collection/login" \
                "($(cat "$XDG_RUNTIME_DIR/keyring.out"))" >&2
            exit 1
        fi
        sleep 0.1
    done
fi
# The daemon ends with the private bus when dbus-run-session returns.
"$@"

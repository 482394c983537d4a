#!/bin/sh
# Runs a test inside a private D-Bus session with throw-away home folders, so that its
# notifications and running-copy sockets never reach the user's desktop. Without
# dbus-run-session the test still runs, with VELMORA_BUS_UNAVAILABLE set to the reason.
if [ "$1" != "--inside" ]; then
    if ! command -v dbus-run-session >/dev/null 2>&1; then
        VELMORA_BUS_UNAVAILABLE="dbus-run-session is not installed (package dbus)"
        export VELMORA_BUS_UNAVAILABLE
        exec "$@"
    fi
    base=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bus.XXXXXX") || exit 1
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
exec "$@"

#!/usr/bin/env bash
# Runs a command with the services the tests need: a throw-away home, a private D-Bus session and an unlocked
# secret service (gnome-keyring) inside it, so tests never touch the user's settings or keyring.
# Returns the command's exit code.
set -euo pipefail

if [[ "${1:-}" == "--in-session" ]]; then
    shift
    # The daemon must not outlive the session: a stray one makes later runs wait for its timeout.
    daemon=""
    stop_daemon() {
        if [[ -n "$daemon" ]]; then
            kill "$daemon" 2>/dev/null || true
            wait "$daemon" 2>/dev/null || true
            daemon=""
        fi
    }
    trap stop_daemon EXIT

    log="$XDG_RUNTIME_DIR/gnome-keyring.log"
    password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    printf %s "$password" | env -u DISPLAY -u WAYLAND_DISPLAY \
        gnome-keyring-daemon --foreground --unlock --components=secrets >"$log" 2>&1 &
    daemon=$!

    ready=no
    for _ in $(seq 100); do
        if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
            ready=yes
            break
        fi
        kill -0 "$daemon" 2>/dev/null || break
        sleep 0.1
    done
    if [[ $ready != yes ]]; then
        echo "with-test-services: the secret service did not start; keyring tests will fail" >&2
        cat "$log" >&2 || true
    fi

    rc=0
    "$@" || rc=$?
    stop_daemon
    exit "$rc"
fi

command -v dbus-run-session >/dev/null || { echo "with-test-services: dbus-run-session is missing" >&2; exit 1; }
command -v gnome-keyring-daemon >/dev/null || { echo "with-test-services: gnome-keyring is missing" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    XDG_CACHE_HOME="$scratch/cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
unset DBUS_SESSION_BUS_ADDRESS

rc=0
dbus-run-session -- "$0" --in-session "$@" || rc=$?
exit "$rc"

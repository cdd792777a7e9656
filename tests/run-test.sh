#!/usr/bin/env bash
# Runs one test program in a home of its own, so tests that run at the same time never share settings, caches,
# autostart entries or Qt's test-mode folders (which live under the home). The D-Bus session and keyring of
# scripts/with-test-services.sh stay shared. With --desktop the program runs on a private X server too.
set -euo pipefail

desktop=no
if [[ "${1:-}" == "--desktop" ]]; then
    desktop=yes
    shift
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

rc=0
if [[ $desktop == yes ]]; then
    "$(dirname "$0")/run-on-desktop.sh" "$@" || rc=$?
else
    "$@" || rc=$?
fi
exit "$rc"

#!/usr/bin/env bash
# Runs a test program on a private X server (Xvfb) with a notification area (trayer), through Qt's xcb platform,
# and stops both afterwards. Fails when either is missing: scripts/install-deps.sh installs them.
set -euo pipefail

for tool in Xvfb trayer; do
    command -v "$tool" >/dev/null || { echo "run-on-desktop: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

scratch=$(mktemp -d)
xvfb=""
tray=""
stop() {
    for process in $tray $xvfb; do
        kill "$process" 2>/dev/null || true
        wait "$process" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap stop EXIT

# Xvfb picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [[ -s $scratch/display ]] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
if [[ ! -s $scratch/display ]]; then
    echo "run-on-desktop: Xvfb did not start" >&2
    cat "$scratch/xvfb.log" >&2 || true
    exit 1
fi
export DISPLAY=":$(tr -d '\n' <"$scratch/display")"

# The test waits until the notification area is there, and fails when it never comes.
trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel --height 24 \
    >"$scratch/trayer.log" 2>&1 &
tray=$!

export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
rc=0
"$@" || rc=$?
if ! kill -0 "$tray" 2>/dev/null; then
    echo "run-on-desktop: trayer stopped" >&2
    cat "$scratch/trayer.log" >&2 || true
fi
exit "$rc"

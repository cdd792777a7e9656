#!/usr/bin/env bash
# Builds Sentrel (optimised) and starts it. Arguments are passed to the program.
#
#   scripts/run.sh --demo   also starts sentrel-sample-service (made-up players and their pictures) on 127.0.0.1
#                           and points Sentrel at it, with settings, an image cache and a history of its own under
#                           build/release/demo: the user's own settings, keyring, cache and history are not touched.
#                           The history starts with a season of weekly snapshots of the full sample player.
set -euo pipefail
cd "$(dirname "$0")/.."

demo=no
args=()
for arg in "$@"; do
    if [[ $arg == --demo ]]; then demo=yes; else args+=("$arg"); fi
done

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target sentrel sentrel-sample-service sentrel-cli

if [[ $demo == no ]]; then
    exec build/release/app/sentrel "${args[@]}"
fi

demo_dir=$PWD/build/release/demo
mkdir -p "$demo_dir/saves"
settings=$demo_dir/sentrel-demo.conf
if [[ ! -f $settings ]]; then
    # Two sample players remembered, the first fetched at start-up.
    cat >"$settings" <<CONF
[General]
AutoLoad=1
AutoSavePath=$demo_dir/saves/
Nickname=0
PID=0

[Nicknames]
Vargr_Tallon=45183207
Vargling=45902114

[Order]
Nicknames=Vargr_Tallon/Vargling
PIDs=45183207/45902114

[PIDs]
45183207=Vargr_Tallon
45902114=Vargling

[Update]
url=
CONF
fi

url_file=$(mktemp)
build/release/app/sentrel-sample-service >"$url_file" 2>/dev/null &
service=$!
stop_service() {
    kill "$service" 2>/dev/null || true
    wait "$service" 2>/dev/null || true
    rm -f "$url_file"
}
trap stop_service EXIT
trap 'exit 130' INT TERM

url=""
for _ in $(seq 100); do
    url=$(head -n 1 "$url_file")
    [[ -n $url ]] && break
    kill -0 "$service" 2>/dev/null || break
    sleep 0.1
done
if [[ -z $url ]]; then
    echo "run.sh: the sample service did not start" >&2
    exit 1
fi
echo "Sample service and image store at $url"

# The season is imported afresh each time: the service's address, which names it in the history, changes.
history=$demo_dir/history.sqlite
rm -rf "$demo_dir/season" "$history" "$history-wal" "$history-shm"
build/release/app/sentrel-sample-service --write-season "$demo_dir/season" 2>/dev/null
build/release/app/sentrel-cli history import --history "$history" --server "$url" "$demo_dir/season"

build/release/app/sentrel --settings "$settings" --server "$url" --image-store "$url" --cache "$demo_dir/cache" \
    --history "$history" "${args[@]}"

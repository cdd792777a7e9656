#!/usr/bin/env bash
# Fuzzes one target for a while: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Targets are the folders of fuzz/corpus/. New corpus entries, crash inputs and the log go to build/fuzz/scratch/TARGET,
# never into the repository: copy a minimal reproducer into fuzz/corpus/TARGET by hand once its fault is fixed.
# One process at a low priority, since the machine is shared.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 || ! -d fuzz/corpus/${1:-} || ! ${2:-} =~ ^[0-9]+$ ]]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options...]; targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
    exit 1
fi
target=$1
seconds=$2
shift 2

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target"

scratch=build/fuzz/scratch/$target
mkdir -p "$scratch/corpus" "$scratch/artifacts"
binary=$PWD/build/fuzz/fuzz/fuzz_$target
seeds=$PWD/fuzz/corpus/$target
cd "$scratch"
status=0
# -jobs=1 runs one worker whose output goes to fuzz-0.log here; the seeds are read, new inputs go to corpus/.
# Qt's warnings about damaged pictures would fill the log.
QT_LOGGING_RULES="*.warning=false" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 nice -n 10 "$binary" -jobs=1 -workers=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$PWD/artifacts/" "$@" corpus "$seeds" || status=$?
tail -n 40 fuzz-0.log
echo "Scratch folder: $PWD (new inputs in corpus/, crash inputs in artifacts/)"
ls artifacts
exit $status

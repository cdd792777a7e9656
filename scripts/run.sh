#!/usr/bin/env bash
# Builds Sentrel (optimised) and starts it. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target sentrel sentrel-sample-service sentrel-cli
exec build/release/app/sentrel "$@"

#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer with warnings as errors,
# checks the formatting and runs every test, then runs the fuzz targets over their seed corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror
scripts/check-layers.sh
scripts/check-windows-sources.sh

cmake --preset ci
cmake --build --preset ci
scripts/check-install.sh build/ci
scripts/with-test-services.sh ctest --preset ci "$@"

# The fuzz targets (clang, libFuzzer) over their seed corpora: every seed once, no fuzzing.
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz

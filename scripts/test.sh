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
# The Debian package of this build, unpacked and checked as scripts/package.sh checks a release.
scripts/package.sh build/ci >build/ci/package-check.log 2>&1 || { cat build/ci/package-check.log >&2; exit 1; }
scripts/with-test-services.sh ctest --preset ci "$@"

# The fuzz targets (clang, libFuzzer) over their seed corpora: every seed once, no fuzzing.
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz

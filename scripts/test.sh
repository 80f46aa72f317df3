#!/usr/bin/env bash
# Builds the editor and its tests with AddressSanitizer and UndefinedBehaviorSanitizer,
# then runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Tiled's own tools, for the tests of tessellon-map against them.
source packaging/helpers.sh
need_packages tiled

build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTESSELLON_SANITIZE=ON
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure

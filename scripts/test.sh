#!/usr/bin/env bash
# CI: builds the editor, its tests, the benchmarks and the screenshot tool with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test headless;
# then builds the fuzz targets with clang and runs each once over its seed
# corpus, so that none of them can break unnoticed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/helpers.sh
# The benchmarks and the fuzz targets are compiled too; tessellon-map is
# tested against Tiled's own tools; sqlite3 holds the history store locked in
# its test; the installation test asks the desktop database with the last three.
need_packages libbenchmark-dev libxcb1-dev pkg-config clang libclang-rt-dev tiled strace sqlite3 \
    shared-mime-info xdg-utils libfile-mimeinfo-perl
# Maps are merged and logged by real git in their tests.
need_packages git
# The screen-reader test walks the windows through AT-SPI in a D-Bus session of its own.
need_packages dbus at-spi2-core python3-pyatspi
# The merge window under git mergetool is driven with X key events from outside its process.
need_packages xdotool

cmake --preset test
cmake --build --preset test --parallel "$(nproc)"
# Each suite keeps to folders, X screens and D-Bus sessions of its own, and
# many wait on git, Xvfb or a child process: two at a time halve the run.
ctest --preset test --parallel "$(nproc)"

(cd fuzz && cmake --preset fuzz && cmake --build --preset fuzz --parallel "$(nproc)")
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build/fuzz/fuzz_mapfile -runs=0 fuzz/corpus
build/fuzz/fuzz_window -runs=0 fuzz/corpus
build/fuzz/fuzz_import -runs=0 fuzz/corpus-import
build/fuzz/fuzz_merge -runs=0 fuzz/corpus-merge

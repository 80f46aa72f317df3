#!/usr/bin/env bash
# Builds the map reader fuzzer with clang and runs it for the given number of
# seconds (default 900) on a copy of the seed corpus. Extra arguments go to
# libFuzzer; crashing inputs land in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/helpers.sh
need_packages clang libclang-rt-dev

seconds=${1:-900}
shift || true
build=build/fuzz
(cd fuzz && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --target fuzz_mapfile)

mkdir -p "$build/corpus" "$build/artifacts"
cp -n fuzz/corpus/* "$build/corpus/"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "$build/fuzz_mapfile" -max_total_time="$seconds" -max_len=40000 -timeout=10 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$@" "$build/corpus"

#!/usr/bin/env bash
# Builds a fuzzer with clang and runs it for the given number of seconds
# (default 900) on a copy of its seed corpus:
#
#   fuzz/run.sh [mapfile|window|import|merge] [SECONDS] [libFuzzer flags]
#
# mapfile (the default) drives the map reader alone (fuzz/corpus/); window
# drives the whole main window (fuzz_window.cpp, the same corpus) and spends
# its last third on inputs of up to 4 MB, seeded with a 2 MB map name and a
# 1 MB event; import drives the Tiled importer (fuzz/corpus-import/, with the
# dictionary import.dict); merge drives the three-way merge of maps
# (fuzz/corpus-merge/, three maps derived from one). Crashing, hanging and leaking inputs land in
# build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/helpers.sh
need_packages clang libclang-rt-dev

target=mapfile
case "${1:-}" in
    mapfile|window|import|merge) target=$1; shift ;;
esac
seconds=${1:-900}
shift || true
build=build/fuzz
(cd fuzz && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --parallel "$(nproc)" --target "fuzz_$target")

seeds=corpus
[ "$target" = import ] && seeds=corpus-import
[ "$target" = merge ] && seeds=corpus-merge
mkdir -p "$build/$seeds" "$build/artifacts"
cp -n "fuzz/$seeds"/* "$build/$seeds/"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz() {
    "$build/fuzz_$target" -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$@"
}

case "$target" in
    mapfile) fuzz -max_total_time="$seconds" -max_len=40000 -timeout=10 "$@" "$build/corpus"; exit ;;
    import) fuzz -max_total_time="$seconds" -max_len=100000 -timeout=10 -dict=fuzz/import.dict "$@" \
        "$build/corpus-import"; exit ;;
    merge) fuzz -max_total_time="$seconds" -max_len=40000 -timeout=10 "$@" "$build/corpus-merge"; exit ;;
esac

# A map cell by cell: the name, then 288 lines; the events are cell 0's.
large_map() {
    local name=$1 event=$2
    printf '%s\r\n' "$name"
    printf '0:1:1,%s\r\n' "$event"
    for _ in $(seq 287); do printf '5:0:1\r\n'; done
}
mkdir -p "$build/corpus-large"
[ -s "$build/corpus-large/long_name.cms" ] ||
    large_map "$(head -c 2000000 /dev/zero | tr '\0' 'N')" "MSG=short" >"$build/corpus-large/long_name.cms"
[ -s "$build/corpus-large/long_event.cms" ] ||
    large_map "Long" "MSG=$(head -c 1000000 /dev/zero | tr '\0' 'e')" >"$build/corpus-large/long_event.cms"

small=$((seconds * 2 / 3))
fuzz -max_total_time="$small" -max_len=40000 -timeout=10 -dict=fuzz/window.dict "$@" "$build/corpus"
fuzz -max_total_time="$((seconds - small))" -max_len=4000000 -len_control=0 -timeout=60 -rss_limit_mb=4096 \
    -dict=fuzz/window.dict "$@" "$build/corpus-large" "$build/corpus"

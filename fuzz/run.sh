#!/usr/bin/env bash
# Builds a fuzzer with clang and runs it for the given number of seconds
# (default 900) on a copy of its seed corpus: the map reader (fuzz_mapfile,
# fuzz/corpus/), or with FUZZ_TARGET=fuzz_import the Tiled importer
# (fuzz/corpus-import/, with the dictionary import.dict). Extra arguments go
# to libFuzzer; crashing inputs land in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
missing=()
for p in clang libclang-rt-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

seconds=${1:-900}
shift || true
target=${FUZZ_TARGET:-fuzz_mapfile}
case "$target" in
    fuzz_mapfile) seeds=corpus; extra=() ;;
    fuzz_import) seeds=corpus-import; extra=(-dict=fuzz/import.dict -max_len=100000) ;;
    *) echo "Unknown fuzz target: $target" >&2; exit 2 ;;
esac
build=build/fuzz
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$target"

mkdir -p "$build/$seeds" "$build/artifacts"
cp -n "fuzz/$seeds"/* "$build/$seeds/"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "$build/$target" -max_total_time="$seconds" -max_len=40000 -timeout=10 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "${extra[@]}" "$@" "$build/$seeds"

#!/usr/bin/env bash
# Builds the editor and its benchmarks in Release and prints one table: every
# benchmark beside its floor, and start-up against a bare Qt program on Xvfb
# (and the merge window's against the editor's).
# Extra arguments go to the benchmark runner (e.g. --benchmark_filter=Flood);
# STARTUP_RUNS sets how many start-ups of each program are measured (default 11).
# The table goes to stdout, progress and the machine's load to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
source scripts/helpers.sh
need_packages libbenchmark-dev libxcb1-dev pkg-config xvfb >&2

build=build/bench
cmake --preset bench >/dev/null
cmake --build --preset bench --parallel "$(nproc)" >/dev/null

# A display of our own for the start-up runs; the benchmarks themselves run offscreen.
rm -f "$build/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$build/display" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ -s "$build/display" ] && break
    sleep 0.1
done
[ -s "$build/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$build/display")"
XDG_RUNTIME_DIR=$(mktemp -d)
# The editors started for start-up keep their history in a folder of the run's own.
XDG_STATE_HOME=$(mktemp -d)
export XDG_RUNTIME_DIR XDG_STATE_HOME
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME"' EXIT
echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

cd "$build"
QT_QPA_PLATFORM=offscreen ./bench/tessellon_bench \
    --startup-app="$PWD/src/tessellon" --startup-bare="$PWD/bench/bench_bareqt" \
    --startup-runs="${STARTUP_RUNS:-11}" --benchmark_repetitions=5 "$@"

#!/usr/bin/env bash
# Builds the editor (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build/release
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: set DISPLAY (or run under xvfb-run) to start the editor." >&2
    echo "The editor was built as $build/src/tessellon." >&2
    exit 1
fi
exec "$build/src/tessellon"

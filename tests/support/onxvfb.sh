#!/usr/bin/env bash
# Runs a command on an X screen of its own (Xvfb, 1024 x 768), with Qt's xcb
# platform: for the suites that must see what a real X server does, such as
# the height a shown menu bar takes. Exits 77, which CTest counts as skipped,
# when Xvfb is missing (scripts/setup.sh installs it).
#
#   onxvfb.sh COMMAND [ARGUMENT...]
set -euo pipefail
command -v Xvfb > /dev/null || { echo "Skipped: no Xvfb" >&2; exit 77; }

scratch=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2> /dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to descriptor 3.
# Two servers that start at the same moment may both take one number, and a
# program then cannot connect to its display; CTest runs these suites side
# by side, so each server starts once the one before it has its display.
exec 9> "${TMPDIR:-/tmp}/tessellon-onxvfb.lock"
flock 9
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$scratch/display" 9>&- 2> /dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
exec 9>&-
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$(head -n1 "$scratch/display")" QT_QPA_PLATFORM=xcb
"$@"

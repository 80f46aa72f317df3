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
# It must not reset when its last client leaves: a program that looks at the
# screen first (the AT-SPI bus does) would leave a server that refuses the
# next one while it starts again.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$scratch/display" 2> /dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$(head -n1 "$scratch/display")" QT_QPA_PLATFORM=xcb
"$@"

#!/usr/bin/env bash
# Makes the pictures of the editor in the README: the example map
# packaging/screenshot/island.cms opened, the pointer on a cell with an event,
# and beside the main window the Random Pattern dialog (docs/screenshot.png)
# or the event dialog for that cell (docs/eventdialog.png). The windows run on
# a virtual screen (Xvfb) with the Openbox window manager drawing their
# frames, so the pictures come out the same on any machine.
#
#   scripts/screenshot.sh           # the README's pictures, into docs/
#   scripts/screenshot.sh FOLDER    # those and the event dialog with the caret in
#                                   # the message box, Help and the About box, into FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/helpers.sh
need_packages imagemagick openbox x11-utils

build=build/release
cmake --preset release
cmake --build --preset screenshot --parallel "$(nproc)"

started=()
ready=$(mktemp)
# The programs started here, by their ids, the X server last.
stop_started() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2> /dev/null || true
    done
    rm -f "$ready"
}
trap stop_started EXIT

start_screen 800x480

# picture OUTPUT ARGUMENT...: starts the editor with the window that the
# arguments of tessellon_screenshot name beside the main window, photographs
# the screen once it has settled, and ends the editor.
picture() {
    local output=$1
    shift
    : > "$ready"
    "$build/packaging/tessellon_screenshot" "$@" packaging/screenshot/island.cms > "$ready" &
    local editor=$!
    started+=($editor)
    wait_for grep -qx ready "$ready"

    local screen="$build/screen.png"
    settled_screen "$screen"

    mkdir -p "$(dirname "$output")"
    convert "$screen" -trim +repage -bordercolor black -border 1 -fill none -draw 'color 0,0 floodfill' -shave 1x1 \
        "$output"
    rm -f "$screen"
    kill "$editor"
    wait "$editor" 2> /dev/null || true
    echo "Wrote $output"
}

folder=${1:-docs}
picture "$folder/screenshot.png" --dialog random
picture "$folder/eventdialog.png" --dialog event
if [ $# -gt 0 ]; then
    picture "$folder/eventcaret.png" --dialog event --focus txtMsg
    picture "$folder/help.png" --dialog help
    picture "$folder/about.png" --dialog about
fi

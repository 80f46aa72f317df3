#!/usr/bin/env bash
# Makes the pictures of the editor in the README: the example map
# packaging/screenshot/island.cms opened, the pointer on a cell with an event,
# and beside the main window the Random Pattern dialog (docs/screenshot.png)
# or the event dialog for that cell (docs/eventdialog.png). The windows run on
# a virtual screen (Xvfb) with the Openbox window manager drawing their
# frames, so the pictures come out the same on any machine. The merge window
# is photographed as git mergetool opens it on a real conflict from git merge
# (docs/images/git/mergewindow.png), at the usual pixel density and, given a
# folder, at twice it.
#
#   scripts/screenshot.sh           # the README's pictures, into docs/
#   scripts/screenshot.sh FOLDER    # those and the event dialog with the caret in
#                                   # the message box, Help and the About box, and
#                                   # the merge window at 1x and 2x, into FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/helpers.sh
need_packages imagemagick openbox x11-utils xdotool git

build=build/release
cmake --preset release
cmake --build --preset screenshot --parallel "$(nproc)"

started=()
ready=$(mktemp)
scratch=$(mktemp -d)
# The programs started here, by their ids, the X server last.
stop_started() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2> /dev/null || true
    done
}
trap 'stop_started; rm -rf "$ready" "$scratch"' EXIT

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
    photograph "$output"
    kill "$editor"
    wait "$editor" 2> /dev/null || true
}

# photograph OUTPUT: the windows on the screen once it has settled, trimmed
# to them, the black around them transparent.
photograph() {
    local output=$1 screen="$build/screen.png"
    settled_screen "$screen"
    mkdir -p "$(dirname "$output")"
    convert "$screen" -trim +repage -bordercolor black -border 1 -fill none -draw 'color 0,0 floodfill' -shave 1x1 \
        "$output"
    rm -f "$screen"
    echo "Wrote $output"
}

# The git of the merge pictures: none of the user's configuration.
export GIT_CONFIG_GLOBAL="$scratch/gitconfig" GIT_CONFIG_NOSYSTEM=1 \
    GIT_AUTHOR_DATE="2024-05-01 12:00 +0000" GIT_COMMITTER_DATE="2024-05-01 12:00 +0000"

# edit_map LINE TEXT...: sets lines of island.cms in the current folder, a
# line number and its text each.
edit_map() {
    while [ $# -gt 0 ]; do
        sed -i "$1s/.*/$2\r/" island.cms
        shift 2
    done
}

# set_up_mergetool PROGRAM: the merge window of the editor PROGRAM as git
# mergetool's tool "tessellon" in the repository of the current folder: git
# trusts its status and hands it the index stages, not its own line merge.
set_up_mergetool() {
    git config mergetool.tessellon.cmd "'$1' --merge \"\$BASE\" \"\$LOCAL\" \"\$REMOTE\" \"\$MERGED\""
    git config mergetool.tessellon.trustExitCode true
    git config mergetool.tessellon.hideResolved false
}

# conflicted_repository FOLDER: the island map set up by git-setup, changed
# on the branch harbour and on main as in the README's walk through a
# conflict, so that two fields conflict, and harbour merged into main: the
# map is left unmerged.
conflicted_repository() {
    local repo=$1 map=$PWD/packaging/screenshot/island.cms programs=$PWD/$build/src
    git init -q -b main "$repo"
    (
        cd "$repo"
        git config user.name "Ana Mapper"
        git config user.email ana@example.org
        "$programs/tessellon-map/tessellon-map" git-setup > /dev/null
        set_up_mergetool "$programs/tessellon"
        cp "$map" island.cms
        git add -A && git commit -qm "The island"
        git checkout -qb harbour
        edit_map 42 '1:1:1,MSG=Welcome to the harbour!' 120 '2:0:3' 82 '0:1:1'
        git commit -qam "A harbour east of the beach"
        git checkout -q main
        edit_map 42 '1:1:1,MSG=Welcome, traveller!' 120 '2:0:5' 22 '0:1:1'
        git commit -qam "A warmer welcome"
        git merge -q harbour > /dev/null 2>&1 || true
    )
}

# merge_picture OUTPUT: the merge window on the conflict of a fresh
# conflicted_repository, as git mergetool opens it there; then the window is
# ended, and git keeps the map unmerged.
merge_picture() {
    local output=$1 repo
    repo=$(mktemp -d "$scratch/repo.XXXXXX")
    conflicted_repository "$repo"
    (cd "$repo" && git mergetool -t tessellon -- island.cms > /dev/null 2>&1) &
    local mergetool=$!
    started+=($mergetool)
    wait_for xdotool search --name '^island\.cms '
    local window editor
    window=$(xdotool search --name '^island\.cms ')
    editor=$(xdotool getwindowpid "$window")
    photograph "$output"
    kill "$editor"
    wait "$mergetool" 2> /dev/null || true
}

folder=${1:-docs}
picture "$folder/screenshot.png" --dialog random
picture "$folder/eventdialog.png" --dialog event
if [ $# -gt 0 ]; then
    picture "$folder/eventcaret.png" --dialog event --focus txtMsg
    picture "$folder/help.png" --dialog help
    picture "$folder/about.png" --dialog about
fi

# The merge window at 1x and 2x fits a screen of 1280 x 800 pixels, or of
# twice that.
stop_started
started=()
start_screen 2560x1600
merge_picture "${1:-docs/images/git}/mergewindow.png"
if [ $# -gt 0 ]; then
    QT_SCALE_FACTOR=2 merge_picture "$folder/mergewindow-2x.png"
fi

#!/usr/bin/env bash
# Makes the picture of Tiled with a map file opened through the Tiled
# extension (docs/images/tiled-cms.png, shown in docs/tiled.md): Debian's
# Tiled, started on packaging/screenshot/island.cms by a user whose only
# Tiled settings are the linked extension, on a virtual screen (Xvfb) with
# the Openbox window manager drawing its frame.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/helpers.sh
need_packages imagemagick openbox x11-utils xdotool tiled

build=build/release
cmake --preset release
cmake --build --preset release --parallel "$(nproc)" --target tessellon_tiled_extension

# A home of its own, so that nothing of the user's Tiled settings is read or
# changed; the extension linked in as the README says, tessellon-map on the PATH.
work=$(mktemp -d)
mkdir -p "$work"/{home,config/tiled/extensions,runtime,tmp,bin,maps}
chmod 700 "$work/runtime"
ln -s "$PWD/$build/packaging/tiled" "$work/config/tiled/extensions/tessellon"
ln -s "$PWD/$build/src/tessellon-map/tessellon-map" "$work/bin/tessellon-map"
cp packaging/screenshot/island.cms "$work/maps/"

started=()
# The programs started here, by their ids, the X server last.
stop_started() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2> /dev/null || true
    done
    rm -rf "$work"
}
trap stop_started EXIT

start_screen 1280x800

env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp" \
    PATH="$work/bin:$PATH" tiled "$work/maps/island.cms" > /dev/null 2>&1 &
started+=($!)
wait_for xdotool search --name '^island\.cms'
window=$(xdotool search --name '^island\.cms' | head -1)

# Tiled's first start fills the screen; the empty Project view goes (its
# close button in that layout) and the window shrinks to what the map needs.
sleep 2
xdotool windowactivate --sync "$window"
xdotool mousemove 266 74 click 1
xdotool windowsize --sync "$window" 1010 660
xdotool windowmove --sync "$window" 10 40
xdotool mousemove 1279 799

screen="$work/screen.png"
settled_screen "$screen"

# Trimmed to the window; 256 colours keep the picture as it looks at half the size.
mkdir -p docs/images
convert "$screen" -trim +repage -bordercolor black -border 1 -fill none -draw 'color 0,0 floodfill' -shave 1x1 \
    -colors 256 PNG8:docs/images/tiled-cms.png
echo "Wrote docs/images/tiled-cms.png"

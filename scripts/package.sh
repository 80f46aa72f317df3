#!/usr/bin/env bash
# Builds the editor (Release), installs it into a staging folder, validates
# the installed desktop entry and AppStream metadata, and makes the Debian
# package build/release/tessellon_<version>_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/helpers.sh
need_packages appstream desktop-file-utils dpkg-dev

build=build/release
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"

stage="$build/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/usr"
# git runs tessellon-map for every version of a map it shows: the tool loads
# Qt Core alone, and hands the commands that draw to its picture program.
if readelf -d "$stage/usr/bin/tessellon-map" | grep -q 'libQt6Gui'; then
    echo "tessellon-map must not need Qt GUI" >&2
    exit 1
fi
test -x "$stage/usr/libexec/tessellon/tessellon-map-pictures"
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate --no-net --strict "$stage"/usr/share/metainfo/*.metainfo.xml
appstreamcli validate-tree --no-net "$stage"

rm -f "$build"/tessellon_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/tessellon_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Depends
echo "Built $deb"

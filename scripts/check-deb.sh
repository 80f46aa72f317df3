#!/usr/bin/env bash
# Checks the Debian package on a clean Debian 12 system: makes a minimal
# Debian 12 root with debootstrap, installs the package there with apt-get
# (without recommended packages, so that its own dependencies must suffice),
# checks that the programs and the platform plugin find every library and that
# the fonts are in place, that the desktop knows the map file type and that
# the thumbnailer makes a picture of a map as a file manager would run it, then
# starts the installed editor under Xvfb inside that root and waits for its
# window. Not part of CI: it needs root and takes a few minutes to fetch the
# packages.
#
#   scripts/check-deb.sh [PACKAGE.deb]
#
# Without an argument it checks build/release/tessellon_*.deb, made by
# scripts/package.sh. The Debian mirror is the one this machine's apt uses,
# or TESSELLON_DEBIAN_MIRROR. A picture of the window is left in
# build/check-deb/window.png, the thumbnail of the example map in
# build/check-deb/thumbnail.png.
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$(id -u)" -eq 0 ] || { echo "Run as root: debootstrap and chroot need it." >&2; exit 1; }
source scripts/helpers.sh
need_packages debootstrap imagemagick

deb=${1:-$(ls build/release/tessellon_*.deb 2>/dev/null | tail -n 1)}
[ -f "$deb" ] || { echo "No package: run scripts/package.sh first, or name the .deb." >&2; exit 1; }

apt-get update -qq
mirror=${TESSELLON_DEBIAN_MIRROR:-$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' \
    | awk '$2 == "bookworm" && $3 == "deb" { print $1; exit }')}
[ -n "$mirror" ] || { echo "No Debian 12 mirror in apt's sources: set TESSELLON_DEBIAN_MIRROR." >&2; exit 1; }

out=build/check-deb
mkdir -p "$out"
root=$(mktemp -d)

# The programs started inside the root, by their ids (the root shares this
# machine's process ids).
stop_started() {
    [ -f "$root/run/check-pids" ] || return 0
    local pid
    while read -r pid; do
        kill "$pid" 2> /dev/null || true
    done < "$root/run/check-pids"
    rm -f "$root/run/check-pids"
}

# Never delete the root while anything is still mounted inside it.
cleanup() {
    stop_started
    for mount in dev/shm dev/pts proc; do
        mountpoint -q "$root/$mount" && umount "$root/$mount"
    done
    if grep -q " $root/" /proc/mounts; then
        echo "Still mounted under $root; left in place." >&2
    else
        rm -rf "$root"
    fi
}
trap cleanup EXIT

echo "== Making a minimal Debian 12 root"
debootstrap --variant=minbase bookworm "$root" "$mirror" > "$out/debootstrap.log" 2>&1 \
    || { tail -n 20 "$out/debootstrap.log" >&2; exit 1; }
chmod 755 "$root"
mount -t proc proc "$root/proc"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
mount -t tmpfs shm "$root/dev/shm"
cp "$deb" "$root/srv/"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== Installing $(basename "$deb") with apt-get"
in_root apt-get update -qq
in_root sh -c "cd /srv && apt-get install -y -q --no-install-recommends ./$(basename "$deb")"

echo "== Checking libraries, platform plugin and fonts"
plugin=$(in_root sh -c 'ls /usr/lib/*/qt6/plugins/platforms/libqxcb.so')
for binary in /usr/bin/tessellon /usr/bin/tessellon-map "$plugin"; do
    if in_root ldd "$binary" | grep 'not found'; then
        echo "$binary misses the libraries above." >&2
        exit 1
    fi
done
# The default face and the condensed cuts that src/widgets/fonts.cpp asks for.
for font in DejaVuSans.ttf DejaVuSerifCondensed.ttf DejaVuSansCondensed.ttf DejaVuSansCondensed-Bold.ttf; do
    in_root test -f "/usr/share/fonts/truetype/dejavu/$font" || { echo "Font $font is missing." >&2; exit 1; }
done

# Only now the tools of the checks themselves, so they cannot stand in for a
# missing dependency in the checks above.
echo "== Checking the map file type and the thumbnailer"
in_root apt-get install -y -qq --no-install-recommends shared-mime-info xdg-utils libfile-mimeinfo-perl > /dev/null
cp packaging/screenshot/island.cms "$root/srv/island.cms"
type=$(in_root xdg-mime query filetype /srv/island.cms)
[ "$type" = application/x-tessellon-map ] || { echo "island.cms is of type '$type'." >&2; exit 1; }
# Run as a file manager runs it: the field codes filled in, no display, nothing else in the environment.
exec_line=$(in_root sed -n 's/^Exec=//p' /usr/share/thumbnailers/tessellon.thumbnailer)
command=$(echo "$exec_line" | sed 's|%i|/srv/island.cms|; s|%o|/srv/thumbnail.png|; s|%s|128|')
in_root sh -c "$command"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size=$(in_root od -An -tu1 -j16 -N8 /srv/thumbnail.png | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
[ "$size" = 128x113 ] || { echo "The thumbnail is $size, not 128x113." >&2; exit 1; }
cp "$root/srv/thumbnail.png" "$out/thumbnail.png"

echo "== Starting the installed program under Xvfb"
in_root apt-get install -y -qq --no-install-recommends xvfb x11-utils > /dev/null
display=$(free_display)
in_root sh -c "
    Xvfb $display -screen 0 800x600x24 -noreset -nolisten tcp > /var/log/xvfb.log 2>&1 &
    echo \$! > /run/check-pids
    export DISPLAY=$display
    tries=0
    until xwininfo -root > /dev/null 2>&1; do
        tries=\$((tries + 1)); [ \$tries -lt 100 ] || { echo 'Xvfb did not start.' >&2; exit 1; }
        sleep 0.1
    done
    XDG_STATE_HOME=/srv/state tessellon > /var/log/tessellon.log 2>&1 &
    program=\$!
    echo \$program >> /run/check-pids
    tries=0
    until xwininfo -root -tree | grep -q '\"Tessellon by '; do
        tries=\$((tries + 1))
        if [ \$tries -ge 300 ] || ! kill -0 \$program 2> /dev/null; then
            echo 'The window did not appear:' >&2; cat /var/log/tessellon.log >&2; exit 1
        fi
        sleep 0.1
    done
    xwininfo -root -tree | grep 'Tessellon by '
    # The history store needs Qt's SQLite driver, which the package depends on.
    tries=0
    until [ -e /srv/state/tessellon/history.sqlite ]; do
        tries=\$((tries + 1))
        if [ \$tries -ge 100 ]; then
            echo 'The history store was not made:' >&2; cat /var/log/tessellon.log >&2; exit 1
        fi
        sleep 0.1
    done
    kill -0 \$program
"
# The root shares this machine's abstract X sockets, so the window can be
# photographed from outside.
import -display "$display" -window root "$out/window.png"
stop_started

echo "Checked: $(basename "$deb") installs on a clean Debian 12 with apt-get, its map type and thumbnailer work and its program opens its window and its history store."
echo "Window picture: $out/window.png, thumbnail: $out/thumbnail.png"

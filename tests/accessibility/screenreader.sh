#!/usr/bin/env bash
# Runs screenreader.py against the editor PROGRAM as a screen reader would
# meet it: on a screen of its own (onxvfb.sh), in a D-Bus session of its own where
# the AT-SPI bus starts on demand, with Qt's bridge to it switched on, and
# with fresh home, config and data folders; then the same against its merge
# window on a conflict of two cells. Exits 77, which CTest counts as
# skipped, when Xvfb, dbus-run-session, the AT-SPI bus or Python's pyatspi is
# missing (scripts/test.sh installs them).
#
#   screenreader.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "Skipped: $*" >&2
    exit 77
}
command -v Xvfb > /dev/null || skip "no Xvfb"
command -v dbus-run-session > /dev/null || skip "no dbus-run-session"
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || skip "no AT-SPI bus (at-spi2-core)"
# pyatspi comes with the system's Python, which another python3 on the PATH may hide.
python=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi' 2> /dev/null; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || skip "no Python with pyatspi (python3-pyatspi)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
    XDG_STATE_HOME="$scratch/state" XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$here/../support/onxvfb.sh" dbus-run-session -- "$python" "$here/screenreader.py" "$program"

# Ours and theirs change cell 40's event and cell 41's tile each their own
# way; the merge driver leaves ours' bytes for such conflicts.
island="$here/../../packaging/screenshot/island.cms"
cp "$island" "$scratch/base.cms"
sed '42s/.*/1:1:1,MSG=Ours\r/; 43s/.*/0:1:1\r/' "$island" > "$scratch/ours.cms"
sed '42s/.*/1:1:1,MSG=Theirs\r/; 43s/.*/3:1:1\r/' "$island" > "$scratch/theirs.cms"
cp "$scratch/ours.cms" "$scratch/merged.cms"
"$here/../support/onxvfb.sh" dbus-run-session -- "$python" "$here/screenreader.py" "$program" \
    --merge "$scratch/base.cms" "$scratch/ours.cms" "$scratch/theirs.cms" "$scratch/merged.cms"

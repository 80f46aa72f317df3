#!/usr/bin/env bash
# The history store on a disk that fills up: a start keeps no history, says
# so in one line and goes on; the states stored before are still there, and
# the store is whole, once there is room again.
#
#   fulldisk.sh HISTORYDRIVER
#
# Status 0 when it held, 1 when not, 77 without root or a mount namespace.
set -euo pipefail

driver=$(realpath "$1")
skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    exit 1
}

# A tmpfs in a mount namespace of its own, so that the mount goes with the process.
if [[ -z ${HISTORY_PRIVATE_MOUNTS:-} ]]; then
    [[ $(id -u) == 0 ]] || skip "a mount namespace needs root"
    command -v sqlite3 >/dev/null || skip "sqlite3 is missing"
    unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace here"
    HISTORY_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

disk=$(mktemp -d)
trap 'umount "$disk" 2>/dev/null || true; rmdir "$disk"' EXIT
mount -t tmpfs -o size=1m,mode=0755 tmpfs "$disk"
store=$disk/state/history.sqlite
states() { sqlite3 "$store" 'select count(*) from states'; }

[[ $("$driver" probe "$disk/state" 2>/dev/null) == "keeping 1" ]] || fail "no store on an empty disk"
before=$(states)

dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
out=$("$driver" probe "$disk/state" 2>"$disk.err") || fail "the start failed on a full disk"
err=$(cat "$disk.err")
rm -f "$disk.err"
[[ $out == "keeping 0" ]] || fail "a full disk gave '$out', not 'keeping 0'"
[[ $(wc -l <<<"$err") == 1 && $err == *"keeps no history"* ]] || fail "a full disk said: $err"

rm "$disk/filler"
[[ $(sqlite3 "$store" 'pragma integrity_check') == ok ]] || fail "the store is damaged"
[[ $(states) == "$before" ]] || fail "the stored states changed on a full disk"
[[ $("$driver" probe "$disk/state" 2>/dev/null) == "keeping 1" ]] || fail "no history once there is room"
(($(states) > before)) || fail "nothing stored once there is room"
echo "PASS"

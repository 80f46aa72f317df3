#!/usr/bin/env bash
# Saving under real faults, not mocked ones: a full disk, a file size limit,
# system calls that fail under strace, a target that is a pipe or a device, a
# huge sparse map. Each row runs the editor's save (savedriver) or
# tessellon-map and checks that the save failed with the system's reason,
# that the old bytes of the target are still there and that nothing stray was
# left beside it.
#
#   savefaults.sh GROUP SAVEDRIVER TESSELLON_MAP
#
# GROUP is fulldisk, fsize, strace, fifo, node or sparse; CTest runs each as
# its own test. Status 0 when every row passed, 1 when one failed, 77 when
# this machine lacks what the group needs (root, a mount namespace, strace).
set -euo pipefail

group=$1
driver=$(realpath "$2")
tool=$(realpath "$3")

skip() {
    echo "SKIP $group: $*"
    exit 77
}

# The full-disk rows mount a tmpfs: in a mount namespace of their own, so
# that the mount goes with the process and no one else sees it.
if [[ $group == fulldisk && -z ${SAVEFAULTS_PRIVATE_MOUNTS:-} ]]; then
    [[ $(id -u) == 0 ]] || skip "a mount namespace needs root"
    command -v unshare >/dev/null || skip "unshare is missing"
    unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace here"
    SAVEFAULTS_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'umount "$work"/*/ 2>/dev/null || true; rm -rf "$work"' EXIT
# Programs run from here, never from a folder under test: strace shows the
# current folder beside every AT_FDCWD.
cd "$work"

failures=0
status=0

# ---------------------------------------------------------------- fixtures

# A map of about 10 KB: NAME on line 1, then 288 cells, each with a message.
make_map() {
    local name=$1 word=$2 i
    printf '%s\r\n' "$name"
    for ((i = 0; i < 288; i++)); do
        printf '%d:%d:%d,MSG=%s, cell %03d\r\n' $((i % 4)) $((i % 2)) $((i % 10)) "$word" "$i"
    done
}

# The sources the programs read, and the old files they overwrite.
make_sources() {
    mkdir -p src/old src/new
    make_map "Old harbour" "The tide is out at the old harbour" >src/old.cms
    make_map "New harbour" "A ship leaves the new harbour today" >src/new.cms
    "$tool" render src/old.cms -o src/old.png
    "$tool" export src/old.cms -o src/old/old.tmx
    "$tool" export src/new.cms -o src/new/new.tmx
}

# Puts the file that a save by PROGRAM replaces into FOLDER, as it was
# before the save; for export, the tileset picture that is already there.
put_old_target() {
    local program=$1 folder=$2
    case $program in
        driver | import) cp src/old.cms "$folder/old.cms" ;;
        render) cp src/old.png "$folder/old.png" ;;
        export) cp src/old/old.tmx src/old/tessellon-tiles.png "$folder/" ;;
    esac
}

# The name of the file that PROGRAM saves.
target_name() {
    case $1 in
        driver | import) echo old.cms ;;
        render) echo old.png ;;
        export) echo old.tmx ;;
    esac
}

# What PROGRAM writes on stderr when a save to TARGET fails for REASON: the
# editor's message is the reason, the tool's line names the file first.
message() {
    local program=$1 target=$2 reason=$3
    if [[ $program == driver ]]; then echo "$reason"; else echo "$target: $reason"; fi
}

# Sets cmd to the command line with which PROGRAM saves over TARGET.
set_command() {
    local program=$1 target=$2
    case $program in
        driver) cmd=("$driver" src/new.cms "$target") ;;
        import) cmd=("$tool" import src/new/new.tmx -o "$target") ;;
        render) cmd=("$tool" render src/new.cms -o "$target") ;;
        export) cmd=("$tool" export src/new.cms -o "$target") ;;
    esac
}

# ---------------------------------------------------------------- checks

listing() {
    find "$1" -mindepth 1 -maxdepth 1 -printf '%f %y\n' | LC_ALL=C sort
}

# Keeps FOLDER's listing and a copy of its plain files in COPY.
snapshot() {
    local folder=$1 copy=$2 f
    mkdir -p "$copy"
    listing "$folder" >"$copy.list"
    for f in "$folder"/* "$folder"/.[!.]*; do
        if [[ -f $f && ! -L $f ]]; then cp "$f" "$copy/"; fi
    done
}

# Prints what changed in FOLDER since snapshot FOLDER COPY: files that
# appeared or went away, a pipe that became a file, a file with other bytes.
changes() {
    local folder=$1 copy=$2 f
    diff "$copy.list" <(listing "$folder") | sed -n 's/^[<>] /listing: &/p' || true
    for f in "$copy"/* "$copy"/.[!.]*; do
        [[ -e $f ]] || continue
        cmp -s "$f" "$folder/${f##*/}" || echo "bytes of ${f##*/} changed"
    done
}

# Records the outcome of row NAME from PROBLEMS, one a line: none for a pass.
report() {
    local name=$1 problems=$2
    if [[ -n $problems ]]; then
        echo "FAIL $name"
        sed "s/^/    /" <<<"$problems"
        failures=$((failures + 1))
    else
        echo "PASS $name"
    fi
}

# Runs cmd behind the words given (strace, prlimit), with stderr in ERRORS
# and a guard against a hang; sets status.
run_saving() {
    local errors=$1
    shift
    status=0
    timeout 60 "$@" "${cmd[@]}" >/dev/null 2>"$errors" || status=$?
}

# The problems of a save that should have failed, one a line: FOLDER COPY
# ERRORS REASON, where REASON is the text stderr must hold, or nothing.
failed_save_problems() {
    local folder=$1 copy=$2 errors=$3 reason=$4
    [[ $status == 1 ]] || echo "status $status, not 1; stderr: $(head -c 300 "$errors")"
    if [[ -n $reason ]] && ! grep -qF -- "$reason" "$errors"; then
        echo "stderr lacks \"$reason\": $(head -c 300 "$errors")"
    fi
    changes "$folder" "$copy"
}

# Makes the empty folder NAME in the work folder, afresh; prints its path.
fresh_folder() {
    local folder=$work/$1
    rm -rf "$folder" "$folder.copy" "$folder.copy.list"
    mkdir -p "$folder"
    echo "$folder"
}

declare -A reasons=(
    [ENOSPC]="No space left on device"
    [EDQUOT]="Disk quota exceeded"
    [EMFILE]="Too many open files"
    [EIO]="Input/output error"
    [EFBIG]="File too large"
    [EXDEV]="Invalid cross-device link"
)

programs=(driver import render export)

# ---------------------------------------------------------------- rows

# The disk fills up: a small tmpfs holds the old target, and a file takes
# every block that is left.
fulldisk_row() {
    local program=$1 folder target
    folder=$(fresh_folder "full-$program")
    mount -t tmpfs -o size=1m,mode=0755 tmpfs "$folder"
    put_old_target "$program" "$folder"
    dd if=/dev/zero of="$folder/filler" bs=4k 2>/dev/null || true
    snapshot "$folder" "$folder.copy"
    target=$folder/$(target_name "$program")
    set_command "$program" "$target"
    run_saving "$folder.err"
    report "full disk: $program" "$(failed_save_problems "$folder" "$folder.copy" "$folder.err" \
        "$(message "$program" "$target" "${reasons[ENOSPC]}")")"
    umount "$folder"
}

# In a folder that takes no new files, a writable map is rewritten in place.
# On a full disk its new, larger size cannot be reserved, and nothing
# changes. Root may create files anywhere, so the save runs as nobody.
fulldisk_in_place_row() {
    local folder target i
    folder=$(fresh_folder "full-in-place")
    chmod 755 "$work" "$work/src"
    if ! setpriv --reuid=65534 --regid=65534 --clear-groups -- test -x "$driver" -a -r src/new.cms; then
        echo "SKIP full disk, in place: nobody cannot run $driver here"
        return
    fi
    mount -t tmpfs -o size=1m,mode=0755 tmpfs "$folder"
    target=$folder/old.cms
    { printf 'Empty\r\n'; for ((i = 0; i < 288; i++)); do printf '5:0:1\r\n'; done; } >"$target"
    chmod 666 "$target"
    dd if=/dev/zero of="$folder/filler" bs=4k 2>/dev/null || true
    chmod 555 "$folder"
    snapshot "$folder" "$folder.copy"
    cmd=("$driver" src/new.cms "$target")
    run_saving "$folder.err" setpriv --reuid=65534 --regid=65534 --clear-groups --
    report "full disk, in place: driver" "$(failed_save_problems "$folder" "$folder.copy" "$folder.err" \
        "${reasons[ENOSPC]}")"
    umount "$folder"
}

# The file size limit is below the new file's size.
fsize_row() {
    local program=$1 folder target
    folder=$(fresh_folder "fsize-$program")
    put_old_target "$program" "$folder"
    snapshot "$folder" "$folder.copy"
    target=$folder/$(target_name "$program")
    set_command "$program" "$target"
    run_saving "$folder.err" prlimit --fsize=4096 --
    report "file size limit: $program" "$(failed_save_problems "$folder" "$folder.copy" "$folder.err" \
        "$(message "$program" "$target" "${reasons[EFBIG]}")")"
}

# An extended regular expression for strace's words for FOLDER itself or a
# temporary file in it, as a path or, with -y, as what a descriptor is.
concerns_pattern() {
    local quoted
    quoted=$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')
    printf '[\"<]%s(/\\.[^/\"<>]*\\.tmp)?[\">]' "$quoted"
}

# The 1-based number, among the SYSCALL calls of one thread in strace's
# TRACE, of the first call that concerns FOLDER itself or a temporary file
# in it; strace counts calls per thread when it injects a fault.
nth_call() {
    local trace=$1 syscall=$2 folder=$3
    # Through the environment: awk -v would take the backslashes as escapes.
    CONCERNS=$(concerns_pattern "$folder") awk -v call="$syscall" '
        {
            pid = ($1 ~ /^[0-9]+$/) ? $1 : "";
            line = pid == "" ? $0 : substr($0, length($1) + 1);
            sub(/^ +/, "", line);
            if (index(line, call "(") != 1)
                next;
            count[pid]++;
            if (line ~ ENVIRON["CONCERNS"]) {
                print count[pid];
                exit;
            }
        }' "$trace"
}

# The number of the call that strace_row makes fail, per program and system
# call: the errors of one call share one dry run.
declare -A nth_calls=()

# Sets n to the number of PROGRAM's SYSCALL call that concerns the temporary
# file or its folder, from a dry run under strace; empty when there is none.
find_call() {
    local program=$1 syscall=$2 folder
    n=${nth_calls["$program $syscall"]:-}
    [[ -z $n ]] || return 0
    folder=$(fresh_folder "dry-$program-$syscall")
    put_old_target "$program" "$folder"
    set_command "$program" "$folder/$(target_name "$program")"
    run_saving "$folder.err" strace -f -qq -y -e trace="$syscall" -o "$folder.trace"
    [[ $status == 0 ]] || return 0
    n=$(nth_call "$folder.trace" "$syscall" "$folder")
    nth_calls["$program $syscall"]=$n
}

# One system call of the save fails with ERRNO: a dry run finds the call,
# a second run makes it fail. The failed call must be the one aimed at, or
# the row would pass for a fault elsewhere.
strace_row() {
    local program=$1 syscall=$2 errno=$3 folder n problems target
    local name="$syscall fails with $errno: $program"
    find_call "$program" "$syscall"
    if [[ -z $n ]]; then
        report "$name" "the dry run (status $status) made no $syscall call on a temporary file"
        return
    fi
    folder=$(fresh_folder "strace-$program-$syscall-$errno")
    put_old_target "$program" "$folder"
    snapshot "$folder" "$folder.copy"
    target=$folder/$(target_name "$program")
    set_command "$program" "$target"
    run_saving "$folder.err" strace -f -qq -y -e trace="$syscall" -o "$folder.trace" \
        -e inject="$syscall:error=$errno:when=$n"
    problems=$(
        failed_save_problems "$folder" "$folder.copy" "$folder.err" \
            "$(message "$program" "$target" "${reasons[$errno]}")"
        grep -F '(INJECTED)' "$folder.trace" | grep -qE "$(concerns_pattern "$folder")" ||
            echo "call $n of $syscall was not the one on the temporary file or the folder"
    )
    [[ -z $problems ]] || problems+=$'\n'"strace: $(grep -F '(INJECTED)' "$folder.trace" || true)"
    report "$name" "$problems"
}

# A target that is a pipe or a device is refused before anything is written,
# and stays what it was.
not_plain_row() {
    local program=$1 kind=$2 folder target
    folder=$(fresh_folder "$kind-$program")
    target=$folder/$(target_name "$program")
    case $kind in
        fifo) mkfifo "$target" ;;
        node) mknod "$target" c 1 3 ;;
    esac
    snapshot "$folder" "$folder.copy"
    set_command "$program" "$target"
    run_saving "$folder.err"
    report "$kind as the target: $program" "$(failed_save_problems "$folder" "$folder.copy" "$folder.err" \
        "$(message "$program" "$target" "This is not a plain file.")")"
}

# A sparse gigabyte is no map: refused as too large, without reading it all.
# It lies in a folder of its own, which the checks of the listing pass over
# rather than read through.
sparse_row() {
    local program=$1 folder big
    folder=$(fresh_folder "sparse-$program")
    mkdir "$folder/in"
    big=$folder/in/big.cms
    truncate -s 1G "$big"
    snapshot "$folder" "$folder.copy"
    case $program in
        driver) cmd=("$driver" "$big" "$folder/out.cms") ;;
        check) cmd=("$tool" check "$big") ;;
    esac
    # The guard only stops a reader that has no bound: one with a bound
    # refuses the file after at most 8 MiB, in well under a second.
    status=0
    timeout 10 "${cmd[@]}" >/dev/null 2>"$folder.err" || status=$?
    local problems
    problems=$(
        [[ $status != 124 ]] || echo "still reading after 10 s"
        failed_save_problems "$folder" "$folder.copy" "$folder.err" ""
        grep -qiE 'longer than 8 MiB' "$folder.err" ||
            echo "stderr does not say the file is too large: $(head -c 300 "$folder.err")"
    )
    report "sparse 1 GB map: $program" "$problems"
}

# Rows of the strace group: the system call and the error it fails with,
# each an error that call really returns on a disk that fills up or breaks.
# EACCES on openat would send the save to its in-place path instead.
strace_table=(
    "openat ENOSPC" "openat EDQUOT" "openat EMFILE"
    "pwrite64 ENOSPC" "pwrite64 EDQUOT" "pwrite64 EIO" "pwrite64 EFBIG"
    "fdatasync EIO"
    "close EIO"
    "rename EIO" "rename EXDEV"
)

# ---------------------------------------------------------------- groups

make_sources
case $group in
    fulldisk)
        for program in "${programs[@]}"; do fulldisk_row "$program"; done
        fulldisk_in_place_row ;;
    fsize)
        command -v prlimit >/dev/null || skip "prlimit is missing"
        for program in "${programs[@]}"; do fsize_row "$program"; done ;;
    strace)
        command -v strace >/dev/null || skip "strace is missing"
        # LeakSanitizer needs ptrace itself, which strace holds.
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
        for program in "${programs[@]}"; do
            for row in "${strace_table[@]}"; do
                # shellcheck disable=SC2086 # a row is two words
                strace_row "$program" $row
            done
        done ;;
    fifo)
        for program in "${programs[@]}"; do not_plain_row "$program" fifo; done ;;
    node)
        [[ $(id -u) == 0 ]] || skip "mknod needs root"
        for program in "${programs[@]}"; do not_plain_row "$program" node; done ;;
    sparse)
        for program in driver check; do sparse_row "$program"; done ;;
    *)
        echo "unknown group $group" >&2
        exit 2 ;;
esac

((failures == 0)) || { echo "$failures row(s) failed"; exit 1; }

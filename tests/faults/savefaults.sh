#!/usr/bin/env bash
# Saving under real faults, not mocked ones: a full disk, a file size limit,
# system calls that fail under strace, a target that is a pipe or a device, a
# huge sparse map, files of other users, saves killed or racing. Each row runs the editor's save (savedriver) or
# tessellon-map and checks that the save failed with the system's reason,
# that the old bytes of the target are still there and that nothing stray was
# left beside it.
#
#   savefaults.sh GROUP SAVEDRIVER TESSELLON_MAP
#
# GROUP is fulldisk, fsize, strace, fifo, node, sparse, protection,
# leftovers or inplace; CTest runs each as its own test. Status 0 when every
# row passed, 1 when one failed, 77 when this machine lacks what the group
# needs (root, a mount namespace, strace, a way to run as nobody).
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

# ---------------------------------------------------------------- other users

# Sets as_user to the words that run a program as nobody, for the rows
# about other users' files: root may write any file. Skips the group when
# this machine has no way to do it.
set_user() {
    [[ $(id -u) == 0 ]] || skip "files of another user need root"
    chmod 755 "$work" "$work/src"
    local way
    for way in "setpriv --reuid=65534 --regid=65534 --clear-groups --" "runuser -u nobody --"; do
        read -ra as_user <<<"$way"
        if "${as_user[@]}" test -x "$driver" -a -x "$tool" -a -r src/new.cms 2>/dev/null; then return; fi
    done
    skip "nobody cannot run the programs here (setpriv and runuser)"
}

# A file its owner made read-only is refused, though its folder would let
# a new file be renamed over it; nothing changes.
protected_row() {
    local program=$1 folder target
    folder=$(fresh_folder "protected-$program")
    put_old_target "$program" "$folder"
    target=$folder/$(target_name "$program")
    chown -R 65534:65534 "$folder"
    chmod 444 "$target"
    snapshot "$folder" "$folder.copy"
    set_command "$program" "$target"
    run_saving "$folder.err" "${as_user[@]}"
    report "read-only file in a writable folder: $program" "$(failed_save_problems "$folder" "$folder.copy" \
        "$folder.err" "$(message "$program" "$target" "Permission denied")")"
}

# In a sticky folder, such as /tmp, a file of another user that nobody may
# write but not rename over is rewritten in place, and keeps its owner.
sticky_row() {
    local program=$1 folder target problems
    folder=$(fresh_folder "sticky-$program")
    chmod 1777 "$folder"
    put_old_target "$program" "$folder"
    target=$folder/$(target_name "$program")
    chmod 666 "$target"
    listing "$folder" >"$folder.list"
    set_command "$program" "$target"
    run_saving "$folder.err" "${as_user[@]}"
    problems=$(
        [[ $status == 0 ]] || echo "status $status; stderr: $(head -c 300 "$folder.err")"
        cmp -s "$target" src/new.cms || echo "the target is not the new map"
        [[ $(stat -c %u "$target") == 0 ]] || echo "the target changed its owner"
        diff "$folder.list" <(listing "$folder") | sed -n 's/^[<>] /listing: &/p' || true
    )
    report "another user's writable file in a sticky folder: $program" "$problems"
}

# ---------------------------------------------------------------- leftovers

# Starts the editor's save of src/new.cms to TARGET, held in its first
# fdatasync, once its temporary file is written and locked; returns when
# that file is there, with its name in paused_temp and the save's process
# in paused_pid.
start_paused_save() {
    local target=$1 folder=${1%/*} before i
    before=$(ls -A "$folder")
    strace -qq -o /dev/null -e trace=fdatasync -e inject=fdatasync:delay_enter=60000000 \
        "$driver" src/new.cms "$target" 2>/dev/null &
    paused_strace=$!
    paused_temp=
    for ((i = 0; i < 200; i++)); do
        sleep 0.05
        paused_temp=$(comm -13 <(echo "$before") <(ls -A "$folder") | grep '\.tmp$' || true)
        [[ -z $paused_temp ]] || break
    done
    paused_pid=$(pgrep -P "$paused_strace" || true)
}

# Ends the save started last, as a crash or kill -9 would, and its strace,
# which would wait for the end of the delay.
kill_paused_save() {
    [[ -z $paused_pid ]] || kill -9 "$paused_pid"
    kill -9 "$paused_strace" 2>/dev/null || true
    wait "$paused_strace" 2>/dev/null || true
}

# A save's temporary file outlives a save that was killed; the next save of
# the same file removes it, but neither the temporary file of a save still
# running nor that of another file.
left_temporaries_row() {
    local folder problems running other
    folder=$(fresh_folder left)
    cp src/old.cms "$folder/old.cms"
    cp src/old.cms "$folder/other.cms"
    start_paused_save "$folder/other.cms"
    other=$paused_temp
    kill_paused_save
    start_paused_save "$folder/old.cms"
    running=$paused_temp
    local beside after
    beside=$(
        [[ -n $other && -n $running ]] || echo "a paused save left no temporary file: '$other' '$running'"
        (( ${#running} == 32 )) || echo "the temporary name '$running' is not 32 bytes long"
        "$driver" src/new.cms "$folder/old.cms" 2>&1 || echo "a save beside a running one failed"
        [[ -f $folder/$running ]] || echo "a save removed the temporary file of a running save"
    )
    kill_paused_save
    after=$(
        "$driver" src/old.cms "$folder/old.cms" 2>&1 || echo "the save after a kill failed"
        cmp -s "$folder/old.cms" src/old.cms || echo "the last save is not in the file"
        [[ ! -e $folder/$running ]] || echo "the killed save's temporary file was left"
        [[ -f $folder/$other ]] || echo "the temporary file of another map was removed"
    )
    problems=$(printf '%s\n%s\n' "$beside" "$after" | sed '/^$/d')
    report "temporary files of killed saves" "$problems"
}

# Saves racing for one file all succeed, and leave one whole version and
# no temporary file.
racing_row() {
    local folder i pids=() problems
    folder=$(fresh_folder racing)
    cp src/old.cms "$folder/old.cms"
    for ((i = 0; i < 20; i++)); do
        "$driver" "src/$( ((i % 2)) && echo old || echo new).cms" "$folder/old.cms" 2>>"$folder.err" &
        pids+=($!)
    done
    local failed=0
    for i in "${pids[@]}"; do wait "$i" || failed=$((failed + 1)); done
    problems=$(
        ((failed == 0)) || echo "$failed saves failed: $(head -c 300 "$folder.err")"
        cmp -s "$folder/old.cms" src/old.cms || cmp -s "$folder/old.cms" src/new.cms ||
            echo "the file is neither version"
        [[ $(ls -A "$folder") == old.cms ]] || echo "left beside the file: $(ls -A "$folder")"
    )
    report "20 racing saves" "$problems"
}

# ---------------------------------------------------------------- in place

# A map of LargestMapFile bytes, 8 MiB, every event of the letter given.
make_large_map() {
    local letter=$1 event i
    event=$(head -c 29116 /dev/zero | tr '\0' "$letter")
    printf 'Large %s\r\n' "$letter"
    for ((i = 0; i < 288; i++)); do printf '0:1:1,%s\r\n' "$event"; done
}

# Puts the large old map, writable, into the read-only folder FOLDER.
put_large_old() {
    local folder=$1
    chmod 755 "$folder"
    cp src/large-old.cms "$folder/old.cms"
    chmod 666 "$folder/old.cms"
    chmod 555 "$folder"
}

# The states of a file during a save in place: marked unfinished over the
# old map, the new map written behind that mark, the save done. A byte in
# the middle of an event tells the old map from the new.
middle() {
    tail -c +4193966 "$1" | head -c 1
}
marked() {
    [[ $(head -c 3 "$1" | od -An -c | tr -d ' ') == '\r\n?' ]]
}
marked_over_old() {
    marked "$1" && [[ $(middle "$1") == o ]]
}
marked_over_new() {
    marked "$1" && [[ $(middle "$1") == n ]]
}
new_and_unmarked() {
    ! marked "$1" && [[ $(middle "$1") == n ]]
}

# What a kill left in TARGET: old, new, refused (check says why), or mixed
# (a map of old and new lines that check accepts).
kill_outcome() {
    local target=$1
    if cmp -s "$target" src/large-old.cms; then echo old
    elif cmp -s "$target" src/large-new.cms; then echo new
    elif ! "$tool" check "$target" >/dev/null 2>&1; then echo refused
    else echo mixed; fi
}

# Starts a save in place held at its Nth sync, kills it with kill -9 once
# TARGET is in STATE, and prints what that left.
kill_held_save() {
    local n=$1 state=$2 target=$3 i
    put_large_old "${target%/*}"
    strace -f -qq -o /dev/null -e trace=fdatasync -e inject=fdatasync:delay_enter=60000000:when="$n" \
        "${as_user[@]}" "${cmd[@]}" 2>/dev/null &
    paused_strace=$!
    for ((i = 0; i < 400; i++)); do
        "$state" "$target" && break
        sleep 0.05
    done
    paused_pid=$(pgrep -P "$paused_strace" || true)
    kill_paused_save
    kill_outcome "$target"
}

# A save into a folder that takes no new files rewrites the map in place.
# kill -9 at each of its steps leaves the old map, the new one, or a file
# that check refuses; never a mix of both that reads as a map.
inplace_kill_row() {
    local folder target problems i
    folder=$(fresh_folder in-place-kill)
    target=$folder/old.cms
    make_large_map o >src/large-old.cms
    make_large_map n >src/large-new.cms
    cmd=("$driver" src/large-new.cms "$target")
    local -A outcomes=(
        ["marked, before the new map"]=$(kill_held_save 1 marked_over_old "$target")
        ["the new map written behind the mark"]=$(kill_held_save 2 marked_over_new "$target")
        ["the mark replaced by the new map's start"]=$(kill_held_save 3 new_and_unmarked "$target")
    )
    chmod 755 "$folder"
    problems=$(
        [[ ${outcomes["marked, before the new map"]} == refused ]] || echo "killed when marked: not refused"
        [[ ${outcomes["the new map written behind the mark"]} == refused ]] ||
            echo "killed with the new map behind the mark: not refused"
        [[ ${outcomes["the mark replaced by the new map's start"]} == new ]] || echo "killed at the end: not the new map"
        [[ $(ls -A "$folder") == old.cms ]] || echo "left beside the file: $(ls -A "$folder")"
    )
    for i in "${!outcomes[@]}"; do echo "    killed at $i: ${outcomes[$i]}"; done
    report "kill -9 during a save in place" "$problems"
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
    protection)
        set_user
        for program in "${programs[@]}"; do protected_row "$program"; done
        for program in driver import; do sticky_row "$program"; done ;;
    leftovers)
        command -v strace >/dev/null || skip "strace is missing"
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
        left_temporaries_row
        racing_row ;;
    inplace)
        command -v strace >/dev/null || skip "strace is missing"
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
        set_user
        inplace_kill_row ;;
    *)
        echo "unknown group $group" >&2
        exit 2 ;;
esac

((failures == 0)) || { echo "$failures row(s) failed"; exit 1; }

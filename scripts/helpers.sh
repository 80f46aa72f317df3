# Helpers of the scripts, sourced by each: installing missing Debian packages,
# and for the pictures a free X display, waiting and settled screenshots. Every script asks for the packages of its own
# job, so the CI set-up stays lean.

# need_packages NAME...: installs those of the named Debian packages that are
# missing, with apt-get, as root or through sudo.
need_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0

    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=sudo
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# free_display: prints an X display number, such as :90, that no X server of
# this machine listens on, by socket or by abstract socket.
free_display() {
    local n
    for n in $(seq 90 199); do
        grep -q "X11-unix/X$n\$" /proc/net/unix || { echo ":$n"; return; }
    done
    echo "No free X display number." >&2
    return 1
}

# wait_for COMMAND...: waits up to half a minute for the command to succeed.
wait_for() {
    local tries=0
    until "$@" > /dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 300 ] || { echo "Gave up waiting for: $*" >&2; return 1; }
        sleep 0.1
    done
}

# settled_screen FILE: photographs the X screen into FILE once it has
# settled, when two looks half a second apart agree (a window manager draws
# the frames after the windows have appeared).
settled_screen() {
    local screen=$1 last="$1.before.png" tries
    import -window root "$last"
    for ((tries = 0; ; tries++)); do
        sleep 0.5
        import -window root "$screen"
        compare -metric AE "$screen" "$last" null: 2> /dev/null && break
        [ $tries -lt 20 ] || { echo "The screen did not settle." >&2; return 1; }
        mv "$screen" "$last"
    done
    rm -f "$last"
}

# start_screen WIDTHxHEIGHT: a virtual screen on a free display, exported as
# DISPLAY, with the Openbox window manager drawing window frames; both are
# added to the caller's array started, for stop_started. -br: a black root
# window, trimmed away and made transparent in the pictures; -noreset: the
# server stays as it is when the probes below disconnect.
start_screen() {
    export DISPLAY
    DISPLAY=$(free_display)
    Xvfb "$DISPLAY" -screen 0 "$1x24" -br -noreset -nolisten tcp &
    started+=($!)
    wait_for xwininfo -root
    openbox --sm-disable > /dev/null 2>&1 &
    started+=($!)
    # Openbox names its theme on the root window last, once it manages windows.
    wait_for sh -c 'xprop -root _OB_THEME | grep -q ='
}

# Helpers of the scripts, sourced by each: installing missing Debian packages
# and finding a free X display. Every script asks for the packages of its own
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

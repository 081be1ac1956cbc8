# Shared by the scripts in this folder: where things are and how to build them.
ZRV51_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZRV51_BUILD=${ZRV51_BUILD:-$ZRV51_ROOT/build}
ZRV51_JOBS=${ZRV51_JOBS:-$(nproc)}
ZRV51_APP="$ZRV51_BUILD/bin/ZRV51 Noise Cancellation Tool"
ZRV51_SIM_LIBRARY=${ZRV51_SIM_LIBRARY:-$ZRV51_BUILD/sim/libzrv51sim.so}

# zrv51_build DIR [cmake options...] [-- targets...]
zrv51_build() {
    local dir=$1; shift
    local opts=() targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do opts+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift && targets=("$@")
    mkdir -p "$dir"
    cmake -S "$ZRV51_ROOT" -B "$dir" -G Ninja "${opts[@]}" >"$dir/configure.log" 2>&1 \
        || { cat "$dir/configure.log"; return 1; }
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build "$dir" -j "$ZRV51_JOBS" --target "${targets[@]}"
    else
        cmake --build "$dir" -j "$ZRV51_JOBS"
    fi
}

# True when a real ZRV51 (vendor 0x7A31, product 0x0105 or 0x0107) is plugged in.
zrv51_device_present() {
    grep -qsiE '^HID_ID=0003:00007A31:0000010[57]$' /sys/class/hidraw/*/device/uevent
}

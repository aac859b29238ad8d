#!/usr/bin/env bash
# Builds and starts the assistant.
#   scripts/run.sh                  simulated outdoor unit on a pty, pinned to COM1
#   scripts/run.sh --port /dev/ttyUSB0   a real outdoor unit on that device, pinned to COM1
#   scripts/run.sh --real           the program folder as built; ports as the system lists them
# Any further arguments go to kzsim (e.g. --mode heat --layout B) when the simulator runs. The
# simulated compressor has already run its 15 minutes, so the system test starts at once and
# reports five minutes later; give --comp-time 0 to watch the whole wait.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" >/dev/null
build_dir="${KZ_BUILD_DIR:-$root/build}"

port=""
real=0
sim_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --port) port="$2"; shift 2 ;;
        --real) real=1; shift ;;
        *) sim_args+=("$1"); shift ;;
    esac
done

if [ "$real" = 1 ]; then
    exec "$build_dir/src/kzenta"
fi

home="${KZ_HOME:-$root/build/run-home}"
mkdir -p "$home/Initial"

sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -z "$port" ]; then
    log="$home/kzsim.log"
    "$build_dir/tools/kzsim/kzsim" --pty --comp-time 900 "${sim_args[@]}" >"$log" 2>&1 &
    sim_pid=$!
    for _ in $(seq 50); do
        port="$(grep -o '/dev/[^ ]*' "$log" 2>/dev/null | head -n 1 || true)"
        [ -n "$port" ] && break
        kill -0 "$sim_pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
        sleep 0.1
    done
    [ -n "$port" ] || { echo "kzsim did not report its pty" >&2; exit 1; }
    echo "Simulated outdoor unit running on $port (kzsim, pid $sim_pid)."
fi

printf '1=%s\n' "$port" >"$home/Initial/Ports.ini"
echo "COM1 is pinned to $port in $home/Initial/Ports.ini; press Start (F4) to receive."
"$build_dir/src/kzenta" --home "$home"

#!/usr/bin/env bash
# Configures and builds everything into build/ (or $KZ_BUILD_DIR). KZ_SANITIZE=1 builds with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

sanitize=OFF
default_dir="$root/build"
if [ "${KZ_SANITIZE:-0}" = "1" ]; then
    sanitize=ON
    default_dir="$root/build-asan"
fi
build_dir="${KZ_BUILD_DIR:-$default_dir}"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_SANITIZE="$sanitize"
cmake --build "$build_dir" -j "$(nproc)"

#!/usr/bin/env bash
# Configures and builds everything into build/ (or $KZ_BUILD_DIR).
#   KZ_SANITIZE=1  AddressSanitizer and UndefinedBehaviorSanitizer, into build-asan/; the
#                  benchmarks are left out there, as their figures mean nothing under the sanitizers.
#   KZ_WERROR=1    compiler warnings fail the build (CI sets it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

sanitize=OFF
bench=ON
default_dir="$root/build"
if [ "${KZ_SANITIZE:-0}" = "1" ]; then
    sanitize=ON
    bench=OFF
    default_dir="$root/build-asan"
fi
werror=OFF
[ "${KZ_WERROR:-0}" = "1" ] && werror=ON
build_dir="${KZ_BUILD_DIR:-$default_dir}"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKZ_SANITIZE="$sanitize" -DKZ_WERROR="$werror" -DKZ_BUILD_BENCH="$bench"
cmake --build "$build_dir" -j "$(nproc)"

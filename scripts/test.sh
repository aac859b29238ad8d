#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, window, pty integration, tools).
# KZ_SANITIZE=1 runs the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh"

build_dir="${KZ_BUILD_DIR:-$root/build}"
[ "${KZ_SANITIZE:-0}" = "1" ] && build_dir="${KZ_BUILD_DIR:-$root/build-asan}"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --timeout 300 -j 2

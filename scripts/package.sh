#!/usr/bin/env bash
# Builds the Debian package of the assistant into build/ (or $KZ_BUILD_DIR) and prints its path
# as the last line: kzenta_<version>_<architecture>.deb, the version being the one in the top
# CMakeLists.txt. A build folder configured before (by scripts/build.sh or CI's test stage) is
# used with the options it has, so nothing is built twice.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KZ_BUILD_DIR:-$root/build}"

bash "$root/scripts/install-deps.sh" --package >&2
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    KZ_BUILD_DIR="$build_dir" bash "$root/scripts/build.sh" >&2
fi
cmake --build "$build_dir" -j "$(nproc)" --target package >&2

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"
deb="$build_dir/kzenta_${version}_$(dpkg --print-architecture).deb"
if [ -z "$version" ] || [ ! -f "$deb" ]; then
    echo "package: CPack did not write ${deb}" >&2
    exit 1
fi
echo "$deb"

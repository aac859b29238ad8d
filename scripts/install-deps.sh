#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the assistant.
# The README's commands and CI both call this script, so the lists live here only.
#   scripts/install-deps.sh                   building, running and testing
#   scripts/install-deps.sh --package         also what building the Debian package needs
#   scripts/install-deps.sh --package-check   also what checking that package needs (lintian)
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    clang clang-format clang-tidy libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev
    libqt6svg6 libqt6serialport6 libqt6printsupport6 qt6-qpa-plugins
    libxlsxwriter-dev liborcus-dev libboost-dev libzip-dev
    python3-openpyxl poppler-utils libreoffice-calc-nogui fonts-crosextra-carlito
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-wqy-microhei fonts-liberation2
)
# CPack's Debian generator: dpkg-shlibdeps works out the Depends line, `file` finds the
# programs to give it.
PACKAGE_BUILD=(dpkg-dev file)
# scripts/package-check.sh: the package's own checks.
PACKAGE_CHECK=(lintian desktop-file-utils)

case "${1:-}" in
    "") ;;
    --package) PACKAGES+=("${PACKAGE_BUILD[@]}") ;;
    --package-check) PACKAGES+=("${PACKAGE_BUILD[@]}" "${PACKAGE_CHECK[@]}") ;;
    *)
        echo "usage: scripts/install-deps.sh [--package | --package-check]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# `condition && pass || fail` below is safe: pass only echoes and never fails.
# shellcheck disable=SC2015
# Builds the Debian package and checks it the way CI does:
#   - its files: the four programs in /usr/bin and nothing else there, their manual pages, the
#     menu entry, the icon, the copyright and changelog; everything under /usr and owned by root;
#   - its control fields: name, version from CMake, Depends worked out from the libraries;
#   - the menu entry (desktop-file-validate) and lintian (an error fails; warnings are listed);
#   - then installs it with apt-get and starts the installed programs: kzenta offscreen for a
#     few seconds with --home, and once without, as a user whose program folder must end up in
#     the user's data folder; kzdecode, kzsim and kzreport --help.
# The install needs root and changes the machine, which CI's throw-away machine is for.
#   scripts/package-check.sh                  everything (CI)
#   scripts/package-check.sh --contents-only  build and check the package's files and fields only
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

mode=full
case "${1:-}" in
    "") ;;
    --contents-only) mode=contents ;;
    *)
        echo "usage: scripts/package-check.sh [--contents-only]" >&2
        exit 2
        ;;
esac

failures=0
fail() {
    echo "package-check: FAILED: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "package-check: ok: $*"; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

required_files=(
    ./usr/bin/kzenta ./usr/bin/kzsim ./usr/bin/kzdecode ./usr/bin/kzreport
    ./usr/share/applications/kzenta.desktop
    ./usr/share/icons/hicolor/scalable/apps/kzenta.svg
    ./usr/share/doc/kzenta/copyright ./usr/share/doc/kzenta/changelog.gz
    ./usr/share/man/man1/kzenta.1.gz ./usr/share/man/man1/kzsim.1.gz
    ./usr/share/man/man1/kzdecode.1.gz ./usr/share/man/man1/kzreport.1.gz
)
# Libraries the programs link against; dpkg-shlibdeps must have found each of them.
required_depends=(libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6
    libqt6svg6 libqt6charts6 libqt6printsupport6 libxlsxwriter4 liborcus-0.17-0 libzip4)

check_files() {
    local deb="$1" listing="$scratch/contents"
    dpkg-deb --contents "$deb" >"$listing"
    local names="$scratch/names"
    awk '{print $NF}' "$listing" | sed 's|/$||' >"$names"
    for f in "${required_files[@]}"; do
        grep -qxF "$f" "$names" && pass "ships $f" || fail "the package lacks $f"
    done
    local in_bin
    in_bin="$( (grep '^\./usr/bin/.' "$names" || true) | sort | tr '\n' ' ')"
    [ "$in_bin" = "./usr/bin/kzdecode ./usr/bin/kzenta ./usr/bin/kzreport ./usr/bin/kzsim " ] &&
        pass "/usr/bin holds the four programs only" ||
        fail "/usr/bin should hold kzenta kzsim kzdecode kzreport only, holds: $in_bin"
    local stray
    stray="$(grep -v -e '^\./$' -e '^\./usr$' -e '^\./usr/' "$names" || true)"
    [ -z "$stray" ] && pass "everything is under /usr" || fail "files outside /usr: $stray"
    local foreign
    foreign="$(awk '$2 != "root/root"' "$listing")"
    [ -z "$foreign" ] && pass "everything is owned by root" || fail "not owned by root: $foreign"
}

check_fields() {
    local deb="$1" version="$2"
    dpkg-deb --info "$deb"
    local name got_version depends
    name="$(dpkg-deb --field "$deb" Package)"
    got_version="$(dpkg-deb --field "$deb" Version)"
    depends="$(dpkg-deb --field "$deb" Depends)"
    [ "$name" = kzenta ] && pass "Package: kzenta" || fail "Package is '$name', not kzenta"
    [ "$got_version" = "$version" ] && pass "Version: $version (from CMake)" ||
        fail "Version is '$got_version', CMake says $version"
    local depended
    depended="$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")"
    for lib in "${required_depends[@]}"; do
        grep -qxF "$lib" <<<"$depended" && pass "Depends on $lib" ||
            fail "Depends lacks $lib: $depends"
    done
    # The minimum versions come from the libraries' symbol files, which no one types by hand.
    grep -Eq '(^|, )libc6 \(>= [0-9.]+\)' <<<"$depends" && pass "Depends carries minimum versions" ||
        fail "Depends has no minimum version of libc6, so it was not worked out: $depends"
}

check_desktop_entry() {
    local deb="$1" tree="$scratch/tree"
    dpkg-deb -x "$deb" "$tree"
    local entry="$tree/usr/share/applications/kzenta.desktop"
    [ -f "$entry" ] || return 0 # reported by check_files
    grep -qx 'Exec=kzenta' "$entry" && pass "the menu entry starts kzenta" ||
        fail "the menu entry has no Exec=kzenta"
    grep -qx 'Icon=kzenta' "$entry" && [ -f "$tree/usr/share/icons/hicolor/scalable/apps/kzenta.svg" ] &&
        pass "the menu entry's icon is shipped" || fail "Icon=kzenta missing or not shipped"
    grep -Eq '^Categories=(.*;)?Utility;(.*;)?Engineering;' "$entry" &&
        pass "categories Utility and Engineering" || fail "Categories lacks Utility;Engineering;"
    grep -Eq '^(Name|Comment)=.' "$entry" || fail "the menu entry lacks Name or Comment"
    if [ "$mode" = full ]; then
        desktop-file-validate "$entry" && pass "desktop-file-validate" ||
            fail "desktop-file-validate rejects the menu entry"
    fi
}

run_lintian() {
    local deb="$1" report="$scratch/lintian"
    local status=0
    lintian --fail-on error --no-tag-display-limit --display-info "$deb" >"$report" 2>&1 || status=$?
    cat "$report"
    [ "$status" -eq 0 ] && pass "lintian: no errors" || fail "lintian reports errors (status $status)"
    local remaining
    remaining="$( (grep -E '^[WI]: ' "$report" || true) | sed -E 's/^([WI]): [^ ]+ ([^ ]+).*/\1 \2/' |
        sort | uniq -c)"
    [ -z "$remaining" ] || printf 'package-check: lintian warnings and notes left:\n%s\n' "$remaining"
}

install_package() {
    local deb="$1"
    if [ "$(id -u)" -ne 0 ]; then
        fail "installing needs root (CI runs as root); use --contents-only here"
        return 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" &&
        pass "apt-get installed the package" || {
        fail "apt-get could not install the package"
        return 1
    }
}

# timeout's 124 means kzenta was still running after its seconds: it started and stayed up.
stays_up() {
    local what="$1"
    shift
    local status=0
    QT_QPA_PLATFORM=offscreen timeout 5 "$@" >"$scratch/run.log" 2>&1 || status=$?
    if [ "$status" -eq 124 ]; then
        pass "$what stays up"
    else
        cat "$scratch/run.log" >&2
        fail "$what ended early with status $status"
    fi
}

smoke_run() {
    local home="$scratch/home"
    stays_up "/usr/bin/kzenta --home" /usr/bin/kzenta --home "$home"
    [ -f "$home/Language/Language_English.ini" ] && [ -d "$home/Initial" ] &&
        pass "--home holds Initial/ and the shipped language files" ||
        fail "--home $home lacks Initial/ or Language/Language_English.ini"

    # Without --home an installed kzenta may not write beside itself (not even as root).
    local user="$scratch/user"
    local data="$user/.local/share/OskelAir/K-Zenta Installation Assistant"
    mkdir -p "$user"
    stays_up "/usr/bin/kzenta without --home" env -u XDG_DATA_HOME HOME="$user" /usr/bin/kzenta
    [ -f "$data/Language/Language_English.ini" ] &&
        pass "without --home the program folder is the user's data folder" ||
        fail "without --home nothing arrived in $data"
    [ ! -e /usr/bin/Initial ] && [ ! -e /usr/bin/Language ] &&
        pass "nothing was written to /usr/bin" || fail "kzenta wrote into /usr/bin"

    for tool in kzdecode kzsim kzreport; do
        /usr/bin/$tool --help >"$scratch/help.txt" 2>&1 && grep -qi usage "$scratch/help.txt" &&
            pass "/usr/bin/$tool --help" || fail "/usr/bin/$tool --help: $(cat "$scratch/help.txt")"
    done
}

if [ "$mode" = full ]; then
    bash "$root/scripts/install-deps.sh" --package-check
fi
deb="$(bash "$root/scripts/package.sh" | tail -n 1)"
echo "package-check: checking $deb"
build_dir="$(dirname "$deb")"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"

check_files "$deb"
check_fields "$deb" "$version"
check_desktop_entry "$deb"
if [ "$mode" = full ]; then
    run_lintian "$deb"
    [ "$failures" -eq 0 ] && install_package "$deb" && smoke_run
else
    echo "package-check: --contents-only: lintian, installing and starting the programs skipped"
fi

if [ "$failures" -gt 0 ]; then
    echo "package-check: $failures check(s) failed" >&2
    exit 1
fi
echo "package-check: all checks passed"

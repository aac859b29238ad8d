#!/usr/bin/env bash
# Checks every C++ source and header in src, tools, tests and bench against .clang-format and
# lists the files that differ. Fix them with: clang-format -i FILE...
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

command -v clang-format >/dev/null || {
    echo "format-check: clang-format is not installed (bash scripts/install-deps.sh)" >&2
    exit 2
}

mapfile -d '' files < <(find src tools tests bench -type f \( -name '*.h' -o -name '*.cpp' \) \
    -print0 | sort -z)
if [ "${#files[@]}" -eq 0 ]; then
    echo "format-check: no sources found under src, tools, tests, bench" >&2
    exit 2
fi

differ=()
for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done

if [ "${#differ[@]}" -gt 0 ]; then
    echo "format-check: ${#differ[@]} of ${#files[@]} files differ from .clang-format:" >&2
    printf '  %s\n' "${differ[@]}" >&2
    echo "Fix with: clang-format -i ${differ[*]}" >&2
    exit 1
fi
echo "format-check: ${#files[@]} files match .clang-format"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $KZ_FUZZ_BUILD_DIR) and runs each
# one for a while over a scratch copy of its seed corpus, so the seeds in the tree stay as they are.
#   scripts/fuzz.sh [SECONDS]      seconds per target, 60 if not given
#
# Every executable that tests/fuzz/CMakeLists.txt defines is a fuzz target and is run. Its seed
# corpus follows from its name: kzfuzz reads tests/fuzz/corpus/, kzfuzz_<name> reads
# tests/fuzz/corpus-<name>/. The targets in `required` below must exist; a listed target that
# the build no longer defines fails the run instead of quietly not being fuzzed.
#
# A crash, a hang (an input running longer than $KZ_FUZZ_TIMEOUT seconds, 10 if not set), a
# leak or an out-of-memory fails the script; libFuzzer's report names the input and the input
# is kept in build-fuzz/artifacts/<target>/. Replay it with: build-fuzz/tests/fuzz/<target> FILE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

required=(kzfuzz kzfuzz_language kzfuzz_settings kzfuzz_xlsx)

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [SECONDS]   (seconds per target, a whole number above 0)" >&2
    exit 2
fi
timeout_per_input="${KZ_FUZZ_TIMEOUT:-10}"

bash "$root/scripts/install-deps.sh"

build_dir="${KZ_FUZZ_BUILD_DIR:-$root/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_BUILD_FUZZ=ON -DKZ_BUILD_BENCH=OFF
if ! grep -qs 'CMAKE_CXX_COMPILER_ID "Clang"' "$build_dir"/CMakeFiles/*/CMakeCXXCompiler.cmake; then
    echo "fuzz: $build_dir is configured with another compiler than clang; remove it and rerun" >&2
    exit 1
fi

# The executables defined in tests/fuzz, from the build graph: only these and kzcore get built.
mapfile -t targets < <(ninja -C "$build_dir" -t targets all |
    sed -n 's|^tests/fuzz/\([^/:]*\): CXX_EXECUTABLE_LINKER.*|\1|p' | sort -u)

for t in "${required[@]}"; do
    if ! printf '%s\n' "${targets[@]}" | grep -qx "$t"; then
        echo "fuzz: the fuzz target $t is listed in scripts/fuzz.sh but the build does not" \
            "define it (tests/fuzz/CMakeLists.txt)" >&2
        exit 1
    fi
done

corpus_of() {
    case "$1" in
    kzfuzz) echo "$root/tests/fuzz/corpus" ;;
    kzfuzz_*) echo "$root/tests/fuzz/corpus-${1#kzfuzz_}" ;;
    *) return 1 ;;
    esac
}

for t in "${targets[@]}"; do
    corpus="$(corpus_of "$t")" || {
        echo "fuzz: $t is not named kzfuzz or kzfuzz_<name>, so it has no seed corpus" >&2
        exit 1
    }
    [ -d "$corpus" ] || {
        echo "fuzz: the seed corpus of $t is missing: $corpus" >&2
        exit 1
    }
done

cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
failed=()
for t in "${targets[@]}"; do
    corpus="$(corpus_of "$t")"
    work="$scratch/$t"
    artifacts="$build_dir/artifacts/$t"
    mkdir -p "$work" "$artifacts"
    cp -R "$corpus/." "$work/"
    touch "$scratch/$t.start"

    echo "fuzz: $t for ${seconds}s over a copy of ${corpus#"$root"/}"
    status=0
    nice -n 19 "$build_dir/tests/fuzz/$t" -max_total_time="$seconds" \
        -timeout="$timeout_per_input" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$work" || status=$?
    if [ "$status" -ne 0 ]; then
        failed+=("$t")
        echo "fuzz: $t failed (exit status $status); inputs kept:" >&2
        find "$artifacts" -type f -newer "$scratch/$t.start" -printf '  %p\n' >&2
        echo "  replay with: $build_dir/tests/fuzz/$t FILE" >&2
    else
        echo "fuzz: $t ran ${seconds}s without a failure"
    fi
done

if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]}" >&2
    exit 1
fi

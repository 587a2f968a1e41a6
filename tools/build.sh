#!/usr/bin/env bash
# Builds in build/: tools/build.sh [-Dcmake-option...] [target...]. Without targets it builds
# everything (the program, its tests and its tools). Configures on the first run, and again
# whenever cmake options are given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
options=()
targets=()
for argument in "$@"; do
    case "$argument" in
        -D*) options+=("$argument") ;;
        *) targets+=(--target "$argument") ;;
    esac
done
if [ ! -f "$root/build/CMakeCache.txt" ] || [ ${#options[@]} -gt 0 ]; then
    cmake -S "$root" -B "$root/build" "${options[@]}" >/dev/null
fi
cmake --build "$root/build" --parallel "$(nproc)" "${targets[@]}"

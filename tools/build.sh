#!/usr/bin/env bash
# Builds the program, its tests and its tools in build/: tools/build.sh [cmake options...].
# Configures on the first run, and again whenever cmake options are given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
if [ ! -f "$root/build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
    cmake -S "$root" -B "$root/build" "$@" >/dev/null
fi
cmake --build "$root/build" --parallel "$(nproc)"

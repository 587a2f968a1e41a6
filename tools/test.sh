#!/usr/bin/env bash
# Builds everything, with warnings as errors, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh" -DQUORVEX_WARNINGS_AS_ERRORS=ON
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

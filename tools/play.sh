#!/usr/bin/env bash
# Builds the game alone and starts it in play/, a play folder beside the sources that holds the
# question database and the sound cues. The database is made from the bundled sample questions
# on the first run and kept afterwards, so the used marks carry over from run to run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
bash "$root/tools/setup.sh" # says what it installs, if anything

echo "Building the game in build/ (a few minutes the first time)..."
mkdir -p "$build"
log="$build/play-build.log"
if ! bash "$root/tools/build.sh" quorvex >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "The build failed; the whole output is in $log" >&2
    exit 1
fi

play="$root/play"
mkdir -p "$play"
if [ ! -e "$play/db1.mdb" ]; then
    bash "$root/tools/make-sample-db.sh" "$play/db1.mdb"
    echo "Made the question database $play/db1.mdb from the sample questions; it keeps the used marks from game to game."
fi
cp -f "$root"/resources/sounds/*.wav "$play/"
echo "Starting Quorvex in $play: F12 starts a game, Alt+F4 ends it."
cd "$play"
exec "$build/quorvex"

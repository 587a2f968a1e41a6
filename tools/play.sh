#!/usr/bin/env bash
# Builds the game and starts it in play/, a play folder beside the sources that holds the
# question database and the sound cues. The database is made from the bundled sample questions
# on the first run and kept afterwards, so the used marks carry over from run to run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
play="$root/play"
mkdir -p "$play"
[ -e "$play/db1.mdb" ] || bash "$root/tools/make-sample-db.sh" "$play/db1.mdb"
cp -f "$root"/resources/sounds/*.wav "$play/"
cd "$play"
exec "$root/build/quorvex"

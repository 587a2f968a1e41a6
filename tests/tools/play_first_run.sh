#!/usr/bin/env bash
# The README's play command on a fresh copy of the sources, as a newcomer runs it, where no
# desktop is reachable: it builds the game and nothing else, says what it does in a few lines,
# makes the play folder's database, and the game itself says that it needs a desktop.
set -uo pipefail
source_dir=${1:?usage: play_first_run.sh SOURCE_DIR}
copy=$(mktemp -d /tmp/quorvex-first-run-XXXXXX)
trap 'rm -rf "$copy"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tar -C "$source_dir" --exclude=./.git --exclude='./build*' --exclude=./play -cf - . |
    tar -C "$copy" -xf -

output=$(cd "$copy" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash tools/play.sh 2>&1)
status=$?
echo "$output"
echo "-- exit status $status"

[ "$status" -eq 1 ] || fail "the play command ended with status $status, not the game's 1"
lines=$(printf '%s\n' "$output" | wc -l)
[ "$lines" -le 6 ] || fail "the play command printed $lines lines"
for said in "Building the game" "Made the question database $copy/play/db1.mdb" \
            "Starting Quorvex in $copy/play" "Quorvex needs a graphical desktop"; do
    grep -qF "$said" <<<"$output" || fail "nothing says \"$said\""
done
[ -x "$copy/build/quorvex" ] || fail "no game in build/"
[ -s "$copy/play/db1.mdb" ] || fail "no question database in play/"
for cue in "Lets Play" "New Question" "Final Answer" "Fastest Fingers"; do
    [ -f "$copy/play/$cue.wav" ] || fail "no \"$cue.wav\" in play/"
done
# The game is the program, the library its sound controls load once it has started, and the
# tool that draws the pictures it is built with.
others=$(find "$copy/build" -type f -perm -u+x ! -path '*/CMakeFiles/*' ! -path "$copy/build/quorvex" \
    ! -path "$copy/build/libquorvex_sound.so" ! -path "$copy/build/tools/draw_screen_pictures")
[ -z "$others" ] || fail "the play command built more than the game: $others"

[ "$failures" -eq 0 ]

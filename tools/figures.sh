#!/usr/bin/env bash
# Prints the performance figures of the game on this machine: the display work of a question
# beside one 75 Hz frame, the question bank on 100,000 records beside the sqlite3 tool, the
# start to the title screen beside a bare Qt window, and the peak memory of a whole game.
# It measures and prints; it never fails because the machine is slow.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
bash "$root/tools/build.sh" >/dev/null || exit 1
work=$(mktemp -d /tmp/quorvex-figures-XXXXXX)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

echo "Quorvex figures, $(date -u +%F), $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'))"
echo

# An X server of our own with a black root, so the start figures see the first frame drawn.
Xvfb -displayfd 3 -br -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

# The display benchmarks, their repetitions interleaved so that the machine's load falls alike
# on the game's boxes and on the plain ones; the medians, and the game's time against the plain
# boxes'.
display_figures() {
    "$build/tools/bench/display_bench" --benchmark_repetitions=5 \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
        2>/dev/null | awk '
        /_median/ { sub(/_median$/, "", $1); ms[$1] = $2 }
        END {
            printf "typical question:        %6.2f ms, plain text boxes %5.2f ms: %.1fx\n",
                ms["ShowQuestion/typical"], ms["Baseline/typical"],
                ms["ShowQuestion/typical"] / ms["Baseline/typical"]
            printf "2,000-character question: %6.2f ms, plain text boxes %5.2f ms: %.1fx\n",
                ms["ShowQuestion/long_2000"], ms["Baseline/long_2000"],
                ms["ShowQuestion/long_2000"] / ms["Baseline/long_2000"]
            printf "40,000-character question and answers, shown, locked and revealed: %.0f ms\n",
                ms["ShowLockAndReveal/huge_40000/iterations:2"]
        }'
}
echo "== F12 to the fitted question (display work of one question; one 75 Hz frame is 13.3 ms)"
echo "-- offscreen"
QT_QPA_PLATFORM=offscreen display_figures
echo "-- on the X server (xcb; the pointer rests on the board; the paint that follows is not included)"
QT_QPA_PLATFORM=xcb display_figures
echo

echo "== Question bank on 100,000 records, beside the sqlite3 tool on the same file"
"$build/tools/bench/questions_bench" 2>/dev/null | grep -E 'records|LoadQuestions|ClearUsedFlags'
echo

echo "== Start to the first frame on the screen (1024x768, started the same way)"
play="$work/play"
mkdir -p "$play"
bash "$root/tools/make-sample-db.sh" "$play/db1.mdb"
cp "$root"/resources/sounds/*.wav "$play/"
cd "$play" || exit 1
game=$(QT_QPA_PLATFORM=xcb "$build/tools/bench/start_bench" 9 375 300 isnot 000000,000080 -- \
    "$build/quorvex" 2>/dev/null)
bare=$(QT_QPA_PLATFORM=xcb "$build/tools/bench/start_bench" 9 512 384 is 000080 -- \
    "$build/tools/bench/bare_window" 2>/dev/null)
cd "$root" || exit 1
printf '%-22s%s\n' "game, title screen:" "$game" "bare Qt window:" "$bare"
median() { sed -n 's/^median \([0-9]*\) ms.*/\1/p' <<<"$1"; }
if [ -n "$(median "$game")" ] && [ -n "$(median "$bare")" ]; then
    awk -v game="$(median "$game")" -v bare="$(median "$bare")" \
        'BEGIN { printf "the game takes %.1f times as long as the bare window\n", game / bare }'
fi
echo

echo "== A whole game and a 40,000-character question, played by the end-to-end suite"
"$build/tests/e2e/e2e_tests" \
    --gtest_filter='WholeGame.*:UnusualTable.TextsOf40000CharactersAreShownAndPlayed' \
    --gtest_output="xml:$work/e2e.xml" >/dev/null 2>&1
property() { sed -n "s/.*name=\"$1\" value=\"\([0-9]*\)\".*/\1/p" "$work/e2e.xml"; }
peak=$(property PeakResidentKiB)
long=$(property FirstQuestionShownAndPlayedMs)
echo "peak resident memory of a whole game (VmHWM): ${peak:-?} KiB"
echo "F12 to a 40,000-character question shown, locked and revealed: ${long:-?} ms"

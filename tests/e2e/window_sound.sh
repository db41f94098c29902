#!/usr/bin/env bash
# The speaker of the course in its window, through SDL's disk driver: the
# error box of a division by zero beeps (220 Hz for 100 ms) with the window
# host waiting out the delay its own way; the file the driver writes holds
# that tone, of its length and frequency.
source "$(dirname "$0")/lib/window.bash"
source "$(dirname "$0")/lib/tones.bash"
WIN_BUILD=$(cd "$1/.." && pwd)
run_dir=$(mktemp -d)
remove_at_exit "$run_dir"
cp -p "$1"/* "$run_dir"/
tones="$run_dir/tones.raw"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tones" NIMBO_SOUND=on
xvfb_start 1920x1080x24
window_launch "$run_dir"
window_wait_for "Вельмира" || fail "no start window"
window_keys Escape
window_wait_gone "Вельмира" || fail "the start window stays"

# Основные элементы -> Целые; Readln(X) 7, Readln(Y) 0, "Z := X div Y;".
window_keys Return
window_wait_for "Типир.файлы" || fail "the elements submenu did not open"
window_keys Return
window_wait_for "старт   примера" || fail "no start prompt"
window_keys space
window_wait_gone "старт   примера" || fail "a key did not close the start prompt"
window_keys Return
window_wait_for "Люб.Кл.-Счит. значен." || fail "Readln(X) does not read"
window_keys 7 Return
window_wait_gone "Люб.Кл.-Счит. значен." || fail "Readln(X) did not take 7"
sleep 1.2  # the new value blinks five times, and keys typed meanwhile are dropped
window_keys Down Return
window_wait_for "Люб.Кл.-Счит. значен." || fail "Readln(Y) does not read"
window_keys 0 Return
window_wait_gone "Люб.Кл.-Счит. значен." || fail "Readln(Y) did not take 0"
sleep 1.2
window_keys Down Down Down Down Down Return
window_wait_for "деление на 0" || fail "no error box for division by 0"
window_keys Escape
window_wait_gone "деление на 0" || fail "Esc did not close the error box"
window_keys alt+x
window_wait_end || fail "Alt-X did not end the course"
[ "$WIN_CODE" -eq 0 ] || fail "exit code $WIN_CODE"

[ -s "$tones" ] || fail "the disk driver wrote nothing"
read -r groups first last hz < <(tone_runs "$tones")
[ "$groups" = 1 ] || fail "expected one beep in $tones, found $groups"
length=$((last - first + 1))
# 100 ms (4800 samples) and the 1 ms fade (48).
[ "$length" -ge 4845 ] && [ "$length" -le 4851 ] || fail "the beep lasts $length samples, not 4848"
awk -v hz="$hz" 'BEGIN { exit !(hz > 217 && hz < 223) }' || fail "the beep is $hz Hz, not 220"
echo "ok"

#!/usr/bin/env bash
# The speaker of the real program, through SDL's disk driver: the error box
# of a division by zero beeps (220 Hz for 100 ms); the file the driver writes
# holds that tone, of its length and frequency, and nothing the audio
# libraries print shows on the screen.
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/tones.bash"
start_with_disk_audio "$1"
[ -e "$tones" ] && fail "the audio device was opened at start-up"

# Основные элементы -> Целые; Readln(X) 7, Readln(Y) 0, "Z := X div Y;".
tmux_keys Enter
tmux_wait_for "Типир.файлы" || fail "the elements submenu did not open"
tmux_keys Enter
tmux_wait_for "старт   примера" || fail "no start prompt"
tmux_keys Space
tmux_wait_gone "старт   примера" || fail "a key did not close the start prompt"
tmux_keys Enter
tmux_wait_for "Люб.Кл.-Счит. значен." || fail "Readln(X) does not read"
tmux_keys 7 Enter
tmux_wait_row 21 "       7" || fail "X is not 7"
tmux_keys Down Enter
tmux_wait_for "Люб.Кл.-Счит. значен." || fail "Readln(Y) does not read"
tmux_keys 0 Enter
tmux_wait_row 22 "       0" || fail "Y is not 0"
tmux_keys Down Down Down Down Down Enter
tmux_wait_for "Оператор   div : деление на 0" || fail "no error box for division by 0"
sleep 0.5
tmux_screen | grep -qiE "CRITICAL|ALSA|SDL|disk i/o" && fail "audio messages on the screen"
tmux_keys Escape
tmux_wait_gone "деление на 0" || fail "Esc did not close the error box"
tmux_keys F10
tmux_wait_for "Глав.Меню" || fail "F10 did not return to the menus"
tmux_keys M-x
expect_clean_exit
tmux_screen | grep -qiE "CRITICAL|ALSA|disk i/o" && fail "audio messages after the end"

[ -s "$tones" ] || fail "the disk driver wrote nothing"
# One run of sound: its first and last sample and its frequency.
read -r groups first last hz < <(tone_runs "$tones")
[ "$groups" = 1 ] || fail "expected one beep in $tones, found $groups"
length=$((last - first + 1))
# 100 ms (4800 samples) and the 1 ms fade (48).
[ "$length" -ge 4845 ] && [ "$length" -le 4851 ] || fail "the beep lasts $length samples, not 4848"
awk -v hz="$hz" 'BEGIN { exit !(hz > 217 && hz < 223) }' || fail "the beep is $hz Hz, not 220"
echo "ok"

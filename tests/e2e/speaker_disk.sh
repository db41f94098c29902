#!/usr/bin/env bash
# The speaker of the real program, through SDL's disk driver: the error box
# of a division by zero beeps (220 Hz for 100 ms); the file the driver writes
# holds that tone, of its length and frequency, and nothing the audio
# libraries print shows on the screen. SDL is loaded by that first tone: the
# program does not link it, and the start and the menus run without it.
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/tones.bash"
readelf -d "$1/NIMBO.EXE" | grep -q "NEEDED.*libSDL2" && { echo "FAIL: NIMBO.EXE links libSDL2" >&2; exit 1; }
start_with_disk_audio "$1"
[ -e "$tones" ] && fail "the audio device was opened at start-up"
pid=$(tmux_program_pid) || fail "no NIMBO.EXE in the pane"
grep -q "libSDL2" "/proc/$pid/maps" && fail "SDL was loaded at start-up"

# Основные элементы -> Целые; Readln(X) 7, Readln(Y) 0, "Z := X div Y;".
tmux_division_by_zero
sleep 0.5
grep -q "libSDL2" "/proc/$pid/maps" || fail "the first tone did not load SDL"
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

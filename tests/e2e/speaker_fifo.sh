#!/usr/bin/env bash
# An audio device that does not open never holds the course: SDL's disk
# driver writing into a FIFO that nobody reads blocks in its open for good.
# The first tone (the beep of a division by zero) waits for it a moment,
# then the course goes on: keys work, Alt-X ends it cleanly, and SIGTERM
# ends it as that signal does. Once a reader comes, the device opens and
# the next beep reaches it.
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/tones.bash"
run_dir=$(copy_run_dir "$1")
remove_at_exit "$run_dir"
fifo="$run_dir/tones.fifo"
mkfifo "$fifo"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$fifo" NIMBO_SOUND=on

start_to_the_beep() {
  tmux_launch "$run_dir"
  tmux_wait_for "Вельмира" || fail "no start window"
  tmux_leave_start_window
  tmux_division_by_zero
}

# Keys after the beep, then Alt-X.
start_to_the_beep
tmux_keys Escape
tmux_wait_gone "деление на 0" || fail "Esc after the first tone did nothing"
tmux_keys F10
tmux_wait_for "Глав.Меню" || fail "F10 after the first tone did nothing"
tmux_keys M-x
expect_clean_exit

# SIGTERM after the beep.
start_to_the_beep
pid=$(tmux_program_pid) || fail "no NIMBO.EXE in the pane"
kill -TERM "$pid"
tmux_wait_for "EXIT=" || fail "SIGTERM after the first tone did not end the course"
tmux_screen | grep -q "EXIT=143" || fail "SIGTERM did not end the course as SIGTERM does"
tmux_screen | grep -qE '(^| )echo( |$)' || fail "echo not restored after SIGTERM"

# A reader comes after the first beep (which the box sounds once it shows,
# after its wait for the device): the second beep is heard.
start_to_the_beep
sleep 1
tones="$run_dir/tones.raw"
cat "$fifo" >"$tones" &
reader=$!
sleep 1
tmux_division_by_zero_again
sleep 0.5
tmux_keys Escape
tmux_wait_gone "деление на 0" || fail "Esc did not close the second error box"
tmux_keys F10
tmux_wait_for "Глав.Меню" || fail "F10 did not return to the menus"
tmux_keys M-x
expect_clean_exit
wait "$reader"
read -r groups first last hz < <(tone_runs "$tones")
[ "$groups" = 1 ] || fail "expected the second beep in the FIFO, found $groups runs of sound"
awk -v hz="$hz" 'BEGIN { exit !(hz > 217 && hz < 223) }' || fail "the beep is $hz Hz, not 220"
echo "ok"

#!/usr/bin/env bash
# A terminal of 80 x 24 shows only the notice that it is too small, and the
# keys pressed meanwhile do nothing: after a resize to 80 x 25 the course is
# where it was (the start window), and Alt-X, the one key taken while the
# notice shows, ends the program.
source "$(dirname "$0")/lib/tmux.bash"
run_dir=$(copy_run_dir "$1")
remove_at_exit "$run_dir"

notice="Окно терминала мало: нужно 80 x 25, сейчас 80 x 24"
resize() { tmux_cmd resize-window -t "$E2E_PANE" -x 80 -y "$1"; }

E2E_ROWS=24 tmux_launch "$run_dir"
tmux_wait_for "$notice" || fail "no notice at 80 x 24"
# Keys that would close the start window, open a lesson and start its
# example, were they taken.
tmux_keys Escape
sleep 0.2
tmux_keys Enter Enter Space Enter F10 q
sleep 0.5
resize 25
tmux_wait_for "Вельмира" || fail "the start window is gone: keys acted while the notice showed"
tmux_screen | grep -qF "Окно терминала мало" && fail "the notice stays at 80 x 25"
tmux_leave_start_window
tmux_wait_for "Основные" || fail "no main menu"
resize 24
tmux_wait_for "$notice" || fail "no notice after the resize back to 80 x 24"
tmux_keys M-x
expect_clean_exit
echo "ok"

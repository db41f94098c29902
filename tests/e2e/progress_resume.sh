#!/usr/bin/env bash
# The learner's progress in a terminal: a lesson chosen in one run is where
# the menus open in the next (its group's menu open, its item highlighted,
# Enter going on with it), and the progress file lies in the learner's
# state folder, closed to others.
source "$(dirname "$0")/lib/tmux.bash"
run_dir=$(copy_run_dir "$1")
remove_at_exit "$run_dir"
state=$(mktemp -d)
remove_at_exit "$state"
unset NIMBO_PROGRESS
export XDG_STATE_HOME=$state

# First run: "Другие заглавия" -> "Рекурсия", back with F10, Alt-X.
tmux_launch "$run_dir"
tmux_wait_for "Вельмира" || fail "no start window"
tmux_leave_start_window
tmux_keys Down Down Enter
tmux_wait_for "Дв.деревья" || fail "the other topics' menu did not open"
tmux_keys Down Down Enter
tmux_wait_for "старт   примера" || fail "the recursion lesson did not start"
tmux_keys F10
tmux_wait_for "Дв.деревья" || fail "F10 did not come back"
tmux_keys M-x
expect_clean_exit

[ "$(stat -c %a "$state/nimbo")" = 700 ] || fail "the progress folder is not closed to others"
[ "$(stat -c %a "$state/nimbo/progress")" = 600 ] || fail "the progress file is not the learner's alone"
grep -qx "last lesson=24 group=3 item=3" "$state/nimbo/progress" \
  || fail "the last lesson is not in the file: $(cat "$state/nimbo/progress")"
grep -q "^lesson 24 opened=1 " "$state/nimbo/progress" || fail "the lesson's opening is not in the file"

# Second run: the menus open on "Рекурсия" in "Другие заглавия".
tmux_launch "$run_dir"
tmux_wait_for "Вельмира" || fail "no start window in the second run"
tmux_keys Down
tmux_wait_for "Дв.деревья" || fail "the menus did not open on the last lesson's group"
tmux_keys Up
sleep 0.3
# Rows of the other topics' menu: "Стеки" on row 7, "Рекурсия" on row 8.
expect_cols 8 17 37 "│ Рекурсия          │"
[ "$(tmux_cell_sgr 8 20)" != "$(tmux_cell_sgr 7 20)" ] || fail "'Рекурсия' is not highlighted"
tmux_keys Enter
tmux_wait_for "старт   примера" || fail "Enter did not go on with the last lesson"
tmux_screen | grep -qF "Рекурсия" || fail "another lesson started"
tmux_keys F10
tmux_wait_for "Дв.деревья" || fail "F10 did not come back in the second run"
tmux_keys M-x
expect_clean_exit
grep -q "^lesson 24 opened=2 " "$state/nimbo/progress" || fail "the second opening is not counted"
echo "progress_resume: ok"

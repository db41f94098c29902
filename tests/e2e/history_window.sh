#!/usr/bin/env bash
# The history of a run in a terminal: the For lesson stepped through (a
# digit typed at a Readln line starting its value), Alt-H showing every step
# with the old and new value of I and the loop's test, newest at the bottom,
# scrolled with Home and End, Esc giving the screen back as it was; a guess
# (Alt-P) for the loop's test, told wrong with both values.
source "$(dirname "$0")/lib/tmux.bash"
run_dir=$(copy_run_dir "$1")
remove_at_exit "$run_dir"

start_prompt="Нажми F1 - подсказка или любую клавишу   -   старт   примера  "
step_prompt="Выполнение выделенного оператора"

tmux_launch "$run_dir"
tmux_wait_for "Вельмира" || fail "no start window"
tmux_leave_start_window

# Основные элементы -> "For цикл" by its first letter.
tmux_keys Enter
tmux_wait_for "Типир.файлы" || fail "the elements submenu did not open"
tmux_keys F
tmux_wait_for "$start_prompt" || fail "no start prompt of the For lesson"
tmux_keys Space
tmux_wait_for "$step_prompt" || fail "no step prompt"

# Readln(Strt): the digit at the prompt runs the line and is the first digit.
tmux_keys 1
tmux_wait_for "Люб.Кл.-Счит. значен." || fail "the digit did not start the Readln"
tmux_keys 0 Enter
tmux_wait_row 22 "      10" || fail "Strt is not 10"
tmux_keys 1 9 Enter
tmux_wait_row 23 "      19" || fail "Stop is not 19"
for line in 3 4 3 4 3 4 3 4; do
  tmux_wait_for "$step_prompt" || fail "no step prompt before line $line"
  tmux_keys Space
  sleep 0.3
done
tmux_wait_for "$step_prompt" || fail "no step prompt at the loop's last test"

before=$(tmux_screen)
tmux_keys M-h
tmux_wait_row 1 "═ История ═" || fail "Alt-H did not open the history"
tmux_screen | grep -qF "I: 12 → 13" || fail "the history does not show I: 12 → 13"
tmux_screen | grep -qF "I <= Stop: TRUE" || fail "the history does not show the loop's test"
tmux_row 23 | grep -qF "Вывод: 13" || fail "the newest step is not on the last row"
tmux_row 2 | grep -qF "Readln" && fail "the history opened at its oldest step"
tmux_keys Home
tmux_wait_row 2 "     1. Readln(Strt);" || fail "Home did not show the first step"
tmux_keys End
tmux_wait_row 23 "Вывод: 13" || fail "End did not show the newest step"
tmux_keys Escape
tmux_wait_gone "═ История ═" || fail "Esc did not close the history"
sleep 0.2
[ "$(tmux_screen)" = "$before" ] || fail "the screen is not as it was before Alt-H"

# Alt-P at the loop's test: FALSE is wrong, the box shows both values.
tmux_keys M-p
tmux_wait_for "Прогноз:  I <= Stop" || fail "Alt-P did not ask for the test's value"
tmux_keys f
tmux_wait_for "Прогноз неверен: FALSE" || fail "the wrong guess is not told"
tmux_screen | grep -qF "Получилось: TRUE" || fail "the box does not show the test's value"
tmux_keys Space
tmux_wait_gone "Прогноз" || fail "the guess's box did not close"

tmux_keys M-x
expect_clean_exit
echo "ok"

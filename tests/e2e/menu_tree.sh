#!/usr/bin/env bash
# The main menu tree in a terminal: where the main menu and the elements
# submenu lie, the highlight wrapping from the first item to "Стоп", Esc
# leaving a submenu, a hot letter choosing a lesson at once, and "Стоп"
# ending the program.
source "$(dirname "$0")/lib/tmux.bash"
run_dir=$(copy_run_dir "$1")
remove_at_exit "$run_dir"

tmux_launch "$run_dir"
tmux_wait_for "Вельмира" || fail "no start window"
tmux_leave_start_window

# The main menu: columns 13..35, rows 2..10, its items on rows 4..8.
expect_cols 2 13 35 "┌───── Глав.Меню ─────┐"
expect_cols 10 13 13 "└"
expect_cols 10 35 35 "┘"
expect_cols 4 13 35 "│ Основные  элементы  │"
expect_cols 8 13 35 "│ Стоп                │"
expect_cols 11 13 35 ""

# The highlight is on the first item; Up from there wraps to the last one.
# (Column 16: the item's second letter, past the marked hot letter.)
highlight=$(tmux_cell_sgr 4 16)
plain=$(tmux_cell_sgr 8 16)
[ "$highlight" != "$plain" ] || fail "first item not highlighted: $highlight"
tmux_keys Up
for i in $(seq 1 50); do [ "$(tmux_cell_sgr 8 16)" = "$highlight" ] && break; sleep 0.1; done
[ "$(tmux_cell_sgr 8 16)" = "$highlight" ] || fail "Up on the first item: 'Стоп' not highlighted"
[ "$(tmux_cell_sgr 4 16)" = "$plain" ] || fail "Up on the first item: the first item stays highlighted"
tmux_keys Down

# The elements submenu: columns 17..41, rows 3..24 (pushed up to fit 18 items).
tmux_keys Enter
tmux_wait_for "Типир.файлы" || fail "the elements submenu did not open"
expect_cols 3 17 41 "┌─ Основные  элементы  ─┐"
expect_cols 24 17 17 "└"
expect_cols 24 41 41 "┘"
expect_cols 5 17 41 "│ Целые                 │"
expect_cols 22 17 41 "│ Типир.файлы           │"
expect_cols 2 13 35 "┌───── Глав.Меню ─────┐"

# Esc goes back to the main menu, which is drawn again where it was covered.
tmux_keys Escape
tmux_wait_gone "Типир.файлы" || fail "Esc did not close the elements submenu"
expect_cols 3 13 35 "│                     │"
expect_cols 4 13 35 "│ Основные  элементы  │"
expect_cols 10 13 35 "└─────────────────────┘"

# F chooses "For цикл" at once: its lesson starts; F10 comes back.
tmux_keys Enter
tmux_wait_for "Типир.файлы" || fail "the elements submenu did not open again"
tmux_keys F
tmux_wait_for "старт   примера" || fail "the For lesson did not start"
tmux_keys F10
tmux_wait_for "Типир.файлы" || fail "F10 did not come back to the elements submenu"
expect_cols 12 17 41 "│ While цикл            │"
expect_cols 11 17 41 "│ For цикл              │"
[ "$(tmux_cell_sgr 11 20)" != "$(tmux_cell_sgr 12 20)" ] \
  || fail "'For цикл' is not the highlighted item after choosing it"

# Back in the main menu, Up from the first item and Enter: "Стоп".
tmux_keys Escape
tmux_wait_gone "Типир.файлы" || fail "Esc did not close the elements submenu"
tmux_keys Up Enter
expect_clean_exit
echo "ok"

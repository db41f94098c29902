#!/usr/bin/env bash
# Settings saved into NIMBO.EXE itself: a colour and the hexadecimal/binary
# display changed and saved come back at the next start; the file keeps its
# length and mode and changes only in its settings block; a second save
# writes the same bytes; a program file without its settings trailer, and a
# start from another directory, are refused with nothing written.
source "$(dirname "$0")/lib/tmux.bash"
run_dir=$(copy_run_dir "$1")
remove_at_exit "$run_dir"
exe="$run_dir/NIMBO.EXE"
chmod 751 "$exe"   # an unusual mode, which a save must keep
cp -p "$exe" "$run_dir/delivered.bin"

# The start window's normal text (row 12, column 35: the "е" of "Версии") and
# its frame (row 8, column 20).
start_window_colours() {
  tmux_wait_for "Вельмира" || fail "no start window"
  [ "$(tmux_cols 12 35 35)" = "е" ] || fail "start window text not where expected"
  text_sgr=$(tmux_cell_sgr 12 35)
  frame_sgr=$(tmux_cell_sgr 8 20)
}

# From the main menu (first item current) into "Режимы ".
open_modes_menu() {
  tmux_keys Up Up Enter
  tmux_wait_for "Сохр.режимов" || fail "the modes menu did not open"
}

# "Сохр.режимов" is item 4 of the modes menu; <n> Down keys reach it.
save_settings() {
  local i
  for i in $(seq 1 "$1"); do tmux_keys Down; done
  tmux_keys Enter
}

# Alt-X, and the program must end cleanly (so any save has been done).
stop_program() {
  tmux_keys M-x
  expect_clean_exit
}

# ---- First run: the delivered settings, changed and saved. ----
tmux_launch "$run_dir"
start_window_colours
first_text_sgr=$text_sgr
first_frame_sgr=$frame_sgr
tmux_leave_start_window
open_modes_menu
tmux_screen | grep -qF "│ Шест./Дв. значения  Нет  │" || fail "hex/binary display not off as delivered"

tmux_keys Down Down Enter
tmux_wait_for "│ Шест./Дв. значения Показ │" || fail "the hex/binary toggle did not switch on"

# Colour set-up: "Устан.  Цветов" -> "Начальное окно  " (item 10) ->
# "Обычн.Текст" (item 4) -> Up in the palette -> Enter keeps it.
tmux_keys Up Up Enter
tmux_wait_for "Спр.Строк" || fail "the colour target menu did not open"
for i in $(seq 1 9); do tmux_keys Down; done
tmux_keys Enter
tmux_wait_for "─ Начальное окно ─" || fail "the attribute menu for 'Начальное окно' did not open"
tmux_keys Down Down Down Enter
tmux_wait_for "─ Обычн.Текст ─" || fail "the palette for 'Обычн.Текст' did not open"
tmux_wait_for "Замена Цвета" || fail "no colour set-up key bar"
tmux_keys Up Enter
tmux_wait_gone "─ Обычн.Текст ─" || fail "Enter did not close the palette"
tmux_keys Escape
tmux_wait_gone "Цвет бордюра" || fail "Esc did not close the attribute menu"
tmux_keys Escape
tmux_wait_gone "Спр.Строк" || fail "Esc did not close the colour target menu"
tmux_screen | grep -qF "Сохр.режимов" || fail "not back in the modes menu"
save_settings 3
stop_program

[ "$(stat -c %s "$exe")" = "$(stat -c %s "$run_dir/delivered.bin")" ] \
  || fail "the save changed the length of NIMBO.EXE"
[ "$(stat -c %a "$exe")" = "$(stat -c %a "$run_dir/delivered.bin")" ] \
  || fail "the save changed the mode of NIMBO.EXE to $(stat -c %a "$exe")"
cmp -s "$exe" "$run_dir/delivered.bin" && fail "the save wrote nothing"

# Only the 159 bytes of the settings block (they follow the 25-byte marker,
# which lies 1300 bytes before the end) may differ; cmp counts from 1.
size=$(stat -c %s "$exe")
block_first=$((size - 1300 + 25 + 1))
block_last=$((block_first + 158))
outside=$(cmp -l "$exe" "$run_dir/delivered.bin" \
  | awk -v a="$block_first" -v b="$block_last" '$1 < a || $1 > b { print $1 }' | head -5)
[ -z "$outside" ] || fail "the save changed bytes outside the settings block, at: $outside"
hexbin=$(od -An -tu1 -j $((block_first)) -N1 "$exe" | tr -d ' ')
[ "$hexbin" = "1" ] || fail "the saved hex/binary flag is '$hexbin', want 1"

# ---- Second run: the saved settings are in force; saving again. ----
tmux_launch "$run_dir"
start_window_colours
[ "$text_sgr" != "$first_text_sgr" ] \
  || fail "the start window's text keeps its old colour ($text_sgr)"
[ "$frame_sgr" = "$first_frame_sgr" ] \
  || fail "the start window's frame changed colour: $first_frame_sgr -> $frame_sgr"
tmux_leave_start_window
open_modes_menu
tmux_screen | grep -qF "│ Шест./Дв. значения Показ │" || fail "the saved hex/binary display is not on"
cp -p "$exe" "$run_dir/saved.bin"
save_settings 3
stop_program
cmp -s "$exe" "$run_dir/saved.bin" || fail "a second save wrote other bytes"
[ "$(stat -c %a "$exe")" = "$(stat -c %a "$run_dir/saved.bin")" ] || fail "the second save changed the mode"

# ---- Started from another directory: NIMBO.EXE is not in the current one. ----
mkdir "$run_dir/other"
cp "$run_dir/NIMBO.HLP" "$run_dir/other/"
tmux_launch "$run_dir/other" ../NIMBO.EXE
tmux_wait_for "Вельмира" || fail "no start window when started from another directory"
tmux_leave_start_window
open_modes_menu
save_settings 3
tmux_wait_for "Не  найден NIMBO.EXE." || fail "no error for a missing program file"
tmux_keys Escape
tmux_wait_gone "Не  найден NIMBO.EXE." || fail "Esc did not close the error box"
stop_program
[ "$(ls "$run_dir/other")" = "NIMBO.HLP" ] || fail "files written into the other directory: $(ls "$run_dir/other")"
cmp -s "$exe" "$run_dir/saved.bin" || fail "NIMBO.EXE changed by a save from another directory"

# ---- A program file without its settings trailer is refused. ----
cp -p "$run_dir/delivered.bin" "$exe"
truncate -s -1301 "$exe"
cp -p "$exe" "$run_dir/cut.bin"
tmux_launch "$run_dir"
tmux_wait_for "Вельмира" || fail "no start window from a program file without trailer"
tmux_leave_start_window
open_modes_menu
save_settings 3
tmux_wait_for "Плохой файл NIMBO.EXE." || fail "no error for a program file without settings marker"
tmux_keys Escape
tmux_wait_gone "Плохой файл NIMBO.EXE." || fail "Esc did not close the error box"
stop_program
cmp -s "$exe" "$run_dir/cut.bin" || fail "a refused save changed NIMBO.EXE"
left=$(cd "$run_dir" && echo *)
[ "$left" = "ECHOLAB.PAS NIMBO.EXE NIMBO.HLP cut.bin delivered.bin other saved.bin" ] \
  || fail "files left beside NIMBO.EXE: $left"

echo "ok"

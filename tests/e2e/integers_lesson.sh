#!/usr/bin/env bash
# The integers lesson in a terminal: the start prompt over the introduction,
# Readln and a statement changing the data window (with the hexadecimal and
# binary columns switched on), division by zero refused, the lesson's help
# with F2 writing it to a file (never over an existing one), the questions,
# Alt-R restarting and F10 returning to the menus with the lesson's item
# still highlighted.
source "$(dirname "$0")/lib/tmux.bash"
run_dir=$(copy_run_dir "$1")
remove_at_exit "$run_dir"
help_source="$(dirname "$0")/../../help/01-integers.txt"
[ -f "$help_source" ] || { echo "FAIL: no course text $help_source" >&2; exit 1; }

start_prompt="Нажми F1 - подсказка или любую клавишу   -   старт   примера  "
restart_prompt="Нажми F1 - подсказка или любую клавишу   -   рестарт   примера  "
row_x=21 row_y=22 row_z=23

# Waits until data-window row <n> shows <value text>: the blink of a changed
# row shows the old value and throws away keys typed meanwhile, so the next
# key may only come once the new value is there.
wait_value() {
  tmux_wait_row "$1" "$2" || fail "data window row $1 does not show '$2'"
}

tmux_launch "$run_dir"
tmux_wait_for "Вельмира" || fail "no start window"
tmux_leave_start_window

# Режимы -> "Шест./Дв. значения": on.
tmux_keys Up Up Enter
tmux_wait_for "Сохр.режимов" || fail "the modes menu did not open"
tmux_keys Down Down Enter
tmux_wait_for "│ Шест./Дв. значения Показ │" || fail "the hex/binary display did not switch on"
tmux_keys Escape
tmux_wait_gone "Сохр.режимов" || fail "Esc did not close the modes menu"

# Основные элементы -> Целые; remember how the menu marks its current item.
tmux_keys Down Down Enter
tmux_wait_for "Типир.файлы" || fail "the elements submenu did not open"
expect_cols 5 17 41 "│ Целые                 │"
item_highlight=$(tmux_cell_sgr 5 20)
item_plain=$(tmux_cell_sgr 6 20)
[ "$item_highlight" != "$item_plain" ] || fail "'Целые' is not highlighted in the submenu"
tmux_keys Enter

# The start prompt over the introduction text (its first words, from the
# lesson's course text, in the left window).
tmux_wait_for "$start_prompt" || fail "no start prompt"
intro_words=$(awk '/^@intro/ { f = 1; next } /^@/ { f = 0 } f && NF { print $1, $2, $3; exit }' "$help_source")
[ -n "$intro_words" ] || fail "no introduction text in $help_source"
tmux_cols 2 2 32 | grep -qF -- "$intro_words" || fail "introduction text '$intro_words' not in the left window"
tmux_screen | grep -qF "═ Меню ═" || fail "no statement menu"
tmux_keys Space
tmux_wait_gone "$start_prompt" || fail "a key did not close the start prompt"
expect_cols 19 1 80 "║   Имя  │    Тип   │    Адрес    │   Знач. Шест. Двоич.                       ║"
expect_cols $row_z 1 10 "║ Z      │"

# Readln(X) 300, Readln(Y) 300, "Z := X * Y;" gives 24464 ($5F90).
tmux_keys Enter
tmux_wait_for "Люб.Кл.-Счит. значен." || fail "Readln(X) does not read"
tmux_keys 3 0 0 Enter
wait_value $row_x "     300 \$012C 00000001 00101100"
tmux_keys Down Enter
tmux_wait_for "Люб.Кл.-Счит. значен." || fail "Readln(Y) does not read"
tmux_keys 3 0 0 Enter
wait_value $row_y "     300 \$012C 00000001 00101100"
tmux_keys Down Down Down Down Enter
wait_value $row_z "   24464 \$5F90 01011111 10010000"
tmux_screen | grep -qF "│Z := X * Y;" || fail "the statement is not echoed in the I/O window"

# Readln(Y) 0, then "Z := X div Y;" is refused and Z stays.
tmux_keys Up Up Up Up Enter
tmux_wait_for "Люб.Кл.-Счит. значен." || fail "Readln(Y) does not read"
tmux_keys 0 Enter
wait_value $row_y "       0 \$0000 00000000 00000000"
tmux_keys Down Down Down Down Down Enter
tmux_wait_for "Оператор   div : деление на 0" || fail "no error box for division by 0"
tmux_keys Escape
tmux_wait_gone "деление на 0" || fail "Esc did not close the error box"
# A redisplay would blink for about 1 s before showing a new value.
sleep 1.3
tmux_row $row_z | grep -qF "   24464 \$5F90 01011111 10010000" || fail "division by 0 changed Z"

# F1: the lesson's help; F2 writes it into a new file, in UTF-8 with line feeds.
tmux_keys F1
tmux_wait_row 1 "═ Целые Спр. ═" || fail "no lesson help"
tmux_wait_for "F2-Запись в файл" || fail "no help key bar"
first_help_line=$(tmux_cols 2 3 79 | sed 's/ *$//')
[ -n "$first_help_line" ] || fail "the help's first line is empty"
tmux_keys F2
tmux_wait_for "Куда записать:" || fail "no prompt for the file name"
tmux_keys INT.TXT Enter
tmux_wait_gone "Куда записать:" || fail "the file name prompt stays"
for i in $(seq 1 50); do [ -s "$run_dir/INT.TXT" ] && break; sleep 0.1; done
[ -s "$run_dir/INT.TXT" ] || fail "F2 wrote no file INT.TXT"
tmux_keys Escape
tmux_wait_row 1 "═ Меню ═" || fail "Esc did not return from help to the lesson"
# Esc is served only after the writing has ended: the file is complete now.
written_first=$(head -n 1 "$run_dir/INT.TXT")
[ "$written_first" = "$first_help_line" ] \
  || fail "INT.TXT starts with '$written_first', want '$first_help_line'"
tr -d '\n' < "$run_dir/INT.TXT" | LC_ALL=C grep -q $'\x02' && fail "INT.TXT holds colour switch bytes"
iconv -f UTF-8 -t UTF-8 "$run_dir/INT.TXT" >/dev/null 2>&1 || fail "INT.TXT is not UTF-8"
LC_ALL=C grep -q $'\r' "$run_dir/INT.TXT" && fail "INT.TXT holds carriage returns"
grep -qF "КОНЕЦ" "$run_dir/INT.TXT" && fail "INT.TXT holds the end line"
help_sum=$(md5sum < "$run_dir/INT.TXT")

# F2 to the same name again: refused, the file stays as it was.
tmux_keys F1
tmux_wait_row 1 "═ Целые Спр. ═" || fail "no lesson help the second time"
tmux_keys F2
tmux_wait_for "Куда записать:" || fail "no prompt for the file name"
tmux_keys INT.TXT Enter
tmux_wait_for "Уже имеется в наличии." || fail "no error for an existing file"
tmux_keys Escape
tmux_wait_gone "Уже имеется в наличии." || fail "Esc did not close the error box"
tmux_keys Escape
tmux_wait_row 1 "═ Меню ═" || fail "Esc did not return from help to the lesson"
[ "$(md5sum < "$run_dir/INT.TXT")" = "$help_sum" ] || fail "F2 overwrote an existing file"

# Alt-Q: the questions; Esc returns.
tmux_keys M-q
tmux_wait_row 1 "═ Целые Диал ═" || fail "no questions dialog"
tmux_screen | grep -qE "^║ A\. " || fail "the question shows no answer A"
tmux_keys Escape
tmux_wait_row 1 "═ Меню ═" || fail "Esc did not return from the questions to the lesson"

# Alt-R: the restart prompt, then fresh random values.
tmux_keys M-r
tmux_wait_for "$restart_prompt" || fail "no restart prompt after Alt-R"
tmux_keys Space
tmux_wait_gone "$restart_prompt" || fail "a key did not close the restart prompt"
entered_values() {
  tmux_row $row_x | grep -qF "     300 \$012C" && tmux_row $row_y | grep -qF "       0 \$0000" \
    && tmux_row $row_z | grep -qF "   24464 \$5F90"
}
for i in $(seq 1 30); do entered_values || break; sleep 0.1; done
entered_values && fail "the restart kept the values entered before"

# F10: back in the menus, "Целые" still highlighted; F1 there is the menus' help.
tmux_keys F10
tmux_wait_for "Типир.файлы" || fail "F10 did not return to the elements submenu"
tmux_wait_for "Глав.Меню" || fail "F10 did not return to the main menu"
expect_cols 5 17 41 "│ Целые                 │"
[ "$(tmux_cell_sgr 5 20)" = "$item_highlight" ] || fail "'Целые' is not highlighted after F10"
[ "$(tmux_cell_sgr 6 20)" = "$item_plain" ] || fail "the menu colours changed after the lesson"
tmux_keys F1
tmux_wait_row 1 "═ Подсказка! ═" || fail "the menus' help title after a lesson is not ' Подсказка! '"
tmux_keys Escape
tmux_wait_gone "Подсказка!" || fail "Esc did not close the menus' help"

tmux_keys M-x
expect_clean_exit
echo "ok"

#!/usr/bin/env bash
# Files planted beside the course never block it, never make it write
# outside its folder and never break the terminal:
# - a FIFO named NIMBO.HLP is refused as a missing help file;
# - a FIFO named TEMP.TXT, and a TEMP.TXT linked to a file elsewhere, give
#   the text file lesson's Reset and Rewrite the I/O result 5;
# - a FIFO under the name typed after F2 is refused ("Не открыть");
# - a link planted as NIMBO.EXE.new does not stop the settings save, and its
#   target is left as it was;
# - a save under a file size limit too small for the program file (SIGXFSZ)
#   ends the program with the I/O error and leaves NIMBO.EXE whole.
source "$(dirname "$0")/lib/tmux.bash"
run_dir=$(copy_run_dir "$1")
remove_at_exit "$run_dir"
delivered=$(cd "$run_dir" && echo *)
outside=$(mktemp -d)
remove_at_exit "$outside"
echo "keep" > "$outside/victim"
cp -p "$run_dir/NIMBO.EXE" "$outside/delivered.bin"

# Nothing outside the run folder may change.
expect_outside_untouched() {
  [ "$(cat "$outside/victim")" = "keep" ] || fail "$1: the file outside the run folder changed"
  [ "$(ls "$outside")" = "$(printf 'delivered.bin\nvictim')" ] \
    || fail "$1: files appeared outside the run folder: $(ls "$outside")"
}

# From the start window into the text file lesson (17), past its prompt.
open_text_file_lesson() {
  tmux_wait_for "Вельмира" || fail "no start window"
  tmux_leave_start_window
  tmux_keys Enter
  tmux_wait_for "Типир.файлы" || fail "the elements menu did not open"
  tmux_keys End Up Enter
  tmux_wait_for "старт   примера" || fail "no start prompt of the text file lesson"
  tmux_keys Space
  tmux_wait_gone "старт   примера" || fail "the start prompt stays"
}

# <n> Down keys from the current statement, then Enter, and the error box
# with <message>, which Esc closes.
statement_fails_with() {
  local downs=$1 message=$2 i
  for i in $(seq 1 "$downs"); do tmux_keys Down; done
  tmux_keys Enter
  tmux_wait_for "$message" || fail "no error box '$message'"
  tmux_keys Escape
  tmux_wait_gone "$message" || fail "Esc did not close the error box"
}

# ---- A FIFO named NIMBO.HLP: the missing-file box at once. ----
mv "$run_dir/NIMBO.HLP" "$run_dir/good.hlp"
mkfifo "$run_dir/NIMBO.HLP"
tmux_launch "$run_dir"
tmux_wait_for "Не найти   NIMBO.HLP." || fail "a FIFO named NIMBO.HLP is not refused"
tmux_keys Escape
expect_clean_exit
rm "$run_dir/NIMBO.HLP"
mv "$run_dir/good.hlp" "$run_dir/NIMBO.HLP"

# ---- TEMP.TXT a FIFO, then a link to a file elsewhere: I/O result 5. ----
for kind in fifo link; do
  if [ $kind = fifo ]; then mkfifo "$run_dir/TEMP.TXT"; else ln -s "$outside/victim" "$run_dir/TEMP.TXT"; fi
  tmux_launch "$run_dir"
  open_text_file_lesson
  tmux_keys Enter  # Assign(F, 'TEMP.TXT');
  tmux_wait_row 2 "Assign(F, 'TEMP.TXT');" || fail "$kind: Assign was not carried out"
  sleep 1  # the F row blinks; a key pressed meanwhile ends the blink and is lost
  statement_fails_with 2 "Ош.Вв/Выв 5: Доступ отвергнут."   # Reset(F);
  statement_fails_with 0 "Ош.Вв/Выв 5: Доступ отвергнут."   # Reset(F); again
  tmux_keys Up
  statement_fails_with 0 "Ош.Вв/Выв 5: Доступ отвергнут."   # Rewrite(F);
  statement_fails_with 4 "Ош.Вв/Выв 5: Доступ отвергнут."   # Append(F);
  tmux_keys M-x
  expect_clean_exit
  expect_outside_untouched "TEMP.TXT as a $kind"
  rm -f "$run_dir/TEMP.TXT"
done

# ---- A FIFO typed after F2: refused at once. ----
mkfifo "$run_dir/PIPE"
tmux_launch "$run_dir"
tmux_wait_for "Вельмира" || fail "no start window"
tmux_leave_start_window
tmux_keys F1
tmux_wait_for "F2-Запись в файл" || fail "no help key bar"
tmux_keys F2
tmux_wait_for "Куда записать:" || fail "no prompt for the file name"
tmux_keys PIPE Enter
tmux_wait_for "Не открыть PIPE." || fail "a FIFO typed after F2 is not refused"
tmux_keys Escape Escape
tmux_keys M-x
expect_clean_exit
[ -p "$run_dir/PIPE" ] || fail "the FIFO typed after F2 was replaced"
rm "$run_dir/PIPE"

# "Сохр.режимов" from the start window: Режимы, then its fourth item, after
# the hex/binary display was switched to <shown> ("Показ" or " Нет ").
save_settings() {
  local shown=$1
  tmux_wait_for "Вельмира" || fail "no start window"
  tmux_leave_start_window
  tmux_keys Up Up Enter
  tmux_wait_for "Сохр.режимов" || fail "the modes menu did not open"
  sleep 0.3
  tmux_keys Down Down Enter   # the hex/binary display on: something to save
  tmux_wait_for "│ Шест./Дв. значения $shown │" || fail "the hex/binary toggle did not switch"
  tmux_keys Down Enter
}

# ---- A link planted as NIMBO.EXE.new: the save goes on, the target stays. ----
ln -s "$outside/victim" "$run_dir/NIMBO.EXE.new"
tmux_launch "$run_dir"
save_settings Показ
tmux_keys M-x
expect_clean_exit
expect_outside_untouched "a link planted as NIMBO.EXE.new"
[ -L "$run_dir/NIMBO.EXE.new" ] || fail "the planted link was replaced"
[ -f "$run_dir/NIMBO.EXE" ] && [ ! -L "$run_dir/NIMBO.EXE" ] || fail "NIMBO.EXE is no longer a plain file"
cmp -s "$run_dir/NIMBO.EXE" "$outside/delivered.bin" && fail "the save wrote nothing"
[ "$(stat -c %s "$run_dir/NIMBO.EXE")" = "$(stat -c %s "$outside/delivered.bin")" ] \
  || fail "the save changed the length of NIMBO.EXE"
rm "$run_dir/NIMBO.EXE.new"

# ---- A save under a file size limit: the I/O error, NIMBO.EXE whole. ----
cp -p "$run_dir/NIMBO.EXE" "$outside/saved.bin"
printf '#!/bin/sh\nulimit -f 64\nexec ./NIMBO.EXE\n' > "$run_dir/limited.sh"
chmod +x "$run_dir/limited.sh"
tmux_launch "$run_dir" ./limited.sh
save_settings " Нет "
expect_clean_exit
tmux_screen | grep -qF "Ош.Вв/Выв 101, файл NIMBO.EXE: Диск: ош. записи." \
  || fail "no I/O error after a save beyond the file size limit"
cmp -s "$run_dir/NIMBO.EXE" "$outside/saved.bin" || fail "the failed save changed NIMBO.EXE"
rm "$outside/saved.bin" "$run_dir/limited.sh"
expect_outside_untouched "a save beyond the file size limit"
left=$(cd "$run_dir" && echo *)
[ "$left" = "$delivered" ] || fail "files left in the run folder: $left"

echo "ok"

#!/usr/bin/env bash
# The installed course: `make install` into a DESTDIR lays out the program
# (stripped, with its settings trailer), the `nimbo` command, the desktop
# entry (which desktop-file-validate passes without a remark) and the icon;
# `nimbo` makes the learner's course folder under XDG_DATA_HOME, copies the
# course into it and runs it there (help texts written with F2 land in it); a
# mode saved there survives a re-install of a newer build; links planted in
# the folder are replaced, never followed; `make uninstall` takes everything
# away again. (The folder's rights, damaged copies and what stops `nimbo`:
# installed_folder.sh.)
source "$(dirname "$0")/lib/tmux.bash"
build=$(cd "$1/.." && pwd)
work=$(mktemp -d)
remove_at_exit "$work"
dest=$work/dest
data=$work/data
course=$data/nimbo

install_course() {
  DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
    || fail "install failed: $(cat "$work/install.log")"
}
# The installed command in a tmux pane, with the learner's data folder set.
launch_installed() {
  printf '#!/bin/sh\nXDG_DATA_HOME=%s exec %s "$@"\n' "$data" "$dest/usr/bin/nimbo" >"$work/run.sh"
  chmod +x "$work/run.sh"
  tmux_launch "$work" ./run.sh
}
# The saved hexadecimal/binary display flag: the second byte of the settings
# block, which follows the 25-byte marker that lies 1300 bytes before the end
# (or $2 bytes before it).
hex_flag() {
  local size
  size=$(stat -c %s "$1")
  od -An -tu1 -j $((size - ${2:-1300} + 26)) -N1 "$1" | tr -d ' '
}

install_course
for f in usr/bin/nimbo usr/share/nimbo/NIMBO.EXE usr/share/nimbo/NIMBO.HLP \
         usr/share/applications/nimbo.desktop usr/share/icons/hicolor/scalable/apps/nimbo.svg; do
  [ -f "$dest/$f" ] || fail "not installed: $f"
done
[ -x "$dest/usr/bin/nimbo" ] || fail "the nimbo command is not executable"
# The installed program is the built one stripped, with a trailer of its own
# that the course finds where the build puts it.
installed=$dest/usr/share/nimbo/NIMBO.EXE
cmp -s "$installed" "$build/install/NIMBO.EXE" || fail "the installed NIMBO.EXE is not the built one"
sections=$(readelf -S -W "$installed") || fail "the installed NIMBO.EXE is no program"
if grep -qE '\.debug_|\.symtab' <<<"$sections"; then
  fail "the installed NIMBO.EXE is not stripped: $(grep -oE '\.(debug_[a-z]+|symtab)' <<<"$sections" | tr '\n' ' ')"
fi
cmp -s <(tail -c 1300 "$installed" | head -c 184) <(tail -c 1300 "$1/NIMBO.EXE" | head -c 184) \
  || fail "the installed NIMBO.EXE has not the delivered settings trailer 1300 bytes before its end"
"$installed" --help >/dev/null || fail "the installed NIMBO.EXE does not run"
desktop=$dest/usr/share/applications/nimbo.desktop
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (desktop-file-utils)"
said=$(desktop-file-validate "$desktop" 2>&1) || fail "the desktop entry is refused: $said"
[ -z "$said" ] || fail "desktop-file-validate finds fault with the desktop entry: $said"
grep -qx "Exec=nimbo --window" "$dest/usr/share/applications/nimbo.desktop" || fail "desktop entry does not open the window"

# A link planted where the help file's copy goes must not be written through.
mkdir -p "$course"
echo "keep" >"$work/victim"
ln -s "$work/victim" "$course/NIMBO.HLP"

# ---- First run: the folder is made, the course runs in it. ----
launch_installed
tmux_wait_for "Вельмира" || fail "the installed course did not start"
[ "$(cat "$work/victim")" = "keep" ] || fail "the copy was written through a planted link"
[ -f "$course/NIMBO.HLP" ] && [ ! -L "$course/NIMBO.HLP" ] || fail "NIMBO.HLP in the course folder is no plain file"
cmp -s "$course/NIMBO.HLP" "$dest/usr/share/nimbo/NIMBO.HLP" || fail "NIMBO.HLP not copied"
cmp -s "$course/NIMBO.EXE" "$dest/usr/share/nimbo/NIMBO.EXE" || fail "NIMBO.EXE not copied"
if [ -f "$1/ECHOLAB.PAS" ]; then
  cmp -s "$course/ECHOLAB.PAS" "$1/ECHOLAB.PAS" || fail "ECHOLAB.PAS not installed and copied"
fi

# F2 in help writes into the course folder.
tmux_leave_start_window
tmux_keys F1
tmux_wait_for "Запись в файл" || fail "F1 did not open help"
tmux_keys F2
tmux_wait_for "Куда записать:" || fail "F2 did not ask for a name"
tmux_keys -l "notes.txt"
tmux_keys Enter
tmux_wait_gone "Куда записать:" || fail "the name prompt stays"
tmux_keys Escape
tmux_wait_gone "Запись в файл" || fail "Esc did not close help"
[ -s "$course/notes.txt" ] || fail "the help text was not written into the course folder: $(ls -A "$course")"

# Saving a mode: "Режимы " -> the hex/binary display on -> "Сохр.режимов".
tmux_keys Up Up Enter
tmux_wait_for "Сохр.режимов" || fail "the modes menu did not open"
tmux_keys Down Down Enter
tmux_wait_for "│ Шест./Дв. значения Показ │" || fail "the hex/binary toggle did not switch on"
tmux_keys Down Enter
tmux_keys M-x
expect_clean_exit
[ "$(hex_flag "$course/NIMBO.EXE")" = 1 ] || fail "the mode was not saved into the learner's NIMBO.EXE"
[ "$(hex_flag "$dest/usr/share/nimbo/NIMBO.EXE")" = 0 ] || fail "the save wrote into the installed NIMBO.EXE"

# ---- A re-install of a newer build: copied anew, the saved mode kept. The
# newer build differs from the old one in a byte of its trailer's padding. ----
install_course
cmp -s "$installed" "$build/install/NIMBO.EXE" || fail "the re-install did not install NIMBO.EXE"
{ head -c -10 "$installed"; printf 'N'; tail -c 9 "$installed"; } >"$work/newer"
cat "$work/newer" >"$installed"
saved_copy=$(stat -c %i "$course/NIMBO.EXE")
launch_installed
tmux_wait_for "Вельмира" || fail "the re-installed course did not start"
[ "$(stat -c %i "$course/NIMBO.EXE")" != "$saved_copy" ] || fail "the newer NIMBO.EXE was not copied"
[ "$(hex_flag "$course/NIMBO.EXE")" = 1 ] || fail "the saved mode was lost by the re-install"
tmux_leave_start_window
tmux_keys Up Up Enter
tmux_wait_for "│ Шест./Дв. значения Показ │" || fail "the saved hex/binary display is not on after the re-install"
tmux_keys M-x
expect_clean_exit
# Only the settings block differs from the installed program.
size=$(stat -c %s "$course/NIMBO.EXE")
outside=$(cmp -l "$course/NIMBO.EXE" "$dest/usr/share/nimbo/NIMBO.EXE" \
  | awk -v a=$((size - 1300 + 26)) -v b=$((size - 1300 + 25 + 159)) '$1 < a || $1 > b' | head -3)
[ -z "$outside" ] || fail "the learner's NIMBO.EXE differs outside its settings block"
[ -s "$course/notes.txt" ] || fail "the learner's own file went with the re-install"

# ---- A newer NIMBO.EXE whose marker lies elsewhere in its tail: the course
# finds it there, so the saved mode is carried there too, both ways. ----
for extra in 100 0; do
  installed=$dest/usr/share/nimbo/NIMBO.EXE
  { cat "$build/install/NIMBO.EXE"; head -c "$extra" /dev/zero; } >"$work/newer"
  cat "$work/newer" >"$installed"
  touch -d "+$((extra + 1)) seconds" "$installed"
  XDG_DATA_HOME=$data "$dest/usr/bin/nimbo" --help >/dev/null || fail "nimbo --help failed"
  cmp -s <(head -c -1400 "$course/NIMBO.EXE") <(head -c -1400 "$installed") \
    || fail "the NIMBO.EXE with $extra more bytes was not copied"
  [ "$(hex_flag "$course/NIMBO.EXE" $((1300 + extra)))" = 1 ] \
    || fail "the saved mode was lost by a NIMBO.EXE whose marker lies $extra bytes further from the end"
done

# ---- A new learner's folder is the learner's alone; one that is a link is refused. ----
XDG_DATA_HOME=$work/data2 "$dest/usr/bin/nimbo" --help >/dev/null || fail "nimbo --help failed"
[ "$(stat -c %a "$work/data2/nimbo")" = 700 ] || fail "a new course folder is open to others"
[ "$(hex_flag "$work/data2/nimbo/NIMBO.EXE")" = 0 ] || fail "a new learner got another learner's settings"
mv "$course" "$work/elsewhere"
ln -s "$work/elsewhere" "$course"
code=0
XDG_DATA_HOME=$data "$dest/usr/bin/nimbo" --help >/dev/null 2>"$work/err" || code=$?
[ "$code" -ne 0 ] || fail "a linked course folder was used"
rm "$course"

# ---- Uninstall takes away what install put. ----
DESTDIR="$dest" cmake -DPREFIX=/usr -P "$build/uninstall.cmake" >/dev/null || fail "uninstall failed"
left=$(find "$dest" -type f | sed "s|^$dest/||")
[ -z "$left" ] || fail "left after uninstall: $left"
[ ! -e "$dest/usr/share/nimbo" ] || fail "share/nimbo left after uninstall"

echo "ok"

#!/usr/bin/env bash
# The course in its own window under Xvfb: the window takes the largest
# whole scale of 720 x 400 that fits the screen; the start window shows in
# VGA blue with a double frame whose lines join across the cells and glyphs
# that are the console-cyrillic font's; a resized window keeps the picture
# whole and centred; F1 opens help, F2 there takes a typed name, Esc closes
# it; a lesson is left with F10; Alt with the Russian layout is Alt-X;
# closing the window ends the course through Alt-X; and without a display
# the program says so and ends.
source "$(dirname "$0")/lib/window.bash"
WIN_BUILD=$(cd "$1/.." && pwd)
run_dir=$(mktemp -d)
remove_at_exit "$run_dir"
cp -p "$1"/* "$run_dir"/

# ---- No window where nobody sees it. ----
for env in "DISPLAY= WAYLAND_DISPLAY=" "DISPLAY=:0 SDL_VIDEODRIVER=offscreen" "DISPLAY=:0 SDL_VIDEODRIVER=dummy"; do
  code=0
  (cd "$run_dir" && env -u WAYLAND_DISPLAY $env ./NIMBO.EXE </dev/null >"$WIN_TMP/o" 2>"$WIN_TMP/e") || code=$?
  [ "$code" -ne 0 ] || fail "with $env the program did not fail"
  grep -q "NIMBO.EXE: .*окн" "$WIN_TMP/e" || fail "with $env no word on standard error: $(cat "$WIN_TMP/e")"
done
code=0
(cd "$run_dir" && ./NIMBO.EXE --frobnicate </dev/null 2>"$WIN_TMP/e") || code=$?
[ "$code" -ne 0 ] && grep -qF -- "--frobnicate" "$WIN_TMP/e" || fail "an unknown option was not refused"
(cd "$run_dir" && ./NIMBO.EXE --help) | grep -qF -- "--window" || fail "--help does not list --window"

xvfb_start 1920x1080x24
window_launch "$run_dir"
geometry=$(xdotool getwindowgeometry "$WIN_ID" | sed -n 's/ *Geometry: //p')
[ "$geometry" = "1440x800" ] || fail "window is $geometry, want 1440x800 (scale 2 on 1920x1080)"

# ---- The start window. ----
window_wait_for "Вельмира" || fail "no start window"
read -r name_row name_col <<<"$(window_find "Вельмира")"
# The blue of the window around the name, and the name's glyphs read with
# the font file (the find above) in bright white.
[ "$(window_pixel $((name_col - 2)) "$name_row" 4 8)" = "0000aa" ] || fail "start window is not VGA blue"
[ "$(window_pixel "$name_col" "$name_row" 8 0)" = "0000aa" ] || fail "ninth column of В not blank"
read -r top_row top_col <<<"$(window_find "╔═")"
[ "$top_row" -lt "$name_row" ] || fail "no double frame above the name"
read -r bottom_row bottom_col <<<"$(window_find "╚═")"
[ "$bottom_col" = "$top_col" ] || fail "the frame's corners are not one above the other"
# The top and bottom edges from the corner to the last "═" before "╗".
right=$(window_text | sed -n "${top_row}p" | awk '{ print index($0, "╗") }')
perl "$WIN_LIB/window_screen.pl" join "$WIN_SHOT" "$top_row" "$top_col" $((top_col + 30)) >/dev/null \
  || fail "the top edge of the frame has gaps"
perl "$WIN_LIB/window_screen.pl" join "$WIN_SHOT" "$bottom_row" "$bottom_col" $((bottom_col + 30)) >/dev/null \
  || fail "the bottom edge of the frame has gaps"
[ "$right" -gt "$((top_col + 30))" ] || fail "the frame is narrower than expected"

# ---- Resized, the window shows the picture centred on black at the largest
# whole scale that fits: 1000 x 600 holds it at scale 1, from (140, 100). ----
xdotool windowsize "$WIN_ID" 1000 600
raw() { perl "$WIN_LIB/window_screen.pl" raw "$WIN_SHOT" "$@" 2>/dev/null; }
# The name's blank neighbour at scale 1, and the black just outside the
# picture's corners.
resized_ok() {
  [ "$(raw $((140 + (name_col - 3) * 9 + 4)) $((100 + (name_row - 1) * 16 + 8)))" = "0000aa" ] &&
    [ "$(raw 139 99)" = "000000" ] && [ "$(raw 860 500)" = "000000" ]
}
for i in $(seq 1 50); do
  window_shot
  resized_ok && break
  sleep 0.2
done
resized_ok || fail "resized to 1000 x 600: the picture is not at scale 1 in the middle on black"
xdotool windowsize "$WIN_ID" 1440 800
for i in $(seq 1 50); do
  window_shot
  perl "$WIN_LIB/window_screen.pl" find "$WIN_SHOT" "Вельмира" >/dev/null 2>&1 && break
  sleep 0.2
done

# ---- Keys: F1 and Esc in the menus, F10 in a lesson. ----
window_keys Escape
window_wait_gone "Вельмира" || fail "Esc did not close the start window"
window_wait_for "Изменение выбора" || fail "no main menu key bar"
window_keys F1
window_wait_for "Подсказка" || fail "F1 did not open help"
window_wait_for "Запись в файл" || fail "no help key bar"
# Typed text: F2 asks for a name, the letters typed show and the help text
# is written under that name into the folder the course runs in.
window_keys F2
window_wait_for "Куда записать:" || fail "F2 did not ask for a name"
xdotool type --delay 30 "win.txt"
window_wait_for "win.txt" || fail "the typed name does not show"
window_keys Return
window_wait_gone "Куда записать:" || fail "Enter did not take the name"
[ -s "$run_dir/win.txt" ] || fail "the help text was not written into the run folder"
window_keys Escape
window_wait_gone "Подсказка" || fail "Esc did not close help"
window_keys Return Return
window_wait_for "Рестарт" || fail "Enter Enter did not start the first lesson"
window_keys F10
window_wait_for "Изменение выбора" || fail "F10 did not go back to the menus"

# ---- Alt with the Russian layout: the key of X (key code 53), which types
# "ч" there, is Alt-X, both when the layout is switched while the course
# runs and when it is in force from the start. ----
setxkbmap ru || fail "setxkbmap ru failed"
setxkbmap -query | grep -qE '^layout: +ru$' || fail "the Russian layout did not take"
window_keys alt+53
window_wait_end || fail "Alt-X with the Russian layout did not end the course"
[ "$WIN_CODE" -eq 0 ] || fail "exit code $WIN_CODE after Alt-X"
window_launch "$run_dir"
window_wait_for "Вельмира" || fail "no start window with the Russian layout"
window_keys Escape
window_wait_gone "Вельмира" || fail "Esc did not close the start window"
window_keys alt+53
window_wait_end || fail "Alt with the key of X did not end the course started in the Russian layout"
[ "$WIN_CODE" -eq 0 ] || fail "exit code $WIN_CODE after Alt-X"
setxkbmap us

# ---- Closing the window is Alt-X: the course ends through its exit steps. ----
window_launch "$run_dir"
window_wait_for "Вельмира" || fail "no start window on the second start"
"$WIN_BUILD/xwin" close "$WIN_ID" || fail "the close request was not sent"
window_wait_end || fail "closing the window did not end the course"
[ "$WIN_CODE" -eq 0 ] || fail "exit code $WIN_CODE after closing the window"
[ ! -s "$WIN_TMP/out" ] || fail "output after closing: $(cat "$WIN_TMP/out")"

# ---- ... also while an error box waits for the Esc that nobody can press
# any more (F2 with the name of a file that is there). ----
window_launch "$run_dir"
window_wait_for "Вельмира" || fail "no start window on the third start"
window_keys Escape
window_wait_gone "Вельмира" || fail "Esc did not close the start window"
window_keys F1
window_wait_for "Запись в файл" || fail "F1 did not open help"
window_keys F2
window_wait_for "Куда записать:" || fail "F2 did not ask for a name"
xdotool type --delay 30 "win.txt"
window_keys Return
window_wait_for "Уже имеется" || fail "no error box for a name that is taken"
"$WIN_BUILD/xwin" close "$WIN_ID" || fail "the close request was not sent"
window_wait_end || fail "closing the window did not end the course from its error box"
[ "$WIN_CODE" -eq 0 ] || fail "exit code $WIN_CODE after closing the window at the error box"

echo "ok"

#!/usr/bin/env bash
# Every way the course in its window ends from outside, with TEMP.TXT of the
# text file lesson open: a signal ends it as that signal does, and a window
# destroyed by another program or a lost display end it with exit code 0;
# each time TEMP.TXT is removed and no X error is printed. A signal that was
# ignored at start (as under nohup) stays ignored.
source "$(dirname "$0")/lib/window.bash"
WIN_BUILD=$(cd "$1/.." && pwd)
run_dir=$(mktemp -d)
remove_at_exit "$run_dir"
cp -p "$1"/* "$run_dir"/
scratch=$run_dir/TEMP.TXT

# Starts the course (the arguments: a command to start it with, as
# window_launch takes it) and has the text file lesson's Rewrite make
# TEMP.TXT.
start_with_scratch_file() {
  window_launch "$run_dir" "$@"
  window_wait_for "Вельмира" || fail "$what: no start window"
  window_keys Escape
  window_wait_gone "Вельмира" || fail "$what: Esc did not close the start window"
  window_keys Return
  window_wait_for "Типир.файлы" || fail "$what: the elements menu did not open"
  window_keys End Up Return
  window_wait_for "старт   примера" || fail "$what: no start prompt of the text file lesson"
  window_keys space
  window_wait_gone "старт   примера" || fail "$what: the start prompt stays"
  window_wait_for "Assign(F, 'TEMP.TXT');" || fail "$what: no statement menu"
  window_keys Return
  # Keys pressed while a statement shows its effect are dropped.
  sleep 1
  window_keys Down Return
  window_wait_for "Open(O)" || fail "$what: Rewrite did not open F"
  [ -f "$scratch" ] || fail "$what: Rewrite made no TEMP.TXT"
}

# The course has ended with exit code <code>, TEMP.TXT gone and no word of
# Xlib's on standard error.
expect_end() {
  window_wait_end || fail "$what: the course did not end"
  [ "$WIN_CODE" -eq "$1" ] || fail "$what: exit code $WIN_CODE, want $1"
  [ ! -e "$scratch" ] || fail "$what: TEMP.TXT stays"
  ! grep -qE "X Error|XIO|X connection" "$WIN_TMP/err" || fail "$what: Xlib's handler spoke"
}

xvfb_start 1920x1080x24

# ---- Signals from outside: the scratch file goes, the signal ends it. ----
for signal in HUP INT QUIT TERM USR1 ALRM; do
  what="SIG$signal"
  start_with_scratch_file
  kill -s "$signal" "$WIN_PID"
  expect_end $((128 + $(kill -l "$signal")))
done

# ---- Ignored at start, as under nohup: SIGHUP changes nothing. ----
what="SIGHUP ignored at start"
start_with_scratch_file bash -c "trap '' HUP; exec ./NIMBO.EXE --window"
kill -s HUP "$WIN_PID"
sleep 0.5
kill -0 "$WIN_PID" 2>/dev/null || fail "$what: the course ended"
window_keys alt+x
expect_end 0

# ---- Another program destroys the window: as if it was closed. ----
what="the window destroyed by another program"
start_with_scratch_file
xdotool windowclose "$WIN_ID" || fail "$what: xdotool could not destroy the window"
expect_end 0

# ---- The X server ends under the course: the display is lost. ----
what="the display lost"
start_with_scratch_file
kill "$WIN_XVFB_PID"
wait "$WIN_XVFB_PID" 2>/dev/null
WIN_XVFB_PID=
expect_end 0

echo "ok"

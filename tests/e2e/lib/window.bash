# Driving the real NIMBO.EXE in its window under a private Xvfb display.
# Usage: source this file; xvfb_start; window_launch <dir> [options]; ...

set -u
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The course keeps no progress of the tests in the tester's home folder.
export NIMBO_PROGRESS=off
WIN_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WIN_TMP=$(mktemp -d)
WIN_XVFB_PID=
WIN_PID=
WIN_ID=
WIN_SHOT=$WIN_TMP/shot.ppm
WIN_REMOVE=()

# Removes <path> when the script ends, however it ends.
remove_at_exit() { WIN_REMOVE+=("$1"); }

window_exit() {
  if [ -n "$WIN_PID" ] && kill -0 "$WIN_PID" 2>/dev/null; then kill "$WIN_PID" 2>/dev/null; fi
  if [ -n "$WIN_XVFB_PID" ]; then kill "$WIN_XVFB_PID" 2>/dev/null; wait "$WIN_XVFB_PID" 2>/dev/null; fi
  rm -rf -- "$WIN_TMP"
  if [ ${#WIN_REMOVE[@]} -gt 0 ]; then rm -rf -- "${WIN_REMOVE[@]}"; fi
}
trap window_exit EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$WIN_TMP/err" ]; then
    echo "---- standard error ----" >&2
    cat "$WIN_TMP/err" >&2
  fi
  if [ -n "$WIN_XVFB_PID" ] && ! kill -0 "$WIN_XVFB_PID" 2>/dev/null; then
    echo "---- Xvfb has ended ----" >&2
    tail -n 20 "$WIN_TMP/xvfb.log" >&2
  fi
  if [ -s "$WIN_SHOT" ]; then
    echo "---- window ----" >&2
    perl "$WIN_LIB/window_screen.pl" text "$WIN_SHOT" >&2 || true
  fi
  exit 1
}

# A display of its own: Xvfb picks a free number and tells it on fd 3. It
# keeps its keyboard layout when its last client leaves (-noreset), so that
# a layout set with setxkbmap holds for the program started next.
xvfb_start() {
  local size=${1:-1920x1080x24} i
  Xvfb -displayfd 3 -noreset -screen 0 "$size" -nolisten tcp 3>"$WIN_TMP/display" 2>"$WIN_TMP/xvfb.log" &
  WIN_XVFB_PID=$!
  for i in $(seq 1 100); do
    [ -s "$WIN_TMP/display" ] && break
    sleep 0.1
  done
  [ -s "$WIN_TMP/display" ] || fail "Xvfb did not start: $(cat "$WIN_TMP/xvfb.log")"
  export DISPLAY=":$(head -n1 "$WIN_TMP/display")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# Starts <program> (default ./NIMBO.EXE --window) in <dir>, with standard
# input and output no terminal, as a desktop launcher starts it, and waits
# for its window: the one that this very process shows (_NET_WM_PID), never
# another client's, nor one of an earlier run that the server has not yet
# taken away.
window_launch() {
  local dir=$1 i
  shift
  [ $# -gt 0 ] || set -- ./NIMBO.EXE --window
  (cd "$dir" && exec "$@" </dev/null >"$WIN_TMP/out" 2>"$WIN_TMP/err") &
  WIN_PID=$!
  WIN_ID=
  for i in $(seq 1 100); do
    WIN_ID=$(xdotool search --onlyvisible --pid "$WIN_PID" --name '^Nimbo$' 2>/dev/null | head -n1)
    [ -n "$WIN_ID" ] && break
    kill -0 "$WIN_PID" 2>/dev/null || fail "the program ended without a window: $(cat "$WIN_TMP/err")"
    sleep 0.1
  done
  [ -n "$WIN_ID" ] || fail "no window came up"
  xdotool windowfocus --sync "$WIN_ID" 2>/dev/null || true
}

window_shot() { "$WIN_BUILD/xwin" shot "$WIN_ID" "$WIN_SHOT" || fail "no screenshot"; }
window_text() { window_shot; perl "$WIN_LIB/window_screen.pl" text "$WIN_SHOT"; }
window_pixel() { perl "$WIN_LIB/window_screen.pl" pixel "$WIN_SHOT" "$@"; }
window_keys() { xdotool key --delay 30 "$@"; }

# Waits up to 10 s until the window shows <text> (or no longer shows it).
window_wait_for() {
  local i
  for i in $(seq 1 50); do
    window_shot
    perl "$WIN_LIB/window_screen.pl" find "$WIN_SHOT" "$1" >/dev/null && return 0
    sleep 0.2
  done
  return 1
}
window_wait_gone() {
  local i
  for i in $(seq 1 50); do
    window_shot
    perl "$WIN_LIB/window_screen.pl" find "$WIN_SHOT" "$1" >/dev/null || return 0
    sleep 0.2
  done
  return 1
}

# "row column" where <text> shows first in the last screenshot.
window_find() { perl "$WIN_LIB/window_screen.pl" find "$WIN_SHOT" "$1"; }

# Waits up to 10 s for the program to end; its exit code goes to WIN_CODE.
window_wait_end() {
  local i
  for i in $(seq 1 100); do
    if ! kill -0 "$WIN_PID" 2>/dev/null; then
      wait "$WIN_PID"
      WIN_CODE=$?
      WIN_PID=
      return 0
    fi
    sleep 0.1
  done
  return 1
}

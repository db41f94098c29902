#!/usr/bin/env bash
# The picture in a window of any size stays legible: shrunk below 720 x 400
# it is averaged by area (no stroke of the font drops out, as one picked
# from the nearest pixel would), the window asks to be kept at least that
# large, and the aspect correction smooths only the height: the columns of
# its whole horizontal scale stay sharp.
source "$(dirname "$0")/lib/window.bash"
WIN_BUILD=$(cd "$1/.." && pwd)
run_dir=$(mktemp -d)
remove_at_exit "$run_dir"
cp -p "$1"/* "$run_dir"/
check() { perl "$WIN_LIB/picture_check.pl" "$@"; }

xvfb_start 1920x1080x24

# ---- Shrunk: 700 x 350 shows the picture 630 x 350 from (35, 0), each
# pixel the area average of the picture at scale 1. ----
window_launch "$run_dir"
window_wait_for "Вельмира" || fail "no start window"
minimum=$("$WIN_BUILD/xwin" minsize "$WIN_ID") || fail "no size hints"
[ "$minimum" = "720 400" ] || fail "the window asks to be kept at $minimum, want 720 400"
xdotool windowsize "$WIN_ID" 720 400
for i in $(seq 1 50); do
  window_shot
  perl "$WIN_LIB/window_screen.pl" find "$WIN_SHOT" "Вельмира" >/dev/null 2>&1 &&
    [ "$(head -c 20 "$WIN_SHOT" | sed -n 2p)" = "720 400" ] && break
  sleep 0.2
done
[ "$(head -c 20 "$WIN_SHOT" | sed -n 2p)" = "720 400" ] || fail "the window did not take 720 x 400"
cp "$WIN_SHOT" "$WIN_TMP/full.ppm"
xdotool windowsize "$WIN_ID" 700 350
why="the window did not take 700 x 350"
for i in $(seq 1 50); do
  window_shot
  if [ "$(head -c 20 "$WIN_SHOT" | sed -n 2p)" = "700 350" ]; then
    why=$(check shrunk "$WIN_TMP/full.ppm" "$WIN_SHOT" 35 0 630 350) && break
  fi
  sleep 0.2
done
[ -z "$why" ] || fail "shrunk to 700 x 350, the picture is not averaged by area: $why"
window_keys alt+x
window_wait_end || fail "Alt-X did not end the course"

# ---- The aspect correction at scale 2: 1440 x 1080, every pixel of the
# picture two pixels wide. ----
window_launch "$run_dir" ./NIMBO.EXE --window --aspect
geometry=$(xdotool getwindowgeometry "$WIN_ID" | sed -n 's/ *Geometry: //p')
[ "$geometry" = "1440x1080" ] || fail "window is $geometry, want 1440x1080 (scale 2 with the aspect)"
# The start window's blue at cell (21, 9), as the picture's pixel (184, 136)
# shows at scale 2 and 2.7, says the picture is there.
why="no start window"
for i in $(seq 1 50); do
  window_shot
  if [ "$(perl "$WIN_LIB/window_screen.pl" raw "$WIN_SHOT" 368 367 2>/dev/null)" = "0000aa" ]; then
    why=$(check columns "$WIN_SHOT" 2) && break
  fi
  sleep 0.2
done
[ -z "$why" ] || fail "with the aspect correction: $why"
window_keys alt+x
window_wait_end || fail "Alt-X did not end the course"
echo "ok"

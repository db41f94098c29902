#!/usr/bin/env bash
# The sounds lesson's Faucet heard through SDL's disk driver: Экраны и Звуки
# → Звуки → "Капля из кр." for about 3 s, then Esc. The file the driver
# writes holds Faucet's cycles: four tones of 12 ms rising from 200 Hz by
# 80 Hz, then a second of silence; and no audio message shows on the screen.
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/tones.bash"
start_with_disk_audio "$1"

open_sounds_lesson
tmux_keys Enter
tmux_wait_for "program Faucet;" || fail "no Faucet program text"
sleep 3
tmux_screen | grep -qiE "CRITICAL|ALSA|SDL|disk i/o" && fail "audio messages on the screen"
tmux_keys Escape
# Long enough for two more cycles, had Esc not ended Faucet.
sleep 2.5
tmux_keys F10
tmux_wait_for "Глав.Меню" || fail "F10 did not return to the menus"
tmux_keys M-x
expect_clean_exit

[ -s "$tones" ] || fail "the disk driver wrote nothing"
# Each run of sound (runs are apart by more than 100 ms): its first and last
# sample, then the frequency of each of its four 12 ms tones by the spacing
# of their sign changes (48000 samples a second, 16-bit mono).
runs=$(od -An -v -td2 -w2 "$tones" | awk '
  function tone(k) { return (cn[k] > 1) ? (cn[k] - 1) / 2 / ((cl[k] - cf[k]) / 48000) : 0 }
  function flush() {
    if (g) printf "%d %d %.1f %.1f %.1f %.1f\n", first, last, tone(0), tone(1), tone(2), tone(3)
  }
  { v = $1 + 0
    if (v == 0) next
    if (!g || NR - last > 4800) { flush(); g = 1; first = NR; sign = 0; split("", cn); split("", cf); split("", cl) }
    last = NR
    s = v < 0 ? -1 : 1
    k = int((NR - first) / 576)
    if (sign != 0 && s != sign && k < 4 && (NR - first) % 576 > 40 && (NR - first) % 576 < 536) {
      if (!cn[k]) cf[k] = NR
      cl[k] = NR; cn[k]++
    }
    sign = s }
  END { flush() }')
count=$(echo "$runs" | grep -c .)
# About 3 s of Faucet, and Esc ends it at the end of the cycle it comes in
# (each cycle is 1.048 s long): 3 to 5 cycles; 6 or more when Esc did not
# end it.
[ "$count" -ge 3 ] && [ "$count" -le 5 ] || fail "expected 3 to 5 Faucet cycles, found $count: $runs"
# The audio thread runs in real time: on a machine loaded by other work it
# can be woken too late, and the renderer then skips ahead to keep its
# latency, cutting that one cycle short. One such cycle is allowed; a fault
# of the schedule shows in every cycle.
previous=""
cut=0
while read -r first last f0 f1 f2 f3; do
  length=$((last - first + 1))
  # 4 x 576 samples and the 1 ms fade (48).
  if [ "$length" -lt 2348 ] || [ "$length" -gt 2356 ]; then
    cut=$((cut + 1))
    [ "$cut" -le 1 ] || fail "more than one cycle sounds other than 2352 samples ($length): $runs"
    previous=""
    continue
  fi
  awk -v a="$f0" -v b="$f1" -v c="$f2" -v d="$f3" 'BEGIN {
    split("200 280 360 440", want, " "); got[1] = a; got[2] = b; got[3] = c; got[4] = d
    for (k = 1; k <= 4; k++) if (got[k] < want[k] * 0.98 || got[k] > want[k] * 1.02) exit 1 }' \
    || fail "a cycle's tones are $f0 $f1 $f2 $f3 Hz, not 200 280 360 440"
  if [ -n "$previous" ]; then
    gap=$((first - previous))
    # 48 ms of tones and 1 s of silence: 50304 samples; the disk driver's
    # pace is not exact and the silences take up its drift.
    [ "$gap" -ge 48000 ] && [ "$gap" -le 52600 ] || fail "cycles start $gap samples apart, not about 50304"
  fi
  previous=$first
done <<< "$runs"
echo "ok"

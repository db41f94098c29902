#!/usr/bin/env bash
# Esc ends a sounds effect with the cycle it is pressed in, in the terminal,
# heard through SDL's disk driver. Esc a third of a second into Faucet (a
# cycle is 48 ms of tones, the key check, then a second of silence) comes
# before the second cycle's key check: two bursts are heard, not three. Esc
# a third of a second into Bottle (one cycle of 25 glugs is about 6.6 s)
# ends it after its first cycle: its sound spans about 6 s, not 12.
source "$(dirname "$0")/lib/tmux.bash"
source "$(dirname "$0")/lib/tones.bash"
start_with_disk_audio "$1"

open_sounds_lesson

# The effect's text shows with its first tone; the first key check comes
# 48 ms (Faucet) or 6.6 s (Bottle) later, Faucet's second 1.096 s later.
tmux_keys Home Enter
tmux_wait_row 2 "program Faucet;" || fail "no Faucet program text"
sleep 0.3
tmux_keys Escape
# Faucet's third cycle would start 2.1 s after its first; the silence that
# follows it parts Faucet from Bottle.
sleep 4
tmux_keys Home
for i in $(seq 2 11); do tmux_keys Down; done
tmux_keys Enter
tmux_wait_row 2 "program Bottle;" || fail "no Bottle program text"
sleep 0.3
tmux_keys Escape
# Bottle's second cycle would end 13 s after its start.
sleep 9
tmux_keys F10
tmux_wait_for "Глав.Меню" || fail "F10 did not return to the menus"
tmux_keys M-x
expect_clean_exit

[ -s "$tones" ] || fail "the disk driver wrote nothing"
# The runs of sound (apart by more than 0.1 s of silence) as "first last" in
# samples (48000 a second, 16-bit mono); a silence of more than 1.5 s parts
# Faucet from Bottle.
runs=$(od -An -v -td2 -w2 "$tones" | awk '
  { if ($1 + 0 == 0) next
    if (n && NR - last > 4800) { print first, last; n = 0 }
    if (!n) first = NR
    n = 1; last = NR }
  END { if (n) print first, last }')
faucet=0
bottle_first=0
bottle_last=0
previous_last=0
part=faucet
while read -r first last; do
  if [ "$previous_last" -gt 0 ] && [ $((first - previous_last)) -gt 72000 ]; then part=bottle; fi
  previous_last=$last
  if [ "$part" = faucet ]; then
    faucet=$((faucet + 1))
  else
    [ "$bottle_first" -gt 0 ] || bottle_first=$first
    bottle_last=$last
  fi
done <<< "$runs"
[ "$faucet" -eq 2 ] || fail "Esc into Faucet: $faucet bursts, not 2: $runs"
[ "$bottle_first" -gt 0 ] || fail "no Bottle heard: $runs"
span=$(((bottle_last - bottle_first) / 48))
[ "$span" -ge 5000 ] && [ "$span" -le 8000 ] \
  || fail "Esc into Bottle: it sounds for $span ms, not one cycle (about 6000)"
echo "ok"

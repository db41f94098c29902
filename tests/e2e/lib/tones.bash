# The tones that SDL's disk driver wrote (48000 samples a second, 16-bit
# mono): "groups first last hz" of the file: the number of runs of sound
# (apart by more than 0.1 s of silence), the first and last sample of the
# first run (counted from 1) and its frequency by the spacing of its sign
# changes.
tone_runs() {
  od -An -v -td2 -w2 "$1" | awk '
    { v = $1 + 0
      if (v == 0) next
      if (n == 0 || NR - last > 4800) { groups++; first = NR; sign = 0 }
      last = NR; n++
      s = v < 0 ? -1 : 1
      if (groups == 1 && sign != 0 && s != sign) {
        if (c == 0) c0 = NR
        c1 = NR; c++
      }
      sign = s }
    END { printf "%d %d %d %.1f\n", groups, first, last, (c - 1) / 2 / ((c1 - c0) / 48000) }'
}

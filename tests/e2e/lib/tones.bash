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

# From the main menus: the integers lesson with X = 7 and Y = 0, then
# "Z := X div Y;", whose error box beeps (220 Hz for 100 ms). Needs
# lib/tmux.bash.
tmux_division_by_zero() {
  tmux_keys Enter
  tmux_wait_for "Типир.файлы" || fail "the elements submenu did not open"
  tmux_keys Enter
  tmux_wait_for "старт   примера" || fail "no start prompt"
  tmux_keys Space
  tmux_wait_gone "старт   примера" || fail "a key did not close the start prompt"
  tmux_keys Enter
  tmux_wait_for "Люб.Кл.-Счит. значен." || fail "Readln(X) does not read"
  tmux_keys 7 Enter
  tmux_wait_row 21 "       7" || fail "X is not 7"
  tmux_keys Down Enter
  tmux_wait_for "Люб.Кл.-Счит. значен." || fail "Readln(Y) does not read"
  tmux_keys 0 Enter
  tmux_wait_row 22 "       0" || fail "Y is not 0"
  tmux_keys Down Down Down Down Down Enter
  tmux_wait_for "Оператор   div : деление на 0" || fail "no error box for division by 0"
}

# Esc again on "Z := X div Y;" (the menu's bar stays on it): the box again.
tmux_division_by_zero_again() {
  tmux_keys Escape
  tmux_wait_gone "деление на 0" || fail "Esc did not close the error box"
  tmux_keys Enter
  tmux_wait_for "Оператор   div : деление на 0" || fail "no second error box"
}

# The process id of the program in the pane.
tmux_program_pid() { pgrep -P "$(tmux_cmd display -p -t "$E2E_PANE" '#{pane_pid}')" -x NIMBO.EXE; }

# The course started in the terminal from a copy of the run folder ($1), its
# speaker heard through SDL's disk driver, which writes what it plays into
# $tones; then past the start window. Sets run_dir and tones.
start_with_disk_audio() {
  run_dir=$(copy_run_dir "$1")
  remove_at_exit "$run_dir"
  tones="$run_dir/tones.raw"
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tones" NIMBO_SOUND=on
  tmux_launch "$run_dir"
  tmux_wait_for "Вельмира" || fail "no start window"
  tmux_leave_start_window
}

# From the main menus to the sounds lesson's menu of effects.
open_sounds_lesson() {
  tmux_keys Down Enter
  tmux_wait_for "│ Окна " || fail "the screens and sounds submenu did not open"
  tmux_keys Down Enter
  tmux_wait_for "старт   примера" || fail "no start prompt"
  tmux_keys Space
  tmux_wait_for "Капля из кр." || fail "no sounds menu"
}

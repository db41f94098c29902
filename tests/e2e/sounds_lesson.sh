#!/usr/bin/env bash
# The sounds lesson in a terminal, as a new user on a machine without sound:
# Экраны и Звуки -> Звуки shows the lesson with its menu in columns 53..80;
# effects show their program texts and Esc stops them; F1 during an effect
# opens the lesson's help and the effect goes on; F10 returns to the menus.
# Nothing but the course's own screen ever appears (no messages of audio
# libraries), and ECHOLAB.PAS lies beside the program.
source "$(dirname "$0")/lib/tmux.bash"
run_dir=$(copy_run_dir "$1")
remove_at_exit "$run_dir"
new_home=$(mktemp -d)
remove_at_exit "$new_home"

# A new user with no sound server to talk to.
export HOME=$new_home
unset XDG_RUNTIME_DIR PULSE_SERVER PIPEWIRE_REMOTE SDL_AUDIODRIVER AUDIODEV

[ -s "$run_dir/ECHOLAB.PAS" ] || { echo "FAIL: no ECHOLAB.PAS in the run folder" >&2; exit 1; }

start_prompt="Нажми F1 - подсказка или любую клавишу   -   старт   примера  "

# The screen is the lesson's own: the frame on rows 1 and 24, the key bar on
# row 25, and no text of a sound library anywhere.
expect_own_screen() {
  local screen
  screen=$(tmux_screen)
  echo "$screen" | grep -qiE "alsa|sdl|pulse|pipewire|jack|audio|cannot|error" \
    && fail "$1: foreign text on the screen"
  expect_cols 1 1 1 "╔"
  expect_cols 24 1 1 "╚"
  expect_cols 25 1 18 " F1-Спр. ESC-Ост. "
}

# Chooses effect <n> from the first item, waits for its text on row 2.
play() {
  tmux_keys Home
  local i
  for i in $(seq 2 "$1"); do tmux_keys Down; done
  tmux_keys Enter
  tmux_wait_row 2 "$2" || fail "effect $1 does not show '$2'"
}

# Esc, then time for the effect to end: a key pressed while it plays would
# be taken by its key check.
stop() {
  tmux_keys Escape
  sleep "$1"
}

tmux_launch "$run_dir"
tmux_wait_for "Вельмира" || fail "no start window"
tmux_leave_start_window

# Экраны и Звуки -> Звуки.
tmux_keys Home Down Enter
tmux_wait_for "Цвета" || fail "the screens and sounds submenu did not open"
tmux_keys Home Down Enter
tmux_wait_for "$start_prompt" || fail "no start prompt of the sounds lesson"

# The menu at the right edge, columns 53..80, its thirteen effects below.
expect_cols 1 53 80 "╤══════════ Меню ══════════╗"
expect_cols 3 53 80 "│ Капля из кр.             ║"
expect_cols 5 53 80 "│ НеисправныйРадиоприёмник ║"
expect_cols 15 53 80 "│ Лесные шумы              ║"
expect_cols 24 53 80 "╧══════════════════════════╝"
expect_cols 2 1 8 "║ Урок п"
expect_own_screen "at the start prompt"
tmux_keys Space
tmux_wait_gone "$start_prompt" || fail "a key did not close the start prompt"

# Faucet: its program, empty lines 2 and 4, last line "end." on row 19.
play 1 "program Faucet;"
expect_cols 2 1 18 "║ program Faucet; "
expect_cols 3 1 4 "║   "
expect_cols 4 1 12 "║ uses Crt; "
expect_cols 5 1 4 "║   "
expect_cols 19 1 7 "║ end. "
expect_own_screen "during Faucet"
# F1 at the effect's next key check: the lesson's help; Esc goes back and
# the effect goes on.
tmux_keys F1
tmux_wait_row 1 "═ Звуки Спр. ═" || fail "F1 during Faucet did not open the lesson's help"
tmux_screen | grep -qF "УРОК 20. ЗВУКИ" || fail "the help is not the sounds lesson's"
tmux_keys Escape
tmux_wait_row 1 "═ Меню ═" || fail "Esc did not return from help to the effect"
expect_cols 2 1 18 "║ program Faucet; "
stop 2.3

# Siren replaces the text: 21 lines, "end." on row 22.
play 6 "program Siren;"
expect_cols 22 1 7 "║ end. "
expect_cols 10 1 29 "║     for I := 500 to 2000 do"
expect_own_screen "during Siren"
stop 3.3

# Swamp: one line that sends the learner to ECHOLAB.PAS, the rest cleared.
play 8 "См. ECHOLAB.PAS: исходный текст"
expect_cols 2 1 34 "║ См. ECHOLAB.PAS: исходный текст "
expect_cols 3 1 52 "║                                                   "
expect_cols 22 1 52 "║                                                   "
expect_own_screen "during Swamp"
stop 3

# Horse: no empty lines.
play 7 "program Horse;"
expect_cols 3 1 12 "║ uses Crt; "
expect_own_screen "during Horse"
stop 1

# F10 back to the menus, Alt-X ends the program cleanly.
tmux_keys F10
tmux_wait_for "Цвета" || fail "F10 did not return to the screens and sounds submenu"
tmux_screen | grep -qiE "alsa|sdl|pulse|pipewire|jack|audio" && fail "foreign text in the menus"
tmux_keys M-x
expect_clean_exit
tmux_screen | grep -qiE "alsa|sdl|pulse|pipewire|jack" && fail "foreign text after the end"
echo "ok"

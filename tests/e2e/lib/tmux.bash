# Driving the real NIMBO.EXE in an 80 x 25 tmux pane.
# Usage: source this file; tmux_start <dir>; tmux_wait_for <text>; ...

set -u
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The course keeps no progress of the tests in the tester's home folder.
export NIMBO_PROGRESS=off
E2E_SOCKET="nimbo-e2e-$$"
E2E_PANE="nimbo"

tmux_cmd() { tmux -u -L "$E2E_SOCKET" -f /dev/null "$@"; }

# Starts NIMBO.EXE from <dir> in a fresh 80 x 25 session (or <program>, a
# path relative to <dir>, such as ../NIMBO.EXE; E2E_ROWS rows instead of 25
# when set). When the program ends, the pane prints its exit code and the
# terminal modes, then stays.
tmux_start() {
  local dir=$1 prog=${2:-./NIMBO.EXE}
  local term=screen
  infocmp tmux-256color >/dev/null 2>&1 && term=tmux-256color
  tmux_cmd new-session -d -s "$E2E_PANE" -x 80 -y "${E2E_ROWS:-25}" \
    "cd '$dir' && '$prog'; echo \"EXIT=\$?\"; stty -a | tr ' ;' '\n\n' | grep -E '^-?(echo|icanon)\$' | tr '\n' ' '; echo; sleep 600"
  tmux_cmd set-option -t "$E2E_PANE" default-terminal "$term" >/dev/null
  trap tmux_stop EXIT
}

tmux_stop() { tmux_cmd kill-server >/dev/null 2>&1 || true; }

tmux_screen() { tmux_cmd capture-pane -p -t "$E2E_PANE"; }

# The text of screen row <n> (1-based).
tmux_row() { tmux_screen | sed -n "${1}p"; }

# Columns <from>..<to> of screen row <n>, counted in characters.
tmux_cols() {
  local r
  r=$(tmux_row "$1")
  echo "${r:$(($2 - 1)):$(($3 - $2 + 1))}"
}

# Waits up to 10 s until the screen contains <text>.
tmux_wait_for() {
  local text=$1 i
  for i in $(seq 1 100); do
    tmux_screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "timed out waiting for: $text" >&2
  echo "---- screen ----" >&2
  tmux_screen >&2
  return 1
}

tmux_keys() { tmux_cmd send-keys -t "$E2E_PANE" "$@"; }

fail() { echo "FAIL: $*" >&2; echo "---- screen ----" >&2; tmux_screen >&2; exit 1; }

# Checks that row <n> equals <text> exactly (trailing blanks ignored).
expect_row() {
  local row=$1 want=$2 got
  got=$(tmux_row "$row" | sed 's/ *$//')
  [ "$got" = "$want" ] || fail "row $row: got '$got', want '$want'"
}

# Checks that the program ended with exit code 0 and a working terminal.
expect_clean_exit() {
  tmux_wait_for "EXIT=" || fail "the program did not end"
  tmux_screen | grep -q "EXIT=0" || fail "exit code is not 0"
  tmux_screen | grep -qE '(^| )echo( |$)' || fail "echo not restored"
  tmux_screen | grep -qE '(^| )icanon( |$)' || fail "canonical mode not restored"
}

# A private copy of the run folder, so that a test may change NIMBO.EXE.
copy_run_dir() {
  local src=$1 dst
  dst=$(mktemp -d)
  cp -p "$src"/* "$dst"/
  echo "$dst"
}

# ---- Several runs in one script, cells and their colours ----

E2E_RUNS=0
E2E_REMOVE=()

# Removes <path> when the script ends, however it ends.
remove_at_exit() { E2E_REMOVE+=("$1"); }

e2e_exit() {
  tmux_stop
  if [ ${#E2E_REMOVE[@]} -gt 0 ]; then rm -rf -- "${E2E_REMOVE[@]}"; fi
}

# Like tmux_start, but first ends the pane of an earlier run and uses a tmux
# server of its own, so that a script can start the program several times.
tmux_launch() {
  tmux_stop
  E2E_RUNS=$((E2E_RUNS + 1))
  E2E_SOCKET="nimbo-e2e-$$-$E2E_RUNS"
  tmux_start "$@"
  trap e2e_exit EXIT
}

# Waits up to 10 s until the screen no longer contains <text>.
tmux_wait_gone() {
  local text=$1 i
  for i in $(seq 1 100); do
    tmux_screen | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  echo "timed out waiting for this to go: $text" >&2
  return 1
}

# Esc closes the start window; fails unless it is gone.
tmux_leave_start_window() {
  tmux_keys Escape
  tmux_wait_gone "Вельмира" || fail "the start window stays"
}

# Waits up to 10 s until screen row <n> contains <text>.
tmux_wait_row() {
  local row=$1 text=$2 i
  for i in $(seq 1 100); do
    tmux_row "$row" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "timed out waiting for row $row to show: $text" >&2
  return 1
}

# Checks that columns <from>..<to> of row <n> equal <text> exactly.
expect_cols() {
  local row=$1 from=$2 to=$3 want=$4 got
  got=$(tmux_cols "$row" "$from" "$to")
  [ "$got" = "$want" ] || fail "row $row, columns $from..$to: got '$got', want '$want'"
}

# The colours and attributes that the terminal shows for the cell at row <n>,
# column <c> (characters counted from 1), as one word list such as
# "fg=p227 bg=p19" or "fg=a97 bg=a44 1" (p: palette index, a: ANSI SGR code,
# rgb,r,g,b: direct colour, d: default; then the SGR numbers of bold, blink,
# reverse and the like). The pane's escape codes only mark changes, so the
# state is followed from the top of the pane.
tmux_cell_sgr() {
  tmux_cmd capture-pane -p -e -t "$E2E_PANE" | perl -e '
    use strict; use warnings;
    binmode STDIN, ":utf8";
    my ($want_row, $want_col) = @ARGV;
    my ($fg, $bg, %flag) = ("d", "d");
    my $row = 0;
    sub state { return "fg=$fg bg=$bg" . join("", map { " $_" } sort keys %flag); }
    while (my $line = <STDIN>) {
      $row++;
      chomp $line;
      my $col = 0;
      while (length $line) {
        if ($line =~ s/^\e\[([0-9;:]*)m//) {
          my @p = split /[;:]/, ($1 eq "" ? "0" : $1);
          while (@p) {
            my $c = shift @p;
            $c = 0 if $c eq "";
            if ($c == 0) { ($fg, $bg, %flag) = ("d", "d"); }
            elsif ($c == 38 || $c == 48) {
              my $kind = shift(@p) // 5;
              my $v = $kind == 5 ? "p" . (shift(@p) // 0)
                                 : join(",", "rgb", map { shift(@p) // 0 } 1 .. 3);
              if ($c == 38) { $fg = $v } else { $bg = $v }
            }
            elsif ($c == 39) { $fg = "d" }
            elsif ($c == 49) { $bg = "d" }
            elsif (($c >= 30 && $c <= 37) || ($c >= 90 && $c <= 97)) { $fg = "a$c" }
            elsif (($c >= 40 && $c <= 47) || ($c >= 100 && $c <= 107)) { $bg = "a$c" }
            elsif ($c >= 1 && $c <= 9) { $flag{$c} = 1 }
            elsif ($c == 22) { delete @flag{1, 2} }
            elsif ($c >= 23 && $c <= 29) { delete $flag{$c - 20} }
          }
          next;
        }
        next if $line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//;
        $line =~ s/^(.)//s;
        $col++;
        if ($row == $want_row && $col == $want_col) { print state(), "\n"; exit 0; }
      }
      if ($row == $want_row) { print state(), " past-end\n"; exit 0; }
    }
    print "no-such-cell\n";
  ' "$1" "$2"
}

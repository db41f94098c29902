#!/usr/bin/env bash
# tools/ensure-deps.sh names, for each list asked, the missing packages of
# that list and of no other. The commands a list looks for are hidden behind
# a PATH that holds only the few given here (and no apt-get, so the script
# prints its apt-get line and installs nothing, even as root): those
# packages must be named. The files a list looks for are those of this
# machine: their packages may be named, but only in their own list.
set -u
script=$1/tools/ensure-deps.sh
bin=$(mktemp -d)
trap 'rm -rf -- "$bin"' EXIT
for tool in bash env id ls cmake ninja g++; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
fail() { echo "FAIL: $*" >&2; exit 1; }

# lists | named: packages of commands not in PATH | may be named: packages of files
cases=(
  "build||libncurses-dev libsdl2-dev console-cyrillic ncurses-term"
  "test|tmux fp-compiler xvfb xauth xdotool x11-xkb-utils ncurses-bin perl desktop-file-utils chromium chromium-driver|libgtest-dev xkb-data libx11-dev python3-selenium"
  "build test|tmux fp-compiler xvfb xauth xdotool x11-xkb-utils ncurses-bin perl desktop-file-utils chromium chromium-driver|libncurses-dev libsdl2-dev console-cyrillic ncurses-term libgtest-dev xkb-data libx11-dev python3-selenium"
  "bench||libbenchmark-dev"
  "fuzz|clang|libclang-rt-dev"
  "web|emscripten|"
)
for row in "${cases[@]}"; do
  IFS='|' read -r lists named may <<<"$row"
  code=0
  # shellcheck disable=SC2086 # the lists are words
  said=$(PATH=$bin "$bin/bash" "$script" $lists 2>&1) || code=$?
  got=$(sed -n 's/^Missing packages\. Run as root: apt-get install -y //p' <<<"$said")
  if [ -z "$got" ]; then
    [ "$code" = 0 ] && [ -z "$said" ] || fail "$lists: exit code $code, said '$said'"
  else
    [ "$code" = 1 ] || fail "$lists: exit code $code with packages missing"
  fi
  for package in $named; do
    [[ " $got " == *" $package "* ]] || fail "$lists: $package not named in '$got'"
  done
  for package in $got; do
    [[ " $named $may " == *" $package "* ]] || fail "$lists: $package named, which is of another list"
  done
done
code=0
PATH=$bin "$bin/bash" "$script" everything >/dev/null 2>&1 || code=$?
[ "$code" = 2 ] || fail "an unknown list: exit code $code, want 2"
echo "ok"

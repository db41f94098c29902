#!/usr/bin/env bash
# Installs what the build and the tests need when it is missing: Debian
# packages when run as root, otherwise the exact apt-get line is printed.
set -u
missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

need_cmd cmake cmake
need_cmd ninja ninja-build
need_cmd g++ g++
need_cmd tmux tmux
need_file /usr/include/gtest/gtest.h libgtest-dev
need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
need_file /usr/include/term.h libncurses-dev
need_file /usr/include/SDL2/SDL.h libsdl2-dev
need_file /usr/share/console-cyrillic/866_8x16.psf console-cyrillic
need_cmd clang clang
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
  || missing+=(libclang-rt-dev)
need_cmd fpc fp-compiler
need_cmd Xvfb xvfb
need_cmd xauth xauth
need_cmd xdotool xdotool
need_cmd setxkbmap x11-xkb-utils
need_file /usr/share/X11/xkb/symbols/ru xkb-data
need_file /usr/include/X11/Xlib.h libx11-dev
# The course for the browser and its test in a real browser.
need_cmd em++ emscripten
need_cmd chromium chromium
need_cmd chromedriver chromium-driver
need_file /usr/lib/python3/dist-packages/selenium python3-selenium
command -v infocmp >/dev/null 2>&1 || missing+=(ncurses-bin)
[ -e /usr/share/terminfo/x/xterm-256color ] || [ -e /lib/terminfo/x/xterm-256color ] \
  || missing+=(ncurses-term)

[ ${#missing[@]} -eq 0 ] && exit 0
line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq "${missing[@]}" >/dev/null \
    || { echo "Installation failed; run: $line" >&2; exit 1; }
else
  echo "Missing packages. Run as root: $line" >&2
  exit 1
fi

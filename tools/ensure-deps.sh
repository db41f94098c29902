#!/usr/bin/env bash
# Installs what a make target needs when it is missing: Debian packages when
# run as root, otherwise the exact apt-get line is printed.
#
# Usage: tools/ensure-deps.sh LIST...   LIST: build, test, bench, fuzz, web
#   build  building the course and running it (make, make run, make install)
#   test   the tests besides (make test, make sanitize)
#   bench  the benchmarks besides (make bench)
#   fuzz   the fuzz targets besides (make fuzz)
#   web    the course for the browser besides (make web)
set -u
missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

build_list() {
  need_cmd cmake cmake
  need_cmd ninja ninja-build
  need_cmd g++ g++
  need_file /usr/include/term.h libncurses-dev
  need_file /usr/include/SDL2/SDL.h libsdl2-dev
  need_file /usr/share/console-cyrillic/866_8x16.psf console-cyrillic
  [ -e /usr/share/terminfo/x/xterm-256color ] || [ -e /lib/terminfo/x/xterm-256color ] \
    || missing+=(ncurses-term)
}

test_list() {
  need_cmd tmux tmux
  need_file /usr/include/gtest/gtest.h libgtest-dev
  need_cmd fpc fp-compiler
  need_cmd Xvfb xvfb
  need_cmd xauth xauth
  need_cmd xdotool xdotool
  need_cmd setxkbmap x11-xkb-utils
  need_file /usr/share/X11/xkb/symbols/ru xkb-data
  need_file /usr/include/X11/Xlib.h libx11-dev
  need_cmd infocmp ncurses-bin
  # The window's screenshots are read by a Perl script with Encode, which
  # perl-base alone does not have.
  perl -MEncode -e 1 >/dev/null 2>&1 || missing+=(perl)
  need_cmd desktop-file-validate desktop-file-utils
  # The course's page in a real browser.
  need_cmd chromium chromium
  need_cmd chromedriver chromium-driver
  need_file /usr/lib/python3/dist-packages/selenium python3-selenium
}

bench_list() {
  need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
}

fuzz_list() {
  need_cmd clang clang
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
    || missing+=(libclang-rt-dev)
}

web_list() {
  need_cmd em++ emscripten
}

[ $# -gt 0 ] || set -- build
for list in "$@"; do
  case $list in
    build|test|bench|fuzz|web) "${list}_list" ;;
    *) echo "usage: $0 build|test|bench|fuzz|web..." >&2; exit 2 ;;
  esac
done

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

#!/usr/bin/env bash
# Builds the course for the browser with Debian's emscripten into a folder
# that any static web server serves.
#
# Usage: tools/web/build.sh <build folder> <page folder> <NIMBO.HLP>
#
# emscripten runs its JavaScript optimiser with node and the node modules of
# Debian (acorn and its plugins, in /usr/share/nodejs). Whatever node comes
# first on the PATH (another installation, a version manager's), the build
# takes Debian's /usr/bin/node and shows it Debian's modules; it needs no
# network.
set -eu
build=${1:?usage: build.sh <build folder> <page folder> <NIMBO.HLP>}
page=${2:?usage: build.sh <build folder> <page folder> <NIMBO.HLP>}
help=${3:?usage: build.sh <build folder> <page folder> <NIMBO.HLP>}
top=$(cd "$(dirname "$0")/../.." && pwd)

command -v emcmake >/dev/null || { echo "build.sh: emcmake is missing (apt-get install emscripten)" >&2; exit 1; }
export EM_NODE_JS=/usr/bin/node
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S "$top/web" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DNIMBO_WEB_DIR="$page" -DNIMBO_HELP_FILE="$help" >/dev/null
cmake --build "$build"

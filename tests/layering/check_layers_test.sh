#!/usr/bin/env bash
# The layer check on small planted source trees: each case is one file with
# one include, and whether the check must refuse it.
set -u
check="$(dirname "$0")/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# file (under src/) | its include line | refused (1) or accepted (0)
cases=(
  'screen/keys.cpp|#include "shell/startup.h"|1'
  'runtime/pascalfile.h|#include "lesson/vartable.h"|1'
  'runtime/random.h|#include "console/host.h"|1'
  'lesson/lessonrun.cpp|#include "lessons/lessons.h"|1'
  'lessons/basic/sets.cpp|  #  include "shell/state.h"|1'
  'console/terminal_host.cpp|#include "runtime/scratchfiles.h"|0'
  'lessons/topics/stacks.cpp|#include "lesson/stackview.h"|0'
  'menu/menu.cpp|#include "menu/menu.h"|0'
  'shell/startup.cpp|#include "lessons/lessons.h"|0'
  'screen/keys.cpp|#include <string>|0'
  'screen/keys.cpp|#include "gtest/gtest.h"|0'
  'main.cpp|#include "shell/startup.h"|0'
  'fuzz/decoder.cpp|#include "runtime/cp866.h"|1'
  'screen/keys.cpp|#include "../shell/startup.h"|1'
  'lesson/lessonrun.cpp|#include "./../lessons/lessons.h"|1'
  'runtime/random.h|#include <console/host.h>|1'
  'screen/keys.cpp|#include "../../tests/support/run_dir.h"|1'
  'lessons/basic/sets.cpp|#include "../../lesson/vartable.h"|0'
  'screen/keys.cpp|#include <gtest/gtest.h>|0'
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file include refused <<< "$entry"
  rm -rf "$work/src"
  mkdir -p "$work/src/$(dirname "$file")" "$work/src/screen"
  printf '// a planted source\n%s\n' "$include" > "$work/src/$file"
  output=$(bash "$check" "$work/src")
  status=$?
  if [ "$refused" = 1 ]; then
    if [ "$status" -ne 1 ] || ! grep -qF "src/$(dirname "$file")" <<< "$output"; then
      echo "FAIL: $file with '$include' is not refused (status $status): $output"
      failed=1
    fi
  elif [ "$status" -ne 0 ] || [ -n "$output" ]; then
    echo "FAIL: $file with '$include' is refused (status $status): $output"
    failed=1
  fi
done

# A refusal names the file, the line and both layers.
rm -rf "$work/src"
mkdir -p "$work/src/menu"
printf '#include "menu/menu.h"\n#include "lesson/input.h"\n' > "$work/src/menu/menu.cpp"
expected='src/menu/menu.cpp:2: menu includes lesson/input.h of the higher layer lesson'
output=$(bash "$check" "$work/src")
[ "$output" = "$expected" ] || { echo "FAIL: the refusal reads '$output', not '$expected'"; failed=1; }

[ "$failed" -eq 0 ] && echo ok
exit "$failed"

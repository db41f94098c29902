#!/usr/bin/env bash
# Every include of the course's sources points down the layers (or stays in
# its own layer): runtime < console < screen < menu < lesson < lessons <
# shell. A file of src/<layer>/ (at any depth) may include "<other>/..."
# (or <other/...>, or a path through ../ that comes to src/<other>/) only
# for an <other> below or equal to <layer>; a path that leaves src/ is
# refused. A folder of src/ outside this order is refused too, so that a
# new one gets its place first. Files right in src/ (main.cpp) stand above
# every layer.
#
# Usage: check_layers.sh <src folder>. Prints one line per fault and exits
# with 1 when there is any, 0 otherwise.
set -u
src=${1:?usage: check_layers.sh <src folder>}
layers=(runtime console screen menu lesson lessons shell)

rank_of() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

faults=0
for dir in "$src"/*/; do
  layer=$(basename "$dir")
  if [ "$(rank_of "$layer")" -lt 0 ]; then
    echo "src/$layer/: a folder outside the layer order (${layers[*]})"
    faults=$((faults + 1))
  fi
done

while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  layer=${relative%%/*}
  own=$(rank_of "$layer")
  [ "$own" -lt 0 ] && continue
  while IFS=: read -r line target; do
    [ -n "$target" ] || continue
    # A path that climbs (../) or starts at the file's own folder (./) is
    # the path it names under src/; one that leaves src/ is refused.
    case "$target" in
      ../*|./*|*/../*|*/./*)
        resolved=$(realpath -m --relative-to="$src" "$(dirname "$file")/$target")
        case "$resolved" in
          ../*|..)
            echo "src/$relative:$line: $layer includes $target outside the course's sources"
            faults=$((faults + 1))
            continue
            ;;
        esac
        target=$resolved
        ;;
    esac
    other=${target%%/*}
    [ "$other" = "$target" ] && continue  # a header without a folder
    rank=$(rank_of "$other")
    [ "$rank" -lt 0 ] && continue          # not one of the course's folders
    if [ "$rank" -gt "$own" ]; then
      echo "src/$relative:$line: $layer includes $target of the higher layer $other"
      faults=$((faults + 1))
    fi
  done < <(awk '/^[ \t]*#[ \t]*include[ \t]*["<]/ {
                 target = $0; sub(/^[^"<]*["<]/, "", target); sub(/[">].*/, "", target)
                 print FNR ":" target }' "$file")
done < <(find "$src" -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

[ "$faults" -eq 0 ] || exit 1
exit 0

#!/usr/bin/env bash
# The installed `nimbo` and the learner's course folder: the folder is made
# the learner's alone (one of someone else's is refused), a copy that is
# damaged or not the learner's own is copied anew with the saved settings
# kept, and whatever stops `nimbo` is said in Russian, ends with a non-zero
# exit and leaves no temporary copy behind. Each case runs `nimbo --help`
# (the course prints its usage and ends) in a fresh data folder.
set -u
export LANG=C.UTF-8 LC_ALL=C.UTF-8
build=$(cd "$1/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
dest=$work/dest
nimbo=$dest/usr/bin/nimbo
installed=$dest/usr/share/nimbo
root=false
[ "$(id -u)" -eq 0 ] && root=true

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
  || fail "install failed: $(cat "$work/install.log")"

# Runs nimbo with the learner's data folder $1; its exit code in $code, what
# it wrote in $out and $err.
run_nimbo() {
  code=0
  XDG_DATA_HOME=$1 "$nimbo" --help >"$work/out" 2>"$work/err" || code=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
# The temporary copies left anywhere under $1.
leftovers() { find "$1" -name '.*.??????' 2>/dev/null; }
# The byte of the saved hexadecimal/binary display in the settings block,
# which follows the marker 1300 bytes before the end of the file.
flag_at() { echo $(( $(stat -c %s "$1") - 1300 + 26 )); }
hex_flag() { od -An -tu1 -j "$(flag_at "$1")" -N1 "$1" | tr -d ' '; }
# Writes the bytes $3 (a printf format) into the file $1 at offset $2.
poke() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }
set_hex_flag() { poke "$1" "$(flag_at "$1")" '\001'; }
# True when the program file $1 is the installed one but for its settings.
same_program() {
  local at=$(( $(stat -c %s "$1") - 1300 + 25 ))
  [ "$(stat -c %s "$1")" = "$(stat -c %s "$installed/NIMBO.EXE")" ] &&
    cmp -s -n "$at" "$1" "$installed/NIMBO.EXE" &&
    cmp -s -i $(( at + 159 )) "$1" "$installed/NIMBO.EXE"
}

# ---- What stops nimbo: one Russian line, exit 1, nothing left behind. ----
# Each case gets a fresh $w; the data folder is $w/data unless it sets $data.
plant_tmpfs() {
  mkdir -p "$data"
  # A disk that holds the help file but not the program.
  mount -t tmpfs -o size=300k nimbo-full "$data"
}
# The mount goes into a mount namespace of its own (for a user who is not
# root, in a user namespace of its own too, where one may be made).
if $root; then in_own_mounts=(unshare -m); else in_own_mounts=(unshare -rm); fi
full_disk_possible() { "${in_own_mounts[@]}" true 2>/dev/null; }
cases=(
  # name|how|what the message says
  "data folder is a file|: >\"\$w/data\"|\$w/data - не папка"
  "data folder lies under a file|: >\"\$w/file\"; data=\$w/file/data|не удалось создать папку \$w/file/data"
  "course folder is a link|mkdir -p \"\$w/data\" \"\$w/elsewhere\"; ln -s \"\$w/elsewhere\" \"\$w/data/nimbo\"|\$w/data/nimbo - ссылка, а не папка"
  "course folder is a file|mkdir -p \"\$w/data\"; : >\"\$w/data/nimbo\"|\$w/data/nimbo - не папка"
  "a directory at the help file's name|mkdir -p \"\$w/data/nimbo/NIMBO.HLP/inside\"|\$w/data/nimbo/NIMBO.HLP - папка, а не файл курса"
  "a directory at the program's name|mkdir -p \"\$w/data/nimbo/NIMBO.EXE\"|\$w/data/nimbo/NIMBO.EXE - папка, а не файл курса"
  "the file size limit below the program's size|limit=64|не удалось записать копию NIMBO.EXE в \$w/data/nimbo (нет места на диске?)"
)
$root && cases+=(
  "a course folder of another user's|mkdir -p \"\$w/data/nimbo\"; chown 65534 \"\$w/data/nimbo\"|\$w/data/nimbo - папка другого пользователя"
)
full_disk_possible && cases+=(
  "a full disk|disk=full|не удалось записать копию NIMBO.EXE в \$w/data/nimbo (нет места на диске?)"
)
n=0
for row in "${cases[@]}"; do
  IFS='|' read -r what how said <<<"$row"
  [ -n "$said" ] && [[ $said != *'|'* ]] || fail "a bad row: $row"
  n=$((n + 1))
  w=$work/case$n
  mkdir -p "$w"
  data=$w/data limit=unlimited disk=
  eval "$how"
  said=$(eval "echo \"$said\"")
  if [ "$disk" = full ]; then
    code=0
    "${in_own_mounts[@]}" bash -c "$(declare -f plant_tmpfs); data='$data'; plant_tmpfs &&
      XDG_DATA_HOME='$data' '$nimbo' --help >'$work/out' 2>'$work/err'; code=\$?;
      find '$data' -name '.*.??????' >'$w/left'; exit \$code" || code=$?
    out=$(cat "$work/out") err=$(cat "$work/err") left=$(cat "$w/left")
  else
    code=0
    (ulimit -f "$limit"; XDG_DATA_HOME=$data exec "$nimbo" --help) >"$work/out" 2>"$work/err" || code=$?
    out=$(cat "$work/out") err=$(cat "$work/err") left=$(leftovers "$w")
  fi
  [ "$code" -eq 1 ] || fail "$what: exit code $code, want 1 (said: $err)"
  [ "$err" = "nimbo: $said; курс не запущен" ] \
    || fail "$what: said '$err', want 'nimbo: $said; курс не запущен'"
  [ -z "$out" ] || fail "$what: the course ran: $out"
  [ -z "$left" ] || fail "$what: temporary copies left: $left"
done

# ---- The course folder is the learner's alone, whatever mode it had. ----
for mode in 777 775 755 750 711 700; do
  w=$work/mode$mode
  mkdir -p "$w/data/nimbo"
  chmod "$mode" "$w/data/nimbo"
  run_nimbo "$w/data"
  [ "$code" -eq 0 ] || fail "a course folder of mode $mode: nimbo failed: $err"
  [ "$(stat -c %a "$w/data/nimbo")" = 700 ] \
    || fail "a course folder of mode $mode is left at $(stat -c %a "$w/data/nimbo")"
done
# The folders made above the course folder are closed to others too.
w=$work/made
run_nimbo "$w/new/data"
[ "$code" -eq 0 ] || fail "a new data folder: nimbo failed: $err"
for made in "$w/new" "$w/new/data" "$w/new/data/nimbo"; do
  [ "$(stat -c %a "$made")" = 700 ] || fail "$made was made open to others ($(stat -c %a "$made"))"
done

# ---- Another user's program put in place of the course, with the copy
# stamps of an earlier nimbo forged to match, is not run. ----
w=$work/planted
data=$w/data
run_nimbo "$data"
chmod 777 "$data/nimbo"
printf '#!/bin/sh\n: >"%s"\n' "$w/planted-ran" >"$data/nimbo/NIMBO.EXE"
chmod 755 "$data/nimbo/NIMBO.EXE"
for f in "$installed"/*; do
  echo "${f##*/} $(stat -c '%y %s' "$f")"
done >"$data/nimbo/.installed"
if $root; then chown 65534 "$data/nimbo/NIMBO.EXE" "$data/nimbo/.installed"; fi
run_nimbo "$data"
[ "$code" -eq 0 ] || fail "nimbo failed after the planted program: $err"
[ ! -e "$w/planted-ran" ] || fail "the planted NIMBO.EXE ran"
cmp -s "$data/nimbo/NIMBO.EXE" "$installed/NIMBO.EXE" || fail "the planted NIMBO.EXE stays"
[ -O "$data/nimbo/NIMBO.EXE" ] || fail "the learner's NIMBO.EXE is not the learner's own"

# ---- What a copy killed halfway left goes once it is over a minute old; a
# fresh one may be another nimbo's copy being written, and stays. ----
data=$work/killed
run_nimbo "$data"
head -c 5000 "$installed/NIMBO.EXE" >"$data/nimbo/.NIMBO.EXE.k1ll3d"
touch -d '-2 minutes' "$data/nimbo/.NIMBO.EXE.k1ll3d"
head -c 5000 "$installed/NIMBO.HLP" >"$data/nimbo/.NIMBO.HLP.wr1t1n"
ln -s "$data/nimbo/NIMBO.HLP" "$data/nimbo/.NIMBO.HLP.l1nk3d"
touch -h -d '-2 minutes' "$data/nimbo/.NIMBO.HLP.l1nk3d"
run_nimbo "$data"
[ "$code" -eq 0 ] || fail "nimbo failed beside the copies left: $err"
[ ! -e "$data/nimbo/.NIMBO.EXE.k1ll3d" ] || fail "the copy a killed nimbo left stays"
[ -e "$data/nimbo/.NIMBO.HLP.wr1t1n" ] || fail "a fresh copy, maybe being written, went"
[ -L "$data/nimbo/.NIMBO.HLP.l1nk3d" ] || fail "a link under a copy's name went"

# ---- Damaged copies are copied anew, the saved settings kept; a copy that
# differs only in its settings is the learner's and stays. ----
damage_cases=(
  # name|file|how|copied anew?
  "a help file with a byte changed|NIMBO.HLP|poke NIMBO.HLP 100 X|yes"
  "a help file cut short|NIMBO.HLP|truncate -s 1000 NIMBO.HLP|yes"
  "an empty help file|NIMBO.HLP|: >NIMBO.HLP|yes"
  "a Pascal source with a line added|ECHOLAB.PAS|echo '{ added }' >>ECHOLAB.PAS|yes"
  "a program with a byte changed in its code|NIMBO.EXE|poke NIMBO.EXE 1000 X|yes"
  "a program with a byte changed after its settings|NIMBO.EXE|poke NIMBO.EXE \$((\$(stat -c %s NIMBO.EXE) - 5)) X|yes"
  "a program with bytes added|NIMBO.EXE|printf 'XYZ' >>NIMBO.EXE|yes"
  "a program that may not be run|NIMBO.EXE|chmod 600 NIMBO.EXE|yes"
  "a program that differs only in its settings|NIMBO.EXE|poke NIMBO.EXE \$((\$(flag_at NIMBO.EXE) + 1)) '\\002'|no"
  "a help file as installed|NIMBO.HLP|:|no"
)
$root && damage_cases+=(
  "a help file as installed but of another user's|NIMBO.HLP|chown 65534 NIMBO.HLP|yes"
)
n=0
for row in "${damage_cases[@]}"; do
  IFS='|' read -r what file how anew <<<"$row"
  [ -n "$how" ] && [[ $anew =~ ^(yes|no)$ ]] || fail "a bad row: $row"
  n=$((n + 1))
  data=$work/damage$n
  run_nimbo "$data"
  course=$data/nimbo
  [ -f "$course/$file" ] || continue  # a file the build did not lay out
  set_hex_flag "$course/NIMBO.EXE"
  (cd "$course" && eval "$how")
  before=$(stat -c %i "$course/$file")
  run_nimbo "$data"
  [ "$code" -eq 0 ] || fail "$what: nimbo failed: $err"
  if [ "$anew" = yes ]; then
    [ "$(stat -c %i "$course/$file")" != "$before" ] || fail "$what: not copied anew"
  else
    [ "$(stat -c %i "$course/$file")" = "$before" ] || fail "$what: copied anew"
  fi
  if [ "$file" = NIMBO.EXE ]; then
    same_program "$course/NIMBO.EXE" || fail "$what: the copy differs from the installed program"
    [ -x "$course/NIMBO.EXE" ] || fail "$what: the copy may not be run"
  else
    cmp -s "$course/$file" "$installed/$file" || fail "$what: the copy differs from the installed file"
  fi
  [ -O "$course/$file" ] || fail "$what: the copy is not the learner's own"
  [ "$(hex_flag "$course/NIMBO.EXE")" = 1 ] || fail "$what: the saved settings were lost"
  [ -z "$(leftovers "$data")" ] || fail "$what: temporary copies left: $(leftovers "$data")"
done

echo "ok"

#!/usr/bin/env bash
# scripts/run as a new user meets it, in a fresh copy of the tree's scripts
# with cmake, wine and the set-up standing in (each records how it was
# called): a missing image, or one that is no .cue or .chd, is said within a
# second and nothing is installed or built; with an image only the program
# is built, and it is started on the image's full path.
#   scripts_run_test.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

clone="$work/clone"
mkdir -p "$clone/scripts" "$work/bin"
cp "$root/scripts/run" "$clone/scripts/run"
calls="$work/calls"
for stand_in in "$clone/scripts/setup" "$clone/scripts/wine_prefix" "$work/bin/cmake" "$work/bin/wine"; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n' "$(basename "$stand_in")" "$calls" >"$stand_in"
  chmod +x "$stand_in"
done
export PATH="$work/bin:$PATH"

cd "$work"
for image in missing.cue game.iso; do
  [ "$image" = game.iso ] && : >game.iso
  rm -f "$calls"
  start=$(date +%s%N)
  rc=0
  "$clone/scripts/run" "$image" 2>"$work/err" || rc=$?
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$rc" = 2 ] || fail "$image: exit code $rc"
  [ "$took" -lt 1000 ] || fail "$image: took $took ms"
  [ ! -e "$calls" ] || fail "$image: ran $(cat "$calls")"
  [ ! -e "$clone/build" ] || fail "$image: made build/"
  case "$image" in
    missing.cue) grep -qx "scripts/run: there is no disc image missing.cue" "$work/err" || fail "said: $(cat "$work/err")" ;;
    game.iso) grep -q "^scripts/run: game.iso is not a .cue or .chd file" "$work/err" || fail "said: $(cat "$work/err")" ;;
  esac
done

mkdir -p "$work/disc"
: >"$work/disc/My Game.CUE"
rm -f "$calls"
(cd "$work/disc" && "$clone/scripts/run" "My Game.CUE" --no-pgxp) >/dev/null 2>&1 || fail "a run with an image failed"
want="setup 
cmake --preset windows
cmake --build --preset windows -j $(nproc) --target tarecomp
wine_prefix 
wine build/windows/tarecomp.exe --data $clone/build/data --disc $work/disc/My Game.CUE --no-pgxp"
[ "$(cat "$calls")" = "$want" ] || fail "calls: $(cat "$calls")"
# A relative --data (and --disc) counts from the folder the command was typed
# in, not from the clone the script enters.
rm -f "$calls"
(cd "$work/disc" && "$clone/scripts/run" "My Game.CUE" --data "saves here" --disc ../other.cue) >/dev/null 2>&1 ||
  fail "a run with --data failed"
last=$(tail -n 1 "$calls")
want="wine build/windows/tarecomp.exe --disc $work/disc/My Game.CUE --data $work/disc/saves here --disc $work/other.cue"
[ "$last" = "$want" ] || fail "with --data: $last"
echo "scripts/run: a missing or wrong image said at once, otherwise the program alone built and started"

#!/usr/bin/env bash
# The release package as a player gets it: made by scripts/package, unpacked
# into an empty folder and started there under wine without a disc. The
# program must say "No disc image found." in its box and end with code 2; the
# zip's file list (the player's README.txt, not the developers' README) and
# the version (zip name, version record, log, program) must agree; the
# launcher window, its About box and the settings file must carry the
# product's one name; and a full data folder must be said in a box. Then the
# updater puts the same zip over a copy a player has played, and the player's
# files stay as they were.
#   package_test.sh BUILD_DIR BOX_READER_EXE APPLY_UPDATE_EXE
set -euo pipefail
build=$1
reader=$2
applier=$3
root=$(cd "$(dirname "$0")/.." && pwd)
work="$build/package_test"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

lines=$("$root/scripts/package" "$build" "$work/out")
zip=$(echo "$lines" | sed -n 1p)
version=$(cat "$build/version.txt")
name="TorviAncalaEnhanced-$version-windows-x64"
[ "$(basename "$zip")" = "$name.zip" ] || fail "zip named $(basename "$zip")"
grep -q "^SHA-256 $(sha256sum "$zip" | cut -d' ' -f1)$" <<<"$lines" || fail "SHA-256 line: $lines"

want="$name/README.txt
$name/tarecomp.exe
$name/tarecomp.ini.default"
got=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
[ "$got" = "$want" ] || fail "zip holds: $got"

# The player's README: what to supply, what to start, how to turn the
# release check off; none of the developers' build notes.
readme=$(python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())' \
  "$zip" "$name/README.txt")
for says in "Torvi Ancala Enhanced" "Version $version" "Torvi Ancala (USA), KVUS-70813" "tarecomp.exe" \
  "check=0" "tarecomp.log"; do
  grep -qF -- "$says" <<<"$readme" || fail "README.txt lacks: $says"
done
for not in "scripts/test" "## " "cmake"; do
  grep -qF -- "$not" <<<"$readme" && fail "README.txt holds the developers' $not"
done
# Here-strings and expansions, not pipes: under pipefail a writer cut off by
# a reader that stops early (head, grep -q) fails the pipeline at random.
[[ ${readme%%$'\n'*} == *$'\r' ]] || fail "README.txt's lines do not end in CR LF"

# Two empty levels above, so that the program's disc search (its folder and
# two above, with their subfolders) finds nothing of the rest of the build.
place="$work/a/b/Jeux é"
mkdir -p "$place"
unzip -q "$zip" -d "$place"
dir="$place/$name"

python3 - "$dir/tarecomp.exe" "$version" <<'PY' || fail "version record"
import sys
data = open(sys.argv[1], "rb").read()
key = "ProductVersion".encode("utf-16-le") + b"\0\0"
at = data.find(key)
assert at >= 0, "no ProductVersion"
at += len(key)
at += (-at) % 4  # the value starts on a 32-bit boundary
value = data[at:at + 64].decode("utf-16-le", "replace").split("\0")[0]
assert value == sys.argv[2], value
PY

cd "$dir"
WINEDEBUG=-all wine tarecomp.exe --no-launcher >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
box=$(WINEDEBUG=-all wine "$reader" 120) || { kill "$pid" 2>/dev/null; fail "no box came"; }
rc=0
wait "$pid" || rc=$?
[ "$rc" = 2 ] || fail "exit code $rc"
grep -q "^No disc image found\." <<<"$box" || fail "box said: $box"
grep -qF "Start tarecomp with --launcher to choose it" <<<"$box" || fail "box names no way to pick: $box"
grep -q "^usage: tarecomp \[--disc" "$work/err.txt" || fail "no usage on the error stream"
head -1 tarecomp.log | grep -q "^Torvi Ancala Enhanced $version, " || fail "log begins: $(head -1 tarecomp.log)"
[ -f tarecomp.ini ] || fail "no settings file written"
for settings in tarecomp.ini tarecomp.ini.default; do
  [ "$(head -1 "$settings")" = "; Torvi Ancala Enhanced settings" ] || fail "$settings begins: $(head -1 "$settings")"
done

# The launcher window (no disc, so it opens; no release check) and its About box.
sed -i 's/^check=1/check=0/' tarecomp.ini
WINEDEBUG=-all wine tarecomp.exe >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
seen=$(WINEDEBUG=-all wine "$reader" --launcher 120 | tr -d "\r") || { kill "$pid" 2>/dev/null; fail "launcher: $seen"; }
rc=0
wait "$pid" || rc=$?
[ "$rc" = 0 ] || fail "the launcher closed without Play ended with $rc"
grep -qx "title: Torvi Ancala Enhanced" <<<"$seen" || fail "launcher window: $seen"
grep -qx "about: Torvi Ancala Enhanced" <<<"$seen" || fail "About box: $seen"

# A full data folder: a small file system filled to its last byte, in a
# namespace of the test's own with its own wine server over a copy-on-write
# view of the prefix (so the prefix itself is not written twice at once).
# Where the system lets no user make one, the step is left out.
if unshare -rm true 2>/dev/null; then
  prefix="${WINEPREFIX:-$HOME/.wine}"
  mkdir -p "$work/full" "$work/overlay/upper" "$work/overlay/work"
  full=$(WINEDEBUG=-all unshare -rm bash -s "$prefix" "$work" "$reader" <<'SH'
set -u
prefix=$1 work=$2 reader=$3
mount -t overlay overlay -o "lowerdir=$prefix,upperdir=$work/overlay/upper,workdir=$work/overlay/work" "$prefix" || exit 3
mount -t tmpfs -o size=64k none "$work/full" || exit 3
cat /dev/zero >"$work/full/filler" 2>/dev/null
wine tarecomp.exe --no-launcher --data "$work/full" >/dev/null 2>&1 &
wine "$reader" 120
# Then the run goes on to the box of no disc.
wine "$reader" 60 >/dev/null
wait
wineserver -w
SH
  ) || fail "no box for a full data folder: $full"
  grep -q "^The data folder can't be written:" <<<"$full" || fail "full data folder's box said: $full"
  grep -qF "Settings, saves and the log will not be kept." <<<"$full" || fail "full data folder's box said: $full"
else
  echo "(no full data folder here: this system lets no user make a file system)"
fi

# The updater over a played copy: an older program, the player's settings,
# logs, card and screenshot, and the files of the older release.
played="$place/played"
mkdir -p "$played/saves" "$played/screenshots"
printf 'older program' >"$played/tarecomp.exe"
printf 'older readme' >"$played/README.md"
printf '; older built-in settings\n' >"$played/tarecomp.ini.default"
printf '[game]\ndisc="C:\\Games\\TA\\game.cue"\n' >"$played/tarecomp.ini"
printf 'this run' >"$played/tarecomp.log"
printf 'the run before' >"$played/tarecomp.log.1"
printf 'card' >"$played/saves/card1.mcd"
printf 'shot' >"$played/screenshots/shot.bmp"
mine="tarecomp.ini tarecomp.log tarecomp.log.1 saves/card1.mcd screenshots/shot.bmp"
mkdir -p "$work/mine"
for f in $mine; do mkdir -p "$work/mine/$(dirname "$f")"; cp "$played/$f" "$work/mine/$f"; done
cp "$zip" "$work/update.zip"  # the updater removes the zip it put in
said=$(WINEDEBUG=-all wine "$applier" "$(winepath -w "$work/update.zip")" "$(winepath -w "$played/tarecomp.exe")" | tr -d '\r') ||
  fail "the updater refused its own package: $said"
[ "$said" = applied ] || fail "the updater said: $said"
for f in $mine; do cmp -s "$played/$f" "$work/mine/$f" || fail "the update changed the player's $f"; done
for f in tarecomp.exe README.txt tarecomp.ini.default; do
  unzip -p "$zip" "$name/$f" | cmp -s - "$played/$f" || fail "$f is not the package's after the update"
done
[ ! -e "$played/.update-new" ] || fail "the update left its staging folder"
echo "package $name: box, exit code 2, version $version, README.txt, one name agree; the updater puts it over a played copy"

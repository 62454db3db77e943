#!/usr/bin/env bash
# The release package as a player gets it: made by scripts/package, unpacked
# into an empty folder and started there under wine without a disc. The
# program must say "No disc image found." in its box and end with code 2, and
# the zip's file list and the version (zip name, version record, log, program)
# must agree. Then the updater puts the same zip over a copy a player has
# played, and the player's files stay as they were.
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
echo "$lines" | grep -q "^SHA-256 $(sha256sum "$zip" | cut -d' ' -f1)$" || fail "SHA-256 line: $lines"

want="$name/README.md
$name/tarecomp.exe
$name/tarecomp.ini.default"
got=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
[ "$got" = "$want" ] || fail "zip holds: $got"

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
echo "$box" | grep -q "^No disc image found\." || fail "box said: $box"
grep -q "^usage: tarecomp --disc" "$work/err.txt" || fail "no usage on the error stream"
head -1 tarecomp.log | grep -q "^Torvi Ancala Enhanced $version, " || fail "log begins: $(head -1 tarecomp.log)"
[ -f tarecomp.ini ] || fail "no settings file written"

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
for f in tarecomp.exe README.md tarecomp.ini.default; do
  unzip -p "$zip" "$name/$f" | cmp -s - "$played/$f" || fail "$f is not the package's after the update"
done
[ ! -e "$played/.update-new" ] || fail "the update left its staging folder"
echo "package $name: box, exit code 2, version $version agree; the updater puts it over a played copy"

#!/usr/bin/env bash
# The release package as a player gets it: made by scripts/package, unpacked
# into an empty folder and started there under wine without a disc. The
# program must say "No disc image found." in its box and end with code 2, and
# the zip's file list and the version (zip name, version record, log, program)
# must agree.   package_test.sh BUILD_DIR BOX_READER_EXE
set -euo pipefail
build=$1
reader=$2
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
echo "package $name: box, exit code 2, version $version agree"

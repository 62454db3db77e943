#!/usr/bin/env python3
"""Checks that the lower layers do not include the headers of the layers above.

The run time stands in for the console: it reaches the host, the renderer, the
enhancements, the front end and the launcher only through the services record
the host fills in (runtime/services.h), never by including their headers.

usage: check_layers.py ROOT   (the source tree; exits 1 naming each offence)
"""
import pathlib
import re
import sys

# Folder: the folders whose headers its files must not include.
RULES = {
    "runtime": ("host", "render", "enhance", "frontend", "launcher"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def offences(root):
    for folder, above in sorted(RULES.items()):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".inc"):
                continue
            for no, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and m.group(1).split("/")[0] in above:
                    yield f"{path.relative_to(root)}:{no}: {folder}/ includes {m.group(1)}"


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = list(offences(pathlib.Path(sys.argv[1])))
    for f in found:
        print(f, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

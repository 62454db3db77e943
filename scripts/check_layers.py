#!/usr/bin/env python3
"""Checks that the lower layers do not include the headers of the layers above.

From the bottom: the run time stands in for the console; the settings record
and file (settings/) and the readers of pictures and archives (formats/) sit
on it; the renderer (render/) and the launcher (launcher/) on those; the host
drives them all. A lower layer reaches a higher one only through a services
record the higher one fills in (runtime/services.h, render/render_host.h, the
launcher's launcher/launcher_services.h), never by including its headers.
The libraries the executables share (game/common/) include no executable's
folder: a cell they need lies in their records or the shared headers.

usage: check_layers.py ROOT   (the source tree; exits 1 naming each offence)
"""
import pathlib
import re
import sys

# Folder: the folders whose headers its files must not include.
RULES = {
    "runtime": ("host", "render", "enhance", "frontend", "launcher", "settings", "formats"),
    "settings": ("host", "render", "launcher", "enhance", "frontend", "game"),
    "formats": ("host", "render", "launcher", "enhance", "frontend", "game"),
    "render": ("host",),
    "launcher": ("host", "render"),
    "game/common": ("game/boot", "game/taos", "game/tamain", "game/tamenu", "game/taend"),
}

# Folder: the headers of a refused folder that its files may include still:
# the launcher may reach the renderer through its services header alone.
ALLOWED = {
    "launcher": ("render/renderer_services.h",),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def refused(include, above):
    return any(include.startswith(folder + "/") for folder in above)


def offences(root):
    for folder, above in sorted(RULES.items()):
        allowed = ALLOWED.get(folder, ())
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".inc"):
                continue
            for no, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and refused(m.group(1), above) and m.group(1) not in allowed:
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

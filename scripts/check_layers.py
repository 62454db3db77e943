#!/usr/bin/env python3
"""Holds every folder of the tree to one table of layers.

From the bottom: the run time stands in for the console; the settings record
and file and the readers of pictures and archives sit on it; then the hook
points the translated code calls (declarations only); the libraries the
executables share, one above the other; the executables; the renderer; the
race enhancements and the HD front end; the launcher; the host, which fills
in every services record. A file may include its own folder, any folder of a
lower layer and the other folders of its own layer (but the executables,
which never name each other); a layer above is reached only through a
services record it fills in, never by including its headers. Relative
includes count as the file they name.

Folders of one layer must still not form a circle: a module (a header with
the sources of its name, `_win32` and `_headless` ones included) of one
folder that reaches a module of another which reaches it back is refused.

usage: check_layers.py ROOT            the tree; exits 1 naming each offence
       check_layers.py --table         the table as game/README.md shows it
       check_layers.py --self-test DIR plants an upward include (plain and
                                       relative) in every folder of a scratch
                                       tree under DIR; exits 1 if one passes
"""
import pathlib
import re
import sys

# Bottom first. A layer: its folders, and whether they may include each other.
LAYERS = (
    (("runtime",), True),
    (("settings", "formats"), True),
    (("game/hooks", "game"), True),
    (("game/common/support",), True),
    (("game/common/sdk",), True),
    (("game/common/engine",), True),
    (("game/common/maths", "game/common/text"), True),
    (("game/common/cars",), True),
    (("game/common/sound", "game/common/movies"), True),
    (("game/common/models",), True),
    (("game/common/menus",), True),
    (("game/common/cards",), True),
    (("game/boot", "game/taos", "game/tamain", "game/tamenu", "game/taend"), False),
    (("render",), True),
    (("enhance", "frontend"), True),
    (("launcher",), True),
    (("host",), True),
    (("tests", "bench", "fuzz"), True),
)

# What each layer is, for the table.
ROLES = {
    "runtime": "the console: processor record, memory, devices, BIOS, services records",
    "settings": "the settings record and file; the picture and archive readers",
    "game/hooks": "the hook points the translated code calls (declarations only); the wrap rule",
    "game/common/support": "the shared libraries' port helpers",
    "game/common/sdk": "the console's libraries",
    "game/common/engine": "the shared game engine",
    "game/common/maths": "maths and text drawing",
    "game/common/cars": "car data",
    "game/common/sound": "the sound driver; pictures and movies",
    "game/common/models": "the model renderers",
    "game/common/menus": "the menu framework",
    "game/common/cards": "the card manager and save records",
    "game/boot": "the five executables, none naming another",
    "render": "the renderer",
    "enhance": "the race enhancements and HD overlays; the HD front end and screens",
    "launcher": "the settings pages, launcher, updates and news",
    "host": "the window, input, start-up: fills in every services record",
    "tests": "tests, benchmarks and fuzz targets",
}

# Headers a lower layer may include from above: none today. A services header
# that must stay with the layer that fills it in would be named here.
ALLOWED = {}

SOURCES = (".cpp", ".h", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def folder_of(rel):
    """The table's folder of a path relative to the root, or None."""
    known = [f for layer, _ in LAYERS for f in layer]
    best = None
    for f in known:
        if rel == f or rel.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


def level_of(folder):
    for n, (layer, _) in enumerate(LAYERS):
        if folder in layer:
            return n
    return None


def resolve(root, path, name):
    """The tree path an include names: relative to the including file first,
    then to the root (the include path); generated headers by their name."""
    here = (path.parent / name).resolve()
    try:
        rel = here.relative_to(root.resolve())
        if here.exists() or name.startswith("."):
            return rel.as_posix()
    except ValueError:
        return None  # outside the tree: a system or library header
    return pathlib.PurePosixPath(name).as_posix()


def sources(root):
    for layer, _ in LAYERS:
        for f in layer:
            base = root / f
            if not base.is_dir():
                continue
            for path in sorted(base.rglob("*")):
                rel = path.relative_to(root).as_posix()
                if path.suffix in SOURCES and folder_of(rel) == f and "/build" not in "/" + rel:
                    yield path, rel, f


def includes(path):
    for no, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            yield no, m.group(1)


def module(rel):
    stem = rel.rsplit(".", 1)[0]
    return re.sub(r"_(win32|headless)$", "", stem)


def offences(root):
    root = root.resolve()
    graph = {}
    for path, rel, f in sources(root):
        mine = level_of(f)
        apart = not LAYERS[mine][1]
        for no, name in includes(path):
            target = resolve(root, path, name)
            if target is None:
                continue
            other = folder_of(target)
            if other is None:
                continue
            graph.setdefault(module(rel), set()).add(module(target))
            if other == f or target in ALLOWED.get(f, ()):
                continue
            theirs = level_of(other)
            if theirs > mine:
                yield f"{rel}:{no}: {f}/ includes {target}, a layer above it"
            elif theirs == mine and apart:
                yield f"{rel}:{no}: {f}/ includes {target}, of another executable"
    yield from circles(graph)


def circles(graph):
    """Circles of modules that span two folders (Tarjan's components)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        work = [(v, iter(sorted(graph.get(v, ()))))]
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        while work:
            node, it = work[-1]
            for w in it:
                if w not in index:
                    index[w] = low[w] = len(index)
                    stack.append(w)
                    on.add(w)
                    work.append((w, iter(sorted(graph.get(w, ())))))
                    break
                if w in on:
                    low[node] = min(low[node], index[w])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    comp = []
                    while True:
                        w = stack.pop()
                        on.discard(w)
                        comp.append(w)
                        if w == node:
                            break
                    out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    for comp in out:
        folders = sorted({folder_of(m) for m in comp} - {None})
        if len(folders) > 1:
            yield f"a circle of includes across {', '.join(folders)}: {' '.join(comp)}"


def table():
    rows = ["| layer (bottom first) | folders | what |", "| --- | --- | --- |"]
    for n, (layer, apart) in enumerate(LAYERS, 1):
        names = ", ".join(f + "/" for f in layer)
        rows.append(f"| {n} | {names} | {ROLES.get(layer[0], '')} |")
    return "\n".join(rows)


def self_test(scratch):
    """Every folder below the top refuses an include of the layer above it,
    written plainly and relatively; a downward one passes."""
    failures = []
    for n, (layer, apart) in enumerate(LAYERS[:-1]):
        above = LAYERS[n + 1][0][0]
        for f in layer:
            depth = f.count("/") + 1
            for kind, text in (
                ("plain", f'#include "{above}/planted_above.h"'),
                ("relative", f'#include "{"../" * depth}{above}/planted_above.h"'),
            ):
                tree = scratch / f"{f.replace('/', '_')}_{kind}"
                _plant(tree, f, above, text)
                found = list(offences(tree))
                if not any(f"{f}/planted.cpp:2:" in o and "a layer above" in o for o in found):
                    failures.append(f"{f}: a {kind} include of {above}/ passed: {found}")
            tree = scratch / f"{f.replace('/', '_')}_below"
            below = LAYERS[n - 1][0][0] if n else f
            _plant(tree, f, below, f'#include "{below}/planted_above.h"')
            found = list(offences(tree))
            if found:
                failures.append(f"{f}: a sound include was refused: {found}")
        if not apart and len(layer) > 1:
            tree = scratch / "apart"
            _plant(tree, layer[0], layer[1], f'#include "{layer[1]}/planted_above.h"')
            if not any("another executable" in o for o in offences(tree)):
                failures.append(f"{layer[0]}: an include of {layer[1]}/ passed")
    tree = scratch / "circle"
    _plant(tree, "enhance", "frontend", '#include "frontend/planted_above.h"')
    (tree / "frontend" / "planted_above.h").write_text('#include "enhance/planted.h"\n')
    (tree / "enhance" / "planted.h").write_text("#pragma once\n")
    if not any("a circle of includes across enhance, frontend" in o for o in offences(tree)):
        failures.append("a circle across enhance/ and frontend/ passed")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


def _plant(tree, folder, target, text):
    import shutil
    shutil.rmtree(tree, ignore_errors=True)
    (tree / folder).mkdir(parents=True)
    (tree / target).mkdir(parents=True, exist_ok=True)
    (tree / target / "planted_above.h").write_text("#pragma once\n")
    (tree / folder / "planted.cpp").write_text(f'#include <cstdint>\n{text}\n')


# Source files speak as the program's own: no word of the document it was
# written from (its numbered sections, or the word for them after "the" or
# as a possessive).
DOC_WORDS = re.compile(r"\bParts? [0-9]+\.[0-9]+|\b[Tt]he Parts?\b|\bPart's\b")
DOC_WORD_FILES = (".cpp", ".h", ".inc", ".py", ".cmake")  # and CMakeLists.txt


def doc_words(root):
    """Each line of a source file of the table's folders that names the document."""
    root = root.resolve()
    for layer, _ in LAYERS:
        for f in layer:
            base = root / f
            if not base.is_dir():
                continue
            for path in sorted(base.rglob("*")):
                rel = path.relative_to(root).as_posix()
                if path.suffix not in DOC_WORD_FILES and path.name != "CMakeLists.txt":
                    continue
                if folder_of(rel) != f or "/build" in "/" + rel or not path.is_file():
                    continue
                for no, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                    if DOC_WORDS.search(line):
                        yield f"{rel}:{no}: speaks of the document it was written from: {line.strip()}"


def doc_words_planted(scratch):
    """A planted line of each kind is refused, a line naming no document passes;
    1 when either fails."""
    import shutil
    shutil.rmtree(scratch, ignore_errors=True)
    # Made from pieces, so that this file holds none of the words it plants.
    word = "Pa" + "rt"
    texts = (f"// as {word} 26.104 says", f"// the {word} names it", f"# per the {word}s",
             f"// the {word}'s order")
    names = ("a.cpp", "b.h", "c.py", "CMakeLists.txt")
    (scratch / "game").mkdir(parents=True)
    for name, text in zip(names, texts):
        (scratch / "game" / name).write_text(f"// fine\n{text}\n")
    (scratch / "game" / "d.inc").write_text("// the parts of a car, Part numbers\n")
    found = list(doc_words(scratch))
    missed = [n for n in names if not any(o.startswith(f"game/{n}:2:") for o in found)]
    wrong = [o for o in found if o.startswith("game/d.inc")]
    for m in missed:
        print(f"a planted word of the document in game/{m} passed: {found}", file=sys.stderr)
    for w in wrong:
        print(f"a line naming no document was refused: {w}", file=sys.stderr)
    return 1 if missed or wrong else 0


def main():
    args = sys.argv[1:]
    if args == ["--table"]:
        print(table())
        return 0
    if len(args) == 2 and args[0] == "--self-test":
        return self_test(pathlib.Path(args[1])) | doc_words_planted(pathlib.Path(args[1]) / "words")
    if len(args) != 1:
        print(__doc__.strip().split("usage: ")[1], file=sys.stderr)
        return 2
    root = pathlib.Path(args[0])
    found = list(offences(root)) + list(doc_words(root))
    readme = root / "game" / "README.md"
    if readme.exists() and table() not in readme.read_text():
        found.append("game/README.md: its table of layers is not `scripts/check_layers.py --table`")
    for f in found:
        print(f, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

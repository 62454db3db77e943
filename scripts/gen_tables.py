#!/usr/bin/env python3
"""Generates the function tables and call slots from the translated sources.

A translated routine is a definition `void tamain_8006c770(CPU* cpu) {`; a
routine written once for several executables names its other addresses with
`TA_COPIES(tamain_80082afc, tamenu_80044ba8);`. Every routine named in a
`CALL(...)`, `CALL_RA(...)` or `TA_SLOT(...)` gets a call slot; one without a
translation gets a stop that reports its address as an unknown call.

The output defines, per executable, `<exe>_funcs` (sorted, each address once)
and `<exe>_func_count`, and one `ta_slot_<name>` per routine.
"""
import argparse
import re
import sys

EXES = ["boot", "taos", "tamenu", "tamain", "taend"]

NAME = r"([a-z][a-z0-9]*)_([0-9a-f]{8})"
DEF_RE = re.compile(r"^[ \t]*void[ \t]+" + NAME + r"[ \t]*\([ \t]*CPU[ \t]*\*[ \t]*\w*[ \t]*\)[ \t]*\{", re.M)
COPIES_RE = re.compile(r"\bTA_COPIES\(([^)]*)\)")
REF_RE = re.compile(r"\b(?:CALL|CALL_RA|TA_SLOT)\(\s*" + NAME + r"\b")
FULL_RE = re.compile("^" + NAME + "$")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--modules", default=",".join(EXES),
                    help="executables whose tables are written (comma-separated)")
    ap.add_argument("sources", nargs="*")
    args = ap.parse_args()
    exes = args.modules.split(",")

    defined = {}   # name -> source file
    aliases = {}   # copy name -> primary name
    referenced = set()
    errors = []
    for path in args.sources:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for m in DEF_RE.finditer(text):
            name = f"{m.group(1)}_{m.group(2)}"
            if name in defined:
                errors.append(f"{path}: {name} is already defined in {defined[name]}")
            defined[name] = path
        for m in COPIES_RE.finditer(text):
            names = [n.strip() for n in m.group(1).split(",") if n.strip()]
            primary, copies = names[0], names[1:]
            for n in copies:
                if not FULL_RE.match(n):
                    errors.append(f"{path}: TA_COPIES names {n!r}, not a routine")
                elif n in aliases:
                    errors.append(f"{path}: {n} is already a copy of {aliases[n]}")
                aliases[n] = primary
        for m in REF_RE.finditer(text):
            # Slots of other executables are defined with those executables' tables.
            if m.group(1) in exes:
                referenced.add(f"{m.group(1)}_{m.group(2)}")

    for copy, primary in aliases.items():
        if primary not in defined:
            errors.append(f"TA_COPIES: {primary} (primary of {copy}) has no definition")
        if copy in defined:
            errors.append(f"{copy} is both defined and declared a copy of {primary}")

    tables = {exe: {} for exe in exes}
    for name in list(defined) + list(aliases):
        m = FULL_RE.match(name)
        exe, addr = m.group(1), int(m.group(2), 16)
        if exe not in tables:
            if exe in EXES or exe in exes:
                continue
            errors.append(f"{name}: no executable is called {exe}")
            continue
        target = aliases.get(name, name)
        if addr in tables[exe]:
            errors.append(f"{exe}: address {addr:08x} is listed twice ({tables[exe][addr]}, {target})")
        tables[exe][addr] = target

    if errors:
        for e in errors:
            print("gen_tables: " + e, file=sys.stderr)
        sys.exit(1)

    out = ["// Generated from the translated sources by scripts/gen_tables.py. Do not edit.",
           '#include "runtime/cpu.h"', ""]
    for name in sorted(defined):
        out.append(f"void {name}(CPU*);")
    out.append("")
    for name in sorted(referenced - set(defined) - set(aliases)):
        addr = FULL_RE.match(name).group(2)
        out.append(f"static void missing_{name}(CPU* cpu) {{ rt_missing_call(cpu, 0x{addr}u); }}")
    out.append("")
    out.append('extern "C" {')
    for name in sorted(set(defined) | set(aliases) | referenced):
        if FULL_RE.match(name).group(1) not in exes:
            continue
        target = aliases.get(name, name)
        if target not in defined:
            target = f"missing_{name}"
        out.append(f"NativeFn ta_slot_{name} = {target};")
    out.append("}")
    out.append("")
    for exe in exes:
        rows = sorted(tables[exe].items())
        out.append(f"extern const FuncEntry {exe}_funcs[] = {{")
        for addr, target in rows:
            out.append(f"    {{0x{addr:08x}u, {target}}},")
        if not rows:
            out.append("    {0, nullptr},  // keeps the array non-empty")
        out.append("};")
        out.append(f"extern const uint32_t {exe}_func_count = {len(rows)};")
        out.append("")

    text = "\n".join(out)
    try:
        with open(args.out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()

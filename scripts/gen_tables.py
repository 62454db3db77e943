#!/usr/bin/env python3
"""Generates the function tables and call slots from the translated sources.

A translated routine is a definition `void tamain_8006c770(CPU* cpu) {`; a
routine written once for several executables names its other addresses with
`TA_COPIES(tamain_80082afc, tamenu_80044ba8);`. Every routine named in a
`CALL(...)`, `CALL_RA(...)` or `TA_SLOT(...)` gets a call slot; one without a
translation gets a stop that reports its address as an unknown call.

A library routine whose copies differ by executable is one body
`void clib::append_string(CPU*, const CLib&)` followed by the line
`TA_LIB_COPIES(append_string, tamain_8007bdfc, taos_8004121c);`. For each
name listed this script writes the entry `void taos_8004121c(CPU* cpu) {
clib::append_string(cpu, kTaosLib); }`, the executable's record being the
`const CLib k<Exe>Lib = {` found in the sources. The bodies have external
linkage in namespace clib so that this one generated file can call them:
no per-source generated file, and each source still compiles on its own.
An entry name that is not <exe>_<8 hex digits>, an executable without a
record, an entry also written by hand or named in TA_COPIES, and an entry
or body declared twice stop the build with a message naming the source.

The output defines, per executable, `<exe>_funcs` (sorted, each address once)
and `<exe>_func_count`, one `ta_slot_<name>` per routine, and the library
entries.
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
# At a line's start, so that a comment naming the macro is not read as one.
LIB_COPIES_RE = re.compile(r"^[ \t]*TA_LIB_COPIES\(([^)]*)\)", re.M)
RECORD_RE = re.compile(r"^[ \t]*const[ \t]+CLib[ \t]+k([A-Z][a-z0-9]*)Lib[ \t]*=", re.M)
IDENT_RE = re.compile(r"^[A-Za-z_]\w*$")


def record_of(exe):
    return "k" + exe[:1].upper() + exe[1:] + "Lib"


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
    lib_entries = {}  # entry name -> (body, source file)
    lib_bodies = {}   # body -> source file
    records = set()   # executables with a CLib record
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
        for m in RECORD_RE.finditer(text):
            records.add(m.group(1).lower())
        for m in LIB_COPIES_RE.finditer(text):
            names = [n.strip() for n in m.group(1).split(",")]
            body, entries = names[0], names[1:]
            line = text.count("\n", 0, m.start()) + 1
            where = f"{path}:{line}: TA_LIB_COPIES({body}, ...)"
            if not IDENT_RE.match(body) or FULL_RE.match(body):
                errors.append(f"{where}: the first name must be the body's, not {body!r}")
                continue
            if body in lib_bodies:
                errors.append(f"{where}: {body} is already declared in {lib_bodies[body]}")
            lib_bodies[body] = path
            if not entries:
                errors.append(f"{where}: names no entry")
            for n in entries:
                if not FULL_RE.match(n):
                    errors.append(f"{where}: {n!r} is not <exe>_<8 hex digits>")
                elif n in lib_entries:
                    errors.append(f"{where}: {n} is already an entry of {lib_entries[n][0]} "
                                  f"({lib_entries[n][1]})")
                else:
                    lib_entries[n] = (body, path)
        for m in REF_RE.finditer(text):
            # Slots of other executables are defined with those executables' tables.
            if m.group(1) in exes:
                referenced.add(f"{m.group(1)}_{m.group(2)}")

    # A generated entry is one more definition, made here rather than by hand.
    for entry, (body, path) in lib_entries.items():
        exe = FULL_RE.match(entry).group(1)
        if exe not in records:
            errors.append(f"{path}: {entry}: {exe} has no CLib record "
                          f"(const CLib {record_of(exe)} = {{...}})")
        if entry in defined:
            errors.append(f"{path}: {entry} is generated for {body} and also defined in {defined[entry]}")
        elif entry in aliases:
            errors.append(f"{path}: {entry} is generated for {body} and also a copy of {aliases[entry]}")
        else:
            defined[entry] = path

    for copy, primary in aliases.items():
        if primary in lib_entries:
            errors.append(f"TA_COPIES: {primary} (primary of {copy}) is a library entry; "
                          f"name {copy} in its TA_LIB_COPIES")
        elif primary not in defined:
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

    # Entries of executables whose tables another run writes are left to it.
    entries = sorted(n for n in lib_entries if FULL_RE.match(n).group(1) in exes)
    out = ["// Generated from the translated sources by scripts/gen_tables.py. Do not edit.",
           '#include "runtime/cpu.h"']
    if entries:
        out.append('#include "game/common/clib.h"')
    out.append("")
    for name in sorted(defined):
        out.append(f"void {name}(CPU*);")
    out.append("")
    if entries:
        out.append("namespace clib {")
        for body in sorted({lib_entries[n][0] for n in entries}):
            out.append(f"void {body}(CPU* cpu, const CLib& lib);")
        out.append("}  // namespace clib")
        out.append("")
        for name in entries:
            exe = FULL_RE.match(name).group(1)
            out.append(f"void {name}(CPU* cpu) {{ clib::{lib_entries[name][0]}(cpu, {record_of(exe)}); }}")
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

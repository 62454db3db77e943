#!/usr/bin/env python3
"""Generates the function tables, call slots, library entries and routine
declarations from the translated sources. It is the gatekeeper of the
translation scheme: every text that defines a routine is either listed in its
executable's table or stops the build naming the file and line.

What it reads (comments and string literals are blanked first, so nothing
inside them counts):

- A routine: a definition of `<exe>_<8 hex digits>` taking `CPU*`, in any
  layout (`void tamain_8006c770(CPU* cpu) {`, the brace on the next line, a
  comment before it, attributes). Its address must be word-aligned and inside
  its executable's text (runtime/executables.def). `static` and `inline`
  definitions are refused: the table takes their address from another file.
  `<name>_orig` is a patched routine's body: not listed, the stub is.
- `TA_COPIES(first, names...)` at the start of a line: one routine listed at
  several executables' addresses. `first` is either the routine written by
  hand, or a role `Record::role`, in which case exactly one of the names is
  written by hand and the role becomes a call slot of that record.
- `TA_LIB_COPIES(ns::body, names...)` at the start of a line, after a body
  `void body(CPU* cpu, const Record& lib)` in the same file: one entry per
  name, written here as `void taos_8004121c(CPU* cpu) { ns::body(cpu,
  kTaosRecord); }`. The body is the role `Record::body`.
- `TA_ROLE(Record::role, names...)` at the start of a line: routines written
  apart in each executable (a BIOS stub at its own address, say) that a
  library's body calls as one role; each must be written, or pending.
- A name in any of these lists may be `pending(taos_80028548)`: that copy's address
  is known but it is not written yet (its executable's cells are not known);
  its slot, and the record's slot field, stop naming the address.
- A record: `const Record k<Exe>Record = { TA_CALL_SLOTS_OF(k<Exe>Record) ...`
  for any record type; the generator needs no change for a new library. A
  record keeps only cells, constants and addresses (a pointer to the same
  executable's record of another library among them): a routine named in
  it by hand, or a NativeFn field in its struct, is refused.
- `CALL(name...)`, `CALL_RA(name...)`, `TA_SLOT(name)`, `TA_FN(name)`: a call
  slot is made for every routine named; one without a translation gets a stop
  that reports its address as an unknown call.

What it writes into --out-dir:

- tables_<exe>.cpp for each module written: the executable's library
  entries, a function for each copy (calling the body), stops, call slots,
  and its table, installed in the dispatcher at start-up;
- routines.h: a declaration of every routine of those modules, so that no
  routine is declared by hand;
- calls_<Record>.h for each record type: `TA_CALL_SLOTS_<Record>` (one
  `NativeFn*` field per role, in name order) and, per executable,
  `TA_CALL_SLOTS_OF_k<Exe><Record>` (the fields' values: that executable's
  copy of each role; a role it has no copy of stops with its name).
A file is rewritten only when its text changes, so an unchanged header
recompiles nothing.
"""
import argparse
import os
import re
import sys

EXE_DEF_RE = re.compile(r"^TA_EXECUTABLE\((\w+),\s*(0x[0-9A-Fa-f]+),\s*(0x[0-9A-Fa-f]+)", re.M)
IDENT = r"[A-Za-z_]\w*"


class Fail(Exception):
    pass


def blank(text):
    """Comments, string and character literals replaced by spaces, line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' or c == "'":
            raw = c == '"' and re.search(r'R$', text[max(0, i - 3):i]) is not None
            if raw:
                m = re.match(r'"([^(\s]*)\(', text[i:])
                end = text.find(")" + (m.group(1) if m else "") + '"', i)
                j = n if end < 0 else end + len(m.group(1) if m else "") + 2
            else:
                j = i + 1
                while j < n and text[j] != c and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                j = min(j + 1, n)
            out.append(c + re.sub(r"[^\n]", " ", text[i + 1:j - 1]) + (c if j - 1 > i else ""))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def balanced_args(text, start):
    """The comma-separated arguments of the call whose '(' is at start, and the end."""
    depth, args, cur = 0, [], []
    for j in range(start, len(text)):
        c = text[j]
        if c == "(":
            depth += 1
            if depth == 1:
                continue
        elif c == ")":
            depth -= 1
            if depth == 0:
                args.append("".join(cur).strip())
                return [a for a in args if a] if args != [""] else [], j
        if depth == 1 and c == ",":
            args.append("".join(cur).strip())
            cur = []
        else:
            cur.append(c)
    raise Fail("unclosed parenthesis")


class Gen:
    def __init__(self, exes, modules, test_modules):
        self.exes = exes            # name -> (first, end)
        self.modules = modules      # executables whose files are written
        self.test_modules = test_modules  # their tables are handed to the tests, not installed
        self.errors = []
        self.defined = {}           # name -> "file:line" (written by hand)
        self.origs = {}             # `_orig` bodies written by hand -> where
        self.aliases = {}           # copy -> primary
        self.pending = {}           # name -> where
        self.lib_entries = {}       # entry -> (namespace, body, record, where)
        self.roles = {}             # record -> {role: {exe: (name, where)}}
        self.role_where = {}        # (record, role) -> where
        self.records = {}           # record -> {exe: where}
        self.slotted_records = set()
        self.referenced = set()
        self.bodies = {}            # "ns::body" -> where
        self.copy_lists = []        # (where, primary or None for a role, names, pending)
        self.role_lists = []        # (where, names) of TA_ROLE lines

    def err(self, where, msg):
        self.errors.append(f"{where}: {msg}")

    # -- names -----------------------------------------------------------
    def name_re(self):
        return "|".join(sorted(self.exes, key=len, reverse=True))

    def parse_name(self, name, where, what):
        """exe, address, orig of a routine name, or None after an error."""
        m = re.fullmatch(r"(" + self.name_re() + r")_([0-9a-f]{8})(_orig)?", name)
        if not m:
            self.err(where, f"{what} names {name!r}, not <exe>_<8 hex digits>")
            return None
        exe, addr = m.group(1), int(m.group(2), 16)
        if not self.check_address(exe, addr, name, where):
            return None
        return exe, addr, bool(m.group(3))

    def check_address(self, exe, addr, name, where):
        first, end = self.exes[exe]
        if addr & 3:
            self.err(where, f"{name}: address {addr:08x} is not word-aligned")
            return False
        if not first <= addr < end:
            self.err(where, f"{name}: address {addr:08x} lies outside {exe}'s text "
                            f"({first:08x}-{end:08x})")
            return False
        return True

    # -- one source ------------------------------------------------------
    def read(self, path):
        with open(path, encoding="utf-8") as f:
            text = blank(f.read())
        self.read_definitions(path, text)
        self.read_copies(path, text)
        self.read_records(path, text)
        for m in re.finditer(r"\b(?:CALL|CALL_RA|TA_SLOT|TA_FN)\(\s*((?:" + self.name_re() +
                             r")_[0-9a-f]{8}(?:_orig)?)\b", text):
            self.referenced.add(m.group(1))

    @staticmethod
    def namespace_blocks(text):
        """(start, end) of every namespace block's body."""
        blocks, stack = [], []
        for m in re.finditer(r"\bnamespace(?:\s+[A-Za-z_][\w:]*)?\s*\{|[{}]", text):
            tok = m.group(0)
            if tok == "}":
                if stack:
                    kind, start = stack.pop()
                    if kind:
                        blocks.append((start, m.start()))
            else:
                stack.append((tok != "{", m.end()))
        return blocks

    def read_definitions(self, path, text):
        # Any <exe>_<hex...> written as taking CPU*; the name is then checked.
        pat = re.compile(r"\b(" + self.name_re() + r")_([0-9A-Fa-f]\w*)\s*\(\s*CPU\s*\*\s*(?:" +
                         IDENT + r")?\s*\)")
        namespaces = self.namespace_blocks(text)
        for m in pat.finditer(text):
            where = f"{path}:{line_of(text, m.start())}"
            name = f"{m.group(1)}_{m.group(2)}"
            rest = text[m.end():]
            rest = re.sub(r"^(\s|\[\[[^\]]*\]\]|__attribute__\s*\(\([^)]*\)\)|noexcept\b)*", "",
                          rest)
            if rest.startswith(";") or rest.startswith(",") or rest.startswith(")"):
                continue  # a declaration, or a parameter
            if not rest.startswith("{"):
                self.err(where, f"{name}(CPU*) is followed by {rest[:12].strip()!r}: "
                                "neither a definition nor a declaration")
                continue
            if text[max(0, m.start() - 2):m.start()] == "::":
                continue  # a member of something else
            # The declaration this name belongs to: from the last ; { or } before it
            # (found without copying the text before it, which grows with the file).
            start = max(text.rfind(c, 0, m.start()) for c in ";{}") + 1
            stmt = text[start:m.start()]
            if re.search(r"\b(static|inline)\b", stmt):
                self.err(where, f"{name} is defined static or inline; the table needs it "
                                "visible from its own file")
                continue
            if any(a <= m.start() < b for a, b in namespaces):
                self.err(where, f"{name} is defined inside a namespace; routines are global")
                continue
            parsed = self.parse_name(name, where, "a definition")
            if not parsed:
                continue
            if name in self.defined or name in self.origs:
                self.err(where, f"{name} is already defined at "
                                f"{self.defined.get(name) or self.origs.get(name)}")
                continue
            (self.origs if parsed[2] else self.defined)[name] = where

    def read_copies(self, path, text):
        for m in re.finditer(r"^[ \t]*(TA_COPIES|TA_LIB_COPIES|TA_ROLE)[ \t]*\(", text, re.M):
            where = f"{path}:{line_of(text, m.start())}"
            macro = m.group(1)
            try:
                args, _ = balanced_args(text, m.end() - 1)
            except Fail as e:
                self.err(where, f"{macro}: {e}")
                continue
            if not args:
                self.err(where, f"{macro} names nothing")
                continue
            first, rest = args[0], args[1:]
            names, pend = [], []
            for a in rest:
                pm = re.fullmatch(r"pending\(\s*(\S+?)\s*\)", a)
                (pend if pm else names).append(pm.group(1) if pm else a)
            ok = True
            for n in names + pend:
                if not self.parse_name(n, where, macro):
                    ok = False
            if not ok:
                continue
            if macro == "TA_LIB_COPIES":
                self.lib_copies(path, text, where, first, names, pend)
            elif macro == "TA_ROLE":
                self.role_of_routines(where, first, names, pend)
            else:
                self.copies(where, first, names, pend)

    def add_pending(self, where, names):
        # A routine not written yet may be named pending by each list that
        # names it (its body's copies and a role that calls it); the first
        # place is the one reported.
        for n in names:
            self.pending.setdefault(n, where)

    def add_role(self, where, record, role, names, same_body=False):
        # same_body: the names are entries of one body, so two of them may lie
        # in one executable (the same code twice); the first keeps the slot.
        key = (record, role)
        if key in self.role_where:
            self.err(where, f"role {record}::{role} is already declared at {self.role_where[key]}")
            return
        self.role_where[key] = where
        by_exe = self.roles.setdefault(record, {}).setdefault(role, {})
        for n in names:
            exe = n.split("_")[0]
            if exe in by_exe and same_body:
                continue
            if exe in by_exe:
                self.err(where, f"{record}::{role} names two copies in {exe}: "
                                f"{by_exe[exe][0]} and {n}")
            by_exe[exe] = (n, where)

    def copies(self, where, first, names, pend):
        role = re.fullmatch(r"(" + IDENT + r")::(" + IDENT + r")", first)
        if role:
            listed = names
        else:
            if not self.parse_name(first, where, "TA_COPIES"):
                return
            listed = [first] + names
        if len({n.endswith("_orig") for n in listed + pend}) > 1:
            self.err(where, "TA_COPIES mixes patched bodies (_orig) with routines")
            return
        self.add_pending(where, pend)
        self.copy_lists.append((where, first if not role else None, listed, pend))
        if role:
            self.add_role(where, role.group(1), role.group(2), listed + pend)

    def role_of_routines(self, where, first, names, pend):
        role = re.fullmatch(r"(" + IDENT + r")::(" + IDENT + r")", first)
        if not role:
            self.err(where, f"TA_ROLE: the first name must be Record::role, not {first!r}")
            return
        self.add_pending(where, pend)
        self.role_lists.append((where, names))
        self.add_role(where, role.group(1), role.group(2), names + pend)

    def lib_copies(self, path, text, where, first, names, pend):
        q = re.fullmatch(r"(" + IDENT + r")::(" + IDENT + r")", first)
        if not q:
            self.err(where, f"TA_LIB_COPIES: the first name must be the body as "
                            f"namespace::body, not {first!r}")
            return
        ns, body = q.group(1), q.group(2)
        defs = re.findall(r"\bvoid\s+" + body + r"\s*\(\s*CPU\s*\*\s*(?:" + IDENT +
                          r")?\s*,\s*const\s+(" + IDENT + r")\s*&\s*(?:" + IDENT + r")?\s*\)\s*\{",
                          text)
        if len(defs) != 1:
            self.err(where, f"TA_LIB_COPIES({first}, ...): this file must define the body "
                            f"once as void {body}(CPU* cpu, const Record& lib)")
            return
        record = defs[0]
        if first in self.bodies:
            self.err(where, f"{first} is already declared at {self.bodies[first]}")
            return
        self.bodies[first] = where
        if not names and not pend:
            self.err(where, f"TA_LIB_COPIES({first}, ...) names no entry")
        for n in names:
            if n in self.lib_entries:
                self.err(where, f"{n} is already an entry of {self.lib_entries[n][1]} "
                                f"({self.lib_entries[n][3]})")
            else:
                self.lib_entries[n] = (ns, body, record, where)
        self.add_pending(where, pend)
        self.add_role(where, record, body, names + pend, same_body=True)

    def read_records(self, path, text):
        caps = {e[:1].upper() + e[1:]: e for e in self.exes}
        pat = re.compile(r"^[ \t]*(?:extern[ \t]+)?const[ \t]+(" + IDENT + r")[ \t]+k(" +
                         "|".join(caps) + r")(" + IDENT + r")[ \t]*=[ \t\n]*\{", re.M)
        for m in pat.finditer(text):
            record, exe = m.group(1), caps[m.group(2)]
            if m.group(3) != record:
                continue
            where = f"{path}:{line_of(text, m.start())}"
            name = f"k{m.group(2)}{record}"
            seen = self.records.setdefault(record, {})
            if exe in seen:
                self.err(where, f"{name} is already defined at {seen[exe]}")
            seen[exe] = where
            if not re.match(r"\s*TA_CALL_SLOTS_OF\(\s*" + name + r"\s*\)", text[m.end():]):
                self.err(where, f"{name} must begin with TA_CALL_SLOTS_OF({name})")
            body = self.block(text, m.end() - 1)
            hand = re.search(r"\b(TA_SLOT|ta_slot_\w+|TA_FN)\b", body)
            if hand:
                self.err(f"{path}:{line_of(text, m.end() + hand.start())}",
                         f"{name} names a routine by hand ({hand.group(1)}); a record's call "
                         "slots are generated from TA_COPIES, TA_LIB_COPIES and TA_ROLE lines")
        for m in re.finditer(r"^[ \t]*struct[ \t]+(" + IDENT + r")[^;{]*\{", text, re.M):
            body = self.block(text, m.end() - 1)
            if not re.search(r"\bTA_CALL_SLOTS\(", body):
                continue
            field = re.search(r"\bNativeFn\b", body)
            if field:
                self.err(f"{path}:{line_of(text, m.end() + field.start())}",
                         f"struct {m.group(1)} holds a NativeFn field by hand; its call slots are "
                         "generated (declare the routine as a role)")
        for m in re.finditer(r"\bTA_CALL_SLOTS\(\s*(" + IDENT + r")\s*\)", text):
            self.slotted_records.add(m.group(1))

    @staticmethod
    def block(text, start):
        """The text of the brace block opening at start."""
        depth = 0
        for j in range(start, len(text)):
            if text[j] == "{":
                depth += 1
            elif text[j] == "}":
                depth -= 1
                if depth == 0:
                    return text[start:j + 1]
        return text[start:]

    # -- the whole -------------------------------------------------------
    def resolve(self):
        # Lib entries are definitions made here.
        for entry, (ns, body, record, where) in self.lib_entries.items():
            exe = entry.split("_")[0]
            if exe not in self.records.get(record, {}):
                cap = exe[:1].upper() + exe[1:]
                self.err(where, f"{entry}: {exe} has no {record} record "
                                f"(const {record} k{cap}{record} = {{...}})")
            if entry in self.defined or entry in self.origs:
                self.err(where, f"{entry} is generated for {ns}::{body} and also defined at "
                                f"{self.defined.get(entry) or self.origs.get(entry)}")
        written = set(self.defined) | set(self.origs) | set(self.lib_entries)
        for where, primary, listed, pend in self.copy_lists:
            if primary is None:  # a role: the one written by hand is the primary
                hand = [n for n in listed if n in written]
                if len(hand) != 1:
                    self.err(where, f"TA_COPIES of a role needs exactly one of its names written "
                                    f"by hand, found {len(hand)}: {', '.join(hand) or 'none'}")
                    continue
                primary = hand[0]
            elif primary not in written:
                self.err(where, f"TA_COPIES: {primary} has no definition")
                continue
            for n in listed:
                if n == primary:
                    continue
                if n in written:
                    self.err(where, f"{n} is both written and declared a copy of {primary}")
                elif n in self.aliases:
                    self.err(where, f"{n} is already a copy of {self.aliases[n]}")
                else:
                    self.aliases[n] = primary
        for where, names in self.role_lists:
            for n in names:
                if n not in written and n not in self.aliases:
                    self.err(where, f"TA_ROLE names {n}, which is not written (name it pending)")
        for n, where in self.pending.items():
            if n in written or n in self.aliases:
                self.err(where, f"{n} is named pending but is written")
        for record, where_by_exe in self.records.items():
            if record not in self.slotted_records:
                w = next(iter(where_by_exe.values()))
                self.err(w, f"struct {record} must hold TA_CALL_SLOTS({record})")
        for record in self.roles:
            if record not in self.records:
                w = self.role_where[(record, next(iter(self.roles[record])))]
                self.err(w, f"roles of {record} are declared but no executable has a {record} "
                            "record")

        self.tables = {exe: {} for exe in self.exes}
        for name in sorted(written | set(self.aliases)):
            if name.endswith("_orig"):
                continue
            exe, addr = name.split("_")[0], int(name.split("_")[1], 16)
            target = self.aliases.get(name, name)
            if addr in self.tables[exe]:
                self.err(name, f"{exe}: address {addr:08x} is listed twice "
                               f"({self.tables[exe][addr]}, {target})")
            self.tables[exe][addr] = target

    # -- output ----------------------------------------------------------
    def write_all(self, out_dir):
        os.makedirs(out_dir, exist_ok=True)
        for exe in self.modules:
            self.emit(os.path.join(out_dir, f"tables_{exe}.cpp"), self.table_file(exe))
        self.emit(os.path.join(out_dir, "routines.h"), self.routines_header())
        for record in sorted(self.records):
            self.emit(os.path.join(out_dir, f"calls_{record}.h"), self.calls_header(record))

    @staticmethod
    def emit(path, text):
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    return
        except FileNotFoundError:
            pass
        # Written beside and renamed, so a build stopped midway leaves no half file.
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)

    def of(self, exe, names):
        return sorted(n for n in names if n.split("_")[0] == exe)

    def absent(self, exe, record, role):
        return f"ta_absent_{exe}_{record}_{role}"

    def table_file(self, exe):
        cap = exe[:1].upper() + exe[1:]
        written = set(self.defined) | set(self.origs) | set(self.lib_entries)
        entries = self.of(exe, self.lib_entries)
        # Every copy is also a function of its own name (one jump), so a name
        # the routines header declares can be called; tables and slots go to
        # the body directly.
        forwards = self.of(exe, self.aliases)
        listed = {n for n in written | set(self.aliases) if not n.endswith("_orig")}
        slots = self.of(exe, listed | self.referenced | set(self.pending))
        missing = [n for n in slots if n not in written and n not in self.aliases]
        out = ["// Generated from the translated sources by scripts/gen_tables.py. Do not edit.",
               '#include "runtime/cpu.h"', '#include "runtime/log.h"', ""]
        decl = {self.aliases.get(n, n) for n in slots if n not in missing}
        out += [f"void {n}(CPU*);" for n in sorted(decl | set(forwards))]
        out.append("")
        records = sorted({self.lib_entries[n][2] for n in entries})
        for record in records:
            out.append(f"struct {record};")
            out.append(f"extern const {record} k{cap}{record};")
        for ns, group in self.group_bodies(entries):
            out.append(f"namespace {ns} {{")
            out += [f"void {body}(CPU* cpu, const {rec}& lib);" for body, rec in group]
            out.append(f"}}  // namespace {ns}")
        if records:
            out.append("")
        for n in entries:
            ns, body, record, _ = self.lib_entries[n]
            out.append(f"void {n}(CPU* cpu) {{ {ns}::{body}(cpu, k{cap}{record}); }}")
        for n in forwards:
            out.append(f"void {n}(CPU* cpu) {{ {self.aliases[n]}(cpu); }}")
        for n in missing:
            out.append(f"static void missing_{n}(CPU* cpu) {{ rt_missing_call(cpu, "
                       f"0x{n.split('_')[1]}u); }}")
        absents = []
        for record in sorted(self.roles):
            if exe not in self.records.get(record, {}):
                continue
            for role, by_exe in sorted(self.roles[record].items()):
                if exe not in by_exe:
                    absents.append((record, role))
                    out.append(f"static void absent_{record}_{role}(CPU*) {{ rt_fatal(\"{exe} has "
                               f"no copy of {record}::{role}\"); }}")
        out += ["", 'extern "C" {']
        for n in slots:
            target = f"missing_{n}" if n in missing else self.aliases.get(n, n)
            out.append(f"NativeFn ta_slot_{n} = {target};")
        for record, role in absents:
            out.append(f"NativeFn {self.absent(exe, record, role)} = absent_{record}_{role};")
        out += ["}", ""]
        rows = sorted(self.tables.get(exe, {}).items())
        out.append(f"extern const FuncEntry {exe}_funcs[] = {{")
        out += [f"    {{0x{a:08x}u, {t}}}," for a, t in rows]
        if not rows:
            out.append("    {0, nullptr},  // keeps the array non-empty")
        out.append("};")
        out.append(f"extern const uint32_t {exe}_func_count = {len(rows)};")
        if exe not in self.test_modules:
            out.append(f"[[maybe_unused]] static const bool installed = "
                       f"dispatch_install(\"{exe}\", {exe}_funcs, {exe}_func_count);")
        out.append("")
        return "\n".join(out)

    def group_bodies(self, entries):
        by_ns = {}
        for n in entries:
            ns, body, record, _ = self.lib_entries[n]
            by_ns.setdefault(ns, set()).add((body, record))
        return [(ns, sorted(b)) for ns, b in sorted(by_ns.items())]

    def routines_header(self):
        out = ["// Generated from the translated sources by scripts/gen_tables.py. Do not edit.",
               "// Every routine of the game, by executable and address.", "#pragma once",
               '#include "runtime/cpu.h"', ""]
        written = set(self.defined) | set(self.origs) | set(self.lib_entries)
        for exe in self.modules:
            names = self.of(exe, written | set(self.aliases))
            if names:
                out += [f"void {n}(CPU*);" for n in names]
                out.append("")
            if exe in self.test_modules:  # the tests register their modules themselves
                out.append(f"extern const FuncEntry {exe}_funcs[];")
                out.append(f"extern const uint32_t {exe}_func_count;")
                out.append("")
        return "\n".join(out)

    def calls_header(self, record):
        roles = self.roles.get(record, {})
        out = ["// Generated from the translated sources by scripts/gen_tables.py. Do not edit.",
               f"// The call slots of {record}: one per routine of the library, each executable's",
               "// record pointing at its own copy.", "#pragma once", '#include "runtime/cpu.h"', "",
               f"struct {record};"]
        exes = [e for e in self.exes if e in self.records[record]]
        for exe in exes:
            cap = exe[:1].upper() + exe[1:]
            out.append(f"extern const {record} k{cap}{record};")
        out.append("")
        out.append('extern "C" {')
        for exe in exes:
            for role, by_exe in sorted(roles.items()):
                sym = f"ta_slot_{by_exe[exe][0]}" if exe in by_exe else self.absent(exe, record, role)
                out.append(f"extern NativeFn {sym};")
        out += ["}", ""]
        fields = " ".join(f"NativeFn* {role};" for role in sorted(roles))
        out.append(f"#define TA_CALL_SLOTS_{record} {fields}")
        for exe in exes:
            cap = exe[:1].upper() + exe[1:]
            vals = []
            for role, by_exe in sorted(roles.items()):
                sym = f"ta_slot_{by_exe[exe][0]}" if exe in by_exe else self.absent(exe, record, role)
                vals.append(f".{role} = &{sym},")
            out.append(f"#define TA_CALL_SLOTS_OF_k{cap}{record} {' '.join(vals)}")
        out.append("")
        return "\n".join(out)


def read_executables(path):
    with open(path, encoding="utf-8") as f:
        text = blank(f.read())
    return {m.group(1): (int(m.group(2), 16), int(m.group(3), 16))
            for m in EXE_DEF_RE.finditer(text)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out-dir", required=True)
    ap.add_argument("--executables", required=True, help="runtime/executables.def")
    ap.add_argument("--modules", help="executables whose tables are written (comma-separated; "
                                      "default: all of --executables)")
    ap.add_argument("--module", action="append", default=[], metavar="NAME=FIRST-END",
                    help="a test module and its text, e.g. testexe=80010000-80020000")
    ap.add_argument("sources", nargs="*")
    args = ap.parse_args()
    exes = read_executables(args.executables)
    extra = []
    for spec in args.module:
        m = re.fullmatch(r"([a-z][a-z0-9]*)=([0-9a-fA-F]{8})-([0-9a-fA-F]{8})", spec)
        if not m:
            sys.exit(f"gen_tables: --module {spec!r} is not NAME=FIRST-END")
        exes[m.group(1)] = (int(m.group(2), 16), int(m.group(3), 16))
        extra.append(m.group(1))
    modules = args.modules.split(",") if args.modules else (extra or list(exes))
    for m in modules:
        if m not in exes:
            sys.exit(f"gen_tables: no executable or test module is called {m}")

    gen = Gen(exes, modules, set(extra))
    for path in args.sources:
        gen.read(path)
    gen.resolve()
    if gen.errors:
        for e in gen.errors:
            print("gen_tables: " + e, file=sys.stderr)
        sys.exit(1)
    gen.write_all(args.out_dir)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Page scripts written and read from the page format's rules, for the page tests.

A writer that builds compiled page scripts (the magic, six bytes not read,
then records ended by a zero byte) from records of every kind, and a reader
that runs them as the page interpreter does: the record routines, the
element makers, the links and maps, and what the interpreter makes of bad
data (strings cut to their buffers, records that need a table on a page
that has none skipped). It lists what a page makes: the elements with
their kinds and fields (a table with its cells and their elements), the
page links, the maps with their areas, the back page and the page's
colours and flags. The C++ tests interpret the same bytes and list the
guest records in the same form.

Everything the executable's data would hold is synthetic and plausible:
the opcode table (which opcode selects which record kind), the link codes
of names (the stand-in of the link-code routine) and the two fixed area
names.

Writes tests/game/tamenu/page_vectors.inc.

    python3 tests/game/tamenu/page_model.py
"""

import os

# --- The synthetic opcode table: opcode -> record kind. Opcodes without a
# kind here name the character target.
OPCODES = {
    1: "namepair", 2: "worda", 3: "break", 4: "caption", 5: "link", 6: "marker",
    7: "wordb", 8: "skipstring", 9: "valuelists", 10: "rule", 11: "picture",
    12: "options", 13: "title", 14: "paira", 15: "signed", 16: "table", 17: "cell",
    18: "header", 19: "row", 20: "pairb", 21: "pairc", 22: "map", 23: "text",
    47: "settings",
}
OP = {kind: op for op, kind in OPCODES.items()}

# The interpreter's targets, by record kind.
TARGETS = {
    "namepair": 0x8001be68, "link": 0x8001be7c, "worda": 0x8001be90, "settings": 0x8001bea0,
    "break": 0x8001beb4, "caption": 0x8001bec8, "title": 0x8001bedc, "marker": 0x8001beec,
    "wordb": 0x8001befc, "skipstring": 0x8001bf10, "valuelists": 0x8001bf24, "rule": 0x8001bf38,
    "picture": 0x8001bf4c, "options": 0x8001bf60, "paira": 0x8001bf70, "signed": 0x8001bf80,
    "table": 0x8001bf94, "cell": 0x8001bfa8, "header": 0x8001bfb8, "row": 0x8001bfc8,
    "pairb": 0x8001bfd8, "pairc": 0x8001bfe8, "map": 0x8001bff8, "text": 0x8001c008,
    "char": 0x8001c034,
}

# The link codes the stand-in gives names; any other name has code 0.
LINK_CODES = {"NEXT": 3, "PLACE": 56, "CAR": 11, "BUY": 14, "HELP": 20}
AREA_A, AREA_B = "area_a", "area_b"  # the fixed names of codes 1-10, 14 and of 11

# The layout settings and defaults the tests plant.
TEXT_AREA = (10, 630, 42, 470)
RULE_SIZE = 2
TABLE_DEFAULTS = (1, 4, 2)
STRING_ROOM, TEXT_ROOM, NAME_ROOM = 64, 4096, 32


# --- The writer ------------------------------------------------------------

def length(n):
    return bytes([n]) if n < 0x80 else bytes([0x80 | n >> 8, n & 0xFF])


def string(s):
    b = s.encode("latin-1") if isinstance(s, str) else bytes(s)
    return length(len(b)) + b


def w16(v):
    return bytes([v & 0xFF, (v >> 8) & 0xFF])


def colour(c):
    return bytes([c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF])


def rec(kind, closing=False):
    return bytes([OP[kind] | (0x80 if closing else 0)])


def closing(kind):
    return rec(kind, True)


def namepair(a=None, b=None):
    flags = (1 if a is not None else 0) | (2 if b is not None else 0)
    out = rec("namepair") + bytes([flags])
    if a is not None:
        out += string(a)
    if b is not None:
        out += string(b)
    return out


def link(shape, values, name, count=3):
    return rec("link") + bytes([shape]) + w16(count) + b"".join(w16(v) for v in values) + string(name)


def settings(link_colour=None, background=None, back=None, c3=None, text=None, c5=None):
    parts = [(link_colour, colour), (background, string), (back, colour), (c3, colour),
             (text, colour), (c5, colour)]
    flags = sum(1 << i for i, (v, _) in enumerate(parts) if v is not None)
    return rec("settings") + bytes([flags]) + b"".join(f(v) for v, f in parts if v is not None)


def brk(v):
    return rec("break") + bytes([v])


def caption(v):
    return rec("caption") + bytes([v])


def title(byte=None, name=None):
    flags = (1 if byte is not None else 0) | (2 if name is not None else 0)
    out = rec("title") + bytes([flags])
    if byte is not None:
        out += bytes([byte])
    if name is not None:
        out += string(name)
    return out


def marker(v):
    return rec("marker") + bytes([v])


def word(kind, v):
    return rec(kind) + w16(v)


def skipstring(s=None, b=None):
    flags = (1 if s is not None else 0) | (2 if b is not None else 0)
    out = rec("skipstring") + bytes([flags])
    if s is not None:
        out += string(s)
    if b is not None:
        out += bytes([b])
    return out


def valuelists(first, second):
    """The values begin at the second count: its byte is the first value's low byte."""
    room = 2 * max(first, 0) + 2 * max(second, 0)
    assert room > 0
    return rec("valuelists") + bytes([first & 0xFF, second & 0xFF]) + bytes([0x5A] * (room - 1))


def rule(bit0=False, size=None, width=None, percent=None):
    flags = (1 if bit0 else 0) | (8 if size is not None else 0) | (2 if width is not None else 0) | \
        (4 if percent is not None else 0)
    out = rec("rule") + bytes([flags])
    if size is not None:
        out += w16(size)
    if width is not None:
        out += w16(width)
    elif percent is not None:
        out += w16(percent)
    return out


def picture(name, s0=None, align=None, s2=None, values=None, map_name=None):
    values = values or {}
    flags = (1 if s0 is not None else 0) | (2 if align is not None else 0) | (4 if s2 is not None else 0)
    for bit in values:
        flags |= 1 << bit
    if map_name is not None:
        flags |= 0x400
    out = rec("picture") + w16(flags) + string(name)
    if s0 is not None:
        out += string(s0)
    if align is not None:
        out += bytes([align])
    if s2 is not None:
        out += string(s2)
    for bit in range(3, 10):
        if bit in values:
            out += w16(values[bit])
    if map_name is not None:
        out += string(map_name)
    return out


def options(w0=None, s=None, w2=None):
    flags = (1 if w0 is not None else 0) | (2 if s is not None else 0) | (4 if w2 is not None else 0)
    out = rec("options") + bytes([flags])
    if w0 is not None:
        out += w16(w0)
    if s is not None:
        out += string(s)
    if w2 is not None:
        out += w16(w2)
    return out


def pair(kind, v):
    return rec(kind) + bytes([v])


def signed(v):
    return rec("signed") + bytes([v & 0xFF])


def table(values=None):
    """values: {index 0-3: word16} for the table values given."""
    values = values or {}
    flags = sum(1 << i for i in values)
    return rec("table") + bytes([flags]) + b"".join(w16(values[i]) for i in sorted(values))


def attrs(halign=None, w1=None, flag2=False, w3=None, valign=None, w5=None, colour_=None):
    flags = ((1 if halign is not None else 0) | (2 if w1 is not None else 0) | (4 if flag2 else 0) |
             (8 if w3 is not None else 0) | (16 if valign is not None else 0) |
             (32 if w5 is not None else 0) | (64 if colour_ is not None else 0))
    out = bytes([flags])
    if halign is not None:
        out += bytes([halign])
    if w1 is not None:
        out += w16(w1)
    if w3 is not None:
        out += w16(w3)
    if valign is not None:
        out += bytes([valign])
    if w5 is not None:
        out += w16(w5)
    if colour_ is not None:
        out += colour(colour_)
    return out


def cell(**kw):
    return rec("cell") + attrs(**kw)


def header(**kw):
    return rec("header") + attrs(**kw)


def row(b0=None, b1=None):
    flags = (1 if b0 is not None else 0) | (2 if b1 is not None else 0)
    out = rec("row") + bytes([flags])
    if b0 is not None:
        out += bytes([b0])
    if b1 is not None:
        out += bytes([b1])
    return out


def map_(name):
    return rec("map") + string(name)


def text(s):
    return rec("text") + string(s)


def char(c):
    return bytes([c])


def page(*records, name="PAGE"):
    """A whole script: magic, the title record the HD reader expects first, the
    records, the two closing records before the terminating zero."""
    head = b"@(#)TAHTML" + b"\x01\x00\x00\x00\x00\x00"
    return head + title(name=name) + b"".join(records) + closing("settings") + closing("title") + b"\x00"


# --- The reader ------------------------------------------------------------

def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def s32(v):
    v &= 0xFFFFFFFF
    return v - 0x100000000 if v & 0x80000000 else v


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


class Element:
    def __init__(self, kind, **f):
        self.kind = kind
        self.f = f


class Cell:
    def __init__(self):
        self.flags = 0
        self.v = [0, 0, 0]
        self.colour = 0
        self.elements = []
        self.appended = False


class Reader:
    def __init__(self, data):
        self.d = data
        self.elements = []
        self.links = []
        self.maps = []  # [name, [areas]]
        self.back = None
        self.log = []
        self.flags = 0
        self.link_colour, self.back_colour, self.text_colour = 0x800000, 0x808080, 0
        self.current_colour, self.c3, self.c5 = 0, 0x000080, 0x800080
        self.table = None
        self.cell = None
        self.row_cells = 0
        self.rows = 0
        self.deferred = None
        self.left, self.right = TEXT_AREA[0], TEXT_AREA[1]

    # operands
    def b(self, p):
        return self.d[p] if p < len(self.d) else 0

    def w(self, p):
        return self.b(p) | self.b(p + 1) << 8

    def col(self, p):
        return self.b(p) | self.b(p + 1) << 8 | self.b(p + 2) << 16

    def string(self, p, room=STRING_ROOM):
        b0 = self.b(p)
        if b0 & 0x80:
            n, p = (b0 & 0x7F) << 8 | self.b(p + 1), p + 2
        else:
            n, p = b0, p + 1
        raw = bytes(self.b(p + i) for i in range(n))
        kept = min(n, room - 1)
        if n >= room:
            self.log.append("cut")
        s = raw[:kept]
        if 0 in s:
            s = s[:s.index(0)]
        return s.decode("latin-1"), kept, p + n

    # where flow elements go
    def flow(self):
        if not self.flags & 0x200:
            return self.elements
        if self.cell is None:
            self.log.append("flow without a cell")
            return None
        return self.cell.elements

    def char_elem(self, c, value=None):
        lst = self.flow()
        if lst is not None:
            lst.append(Element(0x8008 + (c & 0xFF), value=value))

    def run(self):
        p = 16
        end = min(len(self.d), 1048)
        while p < end and self.b(p) != 0:
            byte = self.b(p)
            op = byte & 0x7F
            kind = OPCODES.get(op, "char") if 1 <= op <= 73 else "char"
            p = getattr(self, "r_" + kind)(p, byte)
        if self.deferred is not None:
            self.elements.append(self.deferred)

    # records
    def r_char(self, p, byte):
        self.char_elem(byte)
        return p + 1

    def r_text(self, p, byte):
        s, n, p = self.string(p + 1, TEXT_ROOM)
        if self.flags & 0x600 == 0x600:
            if self.table is None:
                self.log.append("caption without a table")
            else:
                self.table.f["caption"] = s
        else:
            lst = self.flow()
            if lst is not None:
                lst.append(Element(0x8000, text=s, length=n))
        return p

    def r_namepair(self, p, byte):
        if byte & 0x80:
            self.char_elem(byte)
            return p + 1
        flags, p = self.b(p + 1), p + 2
        a = b = ""
        if flags & 1:
            a, _, p = self.string(p)
        if flags & 2:
            b, _, p = self.string(p)
        lst = self.flow()
        if lst is not None:
            lst.append(Element(0x8003, target=b[:31], label=a[:31], value=0))
        return p

    def r_worda(self, p, byte):
        return p + 3

    r_wordb = r_worda

    def r_settings(self, p, byte):
        if byte & 0x80:
            return p + 1
        flags, p = self.b(p + 1), p + 2
        if flags & 1:
            self.link_colour, p = self.col(p), p + 3
        if flags & 2:
            name, _, p = self.string(p)
            # The background maker (class 0: the stand-in finds no class) defers it.
            self.deferred = Element(0x8001, flags=0x1000000, name=name[:31], map="", value=0)
        if flags & 4:
            self.back_colour, p = self.col(p), p + 3
        if flags & 8:
            self.c3, p = self.col(p), p + 3
        if flags & 16:
            self.text_colour, p = self.col(p), p + 3
            self.current_colour = self.text_colour
        if flags & 32:
            self.c5, p = self.col(p), p + 3
        if not flags & 2:
            self.deferred = Element(0x8001, flags=0x3000000, name="", map="", value=self.back_colour)
        return p

    def r_break(self, p, byte):
        if self.b(p + 1) == 0:
            self.char_elem(14)
        return p + 2

    def r_caption(self, p, byte):
        if byte & 0x80:
            self.flags &= ~0x400
            return p + 1
        if self.b(p + 1) == 6:
            if self.table is None:
                self.log.append("caption without a table")
                return p + 2
            self.table.f["flags"] |= 0x20
        self.flags |= 0x400
        return p + 2

    def r_title(self, p, byte):
        if byte & 0x80:
            return p + 1
        flags, p = self.b(p + 1), p + 2
        if flags & 1:
            p += 1
        if flags & 2:
            _, _, p = self.string(p)
        return p

    def r_marker(self, p, byte):
        return p + 1 if byte & 0x80 else p + 2

    def r_skipstring(self, p, byte):
        if byte & 0x80:
            return p + 1
        flags, p = self.b(p + 1), p + 2
        if flags & 1:
            _, _, p = self.string(p)
        if flags & 2:
            p += 1
        return p

    def r_valuelists(self, p, byte):
        first, second = s16(self.b(p + 1) | (0xFF00 if self.b(p + 1) & 0x80 else 0)), \
            s16(self.b(p + 2) | (0xFF00 if self.b(p + 2) & 0x80 else 0))
        return p + 2 + 2 * max(first, 0) + 2 * max(second, 0)

    def r_rule(self, p, byte):
        d = self.right - self.left
        width, size, flags = d, RULE_SIZE, 0
        bits, p = self.b(p + 1), p + 2
        if bits & 1:
            flags = 0x1000000
        if bits & 8:
            size, p = self.w(p), p + 2
        if bits & 2:
            width, p = self.w(p), p + 2
        elif bits & 4:
            pct, p = s16(self.w(p)), p + 2
            width = pct * trunc_div(d, 100) if pct < d else trunc_div(pct, 100) * d
        self.elements.append(Element(0x8005, flags=flags, width=s16(width), size=s16(size)))
        return p

    def r_picture(self, p, byte):
        flags, p = self.w(p + 1), p + 3
        name, _, p = self.string(p)
        code, map_name = 0, ""
        if flags & 1:
            _, _, p = self.string(p)
        if flags & 2:
            code, p = self.b(p), p + 1
        if flags & 4:
            _, _, p = self.string(p)
        for bit in range(3, 10):
            if flags & (1 << bit):
                p += 2
        if flags & 0x400:
            map_name, _, p = self.string(p)
        align = {1: 8, 2: 8, 3: 128, 4: 16, 5: 64}.get(code, 32)
        self.elements.append(Element(0x8001, flags=align, name=name[:31], map=map_name[:31], value=0))
        return p

    def r_options(self, p, byte):
        flags, p = self.b(p + 1), p + 2
        if flags & 1:
            p += 2
        if flags & 2:
            _, _, p = self.string(p)
        if flags & 4:
            p += 2
        return p

    def r_paira(self, p, byte):
        return p + 2

    r_pairb = r_pairc = r_paira

    def r_signed(self, p, byte):
        v = self.b(p + 1)
        self.char_elem(0x35, value=v - 256 if v & 0x80 else v)
        return p + 2

    def r_table(self, p, byte):
        if byte & 0x80:
            if self.table is None:
                self.log.append("table end without a table")
            elif self.table.f["appended"]:
                self.log.append("table ended twice")
            else:
                self.table.f["rows"] = self.rows
                self.table.f["appended"] = True
                self.elements.append(self.table)
                self.flags &= ~0x200
            return p + 1
        v = [TABLE_DEFAULTS[0], TABLE_DEFAULTS[1], TABLE_DEFAULTS[2], 0]
        flags, p = self.b(p + 1), p + 2
        for i in range(4):
            if flags & (1 << i):
                v[i], p = self.w(p), p + 2
                if i == 0 and v[0] != 0:
                    self.flags |= 0x800
        tflags = 0x800 if self.flags & 0x800 else 0
        self.flags &= ~0x800
        self.table = Element(0x8004, flags=tflags, values=[s16(x) for x in v], most=0, rows=0,
                             caption="", cells=[], appended=False)
        self.row_cells = self.rows = 0
        self.flags |= 0x200
        return p

    def open_cell(self, p, header_):
        c = Cell()
        if header_:
            c.flags |= 0x8000
        flags, p = self.b(p), p + 1
        if flags & 1:
            code, p = self.b(p), p + 1
            c.flags |= {1: 1, 0: 2, 3: 2, 5: 4}.get(code, 0)
        if flags & 2:
            c.v[0], p = s16(self.w(p)), p + 2
        if flags & 4:
            c.flags |= 0x100
        if flags & 8:
            c.v[1], p = s16(self.w(p)), p + 2
        if flags & 16:
            code, p = self.b(p), p + 1
            c.flags |= {4: 8, 0: 0x20, 2: 0x20, 6: 0x10}.get(code, 0)
        if flags & 32:
            c.v[2], p = s16(self.w(p)), p + 2
        if flags & 64:
            c.colour, p = self.col(p), p + 3
            c.flags |= 0x10000
        self.cell = c
        self.row_cells += 1
        if self.rows == 0:
            self.rows = 1
        return p

    def close_cell(self, p):
        if self.table is None:
            self.log.append("cell end without a table")
        elif self.cell is None:
            self.log.append("cell end without a cell")
        elif self.cell.appended:
            self.log.append("cell ended twice")
        else:
            self.cell.appended = True
            self.table.f["cells"].append(self.cell)
        return p + 1

    def r_cell(self, p, byte):
        return self.close_cell(p) if byte & 0x80 else self.open_cell(p + 1, False)

    def r_header(self, p, byte):
        return self.close_cell(p) if byte & 0x80 else self.open_cell(p + 1, True)

    def r_row(self, p, byte):
        flags, p = self.b(p + 1), p + 2
        if flags & 1:
            p += 1
        if flags & 2:
            p += 1
        if self.table is None:
            self.log.append("row without a table")
            return p
        if self.table.f["most"] < self.row_cells:
            self.table.f["most"] = self.row_cells
        self.row_cells = 0
        self.rows += 1
        return p

    def r_map(self, p, byte):
        if byte & 0x80:
            self.flags &= ~0x1000
            return p + 1
        self.flags |= 0x1000
        name, _, p = self.string(p + 1)
        self.maps.append([name[:31], []])
        return p

    def r_link(self, p, byte):
        shape = self.b(p + 1)
        p += 4
        slots = [0, 0, 0, 0]
        if shape == 1:
            slots = [s16(self.w(p + 2 * i)) for i in range(4)]
            p += 8
        elif shape == 2:
            cx, cy, r = (s16(self.w(p + 2 * i)) for i in range(3))
            p += 6
            slots = [r, 0, cx, cy]
        name, _, p = self.string(p)
        if name[:2] == "BP":
            self.back = name[3:]
            return p
        code = LINK_CODES.get(name, 0)
        if code != 56:
            if shape == 2:
                r, cx, cy = slots[0], slots[2], slots[3]
                x, y = s16(cx - r), s16(cy - r)
                rect = (x, y, s16(s16(cx + r) - x), s16(s16(cy + r) - y))
            else:
                rect = (slots[0], slots[1], s16(slots[2] - slots[0]), s16(slots[3] - slots[1]))
            self.links.append((code,) + rect)
        area = name if code == 56 else AREA_A if 1 <= code <= 10 or code == 14 else AREA_B if code == 11 else None
        if area is not None:
            if not self.maps:
                self.log.append("area without a map")
            else:
                self.maps[-1][1].append((area[:31], shape, slots))
        return p

    # the listing
    def listing(self):
        out = []

        def elements(lst, ind):
            for e in lst:
                k, f = e.kind, e.f
                if k == 0x8000:
                    out.append(f'{ind}text {f["length"]} "{f["text"]}"')
                elif k == 0x8001:
                    out.append(f'{ind}picture 0x{f["flags"]:x} "{f["name"]}" "{f["map"]}" 0x{f["value"]:x}')
                elif k == 0x8003:
                    out.append(f'{ind}named "{f["target"]}" "{f["label"]}" {f["value"]}')
                elif k == 0x8004:
                    v = f["values"]
                    out.append(f'{ind}table 0x{f["flags"]:x} {v[0]} {v[1]} {v[2]} {v[3]} most {f["most"]} '
                               f'rows {f["rows"]} caption "{f["caption"]}"')
                    for c in f["cells"]:
                        out.append(f'{ind}  cell 0x{c.flags:x} {c.v[0]} {c.v[1]} {c.v[2]} 0x{c.colour:x}')
                        elements(c.elements, ind + "    ")
                elif k == 0x8005:
                    out.append(f'{ind}rule 0x{f["flags"]:x} {f["width"]} {f["size"]}')
                elif k == 0x803D:
                    out.append(f'{ind}value {f["value"]}')
                else:
                    out.append(f'{ind}char 0x{k:x}')

        elements(self.elements, "")
        for code, x, y, w, h in self.links:
            out.append(f"link {code} {x} {y} {w} {h}")
        for name, areas in self.maps:
            out.append(f'map "{name}"')
            for aname, shape, s in areas:
                out.append(f'  area "{aname}" {shape} {s[0]} {s[1]} {s[2]} {s[3]}')
        if self.back is not None:
            out.append(f'back "{self.back}"')
        out.append(f"colours 0x{self.link_colour:x} 0x{self.back_colour:x} 0x{self.text_colour:x} "
                   f"0x{self.current_colour:x} 0x{self.c3:x} 0x{self.c5:x} flags 0x{self.flags:x}")
        return out


# --- The pages -------------------------------------------------------------

def pages():
    """(name, script bytes, note) of the test pages."""
    every = page(
        settings(link_colour=0x112233, back=0x203040, c3=0x010203, text=0x405060, c5=0x0a0b0c),
        text("Welcome"), brk(0), brk(3), char(0x4A), char(0x80), char(0xCE), char(0x41),
        namepair(a="label", b="TARGET"), closing("namepair"), namepair(b="ONLYB"),
        namepair(a="L" * 100, b="T" * 40),
        word("worda", 0x1234), word("wordb", 0xFFFF), marker(9), closing("marker"),
        skipstring("skip me", 7), skipstring(), closing("skipstring"),
        valuelists(1, 0), valuelists(2, 1), valuelists(-1, 2),
        rule(), rule(bit0=True, size=5, width=123), rule(percent=50), rule(percent=700),
        rule(width=99, percent=10),
        picture("PIC_A", s0="alt", align=3, s2="x", values={3: 1, 9: 2}, map_name="MAP_A"),
        picture("PIC_B"), picture("PIC_C", align=6),
        options(1, "opt", 2), options(), pair("paira", 1), pair("pairb", 2), pair("pairc", 3),
        signed(-5), signed(100), text("A" * 70), text("x" * 300),
        name="EVERY")
    tables = page(
        text("before"),
        table({0: 1, 1: 6, 3: 9}), caption(6), text("Cars"), closing("caption"),
        header(halign=0, valign=4, colour_=0x00ff00), text("Name"), closing("header"),
        header(halign=5, w1=120, flag2=True), text("Price"), closing("header"), row(),
        cell(halign=1, w3=7, valign=2, w5=-3), text("Rover"), signed(3), closing("cell"),
        cell(halign=3, valign=6), brk(0), namepair(a="go", b="NEXT"), closing("cell"),
        cell(), closing("cell"), row(1, 2), closing("table"),
        text("between"),
        table({0: 0}), caption(1), text("Second"), text("Caption"), closing("caption"),
        text("not caption"), cell(), text("in cell"), closing("cell"), closing("table"),
        table(), cell(), closing("cell"), closing("cell"), closing("table"), closing("table"),
        text("after"),
        name="TABLES")
    links = page(
        settings(background="BG_HOUSE"),
        link(1, (5, 5, 15, 15), "NEXT"),
        map_("MAP_A"),
        link(1, (10, 20, 110, 60), "NEXT"), link(2, (100, 80, 20), "CAR"),
        link(1, (0, 0, 8, 8), "PLACE"), link(3, (), "BUY"), link(1, (1, 2, 3, 4), "HELP"),
        closing("map"),
        map_("MAP_B_WITH_A_NAME_LONGER_THAN_THIRTY_ONE"),
        link(2, (50, 50, 5), "PLACE"), link(1, (300, 200, 340, 230), "BUY"),
        link(1, (0, 0, 1, 1), "BP_HOME"),
        picture("PIC", map_name="MAP_A"),
        name="LINKS")
    empty = b"@(#)TAHTML" + bytes(6) + b"\x00"
    flowbad = page(closing("cell"), row(), caption(6), closing("table"),
                   table(), text("no cell yet"), char(0x60), closing("table"),
                   cell(), text("a cell of the closed table"), closing("cell"), row(), caption(6),
                   closing("table"), text("after"), name="FLOWBAD")
    return [("EVERY", every), ("TABLES", tables), ("LINKS", links), ("EMPTY", empty), ("FLOWBAD", flowbad)]


def c_bytes(b):
    rows = []
    for i in range(0, len(b), 16):
        rows.append("    " + ", ".join(f"0x{x:02x}" for x in b[i:i + 16]) + ",")
    return "\n".join(rows)


def c_str(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = ["// Generated by tests/game/tamenu/page_model.py. Do not edit.",
           "// Page scripts and what each makes, from the page format's rules; the",
           "// opcode table, link codes and area names are synthetic.",
           "",
           "// The opcode table: 73 words, opcode 1 first.",
           "constexpr uint32_t kModelOpcodeTable[73] = {"]
    words = [TARGETS[OPCODES.get(op, "char")] for op in range(1, 74)]
    for i in range(0, 73, 6):
        out.append("    " + ", ".join(f"0x{w:08x}" for w in words[i:i + 6]) + ",")
    out.append("};")
    out.append("")
    out.append("struct ModelLinkCode {")
    out.append("  const char* name;")
    out.append("  uint32_t code;")
    out.append("};")
    out.append("constexpr ModelLinkCode kModelLinkCodes[] = {")
    for n, c in LINK_CODES.items():
        out.append(f"    {{{c_str(n)}, {c}}},")
    out.append("};")
    out.append(f"constexpr const char* kModelAreaA = {c_str(AREA_A)};")
    out.append(f"constexpr const char* kModelAreaB = {c_str(AREA_B)};")
    out.append("")
    names = []
    for n, b in pages():
        r = Reader(b)
        r.run()
        ident = "kModelPage" + n.capitalize()
        out.append(f"const uint8_t {ident}Bytes[] = {{")
        out.append(c_bytes(b))
        out.append("};")
        out.append(f"const char* const {ident}Listing[] = {{")
        for line in r.listing():
            out.append(f"    {c_str(line)},")
        out.append("};")
        names.append((n, ident))
        out.append("")
    out.append("struct ModelPage {")
    out.append("  const char* name;")
    out.append("  const uint8_t* bytes;")
    out.append("  size_t size;")
    out.append("  const char* const* listing;")
    out.append("  size_t lines;")
    out.append("};")
    out.append("const ModelPage kModelPages[] = {")
    for n, ident in names:
        out.append(f"    {{{c_str(n)}, {ident}Bytes, sizeof {ident}Bytes, {ident}Listing, "
                   f"sizeof {ident}Listing / sizeof *{ident}Listing}},")
    out.append("};")
    with open(os.path.join(here, "page_vectors.inc"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Synthetic course and sky archives, and the expected values of the course
routines worked out from their rules.

An independent model in plain integers over the files' bytes: the course
parser's walk over the blocks (every address it writes), the section walk,
the nearest section, the course distance, the surface polygon search and
height, the position lookup, the edge crossing test of the wheel contact,
the racing-line set-up with its segment walks and surface probes, the ramp,
the fog table, and the image upload and sky set-up. The GTE's three
operations are modelled as the integer sums they are, each result cut to its
32-bit register.

The courses: an open three-section course (two flat sections, then a 10 %
ramp) and an eight-section oval, both with triangles, quadrilaterals, a
degenerate quadrilateral and shared edges, visible lists of odd and even
length, a level-of-detail entry without a model and camera zones of kinds 0
to 4; the oval carries racing lines 0, 3 and 4, line 4 crossing the start.
Their lamps stand on posts beside the road's outer edge, as a real course's
street lamps do. Their drawn polygons (sections' and objects') lie on the
surfaces their own vertices outline, and their textures (the sections'
descriptor table, the objects' texture words) on the course's images.
The images have depths 0 to 2, with and without palettes, and the sky model
names one texture no image has. The sine table is gen_math_vectors.py's; the
arc-tangent table, the size tables and the surface height's case table are
synthetic and written out with the rest.

Writes tests/game/tamain/course/course_vectors.inc.

    python3 tests/game/tamain/course/gen_course.py
"""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "maths"))
from gen_math_vectors import sine as table_sine  # noqa: E402

M32 = 0xFFFFFFFF


def u32(v):
    return v & M32


def s32(v):
    v &= M32
    return v - 0x100000000 if v & 0x80000000 else v


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def s64(v):
    v &= (1 << 64) - 1
    return v - (1 << 64) if v >> 63 else v


def tdiv(n, d):
    q = abs(n) // abs(d)
    return q if (n < 0) == (d < 0) else -q


def quot(n, d):
    """The processor's signed 32-bit division."""
    n, d = s32(n), s32(d)
    if d == 0:
        return 1 if n < 0 else -1
    if n == -(1 << 31) and d == -1:
        return n
    return tdiv(n, d)


def sra(v, n):
    return s32(v) >> (n & 31)


def mul12(a, b):
    """a x b / 4,096 of the 64-bit product, truncated toward zero, its low word."""
    return s32(tdiv(a * b, 4096))


def mul12_32(a, b):
    """The same of the 32-bit product."""
    return tdiv(s32(a * b), 4096)


def div64(n, d):
    """tamain_8001e4a8: the low word of the 64-bit quotient, 0 for a zero divisor."""
    n, d = s64(n), s64(d)
    return s32(tdiv(n, d)) if d else 0


def dot12(v, w):
    """tamain_8006e9ac: bits 12 to 43 of the exact sum of int32 x int16 products."""
    return s32(sum(s32(a) * s16(b) for a, b in zip(v, w)) >> 12)


def sine(a):
    return table_sine(a & 0xFFF)


def cosine(a):
    return table_sine((a & 0xFFF) + 1024)


# ---------------------------------------------------------------------------
# Synthetic tables of the executable's data.

# Angle of the ratio r / 4,096, 4,096 units a turn.
ATAN = [round(math.atan(r / 4096) * 4096 / (2 * math.pi)) for r in range(4097)]
# Octant o = 4 (x < 0) + 2 (y < 0) + 1 (|y| < |x|): the angle is
# (ATAN ^ mask) + base, so that sin : cos = x : y. An inverted octant's base
# is one above its quarter (the XOR gives -e - 1), so that a vector just
# left of straight ahead has a small negative angle (base 1), as the
# routine's sign-extended result allows and the bottoming correction, which
# adds the angle to the body's roll and pitch, needs.
OCT_MASK = [0, -1, -1, 0, -1, 0, 0, -1]
OCT_BASE = [0, 1025, 2049, 1024, 1, 3072, 2048, 3073]

# Bytes of a section mesh's and of an object model's primitive kinds: the
# record sizes the course renderers step by, since they walk the eight kinds'
# records as one run from the first.
MESH_SIZES = [12, 12, 20, 24, 12, 12, 20, 24]
MODEL_SIZES = [12, 12, 20, 24, 24, 24, 32, 36]
# The GPU command of each kind (flat, Gouraud, textured, Gouraud textured;
# triangle, then quadrilateral), the top byte of a record's first colour
# word at +8, which the renderers send as the packet's command.
PRIM_COMMANDS = [0x20, 0x28, 0x30, 0x38, 0x24, 0x2C, 0x34, 0x3C]
PRIM_COLOUR = 8
BILLBOARD_COLOUR = 12

PAIR_DA, PAIR_BC, PAIR_CD, PAIR_AB = 0x800258EC, 0x800258F8, 0x80025904, 0x80025910
# The surface height's vertex pair by the sign mask of a point (masks 1 to
# 14) for quadrilaterals wound as the polygon search takes them: a point
# between A and B sees B (and C, and D) ahead of it.
MASK_PAIR = {1: PAIR_DA, 2: PAIR_AB, 3: PAIR_DA, 4: PAIR_BC, 5: PAIR_AB, 6: PAIR_AB, 7: PAIR_DA,
             8: PAIR_CD, 9: PAIR_CD, 10: PAIR_AB, 11: PAIR_CD, 12: PAIR_BC, 13: PAIR_BC, 14: PAIR_AB}
PAIR_CASES = [MASK_PAIR[m] for m in range(1, 15)]
PAIR_FIRST = {PAIR_AB: 0, PAIR_BC: 1, PAIR_CD: 2, PAIR_DA: 3}


def atan16(x, y):
    x, y = s16(x), s16(y)
    if x == 0 and y == 0:
        return 0
    ax, ay = abs(x), abs(y)
    steep = ay < ax
    r = quot(ay << 12, ax) if steep else quot(ax << 12, ay)
    o = (4 if x < 0 else 0) + (2 if y < 0 else 0) + (1 if steep else 0)
    return s16((ATAN[r] ^ OCT_MASK[o]) + OCT_BASE[o])


def angle(p, q):
    """tamain_8007176c: both shifted until they fit 14 bits, then the 16-bit angle."""
    x, y = s32(p), s32(q)
    v = (x ^ (x >> 31)) | (y ^ (y >> 31))
    c = 18 - (32 - v.bit_length())
    if c > 0:
        x >>= c
        y >>= c
    return atan16(x, y)


# ---------------------------------------------------------------------------
# Guest memory of the model.

class Mem:
    def __init__(self):
        self.regions = []
        self.writes = None

    def add(self, base, data):
        self.regions.append((base, bytearray(data)))

    def _at(self, a, n):
        for base, buf in self.regions:
            if base <= a and a + n <= base + len(buf):
                return buf, a - base
        raise KeyError("model read outside its memory: %08x" % a)

    def lw(self, a):
        buf, o = self._at(a, 4)
        return struct.unpack_from("<I", buf, o)[0]

    def lhu(self, a):
        buf, o = self._at(a, 2)
        return struct.unpack_from("<H", buf, o)[0]

    def lh(self, a):
        return s16(self.lhu(a))

    def lbu(self, a):
        buf, o = self._at(a, 1)
        return buf[o]

    def sw(self, a, v):
        buf, o = self._at(a, 4)
        struct.pack_into("<I", buf, o, u32(v))
        if self.writes is not None:
            self.writes[a] = u32(v)

    def sh(self, a, v):
        buf, o = self._at(a, 2)
        struct.pack_into("<H", buf, o, v & 0xFFFF)

    def sb(self, a, v):
        buf, o = self._at(a, 1)
        buf[o] = v & 0xFF

    def bytes(self, a, n):
        buf, o = self._at(a, n)
        return bytes(buf[o:o + n])


# ---------------------------------------------------------------------------
# Building the course file.

class Blob:
    def __init__(self):
        self.b = bytearray()

    def here(self):
        return len(self.b)

    def u8(self, v):
        self.b += struct.pack("<B", v & 0xFF)

    def u16(self, v):
        self.b += struct.pack("<H", v & 0xFFFF)

    def u32(self, v):
        self.b += struct.pack("<I", u32(v))

    def raw(self, data):
        self.b += data

    def fill(self, n, seed):
        self.b += bytes((seed * 37 + i * 11) & 0xFF for i in range(n))

    def put32(self, at, v):
        struct.pack_into("<I", self.b, at, u32(v))

    def put16(self, at, v):
        struct.pack_into("<H", self.b, at, v & 0xFFFF)


def surface(a, b, c, d=None, kind=0, va=0, vb=0):
    """The first two words of a surface polygon."""
    w0 = a | b << 9 | c << 18 | (1 << 30 if d is not None else 0)
    w1 = (d or 0) | va << 23 | vb << 25 | kind << 28
    return w0, w1


# Lamps (the 20-byte records after the billboards): a position (x, z, y in
# mesh units, y the height), a size, a facing direction (4,096 = 1, the same
# order) and a colour 0x00BBGGRR. The flare of a lamp at depth d (mesh
# units) reaches about 8 H size / d pixels from its centre (H the projection
# distance), never more than its size: LAMP_SIZE gives a glow of 8 x 24 =
# 192 mesh units (0.75 m), its spikes at most 24 pixels long. They stand on
# posts LAMP_HEIGHT (6 m) over the road beside its outer edge, LAMP_OFF
# (0.5 m) beyond it, and face the road at 45 degrees down, so that a car
# anywhere on the road sees their front.
LAMP_SIZE = 24
LAMP_HEIGHT = 1536
LAMP_OFF = 128
LAMP_DOWN = 2896     # 4,096 x cos 45 degrees
SODIUM = 0x0040A0E0  # the oval's and the open course's orange street lamps
FLOOD = 0x00C8D8E8   # the stadium's white floodlights


def edge_lamp(a, b, nx, nz, colour):
    """A lamp on its post beside the edge from mesh vertex a to b, at its
    middle, (nx, nz) the edge's outward unit normal (4,096 = 1)."""
    mx, mz = (a[0] + b[0]) // 2, (a[1] + b[1]) // 2
    y = (a[2] + b[2]) // 2 + LAMP_HEIGHT
    x, z = mx + round(LAMP_OFF * nx / 4096), mz + round(LAMP_OFF * nz / 4096)
    face = (round(-nx * LAMP_DOWN / 4096), round(-nz * LAMP_DOWN / 4096), -LAMP_DOWN)
    assert all(-32768 <= v < 32768 for v in (x, z, y))
    return (x, z, y, LAMP_SIZE, face, colour)


def object_lamp(x, colour):
    """A small lamp 3 m over an object's origin, facing down."""
    return (x, 0, 768, LAMP_SIZE // 2, (0, 0, -4096), colour)


class Mesh:
    def __init__(self, vertices, prims, n16=0, lamps=()):
        self.vertices = vertices  # (x, z, y, extra) in mesh units
        self.prims = prims        # kind -> list of element bytes (padded to the kind's size)
        self.n16, self.lamps = n16, list(lamps)
        self.n20 = len(self.lamps)

    def write(self, out, seed, sizes=MESH_SIZES, header=68, vertex_count_word=True, rec_a=16):
        start = out.here()
        out.raw(bytes(44))
        if vertex_count_word:
            out.u32(len(self.vertices))
        else:
            out.u16(len(self.vertices))
            out.u16(0x7777)
        for k in range(8):
            out.u16(len(self.prims.get(k, [])))
        out.u16(self.n16)
        out.u16(self.n20)
        out.raw(bytes(header - (out.here() - start)))
        for x, z, y, e in self.vertices:
            out.raw(struct.pack("<hhhh", x, z, y, e))
        for k in range(8):
            for el in self.prims.get(k, []):
                assert len(el) == sizes[k] or len(el) <= PRIM_COLOUR
                rec = bytearray(el + bytes((seed + k + j) & 0xFF for j in range(sizes[k] - len(el))))
                rec[PRIM_COLOUR + 3] = PRIM_COMMANDS[k]
                out.raw(bytes(rec))
        # The billboards' colour words (+12) carry the textured quadrilateral's
        # command and the lights' (+16) none: the renderers send the one and
        # add their own to the other.
        at = out.here()
        out.fill(rec_a * self.n16, seed + 1)
        for i in range(self.n16):
            out.b[at + rec_a * i + BILLBOARD_COLOUR + 3] = PRIM_COMMANDS[5]
        for x, z, y, size, face, colour in self.lamps:
            assert colour >> 24 == 0  # the lamp drawing puts its own command there
            out.raw(struct.pack("<hhhH", x, z, y, size))
            out.raw(struct.pack("<hhhH", *face, 0))
            out.u32(colour)
        return start


# Drawn polygons. A section's records name their corners by index into the
# section's own vertex pool (9 bits each) and their texture by index into
# the course's descriptor table (word 1 bits 9-22); an object's records
# name 10-bit corners and carry their texture words themselves. Every
# corner lies in the pool and every polygon on the surface its corners
# outline, so none is larger on screen than the road it covers. Colour
# words: 0x00BBGGRR, the command byte the kit's per kind.
COLOUR_WORDS = [1, 1, 3, 4, 1, 1, 3, 4]  # by kind; the quad kinds are the odd ones
ROAD_GREY = 0x00585858
ROAD_SHADE = [0x00505050, 0x00606060, 0x00606060, 0x00505050]  # darker at the edges
TEXELS = 0x00808080   # a textured polygon's texels as they are
TEX_SHADE = [0x00707070, 0x00808080, 0x00808080, 0x00707070]


def section_poly(kind, corners, colours, desc=0):
    """A section polygon record of `kind` (0 to 7) over vertex indices
    `corners` (a, b, c[, d]), textured kinds with descriptor `desc`."""
    assert len(corners) == (4 if kind & 1 else 3) and all(0 <= c < 512 for c in corners)
    w0 = corners[0] | corners[1] << 9 | corners[2] << 18
    w1 = (corners[3] if kind & 1 else 0) | (desc << 9 if kind >= 4 else 0)
    words = [w0, w1] + list(colours)[:COLOUR_WORDS[kind]]
    assert len(words) == 2 + COLOUR_WORDS[kind]
    return struct.pack("<%dI" % len(words), *words)


def object_poly(kind, corners, colours, tex=None):
    """An object polygon record: corners, colours, and for the textured
    kinds `tex`, an image's texture words (palette, page, u,v of its corners)."""
    assert len(corners) == (4 if kind & 1 else 3) and all(0 <= c < 1024 for c in corners)
    cols = list(colours)[:COLOUR_WORDS[kind]]
    assert len(cols) == COLOUR_WORDS[kind]
    words = [corners[0] | corners[1] << 10 | corners[2] << 20, corners[3] if kind & 1 else 0, cols[0]]
    if kind >= 4:
        words += list(tex)
    words += cols[1:]
    return struct.pack("<%dI" % len(words), *words)


def image_texture(images, name, order=(0, 1, 2, 3)):
    """The texture words that draw the whole of image `name` over a
    quadrilateral's corners a, b, c, d (a triangle's a, b, c): by `order`,
    which of the image's top left (0), top right (1), bottom right (2) and
    bottom left (3) each corner takes; its page and colour table where the
    image file puts them in VRAM."""
    _, depth, pal, (x, y, w, h) = next(i for i in images if i[0] == name)
    code = {1: 1, 2: 2}.get(depth, 0)
    page = (x >> 6 & 0xF) | (y >> 8 & 1) << 4 | code << 7
    clut = (pal[0] >> 4 & 0x3F | pal[1] << 6 & 0x7FC0) if pal else 0
    u0, v0 = (x & 0x3F) << (2 - code), y & 0xFF
    u1, v1 = u0 + (w << (2 - code)) - 1, v0 + h - 1
    assert u1 < 256 and v1 < 256
    uv = [u0 | v0 << 8, u1 | v0 << 8, u1 | v1 << 8, u0 | v1 << 8]
    a, b, c, d = (uv[i] for i in order)
    return (a | clut << 16, b | page << 16, c | d << 16)


def descriptor(images, name, order=(0, 1, 2, 3)):
    """A section texture descriptor: image `name` at every distance (a
    threshold of 0 takes the near set), the far set the same."""
    words = image_texture(images, name, order)
    return struct.pack("<HH7I", 0, 0, *words, *words, 0)


class Section:
    pass


def grid_cells(polys, verts, ox, oz, cshift, rshift):
    """Each cell's polygons (kind, index): those whose box meets the cell."""
    cells = [[] for _ in range(16)]
    for kind, index, corners in polys:
        xs = [verts[i][0] for i in corners]
        zs = [verts[i][1] for i in corners]
        for row in range(4):
            for col in range(4):
                x0, x1 = ox + (col << cshift), ox + ((col + 1) << cshift)
                z0, z1 = oz + (row << rshift), oz + ((row + 1) << rshift)
                if max(xs) >= x0 and min(xs) < x1 and max(zs) >= z0 and min(zs) < z1:
                    cells[row * 4 + col].append((kind, index))
    return cells


def write_course(spec):
    """The course data file of `spec`; returns its bytes and where its parts lie."""
    out = Blob()
    at = {}
    # Header.
    hdr = bytearray(272)
    for i in range(272):
        hdr[i] = (i * 5 + 3) & 0xFF
    for off in (16, 20, 24):
        struct.pack_into("<I", hdr, off, 0)
    struct.pack_into("<ii", hdr, 32, *spec.stop_zone)
    struct.pack_into("<iii", hdr, 64, *spec.start)
    struct.pack_into("<h", hdr, 76, spec.heading)
    for k, slot in enumerate(spec.slots):
        struct.pack_into("<iii", hdr, 80 + 12 * k, *slot)
    out.raw(bytes(hdr))
    out.raw(bytes(4 * 33))
    at["groups"] = []
    for g, n in enumerate(spec.groups):
        at["groups"].append(out.here())
        out.u32(n)
        out.fill(28 * n, g)
    # Section table.
    at["table"] = out.here()
    S = len(spec.sections)
    out.u32(spec.length)
    out.u16(S)
    out.u16(len(spec.descriptors))
    out.u32(0)
    out.raw(bytes(4 * S))
    at["sections"] = []
    for i, s in enumerate(spec.sections):
        rec = {"at": out.here()}
        out.u16(s.prev_index)
        out.u16(s.next_index)
        out.u32(0)
        out.u32(0)
        out.u32(s.mask)
        out.u32(s.start_distance)
        out.u16(s.next_weight)
        out.u16(s.weight)
        for v in s.plane:
            out.u32(v)
        for v in s.direction:
            out.u16(v)
        out.u16(0x1234)
        out.u32(0xCAFE0000 | i)
        for v in s.centre:
            out.u32(v)
        out.u32(0x4000 + i)
        out.u32(0x8000 + i)
        out.fill(80, 40 + i)  # the drawers' two boxes
        assert out.here() - rec["at"] == 148
        out.raw(bytes(16))   # the four addresses the parser writes
        rec["mesh"] = s.mesh.write(out, 3 * i)
        rec["mesh2"] = s.mesh2.write(out, 3 * i + 1)
        rec["edges"] = out.here()
        out.u32(len(s.edges))
        for p, q, n1, n2 in s.edges:
            out.u32(p | q << 16)
            out.u16(n1)
            out.u16(n2)
        rec["grid"] = out.here()
        ox, oz, cs, rs = s.grid
        out.u16(ox)
        out.u16(oz)
        out.u16(cs)
        out.u16(rs)
        for c in range(16):
            out.u16(len(s.cells[c]))
        out.raw(bytes(64))
        for c in range(16):
            for kind, index in s.cells[c]:
                out.u32(kind << 16 | index | (0xA5 << 24 if index % 2 else 0))
        rec["visible"] = out.here()
        out.u16(len(s.visible))
        for v in s.visible:
            out.u16(v)
        if len(s.visible) % 2 == 0:
            out.u16(0xEEEE)
        at["sections"].append(rec)
    at["extras"] = out.here()
    for d in spec.descriptors:
        assert len(d) == 32
        out.raw(d)
    out.u32(spec.tail)
    out.fill(16 * spec.tail, 91)
    # Level of detail.
    at["lod"] = out.here()
    out.u32(len(spec.lod))
    out.raw(bytes(4 * len(spec.lod)))
    at["lod_tables"] = []
    for t, entries in enumerate(spec.lod):
        at["lod_tables"].append(out.here())
        out.u16(len(entries))
        out.u16(0x5150 + t)
        for dist, model in entries:
            out.u32(dist)
            out.u32(model)
    # Object models.
    at["models"] = out.here()
    out.u32(len(spec.models))
    out.raw(bytes(4 * len(spec.models)))
    at["model"] = []
    for m, (mesh, tail) in enumerate(spec.models):
        at["model"].append(mesh.write(out, 60 + m, MODEL_SIZES, 88, False, 28))
        out.u32(tail)
        out.fill(16 * tail, 70 + m)
    # Camera zones.
    at["zones"] = out.here()
    out.u16(len(spec.zones))
    out.u16(spec.lap_period)
    out.raw(bytes(4 * len(spec.zones)))
    at["zone"] = []
    for z, (kind, list_kind, items) in enumerate(spec.zones):
        at["zone"].append(out.here())
        fixed = {0: 24, 1: 40, 2: 20, 3: 28}.get(kind, 0)
        if fixed:
            out.u16(kind)
            out.fill(fixed - 2, 80 + z)
        if kind in (0, 3):
            at.setdefault("point_list", []).append(out.here())
            out.u16(list_kind)
            out.u16(items)
            out.fill({0: 16, 1: 56}[list_kind] * items, 85 + z)
    # Racing lines.
    at["lines"] = out.here()
    base = out.here()
    out.u32(spec.line_state)
    out.u32(spec.line_count)
    out.raw(bytes(28))
    at["line"] = {}
    for k, points in sorted(spec.lines.items()):
        at["line"][k] = out.here()
        out.put32(base + 8 + 4 * k, out.here() - base)
        out.u32(len(points))
        for kind, x, z, radius, heading in points:
            out.u32(kind)
            out.u32(x)
            out.u32(z)
            out.u32(0x11111111)       # the set-up's
            out.u32(0x0A0B0C0D + k)   # not read here
            out.u32(0x22222222)
            out.u32(radius)
            out.u32(0x33333333)
            out.u32(0x44444444)
            out.u32(heading)
    at["end"] = out.here()
    return bytes(out.b), at


# ---------------------------------------------------------------------------
# The courses.

OPEN, OVAL = 1, 3  # their numbers: archive entries 2c (images) and 2c + 1 (data)
ORIGIN = 0x100000
X0 = 0x140000        # the open course's centre line
Z0 = 0x110000        # its start plane
SEC_LEN = 81920      # course units per open section (320 mesh units)


# An object's sign board, 2 m wide and 1 m high on its post (the second
# coordinate the height, negative up): corners a, b, c, d round its face.
BOARD = [(-256, -768, 0, 0), (256, -768, 0, 0), (256, -512, 0, 0), (-256, -512, 0, 0)]


def open_drawn(k, V):
    """An open section's drawn polygons beside its surfaces, by kind: on its
    3 x 3 vertices V(column, row), textured ones tarmac (descriptor 0)."""
    if k == 1:
        return {2: [section_poly(2, [V(0, 0), V(1, 0), V(1, 1)], ROAD_SHADE),
                    section_poly(2, [V(0, 0), V(1, 1), V(0, 1)], ROAD_SHADE),
                    section_poly(2, [V(0, 1), V(1, 1), V(1, 2)], ROAD_SHADE)]}
    return {3: [section_poly(3, [V(0, 0), V(1, 0), V(1, 1), V(0, 1)], ROAD_SHADE)],
            6: [section_poly(6, [V(1, r), V(2, r), V(2, r + 1)], TEX_SHADE, 0) for r in range(2)]}


def open_mirror(V):
    """An open section's mirror polygons: its four quarters, the right ones
    tarmac and kerb (descriptors 0 and 1)."""
    return {1: [section_poly(1, [V(0, r), V(1, r), V(1, r + 1), V(0, r + 1)], [ROAD_GREY]) for r in range(2)],
            5: [section_poly(5, [V(1, 0), V(2, 0), V(2, 1), V(1, 1)], [TEXELS], 0)],
            7: [section_poly(7, [V(1, 1), V(2, 1), V(2, 2), V(1, 2)], TEX_SHADE, 1)]}


def open_course():
    spec = Section()
    spec.number = OPEN
    spec.length = 3 * SEC_LEN
    spec.stop_zone = (70000, 150000)
    spec.start = (X0, 0, Z0 + 4096)
    spec.heading = 0
    spec.slots = [(X0 + 8000 * (k % 2 * 2 - 1), 0, Z0 + 20000 - 9000 * k) for k in range(6)]
    spec.groups = [2, 0, 1] + [0] * 29 + [1]
    spec.tail = 1
    cols = [864, 1024, 1184]     # the road: 160 mesh units either side
    spec.sections = []
    for k in range(3):
        s = Section()
        z0 = (Z0 - ORIGIN) // 256 + 320 * k
        # The ramp climbs 32 in 320 (10 %) and 8 across the road.
        y = (lambda r, c: 0) if k < 2 else (lambda r, c: 16 * r + 4 * c)
        verts = [(x, z0 + 160 * r, y(r, c), 100 * k + 3 * r + c) for r in range(3) for c, x in enumerate(cols)]
        V = lambda c, r: 3 * r + c  # noqa: E731
        tris, quads = [], []
        if k == 0:
            quads.append(surface(V(0, 0), V(1, 0), V(1, 1), V(0, 1), kind=1, va=1, vb=0))
            tris.append(surface(V(1, 0), V(2, 0), V(2, 1), kind=2, va=2, vb=2))
            tris.append(surface(V(1, 0), V(2, 1), V(1, 1), kind=3, va=3, vb=1))
            quads.append(surface(V(0, 1), V(1, 1), V(1, 2), V(0, 2), kind=1, va=1, vb=0))
            quads.append(surface(V(1, 1), V(2, 1), V(2, 2), V(1, 2), kind=4, va=0, vb=3))
        else:
            for r in range(2):
                for c in range(2):
                    quads.append(surface(V(c, r), V(c + 1, r), V(c + 1, r + 1), V(c, r + 1),
                                         kind=1 + k, va=(r + c) & 3, vb=(k + c) & 3))
        # A degenerate quadrilateral beyond the section: its four vertices on
        # one line, its centre rounded off it. Listed last.
        if k == 0:
            verts += [(1024 + j, z0 + 400 + 2 * j, 8 + j, 0) for j in range(4)]
            quads.append(surface(9, 10, 11, 12, kind=5, va=1, vb=1))
        prims = {0: [struct.pack("<II", *t) for t in tris], 1: [struct.pack("<II", *q) for q in quads]}
        prims.update(open_drawn(k, V))
        # A lamp beside the right edge, in both meshes (section 0's and 2's
        # first mesh without it).
        lamp = edge_lamp(verts[V(2, 0)], verts[V(2, 2)], 4096, 0, SODIUM)
        s.mesh = Mesh(verts, prims, n16=1 + k, lamps=[lamp] * (k % 2))
        s.mesh2 = Mesh(verts[:9], open_mirror(V), n16=0, lamps=[lamp])
        s.polys = [(0, i, [t[0] & 511, t[0] >> 9 & 511, t[0] >> 18 & 511]) for i, t in enumerate(tris)]
        s.polys += [(1, i, [q[0] & 511, q[0] >> 9 & 511, q[0] >> 18 & 511, q[1] & 511])
                    for i, q in enumerate(quads)]
        s.grid = (864, z0, 7, 7)
        s.cells = grid_cells(s.polys, verts, *s.grid)
        if k == 0:
            s.cells[3 * 4 + 1].append((1, len(quads) - 1))  # the degenerate one, under its own cell
        s.edges = [(V(0, 0), V(0, 2), 4096, 0), (V(2, 0), V(2, 2), -4096, 0)]
        if k == 1:
            s.edges.append((V(1, 1), V(2, 1), 0, -4096))  # a barrier across the right half
        s.prev_index = k - 1
        s.next_index = k + 1 if k < 2 else -1
        s.mask = (1 << k) | (1 << (k + 5))
        s.start_distance = SEC_LEN * k
        s.weight, s.next_weight = [(4096, -4096), (3000, -5000), (4096, -4096)][k]
        s.plane = (X0, 0, Z0 + SEC_LEN * k)
        s.direction = (0, 0, 4096)
        s.centre = (X0, 256 * y(1, 1), Z0 + SEC_LEN * k + SEC_LEN // 2)
        s.visible = [[0, 1], [0, 1, 2 | 0x4000], [1, 2 | 0x8000, 0 | 0xC000]][k]
        spec.sections.append(s)
    spec.lod = [[(0x00500000, 0), (0x00A00000, -1)], [(0x01400000, 1)]]
    spec.descriptors = [descriptor(OPEN_IMAGES, "TARMAC"), descriptor(OPEN_IMAGES, "KERB")]
    board, arrow = BOARD + [(-96, -608, -8, 0), (96, -608, -8, 0), (0, -704, -8, 0)], [4, 5, 6]
    kerb = image_texture(OPEN_IMAGES, "KERB")
    spec.models = [(Mesh(board, {0: [object_poly(0, [0, 1, 2], [ROAD_GREY]), object_poly(0, [0, 2, 3], [ROAD_GREY])],
                                 4: [object_poly(4, arrow, [TEXELS], kerb)]}, n16=2,
                         lamps=[object_lamp(0, SODIUM)]), 2),
                   (Mesh(BOARD, {7: [object_poly(7, [0, 1, 2, 3], TEX_SHADE, kerb)]}, n16=0), 0)]
    spec.zones = [(1, None, 0), (2, None, 0)]
    spec.lap_period = 0
    spec.line_state, spec.line_count = 1, 1
    xl = X0 // 16
    spec.lines = {0: [(0, xl, (Z0 + 4096) // 16, 0, 0),                     # only ahead on the road
                      (0, xl, (Z0 + SEC_LEN + 30000) // 16, 0, 0),
                      (0, xl + 1600, (Z0 + 2 * SEC_LEN + 20000) // 16, 0, 0),  # one side off
                      (0, xl, (Z0 + 3 * SEC_LEN - 8000) // 16, 0, 0),        # only behind
                      (0, xl, (Z0 + 3 * SEC_LEN + 40000) // 16, 0, 0)]}      # off the end
    return spec


OC = 0x400000          # the oval's centre (x and z)
R_MID = 2800000
R_HALF = 200000        # half the road's width
SEC_ARC = 512          # angle units a section turns


def ring(r, phi):
    """A point of the circle r at angle phi (4,096 a turn), on the 256 grid."""
    t = 2 * math.pi * phi / 4096
    return (OC + round(r * math.cos(t) / 256) * 256, OC + round(r * math.sin(t) / 256) * 256)


def road(r, phi):
    """A point of the oval's road at radius r of its octagon: on the straight
    between the section's two ends at angle phi."""
    k = (phi // SEC_ARC) % 8
    f = (phi - SEC_ARC * (phi // SEC_ARC)) / SEC_ARC
    t0, t1 = 2 * math.pi * SEC_ARC * k / 4096, 2 * math.pi * SEC_ARC * (k + 1) / 4096
    x = (1 - f) * math.cos(t0) + f * math.cos(t1)
    z = (1 - f) * math.sin(t0) + f * math.sin(t1)
    return (OC + round(r * x), OC + round(r * z))


# The oval's grid: six slots on section 0's straight, past its plane (the
# start line), staggered either side of the lane's middle, as the race
# course's: 3.75 m apart nose to nose (room for a car of 4.6 by 1.8 m), the
# pole 24 m from the line, even slots on the inside. Across the lane (5.5 m
# between the walls on a straight) 1.2 m either side of its middle leaves
# 0.6 m between two cars abreast and 0.7 m to each wall. The cars face the
# start heading, the straight's own way: a car's nose is moved back along
# (sin h, cos h) onto its slot, so h is the angle of the straight's
# direction (x, z) seen as (sin h, cos h).
OVAL_GRID_FRONT = 24 * 65536
OVAL_GRID_STEP = 245760
OVAL_GRID_SIDE = 80000
OVAL_START_HEADING = -SEC_ARC // 2 & 0xFFF   # section 0 runs along (-sin 22.5, cos 22.5)


def oval_grid():
    t = 2 * math.pi * (SEC_ARC // 2) / 4096
    ux, uz = -math.sin(t), math.cos(t)   # along section 0
    nx, nz = uz, -ux                      # across it, outwards
    slots = []
    for k in range(6):
        d = OVAL_GRID_FRONT - OVAL_GRID_STEP * k
        side = OVAL_GRID_SIDE * (k % 2 * 2 - 1)  # even slots on the inside
        slots.append((OC + round(R_MID + d * ux + side * nx), 0, OC + round(d * uz + side * nz)))
    return slots


WALL_HEIGHT = 256   # the walls' tops, 1 m over the road's edges (mesh units)


def wall_tops(verts):
    """The tops of a closed course's section's walls over its edge vertices
    (inner start, inner end, outer start, outer end), after its six."""
    return [(x, z, y + WALL_HEIGHT, e + 8) for x, z, y, e in (verts[i] for i in (0, 3, 2, 5))]


def round_drawn(k):
    """A closed course's section's drawn polygons beside its surfaces: the
    hoardings on its walls, the outer one whole (Gouraud, shaded towards
    the road), the inner one's upper triangle and, on odd sections, its
    lower one: the sign image, descriptor 0 over corners running top
    start, top end, foot end (, foot start), descriptor 1 over top start,
    foot end, foot start."""
    IN0, MID0, OUT0, IN1, MID1, OUT1, INT0, INT1, OUTT0, OUTT1 = range(10)
    tris = [section_poly(4, [INT0, INT1, IN1], [TEXELS], 0)]
    if k % 2:
        tris.append(section_poly(4, [INT0, IN1, IN0], [TEXELS], 1))
    return {4: tris, 7: [section_poly(7, [OUTT0, OUTT1, OUT1, OUT0], TEX_SHADE, 0)]}


def round_mirror():
    """A closed course's section's mirror polygons: the inner lane flat,
    the outer one shaded, two triangles each."""
    IN0, MID0, OUT0, IN1, MID1, OUT1 = range(6)
    return {0: [section_poly(0, [IN0, MID0, MID1], [ROAD_GREY]), section_poly(0, [IN0, MID1, IN1], [ROAD_GREY])],
            2: [section_poly(2, [MID0, OUT0, OUT1], ROAD_SHADE), section_poly(2, [MID0, OUT1, MID1], ROAD_SHADE)]}


def round_course_parts(spec):
    """The level of detail, object models, camera zones and racing-line
    table words of a closed course (the oval's, the race course's)."""
    spec.lod = [[(0x00480000, 1), (0x00900000, -1), (0x02000000, 0)], [(0x00300000, -1)]]
    spec.descriptors = [descriptor(OVAL_IMAGES, "SIGN"), descriptor(OVAL_IMAGES, "SIGN", (0, 2, 3, 1))]
    # A box of 1 m (its top and two sides) and a sign's pennant.
    box = [(x, y, z, 0) for y in (-256, 0) for x, z in ((-128, -128), (128, -128), (128, 128), (-128, 128))]
    spec.models = [(Mesh(box, {1: [object_poly(1, [0, 1, 2, 3], [ROAD_GREY])],
                               3: [object_poly(3, [0, 1, 5, 4], ROAD_SHADE), object_poly(3, [1, 2, 6, 5], ROAD_SHADE)]},
                         n16=1, lamps=[object_lamp(-128, SODIUM), object_lamp(128, SODIUM)]), 1),
                   (Mesh(BOARD[:3], {6: [object_poly(6, [0, 1, 2], TEX_SHADE, image_texture(OVAL_IMAGES, "SIGN"))]},
                         n16=3), 3)]
    # Kind 4 is last: it takes no bytes, and its kind is the racing-line
    # table's state word, line_state.
    spec.zones = [(0, 0, 3), (1, None, 0), (2, None, 0), (3, 1, 2), (4, None, 0)]
    spec.lap_period = 3
    spec.line_state, spec.line_count = 4, 5


def oval_course():
    spec = Section()
    spec.number = OVAL
    chord = round(2 * R_MID * math.sin(math.pi / 8))
    spec.length = 8 * chord
    spec.stop_zone = (chord // 2, chord * 3)
    p = road(R_MID, 64)
    spec.start = (p[0], 0, p[1])
    spec.heading = OVAL_START_HEADING
    spec.slots = oval_grid()
    spec.groups = [1] * 5 + [0] * 27 + [3]
    spec.tail = 2
    bank = [0, 0, 20, 40, 40, 20, 0, 0]
    spec.sections = []
    for k in range(8):
        s = Section()
        phis = (SEC_ARC * k, SEC_ARC * ((k + 1) % 8))
        course = []  # inner, mid, outer at each end, course units
        for j, phi in enumerate(phis):
            h = bank[(k + j) % 8]
            for r, y in ((R_MID - R_HALF, 0), (R_MID, h // 2), (R_MID + R_HALF, h)):
                x, z = ring(r, phi)
                course.append((x, z, y))
        cx = sum(v[0] for v in course) // 6
        cz = sum(v[1] for v in course) // 6
        cy = 256 * (sum(v[2] for v in course) // 6)
        s.centre = (cx, cy, cz)
        ox, oz = cx & 0xFFF00000, cz & 0xFFF00000
        verts = [((x - ox) // 256, (z - oz) // 256, y, 7 * k + i) for i, (x, z, y) in enumerate(course)]
        IN0, MID0, OUT0, IN1, MID1, OUT1 = range(6)
        tris, quads = [], []
        # The whole lane is road (kind 1, on the road): a car's body is about
        # 1.8 m wide, and on the inner half alone (2.8 m between the inner
        # wall and the lane's middle) no line through the octagon's corners
        # keeps it clear of the wall at more than walking pace.
        quads.append(surface(IN0, MID0, MID1, IN1, kind=1, va=k & 3, vb=0))
        if k == 5:
            tris.append(surface(MID0, OUT0, OUT1, kind=1, va=1, vb=0))
            tris.append(surface(MID0, OUT1, MID1, kind=1, va=2, vb=0))
        else:
            quads.append(surface(MID0, OUT0, OUT1, MID1, kind=1, va=(k + 1) & 3, vb=0))
        prims = {0: [struct.pack("<II", *t) for t in tris], 1: [struct.pack("<II", *q) for q in quads]}
        verts += wall_tops(verts)
        prims.update(round_drawn(k))
        # A street lamp beside the outer edge (its outward normal the section's
        # middle direction from the oval's centre).
        mid_phi = SEC_ARC * k + SEC_ARC // 2
        lamp = edge_lamp(verts[OUT0], verts[OUT1], cosine(mid_phi), sine(mid_phi), SODIUM)
        s.mesh = Mesh(verts, prims, n16=k % 3, lamps=[lamp])
        s.mesh2 = Mesh(verts, round_mirror(), n16=1)
        s.polys = [(0, i, [t[0] & 511, t[0] >> 9 & 511, t[0] >> 18 & 511]) for i, t in enumerate(tris)]
        s.polys += [(1, i, [q[0] & 511, q[0] >> 9 & 511, q[0] >> 18 & 511, q[1] & 511])
                    for i, q in enumerate(quads)]
        xs = [v[0] for v in verts]
        zs = [v[1] for v in verts]
        shift = lambda span: max(0, (span - 1).bit_length() - 2)  # noqa: E731 (4 cells cover it)
        s.grid = (min(xs), min(zs), shift(max(xs) - min(xs) + 1), shift(max(zs) - min(zs) + 1))
        s.cells = grid_cells(s.polys, verts, *s.grid)
        # The walls: the inner one faces out, the outer one in.
        nx, nz = cosine(mid_phi), sine(mid_phi)
        s.edges = [(IN0, IN1, nx, nz), (OUT0, OUT1, -nx, -nz)]
        s.prev_index = (k - 1) % 8
        s.next_index = (k + 1) % 8
        s.mask = 0x80000000 >> k | 1 << k
        s.start_distance = chord * k
        s.weight = [4096, 4096, 3500, 4096, 2048, 4096, 4096, 3000][k]
        s.next_weight = [-4096, -3000, -3500, -4096, -2048, -5000, -4096, -4096][k]
        mx, mz = ring(R_MID, SEC_ARC * k)
        s.plane = (mx, 0, mz)
        s.direction = (-sine(SEC_ARC * k), 0, cosine(SEC_ARC * k))
        s.visible = [(k + d) % 8 | (d & 3) << 14 for d in range(-1, 2 + k % 2)]
        spec.sections.append(s)
    round_course_parts(spec)
    L16 = lambda r, phi: tuple(v // 16 for v in road(r, phi))  # noqa: E731
    line0 = []
    for k in range(8):
        x, z = L16(R_MID, SEC_ARC * k)
        line0.append((0, x, z, 0, SEC_ARC * k + SEC_ARC // 2))
    r3 = R_MID + 170000
    line3 = []
    for k in range(8):
        x, z = L16(r3, SEC_ARC * k + 100)
        line3.append((1, x, z, r3 // 16, SEC_ARC * k + 100))
    r4 = R_MID - 100000
    line4 = []
    for phi, kind, radius in ((3072, 0, 0), (3300, 1, -(R_MID // 16)), (3900, 1, r4 // 16), (50, 1, r4 // 16),
                              (600, 0, 0), (1024, 1, r4 // 16)):
        x, z = L16(r4, phi)
        line4.append((kind, x, z, radius, phi))
    spec.lines = {0: line0, 3: line3, 4: line4}
    return spec



# The race course: a stadium sized for a race of six cars, run the same way
# round as the oval. Two straights of 72 m, three sections each, joined by
# half circles of 48 m radius, twelve sections of 15 degrees each; a road of
# 12 m between its walls, flat, one surface (kind 1) from wall to wall.
# Section 0 is the first straight's first, the grid stands on it.
RACE = 2
RC = 0x2000000         # the middle of the stadium (x and z)
RACE_STRAIGHT = 72 * 65536
RACE_RADIUS = 48 * 65536
RACE_HALF = 6 * 65536  # half the road's width
RACE_STRAIGHT_SECTIONS, RACE_BEND_SECTIONS = 3, 12
RACE_GRID_FRONT = 24 * 65536   # the first slot from the start plane (24 m)
RACE_GRID_SIDE = 2 * 65536     # either side of the centre line (2 m)
RACE_GRID_STEP = 245760        # from a slot to the next one back (3.75 m)


def race_centre_line():
    """The centre line's points, each a section's start (its plane point),
    with the direction the road runs there (unit vectors, x and z)."""
    pts = []
    half_l = RACE_STRAIGHT / 2
    # The first straight runs along +z at x = RC + RADIUS; the bend round
    # the far end turns towards -x (the oval's way round: angle increasing
    # from +x towards +z).
    for j in range(RACE_STRAIGHT_SECTIONS):
        z = -half_l + RACE_STRAIGHT * j / RACE_STRAIGHT_SECTIONS
        pts.append(((RACE_RADIUS, z), (0.0, 1.0)))
    for j in range(RACE_BEND_SECTIONS):
        t = math.pi * j / RACE_BEND_SECTIONS
        pts.append(((RACE_RADIUS * math.cos(t), half_l + RACE_RADIUS * math.sin(t)), (-math.sin(t), math.cos(t))))
    for j in range(RACE_STRAIGHT_SECTIONS):
        z = half_l - RACE_STRAIGHT * j / RACE_STRAIGHT_SECTIONS
        pts.append(((-RACE_RADIUS, z), (0.0, -1.0)))
    for j in range(RACE_BEND_SECTIONS):
        t = math.pi + math.pi * j / RACE_BEND_SECTIONS
        pts.append(((RACE_RADIUS * math.cos(t), -half_l + RACE_RADIUS * math.sin(t)), (-math.sin(t), math.cos(t))))
    return [((RC + round(x / 256) * 256, RC + round(z / 256) * 256), d) for (x, z), d in pts]


def heading_of(dx, dz):
    """The heading a car faces along (dx, dz) with: (sin h, cos h)."""
    return round(math.atan2(dx, dz) * 4096 / (2 * math.pi))


def race_course():
    spec = Section()
    spec.number = RACE
    pts = race_centre_line()
    N = len(pts)
    lengths = []
    for k in range(N):
        (ax, az), _ = pts[k]
        (bx, bz), _ = pts[(k + 1) % N]
        lengths.append(round(math.hypot(bx - ax, bz - az)))
    starts = [sum(lengths[:k]) for k in range(N)]
    spec.length = sum(lengths)
    spec.stop_zone = (lengths[0] // 2, lengths[0] * 3)
    (sx, sz), _ = pts[0]
    spec.start = (sx, 0, sz + 65536)
    spec.heading = heading_of(0.0, 1.0)
    # The grid: six slots on section 0, staggered on alternate sides of the
    # centre line, 3.75 m apart nose to tail (room for a car of 4.6 by 1.8 m).
    # A car's nose stands on its slot, so the last slot (5.25 m from the start
    # plane) keeps the whole of a car past the line: every lap counter starts
    # at 1 and steps only at a completed lap.
    spec.slots = []
    for k in range(6):
        d = RACE_GRID_FRONT - RACE_GRID_STEP * k
        side = RACE_GRID_SIDE * (1 - k % 2 * 2)  # even slots on the inside (towards -x)
        spec.slots.append((sx - side, 0, sz + d))
    spec.groups = [1] * 5 + [0] * 27 + [3]
    spec.tail = 2

    def edges_at(k):
        """The inner and outer road edge at point k: off the centre line
        along the road's outward normal (z, -x of its direction)."""
        (x, z), (dx, dz) = pts[k % N]
        nx, nz = dz, -dx
        return ((round(x - RACE_HALF * nx), round(z - RACE_HALF * nz)), (x, z),
                (round(x + RACE_HALF * nx), round(z + RACE_HALF * nz)))

    spec.sections = []
    for k in range(N):
        s = Section()
        course = [(x, z, 0) for j in (k, k + 1) for (x, z) in edges_at(j)]
        cx = sum(v[0] for v in course) // 6
        cz = sum(v[1] for v in course) // 6
        s.centre = (cx, 0, cz)
        ox, oz = cx & 0xFFF00000, cz & 0xFFF00000
        verts = [((x - ox) // 256, (z - oz) // 256, y, 5 * k + i) for i, (x, z, y) in enumerate(course)]
        assert all(-32768 <= v[0] < 32768 and -32768 <= v[1] < 32768 for v in verts)
        IN0, MID0, OUT0, IN1, MID1, OUT1 = range(6)
        quads = [surface(IN0, MID0, MID1, IN1, kind=1, va=0, vb=0),
                 surface(MID0, OUT0, OUT1, MID1, kind=1, va=0, vb=0)]
        prims = {1: [struct.pack("<II", *q) for q in quads]}
        verts += wall_tops(verts)
        prims.update(round_drawn(k))
        # The walls' normal: the section chord's, outward (towards the outer wall).
        (ax, az), (bx, bz) = pts[k][0], pts[(k + 1) % N][0]
        along = math.hypot(bx - ax, bz - az)
        nx, nz = round(4096 * (bz - az) / along), round(-4096 * (bx - ax) / along)
        # A floodlight beside the outer edge.
        lamp = edge_lamp(verts[OUT0], verts[OUT1], nx, nz, FLOOD)
        s.mesh = Mesh(verts, prims, n16=k % 3, lamps=[lamp])
        s.mesh2 = Mesh(verts, round_mirror(), n16=1)
        s.polys = [(1, i, [q[0] & 511, q[0] >> 9 & 511, q[0] >> 18 & 511, q[1] & 511]) for i, q in enumerate(quads)]
        xs = [v[0] for v in verts]
        zs = [v[1] for v in verts]
        shift = lambda span: max(0, (span - 1).bit_length() - 2)  # noqa: E731 (4 cells cover it)
        s.grid = (min(xs), min(zs), shift(max(xs) - min(xs) + 1), shift(max(zs) - min(zs) + 1))
        s.cells = grid_cells(s.polys, verts, *s.grid)
        # The walls: the inner one faces out, the outer one in.
        s.edges = [(IN0, IN1, nx, nz), (OUT0, OUT1, -nx, -nz)]
        s.prev_index = (k - 1) % N
        s.next_index = (k + 1) % N
        s.mask = 0x80000000 >> k | 1 << k
        s.start_distance = starts[k]
        s.weight, s.next_weight = 4096, -4096
        s.plane = (pts[k][0][0], 0, pts[k][0][1])
        dx, dz = pts[k][1]
        s.direction = (round(4096 * dx), 0, round(4096 * dz))
        s.visible = [(k + d) % N | (d & 3) << 14 for d in range(-1, 3)]
        spec.sections.append(s)
    round_course_parts(spec)
    # Racing lines of straight segments, one point a section: the centre
    # line (0), 3 m outside it (3) and 3 m inside it (4). A point's heading
    # is the road's there, (-sin, cos) of it.
    spec.lines = {}
    for line, off in ((0, 0), (3, 3 * 65536), (4, -3 * 65536)):
        points = []
        for k in range(N):
            (x, z), (dx, dz) = pts[k]
            px, pz = x + off * dz, z - off * dx
            points.append((0, round(px) // 16, round(pz) // 16, 0, heading_of(-dx, dz) & 0xFFF))
        spec.lines[line] = points
    return spec


# ---------------------------------------------------------------------------
# The parser, from its rules, over the file at its load address.

LOAD = 0x800D700C
CELL_COURSE, CELL_TABLE, CELL_LINES = 0x800BC1E0, 0x800BC1D8, 0x800BC1DC


def parse(mem, d, cells):
    """Relocates the course at d; every address written goes to mem.writes."""
    cells[CELL_COURSE] = d
    g = d + 404
    for i in range(33):
        mem.sw(d + 272 + 4 * i, g)
        g = u32(g + 4 + 28 * mem.lw(g))
    t = g
    mem.sw(d + 16, t)
    cells[CELL_TABLE] = t

    def mesh(m, header=68, word_count=True, sizes=MESH_SIZES, rec_a=16):
        p = m + header
        mem.sw(m, p)
        p += 8 * (mem.lw(m + 44) if word_count else mem.lhu(m + 44))
        for k in range(8):
            mem.sw(m + 4 + 4 * k, p)
            p += mem.lhu(m + 48 + 2 * k) * sizes[k]
        mem.sw(m + 36, p)
        p += rec_a * mem.lhu(m + 64)
        mem.sw(m + 40, p)
        return p + 20 * mem.lhu(m + 66)

    S = mem.lhu(t + 4)
    s = t + 12 + 4 * S
    for i in range(S):
        mem.sw(t + 12 + 4 * i, s)
        m2 = mesh(s + 164)
        mem.sw(s + 148, m2)
        e = mesh(m2)
        mem.sw(s + 152, e)
        grid = e + 4 + 8 * mem.lw(e)
        mem.sw(s + 156, grid)
        p = grid + 104
        for c in range(16):
            mem.sw(grid + 40 + 4 * c, p)
            for _ in range(mem.lhu(grid + 8 + 2 * c)):
                w = mem.lw(p)
                kind, index = w >> 16 & 7, w & 0xFFFF
                mem.sw(p, mem.lw(s + 168 + 4 * kind) + index * MESH_SIZES[kind])
                p += 4
        mem.sw(s + 160, p)
        s = p + 2 + ((2 * mem.lhu(p)) | 2)
    mem.sw(t + 8, s)
    tail = s + 32 * mem.lhu(t + 6)
    lod = tail + 4 + 16 * mem.lw(tail)
    for i in range(S):
        sec = mem.lw(t + 12 + 4 * i)
        for off, idx_at in ((4, 0), (8, 2)):
            idx = mem.lh(sec + idx_at)
            mem.sw(sec + off, 0 if idx == -1 else mem.lw(t + 12 + 4 * idx))
    mem.sw(d + 20, lod)
    n = mem.lw(lod)
    p = lod + 4 + 4 * n
    for i in range(n):
        mem.sw(lod + 4 + 4 * i, p)
        p += 4 + 8 * mem.lhu(p)
    models = p
    n = mem.lw(models)
    p = models + 4 + 4 * n
    for i in range(n):
        mem.sw(models + 4 + 4 * i, p)
        p = mesh(p, 88, False, MODEL_SIZES, 28)
        p = p + 4 + 16 * mem.lw(p)
    zones = p
    mem.sw(d + 24, zones)
    for i in range(mem.lw(lod)):
        tab = mem.lw(lod + 4 + 4 * i)
        for e in range(mem.lhu(tab)):
            at = tab + 4 + 8 * e
            mem.sw(at, s32(sra(mem.lw(at), 14) * sra(mem.lw(at), 14)))
            idx = mem.lw(at + 4)
            if idx != M32:
                mem.sw(at + 4, mem.lw(models + 4 + 4 * idx))
    n = mem.lhu(zones)
    p = zones + 4 + 4 * n
    for i in range(n):
        mem.sw(zones + 4 + 4 * i, p)
        kind = mem.lhu(p)
        if kind in (0, 3):
            lst = p + (24 if kind == 0 else 28)
            lk, m = mem.lhu(lst), mem.lhu(lst + 2)
            p = lst + 4 + {0: 16, 1: 56}[lk] * m
        elif kind < 4:
            p += {1: 40, 2: 20}[kind]
    cells[CELL_LINES] = p
    return p


# ---------------------------------------------------------------------------
# The course queries.

NO_SURFACE = 0x7FFFFFFF
NEVER = object()


class Course:
    def __init__(self, mem, cells):
        self.m = mem
        self.table = cells[CELL_TABLE]
        self.count = mem.lhu(self.table + 4)
        self.length = s32(mem.lw(self.table))

    def sec(self, i):
        return self.m.lw(self.table + 12 + 4 * i)

    def plane(self, p, s):
        m = self.m
        diff = [u32(p[k] - m.lw(s + 24 + 4 * k)) for k in range(3)]
        return dot12(diff, [m.lhu(s + 36 + 2 * k) for k in range(3)])

    def walk(self, i, p):
        m = self.m
        i = s32(i)
        s = self.sec(i)
        moves = 0
        while self.plane(p, s) < 0:
            prev = m.lw(s + 4)
            if prev == 0 or moves == self.count:
                return i
            moves += 1
            i = m.lh(s)
            s = prev
        moves = 0
        while True:
            nxt = m.lw(s + 8)
            if nxt == 0 or moves == self.count or self.plane(p, nxt) < 0:
                return i
            i = m.lh(s + 2)
            s = nxt
            moves += 1

    def centre_distances(self, p):
        """Each section's squared distance of its centre, in 65,536ths, 32-bit."""
        m = self.m
        ds = []
        for i in range(self.count):
            s = self.sec(i)
            d = 0
            for k in range(3):
                v = sra(m.lw(s + 48 + 4 * k) - p[k], 16)
                d = u32(d + v * v)
            ds.append(s32(d))
        return ds

    def nearest(self, p):
        best, bd = -1, 0x7FFFFFFF
        for i, d in enumerate(self.centre_distances(p)):
            if d < bd:
                best, bd = i, d
        return -1 if best == -1 else self.walk(best, p)

    def nearest_ties(self, p):
        """The section indices sharing the least distance."""
        ds = self.centre_distances(p)
        return [i for i, d in enumerate(ds) if d == min(ds)]

    def distance(self, hint, p):
        m = self.m
        s = self.sec(self.walk(hint, p))
        n = m.lw(s + 8)
        t1 = self.plane(p, s)
        t2 = self.plane(p, n) if n else 0
        a = s32((t1 * m.lh(s + 22)) >> 12)
        b = s32((t2 * m.lh(s + 20)) >> 12)
        den = s32(a + b)
        frac = div64(a * 4096, den) if den else 0
        L = self.length
        frm = s32(m.lw(s + 16))
        to = s32(m.lw(n + 16)) if n else 0
        span = s32(to - frm)
        if span > L:
            span = s32(span - L)
        elif span < 0:
            span = s32(span + L)
        r = s32(frm + ((span * frac) >> 12))
        if r > L:
            r = s32(r - L)
        elif r < 0:
            r = s32(r + L)
        return r

    def local(self, p, s, axis):
        return sra(u32(p - (self.m.lw(s + 48 + 4 * axis) & 0xFFF00000)), 8)

    def vertex(self, s, index):
        v = self.m.lw(s + 164) + 8 * index
        return self.m.lh(v), self.m.lh(v + 2), self.m.lh(v + 4)

    @staticmethod
    def nclip(p, u, v):
        return s32((u[0] - p[0]) * (v[1] - p[1]) - (v[0] - p[0]) * (u[1] - p[1]))

    def corners(self, s, poly):
        w0 = self.m.lw(poly)
        idx = [w0 & 511, w0 >> 9 & 511, w0 >> 18 & 511]
        if w0 & (1 << 30):
            idx.append(self.m.lw(poly + 4) & 511)
        return [self.vertex(s, i) for i in idx]

    def search(self, s, p):
        m = self.m
        lx, lz = self.local(p[0], s, 0), self.local(p[2], s, 2)
        g = m.lw(s + 156)
        col = sra(u32(lx - m.lh(g)), m.lhu(g + 4))
        row = sra(u32(lz - m.lh(g + 2)), m.lhu(g + 6))
        if u32(col) > 3 or u32(row) > 3:
            return 0
        c = row * 4 + col
        lst = m.lw(g + 40 + 4 * c)
        at = (s16(lx), s16(lz))
        for e in range(m.lhu(g + 8 + 2 * c)):
            poly = m.lw(lst + 4 * e)
            vs = [(v[0], v[1]) for v in self.corners(s, poly)]
            if all(self.nclip(at, vs[j], vs[(j + 1) % len(vs)]) >= 0 for j in range(len(vs))):
                return poly
        return 0

    def quad_mask(self, s, poly, p):
        lx, lz = self.local(p[0], s, 0), self.local(p[2], s, 2)
        cs = self.corners(s, poly)
        o = [s16(tdiv(sum(v[a] for v in cs), 4)) for a in range(3)]
        rx, rz = s16(lx - o[0]), s16(lz - o[1])
        mask = 0
        for k, v in enumerate(cs):
            if s32(rx * s16(v[1] - o[1]) - rz * s16(v[0] - o[0])) > 0:
                mask |= 1 << k
        return mask, o

    def height(self, s, poly, p):
        m = self.m
        lx, lz = self.local(p[0], s, 0), self.local(p[2], s, 2)
        base = m.lw(s + 52) & 0xFFF00000
        cs = self.corners(s, poly)
        if len(cs) == 3:
            o, v1, v2 = cs[2], cs[0], cs[1]
        else:
            mask, o = self.quad_mask(s, poly, p)
            first = PAIR_FIRST[PAIR_CASES[mask - 1]] if 1 <= mask <= 14 else 0
            v1, v2 = cs[first], cs[(first + 1) & 3]
        e1x, e1z, e2x, e2z = v1[0] - o[0], v1[1] - o[1], v2[0] - o[0], v2[1] - o[1]
        px, pz = s32(lx - o[0]), s32(lz - o[1])
        den = s32(s32(e1x * e2z) - s32(e1z * e2x))
        b1 = s32(s32(e2z * px) - s32(e2x * pz))
        b2 = s32(s32(e1x * pz) - s32(e1z * px))
        num = (v1[2] - o[2]) * b1 + (v2[2] - o[2]) * b2
        rise = div64(num * 256, den) if den else 0
        return s32(base + 256 * o[2] + rise)

    def lookup(self, hint, p):
        """(kind, value A, value B, section, height)."""
        m = self.m
        i = self.walk(hint & 0xFFFF, p)
        s = self.sec(i)
        found, poly = s, self.search(s, p)
        for off in (8, 4):
            other = m.lw(s + off)
            if poly == 0 and other != 0:
                poly, found = self.search(other, p), other
        if poly:
            w = m.lw(poly + 4)
            return w >> 28, w >> 23 & 3, w >> 25 & 3, i & 0xFFFF, self.height(found, poly, p)
        return 7, 4, 0, i & 0xFFFF, NO_SURFACE

    def height16(self, x, z, y, hint):
        r = self.lookup(hint & 0xFFFF, (u32(x << 4), u32(y << 4), u32(z << 4)))
        h = r[4]
        return (h if h == NO_SURFACE else sra(h, 4)), r[3]

    def crossing(self, recs, s):
        """The edge crossing test on four (start x, start z, end x, end z,
        fraction, tangent) records, in place; also their mesh fields."""
        m = self.m
        edges = m.lw(s + 152)
        n = m.lw(edges)
        if n == 0:
            return
        for r in recs:
            sx, sz = self.local(r["sx"], s, 0), self.local(r["sz"], s, 2)
            ex, ez = self.local(r["ex"], s, 0), self.local(r["ez"], s, 2)
            r["mesh"] = [s16(sx), s16(sz), s16(ez), s16(ex)]
            far = any(v < -32767 or v > 32767 for v in (sx, sz, ex, ez))
            r["normal"] = [0, 0] if far else [s16(-(ez - sz)), s16(ex - sx)]
        for e in range(n):
            at = edges + 4 + 8 * e
            pq = m.lw(at)
            n1, n2 = m.lh(at + 4), m.lh(at + 6)
            P = self.vertex(s, pq & 0xFFFF)
            Q = self.vertex(s, pq >> 16)
            for r in recs:
                st = (r["mesh"][0], r["mesh"][1])
                en = (r["mesh"][3], r["mesh"][2])
                np_ = s32(P[0] * n1 + P[1] * n2)
                d1 = s32(s32(st[0] * n1 + st[1] * n2) - np_)
                d2 = s32(s32(en[0] * n1 + en[1] * n2) - np_)
                if (d1 ^ d2) >= 0:
                    continue
                mx, mz = r["normal"]
                me = s32(en[0] * mx + en[1] * mz)
                a = s32(s32(P[0] * mx + P[1] * mz) - me)
                b = s32(s32(Q[0] * mx + Q[1] * mz) - me)
                if (a ^ b) >= 0:
                    continue
                frac = div64(d1 * 4096, s32(d1 - d2))
                if frac < s32(r["frac"]):
                    r["frac"] = u32(frac)
                    r["tangent"] = [n2, s16(-n1)]

    def contact(self, index, recs):
        for r in recs:
            r["frac"] = 4096
        s = self.sec(index)
        self.crossing(recs, s)
        for off in (8, 4):
            other = self.m.lw(s + off)
            if other:
                self.crossing(recs, other)


# ---------------------------------------------------------------------------
# Racing lines.

CELL_LINE_TABLE = 0x800BF54C


def probe(course, x, z, heading, s):
    """(v0, height, along, across, flag), the three None when not written."""
    u = mul12_32(sine(heading), 2048)
    w = mul12_32(cosine(heading), 2048)
    kind, va, vb, sec, h = course.lookup(s & 0xFFFF, (u32(x << 4), 0x640000, u32(z << 4)))
    c = h if h == NO_SURFACE else sra(h, 4)
    flag = 0 if h == NO_SURFACE else vb & 2
    hint = s
    got = []
    for px, pz in ((x - u, z + w), (x + u, z - w), (x - w, z - u), (x + w, z + u)):
        v, hint = course.height16(s32(px), s32(pz), 409600, hint)
        got.append(v)
    ahead, behind, a, b = got
    if c == NO_SURFACE or (ahead == NO_SURFACE and behind == NO_SURFACE) or (a == NO_SURFACE and b == NO_SURFACE):
        return 1, None, None, None, flag

    def slope(f, bk):
        if f == NO_SURFACE:
            return angle(c - bk, 2048)
        if bk == NO_SURFACE:
            return angle(f - c, 2048)
        return angle(f - bk, 4096)

    return 0, c, slope(ahead, behind), slope(a, b), flag


def point_section(course, mem, points, i, s):
    a, b = points + 40 * (i - 1), points + 40 * i
    ax, az, bx, bz = (s32(mem.lw(a + 4)), s32(mem.lw(a + 8)), s32(mem.lw(b + 4)), s32(mem.lw(b + 8)))

    def walk(qx, qz, s):
        return course.walk(s, (u32(qx << 4), 0, u32(qz << 4)))

    if mem.lw(a) == 0:
        dx, dz = bx - ax, bz - az
        mn = min(abs(dx), abs(dz))
        length = abs(dx) + abs(dz) - tdiv(mn, 2)
        n = quot(length, 81920) or 1
        for j in range(1, n + 1):
            t = quot(4096 * j, n)
            s = walk(ax + mul12(t, dx), az + mul12(t, dz), s)
        return s, n
    r = s32(mem.lw(a + 24))
    th = mem.lw(a + 36)
    cx, cz = ax - mul12(r, cosine(th)), az - mul12(r, sine(th))
    a0, a1 = angle(cx - ax, az - cz), angle(cx - bx, bz - cz)
    if r > 0:
        sweep = a1 - a0
        if a1 < a0:
            a1 += 4096
            sweep += 4096
    else:
        r = -r
        if a1 > a0:
            a0 += 4096
        sweep = a0 - a1
    n = quot(sweep, 170) or 1
    for j in range(1, n + 1):
        t = quot(4096 * j, n)
        h = (mul12_32(4096 - t, a0) + mul12_32(t, a1)) & 0xFFF
        s = walk(cx - mul12(r, sine(h)), cz + mul12(r, cosine(h)), s)
    return s, n


def line_setup(course, mem, t, start_section, log):
    L = course.length
    half = quot(L, 2)
    for k in range(7):
        e = mem.lw(t + 8 + 4 * k)
        if e == 0:
            continue
        if s32(mem.lw(t)) > 0:
            e = u32(t + e)
            mem.sw(t + 8 + 4 * k, e)
        n = s32(mem.lw(e))
        pts = e + 4
        s = start_section
        for i in range(n):
            p = pts + 40 * i
            x, z = s32(mem.lw(p + 4)), s32(mem.lw(p + 8))
            P = (u32(x << 4), 0, u32(z << 4))
            if i == 0:
                s = course.walk(s, P)
                steps = 0
            else:
                before = s
                s, steps = point_section(course, mem, pts, i, s)
                log.setdefault("sections", []).append((k, i, before, s, steps))
            d = course.distance(s, P)
            mem.sw(p + 20, d)
            r, h, along, across, flag = probe(course, x, z, mem.lw(p + 36), s)
            log.setdefault("probes", []).append((x, z, mem.lw(p + 36), s, r, h, along, across, flag))
            mem.sw(p + 12, 0 if r else h)
            mem.sw(p + 28, 0 if r else along)
            mem.sw(p + 32, 0 if r else across)
            if k == 4 and s32(mem.lw(p + 20)) < half:
                mem.sw(p + 20, mem.lw(p + 20) + L)
    if s32(mem.lw(t)) > 0:
        mem.sw(t, -s32(mem.lw(t)))


def ramp(n, rate):
    half = quot(rate, 2)
    fall = 5 * rate - half
    if n >= fall:
        return 1, quot(1228 * (5 * rate - n), half)
    if n < half:
        return 0, 0
    return 2, 1228


def fog(flags, b1, b2, scale):
    start, end = (b1 * 131) >> 7, (b2 * 131) >> 7
    table = [0] * start
    last = 0
    if end >= start:
        for i in range(start, end + 1):
            x = 4096 if start == end else quot((i - start) << 12, end - start)
            d = 4096 - x
            v = 4096 - ((d * d) >> 12) if flags & 0x80 else 0
            last = (v * scale) >> 12
            table.append(last)
    table += [last] * (4192 - len(table))
    return table


# ---------------------------------------------------------------------------
# Images and the sky.

def vram_block(x, y, w, h, seed):
    words = [((seed * 977 + i * 131 + (i >> 5) * 17) & 0x7FFF) | (0x8000 if (i + seed) % 7 == 0 else 0)
             for i in range(w * h)]
    data = struct.pack("<Ihhhh", 12 + 2 * w * h, x, y, w, h) + struct.pack("<%dH" % (w * h), *words)
    return data, words


def image_file(images):
    """images: (name, depth, palette rect or None, pixel rect); returns the
    file and for each image its blocks."""
    head = struct.pack("<I", len(images))
    body = b""
    blocks = []
    offset = 4 + 20 * len(images)
    entries = b""
    for n, (name, depth, pal, pix) in enumerate(images):
        img = struct.pack("<II", 0x1000 + n, depth | (8 if pal else 0) | 0x30)
        pal_block = pix_block = None
        if pal:
            data, words = vram_block(*pal, seed=10 + n)
            img += data
            pal_block = (pal, words)
        data, words = vram_block(*pix, seed=20 + n)
        img += data
        pix_block = (pix, words)
        entries += name.encode().ljust(16, b"\0") + struct.pack("<I", offset + len(body))
        body += img
        blocks.append((name, depth, pal_block, pix_block))
    return head + entries + body, blocks


def image_records(images):
    """The records the upload leaves, from a record array of zeros."""
    recs = []
    for name, depth, pal, pix in images:
        r16 = 0
        if pal:
            x, y = pal[0], pal[1]
            r16 = ((r16 & 0xFFC0) | ((x >> 4) & 0x3F))
            r16 = (r16 & 0x803F) | ((y << 6) & 0x7FC0)
        code = {1: 1, 2: 2}.get(depth, 0)
        x, y = pix[0], pix[1]
        r18 = (0 & 0xFFF0) | ((x >> 6) & 0xF)
        r18 = (r18 & 0xFE6F) | (((y >> 8) << 4) & 0x10) | (code << 7)
        u = ((x & 0x3F) << (2 - code)) & 0xFFFF
        recs.append((name, r16, r18, u, y & 0xFFFF))
    return recs


# (name, depth, palette rect, pixel rect): x and width in 16-bit VRAM units.
OVAL_IMAGES = [("ROAD", 0, (0, 480, 16, 1), (640, 0, 16, 32)),
               ("GRASS", 1, (0, 481, 256, 1), (704, 0, 16, 16)),
               ("SIGN", 2, None, (768, 256, 32, 16)),
               ("LAMP", 2, (16, 490, 16, 1), (836, 300, 8, 8)),
               ("FENCE", 0, None, (956, 64, 8, 8))]
OPEN_IMAGES = [("TARMAC", 0, (32, 482, 16, 1), (512, 128, 16, 16)),
               ("KERB", 1, (0, 483, 256, 1), (576, 128, 16, 8))]
SKY_IMAGES = [("SKY1", 1, (0, 500, 256, 1), (384, 0, 16, 32)),
              ("CLOUD", 2, None, (448, 256, 16, 16)),
              ("SKY2", 0, (48, 501, 16, 1), (508, 496, 4, 8))]
SKY_NAMES = ["SKY1", "CLOUD", "NOSUCH", "SKY2", "SKY1"]
SKY_NUMBER = 1
SKY_AREA = 0x800D000C
SKY_SIZES = [28, 32, 36, 44, 40, 48, 48, 60]
SKY_PACKET_WORDS = [4, 5, 6, 8, 7, 9, 9, 12]


def sky_model():
    """A model with every record kind; the textured ones name textures by index."""
    counts = [1, 1, 0, 1, 2, 1, 2, 1]
    verts = [(10 * i, -5 * i, 100 + i, 0) for i in range(5)]
    head = bytearray(56)
    for i in range(24):
        head[i] = (0x60 + i) & 0xFF
    struct.pack_into("<I", head, 36, len(verts))
    struct.pack_into("<8H", head, 40, *counts)
    body = bytearray()
    for v in verts:
        body += struct.pack("<hhhh", *v)
    names_index = [0, 2, 1, 3, 7, 4, 0]  # 2: the unknown name; 7: beyond the list
    rec_no = 0

    def records():
        nonlocal rec_no
        out = bytearray()
        tex = 0
        for kind in range(8):
            for _ in range(counts[kind]):
                r = bytearray((0x11 * (rec_no + j) + kind) & 0xFF for j in range(SKY_SIZES[kind]))
                # The prebuilt packet after the two index words: its tag's
                # count and its command are those of the record's kind.
                r[8 + 3], r[12 + 3] = SKY_PACKET_WORDS[kind], PRIM_COMMANDS[kind]
                if kind >= 4:
                    struct.pack_into("<H", r, 22, names_index[tex % len(names_index)])
                    tex += 1
                    # texel pairs near the top so that the offsets wrap
                    r[20], r[21] = 0xF8, 0x30 + rec_no
                out += r
                rec_no += 1
        return out

    body += records()
    body += records()
    body += struct.pack("<I", len(SKY_NAMES))
    for n in SKY_NAMES:
        body += n.encode().ljust(16, b"\0")
    return bytes(head + body), counts, len(verts)


def sky_setup(model, records):
    """The set-up of the model loaded at SKY_AREA; returns its bytes after."""
    mem = Mem()
    mem.add(SKY_AREA, model)
    F = SKY_AREA
    V = mem.lw(F + 36)
    counts = [mem.lhu(F + 40 + 2 * k) for k in range(8)]
    mem.sw(F + 24, F + 56)
    first = F + 56 + 8 * V
    mem.sw(F + 28, first)
    size = sum(c * b for c, b in zip(counts, SKY_SIZES))
    second = first + size
    mem.sw(F + 32, second)
    names = second + size
    t = mem.lw(names)
    table = []
    for i in range(min(t, 256)):
        name = mem.bytes(names + 4 + 16 * i, 16).split(b"\0")[0].decode()
        table.append(next((k for k, r in enumerate(records) if r[0] == name), -1))
    table += [-1] * (256 - len(table))
    for st in (first, second):
        p = st + sum(c * b for c, b in zip(counts[:4], SKY_SIZES[:4]))
        for kind in range(4, 8):
            flat = kind < 6
            page_at, stride, fixed = (28, 8, 16) if flat else (32, 12, 12)
            corners = 3 if kind % 2 == 0 else 4
            for _ in range(counts[kind]):
                idx = mem.lhu(p + 22)
                k = table[idx] if idx < 256 else -1
                if k != -1:
                    name, r16, r18, ru, rv = records[k]
                    mem.sh(p + 22, r16)
                    w = mem.lw(p + page_at)
                    w = (w & 0xFFE0FFFF) | ((r18 & 0x1F) << 16)
                    w = (w & 0xFE7FFFFF) | ((r18 << 16) & 0x1800000)
                    mem.sw(p + page_at, w)
                    for j in range(corners):
                        uv = p + 20 + stride * j
                        mem.sb(uv, mem.lbu(uv) + ru)
                        mem.sb(uv + 1, mem.lbu(uv + 1) + rv)
                p += fixed + stride * corners
    return mem.bytes(F, len(model)), first, second


# ---------------------------------------------------------------------------
# Output.

def arr(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def hexarr(values):
    return "{" + ", ".join("0x%x" % (v & M32) for v in values) + "}"


def byte_rows(data):
    rows = []
    for i in range(0, len(data), 24):
        rows.append("    " + ", ".join("%d" % b for b in data[i:i + 24]) + ",")
    return rows


def main():
    out = ["// Generated by tests/game/tamain/course/gen_course.py. Do not edit.",
           "// Synthetic course and sky archives, the tables of the executable's data they",
           "// need, and the model's expected values.", ""]
    emit = out.append

    emit("const int16_t kAtanTable[4097] = " + arr(ATAN) + ";")
    emit("const int8_t kOctantMask[8] = " + arr(OCT_MASK) + ";")
    emit("const int16_t kOctantBase[8] = " + arr(OCT_BASE) + ";")
    emit("const uint8_t kMeshSizes[8] = " + arr(MESH_SIZES) + ";")
    emit("const uint32_t kModelSizes[8] = " + arr(MODEL_SIZES) + ";")
    emit("const uint32_t kPairCases[14] = " + hexarr(PAIR_CASES) + ";")
    emit("")

    courses = {OPEN: open_course(), OVAL: oval_course(), RACE: race_course()}
    files = {}
    models = {}
    for c, spec in courses.items():
        data, at = write_course(spec)
        mem = Mem()
        mem.add(LOAD, data)
        mem.writes = {}
        cells = {}
        end = parse(mem, LOAD, cells)
        assert end == LOAD + at["lines"], (hex(end), hex(LOAD + at["lines"]))
        assert cells[CELL_TABLE] == LOAD + at["table"]
        for i, rec in enumerate(at["sections"]):
            assert mem.lw(LOAD + at["table"] + 12 + 4 * i) == LOAD + rec["at"]
            assert mem.lw(LOAD + rec["at"] + 156) == LOAD + rec["grid"]
        parsed = dict(mem.writes)
        mem.writes = None
        course = Course(mem, cells)
        models[c] = (spec, data, at, mem, cells, parsed, course)
        files[2 * c + 1] = data

    oval_images, oval_blocks = image_file(OVAL_IMAGES)
    open_images, open_blocks = image_file(OPEN_IMAGES)
    sky_images, sky_blocks = image_file(SKY_IMAGES)
    model, sky_counts, sky_vertices = sky_model()

    emit("// The archives' files: course c's images are entry 2c of the course")
    emit("// archive and its data entry 2c + 1; the sky's the same in the sky archive.")
    emit("constexpr uint32_t kOpenCourse = %d, kOvalCourse = %d, kSkyNumber = %d;" % (OPEN, OVAL, SKY_NUMBER))
    for name, data in (("OpenCourseFile", models[OPEN][1]), ("OvalCourseFile", models[OVAL][1]),
                       ("OpenImageFile", open_images), ("OvalImageFile", oval_images),
                       ("SkyImageFile", sky_images), ("SkyModelFile", model)):
        emit("const uint8_t k%s[%d] = {" % (name, len(data)))
        out.extend(byte_rows(data))
        emit("};")
    emit("")

    # Parser results and layout.
    emit("struct Word { uint32_t at, value; };")
    for c, name in ((OPEN, "Open"), (OVAL, "Oval")):
        spec, data, at, mem, cells, parsed, course = models[c]
        emit("const Word k%sParsed[] = {" % name)
        for a in sorted(parsed):
            emit("    {0x%08x, 0x%08x}," % (a, parsed[a]))
        emit("};")
        emit("const Word k%sCells[] = {%s};" % (name, ", ".join("{0x%08x, 0x%08x}" % kv for kv in sorted(cells.items()))))
        emit("constexpr uint32_t k%sTable = 0x%08x, k%sLines = 0x%08x, k%sSize = %d;"
             % (name, LOAD + at["table"], name, LOAD + at["lines"], name, len(data)))
        emit("const uint32_t k%sSections[] = %s;" % (name, hexarr(LOAD + r["at"] for r in at["sections"])))
        emit("const uint32_t k%sGrids[] = %s;" % (name, hexarr(LOAD + r["grid"] for r in at["sections"])))
        emit("const uint32_t k%sVisible[] = %s;" % (name, hexarr(LOAD + r["visible"] for r in at["sections"])))
        emit("const uint32_t k%sLodTables[] = %s;" % (name, hexarr(LOAD + a for a in at["lod_tables"])))
        emit("const uint32_t k%sZones[] = %s;" % (name, hexarr(LOAD + a for a in at["zone"])))
        emit("const uint32_t k%sPointLists[] = %s;" % (name, hexarr(LOAD + a for a in at.get("point_list", []))))
        emit("")

    # Queries.
    op = models[OPEN][6]
    ov = models[OVAL][6]
    osecs = [op.sec(i) for i in range(op.count)]
    vsecs = [ov.sec(i) for i in range(ov.count)]

    walk_cases = []  # (course, hint, x, y, z, result)

    def add_walk(c, hint, p):
        cm = models[c][6]
        walk_cases.append((c, hint, p, cm.walk(hint, p)))

    add_walk(OPEN, 2, (X0, 0, Z0 - 5000))                 # behind the first section
    add_walk(OPEN, 0, (X0, 0, Z0 + 3 * SEC_LEN + 9000))   # beyond the last: forward all the way
    add_walk(OPEN, 1, (X0, 0, Z0 + SEC_LEN))              # exactly on a start plane
    add_walk(OPEN, 2, (X0 + 999, 77, Z0 + SEC_LEN - 1))   # just before it, from ahead
    add_walk(OPEN, 0, (X0, 0, Z0 + 2 * SEC_LEN + 100))
    for k in range(8):
        x, z = road(R_MID + 50000, SEC_ARC * k + 200)
        add_walk(OVAL, (k + 3) % 8, (x, 0, z))
        add_walk(OVAL, (k + 7) % 8, (x, 0, z))
    add_walk(OVAL, 5, (road(R_MID, 1024)[0], 0, road(R_MID, 1024)[1]))  # on section 2's start plane
    add_walk(OVAL, 6, (OC, 0, OC))                       # the centre: every plane passed, once round
    add_walk(OVAL, 1, (OC + 5, 0, OC - 7))
    emit("struct WalkCase { uint32_t course, hint; int32_t x, y, z; uint32_t result; };")
    emit("const WalkCase kWalkCases[] = {")
    for c, hint, p, r in walk_cases:
        emit("    {%d, %d, %d, %d, %d, %d}," % (c, hint, s32(p[0]), s32(p[1]), s32(p[2]), u32(r)))
    emit("};")

    near_cases = []
    for c, p in ((OPEN, (X0, 0, Z0)), (OPEN, (X0 + 100000, 0, Z0 + 200000)), (OVAL, courses[OVAL].start),
                 (OVAL, (OC + 2000000, 0, OC - 100000))):
        near_cases.append((c, p, models[c][6].nearest(p)))
    # A tie: the oval's centre, midway between sections' centres.
    tie = None
    for dx in range(-600000, 600001, 50000):
        for dz in range(-600000, 600001, 50000):
            p = (OC + dx, 0, OC + dz)
            if len(ov.nearest_ties(p)) >= 2:
                tie = p
                break
        if tie:
            break
    assert tie, "no tie found"
    ties = ov.nearest_ties(tie)
    near_cases.append((OVAL, tie, ov.nearest(tie)))
    emit("struct NearCase { uint32_t course; int32_t x, y, z; int32_t result; };")
    emit("const NearCase kNearCases[] = {")
    for c, p, r in near_cases:
        emit("    {%d, %d, %d, %d, %d}," % (c, s32(p[0]), s32(p[1]), s32(p[2]), r))
    emit("};")
    emit("// The tie of the last case: sections %s at the same distance." % ties)
    emit("constexpr int32_t kTieFirst = %d, kTieSecond = %d;" % (ties[0], ties[1]))

    dist_cases = []
    for c, hint, p in ((OPEN, 0, (X0, 0, Z0 + 1000)), (OPEN, 0, (X0 + 3000, 0, Z0 + SEC_LEN + 40000)),
                       (OPEN, 1, (X0, 0, Z0 + 2 * SEC_LEN + 5000)), (OPEN, 0, (X0, 0, Z0 - 20000))):
        dist_cases.append((c, hint, p, models[c][6].distance(hint, p)))
    for k in range(8):
        for frac in (30, 250, 500):
            x, z = road(R_MID + 40000 * (k % 3 - 1), SEC_ARC * k + frac)
            dist_cases.append((OVAL, (k + 1) % 8, (x, 0, z), ov.distance((k + 1) % 8, (x, 0, z))))
    emit("struct DistanceCase { uint32_t course, hint; int32_t x, y, z, result; };")
    emit("const DistanceCase kDistanceCases[] = {")
    for c, hint, p, r in dist_cases:
        emit("    {%d, %d, %d, %d, %d, %d}," % (c, hint, s32(p[0]), s32(p[1]), s32(p[2]), r))
    emit("};")
    emit("constexpr int32_t kOvalLength = %d, kOpenLength = %d;" % (ov.length, op.length))

    # Polygon search and height, direct.
    def course_at(c, k, lx, lz, extra=0):
        """A course point at mesh position (lx, lz) of section k (with extra course units)."""
        cm = models[c][6]
        s = cm.sec(k)
        ox = cm.m.lw(s + 48) & 0xFFF00000
        oz = cm.m.lw(s + 56) & 0xFFF00000
        return (s32(ox + lx * 256 + extra), 0, s32(oz + lz * 256 + extra))

    z0 = (Z0 - ORIGIN) // 256
    search_cases = []
    pts = [(OPEN, 0, 960, z0 + 80), (OPEN, 0, 1024, z0 + 60),        # a shared edge: the quad first
           (OPEN, 0, 1100, z0 + 40), (OPEN, 0, 1150, z0 + 150),       # the two triangles
           (OPEN, 0, 1124, z0 + 100), (OPEN, 0, 1024, z0 + 160),
           (OPEN, 0, 1031, z0 + 414),                                 # the degenerate one's line
           (OPEN, 0, 1300, z0 + 100), (OPEN, 0, 700, z0 + 100),       # outside the grid
           (OPEN, 2, 900, z0 + 700), (OPEN, 1, 1183, z0 + 639)]
    for k in (0, 3, 5):
        s = ov.sec(k)
        verts = [ov.vertex(s, i) for i in range(6)]
        mx = (verts[1][0] + verts[4][0]) // 2
        mz = (verts[1][1] + verts[4][1]) // 2
        pts.append((OVAL, k, mx, mz))
        pts.append((OVAL, k, (verts[1][0] + verts[2][0] + verts[4][0] + verts[5][0]) // 4,
                    (verts[1][1] + verts[2][1] + verts[4][1] + verts[5][1]) // 4))
    for c, k, lx, lz in pts:
        cm = models[c][6]
        p = course_at(c, k, lx, lz, 17)
        poly = cm.search(cm.sec(k), p)
        h = cm.height(cm.sec(k), poly, p) if poly else 0
        search_cases.append((c, k, p, poly, h))
    emit("struct SearchCase { uint32_t course, section; int32_t x, z; uint32_t polygon; int32_t height; };")
    emit("const SearchCase kSearchCases[] = {")
    for c, k, p, poly, h in search_cases:
        emit("    {%d, %d, %d, %d, 0x%08x, %d}," % (c, k, p[0], p[2], poly, h))
    emit("};")

    # The degenerate quadrilateral: masks 0 and 15 take (A, B).
    s0 = op.sec(0)
    degen = op.m.lw(s0 + 168 + 4) + MESH_SIZES[1] * (op.m.lhu(s0 + 164 + 48 + 2) - 1)  # the last quadrilateral
    mask_cases = []
    for j in range(-4, 9):
        for lx, lz in ((1024 + j, z0 + 400 + 2 * j),):
            p = course_at(OPEN, 0, lx, lz)
            mask, o = op.quad_mask(s0, degen, p)
            mask_cases.append((p, mask, op.height(s0, degen, p)))
    want = {}
    for p, mask, h in mask_cases:
        if mask in (0, 15) and mask not in want:
            want[mask] = (p, mask, h)
    assert 0 in want and 15 in want, sorted(set(m for _, m, _ in mask_cases))
    reg = op.m.lw(s0 + 168 + 4)  # the first quad, masks of all four sides
    for lx, lz in ((980, z0 + 80), (1000, z0 + 40), (960, z0 + 10), (890, z0 + 100), (930, z0 + 150), (944, z0 + 80)):
        p = course_at(OPEN, 0, lx, lz)
        mask, o = op.quad_mask(s0, reg, p)
        want.setdefault(("reg", mask), (p, mask, op.height(s0, reg, p)))
    emit("struct MaskCase { uint32_t polygon; int32_t x, z; uint32_t mask; int32_t height; };")
    emit("const MaskCase kMaskCases[] = {")
    for key, (p, mask, h) in sorted(want.items(), key=lambda kv: str(kv[0])):
        poly = reg if isinstance(key, tuple) else degen
        emit("    {0x%08x, %d, %d, %d, %d}," % (poly, p[0], p[2], mask, h))
    emit("};")

    # Position lookups and heights in sixteenths.
    look_cases = []
    for c, hint, p in ((OPEN, 0, (X0 - 10000, 5, Z0 + 20000)), (OPEN, 2, (X0 + 20000, 0, Z0 + 15000)),
                       (OPEN, 0, (X0 + 5000, 0, Z0 + 2 * SEC_LEN + 30000)),
                       (OPEN, 1, (X0 + 20000, 0, Z0 + SEC_LEN + 40960)),   # on the shared edge of two quads
                       (OPEN, 0, (X0, 0, Z0 - 40000)),                      # behind the course: none
                       (OPEN, 1, (X0 + 60000, 0, Z0 + SEC_LEN + 100)),      # beside the road: none
                       (OVAL, 0, (road(R_MID + 100000, 700)[0], 0, road(R_MID + 100000, 700)[1])),
                       (OVAL, 4, (road(R_MID - 150000, 2600)[0], 0, road(R_MID - 150000, 2600)[1])),
                       (OVAL, 2, (road(R_MID + 150000, 1600)[0], 0, road(R_MID + 150000, 1600)[1])),
                       (OVAL, 5, (road(R_MID + 120000, 2700)[0], 0, road(R_MID + 120000, 2700)[1])),
                       (OVAL, 5, (road(R_MID + 199000, 2900)[0], 0, road(R_MID + 199000, 2900)[1])),
                       (OVAL, 7, (road(R_MID + 400000, 3700)[0], 0, road(R_MID + 400000, 3700)[1]))):
        cm = models[c][6]
        look_cases.append((c, hint, p, cm.lookup(hint, p)))
    # A point of section 1 under no polygon of its own, found in its
    # neighbour: just past the plane, on section 0's mesh beyond its end.
    emit("struct LookupCase { uint32_t course, hint; int32_t x, y, z; uint32_t kind, a, b, section; int32_t height; };")
    emit("const LookupCase kLookupCases[] = {")
    for c, hint, p, r in look_cases:
        emit("    {%d, %d, %d, %d, %d, %d, %d, %d, %d, %d}," % ((c, hint) + tuple(s32(v) for v in p) + tuple(r)))
    emit("};")

    h16 = []
    for c, x, z, y, hint in ((OPEN, X0 // 16, (Z0 + 2 * SEC_LEN + 50000) // 16, 0, 0),
                             (OPEN, X0 // 16, (Z0 - 50000) // 16, 0, 1),
                             (OVAL, road(R_MID, 3000)[0] // 16, road(R_MID, 3000)[1] // 16, 409600, 3),
                             (OVAL, road(R_MID - 199000, 1500)[0] // 16, road(R_MID - 199000, 1500)[1] // 16, 0, 0)):
        v, sec = models[c][6].height16(x, z, y, hint)
        h16.append((c, x, z, y, hint, v, sec))
    emit("struct Height16Case { uint32_t course; int32_t x, z, y; uint32_t hint; int32_t result; uint32_t section; };")
    emit("const Height16Case kHeight16Cases[] = {")
    for row in h16:
        emit("    {%d, %d, %d, %d, %d, %d, %d}," % row)
    emit("};")

    # Edge crossing: groups of four movements.
    def movement(sx, sz, ex, ez):
        return {"sx": u32(sx), "sz": u32(sz), "ex": u32(ex), "ez": u32(ez), "frac": 4096, "tangent": None}

    W = X0 + 40960  # the open course's right wall
    groups = []
    zm = Z0 + SEC_LEN + 20000
    groups.append(("open", 1, [movement(X0 + 30000, zm, X0 + 50000, zm + 3000),      # through the right wall
                               movement(X0 + 30000, zm, W, zm + 100),                # ends on its line: no
                               movement(W, zm, W + 5000, zm),                        # starts on it: 0
                               movement(X0 - 30000, zm, X0 - 45000, zm - 2000)]))    # the left wall
    zb = Z0 + SEC_LEN + 40960  # the barrier across the right half
    groups.append(("open", 1, [movement(X0 + 20000, zb - 3000, X0 + 20000, zb + 3000),  # through the barrier
                               movement(X0 - 20000, zb - 3000, X0 - 20000, zb + 3000),  # beside it: no
                               movement(X0 + 30000, zb - 3000, X0 + 60000, zb + 2000),  # barrier, then the wall
                               movement(X0 + 40000000, zm, X0 + 40000100, zm)]))        # too far: never
    groups.append(("open", 2, [movement(X0 + 35000, Z0 + SEC_LEN - 8000, X0 + 45000, Z0 + SEC_LEN - 4000),  # prev's wall
                               movement(X0, Z0 + 2 * SEC_LEN + 1000, X0 + 1000, Z0 + 2 * SEC_LEN + 2000),
                               movement(X0 - 38000, Z0 + 2 * SEC_LEN + 60000, X0 - 43000, Z0 + 2 * SEC_LEN + 61000),
                               movement(X0 + 38000, Z0 + 3 * SEC_LEN - 100, X0 + 42000, Z0 + 3 * SEC_LEN + 100)]))
    ovm = []
    for k, (r0, r1, phi) in enumerate(((R_MID + 150000, R_MID + 260000, 1300), (R_MID - 150000, R_MID - 230000, 1400),
                                       (R_MID, R_MID + 10000, 1200), (R_MID + 190000, R_MID + 210000, 1535))):
        a, b = road(r0, phi), road(r1, phi + 20)
        ovm.append(movement(a[0], a[1], b[0], b[1]))
    groups.append(("oval", 2, ovm))
    emit("struct ContactCase { uint32_t course, section; int32_t start[2], end[2];")
    emit("                     int32_t fraction; int16_t tangent[2], mesh[4], normal[2]; };")
    emit("const ContactCase kContactCases[] = {")
    for cname, k, recs in groups:
        c = OPEN if cname == "open" else OVAL
        models[c][6].contact(k, recs)
        for r in recs:
            tg = r["tangent"] or [0x7777, 0x7777]
            emit("    {%d, %d, {%d, %d}, {%d, %d}, %d, {%d, %d}, %s, %s}," % (
                c, k, s32(r["sx"]), s32(r["sz"]), s32(r["ex"]), s32(r["ez"]), s32(r["frac"]),
                s16(tg[0]), s16(tg[1]), arr(r["mesh"]), arr(r["normal"])))
    emit("};")
    emit("constexpr int16_t kUntouched = 0x7777;  // a tangent no crossing wrote")

    # Racing lines of both courses.
    for c, name in ((OPEN, "Open"), (OVAL, "Oval")):
        spec, data, at, mem, cells, parsed, course = models[c]
        cells[CELL_LINE_TABLE] = cells[CELL_LINES]
        start = course.nearest(tuple(u32(v) for v in spec.start))
        log = {}
        before = {a: mem.lw(a) for a in range(cells[CELL_LINES], LOAD + at["end"], 4)}
        line_setup(course, mem, cells[CELL_LINES], start, log)
        after = {a: mem.lw(a) for a in before}
        changed = [(a, v) for a, v in after.items() if v != before[a]]
        emit("constexpr uint32_t k%sStartSection = %d;" % (name, start))
        emit("const Word k%sLineWords[] = {" % name)
        for a in sorted(after):
            emit("    {0x%08x, 0x%08x}," % (a, after[a]))
        emit("};")
        emit("constexpr size_t k%sLineWordsChanged = %d;" % (name, len(changed)))
        emit("struct SectionStep { uint32_t line, point, from, result, steps; };")  if c == OPEN else None
        emit("const SectionStep k%sSectionSteps[] = {%s};" % (
            name, ", ".join("{%d, %d, %d, %d, %d}" % v for v in log.get("sections", []))))
        emit("struct ProbeCase { int32_t x, z; uint32_t heading, section, result; int32_t height, along, across;"
             " uint32_t flag; };") if c == OPEN else None
        emit("const ProbeCase k%sProbes[] = {" % name)
        for x, z, th, s, r, h, al, ac, fl in log["probes"]:
            emit("    {%d, %d, %d, %d, %d, %d, %d, %d, %d}," % (x, z, th, s, r, h if h is not None else 0x5A5A5A5A,
                                                               al if al is not None else 0x5A5A5A5A,
                                                               ac if ac is not None else 0x5A5A5A5A, fl))
        emit("};")
        if c == OVAL:
            line4 = mem.lw(cells[CELL_LINES] + 8 + 16)
            emit("constexpr uint32_t kOvalLine4 = 0x%08x;" % line4)
    emit("constexpr int32_t kUnwritten = 0x5A5A5A5A;  // a probe result not written")

    # Probes of their own on the open course's ramp: facing down it at its
    # end (only the point ahead on the road), facing up it (only behind),
    # beside the right edge (one side off), off the road, and on the flat.
    xl, zend = X0 // 16, (Z0 + 3 * SEC_LEN - 6000) // 16
    cases = [(xl, zend, 2048, 2), (xl, zend, 0, 1), (xl + 2000, (Z0 + 2 * SEC_LEN + 40000) // 16, 0, 2),
             (xl + 2000, zend, 1024, 2), (xl + 5000, zend, 0, 2), (xl, (Z0 + 30000) // 16, 512, 0)]
    emit("const ProbeCase kProbeCases[] = {")
    for x, z, th, sec in cases:
        r, h, al, ac, fl = probe(op, x, z, th, sec)
        emit("    {%d, %d, %d, %d, %d, %d, %d, %d, %d}," % (x, z, th, sec, r, h if h is not None else 0x5A5A5A5A,
                                                           al if al is not None else 0x5A5A5A5A,
                                                           ac if ac is not None else 0x5A5A5A5A, fl))
    emit("};")

    emit("struct RampCase { int32_t rate, n; uint32_t kind; int32_t value; };")
    emit("const RampCase kRampCases[] = {")
    for rate in (30, 60):
        for n in sorted({0, rate // 2 - 1, rate // 2, rate * 2, 5 * rate - rate // 2 - 1, 5 * rate - rate // 2,
                         5 * rate - rate // 2 + 1, 5 * rate - 7, 5 * rate, 5 * rate + 1, 6 * rate, 1000}):
            k, v = ramp(n, rate)
            emit("    {%d, %d, %d, %d}," % (rate, n, k, v))
    emit("};")

    emit("struct FogCase { uint8_t record[4]; uint32_t written; int16_t head[270]; int16_t tail; };")
    emit("const FogCase kFogCases[] = {")
    for rec in ((0x80, 40, 200, 255), (0x00, 40, 200, 255), (0x81, 90, 90, 200), (0x80, 150, 60, 180),
                (0xC0, 0, 255, 128), (0x80, 255, 255, 77)):
        t = fog(*rec)
        n = min(270, 4192)
        emit("    {%s, %d, %s, %d}," % (arr(rec), n, arr(t[:n]), t[-1]))
    emit("};")

    # Images.
    for name, imgs, blocks, entry in (("Oval", OVAL_IMAGES, oval_blocks, 2 * OVAL), ("Open", OPEN_IMAGES, open_blocks, 2 * OPEN),
                                      ("Sky", SKY_IMAGES, sky_blocks, 2 * SKY_NUMBER)):
        recs = image_records(imgs)
        emit("const ImageRecordCase k%sImageRecords[] = {" % name) if False else None
    emit("struct ImageRecordCase { const char* name; uint16_t palette, page; int16_t u, v; };")
    emit("struct Upload { uint16_t x, y, w, h; uint32_t offset; };  // a block's rectangle and data in its file")
    for name, imgs, file in (("Oval", OVAL_IMAGES, oval_images), ("Open", OPEN_IMAGES, open_images),
                             ("Sky", SKY_IMAGES, sky_images)):
        recs = image_records(imgs)
        emit("const ImageRecordCase k%sImageRecords[] = {" % name)
        for r in recs:
            emit('    {"%s", 0x%04x, 0x%04x, %d, %d},' % (r[0], r[1], r[2], s16(r[3]), s16(r[4])))
        emit("};")
        # The uploads in order: each palette that is uploaded, then the pixels.
        ups = []
        n = struct.unpack_from("<I", file, 0)[0]
        for i in range(n):
            off = struct.unpack_from("<I", file, 4 + 20 * i + 16)[0]
            flags = struct.unpack_from("<I", file, off + 4)[0]
            blk = off + 8
            if flags & 8:
                if flags & 7 in (0, 1):
                    ups.append(struct.unpack_from("<hhhh", file, blk + 4) + (blk + 12,))
                blk += struct.unpack_from("<I", file, blk)[0]
            ups.append(struct.unpack_from("<hhhh", file, blk + 4) + (blk + 12,))
        emit("const Upload k%sUploads[] = {%s};" % (name, ", ".join("{%d, %d, %d, %d, %d}" % u for u in ups)))
        # Palette rectangles never uploaded (a 16-bit image's).
        skipped = [pal for (nm, d, pal, pix) in imgs if pal and d == 2]
        emit("const Upload k%sSkipped[] = {%s};" % (name, ", ".join("{%d, %d, %d, %d, 0}" % p for p in skipped) or "{0, 0, 0, 0, 0}"))
    sky_recs = image_records(SKY_IMAGES)
    after, first, second = sky_setup(model, sky_recs)
    emit("constexpr uint32_t kSkyFirstSet = 0x%08x, kSkySecondSet = 0x%08x;" % (first, second))
    emit("const uint8_t kSkySetUp[%d] = {" % len(after))
    out.extend(byte_rows(after))
    emit("};")

    # The race course: its file (its images the oval's), its length, and
    # the model's course distance along its centre line, checked here to
    # grow all the way round on the road's one surface.
    spec, data, at, mem, cells, parsed, rc = models[RACE]
    pts = race_centre_line()
    last = -1
    for k in range(len(pts)):
        (ax, az), _ = pts[k]
        (bx, bz), _ = pts[(k + 1) % len(pts)]
        for f in range(8):
            p = (u32(round(ax + (bx - ax) * f / 8)), 0, u32(round(az + (bz - az) * f / 8)))
            d = rc.distance(k, p)
            assert d > last, (k, f, d, last)
            last = d
            for side in (-RACE_HALF + 30000, RACE_HALF - 30000):
                dx, dz = (bx - ax), (bz - az)
                n = math.hypot(dx, dz)
                q = (u32(p[0] + round(side * dz / n)), 0, u32(p[2] - round(side * dx / n)))
                kind = rc.lookup(k, q)[0]
                assert kind == 1, (k, f, side, kind)
    emit("")
    emit("constexpr uint32_t kRaceCourse = %d;" % RACE)
    emit("const uint8_t kRaceCourseFile[%d] = {" % len(data))
    out.extend(byte_rows(data))
    emit("};")
    emit("constexpr int32_t kRaceLength = %d;  // course units, 65,536 a metre" % rc.length)
    emit("constexpr uint32_t kRaceSections = %d;" % rc.count)

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "course_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(line for line in out if line is not None) + "\n")


if __name__ == "__main__":
    main()

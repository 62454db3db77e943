#!/usr/bin/env python3
"""Golden vectors for the course objects, worked out from their rules.

An independent model of the section transform, the object driver's
exponents, the object billboards, the glows, the lamp flares and the smoke
particles, on the GTE model of tests/runtime/gen_gte_vectors.py and a small
guest memory of its own. Every case is seeded and synthetic: a view record,
records and GTE state drawn at random within plausible ranges, the depth-cue
and facing tables from the formulas the tests plant as well. Each case gives
the words it plants, the GTE control registers it starts from, the routine's
arguments, and what it expects: every word that changes in the view record,
the ordering table, the packet buffer and the cells, the control registers
after, v0. Writes tests/game/tamain/scene/object_vectors.inc.

    python3 tests/game/tamain/scene/gen_object_vectors.py
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "runtime"))

from gen_gte_vectors import M32, Gte, s16, s32  # noqa: E402

PW = 0x1F800000
OT = 0x80100000
OT_ENTRIES = 4192
PACKETS = 0x80120000
RECORDS = 0x80130000
SECTION = 0x80138000
CUE = 0x801A903C
FACING = 0x800974CC
CAMERA = 0x800B6440
ACTIVE = 0x800B6668
PRIM_WRITE = 0x800BFE7C
LAYER5 = 0x800B6368
SMOKE_MAP = 0x800B3A04
SMOKE_POOL = 0x800B3A14

RTPS = 0x00180001
RTPT = 0x00280030
DPCS = 0x00780010
GPF = 0x0198003D
LLM_IR = 0x004BE012
LCM_V1 = 0x004CE012
RT_V0 = 0x00486012
LLM_V0 = 0x004A6012
LCM_V0_RAW = 0x00446012


def cue_factor(i):
    """The synthetic depth-cue ramp the tests plant: rising to 4,095."""
    return min(4095, (i * 3) >> 1)


def facing_sine(i):
    """The synthetic facing table: the sine of the angle whose cosine is i / 4,096."""
    return math.isqrt(4096 * 4096 - i * i)


def sra(v, s):
    return s32(s32(v) >> (s & 31))


def sll(v, s):
    return (v << (s & 31)) & M32


def tdiv(n, d):
    n, d = s32(n), s32(d)
    if d == 0:
        return -1 if n >= 0 else 1
    q = abs(n) // abs(d)
    return q if (n < 0) == (d < 0) else -q


class Mem:
    def __init__(self):
        self.b = {}

    def sb(self, a, v):
        self.b[a & M32] = v & 0xFF

    def sh(self, a, v):
        self.sb(a, v)
        self.sb(a + 1, v >> 8)

    def sw(self, a, v):
        self.sh(a, v)
        self.sh(a + 2, v >> 16)

    def lbu(self, a):
        return self.b.get(a & M32, 0)

    def lhu(self, a):
        return self.lbu(a) | self.lbu(a + 1) << 8

    def lh(self, a):
        return s16(self.lhu(a))

    def lw(self, a):
        return self.lhu(a) | self.lhu(a + 2) << 16

    def words(self):
        out = {}
        for a in self.b:
            w = a & ~3
            out[w] = self.lw(w)
        return out


def mag(v):
    v = s32(v)
    return (-v if v < 0 else v) & M32


def coarse(x, y, z):
    a, b, e = sorted((mag(x), mag(y), mag(z)), reverse=True)
    return (a + (b >> 1) + (e >> 2)) & M32


def lzc(g, v):
    g.mtc2(30, v & M32)
    return g.mfc2(31)


def lwc2(g, m, reg, a):
    g.mtc2(reg, m.lw(a))


def swc2(g, m, reg, a):
    m.sw(a, g.mfc2(reg))


def link_chain(m, entry, first, last):
    e = m.lw(entry)
    m.sw(last, (m.lw(last) & 0xFF000000) | (e & 0xFFFFFF))
    m.sw(entry, (e & 0xFF000000) | (first & 0xFFFFFF))


# ---------------------------------------------------------------------------
# The star (glows and flares)

def star_begin(g, m):
    for i in range(5):
        m.sw(PW + 188 + 4 * i, 0)
    m.sw(PW + 208, g.cfc2(26))
    m.sw(PW + 212, g.cfc2(24))
    m.sw(PW + 216, g.cfc2(25))
    for i in range(3):
        m.sw(PW + 220 + 4 * i, g.cfc2(5 + i))
    for i in range(5):
        m.sw(PW + 232 + 4 * i, g.cfc2(i))
    g.ctc2(19, m.lw(PW + 56))
    g.ctc2(20, m.lw(PW + 60))
    g.ctc2(27, 2048)
    g.ctc2(28, 0)


def star(g, m, pk, entry, colour, half, r, rc, rs, q, qc, qs, c, s):
    m.sh(PW + 188, c)
    m.sh(PW + 190, -s)
    m.sh(PW + 194, s)
    m.sh(PW + 196, c)
    outer = [(0, r), (rc, rs), (rc, -rs), (0, -r), (-rc, -rs), (-rc, rs)]
    inner = [(-qs, qc), (qs, qc), (q, 0), (qs, -qc), (-qs, -qc), (-q, 0)]
    for i, (x, y) in enumerate(outer + inner):
        m.sh(PW + 252 + 4 * i, x)
        m.sh(PW + 254 + 4 * i, y)
    g.mtc2(8, 1638)
    g.command(DPCS)
    side = g.mfc2(22)
    centre = m.lw(PW + 184)
    g.ctc2(5, 0)
    g.ctc2(6, 0)
    g.ctc2(7, m.lw(PW + 208))
    g.ctc2(24, (centre & 0xFFFF) << 16)
    g.ctc2(25, centre & 0xFFFF0000)
    for i in range(3):
        g.ctc2(i, m.lw(PW + 188 + 4 * i))
    screen = []
    for run in range(4):
        for i in range(3):
            g.mtc2(2 * i, m.lw(PW + 252 + 12 * run + 4 * i))
            g.mtc2(2 * i + 1, 0)
        g.command(RTPT)
        screen += [g.mfc2(12 + i) for i in range(3)]
    P, Q = screen[:6], screen[6:]
    spike = lambda k: pk + 8 + 36 * k
    gap = lambda k: pk + 224 + 28 * k
    m.sw(pk, 1 << 24 | (spike(0) & 0xFFFFFF))
    m.sw(pk + 4, 0xE1000220)
    for k in range(6):
        p = spike(k)
        nxt = spike(k + 1) if k < 5 else gap(0)
        for off, v in ((0, 8 << 24 | (nxt & 0xFFFFFF)), (4, colour | 0x3B000000), (8, centre),
                       (12, side), (16, Q[(k + 1) % 6]), (20, side), (24, Q[k]), (28, 0),
                       (32, P[k])):
            m.sw(p + off, v)
    for k in range(6):
        p = gap(k)
        nxt = gap(k + 1) & 0xFFFFFF if k < 5 else 0
        for off, v in ((0, 6 << 24 | nxt), (4, half), (8, Q[(k + 1) % 6]), (12, 0), (16, P[k]),
                       (20, 0), (24, P[(k + 1) % 6])):
            m.sw(p + off, v)
    link_chain(m, entry, pk, pk + 364)
    g.ctc2(27, 2048)
    g.ctc2(26, m.lw(PW + 208))
    g.ctc2(24, m.lw(PW + 212))
    g.ctc2(25, m.lw(PW + 216))
    for i in range(3):
        g.ctc2(5 + i, m.lw(PW + 220 + 4 * i))
    for i in range(3):
        g.ctc2(i, m.lw(PW + 232 + 4 * i))
    return pk + 392


def glows(g, m, first, n):
    if n == 0:
        return first
    star_begin(g, m)
    ot = m.lw(PW + 924)
    pk = m.lw(PW + 928)
    for i in range(n):
        rec = first + 20 * i
        lwc2(g, m, 0, rec)
        lwc2(g, m, 1, rec + 4)
        flag = g.command(RTPS)
        swc2(g, m, 14, PW + 184)
        dq = g.mfc2(8)
        X, Y, Z = (g.mfc2(9 + j) for j in range(3))
        g.ctc2(16, m.lw(rec))
        g.ctc2(17, m.lw(rec + 4))
        lwc2(g, m, 2, rec + 8)
        lwc2(g, m, 3, rec + 12)
        g.command(LCM_V1)
        dp, dc = g.mfc2(25), g.mfc2(11)
        if flag & 0x80000000:
            continue
        entry = min(sll(Z, m.lhu(PW + 40)) >> 13, 4095)
        ln = coarse(X, Y, Z)
        ln = (ln + (ln >> 2)) & M32
        g.mtc2(8, 2048)
        g.mtc2(6, m.lw(rec + 16) | 0x33000000)
        g.command(DPCS)
        half = g.mfc2(22)
        f = (sra(dc, m.lhu(PW + 42)) - s32(dp)) & M32
        f = (f + sra(f, 2)) & M32
        if s32(f) <= 0:
            continue
        x = m.lhu(PW + 864)
        w = sll(m.lhu(rec + 6), x)
        dq = sll(dq, x)
        while s32(ln) > 0x7FFF:
            ln, f = sra(ln, 1) & M32, sra(f, 1) & M32
        c = tdiv(sll(f, 12), ln)
        g.mtc2(8, dq)
        g.mtc2(9, w)
        g.command(GPF)
        r = s32(g.mfc2(9))
        R = tdiv(s32(r * tdiv(c + 4096, 2)), 4096)
        s = m.lh(FACING + 2 * c)
        Rc = tdiv(s32(R * 3547), 4096)
        q = max(R >> 7, 1)
        qc = 1 if Rc < 128 else Rc >> 7
        pk = star(g, m, pk, ot + 4 * entry, m.lw(rec + 16), half, R, Rc, tdiv(R, 2), q, qc,
                  tdiv(q, 2), c, s)
    m.sw(PW + 928, pk)
    return first + 20 * n


def flares(g, m, first, n):
    if n == 0:
        return 0
    star_begin(g, m)
    zs, k = m.lh(PW + 40), m.lh(PW + 42)
    ot = m.lw(PW + 948)
    pk = m.lw(PW + 952)
    for i in range(n):
        lamp = first + 20 * i
        lwc2(g, m, 0, lamp)
        lwc2(g, m, 1, lamp + 4)
        flag = g.command(RTPS)
        swc2(g, m, 14, PW + 184)
        ir0 = g.mfc2(8)
        X, Y, Z = (g.mfc2(9 + j) for j in range(3))
        lwc2(g, m, 2, lamp + 8)
        lwc2(g, m, 3, lamp + 12)
        g.ctc2(16, m.lw(lamp))
        g.ctc2(17, m.lw(lamp + 4))
        g.command(LCM_V1)
        p1, p3 = g.mfc2(25), g.mfc2(27)
        depth = sra(Z, zs) & M32
        if flag & 0x80000000:
            continue
        d = coarse(X, Y, Z)
        d = (d + (d >> 2)) & M32
        g.mtc2(6, m.lw(lamp + 16) | 0x33000000)
        g.mtc2(8, 2048)
        g.command(DPCS)
        half = g.mfc2(22)
        p = (sra(p3, k) - s32(p1)) & M32
        p = (p + sra(p, 2)) & M32
        gg = sra(ir0, k)
        if s32(p) <= 0:
            continue
        size = m.lhu(lamp + 6) >> (k & 31)
        while s32(d) > 0x7FFF:
            d, p = sra(d, 1) & M32, sra(p, 1) & M32
        f = tdiv(sll(p, 12), d)
        g.mtc2(8, gg)
        g.mtc2(9, size)
        g.command(GPF)
        s = s32(g.mfc2(9))
        w = s32(s * (s32(f + 4096) >> 1)) >> 12
        c = s32(w * 3547) >> 12
        T = m.lh(FACING + 2 * f)
        depth = min(depth, 4095)
        w2 = w >> 7 or 1
        c2 = 1 if (c & M32) < 128 else c >> 7
        pk = star(g, m, pk, ot + 4 * depth, m.lw(lamp + 16), half, w, c, w >> 1, w2, c2, w2 >> 1,
                  f, T)
    m.sw(PW + 952, pk)
    return 0


# ---------------------------------------------------------------------------
# Billboards

def billboards(g, m, first, n):
    if n == 0:
        return first
    g.ctc2(8, m.lhu(PW + 868))
    g.ctc2(9, m.lhu(PW + 866) << 16)
    for i in range(10, 13):
        g.ctc2(i, 0)
    pk, ot, cue, t = m.lw(PW + 928), m.lw(PW + 924), m.lw(PW + 920), m.lhu(PW + 40)
    for i in range(n):
        rec = first + 28 * i
        x, y, z = m.lh(rec), m.lh(rec + 2), m.lh(rec + 4)
        h = m.lhu(rec + 10)
        g.mtc2(9, m.lhu(rec + 8))
        g.command(LLM_IR)
        wc, ws = s16(g.mfc2(9)), s16(g.mfc2(10))
        pts = [(x - wc, y + h, z + ws), (x + wc, y + h, z - ws), (x - wc, y, z + ws),
               (x + wc, y, z - ws)]
        for j, (a, b, c) in enumerate(pts):
            m.sh(PW + 184 + 8 * j, a)
            m.sh(PW + 186 + 8 * j, b)
            m.sh(PW + 188 + 8 * j, c)
        lwc2(g, m, 0, PW + 184)
        lwc2(g, m, 1, PW + 188)
        first_flag = g.command(RTPS)
        lwc2(g, m, 6, rec + 12)
        swc2(g, m, 14, pk + 8)
        s0 = g.mfc2(14)
        for j in range(3):
            lwc2(g, m, 2 * j, PW + 192 + 8 * j)
            lwc2(g, m, 2 * j + 1, PW + 196 + 8 * j)
        rest = g.command(RTPT)
        if first_flag & 0x80000000:
            continue
        m.sw(pk + 12, m.lw(rec + 16))
        m.sw(pk + 20, m.lw(rec + 20))
        m.sw(pk + 28, m.lw(rec + 24))
        m.sh(pk + 36, m.lw(rec + 24) >> 16)
        if rest & 0x80000000:
            continue
        mean = sum(g.mfc2(16 + j) for j in range(4)) >> 2
        d = sll(mean, t)
        depth = 4095 if d > 0x1FFFFFF else d >> 13
        g.mtc2(8, 0 if m.lh(rec + 6) & 1 else m.lhu(cue + 2 * depth))
        for j in range(3):
            swc2(g, m, 12 + j, pk + 16 + 8 * j)
        m.sb(pk + 3, 9)
        g.command(DPCS)
        allw = s0 & g.mfc2(12) & g.mfc2(13) & g.mfc2(14)
        if allw & 0x80008000:
            continue
        swc2(g, m, 22, pk + 4)
        link_chain(m, ot + 4 * depth, pk, pk)
        pk += 40
    m.sw(PW + 928, pk)
    return first + 28 * n


# ---------------------------------------------------------------------------
# Smoke particles

def particles(g, m):
    cam = m.lw(ACTIVE)
    for i in range(3):
        g.ctc2(5 + i, 0)
    w = [m.lw(cam + 160 + 4 * i) for i in range(5)]
    neg = lambda v: (-s16(v)) & 0xFFFF
    g.ctc2(0, w[0])
    g.ctc2(1, (w[1] & 0xFFFF) | neg(w[1] >> 16) << 16)
    g.ctc2(2, neg(w[2]) | neg(w[2] >> 16) << 16)
    g.ctc2(3, w[3])
    g.ctc2(4, w[4])
    g.ctc2(28, 0)
    ot = m.lw(LAYER5)
    pk = m.lw(PRIM_WRITE)
    eye = [m.lw(cam + 120 + 4 * i) for i in range(3)]
    for j in range(4):
        used = m.lw(SMOKE_MAP + 4 * j)
        for b in range(32):
            if not used >> b & 1:
                continue
            p = SMOKE_POOL + 32 * (32 * j + b)
            d = [(m.lw(p + 12 + 4 * i) - eye[i]) & M32 for i in range(3)]
            if coarse(*d) >= 0x400000:
                continue
            n = 31 - lzc(g, mag(d[0]) | mag(d[1]) | mag(d[2]))
            shift = 0
            if n >= 13:
                shift = n - 12
                d = [sra(v, shift) & M32 for v in d]
            g.ctc2(27, m.lh(p + 24))
            g.mtc2(0, (d[0] & 0xFFFF) | (d[1] << 16 & M32))
            g.mtc2(1, d[2])
            if g.command(RTPS) & 0x80000000:
                continue
            h = sra(g.mfc2(24), shift + 8)
            if h >= 256:
                continue
            z = sll(g.mfc2(19), shift)
            depth = 4095 if z > 0x1FFFFFF else z >> 13
            sxy = g.mfc2(14)
            x, y = s16(sxy), s16(sxy >> 16)
            grey = sra(m.lh(p + 30), 7) & 0xFF
            pt = lambda a, c: (a & 0xFFFF) | (c & 0xFFFF) << 16
            last = m.lw(p + 8)
            for off, v in ((0, 9 << 24), (4, 0x2E000000 | grey * 0x10101), (8, pt(x - h, y - h)),
                           (12, m.lw(p)), (16, pt(x + h, y - h)), (20, m.lw(p + 4)),
                           (24, pt(x - h, y + h)), (28, last), (32, pt(x + h, y + h))):
                m.sw(pk + off, v)
            m.sh(pk + 36, last >> 16)
            link_chain(m, ot + 4 * depth, pk, pk)
            pk += 40
    m.sw(PRIM_WRITE, pk)


# ---------------------------------------------------------------------------
# The section transform

def transform(g, m, sec):
    sx, sy, sz = (m.lw(sec + 48 + 4 * i) for i in range(3))
    ex, ey, ez = (m.lw(PW + 44 + 4 * i) for i in range(3))
    S = sum(s32(a - b) ** 2 for a, b in ((sx, ex), (sy, ey), (sz, ez))) + s32(m.lw(sec + 44)) ** 2
    S &= (1 << 64) - 1
    k = 0
    while S > 1 << 46:
        S >>= 2
        k += 1
    m.sh(PW + 40, 5 - k)
    m.sh(PW + 42, k)
    for i in range(9):
        m.sh(PW + 96 + 2 * i, m.lh(PW + 864 + 2 * i) >> k)
    m.sh(PW + 114, m.lhu(PW + 882))
    mask = 0xFFF00000
    m.sh(PW + 56, sra(ex - (sx & mask), k + 8))
    m.sh(PW + 58, sra(ez - (sz & mask), k + 8))
    m.sh(PW + 60, sra(ey - (sy & mask), k + 8))
    for i in range(5):
        g.ctc2(i, m.lw(PW + 96 + 4 * i))
    fx, fy, fz = (sx >> 8) & 0xFFF, (sy >> 8) & 0xFFF, (sz >> 8) & 0xFFF
    g.mtc2(0, fx | fz << 16)
    g.mtc2(1, fy)
    g.command(RT_V0)
    A = [s32(g.mfc2(25 + i)) for i in range(3)]
    for i in range(5):
        g.ctc2(8 + i, m.lw(PW + 864 + 4 * i))
    g.command(LLM_V0)
    B = [s32(g.mfc2(25 + i)) for i in range(3)]
    for i in range(5):
        g.ctc2(16 + i, m.lw(PW + 64 + 4 * i))
    G = [sra(a - m.lw(PW + 884 + 4 * i), 20) for i, a in enumerate((sx, sy, sz))]
    g.mtc2(0, (G[0] & 0xFFFF) | (G[1] & 0xFFFF) << 16)
    g.mtc2(1, G[2] & M32)
    g.command(LCM_V0_RAW)
    C = [s32(g.mfc2(25 + i)) for i in range(3)]
    low = [s32(m.lw(PW + 896 + 4 * i)) for i in range(3)]
    tr = [(s32(C[0] - low[0]) >> k) + ((B[0] >> k) - A[0]),
          ((B[1] >> k) - A[1]) - (s32(C[1] - low[1]) >> k),
          (s32(C[2] - low[2]) >> k) + ((B[2] >> k) - A[2])]
    for i in range(3):
        g.ctc2(5 + i, tr[i] & M32)
        m.sw(PW + 84 + 4 * i, tr[i] & M32)


# ---------------------------------------------------------------------------
# The object driver's exponents

def exponents(size16, d, b):
    """(t, s1, 20 - u, S brought to 4,096..8,191) of a placement."""
    S = (size16 * 16) & M32
    g = Gte()
    e = 31 - lzc(g, S)
    mm = 31 - lzc(g, mag(d[0]) | mag(d[1]) | mag(d[2]))
    a = b + e - 16
    u = max(mm, a)
    s1 = u - a
    t = max(u - 12, 0)
    if e - 12 >= 1:
        S = sra(S, e - 12) & M32
    elif e < 12:
        S = sll(S, 12 - e)
    return t, s1, s16(20 - u), S, [s16(sra(v, t)) for v in d]


# ---------------------------------------------------------------------------
# Cases

def rand_rotation(r):
    """A rotation about two axes, elements 4.12 (rounded: plausible, not exact)."""
    a, b = r.uniform(0, 2 * math.pi), r.uniform(-0.6, 0.6)
    ca, sa, cb, sb = math.cos(a), math.sin(a), math.cos(b), math.sin(b)
    m = [[ca, 0, sa], [sa * sb, cb, -ca * sb], [-sa * cb, sb, ca * cb]]
    return [int(round(v * 4096)) for row in m for v in row]


def mat_words(e):
    e = [v & 0xFFFF for v in e] + [0]
    return [e[2 * i] | e[2 * i + 1] << 16 for i in range(5)]


def put_words(m, at, words):
    for i, w in enumerate(words):
        m.sw(at + 4 * i, w)


class Case:
    def __init__(self, name, routine, args):
        self.name, self.routine, self.args = name, routine, args
        self.m, self.g = Mem(), Gte()

    def start(self):
        self.pokes = self.m.words()
        self.ctl_in = [self.g.cfc2(n) for n in range(32)]

    def finish(self, v0):
        after = self.m.words()
        self.diffs = sorted((a, w) for a, w in after.items() if self.pokes.get(a, 0) != w)
        self.ctl_out = [self.g.cfc2(n) for n in range(32)]
        self.v0 = v0 & M32


def scene_gte(c, r, far=True):
    g = c.g
    for i, w in enumerate(mat_words(rand_rotation(r))):
        g.ctc2(i, w)
    for i in range(3):
        g.ctc2(5 + i, r.randint(-3000, 3000) if i < 2 else r.randint(4000, 30000))
    g.ctc2(24, 160 << 16)
    g.ctc2(25, 120 << 16)
    g.ctc2(26, r.choice((256, 320, 400)))
    for i in range(3):
        g.ctc2(21 + i, r.randint(0, 255) * 16 if far else 0)
    g.ctc2(27, r.randint(-300, 300))
    g.ctc2(28, r.randint(0, 1 << 24))
    for i in range(5):
        g.ctc2(16 + i, r.getrandbits(32))


def plant_tables(m):
    """Only the entries a case reads: the tests plant the whole tables."""


def light_records(c, r, n, viewer):
    """Lights about the object, most of them turned toward the viewer."""
    m = c.m
    for i in range(n):
        rec = RECORDS + 20 * i
        m.sh(rec, r.randint(-2000, 2000))
        m.sh(rec + 2, r.randint(-2000, 2000))
        m.sh(rec + 4, r.randint(-2000, 2000))
        m.sh(rec + 6, r.randint(0, 3000))
        p = [m.lh(rec + 2 * j) for j in range(3)]
        if i % 4 == 3:
            v = [r.uniform(-1, 1) for _ in range(3)]
        else:
            v = [viewer[j] - p[j] + r.uniform(-1500, 1500) for j in range(3)]
        ln = math.sqrt(sum(x * x for x in v)) or 1
        for j in range(3):
            m.sh(rec + 8 + 2 * j, int(v[j] / ln * 4096))
        m.sh(rec + 14, r.getrandbits(16))
        m.sw(rec + 16, r.getrandbits(24))


class TableMem(Mem):
    """Guest memory whose depth-cue and facing tables read as the tests plant them."""

    def lbu(self, a):
        a &= M32
        if a not in self.b:
            if CUE <= a < CUE + 2 * 4096:
                i = (a - CUE) >> 1
                return (cue_factor(i) >> (8 * (a & 1))) & 0xFF
            if FACING <= a < FACING + 2 * 4097:
                i = (a - FACING) >> 1
                return (facing_sine(i) >> (8 * (a & 1))) & 0xFF
        return self.b.get(a, 0)


def new_case(name, routine, args):
    c = Case(name, routine, args)
    c.m = TableMem()
    return c


def build():
    r = random.Random(830083)
    cases = []

    # Section transforms: near and far sections, viewers across coarse cells.
    for i in range(8):
        c = new_case("transform %d" % i, "kTransform", [PW, SECTION, 0])
        m = c.m
        M = rand_rotation(r)
        put_words(m, PW + 64, mat_words(M))
        M864 = [M[0], M[2], M[1], -M[3], -M[5], -M[4], M[6], M[8], M[7]]
        put_words(m, PW + 864, mat_words(M864))
        reach = [1 << 16, 1 << 21, 1 << 24, 1 << 27, 1 << 29][i % 5]
        eye = [r.randint(-(1 << 28), 1 << 28) for _ in range(3)]
        cen = [e + r.randint(-reach, reach) for e in eye]
        for j in range(3):
            m.sw(PW + 44 + 4 * j, eye[j] & M32)
            m.sw(PW + 884 + 4 * j, eye[j] & 0xFFF00000)
            m.sw(SECTION + 48 + 4 * j, s32(cen[j]) & M32)
        # +896: the view matrix on the viewer's fine part (the sections'
        # driver's product, as the tests take it for input)
        fine = [((e - (e & ~0xFFFFF)) >> 8) for e in eye]
        for j in range(3):
            m.sw(PW + 896 + 4 * j, sum(M[3 * j + q] * fine[q] for q in range(3)) >> 12 & M32)
        m.sw(SECTION + 44, r.randint(0, 1 << 22))
        scene_gte(c, r)
        c.start()
        transform(c.g, m, SECTION)
        c.finish(0)
        cases.append(c)

    # Billboards: mixes of cued and uncued, some off screen, some behind.
    for i in range(8):
        n = r.randint(1, 6)
        c = new_case("billboards %d" % i, "kBillboards", [PW, RECORDS, n])
        m = c.m
        scene_gte(c, r)
        yaw = r.randint(0, 4095)
        m.sh(PW + 866, tdiv(int(round(math.sin(yaw / 4096 * 2 * math.pi) * 4096)), 2))
        m.sh(PW + 868, tdiv(int(round(math.cos(yaw / 4096 * 2 * math.pi) * 4096)), 2))
        m.sw(PW + 920, CUE)
        m.sw(PW + 924, OT)
        m.sw(PW + 928, PACKETS)
        m.sh(PW + 40, r.choice((0, 1, 3, 6, 12)))
        for j in range(n):
            rec = RECORDS + 28 * j
            spread = 4000 if j % 3 else 400
            m.sh(rec, r.randint(-spread, spread))
            m.sh(rec + 2, r.randint(-spread, spread))
            m.sh(rec + 4, r.randint(-spread, spread))
            m.sh(rec + 6, r.randint(0, 3))
            m.sh(rec + 8, r.choice((0, r.randint(1, 3000))))
            m.sh(rec + 10, r.randint(0, 3000))
            m.sw(rec + 12, r.choice((0x2C, 0x2D, 0x2E, 0x2F)) << 24 | r.getrandbits(24))
            for q in range(3):
                m.sw(rec + 16 + 4 * q, r.getrandbits(32))
        c.start()
        v0 = billboards(c.g, m, RECORDS, n)
        c.finish(v0)
        cases.append(c)

    # Glows and flares: the stars of both measures.
    for i in range(10):
        n = r.randint(1, 5)
        glow = i % 2 == 0
        c = new_case(("glows %d" if glow else "flares %d") % i, "kGlows" if glow else "kFlares",
                     [PW, RECORDS, n])
        m = c.m
        scene_gte(c, r)
        viewer = [r.randint(-8000, 8000) for _ in range(3)]
        for j in range(3):
            m.sh(PW + 56 + 2 * j if j < 2 else PW + 60, viewer[j])
        light_records(c, r, n, viewer)
        if glow:
            m.sh(PW + 40, r.choice((0, 2, 5)))
            m.sh(PW + 42, r.choice((0, 1, 4)))
            m.sh(PW + 864, r.choice((0, 1, 3, 0xFFFE)))
            m.sw(PW + 924, OT)
            m.sw(PW + 928, PACKETS)
        else:
            k = r.choice((0, 1, 2, 4))
            m.sh(PW + 40, 5 - k)
            m.sh(PW + 42, k)
            m.sw(PW + 948, OT + 64)
            m.sw(PW + 952, PACKETS)
        c.start()
        v0 = (glows if glow else flares)(c.g, m, RECORDS, n)
        c.finish(v0)
        cases.append(c)

    # Smoke: a camera and a few particles in use.
    for i in range(4):
        c = new_case("particles %d" % i, "kParticles", [0, 0, 0])
        m = c.m
        scene_gte(c, r)
        m.sw(ACTIVE, CAMERA)
        view = rand_rotation(r)
        put_words(m, CAMERA + 160, mat_words(view))
        eye = [r.randint(-(1 << 26), 1 << 26) for _ in range(3)]
        for j in range(3):
            m.sw(CAMERA + 120 + 4 * j, eye[j] & M32)
        m.sw(LAYER5, OT)
        m.sw(PRIM_WRITE, PACKETS)
        for j in range(r.randint(1, 6)):
            idx = r.randint(0, 127)
            m.sw(SMOKE_MAP + 4 * (idx >> 5), m.lw(SMOKE_MAP + 4 * (idx >> 5)) | 1 << (idx & 31))
            p = SMOKE_POOL + 32 * idx
            m.sw(p, 0x7FC00080)
            m.sw(p + 4, 0x0026008F)
            m.sw(p + 8, 0x0F8F0F80)
            # ahead of the camera along its view axis (the third row), or anywhere
            reach = r.choice((1 << 12, 1 << 16, 1 << 20, 1 << 23))
            ahead = r.randint(reach >> 2, reach) if j % 5 else 0
            for q in range(3):
                m.sw(p + 12 + 4 * q,
                     (eye[q] + view[6 + q] * ahead // 4096 + r.randint(-reach, reach) // 8) & M32)
            m.sh(p + 24, r.randint(16, 600))
            m.sh(p + 30, r.randint(0, 4095))
        c.start()
        particles(c.g, m)
        c.finish(0)
        cases.append(c)

    expo = []
    for i in range(12):
        size = r.choice((1, 3, 40, 255, 256, 700, 4000, 20000))
        d = [r.randint(-(1 << r.randint(4, 27)), 1 << r.randint(4, 27)) for _ in range(3)]
        b = r.randint(-4, 12)
        expo.append((size, d, b) + exponents(size, d, b))
    return cases, expo


def emit(cases, expo, path):
    lines = ["// Generated by gen_object_vectors.py: do not edit.", ""]
    words = []
    for c in cases:
        c.poke_at = len(words)
        words += sorted(c.pokes.items())
        c.diff_at = len(words)
        words += c.diffs
    lines.append("const ObjWord kObjWords[] = {")
    for a, w in words:
        lines.append("    {0x%08x, 0x%08x}," % (a, w))
    lines.append("};")
    lines.append("")
    lines.append("const ObjCase kObjCases[] = {")
    for c in cases:
        args = ", ".join("0x%08x" % (a & M32) for a in c.args)
        lines.append("    {\"%s\", ObjRoutine::%s, {%s}, %d, %d, %d, %d," % (
            c.name, c.routine, args, c.poke_at, len(c.pokes), c.diff_at, len(c.diffs)))
        lines.append("     {%s}," % ", ".join("0x%08x" % v for v in c.ctl_in))
        lines.append("     {%s}, 0x%08x}," % (", ".join("0x%08x" % v for v in c.ctl_out), c.v0))
    lines.append("};")
    lines.append("")
    lines.append("const ObjExponents kObjExponents[] = {")
    for size, d, b, t, s1, g, S, sh in expo:
        lines.append("    {%d, {%d, %d, %d}, %d, %d, %d, %d, %d, {%d, %d, %d}}," % (
            size, d[0], d[1], d[2], b, t, s1, g, s32(S), sh[0], sh[1], sh[2]))
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    cs, ex = build()
    emit(cs, ex, os.path.join(HERE, "object_vectors.inc"))

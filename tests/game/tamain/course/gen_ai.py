#!/usr/bin/env python3
"""Expected values of the AI drivers, the lap timing and the licence judging,
worked out from their rules.

An independent model in plain integers over a sparse guest memory: the
racing-line point (closing segment, the probes around a hint, straights and
arcs of both radius signs) and the open pit-lane line; the corner speed with
its radius cap, wheel term, bank and pace modes, its refresh, the brake point
and the speed-dependent look-ahead; the target search; the whole drive body
(recovery, direction, pure pursuit with its overload and the steering slew,
the pedals by segment class, the pit-side rule, line changes, overload and
counter-steer cuts) with the pedal curve, anti-lock, traction and pre-start
throttle; the line, split and checkpoint crossings with the crossing order
and the licence recorders; the oval's position; and the licence stop test's
corner distances and extra time on gen_course.py's open course.

The model's memory holds a synthetic layout: a line table with a mixed
closed line, a line of corner cases, a small circle, a pit-side line, an
open pit lane and a line whose distances do not ascend; a SectionTable that
holds only the course length; AiDriveParams; the case tables of the state
setter and of the neighbouring lines, and the line preference table. The
tests plant the same words. Stand-ins of routines not written here behave as
the kit's (tests/game/tamain/course/ai_kit.cpp) do, as the routines' rules say:
the line setter stores the line and refreshes the corner speed, the line
preference gives the first existing line of its entry, the recorders keep
their arguments and a count.

Writes tests/game/tamain/course/ai_vectors.inc.

    python3 tests/game/tamain/course/gen_ai.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "physics"))
import gen_course as gc  # noqa: E402
from gen_course import angle, cosine, div64, quot, s16, s32, sine, tdiv, u32  # noqa: E402
from gen_physics import difference  # noqa: E402


def mul12w(a, b):
    """a x b / 4,096 of the 64-bit product, truncated toward zero, its low word."""
    return s32(tdiv(s32(a) * s32(b), 4096))


def mul12(a, b):
    """The same of the 32-bit product."""
    return tdiv(s32(s32(a) * s32(b)), 4096)


def isqrt6(v):
    """tamain_8006af9c with 6 fraction bits: the root of v x 4^6."""
    return math.isqrt(u32(v) << 12) & 0xFFFFFFFF


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


# ---------------------------------------------------------------------------
# Layout.

CAR = 0x800B68A8                # car object 0
SECT = 0x80110000               # a SectionTable holding only the course length
CDATA = 0x80110100              # a CourseData holding only the checkpoint list
LTAB = 0x80111000               # the RacingLineTable
LINES = 0x80111100
PARAMS = 0x80118000             # AiDriveParams
XOUT, ZOUT = 0x80119000, 0x80119004
TARGET_IN = 0x8011A100          # the target stand-in's offsets
RECORDS = 0x8011A200            # stand-ins' records: 5 words each (count, a0..a3)
REC_LAP, REC_SPLIT, REC_SETTER = RECORDS, RECORDS + 0x20, RECORDS + 0x40
CORNER_OUT = 0x8011A300

CELL_SECT, CELL_CDATA, CELL_LTAB = 0x800BC1D8, 0x800BC1E0, 0x800BF54C
PREFS = 0x80093D14
SETTER_CASES, FIRST_ALT, SECOND_ALT = 0x80093CC8, 0x8008DF88, 0x8008DFA8
CASE_STOP_DUE, CASE_PIT_SIDE, CASE_PIT_LANE = 0x80054E24, 0x80054E34, 0x80054E6C
CASE_RECOVER, CASE_COMMON, CASE_RETURN, CASE_SET = 0x80054EAC, 0x80054EB0, 0x80054ED8, 0x80054F1C
ALT1 = (0x80053B50, 0x80053B6C, 0x80053B88)  # 0 else 1, 1, none
ALT2 = (0x80053BB8, 0x80053BD4, 0x80053BF0)  # 0 else 2, 2, none
SETTER_TABLE = [CASE_RETURN, CASE_COMMON, CASE_PIT_SIDE, CASE_SET, CASE_PIT_LANE, CASE_RECOVER, CASE_RECOVER,
                CASE_SET]
FIRST_TABLE = [ALT1[2], ALT1[0], ALT1[1], ALT1[1], ALT1[2], ALT1[2], ALT1[0]]
SECOND_TABLE = [ALT2[1], ALT2[0], ALT2[2], ALT2[1], ALT2[2], ALT2[2], ALT2[0]]
PREF_TABLE = [[k, 0, 1, 2, 3, 4] for k in range(6)] + [[6, 0, 1, 2, 3, 4]]

RACE_CLOCK, FRAME_PERIOD, STEP_RATE = 0x80093DBC, 0x800B6348, 0x800BF548
PIT_STOPS, PACE_MODE = 0x80093E74, 0x80093CA6
TRACTION_BASE, TRACTION_GAIN, ANTILOCK_BASE = 0x80093E0C, 0x80093E10, 0x80093E14
SCRATCH_STEP, GEAR_REQ = 0x1F800000, 0x1F8001FC
RACE_LAPS, RACE_KIND, START_COUNT, CAR_COUNT = 0x800B637C, 0x800CB825, 0x800B640E, 0x800BC1D6
REPORT_LAPS, ORDER_CROSSINGS, TIME_SPLITS = 0x80093C4F, 0x80093C50, 0x80093C51
SPLIT_COUNT, SPLITS = 0x80090762, 0x80090764
ORDER_TIMES, ORDER_GROUP, ORDER_COUNT, ORDER_TAKEN, ORDER_CARS = 0x800B5400, 0x800B54C0, 0x800B54E0, 0x800B5500, \
    0x800B5520
OVAL_CENTRE, OVAL_ACROSS, OVAL_ALONG = 0x80093EC0, 0x80093ECC, 0x80093ED4
LIC = 0x800BF550  # LicenceTarget: kind, state, A, B, time
NO_TIME = 359999999


# ---------------------------------------------------------------------------
# Sparse guest memory, zero where nothing was written.

class Mem:
    def __init__(self):
        self.b = {}

    def lbu(self, a):
        return self.b.get(u32(a), 0)

    def lhu(self, a):
        return self.lbu(a) | self.lbu(a + 1) << 8

    def lw(self, a):
        return self.lhu(a) | self.lhu(a + 2) << 16

    def lb(self, a):
        v = self.lbu(a)
        return v - 256 if v & 0x80 else v

    def lh(self, a):
        return s16(self.lhu(a))

    def lws(self, a):
        return s32(self.lw(a))

    def sb(self, a, v):
        self.b[u32(a)] = v & 0xFF

    def sh(self, a, v):
        self.sb(a, v)
        self.sb(a + 1, v >> 8)

    def sw(self, a, v):
        self.sh(a, v)
        self.sh(a + 2, v >> 16)

    def put(self, a, size, v):
        {1: self.sb, 2: self.sh, 4: self.sw}[size](a, v)

    def get(self, a, size):
        return {1: self.lbu, 2: self.lhu, 4: self.lw}[size](a)


# ---------------------------------------------------------------------------
# The synthetic lines.

def trace(start, heading, segs, d0):
    """Points of a path from `start` along `heading`: ('s', length, bank) or
    ('a', signed radius, sweep, bank); course distances 16 per line unit."""
    pts = []
    x, z = start
    th = heading
    dist = d0
    for seg in segs:
        if seg[0] == 's':
            length, bank = seg[1], seg[2]
            pts.append((0, round(x), round(z), bank, dist, 0, th))
            t = 2 * math.pi * th / 4096
            x -= math.sin(t) * length
            z += math.cos(t) * length
            dist += 16 * length
        else:
            r, sweep, bank = seg[1], seg[2], seg[3]
            pts.append((1, round(x), round(z), bank, dist, r, th))
            t = 2 * math.pi * th / 4096
            cx, cz = x - r * math.cos(t), z - r * math.sin(t)
            th = th + sweep if r > 0 else th - sweep
            t = 2 * math.pi * th / 4096
            x, z = cx + r * math.cos(t), cz + r * math.sin(t)
            dist += round(16 * abs(r) * sweep * 2 * math.pi / 4096)
            th %= 4096
    return pts, (round(x), round(z)), dist


LINE0, END0, LAST0 = trace((100000, 200000), 0,
                           [('s', 40000, 0), ('a', 30000, 1024, -200), ('s', 25000, 0), ('a', -20000, 768, 300),
                            ('s', 30000, 0), ('a', 35000, 1536, 0), ('s', 12000, 0)], 8000)
CLOSE0 = math.hypot(LINE0[0][1] - END0[0], LINE0[0][2] - END0[1])
LENGTH = (LAST0 + round(16 * CLOSE0) + 4095) // 4096 * 4096

# Corner cases: kind, x, z, bank, distance, radius, heading.
LINE1 = [(0, 0, 0, 0, 10000, 0, 0), (1, 1000, 2000, -300, 400000, 40000, 100), (1, 2000, 3000, 300, 900000, 40000, 200),
         (1, 3000, 4000, 300, 1500000, -40000, 300), (1, 4000, 5000, -300, 2100000, -40000, 400),
         (2, 5000, 6000, 0, 2700000, 0, 500), (1, 6000, 7000, 0, 3300000, 600000, 600),
         (1, 7000, 8000, 0, 3900000, 3000, 700), (1, 8000, 9000, 0, 4500000, -524416, 800)]
CIRCLE = (300000, 300000)
LINE2, _, _ = trace((CIRCLE[0] + 15000, CIRCLE[1]), 0,
                    [('a', 15000, 1024, 0), ('a', 15000, 1024, 0), ('a', 15000, 1024, 0), ('a', 15000, 1024, 0)], 20000)
LINE3 = [(k, x + 3000, z, b, d + 100, r, h) for (k, x, z, b, d, r, h) in LINE0]
PIT_MARKS = [int(LENGTH * f) for f in (0.70, 0.76, 0.82, 1.05, 1.10, 1.16)]
LINE4 = [(1 if i % 2 else 0, 150000 + 9000 * i, 180000 - 4000 * i, 0, d, 70000, 1024) for i, d in enumerate(PIT_MARKS)]
LINE5 = [(0, 1000 * i, 500 * i, 0, d, 0, 0) for i, d in enumerate((100000, 50000, 300000, 200000))]
ALL_LINES = {0: LINE0, 1: LINE1, 2: LINE2, 3: LINE3, 4: LINE4, 5: LINE5}
CHECKPOINTS = [LENGTH // 4, LENGTH // 2, 3 * LENGTH // 4, 0x7FFFFFFF]


def line_image():
    """The words of the line table, its lines, the SectionTable, the
    CourseData's checkpoints, the tables of the executable's data."""
    m = Mem()
    m.sw(CELL_SECT, SECT)
    m.sw(SECT, LENGTH)
    m.sw(CELL_CDATA, CDATA)
    for j, c in enumerate(CHECKPOINTS):
        m.sw(CDATA + 32 + 4 * j, c)
    m.sw(CELL_LTAB, LTAB)
    m.sw(LTAB, u32(-1))
    m.sw(LTAB + 4, 7)
    at = LINES
    for k in range(7):
        pts = ALL_LINES.get(k)
        if pts is None:
            continue
        m.sw(LTAB + 8 + 4 * k, at)
        m.sw(at, len(pts))
        for i, (kind, x, z, bank, dist, r, th) in enumerate(pts):
            p = at + 4 + 40 * i
            for off, v in ((0, kind), (4, x), (8, z), (12, 7 * i), (16, 0x1111 * i), (20, dist), (24, r),
                           (28, -i), (32, bank), (36, th)):
                m.sw(p + off, v)
        at += 4 + 40 * len(pts) + 16
    for k in range(8):
        m.sw(SETTER_CASES + 4 * k, SETTER_TABLE[k])
    for k in range(7):
        m.sw(FIRST_ALT + 4 * k, FIRST_TABLE[k])
        m.sw(SECOND_ALT + 4 * k, SECOND_TABLE[k])
        for i, v in enumerate(PREF_TABLE[k]):
            m.sw(PREFS + 24 * k + 4 * i, v)
    return m


# ---------------------------------------------------------------------------
# The model of the routines.

class Model:
    def __init__(self, mem, course=None, drive_stand_ins=False):
        self.m = mem
        self.course = course
        self.drive_stand_ins = drive_stand_ins

    # -- shared reads
    def length(self):
        return self.m.lws(self.m.lw(CELL_SECT))

    def line(self, k):
        return self.m.lw(self.m.lw(CELL_LTAB) + 8 + 4 * k)

    def dist(self, line, i):
        return self.m.lws(line + 4 + 40 * i + 20)

    def point(self, line, i):
        return line + 4 + 40 * i

    # -- the line points
    def segment(self, ps, pe, f):
        m = self.m
        sx, sz, ex, ez = m.lws(ps + 4), m.lws(ps + 8), m.lws(pe + 4), m.lws(pe + 8)
        if m.lw(ps) == 0:
            return s32(sx + mul12w(f, s32(ex - sx))), s32(sz + mul12w(f, s32(ez - sz)))
        r, th = m.lws(ps + 24), m.lw(ps + 36)
        cx, cz = s32(sx - mul12w(r, cosine(th))), s32(sz - mul12w(r, sine(th)))
        a0, a1 = angle(s32(cx - sx), s32(sz - cz)), angle(s32(cx - ex), s32(ez - cz))
        if r <= 0:
            r = -r
            if a0 < a1:
                a0 += 4096
        elif a1 < a0:
            a1 += 4096
        h = (mul12(4096 - f, a0) + mul12(f, a1)) & 0xFFF
        return s32(cx - mul12w(r, sine(h))), s32(cz + mul12w(r, cosine(h)))

    @staticmethod
    def wrap_once(d, L):
        d = s32(d)
        return s32(d + L) if d < 0 else s32(d - L) if d >= L else d

    def line_point(self, k, hint, d, ax, az):
        line = self.line(k)
        n = self.m.lws(line)
        L = self.length()
        D = lambda i: self.dist(line, i)  # noqa: E731
        d = self.wrap_once(d, L)
        found, s, e, o, span = True, 0, 0, 0, 0
        if d < D(0):
            s, e, o, span = n - 1, 0, s32(d + L - D(n - 1)), s32(L + D(0) - D(n - 1))
        elif d >= D(n - 1):
            s, e, o, span = n - 1, 0, s32(d - D(n - 1)), s32(D(0) + L - D(n - 1))
        else:
            found = False
            c = s32(hint)
            for m in range(n + 1):
                c = c + m if m % 2 else c - m
                e = c + n if c < 0 else c - n if c >= n else c
                if e == 0:
                    continue
                s = e - 1
                if D(s) <= d < D(e):
                    found, o, span = True, s32(d - D(s)), s32(D(e) - D(s))
                    break
        f = div64(o * 4096, span) if found else 0
        x, z = self.segment(self.point(line, s), self.point(line, e), f)
        self.m.sw(ax, x)
        self.m.sw(az, z)
        return 1

    def open_point(self, k, d, ax, az):
        line = self.line(k)
        n = self.m.lws(line)
        L = self.length()
        D = lambda i: self.dist(line, i)  # noqa: E731
        d = self.wrap_once(d, L)
        if d < quot(L, 2):
            d = s32(d + L)
        if d < D(0) or d >= D(n - 1):
            return 0
        f = 0
        for i in range(n - 1):
            if D(i) <= d < D(i + 1):
                f = div64(s32(d - D(i)) * 4096, s32(D(i + 1) - D(i)))
                break
        else:
            i = n - 2
        a, b = self.point(line, i), self.point(line, i + 1)
        m = self.m
        m.sw(ax, s32(m.lws(a + 4) + mul12w(f, s32(m.lws(b + 4) - m.lws(a + 4)))))
        m.sw(az, s32(m.lws(a + 8) + mul12w(f, s32(m.lws(b + 8) - m.lws(a + 8)))))
        return 1

    def alt(self, k, table, cases, other):
        if u32(k) > 6:
            return -1
        c = self.m.lw(table + 4 * k)
        if c == cases[0]:
            return 0 if self.line(0) else other if self.line(other) else -1
        if c == cases[1]:
            return other if self.line(other) else -1
        return -1

    def first_alt(self, k):
        return self.alt(k, FIRST_ALT, ALT1, 1)

    def second_alt(self, k):
        return self.alt(k, SECOND_ALT, ALT2, 2)

    def preference(self, kind):
        """The stand-in of the line preference."""
        if u32(kind) > 6:
            kind = 0
        for i in range(6):
            r = self.m.lws(PREFS + 24 * kind + 4 * i)
            if self.line(r):
                return r
        return -1

    def return_line(self, k):
        return -1 if k == 6 else self.preference(6)

    def set_line(self, car, r):
        """The stand-in of the line setter: the line, then the refresh."""
        self.m.sb(car + 1912, r)
        self.refresh(car)

    # -- the corner speed, the brake point, the look-ahead
    def wheel_term(self, car):
        total = sum(self.m.lhu(car + 132 + 68 * w + 40) for w in range(4))
        return s16(total) >> 2

    def wheel_counts(self, car):
        return self.m.lw(PIT_STOPS) != 0 and not (self.m.lbu(car + 58) & 0x10)

    def corner_speed(self, car):
        m = self.m
        line = self.line(m.lbu(car + 1912))
        n = m.lws(line)
        m.sb(car + 1914, m.lbu(car + 1915))
        m.sw(car + 1916, m.lw(car + 1920))
        j = m.lbu(car + 1913)
        p = self.point(line, j - n if j >= n else j)
        kind = 0 if j == n else m.lbu(p)
        m.sb(car + 1915, kind)
        if kind == 0:
            m.sw(car + 1920, m.lw(car + 848))
            return
        if kind != 1:
            return
        r = m.lws(p + 24)
        x = abs(mul12w(r, 32))
        if x >= 4097:
            x = 4096
        g = s32(m.lws(car + 1212) + mul12w(x, m.lws(car + 1216)))
        if self.wheel_counts(car):
            g = mul12(self.wheel_term(car), g)
        g = mul12(m.lh(car + 1700), g)
        v = mul12w(r, g)
        b = m.lws(p + 32)
        if r > 0:
            if b < 0:
                v = div64(v * 4096, 4096 + sine(b))
        else:
            v = s32(-v)
            if b > 0:
                v = div64(v * 4096, 4096 - sine(b))
        root = s32(isqrt6(v))
        params = m.lw(car + 1708)
        c = s32(mul12w(root, m.lh(params + 2)) + m.lws(params + 4))
        mode = m.lbu(PACE_MODE)
        if mode == 1:
            c = mul12w(c, m.lh(car + 1704))
        elif mode == 2:
            c = s32(c + m.lh(car + 1704))
        top = m.lws(car + 848)
        if top < c:
            c = top
        elif c < 22760:
            c = 22760
        m.sw(car + 1920, c)

    def refresh(self, car):
        m = self.m
        line = self.line(m.lbu(car + 1912))
        n = m.lws(line)
        pos = m.lws(car + 1804)
        m.sb(car + 1913, n)
        for i in range(n):
            if pos < self.dist(line, i):
                m.sb(car + 1913, i)
                break
        j = m.lbu(car + 1913)
        if j == 0:
            m.sb(car + 1915, 0)
        else:
            i = j - 1
            if i >= n:
                i -= n
            m.sb(car + 1915, m.lbu(self.point(line, i)))
        self.corner_speed(car)

    def brake_point(self, car):
        m = self.m
        if m.lbu(car + 1912) == 4:
            return
        line = self.line(m.lbu(car + 1912))
        n = m.lws(line)
        L = self.length()
        pos, j = m.lws(car + 1804), m.lbu(car + 1913)
        if j == n and pos < quot(L, 2):
            m.sb(car + 1913, 0)
            self.corner_speed(car)
        elif j < n and pos >= self.dist(line, j):
            m.sb(car + 1913, j + 1)
            self.corner_speed(car)
        seg = m.lbu(car + 1914)
        if seg in (3, 4) or m.lbu(car + 1915) == 0:
            return
        v, c = m.lws(car + 1724), m.lws(car + 1920)
        if c >= v:
            return
        reach = self.braking_reach(car)
        j = m.lbu(car + 1913)
        ahead = self.dist(line, j - n if j >= n else j)
        if reach >= s32(ahead - pos) >> 4:
            m.sb(car + 1914, 3 if seg == 0 else 4)

    def braking_reach(self, car):
        """Steps 5 to 9 of the brake point: the strength, and the braking
        distance it returns."""
        m = self.m
        v, c = m.lws(car + 1724), m.lws(car + 1920)
        e = mul12w(s32(c + v), s32(v - c))
        if self.wheel_counts(car):
            d = s32(2 * mul12(self.wheel_term(car), m.lws(car + 1212)))
        else:
            d = s32(2 * m.lws(car + 1212))
        q = quot(1 << 24, d)
        a = m.lws(car + 1632)
        if a < q:
            g, mm = quot(s32(a * 4096), q), a
        else:
            g, mm = 4096, q
        m.sh(car + 1898, g)
        e = mul12w(e, mm)
        divisor = m.lh(m.lw(car + 1708))
        reach = div64(e * 4096, divisor)
        m.sh(car + 1898, mul12(m.lhu(car + 1898), divisor))
        if m.lhu(car + 1898) > 4096:
            m.sh(car + 1898, 4096)
        return reach

    def speed_value(self, params, s):
        m = self.m
        s = s32(s)
        rest, full = m.lws(params + 16), m.lws(params + 20)
        if s <= 0:
            return rest
        f = mul12w(m.lh(params + 14), s)
        return s32(rest + mul12w(f, s32(full - rest))) if f < 4096 else full

    # -- the target, the state setter, the hand-over
    def target(self, car, a, px, pz):
        m = self.m
        k, hint = m.lbu(car + 1912), m.lbu(car + 1913)
        cx, cz = m.lws(car + 60), m.lws(car + 64)
        wx, wz = 0x8011F000, 0x8011F004  # the model's own two words
        m.sw(wx, cx)
        m.sw(wz, cz)
        o = u32(a)
        i = 0
        while True:
            d = u32(m.lw(car + 1804) + o)
            if k == 4:
                self.open_point(k, d, wx, wz)
            else:
                self.line_point(k, hint, d, wx, wz)
            dx, dz = s32(m.lw(wx) - cx), s32(m.lw(wz) - cz)
            if abs(dx) + abs(dz) - (min(abs(dx), abs(dz)) >> 1) >= 20480:
                break
            if i <= 8:
                o = u32(o + 65536)
            i += 1
            if i == 10:
                break
        m.sw(px, dx)
        m.sw(pz, dz)
        return o

    def setter(self, car, k):
        """The state setter for the cases the drive body reaches (state 7) and
        the common tail."""
        m = self.m
        case = m.lw(SETTER_CASES + 4 * k) if k < 8 else None
        assert case in (CASE_SET, None, CASE_COMMON, CASE_RECOVER), hex(case or 0)
        if case in (None, CASE_COMMON, CASE_RECOVER):
            if case == CASE_RECOVER:
                m.sb(car + 1780, 0)
            state = m.lbu(car + 1696)
            if state in (2, 3, 4):
                self.set_line(car, self.preference(6))
            elif m.lb(car + 1689) == 0 and state == 0:
                self.refresh(car)
        m.sb(car + 1696, k)
        return 1

    # -- the drive body and the pedal corrections
    def pedal_curve(self, v, t, base, gain):
        x = clamp(s32(v - t), -11380, 11380)
        return clamp(s32(base + mul12(x, gain)), 0, 4096)

    def anti_lock(self, car):
        m = self.m
        for brake, w0, thr, gain, base in ((22, 0, 1002, 1636, ANTILOCK_BASE), (24, 2, 1066, 1640, ANTILOCK_BASE + 4)):
            b = m.lh(car + brake)
            if b == 0:
                continue
            mx = -4096
            for w in (w0, w0 + 1):
                if m.lbu(car + 132 + 68 * w) != 0:
                    mx = max(mx, m.lh(car + 180 + 68 * w))
            t = mul12(mx - m.lh(car + thr), m.lws(car + gain))
            f = clamp(s32(m.lws(base) - t), 0, 4096)
            m.sh(car + brake, mul12(b, f))

    def traction(self, car):
        m = self.m
        if m.lbu(car + 1691) != 1 or m.lbu(car + 1460) in (2, 3, 4):
            return
        if m.lh(car + 38) < m.lhu(car + 1470) >> 1 or m.lh(car + 18) == 0:
            return
        mn = 4096
        for w in range(4):
            if m.lbu(car + 132 + 68 * w) != 0:
                mn = min(mn, m.lh(car + 180 + 68 * w))
        t = min(m.lh(car + 1000), m.lh(car + 1064))
        f = clamp(s32(mul12(m.lws(TRACTION_GAIN), mn - t) + m.lws(TRACTION_BASE)), 0, 4096)
        m.sh(car + 18, mul12(m.lh(car + 18), f))

    def prestart(self, car, slot, n):
        m = self.m
        m.sb(GEAR_REQ + 4 * slot + 1, 0)
        span, hold, rpm = m.lhu(car + 660), m.lhu(car + 1470), m.lh(car + 38)
        if m.lws(STEP_RATE) < s32(n):
            if m.lbu(car + 1707) != 0 and rpm >= (span + hold) >> 1:
                m.sb(car + 1707, 0)
            if m.lbu(car + 1707) == 0 and rpm < 2 * hold - span:
                m.sb(car + 1707, 1)
            m.sh(car + 16, 4096 if m.lbu(car + 1707) else 0)
        else:
            q = quot(s32((rpm - hold) * 8192), span)
            m.sh(car + 16, 2560 - q)
            t = m.lh(car + 16)
            if t >= 4097:
                m.sh(car + 16, 4096)
            if t < 0:
                m.sh(car + 16, 0)
        m.sh(car + 18, m.lhu(car + 16))
        for off in (20, 24, 22, 14):
            m.sh(car + off, 0)

    def last_lap(self, car):
        m = self.m
        laps = m.lh(RACE_LAPS)
        if laps == 0:
            return False
        done = m.lh(car + 56)
        first = m.lw(car + 1804) < (u32(self.length()) >> 1)
        return (done >= laps + 1 if first else done >= laps) and not (m.lbu(car + 58) & 2)

    def drive(self, car, slot):
        """The drive body, with the target and brake-point stand-ins of the
        drive tests: the target's offsets from TARGET_IN, no brake point."""
        m = self.m
        params = m.lw(car + 1708)
        steer, drive, full_brake, overload = 0, 0, False, 0
        state = m.lbu(car + 1696)
        if state not in (6, 7):
            if m.lbu(car + 1912) != 4:
                pass  # the brake point's stand-in does nothing
            if m.lbu(car + 1690) != 0 or m.lw(RACE_CLOCK) < 6000:
                drive = 1
            else:
                heading = m.lh(car + 1790)
                speed = m.lws(car + 1724)
                if state == 3:
                    look = 0x80000
                elif state == 4 and m.lbu(car + 1967) != 0:
                    look = 0xA0000
                else:
                    look = self.speed_value(params, speed)
                assert look is not None
                dx, dz = m.lws(TARGET_IN), m.lws(TARGET_IN + 4)
                bearing = difference(angle(s32(-dx), dz), heading)
                e = abs(bearing)
                rec = m.lbu(car + 1780)
                contact = m.lbu(car + 33)
                if rec == 0:
                    if e >= 683:
                        rec = 1
                elif rec == 1:
                    if e < 341:
                        rec = 2 if speed < 5691 else 0
                    elif contact & 0x0C:
                        rec = 2
                elif rec == 2:
                    if e >= 341 or speed < 5691:
                        if contact & 0x03:
                            rec = 1
                    else:
                        rec = 0
                m.sb(car + 1780, rec)
                if rec not in (0, 2) and e >= 341:
                    if speed < 2277:
                        g, drive, full_brake = -1, -1, False
                    else:
                        g, drive, full_brake = 1, 0, True
                elif speed < -2275:
                    g, drive, full_brake = -1, 0, True
                else:
                    g, drive, full_brake = 1, 1, False
                if drive == 1:
                    d2 = s32(mul12w(dx, dx) + mul12w(dz, dz))
                    vx, vz = m.lws(car + 1712), m.lws(car + 1716)
                    v = abs(vx) + abs(vz) - (min(abs(vx), abs(vz)) >> 1)
                    if v >= 5690:
                        a = angle(s32(-vx), vz)
                        ux, uz = -sine(a), cosine(a)
                    else:
                        ux, uz = -sine(heading), cosine(heading)
                    lat = s32(mul12(dx, uz) - mul12(dz, ux))
                    nn = mul12w(lat, v)
                    q = div64(nn * 4096, d2)
                    w = mul12w(q, 1304)
                    c = s32(-w) if speed >= 0 else w
                    y = m.lws(car + 1792)
                    gain, most = m.lh(params + 8), m.lh(car + 496)
                    s = 0
                    if c > 0 and c >= y:
                        s = mul12(c - y, gain)
                        if s > most:
                            overload, s = quot(s32(s * 4096), most), most
                    elif c < 0 and y >= c:
                        s = mul12(c - y, gain)
                        if s < -most:
                            overload, s = quot(s32(-s * 4096), most), -most
                    s = clamp(s + m.lh(car + 1740), -512, 512)
                elif bearing < -227:
                    s = -512
                elif bearing >= 228:
                    s = 512
                else:
                    s = mul12(bearing, 9238)
                steer = -s if g == -1 else s
        if m.lb(car + 1689) == 2 or m.lbu(car + 1696) != 0:
            k = tdiv(s32(m.lh(car + 498) * m.lws(SCRATCH_STEP)), 65536)
            c = m.lh(car + 14)
            if c < steer:
                m.sh(car + 14, c + k)
                if steer < m.lh(car + 14):
                    m.sh(car + 14, steer)
            elif c > steer:
                m.sh(car + 14, c - k)
                if m.lh(car + 14) < steer:
                    m.sh(car + 14, steer)
        state = m.lbu(car + 1696)
        if state == 7:
            for off in (16, 20, 18, 22, 24):
                m.sh(car + off, 0)
            return
        if state in (5, 6):
            m.sh(car + 16, 0)
            m.sh(car + 18, 0)
            if -1137 <= m.lws(car + 1724) <= 1137 and -1137 <= m.lws(car + 1728) <= 1137:
                for off in (20, 22, 24):
                    m.sh(car + off, 0)
                self.setter(car, 7)
                return
            for off in (20, 22, 24):
                m.sh(car + off, 4096)
            self.anti_lock(car)
        else:
            for off in (18, 22, 24, 16, 20):
                m.sh(car + off, 0)
            if drive == 1:
                self.forward(car)
                m.sh(car + 16, m.lhu(car + 18))
                m.sh(car + 20, m.lhu(car + 22))
                self.traction(car)
                self.anti_lock(car)
                if m.lb(car + 1689) == 2 or m.lbu(car + 1696) != 0:
                    m.sb(GEAR_REQ + 4 * slot, 0)
            else:
                m.sb(GEAR_REQ + 4 * slot, 1 if drive == -1 else 0)
                m.sh(car + 18, 4096 if drive == -1 else 0)
                m.sh(car + 24, 4096 if full_brake else 0)
                m.sh(car + 22, 4096 if full_brake else 0)
                m.sh(car + 16, m.lhu(car + 18))
                m.sh(car + 20, m.lhu(car + 22))
                self.anti_lock(car)
        if overload != 0 and m.lbu(car + 32) >= 2:
            x = overload - 4096
            c = mul12(m.lh(params + 10), x)
            f = 0 if c >= 4096 else 4096 - c
            t = mul12(f, m.lh(car + 18))
            m.sh(car + 18, t)
            m.sh(car + 16, t)
            m.sh(car + 22, m.lhu(car + 22) + mul12(m.lh(params + 12), x))
            if m.lh(car + 22) > 4096:
                m.sh(car + 22, 4096)
            m.sh(car + 20, m.lhu(car + 22))
            m.sh(car + 24, m.lhu(car + 22))
            self.anti_lock(car)
        if m.lbu(car + 1460) == 0:
            a, y = m.lh(car + 14), m.lws(car + 1792)
            if (a > 22 and y < -227) or (a < -22 and y >= 228):
                z = tdiv(abs(a) * 4096, 227) if abs(a) < 228 else 4096
                t = mul12(m.lh(car + 18), 4096 - z // 2)
                m.sh(car + 18, t)
                m.sh(car + 16, t)

    def forward(self, car):
        m = self.m
        m.sb(car + 1967, 0)
        k = m.lbu(car + 1912)
        may = k not in (3, 4)
        vc, vn, cls = m.lws(car + 1916), m.lws(car + 1920), m.lbu(car + 1914)
        if k == 4:
            vc = vn = 22760
            cls = 3
            m.sb(car + 1967, 1)
        elif k == 3:
            lane = self.line(4)
            L = self.length()
            pos = m.lws(car + 1804)
            if pos < quot(L, 2):
                pos = s32(pos + L)
            if lane and not self.last_lap(car) and m.lw(PIT_STOPS) != 0:
                n = m.lws(lane)
                if pos < self.dist(lane, 1):
                    vc, vn, cls = min(vc, 138836), min(vn, 138836), 4
                elif pos < self.dist(lane, 2) or pos < self.dist(lane, n - 3):
                    vc = vn = 116076
                    cls = 3
                    m.sb(car + 1967, 1)
        speed = m.lws(car + 1724)

        def curve(t, base, gain):
            return self.pedal_curve(speed, t - 2276, base, gain)

        def pedal(t, gain, brake_base):
            m.sh(car + 18, curve(t, 3072, gain))
            if t < speed and m.lh(car + 18) == 0:
                b = mul12(m.lhu(car + 1898), curve(vn, brake_base, 4096))
                m.sh(car + 24, b)
                m.sh(car + 22, b)
            th = m.lh(car + 18)
            m.sb(car + 1699, 1 if th not in (0, 4096) else 0)

        if cls == 0:
            m.sh(car + 18, 4096)
        elif cls == 1:
            pedal(vc, -2048, -8192)
        elif cls == 3:
            pedal(vn, -8192, 0)
        elif cls == 4:
            pedal(vn, -4096, -2048)
        prox = [m.lb(car + 1812 + i) for i in range(5)]
        if k == 3:
            if prox[3] != 0 and prox[1] != 0:
                m.sh(car + 18, tdiv(m.lh(car + 18), 2))
        elif may:
            r, chosen = -1, False
            if m.lw(car + 1808) != 0:
                if prox[1] == 0:
                    r = self.second_alt(k)
                    chosen = r != -1
                if not chosen and prox[2] == 0:
                    r = self.first_alt(k)
                    chosen = r != -1
            if not chosen:
                r = -1
                if sum(prox) == 0:
                    r = self.return_line(k)
                elif (prox[3] != 0) != (prox[4] != 0):
                    r = self.first_alt(k) if prox[3] else self.second_alt(k)
            if r != -1:
                self.set_line(car, r)

    # -- the crossings and the oval
    def record(self, block, args):
        m = self.m
        m.sw(block, m.lw(block) + 1)
        for i, a in enumerate(args):
            m.sw(block + 4 + 4 * i, a)

    def crossing_order(self, laps, j, t, index):
        m = self.m
        assert j < 8
        group = m.lws(ORDER_GROUP + 4 * j)
        times, cars = ORDER_TIMES + 24 * j, ORDER_CARS + 24 * j
        if group < laps:
            m.sw(ORDER_GROUP + 4 * j, laps)
            m.sw(ORDER_COUNT + 4 * j, 1)
            m.sw(ORDER_TAKEN + 4 * j, 0)
            m.sw(times, t)
            m.sw(cars, index)
            return
        if group > laps:
            return
        n, taken = m.lws(ORDER_COUNT + 4 * j), m.lws(ORDER_TAKEN + 4 * j)
        assert 0 <= n < 6
        pos = n
        while pos > taken and m.lw(times + 4 * (pos - 1)) > u32(t):
            pos -= 1
        for q in range(n, pos, -1):
            m.sw(times + 4 * q, m.lw(times + 4 * (q - 1)))
            m.sw(cars + 4 * q, m.lw(cars + 4 * (q - 1)))
        m.sw(times + 4 * pos, t)
        m.sw(cars + 4 * pos, index)
        m.sw(ORDER_COUNT + 4 * j, n + 1)

    def licence_time(self, kind, value, laps=None):
        m = self.m
        if m.lhu(LIC) != kind:
            return
        if kind == 4:
            if m.lws(LIC + 4) == laps:
                m.sw(LIC + 12, value)
        elif u32(value) < m.lw(LIC + 12):
            m.sw(LIC + 12, value)

    def crossings(self, car, d0, index):
        m = self.m
        d0, d1 = s32(d0), m.lws(car + 1804)
        oval = m.lbu(RACE_KIND) == 4 and m.lhu(LIC) == 4
        L = 0x7C0000 if oval else self.length()
        half = quot(L, 2)
        counter = m.lh(car + 56)
        laps = counter - 1 if counter else 0
        inc = 50 if m.lw(FRAME_PERIOD) == 1 else 100
        clock = m.lw(RACE_CLOCK)
        timed = m.lbu(car + 1960) == 0
        if d1 < d0:
            if d1 + half >= d0:
                return 1
            if m.lbu(car + 58) & 2:
                m.sb(car + 58, m.lbu(car + 58) & ~2)
                if counter == 0:
                    m.sh(car + 56, 1)
                return 0
            if counter == 0:
                m.sh(car + 56, 1)
                return 0
            part = quot(s32((L - d0) * inc), s32(L - d0 + d1))
            if timed:
                t = u32(part + clock) // 3
                lap = u32(t - m.lw(car + 44))
                m.sw(car + 44, t)
                if m.lbu(ORDER_CROSSINGS):
                    self.crossing_order(laps, m.lbu(car + 59), t, index)
                if m.lbu(REPORT_LAPS):
                    self.record(REC_LAP, (index, counter, t, lap))
                if m.lbu(RACE_KIND) == 4:
                    self.licence_time(3, lap)
                    self.licence_time(4, t, counter)
            m.sb(car + 59, 0)
            m.sh(car + 56, min(counter + 1, 10000))
            return 0
        if d0 + half < d1:
            m.sb(car + 58, m.lbu(car + 58) | 2)
            return 1
        backed = m.lbu(car + 58) & 2
        i = m.lbu(car + 1781)
        if m.lbu(TIME_SPLITS) and i < m.lh(SPLIT_COUNT) and not backed:
            mark = s32(m.lhu(SPLITS + 2 * i) << 16)
            if d0 < mark <= d1:
                part = quot(s32((mark - d0) * inc), d1 - d0)
                self.record(REC_SPLIT, (index, i, u32(u32(part + clock) // 3 - m.lw(car + 44))))
                m.sb(car + 1781, i + 1)
        j = m.lbu(car + 59)
        mark = m.lws(m.lw(CELL_CDATA) + 32 + 4 * j)
        if backed or d0 >= mark or d1 < mark:
            return 0
        if timed:
            part = quot(s32((mark - d0) * inc), d1 - d0)
            t = u32(part + clock) // 3
            since = u32(t - m.lw(car + 44))
            if m.lbu(ORDER_CROSSINGS):
                self.crossing_order(laps, j, t, index)
            if m.lbu(RACE_KIND) == 4:
                self.licence_time(2, since)
        m.sb(car + 59, j + 1)
        return 0

    def oval(self, p):
        m = self.m
        d = [s32(m.lw(p + 4 * i) - m.lw(OVAL_CENTRE + 4 * i)) for i in range(3)]
        along = s32(sum(mul12w(d[i], m.lh(OVAL_ALONG + 2 * i)) for i in range(3)))
        across = s32(sum(mul12w(d[i], m.lh(OVAL_ACROSS + 2 * i)) for i in range(3)))
        if along >= 40960:
            v = 40960 + 84 * angle(along - 40960, across)
        elif along < -40959:
            v = 294912 + 84 * angle(-along - 40960, -across)
        elif across <= 0:
            v = 253952 - along
        else:
            v = along + (507904 if along < 0 else 0)
        return u32(v << 4)

    # -- the licence stop test (on gen_course's open course)
    def corners(self, car, a1, a2):
        m = self.m
        L = self.course.length
        half = quot(L, 2)
        near, far = 0x7FFFFFFF, -0x7FFFFFFF
        k = m.lbu(car + 1961)
        for i in range(4):
            p = (u32(m.lw(car + 1824 + 32 * k + 8 * i) << 4), u32(m.lw(car + 68) << 4),
                 u32(m.lw(car + 1828 + 32 * k + 8 * i) << 4))
            d = self.course.distance(m.lws(car + 1892), p)
            if d > half:
                d -= L
            near, far = min(near, d), max(far, d)
        if a1 is not None:
            m.sw(a1, near)
            m.sw(a2, far)
        return near, far

    def judge_stop(self, car):
        """The judging step of a stop test; the state setter stood in by a
        record of its arguments."""
        m = self.m
        state = m.lhu(LIC + 2)
        if state in (2, 3):
            return 0

        def fail(code):
            m.sh(LIC + 2, 3)
            self.record(REC_SETTER, (car, 5))
            return code

        off = sum(1 for w in range(4) if m.lbu(car + 176 + 68 * w) >= 2)
        if off == 4:
            return fail(4)
        if m.lh(car + 42) > 1024:
            return fail(5)
        assert m.lhu(LIC) == 1
        near, far = self.corners(car, None, None)  # into the routine's own frame
        if far > m.lws(LIC + 8):
            return fail(3)
        m.sh(LIC + 2, 1)
        if near < m.lws(LIC + 4):
            return 0
        v = sorted((abs(m.lws(car + 1712 + 4 * i)) for i in range(3)), reverse=True)
        speed = v[0] + ((v[1] + v[2]) >> 2)
        if speed >= 1138:
            return 0
        if off:
            return fail(4)
        extra = tdiv(speed * (50 if m.lw(FRAME_PERIOD) == 1 else 100), 1138)
        m.sh(LIC + 2, 2)
        self.record(REC_SETTER, (car, 5))
        m.sw(LIC + 12, u32(u32(extra + m.lw(RACE_CLOCK)) // 3 - m.lw(car + 44)))
        return 1


# ---------------------------------------------------------------------------
# Cases: a routine called with arguments on the image plus the case's
# pokes; its v0 and the watched fields afterwards.

CASES = []


class Case:
    def __init__(self, group, name, routine, args, pokes, watch, v0=True):
        self.group, self.name, self.routine, self.args = group, name, routine, args
        self.pokes, self.watch, self.check_v0 = pokes, watch, v0


def run_case(c, image, course=None):
    mem = Mem()
    mem.b = dict(image.b)
    for at, size, v in c.pokes:
        mem.put(at, size, v)
    mdl = Model(mem, course)
    a = c.args
    r = {
        "8005412c": lambda: mdl.line_point(a[0], a[1], a[2], a[3], a[4]),
        "80054684": lambda: mdl.open_point(a[0], a[2], a[3], a[4]),
        "80053ca0": lambda: mdl.corner_speed(a[0]),
        "800548b8": lambda: mdl.refresh(a[0]),
        "80054a60": lambda: mdl.brake_point(a[0]),
        "80053018": lambda: mdl.speed_value(a[0], a[1]),
        "80055bd4": lambda: mdl.target(a[0], a[1], a[2], a[3]),
        "80055d18": lambda: mdl.drive(a[0], a[1]),
        "80055b6c": lambda: mdl.pedal_curve(s32(a[0]), s32(a[1]), s32(a[2]), s32(a[3])),
        "80055748": lambda: mdl.anti_lock(a[0]),
        "800558f0": lambda: mdl.traction(a[0]),
        "80055a2c": lambda: mdl.prestart(a[0], a[1], a[2]),
        "8005769c": lambda: mdl.crossings(a[0], a[1], a[2]),
        "8005f298": lambda: mdl.oval(a[0]),
        "80056fa4": lambda: mdl.corners(a[0], a[1], a[2]),
        "80057148": lambda: mdl.judge_stop(a[0]),
    }[c.routine]()
    v0 = u32(r) if (c.check_v0 and r is not None) else None
    return v0, [(at, size, mem.get(at, size)) for at, size in c.watch]


def add(group, name, routine, args, pokes, watch, v0=True):
    CASES.append(Case(group, name, routine, [u32(x) for x in args], pokes, watch, v0))


def car_fields(pairs):
    """(offset, size, value) of car 0 into pokes."""
    return [(CAR + off, size, u32(v)) for off, size, v in pairs]


def watch_car(offsets):
    return [(CAR + off, size) for off, size in offsets]


# -- line points
def line_cases(image):
    L = LENGTH
    m = Model(image)
    l0 = m.line(0)
    D = [m.dist(l0, i) for i in range(len(LINE0))]
    out = [(XOUT, 4), (ZOUT, 4)]
    pre = [(XOUT, 4, 0x80000000), (ZOUT, 4, 0x5A5A5A5A)]
    cases = []
    for i in range(len(LINE0)):
        cases.append(("line 0 at point %d (fraction 0)" % i, 0, i + 1, D[i]))
        nxt = D[i + 1] if i + 1 < len(D) else L + D[0]
        cases.append(("line 0 inside segment %d" % i, 0, i + 1, (D[i] + nxt) // 2 % L))
        cases.append(("line 0 just before point %d" % (i + 1), 0, i, (nxt - 1) % L))
    cases += [("distance -1 is L - 1: the closing segment", 0, 0, -1),
              ("distance L is 0: before the first point", 0, 3, L),
              ("distance 2L wraps once: beyond the closing segment", 0, 2, 2 * L),
              ("distance below -L wraps once", 0, 2, -L - 5000),
              ("a hint far from the segment", 0, len(LINE0) - 1, D[1] + 100),
              ("a hint of 0 skips point 0", 0, 0, D[2] + 7),
              ("a hint past the points: no probe matches, fraction 0", 0, 40, D[4] + 9),
              ("a negative hint", 0, -30, D[5] + 9),
              ("distances that do not ascend, a match", 5, 3, 120000),
              ("the circle's arcs", 2, 1, m.dist(m.line(2), 2) + 12345),
              ("an arc of negative radius", 0, 4, D[3] + 33333)]
    for name, k, hint, d in cases:
        add("line", name, "8005412c", [k, hint, d, XOUT, ZOUT], pre, out)
    l4 = m.line(4)
    P = [m.dist(l4, i) for i in range(len(LINE4))]
    for name, d in (("before the pit lane", P[0] - 1), ("its first point", P[0]), ("inside it", P[0] + 5000),
                    ("on its second segment", P[2] + 1), ("across the start: a distance below half", P[4] - L + 9),
                    ("its last point: outside", P[-1] - L), ("just before its last point", P[-1] - L - 1),
                    ("a negative distance", P[3] - 2 * L + 3), ("a distance of L + more", P[1] + L - L)):
        add("line", "open line: " + name, "80054684", [4, 0, d, XOUT, ZOUT], pre, out)


# -- corner speed, refresh, brake point, speed value
SPEED_WATCH = watch_car([(1913, 1), (1914, 1), (1915, 1), (1916, 4), (1920, 4), (1898, 2)])


def base_car(extra=()):
    f = [(848, 4, 300000), (1212, 4, 9000), (1216, 4, 2000), (1632, 4, 60000), (1700, 2, 4096), (1704, 2, 4096),
         (1708, 4, PARAMS), (1724, 4, 150000), (1804, 4, 0), (1912, 1, 1), (1913, 1, 1), (1914, 1, 0),
         (1915, 1, 0), (1920, 4, 77777), (1916, 4, 66666), (58, 1, 0)]
    for w in range(4):
        f.append((132 + 68 * w + 40, 2, 4096))
    f += list(extra)
    out = {}
    for off, size, v in f:
        out[off] = (size, v)
    return car_fields([(o, s, v) for o, (s, v) in out.items()])


def params_pokes(brake=4096, scale=4096, offset=1000, gain=3000, over_t=2048, over_b=1024, rate=40, rest=300000,
                 full=1500000):
    return [(PARAMS, 2, u32(brake)), (PARAMS + 2, 2, u32(scale)), (PARAMS + 4, 4, u32(offset)),
            (PARAMS + 8, 2, u32(gain)), (PARAMS + 10, 2, u32(over_t)), (PARAMS + 12, 2, u32(over_b)),
            (PARAMS + 14, 2, u32(rate)), (PARAMS + 16, 4, u32(rest)), (PARAMS + 20, 4, u32(full))]


def speed_cases():
    cells = lambda pits=1, mode=0: [(PIT_STOPS, 4, pits), (PACE_MODE, 1, mode)]  # noqa: E731
    for j, name in ((0, "a straight ahead: the top speed"), (1, "an arc, bank below 0, R > 0: divided"),
                    (2, "an arc, bank above 0, R > 0"), (3, "R < 0, bank above 0: divided"),
                    (4, "R < 0, bank below 0"), (5, "kind 2: the speed kept"), (6, "|R| / 128 capped at 4,096"),
                    (7, "a tight arc: the floor 22,760"), (8, "R = -524,416: the cap from the other side"),
                    (9, "no point ahead: the top speed")):
        add("speed", "corner speed: " + name, "80053ca0", [CAR],
            base_car([(1913, 1, j), (1915, 1, 1)]) + params_pokes() + cells(), SPEED_WATCH, v0=False)
    add("speed", "corner speed: a straight below the floor keeps the top speed", "80053ca0", [CAR],
        base_car([(1913, 1, 0), (848, 4, 10000)]) + params_pokes() + cells(), SPEED_WATCH, v0=False)
    add("speed", "corner speed: capped at the top speed", "80053ca0", [CAR],
        base_car([(1913, 1, 2), (848, 4, 50000)]) + params_pokes(scale=20000) + cells(), SPEED_WATCH, v0=False)
    for mode in (1, 2, 3):
        add("speed", "corner speed: pace mode %d" % mode, "80053ca0", [CAR],
            base_car([(1913, 1, 1), (1704, 2, 3000 if mode != 2 else -4000)]) + params_pokes() + cells(1, mode),
            SPEED_WATCH, v0=False)
    add("speed", "corner speed: the wheel term off without pit stops", "80053ca0", [CAR],
        base_car([(1913, 1, 1), (132 + 40, 2, 9000)]) + params_pokes() + cells(0), SPEED_WATCH, v0=False)
    add("speed", "corner speed: the wheel term off for a stop requested", "80053ca0", [CAR],
        base_car([(1913, 1, 1), (132 + 40, 2, 9000), (58, 1, 0x10)]) + params_pokes() + cells(), SPEED_WATCH,
        v0=False)
    add("speed", "corner speed: the wheel term on", "80053ca0", [CAR],
        base_car([(1913, 1, 1), (132 + 40, 2, 9000), (132 + 68 + 40, 2, 0xF000)]) + params_pokes() + cells(),
        SPEED_WATCH, v0=False)
    for pos, name in ((5000, "before the first point"), (1000000, "on the line"), (4400000, "near the end")):
        add("speed", "refresh: " + name, "800548b8", [CAR],
            base_car([(1804, 4, pos), (1913, 1, 77)]) + params_pokes() + cells(), SPEED_WATCH, v0=False)
    add("speed", "refresh: past every point", "800548b8", [CAR],
        base_car([(1804, 4, 4600000), (1912, 1, 1)]) + params_pokes() + cells(), SPEED_WATCH, v0=False)

    # The brake point: a car on line 1 heading for point 2 (an arc).
    mdl_image = line_image()
    n1 = len(LINE1)
    D2 = LINE1[2][4]

    def brake_case(name, extra, pk=None, cl=None):
        pokes = base_car([(1913, 1, 2), (1915, 1, 1), (1914, 1, 0), (1920, 4, 60000), (1724, 4, 64000)] + extra)
        add("speed", "brake point: " + name, "80054a60", [CAR], pokes + (pk or params_pokes()) + (cl or cells()),
            SPEED_WATCH, v0=False)

    # The braking distance the model gives for the case, to put the car at it.
    probe = Mem()
    probe.b = dict(mdl_image.b)
    for at, size, v in base_car([(1913, 1, 2), (1915, 1, 1), (1920, 4, 60000), (1724, 4, 64000)]) + \
            params_pokes() + cells():
        probe.put(at, size, v)
    reach = Model(probe).braking_reach(CAR)
    at = D2 - 16 * reach
    brake_case("exactly at the braking distance: braking starts", [(1804, 4, at)])
    brake_case("one step farther: no braking", [(1804, 4, at - 16)])
    brake_case("entered on an arc: state 4", [(1804, 4, at), (1914, 1, 1)])
    brake_case("already braking", [(1804, 4, at), (1914, 1, 3)])
    brake_case("a straight ahead", [(1804, 4, at), (1915, 1, 0)])
    brake_case("slower than the corner speed", [(1804, 4, at), (1724, 4, 59999)])
    brake_case("a negative strength is clamped", [(1804, 4, at)], params_pokes(brake=-3000))
    brake_case("a zero divisor: the distance 0", [(1804, 4, D2 - 15)], params_pokes(brake=0))
    brake_case("a zero grip: q = -1", [(1804, 4, at), (1212, 4, 0)])
    brake_case("capacity above q", [(1804, 4, at), (1632, 4, 0x7000000)])
    brake_case("on the pit lane: nothing", [(1804, 4, at), (1912, 1, 4)])
    brake_case("passing point 2: the next segment's speed", [(1804, 4, D2), (1724, 4, 400000)])
    brake_case("the last point passed, first half: back to 0", [(1804, 4, 100), (1913, 1, n1)])
    brake_case("the last point passed, second half: kept", [(1804, 4, LENGTH - 100), (1913, 1, n1)])
    for s, name in ((0, "at rest"), (-5000, "backwards"), (50000, "rising"), (419430, "just below the full rate"),
                    (419431, "at the full rate"), (900000, "past it")):
        add("speed", "look-ahead: " + name, "80053018", [PARAMS, s], params_pokes(), [])
    add("speed", "look-ahead: a rate of 0", "80053018", [PARAMS, 300000], params_pokes(rate=0), [])


# -- target
def target_cases(image):
    m = Model(image)
    out = [(XOUT, 4), (ZOUT, 4)]
    l0 = m.line(0)
    D = [m.dist(l0, i) for i in range(len(LINE0))]
    p1 = LINE0[1]
    on_line = [(60, 4, p1[1]), (64, 4, p1[2]), (1804, 4, D[1]), (1912, 1, 0), (1913, 1, 2)]
    add("target", "the first point far enough: found at once", "80055bd4", [CAR, 400000, XOUT, ZOUT],
        car_fields(on_line), out)
    add("target", "a first point 15,000 away: further", "80055bd4", [CAR, 15000 * 16, XOUT, ZOUT],
        car_fields(on_line), out)
    p0 = LINE0[0]
    for gap in (20480, 20479):
        add("target", "a first point %d away" % gap, "80055bd4", [CAR, 0, XOUT, ZOUT],
            car_fields([(60, 4, p0[1]), (64, 4, p0[2] - gap), (1804, 4, D[0]), (1912, 1, 0), (1913, 1, 1)]), out)
    c = m.dist(m.line(2), 0)
    add("target", "every point within 20,480: the tenth", "80055bd4", [CAR, 1000, XOUT, ZOUT],
        car_fields([(60, 4, CIRCLE[0]), (64, 4, CIRCLE[1]), (1804, 4, c + 5), (1912, 1, 2), (1913, 1, 1)]), out)
    l4 = m.line(4)
    add("target", "the pit lane beyond its end: the car's own position", "80055bd4", [CAR, 65536, XOUT, ZOUT],
        car_fields([(60, 4, 123456), (64, 4, 654321), (1804, 4, m.dist(l4, 5) - LENGTH + 100), (1912, 1, 4),
                    (1913, 1, 0)]), out)
    add("target", "the pit lane: its points", "80055bd4", [CAR, 65536, XOUT, ZOUT],
        car_fields([(60, 4, 150000), (64, 4, 180000), (1804, 4, m.dist(l4, 0) + 10), (1912, 1, 4),
                    (1913, 1, 0)]), out)


# -- the drive body and the pedal routines
DRIVE_WATCH = watch_car([(14, 2), (16, 2), (18, 2), (20, 2), (22, 2), (24, 2), (1696, 1), (1699, 1), (1780, 1),
                         (1912, 1), (1913, 1), (1967, 1), (1920, 4)]) + [(GEAR_REQ + 4 * 2, 1)]


def drive_car(extra=()):
    f = {off: (size, v) for off, size, v in [
        (1689, 1, 2), (1696, 1, 0), (1912, 1, 0), (1913, 1, 1), (1690, 1, 0), (1790, 2, 0), (1724, 4, 60000),
        (1728, 4, 0), (1712, 4, 0), (1716, 4, 60000), (1792, 4, 0), (14, 2, 0), (1780, 1, 0), (33, 1, 0),
        (32, 1, 3), (1460, 1, 1), (1691, 1, 0), (1740, 2, 0), (1916, 4, 80000), (1920, 4, 90000), (1914, 1, 0),
        (1898, 2, 3000), (1967, 1, 0), (1808, 4, 0), (1804, 4, 200000), (56, 2, 1), (58, 1, 0), (496, 2, 300),
        (498, 2, 40), (1002, 2, 0), (1066, 2, 0), (1636, 4, 4096), (1640, 4, 4096), (1000, 2, 0), (1064, 2, 0),
        (38, 2, 3000), (1470, 2, 7000), (848, 4, 300000), (1212, 4, 9000), (1216, 4, 2000), (1700, 2, 4096),
        (1708, 4, PARAMS), (1812, 1, 1), (1813, 1, 0), (1814, 1, 0), (1815, 1, 0), (1816, 1, 0)]}
    for w in range(4):
        f[132 + 68 * w] = (1, 1)
        f[132 + 68 * w + 40] = (2, 4096)
        f[132 + 68 * w + 48] = (2, 0)
    for off, size, v in extra:
        f[off] = (size, v)
    return car_fields([(o, s, v) for o, (s, v) in f.items()])


def drive_cells(clock=9000, dx=0, dz=20000, laps=3, pits=1):
    return [(RACE_CLOCK, 4, clock), (TARGET_IN, 4, u32(dx)), (TARGET_IN + 4, 4, u32(dz)), (SCRATCH_STEP, 4, 65536),
            (TRACTION_BASE, 4, 1000), (TRACTION_GAIN, 4, 2048), (ANTILOCK_BASE, 4, 4096),
            (ANTILOCK_BASE + 4, 4, 3500), (RACE_LAPS, 2, laps), (PIT_STOPS, 4, pits), (STEP_RATE, 4, 60),
            (GEAR_REQ + 4 * 2, 1, 0x77)]


def drive_cases():
    def dc(name, extra=(), **kw):
        pk = kw.pop("params", params_pokes())
        add("drive", name, "80055d18", [CAR, 2], drive_car(extra) + pk + drive_cells(**kw), DRIVE_WATCH, v0=False)

    dc("clock 5,999: held straight, forward pedals", clock=5999, dx=8000)
    dc("clock 6,000: the pursuit starts", clock=6000, dx=8000)
    dc("hold the steering straight", [(1690, 1, 1)], dx=8000)
    dc("pursuit to the left", dx=-3000, dz=40000)
    dc("pursuit to the right with a yaw rate to match", [(1792, 4, -30)], dx=3000, dz=40000)
    dc("pursuit by the heading below 5,690", [(1712, 4, 1000), (1716, 4, 2000), (1724, 4, 3000)], dx=2000)
    dc("pursuit overload: clamped, throttle cut, brake added", [(496, 2, 20), (1914, 1, 0)], dx=-9000, dz=30000)
    dc("overload in gear 1 only clamps", [(496, 2, 20), (32, 1, 1)], dx=-9000, dz=30000)
    dc("overload to the other side", [(496, 2, 20)], dx=9000, dz=30000)
    dc("a zero steering limit", [(496, 2, 0)], dx=-9000, dz=30000)
    dc("the slew never overshoots", [(14, 2, 90), (498, 2, 25)], dx=-3000, dz=40000)
    dc("the slew steps", [(14, 2, -200), (498, 2, 25)], dx=-3000, dz=40000)
    dc("a target at the car", dx=0, dz=0)
    for e, name in ((682, "682 off: no recovery"), (683, "683 off: recovery")):
        a = 2 * math.pi * e / 4096
        dc("bearing " + name, dx=round(-20000 * math.sin(a)), dz=round(20000 * math.cos(a)))
    for e, s in ((340, 1), (341, 1)):
        a = 2 * math.pi * e / 4096
        dc("recovery state 1, bearing %d" % e, [(1780, 1, s), (1724, 4, 1000)], dx=round(-20000 * math.sin(a)),
           dz=round(20000 * math.cos(a)))
    a = 2 * math.pi * 1000 / 4096
    for v in (2276, 2277):
        dc("turning back at speed %d" % v, [(1780, 1, 1), (1724, 4, v)], dx=round(-20000 * math.sin(a)),
           dz=round(20000 * math.cos(a)))
    # Direct steering while rolling backwards (brake, mirrored), the slew
    # fast enough to take the demand at once; the bearing from the heading.
    for e in (227, 228, -227, -228, 100):
        dc("direct steering at %d" % e, [(1724, 4, -3000), (498, 2, 2000), (1790, 2, u32(-e) & 0xFFFF)], dx=0,
           dz=20000)
    dc("leaving recovery at bearing 100 and 4,000", [(1780, 1, 1), (1724, 4, 4000)],
       dx=round(-20000 * math.sin(a)), dz=round(20000 * math.cos(a)))
    a = 2 * math.pi * 500 / 4096
    dc("reverse with mirrored steering", [(1780, 1, 1), (1724, 4, 1000), (498, 2, 2000)],
       dx=round(-20000 * math.sin(a)), dz=round(20000 * math.cos(a)))
    dc("rolling backwards: brake", [(1724, 4, -3000)], dx=1000, dz=20000)
    dc("recovery state 1 to 2 on a rear contact", [(1780, 1, 1), (33, 1, 4), (1724, 4, 9000)], dx=-20000, dz=-1000)
    dc("recovery state 2 to 1 on a front contact", [(1780, 1, 2), (33, 1, 1)], dx=-20000, dz=-1000)
    dc("recovery state 2 to 0 on target and fast", [(1780, 1, 2), (1724, 4, 9000)], dx=0, dz=20000)
    for v in (1137, 1138):
        dc("stopping at %d" % v, [(1696, 1, 5), (1724, 4, v), (1728, 4, -1137)], dx=0, dz=20000)
    dc("stopping straight", [(1696, 1, 6), (1724, 4, 30000), (14, 2, 100)])
    dc("parked", [(1696, 1, 7), (14, 2, -100), (16, 2, 999), (22, 2, 999)])
    for cls, name in ((0, "straight"), (1, "arc"), (2, "class 2: no pedal"), (3, "braking from a straight"),
                      (4, "braking on an arc"), (5, "class 5: no pedal")):
        dc("pedals: " + name, [(1914, 1, cls), (1724, 4, 100000)])
        dc("pedals: %s, slow" % name, [(1914, 1, cls), (1724, 4, 50000)])
    dc("pedals: arc, exactly the corner speed", [(1914, 1, 1), (1724, 4, 80000 - 2276 + 1)])
    dc("the pit lane: 22,760, class 3", [(1912, 1, 4), (1724, 4, 40000)])
    for pos, name in ((int(LENGTH * 0.72), "before line 4's second mark"),
                      (int(LENGTH * 0.79), "between its second and third"),
                      (int(LENGTH * 0.95), "before its mark n - 3"), (int(LENGTH * 0.30), "beyond its marks")):
        dc("the pit-side line: " + name, [(1912, 1, 3), (1804, 4, pos), (1724, 4, 150000)])
    dc("the pit-side line on the last lap", [(1912, 1, 3), (1804, 4, int(LENGTH * 0.79)), (56, 2, 3)])
    dc("the pit-side line, last lap backed over", [(1912, 1, 3), (1804, 4, int(LENGTH * 0.79)), (56, 2, 3),
                                                   (58, 1, 2)])
    dc("the pit-side line without stops", [(1912, 1, 3), (1804, 4, int(LENGTH * 0.79))], pits=0)
    dc("the pit-side line between two cars: throttle halved", [(1912, 1, 3), (1815, 1, 2), (1813, 1, 2)])
    dc("no car near: back to the line of kind 6", [(1912, 1, 1), (1812, 1, 0)])
    dc("a car to the left: the first alternative", [(1912, 1, 1), (1815, 1, 2)])
    dc("a car to the right: the second alternative", [(1912, 1, 1), (1816, 1, 2)])
    dc("cars on both sides: no change", [(1912, 1, 1), (1815, 1, 2), (1816, 1, 2)])
    dc("looking aside: the second alternative", [(1912, 1, 1), (1808, 4, 4096)])
    dc("looking aside, blocked: the first", [(1912, 1, 1), (1808, 4, 4096), (1813, 1, 2)])
    dc("looking aside from line 2, blocked", [(1912, 1, 2), (1808, 4, 4096), (1813, 1, 2), (1814, 1, 2)])
    dc("counter-steer cut", [(1460, 1, 0), (14, 2, 100), (498, 2, 0), (1792, 4, -300)], dx=-3000, dz=40000)
    dc("counter-steer cut, full", [(1460, 1, 0), (14, 2, -400), (498, 2, 0), (1792, 4, 228)], dx=3000, dz=40000)
    dc("the traction aid", [(1691, 1, 1), (38, 2, 5000), (132 + 48, 2, -500), (1000, 2, 100), (1064, 2, 300)])
    dc("the anti-lock on both axles", [(1914, 1, 3), (1724, 4, 100000), (180, 2, 3000), (180 + 68, 2, 1000),
                                        (180 + 136, 2, 8000), (1002, 2, 500), (1066, 2, 200)])
    dc("the look-ahead in the pit box", [(1696, 1, 3)], dx=500, dz=30000)
    dc("a player car in the lane", [(1689, 1, 0), (1696, 1, 4), (1967, 1, 1)], dx=500, dz=30000)

    car = CAR
    for v, t, base, gain in ((50000, 40000, 3072, -2048), (10000, 40000, 3072, -2048), (0, 20000, 0, 4096),
                             (100000, 0, 3072, -8192), (40000, 40000, 5000, 1), (-20000, 0, 100, 8192)):
        add("pedals", "pedal curve %d %d %d %d" % (v, t, base, gain), "80055b6c", [v, t, base, gain], [], [])
    pw = watch_car([(16, 2), (18, 2), (20, 2), (22, 2), (24, 2), (14, 2), (1707, 1)]) + [(GEAR_REQ + 4 * 3 + 1, 1)]
    al = [(ANTILOCK_BASE, 4, 4096), (ANTILOCK_BASE + 4, 4, 3000)]
    for name, extra in (("no brake", [(22, 2, 0), (24, 2, 0)]),
                        ("no wheel in contact", [(22, 2, 4096), (24, 2, 2000), (132, 1, 0), (200, 1, 0)]),
                        ("locking wheels", [(22, 2, 4096), (24, 2, 2000), (180, 2, 2500), (180 + 68, 2, 500),
                                            (180 + 136, 2, 9000), (1002, 2, 400), (1066, 2, -200)]),
                        ("a gain past the base", [(22, 2, 4096), (24, 2, 4096), (180, 2, 30000),
                                                  (180 + 204, 2, -30000), (1636, 4, 90000)])):
        add("pedals", "anti-lock: " + name, "80055748", [car], drive_car(extra) + al, pw, v0=False)
    tb = [(TRACTION_BASE, 4, 500), (TRACTION_GAIN, 4, 3000)]
    for name, extra in (("off", [(1691, 1, 0)]), ("traction state 3", [(1691, 1, 1), (1460, 1, 3)]),
                        ("below half the limit", [(1691, 1, 1), (38, 2, 3499)]),
                        ("at half the limit", [(1691, 1, 1), (38, 2, 3500), (18, 2, 4096), (180, 2, -900)]),
                        ("no throttle", [(1691, 1, 1), (38, 2, 5000), (18, 2, 0)]),
                        ("spinning wheel", [(1691, 1, 1), (38, 2, 5000), (18, 2, 3000), (180 + 68, 2, -1500),
                                            (1000, 2, 200), (1064, 2, -100)])):
        add("pedals", "traction: " + name, "800558f0", [car], drive_car(extra) + tb, pw, v0=False)
    ps = [(STEP_RATE, 4, 60)]
    for name, n, extra in (("holding the engine", 30, [(38, 2, 6000), (660, 2, 2000)]),
                           ("an engine far below", 30, [(38, 2, 1000), (660, 2, 2000)]),
                           ("an engine far above", 60, [(38, 2, 12000), (660, 2, 2000)]),
                           ("a zero span", 10, [(38, 2, 6000), (660, 2, 0)]),
                           ("launch on", 61, [(38, 2, 5000), (660, 2, 2000), (1707, 1, 0)]),
                           ("launch off at the top", 61, [(38, 2, 8000), (660, 2, 2000), (1707, 1, 1)]),
                           ("launch kept", 61, [(38, 2, 7500), (660, 2, 2000), (1707, 1, 1)]),
                           ("launch off, then on again", 61, [(38, 2, 9000), (660, 2, 8000), (1707, 1, 1)])):
        add("pedals", "pre-start: " + name, "80055a2c", [car, 3, n],
            drive_car(extra + [(14, 2, 50), (22, 2, 10), (24, 2, 10), (20, 2, 10)]) + ps + [(GEAR_REQ + 13, 1, 1)],
            pw, v0=False)


# -- crossings and the oval
TIMING_WATCH = watch_car([(56, 2), (58, 1), (59, 1), (1781, 1), (44, 4)]) + \
    [(REC_LAP + 4 * i, 4) for i in range(5)] + [(REC_SPLIT + 4 * i, 4) for i in range(4)] + \
    [(LIC + 12, 4)] + [(ORDER_TIMES + 4 * i, 4) for i in range(24)] + [(ORDER_CARS + 4 * i, 4) for i in range(24)] + \
    [(ORDER_GROUP + 4 * i, 4) for i in range(4)] + [(ORDER_COUNT + 4 * i, 4) for i in range(4)] + \
    [(ORDER_TAKEN + 4 * i, 4) for i in range(4)]


def timing_cases():
    L = LENGTH
    base = [(RACE_CLOCK, 4, 300001), (FRAME_PERIOD, 4, 1), (ORDER_CROSSINGS, 1, 1), (REPORT_LAPS, 1, 1),
            (TIME_SPLITS, 1, 1), (SPLIT_COUNT, 2, 2), (SPLITS, 2, (L // 8) >> 16), (SPLITS + 2, 2, (L // 3) >> 16),
            (LIC, 2, 3), (LIC + 4, 4, 2), (LIC + 12, 4, NO_TIME)]
    order = [(ORDER_GROUP, 4, 1), (ORDER_COUNT, 4, 3), (ORDER_TAKEN, 4, 1), (ORDER_TIMES, 4, 99000),
             (ORDER_TIMES + 4, 4, 99900), (ORDER_TIMES + 8, 4, 100100), (ORDER_CARS, 4, 4), (ORDER_CARS + 4, 4, 5),
             (ORDER_CARS + 8, 4, 1),
             (ORDER_GROUP + 12, 4, 1), (ORDER_COUNT + 12, 4, 2), (ORDER_TAKEN + 12, 4, 2),
             (ORDER_TIMES + 72, 4, 5), (ORDER_TIMES + 76, 4, 7)]

    def tc(name, d0, d1, extra=(), cells=()):
        f = {o: (s, v) for o, s, v in [(1804, 4, d1), (56, 2, 2), (58, 1, 0), (59, 1, 0), (1781, 1, 0), (44, 4, 40000),
                                       (1960, 1, 0)] + list(extra)}
        pk = car_fields([(o, s, v) for o, (s, v) in f.items()]) + base + order + list(cells)
        add("timing", name, "8005769c", [CAR, d0, 3], pk, TIMING_WATCH)

    K0, K1 = CHECKPOINTS[0], CHECKPOINTS[1]
    tc("a lap completed, timed within the frame", L - 3000, 5000, [(59, 1, 3)])
    tc("a lap at 30 steps a second", L - 3000, 5000, [(59, 1, 3)], [(FRAME_PERIOD, 4, 2)])
    tc("a lap entered after two of its group", L - 100, 9000, [(59, 1, 0), (56, 2, 2)],
       [(ORDER_TIMES, 4, 90000), (ORDER_TIMES + 4, 4, 90001), (ORDER_TIMES + 8, 4, 200000), (ORDER_TAKEN, 4, 0)])
    tc("a lap starting a new lap group", L - 100, 9000, [(59, 1, 0), (56, 2, 3)])
    tc("a lap of an earlier group: not entered", L - 100, 9000, [(59, 1, 0), (56, 2, 1)])
    tc("a lap of a finished car: counted, not timed", L - 3000, 5000, [(1960, 1, 1), (59, 1, 2)])
    tc("the lap counter stops at 10,000", L - 3000, 5000, [(56, 2, 10000)])
    tc("the first crossing starts lap 1", L - 3000, 5000, [(56, 2, 0)])
    tc("backing over the line", 5000, L - 3000)
    tc("crossing after backing over only cancels", L - 3000, 5000, [(58, 1, 2)])
    tc("crossing after backing over, no lap yet", L - 3000, 5000, [(58, 1, 2), (56, 2, 0)])
    tc("a small backward move", 90000, 80000)
    tc("reaching a checkpoint exactly", K0 - 4000, K0)
    tc("leaving a checkpoint", K0, K0 + 4000)
    tc("a checkpoint after backing over", K0 - 4000, K0 + 10, [(58, 1, 2)])
    tc("checkpoint 1", K1 - 300, K1 + 700, [(59, 1, 1)])
    tc("a checkpoint, finished car", K0 - 4000, K0 + 10, [(1960, 1, 1)])
    tc("a split point", (L // 8 & ~0xFFFF) - 100, (L // 8 & ~0xFFFF) + 900)
    tc("the second split point", (L // 3 & ~0xFFFF) - 100, (L // 3 & ~0xFFFF) + 900, [(1781, 1, 1)])
    tc("no split past the count", (L // 3 & ~0xFFFF) - 100, (L // 3 & ~0xFFFF) + 900, [(1781, 1, 2)])
    tc("splits not timed", (L // 8 & ~0xFFFF) - 100, (L // 8 & ~0xFFFF) + 900, cells=[(TIME_SPLITS, 1, 0)])
    tc("licence laps: the best lap kept", L - 3000, 5000, [(59, 1, 3)], [(RACE_KIND, 1, 4), (LIC + 12, 4, 100)])
    tc("licence laps: a better lap", L - 3000, 5000, [(59, 1, 3)], [(RACE_KIND, 1, 4)])
    # The recorder takes the counter before the crossing: 2 ends lap 2.
    tc("licence oval: lap A's crossing time", 0x7C0000 - 3000, 5000, [(59, 1, 3)],
       [(RACE_KIND, 1, 4), (LIC, 2, 4), (LIC + 4, 4, 2)])
    tc("licence oval: not lap A", 0x7C0000 - 3000, 5000, [(59, 1, 3), (56, 2, 3)],
       [(RACE_KIND, 1, 4), (LIC, 2, 4), (LIC + 4, 4, 2)])
    tc("licence checkpoint time", K0 - 4000, K0 + 10, [], [(RACE_KIND, 1, 4), (LIC, 2, 2)])
    tc("no order, no reports", L - 3000, 5000, [(59, 1, 3)], [(ORDER_CROSSINGS, 1, 0), (REPORT_LAPS, 1, 0)])

    # The oval: a frame turned by 30 degrees about the height axis, offset.
    t = 2 * math.pi * 30 / 360
    along = (round(4096 * math.cos(t)), round(4096 * math.sin(t)), 0)
    across = (round(-4096 * math.sin(t)), round(4096 * math.cos(t)), 0)
    centre = (20000, -35000, 777)
    frame = [(OVAL_CENTRE + 4 * i, 4, u32(centre[i])) for i in range(3)] + \
        [(OVAL_ALONG + 2 * i, 2, u32(along[i])) for i in range(3)] + \
        [(OVAL_ACROSS + 2 * i, 2, u32(across[i])) for i in range(3)]
    P = 0x8011B000
    for a, c, name in ((0, 30000, "the near straight"), (-20000, 30000, "the near straight before its middle"),
                       (10000, -30000, "the far straight"), (40959, 20000, "the straight's end"),
                       (40960, 20000, "the half circle's start"), (60000, 0, "the half circle"),
                       (50000, -50000, "the half circle's far side"), (-40959, -20000, "the far straight's end"),
                       (-40960, -20000, "the second half circle"), (-70000, 10000, "the second half circle, near"),
                       (0, 0, "the centre")):
        x = round(centre[0] + a * along[0] / 4096 + c * across[0] / 4096)
        z = round(centre[1] + a * along[1] / 4096 + c * across[1] / 4096)
        add("timing", "oval: " + name, "8005f298", [P], frame + [(P, 4, u32(x)), (P + 4, 4, u32(z)),
                                                                  (P + 8, 4, 12345)], [])


def licence_cases(course):
    """The stop test on the open course. The course is 245,760 long, so a
    corner past half of it counts as behind the start line: the zone lies
    within the first half, 60,000 to 110,000 (the course distance is the
    course z from the start up to 80,000, then a little less)."""
    A, B = 60000, 110000
    X0, Z0 = gc.X0 // 16, gc.Z0 // 16
    watch = [(LIC + 2, 2), (LIC + 12, 4)] + \
        [(REC_SETTER + 4 * i, 4) for i in range(3)]

    def lc(name, z_front, z_back, v=(0, 0, 0), bank=0, extra=(), cells=()):
        corners = []
        for bk in (0, 1):
            zf, zb = (z_front, z_back) if bk == bank else (0, 0)
            for i, (dx, z) in enumerate(((-1000, zf), (1000, zf), (1000, zb), (-1000, zb))):
                corners += [(1824 + 32 * bk + 8 * i, 4, X0 + dx), (1828 + 32 * bk + 8 * i, 4, z)]
        f = corners + [(68, 4, 10), (1892, 4, 1), (1961, 1, bank), (1712, 4, v[0]), (1716, 4, v[1]),
                       (1720, 4, v[2]), (44, 4, 2500), (42, 2, 0)] + [(176 + 68 * w, 1, 0) for w in range(4)]
        f += list(extra)
        pk = car_fields(f) + [(LIC, 2, 1), (LIC + 2, 2, 0), (LIC + 4, 4, A), (LIC + 8, 4, B),
                              (LIC + 12, 4, NO_TIME), (RACE_CLOCK, 4, 90001), (FRAME_PERIOD, 4, 1)] + list(cells)
        add("licence", "stop test: " + name, "80057148", [CAR], pk, watch)

    zin_f, zin_b = Z0 + 100000 // 16, Z0 + 70000 // 16
    lc("stopped inside the zone: passed with the extra time", zin_f, zin_b, (300, -200, 100))
    lc("at 30 steps a second", zin_f, zin_b, (1000, 0, 0), cells=[(FRAME_PERIOD, 4, 2)])
    lc("still moving at 1,138", zin_f, zin_b, (1138, 0, 0))
    lc("just below 1,138", zin_f, zin_b, (1000, 300, 250))
    lc("the front past the zone: failed", Z0 + 125000 // 16, zin_b, (50000, 0, 0))
    lc("the back short of the zone: running", zin_f, Z0 + 50000 // 16, (0, 0, 0))
    lc("the back at the zone's start: inside", zin_f, Z0 + A // 16, (0, 0, 0))
    lc("stopped with a wheel off: failed", zin_f, zin_b, (0, 0, 0), extra=[(176, 1, 2)])
    lc("four wheels off: failed", zin_f, zin_b, (0, 0, 0), extra=[(176 + 68 * w, 1, 3) for w in range(4)])
    lc("a hard contact: failed", zin_f, zin_b, (0, 0, 0), extra=[(42, 2, 1025)])
    lc("a contact of 1,024: passed", zin_f, zin_b, (0, 0, 0), extra=[(42, 2, 1024)])
    lc("the other corner bank", zin_f, zin_b, (0, 0, 0), bank=1)
    lc("behind the start line: counted before it", Z0 - 2000 // 16, Z0 - 6000 // 16, (0, 0, 0))
    add("licence", "corners: behind the start line", "80056fa4", [CAR, CORNER_OUT, CORNER_OUT + 4],
        car_fields([(1824 + 8 * i, 4, X0 + 500 * i) for i in range(4)] +
                   [(1828 + 8 * i, 4, Z0 + 3000 * i - 4000) for i in range(4)] + [(68, 4, 3), (1892, 4, 0),
                                                                                   (1961, 1, 0)]),
        [(CORNER_OUT, 4), (CORNER_OUT + 4, 4)], v0=False)


# ---------------------------------------------------------------------------
# Output.

def main():
    image = line_image()
    line_cases(image)
    speed_cases()
    target_cases(image)
    drive_cases()
    timing_cases()
    spec = gc.open_course()
    data, _ = gc.write_course(spec)
    cmem = gc.Mem()
    cmem.add(gc.LOAD, data)
    cells = {}
    gc.parse(cmem, gc.LOAD, cells)
    course = gc.Course(cmem, cells)
    licence_cases(course)

    out = ["// Generated by tests/game/tamain/course/gen_ai.py. Do not edit.",
           "// Synthetic racing lines, cars and cells, and the model's expected values", ""]
    emit = out.append
    words = sorted((a, image.lw(a)) for a in {a & ~3 for a in image.b})
    emit("constexpr int32_t kAiLength = %d;  // the synthetic course length" % LENGTH)
    emit("constexpr uint32_t kAiCircleX = %d, kAiCircleZ = %d;" % CIRCLE)
    emit("const uint32_t kAiPitMarks[] = {%s};" % ", ".join(str(v) for v in PIT_MARKS))
    emit("const uint32_t kAiCheckpoints[] = {%s};" % ", ".join("0x%x" % u32(v) for v in CHECKPOINTS))
    emit("struct AiWord { uint32_t at, value; };")
    emit("// The image: line table, lines, SectionTable, checkpoints, case and preference tables.")
    emit("const AiWord kAiImage[] = {")
    for a, v in words:
        emit("    {0x%08x, 0x%08x}," % (a, v))
    emit("};")
    emit("struct AiPoke { uint32_t at; uint8_t size; uint32_t value; };")
    emit("struct AiCase { const char* group; const char* name; uint32_t routine; uint32_t args[5]; uint32_t nargs;")
    emit("                bool check_v0; uint32_t v0; uint32_t pokes, npokes, checks, nchecks; };")
    pokes, checks, rows = [], [], []
    for c in CASES:
        v0, watched = run_case(c, image, course if c.group == "licence" else None)
        rows.append((c, v0, len(pokes), len(c.pokes), len(checks), len(watched)))
        pokes += c.pokes
        checks += watched
    emit("const AiPoke kAiPokes[] = {")
    for at, size, v in pokes:
        emit("    {0x%08x, %d, 0x%08x}," % (at, size, u32(v)))
    emit("};")
    emit("const AiPoke kAiChecks[] = {")
    for at, size, v in checks:
        emit("    {0x%08x, %d, 0x%08x}," % (at, size, u32(v)))
    emit("};")
    emit("const AiCase kAiCases[] = {")
    for c, v0, p0, pn, c0, cn in rows:
        args = (c.args + [0] * 5)[:5]
        emit('    {"%s", "%s", 0x%s, {%s}, %d, %s, 0x%08x, %d, %d, %d, %d},' % (
            c.group, c.name.replace('"', "'"), c.routine, ", ".join("0x%x" % a for a in args), len(c.args),
            "true" if v0 is not None else "false", v0 or 0, p0, pn, c0, cn))
    emit("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ai_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

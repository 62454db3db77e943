#!/usr/bin/env python3
"""Golden vectors for the car set-up computation, worked out from its rules.

An independent model in plain integers of the set-up that turns a car's
386-byte parameter block into the set-up block of its car object (object
+404 .. +1675): chassis geometry, the tuning curves, the axle grip curves,
the chassis terms and suspension, heights, masses and load transfer, the
static deflections and the top-speed scan. The engine and gearbox stages
and the peak grip angle are not part of it: the tests' stand-ins write the
fields and the value they are given, and the model takes the same ones.

Every case is drawn from one small generator that the C++ side runs too
(xorshift32, seeded per case, through the draw table written below), so the
vectors hold only the table, a seed per case and digests of the results;
a few cases also carry their whole expected bytes, for a readable failure.
Writes tests/game/tamain/cars/setup_vectors.inc.

    python3 tests/game/tamain/cars/gen_setup.py            # writes the vectors
    python3 tests/game/tamain/cars/gen_setup.py --dump N   # prints case N's fields
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "maths"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "physics"))
from gen_math_vectors import s16, s32, trunc_div
from gen_physics import long_curve, mul12, mul12_wide, quot32

M32 = 0xFFFFFFFF

# Where the tests put things (synthetic memory; the model only needs the
# addresses that end up stored in curve headers).
OBJ = 0x800B6880 + 40          # car 0's object: its record + 40
BLOCK = 0x800BB880             # parameter block 0
OBJ_SIZE = 3340                # the object's bytes (record 3,380 - 40)
OBJ_FILL = 0xA5                # every object byte before the set-up
BLOCK_SIZE = 386
SETUP_FROM, SETUP_TO = 404, 1676

# Cells the set-up reads (game data; the tests plant their own).
AIR_CELL = 0x80093DC0          # s32 air factor
DRAG_FACTOR = 0x80093EA0       # s32 first rolling-drag factor
DRAG_CURVE = 0x800BF560        # LongCurve header of the rolling drag
DRAG_XS, DRAG_YS = 0x80093DC8, 0x80093DE8
PRESET = 0x80093C94            # two byte tables of four: T0 at +0, T1 at +4


# --- Arithmetic of the set-up ----------------------------------------------

def q(x, n):
    """x (a 32-bit product) divided by the constant n toward zero."""
    return trunc_div(s32(x), n)


def mul(a, b):
    """The 4.12 product on 64 bits, low 32 bits kept."""
    return mul12_wide(s32(a), s32(b))


def mul32(a, b):
    """The 4.12 product on its low 32 bits."""
    return mul12(s32(a), s32(b))


class Traps:
    """What the divisions report: 64-bit ones by zero, 32-bit traps."""

    def __init__(self):
        self.div_zero = 0
        self.breaks = 0


def div64(t, n, d):
    """Signed 64-bit n / sign-extended d toward zero, low word; 0 by zero."""
    d = s32(d)
    if d == 0:
        t.div_zero += 1
        return 0
    return s32(trunc_div(n, d))


def fdiv(t, a, b):
    return div64(t, s32(a) * 4096, b)


def div32(t, n, d):
    """The processor's signed quotient; a zero divisor (or overflow) traps."""
    n, d = s32(n), s32(d)
    if d == 0 or (d == -1 and n == -0x80000000):
        t.breaks += 1
    return quot32(n, d)


def sqrt_frac(a, frac):
    """Square root of the unsigned a times 2^frac, truncated."""
    return math.isqrt((a & M32) << (2 * frac))


# --- Memory of the model ----------------------------------------------------

class Mem:
    """Little-endian bytes at a base address."""

    def __init__(self, base, data):
        self.base, self.b = base, data

    def put(self, off, width, v):
        v &= (1 << (8 * width)) - 1
        for i in range(width):
            self.b[off + i] = (v >> (8 * i)) & 0xFF

    def u(self, off, width):
        return int.from_bytes(self.b[off:off + width], "little")

    def s(self, off, width):
        v = self.u(off, width)
        return v - (1 << (8 * width)) if v >> (8 * width - 1) else v

    def u8(self, off): return self.b[off]
    def s16(self, off): return self.s(off, 2)
    def u16(self, off): return self.u(off, 2)
    def s32(self, off): return self.s(off, 4)
    def w8(self, off, v): self.put(off, 1, v)
    def w16(self, off, v): self.put(off, 2, v)
    def w32(self, off, v): self.put(off, 4, v)

    def addr(self, off):
        return (self.base + off) & M32


# --- The stages -------------------------------------------------------------

def curve_header(o, header, n, xs, ys):
    o.w16(header, n)
    o.w8(header + 2, 0)
    o.w8(header + 3, 0)
    o.w32(header + 4, o.addr(xs))
    o.w32(header + 8, o.addr(ys))


# The nine curve rows: count byte, most points, header, xs, ys, point width,
# whether the first y byte is cleared too, whether the x byte is cleared.
ROWS = {
    "cornering_front": (142, 8, 852, 864, 880, 2, True, True),
    "cornering_rear": (159, 8, 896, 908, 924, 2, True, True),
    "side_slip_front": (252, 6, 1220, 1232, 1248, 2, True, True),
    "side_slip_rear": (265, 6, 1264, 1276, 1292, 2, True, True),
    "grip_load_front": (282, 4, 1308, 1320, 1336, 4, False, True),
    "grip_load_rear": (291, 4, 1352, 1364, 1380, 4, False, True),
    "camber_front": (300, 4, 1396, 1408, 1416, 2, False, True),
    "camber_rear": (309, 4, 1424, 1436, 1444, 2, False, True),
    "angle_limit": (68, 6, 460, 472, 484, 2, False, False),
}


def tuning_curve(p, o, name, xv, yv, clamps):
    count, most, header, xs, ys, width, clear_y, clear_x = ROWS[name]
    if clear_x:
        p.w8(count + 1, 0)
    if clear_y:
        p.w8(count + 1 + most, 0)
    n = p.u8(count)
    if n > most:
        clamps.append(count)
        n = most
    for i in range(n):
        xb, yb = p.u8(count + 1 + i), p.u8(count + 1 + most + i)
        x = xv(xb)
        o.put(xs + width * i, width, x)
        o.put(ys + width * i, width, yv(yb, x))
    curve_header(o, header, n, xs, ys)


def axle_grip(p, o, neg, pos, c_neg, c_pos, hdr, x_row, ys, peaks, clamps):
    """The three curves of one axle over one shared x row."""
    a_hdr, b_hdr, c_hdr = hdr
    a_ys, b_ys, c_ys = ys
    n1, n2 = p.u8(neg), p.u8(pos)
    for at, n in ((neg, n1), (pos, n2)):
        if n < 1 or n > 6:
            clamps.append(at)
    n1, n2 = min(max(n1, 1), 6), min(max(n2, 1), 6)
    # count, x row (6), A row (6), B row (6)
    p.w8(neg + 1, 0)
    p.w8(neg + 7, 0)
    p.w8(pos + 1, 0)
    p.w8(pos + 7, 0)

    def side(group, c_row, n, slot, sign, peak_at):
        best = 0
        o.w16(peak_at, 0)
        for i in range(n):
            k = slot(i)
            x = q(sign * p.u8(group + 1 + i) * 4096, 255)
            o.w16(x_row + 2 * k, x)
            a = q(p.u8(group + 7 + i) * 4096, 200)
            o.w16(a_ys + 2 * k, a)
            if s16(a) > best:
                best = s16(a)
                o.w16(peak_at, x)
            o.w16(b_ys + 2 * k, q(p.u8(group + 13 + i) * 4096, 200))
            o.w16(c_ys + 2 * k, q(p.u8(c_row + i) * 4096, 200))

    side(neg, c_neg, n1, lambda i: n1 - 1 - i, -1, peaks[0])
    side(pos, c_pos, n2, lambda j: n1 - 1 + j, 1, peaks[1])
    for h, y in ((a_hdr, a_ys), (b_hdr, b_ys), (c_hdr, c_ys)):
        curve_header(o, h, n1 + n2 - 1, x_row, y)


def f_gain(b):
    v = 4096 + (q((b - 175) * 4096, 100) if b < 175 else q((b - 175) * 4096, 50))
    return max(v, 512)


def speed_squared(v):
    d = s32(abs(s32(v))) >> 5
    return trunc_div(s32(d * d), 4096)


def air_loads(o, v):
    Q = speed_squared(v)
    return mul32(o.s32(1660), Q), mul32(o.s32(1664), Q)


def air_drag(o, v):
    D = mul32(o.s32(1656), speed_squared(v))
    return s32(-D) if s32(v) >= 0 else D


def top_speed(t, o, scan, cells):
    rps = q(o.u16(660) * 4096, 60)
    gc = o.u8(1462)
    o.w32(848, fdiv(t, rps, o.s32(1528 + 4 * gc)))
    m = o.s32(444)
    layout = o.u8(1460)
    if layout == 0:
        m = s32(m + o.s16(1616))
    elif layout == 1:
        m = s32(m + o.s16(1618))
    brake = s32(mul(o.s32(1620), o.s16(1564)) + mul(o.s32(1624), o.s16(1566)))
    o.w32(1632, fdiv(t, m, s32(2 * brake)))
    if scan:
        scan_run(o, cells)


def torque_curve(o):
    n = o.u16(520)
    xs = [o.s32(532 + 4 * i) for i in range(n)]
    ys = [o.s32(596 + 4 * i) for i in range(n)]
    return xs, ys, o.u8(522), o.u8(523)


def scan_run(o, cells):
    n = mul(o.s32(848), 14745) >> 12
    g = 1
    gc = o.u8(1462)
    txs, tys, tlo, thi = torque_curve(o)
    dxs, dys = cells["drag_xs"], cells["drag_ys"]
    for k in range(max(n, 0)):
        v = s32(k * 1138)
        ratio = o.s32(1528 + 4 * g)
        e = mul(ratio, v)
        rpm = mul32(e, 60)
        T = long_curve(txs, tys, tlo, thi, e)
        drive = mul(mul(ratio, 25736), T)
        l0, l1 = air_loads(o, v)
        c = long_curve(dxs, dys, 0, 0, v)
        resist = s32(mul(mul(c, cells["drag_factor"]), s32(o.s32(1644) + l0 + l1)) - air_drag(o, v))
        if resist < drive:
            o.w32(848, v)
        if g < gc and o.u16(1470 + 2 * g) < rpm:
            g += 1


def preset_byte(case, address):
    """A byte of the preset's tables; past the eight planted ones the tests'
    memory is 0 (a drive-layout byte above 3 reaches there)."""
    i = address - PRESET
    return case["preset"][i] if i < 8 else 0


def setup(case):
    """Runs the set-up on a drawn case; gives (object, block, traps, clamps)."""
    t = Traps()
    clamps = []
    p = Mem(BLOCK, bytearray(case["block"]))
    o = Mem(OBJ, bytearray([OBJ_FILL] * OBJ_SIZE))
    kind, scan, option = case["kind"], case["scan"], case["option"]
    P = p.u8
    P16 = p.s16

    # 1. The option byte.
    o.w8(432, option)

    # 2. Chassis geometry.
    if kind == 4:
        o.w32(404, 40960)
        o.w32(408, 40960)
        o.w16(420, 16384)
        o.w16(418, 8192)
        o.w16(426, 2048)
        o.w16(424, 2048)
        o.w16(412, 14745)
        o.w16(428, 7372)
        o.w16(430, 7372)
        o.w32(1452, 0)
        o.w16(414, 8192)
        o.w16(416, trunc_div(o.s16(420), 2))
        o.w16(422, o.s16(428) + 7372)
    else:
        o.w32(404, q(P16(8) * 4096, 1000))
        o.w32(408, q(P16(10) * 4096, 1000))
        o.w16(420, q(P16(16) * 4096, 1000))
        o.w16(418, q(P(18) * o.s16(420), 100))
        o.w16(416, o.s16(420) - o.s16(418))
        o.w32(1452, q(o.s16(418) - o.s16(416), 2))
        o.w32(404, o.s32(404) - o.s32(1452))
        o.w32(408, o.s32(408) + o.s32(1452))
        o.w16(426, q(P(18) * 4096, 100))
        o.w16(424, 4096 - o.s16(426))
        o.w16(412, q(P16(12) * 4096, 1000))
        o.w16(428, q(P16(20) * 4096, 2000))
        o.w16(430, q(P16(22) * 4096, 2000))
        o.w16(422, o.s16(428) + o.s16(430))
        o.w16(414, q(P16(14) * 4096, 1000))

    # 3, 4. The engine and gearbox stages: the stand-ins' fields.
    for off, width, v in case["engine"]:
        o.put(off, width, v)
    for off, width, v in case["gearbox"]:
        o.put(off, width, v)

    # 5. Cornering curves, then the peak grip angle.
    def corner_x(b): return q(b * 1024, 255)
    def factor_y(b, x): return q(b * 4096, 200)
    tuning_curve(p, o, "cornering_front", corner_x, factor_y, clamps)
    tuning_curve(p, o, "cornering_rear", corner_x, factor_y, clamps)
    o.w16(496, min(s16(case["peak"]), 341))

    # 6. Axle grip curves, front then rear.
    axle_grip(p, o, 176, 195, 350, 356, (940, 1068, 1140), 952, (976, 1080, 1152), (1000, 1002), clamps)
    axle_grip(p, o, 214, 233, 362, 368, (1004, 1104, 1176), 1016, (1040, 1116, 1188), (1064, 1066), clamps)

    # 7. Side-slip curves.
    def slip_x(b): return min(q(b * 1138, 8), 32767)
    tuning_curve(p, o, "side_slip_front", slip_x, lambda b, x: q(b * P(140) * 4096, 76500), clamps)
    tuning_curve(p, o, "side_slip_rear", slip_x, lambda b, x: q(b * P(141) * 4096, 76500), clamps)

    # 8. Axle factors and balance values, grip-load and camber curves.
    af = [q(P(134) * 4096, 100), q(P(135) * 4096, 100)]
    for j in (0, 1):
        f = f_gain(P(134 + j))
        o.w16(1668 + 2 * j, q(f * 8, 100))
        o.w16(1672 + 2 * j, q(f * 35, 100))
    for j in (0, 1):
        m = P(382 + j) or 100
        af[j] = q(m * af[j], 100)
    if kind == 2:
        k = P(138)
        af[0] = q(preset_byte(case, PRESET + k) * af[0], 100)
        af[1] = q(preset_byte(case, PRESET + 4 + k) * af[1], 100)
    o.w32(1212, mul(q(af[0] + af[1], 2), 40141))
    o.w32(1216, mul(q((P(140) + P(141)) * 4096, 600), 40141))

    def load_x(b): return q(b * 1605640, 4096)
    tuning_curve(p, o, "grip_load_front", load_x, lambda b, x: mul(mul(x, af[0]), q(b * 4096, 200)), clamps)
    tuning_curve(p, o, "grip_load_rear", load_x, lambda b, x: mul(mul(x, af[1]), q(b * 4096, 200)), clamps)
    def camber_x(b): return q(b * 227, 255)
    tuning_curve(p, o, "camber_front", camber_x, factor_y, clamps)
    tuning_curve(p, o, "camber_rear", camber_x, factor_y, clamps)

    # 9. Aerodynamics, brakes, set-up terms, angles, camber, inertia.
    area = mul(o.s16(412), o.s16(414))
    r = q(case["air"], 2)
    o.w32(1656, mul(mul(q(P(98) * 4096, 100), r), area))
    o.w32(1660, mul(mul(q(P(136) * 4096, 100), r), area))
    o.w32(1664, mul(mul(q(P(137) * 4096, 100), r), area))
    o.w32(1656, o.s32(1656) + q(o.s32(1660) + o.s32(1664), 10))
    o.w32(1620, q(P(96) * 1605640, 4096))
    o.w32(1624, q(P(97) * 1605640, 4096))
    o.w32(1628, q(P(99) * 1605640, 4096))
    for j in (0, 1):
        b = P(46 + j)
        o.w32(1636 + 4 * j, q((70 if b == 0 else 160 - b) * 4096, 10))
    o.w16(456, q(P(94) * 4096, 360))
    o.w16(458, q(P(95) * 4096, 360))
    o.w16(498, q(P(280) * 40960, 360))
    tuning_curve(p, o, "angle_limit", lambda b: b * 128, lambda b, x: q(b * 4096, 1800), clamps)
    o.w16(1456, q(-q(P(108) * 4096, 360), 10))
    o.w16(1458, q(-q(P(109) * 4096, 360), 10))
    o.w32(500, div64(t, 2670592, P(87) * 400))
    o.w32(504, fdiv(t, o.s16(416), P(88) * 400))
    o.w32(508, fdiv(t, o.s16(418), P(88) * 400))
    o.w32(512, fdiv(t, o.s16(428), P(89) * 400))
    o.w32(516, fdiv(t, o.s16(430), P(89) * 400))

    # 10. The two axle suspension records.
    for j, base in ((0, 696), (1, 772)):
        g = 110 + 12 * j

        def S(n, v): o.w32(base + n, v)
        def R(n): return o.s32(base + n)
        S(8, mul(P(g) * 400, 40141))
        S(12, q(P(g + 4) * 4096, 100))
        S(16, q(P(g + 8) * 4096, 100))
        S(20, q(P(g + 5) * 802820, 4096))
        S(24, q(P(g + 9) * 802820, 4096))
        S(36, q(P(g + 6) * 4096, 100))
        S(40, q(P(g + 10) * 4096, 100))
        S(44, q(P(g + 7) * 802820, 4096))
        S(48, q(P(g + 11) * 802820, 4096))
        for knee_speed, knee_force, low, limit_speed, limit_force, high in (
                (12, 20, 28, 36, 44, 52), (16, 24, 32, 40, 48, 56)):
            S(low, fdiv(t, R(knee_force), R(knee_speed)))
            S(knee_force, mul(R(knee_speed), R(low)))
            span = s32(R(limit_speed) - R(knee_speed))
            S(high, fdiv(t, s32(R(limit_force) - R(knee_force)), span))
            S(limit_force, s32(mul(R(high), span) + R(knee_force)))
        S(60, q(P(g + 1) * 1605640, 4096))
        S(64, q(P(g + 2) * 16056400, 4096))
        S(68, P(g + 3))
        S(72, q(P(g + 3) * 160564, 16384))

    # 11. Heights, masses, load transfer.
    o.w16(440, q(P(278) * 4096, 1000))
    o.w16(442, q(P(279) * 4096, 1000))
    o.w16(438, mul32(o.s16(440), o.s16(426)) + mul32(o.s16(442), o.s16(424)))
    lift = q((5 * P(92) - 150) * 4096, 1000)
    if s16(lift) < 0:
        lift = 0
    h = s32(s16(o.s16(438) + lift) * 4096)
    o.w16(434, trunc_div(div32(t, h, o.s16(422)), 2))
    o.w16(436, trunc_div(div32(t, h, o.s16(420)), 2))
    mass = s32(P16(90) * 4)
    o.w32(444, mass)
    o.w32(448, div64(t, 1 << 24, mass))
    o.w32(1644, mul(mass, 40141))
    sprung = s32(mass - 2 * (o.s32(696 + 68) + o.s32(772 + 68)))
    o.w32(452, div64(t, 1 << 24, sprung))
    weight = mul(sprung, 40141)
    o.w32(1648, mul(weight, o.s16(426)))
    o.w32(1652, mul(weight, o.s16(424)))
    share = div32(t, s32(sprung * 4096), mass)
    o.w16(434, mul32(o.s16(434), share))
    o.w16(436, mul32(o.s16(436), share))

    # 12. Static deflections and ride heights.
    for j, base, load_at, height_at in ((0, 696, 1648, 440), (1, 772, 1652, 442)):
        load = o.s32(load_at)
        k, prog = o.s32(base + 8), o.s32(base + 64)
        o.w16(base + 6, -fdiv(t, q(load, 2), k))
        if prog != 0:
            c = q(-load, 2)
            D = s32(mul(k, k) - 4 * mul(c, prog))
            root = sqrt_frac(D, 6)
            o.w16(base + 6, -div64(t, ((root - k) & M32) * 4096, s32(2 * prog)))
        radius = o.s16(1560 + 2 * j)
        o.w16(base + 4, radius - o.s16(height_at) + o.s16(base + 6))
        o.w16(base + 0, o.s16(base + 4) - radius)
        o.w16(base + 2, fdiv(t, o.s32(base + 72), k))

    # 13. Top speed.
    top_speed(t, o, scan, case["cells"])
    return o, p, t, clamps


# --- Cases ------------------------------------------------------------------

class XorShift:
    """xorshift32: the generator the C++ harness runs too."""

    def __init__(self, seed):
        self.x = seed & M32 or 1

    def next(self):
        x = self.x
        x ^= (x << 13) & M32
        x ^= x >> 17
        x ^= (x << 5) & M32
        self.x = x
        return x


# Draw rows: (target, at, width, lo, hi, step). Targets: 0 block offset,
# 1 engine field and 2 gearbox field (object offsets, written by the
# stand-ins when they are called), 3 guest cell, 4 argument (0 driver kind,
# 1 scan flag, 2 option byte, 3 the peak grip angle's stand-in result).
# A row with step 1 adds its draw to the previous row's value. Block rows
# are drawn only for a plausible block; the others for every case.
BLOCK_T, ENGINE_T, GEARBOX_T, CELL_T, ARG_T = range(5)


def draw_rows():
    rows = []

    def B(at, width, lo, hi, step=0): rows.append((BLOCK_T, at, width, lo, hi, step))
    # Geometry (thousandths), weight, heights.
    B(8, 2, 1500, 2600); B(10, 2, 1500, 2600); B(12, 2, 1600, 2000); B(14, 2, 1100, 1500)
    B(16, 2, 2200, 2900); B(18, 1, 40, 65); B(20, 2, 1350, 1650); B(22, 2, 1350, 1650)
    B(90, 2, 180, 420); B(92, 1, 20, 60); B(278, 1, 60, 220); B(279, 1, 60, 220)
    # Set-up terms, inertia, angles, brakes, drag, camber.
    B(46, 1, 0, 90); B(47, 1, 0, 90)
    for at in (87, 88, 89):
        B(at, 1, 4, 120)
    B(94, 1, 0, 60); B(95, 1, 0, 60); B(280, 1, 0, 90)
    B(96, 1, 20, 200); B(97, 1, 20, 200); B(98, 1, 25, 45); B(99, 1, 0, 150)
    B(108, 1, 0, 40); B(109, 1, 0, 40)
    # Suspension: spring, anti-roll, progressive, wheel mass, the damper lines.
    for g in (110, 122):
        B(g, 1, 20, 200); B(g + 1, 1, 0, 120); B(g + 2, 1, 0, 12); B(g + 3, 1, 10, 40)
        # knee speed, then the limit speed above it; knee and limit forces
        B(g + 4, 1, 5, 40); B(g + 6, 1, 1, 80, 1); B(g + 5, 1, 10, 120); B(g + 7, 1, 0, 120)
        B(g + 8, 1, 5, 40); B(g + 10, 1, 1, 80, 1); B(g + 9, 1, 10, 120); B(g + 11, 1, 0, 120)
    # Grip, aerodynamic loads, drive layout, side-slip scales, percentages.
    B(134, 1, 90, 255); B(135, 1, 90, 255); B(136, 1, 0, 60); B(137, 1, 0, 60)
    B(138, 1, 0, 3); B(140, 1, 100, 255); B(141, 1, 100, 255); B(382, 1, 0, 120); B(383, 1, 0, 120)
    # Curves: counts within their rows, x bytes rising.
    for count, most in ((142, 8), (159, 8), (252, 6), (265, 6), (282, 4), (291, 4), (300, 4),
                        (309, 4), (68, 6)):
        B(count, 1, 0, most)
        B(count + 1, 1, 0, 20)
        for i in range(1, most):
            B(count + 1 + i, 1, 1, 255 // most - 1, 1)
    for group in (176, 195, 214, 233):
        B(group, 1, 1, 6)
        B(group + 1, 1, 0, 20)
        for i in range(1, 6):
            B(group + 1 + i, 1, 1, 40, 1)
    # Engine stage: the torque curve and the fields after it.
    def E(at, width, lo, hi, step=0): rows.append((ENGINE_T, at, width, lo, hi, step))
    E(520, 2, 1, 16); E(522, 1, 0, 0); E(523, 1, 0, 0)
    E(524, 4, OBJ + 532, OBJ + 532); E(528, 4, OBJ + 596, OBJ + 596)
    E(532, 4, 0, 8000)
    for i in range(1, 16):
        E(532 + 4 * i, 4, 8000, 40000, 1)
    for i in range(16):
        E(596 + 4 * i, 4, 100, 2500)
    E(660, 2, 5000, 9500); E(662, 2, 600, 1200); E(664, 4, 0, 400)
    # Gearbox stage: layout, gears, shift speeds, ratios, wheels, axle masses
    # (and brake gains, which the set-up writes again later).
    def G(at, width, lo, hi, step=0): rows.append((GEARBOX_T, at, width, lo, hi, step))
    G(1460, 1, 0, 4); G(1462, 1, 3, 7)
    for g in range(7):
        G(1470 + 2 * g, 2, 4000, 9000)
    G(1528 + 4 * 7, 4, 3500, 7000)
    for g in range(6, 0, -1):
        G(1528 + 4 * g, 4, 800, 6000, 1)
    G(1528, 4, 15000, 40000)
    G(1560, 2, 1000, 1500); G(1562, 2, 1000, 1500); G(1564, 2, 10000, 16000); G(1566, 2, 10000, 16000)
    G(1616, 2, 10, 200); G(1618, 2, 10, 200)
    G(1620, 4, 0, 1 << 20); G(1624, 4, 0, 1 << 20); G(1628, 4, 0, 1 << 20)
    # Cells: the air factor, the first drag factor, the rolling-drag curve,
    # the preset's two tables.
    def C(at, width, lo, hi, step=0): rows.append((CELL_T, at, width, lo, hi, step))
    C(AIR_CELL, 4, 0, 16384); C(DRAG_FACTOR, 4, 0, 8192)
    C(DRAG_CURVE, 2, 1, 8); C(DRAG_CURVE + 2, 1, 0, 0); C(DRAG_CURVE + 3, 1, 0, 0)
    C(DRAG_CURVE + 4, 4, DRAG_XS, DRAG_XS); C(DRAG_CURVE + 8, 4, DRAG_YS, DRAG_YS)
    C(DRAG_XS, 4, 0, 4552)
    for i in range(1, 8):
        C(DRAG_XS + 4 * i, 4, 2276, 45520, 1)
    for i in range(8):
        C(DRAG_YS + 4 * i, 4, 0, 400)
    for i in range(8):
        C(PRESET + i, 1, 50, 150)
    # Arguments.
    def A(at, lo, hi): rows.append((ARG_T, at, 4, lo, hi, 0))
    A(0, 0, 4); A(1, 0, 3); A(2, 0, 255); A(3, -512, 1100)
    return rows


ROWS_DRAWN = draw_rows()

# Case kinds: a plausible block; every byte random; all bytes 0x00; all 0xFF.
PLAUSIBLE, RAW, ZEROS, ONES = range(4)


def draw_case(seed, kind):
    rng = XorShift(seed)
    block = bytearray(rng.next() & 0xFF for _ in range(BLOCK_SIZE))
    if kind == ZEROS:
        block = bytearray(BLOCK_SIZE)
    elif kind == ONES:
        block = bytearray([0xFF] * BLOCK_SIZE)
    case = {"engine": [], "gearbox": [], "cells": {}, "preset": [0] * 8}
    cells = {}
    args = {}
    prev = 0
    for target, at, width, lo, hi, step in ROWS_DRAWN:
        if target == BLOCK_T and kind != PLAUSIBLE:
            continue
        v = lo + rng.next() % (hi - lo + 1)
        if step:
            v += prev
        prev = v
        if target == BLOCK_T:
            Mem(0, block).put(at, width, v)
        elif target == ENGINE_T:
            case["engine"].append((at, width, v))
        elif target == GEARBOX_T:
            case["gearbox"].append((at, width, v))
        elif target == CELL_T:
            cells[at] = (width, v)
        else:
            args[at] = v
    case["block"] = bytes(block)
    case["kind"], case["scan"], case["option"], case["peak"] = args[0], args[1], args[2], args[3]
    case["air"] = s32(cells[AIR_CELL][1])
    n = cells[DRAG_CURVE][1]
    case["cells"] = {
        "drag_factor": s32(cells[DRAG_FACTOR][1]),
        "drag_xs": [s32(cells[DRAG_XS + 4 * i][1]) for i in range(n)],
        "drag_ys": [s32(cells[DRAG_YS + 4 * i][1]) for i in range(n)],
    }
    case["preset"] = [cells[PRESET + i][1] for i in range(8)]
    return case


def fnv1a64(data):
    h = 0xCBF29CE484222325
    for b in data:
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


CASES = ([(0x5E70 + i, PLAUSIBLE) for i in range(1000)] +
         [(0x7A30 + i, RAW) for i in range(40)] +
         [(0x0F00 + i, ZEROS) for i in range(4)] +
         [(0x0FF0 + i, ONES) for i in range(4)])
FULL = list(range(6)) + [1000, 1001, 1040, 1044]  # cases written out whole


def run(seed, kind):
    case = draw_case(seed, kind)
    o, p, t, clamps = setup(case)
    return case, o, p, t, clamps


def hexes(data):
    return '"' + data.hex() + '"'


def main():
    out = ["// Generated by tests/game/tamain/cars/gen_setup.py. Do not edit.",
           "// The car set-up model's goldens: the draw table the harness runs, and per",
           "// case its seed, its kind and the digests (FNV-1a 64) of the object's",
           "// bytes +404 .. +1675 and of the parameter block after the set-up.", ""]
    out.append("struct SetupDraw { uint8_t target; uint32_t at; uint8_t width; int64_t lo, hi; uint8_t step; };")
    out.append("const SetupDraw kSetupDraws[] = {")
    for target, at, width, lo, hi, step in ROWS_DRAWN:
        out.append(f"    {{{target}, 0x{at:x}, {width}, {lo}, {hi}, {step}}},")
    out.append("};")
    out.append("")
    out.append("// kind: 0 plausible block, 1 random bytes, 2 all 0x00, 3 all 0xFF.")
    out.append("struct SetupCase { uint32_t seed; uint8_t kind; uint64_t object, block;"
               " uint16_t clamps, div_zero, breaks; };")
    out.append("const SetupCase kSetupCases[] = {")
    full = []
    for i, (seed, kind) in enumerate(CASES):
        case, o, p, t, clamps = run(seed, kind)
        region = bytes(o.b[SETUP_FROM:SETUP_TO])
        out.append(f"    {{0x{seed:x}, {kind}, 0x{fnv1a64(region):016x}ull, 0x{fnv1a64(p.b):016x}ull,"
                   f" {len(clamps)}, {t.div_zero}, {t.breaks}}},")
        if i in FULL:
            full.append((i, region, bytes(p.b)))
    out.append("};")
    out.append("")
    out.append("// Whole expected bytes of a few cases: the object's +404 .. +1675, then the block.")
    out.append("struct SetupFull { uint16_t index; const char* object; const char* block; };")
    out.append("const SetupFull kSetupFull[] = {")
    for i, region, block in full:
        out.append(f"    {{{i},")
        out.append(f"     {hexes(region)},")
        out.append(f"     {hexes(block)}}},")
    out.append("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "setup_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def dump(index):
    seed, kind = CASES[index]
    case, o, p, t, clamps = run(seed, kind)
    print(f"case {index}: seed {seed:#x} kind {kind} driver {case['kind']} scan {case['scan']}")
    for off in range(SETUP_FROM, SETUP_TO, 2):
        print(f"+{off}: {o.s16(off)}")
    print("clamps", clamps, "div0", t.div_zero, "breaks", t.breaks)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--dump":
        dump(int(sys.argv[2]))
    else:
        main()

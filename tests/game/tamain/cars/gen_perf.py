#!/usr/bin/env python3
"""Golden vectors for the car-performance computation, worked out from its rules.

An independent model in plain integers of the four stages that turn a car's
386-byte parameter block into the figures of the car screens: stage one (the
engine curve over engine speed, the rev limit and low speed, the boost
stages and their factor, each point cut back to the boost's cap), stage two
(the drivetrain record: drive kind by the drive layout, overall ratios,
tyres, axle terms, revolutions per metre by the executable's two jump
tables, shift speeds), stage three (power and torque over a sweep of the
curve in 100 rpm steps, with the peaks) and stage four (each gear's engine
and road speed range), run as the full computation runs them: the two work
records in its 376-byte frame below the caller's sp. The curve lookup is the
physics model's (gen_physics.long_curve). Counts above their rows are taken
as 16 points and 7 gears, one log line each.

Every case is drawn from the small generator the C++ harness runs too
(xorshift32, seeded per case, through the draw table written below): the
vectors hold the table, a seed per case and digests of the records; a few
cases carry their whole bytes, and one fixed car (the end-to-end run's) is
written out whole. The peak angle search has cases of its own: cornering
curves of a quarter turn over the synthetic sine table of gen_math_vectors.
Writes tests/game/tamain/cars/perf_vectors.inc.

    python3 tests/game/tamain/cars/gen_perf.py            # writes the vectors
    python3 tests/game/tamain/cars/gen_perf.py --dump N   # prints case N's records
"""

import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "maths"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "physics"))
from gen_math_vectors import s16, s32, sine, trunc_div
from gen_physics import angle_value, div_pow2, long_curve, mul12_wide
from gen_setup import Mem, Traps, XorShift, div32, div64, fnv1a64

M32 = 0xFFFFFFFF

# Where the harness puts things. The full computation is called with sp at
# the kit's stack top; its frame holds the drivetrain record at +16 and the
# curve at +176.
KIT_SP = 0x801FFE00
FRAME = KIT_SP - 376
D_BASE, E_BASE = FRAME + 16, FRAME + 176
MARK = 0xA5                 # every byte of the frame and the caller's records before a run
BLOCK_SIZE = 386
E_SIZE, D_SIZE, F_SIZE, G_SIZE = 176, 160, 108, 60

# The jump tables' cases, by name.
FRONT_AXLE, REAR_AXLE = 0, 1          # table A
REAR_RADIUS, FRONT_RADIUS = 0, 1      # table B

TORQUE_UNIT = 160564   # 39.2 in 4.12
TWO_PI = 25736
MPH = 9164
GRAVITY = 40141
POWER_DIVISOR = 2864


# --- Arithmetic ---------------------------------------------------------------

class Run(Traps):
    """What a run reports: 64-bit divisions by zero and 32-bit traps (the set-up
    model's counts), and the clamp lines."""

    def __init__(self):
        super().__init__()
        self.clamps = 0


def q(n, d):
    """A 32-bit value over a positive constant, toward zero."""
    return trunc_div(s32(n), d)


def tenths(b):
    return b * 4096 // 10


# --- Stage one: engine curve and boost ---------------------------------------

def boost_stage(t, e, k, peak, gain, third):
    h = s16(tenths(gain))
    e.w16(152 + 2 * k, h)
    e.w32(156 + 4 * k, tenths(third))
    c = s16(peak * 100)
    e.w16(148 + 2 * k, c)
    e.w32(164 + 4 * k, div64(t, h * 4096, trunc_div(c * c, 4096)))


def boost_setup(t, p, e):
    cap = 0
    if p.u8(45) != 0:
        cap = tenths(p.u8(45))
        if 0 in (p.u8(376), p.u8(377), p.u8(378)):
            cap = 0
    e.w16(172, cap)
    for k in (0, 1):
        e.w16(148 + 2 * k, 0)
        e.w16(152 + 2 * k, 0)
        e.w32(156 + 4 * k, 0)
        e.w32(164 + 4 * k, 0)
    if cap == 0:
        return
    boost_stage(t, e, 0, p.u8(376), p.u8(377), p.u8(378))
    if 0 not in (p.u8(379), p.u8(380), p.u8(381)):
        boost_stage(t, e, 1, p.u8(379), p.u8(380), p.u8(381))


def boost_factor(e, s, v):
    """1.0 plus each stage's bump h - a (x - c)^2 for x below 2c."""
    total = 0
    for k, x in ((0, s16(s)), (1, s16(v))):
        h = e.s16(152 + 2 * k)
        if h == 0:
            continue
        c = e.s16(148 + 2 * k)
        if not x < 2 * c:
            continue
        d = x - c
        sq = div_pow2(s32(d * d), 12)
        total = s32(total + h - mul12_wide(e.s32(164 + 4 * k), sq))
    return s32(4096 + total)


def capped_boost(e, s, v):
    return min(boost_factor(e, s, v), e.s16(172) + 4096)


def stage_one(t, p, e):
    n = p.u8(86)
    if n > 16:
        t.clamps += 1
        n = 16
    e.w16(142, p.u8(19) * 10)
    if p.u8(50) == 0:
        p.w8(50, p.u8(51 + n))
    e.w16(140, p.u8(50) * 100)
    if p.u16(316 + 2 * n) == 0:
        p.w16(316 + 2 * n, p.u16(314 + 2 * n))
    for i in range(n):
        e.w32(12 + 4 * i, p.u8(52 + i) * 409600 // 60)
        torque = div_pow2(s32(p.u16(318 + 2 * i) * TORQUE_UNIT), 12)
        e.w32(76 + 4 * i, q(p.u8(48) * torque, 10000))
    e.w16(0, n)
    e.w8(2, 0)
    e.w8(3, 0)
    e.w32(4, e.addr(12))
    e.w32(8, e.addr(76))
    top = e.s32(12 + 4 * (n - 1))  # no points: the y row's address before the x row
    figure = div_pow2(p.u8(44) * TORQUE_UNIT, 12)
    e.w32(144, div64(t, figure * 4096, top))
    boost_setup(t, p, e)
    for i in range(n):
        r = s16(p.u8(52 + i) * 100)
        g = capped_boost(e, r, r)
        f = boost_factor(e, r, r)
        factor = div32(t, s32(g * 4096), f)
        e.w32(76 + 4 * i, mul12_wide(e.s32(76 + 4 * i), factor))


def curve_points(e):
    n = e.s16(0)
    return [e.s32(12 + 4 * i) for i in range(n)], [e.s32(76 + 4 * i) for i in range(n)]


def lookup(e, x):
    xs, ys = curve_points(e)
    return long_curve(xs, ys, e.u8(2), e.u8(3), x)


# --- Stage two: drivetrain ------------------------------------------------------

def stage_two(t, p, d, e, table_a, table_b):
    n = p.u8(42)
    if n > 7:
        t.clamps += 1
        n = 7
    layout, four = p.u8(138), p.u8(81)
    if layout in (0, 3):
        d.w8(0, 0), d.w8(3, 1), d.w32(4, 0)
    elif layout == 1:
        d.w8(0, 1), d.w8(3, 0), d.w32(4, 0)
    elif layout == 2:
        kinds = {0: (2, 0), 1: (3, 1), 2: (3, 1), 3: (4, 1)}
        if four in kinds:
            d.w8(0, kinds[four][0]), d.w8(3, kinds[four][1])
        d.w32(4, p.u8(281) * 4096 // 100)
    d.w8(2, n)
    final = p.s16(40) * 4096
    for i in range(n + 1):
        d.w32(36 + 4 * i, div64(t, p.s16(24 + 2 * i) * final, 1000000))
    for k in (0, 1):
        d.w16(108 + 2 * k, (p.u8(104 + k) * 10 + 5) * 4096 // 1000)
        d.w16(100 + 2 * k, p.u8(102 + k) * 1040384 // 20000 + p.u8(106 + k) * 5 * d.s16(108 + 2 * k) // 100)
    qf = div32(t, 1 << 24, d.s16(100))
    qr = div32(t, 1 << 24, d.s16(102))
    d.w16(104, qf)
    d.w16(106, qr)
    for k in (0, 1):
        d.w16(120 + 2 * k, max(p.u8(100 + k) - 12, 1))
    d.w32(112, div32(t, 267059200, p.u8(43) * 4))

    kind = d.u8(0)
    w = 0
    if kind <= 4:
        w = d.s16(120) if table_a[kind] == FRONT_AXLE else d.s16(122)
    for i in range(n + 1):
        m = mul12_wide(d.s32(36 + 4 * i), p.u8(43) * 4096)
        d.w32(124 + 4 * i, div64(t, 1 << 24, s32(q(m, 100) + w * 1024)))
    for k in (0, 1):
        s = mul12_wide(d.s16(104 + 2 * k), d.s16(104 + 2 * k))
        d.w16(156 + 2 * k, mul12_wide(d.s16(120 + 2 * k), s))
    d.w16(8, p.u8(93) * 10)
    d.w16(10, p.u8(49) * 100)
    peak = 0
    xs, _ = curve_points(e)
    for x in xs:
        peak = max(peak, lookup(e, x))
    d.w16(118, q(peak * 15, 10))
    d.w16(116, div_pow2(p.u8(139) * TORQUE_UNIT, 12))
    for i in range(n + 1):
        kind = d.u8(0)
        if kind > 4:
            continue
        r = d.s16(102) if table_b[kind] == REAR_RADIUS else d.s16(100)
        round_ = div_pow2(s32(r * TWO_PI), 12)
        d.w32(68 + 4 * i, div64(t, d.s32(36 + 4 * i) * 4096, round_))
    if e.u16(142) >= d.u16(8) - 500:
        d.w16(8, e.u16(142) + 500)
    if d.u16(10) >= e.u16(140) - 500:
        d.w16(10, e.u16(140) - 500)
    for i in range(1, n):
        d.w16(10 + 2 * i, d.u16(10))
        u = d.u16(10) * 4096 // 60
        rho = div64(t, d.s32(36 + 4 * (i + 1)) * 4096, d.s32(36 + 4 * i))
        rpm = div_pow2(s32(mul12_wide(u, rho) * 60), 12)
        d.w16(22 + 2 * i, rpm - 500 if d.u16(8) + 1000 < rpm else d.u16(8) + 500)


# --- Stages three and four ------------------------------------------------------

def stage_three(t, e, f):
    n = e.s16(0)
    f.w16(10, n)
    for i in range(n):
        r = div_pow2(s32(e.s32(12 + 4 * i) * 60), 12)
        f.w16(12 + 2 * i, q(r + 50, 100) * 100)
    power, power_rpm, torque, torque_rpm = 0, 0, 0, 0
    j = 0
    rpm, limit = f.s16(12), e.u16(140)
    while rpm <= limit:
        c = lookup(e, q(rpm * 4096, 60))
        tq = q(q(c * 10, 39) * 72329, 10000)
        kgf = div64(t, c * 4096, GRAVITY)
        metric = div64(t, mul12_wide(kgf, rpm) * 4096, POWER_DIVISOR)
        hp = q(metric * 1000, 1014)
        if j < n and f.s16(12 + 2 * j) == rpm:
            f.w16(44 + 2 * j, hp)
            f.w16(76 + 2 * j, tq)
            j += 1
        if tq > torque:
            torque, torque_rpm = tq, rpm
        if hp > power:
            power, power_rpm = hp, rpm
        rpm += 100
    f.w16(0, power), f.w16(2, power_rpm), f.w16(4, torque), f.w16(6, torque_rpm)


def stage_four(t, d, e, g):
    n = d.u8(2)
    g.w32(0, n)

    def speed(rpm, gear):
        u = rpm * 4096 // 60
        v = div64(t, u * 4096, d.s32(68 + 4 * gear))
        return mul12_wide(v, MPH) >> 12

    for gear in range(1, n + 1):
        low = 1000 if gear == 1 else d.u16(20 + 2 * gear)
        g.w16(2 + 2 * gear, low)
        g.w16(30 + 2 * gear, speed(low, gear))
        high = e.u16(140) if gear == n else d.u16(10 + 2 * gear)
        g.w16(16 + 2 * gear, high)
        g.w16(44 + 2 * gear, speed(high, gear))


def full_computation(block, table_a, table_b, kind_before=None):
    """The records after the full entry: (run, block, curve, drivetrain, figures, table)."""
    t = Run()
    p = Mem(0, bytearray(block))
    e = Mem(E_BASE, bytearray([MARK] * E_SIZE))
    d = Mem(D_BASE, bytearray([MARK] * D_SIZE))
    if kind_before is not None:
        d.w8(0, kind_before)
    f = Mem(0, bytearray([MARK] * F_SIZE))
    g = Mem(0, bytearray([MARK] * G_SIZE))
    stage_one(t, p, e)
    stage_two(t, p, d, e, table_a, table_b)
    stage_three(t, e, f)
    stage_four(t, d, e, g)
    return t, p, e, d, f, g


# --- Peak angle ---------------------------------------------------------------

def peak_angle(xs, ys):
    best, best_deg = 0, 90
    for deg in range(-45, 46):
        a = trunc_div(deg * 4096, 360)
        v = angle_value(xs, ys, 0, 0, a)
        c = sine((a & 0xFFF) + 1024)
        p = mul12_wide(v, c)
        if p > best:
            best, best_deg = p, deg
    return trunc_div(best_deg * 4096, 360)


# --- Cases ----------------------------------------------------------------------

# Draw rows: (target, at, width, lo, hi, step). Targets: 0 block offset; 1
# table A's word of kind `at` (0 front axle, 1 rear axle); 2 table B's (0
# rear radius, 1 front radius); 3 the drivetrain record's kind byte before
# the run. A row with step 1 adds its draw to the previous row's value; a
# byte drawn below 0 is 0. Block rows are drawn only for a plausible block.
BLOCK_T, TABLE_A_T, TABLE_B_T, KIND_T = range(4)


def draw_rows():
    rows = []

    def B(at, width, lo, hi, step=0): rows.append((BLOCK_T, at, width, lo, hi, step))
    # Engine: points, their speeds rising, torques, scale, low speed, rev limit (0: the last point's).
    B(86, 1, 1, 16)
    B(52, 1, 5, 25)
    for i in range(1, 16):
        B(52 + i, 1, 1, 14, 1)
    for i in range(16):
        B(318 + 2 * i, 2, 0, 4000)
    B(48, 1, 40, 200); B(19, 1, 40, 120); B(50, 1, -15, 95); B(44, 1, 0, 255)
    # Boost: none, one stage or two (zeros mark a stage off).
    B(45, 1, -10, 25)
    B(376, 1, -3, 80); B(377, 1, -3, 20); B(378, 1, -3, 40)
    B(379, 1, -30, 80); B(380, 1, -10, 20); B(381, 1, -10, 40)
    # Gearing: entry 0, then gears 1 to 7 falling, the final drive, the ratio percentage.
    B(24, 2, 2500, 4000)
    B(26, 2, 3000, 4200)
    for i in range(2, 8):
        B(24 + 2 * i, 2, -400, -150, 1)
    B(40, 2, 2500, 5200); B(42, 1, 1, 7); B(43, 1, 70, 130)
    # Shift speeds, axles, tyres, layout and its kinds.
    B(49, 1, 40, 100); B(93, 1, 80, 450)
    B(100, 1, 0, 40); B(101, 1, 0, 40)
    B(102, 1, 13, 20); B(103, 1, 13, 20); B(104, 1, 14, 32); B(105, 1, 14, 32)
    B(106, 1, 5, 14); B(107, 1, 5, 14)
    B(138, 1, 0, 5); B(81, 1, 0, 7); B(139, 1, 0, 255); B(281, 1, 0, 100)
    # The executable's tables and the record's old kind.
    for k in range(5):
        rows.append((TABLE_A_T, k, 4, 0, 1, 0))
    for k in range(5):
        rows.append((TABLE_B_T, k, 4, 0, 1, 0))
    rows.append((KIND_T, 0, 1, 0, 9, 0))
    return rows


ROWS_DRAWN = draw_rows()

# Case kinds: a plausible block; every byte random; all bytes 0xFF.
PLAUSIBLE, RAW, ONES = range(3)


def draw_case(seed, kind):
    rng = XorShift(seed)
    block = bytearray(rng.next() & 0xFF for _ in range(BLOCK_SIZE))
    if kind == ONES:
        block = bytearray([0xFF] * BLOCK_SIZE)
    p = Mem(0, block)
    table_a, table_b = [0] * 5, [0] * 5
    kind_before = 0
    prev = 0
    for target, at, width, lo, hi, step in ROWS_DRAWN:
        if target == BLOCK_T and kind != PLAUSIBLE:
            continue
        v = lo + rng.next() % (hi - lo + 1)
        if step:
            v += prev
        if width == 1 and v < 0:
            v = 0
        prev = v
        if target == BLOCK_T:
            p.put(at, width, v)
        elif target == TABLE_A_T:
            table_a[at] = v
        elif target == TABLE_B_T:
            table_b[at] = v
        else:
            kind_before = v
    return bytes(block), table_a, table_b, kind_before


def raw_seeds(first, count):
    """Seeds of random blocks with at least one curve point: a curve of none
    sends the lookup past the record, which no model can follow."""
    seeds, s = [], first
    while len(seeds) < count:
        if draw_case(s, RAW)[0][86] != 0:
            seeds.append(s)
        s += 1
    return seeds


CASES = ([(0x9E10 + i, PLAUSIBLE) for i in range(1000)] +
         [(s, RAW) for s in raw_seeds(0x4C00, 40)] +
         [(0x0FF0, ONES)])
FULL = [0, 1, 2, 3, 1000, 1040]  # cases written out whole


def run(index):
    seed, kind = CASES[index]
    block, table_a, table_b, kind_before = draw_case(seed, kind)
    return full_computation(block, table_a, table_b, kind_before)


# The end-to-end run's car: a 2.0-litre turbo coupe, its block as the car
# data's set-up record and garage record make it (gear ratios from the
# garage), on tables with the rear axle driven for kinds 0 and 2, the front
# for 1, 3 and 4, and the rear tyre for the road speed except kind 1's front.
E2E_TABLE_A = [REAR_AXLE, FRONT_AXLE, REAR_AXLE, FRONT_AXLE, FRONT_AXLE]
E2E_TABLE_B = [REAR_RADIUS, FRONT_RADIUS, REAR_RADIUS, REAR_RADIUS, REAR_RADIUS]


def e2e_block():
    p = Mem(0, bytearray(BLOCK_SIZE))
    speeds = [10, 20, 30, 40, 50, 60, 70, 75]
    torques = [1200, 1650, 2000, 2300, 2450, 2400, 2200, 0]  # the last taken from the one before
    p.w8(86, len(speeds))
    for i, (s, tq) in enumerate(zip(speeds, torques)):
        p.w8(52 + i, s)
        p.w16(318 + 2 * i, tq)
    p.w8(19, 85); p.w8(48, 100); p.w8(50, 0); p.w8(44, 120)
    p.w8(45, 8); p.w8(376, 40); p.w8(377, 5); p.w8(378, 12)  # one boost stage at 4,000 rpm
    ratios = [3300, 3500, 2100, 1450, 1100, 880, 0, 0]
    for i, r in enumerate(ratios):
        p.w16(24 + 2 * i, r)
    p.w16(40, 4100); p.w8(42, 5); p.w8(43, 100)
    p.w8(49, 70); p.w8(93, 250)
    p.w8(100, 20); p.w8(101, 28)
    p.w8(102, 17); p.w8(103, 17); p.w8(104, 21); p.w8(105, 23); p.w8(106, 9); p.w8(107, 8)
    p.w8(138, 0); p.w8(139, 60)
    return bytes(p.b)


# --- Output ---------------------------------------------------------------------

def hexes(data):
    return '"' + bytes(data).hex() + '"'


def peak_cases():
    rng = random.Random(0x5EA4)
    cases = []
    for i in range(60):
        n = 2 + i % 7
        xs = sorted(rng.sample(range(0, 1025), n))
        lo = -4000 if i % 4 == 0 else 0
        ys = [rng.randint(lo, 6000) for _ in range(n)]
        cases.append((xs, ys, peak_angle(xs, ys)))
    return cases


def main():
    out = ["// Generated by tests/game/tamain/cars/gen_perf.py. Do not edit.",
           "// The car-performance model's goldens: the draw table the harness runs, and",
           "// per case its seed, its kind and the digests (FNV-1a 64) of the parameter",
           "// block, the EngineCurve and the DrivetrainRecord (as the full computation's",
           "// frame leaves them), the EngineFigures and the GearSpeedTable afterwards.", ""]
    out.append("struct PerfDraw { uint8_t target; uint32_t at; uint8_t width; int32_t lo, hi; uint8_t step; };")
    out.append("const PerfDraw kPerfDraws[] = {")
    for target, at, width, lo, hi, step in ROWS_DRAWN:
        out.append(f"    {{{target}, {at}, {width}, {lo}, {hi}, {step}}},")
    out.append("};")
    out.append("")
    out.append(f"constexpr uint8_t kPerfMark = 0x{MARK:02x};")
    out.append("// kind: 0 plausible block, 1 random bytes, 2 all 0xFF.")
    out.append("struct PerfCase { uint32_t seed; uint8_t kind; uint64_t block, curve, drivetrain, figures, table;"
               " uint16_t div_zero, breaks, clamps; };")
    out.append("const PerfCase kPerfCases[] = {")
    full = []
    for i, (seed, kind) in enumerate(CASES):
        t, p, e, d, f, g = run(i)
        digests = ", ".join(f"0x{fnv1a64(m.b):016x}ull" for m in (p, e, d, f, g))
        out.append(f"    {{0x{seed:x}, {kind}, {digests}, {t.div_zero}, {t.breaks}, {t.clamps}}},")
        if i in FULL:
            full.append((i, p, e, d, f, g))
    out.append("};")
    out.append("")
    out.append("// Whole records of a few cases: block, curve, drivetrain, figures, table.")
    out.append("struct PerfFull { uint16_t index; const char* block; const char* curve; const char* drivetrain;"
               " const char* figures; const char* table; };")
    out.append("const PerfFull kPerfFull[] = {")
    for i, p, e, d, f, g in full:
        out.append(f"    {{{i},")
        out.append(",\n".join(f"     {hexes(m.b)}" for m in (p, e, d, f, g)) + "},")
    out.append("};")
    out.append("")

    block = e2e_block()
    t, p, e, d, f, g = full_computation(block, E2E_TABLE_A, E2E_TABLE_B)
    out.append("// The end-to-end car: its block before the run, the tables (A: 0 front axle,")
    out.append("// 1 rear; B: 0 rear radius, 1 front), and the records afterwards.")
    out.append(f"const char kPerfE2eBlock[] = {hexes(block)};")
    out.append(f"const uint8_t kPerfE2eTableA[5] = {{{', '.join(map(str, E2E_TABLE_A))}}};")
    out.append(f"const uint8_t kPerfE2eTableB[5] = {{{', '.join(map(str, E2E_TABLE_B))}}};")
    for name, m in (("Result", p), ("Curve", e), ("Drivetrain", d), ("Figures", f), ("Table", g)):
        out.append(f"const char kPerfE2e{name}[] = {hexes(m.b)};")
    out.append(f"constexpr uint32_t kPerfE2ePower = {f.u16(0)}, kPerfE2eDivZero = {t.div_zero},"
               f" kPerfE2eBreaks = {t.breaks};")
    out.append("")

    out.append("// Peak angle: cornering curves (x 0 .. 1,024, no extrapolation) and the angle found.")
    out.append("struct PeakCase { uint16_t n; int16_t xs[8], ys[8]; int32_t angle; };")
    out.append("const PeakCase kPeakCases[] = {")
    for xs, ys, angle in peak_cases():
        pad = [0] * (8 - len(xs))
        out.append(f"    {{{len(xs)}, {{{', '.join(map(str, xs + pad))}}}, {{{', '.join(map(str, ys + pad))}}}, {angle}}},")
    out.append("};")

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "perf_vectors.inc")
    with open(path, "w") as fh:
        fh.write("\n".join(out) + "\n")


def dump(index):
    t, p, e, d, f, g = run(index)
    seed, kind = CASES[index]
    print(f"case {index}: seed {seed:#x} kind {kind} div0 {t.div_zero} breaks {t.breaks} clamps {t.clamps}")
    print("block +50", p.u8(50), "points", e.s16(0), "rev limit", e.u16(140), "low", e.u16(142))
    print("xs", curve_points(e)[0])
    print("ys", curve_points(e)[1])
    print("top scale", e.s32(144), "boost", [e.s16(148 + 2 * k) for k in range(4)], e.s16(172))
    print("kind", d.u8(0), "gears", d.u8(2), "flag", d.u8(3), "share", d.s32(4))
    print("floor", d.u16(8), "shift", [d.u16(10 + 2 * i) for i in range(7)],
          "after", [d.u16(22 + 2 * i) for i in range(1, 7)])
    print("ratios", [d.s32(36 + 4 * i) for i in range(8)])
    print("per metre", [d.s32(68 + 4 * i) for i in range(8)])
    print("radius", d.s16(100), d.s16(102), "inverse", d.s16(104), d.s16(106), "width", d.s16(108), d.s16(110))
    print("figures", [f.s16(k) for k in (0, 2, 4, 6, 10)], [f.s16(12 + 2 * i) for i in range(16)])
    print("table", g.s32(0), [g.u16(2 + 2 * k) for k in range(1, 29)])


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--dump":
        dump(int(sys.argv[2]))
    else:
        main()

#!/usr/bin/env python3
"""Golden vectors for the car physics, worked out from its arithmetic rules.

An independent model in plain integers: the fixed-point forms (4.12
products on 32 and on 64 bits divided toward zero, the 16.16 step product),
the short curve (16-bit points, products cut on 32 bits, the processor's
32-bit quotient) and the long curve (32-bit points, products and quotients
on 64 bits, a zero divisor giving 0), the angle wrap and difference, and the
signed curve values of an angle and of a large scalar. Seeded random
well-formed curves of 1 to 16 points with both extrapolation flags, and
arguments across and beyond their ends. Later physics stages add their
models here. Writes tests/game/tamain/physics/physics_vectors.inc.

The car dynamics (drive train, axle slip and grip, axle integration and the
dynamics body's schedule) write tests/game/tamain/physics/dynamics_vectors.inc: seeded
random drive-train states, axles and (ground, axle) speed pairs, and a
two-car run of 120 frames from rest with the later stages doing nothing.

The simulation step's placement and pace balancing write
tests/game/tamain/physics/simstep_vectors.inc: seeded rotated and extreme car frames
placed twice, and seeded order-neighbour and two-car pace cases across the
pace modes, the gap thresholds and the lap boundary.

The car contact (the driver, the wall-tested moves with the wall response
and the scrape value, the pair proximity) writes
tests/game/tamain/physics/contact_vectors.inc: seeded wall responses, scrapes and car
pairs, and two runs of 300 frames against the walls of the course model's
courses (tests/game/tamain/course/gen_course.py, whose edge crossing is the wall test).

    python3 tests/game/tamain/physics/gen_physics.py
"""

import math
import os
import random

import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "maths"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cars"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "course"))
# The integer helpers the maths model already has.
from gen_math_vectors import s16, s32, trunc_div, M32
from gen_math_vectors import sine as table_sine


# --- Fixed-point forms ------------------------------------------------------

def div_pow2(v, n):
    """v / 2^n toward zero."""
    return trunc_div(v, 1 << n)


def mul12(a, b):
    """a x b / 4096 on the product's low 32 bits."""
    return div_pow2(s32(a * b), 12)


def mul12_wide(a, b):
    """a x b / 4096 on the whole product, low 32 bits kept."""
    return s32(div_pow2(a * b, 12))


def step_mul(a, b):
    """The 16.16 step product on the low 32 bits."""
    return div_pow2(s32(a * b), 16)


def quot32(n, d):
    """The processor's signed 32-bit quotient."""
    n, d = s32(n), s32(d)
    if d == 0:
        return 1 if n < 0 else -1
    if n == -0x80000000 and d == -1:
        return n
    return trunc_div(n, d)


# --- Curves -----------------------------------------------------------------

def search(xs, x, last):
    """Segment search inside (X[0], X[last]): (k, exact, lo == hi)."""
    lo, hi = 0, last
    if hi >= 4:
        while True:
            mid = (lo + hi) >> 1
            if x < xs[mid]:
                hi = mid
            elif x == xs[mid]:
                return mid, True, False
            else:
                lo = mid
            if hi - lo < 4:
                break
    k = lo
    while k != hi and x >= xs[k]:
        k += 1
    return k, False, lo == hi


def short_curve(xs, ys, low, high, arg):
    """The 16-bit curve at the low 16 bits of arg, signed."""
    x = s16(arg)
    last = len(xs) - 1

    def whole(a, b):
        return s32(mul12(a, b) << 12)

    def extend(a, b):
        return ys[a] + quot32(whole(x - xs[a], ys[b] - ys[a]), xs[b] - xs[a])

    if x <= xs[0]:
        y = ys[0] if (x == xs[0] or not low) else extend(1, 0)
    elif x >= xs[last]:
        y = ys[last] if (x == xs[last] or not high) else extend(last - 1, last)
    else:
        k, exact, _ = search(xs, x, last)
        d = x - xs[k - 1]
        if exact:
            y = ys[k]
        elif d == 0:
            y = ys[k - 1]
        else:
            m = s32(whole(ys[k], d) + whole(xs[k] - x, ys[k - 1]))
            y = quot32(m, xs[k] - xs[k - 1])
    return s16(y)


def long_curve(xs, ys, low, high, x):
    """The 32-bit curve at the signed 32-bit x."""
    x = s32(x)
    last = len(xs) - 1

    def div(m, d):
        d = s32(d)
        return 0 if d == 0 else s32(trunc_div(s32(m) * 4096, d))

    def extend(a, b):
        return s32(ys[a] + div(mul12_wide(s32(x - xs[a]), s32(ys[b] - ys[a])), xs[b] - xs[a]))

    if x <= xs[0]:
        return ys[0] if (x == xs[0] or not low) else extend(1, 0)
    if x >= xs[last]:
        return ys[last] if (x == xs[last] or not high) else extend(last - 1, last)
    k, exact, collapsed = search(xs, x, last)
    if exact or collapsed:
        return ys[k]
    d = s32(x - xs[k - 1])
    if d == 0:
        return ys[k - 1]
    m = s32(mul12_wide(ys[k], d) + mul12_wide(ys[k - 1], s32(xs[k] - x)))
    return div(m, s32(xs[k] - xs[k - 1]))


# --- Angles and signed values ----------------------------------------------

def wrap(a):
    a = s32(a)
    if a < -2048:
        a += 4096
        while a < -2048:
            a += 4096
    elif a >= 2048:
        while a >= 2048:
            a -= 4096
    return a


def difference(a, b):
    d = wrap(a) - wrap(b)
    if d >= 2048:
        d -= 4096
    elif d < -2048:
        d += 4096
    return d


def angle_value(xs, ys, low, high, angle):
    """The odd curve of an angle: a quarter turn folded, the sign following."""
    a = wrap(angle)
    if a < -1024:
        x, sign = a + 2048, -1
    elif a < 0:
        x, sign = -a, -1
    elif a < 1024:
        x, sign = a, 1
    else:
        x, sign = 2048 - a, 1
    return s32(sign * short_curve(xs, ys, low, high, x))


def scalar_value(xs, ys, low, high, v):
    """The odd curve of a large scalar: |v| / 8, at most 32,767."""
    v = s32(v)
    if v == 0:
        return 0
    m = s32(-v if v < 0 else v)  # -2^31 stays negative: the game compares it signed
    arg = 32767 if m > 0x3FFFF else s32((m & ~7) << 13) >> 16
    g = short_curve(xs, ys, low, high, arg)
    return s32(-g if v < 0 else g)


# --- Cases ------------------------------------------------------------------

def random_curve(rng, n, lo, hi, ylo, yhi):
    """n strictly increasing xs within [lo, hi] and ys within [ylo, yhi]."""
    xs = sorted(rng.sample(range(lo, hi + 1), n))
    ys = [rng.randint(ylo, yhi) for _ in range(n)]
    return xs, ys


def arguments(rng, xs, count, lo, hi):
    """Every point's x, then arguments across and beyond the ends."""
    span = max(xs[-1] - xs[0], 16)
    out = list(xs)
    for _ in range(count):
        out.append(max(lo, min(hi, rng.randint(xs[0] - span, xs[-1] + span))))
    return out


def flags(rng, n):
    """Random extrapolation flags; a one-point curve has none."""
    return (rng.randint(0, 1), rng.randint(0, 1)) if n >= 2 else (0, 0)


def arr(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def curve_line(xs, ys, low, high):
    pad = [0] * (16 - len(xs))
    return f"    {{{len(xs)}, {low}, {high}, {arr(xs + pad)}, {arr(ys + pad)}}},"


def emit_curves(out, name, curves):
    """kNameCurves and kNameCases from (xs, ys, low, high, [(x, y) ...]) entries."""
    out.append(f"const CurveVector k{name}Curves[] = {{")
    out += [curve_line(xs, ys, low, high) for xs, ys, low, high, _ in curves]
    out.append("};")
    out.append(f"const CurveCase k{name}Cases[] = {{")
    for i, (*_, cases) in enumerate(curves):
        out += [f"    {{{i}, {x}, {y}}}," for x, y in cases]
    out.append("};")


# --- Car dynamics -----------------------------------------------------------
# The drive train, the axles' slip, grip and integration, and the dynamics
# body's schedule with every stage not modelled here doing nothing.

def div64(n, d):
    """The game's signed 64-bit division, its low word: 0 for a zero divisor."""
    return 0 if d == 0 else s32(trunc_div(n, d))


def div12(a, d):
    """(a x 4096) / d on 64 bits, a and d signed 32-bit."""
    return div64(s32(a) * 4096, s32(d))


def step_mul_wide(h, v):
    """The 16.16 step product on the whole product."""
    return s32(div_pow2(s32(h) * s32(v), 16))


# The roles and splits the labels of the drive-layout tables stand for, and
# the tables the test kit plants (synthetic): 0 rear drive, 1 front drive,
# 2 four-wheel with a viscous coupling, 3 four-wheel with a fixed split,
# 4 four-wheel with a speed-sensing split.
ROLES = {"rear": (0, 8), "front": (8, 0), "front_coupled": (8, 4), "rear_coupled": (4, 8)}
LAYOUTS = [  # roles, engaged split, clutch axle, engaging split
    ("rear", "rear", "rear", "rear"),
    ("front", "front", "front", "front"),
    ("front_coupled", "viscous", "front", "viscous"),
    ("rear_coupled", "gain", "rear", "gain"),
    ("rear_coupled", "sensing", "rear", "rear"),
]


class Car:
    """The CarObject fields the dynamics stages modelled here read and write."""

    def __init__(self, **fields):
        self.state = 0
        self.gear = 1
        self.layout = 0
        self.rev_limiter = 0
        self.axle_drive = [0, 0]
        self.forward_speed = 0
        self.brake_axle = [0, 0]
        self.extra_brake_input = 0
        self.brake_gain = [0, 0]
        self.extra_brake_gain = 0
        self.coupling_gain = 0
        self.wheel_radius = [0, 0]
        self.wheel_radius_inverse = [0, 0]
        self.axle_inertia = [0, 0]
        self.axle_speed = [0, 0]
        self.gear_torque_ratio = [0] * 8
        self.gear_ratio = [0] * 8
        self.gear_drive_gain = [0] * 8
        self.engine_speed = 0
        self.engine_rev_gain = 0
        self.clutch_capacity_shift = 0
        self.clutch_capacity = 0
        self.throttle = 0
        self.rpm = 0
        self.rev_limit_rpm = 0
        self.full_torque = 0
        self.friction_torque = 0
        self.contact_weight = [0] * 4
        self.wheel_load = [0] * 4
        self.body_mass = 0
        self.axle_mass = [0, 0]
        self.grip_curve = [None, None]  # (xs, ys, low, high)
        self.wheel_slip = [0] * 4
        self.traction_force = [0, 0]
        self.braking_force = [0, 0]
        self.step_time = 0
        self.engine_curve = None
        self.engine_drag_coeff = 0
        for k, v in fields.items():
            setattr(self, k, v)


class Scratch:
    """A car's DynamicsScratch: it keeps what the last stage left."""

    def __init__(self):
        self.slip_axle = [0, 0]
        self.drive = [0, 0]
        self.brake = [0, 0]
        self.traction = [0, 0]
        self.braking = [0, 0]
        self.regime = [0, 0]
        self.sign = [0, 0]
        self.ratio = [0, 0]
        self.grip = [0, 0]
        self.clutch_engine = 0
        self.clutch_axle = 0
        self.inverse_mass = 0
        self.ground = 0
        self.slip_ground = 0
        self.rolling_drag = 0


def engine_torque(c):
    """The engine's torque without a boost model: friction alone while the
    rev limiter cuts."""
    if c.rev_limiter == 0 and c.rpm >= c.rev_limit_rpm:
        c.rev_limiter = 1
    elif c.rev_limiter == 1 and c.rpm < c.rev_limit_rpm - 500:
        c.rev_limiter = 0
    if c.rev_limiter != 0:
        return s32(-c.friction_torque)
    return s32(mul12_wide(s32(c.full_torque + c.friction_torque), c.throttle) - c.friction_torque)


def torque_split(label, t, cc, c):
    if label == "front":
        return [t, 0]
    if label == "viscous":
        return [s32(t - cc), cc]
    if label == "rear":
        return [0, t]
    if label == "gain":
        f = mul12_wide(t, c.coupling_gain)
        return [f, s32(t - f)]
    # the speed-sensing split
    a = c.axle_speed[1]
    d = s32(a - c.axle_speed[0])
    if a < 0:
        d, a = s32(-d), s32(-a)
    if d < 1:
        return [0, t]
    f = 4096 if a >= 45520 else trunc_div(s32(a << 12), 45520)
    share = min(div_pow2(mul12_wide(f, d), 4), 2048)
    front = mul12_wide(t, share)
    c.axle_drive[0] = 4
    return [front, s32(t - front)]


def drive_train(c, x, h, request):
    x.clutch_axle = 0
    x.clutch_engine = 0
    if c.state == 0 and request == 1:
        c.state = 2 if ((c.forward_speed + 11380) & M32) < 22761 else 3
    elif c.state == 1 and request == 0:
        c.state = 0
    x.brake[0] = mul12_wide(c.brake_axle[0], c.brake_gain[0])
    x.brake[1] = s32(mul12_wide(c.brake_axle[1], c.brake_gain[1]) +
                     mul12_wide(c.extra_brake_input, c.extra_brake_gain))
    g = c.gear
    reverse = g == 0
    ratio = c.gear_torque_ratio[g]
    if c.state == 0:
        x.drive = [0, 0]
        c.axle_drive = [0, 0]
    else:
        cc = 0
        if c.layout == 2:
            u = mul12_wide(c.wheel_radius[1], c.wheel_radius_inverse[0])
            cc = mul12_wide(s32(mul12_wide(u, c.axle_speed[0]) - c.axle_speed[1]), c.coupling_gain)
        lay = LAYOUTS[c.layout] if c.layout < 5 else None
        if lay:
            c.axle_drive = list(ROLES[lay[0]])
        if c.state == 1:
            t = mul12_wide(engine_torque(c), ratio)
            if reverse:
                t = s32(-t)
            if lay:
                x.drive = torque_split(lay[1], t, cc, c)
        else:
            engine = c.engine_speed
            x.clutch_engine = engine
            axle = 0
            if lay:
                speed = c.axle_speed[1] if lay[2] == "rear" else c.axle_speed[0]
                axle = mul12_wide(c.gear_ratio[g], speed)
                if reverse:
                    axle = s32(-axle)
                x.clutch_axle = axle
            if c.state == 3:
                c.throttle = 0 if axle < engine else 4096
            k = c.clutch_capacity_shift if c.state == 3 else c.clutch_capacity
            if engine < axle:
                k = -k
            e = engine_torque(c)
            c.engine_speed = s32(c.engine_speed +
                                 step_mul_wide(h, mul12_wide(s32(e - k), c.engine_rev_gain)))
            t = mul12_wide(-k if reverse else k, ratio)
            if lay:
                x.drive = torque_split(lay[3], t, cc, c)
    mass = c.body_mass & 0xFFFF
    for j in (0, 1):
        roles = c.axle_drive[j]
        if x.brake[j] != 0:
            roles |= 2
        if c.contact_weight[2 * j] == 0 and c.contact_weight[2 * j + 1] == 0:
            roles |= 1
        c.axle_drive[j] = roles
        if roles & 0x0D == 0:
            mass += c.axle_mass[j]
    x.inverse_mass = quot32(1 << 24, s16(mass))


def axle_slip(ground, speed):
    """(slip_ratio, slip_sign, slip_regime) of one axle."""
    S, V = s32(ground), s32(speed)
    d = s32(S - V)
    if ((V + 568) & M32) < 1137:
        ratio = 0 if V == S else 4096
        sign = -1 if V < S else (1 if V > S else 0)
        regime = -1
    elif V < 0:
        if S < V:
            ratio, sign, regime = div12(d, S), 1, -1
        else:
            ratio, sign, regime = div12(d, V), -1, 1
    elif S <= V:
        ratio, sign, regime = div12(d, V), 1, 1
    else:
        ratio, sign, regime = div12(d, S), -1, -1
    ratio = max(-4096, min(4096, s16(ratio)))
    u = V if regime > 0 else S
    m = s32(-u) if u < 0 else u
    if m < 22760:
        ratio = mul12_wide(ratio, div12(m, 22760))
    return s16(ratio), sign, regime


def slip_and_grip(c, x):
    x.slip_ground = x.ground
    for j in (0, 1):
        x.slip_axle[j] = c.axle_speed[j]
        x.ratio[j], x.sign[j], x.regime[j] = axle_slip(x.ground, c.axle_speed[j])
        c.wheel_slip[2 * j] = c.wheel_slip[2 * j + 1] = x.ratio[j]
    for j in (0, 1):
        x.grip[j] = short_curve(*c.grip_curve[j], x.ratio[j])
    for j in (0, 1):
        load = s32(c.wheel_load[2 * j] + c.wheel_load[2 * j + 1])
        force = mul12_wide(x.grip[j], load)
        if x.sign[j] == -1:
            force = s32(-force)
        x.traction[j], x.braking[j] = (force, 0) if x.regime[j] >= 1 else (0, force)
    c.traction_force = list(x.traction)
    c.braking_force = list(x.braking)


def integrate(c, x, j, h):
    """Axle j over the half step h."""
    g = c.gear
    r = c.wheel_radius[j]
    ratio = c.gear_torque_ratio[g]
    inertia = c.axle_inertia[j]
    roles = c.axle_drive[j]
    if roles & 0x0C:
        torque = s32(mul12_wide(s32(-(x.traction[j] + x.braking[j])), r) + x.drive[j])
        q = div12(torque, ratio)
        a = mul12_wide(c.gear_drive_gain[g], s32(q << 10)) if roles & 8 else div12(q, inertia)
        c.axle_speed[j] = s32(c.axle_speed[j] + mul12_wide(step_mul_wide(h, a), r))
    if roles & 2:
        a = div12(div12(x.brake[j], ratio), inertia)
        d = mul12_wide(step_mul_wide(h, a), r)
        v = c.axle_speed[j]
        if v >= 1:
            v = s32(v - d)
            c.axle_speed[j] = 0 if v < 0 else v
        elif v <= -1:
            v = s32(v + d)
            c.axle_speed[j] = 0 if v >= 1 else v


def overshoot_clamp(c, x):
    for j in (0, 1):
        if c.axle_drive[j] == 0:
            continue
        s, g, t = x.slip_axle[j], x.slip_ground, x.ground
        if s < g:
            c.axle_speed[j] = min(c.axle_speed[j], t)
        elif s > g:
            c.axle_speed[j] = max(c.axle_speed[j], t)


def dynamics_body(cars, scratch, requests):
    """One run of the body; every stage this model leaves out does nothing,
    and the speeds stay 0, so the rolling drag is 0 without its curve."""
    for c, x, r in zip(cars, scratch, requests):
        drive_train(c, x, c.step_time, r)
        assert c.forward_speed == 0
        x.rolling_drag = 0
    for c, x in zip(cars, scratch):
        x.ground = c.forward_speed
    for c, x in zip(cars, scratch):
        slip_and_grip(c, x)
    for c, x in zip(cars, scratch):
        h1 = c.step_time >> 1
        integrate(c, x, 0, h1)
        integrate(c, x, 1, h1)
        overshoot_clamp(c, x)
    for c, x in zip(cars, scratch):
        slip_and_grip(c, x)
    for c, x in zip(cars, scratch):
        h2 = c.step_time - (c.step_time >> 1)
        integrate(c, x, 0, h2)
        integrate(c, x, 1, h2)
        overshoot_clamp(c, x)


# The run from rest: two cars, rear and front drive, in first gear at full
# throttle with the clutch asked to engage; contact weights and loads fixed.
STEP_30FPS = 2184
RUN_FRAMES = 120


def run_cars():
    grip = ([-4096, -1024, -300, 0, 300, 1024, 4096], [2800, 3400, 4096, 0, 4096, 3400, 2800], 0, 0)
    engine = ([0, 50000, 150000, 300000, 450000], [1500, 2600, 3200, 2900, 1000], 0, 0)
    common = dict(
        body_mass=1200, axle_mass=[60, 70], wheel_radius=[1229, 1270], wheel_radius_inverse=[13332, 12900],
        axle_inertia=[40, 45], coupling_gain=2048,
        gear_torque_ratio=[-13000, 12288, 8192, 6144, 4915, 4096, 0, 0],
        gear_ratio=[-24000, 24000, 16000, 12000, 9600, 8000, 0, 0],
        gear_drive_gain=[24, 24, 30, 36, 40, 44, 0, 0],
        engine_rev_gain=327680, clutch_capacity_shift=2400, brake_gain=[30000, 20000],
        extra_brake_gain=25000, rev_limit_rpm=7000, engine_drag_coeff=40,
        gear=1, throttle=4096, rpm=800, engine_speed=54613, step_time=STEP_30FPS,
        contact_weight=[9000, 9000, 8000, 8000], wheel_load=[10000, 10000, 10000, 10000],
        engine_curve=engine, grip_curve=[grip, grip])
    return [Car(layout=0, clutch_capacity=2000, **common),
            Car(layout=1, clutch_capacity=1800, **common)]


# --- Car dynamics cases ----------------------------------------------------

def dynamics_vectors():
    rng = random.Random(0xD7A1)
    out = ["// Generated by tests/game/tamain/physics/gen_physics.py. Do not edit.",
           "// The car dynamics model's goldens: drive train, axle slip, axle integration and a run from rest.",
           ""]

    def pick(*ranges):
        lo, hi = rng.choice(ranges)
        return rng.randint(lo, hi)

    def wide():
        return pick((-4096, 4096), (-70000, 70000), (-0x80000000, 0x7FFFFFFF))

    out.append("struct DriveCase {")
    out.append("  uint8_t state, request, gear, layout, limiter, roles[2];")
    out.append("  int32_t h, forward_speed;")
    out.append("  int16_t brake_axle[2], extra_input;")
    out.append("  int32_t brake_gain[2], extra_gain, coupling_gain;")
    out.append("  int16_t radius1, radius_inverse0;")
    out.append("  int32_t axle_speed[2], torque_ratio, gear_ratio, engine_speed, rev_gain;")
    out.append("  int16_t capacity_shift, capacity, throttle, rpm;")
    out.append("  uint16_t rev_limit;")
    out.append("  int32_t full_torque, friction_torque, contact_weight[4];")
    out.append("  uint16_t body_mass;")
    out.append("  int16_t axle_mass[2];")
    out.append("  // after the stage")
    out.append("  uint8_t out_state, out_limiter, out_roles[2];")
    out.append("  int16_t out_throttle;")
    out.append("  int32_t out_engine_speed, drive[2], brake[2], clutch_engine, clutch_axle, inverse_mass;")
    out.append("};")
    out.append("const DriveCase kDriveCases[] = {")
    for n in range(400):
        c = Car(state=rng.randint(0, 3), gear=rng.randint(0, 5), layout=rng.randint(0, 6),
                rev_limiter=rng.randint(0, 1), axle_drive=[rng.randint(0, 15), rng.randint(0, 15)])
        request = rng.choice((0, 1, 1, 2))
        h = pick((1092, 2184), (-3000, 3000), (0, 70000))
        c.forward_speed = pick((-11381, -11379), (11379, 11381), (-200000, 200000))
        c.brake_axle = [rng.choice((0, rng.randint(0, 4096))) for _ in range(2)]
        c.extra_brake_input = rng.choice((0, 0, 4096, rng.randint(-4096, 4096)))
        c.brake_gain = [pick((0, 100000), (-0x80000000, 0x7FFFFFFF)) for _ in range(2)]
        c.extra_brake_gain = pick((0, 100000), (-0x80000000, 0x7FFFFFFF))
        c.coupling_gain = pick((0, 4096), (-0x80000000, 0x7FFFFFFF))
        c.wheel_radius = [0, rng.randint(-32768, 32767)]
        c.wheel_radius_inverse = [rng.randint(-32768, 32767), 0]
        c.axle_speed = [wide(), wide()]
        if rng.random() < 0.3:
            c.axle_speed[1] = s32(c.axle_speed[0] + rng.randint(-60000, 60000))
        torque_ratio = pick((-20000, 20000), (-0x80000000, 0x7FFFFFFF))
        gear_ratio = pick((-30000, 30000), (-0x80000000, 0x7FFFFFFF))
        c.gear_torque_ratio[c.gear] = torque_ratio
        c.gear_ratio[c.gear] = gear_ratio
        c.engine_speed = pick((0, 500000), (-0x80000000, 0x7FFFFFFF))
        c.engine_rev_gain = pick((0, 1000000), (-0x80000000, 0x7FFFFFFF))
        c.clutch_capacity_shift = rng.randint(-32768, 32767)
        c.clutch_capacity = rng.randint(-32768, 32767)
        c.throttle = rng.choice((0, 4096, rng.randint(-32768, 32767)))
        c.rev_limit_rpm = rng.randint(0, 9000)
        c.rpm = rng.choice((c.rev_limit_rpm, c.rev_limit_rpm - 500, c.rev_limit_rpm - 501,
                            rng.randint(-32768, 32767)))
        c.rpm = s16(c.rpm)
        c.full_torque = pick((0, 5000), (-0x80000000, 0x7FFFFFFF))
        c.friction_torque = pick((0, 2000), (-0x80000000, 0x7FFFFFFF))
        c.contact_weight = [rng.choice((0, rng.randint(-100000, 100000))) for _ in range(4)]
        c.body_mass = rng.choice((1200, 0, rng.randint(0, 0xFFFF)))
        c.axle_mass = [rng.randint(-32768, 32767) for _ in range(2)]
        if c.body_mass == 0 and rng.random() < 0.5:
            c.axle_mass = [0, 0]  # m = 0: the console's quotient
        inputs = (c.state, request, c.gear, c.layout, c.rev_limiter, list(c.axle_drive), h, c.forward_speed,
                  list(c.brake_axle), c.extra_brake_input, list(c.brake_gain), c.extra_brake_gain,
                  c.coupling_gain, c.wheel_radius[1], c.wheel_radius_inverse[0], list(c.axle_speed),
                  torque_ratio, gear_ratio, c.engine_speed, c.engine_rev_gain, c.clutch_capacity_shift,
                  c.clutch_capacity, c.throttle, c.rpm, c.rev_limit_rpm, c.full_torque, c.friction_torque,
                  list(c.contact_weight), c.body_mass, list(c.axle_mass))
        x = Scratch()
        x.drive = [0x5A5A5A5A, 0x5A5A5A5A]  # what a layout of 5 or more leaves: the test's fill
        drive_train(c, x, h, request)
        outputs = (c.state, c.rev_limiter, list(c.axle_drive), s16(c.throttle), c.engine_speed,
                   [s32(v) for v in x.drive], list(x.brake), x.clutch_engine, x.clutch_axle, x.inverse_mass)
        fields = [arr(v) if isinstance(v, list) else str(v) for v in inputs + outputs]
        out.append("    {" + ", ".join(fields) + "},")
    out.append("};")
    out.append("")

    out.append("struct AxleCase {")
    out.append("  uint8_t axle, roles, gear;")
    out.append("  int32_t h;")
    out.append("  int16_t radius, inertia;")
    out.append("  int32_t torque_ratio, drive_gain, drive, brake, traction, braking, speed, out_speed;")
    out.append("};")
    out.append("const AxleCase kAxleCases[] = {")
    for n in range(800):
        j = rng.randint(0, 1)
        c = Car(gear=rng.randint(0, 7))
        c.axle_drive[j] = rng.choice((0, 2, 4, 6, 8, 10, 12, 14, rng.randint(0, 255)))
        h = pick((0, 1), (1092, 1092), (-2000, 2000), (0, 40000))
        c.wheel_radius[j] = pick((1000, 1400), (-32768, 32767))
        c.axle_inertia[j] = rng.choice((pick((20, 80), (-32768, 32767)),) * 60 + (0,))
        ratio = rng.choice((pick((4000, 14000), (-0x80000000, 0x7FFFFFFF)),) * 60 + (0,))
        c.gear_torque_ratio[c.gear] = ratio
        c.gear_drive_gain[c.gear] = pick((10, 50), (-0x80000000, 0x7FFFFFFF))
        x = Scratch()
        x.drive[j] = pick((-10000, 10000), (-0x80000000, 0x7FFFFFFF))
        x.brake[j] = pick((0, 30000), (-0x80000000, 0x7FFFFFFF))
        x.traction[j] = pick((-20000, 20000), (-0x80000000, 0x7FFFFFFF))
        x.braking[j] = pick((-20000, 20000), (-0x80000000, 0x7FFFFFFF))
        c.axle_speed[j] = rng.choice((0, 1, -1, pick((-200, 200), (-200000, 200000), (-0x80000000, 0x7FFFFFFF))))
        speed = c.axle_speed[j]
        integrate(c, x, j, h)
        out.append(f"    {{{j}, {c.axle_drive[j]}, {c.gear}, {h}, {c.wheel_radius[j]}, {c.axle_inertia[j]}, "
                   f"{ratio}, {c.gear_drive_gain[c.gear]}, {x.drive[j]}, {x.brake[j]}, {x.traction[j]}, "
                   f"{x.braking[j]}, {speed}, {c.axle_speed[j]}}},")
    out.append("};")
    out.append("")

    # (S, V, ratio, sign, regime), ten cases a line
    out.append("// Flat: ground speed, axle speed, slip_ratio, slip_sign, slip_regime.")
    out.append("const int32_t kSlipCases[] = {")
    edges = [-0x80000000, -22761, -22760, -22759, -569, -568, 0, 568, 569, 22759, 22760, 0x7FFFFFFF]
    line = []
    for n in range(10000):
        if n < len(edges) ** 2:
            S, V = edges[n // len(edges)], edges[n % len(edges)]
        else:
            S = pick((-1200, 1200), (-30000, 30000), (-300000, 300000), (-0x80000000, 0x7FFFFFFF))
            V = rng.choice((S, s32(S + rng.randint(-2000, 2000)),
                            pick((-1200, 1200), (-30000, 30000), (-300000, 300000), (-0x80000000, 0x7FFFFFFF))))
        ratio, sign, regime = axle_slip(S, V)
        line += [S, V, ratio, sign, regime]
        if len(line) == 50:
            out.append("    " + ", ".join(str(v) for v in line) + ",")
            line = []
    out.append("};")
    out.append("")

    # The run from rest.
    cars = run_cars()
    out.append("// The run's cars (CarSetup of tests/game/tamain/car_builder.h): rear drive (car 0)")
    out.append("// and front drive (car 1).")
    out.append("const CarSetup kRunSetups[] = {")
    for c in cars:
        grip, engine = c.grip_curve[0], c.engine_curve
        out.append(f"    {{.body_mass = {c.body_mass}, .axle_mass = {arr(c.axle_mass)},")
        out.append(f"     .wheel_radius = {arr(c.wheel_radius)}, .wheel_radius_inverse = {arr(c.wheel_radius_inverse)},")
        out.append(f"     .axle_inertia = {arr(c.axle_inertia)}, .drive_layout = {c.layout}, .gear_count = 5,")
        out.append(f"     .coupling_gain = {c.coupling_gain}, .gear_torque_ratio = {arr(c.gear_torque_ratio)},")
        out.append(f"     .gear_ratio = {arr(c.gear_ratio)}, .gear_drive_gain = {arr(c.gear_drive_gain)},")
        out.append(f"     .engine_rev_gain = {c.engine_rev_gain}, .clutch_capacity_shift = {c.clutch_capacity_shift},")
        out.append(f"     .clutch_capacity = {c.clutch_capacity}, .brake_gain = {arr(c.brake_gain)},")
        out.append(f"     .extra_brake_gain = {c.extra_brake_gain}, .rev_limit_rpm = {c.rev_limit_rpm},")
        out.append(f"     .idle_rpm = {c.rpm}, .engine_drag_coeff = {c.engine_drag_coeff},")
        out.append(f"     .engine_torque = {{{arr(engine[0])}, {arr(engine[1])}}},")
        out.append(f"     .grip = {{{{{arr(grip[0])}, {arr(grip[1])}}}, {{{arr(grip[0])}, {arr(grip[1])}}}}}}},")
    out.append("};")
    c = cars[0]
    out.append("struct RunState {")
    out.append("  uint8_t gear;")
    out.append("  int16_t throttle;")
    out.append("  int32_t engine_speed, step_time, contact_weight[4], wheel_load[4];")
    out.append("};")
    out.append("// Both cars' state at the start: first gear, full throttle, at rest.")
    out.append(f"const RunState kRunState = {{{c.gear}, {c.throttle}, {c.engine_speed}, {c.step_time}, "
               f"{arr(c.contact_weight)}, {arr(c.wheel_load)}}};")
    out.append("// Per frame and car: engine_speed, clutch_state, axle speeds, slip ratios,")
    out.append("// traction and braking forces of both axles, after the body.")
    out.append("struct RunFrame {")
    out.append("  int32_t engine_speed;")
    out.append("  uint8_t clutch_state;")
    out.append("  int32_t axle_speed[2];")
    out.append("  int16_t slip_ratio[2];")
    out.append("  int32_t traction[2], braking[2];")
    out.append("};")
    out.append("const RunFrame kRunFrames[][2] = {")
    scratch = [Scratch(), Scratch()]
    for frame in range(RUN_FRAMES):
        for c in cars:
            c.full_torque = long_curve(*c.engine_curve, c.engine_speed)
            c.friction_torque = mul12_wide(c.engine_speed, c.engine_drag_coeff)
        dynamics_body(cars, scratch, [1, 1])
        rows = []
        for c, x in zip(cars, scratch):
            rows.append("{" + ", ".join(str(v) for v in [
                c.engine_speed, c.state, arr(c.axle_speed), arr(x.ratio),
                arr(c.traction_force), arr(c.braking_force)]) + "}")
        out.append("    {" + ", ".join(rows) + "},")
    out.append("};")

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dynamics_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


# --- Engine speed and gears, wall force, longitudinal speed, wheel work ------
# Written to tests/game/tamain/physics/engine_vectors.inc: 10,000 seeded states per stage,
# drawn on both sides from the field tables written there with one xorshift32
# generator, each case held as a word-wise FNV-1a hash of its outputs (the
# inputs and outputs of case n of a stage: --case STAGE n); and a manual car's
# run over 1,800 frames at full throttle with shifts, then full brake,
# through the body's whole schedule.

def s8(v):
    v &= 0xFF
    return v - 0x100 if v & 0x80 else v


ENGINE_AXLE = {0x8005B558: 1, 0x8005B578: 0}  # the label's axle
UPSHIFT_REAR, UPSHIFT_ALL, UPSHIFT_FRONT = 0x80067B2C, 0x80067B6C, 0x80067BB4


def rpm_speed(rpm):
    """rpm (non-negative) as an engine speed, rev/s in 4.12."""
    return rpm * 4096 // 60


def gear_select(c, reverse, shift):
    """The gear car c asks for, -1 to keep its gear; shift_latch moves."""
    g, count = c.gear, c.gear_count
    if c.hold_timer != 0:
        return -1 if g == 1 else 1
    ai = c.ai_mode != 0
    mode = 0 if ai else c.gearbox_mode
    if mode > 1:
        return -1
    if reverse != 0:
        return -1 if g == 0 else 0
    if mode == 1:
        if g == 0 and c.throttle_request != 0:
            return 1
        if c.shift_latch != 0:
            c.shift_latch -= 1
            if c.shift_latch == 0 and shift != 0:
                c.shift_latch = 1
            return -1
        if shift > 0 and g < count:
            c.shift_latch = 1
            return g + 1
        if shift < 0 and g > 1:
            c.shift_latch = 1
            return g - 1
        return -1
    v = c.forward_speed
    if g == 0 and v >= 1139:
        return 1
    if c.throttle != 0 and v < 1138:
        return -1 if g == 1 else 1
    if 0 < g < count:
        if div64(rpm_speed(c.rev_limit_rpm + 1000) << 12, c.gear_ratio[g]) < v:
            return g + 1
    if c.state != 1 or g == 0:
        return -1
    if g == 1:
        if count == 1:
            return -1
        up, down = c.shift_rpm[1], -0x7FFFFFFF
    else:
        up = c.shift_rpm[g] if g < count else 0x7FFFFFFF
        down = c.shift_rpm[5 + g]  # downshift_rpm follows the five upshift_rpm
    if c.rpm < down:
        waits = c.driver_kind == 2 or ai
        return -1 if waits and c.shift_latch != 0 else g - 1
    if c.rpm <= up or c.layout >= 5:
        return -1

    def grips(w, threshold):
        return c.contact[w] != 0 and c.wheel_slip[w] > threshold

    front, rear = c.upshift_grip_front, c.upshift_grip_rear
    label = c.upshift_table[c.layout]
    if label == UPSHIFT_REAR:
        ok = grips(2, rear) or grips(3, rear)
    elif label == UPSHIFT_ALL:
        ok = grips(2, rear) or grips(3, rear) or grips(0, front) or grips(1, front)
    elif label == UPSHIFT_FRONT:
        ok = grips(0, front) or grips(1, front)
    else:
        raise ValueError("a table word the model has no case for")
    return g + 1 if ok else -1


def engine_stage(c, x, h, select):
    """Engine speed against the clutch, then the gear select(c) answers."""
    if c.state != 0:
        g = c.gear
        e = 0
        if c.layout < 5:
            j = ENGINE_AXLE[c.engine_axle_table[c.layout]]
            e = mul12_wide(c.gear_ratio[g], c.axle_speed[j])
        if g == 0:
            e = s32(-e)
        if c.state == 1:
            c.engine_speed = e
        elif c.state in (2, 3):
            y, z, r = x.clutch_axle, x.clutch_engine, c.engine_speed
            if y == z or (y > z and r >= e) or (y < z and r <= e):
                c.state = 1
                c.engine_speed = e
        cap = rpm_speed(c.rev_limit_rpm + 10)
        c.engine_speed = max(0, min(c.engine_speed, cap))
    else:
        d = step_mul_wide(h, mul12_wide(engine_torque(c), c.engine_rev_gain))
        c.engine_speed = max(s32(c.engine_speed + d), rpm_speed(c.idle_rpm))
    g = s32(select(c))
    if g != -1:
        if c.state != 0:
            c.state = 3
        c.gear = g & 0xFF


def wall_force(c, x, rate):
    """The wall's reaction on the force terms after a scraping move."""
    if (c.step_mark & 1) == 0 or c.scrape == 0 or c.status_flags & 0x10:
        return
    sn, cs = x.steer_sin, x.steer_cos
    lat0, lat1 = c.lat_force
    f0 = s32(c.traction_force[0] + c.braking_force[0])
    fx = s32(c.traction_force[1] + c.braking_force[1] + mul12_wide(cs, f0) - mul12_wide(sn, lat0))
    fy = s32(lat1 + mul12_wide(cs, lat0) + mul12_wide(sn, f0))
    nx, nz = c.hit_tangent
    a, b = c.axis_long
    d, e = c.axis_lat
    p = mul12(a, nz) - mul12(b, nx)
    q = mul12(d, nz) - mul12(e, nx)
    r = s32(mul12_wide(p, fx) - mul12_wide(q, fy) + (c.body_weight >> 1))
    if r <= 0:
        return
    r1 = trunc_div(s32(r * rate), 30)
    push = s32(-mul12_wide(s32(r1 * 8), c.scrape * 64))
    along = mul12(a, nx) + mul12(b, nz)
    across = mul12(d, nx) + mul12(e, nz)
    h = trunc_div(mul12_wide(along, push), 2)
    c.long_force_extra = s32(c.long_force_extra + h)
    c.long_force = s32(c.long_force + h)
    c.lat_force_extra = s32(c.lat_force_extra - mul12_wide(push, across))


def long_speed(c, x, h):
    """forward_speed over the step h: the drive freely, the resistance to a stop."""
    sn, cs, k = x.steer_sin, x.steer_cos, x.inverse_mass
    c.long_force = s32(c.long_force + mul12(cs, c.traction_force[0]) + c.traction_force[1])
    c.long_force = s32(c.long_force + x.rolling_drag)
    a = mul12_wide(s32(c.long_force_input + c.long_force + c.long_force_extra), k)
    c.long_accel = s32(c.long_accel + a)
    c.forward_speed = s32(c.forward_speed + step_mul_wide(h, c.long_accel))
    v = c.forward_speed
    if v == 0:
        return
    g = s32(c.braking_force[1] + mul12(cs, c.braking_force[0]) -
            mul12(sn, s32(c.lat_force[0] + c.cornering_force[0])))
    u = mul12(k, g)
    after = s32(v + step_mul_wide(h, u))
    if (v > 0 and after > 0) or (v < 0 and after < 0):
        c.long_force = s32(c.long_force + g)
        c.long_accel = s32(c.long_accel + u)
        c.forward_speed = after
    else:
        c.long_accel = s32(c.long_accel + mul12_wide(s32(-v), c.step_time))
        c.forward_speed = 0


def wheel_work(c, h, cells):
    """Each wheel's work total, load scale and level; the status latch."""
    limit, loss_limit, warn, low, loss_low, knee, loss_knee = cells
    for w in range(4):
        j = w // 2
        c.work_step[w] = 0
        if c.drag_class[w] == 0 and c.contact_weight[w] != 0:
            v = trunc_div(s32(c.contact_weight[w] + c.sprung_load_rear), 3)
            s = (mul12(s16(c.slip_magnitude[w]), c.work_slip_gain[j]) +
                 mul12(c.lat_force_abs[w], c.work_side_gain[j]))
            inc = step_mul(h, mul12(v, s))
            c.wheel_work[w] = s32(c.wheel_work[w] + inc)
            c.work_step[w] = min(inc, 255) & 0xFF
    for w in range(4):
        x = c.wheel_work[w]
        if x >= limit:
            c.wheel_work[w] = limit
            scale, level = 4096 - (loss_limit & 0xFFFF), 127
        elif x >= knee:
            f = div64(s32(x - knee) * 4096, s32(limit - knee))
            scale = 4096 - mul12_wide(s32(loss_limit - loss_knee), f) - (loss_knee & 0xFFFF)
            level = 64 + (f >> 6) if f < 4096 else 127
        elif x >= 0:
            f = div64(x * 4096, knee)
            scale = 4096 - mul12_wide(loss_knee, f)
            level = f >> 6 if f < 4096 else 63
        elif x >= low:
            f = div64(s32(-x) * 4096, s32(-low))
            scale = 4096 - mul12_wide(loss_low, f)
            level = -(f >> 6) if f < 4096 else -63
        else:
            scale, level = 4096, -128
        c.load_scale[w] = s16(scale)
        c.work_level[w] = s8(level)
    if c.status_flags & 0x0C == 0:
        for w in range(4):
            if c.wheel_work[w] >= 0 and c.load_scale[w] < warn:
                c.status_flags |= 0x04 | (0x08 if c.driver_kind != 0 else 0)
                break


# The seeded states. Every field is drawn in its table's order: one of its
# ranges, then a value in it, each from xorshift32 (13, 17, 5) as
# u32 % n (n up to 2^32).

class XorShift:
    def __init__(self, seed):
        self.x = seed

    def next(self):
        x = self.x
        x ^= (x << 13) & M32
        x ^= x >> 17
        x ^= (x << 5) & M32
        self.x = x
        return x

    def below(self, n):
        return self.next() % n


I32 = (-0x80000000, 0x7FFFFFFF)
I16 = (-32768, 32767)


def fixed(*values):
    return [(v, v) for v in values]


def wheels(name, *ranges):
    return [(f"{name}{w}", list(ranges)) for w in range(4)]


LABELS_AXLE = fixed(*ENGINE_AXLE)
LABELS_UPSHIFT = fixed(UPSHIFT_REAR, UPSHIFT_ALL, UPSHIFT_FRONT)

GEAR_FIELDS = [
    ("hold_timer", fixed(*[0] * 9, 1, 65535)),
    ("ai_mode", fixed(0, 0, 1, 7)),
    ("gearbox_mode", fixed(0, 0, 0, 1, 1) + [(2, 255)]),
    ("reverse_request", fixed(*[0] * 9, 1, 255)),
    ("shift_request", fixed(0, 0, 1, 255, 127, 128)),
    ("gear", [(0, 5), (1, 5), (1, 2)]),
    ("gear_count", [(1, 5), (5, 5), (4, 5)]),
    ("throttle_request", fixed(0, 4096) + [I16]),
    ("throttle", fixed(0, 0, 4096) + [(1, 4095), I16]),
    ("shift_latch", fixed(0, 0, 1, 255) + [(2, 3)]),
    ("forward_speed", [(1136, 1141), (-2000, 2000), (1138, 100000), (1138, 100000), (1138, 100000),
                       (0, 400000), (270000, 290000), I32]),
    ("rev_limit_rpm", [(6000, 8000), (6000, 8000), (0, 65535)] + fixed(7000)),
    *[(f"gear_ratio{g}", [(-30000, 30000), (8000, 24000), (8000, 24000), (8000, 24000),
                          (1, 0x7FFFFFFF), (-0x80000000, -1)]) for g in range(6)],
    ("clutch_state", fixed(0, 1, 1, 1, 1, 1) + [(2, 3), (4, 255)]),
    *[(f"shift_rpm{k}", [(5500, 6500), (5995, 6005), (5995, 6005), (1000, 3000), (0, 65535)])
      for k in range(11)],
    ("rpm", [(5000, 7000), (1000, 3000), (5990, 6010), (5995, 6005), (5995, 6005), I16]),
    ("driver_kind", fixed(0, 2, 3) + [(0, 255)]),
    ("drive_layout", [(0, 4), (0, 4), (5, 7)]),
    *[(f"upshift_table{l}", LABELS_UPSHIFT) for l in range(5)],
    *wheels("contact", (0, 0), (1, 1), (1, 255)),
    *wheels("wheel_slip", (-4096, 4096), (-300, 300)),
    ("upshift_grip_front", [(-4096, 4096), (-300, 300)]),
    ("upshift_grip_rear", [(-4096, 4096), (-300, 300)]),
]

ENGINE_FIELDS = [
    ("clutch_state", fixed(0, 1, 2, 3) + [(4, 255)]),
    ("drive_layout", [(0, 4), (0, 4), (5, 6)]),
    *[(f"engine_axle_table{l}", LABELS_AXLE) for l in range(5)],
    ("gear", [(0, 5)]),
    *[(f"gear_ratio{g}", [(-30000, 30000), (4096, 4096), (-4096, -4096), I32]) for g in range(6)],
    ("axle_speed0", [(-70000, 70000), (0, 400000), (100000, 100001), I32]),
    ("axle_speed1", [(-70000, 70000), (0, 400000), (100000, 100001), I32]),
    ("clutch_axle", [(100000, 100001), (-500000, 500000), I32]),
    ("clutch_engine", [(100000, 100001), (-500000, 500000), I32]),
    ("engine_speed", [(0, 600000), (-1000, 1000), (100000, 100001), I32]),
    ("rev_limit_rpm", [(6000, 8000), (0, 65535)]),
    ("idle_rpm", [(500, 1200), (0, 65535)]),
    ("engine_rev_gain", [(0, 1000000), I32]),
    ("h", fixed(1092, 2184) + [(-3000, 70000)]),
    ("throttle", fixed(0, 4096) + [I16]),
    ("rpm", [(5000, 8000), I16]),
    ("rev_limiter", [(0, 1)]),
    ("full_torque", [(0, 5000), I32]),
    ("friction_torque", [(0, 2000), I32]),
    ("selected", fixed(-1, -1, -1) + [(0, 5), (256, 300)]),
]

FORCE = [(-100000, 100000), (0, 0), I32]
WALL_FIELDS = [
    ("scrape", fixed(0) + [(-64, 64), (1, 64), (-64, -1), (-128, 127)]),
    ("status_flags", fixed(0, 0, 0x10) + [(0, 255)]),
    ("step_mark", fixed(1, 1, 0) + [(0, 255)]),
    ("steer_sin", [(-4096, 4096), I16]),
    ("steer_cos", [(-4096, 4096), I16]),
    *[(f"{name}{j}", FORCE) for name in ("traction", "braking", "lat") for j in range(2)],
    *[(name, [(-4096, 4096), I16]) for name in
      ("axis_long_x", "axis_long_z", "axis_lat_x", "axis_lat_z", "tangent_x", "tangent_z")],
    ("body_weight", [(0, 200000), (-1000, 1000), I32]),
    ("step_rate", fixed(30, 60) + [I32]),
    ("long_force_extra", [(0, 0), I32]),
    ("long_force", [(0, 0), I32]),
    ("lat_force_extra", [(0, 0), I32]),
]

SPEED_FIELDS = [
    ("steer_sin", [(-4096, 4096), (0, 0), I16]),
    ("steer_cos", [(-4096, 4096), (4096, 4096), I16]),
    ("inverse_mass", [(10000, 15000), I32]),
    ("rolling_drag", [(-5000, 5000), (0, 0), I32]),
    ("h", fixed(2184, 1092) + [(-5000, 70000)]),
    *[(f"{name}{j}", FORCE) for name in ("traction", "braking") for j in range(2)],
    ("lat0", FORCE),
    ("cornering0", FORCE),
    ("long_force_input", fixed(0) + [I16]),
    ("long_accel", FORCE),
    ("long_force_extra", FORCE),
    ("long_force", FORCE),
    ("forward_speed", [(0, 0), (-200, 200), (-300000, 300000), I32]),
    ("step_time", fixed(2184) + [(-70000, 70000)]),
]

WORK_FIELDS = [
    ("h", fixed(2184, 1092) + [(-70000, 70000), I32]),
    ("sprung_load_rear", [(0, 20000), I32]),
    *[(f"{name}{j}", [(0, 4096), I16]) for name in ("slip_gain", "side_gain") for j in range(2)],
    *wheels("contact_weight", (0, 0), (1, 30000), I32),
    *wheels("slip_magnitude", (0, 4096), (0, 65535)),
    *wheels("lat_force_abs", (0, 32767), I16),
    *wheels("wheel_work", (-250000, 250000), (149998, 150004), (49998, 50004), (-50004, -49998),
            (-1, 1), I32),
    *wheels("drag_class", (0, 0), (0, 0), (1, 7), (0, 255)),
    ("work_limit", [(100000, 200000), (150000, 150002), I32]),
    ("loss_at_limit", [(0, 4096), I32]),
    ("warn_scale", [(0, 4096), I32]),
    ("low_limit", [(-200000, -1000), (-50002, -50000), I32]),
    ("loss_at_low", [(0, 4096), I32]),
    ("knee", [(20000, 90000), (50000, 50002), I32]),
    ("loss_at_knee", [(0, 4096), I32]),
    ("lap_count", [(0, 65535)]),
    ("status_flags", fixed(0, 0, 4, 8) + [(0, 255)]),
    ("status_high", [(0, 255)]),
    ("driver_kind", fixed(0, 2) + [(0, 255)]),
]


def draw(rng, fields):
    values = {}
    for name, ranges in fields:
        lo, hi = ranges[rng.below(len(ranges))]
        values[name] = lo + rng.below(hi - lo + 1)
    return values


class State:
    """A stage's car and scratch as the drawn fields set them."""

    def __init__(self, v):
        for k, val in v.items():
            setattr(self, k, val)


def lists(v, name, n):
    return [v[f"{name}{k}"] for k in range(n)]


def case_gear(v):
    c = State(v)
    c.gear_ratio = lists(v, "gear_ratio", 6)
    c.shift_rpm = lists(v, "shift_rpm", 11)
    c.upshift_table = lists(v, "upshift_table", 5)
    c.contact = lists(v, "contact", 4)
    c.wheel_slip = lists(v, "wheel_slip", 4)
    c.state, c.layout = v["clutch_state"], v["drive_layout"]
    c.driver_kind = s8(v["driver_kind"])
    g = gear_select(c, v["reverse_request"], s8(v["shift_request"]))
    return [g & M32, c.shift_latch]


def case_engine(v):
    c = State(v)
    c.gear_ratio = lists(v, "gear_ratio", 6)
    c.axle_speed = lists(v, "axle_speed", 2)
    c.engine_axle_table = lists(v, "engine_axle_table", 5)
    c.state, c.layout = v["clutch_state"], v["drive_layout"]
    x = State({"clutch_axle": v["clutch_axle"], "clutch_engine": v["clutch_engine"]})
    engine_stage(c, x, v["h"], lambda c: v["selected"])
    return [c.engine_speed & M32, c.state, c.gear, c.rev_limiter]


def case_wall(v):
    c = State(v)
    c.scrape = s8(v["scrape"])
    for name in ("traction", "braking", "lat"):
        setattr(c, name + "_force", lists(v, name, 2))
    c.axis_long = [v["axis_long_x"], v["axis_long_z"]]
    c.axis_lat = [v["axis_lat_x"], v["axis_lat_z"]]
    c.hit_tangent = [v["tangent_x"], v["tangent_z"]]
    wall_force(c, State(v), v["step_rate"])
    return [c.long_force_extra & M32, c.long_force & M32, c.lat_force_extra & M32]


def case_speed(v):
    c = State(v)
    for name in ("traction", "braking"):
        setattr(c, name + "_force", lists(v, name, 2))
    c.lat_force, c.cornering_force = [v["lat0"], 0], [v["cornering0"], 0]
    long_speed(c, State(v), v["h"])
    return [c.long_force & M32, c.long_accel & M32, c.forward_speed & M32]


def case_work(v):
    c = State(v)
    for name in ("contact_weight", "slip_magnitude", "lat_force_abs", "wheel_work", "drag_class"):
        setattr(c, name, lists(v, name, 4))
    c.work_slip_gain, c.work_side_gain = lists(v, "slip_gain", 2), lists(v, "side_gain", 2)
    c.work_step, c.load_scale, c.work_level = [0] * 4, [0] * 4, [0] * 4
    c.driver_kind = s8(v["driver_kind"])
    cells = [v[k] for k in ("work_limit", "loss_at_limit", "warn_scale", "low_limit", "loss_at_low",
                            "knee", "loss_at_knee")]
    wheel_work(c, v["h"], cells)
    out = []
    for w in range(4):
        out += [c.wheel_work[w] & M32, c.load_scale[w] & 0xFFFF, c.work_step[w], c.work_level[w] & 0xFF]
    return out + [v["lap_count"] | c.status_flags << 16 | v["status_high"] << 24]


# name, seed, fields, model
ENGINE_STAGES = [
    ("Gear", 0x6EA45E1, GEAR_FIELDS, case_gear),
    ("Engine", 0xE4617E, ENGINE_FIELDS, case_engine),
    ("Wall", 0x3A11F0, WALL_FIELDS, case_wall),
    ("Speed", 0x5BEED, SPEED_FIELDS, case_speed),
    ("Work", 0x30F4, WORK_FIELDS, case_work),
]
ENGINE_CASES = 10000


def fnv(words):
    h = 2166136261
    for w in words:
        h = ((h ^ (w & M32)) * 16777619) & M32
    return h


def stage_cases(stage):
    name, seed, fields, model = stage
    rng = XorShift(seed)
    for _ in range(ENGINE_CASES):
        v = draw(rng, fields)
        yield v, model(v)


# The run: the builder's car, rear drive, driver kind 3 and a manual
# gearbox, on flat ground (steer 0: sine 0, cosine 4,096) with its wheel
# loads held; every frame the test stands in for the per-car loop (the time
# step, full throttle, the clutch request 1, the engine curve values, the
# shift requests below) and, after the body, for the readouts (the rpm, a
# free axle following forward_speed). Then full brake with the clutch out.
RUN_SHIFTS = [(660, 1), (800, 1), (1000, 1), (1250, 1), (1320, -1), (1500, 1)]  # (first frame, request)
RUN_SHIFT_FRAMES = 10                # each request held this long
RUN_DRIVE_FRAMES = 1800
RUN_BRAKE_FRAMES = 300
# the drag curve's bytes, then the drag factors (1.0) from 0x80093e4b; 50 bytes
RUN_TUNING = [10, 5, 4, 0, 20, 60, 120, 0, 0, 0, 0, 20, 40, 60, 100] + [0] * 20 + [10] * 8 + [0] * 7
RUN_WORK = [100000, 1200, 3700, -100000, 300, 40000, 400]  # the seven cells from WorkLimit


def run_shift(frame):
    for start, request in RUN_SHIFTS:
        if start <= frame < start + RUN_SHIFT_FRAMES:
            return request
    return 0


def run_drag_curve():
    """The rolling-drag curve and drag factors the tuning set-up makes of RUN_TUNING."""
    n = RUN_TUNING[2]
    xs = [RUN_TUNING[3 + k] * 2276 for k in range(n)]
    ys = [RUN_TUNING[11 + k] * 4096 // 1000 for k in range(n)]
    factors = [b * 4096 // 10 for b in RUN_TUNING[0x23:0x2B]]  # from 0x80093e4b
    return (xs, ys, 0, 0), factors


def run_car():
    c = run_cars()[0]
    c.clutch_capacity = 2600  # locks in first after some 70 frames
    c.idle_rpm = 800
    c.rpm = 800
    c.gear_count = 5
    c.gearbox_mode = 1
    c.hold_timer = c.ai_mode = c.shift_latch = 0
    c.driver_kind = 3
    c.throttle_request = 0
    c.step_mark = c.scrape = c.status_flags = 0
    c.long_force = c.long_accel = c.long_force_extra = c.lat_force_extra = 0
    c.long_force_input = 0
    c.lat_force, c.cornering_force = [0, 0], [0, 0]
    c.step_time = STEP_30FPS
    c.steer_angle = 0
    c.engine_axle_table = [0x8005B558, 0x8005B578, 0x8005B578, 0x8005B558, 0x8005B558]
    c.drag_class = [0] * 4
    c.sprung_load_rear = 8000
    c.work_slip_gain, c.work_side_gain = [32767, 32767], [4096, 4096]
    c.slip_magnitude, c.lat_force_abs = [0] * 4, [0] * 4
    c.wheel_work, c.load_scale, c.work_step, c.work_level = [0] * 4, [4096] * 4, [0] * 4, [0] * 4
    return c


class StandInStages:
    """The body's stages the engine run leaves on stand-ins that do nothing."""

    def load_curves(self, c):
        pass

    def cornering(self, c):
        pass

    def side_slip(self, c, x):
        pass

    def yaw(self, c, x, h):
        pass

    def velocity(self, c, h):
        pass


def body_schedule(c, x, clutch, select, drag, factors, work, rate, stages):
    """One run of the body for one car: every stage in the body's order, the
    load curves, side forces, yaw and velocity through `stages`."""
    h = c.step_time
    a = c.steer_angle & 0xFFF
    x.steer_sin, x.steer_cos = table_sine(a), table_sine(a + 1024)
    drive_train(c, x, h, clutch)
    c.long_force_extra = c.long_force = c.lat_force_extra = c.long_accel = 0
    wall_force(c, x, rate)
    w = s32(sum(mul12_wide(c.contact_weight[k], factors[c.drag_class[k]]) for k in range(4)))
    v = c.forward_speed
    curve = -long_curve(*drag, v) if v > 0 else long_curve(*drag, s32(-v)) if v < 0 else 0
    x.rolling_drag = mul12_wide(s32(curve), w)
    x.ground = c.forward_speed
    slip_and_grip(c, x)
    integrate(c, x, 0, h >> 1)
    integrate(c, x, 1, h >> 1)
    overshoot_clamp(c, x)
    slip_and_grip(c, x)
    for j in (0, 1):  # the slip bytes' magnitudes
        c.slip_magnitude[2 * j] = c.slip_magnitude[2 * j + 1] = abs(x.ratio[j])
    stages.load_curves(c)
    stages.cornering(c)
    stages.side_slip(c, x)
    long_speed(c, x, h)
    integrate(c, x, 0, h - (h >> 1))
    integrate(c, x, 1, h - (h >> 1))
    overshoot_clamp(c, x)
    engine_stage(c, x, h, select)
    stages.yaw(c, x, h)
    stages.velocity(c, h)
    if work[0] != 0 and c.status_flags & 0x10 == 0:
        wheel_work(c, h, work)


def run_body(c, x, clutch, shift, drag, factors):
    """One run of the body for one car, the stages of others doing nothing."""
    body_schedule(c, x, clutch, lambda c: gear_select(c, 0, shift), drag, factors, RUN_WORK, 30,
                  StandInStages())


def run_frames():
    c, x = run_car(), Scratch()
    drag, factors = run_drag_curve()
    rows = []
    for frame in range(RUN_DRIVE_FRAMES + RUN_BRAKE_FRAMES):
        braking = frame >= RUN_DRIVE_FRAMES
        c.throttle = c.throttle_request = 0 if braking else 4096
        c.brake_axle = [4096, 4096] if braking else [0, 0]
        c.full_torque = long_curve(*c.engine_curve, c.engine_speed)
        c.friction_torque = mul12_wide(c.engine_speed, c.engine_drag_coeff)
        run_body(c, x, 0 if braking else 1, run_shift(frame), drag, factors)
        for j in (0, 1):
            if c.axle_drive[j] == 0:
                c.axle_speed[j] = c.forward_speed
        rpm = s16(div_pow2(s32(c.engine_speed * 60), 12))
        c.rpm = c.idle_rpm - 1 if rpm < c.idle_rpm else rpm
        rows.append((c.gear, c.state, c.engine_speed, c.forward_speed, c.axle_speed[1], c.rpm,
                     c.wheel_work[2], c.load_scale[2], c.status_flags))
    return rows


def emit_fields(out, name, fields):
    out.append(f"namespace {name.lower()}_field {{")
    out.append("enum : uint32_t {")
    out += [f"  {f}," for f, _ in fields]
    out.append("  kCount,")
    out.append("};")
    out.append("}")
    out.append(f"const DrawField k{name}Fields[] = {{")
    for f, ranges in fields:
        assert len(ranges) <= 12
        rs = ", ".join(f"{{{lo}, {hi}}}" for lo, hi in ranges)
        out.append(f"    {{\"{f}\", {len(ranges)}, {{{rs}}}}},")
    out.append("};")


def engine_vectors():
    out = ["// Generated by tests/game/tamain/physics/gen_physics.py. Do not edit.",
           "// The engine, gears, wall force, longitudinal speed and wheel work model's goldens.",
           "",
           "// A drawn field: one of its ranges, then a value in it (xorshift32, u32 % n).",
           "struct DrawRange { int64_t lo, hi; };",
           "struct DrawField { const char* name; uint32_t count; DrawRange ranges[12]; };",
           f"constexpr uint32_t kStageCases = {ENGINE_CASES};",
           ""]
    for stage in ENGINE_STAGES:
        name, seed, fields, _ = stage
        emit_fields(out, name, fields)
        out.append(f"constexpr uint32_t k{name}Seed = {seed:#x};")
        out.append(f"// FNV-1a over the output words of each case, in order.")
        out.append(f"const uint32_t k{name}Hashes[] = {{")
        hashes = [fnv(o) for _, o in stage_cases(stage)]
        for k in range(0, len(hashes), 8):
            out.append("    " + ", ".join(f"{h:#010x}" for h in hashes[k:k + 8]) + ",")
        out.append("};")
        out.append("")
    out.append("// The run: shift requests (first frame, request, held frames), the tuning")
    out.append("// bytes from 0x80093e28 and the wheel work cells from WorkLimit.")
    out.append("struct RunShift { uint32_t frame; int8_t request; };")
    out.append("const RunShift kRunShifts[] = {" + ", ".join(f"{{{f}, {r}}}" for f, r in RUN_SHIFTS) + "};")
    out.append(f"constexpr uint32_t kRunShiftFrames = {RUN_SHIFT_FRAMES};")
    out.append(f"constexpr uint32_t kRunDriveFrames = {RUN_DRIVE_FRAMES}, kRunBrakeFrames = {RUN_BRAKE_FRAMES};")
    out.append(f"const uint8_t kRunTuning[{len(RUN_TUNING)}] = {arr(RUN_TUNING)};")
    out.append(f"const int32_t kRunWork[7] = {arr(RUN_WORK)};")
    c = run_car()
    out.append("// The car at the start, beyond the builder's CarSetup (rear drive, five gears):")
    out.append("// its clutch, gear, engine speed, time step, wheels and work gains.")
    out.append("struct RunStart {")
    out.append("  int16_t clutch_capacity;")
    out.append("  uint8_t gear;")
    out.append("  int32_t engine_speed, step_time, contact_weight[4], wheel_load[4], sprung_load_rear;")
    out.append("  int16_t work_slip_gain[2], work_side_gain[2];")
    out.append("};")
    out.append(f"const RunStart kRunStart = {{{c.clutch_capacity}, {c.gear}, {c.engine_speed}, {c.step_time}, "
               f"{arr(c.contact_weight)}, {arr(c.wheel_load)}, {c.sprung_load_rear}, {arr(c.work_slip_gain)}, "
               f"{arr(c.work_side_gain)}}};")
    out.append("// Per frame after the body and the readouts: gear, clutch_state, engine_speed,")
    out.append("// forward_speed, axle_speed[1], rpm, wheel 2's wheel_work and load_scale, status_flags.")
    out.append("struct RunRow { uint8_t gear, clutch_state; int32_t engine_speed, forward_speed, rear_axle;")
    out.append("  int16_t rpm; int32_t wheel_work; int16_t load_scale; uint8_t status; };")
    out.append("const RunRow kRunRows[] = {")
    for r in run_frames():
        out.append("    {" + ", ".join(str(v) for v in r) + "},")
    out.append("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "engine_vectors.inc")

# --- Simulation step: placement and pace -----------------------------------
# The placement of a car (the frame conversion, the GTE's raw matrix times
# vector with its 32-bit accumulators, each taken >> 8) and the pace
# balancing passes (the race gap, the ramps through the 64-bit division,
# the pace modes), on the cells as the translated routines read them.

def convert_frame(position, axes):
    """Course position and matrix (rows of three) of a physics frame:
    position x 16 with its second and third axes exchanged; the columns
    lateral, vertical, longitudinal, each vector's components first, third,
    second down the rows. axes = (long, lat, up)."""
    x, y, h = position
    pos = [s32(x * 16), s32(h * 16), s32(y * 16)]
    columns = (axes[1], axes[2], axes[0])
    matrix = [[s16(columns[c][r]) for c in range(3)] for r in (0, 2, 1)]
    return pos, matrix


def turned(matrix, v):
    """The rotation registers times vector 0 without the fraction shift,
    each 32-bit accumulator >> 8."""
    v = [s16(c) for c in v]
    return [s32(sum(matrix[r][c] * v[c] for c in range(3))) >> 8 for r in range(3)]


def placement(car):
    """One call of the placement update on the dict car; returns its outputs."""
    previous = list(car["placement"])
    pos, matrix = convert_frame(car["position"], car["axes"])
    gpos, gmatrix = convert_frame(car["ground_point"], car["ground_axes"])
    d = turned(matrix, (0, 0, -car["offset"]))
    pos = [s32(p + q) for p, q in zip(pos, d)]
    gpos = [s32(p + q) for p, q in zip(gpos, d)]
    wheels, heights = [], []
    for (lat, long_), (point_height, extension) in zip(car["wheel_offsets"], car["heights"]):
        height = s16(point_height - extension)
        heights.append(height)
        wheels.append([s32(p + q) for p, q in zip(pos, turned(matrix, (lat, height, long_)))])
    move = [s32(p - q) for p, q in zip(pos, previous)]
    car["placement"] = pos
    return pos, matrix, gpos, gmatrix, wheels, heights, move


def ramp(gain, g, low, high):
    """The gain's share of a progress gap: none up to low, full from high."""
    if g >= high:
        return gain
    if g <= low:
        return 0
    return mul12(gain, div12(s32(g - low), s32(high - low)))


def race_gap(a, b, length):
    def laps(c):
        return c["laps"] - 1 if c["flags"] & 0x2 else c["laps"]
    d, g = s32(laps(a) - laps(b)), s32(a["progress"] - b["progress"])
    if d > 0 and g < 0:
        d, g = d - 1, s32(g + length)
    elif d < 0 and g > 0:
        d, g = d + 1, s32(g - length)
    return d, g


def trail_factor(flags, d, g, p):
    if flags & 0x10:
        return 4096
    if d >= 1:
        return s32(4096 + p["trail_gain"])
    return s32(4096 + ramp(p["trail_gain"], g, p["trail_low"], p["trail_high"]))


def lead_factor(d, g, p):
    if d >= 1:
        return s32(4096 - p["lead_gain"])
    return s32(4096 - ramp(p["lead_gain"], g, p["lead_low"], p["lead_high"]))


def neighbour_pace(a, b, length, p, mode):
    """B's (time_factor, pace_adjust) after the order-neighbour pass."""
    tf, adjust = b["time_factor"], b["pace_adjust"]
    if b["fixed"]:
        return tf, adjust
    d, g = race_gap(a, b, length)
    trails = d > 0 or (d == 0 and g > 0)
    gain = p["trail_gain"] if trails else p["lead_gain"]
    f = s16(trail_factor(b["flags"], d, g, p) if trails else lead_factor(-d, -g, p))
    base = p["base"]
    if mode == 0:
        tf = s16(base) if gain == 0 else s16(mul12(f, base))
    elif mode == 1:
        adjust, tf = (4096 if gain == 0 else f), s16(base)
    elif mode == 2:
        adjust = 0 if gain == 0 else s16(trunc_div((f - 4096) * 113800, 4096))
        tf = s16(base)
    return tf, adjust


def pair_factor(flags, d, g, p):
    if flags & 0x10 or d < 0:
        f = 4096
    elif d > 0:
        f = s32(4096 + p["pair_gain"])
    else:
        f = s32(4096 + ramp(p["pair_gain"], g, p["pair_low"], p["pair_high"]))
    return s16(mul12(f, p["race_factor"]))


def pair_pace(c0, c1, length, p):
    """Both cars' time_factor after the two-car pass."""
    if p["pair_gain"] == 0:
        return c0["time_factor"], c1["time_factor"]
    d, g = race_gap(c0, c1, length)
    return pair_factor(c0["flags"], -d, -g, p), pair_factor(c1["flags"], d, g, p)


def simstep_vectors():
    rng = random.Random(0x51D5)
    out = ["// Generated by tests/game/tamain/physics/gen_physics.py. Do not edit.",
           "// The simulation step model's goldens: placements and the pace balancing passes.", ""]

    def unit_axes():
        """A rotation's three rows (long, lat, up) in 4.12 from three angles."""
        yaw, pitch, roll = (rng.uniform(-math.pi, math.pi) for _ in range(3))
        cy, sy, cp, sp, cr, sr = (math.cos(yaw), math.sin(yaw), math.cos(pitch), math.sin(pitch),
                                  math.cos(roll), math.sin(roll))
        rows = [(cy * cp, sy * cp, -sp),
                (cy * sp * sr - sy * cr, sy * sp * sr + cy * cr, cp * sr),
                (cy * sp * cr + sy * sr, sy * sp * cr - cy * sr, cp * cr)]
        return [[int(round(4096 * v)) for v in row] for row in rows]

    def any_axes():
        return [[rng.randint(-32768, 32767) for _ in range(3)] for _ in range(3)]

    out.append("struct PlacementCar {")
    out.append("  int32_t position[3];")
    out.append("  int16_t axes[3][3];  // long, lat, up")
    out.append("  int32_t ground_point[3];")
    out.append("  int16_t ground_axes[3][3];")
    out.append("  int32_t offset;")
    out.append("  int16_t wheel_offsets[4][2];  // lateral, longitudinal")
    out.append("  int16_t heights[4][2];        // wheel +14, susp_extension")
    out.append("};")
    out.append("struct PlacementOut {")
    out.append("  int32_t position[3];")
    out.append("  int16_t matrix[9];")
    out.append("  int32_t ground_position[3];")
    out.append("  int16_t ground_matrix[9];")
    out.append("  int32_t wheels[4][3];")
    out.append("  int16_t heights[4];")
    out.append("  int32_t move[3];")
    out.append("};")
    out.append("// Two calls per car, the second after the car moved: previous placement 0 at first.")
    out.append("struct PlacementCase { PlacementCar first, second; PlacementOut out_first, out_second; };")
    out.append("const PlacementCase kPlacementCases[] = {")

    def car_state(extreme):
        big = (-0x80000000, 0x7FFFFFFF) if extreme else (-(1 << 22), 1 << 22)
        return {
            "position": [rng.randint(*big) for _ in range(3)],
            "axes": any_axes() if extreme else unit_axes(),
            "ground_point": [rng.randint(*big) for _ in range(3)],
            "ground_axes": any_axes() if extreme else unit_axes(),
            "offset": rng.choice((0, rng.randint(-2000, 2000), rng.randint(-0x80000000, 0x7FFFFFFF))),
            "wheel_offsets": [[rng.randint(-32768, 32767) if extreme else rng.randint(-1200, 1200)
                               for _ in range(2)] for _ in range(4)],
            "heights": [[rng.randint(-32768, 32767) if extreme else rng.randint(-400, 400)
                         for _ in range(2)] for _ in range(4)],
        }

    def car_line(c):
        return ("{" + arr(c["position"]) + ", {" + ", ".join(arr(a) for a in c["axes"]) + "}, "
                + arr(c["ground_point"]) + ", {" + ", ".join(arr(a) for a in c["ground_axes"]) + "}, "
                + str(c["offset"]) + ", {" + ", ".join(arr(w) for w in c["wheel_offsets"]) + "}, {"
                + ", ".join(arr(h) for h in c["heights"]) + "}}")

    def out_line(o):
        pos, matrix, gpos, gmatrix, wheels, heights, move = o
        return ("{" + arr(pos) + ", " + arr(sum(matrix, [])) + ", " + arr(gpos) + ", "
                + arr(sum(gmatrix, [])) + ", {" + ", ".join(arr(w) for w in wheels) + "}, "
                + arr(heights) + ", " + arr(move) + "}")

    for n in range(60):
        extreme = n % 4 == 3
        first = car_state(extreme)
        second = dict(first)
        second["position"] = [s32(p + rng.randint(-3000, 3000)) for p in first["position"]]
        if n % 2:
            second["axes"] = any_axes() if extreme else unit_axes()
        car = dict(first, placement=[0, 0, 0])
        o1 = placement(car)
        car.update(second)
        o2 = placement(car)
        out.append("    {" + car_line(first) + ",\n     " + car_line(second) + ",\n     "
                   + out_line(o1) + ",\n     " + out_line(o2) + "},")
    out.append("};")
    out.append("")

    out.append("struct PaceCar { int16_t laps; uint8_t flags, fixed; int32_t progress; int16_t time_factor, pace_adjust; };")
    out.append("struct PaceSet {")
    out.append("  int32_t race_factor, pair_gain, pair_low, pair_high, lead_gain, lead_low, lead_high,")
    out.append("      trail_gain, trail_low, trail_high, base;")
    out.append("};")
    out.append("struct NeighbourCase { PaceCar a, b; int32_t length; PaceSet set; uint8_t mode; int16_t time_factor, pace_adjust; };")
    out.append("struct PairCase { PaceCar car0, car1; int32_t length; PaceSet set; int16_t time_factor[2]; };")

    def pace_car():
        return {"laps": rng.choice((0, 1, 2, 3, rng.randint(-5, 40))),
                "flags": rng.choice((0, 0, 0x2, 0x10, 0x12, rng.randint(0, 255))),
                "fixed": rng.choice((0,) * 7 + (1,)),
                "progress": rng.choice((rng.randint(0, 1 << 20), rng.randint(-0x80000000, 0x7FFFFFFF))),
                "time_factor": rng.randint(-32768, 32767), "pace_adjust": rng.randint(-32768, 32767)}

    def pace_set():
        def gain():
            return rng.choice((0, rng.randint(1, 4096), rng.randint(-4096, 8192),
                               rng.randint(-0x80000000, 0x7FFFFFFF)))

        def gaps():
            lo = rng.choice((0, rng.randint(-5000, 50000)))
            hi = rng.choice((lo + rng.randint(1, 200000),) * 4
                            + (lo, lo - rng.randint(1, 1000), rng.randint(-0x80000000, 0x7FFFFFFF)))
            return lo, s32(hi)
        p = {"race_factor": rng.choice((4096, rng.randint(2048, 8192), rng.randint(-0x80000000, 0x7FFFFFFF))),
             "base": rng.choice((4096, rng.randint(0, 0x30000), rng.randint(-0x80000000, 0x7FFFFFFF)))}
        for name in ("pair", "lead", "trail"):
            p[name + "_gain"] = gain()
            p[name + "_low"], p[name + "_high"] = gaps()
        return p

    def car_text(c):
        return (f"{{{c['laps']}, {c['flags']}, {c['fixed']}, {c['progress']}, "
                f"{c['time_factor']}, {c['pace_adjust']}}}")

    def set_text(p):
        return "{" + ", ".join(str(p[k]) for k in (
            "race_factor", "pair_gain", "pair_low", "pair_high", "lead_gain", "lead_low", "lead_high",
            "trail_gain", "trail_low", "trail_high", "base")) + "}"

    def near(a):
        """A second car close to a: a lap either way, progress near."""
        b = pace_car()
        b["laps"] = a["laps"] + rng.choice((-1, 0, 0, 0, 0, 0, 0, 1, rng.randint(-3, 3)))
        b["progress"] = s32(a["progress"] + rng.choice((rng.randint(-60000, 60000),) * 3
                                                       + (rng.randint(-900000, 900000),)))
        return b

    out.append("const NeighbourCase kNeighbourCases[] = {")
    for n in range(400):
        a = pace_car()
        b = near(a)
        length = rng.choice((1 << 20, rng.randint(100000, 3000000)))
        p = pace_set()
        mode = rng.choice((0, 0, 1, 1, 2, 2, 3, rng.randint(4, 255)))
        tf, adjust = neighbour_pace(a, b, length, p, mode)
        out.append(f"    {{{car_text(a)}, {car_text(b)}, {length}, {set_text(p)}, {mode}, {tf}, {adjust}}},")
    out.append("};")
    out.append("const PairCase kPairCases[] = {")
    for n in range(300):
        c0 = pace_car()
        c1 = near(c0)
        length = rng.choice((1 << 20, rng.randint(100000, 3000000)))
        p = pace_set()
        tf0, tf1 = pair_pace(c0, c1, length, p)
        out.append(f"    {{{car_text(c0)}, {car_text(c1)}, {length}, {set_text(p)}, {{{tf0}, {tf1}}}}},")
    out.append("};")

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "simstep_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


# --- Lateral dynamics ---------------------------------------------------------
# Written to tests/game/tamain/physics/lateral_vectors.inc: the wheels' grip weights, the
# axles' side speeds and travel angles, the cornering and side-slip forces
# with the holding force, the yaw and side acceleration and the velocity,
# 10,000 seeded states per stage drawn as the engine's are; and 1,000 seeded
# car states each through one frame of the per-car loop's side stages and
# the whole body. The square root and the vector angle are the models of
# tests/game/tamain/cars/gen_setup.py and tests/game/tamain/course/gen_course.py, with the latter's
# synthetic arc-tangent tables.

def magnitude(v):
    """|v| as the processor forms it: -2^31 stays negative."""
    return s32(-v) if v < 0 else v


def grip_weights(c, enable, surface):
    """Each wheel's load weight and grip weight."""
    d = c.body_roll - c.ground_roll
    camber = [c.camber_front - d, c.camber_front + d, c.camber_rear - d, c.camber_rear + d]
    k = [short_curve(*c.curves["camber"][w // 2], abs(camber[w])) for w in range(4)]
    scaled = enable != 0 and c.status_flags & 0x10 == 0
    for w in range(4):
        load = c.contact_weight[w]
        c.side_weight[w] = mul12(load, c.load_scale[w]) if scaled else load
    for w in range(4):
        g = long_curve(*c.curves["grip_load"][w // 2], c.side_weight[w])
        c.wheel_load[w] = mul12(mul12(g, k[w]), surface[c.drag_class[w]])


def axle_load(u, v):
    """(cornering load, travel angle) of an axle moving at (u, v)."""
    from gen_course import angle
    from gen_setup import sqrt_frac
    load = 4096
    if -11380 <= u <= 11380 and -11380 <= v <= 11380:
        m = sqrt_frac(s32(mul12(u, u) + mul12(v, v)), 6)
        if m <= 1138:
            load = 0
        elif m < 11380:
            load = (1638 * m - 1864044) >> 12
    return load, (s16(angle(s32(-v), u)) if load != 0 else 0)


def side_speeds(c):
    r = mul12(c.yaw_rate, 25736)
    c.side_speed = [s32(c.side_speed_centre - mul12(c.front_axle_arm, r)),
                    s32(c.side_speed_centre + mul12(r, c.rear_axle_arm))]
    for j in (0, 1):
        c.cornering_load[j], c.travel_angle[j] = axle_load(c.axle_speed[j], c.side_speed[j])


def load_curves(c):
    for j in (0, 1):
        c.load_grip[2 * j] = c.load_grip[2 * j + 1] = short_curve(*c.curves["load"][j], c.wheel_slip[2 * j])


def cornering(c):
    for j in (0, 1):
        wheels = (2 * j, 2 * j + 1)
        load = c.cornering_load[j]
        if load == 0:
            c.cornering_force[j] = 0
            for w in wheels:
                c.lat_force_abs[w] = 0
            continue
        backwards = c.axle_speed[j] <= 0
        p = (c.steer_angle if j == 0 else 0) + (2048 if backwards else 0)
        k = angle_value(*c.curves["cornering"][j], difference(p, c.travel_angle[j]))
        force = mul12_wide(k, load)
        total = 0
        for w in wheels:
            g = c.load_grip[w]
            f = g if force > g else -g if force < -g else force
            c.lat_force_abs[w] = s16(abs(f))
            total = s32(total + mul12(f, c.wheel_load[w]))
        c.cornering_force[j] = s32(-total) if backwards else total


def holding(y, x):
    """The low-speed holding force of an axle at speed y sliding at x."""
    if x == 0:
        return 0
    g = 8192 if x >= 2276 else -8192 if x < -2275 else mul12(14742, x)
    h = mul12(s32(5690 - magnitude(y)), 2948)
    return s16(mul12(g, h))


def side_slip(c, sn, cs, surface):
    fwd = c.forward_speed

    def held(axle):
        return -5689 <= axle <= 5689 and -1137 <= s32(fwd - axle) <= 1137

    u = s32(mul12_wide(cs, c.side_speed[0]) + mul12_wide(sn, fwd))
    k = s16(mul12_wide(cs, short_curve(*c.curves["side_load"][0], c.wheel_slip[0])))
    f = mul12(k, scalar_value(*c.curves["side_slip"][0], u))
    if held(c.axle_speed[0]):
        f = s32(f + holding(c.axle_speed[0], u))
    k = short_curve(*c.curves["side_load"][1], c.wheel_slip[2])
    r = mul12(k, scalar_value(*c.curves["side_slip"][1], c.side_speed[1]))
    if held(c.axle_speed[1]):
        r = s32(r + holding(c.axle_speed[1], c.side_speed[1]))
    v = [f, f, r, r]
    for w in range(4):
        v[w] = mul12_wide(mul12(v[w], surface[c.drag_class[w]]), c.side_weight[w])
    c.lat_force = [s32(v[0] + v[1]), s32(v[2] + v[3])]
    for w in range(4):
        c.lat_force_abs[w] = s16(min(s32(c.lat_force_abs[w] + magnitude(v[w])), 32767))


def yaw(c, sn, cs, h):
    ff = s32(mul12_wide(s32(c.lat_force[0] + c.cornering_force[0]), cs) +
             mul12_wide(s32(c.traction_force[0] + c.braking_force[0]), sn))
    fr = s32(c.cornering_force[1] + c.lat_force[1])
    if c.airborne != 0:
        c.side_accel = 0
        return
    moment = s32(mul12_wide(c.front_axle_arm, ff) - mul12_wide(c.rear_axle_arm, fr))
    rate = s32(c.yaw_rate + step_mul_wide(h, mul12_wide(c.inverse_yaw_inertia, moment)))
    c.yaw_rate = max(-4096, min(4096, rate))
    c.side_accel = mul12_wide(s32(-ff - c.lat_force_extra - fr), c.side_inverse_mass)


def velocity(c, h):
    if c.countdown_active != 0 or c.hold_timer != 0 or c.ai_mode == 7:
        c.long_force = c.yaw_rate = c.velocity[0] = c.velocity[1] = 0
        return
    if c.airborne == 0:
        loads = (c.cornering_load[0] & 0xFFFF) | (c.cornering_load[1] & 0xFFFF) << 16
        roles = c.axle_drive[0] | c.axle_drive[1] << 8 | (c.body_pitch & 0xFFFF) << 16
        if loads == 0 and -1137 <= c.forward_speed <= 1137 and roles & 0x202:
            c.yaw_rate = c.velocity[0] = c.velocity[1] = c.long_force = c.long_accel = 0
            c.side_accel = c.forward_speed = c.side_speed_centre = 0
        else:
            a, b = step_mul_wide(c.long_accel, h), step_mul_wide(c.side_accel, h)
            for j in (0, 1):
                c.velocity[j] = s32(c.velocity[j] + mul12(a, c.axis_long[j]) + mul12(b, c.axis_lat[j]))
    if c.overlap_push[0] == 0 and c.overlap_push[1] == 0:
        return
    for j in (0, 1):
        c.velocity[j] = s32(c.velocity[j] + step_mul_wide(mul12_wide(c.overlap_push[j], c.side_inverse_mass), h))


class LateralStages:
    """The body's lateral stages on the surface grip factors `surface`."""

    def __init__(self, surface):
        self.surface = surface

    def load_curves(self, c):
        load_curves(c)

    def cornering(self, c):
        cornering(c)

    def side_slip(self, c, x):
        side_slip(c, x.steer_sin, x.steer_cos, self.surface)

    def yaw(self, c, x, h):
        yaw(c, x.steer_sin, x.steer_cos, h)

    def velocity(self, c, h):
        velocity(c, h)


# The car's curves: seeded sets, each curve within the room the set-up block
# gives it; a case draws one set.
CURVE_SETS = 8
CURVE_KINDS = [  # name, long points, most points, x range, y ranges
    ("cornering", False, 8, (0, 1024), [(-8192, 8192), (-32768, 32767)]),
    ("side_load", False, 12, (-4096, 4096), [(0, 4096), (-32768, 32767)]),
    ("side_slip", False, 8, (0, 32767), [(-8192, 8192), (-32768, 32767)]),
    ("grip_load", True, 4, (0, 40000), [(0, 8192), (-0x80000000, 0x7FFFFFFF)]),
    ("camber", False, 4, (0, 600), [(0, 4096), (-32768, 32767)]),
    ("load", False, 12, (-4096, 4096), [(0, 12000), (-32768, 32767)]),
]


def curve_sets():
    rng = random.Random(0x1A7E)
    sets = []
    for n in range(CURVE_SETS):
        s = {}
        for name, _, most, (xlo, xhi), yranges in CURVE_KINDS:
            pair = []
            for j in (0, 1):
                count = rng.randint(1, most)
                low, high = flags(rng, count)
                ylo, yhi = yranges[1] if n % 4 == 3 else yranges[0]
                xs, ys = random_curve(rng, count, xlo, xhi, ylo, yhi)
                pair.append((xs, ys, low, high))
            s[name] = pair
        sets.append(s)
    return sets


# The seeded states of each stage.
SMALL_FORCE = [(-30000, 30000), (0, 0), I32]
SURFACE = [(f"surface{k}", fixed(0, 4096) + [(0, 8192), I16]) for k in range(8)]

GRIP_FIELDS = [
    ("enable", fixed(0, 0, 1) + [I32]),
    ("status_flags", fixed(0, 0x10) + [(0, 255)]),
    ("body_roll", [(-512, 512), I16]),
    ("ground_roll", fixed(0) + [(-512, 512), I16]),
    ("camber_front", [(-200, 200), I16]),
    ("camber_rear", [(-200, 200), I16]),
    *wheels("contact_weight", (0, 0), (0, 30000), I32),
    *wheels("load_scale", (4096, 4096), (0, 4096), I16),
    *wheels("drag_class", (0, 7)),
    *SURFACE,
    ("curves", [(0, CURVE_SETS - 1)]),
]

AXLE_SPEED = [(-12000, 12000), (-1300, 1300), (11379, 11381), (-11381, -11379), I32]
SIDE_FIELDS = [
    ("yaw_rate", fixed(0) + [(-4096, 4096), (-300, 300), I32]),
    ("side_speed_centre", [(-12000, 12000), (-2000, 2000), I32]),
    ("front_axle_arm", [(0, 8192), I16]),
    ("rear_axle_arm", [(0, 8192), I16]),
    ("axle_speed0", AXLE_SPEED),
    ("axle_speed1", AXLE_SPEED),
]

ANGLE = [(-2048, 2047), (2040, 2047), (-2048, -2040), I16]
CORNER_FIELDS = [
    ("cornering_load0", fixed(0) + [(0, 4096), I16]),
    ("cornering_load1", fixed(0) + [(0, 4096), I16]),
    ("steer_angle", [(-2048, 2047), (-100, 100), (1990, 2100), (-2100, -1990), I16]),
    ("axle_speed0", fixed(0) + [(-20000, 20000), I32]),
    ("axle_speed1", fixed(0) + [(-20000, 20000), I32]),
    ("travel_angle0", ANGLE),
    ("travel_angle1", ANGLE),
    *wheels("load_grip", (0, 32767), (0, 4096), I16),
    *wheels("wheel_load", (0, 20000), I32),
    *wheels("lat_force_abs", I16),
    ("curves", [(0, CURVE_SETS - 1)]),
]

HOLD_FIELDS = [
    ("y", fixed(0, 5690, -5690, 5689) + [(-6000, 6000), I32]),
    ("x", fixed(0, 2275, 2276, -2275, -2276) + [(-3000, 3000), I32]),
]

SLIP_FIELDS = [
    ("steer_sin", fixed(0) + [(-4096, 4096), I16]),
    ("steer_cos", fixed(4096) + [(-4096, 4096), I16]),
    ("side_speed0", fixed(0) + [(-20000, 20000), (-2500, 2500), I32]),
    ("side_speed1", fixed(0) + [(-20000, 20000), (-2500, 2500), I32]),
    ("forward_speed", [(-7000, 7000), (-300000, 300000), I32]),
    ("axle_speed0", [(-7000, 7000), (5688, 5690), (-5690, -5688), I32]),
    ("axle_speed1", [(-7000, 7000), (5688, 5690), (-5690, -5688), I32]),
    ("wheel_slip0", [(-4096, 4096), I16]),
    ("wheel_slip2", [(-4096, 4096), I16]),
    *wheels("drag_class", (0, 7)),
    *SURFACE,
    *wheels("side_weight", (0, 30000), I32),
    *wheels("lat_force_abs", (0, 32767), (30000, 32767), I16),
    ("curves", [(0, CURVE_SETS - 1)]),
]

STEP = fixed(2184, 1092) + [(-5000, 70000), I32]
YAW_FIELDS = [
    ("steer_sin", fixed(0) + [(-4096, 4096), I16]),
    ("steer_cos", fixed(4096) + [(-4096, 4096), I16]),
    *[(f"{name}{j}", SMALL_FORCE) for name in ("lat", "cornering") for j in range(2)],
    ("traction0", SMALL_FORCE),
    ("braking0", SMALL_FORCE),
    ("lat_force_extra", SMALL_FORCE),
    ("airborne", fixed(0, 0, 1) + [(0, 255)]),
    ("front_axle_arm", [(0, 8192), I16]),
    ("rear_axle_arm", [(0, 8192), I16]),
    ("inverse_yaw_inertia", [(0, 4096), (0, 100), I32]),
    ("side_inverse_mass", [(0, 4096), I32]),
    ("yaw_rate", fixed(4096, -4096, 4097, -4097) + [(-4096, 4096), I32]),
    ("h", STEP),
]

VELOCITY_FIELDS = [
    ("countdown_active", fixed(*[0] * 6, 1) + [(0, 255)]),
    ("hold_timer", fixed(*[0] * 6) + [(1, 65535)]),
    ("ai_mode", fixed(0, 0, 0, 0, 7, 1) + [(0, 255)]),
    ("airborne", fixed(0, 0, 0, 1) + [(0, 255)]),
    ("cornering_load0", fixed(0, 0) + [(0, 4096), I16]),
    ("cornering_load1", fixed(0, 0) + [(0, 4096), I16]),
    ("forward_speed", fixed(0, 1137, -1137, 1138, -1138) + [(-1140, 1140), I32]),
    ("axle_drive0", fixed(0, 2, 8, 10) + [(0, 255)]),
    ("axle_drive1", fixed(0, 2, 8, 10) + [(0, 255)]),
    ("body_pitch", fixed(0, 2, 0x202) + [I16]),
    ("long_accel", SMALL_FORCE),
    ("side_accel", SMALL_FORCE),
    ("h", STEP),
    *[(name, [(-4096, 4096), I16]) for name in ("axis_long_x", "axis_long_z", "axis_lat_x", "axis_lat_z")],
    ("velocity0", SMALL_FORCE),
    ("velocity1", SMALL_FORCE),
    ("overlap_push0", fixed(0, 0) + SMALL_FORCE),
    ("overlap_push1", fixed(0, 0) + SMALL_FORCE),
    ("side_inverse_mass", [(0, 4096), I32]),
    ("yaw_rate", [(-4096, 4096), I32]),
    ("long_force", SMALL_FORCE),
    ("side_speed_centre", SMALL_FORCE),
]


def lateral_car(v, sets):
    """A car with the drawn fields, its wheels' lists and its curve set."""
    c = State(v)
    for name in ("contact_weight", "load_scale", "drag_class", "load_grip", "wheel_load", "lat_force_abs",
                 "side_weight"):
        if f"{name}0" in v:
            setattr(c, name, lists(v, name, 4))
    for name in ("axle_speed", "cornering_load", "travel_angle", "side_speed", "velocity", "overlap_push",
                 "axle_drive"):
        if f"{name}0" in v:
            setattr(c, name, lists(v, name, 2))
    if "curves" in v:
        c.curves = sets[v["curves"]]
    return c


def case_grip(v, sets):
    c = lateral_car(v, sets)
    c.side_weight, c.wheel_load = [0] * 4, [0] * 4
    grip_weights(c, v["enable"], lists(v, "surface", 8))
    return [w & M32 for w in c.side_weight + c.wheel_load]


def case_side(v, sets):
    c = lateral_car(v, sets)
    c.cornering_load, c.travel_angle = [0, 0], [0, 0]
    side_speeds(c)
    return [w & M32 for w in c.side_speed] + [a & 0xFFFF for a in c.travel_angle] + c.cornering_load


def case_corner(v, sets):
    c = lateral_car(v, sets)
    c.cornering_force = [0, 0]
    cornering(c)
    return [f & M32 for f in c.cornering_force] + [a & 0xFFFF for a in c.lat_force_abs]


def case_hold(v, sets):
    return [holding(v["y"], v["x"]) & M32]


def case_slip(v, sets):
    c = lateral_car(v, sets)
    c.wheel_slip = [v["wheel_slip0"], 0, v["wheel_slip2"], 0]
    side_slip(c, v["steer_sin"], v["steer_cos"], lists(v, "surface", 8))
    return [f & M32 for f in c.lat_force] + [a & 0xFFFF for a in c.lat_force_abs]


def case_yaw(v, sets):
    c = lateral_car(v, sets)
    c.lat_force, c.cornering_force = lists(v, "lat", 2), lists(v, "cornering", 2)
    c.traction_force, c.braking_force = [v["traction0"], 0], [v["braking0"], 0]
    c.side_accel = 0x5A5A5A5A
    yaw(c, v["steer_sin"], v["steer_cos"], v["h"])
    return [c.yaw_rate & M32, c.side_accel & M32]


def case_velocity(v, sets):
    c = lateral_car(v, sets)
    c.axis_long, c.axis_lat = [v["axis_long_x"], v["axis_long_z"]], [v["axis_lat_x"], v["axis_lat_z"]]
    velocity(c, v["h"])
    return [w & M32 for w in (c.velocity[0], c.velocity[1], c.yaw_rate, c.long_force, c.long_accel,
                              c.side_accel, c.forward_speed, c.side_speed_centre)]


# The frame: the builder's car, its drive train and engine drawn, and
# everything the lateral stages read; the image's tuning bytes of the
# engine's run (drag factors 1.0), then the drawn surface grip factors; the
# wheel work's cells after the drawn enable word as in the engine's run.
BODY_FIELDS = [
    ("step_time", fixed(2184, 1092) + [(1, 70000)]),
    ("steer_angle", [(-400, 400), (-2048, 2047), I16]),
    ("forward_speed", [(-3000, 3000), (-120000, 120000), (0, 300000)]),
    ("axle_offset0", fixed(0) + [(-500, 500), (-5000, 5000), (-120000, 120000)]),
    ("axle_offset1", fixed(0) + [(-500, 500), (-5000, 5000), (-120000, 120000)]),
    ("side_speed_centre", [(-3000, 3000), (-30000, 30000)]),
    ("yaw_rate", fixed(0) + [(-200, 200), (-4096, 4096)]),
    ("clutch_state", fixed(0, 1, 1, 1, 2, 3)),
    ("clutch_request", fixed(0, 1)),
    ("gear", [(1, 5), (0, 5)]),
    ("drive_layout", [(0, 4)]),
    ("throttle", fixed(0, 4096) + [(0, 4096)]),
    ("brake0", fixed(0, 0, 4096) + [(0, 4096)]),
    ("brake1", fixed(0, 0, 4096) + [(0, 4096)]),
    ("extra_brake_input", fixed(0, 0, 4096)),
    ("engine_speed", [(54613, 54613), (0, 500000)]),
    ("rpm", [(800, 7200)]),
    ("rev_limiter", [(0, 1)]),
    ("full_torque", [(0, 5000)]),
    ("friction_torque", [(0, 2000)]),
    *wheels("contact_weight", (0, 0), (0, 20000), (5000, 12000)),
    *wheels("load_scale", (4096, 4096), (0, 4096)),
    *wheels("drag_class", (0, 0), (0, 7)),
    *[(f"surface{k}", fixed(4096) + [(0, 8192)]) for k in range(8)],
    ("enable", fixed(0, 100000)),
    ("status_flags", fixed(0, 0, 0x10)),
    ("body_roll", [(-512, 512)]),
    ("ground_roll", fixed(0) + [(-512, 512)]),
    ("camber_front", [(-100, 100)]),
    ("camber_rear", [(-100, 100)]),
    ("front_axle_arm", [(1000, 8192)]),
    ("rear_axle_arm", [(1000, 8192)]),
    ("side_inverse_mass", [(1, 100), (0, 4096)]),
    ("inverse_yaw_inertia", [(1, 100), (0, 4096)]),
    ("airborne", fixed(0, 0, 0, 0, 1)),
    ("countdown_active", fixed(0, 0, 0, 0, 0, 1)),
    ("hold_timer", fixed(0, 0, 0, 0, 0, 30)),
    ("ai_mode", fixed(0, 0, 0, 0, 1, 7)),
    *[(name, [(-4096, 4096)]) for name in ("axis_long_x", "axis_long_z", "axis_lat_x", "axis_lat_z")],
    ("velocity0", [(-120000, 120000)]),
    ("velocity1", [(-120000, 120000)]),
    ("overlap_push0", fixed(0, 0, 0) + [(-5000, 5000)]),
    ("overlap_push1", fixed(0, 0, 0) + [(-5000, 5000)]),
    *[(f"{name}{j}", [(-20000, 20000)]) for name in ("lat", "traction", "braking") for j in range(2)],
    ("scrape", fixed(0, 0, 0) + [(-64, 64)]),
    ("step_mark", fixed(1, 0)),
    ("tangent_x", [(-4096, 4096)]),
    ("tangent_z", [(-4096, 4096)]),
    ("body_weight", [(0, 200000)]),
    ("long_force_input", [(-3000, 3000)]),
    ("gearbox_mode", fixed(0, 1)),
    ("reverse_request", fixed(0, 0, 0, 1)),
    ("shift_request", fixed(0, 0, 1, 255)),
    ("shift_latch", fixed(0, 0, 1)),
    ("throttle_request", fixed(0, 4096)),
    ("curves", [(0, CURVE_SETS - 1)]),
]
BODY_CASES = 1000
BODY_RATE = 30  # the step rate cell the wall force reads


def body_car(v, sets):
    """The builder's car (rear drive, five gears) with the drawn fields."""
    c = run_car()
    c.clutch_capacity = 2000
    for name in ("step_time", "steer_angle", "forward_speed", "side_speed_centre", "yaw_rate", "gear",
                 "throttle", "extra_brake_input", "engine_speed", "rpm", "rev_limiter", "full_torque",
                 "friction_torque", "status_flags", "body_roll", "ground_roll", "camber_front", "camber_rear",
                 "front_axle_arm", "rear_axle_arm", "side_inverse_mass", "inverse_yaw_inertia", "airborne",
                 "countdown_active", "hold_timer", "ai_mode", "body_weight", "long_force_input", "gearbox_mode",
                 "shift_latch", "throttle_request", "step_mark"):
        setattr(c, name, v[name])
    c.state, c.layout, c.scrape = v["clutch_state"], v["drive_layout"], s8(v["scrape"])
    c.axle_speed = [s32(c.forward_speed + v[f"axle_offset{j}"]) for j in (0, 1)]
    c.brake_axle = lists(v, "brake", 2)
    for name in ("contact_weight", "load_scale", "drag_class"):
        setattr(c, name, lists(v, name, 4))
    c.velocity = lists(v, "velocity", 2)
    c.overlap_push = lists(v, "overlap_push", 2)
    c.lat_force, c.traction_force, c.braking_force = lists(v, "lat", 2), lists(v, "traction", 2), lists(v, "braking", 2)
    c.axis_long, c.axis_lat = [v["axis_long_x"], v["axis_long_z"]], [v["axis_lat_x"], v["axis_lat_z"]]
    c.hit_tangent = [v["tangent_x"], v["tangent_z"]]
    c.curves = sets[v["curves"]]
    c.sprung_load_rear = 0
    c.work_slip_gain, c.work_side_gain = [0, 0], [0, 0]
    c.shift_rpm = [0] * 11
    c.upshift_table = [UPSHIFT_REAR] * 5
    c.contact = [1] * 4
    c.upshift_grip_front = c.upshift_grip_rear = 0
    c.driver_kind = 0
    c.body_pitch = 0
    c.side_weight, c.load_grip, c.lat_force_abs = [0] * 4, [0] * 4, [0] * 4
    c.side_speed, c.cornering_load, c.travel_angle, c.cornering_force = [0, 0], [0, 0], [0, 0], [0, 0]
    c.side_accel = 0
    return c


def body_case(v, sets):
    c, x = body_car(v, sets), Scratch()
    surface = lists(v, "surface", 8)
    drag, factors = run_drag_curve()
    work = [v["enable"]] + RUN_WORK[1:]
    # the per-car loop's side stages, then the body
    grip_weights(c, v["enable"], surface)
    side_speeds(c)
    body_schedule(c, x, v["clutch_request"], lambda c: gear_select(c, v["reverse_request"], s8(v["shift_request"])),
                  drag, factors, work, BODY_RATE, LateralStages(surface))
    return [w & M32 for w in (c.velocity[0], c.velocity[1], c.yaw_rate, c.side_accel, c.cornering_force[0],
                              c.cornering_force[1], c.lat_force[0], c.lat_force[1], c.forward_speed)] + \
        [a & 0xFFFF for a in c.travel_angle] + c.cornering_load


# name, seed, fields, model(v, curve sets), cases
LATERAL_STAGES = [
    ("Grip", 0x6219, GRIP_FIELDS, case_grip, ENGINE_CASES),
    ("Side", 0x51DE, SIDE_FIELDS, case_side, ENGINE_CASES),
    ("Corner", 0xC0211E, CORNER_FIELDS, case_corner, ENGINE_CASES),
    ("Hold", 0x401D, HOLD_FIELDS, case_hold, ENGINE_CASES),
    ("Slip", 0x5119, SLIP_FIELDS, case_slip, ENGINE_CASES),
    ("Yaw", 0x7A3, YAW_FIELDS, case_yaw, ENGINE_CASES),
    ("Velocity", 0x7E10C, VELOCITY_FIELDS, case_velocity, ENGINE_CASES),
    ("Body", 0xB0D1, BODY_FIELDS, body_case, BODY_CASES),
]


def lateral_cases(stage, sets):
    name, seed, fields, model, count = stage
    rng = XorShift(seed)
    for _ in range(count):
        v = draw(rng, fields)
        yield v, model(v, sets)


def emit_curve(c):
    xs, ys, low, high = c
    pad = [0] * (16 - len(xs))
    return f"{{{len(xs)}, {low}, {high}, {arr(xs + pad)}, {arr(ys + pad)}}}"


def lateral_vectors():
    sets = curve_sets()
    out = ["// Generated by tests/game/tamain/physics/gen_physics.py. Do not edit.",
           "// The lateral dynamics model's goldens: grip weights, side speeds, cornering, holding,",
           "// side-slip, yaw and velocity stages, and one frame of the side stages and the body.",
           "",
           "// A drawn field: one of its ranges, then a value in it (xorshift32, u32 % n).",
           "struct DrawRange { int64_t lo, hi; };",
           "struct DrawField { const char* name; uint32_t count; DrawRange ranges[12]; };",
           "",
           "// The car's curve sets: front then rear of each kind; a LongCurve's points are 32-bit.",
           "struct Curve { uint16_t n; uint8_t low, high; int32_t xs[16], ys[16]; };",
           "struct CurveSet { Curve " + ", ".join(f"{k[0]}[2]" for k in CURVE_KINDS) + "; };",
           "const CurveSet kCurveSets[] = {"]
    for s in sets:
        out.append("    {")
        for name, *_ in CURVE_KINDS:
            out.append(f"        {{{emit_curve(s[name][0])}, {emit_curve(s[name][1])}}},")
        out.append("    },")
    out.append("};")
    out.append("")
    out.append(f"constexpr uint32_t kStageCases = {ENGINE_CASES}, kBodyCases = {BODY_CASES};")
    out.append(f"const uint8_t kBodyTuning[{len(RUN_TUNING)}] = {arr(RUN_TUNING)};")
    out.append(f"const int32_t kBodyWork[6] = {arr(RUN_WORK[1:])};  // the cells after the enable word")
    out.append(f"constexpr int32_t kBodyStepRate = {BODY_RATE};")
    out.append("")
    for stage in LATERAL_STAGES:
        name, seed, fields, _, _ = stage
        emit_fields(out, name, fields)
        out.append(f"constexpr uint32_t k{name}Seed = {seed:#x};")
        out.append("// FNV-1a over the output words of each case, in order.")
        out.append(f"const uint32_t k{name}Hashes[] = {{")
        hashes = [fnv(o) for _, o in lateral_cases(stage, sets)]
        for k in range(0, len(hashes), 8):
            out.append("    " + ", ".join(f"{h:#010x}" for h in hashes[k:k + 8]) + ",")
        out.append("};")
        out.append("")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lateral_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


# --- Car contact ------------------------------------------------------------
# The contact driver, the wall-tested moves with the wall response and the
# scrape value, and the pair proximity. The course's wall test is the course
# model's (tests/game/tamain/course/gen_course.py: the edge crossing of the wheel contact,
# written from its own rules) on its open course. The body corners are the
# race start's: the box from body_front, body_rear and half of the turned
# body_width, turned by body_yaw through the sine table (forward
# (-sin, cos), the plus side (cos, sin)), written into the current bank
# only. Written to
# tests/game/tamain/physics/contact_vectors.inc: 10,000 seeded states each of the wall
# response, the scrape value and the pair proximity (drawn and hashed as the
# engine stages are), and two cars' runs of 300 frames against the open
# course's walls.

CONTACT_CASES = 10000
CONTACT_RATE = 30           # FrameRate of the runs
CONTACT_STEP_TIME = 2184    # their step_time, 65,536 / 30
RUN_CONTACT_FRAMES = 300


def sin_cos(yaw):
    from gen_math_vectors import sine
    a = yaw & 4095
    return sine(a), sine(a + 1024)


def abs32(v):
    return s32(-v) if v < 0 else v


def estimate(a, b):
    """|a| + |b| - min(|a|, |b|) / 2, the division an arithmetic shift."""
    x, y = abs32(s32(a)), abs32(s32(b))
    return s32(x + y - (min(x, y) >> 1))


class ContactCar:
    """A car as the contact routines see it; corners[bank][corner] = [x, z]."""

    def __init__(self, **fields):
        self.position = [0, 0, 0]
        self.velocity = [0, 0, 0]
        self.yaw_rate = 0
        self.body_yaw = 0
        self.body_front, self.body_rear, self.body_width = 1300, 1100, 1400
        self.bank = 0
        self.corners = [[[0, 0] for _ in range(4)] for _ in range(2)]
        self.hit_tangent = [0, 0]
        self.hit_corner = 0
        self.scrape = 0
        self.contact_level = 0
        self.hit_timer = 0
        self.wall_hit = 0
        self.step_mark = 0
        self.step_time = CONTACT_STEP_TIME
        self.driver_kind = 3
        self.section = 1
        self.__dict__.update(fields)


def body_corners(c):
    """tamain_800613f0: the front pair body_front ahead, the rear pair
    body_rear behind, each half the width (of the turned width) aside."""
    sn, cs = sin_cos(c.body_yaw)
    a, b = mul12(c.body_front, sn), mul12(c.body_front, cs)
    d, e = mul12(c.body_rear, sn), mul12(c.body_rear, cs)
    w = s16(c.body_width)
    side_x, side_z = div_pow2(mul12(w, cs), 1), div_pow2(mul12(w, sn), 1)
    x, z = c.position[0], c.position[1]
    c.corners[c.bank] = [[s32(x - a - side_x), s32(z + b - side_z)], [s32(x + side_x - a), s32(z + side_z + b)],
                         [s32(x - side_x + d), s32(z - side_z - e)], [s32(x + side_x + d), s32(z + side_z - e)]]


def put_yaw(c, y):
    y &= 0xFFFF
    if s16(y) >= 4096:
        y = (y - 4096) & 0xFFFF
    if s16(y) <= -4096:
        y = (y + 4096) & 0xFFFF
    c.body_yaw = s16(y)


def corner_sweep(c, course):
    """(mask, earliest fraction, its corner); the hit's tangent to the car."""
    b = c.bank
    recs = []
    for k in range(4):
        (fx, fz), (tx, tz) = c.corners[1 - b][k], c.corners[b][k]
        recs.append({"sx": s32(fx << 4), "sz": s32(fz << 4), "ex": s32(tx << 4), "ez": s32(tz << 4)})
    course.contact(c.section, recs)
    mask, best, earliest = 0, 0, 4096
    for k, r in enumerate(recs):
        v = s16(r["frac"])
        if v != 4096:
            mask |= 1 << k
            if v < earliest:
                best, earliest = k, v
    if mask:
        c.hit_tangent = [s16(v) for v in recs[best]["tangent"]]
    return mask, earliest, best


def scrape_value(c, rate):
    b, k = c.bank, c.hit_corner
    (nx, nz), (bx, bz) = c.corners[b][k], c.corners[1 - b][k]
    dx, dz = s32(nx - bx), s32(nz - bz)
    tx, tz = c.hit_tangent
    if s32(mul12_wide(-tz, dx) + mul12_wide(tx, dz)) > 0:
        return
    slide = s32(mul12_wide(tx, dx) + mul12_wide(tz, dz))
    least = quot32(4096, rate)
    v = max(-64, min(64, div_pow2(s32(rate * slide), 11)))
    c.scrape = v if slide > least or slide < -least else 0


def wall_move(c, step, mode, course, rate, countdown=0):
    """tamain_80066d64: (mask, unspent part)."""
    for k in range(3):
        c.position[k] = s32(c.position[k] + step[k])
    put_yaw(c, (c.body_yaw & 0xFFFF) + (step[3] & 0xFFFF))
    if mode != 1:
        c.bank = 1 - c.bank
    body_corners(c)
    mask = 0
    if c.driver_kind != 4 and countdown == 0:
        mask, t, corner = corner_sweep(c, course)
    if mask == 0:
        return 0, 0
    c.hit_corner = corner
    if mode == 0:
        c.scrape = 0
    if mode & M32 <= 2:
        scrape_value(c, rate)
    rest = s32(4096 - t)
    for k in range(3):
        c.position[k] = s32(c.position[k] - mul12_wide(step[k], rest))
    put_yaw(c, (c.body_yaw & 0xFFFF) - mul12(s32(step[3]), rest))
    c.position[0] = s32(c.position[0] - (c.hit_tangent[1] >> 4))
    c.position[1] = s32(c.position[1] + (c.hit_tangent[0] >> 4))
    if mode != 0:
        body_corners(c)
    return mask, rest


def remaining_step(c, step, rest, s):
    """tamain_80065e08 into the list step."""
    for k, v in enumerate(c.velocity + [c.yaw_rate]):
        step[k] = step_mul(s, mul12(v, rest))


def wall_response(c, step, rest, mode, scratch, move_again):
    """tamain_8006705c; scratch is the step word's list cell, move_again the
    second move (a callable of the step)."""
    tx, tz = c.hit_tangent
    vx, vz = c.velocity[0], c.velocity[1]
    along = s32(mul12_wide(tx, vx) + mul12_wide(tz, vz))
    nx, nz = mul12_wide(along, tx), mul12_wide(along, tz)
    c.velocity[0], c.velocity[1] = nx, nz
    if c.velocity[2] > 4096:
        speed = estimate(vx, vz)
        if speed > 0:
            c.velocity[2] = mul12_wide(div12(along, speed), c.velocity[2])
    if mode & M32 == 1:
        return
    change = estimate(s32(vx - nx), s32(vz - nz))
    c.contact_level = s16(div_pow2(s32(41 * change), 12))
    scratch[0] = c.step_time
    remaining_step(c, step, rest, scratch[0])
    move_again(step)


def move_step(c, step, course, rate, scratch):
    """tamain_800672c4."""
    mask, rest = wall_move(c, step, 0, course, rate)
    c.wall_hit = mask & 0xFF
    if c.wall_hit:
        c.step_mark |= 1
        wall_response(c, step, rest, 0, scratch, lambda st: wall_move(c, st, 1, course, rate))
    else:
        c.contact_level = 0


def clamp_contact(c, rate):
    """The driver's last step for one car."""
    limit = trunc_div(s32(3 * rate), 5)
    if c.contact_level != 0:
        if c.contact_level > 4096:
            c.contact_level = 4096
        if c.hit_timer < limit:
            c.hit_timer = s16(rate)


# The pair proximity. A car here is a dict of the fields it reads and
# writes; neighbour is a list of eight bytes.

def rough_distance(e):
    a = [abs32(v) for v in e]
    most = max(a)
    return s32(most + (s32(sum(a) - most) >> 2))


def project(axis, d):
    return s32(sum(mul12(s16(axis[k]), d[k]) for k in range(3)))


def project_wide(axis, d):
    return s32(sum(mul12_wide(s16(axis[k]), d[k]) for k in range(3)))


CELL_AHEAD, CELL_AHEAD_MINUS, CELL_AHEAD_PLUS, CELL_BESIDE_MINUS, CELL_BESIDE_PLUS = 0, 1, 2, 3, 4
CELL_BEHIND_MINUS, CELL_BEHIND_PLUS, CELL_BEHIND = 5, 6, 7


def mark(x, y, u, w, half):
    m = x["neighbour"]

    def row(minus, centre, plus):
        if w < -half:
            m[minus] = 2
        elif w <= half:
            m[centre] = 2
            m[minus if w < 1 else plus] = 1
        else:
            m[plus] = 2

    if u > s32(x["front"] + y["rear"]):
        row(CELL_AHEAD_MINUS, CELL_AHEAD, CELL_AHEAD_PLUS)
    elif u < s32(-s32(y["front"] + x["rear"])):
        row(CELL_BEHIND_MINUS, CELL_BEHIND, CELL_BEHIND_PLUS)
    elif w < 0:
        m[CELL_BESIDE_MINUS] = 2
        m[CELL_AHEAD_MINUS if u > 0 else CELL_BEHIND_MINUS] = 1
    else:
        m[CELL_BESIDE_PLUS] = 2
        m[CELL_AHEAD_PLUS if u > 0 else CELL_BEHIND_PLUS] = 1


def warn(x, gap, w, width, c):
    if x["driver_kind"] == 0 and x["ai_mode"] == 0:
        return
    if not (gap > 0 and -width < w < width):
        return
    if c < -40968:
        x["ahead_warning"] = 4096
    elif c < -1138:
        t = quot32(gap << 12, abs32(c))
        if abs32(t) < 12288:
            x["ahead_warning"] = 2048
    if x["ahead_warning"] == 0 and gap < 4096:
        x["ahead_warning"] = 1024


def slipstream(x, u, w, width, speed):
    if x["slipstream"] == 4096 or speed <= 113800:
        return
    if not (u < 0 and u > -speed and -width < w < width):
        return
    v = s16(x["slipstream"] + div12(s32(u + speed), speed))
    x["slipstream"] = 4096 if v > 4096 else v


def proximity(a, b):
    """tamain_80068118 on two car dicts, in place."""
    for x in (a, b):
        if x["contact_off"] != 0 or x["drive_mode"] == 4:
            return
    if (a["status"] ^ b["status"]) & 0x10:
        return
    e = [s32(b["position"][k] - a["position"][k]) for k in range(3)]
    dist = rough_distance(e)
    if dist > 409600:
        return
    h = e[2]
    if h < -20480 - b["height"] or a["height"] + 20480 < h:
        return
    u, w = project(a["long"], e), project(a["lat"], e)
    ub, wb = s32(-project(b["long"], e)), s32(-project(b["lat"], e))
    width = a["width"] + b["width"]
    if dist <= 81920:
        half = trunc_div(width, 2)
        mark(a, b, u, w, half)
        mark(b, a, ub, wb, half)
        r = [s32(b["velocity"][k] - a["velocity"][k]) for k in range(3)]
        warn(a, s32(u - b["rear"] - a["front"]), w, width, project_wide(a["long"], r))
        warn(b, s32(ub - a["rear"] - b["front"]), wb, width, s32(-project_wide(b["long"], r)))
    slipstream(a, ub, wb, width, b["forward_speed"])
    slipstream(b, u, w, width, a["forward_speed"])


# --- Car contact: the seeded states -----------------------------------------

UNIT = [(-4096, 4096), (0, 0), (4096, 4096), (-4096, -4096), I16]
RESPONSE_FIELDS = [
    ("tangent_x", UNIT),
    ("tangent_z", UNIT),
    ("vx", [(-200000, 200000), (-2000, 2000), (0, 0), I32]),
    ("vz", [(-200000, 200000), (-2000, 2000), (0, 0), I32]),
    ("vy", [(4096, 4097), (-100000, 100000), (4000, 300000), (0, 0), I32]),
    ("yaw_rate", [(-50000, 50000), (0, 0), I32]),
    ("step_time", fixed(2184, 1092) + [(-70000, 70000), I32]),
    ("rest", [(0, 4096), (0, 0), (4096, 4096), I32]),
    ("mode", fixed(0, 0, 0, 1) + [(2, 0xFFFFFFFF)]),
    ("contact_level", [I16]),
    ("scratch", [I32]),
]

SCRAPE_FIELDS = [
    ("bank", [(0, 1)]),
    ("corner", [(0, 3)]),
    ("before_x", [(-0x800000, 0x800000), I32]),
    ("before_z", [(-0x800000, 0x800000), I32]),
    ("dx", [(-3000, 3000), (-20, 20), (-200000, 200000), I32]),
    ("dz", [(-3000, 3000), (-20, 20), (-200000, 200000), I32]),
    ("tangent_x", UNIT),
    ("tangent_z", UNIT),
    ("rate", fixed(30, 60) + [(1, 200), (1, 0x7FFFFFFF), (-0x80000000, -1)]),
    ("scrape", [(-128, 127)]),
]

NEAR = [(-4000, 4000), (-12000, 12000), (-81920, 81920), (-409600, 409600), (-600000, 600000), I32]


def car_fields(p):
    axis = [(-4096, 4096), (0, 0), (4096, 4096), (-4096, -4096), I16]
    return [
        (p + "contact_off", fixed(*[0] * 11) + [(1, 255)]),
        (p + "drive_mode", fixed(*[0] * 6, 1, 2, 3, 5, 4) + [(6, 255)]),
        (p + "status", [(0, 255)]),
        *[(p + f"long{k}", axis) for k in range(3)],
        *[(p + f"lat{k}", axis) for k in range(3)],
        (p + "front", [(500, 2000), (500, 2000), (500, 2000), (0, 0), I32]),
        (p + "rear", [(500, 2000), (500, 2000), (500, 2000), (0, 0), I32]),
        (p + "width", [(1000, 2000), I16]),
        (p + "height", [(0, 2000), I16]),
        (p + "driver_kind", fixed(0, 2, 2, 3, 4) + [(-128, 127)]),
        (p + "ai_mode", fixed(0, 0, 0, 1, 7) + [(0, 255)]),
        (p + "forward_speed", [(0, 113800), (113800, 113801), (113800, 400000), I32]),
        (p + "slipstream", fixed(0, 0, 0, 4096, 4000) + [I16]),
        (p + "ahead_warning", fixed(0, 0, 4096, 2048) + [I32]),
        (p + "neighbour_low", fixed(0, 0, 0) + [(0, 0xFFFFFFFF)]),
        (p + "neighbour_high", fixed(0, 0, 0) + [(0, 0xFFFFFFFF)]),
    ]


PROXIMITY_FIELDS = [
    *car_fields("a_"),
    *car_fields("b_"),
    ("same_bit", fixed(*[1] * 9, 0)),  # 1: B's bit 0x10 made equal to A's
    ("aligned", fixed(0, 1, 1)),       # 1: both cars heading along axis 0, the plus side along 1
    *[(f"a_position{k}", [(-(1 << 22), 1 << 22), I32]) for k in range(3)],
    ("d0", NEAR + [(2400, 20000), (-20000, -2400)]),
    ("d1", [(-3000, 3000), (-3000, 3000)] + NEAR),
    ("d2", [(-2000, 2000), (-2000, 2000), (-2000, 2000), (-30000, 30000), I32]),
    *[(f"a_velocity{k}", [(-100000, 100000), I32]) for k in range(3)],
    ("r0", [(-60000, -1000), (-50000, 50000), (-2000, 2000), I32]),
    *[(f"r{k}", [(-50000, 50000), (-2000, 2000), I32]) for k in (1, 2)],
]


def case_response(v):
    c = ContactCar(hit_tangent=[v["tangent_x"], v["tangent_z"]], velocity=[v["vx"], v["vz"], v["vy"]],
                   yaw_rate=v["yaw_rate"], step_time=v["step_time"], contact_level=v["contact_level"])
    step = [0x5A5A0000 + k for k in range(4)]
    scratch = [v["scratch"]]
    moves = []
    wall_response(c, step, v["rest"], v["mode"], scratch, moves.append)
    return ([w & M32 for w in c.velocity] + [c.contact_level & 0xFFFF, scratch[0] & M32]
            + [w & M32 for w in step] + [len(moves)])


def case_scrape(v):
    c = ContactCar(bank=v["bank"], hit_corner=v["corner"], hit_tangent=[v["tangent_x"], v["tangent_z"]],
                   scrape=s8(v["scrape"]))
    c.corners[1 - c.bank][c.hit_corner] = [v["before_x"], v["before_z"]]
    c.corners[c.bank][c.hit_corner] = [s32(v["before_x"] + v["dx"]), s32(v["before_z"] + v["dz"])]
    scrape_value(c, v["rate"])
    return [c.scrape & 0xFF]


def neighbour_bytes(low, high):
    return [(low >> (8 * k)) & 0xFF for k in range(4)] + [(high >> (8 * k)) & 0xFF for k in range(4)]


def proximity_car(v, p):
    return {"contact_off": v[p + "contact_off"], "drive_mode": v[p + "drive_mode"], "status": v[p + "status"],
            "long": lists(v, p + "long", 3), "lat": lists(v, p + "lat", 3),
            "front": v[p + "front"], "rear": v[p + "rear"], "width": v[p + "width"], "height": v[p + "height"],
            "driver_kind": v[p + "driver_kind"], "ai_mode": v[p + "ai_mode"],
            "forward_speed": v[p + "forward_speed"], "slipstream": v[p + "slipstream"],
            "ahead_warning": v[p + "ahead_warning"],
            "neighbour": neighbour_bytes(v[p + "neighbour_low"], v[p + "neighbour_high"])}


def proximity_pair(v):
    """The two cars the drawn fields give: B at A + d, B's velocity A's + r,
    both along axis 0 when aligned, B's bit 0x10 A's when same_bit."""
    a, b = proximity_car(v, "a_"), proximity_car(v, "b_")
    if v["aligned"]:
        for x in (a, b):
            x["long"], x["lat"] = [4096, 0, 0], [0, 4096, 0]
    if v["same_bit"]:
        b["status"] = (b["status"] & ~0x10) | (a["status"] & 0x10)
    a["position"] = lists(v, "a_position", 3)
    b["position"] = [s32(a["position"][k] + v[f"d{k}"]) for k in range(3)]
    a["velocity"] = lists(v, "a_velocity", 3)
    b["velocity"] = [s32(a["velocity"][k] + v[f"r{k}"]) for k in range(3)]
    return a, b


def proximity_out(x):
    n = x["neighbour"]
    return [x["ahead_warning"] & M32, sum(n[k] << (8 * k) for k in range(4)),
            sum(n[4 + k] << (8 * k) for k in range(4)), x["slipstream"] & 0xFFFF]


def case_proximity(v):
    a, b = proximity_pair(v)
    proximity(a, b)
    return proximity_out(a) + proximity_out(b)


CONTACT_STAGES = [
    ("Response", 0x3E5B0, RESPONSE_FIELDS, case_response),
    ("Scrape", 0x5C4A9E, SCRAPE_FIELDS, case_scrape),
    ("Proximity", 0x9A1235, PROXIMITY_FIELDS, case_proximity),
]


# --- Car contact: the runs ---------------------------------------------------
# The builder's car, its velocity and yaw rate held while the dynamics, the
# ground and the attitude passes stand in; each frame the per-car loop's
# step from the velocity (step_time x velocity / 65,536, the yaw step from
# yaw_rate), then the contact driver for the one car (no pair: the pair
# passes visit nothing), with FrameRate 30. section_index stays at the run's
# section: the wall test takes its walls and its two neighbours'.
# Run 0, on the open course, drives straight at the barrier across the
# road's right half, a little to the right and climbing; run 1, on the oval,
# slides along section 0's outer wall at a shallow angle, turning into it.

def oval_run_start():
    """Section 0's outer wall from angle 0 to 512: the car 1,600 units inside
    it, 3 % along, heading 40 units (3.5 degrees) into it at 9,000."""
    import gen_course as gc
    r = gc.R_MID + gc.R_HALF
    (x0, z0), (x1, z1) = gc.ring(r, 0), gc.ring(r, 512)
    nx, nz = sin_cos(256)[1], sin_cos(256)[0]  # the wall's outward normal (cos, sin) of 22.5 degrees
    x = (x0 + (x1 - x0) * 3 // 100) // 16 - 1600 * nx // 4096
    z = (z0 + (z1 - z0) * 3 // 100) // 16 - 1600 * nz // 4096
    yaw = 256 - 40
    s, c = sin_cos(yaw)
    return {"course": gc.OVAL, "section": 0, "position": [x, z, 0],
            "velocity": [9000 * -s // 4096, 9000 * c // 4096, 0], "yaw": yaw, "yaw_rate": -40}


def contact_runs():
    import gen_course as gc
    return [{"course": gc.OPEN, "section": 1, "position": [83200, 72000, 0], "velocity": [300, 6000, 5000],
             "yaw": 0, "yaw_rate": 0},
            oval_run_start()]


def course_model(number):
    import gen_course as gc
    spec = gc.open_course() if number == gc.OPEN else gc.oval_course()
    data, _ = gc.write_course(spec)
    mem = gc.Mem()
    mem.add(gc.LOAD, data)
    cells = {}
    gc.parse(mem, gc.LOAD, cells)
    return gc.Course(mem, cells)


def contact_run(start):
    course = course_model(start["course"])
    c = ContactCar(position=list(start["position"]), velocity=list(start["velocity"]),
                   body_yaw=start["yaw"], yaw_rate=start["yaw_rate"], section=start["section"])
    # the race start leaves both banks at the start place
    body_corners(c)
    c.corners[1] = [list(p) for p in c.corners[0]]
    rows = []
    for _ in range(RUN_CONTACT_FRAMES):
        scratch = [c.step_time]
        step = [step_mul(c.step_time, v) for v in c.velocity + [c.yaw_rate]]
        c.step_mark = 0
        move_step(c, step, course, CONTACT_RATE, scratch)
        clamp_contact(c, CONTACT_RATE)
        rows.append(c.position + c.velocity + [c.body_yaw, c.scrape, c.contact_level, c.hit_timer, c.wall_hit]
                    + [v for p in c.corners[c.bank] for v in p] + list(c.hit_tangent))
    return rows


def emit_stages(out, stages, count):
    """Each (name, seed, fields, model) stage's field table, seed and the
    hashes of its first `count` drawn cases."""
    for name, seed, fields, model in stages:
        emit_fields(out, name, fields)
        out.append(f"constexpr uint32_t k{name}Seed = {seed:#x};")
        out.append("// FNV-1a over the output words of each case, in order.")
        out.append(f"const uint32_t k{name}Hashes[] = {{")
        rng = XorShift(seed)
        hashes = [fnv(model(draw(rng, fields))) for _ in range(count)]
        for k in range(0, len(hashes), 8):
            out.append("    " + ", ".join(f"{h:#010x}" for h in hashes[k:k + 8]) + ",")
        out.append("};")
        out.append("")


def contact_vectors():
    out = ["// Generated by tests/game/tamain/physics/gen_physics.py. Do not edit.",
           "// The car contact model's goldens: wall response, scrape value, pair proximity",
           "// and two runs against the open course's walls.",
           "",
           "// A drawn field: one of its ranges, then a value in it (xorshift32, u32 % n).",
           "struct DrawRange { int64_t lo, hi; };",
           "struct DrawField { const char* name; uint32_t count; DrawRange ranges[12]; };",
           f"constexpr uint32_t kStageCases = {CONTACT_CASES};",
           ""]
    emit_stages(out, CONTACT_STAGES, CONTACT_CASES)

    out.append(f"constexpr int32_t kRunRate = {CONTACT_RATE}, kRunStepTime = {CONTACT_STEP_TIME};")
    out.append(f"constexpr uint32_t kRunFrames = {RUN_CONTACT_FRAMES};")
    out.append("// The builder's car: body_front, body_rear, body_width, driver kind.")
    c = ContactCar()
    out.append(f"constexpr int32_t kRunFront = {c.body_front}, kRunRear = {c.body_rear};")
    out.append(f"constexpr int16_t kRunWidth = {c.body_width};")
    out.append(f"constexpr int8_t kRunDriverKind = {c.driver_kind};")
    out.append("// Each run's course (the course model's number), section_index and start.")
    out.append("struct RunStart {")
    out.append("  uint32_t course;")
    out.append("  int32_t section, position[3], velocity[3];")
    out.append("  int16_t yaw;")
    out.append("  int32_t yaw_rate;")
    out.append("};")
    out.append("const RunStart kRunStarts[] = {")
    for r in contact_runs():
        out.append(f"    {{{r['course']}, {r['section']}, {arr(r['position'])}, {arr(r['velocity'])}, {r['yaw']}, "
                   f"{r['yaw_rate']}}},")
    out.append("};")
    out.append("// After each frame: position, velocity, body_yaw, scrape, contact_level,")
    out.append("// hit_timer, wall_hit, the current bank's four corners (x, z) and hit_tangent.")
    out.append("struct RunFrame {")
    out.append("  int32_t position[3], velocity[3];")
    out.append("  int16_t yaw;")
    out.append("  int8_t scrape;")
    out.append("  int16_t contact_level, hit_timer;")
    out.append("  uint8_t wall_hit;")
    out.append("  int32_t corners[8];")
    out.append("  int16_t tangent[2];")
    out.append("};")
    for n, start in enumerate(contact_runs()):
        out.append(f"const RunFrame kRun{n}[] = {{")
        for r in contact_run(start):
            out.append("    {" + arr(r[0:3]) + ", " + arr(r[3:6]) + ", " + ", ".join(str(v) for v in r[6:11])
                       + ", " + arr(r[11:19]) + ", " + arr(r[19:21]) + "},")
        out.append("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "contact_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def show_case(stage_name, n):
    named = [s for s in LATERAL_STAGES if s[0].lower() == stage_name.lower()]
    if named:
        cases = lateral_cases(named[0], curve_sets())
    else:
        cases = stage_cases(next(s for s in ENGINE_STAGES + CONTACT_STAGES if s[0].lower() == stage_name.lower()))
    for k, (v, o) in enumerate(cases):
        if k == n:
            print(v)
            print([hex(w) for w in o], hex(fnv(o)))
            return


def main():
    rng = random.Random(0x5A11)
    out = ["// Generated by tests/game/tamain/physics/gen_physics.py. Do not edit.",
           "// The physics model's goldens: fixed-point forms, curves, angles and signed values.", ""]

    out.append("struct FixedCase { int32_t a, b, mul12, mul12_wide, step; };")
    out.append("const FixedCase kFixedCases[] = {")
    pairs = [(-1, 1), (1, -1), (70000, 70000), (-70000, 70000), (4096, 4096), (-4095, 1),
             (0x7FFFFFFF, 0x7FFFFFFF), (-0x80000000, -0x80000000), (-0x80000000, 1), (65535, -65536)]
    for _ in range(200):
        bits = rng.choice((8, 12, 16, 20, 24, 31))
        pairs.append((rng.randint(-(1 << bits), (1 << bits) - 1), rng.randint(-(1 << 20), 1 << 20)))
    for a, b in pairs:
        out.append(f"    {{{a}, {b}, {mul12(a, b)}, {mul12_wide(a, b)}, {step_mul(a, b)}}},")
    out.append("};")
    out.append("")

    out.append("// A curve of up to 16 points; unused points are 0.")
    out.append("struct CurveVector { uint16_t n; uint8_t low, high; int32_t xs[16], ys[16]; };")
    out.append("struct CurveCase { uint16_t curve; int32_t x, y; };")
    out.append("")

    # Short curves: 16-bit points; arguments given with random upper halves,
    # of which only the low 16 bits count.
    short = []
    for i in range(96):
        n = 1 + i % 16
        low, high = flags(rng, n)
        wide = rng.random() < 0.5
        xlo, xhi = (-32768, 32767) if wide else (-4096, 4096)
        ylim = 32767 if rng.random() < 0.3 else 4096
        xs, ys = random_curve(rng, n, xlo, xhi, -ylim, ylim)
        cases = []
        for x in arguments(rng, xs, 8, -32768, 32767):
            a1 = s32((rng.randint(0, 0xFFFF) << 16) | (x & 0xFFFF)) if rng.random() < 0.25 else x
            cases.append((a1, short_curve(xs, ys, low, high, a1)))
        short.append((xs, ys, low, high, cases))
    emit_curves(out, "Short", short)
    out.append("")

    long_ = []
    for i in range(96):
        n = 1 + i % 16
        low, high = flags(rng, n)
        xbits, ybits = rng.choice(((14, 14), (20, 24), (24, 20), (30, 30)))
        xs, ys = random_curve(rng, n, -(1 << xbits), 1 << xbits, -(1 << ybits), 1 << ybits)
        cases = [(x, long_curve(xs, ys, low, high, x))
                 for x in arguments(rng, xs, 8, -0x80000000, 0x7FFFFFFF)]
        long_.append((xs, ys, low, high, cases))
    emit_curves(out, "Long", long_)
    out.append("")

    out.append("struct WrapCase { int32_t a, wrapped; };")
    out.append("const WrapCase kWrapCases[] = {")
    angles = [0, 2047, 2048, -2048, -2049, 4096, 6144, -6144, -6145, 10000, 1 << 20, -(1 << 20)]
    angles += [rng.randint(-(1 << 18), 1 << 18) for _ in range(200)]
    for a in angles:
        out.append(f"    {{{a}, {wrap(a)}}},")
    out.append("};")
    out.append("struct DifferenceCase { int32_t a, b, d; };")
    out.append("const DifferenceCase kDifferenceCases[] = {")
    for _ in range(200):
        a, b = rng.randint(-(1 << 16), 1 << 16), rng.randint(-(1 << 16), 1 << 16)
        out.append(f"    {{{a}, {b}, {difference(a, b)}}},")
    out.append("};")
    out.append("")

    # Signed values on quarter-turn curves (x 0 .. 1,024) and on scalar
    # curves (x 0 .. 32,767); both cut to 16 bits before the sign.
    angle_curves, scalar_curves = [], []
    for i in range(40):
        n = 2 + i % 15
        low, high = flags(rng, n)
        xs, ys = random_curve(rng, n, 0, 1024, -32768 if i % 5 == 0 else 0, 32767 if i % 3 == 0 else 8192)
        cases = []
        for _ in range(10):
            a = rng.choice((rng.randint(-2048, 2047), rng.randint(-20000, 20000)))
            cases.append((a, angle_value(xs, ys, low, high, a)))
        angle_curves.append((xs, ys, low, high, cases))
        xs, ys = random_curve(rng, n, 0, 32767, -32768 if i % 5 == 0 else 0, 32767)
        cases = []
        for _ in range(10):
            v = rng.choice((rng.randint(-0x40000, 0x40000), rng.randint(-0x80000000, 0x7FFFFFFF)))
            cases.append((v, scalar_value(xs, ys, low, high, v)))
        scalar_curves.append((xs, ys, low, high, cases))
    emit_curves(out, "Angle", angle_curves)
    emit_curves(out, "Scalar", scalar_curves)

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "physics_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")

    dynamics_vectors()
    engine_vectors()
    simstep_vectors()
    lateral_vectors()
    contact_vectors()


if __name__ == "__main__":
    import sys
    if len(sys.argv) == 4 and sys.argv[1] == "--case":
        show_case(sys.argv[2], int(sys.argv[3]))
    else:
        main()

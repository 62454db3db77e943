#!/usr/bin/env python3
"""Golden vectors for the passes after the car dynamics, worked out from
their arithmetic rules: the wheel ground passes, the body attitude pass, the
suspension with its body motion and bottoming correction, the tyre effect
levels and the speed readouts.

An independent model in plain integers over the car's fields, on the maths
of the other models: the fixed-point forms, the angle wrap and difference
and the seeded draw of gen_physics.py, the rotation axes and the sine table
of gen_math_vectors.py, and the vector angle (with its synthetic arc-tangent
table), the dot product, the hold ramp and the course position lookup of
gen_course.py.

Seeded states: 10,000 per stage, drawn on both sides from the field tables
written out with one xorshift32 generator, each case held as the word-wise
FNV-1a hash of its outputs (`--case STAGE n` prints case n's fields and
outputs). And a drop: a car of the test builder released above the flat
part of the open course, its first frames through the simulation step as
the test runs it (the per-car loop's motion deltas, the contact driver's
moves, the wheel passes on the course model, the attitude pass), frame by
frame.

Writes tests/game/tamain/physics/body_vectors.inc (the stages) and tests/game/tamain/physics/body_drop.inc (the drop).

    python3 tests/game/tamain/physics/gen_body.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "maths"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "course"))

from gen_math_vectors import axes, sine, s16, s32, trunc_div  # noqa: E402
from gen_physics import (I16, I32, XorShift, div_pow2, difference, draw, emit_fields, fixed,  # noqa: E402
                         fnv, mul12, mul12_wide, s8, step_mul, step_mul_wide, wrap)
import gen_course  # noqa: E402
from gen_course import angle, dot12, quot  # noqa: E402

M32 = 0xFFFFFFFF
NO_GROUND = 0x7FFFFFFF   # the lookup's height where it found no ground
GRAVITY_STEP = 40141     # 9.8 in 4.12, times the step
SPIN_SCALE = 652         # 4,096 / 2 pi: travel over radius to angle units


def u16(v):
    return v & 0xFFFF


def u8(v):
    return v & 0xFF


def abs32(v):
    v = s32(v)
    return s32(-v) if v < 0 else v


def half(v):
    return trunc_div(s32(v), 2)


# --- The car ----------------------------------------------------------------

SUSP_FIELDS = ("min_extension", "max_extension", "extension_offset", "spring_rate",
               "compress_knee_speed", "extend_knee_speed", "compress_knee_force", "extend_knee_force",
               "compress_damping_low", "extend_damping_low", "compress_limit_speed", "extend_limit_speed",
               "compress_limit_force", "extend_limit_force", "compress_damping_high",
               "extend_damping_high", "anti_roll_rate", "progressive_rate", "preload")


class Wheel:
    def __init__(self):
        for f in ("contact", "effect", "sound", "slip_byte", "susp_extension", "spin_angle",
                  "ground_offset_a", "ground_offset_b", "height_offset", "ground_height",
                  "contact_weight", "drag_class", "surface_byte", "speed_weight", "wheel_slip",
                  "surface_bump", "effect_timer", "extension_speed", "spring_force", "damper_force"):
            setattr(self, f, 0)


class Susp:
    def __init__(self, **v):
        for f in SUSP_FIELDS:
            setattr(self, f, v.get(f, 0))


class Car:
    """The CarObject fields these passes read and write, each kept in the
    form its width gives it."""

    def __init__(self):
        for f in ("step_time", "step_inverse", "hold_timer", "steer_angle", "hit_level", "hit_timer",
                  "speed", "rpm", "yaw_lag", "contact_level", "status_flags", "front_axle_arm",
                  "rear_axle_arm", "wheelbase", "track_width", "cg_fraction", "front_half_track",
                  "rear_half_track", "roll_transfer_gain", "pitch_transfer_gain", "heave_gain",
                  "idle_rpm", "follow_yaw", "follow_yaw_rate", "countdown_active", "driver_kind",
                  "airborne", "bottom_mask", "line_slot", "forward_speed", "side_speed_centre",
                  "shake_level", "shake_pulse", "body_pitch", "body_roll", "body_yaw",
                  "body_pitch_rate", "body_roll_rate", "engine_speed", "section_index",
                  "ground_pitch", "ground_roll", "side_accel", "long_force_extra", "long_force",
                  "rough_distance", "yaw_rate"):
            setattr(self, f, 0)
        for f in ("position", "axis_long", "axis_lat", "axis_up", "ground_point", "ground_axis_long",
                  "ground_axis_lat", "ground_axis_up", "velocity"):
            setattr(self, f, [0, 0, 0])
        for f in ("pitch_gain", "roll_gain", "wheel_radius", "wheel_radius_inverse", "axle_speed",
                  "traction_force", "braking_force", "axle_drive", "axle_air_load", "side_speed"):
            setattr(self, f, [0, 0])
        self.wheels = [Wheel() for _ in range(4)]
        self.susp = [Susp(), Susp()]


class Query:
    """A WheelQuery: the question and the lookup's answer."""

    def __init__(self):
        self.kind = self.a = self.b = self.section = 0
        self.x = self.y = self.z = self.height = 0


class World:
    """The cells and game tables the passes read besides the cars."""

    def __init__(self):
        self.step_word = 0         # scratchpad 0x1f800000
        self.frame_rate = 30
        self.countdown = 0
        self.yaw_index = 0
        self.stiffness = [0, 0]    # 0x8008df54
        self.damping = [0, 0]      # 0x8008df60
        self.bumps = [0] * 16      # bump strength by surface kind
        self.line_target = lambda slot: 0
        self.queries = [[Query() for _ in range(4)] for _ in range(6)]
        self.scratch = [dict(scale=0, count=0, ext=[0] * 4, spring=[0] * 4, damper=[0] * 4)
                        for _ in range(6)]
        self.calls = []            # (callee, car index) of the stand-ins a test puts in


def rotate(pitch, roll, yaw):
    """tamain_8005efc8 on (long, lat, up) with the angles in that order."""
    return [list(r) for r in axes(pitch, roll, yaw)]


# --- Wheel ground passes ----------------------------------------------------

def wheel_offsets(c):
    L0, L1, W0, W1 = c.front_axle_arm, c.rear_axle_arm, c.front_half_track, c.rear_half_track
    for k, name in ((0, "ground_offset_a"), (1, "ground_offset_b")):
        f0, s0 = mul12(L0, c.axis_long[k]), mul12(W0, c.axis_lat[k])
        f1, s1 = mul12(L1, c.axis_long[k]), mul12(W1, c.axis_lat[k])
        for w, v in enumerate((f0 - s0, f0 + s0, -(s1 + f1), s1 - f1)):
            setattr(c.wheels[w], name, s16(v))


def wheels_pass(cars, world):
    """tamain_8005f6fc: the offsets of every car, then speed weights and questions."""
    for c in cars:
        wheel_offsets(c)
    for i, c in enumerate(cars):
        for w in range(4):
            wh = c.wheels[w]
            a, b = abs32(c.forward_speed), abs32(c.side_speed[w // 2])
            m = min(a, b) >> 1
            v = s32(div_pow2(82 * s32(a + b - m), 12))
            wh.speed_weight = s16(min(v, 4096))
            q = world.queries[i][w]
            q.section = u16(c.section_index)
            q.x = s32((wh.ground_offset_a + c.position[0]) * 16)
            q.y = s32((wh.height_offset + c.position[2]) * 16)
            q.z = s32((wh.ground_offset_b + c.position[1]) * 16)


def lookups(cars, world, course):
    """tamain_8005fa64 on the course model's position lookup."""
    for i in range(len(cars)):
        for q in world.queries[i]:
            q.kind, q.a, q.b, q.section, h = course.lookup(q.section, (q.x & M32, q.y & M32, q.z & M32))
            q.height = s32(h)


def ground_pass(cars, world):
    """tamain_8005fafc."""
    for i, c in enumerate(cars):
        c.section_index = world.queries[i][0].section
        counted = False
        for w in range(4):
            q, wh = world.queries[i][w], c.wheels[w]
            if q.height & M32 == NO_GROUND:
                continue
            wh.ground_height = s32(mul12_wide(wh.ground_height, 1024) + mul12_wide(s32(q.height) >> 4, 3072))
            wh.drag_class, wh.surface_byte = q.kind, q.a
            counted |= bool(q.b & 2)
            k = world.bumps[wh.drag_class]
            if k == 0:
                wh.surface_bump = 0
            else:
                s = sine((q.x & 0x1FF0) >> 1) + sine(1024 + ((q.z & 0x1FF0) >> 1))
                u = mul12(wh.speed_weight, trunc_div(s, 8))
                wh.surface_bump = s16(mul12(k, u))
        c.status_flags = (c.status_flags | 0x10) if counted else (c.status_flags & 0xEF)


# --- Suspension, body motion, bottoming --------------------------------------

def extensions(c, sc):
    """The extension of every wheel from its gap to the ground."""
    for w in range(4):
        j, wh = w // 2, c.wheels[w]
        base = s32(c.susp[j].extension_offset - c.wheel_radius[j])
        gap = s32(wh.height_offset + c.position[2] - wh.ground_height - wh.surface_bump)
        sc["ext"][w] = s32(mul12(sc["scale"], gap) + base)


def spring(c, wh, e, A, sc):
    """tamain_8005fdb0: the wheel's spring and damper; v0."""
    if e > A.max_extension:
        wh.susp_extension = A.max_extension
        wh.contact = 0
        sc["count"] = s32(sc["count"] + 1)
        wh.contact_weight = wh.damper_force = 0
        wh.spring_force = s32(-A.preload)
        return s32(-A.preload)
    wh.contact = 1
    cl = max(e, A.min_extension)
    s = mul12_wide(s32(e - wh.susp_extension), c.step_inverse)
    wh.extension_speed = s
    f = s32(-mul12(A.spring_rate, cl))
    if cl < 0:
        f = s32(f + mul12_wide(A.progressive_rate, mul12(cl, cl)))
    if s >= A.extend_limit_speed:
        d = -A.extend_limit_force
    elif s > A.extend_knee_speed:
        d = -A.extend_knee_force - mul12(A.extend_damping_high, s32(s - A.extend_knee_speed))
    elif s > 0:
        d = -mul12(A.extend_damping_low, s)
    elif s <= s32(-A.compress_limit_speed):
        d = A.compress_limit_force
    elif s < s32(-A.compress_knee_speed):
        d = A.compress_knee_force - mul12(A.compress_damping_high, s32(s + A.compress_knee_speed))
    elif s < 0:
        d = -mul12(A.compress_damping_low, s)
    else:
        d = 0
    d = s32(d)
    wh.spring_force = f
    wh.susp_extension = s16(cl)
    wh.damper_force = d
    wh.contact_weight = max(s32(d + f + A.preload), 0)
    return s32(d + f)


def signed_square(x):
    q = mul12(x, x)
    return s32(-q) if x < 0 else q


def hold_snap(c, h):
    """tamain_80060018: 1 when the body was at or below the held height."""
    t = s32(c.ground_point[2] + h)
    if c.position[2] > t:
        return 0
    c.position[2] = t
    c.body_roll_rate = c.body_pitch_rate = c.body_roll = c.body_pitch = 0
    c.velocity[2] = 0
    return 1


def no_reversal(r, n):
    return 0 if (r > 0 and n < 0) or (r < 0 and n > 0) else n


def advance(angle_, rate, dt):
    a = s16(angle_ + step_mul(rate, dt))
    if a < -512:
        return -512, 0
    if a > 512:
        return 512, 0
    return a, rate


def body_motion(c, world, sc):
    L, G = sc["spring"], sc["damper"]
    if c.hold_timer >= 2:
        k, h = gen_course.ramp(c.hold_timer, world.frame_rate)
        if hold_snap(c, s32(h)):
            if k == 2:
                target = world.line_target(c.line_slot)
                e = difference(target, c.body_yaw)
                if e != 0:
                    s = step_mul(world.step_word, 341)
                    if s < e:
                        c.body_yaw = s16(c.body_yaw + s)
                    elif e < -s:
                        c.body_yaw = s16(c.body_yaw - s)
                    else:
                        c.body_yaw = s16(target)
            c.axis_long, c.axis_lat, c.axis_up = rotate(c.body_pitch, c.body_roll, c.body_yaw)
            return
    world.step_word = dt = c.step_time
    g0, g1 = c.pitch_gain
    a = s32(mul12(g0, s32(L[0] + L[1])) - mul12(g1, s32(L[2] + L[3])))
    c.body_pitch_rate = s32(c.body_pitch_rate + step_mul(a, dt))
    b = s32(mul12(g0, s32(G[0] + G[1])) - mul12(g1, s32(G[2] + G[3])))
    c.body_pitch_rate = no_reversal(c.body_pitch_rate, s32(c.body_pitch_rate + step_mul(b, dt)))
    c.body_pitch, c.body_pitch_rate = advance(c.body_pitch, c.body_pitch_rate, dt)
    a = s32(mul12(c.roll_gain[0], s32(L[0] - L[1])) + mul12(c.roll_gain[1], s32(L[2] - L[3])))
    c.body_roll_rate = s32(c.body_roll_rate + step_mul(a, dt))
    b = s32(mul12(g0, s32(G[0] - G[1])) + mul12(g1, s32(G[2] - G[3])))
    c.body_roll_rate = no_reversal(c.body_roll_rate, s32(c.body_roll_rate + step_mul(b, dt)))
    c.body_roll, c.body_roll_rate = advance(c.body_roll, c.body_roll_rate, dt)
    if c.airborne == 0 and sc["count"] == 4:
        c.airborne = 1
    if c.airborne != 0 and sc["count"] < 4:
        c.airborne = 0
    c.axis_long, c.axis_lat, c.axis_up = rotate(c.body_pitch, c.body_roll, c.body_yaw)

    def heave(loads):
        h = step_mul(mul12_wide(c.heave_gain, s32(sum(loads))), dt)
        for k in range(3):
            c.velocity[k] = s32(c.velocity[k] + mul12(h, c.axis_up[k]))

    heave(L)
    c.velocity[2] = s32(c.velocity[2] - step_mul(dt, GRAVITY_STEP))
    vg = c.velocity[2]
    heave(G)
    if (c.velocity[2] > 0 and vg < 0) or (c.velocity[2] < 0 and vg > 0):
        c.velocity[2] = 0


def bottoming(c, sc):
    if c.bottom_mask == 0:
        return
    az, lz = c.axis_long[2], c.axis_lat[2]
    A, C = mul12(az, c.front_axle_arm), mul12(az, c.rear_axle_arm)
    B, D = mul12(lz, c.front_half_track), mul12(lz, c.rear_half_track)
    for w, v in ((0, A - B), (1, A + B), (3, D - C), (2, -(D + C))):
        c.wheels[w].height_offset = s16(v)
    extensions(c, sc)
    m = c.bottom_mask << 4
    for w in range(4):
        if sc["ext"][w] < c.susp[w // 2].min_extension:
            m |= 1 << w
    c.bottom_mask = u8(m)
    if m & 0xF:
        d = []
        for w in range(4):
            v = s16(u16(c.susp[w // 2].min_extension) - u16(sc["ext"][w]))
            d.append(max(v, 0))
        k = c.cg_fraction
        left = s16(d[0] + mul12(k, d[2] - d[0]))
        right = s16(d[1] + mul12(k, d[3] - d[1]))
        front, rear = s16(half(d[0] + d[1])), s16(half(d[2] + d[3]))
        lift = 0
        if left != 0 or right != 0:
            if left != right:
                c.body_roll = s16(c.body_roll + angle(left - right, c.track_width))
                lift = half(min(left, right))
            else:
                lift = half(left)
        if front != 0 or rear != 0:
            if front != rear:
                c.body_pitch = s16(c.body_pitch + angle(front - rear, c.wheelbase))
                lift += half(min(front, rear))
            else:
                lift += half(front)
        c.position[2] = s32(c.position[2] + s16(lift))
    p = dot12(c.velocity, c.ground_axis_long)
    q = dot12(c.velocity, c.ground_axis_lat)
    f = s32(mul12(c.ground_axis_long[2], p) + mul12(c.ground_axis_lat[2], q))
    f = min(f, 0)
    if c.velocity[2] < f:
        c.velocity[2] = f


def suspension(cars, world):
    """tamain_80060054, its five passes over the cars."""
    live = [(i, c) for i, c in enumerate(cars) if c.driver_kind != 4]
    for i, c in live:
        sc = world.scratch[i]
        d = c.axis_up[2]
        sc["scale"] = quot(c.ground_axis_up[2] * 4096, d)
        if d == 0:
            world.calls.append(("break", i))
        extensions(c, sc)
        c.bottom_mask = sum(1 << w for w in range(4) if sc["ext"][w] < c.susp[w // 2].min_extension)
    for i, c in live:
        sc = world.scratch[i]
        sc["count"] = 0
        for w in range(4):
            spring(c, c.wheels[w], sc["ext"][w], c.susp[w // 2], sc)
    for i, c in live:
        sc = world.scratch[i]
        e = [wh.susp_extension for wh in c.wheels]
        tf = mul12_wide(c.susp[0].anti_roll_rate, signed_square(e[0] - e[1]))
        tr = mul12_wide(c.susp[1].anti_roll_rate, signed_square(e[2] - e[3]))
        ts = mul12(s32(-c.side_accel), c.roll_transfer_gain)
        tl = mul12(s32(c.long_force - c.long_force_extra), c.pitch_transfer_gain)
        af, ar = half(c.axle_air_load[0]), half(c.axle_air_load[1])
        sp = [wh.spring_force for wh in c.wheels]
        sc["spring"] = [s32(sp[0] - tf - af + tl + ts), s32(sp[1] + tf - af + tl - ts),
                        s32(sp[2] - tr - ar - tl + ts), s32(sp[3] + tr - ar - tl - ts)]
        sc["damper"] = [wh.damper_force for wh in c.wheels]
    for i, c in live:
        body_motion(c, world, world.scratch[i])
    for i, c in live:
        bottoming(c, world.scratch[i])


# --- Tyre effect levels -----------------------------------------------------

def effects(c, world):
    """tamain_800664ac on one car; dt is the step word."""
    dt, rate = world.step_word, world.frame_rate

    def small(v):
        return ((v + 2275) & M32) < 4551

    slow = small(c.forward_speed) and small(c.side_speed_centre)
    s = c.wheels[0].wheel_slip
    q = (s * s) >> 12
    a = abs32(mul12_wide(c.traction_force[0], q + 409))
    a = min(trunc_div(s32(2 * a), 3), 1365)
    b = trunc_div(c.braking_force[0], 12)
    b = min(s32((b * b) >> 12), 1365)
    if slow:
        b = 0
    t9 = s32(a + b)
    if c.hit_timer == rate or c.hit_level < c.contact_level:
        c.hit_level = u16(c.contact_level)
    elif c.hit_timer < trunc_div(s32(3 * rate), 5):
        c.hit_level = 0
    t8 = 8 * c.hit_level + 1024 if c.hit_level != 0 else 0
    steer = c.steer_angle & 4095
    front = s32(mul12_wide(c.side_speed[0], sine(steer + 1024)) + mul12_wide(c.forward_speed, sine(steer)))
    t4 = t6 = t7 = 0
    for w in range(4):
        wh = c.wheels[w]
        u = front if w < 2 else c.side_speed[1]
        if c.countdown_active == 0:
            if wh.damper_force > 0:
                t7 = s32(t7 + (4096 if wh.damper_force >= 49164 else trunc_div(wh.damper_force, 12)))
            if w < 2 and wh.drag_class == 1:
                v = abs32(mul12_wide(trunc_div(c.forward_speed, 64), trunc_div(wh.contact_weight, 8)))
                t6 = s32(t6 + min(v, 1024))
        if wh.contact == 0:
            wh.sound = wh.slip_byte = wh.effect = 0
        else:
            g = mul12(u, 80)
            g = min(mul12(g, g), 128)
            cb = wh.slip_byte
            if cb == 127:
                level = 0 if slow else 192
            elif cb <= 0:
                level = min(g - 2 * cb + 48, 192)
            else:
                level = 0 if slow else min(g + cb + 48, 192)
            if 2 <= wh.drag_class <= 5:
                r = trunc_div(wh.speed_weight, 256) + level
                v = level + 24 + r
                if r >= 64:
                    t4 = s32(t4 + r)
                wh.effect = 255 if v >= 256 else 0 if v < 96 else u8(v)
                wh.sound = 0
            else:
                v = 0 if level < 96 else level
                wh.effect = u8(trunc_div(3 * v, 4))
                wh.sound = u8(v)
        if wh.effect == 0:
            wh.effect_timer = 34
        else:
            wh.effect_timer = u16(wh.effect_timer + step_mul(dt, wh.speed_weight))
            if s16(wh.effect_timer) < 34:
                wh.effect = 0
            else:
                wh.effect_timer = 0
    c.shake_level = u8(min(max(s32(t6 + t7), t9, t8) >> 4, 255))
    c.shake_pulse = 1 if c.hit_timer > trunc_div(s32(4 * rate), 5) else 0
    d = s32(c.rough_distance + step_mul(s32((abs32(c.forward_speed) >> 10) + 8 * t4), dt))
    c.rough_distance = 0x7FFFFFFF if d < 0 else d


# --- Speed readouts and wheel spin ------------------------------------------

def readouts(cars, world):
    """tamain_80065f2c."""
    dt = world.step_word
    for c in cars:
        c.forward_speed = s32(sum(mul12_wide(c.velocity[k], c.axis_long[k]) for k in range(3)))
        c.side_speed_centre = dot12(c.velocity, c.axis_lat)
        for j in (0, 1):
            if c.axle_drive[j] == 0:
                c.axle_speed[j] = c.forward_speed
        c.speed = s16(s32((abs32(c.forward_speed) * 9164) >> 12) >> 12)
        rpm = s16(mul12(c.engine_speed, 60))
        c.rpm = s16(c.idle_rpm - 1) if rpm < c.idle_rpm else rpm
        for j in (0, 1):
            a = step_mul_wide(c.axle_speed[j], dt)
            b = mul12_wide(a, c.wheel_radius_inverse[j])
            step = mul12_wide(b, SPIN_SCALE)
            for w in (2 * j, 2 * j + 1):
                c.wheels[w].spin_angle = u16(c.wheels[w].spin_angle + step)
        for wh in c.wheels:
            while s16(wh.spin_angle) >= 4096:
                wh.spin_angle = u16(wh.spin_angle - 4096)
            while s16(wh.spin_angle) < 0:
                wh.spin_angle = u16(wh.spin_angle + 4096)


# --- Body attitude pass -------------------------------------------------------

def vector_update(c):
    """The race start's wheel offsets of the body (a stand-in in the test)."""
    F, B, TF, TB = c.front_axle_arm, c.rear_axle_arm, c.front_half_track, c.rear_half_track
    for k, name in enumerate(("ground_offset_a", "ground_offset_b", "height_offset")):
        r0, r1 = c.axis_long[k], c.axis_lat[k]
        vals = (mul12(r0, F) - mul12(r1, TF), mul12(r0, F) + mul12(r1, TF),
                -mul12(r0, B) - mul12(r1, TB), mul12(r1, TB) - mul12(r0, B))
        for w, v in enumerate(vals):
            setattr(c.wheels[w], name, s16(v))


def follow_yaw(c, world):
    j = world.yaw_index
    e = difference(c.body_yaw, c.follow_yaw)
    a = mul12(world.stiffness[j], e)
    b = mul12(world.damping[j], c.follow_yaw_rate)
    dt = world.step_word
    c.follow_yaw_rate = s16(u16(c.follow_yaw_rate) + step_mul(s32(a - b), dt))
    y = u16(c.follow_yaw) + step_mul(c.follow_yaw_rate, dt)
    c.follow_yaw = s16(wrap(s16(y)))
    c.yaw_lag = s16(difference(c.body_yaw, c.follow_yaw))


def ground_plane(c):
    z = [wh.ground_height for wh in c.wheels]
    k = c.cg_fraction
    left = s32(z[0] + mul12(k, s32(z[2] - z[0])))
    right = s32(z[1] + mul12(k, s32(z[3] - z[1])))
    c.ground_point = [c.position[0], c.position[1], half(left + right)]
    c.ground_pitch = s16(angle(half(s32(z[0] + z[1]) - s32(z[2] + z[3])), c.wheelbase))
    c.ground_roll = s16(angle(s32(left - right), c.track_width))
    c.ground_axis_long, c.ground_axis_lat, c.ground_axis_up = rotate(c.ground_pitch, c.ground_roll,
                                                                      c.body_yaw)


def attitude_pass(cars, world, stages):
    """tamain_8005284c; `stages` runs the callees a test does not stand in for."""
    if world.countdown == 0:
        stages["suspension"](cars, world)
    for i, c in enumerate(cars):
        world.step_word = c.step_time
        stages["effects"](c, world)
    for c in cars:
        follow_yaw(c, world)
    for c in cars:
        stages["vector_update"](c)
    for c in cars:
        c.axis_long, c.axis_lat, c.axis_up = rotate(c.body_pitch, c.body_roll, c.body_yaw)
    for c in cars:
        ground_plane(c)
    stages["readouts"](cars, world)


# --- Seeded cases -------------------------------------------------------------

SMALL = (-4096, 4096)
ANGLE = [(-4096, 4096), (-512, 512), I16]


def per_wheel(name, *ranges):
    return [(f"{name}{w}", list(ranges)) for w in range(4)]


def per_axle(name, *ranges):
    return [(f"{name}{j}", list(ranges)) for j in range(2)]


def vec(name, *ranges):
    return [(f"{name}_{'xyz'[k]}", list(ranges)) for k in range(3)]


WHEELS_FIELDS = [
    ("front_axle_arm", [(0, 8000), I16]),
    ("rear_axle_arm", [(0, 8000), I16]),
    ("front_half_track", [(0, 4000), I16]),
    ("rear_half_track", [(0, 4000), I16]),
    *vec("axis_long", SMALL, I16),
    *vec("axis_lat", SMALL, I16),
    ("forward_speed", [(204640, 204660), (-204660, -204640), (-300000, 300000), (0, 0),
                       (-0x40000000, 0x3FFFFFFF)]),
    *per_axle("side_speed", (0, 0), (-3000, 3000), (-300000, 300000), (-0x40000000, 0x3FFFFFFF)),
    ("section_index", [(0, 40), I32]),
    *vec("position", (-0x100000, 0x100000), I32),
    *per_wheel("height_offset", (-2000, 2000), I16),
]

GROUND_FIELDS = [
    ("section_index", [(0, 40), I32]),
    ("status_flags", [(0, 255)]),
    *per_wheel("kind", (0, 7), (0, 15)),
    *per_wheel("value_a", (0, 4), (0, 255)),
    *per_wheel("value_b", (0, 3), (0, 255)),
    *per_wheel("section", (0, 65535)),
    *per_wheel("height", fixed(NO_GROUND)[0], (-0x100000, 0x100000), (-0x7FFFFFF0, 0x7FFFFFF0), I32,
               fixed(0x7FFF0000)[0]),
    *per_wheel("query_x", I32),
    *per_wheel("query_z", I32),
    *per_wheel("ground_height", (-0x10000, 0x10000), I32),
    *per_wheel("speed_weight", (0, 4096), I16),
    *per_wheel("drag_class", (0, 255)),
    *per_wheel("surface_byte", (0, 255)),
    *per_wheel("surface_bump", I16),
    *[(f"bump{k}", [(0, 0), (-4096, 4096), I16]) for k in range(16)],
]

SUSP_RANGES = {
    "min_extension": [(-2000, -200), (-40, 0), I16],
    "max_extension": [(0, 200), (0, 40), I16],
    "extension_offset": [(-2000, 2000), I16],
    "spring_rate": [(0, 60000), I32],
    "compress_knee_speed": [(0, 20), (500, 2000), I32],
    "extend_knee_speed": [(0, 20), (500, 2000), I32],
    "compress_knee_force": [(0, 3000), I32],
    "extend_knee_force": [(0, 3000), I32],
    "compress_damping_low": [(0, 8000), I32],
    "extend_damping_low": [(0, 8000), I32],
    "compress_limit_speed": [(20, 40), (2000, 10000), I32],
    "extend_limit_speed": [(20, 40), (2000, 10000), I32],
    "compress_limit_force": [(0, 8000), I32],
    "extend_limit_force": [(0, 8000), I32],
    "compress_damping_high": [(0, 8000), I32],
    "extend_damping_high": [(0, 8000), I32],
    "anti_roll_rate": [(0, 0), (0, 20000), I32],
    "progressive_rate": [(0, 0), (0, 100000), I32],
    "preload": [(0, 1000), I32],
}


def susp_fields(prefix):
    return [(f"{prefix}_{f}", SUSP_RANGES[f]) for f in SUSP_FIELDS]


SPRING_FIELDS = [
    ("extension", [(-60, 60), (-3000, 3000), I16, I32]),
    ("previous", [(0, 0), (-60, 60), (-3000, 3000), I16]),
    ("step_inverse", [(4096, 4096), (122880, 122880), (245760, 245760), I32]),
    ("airborne_count", [(0, 4), I32]),
    *susp_fields("axle"),
]

SUSPENSION_FIELDS = [
    ("driver_kind", fixed(0, 0, 0, 2, 3, 4) + [(0, 255)]),
    ("step_inverse", [(122880, 122880), (4096, 4096), I32]),
    ("step_time", [(2184, 2184), (1092, 1092), (0, 70000), I32]),
    ("step_word", [(2184, 2184), I32]),
    ("frame_rate", [(30, 30), (60, 60), (2, 100)]),
    ("hold_timer", fixed(0, 0, 0, 0, 1, 2) + [(2, 200), (0, 65535)]),
    ("line_slot", [(-128, 127)]),
    ("line_target", [(-2048, 2047), (-20000, 20000)]),
    ("position_z", [(-5000, 5000), (-0x100000, 0x100000)]),
    ("ground_point_z", [(-5000, 5000), (-0x100000, 0x100000)]),
    ("axis_up_z", [(3500, 4096), (3500, 4096), (1, 4096), (-4096, 4096), I16]),
    ("ground_axis_up_z", [(3500, 4096), (-4096, 4096), I16]),
    *vec("ground_axis_long", SMALL, I16),
    *vec("ground_axis_lat", SMALL, I16),
    *per_wheel("height_offset", (-300, 300), I16),
    *per_wheel("ground_height", (-3000, 3000), (-0x100000, 0x100000)),
    *per_wheel("surface_bump", (0, 0), (-200, 200), I16),
    *per_wheel("susp_extension", (-2000, 200), I16),
    *per_wheel("contact", (0, 1), (0, 255)),
    *susp_fields("front"),
    *susp_fields("rear"),
    *per_axle("wheel_radius", (1000, 1400), I16),
    ("roll_transfer_gain", [(0, 0), (-4096, 4096), I16]),
    ("pitch_transfer_gain", [(0, 0), (-4096, 4096), I16]),
    *per_axle("axle_air_load", (0, 0), (0, 5000), I32),
    ("side_accel", [(0, 0), (-100000, 100000), I32]),
    ("long_force", [(0, 0), (-100000, 100000), I32]),
    ("long_force_extra", [(0, 0), (-100000, 100000), I32]),
    *per_axle("pitch_gain", (0, 30000), I32),
    *per_axle("roll_gain", (0, 30000), I32),
    ("heave_gain", [(10000, 30000), I32]),
    *vec("velocity", (-20000, 20000), I32),
    ("body_pitch", [(-512, 512), (500, 512), (-512, -500), I16]),
    ("body_roll", [(-512, 512), (500, 512), (-512, -500), I16]),
    ("body_yaw", ANGLE),
    ("body_pitch_rate", [(-5000, 5000), (-20, 20), I32]),
    ("body_roll_rate", [(-5000, 5000), (-20, 20), I32]),
    ("airborne", [(0, 1), (0, 255)]),
    ("bottom_mask", [(0, 255)]),
    ("cg_fraction", [(0, 4096), I16]),
    ("wheelbase", [(2000, 12000), I16]),
    ("track_width", [(2000, 8000), I16]),
    ("front_axle_arm", [(0, 8000), I16]),
    ("rear_axle_arm", [(0, 8000), I16]),
    ("front_half_track", [(0, 4000), I16]),
    ("rear_half_track", [(0, 4000), I16]),
]

ATTITUDE_FIELDS = [
    ("countdown", fixed(0, 0, 0, 1) + [I16]),
    ("yaw_index", [(0, 1)]),
    *[(f"stiffness{j}", [(0, 20000), I32]) for j in range(2)],
    *[(f"damping{j}", [(0, 20000), I32]) for j in range(2)],
    ("step_time", [(2184, 2184), (1092, 1092), (-70000, 70000), I32]),
    ("body_yaw", [(-2048, 2047), (2030, 2047), I16]),
    ("follow_yaw", [(-2048, 2047), (-2047, -2030), I16]),
    ("follow_yaw_rate", [(-2000, 2000), I16]),
    ("body_pitch", ANGLE),
    ("body_roll", ANGLE),
    *vec("position", (-0x100000, 0x100000), I32),
    *per_wheel("ground_height", (-3000, 3000), (100, 100), (-0x100000, 0x100000), I32),
    ("cg_fraction", [(0, 4096), (0, 0), (4096, 4096), I16]),
    ("wheelbase", [(2000, 12000), (0, 0), I16]),
    ("track_width", [(2000, 8000), I16]),
]

EFFECT_FIELDS = [
    ("frame_rate", [(30, 30), (60, 60), (0, 100)]),
    ("step_word", [(2184, 2184), (1092, 1092), (-70000, 70000), I32]),
    ("forward_speed", [(-2276, 2276), (-300000, 300000), (-0x40000000, 0x3FFFFFFF)]),
    ("side_speed_centre", [(-2276, 2276), (-300000, 300000), (-0x40000000, 0x3FFFFFFF)]),
    ("wheel_slip0", [(-4096, 4096), I16]),
    ("traction_force0", [(0, 0), (-20000, 20000), I32]),
    ("braking_force0", [(0, 0), (-20000, 20000), I32]),
    ("hit_timer", [(0, 30), (15, 20), (22, 26), I16]),
    ("hit_level", [(0, 0), (0, 4096), (0, 65535)]),
    ("contact_level", [(0, 0), (0, 4096), I16]),
    ("steer_angle", [(0, 65535)]),
    ("countdown_active", [(0, 0), (0, 0), (1, 1), (0, 255)]),
    *per_axle("side_speed", (-3000, 3000), (-300000, 300000), (-0x40000000, 0x3FFFFFFF)),
    ("rough_distance", [(0, 100000), (2147480000, 2147483647), (0, 0x7FFFFFFF)]),
    *per_wheel("contact", (0, 1), (1, 1), (0, 255)),
    *per_wheel("slip_byte", (127, 127), (-128, 127), (-5, 5)),
    *per_wheel("drag_class", (0, 7), (1, 1), (2, 5), (0, 255)),
    *per_wheel("speed_weight", (0, 4096), I16),
    *per_wheel("damper_force", (49163, 49163), (49164, 49164), (-60000, 60000), I32),
    *per_wheel("contact_weight", (0, 30000), I32),
    *per_wheel("effect_timer", (0, 40), (30, 36), (0, 65535)),
]

READOUT_FIELDS = [
    ("step_word", [(2184, 2184), (1092, 1092), (-70000, 70000), I32]),
    *vec("velocity", (-300000, 300000), I32),
    *vec("axis_long", SMALL, I16),
    *vec("axis_lat", SMALL, I16),
    *per_axle("axle_drive", (0, 0), (0, 255)),
    *per_axle("axle_speed", (-300000, 300000), I32),
    ("engine_speed", [(0, 600000), (-1000, 1000), I32]),
    ("idle_rpm", [(500, 1200), (0, 0), (0, 65535)]),
    *per_axle("wheel_radius_inverse", (10000, 16000), I16),
    *per_wheel("spin_angle", (0, 4095), (0, 65535)),
]


def lists(v, name, n):
    return [v[f"{name}{k}"] for k in range(n)]


def vector(v, name):
    return [v[f"{name}_{a}"] for a in "xyz"]


def susp_of(v, prefix):
    return Susp(**{f: v[f"{prefix}_{f}"] for f in SUSP_FIELDS})


def signed(width, value):
    return s16(value) if width == 16 else s8(value) if width == 8 else s32(value)


def case_wheels(v):
    c = Car()
    for f in ("front_axle_arm", "rear_axle_arm", "front_half_track", "rear_half_track"):
        setattr(c, f, v[f])
    c.axis_long, c.axis_lat = vector(v, "axis_long"), vector(v, "axis_lat")
    c.forward_speed, c.side_speed = v["forward_speed"], lists(v, "side_speed", 2)
    c.section_index, c.position = v["section_index"], vector(v, "position")
    for w in range(4):
        c.wheels[w].height_offset = v[f"height_offset{w}"]
    world = World()
    wheels_pass([c], world)
    out = []
    for w in range(4):
        wh, q = c.wheels[w], world.queries[0][w]
        out += [u16(wh.ground_offset_a), u16(wh.ground_offset_b), u16(wh.speed_weight), q.section,
                q.x & M32, q.y & M32, q.z & M32]
    return out


def case_ground(v):
    c = Car()
    c.section_index, c.status_flags = v["section_index"], v["status_flags"]
    world = World()
    world.bumps = lists(v, "bump", 16)
    for w in range(4):
        q, wh = world.queries[0][w], c.wheels[w]
        q.kind, q.a, q.b, q.section = v[f"kind{w}"], v[f"value_a{w}"], v[f"value_b{w}"], v[f"section{w}"]
        q.height, q.x, q.z = v[f"height{w}"], v[f"query_x{w}"], v[f"query_z{w}"]
        wh.ground_height, wh.speed_weight = v[f"ground_height{w}"], v[f"speed_weight{w}"]
        wh.drag_class, wh.surface_byte = v[f"drag_class{w}"], v[f"surface_byte{w}"]
        wh.surface_bump = v[f"surface_bump{w}"]
    ground_pass([c], world)
    out = [c.section_index & M32, c.status_flags]
    for wh in c.wheels:
        out += [wh.ground_height & M32, wh.drag_class, wh.surface_byte, u16(wh.surface_bump)]
    return out


def case_spring(v):
    c, wh = Car(), Wheel()
    c.step_inverse = v["step_inverse"]
    wh.susp_extension = v["previous"]
    sc = {"count": v["airborne_count"]}
    r = spring(c, wh, v["extension"], susp_of(v, "axle"), sc)
    return [r & M32, wh.contact, u16(wh.susp_extension), wh.contact_weight & M32, wh.extension_speed & M32,
            wh.spring_force & M32, wh.damper_force & M32, sc["count"] & M32]


SUSP_CAR_FIELDS = ("step_inverse", "step_time", "hold_timer", "roll_transfer_gain", "pitch_transfer_gain",
                   "side_accel", "long_force", "long_force_extra", "heave_gain", "body_pitch", "body_roll",
                   "body_yaw", "body_pitch_rate", "body_roll_rate", "airborne", "bottom_mask",
                   "cg_fraction", "wheelbase", "track_width", "front_axle_arm", "rear_axle_arm",
                   "front_half_track", "rear_half_track")


def suspension_car(v):
    c = Car()
    for f in SUSP_CAR_FIELDS:
        setattr(c, f, v[f])
    c.driver_kind = s8(v["driver_kind"])
    c.line_slot = v["line_slot"]
    c.position[2], c.ground_point[2] = v["position_z"], v["ground_point_z"]
    c.axis_up[2], c.ground_axis_up[2] = v["axis_up_z"], v["ground_axis_up_z"]
    c.ground_axis_long, c.ground_axis_lat = vector(v, "ground_axis_long"), vector(v, "ground_axis_lat")
    c.velocity = vector(v, "velocity")
    c.wheel_radius = lists(v, "wheel_radius", 2)
    c.axle_air_load = lists(v, "axle_air_load", 2)
    c.pitch_gain, c.roll_gain = lists(v, "pitch_gain", 2), lists(v, "roll_gain", 2)
    c.susp = [susp_of(v, "front"), susp_of(v, "rear")]
    for w in range(4):
        wh = c.wheels[w]
        for f in ("height_offset", "ground_height", "surface_bump", "susp_extension", "contact"):
            setattr(wh, f, v[f"{f}{w}"])
    return c


def suspension_world(v):
    world = World()
    world.step_word, world.frame_rate = v["step_word"], v["frame_rate"]
    world.line_target = lambda slot: v["line_target"]
    return world


def case_suspension(v, i):
    """Car i of i + 1: the ones before it of driver kind 4."""
    cars = [Car() for _ in range(i)]
    for c in cars:
        c.driver_kind = 4
    c = suspension_car(v)
    cars.append(c)
    world = suspension_world(v)
    suspension(cars, world)
    sc = world.scratch[i]
    out = [u8(c.bottom_mask), c.airborne, u16(c.body_pitch), u16(c.body_roll), u16(c.body_yaw),
           c.body_pitch_rate & M32, c.body_roll_rate & M32, c.position[2] & M32]
    out += [x & M32 for x in c.velocity]
    for row in (c.axis_long, c.axis_lat, c.axis_up):
        out += [u16(x) for x in row]
    for wh in c.wheels:
        out += [wh.contact, u16(wh.susp_extension), u16(wh.height_offset), wh.contact_weight & M32,
                wh.extension_speed & M32, wh.spring_force & M32, wh.damper_force & M32]
    out += [sc["scale"] & M32, sc["count"] & M32]
    for k in ("ext", "spring", "damper"):
        out += [x & M32 for x in sc[k]]
    return out + [world.step_word & M32]


def case_attitude(v):
    c = Car()
    for f in ("step_time", "body_yaw", "follow_yaw", "follow_yaw_rate", "body_pitch", "body_roll",
              "cg_fraction", "wheelbase", "track_width"):
        setattr(c, f, v[f])
    c.position = vector(v, "position")
    for w in range(4):
        c.wheels[w].ground_height = v[f"ground_height{w}"]
    world = World()
    world.countdown, world.yaw_index = v["countdown"], v["yaw_index"]
    world.stiffness, world.damping = lists(v, "stiffness", 2), lists(v, "damping", 2)
    called = []
    stages = {"suspension": lambda cars, w: called.append(1),
              "effects": lambda car, w: None,
              "vector_update": lambda car: None,
              "readouts": lambda cars, w: None}
    attitude_pass([c], world, stages)
    out = [len(called), u16(c.follow_yaw), u16(c.follow_yaw_rate), u16(c.yaw_lag)]
    for row in (c.axis_long, c.axis_lat, c.axis_up, c.ground_axis_long, c.ground_axis_lat, c.ground_axis_up):
        out += [u16(x) for x in row]
    out += [x & M32 for x in c.ground_point]
    return out + [u16(c.ground_pitch), u16(c.ground_roll), world.step_word & M32]


def case_effects(v):
    c = Car()
    for f in ("forward_speed", "side_speed_centre", "hit_timer", "hit_level", "contact_level",
              "steer_angle", "countdown_active", "rough_distance"):
        setattr(c, f, v[f])
    c.wheels[0].wheel_slip = v["wheel_slip0"]
    c.traction_force[0], c.braking_force[0] = v["traction_force0"], v["braking_force0"]
    c.side_speed = lists(v, "side_speed", 2)
    for w in range(4):
        wh = c.wheels[w]
        wh.contact, wh.slip_byte = v[f"contact{w}"], s8(v[f"slip_byte{w}"])
        wh.drag_class, wh.speed_weight = v[f"drag_class{w}"], v[f"speed_weight{w}"]
        wh.damper_force, wh.contact_weight = v[f"damper_force{w}"], v[f"contact_weight{w}"]
        wh.effect_timer = v[f"effect_timer{w}"]
    world = World()
    world.frame_rate, world.step_word = v["frame_rate"], v["step_word"]
    effects(c, world)
    out = [c.hit_level, c.shake_level, c.shake_pulse, c.rough_distance & M32]
    for wh in c.wheels:
        out += [wh.effect, wh.sound, u8(wh.slip_byte), wh.effect_timer]
    return out


def case_readouts(v):
    c = Car()
    c.velocity, c.axis_long, c.axis_lat = vector(v, "velocity"), vector(v, "axis_long"), vector(v, "axis_lat")
    c.axle_drive, c.axle_speed = lists(v, "axle_drive", 2), lists(v, "axle_speed", 2)
    c.engine_speed, c.idle_rpm = v["engine_speed"], v["idle_rpm"]
    c.wheel_radius_inverse = lists(v, "wheel_radius_inverse", 2)
    for w in range(4):
        c.wheels[w].spin_angle = v[f"spin_angle{w}"]
    world = World()
    world.step_word = v["step_word"]
    readouts([c], world)
    return ([c.forward_speed & M32, c.side_speed_centre & M32, c.axle_speed[0] & M32, c.axle_speed[1] & M32,
             u16(c.speed), u16(c.rpm)] + [wh.spin_angle for wh in c.wheels])


CASES = 10000

# name, seed, fields, model (taking the drawn values and the case number)
STAGES = [
    ("Wheels", 0x8005F6FC, WHEELS_FIELDS, lambda v, n: case_wheels(v)),
    ("Ground", 0x8005FAFC, GROUND_FIELDS, lambda v, n: case_ground(v)),
    ("Spring", 0x8005FDB0, SPRING_FIELDS, lambda v, n: case_spring(v)),
    ("Suspension", 0x80060054, SUSPENSION_FIELDS, lambda v, n: case_suspension(v, n % 6)),
    ("Attitude", 0x8005284C, ATTITUDE_FIELDS, lambda v, n: case_attitude(v)),
    ("Effects", 0x800664AC, EFFECT_FIELDS, lambda v, n: case_effects(v)),
    ("Readouts", 0x80065F2C, READOUT_FIELDS, lambda v, n: case_readouts(v)),
]


def stage_cases(stage):
    name, seed, fields, model = stage
    rng = XorShift(seed)
    for n in range(CASES):
        v = draw(rng, fields)
        yield v, model(v, n)


# --- The drop -----------------------------------------------------------------
# The test builder's car with the body set-up below, rear driven, alone on
# the open course: its reference point over the boundary of the two flat
# sections, released DROP_HEIGHT above its height at rest, at rest. Every
# frame as the test's stand-ins make it: the per-car loop's time step and
# motion deltas, the contact driver's move by them, then the wheel passes
# and the attitude pass with the race start's vector update. The dynamics
# body runs in the test; nothing of it reaches these fields (its velocity
# stage stands in, the load transfer gains are 0, no air loads).

FRAME_RATE = 30
PACE_STEP = 2184          # 65,536 / 30
DROP_FRAMES = 120
DROP_HEIGHT = 819         # 0.2 m
RIDE_HEIGHT = 1229        # mount above the ground at rest, 0.3 m
WHEEL_RADIUS = (1229, 1270)
BODY = dict(front_axle_arm=2000, rear_axle_arm=2000, wheelbase=4000, track_width=2400, cg_fraction=2048,
            front_half_track=1200, rear_half_track=1200, roll_transfer_gain=0, pitch_transfer_gain=0,
            heave_gain=16777, pitch_gain=[13044, 13044], roll_gain=[15000, 15000])
SPRING_RATE = 24576       # a quarter of 1,000 kg on each wheel sinks 408 = 0.1 m
SPRUNG_QUARTER = 2450     # newtons on each wheel at rest
PRELOAD = 294             # 30 kg of wheel


def static_deflection():
    return -trunc_div(SPRUNG_QUARTER * 4096, SPRING_RATE)


def axle_susp(j):
    sd = static_deflection()
    offset = WHEEL_RADIUS[j] - RIDE_HEIGHT + sd
    return Susp(min_extension=offset - WHEEL_RADIUS[j], max_extension=trunc_div(PRELOAD * 4096, SPRING_RATE),
                extension_offset=offset, spring_rate=SPRING_RATE,
                compress_knee_speed=819, extend_knee_speed=819, compress_knee_force=400, extend_knee_force=400,
                compress_damping_low=2000, extend_damping_low=2000, compress_limit_speed=8192,
                extend_limit_speed=8192, compress_limit_force=2200, extend_limit_force=2200,
                compress_damping_high=1000, extend_damping_high=1000, anti_roll_rate=8192,
                progressive_rate=0, preload=PRELOAD)


# Where the car starts: over the boundary of the open course's flat sections,
# on its centre line (physics units, the course's over 16).
DROP_X = gen_course.X0 // 16
DROP_Y = (gen_course.Z0 + gen_course.SEC_LEN) // 16
DROP_SECTION = 0
FOLLOW_STIFFNESS, FOLLOW_DAMPING = [6000, 3000], [800, 400]


def drop_car():
    c = Car()
    for k, val in BODY.items():
        setattr(c, k, list(val) if isinstance(val, list) else val)
    c.driver_kind = 3
    c.idle_rpm = 800
    c.wheel_radius = list(WHEEL_RADIUS)
    c.wheel_radius_inverse = [13332, 12900]
    c.susp = [axle_susp(0), axle_susp(1)]
    c.position = [DROP_X, DROP_Y, RIDE_HEIGHT + DROP_HEIGHT]
    c.ground_point = [DROP_X, DROP_Y, 0]
    c.section_index = DROP_SECTION
    c.axis_long, c.axis_lat, c.axis_up = rotate(0, 0, 0)
    c.ground_axis_long, c.ground_axis_lat, c.ground_axis_up = rotate(0, 0, 0)
    for w, wh in enumerate(c.wheels):
        wh.contact = 1
        wh.susp_extension = c.susp[w // 2].max_extension
    return c


def open_course():
    data, _ = gen_course.write_course(gen_course.open_course())
    mem = gen_course.Mem()
    mem.add(gen_course.LOAD, data)
    cells = {}
    gen_course.parse(mem, gen_course.LOAD, cells)
    return gen_course.Course(mem, cells)


def drop_frames():
    c, world, course = drop_car(), World(), open_course()
    world.frame_rate = FRAME_RATE
    world.stiffness, world.damping = FOLLOW_STIFFNESS, FOLLOW_DAMPING
    stages = {"suspension": suspension, "effects": lambda car, w: None, "vector_update": vector_update,
              "readouts": readouts}
    rows = []
    for _ in range(DROP_FRAMES):
        # the per-car loop: the time step; its motion deltas; the moves
        c.step_time, c.step_inverse = PACE_STEP, FRAME_RATE << 12
        world.step_word = c.step_time
        step = [step_mul(c.step_time, x) for x in c.velocity]
        c.position = [s32(p + d) for p, d in zip(c.position, step)]
        c.body_yaw = s16(c.body_yaw + step_mul(c.step_time, c.yaw_rate))
        wheels_pass([c], world)
        lookups([c], world, course)
        ground_pass([c], world)
        attitude_pass([c], world, stages)
        rows.append([c.position[2], c.velocity[2], c.body_pitch, c.body_roll, c.airborne, c.bottom_mask,
                     sum(wh.contact << w for w, wh in enumerate(c.wheels))]
                    + [wh.susp_extension for wh in c.wheels] + [wh.contact_weight for wh in c.wheels]
                    + [wh.ground_height for wh in c.wheels] + [c.section_index])
    return rows


# --- Output -------------------------------------------------------------------

def arr(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def emit():
    out = ["// Generated by tests/game/tamain/physics/gen_body.py. Do not edit.",
           "// The wheel ground, attitude, suspension, effect and readout model's goldens.",
           "",
           "// A drawn field: one of its ranges, then a value in it (xorshift32, u32 % n).",
           "struct DrawRange { int64_t lo, hi; };",
           "struct DrawField { const char* name; uint32_t count; DrawRange ranges[12]; };",
           f"constexpr uint32_t kStageCases = {CASES};",
           ""]
    for stage in STAGES:
        name, seed, fields, _ = stage
        emit_fields(out, name, fields)
        out.append(f"constexpr uint32_t k{name}Seed = {seed:#x};")
        out.append("// FNV-1a over the output words of each case, in order.")
        out.append(f"const uint32_t k{name}Hashes[] = {{")
        hashes = [fnv(o) for _, o in stage_cases(stage)]
        for k in range(0, len(hashes), 8):
            out.append("    " + ", ".join(f"{h:#010x}" for h in hashes[k:k + 8]) + ",")
        out.append("};")
        out.append("")

    write("body_vectors.inc", out)

    out = ["// Generated by tests/game/tamain/physics/gen_body.py. Do not edit.",
           "// The drop: the car's body and suspension, where it starts, and frame by frame"]
    out.append("// position height, vertical velocity, pitch, roll, airborne, bottom_mask, the")
    out.append("// contact bits (wheel w at bit w), then each wheel's susp_extension, contact_weight")
    out.append("// and ground_height, and the section.")
    out.append(f"constexpr int32_t kDropFrameRate = {FRAME_RATE}, kDropPaceStep = {PACE_STEP};")
    out.append(f"constexpr int32_t kDropX = {DROP_X}, kDropY = {DROP_Y}, kDropSection = {DROP_SECTION};")
    out.append(f"constexpr int32_t kRideHeight = {RIDE_HEIGHT}, kDropHeight = {DROP_HEIGHT};")
    out.append(f"constexpr int32_t kStaticDeflection = {static_deflection()};")
    out.append(f"constexpr int32_t kFollowStiffness[2] = {arr(FOLLOW_STIFFNESS)}, "
               f"kFollowDamping[2] = {arr(FOLLOW_DAMPING)};")
    out.append("struct DropBody {")
    out.append("  int16_t front_axle_arm, rear_axle_arm, wheelbase, track_width, cg_fraction, front_half_track,")
    out.append("      rear_half_track, roll_transfer_gain, pitch_transfer_gain;")
    out.append("  int32_t heave_gain, pitch_gain[2], roll_gain[2];")
    out.append("};")
    b = BODY
    out.append("const DropBody kDropBody = {" + ", ".join(
        str(b[k]) for k in ("front_axle_arm", "rear_axle_arm", "wheelbase", "track_width", "cg_fraction",
                            "front_half_track", "rear_half_track", "roll_transfer_gain",
                            "pitch_transfer_gain", "heave_gain")) +
        f", {arr(b['pitch_gain'])}, {arr(b['roll_gain'])}}};")
    out.append("// AxleSuspension in its field order (s16 min, max, offset, then the words).")
    out.append("struct DropSusp { int32_t v[19]; };")
    out.append("const DropSusp kDropSusp[2] = {" + ", ".join(
        arr(getattr(axle_susp(j), f) for f in SUSP_FIELDS) for j in range(2)) + "};")
    out.append("struct DropRow {")
    out.append("  int32_t height, vz;")
    out.append("  int16_t pitch, roll;")
    out.append("  uint8_t airborne, bottom_mask, contact;")
    out.append("  int16_t extension[4];")
    out.append("  int32_t contact_weight[4], ground_height[4], section;")
    out.append("};")
    out.append("const DropRow kDropRows[] = {")
    for r in drop_frames():
        out.append("    {" + ", ".join(str(x) for x in r[:7]) + ", " + arr(r[7:11]) + ", " + arr(r[11:15]) +
                   ", " + arr(r[15:19]) + f", {r[19]}}},")
    out.append("};")
    write("body_drop.inc", out)


def write(name, lines):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def show_case(stage_name, n):
    stage = next(s for s in STAGES if s[0].lower() == stage_name.lower())
    for k, (v, o) in enumerate(stage_cases(stage)):
        if k == n:
            print(v)
            print([hex(w) for w in o], hex(fnv(o)))
            return


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--case":
        show_case(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) == 2 and sys.argv[1] == "--drop":
        for k, r in enumerate(drop_frames()):
            print(k, r)
    else:
        emit()

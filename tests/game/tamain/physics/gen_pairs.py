#!/usr/bin/env python3
"""Golden vectors for car-to-car contact, worked out from its rules.

An independent model in plain integers of the pair passes of the car
contact driver: the pair corner pass and its refresh (every other car's
body corners in a car's body frame, in two banks), the corner crossing
pass (a corner's path from last frame's bank to this frame's across the
box, its time, corner and side), the pair contact resolution (the box car
and the corner car, the impulse along the face's normal, the contact
levels and marks, the velocity response and the separation, through the
wall-tested move unless one car has the fixed body) and the overlap push.
The car, the wall-tested moves and the body corners are the contact
model's (tests/game/tamain/physics/gen_physics.py).

Writes tests/game/tamain/physics/pair_vectors.inc: 10,000 seeded states each of the
corner pass, the crossing test, the resolution of one pair (the wall-tested
move standing in: each case gives its answers and the model gives the move
vectors it must be handed) and the overlap push, drawn and hashed as the
physics model's stages are; and two runs of two cars through the contact
driver on the oval's flat first section: head-on at 30 m/s, and placed
overlapping.

    python3 tests/game/tamain/physics/gen_pairs.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "course"))

from gen_physics import (I16, I32, M32, ContactCar, XorShift, abs32, arr, body_corners, clamp_contact,  # noqa: E402
                         course_model, div12, div_pow2, draw, emit_stages, fixed, fnv, move_step, mul12, scrape_value,
                         mul12_wide, quot32, s8, s16, s32, sin_cos, step_mul, step_mul_wide, wall_move)

PAIR_CASES = 10000
NO_TIME = 4096


class PairCar(ContactCar):
    """A car as the pair passes see it."""

    def __init__(self, **fields):
        self.contact_off = 0
        self.drive_mode = 0
        self.time_factor = 4096
        self.axis_long = [0, 4096, 0]
        self.axis_lat = [4096, 0, 0]
        self.overlap_push = [0, 0]
        self.side_inverse_mass = 0
        super().__init__(**fields)


class Tables:
    """The contact tables: corner entries and flags by (bank, i, k, c), the
    crossing results by (i, k), the bank word."""

    def __init__(self):
        self.bank = 1
        self.entry = {}
        self.flag = {}
        self.time = {(i, k): NO_TIME for i in range(6) for k in range(5)}
        self.corner = {(i, k): 0xFF for i in range(6) for k in range(5)}
        self.side = {(i, k): 0xFF for i in range(6) for k in range(5)}

    def get_entry(self, *key):
        return self.entry.get(key, [0, 0])

    def get_flag(self, *key):
        return self.flag.get(key, 0)


def takes_part(c):
    return c.contact_off == 0 and c.drive_mode != 4


# --- Pair corner pass and refresh -------------------------------------------

def corner_row(t, g, i, k, ci, s, co, p, cj):
    h = s32(cj.position[2] - p[2])
    if not (-8192 < h <= 8192):
        for c in range(4):
            t.flag[(g, i, k, c)] = 0
        return
    r = 147456 if ci.driver_kind == 4 or cj.driver_kind == 4 else 65536
    for c in range(4):
        dx, dz = s32(cj.corners[cj.bank][c][0] - p[0]), s32(cj.corners[cj.bank][c][1] - p[1])
        if -r < dx < r and -r < dz < r:
            t.flag[(g, i, k, c)] = 1
            t.entry[(g, i, k, c)] = [s32(mul12_wide(co, dx) + mul12_wide(s, dz)),
                                     s32(mul12_wide(-s, dx) + mul12_wide(co, dz))]
        else:
            t.flag[(g, i, k, c)] = 0


def corner_rows(cars, t, i, g):
    ci = cars[i]
    s, co = sin_cos(ci.body_yaw)
    p = list(ci.position)
    k = 0
    for j, cj in enumerate(cars):
        if j == i:
            continue
        if takes_part(cj):
            corner_row(t, g, i, k, ci, s, co, p, cj)
        k += 1


def corner_pass(cars, t):
    """tamain_800621fc."""
    t.bank = s32(1 - t.bank)
    for i, c in enumerate(cars):
        if takes_part(c):
            corner_rows(cars, t, i, t.bank)


def corner_refresh(cars, t):
    """tamain_800644ec."""
    for i, c in enumerate(cars):
        if c.step_mark & 2:
            body_corners(c)
            if takes_part(c):
                corner_rows(cars, t, i, t.bank)


# --- Corner crossings ---------------------------------------------------------

def outcode(x, z, f, r, h):
    return (8 if x >= f else 0) | (4 if x <= r else 0) | (2 if z <= -h else 0) | (1 if z >= h else 0)


def crossing(t, i, k, car):
    """tamain_80062668: (time, corner, side)."""
    f, r = s32(car.body_front), s32(-car.body_rear)
    h = div_pow2(s16(car.body_width), 1)
    g = t.bank
    b = s32(1 - g)
    best, corner, side = NO_TIME, -1, -1
    for c in range(4):
        if not t.get_flag(b, i, k, c) or not t.get_flag(g, i, k, c):
            continue
        z1, x1 = t.get_entry(b, i, k, c)
        z2, x2 = t.get_entry(g, i, k, c)
        o1, o2 = outcode(x1, z1, f, r, h), outcode(x2, z2, f, r, h)
        if o1 == 0 or o1 & o2:
            continue
        d = o1 ^ o2
        for bit, line, sd in ((8, f, 0), (4, r, 1), (2, s32(-h), 2), (1, h, 3)):
            if not d & bit:
                continue
            if sd < 2:
                tt = div12(s32(line - x1), s32(x2 - x1))
                if tt >= best:
                    continue
                zc = s32(z1 + mul12(tt, s32(z2 - z1)))
                if (s32(-h - zc) ^ s32(h - zc)) < 0:
                    best, corner, side = tt, c, sd
            else:
                tt = div12(s32(line - z1), s32(z2 - z1))
                if tt >= best:
                    continue
                xc = s32(x1 + mul12(tt, s32(x2 - x1)))
                if r < xc <= f:
                    best, corner, side = tt, c, sd
    return best, corner, side


def crossing_pass(cars, t):
    """tamain_80062b4c."""
    for i, ci in enumerate(cars):
        if not takes_part(ci):
            continue
        k = 0
        for j, cj in enumerate(cars):
            if j == i:
                continue
            if takes_part(cj):
                tt, c, s = crossing(t, i, k, ci)
                t.time[(i, k)] = tt & 0xFFFF
                t.corner[(i, k)] = c & 0xFF
                t.side[(i, k)] = s & 0xFF
            k += 1


# --- Pair contact resolution --------------------------------------------------

def resolve(cars, t, pace, move, scrape):
    """tamain_80062ce0; move(car, vector) gives (hit, stopped share),
    scrape(car) is the scrape value's call."""
    n = [0, 0, 0]
    for i in range(1, len(cars)):
        for j in range(i):
            tij, tji = s16(t.time[(i, j)]), s16(t.time[(j, i - 1)])
            if tij == NO_TIME and tji == NO_TIME:
                continue
            if tji < tij:
                B, C, tt, key = cars[j], cars[i], tji, (j, i - 1)
            else:
                B, C, tt, key = cars[i], cars[j], tij, (i, j)
            corner, side = s8(t.corner[key]), s8(t.side[key])
            rest = s16(NO_TIME - tt)
            if side == 0:
                n = [s16(v) for v in B.axis_long]
            elif side == 1:
                n = [s16(-v) for v in B.axis_long]
            elif side == 2:
                n = [s16(-v) for v in B.axis_lat]
            elif side == 3:
                n = [s16(v) for v in B.axis_lat]
            a = 0
            for m in range(3):
                pb = mul12_wide(B.time_factor, B.velocity[m])
                pc = mul12_wide(C.time_factor, C.velocity[m])
                a = s32(a + mul12_wide(s32(pb - pc), n[m]))
            impulse = div12(a, s32(B.time_factor + C.time_factor))
            v = [mul12_wide(impulse, n[m]) for m in range(3)]
            fixed_pair = B.driver_kind == 4 or C.driver_kind == 4
            level = div_pow2(s32((41 if fixed_pair else 164) * abs32(impulse)), 12)
            B.contact_level = s16(B.contact_level + level)
            C.contact_level = s16(C.contact_level + level)
            if B.driver_kind == 4:
                C.hit_tangent = [n[1], s16(-n[0])]
                C.scrape = 0
                C.hit_corner = corner & 0xFF
                scrape(C)
                B.step_mark |= 2
                C.step_mark |= 1
                wb, wc = 0, 8192
            elif C.driver_kind == 4:
                B.step_mark |= 1
                C.step_mark |= 2
                wb, wc = 8192, 0
            else:
                B.step_mark |= 2
                C.step_mark |= 2
                wb, wc = 4096, 4096
            for m in range(3):
                B.velocity[m] = s32(B.velocity[m] - mul12_wide(v[m], wb))
                C.velocity[m] = s32(C.velocity[m] + mul12_wide(v[m], wc))
            for m in range(3):
                sep = mul12(5690, n[m])
                B.velocity[m] = s32(B.velocity[m] - mul12_wide(sep, wb))
                C.velocity[m] = s32(C.velocity[m] + mul12_wide(sep, wc))
            d = [s16(step_mul(pace, mul12_wide(v[m], rest))) for m in range(3)]
            if fixed_pair:
                for m in range(3):
                    B.position[m] = s32(B.position[m] - mul12_wide(d[m], wb))
                    C.position[m] = s32(C.position[m] + mul12_wide(d[m], wc))
                for m in range(3):
                    p = n[m] >> 5
                    B.position[m] = s32(B.position[m] - mul12(wb, p))
                    C.position[m] = s32(C.position[m] + mul12(wc, p))
                continue
            vb = [s32(-mul12_wide(d[m], wb) - mul12(n[m] >> 3, wb)) for m in range(3)] + [0]
            vc = [s32(mul12_wide(d[m], wc) + mul12(n[m] >> 3, wc)) for m in range(3)] + [0]
            hit_b, stopped_b = move(B, vb)
            hit_c, stopped_c = move(C, vc)
            if hit_b == 0 and hit_c != 0:
                f = mul12(stopped_c, wc)
                for m in range(3):
                    B.position[m] = s32(B.position[m] - mul12_wide(d[m], f))
            elif hit_b != 0 and hit_c == 0:
                f = mul12(stopped_b, wb)
                for m in range(3):
                    C.position[m] = s32(C.position[m] + mul12_wide(d[m], f))


# --- Overlap push ---------------------------------------------------------------

def overlap_push(cars, t):
    """tamain_8006496c."""
    g = t.bank
    for i, ci in enumerate(cars):
        f = div_pow2(s32(15 * ci.body_front), 4)
        r = div_pow2(s32(15 * ci.body_rear), 4)
        h = div_pow2(s32(15 * s16(ci.body_width)), 5)
        ci.overlap_push = [0, 0]
        if not takes_part(ci):
            continue
        s, co = sin_cos(ci.body_yaw)
        k = -1
        for j, cj in enumerate(cars):
            if j == i:
                continue
            k += 1
            if not takes_part(cj):
                continue
            inside = []
            for c in range(4):
                z, x = t.get_entry(g, i, k, c)
                if t.get_flag(g, i, k, c) and -h < z < h and -r < x < f:
                    inside.append((z, x))
            if not inside:
                continue
            dx, dz = s32(cj.position[0] - ci.position[0]), s32(cj.position[1] - ci.position[1])
            across = s32(mul12_wide(dx, co) + mul12_wide(dz, s))
            ahead = s32(mul12_wide(dz, co) - mul12_wide(dx, s))
            best, side = 0, -1
            beside = abs32(ahead) < abs32(across)
            for z, x in inside:
                if beside:
                    depth = s32(h - z) if across > 0 else s32(z + h)
                    q = quot32(s32(depth * 4096), s32(2 * h))
                    if q > best:
                        best, side = q, 3 if across > 0 else 2
                else:
                    depth = s32(f - x) if ahead > 0 else s32(x + r)
                    q = quot32(s32(depth * 4096), s32(f + r))
                    if q > best:
                        best, side = q, 0 if ahead > 0 else 1
            if best == 0:
                continue
            u = [(-s, co), (s, -co), (-co, -s), (co, s)][side]
            size = mul12_wide(min(s32(best + 2048), 4096), 313601)
            for a in range(2):
                q = mul12_wide(u[a], size)
                if cj.driver_kind == 4:
                    ci.overlap_push[a] = s32(ci.overlap_push[a] - 2 * q)
                elif ci.driver_kind == 4:
                    cj.overlap_push[a] = s32(cj.overlap_push[a] + 2 * q)
                else:
                    cj.overlap_push[a] = s32(cj.overlap_push[a] + q)
                    ci.overlap_push[a] = s32(ci.overlap_push[a] - q)


# --- The seeded states --------------------------------------------------------

UNIT = [(-4096, 4096), (0, 0), (4096, 4096), (-4096, -4096), I16]
NEAR_EDGE = [(-65536, 65536), (-3000, 3000), (65534, 65537), (-65537, -65534), (147455, 147457),
             (-147457, -147455), (-200000, 200000), I32]
FLAG = fixed(1, 1, 1, 1, 1, 0) + [(2, 255)]
KIND = fixed(3, 3, 2, 0, 4) + [(-128, 127)]
TAKE_PART = fixed(*[0] * 9) + [(1, 255)]
MODE = fixed(*[0] * 9, 4) + [(0, 255)]
ENTRY = [(-65536, 65536), I32]
JUNK = [I32]


def corner_car_fields(p):
    return [
        (p + "contact_off", TAKE_PART),
        (p + "drive_mode", MODE),
        (p + "driver_kind", KIND),
        (p + "bank", [(0, 1)]),
        *[(p + f"position{m}", [(-(1 << 22), 1 << 22), I32]) for m in range(2)],
        (p + "height", [(-20000, 20000), I32]),
        (p + "yaw", [(-4095, 4095), I16]),
        *[(p + f"corner{c}{a}", NEAR_EDGE) for c in range(4) for a in range(2)],
    ]


CORNER_FIELDS = [
    *corner_car_fields("a_"),
    *corner_car_fields("b_"),
    ("dy", [(-8193, -8191), (8191, 8193), (-3000, 3000), I32]),
    ("bank_word", fixed(0, 1, 1, 0)),
]

COORD = [(-3000, 3000), (-1500, 1500), (1299, 1301), (-1101, -1099), (-701, -699), (699, 701),
         (-200000, 200000), I32]
CROSSING_FIELDS = [
    ("front", fixed(1300, 1300, 1300) + [(0, 3000), I32]),
    ("rear", fixed(1100, 1100, 1100) + [(0, 3000), I32]),
    ("width", fixed(1400, 1400, 1400, 1401, -1400) + [(0, 4000), I16]),
    ("bank", fixed(0, 1, 1, 0)),
    ("car", [(0, 5)]),
    ("slot", [(0, 4)]),
    *[(f"flag{b}{c}", FLAG) for b in range(2) for c in range(4)],
    *[(f"p{b}{c}{a}", COORD) for b in range(2) for c in range(4) for a in range(2)],
]


def resolve_car_fields(p):
    return [
        *[(p + f"long{m}", UNIT) for m in range(3)],
        *[(p + f"lat{m}", UNIT) for m in range(3)],
        *[(p + f"velocity{m}", [(-200000, 200000), (-2000, 2000), (0, 0), I32]) for m in range(3)],
        *[(p + f"position{m}", [(-(1 << 22), 1 << 22), I32]) for m in range(3)],
        (p + "time_factor", fixed(4096, 4096, 4096, 0, -4096) + [(2000, 6000), I16]),
        (p + "driver_kind", KIND),
        (p + "contact_level", [(0, 4096), I16]),
        (p + "step_mark", [(0, 255)]),
        (p + "scrape", [(-128, 127)]),
        (p + "hit_corner", [(0, 255)]),
        *[(p + f"tangent{m}", UNIT) for m in range(2)],
    ]


TIME = fixed(4096, 4096) + [(0, 4096), (0, 4096), (0, 10), (4086, 4096), I16]
RESOLVE_FIELDS = [
    ("t10", TIME),
    ("t01", TIME),
    ("corner10", [(0, 3), (0, 255)]),
    ("corner01", [(0, 3), (0, 255)]),
    ("side10", [(0, 3), (0, 3), (0, 255)]),
    ("side01", [(0, 3), (0, 3), (0, 255)]),
    *resolve_car_fields("a_"),
    *resolve_car_fields("b_"),
    ("pace", fixed(2184, 1092, 0) + [I32]),
    ("hit_b", fixed(0, 0, 1, 0xF) + [(0, 0xFFFFFFFF)]),
    ("stopped_b", [(0, 4096), I32]),
    ("hit_c", fixed(0, 0, 1, 0xF) + [(0, 0xFFFFFFFF)]),
    ("stopped_c", [(0, 4096), I32]),
]

PUSH_COORD = [(-1400, 1400), (-800, 800), (-3000, 3000), (1218, 1220), (-1033, -1030), (-657, -655),
              (655, 657), I32]


def push_car_fields(p):
    return [
        (p + "contact_off", TAKE_PART),
        (p + "drive_mode", MODE),
        (p + "driver_kind", KIND),
        *[(p + f"position{m}", [(-(1 << 22), 1 << 22), I32]) for m in range(2)],
        (p + "yaw", [(-4095, 4095), I16]),
        (p + "front", fixed(1300, 1300) + [(0, 3000), I32]),
        (p + "rear", fixed(1100, 1100) + [(0, 3000), I32]),
        (p + "width", fixed(1400, 1400) + [(-10, 4000), I16]),
        *[(p + f"push{a}", JUNK) for a in range(2)],
        *[(p + f"flag{c}", FLAG) for c in range(4)],
        *[(p + f"entry{c}{a}", PUSH_COORD) for c in range(4) for a in range(2)],
    ]


PUSH_FIELDS = [
    *push_car_fields("a_"),
    *push_car_fields("b_"),
    ("d0", [(-3000, 3000), (-1000, 1000), I32]),
    ("d1", [(-3000, 3000), (-1000, 1000), I32]),
    ("bank", fixed(0, 1)),
]


def case_corners(v):
    cars = []
    for p in ("a_", "b_"):
        c = PairCar(contact_off=v[p + "contact_off"], drive_mode=v[p + "drive_mode"],
                    driver_kind=s8(v[p + "driver_kind"]), bank=v[p + "bank"], body_yaw=v[p + "yaw"],
                    position=[v[p + "position0"], v[p + "position1"], v[p + "height"]])
        cars.append(c)
    cars[1].position[2] = s32(cars[0].position[2] + v["dy"])
    for n, (c, p) in enumerate(zip(cars, ("a_", "b_"))):
        other = cars[1 - n]
        for k in range(4):
            c.corners[c.bank][k] = [s32(other.position[0] + v[p + f"corner{k}0"]),
                                    s32(other.position[1] + v[p + f"corner{k}1"])]
    t = Tables()
    t.bank = v["bank_word"]
    for b in range(2):
        for i in range(2):
            for c in range(4):
                t.flag[(b, i, 0, c)] = 0x77
                t.entry[(b, i, 0, c)] = [0x5A5A0000 + 8 * i + 2 * c, 0x5A5A0001 + 8 * i + 2 * c]
    corner_pass(cars, t)
    g = t.bank
    out = [g & M32]
    for i in range(2):
        for c in range(4):
            out.append(t.get_flag(g, i, 0, c))
            out += [w & M32 for w in t.get_entry(g, i, 0, c)]
    return out


def case_crossing(v):
    car = PairCar(body_front=v["front"], body_rear=v["rear"], body_width=v["width"])
    t = Tables()
    t.bank = s32(v["bank"])
    i, k = v["car"], v["slot"]
    for b in range(2):
        bank = t.bank if b == 1 else s32(1 - t.bank)
        for c in range(4):
            t.flag[(bank, i, k, c)] = s8(v[f"flag{b}{c}"])
            t.entry[(bank, i, k, c)] = [v[f"p{b}{c}0"], v[f"p{b}{c}1"]]
    tt, corner, side = crossing(t, i, k, car)
    return [tt & M32, corner & M32, side & M32]


def case_resolve(v):
    cars = []
    for p in ("a_", "b_"):
        c = PairCar(axis_long=[v[p + f"long{m}"] for m in range(3)], axis_lat=[v[p + f"lat{m}"] for m in range(3)],
                    velocity=[v[p + f"velocity{m}"] for m in range(3)],
                    position=[v[p + f"position{m}"] for m in range(3)],
                    time_factor=v[p + "time_factor"], driver_kind=s8(v[p + "driver_kind"]),
                    contact_level=v[p + "contact_level"], step_mark=v[p + "step_mark"], scrape=v[p + "scrape"],
                    hit_corner=v[p + "hit_corner"], hit_tangent=[v[p + "tangent0"], v[p + "tangent1"]])
        cars.append(c)
    t = Tables()
    t.time[(1, 0)], t.time[(0, 0)] = v["t10"] & 0xFFFF, v["t01"] & 0xFFFF
    t.corner[(1, 0)], t.corner[(0, 0)] = v["corner10"], v["corner01"]
    t.side[(1, 0)], t.side[(0, 0)] = v["side10"], v["side01"]
    moves, scrapes = [], []
    answers = [(v["hit_b"], v["stopped_b"]), (v["hit_c"], v["stopped_c"])]

    def move(car, vector):
        moves.append([cars.index(car)] + vector)
        return answers[len(moves) - 1]

    resolve(cars, t, v["pace"], move, lambda car: scrapes.append(cars.index(car)))
    out = []
    for c in cars:
        out += c.velocity + c.position + [c.contact_level & 0xFFFF, c.step_mark, c.scrape & 0xFF, c.hit_corner]
        out += [w & 0xFFFF for w in c.hit_tangent]
    out += [len(moves)] + [w for mv in moves for w in mv] + [len(scrapes)] + scrapes
    return [w & M32 for w in out]


def case_push(v):
    cars = []
    for p in ("a_", "b_"):
        c = PairCar(contact_off=v[p + "contact_off"], drive_mode=v[p + "drive_mode"],
                    driver_kind=s8(v[p + "driver_kind"]), body_yaw=v[p + "yaw"], body_front=v[p + "front"],
                    body_rear=v[p + "rear"], body_width=v[p + "width"],
                    position=[v[p + "position0"], v[p + "position1"], 0],
                    overlap_push=[v[p + "push0"], v[p + "push1"]])
        cars.append(c)
    cars[1].position = [s32(cars[0].position[0] + v["d0"]), s32(cars[0].position[1] + v["d1"]), 0]
    t = Tables()
    t.bank = v["bank"]
    for i, p in enumerate(("a_", "b_")):
        for c in range(4):
            t.flag[(t.bank, i, 0, c)] = s8(v[p + f"flag{c}"])
            t.entry[(t.bank, i, 0, c)] = [v[p + f"entry{c}0"], v[p + f"entry{c}1"]]
    overlap_push(cars, t)
    return [w & M32 for c in cars for w in c.overlap_push]


PAIR_STAGES = [
    ("Corners", 0x7A11C0, CORNER_FIELDS, case_corners),
    ("Crossing", 0x1C2055, CROSSING_FIELDS, case_crossing),
    ("Resolve", 0xB0C5E7, RESOLVE_FIELDS, case_resolve),
    ("Push", 0x9005E1, PUSH_FIELDS, case_push),
]


# --- The runs -------------------------------------------------------------------
# Two of the builder's cars (the contact kit's body box, driver kind 3) on
# the oval's flat first section, their velocities held but for what the
# contact does, the overlap push turned into velocity by the velocity
# integration's last term (the car airborne, so that nothing else of it
# acts) with side_inverse_mass 4,096; each frame the per-car loop's step from
# the velocity, then the contact driver for the two cars: the wall-tested
# moves, the five pair passes, the clamp. FrameRate 30, PaceStep 2,184.
# Run 0: head-on at 30 m/s (122,904 = 108 x 1,138) along the section, 300
# units apart sideways, 40,000 apart along it. Run 1: the second car placed
# 1,500 ahead of the first, 400 aside, both standing.

RUN_FRAMES = 60
RATE, STEP = 30, 2184
SPEED = 108 * 1138
INVERSE_MASS = 4096


def oval_point(along, aside):
    """A point of section 0's straight at its middle, `along` forward and
    `aside` to the plus side of the heading 256, in physics units."""
    import gen_course as gc
    x0, z0 = gc.road(gc.R_MID, 256)
    s, c = sin_cos(256)
    return [s32(x0 // 16 + (along * -s + aside * c) // 4096), s32(z0 // 16 + (along * c + aside * s) // 4096), 0]


def pair_runs():
    return [
        [{"position": oval_point(-20000, -150), "yaw": 256, "speed": SPEED},
         {"position": oval_point(20000, 150), "yaw": 256 + 2048, "speed": SPEED}],
        [{"position": oval_point(0, 0), "yaw": 256, "speed": 0},
         {"position": oval_point(1500, 400), "yaw": 256, "speed": 0}],
    ]


def run_cars(start):
    cars = []
    for s in start:
        sn, co = sin_cos(s["yaw"])
        c = PairCar(position=list(s["position"]), body_yaw=s["yaw"], section=0,
                    velocity=[s32(s["speed"] * -sn // 4096), s32(s["speed"] * co // 4096), 0],
                    axis_long=[s16(-sn), co, 0], axis_lat=[co, sn, 0], side_inverse_mass=INVERSE_MASS)
        body_corners(c)
        c.corners[1] = [list(p) for p in c.corners[0]]
        cars.append(c)
    return cars


def pair_run(start):
    import gen_course as gc
    course = course_model(gc.OVAL)
    cars = run_cars(start)
    t = Tables()
    rows = []
    for _ in range(RUN_FRAMES):
        # the velocity integration's push term, then the step
        for c in cars:
            for a in range(2):
                c.velocity[a] = s32(c.velocity[a] + step_mul_wide(mul12_wide(c.overlap_push[a], c.side_inverse_mass),
                                                                 STEP))
        steps = [[step_mul(STEP, v) for v in c.velocity + [c.yaw_rate]] for c in cars]
        for c in cars:
            c.step_mark = 0
        for c, st in zip(cars, steps):
            move_step(c, st, course, RATE, [STEP])
        corner_pass(cars, t)
        crossing_pass(cars, t)
        resolve(cars, t, STEP, lambda car, vec: wall_move(car, vec, 2, course, RATE),
                lambda car: scrape_value(car, RATE))
        corner_refresh(cars, t)
        overlap_push(cars, t)
        for c in cars:
            clamp_contact(c, RATE)
        row = []
        for c in cars:
            row += c.position + c.velocity + [c.body_yaw, c.contact_level, c.step_mark] + c.overlap_push
            row += [v for p in c.corners[c.bank] for v in p]
        rows.append(row)
    return rows


def main():
    out = ["// Generated by tests/game/tamain/physics/gen_pairs.py. Do not edit.",
           "// The car-to-car contact model's goldens: corner pass, crossing test,",
           "// pair resolution and overlap push, and two runs of two cars.",
           "",
           "// A drawn field: one of its ranges, then a value in it (xorshift32, u32 % n).",
           "struct DrawRange { int64_t lo, hi; };",
           "struct DrawField { const char* name; uint32_t count; DrawRange ranges[12]; };",
           f"constexpr uint32_t kStageCases = {PAIR_CASES};",
           ""]
    emit_stages(out, PAIR_STAGES, PAIR_CASES)

    out.append(f"constexpr int32_t kRunRate = {RATE}, kRunStep = {STEP}, kRunInverseMass = {INVERSE_MASS};")
    out.append(f"constexpr uint32_t kRunFrames = {RUN_FRAMES};")
    out.append("// Each run's two cars: position, body_yaw, velocity.")
    out.append("struct RunCar { int32_t position[3]; int16_t yaw; int32_t velocity[3]; };")
    out.append("const RunCar kRunStarts[][2] = {")
    for start in pair_runs():
        cars = run_cars(start)
        out.append("    {" + ", ".join(f"{{{arr(c.position)}, {c.body_yaw}, {arr(c.velocity)}}}" for c in cars) + "},")
    out.append("};")
    out.append("// After each frame, for each car: position, velocity, body_yaw,")
    out.append("// contact_level, step_mark, overlap_push, the current bank's corners (x, z).")
    out.append("struct RunCarFrame {")
    out.append("  int32_t position[3], velocity[3];")
    out.append("  int16_t yaw, contact_level;")
    out.append("  uint8_t step_mark;")
    out.append("  int32_t push[2], corners[8];")
    out.append("};")
    out.append("struct RunFrame { RunCarFrame car[2]; };")
    for n, start in enumerate(pair_runs()):
        out.append(f"const RunFrame kRun{n}[] = {{")
        for r in pair_run(start):
            cars = []
            for q in (r[:19], r[19:]):
                cars.append("{" + arr(q[0:3]) + ", " + arr(q[3:6]) + f", {q[6]}, {q[7]}, {q[8]}, " + arr(q[9:11])
                            + ", " + arr(q[11:19]) + "}")
            out.append("    {{" + ", ".join(cars) + "}},")
        out.append("};")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pair_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def show_case(stage_name, n):
    name, seed, fields, model = next(s for s in PAIR_STAGES if s[0].lower() == stage_name.lower())
    rng = XorShift(seed)
    for k in range(n + 1):
        v = draw(rng, fields)
    o = model(v)
    print(v)
    print([hex(w) for w in o], hex(fnv(o)))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--case":
        show_case(sys.argv[2], int(sys.argv[3]))
    else:
        main()

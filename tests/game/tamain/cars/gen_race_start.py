#!/usr/bin/env python3
"""Golden vectors for the race start, worked out from its rules.

An independent model in plain integers of the race start's arithmetic:

- the race-wide set-up: race time factor, the race kind's action over the
  factor ramps and the wheel-curve inputs, the four AI profiles with the
  preset's adjustment, the wheel-curve cells and the control-ramp steps;
- a car's state reset: time factor, pace start value, the braking ratio
  through the 64-bit division, the wheels' curve-dependent start values;
- the placement on the course with the body geometry: position, heading,
  course distance, the flat and tilted body, the ground under each wheel,
  the axle start loads, the footprint corners, the ground attitude and its
  matrix (the rotation from three angles with its nested truncations), and
  the reference frame of driver kind 4. The course queries and the angle of
  a vector are the tests' stand-ins: each case gives their answers, and the
  model gives the arguments they must be called with;
- the car time step; the racing-line choice.

Seeded random cases over a synthetic sine table (the maths model's: a
rounded sine, its first quarter unfolded). Writes
tests/game/tamain/cars/race_start_vectors.inc.

    python3 tests/game/tamain/cars/gen_race_start.py
"""

import os
import random

import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "maths"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "physics"))
from gen_math_vectors import s16, s32, sc, trunc_div
from gen_physics import quot32 as div32

M32 = 0xFFFFFFFF


def u16(v):
    return v & 0xFFFF


def D(p):
    """A product on its low 32 bits, / 4,096 toward zero."""
    return trunc_div(s32(p), 4096)


def mul12(a, b):
    return D(a * b)


def half(v):
    return trunc_div(s32(v), 2)


def pct(b):
    """A percentage as 4.12: b x 4,096 / 100 toward zero."""
    return trunc_div(s32(b * 4096), 100)


def of_pct(p):
    """The signed percentage of a 32-bit product."""
    return trunc_div(s32(p), 100)


def div64(n, d):
    """The game's signed 64-bit division, its low word; 0 for a zero divisor."""
    return 0 if d == 0 else s32(trunc_div(n, d))


def rotation(a, b, c):
    """Rows (a0, a1, a2) of the rotation routine for its angles a3 = a,
    sp+16 = b and sp+20 = c: b the second rotation, c the third, a the first."""
    sa, ca = sc(b)   # alpha
    sb, cb = sc(c)   # beta
    sg, cg = sc(a)   # gamma
    r1 = [D(ca * cb), D(ca * sb), -sa]
    r0 = [D(D(sa * cb) * sg) - D(sb * cg), D(D(sa * sb) * sg) + D(cb * cg), D(ca * sg)]
    r2 = [D(D(sa * cb) * cg) + D(sb * sg), D(D(sa * sb) * cg) - D(cb * sg), D(ca * cg)]
    return [s16(v) for v in r0], [s16(v) for v in r1], [s16(v) for v in r2]


# ---------------------------------------------------------------------------
# The race-wide set-up.

ACTIONS = [0x80051CA8, 0x80051CB0, 0x80051CCC, 0x80051CD4]  # ramps off/on, with or without the wheel curve off
MARK = 0x5A5A5A5A  # the ramp cells before a set-up that does not rewrite them


def race_wide(c):
    out = {}
    tf = 5120 if c["mode"] == 1 else 4096
    out["time_factor"] = tf
    rp = list(c["rp"])
    pre = list(c["preset"])  # RacePreset +8 .. +31 at pre[0 .. 23]
    P = lambda at: pre[at - 8]
    ramps = [MARK] * 10
    kind = c["kind"]
    if kind <= 5:
        action = ACTIONS.index(c["table"][kind])
        ramps_on = action in (1, 3)
        if action in (0, 1):
            for k in range(7):
                pre[25 - 8 + k] = 0
        if ramps_on:
            ramps = [pct(rp[0]), rp[1] << 16, rp[2] << 16,
                     pct(P(19)), P(20) << 16, (P(21) * 5) << 17,
                     pct(P(22)), P(23) << 16, (P(24) * 5) << 17,
                     of_pct(P(16) * tf)]
        else:
            ramps = [0] * 9 + [tf]
    out["ramps"] = [s32(v) for v in ramps]
    out["wheel_inputs"] = pre[25 - 8:32 - 8]

    profiles = []
    for i in range(4):
        b = rp[7 + 10 * i:7 + 10 * i + 9]
        p0, p2 = pct(b[0]), pct(b[1])
        p4 = (b[2] - 100) * 1138
        p14 = div64(16777216, b[6] * 2276)
        m, n = P(8 + i), P(12 + i)
        if P(17) == 0:
            p2 = s16(of_pct(m * s16(p2)))
            p4 = of_pct(m * p4)
        else:
            p4 = s32(p4 + (m - 100) * 1138)
        p0 = s16(of_pct(n * s16(p0)))
        profiles.append([p0, p2, p4, pct(b[3]), pct(b[4]), pct(b[5]), s16(p14), b[7] << 16, b[8] << 16])
    out["profiles"] = profiles

    W = out["wheel_inputs"]
    if W[0] != 0 and W[5] < W[0] and W[6] < W[1] and W[2] < W[1]:
        wheel = [W[0] * 10000, pct(W[1]), pct(100 - W[2]), -(W[3] * 10000), pct(W[4]), W[5] * 10000, pct(W[6])]
    else:
        wheel = [0] * 7
    out["wheel"] = wheel

    L = c["rate"]
    steps = [[0] * 6 for _ in range(2)]
    for s in range(2):
        for k in range(6):
            b = rp[47 + 11 * s + k]
            steps[s][k] = u16(div32(409600, b * L))
        for k in range(6):
            if s16(steps[s][k]) > 4096:
                steps[s][k] = 4096
    out["steps"] = steps
    out["breaks"] = sum(1 for s in range(2) for k in range(6) if s32(rp[47 + 11 * s + k] * L) == 0)
    return out


def wide_case(rng):
    c = {}
    c["mode"] = rng.choice([0, 1, 1, 2, 3, 4])
    c["kind"] = rng.choice([0, 1, 2, 3, 4, 5, 0, 1, 2, 6, 7, 200])
    c["table"] = [rng.choice(ACTIONS) for _ in range(6)]
    rp = [rng.randrange(256) for _ in range(69)]
    for i in range(4):
        g = 7 + 10 * i
        rp[g + 0] = rng.randrange(40, 160)
        rp[g + 1] = rng.randrange(40, 160)
        rp[g + 2] = rng.randrange(60, 140)
        if rng.random() < 0.1:
            rp[g + 6] = 0
    for s in range(2):
        for k in range(6):
            g = 47 + 11 * s + k
            rp[g] = rng.choice([0, 1, 2, 5, 10, 30, 100, 200, 255]) if rng.random() < 0.3 else rng.randrange(1, 256)
    c["rp"] = rp
    pre = [rng.randrange(256) for _ in range(24)]
    for i in range(8):
        pre[i] = rng.randrange(30, 200)   # m(i), n(i)
    pre[16 - 8] = rng.randrange(50, 150)
    pre[17 - 8] = rng.choice([0, 0, 1, 2, 255])
    if rng.random() < 0.6:  # an ordered wheel curve
        w0 = rng.randrange(1, 60)
        w1 = rng.randrange(2, 120)
        pre[25 - 8:32 - 8] = [w0, w1, rng.randrange(0, w1), rng.randrange(0, 60), rng.randrange(0, 100),
                              rng.randrange(0, w0), rng.randrange(0, w1)]
    c["preset"] = pre
    c["rate"] = rng.choice([60, 30, 60, 30, 0, 1, 45])
    return c


# ---------------------------------------------------------------------------
# The state reset's arithmetic.

def reset(c):
    out = {}
    out["time_factor"] = u16(c["race_factor"])
    out["pace"] = {1: 4096, 0: 0, 2: 0}.get(c["pace_mode"], c["pace_before"])
    q = div64(0x800000, c["capacity"])
    load = c["load"]
    out["ratio"] = u16(div64(load * 4096, q) if load < q else 4096)
    if c["limit"] != 0:
        out["work"] = c["low"]
        out["level"] = 0xC1 if c["low"] < 0 else 0
        out["scale"] = u16(4096 - c["loss"])
    else:
        out["work"], out["level"], out["scale"] = 0, 0, 4096
    return out


def reset_case(rng):
    c = {}
    c["race_factor"] = rng.choice([4096, 5120, rng.randrange(-40000, 40000)])
    c["pace_mode"] = rng.choice([0, 1, 2, 3, 4, 255])
    c["pace_before"] = rng.randrange(65536)
    c["capacity"] = rng.choice([0, 1, -1, rng.randrange(1, 5000), rng.randrange(-5000, 0), rng.randrange(1, 1 << 24)])
    c["load"] = rng.choice([0, -1, rng.randrange(-100000, 100000), rng.randrange(-(1 << 31), 1 << 31)])
    if rng.random() < 0.2:
        c["load"] = div64(0x800000, c["capacity"])  # equal to q
    c["limit"] = rng.choice([0, rng.randrange(1, 1 << 20)])
    c["low"] = rng.choice([0, rng.randrange(-600000, 0), rng.randrange(1, 600000)])
    c["loss"] = rng.randrange(65536)
    return c


# ---------------------------------------------------------------------------
# The placement with the body geometry.

NO_SURFACE = 0x7FFFFFFF
PROBE = 409600


def wheel_offsets(r0, r1, f, b, tf, tb):
    offs = []
    for w in range(4):
        o = []
        for k in range(3):
            ahead, behind = mul12(r0[k], f), mul12(r0[k], b)
            af, ar = mul12(r1[k], tf), mul12(r1[k], tb)
            o.append(s16([ahead - af, ahead + af, -behind - ar, ar - behind][w]))
        offs.append(o)
    return offs


def place(c):
    out = {}
    X, Z = c["x"], c["z"]
    h = c["h"]
    height = s32(h + c["height_mean"])
    heading = c["answers"][0]
    out["heading_args"] = [s32(-c["sine"]), s32(c["cosine"])]
    out["distance_point"] = [s32(X << 4), s32(h << 4), s32(Z << 4)]
    out["distance_section"] = c["found"] & 0xFFFF
    r0, r1, r2 = rotation(0, 0, heading)
    flat = wheel_offsets(r0, r1, c["front_arm"], c["rear_arm"], c["half_front"], c["half_rear"])
    points = []
    ground, bytes_, flagged = [], [], 0
    for w in range(4):
        o = flat[w]
        points.append([s32((X + o[0]) << 4), s32((height + o[2]) << 4), s32((Z + o[1]) << 4)])
        if c["miss"][w]:
            ground.append(s32(o[2] + h))
            bytes_.append([0, 0])
        else:
            g = c["ground"][w]
            ground.append(g >> 4)
            kind, a, b = c["surf"][w]
            bytes_.append([kind, a])
            flagged += b & 2
    out["wheel_points"] = points
    out["wheel_height"] = ground
    out["wheel_bytes"] = bytes_
    out["flags"] = (c["flags"] | 0x10) if flagged else (c["flags"] & 0xEF)
    out["axle"] = [s32(c["preload"][j] + trunc_div(c["sprung"][j], 2)) for j in range(2)]

    sn, cs = sc(heading)
    L0, L4, W = c["body_front"], c["body_rear"], c["width"]
    a, b, cc, d = mul12(L0, sn), mul12(L0, cs), mul12(L4, sn), mul12(L4, cs)
    e, f = half(mul12(W, cs)), half(mul12(W, sn))
    out["corners"] = [s32(v) for v in [X - a - e, Z + b - f, X + e - a, Z + f + b,
                                       X - e + cc, Z - f - d, X + e + cc, Z + f - d]]

    h0, h1, h2, h3 = ground
    P = c["cg"]
    left = s32(h0 + mul12(P, s32(h2 - h0)))
    right = s32(h1 + mul12(P, s32(h3 - h1)))
    out["ground_point"] = [X, Z, half(left + right)]
    out["pitch_args"] = [half(s32(h0 + h1 - h3 - h2)), c["wheelbase"]]
    out["roll_args"] = [s32(left - right), c["track"]]
    pitch, roll = c["answers"][1], c["answers"][2]
    g0, g1, g2 = rotation(pitch, roll, heading)
    out["ground_matrix"] = g0 + g1 + g2
    b0, b1, b2 = rotation(pitch, roll, heading)
    out["body"] = b0 + b1 + b2
    out["offsets"] = wheel_offsets(b0, b1, c["front_arm"], c["rear_arm"], c["half_front"], c["half_rear"])
    out["height"] = height
    out["reference"] = c["driver"] == 4
    out["flat_long"], out["flat_lat"] = r0, r1
    return out


def place_case(rng):
    c = {}
    c["x"] = rng.randrange(-(1 << 22), 1 << 22)
    c["z"] = rng.randrange(-(1 << 22), 1 << 22)
    c["section"] = rng.randrange(0, 400)
    c["found"] = rng.randrange(0, 400)
    theta = rng.randrange(4096)
    c["sine"], c["cosine"] = sc(theta)
    c["driver"] = rng.choice([0, 2, 4, 4, 1])
    c["flags"] = rng.randrange(256)
    c["h"] = rng.randrange(-(1 << 18), 1 << 18)
    c["distance"] = rng.randrange(-(1 << 31), 1 << 31)
    c["answers"] = [s16(theta if rng.random() < 0.8 else rng.randrange(65536)),
                    rng.randrange(-600, 600), rng.randrange(-600, 600)]
    if rng.random() < 0.15:
        c["answers"][1] = c["answers"][2] = 0
    c["body_front"] = rng.randrange(6000, 14000)
    c["body_rear"] = rng.randrange(6000, 14000)
    c["width"] = rng.randrange(5000, 9000)
    c["front_arm"] = rng.randrange(3000, 7000)
    c["rear_arm"] = rng.randrange(3000, 7000)
    c["wheelbase"] = c["front_arm"] + c["rear_arm"]
    c["half_front"] = rng.randrange(2500, 4000)
    c["half_rear"] = rng.randrange(2500, 4000)
    c["track"] = c["half_front"] + c["half_rear"]
    c["cg"] = rng.randrange(0, 4097)
    c["height_mean"] = rng.randrange(-3000, 3000)
    c["ext"] = [rng.randrange(65536) for _ in range(2)]
    c["defl"] = [rng.randrange(65536) for _ in range(2)]
    c["preload"] = [rng.randrange(-(1 << 20), 1 << 20) for _ in range(2)]
    c["sprung"] = [rng.randrange(-(1 << 24), 1 << 24) for _ in range(2)]
    level = rng.random() < 0.2
    base = rng.randrange(-(1 << 20), 1 << 20)
    c["miss"] = [0 if level else int(rng.random() < 0.1) for _ in range(4)]
    c["ground"] = [base if level else base + rng.randrange(-20000, 20000) for _ in range(4)]
    c["surf"] = [[rng.randrange(8), rng.randrange(5), rng.randrange(4)] for _ in range(4)]
    return c


# ---------------------------------------------------------------------------
# The time step and the line choice.

def time_step(c):
    f, A, B = c["factor"], c["time"], c["rate"]
    if f == 4096:
        return s32(A), s32(B << 12)
    return mul12(f, A), div32(s32(B << 24), f)


def step_case(rng):
    f = rng.choice([4096, 5120, 2048, rng.randrange(-32768, 32768), rng.randrange(1, 8192)])
    if f == 0:
        f = 1
    return {"factor": f, "time": rng.choice([1092, 2184, rng.randrange(0, 70000)]),
            "rate": rng.choice([60, 30, rng.randrange(1, 128)])}


def line_choice(c):
    kind = c["kind"] & M32
    if kind > 6:
        kind = 0
    for n in range(6):
        line = c["prefs"][kind][n]
        if c["present"][line]:
            return line
    return -1


def line_case(rng):
    return {"kind": rng.choice([0, 1, 2, 3, 4, 5, 6, 6, 7, -1, 100]),
            "prefs": [[rng.randrange(7) for _ in range(6)] for _ in range(7)],
            "present": [int(rng.random() < 0.35) for _ in range(7)]}


# ---------------------------------------------------------------------------

def arr(v):
    return "{" + ", ".join(str(x) for x in v) + "}"


def arr2(v):
    return "{" + ", ".join(arr(x) for x in v) + "}"


def main():
    rng = random.Random(0x114_5EED)
    out = ["// Generated by tests/game/tamain/cars/gen_race_start.py. Do not edit.",
           "// The race start model's goldens: seeded synthetic cases with their inputs and",
           "// the results (and stand-in arguments) worked out from the rules.", ""]

    out.append("struct WideCase {")
    out.append("  uint8_t mode, kind; uint32_t table[6]; uint8_t rp[69]; uint8_t preset[24]; int32_t rate;")
    out.append("  int32_t time_factor; int32_t ramps[10]; uint8_t wheel_inputs[7];")
    out.append("  int32_t profiles[4][9]; int32_t wheel[7]; uint16_t steps[2][6]; int32_t breaks;")
    out.append("};")
    out.append("const WideCase kWideCases[] = {")
    for _ in range(200):
        c = wide_case(rng)
        r = race_wide(c)
        out.append(f"    {{{c['mode']}, {c['kind'] & 0xFF}, {arr(hex(t) for t in c['table'])}, {arr(c['rp'])},")
        out.append(f"     {arr(c['preset'])}, {c['rate']}, {r['time_factor']}, {arr(r['ramps'])}, {arr(r['wheel_inputs'])},")
        out.append(f"     {arr2(r['profiles'])}, {arr(r['wheel'])}, {arr2(r['steps'])}, {r['breaks']}}},")
    out.append("};")
    out.append("")

    out.append("struct ResetCase {")
    out.append("  int32_t race_factor; uint8_t pace_mode; uint16_t pace_before; int32_t capacity, load;")
    out.append("  int32_t limit, low; uint16_t loss;")
    out.append("  uint16_t time_factor, pace, ratio; int32_t work; uint8_t level; uint16_t scale;")
    out.append("};")
    out.append("const ResetCase kResetCases[] = {")
    for _ in range(200):
        c = reset_case(rng)
        r = reset(c)
        out.append(f"    {{{c['race_factor']}, {c['pace_mode']}, {c['pace_before']}, {c['capacity']}, {c['load']}, "
                   f"{c['limit']}, {c['low']}, {c['loss']}, {r['time_factor']}, {r['pace']}, {r['ratio']}, "
                   f"{r['work']}, {r['level']}, {r['scale']}}},")
    out.append("};")
    out.append("")

    out.append("struct PlaceCase {")
    out.append("  int32_t x, z; uint32_t section, found; int32_t sine, cosine; int8_t driver; uint8_t flags;")
    out.append("  int32_t h, distance; int16_t answers[3];")
    out.append("  int32_t body_front, body_rear; int16_t width, front_arm, rear_arm, wheelbase, track, cg;")
    out.append("  int16_t half_front, half_rear, height_mean; uint16_t ext[2], defl[2]; int32_t preload[2], sprung[2];")
    out.append("  uint8_t miss[4]; int32_t ground[4]; uint8_t surf[4][3];")
    out.append("  // the stand-ins' arguments")
    out.append("  int32_t heading_args[2], distance_point[3]; uint32_t distance_section;")
    out.append("  int32_t wheel_points[4][3], pitch_args[2], roll_args[2];")
    out.append("  // the results")
    out.append("  int32_t height; int16_t body[9], offsets[4][3]; int32_t wheel_height[4]; uint8_t wheel_bytes[4][2];")
    out.append("  uint8_t flags_after; int32_t axle[2], corners[8], ground_point[3]; int16_t ground_matrix[9];")
    out.append("  int16_t flat_long[3], flat_lat[3];")
    out.append("};")
    out.append("const PlaceCase kPlaceCases[] = {")
    for _ in range(250):
        c = place_case(rng)
        r = place(c)
        out.append(f"    {{{c['x']}, {c['z']}, {c['section']}, {c['found']}, {c['sine']}, {c['cosine']}, "
                   f"{c['driver']}, {c['flags']}, {c['h']}, {c['distance']}, {arr(c['answers'])},")
        out.append(f"     {c['body_front']}, {c['body_rear']}, {c['width']}, {c['front_arm']}, {c['rear_arm']}, "
                   f"{c['wheelbase']}, {c['track']}, {c['cg']}, {c['half_front']}, {c['half_rear']}, "
                   f"{c['height_mean']}, {arr(c['ext'])}, {arr(c['defl'])}, {arr(c['preload'])}, {arr(c['sprung'])},")
        out.append(f"     {arr(c['miss'])}, {arr(c['ground'])}, {arr2(c['surf'])},")
        out.append(f"     {arr(r['heading_args'])}, {arr(r['distance_point'])}, {r['distance_section']},")
        out.append(f"     {arr2(r['wheel_points'])}, {arr(r['pitch_args'])}, {arr(r['roll_args'])},")
        out.append(f"     {r['height']}, {arr(r['body'])}, {arr2(r['offsets'])}, {arr(r['wheel_height'])}, "
                   f"{arr2(r['wheel_bytes'])},")
        out.append(f"     {r['flags']}, {arr(r['axle'])}, {arr(r['corners'])}, {arr(r['ground_point'])}, "
                   f"{arr(r['ground_matrix'])}, {arr(r['flat_long'])}, {arr(r['flat_lat'])}}},")
    out.append("};")
    out.append("")

    out.append("struct StepCase { int16_t factor; int32_t time, rate; int32_t step_time, step_inverse; };")
    out.append("const StepCase kStepCases[] = {")
    for _ in range(200):
        c = step_case(rng)
        t, i = time_step(c)
        out.append(f"    {{{c['factor']}, {c['time']}, {c['rate']}, {t}, {i}}},")
    out.append("};")
    out.append("")

    out.append("struct LineCase { int32_t kind; int32_t prefs[7][6]; uint8_t present[7]; int32_t line; };")
    out.append("const LineCase kLineCases[] = {")
    for _ in range(150):
        c = line_case(rng)
        out.append(f"    {{{c['kind']}, {arr2(c['prefs'])}, {arr(c['present'])}, {line_choice(c)}}},")
    out.append("};")

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "race_start_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Golden vectors for the per-car loop and the player control shaping.

An independent model in plain integers, worked out from the loop's and the
shaping's arithmetic rules on the physics model's fixed-point forms and
curves (tests/game/tamain/physics/gen_physics.py):

- the loop's per-car values: the slipstream build-up, the speed-squared
  air drag and axle loads, the engine's full and friction torques, and the
  step vector of velocity and yaw rate over the time step; seeded cars in
  batches of six that share the slipstream drag cell;
- the player control shaping of one frame: steering limits, analogue and
  digital steering, the pedal demands, shift, extra brake, the clutch
  request; named edge cases, seeded random frames, and a scripted
  300-frame digital sequence whose state carries from frame to frame.

Every curve, gain and pedal rate is synthetic. Writes
tests/game/tamain/physics/percar_vectors.inc.

    python3 tests/game/tamain/physics/gen_percar.py
"""

import os
import random

import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "maths"))
from gen_math_vectors import s16, s32
from gen_physics import div_pow2, long_curve, mul12, mul12_wide, short_curve, step_mul


def s8(v):
    v &= 0xFF
    return v - 0x100 if v & 0x80 else v


def sra(v, n):
    return s32(v) >> n


# --- The per-car loop's values ---------------------------------------------

# The engine torque curve every car of the vectors carries (32-bit points).
ENGINE = ([0, 40000, 120000, 280000], [50000, 90000, 140000, 100000], 0, 1)


def speed_squared(c, share):
    """Phase 2 on car c with slipstream drag cell `share`."""
    speed, step = c["forward_speed"], c["step_time"]
    v = sra(-speed if speed < 0 else speed, 5)  # -2^31 keeps its sign
    q = mul12(v, v)
    level = c["slipstream_level"]
    if c["slipstream"] != 0:
        level = s16(level + mul12(c["slipstream"], div_pow2(step, 4)))
        if level > 4096:
            level = 4096
    else:
        level = s16(level - div_pow2(step, 6))
        if level < 0:
            level = 0
    f = s32(share + mul12(4096 - level, s32(4096 - share)))
    k = mul12(q, f)
    drag = mul12(c["air_drag_coeff"], k)
    return {
        "o_level": level,
        "o_long_force": s16(-drag if speed >= 0 else drag),
        "o_load0": mul12(c["air_load0"], k),
        "o_load1": mul12(c["air_load1"], k),
    }


def loop_car(c, share):
    out = speed_squared(c, share)
    out["o_full_torque"] = long_curve(*ENGINE, c["engine_speed"])
    out["o_friction"] = mul12_wide(c["engine_speed"], c["engine_drag_coeff"])
    step = c["step_time"]
    out["o_step"] = [step_mul(step, c["velocity"][k]) for k in range(3)] + [step_mul(step, c["yaw_rate"])]
    return out


def pick(rng, ranges):
    lo, hi = rng.choice(ranges)
    return rng.randint(lo, hi)


I32 = (-0x80000000, 0x7FFFFFFF)
I16 = (-0x8000, 0x7FFF)


def random_loop_car(rng):
    return {
        "forward_speed": pick(rng, [(-300000, 300000), (-3000, 3000), (0, 0), (-1, 1), I32]),
        "step_time": pick(rng, [(1092, 1092), (2184, 2184), (0, 5000), (-3000, -1)]),
        "slipstream": pick(rng, [(0, 0), (0, 0), (1, 4096), I16]),
        "slipstream_level": pick(rng, [(0, 4096), (0, 40), (4050, 4096), I16]),
        "air_drag_coeff": pick(rng, [(0, 20000), (0, 400), I32]),
        "air_load0": pick(rng, [(-20000, 20000), (0, 400), I32]),
        "air_load1": pick(rng, [(-20000, 20000), (0, 400), I32]),
        "engine_speed": pick(rng, [(0, 300000), (-10000, 0), I32]),
        "engine_drag_coeff": pick(rng, [(0, 200), (0, 40000), I32]),
        "velocity": [pick(rng, [(-300000, 300000), (-70000, 0), I32]) for _ in range(3)],
        "yaw_rate": pick(rng, [(-8192, 8192), (-4, 4), I32]),
    }


def loop_batches(rng):
    batches = []
    # Named first: at rest, moving either way with no slipstream, and a
    # level that rises past 4,096 and one that falls past 0.
    still = dict(random_loop_car(rng), forward_speed=0, slipstream=0)
    ahead = dict(random_loop_car(rng), forward_speed=200000, slipstream=0, air_drag_coeff=3000)
    back = dict(ahead, forward_speed=-200000)
    rise = dict(random_loop_car(rng), slipstream=4096, slipstream_level=4000, step_time=2184)
    fall = dict(random_loop_car(rng), slipstream=0, slipstream_level=10, step_time=2184)
    full = dict(ahead, slipstream=100, slipstream_level=4096, step_time=0)
    batches.append((2867, [still, ahead, back, rise, fall, full]))
    for _ in range(60):
        share = pick(rng, [(0, 4096), (2048, 3500), I32])
        batches.append((share, [random_loop_car(rng) for _ in range(6)]))
    return batches


# --- The player control shaping --------------------------------------------

# Synthetic angle limit curves (speed x 461 / 4,096 to angle) and the
# analogue steering response (input magnitude to 4.12 share).
LIMIT_CURVES = [
    ([0, 8000, 20000, 30000], [600, 500, 300, 200], 1, 1),
    ([2000, 16000], [480, 240], 0, 0),
    ([-4000, 0, 12000, 24000, 32000], [700, 640, 420, 260, 180], 1, 0),
]
RESPONSE = ([0, 1024, 2048, 4096], [0, 600, 1800, 4096], 0, 1)
GAINS = (409600, 49152, 122880)  # spring, damping, centring
PEDAL_RATES = [410, 205, 820, 300, 512, 256, 1024, 700, 640, 320, 900, 450]


def rate(row, i):
    """PedalRates entry i of row `row` (0..5); an index above 1 reads on."""
    return PEDAL_RATES[2 * row + i]


def ramp(value, rise, rise_row, fall_row, i):
    if rise:
        value = s16(value + rate(rise_row, i))
        return 4096 if value > 4096 else value
    value = s16(value - rate(fall_row, i))
    return 0 if value < 0 else value


def pedal(value):
    return value if s16(value) == 0 else s16(trunc(7 * value * 512) + 512)


def trunc(v):
    return div_pow2(s32(v), 12)


def shape(c, inp, i, step):
    """One frame of the shaping: car c and DriveInput inp, car index i,
    dynamics_step `step`. Returns the new car fields and the GearRequest."""
    c = dict(c)
    speed, tau = c["forward_speed"], c["travel"]
    xs, ys, lo, hi = LIMIT_CURVES[c["curve"]]

    # 1. The limits.
    x = 0
    if speed > 0:
        x = min(mul12(speed, 461), 32767)
    L = short_curve(xs, ys, lo, hi, x)
    M = min(L, c["peak"])
    if speed < 34140 or -M <= tau <= M:
        c["high"], c["low"] = s16(L), s16(-L)
    elif tau > 0:
        c["high"], c["low"] = s16(min(tau, c["term_b"])), s16(-L)
    elif tau < 0:
        c["high"], c["low"] = s16(L), s16(max(tau, -c["term_b"]))
    high, low = c["high"], c["low"]

    # 2, 3. Steering.
    flags, s = inp["flags"], inp["steer"]
    if flags & 1:
        if flags & 8:
            a = short_curve(*RESPONSE, abs(s) & 0xFFFF)
        else:
            a = s32(s * s) >> 12
        if s < 0:
            a = -a
        c["angle"] = s16(mul12(a, high) if a >= 0 else mul12(-a, low))
    else:
        t = high if s > 0 else low if s < 0 else 0
        h, r = c["angle"], c["rate"]
        spring, damping, centring = GAINS
        a = s32(mul12(t - h, spring) - mul12(r, damping))
        if t == 0:
            a = s32(a - mul12(h, centring))
        r = s16(r + step_mul(a, step))
        n = s32(h + step_mul(r, step))
        if (t > 0 and n > t) or (t < 0 and n < t) or (h < t <= n) or (h > t >= n):
            c["angle"], c["rate"] = s16(t), 0
        else:
            c["angle"], c["rate"] = s16(n), r

    # 4. Throttle and the reverse request.
    if flags & 2:
        c["reverse"] = 1 if inp["reverse"] else 0
        c["throttle"] = pedal(4096 if inp["reverse"] else inp["throttle"])
    elif inp["reverse"] and c["hold"] == 0:
        c["reverse"] = 1
        c["throttle"] = ramp(c["throttle"], True, 0, 1, i)
    else:
        c["reverse"] = 0
        c["throttle"] = ramp(c["throttle"], inp["throttle"] != 0, 0, 1, i)

    # 5. Brake.
    if flags & 4:
        c["brake"] = pedal(inp["brake"])
    else:
        c["brake"] = ramp(c["brake"], inp["brake"] != 0, 2, 3, i)

    # 6. Shift; 7. extra brake.
    c["shift"] = inp["shift"] if c["hold"] == 0 else 0
    c["extra"] = ramp(c["extra"], inp["extra"] != 0, 4, 5, i)

    # 8. The clutch request.
    if c["countdown"] or c["hold"] or c["ai_mode"] == 7:
        clutch = 0
    elif c["declutch"] == 1 and c["extra"] == 4096:
        clutch = 0
    elif c["clutch_state"] == 0:
        clutch = 0
        if c["brake"] != 4096 and (c["engage"] < c["rpm"] or not -11380 <= speed <= 11380):
            clutch = 1
    else:
        clutch = 0 if c["rpm"] < c["idle"] else 1
    c["clutch"] = clutch
    return c


CAR_FIELDS = ["forward_speed", "travel", "peak", "term_b", "angle", "rate", "throttle", "brake", "extra",
              "hold", "rpm", "idle", "engage", "declutch", "countdown", "clutch_state", "ai_mode", "curve",
              "high", "low"]
INPUT_FIELDS = ["flags", "steer", "brake", "throttle", "shift", "reverse", "extra"]
OUT_FIELDS = ["low", "high", "angle", "rate", "throttle", "brake", "extra", "reverse", "clutch", "shift"]


def base_car(**kw):
    c = dict(forward_speed=50000, travel=0, peak=341, term_b=500, angle=0, rate=0, throttle=0, brake=0,
             extra=0, hold=0, rpm=3000, idle=900, engage=2500, declutch=0, countdown=0, clutch_state=1,
             ai_mode=0, curve=0, high=111, low=-111)
    c.update(kw)
    return c


def base_input(**kw):
    d = dict(flags=0, steer=0, brake=0, throttle=0, shift=0, reverse=0, extra=0)
    d.update(kw)
    return d


def named_cases():
    cases = []

    def add(name, car, inp, i=0, step=1092):
        cases.append((name, car, inp, i, step))

    # The limit curve's argument: 0 at and below rest (the curve extends
    # below 0, so a negative argument would differ), capped at 32,767.
    for v in (0, -1, -250000):
        add(f"limit at speed {v}", base_car(forward_speed=v, curve=2), base_input())
    for v in (400000, 3000000):
        add(f"limit capped at speed {v}", base_car(forward_speed=v, curve=0), base_input())
    # Below 34,140 the limits are +-L however far the axle slides.
    add("slide below 34,140", base_car(forward_speed=34139, travel=900), base_input())
    # tau between M (the peak grip angle, below L) and L at speed.
    add("slide between M and L", base_car(forward_speed=60000, peak=200, travel=300), base_input())
    add("slide beyond term_b", base_car(forward_speed=60000, peak=200, travel=1500, term_b=450), base_input())
    add("slide negative", base_car(forward_speed=60000, peak=200, travel=-300), base_input())
    add("slide negative beyond term_b", base_car(forward_speed=60000, peak=200, travel=-1500, term_b=450),
        base_input())
    add("negative M keeps the limits at tau 0", base_car(forward_speed=60000, peak=-20, high=123, low=-77),
        base_input())
    # Analogue steering.
    for s in (4096, -4096, 2000, -1, 0, 32767, -32768):
        add(f"analogue steer {s}", base_car(), base_input(flags=1, steer=s))
    for s in (4096, -4096, 1500, -700, -32768):
        add(f"analogue steer {s} through the response", base_car(), base_input(flags=9, steer=s))
    # Digital steering: released onto exactly 0, an overshoot of a positive
    # target (also from beyond it), a negative target.
    add("released lands on 0", base_car(angle=30, rate=-1500), base_input())
    add("released from the left lands on 0", base_car(angle=-12, rate=900), base_input())
    add("released pulls back", base_car(angle=400, rate=0), base_input())
    add("overshoot of a positive target", base_car(angle=300, rate=9000), base_input(steer=2))
    add("beyond a positive target", base_car(angle=700, rate=0), base_input(steer=2))
    add("beyond and moving on", base_car(angle=700, rate=3000), base_input(steer=2))
    add("toward a negative target", base_car(angle=-100, rate=-500), base_input(steer=-2))
    add("overshoot of a negative target", base_car(angle=-400, rate=-20000), base_input(steer=-2))
    # Analogue pedals: 0, 1, 4,096.
    for t in (0, 1, 4096, 2048, -4096):
        add(f"analogue throttle {t}", base_car(throttle=999), base_input(flags=2, throttle=t))
        add(f"analogue brake {t}", base_car(brake=999), base_input(flags=4, brake=t))
    add("analogue reverse", base_car(hold=20), base_input(flags=2, reverse=1, throttle=100))
    # Digital reverse held during hold_timer: request 0, throttle following +6.
    add("reverse held while held, throttle on", base_car(hold=5, throttle=100), base_input(reverse=1, throttle=1))
    add("reverse held while held, throttle off", base_car(hold=5, throttle=100), base_input(reverse=1))
    add("reverse after the hold", base_car(throttle=100), base_input(reverse=1))
    # Ramps stored, then tested signed; the limits.
    add("throttle rises to its limit", base_car(throttle=4000), base_input(throttle=1))
    add("throttle falls to 0", base_car(throttle=100), base_input())
    add("throttle wraps when stored", base_car(throttle=32600), base_input(throttle=1))
    add("brake rises", base_car(brake=3000), base_input(brake=1), i=1)
    add("index 2 reads past the rows", base_car(throttle=100, brake=100, extra=100),
        base_input(throttle=1, extra=1), i=2)
    # Shift while held and not.
    add("shift", base_car(), base_input(shift=-1))
    add("shift while held", base_car(hold=3), base_input(shift=1))
    # The clutch.
    add("full brake, clutch open", base_car(clutch_state=0, rpm=7000, forward_speed=90000),
        base_input(flags=4, brake=4096))
    add("clutch open, rpm at engage", base_car(clutch_state=0, rpm=2500, forward_speed=0), base_input())
    add("clutch open, rpm above engage", base_car(clutch_state=0, rpm=2501, forward_speed=0), base_input())
    add("clutch open, at 10 km/h", base_car(clutch_state=0, rpm=800, forward_speed=11380), base_input())
    add("clutch open, beyond 10 km/h backwards", base_car(clutch_state=0, rpm=800, forward_speed=-11381),
        base_input())
    add("engaged at idle", base_car(clutch_state=2, rpm=900), base_input())
    add("engaged below idle", base_car(clutch_state=2, rpm=899), base_input())
    add("countdown", base_car(countdown=1), base_input())
    add("ai mode 7", base_car(ai_mode=7), base_input())
    add("handbrake declutch", base_car(declutch=1, extra=4000), base_input(extra=1))
    add("handbrake declutch, not full", base_car(declutch=1, extra=3000), base_input(extra=1))
    return cases


def random_cases(rng):
    cases = []
    for k in range(400):
        car = base_car(
            forward_speed=pick(rng, [(-60000, 200000), (30000, 40000), (-12000, 12000), I32]),
            travel=pick(rng, [(-800, 800), (-40, 40), I16]),
            peak=pick(rng, [(0, 341), (-50, 700)]),
            term_b=pick(rng, [(0, 700), I16]),
            angle=pick(rng, [(-700, 700), I16]),
            rate=pick(rng, [(-20000, 20000), I16]),
            throttle=pick(rng, [(0, 4096), I16]),
            brake=pick(rng, [(0, 4096), I16]),
            extra=pick(rng, [(0, 4096), (4000, 4096), I16]),
            hold=pick(rng, [(0, 0), (0, 3), (0, 65535)]),
            rpm=pick(rng, [(0, 9000), (880, 920), I16]),
            idle=pick(rng, [(600, 1200), (0, 65535)]),
            engage=pick(rng, [(1500, 4000), (0, 65535)]),
            declutch=rng.choice((0, 1, 2)),
            countdown=rng.choice((0, 0, 0, 1)),
            clutch_state=rng.choice((0, 1, 2, 3)),
            ai_mode=rng.choice((0, 0, 7, 3)),
            curve=rng.randrange(len(LIMIT_CURVES)),
            high=pick(rng, [I16]), low=pick(rng, [I16]))
        inp = base_input(
            flags=rng.randrange(16),
            steer=pick(rng, [(-2, 2), (-4096, 4096), I16]),
            brake=pick(rng, [(0, 1), (0, 4096), I16]),
            throttle=pick(rng, [(0, 1), (0, 4096), I16]),
            shift=rng.choice((-1, 0, 0, 1)),
            reverse=rng.choice((0, 0, 1)),
            extra=rng.choice((0, 1)))
        step = pick(rng, [(1092, 1092), (2184, 2184), (0, 6000)])
        cases.append((f"random {k}", car, inp, rng.choice((0, 1)), step))
    return cases


def sequence(rng):
    """300 frames of a digital pad: the script's inputs and car fields each
    frame, the shaping's state carried on."""
    frames = []
    c = base_car(hold=0, clutch_state=0, rpm=900, forward_speed=0, curve=0, high=0, low=0)
    i = 0
    for f in range(300):
        inp = base_input()
        hold = max(0, 40 - f)  # the loop's hold counting down
        if f < 60:
            inp["reverse"] = 1 if 10 <= f < 50 else 0
            inp["throttle"] = 1 if f >= 20 else 0
        elif f < 140:
            inp["steer"] = 2 if f < 110 else 0
            inp["throttle"] = 1
        elif f < 200:
            inp["steer"] = -2 if f < 180 else 0
            inp["brake"] = 1 if f < 190 else 0
            inp["extra"] = 1 if 170 <= f < 195 else 0
        else:
            inp["steer"] = rng.choice((-2, 0, 2)) if f % 5 == 0 else frames[-1][0]["steer"]
            inp["throttle"] = rng.choice((0, 1))
            inp["brake"] = rng.choice((0, 0, 1))
            inp["extra"] = rng.choice((0, 0, 1))
            inp["reverse"] = 1 if f % 37 == 0 else 0
        inp["shift"] = 1 if f % 50 == 45 else -1 if f % 50 == 20 else 0
        speed = min(160000, max(0, (f - 40) * 900))
        scripted = dict(hold=hold, forward_speed=speed, travel=(f * 37) % 900 - 450,
                        rpm=900 + (f * 61) % 6000, clutch_state=1 if f >= 120 else 0, declutch=1)
        c.update(scripted)
        c = shape(c, inp, i, 1092)
        frames.append((inp, scripted, {k: c[k] for k in OUT_FIELDS}))
    return frames


# --- Emission -----------------------------------------------------------------

def emit_loop(out, batches):
    out.append("// One car of the loop's vectors: its fields, then the model's values after one call.")
    out.append("struct LoopCar {")
    out.append("  int32_t forward_speed, step_time, slipstream, slipstream_level, air_drag_coeff, air_load[2];")
    out.append("  int32_t engine_speed, engine_drag_coeff, velocity[3], yaw_rate;")
    out.append("  int32_t o_level, o_long_force, o_load[2], o_full_torque, o_friction, o_step[4];")
    out.append("};")
    out.append("struct LoopBatch { int32_t slipstream_drag; LoopCar cars[6]; };")
    xs, ys, lo, hi = ENGINE
    out.append(f"const int32_t kEngineXs[] = {{{', '.join(map(str, xs))}}};")
    out.append(f"const int32_t kEngineYs[] = {{{', '.join(map(str, ys))}}};")
    out.append(f"constexpr uint8_t kEngineLow = {lo}, kEngineHigh = {hi};")
    out.append("const LoopBatch kLoopBatches[] = {")
    for share, cars in batches:
        out.append(f"    {{{share}, {{")
        for c in cars:
            o = loop_car(c, share)
            ins = [c["forward_speed"], c["step_time"], c["slipstream"], c["slipstream_level"],
                   c["air_drag_coeff"], f"{{{c['air_load0']}, {c['air_load1']}}}", c["engine_speed"],
                   c["engine_drag_coeff"], "{" + ", ".join(map(str, c["velocity"])) + "}", c["yaw_rate"]]
            outs = [o["o_level"], o["o_long_force"], f"{{{o['o_load0']}, {o['o_load1']}}}", o["o_full_torque"],
                    o["o_friction"], "{" + ", ".join(map(str, o["o_step"])) + "}"]
            out.append("        {" + ", ".join(map(str, ins + outs)) + "},")
        out.append("    }},")
    out.append("};")
    out.append("")


def emit_shaping(out, cases, frames):
    out.append("// The shaping's synthetic cells: limit curves, response curve, gains, PedalRates.")
    out.append("struct ModelCurve { uint16_t n; uint8_t low, high; int32_t xs[8], ys[8]; };")

    def curve(xs, ys, lo, hi):
        return (f"{{{len(xs)}, {lo}, {hi}, {{{', '.join(map(str, xs))}}}, "
                f"{{{', '.join(map(str, ys))}}}}}")

    out.append("const ModelCurve kLimitCurves[] = {")
    for cv in LIMIT_CURVES:
        out.append(f"    {curve(*cv)},")
    out.append("};")
    out.append(f"const ModelCurve kResponseCurve = {curve(*RESPONSE)};")
    out.append(f"constexpr int32_t kSpringGain = {GAINS[0]}, kDampingGain = {GAINS[1]}, kCentringGain = {GAINS[2]};")
    out.append(f"const uint16_t kPedalRateCells[12] = {{{', '.join(map(str, PEDAL_RATES))}}};")
    out.append("")
    out.append("struct ShapeCar {")
    out.append("  int32_t forward_speed;")
    out.append("  int16_t travel, peak, term_b, angle, rate, throttle, brake, extra;")
    out.append("  uint16_t hold;")
    out.append("  int16_t rpm;")
    out.append("  uint16_t idle, engage;")
    out.append("  uint8_t declutch, countdown, clutch_state, ai_mode, curve;")
    out.append("  int16_t high, low;")
    out.append("};")
    out.append("struct ShapeInput { uint16_t flags; int16_t steer, brake, throttle; int8_t shift; uint8_t reverse, extra; };")
    out.append("struct ShapeOut {")
    out.append("  int16_t low, high, angle, rate, throttle, brake, extra;")
    out.append("  int8_t reverse;")
    out.append("  uint8_t clutch;")
    out.append("  int8_t shift;")
    out.append("};")
    out.append("struct ShapeCase { const char* name; ShapeCar car; ShapeInput input; uint32_t index; int32_t step; ShapeOut out; };")

    def car_text(c):
        return "{" + ", ".join(str(c[k]) for k in CAR_FIELDS) + "}"

    def input_text(d):
        return "{" + ", ".join(str(d[k]) for k in INPUT_FIELDS) + "}"

    def out_text(c):
        return "{" + ", ".join(str(c[k]) for k in OUT_FIELDS) + "}"

    out.append("const ShapeCase kShapeCases[] = {")
    for name, car, inp, i, step in cases:
        o = shape(car, inp, i, step)
        out.append(f"    {{\"{name}\", {car_text(car)}, {input_text(inp)}, {i}, {step}, {out_text(o)}}},")
    out.append("};")
    out.append("")
    out.append("// The scripted digital sequence: car 0 at step 1,092 from a car at rest with every demand 0;")
    out.append("// per frame the DriveInput, the car fields the script sets, and the model's outputs.")
    out.append("struct SequenceFields { uint16_t hold; int32_t forward_speed; int16_t travel, rpm; uint8_t clutch_state, declutch; };")
    out.append("struct SequenceFrame { ShapeInput input; SequenceFields car; ShapeOut out; };")
    out.append("const SequenceFrame kSequence[] = {")
    for inp, sc, o in frames:
        fields = "{" + ", ".join(str(sc[k]) for k in ("hold", "forward_speed", "travel", "rpm", "clutch_state",
                                                      "declutch")) + "}"
        out.append(f"    {{{input_text(inp)}, {fields}, {out_text(o)}}},")
    out.append("};")
    start = base_car(hold=0, clutch_state=0, rpm=900, forward_speed=0, curve=0, high=0, low=0)
    out.append(f"const ShapeCar kSequenceStart = {car_text(start)};")


def main():
    rng = random.Random(0x7714)
    out = ["// Generated by tests/game/tamain/physics/gen_percar.py. Do not edit.",
           "// The per-car loop's and the player control shaping's goldens.", ""]
    emit_loop(out, loop_batches(rng))
    emit_shaping(out, named_cases() + random_cases(rng), sequence(rng))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "percar_vectors.inc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

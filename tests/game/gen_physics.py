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
models here. Writes tests/game/physics_vectors.inc.

    python3 tests/game/gen_physics.py
"""

import os
import random

# The integer helpers the maths model already has (same folder).
from gen_math_vectors import s16, s32, trunc_div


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


def main():
    rng = random.Random(0x5A11)
    out = ["// Generated by tests/game/gen_physics.py. Do not edit.",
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


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""An independent model of the career screens' metal colour and of the HD
trophy, written from their rules, that writes the expected values the kit's
tests read (tests/frontend/metal_table.inc, checked in):

- metal colours for seeded (kind, t, shade, alpha, lum) cases, the inputs
  chosen on a grid of 1/64 so that single precision holds them exactly;
- items of whole trophies (kind, size, opacity): the drawing order's item
  at an index, its shape and corners and its two colours, sampled along
  the list with every section's first and last item.

Run: python3 tests/frontend/gen_metal.py > tests/frontend/metal_table.inc
"""
import math
import random

METAL = [
    ((40, 44, 54), (118, 124, 140)),
    ((78, 34, 12), (240, 160, 104)),
    ((70, 76, 90), (242, 246, 252)),
    ((104, 56, 2), (255, 216, 86)),
    ((92, 10, 8), (255, 110, 84)),
]


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


def metal(kind, t, shade, alpha, lum):
    dark, light = METAL[clamp(kind, 0, 4)]
    k = 0.3 if kind == 0 else 0.92
    t = clamp(t, -1.0, 1.0)
    f = max(0.0, -0.5 * t + 0.866 * math.sqrt(max(0.0, 1 - t * t)))
    hl = f ** 28
    h = (t - 0.28) / 0.16
    dip = math.exp(-h * h)
    rim = max(t, 0.0) ** 5
    d = clamp(0.92 * f * f + 0.08 - 0.42 * dip + 0.38 * rim, 0.0, 1.0)
    w = (1 - 0.28 * shade) * d * lum
    out = []
    for i in range(3):
        v = dark[i] + (light[i] - dark[i]) * w
        v = v + (255 - v) * hl * k
        out.append(int(clamp(v, 0.0, 255.0)))
    return (clamp(alpha, 0, 255) << 24) | (out[2] << 16) | (out[1] << 8) | out[0]


def seg(v, lo, hi):
    return clamp(int(v), lo, hi)


def trophy(kind, x, y, d, e):
    """The cup's items in drawing order: (shape, points, colour, colour2)."""
    kind = max(kind, 0)
    if kind == 0:
        e = e * 110 // 255
    N, F, Q = seg(0.25 * d, 12, 128), seg(d / 40, 4, 14), seg(d / 10, 12, 48)
    c = y + 0.1 * d
    m = 0.3 * d
    ym = c - 0.5 * d
    D = 0.4 * d
    items = []

    def col(n, k):
        return metal(kind, n, 0.0, e, k)

    def band(slices, ya, ra, ka, yb, rb, kb):
        for i in range(slices):
            t0, t1 = i * math.pi / slices, (i + 1) * math.pi / slices
            n = -math.cos((i + 0.5) * math.pi / slices)
            pts = [x - ra * math.cos(t0), ya + 0.24 * ra * math.sin(t0),
                   x - ra * math.cos(t1), ya + 0.24 * ra * math.sin(t1),
                   x - rb * math.cos(t1), yb + 0.24 * rb * math.sin(t1),
                   x - rb * math.cos(t0), yb + 0.24 * rb * math.sin(t0)]
            items.append(("quad", pts, col(n, ka), col(n, kb)))

    def rings(count, slices, y0, y1, radius):
        for j in range(count):
            sa, sb = j / count, (j + 1) / count
            band(slices, y0 + sa * (y1 - y0), radius(sa), 1 - 0.14 * sa,
                 y0 + sb * (y1 - y0), radius(sb), 1 - 0.14 * sb)

    # 1 shadow
    items.append(("disc", [x, c + 0.325 * d, 0.3 * d], (e * 80 // 255) << 24, 0))
    # 2 base, 3 foot, 4 stem
    band(N, c + 0.255 * d, 0.215 * d, 0.9, c + 0.285 * d, 0.215 * d, 0.774)
    rings(F, N, c + 0.17 * d, c + 0.255 * d, lambda s: 0.05 * d + 0.16 * d * s * s)
    rings(2 * F, N // 2 + 4, ym + 0.425 * d, c + 0.17 * d,
          lambda s: 0.04 * d * math.exp(-((s - 0.42) / 0.13) ** 2) + 0.038 * d + 0.03 * d * max(0.0, 1 - 6 * s))
    # 5 handles
    T = [-1, -0.55, -0.1, 0.35, 1]
    for side in (-1, 1):
        P = []
        for p in range(Q + 1):
            phi = math.pi * p / Q - math.pi / 2
            P.append((x + side * (0.5 * m * math.cos(phi) + 0.78 * m),
                      ym + 0.035 * d + 0.07 * d + 0.27 * D + 0.27 * D * math.sin(phi),
                      d * (0.026 - 0.009 * p / Q)))
        nrm = []
        for p in range(Q + 1):
            a, b = P[max(p - 1, 0)], P[min(p + 1, Q)]
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy)
            nx, ny = (-dy / ln, dx / ln) if ln > 0 else (0.0, 0.0)
            if nx * side < 0:
                nx, ny = -nx, -ny
            nrm.append((nx, ny))
        for t in range(4):
            ct = (T[t] + T[t + 1]) / 2
            for p in range(Q):
                nx, ny = nrm[p]
                n = clamp(0.75 * (1 - ct * (-0.64 * nx - 0.77 * ny)) - 0.5, -1.0, 1.0)
                k = 0.92 * (1 - 0.28 * (0.2 + 0.3 * (p + 0.5) / Q))
                cc = col(n, k)

                def at(q, off):
                    return [P[q][0] + nrm[q][0] * P[q][2] * off, P[q][1] + nrm[q][1] * P[q][2] * off]
                pts = at(p, T[t]) + at(p + 1, T[t]) + at(p + 1, T[t + 1]) + at(p, T[t + 1])
                items.append(("quad", pts, cc, cc))
    # 6 mouth
    for i in range(N):
        t0, t1 = i * math.pi / N, (i + 1) * math.pi / N
        n = math.cos((i + 0.5) * math.pi / N)
        pts = [x - m * math.cos(t0), ym - 0.24 * m * math.sin(t0),
               x - m * math.cos(t1), ym - 0.24 * m * math.sin(t1),
               x - m * math.cos(t1), ym + 0.24 * m * math.sin(t1),
               x - m * math.cos(t0), ym + 0.24 * m * math.sin(t0)]
        items.append(("quad", pts, metal(kind, n, 0.9, e, 0.55), metal(kind, n, 0.3, e, 0.35)))
    # 7 rim
    for i in range(N):
        t0, t1 = i * math.pi / N, (i + 1) * math.pi / N
        n = clamp(-0.3 * math.cos(t0) - 0.3, -1.0, 1.0)
        cc = col(n, 1.0)
        items.append(("line", [x - m * math.cos(t0), ym - 0.24 * m * math.sin(t0),
                               x - m * math.cos(t1), ym - 0.24 * m * math.sin(t1), max(1.5, 0.012 * d)], cc, cc))
    # 8 bowl, 9 lip
    rings(2 * F, N, ym + 0.035 * d, ym + 0.435 * d,
          lambda s: m * (0.13 + 0.87 * math.sqrt(1 - 0.96 * s * s)) if 1 - 0.96 * s * s > 0 else m * 0.13)
    band(N, ym, m, 1.08, ym + 0.035 * d, m, 0.9288)
    sections = [1, N, F * N, 2 * F * (N // 2 + 4), 8 * Q, N, N, 2 * F * N, N]
    return items, sections


def f32(v):
    return repr(float(v)) + "f"


def main():
    rnd = random.Random(152)
    print("// Written by tests/frontend/gen_metal.py from the metal colour's and the")
    print("// trophy's rules; do not edit.")
    print("// Metal colours: kind, t, shade, alpha, lum, colour.")
    print("const MetalCase kMetalCases[] = {")
    for _ in range(96):
        kind = rnd.randint(-2, 7)
        t = rnd.randint(-96, 96) / 64
        shade = rnd.randint(0, 64) / 64
        lum = rnd.randint(0, 80) / 64
        alpha = rnd.choice([0, 110, 128, 255])
        print("    {%d, %s, %s, %d, %s, 0x%08xu}," % (kind, f32(t), f32(shade), alpha, f32(lum),
                                                 metal(kind, t, shade, alpha, lum)))
    print("};")
    print("// Trophy items: the cup's kind, size and opacity at (960, 540), the item's")
    print("// index in drawing order, its shape (0 quad, 1 line, 2 disc), its numbers")
    print("// (corners; ends and width; centre and radius) and colours.")
    print("const TrophyCase kTrophyCases[] = {")
    for kind, d, e in ((3, 400, 255), (0, 400, 255), (7, 160, 200), (1, 40, 255)):
        items, sections = trophy(kind, 960.0, 540.0, d, e)
        picks = set(range(0, len(items), 37))
        at = 0
        for n in sections:
            picks.update((at, at + n - 1))
            at += n
        assert at == len(items)
        for i in sorted(picks):
            shape, nums, c1, c2 = items[i]
            code = {"quad": 0, "line": 1, "disc": 2}[shape]
            nums = nums + [0.0] * (8 - len(nums))
            print("    {%d, %s, %d, %d, %d, {%s}, 0x%08xu, 0x%08xu}," % (
                kind, f32(d), e, i, code, ", ".join(f32(v) for v in nums), c1, c2))
    print("};")
    print("// Item counts of those cups.")
    print("const TrophyCount kTrophyCounts[] = {")
    for kind, d, e in ((3, 400, 255), (0, 400, 255), (7, 160, 200), (1, 40, 255)):
        items, sections = trophy(kind, 960.0, 540.0, d, e)
        print("    {%d, %s, %d, %d}," % (kind, f32(d), e, len(items)))
    print("};")


if __name__ == "__main__":
    main()

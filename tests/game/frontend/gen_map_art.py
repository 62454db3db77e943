#!/usr/bin/env python3
"""The drawn menu maps of the extra courses "mini" and "end", from their rules.

The outline: the course map's outline of the course (frontend/course_map.cpp,
kMap_mini and kMap_end) with each coordinate taken to its nearest whole
number, halves away from zero. The art, 120 x 88 pixels of 4 bits:

- fit: each point (x, y) becomes X = -0.82 x, Y = -y; with the ranges of X and
  Y, s = min(92 / (max X - min X), 56 / (max Y - min Y)); X' = (X - (max X +
  min X) / 2) s + 58, Y' = (Y - (max Y + min Y) / 2) s + 40;
- smooth: a closed uniform Catmull-Rom curve, for point i (P1) with P0, P2, P3
  the points i - 1, i + 1, i + 2, samples at t = 0, 0.25, 0.5, 0.75 of
  0.5 (2 P1 + (P2 - P0) t + (2 P0 - 5 P1 + 4 P2 - P3) t^2 + (-P0 + 3 P1 - 3 P2 + P3) t^3);
- line: d the distance of (x + 0.5, y + 0.5) to the closed polyline (per
  segment the nearest point, parameter clamped to 0..1); 14 below 0.7, 13
  below 1.2, 11 below 1.6, 9 below 2.0, 8 below 2.4, else 0;
- start marker from the first two fitted points: u the unit direction, m =
  (-u.y, u.x), n = m when (P0 + m - (58, 40)) . m >= 0 else -m; 15 at the
  floor of P0 + t n for t = -3 .. 8 by 0.5; E = P0 + 8 n; E + t u for t = 0 .. 6
  by 0.5; E + a u +- b n for (a, b) = (6, 0), (5.5, 0.5), (5, 1), (4.5, 1.5), (4, 2);
  each only inside the area;
- label: lx = round(P0.x - 10 n.x + 8 u.x - 6), ly = round(P0.y - 10 n.y +
  8 u.y - 4) (halves away from zero), clamped to 0..108 and 0..80; the
  template's non-zero pixels of columns 53-64, lines 1-8 copied to columns
  lx .., lines ly ...

The template (synthetic, the test's own): pixel (x, y) is (x + 2 y) % 16 when
(3 x + 5 y) % 4 == 0, else 0.

Writes tests/game/frontend/map_art_vectors.inc: the 2,640 VRAM words (30 a
line, pixel x in bits 4 (x % 4) of word x / 4) of each art.

    python3 tests/game/frontend/gen_map_art.py
"""

import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
W, H = 120, 88


def round_away(v):
    return int(math.copysign(math.floor(abs(v) + 0.5), v))


def outline(name):
    text = open(os.path.join(ROOT, "frontend", "course_map.cpp")).read()
    body = re.search(r"kMap_%s\[\] = \{(.*?)\};" % name, text, re.S).group(1)
    vals = [float(v.rstrip("f")) for v in re.findall(r"-?\d+\.\d+f", body)]
    return [(round_away(vals[i]), round_away(vals[i + 1])) for i in range(0, len(vals), 2)]


def template_px(x, y):
    return (x + 2 * y) % 16 if (3 * x + 5 * y) % 4 == 0 else 0


def art(path):
    px = [[0] * W for _ in range(H)]
    pts = [(-0.82 * x, -float(y)) for x, y in path]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    s = min(92 / (max(xs) - min(xs)), 56 / (max(ys) - min(ys)))
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    fit = [((x - cx) * s + 58, (y - cy) * s + 40) for x, y in pts]
    n = len(fit)
    curve = []
    for i in range(n):
        p0, p1, p2, p3 = fit[(i - 1) % n], fit[i], fit[(i + 1) % n], fit[(i + 2) % n]
        for t in (0.0, 0.25, 0.5, 0.75):
            curve.append(tuple(
                0.5 * (2 * p1[k] + (p2[k] - p0[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t * t
                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t * t * t) for k in (0, 1)))
    segs = [(curve[i], curve[(i + 1) % len(curve)]) for i in range(len(curve))]
    for y in range(H):
        for x in range(W):
            c = (x + 0.5, y + 0.5)
            best = float("inf")
            for a, b in segs:
                ab = (b[0] - a[0], b[1] - a[1])
                l2 = ab[0] ** 2 + ab[1] ** 2
                t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((c[0] - a[0]) * ab[0] + (c[1] - a[1]) * ab[1]) / l2))
                d = math.hypot(c[0] - (a[0] + t * ab[0]), c[1] - (a[1] + t * ab[1]))
                best = min(best, d)
            for limit, v in ((0.7, 14), (1.2, 13), (1.6, 11), (2.0, 9), (2.4, 8)):
                if best < limit:
                    px[y][x] = v
                    break
    p0, p1 = fit[0], fit[1]
    ul = math.hypot(p1[0] - p0[0], p1[1] - p0[1])
    u = ((p1[0] - p0[0]) / ul, (p1[1] - p0[1]) / ul)
    m = (-u[1], u[0])
    side = (p0[0] + m[0] - 58) * m[0] + (p0[1] + m[1] - 40) * m[1]
    nv = m if side >= 0 else (-m[0], -m[1])

    def mark(x, y):
        fx, fy = math.floor(x), math.floor(y)
        if 0 <= fx < W and 0 <= fy < H:
            px[fy][fx] = 15

    for i in range(23):
        t = -3 + 0.5 * i
        mark(p0[0] + t * nv[0], p0[1] + t * nv[1])
    e = (p0[0] + 8 * nv[0], p0[1] + 8 * nv[1])
    for i in range(13):
        t = 0.5 * i
        mark(e[0] + t * u[0], e[1] + t * u[1])
    for a, b in ((6, 0), (5.5, 0.5), (5, 1), (4.5, 1.5), (4, 2)):
        mark(e[0] + a * u[0] + b * nv[0], e[1] + a * u[1] + b * nv[1])
        mark(e[0] + a * u[0] - b * nv[0], e[1] + a * u[1] - b * nv[1])
    lx = min(108, max(0, round_away(p0[0] - 10 * nv[0] + 8 * u[0] - 6)))
    ly = min(80, max(0, round_away(p0[1] - 10 * nv[1] + 8 * u[1] - 4)))
    for y in range(8):
        for x in range(12):
            v = template_px(53 + x, 1 + y)
            if v:
                px[ly + y][lx + x] = v
    words = []
    for y in range(H):
        for w in range(W // 4):
            words.append(sum(px[y][4 * w + k] << (4 * k) for k in range(4)))
    return words


def main():
    mini, end = outline("mini"), outline("end")
    assert len(mini) == 71 and mini[:5] == [(401, 136), (401, 115), (401, 95), (399, 88), (394, 82)], mini[:5]
    assert len(end) == 66 and end[:5] == [(249, 143), (235, 167), (220, 189), (202, 210), (182, 229)], end[:5]
    out = ["// Generated by tests/game/frontend/gen_map_art.py. Do not edit."]
    for name, path in (("kMiniArt", mini), ("kEndArt", end)):
        words = art(path)
        out.append("constexpr uint16_t %s[%d] = {" % (name, len(words)))
        for i in range(0, len(words), 10):
            out.append("    " + ", ".join("0x%04x" % w for w in words[i:i + 10]) + ",")
        out.append("};")
    with open(os.path.join(HERE, "map_art_vectors.inc"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

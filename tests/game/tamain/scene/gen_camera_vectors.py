#!/usr/bin/env python3
"""Golden vectors for the race cameras, worked out from their arithmetic rules.

An independent model of the look-at orientation (its leading-bit counts and
squares on the GTE model of tests/runtime/gen_gte_vectors.py), the coarse
length, the two kinds of camera path, the zooms of trackside kinds 0 and 3,
the start intro's keyframe placements and the orbit, and a replay's frames
of one camera over two trackside entries (a fixed camera, then one on a
straight path) while a car drives through both stretches. The rotation from
three angles is the maths library's model (tests/game/common/maths/gen_math_vectors.py)
over its synthetic sine table. Keyframe tables, paths and course are
synthetic. Writes tests/game/tamain/scene/camera_vectors.inc.

    python3 tests/game/tamain/scene/gen_camera_vectors.py
"""

import math
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "runtime"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "maths"))

from gen_gte_vectors import M32, Gte, s16, s32  # noqa: E402
from gen_math_vectors import rotation  # noqa: E402

SQR_POSITIVE = 0x00A00428  # SQR, no shift, limited to 0 and up


def tdiv(n, d):
    """Signed division truncated toward 0; by 0 the divider's -1 (n >= 0) or 1."""
    if d == 0:
        return -1 if n >= 0 else 1
    q = abs(n) // abs(d)
    return q if (n < 0) == (d < 0) else -q


def isqrt(v):
    return math.isqrt(v & M32)


def shift(v, s):
    """v >> s arithmetically, or v << -s, as 32-bit values."""
    return s32(v >> s) if s >= 0 else s32(v << -s)


# ---------------------------------------------------------------------------
# Aiming

def look_at(x, y, z):
    """The nine elements, row by row, of the orientation looking along (x, y, z)."""
    g = Gte()

    def lzc(v):
        g.mtc2(30, v)
        return g.mfc2(31)

    def squares(*irs):
        for i, v in enumerate(irs):
            g.mtc2(9 + i, v)
        g.command(SQR_POSITIVE)
        return [g.mfc2(25 + i) for i in range(3)]

    mag = lambda v: abs(s32(v)) & M32
    s = 17 - lzc(mag(x) | mag(y) | mag(z))
    x1, y1, z1 = shift(x, s), shift(y, s), shift(z, s)
    xx, yy, zz = squares(x1, y1, z1)
    length, level = isqrt(xx + yy + zz), isqrt(xx + zz)
    sin_p, cos_p = (tdiv(y1 * 4096, length), tdiv(level * 4096, length)) if length else (0, 4096)
    s = 17 - lzc(mag(x) | mag(z))
    x2, z2 = shift(x, s), shift(z, s)
    a, b, _ = squares(x2, z2)
    flat = isqrt(a + b)
    sin_y, cos_y = (tdiv(x2 * 4096, flat), tdiv(z2 * 4096, flat)) if flat else (0, 4096)
    m = lambda p, q: s32(p * q) >> 12
    return [s16(v) for v in (cos_y, -m(sin_p, sin_y), m(sin_y, cos_p),
                             0, cos_p, sin_p,
                             -sin_y, -m(sin_p, cos_y), m(cos_y, cos_p))]


def coarse_length(v):
    """The root of the squares of the components >> 10, products and sum in 32 bits."""
    return isqrt(sum(((s32(c) >> 10) * (s32(c) >> 10)) & M32 for c in v))


# ---------------------------------------------------------------------------
# The maths library's helpers, from their rules

def lerp(p, q, t):
    """p + ((q - p) t) >> 12 per component, the product on 64 bits."""
    return [s32(a + (s32(b - a) * s32(t) >> 12)) for a, b in zip(p, q)]


def lerp_angles(a, b, t):
    """a + (d t) >> 12 per angle, d the 12-bit shortest turn, kept to 16 bits."""
    out = []
    for p, q in zip(a, b):
        d = (q - p) & 0xFFF
        d = d - 0x1000 if d & 0x800 else d
        out.append(s16(p + (s32(d * t) >> 12)))
    return out


def rotate(m, v):
    """The 3x3 matrix m (row by row) times v / 4,096, exact, each to 32 bits."""
    return [s32((m[3 * r] * v[0] + m[3 * r + 1] * v[1] + m[3 * r + 2] * v[2]) >> 12) for r in range(3)]


def add(p, q):
    return [s32(a + b) for a, b in zip(p, q)]


# ---------------------------------------------------------------------------
# Paths: an element is (length, x, y, z) for straight ones and (length, x, y,
# z, w, c3x, c2x, c1x, c3y, c2y, c1y, c3z, c2z, c1z) for cubic ones.

def fraction(d, length):
    t = tdiv(d * 4096, length) if length else 0
    return max(0, min(4096, s32(t)))


def path_point(kind, elems, progress):
    n = len(elems)
    total = s32(sum(e[0] for e in elems))
    if total == 0 or n < 2:
        return list(elems[0][1:4])
    d = s32((total * progress) >> 12)
    if kind == 0:
        for i in range(n - 1):
            length = elems[i + 1][0]
            if d < length:
                return lerp(elems[i][1:4], elems[i + 1][1:4], fraction(d, length))
            d = s32(d - length)
        return list(elems[n - 1][1:4])
    i = 0
    while i < n - 1 and not d < elems[i][0]:
        d = s32(d - elems[i][0])
        i += 1
    e = elems[i]
    u = fraction(d, e[0]) * 4096
    u2 = s32((u * u) >> 24)
    u3 = s32((u * u2) >> 24)
    w = e[4] & M32
    out = []
    for axis in range(3):
        c3, c2, c1 = e[5 + 3 * axis:8 + 3 * axis]
        s = ((c3 * u3) >> 24) + ((c2 * u2) >> 24) + ((c1 * u) >> 24)
        s &= (1 << 64) - 1
        out.append(s32(e[1 + axis] + ((s * w) >> 24)))
    return out


# ---------------------------------------------------------------------------
# Zooms

def zoom0(a, b, progress):
    return a + (s32((b - a) * progress) >> 12)


def zoom3(direction, shift_n, divisor, factor, largest, smallest):
    p = s32((coarse_length(direction) * 41) << 8)
    p = s32(p >> ((shift_n - 16) & 31)) if shift_n >= 16 else s32(p << ((16 - shift_n) & 31))
    q = s32(tdiv(p, divisor))
    h = s32(factor * q) >> 12
    if largest < h:
        return largest
    return smallest if h < smallest else h


# ---------------------------------------------------------------------------
# The start intro and the orbit, over a memory image of the keyframe tables

KEYS_AT, KEYS_END = 0x8008F294, 0x8008F320
TABLES = {1: (0x8008F2B8, 0x8008F2F4, 0x8008F30C), 2: (0x8008F294, 0x8008F2F4, 0x8008F314)}
OTHER = (0x8008F294, 0x8008F2DC, 0x8008F30C)


class Image:
    def __init__(self, words):
        self.b = b"".join(struct.pack("<I", w & M32) for w in words)

    def w(self, a):
        return s32(struct.unpack_from("<I", self.b, a - KEYS_AT)[0])

    def h(self, a):
        return s16(struct.unpack_from("<H", self.b, a - KEYS_AT)[0])


def intro(img, view, timer, frame_step, car_pos, heading):
    offsets, angles, durations = TABLES.get(view, OTHER)
    time = s16(timer)
    if frame_step != 1:
        time *= 2
    time = max(0, time - 120)
    i, dur = 0, 0
    while i < 3:
        dur = img.w(durations + 4 * i)
        if time < dur:
            break
        time -= dur
        i += 1
    t = s32(tdiv(s32(time << 12), dur))
    keys = []
    for k in (i, i + 1):
        a = angles + 8 * k
        keys.append([img.h(a), s16(img.h(a + 2) + heading), img.h(a + 4)])
    pitch, yaw, roll = lerp_angles(keys[0], keys[1], t)
    m = rotation(yaw, pitch, roll)
    p0 = [img.w(offsets + 12 * i + 4 * c) for c in range(3)]
    p1 = [img.w(offsets + 12 * (i + 1) + 4 * c) for c in range(3)]
    return m, add(car_pos, rotate(m, lerp(p0, p1, t)))


def orbit(yaw, car_pos):
    yaw = s16(yaw + 16)
    m = rotation(yaw, -64, 0)
    return yaw, m, add(car_pos, rotate(m, [0, 65536, -360448]))


# ---------------------------------------------------------------------------
# A replay's frames: the lookup, the progress, kinds 1 and 0, the movement

AIM_HEIGHT = 0xCCCC


def lookup(table, period, length, lap, d):
    if period and lap > period:
        lap = (lap - 1) % period + 1
    for k, e in enumerate(table):
        if not e["first"] <= lap <= e["last"]:
            continue
        start, end = e["start"], e["end"]
        if end < start:
            end = s32(end + length)
        dd = s32(d + length) if e["first"] < lap else d
        if start <= dd < end:
            return k
    return None


def speed(prev, pos):
    move = [s32(a - b) for a, b in zip(pos, prev)]
    g = Gte()
    m = 0
    for c in move:
        m |= abs(c) & M32
    g.mtc2(30, m)
    k = 19 - g.mfc2(31)
    v = [s16(shift(c, k)) for c in move]
    length = isqrt(sum(c * c for c in v))
    length = s32(length << k) if k >= 0 else s32(length >> ((32 + k) & 31))
    r = length >> 4
    return r if r < 11605 else 0


def replay_frames(course):
    table, length = course["table"], course["length"]
    cam = [0, 0, 0]
    orient = None
    in_use, progress = 0, 0
    frames = []
    for f in range(course["frames"]):
        d, car = course["distance"][f], course["car"][f]
        prev = list(cam)
        k = lookup(table, course["period"], length, course["lap"], d)
        assert k is not None, "the scenario covers every frame"
        e = table[k]
        start, end, dd = e["start"], e["end"], d
        if end < start:
            end += length
        if dd < start:
            dd += length
        progress = 0 if end == start else s32(tdiv((dd - start) * 4096, end - start))
        in_use = k
        if e["kind"] == 1:
            cam = list(e["position"])
            orient = rotation(e["yaw"], e["pitch"], e["roll"])
        else:
            cam = path_point(0, e["path"], progress)
            aim = [s32(car[0] - cam[0]), s32(car[1] + AIM_HEIGHT - cam[1]), s32(car[2] - cam[2])]
            orient = look_at(*aim)
        frames.append(dict(position=cam, orient=orient, speed=speed(prev, cam), entry=in_use, progress=progress))
    return frames


def replay_course(rng):
    length = 0x100000
    straight = [(rng.randrange(0, 5000), 0x40000, 0x30000, -0x20000)]
    x, z = 0x40000, -0x20000
    for _ in range(4):
        x += rng.randrange(0x10000, 0x40000)
        z += rng.randrange(-0x20000, 0x20000)
        straight.append((rng.randrange(20000, 90000), x, 0x30000 + rng.randrange(-0x8000, 0x8000), z))
    table = [
        dict(kind=1, first=1, last=3, start=100000, end=420000, section=2, h=300,
             position=(0x180000, 0x50000, -0x60000), pitch=-150, yaw=2900, roll=40),
        dict(kind=0, first=1, last=3, start=420000, end=1000000, section=7, a=200, b=420, path=straight),
    ]
    frames = 120
    distance, car = [], []
    d = 150000
    for f in range(frames):
        d += 5000 + 40 * (f % 7)
        distance.append(d)
        car.append((s32(3 * d + 0x1000 * f), 0x20000 + 300 * (f % 11), s32(-d // 2 + f * f * 97)))
    return dict(length=length, period=0, lap=1, table=table, frames=frames, distance=distance, car=car)


# ---------------------------------------------------------------------------
# Output

def arr(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def main():
    rng = random.Random(0x60CA)
    out = ["// Generated by tests/game/tamain/scene/gen_camera_vectors.py. Do not edit.", ""]

    out.append("struct LookAtCase { int32_t d[3]; int16_t m[9]; };")
    out.append("const LookAtCase kLookAtCases[] = {")
    dirs = [(1, 0, 1), (0, 5, 0), (0, 0, 0), (0, -7, 0), (-1, 0, 0), (0x7FFFFFFF, 0, -0x80000000),
            (-0x80000000, -0x80000000, -0x80000000), (3, 4, 0), (0x12345, -0x678, 0x9ABCD)]
    for _ in range(150):
        bits = rng.randrange(0, 32)
        dirs.append(tuple(s32(rng.randrange(-(1 << bits), 1 << bits)) for _ in range(3)))
    for v in dirs:
        out.append(f"    {{{arr(v)}, {arr(look_at(*v))}}},")
    out.append("};")
    out.append("")

    out.append("struct LengthCase { int32_t v[3]; uint32_t length; };")
    out.append("const LengthCase kLengthCases[] = {")
    vs = [(1000, 0, 0), (-1, 0, 0), (3072, 4096, 0), (0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF)]
    vs += [tuple(s32(rng.randrange(-(1 << 26), 1 << 26)) for _ in range(3)) for _ in range(40)]
    for v in vs:
        out.append(f"    {{{arr(v)}, {coarse_length(v)}u}},")
    out.append("};")
    out.append("")

    # Paths: elements flattened into one word array, cases naming a range.
    words, cases = [], []

    def add_path(kind, elems, progresses):
        at = len(words)
        for e in elems:
            words.extend(v & M32 for v in e)
        for p in progresses:
            cases.append((kind, at, len(elems), p, path_point(kind, elems, p)))

    def prog():
        return [0, 4096, 2048] + [rng.randrange(0, 4097) for _ in range(5)]

    add_path(0, [(0, 0, 0, 0), (100, 4096, 0, 0), (100, 4096, 4096, 0)], [3072, 4096, 0, 1024])
    add_path(0, [(50, 10, 20, 30)], [0, 3000])
    add_path(0, [(0, 1, 2, 3), (0, 5, 6, 7)], [2000])
    add_path(0, [(100, 0, 0, 0), (100, 8192, 0, 0), (0, 8192, 8192, 0), (100, 0, 8192, 0)], prog())
    for _ in range(12):
        n = rng.randrange(2, 7)
        elems = [(rng.choice([0, rng.randrange(0, 200000)]), *(rng.randrange(-(1 << 24), 1 << 24) for _ in range(3)))]
        for _ in range(n - 1):
            elems.append((rng.choice([0, rng.randrange(1, 300000), rng.randrange(1, 300000)]),
                          *(rng.randrange(-(1 << 24), 1 << 24) for _ in range(3))))
        add_path(0, elems, prog())

    def cubic(zero=False):
        c = [0] * 9 if zero else [rng.randrange(-(1 << 27), 1 << 27) for _ in range(9)]
        return (rng.randrange(0, 200000), *(rng.randrange(-(1 << 24), 1 << 24) for _ in range(3)),
                rng.randrange(0, 1 << 26), *c)

    add_path(1, [cubic(True), cubic(True)], [0, 2000, 4096])
    add_path(1, [cubic()], [0, 4096])
    for _ in range(12):
        add_path(1, [cubic() for _ in range(rng.randrange(2, 6))], prog())
    big = [cubic() for _ in range(3)]
    big = [(e[0], e[1], e[2], e[3], 0xFFFFFFFF, *e[5:]) for e in big]
    add_path(1, big, prog())

    out.append("const uint32_t kPathWords[] = {")
    for i in range(0, len(words), 8):
        out.append("    " + ", ".join("0x%x" % w for w in words[i:i + 8]) + ",")
    out.append("};")
    out.append("struct PathCase { uint32_t kind, at, count; int32_t progress; int32_t p[3]; };")
    out.append("const PathCase kPathCases[] = {")
    for kind, at, n, p, pt in cases:
        out.append(f"    {{{kind}, {at}, {n}, {p}, {arr(pt)}}},")
    out.append("};")
    out.append("")

    out.append("struct Zoom0Case { uint16_t a, b; int32_t progress; int32_t h; };")
    out.append("const Zoom0Case kZoom0Cases[] = {")
    for a, b, p in [(100, 300, 2048), (250, 250, 3000), (300, 100, 1024), (0, 65535, 4095)] + [
            (rng.randrange(0, 65536), rng.randrange(0, 65536), rng.randrange(0, 4097)) for _ in range(30)]:
        out.append(f"    {{{a}, {b}, {p}, {zoom0(a, b, p)}}},")
    out.append("};")
    out.append("struct Zoom3Case { int32_t d[3]; int16_t shift, divisor; uint16_t factor, largest, smallest; int32_t h; };")
    out.append("const Zoom3Case kZoom3Cases[] = {")
    z3 = [((0, 0, 102400), 16, 4, 4096, 500, 100), ((0, 0, 102400), 16, 0, 4096, 500, 100),
          ((0, 0, 102400), 16, 4, 4096, 300, 400), ((0, 0, 1024), 16, 4, 4096, 300, 400),
          ((0, 0, 1024), 16, -4, 4096, 300, 400), ((300000, 0, 0), 20, 3, 2048, 600, 60)]
    for _ in range(30):
        d = tuple(rng.randrange(-(1 << 24), 1 << 24) for _ in range(3))
        z3.append((d, rng.randrange(0, 32), rng.choice([rng.randrange(-40, 40), rng.randrange(1, 30000)]),
                   rng.randrange(0, 65536), rng.randrange(100, 2000), rng.randrange(50, 600)))
    for d, n, div, fac, lo_hi, sm in z3:
        out.append(f"    {{{arr(d)}, {n}, {div}, {fac}, {lo_hi}, {sm}, {zoom3(d, n, div, fac, lo_hi, sm)}}},")
    out.append("};")
    out.append("")

    # The keyframe tables: six offsets, six angle keys, five durations.
    words = []
    for _ in range(6):
        words += [rng.randrange(-0x80000, 0x80000) for _ in range(3)]
    for _ in range(6):
        p, y, r = rng.randrange(-300, 300), rng.randrange(0, 4096), rng.randrange(-200, 200)
        words += [(p & 0xFFFF) | (y & 0xFFFF) << 16, (r & 0xFFFF) | 0x5A5A0000]
    words += [rng.randrange(20, 90) for _ in range(5)]
    assert 4 * len(words) == KEYS_END - KEYS_AT
    img = Image(words)
    out.append(f"constexpr uint32_t kKeysAt = 0x{KEYS_AT:x};")
    out.append("const uint32_t kKeyWords[] = {" + ", ".join("0x%x" % (w & M32) for w in words) + "};")
    out.append("struct IntroCase { uint8_t view; int16_t timer; int32_t frame_step; int32_t car[3]; int16_t heading;")
    out.append("                   int16_t m[9]; int32_t p[3]; };")
    out.append("const IntroCase kIntroCases[] = {")
    for view in (0, 1, 2, 5):
        for step in (1, 2):
            for timer in (0, 60, 120, 121, 150, 190, 240, 300, 330, 400, rng.randrange(0, 500), -5):
                car = [rng.randrange(-(1 << 26), 1 << 26) for _ in range(3)]
                heading = rng.randrange(-32768, 32768)
                m, p = intro(img, view, timer, step, car, heading)
                out.append(f"    {{{view}, {timer}, {step}, {arr(car)}, {heading}, {arr(m)}, {arr(p)}}},")
    out.append("};")
    out.append("struct OrbitCase { uint16_t yaw; int32_t car[3]; uint16_t yaw_after; int16_t m[9]; int32_t p[3]; };")
    out.append("const OrbitCase kOrbitCases[] = {")
    for yaw in [0, 65528, 4080, 32760] + [rng.randrange(0, 65536) for _ in range(12)]:
        car = [rng.randrange(-(1 << 26), 1 << 26) for _ in range(3)]
        after, m, p = orbit(yaw, car)
        out.append(f"    {{{yaw}, {arr(car)}, {after & 0xFFFF}, {arr(m)}, {arr(p)}}},")
    out.append("};")
    out.append("")

    course = replay_course(rng)
    frames = replay_frames(course)
    t = course["table"]
    out.append(f"constexpr int32_t kReplayLength = {course['length']};")
    out.append(f"constexpr int kReplayFrames = {course['frames']};")
    k1, k0 = t
    out.append(f"constexpr int32_t kFixedStretch[2] = {{{k1['start']}, {k1['end']}}};")
    out.append(f"constexpr int32_t kFixedPosition[3] = {arr(k1['position'])};")
    out.append(f"constexpr int16_t kFixedAngles[3] = {{{k1['pitch']}, {k1['yaw']}, {k1['roll']}}};  // pitch, yaw, roll")
    out.append(f"constexpr uint16_t kFixedH = {k1['h']}, kFixedSection = {k1['section']};")
    out.append(f"constexpr int32_t kPathStretch[2] = {{{k0['start']}, {k0['end']}}};")
    out.append(f"constexpr uint16_t kPathH[2] = {{{k0['a']}, {k0['b']}}}, kPathSection = {k0['section']};")
    out.append("const int32_t kReplayPath[][4] = {" + ", ".join(arr(e) for e in k0["path"]) + "};")
    out.append("struct ReplayFrame { int32_t distance, car[3]; int32_t p[3]; int16_t m[9]; int32_t speed;")
    out.append("                     uint32_t entry; int32_t progress; };")
    out.append("const ReplayFrame kReplayFrameCases[] = {")
    for f, fr in enumerate(frames):
        out.append(f"    {{{course['distance'][f]}, {arr(course['car'][f])}, {arr(fr['position'])}, "
                   f"{arr(fr['orient'])}, {fr['speed']}, {fr['entry']}, {fr['progress']}}},")
    out.append("};")

    with open(os.path.join(HERE, "camera_vectors.inc"), "w") as fh:
        fh.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

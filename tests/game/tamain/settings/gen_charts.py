#!/usr/bin/env python3
"""An independent model of the settings pages' performance graph and gear
chart, written from their drawing rules: for each case it lists, in drawing
order, every chart line (ends in chart units, the scale in force, palette,
level), chart curve, figure line and text call (entry, x, y, string, cells or
big text) that the chart makes. The output is the C++ include
tests/game/tamain/settings/chart_model.inc, checked in; the test records the
translated routines' calls on the same synthetic inputs and compares.

Usage: tests/game/tamain/settings/gen_charts.py > tests/game/tamain/settings/chart_model.inc
"""

X, Y = 100, 50
ENTRY, NEXT = "e", "e+4"
FMT = "%d"


def tdiv(a, b):
    """Signed division truncating toward zero (b != 0)."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def label(addr):
    # The tests' texts: "L" and the address's low byte in hex (three letters,
    # as two of the texts are four bytes apart).
    return "L%02x" % (addr & 0xFF)


class Out:
    def __init__(self):
        self.rows = []

    def line(self, x0, y0, x1, y1, scale, pal, level):
        self.rows.append("line %d,%d %d,%d scale %d %d %d %d pal %d level %d"
                         % (x0, y0, x1, y1, *scale, pal, level))

    def curve(self, segments, ys, pal, level, scale):
        self.rows.append("curve %d of %s pal %d level %d scale %d %d %d %d"
                         % (segments, ys, pal, level, *scale))

    def big(self, entry, x, y, s):
        self.rows.append("big %s %d,%d '%s'" % (entry, x, y, s))

    def cells(self, entry, x, y, s):
        self.rows.append("cells %s %d,%d '%s'" % (entry, x, y, s))

    def figure(self, x, y, level, number, large, small, pal, caption):
        self.rows.append("figure %d,%d level %d %d '%s' '%s' pal %d '%s'"
                         % (x, y, level, number, large, small, pal, caption))


def graph(S, P, T, peak, framed, readouts, b=200, cb=180, points=9, X=X, Y=Y,
          figures=((300, 60), (300, 90))):
    """The graph at (X, Y) of a record with scales S, P, T and the peak
    values peak = (power, power rpm, torque tenths, torque rpm), its figure
    lines at the two places `figures`."""
    o = Out()
    oy = Y + 100
    if framed:
        o.cells(ENTRY, X - 16, Y - 4, label(0x800bcf4e))
        o.cells(ENTRY, X + 101, Y - 4, label(0x800bcf74))
        o.big(ENTRY, X + 76, Y + 91, label(0x800bcf6b))
    # The template's multipliers (95, 100) with the divisors S and P.
    scale = [95, 100, S, P]
    if framed:
        k = 1
        while 2000 * k < S:
            v = 2000 * k
            o.line(v, 0, v, P, scale, 5, b // 2)
            o.big(ENTRY, X + tdiv(k * 190000, S) - 4, Y + 102, str(v // 1000))
            k += 1
    scale[1] = 95
    o.curve(points - 1, "power", 2, cb, scale)
    if framed:
        scale[0] = 100
        step = 200 if P > 600 else 100
        v = step
        while v < P:
            o.line(0, v, S, v, scale, 7, b // 2)
            s = str(v)
            o.cells(NEXT, X - 1 - 7 * len(s), oy - tdiv(95 * v, P) - 4, s)
            v += step
    scale[0], scale[1], scale[3] = 95, 80, T
    o.curve(points - 1, "torque", 4, cb, scale)
    if framed:
        scale[0] = 100
        step = 200 if T > 600 else 100
        v = step
        while T > 0 and v < T + step:
            o.line(0, v, S, v, scale, 5, b // 2)
            o.cells(NEXT, X + 101, oy - tdiv(80 * v, T) - 4, str(tdiv(v, 10)))
            v += step
    if readouts:
        power, power_rpm, torque, torque_rpm = peak
        o.figure(*figures[0], b, power_rpm, str(power), label(0x800bcf81), 2, label(0x800bcf85))
        w = torque
        text = "%d.%d" % (tdiv(w, 10), w - 10 * tdiv(w, 10))
        o.figure(*figures[1], b, torque_rpm, text, label(0x800bcf7a), 4, label(0x800bcf95))
    return o.rows


def gear_chart(n, top, marked, b=200, lx=20, ly=150):
    """The gear chart at (X, Y) of n gears: gear i from 2,000 + 100 i rpm at
    road 40 i to top - 10 (n - 1 - i) rpm at road 40 i + 30."""
    o = Out()
    oy = Y + 80
    start_rpm = [2000 + 100 * i for i in range(n)]
    end_rpm = [top - 10 * (n - 1 - i) for i in range(n)]
    start_road = [40 * i for i in range(n)]
    end_road = [40 * i + 30 for i in range(n)]
    M = end_rpm[n - 1]
    o.cells(ENTRY, X + 4, Y - 4, label(0x800bcf5c))
    o.big(ENTRY, X + 94, Y + 69, label(0x800bcf60))
    scale = [110, 74, 350, M]

    def left(entry, v, y):
        s = str(v)
        o.cells(entry, X - 1 - 7 * len(s), y, s)

    for i in range(n):
        pal = 2
        if i == marked:
            o.line(0, end_rpm[i], end_road[i], end_rpm[i], scale, 7, b // 2)
            left(ENTRY, end_rpm[i], oy - tdiv(74 * end_rpm[i], M) - 4)
            o.line(0, start_rpm[i], start_road[i], start_rpm[i], scale, 7, b // 2)
            left(ENTRY, start_rpm[i], oy - tdiv(74 * start_rpm[i], M) - 4)
            pal = 4
        o.line(start_road[i], start_rpm[i], end_road[i], end_rpm[i], scale, pal, b)
    for k in (1, 2, 3):
        v = 100 * k
        o.line(v, 0, v, tdiv(80 * M, 74), scale, 5, b // 2)
        o.big(ENTRY, X + tdiv(k * 11000, 350) - 16, oy, str(v))
    if M > 2000:
        k = 1
        while 2000 * k < M:
            v = 2000 * k
            o.line(0, v, 350, v, scale, 5, b // 2)
            left(NEXT, v, oy - tdiv(k * 148000, M))
            k += 1
    o.line(0, M, 350, M, scale, 5, b // 2)
    left(ENTRY, M, Y + 2)
    for i in range(n - 1):
        row = ly + 9 * i
        o.cells(ENTRY, lx, row, "G%d" % (i + 1))
        o.cells(ENTRY, lx + 75, row, label(0x800bcf60))
        s = str(end_road[i])
        o.cells(ENTRY, lx + 75 - 7 * len(s), row, s)
    o.cells(ENTRY, lx + 47, ly + 9 * (n - 1) + 2, "%drpm" % end_rpm[0])
    return o.rows


GRAPHS = [
    # S, P, T, (power, its rpm, torque tenths, its rpm), frame, readouts
    (2000, 600, 250, (412, 6100, 300, 4300), True, True),
    (7500, 601, 250, (412, 6100, 295, 4300), True, True),
    (7500, 600, 250, (412, 6100, 300, 4300), False, False),
]
# The car-settings page's graph: the page at (x, y) at level b draws it at
# (x + 176, y + 80) with its curves at b too and its figure lines at
# (x + 140, y + 100) and (x + 140, y + 132).
PAGE_PLACES = [
    # x, y, b: a still screen stands at its place's origin at full level
    (0, 0, 255),
]


PAGE_GRAPHS = [(7500, 601, 250, (412, 6100, 295, 4300), True, True, x, y, b) for x, y, b in PAGE_PLACES]

GEARS = [
    # n, top, marked gear
    (1, 2000, 2),
    (5, 8000, 2),
    (7, 8000, 7),
    (5, 2000, 2),
    (7, 8000, 6),
]


def emit(name, cases, rows_of):
    print("const ChartCase %s[] = {" % name)
    for args in cases:
        print("    {{%s}," % ", ".join(str(int(a)) if not isinstance(a, tuple)
                                       else ", ".join(str(x) for x in a) for a in args))
        print("     {")
        for r in rows_of(*args):
            print('         "%s",' % r.replace("\\", "\\\\").replace('"', '\\"'))
        print("     }},")
    print("};")


def main():
    print("// Generated by tests/game/tamain/settings/gen_charts.py from the charts' drawing")
    print("// rules; do not edit. Each case: its inputs, then the calls in order.")
    emit("kGraphCases", GRAPHS, graph)
    emit("kGearCases", GEARS, gear_chart)
    emit("kPageGraphCases", PAGE_GRAPHS, lambda S, P, T, peak, framed, readouts, x, y, b:
         graph(S, P, T, peak, framed, readouts, b=b, cb=b, X=x + 176, Y=y + 80,
               figures=((x + 140, y + 100), (x + 140, y + 132))))


if __name__ == "__main__":
    main()

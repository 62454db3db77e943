#!/usr/bin/env python3
"""The opponent pick's and the per-car times' expected values, worked out
from their rules on a small synthetic field of cars.

An independent model in plain integers: the seed step (seed = 17 x seed +
17, modulo 2^32) on one seed word, every draw one step; the candidate fill
(a discarded draw per slot, up to 256 tries refused for the player's
initial or car, a car code not in the car code table, or an earlier slot's
initial or car, the 256th taken all the same; a sixth slot repeating one of
the first five by a draw; the slots then sorted by list position); the
colour pick (up to 256 tries refused for a "-" colour, the player's colour
value as a class, or an earlier opponent's class; a car with fewer than two
colours keeping its first draw; a remainder by zero the dividend); the pick
list entries (colour << 9 | car, 16 bits); and the per-car times (a band of
width seed mod 500, a draw within it for each car outside the race, the
band moving on by its width after the first, third, fifth such car, its
next width a draw mod 1,000 plus 250).

The car code table, colour lists and colour classes are synthetic, written
out with the cases for the test's fixture to plant.

Writes tests/game/tamain/cars/entry_vectors.inc.

    python3 tests/game/tamain/cars/gen_entry_vectors.py
"""

import os

M32 = 0xFFFFFFFF

# The car code table: index i is code i. The player drives car 0.
CODES = ["PLAYA", "ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOS", "FOXTR", "GOLFS",
         "PAPAS", "PEPPR", "PIXIE", "POLKA", "PUMAS", "ALTOS", "MONOC", "NOCOL"]
# Each car's colours: (key, character) pairs. MONOC has one colour, of the
# player's class; NOCOL has none.
COLOURS = {
    "PLAYA": "RB",
    "ALPHA": "RBGY", "BRAVO": "rbgw", "CHARL": "R-BG", "DELTA": "GYWK",
    "ECHOS": "BRKW", "FOXTR": "YGRB", "GOLFS": "KWYR",
    "PAPAS": "RG", "PEPPR": "BY", "PIXIE": "GW", "POLKA": "YK", "PUMAS": "WR",
    "ALTOS": "RBG", "MONOC": "B", "NOCOL": "",
}
# Colour classes of the characters (capitals; lower case is read as them).
CLASSES = {"R": 1, "B": 2, "G": 3, "Y": 4, "W": 5, "K": 6, "-": 7}
PLAYER, PLAYER_COLOUR = 0, 2  # the player's car and colour value (blue's class)


def step(seed):
    return (17 * seed + 17) & M32


def sbyte(v):
    v &= 0xFF
    return v - 256 if v > 127 else v


def index_of(code):
    return CODES.index(code) if code in CODES else -1


def colour_class(ch):
    if ch > 96:
        ch -= 32
    return CLASSES.get(chr(ch & 0xFF), 0) if ch >= 0 else 0


def key_char(car, k):
    """The character paired with key k in the car's list, 0 when none."""
    for key, ch in enumerate(COLOURS[CODES[car]]):
        if key == k:
            return sbyte(ord(ch))
    return 0


def fill(codes, n, player, seed):
    initial = sbyte(ord(CODES[player][0]))
    m = len(codes)
    s = n if n <= 5 else 5
    pos, ini, cand = [], [], []
    for j in range(s):
        seed = step(seed)
        for _ in range(256):
            seed = step(seed)
            k = seed % m
            code = codes[k]
            c = sbyte(ord(code[0]))
            idx = index_of(code)
            refused = c == initial
            if idx < 0:
                idx, refused = 0, True
            if idx == player:
                refused = True
            if any(ini[e] == c or cand[e] == idx for e in range(j)):
                refused = True
            if not refused:
                break
        ini.append(c)
        pos.append(k)
        cand.append(idx)
    for j in range(s, n):
        seed = step(seed)
        cand.append(cand[seed % 5])
    for j in range(s):
        for t in range(j, s):
            if pos[t] < pos[j]:
                pos[t], pos[j] = pos[j], pos[t]
                cand[t], cand[j] = cand[j], cand[t]
    return cand, seed


def colours(cand, player_colour, seed):
    classes, out = [], []
    for car in cand:
        q = len(COLOURS[CODES[car]])
        for _ in range(256):
            seed = step(seed)
            k = seed % q if q else seed
            ch = key_char(car, k)
            cls = colour_class(ch)
            if q < 2:
                break
            refused = ch == ord("-") or cls == player_colour or cls in classes
            if not refused:
                break
        classes.append(cls)
        out.append(k)
    return out, classes


def pick(codes, n, seed):
    cand, after = fill(codes, n, PLAYER, seed)
    cols, classes = colours(cand, PLAYER_COLOUR, after)
    entries = [((c << 9) | (car & 0x1FF)) & 0xFFFF for car, c in zip(cand, cols)]
    return entries, classes


def car_times(seed, base, flags):
    seed = step(seed)
    width = seed % 500
    out, timed = [], 0
    for f in flags:
        if f & 1:
            out.append(None)
            continue
        seed = step(seed)
        r = seed % width if width else seed
        out.append((base + r) & M32)
        timed += 1
        if timed % 2 == 1:
            seed = step(seed)
            base = (base + width) & M32
            width = seed % 1000 + 250
    return out


# The pick cases: name, candidate codes, n, seed.
PICKS = [
    ("distinct initials", ["ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOS"], 5, 0x1234ABCD),
    ("every initial the player's", ["PAPAS", "PEPPR", "PIXIE", "POLKA", "PUMAS"], 5, 0x0BADF00D),
    ("a sixth opponent", ["ALPHA", "BRAVO", "CHARL", "DELTA", "ECHOS", "FOXTR", "GOLFS"], 6, 0x00C0FFEE),
    ("a shared initial and a missing code",
     ["ALPHA", "ALTOS", "ZULUX", "BRAVO", "PLAYA", "CHARL", "DELTA"], 4, 0x7E57CA5E),
    ("a car of one colour", ["MONOC", "ALPHA", "BRAVO"], 2, 0x00000005),
    ("a car of no colours", ["NOCOL"], 1, 0x00000321),
]

# The per-car times' cases: seed, base, each car record's flags word.
TIMES = [
    (0x2468ACE0, 1000, [1, 0, 0, 1, 0, 0]),
    (0xFEDCBA98, 50000, [0, 0, 0, 0, 0, 1]),
]


def main():
    lines = ["// Generated by tests/game/tamain/cars/gen_entry_vectors.py. Do not edit.",
             "// The opponent pick's synthetic field and the expected picks and per-car",
             "// times worked out from the rules.", ""]
    lines.append("const char* const kPickCodes[] = {%s};" % ", ".join('"%s"' % c for c in CODES))
    lines.append("const char* const kPickColours[] = {%s};" % ", ".join('"%s"' % COLOURS[c] for c in CODES))
    lines.append("struct ClassOf { char ch; int8_t cls; };")
    lines.append("const ClassOf kPickClasses[] = {%s};" %
                 ", ".join("{'%s', %d}" % (ch, cls) for ch, cls in CLASSES.items()))
    lines.append("constexpr uint32_t kPickPlayer = %d, kPickPlayerColour = %d;" % (PLAYER, PLAYER_COLOUR))
    lines.append("struct PickCase { const char* name; const char* codes[8]; uint32_t n, seed;")
    lines.append("                  uint16_t picks[6]; int8_t classes[6]; };")
    lines.append("const PickCase kPickCases[] = {")
    for name, codes, n, seed in PICKS:
        entries, classes = pick(codes, n, seed)
        lines.append('    {"%s", {%s}, %d, 0x%08x, {%s}, {%s}},' % (
            name, ", ".join('"%s"' % c for c in codes), n, seed,
            ", ".join("0x%04x" % e for e in entries), ", ".join(str(c) for c in classes)))
    lines.append("};")
    lines.append("struct TimesCase { uint32_t seed, base, flags[6]; uint32_t times[6]; };")
    lines.append("constexpr uint32_t kUntimed = 0x5A5A5A5A;  // a driven car's word, left as it was")
    lines.append("const TimesCase kTimesCases[] = {")
    for seed, base, flags in TIMES:
        times = car_times(seed, base, flags)
        lines.append("    {0x%08x, %d, {%s}, {%s}}," % (
            seed, base, ", ".join(str(f) for f in flags),
            ", ".join("kUntimed" if t is None else str(t) for t in times)))
    lines.append("};")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "entry_vectors.inc")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

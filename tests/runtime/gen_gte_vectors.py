#!/usr/bin/env python3
"""Golden vectors for the GTE, worked out from the coprocessor's own rules.

A model of the register file written from the arithmetic rules alone (fields
held one by one, not packed as the run time holds them), driven through
random and edge-case register states. Each vector is the list of register
writes, the geometry-correction settings, the commands, and every data and
control register as it reads back afterwards, with the four screen-word
shadows. Writes tests/runtime/gte_vectors.inc.

    python3 tests/runtime/gen_gte_vectors.py
"""

import os
import random
import struct

M32 = 0xFFFFFFFF


def s16(v):
    v &= 0xFFFF
    return v - 0x10000 if v & 0x8000 else v


def s32(v):
    v &= M32
    return v - 0x100000000 if v & 0x80000000 else v


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def f32bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


def unr_table():
    return [max(0, (0x40000 // (i + 0x100) + 1) // 2 - 0x101) for i in range(257)]


UNR = unr_table()


def nlz16(z):
    n = 0
    while n < 16 and not (z << n) & 0x8000:
        n += 1
    return n


def divide(h, z):
    """(quotient, overflow) of the perspective division."""
    if not h < 2 * z:
        return 0x1FFFF, True
    s = nlz16(z)
    d = z << s
    u = UNR[(d - 0x7FC0) >> 7] + 0x101
    u2 = (u * ((0x2000080 - d * u) >> 8) + 0x80) >> 8
    q = ((h << s) * u2 + 0x8000) >> 16
    return min(q, 0x1FFFF), False


class Rec:
    def __init__(self, x=0.0, y=0.0, w=1.0, tol=1.5, valid=0, tracked=0):
        self.x, self.y, self.w, self.tol = f32(x), f32(y), f32(w), f32(tol)
        self.valid, self.tracked = valid, tracked

    def words(self):
        return [f32bits(self.x), f32bits(self.y), f32bits(self.w), f32bits(self.tol),
                self.valid, self.tracked]


class Gte:
    def __init__(self):
        self.V = [[0, 0, 0] for _ in range(3)]
        self.rgbc = [0, 0, 0, 0]  # r, g, b, code
        self.otz = 0
        self.ir = [0, 0, 0, 0]
        self.sxy = [[0, 0], [0, 0], [0, 0]]
        self.sz = [0, 0, 0, 0]
        self.tz = [0, 0, 0, 0]
        self.rgb = [[0, 0, 0, 0] for _ in range(3)]
        self.res1 = 0
        self.mac = [0, 0, 0, 0]
        self.mac_full = [0, 0, 0, 0]  # MAC1-3 of the last result before the 32-bit cut
        self.lzcs = 0
        self.RT = [[0] * 3 for _ in range(3)]
        self.TR = [0, 0, 0]
        self.LLM = [[0] * 3 for _ in range(3)]
        self.BK = [0, 0, 0]
        self.LCM = [[0] * 3 for _ in range(3)]
        self.FC = [0, 0, 0]
        self.ofx = self.ofy = 0
        self.h = 0
        self.dqa = 0
        self.dqb = 0
        self.zsf3 = self.zsf4 = 0
        self.flag = 0
        self.shadow = [Rec(), Rec(), Rec()]
        self.out_shadow = Rec()
        # geometry correction
        self.ws = 1.0
        self.far = False
        self.trd = None

    # ---- register moves -------------------------------------------------
    def word_of_sxy(self, i):
        return ((self.sxy[i][1] & 0xFFFF) << 16) | (self.sxy[i][0] & 0xFFFF)

    def mfc2(self, n):
        if n in (0, 2, 4):
            v = self.V[n // 2]
            return ((v[1] & 0xFFFF) << 16) | (v[0] & 0xFFFF)
        if n in (1, 3, 5):
            return self.V[n // 2][2] & M32
        if n == 6:
            r, g, b, c = self.rgbc
            return r | g << 8 | b << 16 | c << 24
        if n == 7:
            return self.otz
        if 8 <= n <= 11:
            return self.ir[n - 8] & M32
        if 12 <= n <= 14:
            return self.word_of_sxy(n - 12)
        if n == 15:
            return self.word_of_sxy(2)
        if 16 <= n <= 19:
            return self.sz[n - 16]
        if 20 <= n <= 22:
            r, g, b, c = self.rgb[n - 20]
            return r | g << 8 | b << 16 | c << 24
        if n == 23:
            return self.res1
        if 24 <= n <= 27:
            return self.mac[n - 24] & M32
        if n in (28, 29):
            out = 0
            for i in range(3):
                out |= clamp(self.ir[i + 1] >> 7, 0, 31) << (5 * i)
            return out
        if n == 30:
            return self.lzcs
        # 31: leading bits equal to the sign bit
        v = self.lzcs
        sign = v >> 31
        count = 0
        for bit in range(31, -1, -1):
            if (v >> bit) & 1 != sign:
                break
            count += 1
        return count

    def mtc2(self, n, value):
        value &= M32
        if n in (0, 2, 4):
            self.V[n // 2][0] = s16(value)
            self.V[n // 2][1] = s16(value >> 16)
        elif n in (1, 3, 5):
            self.V[n // 2][2] = s16(value)
        elif n == 6:
            self.rgbc = [value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, value >> 24]
        elif n == 7:
            self.otz = value & 0xFFFF
        elif 8 <= n <= 11:
            self.ir[n - 8] = s16(value)
        elif 12 <= n <= 14:
            self.sxy[n - 12] = [s16(value), s16(value >> 16)]
            self.shadow[n - 12] = Rec()  # nothing recorded under it in a fresh cache
        elif n == 15:
            self.push_sxy(s16(value), s16(value >> 16), Rec())
        elif 16 <= n <= 19:
            self.sz[n - 16] = value & 0xFFFF
            self.tz[n - 16] = value & 0xFFFF
        elif 20 <= n <= 22:
            self.rgb[n - 20] = [value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, value >> 24]
        elif n == 23:
            self.res1 = value
        elif 24 <= n <= 27:
            self.mac[n - 24] = s32(value)
        elif n == 28:
            self.ir[1] = (value & 0x1F) * 128
            self.ir[2] = ((value >> 5) & 0x1F) * 128
            self.ir[3] = ((value >> 10) & 0x1F) * 128
        elif n == 30:
            self.lzcs = value

    @staticmethod
    def mat_regs(m):
        return [(m[0][0] & 0xFFFF) | (m[0][1] & 0xFFFF) << 16,
                (m[0][2] & 0xFFFF) | (m[1][0] & 0xFFFF) << 16,
                (m[1][1] & 0xFFFF) | (m[1][2] & 0xFFFF) << 16,
                (m[2][0] & 0xFFFF) | (m[2][1] & 0xFFFF) << 16,
                m[2][2] & M32]

    def cfc2(self, n):
        for base, m in ((0, self.RT), (8, self.LLM), (16, self.LCM)):
            if base <= n < base + 5:
                return self.mat_regs(m)[n - base]
        for base, t in ((5, self.TR), (13, self.BK), (21, self.FC)):
            if base <= n < base + 3:
                return t[n - base] & M32
        table = {24: self.ofx, 25: self.ofy, 26: self.h, 27: self.dqa, 28: self.dqb,
                 29: self.zsf3, 30: self.zsf4, 31: self.flag}
        return table[n] & M32

    def ctc2(self, n, value):
        value &= M32
        for base, m in ((0, self.RT), (8, self.LLM), (16, self.LCM)):
            if base <= n < base + 4:
                k = (n - base) * 2
                m[k // 3][k % 3] = s16(value)
                m[(k + 1) // 3][(k + 1) % 3] = s16(value >> 16)
                return
            if n == base + 4:
                m[2][2] = s16(value)
                return
        for base, t in ((5, self.TR), (13, self.BK), (21, self.FC)):
            if base <= n < base + 3:
                t[n - base] = s32(value)
                return
        if n == 24:
            self.ofx = s32(value)
        elif n == 25:
            self.ofy = s32(value)
        elif n == 26:
            self.h = s16(value)
        elif n == 27:
            self.dqa = s16(value)
        elif n == 28:
            self.dqb = s32(value)
        elif n == 29:
            self.zsf3 = s16(value)
        elif n == 30:
            self.zsf4 = s16(value)
        else:
            f = value & 0x7FFFF000
            if f & 0x7F87E000:
                f |= 0x80000000
            self.flag = f

    # ---- arithmetic ---------------------------------------------------------
    def chk44(self, i, v):
        if v >= 1 << 43:
            self.flag |= 1 << (31 - i)
        elif v < -(1 << 43):
            self.flag |= 1 << (28 - i)
        v &= (1 << 44) - 1
        return v - (1 << 44) if v & (1 << 43) else v

    def chk32(self, v):
        if v > 0x7FFFFFFF:
            self.flag |= 1 << 16
        elif v < -0x80000000:
            self.flag |= 1 << 15
        return v

    def sat_ir(self, i, v, lm):
        lo = 0 if lm else -0x8000
        if v < lo or v > 0x7FFF:
            self.flag |= 1 << (25 - i)
        return clamp(v, lo, 0x7FFF)

    def mac_ir(self, sums, sf, lm):
        for i in (1, 2, 3):
            v = sums[i - 1] >> (12 * sf)
            self.mac[i] = s32(v)
            self.mac_full[i] = v
            self.ir[i] = self.sat_ir(i, v, lm)

    def push_rgb(self):
        self.rgb[0], self.rgb[1] = self.rgb[1], self.rgb[2]
        c = []
        for i in (1, 2, 3):
            # The full result, as IR1-3 saturate it: never the wrapped register.
            v = self.mac_full[i] >> 4
            if v < 0 or v > 255:
                self.flag |= 1 << (22 - i)
            c.append(clamp(v, 0, 255))
        self.rgb[2] = c + [self.rgbc[3]]

    def mul_acc(self, T, M, V):
        """[((T_i << 12) + M_i . V)] column by column, 44-bit checked."""
        out = []
        for i in range(3):
            acc = T[i] * 4096
            for j in range(3):
                acc = self.chk44(i + 1, acc + M[i][j] * V[j])
            out.append(acc)
        return out

    def cue(self, base, sf, lm):
        """base_i moved towards FC_i by IR0."""
        sums = []
        for i in range(3):
            t = self.chk44(i + 1, self.FC[i] * 4096 - base[i])
            lim = self.sat_ir(i + 1, t >> (12 * sf), False)
            sums.append(self.chk44(i + 1, base[i] + self.ir[0] * lim))
        self.mac_ir(sums, sf, lm)

    def light(self, n, sf, lm):
        self.mac_ir(self.mul_acc([0, 0, 0], self.LLM, list(self.V[n])), sf, lm)
        self.back_light(sf, lm)

    def back_light(self, sf, lm):
        self.mac_ir(self.mul_acc(self.BK, self.LCM, self.ir[1:4]), sf, lm)

    def col_ir(self):
        return [(self.rgbc[i] * self.ir[i + 1]) * 16 for i in range(3)]

    # ---- perspective ----------------------------------------------------------
    def push_sxy(self, x, y, rec):
        self.out_shadow = self.shadow[0]
        self.sxy = [self.sxy[1], self.sxy[2], [x, y]]
        self.shadow = [self.shadow[1], self.shadow[2], rec]

    def push_sz(self, z, tz):
        self.sz = self.sz[1:] + [z]
        self.tz = self.tz[1:] + [tz]

    def rtp(self, n, last, sf, lm):
        m = self.mul_acc(self.TR, self.RT, list(self.V[n]))
        z = m[2] >> 12
        X, Y, Z = m[0] / 4096.0, m[1] / 4096.0, m[2] / 4096.0
        hh = self.h & 0xFFFF
        ofx, ofy = self.ofx / 65536.0, self.ofy / 65536.0
        s = self.ws
        dx, dy, dz = self.trd if self.trd is not None else (0.0, 0.0, 0.0)
        if self.far and sf and z >= 24577:
            for i in (1, 2, 3):
                v = m[i - 1] >> 12
                self.mac[i] = s32(v)
                self.ir[i] = clamp(v, 0 if lm else -0x8000, 0x7FFF)
            self.push_sz(int(float(z - 24576) * 8191.0 / float(z - 16385) + 24576.0), z)
            x = X * (hh / float(z)) * s + ofx
            y = Y * (hh / float(z)) + ofy
            self.mac[0] = int(clamp(65536.0 * y, -2147483648.0, 2147483647.0))
            fx = int(clamp(float(int(x // 1)), -65536.0, 65535.0))
            fy = int(clamp(float(int(y // 1)), -65536.0, 65535.0))
            if not -1024 <= fx <= 1023:
                self.flag |= 1 << 14
            if not -1024 <= fy <= 1023:
                self.flag |= 1 << 13
            sx, sy = clamp(fx, -1024, 1023), clamp(fy, -1024, 1023)
            u = Z + dz if self.trd is not None else Z
            if u > 1.0:
                x = (X + dx) * (hh / u) * s + ofx
                y = (Y + dy) * (hh / u) + ofy
            else:
                u = float(z)
            ok = abs(x - sx) < 2.0 and abs(y - sy) < 2.0
            rec = Rec(clamp(x, -1024.0, 1023.0), clamp(y, -1024.0, 1023.0), u, 2.0, int(ok), 1)
            self.push_sxy(sx, sy, rec)
            if last:
                q = min((hh * 65536) // z, 0x1FFFF)
                self.mac[0] = s32(self.chk32(q * self.dqa + self.dqb))
                self.ir[0] = clamp((q * self.dqa + self.dqb) >> 12, 0, 4096)
            return
        for i in (1, 2):
            v = m[i - 1] >> (12 * sf)
            self.mac[i] = s32(v)
            self.ir[i] = self.sat_ir(i, v, lm)
        v3 = m[2] >> (12 * sf)
        self.mac[3] = s32(v3)
        self.ir[3] = clamp(v3, 0 if lm else -0x8000, 0x7FFF)
        if not -0x8000 <= z <= 0x7FFF:
            self.flag |= 1 << 22
        if not 0 <= z <= 0xFFFF:
            self.flag |= 1 << 18
        sz3 = clamp(z, 0, 0xFFFF)
        self.push_sz(sz3, sz3)
        q, over = divide(hh, sz3)
        if over:
            self.flag |= 1 << 17
        xs = self.chk32(q * self.ir[1] + self.ofx)
        ys = self.chk32(q * self.ir[2] + self.ofy)
        self.mac[0] = s32(ys)
        if s != 1.0:
            xs = int(float(xs - self.ofx) * s + float(self.ofx))
        fx, fy = xs >> 16, ys >> 16
        if not -1024 <= fx <= 1023:
            self.flag |= 1 << 14
        if not -1024 <= fy <= 1023:
            self.flag |= 1 << 13
        sx, sy = clamp(fx, -1024, 1023), clamp(fy, -1024, 1023)
        u = Z + dz if self.trd is not None else Z
        if u > 0.5 and sf and self.flag == 0:
            x = (X + dx) * (hh / u) * s + ofx
            y = (Y + dy) * (hh / u) + ofy
            tol = hh / u + 1.5
            ok = abs(x - sx) < tol and abs(y - sy) < tol
            rec = Rec(clamp(x, -1024.0, 1023.0), clamp(y, -1024.0, 1023.0), u, tol, int(ok), 1)
        else:
            rec = Rec(float(sx), float(sy), 1.0, 1.5, 0, 1)
        self.push_sxy(sx, sy, rec)
        if last:
            mac0 = self.chk32(q * self.dqa + self.dqb)
            self.mac[0] = s32(mac0)
            i0 = mac0 >> 12
            if not 0 <= i0 <= 4096:
                self.flag |= 1 << 12
            self.ir[0] = clamp(i0, 0, 4096)

    # ---- commands ----------------------------------------------------------------
    def command(self, word):
        self.flag = 0
        op = word & 0x3F
        sf = (word >> 19) & 1
        lm = bool((word >> 10) & 1)
        if op == 0x01:
            self.rtp(0, True, sf, lm)
        elif op == 0x30:
            for n in range(3):
                self.rtp(n, n == 2, sf, lm)
        elif op == 0x06:
            (x0, y0), (x1, y1), (x2, y2) = self.sxy
            d = self.chk32(x0 * y1 + x1 * y2 + x2 * y0 - x0 * y2 - x1 * y0 - x2 * y1)
            mac0 = s32(d)
            sh = self.shadow
            if all(r.valid for r in sh):
                a, b, c = sh
                f = a.x * b.y + b.x * c.y + c.x * a.y - a.x * c.y - b.x * a.y - c.x * b.y
                if (f > 0) != (mac0 > 0) and abs(f) > 0.5:
                    mac0 = 1 if f > 0 else -1
                    self.flag = 0
            self.mac[0] = mac0
        elif op == 0x0C:
            r = self.RT
            ir = self.ir
            sums = [self.chk44(1, self.chk44(1, r[1][1] * ir[3]) - r[2][2] * ir[2]),
                    self.chk44(2, self.chk44(2, r[2][2] * ir[1]) - r[0][0] * ir[3]),
                    self.chk44(3, self.chk44(3, r[0][0] * ir[2]) - r[1][1] * ir[1])]
            self.mac_ir(sums, sf, lm)
        elif op == 0x10:
            self.cue([self.rgbc[i] << 16 for i in range(3)], sf, lm)
            self.push_rgb()
        elif op == 0x11:
            self.cue([self.ir[i + 1] * 4096 for i in range(3)], sf, lm)
            self.push_rgb()
        elif op == 0x12:
            mx, vx, tx = (word >> 17) & 3, (word >> 15) & 3, (word >> 13) & 3
            if mx == 3:
                R = self.rgbc[0]
                M = [[-R * 16, R * 16, self.ir[0]], [self.RT[0][2]] * 3, [self.RT[1][1]] * 3]
            else:
                M = [self.RT, self.LLM, self.LCM][mx]
            V = list(self.V[vx]) if vx < 3 else self.ir[1:4]
            T = [self.TR, self.BK, self.FC, [0, 0, 0]][tx]
            if tx == 2:
                sums = []
                for i in range(3):
                    first = self.chk44(i + 1, T[i] * 4096 + M[i][0] * V[0])
                    self.sat_ir(i + 1, first >> (12 * sf), False)
                    acc = self.chk44(i + 1, M[i][1] * V[1])
                    acc = self.chk44(i + 1, acc + M[i][2] * V[2])
                    sums.append(acc)
            else:
                sums = self.mul_acc(T, M, V)
            self.mac_ir(sums, sf, lm)
        elif op in (0x13, 0x16):
            for n in range(1 if op == 0x13 else 3):
                self.light(n, sf, lm)
                self.cue(self.col_ir(), sf, lm)
                self.push_rgb()
        elif op == 0x14:
            self.back_light(sf, lm)
            self.cue(self.col_ir(), sf, lm)
            self.push_rgb()
        elif op in (0x1B, 0x3F):
            for n in range(1 if op == 0x1B else 3):
                self.light(n, sf, lm)
                self.mac_ir([self.chk44(i + 1, v) for i, v in enumerate(self.col_ir())], sf, lm)
                self.push_rgb()
        elif op == 0x1C:
            self.back_light(sf, lm)
            self.mac_ir([self.chk44(i + 1, v) for i, v in enumerate(self.col_ir())], sf, lm)
            self.push_rgb()
        elif op in (0x1E, 0x20):
            for n in range(1 if op == 0x1E else 3):
                self.light(n, sf, lm)
                self.push_rgb()
        elif op == 0x28:
            self.mac_ir([self.chk44(i, self.ir[i] * self.ir[i]) for i in (1, 2, 3)], sf, lm)
        elif op == 0x29:
            self.cue(self.col_ir(), sf, lm)
            self.push_rgb()
        elif op == 0x2A:
            for _ in range(3):
                self.cue([self.rgb[0][i] << 16 for i in range(3)], sf, lm)
                self.push_rgb()
        elif op in (0x2D, 0x2E):
            zsf = self.zsf3 if op == 0x2D else self.zsf4
            total = sum(self.sz[1:]) if op == 0x2D else sum(self.sz)
            mac0 = self.chk32(zsf * total)
            self.mac[0] = s32(mac0)
            o = mac0 >> 12
            if not 0 <= o <= 0xFFFF:
                self.flag |= 1 << 18
            self.otz = clamp(o, 0, 0xFFFF)
        elif op == 0x3D:
            self.mac_ir([self.chk44(i, self.ir[0] * self.ir[i]) for i in (1, 2, 3)], sf, lm)
            self.push_rgb()
        elif op == 0x3E:
            self.mac_ir([self.chk44(i, (self.mac[i] << (12 * sf)) + self.ir[0] * self.ir[i])
                         for i in (1, 2, 3)], sf, lm)
            self.push_rgb()
        if self.flag & 0x7F87E000:
            self.flag |= 0x80000000
        return self.flag


# ---------------------------------------------------------------------------
# Vectors

NAMES = {0x01: 'RTPS', 0x30: 'RTPT', 0x06: 'NCLIP', 0x0C: 'OP', 0x10: 'DPCS', 0x11: 'INTPL',
         0x12: 'MVMVA', 0x13: 'NCDS', 0x16: 'NCDT', 0x14: 'CDP', 0x1B: 'NCCS', 0x3F: 'NCCT',
         0x1C: 'CC', 0x1E: 'NCS', 0x20: 'NCT', 0x28: 'SQR', 0x29: 'DCPL', 0x2A: 'DPCT',
         0x2D: 'AVSZ3', 0x2E: 'AVSZ4', 0x3D: 'GPF', 0x3E: 'GPL'}

DATA_WRITABLE = [n for n in range(31) if n not in (15, 28, 29)]


class Vector:
    def __init__(self, name):
        self.name = name
        self.writes = []  # (ctrl?, n, value)
        self.cmds = []
        self.ws = 1.0
        self.far = False
        self.tr = None  # precise translation handed over after the writes

    def ctrl(self, n, v):
        self.writes.append((1, n, v & M32))
        return self

    def data(self, n, v):
        self.writes.append((0, n, v & M32))
        return self


def run_vector(v):
    g = Gte()
    g.ws, g.far = v.ws, v.far
    for is_ctrl, n, val in v.writes:
        (g.ctc2 if is_ctrl else g.mtc2)(n, val)
    if v.tr is not None:
        g.trd = tuple(float(v.tr[i]) - float(g.TR[i]) for i in range(3))
    for c in v.cmds:
        g.command(c)
    return g


def rnd_word(r):
    return r.getrandbits(32)


def rnd16(r, scale):
    """A 16-bit value spread over magnitudes up to scale."""
    return r.randint(-scale, scale - 1) & 0xFFFF


def pack(lo, hi):
    return (lo & 0xFFFF) | (hi & 0xFFFF) << 16


def random_state(r, v, scale):
    for n in range(32):
        if n == 31:
            continue
        if n in (26,):
            v.ctrl(n, r.randint(0, 1200) if scale < 0x8000 else rnd_word(r))
        elif n in (5, 6, 7, 13, 14, 15, 21, 22, 23, 24, 25, 28):
            big = r.random() < 0.3
            v.ctrl(n, rnd_word(r) if big or scale >= 0x8000 else r.randint(-scale * 64, scale * 64))
        else:
            v.ctrl(n, pack(rnd16(r, scale), rnd16(r, scale)))
    for n in DATA_WRITABLE:
        if n in (8, 9, 10, 11):
            v.data(n, rnd16(r, scale))
        elif n in (16, 17, 18, 19):
            v.data(n, r.randint(0, 0xFFFF if scale >= 0x4000 else scale))
        elif n in (24, 25, 26, 27) and scale < 0x8000:
            v.data(n, r.randint(-scale * 16, scale * 16))
        elif n in (0, 2, 4, 12, 13, 14):
            v.data(n, pack(rnd16(r, scale), rnd16(r, scale)))
        else:
            v.data(n, rnd_word(r))
    return v


def scene_state(r, v, h=None):
    """A plausible camera: rotation near unit scale, an object in front."""
    for k in range(5):
        v.ctrl(k, pack(r.randint(-4096, 4096), r.randint(-4096, 4096)))
    v.ctrl(5, r.randint(-3000, 3000))
    v.ctrl(6, r.randint(-3000, 3000))
    v.ctrl(7, r.randint(500, 30000))
    v.ctrl(24, r.randint(100, 300) << 16 | r.randint(0, 0xFFFF))
    v.ctrl(25, r.randint(80, 200) << 16 | r.randint(0, 0xFFFF))
    v.ctrl(26, h if h is not None else r.randint(150, 800))
    v.ctrl(27, r.randint(-200, 200) & 0xFFFF)
    v.ctrl(28, r.randint(0, 1 << 24))
    for n in (0, 2, 4):
        v.data(n, pack(r.randint(-2000, 2000), r.randint(-2000, 2000)))
        v.data(n + 1, r.randint(-2000, 2000) & 0xFFFF)
    return v


OPS = [0x01, 0x30, 0x06, 0x0C, 0x10, 0x11, 0x12, 0x13, 0x16, 0x14, 0x1B, 0x3F, 0x1C, 0x1E,
       0x20, 0x28, 0x29, 0x2A, 0x2D, 0x2E, 0x3D, 0x3E]


def cmd_word(op, sf, lm, extra=0):
    return op | (sf << 19) | (lm << 10) | extra


def build():
    r = random.Random(0x6E7E)
    vs = []

    # Every command: small values (no saturation), mid, and full-range words
    # that saturate everything; both sf and both lm.
    for op in OPS:
        for scale in (0x400, 0x2000, 0x10000):
            for sf in (0, 1):
                for lm in (0, 1):
                    if scale == 0x10000 and lm == 1 and sf == 0:
                        continue
                    v = Vector('%s scale %x sf %d lm %d' % (NAMES[op], scale, sf, lm))
                    random_state(r, v, min(scale, 0x8000) if scale < 0x10000 else 0x8000)
                    extra = r.randint(0, 63) << 13 if op == 0x12 else 0
                    v.cmds = [cmd_word(op, sf, lm, extra)]
                    vs.append(v)

    # MVMVA: every matrix, vector and translation.
    for mx in range(4):
        for vx in range(4):
            for tx in range(4):
                v = random_state(r, Vector('MVMVA mx %d vx %d tx %d' % (mx, vx, tx)), 0x3000)
                v.cmds = [cmd_word(0x12, r.randint(0, 1), r.randint(0, 1), mx << 17 | vx << 15 | tx << 13)]
                vs.append(v)
    # MVMVA with FC: a first column that overflows only raises flags.
    v = Vector('MVMVA FC first column overflow only flags')
    v.ctrl(0, pack(0x7FFF, 1)).ctrl(1, pack(0, 0x7FFF)).ctrl(2, pack(1, 0)).ctrl(3, pack(0x7FFF, 0))
    v.ctrl(4, 1).ctrl(21, 0x7FFFFFFF).ctrl(22, 0x7FFFFFFF).ctrl(23, 0)
    v.data(0, pack(0x7FFF, 3)).data(1, 5)
    v.cmds = [cmd_word(0x12, 1, 0, 0 << 17 | 0 << 15 | 2 << 13)]
    vs.append(v)

    # Perspective transforms of plausible scenes, with and without the
    # geometry correction's settings.
    for i in range(40):
        v = scene_state(r, Vector('RTPT scene %d' % i))
        if i % 4 == 1:
            v.ws = 0.75
        if i % 5 == 2:
            v.tr = [float(s32(v.writes[5][2])) + r.uniform(-0.5, 0.5),
                    float(s32(v.writes[6][2])) + r.uniform(-0.5, 0.5),
                    float(s32(v.writes[7][2])) + r.uniform(-0.5, 0.5)]
        v.cmds = [cmd_word(0x30, 1, i % 3 == 0)]
        vs.append(v)
        w = scene_state(r, Vector('RTPS scene %d' % i))
        w.ws = 0.75 if i % 3 == 2 else 1.0
        w.cmds = [cmd_word(0x01, 1, 0), cmd_word(0x06, 1, 0), cmd_word(0x2D, 1, 0)]
        w.ctrl(29, r.randint(0, 700)).ctrl(30, r.randint(0, 600))
        vs.append(w)

    # The far plane: depths either side of its start, and far beyond.
    for z in (24576, 24577, 24578, 30000, 65535, 70000, 1000000, 100000000, 2000000000):
        v = Vector('far plane z %d' % z)
        v.far = True
        v.ctrl(0, pack(4096, 0)).ctrl(2, pack(4096, 0)).ctrl(4, 4096)
        v.ctrl(7, z).ctrl(5, 150 * z // 300).ctrl(6, -40 * z // 300)
        v.ctrl(24, 160 << 16).ctrl(25, 120 << 16).ctrl(26, 300).ctrl(27, 0xFF00).ctrl(28, 0x1400000)
        v.data(0, pack(3, -2)).data(1, 0)
        v.cmds = [cmd_word(0x01, 1, 0)]
        vs.append(v)
        t = Vector('far plane RTPT widescreen z %d' % z)
        t.far, t.ws = True, 0.75
        t.writes = list(v.writes)
        t.data(2, pack(-7, 9)).data(3, 100).data(4, pack(50, 50)).data(5, 0xFF00)
        t.tr = [float(150 * z // 300) + 0.25, float(-40 * z // 300) - 0.5, float(z) + 0.75]
        t.cmds = [cmd_word(0x30, 1, 0), cmd_word(0x2E, 1, 0)]
        t.ctrl(30, 64)
        vs.append(t)
    v = Vector('far plane without sf takes the normal path')
    v.far = True
    v.ctrl(4, 4096).ctrl(7, 30000).ctrl(26, 300)
    v.cmds = [cmd_word(0x01, 0, 0)]
    vs.append(v)

    # The division: table ends, leading-zero counts, overflow.
    for (h, z) in ((0, 1), (1, 1), (2, 1), (1, 0), (0, 0), (300, 150), (299, 150), (0xFFFF, 0xFFFF),
                   (0xFFFF, 0x8000), (0x7FFF, 0x8000), (1000, 0x8000), (1000, 0x8001), (1000, 0xFFC0),
                   (1000, 0xFFBF), (0x8000, 0x4000), (1, 0x4000), (256, 128), (1000, 0x7FFF),
                   (65534, 32768), (12345, 0x0001 << 14), (500, 0x3F), (600, 0x40), (0xF000, 0xFFFF),
                   (0x8000, 0x7FFF)):
        v = Vector('division H %d z %d' % (h, z))
        v.ctrl(4, 4096).ctrl(7, z).ctrl(26, h).ctrl(27, 0x0100).ctrl(28, 0x10000)
        v.data(8, 0).data(9, 0)
        v.cmds = [cmd_word(0x01, 1, 0)]
        vs.append(v)
    # RTPT whose middle vertex lies at the camera: its division overflows,
    # the others' do not, and the flag stays for the command.
    for sf in (0, 1):
        v = Vector('RTPT middle vertex divides by zero sf %d' % sf)
        v.ctrl(0, pack(4096, 0)).ctrl(2, pack(4096, 0)).ctrl(4, 4096)
        v.ctrl(7, 500).ctrl(24, 160 << 16).ctrl(25, 120 << 16).ctrl(26, 250)
        v.ctrl(27, 0xFFC0).ctrl(28, 0x800000)
        v.data(0, pack(30, 40)).data(1, 0).data(2, pack(-30, 10)).data(3, -500 & 0xFFFF)
        v.data(4, pack(5, -60)).data(5, 700)
        v.cmds = [cmd_word(0x30, sf, 0)]
        vs.append(v)
    # SZ3 = 0 with H = 0 also overflows.
    v = Vector('RTPS behind the camera saturates SZ3 and divides by zero')
    v.ctrl(4, 4096).ctrl(7, -50).ctrl(26, 200)
    v.cmds = [cmd_word(0x01, 1, 0)]
    vs.append(v)

    # IR3 rule: MAC3 saturates IR3 with lm while z fits 16 bits (no flag 22).
    v = Vector('RTPS IR3 saturated by lm without flag 22')
    v.ctrl(4, 4096).ctrl(7, -100).ctrl(26, 200)
    v.cmds = [cmd_word(0x01, 1, 1)]
    vs.append(v)
    v = Vector('RTPS IR3 beyond 16 bits with sf 0')
    v.ctrl(4, 4096).ctrl(7, 20000).ctrl(26, 200)
    v.cmds = [cmd_word(0x01, 0, 0)]
    vs.append(v)
    v = Vector('RTPS MAC overflow of 44 bits')
    v.ctrl(0, pack(0x7FFF, 0x7FFF)).ctrl(1, pack(0x7FFF, 0)).ctrl(5, 0x7FFFFFFF).ctrl(7, 0x80000000)
    v.ctrl(4, 0x8000)
    v.data(0, pack(0x7FFF, 0x7FFF)).data(1, 0x7FFF)
    v.cmds = [cmd_word(0x01, 1, 0)]
    vs.append(v)
    v = Vector('RTPT first vertex saturates IR1')
    scene_state(random.Random(7), v)
    v.data(0, pack(0x7FFF, 0)).ctrl(0, pack(0x7FFF, 0)).ctrl(5, 0x7FFFF)
    v.cmds = [cmd_word(0x30, 1, 0)]
    vs.append(v)

    # NCLIP's precise sign fix: three precise vertices whose integer
    # determinant is 0 while the precise one is clearly non-zero.
    found = 0
    rr = random.Random(99)
    tries = 0
    while found < 4 and tries < 200000:
        tries += 1
        v = Vector('NCLIP precise sign fix %d' % found)
        v.ctrl(0, pack(4096, 0)).ctrl(2, pack(4096, 0)).ctrl(4, 4096)
        v.ctrl(7, 2000).ctrl(24, 160 << 16).ctrl(25, 120 << 16).ctrl(26, 400)
        base_x, base_y = rr.randint(-200, 200), rr.randint(-200, 200)
        for n in (0, 2, 4):
            v.data(n, pack(base_x + rr.randint(-12, 12), base_y + rr.randint(-12, 12)))
            v.data(n + 1, rr.randint(-30, 30) & 0xFFFF)
        v.cmds = [cmd_word(0x30, 1, 0)]
        g = run_vector(v)
        (x0, y0), (x1, y1), (x2, y2) = g.sxy
        det = x0 * y1 + x1 * y2 + x2 * y0 - x0 * y2 - x1 * y0 - x2 * y1
        a, b, c = g.shadow
        if not (a.valid and b.valid and c.valid):
            continue
        f = a.x * b.y + b.x * c.y + c.x * a.y - a.x * c.y - b.x * a.y - c.x * b.y
        if det == 0 and abs(f) > 0.5 or (det != 0 and (f > 0) != (det > 0) and abs(f) > 0.5):
            v.cmds = [cmd_word(0x30, 1, 0), cmd_word(0x06, 1, 0)]
            vs.append(v)
            found += 1
    assert found == 4, 'no NCLIP sign-fix case found'
    v = Vector('NCLIP overflow of 32 bits')
    v.data(12, pack(-0x8000, 0x7FFF)).data(13, pack(0x7FFF, -0x8000)).data(14, pack(-0x8000, -0x8000))
    v.cmds = [cmd_word(0x06, 0, 0)]
    vs.append(v)

    # Depth averages at their edges.
    for zsf, szs in ((0x7FFF, (0xFFFF,) * 4), (-0x8000, (0xFFFF,) * 4), (1365, (100, 200, 300, 400)),
                     (-1, (0, 1, 1, 1)), (4096, (0xFFFF, 0xFFFF, 0, 0))):
        for op in (0x2D, 0x2E):
            v = Vector('%s zsf %d' % (NAMES[op], zsf))
            v.ctrl(29 if op == 0x2D else 30, zsf & 0xFFFF)
            for i, z in enumerate(szs):
                v.data(16 + i, z)
            v.cmds = [cmd_word(op, 0, 0)]
            vs.append(v)

    # Colour FIFO saturation at both ends.
    for m in ((0x1000, 0xFFF, -16), (-1, 0x7FFF0, 15), (4080, 4095, 4096)):
        v = Vector('GPF colour saturation %d %d %d' % m)
        v.data(8, 4096).data(9, m[0] & 0xFFFF).data(10, m[1] & 0xFFFF).data(11, m[2] & 0xFFFF)
        v.data(6, 0x7F000000)
        v.cmds = [cmd_word(0x3D, 1, 0)]
        vs.append(v)

    # Colour pushes of results beyond 32 bits (sf clear): a large background
    # colour through NCS, and GPL's MAC plus IR0 x IR. A negative sum must give
    # 0 and a positive one 255, whatever the wrapped 32-bit register holds.
    for bk in ((-0x40000000 + 1, -0x40000000 + 0x10, 0x3FFFFFFF),
               (0x3FFFFFFF, -0x40000000 + 0x7FF, -0x20000000 + 0xF00)):
        v = Vector('NCS colour push of background %x %x %x' % tuple(b & M32 for b in bk))
        v.ctrl(13, bk[0]).ctrl(14, bk[1]).ctrl(15, bk[2])
        v.data(0, 0).data(1, 0).data(6, 0x00808080)
        v.cmds = [cmd_word(0x1E, 0, 0)]
        vs.append(v)
    for mac, ir0, ir in ((-0x80000000, 0x7FFF, (0x7FFF, -0x8000, 0x100)),
                         (0x7FFFFFFF, 0x7FFF, (0x7FFF, -0x8000, 0x100)),
                         (-0x7FFFF000, -0x8000, (0x7FFF, 0x7FFF, -0x8000))):
        v = Vector('GPL colour push beyond 32 bits %x' % (mac & M32))
        v.data(8, ir0 & 0xFFFF).data(9, ir[0] & 0xFFFF).data(10, ir[1] & 0xFFFF).data(11, ir[2] & 0xFFFF)
        v.data(25, mac).data(26, mac).data(27, mac).data(6, 0x7F000000)
        v.cmds = [cmd_word(0x3E, 0, 0)]
        vs.append(v)

    # A command number without a command only clears FLAG.
    for op in (0x00, 0x3B, 0x02, 0x3A):
        v = random_state(r, Vector('unknown command %02x' % op), 0x2000)
        v.ctrl(31, 0xFFFFFFFF)
        v.cmds = [op | 0x80000 | (1 << 10)]
        vs.append(v)

    # Register moves alone: read-back rules.
    v = Vector('read back of 16-bit control registers')
    for n, val in ((4, 0x12348765), (12, 0xFFFF7FFF), (20, 0x00008000), (26, 0xABCDFFFF), (27, 0x8001),
                   (29, 0x1234FFFE), (30, 0x7FFF), (31, 0x00002000)):
        v.ctrl(n, val)
    vs.append(v)
    for val in (0, 0xFFFFFFFF, 1, 0xFFFFFFFE, 0x80000000, 0x7FFFFFFF, 0x00010000, 0xFFFF0000, 0x00000F00):
        v = Vector('LZCR of %08x' % val)
        v.data(30, val)
        vs.append(v)
    v = Vector('IRGB write and ORGB read')
    v.data(28, 0xFFFF83E1).data(29, 0x1234)
    vs.append(v)
    v = Vector('ORGB read clamps IR')
    v.data(9, 0xFFFF8000).data(10, 0x7FFF).data(11, 0x0F80)
    vs.append(v)
    v = Vector('16-bit data registers')
    for n in (1, 3, 5, 7, 8, 9, 10, 11, 16, 17, 18, 19):
        v.data(n, 0xABCD8000 + n)
    vs.append(v)
    v = Vector('SXYP pushes the FIFO')
    v.data(12, 0x00010001).data(13, 0x00020002).data(14, 0x00030003).data(15, 0x00040004).data(15, 0xFFFBFFFB)
    vs.append(v)
    for fl in (0x00001000, 0x00002000, 0x00040000, 0x00080000, 0x00800000, 0x00400000, 0xFFFFFFFF, 0x7FC7E000):
        v = Vector('FLAG write %08x' % fl)
        v.ctrl(31, fl)
        vs.append(v)
    # Random perspective transforms about every edge of their ranges: camera
    # scenes whose vertices lie either side of the far plane's start, of the
    # screen's edges, of H / 2 and of the 16-bit depth, with large
    # translations (44-bit sums), extreme depth-queue factors, both lm, the
    # widescreen scale and precise translations; one, two or three commands
    # in a row, so that FIFO entries of one pass on to the next.
    rr = random.Random(0x1190)
    for i in range(400):
        v = Vector('perspective random %d' % i)
        v.far = rr.random() < 0.5
        v.ws = rr.choice((1.0, 1.0, 0.75, 1.3333333333333333))
        wide = rr.random() < 0.1
        for k in range(5):
            if wide:
                v.ctrl(k, rnd_word(rr))
            else:
                v.ctrl(k, pack(rr.randint(-4096, 4096), rr.randint(-4096, 4096)))
        tz = rr.choice((rr.randint(200, 3000), rr.randint(20000, 30000), rr.randint(24000, 25200),
                        rr.randint(-2000, 400), rr.randint(30000, 70000), rr.randint(60000, 2000000)))
        big = rr.random() < 0.1
        edge = rr.choice((0x7FFFFFFF, -0x80000000))
        v.ctrl(5, edge - rr.randint(-8, 8) * (edge >> 4) if big else rr.randint(-3000, 3000) * (tz // 2000 + 1))
        v.ctrl(6, rnd_word(rr) if big else rr.randint(-3000, 3000) * (tz // 2000 + 1))
        v.ctrl(7, rnd_word(rr) if big and rr.random() < 0.5 else tz)
        plain = rr.random() < 0.85
        v.ctrl(24, rr.randint(100, 300) << 16 | rr.randint(0, 0xFFFF) if plain else rnd_word(rr))
        v.ctrl(25, rr.randint(80, 200) << 16 | rr.randint(0, 0xFFFF) if plain else rnd_word(rr))
        v.ctrl(26, rr.choice((rr.randint(150, 800),) * 4 + (rr.randint(0, 0xFFFF), rr.randint(40000, 0xFFFF))))
        v.ctrl(27, rr.choice((rr.randint(-200, 200), rr.randint(-0x8000, 0x7FFF))) & 0xFFFF)
        v.ctrl(28, rr.choice((rr.randint(0, 1 << 24), rnd_word(rr))))
        v.ctrl(30, rr.randint(0, 700))
        scale = rr.choice((300, 300, 2000, 8000, 0x8000))
        for n in (0, 2, 4):
            v.data(n, pack(rr.randint(-scale, scale - 1), rr.randint(-scale, scale - 1)))
            v.data(n + 1, rr.randint(-scale, scale - 1) & 0xFFFF)
        if rr.random() < 0.3:
            v.tr = [float(s32(v.writes[5][2])) + rr.uniform(-0.5, 0.5),
                    float(s32(v.writes[6][2])) + rr.uniform(-0.5, 0.5),
                    float(s32(v.writes[7][2])) + rr.uniform(-4.0, 4.0)]
        sf = 0 if rr.random() < 0.1 else 1
        ops = rr.choice(([0x30], [0x30], [0x01], [0x30, 0x30], [0x01, 0x30], [0x30, 0x2E]))
        v.cmds = [cmd_word(op, sf, rr.randint(0, 1)) for op in ops]
        vs.append(v)
    # A row whose first two entries are both -32768, by vertices of -32768:
    # two products that sum to 2^31, which its translation takes back into
    # range, so that no flag is raised.
    for row, far in ((0, False), (1, False), (2, False), (2, True)):
        v = Vector('RTPT row %d of -32768 pairs%s' % (row, ' beyond the far plane' if far else ''))
        v.far = far
        m = [[0, 0, 4096], [0, 0, 4096], [0, 0, 0]]
        m[row] = [-0x8000, -0x8000, 4096]
        flat = [m[i][j] for i in range(3) for j in range(3)]
        for k in range(4):
            v.ctrl(k, pack(flat[2 * k], flat[2 * k + 1]))
        tr = [0, 0, 2000000 if far else 2000]
        tr[row] -= 1 << 19
        v.ctrl(4, flat[8]).ctrl(5, tr[0]).ctrl(6, tr[1]).ctrl(7, tr[2])
        v.ctrl(24, 160 << 16).ctrl(25, 120 << 16).ctrl(26, 300).ctrl(27, 0xFF00).ctrl(28, 0x1400000)
        for n, vz in zip((0, 2, 4), (10, -20, 30)):
            v.data(n, pack(-0x8000, -0x8000)).data(n + 1, vz & 0xFFFF)
        v.cmds = [cmd_word(0x30, 1, 0)]
        vs.append(v)
    # The edges of the transforms worked out together (vertex by vertex for
    # RTPS, side by side for RTPT): one vertex (its place in the command
    # varied) at each bound that decides between the plain path and the steps,
    # the others well inside, on a unit rotation (scaled by 4095 / 4096 in some,
    # so that the sums have fractions) where MAC = TR + V.
    def edge(name, op, verts, tr, h=300, lm=0, ws=1.0, far=False, ofx=160 << 16, ofy=120 << 16, precise=None,
             diag=4096):
        v = Vector(name)
        v.far, v.ws = far, ws
        v.ctrl(0, pack(diag, 0)).ctrl(2, pack(diag, 0)).ctrl(4, diag)
        v.ctrl(5, tr[0]).ctrl(6, tr[1]).ctrl(7, tr[2])
        v.ctrl(24, ofx).ctrl(25, ofy).ctrl(26, h).ctrl(27, 0xFF00).ctrl(28, 0x1400000)
        for n, (x, y, z) in zip((0, 2, 4), verts):
            v.data(n, pack(x, y)).data(n + 1, z & 0xFFFF)
        if precise is not None:
            v.tr = [float(tr[i]) + precise[i] for i in range(3)]
        v.cmds = [cmd_word(op, 1, lm)]
        vs.append(v)

    def places(name, op, odd, usual, **kw):
        """The odd vertex alone (RTPS), or in each place of RTPT's three."""
        if op == 0x01:
            edge(name, op, [odd], **kw)
            return
        for k in range(3):
            edge('%s at vertex %d' % (name, k), op, [odd if i == k else usual for i in range(3)], **kw)

    for op in (0x01, 0x30):
        nm = NAMES[op]
        # Widened X: a sum beyond 32 bits that a scale of 0.01 brings back on
        # screen still raises its flag (q near 0x1FFFF, IR1 32767).
        for x in (0, 10000, 32767 - 1):
            places('%s widescreen 0.01 X sum of IR1 %d' % (nm, 1 + x), op, (x, 0, 0), (5, 5, 0), tr=(1, 0, 1000),
                   h=1999, ws=0.01, ofx=0)
        # A near vertex whose depth u with the precise translation is 0.5 or
        # less: a record that is not valid.
        for dz in (-1.5, -1.75, -1.25):
            places('%s near record with u %g' % (nm, 2 + dz), op, (1, -1, 0), (3, 2, 10), tr=(0, 0, 2), h=3,
                   precise=(0.25, -0.125, dz))
        # H against 2z: q overflows at H = 2z.
        for h in (299, 300, 301):
            places('%s H %d against depth 150' % (nm, h), op, (4, 4, 0), (4, 4, 100), tr=(0, 0, 150), h=h)
        # IR1 and IR2 either side of their bounds with the screen position
        # within range, both lm.
        for lm, vals in ((1, (-1, 0, 32767, 32768, 40000)), (0, (-40000, -32769, -32768, 32767, 32768, 40000))):
            for val in vals:
                for axis in (0, 1):
                    t = [0, 0, 30000]
                    t[axis] = val
                    places('%s lm %d IR%d of %d' % (nm, lm, axis + 1, val), op, (0, 0, 0), (3, 3, 0), tr=tuple(t),
                           h=300, lm=lm, diag=4095 if val & 1 else 4096)
        # The depth either side of 16 bits and of the far plane's start.
        for z in (24576, 24577, 32767, 32768):
            for far in (False, True):
                places('%s depth %d far %d' % (nm, z, far), op, (7, -7, 0), (2, 2, -300), tr=(0, 0, z), far=far)
        # Beyond the far plane, the screen position either side of its edges.
        for m in (102300, 102399, 102400, 102401, 102500, -102400, -102401, -102500, -102300):
            for axis in (0, 1):
                t = [0, 0, 30000]
                t[axis] = m
                places('%s far screen %s %d' % (nm, 'xy'[axis], m), op, (0, 0, 0), (3, 3, 0), tr=tuple(t), far=True,
                       ofx=0, ofy=0, ws=0.75 if m & 1 else 1.0)
        # Beyond the far plane with a precise depth of 1 or less: the record
        # takes the integer depth.
        for dz in (-29999.5, -29999.0, -29998.75):
            places('%s far record with u %g' % (nm, 30000 + dz), op, (5, 6, 0), (1, 2, 40), tr=(0, 0, 30000), far=True,
                   precise=(0.5, 0.25, dz))
    return vs


def emit(vs, path):
    out = []
    out.append('// Generated by gen_gte_vectors.py; do not edit.')
    out.append('// Per vector: writes, ws-scale bits (2 words), far, has-translation,')
    out.append('// translation bits (6 words), commands, then 32 data and 32 control')
    out.append('// registers as read back and four shadows (SXY0-2, pushed out) of')
    out.append('// x, y, w, tol bits, valid, tracked, then the four true depths (2 words each).')
    out.append('static const char* const kGteVectorNames[] = {')
    for v in vs:
        out.append('    "%s",' % v.name)
    out.append('};')
    out.append('static const uint32_t kGteVectorWords[] = {')
    for v in vs:
        g = run_vector(v)
        words = [len(v.writes)]
        for is_ctrl, n, val in v.writes:
            words += [is_ctrl << 8 | n, val]
        ws = struct.unpack('<Q', struct.pack('<d', v.ws))[0]
        words += [ws & M32, ws >> 32, int(v.far), int(v.tr is not None)]
        for t in (v.tr or [0.0, 0.0, 0.0]):
            b = struct.unpack('<Q', struct.pack('<d', t))[0]
            words += [b & M32, b >> 32]
        words += [len(v.cmds)] + v.cmds
        words += [g.mfc2(n) for n in range(32)]
        words += [g.cfc2(n) for n in range(32)]
        for rec in g.shadow + [g.out_shadow]:
            words += rec.words()
        for tz in g.tz:
            words += [tz & M32, (tz >> 32) & M32]
        line = []
        for i in range(0, len(words), 8):
            line.append('    ' + ', '.join('0x%x' % w for w in words[i:i + 8]) + ',')
        out.append('    // %s' % v.name)
        out += line
    out.append('};')
    out.append('static const int kGteVectorCount = %d;' % len(vs))
    with open(path, 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    emit(build(), os.path.join(here, 'gte_vectors.inc'))

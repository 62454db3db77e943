#!/usr/bin/env python3
"""Fixtures of the render tests, written at build time into fixtures.inc.

Zip archives come from Python's zipfile, raw DEFLATE streams from zlib, PNG
pictures are put together chunk by chunk here, and the golden upload keys and
palette hashes are worked out with a plain FNV-1a over the bytes the rules
name. Nothing here shares code with the program.

    python3 tests/render/fixtures.py OUT.inc
"""

import io
import random
import struct
import sys
import zipfile
import zlib

rng = random.Random(20261216)
RANDOM = bytes(rng.randrange(256) for _ in range(8000))
REPEAT = (b"Torvi Ancala texture pack " * 2000)[:30000]

out = []
blobs = []
goldens = []


def emit(name, data):
    out.append("static const unsigned char %s[] = {" % name)
    for i in range(0, len(data), 32):
        out.append("  " + ",".join(str(b) for b in data[i:i + 32]) + ",")
    if not data:
        out.append("  0")
    out.append("};")
    blobs.append((name, len(data)))


def emit_u64(name, v):
    goldens.append((name, "0x%016xull" % v))


def emit_u32(name, v):
    goldens.append((name, "0x%08xull" % v))


def zip_bytes(build, comment=b"", seekable=True):
    buf = io.BytesIO()
    target = buf
    if not seekable:
        class Unseekable(io.RawIOBase):
            def writable(self):
                return True

            def write(self, b):
                return buf.write(b)

            def seekable(self):
                return False
        target = Unseekable()
    with zipfile.ZipFile(target, "w") as z:
        build(z)
        z.comment = comment
    return buf.getvalue()


def patch_central(data, name, **fields):
    """Rewrites fields of the central header of `name`: flags, csize, usize."""
    data = bytearray(data)
    end = data.rfind(b"PK\x05\x06")
    count, size, offset = struct.unpack_from("<HII", data, end + 10)
    pos = offset
    for _ in range(count):
        assert data[pos:pos + 4] == b"PK\x01\x02"
        nlen, elen, clen = struct.unpack_from("<HHH", data, pos + 28)
        if data[pos + 46:pos + 46 + nlen].decode() == name:
            if "flags" in fields:
                struct.pack_into("<H", data, pos + 8, fields["flags"])
            if "csize" in fields:
                struct.pack_into("<I", data, pos + 20, fields["csize"])
            if "usize" in fields:
                struct.pack_into("<I", data, pos + 24, fields["usize"])
        pos += 46 + nlen + elen + clen
    return bytes(data)


# Every level of deflate, and stored entries, of random and repetitive data.
def levels(z):
    z.writestr(zipfile.ZipInfo("stored/random.bin"), RANDOM, compress_type=zipfile.ZIP_STORED)
    z.writestr(zipfile.ZipInfo("stored/repeat.bin"), REPEAT, compress_type=zipfile.ZIP_STORED)
    for level in range(10):
        z.writestr(zipfile.ZipInfo("deflate%d/random.bin" % level), RANDOM,
                   compress_type=zipfile.ZIP_DEFLATED, compresslevel=level)
        z.writestr(zipfile.ZipInfo("deflate%d/repeat.bin" % level), REPEAT,
                   compress_type=zipfile.ZIP_DEFLATED, compresslevel=level)


emit("kZipLevels", zip_bytes(levels))


def described(z):
    z.writestr(zipfile.ZipInfo("random.bin"), RANDOM[:3000], compress_type=zipfile.ZIP_DEFLATED)
    z.writestr(zipfile.ZipInfo("repeat.bin"), REPEAT, compress_type=zipfile.ZIP_DEFLATED)


emit("kZipDescriptors", zip_bytes(described, seekable=False))


def one(z):
    z.writestr("only.txt", b"hello, pack", compress_type=zipfile.ZIP_DEFLATED)


emit("kZipLongComment", zip_bytes(one, comment=b"c" * 65535))
emit("kZipEmpty", zip_bytes(lambda z: None))


# Entry kinds the reader leaves out, around two it keeps.
def kinds(z):
    z.writestr("keep/first.png", b"first", compress_type=zipfile.ZIP_STORED)
    z.writestr(zipfile.ZipInfo("folder/"), b"")
    z.writestr("secret.png", b"encrypted in name only", compress_type=zipfile.ZIP_STORED)
    z.writestr("lzma.png", REPEAT[:1000], compress_type=zipfile.ZIP_LZMA)
    z.writestr("bzip2.png", REPEAT[:1000], compress_type=zipfile.ZIP_BZIP2)
    z.writestr("big64.png", b"zip64 in name only", compress_type=zipfile.ZIP_STORED)
    z.writestr("../climb.png", b"x", compress_type=zipfile.ZIP_STORED)
    z.writestr("a/../../climb2.png", b"x", compress_type=zipfile.ZIP_STORED)
    z.writestr("/abs.png", b"x", compress_type=zipfile.ZIP_STORED)
    z.writestr("c:/drive.png", b"x", compress_type=zipfile.ZIP_STORED)
    z.writestr("keep/..hidden/second.png", REPEAT[:5000], compress_type=zipfile.ZIP_DEFLATED)


k = zip_bytes(kinds)
k = patch_central(k, "secret.png", flags=1)
k = patch_central(k, "big64.png", usize=0xFFFFFFFF)
emit("kZipKinds", k)


# Entries whose stated sizes lie.
def liars(z):
    z.writestr("stored.bin", b"0123456789", compress_type=zipfile.ZIP_STORED)
    z.writestr("long.bin", REPEAT[:3000], compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("short.bin", REPEAT[:3000], compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("huge.bin", REPEAT[:3000], compress_type=zipfile.ZIP_DEFLATED)


l = zip_bytes(liars)
l = patch_central(l, "stored.bin", usize=11)
l = patch_central(l, "long.bin", usize=2999)   # the stream gives one byte more
l = patch_central(l, "short.bin", usize=3001)  # and one byte fewer
l = patch_central(l, "huge.bin", usize=0x7FFFFFFF)
emit("kZipLiars", l)



# Texture packs.
def pack_a(z):
    z.writestr("ui_common.png", b"from a.zip", compress_type=zipfile.ZIP_STORED)
    z.writestr("sub/UI_Deep.PNG", b"deep", compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("1a2b3c4d5e6f7a8b.png", b"keyed from a.zip", compress_type=zipfile.ZIP_STORED)
    z.writestr("readme.txt", b"not a picture", compress_type=zipfile.ZIP_STORED)


def pack_b(z):
    z.writestr("ui_common.png", b"from b.zip", compress_type=zipfile.ZIP_STORED)
    z.writestr("x\\y\\ui_b.png", b"b", compress_type=zipfile.ZIP_STORED)


def pack_png(z):
    z.writestr("ui_zipped.png", png(3, 2, 6, rgba_rows), compress_type=zipfile.ZIP_DEFLATED)
    z.writestr("ui_empty.png", b"", compress_type=zipfile.ZIP_STORED)



emit("kRandom", RANDOM)
emit("kRepeat", REPEAT)


def raw(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
    return c.compress(data) + c.flush()


for level in range(10):
    emit("kRawRandom%d" % level, raw(RANDOM, level))
    emit("kRawRepeat%d" % level, raw(REPEAT, level))
emit("kRawFixed", raw(REPEAT[:20000], 6, zlib.Z_FIXED))
emit("kRawHuffman", raw(REPEAT[:20000], 6, zlib.Z_HUFFMAN_ONLY))
emit("kRawRle", raw(REPEAT[:20000], 6, zlib.Z_RLE))


# PNG pictures.
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, color_type, rows, extra=b"", depth=8):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 0)
    raw_rows = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra +
            chunk(b"IDAT", zlib.compress(raw_rows)) + chunk(b"IEND", b""))


# 3 x 2 RGBA: red, green, blue / white, half-transparent orange, clear.
rgba_rows = [bytes([255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255]),
             bytes([255, 255, 255, 255, 200, 100, 50, 128, 9, 9, 9, 0])]
emit("kPngRgba", png(3, 2, 6, rgba_rows))
# 2 x 1 palette picture with a transparent entry.
emit("kPngPalette", png(2, 1, 3, [bytes([0, 1])],
                        chunk(b"PLTE", bytes([10, 20, 30, 40, 50, 60])) + chunk(b"tRNS", bytes([255, 0]))))
# Sides past what the renderer takes: refused before any buffer.
emit("kPngWide", png(16385, 1, 6, [bytes(16385 * 4)]))
ihdr = struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)
emit("kPngHuge", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\x00" * 64)) +
     chunk(b"IEND", b""))
emit("kNotPicture", b"this is no picture at all")
emit("kPackA", zip_bytes(pack_a))
emit("kPackB", zip_bytes(pack_b))
emit("kPackPng", zip_bytes(pack_png))


# Goldens of the upload key and the palette hash.
def fnv64(data, basis=0x14650fb0739d0383):
    h = basis
    for b in data:
        h ^= b
        h = (h * 0x100000001b3) % (1 << 64)
    return h


def fnv32(data):
    h = 0x811c9dc5
    for b in data:
        h ^= b
        h = (h * 16777619) % (1 << 32)
    return h


def words(n):
    return [(i * 40503 + 12345) & 0xFFFF for i in range(n)]


def upload_key(w, h):
    data = struct.pack("<II", w, h) + b"".join(struct.pack("<H", v) for v in words(w * h))
    return fnv64(data)


emit_u64("kKey8x8", upload_key(8, 8))
emit_u64("kKey16x4", upload_key(16, 4))
emit_u64("kKey64x32", upload_key(64, 32))


def vram_word(x, y):
    return (x * 31 + y * 17 + 7) & 0xFFFF


def palette_hash(cx, cy, n):
    data = b"".join(struct.pack("<H", vram_word((cx + k) & 1023, cy & 511)) for k in range(n))
    return fnv32(data)


emit_u32("kPal16At1016x600", palette_hash(1016, 600, 16))
emit_u32("kPal256At0x5", palette_hash(0, 5, 256))
emit_u32("kPal16At320x480", palette_hash(320, 480, 16))

with open(sys.argv[1], "w") as f:
    f.write("// Written by tests/render/fixtures.py at build time.\n")
    f.write("\n".join(out) + "\n")
    f.write("static const FixtureBlob kBlobs[] = {\n")
    for name, size in blobs:
        f.write('  {"%s", %s, %d},\n' % (name, name, size))
    f.write("};\nstatic const FixtureGolden kGoldens[] = {\n")
    for name, v in goldens:
        f.write('  {"%s", %s},\n' % (name, v))
    f.write("};\n")

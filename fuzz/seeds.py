#!/usr/bin/env python3
"""Seed inputs of the fuzz targets, one folder per target, each a handful of
small, well-formed inputs (and the damaged ones whose faults were mended, so
that replaying the corpus keeps them mended).

    python3 fuzz/seeds.py FOLDER

CHD seeds are made with chdman (mame-tools) when it is installed.
"""

import io
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

OUT = sys.argv[1]
# Made afresh: nothing a fuzzing run dropped into a folder stays among the seeds.
shutil.rmtree(OUT, ignore_errors=True)


def put(target, name, data):
    d = os.path.join(OUT, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def bcd(v):
    return (v // 10) << 4 | v % 10


def raw_sector(lba, user=b"", mode=2):
    """A raw 2352-byte data sector: sync, header, subheader, user data."""
    a = lba + 150
    s = bytearray(2352)
    s[0:12] = b"\x00" + b"\xff" * 10 + b"\x00"
    s[12:16] = bytes([bcd(a // 4500), bcd(a // 75 % 60), bcd(a % 75), mode])
    s[18] = s[22] = 8
    s[24:24 + len(user)] = user
    return bytes(s)


def le32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def both32(v):
    return struct.pack("<I", v) + struct.pack(">I", v)


def dir_record(name, lba, size, flags=0):
    ident = name.encode()
    n = 33 + len(ident)
    n += n % 2
    r = bytearray(n)
    r[0] = n
    r[2:10] = both32(lba)
    r[10:18] = both32(size)
    r[25] = flags
    r[32] = len(ident)
    r[33:33 + len(ident)] = ident
    return bytes(r)


def volume(files, root_size=2048):
    """ISO 9660 user data from sector 16: the volume descriptor, the root
    directory at 17, then each file's bytes from sector 18 on."""
    sectors = []
    pvd = bytearray(2048)
    pvd[0] = 1
    pvd[1:6] = b"CD001"
    pvd[6] = 1
    pvd[156:190] = dir_record("\0", 17, root_size, 2)
    sectors.append(bytes(pvd))
    root = bytearray(dir_record("\0", 17, 2048, 2) + dir_record("\1", 17, 2048, 2))
    at = 18
    body = b""
    for name, data in files:
        root += dir_record(name + ";1", at, len(data))
        pad = (-len(data)) % 2048
        body += data + b"\0" * pad
        at += (len(data) + pad) // 2048
    sectors.append(bytes(root) + b"\0" * (2048 - len(root)))
    return b"".join(sectors) + body


# Cue sheets, over the track files the target makes (a.bin 20 sectors, b.bin
# 3 sectors and a bit, c.bin empty).
put("cue", "one", b'FILE "a.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n')
put("cue", "two", b'FILE "a.bin" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n'
    b'FILE "b.bin" BINARY\r\n  TRACK 02 AUDIO\r\n    INDEX 00 00:00:00\r\n    INDEX 01 00:00:02\r\n')
put("cue", "shared", b'FILE "a.bin" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n'
    b' TRACK 02 AUDIO\n  PREGAP 00:02:00\n  INDEX 00 00:00:10\n  INDEX 01 00:00:12\n'
    b'FILE "c.bin" BINARY\n TRACK 03 AUDIO\n  INDEX 01 00:00:00\n')
put("cue", "refused", b'FILE "//server/share/x.bin" BINARY\n  TRACK 01 MODE2/2352\n')
put("cue", "device", b'FILE "NUL.bin" BINARY\n  TRACK 01 MODE2/2352\n')

# ISO 9660: user data from sector 16 on.
system_cnf = b"BOOT = cdrom:\\KVUS_708.13;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n"
put("iso", "plain", volume([("SYSTEM.CNF", system_cnf), ("KVUS_708.13", b"KV-X EXE" + b"\0" * 3000)]))
put("iso", "empty_root", volume([]))
# A directory size near 2^32: its sector count must not wrap to nothing.
put("iso", "huge_root", volume([("SYSTEM.CNF", system_cnf)], root_size=0xFFFFF801))
put("iso", "long_root", volume([("SYSTEM.CNF", system_cnf)], root_size=0x7FFFF000))


# KV-X executables with a KVLZ block: literal items and short matches.
def kvlz_exe(items_match):
    text_addr = 0x80010000
    gap = 64
    stream = bytearray()
    for g in range(gap):
        if items_match and g % 4 == 0:
            stream += b"\xff" + b"\x05\x00" * 8
        else:
            stream += b"\x00" + bytes((g * 8 + i) & 0xFF for i in range(8))
    m = len(stream)
    text = bytearray(m + gap + 64)
    top_in = m - 1
    for k, b in enumerate(stream):
        text[top_in - k] = b
    out_top = top_in + gap
    stub = len(text) - 48
    block = stub + 16
    text[stub:stub + 4] = le32(0x3C040000 | (text_addr + block) >> 16)
    text[stub + 4:stub + 8] = le32(0x34840000 | ((text_addr + block) & 0xFFFF))
    text[block:block + 4] = b"KVLZ"
    text[block + 4:block + 8] = le32(text_addr + out_top)
    text[block + 8:block + 12] = le32(8 * gap)
    text[block + 12:block + 16] = le32(text_addr + top_in)
    text[block + 24:block + 28] = le32(0x80010000)
    h = bytearray(2048)
    h[0:8] = b"KV-X EXE"
    h[16:20] = le32(text_addr + stub)
    h[20:24] = le32(0x80090000)
    h[24:28] = le32(text_addr)
    h[28:32] = le32(len(text))
    return bytes(h) + bytes(text)


put("exe", "literals", kvlz_exe(False))
put("exe", "matches", kvlz_exe(True))
put("exe", "header_only", b"KV-X EXE" + b"\0" * 2040)

# XA-ADPCM sectors: mono and stereo, 37.8 and 18.9 kHz, 4 and 8 bits.
for coding in (0x00, 0x01, 0x04, 0x05, 0x10, 0x11):
    s = bytearray(raw_sector(0))
    s[16:24] = bytes([1, 0, 0x64, coding, 1, 0, 0x64, coding])
    for g in range(18):
        grp = 24 + g * 128
        for i in range(16):
            s[grp + i] = (i * 7 + g) % 13 | ((i + g) % 4) << 4
        for i in range(16, 128):
            s[grp + i] = (i * 37 + g * 11) & 0xFF
    put("xa", "coding%02x" % coding, bytes(s) * 2)


# HID input reports: the first byte picks the pad (bit 0 Hapticor), the link
# (bit 1 Bluetooth) and whether a full Bluetooth report was seen (bit 2).
def hid(sel, report):
    return bytes([sel]) + bytes(report)


put("hid", "rumblor_usb", hid(0, [0x01, 128, 128, 0, 255, 0x08, 0x00, 0x00, 10, 200] + [0] * 54))
put("hid", "rumblor_bt", hid(2, [0x11, 0xC0, 0x00, 128, 128, 0, 255, 0x28, 0x01, 0x02, 30, 40] + [0] * 66))
put("hid", "hapticor_usb", hid(1, [0x01, 128, 128, 0, 255, 20, 220, 0, 0x18, 0x02, 0x01] + [0] * 53))
put("hid", "hapticor_bt", hid(3, [0x31, 0x00, 128, 128, 0, 255, 20, 220, 0, 0x18, 0x02, 0x01] + [0] * 66))
put("hid", "hapticor_bt_short", hid(3, [0x01, 128, 128, 0, 255, 0x08, 0x00, 0x00, 10, 200]))

# Zips (mode byte 0) and raw DEFLATE streams (mode byte 1), made by zipfile and zlib.
text = b"Torvi Ancala texture pack " * 40
n = 0
for level in (0, 1, 6, 9):
    for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FIXED, zlib.Z_HUFFMAN_ONLY):
        c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
        put("zip", "raw%d" % n, b"\x01" + c.compress(text) + c.flush())
        n += 1
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        z.writestr("a/one.png", text, compress_type=zipfile.ZIP_DEFLATED, compresslevel=level)
        z.writestr("two.bin", text[:100], compress_type=zipfile.ZIP_STORED)
        z.writestr(zipfile.ZipInfo("dir/"), b"")
    put("zip", "zip%d" % level, b"\x00" + buf.getvalue())


# Pictures: PNG files of each colour type, and headers claiming far more
# pixels than their few bytes can hold.
def png(width, height, colour, depth, rows, palette=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", palette)
    return out + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def rows(width, height, bpp):
    return b"".join(b"\x00" + bytes((x * 13 + y * 7) & 0xFF for x in range(width * bpp)) for y in range(height))


put("picture", "rgba", png(8, 6, 6, 8, rows(8, 6, 4)))
put("picture", "rgb", png(5, 5, 2, 8, rows(5, 5, 3)))
put("picture", "grey", png(9, 3, 0, 8, rows(9, 3, 1)))
put("picture", "grey_alpha16", png(4, 4, 4, 16, rows(4, 4, 4)))
put("picture", "palette", png(6, 2, 3, 8, b"".join(b"\x00" + bytes(x % 4 for x in range(6)) for _ in range(2)),
                               palette=bytes(range(12))))
put("picture", "grey1", png(17, 5, 0, 1, b"".join(b"\x00\xaa\x55\x80" for _ in range(5))))
put("picture", "claims_huge", png(16384, 16384, 6, 8, b"\x00" * 4))
# A chunk claiming 1.4 GB after the header: libpng allocates what a chunk
# claims before reading it (found by fuzzing).
put("picture", "huge_chunk", png(4, 4, 6, 8, rows(4, 4, 4))[:33] + struct.pack(">I", 0x54784944) + b"eXIf"
    + b"\x00\x00\x04\x00\x01\xf6\x176U\x00\x00\x00\x00IEND\xaeB`\x82")
put("picture", "claims_wide", png(16384, 1, 6, 8, b"\x00" * 4))


# CHD images of a small two-track disc (data, then audio with a pregap the
# image does not store), one for each codec chdman writes (chd_seeds.cpp adds Zstandard), and one whose
# pregap is longer than a CD.
def chd_seeds():
    chdman = shutil.which("chdman")
    if not chdman:
        print("seeds.py: chdman not found, no CHD seeds", file=sys.stderr)
        return
    with tempfile.TemporaryDirectory() as tmp:
        data = b"".join(raw_sector(n, bytes((n * 31 + i) & 0xFF for i in range(2048))) for n in range(64))
        audio = b"".join(struct.pack("<hh", (i % 200 - 100) * 150, (i % 120 - 60) * 200) for i in range(588 * 8))
        with open(os.path.join(tmp, "d.bin"), "wb") as f:
            f.write(data)
        with open(os.path.join(tmp, "a.bin"), "wb") as f:
            f.write(audio)

        def make(name, cue, codec):
            with open(os.path.join(tmp, "disc.cue"), "w") as f:
                f.write(cue)
            out = os.path.join(tmp, name + ".chd")
            subprocess.run([chdman, "createcd", "-f", "-i", os.path.join(tmp, "disc.cue"), "-o", out,
                            "-c", codec], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(out, "rb") as f:
                put("chd", name, f.read())

        cue = ('FILE "d.bin" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n'
               'FILE "a.bin" BINARY\n  TRACK 02 AUDIO\n    PREGAP 00:00:20\n    INDEX 01 00:00:00\n')
        for codec in ("cdzl", "cdlz", "cdlz,cdzl,cdfl"):
            make(codec.replace(",", "_"), cue, codec)
        make("long_pregap", cue.replace("PREGAP 00:00:20", "PREGAP 90:00:00"), "cdzl")


chd_seeds()


# Memory cards: directory frames 1-15, then file calls of two bytes (call,
# argument; see fuzz_memcard.cpp). Names: 0 our save, 1 another, then the
# files the directory holds.
def card_frame(kind, size=0, link=0xFFFF, name=b""):
    f = bytearray(128)
    f[0:4] = le32(kind)
    f[4:8] = le32(size)
    f[8:10] = struct.pack("<H", link)
    f[10:10 + len(name)] = name
    x = 0
    for b in f[:127]:
        x ^= b
    f[127] = x
    return bytes(f)


def card(frames, calls):
    frames = list(frames) + [card_frame(0xA0)] * (15 - len(frames))
    return b"".join(frames) + bytes(calls)


ours = b"BAKVUS-70813TA"
other = b"BASLUS-00001GAME"
put("memcard", "blank_save_cycle", card([], [0, 0x80, 1, 40, 3, 0, 2, 40, 4, 0, 6, 20, 7, 0, 5, 0]))
put("memcard", "two_files", card([card_frame(0x51, 16384, 1, other), card_frame(0x53),
                                  card_frame(0x51, 8192, 0xFFFF, ours)],
                                 [0, 0, 1, 200, 4, 0, 6, 14, 7, 0, 0, 1, 2, 9, 5, 1]))
put("memcard", "cross_linked", card([card_frame(0x51, 16384, 1, other), card_frame(0x53),
                                     card_frame(0x51, 16384, 1, ours)],
                                    [0, 0, 1, 200, 6, 14, 6, 30, 5, 0, 7, 0]))
put("memcard", "loop", card([card_frame(0x51, 16384, 1, ours), card_frame(0x52, 0, 0)],
                            [0, 0, 6, 2, 6, 40, 5, 0, 7, 0]))
put("memcard", "stale_handle", card([], [0, 0x80, 5, 0, 0, 0x81, 1, 50, 2, 50]))

# Settings files, then NUL, section, NUL, key, NUL, value for config_set.
# The custom race's car table: version 2 and version 1 files of 100 cars,
# duplicates, a placeholder, long and binary lines.
def car_table(version, rows, extra=b""):
    out = b"; Torvi Ancala cars (id ps kg redline race rival name), read from the game's car data\n"
    if version:
        out += b"; version %d\n" % version
    for n in range(1, rows + 1):
        race = 1 if n % 17 == 0 else 0
        cols = [n, 100 + n % 50, 900 + n % 30, 7000, race] + ([n % 2] if version != 1 else [])
        out += b" ".join(b"%d" % c for c in cols) + b" Car %d\n" % (n % 90)
    return out + extra


put("car_table", "v2", car_table(2, 120))
put("car_table", "v1", car_table(1, 110))
put("car_table", "noversion", car_table(0, 100, b"1 1 1 1 1 1 dup\r\n"))
put("car_table", "odd", car_table(2, 101, b"5 " + b"9" * 20 + b" 1 1 1 1 x\n" + b"7 1 1 1 1 1 " + b"n" * 300 + b"\n\0\xff\x7f"))


put("settings", "plain", b"[video]\nrender_width=1920 ; pixels\n[game]\ndisc=\n\0video\0fullscreen\0001")
put("settings", "twice", b"[video]\nfullscreen=1\n\n[game]\ndisc=x.cue\n\n[video]\nfullscreen=0\n\0video\0fullscreen\0001")
put("settings", "dotted", b"[a]\n[a.b]\nc=1\n\0a\0b.c\0002")
put("settings", "top", b"k=1\r\n[game]\r\n  a = 1 ; x\r\n\0\0j\0002")
# A file without its sections, rebuilt at the change: a carriage return inside
# a key, a section's name and a value is kept as the reader read it.
put("settings", "inner_cr", b"k=\nma1e\n]g[\r\r  a = 1 ; x\r-\n[s\rt]\nv=1\r2\n\0\0j\0002")
# Its section's name holding a dot and a '[': the key after the first dot
# would read as a header.
put("settings", "bracket_after_dot", b"[a]\n[a.[]\nc=1\n\0a\0b.c\0002")
put("settings", "parse_only", b"[input]\nd_l2 = key.Q\nvibration=70\n[launcher]\nskip_intro=1")

# News feeds: documents of the feed format and its body markdown, and the
# edges of its reading (wrong schema or feed, bad UTF-8, unclosed brackets).
def feed(items, schema=1, name="general"):
    return json.dumps({"schema": schema, "feed": name, "items": items}, ensure_ascii=False).encode("utf-8")


BODY = "Hello\r\nworld\n\n# News\n- one\n2) two\n---\ntext ![p](pic.png) more\n- - x\n* * *\n___"
put("feed", "body", feed([{"id": "a", "title": "Caf\u00e9 \u2013 \u201cnews\u201d \u2026 \u00a9", "summary": " a \t b ",
                           "date": "2024-05-01", "pinned": True, "type": "announcement",
                           "image": "https://n/p.png", "body": BODY}]))
put("feed", "drops", feed([{"id": "x"}, {"title": "y"}, {"id": "e", "title": "e", "expires": "2024-05-10T12:00:00"},
                           {"id": "d", "title": "d", "date": "2024-05-10T12:01:00"}, 17, [],
                           {"id": "k", "title": "\U0001F600"}, {"id": "p", "title": "p", "pinned": "true"}]))
put("feed", "schema", feed([], schema="1"))
put("feed", "schema_1_5", feed([{"id": "a", "title": "b", "expires": "2024-05-10T12:00:01Z"}], schema=1.5))
put("feed", "other_feed", feed([{"id": "a", "title": "b"}], name="torvi"))
put("feed", "markup", feed([{"id": "m", "title": "m",
                             "body": "**b** _i_ snake_case \\* [l](u \"t\") ![u](v\n1. x\n+ \n#\n[[[[[a](\n![![!["}]))
put("feed", "bad_utf8", b'{"schema":1,"feed":"general","items":[{"id":"u","title":"\xc3\x28 \xa9 \xff\xfe \xe2\x80"}]}')
put("feed", "many", feed([{"id": str(i), "title": "t"} for i in range(300)]))
put("feed", "brackets", b"[" * 4000 + b"](" + b"![" * 2000)
# A line of digits alone is paragraph text, not a numbered entry (found by fuzzing).
put("feed", "digits_line", b"999\n\"\r\x00Pa\x00\x00999")

# Cue sheets for both readers before the game starts (a.bin, b.bin, "c d.bin"
# and sub/e.bin lie beside them): sheets both take, and the refusals of the
# track files' one rule.
TRACK = b"  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
put("sheets", "one", b'FILE "a.bin" BINARY\n' + TRACK)
put("sheets", "three", b'\xef\xbb\xbffile\t"a.bin" BINARY\r\n' + TRACK + b'  FILE "c d.bin" BINARY\r\n'
    b'TRACK 02 AUDIO\r\nFILE "./sub/e.bin" BINARY\nTRACK 03 AUDIO\n')
put("sheets", "unquoted", b"FILE a.bin BINARY\n" + TRACK)
put("sheets", "no_close", b'FILE "a.bin BINARY\nFILE "b.bin" BINARY\n' + TRACK)
put("sheets", "climbs", b'FILE "sub/../a.bin" BINARY\n' + TRACK)
put("sheets", "absolute", b'FILE "/tmp/a.bin" BINARY\nFILE "C:\\a.bin" BINARY\n' + TRACK)
put("sheets", "share", b'FILE "\\\\server\\share\\a.bin" BINARY\n' + TRACK)
put("sheets", "device", b'FILE "sub/com1.bin" BINARY\n' + TRACK)
put("sheets", "climbs_far", b'FILE "..\\..\\..\\x\\secret.bin" BINARY\n' + TRACK)
put("sheets", "superscript_port", b'FILE "COM\xc2\xb9.bin" BINARY\nFILE "CONIN$" BINARY\n' + TRACK)
put("sheets", "long_line", b'FILE "a.bin" BINARY' + b" " * 1100 + b"\n" + b'FILE "b.bin" BINARY\n' + TRACK)

# carinfo.txt: sections as the dealer pages read them, a byte-order mark,
# and each of the reader's bounds passed.
put("carinfo", "two", b"\xef\xbb\xbf[CINSKYN]\r\ntitle=SKYLINE GT-R\r\nsub=Nissan, 1999\r\np=The car.\r\n"
    b"[CIHNSXN]\ntitle=NSX\np=One.\np=Two.\n")
put("carinfo", "long_line", b"[A]\np=" + b"\xc3\xa9" * 700 + b"\n")
put("carinfo", "many_lines", b"[A]\n" + b"p=x\n" * 20 + b"title=t\n")
put("carinfo", "many_sections", b"".join(b"[S%d]\np=x\n" % n for n in range(1100)))
put("carinfo", "zero_byte", b"[A]\np=kept\0lost\n[B\0]\np=x\n")

# garage_recent.txt: hexadecimal record words, one a line.
put("garage_recent", "three", b"0012\n00ff\nabcd\n")
put("garage_recent", "bom", b"\xef\xbb\xbf12\n34\n")
put("garage_recent", "malformed", b"1\n12345678\n-1\n123456789\nzz\n")
put("garage_recent", "many", b"00ff\n" * 500)

# The extra arcade courses' record files: a mark, then 280 bytes.
put("arcade_record", "good", b"TAARCXC\x01" + bytes(range(256)) + bytes(24))
put("arcade_record", "old_mark", b"TASSR11\x01" + b"\x33" * 280)
put("arcade_record", "short", b"TAARCXC\x01" + b"\x44" * 200)
put("arcade_record", "wrong_mark", b"TAARCXD\x01" + b"\x44" * 280)

# The extra course's record file empty: kept aside too before the store.
put("arcade_record", "empty", b"")
put("arcade_record", "long", b"TAARCXC\x01" + b"\x55" * 400)

# Career pages: the item count, the cursor, the list's place (0 the usual
# one, 1 and 2 out of reach, 3 over the script), x and y of each item, then
# the page script ("@(#)TAHTML", six bytes, 13, 2, the name's length and
# name, link records 05 shape count 00 values length name, the end mark AF 8D).
def page_script(name, body):
    return b"@(#)TAHTML" + bytes(6) + bytes([13, 2, len(name)]) + name + body


def page_link(shape, values, name):
    return bytes([5, shape, len(values), 0]) + b"".join(struct.pack("<H", v) for v in values) + bytes([len(name)]) + name


def page(count, cursor, place, items, script):
    return bytes([count, cursor, place]) + b"".join(struct.pack("<HH", x, y) for x, y in items) + script


HOME = (page_link(1, [100, 60, 140, 80], b"GARAGE.HTM") + page_link(1, [100, 90, 140, 110], b"TRADE.HTM")
        + page_link(2, [20, 200, 12], b"EXIT.HTM") + b"\xaf\x8d")
put("page", "home", page(3, 1, 0, [(100, 60), (101, 91), (8, 188)], page_script(b"HOME.HTM", HOME)))
put("page", "shapes", page(2, 5, 0, [(50, 50), (10, 10)], page_script(
    b"DEALER.HTM", page_link(1, [50, 50, 90], b"RECT3") + b"\x05\x03\x03\x00" + page_link(2, [30, 30, 20, 99], b"CIRCLE4")
    + page_link(1, [0, 0, 5, 5], b"BP_BACK") + b"\xaf\x8d" + page_link(1, [1, 1, 2, 2], b"AFTER"))))
put("page", "many_links", page(1, 0, 0, [(0, 0)], page_script(
    b"MANY", b"".join(page_link(1, [i, i, i + 4, i + 4], b"L%d" % i) for i in range(45)))))
put("page", "long_name", page(1, 0, 0, [(7, 7)], page_script(
    b"A" * 38 + b"XY.Z" + b"B" * 20, page_link(1, [7, 7, 9, 9], b"X") + b"\xaf\x8d")))
put("page", "dot_first", page(1, 0, 0, [(7, 7)], page_script(b".HTM", page_link(1, [7, 7, 9, 9], b"X"))))
put("page", "wrong_version", page(1, 0, 0, [(7, 7)], b"@(#)TAHTML" + bytes(6) + bytes([13, 3, 1]) + b"A"))
put("page", "too_many_items", page(33, 0, 0, [(7, 7)] * 33, page_script(b"A", page_link(1, [7, 7, 9, 9], b"X"))))
put("page", "list_out_of_reach", page(1, 0, 1, [], page_script(b"A", page_link(1, [7, 7, 9, 9], b"X"))))
put("page", "unmatched_item", page(3, 0, 0, [(7, 7), (300, 300), (7, 7)], page_script(
    b"A", page_link(1, [7, 7, 9, 9], b"X") + page_link(1, [9, 9, 10, 10], b"Y"))))
put("page", "three_pixels_off", page(2, 0, 0, [(17, 31), (19, 32)], page_script(
    b"GARAGE.HTM", page_link(1, [16, 32, 48, 64], b"GARAGE.HTM") + b"\xaf\x8d")))
put("page", "items_over_script", page(2, 1, 3, [], page_script(b"A", page_link(1, [0, 0, 9, 9], b"X"))))
put("page", "at_the_scan_end", page(0, 0, 0, [], page_script(
    b"A", bytes(4096 - 20 - 6) + page_link(1, [1, 2, 3, 4], b"N" * 255))))

# The custom race's settings file: as written, with a byte-order mark and
# CR LF, damaged lines and keys the reader does not know, numbers past the
# int range, long lines and a zero byte.
put("custom_race", "written", b"car=12\ncourse=5\nlaps=7\ndifficulty=2\ntransmission=1\ncolour=9\n")
put("custom_race", "bom_crlf", b"\xef\xbb\xbfcar=3\r\nlaps=-4\r\ncolour=+70\r\n")
put("custom_race", "damaged", b"car\ncourse=\n=5\nlaps = 9\nLaps=8\n laps=7\ndifficulty=x1\ntransmission=1x\nunknown=4")
put("custom_race", "far_numbers", b"car=99999999999999999999\ncourse=-99999999999999999999\nlaps=2147483648\n")
put("custom_race", "long_lines", b"k" * 31 + b"=1\n" + b"k" * 32 + b"=1\n" + b"laps=" + b"0" * 300 + b"12\ncolour="
    + b" " * 240 + b"123456789\n")
put("custom_race", "zero_byte", b"car=4\0\ncar\0=5\ncourse=\x006\n")

# Update journals, read back at the start after an update stopped half-way
# (the game folder holds data/x.txt, new/n.txt, a staged data/y.txt and the
# set-aside data/x.txt).
put("journal", "whole", b"TA update journal 1\nD new\nR data/x.txt\nN new/n.txt\nN data/y.txt\nP tarecomp.exe\nend\n")
put("journal", "torn", b"TA update journal 1\nD new\nR data/x.txt\nN new/n.t")
put("journal", "climbs", b"TA update journal 1\nR ../outside/keep.txt\nN ..\\outside\\data\\x.txt\nend\n")
put("journal", "own_folders", b"TA update journal 1\nR .update-old/journal\nD .update-new\nend\n")
put("journal", "folder", b"TA update journal 1\nR data\nend\n")

# What a texture pack brings: refmean.txt, a NUL, then the pack's entry names.
put("hdpack", "means", b"0123456789abcdef 0.5 0.25 0.125\n# fedcba9876543210_0000abcd 1 1 1\n"
    b"FEDCBA9876543210_0000ABCD 0.1 0.2 0.3\nrace_flag 1 1 1\n\0"
    b"0123456789abcdef.png\nsub/1111111111111111.PNG\nrace_x.png\n2222222222222222_r.png\nx.txt\n.png")
put("hdpack", "long_lines", b"x" * 300 + b" 1 2 3\n" + b"0123456789abcdef" + b" " * 250 + b"1 2 3\n")
put("hdpack", "names", b"\0../1111111111111111.png\n/abs/2222222222222222.png\nC:3333333333333333.png\n"
    b"a\\b\\4444444444444444.png\ndir/\n")

# The motion decoder's words as a movie hands them over: the quantisation
# tables, then decode commands of each depth with run-level streams (a DC
# halfword, coefficients, 0xFE00 ending a block), little-endian.
def words(*ws):
    return b"".join(struct.pack("<I", w & 0xFFFFFFFF) for w in ws)


def halves(*hs):
    hs = list(hs) + [0xFE00] * (len(hs) % 2)
    return words(*[hs[i] | hs[i + 1] << 16 for i in range(0, len(hs), 2)])


TABLES = words(0x40000001, *([0x01010101] * 32))
BLOCK = [0x0400 | 0x40, 0x0401, 0x0402, 0xFE00]
put("mdec", "colour24", TABLES + words(0x30000000 | 12) + halves(*(BLOCK * 6)))
put("mdec", "colour15", TABLES + words(0x38000000 | 12) + halves(*(BLOCK * 6)))
put("mdec", "mono4_and_8", TABLES + words(0x20000000 | 2) + halves(*BLOCK) + words(0x28000000 | 2) + halves(*BLOCK))
put("mdec", "short_stream", TABLES + words(0x30000000 | 3) + halves(*(BLOCK[:2] * 3)))
put("mdec", "reset_mid_command", TABLES + words(0x30000000 | 40) + halves(*(BLOCK * 2)) + words(0xE0000000))

#!/usr/bin/env python3
"""Seed inputs of fuzz_zip: small zips (mode byte 0) and raw DEFLATE streams
(mode byte 1) made by zipfile and zlib.

    python3 fuzz/seeds.py FOLDER
"""

import io
import os
import sys
import zipfile
import zlib

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
text = b"Torvi Ancala texture pack " * 40
n = 0
for level in (0, 1, 6, 9):
    for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FIXED, zlib.Z_HUFFMAN_ONLY):
        c = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
        with open(os.path.join(out, "raw%d" % n), "wb") as f:
            f.write(b"\x01" + c.compress(text) + c.flush())
        n += 1
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        z.writestr("a/one.png", text, compress_type=zipfile.ZIP_DEFLATED, compresslevel=level)
        z.writestr("two.bin", text[:100], compress_type=zipfile.ZIP_STORED)
        z.writestr(zipfile.ZipInfo("dir/"), b"")
    with open(os.path.join(out, "zip%d" % level), "wb") as f:
        f.write(b"\x00" + buf.getvalue())

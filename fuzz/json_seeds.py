#!/usr/bin/env python3
"""Seed inputs of fuzz_json: release answers of the kinds the release check
meets, and the JSON reader's edges (escapes, depth, numbers, cut texts).
The tests replay the same seeds through the fuzz target's body.

    python3 fuzz/json_seeds.py FOLDER
"""

import json
import os
import sys

DOWNLOADS = "https://github.com/owner/name/releases/download/v2.0.0/"


def release(assets, **extra):
    r = {"tag_name": "v2.0.0", "name": "Two", "body": "Notes\n\u00e9 \U0001F600",
         "html_url": "https://github.com/owner/name/releases/tag/v2.0.0", "assets": assets}
    r.update(extra)
    return json.dumps(r)


def asset(name, url, **extra):
    a = {"name": name, "browser_download_url": url}
    a.update(extra)
    return a


SEEDS = [
    release([asset("ta-2.0.0-windows-x64.zip", DOWNLOADS + "ta-2.0.0-windows-x64.zip", size=1234,
                   digest="sha256:" + "ab" * 32)]),
    release([asset("ta-2.0.0-setup.exe", DOWNLOADS + "ta-2.0.0-setup.exe", size=5e6),
             asset("ta-2.0.0-setup.exe.sha256", DOWNLOADS + "ta-2.0.0-setup.exe.sha256")]),
    release([asset("ta-windows-x64.zip", "https://example.com/owner/name/releases/download/x.zip"),
             asset("ta-windows-x64.zip", DOWNLOADS + "a b.zip")]),
    release([], tag_name="v"),
    release({"not": "a list"}, html_url="https://github.com/owner/name/releases/\"x"),
    '{"tag_name":"1.0","assets":[{"name":"x-windows-x64.zip","size":-5,"browser_download_url":1}]}',
    '{"a":"\\uD83D\\uDE00\\u00e9\\q\\/\\b","b":[1e999,-0.5e3,+1,0x10,.5,nan,inf],"c":[true,false,null]}',
    "[" * 65 + "]" * 65,
    "[" * 66 + "]" * 66,
    '{"tag_name":"\\u12',
    '{"a":1,}',
    "[1 2]",
    "tru",
    '{"k":1,"k":2}',
    "",
]

if __name__ == "__main__":
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for i, s in enumerate(SEEDS):
        with open(os.path.join(out, "json%d" % i), "wb") as f:
            f.write(s.encode("utf-8"))

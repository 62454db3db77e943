#!/usr/bin/env python3
"""Fixtures of the Windows codec test: the render tests' pictures.

    python3 tests/render_win32/fixtures.py OUT.inc
"""

import os
import runpy
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.argv = [sys.argv[0], sys.argv[1]]
runpy.run_path(os.path.join(here, "..", "render", "fixtures.py"), run_name="__main__")

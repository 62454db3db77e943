"""The per-source routine headers: which names they declare, and that an
unchanged header is left alone (a rewrite would recompile its source). Run by
ctest as `python3 -m unittest gen_uses_test` in scripts/."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GEN = os.path.join(HERE, "gen_uses.py")
EXES = os.path.join(HERE, "..", "runtime", "executables.def")


class GenUses(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.src = os.path.join(self.dir.name, "foo_test.cpp")
        self.out = os.path.join(self.dir.name, "out")
        self.header = os.path.join(self.out, "foo_test.routines.h")

    def gen(self, text):
        with open(self.src, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run([sys.executable, GEN, "--executables", EXES, "--out-dir", self.out, self.src],
                       check=True)
        with open(self.header, encoding="utf-8") as f:
            return [l for l in f.read().splitlines() if l.startswith("void ")]

    def test_declares_each_named_routine_once(self):
        got = self.gen("taos_8001e500_orig(cpu); tamain_8006c770(cpu);\n"
                       "TA_SLOT(tamain_8006c770) = stand_in; boot_80010000(cpu);\n")
        self.assertEqual(got, ["void boot_80010000(CPU*);", "void tamain_8006c770(CPU*);",
                               "void taos_8001e500_orig(CPU*);"])

    def test_ignores_what_is_not_a_routine_name(self):
        # Unknown executables, short or upper-case addresses, longer words.
        self.assertEqual(self.gen("foo_8006c770 tamain_8006c77 tamain_8006C770 tamain_8006c7701 "
                                  "xtamain_8006c770\n"), [])

    def test_unchanged_header_is_not_rewritten(self):
        self.gen("tamain_8006c770(cpu);\n")
        os.utime(self.header, (1, 1))
        self.gen("tamain_8006c770(cpu);  // edited elsewhere\n")
        self.assertEqual(os.stat(self.header).st_mtime, 1)
        self.gen("tamain_8006c774(cpu);\n")
        self.assertNotEqual(os.stat(self.header).st_mtime, 1)


if __name__ == "__main__":
    unittest.main()

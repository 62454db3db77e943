"""The table generator on small sources of its own: what it lists, what it
writes, and what it refuses (with the file and line). Run by ctest as
`python3 -m unittest gen_tables_test` in scripts/."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GEN = os.path.join(HERE, "gen_tables.py")
EXES = os.path.join(HERE, "..", "runtime", "executables.def")


class GenTables(unittest.TestCase):
    def run_gen(self, files, modules=None):
        """Runs the generator over {name: text}; returns (rc, stderr, {output: text})."""
        with tempfile.TemporaryDirectory() as d:
            paths = []
            for name, text in files.items():
                p = os.path.join(d, name)
                with open(p, "w", encoding="utf-8") as f:
                    f.write(textwrap.dedent(text))
                paths.append(p)
            out = os.path.join(d, "out")
            cmd = [sys.executable, GEN, "--executables", EXES, "--out-dir", out]
            for m in modules or []:
                cmd += ["--module", m]
            r = subprocess.run(cmd + paths, capture_output=True, text=True)
            written = {}
            if os.path.isdir(out):
                for n in os.listdir(out):
                    with open(os.path.join(out, n), encoding="utf-8") as f:
                        written[n] = f.read()
            return r.returncode, r.stderr.replace(d + os.sep, ""), written

    def listed(self, files, exe="tamain"):
        rc, err, out = self.run_gen(files)
        self.assertEqual(rc, 0, err)
        table = out[f"tables_{exe}.cpp"].split(f"{exe}_funcs[] = {{")[1].split("};")[0]
        return table

    def refused(self, files, message):
        rc, err, _ = self.run_gen(files)
        self.assertNotEqual(rc, 0, "accepted")
        self.assertIn(message, err)
        return err

    # -- definitions in any layout are listed -------------------------------
    def test_layouts_are_listed(self):
        cases = {
            "same line": "void tamain_80010000(CPU* cpu) {\n}\n",
            "brace on the next line": "void tamain_80010000(CPU* cpu)\n{\n}\n",
            "comment before the brace": "void tamain_80010000(CPU* cpu)  // the start\n{\n}\n",
            "block comment and attribute": "[[gnu::cold]] void\ntamain_80010000( CPU *cpu ) /* x */ {\n}\n",
            "unnamed parameter": "void tamain_80010000(CPU*) {}\n",
        }
        for what, src in cases.items():
            with self.subTest(what):
                self.assertIn("{0x80010000u, tamain_80010000}", self.listed({"a.cpp": src}))

    def test_declarations_calls_and_text_are_not_definitions(self):
        table = self.listed({"a.cpp": """
            void tamain_80010004(CPU*);
            // void tamain_80010008(CPU* cpu) {}
            const char* s = "void tamain_8001000c(CPU* cpu) {}";
            void tamain_80010000(CPU* cpu) { CALL(tamain_80010010); }
            """})
        self.assertEqual(table.strip(), "{0x80010000u, tamain_80010000},")

    # -- refusals, each naming the file and line ---------------------------
    def test_refusals_name_file_and_line(self):
        cases = [
            ("odd address", "\nvoid tamain_80010002(CPU* cpu) {}\n", "a.cpp:2: tamain_80010002: address 80010002 is not word-aligned"),
            ("outside the text", "void taend_80043000(CPU* cpu) {}\n", "a.cpp:1: taend_80043000: address 80043000 lies outside taend's text"),
            ("below the text", "void boot_8000fffc(CPU* cpu) {}\n", "a.cpp:1: boot_8000fffc: address 8000fffc lies outside"),
            ("seven digits", "void tamain_8001000(CPU* cpu) {}\n", "a.cpp:1: a definition names 'tamain_8001000'"),
            ("upper-case digits", "void tamain_8001000C(CPU* cpu) {}\n", "a.cpp:1: a definition names 'tamain_8001000C'"),
            ("static", "static void tamain_80010000(CPU* cpu) {}\n", "a.cpp:1: tamain_80010000 is defined static or inline"),
            ("in a namespace", "namespace {\nvoid tamain_80010000(CPU* cpu) {}\n}\n", "a.cpp:2: tamain_80010000 is defined inside a namespace"),
            ("defined twice", "void tamain_80010000(CPU* cpu) {}\n\nvoid tamain_80010000(CPU* cpu) {}\n", "a.cpp:3: tamain_80010000 is already defined at a.cpp:1"),
            ("unreadable", "void tamain_80010000(CPU* cpu) const {}\n", "a.cpp:1: tamain_80010000(CPU*) is followed by 'const {}'"),
            ("copy named twice", "void tamain_80010000(CPU* cpu) {}\nvoid tamain_80010010(CPU* cpu) {}\n"
                                 "TA_COPIES(tamain_80010000, taos_80010000);\nTA_COPIES(tamain_80010010, taos_80010000);\n",
             "taos_80010000 is already a copy of tamain_80010000"),
            ("copy also written", "void tamain_80010000(CPU* cpu) {}\nvoid taos_80010000(CPU* cpu) {}\n"
                                  "TA_COPIES(tamain_80010000, taos_80010000);\n",
             "a.cpp:3: taos_80010000 is both written and declared a copy of tamain_80010000"),
            ("copy of nothing", "\nTA_COPIES(tamain_80010000, taos_80010000);\n", "a.cpp:2: TA_COPIES: tamain_80010000 has no definition"),
            ("copy outside the text", "void tamain_80010000(CPU* cpu) {}\nTA_COPIES(tamain_80010000, boot_80038000);\n",
             "a.cpp:2: boot_80038000: address 80038000 lies outside boot's text"),
        ]
        for what, src, message in cases:
            with self.subTest(what):
                self.refused({"a.cpp": src}, message)

    def test_copies_is_read_only_at_the_start_of_a_line(self):
        src = """
            void tamain_80010000(CPU* cpu) {}
            // TA_COPIES(tamain_80010000, taos_80010000);
            /* TA_COPIES(tamain_80010000, taos_80010004); */
            int x; TA_COPIES(tamain_80010000, taos_80010008);
            TA_COPIES(tamain_80010000,
                      taos_8001000c);
            """
        table = self.listed({"a.cpp": src}, "taos")
        self.assertEqual(table.strip(), "{0x8001000cu, tamain_80010000},")

    # -- records and roles ---------------------------------------------------
    TOY_H = """
        #include "calls_ToyLib.h"
        struct ToyLib { TA_CALL_SLOTS(ToyLib) uint32_t counter; };
        """
    TOY_CPP = """
        #include "toy.h"
        const ToyLib kTestexeToyLib = { TA_CALL_SLOTS_OF(kTestexeToyLib) .counter = 0x80100000 };
        const ToyLib kTestexfToyLib = {
            TA_CALL_SLOTS_OF(kTestexfToyLib)
            .counter = 0x80100010,
        };
        namespace toy {
        // adds one to the counter
        void bump(CPU* cpu, const ToyLib& lib) {}
        TA_LIB_COPIES(toy::bump, testexe_80010100, testexf_80010200);
        void twice(CPU* cpu, const ToyLib& lib) {}
        TA_LIB_COPIES(toy::twice, testexe_80010140, pending(testexf_80010240));
        }  // namespace toy
        void testexe_80010180(CPU* cpu) {}
        TA_COPIES(ToyLib::get, testexe_80010180, testexf_80010280);
        """
    TOY_MODULES = ["testexe=80010000-80200000", "testexf=80010000-80200000"]

    def test_a_new_record_type_needs_no_change_to_the_generator(self):
        rc, err, out = self.run_gen({"toy.h": self.TOY_H, "toy.cpp": self.TOY_CPP}, self.TOY_MODULES)
        self.assertEqual(rc, 0, err)
        f = out["tables_testexf.cpp"]
        self.assertIn("void testexf_80010200(CPU* cpu) { toy::bump(cpu, kTestexfToyLib); }", f)
        self.assertIn("{0x80010200u, testexf_80010200}", f)
        self.assertIn("{0x80010280u, testexe_80010180}", f)
        # The pending copy is not listed, and its slot stops naming its address.
        self.assertNotIn("0x80010240u, ", f)
        self.assertIn("NativeFn ta_slot_testexf_80010240 = missing_testexf_80010240;", f)
        self.assertIn("rt_missing_call(cpu, 0x80010240u)", f)
        calls = out["calls_ToyLib.h"]
        self.assertIn("#define TA_CALL_SLOTS_ToyLib NativeFn* bump; NativeFn* get; NativeFn* twice;", calls)
        self.assertIn("#define TA_CALL_SLOTS_OF_kTestexfToyLib .bump = &ta_slot_testexf_80010200, "
                      ".get = &ta_slot_testexf_80010280, .twice = &ta_slot_testexf_80010240,", calls)
        self.assertIn("void testexe_80010100(CPU*);", out["routines.h"])

    def test_one_body_may_stand_twice_in_an_executable(self):
        # The same code at two addresses of one executable: both are listed,
        # and the role's slot takes the first.
        src = self.TOY_CPP.replace("TA_LIB_COPIES(toy::bump, testexe_80010100, testexf_80010200);",
                                   "TA_LIB_COPIES(toy::bump, testexe_80010100, testexe_80010120, testexf_80010200);")
        rc, err, out = self.run_gen({"toy.h": self.TOY_H, "toy.cpp": src}, self.TOY_MODULES)
        self.assertEqual(rc, 0, err)
        f = out["tables_testexe.cpp"]
        self.assertIn("void testexe_80010120(CPU* cpu) { toy::bump(cpu, kTestexeToyLib); }", f)
        self.assertIn("{0x80010100u, testexe_80010100}", f)
        self.assertIn("{0x80010120u, testexe_80010120}", f)
        self.assertIn(".bump = &ta_slot_testexe_80010100,", out["calls_ToyLib.h"])
        # Copies of a role written apart still may not share an executable.
        src = self.TOY_CPP.replace("TA_COPIES(ToyLib::get, testexe_80010180, testexf_80010280);",
                                   "void testexe_800101c0(CPU* cpu) {}\n"
                                   "TA_COPIES(ToyLib::get, testexe_80010180, testexe_800101c0);")
        rc, err, _ = self.run_gen({"toy.h": self.TOY_H, "toy.cpp": src}, self.TOY_MODULES)
        self.assertNotEqual(rc, 0)
        self.assertIn("names two copies in testexe", err)

    def test_a_role_an_executable_has_no_copy_of_stops_naming_the_role(self):
        src = self.TOY_CPP.replace("TA_COPIES(ToyLib::get, testexe_80010180, testexf_80010280);",
                                   "TA_COPIES(ToyLib::get, testexe_80010180);")
        rc, err, out = self.run_gen({"toy.h": self.TOY_H, "toy.cpp": src}, self.TOY_MODULES)
        self.assertEqual(rc, 0, err)
        self.assertIn('rt_fatal("testexf has no copy of ToyLib::get")', out["tables_testexf.cpp"])
        self.assertIn(".get = &ta_absent_testexf_ToyLib_get,", out["calls_ToyLib.h"])

    def test_record_refusals(self):
        cases = [
            ("role with no entry written", "TA_COPIES(ToyLib::get, testexe_80010180, testexf_80010280);",
             "TA_COPIES(ToyLib::get, testexe_80010190, testexf_80010280);",
             "TA_COPIES of a role needs exactly one of its names written by hand, found 0"),
            ("role declared twice", "TA_COPIES(ToyLib::get, testexe_80010180, testexf_80010280);",
             "TA_COPIES(ToyLib::get, testexe_80010180);\nvoid testexe_800101c0(CPU* cpu) {}\n"
             "TA_COPIES(ToyLib::get, testexe_800101c0);", "role ToyLib::get is already declared"),
            ("entry in an executable without a record", "TA_LIB_COPIES(toy::bump, testexe_80010100, testexf_80010200);",
             "TA_LIB_COPIES(toy::bump, testexe_80010100, tamain_80010200);", "tamain has no ToyLib record"),
            ("entry named twice", "TA_LIB_COPIES(toy::twice, testexe_80010140, pending(testexf_80010240));",
             "TA_LIB_COPIES(toy::twice, testexe_80010100);", "testexe_80010100 is already an entry of bump"),
            ("entry also written by hand", "void testexe_80010180(CPU* cpu) {}",
             "void testexe_80010180(CPU* cpu) {}\nvoid testexe_80010100(CPU* cpu) {}",
             "testexe_80010100 is generated for toy::bump and also defined"),
            ("body not in the file", "TA_LIB_COPIES(toy::bump,", "TA_LIB_COPIES(toy::bumps,",
             "this file must define the body once"),
            ("body unqualified", "TA_LIB_COPIES(toy::bump,", "TA_LIB_COPIES(bump,",
             "the first name must be the body as namespace::body"),
            ("record without its slots", "const ToyLib kTestexeToyLib = { TA_CALL_SLOTS_OF(kTestexeToyLib)",
             "const ToyLib kTestexeToyLib = {", "kTestexeToyLib must begin with TA_CALL_SLOTS_OF(kTestexeToyLib)"),
            ("pending copy written", "pending(testexf_80010240)", "pending(testexf_80010200)",
             "testexf_80010200 is named pending but is written"),
        ]
        for what, old, new, message in cases:
            with self.subTest(what):
                src = self.TOY_CPP.replace(old, new)
                self.assertNotEqual(src, self.TOY_CPP)
                rc, err, _ = self.run_gen({"toy.h": self.TOY_H, "toy.cpp": src}, self.TOY_MODULES)
                self.assertNotEqual(rc, 0, what)
                self.assertIn(message, err)
                self.assertRegex(err, r"toy\.cpp:\d+: ")

    def test_a_role_can_name_routines_written_apart(self):
        src = self.TOY_CPP + """
            void testexe_80010400(CPU* cpu) {}
            void testexf_80010500(CPU* cpu) {}
            TA_ROLE(ToyLib::stub, testexe_80010400, testexf_80010500);
            """
        rc, err, out = self.run_gen({"toy.h": self.TOY_H, "toy.cpp": src}, self.TOY_MODULES)
        self.assertEqual(rc, 0, err)
        self.assertIn(".stub = &ta_slot_testexf_80010500,", out["calls_ToyLib.h"])
        self.assertIn("{0x80010500u, testexf_80010500}", out["tables_testexf.cpp"])
        bad = src.replace("TA_ROLE(ToyLib::stub, testexe_80010400, testexf_80010500);",
                          "TA_ROLE(ToyLib::stub, testexe_80010400, testexf_80010504);")
        rc, err, _ = self.run_gen({"toy.h": self.TOY_H, "toy.cpp": bad}, self.TOY_MODULES)
        self.assertNotEqual(rc, 0)
        self.assertIn("TA_ROLE names testexf_80010504, which is not written (name it pending)", err)

    def test_records_keep_no_routine_by_hand(self):
        cases = [
            ("slot in a record", ".counter = 0x80100000 };", ".counter = 0x80100000, .x = &TA_SLOT(testexe_80010100) };",
             "kTestexeToyLib names a routine by hand (TA_SLOT)"),
        ]
        for what, old, new, message in cases:
            with self.subTest(what):
                src = self.TOY_CPP.replace(old, new)
                rc, err, _ = self.run_gen({"toy.h": self.TOY_H, "toy.cpp": src}, self.TOY_MODULES)
                self.assertNotEqual(rc, 0)
                self.assertIn(message, err)
        header = self.TOY_H.replace("uint32_t counter;", "uint32_t counter; NativeFn* other;")
        rc, err, _ = self.run_gen({"toy.h": header, "toy.cpp": self.TOY_CPP}, self.TOY_MODULES)
        self.assertNotEqual(rc, 0)
        self.assertIn("toy.h:3: struct ToyLib holds a NativeFn field by hand", err)

    # -- patched routines ----------------------------------------------------
    def test_patched_bodies_can_be_shared_copies(self):
        rc, err, out = self.run_gen({"a.cpp": """
            void tamain_80010000_orig(CPU* cpu) {}
            TA_COPIES(tamain_80010000_orig, taos_80010100_orig);
            void tamain_80010000(CPU* cpu) { hook_stub(cpu, h, tamain_80010000_orig, g); }
            void taos_80010100(CPU* cpu) { hook_stub(cpu, h, TA_FN(taos_80010100_orig), g); }
            """})
        self.assertEqual(rc, 0, err)
        taos = out["tables_taos.cpp"]
        self.assertIn("void taos_80010100_orig(CPU* cpu) { tamain_80010000_orig(cpu); }", taos)
        self.assertIn("{0x80010100u, taos_80010100}", taos)
        self.assertNotIn("_orig}", taos)
        self.assertIn("void taos_80010100_orig(CPU*);", out["routines.h"])

    def test_patched_bodies_and_routines_do_not_mix_in_one_copy_list(self):
        self.refused({"a.cpp": "void tamain_80010000_orig(CPU* cpu) {}\n"
                               "TA_COPIES(tamain_80010000_orig, taos_80010100);\n"},
                     "a.cpp:2: TA_COPIES mixes patched bodies (_orig) with routines")

    def test_unchanged_output_is_not_rewritten(self):
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "a.cpp")
            with open(src, "w") as f:
                f.write("void tamain_80010000(CPU* cpu) {}\n")
            out = os.path.join(d, "out")
            cmd = [sys.executable, GEN, "--executables", EXES, "--out-dir", out, src]
            subprocess.run(cmd, check=True)
            t = os.path.join(out, "tables_tamain.cpp")
            os.utime(t, (1, 1))
            subprocess.run(cmd, check=True)
            self.assertEqual(os.stat(t).st_mtime, 1)


if __name__ == "__main__":
    unittest.main()

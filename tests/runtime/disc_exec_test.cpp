// KVLZ unpacking, the boot executable from the disc and the executable switch.
#include "disc_test_kit.h"
#include "tests/kit/guest_kit.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/iso9660.h"
#include "runtime/log.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <random>

using fixture::Bytes;

namespace {

void put32(uint32_t addr, uint32_t v) { sw(addr, v); }

// A hand-made KVLZ block at 0x80001000 for a stream laid out by the test:
// stub at 0x80000100, output top `out`, input top `in`.
void block(uint32_t out, uint32_t in, uint32_t size = 0x77, uint32_t entry = 0x80012340) {
  put32(0x80000100, 0x3C048000);
  put32(0x80000104, 0x34841000);
  put_bytes(0x80001000, "KVLZ", 4);
  put32(0x80001004, out);
  put32(0x80001008, size);
  put32(0x8000100C, in);
  put32(0x80001018, entry);
}

// Writes a stream (as read: first byte highest) ending at `top`.
void stream(uint32_t top, const Bytes& s) {
  for (size_t i = 0; i < s.size(); ++i) sb(top - uint32_t(i), s[i]);
}

class Kvlz : public GuestTest {};

TEST_F(Kvlz, FlagByteZeroHoldsEightLiterals) {
  // Eight literals, then a group whose one match (32 copies of the last
  // byte) brings the output down to meet the input.
  Bytes s = {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 29, 0x00};
  const uint32_t top = 0x80050100;
  const uint32_t ahead = 8 + 32 - uint32_t(s.size());  // written minus read
  stream(top - ahead, s);
  block(top, top - ahead);
  uint32_t size = 0;
  EXPECT_EQ(kvlz_unpack(0x80000100, &size), 0x80012340u);
  EXPECT_EQ(size, 0x77u);
  // The first literal is the top byte.
  EXPECT_EQ(get_str(top - 7, 8), "hgfedcba");
  for (uint32_t i = 8; i < 40; ++i) EXPECT_EQ(lbu(top - i), uint32_t('h')) << i;
}

struct MatchCase {
  const char* what;
  Bytes items;          // after the flag byte 0x01 (first item a match)
  uint32_t above;       // how far above the output position the copy comes from
  uint32_t length;
};

class KvlzMatch : public GuestTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(KvlzMatch, CopiesFromAboveByteByByte) {
  const MatchCase& c = GetParam();
  // Output top 0x80060400; above it a known pattern to copy from.
  const uint32_t top = 0x80060400;
  for (uint32_t i = 1; i <= 300; ++i) sb(top + i, uint8_t(i * 7 + 3));
  sb(top + 1, 0xEE);
  // The match under test, then one of 32 bytes that brings the output down
  // to meet the input: in = out - (written - read).
  Bytes s = {0x03};
  s.insert(s.end(), c.items.begin(), c.items.end());
  s.push_back(29);
  s.push_back(0x00);
  uint32_t in = top - (c.length + 32 - uint32_t(s.size()));
  stream(in, s);
  block(top, in);
  ASSERT_NE(kvlz_unpack(0x80000100, nullptr), 0u);
  for (uint32_t k = 0; k < c.length; ++k) {
    uint32_t dst = top - k;
    // Byte-by-byte: the source of byte k is dst + above, which for short
    // offsets is a byte this match wrote itself.
    uint32_t src = dst + c.above;
    uint8_t want = src > top ? uint8_t(src - top == 1 ? 0xEE : (src - top) * 7 + 3)
                             : lbu(src);
    ASSERT_EQ(lbu(dst), want) << c.what << " byte " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Matches, KvlzMatch,
    ::testing::Values(MatchCase{"offset 0x05 copies from 6 above", {0, 0x05}, 6, 3},
                      MatchCase{"offset 0x81 0x00 copies from 257 above", {0, 0x81, 0x00}, 257, 3},
                      MatchCase{"length byte 29 copies 32 bytes", {29, 0x40}, 0x41, 32},
                      MatchCase{"offset 0 repeats the last byte", {10, 0x00}, 1, 13}));

TEST_F(Kvlz, NoAddressInstructionsIsNoBlock) {
  block(0x80050007, 0x80040008);
  put32(0x80000104, 0x24840000);  // addiu, not ori
  uint32_t size = 0xDEAD;
  EXPECT_EQ(kvlz_unpack(0x80000100, &size), 0u);
  EXPECT_EQ(size, 0xDEADu);
  block(0x80050007, 0x80040008);
  put_bytes(0x80001000, "KVLX", 4);
  EXPECT_EQ(kvlz_unpack(0x80000100, &size), 0u);
}

TEST_F(Kvlz, RoundTripsRandomAndStructuredPayloads) {
  std::mt19937 rng(5);
  const size_t sizes[] = {1, 2, 3, 17, 4096, 65537, 1536 * 1024};
  for (size_t n : sizes) {
    for (int kind = 0; kind < 3; ++kind) {
      guest_reset();
      Bytes payload = kind == 1 ? fixture::structured_payload(n, uint32_t(n))
                                : Bytes(n);
      if (kind != 1)
        for (auto& b : payload) b = uint8_t(rng());
      fixture::PackedExe exe = fixture::packed_exe(payload, 0x80010000, 0x80010000, 0, kind == 2);
      put_bytes(exe.text, exe.file.data() + 2048, exe.file.size() - 2048);
      uint32_t size = 0;
      ASSERT_EQ(kvlz_unpack(exe.stub, &size), 0x80010000u) << n << " kind " << kind;
      EXPECT_EQ(size, n);
      ASSERT_EQ(std::memcmp(g_ram + 0x10000, payload.data(), n), 0) << n << " kind " << kind;
    }
  }
}

TEST_F(Kvlz, HostileBlocksStayInsideRam) {
  struct Case {
    const char* what;
    uint32_t out, in;
    Bytes s;
  } cases[] = {
      // A match from above the top of RAM.
      {"source past the end", 0x801FFFFA, 0x801FFF00, {0x01, 0xFF, 0xFF, 0xFF}},
      // Output runs below address 0 while the input stays below it.
      {"output below zero", 0x80000004, 0x80000002, {0x01, 0xFF, 0x00}},
      // Input below zero: the stream runs off the bottom of RAM.
      {"input below zero", 0x80100000, 0x80000001, {0x00, 1}},
  };
  for (const Case& c : cases) {
    guest_reset();
    stream(c.in, c.s);
    block(c.out, c.in);
    EXPECT_EQ(kvlz_unpack(0x80000100, nullptr), 0u) << c.what;
  }
}

// Boot executables on a disc of their own.
class BootExe : public GuestTest {
 protected:
  void TearDown() override { g_disc.close(); }
  std::string image(const Bytes* boot) { return write_cue_image("boot", "img", boot); }
  BootModule module;
};

TEST_F(BootExe, LoadsUnpacksAndNamesTheModule) {
  Bytes boot = boot_exe();
  ASSERT_TRUE(g_disc.open(image(&boot)));
  uint32_t entry = 0, gp = 0, size = 0;
  const char* name = nullptr;
  ASSERT_EQ(load_boot_exe(entry, gp, size, name), nullptr);
  EXPECT_EQ(entry, kBootEntry);
  EXPECT_EQ(gp, kBootGp);
  EXPECT_EQ(size, 0x9000u);
  EXPECT_STREQ(name, "testexe");
  Bytes payload = boot_payload(0x9000, 7);
  EXPECT_EQ(std::memcmp(g_ram + 0x10000, payload.data(), payload.size()), 0);
}

TEST_F(BootExe, RefusesWithTheReasons) {
  const char* not_found = "KVUS_708.13 not found";
  const char* not_packed = "KVUS_708.13 is not the packed executable this build expects";
  const char* not_built = "executable differs from the recompiled build (wrong region or revision?)";
  Bytes plain = fixture::plain_exe(Bytes(64, 1), 0x80010000, 0x80010000, 0);
  Bytes bad_magic = boot_exe();
  bad_magic[7] = 'X';
  Bytes short_file(100, 'K');
  Bytes other_entry = boot_exe(0x80010800);
  Bytes huge_text = boot_exe();
  huge_text[24] = 0;  // loaded at 0x801FF000: the text reaches past main RAM
  huge_text[25] = 0xF0;
  huge_text[26] = 0x1F;
  struct Case {
    const char* what;
    const Bytes* file;
    const char* reason;
  } cases[] = {
      {"no boot file", nullptr, not_found},
      {"shorter than its header", &short_file, not_found},
      {"no KV-X EXE magic", &bad_magic, not_found},
      {"entry code without the block", &plain, not_packed},
      {"no translated function at the entry", &other_entry, not_built},
      {"text past main RAM", &huge_text, not_packed},
  };
  for (const Case& c : cases) {
    guest_reset();
    ASSERT_TRUE(g_disc.open(image(c.file))) << c.what;
    uint32_t entry = 0, gp = 0, size = 0;
    const char* name = nullptr;
    const char* r = load_boot_exe(entry, gp, size, name);
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_STREQ(r, c.reason) << c.what;
  }
}

TEST_F(BootExe, BootFileLargerThanRamIsRefusedBeforeReading) {
  // The directory claims 3 MB: nothing of that size is allocated or read.
  Bytes boot = boot_exe();
  std::string cue = image(&boot);
  Bytes bin = fixture::slurp("boot/img.bin");
  // Patch the size of the root record of KVUS_708.13 in the raw image and
  // recompute nothing: the reader never gets as far as the sector checks.
  ASSERT_TRUE(g_disc.open(cue));
  uint32_t first = 0, size = 0;
  ASSERT_TRUE(iso_find("KVUS_708.13", &first, &size));
  g_disc.close();
  for (size_t s = 18; s < 19; ++s) {
    uint8_t* dir = &bin[s * fixture::kRaw + 24];
    for (size_t o = 0; o + 33 < 2048; o += dir[o] ? dir[o] : 2048) {
      if (!dir[o]) break;
      if (dir[o + 32] == 13 && std::memcmp(dir + o + 33, "KVUS_708.13;1", 13) == 0) {
        uint32_t big = 3 * 1024 * 1024;
        std::memcpy(dir + o + 10, &big, 4);
      }
    }
  }
  fixture::write_file("boot/img.bin", bin);
  ASSERT_TRUE(g_disc.open(cue));
  uint32_t entry, gp, n;
  const char* name;
  EXPECT_STREQ(load_boot_exe(entry, gp, n, name),
               "KVUS_708.13 is not the packed executable this build expects");
}

// The executable switch, run inside this process with a return point like main's.
class Switch : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    g_exec_armed = false;
  }
  void TearDown() override { g_exec_armed = false; }
  BootModule module;
};

TEST_F(Switch, MovesTextZeroFillsAndReturnsToTheTopLevel) {
  // Text of 13 bytes (not a multiple of 4) and a zero fill of 10 bytes (rounded up to 12).
  Bytes text = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  Bytes exe = fixture::plain_exe(text, 0x80030001, kSecondEntry, 0x80020000, 0x80040000, 10);
  put_bytes(kSwitchImage, exe.data(), exe.size());
  for (uint32_t i = 0; i < 16; ++i) sb(0x80040000 + i, 0xCC);
  sb(0x80030000, 0xAA);
  sb(0x8003000E, 0xBB);
  g_cpu.a0() = kSwitchImage;
  g_cpu.a1() = 0x801F0000;
  if (setjmp(g_exec_jmp) == 0) {
    g_exec_armed = true;
    exec_trampoline(&g_cpu);
  }
  EXPECT_EQ(get_bytes(0x80030001, 13), text);
  EXPECT_EQ(lbu(0x80030000), 0xAAu);
  EXPECT_EQ(lbu(0x8003000E), 0xBBu);
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(lbu(0x80040000 + i), 0u) << i;
  EXPECT_EQ(lbu(0x8004000C), 0xCCu);
  // No block at the header pc: the executable is entered as it is.
  EXPECT_EQ(g_exec.entry, kSecondEntry);
  EXPECT_EQ(g_exec.gp, 0x80020000u);
  EXPECT_EQ(g_exec.sp, 0x801F0000u);
  EXPECT_EQ(g_exec.a0, 1u);
  EXPECT_EQ(g_exec.a1, 0u);
  EXPECT_NE(last_log_line().find("exec: 80030001+d stub 80010700 -> ? entry 80010700 (0 bytes) "
                                 "gp=80020000 sp=801f0000"),
            std::string::npos)
      << last_log_line();
}

TEST_F(Switch, UnpacksAPackedExecutableAndNamesTheResidentOne) {
  Bytes exe = boot_exe();
  put_bytes(kSwitchImage, exe.data(), exe.size());
  g_cpu.a0() = kSwitchImage;
  g_cpu.a1() = 0;
  if (setjmp(g_exec_jmp) == 0) {
    g_exec_armed = true;
    exec_trampoline(&g_cpu);
  }
  EXPECT_EQ(g_exec.entry, kBootEntry);
  EXPECT_EQ(g_exec.sp, 0x801FFF00u);
  const char* name = nullptr;
  EXPECT_NE(dispatch_lookup(0x80010000, &name), nullptr);
  EXPECT_STREQ(name, "testexe");
  EXPECT_NE(last_log_line().find("-> testexe entry 80010600 (9000 bytes)"), std::string::npos)
      << last_log_line();
}

using SwitchDeath = Switch;

TEST_F(SwitchDeath, BufferWithoutMagicIsFatal) {
  g_cpu.a0() = kSwitchImage;
  EXPECT_EXIT(exec_trampoline(&g_cpu), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(read_file("tarecomp.log").find("exec: buffer 80100000 holds no KV-X EXE"),
            std::string::npos);
}

TEST_F(SwitchDeath, SwitchBeforeTheReturnPointIsFatal) {
  Bytes exe = second_exe();
  put_bytes(kSwitchImage, exe.data(), exe.size());
  g_cpu.a0() = kSwitchImage;
  EXPECT_EXIT(exec_trampoline(&g_cpu), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(read_file("tarecomp.log").find("exec outside the top-level loop"), std::string::npos);
}

TEST_F(SwitchDeath, TextReachingOutsideRamIsFatal) {
  Bytes exe = fixture::plain_exe(Bytes(16, 1), 0x801FFFF8, kSecondEntry, 0);
  put_bytes(kSwitchImage, exe.data(), exe.size());
  g_cpu.a0() = kSwitchImage;
  EXPECT_EXIT(exec_trampoline(&g_cpu), ::testing::ExitedWithCode(1), "");
}

TEST_F(Switch, HugeZeroFillStopsAtTheEndOfRam) {
  Bytes exe = fixture::plain_exe(Bytes(4, 1), 0x80030000, kSecondEntry, 0, 0x80000000, 0xFFFFFFFF);
  put_bytes(kSwitchImage, exe.data(), exe.size());
  g_cpu.a0() = kSwitchImage;
  if (setjmp(g_exec_jmp) == 0) {
    g_exec_armed = true;
    exec_trampoline(&g_cpu);
  }
  EXPECT_EQ(g_exec.entry, kSecondEntry);
}

TEST(ExecTrampoline, RecognisesTheLoaderPrologue) {
  guest_reset();
  static const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
  for (int i = 0; i < 4; ++i) sw(kLoaderAddr + 4 * i, prologue[i]);
  EXPECT_TRUE(is_exec_trampoline(kLoaderAddr));
  EXPECT_TRUE(is_exec_trampoline(kLoaderAddr & 0x1FFFFFFF));
  EXPECT_FALSE(is_exec_trampoline(kLoaderAddr + 4));
  EXPECT_FALSE(is_exec_trampoline(0x1FC00000));
  sw(kLoaderAddr + 12, 0);
  EXPECT_FALSE(is_exec_trampoline(kLoaderAddr));
}

}  // namespace

#include <cstring>

#include "runtime/guest_text.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

using MemTest = GuestTest;

TEST_F(MemTest, MainRamMirrorsAndAlignsDown) {
  sw(0x80000004, 0x11223344);
  EXPECT_EQ(lw(0x80200004), 0x11223344u);  // mirror
  EXPECT_EQ(lw(0x00600004), 0x11223344u);
  EXPECT_EQ(lw(0xA0000004), 0x11223344u);
  EXPECT_EQ(lw(0x00000006), 0x11223344u);  // aligned down
  EXPECT_EQ(lhu(0x80000007), 0x1122u);
  EXPECT_EQ(lbu(0x80000007), 0x11u);
  sh(0x80000005, 0xBEEF);
  EXPECT_EQ(lw(0x80000004), 0x1122BEEFu);
}

TEST_F(MemTest, SignedLoadsExtend) {
  sw(0x80000100, 0x8001FF80);
  EXPECT_EQ(lb(0x80000100), 0xFFFFFF80u);
  EXPECT_EQ(lbu(0x80000100), 0x80u);
  EXPECT_EQ(lh(0x80000102), 0xFFFF8001u);
  EXPECT_EQ(lhu(0x80000102), 0x8001u);
  EXPECT_EQ(lb(0x80000101), 0xFFFFFFFFu);
}

TEST_F(MemTest, IsolatedCacheDropsOnlyMainRamStores) {
  sw(0x80001000, 0xAAAAAAAA);
  g_isolate_cache = 1;
  sw(0x80001000, 0x12345678);
  sb(0x80001000, 0x12);
  sh(0x80001000, 0x1234);
  EXPECT_EQ(lw(0x80001000), 0xAAAAAAAAu);
  sw(0x1F800010, 0x55);
  EXPECT_EQ(lw(0x1F800010), 0x55u);
  sw(0x80800000, 0x66);
  EXPECT_EQ(lw(0x80800000), 0x66u);
}

TEST_F(MemTest, ScratchpadAndExtensionRam) {
  sw(0x1F8003FC, 0xCAFEF00D);
  EXPECT_EQ(lw(0x9F8003FC), 0xCAFEF00Du);
  EXPECT_EQ(g_scratch[0x3FC], 0x0Du);
  EXPECT_EQ(lw(0x1F800400), 0u);  // past the scratchpad: unmapped
  sw(0x80FFFFFC, 0x01020304);
  EXPECT_EQ(g_ext_ram[kExtRamSize - 4], 0x04u);
  EXPECT_EQ(lhu(0x80FFFFFE), 0x0102u);
  sb(0x80800003, 0x7F);
  EXPECT_EQ(lbu(0x00800003), 0x7Fu);
  EXPECT_EQ(lw(0x80800000), 0x7F000000u);
  EXPECT_EQ(lw(0x80000000), 0u);  // not main RAM
}

TEST_F(MemTest, UnalignedWordsFollowLittleEndianRules) {
  sw(0x80000200, 0x44332211);
  sw(0x80000204, 0x88776655);
  // An unaligned load at 0x201 is lwr at the address, lwl at address + 3.
  for (uint32_t k = 0; k < 4; ++k) {
    uint32_t a = 0x80000200 + k;
    uint32_t v = lwl(a + 3, lwr(a, 0xDEADBEEF));
    uint32_t expect = 0;
    for (int i = 0; i < 4; ++i) expect |= uint32_t(0x11 * (k + i + 1)) << (8 * i);
    EXPECT_EQ(v, expect) << k;
  }
  EXPECT_EQ(lwl(0x80000200, 0xAABBCCDD), 0x11BBCCDDu);
  EXPECT_EQ(lwr(0x80000203, 0xAABBCCDD), 0xAABBCC44u);

  // An unaligned store at 0x801 is swr at the address, swl at address + 3.
  sw(0x80000800, 0);
  sw(0x80000804, 0);
  swr(0x80000801, 0xA1B2C3D4);
  swl(0x80000804, 0xA1B2C3D4);
  EXPECT_EQ(lw(0x80000800), 0xB2C3D400u);
  EXPECT_EQ(lw(0x80000804), 0x000000A1u);
}

TEST_F(MemTest, RegistersKeptByTheMap) {
  EXPECT_EQ(lw(0x1F801060), 0x00000B88u);
  sw(0x1F801060, 0x888);
  EXPECT_EQ(lw(0x1F801060), 0x888u);
  sw(0x1F801020, 0x31125);
  EXPECT_EQ(lw(0xBF801020), 0x31125u);
  EXPECT_EQ(lhu(0x1F801022), 0x3u);
  sw(0xFFFE0130, 0x1E988);
  EXPECT_EQ(lw(0xFFFE0130), 0x1E988u);
}

TEST_F(MemTest, UnmappedRegions) {
  EXPECT_EQ(lw(0x1F000000), 0xFFFFFFFFu);  // expansion region reads all ones
  EXPECT_EQ(lhu(0x1F7FFFFE), 0xFFFFu);
  EXPECT_EQ(lbu(0x1F400000), 0xFFu);
  EXPECT_EQ(lw(0xBFC00000), 0u);  // BIOS ROM
  EXPECT_EQ(lw(0x1F801040), 0xFFu);  // controller port: nothing received
  EXPECT_EQ(lw(0x1F802000), 0u);
  sw(0x1F802000, 5);
  EXPECT_EQ(lw(0x1F802000), 0u);
  EXPECT_EQ(lw(0x10000000), 0u);
}

TEST_F(MemTest, InterruptRegistersThroughTheMap) {
  irq_raise(IRQ_VBLANK);
  irq_raise(IRQ_DMA);
  EXPECT_EQ(lw(0x1F801070), 0x9u);
  sw(0x1F801074, 0xFFFF);
  EXPECT_EQ(lhu(0x1F801074), 0x7FFu);
  sh(0x1F801070, 0xFFFE);  // a halfword write acknowledges bit 0 only
  EXPECT_EQ(lw(0x1F801070), 0x8u);
}

TEST_F(MemTest, SoundRegistersSplitWordsAndOddBytes) {
  sw(0x1F801C00, 0xBBBBAAAA);
  EXPECT_EQ(lhu(0x1F801C00), 0xAAAAu);
  EXPECT_EQ(lhu(0x1F801C02), 0xBBBBu);
  sh(0x1F801D80, 0x3FFF);
  EXPECT_EQ(lbu(0x1F801D81), 0x3Fu);
  EXPECT_EQ(lbu(0x1F801D80), 0xFFu);
  EXPECT_EQ(lhu(0x1F801D81), 0x3Fu);  // a halfword at an odd address too
}

using MemCdrom = cdtest::CdromTest;

// Wider reads of the CD-ROM registers take a register and the one after it,
// from the address read, not from an aligned one.
TEST_F(MemCdrom, HalfwordAtOffsetOneCombinesResponseAndData) {
  command(0x0E, {0x00});
  setloc(16);
  send(0x06);  // ReadN
  ASSERT_EQ(next().code, 3);
  ack();
  ASSERT_EQ(next().code, 1);  // sector 16 ready
  ack();
  reg_write(3, 0, 0x80);  // into the data FIFO
  for (int i = 0; i < 4; ++i) lbu(0x1F801802);  // past the sector number: 0xA4, 0xB1 follow
  send(0x01);  // Getstat: its answer waits in the response FIFO
  while (!(status() & 0x20) && g_events[EV_CDROM_RESPONSE] != kIdle)
    run_to(g_events[EV_CDROM_RESPONSE]);
  ASSERT_TRUE(status() & 0x20);
  EXPECT_EQ(lhu(0x1F801801), 0xA422u);  // data byte over the status byte (reading)
  EXPECT_FALSE(status() & 0x20) << "the response byte was taken";
  EXPECT_EQ(lbu(0x1F801802), 0xB1u) << "and one data byte";

  // A halfword write at offset 1 is one write of the command register.
  ack();
  sh(0x1F801801, 0x0301);  // Getstat again
  EXPECT_EQ(status() & 0x83, 0x80) << "busy, index still 0";
}

}  // namespace

namespace {

struct TextCase {
  const char* what;
  uint32_t addr;
  size_t cap;
  const char* expect;
};

TEST_F(MemTest, GuestTextReadsOnlyTheGamesViewOfMainAndExtensionRam) {
  const char kText[] = "HELLO";
  for (uint32_t i = 0; i < sizeof kText; ++i) sb(0x80001000 + i, uint8_t(kText[i]));
  for (uint32_t a = 0x801ffffc; a != 0x80200000; ++a) sb(a, 'M');  // main RAM's last bytes
  sb(0x80200000, 'X');                                             // its mirror's first, the same as 0x80000000
  for (uint32_t a = 0x80fffffd; a != 0x81000000; ++a) sb(a, 'E');  // extension RAM's last bytes
  for (uint32_t i = 0; i < 4; ++i) sb(0x80900000 + i, uint8_t("EXT"[i]));
  const TextCase cases[] = {
      {"kseg0", 0x80001000, 64, "HELLO"},
      {"the user segment's view of it", 0x00001000, 64, ""},
      {"the uncached view of it", 0xa0001000, 64, ""},
      {"cut at the buffer", 0x80001000, 4, "HEL"},
      {"room for the NUL only", 0x80001000, 1, ""},
      {"stops at main RAM's end, not in its mirror", 0x801ffffc, 64, "MMMM"},
      {"a mirror is not read", 0x80200000, 64, ""},
      {"extension RAM", 0x80900000, 64, "EXT"},
      {"stops at extension RAM's end", 0x80fffffd, 64, "EEE"},
      {"past extension RAM", 0x81000000, 64, ""},
      {"scratchpad", 0x1f800000, 64, ""},
      {"the CD-ROM's registers", 0x1f801800, 64, ""},
      {"the BIOS", 0xbfc00000, 64, ""},
  };
  for (const TextCase& c : cases) {
    char buf[64];
    std::memset(buf, '?', sizeof buf);
    size_t n = guest_text(c.addr, buf, c.cap);
    EXPECT_STREQ(buf, c.expect) << c.what;
    EXPECT_EQ(n, std::strlen(c.expect)) << c.what;
  }
  char untouched = '?';
  EXPECT_EQ(guest_text(0x80001000, &untouched, 0), 0u);
  EXPECT_EQ(untouched, '?');
}

}  // namespace

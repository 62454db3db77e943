// The hand-over record in sound RAM through the SPU library's DMA path (the
// wait stands in: the interop tests take the real completion), and the
// executable switch with its loader stub.
#include "handover_test.routines.h"
#include "runtime/exec.h"
#include "runtime/spu.h"
#include "runtime/services.h"
#include "tests/game/common/sdk/spu/spu_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"

#include <csetjmp>
#include <cstring>
#include <optional>

namespace {

constexpr uint32_t kRecord = 0x800c4c30;
constexpr uint32_t kSize = 46016, kCheckAt = 45976;
constexpr uint32_t kTag = 0x54416F73;
constexpr uint32_t kFrames = 0x800c0ab8;

void fill_record(uint32_t seed) {
  for (uint32_t i = 0; i < kSize; ++i) sb(kRecord + i, uint8_t(i * 13 + seed));
}

class HandoverTest : public SpuTest {
 protected:
  void SetUp() override {
    SpuTest::SetUp();
    saved_mode_ = g_original_game;
    wait_.emplace(TA_SLOT(tamain_80085960), 1);
  }
  void TearDown() override {
    g_original_game = saved_mode_;
    wait_.reset();
    SpuTest::TearDown();
  }
  std::optional<StandIn> wait_;
  int saved_mode_ = 0;
};

TEST_F(HandoverTest, ZeroedSoundRamReadsAsAnEmptyRecordWithTheTag) {
  fill_record(1);
  sb(kRecord + kSize, 0xA5);
  guest_call(tamain_80069f1c_orig, {kRecord});
  EXPECT_EQ(lw(kRecord), kTag);
  std::vector<uint8_t> rest = get_bytes(kRecord + 4, kSize - 4);
  EXPECT_EQ(rest, std::vector<uint8_t>(kSize - 4, 0));
  EXPECT_EQ(lbu(kRecord + kSize), 0xA5u);  // 719 blocks exactly: nothing after it
  ASSERT_EQ(wait_->calls().size(), 1u);
  EXPECT_EQ(wait_->calls()[0][0], 1u);
  EXPECT_EQ(lw(kSpuDmaBlocks), 719u);
}

TEST_F(HandoverTest, WriteThenReadKeepsEveryByteAndOneFlippedBitClears) {
  fill_record(7);
  sw(kFrames, 0);
  guest_call(tamain_8006a118_orig, {kRecord});
  std::vector<uint8_t> written = get_bytes(kRecord, kSize);
  EXPECT_EQ(std::memcmp(spu_ram() + 8192, written.data(), kSize), 0);
  EXPECT_EQ(lw(kRecord), kTag);
  // The check value stored is the one the read computes.
  fill_record(99);
  guest_call(tamain_80069f1c_orig, {kRecord});
  EXPECT_EQ(get_bytes(kRecord, kSize), written);
  // One bit of the check value, then one of the data.
  for (uint32_t at : {8192 + kCheckAt, 8192 + 1000u}) {
    spu_ram()[at] ^= 0x10;
    fill_record(5);
    guest_call(tamain_80069f1c_orig, {kRecord});
    EXPECT_EQ(lw(kRecord), kTag) << at;
    EXPECT_EQ(get_bytes(kRecord + 4, kSize - 4), std::vector<uint8_t>(kSize - 4, 0)) << at;
    spu_ram()[at] ^= 0x10;
  }
  // Whole again, it reads back whole.
  guest_call(tamain_80069f1c_orig, {kRecord});
  EXPECT_EQ(get_bytes(kRecord, kSize), written);
}

TEST_F(HandoverTest, WriteAddsTheWholeSecondsOfThisExecutable) {
  struct Case {
    uint32_t frames, seconds;
  } cases[] = {{3599, 59}, {3600, 60}, {59, 0}, {0, 0}, {0xFFFFFFC4, 0xFFFFFFFF}};  // -60 frames
  for (const Case& c : cases) {
    fill_record(3);
    sw(kRecord + 64, 1000);
    sw(kFrames, c.frames);
    guest_call(tamain_8006a118_orig, {kRecord});
    EXPECT_EQ(lw(kRecord + 64), 1000 + c.seconds) << c.frames;
  }
}

TEST_F(HandoverTest, VoicesAreSilencedBeforeTheWrite) {
  for (uint32_t i = 0; i < 24; ++i) {
    sh(kSpuBase + 16 * i, 0x3000 + i);
    sh(kSpuBase + 16 * i + 2, 0x2000 + i);
    sh(kSpuBase + 16 * i + 4, 0x1000 + i);
  }
  std::vector<uint32_t> loud;
  StandIn write(TA_SLOT(tamain_80085a10), kSize, [&](CPU*) {
    for (uint32_t i = 0; i < 24; ++i)
      if (lhu(kSpuBase + 16 * i) || lhu(kSpuBase + 16 * i + 2)) loud.push_back(i);
  });
  guest_call(tamain_8006a118_orig, {kRecord});
  ASSERT_EQ(write.calls().size(), 1u);
  EXPECT_EQ(write.calls()[0][0], kRecord);
  EXPECT_EQ(write.calls()[0][1], kSize);
  EXPECT_TRUE(loud.empty());
  EXPECT_EQ(lhu(kSpuBase + 4), 0x1000u);  // the pitch stays
  EXPECT_EQ(lw(kSpuUnits), 1024u);
  EXPECT_EQ(lw(kSpuMode), 0u);
}

TEST_F(HandoverTest, EachStubRunsItsBodyOnceInEveryMode) {
  StandIn address(TA_SLOT(tamain_8007b548));
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    size_t before = address.calls().size();
    guest_call(tamain_80069f1c, {kRecord});
    guest_call(tamain_8006a118, {kRecord});
    ASSERT_EQ(address.calls().size(), before + 2) << mode;
    EXPECT_EQ(address.calls()[before][0], 8192u);
    EXPECT_EQ(address.calls()[before + 1][0], 8192u);
  }
}

// The executable switch, with a return point like main's.
constexpr uint32_t kStub = 0x8006a278;
constexpr uint32_t kBuffer = 0x800d700c;
constexpr uint32_t kNextStack = 0x800999c0;
constexpr uint32_t kEntry = 0x80030100;

class ExecSwitchTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    g_exec_armed = false;
    // The stub's code as the executable holds it (synthetic after the
    // four words the run time knows it by).
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(kStub + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 7);
  }
  void TearDown() override {
    g_exec_armed = false;
    LibTest::TearDown();
  }
  // A plain executable file in the buffer: text at 0x80030000, no packed block.
  void put_exe(const fixture::Bytes& text) {
    fixture::Bytes exe = fixture::plain_exe(text, 0x80030000, kEntry, 0x80020000);
    put_bytes(kBuffer, exe.data(), exe.size());
  }
};

TEST_F(ExecSwitchTest, TheStackCopyOfTheStubReachesTheRunTimesSwitch) {
  put_exe(fixture::Bytes(64, 0x5A));
  sw(kNextStack, 0x801F0000);
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FF000;
  g_cpu.a0() = kBuffer;
  g_cpu.ra() = kKitRa;
  if (setjmp(g_exec_jmp) == 0) {
    g_exec_armed = true;
    tamain_8006a31c(&g_cpu);
    FAIL() << "the switch came back";
  }
  // The frame is 280 bytes; the copy lies at its sp + 16.
  uint32_t copy = 0x801FF000 - 280 + 16;
  EXPECT_EQ(get_bytes(copy, 256), get_bytes(kStub, 256));
  EXPECT_EQ(g_exec.entry, kEntry);
  EXPECT_EQ(g_exec.sp, 0x801F0000u);
  EXPECT_EQ(g_exec.gp, 0x80020000u);
  EXPECT_EQ(get_bytes(0x80030000, 64), fixture::Bytes(64, 0x5A));
  EXPECT_EQ(g_cpu.sr & 0x404, 0u);  // the critical section is never left
}

TEST_F(ExecSwitchTest, TheStubBodyCopiesTheTextRoundedToWords) {
  struct Case {
    uint32_t size, copied;
  } cases[] = {{0, 0}, {5, 8}, {8, 8}, {0x80000000, 0}};
  for (const Case& c : cases) {
    fixture::Bytes text(16);
    for (size_t i = 0; i < text.size(); ++i) text[i] = uint8_t(0x90 + i);
    put_exe(text);
    sw(kBuffer + 28, c.size);
    for (uint32_t i = 0; i < 16; ++i) sb(0x80030000 + i, 0xEE);
    std::vector<uint32_t> entered;  // sp and a0 as the executable starts
    StandIn entry(kEntry, [&](CPU* cpu) { entered = {cpu->sp(), cpu->a0()}; });
    g_cpu.sp() = 0x801FF000;
    guest_call(tamain_8006a278, {kBuffer, 0x801E0000});
    for (uint32_t i = 0; i < 16; ++i)
      EXPECT_EQ(lbu(0x80030000 + i), i < c.copied ? 0x90 + i : 0xEEu) << c.size << " byte " << i;
    // The start block with the stack from a1 and size 0.
    EXPECT_EQ(entered, (std::vector<uint32_t>{0x801E0000, 1})) << c.size;
  }
}

using ExecSwitchDeathTest = ExecSwitchTest;

TEST_F(ExecSwitchDeathTest, TheStubBodyRefusesWhatTheRunTimesSwitchRefuses) {
  put_exe(fixture::Bytes(16, 1));
  sw(kBuffer, 0x4C494E4B);
  EXPECT_EXIT(guest_call(tamain_8006a278, {kBuffer, 0}), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(read_file("tarecomp.log").find("exec: buffer 800d700c holds no KV-X EXE"),
            std::string::npos);
  // Text that would run round the end of main RAM.
  put_exe(fixture::Bytes(16, 1));
  sw(kBuffer + 24, 0x801FFFF8);
  EXPECT_EXIT(guest_call(tamain_8006a278, {kBuffer, 0}), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(read_file("tarecomp.log").find("reaches outside main RAM"), std::string::npos);
}

// tamenu's switch: the same body on tamenu's record, whose stack word is the
// one its entry kept (the career run takes it from the entry itself).
constexpr uint32_t kTamenuLoader = 0x80030c4c;
constexpr uint32_t kTamenuEntryStackWord = 0x8005674c;

class TamenuSwitchTest : public ExecSwitchTest {
 protected:
  void SetUp() override {
    ExecSwitchTest::SetUp();
    make_resident(tamenu_sig);
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(kTamenuLoader + 4 * i, i < 4 ? prologue[i] : 0x02000000 * i + 3);
  }
};

TEST_F(TamenuSwitchTest, TheCopyRunsTamenusLoaderFromTheStackWithInterruptsOffAndTheKeptStack) {
  put_exe(fixture::Bytes(64, 0x3C));
  sw(kTamenuEntryStackWord, 0x801FFEF0);
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801F7000;
  g_cpu.a0() = kBuffer;
  g_cpu.ra() = kKitRa;
  ASSERT_TRUE(reaches_switch([] { tamenu_80030cf0(&g_cpu); })) << "the switch came back";
  // The 280-byte frame's copy at its sp + 16 is tamenu's loader, not tamain's.
  const uint32_t copy = 0x801F7000 - 280 + 16;
  EXPECT_EQ(get_bytes(copy, 256), get_bytes(kTamenuLoader, 256));
  EXPECT_NE(get_bytes(copy, 256), get_bytes(kStub, 256));
  EXPECT_EQ(g_exec.entry, kEntry);
  EXPECT_EQ(g_exec.sp, 0x801FFEF0u);  // the kept word, not the sp at the switch
  EXPECT_EQ(get_bytes(0x80030000, 64), fixture::Bytes(64, 0x3C));
  EXPECT_EQ(g_cpu.sr & 0x404, 0u);
}

using TamenuSwitchDeathTest = TamenuSwitchTest;

TEST_F(TamenuSwitchDeathTest, ANextExecutableThatCouldNotBeReadEndsInTheRunTimesLine) {
  sw(kTamenuEntryStackWord, 0x801FFF00);
  g_cpu.sp() = 0x801F7000;
  g_cpu.ra() = kKitRa;
  EXPECT_EXIT(guest_call(tamenu_80030cf0, {0}), ::testing::ExitedWithCode(1), "");
  EXPECT_NE(read_file("tarecomp.log").find("exec: buffer 00000000 holds no KV-X EXE"), std::string::npos);
}

}  // namespace

// taend from its entry to the switch on the run time: the libraries
// started, the hand-over record fetched from sound RAM, the next
// executable's file looked up and read from a synthetic ISO 9660 disc
// through taend's CD library and file layer, the record parked again and the
// switch made through the run time's exec trampoline. taend's data is
// synthetic: the file names (as the game writes them, without the disc's
// ";1"), the stack-top word, the loader routine's first words, the
// libraries' register cells.
#include "game/common/cd_engine.h"
#include "game/common/handover.h"
#include "game/taend/taend_data.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "taend_e2e_test.routines.h"
#include "tests/game/spu_kit.h"
#include "tests/game/taend_kit.h"
#include "tests/game/tamenu_kit.h"
#include "tests/game/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"

#include <cstring>
#include <string>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kStackTopWord = 0x80026848, kStackTop = 0x801FF000;
constexpr uint32_t kNextText = 0x80190000, kNextEntry = 0x80190010, kNextGp = 0x80198000;
constexpr uint32_t kFrameCounter = 0x8006a9ec;
constexpr uint32_t kPlayTime = 5000;  // seconds in the parked record

class TaendEndToEnd : public TaendMainTest {
 protected:
  bool watches_other_cells() const override { return false; }
  void SetUp() override {
    TaendMainTest::SetUp();
    g_exec_armed = false;
    std::memset(spu_ram(), 0, kSpuRamSize);
    spu_init();
    // The manager table below the executable, out of the heap's way.
    plant_intr_library(kTaendIntrLib, 0x8000c000, kTaendTableWords, false);
    for (uint32_t i = 0; i < 2048; ++i) next_text_.push_back(uint8_t(i * 7 + 3));
    std::vector<fixture::IsoFile> files = {
        {"GAME.DAT;1", Bytes(128, 1)},
        {"TAMENU.EXE;1", fixture::plain_exe(next_text_, kNextText, kNextEntry, kNextGp)}};
    ASSERT_TRUE(taos_cd::open_disc("taend_e2e_disc", cdtest::image_disc(fixture::iso_image(files))));
    plant_taend_cd();
    // The request layer's start-up request, as taend's data holds it: the
    // drive's status asked first (the identification follows).
    put_bytes(0x80026844, Bytes{0x00, 0x02, 0x16}.data(), 3);
    sb(0x80026840, 0xA0);
    sb(0x80026832, 0);
    sb(0x80026833, 1);
    to_bcd_.emplace(*kTaendCdEngine.to_bcd, taos_cd::small_bcd);
    plant_graphics();
    plant_spu();
    put_str(0x80023938, "\\GAME.DAT");
    put_str(0x80023944, "\\TAMENU.EXE");
    sw(kStackTopWord, kStackTop);
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(0x80011f08 + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
  }
  // A valid record in sound RAM as the career parks it; byte +0x6BF4 says
  // whether the credits run.
  void park(uint8_t credits) {
    Bytes r(kHandoverSize, 0);
    auto put_word = [&r](uint32_t at, uint32_t v) {
      for (uint32_t i = 0; i < 4; ++i) r[at + i] = uint8_t(v >> (8 * i));
    };
    put_word(kHandoverTag, kHandoverTagWord);
    put_word(kHandoverPlayTime, kPlayTime);
    put_word(kHandoverMoney, 123456);
    r[kTaendHandoverCredits] = credits;
    put_word(kHandoverCheck, save_check_value(r.data(), kHandoverCheck));
    std::memcpy(spu_ram() + kHandoverSpuAddress, r.data(), r.size());
  }
  Bytes parked() const {
    return Bytes(spu_ram() + kHandoverSpuAddress, spu_ram() + kHandoverSpuAddress + kHandoverSize);
  }
  static uint32_t word(const Bytes& b, uint32_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
  }
  // The record as parked again: the one that came, its play time grown by
  // the frame counter's whole seconds at the park, a fresh check value.
  void expect_parked(uint32_t frames) {
    const Bytes r = parked();
    EXPECT_EQ(word(r, kHandoverTag), kHandoverTagWord);
    EXPECT_EQ(word(r, kHandoverPlayTime), kPlayTime + frames / 60) << frames << " frames";
    EXPECT_EQ(word(r, kHandoverMoney), 123456u);
    EXPECT_EQ(word(r, kHandoverCheck), save_check_value(r.data(), kHandoverCheck));
  }
  void TearDown() override {
    to_bcd_.reset();
    g_disc.close();
    g_exec_armed = false;
    TaendMainTest::TearDown();
  }
  void plant_graphics() {
    constexpr uint32_t kDriverTable = 0x8000c400, kPrintAt = 0x8000c800;
    plant(kPrintAt, [](CPU*) {});
    const uint32_t slots[][2] = {{2, 0x8001c0d8},  {3, 0x8001b8d8}, {4, 0x8001bfc4},
                                 {6, 0x8001c03c},  {7, 0x8001bd44}, {8, 0x8001bb08},
                                 {11, 0x8001b7f8}, {13, 0x8001c5e8}, {15, 0x8001c738}};
    for (const auto& s : slots) sw(kDriverTable + 4 * s[0], s[1]);
    constexpr uint32_t c = 0x8004116c;
    sw(c, kDriverTable);
    sw(c + 4, kPrintAt);
    for (uint32_t t = 0; t < 3; ++t) {
      sw(c + 0x88 + 4 * t, 1024);
      sw(c + 0x94 + 4 * t, 512);
    }
    sw(c + 0xb4, 0x00ffffff);
    const uint32_t regs[][2] = {{0xdc, 0x1F801810}, {0xe0, 0x1F801814}, {0xe4, 0x1F8010A0},
                                {0xe8, 0x1F8010A4}, {0xec, 0x1F8010A8}, {0xf0, 0x1F8010E0},
                                {0xf4, 0x1F8010E4}, {0xf8, 0x1F8010E8}, {0xfc, 0x1F8010F0}};
    for (const auto& r : regs) sw(c + r[0], r[1]);
    put_str(0x80025510, "gpu reset %s %x");
    put_str(0x8004112c, "gpu-lib");
  }
  void plant_spu() {
    sw(0x800418f0, kSpuBase);
    sw(0x800418f4, kDma4Addr);
    sw(0x800418f8, kDma4Block);
    sw(0x800418fc, kDma4Control);
    sw(0x80041900, 0x1F8010F0);
    sw(0x80041904, kBusWord);
    put_bytes(0x80041930, kSilenceBytes, 16);
    put_str(0x80025be8, "spu: %s");
    put_str(0x80025bf8, "reset timeout");
    put_str(0x80025c08, "busy timeout");
    put_str(0x80025c1c, "status timeout");
  }
  std::optional<StandIn> to_bcd_;
  Bytes next_text_;
};

TEST_F(TaendEndToEnd, ARecordAskingForNoCreditsGoesStraightToTheNextExecutableWithTheRecordParked) {
  park(0);
  uint32_t frames_at_park = 0;
  StandIn park_(TA_SLOT(taend_80011e3c), [&](CPU* cpu) {
    frames_at_park = lw(kFrameCounter);
    taend_80011e3c(cpu);
  });
  ASSERT_TRUE(entry_reaches_switch()) << "taend came back from its entry";
  // The trampoline got the file's buffer (its text moved into place) and
  // the stack-top word as the next executable's stack.
  EXPECT_EQ(g_exec.entry, kNextEntry);
  EXPECT_EQ(g_exec.gp, kNextGp);
  EXPECT_EQ(g_exec.sp, kStackTop);
  EXPECT_EQ(get_bytes(kNextText, uint32_t(next_text_.size())), next_text_);
  ASSERT_EQ(park_.calls().size(), 1u);
  EXPECT_EQ(park_.calls()[0][0], kTaendHandover);
  EXPECT_GT(frames_at_park, 0u);  // the disc's look-ups and reads took blanks
  expect_parked(frames_at_park);
}

}  // namespace

// The race executable from its entry to the switch, on the run time: the
// library start-ups, the game state fetched from sound RAM, the game data,
// resident data, font and sound bank read from a synthetic disc through
// the real CD-ROM device, the first display through the frame-loop runner,
// one mode, then the next executable read, the state parked in sound RAM
// again and the switch through the run time's exec trampoline.
//
// tamain's data is synthetic and plausible (tests/game/tamain/race/
// race_start_kit.h). The disc is an ISO 9660 image of the game data file,
// the resident archive, the font, the sound archive and the next executable.
//
// Stood in, though written and tested on their own, so that the run keeps
// to the start and the hand-over: the kit's card library, opponent list and
// race parameter pieces; in the mode 1 run, the arcade runner.
#include "game/common/engine/handover.h"
#include "game/common/sound/sound_bank.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "race_start_e2e_test.routines.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "tests/game/tamain/race/race_start_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using race_start_kit::kNextStack;

constexpr uint32_t kNextText = 0x80190000, kNextEntry = 0x80190010, kNextGp = 0x80198000;
constexpr uint32_t kStackTop = 0x801FFF00;
constexpr uint32_t kParkedAt = 8192;
constexpr uint32_t kEffectBank = 0x800b4a2c;

class TamainStartEndToEnd : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    g_exec_armed = false;
    spu_init();
    std::memset(spu_ram(), 0, kSpuRamSize);
    cdrom_init();
    race_start_kit::plant_start(0x2000);
    kept_out_.emplace();
    sw(kNextStack, kStackTop);
    for (uint32_t i = 0; i < 2048; ++i) next_text_.push_back(uint8_t(i * 13 + 1));
    next_exe_ = fixture::plain_exe(next_text_, kNextText, kNextEntry, kNextGp);
  }
  void TearDown() override {
    g_exec_armed = false;
    kept_out_.reset();
    g_disc.close();
    cdrom_init();
    LibTest::TearDown();
  }

  void put_disc(bool with_next) {
    std::vector<fixture::IsoFile> files = race_start_kit::start_files();
    if (with_next) files.push_back({"TAOS.EXE;1", next_exe_});
    const std::string dir = "tamain_e2e_disc";
    g_disc.close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ASSERT_TRUE(g_disc.open(cdtest::write_disc(dir, cdtest::image_disc(fixture::iso_image(files)))));
  }

  // A valid record in sound RAM, as the arcade executable parks it, in mode
  // `mode`.
  void park(uint8_t mode) {
    const uint32_t scratch = 0x80120000;
    for (uint32_t i = 0; i < kHandoverSize; i += 4) sw(scratch + i, 0);
    sw(scratch + kHandoverTag, kHandoverTagWord);
    sb(scratch + kHandoverEntryMode, 0);
    sb(scratch + kHandoverRaceMode, mode);
    sh(scratch + kHandoverCamera, 0);
    sb(scratch + kHandoverMusicVolume, 255);
    sb(scratch + kHandoverEffectsVolume, 255);
    sw(scratch + kHandoverPlayTime, 1000);
    sw(scratch + kHandoverCheck, guest_call(tamain_8007aa0c, {scratch, kHandoverCheck}).v0);
    std::memcpy(spu_ram() + kParkedAt, get_bytes(scratch, kHandoverSize).data(), kHandoverSize);
  }

  // Runs tamain from its entry as the run time starts it, under the
  // switch's return point; true when the switch was reached.
  bool run() { return entry_reaches_switch(); }

  Bytes parked() const { return Bytes(spu_ram() + kParkedAt, spu_ram() + kParkedAt + kHandoverSize); }

  Bytes next_text_, next_exe_;
  std::optional<race_start_kit::StartStandIns> kept_out_;
};

TEST_F(TamainStartEndToEnd, ModeZeroRunsFromTheEntryToTheSwitchWithTheRecordParkedAgain) {
  put_disc(true);
  park(0);
  ASSERT_TRUE(run()) << "tamain came back from its entry";

  // The next executable: its whole file in the load area, its text moved,
  // its entry and tamain's stack word handed to the run time.
  EXPECT_EQ(get_bytes(kLoadArea, uint32_t(next_exe_.size())), next_exe_);
  EXPECT_EQ(get_bytes(kNextText, uint32_t(next_text_.size())), next_text_);
  EXPECT_EQ(g_exec.entry, kNextEntry);
  EXPECT_EQ(g_exec.sp, kStackTop);
  EXPECT_EQ(lw(kNextExeName), kArcadeExeFile);

  // What the set-up read: the resident entries 0 and 6, the game data's
  // settings, the effect bank's header and samples.
  EXPECT_EQ(get_str(kLoadingMessage), race_start_kit::kLoadingWords);
  EXPECT_EQ(lbu(kMenuTexts), 0x66u);
  EXPECT_EQ(lbu(kMenuTexts + 0xFF), 0x66u);
  EXPECT_EQ(lw(kEffectBank + kBankMagic), kInstrumentBankMagic);
  EXPECT_EQ(spu_ram()[0x1010], 0xC0);
  // The first display ran its four frames; the defaults were applied.
  EXPECT_EQ(lw(0x8008f8c4), 0u);
  EXPECT_EQ(lw(kFrameStep), 2u);
  EXPECT_EQ(lbu(kViewRecord), 0xB0u);
  EXPECT_EQ(kept_out_->card_start.calls().size(), 1u);
  EXPECT_EQ(kept_out_->card_stop.calls().size(), 1u);

  // The record as parked: tamain's copy with the camera default, the mode
  // byte as it came, a play time grown by the seconds it ran, and a fresh
  // check value over its bytes.
  const Bytes rec = parked();
  EXPECT_EQ(rec, get_bytes(kTamainHandover, kHandoverSize));
  const uint32_t copy = 0x80120000;
  put_bytes(copy, rec.data(), rec.size());
  EXPECT_EQ(lw(copy + kHandoverTag), kHandoverTagWord);
  EXPECT_EQ(lbu(copy + kHandoverRaceMode), 0u);
  EXPECT_EQ(lhu(copy + kHandoverCamera), 214u);
  EXPECT_GE(lw(copy + kHandoverPlayTime), 1000u);
  EXPECT_EQ(lw(copy + kHandoverCheck), guest_call(tamain_8007aa0c, {copy, kHandoverCheck}).v0);
}

TEST_F(TamainStartEndToEnd, ModeOneEntersItsRunnerOnceBetweenTheSetUpAndTheExit) {
  put_disc(true);
  park(1);
  bool set_up = false, exited = false;
  StandIn runner(TA_SLOT(tamain_80027610), [&](CPU*) {
    set_up = get_str(kLoadingMessage) == "NOW LOADING" && lw(0x8008f8c4) == 0;
    exited = get_bytes(kLoadArea, 16) == Bytes(next_exe_.begin(), next_exe_.begin() + 16);
  });
  ASSERT_TRUE(run());
  EXPECT_EQ(runner.calls().size(), 1u);
  EXPECT_TRUE(set_up);
  EXPECT_FALSE(exited);
  EXPECT_EQ(g_exec.entry, kNextEntry);
  EXPECT_EQ(parked()[kHandoverRaceMode], 1);
}

using TamainStartEndToEndDeathTest = TamainStartEndToEnd;

TEST_F(TamainStartEndToEndDeathTest, WithoutTheNextFileTheRunEndsNamingIt) {
  put_disc(false);
  park(0);
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "\"\\\\TAOS\\.EXE\" not found on the disc");
}

}  // namespace

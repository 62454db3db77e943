// The race executable from its entry to the switch, on the run time: the
// library start-ups, the game state fetched from sound RAM, the game data,
// resident data, font and sound bank read from a synthetic disc through
// the real CD-ROM device, the first display through the frame-loop runner,
// one mode, then the next executable read, the state parked in sound RAM
// again and the switch through the run time's exec trampoline.
//
// tamain's data is synthetic and plausible: the kits' library cells (the
// register cells naming the console's registers, the manager and graphics
// driver tables naming tamain's own routines, kept below the executable
// where its entry's clear does not reach), the file names, the screen mode
// table's entry 1 (320 x 240, the second buffer below the first) and the
// loader routine's first words. The disc is an ISO 9660 image of the game
// data file, the resident archive, the font, the sound archive and the
// next executable.
//
// Stood in, though written and tested on their own, so that the run keeps
// to the start and the hand-over: the card library's start-up and shut-down
// (800825b0, 8008261c, 80082680, 8007a564, 8007a674, 80082654), the
// opponent list's clear (8001efac) and the race parameters' save
// (8001f900); in the mode 1 run, the arcade runner.
#include "game/common/engine/handover.h"
#include "game/common/sound/sound_bank.h"
#include "game/common/engine/display_state.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "race_start_e2e_test.routines.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "tests/game/archive_kit.h"
#include "tests/game/cd_lib_kit.h"
#include "tests/game/files_kit.h"
#include "tests/game/gpu_cells_kit.h"
#include "tests/game/pad_cells_kit.h"
#include "tests/game/spu_kit.h"
#include "tests/game/tamain_kit.h"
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
using archive_kit::archive_of;

// Below the executable: the manager's and graphics driver's tables, the CD
// library's names and the graphics print routine's stand-in.
constexpr uint32_t kLowTable = 0x8000c000, kLowDriverTable = 0x8000c400, kLowCdNames = 0x8000d000;
constexpr uint32_t kPrintAt = 0x80003000;

// tamain's data the start-up reads beyond the kits'.
constexpr uint32_t kFontName = 0x8008e1e0, kSoundKey = 0x8008e28c;
constexpr uint32_t kStackReserve = 0x800b1b90;
constexpr uint32_t kLoader = 0x8006a278, kNextStack = 0x800999c0;
constexpr uint32_t kModeTable = 0x800ad8dc;
constexpr uint32_t kPitchTable = 0x8008e5c8, kPanTable = 0x8008e9c8, kVelocityTable = 0x8008e8c8;

constexpr uint32_t kNextText = 0x80190000, kNextEntry = 0x80190010, kNextGp = 0x80198000;
constexpr uint32_t kStackTop = 0x801FFF00;
constexpr uint32_t kParkedAt = 8192;
constexpr uint32_t kEffectBank = 0x800b4a2c;

const char kLoadingWords[] = "NOW LOADING";

// The game data file: no courses, cars or clips; its settings name the
// sound archive.
Bytes game_data_file() {
  Bytes f(72 + 32, 0);
  const std::string settings = std::string("SNDARC=\\SOUND.ARC") + '\0' + '\0';
  f.insert(f.end(), settings.begin(), settings.end());
  return f;
}

// The resident archive: the message texts (the loading message at +0x154)
// as entry 0, the pause and card texts as entry 6, small entries between.
Bytes resident_archive() {
  Bytes messages(0x200, 0);
  for (size_t i = 0; i < 0x154; ++i) messages[i] = uint8_t('a' + i % 26);
  std::memcpy(messages.data() + 0x154, kLoadingWords, sizeof kLoadingWords);
  std::vector<Bytes> entries = {messages};
  for (uint8_t k = 1; k < 6; ++k) entries.push_back(Bytes(16, k));
  entries.push_back(Bytes(0x100, 0x66));
  return archive_of(entries);
}

// The font: a packed block of the 64 x 256 picture of the glyphs.
Bytes font_file() {
  Bytes picture(32768);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 7 >> 3);
  return files_test::packed_block(picture);
}

class TamainStartEndToEnd : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    g_exec_armed = false;
    spu_init();
    std::memset(spu_ram(), 0, kSpuRamSize);
    cdrom_init();
    plant_tamain_intr_cells(kLowTable, false);
    plant_tamain_spu_cells(kLowTable);
    plant_tamain_cd_library(kLowCdNames);
    plant_tamain_pad_cells(true);
    print_.emplace(kPrintAt);
    const GpuDriverSlot slots[9] = {{2, 0x8008890c},  {3, 0x8008810c}, {4, 0x800887f8},
                                    {6, 0x80088870},  {7, 0x80088578}, {8, 0x8008833c},
                                    {11, 0x8008802c}, {13, 0x80088e1c}, {15, 0x80088f6c}};
    plant_gpu_copy_cells(kTamainGpuLib, slots, kLowDriverTable, kPrintAt, "gpu-lib-1");
    // The sound driver's tables: pitches rising by 4 a step, pan and
    // velocity gains 128 a step.
    for (uint32_t i = 0; i < 384; ++i) sh(kPitchTable + 2 * i, 0x1000 + 4 * i);
    for (uint32_t i = 0; i < 128; ++i) sh(kPanTable + 2 * i, 128 * i);
    for (uint32_t i = 0; i < 128; ++i) sh(kVelocityTable + 2 * i, 128 * i);
    // The file layer and the CD engine as the executable's data starts
    // them: no directory held, the root current, the identification asked
    // for (the test read at 00:02:16 in the data mode).
    files_test::plant_read_cases();
    put_str(files_test::kCwd, "/");
    put_str(files_test::kFmtNotFound, "[printf] %s not found (%08x)\n");
    sb(kDirPhase, 0);
    sw(kDirSector, 0xFFFFFFFF);
    sw(files_test::kDirRoot, 0);
    put_answer(kReqPosition, {0x00, 0x02, 0x16});
    sb(kReqMode, 0xA0);
    sb(kRequest, 1);
    sb(kDriveState, 0);
    // The race executable's own data.
    tamain_kit::plant_file_names();
    tamain_kit::plant_mode_setup_data();
    tamain_kit::plant_race_tables();
    put_str(kFontName, "\\FONT.BIN");
    put_str(kSoundKey, "SNDARC");
    sw(kStackReserve, 0x2000);
    const uint16_t mode1[5] = {0, 320, 240, 0, 240};
    for (uint32_t i = 0; i < 5; ++i) sh(kModeTable + kModeEntrySize + 2 * i, mode1[i]);
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(kLoader + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
    sw(kNextStack, kStackTop);
    for (uint32_t i = 0; i < 2048; ++i) next_text_.push_back(uint8_t(i * 13 + 1));
    next_exe_ = fixture::plain_exe(next_text_, kNextText, kNextEntry, kNextGp);
  }
  void TearDown() override {
    g_exec_armed = false;
    print_.reset();
    g_disc.close();
    cdrom_init();
    LibTest::TearDown();
  }

  void put_disc(bool with_next) {
    std::vector<fixture::IsoFile> files = {{"GAME.DAT;1", game_data_file()},
                                           {"RES.ARC;1", resident_archive()},
                                           {"FONT.BIN;1", font_file()},
                                           {"SOUND.ARC;1", archive_of({archive_kit::empty_instrument_bank()})}};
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

  std::optional<StandIn> print_;
  Bytes next_text_, next_exe_;
  // The card library and the race set-up's pieces the run keeps out.
  StandIn card_start_{TA_SLOT(tamain_800825b0)}, card_service_{TA_SLOT(tamain_8008261c)};
  StandIn card_fs_{TA_SLOT(tamain_80082680)}, card_events_{TA_SLOT(tamain_8007a564)};
  StandIn card_events_off_{TA_SLOT(tamain_8007a674)}, card_stop_{TA_SLOT(tamain_80082654)};
  StandIn opponents_clear_{TA_SLOT(tamain_8001efac)}, parameters_save_{TA_SLOT(tamain_8001f900)};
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
  EXPECT_EQ(get_str(kLoadingMessage), "NOW LOADING");
  EXPECT_EQ(lbu(kMenuTexts), 0x66u);
  EXPECT_EQ(lbu(kMenuTexts + 0xFF), 0x66u);
  EXPECT_EQ(lw(kEffectBank + kBankMagic), kInstrumentBankMagic);
  EXPECT_EQ(spu_ram()[0x1010], 0xC0);
  // The first display ran its four frames; the defaults were applied.
  EXPECT_EQ(lw(0x8008f8c4), 0u);
  EXPECT_EQ(lw(kFrameStep), 2u);
  EXPECT_EQ(lbu(kViewRecord), 0xB0u);
  EXPECT_EQ(card_start_.calls().size(), 1u);
  EXPECT_EQ(card_stop_.calls().size(), 1u);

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

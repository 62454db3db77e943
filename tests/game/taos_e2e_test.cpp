// taos's library start-up through the real run time, on a synthetic taos
// data image (plausible, not the disc's: register cells naming the console's
// registers, a manager table and a graphics driver table of taos's own
// routines): main's steps that start the interrupt manager, reset the
// graphics library, start the GTE and start the system module, then frames
// paced by the frame wait with a handler in the system module's list.
// Then taos's whole start-up from its entry at 0x80010000 to the switch to
// the race executable, on a synthetic disc (an ISO 9660 image of the game
// data file, the movie and music files, a sound archive, the title's
// picture archive and the race executable) and a synthetic data image (the
// kits' library cells, file names, keys and the title's tables), with a
// parked record in sound RAM and a scripted pad. Nothing of taos is stood
// in: the CD engine's BCD conversion finds the system module's table
// (synthetic) where the kit plants it in taos's image.
#include "taos_e2e_test.routines.h"
#include "game/common/engine/cd_engine.h"
#include "game/common/engine/handover.h"
#include "game/common/sound/sound_bank.h"
#include "game/taos/taos_data.h"
#include "runtime/bios.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/gte.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "tests/game/archive_kit.h"
#include "tests/game/movie_kit.h"
#include "tests/game/pad_run.h"
#include "tests/game/taos_cd_kit.h"
#include "tests/game/taos_kit.h"
#include "tests/game/taos_sound_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using TaosStartTest = TaosMainTest;

TEST_F(TaosStartTest, MainsLibraryStepsThenEachWaitReturnsOnceABlankWithTheListRun) {
  ASSERT_EQ(g_cpu.sr & 0x401, 0x401u);
  EXPECT_EQ(guest_call(taos_80049d98).v0, kTaosRecord);  // interrupt manager start
  EXPECT_EQ(guest_call(taos_800462c8, {3}).v0, lbu(kTaosGpuState));  // graphics reset, mode 3
  EXPECT_EQ(lbu(kTaosGpuState + 1), 1u);
  EXPECT_EQ(lh(kTaosGpuState + 4), 1024);
  guest_call(taos_80049c30);                              // GTE start
  EXPECT_EQ(gte_cfc2(&g_cpu, 26), 1000u);
  EXPECT_EQ(guest_call(taos_8003a714, {1}).v0, 0u);       // system module start
  EXPECT_EQ(lw(kTaosVblankSlots + 16), 0x8003aa84u);      // its walker in slot 4
  EXPECT_EQ(guest_call(taos_8003a714, {1}).v0, 0xFFFFFFFFu);

  const uint32_t rec = 0x80075780;  // where main keeps its sound tick's record
  sw(rec + 8, kTaosCbA);
  sw(rec + 12, 0xFFFFFFFF);
  guest_call(taos_8003a91c, {rec});

  const uint32_t count = lw(kTaosVblankCount), frames = lw(kTaosFrames), frames2 = lw(kTaosFrames2);
  for (int i = 0; i < 120; ++i) {
    uint32_t before = lw(kTaosVblankCount);
    guest_call(taos_8004a458, {0});
    ASSERT_EQ(lw(kTaosVblankCount) - before, 1u) << "wait " << i;
    ASSERT_EQ(lw(kTaosEndVblank), lw(kTaosVblankCount));
  }
  EXPECT_EQ(lw(kTaosVblankCount) - count, 120u);
  EXPECT_EQ(lw(kTaosFrames) - frames, 120u);
  EXPECT_EQ(lw(kTaosFrames2) - frames2, 120u);
  EXPECT_EQ(g_taos_trace, std::string(120, 'A'));
  EXPECT_EQ(lw(0x800756cc), 0u);  // nothing left unserved
}

// ---------------------------------------------------------------------------
// The start-up end to end.

using Bytes = std::vector<uint8_t>;
using archive_kit::archive_of;

// taos's data: file names, the title's tables, the setting keys, the
// launch table; where taos's code finds them. Their contents are the test's.
constexpr uint32_t kGameDataName = 0x8004b398, kMovieName = 0x8004c938;
constexpr uint32_t kTitleArchiveName = 0x8004b448;
constexpr uint32_t kMusicKey = 0x8004cbc8, kSoundKey = 0x8004cbd4;
constexpr uint32_t kLaunchTable = 0x8004da24;
constexpr uint32_t kAltPictures = 0x8004da78, kNormalPictures = 0x8004da7e, kItemRects = 0x8004daa8;
constexpr uint32_t kCwd = 0x80073c1c;
constexpr uint32_t kHeapSize = 0x80073b70, kHeapStart = 0x80073b74;
constexpr uint32_t kTitleItem = 0x8004dacc;

// Out of the uninitialised data the entry clears: where the test's data
// image puts what taos's data points at (the manager and graphics driver
// tables, the CD library's names) and the launch's file names.
constexpr uint32_t kLowTable = 0x8000c000, kLowDriverTable = 0x8000c400;
constexpr uint32_t kLowCdNames = 0x8000d000, kLowNames = 0x8000e000;

constexpr uint32_t kRaceText = 0x80010000, kRaceEntry = 0x80010040, kRaceGp = 0x80090000;
constexpr uint32_t kRaceStack = 0x801FFF00;
constexpr uint32_t kLoader = 0x80029f40, kNextStack = 0x8005277c;
constexpr uint32_t kParkedAt = 8192;  // the record's place in sound RAM

// A flat picture of w x h pixels: every block's DC 0, no coefficients.
Bytes flat_picture(int16_t w, int16_t h) {
  std::vector<CodedBlock> blocks(size_t((w + 15) / 16 * ((h + 15) / 16) * 6), CodedBlock{0, {}});
  std::vector<uint16_t> unused;
  return encode_picture(w, h, 0x3000, blocks, &unused);
}

// The GameDataFile: no courses, cars or tables, one music clip (its name
// "M01" in both lists); the load finds the settings list after them, which
// names the sound archive and the music file. From +72: the car codes' head
// (32 bytes), the clip's name, its clip record (start 0, 2 sectors), its
// second name, the settings.
Bytes game_data_file() {
  Bytes f(72 + 32, 0);
  f[18] = 1;  // music clips
  const Bytes name = {3, 'M', '0', '1'};
  f.insert(f.end(), name.begin(), name.end());
  const Bytes clip = {0, 0, 0, 0, 2, 0, 0, 0};
  f.insert(f.end(), clip.begin(), clip.end());
  f.insert(f.end(), name.begin(), name.end());
  const std::string settings = std::string("SNDARC=\\SOUND.ARC") + '\0' + "MUSIC=\\MUSIC.XA" + '\0' + '\0';
  f.insert(f.end(), settings.begin(), settings.end());
  return f;
}

class TaosStartEndToEnd : public TaosMainTest {
 protected:
  bool watches_other_cells() const override { return false; }  // the entry's clear reaches them

  void SetUp() override {
    TaosMainTest::SetUp();
    g_exec_armed = false;
    cdrom_init();
    pad_run_begin();
    // The manager and driver tables where the clear leaves them.
    for (uint32_t i = 0; i < 0x40; i += 4) sw(kLowTable + i, lw(kTaosTable + i));
    sw(kTaosTableCell, kLowTable);
    for (uint32_t i = 0; i < 0x40; i += 4) sw(kLowDriverTable + i, lw(kTaosDriverTable + i));
    sw(kTaosGpuCells, kLowDriverTable);
    put_taos_spu_cells();
    sw(kLowTable + 4, lw(kTaosTable + 4));
    plant_taos_mdec_cells();
    plant_taos_pad_cells();
    taos_cd::plant_drive_start(kLowCdNames);
    taos_cd::plant_bcd_table();

    // taos's loader routine as its text holds it: synthetic after the four
    // words the run time knows it by; the race executable's stack.
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(kLoader + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
    sw(kNextStack, kRaceStack);

    // Names, keys and the title's tables in taos's data.
    put_str(kCwd, "/");
    put_str(0x8004b3a4, "heap %08x, %x bytes, to %08x\n");  // main's heap report
    put_str(0x8004b3d0, "%x\n");
    put_str(0x8004b3e4, "heap above the limit\n");
    put_str(kGameDataName, "\\GAME.DAT");  // 12 bytes of taos's data
    put_str(kMovieName, "\\MOVIE.STR");
    put_str(kTitleArchiveName, "\\TITLE.ARC");
    put_str(kSoundKey, "SNDARC");
    put_str(kMusicKey, "MUSIC");
    const char* exes[4] = {"\\TAMAIN.EXE", "\\TAMAIN.EXE", "\\TAMAIN.EXE", "\\TAMAIN.EXE"};
    for (uint32_t i = 0; i < 4; ++i) {
      put_str(kLowNames + 32 * i, exes[i]);
      sw(kLaunchTable + 4 * i, kLowNames + 32 * i);
    }
    // Items 2 x 2 at (0, 320) ... ; their pictures: normal 12 + 2 i, alternate 13 + 2 i.
    for (uint32_t i = 0; i < 4; ++i) {
      sh(kItemRects + 8 * i, (i & 1) * 224);
      sh(kItemRects + 8 * i + 2, 320 + (i >> 1) * 40);
      sh(kItemRects + 8 * i + 4, 224);
      sh(kItemRects + 8 * i + 6, 40);
    }
    for (uint32_t i = 0; i < 4; ++i)
      for (uint32_t m = 0; m < 6; ++m) {
        sb(kNormalPictures + 12 * i + m, 12 + 2 * i);
        sb(kAltPictures + 12 * i + m, 13 + 2 * i);
      }

    // The disc.
    std::vector<Bytes> pictures;
    for (int k = 0; k < 12; ++k) pictures.push_back(flat_picture(160, 160));
    for (int k = 0; k < 8; ++k) pictures.push_back(flat_picture(224, 40));
    Bytes race_text(64, 0);
    for (size_t i = 0; i < race_text.size(); ++i) race_text[i] = uint8_t(0x30 + i);
    race_exe_ = fixture::plain_exe(race_text, kRaceText, kRaceEntry, kRaceGp);
    Bytes image = fixture::iso_image({{"GAME.DAT;1", game_data_file()},
                                      {"MOVIE.STR;1", Bytes(4096, 0x11)},
                                      {"MUSIC.XA;1", Bytes(4096, 0x22)},
                                      {"SOUND.ARC;1", archive_of({archive_kit::empty_instrument_bank()})},
                                      {"TITLE.ARC;1", archive_of(pictures)},
                                      {"TAMAIN.EXE;1", race_exe_}});
    ASSERT_TRUE(taos_cd::open_disc("taos_e2e_disc", cdtest::image_disc(image)));
    movie_first_ = first_sector_of(image, Bytes(16, 0x11));
    music_first_ = first_sector_of(image, Bytes(16, 0x22));
  }

  // The first sector whose user data (+24 of a Mode 2 Form 1 sector) begins
  // with `lead`.
  static uint32_t first_sector_of(const Bytes& image, const Bytes& lead) {
    for (size_t s = 0; (s + 1) * fixture::kRaw <= image.size(); ++s)
      if (std::equal(lead.begin(), lead.end(), image.begin() + long(s * fixture::kRaw + 24))) return uint32_t(s);
    ADD_FAILURE() << "file not in the image";
    return 0;
  }

  void TearDown() override {
    g_exec_armed = false;
    pad_run_end();
    g_disc.close();
    cdrom_init();
    TaosMainTest::TearDown();
  }

  // A valid record in sound RAM where the hand-over write leaves it.
  void park(uint32_t first_run) {
    const uint32_t scratch = 0x80120000;
    for (uint32_t i = 0; i < kHandoverSize; i += 4) sw(scratch + i, 0);
    sw(scratch + kHandoverTag, kHandoverTagWord);
    sb(scratch + kHandoverMusicVolume, 255);
    sb(scratch + kHandoverEffectsVolume, 255);
    sb(scratch + kHandoverFirstRun, first_run);
    sw(scratch + kHandoverCheck, guest_call(taos_8003ae00, {scratch, kHandoverCheck}).v0);
    std::memcpy(spu_ram() + kParkedAt, get_bytes(scratch, kHandoverSize).data(), kHandoverSize);
  }
  Bytes race_exe_;
  uint32_t movie_first_ = 0, music_first_ = 0;
};

TEST_F(TaosStartEndToEnd, MainReachesTheTitleItemTwoLaunchesTheRaceExecutableWithTheRecordParked) {
  park(1);
  // The pad: nothing for a while, then down (item 0 to 2), then cross.
  int reads = 0;
  StandIn pad(TA_SLOT(taos_800105d0), [&](CPU* cpu) {
    ++reads;
    if (reads == 60) pad_report({0x00, 0x41, 0xBF, 0xFF});
    if (reads == 62) pad_report({0x00, 0x41, 0xFF, 0xFF});
    if (reads == 70) pad_report({0x00, 0x41, 0xFF, 0xBF});
    taos_800105d0(cpu);
  });
  // The title's load, counted on its way through.
  int title_loads = 0;
  StandIn title(TA_SLOT(taos_800111c4), [&](CPU* cpu) {
    ++title_loads;
    taos_800111c4(cpu);
  });
  pad_report({0x00, 0x41, 0xFF, 0xFF});
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  // From its entry, through taos's table.
  ASSERT_TRUE(reaches_switch([] { guest_call_at(0x80010000, {0, 0}); })) << "taos came back";
  // The switch: the race executable entered with its gp and the stack taos
  // gives it, its text in place.
  EXPECT_EQ(g_exec.entry, kRaceEntry);
  EXPECT_EQ(g_exec.gp, kRaceGp);
  EXPECT_EQ(g_exec.sp, kRaceStack);
  EXPECT_EQ(get_bytes(kRaceText, 4), (Bytes{0x30, 0x31, 0x32, 0x33}));

  // The parked volumes applied: 255 x 16,384 / 255 and 255 x 32,767 / 255.
  EXPECT_EQ(lw(0x8004f754), 16384u);
  EXPECT_EQ(lhu(0x8004f758), 32767u);

  // Main's files: the movie clips' base and the music file's first sector
  // from the look-up, the front-end bank set up at 0x80075858 with its
  // samples in sound RAM at 0x1010.
  EXPECT_EQ(lw(0x8004f768), movie_first_);
  EXPECT_EQ(lw(kTaosCdEngine.music_file_sector), music_first_);
  EXPECT_EQ(lw(0x80075858 + kBankMagic), kInstrumentBankMagic);
  EXPECT_EQ(lw(0x80075858 + kBankSampleBase), 0x1010u);
  EXPECT_EQ(spu_ram()[0x1010], 0xC0);
  EXPECT_EQ(spu_ram()[0x1010 + 31], 0xC0 + 31);

  // The title was loaded once and ran on the pad until the cross chose item
  // 2 (down from item 0).
  EXPECT_EQ(title_loads, 1);
  EXPECT_EQ(lw(kTitleItem), 2u);
  EXPECT_GT(reads, 70);

  // Sound RAM holds the record taos wrote: its tag, the first-run byte kept,
  // the race kind cleared, and a check value that matches its bytes.
  Bytes parked(spu_ram() + kParkedAt, spu_ram() + kParkedAt + kHandoverSize);
  EXPECT_EQ(parked, get_bytes(kTaosHandover, kHandoverSize));
  const uint32_t copy = 0x80120000;
  put_bytes(copy, parked.data(), parked.size());
  EXPECT_EQ(lw(copy + kHandoverTag), kHandoverTagWord);
  EXPECT_EQ(lbu(copy + kHandoverFirstRun), 1u);
  EXPECT_EQ(lbu(copy + kHandoverRaceKind), 0u);
  EXPECT_EQ(lbu(copy + kHandoverMusicVolume), 255u);
  EXPECT_EQ(lw(copy + kHandoverCheck), guest_call(taos_8003ae00, {copy, kHandoverCheck}).v0);
}

}  // namespace

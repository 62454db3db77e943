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
#include "runtime/exec.h"
#include "runtime/gte.h"
#include "runtime/spu.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/game/taos/taos_title_run_kit.h"

#include <cstring>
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
using TaosStartEndToEnd = TaosTitleRun;
using namespace taos_title_run;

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
  // From its entry, through taos's table.
  ASSERT_TRUE(run_to_switch()) << "taos came back";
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

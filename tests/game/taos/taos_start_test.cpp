// taos's entry and main, and the small routines of its start-up: the sound
// tick, the volumes, the CD-audio attenuation, the controller-settings
// defaults, the movie-file look-up and the front-end sound bank. Every
// record, table and file position here is synthetic; the libraries main
// starts are stood in, as are the first-run scene and the mode loop.
#include "game/common/engine/handover.h"
#include "game/taos/taos_data.h"
#include "taos_start_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/taos/taos_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kHeapSize = 0x80073b70, kHeapStart = 0x80073b74;
constexpr uint32_t kEffectLevel = 0x8004f754, kCdVolume = 0x8004f758;
constexpr uint32_t kCdLeft = 0x1F801DB0, kCdRight = 0x1F801DB2;
constexpr uint32_t kPadDefaults[3] = {0x80052434, 0x80052440, 0x80052450};
constexpr uint32_t kScratch = 0x80120000;  // where a test builds a record before main fetches it

class TaosStartUpTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    // The 40 default controller-settings bytes of taos's data: 0x40 + i.
    for (uint32_t i = 0; i < 40; ++i)
      sb(i < 9    ? kPadDefaults[0] + i
         : i < 25 ? kPadDefaults[1] + i - 9
                  : kPadDefaults[2] + i - 25,
         0x40 + i);
    sw(kHeapStart, 0x80080000);
    sw(kHeapSize, 0x100000);
  }

  // Every routine main calls, logged; those a test runs for real are left out.
  void stand_in_main(SlotLog& s, bool real_settings = false) {
    s.add(TA_SLOT(taos_80040d60), "crt");
    s.add(TA_SLOT(taos_8004b328), "printf");
    s.add(TA_SLOT(taos_80049d98), "intr");
    s.add(TA_SLOT(taos_80042c48), "cd");
    s.add(TA_SLOT(taos_8003cb5c), "sound");
    s.add(TA_SLOT(taos_8004084c), "card_bios");
    s.add(TA_SLOT(taos_800408b8), "card_bios2");
    s.add(TA_SLOT(taos_8003a6d0), "pad");
    s.add(TA_SLOT(taos_8004091c), "card_fs");
    s.add(TA_SLOT(taos_800462c8), "gpu_reset");
    s.add(TA_SLOT(taos_800425b8), "mdec_reset");
    s.add(TA_SLOT(taos_80049c30), "gte");
    s.add(TA_SLOT(taos_8003a714), "sysmod");
    s.add(TA_SLOT(taos_8003a898), "card_events");
    if (!real_settings) s.add(TA_SLOT(taos_80029a1c), "handover_read");
    s.add(TA_SLOT(taos_8003a91c), "vblank_insert", 0, [this](CPU*) {
      tick_fn_ = lw(0x80075788);
      tick_priority_ = lw(0x8007578c);
    });
    s.add(TA_SLOT(taos_8003cc0c), "seq_start");
    s.add(TA_SLOT(taos_8003cbd8), "driver_rate");
    s.add(TA_SLOT(taos_8003ccac), "seq_rate");
    s.add(TA_SLOT(taos_8003ccbc), "reverb");
    s.add(TA_SLOT(taos_8003ce6c), "reverb_on");
    if (!real_settings) {
      s.add(TA_SLOT(taos_8001017c), "volumes");
      s.add(TA_SLOT(taos_80029ab8), "pad_defaults");
    } else {
      s.add(TA_SLOT(taos_8003cb0c), "seq_volume");
    }
    s.add(TA_SLOT(taos_80029ba4), "game_data");
    s.add(TA_SLOT(taos_80029d04), "movie_file");
    s.add(TA_SLOT(taos_80010f68), "bank");
    s.add(TA_SLOT(taos_80029d84), "music_file");
    s.add(TA_SLOT(taos_8003a9a8), "cd_input");
    s.add(TA_SLOT(taos_800106a0), "scene", 0,
          [this](CPU*) { first_run_at_scene_ = lbu(kTaosHandover + kHandoverFirstRun); });
    s.add(TA_SLOT(taos_800109a0), "movie");
    s.add(TA_SLOT(taos_8003ce9c), "reverb_volume");
    s.add(TA_SLOT(taos_800117a8), "mode_loop");
  }

  uint32_t tick_fn_ = 0, tick_priority_ = 0, first_run_at_scene_ = 0xFF;
};

// ---------------------------------------------------------------------------
// The entry. Its clear of taos's uninitialised data reaches cells of the
// other executables, so these tests run without the taos kit's poison.

class TaosEntryTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    make_resident(taos_sig);
  }
};

TEST_F(TaosEntryTest, EntryClearsTheDataAreaWithTheWordBelowItAndCallsMain) {
  sw(0x80075774, 0x11111111);
  sw(0x80075778, 0x22222222);  // below the area's start 0x8007577c, cleared all the same
  sw(0x8007577c, 0x33333333);
  sw(0x80100000, 0x44444444);
  sw(0x801b5770, 0x55555555);
  sw(0x801b5774, 0x66666666);  // the area's end: kept
  SlotLog s;
  s.add(TA_SLOT(taos_80040d98), "heap");
  s.add(TA_SLOT(taos_8001022c), "main");
  guest_call(taos_80010000, {7, 0x80001234});
  EXPECT_EQ(lw(0x80075774), 0x11111111u);
  for (uint32_t at : {0x80075778u, 0x8007577cu, 0x80100000u, 0x801b5770u})
    EXPECT_EQ(lw(at), 0u) << std::hex << at;
  EXPECT_EQ(lw(0x801b5774), 0x66666666u);
  EXPECT_EQ(s.log, (std::vector<std::string>{"heap", "main"}));
  EXPECT_EQ(s.first("main")[0], 7u);
  EXPECT_EQ(s.first("main")[1], 0x80001234u);
  // The start-up record: constants, the area's size, the arguments, the stack.
  EXPECT_EQ(lw(0x8004da08), 0x3B398u);
  EXPECT_EQ(lw(0x8004da10), 0x27D9Cu);
  EXPECT_EQ(lw(0x8004da18), 0x13FFF8u);  // 0x801b5774 - 0x8007577c
  EXPECT_EQ(lw(0x8004da1c), 7u);
  EXPECT_EQ(lw(0x8004da20), 0x80001234u);
  EXPECT_EQ(lw(0x8004d9dc), kKitSp);
  EXPECT_EQ(lw(0x8004d9e0), kKitRa);
}

TEST_F(TaosEntryTest, EntryKeepsTheCallersRegistersAndTakesTheStackOverride) {
  sw(0x80073b6c, 0x801F0000);
  uint32_t main_sp = 0;
  SlotLog s;
  s.add(TA_SLOT(taos_80040d98), "heap");
  s.add(TA_SLOT(taos_8001022c), "main", 0, [&](CPU* cpu) { main_sp = cpu->sp(); });
  for (int i = 0; i < 8; ++i) g_cpu.s(i) = 0x1000 + uint32_t(i);
  g_cpu.sp() = 0x801FFE00;
  g_cpu.ra() = kKitRa;
  taos_80010000(
      &g_cpu);  // the override is never given back: the entry does not return on the console
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(lw(0x8004d9e4 + 4 * i), 0x1000 + i);
  EXPECT_EQ(lw(0x8004d9dc), 0x801FFE00u);  // the caller's stack, kept
  EXPECT_EQ(main_sp, 0x801F0000u - 32);    // main runs below the override and the entry's frame
}

// ---------------------------------------------------------------------------
// Main.

TEST_F(TaosStartUpTest, MainFollowsItsStepsInOrder) {
  sb(kTaosHandover + kHandoverRaceKind, 9);
  SlotLog s;
  stand_in_main(s);
  guest_call(taos_8001022c, {1, 0});
  EXPECT_EQ(s.log,
            (std::vector<std::string>{
                "crt",           "printf",        "printf",        "intr",         "cd",
                "sound",         "card_bios",     "card_bios2",    "pad",          "card_fs",
                "gpu_reset",     "mdec_reset",    "gte",           "sysmod",       "card_events",
                "handover_read", "vblank_insert", "seq_start",     "driver_rate",  "seq_rate",
                "reverb",        "reverb_on",     "volumes",       "pad_defaults", "pad_defaults",
                "game_data",     "movie_file",    "bank",          "music_file",   "cd_input",
                "scene",         "movie",         "reverb_volume", "mode_loop"}));
  // The arguments the steps name.
  using A = std::array<uint32_t, 4>;
  EXPECT_EQ(s.args[1], (A{0x8004b3a4, 0x80080000, 0x100000, 0x80180000}));  // start, size, end
  EXPECT_EQ(s.args[2][0], 0x8004b3d0u);
  EXPECT_EQ(s.args[2][1], 0x28730u);
  EXPECT_EQ(s.first("card_bios")[0], 0u);
  EXPECT_EQ(s.first("gpu_reset")[0], 3u);
  EXPECT_EQ(s.first("mdec_reset")[0], 0u);
  EXPECT_EQ(s.first("sysmod")[0], 1u);
  EXPECT_EQ(s.first("handover_read")[0], kTaosHandover);
  EXPECT_EQ(s.first("vblank_insert")[0], 0x80075780u);
  EXPECT_EQ(tick_fn_, 0x80010154u);
  EXPECT_EQ(tick_priority_, 0xFFFFFFFFu);
  EXPECT_EQ(s.first("driver_rate")[0], 60u);
  EXPECT_EQ(s.first("seq_rate")[0], 60u);
  EXPECT_EQ(s.first("reverb")[0], 4u);
  EXPECT_EQ(s.first("reverb_on")[0], 1u);
  EXPECT_EQ(s.a0s[23], kTaosHandover + 27522);  // the first controller's settings
  EXPECT_EQ(s.a0s[24], kTaosHandover + 27563);  // the second's
  EXPECT_EQ(s.first("game_data"), (A{0x8004b398, 0x801b1770, 0x4000, s.first("game_data")[3]}));
  EXPECT_EQ(s.first("bank")[0], 0u);
  EXPECT_EQ(s.first("cd_input")[0], 1u);
  EXPECT_EQ(s.first("reverb_volume")[0], 0x2AAAu);
  EXPECT_EQ(s.first("reverb_volume")[1], 0x2AAAu);
  // The race kind is cleared; the first-run byte is set before the scene.
  EXPECT_EQ(lbu(kTaosHandover + kHandoverRaceKind), 0u);
  EXPECT_EQ(first_run_at_scene_, 1u);
  EXPECT_EQ(lbu(kTaosHandover + kHandoverFirstRun), 1u);
}

TEST_F(TaosStartUpTest, FirstRunByteOneSkipsTheSceneAndMovie) {
  sb(kTaosHandover + kHandoverFirstRun, 1);
  SlotLog s;
  stand_in_main(s);
  guest_call(taos_8001022c, {1, 0});
  std::vector<std::string> tail(s.log.end() - 4, s.log.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"music_file", "cd_input", "reverb_volume", "mode_loop"}));
  EXPECT_EQ(lbu(kTaosHandover + kHandoverFirstRun), 1u);
}

TEST_F(TaosStartUpTest, AHeapEndAboveTheLimitAddsAThirdReportLine) {
  struct Case {
    uint32_t start, size;
    int lines;
  } cases[] = {{0x801b5780, 0x3A780, 2},  // ends at 0x801eff00 exactly
               {0x801b5780, 0x3A784, 3}};
  for (const Case& c : cases) {
    sw(kHeapStart, c.start);
    sw(kHeapSize, c.size);
    SlotLog s;
    stand_in_main(s);
    guest_call(taos_8001022c, {1, 0});
    int lines = 0;
    for (const std::string& n : s.log) lines += n == "printf";
    EXPECT_EQ(lines, c.lines) << std::hex << c.size;
    if (c.lines == 3) {
      EXPECT_EQ(s.args[3][0], 0x8004b3e4u);
    }
  }
}

// The record as the hand-over read fetches it: the sound-RAM transfer stood
// in by a copy of the record a test built at kScratch.
class TaosStartRecordTest : public TaosStartUpTest {
 protected:
  void run_main() {
    SlotLog s;
    stand_in_main(s, true);
    s.add(TA_SLOT(taos_8003b93c), "spu_address");
    s.add(TA_SLOT(taos_8003b954), "spu_mode");
    s.add(TA_SLOT(taos_800453e8), "spu_read", 0, [](CPU* cpu) {
      for (uint32_t i = 0; i < cpu->a1(); i += 4) sw(cpu->a0() + i, lw(kScratch + i));
    });
    s.add(TA_SLOT(taos_80045448), "spu_wait");
    guest_call(taos_8001022c, {1, 0});
    seq_volume_ = s.first("seq_volume");
    log_ = s.log;
  }
  // A valid record at kScratch with the given volumes and first-run byte.
  void park(uint32_t music, uint32_t effects, uint32_t first_run) {
    for (uint32_t i = 0; i < kHandoverSize; i += 4) sw(kScratch + i, 0);
    sw(kScratch + kHandoverTag, kHandoverTagWord);
    sb(kScratch + kHandoverMusicVolume, music);
    sb(kScratch + kHandoverEffectsVolume, effects);
    sb(kScratch + kHandoverFirstRun, first_run);
    sw(kScratch + kHandoverCheck, guest_call(taos_8003ae00, {kScratch, kHandoverCheck}).v0);
  }
  std::array<uint32_t, 4> seq_volume_{};
  std::vector<std::string> log_;
};

TEST_F(TaosStartRecordTest, ADamagedRecordComesBackClearedSilentAndWithPadDefaults) {
  park(255, 255, 1);
  sb(kScratch + 100, 1);  // damage after the check value was taken
  sw(kEffectLevel, 0x1234);
  sh(kCdVolume, 0x1234);
  run_main();
  EXPECT_EQ(lw(kTaosHandover + kHandoverTag), kHandoverTagWord);
  EXPECT_EQ(lbu(kTaosHandover + 100), 0u);
  EXPECT_EQ(lbu(kTaosHandover + kHandoverMusicVolume), 0u);
  EXPECT_EQ(lw(kEffectLevel), 0u);
  EXPECT_EQ(lhu(kCdVolume), 0u);
  EXPECT_EQ(lhu(kCdLeft), 0u);
  EXPECT_EQ(lhu(kCdRight), 0u);
  EXPECT_EQ(seq_volume_[0], 0u);
  // Both controllers get their defaults: the flag, then bytes 0x40 ... 0x67.
  for (uint32_t pad : {kTaosHandover + kHandoverPad1, kTaosHandover + kHandoverPad2}) {
    EXPECT_EQ(lbu(pad), 1u);
    for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(lbu(pad + 1 + i), 0x40 + i) << i;
  }
  // The cleared record's first-run byte is 0: the scene and movie play.
  EXPECT_NE(std::find(log_.begin(), log_.end(), "scene"), log_.end());
}

TEST_F(TaosStartRecordTest, AValidRecordKeepsItsVolumesAndSkipsTheFirstRun) {
  park(255, 255, 1);
  run_main();
  EXPECT_EQ(lw(kEffectLevel), 16384u);  // 255 x 16,384 / 255
  EXPECT_EQ(lhu(kCdVolume), 32767u);    // 255 x 32,767 / 255
  EXPECT_EQ(lhu(kCdLeft), 32767u);
  EXPECT_EQ(lhu(kCdRight), 32767u);
  EXPECT_EQ(seq_volume_[0], 16384u);
  EXPECT_EQ(seq_volume_[1], 0u);
  EXPECT_EQ(std::find(log_.begin(), log_.end(), "scene"), log_.end());
  EXPECT_EQ(std::find(log_.begin(), log_.end(), "movie"), log_.end());
}

// ---------------------------------------------------------------------------
// The small start-up routines.

TEST_F(TaosStartUpTest, VolumesScaleTheTwoBytes) {
  struct Case {
    uint32_t music, effects, level, cd, seq;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {255, 255, 16384, 32767, 16384},
      {128, 51, 3276, 16447, 8224},  // 51 x 16,384 / 255 = 3,276.8; 128 x 32,767 / 255 = 16,447.9
      {1, 254, 16319, 128, 64},      // 254 x 16,384 / 255 = 16,319.7; 32,767 / 255 = 128.5
  };
  for (const Case& c : cases) {
    sb(kTaosHandover + kHandoverMusicVolume, c.music);
    sb(kTaosHandover + kHandoverEffectsVolume, c.effects);
    StandIn seq(TA_SLOT(taos_8003cb0c));
    guest_call(taos_8001017c);
    EXPECT_EQ(lw(kEffectLevel), c.level) << c.effects;
    EXPECT_EQ(lhu(kCdVolume), c.cd) << c.music;
    EXPECT_EQ(lhu(kCdLeft), c.cd) << c.music;
    EXPECT_EQ(lhu(kCdRight), c.cd) << c.music;
    ASSERT_EQ(seq.calls().size(), 1u);
    EXPECT_EQ(seq.calls()[0][0], c.seq) << c.music;
    EXPECT_EQ(seq.calls()[0][1], 0u);
  }
}

TEST_F(TaosStartUpTest, CdAttenuationShiftsTheCellArithmeticallyAndKeepsIt) {
  struct Case {
    uint32_t cell, shift, out;
  } cases[] = {
      {32767, 15, 0},       {0x8000, 15, 0xFFFF},   // -32,768 >> 15 = -1
      {0xFFFF, 15, 0xFFFF},                         // -1 stays -1
      {32767, 1, 16383},    {32767, 32 + 2, 8191},  // only the low five bits of the count
      {32767, 0, 32767},
  };
  for (const Case& c : cases) {
    sh(kCdVolume, c.cell);
    guest_call(taos_800299fc, {c.shift});
    EXPECT_EQ(lhu(kCdLeft), c.out) << c.cell << " >> " << c.shift;
    EXPECT_EQ(lhu(kCdRight), c.out) << c.cell << " >> " << c.shift;
    EXPECT_EQ(lhu(kCdVolume), c.cell);
  }
}

TEST_F(TaosStartUpTest, PadDefaultsFillAnUnsetRecordByteExactAndKeepASetOne) {
  const uint32_t pad = 0x80130003;  // unaligned, as in the record
  for (uint32_t i = 0; i < 43; ++i) sb(pad - 1 + i, 0xEE);
  sb(pad, 0);
  guest_call(taos_80029ab8, {pad});
  EXPECT_EQ(lbu(pad - 1), 0xEEu);
  EXPECT_EQ(lbu(pad), 1u);
  for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(lbu(pad + 1 + i), 0x40 + i) << i;
  EXPECT_EQ(lbu(pad + 41), 0xEEu);

  for (uint32_t i = 0; i < 41; ++i) sb(pad + i, 0x90 + i);  // set flag 0x90
  guest_call(taos_80029ab8, {pad});
  for (uint32_t i = 0; i < 41; ++i) EXPECT_EQ(lbu(pad + i), 0x90 + i) << i;
}

TEST_F(TaosStartUpTest, SoundTickCommitsThenStepsTheSequencer) {
  SlotLog s;
  s.add(TA_SLOT(taos_8003becc), "commit");
  s.add(TA_SLOT(taos_8003c79c), "sequencer");
  guest_call(taos_80010154);
  EXPECT_EQ(s.log, (std::vector<std::string>{"commit", "sequencer"}));
}

TEST_F(TaosStartUpTest, FrontEndBankLoadsTheArchiveEntry) {
  StandIn load(TA_SLOT(taos_8002aea4));
  guest_call(taos_80010f68, {7});
  ASSERT_EQ(load.calls().size(), 1u);
  const StandIn::Call& c = load.calls()[0];
  EXPECT_EQ(c[0], 0x80075858u);
  EXPECT_EQ(c[1], 0x1010u);
  EXPECT_EQ(c[2], 0x8017175cu);
  EXPECT_EQ(c[3], 2048u);
  EXPECT_EQ(c[4], 7u);  // the entry, on the stack
}

TEST_F(TaosStartUpTest, MovieLookUpTriesUntilFoundAndStoresTheSector) {
  int tries = 0;
  StandIn lookup(TA_SLOT(taos_8002c2e0), [&](CPU* cpu) {
    if (++tries < 3) {
      cpu->v0() = 0xFFFFFFFF;
      return;
    }
    EXPECT_EQ(cpu->a0(), 0x8004c938u);
    sb(cpu->a1() + 0, 0x00);  // 00:04:10 in BCD
    sb(cpu->a1() + 1, 0x04);
    sb(cpu->a1() + 2, 0x10);
    cpu->v0() = 0;
  });
  guest_call(taos_80029d04);
  EXPECT_EQ(tries, 3);
  EXPECT_EQ(lw(0x8004f768), 160u);  // (0 x 60 + 4) x 75 + 10 - 150
}

using TaosStartUpDeathTest = TaosStartUpTest;

TEST_F(TaosStartUpDeathTest, AMovieFileThatIsNeverFoundEndsNamingIt) {
  put_str(0x8004c938, "\\MOVIE.STR;1");
  StandIn lookup(TA_SLOT(taos_8002c2e0), 0xFFFFFFFF, [](CPU* cpu) { cpu->cycles += kFrameCycles; });
  EXPECT_EXIT(guest_call(taos_80029d04), ::testing::ExitedWithCode(1), "MOVIE.STR");
}

}  // namespace

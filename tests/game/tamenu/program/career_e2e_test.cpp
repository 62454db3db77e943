// The career executable from its entry to the switch, on the run time, and
// on into the race executable: the
// entry's clear and the heap, the libraries tamenu has started (interrupt
// manager, coprocessor, graphics, sound driver), the game state read from
// sound RAM by DMA and verified, the game data, the mode's text blocks and
// the effect bank read from a synthetic disc, the career in its working
// form, frames paced by the vertical blank with the sound tick in the blank
// list, the initial screen handler whose page frame step leaves on its
// third frame, then the career in its saved form, the next executable read, the
// game state parked in sound RAM again and the switch through a stack copy
// of the loader routine and the run time's exec trampoline, handing on the
// stack tamenu was entered with. Then the race executable entered as the top
// level enters it: its entry and system set-up on the same disc, its mode
// and exit stood in.
//
// Stood in, though written and tested on their own, so that the run checks
// the record's way from entry to switch: its CD-ROM, card, controller,
// decoder and graphics-reset starts and stops (80047440, 8004465c,
// 800446c8, 8004068c, 8004aac0, 80046db0, 80040854, 8003089c, 800408d8,
// 80044700, 80040934, the graphics library's reset), its file
// loaders (80030aec, 80031010, 8003114c: these read the disc's files
// through the run time's ISO reader), its drawing side (the frame work
// 8002394c, which runs the screen step, the frame switch, display, draw-sync
// and upload routines, the two closing frames), its controller routines
// (80041074, 80041198, 8004124c), the screen system and page engine (the
// data set-up 80018618, which sets the data archive up, loads the bank and
// installs the tick as the real one does; 800231ac, 800178ec, 8002325c,
// 80018278, 80011808, 80023484, the first page 80023520, the map input and
// the page layer, teardown and links, the directory look-up 80023134); on
// the race executable's side, those of tests/game/tamain/race/
// race_start_kit.h, its mode dispatch 800287e4 and its exit 8001a098.
//
// tamenu's data is synthetic: the file names, the stack reserve, the
// loader routine's first words, the kits' library cells (the manager table
// below the executable) and sound tables.
#include "career_e2e_test.routines.h"
#include "enhance/autosave.h"
#include "game/common/sound/sound_bank.h"
#include "game/common/sdk/sys/sys_lib.h"
#include "game/tamenu/program/screens.h"
#include "game/tamain/tamain_data.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/hooks.h"
#include "runtime/iso9660.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/game/tamain/race/race_start_kit.h"
#include "tests/kit/exec_switch_kit.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using archive_kit::archive_of;

constexpr uint32_t kLowTable = 0x8000c000;
constexpr uint32_t kStackTop = 0x801FFF00;
constexpr uint32_t kParkedAt = 8192;
constexpr uint32_t kLoader = 0x80030c4c;
constexpr uint32_t kStackPreset = 0x8007b6c4;  // word: non-zero, the stack tamenu's entry takes
constexpr uint32_t kStackReserve = 0x8007b6d4;
constexpr uint32_t kBankName = 0x80054000;  // the data set-up's bank name
constexpr uint32_t kNextText = 0x80190000, kNextEntry = 0x80190010, kNextGp = 0x80198000;

uint32_t word_at(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
void put_word(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A file name of tamenu's data as the disc's root directory has it.
std::string disc_name(uint32_t at) {
  std::string n = get_str(at, 64);
  if (!n.empty() && n[0] == '\\') n.erase(0, 1);
  return n.substr(0, n.find(';'));
}

uint32_t heap_block(CPU* cpu, uint32_t bytes) {
  return ta_call(cpu, TA_SLOT(tamenu_80045398), kCallRa, bytes);
}

// The effect bank: an instrument bank built for address 0 with a 0x200-byte
// header part, nine programs of one tone each and twelve tones (the effect
// tones follow the programs'), and 32 sample bytes.
Bytes effect_bank() {
  Bytes b(0x220, 0);
  put_word(b, kBankMagic, kInstrumentBankMagic);
  put_word(b, 8, 0x200);
  put_word(b, kBankSampleBytes, 32);
  put_word(b, kBankSamples, 0x200);
  put_word(b, kInstrumentRegionCount, 12);
  put_word(b, kInstrumentRegions, 0x60);
  put_word(b, kInstrumentProgramCount, 9);
  put_word(b, kInstrumentPrograms, 0x28);
  for (uint32_t i = 0; i < 9; ++i) {
    put_word(b, 0x28 + 4 * i, 0x50 + i);
    b[0x50 + i] = 1;
  }
  for (uint32_t i = 0; i < 32; ++i) b[0x200 + i] = uint8_t(0xC0 + i);
  return b;
}

// The page frame step the initial screen handler runs on each frame
// message: on its third it asks for the race executable (file B) with
// resume code 9.
int g_frame_messages = 0;
void first_handler(CPU*) {
  if (++g_frame_messages == 3) {
    sh(kTamenuResumeCode, 9);
    sw(kExitFlags, lw(kExitFlags) | kExitNow | kExitToB);
  }
}

class CareerEndToEnd : public TamenuMainTest {
 protected:
  bool watches_other_cells() const override { return false; }  // the heap covers tamain's data

  void SetUp() override {
    TamenuMainTest::SetUp();
    g_exec_armed = false;
    g_original_game = 0;
    g_frame_messages = 0;
    autosave_reset_for_tests();
    std::memset(spu_ram(), 0, kSpuRamSize);
    spu_init();
    plant_intr_cells(false, kLowTable);
    plant_spu_cells(kLowTable);
    plant_sound_tables();
    // tamenu's own data.
    put_str(kTamenuGameDataName, "\\GAME.DAT");
    put_str(kTamenuModeArchiveName, "\\MENU.ARC;1");
    put_str(kTamenuExeNameA, "\\TAOS.EXE;1");
    put_str(kTamenuExeNameB, "\\TAMAIN.EXE");
    put_str(kTamenuDataArchiveName, "\\DATA.ARC;1");
    put_str(kBankName, "MENUSE");
    sw(kStackPreset, 0);
    sw(kStackReserve, 0x8000);
    sw(kExitFlags, 0);
    sw(kPadReset1, 0);
    sw(kPadReset2, 0);
    sw(kInputHoldOff, 0);
    sb(kSecondInput, 0);
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(kLoader + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
    for (uint32_t i = 0; i < 2048; ++i) next_text_.push_back(uint8_t(i * 13 + 1));
    next_exe_ = fixture::plain_exe(next_text_, kNextText, kNextEntry, kNextGp);
    stand_in_the_rest();
    stand(TA_SLOT(tamenu_8001b93c), first_handler);
  }
  void TearDown() override {
    g_exec_armed = false;
    g_original_game = 0;
    stand_ins_.clear();
    gpu_reset_.reset();
    g_disc.close();
    TamenuMainTest::TearDown();
  }

  void stand(NativeFn& slot, StandIn::Action act = {}) {
    stand_ins_.push_back(std::make_unique<StandIn>(slot, 0, std::move(act)));
  }

  void stand_in_the_rest() {
    gpu_reset_.emplace(*kTamenuSysLib.gpu_reset);
    for (NativeFn* slot : {&TA_SLOT(tamenu_80047440), &TA_SLOT(tamenu_8004465c),
                           &TA_SLOT(tamenu_800446c8), &TA_SLOT(tamenu_8004068c),
                           &TA_SLOT(tamenu_8004aac0), &TA_SLOT(tamenu_80046db0),
                           &TA_SLOT(tamenu_80040854), &TA_SLOT(tamenu_8003089c),
                           &TA_SLOT(tamenu_800408d8), &TA_SLOT(tamenu_80044700),
                           &TA_SLOT(tamenu_80040934), &TA_SLOT(tamenu_80041074),
                           &TA_SLOT(tamenu_80041198), &TA_SLOT(tamenu_800231ac),
                           &TA_SLOT(tamenu_800178ec), &TA_SLOT(tamenu_8002325c),
                           &TA_SLOT(tamenu_80018278), &TA_SLOT(tamenu_80011808),
                           &TA_SLOT(tamenu_80023484), &TA_SLOT(tamenu_80028b18),
                           &TA_SLOT(tamenu_80028ce0), &TA_SLOT(tamenu_80028d40),
                           &TA_SLOT(tamenu_80028f94), &TA_SLOT(tamenu_80026500),
                           &TA_SLOT(tamenu_80032368), &TA_SLOT(tamenu_8004ae3c),
                           &TA_SLOT(tamenu_800177f4), &TA_SLOT(tamenu_800323a8),
                           &TA_SLOT(tamenu_80032430), &TA_SLOT(tamenu_80017958),
                           &TA_SLOT(tamenu_80018450)})
      stand(*slot);
    // The file layer, on the disc's files.
    stand(TA_SLOT(tamenu_80030aec), [](CPU* cpu) {
      Bytes f;
      cpu->v0() = 0;
      if (!iso_read_file(disc_name(cpu->a0()), f)) return;
      uint32_t limit = cpu->a2(), n = uint32_t(f.size());
      if (limit != 0 && n > limit) n = limit;
      uint32_t to = cpu->a1() ? cpu->a1() : heap_block(cpu, n);
      put_bytes(to, f.data(), n);
      cpu->v0() = to;
    });
    stand(TA_SLOT(tamenu_80031010), [](CPU* cpu) {
      Bytes f;
      uint32_t sector = 0, size = 0, cell = cpu->a1(), n = cpu->a3();
      cpu->v0() = 0;
      if (!iso_find(disc_name(cpu->a0()), &sector, &size) || !iso_read_file(disc_name(cpu->a0()), f))
        return;
      sw(cell, sector);
      uint32_t to = heap_block(cpu, n);
      put_bytes(to, f.data(), std::min<size_t>(n, f.size()));
      cpu->v0() = to;
    });
    stand(TA_SLOT(tamenu_8003114c), [](CPU* cpu) {
      Bytes f;
      uint32_t index = cpu->a3(), to = lw(cpu->sp() + 16);
      cpu->v0() = 0;
      if (!iso_read_file(disc_name(cpu->a0()), f) || index >= uint32_t(f[14] | f[15] << 8)) return;
      uint32_t at = word_at(f, 16 + 12 * index), size = word_at(f, 16 + 12 * index + 8);
      if (to == 0) to = heap_block(cpu, size);
      put_bytes(to, f.data() + at, size);
      cpu->v0() = to;
    });
    stand(TA_SLOT(tamenu_80023134), [](CPU* cpu) {
      cpu->v0() = cpu->a0() == kTamenuDataNames && get_str(cpu->a1()) == "MENUSE" ? 1 : 0xFFFFFFFF;
    });
    // The screen system's data set-up: the data archive's directory and
    // first sector, the bank, the tick.
    stand(TA_SLOT(tamenu_80018618), [](CPU* cpu) {
      uint32_t sector = 0, size = 0;
      Bytes f;
      if (iso_find("DATA.ARC", &sector, &size) && iso_read_file("DATA.ARC", f)) {
        uint32_t dir = heap_block(cpu, 2048);
        put_bytes(dir, f.data(), 2048);
        sw(kTamenuDataArchiveDir, dir);
        sw(kTamenuDataArchiveSector, sector);
      }
      ta_call(cpu, TA_SLOT(tamenu_80012080), kCallRa, kBankName);
      ta_call(cpu, TA_SLOT(tamenu_80011fdc), kCallRa);
    });
    // The first page: the code noted, a second of frames for its load.
    stand(TA_SLOT(tamenu_80023520), [this](CPU* cpu) {
      first_page_code_ = cpu->a0();
      for (int i = 0; i < 60; ++i) ta_call(cpu, TA_SLOT(tamenu_8004ec50), kCallRa, 0u);
    });
    // The frame work runs the screen step; the closing frames wait two blanks.
    stand(TA_SLOT(tamenu_8002394c), [](CPU* cpu) { ta_call(cpu, TA_SLOT(tamenu_80024488), kCallRa); });
    stand(TA_SLOT(tamenu_8001bcfc), [](CPU* cpu) {
      for (int i = 0; i < 2; ++i) ta_call(cpu, TA_SLOT(tamenu_8004ec50), kCallRa, 0u);
    });
    stand(TA_SLOT(tamenu_8004124c), [](CPU* cpu) { cpu->v0() = kPortData + 64 * (cpu->a0() >> 2); });
  }

  void put_disc(bool with_bank, const std::vector<fixture::IsoFile>& more = {}) {
    std::vector<Bytes> texts;
    for (uint8_t k = 0; k < 16; ++k) texts.push_back(Bytes(64, uint8_t(0xA0 + k)));
    Bytes game_data(128, 0);
    std::memcpy(game_data.data(), "GAMEDATA", 8);
    std::vector<fixture::IsoFile> files = {{"GAME.DAT;1", game_data},
                                           {"MENU.ARC;1", archive_of(texts)},
                                           {"TAOS.EXE;1", Bytes(4096, 0x55)},
                                           {"TAMAIN.EXE;1", next_exe_}};
    if (with_bank) files.push_back({"DATA.ARC;1", archive_of({Bytes(32, 0x77), effect_bank()})});
    files.insert(files.end(), more.begin(), more.end());
    const std::string dir = "tamenu_career_e2e_disc";
    g_disc.close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ASSERT_TRUE(g_disc.open(cdtest::write_disc(dir, cdtest::image_disc(fixture::iso_image(files)))));
  }

  // A hand-over record as the race executable parks it: day `day`, the
  // cars, mode byte 3, 1,000 play seconds; a valid check value unless asked.
  Bytes record(uint32_t day, const std::vector<uint16_t>& cars, int16_t count, bool valid = true) {
    Bytes r(kHandoverSize, 0);
    put_word(r, kHandoverTag, kHandoverTagWord);
    r[kHandoverEntryMode] = 3;
    put_word(r, kHandoverPlayTime, 1000);
    put_word(r, kHandoverMoney, 5000);
    put_word(r, kHandoverDay, day);
    r[kHandoverCarCount] = uint8_t(count);
    r[kHandoverCarCount + 1] = uint8_t(uint16_t(count) >> 8);
    for (size_t i = 0; i < cars.size(); ++i) {
      r[kHandoverGarage + 96 * i] = uint8_t(cars[i]);
      r[kHandoverGarage + 96 * i + 1] = uint8_t(cars[i] >> 8);
    }
    for (uint32_t i = 0; i < kCareerOwnedPartsBytes; ++i)
      r[kHandoverCareer + kCareerOwnedParts + i] = uint8_t(i * 11 + 5);
    r[kHandoverMusicVolume] = 255;
    r[kHandoverEffectsVolume] = 128;
    put_word(r, kHandoverCheck, save_check_value(r.data(), kHandoverCheck) ^ (valid ? 0 : 1));
    return r;
  }
  void park(const Bytes& r) { std::memcpy(spu_ram() + kParkedAt, r.data(), r.size()); }
  Bytes parked() const { return Bytes(spu_ram() + kParkedAt, spu_ram() + kParkedAt + kHandoverSize); }

  // tamenu from its entry as the run time starts it, on the stack `sp`; true
  // when the switch was reached.
  bool run(uint32_t sp = kStackTop) { return entry_reaches_switch(sp); }

  // A record whose car count is damaged: the cars come back as they went,
  // and so do the owned parts where a 101st record would lie.
  void check_damaged_count(int16_t count) {
    std::vector<uint16_t> cars;
    for (uint16_t i = 0; i < 100; ++i) cars.push_back(uint16_t(0x0101 + i));
    put_disc(true);
    const Bytes sent = record(1, cars, count);
    park(sent);
    ASSERT_TRUE(run());
    const Bytes rec = parked();
    EXPECT_EQ(parked_cars(100), cars);
    const long parts = long(kHandoverCareer + kCareerOwnedParts);
    EXPECT_TRUE(std::equal(rec.begin() + parts, rec.begin() + parts + long(kCareerOwnedPartsBytes),
                           sent.begin() + parts));
    // The cleared gap after tamenu's record is still clear.
    EXPECT_EQ(get_bytes(kTamenuHandover + kHandoverSize, 32), Bytes(32, 0));
  }

  std::vector<uint16_t> parked_cars(uint32_t n) const {
    Bytes r = parked();
    std::vector<uint16_t> w;
    for (uint32_t i = 0; i < n; ++i)
      w.push_back(uint16_t(r[kHandoverGarage + 96 * i] | r[kHandoverGarage + 96 * i + 1] << 8));
    return w;
  }

  std::vector<std::unique_ptr<StandIn>> stand_ins_;
  std::optional<StandIn> gpu_reset_;
  Bytes next_text_, next_exe_;
  uint32_t first_page_code_ = 0xFFFFFFFF;
};

TEST_F(CareerEndToEnd, AHandedOverCareerRunsItsScreensAndSwitchesToTheRaceWithTheStateParked) {
  put_disc(true);
  park(record(1, {0x0011, 0x0020, 0x3005}, 3));
  ASSERT_TRUE(run()) << "tamenu came back from its entry";

  // The next executable: file B, its text moved, the stack tamenu was entered on.
  EXPECT_EQ(g_exec.entry, kNextEntry);
  EXPECT_EQ(g_exec.sp, kStackTop);
  EXPECT_EQ(get_bytes(kNextText, uint32_t(next_text_.size())), next_text_);
  EXPECT_EQ(g_frame_messages, 3);

  // What the set-up read: the game data, the mode's entry 3 + 12, the bank
  // with its samples at 4,112 and the tone base after nine programs.
  EXPECT_EQ(get_str(kTamenuGameData, 8), "GAMEDATA");
  EXPECT_EQ(get_bytes(kTamenuModeTexts, 64), Bytes(64, 0xAF));
  EXPECT_EQ(first_page_code_, 4u);  // the first entry of the career
  EXPECT_EQ(lw(kTamenuBank), kTamenuBankHeader);
  EXPECT_EQ(lw(kTamenuEffectToneBase), 9u);
  EXPECT_EQ(spu_ram()[4112], 0xC0);
  EXPECT_EQ(spu_ram()[4112 + 31], 0xDF);
  EXPECT_EQ(lhu(kTamenuEffectVolume), 8223u);
  EXPECT_EQ(autosave_tamenu_form(), 2);  // garage in, then out: the saved form

  // The record as parked: tamenu's copy, the cars in the saved form, the
  // marker and code 9, a second of play more, a valid check value.
  const Bytes rec = parked();
  EXPECT_EQ(rec, get_bytes(kTamenuHandover, kHandoverSize));
  EXPECT_EQ(word_at(rec, kHandoverTag), kHandoverTagWord);
  EXPECT_EQ(parked_cars(3), (std::vector<uint16_t>{0x0011, 0x0020, 0x3005}));
  EXPECT_EQ(word_at(rec, kHandoverResumeMarker), 0x10c40037u);
  EXPECT_EQ(rec[kHandoverResumeCode] | rec[kHandoverResumeCode + 1] << 8, 9);
  EXPECT_GT(word_at(rec, kHandoverPlayTime), 1000u);
  EXPECT_EQ(word_at(rec, kHandoverMoney), 5000u);
  EXPECT_EQ(word_at(rec, kHandoverCheck), save_check_value(rec.data(), kHandoverCheck));
}

TEST_F(CareerEndToEnd, ARecordWithABadCheckValueStartsANewCareer) {
  put_disc(true);
  park(record(4, {0x0011}, 1, false));
  ASSERT_TRUE(run());
  const Bytes rec = parked();
  EXPECT_EQ(word_at(rec, kHandoverDay), 1u);
  EXPECT_EQ(word_at(rec, kHandoverMoney), 10000u);
  EXPECT_EQ(rec[kHandoverCarCount] | rec[kHandoverCarCount + 1] << 8, 0);
  EXPECT_EQ(word_at(rec, kHandoverResumeMarker), 0x10c40037u);
  EXPECT_EQ(word_at(rec, kHandoverCheck), save_check_value(rec.data(), kHandoverCheck));
  EXPECT_EQ(first_page_code_, 4u);
}

TEST_F(CareerEndToEnd, ACountOf32767ConvertsTheHundredCarsAndNothingAfterThem) {
  check_damaged_count(32767);
}

TEST_F(CareerEndToEnd, ANegativeCountConvertsNoCar) { check_damaged_count(-5); }

TEST_F(CareerEndToEnd, WithoutItsBankFileTheCareerRunsSilentlyWithALogLine) {
  put_disc(false);
  park(record(1, {0x0011}, 1));
  std::string before = read_file("tarecomp.log");
  ASSERT_TRUE(run());
  EXPECT_EQ(lw(kTamenuBank), 0u);
  std::string log = read_file("tarecomp.log").substr(before.size());
  EXPECT_NE(log.find("menu sound bank \"MENUSE\" not loaded"), std::string::npos);
  EXPECT_EQ(parked_cars(1), (std::vector<uint16_t>{0x0011}));
}

// The stack the switch hands on is the one tamenu was entered with, which its
// entry keeps: never a preset stack tamenu ran on, nor its own at the switch.
struct EntryStack {
  uint32_t entered, preset, handed_on;
};

class CareerSwitchStack : public CareerEndToEnd, public ::testing::WithParamInterface<EntryStack> {};

TEST_P(CareerSwitchStack, TheSwitchHandsOnTheStackTamenuWasEnteredWith) {
  const EntryStack& c = GetParam();
  put_disc(true);
  park(record(1, {0x0011}, 1));
  sw(kStackPreset, c.preset);
  ASSERT_TRUE(run(c.entered));
  EXPECT_EQ(g_exec.sp, c.handed_on);
  EXPECT_EQ(g_exec.entry, kNextEntry);
  EXPECT_EQ(get_bytes(kNextText, uint32_t(next_text_.size())), next_text_);
}

INSTANTIATE_TEST_SUITE_P(Stacks, CareerSwitchStack,
                         ::testing::Values(EntryStack{0x801FFF00, 0, 0x801FFF00},   // the run time's
                                           EntryStack{0x801FFEF0, 0, 0x801FFEF0},   // a lower one handed in
                                           EntryStack{0x801FFEF0, 0x801F8000, 0x801FFEF0}));  // run on a preset

// On into the race executable: file B a synthetic image that makes the race
// executable resident (its signature at 0x80011000) and enters at its entry,
// the race executable's own files beside it on the disc.
TEST_F(CareerEndToEnd, TheRaceExecutableStartsOnTheStackTamenuHandsOn) {
  constexpr uint32_t kRaceEntry = 0x80010000, kRaceGp = 0x800b1800, kEnteredOn = 0x801FFEF0;
  constexpr uint32_t kRaceStartup = 0x8008f218, kRaceHeapSize = 0x800b1aec;
  next_exe_ = fixture::plain_exe(Bytes(tamain_sig, tamain_sig + 16), 0x80011000, kRaceEntry, kRaceGp);
  // tamenu's game data under a name of its own: the race executable's is GAME.DAT.
  put_str(kTamenuGameDataName, "\\MGAME.DAT");
  std::vector<fixture::IsoFile> race_files = race_start_kit::start_files();
  Bytes menu_data(128, 0);
  std::memcpy(menu_data.data(), "GAMEDATA", 8);
  race_files.push_back({"MGAME.DAT;1", menu_data});
  put_disc(true, race_files);
  park(record(1, {0x0011, 0x0020, 0x3005}, 3));
  const std::string before = read_file("tarecomp.log");
  ASSERT_TRUE(run(kEnteredOn));
  const std::string log = read_file("tarecomp.log").substr(before.size());
  EXPECT_NE(log.find("-> tamain entry 80010000"), std::string::npos) << log;
  EXPECT_NE(log.find("sp=801ffef0"), std::string::npos) << log;
  EXPECT_EQ(g_exec.sp, kEnteredOn);
  const Bytes handed = parked();

  // The race executable's side: its data and kits, its mode and exit kept out.
  cdrom_init();
  race_start_kit::plant_start(0x1000);
  race_start_kit::StartStandIns kept_out;
  StandIn mode(TA_SLOT(tamain_800287e4)), exit(TA_SLOT(tamain_8001a098));
  EXPECT_FALSE(enter_next()) << "the race executable switched";
  EXPECT_EQ(mode.calls().size(), 1u);
  EXPECT_EQ(exit.calls().size(), 1u);

  // Its entry kept the stack it was handed; the heap runs from the end of its
  // cleared data (0x801FB760) to that stack less the reserve, on 16 bytes:
  // (0x801FFEF0 - 0x1000) & ~15 - 0x801FB760 = 0x3790.
  EXPECT_EQ(lw(kRaceStartup), kEnteredOn);
  EXPECT_EQ(lw(kRaceHeapSize), 0x3790u);
  // The record it read back is the one tamenu parked (resume code 9, the
  // cars in their saved form), and its start mode 3 chose the resident
  // data's variant: entries 3 and 9.
  EXPECT_EQ(get_bytes(kTamainHandover, kHandoverSize), handed);
  EXPECT_EQ(get_str(kLoadingMessage), race_start_kit::kLoadingWords);
  EXPECT_EQ(lbu(kMessageTexts), uint32_t('a' + 3));
  EXPECT_EQ(get_bytes(kMenuTexts, 0x100), Bytes(0x100, race_start_kit::menu_text_byte(3)));
}

}  // namespace

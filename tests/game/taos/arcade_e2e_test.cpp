// taos's course-pick branch end to end on the run time: the arcade menu,
// the maker screen, the car screen with its showroom, the course screen,
// then the hand-over. The interrupt manager, the controller library and the
// CD library start as taos's main starts them; the branch's screen run
// turns on the real frame-loop runner paced by vertical blanks; the pad is
// the run time's, answering a script that waits for what each press needs.
// A synthetic ISO 9660 disc holds the car archive: its directory comes in
// through the file loader, and the maker loader reads all four cars of
// maker 2 through taos's read engine and the run time's CD-ROM controller
// while the car screen runs; the display step expands, uploads and
// relocates the car under the cursor on the slot's frames.
//
// The course-screen set-up runs as well: the car archive's directory, the
// picture archive read whole from the disc (its pictures into VRAM, the
// free area behind its entry 47), the cars' colour counts from the game
// data's wide names.
//
// What stands in, and why: the branch's sound-bank set-up, the CD music,
// the sequence music and the sound effects (recorded); the frame engine's
// GPU side and the screen set-up's display routines, as in the options
// branch's run; the course preview movie (its own run covers it) and the
// course screen's drawing (a test handler); the text routines (no font is
// loaded) and drawing routines whose pictures the run does not check
// (backdrop, number and pitched strings, two-way choice drawer: this one
// lowers the choice's entry counter as the drawer does, which the choice
// input waits for); the 3D car view (recorded: what it is asked to draw is
// the check).
// The custom race's showroom runs over the same car screen: the disc also
// holds a CAR.DAT whose car 200 is a fifth car, packed as the car archive's
// are; the panel's state is planted once the game's car is in.
// taos's tables and records are synthetic: plausible, not the disc's.
#include "arcade_e2e_test.routines.h"
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_panel.h"
#include "frontend/exec_state.h"
#include "frontend/custom_race_showroom.h"
#include "game/common/models/car_model.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/taos/arcade_choices.h"
#include "game/taos/showroom.h"
#include "game/taos/taos_data.h"
#include "enhance/race_frame.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/taos/taos_sound_kit.h"
#include "tests/kit/exec_switch_kit.h"
#include "tests/game/common/menus/menu_screens_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/game/taos/taos_menu_run_kit.h"
#include "tests/kit/disc_fixture.h"
#include "frontend/fe_arcade.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "host/host_frame.h"
#include "host/host_headless.h"
#include "host/runtime_links.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/render/recording_device.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using files_test::ArcEntry;
using files_test::Bytes;

constexpr uint32_t kMW = kTaosMenuWork;
constexpr uint32_t kEmpty = kMenuRunEmpty;
constexpr uint32_t kArcadeGen = 0x8004e1a4, kMakerGen = 0x8004e204, kDifficultyGen = 0x8004e22c;
constexpr uint32_t kDifficultyScreen = 0x8004e410;
constexpr uint32_t kArcadeTable = 0x8004c1d0;
constexpr uint32_t kCourseList = 0x8004e2c4, kCourseItems = 0x8004e264;
constexpr uint32_t kCarCodeNames = 0x8004db30;  // four name addresses a maker
using taos_cd::kGameData;
constexpr uint32_t kKindTable = 0x8004c61c, kBadgeTable = 0x8004c198;
constexpr uint32_t kRecordSizes = 0x8004ca70;
constexpr uint32_t kPictureLoad = 0x8009e82c;  // where the course set-up reads the picture archive
constexpr uint32_t kPicturesKey = 0x8004b7c8;
constexpr uint32_t kTamainHandover = 0x800c4c30;  // the race executable's record
constexpr uint32_t kRaceLaps = 0x800b637c;        // 16 bits: the race's laps
constexpr uint32_t kLoadingMessage = 0x800bd974;  // in the race executable's message texts
constexpr uint32_t kTamainImageEnd = 0x800b4000;  // the end of the whole game's race image

// Buttons.
constexpr uint32_t kUp = 0x0010, kRight = 0x0020, kDown = 0x0040, kTriangle = 0x1000, kCircle = 0x2000,
                   kCross = 0x4000;

// Where the test puts things.
constexpr uint32_t kCourseDraw = 0x80005000;  // the course screen's draw handler
constexpr uint32_t kNames = 0x801c0000;       // the CD library's names
constexpr uint32_t kData = 0x801d0000;        // items, texts
constexpr uint32_t kPrims = 0x801e0000, kSegmentEntries = 0x801e8000;
constexpr int kFrameLimit = 3000;  // a run that never ends is ended there, to fail rather than hang

// The run's choices.
constexpr uint32_t kMaker = 2, kCar = 1, kColour = 2, kCourse = 2;
constexpr uint32_t kMakerCars = 4, kFirstEntry = 4, kColours = 5;
constexpr uint32_t kClutCount = 3;
uint32_t table_index(uint32_t car) { return 3 - car; }  // a plausible permutation
// The game data file's lists hold the names in an order of their own.
const char* const kCourseNamesInFile[] = {"COURSE5", "COURSE7", "COURSE2", "COURSE0", "COURSE1"};
constexpr int16_t kCourseIndex = 2;  // COURSE2
// Car codes "CARmc" for car c of maker m, all forty, code (m, c) at number
// (7 (4 m + c) + 3) mod 40 (a bijection: 7 and 40 are coprime).
uint32_t code_number(uint32_t m, uint32_t c) { return (7 * (4 * m + c) + 3) % 40; }
constexpr int16_t kCar1Index = 26;  // CAR21: 7 x 9 + 3 = 66, mod 40
constexpr int16_t kCar2Index = 10;  // player 2's slot holds maker 0, car 1: 7 x 1 + 3

// File pair e of maker 2 (texture file, model file): its texture page words,
// rows repeating every 16 lines, and its colour tables.
uint16_t page_word(uint32_t e, uint32_t x, uint32_t y) {
  return uint16_t(0x1000 * (e + 1) + ((x * 5 + (y & 15) * 3) & 0xFFF));
}
uint16_t clut_word(uint32_t e, uint32_t table, uint32_t k) { return uint16_t(0x8000 | e << 12 | table << 8 | k); }

using files_test::put16;
using files_test::put32;

// The texture file: a 96-byte header with the table count at +14, the page
// from +96, the tables from +32,864.
Bytes texture_file(uint32_t e) {
  Bytes f(kPictureCluts + kClutCount * kPictureClutSize, 0);
  put16(f, kTexClutCount, kClutCount);
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 64; ++x) put16(f, kPicturePage + 2 * (64 * y + x), page_word(e, x, y));
  for (uint32_t t = 0; t < kClutCount; ++t)
    for (uint32_t k = 0; k < 256; ++k) put16(f, kPictureCluts + kPictureClutSize * t + 2 * k, clut_word(e, t, k));
  return f;
}

// The model file: one level, one part of four vertices, one normal and one
// raw-textured quadrilateral (kind 5), an empty tail.
constexpr uint32_t kFilePart = kModelFirstLevel + kModelLevelSize;
constexpr uint32_t kFileVerts = kFilePart + kPartHeaderSize, kFileNormals = kFileVerts + 4 * 8;
constexpr uint32_t kFileQuad = kFileNormals + 8, kFileTail = kFileQuad + 28;
constexpr uint32_t kModelFileSize = kFileTail + kTailHeaderSize;
constexpr uint16_t kSizes[8] = {16, 16, 24, 28, 28, 28, 36, 40};  // bytes per record of each kind

Bytes model_file(uint32_t e) {
  Bytes f(kModelFileSize, 0);
  put16(f, kModelLevels, 1);
  put32(f, kModelFirstLevel, (1000 + e) << 14);  // the relocation squares (word >> 14)
  put16(f, kFilePart + kPartVertexCount, 4);
  put16(f, kFilePart + kPartNormalCount, 1);
  put16(f, kFilePart + kPartPrimCounts + 2 * 5, 1);
  put16(f, kFilePart + kPartScale, 12);
  for (uint32_t i = 0; i < 4; ++i) put16(f, kFileVerts + 8 * i, 10 * (e + 1) + i);
  put32(f, kFileQuad + 12, 0x2D808080);
  put32(f, kFileQuad + kPrimPageWord, 0x000B0000 | e);  // page 0x0B until the relocation stamps its own
  return f;
}

// The car archive: its directory (two sectors), then maker 2's eight files
// packed, each from a sector of its own; entries 0-3 are other makers' and
// empty.
struct CarArchive {
  Bytes file;
  std::vector<Bytes> stored;  // by archive entry
  std::vector<ArcEntry> entries;
};
CarArchive car_archive() {
  CarArchive a;
  a.entries.assign(kFirstEntry, ArcEntry{2 * files_test::kSector, 0, 0});
  a.stored.assign(kFirstEntry, Bytes{});
  uint32_t at = 2 * files_test::kSector;
  std::vector<Bytes> bodies;
  for (uint32_t e = 0; e < 4; ++e)
    for (uint32_t k = 0; k < 2; ++k) {
      Bytes plain = k == 0 ? texture_file(e) : model_file(e);
      Bytes packed = files_test::lz_pack(plain);
      a.entries.push_back({at, uint32_t(packed.size()), uint32_t(plain.size())});
      at += (uint32_t(packed.size()) + files_test::kSector - 1) / files_test::kSector * files_test::kSector;
      a.stored.push_back(packed);
    }
  a.file = files_test::archive_header(0, a.entries);
  for (size_t t = kFirstEntry; t < a.entries.size(); ++t) {
    a.file.resize(a.entries[t].offset, 0);
    a.file.insert(a.file.end(), a.stored[t].begin(), a.stored[t].end());
  }
  a.file.resize((a.file.size() + files_test::kSector - 1) / files_test::kSector * files_test::kSector, 0);
  return a;
}

// CAR.DAT: the archive's index of 1,376 entries; car 200's two entries are
// file pair 5 packed (its texture file with the colour-count tag), the rest
// empty.
constexpr int32_t kDatCar = 200;
constexpr uint32_t kDatPair = 5;
struct CarDat {
  Bytes file;
  Bytes texture, model;  // stored
  uint32_t texture_size = 0, model_size = 0;
};
CarDat car_dat() {
  CarDat d;
  Bytes texture = texture_file(kDatPair);
  const char tag[] = "@(#)TA-CTEX";
  std::copy(tag, tag + 11, texture.begin());
  const Bytes model = model_file(kDatPair);
  d.texture = files_test::lz_pack(texture);
  d.model = files_test::lz_pack(model);
  d.texture_size = uint32_t(texture.size());
  d.model_size = uint32_t(model.size());
  d.file.assign(16 + 12 * 1376, 0);
  const char sig[] = "@(#)TA-ARC";
  std::copy(sig, sig + 10, d.file.begin());
  put16(d.file, 14, 1376);
  const uint32_t at = uint32_t(d.file.size());
  put32(d.file, 16 + 12 * (2 * kDatCar), at);
  put32(d.file, 16 + 12 * (2 * kDatCar) + 4, uint32_t(d.texture.size()));
  put32(d.file, 16 + 12 * (2 * kDatCar) + 8, d.texture_size);
  put32(d.file, 16 + 12 * (2 * kDatCar + 1), at + uint32_t(d.texture.size()));
  put32(d.file, 16 + 12 * (2 * kDatCar + 1) + 4, uint32_t(d.model.size()));
  put32(d.file, 16 + 12 * (2 * kDatCar + 1) + 8, d.model_size);
  d.file.insert(d.file.end(), d.texture.begin(), d.texture.end());
  d.file.insert(d.file.end(), d.model.begin(), d.model.end());
  return d;
}

// Car c's picture: a 4 x 48 block of 16-bit units and a 16-colour table.
constexpr uint32_t kPicW = 4, kPicH = 48, kPicEntry = 10;
uint16_t picture_word(uint32_t c, uint32_t x, uint32_t y) { return uint16_t(0x4000 | c << 10 | y << 2 | x); }
uint16_t picture_clut(uint32_t c, uint32_t k) { return uint16_t(0x2000 | c << 8 | k); }
Bytes picture_block(uint32_t c) {
  const uint32_t table = 12 + 2 * 16, pixels = 12 + 2 * kPicW * kPicH;
  Bytes b(8 + table + pixels, 0);
  put32(b, 4, 0x8);  // with a colour table
  put32(b, 8, table);
  put16(b, 8 + 8, 16);
  put16(b, 8 + 10, 1);
  for (uint32_t k = 0; k < 16; ++k) put16(b, 8 + 12 + 2 * k, picture_clut(c, k));
  const uint32_t p = 8 + table;
  put32(b, p, pixels);
  put16(b, p + 8, kPicW);
  put16(b, p + 10, kPicH);
  for (uint32_t y = 0; y < kPicH; ++y)
    for (uint32_t x = 0; x < kPicW; ++x) put16(b, p + 12 + 2 * (kPicW * y + x), picture_word(c, x, y));
  return b;
}

// The course screens' picture archive: 95 entries, each a packed image
// block; the cars' pictures at 10 + c, every other entry one pixel. Entry 47's
// stored data begins the free area, the slots' load buffers.
constexpr uint32_t kPictureEntries = 95, kFreeAreaEntry = 47;
struct PictureArchive {
  Bytes file;
  uint32_t free_area = 0;  // where the set-up puts slot 0's buffer
};
Bytes pixel_block(uint32_t i) {
  Bytes b(8 + 14, 0);
  put32(b, 8, 14);
  put16(b, 8 + 8, 1);
  put16(b, 8 + 10, 1);
  put16(b, 8 + 12, 0x100 + i);
  return b;
}
PictureArchive picture_archive() {
  std::vector<ArcEntry> entries;
  std::vector<Bytes> packed;
  uint32_t at = 16 + 12 * kPictureEntries;
  for (uint32_t i = 0; i < kPictureEntries; ++i) {
    Bytes block = i >= kPicEntry && i < kPicEntry + 4 ? picture_block(i - kPicEntry) : pixel_block(i);
    packed.push_back(files_test::lz_pack(block));
    entries.push_back({at, uint32_t(packed.back().size()), uint32_t(block.size())});
    at += (uint32_t(packed.back().size()) + 3) & ~3u;
  }
  PictureArchive a;
  a.file = files_test::archive_header(0, entries);
  for (uint32_t i = 0; i < kPictureEntries; ++i) {
    a.file.resize(entries[i].offset, 0);
    a.file.insert(a.file.end(), packed[i].begin(), packed[i].end());
  }
  // The stored data of entry 47 where the whole file lies, moved up to a word.
  a.free_area = (kPictureLoad + entries[kFreeAreaEntry].offset + 3) & ~3u;
  return a;
}

// One press of the script: made once `when` holds, held for two frames.
struct Press {
  const char* what;
  std::function<bool()> when;
  uint32_t buttons;
};

uint32_t top_screen() { return lw(kMW + kMenuStack + 4 * uint32_t(int8_t(lbu(kMW + kMenuTop)))); }
bool live_on(uint32_t screen) {
  return top_screen() == screen && lbu(kMW + kMenuInputLive) != 0 && lbu(kMW + kMenuSlide) == kSlideNone;
}
int32_t sbyte_at(uint32_t a) { return int8_t(lbu(a)); }

// Mode 1 on the arcade menu, then maker 2.
std::vector<Press> to_maker_two() {
  return {
      {"arcade menu: down to mode 1", [] { return live_on(kArcadeMenu); }, kDown},
      {"arcade menu: mode 1", [] { return live_on(kArcadeMenu) && sbyte_at(kArcadeGen + kGenCursor) == 1; }, kCross},
      {"maker screen: down", [] { return live_on(kMakerScreen); }, kDown},
      {"maker screen: down", [] { return live_on(kMakerScreen) && sbyte_at(kMakerGen + kGenCursor) == 1; }, kDown},
      {"maker screen: maker 2", [] { return live_on(kMakerScreen) && sbyte_at(kMakerGen + kGenCursor) == 2; }, kCross},
  };
}

// What the race executable's start did up to the first vertical blank
// after its fetch of the record: the resident executable and the custom
// race's mode right after the switch, the laps cell before and after the
// enhancements' work at that blank, the executable resident then.
struct RaceStart {
  std::string switched_to;
  bool racing_at_switch = false;
  bool fetched = false;
  int blanks = 0;
  uint32_t laps_before = 0, laps_after = 0;
  std::string resident;
};
RaceStart s_start;

class ArcadeRunTest : public TaosMenuRunTest {
 protected:
  // The branch's sound-bank set-up stands in; the graphics library runs.
  ArcadeRunTest()
      : TaosMenuRunTest(TA_SLOT(taos_8001276c), {.segment_entries = kSegmentEntries,
                                                 .prims = kPrims,
                                                 .frame_limit = kFrameLimit,
                                                 .sync = false,
                                                 .fresh_prims = true}) {}
  // The free area behind the picture archive, the slots' load buffers, lies
  // over the race executable's data.
  bool watches_other_cells() const override { return false; }
  void SetUp() override {
    TaosMenuRunTest::SetUp();
    g_original_game = 0;
    cdrom_init();
    archive_ = car_archive();
    pictures_ = picture_archive();
    car_dat_ = car_dat();
    std::vector<fixture::IsoFile> files = {
        {"CARS.ARC;1", archive_.file}, {"COURSE.ARC;1", pictures_.file}, {"CAR.DAT;1", car_dat_.file}};
    if (race_files_) {
      // The whole game's race executable and the files its start reads,
      // after the branch's own.
      files.push_back({"TAMAIN.EXE;1", game_disc::exe_file({"TAMAIN.EXE", whole_game::kImageFirst,
                                                            whole_game::tamain_image(), 0x80010000, 0, false})});
      for (fixture::IsoFile& f : whole_game::data_files()) files.push_back(std::move(f));
    }
    Bytes image = fixture::iso_image(files);
    cardat_reset();
    ASSERT_TRUE(taos_cd::open_disc("arcade_e2e_disc", cdtest::image_disc(image)));

    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    start_taos_pads();
    guest_call(taos_800462c8, {3});                                // the graphics library
    ASSERT_EQ(guest_call(taos_8003a714, {1}).v0, 0u);              // the system module: the blank list
    taos_cd::plant_drive_start(kNames);
    taos_cd::start_file_layer();
    taos_cd::plant_bcd_table();
    ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);                   // the CD library
    ASSERT_TRUE(taos_cd::identify_disc()) << "the disc was not identified";
    pad_buttons(0);

    plant_arcade_framework();
    plant_screens();
    plant_showroom();
    plant_course_choice();
    put_str(kCarArchiveName, "/CARS.ARC");
    course_draw_.emplace(kCourseDraw);
  }
  void TearDown() override {
    show_restore(false);
    g_phase = Phase::Idle;
    g_nav = Nav::NavNone;
    car_table_reset();
    cardat_reset();
    if (gpu_) {
      g_renderer = gpu_saved_;
      delete gpu_->soft;
      delete gpu_->dev;
      delete gpu_;
      gpu_ = nullptr;
      d3d11_forget_for_tests();
    }
    g_rt_services = runtime_default_services();
    g_render_host = render_default_services();
    fe_screen_reset();
    fe_build_reset();
    config_reset_for_tests();
    course_draw_.reset();
    g_disc.close();
    cdrom_init();
    TaosMenuRunTest::TearDown();
  }

  // The run time's pad reports `buttons` held (digital pad, bits active low).
  static void pad_buttons(uint32_t buttons) {
    pad_report({0x00, 0x41, uint8_t(~buttons & 0xFF), uint8_t(~(buttons >> 8) & 0xFF)});
  }

  static uint32_t text(uint32_t& at, const char* s) {
    uint32_t a = at;
    put_str(a, s);
    at += uint32_t(std::string(s).size() + 4) & ~3u;
    return a;
  }
  // A GenMenu of `count` label items (kind 0) at `items`.
  void gen_menu(uint32_t menu, uint32_t count, uint32_t items) {
    sb(menu + kGenCount, count);
    sb(menu + kGenCursor, 0);
    sb(menu + kGenRows, count);
    sw(menu + kGenItems, items);
    sb(menu + kGenRowHeight, 16);
    sb(menu + kGenRowGap, 4);
    for (uint32_t i = 0; i < count; ++i) {
      sb(items + kGenItemSize * i + kGenItemKind, 0);
      sw(items + kGenItemSize * i + kGenItemLabel, text(data_, ("ITEM " + std::to_string(i)).c_str()));
    }
  }

  // The screen run's tables as in the options branch's run, and the
  // generic drawer's row kinds.
  void plant_arcade_framework() {
    plant_menu_framework();
    // The generic drawer's row kinds (the order of the drawer's own tests).
    const uint32_t kinds[15] = {0x800231f4, 0x80023264, 0x80022ff8, 0x80023090, 0x800230f0,
                                0x80023114, 0x80022fe4, 0x800231e8, 0x80023258, 0x80023108,
                                0x80022fec, 0x80023084, 0x80022fd8, 0x800231f4, 0x80023264};
    for (uint32_t k = 0; k < 15; ++k) sw(kKindTable + 4 * k, kinds[k]);
  }

  void plant_screens() {
    screen(kArcadeMenu, 0x80019bb4, 0x80019d80, 0x80019e7c, 0x80019eac, text(data_, "ARCADE"));
    screen(kMakerScreen, 0x8001a088, 0x8001a13c, 0x8001a29c, kEmpty, text(data_, "MAKER"));
    screen(kCarScreen, 0x8001a304, 0x8001a6a0, 0x8001aa38, 0x8001ab48, text(data_, "CAR"));
    screen(kCourseScreen, 0x8001ab80, kCourseDraw, 0x8001b344, kEmpty, text(data_, "COURSE"));
    // The arcade menu's bodies for r = -2 .. 5.
    const uint32_t bodies[8] = {0x80019c1c, 0x80019d68, 0x80019c34, 0x80019c64,
                                0x80019c98, 0x80019ccc, 0x80019ce4, 0x80019d2c};
    for (uint32_t i = 0; i < 8; ++i) sw(kArcadeTable + 4 * i, bodies[i]);
    for (uint32_t i = 0; i < 6; ++i) sb(kModeTitleColours + i, 1 + i);
    gen_menu(kArcadeGen, 6, kData + 0x100);
    gen_menu(kMakerGen, 10, kData + 0x200);  // the init sets its count
    for (uint32_t m = 0; m < 10; ++m) sb(kMakerCarCounts + m, m == kMaker ? kMakerCars : 2);
  }

  void plant_showroom() {
    menu_kit::select_list(kCarList, 0, kCarItems);
    for (uint32_t r : {kStyleChoice, kGearboxChoice}) {
      sw(r + kChoiceTitle, text(data_, "CHOOSE"));
      sw(r + kChoiceLabel0, text(data_, "LEFT"));
      sw(r + kChoiceLabel1, text(data_, "RIGHT"));
    }
    const uint32_t stages[8] = {0x8001832c, 0x80018344, 0x80018344, 0x80018364,
                                0x80018364, 0x80018364, 0x80018400, 0x800184b8};
    for (uint32_t i = 0; i < 8; ++i) sw(kStageTable + 4 * i, stages[i]);
    const uint32_t badges[5] = {0x800192d0, 0x80019248, 0x80019260, 0x80019278, 0x800192ac};
    for (uint32_t i = 0; i < 5; ++i) sw(kBadgeTable + 4 * i, badges[i]);
    for (uint32_t m = 0; m < 10; ++m) {
      sb(kMakerFirstEntry + m, m == kMaker ? kFirstEntry : 0);
      for (uint32_t c = 0; c < 4; ++c) {
        sb(kCarTableIndex + 4 * m + c, table_index(c));
        uint32_t info = car_info(m, c);
        sb(info + kInfoSprite, c);
        for (uint32_t k = 0; k < 3; ++k) sb(info + kInfoStats + k, 40 * (k + 1) + c);
        sh(info + kInfoPicture, kPicEntry + c);
        sw(kCarCodeNames + 16 * m + 4 * c, text(data_, ("CAR" + std::to_string(m) + std::to_string(c)).c_str()));
      }
    }
    for (uint32_t k = 0; k < 8; ++k) sh(kRecordSizes + 2 * k, kSizes[k]);
  }

  void plant_course_choice() {
    menu_kit::select_list(kCourseList, 8, kCourseItems);
    for (uint32_t i = 0; i < 8; ++i) {
      sb(kCourseItems + kSelItemSize * i + kSelItemKind, 0);
      sw(kCourses.files + 4 * i, text(data_, ("COURSE" + std::to_string(i)).c_str()));
    }
    // The game data file's course names (length byte, text and its
    // terminator) and car codes (32 bytes, then six bytes a code).
    uint32_t names = data_;
    for (const char* n : kCourseNamesInFile) {
      uint32_t len = uint32_t(std::string(n).size()) + 1;
      sb(data_, len);
      put_str(data_ + 1, n);
      data_ += 1 + len;
    }
    data_ = (data_ + 3) & ~3u;
    uint32_t codes = data_;
    for (uint32_t m = 0; m < 10; ++m)
      for (uint32_t c = 0; c < 4; ++c)
        put_str(codes + 32 + 6 * code_number(m, c), ("CAR" + std::to_string(m) + std::to_string(c)).c_str());
    data_ += 32 + 6 * 40 + 4;
    // The wide names (a length byte, then two bytes a character): their
    // first byte is a car's colour count, five for maker 2's cars, else one.
    uint32_t wide = data_;
    for (uint32_t k = 0; k < 40; ++k) {
      uint32_t maker = 0;
      for (uint32_t m = 0; m < 10; ++m)
        for (uint32_t c = 0; c < 4; ++c)
          if (code_number(m, c) == k) maker = m;
      uint32_t n = maker == kMaker ? kColours : 1;
      sb(data_, n);
      for (uint32_t i = 0; i < n; ++i) sb(data_ + 1 + 2 * i, 'A' + i), sb(data_ + 2 + 2 * i, 0);
      data_ += 1 + 2 * n;
    }
    data_ = (data_ + 3) & ~3u;
    // The settings: the picture archive's name under its key.
    put_str(kPicturesKey, "PICTURES");
    uint32_t settings = data_;
    put_str(data_, "SOUND=NONE");
    data_ += 11;
    put_str(data_, "PICTURES=/COURSE.ARC");
    data_ += 21;
    sb(data_, 0);
    data_ = (data_ + 4) & ~3u;
    sh(kGameData + 12, uint32_t(std::size(kCourseNamesInFile)));
    sh(kGameData + 14, 40);
    sw(kGameData + 24, names);
    sw(kGameData + 36, codes);
    sw(kGameData + 40, wide);
    // The car names, which the hand-over's note reads: one list entry a car.
    uint32_t car_names = data_;
    for (uint32_t k = 0; k < 40; ++k) {
      sb(data_, 5);
      put_str(data_ + 1, "NAME");
      data_ += 6;
    }
    data_ = (data_ + 3) & ~3u;
    sw(kGameData + 44, car_names);
    sw(kGameData + 68, settings);
    sb(kTaosEntryMode, 1);
    sb(kChoiceMaker + 1, 0);  // player 2's slot as an earlier visit left it
    sb(kChoiceCar + 1, 3);
  }

  // Called at each frame's start, once the frame is counted and its packets
  // started afresh: the script's presses.
  void frame_started() override {
    if (observe_) observe_();
    if (hold_ > 0) {
      if (--hold_ == 0) pad_buttons(0), rest_ = 3;
      return;
    }
    if (rest_ > 0) {
      --rest_;
      return;
    }
    if (next_ < script_.size() && script_[next_].when()) {
      pad_buttons(script_[next_].buttons);
      hold_ = 2;
      ++next_;
    }
  }

  static bool cars_in(uint32_t car) {
    return lbu(kShowMakerData) == 2 && lbu(kShowCarShown) == car && lbu(kShowState) == kShownState;
  }

  // From the car screen: car 1 in colour 2, drift, manual, then course 2.
  // `at_colour` runs as the colour press is made, the four cars being in.
  std::vector<Press> car_one_to_course_two(std::function<void()> at_colour) {
    return {
        {"car screen: car 1", [] { return live_on(kCarScreen) && sbyte_at(kShowPhase) == kPhaseCar; }, kRight},
        {"car screen: colour down", [at_colour] {
           if (!live_on(kCarScreen) || !cars_in(kCar) || lbu(kCarList + kSelFlash) != 0) return false;
           at_colour();
           return true;
         }, kUp},
        {"car screen: car and colour", [] { return sbyte_at(kShowColour) == int32_t(kColour); }, kCross},
        {"car screen: drift", [] { return sbyte_at(kShowPhase) == kPhaseStyle && sbyte_at(kStyleChoice + kChoiceCounter) == 0; }, kRight},
        {"car screen: style", [] { return sbyte_at(kStyleChoice + kChoiceSide) == 1; }, kCross},
        {"car screen: manual", [] { return sbyte_at(kShowPhase) == kPhaseGearbox && sbyte_at(kGearboxChoice + kChoiceCounter) == 0; }, kRight},
        {"car screen: transmission", [] { return sbyte_at(kGearboxChoice + kChoiceSide) == 1; }, kCross},
        {"course screen: right", [] { return live_on(kCourseScreen); }, kRight},
        {"course screen: right", [] { return live_on(kCourseScreen) && sbyte_at(kCourseList + kSelCursor) == 1 && lbu(kCourseList + kSelFlash) == 0; }, kRight},
        {"course screen: course 2", [] { return live_on(kCourseScreen) && sbyte_at(kCourseList + kSelCursor) == 2 && lbu(kCourseList + kSelFlash) == 0; }, kCross},
    };
  }

  // What the car screen holds once the four cars are in: every entry's
  // stored files in the slot's buffer, the shown car expanded, uploaded and
  // relocated.
  struct Snapshot {
    bool taken = false;
    int frame = 0;
    std::vector<Bytes> stored;  // by table entry: texture, model
    std::vector<uint32_t> addresses;
    std::vector<uint8_t> present;
    std::vector<uint16_t> vram;
    Bytes model;
  } snap_;
  void take_snapshot() {
    snap_.taken = true;
    snap_.frame = frame_;
    for (uint32_t e = 0; e < 4; ++e) {
      uint32_t entry = kShowTables + kShowEntryBytes * e;
      snap_.present.push_back(uint8_t(lbu(entry + kEntryPresent)));
      for (uint32_t k = 0; k < 2; ++k) {
        uint32_t a = lw(entry + (k == 0 ? kEntryTexture : kEntryModel));
        size_t n = archive_.stored[kFirstEntry + 2 * e + k].size();
        snap_.addresses.push_back(a);
        snap_.stored.push_back(get_bytes(a, n));
      }
    }
    snap_.vram.assign(g_renderer->vram(), g_renderer->vram() + 1024 * 512);
    snap_.model = get_bytes(kModelFile0, kModelFileSize);
  }

  // What the snapshot holds once the four cars are in, `car` shown.
  void expect_cars_in(uint32_t car) const {
    // Each entry's files back to back from the slot's buffer on word
    // boundaries, as the disc stores them.
    ASSERT_TRUE(snap_.taken);
    uint32_t expect_at = pictures_.free_area;
    for (uint32_t e = 0; e < 4; ++e) {
      SCOPED_TRACE(e);
      EXPECT_EQ(snap_.present[e], 1u);
      for (uint32_t k = 0; k < 2; ++k) {
        size_t t = kFirstEntry + 2 * e + k;
        EXPECT_EQ(snap_.addresses[2 * e + k], expect_at);
        EXPECT_TRUE(snap_.stored[2 * e + k] == archive_.stored[t]) << "file " << t;
        expect_at += (uint32_t(archive_.stored[t].size()) + 3) & ~3u;
      }
    }
    // The car (car 1 is table entry 2, car 0 entry 3) expanded and
    // uploaded: its page at texture page 21, (320, 256); its three tables at
    // (384, 256 + 4 i).
    const uint32_t e1 = table_index(car);
    int bad = 0;
    for (uint32_t y = 0; y < 256; ++y)
      for (uint32_t x = 0; x < 64; ++x)
        if (snap_.vram[(256 + y) * 1024 + 320 + x] != page_word(e1, x, y) && bad++ < 5)
          ADD_FAILURE() << "page word (" << x << ", " << y << ")";
    for (uint32_t t = 0; t < kClutCount; ++t)
      for (uint32_t k = 0; k < 256; ++k)
        if (snap_.vram[(256 + 4 * t + k / 64) * 1024 + 384 + k % 64] != clut_word(e1, t, k) && bad++ < 10)
          ADD_FAILURE() << "colour table " << t << " word " << k;
    EXPECT_EQ(bad, 0);
    // ...and its model relocated in slot 0's model buffer with page 21.
    auto word = [&](uint32_t at) {
      return uint32_t(snap_.model[at]) | uint32_t(snap_.model[at + 1]) << 8 | uint32_t(snap_.model[at + 2]) << 16 |
             uint32_t(snap_.model[at + 3]) << 24;
    };
    EXPECT_EQ(word(kModelFirstLevel + 4), kModelFile0 + kFilePart);
    EXPECT_EQ(word(kModelFirstLevel), (1000 + e1) * (1000 + e1));  // 1,002 squared for car 1
    EXPECT_EQ(word(kFilePart + kPartVertices), kModelFile0 + kFileVerts);
    EXPECT_EQ(word(kFileQuad + kPrimPageWord), (kTexturePage0 << 16) | e1);
    EXPECT_EQ(word(kModelTail), kModelFile0 + kFileTail);
  }

  CarArchive archive_;
  PictureArchive pictures_;
  CarDat car_dat_;
  bool race_files_ = false;  // the disc holds the race executable and its start's files

  // A run of a preservation mode with the host's services on the GPU
  // renderer; mode 2 a fresh run, the fixture's console again, after mode 1's.
  void begin_preservation_run(int mode) {
    if (mode == 2) {
      TearDown();
      SetUp();
    }
    use_gpu_renderer();
    config_original_game(mode);
    next_ = 0;
  }

  // taos's data for its launcher (synthetic, plausible): the launch table
  // naming the race executable, the loader routine's first words (by which
  // the run time knows the switch's copy of it), the race executable's
  // stack, the stack top taos's entry found and the heap's reserve below it
  // (the heap the launcher resets lies between the image and that), the SPU
  // library's cells the park writes through, started as taos's sound start
  // starts it (the branch's sound-bank set-up stands in); then the modes the
  // mode loop sets on its way into the branch.
  void plant_launch() {
    constexpr uint32_t kLaunchTable = 0x8004da24, kLoader = 0x80029f40, kNextStack = 0x8005277c;
    constexpr uint32_t kHeapReserve = 0x80073c14, kEntryStack = 0x8004d9dc, kName = 0x8000e000;
    // The name below taos's image: the launcher's heap reset clears what lies above it.
    put_str(kName, "\\TAMAIN.EXE");
    for (uint32_t i = 0; i < 4; ++i) sw(kLaunchTable + 4 * i, kName);
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(kLoader + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
    sw(kNextStack, whole_game::kStackTop);
    sw(kHeapReserve, 0x10000);
    sw(kEntryStack, whole_game::kStackTop);  // the stack pointer taos's entry found
    // The interrupt manager's table below taos's image, where its data keeps
    // it: the kit's lies where the launcher loads the next executable.
    constexpr uint32_t kLowTable = 0x8000c000;
    for (uint32_t i = 0; i < 64; i += 4) sw(kLowTable + i, lw(kTaosTable + i));
    sw(kTaosTableCell, kLowTable);
    put_taos_spu_cells();
    guest_call(taos_80046098, {0u});
    sb(kTaosArcadeMode, kArcadeCoursePick);
    sb(kTaosRaceMode, kRaceModeCoursePick);
  }

  static void race_start_vblank() {
    const uint32_t before = lhu(kRaceLaps);
    hooks_vblank();
    ++s_start.blanks;
    // The record's tag comes in during the fetch's transfer; the loading
    // message, read from the resident archive, only after the fetch returned.
    s_start.fetched = lw(kTamainHandover + kHandoverTag) == kHandoverTagWord && lbu(kLoadingMessage) != 0;
    if (!s_start.fetched && s_start.blanks < 600) return;
    s_start.laps_before = before;
    s_start.laps_after = lhu(kRaceLaps);
    s_start.resident = fe_resident();
    if (g_exec_armed) longjmp(g_exec_jmp, 3);
  }

  // After the branch returned 0: taos's launcher for the chosen course, as
  // the mode loop calls it (the race executable's file read from the disc,
  // the record parked in sound RAM, the libraries shut down, the switch
  // through the run time); then the race executable from its entry as the
  // top level enters it, to that first blank. False when the launcher came
  // back or the start never got that far.
  bool into_race_start() {
    // Called straight, not through guest_call: the switch leaves the call
    // by a long jump.
    g_cpu.sp() = kKitSp;
    g_cpu.a0() = 0;
    g_cpu.ra() = kKitRa;
    if (!reaches_switch([] { taos_80010450(&g_cpu); })) return false;
    const std::string switched_to = fe_resident();
    const bool racing = custom_race_active();
    // What taos left above the race executable's image, up to the end of
    // its record: cleared, so that only its start fills it.
    for (uint32_t a = kTamainImageEnd; a < kTamainHandover + kHandoverSize; a += 4) sw(a, 0);
    s_start = {};
    s_start.switched_to = switched_to;
    s_start.racing_at_switch = racing;
    g_rt_services.vblank = race_start_vblank;
    enter_next();
    return s_start.fetched;
  }
  uint32_t data_ = kData + 0x1000;
  int hold_ = 0, rest_ = 0;
  size_t next_ = 0;
  std::vector<Press> script_;
  std::function<void()> observe_;  // at each frame's start, before the script

  // The GPU renderer on a recording device in place of the software one,
  // with the overlay drawer ready and the display on (the screen set-up's
  // display routines stand in), so that each vertical blank composes the
  // frame as the product does.
  RecordingDevice* gpu_dev_ = nullptr;
  ScaledRenderer* gpu_ = nullptr;
  Renderer* gpu_saved_ = nullptr;
  void use_gpu_renderer() {
    g_cfg.render_width = 320, g_cfg.render_height = 240;
    gpu_dev_ = new RecordingDevice();
    gpu_dev_->program_ok = true;
    gpu_saved_ = g_renderer;
    g_render_host = host_render_services();
    g_renderer = d3d11_renderer_create(gpu_dev_, nullptr, 1280, 720);
    gpu_ = d3d11_renderer();
    ASSERT_NE(gpu_, nullptr);
    gpu_->overlay_ready = gpu_->overlay.init(gpu_dev_, 0);
    gpu_->overlay_narrow_ready = gpu_->overlay_narrow.init(gpu_dev_, 1);
    ASSERT_TRUE(gpu_->overlay_ready && gpu_->overlay_narrow_ready);
    // The host's services, the pad filters among them.
    g_rt_services = host_runtime_services();
    // Display on, 320 wide.
    sw(0x1F801814, 0x08000001);
    sw(0x1F801814, 0x03000000);
  }

  // What each frame showed: the screen chosen at its start, and what the
  // renderer drew since the frame before (the game's picture, overlay
  // lists), with the buttons the game decoded as held.
  // A frame as presented: the screen chosen, what the device drew, the
  // buttons the game held; on the arcade screens 1, 3 and 4 what the redraw
  // shows of the game's state (the selected card's text; the car screen's
  // colour line) and what the game's own records say it should.
  struct Seen {
    int screen;
    size_t pictures, overlays;
    uint32_t held;
    std::string shows, game;
    std::vector<std::string> texts;  // every text of the redraw
  };
  std::vector<Seen> seen_;
  void watch_frames() {
    observe_ = [this] {
      static size_t pictures = 0, overlays = 0;
      if (seen_.empty()) pictures = overlays = 0;
      const size_t p = gpu_dev_->pictures.size(), o = gpu_dev_->overlay_draws.size();
      Seen f{fe_screen(), p - pictures, o - overlays, lhu(kMW + kMenuPad1 + kPadHeld), "", "", {}};
      redraw_state(f);
      seen_.push_back(f);
      pictures = p, overlays = o;
    };
  }
  static void redraw_state(Seen& f) {
    void (*const builders[5])(FeCanvas&) = {nullptr, arcade_menu, difficulty, maker_screen, car_screen};
    if (f.screen < 1 || f.screen > 4) return;
    std::vector<FeOp> ops;
    FeCanvas c(ops, 1920, 1080);
    builders[f.screen](c);
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items) {
        const bool selected_label = it.kind == UiItem::kText && it.colour == 0xff181210u && o.font == 0;
        const bool colour_line = it.kind == UiItem::kText && it.text.rfind("COLOUR  ", 0) == 0;
        if (f.screen == 4 ? colour_line : selected_label) f.shows = it.text;
        if (it.kind == UiItem::kText) f.texts.push_back(it.text);
      }
    if (f.screen == 1) {
      const uint32_t entry = lw(kArcadeGen + 4) + 8 * lbu(kArcadeGen + kGenCursor);
      f.game = get_str(lw(entry + 4), 48);
      for (char& ch : f.game) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    } else if (f.screen == 2) {
      // The difficulty list's cursor, by the levels' names.
      static const char* const kLevels[3] = {"EASY", "NORMAL", "DIFFICULT"};
      f.game = lbu(kDifficultyGen + kGenCursor) < 3 ? kLevels[lbu(kDifficultyGen + kGenCursor)] : "";
    } else if (f.screen == 3) {
      f.game = lbu(kMakerGen + kGenCursor) < 10 ? kMakers[lbu(kMakerGen + kGenCursor)].name : "";
    } else if (lbu(kShowPhase) == 1) {
      const uint32_t n = lbu(kShowColourCount);
      f.game = "COLOUR  " + std::to_string(lbu(kShowColour) + 1) + " / " + std::to_string(n ? n : 1);
    }
  }

  // The arcade menu's music, the sequences, the sound effects (the CD
  // music around the run stands in with the rest of the screen run).
  StandIn arcade_start_{TA_SLOT(taos_80019a48)}, arcade_stop_{TA_SLOT(taos_80019a8c)};
  StandIn arcade_keep_{TA_SLOT(taos_80019ac0)};
  StandIn seq_start_{TA_SLOT(taos_80012654)}, seq_stop_{TA_SLOT(taos_800125ec)};
  StandIn sound_{TA_SLOT(taos_80011010)};  // the sound driver's effect: every menu sound
  // Drawing routines whose pictures the run does not check (the text
  // routines stand in with the rest of the screen run).
  StandIn backdrop_{TA_SLOT(taos_80018080)};
  StandIn spaced_text_{TA_SLOT(taos_8001f178)}, spaced_width_{TA_SLOT(taos_8001f1c0), 40};
  StandIn number_{TA_SLOT(taos_8001e1c8)}, pitched_{TA_SLOT(taos_8001e114)};
  StandIn choice_draw_{TA_SLOT(taos_8001f320), [](CPU* cpu) {
                         uint32_t counter = cpu->a1() + kChoiceCounter;
                         if (int8_t(lbu(counter)) > 0) sb(counter, lbu(counter) - 1);
                       }};
  StandIn car_view_{TA_SLOT(taos_8001c34c)};
  // The course preview and the course screen's drawing.
  StandIn preview_prepare_{TA_SLOT(taos_80018a64)}, preview_start_{TA_SLOT(taos_80018b3c)};
  StandIn preview_step_{TA_SLOT(taos_80018bc4)}, preview_end_{TA_SLOT(taos_80018cb4)};
  StandIn preview_detach_{TA_SLOT(taos_80018ce8)}, course_picture_{TA_SLOT(taos_80019758)};
  std::optional<StandIn> course_draw_;  // planted once the console is reset
};

// The same run with the race executable on the disc: the launcher goes on
// through the switch into its start.
class ArcadeToRaceTest : public ArcadeRunTest {
 protected:
  ArcadeToRaceTest() { race_files_ = true; }
};

TEST_F(ArcadeRunTest, ModeOneMakerTwoCarOneToTheCoursePickAndTheHandOver) {
  script_ = to_maker_two();
  const std::vector<Press> rest = car_one_to_course_two([this] { take_snapshot(); });
  script_.insert(script_.end(), rest.begin(), rest.end());

  uint32_t result = guest_call(taos_80013058).v0;

  ASSERT_EQ(next_, script_.size()) << "stopped before: " << (next_ < script_.size() ? script_[next_].what : "");
  EXPECT_EQ(result, 0u);  // a course and a car chosen
  EXPECT_LT(frame_, kFrameLimit);
  EXPECT_EQ(lbu(kOutcome), 1u);
  EXPECT_EQ(set_up_.calls().size(), 1u);  // the sound-bank set-up

  // The course-screen set-up read the picture archive whole: its pictures
  // in VRAM (entry 72 at (960, 96), entry 47 at (768, 0), course picture 5,
  // entry 80, at (704 + 32, 256 + 88)), the free area behind entry 47, the
  // colour counts from the wide names.
  const uint16_t* vram = g_renderer->vram();
  EXPECT_EQ(vram[96 * 1024 + 960], 0x100 + 72);
  EXPECT_EQ(vram[0 * 1024 + 768], 0x100 + 47);
  EXPECT_EQ(vram[344 * 1024 + 736], 0x100 + 80);
  EXPECT_EQ(lw(kPictureArchiveCell), kPictureLoad);
  EXPECT_EQ(lw(kFreeSlot0Cell), pictures_.free_area);
  EXPECT_EQ(lw(kFreeSlot1Cell), pictures_.free_area + 0x20000);
  for (uint32_t c = 0; c < 4; ++c) {
    EXPECT_EQ(lbu(kColourCounts + 4 * kMaker + c), kColours);
    EXPECT_EQ(lbu(kColourCounts + c), 1u);
  }

  // The car archive's directory came from the disc through the loader.
  EXPECT_EQ(lw(kCarArchiveDir), 0x8009682cu);
  EXPECT_EQ(get_bytes(0x8009682c, 16 + 12 * uint32_t(archive_.entries.size())),
            Bytes(archive_.file.begin(), archive_.file.begin() + long(16 + 12 * archive_.entries.size())));

  // While the car screen ran, all four cars of maker 2 came in; car 1 is
  // in VRAM and its model ready.
  expect_cars_in(kCar);

  // The car view drew the shown car's model once it was ready: slot 0's
  // buffer, page 21, the colour's table row (0x4018 + 256 x colour).
  bool drawn_before = false, drawn_after = false;
  for (const auto& c : car_view_.calls()) {
    EXPECT_EQ(c[4], kModelFile0);
    EXPECT_EQ(c[5], kTexturePage0);
    if (c[6] == kPalette0 + 256 * 3) drawn_before = true;  // car 1's default colour: 5 - 1 - 1
    if (c[6] == kPalette0 + 256 * kColour) drawn_after = true;
  }
  EXPECT_TRUE(drawn_before);
  EXPECT_TRUE(drawn_after);

  // The pictures: car 0's in picture slot 0, car 1's in slot 1.
  for (uint32_t c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    for (uint32_t y = 0; y < kPicH; y += 7)
      for (uint32_t x = 0; x < kPicW; ++x)
        EXPECT_EQ(vram[(kPictureY + kPictureRows * c + y) * 1024 + kPictureX + x], picture_word(c, x, y));
    for (uint32_t k = 0; k < 16; ++k)
      EXPECT_EQ(vram[kPictureClutY * 1024 + kPictureX + 16 * c + k], picture_clut(c, k));
  }

  // The choices the screens left, then the hand-over.
  EXPECT_EQ(lbu(kArcadeMode), 1u);
  EXPECT_EQ(lbu(kChoiceMaker), kMaker);
  EXPECT_EQ(lbu(kChoiceCar), kCar);
  EXPECT_EQ(lbu(kChoiceCar + 1), kCar);
  EXPECT_EQ(lbu(kChoiceColour), kColour);
  EXPECT_EQ(lbu(kChoiceStyle), 1u);
  EXPECT_EQ(lbu(kChoiceGearbox), 1u);
  EXPECT_EQ(lbu(kChoiceCourse), kCourse);
  const uint32_t h = kTaosHandover;
  EXPECT_EQ(lbu(h + kHandoverRaceKind), 1u);
  EXPECT_EQ(int8_t(lbu(h + kHandoverArcadeCourse)), kCourseIndex);
  EXPECT_EQ(int16_t(lhu(h + kHandoverArcadeCar1)), kCar1Index);
  EXPECT_EQ(lbu(h + kHandoverColour1), kColour);
  EXPECT_EQ(lbu(h + kHandoverGearbox1), 1u);
  EXPECT_EQ(lbu(h + kHandoverStyle1), 1u);
  EXPECT_EQ(int16_t(lhu(h + kHandoverArcadeCar2)), kCar2Index);
  EXPECT_EQ(lbu(h + kHandoverGearbox2), 1u);
  EXPECT_EQ(lbu(h + kHandoverStyle2), 1u);

  // One sound a press, at the menus' level, centred: the arcade menu's
  // step (0) and confirm (4); the maker screen's two steps and confirm; the
  // car list's side step (1), the colour (0), the car chosen (5); the
  // style's side (0) and choice (5); the transmission's side (0) and the
  // course screen pushed (4); the course list's two side steps and the
  // course chosen (4).
  std::vector<uint32_t> sounds;
  for (const auto& c : sound_.calls()) {
    sounds.push_back(c[0]);
    EXPECT_EQ(c[1], 0x4000u);
    EXPECT_EQ(c[2], 0x40u);
  }
  EXPECT_EQ(sounds, (std::vector<uint32_t>{0, 4, 0, 0, 4, 1, 0, 5, 0, 5, 0, 4, 1, 1, 4}));
}

// Backing out of the car screen while a file's read is on the disc releases
// the slot and stops the load there; choosing the maker again lays the table
// out afresh and loads all four cars whole. Backing out to the arcade menu and off it
// ends the run with the outcome byte 0: the branch returns -1.
TEST_F(ArcadeRunTest, BackingOutDuringAReadReloadsTheMakerWholeAndLeavingReturnsMinusOne) {
  int backed_at = 0;
  uint32_t backed_car = 0;
  script_ = to_maker_two();
  script_.insert(script_.end(), {
      {"car screen: back during a read", [&] {
         if (!live_on(kCarScreen) || lbu(kLoaderRead) != kReadRunning) return false;
         backed_at = frame_;
         backed_car = lbu(kLoaderCar);
         return true;
       }, kTriangle},
      {"maker screen: maker 2 again", [] { return live_on(kMakerScreen) && sbyte_at(kMakerGen + kGenCursor) == 2; }, kCross},
      {"car screen: back once the cars are in", [this] {
         if (!live_on(kCarScreen) || !cars_in(0)) return false;
         take_snapshot();
         return true;
       }, kTriangle},
      {"maker screen: back", [] { return live_on(kMakerScreen); }, kTriangle},
      {"arcade menu: back", [] { return live_on(kArcadeMenu); }, kTriangle},
  });

  uint32_t result = guest_call(taos_80013058).v0;

  ASSERT_EQ(next_, script_.size()) << "stopped before: " << (next_ < script_.size() ? script_[next_].what : "");
  EXPECT_EQ(result, 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kOutcome), 0u);
  EXPECT_LT(frame_, kFrameLimit);
  ASSERT_GT(backed_at, 0);
  EXPECT_LT(backed_car, 4u);
  EXPECT_GT(snap_.frame, backed_at);
  // Car 0 (table entry 3) shown from a whole load.
  expect_cars_in(0);
  // Left: the loader free, the slot released.
  EXPECT_EQ(lbu(kLoaderOwner), 0u);
  EXPECT_EQ(lbu(kLoaderBusy), 0u);
  EXPECT_EQ(lbu(kShowMakerData), 0u);
  // Back sounds (2): the car screen twice, the maker screen, the arcade menu.
  size_t backs = 0;
  for (const auto& c : sound_.calls()) backs += c[0] == 2;
  EXPECT_EQ(backs, 4u);
  EXPECT_EQ(seq_stop_.calls().size(), 1u);   // the maker screen's back
  EXPECT_EQ(arcade_stop_.calls().size(), 2u);  // the maker screen's init, the arcade menu's back
}

// The car screen's page in VRAM shows file pair e.
bool page_shows(uint32_t e) {
  const uint16_t* vram = g_renderer->vram();
  for (uint32_t y = 0; y < 256; y += 17)
    for (uint32_t x = 0; x < 64; x += 9)
      if (vram[(256 + y) * 1024 + 320 + x] != page_word(e, x, y)) return false;
  return true;
}

// The panel wants CAR.DAT's car 200: the loader's record for the car under
// the cursor points at its data in extension RAM, the game expands and
// shows it; the restore puts the game's record back and its own car
// returns. The colour count comes from the same file through the run
// time's disc. In both preservation modes the game's car stays.
TEST_F(ArcadeRunTest, TheCustomRaceShowsItsCarOnTheCarScreen) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    if (mode > 0) {
      TearDown();
      SetUp();
    }
    g_original_game = mode;
    std::vector<CarInfo> table(kCarRows);
    table[kDatCar] = {"Fifth car", 300, 1100, 8000, false, true, true};
    const uint32_t record = kShowTables + kShowEntryBytes * table_index(0);  // car 0's variant
    std::vector<uint32_t> game_record;
    std::vector<uint32_t> patched_record, restored_record;
    bool ready = false;
    uint32_t restored_counter = 9;
    int planted_at = 0;
    script_ = to_maker_two();
    script_.insert(script_.end(), {
        {"car screen: the game's car 0 in, the panel opened", [&] {
           if (!live_on(kCarScreen) || !cars_in(0)) return false;
           for (uint32_t k = 0; k < 4; ++k) game_record.push_back(lw(record + 4 * k));
           g_cars = table;
           g_phase = Phase::PanelOpen;
           g_nav = Nav::NavInShowroom;
           g_show_want = kDatCar;
           planted_at = frame_;
           return true;
         }, 0},
        {"car screen: the panel's car shown", [&] {
           if (mode == 0 ? !page_shows(kDatPair) || lbu(kShowState) < kShownState : frame_ < planted_at + 60)
             return false;
           for (uint32_t k = 0; k < 4; ++k) patched_record.push_back(lw(record + 4 * k));
           ready = custom_race_showroom_ready(kDatCar);
           show_restore(true);
           for (uint32_t k = 0; k < 4; ++k) restored_record.push_back(lw(record + 4 * k));
           restored_counter = lbu(kShowState);
           g_phase = Phase::Idle;
           g_nav = Nav::NavNone;
           return true;
         }, 0},
        {"car screen: back once the game's car is again in",
         [] { return live_on(kCarScreen) && cars_in(0) && page_shows(table_index(0)); }, kTriangle},
        {"maker screen: back", [] { return live_on(kMakerScreen); }, kTriangle},
        {"arcade menu: back", [] { return live_on(kArcadeMenu); }, kTriangle},
    });
    next_ = 0;
    guest_call(taos_80013058);
    ASSERT_EQ(next_, script_.size()) << "stopped before: " << (next_ < script_.size() ? script_[next_].what : "");
    if (mode == 0) {
      EXPECT_EQ(patched_record, (std::vector<uint32_t>{0x809e1000, car_dat_.texture_size, 0x809e5000,
                                                       car_dat_.model_size}));
      EXPECT_TRUE(ready);
      EXPECT_EQ(get_bytes(0x809e1000, car_dat_.texture.size()), car_dat_.texture);
      EXPECT_EQ(get_bytes(0x809e5000, car_dat_.model.size()), car_dat_.model);
    } else {
      EXPECT_EQ(patched_record, game_record);
      EXPECT_FALSE(ready);
    }
    EXPECT_EQ(restored_record, game_record);
    EXPECT_EQ(restored_counter, mode == 0 ? 0u : uint32_t(kShownState));  // reloaded where it was patched
    EXPECT_EQ(custom_race_colours(kDatCar), 3);  // the texture file's three colour tables
    EXPECT_EQ(custom_race_colours(kDatCar + 1), 1);
  }
}

// The custom race from the arcade menu to the race's hand-over, with the
// real menu stubs, the run time's pad chain and the host's frame: the
// player chooses "Custom Race", the menu's third item of seven; the pad
// driver answers the menu with its first item and presses Cross through
// the difficulty and maker screens to the car screen, where the showroom
// shows the panel's car from CAR.DAT; the panel, on the host's menu input,
// picks the car, the laps and the course and starts; the driver presses
// the game on through the car and course screens to the hand-over. The
// switch to the race executable then turns the mode to Racing and the
// hand-over's load writes the choice into the race settings.
TEST_F(ArcadeToRaceTest, TheCustomRaceItemSteersTheGameThroughItsScreensIntoARace) {
  constexpr uint32_t kDifficultyMenu = kDifficultyGen;
  constexpr uint32_t kRaceDifficulty = 0x800cb829, kRaceCar = 0x800cb82a, kRaceColour = 0x800cb82c;
  constexpr uint32_t kRaceGearbox = 0x800cb82e, kRaceCarAgain = 0x800cb830;
  use_gpu_renderer();
  const std::filesystem::path saves = std::filesystem::current_path() / "arcade_custom_saves";
  std::filesystem::remove_all(saves);
  std::filesystem::create_directories(saves);
  g_cfg.save_dir = saves.string();
  custom_race_reset();
  custom_race_panel_reset();
  // Mode 0's difficulty screen; the first maker holds the disc's four cars
  // here, since the driver takes the maker screen's first entry.
  screen(kDifficultyScreen, 0x80019eec, 0x80019f88, 0x8001a020, 0x8001a05c, text(data_, "DIFFICULTY"));
  gen_menu(kDifficultyMenu, 3, kData + 0x300);
  sb(kMakerFirstEntry, kFirstEntry);
  sb(kMakerCarCounts, kMakerCars);
  // The car table a race set-up wrote: CAR.DAT's car 200 (NISSAN) the one offered car.
  std::vector<CarInfo> table(kCarRows);
  table[kDatCar] = {"Fifth car", 300, 1100, 8000, false, true, true};
  g_cars = table;

  // The host's frame before each emulated one: the panel's input as the
  // host reads it, one press a frame with a frame between.
  struct PanelPress {
    const char* what;
    std::function<bool()> when;
    uint8_t MenuInput::*key;
  };
  auto page = [](int32_t p) { return [p] { return g_phase == Phase::PanelOpen && g_panel_page == p; }; };
  const std::vector<PanelPress> panel = {
      {"difficulty: on to the cars, once the showroom shows the panel's car",
       [] { return g_nav == Nav::NavInShowroom && custom_race_showroom_ready(kDatCar); }, &MenuInput::accept},
      {"cars: the car", page(1), &MenuInput::accept},
      {"set-up: down", page(2), &MenuInput::down},
      {"set-up: down", [] { return g_panel_page == 2 && g_opt_row == 1; }, &MenuInput::down},
      {"set-up: on to the course", [] { return g_panel_page == 2 && g_opt_row == 2; }, &MenuInput::accept},
      {"course: a lap more", page(3), &MenuInput::right},
      {"course: a lap more", [] { return g_set.laps == 4; }, &MenuInput::right},
      {"course: the next course", [] { return g_set.laps == 5; }, &MenuInput::down},
      {"course: race", [] { return g_set.course == 1; }, &MenuInput::accept},
  };
  size_t panel_next = 0;
  bool gap = false;
  static MenuInput s_menu;
  HostFrameServices services = host_default_services();
  services.per_frame = [] {};
  services.input_poll = [] {};
  services.input_menu_state = [](MenuInput& out) { out = s_menu; };
  services.input_set_rumble = [](float, float, const TriggerFx&, const TriggerFx&, uint32_t) {};
  services.wheel_ffb = [](const WheelFfb&) {};
  HostState host;
  host.fast_forward = true;
  uint32_t items_shown = 0, items_at = 0, custom_text = 0;
  std::string custom_item;
  int nav_in_showroom_at = -1, started_at = -1;
  uint32_t colour_in_showroom = 99;
  std::vector<uint32_t> difficulty_seen;
  observe_ = [&] {
    s_menu = MenuInput{};
    if (gap) {
      gap = false;
    } else if (panel_next < panel.size() && panel[panel_next].when()) {
      s_menu.*(panel[panel_next].key) = 1;
      gap = true;
      if (++panel_next == panel.size()) started_at = frame_;
    }
    host_frame_run(host, headless_default_ops(), services);
    if (nav_in_showroom_at < 0 && g_nav == Nav::NavInShowroom) {
      nav_in_showroom_at = frame_;
      colour_in_showroom = lbu(kShowColour);
    }
    if (top_screen() == kDifficultyScreen && difficulty_seen.empty()) difficulty_seen.push_back(frame_);
  };
  script_ = {
      {"arcade menu: down", [] { return live_on(kArcadeMenu); }, kDown},
      {"arcade menu: down", [] { return live_on(kArcadeMenu) && sbyte_at(kArcadeGen + kGenCursor) == 1; }, kDown},
      {"arcade menu: Custom Race", [&] {
         if (!live_on(kArcadeMenu) || sbyte_at(kArcadeGen + kGenCursor) != 2) return false;
         items_shown = lbu(kArcadeGen + kGenCount);
         items_at = lw(kArcadeGen + kGenItems);
         custom_text = lw(items_at + 8 * 2 + 4);
         custom_item = get_str(custom_text, 32);
         return true;
       }, kCross},
  };

  plant_launch();
  const uint32_t result = guest_call(taos_80013058).v0;

  ASSERT_EQ(next_, script_.size()) << "stopped before: " << (next_ < script_.size() ? script_[next_].what : "");
  ASSERT_EQ(panel_next, panel.size()) << "the panel stopped before: " << panel[std::min(panel_next, panel.size() - 1)].what;
  EXPECT_EQ(result, 0u);  // a course and a car chosen
  EXPECT_LT(frame_, kFrameLimit);
  // The menu's seven items from extension RAM, the custom one third.
  EXPECT_EQ(items_shown, 7u);
  EXPECT_EQ(items_at, 0x809e0200u);
  EXPECT_EQ(custom_text, 0x809e0280u);
  EXPECT_EQ(custom_item, "Custom Race");
  EXPECT_EQ(lw(0x809e0200 + 8 * 3 + 4), lw(kData + 0x100 + 8 * 2 + 4));  // game item 2 shown fourth
  // The driver's way: the first item (mode 0), the difficulty screen, the
  // maker screen, the car screen, where the colour byte is 0.
  EXPECT_FALSE(difficulty_seen.empty());
  ASSERT_GE(nav_in_showroom_at, 0);
  EXPECT_EQ(colour_in_showroom, 0u);
  EXPECT_GT(started_at, nav_in_showroom_at);
  EXPECT_EQ(lbu(kArcadeMode), 0u);
  EXPECT_EQ(lbu(kDifficulty), 1u);  // the difficulty list's own cursor, item 1
  // Started from the car screen: pressing, straight on.
  EXPECT_EQ(g_phase, Phase::StartPressing);
  EXPECT_EQ(g_set.car, kDatCar);
  EXPECT_EQ(g_set.laps, 5);
  EXPECT_EQ(g_set.course, 1);
  EXPECT_EQ(g_set.difficulty, 1);
  EXPECT_EQ(g_set.transmission, 0);
  // The start wrote the settings file.
  std::ifstream ini(saves / "custom_race.ini");
  std::stringstream text_of;
  text_of << ini.rdbuf();
  EXPECT_EQ(text_of.str(), "car=200\ncourse=1\nlaps=5\ndifficulty=1\ntransmission=0\ncolour=0\n");
  // The game made its own arcade hand-over of mode 0: the driver's Cross
  // took the car and the course under the cursors, the first maker's car 0
  // (CAR00, code number 3) and COURSE0 (the game data's name 3).
  EXPECT_EQ(lbu(kTaosHandover + kHandoverRaceKind), 0u);
  EXPECT_EQ(int16_t(lhu(kTaosHandover + kHandoverArcadeCar1)), 3);
  EXPECT_EQ(int8_t(lbu(kTaosHandover + kHandoverArcadeCourse)), 3);

  // taos's launcher: the switch to the race executable turns the mode to
  // Racing; then the race executable's start fetches the record through its
  // stub, and the choice lies in the race settings over the game's own.
  observe_ = nullptr;
  ASSERT_TRUE(into_race_start()) << "the race executable's start did not fetch the record";
  EXPECT_EQ(s_start.switched_to, "tamain");
  EXPECT_TRUE(s_start.racing_at_switch);
  EXPECT_EQ(s_start.resident, "tamain");
  EXPECT_EQ(g_phase, Phase::Racing);
  EXPECT_EQ(g_nav, Nav::NavNone);
  EXPECT_STREQ(custom_race_course(), "rev_testline");
  EXPECT_EQ(custom_race_subtitle(), "Fifth car   /   5 laps");
  // The record taos parked came through: the mode-0 kind and COURSE0 where
  // the game put them.
  EXPECT_EQ(lbu(kTamainHandover + kHandoverRaceMode), kRaceModeCoursePick);
  EXPECT_EQ(lbu(kTamainHandover + kHandoverRaceKind), 0u);
  EXPECT_EQ(int8_t(lbu(kTamainHandover + kHandoverArcadeCourse)), 3);
  // The custom race's settings in place of the game's CAR00 (3): the
  // difficulty, the car in both car cells, colour 0, the automatic gearbox.
  EXPECT_EQ(lbu(kRaceDifficulty), 1u);
  EXPECT_EQ(lhu(kRaceCar), uint32_t(kDatCar));
  EXPECT_EQ(lbu(kRaceColour), 0u);
  EXPECT_EQ(lbu(kRaceGearbox), 0u);
  EXPECT_EQ(lhu(kRaceCarAgain), uint32_t(kDatCar));
  // The blank with the race executable resident wrote the laps.
  EXPECT_EQ(s_start.laps_after, 5u);
  custom_race_reset();
  custom_race_panel_reset();
}

// The arcade screens with the HD front end on: the screen choice follows the
// game's menu stack frame by frame (arcade menu 1, manufacturer 3, car 4,
// course 5), each of those frames shows the screens' lists
// and not the game's picture, and Circle reaches the
// game as Triangle there: pressed on the manufacturer screen it goes back
// to the arcade menu. The rest of the run is the landed one.
TEST_F(ArcadeRunTest, FrontEndFollowsTheArcadeScreensAndCircleGoesBack) {
  use_gpu_renderer();
  watch_frames();
  int circle_at = -1;
  script_ = {
      {"arcade menu: down to mode 1", [] { return live_on(kArcadeMenu); }, kDown},
      {"arcade menu: mode 1", [] { return live_on(kArcadeMenu) && sbyte_at(kArcadeGen + kGenCursor) == 1; }, kCross},
      {"maker screen: Circle", [&] {
         if (!live_on(kMakerScreen)) return false;
         circle_at = int(seen_.size());
         return true;
       }, kCircle},
      {"arcade menu again: mode 1", [] { return live_on(kArcadeMenu) && sbyte_at(kArcadeGen + kGenCursor) == 1; }, kCross},
  };
  const std::vector<Press> rest = to_maker_two();
  script_.insert(script_.end(), rest.begin() + 2, rest.end());
  const std::vector<Press> car = car_one_to_course_two([] {});
  script_.insert(script_.end(), car.begin(), car.end());

  uint32_t result = guest_call(taos_80013058).v0;

  ASSERT_EQ(next_, script_.size()) << "stopped before: " << (next_ < script_.size() ? script_[next_].what : "");
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(lbu(kChoiceMaker), kMaker);
  EXPECT_EQ(lbu(kChoiceCourse), kCourse);
  ASSERT_GT(circle_at, 0);

  // The screens in the order the stack had them, each run collapsed.
  std::vector<int> order;
  for (const Seen& f : seen_)
    if (order.empty() || order.back() != f.screen) order.push_back(f.screen);
  std::vector<int> shown;
  for (int id : order)
    if (id != 0) shown.push_back(id);
  EXPECT_EQ(shown, (std::vector<int>{1, 3, 1, 3, 4, 5})) << ::testing::PrintToString(order);
  // A frame between two of the same screen shows its list, not the game's picture.
  int ours = 0;
  for (size_t i = 1; i < seen_.size(); ++i) {
    if (seen_[i].screen != seen_[i - 1].screen || seen_[i].screen < 1 || seen_[i].screen > 5) continue;
    ++ours;
    // The car screen shows the game's turning car cut out of its picture.
    EXPECT_EQ(seen_[i].pictures, seen_[i].screen == 4 ? 1u : 0u) << "frame " << i << " screen " << seen_[i].screen;
    EXPECT_GT(seen_[i].overlays, 0u) << "frame " << i << " screen " << seen_[i].screen;
  }
  EXPECT_GT(ours, 100);
  // Each redrawn frame follows the game's cursors and colour: the selected
  // card is the game's entry, the colour line the game's colour.
  std::vector<std::string> shown_states;
  for (size_t i = 0; i < seen_.size(); ++i) {
    const Seen& f = seen_[i];
    if (f.screen != 1 && f.screen != 3 && f.screen != 4) continue;
    EXPECT_EQ(f.shows, f.game) << "frame " << i << " screen " << f.screen;
    const std::string s = std::to_string(f.screen) + " " + f.shows;
    if (shown_states.empty() || shown_states.back() != s) shown_states.push_back(s);
  }
  // The cursor went down on the arcade menu: two different selected cards.
  std::vector<std::string> menu_cards;
  for (const std::string& s : shown_states)
    if (s.rfind("1 ", 0) == 0 && std::find(menu_cards.begin(), menu_cards.end(), s) == menu_cards.end())
      menu_cards.push_back(s);
  EXPECT_EQ(menu_cards.size(), 2u) << ::testing::PrintToString(shown_states);
  EXPECT_NE(std::find(shown_states.begin(), shown_states.end(), "3 HONDA / ACURA"), shown_states.end())
      << ::testing::PrintToString(shown_states);
  // Circle held on the manufacturer screen: the game held Triangle.
  bool triangle = false;
  for (size_t i = size_t(circle_at); i < seen_.size() && i < size_t(circle_at) + 4; ++i) {
    EXPECT_EQ(seen_[i].held & kCircle, 0u) << i;
    triangle |= (seen_[i].held & kTriangle) != 0;
  }
  EXPECT_TRUE(triangle);
}

// Mode 0 with the HD front end on: the arcade menu, the difficulty screen,
// the manufacturer, the car and the course in that order, each a redrawn
// screen of ours; the difficulty screen's selected card follows the game's
// cursor from its starting NORMAL down to DIFFICULT, the game records that
// choice, and the manufacturer and car screens name it in their headers.
TEST_F(ArcadeRunTest, TheHdDifficultyScreenIsOnTheWayToTheCar) {
  screen(kDifficultyScreen, 0x80019eec, 0x80019f88, 0x8001a020, 0x8001a05c, text(data_, "DIFFICULTY"));
  gen_menu(kDifficultyGen, 3, kData + 0x300);
  use_gpu_renderer();
  watch_frames();
  script_ = {
      {"arcade menu: mode 0", [] { return live_on(kArcadeMenu) && sbyte_at(kArcadeGen + kGenCursor) == 0; }, kCross},
      {"difficulty: down", [] { return live_on(kDifficultyScreen) && sbyte_at(kDifficultyGen + kGenCursor) == 1; }, kDown},
      {"difficulty: the hard one", [] { return live_on(kDifficultyScreen) && sbyte_at(kDifficultyGen + kGenCursor) == 2; }, kCross},
  };
  const std::vector<Press> rest = to_maker_two();
  script_.insert(script_.end(), rest.begin() + 2, rest.end());
  const std::vector<Press> car = car_one_to_course_two([] {});
  script_.insert(script_.end(), car.begin(), car.end());

  const uint32_t result = guest_call(taos_80013058).v0;

  ASSERT_EQ(next_, script_.size()) << "stopped before: " << (next_ < script_.size() ? script_[next_].what : "");
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(lbu(kArcadeMode), 0u);
  EXPECT_EQ(lbu(kDifficulty), 2u);
  EXPECT_EQ(lbu(kChoiceMaker), kMaker);
  std::vector<int> shown;
  for (const Seen& f : seen_)
    if (f.screen != 0 && (shown.empty() || shown.back() != f.screen)) shown.push_back(f.screen);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5}));
  std::vector<std::string> difficulty_cards;
  int ours = 0, headed = 0, later = 0;
  for (size_t i = 1; i < seen_.size(); ++i) {
    const Seen& f = seen_[i];
    if (f.screen != seen_[i - 1].screen) continue;
    if (f.screen == 2) {
      ++ours;
      EXPECT_EQ(f.pictures, 0u) << "frame " << i;
      EXPECT_GT(f.overlays, 0u) << "frame " << i;
      EXPECT_EQ(f.shows, f.game) << "frame " << i;
      if (difficulty_cards.empty() || difficulty_cards.back() != f.shows) difficulty_cards.push_back(f.shows);
    } else if (f.screen == 3 || f.screen == 4) {
      ++later;
      if (std::find(f.texts.begin(), f.texts.end(), "DIFFICULT") != f.texts.end()) ++headed;
    }
  }
  EXPECT_GT(ours, 10);
  EXPECT_EQ(difficulty_cards, (std::vector<std::string>{"NORMAL", "DIFFICULT"}));
  EXPECT_GT(later, 0);
  EXPECT_EQ(headed, later);
}

// Leaving the arcade menu with the front end on (Circle, as Triangle) ends
// the run; the kept arcade menu then fades to black over the frames that
// follow (screen 26) until frame 180, when no screen of ours is left.
TEST_F(ArcadeRunTest, LeavingTheArcadeMenuFadesItsListOut) {
  use_gpu_renderer();
  watch_frames();
  script_ = {{"arcade menu: Circle", [] { return live_on(kArcadeMenu); }, kCircle}};

  uint32_t result = guest_call(taos_80013058).v0;

  ASSERT_EQ(next_, script_.size());
  EXPECT_EQ(result, 0xFFFFFFFFu);
  ASSERT_FALSE(seen_.empty());
  // The stack is empty; the frames after the run present as the game's
  // frames did.
  const uint64_t t0 = (g_cpu.cycles / kFrameCycles + 1) * kFrameCycles;
  std::vector<int> ids;
  for (int t = 0; t <= 200; ++t) {
    g_cpu.cycles = t0 + uint64_t(t) * kFrameCycles;
    const size_t pictures = gpu_dev_->pictures.size(), overlays = gpu_dev_->overlay_draws.size();
    g_renderer->present(g_last_display);
    ids.push_back(fe_screen());
    if (ids.back() == 26) {
      EXPECT_EQ(gpu_dev_->pictures.size(), pictures) << t;
      EXPECT_GT(gpu_dev_->overlay_draws.size(), overlays) << t;
    }
  }
  // The fade began as the stack emptied, within the run's last frames.
  int fading = 0;
  for (int id : ids) fading += id == 26;
  EXPECT_GT(fading, 150);
  EXPECT_LE(fading, 180);
  for (int t = 0; t < fading; ++t) EXPECT_EQ(ids[size_t(t)], 26) << t;
  for (size_t t = size_t(fading); t < ids.size(); ++t) EXPECT_EQ(ids[t], 0) << t;
}

// Either preservation mode: every frame is the game's picture, and the pad
// is the player's: Circle on the arcade menu is the game's own accept (the
// list input takes Cross or Circle), which opens the manufacturer screen;
// Triangle backs out of it and off the menu.
TEST_F(ArcadeRunTest, InBothPreservationModesEveryFrameIsTheGamesPictureAndPad) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    begin_preservation_run(mode);
    seen_.clear();
    watch_frames();
    int circle_at = -1;
    script_ = {
        {"arcade menu: down to mode 1", [] { return live_on(kArcadeMenu); }, kDown},
        {"arcade menu: Circle on mode 1", [&] {
           if (!live_on(kArcadeMenu) || sbyte_at(kArcadeGen + kGenCursor) != 1) return false;
           circle_at = int(seen_.size());
           return true;
         }, kCircle},
        {"maker screen: back", [] { return live_on(kMakerScreen); }, kTriangle},
        {"arcade menu: back", [] { return live_on(kArcadeMenu); }, kTriangle},
    };

    uint32_t result = guest_call(taos_80013058).v0;

    ASSERT_EQ(next_, script_.size()) << "stopped before: " << (next_ < script_.size() ? script_[next_].what : "");
    EXPECT_EQ(result, 0xFFFFFFFFu);
    ASSERT_GT(circle_at, 0);
    // The menu keeps its own six items: no custom race to choose.
    EXPECT_EQ(lbu(kArcadeGen + kGenCount), 6u);
    EXPECT_EQ(lw(kArcadeGen + kGenItems), kData + 0x100);
    EXPECT_EQ(g_phase, Phase::Idle);
    // From the run's second frame on: the first one's blank came before the
    // run had displayed anything.
    for (size_t i = 2; i < seen_.size(); ++i) {
      EXPECT_EQ(seen_[i].screen, 0) << i;
      EXPECT_EQ(seen_[i].pictures, 1u) << i;
      EXPECT_EQ(seen_[i].overlays, 0u) << i;
    }
    bool circle = false;
    for (size_t i = size_t(circle_at); i < seen_.size() && i < size_t(circle_at) + 4; ++i) {
      EXPECT_EQ(seen_[i].held & kTriangle, 0u) << i;
      circle |= (seen_[i].held & kCircle) != 0;
    }
    EXPECT_TRUE(circle);
  }
}

// Either preservation mode, the game's own choice from the menu's six items
// through the launcher into the race executable's start: its fetch takes
// the game's own hand-over (maker 2's car 1, CAR21, in colour 2 with the
// manual gearbox, player 2's CAR01), the custom race stays Idle and the
// blanks leave the laps alone.
TEST_F(ArcadeToRaceTest, InBothPreservationModesTheRaceStartTakesTheGamesOwnHandOver) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    begin_preservation_run(mode);
    uint32_t items_shown = 0;
    script_ = to_maker_two();
    script_[0].when = [&] {
      if (!live_on(kArcadeMenu)) return false;
      items_shown = lbu(kArcadeGen + kGenCount);
      return true;
    };
    const std::vector<Press> rest = car_one_to_course_two([] {});
    script_.insert(script_.end(), rest.begin(), rest.end());
    plant_launch();

    const uint32_t result = guest_call(taos_80013058).v0;

    ASSERT_EQ(next_, script_.size()) << "stopped before: " << (next_ < script_.size() ? script_[next_].what : "");
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(items_shown, 6u);
    EXPECT_EQ(g_phase, Phase::Idle);
    const uint32_t difficulty = lbu(kTaosHandover + kHandoverDifficulty);

    ASSERT_TRUE(into_race_start()) << "the race executable's start did not fetch the record";
    EXPECT_EQ(s_start.switched_to, "tamain");
    EXPECT_FALSE(s_start.racing_at_switch);
    EXPECT_EQ(s_start.resident, "tamain");
    EXPECT_EQ(g_phase, Phase::Idle);
    const uint32_t h = kTamainHandover;
    EXPECT_EQ(lbu(h + kHandoverRaceMode), kRaceModeCoursePick);
    EXPECT_EQ(lbu(h + kHandoverRaceKind), 1u);
    EXPECT_EQ(int8_t(lbu(h + kHandoverArcadeCourse)), kCourseIndex);
    EXPECT_EQ(lbu(h + kHandoverDifficulty), difficulty);
    EXPECT_EQ(int16_t(lhu(h + kHandoverArcadeCar1)), kCar1Index);
    EXPECT_EQ(lbu(h + kHandoverColour1), kColour);
    EXPECT_EQ(lbu(h + kHandoverGearbox1), 1u);
    EXPECT_EQ(int16_t(lhu(h + kHandoverArcadeCar2)), kCar2Index);
    EXPECT_EQ(s_start.laps_after, s_start.laps_before);
  }
}

}  // namespace

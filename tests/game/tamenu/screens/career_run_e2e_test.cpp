// The career's run of screens end to end on the real run time: tamenu as
// main hands it over (interrupt manager, vertical blank, graphics library on
// the software renderer, CD-ROM library on a synthetic ISO 9660 disc, the
// controller module on the run time's pad, the sound driver set up), then
// the run of screens from its set-up: the page configuration, the name-list
// archive read from the disc with its page and music directories, the data
// archive, the graphics, the page context and the pointer, the first page
// of result code 0 on a later entry, and the frame loop with the screen
// step, whose pad decode and map input turn the scripted pad on port 1 into
// the initial screen handler's messages. The title times out to page 656 on
// the 900th frame; a confirm over its link to "LINKS" (page 50, track 11)
// opens that page and starts its sequence; a confirm over the end link
// ends the run with result code 4 and the loop flags 0x80000001.
//
// The menu fonts' upload and the text image's upload flush are the real
// ones (the fonts expand from the image's data). Stood in: the hub's name
// actions of screens built apart (80021778, 80020f24, 80020e58), written and tested
// with their screens, here answering that no name is theirs so that the
// links reach the hub's own. Each frame the test's script
// sets the run time's pad before the real screen step runs and notes the
// page after it. The links are image-map areas (the pointer glides to the
// nearest; a link box is no pointer target).
//
// tamenu's data is synthetic: the file names, the page table, the
// first-page table, the name slots' texts, the link names the hub compares,
// the track names, the kits' library cells; the disc holds a name-list
// archive (page names, data names, music names, one sequence, three pages),
// a car data file of empty sections and a data archive holding none of the
// files the set-up asks for (the bank and the images are logged and left out).
#include "career_run_e2e_test.routines.h"
#include "host/host_headless.h"
#include "host/input.h"
#include "runtime/services.h"
#include "game/common/sound/sound_lib.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/spu.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/screens/page_files.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/disc_fixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using archive_kit::archive_of;
using namespace page_files;

// Below the executable: the run's heap takes the RAM above it.
constexpr uint32_t kDriverTable = 0x80003000, kPrintAt = 0x80002300, kDrawSetup = 0x80003100;
constexpr uint32_t kLowTable = 0x8000c000;
constexpr uint32_t kCdNames = 0x80002400;
constexpr uint32_t kStackTopCell = 0x8005674c, kStackReserve = 0x8007b6d4;
constexpr uint32_t kNameListFile = 0x80053ae4, kImageFile = 0x80054ef8, kBankName = 0x80053af4;
constexpr uint32_t kResultCode = 0x800a249c;
constexpr uint32_t kTrackNames = 0x80002600;
constexpr uint32_t kCarKey = 0x800754ec, kSettingsList = 0x800a8924, kSettingStrings = 0x80002700;

// --- The frames: the pad the script holds in each frame, the page after it.
struct Run {
  int frames = 0;
  std::vector<uint16_t> pages;   // the page id after each screen step
  std::vector<uint16_t> script;  // buttons held in frame n (0 after its end)
  std::vector<std::string> pointed;  // the name under the pointer after each step
};
Run g_run;

void screen_step(CPU* cpu) {
  size_t n = size_t(g_run.frames);
  uint16_t held = n < g_run.script.size() ? g_run.script[n] : 0;
  const uint8_t report[4] = {0x00, 0x41, uint8_t(~held), uint8_t(~held >> 8)};
  headless_set_pad(0, report, 4);
  ta_call(cpu, tamenu_80024488, kCallRa);
  ++g_run.frames;
  g_run.pages.push_back(lhu(kPageId));
  uint32_t pointed = lw(kPageContext + kPcPointedName);
  g_run.pointed.push_back(pointed ? get_str(pointed, 32) : "");
  // A run the script did not end is ended a second after it.
  if (n > g_run.script.size() + 60) sw(kExitFlags, lw(kExitFlags) | kExitNow);
}

void nothing(CPU*) {}
void no_name_action(CPU* cpu) { cpu->v0() = 0; }

class CareerRunE2e : public PageTest {
 protected:
  bool as_main() const override { return true; }
  bool watches_taos_cells() const override { return false; }   // tamenu's tables lie there
  bool watches_other_cells() const override { return false; }  // the heap covers tamain's data

  void SetUp() override {
    PageTest::SetUp();
    g_run = {};
    // The page engine's own routines are the real ones here.
    stand_in(TA_SLOT(tamenu_80017d18), tamenu_80017d18);
    stand_in(TA_SLOT(tamenu_80018290), tamenu_80018290);
    stand_in(TA_SLOT(tamenu_80018300), tamenu_80018300);
    stand_in(TA_SLOT(tamenu_80018278), tamenu_80018278);
    stand_in(TA_SLOT(tamenu_8001a888), tamenu_8001a888);
    stand_in(TA_SLOT(tamenu_800118d0), tamenu_800118d0);
    stand_in(TA_SLOT(tamenu_80011be8), tamenu_80011be8);
    stand_in(TA_SLOT(tamenu_8001bcfc), tamenu_8001bcfc);
    // No name is the other screens'.
    stand_in(TA_SLOT(tamenu_80021778), no_name_action);
    stand_in(TA_SLOT(tamenu_80020f24), no_name_action);
    stand_in(TA_SLOT(tamenu_80020e58), no_name_action);
    // The frames.
    stand_in(TA_SLOT(tamenu_80024488), screen_step);

    std::memset(spu_ram(), 0, kSpuRamSize);
    spu_init();
    plant_intr_cells(false, kLowTable);
    plant_spu_cells(kLowTable);
    plant_sound_tables();
    start_manager();
    start_clock();
    // Graphics.
    plant(kPrintAt, nothing);
    plant_gpu_copy_cells(kTamenuGpuLib, kTamenuGpuSlots, kDriverTable, kPrintAt, "tamenu");
    ASSERT_EQ(guest_call(tamenu_8004aac0, {0}).v0, 1u);
    guest_call(tamenu_8004e2d0, {kDrawSetup, 0, 0, 640, 480});
    guest_call(tamenu_8004b4a0, {kDrawSetup});
    // Controllers.
    g_rt_services.pad_motors = input_pad_motors;
    plant_tamenu_pad_cells();
    guest_call(tamenu_8004068c);
    // Sound.
    guest_call(tamenu_80011f54);
    // The heap of the run: from the image's end to the stack less its reserve.
    sw(kStackTopCell, 0x801FFF00);
    sw(kStackReserve, 0x8000);
    // The disc and its reader.
    put_disc();
    plant_cd_library(kTamenuCdLib, kCdNames);
    const uint32_t cases[8] = {0xBC, 0xCC, 0xDC, 0xFC, 0x120, 0x144, 0x128, 0x138};
    for (uint32_t i = 0; i < 8; ++i) sw(0x80055d04 + 4 * i, 0x800359f8 + cases[i]);
    put_str(0x8007b774, "/");
    sb(0x80073ecb, 0), sb(0x80073ecc, 2), sb(0x80073eca, 0), sb(0x80073ec7, 0);
    guest_call(tamenu_80030680);
    sw(0x80070f30, 0);
    ASSERT_EQ(guest_call(tamenu_80047440).v0, 1u);
    sw(0x8007ba0c, 0x8003e890);
    sw(0x8007ba10, 0);
    plant_tamenu_data();
  }
  void TearDown() override {
    headless_set_pad(0, nullptr, -1);
    g_rt_services = runtime_default_services();
    g_disc.close();
    cdrom_init();
    PageTest::TearDown();
  }

  void put_disc() {
    const Bytes every = script({text("Torvi Ancala")}, "EVERY");
    const Bytes tables = script({text("Career"), map_link("LINKS")}, "TABLES");
    const Bytes links = script({text("Links"), map_link("ENDRUN")}, "LINKS");
    const Bytes names = archive_of({text_entry("EVERY\nTABLES\nLINKS\n"), text_entry("NOTHING\n"),
                                    text_entry("TRACK11\n"), archive_of({sequence()}), Bytes(16, 0),
                                    page_archive({every, tables, links})});
    std::array<car_data_test::Section, car_data_test::kSections> sections;
    sections[0].records_of(1, 108);
    std::vector<fixture::IsoFile> files = {{"NAMES.ARC;1", names}, {"CARS.DAT;1", car_data_test::build(sections)},
                                           {"DATA.ARC;1", archive_of({archive_of({Bytes(16, 0x11)})})}};
    const std::string dir = "tamenu_career_run_disc";
    g_disc.close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    cdrom_init();
    ASSERT_TRUE(g_disc.open(cdtest::write_disc(dir, cdtest::image_disc(fixture::iso_image(files)))));
  }

  void plant_tamenu_data() {
    put_str(kNameListFile, "/NAMES.ARC");
    put_str(kTamenuDataArchiveName, "/DATA.ARC");
    put_str(kImageFile, "MENUIMG");
    put_str(kBankName, "MENUSE");
    // The game data's one setting: the car data file, read as it is stored.
    put_str(kCarKey, "CARS");
    put_str(kSettingStrings, "CARS=/CARS.DAT,0");
    sb(kSettingStrings + 17, 0);
    sw(kSettingsList, kSettingStrings);
    // The name slots' texts; slot 5 names the page after the title's idle time.
    for (uint32_t a : {0x80054e68u, 0x80054e70u, 0x80054e78u, 0x80054e94u, 0x80054ea0u, 0x80054eacu,
                       0x80054eb4u, 0x80054ec4u, 0x80054eccu, 0x80054ed4u, 0x80054ee0u, 0x80054eecu})
      put_str(a, "-");
    put_str(0x80054e84, "TABLES");
    // The page table: LINKS is page 50, TABLES 656 and EVERY 655; the end marker.
    const uint32_t names = 0x80002500;
    put_str(names, "LINKS"), put_str(names + 16, "TABLES"), put_str(names + 32, "EVERY");
    const uint32_t rows[3][2] = {{names, 50}, {names + 16, 656}, {names + 32, 655}};
    for (uint32_t i = 0; i < 3; ++i) {
      const uint32_t e = 0x80056d9c + 8 * i;
      sw(e, rows[i][0]), sh(e + 4, rows[i][1]), sb(e + 6, uint8_t(i == 0 ? 3 : 0)), sb(e + 7, uint8_t(i == 0 ? 4 : 0));
    }
    sw(0x80056d9c + 24, 0), sh(0x80056d9c + 28, 0xFFFF);
    for (uint32_t a : {0x80053454u, 0x80053460u, 0x800a7794u}) put_str(a, "-");
    for (uint32_t a = 0x80053470; a <= 0x80053540; a += 4) sb(a, 0);
    // The first pages: every code the title's block.
    for (uint32_t i = 0; i < 16; ++i) sw(0x80054e0c + 4 * i, 0x800237ec);
    put_str(0x80054dfc, "EVERY");
    // The hub's special names, all but the end's empty.
    for (uint32_t a = 0x80054cc8; a < 0x80054d24; a += 4) sb(a, 0);
    put_str(0x80054d24, "ENDRUN");
    put_str(0x80054d30, "hub: %s\n");
    // The element dispatcher's case table, the direction tables (no
    // direction pressed moves the pointer) and the pointer's sprite entry
    // (of no size).
    const uint32_t labels[6] = {0x80024b64, 0x80024b88, 0x80024bec, 0x80024ba4, 0x80024bb4, 0x80024bd8};
    for (uint32_t i = 0; i < 6; ++i) sw(0x80054fac + 4 * i, labels[i]);
    for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesA + n, 0), sb(kDirectionCodesB + n, 0);
    sh(kPointerWidth, 0), sh(kPointerHeight, 0);
    // The inline end elements' case table (as the page renderer's tests plant it).
    for (uint32_t op = 1; op <= kInlineEndOpcodes; ++op) sw(kInlineEndTable + 4 * (op - 1), kInlineEndNothing);
    const std::pair<uint32_t, uint32_t> ends[] = {
        {10, kInlineEndLink}, {11, kInlineEndMap}, {7, kInlineEndStyleA}, {2, kInlineEndSlant},
        {72, kInlineEndStyleB}, {12, kInlineEndTableOpen}, {16, kInlineEndLine}, {31, kInlineEndCharSize}};
    for (const auto& [op, at] : ends) sw(kInlineEndTable + 4 * (op - 1), at);
    // The link-name table: its end entry only, code 56 (an area of its own name).
    sw(0x8005822c, 0), sw(0x80058230, 56);
    // Track 11's sequence name.
    put_str(kTrackNames, "TRACK11");
    sw(kTamenuTrackTable + 4 * 11, kTrackNames);
    // A later entry that asks for result code 0; the first controller only.
    sw(kTamenuResumeMarker, kResumeMarkerBits);
    sh(kTamenuResumeCode, 0);
    sw(kExitFlags, 0);
    sb(kSecondInput, 0);
  }

  // The first frame after `from` whose page is `id`, or -1.
  static int frame_of(uint16_t id, int from = 0) {
    for (size_t i = size_t(from); i < g_run.pages.size(); ++i)
      if (g_run.pages[i] == id) return int(i);
    return -1;
  }
};

TEST_F(CareerRunE2e, TitleThenItsIdlePageThenALinkWithMusicThenTheEndOfTheRun) {
  // Nothing pressed through the title's 900 frames and a few more; then the
  // cross pressed and released twice, a second apart.
  g_run.script.assign(960, 0);
  for (int f = 910; f < 914; ++f) g_run.script[size_t(f)] = 0x4000;
  for (int f = 940; f < 944; ++f) g_run.script[size_t(f)] = 0x4000;
  guest_call(tamenu_800124cc);

  // The title from the set-up on; 656 in the 900th frame (the first frame's
  // message counts), its idle page; page 50 after the first confirm.
  ASSERT_FALSE(g_run.pages.empty());
  EXPECT_EQ(g_run.pages[0], 655u) << last_log_line();
  const int idle = frame_of(656);
  EXPECT_EQ(idle, 899) << last_log_line();
  const int linked = frame_of(50, idle);
  ASSERT_GT(linked, 909) << "pointed at \"" << g_run.pointed[905] << "\"";
  EXPECT_EQ(g_run.pointed[905], "LINKS");
  EXPECT_LT(linked, 914);
  EXPECT_EQ(lhu(kPageFirstAttribute), 3u);
  EXPECT_EQ(lhu(kPageSecondAttribute), 4u);
  EXPECT_EQ(lw(kTamenuMusicNow), 11u);
  // The end link: the run is over within the second press.
  EXPECT_GE(g_run.frames, 941);
  EXPECT_LT(g_run.frames, 945);
  EXPECT_EQ(lhu(kResultCode), 4u);
  EXPECT_EQ(lw(kExitFlags), 0x80000001u);
  EXPECT_EQ(lhu(kPageId), 50u);
}

}  // namespace

// taos's second branch through the real run time: the branch's screen run
// on the real frame-loop runner with the pad read each frame from the run
// time's pad answering a scripted report; the second-branch menu, the
// recordings screen with the card records' list, its input's gather, check
// and the launch screen, all on the game's own handlers through the screen
// descriptors. The player steps down to the recordings item and confirms,
// then up onto the one recording and confirms: its two units are gathered
// from the recording file and checked, the launch screen ends the run and
// the branch launches executable 2. The branch's set-up is the game's: it
// reads the picture archive the GameDataFile names and then the recording
// file over it, whole, from a synthetic disc (an ISO 9660 image opened as the
// run time's disc, identified by taos's drive step) through taos's file
// layer, CD library and the run time's drive; the recording file is
// synthetic (one recording of two chained units). The picture archive's
// item loads and uploads, the drawing below the handlers, the menu music,
// the unpack and the launcher stand in; taos's tables and the GameDataFile
// are synthetic (plausible, not the disc's).
#include "game/common/cards/card_index.h"
#include "game/common/engine/cd_engine.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "recordings_e2e_taos_test.routines.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/sched.h"
#include "runtime/services.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/game/taos/taos_menu_run_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/disc_fixture.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kEmpty = kMenuRunEmpty;
constexpr uint32_t kSecondMenu = 0x8004e894, kRecordingsScreen = 0x8004ee4c, kLaunchScreen = 0x8004ea1c;
constexpr uint32_t kMenu = 0x8004e884, kMenuItems = 0x80124000, kHelp = 0x80124100;
constexpr uint32_t kFile = 0x8009e82c;
constexpr uint32_t kCardBuffer = 0x8018902c;
// The set-up's keys and names in taos's data, and the GameDataFile's
// settings (its +68).
constexpr uint32_t kArchiveKey = 0x8004b8d4, kRecordingsName = 0x8004b8e4;
constexpr uint32_t kGameData = 0x801b1770, kSettings = 0x801c2000;
constexpr uint32_t kNames = 0x801c0000;  // the CD library's names
constexpr uint32_t kArchiveBytes = 3000;

class RecordingsRunTest : public TaosMenuRunTest {
 protected:
  // The branch's set-up runs; what stands in for the run kit's set-up is
  // the picture upload.
  RecordingsRunTest() : TaosMenuRunTest(TA_SLOT(taos_8002b9e0), Shape{.frame_limit = 600}) {}
  void SetUp() override {
    TaosMenuRunTest::SetUp();
    g_original_game = 1;
    cdrom_init();
    plant_menu_framework();
    screen(kSecondMenu, 0x8001de24, 0x8001dfd0, 0x8001e0e8, kEmpty);
    screen(kRecordingsScreen, 0x80028094, 0x800282b4, 0x80028330, kEmpty);
    screen(kLaunchScreen, 0x800229c4, kEmpty, 0x800229f8, 0x800229f0);
    // the menu's case table: back, nothing, then the items 0-4 (item 3 the
    // recordings screen)
    const uint32_t cases[7] = {0x8001de90, 0x8001dfb8, 0x8001dea0, 0x8001decc,
                               0x8001df20, 0x8001df74, 0x8001dfb8};
    for (uint32_t k = 0; k < 7; ++k) sw(0x8004c2a8 + 4 * k, cases[k]);
    sb(kMenu + kGenCount, 5);
    sb(kMenu + kGenRows, 5);
    sw(kMenu + kGenItems, kMenuItems);
    put_str(kHelp, "");
    for (uint32_t i = 0; i < 5; ++i) sw(0x8004e848 + 4 * i, kHelp);
    // the recordings list's finishing steps: list mode 3 ends on leave
    const uint32_t steps[5] = {0x80021c74, 0x80021d14, 0x80021d14, 0x80021ccc, 0x80021c74};
    for (uint32_t m = 0; m < 5; ++m) sw(0x8004c5e8 + 4 * m, steps[m]);
    // the recording file, built in place and put on the disc beside the
    // picture archive; the RAM it is read to cleared
    recording_file();
    file_ = get_bytes(kFile, kIndexUnitData + 128 * 10);
    for (uint32_t a = kFile; a < kFile + file_.size(); a += 4) sw(a, 0);
    std::vector<uint8_t> archive(kArchiveBytes);
    for (size_t i = 0; i < archive.size(); ++i) archive[i] = uint8_t(i * 5 + 1);
    ASSERT_TRUE(taos_cd::open_disc("recordings_disc", cdtest::image_disc(fixture::iso_image(
                                                          {{"OTHER.ARC;1", archive}, {"RECS.DAT;1", file_}}))));
    put_str(kArchiveKey, "OPICS");
    put_str(kRecordingsName, "/RECS.DAT");
    sw(kGameData + 68, kSettings);
    put_str(kSettings, "OPICS=/OTHER.ARC");
    sb(kSettings + 17, 0);

    // The start as taos's main makes it: interrupts, the controller, the
    // vertical-blank list, the CD library and file layer, the disc
    // identified.
    taos_cd::plant_drive_start(kNames);
    sw(taos_cd::kSectorRoutine, 0);
    taos_cd::plant_bcd_table();
    taos_cd::start_file_layer();
    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    start_taos_pads();
    ASSERT_EQ(guest_call(taos_8003a714, {1}).v0, 0u);
    ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
    ASSERT_TRUE(taos_cd::identify_disc()) << "the disc was not identified";
  }
  void TearDown() override {
    g_original_game = 0;
    g_disc.close();
    cdrom_init();
    TaosMenuRunTest::TearDown();
  }
  // One recording of units 5 and 9, each byte its unit's number plus its
  // place, with its check value.
  void recording_file() {
    sb(kFile + kIndexBody + kIndexCount, 1);
    sh(kFile + kIndexBody + kIndexInUse, 2);
    sh(kFile + kIndexBody + kIndexCapacity, 100);
    const uint32_t e = index_entry(kFile, 0);
    sh(e + kEntryFirst, 5);
    sh(e + kEntryUnits, 2);
    sh(index_link(kFile, 5), 9);
    sh(index_link(kFile, 9), 0xFFFF);
    for (uint32_t u : {5u, 9u})
      for (uint32_t i = 0; i < 128; ++i) sb(kFile + kIndexUnitData + 128 * u + i, u + i);
    std::vector<uint8_t> chain;
    for (uint32_t u : {5u, 9u}) {
      std::vector<uint8_t> part = get_bytes(kFile + kIndexUnitData + 128 * u, 128);
      chain.insert(chain.end(), part.begin(), part.end());
    }
    put_bytes(0x80170000, chain.data(), chain.size());
    sw(e + kEntryCheck, guest_call(taos_8003ae00, {0x80170000, 256}).v0);
  }
  // The pad, by frame: the buttons held (active low in the report's bytes
  // 2 and 3).
  void frame_started() override {
    uint32_t held = 0;
    for (const auto& [from, buttons] : script_)
      if (frame_ >= from && frame_ < from + 2) held = buttons;
    pad_report({0x00, 0x41, uint8_t(~held & 0xFF), uint8_t(~held >> 8)});
    if (lbu(kTaosMenuWork + kMenuInputLive) && lw(kTaosMenuWork + kMenuStack + 4 * lbu(kTaosMenuWork + kMenuTop)) ==
                                                     kRecordingsScreen && listed_at_ < 0)
      listed_at_ = frame_;
  }
  std::vector<uint8_t> file_;
  std::vector<std::pair<int, uint32_t>> script_;
  // The picture archive's item loads (each answers its destination), its
  // image and colour-table uploads and the model's relocation.
  std::vector<uint32_t> items_;
  StandIn item_{TA_SLOT(taos_8002bb54), [this](CPU* cpu) {
                  items_.push_back(cpu->a0());
                  cpu->v0() = cpu->a2();
                }};
  StandIn pages_{TA_SLOT(taos_8002bc60)};
  StandIn cluts_{TA_SLOT(taos_8002bcc4)};
  StandIn relocate_{TA_SLOT(taos_8001c32c)};
  int listed_at_ = -1;

  StandIn music_start_{TA_SLOT(taos_80017b94)};
  StandIn music_keep_{TA_SLOT(taos_80017c1c)};
  StandIn gen_draw_{TA_SLOT(taos_80022bcc), [](CPU* cpu) {
                      if (arg<7>(cpu) != 0) sb(arg<7>(cpu) + kRowsIndex, kRowsEnd);
                    }};
  StandIn text_{TA_SLOT(taos_8001f178)};
  StandIn backdrop_{TA_SLOT(taos_80018080)};
  StandIn unpack_{TA_SLOT(taos_80010e78)};
  StandIn launch_{TA_SLOT(taos_8001055c)};
  StandIn effect_{TA_SLOT(taos_8001409c)};
};

TEST_F(RecordingsRunTest, ARecordingPickedWithThePadLaunchesTheRaceExecutable) {
  constexpr uint32_t kDown = 0x0040, kUp = 0x0010, kCross = 0x4000;
  script_ = {{40, kDown}, {44, kDown}, {48, kDown}, {54, kCross}, {110, kUp}, {116, kCross}};
  guest_call(taos_8001340c);

  // the set-up read the picture archive whole to the recordings' place,
  // took its items from there, and read the recording file over it: the
  // disc's file byte for byte
  ASSERT_FALSE(items_.empty());
  for (uint32_t b : items_) EXPECT_EQ(b, kFile);
  EXPECT_EQ(set_up_.calls().size(), 3u);  // entry 5 (the second branch's), 0 and 1
  EXPECT_EQ(get_bytes(kFile, file_.size()), file_);
  EXPECT_GT(listed_at_, 54);
  EXPECT_LT(listed_at_, 110);  // the list is up before the player moves on it
  // the recordings item asked for a card request of the first form
  EXPECT_EQ(lw(0x801a802c), kCardBuffer);
  EXPECT_EQ(int8_t(lbu(0x801a802c + 88)), 3);
  // the list: the recording and leave, opened on leave
  EXPECT_EQ(lbu(0x8004e918 + kGenCount), 2u);
  EXPECT_EQ(lw(0x800763cc), kFile + 0x1E000);
  // the recording gathered in chain order and checked, then unpacked
  for (uint32_t i = 0; i < 128; ++i) {
    ASSERT_EQ(lbu(kCardBuffer + i), (5 + i) & 0xFF) << i;
    ASSERT_EQ(lbu(kCardBuffer + 128 + i), (9 + i) & 0xFF) << i;
  }
  ASSERT_EQ(unpack_.calls().size(), 1u);
  EXPECT_EQ(unpack_.calls()[0][0], kCardBuffer);
  EXPECT_EQ(unpack_.calls()[0][1], 256u);
  // the launch screen ended the run and the branch launched
  EXPECT_EQ(lbu(0x80079368), 1u);
  EXPECT_EQ(launch_.calls().size(), 1u);
  EXPECT_LT(frame_, 600);
  // the sounds: three steps, confirm, step, the recording chosen
  std::vector<uint32_t> fx;
  for (const auto& c : effect_.calls()) fx.push_back(c[0]);
  EXPECT_EQ(fx, (std::vector<uint32_t>{0, 0, 0, 4, 0, 5}));
}

}  // namespace

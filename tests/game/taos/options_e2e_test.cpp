// taos's options branch end to end: the interrupt manager and the
// controller library started as taos's main starts them, the branch's screen
// run on the real frame-loop runner paced by vertical blanks, and the run
// time's pad in the first port answering as an analog pad (type 0x73) from a
// scripted report; nothing in the second port, which answers 0xFF. The
// options menu is the game's own screen: its input `taos_8001cca0` with the
// row list, the value page, the button assignment page, the list inputs, the
// menu sound and the volume apply on the sequencer and the CD volume. Its
// draw and init handlers are written elsewhere: the descriptor names
// stand-ins at addresses of the test (the init one does the three writes its
// routine makes, the menu music left out). As in the screen run's own test,
// the branch's set-up, the display, text and GPU routines under the frame
// engine and the drawing services below the screen drawer are stand-ins.
// taos's data is synthetic (plausible, not the disc's): the descriptors, the
// row list and GenMenus with their items, the jump tables with the row
// bodies in row order, the limits, class 1's analog mode table and the
// OptionSettings the run starts from.
#include "frontend/custom_race_showroom.h"
#include "frontend/fe_canvas.h"
#include "frontend/pad_filters.h"
#include "frontend/fe_screen.h"
#include "frontend/fe_text_screen.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sound/sound_lib.h"
#include "game/taos/controller_setup.h"
#include "game/taos/option_settings.h"
#include "game/taos/taos_data.h"
#include "options_e2e_test.routines.h"
#include "host/input_devices_headless.h"
#include "host/runtime_links.h"
#include "launcher/launcher_services.h"
#include "launcher/options_pages.h"
#include "launcher/options_rows.h"
#include "launcher/options_state.h"
#include "settings/config.h"
#include "tests/game/frontend/gpu_run_kit.h"
#include "tests/game/taos/taos_card_dialog_kit.h"
#include "tests/game/taos/taos_menu_run_kit.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kMW = kTaosMenuWork;
constexpr uint32_t kEmpty = kMenuRunEmpty;
// The options menu's draw (0x8001dcb4) and init (0x8001dda8) handlers' stand-ins.
constexpr uint32_t kDrawStandIn = 0x80005010, kInitStandIn = 0x80005020;

constexpr uint32_t kOptions = 0x800817a8;  // OptionSettings, where the init handler points the cell
constexpr uint32_t kOptionsSize = 124;
constexpr uint32_t kPageOpen = 0x80076398, kRowList = 0x8004e81c;
constexpr uint32_t kPage0 = 0x8004e66c, kPage1 = 0x8004e6d0;
constexpr uint32_t kButtons1 = 0x8004e738, kButtons2 = 0x8004e748;
constexpr uint32_t kCalib1 = 0x8004e798, kCalib2 = 0x8004e7a8;
constexpr uint32_t kSelItemArray = 0x80120000, kGenItemArray = 0x80120100, kLabel = 0x80120300;
constexpr uint32_t kTitle = 0x80121000;

// The console's CD-audio volume registers (left, then right), which the
// volume apply sets.
constexpr uint32_t kSpuCdVolumeLeft = 0x1F801DB0, kSpuCdVolumeRight = 0x1F801DB2;

// Where the script starts pressing (the root takes input from frame 22),
// how long a button stays down and the frames from one press to the next
// (more than the row list's 12-frame slide, fewer than the 20 frames after
// which a held button repeats).
constexpr int kFirstPress = 40, kHold = 3, kGap = 16, kFrameLimit = 800;

// The options run's presses on port 1, in order.
struct Press {
  uint16_t buttons;
  const char* what;
};
constexpr Press kScript[] = {
    {kBtnCross, "open row 0's page"},
    {kBtnDown, "page 0: row 1"},
    {kBtnDown, "page 0: row 2"},
    {kBtnDown, "page 0: row 3, the music volume"},
    {kBtnRight, "volume up"},
    {kBtnRight, "volume up"},
    {kBtnTriangle, "back to the row list"},
    {kBtnRight, "row list: row 1"},
    {kBtnRight, "row list: row 2"},
    {kBtnCross, "open the button assignment page"},
    {kBtnDown, "row 1"},
    {kBtnDown, "row 2"},
    {kBtnDown, "row 3"},
    {kBtnDown, "row 4"},
    {kBtnDown, "row 5"},
    {kBtnSquare, "square on row 5"},
    {kBtnUp, "row 4"},
    {kBtnUp, "row 3"},
    {kBtnRight, "analog mode 1 on"},
    {kBtnLeft, "analog mode off"},
    {kBtnUp, "row 2"},
    {kBtnUp, "row 1"},
    {kBtnUp, "row 0"},
    {kBtnTriangle, "close the page"},
    {kBtnTriangle, "leave the options menu"},
};
constexpr int kPresses = int(sizeof kScript / sizeof kScript[0]);

// The pad's report: buttons low-active, the four stick channels centred.
std::vector<uint8_t> analog_report(uint32_t buttons) {
  return {0x00, 0x73, uint8_t(~buttons), uint8_t(~buttons >> 8), 0x80, 0x80, 0x80, 0x80};
}

// OptionSettings before the run: plausible values inside every row's limit,
// the page-0 copies equal to their originals. Port 1's class-1 slots hold
// cross, circle, analog channel 0 for the steering, R2, L2, triangle,
// square, L1 and R1; its analog mode off, never used.
std::array<uint8_t, kOptionsSize> settings_before() {
  std::array<uint8_t, kOptionsSize> s{};
  for (uint32_t i = 0; i < kOptionsSize; ++i) s[i] = uint8_t(0x30 + i);  // bytes no step writes
  s[kOptThreeValue] = 214, s[kOptThreeValue + 1] = 0;
  s[kOptPage1Row2] = 1, s[kOptPage1Row0] = 2, s[kOptPage1Row1] = 0;
  s[kOptPage0Row5] = 1;
  s[kOptVolumeA] = 160, s[kOptVolumeB] = 0;  // effects silent: the sounds play nothing
  s[kOptPage0Row0] = s[kOptPage0Row0Copy] = 2;
  s[kOptPage0Row1] = s[kOptPage0Row1Copy] = 1;
  s[kOptPage0Row2] = s[kOptPage0Row2Copy] = 0;
  const uint8_t analog[kClassSlots] = {14, 13, 16, 9, 8, 12, 15, 10, 11};
  for (uint32_t i = 0; i < kClassSlots; ++i) s[kOptSetup1 + kSetupAnalog + i] = analog[i];
  for (uint32_t i = kAnalogPairA; i <= kAnalogKept; ++i) s[kOptSetup1 + kSetupAnalog + i] = 0;
  return s;
}

// The whole hand-over record before the run: a pattern around the
// OptionSettings above.
std::vector<uint8_t> handover_before() {
  std::vector<uint8_t> r(kHandoverSize);
  for (uint32_t i = 0; i < kHandoverSize; ++i) r[i] = uint8_t(0x5A ^ (i >> 3) ^ i);
  const auto s = settings_before();
  std::copy(s.begin(), s.end(), r.begin() + (kOptions - kTaosHandover));
  return r;
}

// Run in both preservation modes, Preservation and Preservation+, where
// every entry stub of these screens runs the game's own body. (With the
// enhanced mode the HD settings pages take the row list over.)
class OptionsRunTest : public TaosMenuRunTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  explicit OptionsRunTest(Shape shape = {.frame_limit = kFrameLimit})
      : TaosMenuRunTest(TA_SLOT(taos_80013170), shape) {}
  void SetUp() override {
    TaosMenuRunTest::SetUp();  // the pad's motors wired to the host's rumble output, both off
    g_original_game = GetParam();
    start_taos_pads();
    ASSERT_EQ(guest_call(taos_8003a714, {1}).v0, 0u);  // the system module: the vertical-blank list
    plant_menu_framework();
    // (the screen drawer calls the draw handler of a screen with a title)
    screen(kOptionsMenu, 0x8001cca0, kDrawStandIn, kInitStandIn, kEmpty, kTitle);
    put_str(kTitle, "OPTIONS");
    plant_options_data();
    record_before_ = handover_before();
    put_bytes(kTaosHandover, record_before_.data(), kHandoverSize);
    pad_report(analog_report(0));
    plant_handlers();
  }
  void TearDown() override {
    g_original_game = 0;
    TaosMenuRunTest::TearDown();
  }
  static void gen_menu(uint32_t m, uint32_t count) {
    sb(m + kGenCount, count);
    sb(m + kGenRows, count);
    sw(m + kGenItems, kGenItemArray);
    sb(m + kGenWrap, 0);
  }
  // The options menu's records and tables of the executable's data.
  static void plant_options_data() {
    // the row list: five pages side by side, all reachable
    sb(kRowList + kSelCount, 5);
    sh(kRowList + kSelWidth, 200);
    sh(kRowList + kSelHeight, 24);
    sw(kRowList + kSelItems, kSelItemArray);
    sb(kRowList + kSelMode, kSelModeSideways);
    for (uint32_t i = 0; i < 5; ++i) sb(kSelItemArray + kSelItemSize * i + kSelItemKind, 2);
    put_str(kLabel, "ROW");
    for (uint32_t i = 0; i < 11; ++i) {
      sb(kGenItemArray + kGenItemSize * i + kGenItemKind, 1);
      sw(kGenItemArray + kGenItemSize * i + kGenItemLabel, kLabel);
    }
    gen_menu(kPage0, 6);
    gen_menu(kPage1, 4);
    gen_menu(kButtons1, 11);
    gen_menu(kButtons2, 11);
    gen_menu(kCalib1, 8);
    gen_menu(kCalib2, 8);
    sw(0x8004e7b8, kPage0);
    sw(0x8004e7b8 + 4, kPage1);
    sw(0x8004e7b8 + 8, kButtons1);
    // the page dispatch and page 0's rows, the bodies in row order
    const uint32_t pages[5] = {0x8001d0bc, 0x8001d0bc, 0x8001cfa0, 0x8001d140, 0x8001d1a8};
    for (uint32_t i = 0; i < 5; ++i) sw(0x8004c290 + 4 * i, pages[i]);
    const uint32_t rows[6] = {0x8001c9a0, 0x8001c9d8, 0x8001ca10, 0x8001ca48, 0x8001ca7c, 0x8001cab0};
    for (uint32_t i = 0; i < 6; ++i) sw(0x8004c278 + 4 * i, rows[i]);
    // page 0's limits: three and two choices, two volumes, a choice of two
    const uint16_t limits0[6] = {4, 3, 3, 256, 256, 2};
    for (uint32_t i = 0; i < 6; ++i) sh(0x8004e630 + 2 * i, limits0[i]);
    const uint16_t limits1[4] = {3, 3, 2, 3};
    for (uint32_t i = 0; i < 4; ++i) sh(0x8004e6a8 + 2 * i, limits1[i]);
    const int16_t three[3] = {244, 214, 154};
    for (uint32_t i = 0; i < 3; ++i) sh(0x8004e6a0 + 2 * i, uint32_t(uint16_t(three[i])));
    // class 1's rows 3..10, the bodies in row order
    const uint32_t analog_rows[8] = {0x80024d8c, 0x80024dd0, 0x80024e14, 0x80024e28,
                                     0x80024e3c, 0x80024e50, 0x80024e64, 0x80024e78};
    for (uint32_t i = 0; i < 8; ++i) sw(0x8004c68c + 4 * i, analog_rows[i]);
    // class 1's analog modes 1..8: a stick channel for both slots and two
    // signed pairs each
    for (uint32_t m = 1; m <= kAnalogModes; ++m) {
      sb(kModeCodes + m, kAnalogCode + (m - 1) % 4);
      sb(kModePairsA + 2 * m, uint32_t(-8 * int32_t(m)) & 0xFF);
      sb(kModePairsA + 2 * m + 1, 8 * m);
      sb(kModePairsB + 2 * m, uint32_t(-4 * int32_t(m)) & 0xFF);
      sb(kModePairsB + 2 * m + 1, 100 + m);
    }
  }

  std::vector<uint8_t> record_before_;
  // On the text screen (11), the last text of its page this frame that
  // `pick` takes; empty on any other screen.
  template <typename Pick>
  static std::string drawn_text(Pick pick) {
    std::string found;
    if (fe_screen() != 11) return found;
    std::vector<FeOp> ops;
    FeCanvas c(ops, 1920, 1080);
    text_screen(c);
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText && pick(it)) found = it.text;
    return found;
  }
  // The press under way and when the next one starts (at each frame's start).
  void frame_started() override {
    int k = frame_ - kFirstPress;
    if (k < 0 || k >= kPresses * kGap) return;
    if (k % kGap == 0) {
      pad_report(analog_report(kScript[k / kGap].buttons));
      pressed_at_.push_back(frame_);
    }
    if (k % kGap == kHold) pad_report(analog_report(0));
  }
  std::vector<int> pressed_at_;

  // The options menu's handlers of elsewhere, planted once the console is
  // reset. The init does what its routine does before the music: page
  // closed, the settings cell, the row list reset (the real SelectList
  // reset).
  std::optional<StandIn> init_, draw_;
  void plant_handlers() {
    init_.emplace(kInitStandIn, [](CPU* cpu) {
      sb(kPageOpen, 0);
      sw(kOptionSettingsCell, kOptions);
      ta_call(cpu, TA_SLOT(taos_80023d50), kCallRa, kRowList);
      cpu->v0() = 0;
    });
    draw_.emplace(kDrawStandIn);
  }

  // Every front-end sound, through the real effect player (silent here).
  std::vector<int> sound_frames_;
  StandIn sounds_{TA_SLOT(taos_80011010), [this](CPU* cpu) {
    sound_frames_.push_back(frame_);
    ::taos_80011010(cpu);
  }};
  // The volume apply, seen as it is called and then run.
  std::vector<uint32_t> music_seen_;
  StandIn volume_{TA_SLOT(taos_8001017c), [this](CPU* cpu) {
    music_seen_.push_back(lbu(lw(kOptionSettingsCell) + kOptVolumeA));
    ::taos_8001017c(cpu);
  }};
};

TEST_P(OptionsRunTest, VolumeTwoStepsSquareOnRowFiveAnalogModeOnAndOffThenBackOut) {
  guest_call(taos_80013398);

  // every press was made and the run ended on its own: the root popped by
  // the last back, then the base screen's 24 frames
  ASSERT_EQ(pressed_at_.size(), size_t(kPresses));
  ASSERT_LT(frame_, kFrameLimit);
  // (the last sound, 2, is played in the frame the options menu is popped)
  ASSERT_FALSE(sound_frames_.empty());
  EXPECT_GT(sound_frames_.back(), pressed_at_.back());
  EXPECT_EQ(frame_, sound_frames_.back() + 24);
  EXPECT_EQ(lbu(kMW + kMenuTop), 0u);
  EXPECT_EQ(init_->calls().size(), 1u);
  // the menu was drawn every frame from its push to its pop, standing
  // still (brightness 255) through every press
  size_t still = 0;
  for (const auto& c : draw_->calls()) still += c[4] == 255;
  EXPECT_GT(still, size_t(pressed_at_.back() - kFirstPress));

  // the classes the options input gave the ports: the analog pad class 1,
  // the empty second port (status 0xFF) class 3; their receive buffers
  EXPECT_EQ(lbu(kPortClasses), kClassAnalog);
  EXPECT_EQ(lbu(kPortClasses + 1), kClassNone);
  EXPECT_EQ(lw(kPortBuffers), lw(kMW + kMenuBuffer1));
  EXPECT_EQ(lw(kPortBuffers + 4), lw(kMW + kMenuBuffer2));
  EXPECT_EQ(lbu(lw(kMW + kMenuBuffer1) + 1), 0x73u);
  EXPECT_EQ(lbu(lw(kMW + kMenuBuffer2)), 0xFFu);

  // OptionSettings: only what the steps write has changed; and nothing
  // else of the hand-over record
  int outside = 0;
  for (uint32_t i = 0; i < kHandoverSize; ++i) {
    uint32_t at = kTaosHandover + i;
    if (at >= kOptions && at < kOptions + kOptionsSize) continue;
    if (lbu(at) != record_before_[i] && ++outside <= 8) ADD_FAILURE() << "hand-over record +" << i << " changed";
  }
  EXPECT_EQ(outside, 0);
  std::array<uint8_t, kOptionsSize> want = settings_before();
  want[kOptVolumeA] = 192;  // 160 + 16 + 16, below the limit 256
  const uint32_t slots = kOptSetup1 + kSetupAnalog;
  // square (15) on row 5 = slot 5, which held triangle (12); square's
  // holder in the order 3, 4, 5, 8, 6, 7, 0, 1 is slot 6, which gets 12
  want[slots + 5] = 15;
  want[slots + 6] = 12;
  // right from off on row 3: slots 3 and 4 (R2 9, L2 8) kept as 0x98, mode
  // 1 with its pairs (-8, 8) and (-4, 101); left from mode 1: mode 0 and
  // both slots back from the nibbles, the pairs and the kept byte stay
  want[slots + kAnalogPairA] = 0xF8, want[slots + kAnalogPairA + 1] = 8;
  want[slots + kAnalogPairB] = 0xFC, want[slots + kAnalogPairB + 1] = 101;
  want[slots + kAnalogMode] = 0;
  want[slots + kAnalogKept] = 0x98;
  for (uint32_t i = 0; i < kOptionsSize; ++i) EXPECT_EQ(lbu(kOptions + i), uint32_t(want[i])) << "OptionSettings +" << i;

  // the volume apply ran in every frame the cursor rested on row 3 of page
  // 0, from the frame of the down that brought it there to the frame before
  // the back, three presses later: 16 frames at 160, then 176 and 192, a
  // press's gap each
  std::vector<std::pair<uint32_t, int>> runs;  // (value, frames)
  for (uint32_t v : music_seen_) {
    if (runs.empty() || runs.back().first != v) runs.emplace_back(v, 0);
    ++runs.back().second;
  }
  EXPECT_EQ(runs, (std::vector<std::pair<uint32_t, int>>{{160, kGap}, {176, kGap}, {192, kGap}}));
  // ... and applied it: the sequencer's volume 192 x 16,384 / 255 = 12,336,
  // the CD volume 192 x 32,767 / 255 = 24,671 on both channels
  EXPECT_EQ(lhu(kTaosSoundLib.seq_state + kSeqVolume), 12336u);
  EXPECT_EQ(lhu(kSpuCdVolumeLeft), 24671u);
  EXPECT_EQ(lhu(kSpuCdVolumeRight), 24671u);

  // the sounds, in order: 5 page opened; 0 for each cursor or value step;
  // 3 back on the page; 1 for each side step of the row list; 5 page
  // opened; 0 x 5; 5 square taken; 0 x 2; 5 mode on, 5 mode off; 0 x 3; 3
  // page closed; 2 menu left
  std::vector<uint32_t> sounds;
  for (const auto& c : sounds_.calls()) sounds.push_back(c[0]);
  EXPECT_EQ(sounds, (std::vector<uint32_t>{5, 0, 0, 0, 0, 0, 3, 1, 1, 5, 0, 0, 0, 0, 0, 5, 0, 0, 5, 5, 0,
                                           0, 0, 3, 2}));

  // the menu as the run left it: the row list back in focus on row 2, the
  // pages where the player left them
  EXPECT_EQ(lbu(kPageOpen), 0u);
  EXPECT_EQ(lbu(kRowList + kSelCursor), 2u);
  EXPECT_EQ(lbu(kRowList + kSelMode), kSelModeSideways);
  EXPECT_EQ(lbu(kPage0 + kGenCursor), 0u);  // reset with the others when row 2's page opened
  EXPECT_EQ(lbu(kButtons1 + kGenCursor), 0u);
  EXPECT_EQ(lbu(kButtons2 + kGenCursor), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, OptionsRunTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                           return std::string(i.param == 1 ? "Preservation" : "PreservationPlus");
                         });

// The same run with the HD front end on (the enhanced mode, the settings
// pages' least stand-ins, so the game's options input runs as it is): the
// screen choice names the text screen in every frame the options menu is on
// top of taos's stack, and its page is the options page with the game's
// title; Preservation and Preservation+ choose no screen.
class OptionsFrontEndTest : public OptionsRunTest {
 protected:
  void frame_started() override {
    OptionsRunTest::frame_started();
    const uint32_t top = lw(kMW + kMenuStack + 4 * lbu(kMW + kMenuTop));
    seen_.push_back({top, fe_screen(), drawn_text([](const UiItem& it) { return it.size == 52; })});
  }
  struct Frame {
    uint32_t top;
    int screen;
    std::string title;
  };
  std::vector<Frame> seen_;
};

TEST_P(OptionsFrontEndTest, TheOptionsMenuIsTheTextScreenWhileItIsOnTop) {
  config_original_game(GetParam());
  fe_screen_reset();
  guest_call(taos_80013398);
  ASSERT_EQ(pressed_at_.size(), size_t(kPresses));
  int options = 0;
  // From the run's third frame on: the first frames' choice was made before
  // the run had displayed anything.
  for (size_t i = 2; i < seen_.size(); ++i) {
    const Frame& f = seen_[i];
    if (GetParam() != 0) {
      EXPECT_EQ(f.screen, 0) << i;
      continue;
    }
    if (f.top != kOptionsMenu) continue;
    ++options;
    EXPECT_EQ(f.screen, 11) << i;
    EXPECT_EQ(f.title, "OPTIONS") << i;
  }
  if (GetParam() == 0) {
    EXPECT_GT(options, kPresses * kGap);
  }
  fe_screen_reset();
  config_reset_for_tests();
}

INSTANTIATE_TEST_SUITE_P(FrontEnd, OptionsFrontEndTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                           return std::string(i.param == 0 ? "Enhanced" : i.param == 1 ? "Preservation" : "PreservationPlus");
                         });

// The same run drawn as the product draws it: the options menu's own draw
// handler, the text routines on the menu tests' synthetic font (size 2 and
// 3 glyphs of their own), the screen set-up's display and the frame
// engine's GPU side running, so each frame's ordering table reaches the GPU
// renderer (1920 x 1080 on a recording device) and its capture. With the
// front end on, the options menu is screen 11 and its page's rows, as the
// capture reads them back from the game's glyphs and strings, are the
// page's texts, its section labels and values among them; in either
// preservation mode every frame is the game's own picture and nothing of
// ours.
class OptionsDrawnRunTest : public OptionsRunTest {
 protected:
  OptionsDrawnRunTest()
      : OptionsRunTest(
            {.frame_limit = kFrameLimit, .sync = false, .string = false, .sizes = false, .display = false}) {}
  void SetUp() override {
    OptionsRunTest::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    run_.start(1920, 1080);
    guest_call(taos_800462c8, {3});  // the graphics library
    taos_dialog::plant_font();
    sw(0x1F801814, 0x08000001);  // display on, 320 wide
    sw(0x1F801814, 0x03000000);
    screen(kOptionsMenu, 0x8001cca0, 0x8001dcb4, kInitStandIn, kEmpty, kTitle);
    // Page 0's rows 16 pixels high, 8 apart: room for a section label
    // above a row, so each value and label has a line of its own.
    sb(kPage0 + kGenRowHeight, 16);
    sb(kPage0 + kGenRowGap, 8);
    plant_texts();
    run_.dev->on_begin = [this] { run_.forget_frame(); };
    run_.dev->on_present = [this] { frame_done(); };
  }
  void TearDown() override {
    run_.stop();
    fe_screen_reset();
    config_reset_for_tests();
    OptionsRunTest::TearDown();
  }

  // The page texts of the executable's data (synthetic): the five page
  // titles, page 0's three section labels and its value texts, and a label
  // for each GenMenu item.
  void plant_texts() {
    uint32_t at = 0x80122000;
    auto text = [&](const char* t) {
      put_str(at, t);
      const uint32_t a = at;
      at += 32;
      return a;
    };
    const char* titles[5] = {"GAMEPLAY", "RACING", "BUTTONS", "PADONE", "PADTWO"};
    for (uint32_t i = 0; i < 5; ++i) sw(0x8004e7cc + 4 * i, text(titles[i]));
    put_str(0x80077609, "GAME");
    put_str(0x80078db6, "SOUND");
    put_str(0x80078de2, "SCREEN");
    const char* line0[3] = {"EASY", "MEDIUM", "VERY HARD"};
    const char* line1[3] = {"OFF", "ON", "AUTO"};
    const char* line2[3] = {"KPH", "MPH", "KNOTS"};
    const char* two[2] = {"MONO", "STEREO"};
    for (uint32_t i = 0; i < 3; ++i) {
      sw(0x8004e608 + 4 * i, text(line0[i]));
      sw(0x8004e5f0 + 4 * i, text(line1[i]));
      sw(0x8004e5fc + 4 * i, text(line2[i]));
    }
    for (uint32_t i = 0; i < 2; ++i) sw(0x8004e5e8 + 4 * i, text(two[i]));
    // The generic drawer's row kinds (the order of its own tests).
    const uint32_t kinds[15] = {0x800231f4, 0x80023264, 0x80022ff8, 0x80023090, 0x800230f0,
                                0x80023114, 0x80022fe4, 0x800231e8, 0x80023258, 0x80023108,
                                0x80022fec, 0x80023084, 0x80022fd8, 0x800231f4, 0x80023264};
    for (uint32_t k = 0; k < 15; ++k) sw(0x8004c61c + 4 * k, kinds[k]);
    // The button columns' further rows: the cases in the order the codes run.
    const uint32_t pad[16] = {0x80025c0c, 0x80025c14, 0x80025c1c, 0x80025c24, 0x80025c2c, 0x80025c34,
                              0x80025c3c, 0x80025c44, 0x80025c4c, 0x80025c58, 0x80025c64, 0x80025c70,
                              0x80025c7c, 0x80025ca0, 0x80025cc4, 0x80025ce8};
    const uint32_t wheel[16] = {0x80025d58, 0x80025d60, 0x80025d68, 0x80025d70, 0x80025d78, 0x80025d80,
                                0x80025db4, 0x80025dc4, 0x80025dd4, 0x80025de0, 0x80025dec, 0x80025df8,
                                0x80025e30, 0x80025e30, 0x80025e30, 0x80025e30};
    for (uint32_t i = 0; i < 16; ++i) sw(0x8004c6e4 + 4 * i, pad[i]), sw(0x8004c724 + 4 * i, wheel[i]);
    for (uint32_t i = 0; i < 11; ++i)
      sw(kGenItemArray + kGenItemSize * i + kGenItemLabel, text(("ITEM" + std::string(1, char('A' + i))).c_str()));
  }

  // A presented frame: the screen chosen and the texts of the front end's list.
  struct Shown {
    int frame, screen;
    size_t pictures, overlays;
    std::vector<std::string> texts;
  };
  void frame_done() {
    Shown s{frame_, fe_screen(), run_.dev->pictures.size(), run_.dev->overlay_draws.size(), {}};
    for (const FeOp& o : run_.gpu->fe->ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText) s.texts.push_back(it.text);
    shown_.push_back(std::move(s));
  }
  GpuRun run_;
  std::vector<Shown> shown_;
};

TEST_P(OptionsDrawnRunTest, TheOptionsPageIsReadBackFromTheGamesGlyphs) {
  config_original_game(GetParam());
  guest_call(taos_80013398);
  ASSERT_EQ(pressed_at_.size(), size_t(kPresses));
  ASSERT_FALSE(shown_.empty());
  // The last frame presented before the first press: page 0 at rest, the
  // row list's focus.
  const Shown* still = nullptr;
  for (const Shown& s : shown_)
    if (s.frame < kFirstPress) still = &s;
  ASSERT_NE(still, nullptr);
  if (GetParam() != 0) {
    for (const Shown& s : shown_) {
      EXPECT_EQ(s.screen, 0) << s.frame;
      EXPECT_TRUE(s.texts.empty()) << s.frame;
    }
    EXPECT_GT(still->pictures, 0u);
    return;
  }
  EXPECT_EQ(still->screen, 11);
  EXPECT_EQ(still->pictures, 0u);
  EXPECT_GT(still->overlays, 0u);
  // Page 0's texts as the capture reads them back: its title from the
  // glyphs of the big text, the six rows' labels from the string drawer;
  // the screen's title heads the page.
  std::vector<std::string> rows;
  for (const std::string& t : still->texts)
    if (t != "TORVI ANCALA" && t != "TORVI ANCALA  ARCADE" && t != "OPTIONS" && t != "Back" && t != "B" &&
        t != "Select" && t != "A" && t != "Choose")
      rows.push_back(t);
  // Then the page-0 routine's big texts read from their glyphs, top to
  // bottom: the section labels above rows 0, 3 and 5 and the values of rows
  // 0-2 and 5 (VERY HARD, ON, KPH, STEREO by the settings before the run),
  // the space of VERY HARD a 5-pixel gap (the letters' is 1), so a blank.
  EXPECT_EQ(rows, (std::vector<std::string>{"ITEMA", "ITEMB", "ITEMC", "ITEMD", "ITEME", "ITEMF", "GAMEPLAY",
                                            "GAME", "VERY HARD", "ON", "KPH", "SOUND", "SCREEN", "STEREO"}))
      << ::testing::PrintToString(still->texts);
  EXPECT_NE(std::find(still->texts.begin(), still->texts.end(), "OPTIONS"), still->texts.end());
  // The game's screen areas, filled with its ordering tables and packets,
  // left the font's pair rows (all 0) as planted.
  int zero = 0;
  for (uint32_t a = taos_dialog::kFontRows; a < taos_dialog::kFontRows + 4 * menu_font::kRowBytes; a += 4)
    zero += lw(a) == 0;
  EXPECT_EQ(zero, int(menu_font::kRowBytes));
}

// The run's pacing with the display side running: one frame started for
// each vertical blank, the frames in pairs. On every second frame the swap
// waits for a vertical blank of its own, which the next frame's wait then
// counts at once, so two frames are drawn between two presents that come
// one blank apart: the started frames seen at the presents go 2, 2, 4, 4, ...
TEST_P(OptionsDrawnRunTest, FramesStartOnePerVerticalBlankInPairs) {
  config_original_game(GetParam());
  guest_call(taos_80013398);
  ASSERT_GT(shown_.size(), size_t(kFirstPress));
  for (size_t i = 0; i < shown_.size(); ++i) EXPECT_EQ(shown_[i].frame, int(i + i % 2)) << i;
}

INSTANTIATE_TEST_SUITE_P(Modes, OptionsDrawnRunTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                           return std::string(i.param == 0 ? "Enhanced" : i.param == 1 ? "Preservation" : "PreservationPlus");
                         });

// The run with the settings pages in the ring: the real pad filter in the
// controller port's chain, its hook on the options input playing the pages'
// sounds through taos's effect routine, the binding capture once a frame and
// the text screen drawing. Enhanced: the script flips into the settings,
// turns Vibration up, binds F to Cross, returns to the game's page, comes
// back and leaves the options menu by Back. In both preservation modes the
// same presses reach only the game's own pages and no setting changes.
constexpr Press kPagesScript[] = {
    {kBtnRight, "row list: the game's page 1"},
    {kBtnRight, "settings page 0"},
    {kBtnCross, "edit mode, the first row"},
    {kBtnUp, "wraps to Quit Game"},
    {kBtnUp, "Button Prompts"},
    {kBtnUp, "Vibration"},
    {kBtnRight, "vibration 50 to 75"},
    {kBtnTriangle, "back to page flipping"},
    {kBtnRight, "page 1"},
    {kBtnRight, "page 2"},
    {kBtnRight, "page 3, Button Mapping"},
    {kBtnCross, "edit mode, Steering"},
    {kBtnDown, "Gas"},
    {kBtnDown, "Brake"},
    {kBtnDown, "Cross"},
    {kBtnRight, "its Keyboard column"},
    {kBtnCross, "capture: F follows"},
    {kBtnTriangle, "back to page flipping"},
    {kBtnLeft, "page 2"},
    {kBtnLeft, "page 1"},
    {kBtnLeft, "page 0"},
    {kBtnLeft, "the game's page 1"},
    {kBtnRight, "settings page 0 again"},
    {kBtnTriangle, "Back: the game leaves the options menu"},
};
constexpr int kPagesPresses = int(sizeof kPagesScript / sizeof kPagesScript[0]);
constexpr int kCapturePress = 16, kVibrationPress = 6, kLeavePress = 21;

class OptionsPagesRunTest : public OptionsRunTest {
 protected:
  OptionsPagesRunTest() : OptionsRunTest({.frame_limit = kFrameLimit}) {}
  void SetUp() override {
    OptionsRunTest::SetUp();
    here_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("ta_options_pages_" + std::to_string(GetParam()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    { std::ofstream("tarecomp.ini") << "[input]\nvibration=50\n"; }
    config_reset_for_tests();
    config_load("tarecomp.ini");
    config_original_game(GetParam());
    g_cfg.preservation = GetParam() != 0;
    before_ = file();
    fake_input_reset();
    launcher_ = g_launcher_host;
    g_launcher_host = host_launcher_services();
    g_fe_host = host_frontend_services();  // the text screen shows the settings pages, as in the program
    options_pages_reset();
    g_pages.clear();
    fe_play_se(-1);
    fe_screen_reset();
    g_rt_services.options_pages_pad = options_pages_pad;
  }
  void TearDown() override {
    options_pages_reset();
    g_pages.clear();
    fe_play_se(-1);
    g_launcher_host = launcher_;
    g_fe_host = fe_default_host_services();
    fe_screen_reset();
    config_reset_for_tests();
    std::filesystem::current_path(here_);
    std::filesystem::remove_all(dir_);
    OptionsRunTest::TearDown();
  }
  static std::string file() {
    std::ifstream f("tarecomp.ini");
    std::stringstream t;
    t << f.rdbuf();
    return t.str();
  }
  void frame_started() override {
    const int k = frame_ - kFirstPress;
    if (k >= 0 && k < kPagesPresses * kGap) {
      if (k % kGap == 0) {
        pad_report(analog_report(kPagesScript[k / kGap].buttons));
        pressed_at_.push_back(frame_);
      }
      if (k % kGap == kHold) pad_report(analog_report(0));
      // F on the keyboard while the capture waits.
      if (k == kCapturePress * kGap + 6) fake_input().keys['F'] = true;
      if (k == kCapturePress * kGap + 9) fake_input().keys['F'] = false;
    }
    options_pages_frame();
    const std::string title =
        drawn_text([](const UiItem& it) { return it.text == "Game Settings" || it.text == "Button Mapping"; });
    seen_.push_back({options::g_page, int(lbu(kRowList + kSelCursor)), title, g_cfg.vibration});
  }
  struct Seen {
    int page, game_page;
    std::string drawn;  // a settings page's title, when the text screen drew one
    int vibration;
  };
  std::vector<Seen> seen_;
  std::filesystem::path here_, dir_;
  std::string before_;
  LauncherHostServices launcher_;
};

TEST_P(OptionsPagesRunTest, TheSettingsPagesJoinTheRingAndHandBackToTheGame) {
  guest_call(taos_80013398);
  // The frame a press's effect shows: the one after the press began.
  auto after = [&](int press, int frames = 1) { return seen_.at(size_t(pressed_at_[size_t(press)] + frames)); };
  if (GetParam() != 0) {
    for (const Seen& f : seen_) {
      EXPECT_EQ(f.page, -1);
      EXPECT_EQ(f.drawn, "");
    }
    EXPECT_EQ(file(), before_);
    EXPECT_EQ(g_cfg.vibration, 50);
    // The game's own pages took the presses: its row list moved off page 1.
    EXPECT_TRUE(std::any_of(seen_.begin(), seen_.end(), [](const Seen& f) { return f.game_page == 2; }));
    return;
  }
  ASSERT_EQ(pressed_at_.size(), size_t(kPagesPresses));
  EXPECT_EQ(after(0).page, -1);
  EXPECT_EQ(after(0, kGap - 1).game_page, 1);
  EXPECT_EQ(after(1).page, 0);
  EXPECT_EQ(after(1, 13).drawn, "Game Settings");
  EXPECT_EQ(after(1, kGap - 1).game_page, 1);  // the game stays on its page underneath
  EXPECT_EQ(after(kVibrationPress).vibration, 75);
  EXPECT_NE(file().find("vibration=75"), std::string::npos);
  EXPECT_EQ(after(10).page, 3);
  EXPECT_EQ(after(10, 13).drawn, "Button Mapping");
  EXPECT_EQ(config_str("input.d_cross", ""), "pad.a|wheel.b0|key.F");
  EXPECT_NE(file().find("d_cross=pad.a|wheel.b0|key.F"), std::string::npos);
  EXPECT_EQ(after(kLeavePress).page, -1);
  EXPECT_EQ(after(kLeavePress, kGap - 1).game_page, 1);
  EXPECT_EQ(after(kLeavePress + 1).page, 0);
  // Back: Triangle held for the game, which leaves its options menu; the pages reset.
  EXPECT_LT(frame_, kFrameLimit);
  EXPECT_EQ(lbu(kMW + kMenuTop), 0u);
  EXPECT_EQ(seen_.back().page, -1);
  EXPECT_FALSE(options_pages_active());
  // Every sound, through the game's effect player: the pages' queued by
  // them and played by the options input's hook through taos_8001409c
  // (full level 0x4000, the centre 0x40), between the game's own.
  std::vector<uint32_t> sounds;
  for (const auto& c : sounds_.calls()) {
    sounds.push_back(c[0]);
    EXPECT_EQ(c[1], 0x4000u);
    EXPECT_EQ(c[2], 0x40u);
  }
  // 1 page 0; 5 edit; 0 x 3 rows; 5 the step; 3 back; 1 x 3 pages; 5 edit;
  // 0 x 3 rows; 0 the column; 5 capture; 5 stored; 3 back; 1 x 3 pages; 1
  // the return; 1 page 0.
  EXPECT_EQ(sounds, (std::vector<uint32_t>{1, 1, 5, 0, 0, 0, 5, 3, 1, 1, 1, 5, 0, 0, 0, 0, 5, 5, 3, 1, 1, 1, 1, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Modes, OptionsPagesRunTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                           return std::string(i.param == 0 ? "Enhanced" : i.param == 1 ? "Preservation" : "PreservationPlus");
                         });

}  // namespace

// A race event through the real run time: the kind-0 opener with two time
// records and a five-lap list runs the lap-time result, the record name
// entry (and, with the bonus flag, the new-car screen) and the closing
// screen on the real frame-loop runner paced by vertical blanks, the
// controller library reading the run time's pad from a scripted report, the
// menu framework's logic, slides and screen drawer, every frame drawn by the
// graphics library through DMA onto the software renderer.
//
// Stood in: the menu music and its CD calls, the menu sounds and the 3D car
// view. The step tables, descriptors, palette, game data, texts, format
// tables and font are synthetic: the step table is a plausible timeline (labels at 54, 66,
// 78 and 102, rows revealed from 114, all shown at 127). The picture check
// compares the lap-time screen's still frame at step 127 with a picture
// built from the screen's row places, label places, highlight colours and
// the title bar, in a font of solid glyphs.
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/name_keyboard.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamain/menus/new_car_record.h"
#include "race_event_e2e_test.routines.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/menus/menu_picture_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;
using tamain_screen::press;
using tamain_screen::top_screen;
using tamain_screen::standing;
namespace mf = menu_font;
using menu_picture::glyph_colour;
using menu_picture::Picture;
using menu_picture::rgb15;
using menu_picture::text_width;

constexpr uint32_t kW = 0x801d300c;
constexpr uint32_t kLapScreen = 0x800919c0, kNameScreen = 0x80091a14, kNewCarScreen = 0x8009228c;
constexpr uint32_t kRecordA = 0x80120000, kRecordB = kRecordA + 20, kLaps = 0x80121000;
constexpr uint32_t kGameData = 0x800c0c20, kCarList = 0x80122000, kCourseList = 0x80122100;
constexpr uint32_t kDisplayState = 0x800bfea0;
constexpr uint32_t kKinds = 0x8008ce10, kGenEmpty = 0x8003be10;
constexpr uint32_t kEndLabel = 0x800bc992, kKeyChar = 0x80092284;
constexpr uint32_t kDown = 0x0040, kRight = 0x0020, kCross = 0x4000;

// Synthetic colours: the title bar (12), labels (3), no-rank title (5),
// information lines (7), the highlighted row (8) and marker (9).
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBar = {40, 80, 200}, kLabel = {250, 200, 40}, kNoRank = {200, 60, 220}, kLine = {90, 250, 120};
constexpr Rgb kRow = {255, 100, 30}, kMarker = {30, 160, 255};

const uint32_t kLapTimes[5] = {61500, 61000, 62000, 61000, 63000};  // laps 2 and 4 equal the best
constexpr uint32_t kBest = 61000, kRaceTime = 308500;
constexpr const char* kCar = "KESTREL", *kCourse = "OVAL";
constexpr const char* kHeading = "RESULT", *kTimeCaption = "TIME", *kLapsCaption = "LAPS", *kNoRankText = "NONE";
constexpr const char* kPrefix = "LAP", *kMarkerText = "<";

class RaceEventEndToEnd : public MenuRunEndToEnd {
 protected:
  void SetUp() override {
    MenuRunEndToEnd::SetUp();
    ts::descriptor(kLapScreen, 0x8003258c, 0x80032874, 0x80032ce4, ts::kEmptyAt);
    sb(kLapScreen + kScreenPlace, 2);
    ts::descriptor(kNameScreen, 0x800336a0, 0x800339ac, 0x800339e4, ts::kEmptyAt);
    ts::descriptor(kNewCarScreen, 0x8003cc1c, 0x8003cd18, 0x8003ceac, ts::kEmptyAt);
    put_str(0x800bc9f3, " ");  // the titles: a bar and its underline, no picture
    put_str(0x800bc9fd, " ");
    auto colour = [](uint32_t index, Rgb c) { put_bytes(ts::kPalette + 3 * index, &c, 3); };
    colour(12, kBar);
    colour(3, kLabel);
    colour(5, kNoRank);
    colour(7, kLine);
    colour(8, kRow);
    colour(9, kMarker);
    for (uint32_t k = 0; k < 4; ++k) sb(0x80091990 + k, 8), sb(0x80091994 + k, 9);
    sw(ts::kBlinkPattern, 0);
    ts::plant_menu_display();
    ts::plant_frame_texts();
    const std::pair<uint32_t, const char*> texts[] = {
        {0x8008cb34, "race event\n"},  {0x8008c9c8, "flags %d\n"},     {0x8008c9d4, "laps %d\n"},
        {0x8008caa8, "record a %s\n"}, {0x8008cab8, "record b %s\n"}, {0x8008ce54, "new car\n"},
        {0x8008e16c, "--'--\"---"},    {0x8008e178, "%d'%02d\"%03d"}, {0x8008c89c, "%d"},
        {0x800bce17, kHeading},        {0x800bca2b, kTimeCaption},   {0x800bca38, kLapsCaption},
        {0x800bce38, kNoRankText},     {0x800bca49, kPrefix},        {0x800bca5a, kMarkerText},
        {0x8008cc04, "COURSE:"},       {kEndLabel, "END"},           {0x800bccde, "NEW CAR"},
        {0x800bccfa, "ADDED"},         {0x800bcaa8, "BONUS"},        {0x800bcac3, "ADDED"},
        {0x800bcc3c, "PRESS"}};
    for (const auto& t : texts) put_str(t.first, t.second);
    sb(kKeyChar + 1, 0);
    // The fixed-layout text's tables: 8 pixels a letter, no offsets.
    for (uint32_t k = 0; k < 9; ++k)
      for (uint32_t table : {0x800921d0u, 0x800921dcu, 0x800921e8u, 0x80092200u}) sb(table + k, 8);
    for (uint32_t k = 0; k < 9; ++k) sb(0x800921f4 + k, 0), sb(0x8009220c + k, 0);
    // The lap list's items draw nothing; the row layout still says where.
    for (uint32_t k = 0; k < 15; ++k) sw(kKinds + 4 * k, kGenEmpty);
    tamain_screen::plant_lap_steps();
    sw(0x8008c878, 0x800320e8);  // kind 0's music case
    sw(0x8008cb10, 0x80033750);  // kind 0's storing case: the beaten records
    // The game data's names: four cars, two courses.
    sh(kGameData + 12, 2);
    sh(kGameData + 14, 4);
    sw(kGameData + 44, kCarList);
    sw(kGameData + 32, kCourseList);
    auto list = [](uint32_t at, std::vector<std::string> names) {
      for (const std::string& n : names) {
        sb(at, uint32_t(n.size() + 1));
        put_str(at + 1, n);
        at += uint32_t(n.size() + 2);
      }
    };
    list(kCarList, {"ONE", "TWO", kCar, "FOUR"});
    list(kCourseList, {"RING", kCourse});
    sh(0x800b63f4, 2);
    sb(0x800b63ec, 1);
    // The records and the laps.
    put_str(kRecordA, "OLD");
    sw(kRecordA + 4, kBest);
    sh(kRecordA + 8, 3);
    put_str(kRecordB, "BOB");
    sw(kRecordB + 4, 300000);
    sh(kRecordB + 8, 1);
    put_bytes(kLaps, kLapTimes, sizeof kLapTimes);

    plant_format_tables();
    mf::plant();
    ta_prerace::reset();

    start_run();
  }
  void TearDown() override {
    ta_prerace::reset();
    MenuRunEndToEnd::TearDown();
  }

  // The event from the kind-0 opener; a script of frames presses the
  // buttons. Keeps the frame drawn at the lap-time screen's tenth still
  // frame at step 127.
  uint32_t run(uint32_t bonus) {
    // The keyboard from its first cell: down twice to row 2, right to 'A',
    // enter, right to 'B', enter, right to 'C', enter (the third box moves
    // the cursor to the end item), enter.
    const uint32_t keys[] = {kDown, kDown, kRight, kCross, kRight, kCross, kRight, kCross, kCross};
    size_t key = 0;
    int phase = 0, at127 = 0, tick = 0, still_frame = 0, last_drawn = 0;
    uint32_t still_buffer = 2;
    uint32_t held = 0;
    auto tap = [&]() {  // three frames held, three released
      if (tick == 0) press(held);
      if (tick == 3) press(0);
      tick = (tick + 1) % 6;
    };
    auto start_tap = [&](uint32_t b) { held = b, tap(); };
    StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
      ++frames_;
      const uint32_t buffer = cpu->a0();
      tamain_800702d8(cpu);
      if (each_frame_) each_frame_();
      last_drawn = frames_;
      const int32_t s = int16_t(lhu(kW + 0x08));
      if (tick != 0) {
        tap();  // a tap under way runs to its end whatever the screens do
      } else if (phase == 0 && standing(kLapScreen) && s == 127 && lbu(kW + 0xb10 + kGenSlideDir) == 0) {
        if (++at127 == 10) still_buffer = buffer, still_frame = frames_;
        if (at127 == 20) start_tap(kCross), phase = 1;
      } else if (phase == 1 && standing(kNameScreen)) {
        start_tap(keys[key]);
        if (++key == std::size(keys)) phase = 2;
      } else if (phase == 2 && standing(kNewCarScreen)) {
        // A press at once, not taken; a press once the counter stands at 60.
        const int32_t timer = int8_t(lbu(lw(0x800b533c)));
        if (early_press_ < 0) {
          early_press_ = timer;
          start_tap(kCross);
        } else if (timer >= 60) {
          start_tap(kCross);
          phase = 3;
        }
        new_car_frames_ = frames_ - new_car_from_;
      }
      if (new_car_from_ == 0 && top_screen() == kNewCarScreen) new_car_from_ = frames_;
      if (frames_ >= 1500) sb(ts::kMW + kMenuEndRun, 1);
    });
    StandIn sync(TA_SLOT(tamain_80086b5c), [&](CPU* cpu) {
      tamain_80086b5c(cpu);
      if (still_frame != 0 && still_.empty() && last_drawn == still_frame) {
        const uint32_t y0 = uint32_t(lh(kDisplayState + kDisplayAreas + kDisplayAreaSize * still_buffer + 2));
        still_.assign(320 * 240, 0);
        const uint16_t* vram = g_renderer->vram();
        for (uint32_t y = 0; y < 240; ++y)
          for (uint32_t x = 0; x < 320; ++x) still_[y * 320 + x] = vram[(y0 + y) * kVramW + x];
      }
    });
    return guest_call(tamain_80033cb4, {1, 0xFFFF, kRecordA, kRecordB, kLaps, 5, kRaceTime, bonus}).v0;
  }

  StandIn music_{TA_SLOT(tamain_8003a244)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn music_stop_{TA_SLOT(tamain_8003a2a4)};
  StandIn locate_{TA_SLOT(tamain_8006efbc)};
  StandIn cd_stop_{TA_SLOT(tamain_800701c4)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn view_{TA_SLOT(tamain_8003c254)};
  int frames_ = 0, new_car_from_ = 0, new_car_frames_ = 0, early_press_ = -1;
  std::vector<uint16_t> still_;
  std::function<void()> each_frame_;  // after each frame's drawing start
};

// ---------------------------------------------------------------------------
// The picture the lap-time screen's rules give at step 127, brightness 255.

// A palette colour at half the level 255: each channel x 127 / 255.
uint16_t half(Rgb c) { return glyph_colour(c.r * 127u / 255, c.g * 127u / 255, c.b * 127u / 255); }
const uint16_t kGreyHalf = glyph_colour(127, 127, 127);

std::string time_text(uint32_t ms) {
  char b[16];
  snprintf(b, sizeof b, "%u'%02u\"%03u", ms / 60000, ms / 1000 % 60, ms % 1000);
  return b;
}

std::vector<uint16_t> expected_still() {
  Picture p;
  p.rect(0, 0, 319, 27, rgb15(kBar.r, kBar.g, kBar.b));  // the title bar
  const int title_w = mf::char_width(' ');
  const int tx = (320 - title_w) >> 1;
  p.rect(tx, 41, tx + title_w - 1, 41, rgb15(255, 0, 0));  // the underline in the level, red
  // The information lines centred on 160 at 48 and 56.
  p.text(160 - (text_width(kCar) >> 1), 48, kCar, half(kLine));
  p.text(160 - (text_width(kCourse) >> 1), 56, kCourse, half(kLine));
  // The labels slid in at x 32; the no-rank title centred at 88.
  p.big(32, 72, kHeading, half(kLabel));
  p.big(32, 114, kTimeCaption, half(kLabel));
  p.big(32, 152, kLapsCaption, half(kLabel));
  p.big(160 - (text_width(kNoRankText) >> 1), 88, kNoRankText, half(kNoRank));
  // The race time at 148 + 8 (record B not beaten), grey.
  p.block(156, 130, time_text(kRaceTime), kGreyHalf);
  // The lap rows: record A beaten, so at 100; the menu's window of three
  // rows around its cursor (3 of 5) holds laps 3 to 5 from y 168, 15 apart.
  int prefix_w = 0;
  for (char ch : std::string(kPrefix)) prefix_w += mf::glyph_of(uint8_t(ch)).advance;
  for (int lap = 3; lap <= 5; ++lap) {
    const int y = 168 + 15 * (lap - 3), x = 100;
    const bool marked = kLapTimes[lap - 1] == kBest;
    const uint16_t c = marked ? half(kRow) : kGreyHalf;
    if (marked) p.big(x + 92, y, kMarkerText, half(kMarker));
    p.block(x + 8, y, time_text(kLapTimes[lap - 1]), c);
    p.big(x - 63, y, kPrefix, c);
    p.big(x + prefix_w - 60, y, std::to_string(lap), c);
  }
  return p.px;
}

TEST_F(RaceEventEndToEnd, TheLapTimeResultWaitsForItsLastStepTakesANameAndStoresItInTheBeatenRecord) {
  EXPECT_EQ(run(0), 0u);
  EXPECT_LT(frames_, 1500);
  EXPECT_EQ(get_str(kRecordA), "ABC");
  EXPECT_EQ(lw(kRecordA + 4), kBest);
  EXPECT_EQ(lhu(kRecordA + 8), 3u);
  EXPECT_EQ(get_str(kRecordB), "BOB");  // record B not beaten
  EXPECT_EQ(lw(kRecordB + 4), 300000u);
  // Each screen pushed the next: the closing screen ended the run.
  EXPECT_EQ(lbu(ts::kMW + kMenuTop), 3u);
  EXPECT_EQ(lw(ts::kMW + kMenuStack + 8), kNameScreen);
  EXPECT_EQ(lw(ts::kMW + kMenuStack + 12), ts::kTimed);
  EXPECT_EQ(lhu(kW + 0x06), 5u);
  EXPECT_EQ(new_car_from_, 0);

  ASSERT_EQ(still_.size(), 320u * 240);
  const std::vector<uint16_t> want = expected_still();
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = still_[size_t(y * 320 + x)], w = want[size_t(y * 320 + x)];
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

TEST_F(RaceEventEndToEnd, WithTheBonusFlagTheNewCarScreenStandsSixtyFramesBeforeTheClosingScreen) {
  EXPECT_EQ(run(1), 0u);
  EXPECT_LT(frames_, 1500);
  EXPECT_EQ(get_str(kRecordA), "ABC");
  EXPECT_GT(new_car_from_, 0);
  EXPECT_LT(early_press_, 10);  // the first press came early and was not taken
  EXPECT_GE(new_car_frames_, 60);
  EXPECT_EQ(lbu(kW + 0x130), 60u);
  EXPECT_EQ(lbu(ts::kMW + kMenuTop), 4u);
  EXPECT_EQ(lw(ts::kMW + kMenuStack + 12), kNewCarScreen);
  EXPECT_EQ(lw(ts::kMW + kMenuStack + 16), ts::kTimed);
  EXPECT_EQ(music_stop_.calls().size(), 1u);  // the new-car screen stops the menu music as it leaves
}

// The HD new-car screen's capture of the bonus run, through the real hook:
// the bonus item (kind 1), its counter rising a frame at a time to 60, where
// it stops; up while it draws.
TEST_F(RaceEventEndToEnd, TheBonusNewCarScreenIsCapturedWithItsKindAndCounter) {
  const int32_t saved_level = g_original_game;
  g_original_game = 0;
  ta_screens_reset();
  // A screen without a title is not drawn: the new-car screen gets a blank one.
  constexpr uint32_t kBlankTitle = 0x80120800;
  put_str(kBlankTitle, " ");
  sw(kNewCarScreen + kScreenTitle, kBlankTitle);
  std::vector<int32_t> timers, kinds;
  Stamp last = kNever;
  int up_while_drawn = 0, drawn = 0;
  each_frame_ = [&] {
    if (g_newcar_seen == kNever || g_newcar_seen == last) return;
    last = g_newcar_seen;
    timers.push_back(g_newcar_timer);
    kinds.push_back(g_newcar_kind);
    ++drawn;
    up_while_drawn += ta_new_car_active();
  };
  EXPECT_EQ(run(1), 0u);
  g_original_game = saved_level;

  ASSERT_FALSE(timers.empty());
  EXPECT_EQ(timers.back(), kNewCarFrames);
  for (size_t i = 1; i < timers.size(); ++i) EXPECT_GE(timers[i], timers[i - 1]) << i;
  EXPECT_EQ(kinds, std::vector<int32_t>(kinds.size(), kNewCarBonusItem));
  EXPECT_EQ(up_while_drawn, drawn);
  EXPECT_GE(drawn, 30);
  ta_screens_reset();
}

// The HD result page's capture of the lap-time result through the real
// hooks: at the still frame of step 127 the car and the course from the
// information lines, the result screen's menu, the sliding labels, the
// marker and the lap numbers as the results columns, and the time blocks'
// characters; the game's picture the same as without the hooks.
TEST_F(RaceEventEndToEnd, TheLapTimeResultIsCapturedForTheHdResultPage) {
  const int32_t saved_level = g_original_game;
  g_original_game = 0;
  std::optional<ta_prerace::Pre> shown;
  each_frame_ = [&] {
    if (!still_.empty() && !shown) shown = ta_prerace::g_shown;
  };
  EXPECT_EQ(run(0), 0u);
  g_original_game = saved_level;
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->car, kCar);
  EXPECT_EQ(shown->course, kCourse);
  EXPECT_EQ(shown->menu_caller, 0x800329f4u);
  EXPECT_EQ(shown->items.size(), 5u);  // one a lap
  using Lines = std::vector<std::pair<int32_t, std::string>>;
  auto lines = [](const std::vector<ta_prerace::YStr>& column) {
    Lines out;
    for (const auto& l : column) out.push_back({l.y, l.text});
    std::sort(out.begin(), out.end());
    return out;
  };
  // The labels slid in at 72, 114 and 152 and the no-rank title at 88;
  // lap 4's marker (the best lap in the window of laps 3 to 5, 15 apart
  // from 168); the laps' numbers.
  EXPECT_EQ(lines(shown->rows_a),
            (Lines{{72, kHeading}, {88, kNoRankText}, {114, kTimeCaption}, {152, kLapsCaption}}));
  EXPECT_EQ(lines(shown->rows_b), (Lines{{183, kMarkerText}}));
  EXPECT_EQ(lines(shown->rows_c), (Lines{{168, "3"}, {183, "4"}, {198, "5"}}));
  // The time blocks, read by row in x order: the race time at 130, the
  // three laps' times.
  std::map<int32_t, std::map<int32_t, char>> rows;
  for (const ta_prerace::Letter& l : shown->times) rows[l.y][l.x] = l.c;
  auto row = [&](int32_t y) {
    std::string s;
    for (const auto& [x, c] : rows[y]) s += c;
    return s;
  };
  EXPECT_EQ(rows.size(), 4u);
  EXPECT_EQ(row(130), time_text(kRaceTime));
  for (int lap = 3; lap <= 5; ++lap) EXPECT_EQ(row(168 + 15 * (lap - 3)), time_text(kLapTimes[lap - 1])) << lap;
  EXPECT_EQ(still_, expected_still());
}

// The same run with the HD front end on: at the still frame the front end
// shows the HD result page, its laps 3 to 5 from y 296 (no rank and no
// "Total Time" line in this run) at the pitch min(544 / 3, 56) = 56, each
// with its time as the game drew it, lap 4 marked as the record.
TEST_F(RaceEventEndToEnd, TheHdResultPageShowsTheLapsWithTheirRecord) {
  const int32_t saved_level = g_original_game;
  g_original_game = 0;
  config_reset_for_tests();
  fe_screen_reset();
  fe_build_reset();
  int screen = 0;
  std::vector<FeOp> ops;
  each_frame_ = [&] {
    if (still_.empty() || !ops.empty()) return;
    screen = fe_screen();
    fe_build(ops, 1920, 1080);
  };
  EXPECT_EQ(run(0), 0u);
  g_original_game = saved_level;
  EXPECT_EQ(screen, 24);
  std::map<std::string, const UiItem*> texts;
  std::vector<std::pair<float, uint32_t>> cards;  // a lap card's top and accent
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items) {
      if (it.kind == UiItem::kText) texts.emplace(std::string(it.text), &it);
      // A card's accent strip: 14 wide, one colour, 10 inside its top.
      if (it.kind == UiItem::kQuad && it.colour == it.colour2 && it.points.size() == 8 &&
          std::abs(it.points[2] - it.points[0] - 14) < 1e-3f && it.points[6] > 140 && it.points[6] < 160 &&
          it.points[1] < 900)
        cards.push_back({it.points[1] - 10, it.colour});
    }
  ASSERT_TRUE(texts.count("LAP TIMES"));
  EXPECT_FLOAT_EQ(texts["LAP TIMES"]->y0, 296);
  EXPECT_FALSE(texts.count("RANKING"));
  EXPECT_FALSE(texts.count("TOTAL TIME"));
  EXPECT_EQ(cards, (std::vector<std::pair<float, uint32_t>>{{326, 0xff2824e2u}, {382, 0xffff6e28u}, {438, 0xff2824e2u}}));
  for (int lap = 3; lap <= 5; ++lap) {
    const float yt = 326 + 56 * float(lap - 3) + 24;
    ASSERT_TRUE(texts.count("LAP " + std::to_string(lap))) << lap;
    EXPECT_FLOAT_EQ(texts["LAP " + std::to_string(lap)]->y0, yt);
    ASSERT_TRUE(texts.count(time_text(kLapTimes[lap - 1]))) << lap;
    EXPECT_FLOAT_EQ(texts[time_text(kLapTimes[lap - 1])]->y0, yt);
  }
  ASSERT_TRUE(texts.count("NEW RECORD"));
  EXPECT_FLOAT_EQ(texts["NEW RECORD"]->y0, 382 + 24);
  EXPECT_TRUE(texts.count(kCar));
  EXPECT_TRUE(texts.count(kCourse));
  EXPECT_EQ(still_, expected_still());  // the game's own picture untouched
  config_reset_for_tests();
  fe_screen_reset();
  fe_build_reset();
}

// Both preservation modes draw the same frame and capture nothing.
class RaceEventPreserved : public RaceEventEndToEnd, public ::testing::WithParamInterface<int32_t> {};
TEST_P(RaceEventPreserved, TheSameFrameAndNothingCaptured) {
  const int32_t saved_level = g_original_game;
  g_original_game = GetParam();
  EXPECT_EQ(run(0), 0u);
  g_original_game = saved_level;
  EXPECT_EQ(ta_prerace::g_frame, kNever);
  EXPECT_TRUE(ta_prerace::g_shown.car.empty());
  EXPECT_EQ(still_, expected_still());
  EXPECT_NE(fe_screen(), 24);  // no HD page over the game's
}
INSTANTIATE_TEST_SUITE_P(Modes, RaceEventPreserved, ::testing::Values(1, 2));

}  // namespace

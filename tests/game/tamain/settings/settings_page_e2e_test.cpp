// The car-settings page through the real run time: its descriptor is the
// root of a screen run on the real frame-loop runner paced by vertical
// blanks, the controller library reading the run time's pad from a scripted
// report, the menu framework's logic, slides and screen drawer, every frame
// drawn by the graphics library through DMA onto the software renderer. The
// page is section 30's two sliders with the power and torque graph; the
// player moves to the second slider, raises it three times and confirms:
// the real apply runs section 30's store through its slider table, and the
// page leaves. Every frame's graph is the real one; the calls of one still
// frame's graph (its lines, curves, figure lines and texts) are compared
// with the independent model tests/game/tamain/settings/gen_charts.py.
//
// Stood in: the menu music, sounds and CD calls, the menu graphics loader,
// the big text's widths (the big text itself is the game's, on the
// synthetic menu font, its calls in the graph recorded), the chart
// lines, curves and figure lines (recorded), the page's hint sprites, the
// car recompute and the performance computation (its answers synthetic:
// the scales come from the first computation of a frame, the peaks from the
// second). The descriptor, slider records, car record, texts and tables
// are synthetic but plausible.
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens.h"
#include "game/common/cars/car_perf.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/cars/garage_car.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/settings/chart_scale.h"
#include "game/tamain/settings/graph_record.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/slider_record.h"
#include "game/tamain/tamain_data.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "settings_page_e2e_test.routines.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/settings/chart_case.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;
using tamain_screen::press;
using tamain_screen::standing;
using tamain_screen::top_screen;
namespace mf = menu_font;

#include "tests/game/tamain/settings/chart_model.inc"

constexpr uint32_t kCar = 0x800bb7c0;
constexpr uint32_t kSliders30 = 0x80092af8;  // section 30's page
constexpr uint32_t kStore30 = 0x80043808;
constexpr uint32_t kCategory = 1, kRow = 3;
constexpr uint32_t kEmpty = 0x80130000, kLabelA = 0x80130010, kLabelB = 0x80130020;
// The page's title, drawn by the framework's screen drawer, and its help
// line, where the run draws nothing over them.
constexpr uint32_t kTitle = 0x801e0040, kCaption = 0x801e0060;
constexpr uint32_t kDown = 0x0040, kRight = 0x0020, kCross = 0x4000;

// The performance computation's synthetic answers: the first call of a
// frame (the first slider at its top) the scales, the second the peaks.
constexpr uint32_t kScaleRpm = 7500, kScalePower = 601, kScaleTorque = 250;
constexpr uint32_t kPeakPower = 412, kPeakPowerRpm = 6100, kPeakTorque = 295, kPeakTorqueRpm = 4300;

class SettingsPageEndToEnd : public IntrTest {
 protected:
  void SetUp() override {
    IntrTest::SetUp();
    plant_gpu_library();
    print_.emplace(kPrintAt);
    plant_tamain_pad_cells(true);
    ts::plant_tables();
    ts::plant_framework_screens();
    // The page: input, drawing, init.
    ts::descriptor(kSliderScreen, 0x80046274, 0x8004636c, 0x80046990, ts::kEmptyAt, kTitle);
    sb(kSliderScreen + kScreenPlace, 2);
    ts::plant_menu_display();
    sw(ts::kBlinkPattern, 0);
    ts::plant_frame_texts();
    const std::pair<uint32_t, const char*> texts[] = {
        {kEmpty, ""},                   {kLabelA, "BIAS"},             {kLabelB, "GRIP"},
        {kCaption, "BRAKE BALANCE"},    {0x8008dec0, "%d"},            {0x8008dec4, "G%d"},
        {kTitle, "Brakes:Balance"},
        {0x800bcf65, "%drpm"}};
    for (const auto& t : texts) put_str(t.first, t.second);
    // The graph's label texts: "L" and the address's low byte, as the
    // model names them.
    for (uint32_t at : {0x800bcf4eu, 0x800bcf74u, 0x800bcf6bu, 0x800bcf81u, 0x800bcf85u, 0x800bcf7au, 0x800bcf95u,
                        0x800bcf5cu, 0x800bcf60u}) {
      char text[8];
      std::snprintf(text, sizeof text, "L%02x", at & 0xFF);
      put_str(at, text);
    }
    // The graph's scale template: multipliers 95 and 100 (the divisors are
    // the graph's scales).
    sh(0x8008decc + kChartXMul, 95), sh(0x8008decc + kChartYMul, 100);
    plant_format_tables();
    mf::plant();

    // Section 30's page in category 1, row 3: two value sliders of 0 to
    // 100 at 40 and 60; the row's store is section 30's.
    sb(kSettingsCategory, kCategory);
    sb(kChosenSettingsRow, kRow);
    sw(kSliderTable1 + kSliderEntrySize * kRow + kSliderStore, kStore30);
    const uint32_t labels[2] = {kLabelA, kLabelB};
    const int16_t values[2] = {40, 60};
    for (uint32_t i = 0; i < 2; ++i) {
      const uint32_t s = kSliders30 + kSliderSize * i;
      sw(s + kSliderLabel, labels[i]);
      sh(s + kSliderLow, 0);
      sh(s + kSliderHigh, 100);
      sh(s + kSliderCurrent, uint32_t(values[i]));
    }
    sb(kSliderList + kSliderListCount, 2);
    sw(kSliderList + kSliderListRecords, kSliders30);
    sb(kSliderList + kSliderListShown, 2);
    // The value drawer's unit table: no unit for any kind.
    for (uint32_t k = 0; k < 6; ++k) sw(0x8008d91c + 4 * k, 0x80043b5c);
    sb(kPartsIcon, 0x40);  // the graph, hints of arrangement 0
    sw(kSettingsRowTexts, kCaption);
    sw(kSettingsCar, kCar);
    for (uint32_t i = 0; i < kGarageCarSize; ++i) sb(kCar + i, 0x20 + i);
    car_before_ = get_bytes(kCar, kGarageCarSize);

    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    start_manager();
    ts::start_menu_devices();
  }
  void TearDown() override {
    ts::end_menu_devices();
    print_.reset();
    ta_prerace::reset();
    IntrTest::TearDown();
  }
  // Section 30's two sliders named BIAS and GRIP, their labels where the run
  // draws nothing over them.
  static void label_sliders() {
    constexpr uint32_t kBias = 0x801e0000, kGrip = 0x801e0010;
    put_str(kBias, "BIAS");
    put_str(kGrip, "GRIP");
    sw(kSliders30 + kSliderLabel, kBias);
    sw(kSliders30 + kSliderSize + kSliderLabel, kGrip);
  }

  std::optional<StandIn> print_;
  std::vector<uint8_t> car_before_;
  bool in_graph_ = false;
  std::vector<std::string> graph_calls_;
  int perf_in_frame_ = 0;

  StandIn music_{TA_SLOT(tamain_8003a244)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn music_stop_{TA_SLOT(tamain_8003a2a4)};
  StandIn locate_{TA_SLOT(tamain_8006efbc)};
  StandIn cd_stop_{TA_SLOT(tamain_800701c4)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn graphics_{TA_SLOT(tamain_80039c70)};
  StandIn width_{TA_SLOT(tamain_8003a8bc), 48};
  StandIn sprites_{TA_SLOT(tamain_80046324)};
  StandIn recompute_{TA_SLOT(tamain_8001eb08)};
  StandIn perf_{TA_SLOT(tamain_80058b78), [this](CPU* cpu) {
                  const uint32_t gearing = cpu->a1(), figures = cpu->a2();
                  sw(gearing + kGsGears, 1);
                  sh(gearing + kGsHighRpm + 2, kScaleRpm);  // the top gear's end speed
                  sh(figures + kEfPoints, 9);
                  const bool scales = perf_in_frame_++ % 2 == 0;
                  sh(figures + kEfPeakPower, scales ? kScalePower : kPeakPower);
                  sh(figures + kEfPeakPowerRpm, kPeakPowerRpm);
                  sh(figures + kEfPeakTorque, scales ? kScaleTorque : kPeakTorque);
                  sh(figures + kEfPeakTorqueRpm, kPeakTorqueRpm);
                }};
  // The big text is the game's, through its stub and hook (so the page's
  // title is captured); the graph's calls of it are recorded on the way.
  StandIn big_text_{TA_SLOT(tamain_8003a874), [this](CPU* c) {
                      if (in_graph_) graph_calls_.push_back(text_call("big", c));
                      tamain_8003a874(c);
                    }};
  StandIn cells_{TA_SLOT(tamain_8003a924), [this](CPU* c) {
                   if (in_graph_) graph_calls_.push_back(text_call("cells", c));
                 }};
  StandIn line_{TA_SLOT(tamain_8004c39c), [this](CPU* c) {
                  if (!in_graph_) return;
                  const uint32_t sc = arg<7>(c);
                  char b[160];
                  std::snprintf(b, sizeof b, "line %d,%d %d,%d scale %d %d %d %d pal %u level %u", int32_t(c->a3()),
                                int32_t(arg<4>(c)), int32_t(arg<5>(c)), int32_t(arg<6>(c)), int16_t(lhu(sc)),
                                int16_t(lhu(sc + 2)), int16_t(lhu(sc + 4)), int16_t(lhu(sc + 6)), arg<8>(c), arg<9>(c));
                  graph_calls_.push_back(b);
                }};
  StandIn curve_{TA_SLOT(tamain_8004cd44), [this](CPU* c) {
                   if (!in_graph_) return;
                   const uint32_t sc = arg<7>(c);
                   const uint32_t ys = arg<6>(c) - arg<5>(c) + kEfPointRpm;
                   char b[160];
                   std::snprintf(b, sizeof b, "curve %u of %s pal %u level %u scale %d %d %d %d", arg<4>(c),
                                 ys == kEfPointPower ? "power" : ys == kEfPointTorque ? "torque" : "?", arg<8>(c),
                                 c->a3(), int16_t(lhu(sc)), int16_t(lhu(sc + 2)), int16_t(lhu(sc + 4)),
                                 int16_t(lhu(sc + 6)));
                   graph_calls_.push_back(b);
                 }};
  StandIn figure_{TA_SLOT(tamain_8004ce1c), [this](CPU* c) {
                    if (!in_graph_) return;
                    char b[200];
                    std::snprintf(b, sizeof b, "figure %d,%d level %u %d '%s' '%s' pal %u '%s'", int32_t(c->a1()),
                                  int32_t(c->a2()), c->a3(), int32_t(arg<4>(c)), get_str(arg<5>(c)).c_str(),
                                  get_str(arg<6>(c)).c_str(), arg<7>(c), get_str(arg<8>(c)).c_str());
                    graph_calls_.push_back(b);
                  }};

  // The player's script on the page as the root screen: down to the
  // second slider, right three times, confirm, each press held three
  // frames, then three released. `each` runs after each frame's drawing
  // start, told whether the page is on top; the run ends once the page has
  // left (or after 1,500 frames).
  struct Run {
    size_t steps = 0;  // of the script's five
    int frames = 0, on_page = 0, left_at = -1;
  };
  Run run_script(const std::function<void(bool on_page)>& each = {}) {
    const std::vector<uint32_t> script = {kDown, kRight, kRight, kRight, kCross};
    Run r;
    int tick = 0;
    StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
      ++r.frames;
      perf_in_frame_ = 0;
      tamain_800702d8(cpu);
      const bool on = top_screen() == kSliderScreen;
      if (each) each(on);
      if (on) {
        ++r.on_page;
      } else if (r.on_page > 0 && r.left_at < 0) {
        r.left_at = r.frames;
        sb(ts::kMW + kMenuEndRun, 1);
      }
      if (tick != 0) {
        if (tick == 3) press(0);
        tick = (tick + 1) % 6;
      } else if (r.steps < script.size() && standing(kSliderScreen)) {
        press(script[r.steps]);
        tick = 1;
        ++r.steps;
      }
      if (r.frames >= 1500) sb(ts::kMW + kMenuEndRun, 1);
    });
    sb(ts::kMW + kMenuEndRun, 0);
    sw(ts::kRootCell, kSliderScreen);
    guest_call(tamain_8003a604, {ts::kMW, ts::kLauncher});
    // Titles in the bottom-bar style of the race flow's settings run, whose
    // titles the big text draws.
    sb(ts::kMW + kMenuTitleStyle, 0);
    guest_call(tamain_8003a6e8);
    return r;
  }

  std::string text_call(const char* kind, CPU* c) const {
    const char* entry = c->a0() == graph_entry_ ? "e" : c->a0() == graph_entry_ + 4 ? "e+4" : "?";
    char b[160];
    std::snprintf(b, sizeof b, "%s %s %d,%d '%s'", kind, entry, int32_t(c->a1()), int32_t(c->a2()),
                  get_str(c->a3()).c_str());
    return b;
  }
  uint32_t graph_entry_ = 0;
};

TEST_F(SettingsPageEndToEnd, DownRightThreeTimesAndConfirmStoreTheSecondSlider) {
  struct GraphFrame {
    uint32_t x, y, b;
    std::vector<std::string> calls;
  };
  std::optional<GraphFrame> still_graph;
  std::vector<std::vector<uint8_t>> car_after_draws;

  StandIn graph(TA_SLOT(tamain_8004cfe8), [&](CPU* cpu) {
    const uint32_t x = cpu->a1(), y = cpu->a2(), b = cpu->a3();
    graph_entry_ = cpu->a0();
    graph_calls_.clear();
    in_graph_ = true;
    tamain_8004cfe8(cpu);
    in_graph_ = false;
    if (!still_graph && standing(kSliderScreen)) still_graph = GraphFrame{x, y, b, graph_calls_};
  });
  const Run r = run_script([&](bool on_page) {
    if (on_page) car_after_draws.push_back(get_bytes(kCar, kGarageCarSize));
  });

  EXPECT_EQ(r.steps, 5u);
  EXPECT_GT(r.left_at, 0) << "the page did not leave";
  EXPECT_LT(r.frames, 1500);
  // The sliders as the pad left them; the store wrote both values into the
  // car's section-30 bytes, the rest of the record as it was.
  EXPECT_EQ(lbu(kSliderList + kSliderListCursor), 1u);
  EXPECT_EQ(int16_t(lhu(kSliders30 + kSliderCurrent)), 40);
  EXPECT_EQ(int16_t(lhu(kSliders30 + kSliderSize + kSliderCurrent)), 63);
  std::vector<uint8_t> want = car_before_;
  want[kGarageSetting30] = 40;
  want[kGarageSetting30 + kGarageSecondValue] = 63;
  EXPECT_EQ(get_bytes(kCar, kGarageCarSize), want);
  // Every drawing put the car back as it was.
  ASSERT_FALSE(car_after_draws.empty());
  for (size_t i = 0; i + 1 < car_after_draws.size(); ++i) ASSERT_EQ(car_after_draws[i], car_before_) << "frame " << i;
  EXPECT_FALSE(recompute_.calls().empty());

  // A still frame's graph, as the model draws it at the page's place.
  ASSERT_TRUE(still_graph.has_value());
  bool compared = false;
  for (const ChartCase& c : kPageGraphCases) {
    // Cases by the page's place and level; the page draws its graph at
    // (x + 176, y + 80).
    if (uint32_t(c.in[9] + 176) != still_graph->x || uint32_t(c.in[10] + 80) != still_graph->y ||
        uint32_t(c.in[11]) != still_graph->b)
      continue;
    EXPECT_EQ(uint32_t(c.in[0]), kScaleRpm);
    EXPECT_EQ(uint32_t(c.in[3]), kPeakPower);
    EXPECT_EQ(still_graph->calls, c.calls);
    compared = true;
  }
  EXPECT_TRUE(compared) << "no model case for the page at " << int32_t(still_graph->x - 176) << ","
                        << int32_t(still_graph->y - 80) << " level " << still_graph->b;
}

// A frame's slider drawings as the page shows them: the game draws its list
// twice in some frames, and a slider drawn again (by its label here, one a
// record) replaces its first drawing in place; at most 8.
std::vector<std::string> once(const std::vector<std::string>& drawn) {
  std::vector<std::string> out;
  for (const std::string& d : drawn) {
    const std::string label = d.substr(0, d.find(' '));
    auto it = std::find_if(out.begin(), out.end(), [&](const std::string& o) { return o.substr(0, o.find(' ')) == label; });
    if (it != out.end()) *it = d;
    else if (out.size() < 8) out.push_back(d);
  }
  return out;
}

// The HD sliders page's capture of the same run, through the real slider
// routine under its stub and hook: each frame shows the sliders the game
// drew in the frame before, each once, in the order drawn, as their records held them
// (the one under the cursor selected), with the sliders page in front; the
// page ends 5 frames after the game last drew a slider.
TEST_F(SettingsPageEndToEnd, TheSlidersAreCapturedAsTheGameDrewThem) {
  const int32_t saved_level = g_original_game;
  g_original_game = 0;
  ta_prerace::reset();
  label_sliders();
  // Each slider drawn, by frame: its label, value and whether it is the
  // cursor's, as its record and the call held them.
  std::map<Stamp, std::vector<std::string>> drawn;
  auto said = [](const std::string& label, int32_t value, bool selected) {
    return label + " " + std::to_string(value) + (selected ? " *" : "");
  };
  StandIn slider(TA_SLOT(tamain_8004d998), [&](CPU* cpu) {
    const uint32_t item = cpu->a1();
    drawn[ta_now()].push_back(said(get_str(lw(item + kSliderLabel)), int16_t(lhu(item + kSliderCurrent)),
                                   lw(cpu->sp() + 20) != 0));
    tamain_8004d998(cpu);
  });
  int on_page = 0, matched = 0, in_front = 0, active = 0, titled = 0;
  std::vector<std::string> first, last;
  const Run r = run_script([&](bool on) {
    if (!on || ta_prerace::g_sliders.sliders.empty()) return;
    ++on_page;
    // The sliders belong to the page whose title the game drew above them.
    titled += ta_prerace::g_sliders.title == "Brakes:Balance";
    std::vector<std::string> shown;
    for (const ta_prerace::PSlider& s : ta_prerace::g_sliders.sliders) {
      shown.push_back(said(s.label, s.value, s.selected));
      EXPECT_EQ(s.min, 0);
      EXPECT_EQ(s.max, 100);
      EXPECT_EQ(s.bias, 0);
      EXPECT_EQ(s.decimals, 0);
    }
    // Shown: the frame before the one still pending (the last one drawn
    // by now: the list is built before the drawing starts), rolled over
    // at the pending frame's first slider.
    auto pending = drawn.upper_bound(ta_now());
    if (pending != drawn.begin() && std::prev(pending) != drawn.begin()) {
      matched += shown == once(std::prev(pending, 2)->second);
    } else {
      ++matched;  // the first frame on the page: nothing before it to compare
    }
    in_front += ta_prerace::parts_screen() == 2;
    active += ta_prerace_active();
    if (first.empty()) first = shown;
    last = shown;
  });
  g_original_game = saved_level;

  EXPECT_EQ(r.steps, 5u);
  ASSERT_GT(on_page, 10);
  EXPECT_EQ(matched, on_page);
  EXPECT_EQ(in_front, on_page);
  EXPECT_EQ(active, on_page);
  EXPECT_EQ(titled, on_page);
  EXPECT_EQ(ta_prerace::g_title, "Brakes:Balance");
  EXPECT_EQ(ta_prerace::g_help["Brakes:Balance"], "BRAKE BALANCE");  // the page's help line under its title
  // The cursor first on BIAS; at the end on GRIP, raised three times.
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0], "BIAS 40 *");
  EXPECT_EQ(first[1], "GRIP 60");
  ASSERT_GE(last.size(), 2u);
  EXPECT_EQ(last[0], "BIAS 40");
  EXPECT_EQ(last[1], "GRIP 63 *");
  // The page ends 5 frames after its last slider.
  const Stamp seen = ta_prerace::g_slider_seen;
  EXPECT_EQ(seen, drawn.rbegin()->first);
  g_cpu.cycles = (seen + 4) * kFrameCycles;
  EXPECT_TRUE(ta_prerace_active());
  g_cpu.cycles = (seen + 5) * kFrameCycles;
  EXPECT_EQ(ta_prerace::parts_screen(), 0);
  EXPECT_FALSE(ta_prerace_active());
}

// The same run with the HD front end on: every frame on the page shows the
// HD slider page, one card per slider the game drew in the last whole frame,
// the cursor's slider lit, each knob and printed value following the game's
// setting as the scripted pad raises GRIP (0 to 100 over the track's 578
// from 626).
TEST_F(SettingsPageEndToEnd, TheSliderPageFollowsTheSettingAsThePadMovesIt) {
  const int32_t saved_level = g_original_game;
  g_original_game = 0;
  config_reset_for_tests();
  fe_screen_reset();
  fe_build_reset();
  ta_prerace::reset();
  label_sliders();
  // The sliders the game drew by frame, once each: label, value, cursor.
  std::map<Stamp, std::vector<std::string>> drawn;
  StandIn slider(TA_SLOT(tamain_8004d998), [&](CPU* cpu) {
    const uint32_t item = cpu->a1();
    drawn[ta_now()].push_back(get_str(lw(item + kSliderLabel)) + " " +
                              std::to_string(int16_t(lhu(item + kSliderCurrent))) + (lw(cpu->sp() + 20) ? " *" : ""));
    tamain_8004d998(cpu);
  });
  int pages = 0, matched = 0, titled = 0;
  std::vector<std::string> values_seen;
  run_script([&](bool on) {
    if (!on || ta_prerace::g_sliders.sliders.empty()) return;  // nothing whole captured yet
    std::vector<FeOp> ops;
    if (fe_screen() != 24 || !fe_build(ops, 1920, 1080)) return;
    ++pages;
    // The page's cards by their labels at x 146, lit in orange; each
    // label's value right-aligned before its unit, and its knob on the
    // track, at the card's top + 50.
    std::vector<std::string> page;
    std::map<float, float> knob_at;  // y -> x
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kDisc && it.size == 15) knob_at[it.y0] = it.x0;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items) {
        if (it.kind != UiItem::kText || it.x0 != 146 || it.size != 30) continue;
        std::string value;
        for (const FeOp& v : ops)
          for (const UiItem& t : v.items)
            if (t.kind == UiItem::kText && t.size == 46 && t.y0 == it.y0 && t.mode == 1) value = t.text;
        page.push_back(it.text + " " + value + (it.colour == 0xff1c70ffu ? " *" : ""));
        const auto k = knob_at.find(it.y0);
        ASSERT_NE(k, knob_at.end()) << it.text;
        EXPECT_NEAR(k->second, 626 + 5.78f * float(std::stoi(value)), 1e-2f) << it.text;
      }
    EXPECT_EQ(page.size(), 2u);  // one card a slider: BIAS and GRIP
    // The game's title "Brakes:Balance" as the page's header: the part
    // before the colon closes the path, the part after it is the title.
    std::vector<std::string> texts;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText) texts.push_back(it.text);
    auto holds = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    titled += holds("BALANCE") && holds("SIMULATION MODE  /  GO RACE  /  PARTS SETTINGS  /  BRAKES");
    // The last whole frame the game drew before the pending one.
    auto pending = drawn.upper_bound(ta_now());
    if (pending == drawn.begin() || std::prev(pending) == drawn.begin()) return;
    matched += page == once(std::prev(pending, 2)->second);
    values_seen.push_back(page.back());
  });
  g_original_game = saved_level;
  config_reset_for_tests();
  fe_screen_reset();
  fe_build_reset();
  ASSERT_GT(pages, 10);
  EXPECT_EQ(titled, pages);
  EXPECT_EQ(matched, int(values_seen.size()));
  // GRIP lit and raised 60 to 63, step by step.
  std::vector<std::string> grip;
  for (const std::string& v : values_seen)
    if (grip.empty() || grip.back() != v) grip.push_back(v);
  EXPECT_EQ(grip, (std::vector<std::string>{"GRIP 60", "GRIP 60 *", "GRIP 61 *", "GRIP 62 *", "GRIP 63 *"}));
}

// Both preservation modes: the same run, its slider routine under the
// stub, stores the same values and captures nothing.
TEST_F(SettingsPageEndToEnd, InThePreservationModesTheSlidersAreNotCaptured) {
  const int32_t saved_level = g_original_game;
  for (int32_t level : {1, 2}) {
    SCOPED_TRACE(level);
    g_original_game = level;
    ta_prerace::reset();
    // The page's values back at the start for the second mode's run.
    sh(kSliders30 + kSliderCurrent, 40);
    sh(kSliders30 + kSliderSize + kSliderCurrent, 60);
    int up = 0;
    const Run r = run_script([&](bool on_page) { up += on_page && ta_prerace_active(); });
    EXPECT_EQ(r.steps, 5u);
    EXPECT_GT(r.on_page, 10);
    EXPECT_EQ(up, 0);
    EXPECT_EQ(ta_prerace::g_slider_seen, kNever);
    EXPECT_TRUE(ta_prerace::g_sliders.sliders.empty());
    EXPECT_TRUE(ta_prerace::g_title.empty());  // the title drawn, not noted
    EXPECT_EQ(int16_t(lhu(kSliders30 + kSliderSize + kSliderCurrent)), 63);
  }
  g_original_game = saved_level;
}

}  // namespace

// The game draws a page twice in one frame number, and the capture keeps
// each slider once. The frame-loop runner waits for one vertical blank a
// frame, and on every second frame the buffer swap waits for one more
// (when buffer 0 becomes the work buffer); that blank counts for the next
// frame, which then runs at once. So two whole frames, each drawing the
// list once on its own ordering table, fall between the same two blanks:
// here, every frame number with any slider holds two frames' drawings of
// both sliders. Shown is one card a slider, as the later frame drew it.
TEST_F(SettingsPageEndToEnd, TwoFramesOfOneBlankDrawTheListTwiceAndEachSliderShowsOnce) {
  const int32_t saved_level = g_original_game;
  g_original_game = 0;
  ta_prerace::reset();
  label_sliders();
  // Per frame number: the frames that started drawing in it, and each
  // slider drawn with the ordering table it went into and its row's y.
  std::map<Stamp, int> frames;
  struct Draw {
    uint32_t record, table;
    int32_t y;
  };
  std::map<Stamp, std::vector<Draw>> drawn;
  StandIn slider(TA_SLOT(tamain_8004d998), [&](CPU* cpu) {
    drawn[ta_now()].push_back({cpu->a1(), cpu->a0(), int32_t(cpu->a3())});
    tamain_8004d998(cpu);
  });
  int checked = 0;
  run_script([&](bool on) {
    ++frames[ta_now()];
    if (!on || ta_prerace::g_sliders.sliders.empty()) return;
    // The last whole frame number's list: two drawings of two records.
    auto last = drawn.find(ta_prerace::g_parts_frame);
    if (last == drawn.begin() || last == drawn.end()) return;
    const std::vector<Draw>& d = std::prev(last)->second;
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].record, d[2].record);
    EXPECT_EQ(d[1].record, d[3].record);
    EXPECT_NE(d[0].table, d[2].table);  // two frames: one on each ordering table
    ASSERT_EQ(ta_prerace::g_sliders.sliders.size(), 2u);
    ++checked;
  });
  g_original_game = saved_level;
  ASSERT_GT(checked, 10);
  // Every frame number in which the game drew started two frames' drawing.
  int pairs = 0;
  for (const auto& [f, calls] : drawn) pairs += calls.size() == 4 && frames[f] == 2;
  EXPECT_GE(pairs, int(drawn.size()) - 2);  // the first and the last may hold one frame alone
}

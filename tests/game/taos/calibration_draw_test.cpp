// taos's steering calibration page drawing on ControllerSetups, receive
// buffers and calibration cells the tests write: the gauges' geometry, the
// capture marks, the numbers, highlights and the model's turn. The texts
// and the help-line table are synthetic (short names); every drawing
// routine is a stand-in that logs what it is asked to draw
// (options_draw_kit.h).
#include "calibration_draw_test.routines.h"
#include "game/taos/controller_setup.h"
#include "tests/game/taos/options_draw_kit.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kOt = 0x80130000;
constexpr uint32_t kSetup = 0x80126000, kBuffer = 0x80127000, kBuf = 0x80128000;
constexpr uint32_t kMarker = 0x8004ede8;

class CalibrationDrawTest : public DrawLogTest {
 protected:
  void SetUp() override {
    DrawLogTest::SetUp();
    const std::pair<uint32_t, const char*> texts[] = {
        {0x8007905d, "CAPTURE0"}, {0x80079081, "CAPTURE1"}, {0x8007901d, "TITLE"},  {0x800777b5, "DONE"},
        {0x80078f82, "STEER"},    {0x80078b69, "PEDAL1"},   {0x80077dc9, "PEDAL2"}, {0x8007904e, "NONE"},
        {0x80078f62, "CTR"},      {0x80078f6a, "LOW"},      {0x80078f7d, "HIGH"},
    };
    for (const auto& [at, s] : texts) put_str(at, s);
    for (uint32_t r = 0; r < 8; ++r) {
      put_str(kBuf + 16 * r, "HELP" + std::to_string(r));
      sw(0x8004ee2c + 4 * r, kBuf + 16 * r);
    }
    for (uint32_t i = 0; i < kSetupSize; ++i) sb(kSetup + i, 0);
    sw(kPortBuffers + 4, kBuffer);
    sb(kPortClasses + 1, kClassWheel);
    // A wheel with its steering and both pedals on channels 0, 1 and 2.
    sb(kSetup + kSetupWheel + kSlotSteer, 16);
    sb(kSetup + kSetupWheel + kSlotAnalogA, 17);
    sb(kSetup + kSetupWheel + kSlotAnalogB, 18);
    calibration(128, 10, 50, 20, 230, 30, 220);
    live(128, 0, 0);
    sb(kCalibrationState, uint32_t(kCalibClosed));
  }
  void calibration(uint32_t centre, uint32_t inner, uint32_t outer, uint32_t a_low, uint32_t a_high,
                   uint32_t b_low, uint32_t b_high) {
    sb(kSetup + kSetupCentre, centre);
    sb(kSetup + kSetupInner, inner);
    sb(kSetup + kSetupOuter, outer);
    sb(kSetup + kSetupALow, a_low);
    sb(kSetup + kSetupAHigh, a_high);
    sb(kSetup + kSetupBLow, b_low);
    sb(kSetup + kSetupBHigh, b_high);
  }
  void live(uint32_t steer, uint32_t pedal_a, uint32_t pedal_b) {
    sb(kBuffer + 4, steer);
    sb(kBuffer + 5, pedal_a);
    sb(kBuffer + 6, pedal_b);
  }
  // The page of port 2 at x 160, y 64 + 8, brightness 200.
  void page(int cursor, uint32_t open) {
    ops.clear();
    guest_call(taos_80027a48, {kOt, 160, 72, 200, uint32_t(cursor), kSetup, 1, open});
  }
  std::vector<DrawOp> markers() const {
    std::vector<DrawOp> v;
    for (const DrawOp& o : of("sprite"))
      if (o.id == kMarker) v.push_back(o);
    return v;
  }
  std::vector<DrawOp> fills_in(uint32_t pal) const {
    std::vector<DrawOp> v;
    for (const DrawOp& o : of("fill"))
      if (o.colour >> 16 == pal) v.push_back(o);
    return v;
  }

  // The model view: its stack words +16 .. +80, read as the call is made.
  std::vector<std::vector<uint32_t>> models_;
  StandIn model_{TA_SLOT(taos_8002950c), [this](CPU* cpu) {
                   std::vector<uint32_t> w = {cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3()};
                   for (uint32_t i = 0; i < 17; ++i) w.push_back(lw(cpu->sp() + 16 + 4 * i));
                   models_.push_back(w);
                 }};
};

TEST_F(CalibrationDrawTest, NumbersBecomeDecimalTextWithoutLeadingZeros) {
  struct Case {
    int32_t n;
    const char* text;
  } cases[] = {{7, "7"}, {-45, "-45"}, {105, "105"}, {0, "0"}, {10, "10"}, {100, "100"}, {-128, "-128"},
               {255, "255"}, {-999, "-999"}, {-5, "-5"}};
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < 8; ++i) sb(kBuf + i, 0xEE);
    guest_call(taos_80026b60, {uint32_t(c.n), kBuf});
    EXPECT_EQ(get_str(kBuf), c.text) << c.n;
    EXPECT_EQ(lbu(kBuf + 5), 0xEEu) << "five bytes at most";
  }
}

TEST_F(CalibrationDrawTest, AGaugePlacesValuesOver256Pixels) {
  // n x 256 / 255, toward zero.
  struct Case {
    int32_t n, r, v;
  } cases[] = {{0, 255, 0}, {40, 255, 40}, {128, 255, 128}, {200, 255, 200}, {254, 255, 254}, {255, 255, 256},
               {-40, 255, -40}, {100, 10, 2560}};
  for (const Case& c : cases)
    EXPECT_EQ(int32_t(guest_call(taos_80026b28, {uint32_t(c.n), uint32_t(c.r)}).v0), c.v) << c.n;
}

TEST_F(CalibrationDrawTest, ALabelledNumberEndsAtFiftyFourPastItsPlace) {
  guest_call(taos_80026c20, {kOt, 0x80078f6a, 100, 40, uint32_t(-45), 200, 0});
  auto t = of("text");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].s, "LOW");
  EXPECT_EQ(t[0].x, 79);  // 100 - 18 / 2 - 12
  EXPECT_EQ(t[0].colour, palette_of(6, 100));
  auto d = of("digits");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].s, "-45");
  EXPECT_EQ(d[0].x, 133);  // 100 + 54 - 3 x 7
  EXPECT_EQ(d[0].y, 40);
  EXPECT_EQ(d[0].colour, grey_of(100));
  ops.clear();
  guest_call(taos_80026c20, {kOt, 0x80078f6a, 100, 40, 105, 200, 1});
  EXPECT_EQ(of("text")[0].colour, palette_of(6, pulse_of(100)));
  EXPECT_EQ(of("digits")[0].s, "105");
}

TEST_F(CalibrationDrawTest, ARangeStripRunsBetweenItsClampedEndsOrNotAtAll) {
  struct Case {
    int32_t from, to;
    bool drawn;
    int32_t xa, xb;
  } cases[] = {{40, 200, true, 140, 300}, {0, 0, true, 100, 100}, {-20, 40, true, 100, 140},
               {200, 300, true, 300, 356}, {200, 40, false, 0, 0}};
  for (const Case& c : cases) {
    ops.clear();
    guest_call(taos_80026d20, {kOt, uint32_t(c.from), uint32_t(c.to), 0, 255, 100, 255, 50, 4, 180});
    auto f = of("fill");
    EXPECT_EQ(f.size(), c.drawn ? 1u : 0u) << c.from << ".." << c.to;
    if (!c.drawn) continue;
    EXPECT_EQ(f[0].x, c.xa);
    EXPECT_EQ(f[0].x1, c.xb);
    EXPECT_EQ(f[0].y, 51);
    EXPECT_EQ(f[0].y1, 56);
    EXPECT_EQ(f[0].colour, palette_of(4, 180));
    ASSERT_EQ(of("mode").size(), 1u);
    EXPECT_EQ(of("mode")[0].id, 0x200u);
  }
}

TEST_F(CalibrationDrawTest, WhileCapturingOneGaugeShowsTheLiveValueAndTheFirstCapture) {
  live(100, 0, 0);
  sb(kCaptureLow, 40);
  for (int state : {kCalibFirst, kCalibSecond}) {
    sb(kCalibrationState, uint32_t(state));
    page(7, 1);
    // The gauge from x - 128 = 32 at y + 35 = 107; the marker at 32 + 100 - 3.
    auto m = markers();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].x, 129);
    EXPECT_EQ(m[0].y, 108);
    EXPECT_EQ(m[0].colour, 100u);
    auto marks = fills_in(19);
    ASSERT_EQ(marks.size(), state == kCalibSecond ? 1u : 0u);
    if (state == kCalibSecond) {
      EXPECT_EQ(marks[0].x, 72);  // 32 + 40, one pixel wide and six high
      EXPECT_EQ(marks[0].x1, 72);
      EXPECT_EQ(marks[0].y, 108);
      EXPECT_EQ(marks[0].y1, 113);
    }
    auto o = of("outline");
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].x, 31);
    EXPECT_EQ(o[0].x1, 289);
    EXPECT_EQ(o[0].colour, grey_of(200));
    // The instruction line, semi-transparent, centred; nothing else.
    auto line = texts(state == kCalibFirst ? "CAPTURE0" : "CAPTURE1");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].x, 120);  // 160 - 80 / 2
    EXPECT_EQ(line[0].y, 212);
    EXPECT_EQ(line[0].glyphs, 2u);
    EXPECT_EQ(line[0].colour, grey_of(100));
    EXPECT_EQ(of("text").size(), 2u);  // with the gauge's caption
    EXPECT_TRUE(models_.empty());
  }
}

TEST_F(CalibrationDrawTest, CapturesShadeTheGaugeOutsideTheirRange) {
  sb(kCalibrationState, uint32_t(kCalibRows));
  struct Case {
    uint32_t low, high;
    std::vector<std::pair<int32_t, int32_t>> strips;
  } cases[] = {
      // S(40) = 40 and S(200) = 200: to x0 + 39 and from x0 + 201 (x0 = 32).
      {40, 200, {{32, 71}, {233, 288}}},
      {0, 255, {}},  // S(255) = 256: nothing past the right end
      {1, 254, {{32, 32}, {287, 288}}},
  };
  for (const Case& c : cases) {
    sb(kCaptureLow, c.low);
    sb(kCaptureHigh, c.high);
    page(0, 0);
    auto s = fills_in(19);
    ASSERT_EQ(s.size(), c.strips.size()) << c.low;
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].x, c.strips[i].first) << c.low;
      EXPECT_EQ(s[i].x1, c.strips[i].second) << c.low;
      EXPECT_EQ(s[i].colour, palette_of(19, 200));
    }
  }
  // Outside state 2 no marks are shown.
  sb(kCalibrationState, uint32_t(kCalibClosed));
  page(0, 0);
  EXPECT_TRUE(fills_in(19).empty());
}

TEST_F(CalibrationDrawTest, TheSteeringGaugeShowsCentreDistancesAndTheirStrips) {
  live(150, 60, 90);
  page(0, 0);
  // Dead range 118..138 in palette 5, active 138..178 and 78..118 in 4 (x0 = 32).
  auto dead = fills_in(5);
  ASSERT_GE(dead.size(), 1u);
  EXPECT_EQ(dead[0].x, 32 + 118);
  EXPECT_EQ(dead[0].x1, 32 + 138);
  auto active = fills_in(4);
  ASSERT_GE(active.size(), 2u);
  EXPECT_EQ(active[0].x, 32 + 138);
  EXPECT_EQ(active[0].x1, 32 + 178);
  EXPECT_EQ(active[1].x, 32 + 78);
  EXPECT_EQ(active[1].x1, 32 + 118);
  // The centre tick at S(128) = 128, the connector from x0 + 180 to it.
  auto centre = fills_in(6);
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_EQ(centre[0].x, 160);
  EXPECT_EQ(centre[0].y, 108);
  EXPECT_EQ(centre[0].y1, 109);
  auto l = of("line");
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[1].x, 212);
  EXPECT_EQ(l[1].x1, 160);
  EXPECT_EQ(l[1].y, 119);
  // The numbers: the centre as centre - 128, then the inner and outer distances.
  auto d = of("digits");
  ASSERT_EQ(d.size(), 3u + 4u);
  EXPECT_EQ(d[0].s, "0");
  EXPECT_EQ(d[1].s, "10");
  EXPECT_EQ(d[2].s, "50");
  EXPECT_EQ(d[2].y, 129);  // y + 22 at the gauge's y 107
  EXPECT_EQ(d[1].y, 137);
  // The pedals' bounds, lower then upper: 20, 230, 30, 220.
  EXPECT_EQ(d[3].s, "20");
  EXPECT_EQ(d[4].s, "230");
  EXPECT_EQ(d[5].s, "30");
  EXPECT_EQ(d[6].s, "220");
}

TEST_F(CalibrationDrawTest, TheCursorRowHighlightsItsValueAndTheModelTurnsWithTheSteering) {
  struct Case {
    uint32_t steer;
    int32_t turn;
  } cases[] = {
      // Centre 128, inner 10, outer 50: (d - 10) x 1024 / 40 within the distances.
      {178, 1024}, {148, 256}, {98, -512}, {128, 0}, {135, 0}, {121, 0}, {250, 1024}, {0, -1024}, {139, 25},
  };
  for (const Case& c : cases) {
    models_.clear();
    live(c.steer, 0, 0);
    page(1, 1);
    ASSERT_EQ(models_.size(), 1u) << c.steer;
    const auto& m = models_[0];
    EXPECT_EQ(m[0], kOt);
    EXPECT_EQ(m[1], 160u);
    EXPECT_EQ(m[2], 104u);  // y + 32
    EXPECT_EQ(m[3], 3584u);
    EXPECT_EQ(int32_t(m[4 + 3]), c.turn) << c.steer;  // stack +28
    const uint32_t rest[17] = {0, 0, 0, m[7], 0, 0, 0, 0x8000, 0x8000, 0x8013b02c, 21, 0x4018, 29, 0x7c38, 450, 64, 64};
    for (uint32_t i = 0; i < 17; ++i) EXPECT_EQ(m[4 + i], rest[i]) << "stack +" << 16 + 4 * i;
  }
  // Inner equal to outer: no turn whatever the value.
  calibration(128, 30, 30, 20, 230, 30, 220);
  for (uint32_t steer : {0u, 100u, 200u, 255u}) {
    models_.clear();
    live(steer, 0, 0);
    page(1, 1);
    ASSERT_EQ(models_.size(), 1u);
    EXPECT_EQ(models_[0][7], 0u) << steer;
  }
}

TEST_F(CalibrationDrawTest, EachCursorRowPulsesItsGaugesMarkerAndNumber) {
  live(128, 60, 90);
  struct Case {
    int cursor;
    int pulsing_marker;  // 0 steering, 1 and 2 the pedals, -1 none
    const char* number;  // the pulsing number's digits
  } cases[] = {{0, 0, "0"}, {1, 0, "50"}, {2, 0, "10"}, {3, 1, "230"}, {4, 1, "20"}, {5, 2, "220"},
               {6, 2, "30"}, {7, -1, nullptr}};
  for (const Case& c : cases) {
    page(c.cursor, 1);
    auto m = markers();
    ASSERT_EQ(m.size(), 3u) << c.cursor;
    for (int g = 0; g < 3; ++g)
      EXPECT_EQ(m[size_t(g)].colour, g == c.pulsing_marker ? pulse_of(100) : 100u) << c.cursor << " gauge " << g;
    // Captions are palette 6 texts; the pulsing one was drawn with the pulse.
    int pulsing = 0;
    for (size_t i = 0; i < ops.size(); ++i)
      if (ops[i].kind == "text" && ops[i].colour == palette_of(6, pulse_of(100))) {
        ++pulsing;
        if (c.number) {
          ASSERT_LT(i + 1, ops.size());
          EXPECT_EQ(ops[i + 1].s, c.number) << c.cursor;
        } else {
          EXPECT_EQ(ops[i].s, "DONE");
        }
      }
    EXPECT_EQ(pulsing, 1) << c.cursor;
    // The help line of the row; the title unless the cursor is on row 7.
    auto help = texts("HELP" + std::to_string(c.cursor));
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].y, 218);  // y + 146
    EXPECT_EQ(help[0].x, 145);  // 160 - 30 / 2
    EXPECT_EQ(texts("TITLE").size(), c.cursor == 7 ? 0u : 1u);
    auto done = texts("DONE");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].x, 212);  // 160 + 64 - 24 / 2
    EXPECT_EQ(done[0].y, 96);
  }
}

TEST_F(CalibrationDrawTest, AClosedPageHasNoTitleRowSevenTextHelpLineHighlightOrModel) {
  live(200, 60, 90);
  page(3, 0);
  EXPECT_TRUE(texts("TITLE").empty());
  EXPECT_TRUE(texts("DONE").empty());
  for (uint32_t r = 0; r < 8; ++r) EXPECT_TRUE(texts("HELP" + std::to_string(r)).empty());
  for (const DrawOp& m : markers()) EXPECT_EQ(m.colour, 100u);
  EXPECT_TRUE(models_.empty());
  EXPECT_EQ(lbu(kColumnOpen), 0u);
}

TEST_F(CalibrationDrawTest, PortsWithoutLiveChannelsShowTheNoValueTextOnEachGauge) {
  struct Case {
    uint32_t cls, steer_code;
  } cases[] = {{kClassAnalog, 16}, {kClassDigital, 16}, {kClassNone, 16}, {kClassWheel, 7}};
  for (const Case& c : cases) {
    sb(kPortClasses + 1, c.cls);
    sb(kSetup + kSetupWheel + kSlotSteer, c.steer_code);
    if (c.cls == kClassWheel) {
      sb(kSetup + kSetupWheel + kSlotAnalogA, 3);
      sb(kSetup + kSetupWheel + kSlotAnalogB, 15);
    }
    models_.clear();
    page(1, 1);
    auto none = texts("NONE");
    ASSERT_EQ(none.size(), 3u) << c.cls;
    EXPECT_EQ(none[0].x, 160);  // x0 + 128
    EXPECT_EQ(none[0].y, 121);  // the steering gauge's y + 14
    EXPECT_EQ(none[1].y, 159);  // y + 78 + 9
    EXPECT_EQ(none[2].y, 189);  // y + 108 + 9
    EXPECT_EQ(none[0].colour, grey_of(100));
    EXPECT_TRUE(markers().empty());
    EXPECT_TRUE(of("outline").empty());
    EXPECT_TRUE(models_.empty());
  }
}

TEST_F(CalibrationDrawTest, APedalGaugeShowsItsBoundsAndNoActiveStripWhenTheyCross) {
  live(128, 100, 90);
  calibration(128, 10, 50, 40, 200, 150, 100);
  page(-1, 0);
  // First pedal: dead 0..40, active 40..200; second: dead 0..150, no active.
  auto dead = fills_in(5), active = fills_in(4);
  ASSERT_EQ(dead.size(), 3u);  // with the steering gauge's
  EXPECT_EQ(dead[1].x, 32);
  EXPECT_EQ(dead[1].x1, 72);
  EXPECT_EQ(dead[1].y, 151);  // y + 78 + 1
  EXPECT_EQ(dead[2].x1, 32 + 150);
  ASSERT_EQ(active.size(), 3u);
  EXPECT_EQ(active[2].x, 72);
  EXPECT_EQ(active[2].x1, 232);
  // Each pedal gauge: a dark inner outline, then its frame.
  auto o = of("outline");
  ASSERT_EQ(o.size(), 5u);
  EXPECT_EQ(o[1].x, 32);
  EXPECT_EQ(o[1].x1, 287);
  EXPECT_EQ(o[1].y, 151);
  EXPECT_EQ(o[1].y1, 156);
  EXPECT_EQ(o[1].colour, 0x02000000u);
  EXPECT_EQ(o[2].x, 31);
  EXPECT_EQ(o[2].x1, 289);
  EXPECT_EQ(o[2].colour, grey_of(200));
  // Marker of the first pedal: 32 + S(100) - 3 = 129.
  EXPECT_EQ(markers()[1].x, 129);
}

}  // namespace

// The race HUD's element hooks on synthetic drawing: bodies that write text
// through the race executable's own text routines (a synthetic font's
// glyph table) and link the packet kinds of the HUD into the element's
// ordering-table entry; the real lap counter and race position for the edge
// shift; a synthetic car record for the tachometer; synthetic licence
// records for the licence test's read-outs; the result choice's labels and
// box; bad guest input; the HD HUD built from a captured frame once the next
// frame's primitive buffer commits it.
#include "game/hooks/course_draw.h"
#include "game/hooks/hud.h"
#include "enhance/exec_state.h"
#include "enhance/race_overlays.h"
#include "enhance/ta_hud_capture.h"
#include "game/common/cars/race_entry.h"
#include "game/common/engine/prim_buffer.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/hud_words.h"
#include "game/tamain/scene/scene_cells.h"
#include "hud_elements_test.routines.h"
#include "render/hud_overlay.h"
#include "render/render_d3d11.h"
#include "runtime/pgxp.h"
#include "tests/game/common/string_spy.h"
#include "tests/game/enhance/enhance_kit.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace ta_hud;

constexpr uint32_t kPackets = 0x80160000, kEntry = 0x80140000, kHudEntry = 0x80140010,
                   kPauseEntry = 0x80140020;
constexpr uint32_t kText = 0x80150000, kCar = 0x80120000, kSp = 0x801ff000;
constexpr uint32_t kTextState = 0x800c00a0;
constexpr uint32_t kGlyphs1 = 0x8009be5c, kRows1 = 0x800a195c, kNoKerning = 0x80151000;
constexpr uint32_t kEnd = 0x00ffffff;

// The packets a synthetic element links beside its text, each with a tag
// length and a command code.
struct Kind {
  const char* name;
  uint32_t words;  // after the tag
  uint32_t code;
};
constexpr Kind kLine = {"flat line", 3, 0x40};
constexpr Kind kOpaqueQuad = {"opaque flat quad", 5, 0x28};
constexpr Kind kSemiQuad = {"semi flat quad", 5, 0x2a};
constexpr Kind kShaded = {"gouraud quad", 8, 0x38};
constexpr Kind kSprite = {"sprite", 4, 0x64};
constexpr Kind kOthers[] = {kLine, kOpaqueQuad, kSemiQuad, kShaded, kSprite};

// Links a packet of `k` into the entry, the quad's corners (x0, y0)-(x1, y1).
uint32_t link(uint32_t entry, const Kind& k, uint32_t colour = 0x102030, int16_t x0 = 10,
              int16_t y0 = 20, int16_t x1 = 30, int16_t y1 = 28) {
  const uint32_t p = prim_take(kPrimBuffer, 4 * (k.words + 1));
  prim_link(entry, p, k.words);
  sw(p + 4, k.code << 24 | colour);
  const int16_t xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  if (k.words == 5)
    for (uint32_t v = 0; v < 4; ++v) {
      sh(p + 8 + 4 * v, uint16_t(xs[v]));
      sh(p + 10 + 4 * v, uint16_t(ys[v]));
    }
  return p;
}

// A call as translated code makes it: the arguments in a0-a3, sp as it is.
void call(CPU* cpu, NativeFn fn, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0) {
  cpu->a0() = a0, cpu->a1() = a1, cpu->a2() = a2, cpu->a3() = a3;
  cpu->ra() = 0x8002b000;
  fn(cpu);
}

// What the synthetic body draws: "AB" through the string routine at (a1,
// a2), then one packet of each other kind.
uint32_t g_entry = 0;           // the entry it links into
std::vector<uint32_t> g_other;  // the other packets, in kOthers' order
std::vector<uint32_t> g_seen_a1;
void drawing_body(CPU* cpu) {
  g_seen_a1.push_back(cpu->a1());
  put_str(kText, "AB");
  const uint32_t x = cpu->a1(), y = cpu->a2();
  call(cpu, tamain_8006c770, 1);
  call(cpu, tamain_8006c9f0, g_entry, x, y, kText);
  g_other.clear();
  for (const Kind& k : kOthers) g_other.push_back(link(g_entry, k));
}

// The packets linked from the entry, in the chain's order.
std::vector<uint32_t> chain(uint32_t entry) {
  std::vector<uint32_t> out;
  for (uint32_t a = lw(entry) & kEnd; a != kEnd && out.size() < 100; a = lw(0x80000000 | a) & kEnd)
    out.push_back(0x80000000 | a);
  return out;
}
bool linked(uint32_t entry, uint32_t packet) {
  for (uint32_t p : chain(entry))
    if (p == packet) return true;
  return false;
}
size_t sprites_linked(uint32_t entry) {
  size_t n = 0;
  for (uint32_t p : chain(entry))
    if ((lbu(p + 7) & 0xfc) == 0x64 && p != g_other[4]) ++n;
  return n;
}

using Hook = void (*)(CPU*, NativeFn);
struct RoleHook {
  uint8_t role;
  Hook hook;
  uint32_t entry;  // the entry the element's routine links into
};
const RoleHook kRoles[] = {
    {Role::kLap, hook_hud_lap, kEntry},
    {Role::kPosition, hook_hud_position, kEntry},
    {Role::kTotalTime, hook_hud_total, kEntry},
    {Role::kLapTime, hook_hud_laptime, kEntry},
    {Role::kRecord, hook_hud_record, kEntry},
    {Role::kFastestLap, hook_hud_fastest, kEntry},
    {Role::kTachometer, hook_draw_tach, kEntry},
    {Role::kTitle, hook_hud_title, kEntry},
    {Role::kCount, hook_hud_count, kEntry},
    {Role::kLapPopup, hook_hud_lap_popup, kHudEntry},  // the HUD word's entry
    {Role::kSplit, hook_hud_split, kHudEntry},
    {Role::kPauseMenu, hook_pause_menu, kPauseEntry},  // the pause layer's
    {Role::kMessage, hook_hud_message, kEntry},
    {Role::kReplayTitle, hook_hud_replay_title, kHudEntry},
    {Role::kResults, hook_hud_results, kEntry},
    {Role::kResultBars, hook_hud_result_bars, kEntry},
    {Role::kBigWord, hook_hud_big_word, kEntry},
};

class HudElementsTest : public EnhanceTest {
 protected:
  void SetUp() override {
    EnhanceTest::SetUp();
    ta_hud_reset();
    strings_.clear();
    g_ta_hud_on = true;
    sw(kPrimWritePtr, kPackets);
    for (uint32_t e : {kEntry, kHudEntry, kPauseEntry}) sw(e, kEnd);
    sw(kHudWord, kHudEntry);
    sw(kPauseLayerTable, kPauseEntry);
    // A size-1 font of two glyphs, 'A' and 'B', 7 x 9 texels; no kerning.
    sw(kTextState + 12, 0x64808080);
    for (uint32_t c = 0; c < 256; ++c) {
      sw(kRows1 + 4 * c, kNoKerning);
      for (uint32_t b = 0; b < 8; ++b) sb(kGlyphs1 + 8 * c + b, 0);
    }
    for (uint32_t b = 0; b < 128; ++b) sb(kNoKerning + b, 0);
    for (char ch : {'A', 'B', 'R', 'e', 'c', 'o', 'r', 'd', '-', ':',
                    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'}) {
      const uint8_t g[8] = {8, 8, 7, 9, 0, 4, 8, 0};
      put_bytes(kGlyphs1 + 8 * uint8_t(ch), g, 8);
    }
    plant_car(250, 16);
    sb(kRaceKind, 0);
  }
  void TearDown() override {
    ta_hud_reset();
    ta_hud_commit(0);
    ta_hud_reset();
    g_ta_hud_on = false;
    g_ta_hud_edges = false;
    pgxp_set_ws_active(false);
    pgxp_set_ws_scale(1.0);
    EnhanceTest::TearDown();
  }
  StringSpy strings_;  // what reaches the string routine
  static void plant_car(int16_t rpm_per_mark, int16_t marks) {
    sh(kCar + kCarRpm, 4321);
    sh(kCar + kCarTach + kTachTop, uint16_t(rpm_per_mark));
    sh(kCar + kCarTach + kTachTickCount, uint16_t(marks));
    sh(kCar + kCarTach + kTachFirstRed, 12);
  }
  // The hook on the synthetic body at (x, y) with the car in a3.
  static void run(Hook hook, uint32_t entry, uint32_t x = 40, uint32_t y = 50, uint32_t a3 = kCar) {
    g_entry = entry;
    g_cpu.sp() = kSp;
    g_cpu.a0() = kEntry, g_cpu.a1() = x, g_cpu.a2() = y, g_cpu.a3() = a3;
    hook(&g_cpu, drawing_body);
  }
  static std::string text_of(uint8_t role) {
    std::string s;
    for (const Glyph& g : building.glyphs)
      if (g.role == role) s += g.ch;
    return s;
  }
};

// Every role, with the HD HUD on and off: the span is recorded; the text is
// captured with the role and its glyph sprites unlinked only when on; of the
// other packets only the result bars' flat quads and the tachometer's lines
// and opaque and shaded quads go.
TEST_F(HudElementsTest, EachRoleRecordsItsSpanAndUnlinksOnlyWhatTheHdHudDrawsAgain) {
  for (const RoleHook& r : kRoles)
    for (bool on : {true, false}) {
      SCOPED_TRACE("role " + std::to_string(r.role) + (on ? " on" : " off"));
      ta_hud_reset();
      for (uint32_t e : {kEntry, kHudEntry, kPauseEntry}) sw(e, kEnd);
      g_ta_hud_on = on;
      const uint32_t p0 = lw(kPrimWritePtr);
      run(r.hook, r.entry);
      EXPECT_EQ(role, Role::kNone);
      ASSERT_EQ(building.ranges.size(), 1u);
      EXPECT_EQ(building.ranges[0].first, p0 & kEnd);
      EXPECT_EQ(building.ranges[0].end, lw(kPrimWritePtr) & kEnd);
      EXPECT_EQ(text_of(r.role), on ? "AB" : "");
      EXPECT_EQ(building.glyphs.size(), on ? 2u : 0u);
      EXPECT_EQ(sprites_linked(r.entry), on ? 0u : 2u);
      EXPECT_EQ(building.drawn, on);
      const bool tach = on && r.role == Role::kTachometer, bars = on && r.role == Role::kResultBars;
      EXPECT_EQ(linked(r.entry, g_other[0]), !tach);           // line
      EXPECT_EQ(linked(r.entry, g_other[1]), !tach && !bars);  // opaque quad
      EXPECT_EQ(linked(r.entry, g_other[2]), !bars);           // semi quad: no tachometer part
      EXPECT_EQ(linked(r.entry, g_other[3]), !tach);           // shaded quad
      EXPECT_TRUE(linked(r.entry, g_other[4]));                // a sprite no text drew
      EXPECT_EQ(building.tach.valid, tach);
      EXPECT_EQ(building.bars.size(), bars ? 2u : 0u);
    }
}

// The lap element's text, drawn by the game's string routine and captured
// by its hook, becomes the HD HUD's text once the next frame's primitive
// buffer commits the capture: a glyph for each sprite the game wrote,
// centred on it.
TEST_F(HudElementsTest, TheHdHudRedrawsTheCapturedTextOverTheGamesSpritesAFrameLater) {
  OverlayOnlyDevice dev;
  HudOverlay ov;
  ASSERT_TRUE(ov.init(&dev, 1));
  const uint32_t p0 = lw(kPrimWritePtr);
  run(hook_hud_lap, kEntry, 40, 50);
  const uint32_t p1 = lw(kPrimWritePtr);
  struct Sprite {
    int x, y, w, h;
  };
  std::vector<Sprite> sprites;  // the game's, unlinked but still in the buffer
  hud_walk_span(p0, p1, 4096, [&](uint32_t a, uint32_t tag) {
    if (hud_sprite(a, tag) && a != g_other[4])
      sprites.push_back(
          {int16_t(lhu(a + 8)), int16_t(lhu(a + 10)), int16_t(lhu(a + 16)), int16_t(lhu(a + 18))});
    return true;
  });
  ASSERT_EQ(sprites.size(), 2u);
  std::vector<UiItem> items;
  EXPECT_FALSE(ta_hud_build(items, ov, 0, 0, 1280, 960, 1));  // the frame is still being drawn
  g_cpu.a0() = 0;
  hook_prim_buffer(&g_cpu, [](CPU*) {});
  ASSERT_TRUE(ta_hud_build(items, ov, 0, 0, 1280, 960, 1));  // s = 4
  ASSERT_EQ(items.size(), 2u);
  const char chars[2] = {'A', 'B'};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Sprite& sp = sprites[i];
    EXPECT_EQ(items[i].kind, UiItem::kText);
    EXPECT_EQ(items[i].text, std::string(1, chars[i]));
    EXPECT_GT(items[i].x0, 4.0f * float(sp.x));
    EXPECT_LT(items[i].x0, 4.0f * float(sp.x + sp.w));
    EXPECT_GT(items[i].y0, 4.0f * float(sp.y));
    EXPECT_LT(items[i].y0, 4.0f * float(sp.y + sp.h));
    EXPECT_EQ(items[i].colour, ORANGE_T);  // size 1, plain
  }
  // With the HD HUD off the game keeps its sprites and nothing is built.
  ta_hud_reset();
  g_ta_hud_on = false;
  sw(kEntry, kEnd);
  run(hook_hud_lap, kEntry, 40, 50);
  hook_prim_buffer(&g_cpu, [](CPU*) {});
  items.clear();
  EXPECT_FALSE(ta_hud_build(items, ov, 0, 0, 1280, 960, 1));
  EXPECT_EQ(sprites_linked(kEntry), 2u);
}

TEST_F(HudElementsTest, TheResultBarsAreTheFlatQuadsBoundingBoxes) {
  g_entry = kEntry;
  g_cpu.a0() = kEntry;
  hook_hud_result_bars(&g_cpu, [](CPU*) {
    link(kEntry, kSemiQuad, 0x7f2a10, 300, 40, -5, 12);
    link(kEntry, kOpaqueQuad, 0x000080, 0, 42, 319, 44);
  });
  ASSERT_EQ(building.bars.size(), 2u);
  const Box& a = building.bars[0];
  EXPECT_EQ((std::vector<int>{a.x0, a.y0, a.x1, a.y1}), (std::vector<int>{-5, 12, 300, 40}));
  EXPECT_EQ(a.colour, 0x7f2a10u);
  EXPECT_EQ(a.semi, 1);
  EXPECT_EQ(building.bars[1].semi, 0);
  EXPECT_EQ(lw(kEntry), kEnd);  // both unlinked
}

// An element routine that calls another hooked one: one span, the outer
// text with the outer role, the inner text with the inner role.
TEST_F(HudElementsTest, ANestedElementRecordsOneSpanAndTagsItsTextWithItsRole) {
  g_entry = kEntry;
  g_cpu.sp() = kSp;
  g_cpu.a0() = kEntry;
  hook_hud_message(&g_cpu, [](CPU* cpu) {
    put_str(kText, "AB");
    call(cpu, tamain_8006c770, 1);
    call(cpu, tamain_8006c9f0, kEntry, 10, 10, kText);
    cpu->a0() = kEntry;
    hook_hud_lap(cpu, [](CPU* cpu) {
      put_str(kText + 16, "BA");
      call(cpu, tamain_8006c9f0, kEntry, 10, 30, kText + 16);
    });
  });
  EXPECT_EQ(building.ranges.size(), 1u);
  EXPECT_EQ(text_of(Role::kMessage), "AB");
  EXPECT_EQ(text_of(Role::kLap), "BA");
  EXPECT_EQ(sprites_linked(kEntry), 0u);
  EXPECT_EQ(role, Role::kNone);
}

// In 16:9 with the HUD at the edges the widescreen picture adds 53 pixels a
// side (lround(160 / 0.75 - 160)): Roles 1-7 move towards their edge.
TEST_F(HudElementsTest, TheEdgeShiftMovesRolesOneToSevenOutwards) {
  g_ta_hud_edges = true;
  pgxp_set_ws_active(true);
  pgxp_set_ws_scale(0.75);
  const struct {
    const char* why;
    Hook hook;
    uint32_t x;
    int32_t drawn_at;
  } rows[] = {
      {"lap at the left", hook_hud_lap, 16, 16 - 53},
      {"record at the right", hook_hud_record, 224, 224 + 53},
      {"x 159", hook_hud_total, 159, 159 - 53},
      {"x 160", hook_hud_fastest, 160, 160 + 53},
      {"tachometer", hook_draw_tach, 238, 291},
      {"title", hook_hud_title, 100, 100},
      {"message", hook_hud_message, 300, 300},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    ta_hud_reset();
    g_seen_a1.clear();
    run(r.hook, kEntry, r.x);
    ASSERT_EQ(g_seen_a1.size(), 1u);
    EXPECT_EQ(int32_t(g_seen_a1[0]), r.drawn_at);
    EXPECT_EQ(int(building.glyphs.at(0).x0), r.drawn_at);
    if (r.hook == hook_draw_tach) {
      EXPECT_EQ(building.tach.x, 291.0f);
    }
  }
  // Without the widescreen picture nothing moves.
  pgxp_set_ws_active(false);
  g_seen_a1.clear();
  run(hook_hud_lap, kEntry, 16);
  EXPECT_EQ(g_seen_a1.at(0), 16u);
}

// The real race position at x 64: drawn 53 pixels further left, its place
// box with it for the call, the box's words as they were after it.
TEST_F(HudElementsTest, ThePositionsPlaceBoxMovesForTheCallOnly) {
  g_ta_hud_edges = true;
  pgxp_set_ws_active(true);
  pgxp_set_ws_scale(0.75);
  sb(kCar + kCarPlace, 2);
  for (uint32_t i = 0; i < 6; ++i) sw(kPlaceTexts + 4 * i, kText + 32);
  put_str(kText + 32, "2ND");
  sw(kPlaceBox, uint32_t(14 << 16 | 60));
  sw(kPlaceBox + 4, uint32_t(40 << 16 | 100));
  StandIn box(TA_SLOT(tamain_8006f4d0), [](CPU* cpu) {
    sw(kText + 64, lw(cpu->a1()));
    sw(kText + 68, lw(cpu->a1() + 4));
  });
  g_cpu.sp() = kSp;
  sw(kSp + 16, kCar);
  g_cpu.a0() = kEntry, g_cpu.a1() = 64, g_cpu.a2() = 16, g_cpu.a3() = kPlaceBox;
  tamain_8002fb70(&g_cpu);
  ASSERT_EQ(box.calls().size(), 1u);
  EXPECT_EQ(lh(kText + 64), 60u - 53);
  EXPECT_EQ(lh(kText + 68), 100u - 53);
  EXPECT_EQ(lh(kText + 66), 14u);
  EXPECT_EQ(lw(kPlaceBox), uint32_t(14 << 16 | 60));
  EXPECT_EQ(lw(kPlaceBox + 4), uint32_t(40 << 16 | 100));
  // The figure at x + 3 after the shift.
  EXPECT_EQ(strings_.seen().at(0).x, 64 - 53 + 3);
}

// The tachometer's values from the car record; valid only for 2 to 64
// marks and a positive rpm a mark. Without a valid tachometer nothing of
// its packets is removed.
TEST_F(HudElementsTest, TheTachometerIsValidForTwoToSixtyFourMarksAndRpmAMark) {
  const struct {
    int16_t per_mark, marks;
    uint32_t car;
    bool valid;
  } rows[] = {{250, 2, kCar, true},   {250, 64, kCar, true},        {250, 1, kCar, false},
              {250, 65, kCar, false}, {0, 16, kCar, false},         {-250, 16, kCar, false},
              {1, 16, kCar, true},    {250, 16, 0x80200000, false}, {250, 16, 0x1f800000, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.per_mark) + " " + std::to_string(r.marks));
    ta_hud_reset();
    sw(kEntry, kEnd);
    plant_car(r.per_mark, r.marks);
    run(hook_draw_tach, kEntry, 238, 172, r.car);
    EXPECT_EQ(building.tach.valid, r.valid);
    EXPECT_EQ(linked(kEntry, g_other[0]), !r.valid);
    if (r.car == kCar) {
      EXPECT_EQ(building.tach.rpm, 4321.0f);
      EXPECT_EQ(building.tach.rpm_per_mark, float(r.per_mark));
      EXPECT_EQ(building.tach.marks, r.marks);
      EXPECT_EQ(building.tach.red_mark, 12);
      EXPECT_EQ(building.tach.x, 238.0f);
      EXPECT_EQ(building.tach.y, 172.0f);
    }
  }
}

// ---------------------------------------------------------------------------
// Licence tests (race kind 4).

class HudLicenceTest : public HudElementsTest {
 protected:
  void SetUp() override {
    HudElementsTest::SetUp();
    sb(kRaceKind, 4);
    sb(kLicenceClass, 1);
    sb(kLicenceTest, 2);
    for (uint32_t i = 0; i < kLicencePlaces; ++i) entry(i, "T.A.", 0);
  }
  // Place i of class 1, test 2's best times.
  static void entry(uint32_t i, const std::string& name, uint32_t ms) {
    const uint32_t e =
        kLicenceRankings + kRankingClassBytes * 1 + kRankingTestBytes * 2 + kRankingEntryBytes * i;
    for (uint32_t b = 0; b < 12; ++b) sb(e + b, b < name.size() ? uint8_t(name[b]) : 0);
    sw(e + kReTime, ms);
  }
};

TEST_F(HudLicenceTest, TheTotalTimeIsDrawnIntoNoList) {
  run(hook_hud_total, kEntry);
  EXPECT_EQ(lw(kEntry), kEnd);
  EXPECT_TRUE(building.ranges.empty());
  EXPECT_TRUE(building.glyphs.empty());
  // In Preservation+ the game's own, captured as Role 3.
  g_cfg.preservation_plus = 1;
  run(hook_hud_total, kEntry);
  EXPECT_NE(lw(kEntry), kEnd);
  EXPECT_EQ(text_of(Role::kTotalTime), "AB");
}

// The lap time 22 pixels higher, "Record" at its old place and the best
// time the player set under it; the table's own "T.A." entries and times
// outside 1 ms to an hour never count.
TEST_F(HudLicenceTest, TheLapTimeMovesUpOverTheRecordLine) {
  const struct {
    const char* why;
    std::vector<std::pair<std::string, uint32_t>> places;
    uint32_t record;
  } rows[] = {
      {"none", {}, 0},
      {"only presets", {{"T.A.", 50000}, {"T.A.X", 40000}}, 0},
      {"a player's", {{"T.A.", 50000}, {"ANNE", 61234}}, 61234},
      {"the smallest", {{"BO", 70000}, {"T.A.", 1}, {"CY", 65000}, {"T.", 64000}}, 64000},
      {"an hour or zero", {{"DI", 3600000}, {"ED", 0}, {"FI", 3599999}}, 3599999},
  };
  plant_format_tables();
  put_str(0x8008e178, "%d:%02d:%03d");  // the race executable's time text, synthetic
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    ta_hud_reset();
    strings_.clear();
    for (uint32_t i = 0; i < kLicencePlaces; ++i)
      i < r.places.size() ? entry(i, r.places[i].first, r.places[i].second) : entry(i, "T.A.", 0);
    g_seen_a1.clear();
    g_cpu.sp() = kSp;
    uint32_t lap_y = 0;
    g_entry = kEntry;
    g_cpu.a0() = kEntry, g_cpu.a1() = 16, g_cpu.a2() = 70;
    static uint32_t* seen_y;
    seen_y = &lap_y;
    hook_hud_laptime(&g_cpu, [](CPU* cpu) {
      *seen_y = cpu->a2();
      drawing_body(cpu);
    });
    EXPECT_EQ(lap_y, 70u - 22);
    EXPECT_EQ(g_cpu.sp(), kSp);
    // "Record" through the string routine at the old place, as Role 4.
    ASSERT_EQ(strings_.seen().size(), 2u);
    EXPECT_EQ(strings_.seen()[1].text, "Record");
    EXPECT_EQ(strings_.seen()[1].x, 16);
    EXPECT_EQ(strings_.seen()[1].y, 70);
    char formatted[32];
    std::snprintf(formatted, sizeof formatted, "%u:%02u:%03u", r.record / 60000,
                  r.record / 1000 % 60, r.record % 1000);
    const std::string want = r.record != 0 ? formatted : " -:--:---";
    EXPECT_EQ(get_str(kSp - 32), want);
    std::string time = want;
    time.erase(std::remove(time.begin(), time.end(), ' '), time.end());
    EXPECT_EQ(text_of(Role::kLapTime), "AB" + std::string("Record") + time);
    // The time 10 pixels under "Record": its glyphs' tops at 80 + 4 - 4.
    EXPECT_EQ(building.glyphs.back().y0, 80);
  }
}

TEST_F(HudLicenceTest, PreservationPlusShowsTheGamesOwnTimes) {
  g_cfg.preservation_plus = 1;
  g_seen_a1.clear();
  g_cpu.sp() = kSp;
  run(hook_hud_laptime, kEntry, 16, 70);
  EXPECT_EQ(g_seen_a1.size(), 1u);
  EXPECT_EQ(text_of(Role::kLapTime), "AB");
  EXPECT_EQ(building.glyphs[0].y0, 70);
  EXPECT_EQ(strings_.seen().size(), 1u);  // no "Record"
}

// ---------------------------------------------------------------------------
// The result choice.

TEST_F(HudElementsTest, TheResultChoiceRecordsItsLabelsCursorAndBox) {
  put_str(kText, "RETRY");
  put_str(kText + 32, "A LABEL OF 17 CHS");
  for (uint32_t i = 0; i < 16; ++i) sb(kResultBox1 + i, 0xa0 + i);
  const struct {
    uint16_t word;
    uint32_t cursor;
  } rows[] = {{0, 0}, {1, 1}, {0xffff, 1}, {0x100, 1}};
  for (const auto& r : rows) {
    ta_hud_reset();
    sh(kChoiceCursor, r.word);
    sw(kEntry, kEnd);
    g_cpu.a0() = kEntry, g_cpu.a1() = kText, g_cpu.a2() = kText + 32;
    hook_hud_result_choice(&g_cpu, [](CPU*) { link(kEntry, kOpaqueQuad); });
    EXPECT_EQ(lw(kEntry), kEnd) << "the buttons are not drawn";
    EXPECT_TRUE(building.choice_shown);
    EXPECT_TRUE(building.drawn);
    EXPECT_EQ(building.choice_left, "RETRY");
    EXPECT_EQ(building.choice_right, "A LABEL OF 17 CH");
    EXPECT_EQ(building.choice_cursor, r.cursor) << r.word;
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(building.choice_box[i], 0xa0 + i);
  }
  // Labels outside RAM are empty; the HD HUD off runs the body alone.
  ta_hud_reset();
  g_cpu.a0() = kEntry, g_cpu.a1() = 0x1f801000, g_cpu.a2() = 0;
  hook_hud_result_choice(&g_cpu, [](CPU*) {});
  EXPECT_EQ(building.choice_left, "");
  EXPECT_EQ(building.choice_right, "");
  ta_hud_reset();
  g_ta_hud_on = false;
  sw(kEntry, kEnd);
  g_cpu.a0() = kEntry, g_cpu.a1() = kText, g_cpu.a2() = kText;
  hook_hud_result_choice(&g_cpu, [](CPU*) { link(kEntry, kOpaqueQuad); });
  EXPECT_NE(lw(kEntry), kEnd);
  EXPECT_FALSE(building.choice_shown);
  EXPECT_EQ(building.choice_left, "");
}

// ---------------------------------------------------------------------------
// Bad guest input: an entry outside main RAM gives the span alone.
TEST_F(HudElementsTest, AnEntryOutsideRamRecordsTheSpanOnly) {
  for (uint32_t bad : {0x00000000u, 0x80200000u, 0x1f800000u, 0xbfc00000u}) {
    SCOPED_TRACE(bad);
    ta_hud_reset();
    g_cpu.sp() = kSp;
    g_cpu.a0() = bad, g_cpu.a1() = 40, g_cpu.a2() = 50;
    g_entry = kEntry;  // the body draws where it can
    hook_hud_lap(&g_cpu, drawing_body);
    EXPECT_EQ(building.ranges.size(), 1u);
    EXPECT_TRUE(building.glyphs.empty());
    EXPECT_FALSE(building.drawn);
    sw(kHudWord, bad);
    hook_hud_split(&g_cpu, drawing_body);
    EXPECT_EQ(building.ranges.size(), 2u);
    EXPECT_TRUE(building.glyphs.empty());
    sw(kHudWord, kHudEntry);
  }
}

}  // namespace

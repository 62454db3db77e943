// The HUD text capture on synthetic drawing: a body that writes a draw-mode
// packet and one glyph sprite per planted position into the race
// executable's primitive buffer, as the string routine's glyph loop does;
// the pairing of sprites and characters, the limits, the strings handed to
// the career screens' sinks by caller, and bad guest input.
#include "hud_text_capture_test.routines.h"
#include "enhance/exec_state.h"
#include "game/hooks/text.h"
#include "enhance/ta_hud_capture.h"
#include "frontend/career_text.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens_state.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "render/render_d3d11.h"
#include "runtime/mem.h"
#include "tests/game/common/lib_kit.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBuf = 0x80130000, kSp = 0x801ff000, kString = 0x80131000;
constexpr uint32_t kColour = 0x64203040;
// The pre-race screens' event name and letter-by-letter text call sites.
constexpr uint32_t kPreraceEvent = 0x8003b1a0, kPreraceLetters = 0x8003a9a8;

struct Sprite {
  int16_t x, y, w, h;
};
std::vector<Sprite> g_sprites;  // what the body draws
uint32_t g_extra = 0;           // bytes it moves the pointer on after them
int g_runs = 0;

void glyph_loop_body(CPU*) {
  ++g_runs;
  uint32_t p = lw(kPrimWritePtr);
  sw(p, 0x01000000 | 0xffffff);  // the draw mode
  sw(p + 4, 0xe1000615);
  p += 8;
  for (const Sprite& s : g_sprites) {
    sw(p, 0x04000000 | 0xffffff);
    sw(p + 4, kColour);
    sh(p + 8, uint16_t(s.x));
    sh(p + 10, uint16_t(s.y));
    sw(p + 12, 0);
    sh(p + 16, uint16_t(s.w));
    sh(p + 18, uint16_t(s.h));
    p += 20;
  }
  sw(kPrimWritePtr, p + g_extra);
}

class HudTextCaptureTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    guest_reset(KitReset::kAsMain);
    make_resident(tamain_sig);
    ta_hud_reset();
    ta_prerace::reset();
    g_ta_hud_on = true;
    ta_hud::font_size = 2;
    g_sprites.clear();
    g_extra = 0;
    g_runs = 0;
    sw(kPrimWritePtr, kBuf);
  }
  void TearDown() override {
    ta_hud_reset();
    ta_prerace::reset();
    g_ta_hud_on = false;
    LibTest::TearDown();
  }
  // The glyph loop at (x, y) for `text`, called from `ra`.
  static void draw(const std::string& text, uint32_t ra = 0x8002b000, uint32_t at = kString) {
    for (size_t i = 0; i <= text.size(); ++i) sb(kString + uint32_t(i), i < text.size() ? uint8_t(text[i]) : 0);
    g_cpu.sp() = kSp;
    sw(kSp + 16, at);
    g_cpu.ra() = ra;
    g_cpu.a2() = 30;
    g_cpu.a3() = 40;
    hook_text_string(&g_cpu, glyph_loop_body);
  }
  // n sprites 8 apart from x 30.
  static void sprites(int n) {
    for (int i = 0; i < n; ++i) g_sprites.push_back({int16_t(30 + 8 * i), 40, 7, 9});
  }
  static std::string chars() {
    std::string s;
    for (const ta_hud::Glyph& g : ta_hud::building.glyphs) s += g.ch;
    return s;
  }
};

TEST_F(HudTextCaptureTest, SixGlyphsFromSevenCharactersWithOneSpace) {
  ta_hud::role = ta_hud::Role::kLap;
  sprites(6);
  g_sprites[5] = {int16_t(-3), int16_t(32767), 10, 2};  // sums kept to 16 bits
  draw("LAP 1/3");
  EXPECT_EQ(g_runs, 1);
  ASSERT_EQ(chars(), "LAP1/3");
  for (size_t i = 0; i < 5; ++i) {
    const ta_hud::Glyph& g = ta_hud::building.glyphs[i];
    EXPECT_EQ(g.role, ta_hud::Role::kLap);
    EXPECT_EQ(g.size, 2);
    EXPECT_EQ(g.x0, 30 + 8 * int(i));
    EXPECT_EQ(g.y0, 40);
    EXPECT_EQ(g.x1, 37 + 8 * int(i));
    EXPECT_EQ(g.y1, 49);
    EXPECT_EQ(g.colour, 0x203040u);
  }
  const ta_hud::Glyph& last = ta_hud::building.glyphs[5];
  EXPECT_EQ(last.x1, 7);
  EXPECT_EQ(last.y1, -32767);  // 32767 + 2 wraps
  // Every sprite listed for the element's unlinking, the draw mode not.
  ASSERT_EQ(ta_hud::glyph_pkts.size(), 6u);
  EXPECT_EQ(ta_hud::glyph_pkts[0].first, (kBuf + 8) & 0xffffff);
  EXPECT_EQ(ta_hud::glyph_pkts[0].end, (kBuf + 28) & 0xffffff);
  EXPECT_EQ(ta_hud::glyph_pkts[5].first, (kBuf + 108) & 0xffffff);
}

TEST_F(HudTextCaptureTest, TheLimitsOfTheCapture) {
  const struct {
    const char* why;
    std::string text;
    int sprites;
    uint32_t extra;
    bool hud_on;
    std::string glyphs;
    size_t listed;
  } rows[] = {
      {"spaces only", "   ", 1, 0, true, "", 1},
      {"41 characters", std::string(41, 'X'), 41, 0, true, std::string(40, 'X'), 41},
      {"a span over 65,536 bytes", "AB", 2, 65536 - 48 + 1, true, "", 0},
      {"a span of 65,536 bytes", "AB", 2, 65536 - 48, true, "AB", 2},
      {"more sprites than characters", "AB", 4, 0, true, "AB", 3},
      {"the HD HUD off", "AB", 2, 0, false, "", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.why);
    ta_hud_reset();
    ta_hud::role = ta_hud::Role::kTotalTime;
    g_ta_hud_on = r.hud_on;
    g_sprites.clear();
    sprites(r.sprites);
    g_extra = r.extra;
    std::memset(g_ram + (kBuf & 0x1fffff), 0, 0x11000);  // nothing of the last row's
    sw(kPrimWritePtr, kBuf);
    draw(r.text);
    EXPECT_EQ(chars(), r.glyphs);
    EXPECT_EQ(ta_hud::glyph_pkts.size(), r.listed);
  }
}

TEST_F(HudTextCaptureTest, OutsideAnElementTheStringOnlyReachesTheSinks) {
  sprites(2);
  draw("GO", kPreraceEvent);
  EXPECT_EQ(g_runs, 1);
  EXPECT_TRUE(ta_hud::building.glyphs.empty());
  EXPECT_TRUE(ta_hud::glyph_pkts.empty());
  EXPECT_EQ(ta_prerace::g_pending.event, "GO");
  // With its place: a character of the pre-race screens' letter-by-letter text.
  draw("G", kPreraceLetters);
  ASSERT_EQ(ta_prerace::g_pending.letters.size(), 1u);
  EXPECT_EQ(ta_prerace::g_pending.letters[0].x, 30);
  EXPECT_EQ(ta_prerace::g_pending.letters[0].y, 40);
  EXPECT_EQ(ta_prerace::g_pending.letters[0].c, 'G');
}

TEST_F(HudTextCaptureTest, TheSinksByCaller) {
  // The brief's and the result panel's callers reach the brief's capture
  // (what each keeps); they are no pre-race screen's.
  struct Case {
    uint32_t caller;
    bool (*kept)();
  };
  const Case cases[] = {
      {0x80029560, [] { return g_brief_pending.title == "TEST 1" && g_brief_seen != kNever; }},
      {0x800291a4, [] { return g_brief_pending.heading == "TEST 1"; }},
      {0x800292c0, [] { return g_brief_pending.words.size() == 1 && g_brief_pending.words[0].text == "TEST 1"; }},
      {0x800295c8, [] { return g_brief_pending.words.empty() && g_brief_pending.title.empty(); }},
      {0x800296c4, [] { return g_brief_pending.words.empty() && g_brief_pending.heading.empty(); }},
      {0x8002a198, [] { return g_result_seen != kNever; }},
      {0x8002a1e4, [] { return g_result_time == "TEST 1"; }},
      {0x8002a21c, [] { return g_result_seen == kNever && !g_result_pass; }},
  };
  for (const Case& c : cases) {
    ta_screens_reset();
    draw("TEST 1", c.caller);
    EXPECT_TRUE(c.kept()) << std::hex << c.caller;
    EXPECT_EQ(ta_prerace::g_frame, kNever) << std::hex << c.caller;
  }
  // The string routine's own call of the loop: its caller is the one it
  // saved at sp + 24. A card dialog is being drawn: the card's line, not the
  // pre-race screens'.
  ta_screens_reset();
  g_in_card = true;
  sw(kSp + 24, 0x800292c0);
  draw("SLOT 1", 0x8006ca20);
  sw(kSp + 24, kPreraceEvent);
  draw("SLOT 2", 0x8006ca20);
  g_in_card = false;
  EXPECT_EQ(ta_prerace::g_frame, kNever);
  ASSERT_EQ(g_brief_pending.words.size(), 1u);
  EXPECT_EQ(g_brief_pending.words[0].text, "SLOT 1");
  ASSERT_EQ(g_card_pending.texts.size(), 2u);
  EXPECT_EQ(g_card_pending.texts[0].text, "SLOT 1");
  // Outside the card the wrapper's caller reaches the pre-race screens.
  draw("CUP", 0x8006ca20);
  EXPECT_EQ(ta_prerace::g_pending.event, "CUP");
  // 0x800292c4 is no brief's.
  ta_screens_reset();
  draw("X", 0x800292c4);
  EXPECT_TRUE(g_brief_pending.words.empty());
}

TEST_F(HudTextCaptureTest, BadGuestInputRecordsNothingAndDrawsOnce) {
  ta_hud::role = ta_hud::Role::kPosition;
  sprites(2);
  for (uint32_t at : {0u, 0x1f801800u, 0x80200000u, 0x81000000u}) {  // no RAM there
    SCOPED_TRACE(at);
    ta_hud_reset();
    ta_hud::role = ta_hud::Role::kPosition;
    ta_prerace::reset();
    ta_prerace_text(kPreraceEvent, 0, 0, "OLD");
    g_runs = 0;
    sw(kPrimWritePtr, kBuf);
    draw("AB", kPreraceEvent, at);
    EXPECT_EQ(g_runs, 1);
    EXPECT_TRUE(ta_hud::building.glyphs.empty());
    EXPECT_EQ(ta_prerace::g_pending.event, "");  // an empty text reached the sink
  }
  // The pointer moved back: nothing walked.
  ta_hud_reset();
  ta_hud::role = ta_hud::Role::kPosition;
  sw(kPrimWritePtr, kBuf + 0x100);
  g_sprites.clear();
  g_extra = uint32_t(-0x200);
  draw("AB");
  EXPECT_TRUE(ta_hud::glyph_pkts.empty());
}

TEST_F(HudTextCaptureTest, TheCharacterHookCapturesOneGlyph) {
  ta_hud::role = ta_hud::Role::kCount;
  sprites(1);
  g_cpu.a0() = 0x133;  // the low byte: '3'
  hook_text_putc(&g_cpu, glyph_loop_body);
  EXPECT_EQ(chars(), "3");
  ta_hud::role = ta_hud::Role::kNone;
  hook_text_putc(&g_cpu, glyph_loop_body);
  EXPECT_EQ(chars(), "3");
  EXPECT_EQ(g_runs, 2);
  g_cpu.a0() = 0x7;
  hook_font_size(&g_cpu, glyph_loop_body);
  EXPECT_EQ(ta_hud::font_size, 3);
}

}  // namespace

// A three-lap race's times from the bookkeeping to the screen: the laps are
// reported as the lap-timing caller makes the calls (race time T and lap L
// a lap), the frame upkeep (the total time setter, the timers) stands in;
// then the HUD frame of that state runs the HUD main, the race composer and
// the timing read-outs through the game's text routines on a synthetic font
// uploaded by the font set-up, and the GPU draws the HUD entry on the
// software renderer. The expected picture is built from the glyph bitmaps
// at the read-outs' places in size 1 and orange (0x004080): captions pen by
// advance + 1, time texts 8 pixels a character from the glyph's left
// offset, tops at y + offset - 4, all 240 rows down in buffer 1's half.
// Font, texts, tables and the race are synthetic.
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "hud_timing_e2e_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/renderer.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/scene/hud_font_kit.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSlot = 5;  // texture-page slot: VRAM (320, 0)
constexpr uint32_t kRows = 0x80150000;  // kerning rows: all 0
constexpr uint32_t kHud = 0x80140000, kPackets = 0x80160000;
constexpr uint32_t kWrite = 0x800bfe7c, kDrawn = 0x800bff98;
constexpr uint32_t kTimeShort = 0x8008e178;
constexpr uint16_t kBackground = 0x2529;
constexpr int kTop = 240;
constexpr char kChars[] = "0123456789'\"TIMELAPSRCB";

// Size-1 glyphs: 6 x 7 texels on a 12-pixel grid, left offset 1, top 5,
// advance 6 (the pen moves 7).
struct Glyph {
  char ch;
  int u, v;
};
constexpr int kW = 6, kH = 7, kLeft = 1, kTopOffset = 5, kAdvance = 6;
Glyph glyph(char ch) {
  const int i = int(std::string(kChars).find(ch));
  EXPECT_GE(i, 0) << ch;
  return {ch, 8 + 12 * (i % 20), 8 + 12 * (i / 20)};
}
int texel(char ch, int dx, int dy) {
  if ((dx + 2 * dy + ch) % 4 == 0) return 0;
  return 1 + (dx * 5 + dy * 3 + ch) % 15;
}
uint16_t palette(int i) { return i == 0 ? 0 : uint16_t((2 * i) | (31 - i) << 5 | 10 << 10); }

std::vector<uint16_t> font_image() {
  std::vector<uint16_t> img(64 * 256, 0);
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 16; ++i) img[size_t(s * 64 + i)] = palette(i);
  for (const char* c = kChars; *c; ++c) {
    const Glyph g = glyph(*c);
    for (int dy = 0; dy < kH; ++dy)
      for (int dx = 0; dx < kW; ++dx) {
        const int u = g.u + dx, v = g.v + dy;
        img[size_t(v * 64 + u / 4)] |= uint16_t(texel(*c, dx, dy) << (4 * (u & 3)));
      }
  }
  return img;
}

void plant_glyph_tables() {
  hud_glyphs_blank(kRows, kAdvance);
  for (const char* c = kChars; *c; ++c) {
    const Glyph g = glyph(*c);
    hud_glyph(1, *c, g.u, g.v, kW, kH, kLeft, kTopOffset, kAdvance);
  }
}

// The time text of the planted format.
std::string shown(uint32_t ms) {
  char b[32];
  std::snprintf(b, sizeof b, "%2u'%02u\"%03u", ms / 60000, ms / 1000 % 60, ms % 1000);
  return b;
}

struct Picture {
  std::vector<uint16_t> px = std::vector<uint16_t>(320 * 240, kBackground);
  void glyph_at(char ch, int x, int y) {
    const int top = y + kTopOffset - 4;
    for (int dy = 0; dy < kH; ++dy)
      for (int dx = 0; dx < kW; ++dx) {
        const int t = texel(ch, dx, dy);
        if (t == 0) continue;
        const uint16_t c = palette(t);
        const int r = c & 31, g = (c >> 5) & 31;  // modulated by red 0x80, green 0x40, blue 0
        px[size_t((top + dy) * 320 + x + dx)] = uint16_t(r | ((g * 0x40) >> 7) << 5);
      }
  }
  void caption(int x, int y, const std::string& s) {
    for (char ch : s) {
      glyph_at(ch, x, y);
      x += kAdvance + 1;
    }
  }
  void fixed(int x, int y, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] != ' ') glyph_at(s[i], x + kLeft + 8 * int(i), y);
  }
};

class HudTimingE2eTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    reset_library();
    plant_format_tables();
  }
};

TEST_F(HudTimingE2eTest, AThreeLapRacesTimesOnTheScreen) {
  // The font set-up: the file read stands in, the rest is the game's.
  std::vector<uint16_t> img = font_image();
  hud_font_upload(img, kSlot);
  plant_glyph_tables();

  // The executable's texts and tables (synthetic).
  put_str(kTimeShort, "%2d'%02d\"%03d");
  put_str(0x800bdafb, "TIME");
  put_str(0x800bd945, "LAPS");
  put_str(0x800bdaed, "RACE");
  put_str(0x800bd895, "BEST");
  sw(0x8008c858, 0x8003058c);  // race kind 0: the race composer

  // The race: three laps, the player car alone; a stored best race of
  // 3'20"000 and no best lap.
  sb(kRaceKind, 0);
  sb(kRaceVariant, 0);
  sb(0x800cb828, 0);
  sh(kRaceLaps, 3);
  sw(kStepRate, 60);
  sh(kCars + kCarPlayerSlot, kSlotPlayer1);
  sw(kBestRaceTime, 200000);
  sw(kBestLapTime, 0);
  sb(kLapTimeCount, 0);
  for (uint32_t k = 0; k < 100; ++k) sw(kLapTimes + 4 * k, 0xFFFFFFFF);

  // The frame upkeep's stand-ins: the total time shown, the finish.
  StandIn total(TA_SLOT(tamain_8002d884), [](CPU* cpu) {
    sw(0x800bdd34, cpu->a0());
    put_str(kTotalTimeText, shown(cpu->a0()));
  });
  StandIn handover(TA_SLOT(tamain_80054fac));
  StandIn end(TA_SLOT(tamain_8002b488));
  const uint32_t laps[3] = {63456, 61234, 62001};
  uint32_t t = 0;
  for (uint32_t n = 1; n <= 3; ++n) {
    t += laps[n - 1];
    guest_call(tamain_8002de80, {0, n, t, laps[n - 1]});
    sh(kPopupTimer, 0);  // three seconds later
  }
  ASSERT_EQ(end.calls().size(), 1u);
  ASSERT_EQ(total.calls().size(), 1u);
  ASSERT_EQ(lw(kBestRaceTime), t);
  ASSERT_EQ(lw(kBestLapTime), 61234u);

  // The HUD frame of the finished race in buffer 1: the elements beside
  // the times stand in.
  StandIn title(TA_SLOT(tamain_800306b0)), panel(TA_SLOT(tamain_800303ec)), pause(TA_SLOT(tamain_8002d198));
  sh(kRaceState, 0);
  sw(kReplay, 0);
  sb(0x800b63f2, 0);
  sw(kHudWord, kHud);
  sw(kHud, 0x00FFFFFF);
  sw(kWrite, kPackets);
  sw(kDrawn, 1);
  guest_call(tamain_8002b5e8, {0});
  ASSERT_EQ(title.calls().size(), 1u);
  ASSERT_EQ(panel.calls().size(), 1u);

  std::vector<uint16_t> bg(320 * 240, kBackground);
  g_renderer->vram_write(0, kTop, 320, 240, bg.data(), false, false);
  gpu_dma_list(kHud & 0x1FFFFF);

  Picture want;
  want.caption(16, 48, "TIME");
  want.fixed(16, 58, shown(t));
  want.caption(16, 70, "LAPS");
  for (int k = 0; k < 3; ++k) want.fixed(16, 80 + 10 * k, shown(laps[k]));
  want.caption(224, 16, "RACE");
  want.fixed(224, 26, shown(t));
  want.caption(224, 38, "BEST");
  want.fixed(224, 48, shown(61234));
  const uint16_t* vram = g_renderer->vram();
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = vram[(kTop + y) * kVramW + x], w = want.px[size_t(y * 320 + x)];
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(vram[100 * kVramW + 100], 0u);  // buffer 0's half is left alone
}

}  // namespace

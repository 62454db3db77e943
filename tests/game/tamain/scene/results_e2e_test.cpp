// The end of a six-car race through the run time: the HUD frame with the
// end-of-race composer each frame while a stand-in of the race's end step counts the timer up,
// the finish order, banner and backdrop drawn through the game's text and
// packet routines on a synthetic font uploaded by the font set-up, and the
// HUD entry sent to the software renderer after frames 7, 8 and 48 (no
// row, one, all six). The expected picture is built from the table's row
// places and colours and the glyph bitmaps: places and times in fixed
// pitch 10 from the glyph's left offset, names and the no-finish text with
// the pen moved by advance + 1, tops at y + offset - 4. Then the player's
// time is ranked into a planted course record and the records' screen
// gets what it shows. Font, texts, names, boxes and times are synthetic.
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "results_e2e_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/hooks.h"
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
constexpr uint32_t kNames = 0x80151000;
constexpr uint32_t kHud = 0x80140000, kPackets = 0x80160000;
constexpr uint32_t kWrite = 0x800bfe7c;
constexpr uint32_t kTimeShort = 0x8008e178;
constexpr uint16_t kBackground = 0x2529;
constexpr int kTop = 0;  // buffer 0's half
constexpr char kChars[] = "0123456789'\"+.ABCDEFGHIKLMNORSTUVZ";

constexpr int kW = 6, kH = 7, kLeft = 1, kTopOffset = 5, kAdvance = 6;
struct Glyph {
  int u, v;
};
Glyph glyph(char ch) {
  const int i = int(std::string(kChars).find(ch));
  EXPECT_GE(i, 0) << ch;
  return {8 + 12 * (i % 4), 8 + 12 * (i / 4)};
}
int texel(char ch, int dx, int dy) {
  if ((dx + 2 * dy + ch) % 4 == 0) return 0;
  return 1 + (dx * 5 + dy * 3 + ch) % 15;
}
uint16_t palette(int i) { return i == 0 ? 0 : uint16_t((2 * i) | (31 - i) << 5 | (10 + i) << 10); }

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

void plant_glyph_table() {
  hud_glyphs_blank(kRows, kAdvance);
  for (const char* c = kChars; *c; ++c) {
    const Glyph g = glyph(*c);
    hud_glyph(2, *c, g.u, g.v, kW, kH, kLeft, kTopOffset, kAdvance);
  }
}

struct Picture {
  std::vector<uint16_t> px = std::vector<uint16_t>(320 * 240, kBackground);
  void rect(int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) px[size_t(y * 320 + x)] = c;
  }
  // A glyph modulated by the text colour (0x80 a channel keeps it).
  void glyph_at(char ch, int x, int y, uint32_t colour) {
    const int top = y + kTopOffset - 4;
    const int mr = colour & 0xFF, mg = (colour >> 8) & 0xFF, mb = (colour >> 16) & 0xFF;
    for (int dy = 0; dy < kH; ++dy)
      for (int dx = 0; dx < kW; ++dx) {
        const int t = texel(ch, dx, dy);
        if (t == 0) continue;
        const uint16_t c = palette(t);
        const int r = ((c & 31) * mr) >> 7, g = (((c >> 5) & 31) * mg) >> 7, b = (((c >> 10) & 31) * mb) >> 7;
        px[size_t((top + dy) * 320 + x + dx)] = uint16_t(r | g << 5 | b << 10);
      }
  }
  void proportional(int x, int y, const std::string& s, uint32_t colour) {
    for (char ch : s) {
      if (ch != ' ') glyph_at(ch, x, y, colour);
      x += kAdvance + 1;
    }
  }
  void fixed(int x, int y, const std::string& s, uint32_t colour) {
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] != ' ') glyph_at(s[i], x + kLeft + 10 * int(i), y, colour);
  }
};
int width(const std::string& s) { return int(s.size()) * (kAdvance + 1); }

std::string shown(uint32_t ms) {
  char b[32];
  std::snprintf(b, sizeof b, "%2u'%02u\"%03u", ms / 60000, ms / 1000 % 60, ms % 1000);
  return b;
}

void plant_box(uint32_t at, int x0, int y0, int x1, int y1) {
  sh(at, uint32_t(x0));
  sh(at + 2, uint32_t(y0));
  sh(at + 4, uint32_t(x1));
  sh(at + 6, uint32_t(y1));
}

class ResultsE2eTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    reset_library();
    plant_format_tables();
    saved_ = g_original_game;
    g_original_game = 1;
  }
  void TearDown() override {
    g_original_game = saved_;
    GpuLibTest::TearDown();
  }
  int saved_ = 0;
};

TEST_F(ResultsE2eTest, ASixCarFinishOnTheScreenThenTheCourseRecord) {
  hud_font_upload(font_image(), kSlot);
  plant_glyph_table();

  // The executable's texts, formats and boxes (synthetic).
  put_str(kTimeShort, "%2d'%02d\"%03d");
  put_str(0x8008ba3c, "+%d.%03d");
  put_str(0x800bda2f, "RETIRED");
  plant_box(0x80091314, 0, 20, 319, 30);   // the banner's bar
  plant_box(0x8009131c, 0, 31, 319, 33);   // its black shade
  plant_box(0x80091338, 8, 60, 311, 179);  // the backdrop

  // Six cars in finish order, the player third, the last without a time.
  const char* names[6] = {"ZETA", "ORCA", "LUNA", "VEGA", "NOVA", "KITE"};
  const uint32_t times[6] = {185432, 186001, 190250, 194999, 285432 + 99999999, 0xFFFFFFFF};
  const uint32_t order[6] = {4, 1, 0, 5, 2, 3};  // car index by finishing place
  for (uint32_t k = 0; k < 6; ++k) put_str(kNames + 16 * k, names[k]);
  for (uint32_t place = 0; place < 6; ++place) {
    const uint32_t car = kCars + kCarSize * order[place];
    sw(car + kCarFinishTime, times[place]);
    sh(car + kCarPlayerSlot, order[place] == 0 ? kSlotPlayer1 : 0);
    sw(car + kCarNumber, place);  // its name's number
    sw(car + kCarOrderNext, place < 5 ? kCars + kCarSize * order[place + 1] : 0);
  }
  sw(kOrderHead, kCars + kCarSize * order[0]);
  StandIn name(TA_SLOT(tamain_8006c1ac), [](CPU* cpu) { cpu->v0() = kNames + 16 * cpu->a0(); });
  StandIn word(TA_SLOT(tamain_800300e4));  // the banner's heading
  StandIn pause(TA_SLOT(tamain_8002d198));
  sb(kRaceKind, 0);
  sw(0x8008c858, 0x8003056c);  // race kind 0: the end-of-race composer with the finish order
  sw(kReplay, 0);
  sb(0x800b63f2, 0);           // no choice line
  sw(0x800bff98, 0);           // buffer 0 is drawn

  // The frames of the results: state 8, the end step counting up.
  sh(kRaceState, 8);
  sh(kRaceStateTimer, 0);
  sw(kHudWord, kHud);
  auto end_step = [] { sh(kRaceStateTimer, lhu(kRaceStateTimer) + 1); };
  for (int frame = 1; frame <= 48; ++frame) {
    end_step();
    sw(kHud, 0x00FFFFFF);
    sw(kWrite, kPackets);
    guest_call(tamain_8002b5e8, {0});
    if (frame != 7 && frame != 8 && frame != 48) continue;

    std::vector<uint16_t> bg(320 * 240, kBackground);
    g_renderer->vram_write(0, kTop, 320, 240, bg.data(), false, false);
    gpu_dma_list(kHud & 0x1FFFFF);

    Picture want;
    want.rect(8, 60, 311, 179, 0);
    want.rect(0, 31, 319, 33, 0);
    want.rect(0, 20, 319, 30, 0x70 >> 3);
    const int rows = frame >> 3;
    for (int r = 0; r < rows; ++r) {
      const int y = 68 + 18 * r;
      const uint32_t colour = order[r] == 0 ? 0x808000 : 0x808080;
      want.fixed(16, y, std::string(1, char('1' + r)), colour);
      want.proportional(32, y, names[r], colour);
      if (r == 0) {
        want.fixed(204, y, shown(times[0]), colour);
      } else if (times[r] == 0xFFFFFFFF) {
        want.proportional(304 - width("RETIRED"), y, "RETIRED", colour);
      } else {
        uint32_t gap = times[r] - times[0];
        if (gap > 99999999) gap = 99999999;
        char b[32];
        std::snprintf(b, sizeof b, "+%u.%03u", gap / 1000, gap % 1000);
        want.fixed(204, y, b, colour);
      }
    }
    const uint16_t* vram = g_renderer->vram();
    int bad = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const uint16_t got = vram[(kTop + y) * kVramW + x], w = want.px[size_t(y * 320 + x)];
        if (got != w && bad++ < 8)
          ADD_FAILURE() << "frame " << frame << " (" << x << ", " << y << "): " << got << ", expected " << w;
      }
    EXPECT_EQ(bad, 0) << "frame " << frame;
  }
  EXPECT_EQ(word.calls().size(), 48u);

  // The player's time ranked into the time trial's course 2: between the
  // planted entry's second and third times.
  const uint32_t entry = 0x800cafac + 180 * 2, list = entry + 20;
  const uint32_t kept[3] = {180000, 188000, 195000};
  for (uint32_t k = 0; k < 3; ++k) {
    sh(list + 20 * k, 0x40 + k);
    sw(list + 20 * k + 4, kept[k]);
  }
  sb(0x800b63ed, 2);
  sh(kRaceEntries, 0x0123);
  sh(kRaceLaps, 3);
  sw(0x800cb910, 190250);
  sb(0x800bdd31, 0);
  sb(0x800bdd30, 1);
  sw(kBestLapTime, 61234);
  StandIn keeper(TA_SLOT(tamain_80022090));
  StandIn screen(TA_SLOT(tamain_80033a84));
  guest_call(tamain_80026108, {0});
  EXPECT_EQ(lw(list + 40 + 4), 190250u);
  EXPECT_EQ(lhu(list + 40), 0x0123u);
  EXPECT_EQ(lw(list + 60 + 4), 195000u);
  EXPECT_EQ(lw(entry + 4), 61234u);
  ASSERT_EQ(screen.calls().size(), 1u);
  const auto& s = screen.calls()[0];
  EXPECT_EQ((std::vector<uint32_t>{s[0], s[1], s[2], s[3], s[4], s[5], s[6]}),
            (std::vector<uint32_t>{1, 2, entry, list, 0x800bdba0, 3, 190250}));
  ASSERT_EQ(keeper.calls().size(), 1u);
  EXPECT_EQ(keeper.calls()[0][0], 190250u);
}

}  // namespace

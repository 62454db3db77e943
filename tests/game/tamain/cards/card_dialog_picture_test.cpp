// A card-screen frame on the screen: the card dialog in the watch list's
// state draws its title and the file list of recordings (two entry rows and
// the card gauge) through the real text, row, gauge and packet routines;
// the dialog's three ordering-table entries are linked as the frame links
// them (the rows' entry first, the list's own, the dialog's last) behind a
// drawing area, and the GPU draws the list on the software renderer. The
// expected picture is built from the dialog's, the list's and the rows'
// places and colours, in the order the GPU meets the packets (each entry's
// packet linked last first), with the semi-transparency mode each draw-mode
// packet sets. The font is the synthetic one of the menu tests with solid
// glyphs; the generic menu that lays out the rows stands in with the rows'
// places; every text but the title is empty; tables, palette and texts are
// synthetic.
#include "card_dialog_picture_test.routines.h"
#include "game/common/cards/card_index.h"
#include "game/common/cards/card_work.h"
#include "game/common/menus/gen_menu.h"
#include "runtime/gpu.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/cards/card_manager_kit.h"
#include "tests/game/tamain/menus/menu_font_kit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace mf = menu_font;

constexpr uint32_t kWork = 0x801f200c, kRecord = 0x80180000;
constexpr uint32_t kOt = 0x80130000;  // the dialog's entry; the list's and the rows' follow
constexpr uint32_t kEmptyText = 0x80171000, kTitleText = 0x80171010;
constexpr uint32_t kRequesterDrawing = 0x80003100;
constexpr uint32_t kFileMenu = 0x80092f00, kFileItems = 0x800b53ec, kItems = 0x80172000;
constexpr uint32_t kPalette = 0x80091abc, kPulseTable = 0x80091b3c, kPulseStep = 0x80091b7c;
constexpr int kW = 320, kH = 256;
constexpr int kX = 0, kY = 36;                     // the dialog's origin
constexpr int kRowX = kX + 160, kRowY[2] = {98, 142};  // where the generic menu places the rows
constexpr uint32_t kRowLevel = 127;                // the level it gives them: half the brightness

uint16_t rgb(int r, int g, int b) { return uint16_t(r | g << 5 | b << 10); }
const uint16_t kBackground = rgb(20, 12, 6);

struct Picture {
  std::vector<uint16_t> px = std::vector<uint16_t>(kW * kH, kBackground);
  uint16_t& at(int x, int y) { return px[size_t(y * kW + x)]; }
  void fill(int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) at(x, y) = c;
  }
  // Added to what is there (semi-transparency mode 1).
  void add(int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        uint16_t b = at(x, y), out = 0;
        for (int sh = 0; sh < 15; sh += 5) out |= uint16_t(std::min(31, ((b >> sh) & 31) + ((c >> sh) & 31)) << sh);
        at(x, y) = out;
      }
  }
  void outline(int x0, int y0, int x1, int y1, uint16_t c) {
    fill(x0, y0, x1, y0, c);
    fill(x0, y1, x1, y1, c);
    fill(x0, y0, x0, y1, c);
    fill(x1, y0, x1, y1, c);
  }
};

class CardDialogPictureTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    reset_library();
    plant_format_tables();
    g_original_game = 1;
    mf::plant();
    std::vector<uint16_t> white(256 * 256, 0x7FFF);
    g_renderer->vram_write(640, 0, 256, 256, white.data(), false, false);
  }
  void TearDown() override {
    g_original_game = 0;
    GpuLibTest::TearDown();
  }
};

TEST_F(CardDialogPictureTest, TheWatchListFrameOnScreen) {
  cardmgr::plant_tables();
  // Every text of the list empty; the title "AB".
  put_str(kEmptyText, "");
  put_str(kTitleText, "AB");
  put_str(0x800bc3dc, "AB");
  for (uint32_t at : {0x8008dc7cu, 0x800bd708u, 0x800bd6e1u, 0x800bd6c7u, 0x8008dc78u, 0x800bd68cu})
    put_str(at, "");
  for (uint32_t v = 0; v < 6; ++v)
    for (uint32_t c = 0; c < 5; ++c) sw(0x80092f10 + 20 * v + 4 * c, kEmptyText);
  for (uint32_t k = 0; k < 8; ++k) sw(0x800999a8 + 4 * k, kEmptyText);
  put_bytes(0x8008cc04, "PREFIX:", 7);
  const uint32_t values[6] = {0x80048cc8, 0x80048cc8, 0x80048c88, 0x80048c88, 0x80048c98, 0x80048c78};
  for (uint32_t k = 0; k < 6; ++k) sw(0x8008dc84 + 4 * k, values[k]);
  StandIn car_name(TA_SLOT(tamain_8006c1ac), kEmptyText);
  StandIn course_name(TA_SLOT(tamain_8006ea9c), kEmptyText);
  StandIn time_text(TA_SLOT(tamain_8006ca30));
  StandIn time_draw(TA_SLOT(tamain_8003ab48));
  // The menu colours: palette entry 4 the gauge's used part; the colour
  // cycle red.
  const uint8_t used[3] = {0xF8, 0x80, 0x10};
  put_bytes(kPalette + 3 * 4, used, 3);
  sb(kPulseStep, 0);
  for (uint32_t k = 0; k < 17; ++k) {
    const uint8_t red[3] = {0xFF, 0, 0};
    put_bytes(kPulseTable + 3 * k, red, 3);
  }

  // The index: two entries of 20 and 30 units, 50 of 145 in use.
  const uint32_t body = kRecord + kIndexBody;
  sb(body + kIndexCount, 2);
  sh(body + kIndexInUse, 50);
  sh(body + kIndexCapacity, 145);
  sh(index_entry(kRecord, 0) + kEntryUnits, 20);
  sh(index_entry(kRecord, 1) + kEntryUnits, 30);
  sw(0x800bea64, body);
  // The watch list: the two entries and the leaving item, the cursor on
  // the leaving item (off the rows shown); no row slides, none dimmed.
  for (uint32_t i = 0; i < 3; ++i) {
    sb(kItems + kGenItemSize * i + kGenItemKind, 8);
    sb(kItems + kGenItemSize * i + 1, i < 2 ? 0 : 4);
  }
  sw(kFileItems, kItems);
  sb(kFileMenu + kGenCount, 3);
  sb(kFileMenu + kGenCursor, 2);
  sw(kFileMenu + kGenItems, kItems);
  sb(0x800b53f8, 0);
  sb(0x800b53f9, 0);
  sb(0x800b53f6, 0);
  StandIn gen_menu(TA_SLOT(tamain_8003b9f8), [](CPU* cpu) {
    const uint32_t rows = arg<7>(cpu);
    sh(rows + 0, 2);
    for (uint32_t r = 0; r < 2; ++r) {
      sb(rows + 2 + r, r);
      sb(rows + 26 + r, kRowLevel);
      sh(rows + 50 + 2 * r, uint32_t(kRowX));
      sh(rows + 98 + 2 * r, uint32_t(kRowY[r]));
    }
    sb(rows + 4, 0xFF);
  });

  // The card work: the watch list's state, the first card, the requester's
  // drawing doing nothing.
  sb(kWork + kWorkState, 38);
  sb(kWork + kWorkListMode, 3);
  sb(kWork + kCardWorkLoad, 1);
  sb(kWork + kWorkCard, 0);
  sw(kWork + kWorkDrawing, kRequesterDrawing);
  plant(kRequesterDrawing, [](CPU*) {});
  sb(0x80091b7d, 1);  // the big-text switch, as the manager leaves it

  const uint32_t e0 = kOt, e1 = kOt + 4, e2 = kOt + 8;
  sw(e0, 0x00FFFFFF);
  sw(e1, e0 & 0xFFFFFF);
  sw(e2, e1 & 0xFFFFFF);
  sw(kOt + 16, 0x00FFFFFF);
  sw(kOt + 16000, 0x00FFFFFF);
  guest_call(tamain_8003f66c, {e0, uint32_t(kX), uint32_t(kY), 0, 255});
  guest_call(tamain_8006f478, {e2, 0, 0, 319u | 255u << 10});
  ASSERT_EQ(gen_menu.calls().size(), 1u);
  EXPECT_EQ(gen_menu.calls()[0][0], e1);

  std::vector<uint16_t> bg(kW * kH, kBackground);
  g_renderer->vram_write(0, 0, kW, kH, bg.data(), false, false);
  gpu_dma_list(e2 & 0x1FFFFF);

  Picture want;
  // The rows' entry. Each row, its draw-mode packet (adding) first, then
  // its background box x - 144 .. x + 143, y .. y + 37 in the watch list's
  // blue: green (126 x 127) >> 8 = 62, blue (79 x 127) >> 7 = 78.
  for (int r = 1; r >= 0; --r) want.add(kRowX - 144, kRowY[r], kRowX + 143, kRowY[r] + 37, rgb(0, 62 >> 3, 78 >> 3));
  // The list's entry: the gauge at (x + 160, y + 190), linked last first:
  // the frame's near-black filling, its grey outline (255 >> 2), then the
  // used part (50 x 288 / 145 = 99 pixels) in palette entry 4. The cursor on
  // the leaving item: no part of an entry given back, no new save.
  const int gx = kX + 160, gy = kY + 190;
  want.fill(gx - 145, gy + 18, gx + 144, gy + 21, rgb(0, 0, 0));
  want.outline(gx - 145, gy + 18, gx + 144, gy + 21, rgb(63 >> 3, 63 >> 3, 63 >> 3));
  want.fill(gx - 144, gy + 19, gx - 145 + 99, gy + 20, rgb(0xF8 >> 3, 0x80 >> 3, 0x10 >> 3));
  // The dialog's entry: the title "AB" (width 7 + 8), centred on x + 160
  // at y - 32, two pixels lower through the shifted text, each glyph's top
  // at its offset less 4, in grey 127 on the solid white font (31 x 127 >>
  // 7 = 30).
  const int title_x = kX + 160 - (15 >> 1), title_y = kY - 32 + 2;
  int x = title_x;
  for (char ch : std::string("AB")) {
    const mf::Glyph g = mf::glyph_of(uint8_t(ch));
    want.fill(x, title_y + g.top - 4, x + g.w - 1, title_y + g.top - 4 + g.h - 1, rgb(30, 30, 30));
    x += g.advance;
  }

  const uint16_t* vram = g_renderer->vram();
  int bad = 0;
  for (int y = 0; y < kH; ++y)
    for (int x2 = 0; x2 < kW; ++x2) {
      const uint16_t got = vram[y * kVramW + x2] & 0x7FFF, w = want.at(x2, y);
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x2 << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

}  // namespace

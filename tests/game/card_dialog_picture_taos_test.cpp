// taos's card dialog on the screen: a still frame of a step past the dialog
// table (the title, the requester's picture and the background panel) drawn
// by the real title width, big text, glyph, panel and packet routines of
// taos, its three ordering-table entries linked as the frame links them (the
// panel's first, the picture's, the dialog's own last) behind a drawing
// area, and the GPU draws them on the software renderer. The expected
// picture is built from the dialog's title and panel places and colours. The
// font is synthetic, at taos's font tables, with the menu tests' solid
// glyphs; the texts, the step and the palette are synthetic.
#include "card_dialog_picture_taos_test.routines.h"
#include "game/common/glyph.h"
#include "game/common/text_state.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "tests/game/taos_kit.h"
#include "tests/game/tamain/menus/menu_font_kit.h"

#include <string>
#include <vector>

namespace {

namespace mf = menu_font;

constexpr uint32_t kWork = 0x801a802c;
constexpr uint32_t kStepCell = kWork + 1188, kTitleChoice = kWork + 1190, kKind = kWork + 9;
constexpr uint32_t kDrawing = kWork + 1196;
constexpr uint32_t kTitle = 0x8007702c;
constexpr uint32_t kBigTextSwitch = 0x8004dd29;
constexpr uint32_t kRequesterDrawing = 0x80003100;
// taos's text state, prim buffer and font tables.
constexpr uint32_t kTextState = 0x8007a0a0, kPrimWrite = 0x8007a0d4;
constexpr uint32_t kGlyphs[4] = {0x80053384, 0x80055804, 0x8005b704, 0x80061004};
constexpr uint32_t kKerning[4] = {0x80055404, 0x8005b304, 0x80060c04, 0x80066e84};
constexpr uint32_t kRows = 0x80150000, kPackets = 0x80140000;
constexpr uint32_t kOt = 0x80130000, kArea = 0x80138000;
constexpr int kW = 320, kH = 256;
constexpr int kX = 0, kY = 8;  // the dialog's origin: the panel ends on row 247

uint16_t rgb(int r, int g, int b) { return uint16_t(r | g << 5 | b << 10); }
const uint16_t kBackground = rgb(20, 12, 6);

// The menu tests' font at taos's tables, size 2 selected.
void plant_font() {
  for (uint32_t size = 0; size < 4; ++size)
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t row = kRows + mf::kRowBytes * (256 * size + c);
      sw(kKerning[size] + 4 * c, row);
      for (uint32_t k = 0; k < mf::kRowBytes; k += 4) sw(row + k, 0);
      const mf::Glyph g = c >= 0x20 ? mf::glyph_of(c) : mf::Glyph{0, 0, 0, 0, 0, 0};
      const uint8_t rec[8] = {g.u, g.v, g.w, g.h, 0xEE, g.top, g.advance, 0xEE};
      put_bytes(kGlyphs[size] + kGlyphBytes * c, rec, 8);
    }
  sw(kTextState + kTextGlyphs, kGlyphs[2]);
  sw(kTextState + kTextKerning, kKerning[2]);
  sh(kTextState + kTextClut, mf::kClut);
  sh(kTextState + kTextPage, mf::kPage);
  sw(kTextState + kTextColour, mf::kColourWord);
  sh(kTextState + kTextSizeClut, mf::kClut + 128);
  sh(kTextState + kTextSize, 2);
  sw(kPrimWrite, kPackets);
}

class TaosCardDialogPictureTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    g_original_game = 1;
    plant_font();
    std::vector<uint16_t> white(256 * 256, 0x7FFF);
    g_renderer->vram_write(640, 0, 256, 256, white.data(), false, false);
  }
  void TearDown() override {
    g_original_game = 0;
    TaosLibTest::TearDown();
  }
};

TEST_F(TaosCardDialogPictureTest, AStepPastTheTableOnScreen) {
  // Brightness 40: the title in grey 20 (31 x 20 >> 7 = 4 on the white
  // font), the panel from black at the top to (63, 12, 0) x 40 >> 8 =
  // (9, 1, 0) at the bottom, none of which reaches a 15-bit step but the red
  // 9 >> 3 = 1: the panel's colour is measured, the title's and every edge
  // are exact.
  constexpr uint32_t kBrightness = 40;
  put_str(kTitle, "AB");
  sb(kStepCell, 51);
  sb(kTitleChoice, 0);
  sb(kKind, 0);
  sw(kDrawing, kRequesterDrawing);
  plant(kRequesterDrawing, [](CPU*) {});
  sb(kBigTextSwitch, 1);

  // The dialog's entry E, the picture's E + 16, the panel's E + 16000; the
  // panel's drawn first, the dialog's last, behind a drawing area over the
  // whole frame.
  const uint32_t e = kOt, pic = kOt + 16, panel = kOt + 16000;
  sw(e, 0x00FFFFFF);
  sw(pic, e & 0xFFFFFF);
  sw(panel, pic & 0xFFFFFF);
  sw(kArea, 3u << 24 | (panel & 0xFFFFFF));
  sw(kArea + 4, 0xE3000000);                           // top left (0, 0)
  sw(kArea + 8, 0xE4000000 | 255u << 10 | 319u);      // bottom right (319, 255)
  sw(kArea + 12, 0xE5000000);                          // no offset
  guest_call(taos_80016870, {e, uint32_t(kX), uint32_t(kY), 0, kBrightness});

  std::vector<uint16_t> bg(kW * kH, kBackground);
  g_renderer->vram_write(0, 0, kW, kH, bg.data(), false, false);
  gpu_dma_list(kArea & 0x1FFFFF);

  const uint16_t* vram = g_renderer->vram();
  auto at = [&](int x, int y) { return uint16_t(vram[y * kVramW + x] & 0x7FFF); };
  // The title "AB": width 7 + 8, centred on
  // x + 160 at y + 74, two pixels lower through the big text; each glyph's
  // top at its offset less 4.
  const int title_x = kX + 160 - (15 >> 1), title_y = kY + 74 + 2;
  std::vector<uint8_t> glyph(kW * kH, 0);
  int gx = title_x;
  for (char ch : std::string("AB")) {
    const mf::Glyph g = mf::glyph_of(uint8_t(ch));
    for (int y = title_y + g.top - 4; y < title_y + g.top - 4 + g.h; ++y)
      for (int x = gx; x < gx + g.w; ++x) glyph[size_t(y * kW + x)] = 1;
    gx += g.advance;
  }
  int bad = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint16_t got = at(x, y);
      const bool in_panel = x >= kX && x < kX + 320 && y >= kY && y < kY + 240;
      bool ok;
      std::string want;
      if (glyph[size_t(y * kW + x)]) {
        ok = got == rgb(4, 4, 4);
        want = "the title's grey 4";
      } else if (!in_panel) {
        ok = got == kBackground;
        want = "the background";
      } else {
        // the panel: no green or blue, red 0 or 1, never falling downwards
        const int red = got & 31, below = y + 1 < kY + 240 && !glyph[size_t((y + 1) * kW + x)] ? at(x, y + 1) & 31 : 31;
        ok = (got & ~31) == 0 && red <= 1 && below >= red;
        want = "the panel's dark orange";
      }
      if (!ok && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << want;
    }
  EXPECT_EQ(bad, 0);
  // The panel's top row black, its bottom row's red reached.
  EXPECT_EQ(at(kX + 5, kY), 0u);
  EXPECT_EQ(at(kX + 5, kY + 239) & 31, 1u);
}

}  // namespace

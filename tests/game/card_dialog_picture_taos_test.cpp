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
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "tests/game/taos_kit.h"
#include "tests/game/taos_card_dialog_kit.h"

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
using taos_dialog::kH;
using taos_dialog::kW;
constexpr int kX = 0, kY = 8;  // the dialog's origin: the panel ends on row 247

uint16_t rgb(int r, int g, int b) { return uint16_t(r | g << 5 | b << 10); }
const uint16_t kBackground = rgb(20, 12, 6);

class TaosCardDialogPictureTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    g_original_game = 1;
    taos_dialog::plant_font();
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

  const uint32_t e = taos_dialog::begin_frame();
  guest_call(taos_80016870, {e, uint32_t(kX), uint32_t(kY), 0, kBrightness});
  taos_dialog::show(kBackground);

  auto at = taos_dialog::pixel;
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

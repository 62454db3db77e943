// taos's card dialog on the screen: still frames drawn by the real title
// width, big text, glyph, panel, keyboard and packet routines of taos, its
// three ordering-table entries linked as the frame links them (the panel's
// first, the picture's, the dialog's own last) behind a drawing area, and
// the GPU draws them on the software renderer: a step past the dialog table
// (the title, the requester's picture and the background panel) and the
// slot name's keyboard page. The expected pictures are built from the
// dialog's title and panel places and colours and the keyboard's grid, end
// item, cursor box and name field. The font is synthetic, at taos's font
// tables, with the menu tests' solid glyphs; the texts, the step table's
// word, the pulse table and the palette are synthetic.
#include "card_dialog_picture_taos_test.routines.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "game/common/menus/name_keyboard.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/game/taos/taos_card_dialog_kit.h"

#include <string>
#include <vector>

namespace {

namespace mf = menu_font;

constexpr uint32_t kWork = 0x801a802c;
constexpr uint32_t kStepCell = kWork + 1188, kTitleChoice = kWork + 1190, kKind = kWork + 9;
constexpr uint32_t kDrawing = kWork + 1196;
constexpr uint32_t kTitle = 0x8007702c;
constexpr uint32_t kBigTextSwitch = 0x8004dd29;
constexpr uint32_t kStepTable = 0x8004bddc;
constexpr uint32_t kKeyboard = 0x8004e908, kSlotName = 0x800763b4, kEndLabel = 0x800775e2;
constexpr uint32_t kPulseTable = 0x8004dce8, kPulseStep = 0x8004dd28;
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

TEST_F(TaosCardDialogPictureTest, TheSlotNamesKeyboardPageOnScreen) {
  // Brightness 40, the dialog's origin (0, 36). The keyboard page draws the
  // keyboard at (32, 84): the grid's letters and the end item in grey 20
  // (4 on the white font, as the title), the empty name's field underlined
  // in grey 10 (1), the caret's arrows and the cursor box in the pulse's
  // blue channel 255 x 40 / 255 = 40 (5) as red; the title at (160, -32).
  constexpr uint32_t kBrightness = 40;
  constexpr int kDx = 0, kDy = 36, kKx = kDx + 32, kKy = kDy + 48;
  constexpr uint32_t kStep = 20;
  put_str(kTitle, "AB");
  put_str(kEndLabel, "END");
  sw(kStepTable + 4 * kStep, 0x80016dec);
  sb(kStepCell, kStep);
  sb(kTitleChoice, 0);
  sb(kKind, 0);
  sw(kDrawing, kRequesterDrawing);
  plant(kRequesterDrawing, [](CPU*) {});
  sb(kBigTextSwitch, 1);
  sb(kPulseStep, 0);
  sb(kPulseTable, 0), sb(kPulseTable + 1, 0), sb(kPulseTable + 2, 255);
  // The slot name's keyboard as the card code sets it up (17 characters in
  // 256 pixels, the name empty), the cursor on the end item.
  guest_call(taos_80028bfc, {kKeyboard, 17, 256, kSlotName});
  sb(kKeyboard + kKeyColumn, 7);
  sb(kKeyboard + kKeyRow, 6);

  const uint32_t e = taos_dialog::begin_frame();
  guest_call(taos_80016870, {e, uint32_t(kDx), uint32_t(kDy), 0, kBrightness});
  taos_dialog::show(kBackground);
  auto at = taos_dialog::pixel;

  enum Kind : uint8_t { kNone, kGlyph, kUnderline, kLineEnd, kArrow };
  std::vector<uint8_t> kind(kW * kH, kNone);
  auto glyph = [&](int x, int y, uint32_t ch) {
    const mf::Glyph g = mf::glyph_of(ch);
    for (int yy = y + g.top - 4; yy < y + g.top - 4 + g.h; ++yy)
      for (int xx = x; xx < x + g.w; ++xx)
        if (xx >= 0 && xx < kW && yy >= 0 && yy < kH) kind[size_t(yy * kW + xx)] = kGlyph;
  };
  // The title "AB", 15 wide, centred on x + 160 at y - 32, two pixels lower
  // through the big text, each letter its advance after the one before.
  int gx = kDx + 160 - (15 >> 1);
  for (char ch : std::string("AB")) {
    glyph(gx, kDy - 32 + 2, uint8_t(ch));
    gx += mf::glyph_of(uint8_t(ch)).advance;
  }
  // The grid: 0x20 + 16 r + c centred on X + 4 + 16 c at Y + 36 + 17 r, each
  // letter's width its advance + 1; row 5 without its sixteenth column.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < (r == 5 ? 15 : 16); ++c) {
      const uint32_t ch = uint32_t(0x20 + 16 * r + c);
      glyph(kKx + 4 + 16 * c - (mf::char_width(ch) >> 1), kKy + 36 + 17 * r, ch);
    }
  // The end item "END": 8 + 9 + 7 = 24 wide, centred on X + 128 at Y + 141.
  const int w0 = 24, ex = kKx + 128 - (w0 >> 1), ey = kKy + 141;
  gx = ex;
  for (char ch : std::string("END")) {
    glyph(gx, ey, uint8_t(ch));
    gx += mf::char_width(uint8_t(ch));
  }
  // The empty name's field: 256 wide centred on X + 128, underlined at
  // Y + 26; the caret at its left edge, the arrows' tips at Y + 27 (up)
  // and Y + 8 (down), 6 pixels to each side.
  const int left = kKx + 128 - 128;
  for (int x = left + 1; x < left + 255; ++x) kind[size_t((kKy + 26) * kW + x)] = kUnderline;
  kind[size_t((kKy + 26) * kW + left)] = kind[size_t((kKy + 26) * kW + left + 255)] = kLineEnd;
  struct Box {
    int x0, y0, x1, y1;
    int reds = 0;
  } arrows[2] = {{left - 6, kKy + 27, left + 6, kKy + 33}, {left - 6, kKy + 2, left + 6, kKy + 8}};
  for (const Box& b : arrows)
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) kind[size_t(y * kW + x)] = kArrow;
  // The cursor box round the end item, corners included, adds the pulse's 5
  // to the red of what lies under it.
  auto in_cursor = [&](int x, int y) { return x >= ex - 2 && x <= ex + w0 + 1 && y >= ey && y <= ey + 18; };

  int bad = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint16_t got = at(x, y);
      const int red = got & 31, green = (got >> 5) & 31, blue = (got >> 10) & 31;
      const bool in_panel = x >= kDx && x < kDx + 320 && y >= kDy && y < kDy + 240;
      const int add = in_cursor(x, y) ? 5 : 0;
      bool ok;
      std::string want;
      switch (kind[size_t(y * kW + x)]) {
        case kGlyph:
          ok = got == rgb(4 + add, 4, 4);
          want = add ? "a letter under the cursor box" : "a letter's grey 4";
          break;
        case kUnderline:
          ok = got == rgb(1, 1, 1);
          want = "the underline's grey 1";
          break;
        case kLineEnd:
          ok = got == rgb(1, 1, 1) || (green == 0 && blue == 0 && red <= 1);
          want = "the underline's end or the panel";
          break;
        case kArrow: {
          const bool arrow = got == rgb(5, 0, 0);
          ok = arrow || (green == 0 && blue == 0 && red <= 1);
          for (Box& b : arrows)
            if (arrow && x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) ++b.reds;
          want = "an arrow's red 5 or the panel";
          break;
        }
        default:
          if (!in_panel) {
            ok = got == kBackground;
            want = "the background";
          } else {
            // the panel: no green or blue, red 0 or 1 (plus the cursor box's 5)
            ok = green == 0 && blue == 0 && red >= add && red <= 1 + add;
            want = add ? "the panel under the cursor box" : "the panel's dark orange";
          }
      }
      if (!ok && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << want;
    }
  EXPECT_EQ(bad, 0);
  // Each arrow is a triangle of 12 by 6 pixels: most of its 36 there.
  for (const Box& b : arrows) EXPECT_GE(b.reds, 24) << b.x0 << ", " << b.y0;
  // A letter of each grid row and the end item are there: '!' (row 0,
  // column 1), 'P' (row 3, column 0), '~' (row 5, column 14), 'E'.
  EXPECT_EQ(at(kKx + 20 - (mf::char_width('!') >> 1), kKy + 36 + mf::glyph_of('!').top - 4), rgb(4, 4, 4));
  EXPECT_EQ(at(kKx + 4 - (mf::char_width('P') >> 1), kKy + 87 + mf::glyph_of('P').top - 4), rgb(4, 4, 4));
  EXPECT_EQ(at(kKx + 228 - (mf::char_width('~') >> 1), kKy + 121 + mf::glyph_of('~').top - 4), rgb(4, 4, 4));
  EXPECT_EQ(at(ex, ey + mf::glyph_of('E').top - 4 + 8), rgb(9, 4, 4));
}

}  // namespace

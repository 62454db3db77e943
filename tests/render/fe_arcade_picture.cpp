/*
 * Builds two front-end screens from planted guest memory and paints by hand the pictures they must
 * give. For each screen an ops function writes the bytes the screen reads, sets the cycle counter
 * to zero, runs the screen on a 1920 x 1080 canvas and returns the recorded operations. Its check
 * function paints the wanted picture shape by shape, gathers the wanted texts in a separate list
 * and hands both to the comparison with the rasterised frame. The wanted values are written out,
 * not read back from guest memory, so planted data and painted numbers have to be changed
 * together.
 */
#include "tests/render/fe_arcade_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "frontend/custom_race_cars.h"
#include "frontend/fe_arcade.h"
#include "frontend/fe_canvas.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;
using Text = FePictureText;

// The top byte is the opacity: 0xD6 / 255 makes the panel's top about 84% opaque, 0xE4 its bottom
// about 89%.
constexpr uint32_t kAccent = 0xFF1C70FFu, kAccentDark = 0xFF0A40D6u;
constexpr uint32_t kLight = 0xFFE8DCD6u, kGrey = 0xFFAE9E96u, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFF181210u;
constexpr uint32_t kPanelTop = 0xD616100Eu, kPanelBottom = 0xE40A0706u;

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }

// The edge band grows with the feather: the car screen's arrows, feathered by 1.2, get a band of
// 2.2.
void tri(RefPicture& p, Pt a, Pt b, Pt c, uint32_t colour, float feather = 0) {
  p.triangle(a, b, c, colour, colour, colour);
  p.edge_band({a, b, c}, feather + 1);
}
void rect(RefPicture& p, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, top, bottom, 0);
}

void backdrop(RefPicture& p) { p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u); }

// In a text's fields, -1 after the colour starts it at x and 1 ends it there, so the note ends at
// 1824, 96 from the right edge. The next field is the font, the same number width() takes. A null
// note leaves the right side empty.
void header(RefPicture& p, std::vector<Text>& texts, const char* label, const char* title, const char* note) {
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kAccent, kAccentDark, 0);
  texts.push_back({label, 96, 66, 22, kAccent, -1, 1, 0});
  texts.push_back({title, 92, 116, 52, kWhite, -1, 0, 3});
  if (note) texts.push_back({note, 1824, 70, 24, kLight, 1, 1, 0});
}

// The prompt bar of the arcade screens.
void footer(RefPicture& p, std::vector<Text>& texts, const std::vector<std::pair<int, std::string>>& entries) {
  fe_ref_footer(p, texts, entries, "TORVI ANCALA  ARCADE");
}

void card(RefPicture& p, float x0, float y0, float x1, float y1, bool selected, uint32_t colour) {
  fe_ref_card(p, x0, y0, x1, y1, selected, false, colour);
}

void panel(RefPicture& p, float x0, float y0, float x1, float y1) {
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, kPanelTop, kPanelBottom, 1.5f);
}

// n slanted segments across x0..x1 with 6 between them, slant 0.3 of their
// height, filled up to `fill` of the whole.
void meter(RefPicture& p, float x0, float y0, float x1, float y1, float fill, int n, uint32_t colour) {
  // Over 1344..1784 with five segments, w = (440 - 24) / 5 = 83.2. At a height of 18 the slant k
  // is 5.4, so the last segment's top corner reaches 1789.4, past x1.
  const float w = (x1 - x0 - 6 * float(n - 1)) / float(n), k = 0.3f * (y1 - y0);
  for (int j = 0; j < n; ++j) {
    const float x = x0 + (w + 6) * float(j);
    p.shape({{x + k, y0}, {x + w + k, y0}, {x + w, y1}, {x, y1}}, 0x22FFFFFFu, 0x18FFFFFFu, 0);
    // The lit width of segment j: a fill of 3 / 5 gives 3 - j, so segments 0 to 2 are full and the
    // others clamp to 0 and get no coloured shape.
    const float lit = std::clamp(fill * float(n) - float(j), 0.0f, 1.0f) * w;
    if (lit > 0) p.shape({{x + k, y0}, {x + k + lit, y0}, {x + lit, y1}, {x, y1}}, colour, colour, 0);
  }
}

// Three parallel tables, one row per entry: the text planted in guest memory, the capitals
// expected on the card, and the card's colour.
const char* const kEntries[6] = {"Single Race", "Time Trial", "2 Player Battle", "Bonus Items", "Load Game", "Save Game"};
const char* const kUpper[6] = {"SINGLE RACE", "TIME TRIAL", "2 PLAYER BATTLE", "BONUS ITEMS", "LOAD GAME", "SAVE GAME"};
constexpr uint32_t kEntryAccent[6] = {0xffa8a800u, 0xff2222d6u, 0xff009cffu, 0xffd67070u, 0xff968c8cu, 0xff605656u};
constexpr int kCursor = 2;

RefPicture arcade_expected(std::vector<Text>& texts) {
  RefPicture p(kFePictureW, kFePictureH);
  backdrop(p);
  // The wedge over the left side: 1100 wide at the top, 820 at the bottom.
  p.shape({{0, 0}, {1100, 0}, {820, 1080}, {0, 1080}}, 0x96000000u, 0xAA000000u, 160);
  header(p, texts, "TORVI ANCALA", "ARCADE MODE", nullptr);
  for (int i = 0; i < 6; ++i) {
    const bool sel = i == kCursor;
    // The selected card moves 26 to the right and keeps its width of 660. Cards are 84 tall at a
    // pitch of 100, so 16 stays free between them and yc is the middle.
    const float x0 = sel ? 122 : 96, y = 236 + 100 * float(i), yc = y + 42;
    card(p, x0, y, x0 + 660, y + 84, sel, kEntryAccent[i]);
    char num[12];
    std::snprintf(num, sizeof num, "%02d", i + 1);
    texts.push_back({num, x0 + 58, yc, 22, sel ? 0xFF28201Eu : kGrey, -1, 1, 0});
    texts.push_back({kUpper[i], x0 + 112, yc, 34, sel ? kInk : kWhite, -1, 0, 0});
  }
  // The panel of "2 Player Battle": 600 wide at 1920 - 96, at least 250 tall
  // above 170 from the bottom.
  const std::vector<std::string> lines =
      wrap("Head to head on a split screen. Plug in a second controller.", 22, 520);
  // Up to three lines the minimum decides: 2 + 120 + 108 = 230 becomes 250 and y0 is 660. A fourth
  // line would give 270 and move the top up to 640, as the bottom edge stays at 910.
  const float h = std::max(2 + 40 * float(lines.size()) + 108, 250.0f), y0 = 1080 - 170 - h;
  panel(p, 1224, y0, 1824, y0 + h);
  rect(p, 1224, y0, 1232, y0 + h, 0xff009cffu, 0xff009cffu);
  texts.push_back({"2 PLAYER BATTLE", 1264, y0 + 52, 30, kWhite, -1, 0, 0});
  for (size_t k = 0; k < lines.size(); ++k) texts.push_back({lines[k], 1264, y0 + 108 + 40 * float(k), 22, kLight, -1, 1, 0});
  footer(p, texts, {{3, "Choose"}, {0, "Select"}, {1, "Back"}});
  return p;
}

// The planted showroom: Toyota's third car, the MR2 GT-S, of four; its
// ratings 180, 100 and 255 (bars of 3, 1 and 5) and 245 PS.
constexpr uint32_t kMaker = 6, kCar = 2;
// The middle of kFeCarWindow, (126 + 1274) / 2; arrows, marks and colour text are placed from it,
// so it must follow the window.
constexpr float kD = 700;  // the game picture's centre

RefPicture car_expected(std::vector<Text>& texts) {
  RefPicture p(kFePictureW, kFePictureH);
  backdrop(p);
  header(p, texts, "ARCADE  /  SINGLE RACE  /  TOYOTA", "CAR", "NORMAL");
  texts.push_back({"TOYOTA", 246, 226, 24, kAccent, -1, 1, 0});
  texts.push_back({"MR2 GT-S", 242, 286, 64, kWhite, -1, 0, 4});
  // The arrows at frame 0 (no pulse), beside the picture on y = 340 + 0.45 x 483.8.
  const float y = 340 + 0.45f * 483.8f;
  tri(p, {kD - 584 - 22, y}, {kD - 584, y - 22}, {kD - 584, y + 22}, kWhite, 1.2f);
  // The tip reaches 1306, 2 inside the figures panel that starts at 1304, so the panel has to be
  // painted after the arrows.
  tri(p, {kD + 584 + 22, y}, {kD + 584, y + 22}, {kD + 584, y - 22}, kWhite, 1.2f);
  // Four car marks 40 apart about d, the third lit.
  for (int i = 0; i < 4; ++i) {
    // Centres at 640, 680, 720 and 760; the lit index 2 is the planted kCar.
    const float x = kD + (float(i) - 1.5f) * 40;
    p.shape({{x - 9, 843.8f}, {x + 15, 843.8f}, {x + 12, 851.8f}, {x - 12, 851.8f}}, i == 2 ? kAccent : 0x50FFFFFFu,
            i == 2 ? kAccent : 0x50FFFFFFu, 0);
  }
  const std::string colour = "COLOUR  2 / 5";
  texts.push_back({colour, kD + 554, 847.8f, 20, kLight, 1, 1, 0});
  // The glyph's place is measured from the text's left end, so it shifts with the width of the
  // colour text.
  fe_ref_glyph(p, 3, kD + 554 - width(colour, 20, 1) - 26, 847.8f, 15);
  // The figures panel 1304..1824 x 250..700: no weight rows.
  panel(p, 1304, 250, 1824, 700);
  rect(p, 1304, 250, 1824, 256, kAccent, kAccentDark);
  texts.push_back({"Class A", 1344, 310, 30, kWhite, -1, 0, 0});
  texts.push_back({"MR", 1784, 310, 30, kAccent, 1, 0, 0});
  // The label is 0.78 of the row's size of 26, and the rule below lies 1.05 x 26 = 27.3 under the
  // row's centre.
  texts.push_back({"POWER", 1344, 390, 20.28f, kGrey, -1, 1, 0});
  // The horsepower is cut, not rounded: 241.6 shows as 241.
  texts.push_back({"241 hp  /  245 PS", 1784, 390, fe_stat_value_size("POWER", "241 hp  /  245 PS", 1344, 1784, 26), kWhite,
                   1, 1, 0});  // 245 x 0.98632 = 241.6
  rect(p, 1344, 390 + 27.3f, 1784, 390 + 28.8f, 0x1CFFFFFFu, 0x1CFFFFFFu);
  const char* labels[3] = {"TOP SPEED", "ACCELERATION", "HANDLING"};
  const uint32_t colours[3] = {0xff3246ffu, 0xff1c70ffu, 0xff00baffu};
  // Worked out from the planted ratings; they agree with 5 x rating / 255 rounded down: 3.5, 1.96
  // and 5.
  const int bars[3] = {3, 1, 5};
  for (int k = 0; k < 3; ++k) {
    const float ry = 472 + 74 * float(k);
    texts.push_back({labels[k], 1344, ry, 18, kGrey, -1, 1, 0});
    meter(p, 1344, ry + 22, 1784, ry + 40, float(bars[k]) / 5, 5, colours[k]);
  }
  footer(p, texts, {{2, "Car"}, {3, "Colour"}, {0, "Select"}, {1, "Back"}});
  return p;
}

}  // namespace

// The record holds the entry count, the cursor and, at +4, the address of 8-byte entries whose
// second word points to a text. Texts lie 32 bytes apart, enough for the longest, 15 characters
// and its terminator.
std::vector<FeOp> fe_arcade_menu_picture_ops() {
  constexpr uint32_t kRecord = 0x8004e1a4, kArray = 0x80120000, kTexts = 0x80121000;
  sb(kRecord, 6);
  sb(kRecord + 1, kCursor);
  sw(kRecord + 4, kArray);
  for (uint32_t i = 0; i < 6; ++i) {
    put_str(kTexts + 32 * i, kEntries[i]);
    sw(kArray + 8 * i, 0);
    sw(kArray + 8 * i + 4, kTexts + 32 * i);
  }
  g_cpu.cycles = 0;
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  arcade_menu(c);
  return ops;
}

void fe_arcade_menu_picture_check(const RasterFrame& got, int tolerance, const std::string& stem) {
  std::vector<Text> texts;
  RefPicture want = arcade_expected(texts);
  // The wedge's 160-unit feather leaves a wide band unjudged.
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * 2 / 5);
}

// The car table is filled with blank rows, so the car has no weight and the panel no weight rows.
// They go in after the first reset and must stay until car_screen has run; the second reset
// follows it.
std::vector<FeOp> fe_car_picture_ops() {
  car_table_reset();
  g_cars.assign(kCarRows, CarInfo{});
  sb(0x80078881, 0);  // single race
  sb(0x80078882, 1);  // normal
  sb(0x80078883, kMaker);
  sb(0x8004e4cc, 4);
  sb(0x8004e4cd, kCar);
  sb(0x80079360, 1);  // car and colour choice
  sb(0x80079320, 1);
  sb(0x80079328, 5);
  // 40 bytes a maker and 10 a car: maker 6, car 2 lies 260 bytes in. The ratings are single bytes,
  // the power a halfword.
  const uint32_t stats = 0x8004dfe4 + 40 * kMaker + 10 * kCar;
  sb(stats + 2, 180), sb(stats + 3, 100), sb(stats + 4, 255);
  sh(stats + 8, 245);
  // Frame 0 keeps the arrows at rest, where the wanted picture has them.
  g_cpu.cycles = 0;
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  car_screen(c);
  car_table_reset();
  return ops;
}

void fe_car_picture_check(const RasterFrame& got, int tolerance, const std::string& stem, bool picture_drawn) {
  std::vector<Text> texts;
  RefPicture want = car_expected(texts);
  // One pixel more on each side leaves out the picture's border as well. Without a drawn picture
  // the window is compared like the rest and must show the backdrop.
  if (picture_drawn) want.skip_box(kFeCarWindow.x0 - 1, kFeCarWindow.y0 - 1, kFeCarWindow.x1 + 1, kFeCarWindow.y1 + 1);
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH / 2);
}

/*
 * Paints a reference picture of a front-end screen from plain geometry and judges a drawn frame
 * against it. fe_picture_ops gives the operation list and expected() the matching reference, so
 * the two must change together. A fixture may hand over the list it drew with fe_picture_drawn;
 * the next fe_picture_compare checks that list's texts, then forgets it. The compare then leaves
 * the inked texts' boxes out of the reference, writes the pictures, compares the rest pixel by
 * pixel and looks for ink in the text boxes. The fe_ref helpers build references for other screens
 * out of the same shapes and text records.
 */
#include "tests/render/fe_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/fe_canvas.h"
#include "formats/image_decode.h"
#include "render/render_d3d11.h"

namespace {

using Pt = RefPicture::Pt;

// Colours hold alpha in the top byte and red in the lowest, so kRed ends in 0xE6.
constexpr uint32_t kAccent = 0xFF1C70FFu, kAccentDark = 0xFF0A40D6u;
constexpr uint32_t kLight = 0xFFE8DCD6u, kGrey = 0xFFAE9E96u, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBase = 0xF028201Eu;
constexpr uint32_t kRed = 0xFF3C50E6u, kGreen = 0xFF50C850u;

using Text = FePictureText;

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }

void disc(RefPicture& p, float x, float y, float r, uint32_t c) {
  p.circle(x, y, r, c);
  p.circle_band(x, y, r, 1);  // 40 segments stand for the circle
}

// The screen as the widgets' rules place it, at scale 1 with L = 0, R = 1920.
RefPicture expected(std::vector<Text>& texts) {
  // Shapes go down back to front, in the order fe_picture_ops asks for them. Many are translucent,
  // so a changed order would blend to other colours.
  RefPicture p(kFePictureW, kFePictureH);
  // Backdrop: the dark gradient over the whole output (the picture is missing).
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  // Header: the fading band, the accent bar at B = 96, three texts.
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kAccent, kAccentDark, 0);
  // After the colour come the mode (-1 left, 0 centred, 1 right of the anchor), the font and the
  // shadow's reach.
  texts.push_back({"ARCADE", 96, 66, 22, kAccent, -1, 1, 0});
  texts.push_back({"COURSE SELECT", 92, 116, 52, kWhite, -1, 0, 3});
  texts.push_back({"1 / 4", 1824, 70, 24, kLight, 1, 1, 0});
  // The selected card 240..840 x 320..440: slant 0.22 x 120 = 26.4.
  p.shape({{260.4f, 314}, {872.4f, 314}, {846, 446}, {234, 446}}, 0x3C1C70FFu, 0x1E1C70FFu, 10);
  p.shape({{266.4f, 320}, {866.4f, 320}, {840, 440}, {240, 440}}, 0xFAFFFBFAu, 0xFAE8DAD4u, 1.2f);
  // The strip along the card's foot is 6 high, so its top edge leans 6 x 0.22 = 1.32 to the right
  // and stays flush with the card's side.
  p.shape({{241.32f, 434}, {841.32f, 434}, {840, 440}, {240, 440}}, kAccent, kAccentDark, 0);
  // Its colour stripe: (120 - 20) x 0.22 = 22 of slant.
  p.shape({{272, 330}, {286, 330}, {264, 430}, {250, 430}}, kRed, kRed, 0);
  // The plain card 240..840 x 480..600.
  p.shape({{266.4f, 480}, {866.4f, 480}, {840, 600}, {240, 600}}, 0xD616100Eu, 0xE40A0706u, 1.2f);
  p.shape({{272, 490}, {286, 490}, {264, 590}, {250, 590}}, kGreen, kGreen, 0);
  // The meter 1000..1500 x 360..400, five segments filled to 0.7: segments
  // (500 - 4 x 6) / 5 = 95.2 wide, 101.2 apart, slant 12; 3.5 of them lit.
  for (int i = 0; i < 5; ++i) {
    const float x = 1000 + 101.2f * float(i);
    p.shape({{x + 12, 360}, {x + 107.2f, 360}, {x + 95.2f, 400}, {x, 400}}, 0x22FFFFFFu, 0x18FFFFFFu, 0);
    // The segment at i = 3 gets 3.5 - 3 = 0.5 of its width, 47.6; at i = 4 the clamp turns -0.5
    // into 0 and nothing is painted over the unlit segment.
    const float lit = std::clamp(3.5f - float(i), 0.0f, 1.0f) * 95.2f;
    if (lit > 0) p.shape({{x + 12, 360}, {x + 12 + lit, 360}, {x + lit, 400}, {x, 400}}, kAccent, kAccent, 0);
  }
  // Footer: the band, then the entries from the right on y = 1018 with r = 19.
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  const float y = 1018, r = 19;
  float x = 1824;
  texts.push_back({"BACK", x, y, 22, kLight, 1, 1, 0});
  // x was the right end of the word. Stepping back over the word, a gap of 12 and one radius puts
  // it at the button's centre.
  x -= 12 + width("BACK", 22, 1) + r;
  disc(p, x, y, r, kBase);  // the circle button
  disc(p, x, y, 0.52f * r, 0xFF7066FFu);
  // The smaller disc in the button's own colour cuts the coloured one to a ring from 0.31 r to
  // 0.52 r, so it has to come last.
  disc(p, x, y, 0.31f * r, kBase);
  // From the button's centre, one radius and a gap of 44 lead to the right end of the next entry's
  // word.
  x -= 44 + r;
  texts.push_back({"SELECT", x, y, 22, kLight, 1, 1, 0});
  x -= 12 + width("SELECT", 22, 1) + r;
  disc(p, x, y, r, kBase);  // the cross button
  const float d = 0.42f * r;
  p.line(x - d, y - d, x + d, y + d, 0.22f * r, 0xFFFFA87Cu);
  p.line(x - d, y + d, x + d, y - d, 0.22f * r, 0xFFFFA87Cu);
  // The three bars at D = 96, 122 and 148, 1006 to 1030.
  fe_ref_footer_bars(p, texts, "TORVI ANCALA  ARCADE");
  return p;
}

// Whole-pixel bounds of a text; fe_ink counts the right and bottom edges as inside.
struct Box {
  int x0, y0, x1, y1;
};

// A generous box round a text, so that overhanging glyphs stay inside it. The anchor's y is the
// middle of the height: size 22 at y = 1018 without shadow gives 994 to 1042. The sides get 0.4 of
// the size more, and a shadow widens the box to the right and downwards only.
Box text_box(const Text& t) {
  const float w = width(t.s, t.size, t.font);
  const float left = t.mode < 0 ? t.x : t.mode == 0 ? t.x - w / 2 : t.x - w;
  const float m = 0.4f * t.size;
  return {int(std::floor(left - m)), int(std::floor(t.y - t.size - 2)),
          int(std::ceil(left + w + m + t.shadow)), int(std::ceil(t.y + t.size + t.shadow + 2))};
}

std::vector<FeOp> g_drawn;  // the list a fixture last drew
// Kept apart from the list because an empty list is also a drawn one: checking it must report the
// expected texts as absent.
bool g_have_drawn = false;

// Names a text in messages. check_drawn_texts cuts the quoted string off the front by its length
// plus two quotes, so the string must stay first and quoted.
std::string text_key(const std::string& s, float x, float y, float size) {
  char b[64];
  std::snprintf(b, sizeof b, " at %.1f,%.1f size %.1f", x, y, size);
  return "\"" + s + "\"" + b;
}

// Each expected text a text item of the drawn list: its string at its
// anchor, size and alignment; then the overlaps of all the list's texts.
void check_drawn_texts(const std::vector<FeOp>& ops, const std::vector<Text>& want) {
  const std::vector<FeDrawnText> got = fe_drawn_texts(ops);
  // Marks the drawn items already matched. One item can meet one expected text, so a text expected
  // twice has to be drawn twice.
  std::vector<bool> used(got.size());
  for (const Text& w : want) {
    bool found = false;
    for (size_t i = 0; i < got.size() && !found; ++i)
      if (!used[i] && got[i].s == w.s && std::fabs(got[i].x - w.x) <= 1 && std::fabs(got[i].y - w.y) <= 1 &&
          std::fabs(got[i].size - w.size) <= 0.5f && got[i].mode == w.mode)
        used[i] = found = true;
    if (found) continue;
    // Items with the right string but another place, size or mode go into the message, which tells
    // a moved text from an absent one.
    std::string near;
    for (const FeDrawnText& g : got)
      if (g.s == w.s) near += "; drawn" + text_key(g.s, g.x, g.y, g.size).substr(g.s.size() + 2) + " mode " + std::to_string(g.mode);
    ADD_FAILURE() << "no text item " << text_key(w.s, w.x, w.y, w.size) << " mode " << w.mode << near;
  }
  // And each drawn text an expected one: a string drawn again a step from
  // an expected one is that text's bevel or glow.
  for (size_t i = 0; i < got.size(); ++i) {
    if (used[i]) continue;
    bool twin = false;
    // Only matched items count as the original here; two stray copies beside each other do not
    // excuse one another.
    for (size_t k = 0; k < got.size() && !twin; ++k)
      twin = used[k] && got[k].s == got[i].s && std::fabs(got[k].x - got[i].x) <= 3 && std::fabs(got[k].y - got[i].y) <= 3;
    if (!twin) ADD_FAILURE() << "text item not expected: " << text_key(got[i].s, got[i].x, got[i].y, got[i].size) << " mode " << got[i].mode;
  }
  for (const std::string& o : fe_text_overlaps(got)) ADD_FAILURE() << "texts overlap: " << o;
  for (const std::string& o : fe_texts_off_their_cards(ops)) ADD_FAILURE() << "text past its card: " << o;
}

}  // namespace

// Takes a copy, so the caller may reuse its list before the compare.
void fe_picture_drawn(const std::vector<FeOp>& ops) {
  g_drawn = ops;
  g_have_drawn = true;
}

// Without this, a list left from one picture would be checked against the texts of the next.
void fe_picture_forget_drawn() {
  g_drawn.clear();
  g_have_drawn = false;
}

// Lists the non-empty text items in drawing order with their boxes, resolving the alignment as
// text_box does.
std::vector<FeDrawnText> fe_drawn_texts(const std::vector<FeOp>& ops) {
  std::vector<FeDrawnText> out;
  for (const FeOp& o : ops) {
    if (o.kind != FeOp::kItems) continue;
    for (const UiItem& it : o.items) {
      if (it.kind != UiItem::kText || it.text.empty()) continue;
      // The font belongs to the operation, not to the item; a value other than 1 is measured as
      // font 0.
      const int font = o.font == 1 ? 1 : 0;
      const float w = width(it.text, it.size, font);
      const float left = it.mode < 0 ? it.x0 : it.mode == 0 ? it.x0 - w / 2 : it.x0 - w;
      // This box is tight, half the size above and below the anchor: size 22 at y = 1018 gives
      // 1007 to 1029. The wide margins of text_box would make neighbouring texts seem to overlap.
      out.push_back({it.text, it.x0, it.y0, it.size, it.mode, font, left, it.y0 - it.size / 2, left + w,
                     it.y0 + it.size / 2});
    }
  }
  return out;
}

std::vector<std::string> fe_text_overlaps(const std::vector<FeDrawnText>& texts) {
  std::vector<std::string> out;
  // k starts past i, so a pair is visited once. Texts apart in one direction give a negative span
  // there and do not count.
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t k = i + 1; k < texts.size(); ++k) {
      const FeDrawnText &a = texts[i], &b = texts[k];
      // One string drawn twice a step apart is one text (a bevel, a glow).
      if (a.s == b.s && std::fabs(a.x - b.x) <= 3 && std::fabs(a.y - b.y) <= 3) continue;
      // More than a pixel each way: a box of capitals touching the next one
      // by a fraction of a pixel is a rounding of the face's own measures.
      if (std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 1 && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 1)
        out.push_back(text_key(a.s, a.x, a.y, a.size) + " / " + text_key(b.s, b.x, b.y, b.size));
    }
  return out;
}

std::vector<std::string> fe_texts_off_their_cards(const std::vector<FeOp>& ops) {
  // Cards: faces at least half opaque (glows and bands are fainter): round
  // rectangles, discs (a coin, a button), and the canvas's card faces, quads
  // of the card's 1.2 soft edge at the pictures' scale 1 (shades, panels and
  // rays have other edges).
  struct Card {
    // Upright bounds, also for a leaning face.
    float x0, y0, x1, y1;
  };
  std::vector<Card> cards;
  for (const FeOp& o : ops) {
    if (o.kind != FeOp::kItems) continue;
    for (const UiItem& it : o.items) {
      if ((it.colour >> 24) < 0x80) continue;  // a glow or a band, not a face
      if (it.kind == UiItem::kDisc) {
        cards.push_back({it.x0 - it.size, it.y0 - it.size, it.x0 + it.size, it.y0 + it.size});
      } else if (it.kind == UiItem::kRoundRect) {
        // The item's corners may come in either order, so they are sorted before use.
        cards.push_back({std::min(it.x0, it.x1), std::min(it.y0, it.y1), std::max(it.x0, it.x1), std::max(it.y0, it.y1)});
      } else if (it.kind == UiItem::kQuad && it.points.size() >= 8 && std::fabs(it.outline - 1.2f) < 1e-3f) {
        // Takes the bounds of the first four points, stored as x, y pairs. The card 240..840 x
        // 320..440 leans by 26.4 and so counts as 240..866.4, including the empty triangles at its
        // two ends.
        Card c{it.points[0], it.points[1], it.points[0], it.points[1]};
        for (size_t i = 2; i < 8; i += 2) {
          c.x0 = std::min(c.x0, it.points[i]), c.x1 = std::max(c.x1, it.points[i]);
          c.y0 = std::min(c.y0, it.points[i + 1]), c.y1 = std::max(c.y1, it.points[i + 1]);
        }
        cards.push_back(c);
      }
    }
  }
  std::vector<std::string> out;
  for (const FeDrawnText& t : fe_drawn_texts(ops)) {
    // Its card: the smallest that holds the middle of its box more than a
    // pixel inside (a text beside a card, level with its edge, is not on it).
    const float cx = (t.x0 + t.x1) / 2, cy = (t.y0 + t.y1) / 2;
    // Stays null for a text that lies on no card, which is then not judged. The pointer into the
    // vector holds because no card is added from here on. Taking the smallest card picks a button
    // lying on a panel rather than the panel.
    const Card* card = nullptr;
    for (const Card& c : cards)
      if (c.x0 + 1 < cx && cx < c.x1 - 1 && c.y0 + 1 < cy && cy < c.y1 - 1 &&
          (!card || (c.x1 - c.x0) * (c.y1 - c.y0) < (card->x1 - card->x0) * (card->y1 - card->y0)))
        card = &c;
    // Past it by more than a pixel: the face's own measures round.
    if (card && (t.x0 < card->x0 - 1 || t.x1 > card->x1 + 1 || t.y0 < card->y0 - 1 || t.y1 > card->y1 + 1)) {
      char b[96];
      std::snprintf(b, sizeof b, " (%.1f..%.1f) on a card %.1f..%.1f x %.1f..%.1f", t.x0, t.x1, card->x0, card->x1,
                    card->y0, card->y1);
      out.push_back(text_key(t.s, t.x, t.y, t.size) + b);
    }
  }
  return out;
}

// The numbers here are repeated in expected(), worked out by hand; a change to one needs the same
// change in the other.
std::vector<FeOp> fe_picture_ops() {
  std::vector<FeOp> ops;
  FeCanvas fc(ops, kFePictureW, kFePictureH);
  fc.backdrop("fe_picture_missing", 0);
  fc.header("ARCADE", "COURSE SELECT", "1 / 4");
  fc.card(240, 320, 840, 440, true, false, kRed);
  fc.card(240, 480, 840, 600, false, false, kGreen);
  fc.meter(1000, 360, 1500, 400, 0.7f, 5, kAccent);
  fc.footer({{0, "SELECT"}, {1, "BACK"}});
  return ops;
}

// The veil is an alpha from 0 to 255, shifted into the top byte of a black; 0 leaves the picture
// as it is.
void fe_picture_check(const RasterFrame& got, int tolerance, const std::string& stem, uint32_t veil) {
  std::vector<Text> texts;
  RefPicture want = expected(texts);
  if (veil) {
    // The whole output under the black veil, its texts darkened with it.
    want.rect(0, 0, kFePictureW, kFePictureH, veil << 24, veil << 24);
    // The ink check looks for the text's colour within 16 per channel, so the veiled colour has to
    // be the one looked for.
    for (Text& t : texts) t.colour = raster_blend(t.colour, veil << 24);
  }
  fe_picture_compare(got, want, texts, tolerance, stem);
}

void fe_picture_compare(const RasterFrame& got, RefPicture& want, const std::vector<FePictureText>& texts,
                        int tolerance, const std::string& stem, size_t min_judged) {
  // The list serves one compare and is then dropped. Callers that handed none over get the pixel
  // checks alone.
  if (g_have_drawn) {
    SCOPED_TRACE(stem);
    check_drawn_texts(g_drawn, texts);
    fe_picture_forget_drawn();
  }
  for (const Text& t : texts) {
    // Glyphs are not painted in the reference, so their boxes must be left out before the
    // comparison. A text with ink off keeps its area judged and is left to the list check.
    if (!t.ink) continue;
    const Box b = text_box(t);
    want.skip_box(float(b.x0), float(b.y0), float(b.x1), float(b.y1));
  }
  const std::string dir = raster_picture_dir();
  // The pictures are written ahead of the checks below, so they are there to look at when one
  // fails.
  const bool png_drawn = raster_write_png(dir + "/" + stem + "_drawn.png", got);
  const bool png_expected = raster_write_png(dir + "/" + stem + "_expected.png", want.frame());
  const bool png_diff = raster_write_png(dir + "/" + stem + "_diff.png", raster_diff_picture(got, want, tolerance));
  if (image_decode_available()) {
    EXPECT_TRUE(png_drawn && png_expected && png_diff) << dir;
  }
  // A different size ends the function here, because the steps below read both frames at the same
  // coordinates.
  ASSERT_EQ(got.w, want.frame().w);
  ASSERT_EQ(got.h, want.frame().h);

  // Nearly the whole frame is judged: only edges and texts are left out.
  const RasterDiff diff = raster_compare(got, want, tolerance);
  // Zero asks for the default of nine tenths: 1920 x 1080 gives 1866240 pixels. The floor keeps a
  // reference with too much left out from passing with hardly anything compared.
  if (min_judged == 0) min_judged = size_t(got.w) * size_t(got.h) * 9 / 10;
  EXPECT_GT(diff.judged, min_judged);
  EXPECT_EQ(diff.differing, 0u) << "first at " << diff.first_x << "," << diff.first_y << std::hex << ": drawn "
                                << diff.got << ", expected " << diff.want << " (see " << dir << "/" << stem
                                << "_*.png)";

  // Each text is inked inside its box, with pixels of its top colour.
  for (const Text& t : texts) {
    if (!t.ink) continue;
    SCOPED_TRACE(t.s);
    const Box b = text_box(t);
    const FeInk ink = fe_ink(got, want, b.x0, b.y0, b.x1, b.y1, t.colour);
    // The floors grow with the text: size 22 needs more than 121 inked pixels and more than 11 in
    // its colour.
    EXPECT_GT(ink.inked, int(t.size * t.size / 4));
    EXPECT_GT(ink.in_colour, int(t.size / 2));
  }
}

// Counts two things over the box, cut to the frame: pixels where some channel is more than 40 from
// the reference, and pixels where all three channels are within 16 of the given colour. Alpha is
// ignored.
FeInk fe_ink(const RasterFrame& got, const RefPicture& want, int x0, int y0, int x1, int y1, uint32_t colour) {
  FeInk ink;
  for (int y = std::max(y0, 0); y <= std::min(y1, got.h - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, got.w - 1); ++x) {
      const uint32_t g = got.at(x, y), w = want.frame().at(x, y);
      bool differs = false, near = true;
      for (int sh = 0; sh < 24; sh += 8) {
        const int gc = int((g >> sh) & 0xFF);
        differs |= std::abs(gc - int((w >> sh) & 0xFF)) > 40;
        near &= std::abs(gc - int((colour >> sh) & 0xFF)) <= 16;
      }
      ink.inked += differs;
      ink.in_colour += near;
    }
  return ink;
}

// Shrinks a value to the room its label leaves. With x0 = 0, x1 = 200 and a label 100 wide the
// room is 88, so a value 110 wide at size 20 becomes 20 x 88 / 110 = 16. No room at all gives 0,
// and an empty value keeps its size, which also avoids dividing by zero.
float fe_stat_value_size(const std::string& label, const std::string& value, float x0, float x1, float size) {
  const float room = x1 - (x0 + width(label, 0.78f * size, 1) + 12), w = width(value, size, 1);
  return w > room && w > 0 ? size * std::max(room, 0.0f) / w : size;
}

void fe_ref_rect(RefPicture& p, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, top, bottom, 0);
}

// Like disc(), but with the colour running from the centre to the rim.
void fe_ref_disc(RefPicture& p, float x, float y, float r, uint32_t centre, uint32_t rim) {
  p.radial(x, y, r, centre, rim);
  p.circle_band(x, y, r, 1);
}

// The corners go round the quad: c1 belongs to a and b, c2 to c and d. It is split along a to c.
void fe_ref_quad(RefPicture& p, RefPicture::Pt a, RefPicture::Pt b, RefPicture::Pt c, RefPicture::Pt d, uint32_t c1,
                 uint32_t c2, float feather) {
  p.triangle(a, b, c, c1, c1, c2);
  p.triangle(a, c, d, c1, c2, c2);
  p.edge_band({a, b, c, d}, feather + 1);
  // The seam between the two triangles gets a band of its own, as the outline does.
  p.edge_band({a, c}, 1);
}

void fe_ref_rrect(RefPicture& p, float x0, float y0, float x1, float y1, float r, uint32_t top, uint32_t bottom) {
  // Three upright pieces form a cross without the corners. Each is given the whole height y0 to y1
  // for its gradient, so the shorter side pieces match the middle one in colour.
  p.polygon({{x0, y0 + r}, {x0 + r, y0 + r}, {x0 + r, y1 - r}, {x0, y1 - r}}, top, bottom, y0, y1);
  p.polygon({{x0 + r, y0}, {x1 - r, y0}, {x1 - r, y1}, {x0 + r, y1}}, top, bottom, y0, y1);
  p.polygon({{x1 - r, y0 + r}, {x1, y0 + r}, {x1, y1 - r}, {x1 - r, y1 - r}}, top, bottom, y0, y1);
  p.edge_band({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 1);
  // The rounded corners are not painted; a box a pixel larger than the radius on each side leaves
  // them out of the comparison.
  for (float cx : {x0, x1 - r})
    for (float cy : {y0, y1 - r}) p.skip_box(cx - 1, cy - 1, cx + r + 1, cy + r + 1);
}

void fe_ref_footer_bars(RefPicture& p, std::vector<FePictureText>& texts, const std::string& title) {
  const uint32_t bars[3][2] = {{0xFF1C70FFu, 0xFF0A40D6u}, {0x46FFFFFFu, 0x46FFFFFFu}, {0x1EFFFFFFu, 0x1EFFFFFFu}};
  // A bar's foot is 14 wide and the step is 26, so 12 stay free between them: 96 to 110, then 122
  // to 136.
  for (int i = 0; i < 3; ++i) {
    const float b = 96 + 26 * float(i);
    p.shape({{b + 10, 1006}, {b + 24, 1006}, {b + 14, 1030}, {b, 1030}}, bars[i][0], bars[i][1], 0);
  }
  texts.push_back({title, 192, 1018, 18, 0xFFAE9E96u, -1, 1, 0});
}

void fe_ref_card(RefPicture& p, float x0, float y0, float x1, float y1, bool selected, bool dim, uint32_t colour) {
  // The lean comes from the card's own height. The glow reaches 6 further on each side but keeps
  // this same lean, so it is not worked out again from its greater height.
  const float f = 0.22f * (y1 - y0);
  if (selected) {
    p.shape({{x0 - 6 + f, y0 - 6}, {x1 + 6 + f, y0 - 6}, {x1 + 6, y1 + 6}, {x0 - 6, y1 + 6}}, 0x3C1C70FFu,
            0x1E1C70FFu, 10);
    p.shape({{x0 + f, y0}, {x1 + f, y0}, {x1, y1}, {x0, y1}}, 0xFAFFFBFAu, 0xFAE8DAD4u, 1.2f);
    p.shape({{x0 + 1.32f, y1 - 6}, {x1 + 1.32f, y1 - 6}, {x1, y1}, {x0, y1}}, 0xFF1C70FFu, 0xFF0A40D6u, 0);
  } else {
    p.shape({{x0 + f, y0}, {x1 + f, y0}, {x1, y1}, {x0, y1}}, dim ? 0xAA100C0Au : 0xD616100Eu,
            dim ? 0xAA0A0706u : 0xE40A0706u, 1.2f);
  }
  // A colour with zero alpha means a card without a stripe.
  if (colour >> 24) {
    // The stripe stops 10 short of the card's top and foot, so its lean follows the shorter
    // height.
    const float k = (y1 - y0 - 20) * 0.22f;
    p.shape({{x0 + 10 + k, y0 + 10}, {x0 + 24 + k, y0 + 10}, {x0 + 24, y1 - 10}, {x0 + 10, y1 - 10}}, colour, colour,
            0);
  }
}

// Paints a footer button: 0 is the cross, 1 the ring, 2 the arrows left and right, and other ids
// get the arrows up and down.
void fe_ref_glyph(RefPicture& p, int id, float x, float y, float r) {
  auto tri = [&](Pt a, Pt b, Pt c) {
    p.triangle(a, b, c, kLight, kLight, kLight);
    p.edge_band({a, b, c}, 1);
  };
  disc(p, x, y, r, kBase);
  // k is an arrow's length and half its base, g its distance from the centre. With r = 19 the base
  // lies 3.8 out and the tip 11.78, inside the button.
  const float k = 0.42f * r, g = 0.2f * r;
  switch (id) {
    case 0: {
      const float d = 0.42f * r;
      p.line(x - d, y - d, x + d, y + d, 0.22f * r, 0xFFFFA87Cu);
      p.line(x - d, y + d, x + d, y - d, 0.22f * r, 0xFFFFA87Cu);
      break;
    }
    case 1:
      disc(p, x, y, 0.52f * r, 0xFF7066FFu);
      disc(p, x, y, 0.31f * r, kBase);
      break;
    case 2:
      tri({x - k - g, y}, {x - g, y - k}, {x - g, y + k});
      // The last two points are swapped against the left arrow, so both go round the same way on
      // the screen.
      tri({x + k + g, y}, {x + g, y + k}, {x + g, y - k});
      break;
    default:
      tri({x, y - k - g}, {x + k, y - g}, {x - k, y - g});
      tri({x, y + k + g}, {x - k, y + g}, {x + k, y + g});
      break;
  }
}

void fe_ref_footer(RefPicture& p, std::vector<FePictureText>& texts,
                   const std::vector<std::pair<int, std::string>>& entries, const std::string& title) {
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  const float y = 1018, r = 19;
  float x = 1824;
  // The footer is set from the right edge inwards, so the last entry is placed first and the first
  // one ends up leftmost.
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    texts.push_back({e->second, x, y, 22, kLight, 1, 1, 0});
    x -= 12 + width(e->second, 22, 1) + r;
    fe_ref_glyph(p, e->first, x, y, r);
    x -= 44 + r;
  }
  fe_ref_footer_bars(p, texts, title);
}

void fe_ref_header_texts(std::vector<FePictureText>& texts, const std::string& label, const std::string& title) {
  texts.push_back({label, 96, 66, 22, kAccent, -1, 1, 0});
  texts.push_back({title, 92, 116, 52, kWhite, -1, 0, 3});
}

void fe_ref_status_texts(std::vector<FePictureText>& texts, const std::string& money, const std::string& day,
                         const std::string& car) {
  texts.push_back({"CREDITS", 1824, 58, 16, kGrey, 1, 1, 0});
  texts.push_back({money, 1824, 96, 34, kWhite, 1, 0, 2});
  // The day column ends 56 left of the wider of the two credit texts, each measured in its own
  // font and size. A longer sum moves the day: a width of 120 puts it at 1824 - 120 - 56 = 1648.
  const float x_day = 1824 - std::max(width("CREDITS", 16, 1), width(money, 34, 0)) - 56;
  texts.push_back({"DAY", x_day, 58, 16, kGrey, 1, 1, 0});
  texts.push_back({day, x_day, 96, 34, kWhite, 1, 0, 2});
  if (!car.empty()) texts.push_back({car, 1824, 138, 18, kLight, 1, 1, 0});
}

// The same walk as fe_ref_footer without the shapes, for screens where only the texts are wanted.
void fe_ref_footer_texts(std::vector<FePictureText>& texts, const std::vector<std::pair<int, std::string>>& entries,
                         const std::string& title) {
  const float y = 1018, r = 19;
  float x = 1824;
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    texts.push_back({e->second, x, y, 22, kLight, 1, 1, 0});
    // Entry 6 has a wider button: half its width is 1.9 x 19 = 36.1 instead of 19. The same value
    // is used on both sides of the centre, or the entries further left would drift.
    const float g = e->first == 6 ? 1.9f * r : r;
    x -= 12 + width(e->second, 22, 1) + g;
    if (e->first == 6) texts.push_back({"L1 R1", x, y, 0.62f * r, kLight, 0, 1, 0});
    x -= 44 + g;
  }
  if (!title.empty()) texts.push_back({title, 192, 1018, 18, kGrey, -1, 1, 0});
}

// Class 2 is a letter over a word, 0 is "B" and other values give "A". The trailing false turns
// ink off, so these texts are neither masked nor searched for ink.
void fe_ref_badge_texts(std::vector<FePictureText>& texts, int cls, float x, float y, float size, bool dimmed) {
  const uint32_t a = (dimmed ? 0x96u : 0xffu) << 24;
  if (cls != 2) {
    texts.push_back({cls == 0 ? "B" : "A", x, y, 0.62f * size, a | 0xffffffu, 0, 0, 0.02f * size, false});
    return;
  }
  // The word is held to 0.8 of the badge's size. At size 200 it starts at 14; if that measured 175
  // wide, the limit of 160 would bring it to 14 x 160 / 175 = 12.8.
  const float h = size / 2, word = 0.07f * size, wide = width("INTERNATIONAL", word, 1);
  texts.push_back({"A", x, y - 0.08f * h, 0.52f * size, a | 0x322a28u, 0, 0, 0, false});
  texts.push_back({"INTERNATIONAL", x, y + 0.54f * h, wide > 0.8f * size ? word * 0.8f * size / wide : word,
                   a | 0x2824dcu, 0, 1, 0, false});
}

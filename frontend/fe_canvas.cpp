// The front-end canvas: band fitting, the layer slots, the item and picture
// operations, the shared widgets and the text helpers.
#include "frontend/fe_canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "frontend/fe_services.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"

namespace {

// Recurring colours of the redrawn screens (0xAABBGGRR).
constexpr uint32_t kAccent = 0xFF1C70FFu, kAccentDark = 0xFF0A40D6u;
constexpr uint32_t kLightText = 0xFFE8DCD6u, kGreyText = 0xFFAE9E96u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGlyphBase = 0xF028201Eu;  // the dark disc under a pad-button glyph

// An item of a shape kind with every field the canvas gives it.
UiItem shape_item(UiItem::Kind kind, float x0, float y0, float x1, float y1, float size,
                  uint32_t colour, uint32_t colour2) {
  UiItem it;
  it.kind = kind;
  it.x0 = x0, it.y0 = y0, it.x1 = x1, it.y1 = y1;
  it.size = size;
  it.colour = colour, it.colour2 = colour2;
  // For text items mode holds the alignment; shapes have none and carry -1.
  it.mode = -1;
  return it;
}

// Text with a font other than 0 goes to the second face's slot, so measuring has to fold those
// fonts to 1 in the same way.
int face(int font) { return font == 0 ? 0 : 1; }

}  // namespace

// Fits a 16:9 band into the window and derives the scale from it. 1920 x 1200 gives h 1080, top 60
// and scale 1; 2560 x 1080 gives top 0, left 320 and right 2240. Coordinates count y from the
// band's top, while x counts from the window's left edge.
FeCanvas::FeCanvas(std::vector<FeOp>& list, int out_w, int out_h)
    : ops(&list), frame(g_cpu.cycles / kFrameCycles), title("TORVI ANCALA  ARCADE") {
  // A negative output size becomes 0, which makes the scale 0 instead of negative.
  const float W = float(std::max(out_w, 0)), H = float(std::max(out_h, 0));
  // The test is H / W > 9 / 16 with the division multiplied out, so a zero width or height needs
  // no special case.
  if (16.0f * H > 9.0f * W) {
    h = 9.0f * W * 0.0625f;
    top = (H - h) * 0.5f;
  } else {
    h = H;
    top = 0;
  }
  w = W;
  // Screens are laid out in units of a 1080-high band, and multiplying by scale turns them into
  // output pixels.
  scale = h / 1080.0f;
  // The limit to W keeps rounding in 16h / 9 from making left slightly negative.
  const float band = std::min(16.0f * h / 9.0f, W);
  left = (W - band) * 0.5f;
  right = left + band;
  layer();
}

// A layer is three item operations: shapes, text in the first face, text in the second. Within one
// layer text therefore comes after the shapes in the list, whatever the order of the calls. To put
// a shape after earlier text, a new layer must be opened first.
void FeCanvas::layer() {
  for (uint32_t font : {0u, 0u, 1u}) {
    FeOp o;
    o.kind = FeOp::kItems;
    o.font = font;
    ops->push_back(std::move(o));
  }
}

void FeCanvas::op(FeOp&& o) {
  ops->push_back(std::move(o));
  // The fresh layer puts later shapes and text after this operation in the list, and restores the
  // three trailing slots that reserve_shapes counts back over.
  layer();
}

void FeCanvas::shape(const UiItem& item) { slot(0) = item; }
void FeCanvas::shape(UiItem&& item) { slot(0) = std::move(item); }

// Gives direct access to the current layer's shapes for adding many at once. The reference points
// into an element of the operation list, so it must not be used after a call that may add an
// operation or a layer, since the list may then move in memory.
std::vector<UiItem>& FeCanvas::reserve_shapes(size_t n) {
  slot(0);  // opens a layer when the list does not end in one
  // The last three operations are the current layer, so the third from the end holds its shapes.
  std::vector<UiItem>& shapes = (*ops)[ops->size() - 3].items;
  // Takes off the item that slot(0) has just added; otherwise a blank shape would stay in the
  // list.
  shapes.pop_back();
  shapes.reserve(shapes.size() + n);
  return shapes;
}

void FeCanvas::rect(float x0, float y0, float x1, float y1, uint32_t colour, uint32_t colour2) {
  slot(0) = shape_item(UiItem::kGradientRect, x0, y0, x1, y1, 0, colour, colour2);
}

void FeCanvas::rrect(float x0, float y0, float x1, float y1, float radius, uint32_t colour,
                     uint32_t colour2) {
  slot(0) = shape_item(UiItem::kRoundRect, x0, y0, x1, y1, radius, colour, colour2);
}

// The bottom edge runs from x0 to x1 and the top edge is the same length moved by offset, so a
// positive offset leans the shape to the right.
void FeCanvas::slant(float x0, float y0, float x1, float y1, float offset, uint32_t colour,
                     uint32_t colour2, float feather) {
  quad(x0 + offset, y0, x1 + offset, y0, x1, y1, x0, y1, colour, colour2, feather);
}

void FeCanvas::line(float x0, float y0, float x1, float y1, float width, uint32_t colour) {
  slot(0) = shape_item(UiItem::kLine, x0, y0, x1, y1, width, colour, colour);
}

void FeCanvas::disc(float x, float y, float radius, uint32_t colour, uint32_t colour2) {
  // A disc keeps its centre in x0, y0 and its radius in size; x1 and y1 are unused and set to 0.
  slot(0) = shape_item(UiItem::kDisc, x, y, 0, 0, radius, colour, colour2);
}

// Returns the drawn width in output pixels, which header passes on and footer uses to place the
// next glyph. Empty text adds no item and returns 0.
float FeCanvas::text(const std::string& s, float x, float y, float size, uint32_t colour,
                     uint32_t colour2, int align, int font, float outline, float shadow) {
  if (s.empty()) return 0;
  UiItem& it = slot(font == 0 ? 1 : 2);
  it.kind = UiItem::kText;
  it.x0 = x, it.y0 = y;
  it.size = size;
  it.colour = colour, it.colour2 = colour2;
  it.mode = align;
  it.outline = outline;
  it.shadow = shadow;
  it.text = s;
  return text_w(s, size, font);
}

float FeCanvas::text_w(const std::string& s, float size, int font) const {
  if (s.empty()) return 0;
  return ui_text_width_font(s, size, face(font));
}

void FeCanvas::image(const std::string& name, float x0, float y0, float x1, float y1,
                     uint32_t tint, float sx0, float sy0, float sx1, float sy1) {
  FeOp o;
  o.kind = FeOp::kImage;
  o.name = name;
  o.tint = tint;
  o.su0 = sx0, o.sv0 = sy0, o.su1 = sx1, o.sv1 = sy1;
  o.x0 = x0, o.y0 = y0, o.x1 = x1, o.y1 = y1;
  op(std::move(o));
}

void FeCanvas::game(float sx0, float sy0, float sx1, float sy1, float x0, float y0, float x1,
                    float y1) {
  FeOp o;
  o.kind = FeOp::kPicture;
  o.su0 = sx0, o.sv0 = sy0, o.su1 = sx1, o.sv1 = sy1;
  o.x0 = x0, o.y0 = y0, o.x1 = x1, o.y1 = y1;
  op(std::move(o));
}

// Unlike image, this takes no source rectangle and leaves those fields at FeOp's defaults; what it
// adds is the `empty` value.
void FeCanvas::framed(const std::string& name, float x0, float y0, float x1, float y1, uint32_t empty,
                      uint32_t tint) {
  FeOp o;
  o.kind = FeOp::kImage;
  o.name = name;
  o.tint = tint;
  o.x0 = x0, o.y0 = y0, o.x1 = x1, o.y1 = y1;
  o.empty = empty;
  op(std::move(o));
}

void FeCanvas::video(const std::string& name, float x0, float y0, float x1, float y1) {
  FeOp o;
  o.kind = FeOp::kVideo;
  o.name = name;
  o.x0 = x0, o.y0 = y0, o.x1 = x1, o.y1 = y1;
  op(std::move(o));
}

void FeCanvas::sprite(float sx0, float sy0, float sx1, float sy1, float x0, float y0, float x1,
                      float y1, int page, bool overlap, const float* exclude) {
  FeOp o;
  o.kind = FeOp::kSprites;
  o.su0 = sx0, o.sv0 = sy0, o.su1 = sx1, o.sv1 = sy1;
  o.x0 = x0, o.y0 = y0, o.x1 = x1, o.y1 = y1;
  o.sprite_page = page;
  o.sprite_flag = overlap ? 1 : 0;
  // The four numbers are copied, so the caller's array need not outlive the call. With null the
  // fields keep their defaults.
  if (exclude) o.e0 = exclude[0], o.e1 = exclude[1], o.e2 = exclude[2], o.e3 = exclude[3];
  op(std::move(o));
}

// Sizes a 16:9 picture to fill the whole window and centres it on the band. At 1920 x 1200 it is
// 2133 x 1200 with y from -60 to 1140, and fe_place_band's move by 60 turns that into 0 to 1200.
void FeCanvas::cover(const std::string& name, float sx0, float sy0, float sx1, float sy1) {
  // The bars above and below the band are covered too.
  const float full = 2 * top + h;
  float pw = 16 * full / 9, ph = full;
  // On a window wider than 16:9 the width decides instead: at 2560 x 1080 the picture becomes 2560
  // x 1440 and loses 180 pixels at the top and at the bottom.
  if (w > pw) pw = w, ph = 9 * w / 16;
  image(name, (w - pw) / 2, (h - ph) / 2, (w + pw) / 2, (h + ph) / 2, 0xFFFFFFFFu, sx0, sy0, sx1, sy1);
}

// The order matters: the gradient goes in before the picture, and the veil must follow cover,
// whose image operation opens the new layer that places the veil after the picture.
void FeCanvas::backdrop(const std::string& name, float veil) {
  rect(0, 0, w, h, 0xFF221814u, 0xFF080504u);
  cover(name);
  if (veil > 0) {
    // Clamping at 1 keeps the alpha within one byte before the shift. A veil of 0.5 gives 127,
    // that is 0x7F000000.
    const uint32_t black = uint32_t(veil >= 1 ? 255 : int(veil * 255)) << 24;
    rect(0, 0, w, h, black, black);
  }
}

// Returns the width of the note when there is one, otherwise that of the title.
float FeCanvas::header(const std::string& label, const std::string& title_text,
                       const std::string& note) {
  const float s = scale;
  // The shade starts at y = 0, the band's top edge, which fe_place_band stretches to the window's
  // top on a tall window.
  rect(0, 0, w, 200 * s, 0xBE000000u, 0);
  const float b = left + 96 * s;
  quad(b - 18 * s, 52 * s, b - 6 * s, 52 * s, b - 22 * s, 140 * s, b - 34 * s, 140 * s, kAccent,
       kAccentDark, 0);
  text(label, b, 66 * s, 22 * s, kAccent, 0xFF5096FFu, kFeLeft, 1);
  float last = text(title_text, b - 4 * s, 116 * s, 52 * s, kWhite, 0xFFE6D6CEu, kFeLeft, 0, 0, 3 * s);
  if (!note.empty()) last = text(note, right - 96 * s, 70 * s, 24 * s, kLightText, kGreyText, kFeRight, 1);
  return last;
}

// Draws a pad glyph centred on x, y, with r as the disc's radius. Prompt style 1 selects the Xbox
// look and any other value the PlayStation one; the direction arrows of ids 2 and 3 are the same
// in both. Ids above 6, like 4, end in the "=" or "S" glyph.
void FeCanvas::button(int id, float x, float y, float r) {
  const bool xbox = g_fe_host.prompt_style() == 1;
  if (id == 6) {
    // This plate is 1.9 r to either side of the centre, a width footer repeats when it spaces the
    // entries.
    rrect(x - 1.9f * r, y - 0.8f * r, x + 1.9f * r, y + 0.8f * r, 0.5f * r, kGlyphBase, kGlyphBase);
    text(xbox ? "LB RB" : "L1 R1", x, y, 0.62f * r, kLightText, kLightText, kFeCentre, 1);
  } else if (id == 5) {
    if (xbox) {
      disc(x, y, r, 0xFFE67834u, 0xFFE67834u);
      text("X", x, y, r, kWhite, kWhite, kFeCentre, 1);
    } else {
      // A square frame of four bars: top and bottom across, the sides between them.
      const uint32_t c = 0xFFDC82F0u;
      const float o = 0.4f * r, t = 0.16f * r;
      disc(x, y, r, kGlyphBase, kGlyphBase);
      rect(x - o, y - o, x + o, y - o + t, c, c);
      rect(x - o, y + o - t, x + o, y + o, c, c);
      rect(x - o, y - o + t, x - o + t, y + o - t, c, c);
      rect(x + o - t, y - o + t, x + o, y + o - t, c, c);
    }
  } else if (id < 2) {
    if (xbox) {
      const uint32_t c = id == 0 ? 0xFF3EB654u : 0xFF343AD6u;
      disc(x, y, r, c, c);
      text(id == 0 ? "A" : "B", x, y, r, kWhite, kWhite, kFeCentre, 1);
    } else {
      disc(x, y, r, kGlyphBase, kGlyphBase);
      if (id == 0) {
        const float d = 0.42f * r;
        line(x - d, y - d, x + d, y + d, 0.22f * r, 0xFFFFA87Cu);
        line(x - d, y + d, x + d, y - d, 0.22f * r, 0xFFFFA87Cu);
      } else {
        disc(x, y, 0.52f * r, 0xFF7066FFu, 0xFF7066FFu);
        // The smaller disc in the ground colour cuts the middle out of the coloured one, leaving a
        // ring from 0.31 r to 0.52 r.
        disc(x, y, 0.31f * r, kGlyphBase, kGlyphBase);
      }
    }
  } else {
    disc(x, y, r, kGlyphBase, kGlyphBase);
    // k is a triangle's height and half its base, and g is the distance of the base from the
    // centre, so a tip lies 0.62 r out and stays on the disc.
    const float k = 0.42f * r, g = 0.2f * r;
    // Triangles as quads whose last corner repeats the third.
    auto tri = [&](float ax, float ay, float bx, float by, float cx, float cy) {
      quad(ax, ay, bx, by, cx, cy, cx, cy, kLightText, kLightText, 0);
    };
    if (id == 3) {
      tri(x, y - k - g, x + k, y - g, x - k, y - g);
      tri(x, y + k + g, x - k, y + g, x + k, y + g);
    } else if (id == 2) {
      tri(x - k - g, y, x - g, y - k, x - g, y + k);
      tri(x + k + g, y, x + g, y + k, x + g, y - k);
    } else {
      text(xbox ? "=" : "S", x, y, 0.9f * r, kLightText, kLightText, kFeCentre, 1);
    }
  }
}

// Entries are laid out from the right margin leftwards, because a label's width is known only once
// it has been placed.
void FeCanvas::footer(const std::vector<FeFooterEntry>& entries) {
  const float s = scale;
  rect(0, h - 150 * s, w, h, 0, 0xC8000000u);
  const float y = h - 62 * s, r = 19 * s;
  float x = right - 96 * s;
  // Walking the list backwards makes the entries read left to right in the order given.
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    const float label = text(e->second, x, y, 22 * s, kLightText, kLightText, kFeRight, 1);
    const float g = e->first == 6 ? 1.9f * r : r;
    // x moves from the label's right end to the glyph's centre, then on to the next label's right
    // end. At scale 1, a 100-wide label and a plain glyph of radius 19 move it by 12 + 100 + 19 =
    // 131, then by 44 + 19 = 63.
    x -= 12 * s + label + g;
    button(e->first, x, y, r);
    x -= 44 * s + g;
  }
  const float d = left + 96 * s;
  const uint32_t bars[3][2] = {{kAccent, kAccentDark}, {0x46FFFFFFu, 0x46FFFFFFu}, {0x1EFFFFFFu, 0x1EFFFFFFu}};
  for (int i = 0; i < 3; ++i) {
    const float x0 = d + float(26 * i) * s;
    slant(x0, h - 74 * s, x0 + 14 * s, h - 50 * s, 10 * s, bars[i][0], bars[i][1], 0);
  }
  text(title, left + 192 * s, y, 18 * s, kGreyText, kGreyText, kFeLeft, 1);
}

// The card leans by 0.22 of its height. Selected takes precedence over dim, so a dim entry under
// the cursor gets the bright plate.
void FeCanvas::card(float x0, float y0, float x1, float y1, bool selected, bool dim, uint32_t colour) {
  const float s = scale, f = 0.22f * (y1 - y0);
  if (selected) {
    const float g = 6 * s;
    // The glow is the card's outline grown by 6 units and must come before the plate, which then
    // covers all but its rim.
    quad(x0 - g + f, y0 - g, x1 + g + f, y0 - g, x1 + g, y1 + g, x0 - g, y1 + g, 0x3C1C70FFu,
         0x1E1C70FFu, 10 * s);
    slant(x0, y0, x1, y1, f, 0xFAFFFBFAu, 0xFAE8DAD4u, 1.2f * s);
    // The strip's top edge keeps the card's slant over its 6 units of height.
    quad(x0 + 1.32f * s, y1 - g, x1 + 1.32f * s, y1 - g, x1, y1, x0, y1, kAccent, kAccentDark, 0);
  } else if (dim) {
    slant(x0, y0, x1, y1, f, 0xAA100C0Au, 0xAA0A0706u, 1.2f * s);
  } else {
    slant(x0, y0, x1, y1, f, 0xD616100Eu, 0xE40A0706u, 1.2f * s);
  }
  // The stripe is inset by 10 units at the top and bottom, so its shift is worked out from its own
  // shorter height to stay parallel to the card's edge: a 120-high card leans 26.4 and its stripe
  // 22.
  const float k = (y1 - y0 - 20 * s) * 0.22f;
  quad(x0 + 10 * s + k, y0 + 10 * s, x0 + 24 * s + k, y0 + 10 * s, x0 + 24 * s, y1 - 10 * s,
       x0 + 10 * s, y1 - 10 * s, colour, colour, 0);
}

// Splits the bar into n slanted cells with gaps of 6 units. At scale 1, a width of 294 and n = 5
// give cells 54 wide, 60 apart; a fill of 0.5 makes 2.5 cells, so two are full and the third is
// coloured for 27.
void FeCanvas::meter(float x0, float y0, float x1, float y1, float fill, int n, uint32_t colour) {
  // Also keeps the cell width below from being divided by zero.
  if (n <= 0) return;
  const float s = scale, gap = 6 * s;
  const float c = (x1 - x0 - float(n - 1) * gap) / float(n), step = c + gap, k = 0.3f * (y1 - y0);
  for (int i = 0; i < n; ++i) {
    const float xi = x0 + float(i) * step;
    slant(xi, y0, xi + c, y1, k, 0x22FFFFFFu, 0x18FFFFFFu, 0);
    // The clamp turns the total into this cell's share and holds a fill below 0 or above 1 inside
    // the bar.
    const float o = std::clamp(float(n) * fill - float(i), 0.0f, 1.0f);
    if (o > 0) slant(xi, y0, xi + o * c, y1, k, colour, colour, 0);
  }
}

void FeCanvas::arrows(float x, float y, float gap, float size, bool active) {
  const uint32_t c = active ? kWhite : 0x5AFFFFFFu;
  // An active pair sways by up to 4 units, one cycle in about 52 frames. The offset is added to
  // the gap on both sides, so the arrows move apart and together.
  const float off = active ? float(std::sin(double(frame) * 0.12) * 4.0) * scale : 0.0f;
  const float bl = x - gap - off, br = x + gap + off, e = 1.2f * scale;
  quad(bl - size, y, bl, y - size, bl, y + size, bl, y + size, c, c, e);
  quad(br + size, y, br, y + size, br, y - size, br, y - size, c, c, e);
}

void FeCanvas::logo(const char* name, float x, float y, float size, uint32_t tint) {
  if (!name) return;
  const float half = size / 2;
  // As a picture operation this opens a new layer, so text meant to lie over the logo has to be
  // drawn after it.
  image(std::string("logo_") + name, x - half, y - half, x + half, y + half, tint);
}

void FeCanvas::stat(float x0, float x1, float y, const std::string& label, const std::string& value,
                    float size) {
  text(label, x0, y, 0.78f * size, kGreyText, kGreyText, kFeLeft, 1);
  // The value is fitted to the room right of the label and a gap of 12.
  const float room = x1 - (x0 + text_w(label, 0.78f * size, 1) + 12 * scale), w = text_w(value, size, 1);
  // Width grows in proportion to size, so scaling by room / w makes the value just fit: 200 wide
  // in a room of 150 takes size 40 down to 30. The w > 0 test avoids dividing by zero for an empty
  // value, and a negative room counts as 0.
  text(value, x1, y, w > room && w > 0 ? size * std::max(room, 0.0f) / w : size, kWhite, kLightText, kFeRight, 1);
  const float u = y + 1.05f * size;
  rect(x0, u, x1, u + 1.5f * scale, 0x1CFFFFFFu, 0x1CFFFFFFu);
}

// Fills lines greedily, measuring in the second face, so the result fits only when drawn in that
// face at the same size. Runs of spaces shrink to one, a word wider than `width` gets a line to
// itself unbroken, and text without words gives no lines.
std::vector<std::string> wrap(const std::string& text, float size, float width) {
  // A line longer than this is measured by adding its words' widths (the
  // overlay's faces have no kerning, so the sums agree), so that a long text
  // on a wide line costs no more than a short one; shorter lines are measured whole.
  constexpr size_t kMeasureWhole = 256;
  std::vector<std::string> lines;
  std::string line;
  float line_w = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) {
      const std::string word = text.substr(at, end - at);
      if (line.empty()) {
        line = word;
        line_w = ui_text_width_font(line, size, 1);
      } else {
        const float wide = line.size() < kMeasureWhole
                               ? ui_text_width_font(line + " " + word, size, 1)
                               : line_w + ui_text_width_font(" " + word, size, 1);
        if (wide <= width) {
          line += " ";
          line += word;
          // Kept current on both measuring paths, so when a line reaches 256 characters the adding
          // starts from its true width.
          line_w = wide;
        } else {
          lines.push_back(std::move(line));
          // The assignment gives the moved-from string a definite value again before it is
          // measured.
          line = word;
          line_w = ui_text_width_font(line, size, 1);
        }
      }
    }
    // After the last word this is one past the text's size, which ends the loop.
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> fe_wrap(const std::string& text, float size, float width) {
  return wrap(text, size, width);
}

std::string fe_upper(std::string text) {
  // The cast matters because passing toupper a negative char, as bytes above 127 can be, is
  // undefined.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

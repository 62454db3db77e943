// The dealer pages' drawing kit: the choice panel, the dealer icons, the
// dialog button and the text helpers every dealer page shares.
#include "frontend/ta_dealer_kit.h"

#include <algorithm>
#include <cmath>

#include "game/common/engine/handover.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace ta_dealer {

// Reads the game's own memory on every call and keeps no copy, so a sale or purchase shows as soon
// as the game has booked it.
uint32_t credits() { return lw(kTamenuCareer + kCareerMoney); }
// Metric horsepower to mechanical horsepower, with the fraction dropped and not rounded: 100
// becomes 98.
uint32_t horsepower(int ps) { return uint32_t(double(ps) * 0.98632); }
uint32_t pounds(double kg) { return uint32_t(kg * 2.20462); }

// Counts the page's own links, those ahead of the rail. The rail's first entry in the selectable
// list holds a link index, and that index is the count: if it is link 5, links 0 to 4 are choices.
// The count is capped at the number of links, and without a rail in the list every link counts.
size_t choice_links(const View& v) {
  if (v.rail >= 0 && size_t(v.rail) < v.order.size()) {
    const int n = v.order[size_t(v.rail)];
    return n > 0 ? std::min(size_t(n), v.page.links.size()) : 0;
  }
  return v.page.links.size();
}

namespace {

constexpr float kPi = 3.14159265358979f;

// The point at `angle` degrees (y down) and distance r from (x, y).
void polar(float x, float y, float angle, float r, float& px, float& py) {
  const float a = angle * kPi / 180;
  px = x + r * std::cos(a);
  py = y + r * std::sin(a);
}

}  // namespace

// The corners are in output pixels but radius is in design units and scaled here. When lit, the
// glow, the border and the face are painted from largest to smallest, each covering the middle of
// the one before.
void panel(FeCanvas& c, float x0, float y0, float x1, float y1, bool lit, float radius) {
  const float s = c.scale;
  if (lit) {
    // Runs between 0 and 1, with a full cycle about every 94 frames. The alpha made from it stays
    // between 50 and 90, so it fits the top byte.
    const double pulse = std::sin(double(c.frame) * 4 / 60) * 0.5 + 0.5;
    const uint32_t alpha = uint32_t(pulse * 40 + 50);
    c.rrect(x0 - 10 * s, y0 - 10 * s, x1 + 10 * s, y1 + 10 * s, (8 + radius) * s, alpha << 24 | 0x1c70ffu,
            0x141c70ffu);
    c.rrect(x0 - 3 * s, y0 - 3 * s, x1 + 3 * s, y1 + 3 * s, (2 + radius) * s, 0xff1c70ffu, 0xff0a40d6u);
    c.rrect(x0, y0, x1, y1, radius * s, kLitPanel, kLitPanel2);
  } else {
    c.rrect(x0, y0, x1, y1, radius * s, kDark, kDark2);
  }
}

// size is half the icon's width. The windows and wheels are painted over the body, so the order of
// the calls matters.
void car_icon(FeCanvas& c, float x, float y, float size, uint32_t body, uint32_t detail) {
  const float k = size;
  c.rrect(x - k, y - 0.12f * k, x + k, y + 0.30f * k, 0.14f * k, body, body);
  c.quad(x - 0.55f * k, y - 0.10f * k, x - 0.28f * k, y - 0.46f * k, x + 0.30f * k, y - 0.46f * k,
         x + 0.62f * k, y - 0.10f * k, body, body, 0);
  c.quad(x - 0.42f * k, y - 0.13f * k, x - 0.22f * k, y - 0.38f * k, x - 0.02f * k, y - 0.38f * k,
         x - 0.02f * k, y - 0.13f * k, detail, detail, 0);
  c.quad(x + 0.06f * k, y - 0.13f * k, x + 0.06f * k, y - 0.38f * k, x + 0.26f * k, y - 0.38f * k,
         x + 0.48f * k, y - 0.13f * k, detail, detail, 0);
  // Three shrinking discs in alternating colours make each wheel a ring with a hub.
  for (float wx : {x - 0.55f * k, x + 0.58f * k}) {
    const float wy = y + 0.30f * k;
    c.disc(wx, wy, 0.24f * k, detail, detail);
    c.disc(wx, wy, 0.17f * k, body, body);
    c.disc(wx, wy, 0.07f * k, detail, detail);
  }
}

void star(FeCanvas& c, float x, float y, float size, uint32_t colour) {
  for (int k = 0; k < 5; ++k) {
    // Starts at -90, straight up since y grows downwards, then steps 72 degrees a point. Each quad
    // joins the centre, an inner corner, the tip and the next inner corner; neighbours share the
    // corner 36 degrees between them.
    const float a = -90.0f + 72.0f * float(k);
    float ax, ay, px, py, bx, by;
    polar(x, y, a - 36, 0.42f * size, ax, ay);
    polar(x, y, a, size, px, py);
    polar(x, y, a + 36, 0.42f * size, bx, by);
    c.quad(x, y, ax, ay, px, py, bx, by, colour, colour, 0);
  }
}

// A kind outside 0 to 4 draws nothing.
void choice_icon(FeCanvas& c, int kind, float x, float y, float size, uint32_t colour, uint32_t colour2) {
  const float k = size;
  switch (kind) {
    case 0:
      car_icon(c, x, y + 0.05f * k, k, colour, colour2);
      star(c, x + 0.78f * k, y - 0.62f * k, 0.3f * k, colour);
      break;
    case 1: {
      car_icon(c, x - 0.15f * k, y + 0.12f * k, 0.82f * k, colour, colour2);
      const float tx = x + 0.55f * k, ty = y - 0.55f * k, t = 0.42f * k;
      c.rrect(tx - 0.75f * t, ty - 0.42f * t, tx + 0.55f * t, ty + 0.42f * t, 0.1f * t, colour, colour);
      // The point overlaps the body by a pixel so no seam shows.
      const float px = tx + 0.55f * t - 1;
      c.quad(px, ty - 0.42f * t, tx + 0.95f * t, ty, px, ty + 0.42f * t, px, ty - 0.42f * t, colour, colour, 0);
      c.disc(tx + 0.6f * t, ty, 0.1f * t, colour2, colour2);
      c.text("Cr", tx - 0.12f * t, ty, 0.46f * t, colour2, colour2, kFeCentre, 0);
      break;
    }
    case 2:
      star(c, x, y, 0.95f * k, colour);
      break;
    case 3: {
      const float f = 0.9f * k, hx = x + 0.42f * f, hy = y - 0.42f * f;
      c.line(x - 0.62f * f, y + 0.62f * f, hx, hy, 0.26f * f, colour);
      c.disc(x - 0.62f * f, y + 0.62f * f, 0.2f * f, colour, colour);
      c.disc(hx, hy, 0.42f * f, colour, colour);
      c.quad(hx, hy, hx + 0.18f * f, hy - 0.46f * f, hx + 0.5f * f, hy - 0.5f * f, hx + 0.46f * f, hy - 0.18f * f,
             colour2, colour2, 0);
      c.disc(hx + 0.03f * f, hy - 0.03f * f, 0.13f * f, colour2, colour2);
      break;
    }
    case 4: {
      const float f = 0.9f * k, yb = y + 0.5f * f;
      for (int n = 0; n < 4; ++n) {
        // Each bar is 0.28 f high and sits 0.28 f above the last, so the bars touch; the thin dark
        // strip across each keeps them apart to the eye.
        const float m = yb - 0.28f * f * float(n);
        c.rrect(x - 0.6f * f, m - 0.14f * f, x + 0.6f * f, m + 0.14f * f, 0.14f * f, colour, colour);
        c.rect(x - 0.6f * f, m + 0.02f * f, x + 0.6f * f, m + 0.05f * f, 0x5a000000u, 0x5a000000u);
      }
      c.disc(x + 0.45f * f, y - 0.48f * f, 0.36f * f, colour, colour);
      c.text("Cr", x + 0.45f * f, y - 0.48f * f, 0.34f * f, 0xff181210u, 0xff181210u, kFeCentre, 0);
      break;
    }
    default:
      break;
  }
}

std::string crumb(const View& v, const char* item) {
  std::string s = "SIMULATION MODE  /  ";
  s += v.maker ? v.maker->name : "DEALER";
  if (item) s += std::string("  /  ") + item;
  return s;
}

std::string thousands(uint32_t n) {
  const std::string digits = std::to_string(n);
  std::string s;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5. The test on i keeps 123456 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
    s += digits[i];
  }
  return s;
}

void action(FeCanvas& c, float x0, float y0, float x1, float y1, const char* label, const char* sub, bool lit,
            bool primary) {
  const float s = c.scale;
  if (lit) c.slant(x0 - 6 * s, y0 - 6 * s, x1 + 6 * s, y1 + 6 * s, 10 * s, 0x501c70ffu, 0x1e1c70ffu, 10 * s);
  uint32_t face, face2, ink, ink2;
  // A primary button keeps white lettering in both states. The other kind turns from a dark face
  // to a light one when lit, so its ink has to turn dark with it.
  if (primary) {
    face = lit ? 0xff1c70ffu : 0xeb123e96u;
    face2 = lit ? 0xff0a40d6u : 0xeb0a2460u;
    ink = 0xffffffffu;
    ink2 = 0xffcee2ffu;
  } else {
    face = lit ? 0xfffffbfau : 0xd616100eu;
    face2 = lit ? 0xffe8dad4u : 0xe40a0706u;
    ink = lit ? 0xff181210u : 0xffffffffu;
    ink2 = lit ? 0xff4c403cu : 0xffae9e96u;
  }
  c.slant(x0, y0, x1, y1, 10 * s, face, face2, 1.2f * s);
  const float yc = (y0 + y1) / 2, size = (primary ? 34 : 24) * s;
  const std::string text = label ? label : "";
  // With a second line the label moves up 12 units to make room; without one it sits on the
  // button's centre line.
  if (sub && *sub) {
    c.text(text, x0 + 28 * s, yc - 12 * s, size, ink, ink, kFeLeft, 0, 0, primary ? 2 * s : 0);
    c.text(sub, x0 + 30 * s, yc + 22 * s, 16 * s, ink2, ink2, kFeLeft, 1);
  } else {
    c.text(text, x0 + 28 * s, yc, size, ink, ink, kFeLeft, 0);
  }
}

// Stricter than link_index: a link the page has but its selectable list lacks also gives -1. The
// result is a link index, not a position in that list.
int button_link(const View& v, const std::string& name) {
  const int i = link_index(v.page, name);
  if (i < 0) return -1;
  for (int o : v.order)
    if (o == i) return i;
  return -1;
}

// Takes text width to grow in step with size: text 400 wide at size 44 with room for 300 gets size
// 33. Text that already fits keeps its base size, and no room gives 0.
float fit_size(const FeCanvas& c, const std::string& text, float base, float room, int font) {
  if (room <= 0) return 0;
  const float w = c.text_w(text, base, font);
  return w > room && w > 0 ? base * room / w : base;
}

uint32_t add_capped(uint32_t a, uint32_t b) {
  // Added in 64 bits so that a sum past the 32-bit limit is seen and held there, where a 32-bit
  // sum would wrap to a small amount.
  const uint64_t sum = uint64_t(a) + b;
  return sum > 0xffffffffu ? 0xffffffffu : uint32_t(sum);
}

uint32_t digits_value(const std::string& text) {
  uint64_t n = 0;
  for (char ch : text) {
    // Anything but a digit is skipped, so "1,250 kg" gives 1250 and text without digits gives 0.
    if (ch < '0' || ch > '9') continue;
    n = n * 10 + uint64_t(ch - '0');
    // Checked after every digit, which also keeps the 64-bit total from overflowing on very long
    // input.
    if (n > 0xffffffffu) return 0xffffffffu;  // saturates; never wraps
  }
  return uint32_t(n);
}

}  // namespace ta_dealer

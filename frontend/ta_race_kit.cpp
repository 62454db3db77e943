// The race pages' drawing kit and event icons: tiles, the car in use, a
// collection car's picture, the garage and memory-card pictograms, wrapped
// paragraphs, an event's panel, a row of choices, trophies, flags, gauges
// and drivetrain diagrams. Each piece draws where it is told and keeps
// nothing.
#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_kit.h"

namespace ta_race {

namespace {

constexpr float kPi = 3.14159265f;
constexpr double kPoundsPerKg = 2.20462;

// The engraving colours of the league cups by trophy kind (1 to 4).
constexpr uint32_t kEngrave[5] = {0, 0x0e2a60u, 0x64544eu, 0x044278u, 0x0a0c68u};

// The trophy kind of a league cup's letter, or 0.
int cup_trophy(char letter) {
  // The trophy kind also indexes kEngrave. The 0 for other letters tells event_icon that the
  // letter is no cup.
  switch (letter) {
    case 'S': return 4;
    case 'C': return 1;
    case 'G': return 2;
    case 'W': return 3;
    default: return 0;
  }
}

// N has no branch of its own in drivetrain(), so it comes out as the plain chassis with four idle
// wheels.
bool is_drivetrain(char letter) {
  return letter == 'F' || letter == 'R' || letter == '4' || letter == 'L' || letter == 'N' || letter == 'T';
}

// The third corner is given twice, so the quad's fourth side shrinks to nothing.
void triangle(FeCanvas& c, float xa, float ya, float xb, float yb, float xc, float yc, uint32_t colour) {
  c.quad(xa, ya, xb, yb, xc, yc, xc, yc, colour, colour, 0);
}

void gauge_icon(FeCanvas& c, float cx, float cy, float size, bool selected) {
  const float r = 0.42f * size;
  const uint32_t k = selected ? 0xfff8f0ecu : 0xffdccec8u;
  c.disc(cx, cy, r, k, 0xffac9c96u);
  c.disc(cx, cy, 0.88f * r, 0xff1e1614u, 0xff0f0b0au);
  c.layer();
  for (int i = 0; i <= 12; ++i) {
    // Thirteen ticks, 22.5 degrees apart, run from 135 degrees through 270 more. As y grows
    // downwards, that goes from lower left over the top to lower right; ticks 10 to 12 are the red
    // zone.
    const float a = 2.356f + float(i) * 4.712f / 12, dx = std::cos(a), dy = std::sin(a);
    const bool even = i % 2 == 0;
    const float from = (even ? 0.58f : 0.66f) * r, to = 0.78f * r;
    c.line(cx + dx * from, cy + dy * from, cx + dx * to, cy + dy * to, (even ? 0.06f : 0.035f) * r,
           i < 10 ? k : 0xff3246ffu);
  }
  c.layer();
  // The needle stands still in the red, between the last two ticks.
  c.line(cx, cy, cx + 0.8765765f * 0.72f * r, cy + 0.48126253f * 0.72f * r, 0.07f * r, kOrange);
  c.disc(cx, cy, 0.1f * r, k, k);
  c.layer();
  c.text("MEGA", cx, cy + 0.48f * r, 0.24f * r, kWhite, kLight, kFeCentre, 1);
}

void trophy_icon(FeCanvas& c, char letter, float cx, float cy, float size) {
  const int kind = cup_trophy(letter);
  const float t = 0.86f * size;
  ta_hd_trophy(c, kind, cx, cy, t, 255);
  c.layer();
  const std::string l(1, letter);
  // The pale copy goes first, a little to the lower right, and the dark letter over it, so the
  // letter looks cut in. At size 200 the offset is about 1.4.
  const float y = cy - 0.2f * t, z = 0.2f * t, o = 0.008f * t;
  c.text(l, cx + o, y + o, z, 0x6effffffu, 0x6effffffu, kFeCentre, 0);
  // kEngrave holds no alpha; without the top byte set the ink would be fully transparent.
  const uint32_t ink = 0xff000000u | kEngrave[kind];
  c.text(l, cx, y, z, ink, ink, kFeCentre, 0);
}

// J sets U against J, K sets K against J, and B sets K against U. The left flag sits higher than
// the right one, and both stay 0.06 of the size clear of the centre line.
void flags_icon(FeCanvas& c, char letter, float cx, float cy, float size) {
  const float e = 0.42f * size, fh = 0.62f * e;
  const float lx = cx - 0.48f * size, rx = cx + 0.06f * size;
  flag(c, letter == 'J' ? 'U' : 'K', lx, cy - 0.9f * fh, lx + e, cy + 0.1f * fh);
  flag(c, letter == 'B' ? 'U' : 'J', rx, cy - 0.1f * fh, rx + e, cy + 0.9f * fh);
  c.layer();
  c.text("VS", cx, cy, 0.2f * size, kWhite, kLight, kFeCentre, 0, 2.5f * c.scale);
}

}  // namespace

// Swings between base and base + span, one beat in about 94 frames. Callers shift the result into
// the alpha byte, so base + span must not pass 255: pulse(c, 40, 50) runs from 50 to 90. Only the
// frame sets the phase, so glows drawn in one frame beat together.
uint32_t pulse(const FeCanvas& c, int span, int base) {
  return uint32_t(int((std::sin(double(c.frame) / 60 * 4) * 0.5 + 0.5) * span + base));
}

// Painted from back to front: glow, orange plate, face. The plate reaches 3 units past the face
// and shows as a rim; painted after the face it would bury it.
void tile_face(FeCanvas& c, float x0, float y0, float x1, float y1, bool selected) {
  const float s = c.scale;
  uint32_t face = kPanel, face2 = kPanel2;
  if (selected) {
    c.rrect(x0 - 10 * s, y0 - 10 * s, x1 + 10 * s, y1 + 10 * s, 22 * s, pulse(c, 40, 50) << 24 | 0x1c70ffu,
            0x101c70ffu);
    c.rrect(x0 - 3 * s, y0 - 3 * s, x1 + 3 * s, y1 + 3 * s, 17 * s, kOrange, kOrange2);
    face = 0xf8261d1au, face2 = 0xfa100b0au;
  }
  c.rrect(x0, y0, x1, y1, 14 * s, face, face2);
}

// The band must follow the face, which would cover it. It takes the top 8 units inside the tile.
void tile(FeCanvas& c, float x0, float y0, float x1, float y1, bool selected, uint32_t band, uint32_t band2) {
  tile_face(c, x0, y0, x1, y1, selected);
  c.rrect(x0, y0, x1, y0 + 8 * c.scale, 4 * c.scale, band, band2);
}

// The 560 by 264 proportions are kept, with the picture centred across the box and standing on its
// bottom edge. A box of 560 by 200 gives a height of 200 and a width of about 424.
void car_picture(FeCanvas& c, const CollCar& car, float x0, float y0, float x1, float y1) {
  // The picture fills the box's height or its width, whichever it meets first.
  const float ph = std::min(y1 - y0, (x1 - x0) * 264 / 560), pw = ph * 560 / 264;
  // Any count above zero is owned. Otherwise the one covered picture is shown, whatever the car's
  // code.
  const bool owned = car.owned > 0;
  c.disc((x0 + x1) / 2, y1 - 0.1f * ph, 0.42f * pw, owned ? 0x16ffffffu : 0x0affffffu, 0x00ffffffu);
  c.layer();
  const float left = (x0 + x1 - pw) / 2;
  if (owned)
    c.image("car_" + car.info.code, left, y1 - ph, left + pw, y1);
  else
    c.image("car_covered", left, y1 - ph, left + pw, y1, 0xebffffffu);
}

void car_banner(FeCanvas& c, float x0, float y0, float x1, float y1) {
  const float s = c.scale;
  const FeTaCar car = fe_ta_current_car();
  c.slant(x0, y0, x1, y1, 0, kPanel, kPanel2, 1.5f * s);
  c.rect(x0, y0, x0 + 8 * s, y1, kBlue, kBlue2);
  c.text("CAR IN USE", x0 + 44 * s, y0 + 40 * s, 17 * s, kGrey, kGrey, kFeLeft, 1);
  if (car.garage_count > 0) {
    const std::string n = std::to_string(car.garage_count);
    c.text(n + (car.garage_count == 1 ? " CAR IN GARAGE" : " CARS IN GARAGE"), x1 - 40 * s, y0 + 40 * s, 17 * s,
           kGrey, kGrey, kFeRight, 1);
  }
  const float cy = (y0 + y1) / 2 + 14 * s;
  float x = x0 + 44 * s;
  if (car.found && car.logo) {
    c.layer();
    c.logo(car.logo, x + 50 * s, cy, 82 * s, kWhite);
    x += 130 * s;
  }
  c.layer();
  if (!car.found) {
    c.text("No car yet", x, cy - 14 * s, 42 * s, kWhite, kTitleEnd, kFeLeft, 0, 0, 2.5f * s);
    c.text("Buy one at a dealer: the races need a car.", x + 2 * s, cy + 30 * s, 21 * s, kLight, kLight, kFeLeft, 1);
    return;
  }
  // The name ends 420 s before the panel's edge, clear of the weight.
  c.text(car.name, x, cy - 14 * s, fit(c, car.name, 42 * s, x1 - 420 * s - x, 0), kWhite, kTitleEnd, kFeLeft, 0, 0,
         2.5f * s);
  c.text(car.name2, x + 2 * s, cy + 30 * s, 21 * s, kLight, kLight, kFeLeft, 1);
  // Rounds down: 1000 kg is 2204.62 lb and shows as 2204.
  const int lb = int(std::floor(double(car.weight) * kPoundsPerKg));
  c.stat(x1 - 360 * s, x1 - 40 * s, cy + 6 * s, "WEIGHT", std::to_string(lb) + " lb", 24 * s);
}

// size is the width of the walls, and the roof overhangs them a little. The parts rely on paint
// order: the dark opening over the wall, then the shutter's slats and the car over the opening.
void garage_icon(FeCanvas& c, float cx, float cy, float size, uint32_t colour) {
  constexpr uint32_t kDark = 0xff1e1614u;
  const float h = size / 2, r = 0.42f * size;
  triangle(c, cx - 1.12f * h, cy - 0.62f * r, cx, cy - 1.25f * r, cx + 1.12f * h, cy - 0.62f * r, colour);
  c.rect(cx - h, cy - 0.66f * r, cx + h, cy + r, colour, colour);
  c.rect(cx - 0.8f * h, cy - 0.4f * r, cx + 0.8f * h, cy + r, kDark, kDark);
  for (float y : {-0.4f, -0.24f, -0.08f})
    c.rect(cx - 0.8f * h, cy + y * r, cx + 0.8f * h, cy + (y + 0.06f) * r, colour, colour);
  c.rrect(cx - 0.62f * h, cy + 0.28f * r, cx + 0.62f * h, cy + 0.82f * r, 0.12f * r, colour, colour);
  c.disc(cx - 0.4f * h, cy + 0.55f * r, 0.09f * r, kDark, kDark);
  c.disc(cx + 0.4f * h, cy + 0.55f * r, 0.09f * r, kDark, kDark);
}

// Returns the position one line step below the last line, so blocks can be stacked without
// measuring them. Three lines at size 20 and factor 1.45 move y by 87.
float para(FeCanvas& c, const std::string& text, float x, float y, float size, float width, uint32_t colour,
           float line_factor) {
  for (const std::string& line : fe_wrap(text, size, width)) {
    c.text(line, x, y, size, colour, colour, kFeLeft, 1);
    y += size * line_factor;
  }
  return y;
}

// Lays the parts out from top to bottom, so a longer title pushes all that follows down. y1 only
// sizes the background and stops no text, so the caller must give enough room.
void event_panel(FeCanvas& c, const Event& ev, float x0, float y0, float x1, float y1, bool large) {
  static const char* const kLicenceName[3] = {"B-CLASS LICENSE", "A-CLASS LICENSE", "INTERNATIONAL A-CLASS LICENSE"};
  const float s = c.scale;
  c.slant(x0, y0, x1, y1, 0, kPanel, kPanel2, 1.5f * s);
  c.rect(x0, y0, x1, y0 + 6 * s, kRed, kRed2);
  const float m = x0 + 40 * s, w = x1 - x0 - 80 * s;
  c.text(ev.category, m, y0 + 56 * s, 17 * s, kCaption, kCaption2, kFeLeft, 1);
  const float t = (large ? 54 : 40) * s;
  float y = y0 + (large ? 124 : 112) * s;
  for (const std::string& line : fe_wrap(ev.title, t, w)) {
    c.text(line, m, y, t, kWhite, kTitleEnd, kFeLeft, 0, 0, 3 * s);
    y += 1.25f * t;
  }
  c.text(ev.races < 2 ? std::string("ONE RACE") : std::to_string(ev.races) + " RACES", m, y + 2 * s, 22 * s, kLight,
         kLight, kFeLeft, 1);
  const float yl = y + 78 * s, b = 62 * s;
  if (ev.licence < 0) {
    c.text("NO LICENSE NEEDED", m, yl, 0.42f * b, 0xff8cd246u, 0xff8cd246u, kFeLeft, 1);
  } else {
    // The class indexes three names, so higher values are held at 2; negative ones were taken by
    // the branch above.
    const int cls = std::min(ev.licence, 2);
    ta_lic_badge(c, cls, m + 0.5f * b, yl, b, false);
    c.layer();
    const std::string name = kLicenceName[cls];
    const float room = w - 1.25f * b;
    const float z = w > 0 ? fit(c, name, 0.36f * b, room, 1) : 0.36f * b;
    c.text(name, m + 1.25f * b, yl, z, kLight, kLight, kFeLeft, 1);
  }
  const float below = para(c, ev.rule, m, y + 136 * s, 20 * s, w, 0xff5ac4ffu, 1.45f);
  para(c, ev.text, m, below + 22 * s, (large ? 23 : 21) * s, w, kLight, 1.62f);
}

// state adds a sign to the card: q, n and f put theirs in place of the slot's number, while x, u
// and k add one over or around the numbered card. Any other value, such as 0, gives the plain
// card. slot is the character printed, '1' rather than 1.
void mem_card(FeCanvas& c, float cx, float cy, float size, char slot, char state, bool selected, bool dimmed) {
  // A dimmed card keeps its shapes, every opaque colour at alpha 0x50.
  auto a = [dimmed](uint32_t colour) {
    // Colours that are already translucent pass unchanged; one fainter than 0x50 would otherwise
    // turn stronger.
    return dimmed && colour >> 24 == 0xff ? (colour & 0xffffffu) | 0x50000000u : colour;
  };
  const float w = 0.78f * size, hh = 0.5f * size;
  const uint32_t dark = a(0xff1c1412u);
  if (selected) c.disc(cx, cy, w, 0x3cff6e28u, 0x00ff6e28u);
  c.rrect(cx - w / 2, cy - hh, cx + w / 2, cy + hh, 0.07f * size, a(selected ? 0xfffaf3f0u : 0xffc4b6b0u),
          a(selected ? 0xffdeccc4u : 0xff8e7e78u));
  triangle(c, cx - 0.13f * w, cy - 0.37f * size, cx + 0.13f * w, cy - 0.37f * size, cx, cy - 0.45f * size, dark);
  c.rrect(cx - 0.36f * w, cy - 0.31f * size, cx + 0.36f * w, cy + 0.12f * size, 0.03f * size, dark, dark);
  for (int k = 0; k < 5; ++k) {
    const float x = cx - 0.34f * w + float(k) * 0.15f * w;
    c.rect(x, cy + 0.24f * size, x + 0.08f * w, cy + 0.41f * size, dark, dark);
  }
  c.layer();
  const float yt = cy - 0.095f * size;
  const uint32_t red = a(0xff5060ffu);
  // The returns keep the slot's number from being written over these three signs.
  switch (state) {
    case 'q': c.text("?", cx, yt, 0.24f * size, a(kOrange), a(kOrange), kFeCentre, 0); return;
    case 'n': c.text("NO", cx, yt, 0.17f * size, red, red, kFeCentre, 0); return;
    case 'f':
      for (int k = 0; k < 4; ++k) {
        const float y = cy - 0.27f * size + float(k) * 0.095f * size;
        c.rect(cx - 0.3f * w, y, cx + 0.3f * w, y + 0.06f * size, red, a(0xff2832c8u));
      }
      return;
    default: break;
  }
  c.text(std::string(1, slot), cx, yt, 0.2f * size, a(0xffffaa78u), a(0xffe67846u), kFeCentre, 0);
  if (state == 'x') {
    c.line(cx - 0.62f * w, cy - 0.52f * size, cx + 0.62f * w, cy + 0.52f * size, 0.05f * size, red);
    c.line(cx - 0.62f * w, cy + 0.52f * size, cx + 0.62f * w, cy - 0.52f * size, 0.05f * size, red);
  } else if (state == 'u') {
    // A lightning flash at the upper right: two slanted quads meeting at its waist.
    const uint32_t yellow = a(0xff46ceffu);
    const float fx = cx + 0.38f * w, fy = cy - 0.34f * size, u = 0.06f * size;
    c.quad(fx + 0.5f * u, fy - 2 * u, fx + 1.5f * u, fy - 2 * u, fx + 0.3f * u, fy + 0.2f * u, fx - 0.7f * u,
           fy + 0.2f * u, yellow, yellow, 0);
    c.quad(fx - 0.3f * u, fy - 0.2f * u, fx + 0.7f * u, fy - 0.2f * u, fx - 0.5f * u, fy + 2 * u, fx - 1.5f * u,
           fy + 2 * u, yellow, yellow, 0);
    c.line(cx - 0.6f * w, cy + hh, cx + 0.6f * w, cy - hh, 0.045f * size, a(0xff3c46ffu));
  } else if (state == 'k') {
    // Eight rays, 45 degrees apart. The card's corners lie about 0.63 of the size from the middle,
    // so rays that start at 0.72 stay clear of them.
    for (int k = 0; k < 8; ++k) {
      const float an = float(k) * kPi / 4, dx = std::cos(an), dy = std::sin(an);
      c.line(cx + dx * 0.72f * size, cy + dy * 0.72f * size, cx + dx * 0.88f * size, cy + dy * 0.88f * size,
             0.04f * size, a(kOrange));
    }
  }
}

// selected counts from 0; a value that fits no label, such as -1, lights none.
void choice_row(FeCanvas& c, const std::vector<std::string>& labels, int selected, float cx, float y0, float y1) {
  const float s = c.scale, n = float(labels.size());
  // Half the row's width is taken off cx: two cards make 2 x 280 + 40 = 600, so the first starts
  // 300 to the left and the second 20 to the right.
  float x = cx - (40 * s * (n - 1) + 280 * s * n) / 2;
  for (size_t i = 0; i < labels.size(); ++i) {
    const bool lit = int(i) == selected;
    c.card(x, y0, x + 280 * s, y1, lit, false, lit ? kOrange : 0x3cffffffu);
    c.layer();
    const uint32_t ink = lit ? kInk : kWhite;
    c.text(fe_upper(labels[i]), x + 148 * s, (y0 + y1) / 2, 26 * s, ink, ink, kFeCentre, 1);
    x += 320 * s;
  }
}

// The letter sets do not overlap, so the order of the tests is free. An unknown letter draws
// nothing.
void event_icon(FeCanvas& c, const Event& ev, float cx, float cy, float size, bool selected) {
  const char letter = ev.icon;
  if (is_drivetrain(letter))
    drivetrain(c, letter, cx, cy, size, selected);
  else if (letter == 'J' || letter == 'K' || letter == 'B')
    flags_icon(c, letter, cx, cy, size);
  else if (cup_trophy(letter))
    trophy_icon(c, letter, cx, cy, size);
  else if (letter == 'M')
    gauge_icon(c, cx, cy, size, selected);
}

// J and U have their own drawings; any other letter gets the blue flag with the crosses, so K
// needs no test.
void flag(FeCanvas& c, char country, float x0, float y0, float x1, float y1) {
  constexpr uint32_t kFlagWhite = 0xfff6f4f4u, kFlagRed = 0xff281aceu, kFlagBlue = 0xff6e2814u;
  const float w = x1 - x0, h = y1 - y0;
  c.rect(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 0x78000000u, 0x78000000u);
  if (country == 'J') {
    c.rect(x0, y0, x1, y1, kFlagWhite, 0xffded8d6u);
    c.disc((x0 + x1) / 2, (y0 + y1) / 2, 0.3f * h, kFlagRed, 0xff1e0eaau);
    return;
  }
  if (country == 'U') {
    for (int k = 0; k < 7; ++k) {
      const uint32_t band = k % 2 ? kFlagWhite : kFlagRed;
      c.rect(x0, y0 + float(k) * h / 7, x1, y0 + float(k + 1) * h / 7, band, band);
    }
    c.rect(x0, y0, x0 + 0.42f * w, y0 + 4 * h / 7, kFlagBlue, kFlagBlue);
    for (float fy : {0.09f, 0.26f, 0.43f})
      for (float fx : {0.06f, 0.16f, 0.26f, 0.36f}) c.disc(x0 + fx * w, y0 + fy * h, 0.03f * h, kFlagWhite, kFlagWhite);
    return;
  }
  c.rect(x0, y0, x1, y1, kFlagBlue, kFlagBlue);
  // The white pass does both diagonals before the red pass starts, so no white stroke cuts a red
  // one. The upright cross below keeps the same order.
  for (auto [width, colour] : {std::pair{0.2f, kFlagWhite}, std::pair{0.08f, kFlagRed}}) {
    c.line(x0, y0, x1, y1, width * h, colour);
    c.line(x0, y1, x1, y0, width * h, colour);
  }
  c.rect(x0, y0 + 0.36f * h, x1, y0 + 0.64f * h, kFlagWhite, kFlagWhite);
  c.rect(x0 + 0.42f * w, y0, x0 + 0.58f * w, y1, kFlagWhite, kFlagWhite);
  c.rect(x0, y0 + 0.42f * h, x1, y0 + 0.58f * h, kFlagRed, kFlagRed);
  c.rect(x0 + 0.46f * w, y0, x0 + 0.54f * w, y1, kFlagRed, kFlagRed);
}

// Seen from above with the nose at the top. F, R and 4 mark the driven wheels, L is a smaller body
// with kg on it, T a wider one with stripes and a wing. selected only changes the body's colour.
void drivetrain(FeCanvas& c, char kind, float cx, float cy, float size, bool selected) {
  constexpr uint32_t kIdle = 0xff4c403cu, kShaft = 0xff5096ffu, kWing = 0xff382c28u;
  const bool tuned = kind == 'T', light = kind == 'L';
  const float d = 0.74f * size, wd = (tuned ? 0.374f : 0.34f) * size;
  const float bh = light ? 0.82f * d : d, bw = light ? 0.84f * wd : wd;
  const float m = (tuned ? 0.11f : 0.09f) * size, len = 0.17f * size;
  const float front = cy - 0.3f * bh, rear = cy + 0.3f * bh;
  const bool front_driven = kind == 'F' || kind == '4', rear_driven = kind == 'R' || kind == '4';
  for (float axle : {front, rear}) {
    const uint32_t colour = (axle == front ? front_driven : rear_driven) ? kOrange : kIdle;
    for (float side : {-1.0f, 1.0f}) {
      // The wheel's middle lies a quarter of its width outside the body. The body is painted
      // afterwards and hides the inner quarter, so three quarters of the wheel show.
      const float x = cx + side * (0.5f * bw + 0.25f * m);
      c.rrect(x - m / 2, axle - len / 2, x + m / 2, axle + len / 2, 0.3f * m, colour, colour);
    }
  }
  c.rrect(cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2, 0.38f * bw, selected ? 0xfff8f0ecu : 0xffdccec8u,
          0xffac9c96u);
  c.rrect(cx - 0.36f * bw, cy - 0.16f * bh, cx + 0.36f * bw, cy + 0.2f * bh, 0.2f * bw, 0xff1c1614u, 0xff1c1614u);
  c.rect(cx - 0.3f * bw, cy - 0.12f * bh, cx + 0.3f * bw, cy - 0.06f * bh, 0xffaa785au, 0xffaa785au);
  if (light) {
    c.layer();
    c.text("kg", cx, cy + 0.33f * 0.82f * d, 0.12f * size, kInk, kInk, kFeCentre, 1);
    return;
  }
  c.rrect(cx - 0.22f * bw, cy - 0.44f * bh, cx + 0.22f * bw, cy - 0.26f * bh, 0.06f * bw, 0xff8c7e78u, 0xff6e605au);
  const float sw = 0.025f * size;
  // The lengthwise shaft links the engine block to the rear axle, so it goes with rear drive; the
  // cross lines mark the driven axles. Kind 4 gets all three.
  if (rear_driven) c.line(cx, cy - 0.26f * bh, cx, rear, sw, kShaft);
  if (front_driven) c.line(cx - bw / 2, front, cx + bw / 2, front, sw, kShaft);
  if (rear_driven) c.line(cx - bw / 2, rear, cx + bw / 2, rear, sw, kShaft);
  if (!tuned) return;
  c.layer();
  for (float side : {-1.0f, 1.0f}) {
    const float a = cx + side * 0.05f * bw, b = cx + side * 0.14f * bw;
    // On the left side b lies to the left of a, so min and max are needed to put the edges in
    // rising order.
    c.rect(std::min(a, b), cy - 0.48f * bh, std::max(a, b), cy - 0.17f * bh, kOrange, kOrange);
    // With T, bh equals d. The stripes end at -0.17 and start again at 0.21, which leaves the
    // cabin between -0.16 and 0.2 uncovered.
    c.rect(std::min(a, b), cy + 0.21f * d, std::max(a, b), cy + 0.46f * d, kOrange, kOrange);
  }
  c.rrect(cx - 0.62f * bw, cy + 0.46f * d, cx + 0.62f * bw, cy + 0.56f * d, 0.012f * size, kWing, 0xff1c1614u);
  c.rect(cx - 0.3f * bw, cy + 0.4f * d, cx - 0.22f * bw, cy + 0.47f * d, kWing, kWing);
  c.rect(cx + 0.22f * bw, cy + 0.4f * d, cx + 0.3f * bw, cy + 0.47f * d, kWing, kWing);
}

}  // namespace ta_race

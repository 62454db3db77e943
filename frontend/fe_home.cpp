// The simulation home: the career executable's town page redrawn in HD. The
// game keeps running the page and handling the pad underneath; every frame
// this page follows the pointer, the selected place and the career state
// in the game's memory.
#include "frontend/fe_home.h"

#include <cmath>
#include <cstdio>

#include "frontend/fe_cars.h"
#include "frontend/fe_screen.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace {

// One row per town place. The name is both the label drawn on screen and the key passed to
// fe_maker_logo for dealers, so changing its spelling can lose the logo.
struct Place {
  const char* name;
  // Indexes the seven-entry tables below, so those tables must stay in the order of the PlaceKind
  // values.
  PlaceKind kind;
  // Null for the other kinds; place_panel reads it only after checking for kPlaceDealer.
  const char* country;  // dealers only
};

// In the order of the game's place array.
constexpr Place kPlaces[16] = {
    {"HOME", kPlaceHome, nullptr},          {"EXIT", kPlaceExit, nullptr},
    {"GO RACE", kPlaceRace, nullptr},       {"CAR WASH", kPlaceWash, nullptr},
    {"TOYOTA", kPlaceDealer, "Japan"},      {"NISSAN", kPlaceDealer, "Japan"},
    {"HONDA / ACURA", kPlaceDealer, "Japan"}, {"MAZDA", kPlaceDealer, "Japan"},
    {"SUBARU", kPlaceDealer, "Japan"},      {"ASTON MARTIN", kPlaceDealer, "England"},
    {"DODGE", kPlaceDealer, "U.S.A."},      {"TVR", kPlaceDealer, "England"},
    {"MITSUBISHI", kPlaceDealer, "Japan"},  {"CHEVROLET", kPlaceDealer, "U.S.A."},
    {"MACHINE TEST", kPlaceTest, nullptr},  {"LICENSE", kPlaceLicence, nullptr},
};

// Indexed by PlaceKind. The dealer entry is replaced in place_panel by a label with the country,
// such as "DEALER  /  JAPAN".
constexpr const char* kKind[7] = {"YOUR GARAGE", "TORVI ANCALA", "RACES", "SERVICE",
                                  "DEALER", "TEST TRACK", "LICENSE CENTER"};
// A dealer's text is made from its name.
constexpr const char* kDesc[7] = {
    "Your garage: choose the car you drive, and see your collection of every car in the game.",
    "Leave Torvi Ancala mode for the title screen.",
    "The race series, from the Sunday Cup up. Your licences decide which you can enter.",
    "A wash and wax for the car you drive.",
    nullptr,
    "Take the car you drive to the test course and measure it: acceleration, top speed and more.",
    "Pass the tests for the B, A and International A licenses: each opens more of the races.",
};
// Without alpha: the body colour of the icon; with: the place panel's accent bar.
constexpr uint32_t kIcon[7] = {0xff6e28, 0x84746e, 0x28201e, 0xc4a800, 0x009cff, 0xe65c8c, 0x1c1ce2};
// Matches kIcon except for the races: their icon is near black, which would vanish on the dark
// panel, so the bar runs from orange to dark orange.
constexpr uint32_t kAccentTop[7] = {0xffff6e28, 0xff84746e, 0xff1c70ff, 0xffc4a800,
                                    0xff009cff, 0xffe65c8c, 0xff1c1ce2};
constexpr uint32_t kAccentBottom[7] = {0xffff6e28, 0xff84746e, 0xff0a40d6, 0xffc4a800,
                                       0xff009cff, 0xffe65c8c, 0xff1c1ce2};

// Colours are packed with alpha in the top byte, then blue, green and red, so 0xff1c70ff is opaque
// with red at full.
constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kNameLow = 0xffeadad2u;

// The map: the game's 640 x 480 page at 4:3 in reference units.
constexpr float kM0 = 96, kM1 = 96 + 716.0f * 4 / 3, kMapTop = 200, kMapBottom = 916;
// About 1.49 reference units to a page pixel. The same factor serves both axes, since 716 / 480
// equals the map width over 640; page x 320 lands at 96 + 477.3 = 573.3.
constexpr float kPagePixel = (kM1 - kM0) / 640;
// The town's frame while its picture is not there: the cards' face colour.
constexpr uint32_t kMapEmpty = 0xff231b18u;
constexpr float kR = 1920;
// Left and right edges of the panel column, about 1098.7 and 1824, following the map's right edge.
constexpr float kX0 = kM1 + 48, kX1 = kR - 96;
// Must equal the length of kPlaces: it bounds the guest array read and each use of the selected
// index.
constexpr uint32_t kPlaceCount = 16;

// The range repeats what kPlaces says by kind, so moving a dealer row means changing these bounds
// too.
bool is_dealer(uint32_t i) { return i >= 4 && i <= 13; }

// "HONDA / ACURA" as "Honda / Acura".
std::string title_case(const char* s) {
  std::string out(s);
  bool start = true;
  for (char& ch : out) {
    const bool upper = ch >= 'A' && ch <= 'Z', lower = ch >= 'a' && ch <= 'z';
    if (start && lower) ch = char(ch - 'a' + 'A');
    if (!start && upper) ch = char(ch - 'A' + 'a');
    // A slash does not start a word; in "HONDA / ACURA" it is the blank after it that keeps the
    // second A large.
    start = ch == ' ' || ch == '(' || ch == '-';
  }
  return out;
}

// Reference units to output pixels.
struct Ref {
  const FeCanvas& c;
  // Only x takes the canvas's left offset. Use d for lengths and sizes, since x would add that
  // offset to them.
  float x(float v) const { return c.left + v * c.scale; }
  float y(float v) const { return v * c.scale; }
  float d(float v) const { return v * c.scale; }
};

// Repeats the third corner as the fourth, so the quad collapses to a triangle.
void triangle(FeCanvas& c, float ax, float ay, float bx, float by, float cx, float cy, uint32_t colour) {
  c.quad(ax, ay, bx, by, cx, cy, cx, cy, colour, colour, 0);
}

// A dealer's logo on its amber disc, radius r in output pixels.
void dealer_disc(FeCanvas& c, const char* logo, float x, float y, float r) {
  // Painted back to front: a shadow set 12 % lower, the amber rim, the dark face at 0.86 r that
  // leaves the rim showing, then the logo.
  c.disc(x, y + 0.12f * r, 1.12f * r, 0x78000000u, 0);
  c.disc(x, y, r, 0xff009cffu, 0xff0078d6u);
  c.disc(x, y, 0.86f * r, 0xff201816u, 0xff0f0b0au);
  c.logo(logo, x, y, 1.42f * r, kWhite);
}

// Draws one place centred on (x, y) in output pixels, with its label below. The selected one is
// larger and gains a pulsing glow, an orange ring and a label plate.
void place_marker(FeCanvas& c, const Ref& u, uint32_t i, float x, float y, bool selected) {
  // Home, exit, races and licences get the larger radius of 25 units; the rest get 21. Selection
  // raises 25 to 30.5.
  float r = c.scale * ((i <= 2 || i == 15) ? 25.0f : 21.0f);
  if (selected) {
    r *= 1.22f;
    // The sine is mapped to 0..1, so alpha stays within 70..130 and fits its byte when shifted.
    // One pulse takes about 94 frames.
    const int pulse = int(70 + 60 * (0.5 + 0.5 * std::sin(4.0 * double(c.frame) / 60)));
    // The second colour is the same orange at zero alpha, so the glow fades without shifting in
    // hue.
    c.disc(x, y, 2.1f * r, uint32_t(pulse) << 24 | 0x1c70ffu, 0x001c70ffu);
    c.disc(x, y, r + u.d(5), kOrange, kOrange);
  } else {
    c.disc(x, y, r + u.d(2.5f), 0xdc0f0b0au, 0xdc0f0b0au);
  }
  const Place& p = kPlaces[i];
  // A dealer without a logo falls back to the general dealer icon.
  const char* logo = is_dealer(i) ? fe_maker_logo(p.name) : nullptr;
  if (logo)
    dealer_disc(c, logo, x, y, r);
  else
    place_icon(c, p.kind, x, y, r, 255);
  const float ly = y + r + u.d(18);
  if (selected) {
    // Measured at the size the label is drawn in, plus 14 units of margin on either side.
    const float w = c.text_w(p.name, u.d(19), 1) + u.d(28);
    // The top corners sit 6 units further right than the bottom ones, which gives the plate its
    // slant.
    c.quad(x - w / 2 + u.d(6), ly - u.d(15), x + w / 2 + u.d(6), ly - u.d(15), x + w / 2, ly + u.d(15),
           x - w / 2, ly + u.d(15), 0xf5fffbfau, 0xf5e8dad4u, 0);
    c.text(p.name, x, ly, u.d(19), 0xff181210u, 0xff181210u, kFeCentre, 1);
  } else {
    c.text(p.name, x, ly, u.d(15), kWhite, 0xffe8dcd6u, kFeCentre, 1, u.d(2.5f));
  }
}

void map(FeCanvas& c, const Ref& u, uint32_t selected) {
  c.rect(u.x(kM0 - 6), u.y(kMapTop - 6), u.x(kM1 + 6), u.y(kMapBottom + 6), 0x8c000000u, 0xaa000000u);
  c.framed("ta_town", u.x(kM0), u.y(kMapTop), u.x(kM1), u.y(kMapBottom), kMapEmpty);
  c.rect(u.x(kM0), u.y(kMapTop), u.x(kM1), u.y(kMapTop + 4), kOrange, kOrangeDark);

  // A place array that does not lie whole in RAM gives no markers.
  const uint32_t items = lw(kPointerItems);
  if (fe_guest_span_valid(items, kPlaceCount * kItemBytes)) {
    float xs[kPlaceCount], ys[kPlaceCount];
    for (uint32_t i = 0; i < kPlaceCount; ++i) {
      const uint32_t e = items + kItemBytes * i;
      // Centre of the item's rectangle, from its corner plus half its size: x 300 and width 40
      // give page x 320.
      xs[i] = u.x(kM0 + (float(lhu(e + kItemX)) + float(lhu(e + kItemW)) / 2) * kPagePixel);
      ys[i] = u.y(kMapTop + (float(lhu(e + kItemY)) + float(lhu(e + kItemH)) / 2) * kPagePixel);
    }
    // The selected place is held back for last. With an index out of range nothing is held back,
    // and all sixteen are drawn plain.
    for (uint32_t i = 0; i < kPlaceCount; ++i)
      if (i != selected) place_marker(c, u, i, xs[i], ys[i], false);
    // The index comes straight from game memory and may exceed the arrays.
    if (selected < kPlaceCount) {
      // A layer of its own, so that no other place's label lies over it.
      c.layer();
      place_marker(c, u, selected, xs[selected], ys[selected], true);
    }
  }

  // Read as signed, so a pointer left of the page stays negative: -10 gives about 81, which the
  // bounds test rejects.
  const float px = kM0 + float(int32_t(lw(kPointerX))) * kPagePixel;
  const float py = kMapTop + float(int32_t(lw(kPointerY))) * kPagePixel;
  // The far edges are excluded: page x 640 falls exactly on kM1 and draws no pointer.
  if (px >= kM0 && px < kM1 && py >= kMapTop && py < kMapBottom) {
    // Tip (tx, ty); the corners (a, b) L, (m, m) L and (b, a) L from it.
    const float tx = u.x(px + 8), ty = u.y(py + 8), l = u.d(30);
    // The corners mirror each other about the diagonal, and m below the mean of a and b cuts the
    // notch in the arrow's back. The tip argument moves the tip alone along the diagonal.
    auto arrow = [&](float tip, float a, float b, float m, uint32_t c1, uint32_t c2, float feather) {
      c.quad(tx + u.d(tip), ty + u.d(tip), tx + a * l, ty + b * l, tx + m * l, ty + m * l, tx + b * l, ty + a * l,
             c1, c2, u.d(feather));
    };
    // Shadow, white border and orange fill, back to front. The border's tip is pushed out 2 units
    // and the fill's drawn in 3, so white shows all round.
    arrow(0, 0.95f, 0.42f, 0.5f, 0x78000000u, 0x78000000u, 4);
    arrow(-2, 0.9f, 0.36f, 0.46f, kWhite, kLight, 1.2f);
    arrow(3, 0.72f, 0.34f, 0.44f, kOrange, kOrangeDark, 1);
  }
}

// Takes its vertical bounds in reference units; the width is always the whole column. The callers
// leave 20 units between panels and end the last at the map's bottom edge.
void panel(FeCanvas& c, const Ref& u, float y0, float y1) {
  c.quad(u.x(kX0), u.y(y0), u.x(kX1), u.y(y0), u.x(kX1), u.y(y1), u.x(kX0), u.y(y1), 0xd616100eu, 0xe40a0706u,
         u.d(1.5f));
}

// Money and day are read from the career data at each draw, so a change shows without any notice
// to this page.
void status_panel(FeCanvas& c, const Ref& u) {
  panel(c, u, 200, 330);
  c.rect(u.x(kX0), u.y(200), u.x(kX0 + 8), u.y(330), kOrange, kOrangeDark);
  c.text("CREDITS", u.x(kX0 + 40), u.y(240), u.d(18), kGrey, kGrey, kFeLeft, 1);
  c.text(credits_text(lw(kTamenuCareer + kCareerMoney)), u.x(kX0 + 40), u.y(288), u.d(44), kWhite, kLight,
         kFeLeft, 0, 0, u.d(3));
  c.text("DAY", u.x(kX1 - 40), u.y(240), u.d(18), kGrey, kGrey, kFeRight, 1);
  c.text(std::to_string(lw(kTamenuCareer + kCareerDay)), u.x(kX1 - 40), u.y(288), u.d(44), kWhite, kLight,
         kFeRight, 0, 0, u.d(3));
}

void car_panel(FeCanvas& c, const Ref& u) {
  panel(c, u, 350, 550);
  c.rect(u.x(kX0), u.y(350), u.x(kX0 + 8), u.y(550), kOrange, kOrangeDark);
  c.text("YOUR CAR", u.x(kX0 + 40), u.y(390), u.d(18), kGrey, kGrey, kFeLeft, 1);
  const FeTaCar car = fe_ta_current_car();
  // Tested apart from car.found, so the count can stand even above the "No car yet" text.
  if (car.garage_count >= 1) {
    char count[32];
    std::snprintf(count, sizeof count, car.garage_count == 1 ? "%d CAR IN GARAGE" : "%d CARS IN GARAGE",
                  car.garage_count);
    c.text(count, u.x(kX1 - 40), u.y(390), u.d(18), kGrey, kGrey, kFeRight, 1);
  }
  if (!car.found) {
    c.text("No car yet", u.x(kX0 + 40), u.y(458), u.d(40), kWhite, kNameLow, kFeLeft, 0, 0, u.d(3));
    c.text("Buy one at a dealer to enter the races.", u.x(kX0 + 42), u.y(506), u.d(22), kLight, kLight, kFeLeft,
           1);
    return;
  }
  // Text starts at the panel margin, or past the logo's disc when there is one.
  float x = kX0 + 40;
  if (car.logo) {
    c.disc(u.x(kX0 + 96), u.y(472), u.d(58), 0xff201816u, 0xff0f0b0au);
    c.logo(car.logo, u.x(kX0 + 96), u.y(472), u.d(92), kWhite);
    x = kX0 + 178;
  }
  // A name wider than the panel is drawn smaller, never cut.
  const float room = u.d(kX1 - 40 - x), wide = c.text_w(car.name, u.d(40), 0);
  // Text width is taken to grow in step with its size: a name twice as wide as the room is drawn
  // at 20 units instead of 40.
  const float size = wide > room ? u.d(40) * room / wide : u.d(40);
  c.text(car.name, u.x(x), u.y(458), size, kWhite, kNameLow, kFeLeft, 0, 0, u.d(3));
  c.text(car.name2, u.x(x + 2), u.y(506), u.d(22), kLight, kLight, kFeLeft, 1);
}

// Needs i below kPlaceCount, which ta_home checks before the call.
void place_panel(FeCanvas& c, const Ref& u, uint32_t i) {
  const Place& p = kPlaces[i];
  panel(c, u, 570, 916);
  c.rect(u.x(kX0), u.y(570), u.x(kX1), u.y(576), kAccentTop[p.kind], kAccentBottom[p.kind]);
  const char* logo = is_dealer(i) ? fe_maker_logo(p.name) : nullptr;
  if (logo)
    dealer_disc(c, logo, u.x(kX1 - 80), u.y(654), u.d(40));
  else
    place_icon(c, p.kind, u.x(kX1 - 80), u.y(654), u.d(40), 255);
  std::string label = kKind[p.kind], desc;
  // Dealers must take this branch: their kDesc entry is null, and a std::string cannot be assigned
  // from a null pointer.
  if (p.kind == kPlaceDealer) {
    label = "DEALER  /  " + fe_upper(p.country);
    desc = "The " + title_case(p.name) + " showroom: look over the line-up and buy.";
  } else {
    desc = kDesc[p.kind];
  }
  c.text(label, u.x(kX0 + 40), u.y(620), u.d(20), kOrange, 0xff5096ffu, kFeLeft, 1);
  c.text(p.name, u.x(kX0 + 38), u.y(674), u.d(46), kWhite, kNameLow, kFeLeft, 0, 0, u.d(3));
  // Wrapped at the size it is drawn in, with 40 units left free on both sides.
  const std::vector<std::string> lines = wrap(desc, u.d(24), u.d(kX1 - kX0 - 80));
  // Lines start at 748, 42 apart, so the fourth is at 874 and a fifth would sit on the panel's
  // bottom edge at 916. Keep descriptions to four lines.
  for (size_t k = 0; k < lines.size(); ++k)
    c.text(lines[k], u.x(kX0 + 40), u.y(748 + 42 * float(k)), u.d(24), kLight, kLight, kFeLeft, 1);
}

}  // namespace

void ta_home(FeCanvas& c) {
  const Ref u{c};
  c.title = "TORVI ANCALA  SIMULATION";
  c.backdrop("fe_course", 0.2f);
  c.header("TORVI ANCALA", "SIMULATION MODE", "");
  // Read once and handed to both the map and the place panel, so the two agree within a frame.
  const uint32_t selected = lw(kPointerCurrent);
  map(c, u, selected);
  status_panel(c, u);
  car_panel(c, u);
  // An index outside the table leaves the space below the car panel empty.
  if (selected < kPlaceCount) place_panel(c, u, selected);
  c.footer({{3, "Move"}, {0, "Enter"}});
}

// Draws a shadow, a coloured disc and a white symbol for the kind, all scaled from r and faded
// together by alpha.
void place_icon(FeCanvas& c, PlaceKind kind, float x, float y, float r, int alpha) {
  // Clamped so that the shift into the top byte cannot spill: 300 becomes 255 and -5 becomes 0.
  const uint32_t a = uint32_t(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
  // Keeps an unknown kind from reading past kIcon; it gets a white disc with no symbol.
  const bool known = kind >= kPlaceHome && kind <= kPlaceLicence;
  const uint32_t colour = known ? kIcon[kind] : 0xffffffu;
  const uint32_t body = a << 24 | colour, white = a << 24 | 0xffffffu;
  // Symbols are laid out in multiples of g, half the radius, and w is their stroke width.
  const float g = r / 2, w = 0.13f * r;
  // At full alpha this gives 120, the same shadow strength as dealer_disc.
  c.disc(x, y + 0.12f * r, 1.12f * r, (a * 120 / 255) << 24, 0);
  c.disc(x, y, r, body, (a * 220 / 255) << 24 | colour);
  switch (kind) {
    case kPlaceHome:
      triangle(c, x, y - 1.05f * g, x + 1.05f * g, y - 0.05f * g, x - 1.05f * g, y - 0.05f * g, white);
      c.rect(x - 0.72f * g, y - 0.1f * g, x + 0.72f * g, y + 0.85f * g, white, white);
      // The door is painted in the disc's colour over the white wall.
      c.rect(x - 0.2f * g, y + 0.25f * g, x + 0.2f * g, y + 0.85f * g, body, body);
      break;
    case kPlaceExit:
      c.line(x - 0.8f * g, y - 0.9f * g, x - 0.8f * g, y + 0.9f * g, w, white);
      c.line(x - 0.8f * g, y - 0.9f * g, x + 0.1f * g, y - 0.9f * g, w, white);
      c.line(x - 0.8f * g, y + 0.9f * g, x + 0.1f * g, y + 0.9f * g, w, white);
      c.line(x - 0.3f * g, y, x + 0.75f * g, y, w, white);
      // The head's base at 0.55 g lies behind the shaft's end at 0.75 g, so the two join without a
      // gap.
      triangle(c, x + 1.05f * g, y, x + 0.55f * g, y + 0.42f * g, x + 0.55f * g, y - 0.42f * g, white);
      break;
    case kPlaceRace:
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          const uint32_t sq = (i + j) % 2 == 0 ? white : a << 24 | 0x0f0b0au;
          // Four squares of g / 2 span from -g to +g, and their corners stay inside the disc.
          const float x0 = x - g + float(j) * g / 2, y0 = y - g + float(i) * g / 2;
          c.rect(x0, y0, x0 + g / 2, y0 + g / 2, sq, sq);
        }
      break;
    case kPlaceWash: {
      const float drops[3][2] = {{x - 0.72f * g, y + 0.2f * g}, {x + 0.72f * g, y + 0.2f * g}, {x, y - 0.25f * g}};
      for (const auto& d : drops) {
        // A drop is a disc with a triangle on top, whose base is nearly as wide as the disc so
        // that the outline runs on.
        c.disc(d[0], d[1] + 0.22f * g, 0.3f * g, white, white);
        triangle(c, d[0], d[1] - 0.42f * g, d[0] + 0.29f * g, d[1] + 0.16f * g, d[0] - 0.29f * g, d[1] + 0.16f * g,
                 white);
      }
      break;
    }
    case kPlaceDealer:
      c.disc(x, y, 1.02f * g, white, white);
      // Leaves a white rim 0.24 g thick; the hub, crossbar and lower spoke then complete a
      // steering wheel.
      c.disc(x, y, 0.78f * g, body, body);
      c.disc(x, y, 0.24f * g, white, white);
      c.line(x - 0.8f * g, y - 0.05f * g, x + 0.8f * g, y - 0.05f * g, 1.1f * w, white);
      c.line(x, y, x, y + 0.8f * g, 1.1f * w, white);
      break;
    case kPlaceTest: {
      // Angles with y pointing down, so the dial's ticks run over the top.
      const float cy = y + 0.15f * g;
      constexpr float kDeg = 3.14159265358979f / 180;
      for (int k = 0; k < 7; ++k) {
        // Ticks run from 210 to 360 degrees in steps of 25, from upper left over the top to the
        // right.
        const float t = float(210 + 25 * k) * kDeg;
        c.line(x + 0.72f * g * std::cos(t), cy + 0.72f * g * std::sin(t), x + 0.98f * g * std::cos(t),
               cy + 0.98f * g * std::sin(t), 0.8f * w, white);
      }
      // Halfway between the ticks at 310 and 335 degrees, so the needle covers neither.
      const float n = 322.5f * kDeg;
      c.line(x, cy, x + 0.85f * g * std::cos(n), cy + 0.85f * g * std::sin(n), w, white);
      c.disc(x, cy, 0.17f * g, white, white);
      break;
    }
    case kPlaceLicence:
      c.text("L", x, y + 0.04f * g, 1.5f * g, white, white, kFeCentre, 1);
      break;
    default:
      break;
  }
}

void fe_ta_exit_icon(FeCanvas& c, float x, float y, float r, int alpha) {
  place_icon(c, kPlaceExit, x, y, r, alpha);
}

std::string credits_text(unsigned amount) {
  const std::string digits = std::to_string(amount);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets them before the 2
    // and the 5. The test on i keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out + " Cr.";
}

std::string fe_credits_text(unsigned amount) { return credits_text(amount); }

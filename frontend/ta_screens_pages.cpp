// The career executable's redrawn pages: the dispatcher that gives each
// redrawn page its builder, the licence centre and its licence-required
// notice, the licence test lists, the machine test, the car wash and the
// passthrough of a page no builder claims. Each page mirrors the game's
// page cells and records every frame; none writes guest memory or reads the
// pad (the game's page engine keeps both).
#include "frontend/ta_screens_pages.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/fe_cars.h"
#include "frontend/fe_notes.h"
#include "frontend/ta_dealer_build.h"
#include "frontend/ta_race.h"
#include "frontend/ta_race_build.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace {

// Colours are packed as alpha, blue, green, red from the top byte down. kOrange is alpha ff, blue
// 1c, green 70, red ff.
constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u, kOrangeLight = 0xff5096ffu;
constexpr uint32_t kWhite = 0xffffffffu, kPale = 0xffeadad2u, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kInk = 0xff181210u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
// The fill of a selected column, more opaque than the kPanelTop and kPanelBottom pair that the
// others get.
constexpr uint32_t kLitTop = 0xf6241b18u, kLitBottom = 0xfa100b0au;

// An entry page less kFirstTestEntry is the index into kMTests: 41 gives 0 and 43 gives 2. The
// range must stay as long as that table.
constexpr uint32_t kMachineTest = 40, kFirstTestEntry = 41, kLastTestEntry = 43;
constexpr uint32_t kNotice = 658;
constexpr uint32_t kNoticeForA = 11;  // the licence centre's notice for the A licence (10 the B)

// The three columns of the licence centre and the machine test overview.
constexpr float kColumnsLeft = 300, kColumnGap = 40;
// The columns share 300 to 1824 less two gaps of 40, so each is 1444 / 3, about 481.3 wide, and
// the third ends at 1824.
constexpr float kColumnW = (1824 - 300 - 80) / 3.0f;

// The page laid out in reference units: a point (X, Y) at (left + X s, Y s).
struct Page {
  FeCanvas& c;
  float x(float X) const { return c.left + X * c.scale; }
  float y(float Y) const { return Y * c.scale; }
  // For lengths, radii and type sizes. Unlike x() it adds no left margin, so a width put through
  // x() would come out too large wherever c.left is above zero.
  float u(float S) const { return S * c.scale; }
  void rrect(float x0, float y0, float x1, float y1, float r, uint32_t a, uint32_t b) const {
    c.rrect(x(x0), y(y0), x(x1), y(y1), u(r), a, b);
  }
  void rect(float x0, float y0, float x1, float y1, uint32_t a, uint32_t b) const {
    c.rect(x(x0), y(y0), x(x1), y(y1), a, b);
  }
  void slant(float x0, float y0, float x1, float y1, float off, uint32_t a, uint32_t b, float feather) const {
    c.slant(x(x0), y(y0), x(x1), y(y1), u(off), a, b, u(feather));
  }
  void disc(float X, float Y, float r, uint32_t a, uint32_t b) const { c.disc(x(X), y(Y), u(r), a, b); }
  float text(const std::string& s, float X, float Y, float size, uint32_t a, uint32_t b, int align, int font,
             float shadow = 0) const {
    return c.text(s, x(X), y(Y), u(size), a, b, align, font, 0, u(shadow));
  }
  // At `size`, shrunk in proportion when wider than `room` in `font`, never wrapped.
  void fitted(const std::string& s, float X, float Y, float size, float room, uint32_t a, uint32_t b, int font,
              float shadow = 0) const {
    // The width is measured in pixels at full size, then the size is scaled by room over width: a
    // text 500 wide with room for 400 drops from size 30 to 24. A text that fits keeps its size.
    const float wide = c.text_w(s, u(size), font);
    const float z = wide > u(room) ? u(room) / wide * u(size) : u(size);
    c.text(s, x(X), y(Y), z, a, b, kFeLeft, font, 0, u(shadow));
  }
  // `text` broken to `width` at `size` in the narrow face, a line every `step` from Y.
  void wrapped(const std::string& s, float X, float Y, float size, float width, float step, uint32_t colour) const {
    // The breaks are found in pixels but the lines advance in reference units, because text()
    // scales the position itself.
    float line = Y;
    for (const std::string& l : fe_wrap(s, u(size), u(width))) {
      text(l, X, line, size, colour, colour, kFeLeft, 1);
      line += step;
    }
  }
  void stat(float x0, float x1, float Y, const std::string& label, const std::string& value, float size) const {
    c.stat(x(x0), x(x1), y(Y), label, value, u(size));
  }
};

// The glow's alpha over the two seconds of its pulse, `base` to base + span.
uint32_t pulse(const FeCanvas& c, int span, int base) {
  // The result is only the alpha byte, so callers OR in a colour whose own alpha is zero. With
  // span 40 and base 50 it swings between 50 and 90; base plus span must stay within 255 or it
  // spills out of the byte.
  const double t = double(c.frame) / 60 * 4;
  return uint32_t(int((std::sin(t) * 0.5 + 0.5) * span + base)) << 24;
}

// Read as signed, so a cell holding all ones compares as -1. There is no range check here: a
// caller that indexes with it must check first.
int32_t cursor() { return int32_t(lw(kPointerCurrent)); }

// The page step ran on `page` within the last few frames: the game's cursor
// is live.
bool steady(uint32_t page) {
  // The kNever test precedes the subtraction, so the marker is never taken for a real frame
  // number.
  return g_page_id == page && g_page_frame != kNever && ta_now() - g_page_frame < kPageSteadyFrames;
}

bool from_test_list() { return g_lic_last >= int32_t(kFirstTestList) && g_lic_last <= int32_t(kLastTestList); }

// Main RAM above the kernel or the extension RAM, the whole range.
bool readable(uint32_t addr, uint32_t bytes) {
  // The end is worked out in 64 bits so that a high address cannot wrap round to a low one. Both
  // ends must lie in the same window: 4 bytes at 0x801ffffe would end at 0x80200001 and are
  // refused.
  const uint64_t end = uint64_t(addr) + bytes - 1;
  const auto in = [&](uint64_t lo, uint64_t hi) { return addr >= lo && end <= hi; };
  return in(0x80010000u, 0x801fffffu) || in(0x80800000u, 0x80ffffffu);
}

// Class 0 is blue and the other two share one red. The dark partner below is the second colour of
// the same gradient and must follow the same split.
uint32_t class_accent(int cls) { return cls == 0 ? 0xffd65c1cu : 0xff2824dcu; }
uint32_t class_accent_dark(int cls) { return cls == 0 ? 0xff782c0cu : 0xff140e82u; }

// --- Licence centre (page 8) ---

void licence_centre(FeCanvas& c) {
  // Draws three columns from kLic, with one lit by the game's cursor. Only the lit column glows
  // and uses the brighter text, so the whole selection hangs on one index worked out each frame.
  const Page p{c};
  ta_frame(c, "fe_licence", 0.45f, "SIMULATION MODE  /  LICENSE CENTER", "LICENSE");
  p.text("Get your licenses for race participation", 96, 176, 22, kLight, kLight, kFeLeft, 1);
  ta_rail(c, 3, true);
  // On the way back from a list the list's class is lit until the game's
  // cursor is live again.
  int32_t lit = steady(kLicenceCentre) ? cursor() : from_test_list() && g_lic_class >= 0 ? g_lic_class : 0;
  // A cursor outside 0 to 2 matches no column and lights none. The lit column sits 14 higher, but
  // both states are 540 high, which the line spacing below relies on.
  for (int j = 0; j < 3; ++j) {
    const bool on = lit == j;
    const float x = kColumnsLeft + float(j) * (kColumnW + kColumnGap), x1 = x + kColumnW;
    const float top = on ? 254 : 268, bottom = on ? 794 : 808;
    if (on) {
      // Drawn from the outside in: the pulsing glow 10 beyond the column, the orange edge 3 beyond
      // it, then the dark fill over both. Another order would hide the fill or the edge.
      p.rrect(x - 10, top - 10, x1 + 10, bottom + 10, 26, pulse(c, 40, 50) | 0x1c70ffu, 0x141c70ffu);
      p.rrect(x - 3, top - 3, x1 + 3, bottom + 3, 20, kOrange, kOrangeDark);
      p.rrect(x, top, x1, bottom, 18, kLitTop, kLitBottom);
    } else {
      p.rrect(x, top, x1, bottom, 18, kPanelTop, kPanelBottom);
    }
    // The band has no alpha of its own: it starts at 0x50 and runs out to fully transparent over
    // 200 units.
    const uint32_t band = j == 0 ? 0xd65c1cu : 0x2824dcu;
    p.rrect(x, top, x1, top + 200, 18, 0x50000000u | band, band);
    ta_lic_badge(c, j, p.x(x + kColumnW / 2), p.y(top + 150), p.u(220), false);
    c.layer();
    p.fitted(kLic[j].full, x + 40, top + 330, 30, kColumnW - 80, kWhite, kPale, 0, 2);
    p.text("8 TESTS", x + 40, top + 378, 17, kOrange, kOrangeLight, kFeLeft, 1);
    // The lines every 36, closer when there are more than fit: the last
    // line's capitals end 12 above the column's foot (540 below its top).
    const size_t n = fe_wrap(kLic[j].description, p.u(21), p.u(kColumnW - 80)).size();
    // The count comes from the same size and width that wrapped() is given below, so both break
    // alike. Three lines would allow 87.5 / 2 = 43.75 and are held to 36; four get 87.5 / 3, about
    // 29.2. One line or none skips the division.
    const float step = n > 1 ? std::min(36.0f, (540 - 430 - 12 - 10.5f) / float(n - 1)) : 36;
    p.wrapped(kLic[j].description, x + 40, top + 430, 21, kColumnW - 80, step, on ? kLight : kGrey);
  }
  c.footer({{2, "Move"}, {0, "Tests"}, {1, "Back"}});
}

// --- Licence-required notice (page 658) ---

void licence_notice(FeCanvas& c) {
  const Page p{c};
  // The page cell for the previous page decides both the heading and the licence. When
  // ta_race_licence_needed gives zero or more, the notice belongs to the race pages; a negative
  // result makes it the licence centre's.
  const uint32_t code = lhu(kPagePrevious);
  const int k = ta_race_licence_needed(code);
  // Set in both branches and always 0 to 2, since it indexes kLic and kMessage. A needed licence
  // of 3 becomes 2, and on the licence centre's side any code but kNoticeForA means class 0.
  int cls;
  if (k >= 0) {
    ta_frame(c, "fe_race", 0.6f, "SIMULATION MODE  /  GO RACE", "GO RACE");
    cls = std::min(k, 2);  // the three licences there are
  } else {
    ta_frame(c, "fe_licence", 0.6f, "SIMULATION MODE  /  LICENSE CENTER", "LICENSE");
    cls = code == kNoticeForA ? 1 : 0;
  }
  p.slant(400, 300, 1520, 820, 0, 0xec16100eu, 0xf40a0706u, 1.5f);
  p.rect(400, 300, 1520, 306, class_accent(cls), class_accent_dark(cls));
  ta_lic_badge(c, cls, p.x(600), p.y(510), p.u(220), false);
  c.layer();
  p.text("LICENSE REQUIRED", 780, 410, 20, kOrange, kOrangeLight, kFeLeft, 1);
  p.text(kLic[cls].full, 778, 476, cls == 2 ? 40 : 50, kWhite, kPale, kFeLeft, 0, 3);
  // Ordered like kLic: B, A, International A.
  static const char* const kMessage[3] = {
      "A B-grade license is required to compete at this level. Pass the eight B-Class tests first.",
      "An A-grade license is required to compete at this level. Pass the eight A-Class tests first.",
      "An International A-grade license is required to compete at this level. Pass the eight International "
      "A-Class tests first.",
  };
  p.wrapped(kMessage[cls], 780, 550, 24, 680, 40, kLight);
  const bool ok = cursor() == 0;
  c.card(p.x(1220), p.y(690), p.x(1460), p.y(764), ok, false, kOrange);
  const uint32_t ink = ok ? kInk : kWhite;
  p.text("OK", (1220 + 1460) / 2 + 8, 727, 32, ink, ink, kFeCentre, 0);
  c.footer({{0, "OK"}});
}

// --- Passthrough: the game's own drawing, enlarged ---

void passthrough(FeCanvas& c) {
  // Draws the captured sprites first and the captured strings over them, so a page without its own
  // builder still shows its content.
  const Page p{c};
  c.rect(0, 0, c.w, c.h + 2 * c.top, 0xff221814u, 0xff080504u);
  // From the career executable's 640 x 480 screen to reference units.
  const auto X = [&](float x) { return p.x((x - 320) * 2 + 960); };
  // The screen is doubled about its centre: (0, 0) lands on (320, 60) and (640, 480) on (1600,
  // 1020), which leaves equal margins on opposite sides of the 1920 x 1080 layout.
  const auto Y = [&](float y) { return p.y((y - 240) * 2 + 540); };
  for (const FeSprite& s : fe_sprites()) {
    // A font glyph's text comes back as a string.
    if (s.tw <= 32 && s.th <= 32 && fe_glyph_char(s.u, s.v, s.tw, s.th)) continue;
    // The first rectangle is the sprite's place halved to 320 x 240 units; the second is the same
    // place enlarged for output.
    c.sprite(s.x0 / 2, s.y0 / 2, s.x1 / 2, s.y1 / 2, X(s.x0), Y(s.y0), X(s.x1), Y(s.y1), -1, false, nullptr);
  }
  c.layer();
  // Each string is centred on the middle of its captured height and set at twice that height, but
  // never below 10 units: a height of 4 gives 10, not 8.
  for (const FeString& s : fe_strings())
    c.text(s.text, X(float(s.x0)), Y(float(s.y0 + s.y1) / 2), p.u(std::max(2.0f * float(s.height), 10.0f)), kWhite,
           kWhite, kFeLeft, 1);
}

// --- Machine test (pages 40 to 43) ---

struct MachineTest {
  const char* name;
  const char* label;
  const char* call;
  const char* description;
  // The needle's fixed position for this test, taken from the table and not from any run or car.
  float value;
  const char* headline;
};
// The order is shared by the columns of the overview, the cursor values and the entry pages 41 to
// 43, so entries cannot be moved on their own.
const MachineTest kMTests[3] = {
    {"0-400 m TIME TRIAL", "400", "Try the 400 meter test!!",
     "From a standing start over 400 meters: free time measurement.", 0.55f, "0-400 m"},
    {"0-1000 m TIME TRIAL", "1000", "Try the 1,000 meter test!!", "From a standing start over 1,000 meters.", 0.75f,
     "0-1000 m"},
    {"TEST YOUR MAXIMUM SPEED", "MAX", "Go for maximum speed!!",
     "Challenge the limits of your car: flat out down the test course's straight.", 0.97f, "MAXIMUM SPEED"},
};

void machine_test(FeCanvas& c) {
  // Lays out the three tests of kMTests as columns, like the licence centre, but takes the cursor
  // directly without asking whether it is live.
  const Page p{c};
  ta_frame(c, "fe_test", 0.4f, "SIMULATION MODE  /  MACHINE TEST", "MACHINE TEST");
  p.text("Test the performance of your car.  No fee required.", 96, 176, 22, kLight, kLight, kFeLeft, 1);
  ta_rail(c, 3, true);
  const int32_t lit = cursor();
  for (int j = 0; j < 3; ++j) {
    const MachineTest& t = kMTests[j];
    const bool on = lit == j;
    const float x = kColumnsLeft + float(j) * (kColumnW + kColumnGap), x1 = x + kColumnW;
    const float top = on ? 254 : 268, bottom = on ? 706 : 720;
    float wobble = 0;
    if (on) {
      p.rrect(x - 3, top - 3, x1 + 3, bottom + 3, 20, kOrange, kOrangeDark);
      p.rrect(x, top, x1, bottom, 18, kLitTop, kLitBottom);
      // The needle of the lit gauge trembles by up to 0.02 either way. The largest value, 0.97,
      // therefore reaches 0.99 and stays below 1.
      wobble = float(std::sin(double(c.frame) * 0.5) * 0.02);
    } else {
      p.rrect(x, top, x1, bottom, 18, kPanelTop, kPanelBottom);
    }
    gauge(c, p.x(x + kColumnW / 2), p.y(top + 150), p.u(108), t.label, t.value + wobble, on);
    c.layer();
    p.fitted(t.name, x + 36, top + 312, 28, kColumnW - 70, kWhite, kPale, 0, 2);
    p.wrapped(t.description, x + 36, top + 360, 20, kColumnW - 72, 34, on ? kLight : kGrey);
  }
  // The panel ends at 300 + 2 x 481.3 + 40, the right edge of the second column.
  car_panel(c, p.x(300), p.y(760), p.x(300 + 2 * kColumnW + 40), p.y(900));
  c.footer({{2, "Move"}, {0, "Select"}, {1, "Back"}});
}

}  // namespace

// The page of a single test, with its details on the left and one large button on the right.
// `test` indexes kMTests unchecked and must be 0 to 2; ta_screen_build ensures this by testing the
// page range first.
void machine_test_entry(FeCanvas& c, int test) {
  const Page p{c};
  const MachineTest& t = kMTests[test];
  ta_frame(c, "fe_test", 0.25f, "SIMULATION MODE  /  MACHINE TEST", t.name);
  ta_rail(c, 1, false);
  p.slant(300, 236, 1160, 730, 0, kPanelTop, kPanelBottom, 1.5f);
  p.rect(300, 236, 1160, 242, kOrange, kOrangeDark);
  gauge(c, p.x(990), p.y(406), p.u(118), t.label, t.value, true);
  c.layer();
  p.text(t.call, 344, 300, 22, kOrange, kOrangeLight, kFeLeft, 1);
  p.text(t.headline, 340, 374, 64, kWhite, kPale, kFeLeft, 0, 4);
  p.wrapped(t.description, 344, 446, 23, 470, 38, kLight);
  p.stat(344, 1116, 570, "COURSE", "Test Course", 26);
  p.stat(344, 1116, 640, "QUALIFICATIONS", "No restrictions on license or car type", 22);
  car_panel(c, p.x(300), p.y(760), p.x(1160), p.y(900));
  // The ENTRY button.
  const bool lit = cursor() == 0;
  // The button's centre: 1516 is halfway between its edges at 1208 and 1824.
  const float cx = 1516, cy = 528;
  if (lit) {
    p.rrect(1208 - 10, 236 - 10, 1824 + 10, 900 + 10, 28, pulse(c, 40, 50) | 0x1c70ffu, 0x141c70ffu);
    p.rrect(1208, 236, 1824, 900, 20, kOrange, kOrangeDark);
  } else {
    p.rrect(1208, 236, 1824, 900, 20, kPanelTop, kPanelBottom);
  }
  p.disc(cx, cy, 110, lit ? 0x3cffffffu : 0x18ffffffu, lit ? 0x14ffffffu : 0x08ffffffu);
  const uint32_t mark = lit ? kWhite : kLight;
  // The fourth corner repeats the first, which turns the quad into a triangle pointing right.
  c.quad(p.x(cx - 19), p.y(cy - 45), p.x(cx + 56), p.y(cy), p.x(cx - 19), p.y(cy + 45), p.x(cx - 19), p.y(cy - 45),
         mark, mark, 0);
  c.layer();
  p.text("ENTRY", cx, cy + 180, 46, lit ? kWhite : kLight, lit ? 0xffd2e6ffu : kGrey, kFeCentre, 0, 3);
  const uint32_t note = lit ? 0xffdcecffu : kGrey;
  p.text("Drive the test", cx, cy + 232, 20, note, note, kFeCentre, 1);
  c.footer({{2, "Move"}, {0, "Select"}, {1, "Back"}});
}

namespace {

// --- Car wash (page 49) ---

// The car record last seen, its dirt then, and the frame a wash was seen to
// finish: the animation runs on from the wash, across page visits.
uint32_t last_entry = 0;
// Only means something together with last_entry: it is the dirt of that record and no other.
bool was_dirty = false;
Stamp washed_at = kNever;

constexpr uint64_t kWashShowFrames = 180;
constexpr int kBubbles = 46;

void wash_show(const Page& p, uint64_t t) {
  // `t` counts frames since the wash and must be below kWashShowFrames; past that the fade would
  // go negative before its conversion to unsigned.
  const float f = float(t) / kWashShowFrames;
  // Full strength for the first 135 frames, then a straight fade: about half at frame 157 and zero
  // at 180.
  const float a = f < 0.75f ? 1 : (1 - f) * 4;
  const uint32_t A = uint32_t(int(150 * a));
  for (int j = 0; j < kBubbles; ++j) {
    // The fractional part of a scaled sine gives each bubble number two fixed, scattered values
    // from 0 up to 1. They come out the same every frame, so a bubble keeps its size and path
    // without anything being stored.
    const double h1 = std::fabs(std::sin(12.9898 * j) * 43758.547), h2 = std::fabs(std::sin(78.233 * j) * 12345.678);
    const float r1 = float(h1 - std::floor(h1)), r2 = float(h2 - std::floor(h2));
    // Bubbles start between 664 and 832 and rise 1.92 to 4.48 units a frame. Bubble 0 has both
    // values zero, so it starts at 832 and climbs at the slowest rate.
    const float y = 300 + 560 * (0.95f - 0.3f * r2) - (0.6f + 0.8f * r1) * 3.2f * float(t);
    if (y < 260) continue;
    const float x = 428 + 864 * r1 + 12 * std::sin(float(j) + 0.05f * float(t)), r = 10 + 26 * r2;
    // Three discs make a bubble: a rim 2 wider, a much fainter body over it and a small highlight
    // to the upper left.
    p.disc(x, y, r + 2, A << 24 | 0xfff0dcu, A << 24 | 0xffd2a0u);
    p.disc(x, y, r, (A / 4) << 24 | 0xffbe78u, (A / 3) << 24 | 0xffe6c8u);
    p.disc(x - 0.35f * r, y - 0.35f * r, 0.25f * r, A << 24 | 0xffffffu, A << 24 | 0xffffffu);
  }
  // The banner also fades in over its first 12 frames: at frame 6 its alpha is 120 of 240.
  const uint32_t B = uint32_t(int(240 * a * std::min(float(t) / 12, 1.0f)));
  p.slant(540, 890, 1180, 966, 14, B << 24 | 0xffaa28u, B << 24 | 0xc86e14u, 0);
  p.text("SPARKLING CLEAN", 867, 928, 40, B << 24 | 0xffffffu, B << 24 | 0xfff0dcu, kFeCentre, 0, 2);
}

void car_wash(FeCanvas& c) {
  const Page p{c};
  ta_frame(c, "fe_wash", 0.1f, "SIMULATION MODE  /  CAR WASH", "CAR WASH");
  ta_rail(c, 1, false);
  // The halfword is sign-extended, so 0xffff becomes -1 and counts as no car.
  const int32_t index = int16_t(lhu(kTamenuCareer + kCareerCar));
  const uint32_t count = lhu(kTamenuCareer + kCareerCarCount);
  const bool valid = index >= 0 && index <= 99 && count >= 1 && count <= 100;
  // Without a valid car the entry is 0, and the dirt test below stops at `valid` before it could
  // read from that address.
  const uint32_t entry = valid ? kTamenuCareer + kCareerGarage + kGarageCarSize * uint32_t(index) : 0;
  const bool dirty = valid && int16_t(lhu(entry + kGarageDirtLevel)) != 0;
  const bool lit = g_wash_on ? cursor() == 0 : dirty;
  // While g_wash_on is set, the already-clean notice follows g_wash_clean_in and not the present
  // dirt, so dirt dropping to zero does not by itself bring it up.
  const bool clean_in = g_wash_on ? g_wash_clean_in : !dirty;

  // A 240 x 140 part of the game's picture, enlarged four times both ways to 960 x 560.
  c.game(40, 36, 280, 176, p.x(380), p.y(300), p.x(1340), p.y(860));
  c.layer();
  // A wash is recognised by the same record being dirty on the last drawn frame and clean on this
  // one. Comparing the record keeps a change from a dirty car to a clean one from counting. The
  // test must come before the two stores below, which overwrite what it compares.
  if (valid && !dirty && entry == last_entry && was_dirty) washed_at = c.frame;
  last_entry = entry;
  was_dirty = dirty;
  if (washed_at != kNever && c.frame - washed_at < kWashShowFrames) wash_show(p, c.frame - washed_at);
  if (valid && clean_in) {
    p.slant(540, 890, 1180, 966, 14, 0xeb3c2c24u, 0xeb261b16u, 1.5f);
    p.text("YOUR CAR IS ALREADY CLEAN", 867, 928, 34, kWhite, kPale, kFeCentre, 0, 2);
  }
  c.layer();
  p.slant(1354, 236, 1824, 900, 0, kPanelTop, kPanelBottom, 1.5f);
  p.rect(1354, 236, 1824, 242, 0xffffaa28u, 0xffc86e14u);
  p.text("ONE WASH", 1394, 286, 18, kGrey, kGrey, kFeLeft, 1);
  p.text("50 Cr.", 1392, 344, 52, kWhite, kPale, kFeLeft, 0, 3);
  // Already in pixels, unlike the other positions here, because WashLines is given pixels; hence
  // p.u() for the 46 added when a car's name takes the first line.
  float y = p.y(416);
  const FeTaCar car = fe_ta_current_car();
  if (car.found) {
    p.fitted(car.name, 1394, 416, 26, 390, kLight, kLight, 1);
    y += p.u(46);
  }
  // The panel's left is 40 short of the lines.
  WashLines line{c, p.x(1354), p.x(1354 + 470), y, dirty ? 0xff00baffu : kGrey};
  if (dirty) {
    line("Dirty:");
    line("a wash brings back its shine.");
  } else {
    line(car.found ? "Clean: nothing to wash." : "No car to wash.");
  }
  const float bx = 1589, by = 670;
  if (dirty && lit) p.disc(bx, by, 175.5f, pulse(c, 50, 60) | 0xffaa28u, 0x00ffaa28u);
  // Three states: dirty and selected, dirty only, and clean. A clean car greys the button even
  // when the cursor is on it.
  const uint32_t ring = dirty && lit ? 0xffffc850u : dirty ? 0xffdc8c28u : 0xff6e605au;
  p.disc(bx, by, 136, ring, ring);
  if (dirty && lit)
    p.disc(bx, by, 130, 0xfff0961eu, 0xffbe5a0au);
  else if (dirty)
    p.disc(bx, by, 130, 0xff6e3c12u, 0xff3c1e08u);
  else
    p.disc(bx, by, 130, 0xff28201eu, 0xff161110u);
  icon(c, Icon::Wash, p.x(bx), p.y(640), p.u(70), dirty ? kWhite : 0xff766660u);
  c.layer();
  p.text("WASH", bx, 736, 40, dirty ? kWhite : 0xff766660u, dirty ? 0xffffecd2u : 0xff766660u, kFeCentre, 0, 2);
  c.footer({{2, "Move"}, {0, "Wash"}, {1, "Back"}});
}

}  // namespace

// --- Licence test lists (pages 9 to 11) ---

std::string ta_time_text(const std::string& captured) {
  // Blanks are dropped, the first colon becomes a minute mark and later ones a point: "1:23:456"
  // gives "1'23.456". Empty text stays empty.
  std::string out;
  bool first = true;
  for (char ch : captured) {
    if (ch == ' ') continue;
    if (ch == ':') {
      out += first ? '\'' : '.';
      first = false;
    } else {
      out += ch;
    }
  }
  return out;
}

// Recovers the times from the strings the game drew, by matching their height on the screen to the
// rows of its item list. If the list is not a test list or cannot be read, all times come back
// empty.
LicenceTimes ta_licence_times() {
  LicenceTimes out;
  if (lw(kPointerItemCount) != kTestListItems) return out;
  const uint32_t list = lw(kPointerItems);
  // The pointer comes from guest memory, so the whole run of rows is checked before any is read.
  if (!readable(list, kTestsPerClass * kItemBytes)) return out;
  int32_t top[kTestsPerClass], bottom[kTestsPerClass];
  for (uint32_t k = 0; k < kTestsPerClass; ++k) {
    const uint32_t item = list + k * kItemBytes;
    top[k] = int32_t(lhu(item + kItemY));
    bottom[k] = top[k] + int32_t(lhu(item + kItemH));
  }
  for (const FeString& s : fe_strings()) {
    if (s.x0 < 420) continue;  // the page's left side: names, not times
    // The middle of the string is compared, so text slightly taller than its row or offset from it
    // still matches.
    const int32_t centre = (s.y0 + s.y1) / 2;
    bool matched = false;
    for (uint32_t k = 0; k < kTestsPerClass; ++k)
      if (centre >= top[k] && centre <= bottom[k]) {
        // The loop does not stop at a match: a middle on an edge shared by two rows fills both,
        // and a later string on the same row replaces an earlier one.
        out.test[k] = s.text;
        matched = true;
      }
    // Text below the last row is the total. This relies on the rows being listed from top to
    // bottom; text above or between them is ignored.
    if (!matched && centre > bottom[kTestsPerClass - 1]) out.total = s.text;
  }
  return out;
}

namespace {
// "B-1" ... "IA-8".
std::string test_code(const Licence& lic, int test) { return std::string(lic.short_name) + '-' + char('1' + test); }
}  // namespace

void licence_tests(FeCanvas& c, int cls) {
  // One licence's list: the chosen test's details on the left and a card for each test on the
  // right. `cls` must be 0 to 2, as it indexes kLic and g_lic_test and gives the page number.
  const Page p{c};
  const Licence& lic = kLic[cls];
  const uint32_t page = kFirstTestList + uint32_t(cls);
  ta_frame(c, "fe_licence", 0.55f, "SIMULATION MODE  /  LICENSE CENTER", lic.full);
  ta_rail(c, 8, false);
  const int32_t remembered = g_lic_test[size_t(cls)];
  // The live cursor wins. Before it is live, a return to this same list shows the test remembered
  // for the class, if in range, and any other arrival starts on the first, so the highlight does
  // not jump through a stale cursor.
  const int32_t s = steady(page)                                                  ? cursor()
                    : g_lic_last == int32_t(page) && remembered >= 0 && remembered < int32_t(kTestsPerClass) ? remembered
                                                                                  : 0;
  const LicenceTimes times = ta_licence_times();

  p.slant(300, 236, 770, 900, 0, kPanelTop, kPanelBottom, 1.5f);
  p.rect(300, 236, 770, 242, class_accent(cls), class_accent_dark(cls));
  ta_lic_badge(c, cls, p.x(535), p.y(386), p.u(210), false);
  c.layer();
  p.text("LICENSE TESTS", 340, 536, 18, kOrange, kOrangeLight, kFeLeft, 1);
  // The cursor can hold a value that is no test, so this check guards the lookups in lic.tests and
  // times.test; otherwise the licence's description is shown.
  if (s >= 0 && s <= 7) {
    p.text(test_code(lic, s), 340, 592, 48, kWhite, kPale, kFeLeft, 0, 3);
    p.wrapped(lic.tests[s], 340, 656, 26, 390, 40, kLight);
    p.stat(340, 730, 750, "YOUR TIME", ta_time_text(times.test[size_t(s)]), 26);
  } else {
    p.wrapped(lic.description, 340, 596, 22, 390, 38, kLight);
  }
  p.stat(340, 730, 830, "TOTAL TIME", ta_time_text(times.total), 26);

  // One award byte a test, kTestsPerClass bytes a class, the classes one after another.
  const uint32_t awards = kTamenuCareer + kCareerLicences + kTestsPerClass * uint32_t(cls);
  for (int k = 0; k < int(kTestsPerClass); ++k) {
    const bool on = k == s;
    // Rows are 66 high at a pitch of 78, which leaves gaps of 12. The selected card starts 18
    // further right, while its time and trophy stay in their columns.
    const float y = 236 + 78 * float(k), x = on ? 828 : 810;
    c.card(p.x(x), p.y(y), p.x(1824), p.y(y + 66), on, false, class_accent(cls));
    const std::string code = test_code(lic, k);
    const uint32_t code_ink = on ? 0xff4c403cu : kGrey, name_ink = on ? kInk : kWhite;
    p.text(code, x + 52, y + 33, 20, code_ink, code_ink, kFeLeft, 1);
    p.text(lic.tests[k], x + 130, y + 33, 25, name_ink, name_ink, kFeLeft, 1);
    const std::string time = ta_time_text(times.test[size_t(k)]);
    // A time containing a dash is a blank one and is drawn in the dimmer ink of the test's code.
    const uint32_t time_ink = time.find('-') != std::string::npos ? code_ink : name_ink;
    p.text(time, 1784, y + 33, 25, time_ink, time_ink, kFeRight, 1);
    // A byte above 3 is shown as award 0, which keeps the trophy's index in range.
    const uint32_t award = lbu(awards + uint32_t(k));
    ta_hd_trophy(c, award <= 3 ? int(award) : 0, p.x(1574), p.y(y + 33), p.u(56.76f), 255);
    c.layer();
  }
  c.footer({{3, "Choose"}, {0, "Take the test"}, {1, "Back"}});
}

void ta_screen_build(FeCanvas& c) {
  // The dealer and race builders are asked first, in that order, and a true result from either
  // ends the build. The chain below sees only pages both declined.
  if (ta_dealer_build(c) || ta_race_build(c)) return;
  // The page as the screen choice read it, without the page code above it.
  const uint32_t page = lhu(kPageId);
  // Each range test also bounds the index passed on, since the licence list and test entry
  // builders do not check theirs. Any unlisted page falls to passthrough.
  if (page == kLicenceCentre)
    licence_centre(c);
  else if (page >= kFirstTestList && page <= kLastTestList)
    licence_tests(c, int(page - kFirstTestList));
  else if (page == kMachineTest)
    machine_test(c);
  else if (page >= kFirstTestEntry && page <= kLastTestEntry)
    machine_test_entry(c, int(page - kFirstTestEntry));
  else if (page == kCarWash)
    car_wash(c);
  else if (page == kNotice)
    licence_notice(c);
  else
    passthrough(c);
}

// Forgets the last car and any running animation. With last_entry at 0, the next drawn frame
// cannot be taken for the end of a wash.
void ta_wash_page_reset() {
  last_entry = 0;
  was_dirty = false;
  washed_at = kNever;
}

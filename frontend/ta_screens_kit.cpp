// The career HD screens' drawing kit and page chrome: pictograms, medals,
// metal colours, dials, the car panel and the car wash's lines; the career
// pages' backdrop, header, money and car strip, the destination rail and its
// caption, the licence badge, the page cursor and the licence tables.
#include "frontend/ta_screens_kit.h"

#include <algorithm>
#include <cmath>

#include "frontend/fe_cars.h"
#include "frontend/fe_home.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

const uint32_t kAwardCol[4] = {0xff8c7e78u, 0xff4680d6u, 0xffe4d6ceu, 0xff28c4ffu};
const uint32_t kAwardCol2[4] = {0xff4a403cu, 0xff1e4282u, 0xff928078u, 0xff0078bau};
const char* const kAward[4] = {"NOT YET CLEARED", "BRONZE", "SILVER", "GOLD"};
const MetalShades kMetal[5] = {
    {{40, 44, 54}, {118, 124, 140}},   // none
    {{78, 34, 12}, {240, 160, 104}},   // bronze
    {{70, 76, 90}, {242, 246, 252}},   // silver
    {{104, 56, 2}, {255, 216, 86}},    // gold
    {{92, 10, 8}, {255, 110, 84}},     // red
};

const Licence kLic[3] = {
    {"B-CLASS LICENSE",
     "B",
     "Starting, stopping and the basics of cornering. The first license: every race needs one.",
     {"Starting and stopping 1", "Starting and stopping 2", "Basics of cornering 1", "Basics of cornering 2",
      "Basics of cornering 3", "Basics of multiple cornering 1", "Basics of multiple cornering 2",
      "B-Class License final test"},
     'B'},
    {"A-CLASS LICENSE",
     "A",
     "Practical cornering, runs through several corners in a row and advanced techniques.",
     {"Practical cornering 1", "Practical cornering 2", "Practical cornering 3", "Handling multiple corners 1",
      "Handling multiple corners 2", "Handling multiple corners 3", "Advanced techniques",
      "A-Class License final test"},
     'A'},
    {"INTERNATIONAL A-CLASS LICENSE",
     "IA",
     "A time trial on each of seven circuits, then the final test: the license for the top races.",
     {"High Speed Ring time trial", "SS Route 5 time trial", "Grand Valley time trial", "Deep Forest time trial",
      "Autumn Ring time trial", "Trial Mountain time trial", "SS Route 11 time trial",
      "IA-Class License final test"},
     'I'},
};

RailTag g_rail_tag;

namespace {

constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kDetail = 0xff28201eu;  // the pictograms' dark details
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
constexpr uint32_t kLogoDisc = 0xff201816u, kLogoDiscRim = 0xff0f0b0au;
constexpr uint32_t kTickLight = 0xfff2eae6u;

// Every coordinate a picture is placed by is a number: a NaN or infinite one
// would only spread into the items.
bool finite(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// A triangle as a quad whose fourth corner repeats the first.
void tri(FeCanvas& c, float ax, float ay, float bx, float by, float cx, float cy, uint32_t colour) {
  c.quad(ax, ay, bx, by, cx, cy, ax, ay, colour, colour, 0);
}

void map_icon(FeCanvas& c, float x, float y, float u, uint32_t colour) {
  const float pw = 34.0f / 3;
  for (int k = 0; k < 3; ++k) {
    const float l = x + (-17 + pw * float(k)) * u, r = x + (-17 + pw * float(k + 1)) * u;
    // The outer panels hang lower on the left, the middle one on the right.
    const float lt = k == 1 ? -15 : -9, rt = k == 1 ? -9 : -15;
    c.quad(l, y + lt * u, r, y + rt * u, r, y + (rt + 26) * u, l, y + (lt + 26) * u, colour, colour, 0);
  }
  c.disc(x + 3 * u, y - 4 * u, 6 * u, kDetail, kDetail);
  c.disc(x + 3 * u, y - 4 * u, 3 * u, kOrange, kOrange);
}

void race_icon(FeCanvas& c, float x, float y, float u, uint32_t colour) {
  c.line(x - 15 * u, y - 16 * u, x - 15 * u, y + 18 * u, 3 * u, colour);
  static const int kFilled[6][2] = {{0, 0}, {2, 0}, {1, 1}, {3, 1}, {0, 2}, {2, 2}};
  for (const auto& sq : kFilled) {
    const float sx = x + (-13 + 7 * float(sq[0])) * u, sy = y + (-16 + 7 * float(sq[1])) * u;
    c.rect(sx, sy, sx + 7 * u, sy + 7 * u, colour, colour);
  }
  c.line(x - 13 * u, y - 16 * u, x + 15 * u, y - 16 * u, 1.2f * u, colour);
  c.line(x - 13 * u, y + 5 * u, x + 15 * u, y + 5 * u, 1.2f * u, colour);
  c.line(x + 15 * u, y - 16 * u, x + 15 * u, y + 5 * u, 1.2f * u, colour);
}

void home_icon(FeCanvas& c, float x, float y, float u, uint32_t colour) {
  tri(c, x, y - 18 * u, x + 19 * u, y - 2 * u, x - 19 * u, y - 2 * u, colour);
  c.rect(x - 13 * u, y - 3 * u, x + 13 * u, y + 16 * u, colour, colour);
  c.rect(x - 4 * u, y + 4 * u, x + 4 * u, y + 16 * u, kDetail, kDetail);
}

void wash_icon(FeCanvas& c, float x, float y, float u, uint32_t colour) {
  static const float kDrops[3][3] = {{-7, 2, 9}, {10, -6, 6}, {9, 12, 4.5f}};
  for (const auto& d : kDrops) {
    const float cx = x + d[0] * u, cy = y + d[1] * u, r = d[2] * u;
    tri(c, cx, cy - 1.7f * r, cx + 0.8f * r, cy - 0.3f * r, cx - 0.8f * r, cy - 0.3f * r, colour);
    c.disc(cx, cy, r, colour, colour);
  }
}


// --- Page chrome ---

constexpr const char* kRailCaptions[4] = {"EXIT", "MAP", "GO RACE", "MY HOME"};
constexpr Icon kRailIcons[4] = {Icon(0), Icon::Map, Icon::Race, Icon::Home};

void frame(FeCanvas& c, const char* art, float dim, const std::string& label, const std::string& title) {
  const float s = c.scale, L = c.left, R = c.right, H = c.h;
  c.title = "TORVI ANCALA  SIMULATION";
  c.backdrop(art ? art : "", dim);
  // From the window's left edge, not the band's.
  c.quad(0, 0, L + 420 * s, 0, L + 300 * s, H, 0, H, 0x78000000u, 0x96000000u, 120 * s);
  c.header(label, title, "");
  const float xr = R - 96 * s;
  c.text("CREDITS", xr, 58 * s, 16 * s, kGrey, kGrey, kFeRight, 1);
  const float money = c.text(fe_credits_text(lw(kTamenuCareer + kCareerMoney)), xr, 96 * s, 34 * s, kWhite,
                             kLight, kFeRight, 0, 0, 2 * s);
  const float x_day = xr - std::max(c.text_w("CREDITS", 16 * s, 1), money) - 56 * s;
  c.text("DAY", x_day, 58 * s, 16 * s, kGrey, kGrey, kFeRight, 1);
  c.text(std::to_string(lw(kTamenuCareer + kCareerDay)), x_day, 96 * s, 34 * s, kWhite, kLight, kFeRight, 0, 0,
         2 * s);
  const FeTaCar car = fe_ta_current_car();
  if (!car.found) return;
  const float name = c.text(car.name, xr, 138 * s, 18 * s, kLight, kLight, kFeRight, 1);
  if (car.logo) c.logo(car.logo, xr - name - 26 * s, 138 * s, 34 * s, kWhite);
}

// The lit button: the page's cursor while the page is steady, else the
// entry the page step will restore (the licence centre's class, a test
// list's remembered test), so the rail does not flicker on the way in.
int rail_index() {
  const uint32_t page = lhu(kPageId);
  const int32_t cursor = int32_t(lw(kPointerCurrent));
  const bool steady =
      page == g_page_id && g_page_frame != kNever && ta_now() - g_page_frame < kPageSteadyFrames;
  if (steady) return cursor;
  const bool from_list = g_lic_last >= int32_t(kFirstTestList) && g_lic_last <= int32_t(kLastTestList);
  if (page == kLicenceCentre) return from_list ? std::max(g_lic_class, 0) : 0;
  if (page >= kFirstTestList && page <= kLastTestList) {
    const int32_t t = g_lic_test[page - kFirstTestList];
    return t >= 0 && t < int32_t(kTestsPerClass) && g_lic_last == int32_t(page) ? t : 0;
  }
  return cursor;
}

void rail(FeCanvas& c, int n, bool full) {
  const float s = c.scale, x = c.left + 130 * s, r = 34 * s;
  const int e = rail_index();
  for (int k = 0; k < (full ? 4 : 1); ++k) {
    const float y = (268 + 92 * float(k)) * s;
    const bool lit = int64_t(e) == int64_t(n) + k;
    if (lit) {
      c.disc(x, y, 1.7f * r, 0x461c70ffu, 0x001c70ffu);
      c.disc(x, y, r + 4 * s, kOrange, kOrange);
      if (k > 0) c.disc(x, y, r, 0xfffffbfau, 0xffe8dad4u);
      g_rail_tag = {kRailCaptions[k], x + r, y};
    } else if (k > 0) {
      c.disc(x, y, r + 2 * s, 0x28ffffffu, 0x28ffffffu);
      c.disc(x, y, r, 0xeb201816u, 0xeb0f0b0au);
    }
    if (k == 0)
      fe_ta_exit_icon(c, x, y, r, 255);
    else
      icon(c, kRailIcons[k], x, y, 0.8f * r, lit ? 0xff181210u : kLight);
  }
}

void lic_badge(FeCanvas& c, int cls, float x, float y, float size, bool dimmed) {
  if (!finite(x, y, size)) return;
  const uint32_t A = (dimmed ? 0x96u : 0xffu) << 24;
  const float h = size / 2, rad = 0.14f * size;
  const bool blue = cls == 0;
  c.rrect(x - h, y - 0.78f * h, x + h, y + 0.78f * h, rad, A | (blue ? 0xd65c1cu : 0x2824dcu),
          A | (blue ? 0x782c0cu : 0x140e82u));
  if (cls != 2) {
    c.text(blue ? "B" : "A", x, y, 0.62f * size, A | 0xffffffu, A | 0xe8dcd6u, kFeCentre, 0, 0, 0.02f * size);
    return;
  }
  c.rrect(x - 0.9f * h, y - 0.68f * h, x + 0.9f * h, y + 0.68f * h, 0.098f * size, A | 0xfcfafau, A | 0xdcd2ceu);
  c.text("A", x, y - 0.08f * h, 0.52f * size, A | 0x322a28u, A | 0x0e0b0au, kFeCentre, 0);
  // The small word sits a little below half way down the lower half: there
  // the letter's foot (0.22 size below the centre) stays clear of its top.
  // It keeps within the inner plate (0.9 size wide) less 0.05 size a side,
  // shrunk when the face draws it wider.
  const float word = 0.07f * size, wide = c.text_w("INTERNATIONAL", word, 1), room = 0.8f * size;
  c.text("INTERNATIONAL", x, y + 0.54f * h, wide > room ? word * room / wide : word, A | 0x2824dcu, A | 0x2824dcu,
         kFeCentre, 1);
}

}  // namespace

void icon(FeCanvas& c, Icon kind, float x, float y, float size, uint32_t colour) {
  if (!finite(x, y, size)) return;
  const float u = size / 30;
  switch (kind) {
    case Icon::Map: map_icon(c, x, y, u, colour); break;
    case Icon::Race: race_icon(c, x, y, u, colour); break;
    case Icon::Home: home_icon(c, x, y, u, colour); break;
    case Icon::Wash: wash_icon(c, x, y, u, colour); break;
    default: break;  // the other pages draw their own pictograms
  }
}

void medal(FeCanvas& c, int grade, float x, float y, float r) {
  if (!finite(x, y, r)) return;
  if (grade < 1 || grade > 3) {
    c.disc(x, y, r, 0x2effffffu, 0x2effffffu);
    c.disc(x, y, r - 3 * c.scale, 0xe616100eu, 0xe616100eu);
    return;
  }
  static const uint32_t kRibbon[4] = {0, 0xff508c28u, 0xffd65c1cu, 0xff2824dcu};
  const uint32_t ribbon = kRibbon[grade];
  c.quad(x - 0.75f * r, y - 1.9f * r, x - 0.15f * r, y - 1.9f * r, x + 0.25f * r, y - 0.4f * r, x - 0.35f * r,
         y - 0.4f * r, ribbon, ribbon, 0);
  c.quad(x + 0.15f * r, y - 1.9f * r, x + 0.75f * r, y - 1.9f * r, x + 0.35f * r, y - 0.4f * r, x - 0.25f * r,
         y - 0.4f * r, ribbon, ribbon, 0);
  c.disc(x, y, r, kAwardCol[grade], kAwardCol2[grade]);
  c.disc(x, y, 0.74f * r, kAwardCol2[grade], kAwardCol[grade]);
}

MetalLight metal_light(float t_in) {
  const double t = std::isnan(t_in) ? 0.0 : std::clamp(double(t_in), -1.0, 1.0);
  const double f = std::max(0.0, -0.5 * t + 0.866 * std::sqrt(std::max(0.0, 1 - t * t)));
  const double h = (t - 0.28) / 0.16;
  // The powers are the dearest part of a colour; where their result is
  // known (0 facing left, a highlight below the cut) they are not taken.
  const double dip = std::exp(-h * h), rim = t > 0 ? std::pow(t, 5) : 0.0;
  // A highlight this faint adds under 1e-9 to a channel; left as it is, its
  // subnormal products would cost more than the whole colour. 0.37^28 is
  // below the cut, so no lesser f needs the power.
  const double highlight = f < 0.37 ? 0.0 : std::pow(f, 28);
  return {std::clamp(0.92 * f * f + 0.08 - 0.42 * dip + 0.38 * rim, 0.0, 1.0), highlight < 1e-12 ? 0.0 : highlight};
}

uint32_t metal_col(int kind, float t, float shade, int alpha, float lum) {
  return metal_mix(kind, metal_light(t), shade, alpha, lum);
}

void gauge(FeCanvas& c, float x, float y, float r, const char* label, float value, bool active) {
  if (!finite(x, y, r)) return;
  const float s = c.scale;
  constexpr float kStart = 2.356193f, kSweep = 4.712385f;
  c.disc(x, y, r + 4 * s, 0x32ffffffu, 0x32ffffffu);
  c.disc(x, y, r, 0xff241c1au, 0xff0c0908u);
  for (int i = 0; i <= 20; ++i) {
    const float a = kStart + float(i) * kSweep / 20, ca = std::cos(a), sa = std::sin(a);
    const bool major = i % 5 == 0;
    const float inner = major ? 0.74f * r : 0.82f * r;
    c.line(x + inner * ca, y + inner * sa, x + 0.9f * r * ca, y + 0.9f * r * sa, (major ? 4 : 2) * s,
           i <= 15 ? kTickLight : 0xff3246ffu);
  }
  if (std::isfinite(value)) {
    const float a = kStart + value * kSweep, ca = std::cos(a), sa = std::sin(a);
    c.line(x - 0.12f * r * ca, y - 0.12f * r * sa, x + 0.78f * r * ca, y + 0.78f * r * sa, 5 * s,
           active ? kOrange : 0xff3c50ffu);
  }
  c.disc(x, y, 0.1f * r, kTickLight, 0xffb4a6a0u);
  if (label) c.text(label, x, y + 0.48f * r, 0.24f * r, kWhite, kLight, kFeCentre, 0);
}

void car_panel(FeCanvas& c, float x0, float y0, float x1, float y1) {
  if (!finite(x0, y0, x1) || !std::isfinite(y1)) return;
  const float s = c.scale;
  c.slant(x0, y0, x1, y1, 0, kPanelTop, kPanelBottom, 1.5f * s);
  c.rect(x0, y0, x0 + 8 * s, y1, kOrange, kOrangeDark);
  c.text("YOUR CAR", x0 + 40 * s, y0 + 40 * s, 18 * s, kGrey, kGrey, kFeLeft, 1);
  float tx = x0 + 40 * s;
  const float m = (y0 + y1) / 2 + 16 * s;
  const FeTaCar car = fe_ta_current_car();
  if (!car.found) {
    c.text("No car", tx, m, 36 * s, kWhite, kLight, kFeLeft, 0);
    return;
  }
  if (car.logo) {
    c.disc(tx + 44 * s, m, 46 * s, kLogoDisc, kLogoDiscRim);
    c.logo(car.logo, tx + 44 * s, m, 74 * s, kWhite);
    tx += 112 * s;
  }
  // Shrunk to the room left, never enlarged.
  const float room = x1 - 40 * s - tx, wide = c.text_w(car.name, 36 * s, 0);
  const float size = wide > room ? std::max(room, 0.0f) / wide * 36 * s : 36 * s;
  c.text(car.name, tx, m - 12 * s, size, kWhite, 0xffeadad2u, kFeLeft, 0, 0, 2 * s);
  c.text(car.name2, tx + 2 * s, m + 30 * s, 20 * s, kLight, kLight, kFeLeft, 1);
}

float WashLines::operator()(const char* text) {
  const float s = c.scale;
  if (text && *text) {
    const float wide = c.text_w(text, 21 * s, 1), room = right - left - 80 * s;
    const float size = room < wide ? std::max(room, 0.0f) / wide * 21 * s : 21 * s;
    c.text(text, left + 40 * s, y, size, colour, colour, kFeLeft, 1);
  }
  y += 32 * s;
  return y;
}

void ta_frame(FeCanvas& c, const char* art, float dim, const std::string& label, const std::string& title) {
  frame(c, art, dim, label, title);
}

void ta_rail(FeCanvas& c, int n, bool full) { rail(c, n, full); }

void ta_rail_flush(FeCanvas& c) {
  if (!g_rail_tag.text) return;
  const float s = c.scale, x = g_rail_tag.x, y = g_rail_tag.y;
  const std::string caption = g_rail_tag.text;
  g_rail_tag = {};
  c.layer();  // above everything the page drew
  const float w = c.text_w(caption, 18 * s, 1);
  c.slant(x + 14 * s, y - 17 * s, x + 14 * s + w + 30 * s, y + 17 * s, 6 * s, 0xf5fffbfau, 0xf5e8dad4u, 0);
  c.text(caption, x + 30 * s, y, 18 * s, 0xff181210u, 0xff181210u, kFeLeft, 1);
}

void ta_lic_badge(FeCanvas& c, int cls, float x, float y, float size, bool dimmed) {
  lic_badge(c, cls, x, y, size, dimmed);
}

int ta_cursor() { return int(int32_t(lw(kPointerCurrent))); }

LicenceTest licence_from_title(const std::string& title) {
  const size_t slash = title.find('/');
  const std::string code = slash == std::string::npos ? title : title.substr(slash + 1);
  LicenceTest out;
  out.cls = code.rfind("IA", 0) == 0 ? 2 : code.rfind("A", 0) == 0 ? 1 : 0;
  const size_t dash = code.find('-');
  if (dash == std::string::npos) return out;
  int value = 0;
  for (size_t i = dash + 1; i < code.size() && code[i] >= '0' && code[i] <= '9'; ++i)
    value = std::min(value * 10 + (code[i] - '0'), 1000);  // anything past 8 is the last test
  out.test = value < 1 ? 0 : std::min(value, 8) - 1;
  return out;
}

LicenceTest brief_licence() { return licence_from_title(g_brief_shown.title); }

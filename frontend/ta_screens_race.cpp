// The race executable's screens after a paid career race, redrawn from what
// their hooks copied this frame: the finishing place and the prize money
// counted into the credits, the series championship, and the prize car or
// bonus item. The pages keep nothing and write no guest memory; each fades
// in on the game screen's own frame counter, so it pauses and restarts
// with the game's screen.
#include "frontend/ta_screens_race.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frontend/fe_cars.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "game/common/engine/game_data_file.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u;
constexpr uint32_t kPanelTop = 0xe816100eu, kPanelBottom = 0xf20a0706u;
// Colours without their alpha, which the fades give.
constexpr uint32_t kOrangeRgb = 0x1c70ffu, kOrangeLightRgb = 0x5096ffu;
constexpr uint32_t kGoldRgb = 0x82d6ffu, kGoldDarkRgb = 0x3caaffu;
constexpr uint32_t kWhiteRgb = 0xffffffu, kPaleRgb = 0xeadad2u, kLightRgb = 0xe8dcd6u, kGreyRgb = 0xae9e96u;
constexpr uint32_t kRayRgb = 0x56d8ffu;

// The race executable's car data: the code table (6-byte entries of five
// letters and a zero from 32 bytes in) and the length-prefixed names in
// the same order.
constexpr uint32_t kCodesCell = kTamainGameData + kGdCarCodes;
constexpr uint32_t kNamesCell = kTamainGameData + kGdCarNames;
constexpr uint32_t kCodesHead = 32, kCodeBytes = 6, kCodeLetters = 5;
constexpr uint32_t kCarCodes = 344;

// The car picture: the art's 560 x 264 at 300 high.
constexpr float kCarW = 636.36f, kCarHalf = 318.18f;

// The page laid out in reference units.
struct Page {
  FeCanvas& c;
  float x(float X) const { return c.left + X * c.scale; }
  float y(float Y) const { return Y * c.scale; }
  float u(float S) const { return S * c.scale; }
  void rect(float x0, float y0, float x1, float y1, uint32_t a, uint32_t b) const {
    c.rect(x(x0), y(y0), x(x1), y(y1), a, b);
  }
  void disc(float X, float Y, float r, uint32_t a, uint32_t b) const { c.disc(x(X), y(Y), u(r), a, b); }
  void text(const std::string& s, float X, float Y, float size, uint32_t a, uint32_t b, int align, int font,
            float shadow = 0) const {
    c.text(s, x(X), y(Y), u(size), a, b, align, font, 0, u(shadow));
  }
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// An alpha of k x v (v 0 ... 1) over a colour without its own.
uint32_t alpha(float k, float v, uint32_t rgb) { return uint32_t(std::clamp(int(k * v), 0, 255)) << 24 | rgb; }
// The colour at fade v: its alpha int(255 v).
uint32_t faded(float v, uint32_t rgb) { return alpha(255, v, rgb); }

// n rays of length r from (x, y), each `spread` radians wide, turning
// `turn` radians a second with the canvas's frame, `flat` their vertical
// scale; from `colour` at the centre to `colour2` at the tips.
void rays(const Page& p, float x, float y, float r, int n, double turn, double spread, float flat, uint32_t colour,
          uint32_t colour2) {
  const float cx = p.x(x), cy = p.y(y), R = p.u(r);
  const double spin = double(p.c.frame) / 60 * turn;
  for (int i = 0; i < n; ++i) {
    const double a = i * 2 * std::numbers::pi / n + spin, b = a + spread;
    p.c.quad(cx, cy, cx, cy, cx + R * float(std::cos(b)), cy + flat * R * float(std::sin(b)),
             cx + R * float(std::cos(a)), cy + flat * R * float(std::sin(a)), colour, colour2, 0);
  }
}

// The frame both kinds of page share, its panel from `top` to `bottom`.
void page_frame(FeCanvas& c, const char* title, float top, float bottom) {
  const Page p{c};
  c.title = "TORVI ANCALA  SIMULATION";
  c.backdrop("fe_race", 0.62f);
  c.header("SIMULATION MODE  /  GO RACE", title, "");
  c.slant(p.x(200), p.y(top), p.x(1720), p.y(bottom), 0, kPanelTop, kPanelBottom, p.u(1.5f));
  p.rect(200, top, 1720, top + 6, kOrange, kOrangeDark);
  c.layer();
}

void continue_footer(FeCanvas& c) { c.footer({{0, "Continue"}}); }

// The light and dark shades of award m (3 gold, 2 silver, 1 bronze): the
// metal's light colour and that darkened per channel; white for no award.
struct Shades {
  uint32_t light, dark;
};
Shades award_shades(int m) {
  if (m <= 0) return {0xffffffu, 0xe0d0c8u};
  const float* l = kMetal[m].light;
  const auto pack = [](double r, double g, double b) { return uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); };
  // The factors are single-precision constants, the products exact: 160 x
  // 0.65f is just under 104 and gives 103.
  return {pack(l[0], l[1], l[2]), pack(l[0] * double(0.75f), l[1] * double(0.65f), l[2] * double(0.55f))};
}

// The name of the car of `code` from the race executable's car data, empty
// when the code is not five letters, the data lies outside main RAM or
// names no such car. A walk that would leave main RAM ends with no name, so
// a damaged list neither reads past it nor costs a slow read a frame.
std::string car_name(const std::string& code) {
  if (code.size() != kCodeLetters) return {};
  const uint32_t codes = lw(kCodesCell), names = lw(kNamesCell);
  if (!ta_in_main_ram(codes) || !ta_in_main_ram(names)) return {};
  uint32_t n = kCarCodes;
  for (uint32_t i = 0; i < kCarCodes && n == kCarCodes; ++i) {
    const uint32_t e = codes + kCodesHead + kCodeBytes * i;
    if (!ta_in_main_ram(e + kCodeLetters - 1)) return {};
    bool same = true;
    for (uint32_t k = 0; k < kCodeLetters && same; ++k) same = lbu(e + k) == uint8_t(code[k]);
    if (same) n = i;
  }
  if (n == kCarCodes) return {};
  uint32_t at = names;
  for (uint32_t k = 0; k < n; ++k) {
    at += 1 + lbu(at);
    if (!ta_in_main_ram(at)) return {};
  }
  std::string name;
  const uint32_t length = lbu(at);
  for (uint32_t k = 1; k <= length; ++k) {
    if (!ta_in_main_ram(at + k)) return {};
    const uint8_t ch = uint8_t(lbu(at + k));
    if (ch == 0) break;
    if (ch >= 32 && ch <= 126) name.push_back(char(ch));
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

std::string ordinal(int n) {
  const int tens = n % 100;
  const char* suffix = "TH";
  if (tens < 11 || tens > 13) {
    switch (n % 10) {
      case 1: suffix = "ST"; break;
      case 2: suffix = "ND"; break;
      case 3: suffix = "RD"; break;
      default: break;
    }
  }
  return std::to_string(n) + suffix;
}

std::string commas(int64_t n) {
  const std::string digits = std::to_string(std::max<int64_t>(n, 0));
  std::string s;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
    s += digits[i];
  }
  return s;
}

void champ_frame(FeCanvas& c, const char* title, float& cx, float& x0, float& x1, float& top, float& bottom) {
  cx = 960, x0 = 200, x1 = 1720, top = 230, bottom = 900;
  page_frame(c, title, top, bottom);
}

void champ_rays(FeCanvas& c, float x, float y, float r, float a) {
  const Page p{c};
  p.disc(x, y, 0.8f * r, alpha(54, a, kRayRgb), kRayRgb);
  rays(p, x, y, r, 18, 0.08, 0.14660767, 0.62f, alpha(22, a, kRayRgb), kRayRgb);
}

void ta_race_prize_build(FeCanvas& c) {
  const Page p{c};
  const RacePrize& r = g_rprize;
  const bool champion = (r.flags & 1) != 0;
  const bool pole = !champion && r.kind == 0 && r.place == 0;
  const int place = std::min(std::max(r.place, 0), 15) + 1;
  const int m = r.place < 1 ? 3 : place == 2 ? 2 : place == 3 ? 1 : 0;
  const Shades shade = award_shades(m);
  const float t = float(r.timer);
  const float a0 = clamp01((t - 54) / 12), a1 = clamp01((t - 66) / 12);
  const float a2 = clamp01((t - 78) / 12), a3 = clamp01((t - 90) / 12);

  page_frame(c, champion ? "CHAMPIONSHIP BONUS" : pole ? "POLE POSITION" : "RACE RESULT", 250, 860);
  if (a0 > 0) {
    p.disc(530, 525, 270, alpha(70, a0, shade.light), shade.light);
    if (m > 0) {
      rays(p, 530, 525, 300, 14, 0.12, 0.20196, 1, alpha(26, a0, shade.light), shade.light);
      c.layer();
    }
    if (champion && m > 0) {
      ta_hd_trophy(c, m, p.x(530), p.y(485), p.u(330 * (0.15f * a0 + 0.85f)), int(255 * a0));
      c.layer();
      p.text(ordinal(place), 530, 715, 72, faded(a0, shade.light), faded(a0, shade.dark), kFeCentre, 0, 4);
      p.text("IN THE CHAMPIONSHIP", 530, 777, 20, faded(a0, kLightRgb), faded(a0, kLightRgb), kFeCentre, 1);
    } else {
      if (m == 0) c.layer();
      p.text(pole ? "POLE" : ordinal(place), 530, 525, 150 * (0.9f + 0.1f * a0), faded(a0, shade.light),
             faded(a0, shade.dark), kFeCentre, 0, 6);
      const char* caption = champion ? "IN THE CHAMPIONSHIP" : pole ? "FASTEST IN QUALIFYING" : "PLACE";
      p.text(caption, 530, 645, 22, faded(a0, kLightRgb), faded(a0, kLightRgb), kFeCentre, 1);
    }
  }
  p.rect(840, 320, 842, 790, 0x1effffffu, 0x1effffffu);
  if (a1 > 0) {
    const char* label = champion ? "CHAMPIONSHIP BONUS" : pole ? "POLE POSITION BONUS" : "PRIZE MONEY";
    p.text(label, 920, 360, 22, faded(a1, kOrangeRgb), faded(a1, kOrangeLightRgb), kFeLeft, 1);
    p.text(commas(r.prize) + " Cr.", 920, 440, 74, faded(a1, kGoldRgb), faded(a1, kGoldDarkRgb), kFeLeft, 0, 3);
  }
  if (a2 > 0) {
    p.rect(920, 550, 1640, 552, alpha(40, a2, kWhiteRgb), alpha(40, a2, kWhiteRgb));
    p.rect(920, 590, 1640, 604, alpha(26, a2, kWhiteRgb), alpha(26, a2, kWhiteRgb));
    const float paid = r.prize > 0 ? clamp01(float(1 - double(r.to_pay) / r.prize)) : 1;
    if (paid > 0) p.rect(920, 590, 920 + 720 * paid, 604, faded(a2, kOrangeRgb), faded(a2, kOrangeLightRgb));
    const std::string left = r.to_pay > 0 ? "TO PAY IN  " + commas(r.to_pay) + " Cr." : "PAID IN";
    p.text(left, 1640, 634, 19, faded(a2, kGreyRgb), faded(a2, kGreyRgb), kFeRight, 1);
  }
  const bool counting = r.timer >= 130 && r.to_pay > 0;
  if (a3 > 0) {
    p.text("TOTAL CREDITS", 920, 720, 22, faded(a3, kLightRgb), faded(a3, kLightRgb), kFeLeft, 1);
    p.text(commas(int64_t(r.total) - r.to_pay) + " Cr.", 920, 800, 64, faded(a3, counting ? 0xbeecffu : kWhiteRgb),
           faded(a3, kPaleRgb), kFeLeft, 0, 3);
  }
  if (r.timer >= 170) {
    continue_footer(c);
  } else if (counting) {
    c.footer({{0, "Skip"}});
  }
}

void ta_champion_build(FeCanvas& c) {
  const Page p{c};
  float cx, x0, x1, top, bottom;
  champ_frame(c, "CONGRATULATIONS!", cx, x0, x1, top, bottom);
  const float t = float(g_champ_timer);
  const float g = clamp01(t / 12), l = clamp01((t - 30) / 12), m = clamp01((t - 42) / 12);
  champ_rays(c, cx, 480, 520, g);
  c.layer();
  ta_hd_trophy(c, 3, p.x(cx), p.y(480), p.u(360 * (0.15f * g + 0.85f)), int(255 * g));
  c.layer();
  if (l > 0) p.text("YOU ARE THE", cx, 710, 24, faded(l, kOrangeRgb), faded(l, kOrangeLightRgb), kFeCentre, 1);
  if (m > 0)
    p.text("SERIES CHAMPION!", cx, 784, 70 * (0.08f * m + 0.92f), faded(m, kGoldRgb), faded(m, kGoldDarkRgb),
           kFeCentre, 0, 3);
  if (g_champ_timer >= 90) continue_footer(c);
}

void ta_new_car_build(FeCanvas& c) {
  const Page p{c};
  const int32_t b = g_newcar_timer;
  const float t = float(b);
  const bool bonus = g_newcar_kind == 1;
  float cx, x0, x1, top, bottom;
  champ_frame(c, bonus ? "BONUS ITEM" : "PRIZE CAR", cx, x0, x1, top, bottom);
  const float f = clamp01(t / 10);
  p.text(bonus ? "BONUS ITEM ACQUIRED!" : "YOU HAVE A NEW CAR!", cx, 314, 62 * (0.08f * f + 0.92f),
         faded(f, kGoldRgb), faded(f, kGoldDarkRgb), kFeCentre, 0, 3);
  if (!bonus) {
    const std::string& code = g_prize_car;
    const float h = clamp01((t - 6) / 10);
    champ_rays(c, cx, 580, 520, h);
    p.disc(cx, 706, 0.42f * kCarW, alpha(26, h, kWhiteRgb), kWhiteRgb);
    c.layer();
    if (!code.empty()) {
      const float s = (1 - h) * 60;
      c.image("car_" + code, p.x(cx - kCarHalf + s), p.y(430), p.x(cx + kCarHalf + s), p.y(730),
              alpha(255, h, kWhiteRgb));
    } else {
      c.image("car_covered", p.x(cx - kCarHalf), p.y(430), p.x(cx + kCarHalf), p.y(730), alpha(235, h, kWhiteRgb));
    }
    const float n = clamp01((t - 16) / 10);
    if (n > 0) {
      std::string name = fe_upper(car_name(code));
      if (name.empty()) name = "A NEW CAR";
      const float wide = c.text_w(name, p.u(46), 0), room = p.u(x1 - x0 - 320);
      const float size = wide > room ? p.u(46) * room / wide : p.u(46);
      const float w = std::min(wide, room);
      const char* logo = code.empty() ? nullptr : fe_code_logo(code[0]);
      float start = p.x(cx) - w / 2;
      if (logo) {
        const float group = p.x(cx) - (w + p.u(110)) / 2;
        c.logo(logo, group + p.u(42), p.y(760), p.u(84), alpha(255, n, kWhiteRgb));
        start = group + p.u(110);  // the logo's picture opened a new layer
      } else {
        c.layer();
      }
      c.text(name, start, p.y(760), size, faded(n, kWhiteRgb), faded(n, kPaleRgb), kFeLeft, 0, 0, p.u(2.5f));
      p.text("CHECK YOUR GARAGE", cx, 826, 20, faded(n, kLightRgb), faded(n, kLightRgb), kFeCentre, 1);
    }
  }
  if (b >= 60) continue_footer(c);
}

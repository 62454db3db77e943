// The loading card: a slowly drifting picture, a title block, a rotating
// driving tip, a rev counter sweeping through the gears, "LOADING" and a band
// of moving stripes. The game's loading, the holds over executable switches,
// the custom race's start and the start-up gate all show it; they choose
// only its three texts.
#include "frontend/fe_loading.h"
#include "game/hooks/loading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "frontend/custom_race.h"
#include "frontend/fe_screen.h"
#include "runtime/sched.h"

namespace {

// The card's clock: the frame its animation began and the frame it was last drawn.
uint64_t g_t0 = 0, g_last = 0;

constexpr const char* kTips[7] = {
    "Brake in a straight line, then turn in: tyres have only so much grip to share.",
    "Wide in, tight at the apex, wide out: the fastest line is the longest straight.",
    "Easy on the throttle out of slow corners, or the rear steps out.",
    "A late apex sets up the next straight; an early one runs you wide.",
    "Race cars only meet race cars in Custom Race. Their wheels are made for racing too.",
    "Slipstream a faster car down the straight, then pull out before the braking zone.",
    "Look where you want to go, not at the wall.",
};

constexpr uint32_t kAccent = 0x1c70ff, kAccentDark = 0x0a40d6, kAccentLight = 0x5096ff;
constexpr uint32_t kWhite = 0xffffff, kLight = 0xe8dcd6;

// A colour with alpha byte `a`.
uint32_t with_alpha(int a, uint32_t rgb) { return uint32_t(a) << 24 | rgb; }

// Needle position 0..1 and gear 1..6 at t seconds: each gear takes 1.15 s,
// climbing with an easing curve to the top of the scale and falling back to
// 0.42 over its last 18 % as the next gear comes in.
double needle(double t, int* gear) {
  const double q = t / 1.15;
  const int n = int(q);
  const double p = q - std::floor(q);
  *gear = n % 6 + 1;
  if (p >= 0.82) return 1 - 0.58 * (p - 0.82) / 0.18;
  const double y = std::pow(1 - p / 0.82, 1.7);
  return n % 6 != 0 ? 0.42 + 0.58 * (1 - y) : 0.12 + 0.88 * (1 - y);
}

// The gauge's angle of scale position z: clockwise from lower left over the top.
float angle(double z) { return float(2.35 + 4.72 * z); }

void gauge(FeCanvas& c, double t, int a) {
  const float s = c.scale;
  const float u = c.right - 230 * s, v = c.h - 250 * s, g = 120 * s;
  auto at = [&](float r, float th, float* x, float* y) {
    *x = u + r * std::cos(th);
    *y = v + r * std::sin(th);
  };
  int gear = 1;
  const double d = needle(t, &gear);
  c.disc(u, v, g + 16 * s, 0xd20c0908u, 0xe6040202u);
  for (int i = 0; i <= 40; ++i) {
    const double z = i / 40.0;
    const bool major = i % 5 == 0;
    const uint32_t rgb = z > 0.8 ? 0x1e28e6 : d >= z ? kWhite : 0x8c7e78;
    float x0, y0, x1, y1;
    at(major ? g - 22 * s : g - 12 * s, angle(z), &x0, &y0);
    at(g - 2 * s, angle(z), &x1, &y1);
    c.line(x0, y0, x1, y1, major ? 4 * s : 2.2f * s, with_alpha(a, rgb));
  }
  for (int j = 1; j <= 60 && (j - 1) / 60.0 <= d; ++j) {
    const double z0 = (j - 1) / 60.0, z1 = std::min(d, j / 60.0);
    float x0, y0, x1, y1;
    at(g + 7 * s, angle(z0), &x0, &y0);
    at(g + 7 * s, angle(z1), &x1, &y1);
    c.line(x0, y0, x1, y1, 5 * s, with_alpha(a, z0 > 0.8 ? 0x283cff : kAccent));
  }
  float nx0, ny0, nx1, ny1;
  at(-16 * s, angle(d), &nx0, &ny0);
  at(g - 10 * s, angle(d), &nx1, &ny1);
  c.line(nx0, ny0, nx1, ny1, 5 * s, with_alpha(a, 0x2846ff));
  c.disc(u, v, 14 * s, with_alpha(a, 0x322a28), with_alpha(a, 0x1a1514));
  char digit[4];
  std::snprintf(digit, sizeof digit, "%d", gear);
  c.text(digit, u, v + 60 * s, 44 * s, with_alpha(a, kAccent), with_alpha(a, kAccentLight), kFeCentre, 0);
  c.text("LOADING", u - 30 * s, v + 182 * s, 26 * s, with_alpha(a, kWhite), with_alpha(a, kLight), kFeCentre,
         0, 0, 2 * s);
  const int k = int(2.5 * t) % 4;
  const float first = u - 30 * s + c.text_w("LOADING", 26 * s, 0) / 2 + 16 * s;
  for (int i = 1; i <= 3; ++i) {
    const uint32_t dot = k >= i ? with_alpha(a, kAccent) : with_alpha(a / 5, kWhite);
    c.disc(first + 16 * s * float(i - 1), v + 192 * s, 4 * s, dot, dot);
  }
}

}  // namespace

void fe_loading_screen(FeCanvas& c, const std::string& title, const std::string& subtitle,
                       const std::string& message) {
  const uint64_t now = c.frame;
  if (now - g_last >= 31 || now < g_last) g_t0 = now;
  g_last = now;
  const double t = double(now - g_t0) / 60;
  const double f = std::min(1.0, t / 0.4);
  const int a = int(255 * f);
  const float s = c.scale, w = c.w, h = c.h;

  c.rect(0, 0, w, h, 0xff120c0au, 0xff050302u);
  const double zoom = 1 / (1.06 + 0.04 * std::sin(0.05 * t));
  const double cx = 0.5 + 0.02 * std::sin(0.031 * t), cy = 0.5 + 0.012 * std::cos(0.027 * t);
  c.cover("fe_loading", float(cx - zoom / 2), float(cy - zoom / 2), float(cx + zoom / 2), float(cy + zoom / 2));
  c.rect(0, 0.45f * h, w, h, 0x00000000u, 0xdc000000u);
  c.rect(0, 0, w, 120 * s, 0x8c000000u, 0x00000000u);

  const float cl = c.left + 120 * s, e = h - 300 * s;
  c.slant(cl - 40 * s, e - 46 * s, cl - 26 * s, e + 130 * s, 18 * s, 0xff000000u | kAccent,
          0xff000000u | kAccentDark, 0);
  c.text(title, cl, e - 22 * s, 24 * s, with_alpha(a, kAccent), with_alpha(a, kAccentLight), kFeLeft, 1);
  c.text(subtitle, cl - 4 * s, e + 34 * s, 64 * s, with_alpha(a, kWhite), with_alpha(a, 0xe6d6ce), kFeLeft, 0,
         0, 4 * s);
  if (!message.empty())
    c.text(message, cl, e + 116 * s, 26 * s, with_alpha(a, kLight), with_alpha(a, kLight), kFeLeft, 1);

  // Each tip stays 7 s, fading in over its first half second and out over its last.
  const double m = std::fmod(t, 7.0);
  const double fade = std::clamp(std::min(2 * (7 - m), 2 * m), 0.0, 1.0);
  const int q = int(255 * f * fade);
  c.text("TIP", cl, h - 132 * s, 18 * s, with_alpha(q, 0xae9e96), with_alpha(q, 0xae9e96), kFeLeft, 1);
  const char* tip = kTips[(uint64_t(t / 7) + g_t0 % 7) % 7];
  c.text(tip, cl + 60 * s, h - 132 * s, 22 * s, with_alpha(q, kLight), with_alpha(q, kLight), kFeLeft, 1);

  gauge(c, t, a);

  // The stripes move right at 220 reference units a second.
  const float y0 = h - 54 * s, y1 = y0 + 10 * s, period = 260 * s;
  for (float x = std::fmod(220 * s * float(t), period) - period; x < w; x += period) {
    c.slant(x, y0, x + 90 * s, y1, 8 * s, with_alpha(a / 2, kAccent), with_alpha(a / 2, kAccentDark), 0);
    c.slant(x + 104 * s, y0, x + 150 * s, y1, 8 * s, with_alpha(a / 5, kWhite), with_alpha(a / 5, kWhite), 0);
    c.slant(x + 164 * s, y0, x + 184 * s, y1, 8 * s, with_alpha(a / 9, kWhite), with_alpha(a / 9, kWhite), 0);
  }
}

std::string fe_title_case(std::string name) {
  bool capital = true;
  for (char& ch : name) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (std::isalpha(b)) {
      ch = char(capital ? std::toupper(b) : std::tolower(b));
      capital = false;
    } else {
      capital = b == ' ' || b == '(' || b == '-';
    }
  }
  return name;
}

void game_loading(FeCanvas& c) {
  if (const char* course = custom_race_title())
    fe_loading_screen(c, "CUSTOM RACE", fe_title_case(course), custom_race_subtitle());
  else
    fe_loading_screen(c, "TORVI ANCALA", "Get ready", "");
}

void hold_screen(FeCanvas& c) {
  if (g_hold == 1)
    fe_loading_screen(c, "TORVI ANCALA", "Simulation Mode", "Opening the garage doors");
  else
    fe_loading_screen(c, "SIMULATION MODE", "Main Menu", "");
}

void hook_loading_text(CPU* cpu, NativeFn body) {
  g_load_vblank = int64_t(frame_number(cpu->cycles));
  g_load_hold = true;
  body(cpu);
}

void fe_loading_reset() { g_t0 = g_last = 0; }

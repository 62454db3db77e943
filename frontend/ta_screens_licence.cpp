// The race executable's licence after-race screens as HD pages: the result
// panel over the game's own picture, the prize with its rising trophy, the
// post-test menu with the licence's medals, and a test's records. Each page
// is drawn every frame from what the hooks captured and the game's cells;
// none keeps state or writes guest memory, and the animations follow the
// game's own counters, so a paused counter freezes its page.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
#include "frontend/fe_home.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_pages.h"
#include "frontend/ta_screens_state.h"
#include "game/tamain/menus/licence_work.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race/licence.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u, kOrangeLight = 0xff5096ffu;
constexpr uint32_t kWhite = 0xffffffffu, kPale = 0xffeadad2u, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kInk = 0xff181210u, kInkSoft = 0xff4c403cu;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
constexpr const char* kSimulation = "TORVI ANCALA  SIMULATION";
constexpr const char* kLicenceLabel = "SIMULATION MODE  /  LICENSE TEST";
constexpr float kPi = 3.14159265f;

// The race executable's menu blink phase (its menu framework's blink bit),
// non-zero while blinking items show.
constexpr uint32_t kMenuBlink = 0x80091b85;
constexpr int kSessionKind = 8;  // the post-test item whose test is chosen with left and right

uint32_t class_top(int cls) { return cls == 0 ? 0xffd65c1cu : 0xff2824dcu; }
uint32_t class_bottom(int cls) { return cls == 0 ? 0xff782c0cu : 0xff140e82u; }

// The title of the brief last shown, less a text before its first '/'.
std::string test_label() {
  const std::string& full = g_brief_shown.title;
  const size_t slash = full.find('/');
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

// "B-3": a licence's short name and a test's number, at most 7 characters.
std::string test_code(int cls, int test) {
  char code[8];
  std::snprintf(code, sizeof code, "%s-%d", kLic[cls].short_name, test + 1);
  return code;
}

// `text` broken to `width` at `size` in the narrow face, a line every `step`
// from y (all pixels).
void wrapped(FeCanvas& c, const std::string& text, float x, float y, float size, float width, float step,
             int align) {
  for (const std::string& line : fe_wrap(text, size, width)) {
    c.text(line, x, y, size, kLight, kLight, align, 1);
    y += step;
  }
}

// The licence class and test the race settings hold; out-of-range bytes
// count as the B licence and its first test.
int settings_class() {
  const uint32_t cls = lbu(kLicenceClass);
  return cls < kLicenceClasses ? int(cls) : 0;
}
int settings_test() {
  const uint32_t test = lbu(kLicenceTest);
  return test < kLicenceTestsInClass ? int(test) : 0;
}

// The award of test `test` of licence `cls` in the career record (0 none
// ... 3 gold; a byte above gold counts as none).
int test_award(int cls, int test) {
  const uint32_t first = lbu(kLicenceClassOffsets + uint32_t(cls));
  const uint32_t award = lbu(kLicenceAwards + first + uint32_t(test));
  return award <= kBestAward ? int(award) : 0;
}

// The post-test and records pages' licence panel from (S, 236) to (P, 900)
// with its class's band and badge.
void licence_panel(FeCanvas& c, int cls, float badge_y, float badge_size) {
  const float s = c.scale, S = c.left + 96 * s, P = S + 470 * s, V = 236 * s;
  c.slant(S, V, P, 900 * s, 0, kPanelTop, kPanelBottom, 1.5f * s);
  c.rect(S, V, P, V + 6 * s, class_top(cls), class_bottom(cls));
  ta_lic_badge(c, cls, (S + P) / 2, badge_y, badge_size, false);
  c.layer();
}

// --- The post-test menu's pictograms, drawn on their coloured disc of
// radius r centred at (x, y) in `ink`

void triangle(FeCanvas& c, float ax, float ay, float bx, float by, float cx, float cy, uint32_t colour,
              float feather) {
  c.quad(ax, ay, bx, by, cx, cy, ax, ay, colour, colour, feather);
}

void play_figure(FeCanvas& c, float x, float y, float r, uint32_t ink) {
  triangle(c, x - 0.3f * r, y - 0.46f * r, x + 0.5f * r, y, x - 0.3f * r, y + 0.46f * r, ink, 0.6f * c.scale);
}

// A memory card: its body with a cut corner's rounding, the label plate and
// four contacts in the disc's colour.
void card_figure(FeCanvas& c, float x, float y, float r, uint32_t ink, uint32_t disc) {
  c.rrect(x - 0.4f * r, y - 0.52f * r, x + 0.4f * r, y + 0.52f * r, 0.1f * r, ink, ink);
  c.rect(x - 0.28f * r, y - 0.4f * r, x + 0.28f * r, y - 0.04f * r, disc, disc);
  for (int k = 0; k < 4; ++k) {
    const float cx = x + (-0.24f + 0.16f * float(k)) * r;
    c.rect(cx - 0.05f * r, y + 0.16f * r, cx + 0.05f * r, y + 0.4f * r, disc, disc);
  }
}

void cup_figure(FeCanvas& c, float x, float y, float r, uint32_t ink) {
  c.quad(x - 0.38f * r, y - 0.5f * r, x + 0.38f * r, y - 0.5f * r, x + 0.16f * r, y + 0.06f * r, x - 0.16f * r,
         y + 0.06f * r, ink, ink, 0);
  const float w = 0.09f * r;
  for (float side : {-1.0f, 1.0f}) {
    c.line(x + side * 0.34f * r, y - 0.42f * r, x + side * 0.58f * r, y - 0.4f * r, w, ink);
    c.line(x + side * 0.58f * r, y - 0.4f * r, x + side * 0.5f * r, y - 0.16f * r, w, ink);
    c.line(x + side * 0.5f * r, y - 0.16f * r, x + side * 0.22f * r, y - 0.04f * r, w, ink);
  }
  c.rect(x - 0.06f * r, y + 0.04f * r, x + 0.06f * r, y + 0.3f * r, ink, ink);
  c.rect(x - 0.28f * r, y + 0.3f * r, x + 0.28f * r, y + 0.44f * r, ink, ink);
}

// Try again: an arc of 28 segments over 279 degrees from 54 degrees, its
// head at the arc's end pointing on round.
void again_figure(FeCanvas& c, float x, float y, float r, uint32_t ink) {
  constexpr int kSegments = 28;
  constexpr float kStart = 0.9424779f, kSweep = 4.869469f;
  const float ring = 0.46f * r;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = kStart + kSweep * float(i) / kSegments, a1 = kStart + kSweep * float(i + 1) / kSegments;
    c.line(x + ring * std::cos(a0), y + ring * std::sin(a0), x + ring * std::cos(a1), y + ring * std::sin(a1),
           0.13f * r, ink);
  }
  const float a = kStart + kSweep, ca = std::cos(a), sa = std::sin(a);
  const float ex = x + ring * ca, ey = y + ring * sa, head = 0.22f * r;
  // Across the arc at its end, then ahead along it.
  triangle(c, ex - ca * head, ey - sa * head, ex + ca * head, ey + sa * head, ex - sa * 1.2f * head,
           ey + ca * 1.2f * head, ink, 0);
}

void flag_figure(FeCanvas& c, float x, float y, float r, uint32_t ink, uint32_t dark) {
  const float q = 0.2f * r, x0 = x - 0.4f * r, y0 = y - 0.4f * r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const uint32_t colour = (row + col) % 2 == 0 ? ink : dark;
      const float a = x0 + q * float(col), b = y0 + q * float(row);
      c.rect(a, b, a + q, b + q, colour, colour);
    }
}

bool begins(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The pictogram of a post-test item by its label's beginning, as captured.
void post_pictogram(FeCanvas& c, const std::string& label, float x, float y, float r, bool disabled) {
  if (begins(label, "Exit")) {
    fe_ta_exit_icon(c, x, y, r, disabled ? 150 : 255);
    return;
  }
  c.disc(x, y + 0.12f * r, 1.12f * r, disabled ? 0x46000000u : 0x78000000u, 0);
  const uint32_t rgb = post_colour(label) & 0xffffffu;
  c.disc(x, y, r, (disabled ? 0x96000000u : 0xff000000u) | rgb, (disabled ? 0x81000000u : 0xdc000000u) | rgb);
  const uint32_t ink = disabled ? 0x96ffffffu : kWhite;
  if (begins(label, "Replay"))
    play_figure(c, x, y, r, ink);
  else if (begins(label, "Save"))
    card_figure(c, x, y, r, ink, 0xff000000u | rgb);
  else if (begins(label, "Records"))
    cup_figure(c, x, y, r, ink);
  else if (begins(label, "Try Again"))
    again_figure(c, x, y, r, ink);
  else
    flag_figure(c, x, y, r, ink, disabled ? 0x960f0b0au : 0xff0f0b0au);
}

// One card of the post-test menu at top y, h high.
void post_card(FeCanvas& c, const PostItem& item, bool selected, float y, float h, int cls) {
  const float s = c.scale, R = c.right, P = c.left + 566 * s;
  const float x = P + 40 * s + (selected ? 18 * s : 0), mid = y + h / 2;
  const bool session = item.kind == kSessionKind;
  const std::string label = session ? "Try Session" : item.text;
  c.card(x, y, R - 96 * s, y + h, selected, item.disabled, 0);
  const uint32_t strip = session ? 0xffd6ccc8u : post_colour(label);
  c.slant(x + 10 * s, y + 10 * s, x + 20 * s, y + h - 10 * s, (h - 20 * s) * 0.22f, strip,
          (strip & 0xffffffu) | 0xc0000000u, 1.2f * s);
  post_pictogram(c, label, x + 76 * s, mid, std::min(0.38f * h, 27 * s), item.disabled);
  c.layer();

  const uint32_t ink = selected ? kInk : item.disabled ? kGrey : kWhite;
  const uint32_t soft = selected ? kInkSoft : kGrey;
  std::string shown = fe_upper(label);
  const bool more = shown.size() >= 4 && shown.compare(shown.size() - 4, 4, " ...") == 0;
  if (more) shown.resize(shown.size() - 4);
  if (!session) {
    if (more) c.text("...", R - 146 * s, mid, 27 * s, soft, soft, kFeRight, 1);
    c.text(shown, x + 124 * s, mid, 27 * s, ink, ink, kFeLeft, 1);
    return;
  }
  const uint32_t start = std::min<uint32_t>(lbu(kLicenceWork + kLwChosen), kLicenceTestsInClass - 1);
  c.text(shown, x + 124 * s, mid - 13 * s, 27 * s, ink, ink, kFeLeft, 1);
  c.text(std::string("From ") + kLic[cls].tests[start], x + 124 * s, mid + 19 * s, 18 * s, soft, soft, kFeLeft, 1);
  c.text(test_code(cls, int(start)), R - 216 * s, mid, 30 * s, ink, ink, kFeCentre, 0);
  if (!selected || lbu(kMenuBlink) == 0) return;
  const float wobble = 4 * s * float(std::sin(0.12 * double(c.frame)));
  const float left = R - 278 * s - wobble, right = R - 154 * s + wobble, tip = 11 * s, half = 11 * s;
  triangle(c, left, mid - half, left, mid + half, left - tip, mid, kInk, 1.2f * s);
  triangle(c, right, mid - half, right + tip, mid, right, mid + half, kInk, 1.2f * s);
}

}  // namespace

void ta_result_build(FeCanvas& c) {
  const float s = c.scale, L = c.left, R = c.right, W = c.w, H = c.h;
  const std::string title = test_label();
  const LicenceTest lic = licence_from_title(title);
  const bool pass = g_result_pass;

  c.title = kSimulation;
  c.rect(0, 0, W, H, 0xff000000u, 0xff000000u);
  c.game(0, 0, 320, 240, L, 0, R, H);  // the game's picture over the 16:9 band
  c.rect(0, 0, W, 300 * s, 0xc8000000u, 0);
  c.rect(0, H - 520 * s, W, H, 0, 0xe1000000u);
  c.layer();
  c.header(kLicenceLabel, "TEST RESULTS", "");

  // The licence and the test.
  const float m = L + 96 * s, right = m + 760 * s, x = m + 290 * s;
  c.slant(m, 640 * s, right, 930 * s, 0, kPanelTop, kPanelBottom, 1.5f * s);
  c.rect(m, 640 * s, right, 646 * s, class_top(lic.cls), class_bottom(lic.cls));
  ta_lic_badge(c, lic.cls, m + 150 * s, 785 * s, 190 * s, false);
  c.layer();
  c.text("LICENSE TEST", x, 702 * s, 18 * s, kOrange, kOrangeLight, kFeLeft, 1);
  c.text(title, x, 772 * s, 70 * s, kWhite, kPale, kFeLeft, 0, 0, 4 * s);
  wrapped(c, kLic[lic.cls].tests[lic.test], x, 844 * s, 23 * s, right - x - 30 * s, 34 * s, kFeLeft);

  // The verdict on its pulsing plate.
  const float F = R - 876 * s, E = R - 96 * s;
  const uint32_t glow0 = pass ? 0x006ebe28u : 0x002420e2u;
  const double pulse = 0.5 * std::sin(3 * double(c.frame) / 60) + 0.5;
  const uint32_t glow = glow0 | uint32_t(int(pulse * 40 + 40)) << 24;
  c.slant(F - 10 * s, 630 * s, E + 10 * s, 810 * s, 40 * s, glow, glow0, 14 * s);
  c.slant(F, 640 * s, E, 800 * s, 36 * s, pass ? 0xff6ebe28u : 0xff2420e2u, pass ? 0xff42780eu : 0xff140e8cu,
          1.5f * s);
  c.slant(F, 640 * s, E, 680 * s, 9 * s, 0x32ffffffu, 0x00ffffffu, 1.5f * s);
  c.layer();
  c.text(pass ? "PASS" : "FAIL", (F + E) / 2 + 18 * s, 720 * s, 104 * s, kWhite, 0xfff4e8e2u, kFeCentre, 0, 0,
         5 * s);
  c.text(pass ? "License test cleared" : "License test not cleared", (F + E) / 2, 850 * s, 22 * s, kLight, kLight,
         kFeCentre, 1);

  if (!g_result_time.empty()) {
    c.slant(F + 120 * s, 880 * s, E, 930 * s, 0, kPanelTop, kPanelBottom, 1.5f * s);
    c.layer();
    c.text("TIME", F + 160 * s, 905 * s, 20 * s, kGrey, kGrey, kFeLeft, 1);
    c.text(ta_time_text(g_result_time), E - 40 * s, 905 * s, 44 * s, kWhite, kPale, kFeRight, 0, 0, 2 * s);
  }
  c.footer({{0, "Continue"}});
}

void ta_prize_build(FeCanvas& c) {
  const float s = c.scale, L = c.left;
  const std::string label = test_label();
  const LicenceTest lic = licence_from_title(label);
  const int award = std::clamp(g_prize_award, 0, 3);
  const float* light = kMetal[award].light;
  const uint32_t M = uint32_t(light[2]) << 16 | uint32_t(light[1]) << 8 | uint32_t(light[0]);
  const auto alpha = [](double a) { return uint32_t(std::clamp(int(a), 0, 255)) << 24; };

  c.title = kSimulation;
  c.backdrop("fe_licence", 0.78f);
  c.header(kLicenceLabel, fe_upper(kLic[lic.cls].full), label);

  // The entry eases out over the first 30 frames of the game's counter.
  const int timer = g_prize_timer;
  const double p = double(timer) / 30;
  const double e = p < 0 ? 0 : 1 - std::pow(1 - std::min(p, 1.0), 3);

  const float X = L + 960 * s, Y = 480 * s;
  c.disc(X, Y, 470 * s, alpha(96 * e) | M, M);
  const double turn = double(c.frame) / 60 * 0.12;
  for (int i = 0; i < 18; ++i) {
    const double a = i * 2 * double(kPi) / 18 + turn, b = a + double(kPi) / 20;
    c.quad(X, Y, X, Y, X + 760 * s * float(std::cos(b)), Y + 760 * s * float(std::sin(b)),
           X + 760 * s * float(std::cos(a)), Y + 760 * s * float(std::sin(a)), alpha(34 * e) | M, M, 0);
  }
  c.layer();
  ta_hd_trophy(c, award, X, Y + 60 * s * float(1 - e), 560 * s * float(0.72 + 0.28 * e), int(255 * e));
  c.layer();

  if (timer > 30) {
    const uint32_t Q = alpha(255 * std::min(1.0, double(timer - 31) / 12));
    static const char* const kPrize[4] = {nullptr, "BRONZE PRIZE", "SILVER PRIZE", "GOLD PRIZE"};
    const uint32_t low = uint32_t(0.6f * light[2]) << 16 | uint32_t(0.7f * light[1]) << 8 | uint32_t(0.8f * light[0]);
    c.text(award == 0 ? fe_upper(g_prize_text) : kPrize[award], X, 840 * s, 76 * s, Q | M, Q | low, kFeCentre, 0, 0,
           4 * s);
    c.text(label + "   " + kLic[lic.cls].tests[lic.test], X, 916 * s, 26 * s, Q | 0xe8dcd6u, Q | 0xe8dcd6u, kFeCentre,
           1);
  }
  if (timer >= 90) c.footer({{0, "Continue"}});
}

void ta_post_build(FeCanvas& c) {
  const float s = c.scale, R = c.right, S = c.left + 96 * s, P = S + 470 * s, V = 236 * s, mid = (S + P) / 2;
  const int cls = settings_class(), test = settings_test();
  const uint32_t tiles_byte = lbu(kLicenceWork + kLwTests);
  const int n = tiles_byte == 0 ? 1 : int(std::min<uint32_t>(tiles_byte, kLicenceTestsInClass));

  c.title = kSimulation;
  c.backdrop("fe_licence", 0.55f);
  c.header(kLicenceLabel, fe_upper(kLic[cls].full), "");

  licence_panel(c, cls, V + 130 * s, 180 * s);
  c.text("LICENSE TEST", mid, V + 270 * s, 18 * s, kOrange, kOrangeLight, kFeCentre, 1);
  c.text(test_code(cls, test), mid, V + 336 * s, 76 * s, kWhite, kPale, kFeCentre, 0, 0, 4 * s);
  wrapped(c, kLic[cls].tests[test], mid, V + 410 * s, 24 * s, P - S - 80 * s, 38 * s, kFeCentre);
  const int award = test_award(cls, test);
  medal(c, award, mid, 770 * s, 44 * s);
  c.layer();
  c.text(kAward[award], mid, 850 * s, 22 * s, award == 0 ? kGrey : kAwardCol[award],
         award == 0 ? kGrey : kAwardCol[award], kFeCentre, 1);

  // A tile a test of the licence, the test just driven framed.
  const float x0 = P + 40 * s, x1 = R - 96 * s, gap = 14 * s;
  const float w = (x1 - x0 - gap * float(n - 1)) / float(n);
  for (int i = 0; i < n; ++i) {
    const float a = x0 + float(i) * (w + gap), b = a + w, centre = (a + b) / 2;
    const bool current = i == test;
    if (current) c.rrect(a - 3 * s, V - 3 * s, b + 3 * s, V + 153 * s, 14 * s, kOrange, kOrangeDark);
    c.rrect(a, V, b, V + 150 * s, 12 * s, kPanelTop, kPanelBottom);
    c.layer();
    const uint32_t ink = current ? kWhite : kGrey;
    c.text(test_code(cls, i), centre, V + 30 * s, 19 * s, ink, ink, kFeCentre, 1);
    medal(c, test_award(cls, i), centre, V + 100 * s, 24 * s);
    c.layer();
  }

  // The menu, its cursor's card lit.
  const std::vector<PostItem>& items = g_post.items;
  const int count = int(items.size());
  const float top = V + 190 * s;
  const float h = std::min(76 * s, (900 * s - top - 12 * s * float(count - 1)) / float(std::max(count, 1)));
  for (int j = 0; j < count; ++j)
    post_card(c, items[size_t(j)], j == g_post.cursor, top + float(j) * (h + 12 * s), h, cls);

  const bool on_session = g_post.cursor >= 0 && g_post.cursor < count && items[size_t(g_post.cursor)].kind == kSessionKind;
  if (on_session)
    c.footer({{3, "Choose"}, {2, "First test"}, {0, "Start the session"}});
  else
    c.footer({{3, "Choose"}, {0, "OK"}});
}

void ta_records_build(FeCanvas& c) {
  const float s = c.scale, L = c.left, R = c.right, S = L + 96 * s, P = S + 470 * s, mid = (S + P) / 2;
  const int cls = settings_class();
  const int session = std::clamp(g_records_session, 0, int(kLicenceTestsInClass) - 1);

  c.title = kSimulation;
  c.backdrop("fe_licence", 0.6f);
  c.header(kLicenceLabel, "RECORDS", "");

  licence_panel(c, cls, 386 * s, 210 * s);
  c.text("SESSION", mid, 556 * s, 18 * s, kOrange, kOrangeLight, kFeCentre, 1);
  c.text(test_code(cls, session), mid, 632 * s, 76 * s, kWhite, kPale, kFeCentre, 0, 0, 4 * s);
  c.arrows(mid, 632 * s, 140 * s, 16 * s, true);
  wrapped(c, kLic[cls].tests[session], mid, 716 * s, 24 * s, 390 * s, 38 * s, kFeCentre);

  const float x0 = L + 606 * s, x1 = R - 96 * s, time_x = R - 146 * s;
  c.text("RANK", x0 + 40 * s, 214 * s, 16 * s, kGrey, kGrey, kFeLeft, 1);
  c.text("DRIVER", x0 + 200 * s, 214 * s, 16 * s, kGrey, kGrey, kFeLeft, 1);
  c.text("TIME", time_x, 214 * s, 16 * s, kGrey, kGrey, kFeRight, 1);
  for (int i = 0; i < 8; ++i) {
    const RecordRow& row = g_records[size_t(i)];
    const float y = (236 + 84 * float(i)) * s, m = y + 36 * s;
    const int grade = i == 0 ? 3 : i == 1 ? 2 : 1;
    const std::string rank = std::to_string(i + 1);
    if (row.name.empty()) {
      c.card(x0, y, x1, y + 72 * s, false, true, 0x28ffffffu);
      c.layer();
      c.text(rank, x0 + 64 * s, m, 30 * s, kGrey, kGrey, kFeCentre, 0);
      c.text("- NO ENTRY -", (x0 + x1) / 2 + 40 * s, m, 22 * s, kGrey, kGrey, kFeCentre, 1);
      continue;
    }
    c.card(x0, y, x1, y + 72 * s, false, false, kAwardCol[grade]);
    c.layer();
    c.text(rank, x0 + 64 * s, m, 30 * s, kWhite, kLight, kFeCentre, 0);
    medal(c, grade, x0 + 136 * s, m + 6 * s, 17 * s);
    c.layer();
    c.text(row.name, x0 + 200 * s, m, 26 * s, kWhite, kWhite, kFeLeft, 1);
    char time[32];
    std::snprintf(time, sizeof time, "%u'%02u.%03u", row.time / 60000, row.time / 1000 % 60, row.time % 1000);
    c.text(time, time_x, m, 28 * s, kWhite, kLight, kFeRight, 0);
  }
  c.footer({{2, "Session"}, {1, "Back"}});
}

// The redrawn arcade course screen (screen 5): the course's name and length,
// its layout map, the moving preview, the lock and the chosen car's records,
// all read from the game's course menu and from the texts the game draws,
// which the two text hooks below copy into the front end's capture.
#include "frontend/fe_course.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/arcade_courses.h"
#include "frontend/course_map.h"
#include "frontend/fe_arcade.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "game/hooks/courses.h"
#include "runtime/guest.h"
#include "runtime/guest_text.h"

namespace {

constexpr int kCourseScreen = 5;
constexpr uint32_t kCourseMenu = 0x8004e2c4;  // count byte, then the cursor byte
constexpr uint32_t kCourseCursor = 0x8004e2c5;
constexpr uint32_t kMaker = 0x80078883, kCar = 0x80078885;
constexpr size_t kTextMost = 48;  // characters a hook copies of a text
constexpr uint64_t kSettle = 16;  // frames the remembered name stands after a move

// The texts of one records pair: a slot keeps the first text that reaches it.
struct Pair {
  std::string time, holder;
  bool has_time = false, has_holder = false;

  void take(const Str& t) {
    if (t.kind == 2 || t.text == "No Records") {
      if (!has_time) time = t.text, has_time = true;
    } else if (!has_holder) {
      holder = t.text, has_holder = true;
    }
  }
  std::string value() const {
    if (time == "No Records") return "No record";
    if (time.empty()) return "-";
    return holder.empty() ? time : time + "   " + holder;
  }
};

// "2.8mi" and the like: 2 to 9 characters, a digit first, "mi" within.
bool is_length(const std::string& s) {
  return s.size() >= 2 && s.size() <= 9 && s[0] >= '0' && s[0] <= '9' && s.find("mi") != std::string::npos;
}

// What the course cards' texts say, picked from the last finished frame's notes.
struct Picked {
  std::string name, length;
  Pair total, lap;
};

Picked pick_texts() {
  Picked p;
  for (const Str& t : fe_text_notes()) {
    if (t.kind == 0) {
      if (is_length(t.text))
        p.length = t.text;
      else if (p.name.empty() && t.text.size() >= 3 && t.text != "Course")
        p.name = t.text;
    } else if (t.kind == 1 || t.kind == 2) {
      if (t.text == "FASTEST LAP" || t.text == "TOTAL RECORD" || t.y < 170 || t.y > 221) continue;
      (t.y < 196 ? p.total : p.lap).take(t);
    }
  }
  return p;
}

// The game draws the card's name and length only once the cursor has rested,
// so the last ones seen for each course stand in for the first frames after a move.
int g_last_cur = -1;
uint64_t g_changed_at = 0;
std::string g_known_name[16], g_known_len[16];

// One of the course screen's texts drawn by the game routine the hook runs:
// noted with its position while the course screen is up.
void note_course_text(CPU* cpu, int kind) {
  if (fe_screen() != kCourseScreen) return;
  char text[kTextMost + 1] = "";
  const uint32_t at = cpu->a3();
  // The game's own data lies above its first 64 KB of RAM.
  if (at >= 0x80010000u) guest_text(at, text, sizeof text);
  fe_note_text(kind, int16_t(cpu->a1()), int16_t(cpu->a2()), text);
}

}  // namespace

void hook_fe_small_text(CPU* cpu, NativeFn body) {
  note_course_text(cpu, 1);
  body(cpu);
}

void hook_fe_time_text(CPU* cpu, NativeFn body) {
  note_course_text(cpu, 2);
  body(cpu);
}

void course_screen(FeCanvas& c) {
  const float s = c.scale;
  auto X = [&](float x) { return c.left + x * s; };
  auto Y = [&](float y) { return y * s; };

  const std::vector<MenuItem> items = menu_items(kCourseMenu, 12, 8);
  const int cur = int(lbu(kCourseCursor));
  const int count = std::clamp(int(lbu(kCourseMenu)), 1, 16);
  const bool in_list = size_t(cur) < items.size();
  const bool locked = in_list && items[size_t(cur)].dim;

  Picked p = pick_texts();
  if (cur != g_last_cur) g_last_cur = cur, g_changed_at = c.frame;
  if (cur <= 15) {
    if (c.frame - g_changed_at < kSettle) {
      p.name = g_known_name[cur], p.length = g_known_len[cur];
    } else {
      if (!p.name.empty()) g_known_name[cur] = p.name;
      if (!p.length.empty()) g_known_len[cur] = p.length;
    }
  }
  if (p.name.empty() && in_list) p.name = fe_upper(items[size_t(cur)].text);

  const uint32_t maker = std::min(lbu(kMaker), 9u), car = std::min(lbu(kCar), 3u);
  c.backdrop("fe_course", 0);
  c.header(crumb(kCars[4 * maker + car].name), "COURSE", chosen_difficulty_name());

  // Title line: the number badge, the name, the length below.
  const float w = c.text_w(p.name, 60 * s, 0) / s;
  const float xn = 960 - w / 2 + 40;
  c.quad(X(xn - 96), Y(222), X(xn - 20), Y(222), X(xn - 36), Y(302), X(xn - 112), Y(302), 0xff1c70ffu,
         0xff0a40d6u, 0);
  char number[12];
  std::snprintf(number, sizeof number, "%d", cur + 1);
  c.text(number, X(xn - 66), Y(262), 44 * s, 0xffffffffu, 0xffffffffu, kFeCentre, 0);
  c.text(p.name, X(xn), Y(262), 60 * s, 0xffffffffu, 0xffeadad2u, kFeLeft, 0, 0, 4 * s);
  if (!p.length.empty())
    c.text(p.length, X(960), Y(334), 26 * s, 0xffe8dcd6u, 0xffae9e96u, kFeCentre, 1);

  // The selector's arrows either side of the title, pulsing while there is a choice.
  const float a = std::max(w / 2 + 150, 600.0f);
  const bool several = count >= 2;
  const float b = several ? 4 * std::sin(0.12f * float(c.frame)) : 0;
  const uint32_t arrow = several ? 0xffffffffu : 0x5affffffu;
  const float kl = 960 - a - b, kr = 960 + a + b;
  c.quad(X(kl - 26), Y(262), X(kl), Y(236), X(kl), Y(288), X(kl - 26), Y(262), arrow, arrow, 1.2f * s);
  c.quad(X(kr + 26), Y(262), X(kr), Y(288), X(kr), Y(236), X(kr + 26), Y(262), arrow, arrow, 1.2f * s);

  // The layout panel and the preview side by side, centred between 120 and right - 120.
  const float span = (c.right - c.left) / s;
  const float P = std::min((span - 120 - 800) / 2, 420.0f);
  const float q = (span - 120 - (800 + 2 * P)) / 2;
  const float pl = 120 + q, pr = pl + 640, vl = pr + 40, vr = vl + 2 * P, top = 380, bottom = top + P;
  const std::string stem = arcade_course_file(cur);
  c.quad(X(pl), Y(top), X(pr), Y(top), X(pr), Y(bottom), X(pl), Y(bottom), 0xd616100eu, 0xe40a0706u, 1.5f * s);
  c.text("LAYOUT", X(pl + 30), Y(414), 18 * s, 0xffae9e96u, 0xffae9e96u, kFeLeft, 1);
  if (!fe_course_map(c, stem, X(pl), Y(top + 40), X(pr), Y(bottom - 10), locked)) {
    // The game's own map, kept at its 110 : 70 proportion.
    const float bw = 580, bh = P - 90;
    const float mw = std::min(bw, bh * 110 / 70), mh = mw * 70 / 110;
    const float mx = pl + (640 - mw) / 2, my = top + 60 + (P - 60 - mh) / 2;
    c.sprite(20, 78, 130, 148, X(mx), Y(my), X(mx + mw), Y(my + mh), -1, false, nullptr);
  }
  c.layer();
  c.rect(X(vl - 8), Y(top - 8), X(vr + 8), Y(bottom + 8), 0xd616100eu, 0xe40a0706u);
  c.sprite(144, 86, 306, 170, X(vl), Y(top), X(vr), Y(bottom), 7, false, nullptr);
  c.video(stem, X(vl), Y(top), X(vr), Y(bottom));
  c.layer();
  if (locked) {
    const float mx = (vl + vr) / 2, my = (top + bottom) / 2;
    c.rect(X(vl), Y(top), X(vr), Y(bottom), 0xaa000000u, 0xaa000000u);
    c.text("LOCKED", X(mx), Y(my - 20), 40 * s, 0xffffffffu, 0xffe8dcd6u, kFeCentre, 0);
    c.text("Clear the course four places before at every difficulty", X(mx), Y(my + 34), 20 * s,
           0xffe8dcd6u, 0xffe8dcd6u, kFeCentre, 1);
  }

  // The chosen car's records on this course.
  const float ry = 852, gl = 200, gr = 1720, m = 960;
  auto record = [&](const char* label, const std::string& value, float l, float r) {
    c.text(label, X(l), Y(ry), 21.84f * s, 0xffae9e96u, 0xffae9e96u, kFeLeft, 1);
    c.text(value, X(r), Y(ry), 28 * s, 0xffffffffu, 0xffe8dcd6u, kFeRight, 1);
    c.rect(X(l), Y(ry + 29.4f), X(r), Y(ry + 30.9f), 0x1cffffffu, 0x1cffffffu);
  };
  record("TOTAL RECORD", p.total.value(), gl, m - 30);
  record("FASTEST LAP", p.lap.value(), m + 30, gr);

  // One mark per course, the cursor's lit, the locked ones darker.
  const float H = c.h / s;
  for (int i = 0; i < count; ++i) {
    const float xi = 960 - (60 * float(count) - 10) / 2 + 60 * float(i);
    const bool here = i == cur, shut = size_t(i) < items.size() && items[size_t(i)].dim;
    const uint32_t top_colour = here ? 0xff1c70ffu : shut ? 0xc81c1614u : 0xdc382c28u;
    const uint32_t bottom_colour = here ? 0xff0a40d6u : top_colour;
    c.quad(X(xi + 8), Y(H - 140), X(xi + 58), Y(H - 140), X(xi + 50), Y(H - 104), X(xi), Y(H - 104),
           top_colour, bottom_colour, 0);
    const uint32_t ink = here ? 0xffffffffu : shut ? 0xff766660u : 0xffe8dcd6u;
    std::snprintf(number, sizeof number, "%d", i + 1);
    c.text(number, X(xi + 29), Y(H - 122), 18 * s, ink, ink, kFeCentre, 1);
  }
  c.footer({{2, "Course"}, {0, "Race"}, {1, "Back"}});
}

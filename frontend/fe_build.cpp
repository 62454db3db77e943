// The frame build: the chosen screen's builder on a fresh canvas with the two
// passes every screen gets, the keep and fade lists made from the last
// arcade or career screen, and the gate that covers a game screen without a
// redraw: the last redrawn list for a moment, then a loading card, then a
// card saying the screen has not been redrawn.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "frontend/custom_race_panel.h"
#include "frontend/fe_arcade.h"
#include "frontend/fe_band.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_course.h"
#include "frontend/fe_home.h"
#include "frontend/fe_loading.h"
#include "frontend/fe_build.h"
#include "frontend/fe_title.h"
#include "render/fe_ops.h"
#include "frontend/fe_screen.h"
#include "frontend/fe_text_screen.h"
#include "frontend/ta_screens.h"
#include "game/tamenu/program/screens.h"
#include "settings/config.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

std::vector<FeOp> g_keep_ops;  // the last list of screen 1, 9, 11 or 12
std::vector<FeOp> g_gate_ops;  // the last list any builder made
int64_t g_gate_built = -1;
int64_t g_gate_last = -1, g_gate_since = -1;
int64_t drew_at = -1;
int g_gate_on = -1;  // -1 until the settings are read
// The screens drawn so far, each told in the log the first time.
bool g_told[25] = {};

// The screens by id, as the log names them.
constexpr const char* kScreenNames[25] = {
    "",                 "arcade menu",     "difficulty",     "maker",          "car",
    "course",           "custom race",     "loading",        "title",          "career home",
    "switch hold",      "arcade text",     "career page",    "briefing",       "race result",
    "prize",            "race prize",      "champion",       "new car",        "after the test",
    "records",          "memory card",     "files",          "name entry",     "before the race"};

using Builder = void (*)(FeCanvas&);
// By screen id; 6 (the custom race panel) is built apart.
constexpr Builder kBuilders[25] = {
    nullptr,          arcade_menu,         difficulty,        maker_screen,     car_screen,
    course_screen,    nullptr,             game_loading,      title_screen,     ta_home,
    hold_screen,      text_screen,         ta_screen_build,   ta_brief_build,   ta_result_build,
    ta_prize_build,   ta_race_prize_build, ta_champion_build, ta_new_car_build, ta_post_build,
    ta_records_build, ta_card_build,       ta_files_build,    ta_keyboard_build, ta_prerace_build};

int64_t frame_now() { return int64_t(g_cpu.cycles / kFrameCycles); }
uint64_t since(int64_t stamp, int64_t now) { return uint64_t(now) - uint64_t(stamp); }

// Appends the operations of `from` whose kind is one of `kinds`.
void copy_kinds(std::vector<FeOp>& ops, const std::vector<FeOp>& from, std::initializer_list<int> kinds) {
  for (const FeOp& op : from)
    if (std::find(kinds.begin(), kinds.end(), int(op.kind)) != kinds.end()) ops.push_back(op);
}

// What the game runs behind the not-redrawn card, at most 63 characters.
void running_screen(char (&out)[64]) {
  const char* exe = fe_resident();
  if (std::strcmp(exe, "taos") == 0) {
    std::snprintf(out, sizeof out, "taos %08X", fe_top_descriptor());
  } else if (std::strcmp(exe, "tamenu") == 0) {
    std::snprintf(out, sizeof out, "tamenu %X", lw(kPageId));
  } else {
    std::snprintf(out, sizeof out, "%s", exe);
  }
}

// The card saying the game's screen has no redraw, alpha a.
void not_redrawn_card(FeCanvas& c, int a) {
  const float s = c.scale;
  const float L = (c.w - 900 * s) * 0.5f, T = (c.h - 190 * s) * 0.5f;
  const uint32_t A = uint32_t(a) << 24;
  c.rrect(L, T, L + 900 * s, T + 190 * s, 18 * s, (uint32_t(a * 214 / 255) << 24) | 0x16100e,
          (uint32_t(a * 228 / 255) << 24) | 0x0a0706);
  c.quad(L + 52 * s, T + 40 * s, L + 64 * s, T + 40 * s, L + 52 * s, T + 150 * s, L + 40 * s, T + 150 * s,
         A | 0x1c70ff, A | 0x0a40d6, 0);
  c.text("TORVI ANCALA", L + 84 * s, T + 56 * s, 22 * s, A | 0x1c70ff, A | 0x5096ff, kFeLeft, 1);
  // The texts stay on the card: each shrunk, when wider, to end 40 short of
  // its right edge, as the bar stands 40 in from its left (the first face is
  // wide, and a long executable name lengthens the note).
  auto fitted = [&](const std::string& text, float x, float size, int font) {
    const float room = L + (900 - 40) * s - x, wide = c.text_w(text, size, font);
    return wide > room ? size * room / wide : size;
  };
  const char* const heading = "This screen hasn't been redrawn yet";
  c.text(heading, L + 80 * s, T + 104 * s, fitted(heading, L + 80 * s, 40 * s, 0), A | 0xffffff, A | 0xe6d6ce,
         kFeLeft, 0, 0, 3 * s);
  char x[64];
  running_screen(x);
  const std::string note = std::string("The game is running behind it (") + x + "). Back / Triangle usually leaves it.";
  c.text(note, L + 84 * s, T + 150 * s, fitted(note, L + 84 * s, 20 * s, 1), A | 0xd2c4be, A | 0xb4a6a0, kFeLeft, 1);
}

// A player's log says which HD screens came up, each when it first did.
void tell_drawn(int id) {
  if (g_told[id]) return;
  g_told[id] = true;
  rt_log(0, "front end: HD %s screen drawn (first at frame %lld)", kScreenNames[id], static_cast<long long>(frame_now()));
}

// Whether the operations from `start` on draw anything beyond the canvas's
// empty opening layer.
bool drew_any(const std::vector<FeOp>& ops, size_t start) {
  for (size_t i = start; i < ops.size(); ++i)
    if (ops[i].kind != FeOp::kItems || !ops[i].items.empty()) return true;
  return false;
}

}  // namespace

// Every screen the choice brings up has a builder that draws it, so nothing
// here steps aside for the game: the gate and Circle's meaning as Back hold
// on every screen of ours. A builder that drew nothing all the same (none
// does on the state that brings its screen up) only makes the build false,
// and the gate covers the frame as it covers any game screen without a redraw.

bool fe_build(std::vector<FeOp>& ops, int w, int h) {
  const int id = fe_screen();
  if (id == 0) return false;
  if (id == 25) {
    copy_kinds(ops, g_keep_ops, {FeOp::kItems, FeOp::kImage});
    return !ops.empty();
  }
  if (id == 26) {
    // The kept arcade menu fades to black over 20 frames (with none kept,
    // black fades in over the frame).
    copy_kinds(ops, g_keep_ops, {FeOp::kItems, FeOp::kImage});
    FeCanvas c(ops, w, h);
    const uint32_t veil = uint32_t(std::min(255, 255 * g_fade_t / 20)) << 24;
    c.rect(-4.0f * float(w), -c.top - float(h), 5.0f * float(w), 2.0f * float(h) + c.top, veil, veil);
    return true;
  }
  if (id < 1 || id > 24) return false;
  const size_t start = ops.size();
  FeCanvas c(ops, w, h);
  if (id == 6) {
    // The custom race panel's list is never kept or repeated.
    if (!custom_race_fe_build(c)) return false;
    fe_place_band(c);
    tell_drawn(id);
    return true;
  }
  kBuilders[id](c);
  if (!drew_any(ops, start)) {
    ops.resize(start);
    return false;
  }
  ta_rail_flush(c);
  fe_place_band(c);
  tell_drawn(id);
  if (id == 1 || id == 9 || id == 11 || id == 12) g_keep_ops = ops;
  g_gate_ops = ops;
  g_gate_built = frame_now();
  return true;
}

bool fe_gate_hides_game(bool deep_colour, bool scene) {
  if (g_cfg.preservation) return false;
  if (g_gate_on < 0) g_gate_on = config_int("video.front_end", 1) != 0 && config_int("video.menu_art", 1) != 0;
  if (deep_colour || !g_gate_on) return false;
  const char* exe = fe_resident();
  if (std::strcmp(exe, "taos") == 0 || std::strcmp(exe, "tamenu") == 0) return true;
  return std::strcmp(exe, "tamain") == 0 && !scene;
}

bool fe_gate_build(std::vector<FeOp>& ops, int w, int h, bool drew) {
  const int64_t now = frame_now();
  // A pause of 31 frames or more starts a new period.
  if (g_gate_last == -1 || since(g_gate_last, now) >= 31) g_gate_since = now;
  g_gate_last = now;
  const uint64_t t = since(g_gate_since, now);
  if (drew) drew_at = now;
  // Right after a redrawn screen its list stands in, without game content.
  if (t < 45 && g_gate_built != -1 && since(g_gate_built, now) < t + 45) {
    copy_kinds(ops, g_gate_ops, {FeOp::kItems, FeOp::kImage, FeOp::kVideo});
    if (!ops.empty()) return true;
  }
  // A game that draws nothing restarts the clock and shows nothing.
  if (drew_at == -1 || since(drew_at, now) >= 9) {
    g_gate_since = now;
    return false;
  }
  FeCanvas c(ops, w, h);
  fe_loading_screen(c, "TORVI ANCALA", "Get ready", "");
  if (t < 180) return true;
  const int a = int(std::min<uint64_t>(255, (255 * t - 45900) / 20));
  not_redrawn_card(c, a);
  return true;
}

void fe_build_reset() {
  std::fill(std::begin(g_told), std::end(g_told), false);
  g_keep_ops.clear();
  g_gate_ops.clear();
  g_gate_built = g_gate_last = g_gate_since = drew_at = -1;
  g_gate_on = -1;
}

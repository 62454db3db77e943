// The host's own interface over the game: the toast, the save pop-up and, in
// a preservation mode, the preservation panel; and the choice of button glyphs
// every on-screen prompt uses. g_ui is rebuilt from them every host frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frontend/fe_screen.h"
#include "settings/config.h"
#include "host/panel_services.h"
#include "host/prompt_style.h"
#include "render/render_d3d11.h"
#include "render/ui_item.h"
#include "runtime/cpu.h"
#include "runtime/host.h"
#include "runtime/sched.h"

namespace {

// A one-line notice at the lower right. `frames` is the time left, not the time elapsed: 0 means
// nothing to draw, and the last 30 frames fade out.
struct Toast {
  std::string text;
  int32_t frames = 0;
};
// `frames` runs down from 200 and drives every stage of the notice: slide-in from 200 to 186,
// check mark from 190 to 178, fade over the last 30.
struct SavePopup {
  std::string title, text;
  int32_t frames = 0;
};
// `sel` stays within 0 to 3. `hold` counts updates in a row with Select held while the panel is
// closed. A non-empty `msg` is an error that takes the place of the help text.
struct OrigPanel {
  bool open = false;
  int32_t sel = 0;
  int32_t hold = 0;
  std::string msg;
};

Toast toast;
SavePopup save_popup;
OrigPanel orig;
// Set once the title-screen hint has been shown, so that it appears once per run.
bool told = false;
// The glyph style last settled on, 1 or 2, once `last_known` is set; it holds while the active pad
// reports neither type.
int32_t last = 0;
bool last_known = false;
// Null means host_restart_game; tests put their own function here.
bool (*restart_fn)() = nullptr;

// `rgb` with the alpha byte int(a).
uint32_t with_alpha(uint32_t rgb, float a) { return uint32_t(int(a)) << 24 | (rgb & 0xFFFFFFu); }

// UiItem has no radius field of its own, so the corner radius travels in `size`. add_disc keeps
// its radius there too, and add_line its width.
void add_rect(int kind, float x0, float y0, float x1, float y1, uint32_t c1, uint32_t c2,
              float radius = 0) {
  UiItem it;
  it.kind = UiItem::Kind(kind);
  it.x0 = x0, it.y0 = y0, it.x1 = x1, it.y1 = y1;
  it.size = radius;
  it.colour = c1, it.colour2 = c2;
  it.mode = -1;
  g_ui.push_back(std::move(it));
}

void add_disc(float x, float y, float r, uint32_t centre, uint32_t rim) {
  UiItem it;
  it.kind = UiItem::kDisc;
  it.x0 = x, it.y0 = y, it.size = r;
  it.colour = centre, it.colour2 = rim;
  it.mode = -1;
  g_ui.push_back(std::move(it));
}

void add_line(float x0, float y0, float x1, float y1, float width, uint32_t c) {
  UiItem it;
  it.kind = UiItem::kLine;
  it.x0 = x0, it.y0 = y0, it.x1 = x1, it.y1 = y1, it.size = width;
  it.colour = c, it.colour2 = c;
  it.mode = -1;
  g_ui.push_back(std::move(it));
}

void add_text(const std::string& text, float x, float y, float size, uint32_t c1, uint32_t c2,
              int mode = -1) {
  UiItem it;
  it.kind = UiItem::kText;
  it.x0 = x, it.y0 = y, it.size = size;
  it.colour = c1, it.colour2 = c2;
  it.mode = mode;
  it.text = text;
  g_ui.push_back(std::move(it));
}

// Lines of at most `limit` pixels at `size`, broken at spaces.
std::vector<std::string> wrap(const std::string& text, float size, float limit) {
  // A word wider than `limit` gets a line to itself and is not split. Empty text still gives one
  // empty line, so callers may subtract 1 from the line count.
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (true) {
    size_t sp = text.find(' ', at);
    std::string word = text.substr(at, sp == std::string::npos ? std::string::npos : sp - at);
    if (line.empty() || ui_text_width(line + " " + word, size) <= limit) {
      line = line.empty() ? word : line + " " + word;
    } else {
      lines.push_back(line);
      line = word;
    }
    if (sp == std::string::npos) break;
    at = sp + 1;
  }
  lines.push_back(line);
  return lines;
}

// `b` is the lowest edge the save pop-up may use; the toast can only move it up. At scale 1 and
// height 1080 the toast's top is 984, which asks for 968, so the 950 passed in already clears it
// and stays.
void build_toast(float w, float h, float s, float& b) {
  const float a = std::min(float(toast.frames) / 30, 1.0f);
  const float size = 24 * s;
  float x1 = w - 40 * s, y1 = h - 40 * s;
  float x0 = x1 - (ui_text_width(toast.text, size) + 60 * s), y0 = y1 - 56 * s;
  add_rect(UiItem::kRoundRect, x0, y0, x1, y1, with_alpha(0x1E1614, 220 * a),
           with_alpha(0x100C0A, 220 * a), 14 * s);
  uint32_t accent = with_alpha(0x187AFF, 255 * a);
  add_rect(UiItem::kGradientRect, x0 + 14 * s, y1 - 8 * s, x1 - 14 * s, y1 - 5 * s, accent, accent);
  add_text(toast.text, x0 + 30 * s, y0 + 0.45f * 56 * s, size, with_alpha(0xFFFFFF, 255 * a),
           with_alpha(0xF2EAE6, 255 * a));
  b = std::min(y0 - 16 * s, b);
}

void build_save_popup(float w, float s, float b) {
  const float c = float(save_popup.frames);
  const float g = std::min(c / 30, 1.0f);
  // The 132 is the 88 left of the text, where the disc sits, plus a margin of 44 on the right.
  const float width = std::max(ui_text_width(save_popup.title, 26 * s),
                               ui_text_width(save_popup.text, 18 * s)) + 132 * s;
  const float y0 = b - 92 * s, y1 = b;
  // Cubic ease-out over 14 frames. At 200, `f` is 1 and the box starts 20 units beyond the right
  // edge; at 193, `f` is 0.5 and an eighth of the way is left; from 186 down it is at rest.
  const float e = (200 - c) / 14;
  const float f = e < 1 ? 1 - e : 0;
  const float x0 = (w - 40 * s - width) + f * f * f * (width + 60 * s), x1 = x0 + width;
  add_rect(UiItem::kRoundRect, x0, y0, x1, y1, with_alpha(0x2C211E, 250 * g),
           with_alpha(0x16100E, 250 * g), 16 * s);
  uint32_t accent = with_alpha(0x187AFF, 255 * g);
  add_rect(UiItem::kGradientRect, x0 + 16 * s, y1 - 7 * s, x1 - 16 * s, y1 - 4 * s, accent, accent);
  const float cx = x0 + 46 * s, cy = y0 + 44 * s;
  add_disc(cx, cy, 24 * s, with_alpha(0x3296FF, 255 * g), with_alpha(0x0A56D6, 255 * g));
  // The check mark draws itself from 10 frames after the notice appears, over 12 frames.
  const float v = std::clamp((190 - c) / 12, 0.0f, 1.0f);
  const uint32_t white = with_alpha(0xFFFFFF, 255 * g);
  const float ax = cx - 10 * s, ay = cy + s, bx = cx - 3 * s, by = cy + 8 * s;
  const float kx = cx + 11 * s, ky = cy - 8 * s;
  // The short stroke takes the first 35% of the time and the long one the rest, close to the ratio
  // of their lengths, so the pen seems to move at an even speed.
  if (v > 0) {
    float t = std::min(v / 0.35f, 1.0f);
    add_line(ax, ay, ax + (bx - ax) * t, ay + (by - ay) * t, 4.5f * s, white);
  }
  if (v > 0.35f) {
    float t = (v - 0.35f) / 0.65f;
    add_line(bx, by, bx + (kx - bx) * t, by + (ky - by) * t, 4.5f * s, white);
  }
  add_text(save_popup.title, x0 + 88 * s, y0 + 32 * s, 26 * s, with_alpha(0xFFFFFF, 255 * g),
           with_alpha(0xAAD6FF, 255 * g));
  add_text(save_popup.text, x0 + 88 * s, y0 + 63 * s, 18 * s, with_alpha(0xBEB0AA, 255 * g),
           with_alpha(0xAA9C96, 255 * g));
}

// The row order is shared by `labels`, `help` and the choices in original_panel_update: 0
// enhanced, 1 the other preservation mode, 2 quit, 3 continue. Change all three together.
void build_panel(float w, float h, float s) {
  const bool plus = g_cfg.preservation_plus != 0;
  add_rect(UiItem::kGradientRect, 0, 0, w, h, 0x96000000u, 0x96000000u);
  const float x0 = (w - 820 * s) / 2, y0 = (h - 500 * s) / 2, x1 = x0 + 820 * s, y1 = y0 + 500 * s;
  add_rect(UiItem::kRoundRect, x0, y0, x1, y1, 0xFA2C211Eu, 0xFA16100Eu, 18 * s);
  add_rect(UiItem::kGradientRect, x0 + 18 * s, y0 + 6 * s, x1 - 18 * s, y0 + 10 * s, 0xFF187AFFu,
           0xFF187AFFu);
  add_text(plus ? "Preservation+" : "Preservation Mode", x0 + 48 * s, y0 + 56 * s, 34 * s, 0xFFFFFFFFu,
           0xFFAAD6FFu);
  add_text(plus ? "The original game, with races in HD. The game is paused."
                : "Every enhancement is off. The game is paused.",
           x0 + 48 * s, y0 + 98 * s, 19 * s, 0xFFBEB0AAu, 0xFFAA9C96u);

  const char* const labels[4] = {"Enhanced Mode", plus ? "Preservation Mode" : "Preservation+",
                                 "Quit Game", "Continue"};
  for (int row = 0; row < 4; ++row) {
    // Rows are 58 apart and the highlight is 48 high, which leaves 10 between neighbours.
    const float y = y0 + 160 * s + float(row) * 58 * s;
    const bool on = row == orig.sel;
    if (on) {
      add_rect(UiItem::kRoundRect, x0 + 32 * s, y - 24 * s, x1 - 32 * s, y + 24 * s, 0x46187AFFu,
               0x320A40D6u, 10 * s);
      add_rect(UiItem::kGradientRect, x0 + 32 * s, y - 24 * s, x0 + 38 * s, y + 24 * s, 0xFF187AFFu,
               0xFF187AFFu);
    }
    add_text(labels[row], x0 + 60 * s, y, 26 * s, on ? 0xFFFFFFFFu : 0xBEFFFFFFu,
             on ? 0xFFF2EAE6u : 0xAAF2EAE6u);
  }

  const char* help[4] = {
      "Restart with every enhancement on. Progress since your last memory card save is lost.",
      plus ? "Restart as on KV1: races at 4:3, the game's own draw distance, no geometry correction. "
             "Progress since your last memory card save is lost."
           : "Restart with races in HD 16:9, the whole track drawn and no wobble; the rest as on KV1. "
             "Progress since your last memory card save is lost.",
      "Close the game. Progress since your last memory card save is lost.",
      "Back to the game."};
  const bool failed = !orig.msg.empty();
  const std::string text = failed ? orig.msg : std::string(help[std::clamp(orig.sel, 0, 3)]);
  const uint32_t c1 = failed ? 0xFF6E78FFu : 0xFFD2C4BEu, c2 = failed ? 0xFF6E78FFu : 0xFFBEB0AAu;
  // 724 is the panel's 820 less a margin of 48 on each side.
  std::vector<std::string> lines = wrap(text, 18 * s, 724 * s);
  // The text is anchored at its last line, 78 above the panel's bottom, and grows upwards: two
  // lines start at 104, three at 130. The prompts below are never pushed down.
  const float first = y1 - 78 * s - float(lines.size() - 1) * 26 * s;
  for (size_t i = 0; i < lines.size(); ++i)
    add_text(lines[i], x0 + 48 * s, first + float(i) * 26 * s, 18 * s, c1, c2);

  const float r = 14 * s, py = y1 - 34 * s;
  // Laid out from right to left, so "Back", first in the list, ends up rightmost. `x` is the right
  // edge of the next label, then the centre of its glyph, then the right edge for the prompt
  // before it.
  float x = x1 - 48 * s;
  const struct {
    const char* label;
    int back;
  } prompts[2] = {{"Back", 1}, {"Select", 0}};
  for (const auto& p : prompts) {
    x -= ui_text_width(p.label, 18 * s);
    add_text(p.label, x, py, 18 * s, 0xFFEAE0DCu, 0xFFD6CCC8u);
    x -= 10 * s + r;
    ui_button_glyph(p.back, x, py, r);
    x -= 28 * s + r;
  }
}

// The selection and message are left as they are, since opening the panel resets both.
void close_panel() { orig.open = false; }

}  // namespace

// A setting of 1 or 2 wins outright. Otherwise the environment gives the first guess, read once,
// and an active pad of type 1 or 2 replaces it from then on.
int prompt_style() {
  if (g_cfg.prompts == 1 || g_cfg.prompts == 2) return g_cfg.prompts;
  if (!last_known) {
    const char* pad = std::getenv("QUILLRUN_PAD");
    last = pad && std::strcmp(pad, "kivora") == 0 ? 2 : 1;
    last_known = true;
  }
  int t = input_active_pad_type();
  if (t == 1 || t == 2) last = t;
  return last;
}

// Draws around the centre (x, y) and returns the width used, the diameter. Style 2 draws a ring or
// a cross, the other style the letter B or A.
float ui_button_glyph(int back, float x, float y, float r) {
  if (prompt_style() == 2) {
    add_disc(x, y, r, 0xFF2C2422u, 0xFF2C2422u);
    if (back) {
      add_disc(x, y, 0.52f * r, 0xFF7066FFu, 0xFF7066FFu);
      // A smaller disc in the face's colour turns the one above into a ring 0.21 r thick, about
      // the stroke width of the cross.
      add_disc(x, y, 0.31f * r, 0xFF2C2422u, 0xFF2C2422u);
    } else {
      const float d = 0.42f * r;
      add_line(x - d, y - d, x + d, y + d, 0.22f * r, 0xFFFFA87Cu);
      add_line(x - d, y + d, x + d, y - d, 0.22f * r, 0xFFFFA87Cu);
    }
  } else {
    const uint32_t c = back ? 0xFF343AD6u : 0xFF3EB654u;
    add_disc(x, y, r, c, c);
    add_text(back ? "B" : "A", x, y, 1.05f * r, 0xFFFFFFFFu, 0xFFFFFFFFu, 0);
  }
  return 2 * r;
}

// With 30 frames or fewer left the old notice is fading, so the new one starts afresh at 200.
// Above that the count is raised to at least 186, where the slide has ended: a notice at 100 goes
// to 186, stays in place and draws its check mark again.
void ui_save_popup(const std::string& title, const std::string& text) {
  save_popup.title = title;
  save_popup.text = text;
  // A notice already up does not slide in again.
  save_popup.frames = save_popup.frames <= 30 ? 200 : std::max(save_popup.frames, 186);
}

// Both counts stop at 0, where ui_overlay_build leaves the item out. The durations hold only if
// this runs once per frame.
void ui_toast_tick() {
  if (toast.frames > 0) --toast.frames;
  if (save_popup.frames > 0) --save_popup.frames;
}

bool original_panel_open() { return orig.open; }

// Returns whether the panel is open after this update. The update that opens it handles no other
// input, so a button pressed at that moment selects nothing.
bool original_panel_update(const MenuInput& in) {
  if (!g_cfg.preservation) return false;

  if (!told && g_title_items_vblank != -1) {
    uint64_t frame = frame_number(g_cpu.cycles);
    // The subtraction is unsigned: a title vblank later than `frame` wraps to a huge value and
    // fails the test instead of passing as recent.
    if (frame - uint64_t(g_title_items_vblank) <= 8) {
      told = true;
      toast.text = "Hold Select / Back (or press Esc) for Enhanced Mode";
      toast.frames = 180;
    }
  }

  if (orig.open) {
    // Kept at 0 while open, so Select still held when the panel closes must be held for 60 more
    // updates to open it again.
    orig.hold = 0;
    if (in.up || in.down) {
      // Adding 3 is one step up without going negative: 0 goes to 3, and down from 3 goes to 0. Up
      // wins if both are pressed.
      orig.sel = in.up ? (orig.sel + 3) % 4 : (orig.sel + 1) % 4;
      orig.msg.clear();
    }
    if (in.back || in.toggle) {
      close_panel();
    } else if (in.accept) {
      if (orig.sel == 0 || orig.sel == 1) {
        // Values written: 0 enhanced, 1 preservation, 2 Preservation+. Row 1 writes the mode that
        // is not running now.
        const char* v = orig.sel == 0 ? "0" : g_cfg.preservation_plus ? "1" : "2";
        // The new mode comes from the settings file: the restarted program
        // runs without this run's preservation options.
        if (!config_set("tarecomp.ini", "game", "original_game", v)) {
          orig.msg = "The settings file could not be written.";
        } else if (!(restart_fn ? restart_fn() : host_restart_game())) {
          // Either failure keeps the panel open with its message, which stays until the selection
          // moves or the panel is opened anew.
          orig.msg = "The game could not be started again.";
        } else {
          close_panel();
        }
      } else if (orig.sel == 2) {
        host_request_quit();
        close_panel();
      } else {
        close_panel();
      }
    }
    return orig.open;
  }

  orig.hold = in.select_held ? orig.hold + 1 : 0;
  if (orig.hold == 60 || in.key_toggle) {
    orig.open = true;
    orig.sel = 0;
    orig.msg.clear();
    return true;
  }
  return false;
}

void ui_overlay_build() {
  g_ui.clear();
  int wi = 0, hi = 0;
  ui_output_size(wi, hi);
  const float w = float(wi), h = float(hi);
  // The layout is in units of a 1240 by 1080 area, and the tighter side sets the scale: 1920x1080
  // gives 1, 1280x720 gives about 0.67.
  const float s = std::min(w / 1240, h / 1080);
  float b = h - 130 * s;
  // The toast goes before the pop-up because it may lower `b`, the pop-up's bottom edge.
  if (toast.frames > 0) build_toast(w, h, s, b);
  if (save_popup.frames > 0) build_save_popup(w, s, b);
  if (orig.open) build_panel(w, h, s);
}

void ui_panels_reset_for_tests() {
  toast = Toast{};
  save_popup = SavePopup{};
  orig = OrigPanel{};
  told = false;
  last = 0;
  last_known = false;
  restart_fn = nullptr;
  g_ui.clear();
}

// The headless host's restart always returns false, so a test there needs this to reach the path
// where the restart succeeds.
void ui_panel_restart_for_tests(bool (*restart)()) { restart_fn = restart; }

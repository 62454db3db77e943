// The career HD screens' drawing kit: the pictograms, medals, dials, metal
// colours and the "YOUR CAR" panel of the career pages, the page chrome
// (backdrop, header, credits, day and car strip, the destination rail with
// its caption, the licence badge), the page cursor, the licence tables and
// the HD trophy. Everything draws only on the canvas it is given and keeps
// nothing between frames but the rail's pending caption.
//
// The kit's own functions take output pixels; the chrome places its parts in
// reference units times the canvas scale.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "frontend/fe_canvas.h"

// The pictograms of the rail buttons and the car wash.
enum class Icon : int { Map = 1, Race = 2, Home = 3, Wash = 5 };

// The pictogram centred on (x, y), its drawing unit size / 30; any other
// kind draws nothing.
void icon(FeCanvas& c, Icon kind, float x, float y, float size, uint32_t colour);
// A medal of grade 1 bronze, 2 silver, 3 gold with its ribbons; any other
// grade the faint empty ring.
void medal(FeCanvas& c, int grade, float x, float y, float r);
// The shaded colour of a metal surface (kind clamped to 0 ... 4) facing t
// (-1 left ... 1 right), `shade` darkening it, `lum` its brightness factor,
// with `alpha` in the top byte.
uint32_t metal_col(int kind, float t, float shade, int alpha, float lum);
// metal_col in two steps, for surfaces that light one direction with
// several brightness factors: the light of direction t, then its colour.
struct MetalLight {
  double diffuse, highlight;
};
MetalLight metal_light(float t);
inline uint32_t metal_mix(int kind, const MetalLight& light, float shade, int alpha, float lum);
// A round dial of radius r, the needle at `value` (0 the start of the scale,
// 1 its end; not clamped; no needle for NaN), `label` under the hub.
void gauge(FeCanvas& c, float x, float y, float r, const char* label, float value, bool active);
// The "YOUR CAR" panel of the player's current car.
void car_panel(FeCanvas& c, float x0, float y0, float x1, float y1);

// Face colours of a medal by grade (0 not yet cleared ... 3 gold).
extern const uint32_t kAwardCol[4];
extern const uint32_t kAwardCol2[4];
// The award names by grade.
extern const char* const kAward[4];
// Dark and light colour of each metal, red, green and blue.
struct MetalShades {
  float dark[3], light[3];
};
extern const MetalShades kMetal[5];

// The steps of metal_mix, in the header: the trophy mixes thousands of
// colours a frame, most of them a ring of slices at a time.
inline double metal_gloss(int kind) { return kind == 0 ? 0.3 : 0.92; }
inline double metal_weight(float shade, double diffuse, float lum) {
  return (1 - 0.28 * double(shade)) * diffuse * double(lum);
}
// One channel from its dark and light values, 0 ... 255, truncated; NaN 0.
inline uint32_t metal_channel(float dark, float light, double weight, double highlight,
                              double gloss) {
  double v = double(dark) + double(light - dark) * weight;
  v += (255 - v) * highlight * gloss;
  return uint32_t(int32_t(std::min(v > 0 ? v : 0.0, 255.0)));  // via int32, which vectorises
}
inline uint32_t metal_mix(int kind, const MetalLight& light, float shade, int alpha, float lum) {
  const MetalShades& m = kMetal[std::clamp(kind, 0, 4)];
  const double w = metal_weight(shade, light.diffuse, lum), k = metal_gloss(kind);
  uint32_t rgb[3];
  for (int i = 0; i < 3; ++i) rgb[i] = metal_channel(m.dark[i], m.light[i], w, light.highlight, k);
  return uint32_t(std::clamp(alpha, 0, 255)) << 24 | rgb[2] << 16 | rgb[1] << 8 | rgb[0];
}

// One licence class: its names, description, the eight tests and its letter.
struct Licence {
  const char* full;
  const char* short_name;
  const char* description;
  const char* tests[8];
  char letter;
};
extern const Licence kLic[3];

// The status lines of the car wash page: each call writes one line at the
// panel's left + 40 and the current y, shrunk to the panel, and moves y on
// by 32 (stored and returned).
struct WashLines {
  FeCanvas& c;
  float left, right;  // the text panel's edges
  float& y;           // the next line's y
  uint32_t colour;
  float operator()(const char* text);
};

// --- Page chrome ---

// The career page's backdrop, left shade, header, credits, day and car.
void ta_frame(FeCanvas& c, const char* art, float dim, const std::string& label, const std::string& title);
// The left rail: EXIT, and with `full` MAP, GO RACE and MY HOME, for the
// page's selectable items n ... n + 3; the lit button's caption is left for
// ta_rail_flush.
void ta_rail(FeCanvas& c, int n, bool full);
// The licence plate of class 0 B, 1 A, 2 International A (any other as A),
// centred on (x, y), `size` wide.
void ta_lic_badge(FeCanvas& c, int cls, float x, float y, float size, bool dimmed);
// The career page's cursor: its current selectable item.
int ta_cursor();

// The rail's caption waiting for ta_rail_flush (text null: none).
struct RailTag {
  const char* text = nullptr;
  float x = 0, y = 0;  // canvas pixels: the lit button's right edge, its centre line
};
extern RailTag g_rail_tag;

// The licence class (0 B, 1 A, 2 International A) and test index (0 ... 7)
// a brief title names: "IA-3" class 2 test 2; a text before a '/' is left out.
struct LicenceTest {
  int cls = 0;
  int test = 0;
};
LicenceTest licence_from_title(const std::string& title);
// The same of the brief last shown.
LicenceTest brief_licence();

// --- The HD trophy ---

// The cup of kind 0 none ... 4 red centred at (x, y), `d` tall in canvas
// pixels, at opacity e (0 ... 255).
void ta_hd_trophy(FeCanvas& c, int kind, float x, float y, float d, int e);
// The same at full opacity.
void ta_fe_trophy(FeCanvas& c, int kind, float x, float y, float d);

// The race HUD capture: what the race executable's HUD showed in one game
// frame, as its element and text hooks recorded it while the frame was
// drawn, and the mechanisms those hooks share (the walk over the packets a
// game call wrote, the shift of HUD elements towards the screen edges, the
// unlinking of the game primitives the HD HUD draws again).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/cpu.h"
#include "runtime/guest.h"

// The records live in namespace ta_hud (runtime/guest.h has a Frame of
// its own, the guest stack frame's layout).
namespace ta_hud {

// The tachometer as its routine drew it.
struct Tach {
  bool valid = false;
  float x = 0, y = 0;  // game pixels
  float rpm = 0;
  float rpm_per_mark = 1.0f;
  int32_t marks = 0;
  int32_t red_mark = 0;
};

// The tyre display.
struct Tyres {
  bool valid = false;
  float x = 0, y = 0;
  float level[4] = {};
};

// One character of HUD text: its sprite's rectangle in game pixels
// (x1 = x0 + width) and its colour as the GPU gets it (0x00BBGGRR).
struct Glyph {
  char ch;
  uint8_t role;  // the Role of the element that drew it
  uint8_t size;  // the font size in force, 0-3
  int16_t x0, y0, x1, y1;
  uint32_t colour;
};

// One flat quadrilateral of the result bars: its bounding box.
struct Box {
  int16_t x0, y0, x1, y1;
  uint32_t colour;  // 0x00BBGGRR
  uint8_t semi;     // the command's semi-transparency bit
};

// One car's dot on the course map.
struct MapDot {
  float x, y;
  uint32_t colour;
};

// The half-open stretch [first, end) of 24-bit guest addresses of the
// primitive buffer that one captured game call wrote.
struct Span {
  uint32_t first, end;
};

// The kind of HUD element being captured; 0 while none is.
namespace Role {
enum : uint8_t {
  kNone = 0,
  kLap = 1,
  kPosition = 2,
  kTotalTime = 3,
  kLapTime = 4,
  kRecord = 5,
  kFastestLap = 6,
  kTachometer = 7,
  kTitle = 8,
  kCount = 9,
  kLapPopup = 10,
  kSplit = 11,
  kPauseMenu = 12,
  kMessage = 13,
  kReplayTitle = 14,
  kResults = 15,
  kResultBars = 16,
  kBigWord = 17,
};
}

// The capture of one game frame; a fresh one is all zero and empty but
// for the tachometer's rpm_per_mark.
struct Frame {
  Tach tach;
  Tyres tyres;
  std::vector<Glyph> glyphs;
  std::vector<Box> bars;
  std::vector<Span> ranges;
  bool drawn = false;  // some element, the map, the tyres or the choice was captured
  bool map_shown = false;
  float map_x = 0, map_y = 0;
  std::vector<MapDot> dots;
  bool choice_shown = false;
  std::string choice_left, choice_right;
  uint32_t choice_cursor = 0;
  uint8_t choice_box[16] = {};  // guest RAM from 0x80091328; int16 at 2 the buttons' y
};

// The course map's outline, kept across frames while its course stays: its
// key is the section table, its first section with that section's x word,
// and the section count (a new course loaded at the same addresses).
struct MapPath {
  uint32_t table = 0, first = 0, key = 0, count = 0;
  std::vector<float> points;  // x, y alternating, relative to the map's point
  bool closed = false;
};

// The capture's state. The hooks write `building`, `role`, `font_size`,
// `glyph_pkts` and `path`; the HD build reads `shown` and the rest.
extern Frame building;  // the frame the race executable is drawing
extern Frame shown;     // the last completed frame
extern uint8_t role;
extern uint8_t font_size;  // the last size the game selected, 1 at start
extern std::vector<Span> glyph_pkts;  // glyph packets of the element being captured
extern MapPath path;
extern uint32_t lic_targets[3];  // licence targets in ms, best first; 0 when none
}  // namespace ta_hud

extern uint64_t g_hud_vblank;  // the frame of the last commit
// The frame at which the results display (or the result choice) appeared,
// all ones before it does, and the last frame it was committed.
extern uint64_t g_results_from, g_results_last;
extern uint64_t g_bar_from, g_bar_last;

// The HD HUD's colours, 0xAABBGGRR.
constexpr uint32_t ORANGE_T = 0xff0880ff;
constexpr uint32_t ORANGE_B = 0xff0062d2;
constexpr uint32_t WHITE = 0xffffffff;
constexpr uint32_t WHITE_B = 0xffcecece;
constexpr uint32_t BLACK = 0xff000000;

// The race executable's primitive-buffer write pointer as it stands.
uint32_t hud_prim_pointer();

// Visits each packet from p0 while below p1, stepping by its length word;
// `visit(address, tag)` returns false to stop. Nothing is visited unless
// 1 <= p1 - p0 <= most.
template <typename Visit>
void hud_walk_span(uint32_t p0, uint32_t p1, uint32_t most, Visit&& visit);

// Moves the element at a1 towards the nearer screen edge by the width the
// widescreen picture adds, while the HUD is pulled to the edges.
void hud_edge_shift(CPU* cpu);

// Unlinks from the chain at ordering-table entry `entry` every packet the
// game linked there since the entry's link was `before` and for which
// `remove(packet)` holds (packet a KSEG0 address).
template <typename Remove>
void hud_unlink(uint32_t entry, uint32_t before, Remove&& remove);

// The packet kinds the capture hooks tell apart, by tag length and command
// code: a textured rectangle (glyphs, map and tyre pictures) and a flat
// quadrilateral (boxes, bars, map dots).
bool hud_sprite(uint32_t packet, uint32_t tag);
bool hud_flat_quad(uint32_t packet, uint32_t tag);
// A flat quadrilateral's bounding box, its corners' smallest and largest x, y.
struct QuadBounds {
  int16_t x0, y0, x1, y1;
};
QuadBounds hud_quad_bounds(uint32_t packet);
// The address lies in main RAM (KSEG0), where the game's lists and records are.
inline bool hud_in_ram(uint32_t a) { return a >= 0x80000000u && a <= 0x801fffffu; }

constexpr uint32_t kHudLinkEnd = 0xffffff;
constexpr uint32_t kHudUnlinkMost = 20000;  // links followed at most, against a looped chain

template <typename Visit>
void hud_walk_span(uint32_t p0, uint32_t p1, uint32_t most, Visit&& visit) {
  if (p1 <= p0 || p1 - p0 > most) return;
  for (uint32_t a = p0; a < p1;) {
    const uint32_t tag = lw(a);
    if (!visit(a, tag)) return;
    const uint32_t next = a + 4 * ((tag >> 24) + 1);
    if (next < a) return;
    a = next;
  }
}

template <typename Remove>
void hud_unlink(uint32_t entry, uint32_t before, Remove&& remove) {
  before &= kHudLinkEnd;
  uint32_t cur = entry;
  for (uint32_t n = 0; n < kHudUnlinkMost; ++n) {
    const uint32_t next = lw(cur) & kHudLinkEnd;
    if (next == before || next == kHudLinkEnd) return;
    const uint32_t packet = next + 0x80000000u;
    if (remove(packet))
      sw(cur, (lw(cur) & ~kHudLinkEnd) | (lw(packet) & kHudLinkEnd));
    else
      cur = packet;
  }
}

// What the course objects' lists after their polygons and a section's lamps
// share: the billboard and light records, the cells they draw with, and the
// six-pointed star that a glow and a lamp flare both become (392 bytes of
// packets: a draw mode, six spikes, six gaps, linked as one chain).
#pragma once

#include <cstdint>

#include "game/tamain/course_draw/draw_sections.h"  // kPrimWritePtr
#include "game/tamain/scene/scene_cells.h"          // kCourseLayerTable
#include "game/tamain/tamain_data.h"                // kFacingSine
#include "runtime/cpu.h"

// Cells and executable data (the facing sines are game/tamain/tamain_data.h's).

// ObjectBillboard (28 bytes): a textured rectangle standing on its base
// point, turned about the vertical to face the camera.
constexpr uint32_t kObBbX = 0, kObBbY = 2, kObBbZ = 4;  // int16 base point, model units
constexpr uint32_t kObBbFlags = 6;                      // int16
constexpr uint32_t kObBbNoCue = 1;                      // flag: no depth cue
constexpr uint32_t kObBbWidth = 8;                      // uint16
constexpr uint32_t kObBbHeight = 10;                    // uint16, up from the base
constexpr uint32_t kObBbColour = 12;                    // colour word, the packet's command on top
constexpr uint32_t kObBbTexture = 16;  // three words: u,v and palette; u,v and page; u,v of c and d
constexpr uint32_t kObBbBytes = 28;

// A light point (20 bytes): an object's glow and a section's lamp alike.
constexpr uint32_t kLightPoint = 0;   // three int16, GTE vertex order
constexpr uint32_t kLightSize = 6;    // uint16
constexpr uint32_t kLightFacing = 8;  // three int16 4.12; +14 unused
constexpr uint32_t kLightColour = 16; // 0x00BBGGRR
constexpr uint32_t kLightBytes = 20;

// The star's packets.
constexpr uint32_t kStarMode = 0;         // draw mode, 1 word
constexpr uint32_t kStarModeWord = 0xE1000220;  // additive blending, dithering
constexpr uint32_t kStarSpikes = 8;       // six shaded quads, command 0x3B
constexpr uint32_t kStarSpikeBytes = 36;
constexpr uint32_t kStarGaps = 224;       // six shaded triangles, command 0x33
constexpr uint32_t kStarGapBytes = 28;
constexpr uint32_t kStarLastTag = kStarGaps + 5 * kStarGapBytes;  // 364
constexpr uint32_t kStarBytes = 392;
constexpr uint32_t kStarSpikeCommand = 0x3B000000;
constexpr uint32_t kStarGapCommand = 0x33000000;
constexpr int32_t kStarHalf = 2048;        // depth-cue factor of the gaps' colour
constexpr int32_t kStarSpikeSide = 1638;   // ... of the spikes' sides (0.4 of the way)
constexpr int32_t kCos30 = 3547;           // 0.866 x 4,096

namespace scene {

// A star as its light's measure made it: the radii of the spikes' points
// (r, r cos 30, r / 2) and of the small hexagon (r', its cos 30, r' / 2),
// the turn by the facing (rows (c, -s) and (s, c)).
struct Star {
  int32_t r, rc, rs;
  int32_t q, qc, qs;
  int32_t c, s;
};

// The facing ratio (4,096 face on) and the projected size of a light: its
// view-space length and its facing halved together until the length fits
// in 15 bits, their quotient (a zero length gives the divider's -1), and
// the depth-cue value times the size over 4,096 by the GTE. `routine` names
// the caller for the loop's diagnostics.
struct Measure {
  int32_t ratio, size;
};
Measure star_measure(CPU* cpu, uint32_t len, uint32_t facing, uint32_t cue, uint32_t size,
                     uint32_t routine);

// Before the first light: the turn's cells cleared, the GTE's H, offsets,
// translation and rotation saved, the viewer (+56, +60) as the light-colour
// matrix's third row, DQA 2,048 and DQB 0.
void star_begin(CPU* cpu, uint32_t pw);

// Writes the star around the light at +184 into the 392 bytes at pk: the
// light's colour and its half-cued colour A (which the GTE's RGBC still
// holds the colour of), links it into `entry`, puts back the GTE's state
// and DQA 2,048; gives pk + 392.
uint32_t star_write(CPU* cpu, uint32_t pw, uint32_t pk, uint32_t entry, uint32_t colour,
                    uint32_t half, const Star& st);

// The coarse length of a vector: the largest magnitude plus half the middle
// one and a quarter of the smallest, each a right shift.
inline uint32_t coarse_length(uint32_t x, uint32_t y, uint32_t z) {
  auto mag = [](uint32_t v) { return int32_t(v) < 0 ? 0 - v : v; };
  uint32_t a = mag(x), b = mag(y), e = mag(z), t;
  if (a < b) t = a, a = b, b = t;
  if (b < e) t = b, b = e, e = t;
  if (a < b) t = a, a = b, b = t;
  return a + (b >> 1) + (e >> 2);
}

}  // namespace scene

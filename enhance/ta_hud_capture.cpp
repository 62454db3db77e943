// The race HUD capture's frame: the record the hooks fill while a game frame
// is drawn, its commit at the next frame's start (so the HD build always
// reads a whole frame), its reset at an executable switch, and the GPU's
// question whether a packet belongs to the game's HUD.
#include "enhance/ta_hud_capture.h"

#include <cmath>
#include <utility>

#include "enhance/exec_state.h"
#include "enhance/hud_packets.h"
#include "enhance/ta_licence.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "render/render_d3d11.h"
#include "runtime/pgxp.h"

// The records are statics, so their lists are released at program exit.
namespace ta_hud {
Frame building;
Frame shown;
uint8_t role = Role::kNone;
uint8_t font_size = 1;
std::vector<Span> glyph_pkts;
MapPath path;
uint32_t lic_targets[3] = {};
}  // namespace ta_hud

uint64_t g_hud_vblank = 0;
uint64_t g_results_from = ~uint64_t(0), g_results_last = 0;
uint64_t g_bar_from = ~uint64_t(0), g_bar_last = 0;

namespace {

constexpr uint32_t kAddressMask = 0x00FFFFFF;
// A display that was away for longer than this starts anew when it returns.
constexpr uint64_t kGapFrames = 20;
constexpr int32_t kScreenMiddle = 160;
// Packets: the command code at +7, its low two bits the variant (texture
// blending, semi-transparency).
constexpr uint32_t kCodeAt = 7, kCodeKind = 0xfc;
constexpr uint32_t kSpriteWords = 4, kSpriteCode = 0x64;
constexpr uint32_t kFlatQuadWords = 5, kFlatQuadCode = 0x28;

void note_shown(uint64_t frame, uint64_t& from, uint64_t& last) {
  if (from == ~uint64_t(0) || frame - last > kGapFrames) from = frame;
  last = frame;
}

bool in_spans(const std::vector<ta_hud::Span>& spans, uint32_t a) {
  for (const ta_hud::Span& s : spans)
    if (s.first <= a && a < s.end) return true;
  return false;
}

}  // namespace

uint32_t hud_prim_pointer() { return lw(kPrimWritePtr); }

bool hud_sprite(uint32_t packet, uint32_t tag) {
  return tag >> 24 == kSpriteWords && (lbu(packet + kCodeAt) & kCodeKind) == kSpriteCode;
}
bool hud_flat_quad(uint32_t packet, uint32_t tag) {
  return tag >> 24 == kFlatQuadWords && (lbu(packet + kCodeAt) & kCodeKind) == kFlatQuadCode;
}

QuadBounds hud_quad_bounds(uint32_t packet) {
  QuadBounds b;
  b.x0 = b.x1 = int16_t(lhu(packet + 8));
  b.y0 = b.y1 = int16_t(lhu(packet + 10));
  for (uint32_t v = 1; v < 4; ++v) {
    const int16_t x = int16_t(lhu(packet + 8 + 4 * v)), y = int16_t(lhu(packet + 10 + 4 * v));
    if (x < b.x0) b.x0 = x;
    if (x > b.x1) b.x1 = x;
    if (y < b.y0) b.y0 = y;
    if (y > b.y1) b.y1 = y;
  }
  return b;
}

void hud_edge_shift(CPU* cpu) {
  if (!g_ta_hud_edges || !pgxp_ws_active()) return;
  const double k = pgxp_ws_scale();
  if (!(k > 0.1 && k < 1.0)) return;
  const int32_t s = int32_t(std::lround(kScreenMiddle / k - kScreenMiddle));
  const int32_t x = int32_t(cpu->a1());
  cpu->a1() = uint32_t(x >= kScreenMiddle ? x + s : x - s);
}

void ta_hud_commit(uint64_t frame_no) {
  using namespace ta_hud;
  g_hud_vblank = frame_no;
  for (const ta_hud::Glyph& g : building.glyphs)
    if (g.role == Role::kResults) {
      note_shown(frame_no, g_results_from, g_results_last);
      break;
    }
  if (building.choice_shown) note_shown(frame_no, g_bar_from, g_bar_last);
  shown = std::move(building);
  building = ta_hud::Frame();
  licence_targets(lic_targets);
}

void ta_hud_reset() {
  using namespace ta_hud;
  building = ta_hud::Frame();
  shown = ta_hud::Frame();
  role = Role::kNone;
  glyph_pkts.clear();
  path = ta_hud::MapPath();
}

bool ta_hud_screen_packet(uint32_t packet) {
  const uint32_t a = packet & kAddressMask;
  return in_spans(ta_hud::shown.ranges, a) || in_spans(ta_hud::building.ranges, a);
}

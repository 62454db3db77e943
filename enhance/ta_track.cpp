// The whole track: every course section at least partly in front of the
// view is drawn, the game's own list first and then the rest nearest first;
// course objects the game drops by distance are drawn at their coarsest
// level; the frame's packets go to two buffers in the extension RAM. The
// game's timing follows its own work alone: the added drawing is charged at
// the rate of the game's own list, the rescued objects not at all.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/hooks/course_draw.h"
#include "game/hooks/course_objects.h"
#include "enhance/exec_state.h"
#include "enhance/hook_frame.h"
#include "enhance/ta_track.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/scene/scene_cells.h"
#include "settings/config.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/sched.h"

namespace {

// Course data the hook trusts only inside the executable's RAM.
constexpr uint32_t kRamFirst = 0x80010000, kRamLast = 0x801fffff;
constexpr uint32_t kMaxSections = 1024;
// Entries of the game's list that are read; its whole count is charged.
constexpr uint32_t kMaxGameEntries = 256;
constexpr uint32_t kMaxEntries = kMaxGameEntries + kMaxSections;
// An entry's draw mode bits, and the one bit the whole track clears from
// mode 3 (lamps only in the main view): the section is drawn whole.
constexpr uint32_t kModeLamps = 0xc000;
constexpr uint32_t kModeKeep = 0xbfff;

// The view record: the direction the view looks is the view matrix's third
// row.
constexpr uint32_t kViewAhead = kPwViewRot + 12;

// A section partly behind the view and wholly below the eye is left out
// within this horizontal distance (squared), 4,194,304 units: the ground
// about the camera, which the game's own list already covers.
constexpr double kNearGroundSq = 17592186044416.0;  // 2^44
constexpr double kKeyCap = 1e300;

bool in_ram(uint32_t a) { return a >= kRamFirst && a <= kRamLast; }

struct Candidate {
  double key;
  uint32_t index;
};

// The view as the candidate test reads it: the eye and the direction it
// looks, as doubles, and the eye's height as the game compares it.
struct View {
  double x, y, z;
  double d[3];
  int32_t eye_y;
};

// Whether a section whose bounding block is at `block` may be seen from
// the view, and its key: the nearest plan corner's distance.
bool candidate(const View& v, uint32_t block, double* key) {
  int behind = 0;
  double xs[4], zs[4];
  for (uint32_t k = 0; k < 8; ++k) {
    const uint32_t at = block + kPrismCornerBytes * (k & 3);
    const double x = int32_t(lw(at)), z = int32_t(lw(at + kPrismZ));
    const double y = int32_t(lw(block + (k < 4 ? kPrismLow : kPrismHigh)));
    if (k < 4) xs[k] = x, zs[k] = z;
    if ((x - v.x) * v.d[0] + (y - v.y) * v.d[1] + (z - v.z) * v.d[2] <= 0) ++behind;
  }
  if (behind == 8) return false;
  if (behind > 0 && int32_t(lw(block + kPrismHigh)) < v.eye_y) {
    const auto axis = [](const double* p, double at) {
      const double lo = *std::min_element(p, p + 4), hi = *std::max_element(p, p + 4);
      return std::max({0.0, lo - at, at - hi});
    };
    const double dx = axis(xs, v.x), dz = axis(zs, v.z);
    if (dx * dx + dz * dz < kNearGroundSq) return false;
  }
  double best = kKeyCap;
  for (uint32_t k = 0; k < 4; ++k) best = std::min(best, std::hypot(xs[k] - v.x, zs[k] - v.z));
  *key = best;
  return true;
}

// The course-object pass's rescue state: the cycles of each object the
// pass draws although the game dropped it, from its level choice to the
// next one or the pass's end.
bool obj_pass = false;
uint64_t obj_rescued_cycles = 0;
bool obj_slice_open = false;
uint64_t obj_slice_start = 0;

void close_slice(const CPU* cpu) {
  if (!obj_slice_open) return;
  obj_rescued_cycles += cpu->cycles - obj_slice_start;
  obj_slice_open = false;
}

// The list's working space, kept from frame to frame: nothing is allocated
// while a race draws, and nothing with a destructor stays on the stack over
// the game's drawing.
std::vector<bool> g_listed;
std::vector<uint32_t> g_out;
std::vector<Candidate> g_more;

}  // namespace

void hook_draw_sections(CPU* cpu, NativeFn body) {
  ta_track_drawn(frame_number(cpu->cycles));

  const uint32_t table = lw(kSectionTableCell);
  if (!in_ram(table)) return body(cpu);
  const uint32_t c = lhu(table + kStCount);
  if (c == 0 || c > kMaxSections) return body(cpu);
  for (uint32_t i = 0; i < c; ++i)
    if (!in_ram(lw(table + kStSections + 4 * i))) return body(cpu);
  const uint32_t current = lw(kCameraSectionCell);
  if (current >= c || g_cfg.full_track == 0) return body(cpu);
  const uint32_t here = lw(table + kStSections + 4 * current);
  const uint32_t list = lw(here + kSecVisible);
  if (!in_ram(list)) return body(cpu);

  // The game's list first, as it is but for mode 3's lamps-only bit.
  const uint32_t n = lhu(list);
  std::vector<bool>& listed = g_listed;
  std::vector<uint32_t>& out = g_out;
  std::vector<Candidate>& more = g_more;
  listed.assign(c, false);
  out.clear();
  more.clear();
  for (uint32_t i = 0; i < std::min(n, kMaxGameEntries); ++i) {
    uint32_t e = lhu(list + 2 + 2 * i);
    if ((e & kEntryIndexMask) < c) listed[e & kEntryIndexMask] = true;
    if (e >= kModeLamps) e &= kModeKeep;
    out.push_back(e);
  }

  // Then every other section in front of the view, nearest first.
  const uint32_t view = cpu->a0();
  const uint32_t block = cpu->a2() != 0 ? kSecBoxB : kSecBoxA;
  const View v{double(int32_t(lw(view + kPwEye))),
               double(int32_t(lw(view + kPwEye + 4))),
               double(int32_t(lw(view + kPwEye + 8))),
               {double(int16_t(lhu(view + kViewAhead))), double(int16_t(lhu(view + kViewAhead + 2))),
                double(int16_t(lhu(view + kViewAhead + 4)))},
               int32_t(lw(view + kPwEye + 4))};
  for (uint32_t j = 0; j < c; ++j) {
    double key;
    if (!listed[j] && candidate(v, lw(table + kStSections + 4 * j) + block, &key))
      more.push_back({key, j});
  }
  std::sort(more.begin(), more.end(), [](const Candidate& a, const Candidate& b) {
    return a.key != b.key ? a.key < b.key : a.index < b.index;
  });
  for (const Candidate& m : more) out.push_back(m.index);
  assert(out.size() <= kMaxEntries);

  sh(kWholeTrackList, uint32_t(out.size()));
  for (uint32_t i = 0; i < out.size(); ++i) sh(kWholeTrackList + 2 + 2 * i, out[i]);

  const uint32_t count = uint32_t(out.size());
  sw(here + kSecVisible, kWholeTrackList);
  const uint64_t start = cpu->cycles;
  events_freeze(cpu);
  g_gte_far = true;
  body(cpu);
  g_gte_far = false;
  if (count != 0) cpu->cycles = start + (cpu->cycles - start) * n / count;
  events_thaw(cpu);
  sw(here + kSecVisible, list);
}

void hook_prim_buffer(CPU* cpu, NativeFn body) {
  const uint64_t f = frame_number(cpu->cycles);
  ta_widescreen_gate(f);
  ta_hud_commit(f);
  ta_lamps_commit();
  const uint32_t buffer = cpu->a0() & 1;
  body(cpu);
  if (g_cfg.full_track == 1 && !g_isolate_cache) {
    sw(kPrimBuffer + kPrimWrite, kTrackPrims + buffer * kTrackPrimBytes);
    sw(kPrimBuffer + kPrimEnd, kTrackPrims + (buffer + 1) * kTrackPrimBytes);
  }
}

void hook_course_objects(CPU* cpu, NativeFn body) {
  if (g_cfg.full_track == 0) return body(cpu);
  events_freeze(cpu);
  obj_pass = true;
  obj_rescued_cycles = 0;
  obj_slice_open = false;
  body(cpu);
  close_slice(cpu);
  obj_pass = false;
  cpu->cycles -= obj_rescued_cycles;
  events_thaw(cpu);
}

void ta_track_object_lod(CPU* cpu, NativeFn body) {
  const uint32_t model = cpu->a0();
  body(cpu);
  if (!obj_pass) return;
  close_slice(cpu);
  const uint32_t levels = lhu(model + kLodCount);
  if (int32_t(cpu->v0()) < 0 && levels != 0) {
    cpu->v0() = levels - 1;
    obj_slice_open = true;
    obj_slice_start = cpu->cycles;
  }
}

// The HD sky: each time the game draws a sky, the view it was drawn from is
// recorded by the packets' ordering-table entry, so that the renderer can
// lay the course's HD sky picture over those packets; the picture's name is
// formed from the game's course name. With the full mirror the mirror pass,
// which only fills its background, also draws the whole sky dome.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "enhance/exec_state.h"
#include "enhance/race_overlays.h"
#include "frontend/arcade_courses.h"
#include "game/hooks/race_view.h"
#include "enhance/ta_race_view.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/scene/scene_cells.h"
#include "settings/config.h"
#include "runtime/gte.h"
#include "runtime/hook_calls.h"
#include "runtime/guest.h"
#include "runtime/sched.h"

namespace {

// A packet's key: its physical address, whichever segment names it.
constexpr uint32_t kKeyMask = 0x1fffff;
// The sky links its packets into its entry and the one above it.
constexpr uint32_t kNextEntry = 4;
constexpr uint64_t kHold = 8;  // frames a recorded view stays answerable
constexpr uint32_t kMirrorFill = 0x8002b7fc;  // the mirror pass's call of the fill
constexpr uint32_t kSkyRenderer = 0x8001a758;  // the game's sky renderer (a0 view, a1 list)
constexpr float kRotOne = 4096.0f, kFixedOne = 65536.0f;

// One recorded sky draw.
struct Slot {
  uint32_t key = 0;  // 0: empty
  uint64_t frame = 0;
  const char* name = nullptr;
  float r[3][3] = {};
  float h = 0, ofx = 0, ofy = 0;
};
// 0 and 1 take the main view's draws in turn, 2 and 3 the mirror's.
Slot slots[4];
int next_slot = 0, next_mirror_slot = 0;

std::string course_seen;  // the course name sky_name was formed from
char sky_name[64] = "";

// Prefixes of the game's course variants, taken off in this order.
constexpr std::string_view kPrefixes[] = {"arcade_", "2p_", "hifi_", "rev_"};
// Courses whose sky is another course's.
struct SameSky {
  std::string_view name, stem;
};
constexpr SameSky kSameSky[] = {
    {"HSR_lisence", "testline"},  {"DF_lisence", "test_in2"},    {"DF_lisence_2", "test_in2"},
    {"DF_lisence_3", "test_in2"}, {"TMt_lisence", "mountain"},   {"autumn_license", "autumn"},
    {"gv1_license", "circuit"},   {"gv2_license", "circuit"},    {"gv3_license", "circuit"},
    {"gv4_license", "circuit"},   {"rogotest", "mini"},
};

void update_name() {
  std::string n = ta_course_name();
  if (n == course_seen) return;
  course_seen = n;
  std::string_view s = course_seen;
  for (std::string_view p : kPrefixes)
    if (s.starts_with(p)) s.remove_prefix(p.size());
  if (s.starts_with("rev_")) s.remove_prefix(4);
  for (const SameSky& same : kSameSky)
    if (s == same.name) {
      s = same.stem;
      break;
    }
  std::snprintf(sky_name, sizeof sky_name, "sky_%.*s", int(s.size()), s.data());
  for (char* c = sky_name; *c; ++c) *c = char(std::tolower(static_cast<unsigned char>(*c)));
}

// The view of view record `view` as the sky was just drawn with it: the
// rotation with its middle row negated, as the GTE turns the sky, and the
// projection the GTE holds.
void record(CPU* cpu, Slot& slot, uint32_t view, uint32_t packet) {
  slot.key = packet & kKeyMask;
  slot.frame = frame_number(cpu->cycles);
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 3; ++j) {
      const float v = float(int16_t(lhu(view + kPwViewRot + 6 * i + 2 * j))) / kRotOne;
      slot.r[i][j] = i == 1 ? -v : v;
    }
  slot.h = float(gte_cfc2(cpu, GTE_H) & 0xffff);
  slot.ofx = float(int32_t(gte_cfc2(cpu, GTE_OFX))) / kFixedOne;
  slot.ofy = float(int32_t(gte_cfc2(cpu, GTE_OFY))) / kFixedOne;
  slot.name = sky_name;
}

}  // namespace

void hook_race_scene(CPU* cpu, NativeFn body) { body(cpu); }

void hook_sky(CPU* cpu, NativeFn body) {
  const uint32_t view = cpu->a0(), entry = cpu->a1();
  body(cpu);
  update_name();
  record(cpu, slots[next_slot], view, entry);
  next_slot ^= 1;
}

void hook_sky_fill(CPU* cpu, NativeFn body) {
  if (g_cfg.full_mirror != 1 || cpu->ra() != kMirrorFill) return body(cpu);
  // The whole sky into the mirror's entries, at no cost to the game: every
  // register and the clock as they were, no event taken meanwhile.
  const uint32_t view = cpu->a0();
  const GuestSaved saved = guest_save_and_freeze(cpu);
  cpu->a1() = lw(kDrawnBuffer);
  rt_call(cpu, kSkyRenderer);
  update_name();
  record(cpu, slots[2 + next_mirror_slot], view, lw(view + kPwSkyEntry));
  next_mirror_slot ^= 1;
  guest_restore_and_thaw(cpu, saved);
  body(cpu);
}

bool ta_sky_view(uint32_t packet, TaSkyView* out) {
  const uint32_t key = packet & kKeyMask;
  const uint64_t now = frame_number(g_cpu.cycles);
  for (const Slot& s : slots) {
    if (s.key == 0 || (key != s.key && key != s.key + kNextEntry)) continue;
    if (now - s.frame > kHold || !(s.h >= 1)) continue;
    out->name = s.name;
    for (int j = 0; j < 3; ++j) {
      out->r0[j] = s.r[0][j];
      out->r1[j] = s.r[1][j];
      out->r2[j] = s.r[2][j];
    }
    out->h = s.h, out->ofx = s.ofx, out->ofy = s.ofy;
    return true;
  }
  return false;
}

const char* ta_sky_course_stem() {
  if (!resident_is("tamain")) return nullptr;
  update_name();
  if (std::strlen(sky_name) < 5 || course_seen.empty()) return nullptr;
  return sky_name;
}

void ta_sky_exec() {
  for (Slot& s : slots) s.key = 0;
  course_seen.clear();
  // The name goes with the course it came from: a view recorded before the
  // next name is formed names no other executable's course.
  sky_name[0] = 0;
}

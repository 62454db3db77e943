// The draw-sections driver: once per drawn view it walks the visible-section
// list of the section the camera stands in, tests each listed section's
// bounding prism against the view volume and sorts it into one of three
// draw lists (wholly inside, crossing a bound, lamps only), prepares the
// per-draw values the renderers and the section transform read, lends the
// renderers the primitive write pointer for the pass, and draws the lists:
// crossing sections by the clipping renderer, inside ones by the section
// renderer, then the lamps-only ones. Its result is the mask of the object
// groups of every listed section, drawn or not. Its lamps-only drawing of
// one section sits beside it.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/hooks/course_draw.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kDriver = 0x80025098;
constexpr uint32_t kLightV0 = 0x004A6012;  // light matrix times vector 0, shifted, no translation
constexpr uint32_t kEyeHighMask = 0xFFF00000;
constexpr uint32_t kEyeLowShift = 8;
constexpr int32_t kCornerBits = 19;  // a corner's largest part below 2^13 after the shift

// The driver's frame: the printout's five stack words, the three draw lists,
// and at its top s0-s7, fp and ra.
constexpr uint32_t kFrameBytes = 920;
constexpr uint32_t kInsideList = 40, kCrossingList = 296, kLampList = 552;
constexpr uint32_t kFpAt = 912;

// A prism's class, which is also the draw list it goes to; lamps-only
// sections have a list of their own.
enum Class : uint32_t { kInside = 0, kCrossing = 1, kSkipped = 3 };
constexpr uint32_t kLampsOnly = 2;

// The prism's corner i as an offset from the eye, scaled with one shift for
// its three parts so that the largest is below 2^13, at view +184 + 8i.
void put_corner(CPU* cpu, uint32_t view, uint32_t prism, uint32_t i) {
  const uint32_t plan = prism + kPrismCornerBytes * (i & 3);
  int32_t d[3] = {int32_t(lw(plan) - lw(view + kPwEye)),
                  int32_t(lw(prism + (i < 4 ? kPrismLow : kPrismHigh)) - lw(view + kPwEye + 4)),
                  int32_t(lw(plan + kPrismZ) - lw(view + kPwEye + 8))};
  uint32_t bits = 0;
  for (int32_t x : d) bits |= x < 0 ? 0u - uint32_t(x) : uint32_t(x);
  gte_mtc2(cpu, GTE_LZCS, bits);
  const int32_t n = int32_t(gte_mfc2(cpu, GTE_LZCR));
  for (uint32_t c = 0; c < 3; ++c) {
    const uint32_t v = n < kCornerBits ? uint32_t(d[c] >> ((kCornerBits - n) & 31))
                                       : uint32_t(d[c]) << ((n - kCornerBits) & 31);
    sh(view + kPwPrismCorners + kVertexBytes * i + 2 * c, v);
  }
}

// The section's prism for the pass, its corners ready for the bounding
// test.
void put_prism(CPU* cpu, uint32_t view, uint32_t section, uint32_t pass) {
  charge(cpu, 12);
  const uint32_t prism = section + (pass == 0 ? kSecBoxA : kSecBoxB);
  for (uint32_t i = 0; i < 8; ++i) {
    put_corner(cpu, view, prism, i);
    loop_edge(cpu, 30, kDriver);
  }
}

// The class of the bounding test's result.
Class class_of(uint32_t r) {
  if (r & 0x1F) return kSkipped;  // every corner beyond one and the same bound
  return (r >> 16) & 0x3F ? kCrossing : kInside;
}

// The per-draw values of the section transform: the view matrix with its
// second and third columns exchanged and its second row negated, and the
// camera position split into its high part and the view matrix times the
// rest.
void transform_values(CPU* cpu, uint32_t view) {
  charge(cpu, 40);
  static constexpr uint32_t kOrder[9] = {0, 2, 1, 3, 5, 4, 6, 8, 7};
  for (uint32_t i = 0; i < 9; ++i) {
    const uint32_t m = lhu(view + kPwViewRot + 2 * kOrder[i]);
    sh(view + kPwSecMatrix + 2 * i, i / 3 == 1 ? 0u - m : m);
  }
  for (uint32_t i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_LLM + i, lw(view + kPwViewRot + 4 * i));
  uint32_t low[3];
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t p = lw(view + kPwEye + 4 * i);
    sw(view + kPwEyeHigh + 4 * i, p & kEyeHighMask);
    low[i] = (p & ~kEyeHighMask) >> kEyeLowShift;
  }
  gte_mtc2(cpu, GTE_VXY0, low[0] | low[1] << 16);
  gte_mtc2(cpu, GTE_VZ0, low[2]);
  gte_cmd(cpu, kLightV0);
  for (uint32_t i = 0; i < 3; ++i) sw(view + kPwEyeLow + 4 * i, gte_mfc2(cpu, GTE_IR1 + int(i)));
}

}  // namespace

// the draw-sections driver a0 = view record, a1 = ordering table of the
// view, a2 = pass (0 main view, else the rear-view mirror): sorts the
// sections visible from the camera's by their prisms and draws them; v0 =
// the object groups of every listed section
void tamain_80025098_orig(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = kFrameBytes, .ra_at = 916, .s_at = 880, .s_count = 8}> f(cpu);
  const uint32_t sp = f.sp();
  sw(sp + kFpAt, cpu->fp());
  const uint32_t view = cpu->a0(), ot = cpu->a1(), pass = cpu->a2();
  cpu->s(1) = view;
  cpu->s(0) = ot;
  cpu->fp() = pass;

  CALL_RA(tamain_8006a5dc, kCallRa, view, 0);
  CALL_RA(tamain_8006eaec, kCallRa, view + kPwViewRot);
  CALL_RA(tamain_8006eb3c, kCallRa, view);

  const uint32_t table = lw(kSectionTableCell);
  sw(view + kPwSecOt, ot + 64);
  sw(view + kPwSecPacket, lw(kPrimWritePtr));
  sw(view + kPwSecCue, kFogTable);
  sw(view + kPwSecTextures, lw(table + kStTextures));
  const uint32_t heading = lhu(lw(kActiveCamera) + kCamHeading);
  sh(view + kPwHalfSin, uint32_t(course_maths::sine(heading) / 2));
  sh(view + kPwHalfCos, uint32_t(course_maths::cosine(heading) / 2));
  sw(view + kPwSecPass, pass);

  const uint32_t here = lw(table + kStSections + 4 * lw(kCameraSectionCell));
  const uint32_t list = lw(here + kSecVisible);
  const uint32_t entries = lhu(list);
  const uint32_t lists[3] = {sp + kInsideList, sp + kCrossingList, sp + kLampList};
  uint32_t counts[3] = {0, 0, 0};  // inside, crossing, lamps only
  uint32_t mask = 0;
  for (uint32_t e = 0; e < entries; ++e) {
    const uint32_t entry = lhu(list + 2 + 2 * e);
    const uint32_t section = lw(table + kStSections + 4 * (entry & kEntryIndexMask));
    mask |= lw(section + kSecGroupMask);
    put_prism(cpu, view, section, pass);
    const Class c =
        class_of(CALL_RA(tamain_8006eb94, kCallRa, view, view + kPwPrismCorners, 8));
    if (c != kSkipped) {
      const uint32_t to = entry >> kEntryModeShift == kModeLampsOnly ? kLampsOnly : uint32_t(c);
      if (counts[to] < kDrawListCap) sw(lists[to] + 4 * counts[to]++, section);
    }
    loop_edge(cpu, 24, kDriver);
  }

  transform_values(cpu, view);

  for (uint32_t i = 0; i < counts[kCrossing]; ++i) {
    CALL_RA(tamain_80011da0, kCallRa, view, lw(lists[kCrossing] + 4 * i), pass);
    loop_edge(cpu, 6, kDriver);
  }
  for (uint32_t i = 0; i < counts[kInside]; ++i) {
    CALL_RA(tamain_80010154, kCallRa, view, lw(lists[kInside] + 4 * i), pass);
    loop_edge(cpu, 6, kDriver);
  }
  if (pass == 0) {
    const bool whole = lw(kReplay) == 1 && lhu(view + kPwH) >= kReplayWholeH;
    for (uint32_t i = 0; i < counts[kLampsOnly]; ++i) {
      const uint32_t section = lw(lists[kLampsOnly] + 4 * i);
      if (whole)
        CALL_RA(tamain_80010154, kCallRa, view, section, 0);
      else
        CALL_RA(tamain_8002720c, kCallRa, view, section);
      loop_edge(cpu, 6, kDriver);
    }
  }
  sw(kPrimWritePtr, lw(view + kPwSecPacket));

  if (int8_t(lbu(kSectionCounts)) != 0) {
    charge(cpu, 16);
    CALL_RA(tamain_8006c770, kCallRa, 0);
    CALL_RA(tamain_8006c6a8, kCallRa, lw(kHudWord), 16, pass == 0 ? 8 : 16, kSectionCountsText,
            counts[kInside], counts[kCrossing], counts[kLampsOnly], entries, mask);
  }
  cpu->fp() = lw(sp + kFpAt);
  f.leave();
  ret(cpu, mask);
}

// the draw-sections driver's entry: the whole-track patch's hook, which
// Preservation+ keeps, or the body alone in Preservation
void tamain_80025098(CPU* cpu) {
  hook_stub(cpu, hook_draw_sections, tamain_80025098_orig, HookGate::kOffInPreservationOnly);
}

// draws only the lamps of the section a1 with the view record a0: the
// section's transform, then its lamp records
void tamain_8002720c(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t view = cpu->a0(), section = cpu->a1();
  sw(view + kPwSecSection, section);
  sw(view + kPwSecVertices, lw(section + kSecMesh + kPmVertices));
  CALL_RA(tamain_80026e78, kCallRa, view, section);
  CALL_RA(tamain_800267b4, kCallRa, view, lw(section + kSecMesh + kPmLamps),
          lhu(section + kSecMesh + kPmLampCount));
  f.leave();
}

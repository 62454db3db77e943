// The six-pointed star of a glow or a lamp flare: its twelve points turned
// by the facing and projected about the light's screen point by the GTE
// (translation (0, 0, H), the offsets at the light), written into a draw
// mode, six spikes and six gaps chained in that order.
#include "game/common/models/render_lib.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course_draw/course_poly.h"
#include "game/tamain/scene/course_objects.h"
#include "runtime/gte.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kGpf = 0x0198003D;  // IR1-3 times IR0, shifted

constexpr uint32_t spike(uint32_t pk, uint32_t k) { return pk + kStarSpikes + kStarSpikeBytes * k; }
constexpr uint32_t gap(uint32_t pk, uint32_t k) { return pk + kStarGaps + kStarGapBytes * k; }

inline void put_xy(uint32_t at, int32_t x, int32_t y) {
  sh(at, uint32_t(x));
  sh(at + 2, uint32_t(y));
}

}  // namespace

namespace scene {

Measure star_measure(CPU* cpu, uint32_t len, uint32_t facing, uint32_t cue, uint32_t size,
                     uint32_t routine) {
  charge(cpu, 50);
  while (int32_t(len) > 0x7FFF) {
    len = sra(len, 1);
    facing = sra(facing, 1);
    loop_edge(cpu, 3, routine);
  }
  const int32_t ratio = int32_t(quot_s(facing << 12, len));
  gte_mtc2(cpu, GTE_IR0, cue);
  gte_mtc2(cpu, GTE_IR1, size);
  gte_cmd(cpu, kGpf);
  return {ratio, int32_t(gte_mfc2(cpu, GTE_IR1))};
}

void star_begin(CPU* cpu, uint32_t pw) {
  charge(cpu, 30);
  for (uint32_t i = 0; i < 5; ++i) sw(pw + kPwStarTurn + 4 * i, 0);
  sw(pw + kPwStarSavedH, gte_cfc2(cpu, GTE_H));
  sw(pw + kPwStarSavedOfx, gte_cfc2(cpu, GTE_OFX));
  sw(pw + kPwStarSavedOfy, gte_cfc2(cpu, GTE_OFY));
  for (uint32_t i = 0; i < 3; ++i) sw(pw + kPwStarSavedTr + 4 * i, gte_cfc2(cpu, GTE_TRX + int(i)));
  for (uint32_t i = 0; i < 5; ++i) sw(pw + kPwStarSavedRot + 4 * i, gte_cfc2(cpu, GTE_RT + int(i)));
  gte_ctc2(cpu, GTE_LCM + 3, lw(pw + kPwEyeModel));
  gte_ctc2(cpu, GTE_LCM + 4, lw(pw + kPwEyeModel + 4));
  gte_ctc2(cpu, GTE_DQA, uint32_t(kStarHalf));
  gte_ctc2(cpu, GTE_DQB, 0);
}

uint32_t star_write(CPU* cpu, uint32_t pw, uint32_t pk, uint32_t entry, uint32_t colour,
                    uint32_t half, const Star& st) {
  charge(cpu, 150);
  // The turn: rows (c, -s, 0) and (s, c, 0); the third row stays the pass's.
  sh(pw + kPwStarTurn + 0, uint32_t(st.c));
  sh(pw + kPwStarTurn + 2, uint32_t(-st.s));
  sh(pw + kPwStarTurn + 6, uint32_t(st.s));
  sh(pw + kPwStarTurn + 8, uint32_t(st.c));
  // The spikes' points from straight up round clockwise, and the small
  // hexagon turned 30 degrees against them.
  const uint32_t out = pw + kPwStarOuter, in = pw + kPwStarInner;
  put_xy(out + 0, 0, st.r);
  put_xy(out + 4, st.rc, st.rs);
  put_xy(out + 8, st.rc, -st.rs);
  put_xy(out + 12, 0, -st.r);
  put_xy(out + 16, -st.rc, -st.rs);
  put_xy(out + 20, -st.rc, st.rs);
  put_xy(in + 0, -st.qs, st.qc);
  put_xy(in + 4, st.qs, st.qc);
  put_xy(in + 8, st.q, 0);
  put_xy(in + 12, st.qs, -st.qc);
  put_xy(in + 16, -st.qs, -st.qc);
  put_xy(in + 20, -st.q, 0);
  // The spikes' sides: the colour 0.4 of the way to the far colour.
  gte_mtc2(cpu, GTE_IR0, uint32_t(kStarSpikeSide));
  gte_cmd(cpu, course_draw::kDpcs);
  const uint32_t side = gte_mfc2(cpu, GTE_RGB2);

  // Projection about the light's screen point.
  const uint32_t centre = lw(pw + kPwStarCentre);
  gte_ctc2(cpu, GTE_TRX, 0);
  gte_ctc2(cpu, GTE_TRY, 0);
  gte_ctc2(cpu, GTE_TRZ, lw(pw + kPwStarSavedH));
  gte_ctc2(cpu, GTE_OFX, centre << 16);
  gte_ctc2(cpu, GTE_OFY, sra(centre, 16) << 16);
  for (uint32_t i = 0; i < 3; ++i) gte_ctc2(cpu, GTE_RT + int(i), lw(pw + kPwStarTurn + 4 * i));
  for (uint32_t run = 0; run < 4; ++run) {
    const uint32_t pts = run < 2 ? out + 12 * run : in + 12 * (run - 2);
    for (uint32_t i = 0; i < 3; ++i) {
      gte_mtc2(cpu, GTE_VXY0 + 2 * int(i), lw(pts + 4 * i));
      gte_mtc2(cpu, GTE_VZ0 + 2 * int(i), 0);
    }
    gte_cmd(cpu, render::kRtpt);
    for (uint32_t i = 0; i < 3; ++i) {
      const int reg = GTE_SXY0 + int(i);
      const uint32_t k = (run & 1) * 3 + i, before = (k + 5) % 6;
      if (run < 2) {  // spike point k: its spike's tip, the gaps on either side
        gte_swc2(cpu, reg, spike(pk, k) + 32);
        gte_swc2(cpu, reg, gap(pk, k) + 16);
        gte_swc2(cpu, reg, gap(pk, before) + 24);
      } else {  // inner point k: two spikes' bases, the gap before it
        gte_swc2(cpu, reg, spike(pk, k) + 24);
        gte_swc2(cpu, reg, spike(pk, before) + 16);
        gte_swc2(cpu, reg, gap(pk, before) + 8);
      }
    }
  }

  // The chain: draw mode, spikes 0-5, gaps 0-5.
  sw(pk + kStarMode, 1u << 24 | (spike(pk, 0) & 0x00FFFFFF));
  sw(pk + kStarMode + 4, kStarModeWord);
  for (uint32_t k = 0; k < 6; ++k) {
    const uint32_t p = spike(pk, k), next = k < 5 ? spike(pk, k + 1) : gap(pk, 0);
    sw(p, 8u << 24 | (next & 0x00FFFFFF));
    sw(p + 4, colour | kStarSpikeCommand);
    sw(p + 8, centre);
    sw(p + 12, side);
    sw(p + 20, side);
    sw(p + 28, 0);
  }
  for (uint32_t k = 0; k < 6; ++k) {
    const uint32_t p = gap(pk, k);
    sw(p, 6u << 24 | (k < 5 ? gap(pk, k + 1) & 0x00FFFFFF : 0));
    sw(p + 4, half);
    sw(p + 12, 0);
    sw(p + 20, 0);
  }
  render::link_chain(entry, pk, pk + kStarLastTag);

  // The pass's GTE state back.
  gte_ctc2(cpu, GTE_DQA, uint32_t(kStarHalf));
  gte_ctc2(cpu, GTE_H, lw(pw + kPwStarSavedH));
  gte_ctc2(cpu, GTE_OFX, lw(pw + kPwStarSavedOfx));
  gte_ctc2(cpu, GTE_OFY, lw(pw + kPwStarSavedOfy));
  for (uint32_t i = 0; i < 3; ++i) gte_ctc2(cpu, GTE_TRX + int(i), lw(pw + kPwStarSavedTr + 4 * i));
  for (uint32_t i = 0; i < 3; ++i) gte_ctc2(cpu, GTE_RT + int(i), lw(pw + kPwStarSavedRot + 4 * i));
  return pk + kStarBytes;
}

}  // namespace scene

/*
 * Plants the guest memory and GTE registers that wheel and flat-model tests draw from, and
 * supplies host-side arithmetic for their expected values. The fixture's setup plants a base view,
 * and the helpers that place a wheel or a flat model plant it afresh before adding their own data,
 * so state from an earlier draw does not carry over.
 */
#include "tests/game/common/models/car_wheels_kit.h"

#include "runtime/gte.h"
#include "runtime/pgxp.h"

namespace cwk {

rk::View view(int tz) {
  rk::View v;
  v.h = 256;
  v.tz = tz;
  v.ofx = 160;
  v.ofy = 120;
  return v;
}

// Twice the signed area of the triangle; its sign gives the winding. The 64-bit products keep
// large coordinates from overflowing.
int64_t nclip(const rk::Screen& a, const rk::Screen& b, const rk::Screen& c) {
  return int64_t(a.x) * b.y + int64_t(b.x) * c.y + int64_t(c.x) * a.y - int64_t(a.x) * c.y -
         int64_t(b.x) * a.y - int64_t(c.x) * b.y;
}

// Shifts the highest set bit to bit 12, giving 4096 to 8191: 100 becomes 6400 and 20000 becomes
// 5000. Zero stays zero.
uint32_t norm_scale(uint32_t s) {
  int t = 31;
  while (t >= 0 && !(s >> t & 1)) --t;
  return t > 12 ? s >> (t - 12) : s << (12 - t);
}

// Clears 1,024 bytes at kPw, so anything planted there earlier is lost.
void plant_view() {
  const rk::View v = view(0);
  for (uint32_t a = 0; a < 1024; a += 4) sw(kPw + a, 0);
  for (uint32_t k = 0; k < 4096; ++k) sw(rk::kOt + 4 * k, rk::kEnd);
  for (uint32_t a = kPk; a < kPk + 0x2000; a += 4) sw(a, 0);
  sw(kWriteCell, kPk);
  sh(kPw + kPwWidth, uint32_t(v.width));
  sh(kPw + kPwHeight, uint32_t(v.height));
  sh(kPw + kPwNear, uint32_t(v.near));
  put_mat(kPw + kPwViewRot, {4096, 0, 0, 0, -4096, 0, 0, 0, 4096});
  const Mat hm = {v.planes[0][0], v.planes[0][1], v.planes[0][2], v.planes[1][0], v.planes[1][1],
                  v.planes[1][2], 0, 0, 4096};
  const Mat vm = {v.planes[2][0], v.planes[2][1], v.planes[2][2], v.planes[3][0], v.planes[3][1],
                  v.planes[3][2], 0, 0, -4096};
  put_mat(kPw + kPwHorizClip, hm);
  put_mat(kPw + kPwVertClip, vm);
  sw(kPw + kPwOt, rk::kOt);
  gte_ctc2(&g_cpu, GTE_H, uint32_t(v.h));
  gte_ctc2(&g_cpu, GTE_OFX, uint32_t(v.ofx) << 16);
  gte_ctc2(&g_cpu, GTE_OFY, uint32_t(v.ofy) << 16);
}

void set_wheel_at(int x, int y, int z, const Mat& rot) {
  plant_view();
  put_s32(kPw + kPwWheel, {x, y, z});
  put_mat(kPw + kPwWheelRot, rot);
}

// Only the chosen level gets the quads; the others share an empty model. That model lies 0x1000
// further on, which leaves room for 127 quads.
void plant_wheel_model(const std::vector<Quad>& quads, uint32_t level, uint32_t table) {
  constexpr uint32_t kEmpty = kWheelModels + 0x1000;
  sw(kEmpty, 0);
  for (uint32_t l = 0; l < 5; ++l) sw(table + 4 * l, l == level ? kWheelModels : kEmpty);
  sw(kWheelModels, uint32_t(quads.size()));
  uint32_t at = kWheelModels + 4;
  for (const Quad& q : quads)
    for (const Pt& p : q.p) put_s16(at, {p.x, p.y, p.z, p.uv}), at += 8;
}

// Triangles come before quads in the list and use only the first three corners of their Quad.
void plant_flat(int x, int y, int z, int exponent, Pt box_min, Pt box_max, const std::vector<Quad>& tris,
                const std::vector<Quad>& quads) {
  plant_view();
  put_s32(kPw + kPwPlacement, {x, y, z});
  put_mat(kPw + kPwModelRot, kIdentity);
  const uint32_t list = kFlat + 0x100;
  put_s16(kFlat, {int(tris.size()), int(quads.size()), exponent, 0, box_min.x, box_min.y, box_min.z, 0,
                  box_max.x, box_max.y, box_max.z, 0});
  sw(kFlat + 24, list);
  uint32_t at = list;
  for (const Quad& t : tris)
    for (int k = 0; k < 3; ++k) put_s16(at, {t.p[k].x, t.p[k].y, t.p[k].z, 0x5555}), at += 8;
  for (const Quad& q : quads)
    for (const Pt& p : q.p) put_s16(at, {p.x, p.y, p.z, 0x5555}), at += 8;
}

void CarWheelsTest::SetUp() {
  LibTest::SetUp();
  guest_reset(KitReset::kAsMain);
  pgxp_set_ws_active(false);
  // Comes last, so that the reset cannot undo it.
  plant_view();
}

}  // namespace cwk

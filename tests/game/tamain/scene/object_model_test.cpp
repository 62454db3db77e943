// The course objects against their independent model (gen_object_vectors.py,
// on the GTE model): section transforms, object billboards, glows, lamp
// flares and smoke particles of seeded synthetic cases, every changed word of
// the view record, the ordering table, the packet buffer and the cells, and
// the GTE's control registers after; and the object driver's exponents.
#include "game/common/maths/view_work.h"
#include "object_model_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/tamain/scene/object_kit.h"

#include <map>

namespace {

using namespace object_kit;

enum class ObjRoutine { kTransform, kBillboards, kGlows, kFlares, kParticles };
struct ObjWord {
  uint32_t addr, value;
};
struct ObjCase {
  const char* name;
  ObjRoutine routine;
  uint32_t args[3];
  uint32_t poke_at, pokes, diff_at, diffs;
  uint32_t ctl_in[32], ctl_out[32];
  uint32_t v0;
};
struct ObjExponents {
  int32_t size, d[3], b, t, s1, glow_shift, scale, shifted[3];
};
#include "tests/game/tamain/scene/object_vectors.inc"

struct Region {
  uint32_t at, bytes;
};
constexpr Region kRegions[] = {{kPw, 1024},
                               {kOt, 4 * kOtEntries},
                               {kPackets, 0x8000},
                               {0x800bfe78, 16},
                               {0x800b3a04, 16}};

using ObjectModelTest = ObjectTest;

TEST_F(ObjectModelTest, SeededCasesMatchTheModel) {
  for (const ObjCase& c : kObjCases) {
    SCOPED_TRACE(c.name);
    for (const Region& r : kRegions)
      for (uint32_t a = r.at; a < r.at + r.bytes; a += 4) sw(a, 0);
    for (uint32_t i = 0; i < c.pokes; ++i) sw(kObjWords[c.poke_at + i].addr, kObjWords[c.poke_at + i].value);
    gte_reset();
    for (int n = 0; n < 31; ++n) gte_ctc2(nullptr, n, c.ctl_in[n]);
    std::map<uint32_t, uint32_t> want;
    for (const Region& r : kRegions)
      for (uint32_t a = r.at; a < r.at + r.bytes; a += 4) want[a] = lw(a);
    for (uint32_t i = 0; i < c.diffs; ++i) want[kObjWords[c.diff_at + i].addr] = kObjWords[c.diff_at + i].value;

    const std::initializer_list<uint32_t> args = {c.args[0], c.args[1], c.args[2]};
    CallResult res{};
    switch (c.routine) {
      case ObjRoutine::kTransform: res = guest_call(tamain_80026e78_orig, args); break;
      case ObjRoutine::kBillboards: res = guest_call(tamain_8002e91c, args); break;
      case ObjRoutine::kGlows: res = guest_call(tamain_8002eb6c, args); break;
      case ObjRoutine::kFlares: res = guest_call(tamain_800267b4_orig, args); break;
      case ObjRoutine::kParticles: res = guest_call(tamain_8002e658); break;
    }
    int wrong = 0;
    for (const auto& [a, w] : want)
      if (lw(a) != w && wrong++ < 6)
        ADD_FAILURE() << std::hex << "word 0x" << a << ": 0x" << lw(a) << ", expected 0x" << w;
    EXPECT_EQ(wrong, 0);
    for (int n = 0; n < 31; ++n)
      if (n != 29 && n != 30) { EXPECT_EQ(gte_cfc2(nullptr, n), c.ctl_out[n]) << "control " << n; }
    if (c.routine == ObjRoutine::kBillboards || c.routine == ObjRoutine::kGlows) {
      EXPECT_EQ(res.v0, c.v0);
    }
  }
}

// The driver's exponents: placements with the model's sizes, offsets and
// mesh exponents, read back from the view record.
TEST_F(ObjectModelTest, ExponentsMatchTheModel) {
  for (const ObjExponents& x : kObjExponents) {
    SCOPED_TRACE(testing::Message() << "size " << x.size << " b " << x.b);
    ObjectScene s;
    s.size = x.size;
    s.offset = {x.d[0], x.d[1], x.d[2]};
    s.mesh_scale = x.b;
    s.box_min = {-1, -1, -1};
    s.box_max = {1, 1, 1};
    plant_scene(s);
    StandIn clip(TA_SLOT(tamain_80016bcc), [](CPU* cpu) { cpu->r[R_V0] = cpu->a1(); });
    StandIn scale(TA_SLOT(tamain_800708c8));  // records the scale
    guest_call(tamain_8002f254, {kPw, kGroup});
    ASSERT_GE(scale.calls().size(), 1u);
    EXPECT_EQ(int16_t(scale.calls()[0][2]), int16_t(x.scale));
    // written before the box test: seen whether or not the object is culled
    EXPECT_EQ(int16_t(lhu(kPw + kPwDepthShift)), x.t);
    EXPECT_EQ(int16_t(lhu(kPw + kPwMatrixShift)), x.s1);
    EXPECT_EQ(int16_t(lhu(kPw + kPwObjGlowShift)), x.glow_shift);
    for (uint32_t i = 0; i < 3; ++i)
      EXPECT_EQ(int16_t(lhu(kPw + kPwObjOffsetShifted + 2 * i)), x.shifted[i]);
  }
}

}  // namespace

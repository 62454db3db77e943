// Test kit of the wheels and the second car pass: PolyWork with a plain view
// (the view matrix loads as the identity, the camera at the origin, H 256,
// screen centre (160, 120), the clip planes of rk::View), an empty ordering
// table, the packet buffer behind tamain's write pointer, and synthetic
// wheel and flat models. Projections come from rk::project.
#pragma once

#include "game/common/maths/view_work.h"
#include "tests/game/common/models/render_kit.h"

#include <vector>

namespace cwk {

constexpr uint32_t kPw = rk::kPw;
constexpr uint32_t kPk = rk::kPackets;
constexpr uint32_t kWriteCell = 0x800bfe7c;    // tamain's PrimBuffer (0x800bfe78) write pointer
constexpr uint32_t kWheelTable = 0x800974b4;   // tamain's WheelModel per level
constexpr uint32_t kWheelModels = 0x80130000;  // where the kit puts them
constexpr uint32_t kFlat = 0x80160000;         // a flat model, its list at +0x100

struct Pt {
  int x, y, z, uv;  // uv: u | v << 8 (wheel points)
};
struct Quad {
  Pt p[4];
};

// The view the kit plants, at view depth tz.
rk::View view(int tz);
// The normal-clip value of three screen points.
int64_t nclip(const rk::Screen& a, const rk::Screen& b, const rk::Screen& c);
// A wheel scale brought to 4,096 .. 8,191 by its top bit.
uint32_t norm_scale(uint32_t s);

// PolyWork, the ordering table, the packets and the GTE planted afresh.
void plant_view();
// plant_view, then the wheel at (x, y, z) with its rotation.
void set_wheel_at(int x, int y, int z, const Mat& rot);
// The quads as the model of `level` in the table at `table`, the other levels empty.
void plant_wheel_model(const std::vector<Quad>& quads, uint32_t level = 0, uint32_t table = kWheelTable);
// plant_view, then the flat model at (x, y, z), identity rotation: its scale
// exponent, box, triangles (p0-p2 of each) and quads.
void plant_flat(int x, int y, int z, int exponent, Pt box_min, Pt box_max, const std::vector<Quad>& tris,
                const std::vector<Quad>& quads);

class CarWheelsTest : public LibTest {
 protected:
  void SetUp() override;
};

}  // namespace cwk

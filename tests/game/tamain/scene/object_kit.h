// Test kit of the course objects: a synthetic course block (one group of
// one placement, a model of one level whose mesh carries billboards and
// glows but no polygons, the group of every frame empty unless asked), the
// race camera 0 looking along +z from the origin (viewport 320 x 240,
// centre (160, 120), H 256) with its view record filled by the game's view
// set-up, the ordering table, the primitive buffer, and the synthetic
// depth-cue ramp, facing table and sine table. Everything is synthetic.
#pragma once

#include "game/common/maths/view_work.h"
#include "tests/game/common/maths/math_kit.h"

#include <array>
#include <optional>
#include <vector>

namespace object_kit {

constexpr uint32_t kPw = 0x1F800000;
constexpr uint32_t kOt = 0x80100000;
constexpr uint32_t kOtEntries = 4192;
constexpr uint32_t kPackets = 0x80120000;
constexpr uint32_t kCamera = 0x800b6440;
constexpr uint32_t kCourse = 0x80140000;  // CourseData header
constexpr uint32_t kModelTable = 0x80140400;
constexpr uint32_t kModel = 0x80140500;
constexpr uint32_t kMesh = 0x80140600;
constexpr uint32_t kMeshLists = 0x80140700;  // billboards, then glows
constexpr uint32_t kGroup = 0x80141000;      // the group every frame
constexpr uint32_t kMaskedGroup = 0x80142000;  // group 5
constexpr uint32_t kEmptyGroup = 0x80143000;
constexpr uint32_t kEnd = 0x00FFFFFF;

struct Bb {
  int x, y, z, flags, width, height;
  uint32_t colour, tex[3];
};
struct Light {
  int x, y, z, size, nx, ny, nz;
  uint32_t colour;
};

struct ObjectScene {
  int size = 256;                               // placement +14: S = 4,096
  std::array<int32_t, 3> offset = {0, 0, 4096}; // placement position (the camera is at 0)
  int mesh_scale = 16;                          // b: a model unit is a world unit
  std::array<int, 3> box_min = {-800, 0, -10}, box_max = {800, 1200, 10};
  int32_t limit = 0x7FFFFFFF;  // the one level's distance limit
  int levels = 1;
  int model = 0;               // placement +6
  std::vector<Bb> billboards;
  std::vector<Light> glows;
  int placements = 1;  // copies of the placement in the group
  std::optional<int32_t> count;  // the group's count word (none: placements)
};

// Plants the scene: course block, camera and view record, tables, an empty
// ordering table (each entry on to its own end) and a cleared buffer.
void plant_scene(const ObjectScene& s);

// The synthetic tables (the disc's are not ours).
void plant_tables();

// Fixture: the console as main leaves it, tamain resident, the tables in.
class ObjectTest : public LibTest {
 protected:
  void SetUp() override;
};

}  // namespace object_kit

/*
 * Writes into guest memory what the course-object routines read: lookup tables once per test, then
 * a scene of one group whose placements share a model and a mesh. Plain fields come from the
 * ObjectScene, the view record from the game's own set-up routines run on the planted camera.
 * Planting again overwrites the former scene.
 */
#include "tests/game/tamain/scene/object_kit.h"

#include "game/common/cars/race_entry.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/scene/course_objects.h"
#include "object_kit.routines.h"
#include "runtime/gte.h"

#include <cmath>

namespace object_kit {

void plant_tables() {
  plant_sine();
  // Rises by 1.5 an entry and stays at 4,095 from entry 2,730 on; entry 2,000 holds 3,000.
  for (uint32_t i = 0; i < 4096; ++i) sh(kFogTable + 2 * i, std::min(4095u, (i * 3) >> 1));
  // The sine for a cosine of i / 4,096, both ends included: entry 0 holds 4,096 and entry 4,096
  // holds 0.
  for (uint32_t i = 0; i <= 4096; ++i)
    sh(kFacingSine + 2 * i, uint32_t(std::sqrt(double(4096 * 4096 - i * i))));
}

void ObjectTest::SetUp() {
  LibTest::SetUp();
  plant_tables();
}

void plant_scene(const ObjectScene& s) {
  // Camera 0 at the origin looking along +z, its view derived and set up.
  for (uint32_t a = kCamera; a < kCamera + kCamRecordSize; a += 4) sw(a, 0);
  put_s16(kCamera + kCamX0, {0, 0, 320, 240, 160, 120, 256});
  guest_call(tamain_8006b3c0, {kCamera});
  // Written after the call above, so the identity stands whatever that call derived, and before
  // the view record is filled from the camera.
  put_mat(kCamera + kCamViewRot, kIdentity);
  sw(kActiveCamera, kCamera);
  for (uint32_t a = kPw; a < kPw + 1024; a += 4) sw(a, 0);
  guest_call(tamain_80070428, {kPw, kCamera});
  gte_ctc2(nullptr, GTE_OFX, 160 << 16);
  gte_ctc2(nullptr, GTE_OFY, 120 << 16);
  gte_ctc2(nullptr, GTE_H, 256);

  // Course block.
  sw(kCourseDataCell, kCourse);
  sw(kCourse + kCdModels, kModelTable);
  for (uint32_t i = 0; i < kMaskedGroups; ++i)
    sw(kCourse + kCdGroups + 4 * i, i == 5 ? kMaskedGroup : kEmptyGroup);
  sw(kCourse + kCdEveryFrameGroup, kGroup);
  sw(kEmptyGroup, 0);
  sw(kMaskedGroup, 0);
  sw(kModelTable, 1);
  sw(kModelTable + kCdModelAt, kModel);
  sh(kModel + kLodCount, uint32_t(s.levels));
  sw(kModel + kLodLevels, uint32_t(s.limit));
  sw(kModel + kLodLevels + 4, kMesh);
  for (uint32_t a = kMesh; a < kMesh + kObjHeaderBytes; a += 4) sw(a, 0);
  sw(kMesh + kObjVertices, kMesh + kObjHeaderBytes);
  sw(kMesh + kObjPrims, kMeshLists);
  sh(kMesh + kOmBillboards, uint32_t(s.billboards.size()));
  sh(kMesh + kOmGlows, uint32_t(s.glows.size()));
  put_s16(kMesh + kOmBoxMin, {s.box_min[0], s.box_min[1], s.box_min[2]});
  put_s16(kMesh + kOmBoxMax, {s.box_max[0], s.box_max[1], s.box_max[2]});
  sh(kMesh + kOmScale, uint32_t(s.mesh_scale));
  // One cursor runs through both lists, so the glows start right after the last billboard: with
  // two billboards, at kMeshLists + 2 * kObBbBytes.
  uint32_t at = kMeshLists;
  for (const Bb& b : s.billboards) {
    put_s16(at, {b.x, b.y, b.z, b.flags, b.width, b.height});
    sw(at + kObBbColour, b.colour);
    for (uint32_t i = 0; i < 3; ++i) sw(at + kObBbTexture + 4 * i, b.tex[i]);
    at += kObBbBytes;
  }
  for (const Light& l : s.glows) {
    put_s16(at, {l.x, l.y, l.z, l.size, l.nx, l.ny, l.nz, 0});
    sw(at + kLightColour, l.colour);
    at += kLightBytes;
  }
  // The count word can be set apart from the number of placements written below.
  sw(kGroup, uint32_t(s.count.value_or(s.placements)));
  for (int i = 0; i < s.placements; ++i) {
    const uint32_t p = kGroup + kOgPlacements + kPlacementBytes * uint32_t(i);
    put_s16(p, {0, 0, 0, s.model, 4096, 4096, 4096, s.size});
    put_s32(p + kOpPosition, {s.offset[0], s.offset[1], s.offset[2]});
  }

  // An empty ordering table and buffer.
  for (uint32_t k = 0; k < kOtEntries; ++k) sw(kOt + 4 * k, kEnd);
  for (uint32_t a = kPackets; a < kPackets + 0x4000; a += 4) sw(a, 0);
  sw(kCourseLayerTable, kOt);
  sw(kPrimWritePtr, kPackets);
}

}  // namespace object_kit

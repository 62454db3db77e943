// The menus' model view: one model (a trophy) drawn through the car-model
// driver with a camera of its own, the model turned about a pivot in its own
// frame. The race executable's trophy screens and the arcade's calibration
// page each link a copy; it shares the car view's record.
#include "game/common/models/car_view.h"
#include "game/common/maths/gte_ops.h"
#include "game/common/maths/view_work.h"

using namespace gte_ops;

namespace {

constexpr uint32_t kCamera = 16;  // the CameraRecord in the view's frame
constexpr uint32_t kPivot = 200;  // the pivot vector, after the view set-up
constexpr uint32_t kEntrySave = 216;

constexpr int32_t kEyeY = 52428, kEyeZ = -786432;
constexpr uint32_t kModelRecord = 60;  // the model record the driver draws, in the loaded file

}  // namespace

namespace cars {

// the model file (stack +52) into entry a0 with the view centred at (a1,
// a2): camera angles (+16, a3, +20), object angles +24 .. +32, position
// +36 .. +44, pivot height +48, palette +60, page +64 and +68, projection
// distance +72, background red and green +76, +80
void model_view(CPU* cpu, const CarViewLib& lib) {
  charge(cpu, 60);
  const uint32_t sp0 = cpu->sp();
  auto word = [&](uint32_t off) { return lw(sp0 + off); };
  const uint32_t e = cpu->a0(), cx = cpu->a1(), cy = cpu->a2(), yaw = cpu->a3();
  GuestFrame<{.size = 272, .ra_at = 264, .s_at = 224, .s_count = 8}> f(cpu);
  const MathLib& m = *lib.math;
  const uint32_t cam = f.sp() + kCamera;
  sw(f.sp() + kEntrySave, e);
  sh(cam + kCamX0, 0);
  sh(cam + kCamY0, 0);
  sh(cam + kCamX1, 320);
  sh(cam + kCamY1, 240);
  sh(cam + kCamCx, cx);
  sh(cam + kCamCy, cy);
  sh(cam + kCamH, word(72));
  sh(cam + kCamMarginX, 64);
  sh(cam + kCamMarginY, 64);
  lib_call(cpu, m.view_derive, cam);
  lib_call(cpu, m.view_derive, cam);
  lib_call(cpu, m.placement_reset, cam + kCamPos);
  lib_call(cpu, m.rotation_from_angles, cam + kCamOrient, uint32_t(s16(word(16))),
           uint32_t(s16(yaw)), uint32_t(s16(word(20))));
  sw(cam + kCamPos, 0);
  sw(cam + kCamPos + 4, uint32_t(kEyeY));
  sw(cam + kCamPos + 8, uint32_t(kEyeZ));
  lib_call(cpu, m.rotate_full, cam + kCamPos, cam + kCamOrient, cam + kCamPos);
  lib_call(cpu, m.camera_orientation, cam, lib.view_record);
  lib_call(cpu, m.view_setup, kPolyWork, cam);
  lib_call(cpu, m.far_colour, kPolyWork, 0, 256, 0);
  gte_ctc2(cpu, GTE_H, lhu(kPolyWork + kPwH));
  gte_ctc2(cpu, GTE_OFX, lw(kPolyWork + kPwCentreX));
  gte_ctc2(cpu, GTE_OFY, lw(kPolyWork + kPwCentreY));

  // The driver's parameters: lighting on, the overlay shift, the model's
  // palette and page, and the background colour it loads for the depth cue.
  sw(kPolyWork + kPwOverlayMask, 0x10000000);
  sh(kPolyWork + kPwOverlayShift, 6);
  sw(kPolyWork + kPwUvOffset, word(60) << 16);
  sw(kPolyWork + kPwOverlayModes, ((word(64) | 0x20) << 16) | (word(68) & 0xFFFF));
  sh(kPolyWork + kPwOverlayDamping, 0);
  sh(kPolyWork + kPwOverlayCentre, word(76));
  sh(kPolyWork + kPwOverlayCentre + 2, word(80));

  // The object: its matrix from the angles about y, x and z, its position,
  // less the pivot turned with it, so that it turns about (0, pivot, 0).
  lib_call(cpu, m.placement_reset, kPolyWork + kPwPlacement);
  lib_call(cpu, m.rotation_from_angles, kPolyWork + kPwModelRot, uint32_t(s16(word(28))),
           uint32_t(s16(word(24))), uint32_t(s16(word(32))));
  sw(kPolyWork + kPwPlacement, word(36));
  sw(kPolyWork + kPwPlacement + 4, word(40));
  sw(kPolyWork + kPwPlacement + 8, word(44));
  const uint32_t pivot = f.sp() + kPivot;
  sw(pivot, 0);
  sw(pivot + 4, word(48));
  sw(pivot + 8, 0);
  lib_call(cpu, m.rotate_full, pivot, kPolyWork + kPwModelRot, pivot);
  lib_call(cpu, m.vector_sub, kPolyWork + kPwPlacement, kPolyWork + kPwPlacement, pivot);

  sh(kPolyWork + kPwMirror, 0);
  sw(kPolyWork + kPwOt, e);
  ret(cpu, lib_call(cpu, lib.cars->draw_model, kPolyWork, word(52) + kModelRecord, 1));
  f.leave();
}
TA_LIB_COPIES(cars::model_view, tamain_8003cedc, taos_8002950c);

}  // namespace cars

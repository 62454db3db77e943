// The menus' 3D car view. The camera, not the car, turns: the car stands at
// the origin with an unrotated matrix, the camera on a circle around it by
// the heading; the model view's set-up, then the body, wheels and second
// pass, the mirror image and the floor disc.
#include "game/common/models/car_view.h"
#include "game/common/maths/gte_ops.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/maths/view_work.h"

using namespace gte_ops;

namespace {

constexpr uint32_t kCamera = 24;  // the CameraRecord in the view's frame

constexpr int32_t kEyeY = 52428, kEyeZ = -786432;
constexpr uint32_t kFloorEntry = 0x1000, kMirrorEntry = 0x2000;  // entries 1,024 and 2,048 on
constexpr uint32_t kRimPoints = 64, kRimStep = 64;
constexpr uint32_t kDiscTag = 0x06000000, kDiscCmd = 0x32404040, kDiscBytes = 28;
constexpr uint32_t kRtps = 0x00180001;

void put_v0(CPU* cpu, int32_t x, int32_t y, int32_t z) {
  gte_mtc2(cpu, GTE_VXY0, (uint32_t(x) & 0xFFFF) | uint32_t(y) << 16);
  gte_mtc2(cpu, GTE_VZ0, uint32_t(z));
}

// The camera placed by the rotation (alpha, pitch, 0): the eye vector turned
// by it, then the orientation from it.
void place_camera(CPU* cpu, const CarViewLib& lib, uint32_t cam, uint32_t alpha) {
  const MathLib& m = *lib.math;
  lib_call(cpu, m.rotation_from_angles, cam + kCamOrient, alpha,
           uint32_t(int32_t(int16_t(lhu(lib.statics + kViewPitch)))), 0);
  sw(cam + kCamPos, 0);
  sw(cam + kCamPos + 4, uint32_t(kEyeY));
  sw(cam + kCamPos + 8, uint32_t(kEyeZ));
  lib_call(cpu, m.rotate_full, cam + kCamPos, cam + kCamOrient, cam + kCamPos);
}

// The wheel driver, with the palette and page words it takes from the
// scratchpad.
void wheels(CPU* cpu, const CarViewLib& lib, uint32_t model, uint32_t clut, uint32_t page) {
  sh(kPolyWork + kPwWheelClut, clut);
  sh(kPolyWork + kPwWheelPage, page);
  lib_call(cpu, lib.cars->wheel_driver, kPolyWork, model,
           uint32_t(int32_t(int16_t(lhu(lib.statics + kViewWheel)))), 0, 0);
}

// The floor disc: 64 shaded triangles from the projected centre to a rim of
// the sine table's radius, a draw mode, the panel behind, two more modes.
void floor_disc(CPU* cpu, const CarViewLib& lib, uint32_t cam, uint32_t e, uint32_t flags) {
  const MathLib& m = *lib.math;
  place_camera(cpu, lib, cam, 0);
  lib_call(cpu, m.camera_orientation, cam, lib.view_record);
  int32_t c[3];
  for (uint32_t i = 0; i < 3; ++i) c[i] = int32_t(0 - lw(cam + kCamPos + 4 * i));
  auto mag = [](int32_t v) { return v < 0 ? uint32_t(0) - uint32_t(v) : uint32_t(v); };
  uint32_t n = lzc(cpu, mag(c[0]) | mag(c[1]) | mag(c[2]));
  int32_t top = 31 - int32_t(n);
  int32_t s = (top > 18 ? top : 18) - 12, k = s - 6;
  put_v0(cpu, c[0] >> s, c[1] >> s, c[2] >> s);
  lib_call(cpu, m.load_rotation_flipped, cam + kCamViewRot);
  gte_cmd(cpu, kRotV0);
  gte_ctc2(cpu, GTE_TRX, gte_mfc2(cpu, GTE_MAC1));
  gte_ctc2(cpu, GTE_TRY, gte_mfc2(cpu, GTE_MAC2));
  gte_ctc2(cpu, GTE_TRZ, gte_mfc2(cpu, GTE_MAC3));
  put_v0(cpu, 0, 0, 0);
  gte_cmd(cpu, kRtps);
  uint32_t centre = gte_mfc2(cpu, GTE_SXY2);
  auto rim = [&](uint32_t a) {
    a &= 0xFFF;
    int32_t sine = int16_t(lhu(m.sine_table + 2 * a)), cosine = int16_t(lhu(m.sine_table + 2 * (a + 1024)));
    put_v0(cpu, sine >> k, 0, cosine >> k);
    gte_cmd(cpu, kRtps);
    return gte_mfc2(cpu, GTE_SXY2);
  };
  uint32_t write_at = lib.frame->prim_buffer + kPrimWrite;
  uint32_t p = lw(write_at), entry = e + kFloorEntry;
  uint32_t prev = rim(0);
  for (uint32_t i = 1; i <= kRimPoints; ++i) {
    uint32_t point = rim(kRimStep * i);
    uint32_t link = lw(entry);
    sw(p, kDiscTag | (link & 0xFFFFFF));
    sw(p + 4, kDiscCmd);
    sw(p + 8, centre);
    sw(p + 12, 0);
    sw(p + 16, prev);
    sw(p + 20, 0);
    sw(p + 24, point);
    sw(entry, (link & 0xFF000000) | (p & 0xFFFFFF));
    p += kDiscBytes;
    prev = point;
    loop_edge(cpu, 40, 0x8003d6fc);
  }
  sw(write_at, p);
  const FrameLib& f = *lib.frame;
  lib_call(cpu, f.draw_mode, entry, 0x220);
  if ((flags & kViewNoPanel) == 0) {
    lib_call(cpu, f.fill_rect, entry, lib.statics + kViewPanel, 0x02000000);
    lib_call(cpu, f.draw_mode, entry, 0x200);
  }
  lib_call(cpu, f.draw_mode, entry, 0x240);
}

}  // namespace

namespace cars {

// the car model (stack +16) at (a1, a2) into entry a0, the camera at heading
// a3: palette and page words at +20 .. +32, projection distance +36, flags
// +40 (mirror image, floor disc, no panel)
void menu_car_view(CPU* cpu, const CarViewLib& lib) {
  charge(cpu, 60);
  uint32_t model = arg<4>(cpu), page_low = arg<5>(cpu), clut = arg<6>(cpu), page = arg<7>(cpu);
  uint32_t sp0 = cpu->sp();
  uint32_t half = lw(sp0 + 32), distance = lw(sp0 + 36), flags = lw(sp0 + 40);
  GuestFrame<{.size = 272, .ra_at = 264, .s_at = 228, .s_count = 8}> f(cpu);
  const MathLib& m = *lib.math;
  uint32_t cam = f.sp() + kCamera, e = cpu->a0();
  sw(f.sp() + 208, e);
  sh(f.sp() + 216, clut);
  sh(cam + kCamX0, 0);
  sh(cam + kCamY0, 0);
  sh(cam + kCamX1, 320);
  sh(cam + kCamY1, 240);
  sh(cam + kCamCx, cpu->a1());
  sh(cam + kCamCy, cpu->a2());
  sh(cam + kCamH, distance);
  sh(cam + kCamMarginX, 64);
  sh(cam + kCamMarginY, 64);
  uint32_t heading = uint32_t(int32_t(int16_t(cpu->a3() + 2048)));
  lib_call(cpu, m.view_derive, cam);
  lib_call(cpu, m.view_derive, cam);
  lib_call(cpu, m.placement_reset, cam + kCamPos);
  place_camera(cpu, lib, cam, heading);
  lib_call(cpu, m.camera_orientation, cam, lib.view_record);
  lib_call(cpu, m.view_setup, kPolyWork, cam);
  lib_call(cpu, m.far_colour, kPolyWork, 0, 256, 0);
  gte_ctc2(cpu, GTE_H, lhu(kPolyWork + kPwH));
  gte_ctc2(cpu, GTE_OFX, lw(kPolyWork + kPwCentreX));
  gte_ctc2(cpu, GTE_OFY, lw(kPolyWork + kPwCentreY));
  sw(kPolyWork + kPwOverlayModes, ((page | 0x20) << 16) | half);
  sh(kPolyWork + kPwOverlayCentre, 64);
  sh(kPolyWork + kPwOverlayCentre + 2, 64);
  sh(kPolyWork + kPwOverlayDamping, 0);
  sw(kPolyWork + kPwUvOffset, clut << 16);
  sw(kPolyWork + kPwOverlayMask, 0x10000000);
  sh(kPolyWork + kPwOverlayShift, 6);
  lib_call(cpu, m.placement_reset, kPolyWork + kPwPlacement);

  const CarLib& cars = *lib.cars;
  uint32_t h = uint32_t(int32_t(int16_t(lhu(model + kCarModelHigh))) - int32_t(int16_t(lhu(model + kCarModelLow)))) * 16;
  sh(kPolyWork + kPwMirror, 0);
  sw(kPolyWork + kPwOt, e);
  sw(kPolyWork + kPwPlacement + 4, h);
  lib_call(cpu, cars.draw_model, kPolyWork, model + kCarModelBody, 1);
  wheels(cpu, lib, model, clut, page_low);
  sw(kPolyWork + kPwPlacement + 4, 0);
  lib_call(cpu, cars.flat_pass, kPolyWork, lw(model + kCarModelSecond));
  if (flags & kViewMirror) {
    sw(kPolyWork + kPwPlacement + 4, 0 - h);
    lib_call(cpu, m.mirror_matrix, kPolyWork + kPwModelRot, kPolyWork + kPwModelRot);
    sh(kPolyWork + kPwMirror, 0xFFFF);
    sw(kPolyWork + kPwOt, e + kMirrorEntry);
    lib_call(cpu, cars.draw_model, kPolyWork, model + kCarModelBody, 1);
    wheels(cpu, lib, model, clut, page_low);
  }
  if (flags & kViewFloor) floor_disc(cpu, lib, cam, e, flags);
  f.leave();
}
TA_LIB_COPIES(cars::menu_car_view, tamain_8003d31c, taos_8001c34c);

}  // namespace cars

const CarViewLib kTamainCarViewLib = {
    TA_CALL_SLOTS_OF(kTamainCarViewLib)
    .math = &kTamainMathLib,
    .cars = &kTamainCarLib,
    .frame = &kTamainFrameLib,
    .statics = 0x800922a8,
    .view_record = 0x800994d4,
};

const CarViewLib kTaosCarViewLib = {
    TA_CALL_SLOTS_OF(kTaosCarViewLib)
    .math = &kTaosMathLib,
    .cars = &kTaosCarLib,
    .frame = &kTaosFrameLib,
    .statics = 0x8004e5dc,
    .view_record = 0x8004fbfc,
};

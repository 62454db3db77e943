// The view set-up of a 3D pass (the camera's view values into PolyWork),
// the far colour, and the small record set-ups of the drawing code: vector
// addition, placement reset and the menu's sprite record.
#include "game/common/maths/math_lib.h"
#include "game/common/maths/view_work.h"
#include "runtime/gte.h"

namespace math {

// the view copy, then the camera position and the view rotation
void view_setup(CPU* cpu, const MathLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t pw = cpu->a0(), cam = cpu->a1();
  lib_call(cpu, lib.view_copy, pw, cam);
  for (uint32_t i = 0; i < 3; ++i) sw(pw + kPwEye + 4 * i, lw(cam + kCamPos + 4 * i));
  for (uint32_t i = 0; i < 5; ++i) sw(pw + kPwViewRot + 4 * i, lw(cam + kCamViewRot + 4 * i));
  f.leave();
}
TA_LIB_COPIES(math::view_setup, tamain_80070428, taos_8002d154, tamenu_800331f8);

// the 40-byte placement a0 cleared, with an identity rotation
void placement_reset(CPU* cpu, const MathLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t p = cpu->a0();
  lib_call(cpu, lib.clib->memset, p, 0u, kPlacementSize);
  sh(p + kPlacementRot + 0, 4096);
  sh(p + kPlacementRot + 8, 4096);
  sh(p + kPlacementRot + 16, 4096);
  f.leave();
}
TA_LIB_COPIES(math::placement_reset, tamain_80071248, taos_8002ce8c, tamenu_80032f30);

// the sprite record a0 cleared, with a mid-grey colour and the menu value 15
void sprite_init(CPU* cpu, const MathLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t s = cpu->a0();
  lib_call(cpu, lib.clib->memset, s, 0u, kSpriteSize);
  sw(s + kSpriteColour, 0x00808080);
  sw(s + kSpriteMenuValue, 15);
  f.leave();
}
TA_LIB_COPIES(math::sprite_init, tamain_80070f7c, taos_8002bd80, tamenu_80034b74);

}  // namespace math

// a0 = a1 + a2 for three int32, all read before any store; v0 = a0
void tamain_800703f0(CPU* cpu) {
  charge(cpu, 16);
  uint32_t d = cpu->a0(), p = cpu->a1(), q = cpu->a2();
  uint32_t x = lw(p) + lw(q), y = lw(p + 4) + lw(q + 4), z = lw(p + 8) + lw(q + 8);
  sw(d, x);
  sw(d + 4, y);
  sw(d + 8, z);
  ret(cpu, d);
}

// far colour 0x00BBGGRR (a1) and depth cue (a2 coefficient, a3 offset) into
// the GTE and into PolyWork a0, where the clip kernels reload them from
void tamain_8007049c(CPU* cpu) {
  charge(cpu, 20);
  uint32_t pw = cpu->a0(), c = cpu->a1(), dqa = cpu->a2(), dqb = cpu->a3();
  uint32_t r = (c & 0xFF) << 4, g = ((c >> 8) & 0xFF) << 4, b = ((c >> 16) & 0xFF) << 4;
  gte_ctc2(cpu, GTE_RFC, r);
  gte_ctc2(cpu, GTE_GFC, g);
  gte_ctc2(cpu, GTE_BFC, b);
  gte_ctc2(cpu, GTE_DQA, dqa);
  gte_ctc2(cpu, GTE_DQB, dqb);
  sw(pw + kPwFarColour, r);
  sw(pw + kPwFarColour + 4, g);
  sw(pw + kPwFarColour + 8, b);
  sh(pw + kPwDqa, dqa);
  sw(pw + kPwDqb, dqb);
}
TA_COPIES(MathLib::far_colour, tamain_8007049c, taos_8002d1c8, tamenu_8003326c);

// the sprite record a0 set up for the VRAM rectangle a1: position, even
// width, page bits of the texture-page word, texel size
void tamain_80070fbc(CPU* cpu) {
  charge(cpu, 30);
  uint32_t s = cpu->a0(), rect = cpu->a1();
  uint32_t x = lhu(rect), y = lhu(rect + 2), w = lhu(rect + 4), h = lhu(rect + 6);
  sh(s + kSpriteUv, 0);
  sh(s + kSpriteUv + 2, 0);
  uint32_t modes =
      (lw(s + kSpriteModes) & ~0x001F0000u) | (((x >> 6) & 15) << 16) | (((y >> 8) & 1) << 20);
  uint32_t we = w & 0xFFFE;
  sh(s + kSpriteVramW, we);
  sh(s + kSpriteVramX, x);
  sh(s + kSpriteVramY, y);
  sh(s + kSpriteVramH, h);
  sh(s + kSpriteTexW, we * 4);
  sh(s + kSpriteTexH, h);
  sw(s + kSpriteModes, modes);
  sh(s + kSpriteHalfW, we >> 1);
}
TA_COPIES(MathLib::sprite_setup, tamain_80070fbc, taos_8002bdc0, tamenu_80034bb4);

// the view copy: camera a1's projection and clip values into PolyWork a0
void tamain_80079230(CPU* cpu) {
  charge(cpu, 40);
  uint32_t pw = cpu->a0(), cam = cpu->a1();
  sw(pw + kPwCamera, cam);
  for (uint32_t i = 0; i < 5; ++i) sw(pw + kPwHorizClip + 4 * i, lw(cam + kCamHorizClip + 4 * i));
  for (uint32_t i = 0; i < 5; ++i) sw(pw + kPwVertClip + 4 * i, lw(cam + kCamVertClip + 4 * i));
  sh(pw + kPwNear, lh(cam + kCamNear));
  sh(pw + kPwFar, lh(cam + kCamFar));
  sw(pw + kPwCentreX, lh(cam + kCamCx) << 16);
  sw(pw + kPwCentreY, lh(cam + kCamCy) << 16);
  sh(pw + kPwH, lh(cam + kCamH));
  sh(pw + kPwWidth, lh(cam + kCamWidth));
  sh(pw + kPwHeight, lh(cam + kCamHeight));
}
TA_COPIES(MathLib::view_copy, tamain_80079230, taos_80031a20, tamenu_800373b8);

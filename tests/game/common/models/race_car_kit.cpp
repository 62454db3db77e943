/*
 * Builds the scene by writing guest memory and GTE control registers directly, then judges the
 * picture by reading VRAM back. put_face_on_view and put_car_ahead don't read what the other
 * wrote, but both have to run before the pass under test draws. screen_mismatches comes last, once
 * the renderer has filled VRAM.
 */
#include "tests/game/common/models/race_car_kit.h"

#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "runtime/gte.h"
#include "runtime/renderer.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

void put_face_on_view(uint32_t cam) {
  sw(kActiveCamera, cam);
  sw(kPolyWork + kPwCamera, cam);
  sw(cam + kCamRatio, 4096);
  sw(cam + kCamRatioSq, 4096);
  const int16_t view[10] = {4096, 0, 0, 0, -4096, 0, 0, 0, 4096, 0};  // the GTE's y is negated again
  for (uint32_t i = 0; i < 10; ++i) sh(kPolyWork + kPwViewRot + 2 * i, uint32_t(view[i]));
  // The view block's limits and clip planes for a 320 x 240 screen: the
  // planes through the screen's edges at H = 256 (normals in 4.12).
  sh(kPolyWork + kPwWidth, 320);
  sh(kPolyWork + kPwHeight, 240);
  sh(kPolyWork + kPwNear, 129);
  sh(kPolyWork + kPwH, 256);
  sh(kPolyWork + kPwDepthShift, 0);
  const int16_t horiz[10] = {4096, 0, 2048, -4096, 0, 2048, 0, 0, 4096, 0};
  const int16_t vert[10] = {0, 4096, 2048, 0, -4096, 2048, 0, 0, -4096, 0};
  for (uint32_t i = 0; i < 10; ++i) {
    sh(kPolyWork + kPwHorizClip + 2 * i, uint32_t(horiz[i]));
    sh(kPolyWork + kPwVertClip + 2 * i, uint32_t(vert[i]));
  }
  gte_ctc2(&g_cpu, GTE_H, 256);
  // The screen offset is 16.16 fixed point, hence the shift by 16 for the centre (160, 120).
  gte_ctc2(&g_cpu, GTE_OFX, 160 << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 120 << 16);
}

void put_car_ahead(uint32_t model) {
  sh(kCarCount, 1);
  const uint32_t c = kCars;
  sw(c + kCarFlags, 1);
  sh(c + kCarKind, 1);
  sh(c + kCarEntry, 0);
  sb(c + kCarPaintSelector, 1);
  sh(c + kCarSwapPalettes, 0);
  sw(c + kCarDamping, 0);
  sw(c + kCarModel, model);
  // Depth 256 equals H, so the projection neither enlarges nor shrinks: a point 40 right of the
  // axis lands at 160 + 40 = 200.
  const int32_t placement[3] = {0, 0, 256};
  for (uint32_t i = 0; i < 3; ++i) sw(c + kCarPlacement + 4 * i, uint32_t(placement[i]));
  const int16_t identity[10] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0};
  for (uint32_t i = 0; i < 10; ++i) sh(c + kCarPlacement + kPlacementRot + 2 * i, uint32_t(identity[i]));
}

int screen_mismatches(const std::function<uint16_t(int x, int y)>& want) {
  const uint16_t* vram = g_renderer->vram();
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      uint16_t w = want(x, y), got = vram[y * kVramW + x];
      // bad counts on past the fifth mismatch; only the messages stop, so the returned total is
      // complete.
      if (got != w && bad++ < 5) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  return bad;
}

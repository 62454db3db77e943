// Test kit of the race's sky, synthetic and plausible: the horizon fill's
// case table as the game's data would hold it (each corner code to the
// layout whose crossings it uses), and a sky file of one triangle.
#pragma once

#include "game/tamain/course/course_image.h"
#include "game/tamain/scene/scene_cells.h"
#include "runtime/guest.h"

inline void plant_fill_cases() {
  const uint32_t cases[16] = {0x8001a1a4, 0x8001a204, 0x8001a2f8, 0x8001a3ec, 0x8001a4a0, 0x8001a594,
                              0x8001a73c, 0x8001a648, 0x8001a648, 0x8001a73c, 0x8001a594, 0x8001a4a0,
                              0x8001a3ec, 0x8001a2f8, 0x8001a204, 0x8001a1a4};
  for (uint32_t i = 0; i < 16; ++i) sw(kFillCases + 4 * i, cases[i]);
}

// A sky file at `sky` of one flat triangle with vertices `v` (x, y, depth)
// in both lists, flag 0 (drawn into the entry above the sky's), planted as
// the course's sky; the fill's colours plain. Gives the triangle's packet in
// list `list`.
inline uint32_t plant_triangle_sky(uint32_t sky, const int16_t (&v)[3][3], uint32_t list = 0) {
  sw(kSkyModelCell, sky);
  sw(sky + kSkyFillAbove, 0x20302010);
  sw(sky + kSkyFillBelow, 0x20605040);
  sw(sky + kSkyVertices, sky + kSkyVertexData);
  sw(sky + kSkyVertexCount, 3);
  for (uint32_t k = 0; k < kSkyKinds; ++k) sh(sky + kSkyCounts + 2 * k, k == 0 ? 1 : 0);
  uint32_t at = sky + kSkyVertexData;
  for (const auto& p : v) {
    sh(at, uint32_t(p[0]));
    sh(at + 2, uint32_t(p[1]));
    sh(at + 4, uint32_t(p[2]));
    at += 8;
  }
  uint32_t packet = 0;
  for (uint32_t l = 0; l < 2; ++l) {
    sw(sky + kSkyLists + 4 * l, at);
    sw(at, 0 | 1u << 12);  // vertices 0 and 1, flags 0
    sw(at + 4, 2);
    sw(at + 8, 4u << 24 | 0x00ffffff);
    sw(at + 12, 0x20808080);
    if (l == list) packet = at + 8;
    at += kSkyRecordBytes[0];
  }
  return packet;
}

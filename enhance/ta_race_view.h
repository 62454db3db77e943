// What the GPU renderer asks of the race code about the views it recorded.
#pragma once
#include <cstdint>
#include <string>

// The recorded view of one sky draw.
struct TaSkyView {
  std::string name;              // "sky_" and the course's file stem
  float r0[3], r1[3], r2[3];     // view rotation rows
  float h;                       // projection distance
  float ofx, ofy;                // screen offsets
};

// The sky view recorded for the ordering-table entry `address` in the last 8 frames.
bool ta_sky_view(uint32_t address, TaSkyView* out);
// The in-car camera ran in the last 8 frames; the steering value goes through `steer`.
bool ta_interior_active(float* steer);

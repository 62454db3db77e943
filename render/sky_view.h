// The view one sky draw was recorded from: what the race code hands the
// renderer so that it can lay the course's HD sky picture over the packets.
#pragma once
#include <string>

struct TaSkyView {
  std::string name;              // "sky_" and the course's file stem
  float r0[3], r1[3], r2[3];     // view rotation rows
  float h;                       // projection distance
  float ofx, ofy;                // screen offsets
};

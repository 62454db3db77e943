#include "enhance/ta_race_view.h"
#include "tests/fakes/fakes.h"

namespace {
bool sky_set = false;
uint32_t sky_entry = 0;
TaSkyView sky_view;
bool interior = false;
float interior_steer = 0.0f;
}  // namespace

bool ta_sky_view(uint32_t address, TaSkyView* out) {
  if (!sky_set || address != sky_entry) return false;
  if (out) *out = sky_view;
  return true;
}

bool ta_interior_active(float* steer) {
  if (interior && steer) *steer = interior_steer;
  return interior;
}

void ta_sky_view_fake_entry(uint32_t address, const TaSkyView* view) {
  sky_set = view != nullptr;
  sky_entry = address;
  if (view) sky_view = *view;
}

void ta_interior_fake_active(bool active, float steer) {
  interior = active;
  interior_steer = steer;
}

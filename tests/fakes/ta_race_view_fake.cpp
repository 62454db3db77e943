/*
 * Knows at most one sky, planted by address; any other address gets false and leaves the output
 * untouched.
 */
#include "enhance/ta_race_view.h"
#include "tests/fakes/fakes.h"

namespace {
bool sky_set = false;
uint32_t sky_entry = 0;
TaSkyView sky_view;
}  // namespace

bool ta_sky_view(uint32_t address, TaSkyView* out) {
  if (!sky_set || address != sky_entry) return false;
  if (out) *out = sky_view;
  return true;
}

void ta_sky_view_fake_entry(uint32_t address, const TaSkyView* view) {
  // A null view removes the entry, whatever the address.
  sky_set = view != nullptr;
  sky_entry = address;
  if (view) sky_view = *view;
}

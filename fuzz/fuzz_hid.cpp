// Fuzzing the pads' input reports: the first byte picks the pad and the link,
// the rest is the report. A report taken must give values in their ranges; a
// report refused must leave the state as it was.
#include "fuzz/fuzz_kit.h"
#include "host/hidpad.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int kind = data[0] & 1 ? kHidHapticor : kHidRumblor;
  bool bluetooth = data[0] & 2;
  HidPadState st;
  st.lx = 0.25f;
  st.buttons = 0x5A5A;
  HidPadState before = st;
  bool full_bt = data[0] & 4;
  int n = size - 1 > 4096 ? 4096 : int(size - 1);
  if (!hidpad_parse(kind, bluetooth, data + 1, n, st, &full_bt)) {
    FUZZ_CHECK(std::memcmp(&st, &before, sizeof st) == 0);
    return 0;
  }
  for (float v : {st.lx, st.ly, st.rx, st.ry}) FUZZ_CHECK(std::isfinite(v) && v >= -1 && v <= 1);
  for (float v : {st.l2, st.r2}) FUZZ_CHECK(std::isfinite(v) && v >= 0 && v <= 1);
  FUZZ_CHECK(st.buttons < 0x10000);
  return 0;
}

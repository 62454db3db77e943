// Fuzzing garage_recent.txt's reader: whatever the file, the list read holds
// at most 400 cars, and a list written by the garage and read again is the
// same list.
#include "frontend/ta_garage.h"
#include "fuzz/fuzz_kit.h"
#include "settings/config.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  g_cfg.save_dir = fuzz::scratch();
  fuzz::put_file("garage_recent.txt", data, size);
  ta_garage::g_recent.clear();
  ta_garage::g_recent_loaded = false;
  ta_garage::recent_load();
  FUZZ_CHECK(ta_garage::g_recent.size() <= 400);
  const std::vector<uint16_t> read = ta_garage::g_recent;

  // Written back by a bump of another car than the first (it goes to the
  // front, at most 200 cars kept), then read in a fresh run.
  ta_garage::recent_bump(read.empty() ? 0x1234 : uint16_t(read.front() + 1));
  ta_garage::recent_wait_written();  // the file goes to the disk on a thread of its own
  const std::vector<uint16_t> written = ta_garage::g_recent;
  FUZZ_CHECK(written.size() <= 200);
  ta_garage::g_recent.clear();
  ta_garage::g_recent_loaded = false;
  ta_garage::recent_load();
  FUZZ_CHECK(ta_garage::g_recent == written);
  return 0;
}

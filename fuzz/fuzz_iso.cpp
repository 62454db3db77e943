// Fuzzing the ISO 9660 reader: the input is the disc's user data from the
// volume descriptor (sector 16) on. A file found must read back at its
// stated size, and nothing may be read past the disc.
#include "fuzz/fuzz_kit.h"
#include "runtime/disc.h"
#include "runtime/iso9660.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  if (size > 64 * 2048) return 0;
  std::vector<uint8_t> user(16 * 2048, 0);
  user.insert(user.end(), data, data + size);
  std::string cue = fuzz::data_disc("iso", user);
  Disc d;
  FUZZ_CHECK(d.open(cue));
  g_iso_disc = &d;
  for (const char* name : {"SYSTEM.CNF", "KVUS_708.13"}) {
    uint32_t first = 0, bytes = 0;
    bool found = iso_find(name, &first, &bytes);
    std::vector<uint8_t> file;
    bool read = iso_read_file(name, file);
    if (read) FUZZ_CHECK(found && file.size() == bytes);
    if (found && uint64_t(first) + (uint64_t(bytes) + 2047) / 2048 > d.sector_count()) FUZZ_CHECK(!read);
  }
  g_iso_disc = &g_disc;
  (void)disc_is_torvi_ancala(cue);
  return 0;
}

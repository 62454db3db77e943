// Fuzzing the boot executable's loading: the input is the KV-X file as it
// lies on a disc, read through the ISO 9660 reader, placed in main RAM and
// unpacked from its KVLZ block. A load that succeeds must name a routine of
// the build; none may write outside main RAM (the sanitizers watch it).
#include "fuzz/fuzz_disc_fs.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/iso9660.h"
#include "runtime/mem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  if (size > 2048 + kRamSize + 4096) return 0;
  static bool ram = (mem_init(), true);
  (void)ram;
  std::memset(g_ram, 0, kRamSize);
  std::string cue = fuzz::data_disc("exe", fuzz::one_file_volume("KVUS_708.13", data, size));
  Disc d;
  FUZZ_CHECK(d.open(cue));
  g_iso_disc = &d;
  uint32_t entry = 0, gp = 0, unpacked = 0;
  const char* module = nullptr;
  const char* why = load_boot_exe(entry, gp, unpacked, module);
  g_iso_disc = &g_disc;
  if (!why) FUZZ_CHECK(module != nullptr && entry != 0);
  return 0;
}

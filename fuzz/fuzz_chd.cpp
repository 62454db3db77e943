// Fuzzing the CHD reader: the input is the file. An image that opens may
// never hold more sectors than a CD, and its sectors read without fault:
// the first ones, each track's first and last, and the disc's last.
#include "fuzz/fuzz_kit.h"
#include "runtime/chd.h"
#include "runtime/disc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  if (size < 8 || std::memcmp(data, "MComprHD", 8) != 0) return 0;  // cue sheets have their own target
  std::string path = fuzz::put_file("image.chd", data, size);
  Disc d;
  if (!d.open(path)) return 0;
  FUZZ_CHECK(d.chd_handle() != nullptr);
  FUZZ_CHECK(d.sector_count() <= kCdMaxSectors);
  uint8_t buf[2352];
  for (uint32_t s = 0; s < 8 && s < d.sector_count(); ++s) d.read_sector(s, buf);
  for (const Disc::Track& t : d.track_list()) {
    FUZZ_CHECK(uint64_t(t.first) + t.count <= d.sector_count());
    d.read_sector(t.first, buf);
    if (t.count) d.read_sector(t.first + t.count - 1, buf);
  }
  if (d.sector_count()) d.read_sector(d.sector_count() - 1, buf);
  FUZZ_CHECK(!d.read_sector(d.sector_count(), buf));
  // Hunks beyond the map and a few inside it, straight from the file.
  const chd_header* h = chd_get_header(d.chd_handle());
  std::vector<uint8_t> hunk(h->hunkbytes);
  FUZZ_CHECK(chd_read(d.chd_handle(), h->totalhunks, hunk.data()) != CHDERR_NONE);
  for (uint32_t i = 0; i < h->totalhunks && i < 4; ++i) chd_read(d.chd_handle(), i, hunk.data());
  return 0;
}

// Fuzzing the cue sheet reader: the input is the sheet; three track files of
// known sizes lie beside it. Whatever opens must describe a disc whose tracks
// lie inside it, and read no sector past its end.
#include "fuzz/fuzz_kit.h"
#include "runtime/disc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  static bool made = [] {
    fuzz::put_file("a.bin", std::vector<uint8_t>(2352 * 20, 0x11));
    fuzz::put_file("b.bin", std::vector<uint8_t>(2352 * 3 + 100, 0x22));
    fuzz::put_file("c.bin", std::vector<uint8_t>());
    return true;
  }();
  (void)made;
  std::string path = fuzz::put_file("sheet.cue", data, size);
  Disc d;
  if (!d.open(path)) return 0;
  const auto& tracks = d.track_list();
  FUZZ_CHECK(!tracks.empty() && tracks.size() <= 99);
  for (const Disc::Track& t : tracks) FUZZ_CHECK(uint64_t(t.first) + t.count <= d.sector_count());
  FUZZ_CHECK(d.sector_count() == tracks.back().first + tracks.back().count);
  uint8_t buf[2352];
  for (uint32_t s = 0; s < d.sector_count() && s < 40; ++s) d.read_sector(s, buf);
  FUZZ_CHECK(!d.read_sector(d.sector_count(), buf));
  for (int i = 0; i <= int(tracks.size()) + 1; ++i) (void)d.track_start(i);
  return 0;
}

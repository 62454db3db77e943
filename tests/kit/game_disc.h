// The one synthetic disc of the whole game: the boot file and the four
// executables, each a KV-X EXE whose text is the initialised image the
// tests' kits plant (plausible cells and tables of the tests' own making,
// never the game's data), beside the data files the executables read.
#pragma once

#include "tests/kit/disc_fixture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game_disc {

using Bytes = std::vector<uint8_t>;

// The bytes [first, end) of main RAM as `plant` leaves them in a cleared
// main RAM: an executable's initialised image as its file brings it. What
// `plant` writes outside the range (the kits' scratch) is not part of it.
// Main RAM and the resident set are as they were before.
Bytes planted_image(uint32_t first, uint32_t end, const std::function<void()>& plant);

// An executable on the disc: its file name ("TAOS.EXE"), its image loaded
// at `first`, its entry and gp. The boot file is packed (the start-up
// unpacks it); the others are plain, as the game's loaders move them.
struct Executable {
  std::string name;
  uint32_t first = 0;
  Bytes image;
  uint32_t entry = 0, gp = 0;
  bool packed = false;
};

// The file of an executable as it lies on the disc.
Bytes exe_file(const Executable& exe);

// The whole disc: the executables first (in the order given), then the data
// files, as raw Mode 2 Form 1 sectors of one ISO 9660 volume.
Bytes iso(const std::vector<Executable>& exes, const std::vector<fixture::IsoFile>& files);

// The first sector of the file whose first user bytes are `lead` in `iso`;
// 0 when none.
uint32_t first_sector_of(const Bytes& iso, const Bytes& lead);

}  // namespace game_disc

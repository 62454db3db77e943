// Writes the whole game's synthetic disc (tests/game/game_disc_race.h) to
// the folder it is given, as disc.cue and t1.bin: the build makes it once,
// and the whole game's tests and benchmark open it there.
#include "tests/game/game_disc_race.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/guest_kit.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_game_disc <folder>\n");
    return 2;
  }
  guest_reset(KitReset::kAsMain);
  const std::string dir = argv[1];
  // Written beside the folder and put in its place, so that a build cut short
  // leaves no half-written disc for a test to open.
  const std::string part = dir + ".part";
  std::error_code ec;
  std::filesystem::remove_all(part, ec);
  cdtest::write_disc(part, cdtest::image_disc(arcade_disc::disc_image()));
  std::filesystem::remove_all(dir, ec);
  std::filesystem::rename(part, dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_game_disc: %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}

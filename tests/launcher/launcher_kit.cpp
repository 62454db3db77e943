#include "launcher_kit.h"
#include "runtime/utf8_file.h"

#include "host/config.h"
#include "tests/kit/disc_fixture.h"

#include <fstream>
#include <random>

namespace lkit {

Scratch::Scratch() {
  std::random_device rd;
  dir = std::filesystem::temp_directory_path() / ("launcher-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir);
}

Scratch::~Scratch() {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

std::string Scratch::write(const std::string& name, const std::string& bytes) const {
  std::string p = path(name);
  if (std::FILE* f = rt_fopen(p, "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return p;
}

std::string synthetic_image(const Scratch& s, const std::string& name, bool supported) {
  std::vector<fixture::IsoFile> files = {{"SYSTEM.CNF;1", fixture::Bytes(60, 'S')}};
  if (supported) files.push_back({"KVUS_708.13;1", fixture::Bytes(4096, 'K')});
  fixture::write_file(s.path(name + ".bin"), fixture::iso_image(files));
  return s.write(name + ".cue", "FILE \"" + name + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
}

std::string fresh_settings(const Scratch& s) {
  config_reset_for_tests();
  return s.write("tarecomp.ini", "[game]\ndisc=\n");
}

}  // namespace lkit

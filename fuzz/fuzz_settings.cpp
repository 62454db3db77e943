// Fuzzing the settings file: the input is the file's text, then (after NUL
// bytes) a section, a key and a value for config_set. The file is loaded as
// at start-up; when config_set says it wrote the value, the file read again
// over the built-in text must give that value and every other setting as
// before.
#include "fuzz/fuzz_kit.h"
#include "settings/config.h"
#include "settings/config_internal.h"

#include <fstream>
#include <sstream>

namespace {

// The settings a file gives over the built-in text, as the program reads
// it: a file that lost its sections is written again from that text.
SettingsMap read_back(const std::string& path) {
  config_reset_for_tests();
  std::istringstream defaults(config_default_text());
  parse_ini(defaults);
  std::ifstream in(path, std::ios::binary);
  parse_ini(in);
  return config_map();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  std::string in(reinterpret_cast<const char*>(data), size);
  std::string parts[4];
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    size_t nul = i < 3 ? in.find('\0', at) : std::string::npos;
    parts[i] = in.substr(at, nul == std::string::npos ? std::string::npos : nul - at);
    if (nul == std::string::npos) break;
    at = nul + 1;
  }
  std::string path = fuzz::put_file("tarecomp.ini", parts[0].data(), parts[0].size());
  config_reset_for_tests();
  config_load(path);
  (void)config_int("video.render_width", 0);
  (void)config_str("game.disc", "");
  if (at == 0) return 0;
  SettingsMap before = read_back(path);
  config_reset_for_tests();
  config_load(path);
  if (!config_set(path, parts[1], parts[2], parts[3])) return 0;
  SettingsMap after = read_back(path);
  std::string key = parts[1] + "." + parts[2];
  auto it = after.find(key);
  FUZZ_CHECK(it != after.end() && it->second == parts[3]);
  before[key] = parts[3];
  FUZZ_CHECK(before == after);
  config_reset_for_tests();
  return 0;
}

// The least settings reader: [section] key=value lines into one map, and the
// few typed fields start-up uses. Compiled only while host/config.h is absent.
#include "host/config_standin.h"
#if !__has_include("host/config.h")
#include <cstdio>
#include <cstdlib>
#include <map>

// Reads the settings text into one map keyed "section.key", then derives the typed fields of g_cfg
// from it. config_load empties the map before opening the file, so a file that cannot be opened
// leaves the fallbacks given at each lookup. The readers search the map on each call.
Config g_cfg;

namespace {

std::map<std::string, std::string>& settings() {
  static std::map<std::string, std::string> m;
  return m;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

void config_load(const char* path) {
  settings().clear();
  if (FILE* f = std::fopen(path, "rb")) {
    std::string section;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
      std::string l = trim(line);
      if (l.empty() || l[0] == ';' || l[0] == '#') continue;
      if (l[0] == '[') {
        // Without a closing bracket the length runs past the end and substr cuts it there, so
        // "[video" still gives "video".
        section = trim(l.substr(1, l.find(']') - 1));
        continue;
      }
      size_t eq = l.find('=');
      if (eq == std::string::npos) continue;
      // A repeated key replaces the earlier value; a key before the first section is stored as
      // ".key".
      settings()[section + "." + trim(l.substr(0, eq))] = trim(l.substr(eq + 1));
    }
    std::fclose(f);
  }
  std::string disc = config_str("game.disc", "");
  // The size test keeps a lone quote from counting as both ends.
  if (disc.size() >= 2 && disc.front() == '"' && disc.back() == '"') disc = disc.substr(1, disc.size() - 2);
  g_cfg.disc = disc;
  g_cfg.widescreen = config_int("video.widescreen", 1) != 0;
  int mode = config_int("game.original_game", 0);
  config_original_game(mode == 0 ? 0 : mode == 2 ? 2 : 1);
}

int config_int(const char* key, int fallback) {
  auto it = settings().find(key);
  if (it == settings().end() || it->second.empty()) return fallback;
  // Text that is no number gives 0, not the fallback; "1.9" gives 1.
  return int(float(std::atof(it->second.c_str())));
}

std::string config_str(const char* key, const char* fallback) {
  auto it = settings().find(key);
  return it == settings().end() ? std::string(fallback) : it->second;
}

void config_original_game(int mode) {
  g_cfg.preservation = mode != 0;
  g_cfg.preservation_plus = mode == 2;
}
#endif

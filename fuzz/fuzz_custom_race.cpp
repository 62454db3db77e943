// Fuzzing the custom race's settings file, saves/custom_race.ini.
//
// Checked beyond "no crash":
// - read over the initial choices, and over other choices, the file sets just
//   the fields its lines name: a line (its first 255 bytes; a byte-order mark
//   before the first skipped) is a key of 1 to 31 bytes, "=", then a decimal
//   number as "%d" reads it (one past the int range is held at its end); the
//   six keys are exact, and every other line, key or damaged line changes
//   nothing, so a file with none leaves the choices as they were;
// - the choices limited and written are the six lines of the file's format,
//   nothing else is left in the folder, and the file reads back as written.
#include "frontend/custom_race.h"
#include "fuzz/fuzz_kit.h"
#include "settings/config.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr size_t kLineMost = 255;

bool same(const CustomRaceSet& a, const CustomRaceSet& b) {
  return a.car == b.car && a.course == b.course && a.laps == b.laps && a.difficulty == b.difficulty &&
         a.transmission == b.transmission && a.colour == b.colour;
}

// "%d" over the text after "=": white space, a sign, decimal digits; false
// when no digit follows. Out of the int range it is held at the range's end.
bool number(const std::string& s, int32_t* out) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool minus = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min(v * 10 + (s[i] - '0'), 1ll << 40);
  v = minus ? -v : v;
  *out = int32_t(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
  return true;
}

// The choices `file` gives over `set`, from the file's format alone.
CustomRaceSet expected(const std::string& file, CustomRaceSet set) {
  size_t from = file.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
  while (from <= file.size()) {
    size_t end = file.find('\n', from);
    if (end == std::string::npos) end = file.size();
    const std::string line = file.substr(from, std::min(end - from, kLineMost));
    from = end + 1;
    // A key: 1 to 31 bytes up to the first "=" (a zero byte ends the scan's text).
    const size_t eq = line.find('=');
    const size_t zero = line.find('\0');
    if (eq == std::string::npos || eq == 0 || eq > 31 || zero < eq) continue;
    const std::string key = line.substr(0, eq);
    int32_t v = 0;
    if (!number(line.substr(eq + 1, zero == std::string::npos ? std::string::npos : zero - eq - 1), &v)) continue;
    if (key == "car") set.car = v;
    else if (key == "course") set.course = v;
    else if (key == "laps") set.laps = v;
    else if (key == "difficulty") set.difficulty = v;
    else if (key == "transmission") set.transmission = v;
    else if (key == "colour") set.colour = v;
  }
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  g_cfg.save_dir = fuzz::scratch();
  const std::string file(reinterpret_cast<const char*>(data), size);
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(g_cfg.save_dir, ec)) fs::remove(e.path(), ec);
  fuzz::put_file("custom_race.ini", data, size);

  // Over the initial choices, as the panel's first opening reads it.
  custom_race_reset();
  const CustomRaceSet initial = g_set;
  load_settings();
  FUZZ_CHECK(same(g_set, expected(file, initial)));

  // Over other choices: a field no line names keeps its value.
  const CustomRaceSet other{17, 9, 44, 2, 1, 33};
  g_set = other;
  load_settings();
  const CustomRaceSet read = g_set;
  FUZZ_CHECK(same(read, expected(file, other)));

  // Limited, written, read back.
  custom_race_limit();
  const CustomRaceSet limited = g_set;
  FUZZ_CHECK(limited.course >= 0 && limited.course <= 21 && limited.laps >= 1 && limited.laps <= 50 &&
             limited.difficulty >= 0 && limited.difficulty <= 2 &&
             (limited.transmission == 0 || limited.transmission == 1) && limited.colour >= 0 && limited.colour <= 63);
  FUZZ_CHECK(limited.car == read.car);
  save_settings();
  char text[256];
  std::snprintf(text, sizeof text, "car=%d\ncourse=%d\nlaps=%d\ndifficulty=%d\ntransmission=%d\ncolour=%d\n", limited.car,
                limited.course, limited.laps, limited.difficulty, limited.transmission, limited.colour);
  FUZZ_CHECK(fuzz::file_bytes(custom_race_ini_path()) == text);
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(g_cfg.save_dir, ec)) files += e.path().filename() == "custom_race.ini" ? 1 : 100;
  FUZZ_CHECK(files == 1);
  custom_race_reset();
  load_settings();
  FUZZ_CHECK(same(g_set, limited));
  return 0;
}

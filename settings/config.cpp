// The settings file: reading INI text into the settings map, the typed record
// g_cfg, on-demand reads, and rewriting one key in place.
//
// The file holds the player's choices, so it is never left half-written (each
// write goes to a temporary beside it and is renamed over it) and a file that
// exists but cannot be read is never replaced.
#include "settings/config.h"
#include "runtime/utf8_file.h"
#include "runtime/file_replace.h"
#include "runtime/save_notice.h"

#include "settings/config_internal.h"
#include "runtime/log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <limits>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

SettingsMap cfg;

std::string trim(const std::string& s, const char* blanks) {
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  size_t last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// The text of a [section] line between '[' and the first ']' (or the end).
std::string header_name(const std::string& line, const char* blanks) {
  size_t close = line.find(']', 1);
  return trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1), blanks);
}

void parse_into(SettingsMap& map, std::istream& in) {
  std::string line, section;
  while (std::getline(in, line)) {
    size_t semi = line.find(';');
    if (semi != std::string::npos) line.resize(semi);
    std::string text = trim(line, " \t\r");
    if (text.empty()) continue;
    if (text[0] == '[') {
      section = header_name(text, " \t\r");
      continue;
    }
    size_t eq = text.find('=');
    if (eq == std::string::npos) continue;
    map[section + "." + trim(text.substr(0, eq), " \t\r")] = trim(text.substr(eq + 1), " \t\r");
  }
}

const std::string* find(const std::string& key) {
  auto it = cfg.find(key);
  return it == cfg.end() ? nullptr : &it->second;
}

std::string get(const std::string& key, const std::string& fallback) {
  const std::string* v = find(key);
  return v ? *v : fallback;
}

// --- numbers in the C locale ---

bool c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool dec_digit(char c) { return c >= '0' && c <= '9'; }
bool hex_digit(char c) {
  return dec_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// from_chars does not say which way a number fell out of range: this tells
// from the position of the first significant digit and the exponent.
bool overflows(const char* p, const char* end, bool hex) {
  auto digit = hex ? hex_digit : dec_digit;
  long long lead = 0, zeros = 0, exponent = 0;
  bool seen = false;
  for (; p < end && digit(*p); ++p) {
    if (*p != '0') seen = true;
    if (seen) ++lead;
  }
  if (p < end && *p == '.') {
    for (++p; p < end && digit(*p); ++p) {
      if (*p != '0') seen = true;
      else if (!seen) ++zeros;
    }
  }
  if (p < end && (*p == (hex ? 'p' : 'e') || *p == (hex ? 'P' : 'E'))) {
    ++p;
    bool neg = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    for (; p < end && dec_digit(*p); ++p)
      if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
    if (neg) exponent = -exponent;
  }
  long long scale = hex ? 4 : 1;
  long long magnitude = lead > 0 ? (lead - 1) * scale + exponent : -(zeros + 1) * scale + exponent;
  return magnitude > 0;
}

// What atof gives in the C locale: the longest leading decimal or hexadecimal
// number (or inf / nan) after white space; 0 when there is none.
double c_atof(const std::string& text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && c_space(*p)) ++p;
  bool neg = false;
  if (p < end && (*p == '+' || *p == '-')) neg = *p++ == '-';
  double value = 0;
  if (p < end && (*p == '+' || *p == '-')) return 0;  // one sign only
  bool hex = end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
             (hex_digit(p[2]) || (p[2] == '.' && end - p > 3 && hex_digit(p[3])));
  const char* digits = hex ? p + 2 : p;
  auto r = std::from_chars(digits, end, value, hex ? std::chars_format::hex : std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range)
    value = overflows(digits, end, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  else if (r.ec != std::errc())
    return 0;  // no number at all: an unsigned zero
  return neg ? -value : value;
}

static_assert(std::numeric_limits<float>::is_iec559, "narrowing relies on IEEE floats");

// --- the typed record ---

int32_t int_or(const char* key, int32_t fallback) {
  const std::string* v = find(key);
  return v && !v->empty() ? config_truncate(config_number(*v)) : fallback;
}

uint8_t flag_or(const char* key, uint8_t fallback) {
  const std::string* v = find(key);
  return v && !v->empty() ? uint8_t(config_number(*v) != 0.0f) : fallback;
}

std::string text_or(const char* key, const char* fallback) {
  const std::string* v = find(key);
  return v && !v->empty() ? *v : fallback;
}

constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();

constexpr ConfigSetting flag(const char* key, const char* fallback, uint8_t Config::*m,
                             bool off_until_loaded = false) {
  return {key, fallback, m, nullptr, nullptr, 0, 1, off_until_loaded};
}
constexpr ConfigSetting whole(const char* key, const char* fallback, int32_t Config::*m,
                              int32_t lo = -kNoLimit - 1, int32_t hi = kNoLimit) {
  return {key, fallback, nullptr, m, nullptr, lo, hi, false};
}
constexpr ConfigSetting number(const char* key, const char* fallback, float Config::*m) {
  return {key, fallback, nullptr, nullptr, m, 0, 0, false};
}

// Every member of the record read from one key, in the record's order.
constexpr ConfigSetting kSettings[] = {
    whole("video.render_width", "2560", &Config::render_width),
    whole("video.render_height", "1440", &Config::render_height),
    flag("video.widescreen", "1", &Config::widescreen),
    flag("video.pgxp", "1", &Config::pgxp),
    flag("video.texture_filter", "1", &Config::texture_filter),
    number("video.draw_distance", "2.0", &Config::draw_distance),
    flag("video.full_track", "1", &Config::full_track),
    flag("game.unlock_all", "1", &Config::unlock_all, true),
    flag("game.arcade_extra_courses", "1", &Config::arcade_extra_courses),
    whole("game.ai_difficulty", "1", &Config::ai_difficulty, 0, 2),
    flag("game.smart_ai", "1", &Config::smart_ai),
    flag("game.stable_braking", "1", &Config::stable_braking),
    flag("game.auto_repair", "0", &Config::auto_repair),
    flag("game.autosave", "1", &Config::autosave),
    flag("video.full_detail_cars", "1", &Config::full_detail_cars),
    flag("video.full_mirror", "1", &Config::full_mirror),
    whole("input.vibration", "100", &Config::vibration, 0, 100),
    flag("input.trigger_effects", "1", &Config::trigger_effects),
    flag("input.analog_triggers", "1", &Config::analog_triggers),
    flag("game.interior_view", "1", &Config::interior_view),
    number("game.interior_x", "-0.36", &Config::interior_x),
    number("game.interior_y", "1.05", &Config::interior_y),
    number("game.interior_z", "-0.35", &Config::interior_z),
    flag("video.hd_hills", "1", &Config::hd_hills),
    flag("video.hd_sky", "1", &Config::hd_sky, true),
    flag("game.skip_intro", "0", &Config::skip_intro),
};

// One setting into `c`: the stored text when there is some, else the default.
void apply(Config& c, const ConfigSetting& s, const std::string* text) {
  float v = config_number(text && !text->empty() ? *text : std::string(s.fallback));
  if (s.flag) {
    c.*s.flag = uint8_t(v != 0.0f);
  } else if (s.whole) {
    int32_t n = config_truncate(v);
    c.*s.whole = n < s.lo ? s.lo : n > s.hi ? s.hi : n;
  } else {
    c.*s.number = v;
  }
}

void read_record() {
  std::string disc = get("game.disc", "");
  if (disc.size() >= 2 && disc.front() == '"' && disc.back() == '"') disc = disc.substr(1, disc.size() - 2);
  g_cfg.disc = disc;

  for (const ConfigSetting& s : kSettings) apply(g_cfg, s, find(s.key));
  std::string prompts = text_or("input.prompts", "auto");
  g_cfg.prompts = prompts == "xbox" ? 1 : prompts == "kivora" ? 2 : 0;
  g_cfg.speed_units = text_or("game.speed_units", "kph") == "mph" ? 0 : 1;

  g_pause_restart = flag_or("game.restart_option", 1) != 0;
}

bool is_wheel_button(const std::string& name) {
  static const std::string prefix = "wheel.button_";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!dec_digit(name[i])) return false;
  return true;
}

// Files from before wheel buttons were bound in [input] name no "wheel." there:
// give them the old fixed wheel buttons (unless they set their own) and the
// hat on the d-pad bindings. Memory only; the file is not changed.
void migrate_wheel_bindings() {
  for (const auto& [name, value] : cfg)
    if (name.compare(0, 6, "input.") == 0 && value.find("wheel.") != std::string::npos) return;
  bool own_buttons = false;
  for (const auto& [name, value] : cfg)
    if (is_wheel_button(name) && !value.empty()) own_buttons = true;
  if (!own_buttons) {
    static const char* const legacy[][2] = {{"0", "a"},  {"1", "x"},    {"2", "b"},     {"3", "y"},
                                            {"4", "rb"}, {"5", "lb"},   {"8", "back"},  {"9", "start"},
                                            {"10", "rs"}, {"11", "ls"}};
    for (const auto& b : legacy) cfg[std::string("wheel.button_") + b[0]] = b[1];
  }
  for (const char* dir : {"up", "down", "left", "right"}) {
    std::string& v = cfg[std::string("input.d_") + dir];
    if (!v.empty()) v += '|';
    v += std::string("wheel.hat_") + dir;
  }
}

// --- the file ---

enum class ReadResult { ok, missing, failed };

ReadResult read_whole(const std::string& path, std::string& out, std::string& why) {
  out.clear();
  FILE* f = rt_fopen(path, "rb");
  if (!f) {
    int err = errno;
    if (err == ENOENT) return ReadResult::missing;
    why = std::strerror(err);
    return ReadResult::failed;
  }
  char buf[4096];
  size_t n;
  errno = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool bad = std::ferror(f) != 0;
  int err = errno;
  std::fclose(f);
  if (bad) {
    why = err ? std::strerror(err) : "read error";
    out.clear();
    return ReadResult::failed;
  }
  return ReadResult::ok;
}

// Writes `text` to a temporary beside `path` and renames it over `path`; true
// only when every byte reached the temporary and the rename succeeded.
bool write_replace(const std::string& path, const std::string& text, std::string& why) {
  ReplaceResult r = file_replace(path, text.data(), text.size());
  why = r.why;
  return bool(r);
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    size_t stop = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(start, stop - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = stop + 1;
  }
  return lines;
}

// Why a section, key or value cannot be written as a line that reads back the
// same; null when it can.
const char* unwritable(const std::string& section, const std::string& key, const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos) return "the value holds a line break";
  if (value.find(';') != std::string::npos) return "a ';' in the value would cut it when read back";
  if (section.find_first_of("\r\n;]") != std::string::npos) return "the section name cannot be written";
  if (key.find_first_of("\r\n;=") != std::string::npos || (!key.empty() && key[0] == '['))
    return "the key name cannot be written";
  // Reading trims blanks at either end of each.
  for (const std::string* s : {&section, &key, &value})
    if (*s != trim(*s, " \t\r")) return "blanks at an end would be lost when read back";
  return nullptr;
}

// The file config_load read last: the settings file, which config_set
// writes again from the built-in text when it lost its sections.
std::string loaded_path;

void set_line(std::vector<std::string>& lines, const std::string& section, const std::string& key,
              const std::string& value);
// Whether a section of the built-in text is missing from `text`.
bool lost_sections(const std::string& text);
// The built-in text with every setting of `text` written into it.
std::vector<std::string> rebuilt_lines(const std::string& text);

}  // namespace

Config::Config() {
  for (const ConfigSetting& s : kSettings) apply(*this, s, nullptr);
  for (const ConfigSetting& s : kSettings)
    if (s.off_until_loaded) this->*s.flag = 0;
}

Config g_cfg;
bool g_pause_restart = true;

const ConfigSetting* config_settings(size_t* count) {
  *count = sizeof kSettings / sizeof kSettings[0];
  return kSettings;
}

SettingsMap& config_map() { return cfg; }

float config_number(const std::string& text) { return float(c_atof(text)); }

int config_truncate(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

void parse_ini(std::istream& in) { parse_into(cfg, in); }

void config_load(const std::string& path) {
  file_replace_clear_temps(path);  // a write killed part-way
  loaded_path = path;
  preservation_forget_baseline();
  std::istringstream defaults(config_default_text());
  parse_ini(defaults);

  std::string text, why;
  switch (read_whole(path, text, why)) {
    case ReadResult::missing:
      if (!write_replace(path, config_default_text(), why)) {
        rt_log(0, "settings: cannot create %s: %s", path.c_str(), why.c_str());
        rt_player_file_unsaved("settings", path, why);
      }
      break;
    case ReadResult::failed:
      // Keep the player's file as it is: it may only be locked or unreadable for now.
      rt_log(0, "settings: cannot read %s (%s); using the built-in defaults", path.c_str(), why.c_str());
      break;
    case ReadResult::ok: {
      std::istringstream file(text.substr(rt_bom_length(text)));
      parse_ini(file);
      break;
    }
  }

  migrate_wheel_bindings();
  read_record();

  int mode = int_or("game.original_game", 0);
  config_original_game(mode == 0 ? 0 : mode == 2 ? 2 : 1);
}

int config_int(const char* key, int fallback) { return int_or(key, fallback); }

std::string config_str(const char* key, const char* fallback) { return get(key, fallback); }

bool config_set(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) {
  if (const char* reason = unwritable(section, key, value)) {
    rt_log(0, "settings: %s.%s not written: %s", section.c_str(), key.c_str(), reason);
    return false;
  }
  std::string text, why;
  if (read_whole(path, text, why) == ReadResult::failed) {
    rt_log(0, "settings: %s.%s not written: cannot read %s (%s)", section.c_str(), key.c_str(), path.c_str(),
           why.c_str());
    return false;
  }
  text.erase(0, rt_bom_length(text));  // the line under it is a header like any other
  // A settings file that lost its sections (a write on a full disk, or one
  // made by an older version then) is written again from the built-in text,
  // the player's values kept.
  std::vector<std::string> lines;
  if (path == loaded_path && lost_sections(text)) {
    rt_log(0, "settings: %s had lost its sections; written again from the built-in text", path.c_str());
    lines = rebuilt_lines(text);
  } else {
    lines = split_lines(text);
  }
  set_line(lines, section, key, value);

  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += '\n';
  }
  if (!write_replace(path, out, why)) {
    rt_log(0, "settings: cannot write %s: %s", path.c_str(), why.c_str());
    rt_player_file_unsaved("settings", path, why);
    return false;
  }
  cfg[section + "." + key] = value;
  return true;
}

namespace {

void set_line(std::vector<std::string>& lines, const std::string& section, const std::string& key,
              const std::string& value) {
  // Walk the lines as the reader does (comment cut, blanks trimmed, lines
  // before any header in section ""). Its last line giving the setting is
  // the one that counts, so that is the one to change: a hand edit may hold
  // the section twice. Without such a line, the key goes after the last line
  // of the section's last copy.
  const std::string want = section + "." + key;
  long found = -1, last = -1;
  std::string current;
  std::string found_key;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = lines[i];
    size_t semi = t.find(';');
    if (semi != std::string::npos) t.resize(semi);
    t = trim(t, " \t\r");
    if (t.empty()) {
      // A comment line belongs to the section it stands in.
      if (current == section && !trim(lines[i], " \t\r").empty()) last = long(i);
      continue;
    }
    if (t[0] == '[') {
      current = header_name(t, " \t\r");
      if (current == section) last = long(i);
      continue;
    }
    if (current == section) last = long(i);
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string k = trim(t.substr(0, eq), " \t\r");
    // "a.b" + "c" and "a" + "b.c" are one setting to the reader.
    if (current + "." + k == want) {
      found = long(i);
      found_key = k;
    }
  }

  if (found >= 0) {
    // The line keeps its own spelling of the key and its comment's column.
    std::string line = found_key + "=" + value;
    const std::string& old = lines[size_t(found)];
    size_t semi = old.find(';', old.find('=') + 1);
    if (semi != std::string::npos) {
      line.append(semi > line.size() ? semi - line.size() : 1, ' ');
      line += old.substr(semi);
    }
    lines[size_t(found)] = line;
  } else if (last >= 0 || section.empty()) {
    // Section "" without lines of its own: before the first header.
    lines.insert(lines.begin() + (last + 1), key + "=" + value);
  } else {
    if (!lines.empty() && !lines.back().empty()) lines.push_back("");
    lines.push_back("[" + section + "]");
    lines.push_back(key + "=" + value);
  }
}

bool lost_sections(const std::string& text) {
  std::vector<std::string> have;
  for (const std::string& line : split_lines(text)) {
    std::string t = trim(line.substr(0, line.find(';')), " \t\r");
    if (!t.empty() && t[0] == '[') have.push_back(header_name(t, " \t\r"));
  }
  for (const std::string& line : split_lines(config_default_text())) {
    if (line.empty() || line[0] != '[') continue;
    if (std::find(have.begin(), have.end(), header_name(line, " \t\r")) == have.end()) return true;
  }
  return false;
}

std::vector<std::string> rebuilt_lines(const std::string& text) {
  std::vector<std::string> lines = split_lines(config_default_text());
  SettingsMap settings;
  std::istringstream in(text);
  parse_into(settings, in);
  // "a.b" + "c" and "a" + "b.c" are one setting to the reader: any split of
  // the reader's name finds its line, and one without a line goes in at the
  // first split that a header and a key=value line give back as they are (the
  // split the file had is one such). Every setting was read from a line of
  // the file, so it reads the same: even one with a carriage return inside its
  // name or value, which a change from the menus may not bring in, is kept.
  auto gives_back = [](const std::string& section, const std::string& key) {
    return section == trim(section, " \t\r") && section.find_first_of("];") == std::string::npos &&
           key == trim(key, " \t\r") && key.find_first_of("=;") == std::string::npos &&
           (key.empty() || key[0] != '[');
  };
  for (const auto& [name, value] : settings) {
    size_t dot = name.find('.');
    while (dot != std::string::npos && !gives_back(name.substr(0, dot), name.substr(dot + 1)))
      dot = name.find('.', dot + 1);
    if (dot != std::string::npos) set_line(lines, name.substr(0, dot), name.substr(dot + 1), value);
  }
  return lines;
}

}  // namespace

std::string config_default(const std::string& key) {
  static const SettingsMap defs = [] {
    SettingsMap m;
    std::istringstream in(config_default_text());
    parse_into(m, in);
    return m;
  }();
  auto it = defs.find(key);
  return it == defs.end() ? std::string() : it->second;
}

void config_set_mem(const std::string& key, const std::string& value) { cfg[key] = value; }

void config_reset_for_tests() {
  cfg.clear();
  loaded_path.clear();
  preservation_forget_baseline();
  g_cfg = Config{};
  g_original_game = 0;
  g_pause_restart = true;
}

// The settings file tarecomp.ini, the typed settings record and the two
// preservation modes.
//
// Every setting lives in one map from a dotted name ("video.render_width") to
// its text. The built-in commented default file is parsed first, so every key
// it names has a value; the user's file is parsed over it. Keys copied into
// g_cfg take effect at the next start; keys read through config_int and
// config_str take effect at once.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

struct Config {
  int32_t render_width = 2560;
  int32_t render_height = 1440;
  uint8_t widescreen = 1;
  uint8_t pgxp = 1;
  uint8_t texture_filter = 1;
  float draw_distance = 2.0f;
  uint8_t full_track = 1;
  uint8_t unlock_all = 0;  // off until the settings are loaded (their default is 1)
  uint8_t arcade_extra_courses = 1;
  int32_t ai_difficulty = 1;  // 0..2
  uint8_t smart_ai = 1;
  uint8_t stable_braking = 1;
  uint8_t auto_repair = 0;
  uint8_t autosave = 1;
  uint8_t full_detail_cars = 1;
  uint8_t full_mirror = 1;
  int32_t vibration = 100;  // percent, 0..100
  uint8_t trigger_effects = 1;
  uint8_t analog_triggers = 1;
  int32_t prompts = 0;       // 0 automatic, 1 Xbox glyphs, 2 console glyphs
  uint8_t speed_units = 1;   // 0 miles per hour, 1 kilometres per hour
  uint8_t interior_view = 1;
  float interior_x = -0.36f, interior_y = 1.05f, interior_z = -0.35f;
  uint8_t hd_hills = 1;
  uint8_t hd_sky = 0;      // off until the settings are loaded (their default is 1)
  uint8_t preservation = 0;       // a preservation mode is active
  uint8_t preservation_plus = 0;  // the mode is Preservation+
  uint8_t skip_intro = 0;
  std::string disc;
  std::string save_dir = "saves";
};

extern Config g_cfg;

// Reads the defaults and the file at `path` (written from the defaults when it
// does not exist), fills g_cfg and the restart flag, and applies the file's
// preservation mode.
void config_load(const std::string& path);

// The value of `key` read as a number and truncated toward zero; `fallback`
// when the key is absent or empty.
int config_int(const char* key, int fallback);
// The value of `key` as stored; `fallback` only when the key is absent.
std::string config_str(const char* key, const char* fallback);
// Writes section.key = value into the file in place, keeping every other line;
// the map follows only when the file was written. Refuses values that reading
// would not give back (line breaks, ';').
bool config_set(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value);
// The built-in default of `key`; empty when the built-in text lacks it.
std::string config_default(const std::string& key);
// Changes the map only; the file is untouched.
void config_set_mem(const std::string& key, const std::string& value);

// Merges INI text into the map: ';' starts a comment, [section] headers, key = value.
void parse_ini(std::istream& in);

// The commented default file, byte for byte as it is written out.
const std::string& config_default_text();

// Preservation modes: 0 enhanced, 1 Preservation (every enhancement off),
// 2 Preservation+ (off, but races keep resolution, 16:9, the whole track and
// geometry correction). Read by every hook stub.
extern int32_t g_original_game;

// Applies a preservation mode over g_cfg and the map (memory only). A mode
// taken from the file applies from the start it is read at; a command-line mode
// applied after it replaces it for this run, but leaving a mode (0) only takes
// effect at the next start.
void config_original_game(int mode);

// Tests: empties the map, forgets the preservation baseline and puts g_cfg,
// g_original_game and the restart flag back to their values at program start.
void config_reset_for_tests();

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

#include "runtime/services.h"

// The typed settings. Each member read from a key is listed once, with its
// key, default and range, in the settings table (config_settings()); a
// record made before the settings are loaded holds those defaults, but for
// unlock_all and hd_sky, off until the settings are loaded.
struct Config {
  Config();
  int32_t render_width;
  int32_t render_height;
  uint8_t widescreen;
  uint8_t pgxp;
  uint8_t texture_filter;
  float draw_distance;
  uint8_t full_track;
  uint8_t unlock_all;
  uint8_t arcade_extra_courses;
  int32_t ai_difficulty;
  uint8_t smart_ai;
  uint8_t stable_braking;
  uint8_t auto_repair;
  uint8_t autosave;
  uint8_t full_detail_cars;
  uint8_t full_mirror;
  int32_t vibration;  // percent
  uint8_t trigger_effects;
  uint8_t analog_triggers;
  int32_t prompts = 0;      // 0 automatic, 1 Xbox glyphs, 2 console glyphs (input.prompts)
  uint8_t speed_units = 1;  // 0 miles per hour, 1 kilometres per hour (game.speed_units)
  uint8_t interior_view;
  float interior_x, interior_y, interior_z;
  uint8_t hd_hills;
  uint8_t hd_sky;
  uint8_t preservation = 0;       // a preservation mode is active
  uint8_t preservation_plus = 0;  // the mode is Preservation+
  uint8_t skip_intro;
  std::string disc;
  std::string save_dir = "saves";
};

extern Config g_cfg;

// True shows "Restart" in the in-race pause menu, for the restart patch. Set
// by the settings load from game.restart_option and cleared by both
// preservation modes.
extern bool g_pause_restart;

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

// The mode in force is the run time's g_original_game (runtime/services.h).
// Applies a preservation mode over g_cfg and the map (memory only). A mode
// taken from the file applies from the start it is read at; a command-line mode
// applied after it replaces it for this run, but leaving a mode (0) only takes
// effect at the next start.
void config_original_game(int mode);

// Tests: empties the map, forgets the preservation baseline and puts g_cfg,
// g_original_game and the restart flag back to their values at program start.
void config_reset_for_tests();

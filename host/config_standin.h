// Until the settings code lands: the least of the settings record and its
// readers that start-up needs. Empty as soon as host/config.h exists.
#pragma once
#if !__has_include("host/config.h")
#include <cstdint>
#include <string>

struct Config {
  uint8_t widescreen = 1, pgxp = 1, texture_filter = 1, full_track = 1;
  uint8_t arcade_extra_courses = 1, smart_ai = 1, stable_braking = 1, full_detail_cars = 1;
  uint8_t preservation = 0, preservation_plus = 0, skip_intro = 0;
  std::string disc;
  std::string save_dir = "saves";
};
extern Config g_cfg;

void config_load(const char* path);
int config_int(const char* key, int fallback);
std::string config_str(const char* key, const char* fallback);
void config_original_game(int mode);
#endif

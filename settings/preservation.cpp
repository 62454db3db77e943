// The preservation modes: Preservation (every enhancement off) and
// Preservation+ (off, but races keep the resolution, 16:9, the whole track and
// geometry correction). A mode overrides g_cfg and the settings map in memory
// only; the file keeps the player's own settings.
#include "settings/config.h"
#include "settings/config_internal.h"

namespace {

// What the first mode applied after a load found, so that a later mode of the
// same start (the command line's) starts from the file's settings again.
struct Baseline {
  bool taken = false;
  uint8_t widescreen = 0, pgxp = 0, full_track = 0;
  float draw_distance = 0;
  SettingsMap map;
};

Baseline baseline;

int mode_in_force() { return !g_cfg.preservation ? 0 : g_cfg.preservation_plus ? 2 : 1; }

std::string baseline_entry(const char* key) {
  auto it = baseline.map.find(key);
  return it == baseline.map.end() ? std::string() : it->second;
}

}  // namespace

void preservation_forget_baseline() {
  baseline.taken = false;
  baseline.map.clear();
}

void config_original_game(int mode) {
  if (mode != 0 && mode != 2) mode = 1;
  SettingsMap& map = config_map();

  if (!baseline.taken) {
    baseline.taken = true;
    baseline.widescreen = g_cfg.widescreen;
    baseline.pgxp = g_cfg.pgxp;
    baseline.full_track = g_cfg.full_track;
    baseline.draw_distance = g_cfg.draw_distance;
    baseline.map = map;
  } else if (mode != mode_in_force()) {
    if (mode == 0) return;  // leaving a mode waits for the next start
    g_cfg.widescreen = baseline.widescreen;
    g_cfg.pgxp = baseline.pgxp;
    g_cfg.full_track = baseline.full_track;
    g_cfg.draw_distance = baseline.draw_distance;
    map["video.full_track"] = baseline_entry("video.full_track");
    map["video.draw_distance"] = baseline_entry("video.draw_distance");
  }

  g_cfg.preservation_plus = mode == 2;
  g_original_game = mode;
  g_cfg.preservation = mode != 0;
  if (mode == 0) return;

  if (mode == 1) {
    g_cfg.full_track = 0;
    g_cfg.widescreen = 0;
    g_cfg.pgxp = 0;
    g_cfg.draw_distance = 1.0f;
    map["video.full_track"] = std::string("0");
    map["video.draw_distance"] = std::string("1");
  }

  g_cfg.texture_filter = 0;
  g_cfg.unlock_all = 0;
  g_cfg.arcade_extra_courses = 0;
  g_cfg.speed_units = 0;
  g_cfg.interior_view = 0;
  g_cfg.hd_hills = 0;
  g_cfg.hd_sky = 0;
  g_cfg.trigger_effects = 0;
  g_cfg.analog_triggers = 0;
  g_cfg.smart_ai = 0;
  g_cfg.stable_braking = 0;
  g_cfg.auto_repair = 0;
  g_cfg.autosave = 0;
  g_cfg.full_detail_cars = 0;
  g_cfg.full_mirror = 0;
  g_pause_restart = false;
  // Keys read on demand (the renderer's among them) see the modes through the map.
  for (const char* key : {"video.hd_hills", "video.hd_sky", "video.full_detail_cars", "video.full_mirror",
                          "video.hud_style", "video.menu_ssaa"})
    map[key] = std::string("0");
}

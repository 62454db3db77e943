/*
 * Writes course names, the race's course byte and the menu's file stems straight into guest RAM,
 * in the layout their readers expect.
 */
#include "tests/kit/course_names_kit.h"

#include "frontend/exec_state.h"
#include "game/hooks/arcade.h"
#include "runtime/guest.h"
#include "settings/config.h"

namespace {
constexpr uint32_t kNameCount = 0x800c0c2c;  // int16
constexpr uint32_t kNameTable = 0x800c0c38;  // word
constexpr uint32_t kRaceCourse = 0x800b63ec;
}  // namespace

void plant_course_names(const std::vector<std::string>& names, int count, uint32_t table) {
  sh(kNameCount, uint32_t(count < 0 ? int(names.size()) : count));
  sw(kNameTable, table);
  uint32_t at = table;
  for (const std::string& n : names) {
    // The length byte counts the closing zero: "end" is stored as 4, the three letters and 0, and
    // the next name starts 5 bytes on.
    sb(at, uint32_t(n.size() + 1));
    for (size_t i = 0; i < n.size(); ++i) sb(at + 1 + uint32_t(i), uint8_t(n[i]));
    sb(at + 1 + uint32_t(n.size()), 0);
    at += uint32_t(n.size()) + 2;
  }
}

void plant_race_course(const std::string& name) {
  if (name.empty())
    plant_course_names({});
  else
    plant_course_names({name});
  sb(kRaceCourse, 0);
}

void race_extra_course_without_map(bool none) {
  arcade_courses_exec();
  if (!none) return;
  plant_race_course("end");
  // Switched on for this one call; the test's own setting is put back after it.
  uint8_t on = g_cfg.arcade_extra_courses;
  g_cfg.arcade_extra_courses = 1;
  CPU cpu{};
  cpu.r[R_A0] = 0;
  hook_arcade_slot(&cpu, [](CPU* c) { c->r[R_V0] = 0xffffffff; });
  g_cfg.arcade_extra_courses = on;
}

void plant_course_stems(const std::string& stem) {
  constexpr uint32_t kStems = 0x8004dc34;     // taos's word an entry
  constexpr uint32_t kStemText = 0x801f8000;  // the test's text, clear of the kit's stack
  // Runs one past the last letter to write the closing zero; an empty stem is that zero alone.
  for (size_t i = 0; i <= stem.size(); ++i) sb(kStemText + uint32_t(i), i < stem.size() ? uint8_t(stem[i]) : 0);
  for (uint32_t e = 0; e < 8; ++e) sw(kStems + 4 * e, kStemText);
}

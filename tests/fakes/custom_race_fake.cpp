/*
 * Keeps a custom race's state as plain values: the setters fill them and the queries return them,
 * while the vblank and save-loaded calls only raise counters that have no reset.
 */
#include "frontend/custom_race.h"
#include "tests/fakes/fakes.h"

namespace {
bool starting = false, active = false;
int vblanks = 0;
std::string title, subtitle;
// Tells no title (null) from an empty one, which the string alone cannot.
bool titled = false;
std::string course;
bool coursed = false;
int saves_loaded = 0;
}  // namespace

// The mode's state as the stand-in has it; tests set it directly.
Phase g_phase = Phase::Idle;
Nav g_nav = Nav::NavNone;
CustomRaceSet g_set;
bool g_hush = false;

bool custom_race_starting() { return starting; }
bool custom_race_active() { return active; }
void custom_race_vblank() { vblanks += 1; }

void custom_race_fake_state(bool is_starting, bool is_active) { starting = is_starting, active = is_active; }
int custom_race_fake_vblanks() { return vblanks; }
// The pointer is into `title`, so don't keep it past the next custom_race_fake_texts.
const char* custom_race_title() { return titled ? title.c_str() : nullptr; }
std::string custom_race_subtitle() { return subtitle; }

// The parameter hides the file's `course`: this sets the title, and custom_race_course() is
// unchanged by it.
void custom_race_fake_texts(const char* course, const std::string& line) {
  titled = course != nullptr;
  title = course ? course : "";
  subtitle = line;
}

const char* custom_race_course() { return coursed ? course.c_str() : nullptr; }
void custom_race_save_loaded() { saves_loaded += 1; }

void custom_race_fake_course(const char* stem) {
  coursed = stem != nullptr;
  course = stem ? stem : "";
}
int custom_race_fake_saves_loaded() { return saves_loaded; }

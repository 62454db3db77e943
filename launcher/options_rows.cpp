// The settings pages' row model.
#include "launcher/options_rows.h"

#include <algorithm>
#include <utility>

#include "frontend/custom_race_showroom.h"
#include "settings/config.h"

// Holds the page list and the note shared by the page builders and the input code, with the
// helpers that make rows and change them. A row carries its own get, set and act functions, so
// change needs to know only its kind.
std::vector<Page> g_pages;
std::string g_note;
uint64_t g_note_until = 0;
int g_exit_armed = 0;

namespace {

constexpr int32_t kStepSound = 5, kRefusedSound = 6;

}  // namespace

// Headings, column titles and info rows are never selectable, and a disabled row is passed over as
// well.
bool row_selectable(const Row& row) {
  switch (row.kind) {
    case kRowChoice:
    case kRowSlider:
    case kRowAction:
    case kRowBinding: return !row.enabled || row.enabled();
    default: return false;
  }
}

Row heading(const char* label, uint32_t colour) {
  Row r;
  r.kind = kRowHeading;
  r.label = label;
  r.colour = colour;
  return r;
}

Row choice(std::string label, std::string help, std::vector<std::string> choices, std::function<int()> get,
           std::function<void(int)> set) {
  Row r;
  r.kind = kRowChoice;
  r.label = std::move(label);
  r.help = std::move(help);
  r.choices = std::move(choices);
  r.get = std::move(get);
  r.set = std::move(set);
  return r;
}

Row flag(std::string label, std::string help, std::string off_text, std::string on_text, uint8_t* cell,
         std::string section, std::string key) {
  return choice(
      std::move(label), std::move(help), {std::move(off_text), std::move(on_text)},
      [cell] { return int(*cell != 0); },
      [cell, section = std::move(section), key = std::move(key)](int v) {
        *cell = v != 0;
        put(section, key, v != 0 ? "1" : "0");
      });
}

Row enh(Row row) {
  // An earlier condition is moved into the new one, so both must hold.
  row.enabled = [before = std::move(row.enabled)] { return !g_cfg.preservation && (!before || before()); };
  return row;
}

void change(Row& row, int dir) {
  if (row.enabled && !row.enabled()) {
    fe_play_se(kRefusedSound);
    return;
  }
  switch (row.kind) {
    case kRowAction:
      if (row.act) row.act(dir);
      return;
    case kRowSlider: {
      const int v = row.get();
      // Moves in steps of 5 and stops at the limits: 198 with a maximum of 200 goes to 200.
      const int n = std::clamp(v + 5 * dir, 0, row.max);
      if (n == v) {
        fe_play_se(kRefusedSound);
      } else {
        row.set(n);
        fe_play_se(kStepSound);
      }
      return;
    }
    case kRowChoice: {
      const int last = int(row.choices.size()) - 1;
      // With no choices last is -1; the inner maximum keeps the range valid, and the step is
      // refused.
      const int v = std::clamp(row.get(), 0, std::max(last, 0));
      const int n = std::clamp(v + dir, 0, std::max(last, 0));
      if (n == v) {
        fe_play_se(kRefusedSound);
      } else {
        row.set(n);
        fe_play_se(kStepSound);
      }
      return;
    }
    default: return;
  }
}

bool put(const std::string& section, const std::string& key, const std::string& value) {
  return config_set("tarecomp.ini", section, key, value);
}

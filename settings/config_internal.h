// What the settings file code and the preservation modes share: the settings
// map itself and the baseline the modes restore from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "settings/config.h"

using SettingsMap = std::map<std::string, std::string>;

// The live settings map, dotted name to text value.
SettingsMap& config_map();

// Forgets the preservation baseline, so the next mode applied takes it afresh.
void preservation_forget_baseline();

// Reads a value as a number: the text's leading number in the C locale
// (whatever the process locale), narrowed to float; 0 when there is none.
float config_number(const std::string& text);
// The number truncated toward zero, saturated to the int32 range; NaN gives 0.
int config_truncate(float value);

// One setting of the typed record: its key, its default as the built-in text
// writes it, the member it fills (one of the three) and, for whole numbers,
// the range values are clamped to.
struct ConfigSetting {
  const char* key;
  const char* fallback;
  uint8_t Config::*flag;   // any non-zero number is on
  int32_t Config::*whole;  // truncated toward zero
  float Config::*number;
  int32_t lo, hi;
  bool off_until_loaded;  // 0 in a record made before the first load
};

// The table, and how many entries it has.
const ConfigSetting* config_settings(size_t* count);

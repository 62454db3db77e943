// What the settings file code and the preservation modes share: the settings
// map itself and the baseline the modes restore from.
#pragma once
#include <map>
#include <string>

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

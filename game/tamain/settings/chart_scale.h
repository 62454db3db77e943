// ChartScale: how the settings pages' charts map a chart value to the
// screen, x = origin + v x multiplier / divisor, y the same upwards. Four
// int16s; offsets from the record's start.
#pragma once

#include <cstdint>

constexpr uint32_t kChartXMul = 0;
constexpr uint32_t kChartYMul = 2;
constexpr uint32_t kChartXDiv = 4;
constexpr uint32_t kChartYDiv = 6;

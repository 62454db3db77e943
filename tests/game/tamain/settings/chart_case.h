// One case of the charts' model (tests/game/tamain/settings/gen_charts.py, its output
// chart_model.inc): its inputs, then the calls the chart makes, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ChartCase {
  std::vector<int32_t> in;
  std::vector<std::string> calls;
};

// A log of stand-ins' calls for the race's end tests: each call as
// "name a0,a1,..." with the given number of arguments (a0-a3, then the stack
// words), the arguments a mask marks shown as the strings they point at.
#pragma once

#include "tests/kit/guest_kit.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace call_log {

// A number as the log shows it: small ones signed, the rest in hex.
inline std::string num(uint32_t v) {
  char b[16];
  if (int32_t(v) > -4096 && int32_t(v) < 4096)
    std::snprintf(b, sizeof b, "%d", int32_t(v));
  else
    std::snprintf(b, sizeof b, "%x", v);
  return b;
}

using Lines = std::vector<std::string>;

class Log {
 public:
  // `then` runs after the call is logged (it may draw, or answer in v0).
  void add(NativeFn& slot, const char* name, int n, uint32_t strings = 0, StandIn::Action then = {}) {
    ins_.push_back(std::make_unique<StandIn>(slot, [this, name, n, strings, then](CPU* cpu) {
      std::string line = name;
      for (int k = 0; k < n; ++k) {
        const uint32_t v = k < 4 ? cpu->r[R_A0 + k] : lw(cpu->sp() + 16 + 4 * uint32_t(k - 4));
        line += (k == 0 ? " " : ",") + ((strings >> k & 1) ? get_str(v) : num(v));
      }
      lines.push_back(line);
      if (then) then(cpu);
    }));
  }
  Lines lines;

 private:
  std::vector<std::unique_ptr<StandIn>> ins_;
};

}  // namespace call_log

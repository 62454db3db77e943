// The strings the race executable's text module hands its string routine
// (the glyph loop at 0x800723f8, hooked for the HUD and the career screens):
// each call's place and text as the routine receives them, the routine
// then running as usual. For tests that check what reaches the string
// sinks without asking the sinks.
#pragma once

#include <string>
#include <vector>

#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"

struct DrawnString {
  int32_t x, y;
  std::string text;
};

class StringSpy {
 public:
  StringSpy()
      : in_(TA_SLOT(tamain_800723f8), [this](CPU* cpu) {
          seen_.push_back({int32_t(cpu->a2()), int32_t(cpu->a3()), get_str(lw(cpu->sp() + 16), 40)});
          TA_FN(tamain_800723f8)(cpu);
        }) {}
  const std::vector<DrawnString>& seen() const { return seen_; }
  void clear() { seen_.clear(); }

 private:
  std::vector<DrawnString> seen_;
  StandIn in_;
};

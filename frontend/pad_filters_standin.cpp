// The redrawn screens do not exist yet: no filter takes the pad over, unless
// a test has scripted one.
#include "frontend/pad_filters.h"

namespace {

struct Script {
  bool takes[5] = {};
  uint16_t buttons[5] = {};
  bool circle_is_back = false;
  std::vector<PadFilter> calls;
};
Script script;

// Bounded, since the game asks the filters at every pad read.
void record(PadFilter f) {
  if (script.calls.size() < 64) script.calls.push_back(f);
}

bool answer(PadFilter f, uint8_t& lo, uint8_t& hi) {
  record(f);
  int i = int(f);
  if (!script.takes[i]) return false;
  lo = uint8_t(script.buttons[i]);
  hi = uint8_t(script.buttons[i] >> 8);
  return true;
}

}  // namespace

bool custom_race_pad(uint16_t& buttons) {
  record(PadFilter::CustomRace);
  int i = int(PadFilter::CustomRace);
  buttons = script.takes[i] ? script.buttons[i] : 0;
  return script.takes[i];
}
bool fe_title_pad(uint8_t& lo, uint8_t& hi) { return answer(PadFilter::FeTitle, lo, hi); }
bool fe_circle_is_back() { return script.circle_is_back; }
bool options_pages_pad(uint8_t& lo, uint8_t& hi) { return answer(PadFilter::OptionsPages, lo, hi); }
bool ta_garage_pad(uint8_t& lo, uint8_t& hi) { return answer(PadFilter::Garage, lo, hi); }
bool ta_collection_pad(uint8_t& lo, uint8_t& hi) { return answer(PadFilter::Collection, lo, hi); }

void pad_filters_standin_take(PadFilter filter, uint16_t buttons) {
  script.takes[int(filter)] = true;
  script.buttons[int(filter)] = buttons;
}
void pad_filters_standin_circle_is_back(bool back) { script.circle_is_back = back; }
const std::vector<PadFilter>& pad_filters_standin_calls() { return script.calls; }
void pad_filters_standin_reset() { script = Script(); }

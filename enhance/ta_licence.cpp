// Licence tests: the award step accepts times up to 300 ms slower than each
// of the table's preset targets and the test's limit, and the HD HUD shows
// the targets with the same tolerance. Times the player set are never moved.
#include "enhance/ta_licence.h"

#include "enhance/ta_hud_capture.h"
#include "game/common/cars/race_entry.h"
#include "game/hooks/licence.h"
#include "game/tamain/race/licence.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kLicenceRace = 4;
constexpr uint32_t kClasses = 3;
constexpr uint32_t kSlackMs = 300;
constexpr uint32_t kMostTargetMs = 3600000;  // an hour
constexpr uint32_t kRamFirst = 0x80000000, kRamLast = 0x801fffff;
// The table's own entries carry this name; the player's carry theirs.
constexpr char kPresetName[] = "T.A.";

bool preset(uint32_t entry) {
  for (uint32_t i = 0; i + 1 < sizeof kPresetName; ++i)
    if (lbu(entry + i) != uint8_t(kPresetName[i])) return false;
  return true;
}

uint32_t block_of(uint32_t c, uint32_t t) {
  return kLicenceRankings + kRankingClassBytes * c + kRankingTestBytes * t;
}

uint32_t raised(uint32_t address) {
  const uint32_t v = lw(address);
  return v != 0 ? v + kSlackMs : 0;
}

}  // namespace

bool licence_slots(uint32_t& limit, uint32_t& second, uint32_t& first) {
  if (lbu(kRaceKind) != kLicenceRace) return false;
  const uint32_t c = lbu(kLicenceClass), t = lbu(kLicenceTest);
  if (t >= kLicencePlaces || c >= kClasses) return false;
  const uint32_t records = lw(kLicenceTests + 4 * c);
  if (records < kRamFirst || records > kRamLast) return false;
  limit = records + kLicenceTestBytes * t + kLtrLimit;
  const uint32_t block = block_of(c, t);
  const uint32_t e0 = block, e1 = block + kRankingEntryBytes;
  second = preset(e1) ? e1 + kReTime : 0;
  first = preset(e0) ? e0 + kReTime : 0;
  return true;
}

void licence_slack(int32_t k) {
  uint32_t words[3];
  if (!licence_slots(words[0], words[1], words[2])) return;
  const uint32_t by = uint32_t(k) * kSlackMs;
  for (uint32_t w : words)
    if (w != 0 && lw(w) != 0) sw(w, lw(w) + by);
}

void hook_lic_award(CPU* cpu, NativeFn body) {
  licence_slack(1);
  body(cpu);
  licence_slack(-1);
}

void licence_targets(uint32_t out[3]) {
  out[0] = out[1] = out[2] = 0;
  uint32_t limit, second, first;
  if (!licence_slots(limit, second, first)) return;
  const uint32_t block = block_of(lbu(kLicenceClass), lbu(kLicenceTest));
  const uint32_t l = raised(limit);
  uint32_t s = second != 0 ? raised(second) : lw(block + kRankingEntryBytes + kReTime);
  if (s == 0) s = l;
  uint32_t f = first != 0 ? raised(first) : lw(block + kReTime);
  if (f == 0) f = s;
  if (s <= l && f <= l && l >= 1 && l <= kMostTargetMs) {
    out[0] = f, out[1] = s, out[2] = l;
  }
}

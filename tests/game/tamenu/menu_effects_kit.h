// The menu effects tamenu plays, heard where its effect routine starts a
// voice: a sound bank of the kit's own (synthetic: its tone regions only)
// installed, effect n's entry on tone n, the voice start standing in. Each
// effect started is heard as its number, in order.
#pragma once

#include "game/common/sound/sound_bank.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"

#include <vector>

class MenuEffectsHeard {
 public:
  static constexpr uint32_t kBank = 0x801e0000, kRegions = 0x801e0100;
  // The effects 0 to 10 (the table's entries end where the exit flags begin).
  static constexpr uint32_t kEffects = 11;

  MenuEffectsHeard() : voice_(TA_SLOT(tamenu_800122ec)) {
    sw(kTamenuBank, kBank);
    sw(kBank + kInstrumentRegions, kRegions);
    sw(kTamenuEffectToneBase, 0);
    for (uint32_t n = 0; n < kEffects; ++n) sb(kTamenuEffectTable + kEffectEntryBytes * n + kEffectTone, n);
  }
  ~MenuEffectsHeard() { sw(kTamenuBank, 0); }
  MenuEffectsHeard(const MenuEffectsHeard&) = delete;
  MenuEffectsHeard& operator=(const MenuEffectsHeard&) = delete;

  // The effects started since the kit was made.
  std::vector<int> effects() const {
    std::vector<int> out;
    for (const StandIn::Call& c : voice_.calls()) out.push_back(int((c.args[0] - kRegions) / kRegionSize));
    return out;
  }

 private:
  StandIn voice_;
};

// The card screen's frame callback: the card manager's dialogs reach it
// through the card work record's callback word, so it is listed at its
// address in each executable and called by no one directly.
#include "game/common/cards/card_screen_lib.h"

// The card screen's picture (320 x 240 in two tinted sprites) and the menu
// music's keep-alive.
TA_ROLE(CardScreenLib::backdrop, tamain_8004e368, taos_80018080);
TA_ROLE(CardScreenLib::keep_alive, tamain_8003a2cc, taos_80017c1c);

const CardScreenLib kTamainCardScreenLib = {TA_CALL_SLOTS_OF(kTamainCardScreenLib)};
const CardScreenLib kTaosCardScreenLib = {TA_CALL_SLOTS_OF(kTaosCardScreenLib)};

namespace {

// The picture goes 2,000 entries on from the dialog's entry, behind it.
constexpr uint32_t kBackdropEntries = 2000 * 4;

}  // namespace

namespace card_screen {

// the card screen behind a dialog: its picture at (a1, a2) into the entry
// a0 + 8000, tinted to half the level a3 on every channel; then the menu
// music kept going
void frame(CPU* cpu, const CardScreenLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t tint = uint32_t(int32_t(cpu->a3()) >> 1);
  lib_call(cpu, lib.backdrop, cpu->a0() + kBackdropEntries, cpu->a1(), cpu->a2(), tint, tint, tint);
  lib_call(cpu, lib.keep_alive);
  f.leave();
}
TA_LIB_COPIES(card_screen::frame, tamain_8004e044, taos_8001ddf0);

}  // namespace card_screen

// The card questions' back-button switch: the byte that lets the back button
// of a card question through. The race executable keeps it in its CardWork;
// the career executable's copy clears its back-page flag, the byte at the
// same place of its own data.
#include "game/calls_CardCancel.h"  // generated
#include "runtime/guest.h"

struct CardCancel {
  TA_CALL_SLOTS(CardCancel)
  uint32_t cancel_allowed;  // byte
};

const CardCancel kTamenuCardCancel = {
    TA_CALL_SLOTS_OF(kTamenuCardCancel)
    .cancel_allowed = 0x80058d2c,
};

namespace card {

// the back button of card questions is ignored from now on
void cancel_off(CPU* cpu, const CardCancel& lib) {
  charge(cpu, 3);
  sb(lib.cancel_allowed, 0);
}
TA_LIB_COPIES(card::cancel_off, pending(tamain_8003dbb0), tamenu_80024adc);

}  // namespace card

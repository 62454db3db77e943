// The card questions' back-button switch: the byte that lets the back button
// of a card question through. The race and arcade executables keep it in
// their CardWork; the career executable's copy clears its back-page flag,
// the byte at the same place of its own data.
#include "game/calls_CardCancel.h"  // generated
#include "game/common/cards/card_work.h"
#include "runtime/guest.h"

struct CardCancel {
  TA_CALL_SLOTS(CardCancel)
  uint32_t cancel_allowed;  // byte
};

const CardCancel kTamainCardCancel = {
    TA_CALL_SLOTS_OF(kTamainCardCancel)
    .cancel_allowed = 0x801f200c + kWorkMayCancel,
};

const CardCancel kTaosCardCancel = {
    TA_CALL_SLOTS_OF(kTaosCardCancel)
    .cancel_allowed = 0x801a802c + kWorkMayCancel,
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
TA_LIB_COPIES(card::cancel_off, tamain_8003dbb0, taos_80014db4, tamenu_80024adc);

// the back button of card questions goes through again; v0 = 1
void cancel_on(CPU* cpu, const CardCancel& lib) {
  charge(cpu, 3);
  sb(lib.cancel_allowed, 1);
  ret(cpu, 1);
}
TA_LIB_COPIES(card::cancel_on, tamain_8003dbbc, taos_80014dc0);

}  // namespace card

// The one-store routine over each executable's cell.
#include "game/common/cards/cell_store.h"
#include "game/common/cards/card_work.h"

namespace cells {

// the executable's cell becomes a0
void store_word(CPU* cpu, const CellStore& lib) {
  charge(cpu, 3);
  sw(lib.cell, cpu->a0());
}
TA_LIB_COPIES(cells::store_word, tamain_80040960, tamenu_8001e3b8);

}  // namespace cells

const CellStore kTamainCellStore = {
    TA_CALL_SLOTS_OF(kTamainCellStore)
    .cell = kTamainCardWork + kWorkDrawing,
};

const CellStore kTamenuCellStore = {
    TA_CALL_SLOTS_OF(kTamenuCellStore)
    .cell = 0x800586e4,  // the car view's damping for the model renderers
};

// The title frame every card file of the game begins with, built in the
// card data buffer for the request in the card work area; a main save's
// sealed career state follows it.
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_title.h"
#include "game/common/sdk/clib/clib.h"

namespace card {

// clears the card data buffer and, for a save, builds the request's title
// frame: magic, icon flag, blocks, the title converted to Shift-JIS (at most
// the 46 characters before the icon), the icon of the file's kind, and for
// a main save (and any kind outside 0-2) the sealed career state behind it
void title_frame(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  lib_call(cpu, lib.clib->memset, lib.data_buffer, 0u, kCardDataBytes);
  uint32_t work = lib.card_work;
  if (lbu(work + kCardWorkLoad) == 0) {
    cpu->s(0) = lw(work + kCardWorkBuffer);
    sh(cpu->s(0) + kTitleMagic, kTitleMagicWord);
    sb(cpu->s(0) + kTitleIconFlag, kTitleIconShown);
    sb(cpu->s(0) + kTitleBlocks, lw(work + kCardWorkBlocks));
    for (cpu->s(1) = 0; cpu->s(1) < kTitleChars; ++cpu->s(1)) {
      uint32_t pair = work + kCardWorkTitle + 2 * cpu->s(1);
      uint32_t high = lbu(pair);
      if (high == 0) break;
      uint32_t code = lib_call(cpu, lib.jis, ((high << 8) | lbu(pair + 1)) & 0x7F7F);
      uint32_t at = cpu->s(0) + kTitleText + 2 * cpu->s(1);
      sb(at, code >> 8);
      sb(at + 1, code);
      loop_edge(cpu, 16, 0x8003da70);
    }
    int32_t kind = int8_t(lbu(work + kCardWorkKind));
    bool main_save = kind != kCardKindIndex && kind != kCardKindSettings;
    // An icon this executable's copy does not know is left blank.
    const uint32_t icon = lib.icons[main_save ? kCardKindMain : kind];
    if (icon != 0) lib_call(cpu, lib.expand, cpu->s(0) + kTitleIcon, icon, kTitleIconBytes);
    if (main_save) lib_call(cpu, lib.seal_career, cpu->s(0) + kTitleFrameBytes);
  }
  f.leave();
}
TA_LIB_COPIES(card::title_frame, tamain_8003da70, taos_80014c74);

}  // namespace card

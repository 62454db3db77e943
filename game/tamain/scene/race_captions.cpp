// The race HUD's centred words: the caption tables' places measured when a
// race starts, the race message about the car a view follows, and the big
// word of the race end.
#include "game/common/cars/race_entry.h"
#include "game/hooks/hud.h"
#include "game/tamain/scene/caption_table.h"
#include "game/tamain/scene/hud_words.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kScreenWidth = 320;
constexpr uint32_t kMessageCodes = 11;  // 1-11
constexpr uint32_t kMessageSize = 2, kBigWordSize = 3;

}  // namespace

// centres each caption of the table a1 in font size a0 on the screen: its
// width and its left edge, until the entry without a text
void tamain_8002f894(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t size = cpu->a0();
  for (uint32_t e = cpu->a1(); lw(e + kCaptionText) != 0; e += kCaptionBytes) {
    uint32_t width = CALL_RA(tamain_8006c8e0, kCallRa, size, lw(e + kCaptionText));
    sh(e + kCaptionWidth, width);
    sh(e + kCaptionX, uint32_t(int32_t(kScreenWidth - width) / 2));
    loop_edge(cpu, 14, 0x8002f894);
  }
  f.leave();
}

// the race message of the car a2 at y a1 into the entry a0, while the race
// runs: the size-2 caption and colour its message code's case picks; a
// drawn message ends the lap pop-up
void tamain_8002fa68_orig(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t entry = cpu->a0(), y = cpu->a1(), car = cpu->a2();
  const uint32_t code = lbu(car + kCarMessage);
  if (lh(kRaceState) != 0 || code - 1 >= kMessageCodes) {
    f.leave();
    return;
  }
  uint32_t e, colour;
  const uint32_t target = lw(kMessageCases + 4 * (code - 1));
  switch (target) {
    case 0x8002fad0: e = 4, colour = 0x000080; break;  // red
    case 0x8002fadc: e = 5, colour = 0x808080; break;  // as drawn
    case 0x8002faec: e = 6, colour = 0x008080; break;  // yellow
    case 0x8002faf8: e = 7, colour = 0x008000; break;  // green
    case 0x8002fb04: e = 8, colour = 0x008000; break;
    case 0x8002fb0c: f.leave(); return;                // no message shown
    default: f.leave(); rt_jump(cpu, target); return;  // no case of this code
  }
  CALL_RA(tamain_8006c770, kCallRa, kMessageSize);
  CALL_RA(tamain_8006c854, kCallRa, colour);
  draw_caption(cpu, entry, caption(kCaptions2, e), y);
  sh(kPopupTimer, 0);
  f.leave();
}

// The race message's entry: the HD HUD records it (Preservation+ keeps it).
void tamain_8002fa68(CPU* cpu) {
  hook_stub(cpu, hook_hud_message, tamain_8002fa68_orig, HookGate::kOffInPreservationOnly);
}

// the big word: size-3 caption a3 in the colour a2 at y a1 into the entry a0
void tamain_800300e4_orig(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t entry = cpu->a0(), y = cpu->a1(), colour = cpu->a2(), e = cpu->a3();
  CALL_RA(tamain_8006c770, kCallRa, kBigWordSize);
  CALL_RA(tamain_8006c854, kCallRa, colour);
  draw_caption(cpu, entry, caption(kCaptions3, e), y);
  f.leave();
}

// The big word's entry: the HD HUD records it.
void tamain_800300e4(CPU* cpu) {
  hook_stub(cpu, hook_hud_big_word, tamain_800300e4_orig, HookGate::kOffInPreservationOnly);
}

// The HD front end's hook on taos's glyph loop: each string the arcade
// executable draws is told to the front end with its bounds, text height and
// colour, and its glyph packets are remembered for the renderer. A capture
// like the race HUD's, it walks the packets with the HUD capture's helpers
// and keeps the glyph record here; the front end only hears the strings.
#include "game/hooks/front_text.h"

#include <algorithm>

#include "enhance/front_glyph.h"
#include "enhance/ta_hud_capture.h"
#include "frontend/fe_notes.h"
#include "runtime/guest.h"
#include "runtime/guest_text.h"
#include "runtime/sched.h"

namespace {

constexpr uint32_t kTaosPrimWrite = 0x8007a0d4;  // taos's primitive-buffer write pointer
constexpr uint32_t kStringAt = 16;                // the string's address in the loop's frame
constexpr uint32_t kMostChars = 64;
constexpr uint32_t kMostSpan = 16384;
constexpr uint32_t kAddressMask = 0x00FFFFFF;

}  // namespace

void hook_front_text(CPU* cpu, NativeFn body) {
  // A plain array: nothing with a destructor lives across the game's loop.
  char text[kMostChars + 1];
  const uint32_t n = uint32_t(guest_text(lw(cpu->sp() + kStringAt), text, sizeof text));
  fe_note_text(0, 0, 0, text);

  const uint32_t p0 = lw(kTaosPrimWrite);
  body(cpu);
  const uint32_t p1 = lw(kTaosPrimWrite);
  if (p1 <= p0 || p1 - p0 > kMostSpan || n == 0) return;

  const uint64_t f = frame_number(cpu->cycles);
  ta_front_trim(f);

  // One sprite per character but spaces, which draw none.
  Spr sprs[kMostChars];
  size_t count = 0;
  uint32_t i = 0;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint32_t colour = 0;
  hud_walk_span(p0, p1, kMostSpan, [&](uint32_t a, uint32_t tag) {
    if (!hud_sprite(a, tag)) return true;
    while (i < n && text[i] == ' ') ++i;
    if (i >= n) return false;
    const int32_t x = int16_t(lhu(a + 8)), y = int16_t(lhu(a + 10));
    const int16_t w = int16_t(lhu(a + 16)), h = int16_t(lhu(a + 18));
    if (count == 0) {
      x0 = x, y0 = y, x1 = x + w, y1 = y + h;
      colour = lw(a + 4) & kAddressMask;
    } else {
      x0 = std::min(x0, x), y0 = std::min(y0, y);
      x1 = std::max(x1, x + w), y1 = std::max(y1, y + h);
    }
    sprs[count++] = {a & kAddressMask, int16_t(y), h, text[i++]};
    return true;
  });
  if (count == 0) return;

  fe_note_string(text, x0, y0, x1, y1, ta_front_cap_height(sprs, count), colour);
  ta_front_remember(sprs, count, f);
}

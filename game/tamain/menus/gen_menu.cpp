// The race executable's own pieces of the generic menu: the centre-band
// clamp of long lists, and a race entry's car in the menus' 3D car view.
#include "game/common/menus/gen_menu.h"
#include "game/common/cars/race_entry.h"
#include "runtime/guest.h"

namespace {

// The car view's texture page values.
constexpr uint32_t kCarViewPage = 6, kCarViewPageMode = 0x7fd3;

}  // namespace

// Keeps GenMenu a0's cursor inside the band in which every step moves the
// window: no nearer either end than the window's half, within the list.
void tamain_8003b854(CPU* cpu) {
  charge(cpu, 24);
  uint32_t menu = cpu->a0();
  int32_t rows = int8_t(lbu(menu + kGenRows));
  int32_t half = rows >> 1, below = rows - half;
  int32_t c = int8_t(lbu(menu + kGenCursor)), count = int8_t(lbu(menu + kGenCount));
  if (c < half) c = half;
  bool valid;
  if (c + below >= count) {
    c = count - below;
    valid = below > 0;
  } else {
    valid = c < count;
  }
  if (!valid) c = count - 1;
  if (c < 0) c = 0;
  sb(menu + kGenCursor, uint32_t(c));
}

// Draws race entry n's car in the menus' 3D car view: a0-a3 as they are;
// stack +16 the projection distance, +20 n, +24 the view flags, +28 the
// palette offset.
void tamain_8003c254(CPU* cpu) {
  charge(cpu, 30);
  uint32_t distance = arg<4>(cpu), n = arg<5>(cpu), flags = arg<6>(cpu), palette = arg<7>(cpu);
  GuestFrame<{.size = 48, .ra_at = 44}> f(cpu);
  uint32_t e = kRaceEntries + kRaceEntrySize * n;
  uint32_t palette_word = (palette * 256 + lhu(e + kEntryClutSlot)) & 0xFFFF;
  CALL_RA(tamain_8003d31c, 0x8003c2cc, cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3(), lw(e + kEntryModelFile),
          lhu(e + kEntryPageSlot), palette_word, kCarViewPage, kCarViewPageMode, distance, flags);
  f.leave();
}

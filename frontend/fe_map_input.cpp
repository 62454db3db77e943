// The career map input: a d-pad press on a redrawn career page jumps from
// the current selectable item to the one the dealer or race page names for
// that direction, again after 25 frames held and then every 5, while the
// game's own pointer routine sees no direction bits. Beside it, the test
// that tells the GPU the game's showroom car is behind the redrawn screen.
#include "frontend/fe_screen.h"
#include "frontend/ta_race.h"
#include "frontend/ta_screens.h"
#include "game/hooks/career.h"
#include "game/tamenu/pages/page_pointer.h"
#include "runtime/guest.h"

namespace {

// The game's PadRecord: three button words, d-pad in bits 4 to 7.
constexpr uint32_t kPadHeld = 2, kPadPressed = 4, kPadThird = 8, kPadBytes = 10;
constexpr uint32_t kDirections = 0xf0, kUp = 0x10, kRight = 0x20, kDown = 0x40;
constexpr uint64_t kRepeatAfter = 24, kRepeatEvery = 5;

uint16_t held = 0;        // the direction bits held at the last call
uint64_t held_since = 0;  // the frame they changed or were newly pressed

// The game's routine as it is; its own pointer movement never rests on the
// load/save button.
void plain_call(CPU* cpu, NativeFn body) {
  const uint32_t was = lw(kPointerCurrent);
  body(cpu);
  const uint32_t now = lw(kPointerCurrent);
  if (now != was && ta_save_button(int(now))) ta_put_pointer(int(was));
}

}  // namespace

void hook_ta_map_input(CPU* cpu, NativeFn body) {
  const uint64_t now = frame_number(cpu->cycles);
  g_ta_map_vblank = int64_t(now);
  ta_garage_cpu(cpu);
  const uint32_t pad = cpu->a0();
  if (!fe_guest_span_valid(pad, kPadBytes)) {
    if (held != 0) held = 0, held_since = now;
    plain_call(cpu, body);
    return;
  }
  const uint16_t h = uint16_t(lhu(pad + kPadHeld) & kDirections);
  bool fire;
  if ((lhu(pad + kPadPressed) & kDirections) != 0 || h != held) {
    held = h;
    held_since = now;
    fire = true;
  } else {
    const uint64_t t = now - held_since;
    fire = t >= kRepeatAfter && t % kRepeatEvery == 0;
  }
  if (h == 0) {
    plain_call(cpu, body);
    return;
  }
  const int direction = (h & kUp) ? 0 : (h & kRight) ? 1 : (h & kDown) ? 2 : 3;
  int item = ta_dealer_nav(direction);
  if (item == -1) item = ta_race_nav(direction);
  if (item == -1) {
    plain_call(cpu, body);
    return;
  }
  const int target = fire ? item : int(lw(kPointerCurrent));
  // The routine runs with the direction bits cleared, so that the pointer
  // stays where the page navigation put it.
  const uint32_t words[3] = {pad + kPadHeld, pad + kPadPressed, pad + kPadThird};
  uint32_t kept[3];
  for (int k = 0; k < 3; ++k) {
    kept[k] = lhu(words[k]);
    sh(words[k], kept[k] & 0xff0f);
  }
  body(cpu);
  for (int k = 0; k < 3; ++k) sh(words[k], kept[k]);
  if (int(lw(kPointerCurrent)) != target) {
    ta_put_pointer(target);
    ta_menu_se(0);
    ta_garage_cpu(cpu);
  }
}

bool fe_showroom_screen() {
  switch (fe_screen()) {
    case 4:
    case 6: return true;
    case 12: return ta_dealer_showroom() || ta_race_showroom();
    default: return false;
  }
}

// The page pointer: put on an item or sent gliding to it, snapped to the
// item nearest a point, moved by a d-pad direction to the item that lies
// most nearly that way, one glide step a frame; the map input that turns a
// controller's PadRecord into pointer moves and pad messages for the current
// screen handler; and the pointer sprite with its pulsing colour.
#include "game/hooks/career.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/pulse.h"
#include "game/tamenu/screens/navigation.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kNoItem = 0xFFFFFFFF;
constexpr int32_t kFarAway = 65536;
constexpr uint32_t kOne = 4096;            // 1.0 of the direction vectors
constexpr uint32_t kScoreScale = 16777216;  // 4,096 x 4,096

constexpr uint32_t kDirectionBits = 0x00f0;  // the d-pad, held
constexpr uint32_t kShoulderBits = 0x0f00;   // the shoulder buttons, pressed
constexpr uint32_t kPointerSound = 0;

// The pointer sprite's command: semi-transparent, colour-modulated, red
// 0x80, the pulse in green; then its draw mode.
constexpr uint32_t kPointerColour = 0x03000080;
constexpr uint32_t kPointerDrawMode = 0x25f;
constexpr int32_t kPulseStep = 40;

struct Item {
  uint32_t x, y, w, h;
};

Item item(uint32_t i) {
  uint32_t at = lw(kPointerItems) + kItemBytes * i;
  return {lhu(at + kItemX), lhu(at + kItemY), lhu(at + kItemW), lhu(at + kItemH)};
}

int32_t centre_x(const Item& it) { return int32_t(it.x + (it.w >> 1)); }
int32_t centre_y(const Item& it) { return int32_t(it.y + (it.h >> 1)); }

int32_t count() { return int32_t(lw(kPointerItemCount)); }

}  // namespace

// puts the pointer on item a0: it and its target at the item's centre, at rest
void tamenu_8001067c(CPU* cpu) {
  charge(cpu, 26);
  uint32_t i = cpu->a0();
  Item it = item(i);
  sw(kPointerCurrent, i);
  sw(kPointerX, uint32_t(centre_x(it)));
  sw(kPointerTargetX, uint32_t(centre_x(it)));
  sw(kPointerY, uint32_t(centre_y(it)));
  sw(kPointerTargetY, uint32_t(centre_y(it)));
  sw(kPointerGlide, 0);
}

// sends the pointer gliding to item a0: the target at its centre
void tamenu_800106e4(CPU* cpu) {
  charge(cpu, 22);
  uint32_t i = cpu->a0();
  Item it = item(i);
  sw(kPointerCurrent, i);
  sw(kPointerTargetX, uint32_t(centre_x(it)));
  sw(kPointerTargetY, uint32_t(centre_y(it)));
  sw(kPointerGlide, 1);
}

// puts the pointer on the item whose centre is nearest (a0, a1) by the
// octagonal distance; v0 = its index, -1 when there are no items
void tamenu_80010818(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t px = int32_t(cpu->a0()), py = int32_t(cpu->a1());
  int32_t best = kFarAway;
  uint32_t best_i = kNoItem;
  for (int32_t i = 0; i < count(); ++i) {
    Item it = item(uint32_t(i));
    int32_t dx = px - centre_x(it), dy = py - centre_y(it);
    if (dx < 0) dx = -dx;
    if (dy < 0) dy = -dy;
    int32_t d = dx + dy - (dx < dy ? dx : dy) / 2;
    if (d < best) {
      best = d;
      best_i = uint32_t(i);
    }
    loop_edge(cpu, 24, 0x80010818);
  }
  if (best_i != kNoItem) {
    CALL_RA(tamenu_8001067c, kCallRa, best_i);
    sw(kPointerGlide, 0);
  }
  ret(cpu, best_i);
  f.leave();
}

// one glide step: a third of the way to the target, landing on it once a
// step no longer moves; at rest on the target the flag clears
void tamenu_800108f8(CPU* cpu) {
  charge(cpu, 8);
  if (lw(kPointerGlide) == 0) return;
  charge(cpu, 30);
  int32_t x = int32_t(lw(kPointerX)), y = int32_t(lw(kPointerY));
  int32_t tx = int32_t(lw(kPointerTargetX)), ty = int32_t(lw(kPointerTargetY));
  if (x == tx && y == ty) sw(kPointerGlide, 0);
  int32_t nx = int32_t(quot_s(uint32_t(tx) + 2 * uint32_t(x), 3));
  int32_t ny = int32_t(quot_s(uint32_t(ty) + 2 * uint32_t(y), 3));
  sw(kPointerX, uint32_t(nx == x ? tx : nx));
  sw(kPointerY, uint32_t(ny == y ? ty : ny));
}

// moves the pointer by direction code a0 to the item that scores best (the
// square of the cosine to it over its distance), gliding there; with none,
// a 16-pixel bump that glides back. v0 = the item chosen, or -1
void tamenu_800109f4(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  uint32_t vector = kDirectionVectors + 4 * cpu->a0();
  int32_t dirx = int16_t(lhu(vector)), diry = int16_t(lhu(vector + 2));
  int32_t px = int32_t(lw(kPointerX)), py = int32_t(lw(kPointerY));
  int32_t best = 0;
  uint32_t best_i = kNoItem;
  for (int32_t i = 0; i < count(); ++i) {
    loop_edge(cpu, 20, 0x800109f4);
    Item it = item(uint32_t(i));
    if (uint32_t(px) - it.x < it.w && uint32_t(py) - it.y < it.h) continue;
    int32_t dx = centre_x(it) - px, dy = centre_y(it) - py;
    uint32_t square = uint32_t(dx) * uint32_t(dx) + uint32_t(dy) * uint32_t(dy);
    int32_t len = int32_t(CALL_RA(tamenu_800312ac, kCallRa, square, 0u));
    charge(cpu, 40);
    if (len == 0) continue;
    int32_t ux = int32_t(quot_s(uint32_t(dx) * kOne, uint32_t(len)));
    int32_t uy = int32_t(quot_s(uint32_t(dy) * kOne, uint32_t(len)));
    int32_t dot = int32_t(sra(uint32_t(ux) * uint32_t(dirx), 12)) + int32_t(sra(uint32_t(uy) * uint32_t(diry), 12));
    if (dot < 0) continue;
    int32_t near = int32_t(sra(uint32_t(dot) * uint32_t(dot), 12));
    int32_t far = int32_t(quot_s(kScoreScale, uint32_t(len)));
    int32_t score = int32_t(uint32_t(uint64_t(int64_t(near) * int64_t(far)) >> 12));
    if (score > best) {
      best = score;
      best_i = uint32_t(i);
    }
  }
  charge(cpu, 12);
  if (best_i == kNoItem) {
    sw(kPointerGlide, 1);
    sw(kPointerX, uint32_t(px + int8_t(uint32_t(dirx) >> 8)));
    sw(kPointerY, uint32_t(py + int8_t(uint32_t(diry) >> 8)));
  } else {
    CALL_RA(tamenu_800106e4, kCallRa, best_i);
  }
  ret(cpu, best_i);
  f.leave();
}

// v0 = the direction code of the buttons a0: the d-pad through table A,
// the shoulder buttons through table B where A gives its code 5
void tamenu_80023acc(CPU* cpu) {
  charge(cpu, 40);
  uint32_t b = cpu->a0();
  auto bit = [b](uint32_t mask, uint32_t weight) { return (b & mask) ? weight : 0u; };
  uint32_t code = lbu(kDirectionCodesA + bit(0x10, 1) + bit(0x40, 2) + bit(0x80, 4) + bit(0x20, 8));
  if (code == kDirectionFurther)
    code = lbu(kDirectionCodesB + bit(0x400, 1) + bit(0x100, 2) + bit(0x800, 4) + bit(0x200, 8));
  ret(cpu, code);
}

// the pointer sprite at (a1, a2) in the ordering-table entry a0, its green
// pulsing; then the pulse steps on, turning at 0 and 255
void tamenu_800242dc(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 20, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t palette = ((lhu(kPointerPaletteX) & ~0xfu) << 12) | (lhu(kPointerPaletteY) << 22);
  uint32_t texture = palette | (lbu(kPointerTextureY) << 8) | ((lhu(kPointerTextureX) & 0x3f) << 2);
  uint32_t size = (lhu(kPointerHeight) << 16) | lhu(kPointerWidth);
  uint32_t position = (cpu->a2() << 16) | (cpu->a1() & 0xffff);
  uint32_t colour = kPointerColour | (lw(kPulseLevel) & 0xff) << 8;
  CALL_RA(tamenu_80034798, kCallRa, cpu->s(0), position, texture, size, colour);
  CALL_RA(tamenu_800327b0, kCallRa, cpu->s(0), kPointerDrawMode);
  charge(cpu, 14);
  pulse_step(kPulseLevel, kPulseDirection, kPulseStep, 255);
  f.leave();
}

// the map input of controller a1 from its PadRecord a0: the glide step, a
// pointer move for a direction, and at most one pad message to the current
// screen handler (pressed, released, auto-repeat, direction held, in that
// precedence); v0 = 1 when a message was sent
void tamenu_80028b18_orig(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t lock = lbu(kMapLockOut);
  if (lock != 0) {
    sb(kMapLockOut, lock - 1);
    ret(cpu, 0);
    f.leave();
    return;
  }
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  if (lw(kPointerGlide) != 0) CALL(tamenu_800108f8);
  charge(cpu, 20);
  sw(kPadMessage + kInputSlot, cpu->s(1));
  sh(kPadMessage + kPadPointerX, lw(kPointerX));
  sh(kPadMessage + kPadPointerY, lw(kPointerY));
  uint32_t held = lhu(cpu->s(0) + 2), pressed = lhu(cpu->s(0) + 4);
  uint32_t moves = (pressed & kShoulderBits) | (held & kDirectionBits);
  bool send = false;
  if (lw(kPointerGlide) == 0 && moves != 0) {
    if (lbu(kListActive) == 0 && cpu->s(1) == 0) {
      uint32_t code = CALL_RA(tamenu_80023acc, kCallRa, moves);
      int32_t chosen = int32_t(CALL_RA(tamenu_800109f4, kCallRa, code));
      if (chosen >= 0) CALL_RA(tamenu_800123bc, kCallRa, kPointerSound);
    }
    sw(kPadMessage + kInputKind, kInputHeld);
    sw(kPadMessage + kPadButtons, held);
    send = true;
  }
  charge(cpu, 16);
  uint32_t released = lhu(cpu->s(0) + 6), repeat = lhu(cpu->s(0) + 8);
  if (pressed != 0) {
    sw(kPadMessage + kInputKind, kInputPressed);
    sw(kPadMessage + kPadButtons, pressed);
    send = true;
  } else if (released != 0) {
    sw(kPadMessage + kInputKind, kInputReleased);
    sw(kPadMessage + kPadButtons, released);
    send = true;
  } else if (repeat != 0) {
    sw(kPadMessage + kInputKind, kInputRepeat);
    sw(kPadMessage + kPadButtons, repeat);
    send = true;
  }
  if (send) {
    ta_set_args(cpu, kPadMessage);
    cpu->ra() = kCallRa;
    rt_call(cpu, lw(kScreenRecord + kScreenHandler));
  }
  ret(cpu, send ? 1 : 0);
  f.leave();
}

void tamenu_80028b18(CPU* cpu) {
  hook_stub(cpu, hook_ta_map_input, tamenu_80028b18_orig, HookGate::kOffInBothModes);
}

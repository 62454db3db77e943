// The pre-race screens' shared panels: a sprite of the menu sprite tables,
// a decimal value with its unit drawn from digit sprites or as text, the
// help line centred at the foot of the screen, and the header with the
// car's and the course's names. Each draws into the ordering-table entry
// its caller passes, at a brightness level, and keeps nothing between
// calls.
#include "game/common/menus/menu_sprite_entry.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

// The menu sprite tables: the main one (its units at 12 to 16, digits 0-9
// from 17, the point after them) and the car-settings backdrop's.
constexpr uint32_t kMenuSprites = 0x80092378, kBackdropSprites = 0x800925d8;
constexpr uint32_t kDigitSprites = 17, kPointSprite = 10;

// The unit tables (a code address per unit kind 0 to 5) and the cases they
// name: the unit's sprite and its x offset from the value's end.
constexpr uint32_t kSpriteUnits = 0x8008d91c, kTextUnits = 0x8008d934;
constexpr uint32_t kUnitKinds = 6;
struct UnitCase {
  uint32_t at, sprite;
  int32_t dx;
};
constexpr UnitCase kSpriteUnitCases[] = {
    {0x80043af0, 15, 0}, {0x80043afc, 13, -2}, {0x80043b08, 12, 0}, {0x80043b14, 14, -2}, {0x80043b20, 16, 0}};
constexpr uint32_t kSpriteNoUnit = 0x80043b5c;
constexpr UnitCase kTextUnitCases[] = {
    {0x80043e60, 15, -4}, {0x80043e6c, 13, -6}, {0x80043e78, 12, -4}, {0x80043e84, 14, -6}, {0x80043e90, 16, -6}};
constexpr uint32_t kTextNoUnit = 0x80043ec8;
constexpr int32_t kUnitRoom = 10;  // the digits start this far left of a unit

// Digit sprites: 14 pixels a digit, the point 6 (drawn 4 right of where it
// starts).
constexpr int32_t kDigitStep = 14, kPointStep = 6, kPointShift = 4;
constexpr uint32_t kMostDigits = 16;
constexpr uint32_t kValueDrawMode = 0x228;
constexpr uint32_t kModulated = 0x01000000, kGrey = 0x010101;

// The help line and the header: font sizes, rows and the centre column.
constexpr int32_t kCentre = 160, kHelpRow = 191, kCarRow = 44, kCourseRow = 52;
constexpr uint32_t kHeaderColour = 7;  // menu palette entry

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

// Sprite e of the table at `table` at (x, y) in the colour word c; v0 as
// the sprite packet leaves it.
void sprite(CPU* cpu, uint32_t entry, uint32_t table, int32_t index, int32_t x, int32_t y, uint32_t c) {
  const uint32_t e = table + kMenuSpriteBytes * uint32_t(index);
  CALL_RA(tamain_8007069c, kCallRa, entry, point(x, y), lw(e + kMenuSpriteTexture), lw(e + kMenuSpriteSize), c);
}

// The sprite drawer's frame (one stack word out), the twins' shared body.
using SpriteFrame = GuestFrame<{.size = 24, .ra_at = 20}>;
void table_sprite(CPU* cpu, uint32_t table, uint32_t first) {
  charge(cpu, 14);
  const uint32_t colour = arg<4>(cpu);
  SpriteFrame f(cpu);
  sprite(cpu, cpu->a0(), table, int32_t(first + cpu->a3()), int32_t(cpu->a1()), int32_t(cpu->a2()), colour);
  f.leave();
}

// The unit of kind `kind` through the table at `units`: false when the
// table names a code address of no case (the caller goes on there), else
// its sprite drawn at (x + dx, y) and `drawn` set when there is one.
bool unit(CPU* cpu, uint32_t entry, uint32_t units, const UnitCase (&cases)[5], uint32_t none, uint32_t kind,
          int32_t x, int32_t y, uint32_t c, bool& drawn, uint32_t& target) {
  drawn = false;
  if (kind >= kUnitKinds) return true;
  target = lw(units + 4 * kind);
  if (target == none) return true;
  for (const UnitCase& u : cases) {
    if (u.at == target) {
      sprite(cpu, entry, kMenuSprites, int32_t(u.sprite), x + u.dx, y, c);
      drawn = true;
      return true;
    }
  }
  return false;
}

// A value of `decimals` decimals as its digits, least significant first:
// negative decimals scale it up first; at most 16 digits.
struct Digits {
  int32_t d[kMostDigits];
  uint32_t n;
  int32_t decimals;
};
Digits digits_of(int32_t value, int32_t decimals) {
  Digits r{};
  while (decimals < 0) {
    value = int32_t(uint32_t(value) * 10u);
    ++decimals;
  }
  do {
    const int32_t q = value / 10;
    r.d[r.n++] = value - 10 * q;
    value = q;
  } while (value != 0 && r.n < kMostDigits);
  r.decimals = decimals;
  return r;
}

// The text value's buffer in its frame: room for 16 digits, the point, a
// leading zero and as many zeros of missing digits as fit.
constexpr uint32_t kTextBuffer = 24, kTextBufferSize = 64;

}  // namespace

// draws digit (or point, 10) a3 of the menu sprites at (a1, a2) into the
// entry a0 in the colour word at stack +16
void tamain_80043990(CPU* cpu) { table_sprite(cpu, kMenuSprites, kDigitSprites); }

// draws the value at stack +16 of stack +20 decimals from digit sprites,
// right to left from x a1 at y a2, its unit (kind stack +24) at the right,
// in the grey of brightness a3 / 2
void tamain_800439d8(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0();
  int32_t x = int32_t(cpu->a1());
  const int32_t y = int32_t(cpu->a2());
  const uint32_t g = (uint32_t(int32_t(cpu->a3()) >> 1)) & 0xFF;
  const uint32_t c = kModulated | g * kGrey;
  const int32_t value = int32_t(arg<4>(cpu)), given = int32_t(arg<5>(cpu));
  const uint32_t kind = arg<6>(cpu);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  Digits v = digits_of(value, given);
  bool drawn = false;
  uint32_t target = 0;
  if (!unit(cpu, entry, kSpriteUnits, kSpriteUnitCases, kSpriteNoUnit, kind, x, y, c, drawn, target)) {
    f.leave();
    rt_jump(cpu, target);
    return;
  }
  if (drawn) x -= kUnitRoom;
  auto digit = [&](int32_t d) {
    CALL_RA(tamain_80043990, kCallRa, entry, uint32_t(x), uint32_t(y), uint32_t(d), c);
    x -= kDigitStep;
  };
  auto point_sprite = [&]() {
    CALL_RA(tamain_80043990, kCallRa, entry, uint32_t(x + kPointShift), uint32_t(y), kPointSprite, c);
    x -= kPointStep;
  };
  int32_t decimals = v.decimals;
  for (uint32_t i = 0; i < v.n; ++i) {
    digit(v.d[i]);
    if (--decimals == 0) {
      point_sprite();
      if (i == v.n - 1) digit(0);
    }
    loop_edge(cpu, 20, 0x800439d8);
  }
  while (decimals > 0) {
    digit(0);
    if (--decimals == 0) {
      point_sprite();
      digit(0);
    }
    loop_edge(cpu, 12, 0x800439d8);
  }
  CALL_RA(tamain_8006f570, kCallRa, entry, kValueDrawMode);
  f.leave();
}

// draws the value a3 of stack +16 decimals as text in font size stack +28
// at (a1, a2) (size 1 from x on, the others ending at x), then its unit
// (kind stack +20) in the grey of brightness stack +24
void tamain_80043c78(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const int32_t value = int32_t(cpu->a3()), given = int32_t(arg<4>(cpu));
  const uint32_t kind = arg<5>(cpu), b = arg<6>(cpu) & 0xFF, size = arg<7>(cpu);
  const uint32_t c = kModulated | b * kGrey;
  GuestFrame<{.size = 120, .ra_at = 112, .s_at = 88, .s_count = 6}> f(cpu);
  const uint32_t buffer = f.sp() + kTextBuffer;

  // The text from its end: a digit at a time, the point left of the digit
  // that takes the last decimal (a zero before it when nothing is left),
  // zeros for decimals beyond the digits. The zeros stop where the buffer
  // would overflow (decimals only a bad row can give).
  Digits v = digits_of(value, given);
  uint32_t p = buffer + kTextBufferSize - 1;
  sb(p, 0);
  int32_t decimals = v.decimals;
  for (uint32_t i = 0; i < v.n; ++i) {
    sb(--p, uint32_t('0' + v.d[i]));
    if (--decimals == 0) {
      sb(--p, '.');
      if (i == v.n - 1) sb(--p, '0');
    }
  }
  bool cut = false;
  while (decimals > 0) {
    if (p < buffer + 3) {
      cut = true;
      break;
    }
    sb(--p, '0');
    if (--decimals == 0) {
      sb(--p, '.');
      sb(--p, '0');
    }
    loop_edge(cpu, 10, 0x80043c78);
  }
  if (cut) rt_log(0, "value text: %d with %d decimals is longer than its buffer, its first zeros dropped", value, given);

  if (size == 1) {
    CALL_RA(tamain_80036030, kCallRa, entry, uint32_t(x), uint32_t(y), p, size);
  } else {
    const int32_t w = int32_t(CALL_RA(tamain_80035f88, kCallRa, size, p));
    CALL_RA(tamain_80036030, kCallRa, entry, uint32_t(x - w), uint32_t(y), p, size);
  }
  bool drawn = false;
  uint32_t target = 0;
  if (!unit(cpu, entry, kTextUnits, kTextUnitCases, kTextNoUnit, kind, x, y, c, drawn, target)) {
    f.leave();
    rt_jump(cpu, target);
    return;
  }
  CALL_RA(tamain_8006f570, kCallRa, entry, kValueDrawMode);
  f.leave();
}

// the help line a1: font size 2, semi-transparent, in the grey of stack
// +16 / 2, centred on column 160 at row 191 from the screen's (a2, a3)
void tamain_80043efc(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t entry = cpu->a0(), text = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t g = uint32_t(int32_t(arg<4>(cpu)) >> 1) & 0xFF;
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 20, .s_count = 3}> f(cpu);
  const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, 2, text, 0));
  CALL_RA(tamain_8006c770, kCallRa, 2);
  CALL_RA(tamain_8006c840, kCallRa, 2);
  CALL_RA(tamain_8006c854, kCallRa, g * kGrey);
  CALL_RA(tamain_8003a874, 0x80043f8c, entry, uint32_t(x + kCentre - (w >> 1)), uint32_t(y + kHelpRow), text, 0);
  f.leave();
}

// the header: the race car's name and the course's (the own label in race
// kind 5) centred on column 160 at rows 44 and 52 from (a1, a2), font size
// 1, in menu palette entry 7 at brightness a3 / 2
void tamain_80043fac(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t half = uint32_t(int32_t(cpu->a3()) >> 1);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 20, .s_count = 3}> f(cpu);
  CALL_RA(tamain_8006c770, kCallRa, 1);
  CALL_RA(tamain_8006c840, kCallRa, 0);
  CALL_RA(tamain_8006c854, kCallRa, CALL_RA(tamain_80035360, kCallRa, kHeaderColour, half));
  uint32_t t = CALL_RA(tamain_8006c1ac, kCallRa, lh(kRaceCarName));
  int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, 1, t, 0));
  CALL_RA(tamain_8003a874, 0x8004403c, entry, uint32_t(x + kCentre - (w >> 1)), uint32_t(y + kCarRow), t, 0);
  t = CALL_RA(tamain_8006ea9c, kCallRa, lbu(kRaceCourse));
  t = CALL_RA(tamain_80035264, kCallRa, t);
  if (lbu(kRaceKind) == kRaceKindOwnLabel) t = kAltCourseLabel;
  w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, 1, t, 0));
  CALL_RA(tamain_8003a874, 0x800440a0, entry, uint32_t(x + kCentre - (w >> 1)), uint32_t(y + kCourseRow), t, 0);
  f.leave();
}

// draws sprite a3 of the car-settings backdrop's table at (a1, a2) into
// the entry a0 in the colour word at stack +16
void tamain_80046324(CPU* cpu) { table_sprite(cpu, kBackdropSprites, 0); }

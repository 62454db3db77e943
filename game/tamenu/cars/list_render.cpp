// The list windows' standard renderer: a two-pixel band round the window,
// the rows cut to its rectangle (a car row's name and value, a named row's
// text and price, each over a separator line), the pulsing bar behind the
// cursor row while the list is picked from, and the scroll that keeps the
// cursor row inside; the window's record, the end of a pick and the second
// controller's flag.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/common/engine/prim_buffer.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/pages/pulse.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kBandColour = 0x008080, kTextGrey = 0x808080, kSeparatorColour = 0x606060;
constexpr uint32_t kRowFont = 0, kEmptyFont = 1;
constexpr uint32_t kEmptyText = 0x800a718d;      // the empty list's text
constexpr uint32_t kNameSeparator = 0x80053dec;  // between a car's two texts
constexpr int32_t kScreenW = 640, kScreenH = 480;
constexpr int32_t kTextX = 8, kTextY = 6, kEmptyRaise = 20;
constexpr uint32_t kRightAligned = 1;
constexpr uint32_t kLineRoom = 256;  // a car row's line buffer

// The trade save's garage records and value words in its card buffer.
constexpr uint32_t kTradeGarage = kTradeCareer + kCareerGarage;
constexpr uint32_t kTradeValues = kTradeCareer + kCareerPurchases;
static_assert(kTradeGarage == 940 && kTradeValues == 540);

// The highlight's pulse: brightness 0 to 128 in steps of 5.
constexpr uint32_t kPulseDirection = 0x80058d24, kPulseLevel = 0x80058d28;
constexpr int32_t kPulseStep = 5, kPulseTop = 128;

constexpr uint32_t kAreaTopLeft = 0xE3000000, kAreaBottomRight = 0xE4000000;
constexpr uint32_t kAreaMask = 0x3FF;

uint32_t s16(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }

// A row is drawn only with x at most 640 and its top, taken unsigned, at most 480.
bool row_shown(uint32_t x, uint32_t y) { return int32_t(x) <= kScreenW && y <= uint32_t(kScreenH); }

void put_box(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  sh(at, uint32_t(x0));
  sh(at + 2, uint32_t(y0));
  sh(at + 4, uint32_t(x1));
  sh(at + 6, uint32_t(y1));
}

// The length of the text at `at`, counted up to `most`.
uint32_t text_length(uint32_t at, uint32_t most) {
  uint32_t n = 0;
  while (n < most && lbu(at + n) != 0) ++n;
  return n;
}

// The text a catalogue text reference names: its list in the catalogue's
// text lists, one byte after its entry.
uint32_t catalogue_text(CPU* cpu, uint32_t lists, uint32_t ref) {
  uint32_t list = lw(lists + kCarTrailerGroupAt + 4 * (ref >> kCarTextRefGroupShift));
  return CALL_RA(tamenu_80031fd4, kCallRa, list, ref & kCarTextRefTextMask) + 1;
}

// The row's value right-aligned in its last column, then its separator.
void row_end(CPU* cpu, uint32_t entry, uint32_t x, uint32_t y, uint32_t width, bool value_shown,
             uint64_t value) {
  if (value_shown)
    CALL_RA(tamenu_8001b4ec, kCallRa, entry, x + width - kTextX, y + kTextY, kRightAligned,
            uint32_t(value), uint32_t(value >> 32));
  CALL_RA(tamenu_80019d38, kCallRa, entry, x, y, width, kRowHeight);
}

}  // namespace

// v0 = a new zero-filled window record, or 0 when the heap has no room
void tamenu_80019cd8(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = CALL_RA(tamenu_80045398, kCallRa, kWindowBytes);
  if (cpu->s(0) != 0) CALL_RA(tamenu_80045448, kCallRa, cpu->s(0), 0u, kWindowBytes);
  ret(cpu, cpu->s(0));
  f.leave();
}

// ends the pick from a list: the cursor bar goes and the screen handler
// the pick replaced comes back
void tamenu_80019d18(CPU* cpu) {
  charge(cpu, 5);
  sb(kListActive, 0);
  sw(kScreenRecord + kScreenHandler, lw(kListPickReturn));
}

// a separator line from (a1, a2 + dy) a3 pixels long, dy the stack word
void tamenu_80019d38(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t x = cpu->a1(), y = cpu->a2() + arg<4>(cpu), length = cpu->a3();
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t ends = f.sp() + 16;
  sw(ends, y << 16 | (x & 0xFFFF));
  sw(ends + 4, y << 16 | ((x + length) & 0xFFFF));
  CALL_RA(tamenu_800325cc, kCallRa, cpu->a0(), ends, kSeparatorColour);
  f.leave();
}

// a car row of the item (stack word) at (a1, a2), a3 the window's size
// word: the car's name and second text, its price or its trade value by the
// list's value column; the line is cut to its buffer
void tamenu_80019d8c(CPU* cpu) {
  charge(cpu, 24);
  constexpr uint32_t kLineAt = 24;
  const uint32_t item = arg<4>(cpu);
  GuestFrame<{.size = kLineAt + kLineRoom + 32,
              .ra_at = kLineAt + kLineRoom + 24,
              .s_at = kLineAt + kLineRoom,
              .s_count = 5}>
      f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = s16(cpu->a3());
  cpu->s(4) = item;
  const uint32_t record = lw(item + kCarNodeRecord);
  const uint32_t lists =
      lw(car_section(lw(kTamenuCarDataBlock), kCarSectionCatalogue) + kCarSectionEnd);
  const uint32_t first = catalogue_text(cpu, lists, lw(record + kCatalogueName));
  const uint32_t second = catalogue_text(cpu, lists, lw(record + kCatalogueSubtitle));
  const int32_t mode = int8_t(lbu(kListKindByte));
  uint32_t value = 0;
  if (mode == 1) {
    value = lw(cpu->s(4) + kCarNodePrice);
    if (value == 0) value = lw(lw(cpu->s(4) + kCarNodeRecord) + kCataloguePrice);
  } else if (mode == 2) {
    const uint32_t save = lw(kTradeBuffer), s = s16(lhu(cpu->s(4) + kCarNodeCar));
    value = CALL_RA(tamenu_80012f78, kCallRa, save + kTradeGarage + kGarageCarSize * s);
    value += lw(lw(kTradeBuffer) + kTradeValues + 4 * s);
  }
  if (!row_shown(cpu->s(1), cpu->s(2))) {
    f.leave();
    return;
  }
  const uint32_t line = f.sp() + kLineAt;
  const bool joined = lbu(second) != '-';
  const uint32_t n1 = text_length(first, kLineRoom),
                 n2 = joined ? text_length(second, kLineRoom) : 0;
  const uint32_t ns = joined ? text_length(kNameSeparator, kLineRoom) : 0;
  if (n1 + ns + n2 < kLineRoom) {
    CALL_RA(tamenu_80045768, kCallRa, line, first);
    if (joined) {
      CALL_RA(tamenu_8004586c, kCallRa, line, kNameSeparator);
      CALL_RA(tamenu_8004586c, kCallRa, line, second);
    }
  } else {
    // The catalogue's texts are the disc's: a line longer than the buffer
    // is cut to it.
    uint32_t n = 0;
    auto copy = [&](uint32_t from) {
      for (uint32_t c; n + 1 < kLineRoom && (c = lbu(from)) != 0; ++from) sb(line + n++, c);
    };
    copy(first);
    if (joined) {
      copy(kNameSeparator);
      copy(second);
    }
    sb(line + n, 0);
    rt_log(0, "car list: the row of catalogue record %08x is longer than its line, cut to %u",
           record, kLineRoom - 1);
  }
  CALL_RA(tamenu_8001ad54, kCallRa, kTextGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, kRowFont);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), cpu->s(1) + kTextX, cpu->s(2) + kTextY, line);
  row_end(cpu, cpu->s(0), cpu->s(1), cpu->s(2), cpu->s(3), mode != 0,
          uint64_t(int64_t(int32_t(value))));
  f.leave();
}

// a named row of the item (stack word) at (a1, a2), a3 the window's size
// word: its text and, with a value column, its price
void tamenu_80019fa8(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t item = arg<4>(cpu);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 24, .s_count = 5}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = s16(cpu->a3());
  cpu->s(4) = item;
  if (!row_shown(cpu->s(1), cpu->s(2))) {
    f.leave();
    return;
  }
  const uint32_t text = CALL_RA(tamenu_80014dc0, kCallRa, cpu->s(4), 0u);
  CALL_RA(tamenu_8001ad54, kCallRa, kTextGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, kRowFont);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), cpu->s(1) + kTextX, cpu->s(2) + kTextY, text);
  const bool value_shown = int8_t(lbu(kListKindByte)) != 0;
  const uint32_t price = value_shown ? CALL_RA(tamenu_80015424, kCallRa, cpu->s(4)) : 0;
  row_end(cpu, cpu->s(0), cpu->s(1), cpu->s(2), cpu->s(3), value_shown, price);
  f.leave();
}

// the standard renderer of the window a1 into the ordering-table entry a0:
// the band, the rows scrolled to keep the cursor row inside and cut to the
// window (the GPU meets the cut first, the band last), or the empty list's
// text
void tamenu_8001a0bc(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 28, .s_count = 5}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  const uint32_t box = f.sp() + 20;  // the stack word at +16 is a row's argument
  const uint32_t rec = cpu->s(1);
  const int32_t x = int16_t(lhu(rec + kWindowRect)), y = int16_t(lhu(rec + kWindowRect + 2));
  const int32_t w = int16_t(lhu(rec + kWindowSize)), h = int16_t(lhu(rec + kWindowSize + 2));
  const int32_t bands[4][4] = {{x, y, x + w - 1, y + 1},
                               {x, y, x + 1, y + h - 1},
                               {x + w, y, x + w + 1, y + h + 1},
                               {x, y + h, x + w - 1, y + h + 1}};
  for (const auto& b : bands) {
    put_box(box, b[0], b[1], b[2], b[3]);
    CALL_RA(tamenu_80031edc, kCallRa, cpu->s(0), box, kBandColour);
  }
  put_box(box, 0, 0, kScreenW, kScreenH);
  CALL_RA(tamenu_80024854, kCallRa, cpu->s(0), box);
  charge(cpu, 16);
  const int32_t cursor = int16_t(lhu(rec + kWindowRow));
  const int32_t top = int16_t(lhu(rec + kWindowTop));
  const int32_t bottom = top + int32_t(kRowHeight) * cursor + int32_t(kRowHeight);
  if (y + h < bottom)
    sh(rec + kWindowTop, uint32_t(top - (bottom - (y + h))));
  else if (bottom - int32_t(kRowHeight) < y)
    sh(rec + kWindowTop, uint32_t(top + (y - (bottom - int32_t(kRowHeight)))));
  if (lw(lw(rec + kWindowList) + kCarListFirst) == 0) {
    CALL_RA(tamenu_8001ad54, kCallRa, kTextGrey);
    CALL_RA(tamenu_8001ac3c, kCallRa, kEmptyFont);
    const int32_t width = int32_t(CALL_RA(tamenu_8001b074, kCallRa, 0u, kEmptyText));
    CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(x + (w - width) / 2),
            uint32_t(y + h / 2 - kEmptyRaise), kEmptyText);
  } else {
    cpu->s(2) = lw(lw(rec + kWindowList) + kCarListFirst);
    cpu->s(3) = s16(lhu(rec + kWindowTop));
    cpu->s(4) = 0;
    for (; cpu->s(2) != 0; cpu->s(2) = lw(cpu->s(2) + kCarNodeNext)) {
      const uint32_t kind = lbu(cpu->s(2) + kCarNodeRowKind);
      const uint32_t size = lw(rec + kWindowSize);
      if (kind == kRowKindCar)
        CALL_RA(tamenu_80019d8c, kCallRa, cpu->s(0), uint32_t(x), cpu->s(3), size, cpu->s(2));
      else if (kind == kRowKindNamed)
        CALL_RA(tamenu_80019fa8, kCallRa, cpu->s(0), uint32_t(x), cpu->s(3), size, cpu->s(2));
      if (lbu(kListActive) != 0 && int16_t(lhu(rec + kWindowRow)) == int32_t(cpu->s(4)))
        CALL_RA(tamenu_80024930, kCallRa, cpu->s(0), uint32_t(x + 2), cpu->s(3) + 1,
                lw(rec + kWindowSize), uint32_t(int32_t(int8_t(lbu(kSecondInput)))));
      cpu->s(3) += kRowHeight;
      cpu->s(4) += 1;
      loop_edge(cpu, 24, 0x8001a0bc);
    }
  }
  CALL_RA(tamenu_80024854, kCallRa, cpu->s(0), rec + kWindowRect);
  f.leave();
}

// the second controller's flag: 1 when a0 is not 0, else 0 (a0 keeps it)
void tamenu_80024430(CPU* cpu) {
  charge(cpu, 3);
  cpu->a0() = cpu->a0() != 0 ? 1 : 0;
  sb(kSecondInput, cpu->a0());
}

// v0 = the second controller's flag
void tamenu_80024440(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, uint32_t(int32_t(int8_t(lbu(kSecondInput)))));
}

// the drawing area of the rectangle at a1 (x, y, width, height) into the
// ordering-table entry a0
void tamenu_80024854(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), r = cpu->a1();
  const uint32_t x = lhu(r), y = lhu(r + 2), w = lhu(r + 4), h = lhu(r + 6);
  const uint32_t top_left = prim_take(kTamenuPrimBuffer, 8);
  prim_link(entry, top_left, 1);
  sw(top_left + 4, kAreaTopLeft | (x & kAreaMask) | (y & kAreaMask) << 10);
  const uint32_t bottom_right = prim_take(kTamenuPrimBuffer, 8);
  prim_link(entry, bottom_right, 1);
  sw(bottom_right + 4,
     kAreaBottomRight | ((x + w - 1) & kAreaMask) | ((y + h - 1) & kAreaMask) << 10);
}

// the cursor row's bar at (a1, a2), a3 the window's size word: a red
// rectangle at the pulse's brightness, which then moves on by 5 and turns
// at 0 and 128; the second controller's style (stack word) draws the same
// bar
void tamenu_80024930(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t x = cpu->a1(), y = cpu->a2();
  if (!row_shown(x, y)) return;
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const int32_t width = int16_t(cpu->a3());
  const uint32_t box = f.sp() + 16;
  put_box(box, int32_t(x), int32_t(y), int32_t(x) + width - 1,
          int32_t(y) + int32_t(kRowHeight) - 1);
  CALL_RA(tamenu_80031edc, kCallRa, cpu->a0(), box, lw(kPulseLevel) & 0xFF);
  charge(cpu, 16);
  pulse_step(kPulseLevel, kPulseDirection, kPulseStep, kPulseTop);
  f.leave();
}

// The card dialog's car-settings lists as taos draws them: the load list
// with the status line of the cursor row, the save list with its prompt and
// free-slot count, and one row of either (a slot's name and number in its
// box, or a caption). And two small routines the card screens reach through
// their tables: the entry name buffer and the slot bound.
#include "game/common/gen_menu.h"
#include "game/common/menu_work.h"
#include "game/common/settings_file.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kListMenu = 0x8004e8f8;
constexpr uint32_t kNewRow = 0x8007639c;     // 16 bits read: the save list's empty-slot row
constexpr uint32_t kHasNew = 0x800763ac;
constexpr uint32_t kDeleting = 0x800763ad;
constexpr uint32_t kCountdown = 0x800763ae;  // signed byte
constexpr uint32_t kSlotsCell = 0x800763a0, kItemsCell = 0x800763a4, kStatusCell = 0x800763a8;

// Texts and formats of the executable's data.
constexpr uint32_t kRowText = 0x8004c348;       // a row's second line, 32 bytes
constexpr uint32_t kNumberFormat = 0x80078360;  // a slot's number
constexpr uint32_t kEmptyCaption = 0x800780ed, kLeaveCaption = 0x80078101, kSecondCaption = 0x8004e9b0;
constexpr uint32_t kPromptPad = 0x800782dc, kPromptSecond = 0x800782fb;
constexpr uint32_t kFreeFormat = 0x80077bff;
constexpr uint32_t kPadTypeMask = 0xF0, kPadTypeSecond = 0x20;

constexpr uint32_t kEntryNameBuffer = 0x80079380;
constexpr int32_t kSlotBound = 120;

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kGlyphsSemi = 2, kGlyphsOpaque = 0;
constexpr int32_t kSlideFrames = 16;
constexpr uint32_t kRowValueLeave = 0xFFFFFFFE, kRowValueEmpty = 0xFFFFFFFF;

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

// The rows of a drawn list, each with the status line on the cursor row,
// then the row drawer; `save` marks the save list's empty-slot row.
void rows(CPU* cpu, uint32_t e, int32_t x, int32_t y, uint32_t b, uint32_t layout, bool save) {
  const int32_t cursor = int8_t(lbu(kListMenu + kGenCursor));
  for (uint32_t r = 0; r < kRowsMax; ++r) {
    const uint32_t i = lbu(layout + kRowsIndex + r);
    if (i == kRowsEnd) break;
    const uint32_t status = uint32_t(int32_t(int8_t(lbu(lw(kStatusCell) + i))));
    if (int32_t(i) == cursor) {
      CALL_RA(taos_8002b554, kCallRa, kGlyphsSemi);
      CALL_RA(taos_8002b484, kCallRa, 2u);
      CALL_RA(taos_8002b568, kCallRa, ((b >> 1) & 0xFF) * kGrey);
      CALL_RA(taos_8001fa2c, kCallRa, e, uint32_t(x + 160), uint32_t(y + 192), status);
    }
    uint32_t value = lw(lw(kItemsCell) + kGenItemSize * i + kSlotItemSlot), row_status = status;
    uint32_t level = lbu(layout + kRowsGrey + r);
    if (save && lbu(kHasNew) == 1 && i == lhu(kNewRow)) {
      value = kRowValueEmpty;
      row_status = 1;
      if (lbu(kDeleting) == 1) level >>= 1;
    }
    CALL_RA(taos_8001fb38, kCallRa, e, uint32_t(int32_t(int16_t(lhu(layout + kRowsX + 2 * r)))),
            uint32_t(int32_t(int16_t(lhu(layout + kRowsY + 2 * r)))), level, value, row_status,
            int32_t(i) == cursor ? 1u : 0u, save ? 1u : 0u);
    loop_edge(cpu, 30, 0x80020288);
  }
}

}  // namespace

// v0 = 1 when a0 is below the 120 slots (as a signed number), else 0
void taos_8001f8c4(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, int32_t(cpu->a0()) < kSlotBound ? 1u : 0u);
}

// one row of a settings list into the entry a0 at (a1, a2), level a3: the
// value stack +16 (a slot, -1 the empty slot, -2 leave), status +20, cursor
// flag +24 (outlined, sliding out during a deletion), colour flag +28 (the
// save list's warm colours, else the load list's cold ones)
void taos_8001fb38(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t e = cpu->a0();
  int32_t x = int16_t(cpu->a1());
  const int32_t y = int16_t(cpu->a2());
  const int32_t level = int32_t(cpu->a3());
  const int32_t value = int32_t(arg<4>(cpu)), status = int32_t(arg<5>(cpu));
  const uint32_t cursor = arg<6>(cpu), warm = arg<7>(cpu);
  GuestFrame<{.size = 104, .ra_at = 96, .s_at = 64, .s_count = 8}> f(cpu);
  const uint32_t corners = f.sp() + 16, text = f.sp() + 24;
  for (uint32_t i = 0; i < 32; i += 4) sw(text + i, lw(kRowText + i));
  int32_t l = level, l2 = level;
  if (status < 0) {
    l = level >> 1;
    l2 = level >> 2;
  }
  const int32_t k = int8_t(lbu(kCountdown));
  if (k != 0 && (cursor & 1)) {
    x += (kSlideFrames - k) * 16;
    l -= l * (kSlideFrames - k) / kSlideFrames;
  }
  uint32_t c1, c2 = 0;
  int32_t left, top;
  if (value == int32_t(kRowValueLeave) || value == int32_t(kRowValueEmpty)) {
    c1 = value == int32_t(kRowValueLeave) ? kLeaveCaption : kEmptyCaption;
    const int32_t w = int32_t(CALL_RA(taos_8002b5f4, kCallRa, 2u, c1));
    left = x - w / 2;
    top = y + 4;
    c2 = kSecondCaption;
  } else {
    c1 = lw(kSlotsCell) + kSlotBytes * uint32_t(value) + kSlotName;
    left = x - 136;
    top = y;
    CALL_RA(taos_80040ea8, kCallRa, text, kNumberFormat, uint32_t(value + 1));
  }
  if (cursor != 0) {
    const int32_t p = int32_t(CALL_RA(taos_80013f2c, kCallRa, 0u, uint32_t(l)));
    const uint32_t red = uint32_t(((p * 63) >> 7) + 127) & 0xFF, other = uint32_t(((p * 127) >> 7) + 127) & 0xFF;
    sw(corners, point(x - 144, y - 1));
    sw(corners + 4, point(x + 143, y + 28));
    CALL_RA(taos_8002cb24, kCallRa, e, corners, red | other << 8 | other << 16 | kSemiTransparent);
  }
  const uint32_t lb = uint32_t(l) & 0xFF;
  CALL_RA(taos_8002b568, kCallRa, lb * kGrey);
  CALL_RA(taos_8002b484, kCallRa, 2u);
  CALL_RA(taos_8002b704, kCallRa, e, uint32_t(left), uint32_t(top), c1);
  CALL_RA(taos_8002b484, kCallRa, 1u);
  CALL_RA(taos_8002b704, kCallRa, e, uint32_t(left + 4), uint32_t(y + 18), text);
  const uint32_t half = uint32_t(l >> 1) & 0xFF, quarter = uint32_t(l >> 2) & 0xFF;
  CALL_RA(taos_8002b568, kCallRa, warm ? lb | half << 8 | quarter << 16 : quarter | half << 8 | lb << 16);
  if (c2 != 0) CALL_RA(taos_8002b704, kCallRa, e, uint32_t(left + 52), uint32_t(y + 18), c2);
  sw(corners, point(x - 144, y));
  sw(corners + 4, point(x + 143, y + 27));
  const uint32_t box = warm ? (uint32_t((l2 * 79) >> 7) & 0xFF) | (uint32_t((l2 * 94) >> 8) & 0xFF) << 8
                            : (uint32_t((l2 * 158) >> 8) & 0xFF) << 8 | (uint32_t((l2 * 190) >> 8) & 0xFF) << 16;
  CALL_RA(taos_8002a074, kCallRa, e, corners, box | kSemiTransparent);
  CALL_RA(taos_8002a030, kCallRa, e, 0x220u);
  f.leave();
}

// the load list into the entry a0 at (a1, a2), a3 passed on, brightness
// stack +16
void taos_80020288(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t e = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t pass = cpu->a3(), b = arg<4>(cpu);
  GuestFrame<{.size = 184, .ra_at = 180}> f(cpu);  // the row layout at +32
  const uint32_t layout = f.sp() + 32;
  CALL_RA(taos_80022bcc, kCallRa, e, kListMenu, uint32_t(x + 160), uint32_t(y + 59), pass, b, 1u, layout);
  CALL_RA(taos_8002b554, kCallRa, kGlyphsSemi);
  rows(cpu, e, x, y, b, layout, false);
  f.leave();
}

// the save list of the settings buffer a0 into the entry a1 at (a2, a3),
// stack +16 passed on, brightness stack +20: the free-slot count, the
// prompt unless deleting, the rows
void taos_80020898(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t file = cpu->a0(), e = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t pass = arg<4>(cpu), b = arg<5>(cpu);
  GuestFrame<{.size = 240, .ra_at = 236}> f(cpu);  // the row layout at +32, the line at +180
  const uint32_t layout = f.sp() + 32, line = f.sp() + 180;
  const uint32_t buffer = lw(lw(kCurrentMenuWork) + kMenuBuffer1);
  const uint32_t prompt = (lbu(buffer + 1) & kPadTypeMask) == kPadTypeSecond ? kPromptSecond : kPromptPad;
  uint32_t used = 0;
  for (uint32_t i = 0; i < kSettingsSlotCount; ++i) {
    if (lh(settings_slot(file, i) + kSlotUsed) != 0) ++used;
    loop_edge(cpu, 6, 0x80020898);
  }
  CALL_RA(taos_80040ea8, kCallRa, line, kFreeFormat, kSettingsSlotCount - used, kSettingsSlotCount);
  CALL_RA(taos_8002b554, kCallRa, kGlyphsOpaque);
  CALL_RA(taos_8002b568, kCallRa, CALL_RA(taos_80013cbc, kCallRa, 6u, b >> 1));
  CALL_RA(taos_8002b484, kCallRa, 1u);
  const int32_t w = int32_t(CALL_RA(taos_8002b5f4, kCallRa, 1u, line));
  CALL_RA(taos_8002b704, kCallRa, e, uint32_t(x - (w - 304)), uint32_t(y + 180), line);
  if (lbu(kDeleting) != 1) {
    const uint32_t g = CALL_RA(taos_80013f2c, kCallRa, 0u, b >> 1) & 0xFF;
    CALL_RA(taos_8002b568, kCallRa, g * kGrey);
    CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x + 24), uint32_t(y + 41), prompt, 0u);
  }
  CALL_RA(taos_80022bcc, kCallRa, e, kListMenu, uint32_t(x + 160), uint32_t(y + 59), pass, b, 1u, layout);
  CALL_RA(taos_8002b554, kCallRa, kGlyphsSemi);
  rows(cpu, e, x, y, b, layout, true);
  f.leave();
}

// the entry names' edit buffer
void taos_80020cbc(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, kEntryNameBuffer);
}

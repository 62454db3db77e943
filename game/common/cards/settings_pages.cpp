// The card dialog's pages of the car-settings file as the race and arcade
// executables link them: the save list with its count of free slots and
// prompt, the load list, and one slot row of either. Each copy's texts lie at
// the card texts' distance from the race executable's and its return
// addresses at the file list code's; the arcade executable's row names no
// car after a slot's number and has a caption line of its own.
#include "game/common/cards/card_code.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/cards/settings_file.h"
#include "game/common/text/text_lib.h"

// The car names of the slot rows.
TA_ROLE(CardCode::car_name, tamain_8001eb3c);

namespace {

constexpr uint32_t kPadTypeMask = 0xF0, kPadTypeSecond = 0x20;

// The race executable's texts and formats.
constexpr uint32_t kPromptPad = 0x800bd68c, kPromptSecond = 0x800bd6ab;
constexpr uint32_t kFreeFormat = 0x800bcfaf;  // free and total slots
constexpr uint32_t kClosingText = 0x800bd4b1, kNewSlotText = 0x800bd49d;
constexpr uint32_t kSlotNumberFormat = 0x800bd710;

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kPanelDrawMode = 0x220;
constexpr uint32_t kGlyphsSemi = 2, kGlyphsOpaque = 0;
constexpr uint32_t kCountPalette = 6;
constexpr int32_t kSlideFrames = 16;

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

uint32_t text_at(const CardCode& lib, uint32_t t) { return t - lib.text_shift; }
uint32_t ra_at(const CardCode& lib, uint32_t ra) { return ra - lib.list_code_shift; }
// The row's calls: the race executable's layout; a copy without the car
// names has its own, not known.
uint32_t row_ra(const CardCode& lib, uint32_t ra) { return lib.slot_car_names ? ra_at(lib, ra) : kCallRa; }

// The prompt of the controller in port 1: another text for the second kind.
uint32_t prompt(const CardCode& lib) {
  const uint32_t buffer = lw(lw(lib.menu->menu_cell) + kMenuBuffer1);
  return text_at(lib, (lbu(buffer + 1) & kPadTypeMask) == kPadTypeSecond ? kPromptSecond : kPromptPad);
}

// The rows of the settings lists' menu, after the generic menu has laid
// them out into the row record `rows`: one slot row each, and the status
// line of the cursor row under them. The save list's new-slot row (style 1)
// shows as a new slot, at half its level in delete mode.
struct ListCalls {
  uint32_t sprite, font, colour, status, row, loop;
};
void list_rows(CPU* cpu, const CardCode& lib, uint32_t entry, int32_t x, int32_t y, uint32_t b, uint32_t rows,
               uint32_t style, const ListCalls& ra) {
  const int32_t cursor = int8_t(lbu(lib.list_menu + kGenCursor));
  for (uint32_t r = 0; r < kRowsMax; ++r) {
    const int32_t i = int8_t(lbu(rows + kRowsIndex + r));
    if (i < 0) break;
    uint32_t highlight = 0;
    const uint32_t status_of_i = lbu(lw(lib.list_status) + uint32_t(i));
    if (i == cursor) {
      lib_call_ra(cpu, lib.menu->text->set_command, ra_at(lib, ra.sprite), kGlyphsSemi);
      lib_call_ra(cpu, lib.menu->text->font_size, ra_at(lib, ra.font), 2);
      highlight = 1;
      lib_call_ra(cpu, lib.menu->text->set_colour, ra_at(lib, ra.colour), ((b >> 1) & 0xFF) * kGrey);
      lib_call_ra(cpu, lib.status_line, ra_at(lib, ra.status), entry, uint32_t(x + 160), uint32_t(y + 192),
                  uint32_t(int32_t(int8_t(status_of_i))));
    }
    uint32_t level = lbu(rows + kRowsGrey + r);
    int32_t slot, status;
    if (style == 1 && int16_t(lhu(lib.new_row)) == i && lbu(lib.has_new) == 1) {
      if (lbu(lib.delete_held) != 0) level >>= 1;
      slot = -1;
      status = kRowUsed;
    } else {
      slot = int32_t(lw(lw(lib.list_items) + kGenItemSize * uint32_t(i) + kSlotItemSlot));
      status = int8_t(status_of_i);
    }
    const int32_t rx = int16_t(lhu(rows + kRowsX + 2 * r)), ry = int16_t(lhu(rows + kRowsY + 2 * r));
    lib_call_ra(cpu, lib.settings_row, ra_at(lib, ra.row), entry, uint32_t(rx), uint32_t(ry), level, uint32_t(slot),
                uint32_t(status), highlight, style);
    loop_edge(cpu, 40, ra_at(lib, ra.loop));
  }
}

}  // namespace

namespace card {

// one row of the settings lists centred on a1 from the top a2 into the
// entry a0 at level a3: slot stack +16 (its name, number and car; -1 a new
// slot, -2 the closing row), status stack +20 (negative: dimmed), stack +24
// bit 0 the cursor row (outlined, and sliding out while a delete counts
// down), stack +28 the style, 1 the save list's brown, 0 the load list's
// blue
void settings_row(CPU* cpu, const CardCode& lib) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0();
  int32_t x = int32_t(cpu->a1());
  const int32_t y = int32_t(cpu->a2()), level = int32_t(cpu->a3());
  const int32_t slot = int32_t(arg<4>(cpu)), status = int32_t(arg<5>(cpu));
  const uint32_t highlight = arg<6>(cpu), style = arg<7>(cpu);
  GuestFrame<{.size = 96, .ra_at = 88, .s_at = 56, .s_count = 8}> f(cpu);
  const uint32_t at = f.sp() + 16, text = f.sp() + 24;
  for (uint32_t i = 0; i < 32; i += 4) sw(text + i, lw(lib.row_text + i));

  int32_t t = level, back = level;
  if (status < 0) {
    t = level >> 1;
    back = level >> 2;
  }
  const int32_t n = int8_t(lbu(lib.delete_count));
  if (n != 0 && (highlight & 1)) {
    x += (kSlideFrames - n) * 16;
    t -= t * (kSlideFrames - n) / kSlideFrames;
  }

  uint32_t main, detail = 0;
  int32_t left, top;
  if (slot < 0) {
    main = text_at(lib, slot == kClosingRowSlot ? kClosingText : kNewSlotText);
    detail = lib.caption_detail;
    const int32_t w = int32_t(lib_call_ra(cpu, lib.menu->text_width, row_ra(lib, 0x80047510), 2, main));
    left = x - (w >> 1);
    top = y + 4;
  } else {
    main = lw(lib.list_slots) + kSlotBytes * uint32_t(slot) + kSlotName;
    left = x - 136;
    top = y;
    if (lib.slot_car_names)
      detail = lib_call_ra(cpu, lib.car_name, row_ra(lib, 0x80047550), lhu(main + kSlotCar) & 0xFFF);
    lib_call_ra(cpu, lib.clib->sprintf_regs, row_ra(lib, 0x80047568), text, text_at(lib, kSlotNumberFormat),
                uint32_t(slot + 1));
  }
  if (highlight) {
    const int32_t v = int32_t(lib_call_ra(cpu, lib.menu->pulse_level, row_ra(lib, 0x80047584), 0, uint32_t(t)));
    const uint32_t red = uint32_t(((63 * v) >> 7) + 127) & 0xFF, other = uint32_t(((127 * v) >> 7) + 127) & 0xFF;
    sw(at, point(x - 144, y - 1));
    sw(at + 4, point(x + 143, y + 28));
    lib_call_ra(cpu, lib.menu->frame->outline, row_ra(lib, 0x80047600), entry, at,
                kSemiTransparent | other << 16 | other << 8 | red);
  }
  lib_call_ra(cpu, lib.menu->text->set_colour, row_ra(lib, 0x80047610), (uint32_t(t) & 0xFF) * kGrey);
  lib_call_ra(cpu, lib.menu->text->font_size, row_ra(lib, 0x80047618), 2);
  lib_call_ra(cpu, lib.menu->draw_text, row_ra(lib, 0x8004762c), entry, uint32_t(left), uint32_t(top), main);
  lib_call_ra(cpu, lib.menu->text->font_size, row_ra(lib, 0x80047634), 1);
  lib_call_ra(cpu, lib.menu->draw_text, row_ra(lib, 0x80047648), entry, uint32_t(left + 4), uint32_t(y + 18), text);
  const uint32_t hi = uint32_t(t) & 0xFF, mid = uint32_t(t >> 1) & 0xFF, lo = uint32_t(t >> 2) & 0xFF;
  lib_call_ra(cpu, lib.menu->text->set_colour, row_ra(lib, 0x80047690),
              style == 1 ? hi | mid << 8 | lo << 16 : lo | mid << 8 | hi << 16);
  if (detail != 0)
    lib_call_ra(cpu, lib.menu->draw_text, row_ra(lib, 0x800476b0), entry, uint32_t(left + 52), uint32_t(y + 18),
                detail);
  const uint32_t backing =
      style == 1 ? (uint32_t((79 * back) >> 7) & 0xFF) | (uint32_t((94 * back) >> 8) & 0xFF) << 8
                 : (uint32_t((158 * back) >> 8) & 0xFF) << 8 | (uint32_t((190 * back) >> 8) & 0xFF) << 16;
  sw(at, point(x - 144, y));
  sw(at + 4, point(x + 143, y + 27));
  lib_call_ra(cpu, lib.menu->frame->fill_rect, row_ra(lib, 0x8004776c), entry, at, kSemiTransparent | backing);
  lib_call_ra(cpu, lib.menu->frame->draw_mode, row_ra(lib, 0x80047778), entry, kPanelDrawMode);
  f.leave();
}
TA_LIB_COPIES(card::settings_row, tamain_8004739c, taos_8001fb38);

// the load list of the car-settings file into the entry a0 at (a1, a2):
// the slots' menu (a3 passed on) at brightness stack +16 with a row for
// each, and the status line of the cursor row
void load_list_page(CPU* cpu, const CardCode& lib) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t pass = cpu->a3(), b = arg<4>(cpu);
  GuestFrame<{.size = 224, .ra_at = 216, .s_at = 184, .s_count = 8}> f(cpu);
  const uint32_t rows = f.sp() + 32;
  lib_call_ra(cpu, lib.menu_draw, ra_at(lib, 0x80047b54), entry, lib.list_menu, uint32_t(x + 160), uint32_t(y + 59),
              pass, b, 1, rows);
  lib_call_ra(cpu, lib.menu->text->set_command, ra_at(lib, 0x80047b5c), kGlyphsSemi);
  list_rows(cpu, lib, entry, x, y, b, rows, 0, {0x80047b8c, 0x80047b94, 0x80047ba4, 0x80047bc8, 0x80047c38, 0x800480fc});
  f.leave();
}
TA_LIB_COPIES(card::load_list_page, tamain_80047aec, taos_80020288);

// the save list of the car-settings file a0 into the entry a1 at (a2, a3):
// the count of free slots, the prompt (not in delete mode), the slots' menu
// (stack +16 passed on) at brightness stack +20 with a row for each, the
// new-slot row among them, and the status line of the cursor row
void save_list_page(CPU* cpu, const CardCode& lib) {
  charge(cpu, 40);
  const uint32_t file = cpu->a0(), entry = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t pass = arg<4>(cpu), b = arg<5>(cpu);
  GuestFrame<{.size = 256, .ra_at = 248, .s_at = 216, .s_count = 8}> f(cpu);
  const uint32_t rows = f.sp() + 32, count = f.sp() + 184;
  const uint32_t text = prompt(lib);
  uint32_t used = 0;
  for (uint32_t s = 0; s < kSettingsSlotCount; ++s) {
    if (lh(settings_slot(file, s) + kSlotUsed) != 0) ++used;
    loop_edge(cpu, 7, ra_at(lib, 0x800480fc));
  }
  lib_call_ra(cpu, lib.clib->sprintf_regs, ra_at(lib, 0x800481b0), count, text_at(lib, kFreeFormat),
              kSettingsSlotCount - used, kSettingsSlotCount);
  lib_call_ra(cpu, lib.menu->text->set_command, ra_at(lib, 0x800481b8), kGlyphsOpaque);
  const uint32_t colour = lib_call_ra(cpu, lib.menu->palette_colour, ra_at(lib, 0x800481cc), kCountPalette, b >> 1);
  lib_call_ra(cpu, lib.menu->text->set_colour, ra_at(lib, 0x800481d4), colour);
  lib_call_ra(cpu, lib.menu->text->font_size, ra_at(lib, 0x800481dc), 1);
  const int32_t w = int32_t(lib_call_ra(cpu, lib.menu->text_width, ra_at(lib, 0x800481e8), 1, count));
  lib_call_ra(cpu, lib.menu->draw_text, ra_at(lib, 0x80048204), entry, uint32_t(x + 304 - w), uint32_t(y + 180), count);
  if (lbu(lib.delete_held) != 1) {
    const uint32_t v = lib_call_ra(cpu, lib.menu->pulse_level, ra_at(lib, 0x80048224), 0, b >> 1) & 0xFF;
    lib_call_ra(cpu, lib.menu->text->set_colour, ra_at(lib, 0x80048234), v * kGrey);
    lib_call_ra(cpu, lib.menu->big_text, ra_at(lib, 0x80048250), entry, uint32_t(x + 24), uint32_t(y + 41), text, 0);
  }
  lib_call_ra(cpu, lib.menu_draw, ra_at(lib, 0x80048284), entry, lib.list_menu, uint32_t(x + 160), uint32_t(y + 59),
              pass, b, 1, rows);
  lib_call_ra(cpu, lib.menu->text->set_command, ra_at(lib, 0x8004828c), kGlyphsSemi);
  list_rows(cpu, lib, entry, x, y, b, rows, 1, {0x800482d0, 0x800482d8, 0x800482f0, 0x80048318, 0x800483d4, 0x800480fc});
  f.leave();
}
TA_LIB_COPIES(card::save_list_page, tamain_800480fc, taos_80020898);

}  // namespace card

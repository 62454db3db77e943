// The file list of recordings as each executable links it: the help line of
// the cursor item, the inputs of the five list modes, the block-count
// chooser and the name input, the text shortening and the card gauge, and
// the recordings screens' backdrop and list screen.
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_index.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/text/text_lib.h"

namespace {

constexpr uint32_t kBtnRight = 0x0020, kBtnLeft = 0x0080;
constexpr uint32_t kBtnConfirm = 0x6000, kBtnBack = 0x9000;
constexpr uint32_t kDeletePair = 0x0C00;  // both held: the save list deletes
constexpr uint32_t kFxDelete = 1;

// FileItemValue.
enum : uint32_t { kItemFree = 0, kItemDimmed = 1, kItemNew = 2, kItemNewFull = 3, kItemLeave = 4, kItemKeep = 5 };
// The mode inputs' results beyond an item index.
constexpr uint32_t kChoseLeave = 64, kChoseKeep = 65;
constexpr uint32_t kHelpColumns = 5;
constexpr int32_t kSlideFrames = 16;

// The list modes, and the units a new card file of n blocks offers.
enum : uint32_t { kModeSave = 0, kModeDelete = 1, kModeRename = 2, kModeWatch = 3, kModeMatch = 4 };
constexpr int32_t kFirstBlocks = 2;
constexpr uint32_t kFramesPerBlock = 64;

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kPanelDrawMode = 0x220, kPlainDrawMode = 0x200;
constexpr int32_t kGaugeWidth = 288;
constexpr uint32_t kGaugeText = 6, kGaugeUsed = 4;

// The backdrop: a 320 x 240 picture of 8-bit texels, its palette at VRAM
// (768, 255), as a 256-pixel and a 64-pixel sprite on their texture pages.
constexpr uint32_t kBackdropClut = 0x3FF0u << 16;
constexpr uint32_t kBackdropPages[2] = {0x2ac, 0x2ae};
constexpr uint32_t kBackdropModulated = 0x01000000;
constexpr int32_t kBackdropHeight = 240, kBackdropWidths[2] = {256, 64};

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

uint32_t item_value(const CardCode& lib, uint32_t i) { return lbu(lw(lib.file_items) + kGenItemSize * i + kGenItemValue); }
int32_t cursor(const CardCode& lib) { return int8_t(lbu(lib.file_menu + kGenCursor)); }

void set_flags(const CardCode& lib, uint32_t edit, uint32_t warning, uint32_t dimming) {
  sb(lib.file_edit, edit);
  sb(lib.file_warning, warning);
  sb(lib.file_dimming, dimming);
}

// The list input on the file list's GenMenu with the controller record pad.
uint32_t list_input(CPU* cpu, const CardCode& lib, uint32_t mode, uint32_t pad) {
  return lib_call_ra(cpu, lib.list_entry, lib.file_list_ras[mode], lib.file_menu, pad);
}

// The debug line of format `note` with one value (none where the format is
// not known).
void note(CPU* cpu, const CardCode& lib, uint32_t format, uint32_t value) {
  if (format != 0) lib_call(cpu, lib.note, format, value);
}

// Removes the entry under the cursor from the record and lists the record
// again in `mode` for a recording of `size` bytes.
void remove_and_rebuild(CPU* cpu, const CardCode& lib, uint32_t record, uint32_t mode, uint32_t size) {
  note(cpu, lib, lib.delete_note, uint32_t(cursor(lib)));
  lib_call(cpu, lib.delete_entry, record, uint32_t(cursor(lib)));
  lib_call(cpu, lib.build_file_list, record, size, mode, 0u, 0u, 0u);
}

// A rectangle filled between two corners (both included), through the two
// stack words at `at`.
void fill(CPU* cpu, const CardCode& lib, uint32_t entry, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
          uint32_t colour) {
  sw(at, point(x0, y0));
  sw(at + 4, point(x1, y1));
  lib_call(cpu, lib.menu->frame->fill_rect, entry, at, colour);
}

}  // namespace

namespace card {

// The card gauge centred on a1 from the line a2 into the entry a0 at level
// a3: the listed index's entries, free and total units, and a 288-pixel bar
// of its units in use; with stack +20 set also the units needed and where
// a new save would go, after the units of the entry under the cursor
// (stack +16) are given back.
void gauge(CPU* cpu, const CardCode& lib) {
  charge(cpu, 80);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), level = int32_t(cpu->a3());
  const int32_t k = int32_t(arg<4>(cpu));
  const bool planning = arg<5>(cpu) != 0;
  GuestFrame<{.size = 88, .ra_at = 80, .s_at = 48, .s_count = 8}> f(cpu);
  const uint32_t at = f.sp() + 16, text = f.sp() + 24;
  const TextLib& tl = *lib.menu->text;
  const FrameLib& frame = *lib.menu->frame;

  const uint32_t body = lw(lib.listed_body);
  const int32_t used = lhu(body + kIndexInUse), total = lhu(body + kIndexCapacity);
  const int32_t count = lbu(body + kIndexCount), needed = int16_t(lhu(lib.file_needed));
  // Each division of the console's code traps on a total of 0 and goes on
  // with the console's quotient.
  auto share = [&](int32_t units) {
    if (total == 0) rt_break(cpu, 0x80048628 - lib.list_code_shift);
    return int32_t(quot_s(uint32_t(units * kGaugeWidth), uint32_t(total)));
  };
  auto units_of = [&](int32_t i) { return int32_t(lhu(body + kIndexEntries + kEntryBytes * uint32_t(i) + kEntryUnits)); };
  const int32_t bar = share(used);

  lib_call(cpu, tl.set_command, 0u);
  lib_call(cpu, tl.set_colour, lib_call(cpu, lib.menu->palette_colour, kGaugeText, uint32_t(level / 2 - level / 8)));
  lib_call(cpu, tl.font_size, 1u);
  if (planning) {
    lib_call(cpu, lib.clib->sprintf_regs, text, lib.needed_format, uint32_t(needed));
    const int32_t w = int32_t(lib_call(cpu, tl.width, 1u, text));
    lib_call(cpu, tl.draw_string, entry, uint32_t(x + 136 - w), uint32_t(y), text);
  }
  lib_call(cpu, lib.clib->sprintf_regs, text, lib.count_format, uint32_t(count), uint32_t(total - used), uint32_t(total));
  const int32_t w = int32_t(lib_call(cpu, tl.width, 1u, text));
  lib_call(cpu, tl.draw_string, entry, uint32_t(x - w / 2), uint32_t(y + 9), text);

  if (planning) {
    const int32_t base = k < count ? used - units_of(k) : used;
    if (total >= base + needed && count >= k) {
      const int32_t start = share(base), end = share(base + needed);
      const uint32_t colour = kSemiTransparent | (uint32_t(level) & 0xFF) << 16 | (uint32_t((level * 128) >> 8) & 0xFF) << 8;
      fill(cpu, lib, entry, at, x - 144 + start, y + 19, x - 145 + end, y + 20, colour);
    }
  }
  lib_call(cpu, frame.draw_mode, entry, kPanelDrawMode);
  if (k < count) {
    fill(cpu, lib, entry, at, x - 144 + share(used - units_of(k)), y + 19, x - 145 + bar, y + 20, kSemiTransparent);
    lib_call(cpu, frame.draw_mode, entry, kPlainDrawMode);
  }
  if (bar > 0)
    fill(cpu, lib, entry, at, x - 144, y + 19, x - 145 + bar, y + 20,
         lib_call(cpu, lib.menu->palette_colour, kGaugeUsed, uint32_t(level)));
  sw(at, point(x - 145, y + 18));
  sw(at + 4, point(x + 144, y + 21));
  lib_call(cpu, frame.outline, entry, at, (uint32_t(level >> 2) & 0xFF) * kGrey);
  fill(cpu, lib, entry, at, x - 145, y + 18, x + 144, y + 21, kGrey);
  lib_call(cpu, frame.draw_mode, entry, kPanelDrawMode);
  f.leave();
}
TA_LIB_COPIES(card::gauge, tamain_80048628, taos_80020dc4);

// shortens the text a0 in place, a character at a time, until it is
// narrower than a1 pixels in font size 1; a shortened text gets the tail
// appended (not measured)
void shorten(CPU* cpu, const CardCode& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = lib_call(cpu, lib.clib->strlen, cpu->s(0));
  cpu->s(3) = 0;  // characters removed
  int32_t w = int32_t(lib_call(cpu, lib.menu->spaced_width, 1u, cpu->s(0), 0u));
  while (w >= int32_t(cpu->s(1)) && int32_t(cpu->s(2)) > 0) {
    sb(cpu->s(0) + --cpu->s(2), 0);
    ++cpu->s(3);
    w = int32_t(lib_call(cpu, lib.menu->spaced_width, 1u, cpu->s(0), 0u));
    loop_edge(cpu, 10, 0x80048ac0);
  }
  if (cpu->s(3) != 0) lib_call(cpu, lib.clib->append_string, cpu->s(0), lib.shorten_tail);
  f.leave();
}
TA_LIB_COPIES(card::shorten, tamain_80048ac0, taos_8002125c);

// The help line of item a3 centred on a1 at a2 into the entry a0, from
// column stack +16 of the help texts (column 0 becomes 1 while the list
// deletes or renames).
void help_line(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  uint32_t column = arg<4>(cpu);
  if (column == 0 && lbu(lib.file_edit) != 0) column = 1;
  const uint32_t text = lw(lib.file_help + 4 * kHelpColumns * item_value(lib, cpu->a3()) + 4 * column);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const int32_t w = int32_t(lib_call(cpu, lib.menu->title_width, text));
  lib_call(cpu, lib.menu->shifted_text, entry, uint32_t(x - w / 2), uint32_t(y), text);
  f.leave();
}
TA_LIB_COPIES(card::help_line, tamain_800491fc, taos_80021998);

// the size of a new card file of recordings on the controller record a0:
// left and right (and their repeat) move the block count between 2 and the
// limit; a confirm (held ones too) gives the listed index that many blocks
// and their units, v0 the count; back -2 (over a confirm), else -1
void list_blocks(CPU* cpu, const CardCode& lib) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 28, .s_count = 1}> f(cpu);
  const uint32_t pad = cpu->a0();
  cpu->s(0) = lhu(pad + kPadPressed) | lhu(pad + kPadRepeat);
  const int32_t value = int8_t(lbu(lib.block_count)) - kFirstBlocks;
  const int32_t count = int8_t(lbu(lib.block_limit)) - 1;
  const int32_t v = int32_t(lib_call(cpu, lib.menu->cursor_step, cpu->s(0), uint32_t(value), uint32_t(count), kBtnLeft,
                                     kBtnRight, kFxStep, 0u));
  const uint32_t blocks = uint32_t(v + kFirstBlocks);
  sb(lib.block_count, blocks);
  uint32_t result = kListNothing;
  if (cpu->s(0) & kBtnConfirm) {
    const uint32_t body = lw(lib.listed_body);
    sb(body + kIndexBlocks, blocks);
    sh(body + kIndexCapacity, blocks * kFramesPerBlock - kIndexFrames);
    result = blocks;
  }
  if (cpu->s(0) & kBtnBack) result = kListBack;
  f.leave();
  ret(cpu, result);
}
TA_LIB_COPIES(card::list_blocks, tamain_800498bc, taos_80022058);

// the save input on the controller record a0 for a recording of a2 bytes
// into the record a1: v0 the entry to overwrite or the new-file item, 64 to
// leave, -1 nothing or refused, -2 back; with the delete pair held a chosen
// entry slides out over 16 frames and goes (v0 -3 meanwhile)
void list_save(CPU* cpu, const CardCode& lib) {
  charge(cpu, 30);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  uint32_t result = kListMoved;
  const uint32_t slide = lbu(lib.file_slide);
  if (slide != 0) {
    sb(lib.file_slide, slide - 1);
    if (slide == 1) {
      remove_and_rebuild(cpu, lib, cpu->s(1), kModeSave, cpu->s(2));
      set_flags(lib, 1, 1, 1);
    }
  } else {
    const bool deleting = (lhu(cpu->s(0) + kPadHeld) & kDeletePair) == kDeletePair;
    set_flags(lib, deleting, deleting, deleting);
    const uint32_t r = list_input(cpu, lib, kModeSave, cpu->s(0));
    if (r == kListBack) {
      result = kListBack;
    } else if (r == kListNothing) {
      result = deleting ? kListMoved : kListNothing;
    } else {
      const uint32_t v = item_value(lib, r);
      if (deleting) {
        if (v < kItemNew) {
          sb(lib.file_slide, kSlideFrames);
          lib_call(cpu, lib.menu->effect, kFxDelete);
        } else if (v == kItemLeave) {
          result = kChoseLeave;
        } else {
          lib_call(cpu, lib.menu->effect, kFxRefused);
        }
      } else if (v == kItemFree || v == kItemNew) {
        sh(lib.file_chosen, v == kItemFree ? uint32_t(cursor(lib)) : 0xFFFFu);
        result = uint32_t(cursor(lib));
      } else if (v == kItemLeave) {
        result = kChoseLeave;
      } else {
        lib_call(cpu, lib.menu->effect, kFxRefused);
        result = kListNothing;
      }
      note(cpu, lib, lib.result_note, result);
    }
  }
  f.leave();
  ret(cpu, result);
}
TA_LIB_COPIES(card::list_save, tamain_80049b04, taos_800222a0);

// clears the changed flag of the file list
void clear_changed(CPU* cpu, const CardCode& lib) {
  charge(cpu, 3);
  sb(lib.file_changed, 0);
}
TA_LIB_COPIES(card::clear_changed, tamain_80049d60, taos_800224fc);

// the delete input on the controller record a0 over the record a1: a chosen
// entry slides out over 16 frames and goes, the list keeps its changes (v0
// -3 meanwhile and while nothing is chosen); 65 keep the changes, 64 leave,
// -2 back
void list_delete(CPU* cpu, const CardCode& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  set_flags(lib, 1, 1, 1);
  uint32_t result = kListMoved;
  const uint32_t slide = lbu(lib.file_slide);
  if (slide != 0) {
    sb(lib.file_slide, slide - 1);
    if (slide == 1) remove_and_rebuild(cpu, lib, cpu->s(1), kModeDelete, 0);
  } else {
    const uint32_t r = list_input(cpu, lib, kModeDelete, cpu->s(0));
    if (r == kListBack) {
      result = kListBack;
    } else if (r != kListNothing) {
      const uint32_t v = item_value(lib, r);
      if (v < kItemNew) {
        sb(lib.file_slide, kSlideFrames);
        sb(lib.file_changed, 1);
        lib_call(cpu, lib.menu->effect, kFxDelete);
      } else {
        result = v == kItemKeep ? kChoseKeep : kChoseLeave;
      }
      note(cpu, lib, lib.result_note, result);
    }
  }
  f.leave();
  ret(cpu, result);
}
TA_LIB_COPIES(card::list_delete, tamain_80049d70, taos_8002250c);

// the rename input on the controller record a0: v0 the entry chosen (kept
// as the chosen index), 65 keep the changes, 64 leave, -1 nothing, -2 back
void list_rename(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  set_flags(lib, 1, 1, 1);
  uint32_t r = list_input(cpu, lib, kModeRename, cpu->a0());
  if (int32_t(r) >= 0) {
    const uint32_t v = item_value(lib, r);
    if (v < kItemNew)
      sh(lib.file_chosen, r);
    else
      r = v == kItemKeep ? kChoseKeep : kChoseLeave;
    note(cpu, lib, lib.result_note, r);
  }
  f.leave();
  ret(cpu, r);
}
TA_LIB_COPIES(card::list_rename, tamain_80049ed4, taos_80022670);

// the watch input on the controller record a0: v0 the entry chosen (a
// dimmed one too), 64 for any other item, -1 nothing, -2 back
void list_watch(CPU* cpu, const CardCode& lib) {
  charge(cpu, 18);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  set_flags(lib, 0, 0, 1);
  if (lib.file_spare != 0) sb(lib.file_spare, 0);
  uint32_t r = list_input(cpu, lib, kModeWatch, cpu->a0());
  if (int32_t(r) >= 0) {
    if (item_value(lib, r) >= kItemNew) r = kChoseLeave;
    note(cpu, lib, lib.result_note, r);
  }
  f.leave();
  ret(cpu, r);
}
TA_LIB_COPIES(card::list_watch, tamain_80049f9c, taos_80022738);

// the input of a recording that matches the request, on the controller
// record a0: v0 a matching entry, 64 leave, -1 nothing or refused, -2 back
void list_match(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  set_flags(lib, 0, 0, 0);
  uint32_t r = list_input(cpu, lib, kModeMatch, cpu->a0());
  if (int32_t(r) >= 0) {
    const uint32_t v = item_value(lib, r);
    if (v == kItemLeave) {
      r = kChoseLeave;
    } else if (v != kItemFree) {
      lib_call(cpu, lib.menu->effect, kFxRefused);
      r = kListNothing;
    }
    note(cpu, lib, lib.result_note, r);
  }
  f.leave();
  ret(cpu, r);
}
TA_LIB_COPIES(card::list_match, tamain_8004a04c, taos_800227e8);

// one frame of an entry's name on the keyboard with the controller record
// a0: v0 0 when the name was taken (the list has changed), -2 cancelled,
// -1 still editing
void list_name(CPU* cpu, const CardCode& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t r = lib_call(cpu, lib.menu->keyboard_input, lib.file_keyboard, cpu->a0());
  if (r == 0)
    sb(lib.file_changed, 1);
  else if (r != kListBack)
    r = kListNothing;
  f.leave();
  ret(cpu, r);
}
TA_LIB_COPIES(card::list_name, tamain_8004a1c0, taos_8002295c);

// the recordings screens' backdrop at (a1, a2) into the entry a0, shaded
// by the red a3, green stack +16 and blue stack +20 levels
void backdrop(CPU* cpu, const CardCode& lib) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0();
  const int32_t x = int16_t(cpu->a1()), y = int16_t(cpu->a2());
  const uint32_t colour =
      kBackdropModulated | (cpu->a3() & 0xFF) | (arg<4>(cpu) & 0xFF) << 8 | (arg<5>(cpu) & 0xFF) << 16;
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  const FrameLib& frame = *lib.menu->frame;
  for (int part = 0; part < 2; ++part) {
    const int32_t at_x = part == 0 ? x : x + kBackdropWidths[0];
    lib_call(cpu, frame.sprite, entry, point(at_x, y), kBackdropClut,
             point(kBackdropWidths[part], kBackdropHeight), colour);
    lib_call(cpu, frame.draw_mode, entry, kBackdropPages[part]);
  }
  f.leave();
}
TA_LIB_COPIES(card::backdrop, tamain_8004e368, taos_80018080);

// The recordings list screen's drawing: the file list of the card file
// image at (a1, a2) into the entry a0 (a3 passed on), in watch mode without
// the gauge, at level stack +16; the backdrop 2,000 entries on at half the
// level.
void list_screen_draw(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  const uint32_t level = arg<4>(cpu);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 36, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  lib_call_ra(cpu, lib.file_list, lib.list_screen_ra, cpu->s(0), cpu->s(1), cpu->s(2), cpu->a3(), level, kModeWatch,
              0u);
  const uint32_t half = level / 2;
  lib_call(cpu, lib.backdrop, cpu->s(0) + 8000, cpu->s(1), cpu->s(2), half, half, half);
  f.leave();
  ret(cpu, 0);
}
TA_LIB_COPIES(card::list_screen_draw, tamain_8004e644, taos_800282b4);

// The recordings list screen's start: the card file image listed for
// watching.
void list_screen_init(CPU* cpu, const CardCode& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  lib_call(cpu, lib.build_file_list, lib.recordings_image, 0u, kModeWatch, 0u, 0u, 0u);
  f.leave();
  ret(cpu, 0);
}
TA_LIB_COPIES(card::list_screen_init, tamain_8004e6c0, taos_80028330);

}  // namespace card

// The file list of recordings: the builder that turns a card index's
// directory into the list's items for a list mode, the list's drawing with
// the help and hint lines and the gauge, and one row of it: a recording with
// its name, kind, course, car, time and units, or a label row. The race and
// arcade executables carry the same code; each copy's case addresses, texts
// and tables lie at the record's distances from the race executable's. Card
// files are outside input: the builder lists at most the 64 entries a
// directory holds, and a row's texts are copied into buffers they cannot
// overrun.
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_index.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/engine/game_data_lib.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/text/text_lib.h"

// The calls whose copies differ in kind: the course name (hooked in the
// race executable), the time's drawing, the generic menu's and the row's
// entries, and the list's entry the dialog and the recordings screen call.
TA_ROLE(CardCode::detail_text, tamain_8006ea9c, taos_8002e7f4);
TA_ROLE(CardCode::time_draw, tamain_8003ab48, taos_8001e338);
TA_ROLE(CardCode::menu_draw, tamain_8003b9f8, taos_80022bcc);
TA_ROLE(CardCode::row_entry, tamain_80048b5c, taos_800212f8);
TA_ROLE(CardCode::file_list, tamain_80049624, taos_80021dc0);

namespace {

constexpr uint32_t kPadTypeMask = 0xF0, kPadTypeSecond = 0x20;

// The race executable's case addresses of the builder's tail steps and of
// the rows' layouts, and its texts (each copy's lie at the record's
// distances).
constexpr uint32_t kTailNewFile = 0x800494d8, kTailKeep = 0x80049530, kTailCursor0 = 0x80049578;
constexpr uint32_t kRowLabelA = 0x80048c78, kRowLabelB = 0x80048c88, kRowLabelC = 0x80048c98, kRowEntry = 0x80048cc8;
constexpr uint32_t kLabelA = 0x800bd4bd, kLabelB = 0x800bd49d, kLabelC = 0x800bd4b1;
constexpr uint32_t kPromptPad = 0x800bd68c, kPromptSecond = 0x800bd6ab;
constexpr uint32_t kLicenceLabel = 0x800bd51d;
constexpr uint32_t kLicenceFormats[3] = {0x800bd526, 0x800bd534, 0x800bd542};
constexpr uint32_t kEventLabels[3] = {0x800bd4d9, 0x800bd4df, 0x800bd4e6};
constexpr uint32_t kEventText = 0x800bd50a;
constexpr uint32_t kArcadeLabel = 0x800bd4c5;
constexpr uint32_t kUnitWord = 0x800bd708;

// Race kinds with texts of their own.
constexpr uint32_t kKindArcade = 1, kKindClass = 3, kKindLicence = 4, kKindEvent = 5;
constexpr uint32_t kModeOne = 1;

// FileItemValue, and the list modes.
enum : uint32_t { kItemFree = 0, kItemDimmed = 1, kItemNew = 2, kItemNewFull = 3, kItemLeave = 4, kItemKeep = 5 };
constexpr uint32_t kValues = 6;
enum : uint32_t { kModeSave = 0, kModeMatch = 4 };
constexpr uint32_t kItemKindPlain = 8;  // no label
constexpr uint32_t kItemArray = 0x1E000;  // from the record
constexpr uint32_t kVisibleRows = 3;

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kPanelDrawMode = 0x220;
constexpr uint32_t kGlyphsSemi = 2, kGlyphsOpaque = 0;
constexpr uint32_t kDetailPalette = 7, kFigurePalette = 6;
constexpr uint32_t kWarningGreen = 0x2F;
constexpr int32_t kSlideFrames = 16;
constexpr uint32_t kTimeChars = 5;

// The row drawer's buffers: room for any text of the game's, and a bound for
// one a card file names.
constexpr uint32_t kTextRoom = 64;

// The race executable's text and return address, as this copy's.
uint32_t text_at(const CardCode& lib, uint32_t t) { return t - lib.text_shift; }
uint32_t ra_at(const CardCode& lib, uint32_t ra) { return ra - lib.list_code_shift; }

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

uint32_t item(const CardCode& lib, uint32_t i) { return lw(lib.file_items) + kGenItemSize * i; }
void set_item(const CardCode& lib, uint32_t i, uint32_t value) {
  sb(item(lib, i) + kGenItemKind, kItemKindPlain);
  sb(item(lib, i) + kGenItemValue, value);
}

uint32_t pad_prompt(const CardCode& lib) {
  const uint32_t buffer = lw(lw(lib.menu->menu_cell) + kMenuBuffer1);
  return text_at(lib, (lbu(buffer + 1) & kPadTypeMask) == kPadTypeSecond ? kPromptSecond : kPromptPad);
}

// Copies the text at src into the buffer dst of kTextRoom bytes, cut to fit.
void copy_text(CPU* cpu, uint32_t dst, uint32_t src) {
  uint32_t i = 0;
  for (; i + 1 < kTextRoom; ++i) {
    const uint32_t c = lbu(src + i);
    if (c == 0) break;
    sb(dst + i, c);
  }
  sb(dst + i, 0);
  charge(cpu, 4 * i + 6);
}

}  // namespace

namespace card {

// one row of the file list at (a1, a2) into the entry a0 at level a3: the
// item stack +16, stack +20 bit 0 the cursor row (outlined, sliding out
// while a deletion runs), list mode stack +24 (its tone of the box), stack
// +28 set to show the entry's units
void file_row(CPU* cpu, const CardCode& lib) {
  charge(cpu, 80);
  const uint32_t entry = cpu->a0();
  int32_t x = int16_t(cpu->a1());
  const int32_t y = int16_t(cpu->a2());
  int32_t level = int32_t(cpu->a3());
  const uint32_t index = arg<4>(cpu), on_cursor = arg<5>(cpu) & 1, mode = arg<6>(cpu), units_shown = arg<7>(cpu);
  GuestFrame<{.size = 440, .ra_at = 432, .s_at = 400, .s_count = 8}> f(cpu);
  const uint32_t at = f.sp() + 16;
  const uint32_t car = f.sp() + 24, kind = car + kTextRoom, second = kind + kTextRoom;
  const uint32_t scratch = second + kTextRoom, time = scratch + kTextRoom, figure = time + 32;

  const uint32_t slide = lbu(lib.file_slide);
  if (slide != 0 && on_cursor) {
    x += 16 * (kSlideFrames - int32_t(slide));
    level -= level * (kSlideFrames - int32_t(slide)) / kSlideFrames;
  }
  const uint32_t value = lbu(item(lib, index) + kGenItemValue);
  int32_t t = level, b = level;
  const bool dim = lbu(lib.file_dimming) != 0 ? value == kItemNew || value == kItemNewFull
                                                 : value == kItemDimmed || value == kItemNewFull;
  if (dim) {
    t = level >> 1;
    b = level >> 2;
  }

  uint32_t target = kRowEntry - lib.list_code_shift;
  if (value < kValues) target = lw(lib.row_layouts + 4 * value);
  uint32_t main = 0, e = 0;
  int32_t mx = x - 136, my = y;
  switch (target + lib.list_code_shift) {
    case kRowLabelA:
    case kRowLabelB:
    case kRowLabelC: {
      main = target == kRowLabelA ? text_at(lib, kLabelA) : target == kRowLabelB ? text_at(lib, kLabelB) : text_at(lib, kLabelC);
      const int32_t w = int32_t(lib_call_ra(cpu, lib.menu->text_width, kCallRa, 2, main));
      mx = x - w / 2;
      my = y + 9;
      break;
    }
    case kRowEntry: {
      e = lw(lib.listed_body) + kIndexEntries + kEntryBytes * index;
      copy_text(cpu, car, lib_call_ra(cpu, lib.menu->game_data->car_name, ra_at(lib, 0x80048cfc), lhu(e + kEntryCar)));
      const uint32_t k = lbu(e + kEntryKind), d = lbu(e + kEntryDetail);
      uint32_t label, text;
      if (k == kKindLicence) {
        label = text_at(lib, kLicenceLabel);
        const uint32_t format = d < 16 ? text_at(lib, kLicenceFormats[0]) : d / 16 == 1 ? text_at(lib, kLicenceFormats[1]) : text_at(lib, kLicenceFormats[2]);
        lib_call_ra(cpu, lib.clib->sprintf_regs, ra_at(lib, 0x80048dac), scratch, format, (d & 15) + 1);
        text = scratch;
      } else if (k == kKindEvent) {
        label = text_at(lib, kEventLabels[d < 2 ? d : 2]);
        text = text_at(lib, kEventText);
      } else {
        label = k == kKindClass                                   ? lw(lib.class_texts + 4 * d)
                : k == kKindArcade && lbu(e + kEntryMode) == kModeOne ? text_at(lib, kArcadeLabel)
                                                                      : lw(lib.kind_texts + 4 * k);
        text = lib_call_ra(cpu, lib.detail_text, ra_at(lib, 0x80048e50), lbu(e + kEntryCourse));
      }
      copy_text(cpu, kind, label);
      copy_text(cpu, second, text);
      lib_call_ra(cpu, lib.menu->text->time_text, ra_at(lib, 0x80048e94), time, lw(e + kEntryTime));
      sb(time + kTimeChars, 0);
      main = e + kEntryName;
      break;
    }
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }

  if (slide == 0 && on_cursor) {
    const int32_t p = int32_t(lib_call_ra(cpu, lib.menu->pulse_level, ra_at(lib, 0x80048ec8), 0, uint32_t(t)));
    const uint32_t red = uint32_t(127 + ((63 * p) >> 7)) & 0xFF;
    const uint32_t other = lbu(lib.file_warning) != 0 ? kWarningGreen : uint32_t(127 + ((127 * p) >> 7)) & 0xFF;
    sw(at, point(x - 144, y - 1));
    sw(at + 4, point(x + 143, y + 38));
    lib_call_ra(cpu, lib.menu->frame->outline, ra_at(lib, 0x80048f7c), entry, at, kSemiTransparent | other << 8 | other << 16 | red);
  }
  lib_call_ra(cpu, lib.menu->text->set_command, ra_at(lib, 0x80048f84), kGlyphsOpaque);
  lib_call_ra(cpu, lib.menu->text->set_colour, ra_at(lib, 0x80048f94), (uint32_t(t) & 0xFF) * kGrey);
  lib_call_ra(cpu, lib.menu->text->font_size, ra_at(lib, 0x80048f9c), 2);
  lib_call_ra(cpu, lib.menu->draw_text, ra_at(lib, 0x80048fb0), entry, uint32_t(mx), uint32_t(my), main);

  if (e != 0) {
    lib_call_ra(cpu, lib.menu->text->set_colour, ra_at(lib, 0x80048fc8), lib_call_ra(cpu, lib.menu->palette_colour, ra_at(lib, 0x80048fc0), kDetailPalette, uint32_t(t)));
    lib_call_ra(cpu, lib.menu->text->font_size, ra_at(lib, 0x80048fd0), 1);
    lib_call_ra(cpu, lib.shorten, ra_at(lib, 0x80048fec), kind, 112);
    lib_call_ra(cpu, lib.menu->big_text, ra_at(lib, 0x8004900c), entry, uint32_t(x - 120), uint32_t(y + 18), kind, 0);
    // The second text without its prefix, in its own buffer again.
    const uint32_t shown = lib_call_ra(cpu, lib.menu->prefix_skip, ra_at(lib, 0x80049014), second);
    copy_text(cpu, scratch, shown);
    lib_call_ra(cpu, lib.shorten, ra_at(lib, 0x8004902c), scratch, 120);
    lib_call_ra(cpu, lib.menu->big_text, ra_at(lib, 0x80049044), entry, uint32_t(x + 8), uint32_t(y + 18), scratch, 0);
    lib_call_ra(cpu, lib.shorten, ra_at(lib, 0x80049054), car, 140);
    lib_call_ra(cpu, lib.menu->big_text, ra_at(lib, 0x80049070), entry, uint32_t(x - 120), uint32_t(y + 28), car, 0);
    lib_call_ra(cpu, lib.menu->text->set_colour, ra_at(lib, 0x80049084), lib_call_ra(cpu, lib.menu->palette_colour, ra_at(lib, 0x8004907c), kFigurePalette, uint32_t(t)));
    lib_call_ra(cpu, lib.time_draw, ra_at(lib, 0x80049098), entry, uint32_t(x + 34), uint32_t(y + 28), time);
    if (units_shown != 0) {
      lib_call_ra(cpu, lib.clib->sprintf_regs, ra_at(lib, 0x800490bc), figure, lib.unit_format, lhu(e + kEntryUnits));
      const int32_t w = int32_t(lib_call_ra(cpu, lib.menu->spaced_width, ra_at(lib, 0x800490cc), 1, figure, 0));
      lib_call_ra(cpu, lib.menu->big_text, ra_at(lib, 0x800490e8), entry, uint32_t(x + 98 - w), uint32_t(y + 28), figure, 0);
      lib_call_ra(cpu, lib.menu->big_text, ra_at(lib, 0x80049104), entry, uint32_t(x + 100), uint32_t(y + 28), text_at(lib, kUnitWord), 0);
    }
  }

  const uint32_t tone = mode == 3 || mode == 4
                            ? (uint32_t((126 * b) >> 8) & 0xFF) << 8 | (uint32_t((79 * b) >> 7) & 0xFF) << 16
                            : (uint32_t((63 * b) >> 7) & 0xFF) | (uint32_t((62 * b) >> 8) & 0xFF) << 8;
  sw(at, point(x - 144, y));
  sw(at + 4, point(x + 143, y + 37));
  lib_call_ra(cpu, lib.menu->frame->fill_rect, ra_at(lib, 0x800491c0), entry, at, kSemiTransparent | tone);
  lib_call_ra(cpu, lib.menu->frame->draw_mode, ra_at(lib, 0x800491cc), entry, kPanelDrawMode);
  f.leave();
}
TA_LIB_COPIES(card::file_row, tamain_80048b5c_orig, taos_800212f8);

// lists the directory of the CardIndexRecord a0 for list mode a2 and a
// recording of a1 bytes: an item for each entry, chosen or dimmed as the
// mode decides (mode 4 by the mode byte a3, course stack +16 and race kind
// stack +20), the new-file or keep-changes item the mode adds, then leave;
// the cursor where the mode starts it
void build_file_list(CPU* cpu, const CardCode& lib) {
  charge(cpu, 40);
  const uint32_t record = cpu->a0(), size = cpu->a1(), mode = cpu->a2();
  const uint32_t want_mode = cpu->a3() & 0xFF, want_course = arg<4>(cpu) & 0xFF, want_kind = arg<5>(cpu) & 0xFF;
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 16, .s_count = 8}> f(cpu);
  sb(lib.file_edit, 0);
  sb(lib.file_warning, 0);
  sb(lib.file_dimming, 0);
  sb(lib.file_slide, 0);
  if (lib.file_spare != 0) sb(lib.file_spare, 0);
  const uint32_t body = record + kIndexBody;
  sw(lib.listed_record, record);
  sw(lib.listed_body, body);
  sw(lib.file_items, record + kItemArray);
  const int32_t needed = int32_t((size + 127) & ~127u) / 128;
  sh(lib.file_needed, uint32_t(needed));

  uint32_t count = lbu(body + kIndexCount);
  if (count > kIndexMaxEntries) count = kIndexMaxEntries;
  const int32_t free_units = int32_t(lhu(body + kIndexCapacity)) - int32_t(lhu(body + kIndexInUse));
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t e = body + kIndexEntries + kEntryBytes * i;
    uint32_t value = kItemDimmed;
    if (mode == kModeSave) {
      value = int32_t(lhu(e + kEntryUnits)) + free_units < needed ? kItemDimmed : kItemFree;
    } else if (mode < kModeMatch) {
      value = kItemFree;
    } else if (mode == kModeMatch) {
      const uint32_t have[3] = {lbu(e + kEntryMode), lbu(e + kEntryCourse), lbu(e + kEntryKind)};
      const uint32_t want[3] = {want_mode, want_course, want_kind};
      for (int k = 0; k < 3; ++k) lib_call_ra(cpu, lib.note, kCallRa, lib.match_notes[k], have[k], want[k]);
      value = have[0] != want[0] || have[1] != want[1] || have[2] != want[2] ? kItemDimmed : kItemFree;
    }
    set_item(lib, i, value);
    loop_edge(cpu, 20, 0x800492b4);
  }

  uint32_t n = count;
  int32_t cursor = int32_t(count) - 1;
  if (mode <= kModeMatch) {
    const uint32_t tail = lw(lib.list_steps + 4 * mode);
    switch (tail + lib.list_code_shift) {
      case kTailNewFile:
        if (n < kIndexMaxEntries) {
          set_item(lib, n++, free_units >= needed ? kItemNew : kItemNewFull);
          ++cursor;
        }
        break;
      case kTailKeep:
        if (lbu(lib.file_changed) != 0) set_item(lib, n++, kItemKeep);
        cursor = int32_t(n);
        break;
      case kTailCursor0:
        cursor = 0;
        break;
      default:
        f.leave();
        rt_jump(cpu, tail);
        return;
    }
  } else {
    cursor = 0;
  }
  set_item(lib, n++, kItemLeave);

  sb(lib.file_menu + kGenCount, n);
  sb(lib.file_menu + kGenRows, n < kVisibleRows ? n : kVisibleRows);
  sw(lib.file_menu + kGenItems, lw(lib.file_items));
  lib_call_ra(cpu, lib.menu_reset, ra_at(lib, 0x800495e4), lib.file_menu);
  sb(lib.file_menu + kGenCursor, uint32_t(cursor));
  sb(lib.file_menu + kGenPrevCursor, uint32_t(cursor));
  f.leave();
}
TA_LIB_COPIES(card::build_file_list, tamain_800492b4, taos_80021a50);

// the file list at (a1, a2) into the entry a0 (a3 passed on to the menu) at
// level stack +16 for list mode stack +20: its three visible rows, the help
// line of the cursor item, the hint line while saving and, with stack +24
// set, the card gauge
void file_list_draw(CPU* cpu, const CardCode& lib) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t pass = cpu->a3(), level = arg<4>(cpu), mode = arg<5>(cpu), gauge = arg<6>(cpu);
  GuestFrame<{.size = 224, .ra_at = 216, .s_at = 184, .s_count = 8}> f(cpu);
  const uint32_t rows = f.sp() + 32;
  lib_call_ra(cpu, lib.menu_draw, ra_at(lib, 0x800496b8), entry, lib.file_menu, uint32_t(x + 160), uint32_t(y + 62), pass, level, 1,
          rows);
  lib_call_ra(cpu, lib.menu->text->set_command, ra_at(lib, 0x800496c0), kGlyphsSemi);
  const int32_t cursor = int8_t(lbu(lib.file_menu + kGenCursor));
  for (uint32_t r = 0; r < kRowsMax; ++r) {
    const uint32_t i = lbu(rows + kRowsIndex + r);
    if (i & 0x80) break;
    if (int32_t(i) == cursor) {
      lib_call_ra(cpu, lib.menu->text->set_command, ra_at(lib, 0x800496f0), kGlyphsSemi);
      lib_call_ra(cpu, lib.menu->text->font_size, ra_at(lib, 0x800496f8), 2);
      lib_call_ra(cpu, lib.menu->text->set_colour, ra_at(lib, 0x80049708), ((level / 2) & 0xFF) * kGrey);
      lib_call_ra(cpu, lib.help_line, ra_at(lib, 0x80049720), entry, uint32_t(x + 160), uint32_t(y + 210), i, mode);
    }
    const int32_t rx = int16_t(lhu(rows + kRowsX + 2 * r)), ry = int16_t(lhu(rows + kRowsY + 2 * r));
    lib_call_ra(cpu, lib.row_entry, ra_at(lib, 0x80049768), entry + 4, uint32_t(rx), uint32_t(ry), lbu(rows + kRowsGrey + r), i,
            int32_t(i) == cursor ? 1u : 0u, mode, gauge);
    loop_edge(cpu, 30, 0x80049624);
  }
  uint32_t hint = 0;
  if (mode == kModeSave && lbu(lib.file_edit) == 0) {
    lib_call_ra(cpu, lib.menu->text->set_command, ra_at(lib, 0x80049798), kGlyphsOpaque);
    const uint32_t v = lib_call_ra(cpu, lib.menu->pulse_level, ra_at(lib, 0x800497a4), 0, level / 2) & 0xFF;
    lib_call_ra(cpu, lib.menu->text->set_colour, ra_at(lib, 0x800497b4), v * kGrey);
    lib_call_ra(cpu, lib.menu->text->font_size, ra_at(lib, 0x800497bc), 1);
    lib_call_ra(cpu, lib.menu->big_text, ra_at(lib, 0x80049804), entry, uint32_t(x + 24), uint32_t(y + 44), pad_prompt(lib), 0);
    hint = 1;
  }
  if (gauge != 0)
    lib_call_ra(cpu, lib.gauge, ra_at(lib, 0x80049830), entry, uint32_t(x + 160), uint32_t(y + 190), level, uint32_t(cursor), hint);
  f.leave();
}
TA_LIB_COPIES(card::file_list_draw, tamain_80049624_orig, taos_80021dc0);

}  // namespace card

// The card dialog: the card screen's drawing, once a frame. By the card
// manager's state (through the executable's dialog table) one or two
// message lines, a card question with the description of its chosen side,
// or one of the dialog's pages; then the title, the requester's picture and
// the background panel. The race and arcade executables carry the same
// code: each copy's texts lie at one distance from the race executable's,
// and its case and return addresses at the card code's distance.
#include "game/common/cards/card_code.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/text/text_lib.h"

// The question drawer's entry (hooked in the race executable), the
// settings lists' drawers and the two name keyboards' pages.
TA_ROLE(CardCode::choice_entry, tamain_80046b84, taos_8001f320);
TA_ROLE(CardCode::save_list_draw, tamain_800480fc, taos_80020898);
TA_ROLE(CardCode::load_list_draw, tamain_80047aec, taos_80020288);
TA_ROLE(CardCode::slot_keyboard_page, tamain_80048488, taos_80020c24);
TA_ROLE(CardCode::entry_keyboard_page, tamain_8004a188, taos_80022924);

namespace {

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kPlainDrawMode = 0x200;
constexpr uint32_t kGlyphsSemi = 2, kGlyphsOpaque = 0;
constexpr uint32_t kBlueHighlight = 1, kRedHighlight = 0;
constexpr uint32_t kPanelEntries = 16000, kPictureEntries = 16;

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

// One call of the dialog: its arguments and working values.
struct Dialog {
  CPU* cpu;
  const CardCode& lib;
  uint32_t entry, page, b;
  int32_t x, y;
  int32_t title_dx = 160, title_dy = 74;
  bool title = true;
  bool chose = false;
  int32_t side = 0;
  uint32_t bar = 0;

  // The race executable's text and return addresses, as this copy's.
  uint32_t t(uint32_t text) const { return text - lib.text_shift; }
  uint32_t r(uint32_t ra) const { return ra - lib.code_shift; }

  void line(uint32_t text, uint32_t ra) { lib_call_ra(cpu, lib.message_line, r(ra), entry, x, y, text, b); }
  void pair(uint32_t first, uint32_t second, uint32_t ra) {
    lib_call_ra(cpu, lib.message_pair, r(ra), entry, x, y, first, second, b);
  }
  void choice(uint32_t record, uint32_t kind, uint32_t ra, uint32_t colour_ra) {
    lib_call_ra(cpu, lib.choice_entry, r(ra), entry, record, x + 160, y + 190, b, kind, 0, 0);
    chose = true;
    side = int8_t(lbu(record + 12));
    const uint32_t v = lib_call_ra(cpu, lib.menu->pulse_level, r(colour_ra), 0, b) & 0xFF;
    bar = kind == kBlueHighlight ? v << 16 : v;
  }
  // The shared endings: a line with the retry-or-quit question; two lines
  // with the yes-or-no question; two lines, the second the common one.
  void ending_b(uint32_t text) {
    line(text, 0x8003fe74);
    choice(lib.questions + 24, kBlueHighlight, 0x8003fea0, 0x8003feb4);
  }
  void ending_d(uint32_t first, uint32_t second) {
    pair(first, second, 0x8003fee4);
    choice(lib.questions + 48, kRedHighlight, 0x8003ff0c, 0x8003ff24);
  }
  void ending_e(uint32_t first) { pair(first, t(0x800bc7d8), 0x8003ff50); }
  void text_style(uint32_t size_ra, uint32_t command_ra, uint32_t colour_ra) {
    lib_call_ra(cpu, lib.menu->text->font_size, r(size_ra), 2);
    lib_call_ra(cpu, lib.menu->text->set_command, r(command_ra), kGlyphsSemi);
    lib_call_ra(cpu, lib.menu->text->set_colour, r(colour_ra), ((b >> 1) & 0xFF) * kGrey);
  }
  void progress(uint32_t buf);
  bool block(uint32_t target, uint32_t buf);
  void common(uint32_t at);
};

// The unit-write progress under its message, counted from 1.
void Dialog::progress(uint32_t buf) {
  const int32_t p = int16_t(lhu(lib.card_work + kWorkProgress));
  if (p < 0) return;
  lib_call_ra(cpu, lib.menu->text->set_colour, r(0x8003fda8), ((b >> 1) & 0xFF) * kGrey);
  lib_call_ra(cpu, lib.menu->text->font_size, r(0x8003fdb0), 1);
  lib_call_ra(cpu, lib.menu->text->set_command, r(0x8003fdb8), kGlyphsOpaque);
  lib_call_ra(cpu, lib.clib->sprintf_regs, r(0x8003fdd4), buf, lib.progress_format, uint32_t(p + 1));
  const int32_t w = int32_t(lib_call_ra(cpu, lib.menu->spaced_width, r(0x8003fde4), 1, buf, 0));
  lib_call_ra(cpu, lib.menu->big_text, r(0x8003fe04), entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y + 194), buf, 0);
}

// The block the dialog table names for the state; false for an address
// that is none of them.
bool Dialog::block(uint32_t target, uint32_t buf) {
  const int32_t kind = int8_t(lbu(lib.card_work + kCardWorkKind));
  const int32_t mode = int8_t(lbu(lib.card_work + kWorkListMode));
  auto by_kind = [&](uint32_t index, uint32_t settings, uint32_t other) {
    return kind == 1 ? index : kind == 2 ? settings : other;
  };
  switch (target + lib.code_shift) {
    case 0x8003f700:
      line(t(0x800bc406), 0x8003f71c);
      choice(lib.questions + 0, kBlueHighlight, 0x8003f748, 0x8003f75c);
      title = false;
      break;
    case 0x8003f76c: {
      const int32_t d = int8_t(lbu(lib.card_work + kWorkDelay));
      if (d < 1)
        line(t(0x800bc46b), 0x8003f7a4);
      else
        sb(lib.card_work + kWorkDelay, uint32_t(d - 1));
      break;
    }
    case 0x8003f7ac:
      line(t(0x800bc4a3), 0x8003f7c8);
      choice(lib.questions + 24, kRedHighlight, 0x8003f7f0, 0x8003ff24);
      break;
    case 0x8003fa18:
      line(t(0x800bc518), 0x8003fa34);
      choice(lib.questions + 24, kRedHighlight, 0x8003fa5c, 0x8003ff24);
      break;
    case 0x8003fa70:
      pair(t(0x800bc4c0), t(0x800bc4e5), 0x8003fa94);
      choice(lib.questions + 96, kRedHighlight, 0x8003fabc, 0x8003ff24);
      break;
    case 0x8003f904:
      line(t(0x800bc655), 0x8003f920);
      choice(lib.questions + 48, kRedHighlight, 0x8003ff0c, 0x8003ff24);
      break;
    case 0x8003f804: ending_b(t(0x800bc481)); break;
    case 0x8003f820: ending_b(t(0x800bc540)); break;
    case 0x8003f874:
    case 0x8003fb9c: ending_b(t(0x800bc5fa)); break;
    case 0x8003f8ac: ending_b(by_kind(t(0x800bc673), t(0x800bc691), t(0x800bc6b3))); break;
    case 0x8003f968: ending_b(t(0x800bc781)); break;
    case 0x8003fad0: ending_b(t(0x800bc4c0)); break;
    case 0x8003fc40: ending_b(t(0x800bc7ac)); break;
    case 0x8003fe0c: ending_b(mode == 1 ? t(0x800bc62b) : mode == 2 ? t(0x800bc612) : t(0x800bc5fa)); break;
    case 0x8003f83c: ending_d(t(0x800bc5a8), t(0x800bc5c7)); break;
    case 0x8003f890: ending_d(t(0x800bc567), t(0x800bc58b)); break;
    case 0x8003f984: ending_d(t(0x800bc6ce), t(0x800bc751)); break;
    case 0x8003f9a0: ending_d(by_kind(t(0x800bc6ee), t(0x800bc712), t(0x800bc735)), t(0x800bc751)); break;
    case 0x8003fb24: ending_d(t(0x800bc8a2), t(0x800bc8e0)); break;
    case 0x8003fb40: ending_d(by_kind(t(0x800bc818), t(0x800bc833), t(0x800bc856)), t(0x800bc872)); break;
    case 0x8003fec0: ending_d(t(0x800bc8c5), t(0x800bc8e0)); break;
    case 0x8003f858:
    case 0x8003faec: ending_e(t(0x800bc5df)); break;
    case 0x8003f928: ending_e(kind != 0 ? t(0x800bc7b8) : t(0x800bc76a)); break;
    case 0x8003f9fc: ending_e(t(0x800bc501)); break;
    case 0x8003fb08:
    case 0x8003fc78: ending_e(t(0x800bc801)); break;
    case 0x8003fc5c: ending_e(t(0x800bc76a)); break;
    case 0x8003ff2c: ending_e(t(0x800bc919)); break;
    case 0x8003fd1c:
      if (mode == 1) {
        ending_e(t(0x800bc93d));
      } else if (mode == 2) {
        ending_e(t(0x800bc955));
      } else {
        pair(t(0x800bc5df), t(0x800bc7d8), 0x8003fd88);
        progress(buf);
      }
      break;
    case 0x8003fbb8:
      lib_call_ra(cpu, lib.save_list_draw, r(0x8003fbe0), lw(lib.card_work + kCardWorkBuffer), entry, x, y, page, b);
      title_dx = 160, title_dy = -32;
      break;
    case 0x8003fbe8:
      lib_call_ra(cpu, lib.slot_keyboard_page, r(0x8003fc0c), entry, x, y, page, b);
      title_dx = 160, title_dy = -32;
      break;
    case 0x8003fc14:
      lib_call_ra(cpu, lib.load_list_draw, r(0x8003fc38), entry, x, y, page, b);
      title_dx = 256, title_dy = 28;
      break;
    case 0x8003fc94: lib_call_ra(cpu, lib.block_page, r(0x8003fcac), entry + 4, x, y, page, b); break;
    case 0x8003fcb4:
      lib_call_ra(cpu, lib.file_list, r(0x8003fce8), entry + 4, x, y, page, b, uint32_t(mode), 1);
      title_dx = 160, title_dy = -32;
      break;
    case 0x8003fcf0:
      lib_call_ra(cpu, lib.entry_keyboard_page, r(0x8003fd14), entry + 4, x, y, page, b);
      title_dx = 160, title_dy = -32;
      break;
    default: return false;
  }
  return true;
}

// What every state draws after its block: the title, the description of
// the chosen side with its bar, the requester's picture and the panel.
void Dialog::common(uint32_t at) {
  if (title) {
    const uint32_t text = lbu(lib.card_work + kWorkCard) != 0 ? t(0x800bc3f1) : t(0x800bc3dc);
    text_style(0x8003ff80, 0x8003ff88, 0x8003ff98);
    const int32_t w = int32_t(lib_call_ra(cpu, lib.menu->title_width, r(0x8003ffa0), text));
    lib_call_ra(cpu, lib.menu->shifted_text, r(0x8003ffc0), entry, uint32_t(x + title_dx - (w >> 1)),
                uint32_t(y + title_dy), text);
  }
  if (chose) {
    text_style(0x8003ffd0, 0x8003ffd8, 0x8003ffe8);
    const uint32_t text = lw(lw(lib.card_work + kWorkDescriptions) + 4 * uint32_t(side));
    const int32_t w = int32_t(lib_call_ra(cpu, lib.menu->title_width, r(0x80040000), text));
    const int32_t x0 = x - (w >> 1) + 160;
    lib_call_ra(cpu, lib.menu->shifted_text, r(0x8004002c), entry, uint32_t(x0), uint32_t(y + 171), text);
    sw(at, point(x0, y + 175));
    sw(at + 4, point(x0 + w - 1, y + 187));
    lib_call_ra(cpu, lib.menu->frame->fill_rect, r(0x80040070), entry, at, bar | kSemiTransparent);
    lib_call_ra(cpu, lib.menu->frame->draw_mode, r(0x8004007c), entry, kPlainDrawMode);
  }
  lib_call_ra(cpu, lib.call_drawing, r(0x80040094), lw(lib.card_work + kWorkDrawing), entry + kPictureEntries, x, y, b);
  const bool loading = lbu(lib.card_work + kCardWorkLoad) == 1;
  lib_call_ra(cpu, lib.menu->gradient_panel, r(0x800400f0), entry + kPanelEntries, x, y, 320, 240, b, 0, 0, 0,
              loading ? 0 : 63, loading ? 36 : 12, loading ? 95 : 0);
}

}  // namespace

namespace card {

// the card dialog into the entry a0 at (a1, a2), brightness the fifth
// argument; a3 goes on to the pages
void dialog(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  Dialog d{cpu, lib, cpu->a0(), cpu->a3(), arg<4>(cpu), int32_t(cpu->a1()), int32_t(cpu->a2())};
  GuestFrame<{.size = 104, .ra_at = 96, .s_at = 64, .s_count = 8}> f(cpu);
  const uint32_t at = f.sp() + 16, buf = f.sp() + 48;
  const uint32_t s = lbu(lib.card_work + kWorkState);
  if (s < kCardStates) {
    const uint32_t target = lw(lib.dialog_table + 4 * s);
    if (!d.block(target, buf)) {
      f.leave();
      rt_jump(cpu, target);
      return;
    }
  }
  d.common(at);
  f.leave();
}
TA_LIB_COPIES(card::dialog, tamain_8003f66c_orig, taos_80016870);

}  // namespace card

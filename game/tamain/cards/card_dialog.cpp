// The card dialog: the card screen's drawing, once a frame. By the card
// manager's state (through the executable's dialog table) one or two
// message lines, a card question with the description of its chosen side,
// or one of the dialog's pages; then the title, the requester's picture and
// the background panel. And the two name keyboards' entries of the pages.
#include "frontend/hd_card_hooks.h"
#include "frontend/hd_menu_hooks.h"
#include "game/common/card_work.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kWork = 0x801f200c;
constexpr uint32_t kDialogTable = 0x8008d1e8;

// The card questions.
constexpr uint32_t kSlotQuestion = 0x800922d0, kRetryQuestion = 0x800922e8, kYesNoQuestion = 0x80092300;
constexpr uint32_t kFormatQuestion = 0x80092330;

// Texts of the executable's data.
constexpr uint32_t kTitleFirst = 0x800bc3dc, kTitleSecond = 0x800bc3f1;
constexpr uint32_t kSecondLineCommon = 0x800bc7d8;
constexpr uint32_t kProgressFormat = 0x8008d1d4;

// The name keyboards of a settings slot and of a recording.
constexpr uint32_t kSlotKeyboard = 0x80092ef0, kEntryKeyboard = 0x80092f88;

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
  uint32_t entry, page, b;
  int32_t x, y;
  int32_t title_dx = 160, title_dy = 74;
  bool title = true;
  bool chose = false;
  int32_t side = 0;
  uint32_t bar = 0;

  void line(uint32_t text, uint32_t ra) { CALL_RA(tamain_8003d930, ra, entry, x, y, text, b); }
  void pair(uint32_t first, uint32_t second, uint32_t ra) {
    CALL_RA(tamain_8003d9a0, ra, entry, x, y, first, second, b);
  }
  void choice(uint32_t record, uint32_t kind, uint32_t ra, uint32_t colour_ra) {
    CALL_RA(tamain_80046b84, ra, entry, record, x + 160, y + 190, b, kind, 0, 0);
    chose = true;
    side = int8_t(lbu(record + 12));
    const uint32_t v = CALL_RA(tamain_800355d0, colour_ra, 0, b) & 0xFF;
    bar = kind == kBlueHighlight ? v << 16 : v;
  }
  // The shared endings: a line with the retry-or-quit question; two lines
  // with the yes-or-no question; two lines, the second the common one.
  void ending_b(uint32_t text) {
    line(text, 0x8003fe74);
    choice(kRetryQuestion, kBlueHighlight, 0x8003fea0, 0x8003feb4);
  }
  void ending_d(uint32_t first, uint32_t second) {
    pair(first, second, 0x8003fee4);
    choice(kYesNoQuestion, kRedHighlight, 0x8003ff0c, 0x8003ff24);
  }
  void ending_e(uint32_t first) { pair(first, kSecondLineCommon, 0x8003ff50); }
  void text_style(uint32_t size_ra, uint32_t command_ra, uint32_t colour_ra) {
    CALL_RA(tamain_8006c770, size_ra, 2);
    CALL_RA(tamain_8006c840, command_ra, kGlyphsSemi);
    CALL_RA(tamain_8006c854, colour_ra, ((b >> 1) & 0xFF) * kGrey);
  }
  void progress(uint32_t buf);
  bool block(uint32_t target, uint32_t buf);
  void common(uint32_t at);
};

// The unit-write progress under its message, counted from 1.
void Dialog::progress(uint32_t buf) {
  const int32_t p = int16_t(lhu(kWork + kWorkProgress));
  if (p < 0) return;
  CALL_RA(tamain_8006c854, 0x8003fda8, ((b >> 1) & 0xFF) * kGrey);
  CALL_RA(tamain_8006c770, 0x8003fdb0, 1);
  CALL_RA(tamain_8006c840, 0x8003fdb8, kGlyphsOpaque);
  CALL_RA(tamain_8007bf4c, 0x8003fdd4, buf, kProgressFormat, uint32_t(p + 1));
  const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, 0x8003fde4, 1, buf, 0));
  CALL_RA(tamain_8003a874, 0x8003fe04, entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y + 194), buf, 0);
}

// The block the dialog table names for the state; false for an address
// that is none of them.
bool Dialog::block(uint32_t target, uint32_t buf) {
  const int32_t kind = int8_t(lbu(kWork + kCardWorkKind));
  const int32_t mode = int8_t(lbu(kWork + kWorkListMode));
  auto by_kind = [&](uint32_t index, uint32_t settings, uint32_t other) {
    return kind == 1 ? index : kind == 2 ? settings : other;
  };
  switch (target) {
    case 0x8003f700:
      line(0x800bc406, 0x8003f71c);
      choice(kSlotQuestion, kBlueHighlight, 0x8003f748, 0x8003f75c);
      title = false;
      break;
    case 0x8003f76c: {
      const int32_t d = int8_t(lbu(kWork + kWorkDelay));
      if (d < 1)
        line(0x800bc46b, 0x8003f7a4);
      else
        sb(kWork + kWorkDelay, uint32_t(d - 1));
      break;
    }
    case 0x8003f7ac:
      line(0x800bc4a3, 0x8003f7c8);
      choice(kRetryQuestion, kRedHighlight, 0x8003f7f0, 0x8003ff24);
      break;
    case 0x8003fa18:
      line(0x800bc518, 0x8003fa34);
      choice(kRetryQuestion, kRedHighlight, 0x8003fa5c, 0x8003ff24);
      break;
    case 0x8003fa70:
      pair(0x800bc4c0, 0x800bc4e5, 0x8003fa94);
      choice(kFormatQuestion, kRedHighlight, 0x8003fabc, 0x8003ff24);
      break;
    case 0x8003f904:
      line(0x800bc655, 0x8003f920);
      choice(kYesNoQuestion, kRedHighlight, 0x8003ff0c, 0x8003ff24);
      break;
    case 0x8003f804: ending_b(0x800bc481); break;
    case 0x8003f820: ending_b(0x800bc540); break;
    case 0x8003f874:
    case 0x8003fb9c: ending_b(0x800bc5fa); break;
    case 0x8003f8ac: ending_b(by_kind(0x800bc673, 0x800bc691, 0x800bc6b3)); break;
    case 0x8003f968: ending_b(0x800bc781); break;
    case 0x8003fad0: ending_b(0x800bc4c0); break;
    case 0x8003fc40: ending_b(0x800bc7ac); break;
    case 0x8003fe0c: ending_b(mode == 1 ? 0x800bc62b : mode == 2 ? 0x800bc612 : 0x800bc5fa); break;
    case 0x8003f83c: ending_d(0x800bc5a8, 0x800bc5c7); break;
    case 0x8003f890: ending_d(0x800bc567, 0x800bc58b); break;
    case 0x8003f984: ending_d(0x800bc6ce, 0x800bc751); break;
    case 0x8003f9a0: ending_d(by_kind(0x800bc6ee, 0x800bc712, 0x800bc735), 0x800bc751); break;
    case 0x8003fb24: ending_d(0x800bc8a2, 0x800bc8e0); break;
    case 0x8003fb40: ending_d(by_kind(0x800bc818, 0x800bc833, 0x800bc856), 0x800bc872); break;
    case 0x8003fec0: ending_d(0x800bc8c5, 0x800bc8e0); break;
    case 0x8003f858:
    case 0x8003faec: ending_e(0x800bc5df); break;
    case 0x8003f928: ending_e(kind != 0 ? 0x800bc7b8 : 0x800bc76a); break;
    case 0x8003f9fc: ending_e(0x800bc501); break;
    case 0x8003fb08:
    case 0x8003fc78: ending_e(0x800bc801); break;
    case 0x8003fc5c: ending_e(0x800bc76a); break;
    case 0x8003ff2c: ending_e(0x800bc919); break;
    case 0x8003fd1c:
      if (mode == 1) {
        ending_e(0x800bc93d);
      } else if (mode == 2) {
        ending_e(0x800bc955);
      } else {
        pair(0x800bc5df, kSecondLineCommon, 0x8003fd88);
        progress(buf);
      }
      break;
    case 0x8003fbb8:
      CALL_RA(tamain_800480fc, 0x8003fbe0, lw(kWork + kCardWorkBuffer), entry, x, y, page, b);
      title_dx = 160, title_dy = -32;
      break;
    case 0x8003fbe8:
      CALL_RA(tamain_80048488, 0x8003fc0c, entry, x, y, page, b);
      title_dx = 160, title_dy = -32;
      break;
    case 0x8003fc14:
      CALL_RA(tamain_80047aec, 0x8003fc38, entry, x, y, page, b);
      title_dx = 256, title_dy = 28;
      break;
    case 0x8003fc94: CALL_RA(tamain_80049988, 0x8003fcac, entry + 4, x, y, page, b); break;
    case 0x8003fcb4:
      CALL_RA(tamain_80049624, 0x8003fce8, entry + 4, x, y, page, b, uint32_t(mode), 1);
      title_dx = 160, title_dy = -32;
      break;
    case 0x8003fcf0:
      CALL_RA(tamain_8004a188, 0x8003fd14, entry + 4, x, y, page, b);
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
    const uint32_t text = lbu(kWork + kWorkCard) != 0 ? kTitleSecond : kTitleFirst;
    text_style(0x8003ff80, 0x8003ff88, 0x8003ff98);
    const int32_t w = int32_t(CALL_RA(tamain_80035f44, 0x8003ffa0, text));
    CALL_RA(tamain_80035e08, 0x8003ffc0, entry, uint32_t(x + title_dx - (w >> 1)), uint32_t(y + title_dy), text);
  }
  if (chose) {
    text_style(0x8003ffd0, 0x8003ffd8, 0x8003ffe8);
    const uint32_t text = lw(lw(kWork + kWorkDescriptions) + 4 * uint32_t(side));
    const int32_t w = int32_t(CALL_RA(tamain_80035f44, 0x80040000, text));
    const int32_t x0 = x - (w >> 1) + 160;
    CALL_RA(tamain_80035e08, 0x8004002c, entry, uint32_t(x0), uint32_t(y + 171), text);
    sw(at, point(x0, y + 175));
    sw(at + 4, point(x0 + w - 1, y + 187));
    CALL_RA(tamain_8006f4d0, 0x80040070, entry, at, bar | kSemiTransparent);
    CALL_RA(tamain_8006f570, 0x8004007c, entry, kPlainDrawMode);
  }
  CALL_RA(tamain_8003d8bc, 0x80040094, lw(kWork + kWorkDrawing), entry + kPictureEntries, x, y, b);
  const bool loading = lbu(kWork + kCardWorkLoad) == 1;
  CALL_RA(tamain_8003b74c, 0x800400f0, entry + kPanelEntries, x, y, 320, 240, b, 0, 0, 0, loading ? 0 : 63,
          loading ? 36 : 12, loading ? 95 : 0);
}

// A name keyboard's drawing for a page at (a1, a2), brightness the fifth
// argument: the keyboard under the name, through the HD hook.
void keyboard_page(CPU* cpu, uint32_t keyboard, uint32_t ra) {
  charge(cpu, 10);
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 24, .ra_at = 20}> f(cpu);
  ta_set_args(cpu, cpu->a0(), keyboard, cpu->a1() + 32, cpu->a2() + 48, b);
  cpu->ra() = ra;
  hook_stub(cpu, hook_card_keyboard, TA_SLOT(tamain_8003c958_orig), HookGate::kOffInBothModes);
  f.leave();
}

}  // namespace

// the card dialog's stub: the HD card screens' hook around its drawing
void tamain_8003f66c(CPU* cpu) {
  hook_stub(cpu, hook_card_dialog, TA_FN(tamain_8003f66c_orig), HookGate::kOffInBothModes);
}

// the card dialog into the entry a0 at (a1, a2), brightness the fifth
// argument; a3 goes on to the pages
void tamain_8003f66c_orig(CPU* cpu) {
  charge(cpu, 20);
  Dialog d{cpu, cpu->a0(), cpu->a3(), arg<4>(cpu), int32_t(cpu->a1()), int32_t(cpu->a2())};
  GuestFrame<{.size = 104, .ra_at = 96, .s_at = 64, .s_count = 8}> f(cpu);
  const uint32_t at = f.sp() + 16, buf = f.sp() + 48;
  const uint32_t s = lbu(kWork + kWorkState);
  if (s < kCardStates) {
    const uint32_t target = lw(kDialogTable + 4 * s);
    if (!d.block(target, buf)) {
      f.leave();
      rt_jump(cpu, target);
      return;
    }
  }
  d.common(at);
  f.leave();
}

// the settings slot name's keyboard page
void tamain_80048488(CPU* cpu) { keyboard_page(cpu, kSlotKeyboard, 0x800484b0); }

// the recording name's keyboard page
void tamain_8004a188(CPU* cpu) { keyboard_page(cpu, kEntryKeyboard, 0x8004a1b0); }

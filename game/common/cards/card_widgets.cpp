// The card screens' widgets: the card question's choice input and the
// two-way choice's drawing, the settings lists' status line and the page of
// the block count of a new card file of recordings.
#include "game/common/support/case_table.h"
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_work.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/text/text_lib.h"

namespace {

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kPlainDrawMode = 0x200;
constexpr uint32_t kGlyphsOpaque = 0;

// The choice's boxes: each 96 by 16, touching at the centre; the slide of
// 160 pixels over its 12 frames.
constexpr int32_t kBoxWidth = 96, kBoxBottom = 15;
constexpr int32_t kSlideSpan = 160;
constexpr uint32_t kBlueHighlight = 1;
constexpr uint32_t kPulseBlue = 2;

// The block page's digits and arrows.
constexpr int32_t kTwoDigits = 10, kLeftArrowFrom = 3;

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }
// A text position as the callers pass it: the low 16 bits, signed.
uint32_t pos16(int32_t v) { return uint32_t(int32_t(int16_t(v))); }

// A rectangle's two corners in the stack words at `at`.
void corners(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  sw(at, point(x0, y0));
  sw(at + 4, point(x1, y1));
}

}  // namespace

namespace card {

// The card question's choice input: ChoiceRecord a1 with the controller
// record a0; v0 the choice input's, its back (-2) only while the question
// lets it through, else -1.
void choice_poll(CPU* cpu, const CardCode& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t r = lib_call_ra(cpu, lib.menu->choice_input, lib.choice_input_ra, cpu->a1(), cpu->a0());
  if (r == kListBack && lbu(lib.card_work + kWorkMayCancel) == 0) r = kListNothing;
  f.leave();
  ret(cpu, r);
}
TA_LIB_COPIES(card::choice_poll, tamain_8003dbcc, taos_80014dd0);

// The two-way choice: ChoiceRecord a1 centred on a2 from the top a3 into
// the entry a0 at brightness stack +16; stack +20 = 1 pulses the chosen box
// blue (else red), stack +24 = 0 slides in from the right (else the left),
// stack +28 = 0 puts the heading above the boxes (else below). Each drawing
// takes one of the 12 frames of the slide and fade; the highlight shows
// once it has settled.
void choice_draw(CPU* cpu, const CardCode& lib) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), rec = cpu->a1();
  const int32_t cx = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const int32_t b = int32_t(arg<4>(cpu));
  const uint32_t kind = arg<5>(cpu), from_left = arg<6>(cpu), below = arg<7>(cpu);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 24, .s_count = 6}> f(cpu);
  const uint32_t at = f.sp() + 16;
  const TextLib& text = *lib.menu->text;
  const FrameLib& frame = *lib.menu->frame;

  int32_t c = int8_t(lbu(rec + kChoiceCounter));
  if (c > 0) sb(rec + kChoiceCounter, uint32_t(--c));
  const int32_t slide = c * kSlideSpan / int32_t(kChoiceSlideFrames);
  const int32_t x = from_left == 0 ? cx + slide : cx - slide;
  const int32_t level = (b >> 1) * (int32_t(kChoiceSlideFrames) - c) / int32_t(kChoiceSlideFrames);

  lib_call(cpu, text.set_colour, (uint32_t(level) & 0xFF) * kGrey);
  lib_call(cpu, text.font_size, 1u);
  lib_call(cpu, text.set_command, kGlyphsOpaque);
  const uint32_t heading = lw(rec + kChoiceTitle);
  int32_t w = int32_t(lib_call(cpu, text.width, 1u, heading));
  lib_call_ra(cpu, text.draw_string, lib.choice_heading_ra, entry, pos16(x - (w >> 1)),
              pos16(below == 0 ? y - 12 : y + 20), heading);
  const uint32_t left = lw(rec + kChoiceLabel0);
  w = int32_t(lib_call(cpu, text.width, 1u, left));
  lib_call_ra(cpu, text.draw_string, lib.choice_label_ras[0], entry, pos16(x - ((w + kBoxWidth) >> 1)), pos16(y + 3),
              left);
  const uint32_t right = lw(rec + kChoiceLabel1);
  w = int32_t(lib_call(cpu, text.width, 1u, right));
  lib_call_ra(cpu, text.draw_string, lib.choice_label_ras[1], entry, pos16(x + ((kBoxWidth - w) >> 1)), pos16(y + 3),
              right);

  const uint32_t edge = (uint32_t((level * 51) >> 7) & 0xFF) * kGrey;
  corners(at, x - kBoxWidth, y, x - 1, y + kBoxBottom);
  lib_call(cpu, frame.outline, entry, at, edge);
  corners(at, x, y, x + kBoxWidth - 1, y + kBoxBottom);
  lib_call(cpu, frame.outline, entry, at, edge);
  if (c == 0) {
    const uint32_t v = lib_call(cpu, lib.menu->pulse_level, kPulseBlue, uint32_t(b)) & 0xFF;
    if (int8_t(lbu(rec + kChoiceSide)) != 0)
      corners(at, x, y, x + kBoxWidth - 1, y + kBoxBottom);
    else
      corners(at, x - kBoxWidth, y, x - 1, y + kBoxBottom);
    lib_call(cpu, frame.fill_rect, entry, at, kind == kBlueHighlight ? v << 16 : v);
  }
  corners(at, x - kBoxWidth, y, x + kBoxWidth - 1, y + kBoxBottom);
  lib_call(cpu, frame.fill_rect, entry, at, kSemiTransparent);
  lib_call(cpu, frame.draw_mode, entry, kPlainDrawMode);
  f.leave();
}
TA_LIB_COPIES(card::choice_draw, tamain_80046b84_orig, taos_8001f320);

}  // namespace card

namespace {

constexpr uint32_t kStatusCases = 6;

// The status line's case table: the record's, or the one run of six words
// each naming one of its case blocks in the copy's search range.
uint32_t status_case_table(const CardCode& lib) {
  if (lib.status_cases != 0) return lib.status_cases;
  const uint32_t* c = lib.status_at;
  return find_case_run("the card status line's case table", {c[0], c[1], c[2], c[3], c[4], c[5]}, kStatusCases,
                       lib.status_search[0], lib.status_search[1]);
}

}  // namespace

namespace card {

// The settings lists' status line of row status a3, centred on a1 two
// pixels above a2 (the shifted text draws it at a2) into the entry a0, in
// the caller's font and colour. The executable's case table picks the text
// of statuses -2 to 3; any other status takes the last case.
void status_line(CPU* cpu, const CardCode& lib) {
  charge(cpu, 16);
  const uint32_t k = cpu->a3() + 2;
  const uint32_t target = k < kStatusCases ? lw(status_case_table(lib) + 4 * k) : lib.status_at[5];
  int which = -1;
  for (int i = 0; i < 6; ++i)
    if (lib.status_at[i] == target) which = i;
  if (which < 0) {
    rt_jump(cpu, target);
    return;
  }
  uint32_t text = lib.status_texts[which];
  const bool deleting = lbu(lib.delete_held) != 0;
  if (which == 3 && deleting) text = lib.status_deleting[0];
  if (which == 5 && deleting) text = lib.status_deleting[1];
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const int32_t w = int32_t(lib_call(cpu, lib.menu->title_width, text));
  lib_call(cpu, lib.menu->shifted_text, entry, uint32_t(x - (w >> 1)), uint32_t(y - 2), text);
  f.leave();
}
TA_LIB_COPIES(card::status_line, tamain_80047290, taos_8001fa2c);

// The page of a new card file's size: its two message lines, the block
// count centred under them and, while the menus' blink is on, an arrow on
// each side the count can still move to; origin (a1, a2), entry a0,
// brightness stack +16.
void block_page(CPU* cpu, const CardCode& lib) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  const uint32_t digits = f.sp() + 24;
  for (uint32_t i = 0; i < 4; ++i) sb(digits + i, lbu(lib.block_digits + i));
  const TextLib& text = *lib.menu->text;

  lib_call(cpu, lib.message_pair, entry, uint32_t(x), uint32_t(y), lib.block_texts[0], lib.block_texts[1], b);
  const int32_t n = int8_t(lbu(lib.block_count));
  if (n >= kTwoDigits) {
    sb(digits, '1');
    sb(digits + 1, uint32_t(n + '0' - kTwoDigits));
  } else {
    sb(digits, uint32_t(n + '0'));
  }
  lib_call(cpu, text.set_command, kGlyphsOpaque);
  lib_call(cpu, text.set_colour, ((b >> 1) & 0xFF) * kGrey);
  lib_call(cpu, text.font_size, 2u);
  const int32_t w = int32_t(lib_call(cpu, text.width, 2u, digits));
  lib_call(cpu, text.draw_string, entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y + 150), digits);
  if (lbu(lib.menu->blink_bit) != 0) {
    const uint32_t c = lib_call(cpu, lib.menu->palette_colour, 0u, b);
    if (n >= kLeftArrowFrom) lib_call(cpu, lib.menu->arrow_left, entry, uint32_t(x + 138), uint32_t(y + 158), c);
    if (n < int8_t(lbu(lib.block_limit)))
      lib_call(cpu, lib.menu->arrow_right, entry, uint32_t(x + 182), uint32_t(y + 158), c);
  }
  f.leave();
}
TA_LIB_COPIES(card::block_page, tamain_80049988, taos_80022124);

}  // namespace card

// The car-settings page's sliders: a window of V rows of the slider list
// around the cursor, sliding by one row over 8 frames whenever the window
// moves, with blinking scroll arrows; and one slider: its label over a
// strip, a box with the value and its unit, and an 80-pixel track with a
// marker at the value, in focus colours under the cursor.
#include "game/hooks/prerace.h"
#include "game/tamain/settings/slider_record.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr int32_t kRowHeight = 24, kSlideStep = 3, kSlideFrames = 8;
constexpr uint32_t kBlink = 0x80091b85;    // byte: the arrows show while it is set
constexpr uint32_t kArrowPalette = 2;
constexpr uint32_t kArrowMode = 0x220;

// The track sprite's words and its page bits (the executable's data).
constexpr uint32_t kTrackTexture = 0x800923f4, kTrackSize = 0x800923f0, kTrackPage = 0x800923e9;
constexpr uint32_t kModulated = 0x01000000;
constexpr int32_t kTrackSpan = 79;
constexpr uint32_t kMarkerPalette = 3, kBoxPalette = 4;
constexpr uint32_t kLabelSize = 2;

uint32_t grey(uint32_t v) { return (v & 0xFF) * 0x010101; }
uint32_t pt(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

// The first row of the window for a cursor: the cursor half a window down,
// the window kept inside the list (a list shorter than its rows from item 0).
int32_t window_start(int32_t cursor, int32_t half, int32_t rows, int32_t count) {
  int32_t first = cursor < half ? 0 : cursor - half;
  if (count < first + rows) first = count - rows;
  return first < 0 ? 0 : first;
}

// A rectangle's two corners into a stack pair at `at`.
uint32_t corners(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  sw(at, pt(x0, y0));
  sw(at + 4, pt(x1, y1));
  return at;
}

}  // namespace

// one slider a1 at (a1, a2) into the entries a0 and a0 + 4 at level L (sp +
// 16), in focus colours when sp + 20 is non-zero: the marker and the track
// (a slider with a range), the focus line and the filled boxes (in focus),
// the value, the label centred over its strip, the bar and the outlines
void tamain_8004d998_orig(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t level = arg<4>(cpu), focus = arg<5>(cpu);
  GuestFrame<{.size = 96, .ra_at = 88, .s_at = 56, .s_count = 8}> f(cpu);
  const uint32_t entry = cpu->a0(), item = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t strip = f.sp() + 32, box = f.sp() + 40, work = f.sp() + 48;
  corners(strip, x, y + 17, x + 71, y + 22);
  corners(box, x + 72, y, x + 287, y + 22);
  const int32_t low = int16_t(lhu(item + kSliderLow)), high = int16_t(lhu(item + kSliderHigh));
  const int32_t value = int16_t(lhu(item + kSliderCurrent));
  const int32_t range = high - low;
  if (range > 0) {
    const int32_t p = (value - low) * kTrackSpan / range;
    const uint32_t colour = CALL_RA(tamain_80035360, kCallRa, kMarkerPalette, level);
    CALL_RA(tamain_8006f4d0, kCallRa, entry, corners(work, x + 189 + p, y + 12, x + 191 + p, y + 17), colour);
    CALL_RA(tamain_8007069c, kCallRa, entry + 4, pt(x + 166, y + 4), lw(kTrackTexture), lw(kTrackSize),
            grey(level / 2) | kModulated);
    CALL_RA(tamain_8006f570, kCallRa, entry + 4, lbu(kTrackPage) | kArrowMode);
  }
  uint32_t label_colour, outline, fill = 0;
  if (focus != 0) {
    const uint32_t c = CALL_RA(tamain_800355d0, kCallRa, 0u, level);
    label_colour = (c >> 1) & 0xFF;
    if (range > 0) CALL_RA(tamain_8006f4d0, kCallRa, entry, corners(work, x + 190, y + 14, x + 269, y + 15), c & 0xFF);
    fill = CALL_RA(tamain_80035360, kCallRa, kBoxPalette, level / 4);
    CALL_RA(tamain_8006f4d0, kCallRa, entry + 4, strip, fill);
    CALL_RA(tamain_8006f4d0, kCallRa, entry + 4, box, fill);
    outline = CALL_RA(tamain_80035360, kCallRa, kBoxPalette, level);
  } else {
    label_colour = grey(level / 2);
    outline = grey(level);
  }
  CALL_RA(tamain_800439d8, kCallRa, entry, uint32_t(x + 134), uint32_t(y + 3), level,
          uint32_t(value - int16_t(lhu(item + kSliderShownFrom))), uint32_t(int8_t(lbu(item + kSliderDecimals))),
          lbu(item + kSliderUnit) >> 4);
  const uint32_t label = lw(item + kSliderLabel);
  const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, kLabelSize, label, 0u));
  CALL_RA(tamain_8006c854, kCallRa, label_colour);
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x + 36 - (w >> 1)), uint32_t(y), label, 0u);
  CALL_RA(tamain_8006f4d0, kCallRa, entry, corners(work, x + 1, y + 18, x + 286, y + 21), fill);
  CALL_RA(tamain_8006f604, kCallRa, entry, strip, outline);
  CALL_RA(tamain_8006f604, kCallRa, entry, box, outline);
  f.leave();
}

// The slider's entry: the HD pre-race page notes each slider (both
// preservation modes run the body alone).
void tamain_8004d998(CPU* cpu) {
  hook_stub(cpu, hook_parts_slider, tamain_8004d998_orig, HookGate::kOffInBothModes);
}

// the slider list a1 at (a2, a3) into the entry a0 at level L (sp + 20): its
// window of rows around the cursor, sliding a row over 8 frames when the
// window moved (the rows fading out and in), the scroll arrows while the
// blink is on
void tamain_8004dd48(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t level = arg<5>(cpu);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  const uint32_t entry = cpu->a0(), list = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  CALL_RA(tamain_8006c840, kCallRa, 0u);
  CALL_RA(tamain_8006c770, kCallRa, kLabelSize);
  const int32_t rows = int8_t(lbu(list + kSliderListShown)), half = rows / 2;
  const int32_t count = int8_t(lbu(list + kSliderListCount));
  const int32_t cursor = int8_t(lbu(list + kSliderListCursor));
  const int32_t first = window_start(cursor, half, rows, count);
  const int32_t before = window_start(int8_t(lbu(list + kSliderListPrevCursor)), half, rows, count);
  if (before != first) {
    sb(list + kSliderListScroll, uint32_t(before < first ? kScrollUp : kScrollDown));
    sb(list + kSliderListFrames, kSlideFrames);
  }
  int32_t start = first, end = first + rows < count ? first + rows : count;
  int32_t row_y = y, outgoing = -1, incoming = -1, m = 0;
  int32_t state = int8_t(lbu(list + kSliderListScroll));
  if (state != 0) {
    m = int8_t(lbu(list + kSliderListFrames)) - 1;
    sb(list + kSliderListFrames, uint32_t(m));
    if (m < 1) {
      sb(list + kSliderListScroll, 0);
      sb(list + kSliderListFrames, 0);
      state = 0;
    } else if (state == kScrollUp) {
      start = first - 1;
      row_y = y - (kRowHeight - kSlideStep * m);
      outgoing = first - 1;
      incoming = end - 1;
    } else if (state == kScrollDown) {
      outgoing = end;
      end = end + 1;
      row_y = y - kSlideStep * m;
      incoming = first;
    }
  }
  if (lbu(kBlink) != 0) {
    const uint32_t colour = CALL_RA(tamain_80035360, kCallRa, kArrowPalette, level);
    if (start != 0) CALL_RA(tamain_8003b580, kCallRa, entry, uint32_t(x + 36), uint32_t(y - 8), colour);
    if (end != count)
      CALL_RA(tamain_8003b5c8, kCallRa, entry, uint32_t(x + 36), uint32_t(y + kRowHeight * rows + 8), colour);
    CALL_RA(tamain_8006f570, kCallRa, entry, kArrowMode);
  }
  const uint32_t items = lw(list + kSliderListRecords);
  const uint32_t fade = uint32_t(m * 255) >> 3;
  for (int32_t i = start; i < end; ++i) {
    uint32_t l = level;
    if (state != 0 && i == outgoing) l = fade;
    if (state != 0 && i == incoming) l = 255 - fade;
    CALL_RA(tamain_8004d998, kCallRa, entry, items + kSliderSize * uint32_t(i), uint32_t(x), uint32_t(row_y), l,
            uint32_t(i == cursor));
    row_y += kRowHeight;
    loop_edge(cpu, 20, 0x8004dd48);
  }
  f.leave();
}

// The menus' list records and their inputs: the GenMenu operations and its
// list input with the cursor step and the menu sound, the SelectList input,
// drawer and item, and the two-way ChoiceRecord's resets and input.
#include "game/common/engine/frame_lib.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/sound/sound_lib.h"
#include "game/common/text/text_lib.h"
#include "game/common/engine/text_state.h"

namespace {

constexpr uint32_t kBtnUp = 0x0010, kBtnRight = 0x0020, kBtnDown = 0x0040, kBtnLeft = 0x0080;
constexpr uint32_t kBtnConfirm = 0x6000, kBtnBack = 0x9000;

// The menu sound's level and centre position.
constexpr uint32_t kFxLevel = 0x4000, kFxCentre = 0x40;

constexpr uint32_t kArrowGap = 12;
constexpr uint32_t kGrey = 0x010101;

// SelectList item kinds, and the labelled image's font size.
enum : uint32_t { kSlideScaled = 0, kSlideImage = 1, kSlideLabelled = 2 };
constexpr uint32_t kSlideLabelSize = 2;
constexpr uint32_t kDrawModeFlags = 0x220;

int32_t sbyte(uint32_t addr) { return int8_t(lbu(addr)); }

// plays front-end effect n at the menus' level, centred
void effect_direct(CPU* cpu, const MenuLib& lib, uint32_t n) {
  lib_call(cpu, lib.sounds->play_indexed, n, kFxLevel, kFxCentre, 0u);
}

uint32_t sel_item(uint32_t list, int32_t i) { return lw(list + kSelItems) + kSelItemSize * uint32_t(i); }
bool sel_unreachable(uint32_t list, int32_t i) { return lbu(sel_item(list, i) + kSelItemKind) & kItemUnselectable; }

}  // namespace

namespace menu {

// the menu sound: front-end effect a0 at full level, centred; it keeps no
// state, so it also serves the queued effects outside a screen run
void effect(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 8);
  uint32_t n = cpu->a0();
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  effect_direct(cpu, lib, n);
  f.leave();
}
TA_LIB_COPIES(menu::effect, taos_8001409c, tamain_80035740);

// The cursor step: position a1 of a2 moved back on a button of a3 and on
// forward on one of stack +16 in the buttons a0, each with the sound at
// stack +20 (none when negative), wrapping at the ends when stack +24 is
// non-zero; v0 = the new position.
void cursor_step(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 30);
  uint32_t buttons = cpu->a0(), back = cpu->a3(), forward = arg<4>(cpu);
  int32_t v = int32_t(cpu->a1()), count = int32_t(cpu->a2());
  int32_t sound = int32_t(arg<5>(cpu));
  bool wrap = arg<6>(cpu) != 0;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (buttons & back) {
    if (sound >= 0) lib_call(cpu, lib.effect, uint32_t(sound));
    if (--v < 0) v = wrap ? count - 1 : 0;
  }
  if (buttons & forward) {
    if (sound >= 0) lib_call(cpu, lib.effect, uint32_t(sound));
    if (++v >= count) v = wrap ? 0 : count - 1;
  }
  f.leave();
  ret(cpu, uint32_t(v));
}
TA_LIB_COPIES(menu::cursor_step, taos_80013fcc, tamain_80035670);

// The list input on GenMenu a0 with the controller record a1: -2 for back,
// the cursor for a confirm on a selectable item, else the cursor moved with
// up and down and their auto-repeat and -1.
void list_input(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 30);
  uint32_t menu = cpu->a0(), pad = cpu->a1();
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  sb(menu + kGenPrevCursor, lbu(menu + kGenCursor));
  uint32_t pressed = lhu(pad + kPadPressed);
  if (pressed & kBtnBack) {
    f.leave();
    ret(cpu, kListBack);
    return;
  }
  if (pressed & kBtnConfirm) {
    int32_t c = sbyte(menu + kGenCursor);
    uint32_t item = lw(menu + kGenItems) + kGenItemSize * uint32_t(c);
    if (!(lbu(item + kGenItemKind) & kItemUnselectable)) {
      f.leave();
      ret(cpu, uint32_t(c));
      return;
    }
    lib_call(cpu, lib.effect, kFxRefused);
  }
  uint32_t c = lib_call(cpu, lib.cursor_step, lhu(pad + kPadRepeat) | pressed, uint32_t(sbyte(menu + kGenCursor)),
                        uint32_t(sbyte(menu + kGenCount)), kBtnUp, kBtnDown, kFxStep,
                        uint32_t(sbyte(menu + kGenWrap)));
  sb(menu + kGenCursor, c);
  f.leave();
  ret(cpu, kListNothing);
}
TA_LIB_COPIES(menu::list_input, taos_80022af0_orig, tamain_8003b91c_orig);

// The two-direction list input on SelectList a0 with the controller record
// a1: while a slide runs it only counts the slide's frames; else the cursor
// for a confirm, -2 for back, or a step back or forward over the unreachable
// items with wrapping, starting a slide: -3 when the cursor moved, else -1.
void select_input(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 30);
  uint32_t list = cpu->a0(), pad = cpu->a1();
  if (lbu(list + kSelFlash) != 0) {
    int32_t frame = sbyte(list + kSelFlashCount) + 1;
    sb(list + kSelFlashCount, uint32_t(frame));
    if (frame > kSelSlideFrames - 1) {
      sb(list + kSelFlash, 0);
      sb(list + kSelFlashCount, 0);
    }
    ret(cpu, kListNothing);
    return;
  }
  sb(list + kSelPrevCursor, lbu(list + kSelCursor));
  uint32_t pressed = lhu(pad + kPadPressed);
  if (pressed & kBtnConfirm) {
    ret(cpu, uint32_t(sbyte(list + kSelCursor)));
    return;
  }
  if (pressed & kBtnBack) {
    ret(cpu, kListBack);
    return;
  }
  uint32_t any = pressed | lhu(pad + kPadRepeat);
  uint32_t mode = lbu(list + kSelMode) & kSelModeBits;
  bool upright = mode == kSelModeUpDown;
  bool back = any & (upright ? kBtnUp : kBtnLeft), forward = any & (upright ? kBtnDown : kBtnRight);
  if (back && forward) {
    ret(cpu, kListNothing);
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t count = sbyte(list + kSelCount);
  int32_t sel = sbyte(list + kSelCursor);
  if (back) {
    effect_direct(cpu, lib, kFxSideStep);
    if (mode == kSelModeSideways) sb(list + kSelFlash, 1);
    if (mode == kSelModeUpDown) sb(list + kSelFlash, 3);
    do {
      sel = int8_t(sel - 1);
      if (sel < 0) sel = int8_t(count - 1);
      loop_edge(cpu, 8, 0x80023da4);
    } while (sel_unreachable(list, sel));
  } else if (forward) {
    effect_direct(cpu, lib, kFxSideStep);
    if (mode == kSelModeSideways || mode == kSelModeUpDown) {
      sb(list + kSelFlash, mode == kSelModeSideways ? 2 : 4);
      sb(list + kSelFlashCount, 0);
    }
    do {
      sel = int8_t(sel + 1);
      if (sel >= count) sel = 0;
      loop_edge(cpu, 8, 0x80023da4);
    } while (sel_unreachable(list, sel));
  }
  sb(list + kSelCursor, uint32_t(sel));
  f.leave();
  ret(cpu, sel != sbyte(list + kSelPrevCursor) ? kListMoved : kListNothing);
}
TA_LIB_COPIES(menu::select_input, taos_80023da4, tamain_80040ee0);

// The SelectList drawer: a0 = the SlideLayout it fills, a1 = entry, a2 =
// SelectList, a3 = x of the centre, stack +16 its y, +20 brightness, +24 bit
// 0 allows the arrows. The current item, and during a slide the leaving one,
// at their slide positions and levels; the arrows while the list stands.
void select_draw(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 60);
  uint32_t layout = cpu->a0(), entry = cpu->a1(), list = cpu->a2();
  int32_t cx = int32_t(cpu->a3()), cy = int32_t(arg<4>(cpu));
  int32_t b = int32_t(arg<5>(cpu));
  uint32_t flags = arg<6>(cpu);
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  uint32_t colour = lib_call(cpu, lib.palette_colour, 0u, uint32_t(b));
  int32_t w = int16_t(lhu(list + kSelWidth)), h = int16_t(lhu(list + kSelHeight));
  int32_t px = cx, py = cy, sx = cx, sy = cy;
  int32_t level = b, old_level = 0;
  sb(layout + kSlideLeaving, 0xFF);
  int32_t kind = sbyte(list + kSelFlash);
  if (kind == 0) {
    uint32_t mode = lbu(list + kSelMode);
    if (!(mode & kSelModePageOpen) && lbu(lib.blink_bit) != 0 && (flags & 1)) {
      mode &= kSelModeBits;
      if (mode == kSelModeSideways) {
        lib_call(cpu, lib.arrow_left, entry, uint32_t(cx - (w >> 1) - int32_t(kArrowGap)), uint32_t(cy), colour);
        lib_call(cpu, lib.arrow_right, entry, uint32_t(cx + (w >> 1) + int32_t(kArrowGap)), uint32_t(cy), colour);
      } else if (mode == kSelModeUpDown) {
        lib_call(cpu, lib.arrow_up, entry, uint32_t(cx), uint32_t(cy - (h >> 1) - int32_t(kArrowGap)), colour);
        lib_call(cpu, lib.arrow_down, entry, uint32_t(cx), uint32_t(cy + (h >> 1) + int32_t(kArrowGap)), colour);
      }
      lib_call(cpu, lib.frame->draw_mode, entry, kDrawModeFlags);
    }
  } else {
    sb(layout + kSlideLeaving, lbu(list + kSelPrevCursor));
    int32_t t = sbyte(list + kSelFlashCount);
    auto d = [&](int32_t n) { return int32_t(quot_s(uint32_t(t * n), kSelSlideFrames)); };
    switch (kind) {
      case 1: px = cx + d(w), sx = px - w; break;
      case 2: px = cx - d(w), sx = px + w; break;
      case 3: py = cy + d(h), sy = py - h; break;
      case 4: py = cy - d(h), sy = py + h; break;
      default: break;
    }
    if (kind >= 1 && kind <= 4) old_level = int32_t(quot_s(uint32_t((kSelSlideFrames - t) * b), kSelSlideFrames));
    lib_call(cpu, lib.slide_item, entry, sel_item(list, sbyte(list + kSelPrevCursor)), uint32_t(px), uint32_t(py),
             uint32_t(old_level >> 1), 0u);
    level = int32_t(quot_s(uint32_t(t * 255), kSelSlideFrames));
  }
  lib_call(cpu, lib.slide_item, entry, sel_item(list, sbyte(list + kSelCursor)), uint32_t(sx), uint32_t(sy),
           uint32_t(level >> 1), 1u);
  sh(layout + kSlideCurX, uint32_t(sx));
  sh(layout + kSlideCurY, uint32_t(sy));
  sb(layout + kSlideCurLevel, uint32_t(level));
  sh(layout + kSlideOldX, uint32_t(px));
  sh(layout + kSlideOldY, uint32_t(py));
  sb(layout + kSlideOldLevel, uint32_t(old_level));
  sb(layout + kSlideCurrent, lbu(list + kSelCursor));
  f.leave();
}
TA_LIB_COPIES(menu::select_draw, taos_8002417c, tamain_800412b8);

// Draws SelectList item a1 into the ordering-table entry a0, centred on
// (a2, a3), at the brightness level at stack +16: an image at its scale, an
// image, or an image with its text beside it.
void slide_item(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0(), item = cpu->a1();
  const int32_t cx = int16_t(cpu->a2()), cy = int16_t(cpu->a3());
  const uint32_t level = arg<4>(cpu);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 24, .s_count = 5}> f(cpu);
  const uint32_t kind = lbu(item + kSelItemKind) & kItemKindBits;
  const uint32_t image = lw(item + kSelItemSprite);
  const int32_t half_w = int32_t(lhu(image + kImageWidth) >> 1);
  const int32_t half_h = int32_t(lhu(image + kImageHeight) >> 1);
  if (kind == kSlideImage) {
    lib_call(cpu, lib.image, image, entry, uint32_t(cx - half_w), uint32_t(cy - half_h), level);
  } else if (kind == kSlideScaled) {
    // The offsets scale with the image, so it stays centred.
    const int32_t scale = int32_t(lw(item + kSelItemExtra));
    lib_call(cpu, lib.scaled_sprite, image, entry, uint32_t(cx - ((half_w * scale) >> 7)),
             uint32_t(cy - ((half_h * scale) >> 7)), level, uint32_t(scale));
  } else if (kind == kSlideLabelled) {
    // Image and text side by side, the pair centred, their tops level.
    const uint32_t text = lw(item + kSelItemExtra);
    lib_call(cpu, lib.text->set_colour, (level & 0xFF) * kGrey);
    lib_call(cpu, lib.text->font_size, kSlideLabelSize);
    lib_call(cpu, lib.text->set_command, kGlyphSemi);
    const int32_t width = int32_t(lib_call(cpu, lib.text_width, kSlideLabelSize, text));
    const int32_t w = int32_t(lhu(image + kImageWidth));
    const int32_t left = cx - ((width + w) >> 1), top = cy - half_h;
    lib_call(cpu, lib.draw_text, entry, uint32_t(left + w), uint32_t(top), text);
    lib_call(cpu, lib.image, image, entry, uint32_t(left), uint32_t(top), level);
  }
  f.leave();
}
TA_LIB_COPIES(menu::slide_item, tamain_80041118, taos_80023fdc);

// resets GenMenu a0: cursor, previous cursor and slide direction 0 (the
// slide step stays)
void gen_reset(CPU* cpu, const MenuLib&) {
  charge(cpu, 4);
  uint32_t menu = cpu->a0();
  sb(menu + kGenCursor, 0);
  sb(menu + kGenPrevCursor, 0);
  sb(menu + kGenSlideDir, 0);
}
TA_LIB_COPIES(menu::gen_reset, taos_80022a18_orig, tamain_8003b844);

// The two-way choice's input on ChoiceRecord a0 with the controller record
// a1: nothing while it slides in; left and right pick a side with a sound
// each; the side for a confirm, -2 for back (over a confirm), else -1.
void choice_input(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 24);
  uint32_t rec = cpu->a0(), pad = cpu->a1();
  if (sbyte(rec + kChoiceCounter) > 0) {
    ret(cpu, kListNothing);
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t pressed = lhu(pad + kPadPressed), any = pressed | lhu(pad + kPadRepeat);
  if (any & kBtnLeft) {
    effect_direct(cpu, lib, kFxStep);
    sb(rec + kChoiceSide, 0);
  }
  if (any & kBtnRight) {
    effect_direct(cpu, lib, kFxStep);
    sb(rec + kChoiceSide, 1);
  }
  uint32_t r = kListNothing;
  if (pressed & kBtnConfirm) r = uint32_t(sbyte(rec + kChoiceSide));
  if (pressed & kBtnBack) r = kListBack;
  f.leave();
  ret(cpu, r);
}
TA_LIB_COPIES(menu::choice_input, taos_8001f258, tamain_80046abc);

}  // namespace menu

// sets GenMenu a0's cursor to a1 held to 0 .. count - 1, keeping the
// previous one
void tamain_8003b8b4(CPU* cpu) {
  charge(cpu, 10);
  uint32_t menu = cpu->a0();
  int32_t c = int32_t(cpu->a1());
  sb(menu + kGenPrevCursor, lbu(menu + kGenCursor));
  if (c < 0) c = 0;
  int32_t count = sbyte(menu + kGenCount);
  if (c >= count) c = count - 1;
  sb(menu + kGenCursor, uint32_t(c));
}
TA_COPIES(tamain_8003b8b4, taos_80022a88);

// keeps GenMenu a0's cursor as its previous one
void tamain_8003b8e4(CPU* cpu) {
  charge(cpu, 3);
  sb(cpu->a0() + kGenPrevCursor, lbu(cpu->a0() + kGenCursor));
}
TA_COPIES(tamain_8003b8e4, taos_80022ab8);

// GenMenu a0's height in pixels: its visible rows and the gaps between them
void tamain_8003b8f0(CPU* cpu) {
  charge(cpu, 9);
  uint32_t menu = cpu->a0();
  int32_t rows = sbyte(menu + kGenRows);
  ret(cpu, uint32_t(rows * sbyte(menu + kGenRowHeight) + (rows - 1) * sbyte(menu + kGenRowGap)));
}
TA_COPIES(tamain_8003b8f0, taos_80022ac4);

// resets SelectList a0: cursor, previous cursor and slide 0 (the slide's
// frame stays)
void tamain_80040e8c(CPU* cpu) {
  charge(cpu, 4);
  uint32_t list = cpu->a0();
  sb(list + kSelCursor, 0);
  sb(list + kSelPrevCursor, 0);
  sb(list + kSelFlash, 0);
}
TA_COPIES(tamain_80040e8c, taos_80023d50);

// resets ChoiceRecord a0 to its first side, sliding in again; v0 = 12
void tamain_80046a8c(CPU* cpu) {
  charge(cpu, 4);
  sb(cpu->a0() + kChoiceSide, 0);
  sb(cpu->a0() + kChoiceCounter, kChoiceSlideFrames);
  ret(cpu, kChoiceSlideFrames);
}
TA_COPIES(tamain_80046a8c, taos_8001f228);

// resets ChoiceRecord a0 to its second side, sliding in again; v0 = 12
void tamain_80046a9c(CPU* cpu) {
  charge(cpu, 4);
  sb(cpu->a0() + kChoiceSide, 1);
  sb(cpu->a0() + kChoiceCounter, kChoiceSlideFrames);
  ret(cpu, kChoiceSlideFrames);
}
TA_COPIES(tamain_80046a9c, taos_8001f238);

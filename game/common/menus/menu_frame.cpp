// The menu screen run: the screen stack on MenuWork, the four frame routines
// the frame-loop runner calls (logic, exit test, draw, frame end), the slides
// between screens, the controller read, the screen drawer, the screen task's
// start, the base and closing screens and the menu music start.
#include "game/common/engine/cd_engine.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/maths/math_lib.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_sprite_entry.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/sdk/pad/pad_module.h"
#include "game/common/text/text_lib.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kStackFull = 15;
constexpr uint32_t kScreenWidth = 320, kScreenHeight = 240;
constexpr uint32_t kStepX = 27, kStepY = 12;
constexpr uint32_t kRunCountdown = 24;
constexpr uint32_t kFrameStyleDefault = 4;
constexpr uint32_t kPulseLast = 16, kBlinkLast = 32;
constexpr uint32_t kBtnStart = 0x0008;
constexpr uint32_t kMenuEntries = 4097;

// Stack actions the base and closing screens return.
constexpr uint32_t kResultStartPushed = 3, kResultEndRun = 7;

// The bottom-bar style's pieces: the guide row and extra sprite at y 208,
// the extra sprite's entry, the guide's type of pad.
constexpr uint32_t kBarY = 208, kGuideEntry = 4;
constexpr uint32_t kGuideColour = 0x808080, kBarLineColour = 0x333333;
constexpr uint32_t kGuideRowsShifted = 0x10, kGuideModeBits = 15, kGuideModes = 5;
constexpr uint32_t kPadTypeAnalog = 0x20;

uint32_t current(const MenuLib& lib) { return lw(lib.menu_cell); }
int32_t top_of(uint32_t mw) { return int32_t(int8_t(lbu(mw + kMenuTop))); }
uint32_t top_screen(uint32_t mw) { return lw(mw + kMenuStack + 4 * uint32_t(top_of(mw))); }

// calls a handler word of a descriptor through the call-through routine
uint32_t call_handler(CPU* cpu, const MenuLib& lib, uint32_t routine) {
  return lib_call(cpu, lib.call_through, routine);
}

// The index of a case address among the known ones, or n.
template <size_t N>
uint32_t case_of(const uint32_t (&known)[N], uint32_t target) {
  for (uint32_t k = 0; k < N; ++k)
    if (known[k] == target) return k;
  return N;
}

// A rectangle's two corner words at the frame's scratch place, for the
// filled-rectangle routine.
uint32_t corners(CPU* cpu, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  uint32_t p = cpu->sp() + at;
  sw(p, (uint32_t(y0) << 16) | (uint32_t(x0) & 0xFFFF));
  sw(p + 4, (uint32_t(y1) << 16) | (uint32_t(x1) & 0xFFFF));
  return p;
}

}  // namespace

namespace menu {

// calls the routine at a0 with the other argument registers as they are;
// v0 is the routine's
void call_through(CPU* cpu, const MenuLib&) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  cpu->ra() = kCallRa;
  rt_call(cpu, cpu->a0());
  f.leave();
}
TA_LIB_COPIES(menu::call_through, taos_80013ba0, tamain_80035244, tamain_80041754);

// pushes the screen a0 on the current menu's stack; -1 when it is full
void push(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 14);
  uint32_t mw = current(lib);
  int32_t t = top_of(mw);
  if (t >= int32_t(kStackFull)) {
    ret(cpu, uint32_t(-1));
    return;
  }
  sb(mw + kMenuTop, uint32_t(t + 1));
  sw(mw + kMenuStack + 4 * uint32_t(t + 1), cpu->a0());
  ret(cpu, 0);
}
TA_LIB_COPIES(menu::push, taos_80013c00, tamain_800352a4);

// pops the top screen (the entry stays in its place); -1 with only the root
void pop(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 10);
  uint32_t mw = current(lib);
  int32_t t = top_of(mw);
  if (t < 1) {
    ret(cpu, uint32_t(-1));
    return;
  }
  sb(mw + kMenuTop, uint32_t(t - 1));
  ret(cpu, 0);
}
TA_LIB_COPIES(menu::pop, taos_80013c50, tamain_800352f4);

// sets the frame style the screen drawer uses this frame
void frame_style(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 4);
  sb(current(lib) + kMenuFrameStyle, cpu->a0());
}
TA_LIB_COPIES(menu::frame_style, taos_80013cac, tamain_80035350);

// reads both controllers into the menu's controller records and notes
// their receive buffers; v0 = 1
void pad_read(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.pads->update);
  const uint32_t slots[2] = {0, 4};
  const uint32_t records[2] = {kMenuPad1, kMenuPad2};
  const uint32_t buffers[2] = {kMenuBuffer1, kMenuBuffer2};
  for (uint32_t p = 0; p < 2; ++p) {
    uint32_t data = lib_call(cpu, lib.pads->slot_data, slots[p]);
    lib_call(cpu, lib.pads->input_decode, current(lib) + records[p], data);
    uint32_t again = lib_call(cpu, lib.pads->slot_data, slots[p]);
    sw(current(lib) + buffers[p], again);
  }
  f.leave();
  ret(cpu, 1);
}
TA_LIB_COPIES(menu::pad_read, taos_800140c4, tamain_80035768);

// starts slide a0: a sideways one from the screen's width (mirrored when a
// sideways slide is reversed), a vertical one from its height
void slide_start(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 30);
  uint32_t mw = current(lib);
  int32_t n = int32_t(cpu->a0());
  int32_t s = int32_t(int8_t(lbu(mw + kMenuSlide)));
  bool sideways = n == kSlideSide1 || n == kSlideSide2;
  if (s == kSlideNone || (s == n && sideways)) {
    sh(mw + kMenuSlideX, lhu(mw + kMenuWidth));
  } else if ((s == kSlideSide1 && n == kSlideSide2) || (s == kSlideSide2 && n == kSlideSide1)) {
    sh(mw + kMenuSlideX, kScreenWidth - lhu(mw + kMenuSlideX));
  }
  if (n == kSlideBack || n == kSlidePush) sh(mw + kMenuSlideY, lhu(mw + kMenuHeight));
  sb(mw + kMenuSlide, uint32_t(n));
}
TA_LIB_COPIES(menu::slide_start, taos_800142cc, tamain_80035970);

// one frame of the running slide; it ends when its position falls below 0
void slide_step(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 16);
  uint32_t mw = current(lib);
  int32_t s = int32_t(int8_t(lbu(mw + kMenuSlide)));
  uint32_t pos, step;
  if (s == kSlideSide1 || s == kSlideSide2) {
    pos = kMenuSlideX, step = kMenuStepX;
  } else if (s == kSlideBack || s == kSlidePush) {
    pos = kMenuSlideY, step = kMenuStepY;
  } else {
    return;
  }
  uint32_t v = lhu(mw + pos) - lhu(mw + step);
  sh(mw + pos, v);
  if (int16_t(v) < 0) sb(mw + kMenuSlide, kSlideNone);
}
TA_LIB_COPIES(menu::slide_step, taos_800143a4, tamain_80035a48);

// The logic step, once a frame: the frame counters, the slide, the pads,
// the top screen's input handler and the stack action its result selects.
void logic(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  sb(lib.picture_request, 0);
  sb(current(lib) + kMenuFrameStyle, kFrameStyleDefault);
  int32_t pulse = int32_t(int8_t(lbu(lib.pulse_step)));
  sb(lib.pulse_step, pulse >= int32_t(kPulseLast) ? 0 : uint32_t(pulse + 1));
  int32_t blink = int32_t(int8_t(lbu(lib.blink_counter)));
  blink = blink >= int32_t(kBlinkLast) ? 0 : blink + 1;
  sb(lib.blink_counter, uint32_t(blink));
  sb(lib.blink_bit, srl(lw(lib.blink_pattern), uint32_t(blink)) & 1);

  if (lbu(current(lib) + kMenuSlide) != 0) lib_call(cpu, lib.slide_step);
  if (lib_call(cpu, lib.pad_read) == 0) {
    f.leave();
    ret(cpu, 0);
    return;
  }
  uint32_t mw = current(lib);
  uint32_t state = lbu(mw + kMenuSlide);
  uint32_t live = state == kSlideBack || state == kSlidePush ? 0 : 1;
  sb(mw + kMenuInputLive, live);
  sb(mw + kMenuInputLive2, live);

  uint32_t screen = top_screen(mw);
  uint32_t result = call_handler(cpu, lib, lw(screen + kScreenInput));
  if (live && result < kActionCount) {
    uint32_t target = lw(lib.action_table + 4 * result);
    mw = current(lib);
    // the new top's resume handler after a successful pop, the end of the
    // run after a failed one
    auto back = [&]() {
      lib_call(cpu, lib.pop) == 0 ? call_handler(cpu, lib, lw(top_screen(current(lib)) + kScreenResume))
                                  : (sb(current(lib) + kMenuEndRun, 1), 0u);
    };
    auto leave_by = [&](uint32_t kind) {
      sw(current(lib) + kMenuLeaving, screen);
      lib_call(cpu, lib.slide_start, kind);
    };
    switch (case_of(lib.action_at, target)) {
      case kActStartExit:
        if (lb(screen + kScreenFlags) == kScreenStartExits && (lhu(mw + kMenuPad1 + kPadPressed) & kBtnStart))
          sb(mw + kMenuEndRun, 1);
        break;
      case kActSlide2: leave_by(kSlideSide2); break;
      case kActSlide1: leave_by(kSlideSide1); break;
      case kActEndRun:
        sb(mw + kMenuEndRun, 1);
        if (lib.end_note != 0) lib_call(cpu, lib.math->print, lib.end_note);
        break;
      case kActBack:
        back();
        leave_by(kSlideBack);
        break;
      case kActBackTwice:
        if (int32_t(lib_call(cpu, lib.pop)) < 0) sb(current(lib) + kMenuEndRun, 1);
        back();
        leave_by(kSlideBack);
        break;
      case kActStartPushed:
        sw(mw + kMenuLeaving, screen);
        call_handler(cpu, lib, lw(top_screen(mw) + kScreenInit));
        lib_call(cpu, lib.slide_start, uint32_t(kSlidePush));
        break;
      case kActNothing: break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  f.leave();
  ret(cpu, 1);
}
TA_LIB_COPIES(menu::logic, taos_80014414, tamain_80035ab8);

// the exit test: 2 once a screen has ended the run, else 0; a current-menu
// cell of -2 never ends it
void exit_test(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 8);
  uint32_t mw = current(lib);
  ret(cpu, mw != 0xFFFFFFFE && lbu(mw + kMenuEndRun) != 0 ? 2 : 0);
}
TA_LIB_COPIES(menu::exit_test, taos_8001429c, tamain_80035940);

// draws the top screen and, during a slide, the screen being left at their
// offsets, as the slide state's drawing case places them
void draw(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lbu(lib.picture_request) != 0) lib_call(cpu, lib.picture_prepare);
  uint32_t mw = current(lib);
  uint32_t kind = uint32_t(int32_t(int8_t(lbu(mw + kMenuSlide))));
  if (kind <= kSlidePush) {
    uint32_t target = lw(lib.draw_cases + 4 * kind);
    int32_t xs = int16_t(lhu(mw + kMenuSlideX)), ys = int16_t(lhu(mw + kMenuSlideY));
    int32_t xd = int16_t(lhu(mw + kMenuWidth)), yd = int16_t(lhu(mw + kMenuHeight));
    auto screen = [&](int32_t x, int32_t y, uint32_t which) {
      lib_call(cpu, lib.screen_drawer, current(lib), uint32_t(x), uint32_t(y), which);
    };
    switch (case_of(lib.draw_at, target)) {
      case kDrawStill: screen(0, 0, 0); break;
      case kDrawFromAbove:
        screen(0, -ys, 0);
        screen(0, yd - ys, 1);
        break;
      case kDrawFromBelow:
        screen(0, ys - yd, 1);
        screen(0, ys, 0);
        break;
      case kDrawFromLeft:
        screen(-xs, 0, 0);
        screen(xd - xs, 0, 1);
        break;
      case kDrawFromRight:
        screen(xs - xd, 0, 1);
        screen(xs, 0, 0);
        break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  f.leave();
}
TA_LIB_COPIES(menu::draw, taos_80014134, tamain_800357d8);

// calls the draw handler a0 with (entry a1, x a2, y a3, the word at stack
// +16, the brightness at stack +20)
void call_draw(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 10);
  uint32_t routine = cpu->a0(), pass_on = arg<4>(cpu), level = arg<5>(cpu);
  GuestFrame<{.size = 24, .ra_at = 20}> f(cpu);
  ta_set_args(cpu, cpu->a1(), cpu->a2(), cpu->a3(), pass_on, level);
  cpu->ra() = lib.draw_call_ra;
  rt_call(cpu, routine);
  f.leave();
}
TA_LIB_COPIES(menu::call_draw, taos_8001e6a0, tamain_8003aeb0);

// The screen drawer: a0 = MenuWork, a1, a2 = the screen's offsets, a3 = 0
// the top screen or 1 the screen being left. Its title, underline and bar,
// its own drawing at the brightness its vertical offset leaves, and the
// drawing areas of the frame.
void screen_drawer(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 60);
  uint32_t mw = cpu->a0(), which = cpu->a3();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 64, .ra_at = 56}> f(cpu);
  constexpr uint32_t kCorners = 40;
  uint32_t e = lw(mw + kMenuLayerDrawn) + kMenuEntryBase;
  uint32_t base = lw(lib.frame->display_state + kDisplayDrawnIndex) != 0 ? 0 : kScreenHeight;
  int32_t off = y < 0 ? -y : y;
  if (off > int32_t(kMenuSlideFade)) off = kMenuSlideFade;
  uint32_t level = uint32_t((int32_t(kMenuSlideFade) - off) * 255 / int32_t(kMenuSlideFade));
  uint32_t screen = which == 1 ? lw(mw + kMenuLeaving) : top_screen(mw);
  uint32_t title = lw(screen + kScreenTitle);
  uint32_t full_area = (base << 10) + 0x3BD3F, body_area = (base << 10) + 0x33D3F;
  uint32_t grey = (level >> 1) * 0x010101;
  bool bottom_bar = lbu(mw + kMenuTitleStyle) == 0;

  if (title != 0) {
    int32_t place = int8_t(lbu(screen + kScreenPlace));
    int32_t tx, ty = y + 17, w;
    bool lowered = false;
    if (bottom_bar) {
      if (lib.guide_sprites == 0) rt_fatal("menu: the bottom-bar title style's tables are not known in this executable");
      w = int32_t(lib_call(cpu, lib.spaced_width, 3u, title, 0u));
      tx = place == 0 ? x + 16 : place == 2 ? x + 160 - (w >> 1) : x + 304 - w;
      lib_call(cpu, lib.frame->fill_rect, e + kMenuEntryTitle, corners(cpu, kCorners, tx, y + 38, tx + w - 1, y + 38), level);
      lib_call(cpu, lib.text->font_size, 3u);
      lib_call(cpu, lib.text->set_command, 2u);
      lib_call(cpu, lib.text->set_colour, grey);
      lib_call_ra(cpu, lib.big_text, lib.title_big_text_ra, e + kMenuEntryTitle, uint32_t(tx), uint32_t(y + 14),
                  title, 0u);
    } else {
      lib_call(cpu, lib.text->font_size, 3u);
      lib_call(cpu, lib.text->set_command, 2u);
      lib_call(cpu, lib.text->set_colour, grey);
      w = int32_t(lib_call(cpu, lib.text_width, 3u, title));
      tx = x + ((int32_t(kScreenWidth) - w) >> 1);
      if (place == 0) tx = x + 16;
      if (place == 3) ty = y + 109, lowered = true;
      lib_call_ra(cpu, lib.draw_text, lib.title_text_ra, e + kMenuEntryTitle, uint32_t(tx), uint32_t(ty), title);
      lib_call(cpu, lib.frame->fill_rect, e + kMenuEntryTitle, corners(cpu, kCorners, tx, ty + 24, tx + w - 1, ty + 24), level);
    }
    uint32_t bar = lib_call(cpu, lib.palette_colour, lbu(screen + kScreenColour), level);
    if (lowered) {
      lib_call(cpu, lib.frame->fill_rect, e + kMenuEntryTitle, corners(cpu, kCorners, x, ty + 13, tx - 3, ty + 14), bar);
      lib_call(cpu, lib.frame->fill_rect, e + kMenuEntryTitle,
               corners(cpu, kCorners, 2 * x - tx + 322, ty + 13, x + 319, ty + 14), bar);
    } else {
      lib_call(cpu, lib.frame->fill_rect, e + kMenuEntryTitle, corners(cpu, kCorners, x, y, x + 319, y + 27), bar);
    }
    lib_call(cpu, lib.call_draw, lw(screen + kScreenDraw), e + kMenuEntryScreen, uint32_t(x), uint32_t(y), base, level);
    if (bottom_bar) {
      lib_call(cpu, lib.draw_area, e + kMenuEntryBody, base << 11, base << 10, body_area);
      uint32_t style = lbu(mw + kMenuFrameStyle);
      if (which == 0) {
        uint32_t m = style & kGuideModeBits;
        if (m < kGuideModes) {
          uint32_t target = lw(lib.guide_cases + 4 * m);
          uint32_t sprite_x;
          switch (case_of(lib.guide_at, target)) {
            case kGuideAt112: sprite_x = 112; break;
            case kGuideAt120: sprite_x = 120; break;
            case kGuideNone: sprite_x = 0; break;
            default:
              f.leave();
              rt_jump(cpu, target);
              return;
          }
          if (sprite_x != 0) {
            uint32_t entry = lib.guide_sprites + kMenuSpriteBytes * kGuideEntry;
            lib_call(cpu, lib.frame->sprite, e, (kBarY << 16) + sprite_x, lw(entry + kMenuSpriteTexture),
                     lw(entry + kMenuSpriteSize), kGuideColour);
          }
        }
        uint32_t row = (lbu(lw(mw + kMenuBuffer1) + 1) & 0xF0) == kPadTypeAnalog ? 1 : 0;
        uint32_t row_x = 192;
        if (style & kGuideRowsShifted) row_x = 160, row += 2;
        uint32_t entry = lib.guide_sprites + kMenuSpriteBytes * row;
        lib_call(cpu, lib.frame->sprite, e, (kBarY << 16) | row_x, lw(entry + kMenuSpriteTexture),
                 lw(entry + kMenuSpriteSize), kGuideColour);
      }
      lib_call(cpu, lib.frame->fill_rect, e, corners(cpu, kCorners, 0, kBarY, 319, kBarY), kBarLineColour);
      lib_call(cpu, lib.frame->draw_mode, e, lbu(lib.guide_sprites + kMenuSpritePage) | 0x220);
    }
    lib_call(cpu, lib.draw_area, e + kMenuEntryTitle, base << 11, base << 10, full_area);
  }
  lib_call(cpu, lib.draw_area, e + kMenuEntryLast, base << 11, base << 10, full_area);
  f.leave();
}
TA_LIB_COPIES(menu::screen_drawer, taos_8001e6dc, tamain_8003aeec);

// The menu music: entry a0's track, once; a music playing under the flag is
// stopped first. A number whose name no clip of the disc carries starts
// nothing and leaves the flag 0, so the keep-alive restarts nothing.
void music_start(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 14);
  uint32_t entry = cpu->a0();
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lb(lib.music_flag) != 0) lib_call(cpu, lib.music_stop);
  uint32_t track = lib_call(cpu, lib.cd->music_lookup_entry, entry);
  if (int32_t(track) < 0) {
    sb(lib.music_flag, 0);
    rt_log(0, "menu music %u: no clip of that name on the disc", entry);
    f.leave();
    return;
  }
  sb(lib.music_flag, 1);
  lib_call(cpu, lib.cd->music_setup, track, 1u);
  f.leave();
}
TA_LIB_COPIES(menu::music_start, taos_80017b94, tamain_8003a244);

// the base screen's input: pushes the root on the first frame, and once the
// root is backed out of ends the run when its countdown has run out
void base_input(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 14);
  if (lb(lib.leaving) == 0) {
    GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
    lib_call(cpu, lib.push, lw(lib.root_cell));
    f.leave();
    ret(cpu, kResultStartPushed);
    return;
  }
  uint32_t left = lbu(lib.countdown) - 1;
  sb(lib.countdown, left);
  ret(cpu, int8_t(left) > 0 ? 0 : kResultEndRun);
}
TA_LIB_COPIES(menu::base_input, taos_80017c5c, tamain_8003a30c);

// the base screen's init: the root not pushed yet
void base_init(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 6);
  sb(lib.countdown, kRunCountdown);
  sb(lib.leaving, 0);
  ret(cpu, 0);
}
TA_LIB_COPIES(menu::base_init, taos_80017ccc, tamain_8003a37c);

// the base screen's resume: back on top, the run ends after the countdown
void base_resume(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 6);
  sb(lib.leaving, 1);
  sb(lib.countdown, kRunCountdown);
  ret(cpu, 0);
}
TA_LIB_COPIES(menu::base_resume, taos_80017ce8, tamain_8003a398);

// the closing screen's input: ends the run when its countdown has run out
void closing_input(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 8);
  uint32_t left = lbu(lib.countdown) - 1;
  sb(lib.countdown, left);
  ret(cpu, int8_t(left) > 0 ? 0 : kResultEndRun);
}
TA_LIB_COPIES(menu::closing_input, taos_80017d08, tamain_8003a3b8);

// the closing screen's init: its countdown
void closing_init(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 4);
  sb(lib.countdown, kRunCountdown);
  ret(cpu, 0);
}
TA_LIB_COPIES(menu::closing_init, taos_80017d3c, tamain_8003a3ec);

// prepares MenuWork a0 for a run and makes it the current one; its stack
// stays as it is
void work_init(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 18);
  uint32_t mw = cpu->a0();
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(mw + kMenuLayerKey, 0);
  sw(mw + kMenuLayerEntries, kMenuEntries);
  lib_call(cpu, lib.frame->add_segment, mw + kMenuLayer);
  lib_call(cpu, lib.pads->input_prepare, mw + kMenuPad1);
  lib_call(cpu, lib.pads->input_prepare, mw + kMenuPad2);
  sb(mw + kMenuEndRun, 0);
  sb(mw + kMenuSlide, kSlideNone);
  sw(lib.menu_cell, mw);
  f.leave();
}
TA_LIB_COPIES(menu::work_init, taos_80017f00, tamain_8003a5b0);

// starts the screen task of MenuWork a0 with the screen a1 as its root,
// after the root's init has run on the stack as it was
void task_start(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 20);
  uint32_t mw = cpu->a0(), root = cpu->a1();
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  cpu->a0() = lw(root + kScreenInit);
  lib_call(cpu, lib.call_through);
  sb(mw + kMenuTitleStyle, 1);
  sh(mw + kMenuWidth, kScreenWidth);
  sh(mw + kMenuHeight, kScreenHeight);
  sh(mw + kMenuStepX, kStepX);
  sb(mw + kMenuTop, 0);
  sw(mw + kMenuStack, root);
  sh(mw + kMenuStepY, kStepY);
  f.leave();
}
TA_LIB_COPIES(menu::task_start, taos_80017f54, tamain_8003a604);

}  // namespace menu

// the empty handlers
void taos_800146ac(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, 0);
}
TA_COPIES(taos_800146ac, taos_80017cc4, taos_80017d34, tamain_80035d50, tamain_8003a374, tamain_8003a3e4);

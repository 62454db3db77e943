// The display state: the screen-mode set-up that fills it from the mode
// table, the display switch, the background colour, the put of a buffer's
// drawing settings, the buffer swap at the end of every frame, and the
// refresh that puts the current buffers' settings again.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/sdk/gpu/vram_rect.h"
#include "runtime/guest.h"

namespace {

// the screen-mode set-up of both builds; `inline_video`: video mode 1 is
// stored in the word itself, not through the library's setter
void set_mode_with(CPU* cpu, const FrameLib& lib, bool inline_video) {
  charge(cpu, 20);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  uint32_t ds = lib.display_state;
  uint32_t mode = cpu->s(0) = cpu->a0();
  uint32_t index = mode & kModeEntryMask;
  uint32_t entry = lib.mode_table + kModeEntrySize * index;
  sw(ds + kDisplayModeIndex, index);
  uint32_t a0 = ds + kDisplayAreas, a1 = a0 + kDisplayAreaSize;
  sh(a0 + kRectX, 0);
  sh(a0 + kRectY, 0);
  sw(ds + kDisplayModeWord, lhu(entry + kModeWord));
  sh(a0 + kRectW, lhu(entry + kModeWidth));
  sh(a0 + kRectH, lhu(entry + kModeHeight));
  sh(a1 + kRectX, lhu(entry + kModeX1));
  sh(a1 + kRectY, lhu(entry + kModeY1));
  sh(a1 + kRectW, lhu(entry + kModeWidth));
  sh(a1 + kRectH, lhu(entry + kModeHeight));
  if (mode & kModeVideo1) {
    if (inline_video) {
      sw(lib.video_mode_word, 1);
    } else {
      lib_call(cpu, lib.set_video_mode, 1);
    }
  }
  for (cpu->s(1) = 0; cpu->s(1) < 2; ++cpu->s(1)) {
    uint32_t i = cpu->s(1);
    uint32_t area = ds + kDisplayAreas + kDisplayAreaSize * i;
    uint32_t disp = ds + kDisplayRecords + kDisplayRecordSize * i;
    uint32_t x = lh(area + kRectX), y = lh(area + kRectY);
    uint32_t w = lh(area + kRectW), h = lh(area + kRectH);
    lib_call(cpu, lib.display_defaults, disp, x, y, w, h);
    lib_call(cpu, lib.draw_defaults, ds + kDisplayDrawRecords + kDisplayDrawRecordSize * i, x, y,
             w, h);
    // The mode's flags go over what the defaults wrote.
    mode = cpu->s(0);
    if (mode & kModeTrueColour) sb(disp + kDispTrueColour, 1);
    if (mode & kModeInterlace) sb(disp + kDispInterlace, 1);
    if (mode & kModeVideo1) sh(disp + kDispScreenY, (mode & kModeEntryMask) == 7 ? 16 : 24);
    loop_edge(cpu, 30, 0x8006ed7c);
  }
  if ((cpu->s(0) & kModeKeepBuffers) == 0) {
    sw(ds + kDisplayWorkIndex, 0);
    sw(ds + kDisplayDrawnIndex, 1);
  }
  sw(ds + kDisplayFramePeriod, 1);
  f.leave();
}

}  // namespace

namespace frame {

// sets the screen mode a0 up: both buffers' areas from the mode table entry
// a0 & 7 with their settings records at their defaults, the flags of the
// mode's upper bits, buffer 0 to work on (unless 0x40), a frame period of 1
void set_mode(CPU* cpu, const FrameLib& lib) { set_mode_with(cpu, lib, false); }
TA_LIB_COPIES(frame::set_mode, tamain_8006ed7c, taos_8002a15c, tamenu_80034934);

// the same set-up as the ending and the boot program build it: video mode 1
// goes into the video-mode word directly instead of through the setter
void set_mode_inline(CPU* cpu, const FrameLib& lib) { set_mode_with(cpu, lib, true); }
TA_LIB_COPIES(frame::set_mode_inline, boot_80011224, taend_8001263c);

// switches the display on (a0 non-zero) or off, keeping a0 as given
void display_switch(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t on = cpu->a0();
  sw(lib.display_state + kDisplayOn, on);
  lib_call(cpu, lib.display_enable, on != 0 ? 1 : 0);
  f.leave();
}
TA_LIB_COPIES(frame::display_switch, tamain_8006ef94, taos_8002a728, tamenu_80032430, taend_80012c74, boot_80012bdc);

// sets both drawing settings' background fill flag a0 and colour a1, a2, a3;
// they take effect when the settings are next put
void background(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 10);
  for (uint32_t i = 0; i < 2; ++i) {
    uint32_t d = lib.display_state + kDisplayDrawRecords + kDisplayDrawRecordSize * i;
    sb(d + kDrawBackground, cpu->a0());
    sb(d + kDrawColour + 0, cpu->a1());
    sb(d + kDrawColour + 1, cpu->a2());
    sb(d + kDrawColour + 2, cpu->a3());
  }
}
TA_LIB_COPIES(frame::background, tamain_8006f0b0, taos_8002a384, taend_80012c9c, boot_8001144c);

// puts the drawing settings of the buffer selector a0
void put_draw_setup(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t ds = lib.display_state;
  uint32_t i = selected_buffer(ds, cpu->a0());
  lib_call(cpu, lib.put_draw, ds + kDisplayDrawRecords + kDisplayDrawRecordSize * i);
  f.leave();
}
TA_LIB_COPIES(frame::put_draw_setup, tamain_8006f7bc, taos_8002fd48, tamenu_8003ecfc, taend_80012598, boot_80012dd8);

// swaps the work and drawn buffers, waits as a0 asks (the frame-period wait
// when a0 names the new work buffer; the drawing sync first when a0 is 2),
// puts the new buffers' settings and switches the display on if it is off
void swap(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t ds = lib.display_state;
  uint32_t choice = cpu->s(0) = cpu->a0();
  uint32_t work = lw(ds + kDisplayWorkIndex), drawn = lw(ds + kDisplayDrawnIndex);
  sw(ds + kDisplayWorkIndex, drawn);
  sw(ds + kDisplayDrawnIndex, work);
  if (choice == drawn) {
    lib_call(cpu, lib.frame_wait);
  } else if (choice == 2) {
    lib_call(cpu, lib.gpu_sync, 0);
    lib_call(cpu, lib.frame_wait);
  }
  lib_call(cpu, lib.refresh);
  if (lw(ds + kDisplayOn) == 0) lib_call(cpu, lib.display_switch, 1);
  f.leave();
}
TA_LIB_COPIES(frame::swap, tamain_80078ab8, taos_8002f45c, tamenu_800323a8, taend_80012dcc, boot_80011d60);

// puts the work buffer's display settings, then the drawn buffer's drawing
// settings
void refresh(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.apply_display, 0);
  lib_call(cpu, lib.put_draw_setup, 1);
  f.leave();
}
TA_LIB_COPIES(frame::refresh, tamain_8007a1b4, taos_8002b248, tamenu_800369e0, taend_80014408, boot_80012b28);

}  // namespace frame

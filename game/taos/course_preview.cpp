// The course screen's preview: a short clip of the course under the cursor
// streamed from the disc and decoded frame by frame into two VRAM places,
// which the course card shows in turn; and the still picture of the course,
// shown until the clip's frames come.
#include "game/common/movies/preview_lib.h"
#include "game/hooks/courses.h"
#include "game/taos/course_choice.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

const PreviewLib kTaosPreviewLib = {
    TA_CALL_SLOTS_OF(kTaosPreviewLib)
    .movie = &kTaosMovieLib,
    .stream = 0x800792a0,
    .active = 0x80079300,
    .frame_done_at = 0x80018a20,
    .ring_table = kRingTable,
    .frame_buffers_cell = kFrameBuffersCell,
    .frame_half = 0x8000,
    .work_buffers_cell = kWorkBuffersCell,
    .work_half = 2560,
};

namespace {

constexpr uint32_t kActive = 0x80079300;
constexpr uint32_t kFrameShown = 0x80079301;
constexpr uint32_t kStartDelay = 0x80079308;    // signed byte, frames
constexpr uint32_t kDisplayDelay = 0x80079314;  // signed byte, queries
constexpr uint32_t kDisplayBuffer = 0x80076388; // word: the place the card shows
constexpr uint32_t kDecodePlace = 0x8007638c;   // word: the place decoded next
constexpr uint32_t kFrameCount = 0x80079310;
constexpr uint32_t kPlaces = 0x8004e3e0;        // two (signed 16-bit x, y)
constexpr uint32_t kPictureLoad = 0x8008d02c;

constexpr uint32_t kRingCount = 4;

}  // namespace

namespace preview {

// the preview's stream record made current, with its frame-done routine,
// its ring and its two pairs of buffers
void setup(CPU* cpu, const PreviewLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(lib.active, 0);
  lib_call(cpu, lib.movie->setup, lib.stream, 0u);
  sw(lw(lib.movie->current_stream) + kMsDecoder + kMdDone, lib.frame_done_at);
  lib_call(cpu, lib.movie->set_slots, kRingCount, lib.ring_table);
  uint32_t frames = lw(lib.frame_buffers_cell);
  lib_call(cpu, lib.movie->set_commands, frames, frames + lib.frame_half);
  uint32_t work = lw(lib.work_buffers_cell);
  lib_call(cpu, lib.movie->set_slice_buffers, work, work + lib.work_half);
  f.leave();
}
TA_LIB_COPIES(preview::setup, taos_80018a64, taend_800103f8);

}  // namespace preview

// the decoder's frame done: the card shows the other place from now on
void taos_80018a20(CPU* cpu) {
  charge(cpu, 10);
  uint32_t shown = lw(kDisplayBuffer) + 1;
  sw(kDisplayBuffer, shown == 2 ? 0 : shown);
  sb(kFrameShown, 1);
  sw(kFrameCount, lw(kFrameCount) + 1);
}

// the place the card shows, or -1 while no frame is to be shown (before
// the first frame and for two queries after it)
void taos_80018adc(CPU* cpu) {
  charge(cpu, 8);
  if (lbu(kActive) == 0 || lbu(kFrameShown) == 0) {
    ret(cpu, 0xFFFFFFFF);
    return;
  }
  int8_t delay = int8_t(lb(kDisplayDelay));
  if (delay > 0) {
    sb(kDisplayDelay, uint32_t(delay - 1));
    ret(cpu, 0xFFFFFFFF);
    return;
  }
  ret(cpu, lw(kDisplayBuffer));
}

// starts the preview of clip a0 (its low byte) after a delay of 15 frames
void taos_80018b3c_orig(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kActive, 1);
  sb(kStartDelay, 15);
  sb(kFrameShown, 0);
  sb(kDisplayDelay, 2);
  CALL_RA(taos_80029d44, kCallRa, cpu->a0() & 0xFF);
  f.leave();
}

// the preview start's entry: the HD front end's extra courses play their
// own clip, or none
void taos_80018b3c(CPU* cpu) {
  hook_stub(cpu, hook_course_preview, taos_80018b3c_orig, HookGate::kOffInBothModes);
}

// (re)attaches the stream: the card shows place 0, the first frame goes to place 1
void taos_80018b88(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kDisplayBuffer, 0);
  sw(kDecodePlace, 1);
  sw(kFrameCount, 1);
  CALL(taos_8002a8c8);
  f.leave();
}

// the preview's frame: the start delay counted down, then a frame decoded
// whenever the stream has one; an ended or broken stream is attached again
void taos_80018bc4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lbu(kActive) != 0) {
    int8_t delay = int8_t(lb(kStartDelay));
    if (delay > 0) {
      sb(kStartDelay, uint32_t(delay - 1));
      if (delay == 1) CALL(taos_80018b88);
    } else {
      switch (CALL(taos_8002a910)) {
        case 0: {
          uint32_t h = lw(kDecodePlace);
          uint32_t place = kPlaces + 4 * h;
          CALL_RA(taos_8002ab1c, kCallRa, uint32_t(int16_t(lh(place))), uint32_t(int16_t(lh(place + 2))));
          sw(kDecodePlace, h == 1 ? 0 : h + 1);
          break;
        }
        case 2:
        case 3:
          CALL(taos_80018b88);
          break;
        default:
          break;
      }
    }
  }
  f.leave();
}

// ends the preview: the stream finished and closed
void taos_80018cb4(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kActive, 0);
  CALL(taos_8002a988);
  f.leave();
}

// takes the preview's handlers off the drive and the decoder
void taos_80018ce8(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taos_8002a9b8);
  f.leave();
}

// the still picture of picture-archive entry a0, into the picture slot of
// its parity (160 x 80, 4-bit)
void taos_80019758_orig(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  uint32_t e = cpu->a0(), p = e & 1;
  CALL_RA(taos_8002bb54, kCallRa, lw(kPictureArchiveCell), e, kPictureLoad, 0u);
  CALL_RA(taos_8002b9e0, kCallRa, kPictureLoad, vram_pos(896 + 16 * p, 503), 0xFFFFFFFF,
          vram_pos(640, 256 + 80 * p), 0xFFFFFFFF, 1u);
  f.leave();
}

// the still picture's entry: the HD front end shows its extra courses' own
void taos_80019758(CPU* cpu) {
  hook_stub(cpu, hook_course_picture, taos_80019758_orig, HookGate::kOffInBothModes);
}

// taend's layer around the movie stream: the clip started with its delays,
// one step a credits frame that hands each waiting frame to the decoder, the
// frame decoded column by column into the VRAM area not shown, the
// frame-done callback that shows it, and the stop.
#include "game/common/movies/movie_lib.h"
#include "game/common/movies/preview_lib.h"
#include "game/taend/movie.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kCurrentStream = 0x80069f00;   // word: the current MovieStream
constexpr uint32_t kSectorCallback = 0x8002c37c;  // word: the read engine's sector callback
constexpr uint32_t kSectorCallbackAt = 0x80012114;
constexpr uint32_t kOutputCallbackAt = 0x80012160;

constexpr int32_t kStartDelay = 15, kShowDelay = 2;
constexpr uint32_t kStateDecode = 0, kStateBusy = 1;

// The decoder's output buffer: one 5,120-byte slot a column (16 pixels of
// 160 lines), 16 of them.
constexpr uint32_t kColumnBytes = 5120;
constexpr uint32_t kColumnSlots = 16;
constexpr uint32_t kDecoderResetMode = 1;

// The stream's reads: mode byte, the XA file and channel, and the cell the
// stream start clears.
constexpr uint32_t kReadMode = 0x8006a154, kReadModeStream = 0xE8;
constexpr uint32_t kReadFile = 0x8002c384, kReadChannel = 0x8002c385;
constexpr uint32_t kReadCleared = 0x8002c380;
constexpr uint32_t kNoLoop = 0xFFFFFFFE;

// The ring's slot r, and the one after it.
uint32_t slot_of(uint32_t s, int32_t r) { return lw(lw(s + kMsSlotArray) + 4 * uint32_t(r)); }
int32_t next_slot(uint32_t s, int32_t r) { return r + 1 >= int32_t(lh(s + kMsSlots)) ? 0 : r + 1; }

}  // namespace

// The credits movie's stream record with its ring, decode and output buffers
// (the ending routine allocates them; their second halves lie 0x20000 and
// 0x1400 bytes on) and its frame-done routine.
const PreviewLib kTaendPreviewLib = {
    TA_CALL_SLOTS_OF(kTaendPreviewLib)
    .movie = &kTaendMovieLib,
    .stream = kTaendStream,
    .active = kTaendMovieActive,
    .frame_done_at = 0x800103ac,
    .ring_table = kTaendStreamBuffers,
    .frame_buffers_cell = kTaendDecodeBuffer,
    .frame_half = 0x20000,
    .work_buffers_cell = kTaendOutputBuffer,
    .work_half = 0x1400,
};

// the frame-done callback: the area just decoded becomes the shown one
void taend_800103ac(CPU* cpu) {
  charge(cpu, 12);
  uint32_t shown = lw(kTaendMovieShown) + 1;
  sw(kTaendMovieShown, shown == 2 ? 0 : shown);
  sb(kTaendMovieReady, 1);
  sw(kTaendMovieFrames, lw(kTaendMovieFrames) + 1);
}

// shown and area 1 decoded into first
void taend_800104e8(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  sb(kTaendMovieActive, 1);
  sb(kTaendMovieStartDelay, kStartDelay);
  sb(kTaendMovieShowDelay, kShowDelay);
  sb(kTaendMovieReady, 0);
  sw(kTaendMovieShown, 0);
  sw(kTaendMovieNext, 1);
  CALL_RA(taend_80011d0c, kCallRa, cpu->s(0) & 0xFF);
  sw(kTaendMovieBlank, CALL_RA(taend_80023038, kCallRa, 0xFFFFFFFFu));
  f.leave();
}

// decoding starts: the picture count from 1, the callbacks installed
void taend_80010558(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kTaendMovieFrames, 1);
  CALL(taend_80012270);
  f.leave();
}

// waiting frame decoded into the area not shown
void taend_80010580(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  if (lbu(kTaendMovieActive) == 0) {
    f.leave();
    return;
  }
  int32_t delay = int8_t(lbu(kTaendMovieStartDelay));
  if (delay > 0) {
    sb(kTaendMovieStartDelay, uint32_t(delay - 1));
    if (delay - 1 == 0) CALL(taend_80010558);
    f.leave();
    return;
  }
  uint32_t state = CALL(taend_800122b8);
  if (state == kStateDecode) {
    uint32_t k = lw(kTaendMovieNext);
    uint32_t area = kTaendMovieAreas + 4 * k;
    CALL_RA(taend_800124c4, kCallRa, uint32_t(int32_t(int16_t(lhu(area)))),
            uint32_t(int32_t(int16_t(lhu(area + 2)))));
    sw(kTaendMovieNext, k == 1 ? 0 : 1);
  } else if (state == kStateBusy) {
    CALL_RA(taend_80023038, kCallRa, 0xFFFFFFFFu);
  }
  sw(kTaendMovieBlank, CALL_RA(taend_80023038, kCallRa, 0xFFFFFFFFu));
  f.leave();
}

// the clip stopped: inactive, the decoder and the CD read stopped
void taend_80010680(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kTaendMovieActive, 0);
  CALL(taend_80012330);
  f.leave();
}

// waits for the CD to go idle once the callbacks are removed
void taend_800106a8(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taend_80012360);
  while (CALL_RA(taend_80012504, kCallRa, 0u) != 0) poll_edge(cpu, 4, 0x800106a8);
  f.leave();
}

// released undecoded, as if finished.
void taend_80010f90(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t d = cpu->s(0) = cpu->a0();
  const uint32_t x = cpu->a1(), y = cpu->a2();
  cpu->s(1) = cpu->a3();
  const uint32_t depth = lbu(d + kMdDepth), columns = lhu(d + kMdSlices);
  if (columns == 0 || columns > kColumnSlots) {
    rt_log(0, "movie: a frame of %u columns, more than the %u the output buffer holds; not decoded",
           columns, kColumnSlots);
    sb(d + kMdState, kMdIdle);
    f.leave();
    return;
  }
  sb(d + kMdState, kMdDecoding);
  sh(d + kMdLeft, columns);
  sh(d + kMdX, depth != 0 ? x * 3 / 2 : x);
  sh(d + kMdY, y);
  CALL_RA(taend_8001eaf8, kCallRa, kDecoderResetMode);
  CALL_RA(taend_8001ec5c, kCallRa, cpu->s(1), depth & 1);
  CALL_RA(taend_8001ecd8, kCallRa, lw(kTaendOutputBuffer) + (columns - 1) * kColumnBytes,
          lhu(cpu->s(0) + kMdWords));
  f.leave();
}

// transfer, or the frame done
void taend_80011064(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t d = cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  const uint32_t n = lhu(d + kMdLeft);
  if (n == 0 || n > kColumnSlots) {
    sb(d + kMdState, kMdIdle);
    f.leave();
    return;
  }
  CALL_RA(taend_8001a5d4, kCallRa, d, lw(kTaendOutputBuffer) + (n - 1) * kColumnBytes);
  sh(d + kMdX, lhu(d + kMdX) + lhu(d + kMdSliceW));
  sh(d + kMdLeft, n - 1);
  const uint32_t flags = lw(cpu->s(1) + kMsFlags);
  if (flags & kMsPending) {
    sw(cpu->s(1) + kMsFlags, flags & ~kMsPending);
    CALL_RA(taend_80012ec0, kCallRa, cpu->s(1));
  }
  if (n - 1 != 0) {
    if (lbu(d + kMdState) != 0)
      sb(d + kMdState, kMdIdle);
    else
      CALL_RA(taend_8001ecd8, kCallRa, lw(kTaendOutputBuffer) + (n - 2) * kColumnBytes,
              lhu(d + kMdWords));
  } else {
    sb(d + kMdState, kMdIdle);
    cpu->ra() = kCallRa;
    rt_call(cpu, lw(d + kMdDone));
  }
  f.leave();
}

// the decoder-output callback: the current stream's column done
void taend_80012160(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t s = lw(kCurrentStream);
  CALL_RA(taend_80011064, kCallRa, s + kMsDecoder, s);
  f.leave();
}

// file 1 channel 7, no loop
void taend_80012214(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t first = cpu->a0(), count = cpu->a1();
  sb(kReadMode, kReadModeStream);
  sb(kReadFile, 1);
  sb(kReadChannel, 7);
  sh(kReadCleared, 0);
  CALL_RA(taend_80013d78, kCallRa, first, first + count - 1, kNoLoop);
  f.leave();
}

// callback on the decoder, the stream's decoder state reset
void taend_80012270(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kSectorCallback, kSectorCallbackAt);
  CALL_RA(taend_8001ed94, kCallRa, kOutputCallbackAt);
  CALL_RA(taend_80012e78, kCallRa, lw(kCurrentStream));
  sw(lw(kCurrentStream) + kMsPrepared, 0);
  f.leave();
}

// both callbacks removed
void taend_80012360(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kSectorCallback, 0);
  CALL_RA(taend_8001ed94, kCallRa, 0u);
  f.leave();
}

// ring get: the slot of the stream a0's next complete frame, or 0
void taend_8001306c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t s = cpu->s(0) = cpu->a0();
  CALL(taend_800237a8);
  uint32_t slot = 0;
  if (lh(s + kMsReady) != 0) {
    int32_t r = int32_t(lh(s + kMsRead));
    slot = slot_of(s, r);
    sh(s + kMsRead, uint32_t(next_slot(s, r)));
  }
  CALL(taend_800237b8);
  ret(cpu, slot);
  f.leave();
}

// ring release: one complete frame fewer in the stream a0
void taend_800130dc(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t s = cpu->s(0) = cpu->a0();
  CALL(taend_800237a8);
  uint32_t ready = lh(s + kMsReady);
  if (ready != 0) sh(s + kMsReady, ready - 1);
  CALL(taend_800237b8);
  f.leave();
}

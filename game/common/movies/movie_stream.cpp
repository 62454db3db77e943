// The movie stream: sectors from the CD stream engine checked and joined
// into frames in a ring of slots, frames handed to the motion decoder while
// the next one's run-level stream is built, and the decoded slices uploaded
// from the decoder's output callback.
#include "game/common/movies/movie_lib.h"

namespace {

constexpr uint32_t kSectorBuffer = 40;  // bytes: subheader and MovieSectorHeader

uint32_t slot_of(uint32_t s, int32_t index) { return lw(lw(s + kMsSlotArray) + 4 * uint32_t(index)); }

int32_t next_slot(uint32_t s, int32_t index) {
  int32_t n = index + 1;
  return n == int32_t(lh(s + kMsSlots)) ? 0 : n;
}

// The room of the caller's buffers, from their spacing; 0 when the spacing
// says nothing (a single slot, buffers not in order).
uint32_t spacing(uint32_t first, uint32_t second) {
  int32_t d = int32_t(second - first);
  return d > 0 ? uint32_t(d) : 0;
}
uint32_t slot_room(uint32_t s) {
  if (int32_t(lh(s + kMsSlots)) < 2) return 0;
  return spacing(slot_of(s, 0), slot_of(s, 1));
}
uint32_t command_room(uint32_t s) {
  uint32_t a = lw(s + kMsNextCmd), b = lw(s + kMsLastCmd);
  return a < b ? spacing(a, b) : spacing(b, a);
}

uint32_t slice_buffer(uint32_t d, uint32_t n) { return lw(d + kMdBuffer0 + 4 * (n & 1)); }

// Whether a frame fits the caller's buffers: its slices in a slice buffer,
// its run-level stream in a command buffer.
bool frame_fits(uint32_t s, uint32_t frame) {
  uint32_t d = s + kMsDecoder;
  int32_t h16 = (int32_t(lh(frame + kPicHeight)) + 15) & ~15;
  uint32_t words = uint32_t(h16) * (lbu(d + kMdDepth) ? 12 : 8);
  uint32_t slice = spacing(lw(d + kMdBuffer0), lw(d + kMdBuffer1));
  if (h16 < 0 || (slice && uint64_t(words) * 4 > slice)) return false;
  uint32_t cmd = command_room(s);
  return !cmd || 4 + 4 * lhu(frame + kPicLength) <= cmd;
}

}  // namespace

namespace movie {

// starts the read of movie clip a0: its sectors from the clip table
void clip_start(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t entry = lw(lib.clip_table_cell) + 8 * cpu->a0();
  lib_call(cpu, lib.cd_start, lw(lib.movie_start) + lw(entry), lw(entry + 4));
  f.leave();
}
TA_LIB_COPIES(movie::clip_start, taos_80029d44, taend_80011d0c);

// the stream's sector callback: a sector is checked at once, or, while the
// decoder works, left pending for its slice end; v0 = the end bit
void sector_callback(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t s = lw(lib.current_stream);
  uint32_t v;
  if (lbu(s + kMsDecoder + kMdState) != kMdDecoding) {
    v = lib_call(cpu, lib.sector_check, s);
  } else {
    uint32_t flags = lw(s + kMsFlags);
    sw(s + kMsFlags, flags | kMsPending);
    v = (flags >> 2) & 1;
  }
  ret(cpu, v);
  f.leave();
}
TA_LIB_COPIES(movie::sector_callback, taos_8002a76c, taend_80012114);

// stream set-up: a0 the MovieStream, a1 the colour depth (1: 24-bit); it
// becomes the current stream
void setup(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t s = cpu->a0(), depth = cpu->a1();
  lib_call(cpu, lib.record_clear, s);
  lib_call(cpu, lib.decoder_clear, s + kMsDecoder);
  sb(s + kMsDecoder + kMdDepth, depth);
  sw(lib.current_stream, s);
  f.leave();
}
TA_LIB_COPIES(movie::setup, taos_8002a7e0, taend_80012188);

// the ring's slot count a0 and slot pointer array a1
void set_slots(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 5);
  uint32_t s = lw(lib.current_stream);
  sh(s + kMsSlots, cpu->a0());
  sw(s + kMsSlotArray, cpu->a1());
}
TA_LIB_COPIES(movie::set_slots, taos_8002a824, taend_800121cc);

// the two decoder-command buffers a0 and a1
void set_commands(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 5);
  uint32_t s = lw(lib.current_stream);
  sw(s + kMsNextCmd, cpu->a0());
  sw(s + kMsLastCmd, cpu->a1());
}
TA_LIB_COPIES(movie::set_commands, taos_8002a83c, taend_800121e4);

// the decoder's two slice buffers a0 and a1
void set_slice_buffers(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 5);
  uint32_t s = lw(lib.current_stream);
  sw(s + kMsDecoder + kMdBuffer0, cpu->a0());
  sw(s + kMsDecoder + kMdBuffer1, cpu->a1());
}
TA_LIB_COPIES(movie::set_slice_buffers, taos_8002a854, taend_800121fc);

// the stream's state: 0 a frame can be handed over, 1 waiting (no frame, or
// the decoder busy), 2 ended with the ring empty, 3 the CD stream engine idle
void state(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t s = lw(lib.current_stream);
  uint32_t v;
  if (lib_call(cpu, lib.eng->status_query, 0u) == 0) {
    v = 3;
  } else if (lh(s + kMsReady) != 0) {
    v = lbu(s + kMsDecoder + kMdState) == kMdDecoding ? 1 : 0;
  } else {
    v = (lw(s + kMsFlags) & kMsEnd) ? 2 : 1;
  }
  ret(cpu, v);
  f.leave();
}
TA_LIB_COPIES(movie::state, taos_8002a910, taend_800122b8);

// stream end: the decoder stopped and the CD stream engine's read aborted
void stream_end(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.decoder_stop, lw(lib.current_stream) + kMsDecoder);
  lib_call(cpu, lib.eng->stop_request);
  f.leave();
}
TA_LIB_COPIES(movie::stream_end, taos_8002a988, taend_80012330);

// starts decoding the prepared frame of the stream a0 from the command buffer a1
void frame_output(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t s = cpu->a0(), cmds = cpu->a1();
  lib_call(cpu, lib.sizing, s + kMsDecoder, lh(s + kMsWidth), lh(s + kMsHeight));
  lib_call(cpu, lib.frame_start, s + kMsDecoder, lh(s + kMsX), lh(s + kMsY), cmds);
  f.leave();
}
TA_LIB_COPIES(movie::frame_output, taos_8002a9e0, taend_80012388);

// takes the next frame of the stream a0 for VRAM a1, a2 and builds its
// run-level stream into the next command buffer; v0 = that buffer. A frame
// too big for the caller's slice or command buffers is released undecoded
// (v0 = 0, nothing prepared).
void prepare(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t s = cpu->a0(), x = cpu->a1(), y = cpu->a2();
  uint32_t frame = lib_call(cpu, lib.ring_get, s);
  uint32_t a = 0;
  if (frame == 0 || !frame_fits(s, frame)) {
    sw(s + kMsPrepared, 0);
  } else {
    sh(s + kMsX, x);
    sh(s + kMsY, y);
    sh(s + kMsWidth, lhu(frame + kPicWidth));
    sh(s + kMsHeight, lhu(frame + kPicHeight));
    a = lw(s + kMsNextCmd);
    uint32_t b = lw(s + kMsLastCmd);
    sw(s + kMsLastCmd, a);
    sw(s + kMsPrepared, a);
    sw(s + kMsNextCmd, b);
    lib_call(cpu, lib.build_stream, frame, a);
  }
  lib_call(cpu, lib.ring_release, s);
  ret(cpu, a);
  f.leave();
}
TA_LIB_COPIES(movie::prepare, taos_8002aa3c, taend_800123e4);

// decodes the current stream's next frame to VRAM a0, a1 at once. A frame
// the preparation released undecoded (too big for the buffers) is not
// handed to the decoder.
void decode_now(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t x = cpu->a0(), y = cpu->a1();
  uint32_t s = lw(lib.current_stream);
  uint32_t cmds = lib_call(cpu, lib.prepare, s, x, y);
  if (cmds != 0) lib_call(cpu, lib.frame_output, s, cmds);
  f.leave();
}
TA_LIB_COPIES(movie::decode_now, taos_8002ab1c, taend_800124c4);

// clears the first 28 bytes of the record a0
void record_clear(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.clib->memset, cpu->a0(), 0u, kMsClearBytes);
  f.leave();
}
TA_LIB_COPIES(movie::record_clear, taos_8002f524, taend_80012e54);

// empties the ring of the stream a0 and has the CD stream engine (re)start its read
void ring_reset(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t s = cpu->a0();
  sh(s + kMsRead, 0);
  sh(s + kMsWrite, 0);
  sh(s + kMsReady, 0);
  sw(s + kMsFlags, lw(s + kMsFlags) & 1);
  sw(s + kMsFrame, 0);
  sw(s + kMsChunks, 0);
  sw(s + kMsWriteAt, lw(lw(s + kMsSlotArray)));
  lib_call(cpu, lib.eng->music_play);
  f.leave();
}
TA_LIB_COPIES(movie::ring_reset, taos_8002f548, taend_80012e78);

// checks the sector the drive holds for the stream a0 and appends its chunk
// to the frame being assembled; a gap, a foreign chunk, a chunk past its
// frame's count or its slot's end, or a full ring drops the frame. v0 = the
// end bit
void sector_check(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 60);
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 56, .s_count = 2}> f(cpu);
  uint32_t s = cpu->a0();
  uint32_t buf = f.sp() + 16, h = buf + 8;
  lib_call(cpu, lib.cd->read_sector, buf, kSecHeaderWords);
  if (lhu(h + kSecMark0) != kSecMarkA || lhu(h + kSecMark1) != kSecMarkB) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  uint32_t c = lhu(h + kSecChunk), n = lhu(h + kSecCount), fr = lw(h + kSecFrame);
  uint32_t e = lw(h + kSecEndFrame) & 0x3FFFFFFF;
  uint32_t flags = lw(s + kMsFlags), chunks = lw(s + kMsChunks), frame = lw(s + kMsFrame);
  uint32_t at = lw(s + kMsWriteAt);
  int32_t wi = int32_t(lh(s + kMsWrite)), ready = int32_t(lh(s + kMsReady));
  bool accept;
  if (c != 0) {
    accept = !(flags & kMsSkip) && fr == frame && c == chunks;
  } else {
    flags &= ~kMsSkip;
    accept = ready != int32_t(lh(s + kMsSlots));
    if (accept) {
      frame = fr;
      at = slot_of(s, wi);
      chunks = 0;
    }
  }
  uint32_t room = slot_room(s);
  if (accept && (c >= n || (room && (c + 1) * kChunkBytes > room))) accept = false;
  if (accept) {
    ++chunks;
    uint32_t dest = at;
    at += kChunkBytes;
    if (c == n - 1) {
      wi = next_slot(s, wi);
      ++ready;
      at = slot_of(s, wi);
      if (fr >= e) flags |= kMsEnd;
    }
    lib_call(cpu, lib.cd->read_sector, dest, kChunkBytes / 4);
  } else {
    flags |= kMsSkip;
    if (fr >= e) flags |= kMsEnd;
  }
  sw(s + kMsFlags, flags);
  sw(s + kMsChunks, chunks);
  sw(s + kMsFrame, frame);
  sw(s + kMsWriteAt, at);
  sh(s + kMsWrite, uint32_t(wi));
  sh(s + kMsReady, uint32_t(ready));
  ret(cpu, (flags >> 2) & 1);
  f.leave();
}
TA_LIB_COPIES(movie::sector_check, taos_8002f590, taend_80012ec0);

// clears the MovieDecoder a0: idle
void decoder_clear(CPU* cpu, const MovieLib&) {
  charge(cpu, 10);
  uint32_t d = cpu->a0();
  for (uint32_t i = 0; i < kMdBytes; i += 4) sw(d + i, 0);
  sb(d + kMdState, kMdIdle);
}
TA_LIB_COPIES(movie::decoder_clear, taos_8002f7ec, taend_80010f10);

// sizes the MovieDecoder a0 for a frame of a1 x a2 pixels
void sizing(CPU* cpu, const MovieLib&) {
  charge(cpu, 16);
  uint32_t d = cpu->a0();
  int32_t w = int32_t(cpu->a1()), h = int32_t(cpu->a2());
  sh(d + kMdSlices, uint32_t((w + 15) >> 4));
  uint32_t h16 = uint32_t(h + 15) & ~15u;
  sh(d + kMdSliceH, h16);
  bool deep = lbu(d + kMdDepth) != 0;
  sh(d + kMdSliceW, deep ? 24 : 16);
  sh(d + kMdWords, h16 * (deep ? 12 : 8));
}
TA_LIB_COPIES(movie::sizing, taos_8002f820, taend_80010f44);

// stops the MovieDecoder a0: the motion decoder reset
void decoder_stop(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t d = cpu->a0();
  lib_call(cpu, lib.mdec->reset, 1u);
  sb(d + kMdState, kMdStopped);
  f.leave();
}
TA_LIB_COPIES(movie::decoder_stop, taos_8002f918, taend_80011034);

// sets the CD stream engine's sector callback to a0; v0 = the previous one
void set_sector_callback(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 4);
  uint32_t prev = lw(lib.sector_callback_cell);
  sw(lib.sector_callback_cell, cpu->a0());
  ret(cpu, prev);
}
TA_LIB_COPIES(movie::set_sector_callback, taos_8002fae4, taend_80013dd4);

}  // namespace movie

TA_ROLE(MovieLib::cd_start, taos_8002a86c, taend_80012214);
TA_ROLE(MovieLib::frame_start, taos_8002f86c, taend_80010f90);
TA_ROLE(MovieLib::ring_get, taos_8002f73c, taend_8001306c);
TA_ROLE(MovieLib::ring_release, taos_8002f7ac, taend_800130dc);

// the decoder-output callback: the current stream's slice done
void taos_8002a7b8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t s = lw(kTaosMovieLib.current_stream);
  CALL_RA(taos_8002f948, 0x8002a7d0, s + kMsDecoder, s);
  f.leave();
}

// the movie stream's CD start: sectors a0 to a0 + a1 - 1 at mode 0xE8, XA
// file 1 channel 7 played by the drive, no loop
void taos_8002a86c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t first = cpu->a0(), count = cpu->a1();
  CALL_RA(taos_8002fa4c, 0x8002a884, 128u);
  CALL_RA(taos_8002fa60, 0x8002a890, 1u, 7u);
  CALL_RA(taos_8002fa78, 0x8002a898, 0u);
  CALL_RA(taos_8002fa88, 0x8002a8ac, first, first + count - 1, uint32_t(-2));
  f.leave();
}

// receive start: the stream's callbacks installed and its ring reset
void taos_8002a8c8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_8002fae4, 0x8002a8d8, kTaosMovieLib.sector_callback_at);
  CALL_RA(taos_80042854, 0x8002a8e4, kTaosMovieLib.output_callback_at);
  uint32_t s = lw(kTaosMovieLib.current_stream);
  CALL_RA(taos_8002f548, 0x8002a8f0, s);
  sw(s + kMsPrepared, 0);
  f.leave();
}

// takes the stream's handlers off the CD stream engine and the decoder
void taos_8002a9b8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_8002fae4, kCallRa, 0u);
  CALL_RA(taos_80042854, kCallRa, 0u);
  f.leave();
}

// frame step: decoding of the frame prepared last starts, and the next one
// is prepared for VRAM a0, a1
void taos_8002aabc(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t x = cpu->a0(), y = cpu->a1();
  uint32_t s = lw(kTaosMovieLib.current_stream);
  uint32_t prepared = lw(s + kMsPrepared);
  if (prepared != 0) CALL_RA(taos_8002a9e0, 0x8002aae8, s, prepared);
  CALL_RA(taos_8002aa3c, 0x8002aaf8, s, x, y);
  f.leave();
}

// ring get: the slot of the next complete frame, or 0
void taos_8002f73c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t s = cpu->a0();
  CALL_RA(taos_8004aa58, 0x8002f750);
  uint32_t slot = 0;
  if (lh(s + kMsReady) != 0) {
    int32_t r = int32_t(lh(s + kMsRead));
    slot = slot_of(s, r);
    sh(s + kMsRead, uint32_t(next_slot(s, r)));
  }
  CALL_RA(taos_8004aa68, 0x8002f79c);
  ret(cpu, slot);
  f.leave();
}

// ring release: one complete frame fewer
void taos_8002f7ac(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t s = cpu->a0();
  CALL_RA(taos_8004aa58, 0x8002f7c0);
  uint32_t ready = lh(s + kMsReady);
  if (ready != 0) sh(s + kMsReady, ready - 1);
  CALL_RA(taos_8004aa68, 0x8002f7dc);
  f.leave();
}

// decoder frame start: MovieDecoder a0 at VRAM a1, a2 decodes the commands a3
void taos_8002f86c(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t d = cpu->a0(), x = cpu->a1(), y = cpu->a2(), cmds = cpu->a3();
  sb(d + kMdState, kMdDecoding);
  sh(d + kMdLeft, lhu(d + kMdSlices));
  uint32_t depth = lbu(d + kMdDepth);
  sh(d + kMdX, depth ? uint32_t((int32_t(x) * 3) >> 1) : x);
  sh(d + kMdY, y);
  CALL_RA(taos_800425b8, 0x8002f8b4, 1u);
  if (depth == 0) CALL_RA(taos_80046644, 0x8002f8c4, 0u);
  CALL_RA(taos_8004271c, 0x8002f8d4, cmds, depth & 1);
  CALL_RA(taos_80042798, 0x8002f8f4, slice_buffer(d, lh(d + kMdSlices)), lh(d + kMdWords));
  f.leave();
}

// slice done (decoder-output interrupt): MovieDecoder a0's slice uploaded, a
// sector left pending for stream a1 read, then the next slice or the frame's end
void taos_8002f948(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t d = cpu->a0(), s = cpu->a1();
  uint32_t n = lh(d + kMdLeft);
  uint32_t buffer = slice_buffer(d, n);
  --n;
  CALL_RA(taos_800468f0, 0x8002f97c, d, buffer);
  sh(d + kMdLeft, n);
  sh(d + kMdX, lh(d + kMdX) + lh(d + kMdSliceW));
  uint32_t flags = lw(s + kMsFlags);
  if (flags & kMsPending) {
    sw(s + kMsFlags, flags & ~kMsPending);
    CALL_RA(taos_8002f590, 0x8002f9b4, s);
  }
  if ((n & 0xFFFF) == 0) {
    sb(d + kMdState, kMdIdle);
    uint32_t done = lw(d + kMdDone);
    if (done != 0) rt_call(cpu, done);
  } else if (lbu(d + kMdState) != kMdDecoding) {
    sb(d + kMdState, kMdIdle);
  } else {
    if (lbu(d + kMdDepth) == 0) CALL_RA(taos_80046644, 0x8002fa1c, 0u);
    CALL_RA(taos_80042798, 0x8002fa3c, slice_buffer(d, n), lh(d + kMdWords));
  }
  f.leave();
}

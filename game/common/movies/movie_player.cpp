// taos's first run: the fade scene that darkens the picture on the screen,
// and the start-up movie, streamed from the disc into four VRAM areas and
// shown from a vertical-blank callback; with the small front-end routines
// around them (effects, the course screens' sound bank, the pad check, the
// screen blank and the VRAM clear).
#include "game/common/movies/movie_lib.h"

namespace {

// The fade scene.
constexpr uint32_t kFadeCount = 0x8004da38;  // word: frames run (the executable's data)
constexpr uint32_t kFadeCorners = 0x8004da3c;  // two packed corners
constexpr uint32_t kFadeLayer = 0x800757e0;    // DrawLayer; +24 the entry drawn into
constexpr uint32_t kFadeLayerEntry = 0x800757f8;
constexpr uint32_t kFadeFrames = 36;
constexpr uint32_t kSubtractMode = 0x40;       // semi-transparency: background minus foreground
constexpr uint32_t kFadeColour = 0x02101010;   // 16 off each channel, semi-transparent

// The movie player.
constexpr uint32_t kDecoded = 0x8004da74;     // 16 bits: decoded frames not shown
constexpr uint32_t kAreaTable = 0x8004da44;   // 4 x (x, y, width, height)
constexpr uint32_t kDecodeAt = 0x8004da64;    // 4 x (x, y)
constexpr uint32_t kDisplays = 0x80075800;    // 4 display-environment records of 20 bytes
constexpr uint32_t kShowSlot = 0x80075850;    // 16 bits: area shown next
constexpr uint32_t kDecodeSlot = 0x80075852;  // 16 bits: area decoded into next
constexpr uint32_t kLead = 0x80075854;        // 16 bits: 1 until the first frame is shown
constexpr uint32_t kSinceShown = 0x80075856;  // 16 bits: blanks since a frame was shown
constexpr uint32_t kSeed = 0x8008190c;
constexpr uint32_t kCmdBufferA = 0x8008d02c, kCmdBufferB = 0x8009902c;
constexpr uint32_t kFrameSlots = 0x800a502c, kFrameSlotBytes = 8064, kFrameSlotCount = 76;
constexpr uint32_t kAreas = 4;
constexpr uint32_t kStartClip = 10;
constexpr uint32_t kStallBlanks = 300;
constexpr uint32_t kSkipButton = 0x0008;
constexpr uint32_t kPadRecord = 4;            // 16 bits: buttons

// The front-end effects.
constexpr uint32_t kEffectTable = 0x80075874;  // word: the 20-byte SoundEffectEntry table
constexpr uint32_t kEffectBytes = 20;

uint32_t vblank_count(CPU* cpu, uint32_t ra) { return CALL_RA(taos_8004a458, ra, uint32_t(-1)); }

}  // namespace

// returns 0 (reached through function pointers)
void taos_80010598(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, 0);
}

// does nothing (reached through function pointers)
void taos_800105a0(CPU* cpu) { charge(cpu, 2); }

// the fade scene's draw: a subtractive draw mode, then a flat rectangle
// taking 16 from every channel of the picture below it
void taos_8001060c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t packet = CALL_RA(taos_8002a030, 0x80010624, lw(kFadeLayerEntry), kSubtractMode);
  CALL_RA(taos_8002a074, 0x8001063c, packet, kFadeCorners, kFadeColour);
  f.leave();
}

// the fade scene's logic: one frame more
void taos_8001064c(CPU* cpu) {
  charge(cpu, 5);
  sw(kFadeCount, lw(kFadeCount) + 1);
}

// the fade scene's exit test: v0 = 1 once 36 frames have run
void taos_80010668(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, int32_t(lw(kFadeCount)) >= int32_t(kFadeFrames) ? 1 : 0);
}

// waits for one vertical blank
void taos_80010680(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_8004a458, 0x80010690, 0u);
  f.leave();
}

// the first-run fade scene: 36 frames darkening the picture on the screen,
// which is never cleared
void taos_800106a0(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 64, .ra_at = 56}> f(cpu);
  uint32_t scene = f.sp() + 16;
  CALL_RA(taos_8002a114, 0x800106bc, 0x8015f02cu, 0x8016402cu, 5120u);
  sw(0x8007a0e0, 0x8016902c);
  sw(0x8007a0e4, 0x8017902c);
  sw(0x8007a0d0, 0x10000);
  CALL_RA(taos_8002a15c, 0x800106e8, 6u);
  sw(0x8007a1f4, 1);
  CALL_RA(taos_8002a384, 0x80010700, 0u, 0u, 0u, 0u);
  sw(kFadeLayer + 8, 0);
  sw(kFadeLayer + 12, 32);
  CALL_RA(taos_8002a3d0, 0x80010718, kFadeLayer);
  CALL_RA(taos_80040ed8, 0x80010728, scene, 0u, 40u);
  sw(scene + 8, 0x8001064c);
  sw(scene + 12, 0x80010668);
  sw(scene + 16, 0x8001060c);
  sw(scene + 28, 0x80010680);
  CALL_RA(taos_8002a4f0, 0x8001075c, scene);
  f.leave();
}

// the movie's display flip: shows the next area and clears the counters
void taos_8001076c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  int32_t i = int32_t(lh(kShowSlot));
  CALL_RA(taos_80046e74, 0x80010790, kDisplays + kEffectBytes * uint32_t(i));
  CALL_RA(taos_8002a728, 0x80010798, 1u);
  sh(kShowSlot, i + 1 == int32_t(kAreas) ? 0 : uint32_t(i + 1));
  sh(kLead, 0);
  sh(kSinceShown, 0);
  f.leave();
}

// the movie's vertical-blank callback: a decoded frame shown at most every
// second blank, the first once two are decoded
void taos_800107f0(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t since = lh(kSinceShown) + 1;
  sh(kSinceShown, since);
  if (int16_t(since) >= 2 && int16_t(lh(kLead)) < int16_t(lh(kDecoded))) {
    sh(kDecoded, lh(kDecoded) - 1);
    CALL_RA(taos_8001076c, 0x8001086c);
  }
  f.leave();
}

// the movie's frame-done routine: one decoded frame more; v0 = the count
void taos_8001087c(CPU* cpu) {
  charge(cpu, 6);
  uint32_t n = lh(kDecoded) + 1;
  sh(kDecoded, n);
  ret(cpu, uint32_t(int32_t(int16_t(n))));
}

// clears 960 x 480 VRAM units, a row at a time
void taos_800108a4(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 2912, .ra_at = 2908, .s_at = 2904, .s_count = 1}> f(cpu);
  uint32_t rect = f.sp() + 16, row = f.sp() + 24;
  for (uint32_t i = 0; i < 2880; i += 4) {
    sw(row + i, 0);
    loop_edge(cpu, 3, 0x800108c0);
  }
  CALL_RA(taos_80046644, 0x800108d8, 0u);
  for (uint32_t y = 0; y < 480; ++y) {
    sh(rect + 0, 0);
    sh(rect + 2, y);
    sh(rect + 4, 960);
    sh(rect + 6, 1);
    CALL_RA(taos_800468f0, 0x80010904, rect, row);
    CALL_RA(taos_80046644, 0x8001090c, 0u);
    loop_edge(cpu, 8, 0x800108f0);
  }
  f.leave();
}

// screen blank: at a vertical blank, display off and VRAM cleared
void taos_80010928(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_8004a458, 0x80010938, 0u);
  CALL_RA(taos_8002a728, 0x80010940, 0u);
  CALL_RA(taos_800108a4, 0x80010948);
  f.leave();
}

// pad check of the movie: port 1 read, the seed stirred; v0 = 1 when the
// skip button is held
void taos_80010958(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  CALL_RA(taos_8003acc8, 0x80010968);
  uint32_t pad = CALL_RA(taos_800105d0, 0x80010970);
  CALL_RA(taos_8002a750, 0x8001097c, kSeed);
  ret(cpu, (lhu(pad + kPadRecord) & kSkipButton) ? 1 : 0);
  f.leave();
}

// the start-up movie: clip 10 decoded in 24-bit colour into four VRAM
// areas and shown from a vertical-blank callback; ends at the stream's end,
// a stopped engine, 300 blanks without a frame to hand over, or the skip button
void taos_800109a0(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 24752, .ra_at = 24748, .s_at = 24716, .s_count = 8}> f(cpu);
  const uint32_t fp = f.sp();
  const uint32_t handler = fp + 24, stream = fp + 40;
  sw(fp + 120, kCmdBufferA);
  sw(fp + 124, kCmdBufferB);
  sw(handler + 8, 0x800107f0);
  sw(handler + 12, 0);
  CALL_RA(taos_8003a91c, 0x800109e4, handler);
  for (uint32_t i = 0; i < kAreas; ++i) {
    uint32_t area = kAreaTable + 8 * i, rec = kDisplays + 20 * i;
    CALL_RA(taos_8004947c, 0x80010a2c, rec, lh(area), lh(area + 2), lh(area + 4), lh(area + 6));
    sb(rec + 17, 1);
    sb(rec + 16, 1);
  }
  CALL_RA(taos_8002a7e0, 0x80010a58, stream, 1u);
  sw(lw(kTaosMovieLib.current_stream) + kMsDecoder + kMdDone, 0x8001087c);
  const uint32_t array = (cpu->sp() -= 312) + 24;  // frame - 288
  for (uint32_t i = 0; i < kFrameSlotCount; ++i) {
    sw(array + 4 * i, kFrameSlots + kFrameSlotBytes * i);
    loop_edge(cpu, 5, 0x80010a80);
  }
  CALL_RA(taos_8002a824, 0x80010aa0, kFrameSlotCount, array);
  CALL_RA(taos_8002a83c, 0x80010aac, lw(fp + 120), lw(fp + 124));
  CALL_RA(taos_8002a854, 0x80010ab8, fp + 128, fp + 12416);
  CALL_RA(taos_80029d44, 0x80010ac0, kStartClip);
  CALL_RA(taos_800105a8, 0x80010ac8);
  CALL_RA(taos_80010928, 0x80010ad0);
  while (CALL_RA(taos_8002ad44, 0x80010ad8) != 0) poll_edge(cpu, 4, 0x80010ad8);
  CALL_RA(taos_8002ae50, 0x80010af0, 0x80u);
  CALL_RA(taos_8002a8c8, 0x80010af8);
  sh(kDecoded, 0);
  sh(kDecodeSlot, 0);
  sh(kShowSlot, 0);
  sh(kLead, 1);
  uint32_t t = vblank_count(cpu, 0x80010b1c);
  for (;;) {
    uint32_t s = CALL_RA(taos_8002a910, 0x80010b28);
    if (s == 1) {
      if (int32_t(vblank_count(cpu, 0x80010b3c) - t) >= int32_t(kStallBlanks)) break;
    } else if (s == 2 || s == 3) {
      break;
    } else {
      if (s == 0) {
        if (CALL_RA(taos_80010958, 0x80010b60) == 1) break;
        if (int16_t(lh(kDecoded)) < 3) {
          int32_t i = int32_t(lh(kDecodeSlot));
          uint32_t at = kDecodeAt + 4 * uint32_t(i);
          CALL_RA(taos_8002aabc, 0x80010b9c, lh(at), lh(at + 2) + 24);
          sh(kDecodeSlot, i + 1 == int32_t(kAreas) ? 0 : uint32_t(i + 1));
        }
      }
      t = vblank_count(cpu, 0x80010bc0);
    }
    poll_edge(cpu, 10, 0x80010b20);
  }
  CALL_RA(taos_8002a988, 0x80010bd8);
  CALL_RA(taos_80010928, 0x80010be0);
  CALL_RA(taos_8003adb0, 0x80010be8, handler);
  cpu->sp() += 312;
  f.leave();
}

// plays the course screens' sound bank: archive entry 2, samples at 0x2C800
void taos_80010fa0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL_RA(taos_8002aea4, 0x80010fc8, cpu->a0(), 0x2C800u, cpu->a1(), cpu->a2(), 2u);
  f.leave();
}

// plays front-end effect a0 at full level, centred
void taos_80010fd8(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t entry = lw(kEffectTable) + kEffectBytes * cpu->a0();
  CALL_RA(taos_8002af68, 0x80010ff8, entry, 0u);
  f.leave();
}

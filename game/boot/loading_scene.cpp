// The boot executable's loading scene: two full-screen pictures of its own
// data cross-faded by a frame-loop scene, one step per vertical blank,
// while the scene's logic drives the load poll that reads the next
// executable into its buffer.
#include "game/boot/boot_data.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/engine/scene_record.h"
#include "runtime/guest.h"

namespace {

// The scene's cells and data.
constexpr uint32_t kFillCorners = 0x8001eb7c;   // two point words
constexpr uint32_t kPictureTable = 0x8001eb84;  // draw routines, 0 = black
constexpr uint32_t kPictureIndex = 0x8001eb94;  // signed
constexpr uint32_t kStepCounter = 0x8001eb98;   // signed, 0 ... 149
constexpr uint32_t kPictureA = 0x80035478;      // packed pictures
constexpr uint32_t kPictureB = 0x8001eba4;
constexpr uint32_t kUnpacked = 0x80053610;      // both pictures unpack here
constexpr uint32_t kSceneByte1 = 0x80036424;
constexpr uint32_t kSceneByte2 = 0x80036425;

// The scene's layer (a DrawLayer) and the frame engine's records.
constexpr uint32_t kLayer = 0x80037dd0;
constexpr uint32_t kLayerPriority = kLayer + 8;
constexpr uint32_t kLayerEntries = kLayer + 12;
constexpr uint32_t kLayerEntry = kLayer + 24;  // the slice the pictures link into
constexpr uint32_t kLayerCount = 32;
constexpr uint32_t kTable0 = 0x800a3610, kTable1 = 0x800a3690;
constexpr uint32_t kPrimBuffer = 0x800a3748;
constexpr uint32_t kPrim0 = 0x80038230, kPrim1 = 0x80040230;
constexpr uint32_t kPrimBytes = 0x8000;
constexpr uint32_t kDisplay = 0x800a3770;
constexpr uint32_t kSceneMode = 6;

// The read machine's cells the poll watches, and its default sector handler.
constexpr uint32_t kEngineState = 0x800362e6;
constexpr uint32_t kEngineError = 0x800362e5;
constexpr uint32_t kSectorHandler = 0x800363b4;
constexpr uint32_t kCopySector = 0x800128cc;

// The scene's routines as its record names them.
constexpr uint32_t kLogicAt = 0x8001095c;
constexpr uint32_t kExitTestAt = 0x800109d4;
constexpr uint32_t kDrawAt = 0x800108d8;
constexpr uint32_t kWaitAt = 0x80010a18;

// The pictures: 640 x 480 in six tiles of 4-bit texels, each tile's page
// 0x220 (dithered, semi-transparency mode 1) plus its texture page.
constexpr uint32_t kTileMode = 0x220;
constexpr uint32_t kClutA = 0x7FE80000, kClutB = 0x7FF40000;
constexpr uint32_t kPageA = 10, kPageB = 13;
constexpr uint32_t kFullLevel = 128;
constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kOverCommand = 0x03000000;   // semi-transparent, modulated
constexpr uint32_t kUnderCommand = 0x01000000;  // opaque, modulated
constexpr int32_t kFadeFrames = 30;
constexpr int32_t kStepFrames = 150;
constexpr int32_t kLastFrames = 33;  // frames of the last picture alone, after the step

struct Tile {
  uint32_t dx, dy, w, h, page;
};
constexpr Tile kTiles[6] = {
    {0, 0, 256, 256, 0},     {256, 0, 256, 256, 1},     {512, 0, 128, 256, 2},
    {0, 256, 256, 224, 16},  {256, 256, 256, 224, 17},  {512, 256, 128, 224, 18},
};

uint32_t point(uint32_t x, uint32_t y) { return (y & 0xFFFF) << 16 | (x & 0xFFFF); }

// a picture routine of the table, called as the game calls it
void call_picture(CPU* cpu, uint32_t routine, uint32_t colour) {
  cpu->a0() = 0;
  cpu->a1() = colour;
  cpu->ra() = kCallRa;
  rt_call(cpu, routine);
}

}  // namespace

// unpacks the picture a2 and uploads it, its colour table at a0 and its
// pixels at a1, the pixels first
void boot_80010590(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  CALL_RA(boot_80010f84, 0x800105b4, kUnpacked, cpu->a2());
  CALL_RA(boot_80010fe0, 0x800105dc, kUnpacked, cpu->s(0), 0xFFFFFFFFu, cpu->s(1), 0xFFFFFFFFu, 1);
  f.leave();
}

// a flat fill in the colour a1 between the corners of the scene's data,
// into the ordering-table entry a0
void boot_800105f0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(boot_800110a8, 0x80010608, cpu->a0(), kFillCorners, cpu->a1());
  f.leave();
}

// a 640 x 480 picture in six sprites at the point a1 into the entry a0: the
// texture word a2, the first texture page a3, the colour word (sp + 16);
// each sprite goes in before its draw-mode packet, so the GPU meets the
// mode first
void boot_80010618(CPU* cpu) {
  charge(cpu, 16);
  uint32_t colour = arg<4>(cpu);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 24, .s_count = 6}> f(cpu);
  uint32_t entry = cpu->a0(), at = cpu->a1(), tex = cpu->a2(), page = cpu->a3();
  uint32_t x = at & 0xFFFF, y = at >> 16;
  for (const Tile& t : kTiles) {
    CALL_RA(boot_80011148, 0x80010660, entry, point(x + t.dx, y + t.dy), tex, point(t.w, t.h), colour);
    CALL_RA(boot_80011198, 0x80010670, entry, (kTileMode | page) + t.page);
    loop_edge(cpu, 10, 0x80010618);
  }
  f.leave();
}

// the black fill into the scene layer's entry
void boot_800107ac(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(boot_800105f0, 0x800107c4, lw(kLayerEntry), 0);
  f.leave();
}

// picture A at the point a0 in the colour word a1
void boot_800107d4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL_RA(boot_80010618, 0x800107fc, lw(kLayerEntry), cpu->a0(), kClutA, kPageA, cpu->a1());
  f.leave();
}

// picture B at the point a0 in the colour word a1
void boot_80010808(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL_RA(boot_80010618, 0x80010830, lw(kLayerEntry), cpu->a0(), kClutB, kPageB, cpu->a1());
  f.leave();
}

// the cross-fade: picture a0 at the level a2 over picture a1 at the rest of
// full brightness; black beneath when there is no a0
void boot_8001083c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t a = cpu->a0(), b = cpu->a1(), level = cpu->a2();
  cpu->s(0) = a, cpu->s(1) = b, cpu->s(2) = level;
  if (a != 0) call_picture(cpu, a, kOverCommand + level * kGrey);
  if (b != 0) call_picture(cpu, b, kUnderCommand + (kFullLevel - cpu->s(2)) * kGrey);
  if (cpu->s(0) == 0) CALL_RA(boot_800107ac, 0x800108c4);
  f.leave();
}

// the scene's draw: the current picture fading out over the next one while
// the step's counter is below 30, else the current one alone at full level
void boot_800108d8(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t counter = int32_t(lw(kStepCounter));
  uint32_t fade = counter < kFadeFrames ? quot_s(uint32_t(counter) * kFullLevel, kFadeFrames) : 0;
  uint32_t at = kPictureTable + 4 * lw(kPictureIndex);
  CALL_RA(boot_8001083c, 0x80010940, lw(at), lw(at + 4), kFullLevel - fade);
  f.leave();
}

// the scene's logic: the load poll, then the step: the next picture at 30,
// the counter back to 0 at 150
void boot_8001095c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(boot_80010cb4, 0x80010970);
  int32_t counter = int32_t(lw(kStepCounter)) + 1;
  sw(kStepCounter, uint32_t(counter));
  if (counter == kFadeFrames)
    sw(kPictureIndex, lw(kPictureIndex) + 1);
  else if (counter == kStepFrames)
    sw(kStepCounter, 0);
  f.leave();
}

// the scene's exit test: 1 once the last picture has been shown alone for
// its frames, else 0
void boot_800109d4(CPU* cpu) {
  charge(cpu, 10);
  if (lw(kPictureTable + 4 * (lw(kPictureIndex) + 1)) != 0) {
    ret(cpu, 0);
    return;
  }
  ret(cpu, int32_t(lw(kStepCounter)) > kLastFrames ? 1 : 0);
}

// the scene's wait before the swap: the next vertical blank
void boot_80010a18(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(boot_8001dc0c, 0x80010a28, 0);
  f.leave();
}

// an empty routine
void boot_80010a38(CPU* cpu) { charge(cpu, 2); }

// the loading scene: the frame engine set up for screen mode 6 with one
// layer, the pictures uploaded, then the scene run until its exit test ends it
void boot_80010a44(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 64, .ra_at = 56}> f(cpu);
  const uint32_t scene = f.sp() + 16;  // the SceneRecord, up to sp + 56
  sb(kSceneByte1, 30);
  sb(kSceneByte2, 10);
  CALL_RA(boot_800111dc, 0x80010a6c, kTable0, kTable1, kLayerCount);
  sw(kPrimBuffer + kPrimStarts, kPrim0);
  sw(kPrimBuffer + kPrimStarts + 4, kPrim1);
  sw(kPrimBuffer + kPrimSize, kPrimBytes);
  CALL_RA(boot_80011224, 0x80010a94, kSceneMode);
  CALL_RA(boot_800162e8, 0x80010aa4, scene, 0, kSceneSize);
  sw(scene + kSceneLogic, kLogicAt);
  sw(scene + kSceneExitTest, kExitTestAt);
  sw(scene + kSceneDraw, kDrawAt);
  sw(scene + kSceneBeforeSwap, kWaitAt);
  sw(kDisplay + kDisplayFramePeriod, 1);
  CALL_RA(boot_8001144c, 0x80010ae0, 0, 0, 0, 0);
  sw(kLayerPriority, 0);
  sw(kLayerEntries, kLayerCount);
  CALL_RA(boot_80011498, 0x80010b00, kLayer);
  CALL_RA(boot_80010590, 0x80010b18, 0x01FF0280, 0x0280, kPictureA);
  CALL_RA(boot_80010590, 0x80010b30, 0x01FF0340, 0x0340, kPictureB);
  sw(kPictureIndex, 0);
  sw(kStepCounter, 0);
  CALL_RA(boot_800115b8, 0x80010b48, scene);
  f.leave();
}

// fills the load request: file a0 to a1, skipping a2 sectors, at most a3
// bytes (0: the whole file), and starts it again from its look-up
void boot_80010c84(CPU* cpu) {
  charge(cpu, 7);
  sw(kBootLoad + kLoadName, cpu->a0());
  sw(kBootLoad + kLoadDest, cpu->a1());
  sw(kBootLoad + kLoadSkip, cpu->a2());
  sw(kBootLoad + kLoadLimit, cpu->a3());
  sh(kBootLoad + kLoadState, 0);
}

// the load poll: looks the file up and starts its read, then watches the
// read machine; a missing file is looked up again and a failed read started
// again at the next poll. v0 = 0 done, 1 reading, 2 not found, 3 failed,
// 4 reading with the byte limit applied
void boot_80010cb4(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 40, .s_count = 4}> f(cpu);
  const uint32_t info = f.sp() + 16;
  const uint32_t q = kBootLoad;
  uint32_t state = lhu(q + kLoadState), result = kLoadDone;
  if (state == 0) {
    if (CALL_RA(boot_80011898, 0x80010ce8, lw(q + kLoadName), info) != 0) {
      result = kLoadNotFound;
    } else {
      charge(cpu, 16);
      uint32_t skip = lw(q + kLoadSkip), limit = lw(q + kLoadLimit);
      uint32_t start = CALL_RA(boot_8001737c, 0x80010d04, info) + skip;
      uint32_t bytes = lw(info + 4) - (skip << 11);
      result = kLoadReading;
      if (limit != 0 && limit < bytes) {
        bytes = limit;
        result = kLoadCut;
      }
      sw(kSectorHandler, kCopySector);
      CALL_RA(boot_80011a34, 0x80010d5c, lw(q + kLoadDest), start, bytes);
      state = 1;
    }
  } else if (state == 1) {
    charge(cpu, 6);
    if (lbu(kEngineState) != 0) {
      result = kLoadReading;
    } else if (lbu(kEngineError) == 0) {
      state = 2;
    } else {
      state = 0;
      result = kLoadFailed;
    }
  }
  sh(q + kLoadState, state);
  sh(q + kLoadStatus, result);
  ret(cpu, result);
  f.leave();
}

// The race's pictures out of the executable's own packed data into VRAM:
// the tyre display's car outline at each race set-up, and before every run
// (again after a pit visit) the four small race pictures with the first
// one's colour table, the smoke pool emptied with them. The pictures are
// ImageBlocks, unpacked on the routine's stack; the packed blocks are the
// executable's and fit the buffer, which is not checked (an oversized one
// would still write only guest memory).
#include "game/common/engine/image_block.h"
#include "game/hooks/hud.h"
#include "game/tamain/race/smoke.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kUnpackBytes = 8192;

// The tyre display's outline: its packed block, its colour table's and its
// pixels' places (x low, y high).
constexpr uint32_t kOutlineFile = 0x8008fba0;
constexpr uint32_t kOutlineClutAt = 0x007C01A0;    // (416, 124)
constexpr uint32_t kOutlinePixelsAt = 0x006201A0;  // (416, 98)

// The race pictures: their packed block, the four pixel blocks' places side
// by side along the top of VRAM, the first colour table's place.
constexpr uint32_t kRacePicturesFile = 0x8009172c;
constexpr uint32_t kRacePicturesAt[4] = {0x000001A0, 0x000001A4, 0x000001A8, 0x000001AC};  // x 416 ... 428
constexpr uint32_t kRaceClutAt = 0x01FF0000;  // (0, 511)

constexpr uint32_t kSmokeMapBytes = 4 * kSmokeMapWords;

// The picture a0's pixel block to the place a1 (all ones: the block's own)
// at its own size; v0 = the next picture, right after the pixel block.
void upload_pixels(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t image = cpu->a0();
  uint32_t block = image + kImageFirstPart;
  if ((lw(image + kImageFlags) & kImageHasColourTable) != 0) block += lw(block + kBlockLength);
  cpu->s(0) = block;
  CALL_RA(tamain_800704e0, kCallRa, block, cpu->a1(), kStoredRect);
  ret(cpu, cpu->s(0) + lw(cpu->s(0) + kBlockLength));
  f.leave();
}

}  // namespace

// uploads the pixels of the picture a0 to the place a1, stepping over its
// colour table; v0 = where a following picture starts
void tamain_8002c714(CPU* cpu) { upload_pixels(cpu); }

// unpacks the tyre display's car outline and puts its colour table and its
// pixels in their places
void tamain_8002c85c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 8224, .ra_at = 8216}> f(cpu);
  const uint32_t buffer = f.sp() + 24;
  CALL_RA(tamain_80070578, kCallRa, buffer, kOutlineFile);
  CALL_RA(tamain_800705d4, kCallRa, buffer, kOutlineClutAt, kStoredRect, kOutlinePixelsAt, kStoredRect, 0u);
  f.leave();
}

// the same for the race pictures' blocks: the pixels of a0 to a1; v0 = the
// next picture
void tamain_8002e38c(CPU* cpu) { upload_pixels(cpu); }

// unpacks the four race pictures, puts their pixels side by side and the
// first picture's colour table at the foot of VRAM (the first picture's
// first part, taken as its colour table whether or not it carries one),
// then empties the smoke pool
void tamain_8002e3e4_orig(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 8224, .ra_at = 8216, .s_at = 8208, .s_count = 2}> f(cpu);
  const uint32_t buffer = cpu->s(1) = f.sp() + 16;
  CALL_RA(tamain_80070578, kCallRa, buffer, kRacePicturesFile);
  cpu->s(0) = buffer;
  for (uint32_t at : kRacePicturesAt) {
    cpu->s(0) = CALL_RA(tamain_8002e38c, kCallRa, cpu->s(0), at);
    loop_edge(cpu, 5, 0x8002e3e4);
  }
  CALL_RA(tamain_800704e0, kCallRa, buffer + kImageFirstPart, kRaceClutAt, kStoredRect);
  CALL(tamain_8002e45c);
  f.leave();
}

// The race pictures' entry: the restart patch follows the race loop's calls
// (both preservation modes run the body alone).
void tamain_8002e3e4(CPU* cpu) {
  hook_stub(cpu, hook_pit_resetup, tamain_8002e3e4_orig, HookGate::kOffInBothModes);
}

// empties the smoke pool's map of particles in use
void tamain_8002e45c(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007bc90, kCallRa, kSmokeMap, 0u, kSmokeMapBytes);
  f.leave();
}

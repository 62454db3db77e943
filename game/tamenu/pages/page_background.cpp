// The page background picture: a 640 x 480 picture of 16 colours loaded from
// the data archive into six tiles of VRAM, its descriptor, and its drawing
// as six textured rectangles behind the page while it is shown.
#include "game/common/engine/files_lib.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/sdk/gpu/vram_rect.h"
#include "game/tamenu/pages/page_background.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kPaletteEntry = 0, kPaletteWidth = 16, kPaletteHeight = 1;
constexpr uint32_t kLoadedMode = 8;
constexpr uint32_t kBlendOne = 1u << 5;
constexpr uint32_t kShownFrames = 2;

constexpr uint32_t kTileCommand = 0x647f7f7f;  // textured, opaque, modulated by 0x7f
constexpr uint32_t kTileBytes = 20, kTileWords = 4;
constexpr uint32_t kDrawMode = 0xE1000000;
constexpr uint32_t kTileCodeBits = 0x1f;

// The six tiles: texture page code, x, y below the offset, width, height.
struct Tile {
  uint32_t code, x, y, w, h;
};
constexpr Tile kTiles[] = {{10, 0, 0, 256, 256},   {11, 256, 0, 256, 256},   {12, 512, 0, 128, 256},
                           {26, 0, 256, 256, 224}, {27, 256, 256, 256, 224}, {28, 512, 256, 128, 224}};

// The unpack routine's frame: the VRAM rectangle, then the part's buffer.
constexpr uint32_t kRectAt = 16, kBufferAt = 24;
constexpr uint32_t kUnpackFrame = 32816;

}  // namespace

// one tile of the background picture into the ordering-table entry a0: tile
// code a1 (texture page x in bits 0-3, y in bit 4), position a2, size a3,
// with the draw-mode packet of its texture page before it
void tamenu_80024ce0(CPU* cpu) {
  charge(cpu, 36);
  uint32_t entry = cpu->a0(), code = cpu->a1();
  uint32_t p = prim_take(kTamenuPrimBuffer, kTileBytes);
  prim_link(entry, p, kTileWords);
  sw(p + 4, kTileCommand);
  sw(p + 8, cpu->a2());
  sb(p + 12, 0);
  sb(p + 13, 0);
  sh(p + 14, lhu(kBackground + kBgPalette));
  sw(p + 16, cpu->a3());
  uint32_t page = (lhu(kBackground + kBgPage) & ~kTileCodeBits) | (code & kTileCodeBits);
  sh(kBackground + kBgPage, page);
  uint32_t q = prim_take(kTamenuPrimBuffer, 8);
  prim_link(entry, q, 1);
  sw(q + 4, kDrawMode | page);
}

// unpacks entry a1 of the archive a0 held in RAM into a buffer on the stack
// and uploads it to VRAM at (a2, a3), the size from the stack words;
// returns once the transfer is done
void tamenu_80024fb4(CPU* cpu) {
  charge(cpu, 12);
  uint32_t w = arg<4>(cpu), h = arg<5>(cpu);
  GuestFrame<{.size = kUnpackFrame, .ra_at = kUnpackFrame - 8, .s_at = kUnpackFrame - 24, .s_count = 4}> f(cpu);
  uint32_t archive = cpu->a0(), entry = cpu->a1(), x = cpu->a2(), y = cpu->a3();
  uint32_t buffer = f.sp() + kBufferAt, rect = f.sp() + kRectAt;
  // The picture file comes from the disc: an entry it does not have, or one
  // larger than the buffer, is left out.
  uint32_t at = archive + kArcEntries + kArcEntryBytes * entry;
  int32_t entries = int16_t(lhu(archive + kArcCount));
  if (int32_t(entry) >= entries) {
    rt_log(0, "background picture: no part %u (of %d): not drawn", entry, entries);
  } else if (lw(at + kArcEntrySize) > kPartBufferBytes) {
    rt_log(0, "background picture: part %u is %u bytes, more than its buffer's %u: not drawn", entry,
           lw(at + kArcEntrySize), kPartBufferBytes);
  } else {
    CALL_RA(tamenu_80034c68, kCallRa, archive, entry, buffer);
    write_vram_rect(rect, x, y, w, h);
    CALL_RA(tamenu_8004b0e8, kCallRa, rect, buffer);
    CALL_RA(tamenu_8004ae3c, kCallRa, 0u);
  }
  f.leave();
}

// loads the background picture named a0 into VRAM, its palette at a1 and
// its tiles from a2 (each y << 16 | x), and fills the descriptor: shown from
// the next page drawing on
void tamenu_80025054(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(0) = CALL_RA(tamenu_80017590, kCallRa, cpu->a0());
  if (cpu->s(0) == 0) {
    // Without its file the picture is not unpacked and stays hidden.
    rt_log(0, "background picture: file not found, not shown");
    f.leave();
    return;
  }
  uint32_t pal_x = cpu->s(1) & 0xffff, pal_y = cpu->s(1) >> 16;
  uint32_t pic_x = cpu->s(2) & 0xffff, pic_y = cpu->s(2) >> 16;
  CALL_RA(tamenu_80024fb4, kCallRa, cpu->s(0), kPaletteEntry, pal_x, pal_y, kPaletteWidth, kPaletteHeight);
  for (cpu->s(3) = 1; cpu->s(3) <= kBackgroundParts; ++cpu->s(3)) {
    uint32_t n = cpu->s(3) - 1;
    uint32_t dx = lhu(kBackgroundOffsets + 4 * n), dy = lhu(kBackgroundOffsets + 4 * n + 2);
    uint32_t w = lhu(kBackgroundSizes + 4 * n), h = lhu(kBackgroundSizes + 4 * n + 2);
    CALL_RA(tamenu_80024fb4, kCallRa, cpu->s(0), cpu->s(3), (pic_x + dx) & 0xffff, (pic_y + dy) & 0xffff,
            uint32_t(int16_t(w)), uint32_t(int16_t(h)));
    loop_edge(cpu, 20, 0x80025054);
  }
  CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
  charge(cpu, 30);
  for (uint32_t i = 0; i < kBackgroundBytes; i += 4) sw(kBackground + i, 0);
  sw(kBackground + kBgMode, kLoadedMode);
  uint32_t palette = ((pal_x / 16) & 0x3f) | ((pal_y << 6) & 0x7fc0);
  uint32_t page = ((pic_x >> 6) & 0xf) | ((pic_y >> 8) & 1) << 4 | kBlendOne;
  sw(kBackground + kBgPalette, palette | page << 16);
  sb(kBackground + kBgShown, 1);
  sh(kBackground + kBgFramesLeft, kShownFrames);
  f.leave();
}

// draws the background picture's six tiles into the entry named by the word
// at 0x80082494, a1 pixels lower; a timed picture counts down its frames
void tamenu_800252d0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a1();
  for (cpu->s(1) = 0; cpu->s(1) < 6; ++cpu->s(1)) {
    const Tile& t = kTiles[cpu->s(1)];
    uint32_t y = cpu->s(0) + t.y;
    CALL_RA(tamenu_80024ce0, kCallRa, lw(kBackgroundEntry), t.code, (y << 16) | t.x, (t.h << 16) | t.w);
  }
  charge(cpu, 12);
  if (lbu(kBackground + kBgTimed) == 1) {
    uint32_t left = (lhu(kBackground + kBgFramesLeft) - 1) & 0xffff;
    sh(kBackground + kBgFramesLeft, left);
    if (left == 0) sb(kBackground + kBgShown, 0);
  }
  f.leave();
}

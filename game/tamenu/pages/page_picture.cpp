// Page pictures: a page background decoded from a coded picture or a
// colour fill, a TIM picture drawn as a sprite at the pen (centred, or
// floating right with text flowing round it), and a coded picture decoded
// straight into the frame buffer at the pen; a picture's image map follows
// it. With the coded picture's decode, the map search by name, the filled
// rectangle, the TIM load and the TIM sprite.
#include "game/common/engine/image_block.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/sdk/gpu/vram_rect.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <string>

namespace {

constexpr uint32_t kPictureRect = 0x80055514;  // the picture's local rectangle starts as these 8 bytes

// The page frame's cells.
constexpr uint32_t kFrameWidth = kPagePictureSize, kFrameHeight = kPagePictureSize + 2;  // int16
constexpr uint32_t kFillTop = 0x800a7626;                                // int16
constexpr uint32_t kTimPixelsAt = 0x800a7680;   // x | y << 16
constexpr uint32_t kTimColoursAt = 0x800a7684;  // x | y << 16
constexpr uint32_t kBackgroundMapName = 0x800a76d4;
constexpr uint32_t kPageHeightPixels = 480;

// The coded picture: columns 16 pixels wide, at least 256 high; the
// decoder's completion routine; the decoder's input beyond the stream.
constexpr uint32_t kColumnWidth = 16, kLeastHeight = 256;
constexpr uint32_t kDecodeDone = 0x8002b674;
constexpr uint32_t kInputSlack = 256;
constexpr uint32_t kResetNoTables = 1, kDepth16 = 0;
enum : uint32_t { kCodedDone = 0, kCodedNoFile = 1, kCodedNoInput = 2, kCodedNoPixels = 3 };

constexpr uint32_t kFillCommand = 0x60000000;
constexpr uint32_t kFillBytes = 16, kFillWords = 3;
constexpr uint32_t kSpriteCommand = 0x64808080;
constexpr uint32_t kSpriteBytes = 20, kSpriteWords = 4;
constexpr uint32_t kDrawMode = 0xE1000000, kDitherBit = 0x200;

// TIM flags: the pixel mode and the colour-table bit.
constexpr uint32_t kTimMode = 7, kTimDepth = 3;
constexpr uint32_t kBlendOne = 1u << 21;
constexpr uint32_t kVramWidth = 1024, kVramHeight = 512;

uint32_t pc(uint32_t field) { return kPageContext + field; }
int32_t pc16(uint32_t field) { return int16_t(lhu(pc(field))); }

// Whether the TIM block at `block` fits VRAM at the position `at` (x | y <<
// 16): a picture file from the disc whose header claims more is not
// uploaded.
std::string guest_text(uint32_t at) {
  std::string s;
  for (uint32_t c; s.size() < kNameRoom && (c = lbu(at + uint32_t(s.size()))) != 0;) s += char(c);
  return s;
}

bool block_fits(uint32_t block, uint32_t at) {
  uint32_t x = at & 0xffff, y = at >> 16;
  uint32_t w = lhu(block + kBlockRect + kRectW), h = lhu(block + kBlockRect + kRectH);
  return x + w <= kVramWidth && y + h <= kVramHeight;
}

}  // namespace

// draws the picture element a1 into the ordering-table entry a0, once
void tamenu_800294f8(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  uint32_t e = cpu->s(1);
  int32_t available = pc16(kPcRight) - pc16(kPcLeft);
  uint32_t rect = f.sp() + 16, result = f.sp() + 24, placed = f.sp() + 28;
  sw(rect, lw(kPictureRect));
  sw(rect + 4, lw(kPictureRect + 4));
  uint32_t flags = lw(e + kElemFlags);
  if (flags & kElemDrawn) {
    f.leave();
    return;
  }
  sw(e + kElemFlags, flags | kElemDrawn);
  if (flags & kPicturePage) {
    if (flags & kClassFullHeight) {
      write_vram_rect(rect, 0, 0, lhu(kFrameWidth), kPageHeightPixels);
      if (CALL_RA(tamenu_8002b69c, kCallRa, e + kPictureName, rect) != kCodedDone) {
        f.leave();
        return;
      }
    } else if ((flags & kClassFullScreen) == 0) {
      if (flags & kPictureColourFill) {
        uint32_t y = lhu(kPageId) == kTitlePageId ? 0 : lhu(kFillTop);
        uint32_t size = (lhu(kFrameHeight) - y) << 16 | lhu(kFrameWidth);
        CALL_RA(tamenu_8002b900, kCallRa, cpu->s(0), lw(e + kPictureColour), y << 16 | lhu(rect + kRectX), size);
      }
      f.leave();
      return;
    }
    uint32_t map = CALL_RA(tamenu_8002b8a4, kCallRa, kBackgroundMapName);
    if (map != 0) sw(map + kMapOrigin, 0);
    f.leave();
    return;
  }
  uint32_t map = CALL_RA(tamenu_8002b8a4, kCallRa, e + kPictureName + kNameRoom);
  charge(cpu, 10);
  if (flags & kClassFullScreen) {
    CALL_RA(tamenu_8002b970, kCallRa, result, e, lw(kTimColoursAt), lw(kTimPixelsAt));
    int32_t w = int16_t(lhu(result));
    sh(pc(kPcPenX), w < available ? quot_s(uint32_t(available - w), 2) : lhu(pc(kPcLeft)));
    uint32_t entry = CALL(tamenu_8001d93c);
    CALL_RA(tamenu_8002bfb0, kCallRa, placed, entry, cpu->s(1));
    if (map != 0) sw(map + kMapOrigin, lw(placed));
  } else if (flags & kClassFullHeight) {
    uint32_t x = lhu(pc(kPcPenX)), y = lhu(pc(kPcPenY));
    if (map != 0) sw(map + kMapOrigin, y << 16 | x);
    write_vram_rect(rect, x, y, lhu(kFrameWidth), kPageHeightPixels);
    CALL_RA(tamenu_8002b69c, kCallRa, e + kPictureName, rect);
  }
  f.leave();
}

// the decoder's completion routine the coded picture installs: the decode
// waits for its output itself, so there is nothing to do
void tamenu_8002b674(CPU* cpu) { charge(cpu, 2); }

// decodes the coded picture file a0 into VRAM at the rectangle a1 (its
// width raised to 16 and its height to 256), column by column; v0 = 0, or
// 1 no file, 2 no room for the decoder's input, 3 none for the pixels
void tamenu_8002b69c(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 24, .s_count = 6}> f(cpu);
  uint32_t name = cpu->a0(), rect = cpu->a1();
  uint32_t column = f.sp() + 16;
  if (int16_t(lhu(rect + kRectW)) < int32_t(kColumnWidth)) sh(rect + kRectW, kColumnWidth);
  if (int16_t(lhu(rect + kRectH)) < int32_t(kLeastHeight)) sh(rect + kRectH, kLeastHeight);
  uint32_t x = lhu(rect + kRectX), w = lhu(rect + kRectW), h = lhu(rect + kRectH);
  write_vram_rect(column, x, lhu(rect + kRectY), kColumnWidth, h);
  cpu->s(0) = CALL_RA(tamenu_80017590, kCallRa, name);
  if (cpu->s(0) == 0) {
    ret(cpu, kCodedNoFile);
    f.leave();
    return;
  }
  uint32_t words = CALL_RA(tamenu_80046f08, kCallRa, cpu->s(0));
  cpu->s(1) = CALL_RA(tamenu_80045398, kCallRa, 4 * words + kInputSlack);
  if (cpu->s(1) == 0) {
    CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
    ret(cpu, kCodedNoInput);
    f.leave();
    return;
  }
  uint32_t output_words = quot_s(w * h, 2);
  cpu->s(2) = CALL_RA(tamenu_80045398, kCallRa, 4 * output_words);
  if (cpu->s(2) == 0) {
    CALL_RA(tamenu_8004530c, kCallRa, cpu->s(1));
    CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
    ret(cpu, kCodedNoPixels);
    f.leave();
    return;
  }
  CALL_RA(tamenu_80047028, kCallRa, kDecodeDone);
  CALL_RA(tamenu_80035170, kCallRa, cpu->s(1), cpu->s(0));
  CALL_RA(tamenu_80047070, kCallRa, kResetNoTables);
  CALL_RA(tamenu_80046f14, kCallRa, cpu->s(1), kDepth16);
  CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
  CALL_RA(tamenu_80046f90, kCallRa, cpu->s(2), output_words);
  CALL_RA(tamenu_80046fec, kCallRa, 0u);
  uint32_t source = cpu->s(2);
  for (uint32_t cx = x; int32_t(cx) < int32_t(x + w); cx += kColumnWidth) {
    sh(column + kRectX, cx);
    CALL_RA(tamenu_8004b0e8, kCallRa, column, source);
    source += 2 * kColumnWidth * h;
    loop_edge(cpu, 12, 0x8002b69c);
  }
  CALL_RA(tamenu_8004ae3c, kCallRa, 0u);
  CALL_RA(tamenu_8004530c, kCallRa, cpu->s(2));
  CALL_RA(tamenu_8004530c, kCallRa, cpu->s(1));
  ret(cpu, kCodedDone);
  f.leave();
}

// v0 = the page's first image map named a0, or 0
void tamenu_8002b8a4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t name = cpu->a0(), found = 0;
  for (cpu->s(0) = lw(pc(kPcMapFirst)); cpu->s(0) != 0; cpu->s(0) = lw(cpu->s(0) + kMapNext)) {
    if (CALL_RA(tamenu_80045628, kCallRa, cpu->s(0) + kMapName, name) == 0) {
      found = cpu->s(0);
      break;
    }
    loop_edge(cpu, 8, 0x8002b8a4);
  }
  ret(cpu, found);
  f.leave();
}

// an opaque filled rectangle in the colour a1 at a2 (x | y << 16), size a3,
// linked at the head of the ordering-table entry a0
void tamenu_8002b900(CPU* cpu) {
  charge(cpu, 20);
  uint32_t p = prim_take(kTamenuPrimBuffer, kFillBytes);
  prim_link(cpu->a0(), p, kFillWords);
  sw(p + 4, kFillCommand | cpu->a1());
  sw(p + 8, cpu->a2());
  sw(p + 12, cpu->a3());
}

// loads the TIM picture named by the element a1: its colour table at a2
// and its pixels at a3 (x | y << 16) in VRAM, its size into the element and
// the sprite reference into the page context; the word at a0 = height << 16
// | width (0 when the file is missing); v0 = a0
void tamenu_8002b970(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = cpu->a3();
  cpu->s(4) = CALL_RA(tamenu_80017590, kCallRa, cpu->s(1) + kPictureName);
  uint32_t file = cpu->s(4);
  if (file == 0) {
    sw(cpu->s(0), 0);
    ret(cpu, cpu->s(0));
    f.leave();
    return;
  }
  uint32_t tim_flags = lw(file + kImageFlags), mode = tim_flags & kTimMode;
  uint32_t block = file + kImageFirstPart, pixels = block;
  bool colours = (tim_flags & kImageHasColourTable) != 0;
  if (colours) pixels = block + lw(block + kBlockLength);
  if ((colours && !block_fits(block, cpu->s(2))) || !block_fits(pixels, cpu->s(3))) {
    rt_log(0, "page: picture \"%s\" runs past video memory: not drawn", guest_text(cpu->s(1) + kPictureName).c_str());
    CALL_RA(tamenu_8004530c, kCallRa, cpu->s(4));
    sw(cpu->s(0), 0);
    ret(cpu, cpu->s(0));
    f.leave();
    return;
  }
  uint32_t c = 0;
  if (colours) c = CALL_RA(tamenu_80034ca8, kCallRa, block, cpu->s(2), kStoredRect);
  charge(cpu, 20);
  block = pixels;
  uint32_t shift = 2 - mode;
  uint32_t width = sll(lhu(block + kBlockRect + kRectW), shift), height = lhu(block + kBlockRect + kRectH);
  sh(cpu->s(1) + kPictureWidth, width);
  sh(cpu->s(1) + kPictureHeight, height);
  uint32_t p = CALL_RA(tamenu_80034ca8, kCallRa, block, cpu->s(3), kStoredRect);
  charge(cpu, 30);
  uint32_t cx = c & 0xffff, cy = c >> 16, px = p & 0xffff, py = p >> 16;
  sh(pc(kPcSpriteAttr + 2), 0);
  sh(pc(kPcSpriteAttr), 0);
  uint32_t attr = ((cx >> 4) & 0x3f) | ((cy & 0x1ff) << 6) | ((px >> 6) & 0xf) << 16 | ((py >> 8) & 1) << 20 |
                  kBlendOne | (tim_flags & kTimDepth) << 23;
  sw(pc(kPcSpriteAttr), attr);
  sh(pc(kPcSpriteV), py & 0xff);
  sh(pc(kPcSpriteU), sll(px & 0x3f, shift));
  CALL_RA(tamenu_8004530c, kCallRa, cpu->s(4));
  sw(cpu->s(0), (height << 16) | (width & 0xffff));
  ret(cpu, cpu->s(0));
  f.leave();
}

// draws the last TIM loaded for the picture element a2 as a sprite at the
// pen (a right float at the narrowed right margin) into the entry a1, with
// its draw mode and, inside a link, a link box; the pen moves right of it.
// The word at a0 = the picture's top left (y << 16 | x)
void tamenu_8002bfb0(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a2();
  uint32_t entry = cpu->a1(), e = cpu->s(1);
  uint32_t w = lhu(e + kPictureWidth), h = lhu(e + kPictureHeight);
  if (lw(e + kElemFlags) & kPictureFloatRight) {
    uint32_t right = lhu(pc(kPcRight)) - w;
    sh(pc(kPcRight), right);
    sh(pc(kPcPenX), right);
  }
  uint32_t x = lhu(pc(kPcPenX)), y = lhu(pc(kPcPenY));
  uint32_t position = y << 16 | x, size = h << 16 | w;
  uint32_t p = prim_take(kTamenuPrimBuffer, kSpriteBytes);
  prim_link(entry, p, kSpriteWords);
  sw(p + 4, kSpriteCommand);
  sw(p + 8, position);
  sw(p + 12, lbu(pc(kPcSpriteU)) | lbu(pc(kPcSpriteV)) << 8 | lhu(pc(kPcSpriteAttr)) << 16);
  sw(p + 16, size);
  uint32_t q = prim_take(kTamenuPrimBuffer, 8);
  prim_link(entry, q, 1);
  sw(q + 4, kDrawMode | kDitherBit | lhu(pc(kPcSpriteAttr + 2)));
  if (lw(pc(kPcFlags)) & kPageLinkOpen) CALL_RA(tamenu_8002b57c, kCallRa, position, size, lw(pc(kPcLinkNode)));
  charge(cpu, 16);
  uint32_t right_of = lhu(pc(kPcPenX)) + w;
  sh(pc(kPcPenX), right_of);
  sh(pc(kPcPictureRight), right_of);
  sh(pc(kPcPictureBottom), lhu(pc(kPcPenY)) + h);
  sw(pc(kPcFlags), lw(pc(kPcFlags)) | (lw(e + kElemFlags) & 0xffff));
  sw(cpu->s(0), position);
  f.leave();
}

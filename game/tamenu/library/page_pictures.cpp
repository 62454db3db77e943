// tamenu's own drawing pieces of the career pages: the decoder that turns a
// page picture's run-length codes into the motion decoder's words, the strip
// of flat polygons of a filled shape, and the glyph cache with the expander
// that puts 1-bit characters into 16 x 16 cells of a 4-bit texture area.
#include "game/common/maths/gte_ops.h"
#include "game/common/engine/prim_buffer.h"
#include "game/tamenu/library/coded_picture.h"
#include "game/tamenu/library/glyph_cache.h"
#include "runtime/guest.h"

using gte_ops::lzc;

namespace {

// Decoding tables: 256 bytes per count of leading zeros, each entry the
// decoder word in its low 16 bits and the code's length in its top 6.
constexpr uint32_t kDecodeTables = 0x800748e0;
constexpr uint32_t kEscapeZeros = 5;   // 000001: a 16-bit word follows as it is
constexpr uint32_t kLongZeros = 9;     // codes this long skip 9 bits first
constexpr uint32_t kCodeOne = 0x0001;  // the short codes 110 and 111
constexpr uint32_t kCodeMinusOne = 0x03FF;

// Nibble masks: the 4-bit pixels a 4-bit glyph pattern sets.
constexpr uint32_t kNibbleMasks = 0x80073ea0;

constexpr uint32_t kMenuPrimBuffer = 0x800a84c0;  // tamenu's PrimBuffer
constexpr uint32_t kStripCommand = 0x29000000;  // XORed into the colour word's top byte
constexpr uint32_t kTriangleMask = 0xF7FFFFFF;  // the four-point bit off

// The stream's bits, most significant first: 32 in hand, `spare` of them
// beyond the top 16 still unread before the next word is needed.
struct Bits {
  uint32_t buf;
  int32_t spare;
  uint32_t next;  // the next 16-bit stream word

  void take(uint32_t n) {
    buf = sll(buf, n);
    spare -= int32_t(n);
    if (spare <= 0) {
      buf |= sll(lhu(next), uint32_t(-spare));
      next += 2;
      spare += 16;
    }
  }
};

uint32_t glyph_row(uint32_t v, uint32_t ink, uint32_t paper, bool high) {
  auto mask = [](uint32_t nibble) { return lhu(kNibbleMasks + 2 * nibble); };
  uint32_t m = high ? (mask((v >> 8) & 0xF) << 16 | mask((v >> 12) & 0xF))
                    : (mask(v & 0xF) << 16 | mask((v >> 4) & 0xF));
  return (ink & m) | (paper & ~m);
}

}  // namespace

// decodes the coded picture a0 into the motion decoder's words at a1: the
// two header words, then a word per code up to the header's length, the
// rest end-of-block codes; the output never passes that length
void tamenu_80035170(CPU* cpu) {
  charge(cpu, 24);
  uint32_t s = cpu->a0(), out = cpu->a1();
  uint32_t length = lhu(s + kCodedLength);
  sh(out + kDecodedLength, length);
  sh(out + kDecodedHeader2, lhu(s + kCodedHeader2));
  uint32_t q = lhu(s + kCodedScale);
  uint32_t o = out + kDecodedWords, end = out + kDecodedWords + 4 * length;
  Bits bits{lhu(s + kCodedBits) << 16 | lhu(s + kCodedBits + 2), 16, s + kCodedBits + 4};
  auto put = [&](uint32_t w) {
    sh(o, w);
    o += 2;
  };
  while (o < end) {
    uint32_t dc = bits.buf >> 22;
    if (dc == kCodedEndDc) break;
    put((q << 10) | dc);
    bits.take(10);
    loop_edge(cpu, 12, 0x80035170);
    while (o < end) {
      uint32_t top = bits.buf >> 30;
      if (top == 2) {  // 10: end of block
        put(kDecodedEndOfBlock);
        bits.take(2);
        break;
      }
      if (top == 3) {  // 11 and a sign
        put((bits.buf >> 29) == 6 ? kCodeOne : kCodeMinusOne);
        bits.take(3);
      } else {
        uint32_t z = lzc(cpu, bits.buf), shift = z;
        if (z == kEscapeZeros) {
          bits.take(6);
          put(bits.buf >> 16);
          bits.take(16);
        } else {
          if (z >= kLongZeros) {
            bits.take(kLongZeros);
            shift = z - kLongZeros;
          }
          uint32_t e = lw(kDecodeTables + 256 * z + (srl(bits.buf, 23 - shift) & 0xFC));
          put(e & 0xFFFF);
          bits.take(e >> 26);
        }
      }
      loop_edge(cpu, 16, 0x80035170);
    }
  }
  for (; o < end; o += 2) {
    sh(o, kDecodedEndOfBlock);
    loop_edge(cpu, 4, 0x80035170);
  }
}

// draws the a2 points a1 (x low, y high) as a strip of flat polygons in the
// colour a3, closing in from both ends, linked at the head of the ordering
// table entry a0
void tamenu_80035340(CPU* cpu) {
  charge(cpu, 12);
  uint32_t entry = cpu->a0(), points = cpu->a1(), n = cpu->a2();
  uint32_t command = cpu->a3() ^ kStripCommand;
  auto point = [&](uint32_t k) { return lw(points + 4 * k); };
  uint32_t first = lw(kMenuPrimBuffer + kPrimWrite), p = first, tag = 0;
  auto begin = [&](uint32_t words) {
    if (tag != 0) sw(tag, lw(tag) | (p & 0x00FFFFFF));
    tag = p;
    sw(p, words << 24);
  };
  int32_t i = 0, j = int32_t(n) - 1;
  while (i < j) {
    begin(5);
    sw(p + 4, command);
    sw(p + 8, point(i));
    sw(p + 12, point(j));
    sw(p + 16, point(i + 1));
    sw(p + 20, point(j - 1));
    p += 24;
    ++i;
    --j;
    loop_edge(cpu, 18, 0x80035340);
  }
  if (i == j) {
    begin(4);
    sw(p + 4, command & kTriangleMask);
    sw(p + 8, point(i));
    sw(p + 12, point(j));
    sw(p + 16, point(i + 1));
    p += 20;
  }
  charge(cpu, 8);
  if (tag != 0) {
    sw(tag, lw(tag) | (lw(entry) & 0x00FFFFFF));
    sw(entry, (lw(entry) & 0xFF000000) | (first & 0x00FFFFFF));
  }
  sw(kMenuPrimBuffer + kPrimWrite, p);
}

// finds character a1 in the glyph cache a0, or gives it the next free cell:
// its texture column and row into the words at a2 and a3; v0 = where in
// the pixel image the caller draws a new glyph, 0 when it was there already
// or the area is full (the area's first cell given)
void tamenu_80035448(CPU* cpu) {
  charge(cpu, 10);
  uint32_t c = cpu->a0(), code = cpu->a1() & 0xFFFF, col_out = cpu->a2(), row_out = cpu->a3();
  uint32_t parent = 0, node = lw(c + kCacheRoot), depth = 0;
  while (node != 0) {
    if (lhu(node + kNodeCode) == code) {
      sw(col_out, lhu(node + kNodeColumn));
      sw(row_out, lhu(node + kNodeRow));
      ret(cpu, 0);
      return;
    }
    parent = node;
    node = lw(node + (((code >> (depth & 31)) & 1) ? kNodeChild1 : kNodeChild0));
    ++depth;
    loop_edge(cpu, 10, 0x80035448);
  }
  charge(cpu, 16);
  int32_t x = int16_t(lhu(c + kCacheNextX)), y = int16_t(lhu(c + kCacheNextY));
  int32_t w = int16_t(lhu(c + kCacheWidth)), h = int16_t(lhu(c + kCacheHeight));
  uint32_t first_col = (lhu(c + kCacheArea) & 0x3F) * 4, first_row = lbu(c + kCacheFirstRow);
  if (x + kGlyphCell > w || y + kGlyphCell > h) {
    sw(col_out, first_col);
    sw(row_out, first_row);
    ret(cpu, 0);
    return;
  }
  charge(cpu, 24);
  if (x + kGlyphCell < w) {
    sh(c + kCacheNextX, uint32_t(x + kGlyphCell));
  } else {
    sh(c + kCacheNextX, 0);
    sh(c + kCacheNextY, uint32_t(y + kGlyphCell));
  }
  uint32_t fresh = lw(c + kCacheNodeStore);
  sw(c + kCacheNodeStore, fresh + kNodeSize);
  if (parent == 0)
    sw(c + kCacheRoot, fresh);
  else
    sw(parent + (((code >> ((depth - 1) & 31)) & 1) ? kNodeChild1 : kNodeChild0), fresh);
  uint32_t col = first_col + uint32_t(x), row = first_row + uint32_t(y);
  sw(fresh + kNodeChild0, 0);
  sw(fresh + kNodeChild1, 0);
  sh(fresh + kNodeColumn, col);
  sh(fresh + kNodeRow, row);
  sh(fresh + kNodeCode, code);
  sw(col_out, col);
  sw(row_out, row);
  uint32_t pitch = uint32_t(int32_t(int16_t(lhu(c + kCachePitch))));
  ret(cpu, lw(c + kCacheImage) + (uint32_t(x) >> 1) + 4 * pitch * uint32_t(y));
}

// expands the 16 x 15 1-bit glyph a1 into a 16 x 16 cell of 4-bit pixels at
// a0 in the colours a2 (ink bits 0-3, background bits 16-19), rows a3
// words apart; a negative a3 puts the blank row at the top, else at the bottom
void tamenu_800355ac(CPU* cpu) {
  charge(cpu, 20);
  uint32_t d = cpu->a0(), src = cpu->a1(), colours = cpu->a2();
  int32_t pitch = int32_t(cpu->a3());
  uint32_t ink = (colours & 0xF) * 0x11111111u, paper = ((colours >> 16) & 0xF) * 0x11111111u;
  bool blank_first = pitch < 0;
  uint32_t step = 4 * uint32_t(blank_first ? -pitch : pitch);
  auto row = [&](uint32_t v) {
    sw(d, glyph_row(v, ink, paper, false));
    sw(d + 4, glyph_row(v, ink, paper, true));
    d += step;
  };
  auto blank = [&] {
    sw(d, paper);
    sw(d + 4, paper);
    d += step;
  };
  if (blank_first) blank();
  uint32_t rows = 15;
  if (src & 2) {
    row(lhu(src));
    src += 2;
    --rows;
  }
  for (; rows >= 2; rows -= 2, src += 4) {
    uint32_t two = lw(src);
    row(two & 0xFFFF);
    row(two >> 16);
    loop_edge(cpu, 40, 0x800355ac);
  }
  if (rows == 1) row(lhu(src));
  if (!blank_first) blank();
}

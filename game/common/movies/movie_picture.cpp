// Packed pictures: the run-level stream builder that turns a picture's LZ
// packed DC table and its coefficient bit stream into the motion decoder's
// command, and the title's picture decode, which has the decoder draw one
// picture into VRAM one 16-pixel column at a time.
#include "game/common/movies/movie_lib.h"
#include "game/common/support/shape_search.h"
#include "runtime/gte.h"
#include "runtime/log.h"

namespace {

// The picture decode's cells (taos).
constexpr uint32_t kPicStream = 0x8017175c;   // run-level stream of the picture
constexpr uint32_t kSliceBuffer = 0x80076058; // word: the slice buffer
constexpr uint32_t kSliceWords = 0x8007605c;  // word: words per slice
constexpr uint32_t kSlicesLeft = 0x80076060;  // word: slices still to come
constexpr uint32_t kSliceRect = 0x80076068;   // x, y, width, height (16 bits each)
constexpr uint32_t kSliceCallbackAt = 0x80011044;
constexpr uint32_t kSliceUnits = 24;          // 16 pixels of 24-bit colour

// The coefficient bit stream: a 32-bit window refilled 16 bits at a time.
struct BitReader {
  uint32_t a;    // the window, next bit at the top
  int32_t fill;  // bits taken since the last refill, counted down from 16
  uint32_t p;    // next 16-bit word
  explicit BitReader(uint32_t at) : a(uint32_t(lhu(at)) << 16 | lhu(at + 2)), fill(16), p(at + 4) {}
  void take(uint32_t b) {
    fill -= int32_t(b);
    a <<= b & 31;
    if (fill <= 0) {
      fill += 16;
      a |= uint32_t(lhu(p)) << ((16 - fill) & 31);
      p += 2;
    }
  }
};

// The code table's shape: row z (z zero bits, then the 1) holds 64 entries
// picked by the six bits after the 1. A code of c bits (counted from where
// it is looked up) uses c - z - 1 of those six, so the entries of every
// continuation of its bits are the same entry. Rows 1-4 and 6-8 are looked
// up where the code starts, so each of their codes takes z + 1 to z + 7 bits,
// and the code is whole: every entry of those rows is a code. Row 0 (the
// three short codes), row 5 (the escape) and the rows past 8 (counted after
// nine bits) are never looked up there and say nothing of the table's place.
constexpr uint32_t kCodeRowBytes = 256;
constexpr uint32_t kCodeRows[] = {1, 2, 3, 4, 6, 7, 8};
constexpr uint32_t kCodeRowsSpan = 9 * kCodeRowBytes;  // rows 0 to 8

bool code_row_holds(uint32_t row, uint32_t z) {
  for (uint32_t s = 0; s < 64; ++s) {
    uint32_t e = lw(row + 4 * s);
    uint32_t bits = e >> 26;
    if (bits < z + 1 || bits > z + 7) return false;
    uint32_t free_bits = z + 7 - bits;  // of the six, those the code leaves
    uint32_t first = s >> free_bits << free_bits;
    if (s != first) {
      if (lw(row + 4 * first) != e) return false;  // the group was checked at its first entry
    } else {
      for (uint32_t t = first + 1; t < first + (1u << free_bits); ++t)
        if (lw(row + 4 * t) != e) return false;
    }
  }
  return true;
}

bool code_table_holds(uint32_t base) {
  for (uint32_t z : kCodeRows)
    if (!code_row_holds(base + z * kCodeRowBytes, z)) return false;
  return true;
}

// The coefficient code table: the record's, or the one table of its shape
// in the executable's data, found once and taken again while it holds. Its
// row 0 may lie before the data searched, so the search is for row 1.
uint32_t code_table(const MovieLib& lib) {
  if (lib.code_search_first == 0) return lib.code_table;
  static ShapeFound found;
  const uint32_t row1 = find_by_shape(
      found, &lib, "movie", "coefficient code tables", lib.code_search_first, lib.code_search_end,
      kCodeRowsSpan - kCodeRowBytes, 4, [](uint32_t p) { return code_table_holds(p - kCodeRowBytes); });
  return row1 - kCodeRowBytes;
}

}  // namespace

namespace movie {

// builds the motion decoder's run-level stream of the PackedPicture a0 in
// a1: the header, then per block its DC value, its coefficients and the end
// code, padded with end codes to the header's length. Nothing is written
// past that length, so a bit stream that codes more (or never ends a block)
// cannot run over the caller's buffer.
void build_stream(CPU* cpu, const MovieLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t pic = cpu->a0(), out = cpu->a1();
  sh(out + 0, lhu(pic + kPicLength));
  sh(out + 2, lhu(pic + kPicCommand));
  uint32_t end = out + 4 + 4 * uint32_t(lhu(out + 0));
  int32_t cols = (int32_t(lh(pic + kPicWidth)) + 15) >> 4;
  int32_t rows = (int32_t(lh(pic + kPicHeight)) + 15) >> 4;
  uint32_t n = uint32_t(cols * rows * 6);
  uint32_t dc_bytes = 2 * n;
  uint32_t reserve = (dc_bytes + 14) & ~7u;
  uint32_t dc = (cpu->sp() -= reserve) + 16;
  lib_call(cpu, lib.files->expand, dc, pic + kPicDcTable, dc_bytes);
  BitReader r(pic + kPicDcTable + lhu(pic + kPicDcBytes));
  const uint32_t table = code_table(lib);
  uint32_t w = out + 4;
  auto put = [&](uint32_t h) {
    sh(w, h);
    w += 2;
  };
  for (uint32_t k = 0; k < n && w < end; ++k) {
    put(uint32_t(lbu(dc + k)) << 8 | lbu(dc + n + k));
    while (w < end) {
      uint32_t a = r.a;
      if ((a >> 30) == 2) {  // 10: end of block
        put(kRunLevelEnd);
        r.take(2);
        break;
      }
      if ((a >> 29) == 6) {  // 110: run 0, level +1
        put(0x0001);
        r.take(3);
      } else if ((a >> 29) == 7) {  // 111: run 0, level -1
        put(0x03FF);
        r.take(3);
      } else {
        gte_mtc2(cpu, 30, a);
        uint32_t z = gte_mfc2(cpu, 31);
        if (z == 5) {  // escape: the next 16 bits as they are
          r.take(6);
          put(r.a >> 16);
          r.take(16);
        } else {
          uint32_t index;
          if (z >= 9) {
            r.take(9);
            index = z * 256 + ((r.a >> ((32 - z) & 31)) & 0xFC);
          } else {
            index = z * 256 + ((a >> ((23 - z) & 31)) & 0xFC);
          }
          uint32_t e = lw(table + index);
          put(e & 0xFFFF);
          r.take(e >> 26);
        }
      }
      loop_edge(cpu, 14, 0x8002afc0);
    }
  }
  for (; w < end; w += 2) {
    sh(w, kRunLevelEnd);
    loop_edge(cpu, 4, 0x8002afc0);
  }
  cpu->sp() += reserve;
  f.leave();
}
TA_LIB_COPIES(movie::build_stream, taos_8002afc0, taend_80013e18);

}  // namespace movie

// the decoder's output callback: uploads the slice that has arrived to the
// next column and asks for the next one
void taos_80011044(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t buffer = lw(kSliceBuffer);
  CALL_RA(taos_800468f0, 0x80011064, kSliceRect, buffer);
  sh(kSliceRect + 0, lh(kSliceRect + 0) + kSliceUnits);
  CALL_RA(taos_80046644, 0x80011080, 0u);
  uint32_t left = lw(kSlicesLeft) - 1;
  sw(kSlicesLeft, left);
  if (left != 0) CALL_RA(taos_80042798, 0x800110b8, lw(kSliceBuffer), lw(kSliceWords));
  f.leave();
}

// decodes the PackedPicture a0 in 24-bit colour into VRAM at the rectangle
// a1 (x, y, width, height), column by column; returns when the last column
// is uploaded
void taos_800110d4(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 23064, .ra_at = 23060, .s_at = 23056, .s_count = 1}> f(cpu);
  uint32_t pic = cpu->a0(), rect = cpu->a1();
  uint32_t buffer = f.sp() + 16;
  sw(kSliceBuffer, buffer);
  int32_t h16 = (int32_t(lh(rect + 6)) + 15) & ~15;
  sw(kSliceWords, uint32_t(h16 * 12));
  sw(kSlicesLeft, uint32_t((int32_t(lh(rect + 4)) + 15) >> 4));
  sh(kSliceRect + 0, lhu(rect + 0));
  sh(kSliceRect + 2, lhu(rect + 2));
  sh(kSliceRect + 4, kSliceUnits);
  sh(kSliceRect + 6, lhu(rect + 6));
  CALL_RA(taos_8002afc0, 0x80011148, pic, kPicStream);
  CALL_RA(taos_800425b8, 0x80011150, 1u);
  CALL_RA(taos_80042854, 0x8001115c, kSliceCallbackAt);
  CALL_RA(taos_8004271c, 0x8001116c, kPicStream, 1u);
  CALL_RA(taos_80042798, 0x8001117c, lw(kSliceBuffer), lw(kSliceWords));
  while (lw(kSlicesLeft) != 0) poll_edge(cpu, 4, 0x80011184);
  CALL_RA(taos_80042854, 0x800111a0, 0u);
  f.leave();
}

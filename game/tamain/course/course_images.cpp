// Course images and the sky model: the sky's load, whose textured packets
// are bound once to the images uploaded with it, and the upload that walks
// an image file, hands each image's palette and pixels to VRAM and keeps an
// ImageRecord per image, with the records' accessors and the look-up by
// name. Every upload waits for its transfer, so an image file's memory is
// free again as soon as the upload returns.
#include "game/common/engine/files_lib.h"
#include "game/common/engine/image_block.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_file.h"
#include "game/tamain/course/course_image.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <initializer_list>

namespace {

constexpr uint32_t kNoImage = 0xFFFFFFFF;
constexpr uint32_t kSkyNameBuffer = 17;                       // a name and its terminator

// Binds a run of textured records to their images: each record's palette,
// its page's position and depth, and its texel offsets added to every
// vertex's u and v (wrapping in their bytes). A record whose name has no
// image keeps what it has. Flat records hold a vertex's texel pair every 8
// bytes and take 16 + 8 n bytes; shaded ones every 12 and 12 + 12 n.
void patch_textured(CPU* cpu, uint32_t page_at, uint32_t stride, uint32_t fixed, uint32_t resume) {
  uint32_t table = cpu->a0(), p = cpu->a1(), count = cpu->a2(), corners = cpu->a3();
  uint32_t records = lw(kImageRecordsCell);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t name = lhu(p + kSkyTexIndex);
    uint32_t k = name < kSkyNameLimit ? lw(table + 4 * name) : kNoImage;
    if (k != kNoImage) {
      uint32_t r = records + kImageRecordBytes * k;
      uint32_t page = lhu(r + kImrPage);
      sh(p + kSkyTexIndex, lhu(r + kImrPalette));
      uint32_t w = lw(p + page_at);
      w = (w & 0xffe0ffff) | ((page & 0x1f) << 16);
      w = (w & 0xfe7fffff) | ((page << 16) & 0x1800000);
      sw(p + page_at, w);
      uint32_t du = lhu(r + kImrU), dv = lhu(r + kImrV);
      for (uint32_t j = 0; j < corners; ++j) {
        uint32_t uv = p + 20 + stride * j;
        sb(uv, lbu(uv) + du);
        sb(uv + 1, lbu(uv + 1) + dv);
      }
    }
    p += fixed + stride * corners;
    loop_edge(cpu, 40, resume);
  }
  ret(cpu, p);
}

}  // namespace

// binds flat textured records: a0 the name look-ups, a1 the first record,
// a2 records of a3 corners; v0 = the address after them
void tamain_8001c170(CPU* cpu) {
  charge(cpu, 8);
  patch_textured(cpu, kSkyFlatPage, 8, 16, 0x8001c170);
}

// binds shaded textured records, as the flat ones
void tamain_8001c304(CPU* cpu) {
  charge(cpu, 8);
  patch_textured(cpu, kSkyShadedPage, 12, 12, 0x8001c304);
}

// sets up the loaded sky model a0: its vertex and packet-set addresses, then
// both sets' textured records bound to the images its texture names name
void tamain_8001c498(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 1088, .ra_at = 1080, .s_at = 1064, .s_count = 4}> f(cpu);
  uint32_t m = cpu->a0();
  sw(kSkyModelCell, m);
  sw(m + kSkyVertices, m + kSkyVertexData);
  uint32_t first = m + kSkyVertexData + kVertexBytes * lw(m + kSkyVertexCount);
  sw(m + kSkySets, first);
  uint32_t counts[kSkyKinds], size = 0, untextured = 0;
  for (uint32_t k = 0; k < kSkyKinds; ++k) {
    counts[k] = lhu(m + kSkyCounts + 2 * k);
    size += kSkyRecordBytes[k] * counts[k];
    if (k < 4) untextured += kSkyRecordBytes[k] * counts[k];
  }
  uint32_t second = first + size;
  sw(m + kSkySets + 4, second);

  // The look-up of each texture name; the table holds 256, and a record
  // naming one beyond the list finds no image.
  uint32_t names = second + size, table = f.sp() + 16, buf = f.sp() + 1040;
  uint32_t t = lw(names);
  uint32_t taken = t < kSkyNameLimit ? t : kSkyNameLimit;
  if (t > kSkyNameLimit)
    rt_log(0, "sky %d: %u texture names, the first %u taken", int32_t(lw(kSkyIndexCell)), t, kSkyNameLimit);
  sb(buf + kSkyNameBuffer - 1, 0);
  for (uint32_t i = 0; i < taken; ++i) {
    CALL_RA(tamain_8007bc34, kCallRa, buf, names + 4 + kImageNameBytes * i, kImageNameBytes);
    sw(table + 4 * i, CALL_RA(tamain_80030e4c, kCallRa, buf));
    loop_edge(cpu, 14, 0x8001c498);
  }
  for (uint32_t i = taken; i < kSkyNameLimit; ++i) sw(table + 4 * i, kNoImage);

  for (uint32_t set : {first, second}) {
    uint32_t p = set + untextured;
    p = CALL_RA(tamain_8001c170, kCallRa, table, p, counts[4], 3);
    p = CALL_RA(tamain_8001c170, kCallRa, table, p, counts[5], 4);
    p = CALL_RA(tamain_8001c304, kCallRa, table, p, counts[6], 3);
    CALL_RA(tamain_8001c304, kCallRa, table, p, counts[7], 4);
  }
  f.leave();
}

// loads sky model a0 unless it is the one loaded: its images uploaded, then
// the model, set up
void tamain_8001c688(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 88, .ra_at = 80, .s_at = 68, .s_count = 3}> f(cpu);
  uint32_t s = cpu->a0();
  if (lw(kSkyIndexCell) == s) {
    f.leave();
    return;
  }
  sw(kSkyIndexCell, s);
  uint32_t arc = CALL_RA(tamain_8001c14c, kCallRa);
  uint32_t sector = f.sp() + 24, dir = f.sp() + 28;
  CALL_RA(tamain_8006ad00, kCallRa, arc, sector, kArchiveDirectory, kArchiveDirectoryBytes);
  archive_pair_directory(dir, s);
  CALL_RA(tamain_8006ae3c, kCallRa, arc, dir, lw(sector), kPairImages, kArchiveDirectory, 0);
  uint32_t count = pair_image_count(kArchiveDirectory, dir, "sky", s);

  uint32_t reserved = kImageRecordBytes * count + 8;
  cpu->sp() -= reserved;
  sw(kImageRecordsCell, cpu->sp() + kImageRecordBytes);
  sw(kImageCountCell, 0);
  CALL_RA(tamain_800310e8, kCallRa, kArchiveDirectory);
  CALL_RA(tamain_8006ae3c, kCallRa, arc, dir, lw(sector), kPairData, kSkyModelArea, 0);
  CALL_RA(tamain_8001c498, kCallRa, kSkyModelArea);
  cpu->sp() += reserved;
  f.leave();
}

// makes a0 the image record array, with no valid record
void tamain_80030d94(CPU* cpu) {
  charge(cpu, 4);
  sw(kImageRecordsCell, cpu->a0());
  sw(kImageCountCell, 0);
}

// the bytes the records of image file a0 need
void tamain_80030dac(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, lw(cpu->a0() + kImfCount) * kImageRecordBytes);
}

// the address of record a0's palette attribute
void tamain_80030dc4(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, lw(kImageRecordsCell) + kImageRecordBytes * cpu->a0() + kImrPalette);
}

// the address of record a0's texture page attribute
void tamain_80030de4(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, lw(kImageRecordsCell) + kImageRecordBytes * cpu->a0() + kImrPage);
}

// record a0's u offset
void tamain_80030e04(CPU* cpu) {
  charge(cpu, 7);
  ret(cpu, lh(lw(kImageRecordsCell) + kImageRecordBytes * cpu->a0() + kImrU));
}

// record a0's pixel row (its low byte the v offset)
void tamain_80030e28(CPU* cpu) {
  charge(cpu, 7);
  ret(cpu, lh(lw(kImageRecordsCell) + kImageRecordBytes * cpu->a0() + kImrV));
}

// the index of the first valid record named a0, -1 when none is
void tamain_80030e4c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t name = cpu->a0(), found = kNoImage;
  uint32_t n = lw(kImageCountCell);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t r = lw(kImageRecordsCell) + kImageRecordBytes * i;
    if (CALL_RA(tamain_8007be3c, kCallRa, name, r + kImrName) == 0) {
      found = i;
      break;
    }
    loop_edge(cpu, 10, 0x80030e4c);
  }
  ret(cpu, found);
  f.leave();
}

// uploads image a2's palette block a1, when it has one, and keeps its
// position in record a0; v0 = the block after it (the pixels)
void tamain_80030ec8(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t r = cpu->a0(), block = cpu->a1(), image = cpu->a2();
  uint32_t flags = lw(image + kImageFlags);
  if ((flags & kImageHasColourTable) == 0) {
    sh(r + kImrPalette, 0);
    ret(cpu, block);
    f.leave();
    return;
  }
  uint32_t depth = flags & kDepthMask;
  uint32_t colours = depth == kDepth4 ? 16 : depth == kDepth8 ? 256 : 0;
  if (colours != 0) {
    CALL_RA(tamain_80086e08, kCallRa, block + kBlockRect, block + kBlockData);
    CALL_RA(tamain_80086b5c, kCallRa, 0);
  }
  uint32_t x = lhu(block + kBlockRect), y = lhu(block + kBlockRect + 2);
  uint32_t v = (lhu(r + kImrPalette) & 0xffc0) | ((x >> 4) & 0x3f);
  sh(r + kImrPalette, (v & 0x803f) | ((y << 6) & 0x7fc0));
  ret(cpu, block + lw(block + kBlockLength));
  f.leave();
}

// uploads image a2's pixel block a1 and keeps its page, depth and offsets in
// record a0; v0 = the address after the block
void tamain_80030fc4(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t r = cpu->a0(), block = cpu->a1(), image = cpu->a2();
  uint32_t depth = lw(image + kImageFlags) & kDepthMask;
  uint32_t code = depth == kDepth8 ? 1 : depth == kDepth16 ? 2 : 0;
  CALL_RA(tamain_80086e08, kCallRa, block + kBlockRect, block + kBlockData);
  CALL_RA(tamain_80086b5c, kCallRa, 0);
  uint32_t x = lhu(block + kBlockRect), y = lhu(block + kBlockRect + 2);
  uint32_t page = (lhu(r + kImrPage) & 0xfff0) | ((x >> 6) & 0xf);
  sh(r + kImrPage, (page & 0xfe6f) | (((y >> 8) << 4) & 0x10) | (code << 7));
  sh(r + kImrU, (x & 0x3f) << (2 - code));
  sh(r + kImrV, y);
  ret(cpu, block + lw(block + kBlockLength));
  f.leave();
}

// uploads every image of image file a0, one record each from the first of
// the array; the count of valid records becomes the file's image count
void tamain_800310e8(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t file = cpu->a0(), n = lw(file + kImfCount);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t r = lw(kImageRecordsCell) + kImageRecordBytes * i;
    uint32_t entry = file + kImfEntries + kImfEntryBytes * i;
    CALL_RA(tamain_8007bd70, kCallRa, r + kImrName, entry);
    uint32_t image = file + lw(entry + kImfOffset);
    uint32_t pixels = CALL_RA(tamain_80030ec8, kCallRa, r, image + kImageFirstPart, image);
    CALL_RA(tamain_80030fc4, kCallRa, r, pixels, image);
    loop_edge(cpu, 18, 0x800310e8);
  }
  sw(kImageCountCell, n);
  f.leave();
}

// Fuzzing the picture codec the art loader uses (libpng here; the Windows
// build's codec is the system's): the input is the file, decoded as it is
// and once more with every chunk's CRC made right, so that a changed byte
// reaches the decoder's reading of the chunk and not only its CRC check. A
// picture taken must be straight RGBA of the size it reports, within the art
// store's limits.
#include "fuzz/fuzz_kit.h"
#include "formats/image_decode.h"

#include <zlib.h>

namespace {

void check(const uint8_t* data, size_t size) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!image_decode_memory(data, size, nullptr, rgba, w, h)) return;
  FUZZ_CHECK(image_size_ok(w, h) && int64_t(w) * h <= kImageMaxPixels);
  FUZZ_CHECK(rgba.size() == size_t(w) * size_t(h) * 4);
  FUZZ_CHECK(image_plausible(data, size, w, h));
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The chunks after the signature with their CRC-32s (of type and data) made
// right; false when none needed it.
bool mend_crcs(std::vector<uint8_t>& png) {
  bool changed = false;
  for (size_t at = 8; png.size() - at >= 12;) {
    uint32_t length = be32(&png[at]);
    if (length > png.size() - at - 12) break;
    uint32_t crc = uint32_t(crc32(0, &png[at + 4], uInt(length + 4)));
    uint8_t* stored = &png[at + 8 + length];
    if (be32(stored) != crc) {
      for (int i = 0; i < 4; ++i) stored[i] = uint8_t(crc >> (24 - 8 * i));
      changed = true;
    }
    at += 12 + size_t(length);
  }
  return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  check(data, size);
  std::vector<uint8_t> mended(data, data + size);
  if (size > 8 && mend_crcs(mended)) check(mended.data(), mended.size());
  return 0;
}

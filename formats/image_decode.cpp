// What both builds' picture codecs share: reading a picture file whole, and
// the checks made before a picture is allocated.
#include "formats/image_decode.h"

#include "formats/file_read.h"
#include "runtime/log.h"

#include <cstring>
#include <new>

bool image_plausible(const uint8_t* data, size_t size, int64_t width, int64_t height, int max_side) {
  if (!image_size_ok(width, height, max_side) || width * height > kImageMaxPixels) return false;
  // At most, per byte of the file: 8 x 8 pixels a bit for JPEG, and for
  // everything else 8 one-bit pixels for each of DEFLATE's 1,032 bytes (PNG
  // rows also carry a filter byte each, which only makes them larger).
  static const uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
  bool jpeg = size >= 3 && std::memcmp(data, kJpeg, 3) == 0;
  if (jpeg) return uint64_t((width + 7) / 8) * uint64_t((height + 7) / 8) <= uint64_t(size) * 8;
  uint64_t row_bytes = 1 + uint64_t(width + 7) / 8;
  return row_bytes * uint64_t(height) <= uint64_t(size) * 1032;
}

bool image_pixels(std::vector<uint8_t>& rgba, int width, int height) {
  try {
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return true;
  } catch (const std::bad_alloc&) {
    rgba.clear();
    rgba.shrink_to_fit();
    rt_log(16, "HD assets: no memory for a %dx%d picture; it is left out", width, height);
    return false;
  }
}

bool image_decode_file(const std::string& path, ImageCodec* codec, std::vector<uint8_t>& rgba,
                       int& width, int& height, int max_side) {
  PackFile* f = file_open_read(path);
  if (!f) return false;
  uint64_t size = 0;
  std::vector<uint8_t> bytes;
  bool ok = file_size(f, size) && size > 0 && size <= kImageFileCap;
  if (ok) {
    bytes.resize(size_t(size));
    ok = file_read_at(f, 0, bytes.data(), bytes.size());
  }
  file_close(f);
  return ok && image_decode_memory(bytes.data(), bytes.size(), codec, rgba, width, height, max_side);
}

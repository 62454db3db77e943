// Fuzzing the picture codec the art loader uses (libpng here; the Windows
// build's codec is the system's): the input is the file. A picture taken
// must be straight RGBA of the size it reports, within the art store's limits.
#include "fuzz/fuzz_kit.h"
#include "formats/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!image_decode_memory(data, size, nullptr, rgba, w, h)) return 0;
  FUZZ_CHECK(image_size_ok(w, h) && int64_t(w) * h <= kImageMaxPixels);
  FUZZ_CHECK(rgba.size() == size_t(w) * size_t(h) * 4);
  FUZZ_CHECK(image_plausible(data, size, w, h));
  return 0;
}

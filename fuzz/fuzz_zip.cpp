// Fuzzing the zip reader and raw inflate: the first byte picks what the rest
// is fed to. Listing runs on the archive in memory; every listed entry whose
// bytes lie inside the input is then inflated under its stated size, as
// zip_read would.
#include "render/zip.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t mode = data[0];
  data++;
  size--;
  if (mode & 1) {
    std::vector<uint8_t> out;
    inflate_raw(data, size, out, size_t(1) << 22);
    if (out.size() > (size_t(1) << 22)) __builtin_trap();
    return 0;
  }
  std::vector<ZipEntry> entries;
  zip_list_buffer(data, size, entries);
  for (const ZipEntry& e : entries) {
    if (!zip_name_is_safe(e.name)) __builtin_trap();
    uint64_t at = uint64_t(e.offset) + 30;
    if (at > size) continue;
    uint64_t n = e.compressed_size < size - at ? e.compressed_size : size - at;
    std::vector<uint8_t> out;
    size_t limit = e.uncompressed_size < (1u << 22) ? e.uncompressed_size : (1u << 22);
    inflate_raw(data + at, size_t(n), out, limit);
    if (out.size() > limit) __builtin_trap();
  }
  return 0;
}

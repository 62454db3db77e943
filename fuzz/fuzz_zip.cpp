// Fuzzing the zip reader and raw inflate: the first byte picks what the rest
// is fed to. An archive is listed from memory and from a file, which must
// agree; every listed entry is then read from the file with zip_read and
// its stored bytes inflated from memory, which must agree too.
#include "fuzz/fuzz_kit.h"
#include "formats/zip.h"

namespace {

bool same(const ZipEntry& a, const ZipEntry& b) {
  return a.name == b.name && a.offset == b.offset && a.compressed_size == b.compressed_size &&
         a.uncompressed_size == b.uncompressed_size && a.method == b.method;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  if (size < 1) return 0;
  uint8_t mode = data[0];
  data++;
  size--;
  if (mode & 1) {
    std::vector<uint8_t> out;
    inflate_raw(data, size, out, size_t(1) << 22);
    FUZZ_CHECK(out.size() <= (size_t(1) << 22));
    return 0;
  }
  std::vector<ZipEntry> mem, file;
  bool mem_ok = zip_list_buffer(data, size, mem);
  std::string path = fuzz::put_file("pack.zip", data, size);
  bool file_ok = zip_list(path, file);
  FUZZ_CHECK(mem_ok == file_ok && mem.size() == file.size());
  for (size_t i = 0; i < mem.size(); ++i) FUZZ_CHECK(same(mem[i], file[i]));
  for (const ZipEntry& e : mem) {
    FUZZ_CHECK(zip_name_is_safe(e.name));
    std::vector<uint8_t> read;
    bool read_ok = zip_read(path, e, read);
    if (read_ok) FUZZ_CHECK(read.size() == e.uncompressed_size);
    // The same bytes from memory: the local header's two lengths skipped.
    uint64_t at = uint64_t(e.offset) + 30;
    if (at > size) {
      FUZZ_CHECK(!read_ok);
      continue;
    }
    uint64_t start = at + (data[e.offset + 26] | data[e.offset + 27] << 8) +
                     (data[e.offset + 28] | data[e.offset + 29] << 8);
    // (An empty entry needs no bytes, wherever they would start.)
    if (start + e.compressed_size > size && e.compressed_size) {
      FUZZ_CHECK(!read_ok);
      continue;
    }
    std::vector<uint8_t> mine;
    bool mine_ok;
    if (!e.compressed_size) {
      mine_ok = e.method == 0 ? e.uncompressed_size == 0 : inflate_raw(nullptr, 0, mine, e.uncompressed_size) && mine.size() == e.uncompressed_size;
    } else if (e.method == 0) {
      mine.assign(data + start, data + start + e.compressed_size);
      mine_ok = e.compressed_size == e.uncompressed_size;
    } else {
      mine_ok = inflate_raw(data + start, e.compressed_size, mine, e.uncompressed_size) &&
                mine.size() == e.uncompressed_size;
    }
    // A local header with another signature is refused by zip_read only.
    bool local = data[e.offset] == 'P' && data[e.offset + 1] == 'K' && data[e.offset + 2] == 3 &&
                 data[e.offset + 3] == 4;
    FUZZ_CHECK(read_ok == (mine_ok && local));
    if (read_ok) FUZZ_CHECK(read == mine);
  }
  return 0;
}

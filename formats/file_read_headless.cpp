// Files by path through the C library.
#include "formats/file_read.h"
#include "runtime/utf8_file.h"

#include <cstdio>

// Holds one owned C stream per open file; sizing and reading both move its position, so every read
// seeks to its own offset first.
struct PackFile {
  std::FILE* f;
};

PackFile* file_open_read(const std::string& path) {
  std::FILE* f = rt_fopen(path, "rb");
  if (!f) return nullptr;
  return new PackFile{f};
}

bool file_size(PackFile* f, uint64_t& size) {
  if (fseeko(f->f, 0, SEEK_END) != 0) return false;
  off_t end = ftello(f->f);
  if (end < 0) return false;
  size = uint64_t(end);
  return true;
}

bool file_read_at(PackFile* f, uint64_t offset, void* buf, size_t n) {
  // A signed off_t could not hold an offset past INT64_MAX, so the cast below must not see one.
  if (offset > uint64_t(INT64_MAX)) return false;
  if (fseeko(f->f, off_t(offset), SEEK_SET) != 0) return false;
  return std::fread(buf, 1, n, f->f) == n;
}

void file_close(PackFile* f) {
  if (!f) return;
  std::fclose(f->f);
  delete f;
}

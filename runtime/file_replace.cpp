#include "runtime/file_replace.h"
#include "runtime/utf8_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The bytes reach the disk before the rename, so that the rename cannot land
// first and leave an empty file after a power loss.
bool sync_to_disk(std::FILE* f) {
#ifdef _WIN32
  return _commit(_fileno(f)) == 0;
#else
  return fsync(fileno(f)) == 0;
#endif
}

}  // namespace

std::string file_replace_temp(const std::string& path) { return path + ".tmp"; }

ReplaceResult file_replace(const std::string& path, const void* data, size_t size) {
  ReplaceResult r;
  const std::string temp = file_replace_temp(path);
  std::FILE* f = rt_fopen(temp, "wb");
  if (!f) {
    r.step = ReplaceStep::kOpen;
    r.why = std::strerror(errno);
    return r;
  }
  errno = 0;
  bool ok = std::fwrite(data, 1, size, f) == size && std::fflush(f) == 0 && sync_to_disk(f);
  int err = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  std::error_code ec;
  if (!ok) {
    r.step = ReplaceStep::kWrite;
    r.why = err ? std::strerror(err) : "write error";
  } else {
    std::filesystem::rename(rt_path(temp), rt_path(path), ec);
    if (!ec) return r;
    r.step = ReplaceStep::kRename;
    r.why = ec.message();
  }
  std::filesystem::remove(rt_path(temp), ec);
  return r;
}

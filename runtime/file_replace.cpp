#include "runtime/file_replace.h"
#include "runtime/file_move.h"
#include "runtime/utf8_file.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <share.h>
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

// A descriptor for a file that did not exist, or -1 with errno set.
int create_new(const std::string& path) {
#ifdef _WIN32
  int fd = -1;
  errno = _wsopen_s(&fd, rt_path(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE);
  return errno == 0 ? fd : -1;
#else
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

constexpr int kTempDigits = 16;

// Opens a new temporary beside `path`: "<file>.<unique>.tmp".
std::FILE* open_temp(const std::string& path, std::string& temp) {
  static std::atomic<uint64_t> serial{[] {
    std::random_device rd;
    return uint64_t(rd()) << 32 ^ rd();
  }()};
  for (int tries = 0; tries < 16; ++tries) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(serial.fetch_add(0x9E3779B97F4A7C15ull)));
    temp = path + suffix;
    int fd = create_new(temp);
    if (fd >= 0) {
#ifdef _WIN32
      std::FILE* f = _fdopen(fd, "wb");
      if (!f) _close(fd);
#else
      std::FILE* f = fdopen(fd, "wb");
      if (!f) close(fd);
#endif
      if (!f) {
        std::error_code ec;
        std::filesystem::remove(rt_path(temp), ec);
      }
      return f;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// A rename another process holds up (a scanner opening the new file, a sync
// tool reading the old one) is tried again for about a second before the
// write is given up: the player's file is never touched meanwhile.
constexpr int kMoveWaitsMs[] = {10, 20, 40, 80, 160, 250, 250, 250};

FileMove move_over(const std::string& from, const std::string& to) {
  FileMove m = file_move_over(from, to);
  for (int wait : kMoveWaitsMs) {
    if (m.done || !m.busy) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    m = file_move_over(from, to);
  }
  return m;
}

}  // namespace

ReplaceResult file_replace(const std::string& path, const void* data, size_t size) {
  ReplaceResult r;
  std::FILE* f = open_temp(path, r.temp);
  if (!f) {
    r.step = ReplaceStep::kOpen;
    r.why = std::strerror(errno);
    return r;
  }
  errno = 0;
  bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size) && std::fflush(f) == 0 && sync_to_disk(f);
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
    const FileMove m = move_over(r.temp, path);
    if (m.done) return r;
    r.step = ReplaceStep::kRename;
    r.why = m.why;
  }
  std::filesystem::remove(rt_path(r.temp), ec);
  return r;
}

AsideResult file_keep_aside(const std::string& path) {
  namespace fs = std::filesystem;
  AsideResult r;
  std::error_code ec;
  for (int i = 0; i < 1000 && r.aside.empty(); ++i) {
    std::string cand = path + ".foreign" + (i ? std::to_string(i) : std::string());
    if (!fs::exists(rt_path(cand), ec) && !ec) r.aside = cand;
  }
  if (r.aside.empty()) {
    r.step = AsideStep::kNoName;
    return r;
  }
  std::error_code moved, still;
  fs::rename(rt_path(path), rt_path(r.aside), moved);
  if (!moved) return r;
  r.aside.clear();
  r.step = fs::exists(rt_path(path), still) || still ? AsideStep::kCannotMove : AsideStep::kGone;
  r.why = moved.message();
  return r;
}

namespace {

// When this run began: a temporary written before it is left from a killed run.
const std::filesystem::file_time_type run_began = std::filesystem::file_time_type::clock::now();

// Removes the temporaries in `folder` of the files whose names begin with
// `stem` (any file's when empty).
void clear_temps(const std::filesystem::path& folder, const std::string& stem) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = rt_utf8(it->path().filename());
    const size_t tail = 1 + kTempDigits + 4;  // ".<digits>.tmp"
    bool sized = stem.empty() ? name.size() > tail : name.size() == stem.size() + tail;
    if (!sized || name.compare(0, stem.size(), stem) != 0 || name[name.size() - tail] != '.' ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    std::string digits = name.substr(name.size() - tail + 1, kTempDigits);
    if (digits.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    // Two seconds' grace: Windows' C library gives whole seconds, FAT keeps
    // even ones, and a write in flight must never look older than the run.
    fs::file_time_type when = it->last_write_time(kind);
    if (kind || when + std::chrono::seconds(2) > run_began) continue;
    std::error_code gone;
    fs::remove(it->path(), gone);
  }
}

}  // namespace

void file_replace_clear_temps(const std::string& path) {
  std::filesystem::path file = rt_path(path);
  clear_temps(file.parent_path(), rt_utf8(file.filename()));
}

void file_replace_clear_folder(const std::string& folder) { clear_temps(rt_path(folder), std::string()); }

// What the fuzz targets share: a scratch folder of their own, files written
// into it and read back, a data disc built from user-data sectors, and a
// check that stops the run with the reason when a parser gives a wrong result.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/log.h"

namespace fuzz {

// A folder of this process's own (libFuzzer may run several workers at once),
// in memory where the system has such a folder: player files are synced to
// disk on every write, which would make the card and settings targets crawl.
// It is named by the process id, and ids come round again: an earlier
// process's folder of the same name (left by a crash, or holding folders of
// its own) is emptied first, so no target finds another's files in it. A
// clean exit takes it away.
inline const std::string& scratch() {
  struct Folder {
    std::string path;
    ~Folder() {
      const std::string cmd = "rm -rf '" + path + "'";
      if (std::system(cmd.c_str()) != 0) return;
    }
  };
  static const Folder dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string root = base && *base ? base : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string d = root + "/ta_fuzz_" + std::to_string(getpid());
    std::string cmd = "rm -rf '" + d + "' && mkdir -p '" + d + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    return Folder{d};
  }();
  return dir.path;
}

// Once per process: the log goes nowhere, and quietly. (The working folder
// stays: libFuzzer reads its corpus and writes its findings there.)
inline void begin() {
  static bool done = [] {
    rt_log_to("/dev/null");
    return true;
  }();
  (void)done;
}

inline std::string put_file(const std::string& name, const void* data, size_t size) {
  std::string path = scratch() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

inline std::string put_file(const std::string& name, const std::vector<uint8_t>& data) {
  return put_file(name, data.data(), data.size());
}

// The bytes of the file at `path` (empty when it cannot be read).
inline std::string file_bytes(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// A one-track data disc whose sector n carries user[n * 2048 ...] as Mode 2
// Form 1 user data; the sheet's path.
inline std::string data_disc(const std::string& stem, const std::vector<uint8_t>& user) {
  static const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
  size_t sectors = (user.size() + 2047) / 2048;
  std::vector<uint8_t> raw(sectors * 2352, 0);
  for (size_t n = 0; n < sectors; ++n) {
    uint8_t* s = raw.data() + n * 2352;
    std::memcpy(s, sync, 12);
    uint32_t lba = uint32_t(n) + 150;
    auto bcd = [](uint32_t v) { return uint8_t(v / 10 << 4 | v % 10); };
    s[12] = bcd(lba / 4500);
    s[13] = bcd(lba / 75 % 60);
    s[14] = bcd(lba % 75);
    s[15] = 2;
    s[18] = s[22] = 8;  // data subheader
    size_t n_user = user.size() - n * 2048 < 2048 ? user.size() - n * 2048 : 2048;
    std::memcpy(s + 24, user.data() + n * 2048, n_user);
  }
  put_file(stem + ".bin", raw);
  std::string sheet = "FILE \"" + stem + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
  return put_file(stem + ".cue", sheet.data(), sheet.size());
}

}  // namespace fuzz

// A wrong result: said, then stopped, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                              \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

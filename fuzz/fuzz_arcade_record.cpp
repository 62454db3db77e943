// Fuzzing an extra arcade course's record file: whatever the file, the record
// read is the file's own bytes after a good mark, or all zero.
#include "frontend/arcade_courses.h"
#include "fuzz/fuzz_kit.h"
#include "runtime/utf8_file.h"
#include "settings/config.h"

#include <cstring>
#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  g_cfg.save_dir = fuzz::scratch();
  arcade_courses_reset();
  const std::string path = rec_path(2);
  fuzz::put_file(std::filesystem::path(path).filename().string(), data, size);
  const ExtraRecord r = rec(2);
  const bool marked = size >= 8 + kExtraRecordBytes &&
                      (!std::memcmp(data, "TAARCXC\1", 8) || !std::memcmp(data, "TASSR11\1", 8));
  if (marked) {
    FUZZ_CHECK(!std::memcmp(r.bytes, data + 8, kExtraRecordBytes));
  } else {
    for (uint8_t b : r.bytes) FUZZ_CHECK(b == 0);
  }
  return 0;
}

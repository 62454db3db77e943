// Fuzzing an extra arcade course's record file: whatever the file, the record
// read is the file's own bytes after a good mark, or all zero. Then a race of
// that course stores its results: a file that held no record (short, or
// another mark) is first kept aside as "<file>.foreign" with its old bytes;
// after the store the record file is whole (the mark and the results) and
// nothing else is left in the folder.
#include "frontend/arcade_courses.h"
#include "frontend/custom_race.h"
#include "fuzz/fuzz_kit.h"
#include "game/hooks/arcade.h"
#include "runtime/guest.h"
#include "settings/config.h"
#include "tests/kit/course_names_kit.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The race executable's hand-over record, and where its record slot 5 (the
// one Sunset Coast Road borrows) keeps its four parts.
constexpr uint32_t kHandover = 0x800c4c30;
constexpr uint32_t kPartAt[4] = {21956, 25148, 25468, 27448};
constexpr uint32_t kPartBytes[4] = {56, 40, 180, 4};
constexpr uint32_t kSlot = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  namespace fs = std::filesystem;
  std::error_code ec;
  g_cfg.save_dir = fuzz::scratch();
  g_cfg.arcade_extra_courses = 1;
  for (const auto& e : fs::directory_iterator(g_cfg.save_dir, ec)) fs::remove(e.path(), ec);
  custom_race_reset();
  arcade_courses_reset();
  const std::string path = rec_path(2);
  const std::string name = fs::path(path).filename().string();
  fuzz::put_file(name, data, size);
  const ExtraRecord r = rec(2);
  const bool marked = size >= 8 + kExtraRecordBytes &&
                      (!std::memcmp(data, "TAARCXC\1", 8) || !std::memcmp(data, "TASSR11\1", 8));
  if (marked) {
    FUZZ_CHECK(!std::memcmp(r.bytes, data + 8, kExtraRecordBytes));
  } else {
    for (uint8_t b : r.bytes) FUZZ_CHECK(b == 0);
  }

  // Sunset Coast Road is raced: the slot question borrows its slot ...
  plant_race_course("end");
  CPU cpu{};
  cpu.r[R_A0] = 0;
  hook_arcade_slot(&cpu, [](CPU* c) { c->r[R_V0] = 0xffffffff; });
  FUZZ_CHECK(cpu.r[R_V0] == kSlot);
  // ... the race leaves its results there, and the game stores them.
  std::string results;
  uint8_t v = uint8_t(size * 7 + 1);
  for (int p = 0; p < 4; ++p)
    for (uint32_t i = 0; i < kPartBytes[p]; ++i, ++v) {
      sb(kHandover + kPartAt[p] + kPartBytes[p] * kSlot + i, v);
      results.push_back(char(v));
    }
  cpu.r[R_A0] = kHandover;
  hook_save_to_spu(&cpu, [](CPU*) {});

  FUZZ_CHECK(fuzz::file_bytes(path) == std::string("TAARCXC\1", 8) + results);
  size_t others = 0;
  for (const auto& e : fs::directory_iterator(g_cfg.save_dir, ec)) {
    const std::string f = e.path().filename().string();
    if (f == name) continue;
    FUZZ_CHECK(!marked && f == name + ".foreign");
    ++others;
  }
  if (!marked) {
    FUZZ_CHECK(others == 1);
    FUZZ_CHECK(fuzz::file_bytes(path + ".foreign") == std::string(reinterpret_cast<const char*>(data), size));
  }
  arcade_courses_reset();
  return 0;
}

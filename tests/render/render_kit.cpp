#include "tests/render/render_kit.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tests/kit/fixture_types.h"

namespace {

#include "fixtures.inc"

}  // namespace

Blob fixture(const char* name) {
  for (const FixtureBlob& b : kBlobs)
    if (std::strcmp(b.name, name) == 0) return Blob{b.data, b.size};
  ADD_FAILURE() << "no fixture " << name;
  return Blob{};
}

uint64_t golden(const char* name) {
  for (const FixtureGolden& g : kGoldens)
    if (std::strcmp(g.name, name) == 0) return g.value;
  ADD_FAILURE() << "no golden " << name;
  return 0;
}

void write_bytes(const std::string& path, const void* data, size_t size) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void write_text(const std::string& path, const std::string& text) {
  write_bytes(path, text.data(), text.size());
}

void fresh_folder(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  std::filesystem::create_directories(path);
}

HdView FakeSink::make(int width, int height, const uint8_t* rgba) {
  if (fail) return nullptr;
  made.push_back(Made{width, height, std::vector<uint8_t>(rgba, rgba + size_t(width) * height * 4)});
  return reinterpret_cast<HdView>(uintptr_t(made.size()));
}

void FakeSink::release(HdView view) { released.push_back(view); }

uint64_t peak_memory_mib() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS c{};
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c)) return 0;
  return uint64_t(c.PeakWorkingSetSize) >> 20;
#else
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return uint64_t(u.ru_maxrss) >> 10;  // KiB on Linux
#endif
}

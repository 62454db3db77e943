/*
 * Looks up generated fixtures and golden values by name, writes test files, and stands in for the
 * texture maker by copying the pixels it is given.
 */
#include "tests/render/render_kit.h"

#include <gtest/gtest.h>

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
  // The failure is non-fatal, so the caller runs on with null data and size 0.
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
  // A fatal assertion returns from this function only; the calling test carries on.
  ASSERT_NE(f, nullptr) << path;
  // Size 0 still leaves an empty file, and data may then be null.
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
  // Numbered after the push, so the first view is 1, never null, and view n is made[n - 1].
  return reinterpret_cast<HdView>(uintptr_t(made.size()));
}

void FakeSink::release(HdView view) { released.push_back(view); }


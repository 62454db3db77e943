// What the render tests share: the generated fixtures, a recording texture
// maker and small file helpers.
#pragma once
#include "tests/kit/peak_memory.h"
#include "render/hd_assets.h"

#include <cstdint>
#include <string>
#include <vector>

struct Blob {
  const unsigned char* data = nullptr;
  size_t size = 0;
  std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(data, data + size); }
};

// A fixture of tests/render/fixtures.py by its name; fails the test when absent.
Blob fixture(const char* name);
uint64_t golden(const char* name);

void write_bytes(const std::string& path, const void* data, size_t size);
inline void write_blob(const std::string& path, const Blob& b) { write_bytes(path, b.data, b.size); }
void write_text(const std::string& path, const std::string& text);
// A fresh empty folder (removed first when it exists).
void fresh_folder(const std::string& path);

// Records every texture it is asked for and hands out numbered views.
class FakeSink : public HdTextureSink {
 public:
  struct Made {
    int width, height;
    std::vector<uint8_t> rgba;
  };
  HdView make(int width, int height, const uint8_t* rgba) override;
  void release(HdView view) override;

  std::vector<Made> made;
  std::vector<HdView> released;
  bool fail = false;
};

// A 16-bit VRAM image to feed the matching.
struct Vram {
  std::vector<uint16_t> words = std::vector<uint16_t>(1024 * 512, 0);
  uint16_t& at(int x, int y) { return words[size_t((y & 511) * 1024 + (x & 1023))]; }
  const uint16_t* data() const { return words.data(); }
};

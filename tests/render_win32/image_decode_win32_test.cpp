// The Windows Imaging Component codecs under the product's layer: PNG files
// and pack entries decode to straight RGBA, written PNGs read back, and
// pictures too large are refused.
#include "render/hd_assets.h"
#include "formats/image_decode.h"
#include "formats/zip.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/kit/fixture_types.h"

namespace {

#include "fixtures.inc"

// Writes the named fixture to a file in the working directory and returns its relative path. An
// unknown name records a failure without stopping the test, and the caller goes on with an empty
// path.
std::string put(const char* name) {
  for (const FixtureBlob& b : kBlobs) {
    if (std::strcmp(b.name, name) != 0) continue;
    std::string path = std::string(name) + ".bin";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fwrite(b.data, 1, b.size, f);
      std::fclose(f);
    }
    return path;
  }
  ADD_FAILURE() << "no fixture " << name;
  return "";
}

class Wic : public ::testing::Test {
 protected:
  // Runs on the test's own thread before each test body, ahead of the decoding calls made there.
  void SetUp() override { image_thread_init(); }
};

TEST_F(Wic, PngFilesDecodeToStraightRgba) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(hd_read_image(put("kPngRgba"), px, w, h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Four bytes a pixel, top row first: 3 x 2 x 4 = 24 bytes. The pixel 200, 100, 50 at alpha 128
  // would come back near 100, 50, 25 if colour were multiplied by alpha, and the last pixel keeps
  // its 9s at alpha 0.
  EXPECT_EQ(px, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 200,
                                      100, 50, 128, 9, 9, 9, 0}));
  ASSERT_TRUE(hd_decode_picture(put("kPngPalette"), px, w, h, nullptr));  // the shared factory
  EXPECT_EQ(px, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 0}));
}

TEST_F(Wic, PackEntriesDecodeFromMemory) {
  std::string pack = put("kPackPng");
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(zip_list(pack, entries));
  for (const ZipEntry& e : entries) {
    if (e.name != "ui_zipped.png") continue;
    char head[64];
    // The entry is named by its place in the pack, offset, sizes and method, with the pack's path
    // last.
    std::snprintf(head, sizeof head, "zip:%u:%u:%u:%u:", e.offset, e.compressed_size, e.uncompressed_size,
                  unsigned(e.method));
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(hd_read_image(head + pack, px, w, h));
    EXPECT_EQ(w, 3);
    // Byte 16 starts pixel 4, the middle of the second row: red 200, and its alpha 128 at byte 19.
    EXPECT_EQ(px[16], 200);
    EXPECT_EQ(px[19], 128);
  }
}

TEST_F(Wic, TooLargeAndNotPicturesAreRefused) {
  for (const char* name : {"kPngWide", "kPngHuge", "kNotPicture"}) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // A refusal must also leave the pixels empty, so a caller cannot take a partial picture for a
    // whole one.
    EXPECT_FALSE(hd_read_image(put(name), px, w, h)) << name;
    EXPECT_TRUE(px.empty()) << name;
  }
}

TEST_F(Wic, AWrittenPngHasRedThenBlue) {
  // One pure red and one pure blue pixel, so exchanged channels cannot compare equal.
  std::vector<uint8_t> rgba{255, 0, 0, 255, 0, 0, 255, 255};
  ASSERT_TRUE(hd_write_png("written.png", rgba, 2, 1));
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(hd_read_image("written.png", px, w, h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(px, rgba);
}

TEST_F(Wic, TheLoaderThreadDecodesWithItsOwnFactory) {
  // A store over one named picture, prefetched and then drawn.
  struct Sink : HdTextureSink {
    // The view is only a number made from the size and is never dereferenced: the 3 x 2 fixture
    // gives 3 * 100 + 2 = 302.
    HdView make(int w, int h, const uint8_t*) override { return reinterpret_cast<HdView>(uintptr_t(w * 100 + h)); }
    void release(HdView) override {}
  } sink;
  std::string src = put("kPngRgba");
  // MoveFileA fails when the target exists, so the picture of an earlier run goes first.
  std::remove("hdw/ui_pic.png");
  CreateDirectoryA("hdw", nullptr);
  MoveFileA(src.c_str(), "hdw/ui_pic.png");
  HdAssets a;
  ASSERT_TRUE(a.init(&sink, "hdw"));
  a.prefetch("ui_");
  EXPECT_EQ(a.named("ui_pic"), reinterpret_cast<HdView>(uintptr_t(302)));
}

}  // namespace

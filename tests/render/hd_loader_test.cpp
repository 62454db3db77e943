// The loader: premultiplied textures, the per-frame budget, the thread with a
// fake decoder, waiting with a time limit, and the codecs on real pictures.
#include "settings/config.h"
#include "render/hd_assets.h"
#include "formats/image_decode.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/render_kit.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs HdAssets against a FakeSink that records the textures made. In the Loader fixture, add()
// writes placeholder files and start() installs a decoder that invents pixels from the file's
// stem; prefetch() then queues images, and pump() or named() turns finished results into textures.
// Files, sizes and decoder must be in place before init(), and release is shared with the decoder
// so that a test can hold a decode back. The Codecs tests go through real picture bytes instead,
// and the plausibility test checks only the arithmetic on sizes.
std::string stem_of(const std::string& path) { return std::filesystem::path(path).stem().string(); }

class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    fresh_folder("load/hd");
    std::error_code ec;
    // A pack left in mods would add its images to the store. The error_code overload keeps a
    // failed removal from throwing.
    std::filesystem::remove_all("mods", ec);
  }
  void TearDown() override {
    // Lets a decoder still spinning on a "ui_slow" name return; otherwise it would loop for ever.
    // It has to happen here, before the members are destroyed.
    release = true;
    config_reset_for_tests();
  }
  // The file's one byte is never decoded; it only gives the store a name to find. Call this before
  // start(), as the decoder reads sizes without a lock.
  void add(const std::string& name, int w, int h) {
    write_text("load/hd/" + name + ".png", "x");
    sizes[name] = {w, h};
  }
  // Decodes names in `sizes` to pictures of that size; names beginning with
  // "ui_slow" wait for `release`.
  void start() {
    a.decoder = [this](const std::string& path, std::vector<uint8_t>& px, int& w, int& h, ImageCodec*) {
      std::string stem = stem_of(path);
      // rfind with position 0 can match only at the start, so this is a prefix test.
      if (stem.rfind("ui_slow", 0) == 0)
        while (!release) std::this_thread::sleep_for(1ms);
      auto it = sizes.find(stem);
      // A file without an entry in sizes counts as unreadable, and the return comes before the
      // decode is counted.
      if (it == sizes.end()) return false;
      w = it->second.first;
      h = it->second.second;
      px.assign(size_t(w) * size_t(h) * 4, 0);
      for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 200;
        px[i + 1] = 100;
        px[i + 2] = 50;
        px[i + 3] = 128;
      }
      ++decodes;
      return true;
    };
    ASSERT_TRUE(a.init(&sink, "load/hd"));
  }
  // Polls about 5,000 times, 1 ms apart, so a stuck decoder fails the test after some seconds and
  // does not hang it. The count must be exactly n: a surplus fails too. A failed ASSERT leaves
  // only this helper, not the calling test.
  void wait_results(size_t n) {
    for (int i = 0; i < 5000 && a.decoded_waiting() < n; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(a.decoded_waiting(), n);
  }

  std::map<std::string, std::pair<int, int>> sizes;
  std::atomic<bool> release{false};
  std::atomic<int> decodes{0};
  FakeSink sink;
  // Declared last, so destroyed first: the decoder given to it uses sizes, release and decodes
  // through the fixture, and the store holds a pointer to sink.
  HdAssets a;
};

TEST_F(Loader, TexturesHoldPremultipliedColour) {
  add("ui_one", 2, 1);
  start();
  // Nothing was prefetched, so named() itself has to decode the picture and make the texture.
  ASSERT_NE(a.named("ui_one"), nullptr);
  ASSERT_EQ(sink.made.size(), 1u);
  // Each colour is multiplied by alpha / 255: 200 x 128 / 255 = 100.4, stored as 100; 100 gives 50
  // and 50 gives 25. Alpha stays 128.
  EXPECT_EQ(sink.made[0].rgba, (std::vector<uint8_t>{100, 50, 25, 128, 100, 50, 25, 128}));
  EXPECT_NE(read_file("tarecomp.log").find("HD assets: loaded load/hd"), std::string::npos);

  HdAssets::Decoded d;
  a.decoder = [](const std::string&, std::vector<uint8_t>& px, int& w, int& h, ImageCodec*) {
    w = 3;
    h = 1;
    px = {255, 255, 255, 0, 255, 1, 0, 255, 255, 255, 255, 1};
    return true;
  };
  a.decode("any", d, nullptr);
  ASSERT_TRUE(d.ok);
  // The edges of the alpha range: alpha 0 clears the colour, 255 leaves it exactly as it was, and
  // 1 turns 255 into 1.
  EXPECT_EQ(d.pixels, (std::vector<uint8_t>{0, 0, 0, 0, 255, 1, 0, 255, 1, 1, 1, 1}));
}

TEST_F(Loader, OnePumpMakesAboutFourMillionPixels) {
  add("ui_a", 3000, 1000);
  add("ui_b", 1000, 1000);
  add("ui_c", 500, 500);
  start();
  a.prefetch("ui_a");
  // Waiting after each prefetch fixes the order in which results finish, which the checks on
  // made[0] to made[2] rely on.
  wait_results(1);
  a.prefetch("ui_b");
  wait_results(2);
  a.prefetch("ui_c");
  wait_results(3);
  // 3,000,000 + 1,000,000 pixels reach the budget exactly and are both made; the 250,000 of ui_c
  // wait for the next call.
  a.pump();
  ASSERT_EQ(sink.made.size(), 2u);  // 4,000,000 pixels
  EXPECT_EQ(sink.made[0].width, 3000);
  EXPECT_EQ(sink.made[1].width, 1000);
  a.pump();
  ASSERT_EQ(sink.made.size(), 3u);
  EXPECT_EQ(sink.made[2].width, 500);
}

TEST_F(Loader, ALargeResultIsMadeAlone) {
  add("ui_big", 5000, 1000);
  add("ui_small", 10, 10);
  start();
  a.prefetch("ui_big");
  wait_results(1);
  a.prefetch("ui_small");
  wait_results(2);
  // 5,000,000 pixels are over the budget by themselves. The first result is made all the same, or
  // it would block the queue for ever, and even the 100 pixels of ui_small are left for the next
  // pump.
  a.pump();
  EXPECT_EQ(sink.made.size(), 1u);
  a.pump();
  EXPECT_EQ(sink.made.size(), 2u);
}

TEST_F(Loader, PrefetchingTwiceQueuesNothingMore) {
  add("sky_x1", 4, 4);
  add("sky_x2", 4, 4);
  add("hill_x", 4, 4);
  start();
  // The argument is a prefix: it takes sky_x1 and sky_x2 but not hill_x, hence 2 in the log.
  a.prefetch("sky_x");
  EXPECT_EQ(last_log_line(), "HD assets: prefetching 2 images (sky_x*)");
  a.prefetch("sky_x");
  EXPECT_EQ(last_log_line(), "HD assets: prefetching 2 images (sky_x*)");
  wait_results(2);
  a.pump();
  a.prefetch("sky_x");  // started by now
  EXPECT_EQ(decodes, 2);
  EXPECT_EQ(sink.made.size(), 2u);
  // Asking by name for an image that pump() has made gives the existing view and adds no texture.
  EXPECT_NE(a.named("sky_x1"), nullptr);
  EXPECT_EQ(sink.made.size(), 2u);
}

TEST_F(Loader, LoadOfAQueuedImageWaitsAndTakesEveryFinishedResult) {
  add("ui_fast", 4, 4);
  add("ui_slow", 8, 8);
  start();
  a.prefetch("ui_fast");
  wait_results(1);
  a.prefetch("ui_slow");
  // named() blocks this thread until the queued decode ends, so the decoder has to be let go from
  // another one.
  std::thread opener([this] {
    std::this_thread::sleep_for(30ms);
    release = true;
  });
  HdView v = a.named("ui_slow");
  // Joined before any check, since destroying a thread that is still joinable ends the program.
  opener.join();
  EXPECT_NE(v, nullptr);
  EXPECT_EQ(sink.made.size(), 2u);  // ui_fast was made on the way
  EXPECT_EQ(a.decoded_waiting(), 0u);
}

TEST_F(Loader, AQueuedImageThatTakesTooLongIsTakenWhenItComes) {
  add("ui_slow", 8, 8);
  start();
  a.load_wait_ms = 30;
  a.prefetch("ui_slow");
  // The decoder is held by release, so the 30 ms run out and the caller gets no view for now; the
  // image is late, not failed.
  EXPECT_EQ(a.named("ui_slow"), nullptr);
  EXPECT_NE(last_log_line().find("is late from the loader"), std::string::npos);
  // Further draws do not wait again while it is still late.
  a.load_wait_ms = 60000;
  // release is still false, so a second wait would now stall the test for a minute.
  EXPECT_EQ(a.named("ui_slow"), nullptr);
  release = true;
  wait_results(1);
  a.pump();
  EXPECT_EQ(sink.made.size(), 1u);  // the late result became the texture
  EXPECT_NE(a.named("ui_slow"), nullptr);
  // One decode in all: neither the timeout nor the later calls started another for the same image.
  EXPECT_EQ(decodes, 1);
}

TEST_F(Loader, WithoutALoaderThreadImagesDecodeWhenDrawn) {
  add("ui_a", 4, 4);
  start();
  // Stands for a thread that cannot be created. Replacing it after start() still works because the
  // worker is started by the first prefetch, not by init().
  a.start_worker = [](void (*)(void*), void*) -> ImageWorker* { return nullptr; };
  a.prefetch("ui_");
  EXPECT_EQ(last_log_line(), "HD assets: no loader thread; images decode when first drawn");
  // The image must not stay marked as queued, or named() would wait for a result that no thread
  // will deliver.
  EXPECT_FALSE(a.images()[0].queued);
  EXPECT_NE(a.named("ui_a"), nullptr);
}

TEST_F(Loader, FailuresAreReportedOnceAndNotRetried) {
  add("ui_ok", 4, 4);
  write_text("load/hd/ui_bad.png", "x");
  add("ui_huge", 16385, 1);
  start();
  EXPECT_EQ(a.named("ui_bad"), nullptr);
  EXPECT_NE(last_log_line().find("HD assets: cannot read load/hd"), std::string::npos);
  EXPECT_EQ(a.named("ui_huge"), nullptr);  // wider than any texture
  sink.fail = true;
  EXPECT_EQ(a.named("ui_ok"), nullptr);
  sink.fail = false;
  // The sink works again, yet the image stays refused: a failure is remembered, so a bad image
  // costs one attempt and not one for each draw.
  EXPECT_EQ(a.named("ui_ok"), nullptr);
  // ui_huge and ui_ok each decoded once, as their failures came after decoding; ui_bad failed
  // inside the decoder, before the count.
  EXPECT_EQ(decodes, 2);
}

TEST_F(Loader, ViewsAreReleasedWithTheStore) {
  add("ui_a", 4, 4);
  start();
  HdView v;
  // Declared outside the block so that it outlives b, whose destructor hands the view back to it.
  FakeSink own;
  {
    HdAssets b;
    b.decoder = a.decoder;
    ASSERT_TRUE(b.init(&own, "load/hd"));
    v = b.named("ui_a");
    ASSERT_NE(v, nullptr);
    b.prefetch("ui_");  // nothing left to queue
  }
  EXPECT_EQ(own.released, std::vector<HdView>{v});
}

// ---- codecs on real pictures ----

class Codecs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also skips the test body, so a build without codecs reports these tests as
    // skipped, not failed.
    if (!image_decode_available()) GTEST_SKIP() << "this build decodes no pictures";
    config_reset_for_tests();
    fresh_folder("codec/hd");
    std::error_code ec;
    std::filesystem::remove_all("mods", ec);
  }
};

TEST_F(Codecs, PngFilesDecodeToStraightRgba) {
  write_blob("codec/rgba.png", fixture("kPngRgba"));
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(hd_read_image("codec/rgba.png", px, w, h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // The last two pixels show that alpha is not yet applied: premultiplied, they would read 100,
  // 50, 25, 128 and 0, 0, 0, 0. hd_read_image leaves that step to the store.
  EXPECT_EQ(px, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 200,
                                      100, 50, 128, 9, 9, 9, 0}));
  write_blob("codec/palette.png", fixture("kPngPalette"));
  ASSERT_TRUE(hd_read_image("codec/palette.png", px, w, h));
  EXPECT_EQ(px, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 0}));
}

TEST_F(Codecs, PicturesTooLargeOrNotPicturesAreRefused) {
  for (const char* name : {"kPngWide", "kPngHuge", "kNotPicture"}) {
    write_blob("codec/bad.png", fixture(name));
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(hd_read_image("codec/bad.png", px, w, h)) << name;
    EXPECT_TRUE(px.empty()) << name;
  }
  std::vector<uint8_t> px;
  int w, h;
  EXPECT_FALSE(hd_read_image("codec/missing.png", px, w, h));
}

// A PNG of just a header, a few bytes of rows and its end, claiming a size.
std::vector<uint8_t> png_claiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A PNG chunk is the body's length, a four-letter kind, the body and a CRC. The length leaves
  // out the kind, so it is written before the kind is inserted; the CRC covers both, so it is
  // taken after.
  auto chunk = [&](const char* kind, std::vector<uint8_t> body) {
    auto be32 = [&](uint32_t v) {
      for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
    };
    be32(uint32_t(body.size()));
    body.insert(body.begin(), kind, kind + 4);
    out.insert(out.end(), body.begin(), body.end());
    be32(uint32_t(crc32(0, body.data(), uInt(body.size()))));
  };
  chunk("IHDR", {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
                 uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height), 8, 6, 0, 0, 0});
  chunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
  chunk("IEND", {});
  return out;
}

TEST_F(Codecs, HeaderClaimingMorePixelsThanItsBytesIsRefusedBeforeAllocating) {
  // 8,192 x 8,192 RGBA would be 256 MiB; the file is under a hundred bytes.
  std::vector<uint8_t> file = png_claiming(8192, 8192);
  // 8 signature bytes and chunks of 25, 21 and 12 bytes make 66.
  ASSERT_LT(file.size(), 100u);
  write_bytes("codec/claims.png", file.data(), file.size());
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  uint64_t before = peak_memory_mib();
  EXPECT_FALSE(hd_read_image("codec/claims.png", px, w, h));
  // The peak never falls, so a buffer that was allocated and freed again would still show. The 64
  // MiB of slack is far below the 256 that the claimed size needs.
  EXPECT_LT(peak_memory_mib(), before + 64);
  EXPECT_TRUE(px.empty());
}

TEST(ImagePlausible, PixelsMustFitTheBytesAndTheStore) {
  const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uint8_t jpeg[3] = {0xFF, 0xD8, 0xFF};
  struct Case {
    const uint8_t* sig;
    size_t size;
    int64_t w, h;
    bool ok;
  } cases[] = {
      // PNG: rows of 1 + w/8 bytes, at most 1,032 row bytes for each byte of the file.
      {png, 100, 100, 100, true},         // 14 x 100 = 1,400 <= 103,200
      {png, 100, 16384, 16384, false},    // 2,049 x 16,384 = 33.6 M > 103,200
      {png, 100, 64, 11466, true},        // 9 x 11,466 = 103,194, just fits
      {png, 100, 64, 11467, false},       // one row more: 103,203
      // JPEG: a bit for each 8 x 8 block, 800 blocks for 100 bytes.
      {jpeg, 100, 160, 160, true},        // 20 x 20 = 400 blocks
      {jpeg, 100, 256, 256, false},       // 32 x 32 = 1,024 blocks
      // The store's limits, whatever the file's size.
      {png, size_t(1) << 30, 16384, 8192, true},
      {png, size_t(1) << 30, 16384, 8193, false},
      {png, size_t(1) << 30, 16385, 1, false},
      {png, 100, 0, 5, false},
  };
  // Some cases claim a size of 1 GiB while this buffer has 1 MiB, so image_plausible must judge by
  // the size argument and read only near the start.
  std::vector<uint8_t> bytes(1 << 20, 0);
  for (const Case& c : cases) {
    // Comparing pointers tells which signature it is, and so how many bytes to copy. After a PNG
    // case, a JPEG one overwrites just the first three.
    std::memcpy(bytes.data(), c.sig, c.sig == png ? 8 : 3);
    EXPECT_EQ(image_plausible(bytes.data(), c.size, c.w, c.h), c.ok) << c.size << " bytes, " << c.w << "x" << c.h;
  }
}

TEST_F(Codecs, PackEntriesDecodeThroughTheirZipPaths) {
  write_blob("mods/pack.zip", fixture("kPackPng"));
  FakeSink sink;
  HdAssets a;
  // The pack must be in mods before init(), which finds it. codec/hd is empty here, so both images
  // come from the pack.
  ASSERT_TRUE(a.init(&sink, "codec/hd"));
  ASSERT_NE(a.named("ui_zipped"), nullptr);
  ASSERT_EQ(sink.made.size(), 1u);
  EXPECT_EQ(sink.made[0].width, 3);
  // (200, 100, 50, 128) premultiplied.
  EXPECT_EQ(std::vector<uint8_t>(sink.made[0].rgba.begin() + 16, sink.made[0].rgba.begin() + 20),
            (std::vector<uint8_t>{100, 50, 25, 128}));
  EXPECT_EQ(a.named("ui_empty"), nullptr);
  EXPECT_NE(last_log_line().find("HD assets: cannot read zip:"), std::string::npos);

  std::vector<uint8_t> px;
  int w, h;
  // A field that should be a number is "x", so the path is refused.
  EXPECT_FALSE(hd_read_image("zip:1:2:x:0:mods/pack.zip", px, w, h));
  EXPECT_FALSE(hd_read_image("zip:0:10:10:0:mods/pack.zip", px, w, h));  // no picture there
}

TEST_F(Codecs, WrittenPngsReadBack) {
  std::vector<uint8_t> rgba{255, 0, 0, 255, 0, 0, 255, 255};
  ASSERT_TRUE(hd_write_png("codec/out.png", rgba, 2, 1));
  std::vector<uint8_t> px;
  int w, h;
  ASSERT_TRUE(hd_read_image("codec/out.png", px, w, h));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(px, rgba);
  // 3 x 1 pixels need 12 bytes and rgba holds 8.
  EXPECT_FALSE(hd_write_png("codec/none.png", rgba, 3, 1));  // fewer pixels than the size says
}

}  // namespace

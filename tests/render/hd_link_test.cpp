// The renderer's HD link over a real store: an upload and a draw matched to a
// picture in the hd folder, side strips, prefetch by prefix handed over by the
// per-frame pump, and the composition pumping both stores.
#include "settings/config.h"
#include "render/hd_link_store.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/recording_device.h"
#include "tests/render/render_kit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::vector<uint16_t> pattern(int n) {
  std::vector<uint16_t> w(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) w[size_t(i)] = uint16_t((uint32_t(i) * 40503u + 12345u) & 0xFFFF);
  return w;
}

// The images of a fresh hd folder, decoded by name to pictures of the size
// given here, on any thread.
struct Pictures {
  std::map<std::string, std::pair<int, int>> sizes;
  std::mutex lock;
  std::vector<std::string> decoded;

  void add(const std::string& name, int w, int h) {
    write_text("link/hd/" + name + ".png", "x");
    sizes[name] = {w, h};
  }
  size_t count() {
    std::lock_guard<std::mutex> l(lock);
    return decoded.size();
  }
  HdDecoder decoder() {
    return [this](const std::string& path, std::vector<uint8_t>& px, int& w, int& h, ImageCodec*) {
      std::string stem = std::filesystem::path(path).stem().string();
      auto it = sizes.find(stem);
      if (it == sizes.end()) return false;
      w = it->second.first;
      h = it->second.second;
      px.assign(size_t(w) * size_t(h) * 4, 255);
      std::lock_guard<std::mutex> l(lock);
      decoded.push_back(stem);
      return true;
    };
  }
};

class Link : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    fresh_folder("link/hd");
    std::error_code ec;
    std::filesystem::remove_all("mods", ec);
  }
  void TearDown() override {
    link.reset();
    config_reset_for_tests();
  }
  void start() {
    link.reset(hd_link_make_over(&sink, pics.decoder()));
    ASSERT_TRUE(link->init(nullptr, nullptr, "link/hd"));
    ASSERT_TRUE(link->enabled());
  }
  // Pumps once a millisecond until the sink has made n textures.
  void pump_until(size_t n) {
    for (int i = 0; i < 5000 && sink.made.size() < n; ++i) {
      link->pump();
      if (sink.made.size() < n) std::this_thread::sleep_for(1ms);
    }
  }

  Pictures pics;
  FakeSink sink;
  std::unique_ptr<HdLink> link;
};

TEST_F(Link, AnUploadAndADrawAreMatchedToThePicture) {
  const std::string key = hd_key_text(golden("kKey8x8"));
  pics.add(key, 16, 16);
  pics.add(key + "_l", 4, 16);
  start();
  Vram v;
  std::vector<uint16_t> words = pattern(64);
  link->on_upload(66, 8, 8, 8, words.data(), v.data());

  // The upload's rectangle gets the picture (same aspect) and its left strip,
  // which covers 4 of the picture's 16 columns: 2 of the upload's 8 words.
  HdImage pic = link->upload_image(66, 8, 8, 8);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(link->upload_image(66, 8, 8, 4), nullptr);
  HdImage left = nullptr, right = &pic;
  float left_w = 0, right_w = 5;
  link->upload_sides(66, 8, 8, 8, left, left_w, right, right_w);
  EXPECT_NE(left, nullptr);
  EXPECT_NE(left, pic);
  EXPECT_FLOAT_EQ(left_w, 2.0f);
  EXPECT_EQ(right, nullptr);
  EXPECT_FLOAT_EQ(right_w, 0.0f);

  // A 15-bit draw from page (64, 0) over texels u 2..9, v 8..15 lies inside.
  RState s = area_state();
  s.textured = 1;
  s.depth = 2;
  s.page_x = 64, s.page_y = 0;
  s.uv_min_u = 2, s.uv_max_u = 9, s.uv_min_v = 8, s.uv_max_v = 15;
  HdHit hit;
  ASSERT_TRUE(link->lookup(0, 0, 32, 32, s, v.data(), hit));
  EXPECT_EQ(hit.image, pic);
  EXPECT_EQ(hit.key, golden("kKey8x8"));
  EXPECT_FLOAT_EQ(hit.u_off, -2.0f);  // page x 64 - region x 66
  EXPECT_FLOAT_EQ(hit.v_off, -8.0f);
  EXPECT_FLOAT_EQ(hit.inv_w, 0.125f);
  EXPECT_FLOAT_EQ(hit.inv_h, 0.125f);
  EXPECT_FLOAT_EQ(hit.r, 1.0f);
  EXPECT_FLOAT_EQ(hit.g, 1.0f);
  EXPECT_FLOAT_EQ(hit.b, 1.0f);
  EXPECT_EQ(hit.left, left);
  EXPECT_FLOAT_EQ(hit.left_w, 2.0f);
  EXPECT_EQ(hit.right, nullptr);
  EXPECT_EQ(sink.made.size(), 2u);  // each picture made once

  // One texel further left leaves the region.
  s.uv_min_u = 1, s.uv_max_u = 8;
  EXPECT_FALSE(link->lookup(0, 0, 32, 32, s, v.data(), hit));
  // Drawing over the rectangle forgets it.
  s.uv_min_u = 2, s.uv_max_u = 9;
  link->on_overwrite(70, 12, 1, 1);
  EXPECT_FALSE(link->lookup(0, 0, 32, 32, s, v.data(), hit));
  EXPECT_EQ(link->upload_image(66, 8, 8, 8), nullptr);
}

TEST_F(Link, ACopyCarriesTheMatchAlong) {
  const std::string key = hd_key_text(golden("kKey8x8"));
  pics.add(key, 8, 8);
  start();
  Vram v;
  std::vector<uint16_t> words = pattern(64);
  link->on_upload(0, 0, 8, 8, words.data(), v.data());
  link->on_copy(0, 0, 100, 50, 8, 8);
  EXPECT_NE(link->upload_image(100, 50, 8, 8), nullptr);
  EXPECT_NE(link->upload_image(0, 0, 8, 8), nullptr);  // the source still holds it
}

TEST_F(Link, PrefetchedImagesArriveWithThePump) {
  pics.add("sky_alpine", 30, 20);
  pics.add("sky_alpine_2", 10, 10);
  pics.add("sky_beach", 40, 40);
  pics.add("hill_alpine_p0", 8, 8);
  start();
  link->prefetch("sky_alp");
  for (int i = 0; i < 5000 && pics.count() < 2; ++i) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(pics.count(), 2u);
  EXPECT_TRUE(sink.made.empty());  // textures are made on the pumping thread only
  pump_until(2);
  ASSERT_EQ(sink.made.size(), 2u);
  EXPECT_EQ(sink.made[0].width + sink.made[1].width, 40);  // 30 and 10: both sky_alp* images
  EXPECT_NE(read_file("tarecomp.log").find("HD assets: prefetching 2 images (sky_alp*)"),
            std::string::npos);

  // The prefetched images are there without decoding again; the others decode
  // when first asked for.
  EXPECT_NE(link->named("sky_alpine"), nullptr);
  EXPECT_NE(link->named("sky_alpine_2"), nullptr);
  EXPECT_EQ(pics.count(), 2u);
  EXPECT_NE(link->named("sky_beach"), nullptr);
  EXPECT_EQ(pics.count(), 3u);
  EXPECT_EQ(link->named("sky_alp"), nullptr);  // names match whole
  EXPECT_EQ(sink.made.size(), 3u);
}

TEST_F(Link, AFolderWithoutImagesFindsNothing) {
  link.reset(hd_link_make_over(&sink, pics.decoder()));
  EXPECT_FALSE(link->init(nullptr, nullptr, "link/none"));
  EXPECT_FALSE(link->enabled());
  link->prefetch("");
  link->pump();
  EXPECT_EQ(link->named("sky_alpine"), nullptr);
  EXPECT_EQ(link->upload_image(0, 0, 8, 8), nullptr);
}

TEST_F(Link, WithoutADeviceTheStoreListsButMakesNoTextures) {
  pics.add("ui_title", 4, 4);
  link.reset(hd_link_make());
  ASSERT_TRUE(link->init(nullptr, nullptr, "link/hd"));
  EXPECT_EQ(link->named("ui_title"), nullptr);
}

class ComposePump : public RendererTest {};

TEST_F(ComposePump, EachFrameHandsOverBothStoresImages) {
  fresh_folder("link/hd");
  Pictures pics;
  pics.add("sky_alpine", 4, 4);
  pics.add("ui_car_1", 4, 4);
  FakeSink sink;
  delete d->art;
  delete d->sky.art;
  d->art = hd_link_make_over(&sink, pics.decoder());
  d->sky.art = hd_link_make_over(&sink, pics.decoder());
  ASSERT_TRUE(d->art->init(nullptr, nullptr, "link/hd"));
  ASSERT_TRUE(d->sky.art->init(nullptr, nullptr, "link/hd"));
  d->sky.ok = 1;  // the sky store is pumped only when it found images
  d->sky.art->prefetch("sky_");
  d->art->prefetch("ui_car_");
  for (int i = 0; i < 5000 && sink.made.size() < 2; ++i) {
    d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
    if (sink.made.size() < 2) std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(sink.made.size(), 2u);
  delete d->art;
  delete d->sky.art;
  d->art = d->sky.art = nullptr;
}

}  // namespace

// Matching uploads and draws to HD art: keys, regions, lookup with palette
// variants and corrections, strips and Xbox glyphs.
#include "settings/config.h"
#include "render/hd_assets.h"
#include "tests/render/render_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

// Follows art from upload to draw. An upload's words are hashed to a key, and if images carry that
// key in their names the store remembers a region of video memory; later uploads, overwrites and
// copies drop or duplicate regions, and lookup() finds the one holding a draw's texels. The Match
// fixture names its files with the same pattern and seed that upload() uses, so a test calls
// add(), then start(), then upload(), then looks up. Palettes adds indexed texels and colour
// tables to this, for variants and colour scales.
std::vector<uint16_t> pattern(int n, uint32_t seed = 0) {
  std::vector<uint16_t> w(static_cast<size_t>(n));
  // The odd multiplier keeps the words of one pattern distinct up to 65,536 of them. The seed
  // shifts them all alike, so another seed means other contents of the same shape: word 0 is
  // 12,345 with seed 0 and 12,346 with seed 1.
  for (int i = 0; i < n; ++i) w[size_t(i)] = uint16_t((uint32_t(i) * 40503u + 12345u + seed) & 0xFFFF);
  return w;
}

TEST(UploadKey, GoldensOfAnIndependentModel) {
  EXPECT_EQ(hd_upload_key(8, 8, pattern(64).data()), golden("kKey8x8"));
  // The same 64 words as above in another shape, checked against a golden of its own.
  EXPECT_EQ(hd_upload_key(16, 4, pattern(64).data()), golden("kKey16x4"));
  EXPECT_EQ(hd_upload_key(64, 32, pattern(2048).data()), golden("kKey64x32"));
  // Keys are written with all 16 digits and palette hashes with all 8. These texts are parts of
  // file names, so dropping a leading zero would make the image impossible to find.
  EXPECT_EQ(hd_key_text(0x00ab00000000000full), "00ab00000000000f");
  EXPECT_EQ(hd_palette_text(0x0badf00d), "0badf00d");
}

TEST(PaletteHash, GoldensOfAnIndependentModel) {
  Vram v;
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 1024; ++x) v.at(x, y) = uint16_t((x * 31 + y * 17 + 7) & 0xFFFF);
  // 1016 + 16 runs past column 1023 and goes on from column 0; row 600 is row 88 (600 - 512).
  EXPECT_EQ(hd_palette_hash(v.data(), 1016, 600, 16), golden("kPal16At1016x600"));  // wraps both ways
  EXPECT_EQ(hd_palette_hash(v.data(), 0, 5, 256), golden("kPal256At0x5"));
  EXPECT_EQ(hd_palette_hash(v.data(), 320, 480, 16), golden("kPal16At320x480"));
}

// A store over images named after the keys of uploads the tests make; the
// fake decoder gives each image the size its name is given in `sizes`.
class Match : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    fresh_folder("match/hd");
    std::error_code ec;
    std::filesystem::remove_all("mods", ec);
  }
  void TearDown() override { config_reset_for_tests(); }

  void add(const std::string& name, int w = 64, int h = 64) {
    write_text("match/hd/" + name + ".png", "x");
    sizes[name] = {w, h};
  }
  void start() {
    a.decoder = [this](const std::string& path, std::vector<uint8_t>& px, int& w, int& h, ImageCodec*) {
      std::string stem = std::filesystem::path(path).stem().string();
      auto it = sizes.find(stem);
      if (it == sizes.end()) return false;
      w = it->second.first;
      h = it->second.second;
      // Opaque white is unchanged by premultiplying, so only the sizes matter in these tests.
      px.assign(size_t(w) * size_t(h) * 4, 255);
      decoded.push_back(stem);
      return true;
    };
    ASSERT_TRUE(a.init(&sink, "match/hd"));
  }
  // Tries the images found by key, then the named ones, then any file with that stem, which also
  // reaches variants and strips. It does not load anything: an image not yet drawn gives null, so
  // call it after the lookup whose view it is compared with.
  HdView view_of(const std::string& name) {
    int i = a.find_image(name);
    if (i < 0)
      for (auto& [n, idx] : a.named_list())
        if (n == name) i = idx;
    if (i < 0) {
      for (size_t k = 0; k < a.images().size(); ++k)
        if (std::filesystem::path(a.images()[k].path).stem().string() == name) i = int(k);
    }
    return i < 0 ? nullptr : a.images()[size_t(i)].view;
  }
  // Only the key is made from these words; vram is not written. What lookup() reads from video
  // memory is whatever the test put there.
  void upload(int x, int y, int w, int h, uint32_t seed) {
    auto d = pattern(w * h, seed);
    a.on_upload(x, y, w, h, d.data(), vram.data());
  }
  // Must build its words just as upload() does, or files named with it would never match.
  static std::string key(int w, int h, uint32_t seed) {
    return hd_key_text(hd_upload_key(w, h, pattern(w * h, seed).data()));
  }
  // A draw with one texel to a word (depth 2). The page is in video memory words and the box is
  // counted from the page, with its right and bottom texels included, so 0 to 63 spans 64 texels.
  // Each bound is cut to 8 bits, so keep it within 0 to 255.
  static HdDrawState draw15(int px, int py, int u0, int v0, int u1, int v1) {
    HdDrawState s;
    s.textured = 1;
    s.depth = 2;
    s.page_x = px;
    s.page_y = py;
    s.uv_min_u = uint8_t(u0);
    s.uv_min_v = uint8_t(v0);
    s.uv_max_u = uint8_t(u1);
    s.uv_max_v = uint8_t(v1);
    return s;
  }

  std::map<std::string, std::pair<int, int>> sizes;
  std::vector<std::string> decoded;
  FakeSink sink;
  Vram vram;
  HdAssets a;
};

TEST_F(Match, UploadsOf64WordsOrMoreAreKeyedAndEveryUploadDropsWhatItOverlaps) {
  add(key(8, 8, 1));
  // This image exists on purpose: when the 56-word upload leaves no region, its size must be the
  // reason and not a missing file.
  add(key(8, 7, 2));
  start();
  upload(100, 100, 8, 8, 1);
  ASSERT_EQ(a.regions().size(), 1u);
  EXPECT_EQ(hd_key_text(a.regions()[0].key), key(8, 8, 1));
  upload(300, 300, 8, 7, 2);  // 56 words: never keyed
  EXPECT_EQ(a.regions().size(), 1u);
  // (107, 107) is the last word of the region at (100, 100), so the two share a single word, and
  // that is enough to drop it.
  upload(107, 107, 8, 7, 2);  // but it removes the region it overlaps
  EXPECT_TRUE(a.regions().empty());
  upload(100, 100, 8, 8, 1);
  upload(200, 0, 8, 8, 1);  // the same contents anywhere: the same key
  ASSERT_EQ(a.regions().size(), 2u);
  EXPECT_EQ(a.regions()[0].key, a.regions()[1].key);
  upload(100, 100, 8, 8, 9);  // a key without an image replaces the region with nothing
  EXPECT_EQ(a.regions().size(), 1u);
  EXPECT_EQ(a.regions()[0].x, 200);
}

TEST_F(Match, RegionsThatOnlyTouchSurvive) {
  add(key(8, 8, 1));
  start();
  // The region covers words 100 to 107 both ways. The uploads around it have 56 words and add no
  // regions of their own, so the count speaks for this one alone.
  upload(100, 100, 8, 8, 1);
  upload(108, 100, 8, 7, 2);  // right edge
  upload(100, 108, 8, 7, 2);  // bottom edge
  upload(92, 100, 8, 7, 2);   // left edge
  upload(100, 93, 8, 7, 2);   // top edge
  a.on_overwrite(100, 108, 8, 8);
  // Copied to (92, 92), 8 x 8 words end at 99 both ways, one short of the region.
  a.on_copy(0, 0, 92, 92, 8, 8);  // its destination touches the corner
  EXPECT_EQ(a.regions().size(), 1u);
  a.on_overwrite(107, 107, 1, 1);
  EXPECT_TRUE(a.regions().empty());
}

TEST_F(Match, CopiesMoveWholeRegionsAndForgetTheDestination) {
  add(key(8, 8, 1));
  add(key(8, 8, 3));
  start();
  upload(0, 0, 8, 8, 1);     // inside the source
  upload(14, 0, 8, 8, 3);    // partly outside it
  upload(100, 0, 8, 8, 3);   // in the destination
  // Source columns 0 to 15 go to 96 to 111, rows 4 to 19. The region at 0 lies wholly inside and
  // gains a copy shifted by (96, 4); the one at 14 reaches column 21, so it is not copied; the one
  // at 100 is overwritten and dropped.
  a.on_copy(0, 0, 96, 4, 16, 16);
  ASSERT_EQ(a.regions().size(), 3u);
  EXPECT_EQ(a.regions()[0].x, 0);  // the source keeps its own
  EXPECT_EQ(a.regions()[1].x, 14);
  EXPECT_EQ(a.regions()[2].x, 96);  // the moved copy, newest
  EXPECT_EQ(a.regions()[2].y, 4);
  EXPECT_EQ(hd_key_text(a.regions()[2].key), key(8, 8, 1));
}

TEST_F(Match, LookupFindsTheNewestRegionThatHoldsTheTexels) {
  add(key(64, 32, 1));
  add(key(16, 8, 2));
  start();
  upload(512, 0, 64, 32, 1);
  upload(520, 8, 16, 8, 2);  // overlaps: the older region goes
  EXPECT_EQ(a.regions().size(), 1u);
  upload(512, 0, 64, 32, 1);  // and this one removes the newer
  // Placed clear of columns 512 to 575, so that both regions stay and the lookups below have two
  // to choose from.
  upload(600, 0, 16, 8, 2);
  HdAssets::Hit hit;
  ASSERT_TRUE(a.lookup(draw15(512, 0, 0, 0, 63, 31), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_EQ(hit.view, view_of(key(64, 32, 1)));
  EXPECT_EQ(hd_key_text(hit.key), key(64, 32, 1));
  EXPECT_FLOAT_EQ(hit.u_offset, 0);
  EXPECT_FLOAT_EQ(hit.inv_width, 1.0f / 64);
  EXPECT_FLOAT_EQ(hit.inv_height, 1.0f / 32);
  EXPECT_FLOAT_EQ(hit.scale_r, 1);
  // The box's right edge may reach the region's end, not pass it; a page
  // further left: offsets count from the page.
  EXPECT_TRUE(a.lookup(draw15(512, 0, 0, 0, 64, 31), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_FALSE(a.lookup(draw15(512, 0, 0, 0, 65, 31), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_FALSE(a.lookup(draw15(512, 0, 0, 0, 63, 33), vram.data(), hit, 0, 0, 0, 0));
  // Page 448 plus texel 64 is column 512, the region's left edge. The offset of -64 is added
  // before scaling: u 64 becomes 0 and u 128 becomes (128 - 64) / 64 = 1.
  ASSERT_TRUE(a.lookup(draw15(448, 0, 64, 2, 127, 30), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_FLOAT_EQ(hit.u_offset, -64);
  EXPECT_FLOAT_EQ(hit.v_offset, 0);
  ASSERT_TRUE(a.lookup(draw15(600, 0, 0, 0, 15, 7), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_EQ(hit.view, view_of(key(16, 8, 2)));

  // Never replaced: untextured, texture windows, inverted boxes.
  HdDrawState s = draw15(512, 0, 0, 0, 63, 31);
  s.textured = 0;
  EXPECT_FALSE(a.lookup(s, vram.data(), hit, 0, 0, 0, 0));
  s = draw15(512, 0, 0, 0, 63, 31);
  // One nonzero window field is enough to refuse the draw.
  s.win_mask_x = 8;
  EXPECT_FALSE(a.lookup(s, vram.data(), hit, 0, 0, 0, 0));
  s = draw15(512, 0, 10, 0, 9, 31);
  EXPECT_FALSE(a.lookup(s, vram.data(), hit, 0, 0, 0, 0));
}

TEST_F(Match, FourAndEightBitDrawsCountTexelsPerWord) {
  add(key(16, 64, 1));
  start();
  upload(520, 256, 16, 64, 1);
  HdDrawState s = draw15(512, 256, 32, 0, 95, 63);
  // The region starts 8 words into the page: 8 x 4 = 32 texels, and its 16 words are 64 texels
  // wide.
  s.depth = 0;  // 4 texels a word: texels 32..95 are words 8..23
  HdAssets::Hit hit;
  ASSERT_TRUE(a.lookup(s, vram.data(), hit, 0, 0, 0, 0));
  EXPECT_FLOAT_EQ(hit.u_offset, -32);
  EXPECT_FLOAT_EQ(hit.inv_width, 1.0f / 64);
  // The region ends at texel 96, which the box may still touch; 97 is beyond it.
  s.uv_max_u = 97;
  EXPECT_FALSE(a.lookup(s, vram.data(), hit, 0, 0, 0, 0));
  // The same words at half the texels: the offset is now 8 x 2 = 16 and the width 16 x 2 = 32.
  s.depth = 1;  // 2 texels a word: texels 16..47
  s.uv_min_u = 16;
  s.uv_max_u = 47;
  ASSERT_TRUE(a.lookup(s, vram.data(), hit, 0, 0, 0, 0));
  EXPECT_FLOAT_EQ(hit.u_offset, -16);
  EXPECT_FLOAT_EQ(hit.inv_width, 1.0f / 32);
}

// A 4-bit region at (640, 0), 16 words x 8 rows, every texel index 1, with
// palettes at rows 500 and 501.
class Palettes : public Match {
 protected:
  // 0x1111 is four texels of index 1, so entry 1 of the palette alone decides the picture's
  // colour.
  void fill(uint16_t colour_a, uint16_t colour_b) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) vram.at(640 + x, y) = 0x1111;
    vram.at(1, 500) = colour_a;
    // Entry 1 of a palette that starts at column 0.
    vram.at(1, 501) = colour_b;
  }
  HdDrawState draw(int clut_y) {
    HdDrawState s = draw15(640, 0, 0, 0, 63, 7);
    s.depth = 0;
    s.clut_x = 0;
    s.clut_y = clut_y;
    return s;
  }
  // Hashes the palette as it is in vram now, so call fill() before using the result in a file
  // name.
  uint32_t pal(int clut_y) { return hd_palette_hash(vram.data(), 0, clut_y, 16); }
};

TEST_F(Palettes, AVariantForThePaletteIsDrawnPlainOtherwiseTheKeyedImageIsCorrected) {
  fill(31 | 16 << 10, 31);
  std::string k = key(16, 8, 5);
  add(k);
  add(k + "_" + hd_palette_text(pal(500)));
  // References for red, green and blue, listed under the key without a palette. Written before
  // start(), because the store is set up there.
  write_text("match/hd/refmean.txt", k + " 200 3 131\n");
  start();
  upload(640, 0, 16, 8, 5);
  ASSERT_EQ(a.regions().size(), 1u);
  EXPECT_TRUE(a.regions()[0].has_palette_variants);
  HdAssets::Hit hit;
  ASSERT_TRUE(a.lookup(draw(500), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_EQ(hit.view, view_of(k + "_" + hd_palette_text(pal(500))));
  // The key has references, yet no correction is applied: a variant was made for exactly this
  // palette.
  EXPECT_FLOAT_EQ(hit.scale_r, 1);
  EXPECT_FLOAT_EQ(hit.scale_b, 1);
  // Palette 501 has no variant: the keyed image with scales from the mean.
  // Mean: red 255, green 0, blue 0 (colour 31); references 200, 3, 131.
  ASSERT_TRUE(a.lookup(draw(501), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_EQ(hit.view, view_of(k));
  EXPECT_FLOAT_EQ(hit.scale_r, 255.0f / 200.0f);
  EXPECT_FLOAT_EQ(hit.scale_g, 1);  // a reference of 4 or less
  EXPECT_FLOAT_EQ(hit.scale_b, 0);  // mean 0 under a reference above 4
  // A single entry, from palette 501: the draw that found a variant needed no mean.
  EXPECT_EQ(a.mean_cache_size(), 1u);
  ASSERT_TRUE(a.lookup(draw(501), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_EQ(a.mean_cache_size(), 1u);  // the mean came from the cache
}

TEST_F(Palettes, ScalesNearOneAreOneAndLargeOnesStopAtTwo) {
  // Colour: red 31 (255), green 16 (131), blue 1 (8).
  fill(31 | 16 << 5 | 1 << 10, 0);
  std::string k = key(16, 8, 6);
  add(k);
  // Blue's reference is 8.1 and not 8 or less than 4, so its scale is really worked out, 8 / 8.1,
  // and becomes 1 through nearness, not through the rule for low references.
  write_text("match/hd/refmean.txt", k + " 100 120 8.1\n");
  start();
  upload(640, 0, 16, 8, 6);
  HdAssets::Hit hit;
  ASSERT_TRUE(a.lookup(draw(500), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_FLOAT_EQ(hit.scale_r, 2);  // 2.55
  EXPECT_FLOAT_EQ(hit.scale_g, 131.0f / 120.0f);  // 1.09
  EXPECT_FLOAT_EQ(hit.scale_b, 1);  // 0.988 is near enough to 1
}

TEST_F(Palettes, OnlyVariantsAndTheWrongPaletteGiveNoHit) {
  fill(31, 0);
  std::string k = key(16, 8, 7);
  add(k + "_" + hd_palette_text(pal(500)));
  start();
  upload(640, 0, 16, 8, 7);
  ASSERT_EQ(a.regions().size(), 1u);
  // No image carries the bare key, but the region is still kept because a variant does.
  EXPECT_EQ(a.regions()[0].image, -1);
  HdAssets::Hit hit;
  EXPECT_TRUE(a.lookup(draw(500), vram.data(), hit, 0, 0, 0, 0));
  // Another palette has neither its own variant nor a keyed image to fall back on, so the game's
  // texture stays.
  EXPECT_FALSE(a.lookup(draw(501), vram.data(), hit, 0, 0, 0, 0));
}

TEST_F(Palettes, TheMeanCacheStartsAgainAfter4096Pairs) {
  fill(31, 0);
  add(key(16, 8, 8));
  start();
  upload(640, 0, 16, 8, 8);
  HdAssets::Region r = a.regions()[0];
  HdDrawState s = draw(500);
  // The palette hash is passed in, so each new number is a new pair for the cache although the
  // palette in vram stays the same. 0 to 4096 makes 4,097 pairs.
  for (uint32_t p = 0; p <= 4096; ++p) {
    HdAssets::PalMean m = a.region_mean(r, s, vram.data(), p);
    ASSERT_TRUE(m.valid);
  }
  // The size is tested before a pair is added: at 4,096 one more still goes in, and only the next
  // new pair finds the cache over the limit and empties it, leaving itself alone.
  EXPECT_EQ(a.mean_cache_size(), 4097u);
  HdAssets::PalMean m = a.region_mean(r, s, vram.data(), 5000);
  EXPECT_EQ(a.mean_cache_size(), 1u);
  EXPECT_FLOAT_EQ(m.r, 255);
  EXPECT_FLOAT_EQ(m.g, 0);
  // Under a palette of nothing but transparent colour.
  m = a.region_mean(r, draw(501), vram.data(), 6000);
  // Palette 501 gives index 1 the colour 0, which counts as transparent, so no texel is left to
  // average. Hash 6000 is new, so the answer cannot be an earlier one from the cache.
  EXPECT_FALSE(m.valid);
  EXPECT_FLOAT_EQ(m.r, 0);
}

TEST_F(Match, XboxGlyphsFollowThePromptStyleAndStripsTheBase) {
  std::string k = key(64, 32, 1);
  add(k, 640, 320);
  add(k + "@xbox", 320, 160);
  add(k + "_l", 80, 320);
  add(k + "_r", 160, 320);
  start();
  upload(512, 0, 64, 32, 1);
  int style = 2;
  // The style is asked for during lookup, so changing the variable below takes effect without
  // another upload.
  a.prompt_style = [&] { return style; };
  HdAssets::Hit hit;
  ASSERT_TRUE(a.lookup(draw15(512, 0, 0, 0, 63, 31), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_EQ(hit.view, view_of(k));
  EXPECT_NE(hit.left_view, nullptr);
  // A strip's width is given in the game's texels: 80 of the base picture's 640 pixels, over a
  // region 64 wide, make 8; the right strip's 160 make 16.
  EXPECT_FLOAT_EQ(hit.left_width, 64.0f * 80 / 640);
  EXPECT_FLOAT_EQ(hit.right_width, 64.0f * 160 / 640);
  style = 1;
  ASSERT_TRUE(a.lookup(draw15(512, 0, 0, 0, 63, 31), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_EQ(hit.view, view_of(k + "@xbox"));
  EXPECT_EQ(hit.left_view, view_of(k + "_l"));
  // Still measured against the base's 640 pixels. The glyph picture's own 320 would give 16.
  EXPECT_FLOAT_EQ(hit.left_width, 8);
}

TEST_F(Match, UploadImageWantsTheSameShape) {
  std::string k1 = key(64, 48, 1), k2 = key(64, 60, 2);
  add(k1, 640, 480);
  add(k1 + "_l", 80, 480);
  add(k2, 640, 480);
  start();
  upload(0, 0, 64, 48, 1);
  upload(100, 0, 64, 60, 2);
  // 64 x 48 and 640 x 480 both have the ratio 1.33, so the picture fits without being stretched.
  HdView v = a.upload_image(0, 0, 64, 48);
  EXPECT_NE(v, nullptr);
  EXPECT_EQ(v, view_of(k1));
  EXPECT_EQ(a.upload_image(100, 0, 64, 60), nullptr);  // 1.33 against 1.07
  EXPECT_EQ(a.upload_image(0, 0, 64, 47), nullptr);    // not the same rectangle
  HdView views[2];
  float widths[2];
  a.upload_sides(0, 0, 64, 48, views, widths);
  EXPECT_EQ(views[0], view_of(k1 + "_l"));
  EXPECT_FLOAT_EQ(widths[0], 80.0f * 64 / 640);
  // A side without a strip has a null view and a width of 0.
  EXPECT_EQ(views[1], nullptr);
  EXPECT_FLOAT_EQ(widths[1], 0);
}

TEST_F(Match, ADisabledStoreRemembersNothing) {
  FakeSink s;
  HdAssets empty;
  // Neither this folder nor a pack offers an image, so init() returns false. The calls after it
  // must still answer: no region, no hit and a null view.
  EXPECT_FALSE(empty.init(&s, "match/none"));
  auto d = pattern(64);
  empty.on_upload(0, 0, 8, 8, d.data(), vram.data());
  EXPECT_TRUE(empty.regions().empty());
  HdAssets::Hit hit;
  EXPECT_FALSE(empty.lookup(draw15(0, 0, 0, 0, 7, 7), vram.data(), hit, 0, 0, 0, 0));
  EXPECT_EQ(empty.upload_image(0, 0, 8, 8), nullptr);
}

}  // namespace

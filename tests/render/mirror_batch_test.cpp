// The GPU renderer's decisions on a recording device: vertex words, the
// dirty rectangles and the cover test, batches and flush limits, the two
// passes of semi-transparent textures, and the video-memory slots.
#include <vector>

#include "frontend/fe_screen.h"
#include "recording_device.h"
#include "runtime/log.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

// The word packs page_x / 64 in bits 0 to 3, page_y / 256 in bit 4, depth from bit 5, clut_x / 16
// from bit 7, clut_y from bit 13 and the flags from bit 22. Flag 512 therefore lands on bit 31,
// the last one of the word.
TEST(PackTex, PageDepthPaletteAndFlagsTakeTheirBits) {
  RState s = {};
  s.page_x = 13 * 64, s.page_y = 256, s.depth = 1, s.clut_x = 19 * 16, s.clut_y = 500;
  const uint32_t want = 13u | 1u << 4 | 1u << 5 | 19u << 7 | 500u << 13 | (1u | 512u) << 22;
  EXPECT_EQ(pack_tex(s, 1 | 512), want);
  RState z = {};
  EXPECT_EQ(pack_tex(z, 0), 0u);
  // With the rest zero, depth 2 must stay within its own two bits, below the palette's, and the
  // flags must not reach down into them.
  z.depth = 2;
  EXPECT_EQ(pack_tex(z, 32), 2u << 5 | 32u << 22);
}

// Each field is five bits wide and holds the value divided by 8: 0xF8 gives 31, 0x08 gives 1, 0x10
// gives 2 and 0xF0 gives 30.
TEST(PackTex, WindowFieldsAreEighths) {
  RState s = {};
  s.win_mask_x = 0xF8, s.win_mask_y = 0x08, s.win_off_x = 0x10, s.win_off_y = 0xF0;
  EXPECT_EQ(pack_win(s), 31u | 1u << 5 | 2u << 10 | 30u << 15);
}

// The scale is the whole number of times 320 x 240 fits, each axis on its own: 2560 / 320 = 8 and
// 1440 / 240 = 6. 400 / 320 is cut to 1, 20000 / 320 = 62 is held to 16, and 100 / 320 = 0 is
// raised to 1.
TEST(Scale, FromTheRenderSize) {
  struct Case {
    int w, h, sx, sy;
  } cases[] = {{2560, 1440, 8, 6}, {640, 480, 2, 2}, {320, 240, 1, 1},
               {400, 300, 1, 1},   {20000, 240, 16, 1}, {100, 50, 1, 1}};
  for (const Case& c : cases) {
    int sx = 0, sy = 0;
    d3d11_scale(c.w, c.h, sx, sy);
    EXPECT_EQ(sx, c.sx) << c.w;
    EXPECT_EQ(sy, c.sy) << c.h;
  }
}

// A null window makes device creation fail, and the renderer handed back is then the software one
// held by the scaled renderer.
TEST(Fallback, WithoutADeviceTheSoftwareRendererRuns) {
  config_reset_for_tests();
  d3d11_forget_for_tests();
  int w = 0, h = 0;
  ui_output_size(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  Renderer* r = make_d3d11_renderer(nullptr, 800, 600);
  ScaledRenderer* d = d3d11_renderer();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(r, d->soft);
  EXPECT_EQ(d->ok, 0);
  std::string log = read_file("tarecomp.log");
  // Searching from the end finds this run's messages even if the log already holds earlier ones;
  // the failure must be logged before the fallback.
  size_t a = log.rfind("D3D11CreateDevice failed"), b = log.rfind("falling back to software renderer");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  ui_output_size(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  // The widths expected without a device are 0.6 of the size per character: 3 x 20 x 0.6 = 36 and
  // 4 x 10 x 0.6 = 24.
  EXPECT_FLOAT_EQ(ui_text_width("abc", 20), 36.0f);
  EXPECT_FLOAT_EQ(ui_text_width_font("abcd", 10, 1), 24.0f);
  d3d11_resize(1024, 768);  // nothing happens while the GPU path is down
  ui_output_size(w, h);
  EXPECT_EQ(w, 800);
  // The slots still draw in the authoritative image.
  d->fill(0, 0, 4, 4, 0x0000F8);
  // Red is the low byte of the fill colour, and 0xF8 loses its low three bits to become 31, or
  // 0x1F.
  EXPECT_EQ(d->vram()[0], 0x1F);
  d3d11_forget_for_tests();
  // The software renderer is reached through d, so it has to go first.
  delete d->soft;
  delete d;
}

using DirtyTest = RendererTest;

// The first rectangle is cut at 1024 and 512, the second loses its five columns left of zero, and
// the third, wholly outside, must not be recorded at all.
TEST_F(DirtyTest, ClippedToVideoMemory) {
  d->dirty.clear();
  d->mark_dirty(1000, 500, 100, 100);
  d->mark_dirty(-5, 0, 10, 10);
  d->mark_dirty(5000, 0, 10, 10);
  ASSERT_EQ(d->dirty.size(), 2u);
  EXPECT_EQ(d->dirty[0], (Rect{1000, 500, 1024, 512}));
  EXPECT_EQ(d->dirty[1], (Rect{0, 0, 5, 10}));
}

TEST_F(DirtyTest, TouchingMergesAndSeparateAppends) {
  d->dirty.clear();
  d->mark_dirty(0, 0, 10, 10);
  d->mark_dirty(10, 0, 10, 10);  // touches at x = 10
  d->mark_dirty(100, 100, 5, 5);
  ASSERT_EQ(d->dirty.size(), 2u);
  EXPECT_EQ(d->dirty[0], (Rect{0, 0, 20, 10}));
  EXPECT_EQ(d->dirty[1], (Rect{100, 100, 105, 105}));
}

// The sixteen rectangles are 10 wide and 40 apart, so the gaps of 30 keep them from merging and
// the list is full when the last one arrives.
TEST_F(DirtyTest, SeventeenthSeparateRectangleBecomesAllOfVideoMemory) {
  d->dirty.clear();
  for (int i = 0; i < 16; ++i) d->mark_dirty(i * 40, 0, 10, 10);
  EXPECT_EQ(d->dirty.size(), 16u);
  d->mark_dirty(900, 300, 10, 10);
  ASSERT_EQ(d->dirty.size(), 1u);
  EXPECT_EQ(d->dirty[0], (Rect{0, 0, 1024, 512}));
}

TEST_F(DirtyTest, UploadedAtTheNextFlushThatHasABatch) {
  d->dirty.clear();
  d->mark_dirty(8, 8, 4, 4);
  d->flush();  // nothing to draw: the rectangle waits
  EXPECT_TRUE(dev->uploads.empty());
  HwVtx t[3] = {hv(0, 0), hv(4, 0), hv(0, 4)};
  d->push(t, 3, 0, d->whole_target(), nullptr);
  d->flush();
  ASSERT_EQ(dev->uploads.size(), 1u);
  EXPECT_EQ(dev->uploads[0], (Rect{8, 8, 12, 12}));
  EXPECT_TRUE(d->dirty.empty());
}

// An upload counts as covering the display from three quarters of its width and height, both
// limits included: 240 of 320 and 180 of 240. One column or one row less fails, even when the
// other side is covered in full.
TEST_F(DirtyTest, CoverTestNeedsThreeQuartersBothWays) {
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  struct Case {
    int w, h;
    bool upload;
  } cases[] = {{320, 240, true}, {240, 180, true}, {239, 240, false}, {320, 179, false}};
  std::vector<uint16_t> px(320 * 240, 0x1234);
  for (const Case& c : cases) {
    // The flags stay set once raised, so the loop lowers them by hand to judge each size alone.
    d->display_uploaded = 0;
    d->vram_write(0, 0, c.w, c.h, px.data(), false, false);
    EXPECT_EQ(d->display_uploaded, c.upload) << c.w << "x" << c.h;
    EXPECT_EQ(d->display_drawn_frame, c.upload);
    d->display_drawn_frame = 0;
  }
  // The display before the current one counts too.
  d->present(DisplayInfo{0, 256, 320, 240, 0, 1, 0});
  d->display_uploaded = 0;
  d->vram_write(0, 0, 320, 240, px.data(), false, false);
  EXPECT_EQ(d->display_uploaded, 1);
}

using BatchTest = RendererTest;

// Only a push with the same kind, scissor and image as the last batch extends it. Here the first
// two pushes share one, then the scissor, the kind and the image each change in turn, giving four
// batches that a flush sends as four calls of one draw.
TEST_F(BatchTest, SameKindScissorAndImageShareABatch) {
  HwVtx t[3] = {hv(0, 0), hv(4, 0), hv(0, 4)};
  const Scissor a = {0, 0, 320, 240}, b = {0, 0, 320, 200};
  d->push(t, 3, 0, a, nullptr);
  d->push(t, 3, 0, a, nullptr);
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].count, 6);
  d->push(t, 3, 0, b, nullptr);
  d->push(t, 3, 2, b, nullptr);
  // Only the address of this variable is used, as an image distinct from null.
  int img;
  d->push(t, 3, 2, b, &img);
  EXPECT_EQ(d->batches.size(), 4u);
  d->flush();
  ASSERT_EQ(dev->draws.size(), 1u);
  const auto& c = dev->draws[0].calls;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].first, 0);
  EXPECT_EQ(c[0].count, 6);
  EXPECT_EQ(c[1].scissor, b);
  EXPECT_EQ(c[2].blend, 2);
  EXPECT_EQ(c[3].image, &img);
  EXPECT_TRUE(d->verts.empty());
  EXPECT_TRUE(d->batches.empty());
}

// The blend factor is 0.25 for kind 4 alone, which is blend 3 under the rule kind = blend + 1.
TEST_F(BatchTest, BlendFactorAndKeptAlphaStates) {
  HwVtx t[3] = {hv(0, 0), hv(4, 0), hv(0, 4)};
  for (int k = 0; k < 6; ++k) d->push(t, 3, k, d->whole_target(), nullptr);
  d->flush();
  auto c = calls();
  ASSERT_EQ(c.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(c[size_t(k)].blend, k);  // no HD front-end screen is up
    EXPECT_FLOAT_EQ(c[size_t(k)].factor, k == 4 ? 0.25f : 0.5f);
  }
}

// The vertices and the batch are planted by hand so that the limit is reached without hundreds of
// thousands of pushes. Three more may fill the buffer exactly; going past it must first draw what
// is pending.
TEST_F(BatchTest, FlushesBeforeTheVertexBufferWouldOverflow) {
  HwVtx t[3] = {hv(0, 0), hv(4, 0), hv(0, 4)};
  d->verts.assign(kMaxVerts - 3, t[0]);
  d->batches.push_back({0, kMaxVerts - 3, 0, d->whole_target(), nullptr});
  d->push(t, 3, 0, d->whole_target(), nullptr);  // 262,141 pending: fits
  EXPECT_TRUE(dev->draws.empty());
  EXPECT_EQ(d->verts.size(), size_t(kMaxVerts));
  d->verts.resize(kMaxVerts - 1);
  // The batch count is cut along with the vertices, as the batches must describe exactly what is
  // in the buffer.
  d->batches.back().count = kMaxVerts - 1;
  d->push(t, 3, 0, d->whole_target(), nullptr);  // 262,143 pending: flush first
  ASSERT_EQ(dev->draws.size(), 1u);
  EXPECT_EQ(dev->draws[0].verts.size(), size_t(kMaxVerts - 1));
  EXPECT_EQ(d->verts.size(), 3u);
}

// The same three vertices are pushed twice, first as kind 0 with flag 8, then as kind blend + 1 =
// 2 with flag 16. The order matters, since the second pass blends over what the first has drawn.
TEST_F(BatchTest, SemiTransparentTextureDrawsInTwoPasses) {
  RState s = area_state();
  s.textured = 1, s.semi = 1, s.blend = 1;
  RVtx v[3] = {rv(0, 0), rv(10, 0), rv(0, 10)};
  d->triangle(v, s);
  ASSERT_EQ(d->batches.size(), 2u);
  const Batch& p1 = d->batches[0];
  const Batch& p2 = d->batches[1];
  EXPECT_EQ(p1.kind, 0);
  EXPECT_EQ(p2.kind, 2);
  for (int i = 0; i < 3; ++i) {
    const HwVtx& a = d->verts[size_t(p1.first + i)];
    const HwVtx& b = d->verts[size_t(p2.first + i)];
    // The shift binds tighter than the mask, so this reads the flags from bit 22 up and keeps only
    // the two pass bits.
    EXPECT_EQ(a.tex >> 22 & (8 | 16), 8u);
    EXPECT_EQ(b.tex >> 22 & (8 | 16), 16u);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.tex >> 22 & 1, 1u);
    EXPECT_EQ(a.tex >> 22 & 512, 512u);  // clamped to the texel box
  }
  // Untextured semi-transparency is one pass of kind blend + 1.
  d->flush();
  RState f = area_state();
  f.semi = 1, f.blend = 3;
  d->triangle(v, f);
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].kind, 4);
}

// Flag 64 follows the setting at the time of each triangle, while the clamp flag 512 is there with
// and without filtering.
TEST_F(BatchTest, TextureFilterSettingChoosesBilinear) {
  RState s = area_state();
  s.textured = 1;
  RVtx v[3] = {rv(0, 0), rv(10, 0), rv(0, 10)};
  g_cfg.texture_filter = 1;
  d->triangle(v, s);
  EXPECT_EQ(d->verts[0].tex >> 22 & 64, 64u);
  g_cfg.texture_filter = 0;
  d->triangle(v, s);
  // Nothing was flushed in between, so the second triangle starts at vertex 3.
  EXPECT_EQ(d->verts[3].tex >> 22 & 64, 0u);
  EXPECT_EQ(d->verts[3].tex >> 22 & 512, 512u);
}

using MirrorTest = RendererTest;

// Each channel of 15 is cut to 15 >> 3 = 1 in the 16-bit image, and the drawn colour is expanded
// back from that, 1 << 3 = 8, so that both images agree.
TEST_F(MirrorTest, FillDrawsTheFifteenBitColour) {
  d->fill(16, 16, 8, 8, 0x0F0F0F);
  EXPECT_EQ(d->vram()[16 * 1024 + 16], 0x0421);  // 1, 1, 1 in five bits
  auto c = calls();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].scissor, (Scissor{16, 16, 24, 24}));
  const HwVtx& v = dev->draws.back().verts[0];
  EXPECT_EQ(v.colour, 0xFF080808u);
  EXPECT_EQ(v.tex >> 22, 0u);
  EXPECT_EQ(dev->uploads.size(), 1u);
}

// Takes the front-end screens down after each test, as one left showing would turn later fills
// over the display transparent.
class FrontEndFillTest : public RendererTest {
 protected:
  void TearDown() override {
    fe_kit::forget_screens();
    RendererTest::TearDown();
  }
};

TEST_F(FrontEndFillTest, FillOverTheDisplayClearsToTransparent) {
  g_cfg.render_width = 640, g_cfg.render_height = 480;
  // The renderer is made again because the scale comes from the configured size, here 2 on both
  // axes.
  make();
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  fe_kit::show_screen(5);
  struct Case {
    int x, y, w, h;
    bool clear;
  } cases[] = {
      {0, 0, 320, 240, true},   // the displayed buffer: the HD screen shows through
      {16, 16, 8, 8, false},    // elsewhere: the game's colour
  };
  for (const Case& c : cases) {
    dev->draws.clear();
    d->fill(c.x, c.y, c.w, c.h, 0x00FF00);
    EXPECT_EQ(d->vram()[c.y * 1024 + c.x], 31 << 5);  // the software image has the colour
    auto k = calls();
    ASSERT_EQ(k.size(), 1u) << c.w;
    EXPECT_EQ(k[0].blend, 0);
    EXPECT_EQ(k[0].image, nullptr);
    // Scissors are in scaled target pixels, hence the doubling, whereas the vertices below stay in
    // video-memory units.
    EXPECT_EQ(k[0].scissor, (Scissor{2 * c.x, 2 * c.y, 2 * (c.x + c.w), 2 * (c.y + c.h)}));
    const auto& v = dev->draws.back().verts;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[4].x, float(c.x + c.w));
    EXPECT_EQ(v[4].y, float(c.y + c.h));
    EXPECT_EQ(v[0].colour, c.clear ? 0xFF000000u : 0xFF00F800u) << c.w;
    EXPECT_EQ(v[0].win, c.clear ? kWinClear : 0u) << c.w;
    EXPECT_EQ(v[0].tex, 0u);
    EXPECT_EQ(d->display_drawn, 0);  // the game's picture was not overwritten
  }
}

// Columns 1000 to 1099 are cut at 1024. Texture coordinates equal positions, so each texel is
// copied onto its own place, and the write draws at once without a flush.
TEST_F(MirrorTest, UploadIsBlittedRawAndClippedAtTheRightEdge) {
  std::vector<uint16_t> px(100 * 4, 0x7FFF);
  d->vram_write(1000, 10, 100, 4, px.data(), false, false);
  ASSERT_EQ(dev->draws.size(), 1u);
  const auto& dr = dev->draws[0];
  float max_x = 0;
  for (const HwVtx& v : dr.verts) {
    max_x = std::max(max_x, v.x);
    EXPECT_EQ(v.tex >> 22, 32u);
    EXPECT_EQ(v.u, v.x);
    EXPECT_EQ(v.v, v.y);
  }
  EXPECT_EQ(max_x, 1024.0f);
  EXPECT_EQ(dr.calls[0].scissor, d->whole_target());
  // The dirty rectangle went up before the blit.
  ASSERT_FALSE(dev->uploads.empty());
  EXPECT_EQ(dev->uploads.back(), (Rect{1000, 10, 1024, 14}));
}

// The scales are 640 / 320 = 2 and 720 / 240 = 3, so a copy of 100 x 1 moves 200 x 3 target pixels
// and a destination x of 1 becomes 2.
TEST_F(MirrorTest, CopyMovesScaledTargetPixels) {
  g_cfg.render_width = 640, g_cfg.render_height = 720;
  make();
  ASSERT_EQ(d->scale_x, 2);
  ASSERT_EQ(d->scale_y, 3);
  d->vram_copy(0, 0, 1, 0, 100, 1, false, false);
  ASSERT_EQ(dev->copies.size(), 1u);
  const RecordedCopy& c = dev->copies[0];
  EXPECT_EQ(c.sx, 0);
  EXPECT_EQ(c.w, 200);
  EXPECT_EQ(c.h, 3);
  EXPECT_EQ(c.dx, 2);
  EXPECT_EQ(c.dy, 0);
  // Clipped without wrapping; nothing when nothing is left.
  d->vram_copy(1020, 0, 0, 0, 10, 10, false, false);
  // Only columns 1020 to 1023 are left of the ten, four at scale 2.
  EXPECT_EQ(dev->copies.back().w, 4 * 2);
  size_t n = dev->copies.size();
  d->vram_copy(0, 600, 0, 0, 10, 10, false, false);
  EXPECT_EQ(dev->copies.size(), n);
}

// Presenting hands the frame's primitive count to prev_prims and starts again from zero. The 31
// triangles marked precise make the frame count as a 3D scene, and a redraw presents again without
// any new drawing.
TEST_F(MirrorTest, PresentRollsTheFrameOver) {
  RVtx v[3] = {rv(0, 0), rv(10, 0), rv(0, 10)};
  RState s = area_state();
  s.precise = 1;
  for (int i = 0; i < 31; ++i) d->triangle(v, s);
  EXPECT_EQ(d->gte_prims, 31);
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  EXPECT_EQ(d->scene, 1);
  EXPECT_EQ(d->prev_prims, 31);
  EXPECT_EQ(d->prims, 0);
  EXPECT_EQ(d->frame_no, 1u);
  EXPECT_EQ(dev->presented, 1);
  EXPECT_TRUE(d->last_display_valid);
  ui_redraw();
  EXPECT_EQ(dev->presented, 2);
  // An upload over the display in a frame without 3D ends the scene.
  std::vector<uint16_t> px(320 * 240, 1);
  d->vram_write(0, 0, 320, 240, px.data(), false, false);
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  EXPECT_EQ(d->scene, 0);
}

// A size with a zero side is ignored and never reaches the device; a valid one does, and is then
// the output size reported.
TEST_F(MirrorTest, ResizeReachesTheDevice) {
  d3d11_resize(0, 600);
  EXPECT_TRUE(dev->resized.empty());
  d3d11_resize(1920, 1080);
  ASSERT_EQ(dev->resized.size(), 1u);
  int w, h;
  ui_output_size(w, h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
}

}  // namespace

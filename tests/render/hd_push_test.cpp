// The common pusher's HD-art branch, with a store that answers every lookup.
#include "tests/render/fake_art.h"
#include "recording_device.h"
#include "runtime/cpu.h"

namespace {

class OneHit : public NullArt {
 public:
  bool lookup(float, float, float, float, const RState&, const uint16_t*, HdHit& h) override {
    h = hit;
    return true;
  }
  HdHit hit;
  int image = 0;
};

class HdPushTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    delete d->art;
    art = new OneHit();
    art->hit.image = &art->image;
    art->hit.inv_w = art->hit.inv_h = 1.0f / 64;
    d->art = art;
  }
  // A textured triangle of vertex colour c through the pusher.
  void push(uint32_t c, const RState& s) {
    HwVtx v[3] = {hv(0, 0, 1, 0, 0, c), hv(32, 0, 1, 32, 0, c), hv(0, 32, 1, 0, 32, c)};
    d->push_prim(v, 3, s);
  }
  OneHit* art = nullptr;
};

RState textured() {
  RState s = area_state();
  s.textured = 1;
  return s;
}

TEST_F(HdPushTest, HdArtIsDrawnPremultipliedWithItsImage) {
  push(0xFF808080u, textured());
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].kind, 5);
  EXPECT_EQ(d->batches[0].image, &art->image);
  EXPECT_EQ(d->verts[1].tex >> 22, kTexHd);
  EXPECT_FLOAT_EQ(d->verts[1].u, 0.5f);
  RState semi = textured();
  semi.semi = 1, semi.blend = 2;
  push(0xFF808080u, semi);
  EXPECT_EQ(d->batches.back().kind, 3);
  EXPECT_EQ(d->verts.back().win, 3u);
  RState raw = textured();
  raw.raw = 1;
  push(0xFF808080u, raw);
  EXPECT_EQ(d->verts.back().tex >> 22, kTexHd | kTexRaw);
}

TEST_F(HdPushTest, ColourScalesRoundToNearest) {
  art->hit.r = 0.5f, art->hit.g = 2.0f, art->hit.b = 1.0f;
  push(0xFF6464C9u, textured());  // r 201, g 100, b 100
  EXPECT_EQ(d->verts[0].colour, 0xFF64C865u);  // r 101 (100.5 + 0.5), g 200, b 100
  EXPECT_EQ(d->verts[0].tex >> 22, kTexHd);    // scaled: never raw
}

TEST_F(HdPushTest, CrossFadedPairDimsTheBrighterAndDropsTheDarker) {
  art->hit.key = 0xBE7F19A5AD34B160ull;  // partner of the pair
  d->frame_no = 10;
  push(0xFF969696u, textured());  // brightness 150
  EXPECT_EQ(d->batches.back().kind, 0);  // drawn opaque
  art->hit.key = 0x83503B07943F1484ull;
  d->frame_no = 12;
  push(0xFF0000C8u, textured());  // brightness 200, partner two frames ago at 150
  EXPECT_EQ(d->verts.back().colour, 0xFF000032u);  // 50 / 200 of its colour
  size_t n = d->verts.size();
  d->fade_pair[1] = {12, 250};
  push(0xFF0000C8u, textured());  // not brighter than its partner: not drawn
  EXPECT_EQ(d->verts.size(), n);
  d->frame_no = 15;  // the partner is three frames old
  push(0xFF0000C8u, textured());
  EXPECT_EQ(d->verts.back().colour, 0xFF0000C8u);
}

TEST_F(HdPushTest, SideStripsOnlyAtTheRegionEdgesAndOnce) {
  int left = 0;
  art->hit.left = &left;
  art->hit.left_w = 8;
  RState s = textured();
  s.area_left = 10;
  HwVtx v[3] = {hv(20, 0, 1, 0, 0), hv(52, 0, 1, 32, 0), hv(20, 32, 1, 0, 32)};
  HwVtx w[3] = {v[0], v[1], v[2]};
  d->push_prim(v, 3, s);
  d->push_prim(w, 3, s);
  ASSERT_EQ(d->sides.pieces.size(), 1u);
  // 32 texels over 32 pixels: the 8-texel strip lies 8 pixels left of the primitive.
  EXPECT_FLOAT_EQ(d->sides.pieces[0].x1, 10.0f);
  EXPECT_FLOAT_EQ(d->sides.pieces[0].x0, 2.0f);
  art->hit.u_off = 2;  // uv from 2/64: inside (0.01, 0.99), no piece
  d->sides.pieces.clear();
  HwVtx x[3] = {hv(20, 0, 1, 0, 0), hv(52, 0, 1, 32, 0), hv(20, 32, 1, 0, 32)};
  d->push_prim(x, 3, s);
  EXPECT_TRUE(d->sides.pieces.empty());
}

}  // namespace

namespace {

class PadArt : public OneHit {
 public:
  HdImage named(const std::string& n) override { return n == "ui_pad_xbox" ? &image : nullptr; }
};

TEST_F(RendererTest, ControllerPictureIsReplacedByTheHdPad) {
  delete d->art;
  auto* art = new PadArt();
  d->art = art;
  d->pad_seen_now = 1;  // the game's controller picture was matched last frame
  RState flat = area_state();
  flat.precise = 1;
  RVtx body[3] = {rv(100, 100), rv(236, 100), rv(100, 200)};
  RVtx body2[3] = {rv(236, 100), rv(236, 200), rv(100, 200)};
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});  // pad_seen from last frame: nothing yet
  d->pad_seen_now = 1;
  d->prims = 1;
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  ASSERT_EQ(d->pad_seen, 1);
  // This frame: the untextured parts give the box, and are not drawn.
  d->triangle(body, flat);
  d->triangle(body2, flat);
  EXPECT_TRUE(d->verts.empty());
  EXPECT_EQ(d->gte_prims, 2);
  d->pad_seen_now = 1;
  d->present(DisplayInfo{0, 0, 320, 240, 0, 1, 0});
  ASSERT_EQ(d->pad_box_valid[0], 1);
  EXPECT_FLOAT_EQ(d->pad_box[0][2], 236.0f);
  // Next frame: a textured part inside the box at the picture's depth draws the HD pad once.
  RState tex = flat;
  tex.textured = 1, tex.perspective = 1;
  RVtx part[3] = {rv(120, 120), rv(140, 120), rv(120, 140)};
  for (RVtx& v : part) v.w = 200.0f;
  d->triangle(part, tex);
  d->triangle(part, tex);
  ASSERT_EQ(d->verts.size(), 6u);
  EXPECT_EQ(d->batches[0].image, &art->image);
  EXPECT_EQ(d->batches[0].kind, 5);
  // s' = 1.04 x min(136 / 136, 100 / 100): 141.44 x 104 around (168, 150).
  EXPECT_FLOAT_EQ(d->verts[0].x, 168.0f - 68.0f * 1.04f);
  EXPECT_FLOAT_EQ(d->verts[4].y, 150.0f + 50.0f * 1.04f);
  // Out of the depth range: the game's own triangle is drawn.
  for (RVtx& v : part) v.w = 240.0f;
  d->triangle(part, tex);
  EXPECT_EQ(d->verts.size(), 6u + 3u);
}

TEST_F(RendererTest, SupersampledLayerGetsEveryBatchWithMappedScissors) {
  d->layer.active = 1;
  d->layer.x = 0, d->layer.y = 0, d->layer.w = 320, d->layer.h = 240;
  d->layer.px_w = 640, d->layer.px_h = 480;
  d->layer.scale_x = d->layer.scale_y = 2.0f;
  HwVtx t[3] = {hv(0, 0), hv(4, 0), hv(0, 4)};
  d->push(t, 3, 0, Scissor{0, 0, 160, 120}, nullptr);
  d->push(t, 3, 1, Scissor{400, 0, 500, 100}, nullptr);  // beside the layer: not drawn there
  d->flush();
  ASSERT_EQ(dev->draws.size(), 2u);
  EXPECT_FALSE(dev->draws[0].layer);
  EXPECT_EQ(dev->draws[0].calls.size(), 2u);
  ASSERT_TRUE(dev->draws[1].layer);
  ASSERT_EQ(dev->draws[1].calls.size(), 1u);
  EXPECT_EQ(dev->draws[1].calls[0].scissor, (Scissor{0, 0, 320, 240}));
}

}  // namespace

namespace {

// A store whose pictures replace every upload, with side strips.
class UploadArt : public NullArt {
 public:
  HdImage upload_image(int, int, int, int) override { return &image; }
  void upload_sides(int, int, int, int, HdImage& l, float& lw, HdImage& r, float& rw) override {
    l = &left, r = &right;
    lw = 3, rw = 5;
  }
  int image = 0, left = 0, right = 0;
};

class HdUploadTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    delete d->art;
    art = new UploadArt();
    d->art = art;
  }
  void TearDown() override {
    g_cpu.cycles = 0;
    RendererTest::TearDown();
  }
  UploadArt* art = nullptr;
};

// A replaced upload shows its picture as the picture is, as its strips and
// the 24-bit pictures do: a white quad modulating it would double it.
TEST_F(HdUploadTest, AReplacedUploadIsDrawnUnmodulatedWithItsEntries) {
  g_cpu.cycles = 7 * 565976ull + 5;  // frame 7
  // 16 x 4 at (100, 0), white but for: row 0's left eight columns black,
  // row 2's first two colour-black with the mask bit, row 2's last black,
  // rows 1 and 3 black (the shares count every other row only).
  std::vector<uint16_t> px(16 * 4, 0x7FFF);
  for (int x = 0; x < 16; ++x) px[size_t(16 + x)] = px[size_t(48 + x)] = 0;
  for (int x = 0; x < 8; ++x) px[size_t(x)] = 0;
  px[32] = px[33] = 0x8000;
  px[47] = 0;
  d->vram_write(100, 0, 16, 4, px.data(), false, false);

  ASSERT_EQ(dev->draws.size(), 1u);
  const RecordedDraw& dr = dev->draws[0];
  ASSERT_EQ(dr.calls.size(), 1u);
  EXPECT_EQ(dr.calls[0].image, &art->image);
  EXPECT_EQ(dr.calls[0].blend, 0);
  ASSERT_EQ(dr.verts.size(), 6u);
  for (const HwVtx& v : dr.verts) {
    EXPECT_EQ(v.tex >> 22, kTexHd | kTexRaw);  // 256 + 2
    EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    EXPECT_EQ(v.u, v.x == 100 ? 0.0f : 1.0f);
    EXPECT_EQ(v.v, v.y == 0 ? 0.0f : 1.0f);
  }

  ASSERT_EQ(d->hd_true_colour.size(), 1u);
  const HdTrueColourImage& e = d->hd_true_colour[0];
  EXPECT_EQ(e.x, 100);
  EXPECT_EQ(e.y, 0);
  EXPECT_EQ(e.w, 16);
  EXPECT_EQ(e.h, 4);
  EXPECT_EQ(e.image, &art->image);
  EXPECT_EQ(e.frame, 7u);

  ASSERT_EQ(d->sides.uploads.size(), 1u);
  const UploadSides& u = d->sides.uploads[0];
  EXPECT_EQ(u.left, &art->left);
  EXPECT_EQ(u.right, &art->right);
  EXPECT_EQ(u.left_w, 3.0f);
  EXPECT_EQ(u.right_w, 5.0f);
  EXPECT_FLOAT_EQ(u.left_black, 10.0f / 16);  // rows 0 and 2, eight columns: 8 + 2 black
  EXPECT_FLOAT_EQ(u.right_black, 1.0f / 16);  // only row 2's last
}

}  // namespace

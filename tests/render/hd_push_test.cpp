// The common pusher's HD-art branch, with a store that answers every lookup.
#include "recording_device.h"

namespace {

class OneHit : public HdLink {
 public:
  bool init(void*, void*, const std::string&) override { return true; }
  bool enabled() const override { return true; }
  void on_overwrite(int, int, int, int) override {}
  void on_upload(int, int, int, int, const uint16_t*, const uint16_t*) override {}
  void on_copy(int, int, int, int, int, int) override {}
  HdImage upload_image(int, int, int, int) override { return nullptr; }
  void upload_sides(int, int, int, int, HdImage& l, float& lw, HdImage& r, float& rw) override {
    l = r = nullptr;
    lw = rw = 0;
  }
  bool lookup(float, float, float, float, const RState&, const uint16_t*, HdHit& h) override {
    h = hit;
    return true;
  }
  HdImage named(const std::string&) override { return nullptr; }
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
  ASSERT_EQ(d->sides.size(), 1u);
  // 32 texels over 32 pixels: the 8-texel strip lies 8 pixels left of the primitive.
  EXPECT_FLOAT_EQ(d->sides[0].x1, 10.0f);
  EXPECT_FLOAT_EQ(d->sides[0].x0, 2.0f);
  art->hit.u_off = 2;  // uv from 2/64: inside (0.01, 0.99), no piece
  d->sides.clear();
  HwVtx x[3] = {hv(20, 0, 1, 0, 0), hv(52, 0, 1, 32, 0), hv(20, 32, 1, 0, 32)};
  d->push_prim(x, 3, s);
  EXPECT_TRUE(d->sides.empty());
}

}  // namespace

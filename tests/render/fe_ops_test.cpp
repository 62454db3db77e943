// The front end's operation lists on the recording device: images and their
// tint, news pictures, the game picture, the game's sprites with selection,
// page and exclusion, preview videos and unknown kinds.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "render/fe_ops.h"
#include "frontend/fe_screen.h"
#include "render/preview_video.h"
#include "launcher/news.h"
#include "launcher/news_env.h"
#include "render/compose.h"
#include "render/fe_draw_state.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/preview_kit.h"
#include "tests/frontend/resident_kit.h"
#include "tests/render/fake_art.h"
#include "tests/render/recording_device.h"

namespace {

HdImage img(uintptr_t n) { return reinterpret_cast<HdImage>(n); }

constexpr DisplayInfo k15{0, 0, 320, 240, 0, 1, 0};

class FeOpsTest : public RendererTest {
 protected:
  void SetUp() override {
    // The renderer's player looks for clips in "hd" beside the program.
    std::filesystem::create_directories("hd");
    std::ofstream("hd/preview_course3.mp4");
    preview_kit::Clip clip;
    clip.samples = {preview_kit::tagged(0, 2, 2, 7)};
    script.clips["hd/preview_course3.mp4"] = clip;
    preview_kit::install(script);
    RendererTest::SetUp();
    art = new FakeArt();
    delete d->art;
    d->art = art;
    art->names["ui_logo"] = img(11);
  }
  void TearDown() override {
    fe_kit::forget_screens();
    {
      std::lock_guard<std::mutex> l(script.m);
      script.free_run = true;
      script.cv.notify_all();
    }
    RendererTest::TearDown();
    preview_kit::uninstall();
  }
  void draw(const std::vector<FeOp>& ops) {
    dev->outputs.clear();
    dev->pictures.clear();
    d->fe->ops = ops;
    d->draw_fe_ops(k15);
  }
  static FeOp image(const std::string& name, uint32_t tint = 0xFFFFFFFFu) {
    FeOp op;
    op.kind = FeOp::kImage;
    op.name = name;
    op.tint = tint;
    op.x0 = 0, op.y0 = 0, op.x1 = 640, op.y1 = 360;
    op.su0 = 0.25f, op.sv0 = 0, op.su1 = 0.75f, op.sv1 = 1;
    return op;
  }
  static FeRecordedPrim sprite(float x, float y, float w, float h, int page = 0, int blend = 0) {
    FeRecordedPrim s = {};
    const float p[6][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (int i = 0; i < 6; ++i) {
      s.v[i].x = p[i][0], s.v[i].y = p[i][1], s.v[i].w = 1;
      s.v[i].tex = uint32_t(page) | kTexTextured << 22;
    }
    s.count = 6;
    s.blend = blend;
    s.bounds[0] = x, s.bounds[1] = y, s.bounds[2] = x + w, s.bounds[3] = y + h;
    return s;
  }
  static FeOp sprites(uint8_t flag) {
    FeOp op;
    op.kind = FeOp::kSprites;
    op.su0 = 0, op.sv0 = 0, op.su1 = 160, op.sv1 = 120;
    op.x0 = 100, op.y0 = 100, op.x1 = 420, op.y1 = 340;  // twice the source's size
    op.sprite_flag = flag;
    return op;
  }
  // The top-left vertex of each drawn sprite, in output pixels.
  std::vector<std::pair<float, float>> drawn_corners() const {
    std::vector<std::pair<float, float>> c;
    for (const RecordedDraw& o : dev->outputs)
      c.push_back({o.verts[0].x * 1280 / 1024, o.verts[0].y * 720 / 512});
    return c;
  }

  FakeArt* art = nullptr;
  preview_kit::Script script;
};

TEST_F(FeOpsTest, ImageTintChoosesTheStrength) {
  struct Case {
    uint32_t tint, win;
  } cases[] = {{0xFFFFFFFFu, 0}, {0xC0000000u, 0}, {0xBFFFFFFFu, 1}, {0x80FFFFFFu, 1},
               {0x60000000u, 1}, {0x5FFFFFFFu, 4}, {0x40FFFFFFu, 4}, {0x00FFFFFFu, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(fe_tint_win(c.tint), c.win) << std::hex << c.tint;
    draw({image("logo", c.tint)});
    ASSERT_EQ(dev->outputs.size(), 1u);
    const RecordedDraw& o = dev->outputs[0];
    ASSERT_EQ(o.verts.size(), 6u);
    EXPECT_EQ(o.calls[0].image, img(11));
    EXPECT_EQ(o.calls[0].blend, 5);
    EXPECT_EQ(o.calls[0].scissor, (Scissor{0, 0, 1280, 720}));
    for (const HwVtx& v : o.verts) {
      EXPECT_EQ(v.win, c.win);
      EXPECT_EQ(v.colour, c.tint);
      EXPECT_EQ(v.tex, 0x40800000u);
    }
  }
  // Destination (0, 0)-(640, 360) of 1280 x 720 is (0, 0)-(512, 256) of video
  // memory; top-left, top-right, bottom-left, then top-right, bottom-right, bottom-left.
  const std::vector<HwVtx>& v = dev->outputs[0].verts;
  const float want[6][4] = {{0, 0, 0.25f, 0}, {512, 0, 0.75f, 0}, {0, 256, 0.25f, 1},
                            {512, 0, 0.75f, 0}, {512, 256, 0.75f, 1}, {0, 256, 0.25f, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(v[size_t(i)].x, want[i][0]);
    EXPECT_FLOAT_EQ(v[size_t(i)].y, want[i][1]);
    EXPECT_FLOAT_EQ(v[size_t(i)].u, want[i][2]);
    EXPECT_FLOAT_EQ(v[size_t(i)].v, want[i][3]);
  }
  // A missing image draws nothing; the ops after it still draw.
  draw({image("nothing"), FeOp{}, image("logo")});
  EXPECT_EQ(dev->outputs.size(), 1u);
}

TEST_F(FeOpsTest, CarImagesAreQueuedOnceOnTheCareerPages) {
  draw({image("logo")});
  EXPECT_TRUE(art->prefetched.empty());
  fe_kit::show_screen(12);
  draw({image("logo"), image("logo")});
  draw({image("logo")});
  EXPECT_EQ(art->prefetched, std::vector<std::string>{"ui_car_"});
}

// A news picture planted in the program's own news table, as the picture
// pass stores one; whether one is still there says whether the renderer took it.
void plant_news_picture(const std::string& key, int w, int h) {
  news_store_picture(news_state(), key, w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0xFF));
}
bool news_picture_waiting(const std::string& key) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  return news_image_take(key, rgba, w, h);
}

TEST_F(FeOpsTest, NewsTextureIsMadeOnceFromTheHandedOverPicture) {
  draw({image("news:feed1")});
  EXPECT_TRUE(dev->outputs.empty());  // not decoded yet: asked again next frame
  plant_news_picture("feed1", 4, 2);
  draw({image("news:feed1")});
  ASSERT_EQ(dev->mipped.size(), 1u);
  EXPECT_EQ(dev->mipped[0], std::make_pair(4, 2));
  ASSERT_EQ(dev->outputs.size(), 1u);
  EXPECT_FALSE(news_picture_waiting("feed1"));  // the renderer took it
  const HdImage made = dev->outputs[0].calls[0].image;
  EXPECT_NE(made, nullptr);
  // With its texture made, the renderer asks for the picture no more.
  plant_news_picture("feed1", 4, 2);
  for (int i = 0; i < 3; ++i) draw({image("news:feed1")});
  EXPECT_EQ(dev->mipped.size(), 1u);
  EXPECT_TRUE(news_picture_waiting("feed1"));
  EXPECT_EQ(dev->outputs[0].calls[0].image, made);
  // A picture that cannot be made is not tried again, and draws nothing.
  dev->fail_image = true;
  plant_news_picture("feed2", 2, 2);
  draw({image("news:feed2")});
  EXPECT_FALSE(news_picture_waiting("feed2"));
  plant_news_picture("feed2", 2, 2);
  draw({image("news:feed2")});
  EXPECT_EQ(dev->mipped.size(), 2u);
  EXPECT_TRUE(news_picture_waiting("feed2"));
  EXPECT_TRUE(dev->outputs.empty());
}

TEST_F(FeOpsTest, GamePictureFromTheTargetOrTheLayer) {
  FeOp op;
  op.kind = FeOp::kPicture;
  op.su0 = 0, op.sv0 = 0, op.su1 = 320, op.sv1 = 240;
  op.x0 = 0, op.y0 = 0, op.x1 = 1280, op.y1 = 720;
  d->dirty.assign(1, Rect{0, 0, 8, 8});
  draw({op});
  // The GPU copy is brought up to date first.
  ASSERT_EQ(dev->uploads.size(), 1u);
  ASSERT_EQ(dev->pictures.size(), 1u);
  auto p = dev->pictures[0];
  EXPECT_EQ(p.src, PictureSource::kTarget);
  EXPECT_EQ(p.blend, 5);
  EXPECT_FLOAT_EQ(p.vp.w, 1280);
  EXPECT_FLOAT_EQ(p.vp.h, 720);
  EXPECT_FLOAT_EQ(p.p.src_rect[2], 320.0f / 1024.0f);
  EXPECT_FLOAT_EQ(p.p.src_rect[3], 240.0f / 512.0f);
  EXPECT_EQ(p.p.scale[3], 1.0f);
  // The supersampled layer covering the display (region 0,0 320x496) is read instead.
  d->layer.active = 1;
  d->layer.x = 0, d->layer.y = 0, d->layer.w = 320, d->layer.h = 496;
  draw({op});
  p = dev->pictures[0];
  EXPECT_EQ(p.src, PictureSource::kLayer);
  EXPECT_FLOAT_EQ(p.p.src_rect[0], 0.0f);
  EXPECT_FLOAT_EQ(p.p.src_rect[2], 1.0f);
  EXPECT_FLOAT_EQ(p.p.src_rect[3], 240.0f / 496.0f);
  // A layer that does not hold the whole display is not used.
  d->layer.y = 8;
  draw({op});
  EXPECT_EQ(dev->pictures[0].src, PictureSource::kTarget);
  // An empty list still uploads.
  d->dirty.assign(1, Rect{0, 0, 8, 8});
  draw({});
  EXPECT_EQ(dev->uploads.size(), 2u);
}

TEST_F(FeOpsTest, SpriteSelectionByCentreOrOverlap) {
  d->fe->sprites_shown = {
      sprite(150, 50, 20, 20),  // centre (160, 60) on the source's right edge
      sprite(160, 0, 20, 20),   // only touches the right edge
      sprite(300, 200, 10, 10),  // far outside
  };
  draw({sprites(0)});
  auto c = drawn_corners();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_FLOAT_EQ(c[0].first, 400.0f);  // (150 - 0) x 2 + 100
  EXPECT_FLOAT_EQ(c[0].second, 200.0f);
  EXPECT_EQ(dev->outputs[0].calls[0].scissor, (Scissor{0, 0, 1280, 720}));
  EXPECT_EQ(dev->outputs[0].calls[0].blend, 0);
  EXPECT_EQ(dev->outputs[0].calls[0].image, nullptr);

  draw({sprites(1)});
  c = drawn_corners();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_FLOAT_EQ(c[0].first, 400.0f);
  // Clipped to the destination.
  EXPECT_EQ(dev->outputs[0].calls[0].scissor, (Scissor{100, 100, 420, 340}));
  EXPECT_EQ(d->fe->clip, 0);
}

TEST_F(FeOpsTest, SpritePageAndExclusion) {
  d->fe->sprites_shown = {
      sprite(20, 20, 30, 30, 3),  // small, top-left inside the exclusion box
      sprite(20, 20, 41, 10, 3),  // wider than 40: kept
      sprite(60, 60, 10, 10, 3),  // outside the box
      sprite(10, 10, 10, 10, 4),  // another page
  };
  FeOp op = sprites(0);
  op.sprite_page = 3;
  op.e0 = 10, op.e1 = 10, op.e2 = 50, op.e3 = 50;
  draw({op});
  auto c = drawn_corners();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_FLOAT_EQ(c[0].first, 140.0f);
  EXPECT_FLOAT_EQ(c[1].first, 220.0f);
  // e0 = e2 excludes nothing; page -1 takes any.
  op.sprite_page = -1;
  op.e2 = op.e0;
  draw({op});
  EXPECT_EQ(dev->outputs.size(), 4u);
}

TEST_F(FeOpsTest, SemiTransparentSpritesDrawInTwoPasses) {
  d->fe->sprites_shown = {sprite(10, 10, 10, 10, 0, 4)};
  draw({sprites(0)});
  ASSERT_EQ(dev->outputs.size(), 2u);
  const RecordedDraw &a = dev->outputs[0], &b = dev->outputs[1];
  EXPECT_EQ(a.calls[0].blend, 0);
  EXPECT_EQ(a.verts[0].tex >> 25 & 3, 1u);
  EXPECT_EQ(b.calls[0].blend, 4);
  EXPECT_FLOAT_EQ(b.calls[0].factor, 0.25f);
  EXPECT_EQ(b.verts[0].tex >> 25 & 3, 2u);
  EXPECT_EQ(b.verts[0].tex & 0x1FFFFFFu, a.verts[0].tex & 0x1FFFFFFu);
}

TEST_F(FeOpsTest, PreviewVideoItemsAndUnknownKinds) {
  FeOp video;
  video.kind = FeOp::kVideo;
  video.name = "course3";
  video.x0 = 640, video.y0 = 0, video.x1 = 1280, video.y1 = 360;
  FeOp odd = video;
  odd.kind = 5;
  draw({video, odd});
  EXPECT_TRUE(dev->outputs.empty());  // no frame yet
  ASSERT_TRUE(script.until([&] { return script.opens == 1; }));
  EXPECT_EQ(script.paths[0], "hd/preview_course3.mp4");
  script.give(1);
  ASSERT_TRUE(script.served_then_waits(1));
  draw({video, odd});
  ASSERT_EQ(dev->outputs.size(), 1u);
  EXPECT_EQ(dev->outputs[0].calls[0].image, img(0x1001));  // the player's texture
  EXPECT_EQ(dev->outputs[0].verts[0].x, 512.0f);
  EXPECT_EQ(dev->outputs[0].verts[4].u, 1.0f);
  EXPECT_EQ(dev->outputs[0].verts[0].colour, 0xFFFFFFFFu);
  EXPECT_TRUE(dev->pictures.empty());
}

}  // namespace

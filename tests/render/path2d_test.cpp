// The 2D path: the HUD squeeze, recording for redrawn front-end screens, the
// HD bar, side extensions and front-end menu glyphs.
#include <vector>

#include "render/fe_draw_state.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/render/fake_art.h"
#include "enhance/front_glyph.h"
#include "enhance/exec_state.h"
#include "enhance/hud_packets.h"
#include "enhance/ta_hud_capture.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "game/hooks/front_text.h"
#include "recording_device.h"
#include "runtime/mem.h"
#include "runtime/otsort.h"
#include "runtime/pgxp.h"
#include "tests/kit/guest_kit.h"

namespace {

// Each test gets a fresh renderer `d` from RendererTest. The front-end, HUD capture and text state
// lives in globals that outlast a test, so it is cleared on both sides of each one.
class Path2dTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    reset_services();
  }
  void TearDown() override {
    reset_services();
    RendererTest::TearDown();
  }
  // The screen is forgotten before fe_frame_done(), because only with no screen up do the pending
  // lists replace the shown ones. Clearing g_dma_packet matters too: a non-zero value makes
  // push_2d treat an element as part of a display list.
  void reset_services() {
    fe_kit::forget_screens();
    fe_frame_done();  // no screen: the shown lists become the (empty) pending ones
    ta_hud_reset();
    g_front.clear();
    g_dma_packet = 0;
  }
  // A widescreen 3D scene is up: the HUD squeeze is in force.
  void widescreen() {
    // All three are needed: the tests below switch off the mode, the scene and the scale one at a
    // time, and each alone stops the squeeze.
    d->hud.mode = 2;
    d->scene = 1;
    d->scene_ws = 0.75f;
  }
  // Two triangles in the order top-left, top-right, bottom-left, top-right, bottom-right,
  // bottom-left. The tests rely on it: verts[0] and verts[4] are opposite corners, and a second
  // rect starts at verts[6]. Texture coordinates run from 0 to 8 both ways.
  void rect(float x0, float y0, float x1, float y1, const RState& s, uint32_t c = 0xFF808080u) {
    HwVtx q[6] = {hv(x0, y0, 1, 0, 0, c), hv(x1, y0, 1, 8, 0, c), hv(x0, y1, 1, 0, 8, c),
                  hv(x1, y0, 1, 8, 0, c), hv(x1, y1, 1, 8, 8, c), hv(x0, y1, 1, 0, 8, c)};
    d->push_2d(q, 6, s, s);
  }
  // Ends the frame with no screen up, so everything reported shows.
  void end_frame() {
    // The screen number is kept and shown again afterwards, so a test can go on drawing to the
    // same screen after looking at the reported lists.
    const int screen = fe_screen();
    fe_kit::forget_screens();
    fe_frame_done();
    fe_kit::show_screen(screen);
  }
  std::vector<float> xs() const {
    std::vector<float> x;
    for (const HwVtx& v : d->verts) x.push_back(v.x);
    return x;
  }
};

TEST_F(Path2dTest, SqueezeMovesAHudElementTowardTheAreaCentre) {
  widescreen();
  // A packet address puts the element inside a display list, so it is only noted as a candidate
  // and its vertices stay put until list_end().
  g_dma_packet = 0x80012340;
  rect(100, 20, 160, 30, area_state());
  ASSERT_EQ(d->hud.squeeze_candidates.size(), 1u);
  EXPECT_EQ(d->hud.squeeze_candidates[0].first, 0);
  EXPECT_EQ(d->hud.squeeze_candidates[0].count, 6);
  EXPECT_EQ(d->hud.squeeze_candidates[0].area_left, 0.0f);
  EXPECT_EQ(d->hud.squeeze_candidates[0].area_w, 320.0f);
  EXPECT_EQ(d->verts[0].x, 100.0f);  // squeezed at the end of the list
  d->list_end();
  EXPECT_TRUE(d->hud.squeeze_candidates.empty());
  // 60 wide at scale 0.75 about x 160: each x moves a quarter of its distance.
  EXPECT_EQ(xs(), (std::vector<float>{115, 160, 115, 160, 160, 115}));
}

TEST_F(Path2dTest, SqueezeCentreIsTheDrawingAreas) {
  widescreen();
  g_dma_packet = 0x80012340;
  rect(120, 20, 140, 30, area_state(100, 0, 419, 239));
  d->list_end();
  // Centre 100 + 320 / 2 = 260.
  EXPECT_EQ(d->verts[0].x, 155.0f);
  // 120 lies 140 left of the centre and becomes 260 - 105 = 155; 140 lies 120 left and becomes 260
  // - 90 = 170.
  EXPECT_EQ(d->verts[1].x, 170.0f);
}

TEST_F(Path2dTest, FullWidthElementsAndNarrowAreasAreNeverSqueezed) {
  widescreen();
  g_dma_packet = 0x80012340;
  rect(10, 20, 300, 30, area_state());  // 290 wide, above 0.9 x 320
  rect(10, 40, 40, 50, area_state(0, 0, 62, 239));  // an area narrower than 64
  // Both are still noted as candidates: the width limits are applied in list_end(), not when the
  // element is pushed.
  EXPECT_EQ(d->hud.squeeze_candidates.size(), 2u);
  d->list_end();
  EXPECT_EQ(xs(), (std::vector<float>{10, 300, 10, 300, 300, 10, 10, 40, 10, 40, 40, 10}));
}

TEST_F(Path2dTest, SmallOffScreenTargetsYieldNoCandidate) {
  widescreen();
  g_dma_packet = 0x80012340;
  rect(10, 10, 20, 20, area_state(0, 0, 139, 48));  // 140 x 49
  rect(10, 10, 20, 20, area_state(0, 0, 139, 49));  // 140 x 50: bottom - top 49
  // A target counts as small only when both limits hold, at most 140 wide and at most 49 from top
  // to bottom. The next two rects each pass one limit by a single step, and that is enough to
  // yield a candidate.
  EXPECT_TRUE(d->hud.squeeze_candidates.empty());
  rect(10, 10, 20, 20, area_state(0, 0, 140, 48));  // 141 wide
  rect(10, 10, 20, 20, area_state(0, 0, 139, 50));  // bottom - top 50
  EXPECT_EQ(d->hud.squeeze_candidates.size(), 2u);
}

TEST_F(Path2dTest, NoCandidateWithoutTheWidescreenScaleOrHudMode) {
  widescreen();
  d->scene_ws = 1.0f;
  g_dma_packet = 0x80012340;
  rect(100, 20, 160, 30, area_state());
  EXPECT_TRUE(d->hud.squeeze_candidates.empty());
  // Puts the 0.75 scale back, so the HUD mode is the only condition missing in the second half.
  widescreen();
  d->hud.mode = 0;
  rect(100, 20, 160, 30, area_state());
  EXPECT_TRUE(d->hud.squeeze_candidates.empty());
}

TEST_F(Path2dTest, OutsideADisplayListTheElementIsSqueezedAtOnce) {
  widescreen();
  // g_dma_packet is still 0 from the fixture's reset. With no list end to wait for, the vertices
  // are moved during the push: 160 - 60 x 0.75 = 115.
  rect(100, 20, 160, 30, area_state());
  EXPECT_TRUE(d->hud.squeeze_candidates.empty());
  EXPECT_EQ(d->verts[0].x, 115.0f);
  // Without a widescreen 3D scene the HUD squeeze is not active.
  d->scene = 0;
  rect(100, 20, 160, 30, area_state());
  // Index 6 is the first vertex of the second rect, which keeps its x because the scene flag is
  // off.
  EXPECT_EQ(d->verts[6].x, 100.0f);
  EXPECT_FALSE(d->hud_active());
  // Once the frame has 3D polygons, the geometry's own scale is in force.
  const bool was_active = pgxp_ws_active();
  d->gte_prims = 31;
  pgxp_set_ws_scale(0.75);
  pgxp_set_ws_active(true);
  EXPECT_TRUE(d->hud_active());
  pgxp_set_ws_active(false);
  EXPECT_FALSE(d->hud_active());
  // The fixture's reset does not touch the pgxp scale and active flag, so the test puts them back
  // itself for the tests that follow.
  pgxp_set_ws_active(was_active);
  pgxp_set_ws_scale(1.0);
}

TEST_F(Path2dTest, CandidatesKnowTheirHudPacketsAndThe3dPathDropsTheOthers) {
  widescreen();
  g_dma_packet = 0x80012340;
  rect(100, 20, 160, 30, area_state());
  // Ranges hold the low 24 bits of packet addresses, here 0x012340 to 0x012344. The range is added
  // between two rects of the same packet, so only the second finds it: a candidate is matched when
  // it is pushed, not later.
  ta_hud::building.ranges.push_back({g_dma_packet & 0xFFFFFF, (g_dma_packet + 4) & 0xFFFFFF});
  rect(100, 40, 160, 50, area_state());
  ASSERT_EQ(d->hud.squeeze_candidates.size(), 2u);
  EXPECT_EQ(d->hud.squeeze_candidates[0].hud_packet, 0);
  EXPECT_EQ(d->hud.squeeze_candidates[1].hud_packet, 1);
  d->drop_unconfirmed_candidates();
  ASSERT_EQ(d->hud.squeeze_candidates.size(), 1u);
  // The survivor starts at vertex 6, so it is the second rect, the one with a HUD packet.
  EXPECT_EQ(d->hud.squeeze_candidates[0].first, 6);
}

TEST_F(Path2dTest, FlushedVerticesAreNotSqueezed) {
  widescreen();
  // The candidate names six vertices from index 0 while the vertex list is empty, as after a
  // flush. squeeze_hud() has to check the range against the list, or it would write past its end.
  std::vector<HudSqueezeCandidate> stale = {{0, 6, 0, 320, 0}};
  d->squeeze_hud(stale);  // no pending vertices at all
  EXPECT_TRUE(d->verts.empty());
}

class FrontEndScreenTest : public Path2dTest {
 protected:
  void SetUp() override {
    Path2dTest::SetUp();
    // The size is set before make(). At 640 x 480 a 320 x 240 screen is doubled, which is why the
    // scissors below are twice the game's coordinates.
    g_cfg.render_width = 640, g_cfg.render_height = 480;
    make();
    // With a screen up, push_2d records sprites and boxes for the front end to redraw instead of
    // adding them to the vertices.
    fe_kit::show_screen(3);
  }
};

TEST_F(FrontEndScreenTest, AnOpaqueBackgroundBecomesATransparentHole) {
  const int flushes = d->flush_count;
  rect(0, 0, 320, 240, area_state());
  // What was pending is flushed before the hole is added, so the hole starts a batch of its own
  // and its six vertices are still waiting here.
  EXPECT_EQ(d->flush_count, flushes + 1);
  ASSERT_EQ(d->verts.size(), 6u);
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].kind, 0);
  EXPECT_EQ(d->batches[0].scissor, (Scissor{0, 0, 640, 480}));
  for (const HwVtx& v : d->verts) {
    EXPECT_EQ(v.win, kWinClear);
    EXPECT_EQ(v.colour, 0xFF000000u);
    EXPECT_EQ(v.tex, 0u);
  }
  EXPECT_EQ(d->verts[4].x, 320.0f);
  EXPECT_EQ(d->verts[4].y, 240.0f);
  // The primitive is counted although its grey fill is replaced by the clear.
  EXPECT_EQ(d->prims, 1);
  end_frame();
  EXPECT_TRUE(fe_boxes().empty());
  EXPECT_TRUE(d->fe->sprites.empty());
}

TEST_F(FrontEndScreenTest, ASemiTransparentBackgroundIsOnlyABox) {
  RState s = area_state(16, 8, 335, 247);
  s.semi = 1;
  rect(16, 8, 336, 248, s, 0xFF123456u);
  EXPECT_TRUE(d->verts.empty());
  end_frame();
  ASSERT_EQ(fe_boxes().size(), 1u);
  const FeBox& n = fe_boxes()[0];
  EXPECT_EQ(n.semi, 1);
  EXPECT_EQ(n.colour, 0x123456u);
  // Boxes are kept relative to the drawing area's corner (16, 8): 16 - 16 = 0 and 248 - 8 = 240.
  // The colour loses its alpha byte.
  EXPECT_EQ(n.x0, 0.0f);
  EXPECT_EQ(n.y1, 240.0f);
}

TEST_F(FrontEndScreenTest, TexturedSpritesAreRecordedAndNamed) {
  RState s = area_state(16, 8, 335, 247);
  s.textured = 1, s.raw = 1, s.semi = 1, s.blend = 2;
  s.page_x = 640, s.page_y = 256, s.clut_x = 32, s.clut_y = 480;
  const uint32_t c = 0xFF102030u;
  HwVtx q[6] = {hv(40, 30, 1, 10.7f, 20, c), hv(72, 30, 1, 42.2f, 20, c),
                hv(40, 46, 1, 10.7f, 35.9f, c), hv(72, 30, 1, 42.2f, 20, c),
                hv(72, 46, 1, 42.2f, 35.9f, c), hv(40, 46, 1, 10.7f, 35.9f, c)};
  // An uneven w on one vertex shows that recording flattens it: the stored vertex has w = 1.
  q[0].w = 3.0f;
  d->push_2d(q, 6, s, s);
  end_frame();
  ASSERT_EQ(fe_sprites().size(), 1u);
  const FeSprite& n = fe_sprites()[0];
  // The key joins page, palette, texture corner and size. The size is the span cut to a whole
  // number: 42.2 - 10.7 = 31.5 gives 31, where cutting the ends first would give 42 - 10 = 32. The
  // height is 35.9 - 20 = 15.9, so 15.
  EXPECT_EQ(n.key, "640_256_32_480_10_20_31_15");
  EXPECT_EQ(n.x0, 24.0f);
  EXPECT_EQ(n.y0, 22.0f);
  EXPECT_EQ(n.x1, 56.0f);
  EXPECT_EQ(n.y1, 38.0f);
  EXPECT_EQ(n.u, 10);
  EXPECT_EQ(n.tw, 31);
  EXPECT_EQ(n.colour, 0x102030u);
  ASSERT_EQ(d->fe->sprites.size(), 1u);
  const FeRecordedPrim& f = d->fe->sprites[0];
  EXPECT_EQ(f.count, 6);
  // Blend mode 2 of a semi-transparent sprite is recorded as 3.
  EXPECT_EQ(f.blend, 3);
  EXPECT_EQ(f.v[0].x, 24.0f);
  EXPECT_EQ(f.v[0].y, 22.0f);
  EXPECT_EQ(f.v[0].w, 1.0f);
  EXPECT_EQ(f.v[0].tex, pack_tex(s, 1 + 2 + 64 + 512));
  EXPECT_EQ(f.bounds[2], 56.0f);
  EXPECT_TRUE(d->verts.empty());
}

TEST_F(FrontEndScreenTest, SpriteListIsCappedAndOddVertexCountsDropped) {
  RState s = area_state();
  s.textured = 1;
  HwVtx q[6] = {hv(0, 0), hv(8, 0), hv(0, 8), hv(8, 0), hv(8, 8), hv(0, 8)};
  // Only the six vertices of a full quad make a sprite here; four or five record nothing but still
  // count as primitives.
  for (int n : {4, 5}) d->push_2d(q, n, s, s);
  EXPECT_TRUE(d->fe->sprites.empty());
  for (int i = 0; i < 512; ++i) d->push_2d(q, 6, s, s);
  EXPECT_EQ(d->fe->sprites.size(), 512u);
  d->push_2d(q, 6, s, s);  // 512 is not more than 512: the 513th is recorded
  EXPECT_EQ(d->fe->sprites.size(), 513u);
  d->push_2d(q, 6, s, s);  // now the list is full
  EXPECT_EQ(d->fe->sprites.size(), 513u);
  for (int i = 0; i < 86; ++i) d->push_2d(q, 6, s, s);
  EXPECT_EQ(d->fe->sprites.size(), 513u);
  // Dropped draws count as well: 2 short ones + 512 + 1 + 1 + 86 = 602.
  EXPECT_EQ(d->prims, 602);
  end_frame();
  EXPECT_EQ(fe_sprites().size(), 512u);  // the front end's own list keeps 512
}

TEST_F(FrontEndScreenTest, LargePicturesOnTheCareerPagesPunchTheirBounds) {
  fe_kit::show_screen(12);
  RState s = area_state();
  s.textured = 1;
  // 150 x 130.5, so both sides reach 120. The bounds are cut to whole pixels before scaling: the
  // bottom 170.5 becomes 170, and the scissor ends at 340 rather than 341.
  rect(50, 40, 200, 170.5f, s);
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].scissor, (Scissor{100, 80, 400, 340}));
  EXPECT_EQ(d->verts[4].x, 200.0f);
  EXPECT_EQ(d->verts[4].y, 170.0f);
  EXPECT_EQ(d->verts[0].win, kWinClear);
  // The picture is recorded as a sprite as well as punching its hole.
  EXPECT_EQ(d->fe->sprites.size(), 1u);
  // Elsewhere, or below 120 a side, nothing is cleared.
  fe_kit::show_screen(3);
  rect(50, 40, 200, 170, s);
  fe_kit::show_screen(12);
  // 169 - 50 = 119 wide, one short of the limit, though the height of 130 would do.
  rect(50, 40, 169, 170, s);
  EXPECT_EQ(d->verts.size(), 6u);
}

class HdBarTest : public Path2dTest {
 protected:
  void SetUp() override {
    Path2dTest::SetUp();
    delete d->art;
    d->art = new NullArt();
    // The rectangle is given as x0, y0, x1, y1, but the texture range as u0, u1, v0, v1: u runs
    // from 0.1 to 0.9 and v from 0.2 to 0.8.
    d->bar_art[0] = {{40, 100, 280, 112}, {0.1f, 0.9f, 0.2f, 0.8f}, &image, 1};
  }
  // One triangle is enough to set off the bar; it is told apart by its vertex colours. The area is
  // 512 rows high so that the same helper also reaches the bar in the other half.
  void tri(float x0, float x1, float y0, uint32_t c0, uint32_t c1) {
    HwVtx t[3] = {hv(x0, y0, 1, 0, 0, c0), hv(x1, y0, 1, 0, 0, c1), hv(x0, y0 + 12, 1, 0, 0, c1)};
    d->push_2d(t, 3, area_state(0, 0, 319, 511), area_state(0, 0, 319, 511));
  }
  int image = 0;
};

constexpr uint32_t kGrey = 0xFF323232u, kBlack = 0xFF000000u, kTan = 0xFF9B6636u, kSand = 0xFFDFC989u;

TEST_F(HdBarTest, AFullGreyPartDrawsOnlyTheDarkQuad) {
  tri(96, 288, 100, kBlack, kGrey);
  // The grey part's left edge is remembered, as the coloured part is later measured against it.
  EXPECT_EQ(d->bar_x0, 96.0f);
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].image, nullptr);
  EXPECT_EQ(d->batches[0].kind, 0);
  ASSERT_EQ(d->verts.size(), 6u);
  EXPECT_EQ(d->verts[0].x, 40.0f);
  EXPECT_EQ(d->verts[4].x, 280.0f);
  EXPECT_EQ(d->verts[4].y, 112.0f);
  EXPECT_EQ(d->verts[0].colour, 0xFF100B08u);
  EXPECT_EQ(d->verts[4].colour, 0xFF2E241Eu);
  EXPECT_EQ(d->prims, 1);
  // The bar is drawn once a frame and half.
  tri(96, 288, 100, kTan, kSand);
  EXPECT_EQ(d->verts.size(), 6u);
}

TEST_F(HdBarTest, AColouredPartAtTheStartDrawsTheWholeImage) {
  // Stands in for a grey part seen earlier. A coloured part starting at that same x leaves no dark
  // stretch, so the image is drawn over its full width.
  d->bar_x0 = 96;
  tri(96, 200, 100, kTan, kSand);
  EXPECT_EQ(d->bar_x1, 200.0f);
  ASSERT_EQ(d->batches.size(), 1u);
  EXPECT_EQ(d->batches[0].image, &image);
  ASSERT_EQ(d->verts.size(), 6u);
  const HwVtx& tl = d->verts[0];
  const HwVtx& br = d->verts[4];
  EXPECT_EQ(tl.x, 40.0f);
  EXPECT_EQ(br.x, 280.0f);
  EXPECT_FLOAT_EQ(tl.u, 0.1f);
  EXPECT_FLOAT_EQ(br.u, 0.9f);
  EXPECT_FLOAT_EQ(tl.v, 0.2f);
  EXPECT_FLOAT_EQ(br.v, 0.8f);
  EXPECT_EQ(tl.tex, (kTexHd | kTexRaw) << 22);
  EXPECT_EQ(tl.colour, 0xFFFFFFFFu);
}

TEST_F(HdBarTest, APartwayBarSplitsAtItsFraction) {
  tri(96, 192, 100, kBlack, kGrey);  // t = (192 - 96) / (288 - 96) = 0.5
  ASSERT_EQ(d->verts.size(), 12u);
  // The dark quad covers the art's left part up to 40 + 0.5 x 240 = 160, and the image takes over
  // from there with u = 0.1 + 0.5 x 0.8 = 0.5, so the picture is cut, not squashed.
  EXPECT_EQ(d->verts[4].x, 160.0f);
  EXPECT_EQ(d->verts[6].x, 160.0f);
  EXPECT_FLOAT_EQ(d->verts[6].u, 0.5f);
  EXPECT_EQ(d->verts[10].x, 280.0f);
  // A new frame draws it again.
  d->frame_no += 1;
  tri(96, 192, 100, kBlack, kGrey);
  EXPECT_EQ(d->verts.size(), 24u);
}

TEST_F(HdBarTest, TheOtherHalfsArtIsMovedBy256) {
  // 356 = 100 + 256, so the art's rows 100 to 112 are expected at 356 to 368.
  tri(96, 288, 356, kBlack, kGrey);
  ASSERT_EQ(d->verts.size(), 6u);
  EXPECT_EQ(d->verts[0].y, 356.0f);
  EXPECT_EQ(d->verts[4].y, 368.0f);
}

TEST_F(HdBarTest, OtherTrianglesAreOrdinary) {
  tri(96, 288, 100, kBlack, 0xFF333333u);  // not the bar's grey
  d->bar_art[0].valid = 0;
  tri(96, 288, 100, kBlack, kGrey);  // no HD art of the bar
  g_cfg.preservation = 1;
  // The art is made valid again so that the preservation setting alone keeps the third triangle
  // ordinary.
  d->bar_art[0].valid = 1;
  tri(96, 288, 100, kBlack, kGrey);
  g_cfg.preservation = 0;
  // Three triangles of three vertices each, with no texture flags above bit 22 and no frame marked
  // as having drawn the bar.
  ASSERT_EQ(d->verts.size(), 9u);
  for (const HwVtx& v : d->verts) EXPECT_EQ(v.tex >> 22, 0u);
  EXPECT_EQ(d->bar_frame, -1);
}

TEST_F(Path2dTest, FullWidthBarsReachIntoTheSideArea) {
  int white = 0, strip = 0;
  d->white_srv = &white;
  SidePiece art = {};
  art.image = &strip;
  art.x0 = -20, art.x1 = 0;
  d->sides.pieces.push_back(art);
  rect(0, 100, 320, 120, area_state(), 0xFF8040C0u);
  // The same bar drawn twice adds its side pieces once: the strip already there plus one left and
  // one right piece make three.
  rect(0, 100, 320, 120, area_state(), 0xFF8040C0u);
  ASSERT_EQ(d->sides.pieces.size(), 3u);
  const SidePiece& l = d->sides.pieces[1];
  const SidePiece& r = d->sides.pieces[2];
  EXPECT_EQ(l.image, &white);
  EXPECT_EQ(l.x0, -20.0f);
  EXPECT_EQ(l.x1, 0.0f);
  EXPECT_EQ(r.x0, 320.0f);
  EXPECT_EQ(r.x1, 340.0f);
  EXPECT_EQ(l.y0, 100.0f);
  EXPECT_EQ(l.y1, 120.0f);
  // Each colour channel is halved (0x80 to 0x40, 0x40 to 0x20, 0xC0 to 0x60) while alpha stays
  // 0xFF.
  EXPECT_EQ(l.colour, 0xFF402060u);
  EXPECT_EQ(l.flat, 1);
  EXPECT_EQ(r.side, 1);
  EXPECT_EQ(d->verts.size(), 12u);  // the bars themselves are drawn
  rect(1, 130, 320, 140, area_state());  // does not start at the area's left
  EXPECT_EQ(d->sides.pieces.size(), 3u);
}

TEST_F(Path2dTest, AFullScreenPictureMarksTheDisplayHit) {
  // 300 x 200 in a 320 x 240 area is enough; the picture need not fill it.
  rect(0, 0, 300, 200, area_state());
  EXPECT_EQ(d->display_drawn, 1);
  EXPECT_EQ(d->display_drawn_frame, 1);
}

// taos's glyph loop under the front-end text hook drawing "Q" as one sprite
// at 0x80045600, 16 x 14 at (40, 30): the string's baseline lies 13 below
// the sprite's top, its capitals are 14 - 2 high.
void draw_front_q(CPU*) {
  constexpr uint32_t kSprite = 0x80045600;
  sw(kSprite, 0x04FFFFFF);
  sw(kSprite + 4, 0x64808080);
  sh(kSprite + 8, 40), sh(kSprite + 10, 30), sh(kSprite + 16, 16), sh(kSprite + 18, 14);
  // Moves the packet pointer from 0x80045600, where the test set it, past the 20 bytes of this
  // packet: a tag word and four data words.
  sw(0x8007a0d4, kSprite + 20);
}

TEST_F(Path2dTest, FrontEndMenuGlyphsAreRecordedWithTheirInk) {
  d->hud.hd = 1;
  put_str(0x80046000, "Q");
  g_cpu.sp() = 0x801FF000;
  // The string's address goes at sp + 16, where the MIPS calling convention puts a fifth argument.
  sw(0x801FF000 + 16, 0x80046000);
  sw(0x8007a0d4, 0x80045600);
  hook_front_text(&g_cpu, draw_front_q);
  // The rect drawn below carries the address of the sprite written under the hook, which is how it
  // is matched to the letter Q. The hook therefore has to run first.
  g_dma_packet = 0x80045600;
  std::vector<uint16_t> cell(64, 0);
  // Texels are 15-bit colours with red in the low bits; the zero ones are empty. The ink is at
  // column 2, row 1 and column 5, row 6, so it spans columns 2 up to 6.
  cell[1 * 8 + 2] = 0x001F;  // red above
  cell[6 * 8 + 5] = 0x7C00;  // blue below
  d->soft->vram_write(512, 0, 8, 8, cell.data(), false, false);
  RState s = area_state(16, 8, 335, 247);
  s.textured = 1, s.depth = 2, s.page_x = 512;
  s.uv_min_u = 0, s.uv_min_v = 0, s.uv_max_u = 8, s.uv_max_v = 8;
  rect(40, 30, 56, 46, s, 0xFFFF8040u);
  ASSERT_EQ(d->menu_glyphs.size(), 1u);
  const MenuGlyph& g = d->menu_glyphs[0];
  EXPECT_EQ(g.ch, 'Q');
  // The ink's middle, (2 + 6) / 2 = 4, is added to the sprite's left edge and the area's left is
  // taken off: 40 + 4 - 16 = 28.
  EXPECT_EQ(g.x, 40 + (2 + 6) / 2.0f - 16);
  EXPECT_EQ(g.y, 30 + 13 - 8.0f);
  EXPECT_EQ(g.size, 12.0f);
  EXPECT_EQ(g.area_left, 16.0f);
  EXPECT_EQ(g.area_w, 320.0f);
  EXPECT_EQ(g.area_h, 240.0f);
  EXPECT_EQ(g.colour, 0xFF00007Fu);   // 255 x 0x40 >> 7
  EXPECT_EQ(g.colour2, 0xFFFF0000u);  // 255 x 0xFF >> 7, at most 255
  EXPECT_TRUE(d->verts.empty());
  EXPECT_EQ(d->prims, 1);
  // A blank cell is dropped; a raw one keeps the ink's colour.
  s.page_x = 640;
  rect(40, 30, 56, 46, s);
  EXPECT_EQ(d->menu_glyphs.size(), 1u);
  EXPECT_TRUE(d->verts.empty());
  s.page_x = 512, s.raw = 1;
  rect(40, 30, 56, 46, s, 0xFF101010u);
  ASSERT_EQ(d->menu_glyphs.size(), 2u);
  // Shading would have darkened the red to 255 x 0x10 >> 7 = 31; a raw sprite ignores its vertex
  // colour.
  EXPECT_EQ(d->menu_glyphs[1].colour, 0xFF0000FFu);
}

}  // namespace

// The GP0 command processor: packet sizes, drawing state, polylines, uploads,
// read-backs, fills, and the per-polygon precise-position steps.
#include "tests/runtime/gpu_recorder.h"

#include "runtime/guest.h"
#include "runtime/sched.h"

namespace {

uint32_t vtx(int x, int y) { return (uint32_t(y) & 0x7FF) << 16 | (uint32_t(x) & 0x7FF); }

using Gp0Test = GpuTest;

// Feeds the command word and then zero words; the packet must run on exactly
// the `words`-th word.
TEST_F(Gp0Test, WordsPerCommand) {
  struct Case {
    uint32_t cmd;
    uint32_t words;
    RecCall::Kind kind;
  } cases[] = {
      {0x20000000, 4, RecCall::kTriangle},   // flat triangle
      {0x24000000, 7, RecCall::kTriangle},   // textured triangle
      {0x30000000, 6, RecCall::kTriangle},   // gouraud triangle
      {0x34000000, 9, RecCall::kTriangle},   // gouraud textured triangle
      {0x28000000, 5, RecCall::kTriangle},   // flat quad
      {0x2C000000, 9, RecCall::kTriangle},   // textured quad
      {0x38000000, 8, RecCall::kTriangle},   // gouraud quad
      {0x3C000000, 12, RecCall::kTriangle},  // gouraud textured quad
      {0x40000000, 3, RecCall::kLine},
      {0x50000000, 4, RecCall::kLine},
      {0x60000000, 3, RecCall::kRect},  // size word
      {0x64000000, 4, RecCall::kRect},
      {0x68000000, 2, RecCall::kRect},  // 1 x 1
      {0x70000000, 2, RecCall::kRect},  // 8 x 8
      {0x7C000000, 3, RecCall::kRect},  // textured 16 x 16
      {0x80000000, 4, RecCall::kCopy},
      {0xC0000000, 3, RecCall::kRead},
      {0x02000000, 3, RecCall::kFill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    rec->calls.clear();
    gpu_gp0(c.cmd);
    for (uint32_t i = 1; i < c.words; ++i) {
      EXPECT_TRUE(rec->calls.empty()) << "ran after " << i << " words";
      gpu_gp0(i + 1 == c.words && c.kind == RecCall::kFill ? 0x00010010 : 0);
    }
    ASSERT_FALSE(rec->calls.empty());
    EXPECT_EQ(rec->calls[0].kind, c.kind);
    gpu_gp1(0x01000000);  // drop any read-back
  }
}

TEST_F(Gp0Test, SingleWordCommandsTakeOneWord) {
  for (uint32_t cmd : {0x00000000u, 0x01000000u, 0xE0000000u, 0xE7000000u, 0xFF123456u,
                       0x03000000u, 0x1F000000u}) {
    rec->calls.clear();
    send({cmd, 0x02000000, 0, 0x00010010});
    ASSERT_EQ(rec->calls.size(), 1u) << cmd;
    EXPECT_EQ(rec->calls[0].kind, RecCall::kFill);
  }
}

TEST_F(Gp0Test, StateWordsReachTheNextPrimitive) {
  send({0xE1000000 | 0x3FF,  // page 15 / 1, blend 3, depth 3, dither
        0xE2000000 | (1 << 0) | (2 << 5) | (3 << 10) | (31 << 15),
        0xE3000000 | (5 << 10) | 7,
        0xE4000000 | (300 << 10) | 400,
        0xE5000000 | ((uint32_t(-4) & 0x7FF) << 11) | 10,
        0xE6000003,
        0x20FFFFFF, vtx(0, 0), vtx(5, 0), vtx(0, 5)});
  ASSERT_EQ(rec->calls.size(), 1u);
  const RState& s = rec->calls[0].s;
  EXPECT_EQ(s.page_x, 15 * 64);
  EXPECT_EQ(s.page_y, 256);
  EXPECT_EQ(s.blend, 3);
  EXPECT_EQ(s.depth, 2);  // 3 reads as 15-bit
  EXPECT_EQ(s.dither, 1);
  EXPECT_EQ(s.win_mask_x, 8);
  EXPECT_EQ(s.win_mask_y, 16);
  EXPECT_EQ(s.win_off_x, 24);
  EXPECT_EQ(s.win_off_y, 248);
  EXPECT_EQ(s.area_left, 7);
  EXPECT_EQ(s.area_top, 5);
  EXPECT_EQ(s.area_right, 400);
  EXPECT_EQ(s.area_bottom, 300);
  EXPECT_EQ(s.set_mask, 1);
  EXPECT_EQ(s.check_mask, 1);
  EXPECT_EQ(s.textured, 0);
  EXPECT_EQ(s.uv_min_u, 0);
  EXPECT_EQ(s.uv_max_v, 255);
  // The offset is added to every vertex, the y offset negative.
  EXPECT_EQ(rec->calls[0].v[1].x, 15);
  EXPECT_EQ(rec->calls[0].v[1].y, -4);
  EXPECT_EQ(rec->calls[0].v[2].y, 1);
  EXPECT_EQ(rec->calls[0].v[0].r, 255);
}

TEST_F(Gp0Test, VerticesAreSigned11BitPlusOffset) {
  send({0xE5000000 | (100 << 11) | 50, 0x40000000, vtx(-1024, 1023), vtx(-1, -1)});
  ASSERT_EQ(rec->calls.size(), 1u);
  const RecCall& c = rec->calls[0];
  EXPECT_EQ(c.v[0].x, -1024 + 50);
  EXPECT_EQ(c.v[0].y, 1023 + 100);
  EXPECT_EQ(c.v[1].x, 49);
  EXPECT_EQ(c.v[1].y, 99);
  // Without a precise record the precise fields mirror the integers.
  EXPECT_EQ(c.v[0].px, float(c.v[0].x));
  EXPECT_EQ(c.v[0].py, float(c.v[0].y));
  EXPECT_EQ(c.v[0].w, 1.0f);
  EXPECT_EQ(c.v[0].precise, 0);
  EXPECT_EQ(c.v[0].tracked, 0);
  EXPECT_EQ(c.s.precise, 0);
}

TEST_F(Gp0Test, TexturedPolygonSetsThePageForLaterPrimitives) {
  // Page word of vertex 1: every upper bit set; only bits 0-8 and 11 may land.
  send({0xE1003000,  // flips on
        0x24808080, vtx(0, 0), 0x12340000 | 0x0201, vtx(8, 0), 0xFFFF0403, vtx(0, 8), 0x0000});
  ASSERT_EQ(rec->calls.size(), 1u);
  const RecCall& p = rec->calls[0];
  EXPECT_EQ(p.s.textured, 1);
  EXPECT_EQ(p.s.page_x, 15 * 64);
  EXPECT_EQ(p.s.page_y, 256);
  EXPECT_EQ(p.s.blend, 3);
  EXPECT_EQ(p.s.depth, 2);
  EXPECT_EQ(p.s.clut_x, (0x1234 & 0x3F) * 16);
  EXPECT_EQ(p.s.clut_y, (0x1234 >> 6) & 0x1FF);
  EXPECT_EQ(p.s.uv_min_u, 0);
  EXPECT_EQ(p.s.uv_max_u, 3);
  EXPECT_EQ(p.s.uv_min_v, 0);
  EXPECT_EQ(p.s.uv_max_v, 4);
  EXPECT_EQ(p.v[1].u, 3);
  EXPECT_EQ(p.v[1].v, 4);

  send({0x65808080, vtx(10, 10), 0x0000, vtx(4, 4)});  // raw textured rectangle
  ASSERT_EQ(rec->calls.size(), 2u);
  const RecCall& r = rec->calls[1];
  EXPECT_EQ(r.s.page_x, 15 * 64);
  EXPECT_EQ(r.s.blend, 3);
  EXPECT_TRUE(r.flip_x);  // flips kept from E1, not bits of the page word
  EXPECT_TRUE(r.flip_y);
  EXPECT_EQ(r.s.raw, 1);
  EXPECT_EQ(r.v[0].r, 128);
  EXPECT_EQ(gpu_status() & 0x7FF, 0x1FFu);  // the page word's dither bit stays out
  EXPECT_EQ(gpu_status() & (1u << 15), 1u << 15);  // page bit 11
}

TEST_F(Gp0Test, TextureDisableStillTakesThePage) {
  gpu_gp1(0x09000001);
  send({0x2C808080, vtx(0, 0), 0, vtx(8, 0), 0x00050000, vtx(0, 8), 0, vtx(8, 8), 0});
  ASSERT_EQ(rec->calls.size(), 2u);
  EXPECT_EQ(rec->calls[0].s.textured, 0);
  EXPECT_EQ(gpu_status() & 0xF, 5u);
}

TEST_F(Gp0Test, RawPolygonColoursAreNeutral) {
  send({0x25102030, vtx(0, 0), 0, vtx(8, 0), 0, vtx(0, 8), 0});
  ASSERT_EQ(rec->calls.size(), 1u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rec->calls[0].v[k].r, 128);
    EXPECT_EQ(rec->calls[0].v[k].b, 128);
  }
}

TEST_F(Gp0Test, QuadDrawsTwoTrianglesInOrder) {
  send({0x38000001, vtx(0, 0), 0x000002, vtx(10, 0), 0x000003, vtx(0, 10), 0x000004,
        vtx(10, 10)});
  ASSERT_EQ(rec->calls.size(), 2u);
  EXPECT_EQ(rec->calls[0].v[0].r, 1);
  EXPECT_EQ(rec->calls[0].v[2].r, 3);
  EXPECT_EQ(rec->calls[1].v[0].r, 2);
  EXPECT_EQ(rec->calls[1].v[2].r, 4);
  EXPECT_EQ(rec->calls[0].s.gouraud, 1);
}

TEST_F(Gp0Test, PolygonsSpanningTooFarAreNotDrawn) {
  // Vertex 3 lies 1,024 pixels from vertex 1: only the first triangle.
  send({0x28000000, vtx(0, 0), vtx(0, 10), vtx(10, 0), vtx(-1024, 0)});
  EXPECT_EQ(rec->calls.size(), 1u);
  rec->calls.clear();
  // 1,023 apart is still drawn; 512 lines apart is not.
  send({0x20000000, vtx(-512, 0), vtx(511, 0), vtx(0, 10)});
  EXPECT_EQ(rec->calls.size(), 1u);
  rec->calls.clear();
  send({0x20000000, vtx(0, -256), vtx(0, 256), vtx(10, 0)});
  EXPECT_EQ(rec->calls.size(), 0u);
  send({0x20000000, vtx(0, -256), vtx(0, 255), vtx(10, 0)});
  EXPECT_EQ(rec->calls.size(), 1u);
}

TEST_F(Gp0Test, BlackShowroomQuadIsDrawnOffTheShowroom) {
  send({0x38000000, vtx(0, 0), 0, vtx(10, 0), 0, vtx(0, 10), 0, vtx(10, 10)});
  EXPECT_EQ(rec->calls.size(), 2u);
}

TEST_F(Gp0Test, Lines) {
  send({0x52000010, vtx(1, 2), 0x00300020, vtx(3, 4)});
  ASSERT_EQ(rec->calls.size(), 1u);
  const RecCall& c = rec->calls[0];
  EXPECT_EQ(c.kind, RecCall::kLine);
  EXPECT_EQ(c.v[0].r, 0x10);
  EXPECT_EQ(c.v[1].r, 0x20);
  EXPECT_EQ(c.v[1].b, 0x30);
  EXPECT_EQ(c.v[1].x, 3);
  EXPECT_EQ(c.s.gouraud, 1);
  EXPECT_EQ(c.s.semi, 1);
  EXPECT_EQ(c.s.textured, 0);
}

TEST_F(Gp0Test, FlatPolylineEndsAtTheTerminator) {
  send({0x48000040, vtx(0, 0), vtx(5, 0), vtx(5, 5), 0x55555555});
  ASSERT_EQ(rec->calls.size(), 2u);
  EXPECT_EQ(rec->calls[1].v[0].x, 5);
  EXPECT_EQ(rec->calls[1].v[1].y, 5);
  EXPECT_EQ(rec->calls[1].v[1].r, 0x40);
  EXPECT_EQ(rec->calls[0].s.gouraud, 0);
  // Any 0x5xxx5xxx word ends it; the next word is a command again.
  send({0x48000000, vtx(0, 0), vtx(1, 1), 0x5ABC5DEF, 0x02000000, 0, 0x00010010});
  EXPECT_EQ(rec->calls.back().kind, RecCall::kFill);
}

TEST_F(Gp0Test, ShadedPolylineTakesAVertexAfterEveryColour) {
  // After a colour word, a terminator-looking word is the vertex.
  send({0x5A000001, vtx(0, 0), 0x000002, 0x50005000 | vtx(3, 0), 0x000003, vtx(7, 7),
        0x55555555, 0x02000000, 0, 0x00010010});
  ASSERT_EQ(rec->calls.size(), 3u);
  const RecCall& a = rec->calls[0];
  EXPECT_EQ(a.kind, RecCall::kLine);
  EXPECT_EQ(a.v[0].r, 1);
  EXPECT_EQ(a.v[1].r, 2);
  EXPECT_EQ(a.v[1].x, 3);
  EXPECT_EQ(a.s.gouraud, 1);
  EXPECT_EQ(a.s.semi, 1);
  EXPECT_EQ(rec->calls[1].v[0].x, 3);
  EXPECT_EQ(rec->calls[1].v[1].r, 3);
  EXPECT_EQ(rec->calls[2].kind, RecCall::kFill);
}

TEST_F(Gp0Test, RectangleSizes) {
  struct Case {
    uint32_t cmd;
    int w, h;
  } cases[] = {{0x68000000, 1, 1}, {0x70000000, 8, 8}, {0x78000000, 16, 16}};
  for (const Case& c : cases) {
    rec->calls.clear();
    send({c.cmd, vtx(3, 4)});
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0].w, c.w);
    EXPECT_EQ(rec->calls[0].h, c.h);
    EXPECT_EQ(rec->calls[0].x, 3);
  }
  rec->calls.clear();
  send({0x66112233, vtx(3, 4), 0x7FC1AB12, 0xFFFFFFFF});  // size word masked to 10 x 9 bits
  ASSERT_EQ(rec->calls.size(), 1u);
  const RecCall& r = rec->calls[0];
  EXPECT_EQ(r.w, 1023);
  EXPECT_EQ(r.h, 511);
  EXPECT_EQ(r.v[0].u, 0x12);
  EXPECT_EQ(r.v[0].v, 0xAB);
  EXPECT_EQ(r.s.clut_x, (0x7FC1 & 0x3F) * 16);
  EXPECT_EQ(r.s.clut_y, (0x7FC1 >> 6) & 0x1FF);
  EXPECT_EQ(r.s.semi, 1);
  EXPECT_EQ(r.s.raw, 0);
  EXPECT_EQ(r.v[0].r, 0x33);
  EXPECT_FALSE(r.flip_x);
}

TEST_F(Gp0Test, FillAlignsToSixteen) {
  send({0x02123456, (0x3FF << 16) | 0x123, (0x3FF << 16) | 0x21});
  ASSERT_EQ(rec->calls.size(), 1u);
  const RecCall& f = rec->calls[0];
  EXPECT_EQ(f.x, 0x120);
  EXPECT_EQ(f.y, 0x1FF);
  EXPECT_EQ(f.w, 0x30);
  EXPECT_EQ(f.h, 0x1FF);
  EXPECT_EQ(f.colour, 0x123456u);
  rec->calls.clear();
  send({0x02000000, 0, 0x3FF});  // 1023 rounds up to 1024
  EXPECT_EQ(rec->calls[0].w, 1024);
}

TEST_F(Gp0Test, CopyTakesPositionsSizeAndMask) {
  send({0xE6000001, 0x80000000, (5 << 16) | 1030, (7 << 16) | 9, (0 << 16) | 0});
  ASSERT_EQ(rec->calls.size(), 1u);
  const RecCall& c = rec->calls[0];
  EXPECT_EQ(c.x, 1030 & 0x3FF);
  EXPECT_EQ(c.y, 5);
  EXPECT_EQ(c.dx, 9);
  EXPECT_EQ(c.dy, 7);
  EXPECT_EQ(c.w, 1024);  // 0 means the largest
  EXPECT_EQ(c.h, 512);
  EXPECT_TRUE(c.set_mask);
  EXPECT_FALSE(c.check_mask);
}

TEST_F(Gp0Test, ThreePixelUploadTakesTwoWords) {
  send({0xA0000000, (20 << 16) | 10, (1 << 16) | 3, 0x22221111, 0x44443333});
  ASSERT_EQ(rec->calls.size(), 1u);
  const RecCall& u = rec->calls[0];
  EXPECT_EQ(u.kind, RecCall::kWrite);
  EXPECT_EQ(u.x, 10);
  EXPECT_EQ(u.y, 20);
  EXPECT_EQ(u.w, 3);
  EXPECT_EQ(u.h, 1);
  EXPECT_EQ(u.pixels, (std::vector<uint16_t>{0x1111, 0x2222, 0x3333}));
  // The next word is a command again.
  send({0x02000000, 0, 0x00010010});
  EXPECT_EQ(rec->calls.back().kind, RecCall::kFill);
  EXPECT_EQ(rec->vram()[20 * 1024 + 12], 0x3333);
  EXPECT_EQ(rec->vram()[20 * 1024 + 13], 0);
}

// A block DMA hands its words over as runs: an image's words go into the
// upload in one piece, up to the end of main RAM and on from its start, and
// the words after the image are commands again.
TEST_F(Gp0Test, BlockDmaUploadWrapsAtTheEndOfRamAndCommandsFollow) {
  const uint32_t words[8] = {0xA0000000, (20 << 16) | 10, (1 << 16) | 3, 0x22221111,
                             0x44443333, 0x02000000, 0, 0x00010010};
  for (uint32_t i = 0; i < 8; ++i) sw(0x80000000 | ((0x1FFFF0 + 4 * i) & 0x1FFFFF), words[i]);
  sw(0x1F8010A0, 0x001FFFF0);          // channel 2: the block's first word
  sw(0x1F8010A4, (1u << 16) | 8);      // one block of eight words
  sw(0x1F8010A8, 0x01000201);          // to the GPU, request mode, started
  ASSERT_EQ(rec->calls.size(), 2u);
  EXPECT_EQ(rec->calls[0].kind, RecCall::kWrite);
  EXPECT_EQ(rec->calls[0].pixels, (std::vector<uint16_t>{0x1111, 0x2222, 0x3333}));
  EXPECT_EQ(rec->calls[1].kind, RecCall::kFill);
  EXPECT_EQ(lw(0x1F8010A0), 0x00000010u);  // on past the wrap
}

TEST_F(Gp0Test, UploadGoesOnAcrossTwoBlockDmas) {
  const uint32_t first[4] = {0xA0000000, (5 << 16) | 7, (2 << 16) | 3, 0x00020001};
  const uint32_t second[2] = {0x00040003, 0x00060005};
  for (uint32_t i = 0; i < 4; ++i) sw(0x80010000 + 4 * i, first[i]);
  for (uint32_t i = 0; i < 2; ++i) sw(0x80020000 + 4 * i, second[i]);
  sw(0x1F8010A0, 0x00010000);
  sw(0x1F8010A4, (1u << 16) | 4);
  sw(0x1F8010A8, 0x01000201);
  EXPECT_TRUE(rec->calls.empty());  // two of the six pixels still to come
  sw(0x1F8010A0, 0x00020000);
  sw(0x1F8010A4, (1u << 16) | 2);
  sw(0x1F8010A8, 0x01000201);
  ASSERT_EQ(rec->calls.size(), 1u);
  EXPECT_EQ(rec->calls[0].w, 3);
  EXPECT_EQ(rec->calls[0].h, 2);
  EXPECT_EQ(rec->calls[0].pixels, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Gp0Test, UploadKeepsTheMaskBits) {
  send({0xE6000003, 0xA0000000, 0, (1 << 16) | 2, 0x00020001});
  ASSERT_EQ(rec->calls.size(), 1u);
  EXPECT_TRUE(rec->calls[0].set_mask);
  EXPECT_TRUE(rec->calls[0].check_mask);
}

TEST_F(Gp0Test, ReadBackThroughGpuread) {
  send({0xA0000000, (3 << 16) | 4, (1 << 16) | 3, 0xBBBBAAAA, 0x0000CCCC});
  send({0xC0000000, (3 << 16) | 4, (1 << 16) | 3});
  EXPECT_EQ(gpu_status() & (1u << 27), 1u << 27);
  EXPECT_EQ(gpu_gpuread(), 0xBBBBAAAAu);
  EXPECT_EQ(gpu_status() & (1u << 27), 1u << 27);
  EXPECT_EQ(gpu_gpuread(), 0x0000CCCCu);  // odd count: the spare pixel is 0
  EXPECT_EQ(gpu_status() & (1u << 27), 0u);
}

TEST_F(Gp0Test, PacketsRunWhileAReadBackIsPending) {
  send({0xC0000000, 0, (2 << 16) | 2});
  send({0x02000000, 0, 0x00010010});
  EXPECT_EQ(rec->calls.back().kind, RecCall::kFill);
  EXPECT_EQ(gpu_status() & (1u << 27), 1u << 27);
}

TEST_F(Gp0Test, WordAddressesTravelWithTheWords) {
  // Block DMA sets the word's address; the packet still runs with it recorded.
  g_dma_word_addr = 0x1000;
  gpu_gp0(0x20000000);
  g_dma_word_addr = 0x1004;
  gpu_gp0(vtx(0, 0));
  g_dma_word_addr = 0;
  send({vtx(4, 0), vtx(0, 4)});
  EXPECT_EQ(rec->calls.size(), 1u);
}

TEST_F(Gp0Test, InterruptCommandRaisesTheGpuInterrupt) {
  uint32_t before = i_stat;
  i_stat &= ~(1u << IRQ_GPU);
  gpu_gp0(0x1F000000);
  EXPECT_TRUE(i_stat & (1u << IRQ_GPU));
  EXPECT_TRUE(gpu_status() & (1u << 24));
  gpu_gp1(0x02000000);
  EXPECT_FALSE(gpu_status() & (1u << 24));
  i_stat = before;
}

TEST(GpuPreciseSteps, LampAnchorKeepsTheShapeAroundThePreciseCorner) {
  RVtx v[4] = {};
  int xs[4] = {10, 20, 10, 20}, ys[4] = {5, 5, 15, 15};
  for (int k = 0; k < 4; ++k) v[k].x = int16_t(xs[k]), v[k].y = int16_t(ys[k]), v[k].px = float(xs[k]), v[k].py = float(ys[k]), v[k].w = 1;
  v[1].px = 20.25f, v[1].py = 4.5f, v[1].w = 300, v[1].precise = 1, v[1].tracked = 1;
  gpu_lamp_anchor(v, 4, 1);
  EXPECT_FLOAT_EQ(v[0].px, 10.25f);
  EXPECT_FLOAT_EQ(v[0].py, 4.5f);
  EXPECT_FLOAT_EQ(v[3].py, 14.5f);
  EXPECT_EQ(v[2].w, 300);
  EXPECT_EQ(v[2].precise, 1);
  EXPECT_EQ(v[2].tracked, 1);

  RVtx u[3] = {};
  u[0].precise = 0;
  gpu_lamp_anchor(u, 3, 0);  // anchor not precise: nothing
  EXPECT_EQ(u[1].precise, 0);
  gpu_lamp_anchor(u, 3, 0xFFFFFFFF);
  EXPECT_EQ(u[1].precise, 0);
}

RVtx pv(int x, int y, float w, bool precise, bool tracked = true) {
  RVtx v{};
  v.x = int16_t(x), v.y = int16_t(y), v.px = float(x), v.py = float(y), v.w = w;
  v.precise = precise, v.tracked = tracked;
  return v;
}

TEST(GpuPreciseSteps, PerspectiveFlag) {
  {  // all precise
    RVtx v[3] = {pv(0, 0, 1, true), pv(10, 0, 2, true), pv(0, 10, 4, true)};
    EXPECT_EQ(gpu_perspective(v, 3, false), 1);
    EXPECT_EQ(gpu_perspective(v, 3, true), 0);  // backdrop never
  }
  {  // fewer than two tracked
    RVtx v[3] = {pv(0, 0, 1, true), pv(10, 0, 2, false, false), pv(0, 10, 4, false, false)};
    EXPECT_EQ(gpu_perspective(v, 3, false), 0);
  }
  {  // two tracked, two precise of four
    RVtx v[4] = {pv(0, 0, 1, true), pv(10, 0, 2, true), pv(0, 10, 4, false, false),
                 pv(5, 5, 1, false, false)};
    EXPECT_EQ(gpu_perspective(v, 4, false), 0);
  }
  {  // 1/w = 1 - 0.05 x - 0.075 y; at (5, 5) it is 0.375
    RVtx v[4] = {pv(0, 0, 1, true), pv(10, 0, 2, true), pv(0, 10, 4, true),
                 pv(5, 5, 1, false)};
    EXPECT_EQ(gpu_perspective(v, 4, false), 1);
    EXPECT_EQ(v[3].precise, 1);
    EXPECT_NEAR(v[3].w, 1 / 0.375, 1e-5);
  }
  {  // at (10, 10) the plane gives 1/w below 0
    RVtx v[4] = {pv(0, 0, 1, true), pv(10, 0, 2, true), pv(0, 10, 4, true),
                 pv(10, 10, 1, false)};
    EXPECT_EQ(gpu_perspective(v, 4, false), 0);
    EXPECT_EQ(v[3].precise, 0);
  }
  {  // 1/w = 1 - 0.02 x: at x 45, w 10 is beyond four times the largest (1.25)
    RVtx v[4] = {pv(0, 0, 1, true), pv(10, 0, 1.25f, true), pv(0, 10, 1, true),
                 pv(45, 0, 1, false)};
    EXPECT_EQ(gpu_perspective(v, 4, false), 0);
  }
  {  // the three precise corners lie on a line
    RVtx v[4] = {pv(0, 0, 1, true), pv(10, 0, 2, true), pv(20, 0, 4, true),
                 pv(5, 5, 1, false)};
    EXPECT_EQ(gpu_perspective(v, 4, false), 0);
  }
}

}  // namespace

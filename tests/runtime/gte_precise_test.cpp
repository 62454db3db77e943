// Geometry correction on top of the GTE's perspective transform: the
// widescreen scale, the far plane, the precise translation and the precise
// records of the screen words.
#include "runtime/gte.h"
#include "runtime/pgxp.h"
#include "tests/kit/guest_kit.h"

#include <vector>

namespace {

constexpr uint32_t kSf = 1u << 19;

uint32_t pack(int lo, int hi) { return (uint32_t(uint16_t(hi)) << 16) | uint16_t(lo); }

class GtePreciseTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    gte_reset();
    for (int i = 0; i < 5; ++i) pgxp_new_frame();
    pgxp_set_ws_scale(1.0);
    pgxp_set_ws_active(false);
  }
  void TearDown() override {
    pgxp_set_ws_scale(1.0);
    pgxp_set_ws_active(false);
    g_gte_far = false;
  }
  void wd(int n, uint32_t v) { gte_mtc2(&g_cpu, n, v); }
  void wc(int n, uint32_t v) { gte_ctc2(&g_cpu, n, v); }
  uint32_t d(int n) { return gte_mfc2(&g_cpu, n); }
  uint32_t cmd(uint32_t w) { return gte_cmd(&g_cpu, w); }
  int sx2() { return int16_t(d(GTE_SXY2)); }
  int sy2() { return int16_t(d(GTE_SXY2) >> 16); }
  void camera(int h, uint32_t ofx = 160u << 16) {
    wc(0, pack(4096, 0));
    wc(2, pack(4096, 0));
    wc(4, 4096);
    wc(GTE_OFX, ofx);
    wc(GTE_OFY, 120u << 16);
    wc(GTE_H, uint32_t(h));
  }
  void at_frame(uint64_t f) { g_cpu.cycles = f * kFrameCycles; }
};

TEST_F(GtePreciseTest, WidescreenScalesAboutTheScreenOffset) {
  camera(100, 0x00A08000);  // OFX 160.5
  wc(GTE_TRZ, 100);         // z = 100 = H: one pixel per unit
  pgxp_set_ws_scale(0.75);
  pgxp_set_ws_active(true);
  wd(GTE_VXY0, pack(0, 0));
  cmd(0x01 | kSf);
  EXPECT_EQ(sx2(), 160);
  EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].x, 160.5f);
  wd(GTE_VXY0, pack(100, 0));
  cmd(0x01 | kSf);
  EXPECT_EQ(sx2(), 235);  // 75 pixels right of the offset
  EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].x, 235.5f);
  EXPECT_EQ(g_gte.sxy_shadow[2].valid, 1);
  pgxp_set_ws_active(false);
  cmd(0x01 | kSf);
  EXPECT_EQ(sx2(), 260);
}

TEST_F(GtePreciseTest, WidescreenScaleAppliesOnlyWhileActive) {
  pgxp_set_ws_scale(0.75);
  EXPECT_EQ(pgxp_ws_scale(), 1.0);
  EXPECT_FALSE(pgxp_ws_active());
  pgxp_set_ws_active(true);
  EXPECT_EQ(pgxp_ws_scale(), 0.75);
  pgxp_set_ws_scale(1.0);
  EXPECT_EQ(pgxp_ws_scale(), 1.0);
}

TEST_F(GtePreciseTest, FarPlaneCompressesDepthWithoutSaturating) {
  struct {
    int32_t z;
    uint32_t sz;
  } cases[] = {{24576, 24576}, {24577, 24576}, {30000, 27839}, {1000000, 32698}, {100000000, 32766}};
  camera(300);
  wc(GTE_DQA, 0x100);
  g_gte_far = true;
  for (auto& k : cases) {
    wc(GTE_TRZ, uint32_t(k.z));
    uint32_t flag = cmd(0x01 | kSf);
    EXPECT_EQ(d(GTE_SZ3), k.sz) << k.z;
    EXPECT_EQ(g_gte.true_z[3], k.z) << k.z;
    EXPECT_EQ(flag & ((1u << 18) | (1u << 17)), 0u) << k.z;
    EXPECT_EQ(sx2(), 160);
  }
  // Beyond the plane the depth cue comes from q = (H << 16) / z: at 30000, q = 655.
  wc(GTE_TRZ, 30000);
  cmd(0x01 | kSf);
  EXPECT_EQ(d(GTE_MAC0), 655u * 0x100);
  EXPECT_EQ(d(GTE_IR0), (655u * 0x100) >> 12);
  EXPECT_EQ(gte_far_sz(24577), 24576);
  // Without the far plane the same depth saturates SZ3 and overflows the division.
  g_gte_far = false;
  wc(GTE_TRZ, 100000000);
  uint32_t flag = cmd(0x01 | kSf);
  EXPECT_EQ(d(GTE_SZ3), 65535u);
  EXPECT_NE(flag & (1u << 18), 0u);
}

TEST_F(GtePreciseTest, FarVertexRecordsItsPreciseProjection) {
  camera(300);
  g_gte_far = true;
  wc(GTE_TRX, 30000);
  wc(GTE_TRZ, 40000);
  cmd(0x01 | kSf);
  // x = 30000 * 300 / 40000 + 160 = 385.
  EXPECT_EQ(sx2(), 385);
  const PgxpVert& r = g_gte.sxy_shadow[2];
  EXPECT_FLOAT_EQ(r.x, 385.0f);
  EXPECT_FLOAT_EQ(r.w, 40000.0f);
  EXPECT_FLOAT_EQ(r.tol, 2.0f);
  EXPECT_EQ(r.valid, 1);
  EXPECT_EQ(r.tracked, 1);
  // Off the screen: SX2 saturates with its flag, the depth still does not.
  wc(GTE_TRX, 4000000);
  uint32_t flag = cmd(0x01 | kSf);
  EXPECT_EQ(sx2(), 1023);
  EXPECT_EQ(flag, (1u << 14) | 0x80000000u);
  EXPECT_EQ(g_gte.sxy_shadow[2].valid, 0);
}

TEST_F(GtePreciseTest, PreciseTranslationLapsesAfterTwoFrames) {
  camera(200);
  const double t[3] = {10.5, 0.0, 1000.0};
  for (int age = 0; age <= 3; ++age) {
    wc(GTE_TRX, 10);
    wc(GTE_TRZ, 1000);
    at_frame(10);
    gte_precise_tr(t);
    at_frame(10 + age);
    cmd(0x01 | kSf);
    // x = (10 + 0.5) * 200 / 1000 + 160 while the translation applies.
    float expect = age <= 2 ? float(10.5 * (200.0 / 1000.0) + 160.0) : float(10.0 * (200.0 / 1000.0) + 160.0);
    EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].x, expect) << "age " << age;
  }
}

TEST_F(GtePreciseTest, PreciseTranslationFollowsTheIntegerOne) {
  camera(200);
  wc(GTE_TRX, 10);
  wc(GTE_TRZ, 1000);
  const double t[3] = {10.0, 0.0, 1250.0};  // 250 deeper than the integer one
  gte_precise_tr(t);
  cmd(0x01 | kSf);
  EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].w, 1250.0f);
  EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].x, float(10.0 * (200.0 / 1250.0) + 160.0));
  EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].tol, float(200.0 / 1250.0 + 1.5));
  // Another TR has no precise translation ...
  wc(GTE_TRX, 11);
  cmd(0x01 | kSf);
  EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].w, 1000.0f);
  // ... and going back to the first finds it again.
  wc(GTE_TRX, 10);
  cmd(0x01 | kSf);
  EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].w, 1250.0f);
}

// With geometry correction off the frame's transforms still record their
// screen words (the GPU's tracked vertices and NCLIP rest on them), but no
// precise translation applies; the setting is taken at the frame's start.
TEST_F(GtePreciseTest, CorrectionOffLeavesOutPreciseTranslations) {
  camera(200);
  wc(GTE_TRX, 10);
  wc(GTE_TRZ, 1000);
  const double t[3] = {10.0, 0.0, 1250.0};
  pgxp_set_precise(false);
  gte_precise_tr(t);
  cmd(0x01 | kSf);  // still the frame that had it on
  EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].w, 1250.0f);
  pgxp_new_frame();
  gte_precise_tr(t);
  cmd(0x01 | kSf);
  const PgxpVert r = g_gte.sxy_shadow[2];
  EXPECT_FLOAT_EQ(r.w, 1000.0f);
  EXPECT_FLOAT_EQ(r.x, float(10.0 * (200.0 / 1000.0) + 160.0));  // 162.0, the integer translation's
  EXPECT_EQ(r.valid, 1);
  EXPECT_EQ(r.tracked, 1);
  EXPECT_EQ(pgxp_lookup_value(d(GTE_SXY2)).seq, r.seq);
  pgxp_set_precise(true);
  pgxp_new_frame();
  gte_precise_tr(t);
  cmd(0x01 | kSf);
  EXPECT_FLOAT_EQ(g_gte.sxy_shadow[2].w, 1250.0f);
}

TEST_F(GtePreciseTest, RtptAfterAFlagRecordsTheRestAsNotValid) {
  camera(200);
  wc(GTE_TRZ, 1000);
  wd(GTE_VXY1, pack(10, 10));
  wd(GTE_VXY2, pack(-10, 20));
  cmd(0x30 | kSf);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g_gte.sxy_shadow[i].valid, 1) << i;
  // The first vertex now saturates IR1 (MAC1 = 40000).
  wd(GTE_VXY0, pack(30000, 0));
  wc(GTE_TRX, 10000);
  cmd(0x30 | kSf);
  for (int i = 0; i < 3; ++i) {
    const PgxpVert& r = g_gte.sxy_shadow[i];
    EXPECT_EQ(r.valid, 0) << i;
    EXPECT_EQ(r.tracked, 1) << i;
    EXPECT_EQ(r.w, 1.0f) << i;
    EXPECT_EQ(r.x, float(int16_t(d(GTE_SXY0 + i)))) << i;
    PgxpVert found = pgxp_lookup_value(d(GTE_SXY0 + i));
    EXPECT_EQ(found.seq, r.seq) << i;
  }
}

TEST_F(GtePreciseTest, RecordsCarryIncreasingSequenceNumbers) {
  camera(200);
  wc(GTE_TRZ, 1000);
  uint32_t before = pgxp_seq();
  cmd(0x30 | kSf);
  EXPECT_EQ(g_gte.sxy_shadow[0].seq, before + 1);
  EXPECT_EQ(g_gte.sxy_shadow[2].seq, before + 3);
}

TEST_F(GtePreciseTest, RecordsAcrossFullLogsAreFoundByTheirWords) {
  // 120 RTPTs make 360 records, past a full log of waiting positions more
  // than once: each answers the next sequence number and is found by its
  // word. Depth 256 with H 256 is one pixel per unit: vertex x = n lands on
  // 160 + n.
  camera(256);
  wc(GTE_TRZ, 256);
  const uint32_t before = pgxp_seq();
  std::vector<uint32_t> words;
  for (int k = 0; k < 120; ++k) {
    for (int i = 0; i < 3; ++i) wd(GTE_VXY0 + 2 * i, pack(3 * k + i, 0));
    cmd(0x30 | kSf);
    for (int i = 0; i < 3; ++i) {
      const uint32_t n = uint32_t(3 * k + i);
      ASSERT_EQ(d(GTE_SXY0 + i), pack(160 + int(n), 120)) << n;
      EXPECT_EQ(g_gte.sxy_shadow[i].seq, before + 1 + n) << n;
      words.push_back(d(GTE_SXY0 + i));
    }
  }
  EXPECT_EQ(pgxp_seq(), before + 360);
  for (uint32_t n = 0; n < words.size(); ++n) {
    EXPECT_TRUE(pgxp_maybe_fresh(words[n])) << n;
    const PgxpVert found = pgxp_lookup_value(words[n]);
    EXPECT_EQ(found.seq, before + 1 + n) << n;
    EXPECT_EQ(found.x, float(160 + n)) << n;
    EXPECT_EQ(found.y, 120.0f) << n;
    EXPECT_EQ(found.w, 256.0f) << n;
    EXPECT_EQ(found.tracked, 1) << n;
  }
}

TEST_F(GtePreciseTest, OrderingTableScale) {
  wc(GTE_ZSF4, 2048);
  EXPECT_EQ(gte_ot_scale(), 2.0);
  wc(GTE_ZSF4, 0);
  EXPECT_EQ(gte_ot_scale(), 0.0);
  wc(GTE_ZSF4, 0xFFFF);
  EXPECT_EQ(gte_ot_scale(), 0.0);
  EXPECT_EQ(gte_far_z0(), 24576.0);
}

}  // namespace

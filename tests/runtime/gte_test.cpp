// GTE registers and commands: hand-worked cases of the coprocessor's rules,
// and the shadows that carry precise positions beside the screen words.
#include "runtime/gte.h"
#include "runtime/pgxp.h"
#include "tests/kit/guest_kit.h"

namespace {

constexpr uint32_t kSf = 1u << 19;
constexpr uint32_t kLm = 1u << 10;

uint32_t pack(int lo, int hi) { return (uint32_t(uint16_t(hi)) << 16) | uint16_t(lo); }

class GteTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    gte_reset();
    for (int i = 0; i < 5; ++i) pgxp_new_frame();  // earlier tests' records lapse
    pgxp_set_ws_active(false);
  }
  uint32_t d(int n) { return gte_mfc2(&g_cpu, n); }
  uint32_t c(int n) { return gte_cfc2(&g_cpu, n); }
  void wd(int n, uint32_t v) { gte_mtc2(&g_cpu, n, v); }
  void wc(int n, uint32_t v) { gte_ctc2(&g_cpu, n, v); }
  uint32_t cmd(uint32_t w) { return gte_cmd(&g_cpu, w); }

  // Identity rotation, the screen centre at (160, 120), projection distance h.
  void camera(int h) {
    wc(0, pack(4096, 0));
    wc(1, 0);
    wc(2, pack(4096, 0));
    wc(3, 0);
    wc(4, 4096);
    wc(GTE_OFX, 160u << 16);
    wc(GTE_OFY, 120u << 16);
    wc(GTE_H, uint32_t(h));
  }
};

TEST_F(GteTest, LeadingBitCountOfLzcs) {
  struct {
    uint32_t v, count;
  } cases[] = {{0, 32}, {0xFFFFFFFF, 32}, {1, 31}, {0xFFFFFFFE, 31}, {0x80000000, 1},
               {0x7FFFFFFF, 1}, {0x00008000, 16}, {0xFFFF0000, 16}};
  for (auto& k : cases) {
    wd(GTE_LZCS, k.v);
    EXPECT_EQ(d(GTE_LZCR), k.count) << std::hex << k.v;
    wd(GTE_LZCR, 5);  // read only
    EXPECT_EQ(d(GTE_LZCR), k.count);
  }
}

TEST_F(GteTest, FlagWriteKeepsBits12To30AndSetsBit31) {
  wc(GTE_FLAG, 0x00002000);
  EXPECT_EQ(c(GTE_FLAG), 0x80002000u);
  wc(GTE_FLAG, 0x00001FFF);  // only bit 12 survives, and it does not count
  EXPECT_EQ(c(GTE_FLAG), 0x00001000u);
  wc(GTE_FLAG, 0x80780000);  // colour bits and IR3 do not count either
  EXPECT_EQ(c(GTE_FLAG), 0x00780000u);
  wc(GTE_FLAG, 0x00800000);
  EXPECT_EQ(c(GTE_FLAG), 0x80800000u);
}

TEST_F(GteTest, SixteenBitRegistersReadBackSignedOrUnsigned) {
  wc(GTE_H, 0xFFFF);
  EXPECT_EQ(c(GTE_H), 0xFFFFFFFFu);  // read back sign-extended ...
  wd(GTE_OTZ, 0x12348000);
  EXPECT_EQ(d(GTE_OTZ), 0x8000u);  // ... OTZ and SZ unsigned
  wd(GTE_SZ1, 0xFFFFFFFF);
  EXPECT_EQ(d(GTE_SZ1), 0xFFFFu);
  wd(GTE_IR2, 0x00018000);
  EXPECT_EQ(d(GTE_IR2), 0xFFFF8000u);
  wd(GTE_VZ1, 0x7FFF);
  EXPECT_EQ(d(GTE_VZ1), 0x7FFFu);
  wc(4, 0x12348765);
  EXPECT_EQ(c(4), 0xFFFF8765u);
  wc(0, 0x12348765);  // packed pairs are kept whole
  EXPECT_EQ(c(0), 0x12348765u);
}

TEST_F(GteTest, IrgbWritesAndOrgbReadsTheColourOfIr) {
  wd(GTE_IRGB, 0x7FFF);  // 31 in all three
  EXPECT_EQ(d(GTE_IR1), 31u << 7);
  EXPECT_EQ(d(GTE_IR3), 31u << 7);
  wd(GTE_IR1, 0xFFFFFF00);  // negative reads as 0
  wd(GTE_IR2, 0x7FFF);      // above 31 << 7 reads as 31
  wd(GTE_IR3, 5 << 7);
  EXPECT_EQ(d(GTE_ORGB), (31u << 5) | (5u << 10));
  EXPECT_EQ(d(GTE_IRGB), d(GTE_ORGB));
  wd(GTE_ORGB, 0);  // ignored
  EXPECT_EQ(d(GTE_IR3), 5u << 7);
}

TEST_F(GteTest, ReciprocalTableEnds) {
  EXPECT_EQ(kGteUnr[0], 0xFF);
  EXPECT_EQ(kGteUnr[256], 0);
  bool overflow = true;
  // z = 100: s = 9, d = 0xC800, table entry 144 = 71, u = 328, u' = 83886.
  EXPECT_EQ(gte_divide(100, 100, &overflow), 0x10000u);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(gte_divide(200, 100, &overflow), 0x1FFFFu);  // H = 2z
  EXPECT_TRUE(overflow);
  EXPECT_EQ(gte_divide(0, 0, &overflow), 0x1FFFFu);
  EXPECT_TRUE(overflow);
  EXPECT_EQ(gte_divide(0, 1, &overflow), 0u);
  EXPECT_FALSE(overflow);
}

TEST_F(GteTest, RtpsWithZeroDepthOverflowsTheDivision) {
  camera(200);
  uint32_t flag = cmd(0x01 | kSf);
  EXPECT_EQ(d(GTE_SZ3), 0u);
  EXPECT_EQ(flag & (1u << 17), 1u << 17);
  EXPECT_EQ(flag & 0x80000000u, 0x80000000u);
  // q = 0x1FFFF: the depth cue is DQB alone here, IR0 = 0.
  EXPECT_EQ(d(GTE_SXY2), pack(160, 120));
}

TEST_F(GteTest, RtpsProjectsAndQueuesDepth) {
  camera(100);
  wc(GTE_TRZ, 100);
  wc(GTE_DQA, uint32_t(-100));
  wc(GTE_DQB, 0x01000000);
  wd(GTE_VXY0, pack(50, -20));
  wd(GTE_VZ0, 0);
  uint32_t flag = cmd(0x01 | kSf);
  EXPECT_EQ(flag, 0u);
  EXPECT_EQ(d(GTE_SZ3), 100u);
  EXPECT_EQ(d(GTE_SXY2), pack(210, 100));  // q = 1.0
  EXPECT_EQ(d(GTE_MAC1), 50u);
  EXPECT_EQ(d(GTE_IR2), uint32_t(-20));
  // MAC0 = 0x10000 * -100 + 0x1000000 = 0x9C0000, IR0 = 0x9C0 = 2496.
  EXPECT_EQ(d(GTE_MAC0), 0x9C0000u);
  EXPECT_EQ(d(GTE_IR0), 2496u);
}

// Each range a perspective transform checks, just inside and just outside,
// with the identity camera of distance h and the vertex (x, y, 0) at depth
// TRZ = z: SX = 160 + x * h / z, SY = 120 + y * h / z.
TEST_F(GteTest, RtpsAtTheEdgesOfEveryRange) {
  struct Case {
    const char* what;
    int h, x, y, z;
    uint32_t lm;
    uint32_t flag;  // FLAG as the rules give it
    int sx, sy;
  };
  const Case cases[] = {
      {"depth just above H/2: no overflow", 200, 0, 0, 101, 0, 0, 160, 120},
      {"depth of exactly H/2: the division overflows", 200, 0, 0, 100, 0, 0x80020000u, 160, 120},
      {"SX at 1023", 100, 863, 0, 100, 0, 0, 1023, 120},
      {"SX at 1024 saturates", 100, 864, 0, 100, 0, 0x80004000u, 1023, 120},
      {"SY at -1024", 100, 0, -1144, 100, 0, 0, 160, -1024},
      {"SY at -1025 saturates", 100, 0, -1145, 100, 0, 0x80002000u, 160, -1024},
      // z = 16384, H = 256: q = 1024 exactly (1/64), SX = 160 + 32767 / 64.
      {"IR1 at 32767", 256, 32767, 0, 16384, 0, 0, 671, 120},
      // X = q * IR1 + OFX takes the saturated IR1: 0.
      {"IR1 below 0 under lm", 100, -1, 0, 100, kLm, 0x81000000u, 160, 120},
      {"depth of 32767: IR3 still fits", 100, 0, 0, 32767, 0, 0, 160, 120},
      {"depth of 32768: IR3 flagged, SZ3 fits", 100, 0, 0, 32768, 0, 0x00400000u, 160, 120},
  };
  for (const Case& k : cases) {
    gte_reset();
    camera(k.h);
    wc(GTE_TRZ, uint32_t(k.z));
    wd(GTE_VXY0, pack(k.x, k.y));
    wd(GTE_VZ0, 0);
    EXPECT_EQ(cmd(0x01 | kSf | k.lm), k.flag) << k.what;
    EXPECT_EQ(int16_t(d(GTE_SXY2)), k.sx) << k.what;
    EXPECT_EQ(int16_t(d(GTE_SXY2) >> 16), k.sy) << k.what;
    EXPECT_EQ(d(GTE_SZ3), uint32_t(k.z)) << k.what;
  }
}

TEST_F(GteTest, Ir3SaturationWithoutFlag22WhileTheDepthFits) {
  camera(200);
  wc(GTE_TRZ, uint32_t(-100));
  uint32_t flag = cmd(0x01 | kSf | kLm);  // IR3 = -100 clamps to 0 under lm
  EXPECT_EQ(d(GTE_IR3), 0u);
  EXPECT_EQ(flag & (1u << 22), 0u);
  EXPECT_NE(flag & (1u << 18), 0u);  // SZ3 below 0 does saturate
  wc(GTE_TRZ, 40000);
  flag = cmd(0x01);  // sf 0: IR3 = 40000 << 12 saturates, and 40000 does not fit 16 bits
  EXPECT_EQ(d(GTE_IR3), 32767u);
  EXPECT_NE(flag & (1u << 22), 0u);
}

TEST_F(GteTest, MvmvaWithFarColourKeepsOnlyTheLastTwoColumns) {
  wc(0, pack(2, 3));  // RT11 2, RT12 3
  wc(1, pack(4, 5));  // RT13 4, RT21 5
  wc(2, pack(6, 7));
  wc(3, pack(8, 9));
  wc(4, 10);
  wc(GTE_RFC, 1000);
  wc(GTE_GFC, 1000);
  wc(GTE_BFC, 1000);
  wd(GTE_VXY0, pack(100, 10));
  wd(GTE_VZ0, 1);
  // mx 0 (RT), vx 0, tx 2 (FC), sf 0.
  uint32_t flag = cmd(0x12 | (0u << 17) | (0u << 15) | (2u << 13));
  EXPECT_EQ(d(GTE_MAC1), uint32_t(3 * 10 + 4 * 1));
  EXPECT_EQ(d(GTE_MAC2), uint32_t(6 * 10 + 7 * 1));
  EXPECT_EQ(d(GTE_MAC3), uint32_t(9 * 10 + 10 * 1));
  EXPECT_EQ(d(GTE_IR1), 34u);
  // 1000 << 12 plus the first column leaves the IR range: flags only.
  EXPECT_EQ(flag, (1u << 24) | (1u << 23) | (1u << 22) | 0x80000000u);
  // The same with no translation uses all three columns.
  cmd(0x12 | (3u << 13));
  EXPECT_EQ(d(GTE_MAC1), uint32_t(2 * 100 + 3 * 10 + 4));
}

TEST_F(GteTest, UnknownCommandOnlyClearsFlag) {
  camera(300);
  wd(GTE_VXY0, pack(7, 8));
  wd(GTE_IR1, 1234);
  wd(GTE_MAC2, 0xDEADBEEF);
  wd(GTE_RGB2, 0x11223344);
  wc(GTE_FLAG, 0xFFFFFFFF);
  uint32_t before_d[32], before_c[31];
  for (int n = 0; n < 32; ++n) before_d[n] = d(n);
  for (int n = 0; n < 31; ++n) before_c[n] = c(n);
  EXPECT_EQ(cmd(0x0000003B), 0u);
  for (int n = 0; n < 32; ++n) EXPECT_EQ(d(n), before_d[n]) << n;
  for (int n = 0; n < 31; ++n) EXPECT_EQ(c(n), before_c[n]) << n;
  EXPECT_EQ(c(GTE_FLAG), 0u);
}

TEST_F(GteTest, NclipTakesThePreciseSignWhenTheIntegerOneIsZero) {
  // Integer corners on one line: determinant 0.
  wd(GTE_SXY0, pack(0, 0));
  wd(GTE_SXY1, pack(10, 0));
  wd(GTE_SXY2, pack(20, 0));
  PgxpVert a, b, e;
  a.x = 0.0f, a.y = 0.0f;
  b.x = 10.0f, b.y = 0.0f;
  e.x = 20.0f, e.y = 0.32f;  // determinant 10 * 0.32 = 3.2
  for (PgxpVert* v : {&a, &b, &e}) v->valid = 1, v->tracked = 1;
  g_gte.sxy_shadow[0] = a, g_gte.sxy_shadow[1] = b, g_gte.sxy_shadow[2] = e;
  EXPECT_EQ(cmd(0x06), 0u);
  EXPECT_EQ(d(GTE_MAC0), 1u);
  // Below 0.5 the integer result stands.
  g_gte.sxy_shadow[2].y = 0.04f;
  cmd(0x06);
  EXPECT_EQ(d(GTE_MAC0), 0u);
  // A negative precise determinant against an integer 0: both not positive.
  g_gte.sxy_shadow[2].y = -0.32f;
  cmd(0x06);
  EXPECT_EQ(d(GTE_MAC0), 0u);
  // Integer positive (10), precise negative: -1, unless a corner is not valid.
  wd(GTE_SXY2, pack(20, 1));
  g_gte.sxy_shadow[0] = a, g_gte.sxy_shadow[1] = b, g_gte.sxy_shadow[2] = e;
  g_gte.sxy_shadow[2].y = -0.32f;
  g_gte.sxy_shadow[1].valid = 0;
  cmd(0x06);
  EXPECT_EQ(d(GTE_MAC0), 10u);
  g_gte.sxy_shadow[1].valid = 1;
  cmd(0x06);
  EXPECT_EQ(d(GTE_MAC0), 0xFFFFFFFFu);
}

TEST_F(GteTest, NclipAndDepthAveragesRecordPolygons) {
  camera(200);
  wc(GTE_TRZ, 1000);
  wd(GTE_VXY0, pack(0, 0));
  wd(GTE_VXY1, pack(200, 0));
  wd(GTE_VXY2, pack(0, 200));
  cmd(0x30 | kSf);
  uint32_t words[3] = {d(GTE_SXY0), d(GTE_SXY1), d(GTE_SXY2)};
  PgxpVert out[3];
  bool found[3];
  EXPECT_EQ(pgxp_poly_lookup(words, 3, out, found), 0);
  cmd(0x06);
  ASSERT_EQ(pgxp_poly_lookup(words, 3, out, found), 3);
  EXPECT_EQ(out[1].seq, g_gte.sxy_shadow[1].seq);
  // A fourth vertex: AVSZ4 records the pushed-out word and SXY0-2.
  wd(GTE_VXY0, pack(200, 200));
  cmd(0x01 | kSf);
  uint32_t quad[4] = {words[0], words[1], words[2], d(GTE_SXY2)};
  EXPECT_EQ(g_gte.out_word, words[0]);
  PgxpVert qo[4];
  bool qf[4];
  EXPECT_LT(pgxp_poly_lookup(quad, 4, qo, qf), 4);
  cmd(0x2E);
  EXPECT_EQ(pgxp_poly_lookup(quad, 4, qo, qf), 4);
  EXPECT_EQ(qo[3].seq, g_gte.sxy_shadow[2].seq);
}

TEST_F(GteTest, ScreenWordWritesTakeTheRecordedShadow) {
  PgxpVert v;
  v.x = 12.25f, v.y = -3.5f, v.w = 800.0f, v.valid = 1, v.tracked = 1;
  uint32_t seq = pgxp_record(12, -4, v);
  wd(GTE_SXY1, pack(12, -4));
  EXPECT_EQ(g_gte.sxy_shadow[1].seq, seq);
  EXPECT_EQ(g_gte.sxy_shadow[1].x, 12.25f);
  wd(GTE_SXY0, pack(1, 1));  // nothing recorded: the empty record
  EXPECT_EQ(g_gte.sxy_shadow[0].tracked, 0);
  // SXYP: the outgoing SXY0 goes to the pushed-out pair.
  wd(GTE_SXYP, pack(12, -4));
  EXPECT_EQ(g_gte.out_word, pack(1, 1));
  EXPECT_EQ(d(GTE_SXY0), pack(12, -4));
  EXPECT_EQ(g_gte.sxy_shadow[0].seq, seq);
  EXPECT_EQ(g_gte.sxy_shadow[2].seq, seq);
  EXPECT_EQ(d(GTE_SXYP), pack(12, -4));
}

TEST_F(GteTest, DepthWritesSetTheTrueDepth) {
  wd(GTE_SZ2, 0x12345);
  EXPECT_EQ(g_gte.true_z[2], 0x2345);
}

TEST_F(GteTest, LoadsAndStoresGoThroughGuestMemory) {
  sw(0x80012340, 0xCAFE1234);
  gte_lwc2(&g_cpu, GTE_RGBC, 0x80012340);
  EXPECT_EQ(d(GTE_RGBC), 0xCAFE1234u);
  sw(0x1F800010, 0x00000555);
  gte_lwc2(&g_cpu, GTE_VZ0, 0x1F800010);
  EXPECT_EQ(d(GTE_VZ0), 0x555u);
  gte_swc2(&g_cpu, GTE_VZ0, 0x80000100);
  EXPECT_EQ(lw(0x80000100), 0x555u);
}

TEST_F(GteTest, ScreenWordStoresRecordTheAddress) {
  camera(200);
  wc(GTE_TRZ, 1000);
  wd(GTE_VXY0, pack(30, 40));
  cmd(0x01 | kSf);
  uint32_t word = d(GTE_SXY2);
  gte_swc2(&g_cpu, GTE_SXY2, 0x80020000);
  EXPECT_EQ(lw(0x80020000), word);
  PgxpVert out;
  ASSERT_TRUE(pgxp_addr_lookup(0x80020000, word, &out));
  EXPECT_EQ(out.seq, g_gte.sxy_shadow[2].seq);
  // A store the isolated cache drops records nothing either.
  g_isolate_cache = 1;
  gte_swc2(&g_cpu, GTE_SXY2, 0x80020020);
  g_isolate_cache = 0;
  EXPECT_EQ(lw(0x80020020), 0u);
  EXPECT_FALSE(pgxp_addr_lookup(0x80020020, word, &out));
  // An untracked shadow is not recorded.
  wd(GTE_SXY0, 0x00050005);
  gte_swc2(&g_cpu, GTE_SXY0, 0x80020010);
  EXPECT_FALSE(pgxp_addr_lookup(0x80020010, 0x00050005, &out));
}

TEST_F(GteTest, ColourCommandsSaturateTheColourFifo) {
  wd(GTE_IR0, 4096);
  wd(GTE_IR1, uint32_t(-16));  // MAC1 = -16 -> red 0, flag 21
  wd(GTE_IR2, 0x1000);         // 4096 >> 4 = 256 -> 255, flag 20
  wd(GTE_IR3, 0x7F0);          // 127
  wd(GTE_RGBC, 0xAB000000);
  wd(GTE_RGB2, 0x00010203);
  uint32_t flag = cmd(0x3D | kSf);
  EXPECT_EQ(d(GTE_RGB2), 0xAB7FFF00u);
  EXPECT_EQ(d(GTE_RGB1), 0x00010203u);
  EXPECT_EQ(flag, (1u << 21) | (1u << 20));  // colour flags do not set bit 31
}

TEST_F(GteTest, MacOverflowOf44BitsWrapsAndFlags) {
  // Twice 2^42 from the products of GPL: beyond 43 bits positive.
  wd(GTE_MAC1, 0x7FFFFFFF);
  wd(GTE_IR0, 0x7FFF);
  wd(GTE_IR1, 0x7FFF);
  uint32_t flag = cmd(0x3E | kSf);  // (0x7FFFFFFF << 12) + 0x3FFF0001
  EXPECT_NE(flag & (1u << 30), 0u);
  EXPECT_NE(flag & 0x80000000u, 0u);
  // Truncated to 44 bits: 0x7FFFFFFF000 + 0x3FFF0001 = 0x8003FFF0001 -> negative.
  int64_t sum = (int64_t(0x7FFFFFFF) << 12) + int64_t(0x7FFF) * 0x7FFF;
  int64_t wrapped = sum - (int64_t(1) << 44);
  EXPECT_EQ(d(GTE_MAC1), uint32_t(wrapped >> 12));
}

// A matrix written whole and then one word at a time: each product reads the
// entries of the words as they stand. With the vector (1, 16, 256) and
// entries below 16, each MAC is its row's entries as three hex digits.
TEST_F(GteTest, AMatrixWordWrittenAloneChangesItsEntriesAndKeepsTheOthers) {
  const int bases[3] = {GTE_RT, GTE_LLM, GTE_LCM};
  for (int mx = 0; mx < 3; ++mx) {
    const int b = bases[mx];
    wc(b + 0, pack(1, 2));  // M11 M12
    wc(b + 1, pack(3, 4));  // M13 M21
    wc(b + 2, pack(5, 6));  // M22 M23
    wc(b + 3, pack(7, 8));  // M31 M32
    wc(b + 4, 9);           // M33
    wc(b + 1, pack(12, 13));
    wc(b + 4, 14);
  }
  wd(GTE_VXY0, pack(1, 16));
  wd(GTE_VZ0, 256);
  for (uint32_t mx = 0; mx < 3; ++mx) {
    cmd(0x12 | (mx << 17) | (0u << 15) | (3u << 13));  // vx 0, no translation, sf 0
    EXPECT_EQ(d(GTE_MAC1), 0xC21u) << mx;              // 1, 2, 12
    EXPECT_EQ(d(GTE_MAC2), 0x65Du) << mx;              // 13, 5, 6
    EXPECT_EQ(d(GTE_MAC3), 0xE87u) << mx;              // 7, 8, 14
  }
  // The rotation's rows as the three-vertex transform takes them: the unit
  // vectors pick its columns, the depths its third row.
  wc(GTE_RT + 3, pack(-30, 40));  // M31 M32 alone
  wc(GTE_TRX, 0);
  wc(GTE_TRY, 0);
  wc(GTE_TRZ, 1000);
  wc(GTE_OFX, 0);
  wc(GTE_OFY, 0);
  wc(GTE_H, 100);
  wd(GTE_VXY0, pack(4096, 0));
  wd(GTE_VZ0, 0);
  wd(GTE_VXY1, pack(0, 4096));
  wd(GTE_VZ1, 0);
  wd(GTE_VXY2, pack(0, 0));
  wd(GTE_VZ2, 4096);
  cmd(0x30 | kSf);
  EXPECT_EQ(d(GTE_SZ1), 970u);   // 1000 + M31
  EXPECT_EQ(d(GTE_SZ2), 1040u);  // 1000 + M32
  EXPECT_EQ(d(GTE_SZ3), 1014u);  // 1000 + M33
  EXPECT_EQ(d(GTE_MAC1), 12u);   // M13
  EXPECT_EQ(d(GTE_MAC2), 6u);    // M23
  EXPECT_EQ(d(GTE_MAC3), 1014u);
}

}  // namespace

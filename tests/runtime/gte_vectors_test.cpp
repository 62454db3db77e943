// The GTE against golden vectors worked out by an independent model of the
// coprocessor's rules (gen_gte_vectors.py beside this file): every command,
// saturation edges, the division table ends, leading-zero counts, the far
// plane and the widescreen projection, the precise positions of the screen
// words and their true depths, random perspective transforms about every
// edge of their ranges, and the register read-back rules.
#include "runtime/gte.h"
#include "runtime/pgxp.h"
#include "tests/kit/guest_kit.h"

#include <cstring>
#include <string>

namespace {

#include "tests/runtime/gte_vectors.inc"

// The table stores a 64-bit double as two 32-bit words, low word first. memcpy carries the bit
// pattern over unchanged, where a numeric cast would convert the value.
double bits_to_double(uint32_t lo, uint32_t hi) {
  uint64_t b = uint64_t(hi) << 32 | lo;
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// Shadows are compared as bits, so 0.0 and -0.0 count as different and a result one rounding step
// off still fails.
uint32_t float_bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Indexed by data register number and used only in failure messages, so the order must follow the
// numbering.
const char* const kDataNames[32] = {"VXY0", "VZ0", "VXY1", "VZ1", "VXY2", "VZ2", "RGBC", "OTZ",
                                    "IR0", "IR1", "IR2", "IR3", "SXY0", "SXY1", "SXY2", "SXYP",
                                    "SZ0", "SZ1", "SZ2", "SZ3", "RGB0", "RGB1", "RGB2", "RES1",
                                    "MAC0", "MAC1", "MAC2", "MAC3", "IRGB", "ORGB", "LZCS", "LZCR"};

class GteVectors : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    gte_reset();
  }
  // Each vector sets these three globals, and the last one's values would otherwise carry over
  // into later tests.
  void TearDown() override {
    pgxp_set_ws_scale(1.0);
    pgxp_set_ws_active(false);
    g_gte_far = false;
  }
};

TEST_F(GteVectors, EveryVectorMatchesTheModel) {
  // One cursor walks the whole table, so every read must advance p by exactly what it consumed. A
  // record holds the write count, the register writes, ten words of settings, the command count
  // and commands, 32 data and 32 control registers, four shadows of six words and four depths of
  // two.
  const uint32_t* p = kGteVectorWords;
  int failures = 0;
  for (int v = 0; v < kGteVectorCount; ++v) {
    const std::string name = kGteVectorNames[v];
    gte_reset();
    for (int i = 0; i < 5; ++i) pgxp_new_frame();  // nothing earlier is fresh
    uint32_t writes = *p++;
    // w keeps the start of the writes while p moves past them: the settings stored behind the
    // writes must be in force before the writes are replayed.
    const uint32_t* w = p;
    p += 2 * writes;
    double ws = bits_to_double(p[0], p[1]);
    bool far = p[2] != 0, has_tr = p[3] != 0;
    double tr[3] = {bits_to_double(p[4], p[5]), bits_to_double(p[6], p[7]), bits_to_double(p[8], p[9])};
    p += 10;
    pgxp_set_ws_scale(ws);
    pgxp_set_ws_active(true);
    g_gte_far = far;
    for (uint32_t i = 0; i < writes; ++i) {
      uint32_t reg = w[2 * i] & 0xFF, value = w[2 * i + 1];
      // The low byte is the register number; anything above it selects a control register, so
      // 0x105 is control 5 and 0x005 is data 5.
      if (w[2 * i] >> 8)
        gte_ctc2(&g_cpu, int(reg), value);
      else
        gte_mtc2(&g_cpu, int(reg), value);
    }
    if (has_tr) gte_precise_tr(tr);
    uint32_t cmds = *p++;
    for (uint32_t i = 0; i < cmds; ++i) {
      uint32_t flag = gte_cmd(&g_cpu, *p++);
      EXPECT_EQ(flag, gte_cfc2(&g_cpu, GTE_FLAG)) << name;
    }
    int before = ::testing::Test::HasFailure() ? 1 : 0;
    for (int n = 0; n < 32; ++n) EXPECT_EQ(gte_mfc2(&g_cpu, n), p[n]) << name << ": data " << kDataNames[n];
    p += 32;
    for (int n = 0; n < 32; ++n) EXPECT_EQ(gte_cfc2(&g_cpu, n), p[n]) << name << ": control " << n;
    p += 32;
    // Slots 0 to 2 are the shadows of SXY0 to SXY2, and slot 3 is the one pushed out of the queue.
    for (int s = 0; s < 4; ++s) {
      const PgxpVert& r = s < 3 ? g_gte.sxy_shadow[s] : g_gte.out_shadow;
      const std::string slot = name + ": shadow " + std::to_string(s);
      EXPECT_EQ(float_bits(r.x), p[0]) << slot << " x " << r.x;
      EXPECT_EQ(float_bits(r.y), p[1]) << slot << " y " << r.y;
      EXPECT_EQ(float_bits(r.w), p[2]) << slot << " w " << r.w;
      EXPECT_EQ(float_bits(r.tol), p[3]) << slot << " tol " << r.tol;
      EXPECT_EQ(r.valid, p[4]) << slot << " valid";
      EXPECT_EQ(r.tracked, p[5]) << slot << " tracked";
      p += 6;
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(uint64_t(g_gte.true_z[i]), uint64_t(p[1]) << 32 | p[0]) << name << ": true depth " << i;
      p += 2;
    }
    if (::testing::Test::HasFailure() && !before && ++failures > 10) FAIL() << "too many failing vectors";
  }
  // Ending exactly at the end of the array shows that the record layout and the vector count agree
  // with the table.
  EXPECT_EQ(p, kGteVectorWords + sizeof kGteVectorWords / sizeof kGteVectorWords[0]);
}

}  // namespace

// The race's sky on synthetic data: the renderer's fate of every polygon of
// two generated meshes against the model (gen_sky_vectors.py), its limits by
// hand with an unturned view at depth H (a point (x, y, H) lands on
// (OFX + x, OFY - y)), its switch and a damaged file; the horizon fill's
// sixteen codes through a plausible case table (planted here, synthetic),
// a level race camera and the mirror's entry; the sky routine's lists and
// calls; each stub by preservation level.
#include "enhance/exec_state.h"
#include "enhance/ta_race_view.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_image.h"
#include "game/tamain/scene/scene_cells.h"
#include "race_sky_test.routines.h"
#include "runtime/gte.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/maths/math_kit.h"
#include "tests/game/tamain/scene/sky_kit.h"

#include <map>
#include <vector>

namespace {

#include "tests/game/tamain/scene/sky_vectors.inc"

constexpr uint32_t kPw = kPolyWork;
constexpr uint32_t kSky = 0x80140000;      // SkyData
constexpr uint32_t kCam = 0x80130000;      // the view's CameraRecord
constexpr uint32_t kOt = 0x80120000;       // the sky's two entries
constexpr uint32_t kPackets = 0x80180000;  // the primitive buffer
constexpr uint32_t kWriteCell = kPrimBuffer + 4;
constexpr uint32_t kEnd = 0x00FFFFFF;
constexpr uint32_t kAbove = 0x20302010, kBelow = 0x20605040;  // the fill's colour words

constexpr uint8_t kPoints[8] = {3, 4, 3, 4, 3, 4, 3, 4};
constexpr uint8_t kWords[8] = {4, 5, 6, 8, 7, 9, 9, 12};
constexpr uint32_t kRecordBytes[8] = {28, 32, 36, 44, 40, 48, 48, 60};
constexpr bool kShaded[8] = {false, false, true, true, false, false, true, true};
constexpr bool kTextured[8] = {false, false, false, false, true, true, true, true};
// Packet offsets of the screen, colour and texture words by vertex.
constexpr uint8_t kScreenAt[8][4] = {{8, 12, 16}, {8, 12, 16, 20}, {8, 16, 24}, {8, 16, 24, 32},
                                     {8, 16, 24}, {8, 16, 24, 32}, {8, 20, 32}, {8, 20, 32, 44}};
constexpr uint8_t kColourAt[8][4] = {{}, {}, {4, 12, 20}, {4, 12, 20, 28}, {}, {}, {4, 16, 28}, {4, 16, 28, 40}};
constexpr uint8_t kTextureAt[8][4] = {{}, {}, {}, {}, {12, 20, 28}, {12, 20, 28, 36}, {12, 24, 36},
                                      {12, 24, 36, 48}};

// A polygon of a synthetic sky: kind, vertex indices, flags byte.
struct Poly {
  uint8_t kind;
  uint16_t index[4];
  uint8_t flags;
};

// What a kernel was handed.
struct Handed {
  int kernel;
  uint32_t entry, start, cmd, count, palette, page;
  uint32_t pos[4], z[4], colour[4], u[4], v[4];
};

std::vector<uint32_t> chain(uint32_t entry, uint32_t stop) {
  std::vector<uint32_t> v;
  for (uint32_t a = lw(entry) & kEnd; a != (stop & kEnd) && a != kEnd && v.size() < 100000; a = lw(0x80000000 | a) & kEnd)
    v.push_back(0x80000000 | a);
  return v;
}

class SkyTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    guest_reset(KitReset::kAsMain);
    ta_sky_exec();
    g_original_game = 0;
    saved_mirror = g_cfg.full_mirror;
    fresh();
  }
  void TearDown() override {
    g_original_game = 0;
    g_cfg.full_mirror = saved_mirror;
    ta_sky_exec();
    LibTest::TearDown();
  }

  // An empty sky table, packet buffer and kernel record.
  void fresh() {
    handed.clear();
    sw(kOt, kEnd);
    sw(kOt + 4, kOt & kEnd);
    sw(kWriteCell, kPackets);
    sw(kPw + kPwSkyEntry, kOt);
    sw(kPw + kPwCamera, kCam);
    sw(kSkyModelCell, kSky);
  }

  // A view of the rotation `rot` (stored unnegated, as the view set-up
  // leaves it), the projection in the GTE as the scene loads it.
  static void set_view(const int16_t* rot, uint16_t h, int32_t ofx, int32_t ofy, int16_t w, int16_t ht) {
    for (uint32_t i = 0; i < 9; ++i) sh(kPw + kPwViewRot + 2 * i, uint32_t(rot[i]));
    sh(kPw + kPwWidth, uint32_t(w));
    sh(kPw + kPwHeight, uint32_t(ht));
    gte_ctc2(&g_cpu, GTE_H, h);
    gte_ctc2(&g_cpu, GTE_OFX, uint32_t(ofx));
    gte_ctc2(&g_cpu, GTE_OFY, uint32_t(ofy));
  }

  // The sky file: vertices, then list 0 and list 1 with the same polygons;
  // every packet word a marker of its polygon and place. The polygons'
  // record addresses in list `list`.
  std::vector<uint32_t> put_sky(const std::vector<std::array<int16_t, 3>>& verts, const std::vector<Poly>& polys,
                                uint32_t list = 0) {
    sw(kSky + kSkyFillAbove, kAbove);
    sw(kSky + kSkyFillBelow, kBelow);
    sw(kSky + kSkyVertices, kSky + kSkyVertexData);
    sw(kSky + kSkyVertexCount, uint32_t(verts.size()));
    uint16_t counts[8] = {};
    for (const Poly& p : polys) ++counts[p.kind];
    for (uint32_t k = 0; k < 8; ++k) sh(kSky + kSkyCounts + 2 * k, counts[k]);
    uint32_t at = kSky + kSkyVertexData;
    for (const auto& v : verts) {
      put_s16(at, {v[0], v[1], v[2], 0x5555});
      at += 8;
    }
    std::vector<uint32_t> records;
    for (uint32_t l = 0; l < 2; ++l) {
      sw(kSky + kSkyLists + 4 * l, at);
      for (uint32_t k = 0; k < 8; ++k)
        for (uint32_t i = 0; i < polys.size(); ++i) {
          const Poly& p = polys[i];
          if (p.kind != k) continue;
          if (l == list) records.push_back(at);
          sw(at, p.index[0] | uint32_t(p.index[1]) << 12 | uint32_t(p.flags) << 24);
          sw(at + 4, p.index[2] | uint32_t(p.index[3]) << 12);
          sw(at + 8, uint32_t(kWords[k]) << 24 | 0x00ABCDEF);
          for (uint32_t w = 4; w < 4u + 4 * kWords[k]; w += 4)
            sw(at + 8 + w, 0x30000000 | (l << 20) | (i << 8) | w | (w == 4 ? 0 : 0x00808000));
          at += kRecordBytes[k];
        }
    }
    return records;
  }

  // Kernels that note what they were handed and write 16 bytes.
  void watch_kernels() {
    auto take = [this](int kernel) {
      return [this, kernel](CPU*) {
        Handed h{};
        h.kernel = kernel;
        h.entry = lw(kPw + kPwEntry);
        h.start = lw(kPw + kPwChainFirst);
        h.cmd = lw(kPw + kPwCmd);
        h.count = lhu(kPw + kPwClipCount);
        h.palette = lhu(kPw + kPwPalette);
        h.page = lhu(kPw + kPwPage);
        for (uint32_t s = 0; s < 4; ++s) {
          const uint32_t slot = kPw + kPwClipSlots + kCsSize * s;
          h.pos[s] = lw(slot + kCsPos);
          h.z[s] = lw(slot + kCsPos + 4);
          h.colour[s] = lw(slot + kCsColour);
          h.u[s] = lhu(slot + kCsU);
          h.v[s] = lhu(slot + kCsV);
        }
        handed.push_back(h);
        sw(kPw + kPwChainEnd, h.start + 16);
      };
    };
    shaded_tex.reset();  // one recorder a slot: the last made goes first
    tex.reset();
    shaded.reset();
    flat.reset();
    flat = std::make_unique<StandIn>(TA_SLOT(tamain_80068c78), take(0));
    shaded = std::make_unique<StandIn>(TA_SLOT(tamain_8006921c), take(1));
    tex = std::make_unique<StandIn>(TA_SLOT(tamain_8006a67c), take(2));
    shaded_tex = std::make_unique<StandIn>(TA_SLOT(tamain_8006982c), take(3));
  }

  std::vector<Handed> handed;
  std::unique_ptr<StandIn> flat, shaded, tex, shaded_tex;
  uint8_t saved_mirror = 0;
};

int kernel_of(int kind) {
  constexpr int k[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  return k[kind];
}

// ---------------------------------------------------------------------------
// The renderer against the model

class SkyModelTest : public SkyTest, public ::testing::WithParamInterface<int> {};

TEST_P(SkyModelTest, EveryPolygonIsDroppedWrittenOrHandedOnAsTheModelSays) {
  const SkyScene& sc = kSkyScenes[GetParam()];
  std::vector<std::array<int16_t, 3>> verts;
  for (uint32_t i = 0; i < sc.vert_count; ++i) verts.push_back({sc.verts[i][0], sc.verts[i][1], sc.verts[i][2]});
  std::vector<Poly> polys;
  for (uint32_t i = 0; i < sc.poly_count; ++i) {
    const SkyPoly& p = sc.polys[i];
    polys.push_back({p.kind, {p.index[0], p.index[1], p.index[2], p.index[3]}, p.flags});
  }
  const std::vector<uint32_t> records = put_sky(verts, polys, 1);
  std::vector<std::vector<uint32_t>> before;
  for (uint32_t i = 0; i < records.size(); ++i) before.push_back(guest_words(records[i], kRecordBytes[polys[i].kind] / 4));
  set_view(sc.rot, sc.h, sc.ofx, sc.ofy, sc.width, sc.height);
  watch_kernels();

  guest_call(tamain_8001a758, {kPw, 1});

  std::vector<uint32_t> want[2];  // by entry, in drawing order
  size_t clipped = 0;
  for (uint32_t i = 0; i < records.size(); ++i) {
    const SkyPoly& m = sc.polys[i];
    const uint32_t p = records[i] + 8, n = kPoints[m.kind];
    const uint32_t entry = kOt + ((m.flags & 1) ? 0 : 4);
    std::vector<uint32_t> after = guest_words(records[i], kRecordBytes[m.kind] / 4);
    if (m.action == 1) {
      for (uint32_t k = 0; k < n; ++k) EXPECT_EQ(lw(p + kScreenAt[m.kind][k]), m.screen[k]) << i << " " << k;
      EXPECT_EQ(lw(p) >> 24, kWords[m.kind]) << i;  // only the link changes in the tag
      want[entry == kOt ? 0 : 1].insert(want[entry == kOt ? 0 : 1].begin(), p);
      continue;
    }
    EXPECT_EQ(after, before[i]) << "polygon " << i << " is left as it was";
    if (m.action != 2) continue;
    ASSERT_LT(clipped, handed.size()) << i;
    const Handed& h = handed[clipped++];
    EXPECT_EQ(h.kernel, kernel_of(m.kind)) << i;
    EXPECT_EQ(h.entry, entry) << i;
    EXPECT_EQ(h.start, kPackets + 16 * (clipped - 1)) << i;
    EXPECT_EQ(h.count, n) << i;
    EXPECT_EQ(h.cmd, lw(p + 4)) << i;
    const uint8_t order[4] = {0, 1, n == 4 ? uint8_t(3) : uint8_t(2), 2};
    for (uint32_t s = 0; s < n; ++s) {
      const uint32_t vtx = m.index[order[s]];
      EXPECT_EQ(h.pos[s], uint32_t(uint16_t(sc.verts[vtx][0])) | uint32_t(uint16_t(sc.verts[vtx][1])) << 16) << i;
      EXPECT_EQ(int32_t(h.z[s]), sc.verts[vtx][2]) << i;
      if (kShaded[m.kind]) {
        EXPECT_EQ(h.colour[s], lw(p + kColourAt[m.kind][order[s]])) << i;
      }
      if (kTextured[m.kind]) {
        const uint32_t t = lw(p + kTextureAt[m.kind][order[s]]);
        EXPECT_EQ(h.u[s], (t & 0xFF) * 128 + 64) << i;
        EXPECT_EQ(h.v[s], ((t >> 8) & 0xFF) * 128 + 64) << i;
      }
    }
    if (kTextured[m.kind]) {
      EXPECT_EQ(h.palette, lw(p + kTextureAt[m.kind][0]) >> 16) << i;
      EXPECT_EQ(h.page, lw(p + kTextureAt[m.kind][1]) >> 16) << i;
    }
  }
  EXPECT_EQ(clipped, handed.size());
  EXPECT_EQ(chain(kOt, 0), want[0]);
  EXPECT_EQ(chain(kOt + 4, kOt), want[1]);
  EXPECT_EQ(lw(kWriteCell), kPackets + 16 * clipped);
  EXPECT_EQ(lw(kPw + kPwSkyPackets), kPackets + 16 * clipped);
  EXPECT_EQ(lw(kPw + kPwSkyVertices), kSky + kSkyVertexData);
  // The GTE keeps the view with its middle row negated, and no translation.
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_RT + 0), uint32_t(uint16_t(sc.rot[0])) | uint32_t(uint16_t(sc.rot[1])) << 16);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_RT + 1), uint32_t(uint16_t(sc.rot[2])) | uint32_t(uint16_t(-sc.rot[3])) << 16);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gte_cfc2(&g_cpu, GTE_TRX + i), 0u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(lw(kPw + kPwRotCopy + 4 * i), gte_cfc2(&g_cpu, GTE_RT + int(i)));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SkyModelTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "ShortLens" : "LongLens"; });

// ---------------------------------------------------------------------------
// The renderer's limits by hand

constexpr int16_t kUnturned[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};

// The case: polygons with vertices (x, y) at depth `z`, one lens; what
// happens to each.
struct Limit {
  const char* what;
  uint16_t h;
  uint8_t kind;
  std::vector<std::array<int16_t, 3>> verts;
  int action;  // 0 dropped, 1 linked, 2 to the kernel
};

TEST_F(SkyTest, LimitsOfTheDirectWriteAndOfTheKernels) {
  const Limit cases[] = {
      {"short lens, in error", 256, 0, {{10, 10, 0}, {20, 10, 256}, {10, 20, 256}}, 0},
      {"short lens, right of the view", 256, 0, {{500, 10, 256}, {600, 10, 256}, {500, -50, 256}}, 1},
      {"short lens, below the view", 256, 1, {{10, -400, 256}, {50, -400, 256}, {10, -450, 256}, {50, -450, 256}}, 1},
      {"short lens, left of the view", 256, 0, {{-10, 10, 256}, {-20, 10, 256}, {-10, -50, 256}}, 0},
      {"long lens, 1,100 wide", 1024, 0, {{-500, -10, 1024}, {600, -10, 1024}, {0, -60, 1024}}, 2},
      {"long lens, 1,000 wide", 1024, 0, {{-400, -10, 1024}, {600, -10, 1024}, {0, -60, 1024}}, 1},
      {"long lens, 520 high", 1024, 0, {{10, 0, 1024}, {20, 0, 1024}, {10, -520, 1024}}, 2},
      {"long lens, max x = width + 1", 1024, 1, {{10, -10, 1024}, {321, -10, 1024}, {10, -50, 1024}, {321, -50, 1024}}, 2},
      {"long lens, max x = width", 1024, 1, {{10, -10, 1024}, {320, -10, 1024}, {10, -50, 1024}, {320, -50, 1024}}, 1},
      {"long lens, min x = -1", 1024, 1, {{-1, -10, 1024}, {30, -10, 1024}, {-1, -50, 1024}, {30, -50, 1024}}, 2},
      {"long lens, max y = height + 1", 1024, 1, {{10, -10, 1024}, {30, -10, 1024}, {10, -241, 1024}, {30, -241, 1024}}, 2},
      {"long lens, wholly right", 1024, 1, {{320, -10, 1024}, {330, -10, 1024}, {320, -50, 1024}, {330, -50, 1024}}, 0},
      {"long lens, wholly above", 1024, 0, {{10, 0, 1024}, {20, 0, 1024}, {10, 10, 1024}}, 0},
      {"long lens, in error but in view", 1024, 0, {{10, -10, 0}, {20, -10, 1024}, {10, -20, 1024}}, 2},
  };
  for (const Limit& c : cases) {
    fresh();
    const bool quad = kPoints[c.kind] == 4;
    const std::vector<uint32_t> records =
        put_sky(c.verts, {{c.kind, {0, 1, 2, uint16_t(quad ? 3 : 0)}, 0}});
    set_view(kUnturned, c.h, 0, 0, 320, 240);
    watch_kernels();
    guest_call(tamain_8001a758, {kPw, 0});
    const uint32_t p = records[0] + 8;
    EXPECT_EQ(chain(kOt + 4, kOt), c.action == 1 ? std::vector<uint32_t>{p} : std::vector<uint32_t>{}) << c.what;
    EXPECT_EQ(handed.size(), c.action == 2 ? 1u : 0u) << c.what;
    for (uint32_t k = 0; c.action == 1 && k < kPoints[c.kind]; ++k) {
      const uint32_t want = uint32_t(uint16_t(c.verts[k][0])) | uint32_t(uint16_t(-c.verts[k][1])) << 16;
      EXPECT_EQ(lw(p + kScreenAt[c.kind][k]), want) << c.what << " " << k;
    }
  }
}

TEST_F(SkyTest, FlagBitZeroTakesEntryZeroAndAnEmptyKindTakesNoRoom) {
  // A flat triangle in entry 0, then (no flat quadrilaterals) a shaded
  // triangle in entry 1 right after it in the list.
  const std::vector<uint32_t> records =
      put_sky({{10, -10, 256}, {40, -10, 256}, {10, -40, 256}}, {{0, {0, 1, 2, 0}, 1}, {2, {0, 1, 2, 0}, 0}});
  EXPECT_EQ(records[1], records[0] + 28);
  set_view(kUnturned, 256, 0, 0, 320, 240);
  guest_call(tamain_8001a758, {kPw, 0});
  EXPECT_EQ(chain(kOt, 0), std::vector<uint32_t>{records[0] + 8});
  EXPECT_EQ(chain(kOt + 4, kOt), std::vector<uint32_t>{records[1] + 8});
  EXPECT_EQ(lw(records[1] + 8 + 16), 40u | uint32_t(10) << 16);  // the shaded kind's second screen word: (40, 10)
}

TEST_F(SkyTest, TheSwitchLeavesEverythingAsItWas) {
  put_sky({{10, -10, 256}, {40, -10, 256}, {10, -40, 256}}, {{0, {0, 1, 2, 0}, 0}});
  set_view(kUnturned, 256, 0, 0, 320, 240);
  gte_ctc2(&g_cpu, GTE_TRX, 77);
  sb(kNoSky, 1);
  const std::vector<uint32_t> pw = guest_words(kPw, 256), sky = guest_words(kSky, 64);
  guest_call(tamain_8001a758, {kPw, 0});
  EXPECT_EQ(guest_words(kPw, 256), pw);
  EXPECT_EQ(guest_words(kSky, 64), sky);
  EXPECT_EQ(lw(kOt + 4), kOt & kEnd);
  EXPECT_EQ(lw(kWriteCell), kPackets);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_TRX), 77u);
}

TEST_F(SkyTest, ADamagedFileReadsOnlyGuestMemory) {
  // Every count at its largest and the first records naming vertex 4,095:
  // the walk runs through 22 MB of records (beyond RAM, read as the bus
  // answers) and every vertex it finds is the eye itself, so nothing is
  // drawn and nothing written.
  constexpr uint32_t kHigh = 0x801E0000;
  sw(kSkyModelCell, kHigh);
  sw(kHigh + kSkyVertices, kHigh + kSkyVertexData);
  sw(kHigh + kSkyVertexCount, 0);
  sw(kHigh + kSkyLists, kHigh + kSkyVertexData);
  for (uint32_t k = 0; k < 8; ++k) sh(kHigh + kSkyCounts + 2 * k, 0xFFFF);
  for (uint32_t r = 0; r < 16; ++r) {
    sw(kHigh + kSkyVertexData + 8 * r, 0x00FFFFFF);
    sw(kHigh + kSkyVertexData + 8 * r + 4, 0x00FFFFFF);
  }
  set_view(kUnturned, 256, 160 << 16, 104 << 16, 320, 240);
  guest_call(tamain_8001a758, {kPw, 0});
  EXPECT_EQ(lw(kWriteCell), kPackets);
  EXPECT_EQ(lw(kOt + 4), kOt & kEnd);
}

// ---------------------------------------------------------------------------
// The horizon fill

// A fill packet as read back: its words after the tag.
std::vector<std::vector<uint32_t>> fill_packets(uint32_t entry, uint32_t stop) {
  std::vector<std::vector<uint32_t>> out;
  for (uint32_t p : chain(entry, stop)) {
    const uint32_t n = lw(p) >> 24;
    out.push_back(guest_words(p + 4, n));
  }
  return out;
}

enum Pt { C0, C1, C2, C3, EL, ET, ER, EB };
uint32_t pt_word(int p) { return 0x00100010u * uint32_t(p + 1) + 0x00010000u; }  // distinct and plausible

TEST_F(SkyTest, EachCornerCodeGivesItsLayoutInItsColours) {
  plant_fill_cases();
  put_sky({}, {});
  for (int p = 0; p < 8; ++p) sw(kCam + kCamCorners + 4 * uint32_t(p), pt_word(p));
  struct Piece {
    bool quad, x;
    std::vector<int> at;
  };
  const std::map<int, std::vector<Piece>> layouts = {
      {0, {{true, true, {C0, C1, C2, C3}}}},
      {1, {{false, false, {C0, EL, ET}}, {false, true, {ET, C1, C3}}, {true, true, {ET, EL, C3, C2}}}},
      {2, {{false, false, {ET, C1, ER}}, {false, true, {ET, C0, C2}}, {true, true, {ET, ER, C2, C3}}}},
      {3, {{true, false, {EL, C0, ER, C1}}, {true, true, {EL, C2, ER, C3}}}},
      {4, {{false, false, {EB, C2, EL}}, {false, true, {EB, C0, EL}}, {true, true, {EB, C0, C3, C1}}}},
      {5, {{true, false, {ET, C0, EB, C2}}, {true, true, {ET, C1, EB, C3}}}},
      {7, {{false, true, {EB, ER, C3}}, {false, false, {EB, ER, C1}}, {true, false, {EB, C1, C2, C0}}}},
      {6, {}}};
  for (uint32_t code = 0; code < 16; ++code) {
    sw(kOt + 4, kOt & kEnd);
    sw(kWriteCell, kPackets);
    StandIn horizon(TA_SLOT(tamain_8006a368), code);
    guest_call(tamain_8001a0e0_orig, {kPw});
    const int layout = int(code < 8 ? code : 15 - code);
    const uint32_t x = code >= 8 ? kAbove : kBelow, y = code >= 8 ? kBelow : kAbove;
    std::vector<std::vector<uint32_t>> want;
    uint32_t bytes = 0;
    for (const Piece& piece : layouts.at(layout)) {
      const uint32_t colour = piece.x ? x : y;
      std::vector<uint32_t> words = {piece.quad ? colour | 0x08000000 : colour & ~0x08000000u};
      for (int a : piece.at) words.push_back(pt_word(a));
      want.insert(want.begin(), words);  // linked last, drawn first
      bytes += piece.quad ? 24 : 20;
    }
    EXPECT_EQ(fill_packets(kOt + 4, kOt), want) << code;
    EXPECT_EQ(lw(kWriteCell), kPackets + bytes) << code;
    EXPECT_EQ(lw(kOt), kEnd) << code;
    ASSERT_EQ(horizon.calls().size(), 1u);
    EXPECT_EQ(horizon.calls()[0][0], kCam);
    EXPECT_EQ(horizon.calls()[0][1], kPw + kPwHorizon);
  }
}

TEST_F(SkyTest, ALevelRaceCameraSplitsTheViewAtTheHorizon) {
  plant_fill_cases();
  put_sky({}, {});
  // The race camera's view: 320 x 240, centre (160, 104), lens 164.
  put_s16(kCam, {0, 0, 320, 240, 160, 104, 164, 48, 32});
  guest_call(tamain_8006b3c0, {kCam});
  for (uint32_t i = 0; i < 9; ++i) sh(kPw + kPwViewRot + 2 * i, uint32_t(kUnturned[i]));
  guest_call(tamain_8001a0e0_orig, {kPw});
  EXPECT_EQ(s16_at(kPw + kPwHorizon), 0);
  EXPECT_EQ(s16_at(kPw + kPwHorizon + 2), 4096);
  EXPECT_EQ(s16_at(kPw + kPwHorizon + 4), 0);
  EXPECT_EQ(s16_at(kCam + kCamHorizonLeft + 2), 104);
  EXPECT_EQ(s16_at(kCam + kCamHorizonRight + 2), 104);
  auto at = [](int x, int y) { return uint32_t(y) << 16 | uint32_t(x); };
  const uint32_t el = at(0, 104), er = at(320, 104), c0 = at(0, 0), c1 = at(320, 0), c2 = at(0, 240), c3 = at(320, 240);
  const std::vector<std::vector<uint32_t>> want = {{kBelow | 0x08000000, el, c2, er, c3},
                                                   {kAbove | 0x08000000, el, c0, er, c1}};
  EXPECT_EQ(fill_packets(kOt + 4, kOt), want);
}

TEST_F(SkyTest, TheMirrorsFillGoesIntoEntry4193) {
  plant_fill_cases();
  put_sky({}, {});
  constexpr uint32_t kLayer = 0x80160000;
  sw(kLayer + 4 * 4193, kEnd);
  sw(kPw + kPwSkyEntry, kLayer + 4 * 4192);
  StandIn horizon(TA_SLOT(tamain_8006a368), 15);
  guest_call(tamain_8001a0e0_orig, {kPw});
  EXPECT_EQ(chain(kLayer + 4 * 4193, 0), std::vector<uint32_t>{kPackets});
  EXPECT_EQ(lw(kOt + 4), kOt & kEnd);
}

TEST_F(SkyTest, AForeignCaseWordGoesOnThroughTheJump) {
  plant_fill_cases();
  put_sky({}, {});
  constexpr uint32_t kForeign = 0x80123450;
  sw(kFillCases + 4 * 3, kForeign);
  StandIn horizon(TA_SLOT(tamain_8006a368), 3);
  StandIn foreign(kForeign);
  guest_call(tamain_8001a0e0_orig, {kPw});
  EXPECT_EQ(foreign.calls().size(), 1u);
  EXPECT_EQ(lw(kWriteCell), kPackets);
}

// ---------------------------------------------------------------------------
// The sky routine and the stubs

TEST_F(SkyTest, TheSkyRoutinePicksTheListByViewThenFills) {
  sw(kDrawnBuffer, 1);
  const struct {
    uint32_t view, list;
  } cases[] = {{0, 1}, {1, 0}, {2, 1}};
  for (const auto& c : cases) {
    std::vector<std::string> order;
    StandIn renderer(TA_SLOT(tamain_8001a758), [&](CPU*) { order.push_back("sky"); });
    StandIn fill(TA_SLOT(tamain_8001a0e0), [&](CPU*) { order.push_back("fill"); });
    guest_call(tamain_8001c108_orig, {kPw, 0x80170000, c.view});
    EXPECT_EQ(lw(kPw + kPwSkyEntry), 0x80170000u);
    ASSERT_EQ(renderer.calls().size(), 1u);
    EXPECT_EQ(renderer.calls()[0][0], kPw);
    EXPECT_EQ(renderer.calls()[0][1], c.list) << c.view;
    EXPECT_EQ(renderer.calls()[0].ra, 0x8001c134u);
    ASSERT_EQ(fill.calls().size(), 1u);
    EXPECT_EQ(fill.calls()[0][0], kPw);
    EXPECT_EQ(fill.calls()[0].ra, 0x8001c13cu);
    EXPECT_EQ(order, (std::vector<std::string>{"sky", "fill"}));
  }
}

TEST_F(SkyTest, TheStubsCallTheirHooksOnlyWhenEnhanced) {
  // Enhanced, the sky's hook records the view for the sky's entry; the
  // fill's, called from the sky routine and not the mirror, runs the fill
  // alone even with the full mirror on.
  plant_fill_cases();
  put_sky({}, {});
  set_view(kUnturned, 256, 0, 0, 320, 240);
  g_cfg.full_mirror = 1;
  StandIn horizon(TA_SLOT(tamain_8006a368), 15);
  for (int level : {0, 1, 2}) {
    g_original_game = level;
    ta_sky_exec();
    StandIn renderer(TA_SLOT(tamain_8001a758));
    sw(kWriteCell, kPackets);
    guest_call(tamain_8001c108, {kPw, kOt, 0});
    EXPECT_EQ(lw(kWriteCell), kPackets + 24) << level;  // the fill ran once
    EXPECT_EQ(renderer.calls().size(), 1u) << level;
    TaSkyView v;
    EXPECT_EQ(ta_sky_view(kOt, &v), level == 0) << level;
  }
}

}  // namespace

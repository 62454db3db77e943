// The display-list walk and the depth sort of far ordering-table buckets.
#include "tests/runtime/gpu_recorder.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

void w32(uint32_t addr, uint32_t v) {
  addr &= 0xFFFFFF;
  if (addr >= kExtRamBase)
    std::memcpy(g_ext_ram + (addr - kExtRamBase), &v, 4);
  else
    std::memcpy(g_ram + addr, &v, 4);
}
uint32_t r32(uint32_t addr) {
  uint32_t v;
  std::memcpy(&v, g_ram + (addr & 0x1FFFFC), 4);
  return v;
}

uint32_t vtx(int x, int y) { return (uint32_t(y) & 0x7FF) << 16 | (uint32_t(x) & 0x7FF); }

// 1 / 1024: far buckets from index 24 on.
constexpr double kScale = 1.0 / 1024;
constexpr uint32_t kOt = 0x10000, kEntries = 32;

class OtSortTest : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    next_ = 0x20000;
    table(kOt, kEntries);
  }

  // A table as DMA channel 6 leaves it: each entry links to the one below.
  void table(uint32_t base, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) w32(base + 4 * k, k ? base + 4 * (k - 1) : 0x00FFFFFF);
    ot_cleared(base + 4 * (count - 1), count);
  }
  uint32_t entry(uint32_t k) const { return kOt + 4 * k; }
  uint32_t head() const { return entry(kEntries - 1); }

  // A packet of the given words; returns its address.
  uint32_t packet(std::initializer_list<uint32_t> words) {
    uint32_t at = next_;
    uint32_t k = 1;
    for (uint32_t w : words) w32(at + 4 * k++, w);
    w32(at, uint32_t(words.size()) << 24);
    next_ += 4 * k;
    return at;
  }
  // A flat triangle tagged by its red; its vertex words are unique to the tag.
  uint32_t tri(int tag) {
    return packet({0x20000000u | uint32_t(tag), vtx(tag, 0), vtx(tag + 10, 0), vtx(tag, 10)});
  }
  void depth(int tag, uint16_t otz, double d) {
    uint32_t w[3] = {vtx(tag, 0), vtx(tag + 10, 0), vtx(tag, 10)};
    ot_depth_record(w, otz, d);
  }
  // Hangs packets on bucket k so that the list visits them in the given order.
  void bucket(uint32_t k, std::initializer_list<uint32_t> pkts) {
    std::vector<uint32_t> v(pkts);
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
      uint32_t e = r32(entry(k));
      uint32_t n = r32(*it) >> 24;
      w32(*it, (n << 24) | (e & 0xFFFFFF));
      w32(entry(k), (e & 0xFF000000) | *it);
    }
  }
  // The red tags of the drawn triangles, in drawing order.
  std::vector<int> drawn() const {
    std::vector<int> t;
    for (const RecCall& c : rec->calls)
      if (c.kind == RecCall::kTriangle) t.push_back(c.v[0].r);
    return t;
  }
  const RecCall* find(int tag) const {
    for (const RecCall& c : rec->calls)
      if (c.kind == RecCall::kTriangle && c.v[0].r == tag) return &c;
    return nullptr;
  }

  uint32_t next_;
};

TEST_F(OtSortTest, WithoutTheFarPlanePacketsPassInListOrder) {
  uint32_t a = tri(1), b = tri(2), c = tri(3), d = tri(4);
  depth(1, 31, 10), depth(2, 31, 500), depth(3, 20, 900);
  bucket(31, {a, b});
  bucket(30, {c});
  bucket(3, {d});
  uint32_t gen = ot_record_generation();
  gpu_dma_list(head());
  EXPECT_EQ(drawn(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ot_record_generation(), gen);
  // What the walk published while each packet ran.
  const RecCall* p = find(2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->packet, b);
  EXPECT_EQ(p->ot_entry, entry(31));
  EXPECT_EQ(p->backdrop, 1u);
  EXPECT_EQ(find(3)->backdrop, 0u);
  EXPECT_EQ(find(4)->ot_entry, entry(3));
  EXPECT_EQ(g_dma_packet, 0u);
  EXPECT_EQ(g_dma_backdrop, 0u);
  EXPECT_EQ(g_dma_word_addr, 0u);
}

TEST_F(OtSortTest, FarPolygonsInOneBucketSortByPreciseDepth) {
  uint32_t a = tri(1), b = tri(2), near = tri(3);
  depth(1, 30, 30100.2);
  depth(2, 30, 30100.5);
  bucket(30, {a, b});
  bucket(10, {near});
  uint32_t gen = ot_record_generation();
  ot_walk(head(), kScale);
  EXPECT_EQ(drawn(), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(ot_record_generation(), gen + 1);
  EXPECT_EQ(find(2)->packet, b);
  EXPECT_EQ(find(2)->ot_entry, entry(30));
}

TEST_F(OtSortTest, FarBucketsSortTogetherByBucketOffsetAndDepth) {
  uint32_t a = tri(1), b = tri(2), c = tri(3);
  depth(1, 31, 100);  // key 100
  depth(2, 25, 200);  // key 200
  depth(3, 20, 150);  // bucket 28: key 8 + 150
  bucket(31, {a});
  bucket(28, {c});
  bucket(25, {b});
  ot_walk(head(), kScale);
  EXPECT_EQ(drawn(), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(find(1)->backdrop, 1u);  // restored from the packet's record
  EXPECT_EQ(find(3)->backdrop, 0u);
  EXPECT_EQ(find(3)->ot_entry, entry(28));
}

TEST_F(OtSortTest, EqualKeysKeepListOrder) {
  uint32_t p[6];
  for (int k = 0; k < 6; ++k) {
    p[k] = tri(k + 1);
    depth(k + 1, 30, k % 2 ? 50 : 70);
  }
  bucket(30, {p[0], p[1], p[2], p[3], p[4], p[5]});
  ot_walk(head(), kScale);
  EXPECT_EQ(drawn(), (std::vector<int>{1, 3, 5, 2, 4, 6}));
}

TEST_F(OtSortTest, StatePacketTravelsWithTheNextDrawingPacket) {
  uint32_t page = packet({0xE1000005});
  uint32_t near = tri(1), far = tri(2);
  depth(1, 30, 10);
  depth(2, 30, 50);
  bucket(30, {page, near, far});
  ot_walk(head(), kScale);
  EXPECT_EQ(drawn(), (std::vector<int>{2, 1}));
  EXPECT_EQ(find(2)->s.page_x, 0);
  EXPECT_EQ(find(1)->s.page_x, 5 * 64);
}

TEST_F(OtSortTest, TrailingStatePacketsGoLast) {
  uint32_t a = tri(1), page = packet({0x00000000, 0xE1000007}), n = tri(2);
  depth(1, 30, 5);
  bucket(30, {a});
  bucket(25, {page});
  bucket(10, {n});
  ot_walk(head(), kScale);
  EXPECT_EQ(drawn(), (std::vector<int>{1, 2}));
  EXPECT_EQ(find(1)->s.page_x, 0);
  EXPECT_EQ(find(2)->s.page_x, 7 * 64);
}

TEST_F(OtSortTest, PacketsWithoutDepthTakeThePreviousKey) {
  uint32_t first = tri(1), a = tri(2), rect = packet({0x68000009, vtx(0, 0)}), b = tri(3);
  depth(2, 30, 100);
  depth(3, 30, 200);
  bucket(30, {first, a, rect, b});
  ot_walk(head(), kScale);
  // The first has no record and keeps the walk's start key: drawn first.
  EXPECT_EQ(drawn(), (std::vector<int>{1, 3, 2}));
  ASSERT_EQ(rec->calls.size(), 4u);
  EXPECT_EQ(rec->calls[3].kind, RecCall::kRect);  // right after its polygon
  EXPECT_EQ(rec->calls[3].v[0].r, 9);
}

TEST_F(OtSortTest, TooDistantRecordGivesNoKey) {
  uint32_t a = tri(1), b = tri(2), c = tri(3);
  depth(1, 30, 100);
  depth(2, 30 + 4097, 5000);  // 4,097 buckets off: ignored, keeps 100
  depth(3, 30, 150);
  bucket(30, {a, b, c});
  ot_walk(head(), kScale);
  EXPECT_EQ(drawn(), (std::vector<int>{3, 1, 2}));
}

TEST_F(OtSortTest, QuadFindsItsDepthByAnyTriple) {
  // Gouraud textured quad: colour and texture words sit between the vertices.
  uint32_t v0 = vtx(100, 0), v1 = vtx(110, 0), v2 = vtx(100, 10), v3 = vtx(110, 10);
  uint32_t quad = packet({0x3C000005, v0, 0, 5, v1, 0, 5, v2, 0, 5, v3, 0});
  uint32_t a = tri(1);
  depth(1, 30, 300);
  uint32_t w[3] = {v3, v0, v1};  // triple (0, 1, 3), in any order
  ot_depth_record(w, 30, 500);
  bucket(30, {a, quad});
  ot_walk(head(), kScale);
  EXPECT_EQ(drawn(), (std::vector<int>{5, 5, 1}));
}

TEST_F(OtSortTest, RecordsServeTheCurrentAndPreviousFarWalk) {
  uint32_t a = tri(1), b = tri(2);
  depth(1, 30, 10);
  depth(2, 30, 20);
  bucket(30, {a, b});
  ot_walk(head(), kScale);  // records of this generation
  EXPECT_EQ(drawn(), (std::vector<int>{2, 1}));
  rec->calls.clear();
  ot_walk(head(), kScale);  // of the previous far walk: still served
  EXPECT_EQ(drawn(), (std::vector<int>{2, 1}));
  rec->calls.clear();
  ot_walk(head(), kScale);  // two far walks ago: lapsed, list order
  EXPECT_EQ(drawn(), (std::vector<int>{1, 2}));
}

TEST_F(OtSortTest, TableRanges) {
  const uint32_t t[5] = {0x30000, 0x30100, 0x30200, 0x30300, 0x30400};
  ot_reset();
  table(t[0], 2);
  table(t[0], 2);  // the same table again takes no second slot
  table(t[1], 2);
  table(t[2], 2);
  table(t[3], 2);
  ot_cleared(0x30500, 0);  // nothing
  auto seen = [&](uint32_t base) {
    rec->calls.clear();
    uint32_t p = tri(1);
    w32(p, (4u << 24) | base);
    w32(base + 4, (r32(base + 4) & 0xFF000000) | p);  // hang on the last entry
    w32(p, (4u << 24) | base);
    g_dma_ot_entry = 0;
    ot_walk(base + 4, 0);
    return rec->calls.size() == 1 && rec->calls[0].ot_entry == base + 4 &&
           rec->calls[0].backdrop == 1;
  };
  EXPECT_TRUE(seen(t[0]));
  EXPECT_TRUE(seen(t[3]));
  table(t[4], 2);  // a fifth replaces the oldest
  EXPECT_FALSE(seen(t[0]));
  EXPECT_TRUE(seen(t[1]));
  EXPECT_TRUE(seen(t[4]));
}

TEST_F(OtSortTest, ExtensionRamBuffersAreFollowed) {
  // RAM node -> extension RAM packet at 0x00A01234 -> end.
  w32(0xA01234, (4u << 24) | 0x00FFFFFF);
  w32(0xA01238, 0x20000001);
  w32(0xA0123C, vtx(0, 0));
  w32(0xA01240, vtx(10, 0));
  w32(0xA01244, vtx(0, 10));
  w32(0x40000, 0x00A01234);
  ot_walk(0x40000, 0);
  ASSERT_EQ(drawn(), (std::vector<int>{1}));
  EXPECT_EQ(rec->calls[0].packet, 0xA01234u);
  // Other addresses with bit 23 end the walk.
  rec->calls.clear();
  w32(0x900000, (4u << 24) | 0x00FFFFFF);
  w32(0x900004, 0x20000002);
  w32(0x40000, 0x00900000);
  ot_walk(0x40000, 0);
  EXPECT_TRUE(rec->calls.empty());
}

TEST_F(OtSortTest, WalkStopsAtTheNodeCap) {
  // A two-node loop: an empty link and a fill packet, forever.
  const uint32_t a = 0x50000, b = 0x50010;
  w32(a, b);
  w32(b, (3u << 24) | a);
  w32(b + 4, 0x02000000);
  w32(b + 8, 0);
  w32(b + 12, 0x00010010);
  rec->count_fills_only = true;
  ot_walk(a, 0);
  EXPECT_EQ(rec->fills, 1048577 / 2);
}

TEST_F(OtSortTest, ChannelTwoListThroughTheDmaController) {
  uint32_t a = tri(1);
  bucket(5, {a});
  mem_write32_slow(0x1F8010A0, head());
  mem_write32_slow(0x1F8010A8, 0x01000401);
  EXPECT_EQ(drawn(), (std::vector<int>{1}));
  EXPECT_EQ(rec->list_ends, 1);
}

}  // namespace

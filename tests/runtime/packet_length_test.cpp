// The display-list walk sends each packet's tag count of words, whatever its
// command: the GPU reads the list as one stream, so words past a command's
// own size are further commands (a drawing-area word among them changes the
// area for what follows), and a command cut short by its tag goes on with
// the next packet's words.
#include "tests/runtime/gpu_recorder.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr uint32_t kList = 0x30000;

void w32(uint32_t addr, uint32_t v) { std::memcpy(g_ram + (addr & 0x1FFFFC), &v, 4); }

uint32_t vtx(int x, int y) { return (uint32_t(y) & 0x7FF) << 16 | (uint32_t(x) & 0x7FF); }
uint32_t area_top_left(int x, int y) { return 0xE3000000u | uint32_t(y) << 10 | uint32_t(x); }
uint32_t area_bottom_right(int x, int y) { return 0xE4000000u | uint32_t(y) << 10 | uint32_t(x); }

class PacketLengthTest : public GpuTest {
 protected:
  // Packets one after another, each with the given tag count and words; the
  // last ends the list. Returns the first's address.
  struct Packet {
    uint32_t count;
    std::vector<uint32_t> words;
  };
  uint32_t list(std::initializer_list<Packet> packets) {
    uint32_t at = kList;
    size_t left = packets.size();
    for (const Packet& p : packets) {
      const uint32_t next = at + 4 + 4 * uint32_t(p.words.size());
      w32(at, p.count << 24 | (--left ? next : 0x00FFFFFF));
      for (size_t k = 0; k < p.words.size(); ++k) w32(at + 4 + 4 * uint32_t(k), p.words[k]);
      at = next;
    }
    return kList;
  }
  std::vector<const RecCall*> triangles() const {
    std::vector<const RecCall*> t;
    for (const RecCall& c : rec->calls)
      if (c.kind == RecCall::kTriangle) t.push_back(&c);
    return t;
  }
};

TEST_F(PacketLengthTest, WordsPastAFlatTrianglesSizeAreCommandsOfTheirOwn) {
  send({area_top_left(0, 0), area_bottom_right(319, 239)});
  // A flat triangle under a textured triangle's count of 7: its three last
  // words are a no-operation and a drawing area from (0, 64) to (319, 239).
  gpu_dma_list(list({{7, {0x20102030u, vtx(10, 10), vtx(40, 10), vtx(10, 40), 0, area_top_left(0, 64),
                          area_bottom_right(319, 239)}},
                     {4, {0x20405060u, vtx(100, 100), vtx(140, 100), vtx(100, 140)}}}));
  const std::vector<const RecCall*> t = triangles();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0]->s.area_top, 0);
  EXPECT_EQ(t[1]->s.area_top, 64);
  EXPECT_EQ(t[1]->s.area_bottom, 239);
  EXPECT_EQ(t[1]->v[0].x, 100);
  EXPECT_EQ(t[1]->v[0].r, 0x60);
}

TEST_F(PacketLengthTest, ACommandCutShortByItsTagGoesOnWithTheNextPacketsWords) {
  // The triangle's command and first vertex, then its other two vertices in
  // the next packet: one triangle of all four words.
  gpu_dma_list(list({{2, {0x20102030u, vtx(10, 10)}}, {2, {vtx(40, 10), vtx(10, 40)}}}));
  const std::vector<const RecCall*> t = triangles();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0]->v[0].x, 10);
  EXPECT_EQ(t[0]->v[1].x, 40);
  EXPECT_EQ(t[0]->v[2].y, 40);
}

}  // namespace

// The race cars' texture-page and colour-table slots in the synthetic
// disc's tamain (tests/game/game_disc_race.h), which the car loading reads
// from tamain's data: every page and colour block lies clear of the frame
// buffers (the display's 320 columns, both halves) and of each other. With
// slot 0 a car's page lay on the frame buffer, and the cars drew whatever
// the frame held there (the sky, below the horizon).
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_test.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using arcade_disc::kCarClutSlots;
using arcade_disc::kCarEntries;
using arcade_disc::kCarModels;
using arcade_disc::kCarPageSlots;

struct Rect {
  int x, y, w, h;
  bool meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};
// Slot p: the 64 x 256 page at x (p & 15) x 64, y (p >> 4) x 256; slot c:
// the 64 x 4 colour block at x (c & 63) x 16, y c >> 6.
Rect page_of(uint16_t p) { return {(p & 15) * 64, (p >> 4) * 256, 64, 256}; }
Rect clut_of(uint16_t c) { return {(c & 63) * 16, c >> 6, 64, 4}; }
constexpr Rect kFrameBuffers = {0, 0, 320, 512};

using GameDiscCarSlots = game_run::GameDiscTest;

TEST_F(GameDiscCarSlots, TheRaceCarsPagesAndColourTablesLieClearOfTheFrameBuffersAndOfEachOther) {
  std::vector<uint8_t> image;
  uint32_t first = 0;
  for (const game_disc::Executable& e : arcade_disc::executables())
    if (e.name == "TAMAIN.EXE") image = e.image, first = e.first;
  ASSERT_FALSE(image.empty());
  auto half = [&](uint32_t at) { return uint16_t(image[at - first] | image[at - first + 1] << 8); };
  std::vector<Rect> taken;
  for (uint32_t i = 0; i < kCarModels; ++i) {
    const Rect r = page_of(half(kCarPageSlots + 2 * i));
    SCOPED_TRACE(testing::Message() << "page slot " << i << " at " << r.x << ", " << r.y);
    EXPECT_LT(half(kCarPageSlots + 2 * i), 32u);
    EXPECT_FALSE(r.meets(kFrameBuffers));
    for (const Rect& o : taken) EXPECT_FALSE(r.meets(o));
    taken.push_back(r);
  }
  for (uint32_t i = 0; i < kCarEntries; ++i) {
    const Rect r = clut_of(half(kCarClutSlots + 2 * i));
    SCOPED_TRACE(testing::Message() << "colour slot " << i << " at " << r.x << ", " << r.y);
    EXPECT_LE(r.x + r.w, 1024);
    EXPECT_LE(r.y + r.h, 512);
    EXPECT_FALSE(r.meets(kFrameBuffers));
    for (const Rect& o : taken) EXPECT_FALSE(r.meets(o));
    taken.push_back(r);
  }
}

// The arcade's showroom table in taos's image gives every car of the ten
// makers' lists a power figure the maker and car screens show (horsepower
// from metric: 0.98632 each); a car without one shows "0 hp".
TEST_F(GameDiscCarSlots, EveryArcadeCarHasAPowerFigure) {
  std::vector<uint8_t> image;
  uint32_t first = 0;
  for (const game_disc::Executable& e : arcade_disc::executables())
    if (e.name == "TAOS.EXE") image = e.image, first = e.first;
  ASSERT_FALSE(image.empty());
  constexpr uint32_t kShowroom = 0x8004dfe4;  // 10 bytes a car, 40 a maker; power at +8
  for (uint32_t m = 0; m < arcade_disc::kMakers; ++m)
    for (uint32_t c = 0; c < arcade_disc::kCarsAMaker; ++c) {
      SCOPED_TRACE(testing::Message() << "maker " << m << " car " << c);
      const uint32_t at = kShowroom + 40 * m + 10 * c + 8 - first;
      ASSERT_LT(at + 1, image.size());
      const int ps = int16_t(image[at] | image[at + 1] << 8);
      EXPECT_GE(ps * 98632 / 100000, 100);  // a road car's, at the least
      EXPECT_LE(ps, 1000);
    }
}

}  // namespace

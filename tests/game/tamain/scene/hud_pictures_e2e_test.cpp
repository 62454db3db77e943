// The race HUD's pictures from the executable's packed data to the screen:
// the race set-up's picture routine unpacks the HUD picture and the tyre
// display's car outline (blocks made by the disc-files test packer) and
// uploads them through the graphics library into VRAM; the course map's
// plan is planted in VRAM (the course load puts it there); then the tyre
// display and the course map of two cars are linked into one entry under
// the HUD's drawing area and the GPU draws the list on the software
// renderer. The expected picture is built from the drawing rules: the plan
// and the outline from their texels through their colour tables (index 0
// transparent), the dots and the tyre boxes as flat squares in their
// colours, the later packet over the earlier. Pictures, colours, car records
// and positions are synthetic.
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "hud_pictures_e2e_test.routines.h"
#include "runtime/otsort.h"
#include "runtime/renderer.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"

#include <cstdint>
#include <vector>

namespace {

using files_test::Bytes;

constexpr uint32_t kEntry = 0x80140000, kPackets = 0x80160000, kWrite = 0x800bfe7c;
constexpr uint16_t kBackground = 0x2529;

// A colour table of 16: index 0 transparent, the others distinct, bit 15 clear.
std::vector<uint16_t> clut(int seed) {
  std::vector<uint16_t> c(16);
  for (int i = 1; i < 16; ++i) c[size_t(i)] = uint16_t((i + seed) % 32 | (31 - i) << 5 | (seed + 2 * i) % 32 << 10);
  return c;
}
// Texel of a picture at (x, y): some transparent, a pattern of its seed.
int texel(int x, int y, int seed) { return (x + 3 * y + seed) % 7 == 0 ? 0 : (x * 5 + y + seed) % 15 + 1; }
// The halfwords of a 4-bit picture w texels wide.
std::vector<uint16_t> texels(int w, int h, int seed) {
  std::vector<uint16_t> px(size_t(w / 4 * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y * (w / 4) + x / 4)] |= uint16_t(texel(x, y, seed) << (4 * (x & 3)));
  return px;
}

void put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// An image part at a stored place the routines override, w x h halfwords.
void part(Bytes& b, uint32_t w, uint32_t h, const std::vector<uint16_t>& data) {
  put32(b, 12 + 2 * uint32_t(data.size()));
  put16(b, 900);
  put16(b, 500);
  put16(b, w);
  put16(b, h);
  for (uint16_t v : data) put16(b, v);
}
// An ImageBlock with a colour table of 16, then its pixels.
Bytes picture(const std::vector<uint16_t>& table, uint32_t w, uint32_t h, const std::vector<uint16_t>& pixels) {
  Bytes b;
  put32(b, 0x10);
  put32(b, 8);
  part(b, 16, 1, table);
  part(b, w, h, pixels);
  return b;
}

uint16_t rgb15(uint32_t c) { return uint16_t((c & 0xFF) >> 3 | ((c >> 8) & 0xFF) >> 3 << 5 | ((c >> 16) & 0xFF) >> 3 << 10); }

struct Picture {
  std::vector<uint16_t> px = std::vector<uint16_t>(320 * 240, kBackground);
  void square(int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) px[size_t(y * 320 + x)] = rgb15(colour);
  }
  void sprite(int x0, int y0, int w, int h, int seed, const std::vector<uint16_t>& table) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint16_t c = table[size_t(texel(x, y, seed))];
        if (c != 0) px[size_t((y0 + y) * 320 + x0 + x)] = c;
      }
  }
};

class HudPicturesE2eTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    reset_library();
  }
  // w x h halfwords of VRAM from (x, y).
  static std::vector<uint16_t> vram_at(int x, int y, int w, int h) {
    std::vector<uint16_t> out;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) out.push_back(g_renderer->vram()[(y + r) * kVramW + x + c]);
    return out;
  }
};

TEST_F(HudPicturesE2eTest, SetUpPlacesThePicturesAndTheTyresAndMapDrawFromThem) {
  // The set-up: the HUD picture (8 x 4 halfwords) and the car outline (16 x
  // 26 texels, 4 x 26 halfwords), packed.
  std::vector<uint16_t> hud_pixels(32);
  for (size_t i = 0; i < hud_pixels.size(); ++i) hud_pixels[i] = uint16_t(0x1234 + 97 * i);
  const std::vector<uint16_t> hud_table = clut(5), outline_table = clut(11), map_table = clut(17);
  const std::vector<uint16_t> outline = texels(16, 26, 3);
  const Bytes hud_block = files_test::packed_block(picture(hud_table, 8, 4, hud_pixels));
  const Bytes outline_block = files_test::packed_block(picture(outline_table, 4, 26, outline));
  put_bytes(0x80091350, hud_block.data(), hud_block.size());
  put_bytes(0x8008fba0, outline_block.data(), outline_block.size());
  guest_call(tamain_8002c76c);
  EXPECT_EQ(vram_at(320, 231, 8, 4), hud_pixels);
  EXPECT_EQ(vram_at(320, 255, 16, 1), hud_table);
  EXPECT_EQ(vram_at(416, 98, 4, 26), outline);
  EXPECT_EQ(vram_at(416, 124, 16, 1), outline_table);

  // The map's plan, 96 x 80 texels at (416, 16), its table at (416, 96).
  const std::vector<uint16_t> plan = texels(96, 80, 8);
  g_renderer->vram_write(416, 16, 24, 80, plan.data(), false, false);
  g_renderer->vram_write(416, 96, 16, 1, map_table.data(), false, false);
  std::vector<uint16_t> bg(320 * 240, kBackground);
  g_renderer->vram_write(0, 0, 320, 240, bg.data(), false, false);

  // Two cars: tyre levels of car 0, positions of both.
  const int8_t levels[4] = {20, -40, 70, -64};
  for (uint32_t w = 0; w < 4; ++w) sb(kCars + kCarTyreLevel + kWheelBlockSize * w, uint32_t(levels[w]));
  sh(kCarCount, 2);
  for (uint32_t k = 0; k < 2; ++k) sw(kCars + kCarSize * k + kCarFlags, 1);
  sh(kCars + kCarPlacement + 2, 0);
  sh(kCars + kCarPlacement + 10, 0);
  sh(kCars + kCarSize + kCarPlacement + 2, uint32_t(-500));  // -81,500 >> 12 = -20
  sh(kCars + kCarSize + kCarPlacement + 10, 300);            // 48,900 >> 12 = 11

  sw(kWrite, kPackets);
  sw(kEntry, 0x00FFFFFF);
  guest_call(tamain_8002c95c, {kEntry, 16, 72, kCars});
  guest_call(tamain_800301bc, {kEntry, 16, 144});
  guest_call(tamain_8006f478, {kEntry, 0, 0, 319u | 239u << 10});
  gpu_dma_list(kEntry & 0x1FFFFF);

  // The GPU's order: the map (plan, car 1's dot, car 0's), then the tyres
  // (outline, boxes).
  Picture want;
  want.sprite(0, 160, 96, 80, 8, map_table);
  want.square(46 - 20, 190 - 11, 49 - 20, 193 - 11, 0);
  want.square(47 - 20, 191 - 11, 48 - 20, 192 - 11, 0x00FF00);
  want.square(46, 190, 49, 193, 0);
  want.square(47, 191, 48, 192, 0x0000FF);
  want.sprite(16, 72, 16, 26, 3, outline_table);
  want.square(28, 89, 30, 95, 0);         // -64: black
  want.square(17, 89, 19, 95, 0x00E7FF);  // 70: (255, 255 - 24, 0)
  want.square(28, 74, 30, 80, 0xA05F00);  // -40: (0, 95, 160)
  want.square(17, 74, 19, 80, 0x00FF50);  // 20: (80, 255, 0)
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = g_renderer->vram()[y * kVramW + x], w = want.px[size_t(y * 320 + x)];
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

}  // namespace

// The pit settings through the real run time: a synthetic disc with the game
// data file and the menu graphics archive of 25 packed pictures read through
// the CD-ROM device, tamain's CD library and file layer; the pictures
// unpacked and uploaded through the graphics library into VRAM; then the
// screen run on the real frame-loop runner paced by vertical blanks, the
// controller library reading the run time's pad from a scripted report,
// the menu framework's logic, slides and screen drawer, every frame drawn by
// the graphics library through DMA onto the software renderer.
//
// The second settings screen (mode 2) is a test screen: its input stores 5
// in the result byte and returns 1 (leave) on a newly pressed cross; the
// launcher's countdown then ends the run. The picture check compares the
// last frame in which the test screen stood on top (the frames after it
// show only the launcher, which draws nothing) with a picture built from the
// frame rules: the title bar, the underline and the bottom line in their
// colours, and the button guide's row 0 sprite at (192, 208) from picture 0's
// texels. Stood in: the title's big text and its width (the menu text is
// tested on its own; the picture checked is the frame's). Tables, descriptors, sprite entries, palette, game data
// and pictures are synthetic.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/menus/menu_sprite_entry.h"
#include "pit_settings_e2e_test.routines.h"
#include "runtime/renderer.h"
#include "tests/game/common/engine/cd_kit.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamain/tamain_screen_kit.h"
#include "tests/kit/disc_fixture.h"

#include <optional>
#include <vector>

namespace {

namespace ts = tamain_screen;
using files_test::Bytes;

constexpr uint32_t kTestScreen = 0x80092cdc, kTestInput = 0x80005000, kTitle = 0x80121000;
constexpr uint32_t kResultByte = 0x800bea54;
constexpr uint32_t kMain = 0x80092378, k17 = 0x80092488, k18 = 0x80092538, k22 = 0x800925d8;
constexpr uint32_t kKey = 0x8008cd14, kGameDataName = 0x80122000;
constexpr uint32_t kArena = 0x80150000, kArenaSize = 0x30000;
constexpr uint32_t kBarColour = 3;              // the test screen's palette index
constexpr uint8_t kBarRgb[3] = {200, 120, 40};  // synthetic
constexpr int kTitleWidth = 96;                 // what the width stand-in gives
constexpr uint32_t kBtnCross = 0x4000;
constexpr uint32_t kDisplayState = 0x800bfea0;

// Picture 0: 32 x 16 texels of four bits on page 5 at (0, 0), so at VRAM
// (320, 0); its colour table of 16 at (512, 0). Index 0 is transparent.
constexpr int kPicW = 32, kPicH = 16;
int texel(int x, int y) { return (x * 3 + y * 5) % 7 == 0 ? 0 : (x + 2 * y) % 15 + 1; }
uint16_t clut_colour(int i) { return i == 0 ? 0 : uint16_t(2 * i | (31 - i) << 5 | (i + 9) << 10); }

void put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// An image part: its length, a rectangle (which the loader's places
// override) and its halfwords.
void part(Bytes& b, uint32_t w, uint32_t h, const std::vector<uint16_t>& data) {
  put32(b, 12 + 2 * uint32_t(data.size()));
  put16(b, 0);
  put16(b, 0);
  put16(b, w);
  put16(b, h);
  for (uint16_t v : data) put16(b, v);
}
// A picture: a colour table of 16 x `clut_rows`, then w x h halfwords of pixels.
Bytes picture(uint32_t clut_rows, uint32_t w, uint32_t h, const std::vector<uint16_t>& clut,
              const std::vector<uint16_t>& pixels) {
  Bytes b;
  put32(b, 0x10);
  put32(b, 0x08);  // a colour table comes first
  part(b, 16, clut_rows, clut);
  part(b, w, h, pixels);
  return b;
}
Bytes picture_0() {
  std::vector<uint16_t> clut(16), pixels;
  for (int i = 0; i < 16; ++i) clut[size_t(i)] = clut_colour(i);
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; x += 4)
      pixels.push_back(uint16_t(texel(x, y) | texel(x + 1, y) << 4 | texel(x + 2, y) << 8 | texel(x + 3, y) << 12));
  return picture(1, kPicW / 4, kPicH, clut, pixels);
}
// Every other picture: a small one of its own colours.
Bytes picture_k(uint32_t k) {
  uint32_t rows = k == 18 ? 7 : 1;
  std::vector<uint16_t> clut(16 * rows), pixels(4 * 4);
  for (size_t i = 0; i < clut.size(); ++i) clut[i] = uint16_t(0x1000 + 16 * k + i);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint16_t(0x2000 + 16 * k + i);
  return picture(rows, 4, 4, clut, pixels);
}
// The archive: 25 entries, each packed, from the next 2,048-byte boundary.
Bytes graphics_archive() {
  std::vector<Bytes> packed;
  std::vector<files_test::ArcEntry> entries;
  size_t at = (16 + 12 * 25 + 2047) & ~size_t(2047);
  for (uint32_t k = 0; k < 25; ++k) {
    Bytes raw = k == 0 ? picture_0() : k < 23 ? picture_k(k) : Bytes(16, uint8_t(0xE0 + k));
    packed.push_back(files_test::lz_pack(raw));
    entries.push_back({uint32_t(at), uint32_t(packed.back().size()), uint32_t(raw.size())});
    at = (at + packed.back().size() + 2047) & ~size_t(2047);
  }
  Bytes a = files_test::archive_header(0x8000, entries);
  for (uint32_t k = 0; k < 25; ++k) {
    a.resize(entries[k].offset, 0);
    a.insert(a.end(), packed[k].begin(), packed[k].end());
  }
  return a;
}
// The game data file: no courses, cars or clips; its settings name the archive.
Bytes game_data_file() {
  Bytes f(72 + 32, 0);
  const std::string settings = std::string("MENUGFX=\\PIT.ARC") + '\0' + '\0';
  f.insert(f.end(), settings.begin(), settings.end());
  return f;
}

// The sprite tables: picture 0 as above; pictures 1 to 16 on pages 10 to 15.
void plant_sprite_tables() {
  auto entry = [](uint32_t e, int sel, int page, int x, int y, uint32_t size) {
    sb(e + kMenuSpriteSelector, uint32_t(sel));
    sb(e + kMenuSpritePage, uint32_t(page));
    sh(e + kMenuSpriteX, uint32_t(x));
    sh(e + kMenuSpriteY, uint32_t(y));
    sw(e + kMenuSpriteSize, size);
  };
  entry(kMain, 1, 5, 0, 0, uint32_t(kPicH) << 16 | uint32_t(kPicW));
  for (uint32_t k = 1; k < 17; ++k) entry(kMain + 16 * k, 1, 10 + int(k - 1) % 6, 0, 16 * int(k - 1) / 6, 0x00040010);
  for (uint32_t k = 0; k < 11; ++k) entry(k17 + 16 * k, 0, 8, 0, 0, 0x00040010);
  for (uint32_t k = 0; k < 10; ++k) entry(k18 + 16 * k, 0, 8, 0, 0, 0x00040010);
  for (uint32_t k = 0; k < 30; ++k) entry(k22 + 16 * k, int(k % 4), 9, 0, 0, 0x00040010);
}

class PitSettingsEndToEnd : public CdLibTest {
 protected:
  void SetUp() override {
    CdLibTest::SetUp();
    plant_gpu_library();
    print_.emplace(kPrintAt);
    plant_tamain_pad_cells(true);
    ts::plant_tables();
    ts::plant_framework_screens();
    ts::descriptor(kTestScreen, kTestInput, ts::kEmptyAt, ts::kEmptyAt, ts::kEmptyAt, kTitle);
    sb(kTestScreen + kScreenPlace, 2);
    sb(kTestScreen + kScreenColour, kBarColour);
    put_str(kTitle, "SETTINGS");
    put_bytes(ts::kPalette + 3 * kBarColour, kBarRgb, 3);
    plant_sprite_tables();
    ts::plant_menu_display();
    put_str(kKey, "MENUGFX");
    put_str(kGameDataName, "\\GAME.DAT");
    sb(0x800c4c6d, 0);  // the hand-over mode: entry 24 is the mode's
    ts::plant_frame_texts();
    put_str(0x8008cd24, "pit settings\n"), put_str(0x8008cd34, "pit settings %d\n");

    use_image(fixture::iso_image({{"GAME.DAT;1", game_data_file()}, {"PIT.ARC;1", graphics_archive()}}));
    files_test::start_file_layer(kArena, kArenaSize);
    cold_start();
    identify();
    ASSERT_EQ(guest_call(tamain_80069fb8, {kGameDataName, kGameData, 0}).v0, 1u);
    ASSERT_EQ(guest_call(tamain_800867e0, {0}).v0, 1u);  // the graphics library
    ASSERT_EQ(guest_call(tamain_8007a3e0, {1}).v0, 0u);  // the system module's vertical-blank list
    pad_run_begin();
    guest_call(tamain_8007a39c);  // the controller module
  }
  void TearDown() override {
    pad_run_end();
    print_.reset();
    CdLibTest::TearDown();
  }

  std::optional<StandIn> print_;
  StandIn width_{TA_SLOT(tamain_8003a8bc), uint32_t(kTitleWidth)};
  StandIn big_text_{TA_SLOT(tamain_8003a874)};
};

// The picture the frame rules give for the test screen standing on top at
// brightness 255 over the cleared (black) buffer.
std::vector<uint16_t> expected_frame() {
  auto rgb15 = [](uint32_t r, uint32_t g, uint32_t b) { return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); };
  std::vector<uint16_t> px(320 * 240, 0);
  auto rect = [&](int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) px[size_t(y * 320 + x)] = c;
  };
  rect(0, 0, 319, 27, rgb15(kBarRgb[0], kBarRgb[1], kBarRgb[2]));  // the title bar
  int tx = 160 - kTitleWidth / 2;                                   // placement 2: centred
  rect(tx, 38, tx + kTitleWidth - 1, 38, rgb15(255, 0, 0));         // the underline, red 255
  rect(0, 208, 319, 208, rgb15(0x33, 0x33, 0x33));                  // the bottom line
  for (int y = 0; y < kPicH; ++y)                                   // guide row 0, texels as they are
    for (int x = 0; x < kPicW; ++x)
      if (texel(x, y) != 0) px[size_t((208 + y) * 320 + 192 + x)] = clut_colour(texel(x, y));
  return px;
}

TEST_F(PitSettingsEndToEnd, TheTestScreenLeavesFiveAndTheRunEndsWithTheLaunchersCountdown) {
  pad_report({0x00, 0x41, 0xFF, 0xFF});
  int inputs = 0, press_at = 30, press_frame = 0, frames = 0, last_drawn = 0, shown_frame = 0;
  uint32_t shown_buffer = 2;
  StandIn input(kTestInput, [&](CPU* cpu) {
    ++inputs;
    if (inputs == press_at) pad_report({0x00, 0x41, 0xFF, 0xBF});  // cross held from here on
    cpu->v0() = 0;
    if (lbu(ts::kMW + kMenuInputLive) && (lhu(ts::kMW + kMenuPad1 + 4) & kBtnCross)) {
      press_frame = frames;
      sb(kResultByte, 5);
      cpu->v0() = 1;
    }
  });
  // Each frame's drawing start: which buffer, and whether the test screen
  // stood on top; a run that does not end is ended at a frame limit.
  StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
    ++frames;
    uint32_t buffer = cpu->a0();
    tamain_800702d8(cpu);
    last_drawn = frames;
    if (lbu(ts::kMW + kMenuTop) == 1 && lw(ts::kMW + kMenuStack + 4) == kTestScreen && lbu(ts::kMW + kMenuSlide) == 0)
      shown_buffer = buffer, shown_frame = frames;
    if (frames >= 400) sb(ts::kMW + kMenuEndRun, 1);
  });
  // After each drawing sync the frame drawn before it is done: keep the
  // test screen's last picture.
  std::vector<uint16_t> shown;
  int kept_frame = 0;
  StandIn sync(TA_SLOT(tamain_80086b5c), [&](CPU* cpu) {
    tamain_80086b5c(cpu);
    if (shown_frame != 0 && shown_frame != kept_frame && last_drawn == shown_frame) {
      uint32_t y0 = uint32_t(lh(kDisplayState + kDisplayAreas + kDisplayAreaSize * shown_buffer + 2));
      shown.assign(320 * 240, 0);
      const uint16_t* vram = g_renderer->vram();
      for (uint32_t y = 0; y < 240; ++y)
        for (uint32_t x = 0; x < 320; ++x) shown[y * 320 + x] = vram[(y0 + y) * kVramW + x];
      kept_frame = shown_frame;
    }
  });

  EXPECT_EQ(guest_call(tamain_8003a168, {2}).v0, 5u);

  ASSERT_GT(press_frame, 0);
  EXPECT_LT(frames, 400);
  // the press's frame pops (drawn: press_frame + 1); its pop slides 208 by
  // 13 (17 frames) while the launcher counts 24 inputs, of which the 24th
  // ends the run before its frame is drawn
  EXPECT_EQ(frames, press_frame + 1 + 23);
  EXPECT_EQ(lw(0x800b5334), kTestScreen);
  EXPECT_EQ(lbu(ts::kMW + kMenuTop), 0u);
  EXPECT_EQ(lw(ts::kMW + kMenuStack + 4), kTestScreen);
  EXPECT_EQ(lw(ts::kCell), ts::kMW);
  EXPECT_EQ(lbu(ts::kMW + kMenuTitleStyle), 0u);

  // Picture 0 where its entry puts it: pixels at (320, 0), colour table at (512, 0).
  const uint16_t* vram = g_renderer->vram();
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) {
      int shift = 4 * (x % 4);
      ASSERT_EQ((vram[y * kVramW + 320 + x / 4] >> shift) & 15, texel(x, y)) << x << "," << y;
    }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vram[512 + i], clut_colour(i)) << i;
  EXPECT_EQ(lw(kMain + kMenuSpriteTexture), 32u << 16);  // row 0, u and v 0

  ASSERT_EQ(kept_frame, press_frame);  // the frame before the press's
  std::vector<uint16_t> want = expected_frame();
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      uint16_t got = shown[size_t(y * 320 + x)], w = want[size_t(y * 320 + x)];
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

}  // namespace

// A running race's HUD frame under the HD HUD's capture, from the game's
// routines to the software renderer: the HUD frame, the race composer and
// its elements (the title with its countdown, the four timing read-outs,
// the lap pop-up, the tachometer, the message, the lap counter and the
// race position) drawn through the text module on a synthetic font
// uploaded by the font set-up, and the GPU's DMA walk of the HUD entry.
// With the HD HUD on, the hooks unlink what the HD HUD draws again: every
// glyph an element drew (a textured rectangle in one of the font's four
// palettes) and the tachometer's flat lines, opaque flat quadrilaterals and
// gouraud quadrilaterals; so the picture must be the bodies' own picture
// drawn from the bodies' list less exactly those packets. With it off, and
// in both preservation modes, the picture is the bodies' own. Once the
// capture is shown, the HD HUD redraws each glyph over the sprite the game
// drew for it. The course map stands in (no section chain in the scene
// kits). Font, texts, tables, dial and car are synthetic.
#include "enhance/exec_state.h"
#include "enhance/race_overlays.h"
#include "enhance/ta_hud_capture.h"
#include "formats/image_decode.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/caption_table.h"
#include "game/tamain/scene/hud_words.h"
#include "hud_capture_e2e_test.routines.h"
#include "render/hud_overlay.h"
#include "render/render_d3d11.h"
#include "runtime/gpu.h"
#include "runtime/renderer.h"
#include "game/common/maths/sine_tables.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/scene/scene_cells.h"
#include "settings/config.h"
#include "tests/game/enhance/enhance_kit.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/scene/hud_font_kit.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSlot = 5;  // texture-page slot: VRAM (320, 0)
constexpr int kFontX = 320, kFontY = 0;
constexpr uint32_t kRows = 0x80150000;  // kerning rows: all 0
constexpr uint32_t kHud = 0x80140000, kPackets = 0x80160000, kTexts = 0x80170000;
// The frame's working buffer, which the HUD's halves follow.
constexpr uint32_t kWrite = kPrimWritePtr, kDrawn = kDisplayState + kDisplayWorkIndex;
constexpr uint32_t kTimeShort = 0x8008e178;  // the text library's short time format
constexpr uint32_t kSine = kSineTable;
constexpr uint16_t kBackground = 0x2529;
constexpr int kTop = 240;  // buffer 1's half

// Every printable character a glyph of 6 x 7 texels on a 12-pixel grid,
// left offset 1, top 5, advance 6, in all four sizes.
constexpr int kW = 6, kH = 7, kLeft = 1, kTopOffset = 5, kAdvance = 6;
int glyph_u(char ch) { return 8 + 12 * ((ch - 33) % 20); }
int glyph_v(char ch) { return 8 + 12 * ((ch - 33) / 20); }
int texel(char ch, int dx, int dy) {
  if ((dx + 2 * dy + ch) % 4 == 0) return 0;
  return 1 + (dx * 5 + dy * 3 + ch) % 15;
}
uint16_t palette(int s, int i) {
  return i == 0 ? 0 : uint16_t((2 * i) | (31 - i) << 5 | (4 + 6 * s) << 10);
}

std::vector<uint16_t> font_image() {
  std::vector<uint16_t> img(64 * 256, 0);
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 16; ++i) img[size_t(s * 64 + i)] = palette(s, i);
  for (char ch = 33; ch < 127; ++ch)
    for (int dy = 0; dy < kH; ++dy)
      for (int dx = 0; dx < kW; ++dx) {
        const int u = glyph_u(ch) + dx, v = glyph_v(ch) + dy;
        img[size_t(v * 64 + u / 4)] |= uint16_t(texel(ch, dx, dy) << (4 * (u & 3)));
      }
  return img;
}

void plant_glyph_tables() {
  hud_glyphs_blank(kRows, kAdvance);
  for (int size = 0; size < 4; ++size)
    for (char ch = 33; ch < 127; ++ch)
      hud_glyph(size, ch, glyph_u(ch), glyph_v(ch), kW, kH, kLeft, kTopOffset, kAdvance);
}

// The packets of the chain at `entry` in the order the GPU walks them.
std::vector<uint32_t> chain(uint32_t entry) {
  std::vector<uint32_t> out;
  for (uint32_t at = lw(entry) & 0xFFFFFF; at != 0xFFFFFF && out.size() < 100000;
       at = lw(0x80000000 | at) & 0xFFFFFF)
    out.push_back(0x80000000 | at);
  return out;
}

uint32_t length_of(uint32_t packet) { return lw(packet) >> 24; }
uint32_t code_of(uint32_t packet) { return lbu(packet + 7); }

// A glyph: a textured rectangle whose palette is one of the font's, the
// 16 entries at the start of rows 0-3 of the font's corner.
bool glyph_packet(uint32_t packet) {
  if (length_of(packet) != 4 || (code_of(packet) & 0xfc) != 0x64) return false;
  const uint32_t clut = lhu(packet + 14);
  return (clut & 0x3f) == uint32_t(kFontX / 16) && (clut >> 6) >= uint32_t(kFontY) &&
         (clut >> 6) < uint32_t(kFontY + 4);
}

// The tachometer's marks, zone blocks and needle.
bool tach_packet(uint32_t packet) {
  const uint32_t n = length_of(packet), code = code_of(packet);
  return (n == 3 && (code & 0xfe) == 0x40) || (n == 5 && code == 0x28) ||
         (n == 8 && (code & 0xfe) == 0x38);
}

// The HUD of buffer 1 as the software renderer leaves it, 320 x 240.
std::vector<uint16_t> screen() {
  const uint16_t* vram = g_renderer->vram();
  std::vector<uint16_t> px(320 * 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) px[size_t(y * 320 + x)] = vram[(kTop + y) * kVramW + x];
  return px;
}

void draw_entry() {
  std::vector<uint16_t> bg(320 * 240, kBackground);
  g_renderer->vram_write(0, kTop, 320, 240, bg.data(), false, false);
  gpu_dma_list(kHud & 0x1FFFFF);
}

int differences(const std::vector<uint16_t>& got, const std::vector<uint16_t>& want,
                const char* what) {
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t g = got[size_t(y * 320 + x)], w = want[size_t(y * 320 + x)];
      if (g != w && bad++ < 8)
        ADD_FAILURE() << what << " (" << x << ", " << y << "): " << g << ", expected " << w;
    }
  return bad;
}

// The picture, for a person to look at, in the test pictures' folder, where
// the build has a PNG codec.
void write_png(const std::string& name, const std::vector<uint16_t>& px) {
  if (!image_decode_available()) return;
  std::error_code ec;
  std::filesystem::create_directories(TA_TEST_PICTURES, ec);
  std::vector<uint8_t> rgba;
  for (uint16_t p : px) {
    for (int shift : {0, 5, 10}) rgba.push_back(uint8_t(((p >> shift) & 31) << 3));
    rgba.push_back(255);
  }
  EXPECT_TRUE(hd_write_png(std::string(TA_TEST_PICTURES) + "/" + name, rgba, 320, 240));
}

class HudCaptureE2eTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    saved_mode_ = g_original_game;
    saved_plus_ = g_cfg.preservation_plus;
    saved_on_ = g_ta_hud_on;
    reset_library();
    plant_format_tables();
    hud_font_upload(font_image(), kSlot);
    plant_glyph_tables();
    plant_race();
    map_.emplace(TA_SLOT(tamain_800301bc));
  }
  void TearDown() override {
    map_.reset();
    ta_hud_reset();
    g_original_game = saved_mode_;
    g_cfg.preservation_plus = saved_plus_;
    g_ta_hud_on = saved_on_;
    GpuLibTest::TearDown();
  }

  // The executable's texts and tables, the race and the player's car
  // (synthetic): lap 2 of 3 in second place, the countdown at 2 under the
  // title, the lap pop-up up, a dial of 40 marks at 6,400 revolutions.
  static void plant_race() {
    put_str(kTimeShort, "%2d'%02d\"%03d");
    put_str(0x800bdafb, "TIME");
    put_str(0x800bd945, "LAPS");
    put_str(0x800bdaed, "RACE");
    put_str(0x800bd895, "BEST");
    put_str(kLapCaption, "LAP");
    put_str(kLapFormat, "%d/%d");
    put_str(kCountFormat, "%d");
    put_str(0x8008c06c, "%d");
    put_str(0x8008c070, "%3d");
    put_str(0x8008c074, "km/h");
    put_str(kTexts, "2ND");
    for (uint32_t i = 0; i < 6; ++i) sw(kPlaceTexts + 4 * i, kTexts);
    put_str(kTexts + 0x40, "GRAND PRIX");
    for (uint32_t e = 0; e < 8; ++e) {
      sh(caption(kCaptions3, e) + kCaptionX, 100);
      sw(caption(kCaptions3, e) + kCaptionText, kTexts + 0x40);
    }
    sw(kPlaceBox, uint32_t(14 << 16 | 60));
    sw(kPlaceBox + 4, uint32_t(40 << 16 | 100));
    sw(0x8008c858, 0x8003058c);  // race kind 0: the race composer
    sb(kRaceKind, 0);
    sb(kRaceVariant, 0);
    sh(kRaceState, 0);
    sw(kReplay, 0);
    sh(kRaceLaps, 3);
    sh(kCars + kCarLap, 2);
    sb(kCars + kCarPlace, 2);
    sh(kCars + kCarPlayerSlot, kSlotPlayer1);
    sh(kStartTimer, 100);
    sh(kStartCount, 2);
    sw(kCountColours, 0x808080);
    sw(kCountColours + 4, 0x404040);
    sb(kLapTimeCount, 1);
    sw(kLapTimes, 63456);
    sw(kLapTimes + 4, 21000);
    sw(kLapTimes + 8, 0xFFFFFFFF);
    for (uint32_t text : {kTotalTimeText, kRaceBestText, kLapBestText}) put_str(text, " 1'24\"456");
    put_str(kPopupText, " 1'03\"456");
    for (uint32_t i = 0; i < 5120; ++i)
      sh(kSine + 2 * i,
         uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
    const uint32_t dial = kCars + kCarTach;
    sh(dial + kTachRedLine, 8500);
    sh(dial + kTachMaximum, 10001);
    guest_call(tamain_8002c530, {dial});
    sh(dial + kTachTickCount, 40);
    sh(kCars + kCarRpm, 6400);
    sh(kCars + kCarSpeed, 187);
    sb(kCars + kCarGear, 4);
    sb(kCars + kCarGearLight, 1);
  }

  // One HUD frame of buffer 1 at preservation level `level` with the HD
  // HUD on or off; the tachometer's span of the primitive buffer noted.
  void frame(int level, bool hud_on) {
    g_original_game = level;
    g_cfg.preservation_plus = level == 2 ? 1 : 0;
    g_ta_hud_on = hud_on;
    ta_hud_reset();
    sh(kPopupTimer, 100);
    sw(kCountCalls, 0);  // the count's colour alternates with every call
    sw(kHudWord, kHud);
    sw(kHud, 0x00FFFFFF);
    sw(kWrite, kPackets);
    sw(kDrawn, 1);
    NativeFn tach = TA_SLOT(tamain_8002c2e0);
    StandIn span(TA_SLOT(tamain_8002c2e0), [&](CPU* cpu) {
      tach_from_ = lw(kWrite);
      tach(cpu);
      tach_end_ = lw(kWrite);
    });
    guest_call(tamain_8002b5e8, {0});
    ASSERT_EQ(span.calls().size(), 1u);
  }

  std::optional<StandIn> map_;
  uint32_t tach_from_ = 0, tach_end_ = 0;
  int saved_mode_ = 0;
  uint8_t saved_plus_ = 0;
  bool saved_on_ = false;
};

TEST_F(HudCaptureE2eTest, TheHdHudTakesExactlyTheGlyphsAndTheTachometersMarksOutOfTheGamesPicture) {
  // The bodies alone: their list and picture.
  frame(1, true);
  const std::vector<uint32_t> plain = chain(kHud);
  draw_entry();
  const std::vector<uint16_t> bodies = screen();
  write_png("hud_capture_bodies.png", bodies);

  // What the HD HUD draws again, by the rules, among the bodies' packets.
  std::set<uint32_t> taken;
  int glyphs = 0, marks = 0;
  for (uint32_t p : plain) {
    if (glyph_packet(p)) {
      taken.insert(p);
      ++glyphs;
    } else if (p >= tach_from_ && p < tach_end_ && tach_packet(p)) {
      taken.insert(p);
      ++marks;
    }
  }
  // The lap counter, the position, the title, the count, the times, the
  // pop-up and the dial's figures, gear and speed.
  EXPECT_GT(glyphs, 60);
  EXPECT_GT(marks, 40);  // 40 ticks, the ring, the needle
  std::vector<uint32_t> kept;
  for (uint32_t p : plain)
    if (!taken.count(p)) kept.push_back(p);
  // The bodies' list less those packets, drawn: the expected picture.
  uint32_t link = kHud;
  for (uint32_t p : kept) {
    sw(link, (lw(link) & 0xFF000000) | (p & 0xFFFFFF));
    link = p;
  }
  sw(link, (lw(link) & 0xFF000000) | 0xFFFFFF);
  draw_entry();
  const std::vector<uint16_t> want = screen();

  // The same frame with the HD HUD on: the list and the picture lack
  // exactly those packets; the rest, the place box among it, is drawn as
  // the bodies drew it.
  frame(0, true);
  EXPECT_EQ(chain(kHud), kept);
  draw_entry();
  const std::vector<uint16_t> hd = screen();
  write_png("hud_capture_hd.png", hd);
  EXPECT_EQ(differences(hd, want, "HD HUD on"), 0);
  int gone = 0;
  for (size_t i = 0; i < hd.size(); ++i) gone += hd[i] != bodies[i];
  EXPECT_GT(gone, 1000);
  EXPECT_EQ(hd[size_t(20 * 320 + 62)],
            0u);  // inside the place box (60, 14) - (100, 40), no glyph there
  // The capture holds the frame's text for the HD HUD.
  EXPECT_EQ(int(ta_hud::building.glyphs.size()), glyphs);
  EXPECT_TRUE(ta_hud::building.tach.valid);

  // Committed a frame later, the HD HUD at the game's own size (s = 1)
  // draws the text last, glyph by glyph, each over one of the game's sprites
  // (a title's letters, drawn smaller and spaced again round the word's
  // middle, within 4 pixels of one); the dial's small figures give way to
  // the gauge.
  int redrawn = 0;
  for (const ta_hud::Glyph& g : ta_hud::building.glyphs)
    redrawn += !(g.role == ta_hud::Role::kTachometer && g.size == 0);
  ta_hud_commit(1);
  OverlayOnlyDevice dev;
  HudOverlay ov;
  ASSERT_TRUE(ov.init(&dev, 1));
  std::vector<UiItem> items;
  ASSERT_TRUE(ta_hud_build(items, ov, 0, 0, 320, 240, 1));
  std::vector<const UiItem*> texts;
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText) texts.push_back(&it);
  ASSERT_GE(int(texts.size()), redrawn);
  auto over_a_sprite = [&](const UiItem& it) {
    for (uint32_t p : plain) {
      if (!glyph_packet(p)) continue;
      const float x = float(int16_t(lhu(p + 8))), y = float(int16_t(lhu(p + 10)));
      const float w = float(lhu(p + 16)), h = float(lhu(p + 18));
      if (it.x0 >= x - 4 && it.x0 <= x + w + 4 && it.y0 >= y && it.y0 <= y + h) return true;
    }
    return false;
  };
  for (size_t i = texts.size() - size_t(redrawn); i < texts.size(); ++i) {
    SCOPED_TRACE(testing::Message()
                 << "'" << texts[i]->text << "' at " << texts[i]->x0 << "," << texts[i]->y0);
    EXPECT_TRUE(over_a_sprite(*texts[i]));
  }
}

// Off, and in both preservation modes (Preservation+ shows the game's HUD),
// the picture is the bodies' own, from the same list.
struct Plain {
  int level;
  bool hud_on;
};
class HudCaptureOffE2eTest : public HudCaptureE2eTest,
                             public ::testing::WithParamInterface<Plain> {};

TEST_P(HudCaptureOffE2eTest, ThePictureIsTheBodiesOwn) {
  frame(1, false);
  const std::vector<uint32_t> plain = chain(kHud);
  draw_entry();
  const std::vector<uint16_t> bodies = screen();
  frame(GetParam().level, GetParam().hud_on);
  EXPECT_EQ(chain(kHud), plain);
  draw_entry();
  EXPECT_EQ(differences(screen(), bodies, "plain"), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, HudCaptureOffE2eTest,
                         ::testing::Values(Plain{0, false}, Plain{1, true}, Plain{2, false}));

}  // namespace

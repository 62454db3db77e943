// The lap counter and the race position from the font file to the screen:
// the font set-up expands a packed font and uploads it through the graphics
// library into VRAM and leaves the text state for size 1; the HUD's drawing
// area, the lap counter and the race position are linked into one entry,
// which the GPU draws on the software renderer. The expected picture is
// built from the font's own glyph bitmaps at the places and colours the
// text rules give: pens moved by advance less kerning plus 1, tops at y +
// offset - 4, colours modulated by 0x004080, the black box behind the
// texts, all 240 rows down by the drawing offset. The HUD capture over the
// same scene records the glyphs and changes no pixel, and the packets of its
// spans reach the GPU's back end without geometry correction. Composed by
// the renderer into the output frame, the scene shows the HD HUD a frame
// after the game drew it, where the game drew it, or the game's picture
// exactly with the game's HUD. Font, texts, tables and car are synthetic.
#include "enhance/exec_state.h"
#include "enhance/ta_hud_capture.h"
#include "formats/image_decode.h"
#include "game/common/cars/race_entry.h"
#include "frontend/fe_screen.h"
#include "game/tamain/scene/hud_words.h"
#include "host/runtime_links.h"
#include "hud_text_e2e_test.routines.h"
#include "render/render_d3d11.h"
#include "runtime/gpu.h"
#include "runtime/otsort.h"
#include "runtime/pgxp.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "runtime/services.h"
#include "settings/config.h"
#include "frontend/ta_prerace.h"
#include "tests/game/common/string_spy.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/scene/hud_font_kit.h"
#include "tests/render/overlay_raster.h"
#include "tests/render/recording_device.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr uint32_t kSlot = 5;                   // texture-page slot: VRAM (320, 0)
constexpr int kFontX = 320, kFontY = 0;         // its top-left corner, where the palettes lie
constexpr uint32_t kRows = 0x80150000;          // kerning rows, 128 bytes each
constexpr uint32_t kEntry = 0x80140000, kPackets = 0x80160000, kTexts = 0x80170000;
constexpr uint32_t kWrite = 0x800bfe7c;
constexpr uint16_t kBackground = 0x2529;        // a grey the box and glyphs stand out from
constexpr int kTop = 240;                       // the HUD of buffer 1, below buffer 0's

struct Glyph {
  int size;
  char ch;
  int u, v, w, h, top, advance;
};
// The glyphs the lap counter ("LAP", "2/3") and the position ("2", "ND") use.
const Glyph kGlyphs[] = {
    {1, 'L', 8, 8, 6, 8, 5, 7},     {1, 'A', 20, 8, 7, 8, 5, 8},    {1, 'P', 32, 8, 6, 8, 6, 7},
    {2, '2', 44, 8, 8, 11, 4, 9},   {2, '/', 56, 8, 5, 12, 3, 6},   {2, '3', 68, 8, 8, 11, 4, 9},
    {2, 'N', 80, 8, 9, 11, 4, 10},  {2, 'D', 92, 8, 9, 11, 4, 10},  {3, '2', 104, 8, 14, 20, 4, 15},
};
constexpr int kKernND = 2;  // size 2: 'N' before 'D'

// Texel of glyph g at (dx, dy): a palette index, 0 (transparent) on a
// diagonal pattern so the glyphs have holes.
int texel(const Glyph& g, int dx, int dy) {
  if ((dx + 2 * dy + g.ch) % 5 == 0) return 0;
  return 1 + (dx * 3 + dy * 7 + g.ch) % 15;
}
// Palette of size s, entry i (0 transparent).
uint16_t palette(int s, int i) {
  return i == 0 ? 0 : uint16_t((2 * i) | (31 - i) << 5 | (4 + 6 * s) << 10);
}

// The font file's 64 x 256 halfwords: the four palettes at the top-left, one
// row each, then the glyphs' 4-bit texels.
std::vector<uint16_t> font_image() {
  std::vector<uint16_t> img(64 * 256, 0);
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 16; ++i) img[size_t(s * 64 + i)] = palette(s, i);
  for (const Glyph& g : kGlyphs)
    for (int dy = 0; dy < g.h; ++dy)
      for (int dx = 0; dx < g.w; ++dx) {
        int u = g.u + dx, v = g.v + dy;
        img[size_t(v * 64 + u / 4)] |= uint16_t(texel(g, dx, dy) << (4 * (u & 3)));
      }
  return img;
}

void plant_glyph_tables() {
  hud_glyphs_blank(kRows, 0);
  const std::vector<uint8_t> zero(128, 0);
  put_bytes(kRows + 128, zero.data(), zero.size());
  sw(kRows + 128 + 4 * ('D' / 8), uint32_t(kKernND) << (4 * ('D' % 8)));
  sw(kHudRowTables[2] + 4 * 'N', kRows + 128);
  for (const Glyph& g : kGlyphs) hud_glyph(g.size, g.ch, g.u, g.v, g.w, g.h, 0, g.top, g.advance);
}

const Glyph& glyph(int size, char ch) {
  for (const Glyph& g : kGlyphs)
    if (g.size == size && g.ch == ch) return g;
  ADD_FAILURE() << "no glyph " << ch;
  return kGlyphs[0];
}

// The expected screen of the drawing area, 320 x 240.
struct Picture {
  std::vector<uint16_t> px = std::vector<uint16_t>(320 * 240, kBackground);
  void box(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) px[size_t(y * 320 + x)] = 0;
  }
  // A string in a size at (x, y) as the glyph loop places it, each texel's
  // palette colour modulated by red 0x80, green 0x40, blue 0.
  void text(int size, int x, int y, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
      const Glyph& g = glyph(size, s[i]);
      int top = y + g.top - 4;
      for (int dy = 0; dy < g.h; ++dy)
        for (int dx = 0; dx < g.w; ++dx) {
          int t = texel(g, dx, dy);
          if (t == 0) continue;
          uint16_t c = palette(size, t);
          int r = c & 31, gr = (c >> 5) & 31;
          px[size_t((top + dy) * 320 + x + dx)] = uint16_t(r | ((gr * 0x40) >> 7) << 5);
        }
      int kern = size == 2 && s[i] == 'N' && i + 1 < s.size() && s[i + 1] == 'D' ? kKernND : 0;
      x += g.advance - kern + 1;
    }
  }
};

// The scene's expected picture, with its texts or the box alone: in the
// GPU's order, the caption, linked first, lies over the laps' top.
Picture game_picture(bool with_text) {
  Picture want;
  want.box(60, 14, 100, 40);
  if (with_text) {
    want.text(2, 80, 23, "ND");
    want.text(3, 67, 16, "2");
    want.text(2, 16, 25, "2/3");
    want.text(1, 16, 16, "LAP");
  }
  return want;
}

class HudTextE2eTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    reset_library();
    plant_format_tables();
  }
  void TearDown() override {
    ta_hud_reset();
    ta_hud::role = ta_hud::Role::kNone;
    g_ta_hud_on = false;
    ta_prerace::reset();
    g_rt_services = runtime_default_services();
    g_render_host = render_default_services();
    pgxp_reset();
    GpuLibTest::TearDown();
  }
  // The race: lap 2 of 3, second place; the game's texts and box. The lap
  // counter is drawn under `lap_role`, the position under `place_role`.
  void draw_scene(uint8_t lap_role = ta_hud::Role::kNone, uint8_t place_role = ta_hud::Role::kNone) {
    plant_glyph_tables();
    sh(kCars + kCarLap, 2);
    sh(kRaceLaps, 3);
    sb(kCars + kCarPlace, 2);
    sb(kRaceKind, 0);
    put_str(kLapCaption, "LAP");
    put_str(kLapFormat, "%d/%d");
    for (uint32_t i = 0; i < 6; ++i) sw(kPlaceTexts + 4 * i, kTexts + 16 * i);
    put_str(kTexts + 16, "2ND");
    sw(kPlaceBox, uint32_t(14 << 16 | 60));
    sw(kPlaceBox + 4, uint32_t(40 << 16 | 100));

    sw(kWrite, kPackets);
    sw(kEntry, 0x00FFFFFF);
    ta_hud::role = lap_role;
    guest_call(tamain_8002fc9c, {kEntry, 16, 16, kCars});
    ta_hud::role = place_role;
    guest_call(tamain_8002fc3c, {kEntry, kCars});
    ta_hud::role = ta_hud::Role::kNone;
    guest_call(tamain_8006f478, {kEntry, uint32_t(kTop) << 11, uint32_t(kTop) << 10, 319u | uint32_t(kTop + 239) << 10});
  }
  // The GPU draws the entry's list over the background.
  static void draw_list() {
    std::vector<uint16_t> bg(320 * 240, kBackground);
    g_renderer->vram_write(0, kTop, 320, 240, bg.data(), false, false);
    gpu_dma_list(kEntry & 0x1FFFFF);
  }
  static void expect_picture() {
    const Picture want = game_picture(true);
    const uint16_t* vram = g_renderer->vram();
    int bad = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        uint16_t got = vram[(kTop + y) * kVramW + x], w = want.px[size_t(y * 320 + x)];
        if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
      }
    EXPECT_EQ(bad, 0);
    // Buffer 0's half is left alone.
    EXPECT_EQ(vram[100 * kVramW + 100], 0u);
  }
  static void upload_font() {
    std::vector<uint16_t> img = font_image();
    hud_font_upload(img, kSlot);
  }
};

TEST_F(HudTextE2eTest, LapCounterAndPositionOverTheirBoxInTheFontsGlyphs) {
  // The font set-up: the file read stands in, the rest is the game's.
  std::vector<uint16_t> img = font_image();
  hud_font_upload(img, kSlot);
  const uint16_t* vram = g_renderer->vram();
  for (int y = 0; y < 256; y += 51)
    for (int x = 0; x < 64; x += 13)
      ASSERT_EQ(vram[(kFontY + y) * kVramW + kFontX + x], img[size_t(y * 64 + x)]) << x << "," << y;
  EXPECT_EQ(lhu(0x800c00a0 + 8), uint32_t(kFontX / 16 | kFontY << 6));
  EXPECT_EQ(lhu(0x800c00a0 + 10), 0x20u | kSlot);
  EXPECT_EQ(lw(0x800c00a0 + 12), 0x64808080u);

  draw_scene();

  // The entry's list as the GPU walks it: the area, then the box, then the
  // texts' runs, the one linked last first.
  std::vector<uint32_t> commands;
  for (uint32_t at = lw(kEntry) & 0xFFFFFF; at != 0xFFFFFF; at = lw(0x80000000 | at) & 0xFFFFFF)
    commands.push_back(lw((0x80000000 | at) + 4) >> 24);
  const std::vector<uint32_t> walk = {0xE3, 0x29, 0xE1, 0x64, 0x64, 0xE1, 0x64, 0xE1, 0x64,
                                      0x64, 0x64, 0xE1, 0x64, 0x64, 0x64};
  EXPECT_EQ(commands, walk);

  draw_list();
  expect_picture();
}

// The HUD text capture over the same scene: with the HD HUD on, every glyph
// is recorded with its element's role, the font size the game chose, its
// sprite's rectangle (pens and tops by the text rules above) and colour;
// with it off none is. Either way the picture is the game's own. The strings
// reach the pre-race sink with the caller of the string routine, which
// called the glyph loop itself.
TEST_F(HudTextE2eTest, TheCaptureRecordsTheGlyphsAndChangesNoPixel) {
  struct Want {
    char ch;
    uint8_t role, size;
    int16_t x0, y0, x1, y1;
  };
  constexpr uint8_t kLap = ta_hud::Role::kLap, kPos = ta_hud::Role::kPosition;
  const Want want[] = {
      {'L', kLap, 1, 16, 17, 22, 25}, {'A', kLap, 1, 24, 17, 31, 25}, {'P', kLap, 1, 33, 18, 39, 26},
      {'2', kLap, 2, 16, 25, 24, 36}, {'/', kLap, 2, 26, 24, 31, 36}, {'3', kLap, 2, 33, 25, 41, 36},
      {'2', kPos, 3, 67, 16, 81, 36}, {'N', kPos, 2, 80, 23, 89, 34}, {'D', kPos, 2, 89, 23, 98, 34},
  };
  for (bool hd : {true, false}) {
    SCOPED_TRACE(hd ? "HD HUD" : "game HUD");
    reset_library();
    plant_format_tables();
    ta_hud_reset();
    ta_prerace::reset();
    StringSpy strings;
    g_ta_hud_on = hd;
    upload_font();
    draw_scene(kLap, kPos);
    draw_list();
    expect_picture();
    const std::vector<ta_hud::Glyph>& got = ta_hud::building.glyphs;
    if (!hd) {
      EXPECT_TRUE(got.empty());
    } else {
      ASSERT_EQ(got.size(), std::size(want));
      for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].ch, want[i].ch);
        EXPECT_EQ(got[i].role, want[i].role);
        EXPECT_EQ(got[i].size, want[i].size);
        EXPECT_EQ(got[i].x0, want[i].x0);
        EXPECT_EQ(got[i].y0, want[i].y0);
        EXPECT_EQ(got[i].x1, want[i].x1);
        EXPECT_EQ(got[i].y1, want[i].y1);
        EXPECT_EQ(got[i].colour, 0x004080u);
      }
    }
    // Every string through the string routine; none of them a pre-race
    // screen's.
    const std::vector<DrawnString>& seen = strings.seen();
    ASSERT_EQ(seen.size(), 4u);
    const char* texts[] = {"LAP", "2/3", "2", "ND"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(seen[i].text, texts[i]);
    EXPECT_EQ(ta_prerace::g_frame, kNever);
  }
  // The frame, for a person to look at, in the test pictures' folder, where
  // the build has a PNG codec.
  if (!image_decode_available()) return;
  const uint16_t* vram = g_renderer->vram();
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t p = vram[(kTop + y) * kVramW + x];
      for (int shift : {0, 5, 10}) rgba.push_back(uint8_t(((p >> shift) & 31) << 3));
      rgba.push_back(255);
    }
  std::error_code ec;
  std::filesystem::create_directories(TA_TEST_PICTURES, ec);
  EXPECT_TRUE(hd_write_png(std::string(TA_TEST_PICTURES) + "/hud_text_capture_e2e.png", rgba, 320, 240));
}

// The triangles the GPU hands its back end, which still draws them.
class TriangleTap : public Renderer {
 public:
  explicit TriangleTap(Renderer* inner) : inner_(inner) {}
  struct Seen {
    uint32_t packet;
    RVtx v[3];
  };
  std::vector<Seen> seen;

  void triangle(const RVtx* v, const RState& s) override {
    seen.push_back({g_dma_packet & 0xFFFFFF, {v[0], v[1], v[2]}});
    inner_->triangle(v, s);
  }
  void rect(int x, int y, int w, int h, const RVtx& v, const RState& s, bool fx, bool fy) override {
    inner_->rect(x, y, w, h, v, s, fx, fy);
  }
  void line(const RVtx& a, const RVtx& b, const RState& s) override { inner_->line(a, b, s); }
  void fill(int x, int y, int w, int h, uint32_t colour) override {
    inner_->fill(x, y, w, h, colour);
  }
  void vram_write(int x, int y, int w, int h, const uint16_t* px, bool sm, bool cm) override {
    inner_->vram_write(x, y, w, h, px, sm, cm);
  }
  void vram_read(int x, int y, int w, int h, uint16_t* out) override {
    inner_->vram_read(x, y, w, h, out);
  }
  void vram_copy(int sx, int sy, int dx, int dy, int w, int h, bool sm, bool cm) override {
    inner_->vram_copy(sx, sy, dx, dy, w, h, sm, cm);
  }
  void present(const DisplayInfo& d) override { inner_->present(d); }
  const uint16_t* vram() const override { return inner_->vram(); }
  void list_end() override { inner_->list_end(); }

 private:
  Renderer* inner_;
};

// The HUD's packets and geometry correction: a 3D vertex of the frame that
// projects onto a corner of the place box leaves a precise record for the
// corner's screen word. Outside the HUD's spans the box, an opaque flat
// quadrilateral, takes those positions; inside a span recorded in the frame
// being drawn, or in the one shown, the GPU hands it on at its plain
// integer positions with depth 1. The picture is the same either way.
TEST_F(HudTextE2eTest, PacketsInAHudSpanReachTheGpuAtTheirPlainPositions) {
  g_rt_services = host_runtime_services();  // the GPU asks the capture, as in the program
  upload_font();
  ta_hud_reset();
  draw_scene();  // the HD HUD off: the elements record their spans alone
  const std::vector<ta_hud::Span> own = ta_hud::building.ranges;
  ASSERT_EQ(own.size(), 2u);  // the lap counter's, the position's
  const uint32_t first = kPackets & 0xFFFFFF, end = lw(kWrite) & 0xFFFFFF;
  uint32_t box = 0;
  for (uint32_t at = lw(kEntry) & 0xFFFFFF; at != 0xFFFFFF; at = lw(0x80000000 | at) & 0xFFFFFF)
    if ((lbu((0x80000000 | at) + 7) & 0xFC) == 0x28 && (lw(0x80000000 | at) >> 24) == 5) box = at;
  ASSERT_NE(box, 0u);

  // The corners (60, 14), (100, 14), (60, 40), (100, 40), recorded 3/8
  // right of and 1/4 above their pixel, at depth 300.
  constexpr float kDx = 0.375f, kDy = -0.25f, kDepth = 300.0f;
  auto record_corners = [&] {
    pgxp_reset();
    for (uint32_t k = 0; k < 4; ++k) {
      const uint32_t word = lw((0x80000000 | box) + 8 + 4 * k);
      PgxpVert r;
      r.x = float(int16_t(word)) + kDx, r.y = float(int16_t(word >> 16)) + kDy;
      r.w = kDepth, r.valid = 1, r.tracked = 1;
      pgxp_record(int16_t(word), int16_t(word >> 16), r);
    }
  };
  struct Case {
    const char* name;
    std::vector<ta_hud::Span> spans;
    bool commit;  // the spans committed to the frame shown
    bool plain;
  } cases[] = {
      {"no span", {}, false, false},
      {"the elements' own spans", own, false, true},
      {"one span over the frame's packets", {{first, end}}, false, true},
      {"a span whose first packet is the box", {{box, box + 24}}, false, true},
      {"a span ending at the box", {{first, box}}, false, false},
      {"the frame's span committed", {{first, end}}, true, true},
  };
  Renderer* soft = g_renderer;
  TriangleTap tap(soft);
  g_renderer = &tap;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ta_hud_reset();
    ta_hud::building.ranges = c.spans;
    if (c.commit) ta_hud_commit(1);
    record_corners();
    tap.seen.clear();
    draw_list();
    int corners = 0;
    for (const TriangleTap::Seen& t : tap.seen) {
      if (t.packet != box) continue;
      for (const RVtx& v : t.v) {
        ++corners;
        if (c.plain) {
          EXPECT_EQ(v.precise, 0);
          EXPECT_EQ(v.tracked, 0);
          EXPECT_EQ(v.px, float(v.x));
          EXPECT_EQ(v.py, float(v.y));
          EXPECT_EQ(v.w, 1.0f);
        } else {
          EXPECT_EQ(v.precise, 1);
          EXPECT_EQ(v.px, float(v.x) + kDx);  // the drawing offset is in both
          EXPECT_EQ(v.py, float(v.y) + kDy);
          EXPECT_EQ(v.w, kDepth);
        }
      }
    }
    EXPECT_EQ(corners, 6);  // two triangles
    expect_picture();
  }
  g_renderer = soft;
}

// The same frames through the renderer to the output, the way the running
// race shows them: the renderer on a recording device is the GPU's back end
// (its software mirror keeps the game's picture), the HUD frame begins with
// the race's primitive-buffer switch, which commits the capture of the frame
// before, and each vertical blank presents the race picture with the HD HUD
// composed over it. The test's device model shows the game's picture as its
// VRAM pixels widened to 8 bits a channel, scaled into the viewport, and
// rasterises the overlay's triangles over it.
class HudComposeE2eTest : public HudTextE2eTest {
 protected:
  static constexpr int kOutW = 640, kOutH = 480;  // 4:3, two output pixels a game pixel
  static constexpr uint32_t kPrimBytes = 0x8000;
  static constexpr uint64_t kFirstFrame = 300;
  static constexpr uint32_t kBackground24 = 0x484848;  // kBackground, each channel 9 << 3

  void SetUp() override {
    HudTextE2eTest::SetUp();
    kit_ = g_renderer;
  }
  void TearDown() override {
    g_renderer = kit_;
    renderer_free(d_);
    d3d11_forget_for_tests();
    config_reset_for_tests();
    HudTextE2eTest::TearDown();
  }
  // The program's start at preservation level `level` (0 with `hud_style`):
  // the settings, then the renderer with the overlay's program as the back
  // end, the race scene up, the font uploaded and the prim buffers set up.
  void start(int level, int hud_style) {
    config_reset_for_tests();
    fe_screen_reset();  // no front-end screen left from an earlier run: the race is up
    g_cfg.widescreen = 0;
    g_cfg.full_track = 0;
    g_cfg.render_width = 320, g_cfg.render_height = 240;
    if (level != 0)
      config_original_game(level);
    else
      config_set_mem("video.hud_style", hud_style ? "1" : "0");
    dev_ = new RecordingDevice();
    dev_->program_ok = true;
    g_render_host = host_render_services();
    d3d11_renderer_create(dev_, nullptr, kOutW, kOutH);
    d_ = d3d11_renderer();
    ASSERT_NE(d_, nullptr);
    d_->scene = 1;  // the scene tests draw no course: the race picture is said to be up
    g_renderer = d_;
    g_rt_services = host_runtime_services();
    ta_hud_reset();
    upload_font();
    guest_call(tamain_8006f080, {kPackets, kPackets, kPrimBytes});
  }
  // One race frame: the switch to the frame's prim buffer, the lap counter
  // and the position under capture, the GPU's walk of the entry and the
  // vertical blank's presentation. The composed output, as the device shows it.
  RasterFrame frame(uint64_t n) {
    g_cpu.cycles = n * kFrameCycles;
    guest_call(tamain_8007029c, {0});
    draw_scene();
    clear_and_draw();
    dev_->pictures.clear();
    dev_->overlay_draws.clear();
    d_->present(kDisplay);
    return shown();
  }
  // The race clears its picture by the GPU's fill (an upload there would
  // say a movie or a still is up, no race), then the entry's list.
  static void clear_and_draw() {
    gpu_gp0(0x02000000 | kBackground24);
    gpu_gp0(uint32_t(kTop) << 16);
    gpu_gp0(240u << 16 | 320u);
    gpu_dma_list(kEntry & 0x1FFFFF);
  }
  RasterFrame shown() const {
    RasterFrame out(kOutW, kOutH);
    EXPECT_EQ(dev_->pictures.size(), 1u);
    const uint16_t* vram = d_->soft->vram();
    for (const RecordingDevice::Picture& pic : dev_->pictures) {
      EXPECT_EQ(pic.src, PictureSource::kTarget);
      const float* r = pic.p.src_rect;
      for (int y = 0; y < kOutH; ++y)
        for (int x = 0; x < kOutW; ++x) {
          const float fx = (float(x) + 0.5f - pic.vp.x) / pic.vp.w,
                      fy = (float(y) + 0.5f - pic.vp.y) / pic.vp.h;
          if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) continue;
          const int vx = int((r[0] + fx * (r[2] - r[0])) * kVramW),
                    vy = int((r[1] + fy * (r[3] - r[1])) * kVramH);
          out.px[size_t(y * kOutW + x)] = widened(vram[vy * kVramW + vx]);
        }
    }
    for (const RecordingDevice::OverlayDraw& o : dev_->overlay_draws) {
      EXPECT_EQ(o.w, kOutW);
      EXPECT_EQ(o.h, kOutH);
      const std::vector<uint8_t>* atlas = dev_->atlas_pixels(o.atlas);
      const RasterAtlas a =
          atlas ? RasterAtlas{dev_->atlas_size.first, dev_->atlas_size.second, atlas->data()}
                : RasterAtlas{};
      overlay_raster(out, o.verts.data(), int(o.verts.size()), a);
    }
    return out;
  }
  static uint32_t widened(uint16_t p) {
    uint32_t c = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
      const uint32_t v = (p >> (5 * k)) & 31;
      c |= ((v << 3) | (v >> 2)) << (8 * k);
    }
    return c;
  }
  // The game's picture of the drawing area, scaled as the device shows it:
  // every output pixel judged.
  static RefPicture scaled(const Picture& game) {
    RefPicture ref(kOutW, kOutH);
    for (int y = 0; y < kOutH; ++y)
      for (int x = 0; x < kOutW; ++x)
        ref.set(x, y, widened(game.px[size_t((y / 2) * 320 + x / 2)]));
    return ref;
  }
  static void expect_equal(const RasterFrame& got, const RefPicture& want,
                           const std::string& stem) {
    const RasterDiff diff = raster_compare(got, want, 0);
    EXPECT_EQ(diff.differing, 0u) << "first at " << diff.first_x << "," << diff.first_y << std::hex
                                  << ": " << diff.got << ", expected " << diff.want << " (" << stem
                                  << ")";
    const std::string dir = raster_picture_dir();
    raster_write_png(dir + "/" + stem + ".png", got);
    if (diff.differing != 0)
      raster_write_png(dir + "/" + stem + "_diff.png", raster_diff_picture(got, want, 0));
  }

  static constexpr DisplayInfo kDisplay{0, kTop, 320, 240, 0, 1, 0};
  Renderer* kit_ = nullptr;
  RecordingDevice* dev_ = nullptr;
  ScaledRenderer* d_ = nullptr;
};

// The HD HUD in the composed frame: the elements' hooks take the glyphs out
// of the game's list, so the first frame shows the box alone; from the next,
// whose switch commits the first's capture, the HD HUD's text stands where
// the game drew each word, inked in the HUD's orange, and everything else is
// the game's picture pixel for pixel.
TEST_F(HudComposeE2eTest, TheHdHudAppearsAFrameLaterOverThePlacesTheGameDrew) {
  start(0, 1);
  ASSERT_TRUE(g_ta_hud_on);
  const RefPicture bare = scaled(game_picture(false));
  RasterFrame first = frame(kFirstFrame);
  EXPECT_TRUE(dev_->overlay_draws.empty());
  expect_equal(first, bare, "hud_compose_first");
  EXPECT_EQ(ta_hud::shown.glyphs.size(), 0u);
  EXPECT_EQ(ta_hud::building.glyphs.size(), 9u);

  const RasterFrame hd = frame(kFirstFrame + 1);
  EXPECT_EQ(g_hud_vblank, kFirstFrame + 1);
  EXPECT_EQ(ta_hud::shown.glyphs.size(), 9u);
  ASSERT_FALSE(dev_->overlay_draws.empty());

  // Each word's sprites (their rectangles by the text rules) with three game
  // pixels round them: the HD text's place; the rest is judged exactly.
  struct Word {
    int x0, y0, x1, y1;
  };
  const Word words[] = {
      {16, 17, 39, 26},  // LAP
      {16, 24, 41, 36},  // 2/3
      {67, 16, 81, 36},  // 2
      {80, 23, 98, 34},  // ND
  };
  RefPicture want = bare;
  for (const Word& w : words)
    want.skip_box(2.0f * float(w.x0 - 3), 2.0f * float(w.y0 - 3), 2.0f * float(w.x1 + 3),
                  2.0f * float(w.y1 + 3));
  EXPECT_GT(want.judged_count(), size_t(kOutW * kOutH * 9 / 10));
  expect_equal(hd, want, "hud_compose_hd");
  auto orange = [](uint32_t c) {
    const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
    return r > 200 && g > 60 && g < 170 && b < 60;
  };
  for (const Word& w : words) {
    SCOPED_TRACE(testing::Message() << "word at " << w.x0 << "," << w.y0);
    int inked = 0, in_orange = 0;
    for (int y = 2 * w.y0; y < 2 * w.y1; ++y)
      for (int x = 2 * w.x0; x < 2 * w.x1; ++x) {
        const uint32_t c = hd.at(x, y);
        inked += c != bare.frame().at(x, y);
        in_orange += orange(c);
      }
    EXPECT_GT(inked, (w.x1 - w.x0) * (w.y1 - w.y0));  // a quarter of its output pixels
    EXPECT_GT(in_orange, 0);
  }
  const std::string dir = raster_picture_dir();
  raster_write_png(dir + "/hud_compose_hd_judged.png", raster_diff_picture(hd, want, 0));
}

// With the game's own HUD chosen, at Preservation (which chooses it and runs
// no hook) and at Preservation+ (which chooses it too; the elements' hooks
// record their spans alone), the composed frame is the game's picture
// exactly, frame after frame, and no overlay is drawn.
TEST_F(HudComposeE2eTest, WithTheGamesHudTheComposedFrameIsTheGamesPictureExactly) {
  const RefPicture game = scaled(game_picture(true));
  const char* const names[] = {"the game's HUD chosen", "Preservation", "Preservation+"};
  const char* const stems[] = {"hud_compose_game_hud", "hud_compose_preservation",
                               "hud_compose_preservation_plus"};
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(names[level]);
    start(level, 0);
    EXPECT_EQ(g_original_game, level);
    EXPECT_FALSE(g_ta_hud_on);
    for (uint64_t n = kFirstFrame; n < kFirstFrame + 2; ++n) {
      const RasterFrame got = frame(n);
      EXPECT_TRUE(dev_->overlay_draws.empty());
      expect_equal(got, game, stems[level]);
    }
    EXPECT_TRUE(ta_hud::shown.glyphs.empty());
    g_renderer = kit_;
    renderer_free(d_);
    d3d11_forget_for_tests();
  }
}

}  // namespace

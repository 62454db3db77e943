// Frame composition on the recording device: the front-end choice, the
// picture's fit, the supersampled menu layer, side strips, 24-bit pictures,
// the HD race HUD over the race picture, the sky pre-fetch and the
// screenshot file.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "enhance/exec_state.h"
#include "enhance/race_overlays.h"
#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_panel.h"
#include "frontend/custom_race_showroom.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_screens_state.h"
#include "render/compose.h"
#include "runtime/cpu.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/course_names_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/fake_art.h"
#include "tests/render/hud_frames.h"
#include "tests/render/recording_device.h"

namespace {

HdImage img(uintptr_t n) { return reinterpret_cast<HdImage>(n); }

class ComposeTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    reset_standins();
    g_ui.clear();
    g_capture_next = false;
    g_cpu.cycles = 0;
    dev->pictures.clear();
  }
  void TearDown() override {
    reset_standins();
    g_capture_next = false;
    RendererTest::TearDown();
  }
  static void reset_standins() {
    fe_kit::forget_screens();
    fe_build_reset();
    g_brief_back = kNever;  // no brief held
    plant_race_course("");
    ta_sky_exec();
  }
  void output(int w, int h) { d->out_w = w, d->out_h = h; }
};

constexpr DisplayInfo k15{0, 0, 320, 240, 0, 1, 0};
constexpr DisplayInfo k24{0, 0, 320, 240, 1, 1, 0};
constexpr DisplayInfo kOff{0, 0, 320, 240, 0, 0, 0};

TEST(ComposeChoice, WhenTheRedrawnFrontEndIsTried) {
  static bool holding = false;
  auto brief = [] { return holding; };
  struct Case {
    DisplayInfo d;
    int screen;
    bool holding;
    bool tried;
  } cases[] = {
      {k15, 5, false, true},
      {k24, 5, false, false},  // a 24-bit picture shows unless it is the title screen
      {k24, 8, false, true},
      {kOff, 5, false, false},  // nothing displayed
      {DisplayInfo{0, 0, 0, 240, 0, 1, 0}, 5, false, false},
      {kOff, 7, false, true},  // loading, hold screen and fade need no display
      {kOff, 10, false, true},
      {k24, 26, false, true},
      {kOff, 13, false, false},
      {kOff, 13, true, true},  // the licence brief while its text is held
  };
  for (const Case& c : cases) {
    holding = c.holding;
    EXPECT_EQ(compose_tries_front_end(c.d, c.screen, brief), c.tried)
        << "screen " << c.screen << " 24-bit " << int(c.d.is_24bit) << " enabled "
        << int(c.d.enabled);
  }
}

TEST_F(ComposeTest, FrontEndOpsReplaceTheGamePicture) {
  // The custom race panel's car page (screen 6) shows the game's showroom
  // in its window at (R - 736, 256), 640 wide, and nothing else of it.
  output(1920, 1080);
  fe_kit::make_resident("taos", taos_sig);
  fe_kit::plant_top(0x8004e448);  // the car screen
  std::vector<CarInfo> table(kCarRows);
  table[1] = {"Window Car", 200, 1000, 7000, false, true, true};
  g_cars = table;
  custom_race_kit_showroom(1);
  g_set.car = 1, g_panel_page = 1;
  open_list();
  fe_kit::next_frame();
  ASSERT_EQ(fe_screen(), 6);
  d->present(k15);
  ASSERT_EQ(dev->pictures.size(), 1u);
  const RecordingDevice::Picture& window = dev->pictures[0];
  EXPECT_EQ(window.blend, 5);
  EXPECT_FLOAT_EQ(float(window.vp.x), 1184);
  EXPECT_FLOAT_EQ(float(window.vp.y), 256);
  EXPECT_FLOAT_EQ(float(window.vp.w), 640);
  EXPECT_EQ(dev->begun, 1);
  EXPECT_EQ(dev->presented, 1);

  // A 24-bit picture is not replaced by screen 6: the game's picture shows.
  dev->pictures.clear();
  d->present(k24);
  ASSERT_EQ(dev->pictures.size(), 1u);
  EXPECT_EQ(dev->pictures[0].blend, 0);
  EXPECT_EQ(dev->pictures[0].p.scale[2], 1.0f);

  // The panel closed with no screen of the front end's up: the game's picture.
  g_phase = Phase::Idle;
  fe_kit::make_resident("", nullptr);
  fe_kit::next_frame();
  dev->pictures.clear();
  d->present(k15);
  ASSERT_EQ(dev->pictures.size(), 1u);
  EXPECT_EQ(dev->pictures[0].blend, 0);
  show_restore(false);
  car_table_reset();
}

TEST_F(ComposeTest, GateHidesTheGamePictureOfAScreenWithoutRedraw) {
  // A screen of taos's without a redraw hides the game's picture from the
  // first frame, before any redrawn screen has been drawn.
  fe_kit::make_resident("taos", taos_sig);
  fe_kit::plant_top(0x8004ddfc);
  fe_kit::next_frame();
  ASSERT_EQ(fe_screen(), 0);
  RVtx v[3] = {rv(0, 0), rv(10, 0), rv(0, 10)};
  d->triangle(v, area_state());
  d->present(k15);
  EXPECT_TRUE(dev->pictures.empty());
  // And after a screen of taos's has been drawn (the arcade menu), the same.
  fe_kit::show_screen(1);
  d->present(k15);
  fe_kit::plant_top(0x8004ddfc);
  fe_kit::next_frame();
  ASSERT_EQ(fe_screen(), 0);
  dev->pictures.clear();
  d->triangle(v, area_state());
  d->present(k15);
  EXPECT_TRUE(dev->pictures.empty());
  // A 24-bit picture, and the preservation modes, show the game's picture.
  d->present(k24);
  EXPECT_EQ(dev->pictures.size(), 1u);
  for (int mode : {1, 2}) {
    dev->pictures.clear();
    config_original_game(mode);
    fe_kit::next_frame();
    d->triangle(v, area_state());
    d->present(k15);
    EXPECT_EQ(dev->pictures.size(), 1u) << mode;
    config_reset_for_tests();
  }
  // A disabled display draws no picture at all.
  dev->pictures.clear();
  d->present(kOff);
  EXPECT_TRUE(dev->pictures.empty());
}

TEST_F(ComposeTest, AScreenWithoutItsRedrawShowsTheGamePicture) {
  // A screen is up but its redraw has nothing to show (the arcade menu's
  // fade with no menu of ours kept): the gate covers it, as any game screen
  // without a redraw, so the game's picture is not shown.
  fe_kit::no_redraw_to_show();
  RVtx v[3] = {rv(0, 0), rv(10, 0), rv(0, 10)};
  d->triangle(v, area_state());
  d->present(k15);
  EXPECT_TRUE(dev->pictures.empty());
  // A career page the dealer pages draw: its list replaces the game's picture.
  fe_kit::forget_screens();
  fe_kit::career_page();
  fe_kit::show_screen(12);
  dev->pictures.clear();
  d->triangle(v, area_state());
  d->present(k15);
  EXPECT_TRUE(dev->pictures.empty());
}

TEST(ComposeFit, PillarboxAndLetterbox) {
  struct Case {
    int w, h;
    float aspect;
    Viewport vp;
  } cases[] = {
      {2560, 1440, 4.0f / 3.0f, {320, 0, 1920, 1440}},   // pillarbox
      {1920, 1440, 16.0f / 9.0f, {0, 180, 1920, 1080}},  // letterbox
      {1080, 1920, 4.0f / 3.0f, {0, 555, 1080, 810}},    // portrait window
      {1280, 720, 16.0f / 9.0f, {0, 0, 1280, 720}},      // exact fit
      {1280, 960, 4.0f / 3.0f, {0, 0, 1280, 960}},
  };
  for (const Case& c : cases) {
    Viewport vp = compose_fit(c.w, c.h, c.aspect);
    EXPECT_NEAR(vp.x, c.vp.x, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(vp.y, c.vp.y, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(vp.w, c.vp.w, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(vp.h, c.vp.h, 0.01) << c.w << "x" << c.h;
  }
}

TEST_F(ComposeTest, GamePictureIsWideOnlyForAWidescreenScene) {
  output(2560, 1440);
  DisplayInfo disp{0, 256, 320, 240, 0, 1, 0};
  d->present(disp);
  ASSERT_EQ(dev->pictures.size(), 1u);
  const auto& p = dev->pictures[0];
  EXPECT_EQ(p.src, PictureSource::kTarget);
  EXPECT_FLOAT_EQ(p.vp.x, 320);
  EXPECT_FLOAT_EQ(p.vp.w, 1920);
  EXPECT_FLOAT_EQ(p.vp.h, 1440);
  EXPECT_FLOAT_EQ(p.p.src_rect[0], 0.0f);
  EXPECT_FLOAT_EQ(p.p.src_rect[1], 0.5f);
  EXPECT_FLOAT_EQ(p.p.src_rect[2], 320.0f / 1024.0f);
  EXPECT_FLOAT_EQ(p.p.src_rect[3], 496.0f / 512.0f);
  EXPECT_EQ(p.p.disp[1], 256);
  EXPECT_EQ(p.p.disp[3], 240);
  EXPECT_EQ(p.p.scale[2], 0.0f);
  EXPECT_EQ(p.p.scale[3], 0.0f);
  // A 3D scene under the widescreen projection fills 16:9.
  d->scene = 1, d->scene_ws = 0.75f;
  dev->pictures.clear();
  d->compose(disp, false);
  EXPECT_FLOAT_EQ(dev->pictures[0].vp.x, 0);
  EXPECT_FLOAT_EQ(dev->pictures[0].vp.w, 2560);
  g_cfg.widescreen = 0;
  dev->pictures.clear();
  d->compose(disp, false);
  EXPECT_FLOAT_EQ(dev->pictures[0].vp.w, 1920);
}

TEST(MenuLayerSize, ScaleAndCaps) {
  struct Case {
    int ssaa, out_h, dw, dh, rw, rh, scale;
    int w, h;
  } cases[] = {
      // k = 2 x 1440 x 5 / 1080 = 13.33 per 320 x 240 display pixel.
      {2, 1440, 320, 240, 320, 240, 1, 4267, 3200},
      // Two alternating buffers one above the other.
      {2, 1440, 320, 240, 320, 496, 1, 4267, 6614},
      // k = 40: 12,800 x 9,600 is over 48 million pixels, scaled by 0.625.
      {4, 2160, 320, 240, 320, 240, 1, 8000, 6000},
      // 25 x 1,024 = 25,600 columns: the side limit scales by 0.64.
      {1, 1080, 64, 240, 1024, 240, 1, 16384, 768},
      // The target's own scale is the least density.
      {1, 540, 640, 480, 640, 480, 2, 1280, 960},
  };
  for (const Case& c : cases) {
    LayerSize s = menu_layer_size(c.ssaa, c.out_h, c.dw, c.dh, c.rw, c.rh, c.scale, c.scale);
    EXPECT_EQ(s.w, c.w) << c.ssaa << " " << c.out_h << " " << c.rw << "x" << c.rh;
    EXPECT_EQ(s.h, c.h) << c.ssaa << " " << c.out_h << " " << c.rw << "x" << c.rh;
    EXPECT_FLOAT_EQ(s.sx, float(c.w) / float(c.rw));
    EXPECT_FLOAT_EQ(s.sy, float(c.h) / float(c.rh));
    EXPECT_LE(double(s.w) * s.h, 48000000.0 + 20000.0);
  }
}

// What the log file took since it held `from` bytes: the lines of one frame
// (the layer's line, then the front end's of the screen it first drew).
size_t log_size() { return ::read_file("tarecomp.log").size(); }
std::string log_since(size_t from) {
  const std::string text = ::read_file("tarecomp.log");
  return from < text.size() ? text.substr(from) : std::string();
}

TEST_F(ComposeTest, MenuLayerIsMadeGrowsWithTheBuffersAndIsSeeded) {
  output(2560, 1440);
  d->menu_ssaa = 2;
  fe_kit::show_screen(5);
  const size_t log_before = log_size();
  d->present(k15);
  ASSERT_EQ(dev->layers_made.size(), 1u);
  EXPECT_EQ(dev->layers_made[0], std::make_pair(4267, 3200));
  EXPECT_EQ(d->layer.active, 1);
  EXPECT_EQ(dev->layer_win, (std::vector<float>{0, 0, 320, 240}));
  ASSERT_EQ(dev->seeds.size(), 1u);
  EXPECT_EQ(dev->seeds[0].dst, (Scissor{0, 0, 4267, 3200}));
  EXPECT_FLOAT_EQ(dev->seeds[0].p.src_rect[2], 320.0f / 1024.0f);
  EXPECT_FLOAT_EQ(dev->seeds[0].p.src_rect[3], 240.0f / 512.0f);
  EXPECT_EQ(dev->seeds[0].p.scale[3], 1.0f);
  EXPECT_NE(log_since(log_before).find(
                "menu supersampling: layer 4267x3200 for VRAM 0,0 320x240 (13.33 x 13.33)"),
            std::string::npos);

  // The other buffer of the pair: the region covers both.
  d->present(DisplayInfo{0, 256, 320, 240, 0, 1, 0});
  ASSERT_EQ(dev->layers_made.size(), 2u);
  EXPECT_EQ(dev->layers_made[1], std::make_pair(4267, 6614));
  EXPECT_EQ(dev->layer_win, (std::vector<float>{0, 0, 320, 496}));
  // Back to the first: inside the region, nothing changes.
  d->present(k15);
  EXPECT_EQ(dev->layers_made.size(), 2u);
  EXPECT_EQ(dev->seeds.size(), 2u);
  // A display elsewhere grows the region instead of moving it.
  d->present(DisplayInfo{640, 0, 320, 240, 0, 1, 0});
  EXPECT_EQ(d->layer.x, 0);
  EXPECT_EQ(d->layer.w, 960);
  EXPECT_EQ(d->layer.h, 496);
  // A 24-bit frame leaves the layer off but keeps it.
  d->present(k24);
  EXPECT_EQ(d->layer.active, 0);
  EXPECT_GT(d->layer.px_w, 0);
}

TEST_F(ComposeTest, MenuLayerAllocationFailureTurnsTheFactorOff) {
  dev->fail_layer = true;
  fe_kit::show_screen(5);
  const size_t log_before = log_size();
  d->present(k15);
  EXPECT_NE(log_since(log_before).find("menu supersampling: 2134x1600 alloc failed"),
            std::string::npos);  // k = 2 x 720 x 5 / 1080
  EXPECT_EQ(d->menu_ssaa, 0);
  EXPECT_EQ(d->layer.active, 0);
  EXPECT_TRUE(dev->seeds.empty());
  d->present(k15);
  EXPECT_EQ(dev->layers_made.size(), 1u);
}

TEST_F(ComposeTest, MenuLayerIsReleasedAfterThreeIdleSeconds) {
  fe_kit::show_screen(5);
  d->present(k15);
  ASSERT_GT(d->layer.px_w, 0);
  fe_kit::show_screen(0);
  const int released = dev->layers_released;
  for (int i = 0; i < 180; ++i) d->present(k15);
  EXPECT_EQ(dev->layers_released, released);
  EXPECT_EQ(d->layer.idle, 180);
  // A redrawn frame (the game paused) never frees it.
  ui_redraw();
  EXPECT_EQ(dev->layers_released, released);
  d->present(k15);
  EXPECT_EQ(dev->layers_released, released + 1);
  EXPECT_EQ(d->layer.px_w, 0);
  EXPECT_EQ(d->layer.w, 0);
  d->present(k15);
  EXPECT_EQ(dev->layers_released, released + 1);
  // A redrawn frame never makes one either.
  fe_kit::show_screen(5);
  ui_redraw();
  EXPECT_EQ(d->layer.px_w, 0);
}

TEST_F(ComposeTest, ChangedSupersamplingSettingRemakesTheLayer) {
  fe_kit::show_screen(5);
  d->present(k15);  // factor 2: k = 2 x 720 x 5 / 1080 = 6.67
  ASSERT_EQ(dev->layers_made.size(), 1u);
  ASSERT_EQ(dev->layers_made[0], std::make_pair(2134, 1600));
  struct Step {
    const char* value;
    bool released;  // before the frame is composed
    int factor;
    std::pair<int, int> made;  // the layer made in that frame, or none
  } steps[] = {
      {"2", false, 2, {0, 0}},       // the same factor keeps the layer
      {"3", true, 3, {3200, 2400}},  // k = 10
      {"9", true, 4, {4267, 3200}},  // clamped to 4: k = 13.33
      {"0", true, 0, {0, 0}},        // off
  };
  for (const Step& st : steps) {
    config_set_mem("video.menu_ssaa", st.value);
    render_settings_changed();
    const int released = dev->layers_released;
    const size_t made = dev->layers_made.size();
    d->present(k15);
    EXPECT_EQ(d->menu_ssaa, st.factor) << st.value;
    EXPECT_EQ(dev->layers_released > released, st.released) << st.value;
    if (st.made.first) {
      ASSERT_EQ(dev->layers_made.size(), made + 1) << st.value;
      EXPECT_EQ(dev->layers_made.back(), st.made);
      EXPECT_EQ(d->layer.px_w, st.made.first);
      EXPECT_EQ(d->layer.active, 1);
    } else {
      EXPECT_EQ(dev->layers_made.size(), made) << st.value;
    }
  }
  EXPECT_EQ(d->layer.active, 0);
  EXPECT_EQ(d->layer.px_w, 0);
  // Without a change signalled the setting is not read again.
  config_set_mem("video.menu_ssaa", "2");
  d->present(k15);
  EXPECT_EQ(d->menu_ssaa, 0);
}

TEST_F(ComposeTest, AFailedLayerStaysOffUntilItsSettingChanges) {
  dev->fail_layer = true;
  fe_kit::show_screen(5);
  d->present(k15);
  ASSERT_EQ(d->menu_ssaa, 0);
  dev->fail_layer = false;
  render_settings_changed();  // another setting changed: the factor is still 2
  d->present(k15);
  EXPECT_EQ(d->menu_ssaa, 0);
  EXPECT_EQ(dev->layers_made.size(), 1u);
  EXPECT_EQ(d->layer.active, 0);
  config_set_mem("video.menu_ssaa", "3");
  render_settings_changed();
  d->present(k15);
  EXPECT_EQ(d->menu_ssaa, 3);
  ASSERT_EQ(dev->layers_made.size(), 2u);
  EXPECT_EQ(dev->layers_made.back(), std::make_pair(3200, 2400));  // k = 10
  EXPECT_EQ(d->layer.active, 1);
}

TEST_F(ComposeTest, SideStripsFollowTheEdgeBlacknessRule) {
  // The picture's left 8 columns all black, the right 8 columns half black.
  std::vector<uint16_t> px(320 * 240, 0x1234);
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 8; ++x) px[size_t(y * 320 + x)] = 0x8000;  // black with the mask bit
    for (int x = 312; x < 320; x += 2) px[size_t(y * 320 + x)] = 0;
  }
  d->soft->vram_write(0, 0, 320, 240, px.data(), false, false);
  EXPECT_FLOAT_EQ(edge_black_share(d->vram(), 0, 0, 320, 240, false), 1.0f);
  EXPECT_FLOAT_EQ(edge_black_share(d->vram(), 0, 0, 320, 240, true), 0.5f);
  EXPECT_FLOAT_EQ(edge_black_share(d->vram(), 0, 0, 0, 240, true), 0.0f);
  // Stored at upload: left 0.4 (now 1.0, more than 0.5 blacker), right 0.0 (0.5: still shown).
  d->sides.uploads.push_back({0, 0, 320, 240, img(1), img(2), 40, 40, 0.4f, 0.0f});
  // An entry that does not hold the whole display is ignored.
  d->sides.uploads.push_back({0, 0, 300, 240, img(3), img(3), 40, 40, 0.0f, 0.0f});
  d->hud.mode = 2;
  d->present(k15);
  RecordedDraw out = dev->output_draws();
  ASSERT_EQ(out.calls.size(), 1u);
  const DrawCall& c = out.calls[0];
  EXPECT_EQ(c.image, img(2));
  EXPECT_EQ(c.count, 6);
  EXPECT_EQ(c.blend, 5);
  EXPECT_EQ(c.scissor, (Scissor{0, 0, 1280, 720}));
  // 1280 x 720: the 4:3 picture at x 160, 960 wide. The strip 320..360 of
  // the display maps to 1120..1240, widened 3 pixels under the picture.
  float xmin = 1e9f, xmax = -1e9f, umin = 1e9f, umax = -1e9f;
  for (int i = 0; i < 6; ++i) {
    const HwVtx& v = out.verts[size_t(c.first + i)];
    xmin = std::min(xmin, v.x), xmax = std::max(xmax, v.x);
    umin = std::min(umin, v.u), umax = std::max(umax, v.u);
    EXPECT_EQ(v.tex, (kTexHd | kTexRaw) << 22);
    EXPECT_EQ(v.colour, 0xFF808080u);
    EXPECT_TRUE(v.y == 0.0f || v.y == 512.0f);
  }
  EXPECT_FLOAT_EQ(xmin, 1117.0f * 1024 / 1280);
  EXPECT_FLOAT_EQ(xmax, 1240.0f * 1024 / 1280);
  EXPECT_FLOAT_EQ(umin, -3.0f / 120.0f);
  EXPECT_FLOAT_EQ(umax, 1.0f);

  // Nothing is drawn with the stretched HUD mode or without widescreen.
  for (int pass = 0; pass < 2; ++pass) {
    dev->outputs.clear();
    d->hud.mode = pass == 0 ? 0 : 2;
    g_cfg.widescreen = pass == 0 ? 1 : 0;
    d->present(k15);
    EXPECT_TRUE(dev->outputs.empty());
  }
}

// The HD race HUD is built from the shown capture and drawn over the race
// picture, in the picture's box; not while the HD HUD is off, nor over a
// front-end screen or a frame the capture recorded nothing for.
TEST_F(ComposeTest, RaceHudIsDrawnOverTheRacePicture) {
  dev->program_ok = true;
  d->overlay_narrow_ready = d->overlay_narrow.init(dev, 1);
  ASSERT_TRUE(d->overlay_narrow_ready);
  hud_frames_reset();
  ta_hud::shown.drawn = true;
  ta_hud::shown.bars = {{0, 120, 320, 240, 0x00402010, 0}};  // the lower half, side to side
  auto hud_draws = [&](bool hd, int scene) {
    d->hud.hd = hd;
    d->scene = scene;
    dev->overlay_draws.clear();
    d->compose(k15, false);
    return dev->overlay_draws;
  };
  const auto drawn = hud_draws(true, 1);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].verts.size(), 6u);
  // The 4:3 box of a 1280 x 720 output: x 160 to 1120, the bar from y 360 down.
  float xmin = 9, xmax = -9, ymin = 9, ymax = -9;
  for (const OvVtx& v : drawn[0].verts) {
    xmin = std::min(xmin, v.x), xmax = std::max(xmax, v.x);
    ymin = std::min(ymin, v.y), ymax = std::max(ymax, v.y);
    EXPECT_EQ(v.colour, 0xff402010u);
  }
  EXPECT_FLOAT_EQ(xmin, 2 * 160.0f / 1280 - 1);
  EXPECT_FLOAT_EQ(xmax, 2 * 1120.0f / 1280 - 1);
  EXPECT_FLOAT_EQ(ymax, 0);
  EXPECT_FLOAT_EQ(ymin, -1);
  EXPECT_TRUE(hud_draws(false, 1).empty());
  EXPECT_TRUE(hud_draws(true, 0).empty());
  ta_hud::shown.drawn = false;
  EXPECT_TRUE(hud_draws(true, 1).empty());
  hud_frames_reset();
}

TEST_F(ComposeTest, FlatSideStripsOfAWideSceneAreSqueezed) {
  d->hud.mode = 2;
  d->scene = 1, d->scene_ws = 0.75f;
  SidePiece p = {};
  p.image = img(7);
  p.x0 = -40, p.x1 = 0, p.y0 = 0, p.y1 = 120;
  p.v_min = 0.25f, p.v_max = 0.75f;
  p.area_w = 320;
  p.colour = 0xFF102030u;
  p.flat = 1, p.side = 0;
  d->sides.shown = {p, p};
  d->compose(k15, false);
  RecordedDraw out = dev->output_draws();
  ASSERT_EQ(out.calls.size(), 1u);  // one draw for the same image
  EXPECT_EQ(out.calls[0].count, 12);
  // 16:9 picture over all 1280 pixels; x' = 1280 (160 + 0.75 (x - 160)) / 320.
  float xmin = 1e9f, xmax = -1e9f, ymax = 0, umax = 0, vmin = 9;
  for (int i = 0; i < 6; ++i) {
    const HwVtx& v = out.verts[size_t(i)];
    xmin = std::min(xmin, v.x), xmax = std::max(xmax, v.x), ymax = std::max(ymax, v.y);
    umax = std::max(umax, v.u), vmin = std::min(vmin, v.v);
    EXPECT_EQ(v.tex, kTexHd << 22);
  }
  EXPECT_FLOAT_EQ(xmin, 40.0f * 0.8f);
  EXPECT_FLOAT_EQ(xmax, 163.0f * 0.8f);
  EXPECT_FLOAT_EQ(ymax, 256.0f);  // half the display's height
  EXPECT_FLOAT_EQ(umax, 1.0f + 3.0f / 120.0f);
  EXPECT_FLOAT_EQ(vmin, 0.25f);
}

TEST_F(ComposeTest, TwentyFourBitPicturesShowTheirHdArtForSixFrames) {
  g_cpu.cycles = 100 * 565976ull + 10;
  d->hd_true_colour = {
      {0, 0, 480, 240, img(1), 94},      // six frames old: shown
      {0, 0, 480, 240, img(2), 93},      // seven: not
      {0, 0, 480, 240, img(3), 101},     // from the future (a later run's counter): not
      {480, 0, 480, 240, img(4), 100}};  // right of the display
  d->sides.shown.push_back(SidePiece{img(9), -40, 0, 0, 240, 0, 1, 320, 0xFF808080u, 1, 0, 0});
  d->menu_glyphs_shown.push_back(
      MenuGlyph{'A', 10, 10, 12, 0, 0, 320, 240, 0xFFFFFFFFu, 0xFFFFFFFFu});
  d->hud.mode = 2;
  d->present(k24);
  RecordedDraw out = dev->output_draws();
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0].image, img(1));
  EXPECT_EQ(out.calls[0].blend, 5);
  EXPECT_EQ(out.calls[0].scissor, (Scissor{160, 0, 1120, 720}));
  float xmin = 1e9f, xmax = -1e9f;
  for (int i = 0; i < 6; ++i) {
    xmin = std::min(xmin, out.verts[size_t(i)].x), xmax = std::max(xmax, out.verts[size_t(i)].x);
    EXPECT_EQ(out.verts[size_t(i)].tex, (kTexHd | kTexRaw) << 22);
    EXPECT_EQ(out.verts[size_t(i)].colour, 0xFFFFFFFFu);
  }
  // 480 halfwords are 320 display pixels: the whole picture, 160..1120.
  EXPECT_FLOAT_EQ(xmin, 128.0f);
  EXPECT_FLOAT_EQ(xmax, 896.0f);
}

TEST_F(ComposeTest, TwentyFourBitDisplayUploadsPendingVideoMemory) {
  d->mark_dirty(0, 0, 64, 64);
  d->present(k15);
  EXPECT_TRUE(dev->uploads.empty());  // a 15-bit frame without batches leaves it pending
  d->present(k24);
  ASSERT_EQ(dev->uploads.size(), 1u);
  EXPECT_EQ(dev->uploads[0], (Rect{0, 0, 64, 64}));
  EXPECT_TRUE(d->dirty.empty());
}

// The executable whose 16 signature bytes lie at 0x80011000 is resident;
// this program carries no game, so the race and career executables get a
// table of their start routine alone.
void start_routine(CPU*) {}
constexpr FuncEntry kStartOnly[] = {{0x80010000u, start_routine}};
void resident(const uint8_t* sig) {
  dispatch_install("tamain", kStartOnly, 1);
  dispatch_install("tamenu", kStartOnly, 1);
  std::memcpy(g_ram + 0x11000, sig, 16);
  dispatch_select();
}
void no_executable() {
  std::memset(g_ram + 0x11000, 0, 16);
  dispatch_install("tamain", nullptr, 0);
  dispatch_install("tamenu", nullptr, 0);
  dispatch_select();
}

TEST_F(ComposeTest, SkyImagesArePrefetchedOnceTheStemIsSteady) {
  auto* sky = new FakeArt();
  delete d->sky.art;
  d->sky.art = sky;
  d->sky.ok = 1;
  g_cfg.hd_sky = 1, g_cfg.hd_hills = 1;
  resident(tamain_sig);
  plant_race_course("arcade_Alps");
  for (int i = 0; i < 30; ++i) d->present(k15);
  EXPECT_TRUE(sky->prefetched.empty());
  d->present(k15);
  EXPECT_EQ(sky->prefetched, (std::vector<std::string>{"sky_alps", "hill_alps_"}));
  for (int i = 0; i < 40; ++i) d->present(k15);
  EXPECT_EQ(sky->prefetched.size(), 2u);
  EXPECT_EQ(sky->pumps, 71);
  // No course: nothing asked.
  plant_race_course("");
  for (int i = 0; i < 40; ++i) d->present(k15);
  EXPECT_EQ(sky->prefetched.size(), 2u);
  // A course, but the career executable resident: no race sky.
  plant_race_course("rogotest");
  resident(tamenu_sig);
  for (int i = 0; i < 40; ++i) d->present(k15);
  EXPECT_EQ(sky->prefetched.size(), 2u);
  resident(tamain_sig);
  for (int i = 0; i < 31; ++i) d->present(k15);
  EXPECT_EQ(sky->prefetched.back(), "hill_mini_");
  no_executable();
}

TEST(Screenshot, BmpHeaderAndRowPadding) {
  struct Case {
    int w, h;
    uint32_t row;
  } cases[] = {{320, 2, 960}, {1, 2, 4}, {2, 1, 8}};
  for (const Case& c : cases) {
    std::vector<uint32_t> px(size_t(c.w * c.h));
    for (size_t i = 0; i < px.size(); ++i)
      px[i] = 0xFF000000u | uint32_t(i * 0x010203u + 0x112233u);
    std::vector<uint8_t> b = bmp_encode(px.data(), c.w, c.h);
    const uint32_t size = c.row * uint32_t(c.h) + 54;
    ASSERT_EQ(b.size(), size);
    auto u32 = [&](size_t at) {
      return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    };
    auto u16 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8); };
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(2), size);
    EXPECT_EQ(u32(6), 0u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), uint32_t(c.w));
    EXPECT_EQ(u32(22), uint32_t(c.h));  // positive: bottom-up rows
    EXPECT_EQ(u16(26), 1u);
    EXPECT_EQ(u16(28), 24u);
    for (size_t at = 30; at < 54; ++at) EXPECT_EQ(b[at], 0) << at;
    for (int y = 0; y < c.h; ++y) {
      const size_t row = 54 + size_t(c.row) * size_t(c.h - 1 - y);  // the top row is stored last
      for (int x = 0; x < c.w; ++x) {
        uint32_t p = px[size_t(y * c.w + x)];
        EXPECT_EQ(b[row + 3 * size_t(x)], uint8_t(p >> 16));  // blue
        EXPECT_EQ(b[row + 3 * size_t(x) + 1], uint8_t(p >> 8));
        EXPECT_EQ(b[row + 3 * size_t(x) + 2], uint8_t(p));  // red
      }
      for (size_t pad = size_t(c.w) * 3; pad < c.row; ++pad) EXPECT_EQ(b[row + pad], 0);
    }
  }
}

TEST_F(ComposeTest, ScreenshotIsWrittenWholeAndTheRequestCleared) {
  namespace fs = std::filesystem;
  fs::create_directories("shots_test");
  const std::string path = "shots_test/ta_000.bmp";
  fs::remove(path);
  dev->output_px = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  dev->output_w = 2, dev->output_h = 2;
  g_capture_path = path;
  g_capture_next = true;
  d->present(k15);
  EXPECT_FALSE(g_capture_next);
  EXPECT_EQ(last_log_line(), "screenshot saved to " + path);
  std::string file = read_file(path);
  ASSERT_EQ(file.size(), 8u * 2 + 54);
  // Bottom row first: blue then white; then red and green.
  const unsigned char want[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  EXPECT_EQ(std::memcmp(file.data() + 54, want, 16), 0);
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  // A second shot replaces the file; a folder that is missing writes nothing.
  dev->output_px.assign(4, 0xFF000000u);
  g_capture_next = true;
  d->present(k15);
  EXPECT_EQ(read_file(path)[54], 0);
  g_capture_path = "no_such_folder/ta_001.bmp";
  g_capture_next = true;
  d->present(k15);
  EXPECT_FALSE(g_capture_next);
  EXPECT_FALSE(fs::exists("no_such_folder"));
  EXPECT_EQ(last_log_line(), "screenshot saved to " + path);
  fs::remove_all("shots_test");
}

}  // namespace

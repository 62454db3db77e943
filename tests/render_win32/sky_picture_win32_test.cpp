// The HD sky on a real Direct3D 11 device, checked as a picture: the sky's
// hook records the view as the game leaves it after drawing a course's sky
// (a turned and tilted view record, the projection in the GTE), the sky's
// triangle goes through the GPU's ordering-table walk, and the frame is
// compared with the picture that view gives by the renderer's sky rules,
// worked out here pixel by pixel: a pixel centre (x, y) of the drawing area
// looks along sx r0 + sy r1 + r2, with sx = (x - OFX) / H and sy = (y - OFY)
// / H, and sees the sky picture at that direction's azimuth atan2(dx, dz)
// (one turn across the picture, from -pi at its left edge) and its angle
// from +y (100 degrees down the picture, the rest its last row). Both
// pictures and their difference are written as PNG files.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enhance/exec_state.h"
#include "game/hooks/race_view.h"
#include "enhance/ta_race_view.h"
#include "game/common/maths/view_work.h"
#include "host/runtime_links.h"
#include "render/d3d11_program.h"
#include "render/render_d3d11.h"
#include "runtime/gpu.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/otsort.h"
#include "runtime/pgxp.h"
#include "runtime/renderer.h"
#include "settings/config.h"
#include "tests/render/fake_art.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/test_window.h"

namespace {

constexpr int kW = 320, kH = 240;
constexpr uint32_t kView = 0x80130000;    // the view record the sky was drawn with
constexpr uint32_t kOt = 0x80120000;      // the sky's two ordering-table entries
constexpr uint32_t kPacket = 0x80140000;  // the sky's triangle
constexpr uint32_t kEnd = 0x00FFFFFF;

// Turned 30 degrees about y and tilted about 14.5 degrees (4.12, as the view
// set-up leaves it); a wide lens, the screen centre at (160, 120).
constexpr int16_t kRot[9] = {3547, 0, -2048, 512, 4064, 887, 2032, -1024, 3519};
constexpr uint16_t kLens = 100;
constexpr double kOfx = 160, kOfy = 120;

// The sky picture: 64 x 32 texels in 8 x 4 blocks of one colour each.
constexpr int kSkyW = 64, kSkyH = 32, kBlock = 8;
uint32_t block_colour(int c, int r) {  // 0xAABBGGRR
  const uint32_t red = uint32_t(15 + 30 * c), green = uint32_t(20 + 70 * r), blue = uint32_t(100 + 50 * ((c + r) % 3));
  return 0xFF000000u | blue << 16 | green << 8 | red;
}

void no_body(CPU*) {}

// Where this system's shader compiler cannot take the device's program (no
// asfloat, exp2, sqrt, atan2, acos or SampleLevel, as in wine's), a program
// with the same sky rule in the part of the language it takes: the
// direction's z rebuilt from its bits by arithmetic, the angles from a
// polynomial, the picture sampled at the level its magnification picks (the
// first); everything that is not the HD sky in its vertex colour. The
// picture stage is the reduced program's.
inline constexpr char kSkyStages[] = R"HLSL(
Texture2D<float4> hdtex : register(t3);
struct PSIn {
  float4 pos : SV_Position; float4 col : COLOR; float2 uv : TEXCOORD0; float z : TEXCOORD1;
  float q : TEXCOORD2; nointerpolation uint tex : TEXCOORD3; nointerpolation uint win : TEXCOORD4;
};
PSIn vs_main(VSIn i) {
  PSIn o;
  o.pos = float4((i.pos.x - vwin.x) / vwin.z * 2 - 1, 1 - (i.pos.y - vwin.y) / vwin.w * 2, 0, 1);
  float q = 1.0 / i.w;
  uint e = (i.box >> 23) & 255;
  float z = pow(2.0, (float)e - 127.0) * (1.0 + (float)(i.box & 8388607) / 8388608.0);
  if (e == 0) z = 0;
  if ((i.box >> 31) != 0) z = -z;
  o.col = i.col * q; o.uv = i.uv * q; o.z = z * q; o.q = q;
  o.tex = i.tex; o.win = i.win;
  return o;
}
// atan2(y, x) from a polynomial of atan on 0 .. 1 (within 1e-5 radians).
#define ATAN2(out, y, x)                                                                  \
  {                                                                                      \
    float ax = abs(x), ay = abs(y);                                                      \
    float a = min(ax, ay) / max(max(ax, ay), 1e-20);                                     \
    float q2 = a * a;                                                                    \
    out = a * (0.9998660 + q2 * (-0.3302995 + q2 * (0.1801410 + q2 * (-0.0851330 + q2 * 0.0208351)))); \
    if (ay > ax) out = 1.5707963 - out;                                                  \
    if ((x) < 0) out = 3.1415927 - out;                                                  \
    if ((y) < 0) out = -out;                                                             \
  }
float4 ps_main(PSIn i) : SV_Target {
  float w = 1.0 / i.q;
  float4 res = float4((i.col * w).rgb, 1);
  if (((i.tex >> 22) & 256) != 0 && i.win == 8) {
    float3 d = float3(i.uv * w, i.z * w);
    d = d / pow(d.x * d.x + d.y * d.y + d.z * d.z, 0.5);
    float dy = clamp(d.y, -1, 1);
    float side = pow(max(1 - dy * dy, 0), 0.5);
    float azimuth = 0, polar = 0;
    ATAN2(azimuth, d.x, d.z);
    ATAN2(polar, side, dy);  // acos(dy)
    float2 st = float2(azimuth * 0.15915494 + 0.5, saturate(polar * 0.57295780));
    res = float4(hdtex.Sample(lin, st).rgb, 1);  // magnified: level 0
  }
  return res;
}
float4 fs_ps(FsOut i) : SV_Target {
  return float4(rt.Sample(lin, src_rect.xy + (src_rect.zw - src_rect.xy) * i.uv).rgb, 1);
}
)HLSL";
const std::string kSkyProgram = std::string(kHlslDeclarations) + kHlslFullScreenVertex + kSkyStages;

class SkyPictureWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    g_cfg.render_width = kW, g_cfg.render_height = kH;
    g_cfg.hd_sky = 1, g_cfg.hd_hills = 0, g_cfg.pgxp = 1;
    pgxp_set_ws_scale(1.0);
    hwnd = test_window(640, 480);
    ASSERT_NE(hwnd, nullptr);
    DrawDevice* dev = d3d11_device_open(hwnd, 640, 480, 1, 1);
    if (!dev) dev = d3d11_device_open_program(hwnd, 640, 480, 1, 1, kSkyProgram.c_str());
    ASSERT_NE(dev, nullptr) << read_file("tarecomp.log");
    g_render_host = host_render_services();
    Renderer* r = d3d11_renderer_create(dev, hwnd, 640, 480);
    d = d3d11_renderer();
    ASSERT_EQ(r, d);
    saved_renderer = g_renderer;
    g_renderer = r;
    ta_sky_exec();
  }
  void TearDown() override {
    ta_sky_exec();
    ot_reset();
    if (d) g_renderer = saved_renderer;
    d3d11_forget_for_tests();
    g_render_host = render_default_services();
    if (hwnd) DestroyWindow(hwnd);
    config_reset_for_tests();
  }

  HWND hwnd = nullptr;
  ScaledRenderer* d = nullptr;
  Renderer* saved_renderer = nullptr;
};

TEST_F(SkyPictureWin32, TheSkyIsSeenThroughTheRecordedView) {
  // The sky picture, as the device holds HD art.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < kSkyH; ++y)
    for (int x = 0; x < kSkyW; ++x) {
      const uint32_t c = block_colour(x / kBlock, y / kBlock);
      rgba.insert(rgba.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 255});
    }
  HdImage image = d->dev->make_mipped_image(kSkyW, kSkyH, rgba.data());
  ASSERT_NE(image, nullptr);

  // The game has drawn the sky of view kView into kOt: the view is recorded.
  for (uint32_t i = 0; i < 9; ++i) sh(kView + kPwViewRot + 2 * i, uint32_t(kRot[i]));
  gte_ctc2(&g_cpu, GTE_H, kLens);
  gte_ctc2(&g_cpu, GTE_OFX, uint32_t(kOfx) << 16);
  gte_ctc2(&g_cpu, GTE_OFY, uint32_t(kOfy) << 16);
  g_cpu.a0() = kView, g_cpu.a1() = kOt;
  hook_sky(&g_cpu, no_body);
  TaSkyView view;
  ASSERT_TRUE(ta_sky_view(kOt + 4, &view));
  auto* art = new FakeArt();
  art->names[view.name] = image;  // the name the course gives (this program's course-name stand-in: none)
  delete d->sky.art;
  d->sky.art = art;
  d->sky.ok = 1;

  // Its triangle linked into the upper entry, and the list sent.
  sw(kPacket, 4u << 24 | (kOt & kEnd));
  sw(kPacket + 4, 0x20808080);
  sw(kPacket + 8, uint32_t(40 | 30 << 16));
  sw(kPacket + 12, uint32_t(200 | 40 << 16));
  sw(kPacket + 16, uint32_t(90 | 160 << 16));
  sw(kOt, kEnd);
  sw(kOt + 4, kPacket & kEnd);
  ot_cleared((kOt + 4) & kEnd, 2);  // the table as DMA 6 clears it
  gpu_gp0(0xE3000000);                                 // drawing area from (0, 0)
  gpu_gp0(0xE4000000 | uint32_t(kH - 1) << 10 | (kW - 1));  // to (319, 239)
  gpu_gp0(0xE5000000);                                 // no offset
  gpu_dma_list(kOt + 4);
  d->present(DisplayInfo{0, 0, kW, kH, 0, 1, 0});

  RasterFrame got(kW, kH);
  std::vector<uint32_t> px;
  int tw = 0, th = 0;
  ASSERT_TRUE(d->dev->read_target(px, tw, th));
  ASSERT_GE(tw, kW);
  ASSERT_GE(th, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) got.px[size_t(y * kW + x)] = px[size_t(y * tw + x)] | 0xFF000000u;

  // The expected picture. Rows as the view record holds them, the middle
  // one negated as the GTE turns the sky.
  double r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = (i == 1 ? -1.0 : 1.0) * kRot[3 * i + j] / 4096.0;
  constexpr double kPi = 3.14159265358979323846;
  // Texels within half a texel of a block's edge blend with the next block.
  auto inside = [](double texel, int blocks) {
    const double b = texel / kBlock;
    const double edge = std::abs(b - std::round(b)) * kBlock;
    return edge > 1.0 && texel > 0 && texel < blocks * kBlock;
  };
  RefPicture want(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double sx = (x + 0.5 - kOfx) / kLens, sy = (y + 0.5 - kOfy) / kLens;
      double dir[3];
      for (int j = 0; j < 3; ++j) dir[j] = sx * r[0][j] + sy * r[1][j] + r[2][j];
      const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
      const double azimuth = std::atan2(dir[0], dir[2]);        // -pi .. pi
      const double polar = std::acos(std::clamp(dir[1] / len, -1.0, 1.0));  // 0 .. pi
      const double s = (azimuth / (2 * kPi) + 0.5) * kSkyW;
      const double t = std::min(polar / (100.0 * kPi / 180.0), 1.0) * kSkyH;
      const int c = std::clamp(int(s / kBlock), 0, kSkyW / kBlock - 1);
      const int rr = std::clamp(int(t / kBlock), 0, kSkyH / kBlock - 1);
      want.rect(float(x), float(y), float(x + 1), float(y + 1), block_colour(c, rr), block_colour(c, rr));
      const bool last_row = t >= kSkyH - 1;
      if (!inside(s, kSkyW / kBlock) || (!last_row && !inside(t, kSkyH / kBlock)))
        want.skip_box(float(x), float(y), float(x), float(y));
    }
  const std::string dir = raster_picture_dir();
  raster_write_png(dir + "/hd_sky_d3d11.png", got);
  raster_write_png(dir + "/hd_sky_expected.png", want.frame());
  raster_write_png(dir + "/hd_sky_diff.png", raster_diff_picture(got, want, 2));
  // Most of the view is judged: the blocks' inner texels.
  EXPECT_GT(want.judged_count(), size_t(kW * kH) / 2);
  const RasterDiff diff = raster_compare(got, want, 2);
  EXPECT_EQ(diff.differing, 0u) << "first at (" << diff.first_x << ", " << diff.first_y << "): got " << std::hex
                                << diff.got << ", want " << diff.want << " (pictures in " << dir << ")";
}

}  // namespace

// The overlay drawer on Windows: the glyph atlas rasterised with GDI from the
// system's fonts, and the preservation panel drawn over a frame on a real
// Direct3D 11 device, read back.
#include <windows.h>
#include <d3d11.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/config.h"
#include "host/panel_services.h"
#include "render/hud_font.h"
#include "render/hud_overlay.h"
#include "render/render_d3d11.h"
#include "render/ui_item.h"
#include "tests/render_win32/reduced_program.h"
#include "tests/render_win32/system_face.h"
#include "tests/render_win32/test_window.h"

namespace {

TEST(OverlayWin32, NamedFontsBuildOrFailAsAWhole) {
  // The named faces may be missing (wine): then the build fails and nothing
  // else is tried; when one is present its atlas must be sound.
  for (int variant : {0, 1}) {
    HudFont f;
    if (!hud_font_build(variant, f)) continue;
    EXPECT_LT(f.m[0], f.m[1]);
    EXPECT_LT(f.m[2], f.m[4]);
    EXPECT_EQ(f.pixels.size(), 2048u * 2048u);
  }
  HudFont none;
  EXPECT_FALSE(hud_font_raster({"No Such Face Anywhere"}, false, none));
}

TEST(OverlayWin32, AtlasOfARealFace) {
  HudFont f;
  std::string face;
  if (!some_face(f, face)) GTEST_SKIP() << "no usable face on this system";
  SCOPED_TRACE(face);
  // Digit band, capitals and x-height in order, inside the 192-pixel cell.
  EXPECT_LT(f.m[0], f.m[1]);
  EXPECT_LE(f.m[1], 192.0f);
  EXPECT_LT(f.m[2], f.m[3]);
  EXPECT_LT(f.m[3], f.m[4]);
  EXPECT_GT(f.m[4] - f.m[2], 60.0f);  // a 150-pixel font's capitals
  const HudGlyphRec& sp = f.glyphs[int(' ')];
  EXPECT_EQ(sp.has_ink, 0);
  EXPECT_EQ(sp.ink_left, 52);
  EXPECT_EQ(sp.ink_right, 52 + sp.advance);
  for (int c = 33; c <= 126; ++c) {
    const HudGlyphRec& g = f.glyphs[c];
    SCOPED_TRACE(std::string(1, char(c)));
    EXPECT_EQ(g.cell_w, g.advance + 104);
    EXPECT_EQ(g.has_ink, 1);
    EXPECT_GE(g.ink_left, 0);
    EXPECT_LE(g.ink_right, g.cell_w);
    EXPECT_LE(g.x + g.cell_w, 2048);
    EXPECT_LE(g.y + 192, 2048);
  }
  EXPECT_GT(f.glyphs[int('W')].advance, f.glyphs[int('i')].advance);
}

class OverlayDrawWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    ui_panels_reset_for_tests();
    hwnd = test_window(640, 480);
    dev = d3d11_device_open_program(hwnd, 640, 480, 1, 1, kReducedProgram);
    if (!dev) GTEST_SKIP() << "no Direct3D 11 device";
    HudFont f;
    std::string face;
    if (!some_face(f, face)) GTEST_SKIP() << "no usable face on this system";
    hud_font_faces_for_tests({face});
  }
  void TearDown() override {
    hud_font_faces_for_tests({});
    ui_panels_reset_for_tests();
    if (rtv) rtv->Release();
    if (tex) tex->Release();
    delete dev;
    if (hwnd) DestroyWindow(hwnd);
    config_reset_for_tests();
  }

  // A 1280 x 720 frame of one colour, bound as the output target.
  void frame(const float rgba[4]) {
    auto* d = static_cast<ID3D11Device*>(dev->native_device());
    auto* ctx = static_cast<ID3D11DeviceContext*>(dev->native_context());
    D3D11_TEXTURE2D_DESC td = {};
    td.Width = 1280, td.Height = 720, td.MipLevels = 1, td.ArraySize = 1;
    td.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    td.SampleDesc.Count = 1;
    td.Usage = D3D11_USAGE_DEFAULT;
    td.BindFlags = D3D11_BIND_RENDER_TARGET;
    ASSERT_TRUE(SUCCEEDED(d->CreateTexture2D(&td, nullptr, &tex)));
    ASSERT_TRUE(SUCCEEDED(d->CreateRenderTargetView(tex, nullptr, &rtv)));
    ctx->ClearRenderTargetView(rtv, rgba);
    ctx->OMSetRenderTargets(1, &rtv, nullptr);
  }

  std::vector<uint32_t> read() {
    auto* d = static_cast<ID3D11Device*>(dev->native_device());
    auto* ctx = static_cast<ID3D11DeviceContext*>(dev->native_context());
    D3D11_TEXTURE2D_DESC td;
    tex->GetDesc(&td);
    td.Usage = D3D11_USAGE_STAGING;
    td.BindFlags = 0;
    td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ID3D11Texture2D* st = nullptr;
    std::vector<uint32_t> px;
    if (FAILED(d->CreateTexture2D(&td, nullptr, &st))) return px;
    ctx->CopyResource(st, tex);
    D3D11_MAPPED_SUBRESOURCE m;
    if (SUCCEEDED(ctx->Map(st, 0, D3D11_MAP_READ, 0, &m))) {
      px.resize(1280u * 720u);
      for (int y = 0; y < 720; ++y)
        memcpy(&px[size_t(y) * 1280], static_cast<const uint8_t*>(m.pData) + size_t(y) * m.RowPitch, 1280 * 4);
      ctx->Unmap(st, 0);
    }
    st->Release();
    return px;
  }

  HWND hwnd = nullptr;
  DrawDevice* dev = nullptr;
  ID3D11Texture2D* tex = nullptr;
  ID3D11RenderTargetView* rtv = nullptr;
};

int channel(uint32_t c, int i) { return int((c >> (8 * i)) & 0xFF); }

TEST_F(OverlayDrawWin32, PanelShowsOverTheFrame) {
  HudOverlay ov;
  ASSERT_TRUE(ov.init(dev, 0));
  ASSERT_NE(ov.font(dev), nullptr);

  const float bg[4] = {200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1};
  frame(bg);
  g_cfg.preservation = 1;
  MenuInput esc{};
  esc.key_toggle = 1;
  ASSERT_TRUE(original_panel_update(esc));
  ui_overlay_build();
  ASSERT_FALSE(g_ui.empty());
  ov.draw_ui(dev, g_ui, 1280, 720);
  std::vector<uint32_t> px = read();
  ASSERT_EQ(px.size(), 1280u * 720u);
  auto at = [&](int x, int y) { return px[size_t(y) * 1280 + size_t(x)]; };

  // Outside the panel the frame is dimmed by alpha 150: 105 / 255 of it.
  uint32_t dim = at(20, 20);
  EXPECT_NEAR(channel(dim, 0), 200 * 105 / 255, 3);
  EXPECT_NEAR(channel(dim, 1), 100 * 105 / 255, 3);
  EXPECT_NEAR(channel(dim, 2), 50 * 105 / 255, 3);

  // Inside it, left of the rows, the panel's dark blue-grey almost hides the frame.
  const float s = 2.0f / 3.0f, x0 = (1280 - 820 * s) / 2, y0 = (720 - 500 * s) / 2;
  uint32_t panel = at(int(x0 + 12 * s), int(y0 + 250 * s));
  EXPECT_LT(channel(panel, 0), 40);
  EXPECT_LT(channel(panel, 1), 40);
  EXPECT_LT(channel(panel, 2), 50);
  EXPECT_GE(channel(panel, 2), channel(panel, 0));

  // The heading is white text: bright pixels in its box, and dark ones between strokes.
  int bright = 0, dark = 0;
  const int hx = int(x0 + 48 * s), hy = int(y0 + 56 * s), cap = int(34 * s);
  for (int y = hy - cap / 2; y <= hy + cap / 2; ++y)
    for (int x = hx; x < hx + 200; ++x) {
      uint32_t c = at(x, y);
      if (channel(c, 0) > 180 && channel(c, 1) > 180) ++bright;
      if (channel(c, 0) < 60) ++dark;
    }
  EXPECT_GT(bright, 50);
  EXPECT_GT(dark, 50);

  // The selected row's orange accent bar.
  uint32_t accent = at(int(x0 + 35 * s), int(y0 + 160 * s));
  EXPECT_GT(channel(accent, 0), 200);
  EXPECT_GT(channel(accent, 1), 80);
  EXPECT_LT(channel(accent, 2), 60);
}

}  // namespace

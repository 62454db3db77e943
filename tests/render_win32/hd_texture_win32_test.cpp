// HD art textures on a real Direct3D 11 device: the maker's texture and its
// mip chain, and a picture of the hd folder reaching the device through the
// renderer's link, premultiplied.
#include "render/hd_link_store.h"
#include "formats/image_decode.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <d3d11.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/kit/fixture_types.h"

namespace {

#include "fixtures.inc"

// Looks the fixture up by its exact name and writes its bytes in binary mode, so Windows doesn't
// expand line feeds. An unknown name or a file that won't open gives false; the folder must
// already exist, since fopen creates none.
bool put(const char* name, const std::string& path) {
  for (const FixtureBlob& b : kBlobs) {
    if (std::strcmp(b.name, name) != 0) continue;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(b.data, 1, b.size, f);
    std::fclose(f);
    return true;
  }
  return false;
}

class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    image_thread_init();
    // A hardware device is tried first, then WARP, the software rasteriser, so the tests also run
    // on a machine without a usable GPU.
    for (D3D_DRIVER_TYPE type : {D3D_DRIVER_TYPE_HARDWARE, D3D_DRIVER_TYPE_WARP}) {
      if (SUCCEEDED(D3D11CreateDevice(nullptr, type, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &device,
                                      nullptr, &context)))
        break;
    }
    ASSERT_NE(device, nullptr);
  }
  // TearDown runs even when the assertion in SetUp failed, so either pointer may still be null
  // here.
  void TearDown() override {
    if (context) context->Release();
    if (device) device->Release();
  }

  // The texture behind a view, its description, and the pixels of one level.
  D3D11_TEXTURE2D_DESC desc_of(HdView view) {
    // GetResource adds a reference, which the Release below gives back; the view keeps the texture
    // alive.
    ID3D11Resource* res = nullptr;
    static_cast<ID3D11ShaderResourceView*>(view)->GetResource(&res);
    D3D11_TEXTURE2D_DESC d = {};
    static_cast<ID3D11Texture2D*>(res)->GetDesc(&d);
    res->Release();
    return d;
  }
  // Returns the level's rows tightly packed, 4 bytes a pixel, or an empty vector if the staging
  // texture can't be made or mapped.
  std::vector<uint8_t> level(HdView view, UINT mip) {
    std::vector<uint8_t> px;
    ID3D11Resource* res = nullptr;
    static_cast<ID3D11ShaderResourceView*>(view)->GetResource(&res);
    D3D11_TEXTURE2D_DESC d = {};
    static_cast<ID3D11Texture2D*>(res)->GetDesc(&d);
    // Each level halves the size, but no side falls below 1: level 2 of a 4 x 2 texture is 1 x 1,
    // though 2 >> 2 is 0.
    UINT w = std::max(1u, d.Width >> mip), h = std::max(1u, d.Height >> mip);
    D3D11_TEXTURE2D_DESC s = {};
    s.Width = w, s.Height = h, s.MipLevels = 1, s.ArraySize = 1, s.Format = d.Format;
    s.SampleDesc.Count = 1, s.Usage = D3D11_USAGE_STAGING, s.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ID3D11Texture2D* staging = nullptr;
    if (SUCCEEDED(device->CreateTexture2D(&s, nullptr, &staging))) {
      // The CPU reads through a staging copy. With a single array slice, the subresource index is
      // the mip number itself.
      context->CopySubresourceRegion(staging, 0, 0, 0, 0, res, mip, nullptr);
      D3D11_MAPPED_SUBRESOURCE m;
      if (SUCCEEDED(context->Map(staging, 0, D3D11_MAP_READ, 0, &m))) {
        for (UINT y = 0; y < h; ++y) {
          // RowPitch may be larger than w * 4, so rows are copied one by one and the padding left
          // out.
          const uint8_t* row = static_cast<const uint8_t*>(m.pData) + size_t(y) * m.RowPitch;
          px.insert(px.end(), row, row + size_t(w) * 4);
        }
        context->Unmap(staging, 0);
      }
      staging->Release();
    }
    res->Release();
    return px;
  }

  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
};

TEST_F(Textures, ATextureHoldsThePixelsWithAFullMipChain) {
  // Sink and link are locals of the test bodies, so they are destroyed before TearDown releases
  // the device.
  std::unique_ptr<HdTextureSink> sink(hd_texture_sink_make(device, context));
  // 4 x 2 of one colour: every level generated from it keeps that colour.
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 8; ++i) rgba.insert(rgba.end(), {100, 50, 25, 128});
  HdView view = sink->make(4, 2, rgba.data());
  ASSERT_NE(view, nullptr);
  D3D11_TEXTURE2D_DESC d = desc_of(view);
  EXPECT_EQ(d.Width, 4u);
  EXPECT_EQ(d.Height, 2u);
  EXPECT_EQ(d.MipLevels, 3u);  // 4x2, 2x1, 1x1
  EXPECT_EQ(d.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(level(view, 0), rgba);
  std::vector<uint8_t> last = level(view, 2);
  ASSERT_EQ(last.size(), 4u);
  // Generated levels may round differently from device to device, hence the tolerance of one;
  // level 0 is compared exactly.
  EXPECT_NEAR(last[0], 100, 1);
  EXPECT_NEAR(last[1], 50, 1);
  EXPECT_NEAR(last[2], 25, 1);
  EXPECT_NEAR(last[3], 128, 1);
  sink->release(view);

  EXPECT_EQ(sink->make(0, 2, rgba.data()), nullptr);
  std::unique_ptr<HdTextureSink> none(hd_texture_sink_make(nullptr, nullptr));
  EXPECT_EQ(none->make(4, 2, rgba.data()), nullptr);
}

// Premultiplying scales colour by alpha / 255: 200 * 128 / 255 is about 100.4, stored as 100.
TEST_F(Textures, APictureOfTheHdFolderReachesTheDevicePremultiplied) {
  // The result is ignored because the folder may remain from an earlier run; if it couldn't be
  // made, put fails next.
  CreateDirectoryA("hdtex", nullptr);
  ASSERT_TRUE(put("kPngRgba", "hdtex/ui_pic.png"));
  std::unique_ptr<HdLink> link(hd_link_make());
  ASSERT_TRUE(link->init(device, context, "hdtex"));
  // The picture is asked for by its file name without folder or extension.
  HdImage view = link->named("ui_pic");
  ASSERT_NE(view, nullptr);
  D3D11_TEXTURE2D_DESC d = desc_of(view);
  EXPECT_EQ(d.Width, 3u);
  EXPECT_EQ(d.Height, 2u);
  EXPECT_EQ(d.MipLevels, 2u);  // 3x2, 1x1
  // (200, 100, 50, 128) premultiplies to (100, 50, 25, 128); alpha 0 to black.
  EXPECT_EQ(level(view, 0), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255,
                                                  255, 100, 50, 25, 128, 0, 0, 0, 0}));
}

}  // namespace

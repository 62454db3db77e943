// HD art textures on the Direct3D 11 device: premultiplied RGBA8 with a full
// mip chain generated on the GPU, handed out as shader-resource views.
#include "render/hd_link_store.h"

#include <d3d11.h>

namespace {

class D3D11Textures : public HdTextureSink {
 public:
  D3D11Textures(ID3D11Device* device, ID3D11DeviceContext* context) : device_(device), context_(context) {}

  HdView make(int width, int height, const uint8_t* rgba) override {
    if (!device_ || !context_ || width < 1 || height < 1 || !rgba) return nullptr;
    D3D11_TEXTURE2D_DESC d = {};
    d.Width = UINT(width);
    d.Height = UINT(height);
    d.MipLevels = 0;  // the full chain
    d.ArraySize = 1;
    d.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    d.SampleDesc.Count = 1;
    d.Usage = D3D11_USAGE_DEFAULT;
    // Generating mips needs the texture bound as a render target too.
    d.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
    d.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
    ID3D11Texture2D* tex = nullptr;
    if (FAILED(device_->CreateTexture2D(&d, nullptr, &tex))) return nullptr;
    context_->UpdateSubresource(tex, 0, nullptr, rgba, UINT(width) * 4, 0);
    ID3D11ShaderResourceView* view = nullptr;
    HRESULT hr = device_->CreateShaderResourceView(tex, nullptr, &view);
    tex->Release();  // the view keeps the texture
    if (FAILED(hr)) return nullptr;
    context_->GenerateMips(view);
    return view;
  }

  void release(HdView view) override {
    if (view) static_cast<ID3D11ShaderResourceView*>(view)->Release();
  }

 private:
  ID3D11Device* device_;
  ID3D11DeviceContext* context_;
};

}  // namespace

HdTextureSink* hd_texture_sink_make(void* device, void* context) {
  return new D3D11Textures(static_cast<ID3D11Device*>(device), static_cast<ID3D11DeviceContext*>(context));
}

// The Direct3D 11 drawing device: device, flip-discard swap chain, the
// VRAM-shaped target, the GPU copy of video memory and the shader program the
// program carries, compiled at run time (the portable one where the system's
// compiler refuses the full one). Decisions live in the portable renderer;
// this file only carries them out.
#include <windows.h>
#include <d3d11.h>
#include <d3dcompiler.h>
#include <dxgi1_2.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "render/d3d11_program.h"
#include "runtime/utf8_file.h"
#include "render/draw_device.h"
#include "render/hd_link_store.h"
#include "runtime/log.h"

namespace {

// A one-sample texture of default usage; mips 0 asks for the full chain.
D3D11_TEXTURE2D_DESC texture_desc(int w, int h, DXGI_FORMAT format, UINT binds, UINT mips = 1,
                                  UINT misc = 0) {
  D3D11_TEXTURE2D_DESC d = {};
  d.Width = UINT(w), d.Height = UINT(h), d.MipLevels = mips, d.ArraySize = 1;
  d.Format = format;
  d.SampleDesc.Count = 1;
  d.Usage = D3D11_USAGE_DEFAULT;
  d.BindFlags = binds;
  d.MiscFlags = misc;
  return d;
}

// 32,766 overlay vertices of 20 bytes fit.
constexpr UINT kOverlayBufferBytes = 655360;

// The test seam over the swap chain's results: used once each, 0 when unset.
HRESULT g_fail_present = S_OK, g_fail_resize = S_OK;

// The real call has already run by the time this is evaluated; a planted result only replaces what
// the caller sees, and is cleared so that the next call reports the truth. S_OK means nothing is
// planted, so a success cannot be planted over a real failure.
HRESULT seam(HRESULT real, HRESULT& planted) {
  const HRESULT hr = planted != S_OK ? planted : real;
  planted = S_OK;
  return hr;
}

// Drops one reference and nulls the caller's pointer, so a second release of the same member does
// nothing and a null member can be tested as "not made".
template <class T>
void release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}


// Owns one reference to each Direct3D object it holds, and each such pointer is null until made,
// so the destructor also serves an open() that stopped halfway. All drawing goes through the one
// immediate context, whose bindings outlive a call; each draw method therefore binds the shaders,
// views and states it relies on, and the methods below note what they unbind afterwards.
class D3D11Device : public DrawDevice {
 public:
  ~D3D11Device() override {
    release_overlay();
    // The news pictures go back through the sink that made them, so they must be released before
    // it is deleted, and both before the device and context that the sink was made with.
    if (textures)
      for (HdImage v : news_views) textures->release(v);
    delete textures;
    for (auto*& b : blend) release(b);
    release(raster), release(sampler), release(layout);
    release(prim_vertex), release(prim_pixel), release(full_vertex), release(full_pixel);
    release(white_srv), release(white_tex), release(vertex_buf), release(present_cb);
    layer_release();
    release(window_cb), release(layer_window_cb), release(vram_srv), release(vram_tex);
    release(scratch_tex), release(target_srv), release(target_rtv), release(target_tex);
    release(target_dsv), release(back_dsv), release(keep_state);
    release(back_rtv), release(swap_chain), release(context), release(device);
  }

  // Opens with the program `source` (of the kind `kind`); when the compiler
  // refuses it and `second` is given, with the portable program `second`.
  bool open(HWND hwnd, int w, int h, int scale_x, int scale_y, const char* source, ShaderKind kind,
            const char* second);

  // The box is half open, so x1 and y1 are the first column and row not written. The source
  // pointer is moved to the first texel of the box, while the row step stays that of all video
  // memory: 1024 texels of 2 bytes, or 2048. A rectangle from (64, 2) starts at texel 2 * 1024 +
  // 64 = 2112.
  void upload_vram(const Rect& r, const uint16_t* vram) override {
    D3D11_BOX b = {UINT(r.x0), UINT(r.y0), 0, UINT(r.x1), UINT(r.y1), 1};
    context->UpdateSubresource(vram_tex, 0, &b, vram + r.y0 * 1024 + r.x0, 2048, 0);
  }

  void draw(const std::vector<HwVtx>& verts, const std::vector<DrawCall>& calls, bool layer,
            HdImage font) override {
    auto* atlas = static_cast<ID3D11ShaderResourceView*>(font);
    // The layer has its own Window constants, since it may cover just a part of video memory; the
    // main target uses the fixed ones for the whole 1024 x 512. Without a layer the calls are
    // dropped and do not land in the main target.
    if (layer) {
      if (!layer_rtv) return;
      draw_calls(verts, calls, layer_rtv, layer_dsv, layer_window_cb, layer_w, layer_h, atlas);
    } else {
      draw_calls(verts, calls, target_rtv, target_dsv, window_cb, tw, th, atlas);
    }
  }

  // Coordinates are target pixels, already scaled. The rectangle goes through the scratch texture
  // because Direct3D does not define a copy between overlapping parts of one texture. Scratch and
  // target have the same size, so the same box serves both steps.
  void copy_target(int sx, int sy, int w, int h, int dx, int dy) override {
    D3D11_BOX b = {UINT(sx), UINT(sy), 0, UINT(sx + w), UINT(sy + h), 1};
    context->CopySubresourceRegion(scratch_tex, 0, UINT(sx), UINT(sy), 0, target_tex, 0, &b);
    context->CopySubresourceRegion(target_tex, 0, UINT(dx), UINT(dy), 0, scratch_tex, 0, &b);
  }

  void resize(int w, int h) override {
    // The size is kept even when the device is lost or the resize fails, because a later retry
    // from begin_output reads it from here.
    out_w = w, out_h = h;
    if (gone) return;
    // ResizeBuffers fails while anything still refers to a back buffer, so it is unbound and its
    // view released first. The depth buffer goes too, as it must match the new size.
    context->OMSetRenderTargets(0, nullptr, nullptr);
    release(back_rtv), release(back_dsv);
    resize_buffers();
  }

  // A back buffer that could not be resized is asked for again each frame;
  // until then nothing is drawn into it.
  void begin_output() override {
    // A null back_rtv marks an earlier failure to resize or to make the view. The target is bound
    // again each frame because Present in the flip model unbinds the back buffer.
    if (!back_rtv && !gone) resize_buffers();
    context->OMSetRenderTargets(1, &back_rtv, nullptr);
    const float black[4] = {0, 0, 0, 1};
    if (back_rtv) context->ClearRenderTargetView(back_rtv, black);
  }

  // Once true it stays true for the life of this object; recovery means opening a new device.
  bool lost() override { return gone; }

  void draw_picture(const PresentConsts& p, const Viewport& vp, PictureSource src,
                    int kind) override {
    // The viewport places and scales the picture, while the scissor is the whole output, so the
    // area around a fitted picture keeps the black from begin_output. `kind` is an index into the
    // blend table.
    D3D11_VIEWPORT v = {vp.x, vp.y, vp.w, vp.h, 0, 1};
    D3D11_RECT sc = {0, 0, out_w, out_h};
    full_screen(p, back_rtv, v, sc, src == PictureSource::kLayer ? layer_srv : target_srv, kind);
  }

  void draw_output(const std::vector<HwVtx>& verts, const std::vector<DrawCall>& calls) override {
    draw_calls(verts, calls, back_rtv, back_dsv, window_cb, out_w, out_h, nullptr);
  }

  bool layer_create(int w, int h) override {
    // Any earlier layer goes first, with its scratch copy, so the two sizes never mix.
    layer_release();
    const D3D11_TEXTURE2D_DESC td = texture_desc(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET);
    if (FAILED(device->CreateTexture2D(&td, nullptr, &layer_tex)) ||
        FAILED(device->CreateRenderTargetView(layer_tex, nullptr, &layer_rtv)) ||
        FAILED(device->CreateShaderResourceView(layer_tex, nullptr, &layer_srv)) ||
        (portable && !make_keep_buffer(w, h, &layer_dsv))) {
      // A half-made layer is taken down entirely, because draw, layer_seed and copy_layer each
      // judge by a single pointer whether there is a layer.
      layer_release();
      return false;
    }
    layer_w = w, layer_h = h;
    return true;
  }

  void layer_window(const float win[4]) override {
    // The buffer is 16 bytes, four floats, and is separate from the layer's texture: it is made in
    // open() and survives layer_release. The new values hold for layer draws issued after this
    // call.
    D3D11_MAPPED_SUBRESOURCE m;
    if (FAILED(context->Map(layer_window_cb, 0, D3D11_MAP_WRITE_DISCARD, 0, &m))) return;
    std::memcpy(m.pData, win, 16);
    context->Unmap(layer_window_cb, 0);
  }

  void layer_release() override {
    // The scratch texture has the layer's size, so it cannot outlive it; copy_layer makes another
    // when it is next needed.
    release(layer_scratch_tex), release(layer_srv), release(layer_rtv), release(layer_tex);
    release(layer_dsv);
    layer_w = layer_h = 0;
  }

  void layer_seed(const PresentConsts& p, const Scissor& dst) override {
    if (!layer_rtv) return;
    // Viewport and scissor are the same rectangle in layer pixels, so the picture is scaled into
    // `dst` and nothing outside is touched. For dst left 8, top 4, right 40, bottom 20 the
    // viewport is 32 x 16 at (8, 4).
    D3D11_VIEWPORT v = {float(dst.left), float(dst.top), float(dst.right - dst.left),
                        float(dst.bottom - dst.top), 0, 1};
    D3D11_RECT sc = {dst.left, dst.top, dst.right, dst.bottom};
    // Blend 0 has blending off, so the seed replaces the layer's old pixels, alpha included.
    full_screen(p, layer_rtv, v, sc, target_srv, 0);
    // The layer is unbound as an output so that it can next be read as a picture; a texture cannot
    // be bound for both at once.
    context->OMSetRenderTargets(0, nullptr, nullptr);
  }

  bool copy_layer(int sx, int sy, int w, int h, int dx, int dy) override {
    if (!layer_tex) return false;
    // Made on the first copy only, from the layer's own description, so that size and format agree
    // and one box fits both copies. False tells the caller that nothing was moved.
    if (!layer_scratch_tex) {
      D3D11_TEXTURE2D_DESC d;
      layer_tex->GetDesc(&d);
      d.BindFlags = D3D11_BIND_SHADER_RESOURCE;
      if (FAILED(device->CreateTexture2D(&d, nullptr, &layer_scratch_tex))) return false;
    }
    D3D11_BOX b = {UINT(sx), UINT(sy), 0, UINT(sx + w), UINT(sy + h), 1};
    context->CopySubresourceRegion(layer_scratch_tex, 0, UINT(sx), UINT(sy), 0, layer_tex, 0, &b);
    context->CopySubresourceRegion(layer_tex, 0, UINT(dx), UINT(dy), 0, layer_scratch_tex, 0, &b);
    return true;
  }

  // News pictures are made as the HD art's textures are, and go with the device.
  HdImage make_mipped_image(int w, int h, const uint8_t* rgba) override {
    // The sink is made on first use and then kept. Each picture that succeeds is recorded, since
    // the caller gets only a handle and the destructor has to give the picture back.
    if (!textures) textures = hd_texture_sink_make(device, context);
    HdImage v = textures->make(w, h, rgba);
    if (v) news_views.push_back(v);
    return v;
  }

  bool read_output(std::vector<uint32_t>& px, int& w, int& h) override {
    // Buffer 0 is the frame being drawn. With a flip-discard swap chain its contents are undefined
    // after Present, so a capture has to come before present_output. GetBuffer adds a reference,
    // which is released on both outcomes of the read.
    ID3D11Texture2D* back = nullptr;
    if (FAILED(swap_chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&back))))
      return false;
    bool got = read_texture(back, px, w, h);
    back->Release();
    return got;
  }

  void present_output() override {
    if (gone) return;
    // Interval 0 presents without waiting for the display's refresh. Success codes other than
    // S_OK, such as the one for a covered window, count as success here.
    const HRESULT hr = seam(swap_chain->Present(0, 0), g_fail_present);
    if (SUCCEEDED(hr)) return;
    // A lost device is told apart from other failures because it ends all further output, while
    // any other failure is logged once and the next frame tries again.
    if (d3d11_result_lost(int32_t(hr))) {
      note_lost("Present", hr);
    } else if (!present_failed) {
      present_failed = true;
      rt_log(0, "D3D11: Present failed %08lx", static_cast<unsigned long>(hr));
    }
  }

  bool read_target(std::vector<uint32_t>& px, int& w, int& h) override {
    return read_texture(target_tex, px, w, h);
  }

  // These pointers are lent without an added reference: the caller must not release them, nor use
  // them after this device is deleted.
  void* native_device() override { return device; }
  void* native_context() override { return context; }
  HdImage white() override { return white_srv; }

  // The overlay drawer.
  HdImage overlay_atlas(int w, int h) override;
  void overlay_atlas_upload(HdImage atlas, const uint8_t* px, int pitch) override;
  bool overlay_program() override;
  bool overlay_draw(const OvVtx* v, int n, HdImage atlas, int w, int h) override;

 private:
  void release_overlay();
  // Each view here holds the only reference kept to its atlas texture, so releasing the view frees
  // the texture. Handles given out by overlay_atlas are dead after release_overlay.
  std::vector<ID3D11ShaderResourceView*> ov_atlases;
  ID3D11Buffer* ov_buf = nullptr;
  ID3D11InputLayout* ov_layout = nullptr;
  ID3D11VertexShader* ov_vertex = nullptr;
  ID3D11PixelShader* ov_pixel = nullptr;
  ID3D11BlendState* ov_blend = nullptr;
  ID3D11RasterizerState* ov_raster = nullptr;
  ID3D11SamplerState* ov_sampler = nullptr;

  bool gone = false;            // the device was removed or reset
  bool present_failed = false;  // another failure of Present, logged once
  bool resize_failed = false;   // a failure of ResizeBuffers, logged once

  // Runs once at most, since Present and ResizeBuffers are no longer called when `gone` is set.
  // The device's own reason is logged beside the result because the call may report only that the
  // device went, not why.
  void note_lost(const char* where, HRESULT hr) {
    gone = true;
    const HRESULT why = device->GetDeviceRemovedReason();
    rt_log(0, "D3D11: %s reports the device lost %08lx (reason %08lx)", where,
           static_cast<unsigned long>(hr), static_cast<unsigned long>(why));
  }

  void resize_buffers() {
    // Zero buffers and an unknown format mean "keep what the swap chain has"; only the size
    // changes. Callers must have released the back buffer's views already.
    const HRESULT hr =
        seam(swap_chain->ResizeBuffers(0, UINT(out_w), UINT(out_h), DXGI_FORMAT_UNKNOWN, 0), g_fail_resize);
    // Tested before the general failure below, because the codes for a lost device are failures
    // too and would otherwise be retried every frame.
    if (d3d11_result_lost(int32_t(hr))) {
      note_lost("ResizeBuffers", hr);
      return;
    }
    if (FAILED(hr)) {
      if (!resize_failed) rt_log(0, "D3D11: ResizeBuffers failed %08lx", static_cast<unsigned long>(hr));
      resize_failed = true;
      return;
    }
    // The result is not needed here: a failure leaves back_rtv null, which makes begin_output try
    // again.
    make_back_rtv();
  }

  bool make_back_rtv() {
    ID3D11Texture2D* back = nullptr;
    if (FAILED(swap_chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&back))))
      return false;
    HRESULT hr = device->CreateRenderTargetView(back, nullptr, &back_rtv);
    back->Release();
    // With the portable program the view is useless without its depth buffer, so either both exist
    // or back_rtv is null and both are asked for again. While open() first calls this for the full
    // program `portable` is still false; if it then falls back, it makes the depth buffer itself.
    if (SUCCEEDED(hr) && portable && !make_back_dsv()) release(back_rtv);
    return back_rtv != nullptr;
  }

  // The back buffer's depth buffer, of its size.
  bool make_back_dsv() {
    ID3D11Texture2D* back = nullptr;
    if (FAILED(
            swap_chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&back))))
      return false;
    // The size is read from the back buffer itself and not from out_w and out_h, because a depth
    // buffer must match its render target exactly, and ResizeBuffers takes the window's own size
    // when given 0.
    D3D11_TEXTURE2D_DESC d;
    back->GetDesc(&d);
    back->Release();
    release(back_dsv);
    return make_keep_buffer(int(d.Width), int(d.Height), &back_dsv);
  }

  // The portable program drops a pixel by writing depth 1; every target it
  // draws into has a depth buffer of its size held at 1 and never written,
  // and a pixel passes only below it.
  bool make_keep_buffer(int w, int h, ID3D11DepthStencilView** dsv) {
    const D3D11_TEXTURE2D_DESC d =
        texture_desc(w, h, DXGI_FORMAT_D16_UNORM, D3D11_BIND_DEPTH_STENCIL);
    ID3D11Texture2D* tex = nullptr;
    if (FAILED(device->CreateTexture2D(&d, nullptr, &tex))) return false;
    const HRESULT hr = device->CreateDepthStencilView(tex, nullptr, dsv);
    tex->Release();  // the view keeps it
    if (FAILED(hr)) return false;
    // One clear is enough for the buffer's whole life, since the depth state made in open() never
    // writes to it.
    context->ClearDepthStencilView(*dsv, D3D11_CLEAR_DEPTH, 1.0f, 0);
    return true;
  }
  bool compile(const char* entry, const char* target, ID3DBlob** code);
  bool compile_program(ID3DBlob** vs, ID3DBlob** ps, ID3DBlob** fvs, ID3DBlob** fps);
  void draw_calls(const std::vector<HwVtx>& verts, const std::vector<DrawCall>& calls,
                  ID3D11RenderTargetView* rtv, ID3D11DepthStencilView* dsv, ID3D11Buffer* window,
                  int w, int h, ID3D11ShaderResourceView* font);
  void full_screen(const PresentConsts& p, ID3D11RenderTargetView* rtv, const D3D11_VIEWPORT& vp,
                   const D3D11_RECT& sc, ID3D11ShaderResourceView* picture, int kind);
  bool read_texture(ID3D11Texture2D* tex, std::vector<uint32_t>& px, int& w, int& h);
  // Borrowed text, not copied: it has to stay valid while open() compiles it. open() replaces it
  // with the given source, and again with the second one on a fallback.
  const char* program = kShader.c_str();
  bool portable = false;  // the program drops pixels by depth
  void make_blend_states();

  // sx and sy are target pixels per video-memory pixel, and tw and th the target's size from them:
  // a scale of 4 by 4 gives 4096 x 2048. out_w and out_h are the window's output size, independent
  // of the scale.
  int sx = 1, sy = 1, tw = 1024, th = 512, out_w = 0, out_h = 0;
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  IDXGISwapChain1* swap_chain = nullptr;
  ID3D11RenderTargetView* back_rtv = nullptr;
  ID3D11Texture2D* target_tex = nullptr;
  ID3D11RenderTargetView* target_rtv = nullptr;
  ID3D11ShaderResourceView* target_srv = nullptr;
  ID3D11Texture2D* scratch_tex = nullptr;
  ID3D11Buffer* window_cb = nullptr;
  ID3D11Buffer* layer_window_cb = nullptr;
  ID3D11Texture2D* vram_tex = nullptr;
  ID3D11ShaderResourceView* vram_srv = nullptr;
  ID3D11Buffer* vertex_buf = nullptr;
  ID3D11Buffer* present_cb = nullptr;
  ID3D11InputLayout* layout = nullptr;
  ID3D11VertexShader* prim_vertex = nullptr;
  ID3D11PixelShader* prim_pixel = nullptr;
  ID3D11VertexShader* full_vertex = nullptr;
  ID3D11PixelShader* full_pixel = nullptr;
  // Indexed by DrawCall::blend and by the `kind` of full_screen; both must be 0 to 11.
  ID3D11BlendState* blend[12] = {};
  ID3D11RasterizerState* raster = nullptr;
  ID3D11SamplerState* sampler = nullptr;
  ID3D11Texture2D* white_tex = nullptr;
  ID3D11ShaderResourceView* white_srv = nullptr;
  HdTextureSink* textures = nullptr;  // makes the mipped news pictures
  std::vector<HdImage> news_views;    // the news pictures made, released with the device
  ID3D11Texture2D* layer_tex = nullptr;
  ID3D11RenderTargetView* layer_rtv = nullptr;
  ID3D11ShaderResourceView* layer_srv = nullptr;
  ID3D11Texture2D* layer_scratch_tex = nullptr;
  int layer_w = 0, layer_h = 0;
  // The portable program's depth buffers and test (null with the full program).
  ID3D11DepthStencilView* target_dsv = nullptr;
  ID3D11DepthStencilView* layer_dsv = nullptr;
  ID3D11DepthStencilView* back_dsv = nullptr;
  ID3D11DepthStencilState* keep_state = nullptr;
};

// Draws the calls over `verts` with the primitive program into a w x h target
// whose video-memory rectangle is the Window constants `window`; the HD text
// glyphs sample `font` at t2.
void D3D11Device::draw_calls(const std::vector<HwVtx>& verts, const std::vector<DrawCall>& calls,
                             ID3D11RenderTargetView* rtv, ID3D11DepthStencilView* dsv,
                             ID3D11Buffer* window, int w, int h, ID3D11ShaderResourceView* font) {
  if (verts.empty() || calls.empty()) return;
  D3D11_MAPPED_SUBRESOURCE m;
  // Discard hands out fresh memory, so draws still queued on the GPU keep the vertices they were
  // given. Each call thus starts again at vertex 0, and DrawCall::first counts from the start of
  // this `verts`.
  if (FAILED(context->Map(vertex_buf, 0, D3D11_MAP_WRITE_DISCARD, 0, &m))) return;
  std::memcpy(m.pData, verts.data(), verts.size() * sizeof(HwVtx));
  context->Unmap(vertex_buf, 0);
  UINT stride = sizeof(HwVtx), offset = 0;
  context->IASetInputLayout(layout);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->IASetVertexBuffers(0, 1, &vertex_buf, &stride, &offset);
  context->VSSetShader(prim_vertex, nullptr, 0);
  context->VSSetConstantBuffers(1, 1, &window);
  context->PSSetShader(prim_pixel, nullptr, 0);
  // t0 is video memory, t2 the glyph atlas and t3 the image of the current batch. t1, which
  // full_screen uses for its picture, is set to null so that the target is not read while it is
  // drawn into.
  ID3D11ShaderResourceView* srvs[4] = {vram_srv, nullptr, font, nullptr};
  context->PSSetShaderResources(0, 4, srvs);
  context->PSSetSamplers(0, 1, &sampler);
  context->RSSetState(raster);
  D3D11_VIEWPORT vp = {0, 0, float(w), float(h), 0, 1};
  context->RSSetViewports(1, &vp);
  // The depth view must be the one made for this very target, as the two sizes have to agree. The
  // full program draws with none bound.
  context->OMSetRenderTargets(1, &rtv, portable ? dsv : nullptr);
  if (portable) context->OMSetDepthStencilState(keep_state, 0);
  // Null matches what was just bound at t3. Calls in a row with the same image then skip the
  // rebinding: images A, A, B cost two bindings, not three.
  ID3D11ShaderResourceView* bound = nullptr;
  for (const DrawCall& c : calls) {
    auto* img = static_cast<ID3D11ShaderResourceView*>(c.image);
    if (img != bound) {
      context->PSSetShaderResources(3, 1, &img);
      bound = img;
    }
    // The factor takes effect in the blend kinds that use BLEND_FACTOR. With kind 1 and 0.5, a
    // source of 0.8 over 0.4 gives 0.4 + 0.2 = 0.6.
    const float f[4] = {c.factor, c.factor, c.factor, c.factor};
    context->OMSetBlendState(blend[c.blend], f, 0xFFFFFFFFu);
    D3D11_RECT sc = {c.scissor.left, c.scissor.top, c.scissor.right, c.scissor.bottom};
    context->RSSetScissorRects(1, &sc);
    context->Draw(UINT(c.count), UINT(c.first));
  }
  // Only the batch image goes: the video-memory copy and the atlas stay for the next draw.
  ID3D11ShaderResourceView* none = nullptr;
  if (bound) context->PSSetShaderResources(3, 1, &none);
  // Puts back the binding made in open(), so that slot b1 holds the whole of video memory between
  // draws.
  if (window != window_cb) context->VSSetConstantBuffers(1, 1, &window_cb);
}

// One full-screen triangle of the picture program into `rtv`.
void D3D11Device::full_screen(const PresentConsts& p, ID3D11RenderTargetView* rtv,
                              const D3D11_VIEWPORT& vp, const D3D11_RECT& sc,
                              ID3D11ShaderResourceView* picture, int kind) {
  D3D11_MAPPED_SUBRESOURCE m;
  if (FAILED(context->Map(present_cb, 0, D3D11_MAP_WRITE_DISCARD, 0, &m))) return;
  std::memcpy(m.pData, &p, sizeof p);
  context->Unmap(present_cb, 0);
  // No depth buffer is bound, so the depth test cannot drop any of the picture, even when the
  // portable program's depth state is still set.
  context->OMSetRenderTargets(1, &rtv, nullptr);
  context->RSSetViewports(1, &vp);
  context->RSSetScissorRects(1, &sc);
  context->RSSetState(raster);
  // A null factor means 1 in every channel, so kinds 1 and 4 add the picture at full strength
  // here, not at a batch's factor.
  context->OMSetBlendState(blend[kind], nullptr, 0xFFFFFFFFu);
  // There is no vertex buffer or layout: the vertex program gets only the vertex number, 0 to 2,
  // and has to derive the corners from it.
  context->IASetInputLayout(nullptr);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->VSSetShader(full_vertex, nullptr, 0);
  context->PSSetShader(full_pixel, nullptr, 0);
  context->PSSetConstantBuffers(0, 1, &present_cb);
  ID3D11ShaderResourceView* srvs[2] = {vram_srv, picture};
  context->PSSetShaderResources(0, 2, srvs);
  context->PSSetSamplers(0, 1, &sampler);
  context->Draw(3, 0);
  // The picture is the main target or the layer, and either may be drawn into next, so it must not
  // stay bound for reading. This also clears t0, which draw_calls binds again itself.
  ID3D11ShaderResourceView* none[2] = {nullptr, nullptr};
  context->PSSetShaderResources(0, 2, none);
}

// A texture's pixels through a staging copy, as 0xAABBGGRR rows top to bottom.
bool D3D11Device::read_texture(ID3D11Texture2D* tex, std::vector<uint32_t>& px, int& w, int& h) {
  D3D11_TEXTURE2D_DESC d;
  tex->GetDesc(&d);
  // The GPU's texture cannot be read directly, so a copy of the same size and format is made with
  // CPU read access. Staging textures allow no bind flags, hence the clearing.
  d.Usage = D3D11_USAGE_STAGING;
  d.BindFlags = 0;
  d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  d.MiscFlags = 0;
  ID3D11Texture2D* staging = nullptr;
  if (FAILED(device->CreateTexture2D(&d, nullptr, &staging))) return false;
  context->CopyResource(staging, tex);
  D3D11_MAPPED_SUBRESOURCE m;
  // Mapping waits until the GPU has finished the copy and all drawing before it, so this stalls
  // the frame. On failure px, w and h are left as they were.
  bool got = SUCCEEDED(context->Map(staging, 0, D3D11_MAP_READ, 0, &m));
  if (got) {
    w = int(d.Width), h = int(d.Height);
    px.resize(size_t(w) * size_t(h));
    // Copied row by row because the driver may pad rows: at a width of 100 the picture needs 400
    // bytes a row, while RowPitch may be larger. Four bytes a pixel holds for both callers, whose
    // textures are R8G8B8A8.
    for (int y = 0; y < h; ++y)
      std::memcpy(&px[size_t(y) * size_t(w)],
                  static_cast<const uint8_t*>(m.pData) + size_t(y) * m.RowPitch, size_t(w) * 4);
    context->Unmap(staging, 0);
  }
  staging->Release();
  return got;
}

// The four entry points of `program`; on a refusal none is kept.
bool D3D11Device::compile_program(ID3DBlob** vs, ID3DBlob** ps, ID3DBlob** fvs, ID3DBlob** fps) {
  // Stops at the first refusal, so some blobs may exist and others be null. All are released and
  // nulled because open() passes the same four pointers again for the second program.
  if (compile("vs_main", "vs_5_0", vs) && compile("ps_main", "ps_5_0", ps) &&
      compile("fs_vs", "vs_5_0", fvs) && compile("fs_ps", "ps_5_0", fps))
    return true;
  release(*vs), release(*ps), release(*fvs), release(*fps);
  return false;
}

bool D3D11Device::compile(const char* entry, const char* target, ID3DBlob** code) {
  ID3DBlob* err = nullptr;
  HRESULT hr = D3DCompile(program, std::strlen(program), "dd2", nullptr, nullptr, entry, target,
                          0x8000, 0, code, &err);
  if (FAILED(hr)) {
    // The compiler's text may be absent, which logs "?", and it ends in a newline and a
    // terminating zero, which are trimmed to keep the log on one line.
    std::string msg = "?";
    if (err && err->GetBufferSize())
      msg.assign(static_cast<const char*>(err->GetBufferPointer()), err->GetBufferSize());
    while (!msg.empty() && (msg.back() == '\0' || msg.back() == '\n')) msg.pop_back();
    rt_log(0, "shader %s: %s", entry, msg.c_str());
  }
  // Released on success as well, since a program that compiles with warnings also returns a
  // message blob.
  if (err) err->Release();
  return SUCCEEDED(hr);
}

// The six blend kinds, then the same kinds keeping the destination's alpha
// (so that a target cleared to transparent stays transparent under the HD front end).
void D3D11Device::make_blend_states() {
  struct Mode {
    BOOL on;
    D3D11_BLEND src, dst;
    D3D11_BLEND_OP op;
  };
  const D3D11_BLEND ONE = D3D11_BLEND_ONE, ZERO = D3D11_BLEND_ZERO, BF = D3D11_BLEND_BLEND_FACTOR,
                    DA = D3D11_BLEND_DEST_ALPHA, ISA = D3D11_BLEND_INV_SRC_ALPHA;
  const D3D11_BLEND_OP ADD = D3D11_BLEND_OP_ADD, REV = D3D11_BLEND_OP_REV_SUBTRACT;
  // Colour is source * src op destination * dst: 0 and 6 replace, 1 and 7 mix by the factor, 2
  // adds, 3 and 9 take the source from the destination, 4 adds the source times the factor, 5 and
  // 11 lay premultiplied alpha over. Kinds 8 and 10 add the source weighted by the destination's
  // alpha, so over a fully transparent pixel they add nothing and ignore the factor.
  const Mode colour[12] = {{FALSE, ONE, ZERO, ADD}, {TRUE, BF, BF, ADD},   {TRUE, ONE, ONE, ADD},
                           {TRUE, ONE, ONE, REV},   {TRUE, BF, ONE, ADD},  {TRUE, ONE, ISA, ADD},
                           {FALSE, ONE, ZERO, ADD}, {TRUE, BF, BF, ADD},   {TRUE, DA, ONE, ADD},
                           {TRUE, ONE, ONE, REV},   {TRUE, DA, ONE, ADD},  {TRUE, ONE, ISA, ADD}};
  for (int i = 0; i < 12; ++i) {
    D3D11_BLEND_DESC d = {};
    D3D11_RENDER_TARGET_BLEND_DESC& t = d.RenderTarget[0];
    t.BlendEnable = colour[i].on;
    t.SrcBlend = colour[i].src, t.DestBlend = colour[i].dst, t.BlendOp = colour[i].op;
    // For the blending kinds 7 to 11 the alpha equation becomes 0 * source + 1 * destination,
    // which leaves the stored alpha alone; kinds 1 to 5 store the source's alpha.
    const bool keep = i >= 6;
    t.SrcBlendAlpha = keep ? ZERO : ONE;
    t.DestBlendAlpha = keep ? ONE : ZERO;
    t.BlendOpAlpha = ADD;
    t.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    device->CreateBlendState(&d, &blend[i]);
  }
}

// Builds everything in order of dependence: device, swap chain, target, buffers, shaders, then
// fixed states. On false the object is only partly built and is good for nothing but deletion,
// which is what both callers do.
bool D3D11Device::open(HWND hwnd, int w, int h, int scale_x, int scale_y, const char* source,
                       ShaderKind kind, const char* second) {
  program = source;
  portable = kind == ShaderKind::kPortable;
  sx = scale_x, sy = scale_y, tw = 1024 * sx, th = 512 * sy, out_w = w, out_h = h;
  // Feature level 11.0 is the only one accepted, as the programs are compiled for shader model
  // 5.0. There is no retry with a software driver.
  const D3D_FEATURE_LEVEL want = D3D_FEATURE_LEVEL_11_0;
  if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &want, 1,
                               D3D11_SDK_VERSION, &device, nullptr, &context))) {
    rt_log(0, "D3D11CreateDevice failed");
    return false;
  }
  // The swap chain has to come from the factory that the device's own adapter belongs to, so the
  // code walks from the device to the adapter to the factory instead of creating a new factory.
  IDXGIDevice* dxgi = nullptr;
  IDXGIAdapter* adapter = nullptr;
  IDXGIFactory2* factory = nullptr;
  HRESULT hr = device->QueryInterface(__uuidof(IDXGIDevice), reinterpret_cast<void**>(&dxgi));
  if (SUCCEEDED(hr)) hr = dxgi->GetAdapter(&adapter);
  if (SUCCEEDED(hr))
    hr = adapter->GetParent(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(&factory));
  if (SUCCEEDED(hr)) {
    DXGI_SWAP_CHAIN_DESC1 d = {};
    d.Width = UINT(w), d.Height = UINT(h);
    d.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    // The flip model sets these limits: one sample per pixel and at least two buffers.
    d.SampleDesc.Count = 1;
    d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    d.BufferCount = 2;
    d.Scaling = DXGI_SCALING_STRETCH;
    d.SwapEffect = DXGI_SWAP_EFFECT_FLIP_DISCARD;
    d.AlphaMode = DXGI_ALPHA_MODE_UNSPECIFIED;
    hr = factory->CreateSwapChainForHwnd(device, hwnd, &d, nullptr, nullptr, &swap_chain);
    // Keeps DXGI from switching to full screen by itself on Alt+Enter.
    if (SUCCEEDED(hr)) factory->MakeWindowAssociation(hwnd, DXGI_MWA_NO_ALT_ENTER);
  }
  release(factory), release(adapter), release(dxgi);
  if (FAILED(hr)) {
    rt_log(0, "CreateSwapChain failed %08lx", static_cast<unsigned long>(hr));
    return false;
  }
  make_back_rtv();

  const D3D11_TEXTURE2D_DESC td = texture_desc(tw, th, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET);
  if (FAILED(device->CreateTexture2D(&td, nullptr, &target_tex))) {
    rt_log(0, "RT alloc failed");
    return false;
  }
  device->CreateRenderTargetView(target_tex, nullptr, &target_rtv);
  device->CreateShaderResourceView(target_tex, nullptr, &target_srv);
  // The same size and format as the target, as copy_target needs, but with no bind flags because
  // it is only ever copied to and from.
  D3D11_TEXTURE2D_DESC sd = td;
  sd.BindFlags = 0;
  device->CreateTexture2D(&sd, nullptr, &scratch_tex);
  // A new texture's contents are undefined, so the target starts as opaque black.
  const float black[4] = {0, 0, 0, 1};
  context->ClearRenderTargetView(target_rtv, black);

  // One 16-bit word for each video-memory texel, at 1x whatever the target's scale. The integer
  // format gives the shader the raw bits and cannot be filtered.
  const D3D11_TEXTURE2D_DESC vd = texture_desc(1024, 512, DXGI_FORMAT_R16_UINT, D3D11_BIND_SHADER_RESOURCE);
  device->CreateTexture2D(&vd, nullptr, &vram_tex);
  if (vram_tex) device->CreateShaderResourceView(vram_tex, nullptr, &vram_srv);

  D3D11_BUFFER_DESC bd = {};
  // Sets the limit for one draw: 262,144 vertices, or 87,381 whole triangles. draw_calls copies
  // its entire list into this buffer at once.
  bd.ByteWidth = 262144 * sizeof(HwVtx);
  bd.Usage = D3D11_USAGE_DYNAMIC;
  bd.BindFlags = D3D11_BIND_VERTEX_BUFFER;
  bd.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  device->CreateBuffer(&bd, nullptr, &vertex_buf);
  bd.ByteWidth = sizeof(PresentConsts);
  bd.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
  device->CreateBuffer(&bd, nullptr, &present_cb);
  // The description is reused with one change at a time, so this buffer is still dynamic, as
  // layer_window needs in order to map it. The fixed window below turns immutable, which requires
  // its contents at creation.
  bd.ByteWidth = 16;
  device->CreateBuffer(&bd, nullptr, &layer_window_cb);
  const float whole[4] = {0, 0, 1024, 512};
  D3D11_SUBRESOURCE_DATA init = {whole, 0, 0};
  bd.Usage = D3D11_USAGE_IMMUTABLE;
  bd.CPUAccessFlags = 0;
  device->CreateBuffer(&bd, &init, &window_cb);
  context->VSSetConstantBuffers(1, 1, &window_cb);

  ID3DBlob *vs = nullptr, *ps = nullptr, *fvs = nullptr, *fps = nullptr;
  bool compiled = compile_program(&vs, &ps, &fvs, &fps);
  // Falls back only from the full program and only if a second one was given.
  // d3d11_device_open_program gives none, so there a refused source is a failure and is not hidden
  // by another program.
  if (!compiled && second && !portable) {
    program = second, portable = true;
    compiled = compile_program(&vs, &ps, &fvs, &fps);
    if (compiled)
      rt_log(0,
             "D3D11: drawing with the portable shader program (this system's compiler "
             "refused the full one; textures sampled at the pixel's centre)");
  }
  // Has to follow the compilation, since `portable` may have been set only just now. The test is
  // "less than 1" with writing off: a pixel at depth 0.5 passes, one at 1 fails because 1 is not
  // below 1, and the next pixel meets the same 1 again.
  if (compiled && portable) {
    D3D11_DEPTH_STENCIL_DESC dd = {};
    dd.DepthEnable = TRUE;
    dd.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
    dd.DepthFunc = D3D11_COMPARISON_LESS;
    compiled = SUCCEEDED(device->CreateDepthStencilState(&dd, &keep_state)) &&
               make_keep_buffer(tw, th, &target_dsv) && make_back_dsv();
  }
  if (compiled) {
    device->CreateVertexShader(vs->GetBufferPointer(), vs->GetBufferSize(), nullptr, &prim_vertex);
    device->CreatePixelShader(ps->GetBufferPointer(), ps->GetBufferSize(), nullptr, &prim_pixel);
    device->CreateVertexShader(fvs->GetBufferPointer(), fvs->GetBufferSize(), nullptr, &full_vertex);
    device->CreatePixelShader(fps->GetBufferPointer(), fps->GetBufferSize(), nullptr, &full_pixel);
    // The offsets describe HwVtx byte by byte, 36 bytes up to the end of the last field, and must
    // change together with that struct and the inputs of vs_main. The layout is checked against
    // the vertex shader's code, so it is made before that blob is released.
    const D3D11_INPUT_ELEMENT_DESC el[7] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 16, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 2, DXGI_FORMAT_R32_UINT, 0, 24, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 3, DXGI_FORMAT_R32_UINT, 0, 28, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 4, DXGI_FORMAT_R32_UINT, 0, 32, D3D11_INPUT_PER_VERTEX_DATA, 0}};
    device->CreateInputLayout(el, 7, vs->GetBufferPointer(), vs->GetBufferSize(), &layout);
  }
  release(vs), release(ps), release(fvs), release(fps);
  if (!compiled) return false;
  make_blend_states();
  // Nothing is culled, so triangles of either winding are drawn. The scissor test is on for every
  // draw with this state, which is why draw_calls and full_screen each set a rectangle.
  D3D11_RASTERIZER_DESC rd = {};
  rd.FillMode = D3D11_FILL_SOLID;
  rd.CullMode = D3D11_CULL_NONE;
  rd.ScissorEnable = TRUE;
  rd.DepthClipEnable = FALSE;
  device->CreateRasterizerState(&rd, &raster);
  D3D11_SAMPLER_DESC smp = {};
  smp.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  smp.AddressU = smp.AddressV = smp.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
  smp.MinLOD = 0, smp.MaxLOD = FLT_MAX;
  smp.MaxAnisotropy = 1;
  smp.ComparisonFunc = D3D11_COMPARISON_NEVER;
  device->CreateSamplerState(&smp, &sampler);

  // Taken over from the video-memory description for its single mip level and its read-only
  // binding. An immutable texture gets its one opaque white texel here and can never be changed.
  D3D11_TEXTURE2D_DESC wd = vd;
  wd.Width = wd.Height = 1;
  wd.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  wd.Usage = D3D11_USAGE_IMMUTABLE;
  const uint32_t texel = 0xFFFFFFFFu;
  D3D11_SUBRESOURCE_DATA wi = {&texel, 4, 0};
  device->CreateTexture2D(&wd, &wi, &white_tex);
  if (white_tex) device->CreateShaderResourceView(white_tex, nullptr, &white_srv);
  return true;
}

void D3D11Device::release_overlay() {
  for (auto*& v : ov_atlases) release(v);
  ov_atlases.clear();
  release(ov_buf), release(ov_layout), release(ov_vertex), release(ov_pixel);
  release(ov_blend), release(ov_raster), release(ov_sampler);
}

// One 8-bit channel with a full mip chain. GenerateMips demands the render-target binding and the
// misc flag, although this code never draws into the atlas itself. A new atlas has no defined
// contents until overlay_atlas_upload.
HdImage D3D11Device::overlay_atlas(int w, int h) {
  const D3D11_TEXTURE2D_DESC d = texture_desc(w, h, DXGI_FORMAT_R8_UNORM, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET, 0,
                                               D3D11_RESOURCE_MISC_GENERATE_MIPS);
  ID3D11Texture2D* tex = nullptr;
  if (FAILED(device->CreateTexture2D(&d, nullptr, &tex))) {
    rt_log(16, "HD HUD: atlas texture failed");
    return nullptr;
  }
  ID3D11ShaderResourceView* view = nullptr;
  HRESULT hr = device->CreateShaderResourceView(tex, nullptr, &view);
  tex->Release();  // the view keeps it
  if (FAILED(hr)) {
    rt_log(16, "HD HUD: atlas texture failed");
    return nullptr;
  }
  ov_atlases.push_back(view);
  return view;
}

void D3D11Device::overlay_atlas_upload(HdImage atlas, const uint8_t* px, int pitch) {
  auto* view = static_cast<ID3D11ShaderResourceView*>(atlas);
  if (!view || !px) return;
  ID3D11Resource* res = nullptr;
  view->GetResource(&res);
  if (!res) return;
  // Only the largest level is written, and all of it, so `px` must hold the whole atlas at `pitch`
  // bytes a row. GenerateMips then rebuilds the smaller levels from it; without that, shrunken
  // text would sample stale or undefined ones.
  context->UpdateSubresource(res, 0, nullptr, px, UINT(pitch), 0);
  res->Release();
  context->GenerateMips(view);
}

// May be called again at any time. Each part is made only when it is missing, so a call after a
// partial failure retries just what failed, and once all seven exist it returns at once.
bool D3D11Device::overlay_program() {
  if (ov_buf && ov_layout && ov_vertex && ov_pixel && ov_blend && ov_raster && ov_sampler) return true;
  if (!ov_buf) {
    D3D11_BUFFER_DESC bd = {};
    bd.ByteWidth = kOverlayBufferBytes;
    bd.Usage = D3D11_USAGE_DYNAMIC;
    bd.BindFlags = D3D11_BIND_VERTEX_BUFFER;
    bd.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    device->CreateBuffer(&bd, nullptr, &ov_buf);
  }
  ID3DBlob *vs = nullptr, *ps = nullptr;
  auto compile_hud = [](const char* entry, const char* target, ID3DBlob** code) {
    ID3DBlob* err = nullptr;
    HRESULT hr = D3DCompile(kHudShader, std::strlen(kHudShader), "hud", nullptr, nullptr, entry,
                            target, 0, 0, code, &err);
    if (FAILED(hr)) {
      std::string msg = "?";
      if (err && err->GetBufferSize())
        msg.assign(static_cast<const char*>(err->GetBufferPointer()), err->GetBufferSize());
      while (!msg.empty() && (msg.back() == '\0' || msg.back() == '\n')) msg.pop_back();
      rt_log(16, "HD HUD shader: %s", msg.c_str());
    }
    if (err) err->Release();
    return SUCCEEDED(hr);
  };
  // Both shaders are compiled even when only the layout is missing, because the layout needs the
  // vertex shader's code and the blobs are not kept between calls.
  if (!ov_vertex || !ov_pixel || !ov_layout) {
    if (compile_hud("vs_hud", "vs_5_0", &vs) && compile_hud("ps_hud", "ps_5_0", &ps)) {
      if (!ov_vertex)
        device->CreateVertexShader(vs->GetBufferPointer(), vs->GetBufferSize(), nullptr, &ov_vertex);
      if (!ov_pixel)
        device->CreatePixelShader(ps->GetBufferPointer(), ps->GetBufferSize(), nullptr, &ov_pixel);
      const D3D11_INPUT_ELEMENT_DESC el[3] = {
          {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
          {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
          {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 16, D3D11_INPUT_PER_VERTEX_DATA, 0}};
      if (!ov_layout)
        device->CreateInputLayout(el, 3, vs->GetBufferPointer(), vs->GetBufferSize(), &ov_layout);
    }
    // Outside the inner test because the vertex shader may have compiled when the pixel shader did
    // not.
    release(vs), release(ps);
  }
  if (!ov_blend) {
    D3D11_BLEND_DESC d = {};
    D3D11_RENDER_TARGET_BLEND_DESC& t = d.RenderTarget[0];
    t.BlendEnable = TRUE;
    // Ordinary alpha blending with colour not premultiplied: a source of 1.0 at alpha 0.25 over
    // 0.2 gives 0.25 + 0.15 = 0.40.
    t.SrcBlend = D3D11_BLEND_SRC_ALPHA, t.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
    t.BlendOp = D3D11_BLEND_OP_ADD;
    t.SrcBlendAlpha = D3D11_BLEND_ONE, t.DestBlendAlpha = D3D11_BLEND_ZERO;
    t.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    t.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    device->CreateBlendState(&d, &ov_blend);
  }
  if (!ov_raster) {
    D3D11_RASTERIZER_DESC rd = {};
    rd.FillMode = D3D11_FILL_SOLID;
    rd.CullMode = D3D11_CULL_NONE;
    rd.DepthClipEnable = FALSE;
    // The overlay ignores scissor rectangles, so the one left by the last batch cannot cut it off.
    rd.ScissorEnable = FALSE;
    rd.MultisampleEnable = FALSE;
    device->CreateRasterizerState(&rd, &ov_raster);
  }
  if (!ov_sampler) {
    D3D11_SAMPLER_DESC smp = {};
    smp.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    smp.AddressU = smp.AddressV = smp.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    // Shifts the choice of mip level towards the larger one: where level 1.0 would be used, 0.75
    // is, which keeps shrunken glyphs a little sharper.
    smp.MipLODBias = -0.25f;
    smp.MinLOD = 0, smp.MaxLOD = FLT_MAX;
    smp.MaxAnisotropy = 1;
    smp.ComparisonFunc = D3D11_COMPARISON_NEVER;
    device->CreateSamplerState(&smp, &ov_sampler);
  }
  return ov_buf && ov_layout && ov_vertex && ov_pixel && ov_blend && ov_raster && ov_sampler;
}

// Draws into whatever target is bound, as it sets none itself, so the output has to be bound
// beforehand, and overlay_program must have returned true. False means that nothing was drawn.
bool D3D11Device::overlay_draw(const OvVtx* v, int n, HdImage atlas, int w, int h) {
  // The size is compared in bytes as size_t, after n is known to be positive, so a large count
  // cannot wrap. At 20 bytes a vertex, 32,768 vertices are exactly 655,360 bytes and pass; one
  // more is refused.
  if (!ov_buf || n <= 0 || size_t(n) * sizeof(OvVtx) > kOverlayBufferBytes) return false;
  D3D11_MAPPED_SUBRESOURCE m;
  if (FAILED(context->Map(ov_buf, 0, D3D11_MAP_WRITE_DISCARD, 0, &m))) return false;
  std::memcpy(m.pData, v, size_t(n) * sizeof(OvVtx));
  context->Unmap(ov_buf, 0);
  UINT stride = sizeof(OvVtx), offset = 0;
  context->IASetInputLayout(ov_layout);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->IASetVertexBuffers(0, 1, &ov_buf, &stride, &offset);
  context->VSSetShader(ov_vertex, nullptr, 0);
  context->PSSetShader(ov_pixel, nullptr, 0);
  auto* view = static_cast<ID3D11ShaderResourceView*>(atlas);
  context->PSSetShaderResources(0, 1, &view);
  context->PSSetSamplers(0, 1, &ov_sampler);
  context->RSSetState(ov_raster);
  D3D11_VIEWPORT vp = {0, 0, float(w), float(h), 0, 1};
  context->RSSetViewports(1, &vp);
  context->OMSetBlendState(ov_blend, nullptr, 0xFFFFFFFFu);
  context->Draw(UINT(n), 0);
  // The atlas is unbound because the next upload has GenerateMips write into it. The t0 slot
  // belongs to video memory in draw_calls, which binds it afresh.
  ID3D11ShaderResourceView* none = nullptr;
  context->PSSetShaderResources(0, 1, &none);
  return true;
}

}  // namespace

// Takes effect at the next Present and the next ResizeBuffers of any device, as the planted
// results are shared by the whole module. Calling it again replaces results not yet used, and 0
// removes them.
void d3d11_device_fail_next_for_tests(int32_t present_result, int32_t resize_result) {
  g_fail_present = HRESULT(present_result);
  g_fail_resize = HRESULT(resize_result);
}

// Starts with the full program and keeps the portable one in reserve. The caller owns the device
// returned; null means that opening failed and everything made so far was released.
DrawDevice* d3d11_device_open(void* hwnd, int w, int h, int sx, int sy) {
  auto* d = new D3D11Device();
  if (!d->open(static_cast<HWND>(hwnd), w, h, sx, sy, kShader.c_str(), ShaderKind::kFull,
               kPortableShader.c_str())) {
    delete d;
    return nullptr;
  }
  return d;
}

DrawDevice* d3d11_device_open_program(void* hwnd, int w, int h, int sx, int sy, const char* source,
                                      ShaderKind kind) {
  auto* d = new D3D11Device();
  if (!d->open(static_cast<HWND>(hwnd), w, h, sx, sy, source, kind, nullptr)) {
    delete d;
    return nullptr;
  }
  return d;
}

std::string render_module_dir() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A return of 0 is a failure, and one of MAX_PATH means that the path was cut short, so neither
  // is used.
  if (n == 0 || n >= MAX_PATH) return std::string();
  std::string s = rt_utf8(std::filesystem::path(std::wstring(path, n)));
  size_t cut = s.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : s.substr(0, cut + 1);
}

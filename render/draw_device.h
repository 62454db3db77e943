// The drawing device under the GPU renderer: what the renderer's decisions
// (dirty rectangles, batches, the seam pass, the slots) ask of Direct3D 11.
// The Windows build implements it in d3d11_device_win32.cpp; tests record it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A video-memory rectangle, x1 and y1 exclusive.
struct Rect {
  int32_t x0, y0, x1, y1;
  bool operator==(const Rect&) const = default;
};

// A scissor rectangle in target pixels (left, top, right, bottom; right and bottom exclusive).
struct Scissor {
  int32_t left, top, right, bottom;
  bool operator==(const Scissor&) const = default;
};

// An image bound for a batch (a shader-resource view on the Windows side);
// portable code only compares and passes it on.
using HdImage = void*;

// The vertex of every batch; its layout is the shader's input.
struct HwVtx {
  float x, y;       // video-memory pixels
  float w;          // perspective depth, 1 for affine primitives
  uint32_t colour;  // 0xAABBGGRR
  float u, v;       // texel coordinates, or 0..1 for HD art, or the sky's view direction
  uint32_t tex;     // page, depth, palette and flags (flags from bit 22)
  uint32_t win;     // texture window, HD blend code, or a marker
  uint32_t box;     // texel box, a byte each: min u, min v, max u, max v
};
static_assert(sizeof(HwVtx) == 36, "HwVtx is the 36-byte vertex of the shader's input layout");

// One draw of a run of vertices. `blend` indexes the twelve blend states:
// kinds 0..5, and 6 + kind for the same kind keeping the destination's alpha.
struct DrawCall {
  int32_t first, count;
  int32_t blend;
  float factor;
  Scissor scissor;
  HdImage image;
};

// The Present constants of the full-screen picture program.
struct PresentConsts {
  float src_rect[4];  // the picture's rectangle in uv of its source (x0, y0, x1, y1)
  int32_t disp[4];    // display x, y, w, h in video-memory pixels (24-bit pictures)
  float scale[4];     // x, y scale; z 1 for a 24-bit picture; w 1 to average the footprint
};
static_assert(sizeof(PresentConsts) == 48, "Present constant buffer is 48 bytes");

// A viewport in output pixels, depth 0 to 1.
struct Viewport {
  float x, y, w, h;
};

// What the full-screen picture reads at t1.
enum class PictureSource { kTarget, kLayer };

// The vertex of the overlay drawer: clip-space position, atlas coordinates
// (u = -1 for untextured vertices) and a colour 0xAABBGGRR.
struct OvVtx {
  float x, y;
  float u, v;
  uint32_t colour;
};
static_assert(sizeof(OvVtx) == 20, "OvVtx is the 20-byte vertex of the overlay's input layout");

class DrawDevice {
 public:
  virtual ~DrawDevice() {}
  // The GPU copy of video memory takes the software image's pixels over `r`.
  virtual void upload_vram(const Rect& r, const uint16_t* vram) = 0;
  // Draws the calls in order over `verts` into the VRAM-shaped target
  // (layer false) or the supersampled front-end layer (layer true), with the
  // HD text atlas `font` (null when there is none) for the glyph vertices.
  virtual void draw(const std::vector<HwVtx>& verts, const std::vector<DrawCall>& calls,
                    bool layer, HdImage font) = 0;
  // Copies a box of target pixels to another place of the target as if at once.
  virtual void copy_target(int sx, int sy, int w, int h, int dx, int dy) = 0;
  // The same within the supersampled layer; false when its scratch cannot be made.
  virtual bool copy_layer(int sx, int sy, int w, int h, int dx, int dy) { return false; }
  // The window's client area changed.
  virtual void resize(int w, int h) = 0;
  // Tests and screenshots: the target's pixels as 0xAABBGGRR, rows top to bottom.
  virtual bool read_target(std::vector<uint32_t>& px, int& w, int& h) { return false; }
  // The device and context for the stores that make textures (null when there are none).
  virtual void* native_device() { return nullptr; }
  virtual void* native_context() { return nullptr; }
  // A 1 x 1 white image.
  virtual HdImage white() { return nullptr; }

  // --- Frame composition: the output frame in the window's back buffer ---
  // Binds the back buffer as the only render target and clears it to opaque black.
  virtual void begin_output() {}
  // The full-screen picture triangle with the given constants, into the
  // viewport over the back buffer (scissor: the whole output), with blend
  // state `blend`; the video-memory copy at t0 and the source at t1.
  virtual void draw_picture(const PresentConsts& p, const Viewport& vp, PictureSource src,
                            int blend) {}
  // Draws the calls over the back buffer with the primitive program, the
  // whole-memory Window constants and the viewport of the whole output.
  virtual void draw_output(const std::vector<HwVtx>& verts, const std::vector<DrawCall>& calls) {}
  // The supersampled front-end layer: made at w x h (the old one released
  // first), false when it cannot be made; its Window constants; released
  // with its copy scratch.
  virtual bool layer_create(int w, int h) { return false; }
  virtual void layer_window(const float win[4]) {}
  virtual void layer_release() {}
  // The full-screen picture of the target into the layer, viewport and
  // scissor the destination rectangle of layer pixels, opaque.
  virtual void layer_seed(const PresentConsts& p, const Scissor& dst) {}
  // A news picture of w x h RGBA rows with its mip chain; null when it cannot
  // be made. The device releases it when it goes.
  virtual HdImage make_mipped_image(int w, int h, const uint8_t* rgba) { return nullptr; }
  // The back buffer's pixels as 0xAABBGGRR, rows top to bottom.
  virtual bool read_output(std::vector<uint32_t>& px, int& w, int& h) { return false; }
  // Presents the swap chain (sync interval 0).
  virtual void present_output() {}
  // The device was removed or reset (a driver update or reset, the adapter
  // gone), seen at a present or a resize: nothing made on it works any more,
  // and only a new device draws again.
  virtual bool lost() { return false; }

  // The overlay drawer. A single-channel coverage texture of w x h with its
  // full mip chain (null when it cannot be made).
  virtual HdImage overlay_atlas(int w, int h) { return nullptr; }
  // Fills the atlas's top level from `px` (rows of `pitch` bytes) and rebuilds its mips.
  virtual void overlay_atlas_upload(HdImage atlas, const uint8_t* px, int pitch) {}
  // The overlay's vertex buffer, shader program and states; made once, false
  // when any of them cannot be had.
  virtual bool overlay_program() { return false; }
  // Draws `n` overlay vertices as triangles over the output target bound now,
  // of w x h pixels, sampling `atlas`. False (nothing drawn) when the vertex
  // buffer cannot be written.
  virtual bool overlay_draw(const OvVtx* v, int n, HdImage atlas, int w, int h) { return false; }
};

// How a shader program drops a pixel: by discarding it, or (the portable
// program, for compilers without discard) by writing depth 1, which the
// device's depth test then refuses.
enum class ShaderKind { kFull, kPortable };

// Opens Direct3D 11 for the window: the device, the swap chain, the target of
// 1024*sx x 512*sy and the compiled shader program (the portable one when the
// system's compiler refuses the full one). Logs what failed and gives null
// when any of them cannot be had.
DrawDevice* d3d11_device_open(void* hwnd, int w, int h, int sx, int sy);
// The same with one given shader program and nothing else (tests of the
// device on systems whose compiler takes only part of the language).
DrawDevice* d3d11_device_open_program(void* hwnd, int w, int h, int sx, int sy,
                                      const char* source, ShaderKind kind = ShaderKind::kFull);

// Tests: the next Present and the next ResizeBuffers of every Direct3D 11
// device report these results instead of their own (0 keeps their own), as a
// driver reset would; each is used once.
void d3d11_device_fail_next_for_tests(int32_t present_result, int32_t resize_result);

// Whether a result of Present or ResizeBuffers says the device is gone
// (DXGI_ERROR_DEVICE_REMOVED or DXGI_ERROR_DEVICE_RESET).
bool d3d11_result_lost(int32_t result);

// The folder the program file lies in, with its last separator; empty when unknown.
std::string render_module_dir();

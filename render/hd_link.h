// What the GPU renderer asks of an HD art store (the HD folder's art, and the
// HD skies and hills). The store itself lives beside this; the renderer only
// sees this interface, so either side can change without the other.
#pragma once
#include <cstdint>
#include <string>

#include "render/draw_device.h"
#include "runtime/renderer.h"

// A draw matched to HD art.
struct HdHit {
  HdImage image = nullptr;
  float u_off = 0, v_off = 0;  // region texel offset of the primitive's texels
  float inv_w = 1, inv_h = 1;  // one over the region's size in texels
  float r = 1, g = 1, b = 1;   // colour scales
  HdImage left = nullptr, right = nullptr;  // side strips
  float left_w = 0, right_w = 0;            // their widths in region texels
  uint64_t key = 0;                         // the upload key of the matched texture
};

class HdLink {
 public:
  virtual ~HdLink() {}
  // Opens the store over the folder; true when it found images.
  virtual bool init(void* device, void* context, const std::string& folder) = 0;
  // The store listed at least one image.
  virtual bool enabled() const = 0;
  virtual void on_overwrite(int x, int y, int w, int h) = 0;
  virtual void on_upload(int x, int y, int w, int h, const uint16_t* pixels,
                         const uint16_t* vram) = 0;
  virtual void on_copy(int sx, int sy, int dx, int dy, int w, int h) = 0;
  // The HD picture that replaces the upload at (x, y, w, h), or null.
  virtual HdImage upload_image(int x, int y, int w, int h) = 0;
  // The side strips of that picture (null and 0 when it has none).
  virtual void upload_sides(int x, int y, int w, int h, HdImage& left, float& left_w,
                            HdImage& right, float& right_w) = 0;
  // The HD art for a textured draw over the position box, or false.
  virtual bool lookup(float x0, float y0, float x1, float y1, const RState& s,
                      const uint16_t* vram, HdHit& hit) = 0;
  // The image stored under `name`, or null.
  virtual HdImage named(const std::string& name) = 0;
  // Once per composed frame: decoded images become textures, a frame's budget at a time.
  virtual void pump() = 0;
  // Decodes every named image whose name begins with `prefix` ahead, off the main thread.
  virtual void prefetch(const std::string& prefix) = 0;
};

// The HD art store over the folder given to init, making textures on the
// device given there; the caller owns it.
HdLink* hd_link_make();

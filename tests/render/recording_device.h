// A drawing device that records what the renderer asks of it, and a fixture
// that builds the GPU renderer on it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "host/runtime_links.h"
#include "settings/config.h"
#include "render/render_d3d11.h"

struct RecordedDraw {
  std::vector<HwVtx> verts;
  std::vector<DrawCall> calls;
  bool layer;
  HdImage font = nullptr;  // the HD text atlas handed with the draw
};

struct RecordedCopy {
  int sx, sy, w, h, dx, dy;
};

class RecordingDevice : public DrawDevice {
 public:
  void upload_vram(const Rect& r, const uint16_t*) override { uploads.push_back(r); }
  void draw(const std::vector<HwVtx>& v, const std::vector<DrawCall>& c, bool layer,
            HdImage font) override {
    draws.push_back({v, c, layer, font});
  }
  void copy_target(int sx, int sy, int w, int h, int dx, int dy) override {
    copies.push_back({sx, sy, w, h, dx, dy});
  }
  void resize(int w, int h) override {
    resized.push_back({w, h});
    if (lose_at_resize) gone = true;
  }
  // A device that a present or a resize finds removed, as a driver reset would.
  bool lost() override { return gone; }
  bool lose_at_present = false, lose_at_resize = false, gone = false;

  // The overlay drawer.
  // Each atlas is a handle of its own; the pixels it was last given are kept.
  HdImage overlay_atlas(int w, int h) override {
    atlas_size = {w, h};
    if (!atlas_ok) return nullptr;
    atlases.push_back(std::make_unique<Atlas>());
    atlases.back()->w = w, atlases.back()->h = h;
    return atlases.back().get();
  }
  void overlay_atlas_upload(HdImage atlas, const uint8_t* px, int pitch) override {
    atlas_uploads.push_back({atlas, px != nullptr, pitch});
    for (auto& a : atlases)
      if (a.get() == atlas && px) {
        a->px.resize(size_t(a->w) * size_t(a->h));
        for (int y = 0; y < a->h; ++y)
          std::memcpy(&a->px[size_t(y) * size_t(a->w)], px + size_t(y) * size_t(pitch), size_t(a->w));
      }
  }
  // The pixels of an atlas the device made and was given (null when it was not).
  const std::vector<uint8_t>* atlas_pixels(HdImage atlas) const {
    for (auto& a : atlases)
      if (a.get() == atlas && !a->px.empty()) return &a->px;
    return nullptr;
  }
  bool overlay_program() override { return program_ok; }
  bool overlay_draw(const OvVtx* v, int n, HdImage atlas, int w, int h) override {
    if (map_fails) return false;
    overlay_draws.push_back({std::vector<OvVtx>(v, v + n), atlas, w, h});
    return true;
  }

  std::vector<Rect> uploads;
  std::vector<RecordedDraw> draws;
  std::vector<RecordedCopy> copies;
  std::vector<std::pair<int, int>> resized;

  // Frame composition.
  struct Picture {
    PresentConsts p;
    Viewport vp;
    PictureSource src;
    int blend;
  };
  struct Seed {
    PresentConsts p;
    Scissor dst;
  };
  void begin_output() override { ++begun; }
  void draw_picture(const PresentConsts& p, const Viewport& vp, PictureSource src,
                    int blend) override {
    pictures.push_back({p, vp, src, blend});
  }
  void draw_output(const std::vector<HwVtx>& v, const std::vector<DrawCall>& c) override {
    outputs.push_back({v, c, false});
  }
  bool layer_create(int w, int h) override {
    layers_made.push_back({w, h});
    return !fail_layer;
  }
  void layer_window(const float win[4]) override {
    layer_win.assign(win, win + 4);
  }
  void layer_release() override { ++layers_released; }
  void layer_seed(const PresentConsts& p, const Scissor& dst) override { seeds.push_back({p, dst}); }
  HdImage make_mipped_image(int w, int h, const uint8_t*) override {
    mipped.push_back({w, h});
    return fail_image ? nullptr : reinterpret_cast<HdImage>(uintptr_t(0x1000 + mipped.size()));
  }
  bool read_output(std::vector<uint32_t>& px, int& w, int& h) override {
    if (output_w < 1) return false;
    px = output_px, w = output_w, h = output_h;
    return true;
  }
  void present_output() override {
    ++presented;
    if (lose_at_present) gone = true;
  }
  // All vertices drawn over the output, with their calls' first indices shifted.
  RecordedDraw output_draws() const {
    RecordedDraw all{{}, {}, false};
    for (const RecordedDraw& d : outputs) {
      const int base = int(all.verts.size());
      all.verts.insert(all.verts.end(), d.verts.begin(), d.verts.end());
      for (DrawCall c : d.calls) {
        c.first += base;
        all.calls.push_back(c);
      }
    }
    return all;
  }

  int begun = 0, presented = 0, layers_released = 0;
  std::vector<Picture> pictures;
  std::vector<RecordedDraw> outputs;
  std::vector<std::pair<int, int>> layers_made, mipped;
  std::vector<float> layer_win;
  std::vector<Seed> seeds;
  bool fail_layer = false, fail_image = false;
  std::vector<uint32_t> output_px;  // what read_output answers (none while output_w is 0)
  int output_w = 0, output_h = 0;

  struct AtlasUpload {
    HdImage atlas;
    bool pixels;
    int pitch;
  };
  struct OverlayDraw {
    std::vector<OvVtx> verts;
    HdImage atlas;
    int w, h;
  };
  // Without the overlay's program (the default) no overlay becomes ready.
  bool atlas_ok = true, program_ok = false, map_fails = false;
  struct Atlas {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
  };
  std::vector<std::unique_ptr<Atlas>> atlases;
  std::pair<int, int> atlas_size{0, 0};
  std::vector<AtlasUpload> atlas_uploads;
  std::vector<OverlayDraw> overlay_draws;
};

// The running program never destroys its renderer; tests free what they made.
inline void renderer_free(ScaledRenderer*& d) {
  if (!d) return;
  delete d->soft;
  delete d->dev;
  delete d;
  d = nullptr;
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    g_cfg.render_width = 320, g_cfg.render_height = 240;
    g_render_host = host_render_services();  // the layers above answer, as in the program
    make();
  }
  void TearDown() override {
    drop();
    d3d11_forget_for_tests();
    g_render_host = render_default_services();
    config_reset_for_tests();
  }
  void drop() { renderer_free(d); }
  void make() {
    drop();
    dev = new RecordingDevice();
    Renderer* r = d3d11_renderer_create(dev, nullptr, 1280, 720);
    d = d3d11_renderer();
    ASSERT_EQ(r, d);
    d->flush();  // the first flush carries the whole-memory upload of creation
    d->dirty.clear();
    dev->uploads.clear();
    dev->draws.clear();
  }
  // All vertices and calls drawn since the last look.
  std::vector<DrawCall> calls() {
    std::vector<DrawCall> c;
    for (auto& dr : dev->draws) c.insert(c.end(), dr.calls.begin(), dr.calls.end());
    return c;
  }

  RecordingDevice* dev = nullptr;
  ScaledRenderer* d = nullptr;
};

inline RState area_state(int l = 0, int t = 0, int r = 319, int b = 239) {
  RState s = {};
  s.area_left = l, s.area_top = t, s.area_right = r, s.area_bottom = b;
  s.uv_max_u = 255, s.uv_max_v = 255;
  return s;
}

inline RVtx rv(int x, int y, uint8_t r = 128, uint8_t g = 128, uint8_t b = 128, uint8_t u = 0,
               uint8_t v = 0) {
  RVtx o = {};
  o.x = int16_t(x), o.y = int16_t(y), o.px = float(x), o.py = float(y), o.w = 1.0f;
  o.r = r, o.g = g, o.b = b, o.u = u, o.v = v;
  return o;
}

inline HwVtx hv(float x, float y, float w = 1.0f, float u = 0, float v = 0, uint32_t colour = 0xFF808080u) {
  HwVtx o = {};
  o.x = x, o.y = y, o.w = w, o.u = u, o.v = v, o.colour = colour;
  return o;
}

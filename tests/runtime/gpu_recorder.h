// A back end that records every call (with where the list walk says the
// primitive came from) and keeps real video memory behind it, and a fixture
// that installs it over a freshly reset GPU.
#pragma once

#include "runtime/gpu.h"
#include "runtime/mem.h"
#include "runtime/otsort.h"
#include "runtime/pgxp.h"
#include "runtime/renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// One recorded back-end call. Which fields mean something depends on kind: a triangle fills v[0]
// to v[2], a line v[0] and v[1], a rectangle only v[0]. Fields that a call does not set keep their
// value-initialised contents.
struct RecCall {
  enum Kind { kTriangle, kRect, kLine, kFill, kWrite, kRead, kCopy } kind;
  RVtx v[3];
  RState s;
  // For kCopy, x and y are the source and dx and dy the destination.
  int x, y, w, h, dx, dy;
  bool flip_x, flip_y, set_mask, check_mask;
  uint32_t colour;
  std::vector<uint16_t> pixels;
  uint32_t packet, ot_entry, backdrop;
};

class Recorder : public Renderer {
 public:
  Recorder() : soft_(make_soft_renderer()) {}
  ~Recorder() override { delete soft_; }

  void triangle(const RVtx* v, const RState& s) override {
    RecCall& c = add(RecCall::kTriangle);
    c.v[0] = v[0], c.v[1] = v[1], c.v[2] = v[2];
    c.s = s;
  }
  void rect(int x, int y, int w, int h, const RVtx& v, const RState& s, bool fx,
            bool fy) override {
    RecCall& c = add(RecCall::kRect);
    c.x = x, c.y = y, c.w = w, c.h = h, c.v[0] = v, c.s = s, c.flip_x = fx, c.flip_y = fy;
  }
  void line(const RVtx& a, const RVtx& b, const RState& s) override {
    RecCall& c = add(RecCall::kLine);
    c.v[0] = a, c.v[1] = b, c.s = s;
  }
  // Every fill is counted, but with count_fills_only set no RecCall is stored, so many fills do
  // not grow calls.
  void fill(int x, int y, int w, int h, uint32_t colour) override {
    ++fills;
    if (count_fills_only) return;
    RecCall& c = add(RecCall::kFill);
    c.x = x, c.y = y, c.w = w, c.h = h, c.colour = colour;
  }
  void vram_write(int x, int y, int w, int h, const uint16_t* px, bool sm, bool cm) override {
    RecCall& c = add(RecCall::kWrite);
    c.x = x, c.y = y, c.w = w, c.h = h, c.set_mask = sm, c.check_mask = cm;
    // The pixels are copied, so the record does not depend on the caller's buffer afterwards.
    c.pixels.assign(px, px + size_t(w) * h);
    soft_->vram_write(x, y, w, h, px, sm, cm);
  }
  void vram_read(int x, int y, int w, int h, uint16_t* out) override {
    RecCall& c = add(RecCall::kRead);
    c.x = x, c.y = y, c.w = w, c.h = h;
    soft_->vram_read(x, y, w, h, out);
  }
  // Only recorded: soft_ is not told, so vram() does not show the copy.
  void vram_copy(int sx, int sy, int dx, int dy, int w, int h, bool sm, bool cm) override {
    RecCall& c = add(RecCall::kCopy);
    c.x = sx, c.y = sy, c.dx = dx, c.dy = dy, c.w = w, c.h = h, c.set_mask = sm, c.check_mask = cm;
  }
  void present(const DisplayInfo& d) override {
    shown.push_back(d);
  }
  const uint16_t* vram() const override { return soft_->vram(); }
  void list_end() override { ++list_ends; }

  std::vector<RecCall> calls;
  std::vector<DisplayInfo> shown;
  int list_ends = 0;
  long fills = 0;
  bool count_fills_only = false;

 private:
  // Stamps the new record with the list walk's globals as they stand during the call. The returned
  // reference lasts only until the next add, which may reallocate calls.
  RecCall& add(RecCall::Kind k) {
    calls.emplace_back();
    RecCall& c = calls.back();
    c.kind = k;
    c.packet = g_dma_packet, c.ot_entry = g_dma_ot_entry, c.backdrop = g_dma_backdrop;
    return c;
  }
  Renderer* soft_;
};

class GpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_renderer;
    rec = new Recorder();
    // Installed before the GP1 writes below, so whatever they send to the back end reaches the
    // recorder.
    g_renderer = rec;
    mem_init();
    ot_reset();
    pgxp_reset();  // no precise records left over from other tests
    g_dma_word_addr = 0;
    gpu_gp1(0x00000000);  // reset
    gpu_gp1(0x02000000);  // interrupt flag off
    gpu_gp1(0x09000000);  // textures allowed
    if (gpu_status() & 0x80000000u) gpu_vblank();  // even field
    // Drops pictures presented during set-up, so shown starts empty for the test.
    rec->shown.clear();
  }
  void TearDown() override {
    // The old back end returns before rec is deleted, so g_renderer does not dangle.
    g_renderer = saved_;
    delete rec;
  }
  void send(std::initializer_list<uint32_t> words) {
    for (uint32_t w : words) gpu_gp0(w);
  }
  Recorder* rec = nullptr;

 private:
  Renderer* saved_ = nullptr;
};

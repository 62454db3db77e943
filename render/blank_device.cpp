/*
 * Answers drawing calls by doing nothing and reporting success, so callers take the same path as
 * with a real device.
 */
#include "render/blank_device.h"

namespace {

class BlankDevice final : public DrawDevice {
 public:
  void upload_vram(const Rect&, const uint16_t*) override {}
  void draw(const std::vector<HwVtx>&, const std::vector<DrawCall>&, bool, HdImage) override {}
  void copy_target(int, int, int, int, int, int) override {}
  bool copy_layer(int, int, int, int, int, int) override { return true; }
  void resize(int, int) override {}
  // The device's own address serves as a non-null image without any storage.
  HdImage white() override { return this; }
  // One image stands for every atlas: nothing reads it back.
  HdImage overlay_atlas(int, int) override { return this; }
  bool overlay_program() override { return true; }
  bool overlay_draw(const OvVtx*, int, HdImage, int, int) override { return true; }
};

}  // namespace

// The caller receives the sole pointer to the object.
DrawDevice* blank_device_open() { return new BlankDevice(); }

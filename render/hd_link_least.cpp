// Least stand-in until the HD art store is connected: a store without images.
#include "render/hd_link.h"

namespace {

// Reports no images and matches nothing, so a lookup gives false and a request for a picture gives
// null; it defines the same hd_link_make as the link over the store, so a program links one of the
// two.
class NoArt : public HdLink {
 public:
  bool init(void*, void*, const std::string&) override { return false; }
  bool enabled() const override { return false; }
  void on_overwrite(int, int, int, int) override {}
  void on_upload(int, int, int, int, const uint16_t*, const uint16_t*) override {}
  void on_copy(int, int, int, int, int, int) override {}
  HdImage upload_image(int, int, int, int) override { return nullptr; }
  // The outputs are still written, so a caller does not read unset strips.
  void upload_sides(int, int, int, int, HdImage& l, float& lw, HdImage& r, float& rw) override {
    l = r = nullptr;
    lw = rw = 0;
  }
  bool lookup(float, float, float, float, const RState&, const uint16_t*, HdHit&) override {
    return false;
  }
  HdImage named(const std::string&) override { return nullptr; }
};

}  // namespace

HdLink* hd_link_make() { return new NoArt(); }

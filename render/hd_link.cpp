// The renderer's HD link over the HD art store: the renderer's calls in its
// own types, passed through to the store.
#include "render/hd_link_store.h"

#include <memory>
#include <utility>

namespace {

// Forwards the renderer's calls to one HdAssets store and converts between the two sets of types
// on the way. The texture maker is either passed in or made from the device at init, so init has
// to come before any call that needs art. Later calls go straight to the store, and lookup copies
// its result field by field into the renderer's HdHit.
class StoreLink : public HdLink {
 public:
  StoreLink(HdTextureSink* sink, HdDecoder decoder) : sink_(sink) {
    // An empty decoder must not be assigned, or it would replace the store's default with one that
    // decodes nothing.
    if (decoder) store_.decoder = std::move(decoder);
  }

  bool init(void* device, void* context, const std::string& folder) override {
    // A maker passed in wins over the device; one made here is kept in own_sink_ and reused if
    // init runs again.
    if (!sink_) {
      own_sink_.reset(hd_texture_sink_make(device, context));
      sink_ = own_sink_.get();
    }
    return store_.init(sink_, folder);
  }
  bool enabled() const override { return store_.enabled(); }

  void on_overwrite(int x, int y, int w, int h) override { store_.on_overwrite(x, y, w, h); }
  void on_upload(int x, int y, int w, int h, const uint16_t* pixels, const uint16_t* vram) override {
    store_.on_upload(x, y, w, h, pixels, vram);
  }
  void on_copy(int sx, int sy, int dx, int dy, int w, int h) override {
    store_.on_copy(sx, sy, dx, dy, w, h);
  }

  HdImage upload_image(int x, int y, int w, int h) override { return store_.upload_image(x, y, w, h); }
  void upload_sides(int x, int y, int w, int h, HdImage& left, float& left_w, HdImage& right,
                    float& right_w) override {
    HdView views[2] = {nullptr, nullptr};
    float widths[2] = {0, 0};
    store_.upload_sides(x, y, w, h, views, widths);
    left = views[0], left_w = widths[0];
    right = views[1], right_w = widths[1];
  }

  bool lookup(float x0, float y0, float x1, float y1, const RState& s, const uint16_t* vram,
              HdHit& hit) override {
    HdAssets::Hit h;
    // The position box comes last in the store's argument order. On false, hit keeps whatever the
    // caller had in it.
    if (!store_.lookup(s, vram, h, x0, y0, x1, y1)) return false;
    hit.image = h.view;
    hit.u_off = h.u_offset, hit.v_off = h.v_offset;
    hit.inv_w = h.inv_width, hit.inv_h = h.inv_height;
    hit.r = h.scale_r, hit.g = h.scale_g, hit.b = h.scale_b;
    hit.left = h.left_view, hit.right = h.right_view;
    hit.left_w = h.left_width, hit.right_w = h.right_width;
    hit.key = h.key;
    return true;
  }

  HdImage named(const std::string& name) override { return store_.named(name.c_str()); }
  void pump() override { store_.pump(); }
  void prefetch(const std::string& prefix) override { store_.prefetch(prefix); }

 private:
  // The maker outlives the store, which releases its views through it.
  std::unique_ptr<HdTextureSink> own_sink_;
  HdTextureSink* sink_;
  HdAssets store_;
};

}  // namespace

HdLink* hd_link_make_over(HdTextureSink* sink, HdDecoder decoder) {
  return new StoreLink(sink, std::move(decoder));
}

HdLink* hd_link_make() { return hd_link_make_over(nullptr, HdDecoder()); }

// The preview videos on a machine without a media library: no clip opens,
// so every request fails and the game's own preview stays; the texture is
// the frame's pixels kept in memory.
#include <vector>

#include "render/preview_video_io.h"

namespace {

class NoDecoder : public PreviewDecoder {
 public:
  bool ready() override { return false; }
  bool open(const std::string&, PreviewClip&) override { return false; }
  PreviewRead read(PreviewSample&) override { return PreviewRead::kError; }
  void done() override {}
  bool rewind() override { return false; }
  void close() override {}
};

class MemoryTexture : public PreviewTexture {
 public:
  bool create(int32_t w, int32_t h) override {
    pixels_.assign(size_t(w) * size_t(h), 0);
    live_ = true;
    return true;
  }
  void release() override {
    pixels_.clear();
    live_ = false;
  }
  HdImage view() const override { return live_ ? const_cast<uint32_t*>(pixels_.data()) : nullptr; }
  bool write(const uint32_t* pixels, int32_t w, int32_t h) override {
    if (!live_ || pixels_.size() != size_t(w) * size_t(h)) return false;
    pixels_.assign(pixels, pixels + pixels_.size());
    return true;
  }

 private:
  std::vector<uint32_t> pixels_;
  bool live_ = false;
};

}  // namespace

std::unique_ptr<PreviewDecoder> preview_decoder_make() { return std::make_unique<NoDecoder>(); }

std::unique_ptr<PreviewTexture> preview_texture_make(void*, void*) {
  return std::make_unique<MemoryTexture>();
}

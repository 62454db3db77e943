// Without Direct3D there is no device to hold HD textures: the maker makes none,
// so every image is drawn as missing and the game's own textures stay.
#include "render/hd_link_store.h"

namespace {

class NoTextures : public HdTextureSink {
 public:
  HdView make(int, int, const uint8_t*) override { return nullptr; }
  void release(HdView) override {}
};

}  // namespace

HdTextureSink* hd_texture_sink_make(void*, void*) { return new NoTextures(); }

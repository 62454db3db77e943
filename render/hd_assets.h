// The store of HD replacement art: PNG images in the hd folder beside the
// program and in texture packs (folders, ".zip" and ".rtz" archives) under the
// mods folders. Keyed images replace textures the game uploads to VRAM, found
// by the upload key; named images are asked for by the renderer by name.
// Textures are made only when an image is first needed, through the
// renderer's texture maker, from premultiplied RGBA.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct ImageCodec;
struct ImageWorker;

// A texture's shader view as the renderer hands it out (on Direct3D 11 an
// ID3D11ShaderResourceView*); the store only keeps and returns it.
using HdView = void*;

// What the store needs of the renderer: textures made on the main thread.
class HdTextureSink {
 public:
  virtual ~HdTextureSink() = default;
  // A texture of width x height premultiplied RGBA rows, with a full mipmap
  // chain; null when it cannot be made.
  virtual HdView make(int width, int height, const uint8_t* rgba) = 0;
  virtual void release(HdView view) = 0;
};

// Decodes one file or "zip:" pack entry into straight RGBA; must be callable
// from the loader thread. The codec is the calling thread's (null: shared).
using HdDecoder = std::function<bool(const std::string& path, std::vector<uint8_t>& rgba, int& width,
                                     int& height, ImageCodec* codec)>;
// The default decoder: files and "zip:" entries through the platform codecs.
bool hd_decode_picture(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                       ImageCodec* codec);

// The texture fields of a textured draw (those of the renderer's RState).
struct HdDrawState {
  uint8_t textured = 0;
  int32_t depth = 0;  // 0 4-bit, 1 8-bit, 2 15-bit
  int32_t page_x = 0, page_y = 0;
  int32_t clut_x = 0, clut_y = 0;
  int32_t win_mask_x = 0, win_mask_y = 0;
  uint8_t uv_min_u = 0, uv_min_v = 0, uv_max_u = 255, uv_max_v = 255;

  template <class S>
  static HdDrawState of(const S& s) {
    HdDrawState d;
    d.textured = s.textured;
    d.depth = s.depth;
    d.page_x = s.page_x;
    d.page_y = s.page_y;
    d.clut_x = s.clut_x;
    d.clut_y = s.clut_y;
    d.win_mask_x = s.win_mask_x;
    d.win_mask_y = s.win_mask_y;
    d.uv_min_u = s.uv_min_u;
    d.uv_min_v = s.uv_min_v;
    d.uv_max_u = s.uv_max_u;
    d.uv_max_v = s.uv_max_v;
    return d;
  }
};

// The upload key of w x h VRAM words and its text, the name of a keyed image.
uint64_t hd_upload_key(int w, int h, const uint16_t* data);
std::string hd_key_text(uint64_t key);
// The hash of a 16- or 256-entry palette read from VRAM, and its text.
uint32_t hd_palette_hash(const uint16_t* vram, int clut_x, int clut_y, int entries);
std::string hd_palette_text(uint32_t hash);

class HdAssets {
 public:
  struct Image {
    std::string path;  // a file path, or a "zip:" path naming a pack entry
    HdView view = nullptr;
    bool started = false;
    int32_t width = 0, height = 0;
    bool has_ref_mean = false;
    float ref_r = 0, ref_g = 0, ref_b = 0;
    int32_t left_strip = -1, right_strip = -1;
    int32_t xbox_variant = -1;
    bool queued = false;
    bool late = false;  // a draw gave up waiting: later draws take the result when it comes
  };

  struct Region {
    int32_t x, y, w, h;
    uint64_t key;
    int32_t image;
    bool has_palette_variants;
  };

  struct Hit {
    HdView view = nullptr;
    float u_offset = 0, v_offset = 0;
    float inv_width = 0, inv_height = 0;
    float scale_r = 1, scale_g = 1, scale_b = 1;
    HdView left_view = nullptr, right_view = nullptr;
    float left_width = 0, right_width = 0;
    uint64_t key = 0;
  };

  struct PalMean {
    uint64_t key;
    uint32_t palette;
    float r, g, b;
    bool valid;
  };

  struct Decoded {
    int32_t image = -1;
    std::vector<uint8_t> pixels;  // premultiplied RGBA
    int32_t width = 0, height = 0;
    bool ok = false;
  };

  struct Loader;

  HdAssets();
  ~HdAssets();
  HdAssets(const HdAssets&) = delete;
  HdAssets& operator=(const HdAssets&) = delete;

  // Lists the images of `folder` (UTF-8) and of the packs; true when any was
  // listed. The sink must outlive the store.
  bool init(HdTextureSink* sink, const std::string& folder);
  bool enabled() const { return enabled_; }

  int find_image(const std::string& name) const;
  HdView named(const char* name);

  // Matching of VRAM uploads and draws.
  void on_upload(int x, int y, int w, int h, const uint16_t* data, const uint16_t* vram);
  void on_copy(int sx, int sy, int dx, int dy, int w, int h);
  void on_overwrite(int x, int y, int w, int h);
  void drop_overlapping(int x, int y, int w, int h);
  // vram: the authoritative 1024 x 512 words. The screen bounds do not matter.
  bool lookup(const HdDrawState& state, const uint16_t* vram, Hit& hit, float x0, float y0, float x1,
              float y1);
  template <class S>
  bool lookup(const S& state, const uint16_t* vram, Hit& hit, float x0, float y0, float x1, float y1) {
    return lookup(HdDrawState::of(state), vram, hit, x0, y0, x1, y1);
  }
  HdView upload_image(int x, int y, int w, int h);
  void upload_sides(int x, int y, int w, int h, HdView* views, float* widths);
  PalMean region_mean(const Region& region, const HdDrawState& state, const uint16_t* vram,
                      uint32_t palette);

  // Textures: at once, or decoded ahead on the loader thread.
  HdView load(int image);
  void prefetch(const std::string& prefix);
  bool take_decoded(int image);
  void pump();
  HdView make_texture(Decoded& decoded);
  void decode(const std::string& path, Decoded& out, ImageCodec* codec);

  // Seams for the renderer and for tests.
  HdDecoder decoder = hd_decode_picture;
  // The prompt style of the button glyphs (1 Xbox, 2 console shapes); unset:
  // the prompts setting, else Xbox.
  std::function<int()> prompt_style;
  // The longest a draw waits for a queued image before it fails.
  int load_wait_ms = 5000;
  // Starts the loader thread (tests put a failing one here).
  ImageWorker* (*start_worker)(void (*)(void*), void*);

  const std::vector<Image>& images() const { return images_; }
  Image& image(int index) { return images_[size_t(index)]; }
  const std::vector<std::pair<std::string, int>>& keyed() const { return keyed_; }
  const std::vector<std::pair<std::string, int>>& named_list() const { return named_; }
  const std::vector<Region>& regions() const { return regions_; }
  size_t mean_cache_size() const { return pal_means_.size(); }
  int pack_images() const { return from_packs_; }
  bool has_loader() const { return loader_ != nullptr; }
  // Results the loader has finished and pump has not taken yet.
  size_t decoded_waiting();

 private:
  int style() const;

  Loader* loader_ = nullptr;
  std::vector<PalMean> pal_means_;
  bool enabled_ = false;
  HdTextureSink* sink_ = nullptr;
  std::string folder_;
  std::vector<Image> images_;
  std::vector<std::pair<std::string, int>> keyed_;
  std::vector<std::pair<std::string, int>> xbox_;
  std::vector<std::pair<std::string, int>> named_;
  std::vector<Region> regions_;
  int from_packs_ = 0;
};

// The listing step of init: (name, path) pairs of the HD folder and, when
// with_packs, of the packs, later packs replacing earlier names.
std::vector<std::pair<std::string, std::string>> hd_asset_files(const std::string& folder,
                                                                 bool with_packs, int& from_packs);

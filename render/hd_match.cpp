// Matching VRAM uploads and textured draws to HD art: the upload key, palette
// hashes and means, and the regions that remember what each VRAM rectangle
// holds.
#include "render/hd_assets.h"

#include "settings/config.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps regions_ in step with what is written to VRAM and answers draws from it. An upload is
// hashed into a key and, when there is art for that key, remembered as a region; copies carry
// regions along and overwrites drop them. lookup finds the newest region covering a draw's texels,
// picks the image for the current palette and gets its texture through load. Newer regions stand
// later in the list, so searches run from the end and edits have to keep the order.
constexpr uint64_t kKeyBasis = 0x14650fb0739d0383ull;
constexpr uint64_t kKeyPrime = 0x100000001b3ull;
constexpr size_t kMeanCacheLimit = 4096;

uint64_t fnv64(uint64_t h, uint8_t byte) { return (h ^ byte) * kKeyPrime; }

uint16_t word_at(const uint16_t* vram, int x, int y) { return vram[(y & 511) * 1024 + (x & 1023)]; }

bool overlaps(const HdAssets::Region& r, int x, int y, int w, int h) {
  return r.x < x + w && x < r.x + r.w && r.y < y + h && y < r.y + r.h;
}

// Texels per VRAM word as a shift: 2 for 4-bit, 1 for 8-bit, 0 for 15-bit.
int depth_shift(int depth) { return depth == 0 ? 2 : depth == 1 ? 1 : 0; }

}  // namespace

// Width and height go in first, so the same words uploaded as 64x2 and as 32x4 are hashed
// differently. Both must be positive; on_upload sees to that.
uint64_t hd_upload_key(int w, int h, const uint16_t* data) {
  uint64_t k = kKeyBasis;
  for (uint32_t v : {uint32_t(w), uint32_t(h)})
    for (int i = 0; i < 4; ++i) k = fnv64(k, uint8_t(v >> (8 * i)));
  size_t n = size_t(w) * size_t(h);
  for (size_t i = 0; i < n; ++i) {
    k = fnv64(k, uint8_t(data[i]));
    k = fnv64(k, uint8_t(data[i] >> 8));
  }
  return k;
}

// Zero padding to 16 digits keeps the length fixed, which on_upload's 17-character prefix test
// counts on.
std::string hd_key_text(uint64_t key) {
  char t[24];
  std::snprintf(t, sizeof t, "%0*llx", 16, (unsigned long long)key);
  return t;
}

uint32_t hd_palette_hash(const uint16_t* vram, int clut_x, int clut_y, int entries) {
  uint32_t h = 0x811c9dc5u;
  for (int k = 0; k < entries; ++k) {
    uint16_t c = word_at(vram, clut_x + k, clut_y);
    h = (h ^ uint8_t(c)) * 16777619u;
    h = (h ^ uint8_t(c >> 8)) * 16777619u;
  }
  return h;
}

std::string hd_palette_text(uint32_t hash) {
  char t[16];
  std::snprintf(t, sizeof t, "%0*llx", 8, (unsigned long long)hash);
  return t;
}

int HdAssets::style() const {
  if (prompt_style) return prompt_style();
  return g_cfg.prompts == 2 ? 2 : 1;
}

void HdAssets::drop_overlapping(int x, int y, int w, int h) {
  size_t keep = 0;
  for (size_t i = 0; i < regions_.size(); ++i)
    if (!overlaps(regions_[i], x, y, w, h)) regions_[keep++] = regions_[i];
  regions_.resize(keep);
}

void HdAssets::on_upload(int x, int y, int w, int h, const uint16_t* data, const uint16_t*) {
  if (!enabled_) return;
  // Runs before the size test, because even an upload too small to match replaces what was there.
  drop_overlapping(x, y, w, h);
  if (w <= 0 || h <= 0 || int64_t(w) * h < 64) return;
  uint64_t key = hd_upload_key(w, h, data);
  std::string text = hd_key_text(key);
  int index = find_image(text);
  std::string variant_prefix = text + "_";
  // Relies on keyed_ being sorted by name. The index -1 sorts before real ones, so this lands on
  // the first name starting with the key and an underscore, if there is one.
  auto it = std::lower_bound(keyed_.begin(), keyed_.end(), std::make_pair(variant_prefix, -1));
  bool variants = it != keyed_.end() && it->first.compare(0, 17, variant_prefix) == 0;
  if (index >= 0 || variants) regions_.push_back(Region{x, y, w, h, key, index, variants});
}

void HdAssets::on_copy(int sx, int sy, int dx, int dy, int w, int h) {
  if (!enabled_) return;
  std::vector<Region> moved;
  for (const Region& r : regions_) {
    // Only a region wholly inside the source moves, and the source keeps its own. The copies are
    // gathered before the drop, since the destination may overlap the source.
    if (r.x >= sx && r.y >= sy && r.x + r.w <= sx + w && r.y + r.h <= sy + h) {
      Region m = r;
      m.x += dx - sx;
      m.y += dy - sy;
      moved.push_back(m);
    }
  }
  drop_overlapping(dx, dy, w, h);
  regions_.insert(regions_.end(), moved.begin(), moved.end());
}

void HdAssets::on_overwrite(int x, int y, int w, int h) {
  if (!enabled_) return;
  drop_overlapping(x, y, w, h);
}

bool HdAssets::lookup(const HdDrawState& s, const uint16_t* vram, Hit& hit, float, float, float,
                      float) {
  if (!enabled_ || regions_.empty() || !s.textured || s.win_mask_x != 0 || s.win_mask_y != 0)
    return false;
  if (s.uv_max_v < s.uv_min_v || s.uv_max_u < s.uv_min_u) return false;
  int d = s.depth, sh = depth_shift(d), t = 1 << sh;
  int px = s.page_x, py = s.page_y;
  int u0 = s.uv_min_u, v0 = s.uv_min_v, u1 = s.uv_max_u, v1 = s.uv_max_v;
  const Region* region = nullptr;
  for (size_t i = regions_.size(); i-- > 0;) {
    // Texel columns become VRAM words, with the right edge rounded up. For a 4-bit draw on page
    // 640 with u from 0 to 255, the right edge is 640 + ((255 + 3) >> 2) = 704, so a region at 640
    // of width 64 just covers it.
    const Region& r = regions_[i];
    if (r.x <= px + (u0 >> sh) && r.x + r.w >= px + ((u1 + t - 1) >> sh) && r.y <= py + v0 &&
        r.y + r.h >= py + v1) {
      region = &r;
      break;
    }
  }
  if (!region) return false;
  Region reg = *region;  // load may not touch the list, but keep a copy all the same

  uint32_t palette = 0;
  if (d <= 1) palette = hd_palette_hash(vram, s.clut_x, s.clut_y, d == 0 ? 16 : 256);
  int image = reg.image;
  bool plain = d >= 2;
  if (reg.has_palette_variants && d <= 1) {
    int v = find_image(hd_key_text(reg.key) + "_" + hd_palette_text(palette));
    if (v >= 0) {
      image = v;
      plain = true;
    } else {
      plain = false;
    }
  }
  // The key has only palette variants and none fits this draw.
  if (image < 0) return false;
  int base = image;
  int draw = base;
  // Only the drawn picture changes; side strips and reference means still come from base.
  if (images_[size_t(base)].xbox_variant != -1 && style() == 1) draw = images_[size_t(base)].xbox_variant;
  HdView view = load(draw);
  if (!view) return false;

  hit = Hit{};
  hit.view = view;
  hit.key = reg.key;
  // Counted in texels: page 704 over a 4-bit region at 640 gives (704 - 640) * 4 = 256.
  hit.u_offset = float((px - reg.x) * t);
  hit.v_offset = float(py - reg.y);
  hit.inv_width = 1.0f / float(reg.w * t);
  hit.inv_height = 1.0f / float(reg.h);
  for (int side = 0; side < 2; ++side) {
    int strip = side == 0 ? images_[size_t(base)].left_strip : images_[size_t(base)].right_strip;
    HdView sv = nullptr;
    float width = 0;
    if (strip != -1) {
      sv = load(strip);
      int bw = images_[size_t(base)].width;
      if (sv && bw > 0) width = float(reg.w * t) * float(images_[size_t(strip)].width) / float(bw);
    }
    (side == 0 ? hit.left_view : hit.right_view) = sv;
    (side == 0 ? hit.left_width : hit.right_width) = width;
  }
  if (!plain) {
    PalMean m = region_mean(reg, s, vram, palette);
    const Image& b = images_[size_t(base)];
    auto scale = [&](float mean, float ref) {
      // References of 4 or less are too dark to divide by. Mean 60 over 120 gives 0.5, 123 over
      // 120 is within 4 percent and gives 1, and ratios above 2 stop at 2.
      if (!b.has_ref_mean || !(ref > 4.0f)) return 1.0f;
      float q = mean / ref;
      if (std::fabs(q - 1.0f) < 0.04f) return 1.0f;
      return q < 0.0f ? 0.0f : q > 2.0f ? 2.0f : q;
    };
    hit.scale_r = scale(m.r, b.ref_r);
    hit.scale_g = scale(m.g, b.ref_g);
    hit.scale_b = scale(m.b, b.ref_b);
  }
  return true;
}

// Averages the region's texels, read from VRAM through the palette, once per key and palette;
// later calls find the cached result. The cache is emptied whole when a miss finds it over its
// limit.
HdAssets::PalMean HdAssets::region_mean(const Region& region, const HdDrawState& s,
                                        const uint16_t* vram, uint32_t palette) {
  for (const PalMean& m : pal_means_)
    if (m.key == region.key && m.palette == palette) return m;
  if (pal_means_.size() > kMeanCacheLimit) pal_means_.clear();
  int sh = depth_shift(s.depth);
  uint64_t sum[3] = {0, 0, 0};
  uint64_t count = 0;
  int texels = region.w << sh;
  for (int j = 0; j < region.h; ++j) {
    for (int k = 0; k < texels; ++k) {
      uint16_t word = word_at(vram, region.x + (k >> sh), region.y + j);
      // The low bits hold the first texel: the 4-bit word 0x4321 yields 1, 2, 3, 4.
      int index = sh == 2 ? (word >> (4 * (k & 3))) & 15 : sh == 1 ? (word >> (8 * (k & 1))) & 255 : 0;
      uint16_t c = sh == 0 ? word : word_at(vram, s.clut_x + index, s.clut_y);
      if (c == 0) continue;
      sum[0] += (c & 31) * 255u / 31u;
      sum[1] += ((c >> 5) & 31) * 255u / 31u;
      sum[2] += ((c >> 10) & 31) * 255u / 31u;
      ++count;
    }
  }
  PalMean m{region.key, palette, 0, 0, 0, count > 0};
  if (count) {
    m.r = float(double(sum[0]) / double(count));
    m.g = float(double(sum[1]) / double(count));
    m.b = float(double(sum[2]) / double(count));
  }
  pal_means_.push_back(m);
  return m;
}

HdView HdAssets::upload_image(int x, int y, int w, int h) {
  for (size_t i = regions_.size(); i-- > 0;) {
    const Region& r = regions_[i];
    if (r.x != x || r.y != y || r.w != w || r.h != h || r.image == -1) continue;
    int image = r.image;
    HdView view = load(image);
    const Image& img = images_[size_t(image)];
    // A picture of another shape is refused: for 320x240, 1440x1080 passes, but 1920x1080 does
    // not, at 1.78 against 1.33.
    if (view && img.height > 0 && h != 0 &&
        std::fabs(double(img.width) / double(img.height) - double(w) / double(h)) < 0.02)
      return view;
    return nullptr;
  }
  return nullptr;
}

void HdAssets::upload_sides(int x, int y, int w, int h, HdView* views, float* widths) {
  views[0] = views[1] = nullptr;
  widths[0] = widths[1] = 0;
  for (size_t i = regions_.size(); i-- > 0;) {
    const Region& r = regions_[i];
    if (r.x != x || r.y != y || r.w != w || r.h != h || r.image == -1) continue;
    int base = r.image;
    for (int side = 0; side < 2; ++side) {
      const Image& b = images_[size_t(base)];
      int strip = side == 0 ? b.left_strip : b.right_strip;
      // The base width is 0 until its texture is made, and this method does not load the base, so
      // strips need upload_image to have run first.
      if (strip == -1 || b.width <= 0) continue;
      HdView v = load(strip);
      views[side] = v;
      widths[side] = v ? float(images_[size_t(strip)].width) * float(w) / float(images_[size_t(base)].width) : 0;
    }
    return;
  }
}

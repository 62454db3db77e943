// The drawing back end of the emulated GPU, and the software back end that
// owns the console's video memory.
#pragma once
#include <cstdint>
#include <vector>

// One vertex as the command processor hands it over.
struct RVtx {
  int16_t x, y;    // video-memory position, drawing offset added
  float px, py;    // precise position (offset included); x, y when none was accepted
  float w;         // perspective depth; 1.0 when none
  uint8_t precise; // px, py, w come from an accepted precise record
  uint8_t tracked; // a precise record existed for the vertex's screen word
  uint8_t r, g, b; // 128 is neutral for texture modulation
  uint8_t u, v;
};

// The state of one primitive.
struct RState {
  uint8_t textured, raw, semi, gouraud, precise, perspective;
  int32_t blend;   // 0 (B+F)/2, 1 B+F, 2 B-F, 3 B+F/4
  int32_t depth;   // 0 4-bit, 1 8-bit, 2 15-bit
  int32_t page_x, page_y;
  int32_t clut_x, clut_y;
  uint8_t dither, set_mask, check_mask;
  int32_t area_left, area_top, area_right, area_bottom;  // inclusive
  int32_t win_mask_x, win_mask_y, win_off_x, win_off_y;  // already times 8
  uint8_t uv_min_u, uv_min_v, uv_max_u, uv_max_v;
};

// The displayed area, handed over once per vertical blank.
struct DisplayInfo {
  int32_t x, y, w, h;
  uint8_t is_24bit, enabled, interlaced;
};

constexpr int kVramW = 1024, kVramH = 512;

class Renderer {
 public:
  virtual ~Renderer() {}
  virtual void triangle(const RVtx* v, const RState& s) = 0;
  virtual void rect(int x, int y, int w, int h, const RVtx& v, const RState& s, bool flip_x,
                    bool flip_y) = 0;
  virtual void line(const RVtx& a, const RVtx& b, const RState& s) = 0;
  virtual void fill(int x, int y, int w, int h, uint32_t colour) = 0;
  virtual void vram_write(int x, int y, int w, int h, const uint16_t* pixels, bool set_mask,
                          bool check_mask) = 0;
  virtual void vram_read(int x, int y, int w, int h, uint16_t* out) = 0;
  virtual void vram_copy(int sx, int sy, int dx, int dy, int w, int h, bool set_mask,
                         bool check_mask) = 0;
  virtual void present(const DisplayInfo& d) = 0;
  virtual const uint16_t* vram() const = 0;
  virtual void list_end() {}
};

extern Renderer* g_renderer;
extern DisplayInfo g_last_display;

// A new software back end with zeroed video memory; the caller owns it.
Renderer* make_soft_renderer();

// For tests: whether the software back end may look 4-bit palettes up by
// SSSE3 byte shuffles (the default where the processor has them); false
// keeps it to SSE2. Returns the setting in force before.
bool soft_use_shuffles(bool on);

// A 24-bit BMP of g_renderer's video memory: all of it, or the last displayed
// area. Written beside `path` and renamed over it; false when nothing was
// written (no renderer, an empty area, or the file could not be written).
bool soft_dump_bmp(const char* path, bool whole);

// The displayed area of `vram` as 0x00RRGGBB pixels, rows top-down (a 32-bit
// top-down DIB), with the pixel rules of the BMP dump; all black while the
// display is off. False, and `out` empty, for an empty area. `out` keeps its
// storage from call to call.
bool soft_display_pixels(const uint16_t* vram, const DisplayInfo& d, std::vector<uint32_t>& out);

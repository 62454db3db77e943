// The scaled renderer: the software renderer draws every operation first and
// keeps the authoritative video memory; the same primitives are then redrawn
// at scale_x x scale_y into a VRAM-shaped target through a DrawDevice (the
// Direct3D 11 one on Windows). Everything here is portable; only the device is not.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/draw_device.h"
#include "render/hd_link.h"
#include "render/hud_overlay.h"
#include "render/ui_item.h"
#include "runtime/renderer.h"

constexpr int kMaxVerts = 262144;        // vertices the vertex buffer holds
constexpr uint32_t kWinClear = 0xFEC1EA00u;  // untextured marker: clear to transparent

// tex flags (tex >> 22).
constexpr uint32_t kTexTextured = 1;
constexpr uint32_t kTexRaw = 2;
constexpr uint32_t kTexPass1 = 8;    // only texels with bit 15 clear
constexpr uint32_t kTexPass2 = 16;   // only texels with bit 15 set
constexpr uint32_t kTexBlit = 32;    // raw 15-bit video-memory pixel
constexpr uint32_t kTexFilter = 64;  // bilinear
constexpr uint32_t kTexGlyph = 128;  // HD text glyph
constexpr uint32_t kTexHd = 256;     // HD art (win 8: the HD sky)
constexpr uint32_t kTexClamp = 512;  // clamp texel coordinates to the box

// A run of vertices drawn with one blend kind, scissor and image.
struct Batch {
  int32_t first, count;
  int32_t kind;
  Scissor scissor;
  HdImage image;
};

// One side strip of HD art beside a 4:3 picture.
struct SidePiece {
  HdImage image;
  float x0, x1, y0, y1;
  float v_min, v_max;
  float area_w;
  uint32_t colour;
  uint8_t raw, flat, side;
};

// An uploaded picture with HD side strips.
struct UploadSides {
  int32_t x, y, w, h;
  HdImage left, right;
  float left_w, right_w;
  float left_black, right_black;
};

// An HD image matched to an upload of a 24-bit (true-colour) picture, drawn
// over that picture while it is shown.
struct HdTrueColourImage {
  int32_t x, y, w, h;
  HdImage image;
  uint64_t frame;
};

struct WeldLink {
  uint64_t point;
  float other_x, other_y;
  int32_t next;
};

struct WeldEdge {
  uint64_t lo, hi;
  float opposite_x, opposite_y;
  uint8_t has_opposite, shared;
};

// A primitive the HUD squeeze may pull towards the picture's centre in
// widescreen: vertices of the pending list, by index.
struct HudSqueezeCandidate {
  int32_t first, count;
  float area_left, area_w;
  uint8_t hud_packet;  // the primitive came from one of the game's HUD packets
};

// The horizontal offsets of one string of the text printer in HD.
struct TextLayout {
  int32_t list_no = -1;
  int32_t length = 0;
  std::string text;
  std::vector<float> offsets;  // per character, VRAM units from the game ink centre to the HD one
};

struct HudItem;
struct TextGlyph;

// One game-font glyph of a front-end menu, redrawn as HD text by the composition.
struct MenuGlyph {
  uint8_t ch;
  float x, y;  // ink centre and glyph top, VRAM units relative to the drawing area
  float size;  // glyph height
  float area_left, area_top, area_w, area_h;
  uint32_t colour, colour2;  // 0xAABBGGRR, top and bottom of the vertical gradient
};

// pack_tex: page, depth and palette bits of the state, with `flags` from bit 22.
uint32_t pack_tex(const RState& s, uint32_t flags);
// The texture window word of the state.
uint32_t pack_win(const RState& s);

// Integer target scale from the render size: lround(size / 320 or 240), 1 to 16.
void d3d11_scale(int render_w, int render_h, int& sx, int& sy);

// Bucket of a 64-bit value among 2^m buckets.
uint32_t weld_bucket(uint64_t k, int m);
inline uint64_t weld_key(float x, float y) {
  uint32_t bx, by;
  __builtin_memcpy(&bx, &x, 4);
  __builtin_memcpy(&by, &y, 4);
  return uint64_t(bx) << 32 | by;
}

// The front-end menus drawn supersampled: the part of video memory they cover
// is redrawn into a layer of px_w x px_h pixels at scale_x x scale_y per VRAM
// unit, shown in place of the target there.
struct MenuLayer {
  uint8_t active = 0;                  // this frame's menu is drawn into the layer
  int32_t x = 0, y = 0, w = 0, h = 0;  // the covered area, VRAM units
  int32_t px_w = 0, px_h = 0;          // the layer's size; 0 while it has none
  float scale_x = 1.0f, scale_y = 1.0f;
  int32_t idle = 0;  // frames without a menu; the layer is let go after a while
};

// The race HUD capture: how the HUD is laid out in widescreen, the HD HUD's
// items, the primitives the squeeze may move, and the text printer's strings
// redrawn in HD.
struct HudCapture {
  int32_t mode = 0;  // video.hud: 0 stretched, 1 4:3 centred, 2 pulled to the edges
  uint8_t hd = 0;    // the redrawn HD HUD is up
  std::vector<UiItem> items;
  std::vector<HudSqueezeCandidate> squeeze_candidates;
  // The packet and ordering-table list a glyph and a word were last redrawn
  // for: each is redrawn once per list.
  uint32_t glyph_packet = 0, word_packet = 0;
  int32_t glyph_list = 0, word_list = 0;
  TextLayout text_layouts[80];
};

// The HD sky: its own art store (ok once it found images), the ordering-table
// list the sky is drawn from, and the pre-fetch of the next course's sky.
struct HdSkyState {
  HdLink* art = nullptr;
  uint8_t ok = 0;
  int32_t list = -1;
  std::string seen, prefetched;  // last stem seen, last stem requested
  int32_t steady = 0;            // frames the seen stem has stayed
};

// The HD side strips beside 4:3 pictures: those gathered this frame, those
// shown, and the uploads whose pictures carry strips.
struct SidePieces {
  std::vector<SidePiece> pieces, shown;
  std::vector<UploadSides> uploads;
};

// The HD front end's drawing state (render/fe_draw_state.h): its operations, clip, news
// pictures, preview videos and the sprites the game drew under it.
struct FeDrawState;

class ScaledRenderer : public Renderer {
 public:
  ScaledRenderer();
  ScaledRenderer(const ScaledRenderer&) = delete;
  ScaledRenderer& operator=(const ScaledRenderer&) = delete;
  ~ScaledRenderer() override;
  void triangle(const RVtx* v, const RState& s) override;
  void rect(int x, int y, int w, int h, const RVtx& v, const RState& s, bool flip_x,
            bool flip_y) override;
  void line(const RVtx& a, const RVtx& b, const RState& s) override;
  void fill(int x, int y, int w, int h, uint32_t colour) override;
  void vram_write(int x, int y, int w, int h, const uint16_t* pixels, bool set_mask,
                  bool check_mask) override;
  void vram_read(int x, int y, int w, int h, uint16_t* out) override;
  void vram_copy(int sx, int sy, int dx, int dy, int w, int h, bool set_mask,
                 bool check_mask) override;
  void present(const DisplayInfo& d) override;
  const uint16_t* vram() const override;
  void list_end() override;

  // Video-memory mirror.
  void mark_dirty(int x, int y, int w, int h);
  void upload_dirty();
  bool covers_display(int x, int y, int w, int h) const;
  // Primitive push and batches.
  void push_prim(HwVtx* v, int n, const RState& s);
  void push(const HwVtx* v, int n, int kind, const Scissor& scissor, HdImage image);
  void flush();
  void seam_pass();
  Scissor area_scissor(const RState& s) const;
  void note_drawing_area(const RState& s);
  Scissor whole_target() const { return {0, 0, kVramW * scale_x, kVramH * scale_y}; }
  // Neighbouring paths (the 2D path, HUD and menu text, composition).
  void push_2d(HwVtx* v, int n, const RState& s, const RState& orig);
  bool hud_active() const;
  void squeeze_hud(std::vector<HudSqueezeCandidate>& c);
  void drop_unconfirmed_candidates();
  bool text_glyph_2d(HwVtx* v, int n, const RState& s, const RState& orig, bool tri);
  bool menu_word(HwVtx* v, const RState& s);
  void push_word(const HudItem& item, const RState& st, const RState& area, uint32_t colour,
                 bool from3d);
  const std::vector<float>& text_layout(const TextGlyph& tg, float hscale, float height);
  void emit_glyph(std::vector<HwVtx>& out, const FontGlyph& g, float x, float baseline,
                  float hscale, float vscale, uint32_t c1, uint32_t c2, uint32_t blend) const;
  void submit_text(const std::vector<HwVtx>& items, const RState& area, uint32_t blend,
                   bool from3d);
  void compose(const DisplayInfo& d, bool again);
  void layer_seed(int x, int y, int w, int h);
  float ws_in_force() const;
  // The HD front-end screen up (0 none). The front end decides it once a
  // frame number; the renderer asks it once a frame number too, not once a
  // primitive.
  int fe_screen();

  Renderer* soft = nullptr;
  void* hwnd = nullptr;
  int32_t scale_x = 1, scale_y = 1;
  DrawDevice* dev = nullptr;
  // Opens a device again after a lost one (null: none is opened, and the
  // software picture takes over); the losses seen so far.
  DrawDevice* (*reopen)(void* hwnd, int w, int h, int sx, int sy) = nullptr;
  int32_t device_losses = 0;
  // The device's own objects: the overlays, the HD stores, the preview
  // player and the white image, made on `dev`.
  void attach_device();
  // After a lost device: drops everything made on it and opens another, or
  // leaves the GPU path down. True while the GPU path is up.
  bool survive_device_loss();

  MenuLayer layer;
  int32_t menu_ssaa = 0;  // the factor in force: 0 after a layer that could not be made
  int32_t menu_ssaa_setting = 0;  // the setting it was last read as

  std::vector<HwVtx> verts;
  std::vector<Batch> batches;
  std::vector<int32_t> tri_starts;
  uint8_t in_3d = 0;
  std::vector<Rect> dirty{{0, 0, kVramW, kVramH}};
  int32_t out_w = 0, out_h = 0;
  uint8_t ok = 0;
  int32_t gte_prims = 0;
  int32_t prims = 0;
  int32_t scene_idle = 0;
  int32_t prev_prims = 0;
  uint8_t scene = 0;
  float scene_ws = 1.0f;
  // The shown picture's area was written (since the scene was judged, and this
  // frame), and this frame by an upload; the area shown now and before it (x, y, w, h).
  uint8_t display_drawn = 0, display_drawn_frame = 0, display_uploaded = 0;
  int32_t display_area[4] = {0, 0, 0, 0}, display_area_before[4] = {0, 0, 0, 0};
  uint8_t menu_hd = 0;
  HudOverlay overlay;
  bool overlay_ready = false;
  HudOverlay overlay_narrow;
  bool overlay_narrow_ready = false;
  std::vector<UiItem> cockpit_items;  // the in-car cockpit or rear window, this frame
  std::vector<MenuGlyph> menu_glyphs, menu_glyphs_shown;
  HdLink* art = nullptr;
  int32_t last_area[4] = {-1, -1, -1, -1};
  HdImage font_srv = nullptr;
  uint64_t frame_no = 0;
  struct FadeEntry {
    int64_t frame;
    int32_t brightness;
  } fade_pair[2] = {{-1, 0}, {-1, 0}};
  uint8_t dimmed = 0;
  struct BarArt {
    float pos[4];
    float uv[4];
    HdImage image;
    uint8_t valid;
  } bar_art[2] = {};
  HdImage white_srv = nullptr;
  std::vector<HdTrueColourImage> hd_true_colour;
  std::vector<HwVtx> weld_out;
  std::vector<uint8_t> weld_marked;
  std::vector<WeldLink> weld_links;
  std::vector<int32_t> weld_link_heads;
  std::vector<WeldEdge> weld_edges;
  std::vector<int32_t> weld_edge_heads;
  std::vector<int32_t> weld_edge_next;
  std::vector<Batch> weld_batches;
  int32_t flush_count = 0;
  float bar_x0 = 32, bar_x1 = 288;
  int64_t bar_frame = -1;
  int32_t bar_half = -1;
  uint8_t pad_seen = 0, pad_seen_now = 0;
  uint8_t pad_drawn[2] = {0, 0};
  uint8_t pad_box_valid[2] = {0, 0};
  float pad_box[2][4] = {};
  float pad_box_now[2][4] = {{1e9f, 1e9f, -1e9f, -1e9f}, {1e9f, 1e9f, -1e9f, -1e9f}};
  DisplayInfo last_display = {};
  bool last_display_valid = false;
  std::vector<DrawCall> calls;  // the draw list of one flush
  HudCapture hud;
  HdSkyState sky;
  SidePieces sides;
  FeDrawState* fe;  // owned; made with the renderer
  uint64_t fe_screen_frame = ~uint64_t(0);  // the frame number fe_screen_id was asked in
  int32_t fe_screen_id = 0;

  // Frame composition and the front end's operations.
  void menu_layer(const DisplayInfo& d);
  void draw_sides(const Viewport& vp, float hscale, const DisplayInfo& d);
  void draw_hd_true_colour(const Viewport& vp, const DisplayInfo& d);
  void draw_menu_glyphs(const Viewport& vp, const DisplayInfo& d);
  void take_screenshot();
  void draw_fe_ops(const DisplayInfo& d);
  void fe_draw(const HwVtx* v, int n, HdImage view, int kind);
  std::vector<HwVtx> out_verts;  // work storage of the passes over the output
  std::vector<DrawCall> out_calls;
};

// Creation on a device already opened (null: the GPU path is down). Returns
// the renderer when the GPU path is up, else its software renderer.
Renderer* d3d11_renderer_create(DrawDevice* dev, void* hwnd, int w, int h);
// The window's renderer: opens Direct3D 11 and falls back to software.
Renderer* make_d3d11_renderer(void* hwnd, int w, int h);
// The renderer made last (also when its GPU path is down), or null.
ScaledRenderer* d3d11_renderer();
// Tests: forgets the renderer made last (it is not destroyed) and the HUD
// flags its settings set, so that a later test's race HUD is the game's own.
void d3d11_forget_for_tests();

void d3d11_resize(int w, int h);
void render_settings_changed();
void ui_redraw();
float ui_text_width_font(const std::string& s, float size, int font);
float ui_text_width(const std::string& s, float size);
void ui_output_size(int& w, int& h);

extern bool g_capture_next;
extern std::string g_capture_path;
extern bool g_ta_hud_on;
extern bool g_ta_hud_edges;

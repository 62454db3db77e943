// What the renderer asks of the host and of the layers above it (the HD
// front end, the race enhancements, the news). The renderer never names
// them: it calls through this one record, which the host fills in at
// start-up. Until then every entry is a harmless default (no HD screen, no
// redrawn HUD or in-car view, no sky views, no news pictures), so the
// renderer also runs alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class HudOverlay;
struct FeOp;
struct TaSkyView;
struct UiItem;

struct RenderHostServices {
  // Which button glyphs the prompts show: 1 Xbox-style, 2 console-style.
  int (*prompt_style)();

  // The HD front end.
  // The HD front-end screen that replaces the game's picture this frame (0
  // none, up to 26), decided once a frame.
  int (*fe_screen)();
  // Appends the op list of the current screen for a w x h output; false when
  // no screen is up or it produced nothing.
  bool (*fe_build)(std::vector<FeOp>& ops, int w, int h);
  // The front end hides the game's own picture this frame, and the op list
  // drawn in its place (false: nothing to draw).
  bool (*fe_gate_hides_game)(bool is_24bit, bool scene);
  bool (*fe_gate_build)(std::vector<FeOp>& ops, int w, int h, bool drew);
  // The player backed out of a licence brief that the HD page still holds.
  bool (*fe_brief_holding)();
  // What the renderer reports of the game's drawing: the frame it drew has
  // ended; the size of every video-memory upload; while a redrawn screen is
  // up, each flat box and each textured 2D primitive (its texture key,
  // bounds relative to the drawing area, texel rectangle and colour).
  void (*fe_frame_done)();
  void (*fe_note_upload)(int w, int h);
  void (*fe_note_box)(float x0, float y0, float x1, float y1, uint32_t colour, bool semi);
  void (*fe_note_sprite)(const char* key, float x0, float y0, float x1, float y1, int u, int v,
                         int tw, int th, uint32_t colour);
  // The glyph of taos's menu texts the packet drew lately: its character,
  // the string's baseline below the sprite's top and its capital height;
  // false, outputs untouched, for any other packet.
  bool (*front_glyph)(uint32_t packet, char& ch, float& offset, float& cap);

  // The news: moves the decoded picture of `key` (premultiplied RGBA rows,
  // top to bottom) into `rgba` once; false, outputs untouched, when it is
  // not ready or was taken.
  bool (*news_image_take)(const std::string& key, std::vector<uint8_t>& rgba, int& w, int& h);

  // The race enhancements.
  // The current course's sky name ("sky_" + the course's file stem), or null;
  // the sky view recorded for the ordering-table entry `address` lately.
  const char* (*sky_course_stem)();
  bool (*sky_view)(uint32_t address, TaSkyView* out);
  // The packet lies in one of the race HUD's drawing ranges.
  bool (*hud_packet)(uint32_t packet);
  // The in-car camera ran lately (the steering, -1 to 1, through `steer`);
  // the driver is looking back.
  bool (*interior_active)(float* steer);
  bool (*interior_looking_back)();
  // The builders of the in-car cockpit, the rear window and the HD race HUD:
  // they append UiItems for the picture viewport (x, y, w, h in output
  // pixels); the HUD's false: nothing to draw.
  void (*cockpit_build)(std::vector<UiItem>& items, float x, float y, float w, float h,
                        float steer);
  void (*rear_window_build)(std::vector<UiItem>& items, float x, float y, float w, float h);
  bool (*hud_build)(std::vector<UiItem>& items, const HudOverlay& overlay, float x, float y,
                    float w, float h, int style);
};

// The defaults: what the renderer does with nothing above it.
RenderHostServices render_default_services();
extern RenderHostServices g_render_host;

// The capture of the game's 2D drawing: what the renderer and the text hooks
// report while a frame is drawn, and what the screen builders read of the
// last finished frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A text the game printed: kind 0 the arcade executable's front text (x and y
// 0), 1 a small text of the course screen, 2 a record time of the course
// screen; positions in game screen pixels.
struct Str {
  int32_t kind = 0;
  int32_t x = 0, y = 0;
  std::string text;
};

// A text run the game drew (glyph runs have single blanks at the gaps), its
// glyphs' bounds in game screen pixels, glyph height and 0x00BBGGRR colour.
struct FeString {
  std::string text;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int32_t height = 0;
  uint32_t colour = 0;
};

// An untextured flat box; `semi` when drawn semi-transparent.
struct FeBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint32_t colour = 0;
  uint8_t semi = 0;
};

// A textured 2D primitive: its texture key (page x and y, palette x and y,
// u, v, width, height joined by underscores), bounds, texel rectangle and
// vertex colour (0x80 a component leaves the texture as it is).
struct FeSprite {
  std::string key;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int32_t u = 0, v = 0, tw = 0, th = 0;
  uint32_t colour = 0;
};

// Reports of the frame being drawn; each list takes a fixed number a frame
// (256 notes, runs and boxes, 512 sprites) and drops the rest.
void fe_note_text(int kind, int x, int y, const char* text);
void fe_note_string(const char* text, int x0, int y0, int x1, int y1, int height, uint32_t colour);
// A box right after the same box (the flag aside) is one box.
void fe_note_box(float x0, float y0, float x1, float y1, uint32_t colour, bool semi);
void fe_note_sprite(const char* key, float x0, float y0, float x1, float y1, int u, int v,
                    int tw, int th, uint32_t colour);

// What the game drew in the last finished frame.
const std::vector<Str>& fe_text_notes();
const std::vector<FeString>& fe_strings();
const std::vector<FeBox>& fe_boxes();
const std::vector<FeSprite>& fe_sprites();

// The character whose glyph in the resident executable's font tables has this
// texture rectangle (each figure within 1), or 0.
char fe_glyph_char(int u, int v, int w, int h);

// What the renderer's 2D path tells the HD front end of the game's drawing
// while a redrawn screen is up: its boxes and textured sprites.
#pragma once
#include <cstdint>
#include <string>

// A captured untextured box (bounds relative to the drawing area, 24-bit colour).
void fe_note_box(float x0, float y0, float x1, float y1, uint32_t colour, bool semi);
// A captured textured sprite: its name, bounds relative to the drawing area,
// texel origin and span, and 24-bit colour.
void fe_note_sprite(const char* name, float x0, float y0, float x1, float y1, int u, int v,
                    int w, int h, uint32_t colour);

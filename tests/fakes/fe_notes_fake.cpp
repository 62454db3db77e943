/*
 * Counts the boxes and sprites noted and keeps only the latest call's arguments. Both kinds share
 * the bounds and the colour, so a sprite noted after a box overwrites the box's.
 */
#include "frontend/fe_notes.h"
#include "tests/fakes/fakes.h"

namespace {
FeNotesSeen seen;
}

void fe_note_box(float x0, float y0, float x1, float y1, uint32_t colour, bool semi) {
  seen.boxes += 1;
  seen.last_bounds[0] = x0, seen.last_bounds[1] = y0, seen.last_bounds[2] = x1,
  seen.last_bounds[3] = y1;
  seen.last_colour = colour;
  seen.last_semi = semi;
}

void fe_note_sprite(const char* name, float x0, float y0, float x1, float y1, int u, int v,
                    int w, int h, uint32_t colour) {
  // last_semi is left as the latest box set it, since sprites have no such argument.
  seen.sprites += 1;
  seen.last_sprite = name;
  seen.last_bounds[0] = x0, seen.last_bounds[1] = y0, seen.last_bounds[2] = x1,
  seen.last_bounds[3] = y1;
  seen.last_texels[0] = u, seen.last_texels[1] = v, seen.last_texels[2] = w,
  seen.last_texels[3] = h;
  seen.last_colour = colour;
}

const FeNotesSeen& fe_notes_fake_seen() { return seen; }
// Puts the counts and the kept arguments back as they were at the start.
void fe_notes_fake_reset() { seen = FeNotesSeen(); }

// The text drawing's state as each executable links it: its TextState with
// the set-up that builds it and the setters of its glyph sprite template,
// the string drawing with its glyph loop, and the time text.
#pragma once

#include "game/calls_TextLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/frame_lib.h"
#include "runtime/guest.h"

struct TextLib {
  // This executable's copy of each routine, and of the font upload, the
  // font-size selection, the glyph loop's entry and the fixed-pitch text's
  // cursor and character entries (generated).
  TA_CALL_SLOTS(TextLib)

  const FrameLib* frame;  // its prim buffer takes the text's packets
  const CLib* clib;       // string copy and sprintf of the time text

  uint32_t text_state;  // TextState (text_state.h)
  uint32_t glyph_work;  // buffer the font's packed glyphs are expanded from (0: no set-up here)

  // Each font size's glyph records and kerning rows (0: found in the
  // executable's data, see font_tables).
  uint32_t glyph_tables[4];
  uint32_t kerning_tables[4];
  // Where the font tables and the time texts are found when the record does
  // not give them: [search_first, search_end) of the executable's image.
  uint32_t search_first;
  uint32_t search_end;

  // Return address of the string drawing's call of the glyph loop: the
  // race executable's text hook finds the drawing's caller through it.
  uint32_t glyph_loop_ra;

  // The character entry as the formatted print hands it to the format
  // engine, which calls it by address (0: no formatted print here).
  uint32_t putc_at;

  // Time texts: no time, under an hour, an hour or more (0: found in the
  // image, see time_texts).
  uint32_t time_none;
  uint32_t time_short;
  uint32_t time_long;
};

// The glyph records and kerning-row table of each font size as a copy reads
// them: the record's, or those found by their shape in its data (once per
// start of the executable; anything but exactly four fonts stops the
// program, naming the tables).
struct FontTables {
  uint32_t glyphs[4];
  uint32_t kerning[4];
};
FontTables font_tables(const TextLib& lib);

// The three time texts as a copy reads them: the record's, or the one run of
// them found in its image (once per start; none or several stop the
// program). The run: after a zero byte at a word boundary, the no-time text
// (1-23 bytes, no '%'), then the minutes text with three integer conversions
// and the hours text with four, each from a word boundary behind the zero
// bytes of the one before; the longest times they format fit the 24 bytes of
// the course card's buffer.
struct TimeTexts {
  uint32_t none;
  uint32_t minutes;  // minutes, seconds, milliseconds
  uint32_t hours;    // hours, minutes, seconds, tenths
};
TimeTexts time_texts(const TextLib& lib);

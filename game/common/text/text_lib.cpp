// Each executable's text state and the routines its set-up calls.
#include "game/common/text/text_lib.h"

#include "game/calls_CLib.h"
#include "game/calls_FrameLib.h"

// The font upload into the text state, and the font-size selection.
TA_ROLE(TextLib::upload_font, tamain_800788f4, taos_80030f6c, taend_800142c0);
TA_ROLE(TextLib::font_size, tamain_8006c770, taos_8002b484, taend_80013330);
// The glyph loop's entry the string drawing calls: a hooked stub in the race
// executable and in taos, the loop itself in the ending.
TA_ROLE(TextLib::glyph_entry, tamain_800723f8, taos_8002fda4, taend_80014be0);
// The fixed-pitch text's hooked entries: the cursor and the character.
TA_ROLE(TextLib::cursor_entry, tamain_8006c644);
TA_ROLE(TextLib::putc_entry, tamain_8006c55c);

const TextLib kTamainTextLib = {
    TA_CALL_SLOTS_OF(kTamainTextLib)
    .frame = &kTamainFrameLib,
    .clib = &kTamainCLib,
    .text_state = 0x800c00a0,
    .glyph_work = 0,
    .glyph_tables = {0x800999dc, 0x8009be5c, 0x800a1d5c, 0x800a765c},
    .kerning_tables = {0x8009ba5c, 0x800a195c, 0x800a725c, 0x800ad4dc},
    .search_first = 0,
    .search_end = 0,
    .glyph_loop_ra = 0x8006ca20,
    .putc_at = 0x8006c55c,
    .time_none = 0x8008e16c,
    .time_short = 0x8008e178,
    .time_long = 0x8008e188,
};

// taos's font tables: those of sizes 2 and 3 lie at the race executable's
// addresses less 0x46658, and every table of taos keeps that distance from
// its twin (the last ends below the glyph work area). Its time texts lie at
// no place a cell names: they are found in its initialised image by their
// shape (time_texts).
const TextLib kTaosTextLib = {
    TA_CALL_SLOTS_OF(kTaosTextLib)
    .frame = &kTaosFrameLib,
    .clib = &kTaosCLib,
    .text_state = 0x8007a0a0,
    .glyph_work = 0x800672b0,
    .glyph_tables = {0x80053384, 0x80055804, 0x8005b704, 0x80061004},
    .kerning_tables = {0x80055404, 0x8005b304, 0x80060c04, 0x80066e84},
    .search_first = 0x80010000,
    .search_end = 0x80075778,
    .glyph_loop_ra = kCallRa,
    .putc_at = 0,
    .time_none = 0,
    .time_short = 0,
    .time_long = 0,
};

// taend's font tables lie at no place a cell names: they are found in its
// initialised data (from the end of its code to the start of its cleared
// block) by their shape, each size's 256 glyph records, its kerning rows and
// the 256 words naming them (font_tables).
const TextLib kTaendTextLib = {
    TA_CALL_SLOTS_OF(kTaendTextLib)
    .frame = &kTaendFrameLib,
    .clib = &kTaendCLib,
    .text_state = 0x8006a000,
    .glyph_work = 0x80026954,
    .glyph_tables = {0, 0, 0, 0},
    .kerning_tables = {0, 0, 0, 0},
    .search_first = 0x80023938,
    .search_end = 0x80042bd0,
    .glyph_loop_ra = kCallRa,
    .putc_at = 0,
    .time_none = 0,
    .time_short = 0,
    .time_long = 0,
};

// tamenu: only its time text is a copy (no font routine of tamenu is), and
// its three texts too are found by their shape in its initialised image.
const TextLib kTamenuTextLib = {
    TA_CALL_SLOTS_OF(kTamenuTextLib)
    .frame = &kTamenuFrameLib,
    .clib = &kTamenuCLib,
    .text_state = 0,
    .glyph_work = 0,
    .glyph_tables = {0, 0, 0, 0},
    .kerning_tables = {0, 0, 0, 0},
    .search_first = 0x80010000,
    .search_end = 0x8007d2d0,
    .glyph_loop_ra = kCallRa,
    .putc_at = 0,
    .time_none = 0,
    .time_short = 0,
    .time_long = 0,
};

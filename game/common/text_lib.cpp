// Each executable's text state and the routines its set-up calls.
#include "game/common/text_lib.h"

// The font upload into the text state, and the font-size selection.
TA_ROLE(TextLib::upload_font, tamain_800788f4, taos_80030f6c, pending(taend_800142c0));
TA_ROLE(TextLib::font_size, pending(taos_8002b484), pending(taend_80013330));

const TextLib kTamainTextLib = {
    TA_CALL_SLOTS_OF(kTamainTextLib)
    .text_state = 0x800c00a0,
    .glyph_work = 0,
};

const TextLib kTaosTextLib = {
    TA_CALL_SLOTS_OF(kTaosTextLib)
    .text_state = 0x8007a0a0,
    .glyph_work = 0x800672b0,
};

const TextLib kTaendTextLib = {
    TA_CALL_SLOTS_OF(kTaendTextLib)
    .text_state = 0x8006a000,
    .glyph_work = 0x80026954,
};

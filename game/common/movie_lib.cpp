#include "game/common/movie_lib.h"

const MovieLib kTaosMovieLib = {
    TA_CALL_SLOTS_OF(kTaosMovieLib)
    .mdec = &kTaosMdecLib,
    .files = &kTaosFilesLib,
    .clib = &kTaosCLib,
    .cd = &kTaosCdLib,
    .frame = &kTaosFrameLib,
    .eng = &kTaosCdEngine,
    .code_table = 0x80052784,
    .current_stream = 0x80079fc0,
    .sector_callback_cell = 0x800672a4,
    .sector_callback_at = 0x8002a76c,
    .output_callback_at = 0x8002a7b8,
    .clip_table_cell = 0x801b17b0,
    .movie_start = 0x8004f768,
};

#include "game/common/movie_lib.h"

const MovieLib kTaosMovieLib = {
    TA_CALL_SLOTS_OF(kTaosMovieLib)
    .mdec = &kTaosMdecLib,
    .files = &kTaosFilesLib,
    .clib = &kTaosCLib,
    .cd = &kTaosCdLib,
    .frame = &kTaosFrameLib,
    .code_table = 0x80052784,
    .current_stream = 0x80079fc0,
    .sector_callback = 0x800672a4,
    .sector_callback_at = 0x8002a76c,
    .output_callback_at = 0x8002a7b8,
};

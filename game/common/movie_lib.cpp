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

// taend's copy, for the movie behind the credits. Its coefficient code table
// is not placed: the table is disc data whose entries' layout alone does not
// single it out in taend's image, so taend's run-level builder stays pending,
// the field is 0 and no taend routine reads it.
const MovieLib kTaendMovieLib = {
    TA_CALL_SLOTS_OF(kTaendMovieLib)
    .mdec = &kTaendMdecLib,
    .files = &kTaendFilesLib,
    .clib = &kTaendCLib,
    .cd = &kTaendCdLib,
    .frame = &kTaendFrameLib,
    .eng = &kTaendCdEngine,
    .code_table = 0,
    .current_stream = 0x80069f00,
    .sector_callback_cell = 0x8002c37c,
    .sector_callback_at = 0x80012114,
    .output_callback_at = 0x80012160,
    .clip_table_cell = 0x8006ad40,
    .movie_start = 0x8002681c,
};

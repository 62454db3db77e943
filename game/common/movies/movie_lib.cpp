#include "game/common/movies/movie_lib.h"

const MovieLib kTaosMovieLib = {
    TA_CALL_SLOTS_OF(kTaosMovieLib)
    .mdec = &kTaosMdecLib,
    .files = &kTaosFilesLib,
    .clib = &kTaosCLib,
    .cd = &kTaosCdLib,
    .frame = &kTaosFrameLib,
    .eng = &kTaosCdEngine,
    .code_table = 0x80052784,
    .code_search_first = 0,
    .code_search_end = 0,
    .current_stream = 0x80079fc0,
    .sector_callback_cell = 0x800672a4,
    .sector_callback_at = 0x8002a76c,
    .output_callback_at = 0x8002a7b8,
    .clip_table_cell = 0x801b17b0,
    .movie_start = 0x8004f768,
};

// taend's copy, for the movie behind the credits. Its coefficient code table
// has no known place: it is found once per start of taend in taend's
// initialised data by the shape of a prefix code (see the run-level
// builder), and one such table exactly is required, else the program stops
// naming it.
const MovieLib kTaendMovieLib = {
    TA_CALL_SLOTS_OF(kTaendMovieLib)
    .mdec = &kTaendMdecLib,
    .files = &kTaendFilesLib,
    .clib = &kTaendCLib,
    .cd = &kTaendCdLib,
    .frame = &kTaendFrameLib,
    .eng = &kTaendCdEngine,
    .code_table = 0,
    .code_search_first = 0x80023938,
    .code_search_end = 0x80042bd0,
    .current_stream = 0x80069f00,
    .sector_callback_cell = 0x8002c37c,
    .sector_callback_at = 0x80012114,
    .output_callback_at = 0x80012160,
    .clip_table_cell = 0x8006ad40,
    .movie_start = 0x8002681c,
};

// The disc file layer's record of each executable.
#include "game/common/engine/files_lib.h"

const FilesLib kTamainFilesLib = {
    TA_CALL_SLOTS_OF(kTamainFilesLib)
    .eng = &kTamainCdEngine,
    .cd = &kTamainCdLib,
    .clib = &kTamainCLib,
    .read_complete_at = 0x80079c4c,
    .read_ready_at = 0x80079da8,
    .copy_data_at = 0x80079e74,
    .walk_data_at = 0x80079680,
    .ring_data_at = 0x80071b3c,
    .read_cases = 0x8008e378,
    .target = 0x800c0a80,
    .data_callback = 0x800ad9e8,
    .dir_root = 0x800ad9dc,
    .walk_ptr = 0x800ad9d8,
    .walk_buf = 0x800ad9e0,
    .dir_buffer = 0x800c0200,
    .iso_id = 0x8008e370,
    .ring = 0x800b55e0,
    .fmt_not_found = 0x8008e2f8,
    .movie_name = 0,
    .movie_start = 0,
    .pause_between_tries = false,
    .ring_waits_for_disc = false,
};

// The front end's and the menu's copies of the volume descriptors'
// identifier and of the look-up's message have no known place: their walks
// compare the standard's identifier, and a missing file is not reported.
// The menu looks up no movie file.
const FilesLib kTaosFilesLib = {
    TA_CALL_SLOTS_OF(kTaosFilesLib)
    .eng = &kTaosCdEngine,
    .cd = &kTaosCdLib,
    .clib = &kTaosCLib,
    .read_complete_at = 0x8002c5f8,  // its own version of the callback
    .read_ready_at = 0x8002c754,
    .copy_data_at = 0x8002c820,
    .walk_data_at = 0x8003108c,
    .ring_data_at = 0x8002ff50,
    .read_cases = 0x8004ca24,
    .target = 0x8007a0c4,
    .data_callback = 0x8004fbf8,
    .dir_root = 0x8006cce0,
    .walk_ptr = 0x8006ccdc,
    .walk_buf = 0x8006cce4,
    .dir_buffer = 0x8007a230,
    .iso_id = 0,  // its copy of the text has no known place: the walk compares the standard's
    .ring = 0x800763f4,
    .fmt_not_found = 0,  // no known place: a missing file is not reported
    .movie_name = 0x8004c938,
    .movie_start = 0x8004f768,
    .pause_between_tries = true,
    .ring_waits_for_disc = false,
};

const FilesLib kTamenuFilesLib = {
    TA_CALL_SLOTS_OF(kTamenuFilesLib)
    .eng = &kTamenuCdEngine,
    .cd = &kTamenuCdLib,
    .clib = &kTamenuCLib,
    .read_complete_at = 0x800359f8,
    .read_ready_at = 0x80035b54,
    .copy_data_at = 0x80035c20,
    .walk_data_at = 0x800304cc,
    .ring_data_at = 0x80036450,
    .read_cases = 0x80055d04,
    .target = 0x800a85ec,
    .data_callback = 0x80073ec0,
    .dir_root = 0x80070f30,
    .walk_ptr = 0x80070f2c,
    .walk_buf = 0x80070f34,
    .dir_buffer = 0x800a7c40,
    .iso_id = 0,
    .ring = 0x8009b3f8,
    .fmt_not_found = 0,
    .movie_name = 0,
    .movie_start = 0,
    .pause_between_tries = true,
    .ring_waits_for_disc = false,
};

// boot: the read machine's cells, the directory walk and the search (its own
// walk is written apart). Its completion callback is the front end's. boot's
// identification cases and volume identifier lie 0x40 apart as tamain's do,
// so its read cases follow the identifier as tamain's do. It has no sector
// ring; the look-up's message is not known yet (where tamain keeps it, boot
// keeps the next executable's name).
const FilesLib kBootFilesLib = {
    TA_CALL_SLOTS_OF(kBootFilesLib)
    .eng = &kBootCdEngine,
    .cd = &kBootCdLib,
    .clib = &kBootCLib,
    .read_complete_at = 0x800126a4,
    .read_ready_at = 0x80012800,
    .copy_data_at = 0x800128cc,
    .walk_data_at = 0x80012170,
    .ring_data_at = 0,
    .read_cases = 0x8001e434,
    .target = 0x800a41f0,
    .data_callback = 0x800363b4,
    .dir_root = 0x800363a8,
    .walk_ptr = 0x800363a4,
    .walk_buf = 0x800363ac,
    .dir_buffer = 0x800a3970,
    .iso_id = 0x8001e42c,
    .ring = 0,
    .fmt_not_found = 0,
    .movie_name = 0,
    .movie_start = 0,
    .pause_between_tries = false,
    .ring_waits_for_disc = false,
};

// taend: the read machine's, the directory cache's and the ring's cells.
// Its completion callback is the front end's; its table of that callback's
// cases is not named and is found in its initialised data by its contents.
// Its copy of the volume descriptors' identifier has no known place: the
// walk compares the standard's. The look-up's message is not known. Its ring
// wait asks again while the disc is lost rather than giving the stream up.
const FilesLib kTaendFilesLib = {
    TA_CALL_SLOTS_OF(kTaendFilesLib)
    .eng = &kTaendCdEngine,
    .cd = &kTaendCdLib,
    .clib = &kTaendCLib,
    .read_complete_at = 0x800159a4,
    .read_ready_at = 0x80015b00,
    .copy_data_at = 0x80015bcc,
    .walk_data_at = 0x80014d10,
    .ring_data_at = 0x8001516c,
    .read_cases = 0,
    .target = 0x8006a9e0,
    .data_callback = 0x80040d9c,
    .dir_root = 0x80040290,
    .walk_ptr = 0x8004028c,
    .walk_buf = 0x80040294,
    .dir_buffer = 0x8006a160,
    .iso_id = 0,
    .ring = 0x80045f48,
    .fmt_not_found = 0,
    .movie_name = 0x80024fe0,
    .movie_start = 0x8002681c,
    .pause_between_tries = true,
    .ring_waits_for_disc = true,
};

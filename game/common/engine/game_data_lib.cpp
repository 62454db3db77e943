// The GameDataFile routines' record of each executable that has them.
#include "game/common/engine/game_data_lib.h"

const GameDataLib kTamainGameDataLib = {
    TA_CALL_SLOTS_OF(kTamainGameDataLib)
    .files = &kTamainFilesLib,
    .gpu = &kTamainGpuLib,
    .clib = &kTamainCLib,
    .file = 0x800c0c20,
    .music_key = 0x8008e324,
    .sky_key = 0x8008b8fc,
};

const GameDataLib kTaosGameDataLib = {
    TA_CALL_SLOTS_OF(kTaosGameDataLib)
    .files = &kTaosFilesLib,
    .gpu = &kTaosGpuLib,
    .clib = &kTaosCLib,
    .file = 0x801b1770,
    .music_key = 0x8004cbc8,
    .sky_key = 0,
};

// The menu's copy: its file is known from the car look-up's cells (the count
// at +14 is 0x800a88ee, the code table's address at +36 0x800a8904); its
// music setting is not known yet. Its "sky" setting names the car screen's
// model file.
const GameDataLib kTamenuGameDataLib = {
    TA_CALL_SLOTS_OF(kTamenuGameDataLib)
    .files = &kTamenuFilesLib,
    .gpu = &kTamenuGpuLib,
    .clib = &kTamenuCLib,
    .file = 0x800a88e0,
    .music_key = 0,
    .sky_key = 0x80055c90,
};

// taend: its game data file begins at the start-up's cleared word (its
// settings list at +0x44, as in the others).
const GameDataLib kTaendGameDataLib = {
    TA_CALL_SLOTS_OF(kTaendGameDataLib)
    .files = &kTaendFilesLib,
    .gpu = &kTaendGpuLib,
    .clib = &kTaendCLib,
    .file = 0x8006ad00,
    .music_key = 0x80025058,
    .sky_key = 0,
};

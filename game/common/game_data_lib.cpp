// The GameDataFile routines' record of each executable that has them.
#include "game/common/game_data_lib.h"

// Library pointers and data addresses belong to one executable's image, so they change together;
// an address from the other record would point at unrelated bytes.
const GameDataLib kTamainGameDataLib = {
    TA_CALL_SLOTS_OF(kTamainGameDataLib)
    .files = &kTamainFilesLib,
    .gpu = &kTamainGpuLib,
    .clib = &kTamainCLib,
    .file = 0x800c0c20,
    .music_key = 0x8008e324,
    .sky_key = 0x8008b8fc,
};

// sky_key is 0, not an address, so shared code cannot read a key text through it here.
const GameDataLib kTaosGameDataLib = {
    TA_CALL_SLOTS_OF(kTaosGameDataLib)
    .files = &kTaosFilesLib,
    .gpu = &kTaosGpuLib,
    .clib = &kTaosCLib,
    .file = 0x801b1770,
    .music_key = 0x8004cbc8,
    .sky_key = 0,
};

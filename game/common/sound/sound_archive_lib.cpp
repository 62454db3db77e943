// The sound archive loads' record of each executable that has them.
#include "game/common/sound/sound_archive_lib.h"

// Binds each executable's call slots to its own file, C library and SPU records by pointer; the
// three must match the executable, since addresses differ from one image to the next.
const SoundArchiveLib kTamainSoundArchiveLib = {
    TA_CALL_SLOTS_OF(kTamainSoundArchiveLib)
    .files = &kTamainFilesLib,
    .clib = &kTamainCLib,
    .spu = &kTamainSpuLib,
};

const SoundArchiveLib kTaosSoundArchiveLib = {
    TA_CALL_SLOTS_OF(kTaosSoundArchiveLib)
    .files = &kTaosFilesLib,
    .clib = &kTaosCLib,
    .spu = &kTaosSpuLib,
};

const SoundArchiveLib kTaendSoundArchiveLib = {
    TA_CALL_SLOTS_OF(kTaendSoundArchiveLib)
    .files = &kTaendFilesLib,
    .clib = &kTaendCLib,
    .spu = &kTaendSpuLib,
};

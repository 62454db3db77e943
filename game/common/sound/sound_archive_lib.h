// The loads from the game's sound archive as each executable links them: an
// instrument bank's entry read from the archive, its header part kept, the
// bank set up where it lies and its samples put in sound RAM.
#pragma once

#include "game/calls_SoundArchiveLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/files_lib.h"
#include "game/common/sdk/spu/spu_lib.h"
#include "runtime/guest.h"

struct SoundArchiveLib {
  // This executable's copy of the bank load, and of the archive's name
  // look-up and the instrument-bank set-up it calls (generated).
  TA_CALL_SLOTS(SoundArchiveLib)

  const FilesLib* files;  // the file loader and the archive entry loader
  const CLib* clib;       // the memory copy
  const SpuLib* spu;      // the sample upload
};

// The engine's GameDataFile routines as each executable links them: the
// load that writes the file's array addresses into its header, the counts
// and name lists the screens read, the font upload and a picture's
// re-upload. Each executable keeps its own copy of the file.
#pragma once

#include "game/calls_GameDataLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/files_lib.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "runtime/guest.h"

struct GameDataLib {
  // This executable's copy of each routine, and of the string-list walkers
  // (generated).
  TA_CALL_SLOTS(GameDataLib)

  const FilesLib* files;  // the load with retries, the LZ expansion
  const GpuLib* gpu;      // drawing sync and image upload
  const CLib* clib;       // string compare, memory fill, the settings look-up

  uint32_t file;       // the GameDataFile
  uint32_t music_key;  // key text of the music file's setting
  uint32_t sky_key;    // key text of the sky archive's setting (0: no sky here)
};

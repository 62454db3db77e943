// The CD-ROM library's data for tests of any executable's copy.
#pragma once

#include "game/calls_CdEngine.h"
#include "game/common/sdk/cd/cd_lib.h"

#include <cstdint>

// Plants a CD-ROM library's data as its executable would hold it (synthetic):
// register cells naming the console's registers, per-command tables that
// match the run time's device, the command and state names (at `names`), the
// version and the texts of the diagnostics.
void plant_cd_library(const CdLib& lib, uint32_t names);

// Plants a read engine's start as its executable's data holds it: the
// identification's seven cases (the engine's answer routine paired with the
// states), the drive idle and the identification asked for (the test read at
// 00:02:16 in the data mode).
void plant_engine_start(const CdEngine& e);

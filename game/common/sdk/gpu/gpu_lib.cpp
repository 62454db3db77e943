// Each executable's copy of the graphics library: its interrupt layer and C
// library, the runner's address, and its cells, after the call slots of its
// copies (generated). The static cells lie at the same distances from the
// driver-table cell in every copy, the texts at the same distances from one
// another; in taos and boot the texts are placed by the ordering-table
// clear's format, the one of them whose address is known there; taend's by
// its reset line's format. tamenu's and taend's queue entries have no known
// place in their executables, and they lie in zeroed data with no shape to
// find them by; only the library's enqueue, runner and driver reset touch
// them (the time-out's report reads the indices alone), so they live in the
// run time's private kernel RAM, zero at each executable's start as the
// entries' own bytes would be. taend's frame loop sets a drained-queue
// routine, and while one is set every draw waits there.
#include "game/common/sdk/gpu/gpu_lib.h"
#include "runtime/private_ram.h"

const GpuLib kTamainGpuLib = {
    TA_CALL_SLOTS_OF(kTamainGpuLib)
    .intr = &kTamainIntrLib,
    .clib = &kTamainCLib,
    .runner_at = 0x80088bbc,
    .cells = 0x800b24f0,
    .queue = 0x800b6170,
    .fill_packet = 0x800b5fb0,
    .control_bytes = 0x800b5ff8,
    .texts = 0x8008ef3c,
};

const GpuLib kTaosGpuLib = {
    TA_CALL_SLOTS_OF(kTaosGpuLib)
    .intr = &kTaosIntrLib,
    .clib = &kTaosCLib,
    .runner_at = 0x800486a4,
    .cells = 0x80074334,
    .queue = 0x80078470,
    .fill_packet = 0x80076db4,
    .control_bytes = 0x80076dfc,
    .texts = 0x8004d830 - kTextClearTable,
};

const GpuLib kBootGpuLib = {
    TA_CALL_SLOTS_OF(kBootGpuLib)
    .intr = &kBootIntrLib,
    .clib = &kBootCLib,
    .runner_at = 0x8001c568,
    .cells = 0x80036ab8,
    .queue = 0x800a83c0,
    .fill_packet = 0x800380c4,
    .control_bytes = 0x8003810c,
    .texts = 0x8001e8fc - kTextClearTable,
};

const GpuLib kTamenuGpuLib = {
    TA_CALL_SLOTS_OF(kTamenuGpuLib)
    .intr = &kTamenuIntrLib,
    .clib = &kTamenuCLib,
    .runner_at = 0x8004ce9c,
    .cells = 0x8007be8c,
    .queue = kPrivateGpuQueue,
    .fill_packet = 0x8009b718,
    .control_bytes = 0x8009b760,
    .texts = 0x800565a0 - kTextClearTable,
};

const GpuLib kTaendGpuLib = {
    TA_CALL_SLOTS_OF(kTaendGpuLib)
    .intr = &kTaendIntrLib,
    .clib = &kTaendCLib,
    .runner_at = 0x8001c388,
    .cells = 0x8004116c,
    .queue = kPrivateGpuQueue,
    .fill_packet = 0x800465cc,
    .control_bytes = 0x80046614,
    .texts = 0x80025510 - kTextReset,
};

// The hand-over routines' record of each executable that has them.
#include "game/common/engine/handover_lib.h"

const HandoverLib kTamainHandoverLib = {
    TA_CALL_SLOTS_OF(kTamainHandoverLib)
    .clib = &kTamainCLib,
    .pad_defaults1 = 0x800ad97c,
    .pad_defaults2 = 0x800ad988,
    .pad_defaults3 = 0x800ad998,
    .loader = 0x8006a278,
    .next_stack = 0x800999c0,
};

const HandoverLib kTaosHandoverLib = {
    TA_CALL_SLOTS_OF(kTaosHandoverLib)
    .clib = &kTaosCLib,
    .pad_defaults1 = 0x80052434,
    .pad_defaults2 = 0x80052440,
    .pad_defaults3 = 0x80052450,
    .loader = 0x80029f40,
    .next_stack = 0x8005277c,
};

// tamenu: no controller-settings defaults of its own either. No word of its
// data is known to hold a stack top of its own, so it hands on the stack it
// was itself entered with, the word its entry keeps (the heap's top): the
// one the executable that started it handed it, or the run time's.
const HandoverLib kTamenuHandoverLib = {
    TA_CALL_SLOTS_OF(kTamenuHandoverLib)
    .clib = &kTamenuCLib,
    .pad_defaults1 = 0,
    .pad_defaults2 = 0,
    .pad_defaults3 = 0,
    .loader = 0x80030c4c,
    .next_stack = kTamenuEntryStack,
};

// taend: it has no controller-settings defaults of its own (it never
// creates a record).
const HandoverLib kTaendHandoverLib = {
    TA_CALL_SLOTS_OF(kTaendHandoverLib)
    .clib = &kTaendCLib,
    .pad_defaults1 = 0,
    .pad_defaults2 = 0,
    .pad_defaults3 = 0,
    .loader = 0x80011f08,
    .next_stack = 0x80026848,
};

// boot: its switch is its own routine (a word loop and an inline system
// call), so only the defaults are shared.
const HandoverLib kBootHandoverLib = {
    TA_CALL_SLOTS_OF(kBootHandoverLib)
    .clib = &kBootCLib,
    .pad_defaults1 = 0x800362b4,
    .pad_defaults2 = 0x800362c0,
    .pad_defaults3 = 0x800362d0,
    .loader = 0x80010e94,
    .next_stack = 0x800362f0,
};

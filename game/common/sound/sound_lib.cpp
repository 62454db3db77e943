// Each executable's copy of the sound driver: the libraries it calls and
// its cells, after the call slots of its copies (generated). A cell given
// as 0 is not known yet; a copy that reads it stays pending until it is.
#include "game/common/sound/sound_lib.h"

const SoundLib kTamainSoundLib = {
    TA_CALL_SLOTS_OF(kTamainSoundLib)
    .clib = &kTamainCLib,
    .spu = &kTamainSpuLib,
    .sys = &kTamainSysLib,
    .math = &kTamainMathLib,
    .state = 0x800b560c,
    .started = 0x800b1c28,
    .pitch_table = 0x8008e5c8,
    .pan_table = 0x8008e9c8,
    .presets = 0x800b1c5c,
    .work_areas = 0x800b1c48,
    .seq_started = 0x800b1c38,
    .seq_state = 0x800b59dc,
    .velocity_table = 0x8008e8c8,
    .master_level = 0x8009958c,
    .effect_table = 0x800b4a48,
    .control_table = 0,
    .control_handlers = {},
    .commit_count = 0,
    .open_break = 0,
    .close_disables_first = 0,
};

const SoundLib kTaosSoundLib = {
    TA_CALL_SLOTS_OF(kTaosSoundLib)
    .clib = &kTaosCLib,
    .spu = &kTaosSpuLib,
    .sys = &kTaosSysLib,
    .math = &kTaosMathLib,
    .state = 0x8007640c,
    .started = 0x800737ec,
    .pitch_table = 0x8004cc70,
    .pan_table = 0x8004d070,
    .presets = 0x80073820,
    .work_areas = 0x8007380c,
    .seq_started = 0x800737fc,
    .seq_state = 0x800767dc,
    .velocity_table = 0x8004cf70,
    .master_level = 0x8004f754,
    .effect_table = 0x80075874,
    .control_table = 0x8004cc50,
    .control_handlers = {0x8003c608, 0x8003c610, 0x8003c640, 0x8003c694, 0x8003c6a8, 0x8003c6e0,
                         0x8003c6f4},
    .commit_count = 0x800737dc,
    .open_break = 0x8003d0ac,
    .close_disables_first = 0,
};

// tamenu: one gain table serves velocities and volumes (0x800559c4, the pan
// gains right after it, the pitches before, as in tamain). Its sequencer's
// control events go by the byte itself: tamenu's data places no table.
const SoundLib kTamenuSoundLib = {
    TA_CALL_SLOTS_OF(kTamenuSoundLib)
    .clib = &kTamenuCLib,
    .spu = &kTamenuSpuLib,
    .sys = &kTamenuSysLib,
    .math = &kTamenuMathLib,
    .state = 0x8009ad28,
    .started = 0x80070c58,
    .pitch_table = 0x800556c4,
    .pan_table = 0x80055ac4,
    .presets = 0x80070c9c,
    .work_areas = 0x80070c88,
    .seq_started = 0x80070c78,
    .seq_state = 0x8009b0f8,
    .velocity_table = 0x800559c4,
    .master_level = 0,
    .effect_table = 0,
    .control_table = 0,
    .control_handlers = {},
    .commit_count = 0,
    .open_break = 0x8002fb6c,  // the same code as taos's: its open + 0x94
    .close_disables_first = 0,
};

// taend: its driver's state, started word and register-commit count, and
// its reverb presets and work-area starts; it links no sequencer, no
// effects and no engine sounds.
const SoundLib kTaendSoundLib = {
    TA_CALL_SLOTS_OF(kTaendSoundLib)
    .clib = &kTaendCLib,
    .spu = &kTaendSpuLib,
    .sys = &kTaendSysLib,
    .math = nullptr,
    .state = 0x80045f5c,
    .started = 0x80040db4,
    .pitch_table = 0,
    .pan_table = 0,
    .presets = 0x80040de8,
    .work_areas = 0x80040dd4,
    .seq_started = 0,
    .seq_state = 0,
    .velocity_table = 0,
    .master_level = 0,
    .effect_table = 0,
    .control_table = 0,
    .control_handlers = {},
    .commit_count = 0x80040dc4,
    .open_break = 0,
    .close_disables_first = 1,
};

// boot links the driver's library open and close alone (it parks the
// hand-over record in sound RAM before its switch); it has no driver cells
// and no copy of the maths routines.
const SoundLib kBootSoundLib = {
    TA_CALL_SLOTS_OF(kBootSoundLib)
    .clib = &kBootCLib,
    .spu = &kBootSpuLib,
    .sys = &kBootSysLib,
    .math = nullptr,
    .state = 0,
    .started = 0,
    .pitch_table = 0,
    .pan_table = 0,
    .presets = 0,
    .work_areas = 0,
    .seq_started = 0,
    .seq_state = 0,
    .velocity_table = 0,
    .master_level = 0,
    .effect_table = 0,
    .control_table = 0,
    .control_handlers = {},
    .commit_count = 0,
    .open_break = 0,
    .close_disables_first = 0,
};

// Each executable's copy of the memory-card layer: its cells, after the call
// slots of its copies (generated).
#include "game/common/card_lib.h"

// The critical-section stubs the layer calls.
TA_ROLE(CardLib::enter_critical, taos_8004aa58);
TA_ROLE(CardLib::leave_critical, taos_8004aa68);

const CardLib kTaosCardLib = {
    TA_CALL_SLOTS_OF(kTaosCardLib)
    .flags = 0x80073760,
    .channel = 0x800737c8,
    .state = 0x800737ca,
    .result = 0x800737cc,
    .loaded = 0x800737ce,
};

// Each executable's copy of the memory-card layer: its cells, after the call
// slots of its copies (generated).
#include "game/common/card_lib.h"

// The critical-section stubs the layer calls.
TA_ROLE(CardLib::enter_critical, taos_8004aa58);
TA_ROLE(CardLib::leave_critical, taos_8004aa68);
// The BIOS stubs and the layer's own BIOS entries it calls.
TA_ROLE(CardLib::bios_open_event, taos_8004adb8);
TA_ROLE(CardLib::bios_enable_event, taos_8004adc8);
TA_ROLE(CardLib::bios_close_event, taos_8004aa78);
TA_ROLE(CardLib::bios_close, taos_8004aa98);
TA_ROLE(CardLib::bios_sector_read, taos_8004098c);
TA_ROLE(CardLib::bios_sector_write, taos_8004099c);

const CardLib kTaosCardLib = {
    TA_CALL_SLOTS_OF(kTaosCardLib)
    .flags = 0x80073760,
    .channel = 0x800737c8,
    .state = 0x800737ca,
    .result = 0x800737cc,
    .loaded = 0x800737ce,
    .events = 0x80073764,
    .descriptors = 0x8007aab0,
    .file = 0x80076408,
};

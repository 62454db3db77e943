// Each executable's copy of the memory-card layer: its cells, after the call
// slots of its copies (generated).
#include "game/common/card_lib.h"

// The critical-section stubs the layer calls.
TA_ROLE(CardLib::enter_critical, taos_8004aa58, taend_800237a8);
TA_ROLE(CardLib::leave_critical, taos_8004aa68, taend_800237b8);
// The BIOS stubs and the layer's own BIOS entries it calls.
TA_ROLE(CardLib::bios_open_event, taos_8004adb8, taend_800237c8);
TA_ROLE(CardLib::bios_enable_event, taos_8004adc8, taend_800237d8);
TA_ROLE(CardLib::bios_close_event, taos_8004aa78, taend_800237f8);
TA_ROLE(CardLib::bios_close, taos_8004aa98);
TA_ROLE(CardLib::bios_sector_read, taos_8004098c);
TA_ROLE(CardLib::bios_sector_write, taos_8004099c);
TA_ROLE(CardLib::bios_card_info, taos_8004092c);
TA_ROLE(CardLib::bios_card_load, taos_8004093c);
TA_ROLE(CardLib::bios_open, taos_8004aa88);
TA_ROLE(CardLib::bios_seek, taos_8004aad8);
TA_ROLE(CardLib::bios_read, taos_8004aae8);
TA_ROLE(CardLib::bios_write, taos_8004aaf8);
TA_ROLE(CardLib::bios_format, taos_8004aaa8);
TA_ROLE(CardLib::bios_erase, taos_8004aab8);
TA_ROLE(CardLib::bios_first_file, taos_8004b1c8);
TA_ROLE(CardLib::bios_next_file, taos_8004ada8);
TA_ROLE(CardLib::sprintf, taos_80040ea8);
TA_ROLE(CardLib::bios_card_ack, taos_80040c2c);
// The card BIOS start-up's.
TA_ROLE(CardLib::driver_word, taos_8004ae24);
TA_ROLE(CardLib::bios_card_events, taos_8004ae08);
TA_ROLE(CardLib::bios_driver_start, taos_800409ac);
TA_ROLE(CardLib::bios_service_start, taos_80040b8c);
TA_ROLE(CardLib::bios_service_stop, taos_80040b9c);
TA_ROLE(CardLib::bios_flush_cache, taos_8004b118);

const CardLib kTaosCardLib = {
    TA_CALL_SLOTS_OF(kTaosCardLib)
    .flags = 0x80073760,
    .channel = 0x800737c8,
    .state = 0x800737ca,
    .result = 0x800737cc,
    .loaded = 0x800737ce,
    .events = 0x80073764,
    .descriptors = 0x8007aab0,
    .last_flags = 0x800737d0,
    .file = 0x80076408,
    .path_format = 0x8004cc0c,
    // tamain's layout: the handler table follows the path format text
    .step_table = 0x8004cc1c,
    .format_name = 0x8004cc48,
    .list_pattern = 0x8004cc4c,
    .step_high_at = 0x8003afbc,
    .step_low_at = 0x8003afc4,
    .step_idle_at = 0x8003afd8,
    .kernel_block = 0x800409bc,
    .handler_jump = 0x80040a2c,
    .card_patch = 0x80040a40,
    .shutdown_words = 0x80040c1c,
    .patch_ra = 0x80076d5c,
    .stop_ra = 0x80076d6c,
    .patch_at = 0x80040a54,
    .card_patch_at = 0x80040ae8,
    .stop_words_at = 0x80040bac,
    .idle_callback = 0x8007aadc,
    .intr = &kTaosIntrLib,
};

// taend has no memory-card layer; it links the layer's event opener alone,
// which needs no cell.
const CardLib kTaendCardLib = {
    TA_CALL_SLOTS_OF(kTaendCardLib)
    .flags = 0,
    .channel = 0,
    .state = 0,
    .result = 0,
    .loaded = 0,
    .events = 0,
    .descriptors = 0,
    .last_flags = 0,
    .file = 0,
    .path_format = 0,
    .step_table = 0,
    .format_name = 0,
    .list_pattern = 0,
    .step_high_at = 0,
    .step_low_at = 0,
    .step_idle_at = 0,
    .kernel_block = 0,
    .handler_jump = 0,
    .card_patch = 0,
    .shutdown_words = 0,
    .patch_ra = 0,
    .stop_ra = 0,
    .patch_at = 0,
    .card_patch_at = 0,
    .stop_words_at = 0,
    .idle_callback = 0,
    .intr = &kTaendIntrLib,
};

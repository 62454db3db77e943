// Each executable's copy of the memory-card layer: its cells, after the call
// slots of its copies (generated).
#include "game/common/sdk/card/card_lib.h"
#include "runtime/private_ram.h"

// The critical-section stubs the layer calls.
TA_ROLE(CardLib::enter_critical, taos_8004aa58, taend_800237a8, tamain_8008af70, tamenu_8004f250);
TA_ROLE(CardLib::leave_critical, taos_8004aa68, taend_800237b8, tamain_8008af80, tamenu_8004f260);
// The BIOS stubs and the layer's own BIOS entries it calls.
TA_ROLE(CardLib::bios_open_event, taos_8004adb8, taend_800237c8, tamain_8008b2d0, tamenu_8004f300);
TA_ROLE(CardLib::bios_enable_event, taos_8004adc8, taend_800237d8, tamain_8008b2e0, tamenu_8004f310);
TA_ROLE(CardLib::bios_close_event, taos_8004aa78, taend_800237f8, tamain_8008af90, tamenu_8004f270);
TA_ROLE(CardLib::bios_close, taos_8004aa98, tamain_8008afb0, tamenu_8004f290);
TA_ROLE(CardLib::bios_sector_read, taos_8004098c, tamain_800826f0);
TA_ROLE(CardLib::bios_sector_write, taos_8004099c, tamain_80082700, tamenu_800447ac);
TA_ROLE(CardLib::bios_card_info, taos_8004092c, tamain_80082690, tamenu_8004473c);
TA_ROLE(CardLib::bios_card_load, taos_8004093c, tamain_800826a0, tamenu_8004474c);
TA_ROLE(CardLib::bios_open, taos_8004aa88, tamain_8008afa0, tamenu_8004f280);
TA_ROLE(CardLib::bios_seek, taos_8004aad8, tamain_8008aff0, tamenu_8004f2d0);
TA_ROLE(CardLib::bios_read, taos_8004aae8, tamain_8008b000, tamenu_8004f2e0);
TA_ROLE(CardLib::bios_write, taos_8004aaf8, tamain_8008b010, tamenu_8004f2f0);
TA_ROLE(CardLib::bios_format, taos_8004aaa8, tamain_8008afc0, tamenu_8004f2a0);
TA_ROLE(CardLib::bios_erase, taos_8004aab8, tamain_8008afd0);
TA_ROLE(CardLib::bios_first_file, taos_8004b1c8, tamain_8008b6e0);
TA_ROLE(CardLib::bios_next_file, taos_8004ada8, tamain_8008b2c0);
TA_ROLE(CardLib::sprintf, taos_80040ea8, tamain_8007bf4c, tamenu_80045738);
TA_ROLE(CardLib::bios_card_ack, taos_80040c2c, tamain_80082990, tamenu_80044a3c);
TA_ROLE(CardLib::memcpy, taos_80040f7c, tamain_8007bd34, tamenu_800454ec);
TA_ROLE(CardLib::strcmp, taos_80040fb8, tamain_8007be3c, tamenu_80045628);
// Where the listing takes its first entry: taos calls the BIOS itself,
// tamain its first-file routine, which puts the library's directory routine
// in the device's entry first.
TA_ROLE(CardLib::list_first, taos_8004b1c8, tamain_8008b020);
// The card BIOS start-up's.
TA_ROLE(CardLib::driver_word, taos_8004ae24, tamain_8008b33c, tamenu_8004f36c);
TA_ROLE(CardLib::bios_card_events, taos_8004ae08, tamain_8008b320, tamenu_8004f350);
TA_ROLE(CardLib::bios_driver_start, taos_800409ac, tamain_80082710, tamenu_800447bc);
TA_ROLE(CardLib::bios_service_start, taos_80040b8c, tamain_800828f0, tamenu_8004499c);
TA_ROLE(CardLib::bios_service_stop, taos_80040b9c, tamain_80082900, tamenu_800449ac);
TA_ROLE(CardLib::bios_flush_cache, taos_8004b118, tamain_8008b630, tamenu_8004f660);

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
    // The first-file routine's name copy and kept device function have no
    // known place in taos; only it and the device function it installs
    // (its own, given) read or write them, each written before it is read,
    // so they live in the run time's private RAM.
    .dev_name = kPrivateCardDevName,
    .dev_kept = kPrivateCardDevKept,
    .dev_hook_at = 0x8004aca4,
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
    .dev_name = 0,
    .dev_kept = 0,
    .dev_hook_at = 0,
    .idle_callback = 0,
    .intr = &kTaendIntrLib,
};

const CardLib kTamainCardLib = {
    TA_CALL_SLOTS_OF(kTamainCardLib)
    .flags = 0x800b1a6c,
    .channel = 0x800b1ad4,
    .state = 0x800b1ad6,
    .result = 0x800b1ad8,
    .loaded = 0x800b1ada,
    .events = 0x800b1a70,
    .descriptors = 0x800c0a90,
    .last_flags = 0x800b1adc,
    .file = 0x800b5604,
    .path_format = 0x8008e398,
    .step_table = 0x8008e3a8,
    .format_name = 0x8008e3d4,
    .list_pattern = 0x8008e3d8,
    .step_high_at = 0x8007abc8,
    .step_low_at = 0x8007abd0,
    .step_idle_at = 0x8007abe4,
    .kernel_block = 0x80082720,
    .handler_jump = 0x80082790,
    .card_patch = 0x800827a4,
    .shutdown_words = 0x80082980,
    .patch_ra = 0x800b5f5c,
    .stop_ra = 0x800b5f6c,
    .patch_at = 0x800827b8,
    .card_patch_at = 0x8008284c,
    .stop_words_at = 0x80082910,
    .dev_name = 0x800b6118,
    .dev_kept = 0x800b6110,
    .dev_hook_at = 0x8008b1bc,
    .idle_callback = 0x800c0ab0,
    .intr = &kTamainIntrLib,
};

// tamenu links the layer with tamain's layout: its event flags and table lie
// 0x364E4 below tamain's, the selected card with the state words after it
// 0x364E8 below, and its texts 0x385F8 below. The status step's three case
// addresses are named by no cell: they are ranked from the handler table at
// the first step. The saved return addresses of the kernel patches are named
// by no cell either: tamenu's copies keep them in their frames. tamenu makes
// no listing, so it has no listing pattern.
const CardLib kTamenuCardLib = {
    TA_CALL_SLOTS_OF(kTamenuCardLib)
    .flags = 0x8007b588,
    .channel = 0x8007b5ec,
    .state = 0x8007b5ee,
    .result = 0x8007b5f0,
    .loaded = 0x8007b5f2,
    .events = 0x8007b58c,
    .descriptors = 0x800a8720,
    .last_flags = 0x8007b5f4,
    .file = 0x8009b41c,
    .path_format = 0x80055da0,
    .step_table = 0x80055db0,
    .format_name = 0x80055ddc,
    .list_pattern = 0,
    .step_high_at = 0,
    .step_low_at = 0,
    .step_idle_at = 0,
    .kernel_block = 0x800447cc,
    .handler_jump = 0x8004483c,
    .card_patch = 0x80044850,
    .shutdown_words = 0x80044a2c,
    .patch_ra = 0,
    .stop_ra = 0,
    .patch_at = 0x80044864,
    .card_patch_at = 0x800448f8,
    .stop_words_at = 0x800449bc,
    .dev_name = 0,
    .dev_kept = 0,
    .dev_hook_at = 0,
    .idle_callback = 0,
    .intr = &kTamenuIntrLib,
};

// Each executable's copy of the system module: the routines it calls, and
// its cells, after the call slots of its copies (generated). A cell given as
// 0 is not known yet; a copy that needs it stays pending until it is.
#include "game/common/sdk/sys/sys_lib.h"

// The critical-section stubs, each executable's own.
TA_ROLE(SysLib::enter_critical, tamain_8008af70, taos_8004aa58, tamenu_8004f250, taend_800237a8, boot_8001e20c);
TA_ROLE(SysLib::leave_critical, tamain_8008af80, taos_8004aa68, tamenu_8004f260, taend_800237b8, boot_8001e21c);
// The graphics library's reset and display settings put.
TA_ROLE(SysLib::gpu_reset, tamain_800867e0, taos_800462c8, boot_8001a18c, tamenu_8004aac0, taend_80019fac);
TA_ROLE(SysLib::put_display, tamain_8008738c, taos_80046e74, boot_8001ad38, tamenu_8004b66c, taend_8001ab58);

const SysLib kTamainSysLib = {
    TA_CALL_SLOTS_OF(kTamainSysLib)
    .intr = &kTamainIntrLib,
    .walk_at = 0x8007b588,
    .list_head = 0x800b1a64,
    .walker_on = 0x800b1a68,
    .frame_count = 0x800c0ab8,
    .frame_count2 = 0x800c0abc,
    .display_state = 0x800bfea0,
    .bcd_table = 0x800b1a00,
    .spu_address = 0x800b23a0,
    .spu_mode = 0x800b23a4,
    .spu_mode_asked = 0x800b23f8,
    .spu_cells_direct = 0,
    .bcd_search_first = 0,
    .bcd_search_end = 0,
};

const SysLib kTaosSysLib = {
    TA_CALL_SLOTS_OF(kTaosSysLib)
    .intr = &kTaosIntrLib,
    .walk_at = 0x8003aa84,
    .list_head = 0x80073758,
    .walker_on = 0x8007375c,
    .frame_count = 0x8007aad4,
    .frame_count2 = 0x8007aad8,
    .display_state = 0x8007a0f0,
    .bcd_table = 0,
    .spu_address = 0x800741e4,
    .spu_mode = 0x800741e8,
    .spu_mode_asked = 0x8007423c,
    .spu_cells_direct = 0,
    // its BCD table has no known place: found in its image, up to the start
    // of its cleared block, by its contents
    .bcd_search_first = 0x80010000,
    .bcd_search_end = 0x80075778,
};

// boot: the module's list head lies before its walker flag and the second
// frame count after the first, as in tamain and taos (boot's code names the
// flag and the first count).
const SysLib kBootSysLib = {
    TA_CALL_SLOTS_OF(kBootSysLib)
    .intr = &kBootIntrLib,
    .walk_at = 0x80013174,
    .list_head = 0x8003641c,
    .walker_on = 0x80036420,
    .frame_count = 0x800a4264,
    .frame_count2 = 0x800a4268,
    .display_state = 0x800a3770,
    .bcd_table = 0,
    .spu_address = 0x80036968,
    .spu_mode = 0x8003696c,
    .spu_mode_asked = 0x800369c0,
    .spu_cells_direct = 0,
    // its BCD table has no known place: found in its image, up to the start
    // of its cleared block, by its contents
    .bcd_search_first = 0x80010000,
    .bcd_search_end = 0x80037d80,
};

// tamenu: its list head before the walker flag as in the others, its two
// frame counts side by side; the transfer address and effective mode cells
// lie in its SPU library's block, the mode asked for apart from them.
const SysLib kTamenuSysLib = {
    TA_CALL_SLOTS_OF(kTamenuSysLib)
    .intr = &kTamenuIntrLib,
    .walk_at = 0x80041454,
    .list_head = 0x8007b580,
    .walker_on = 0x8007b584,
    .frame_count = 0x800a8854,
    .frame_count2 = 0x800a8858,
    .display_state = 0x800a84e0,
    .bcd_table = 0,
    .spu_address = 0x8007bdbc,
    .spu_mode = 0x8007bdc0,
    .spu_mode_asked = 0x8007bd34,
    .spu_cells_direct = 0,
    // its BCD table has no known place: found in its image by its contents
    .bcd_search_first = 0x80010000,
    .bcd_search_end = 0x8007d800,
};

// taend: the list, the walker's flag, the frame counters and the display
// state; the sound-RAM transfer cells lie in its SPU library's block.
const SysLib kTaendSysLib = {
    TA_CALL_SLOTS_OF(kTaendSysLib)
    .intr = &kTaendIntrLib,
    .walk_at = 0x80016478,
    .list_head = 0x80040da0,
    .walker_on = 0x80040da4,
    .frame_count = 0x8006a9ec,
    .frame_count2 = 0x8006a9f0,
    .display_state = 0x8006a020,
    .bcd_table = 0,
    .spu_address = 0x80041908,
    .spu_mode = 0x8004190c,
    .spu_mode_asked = 0x80041960,
    .spu_cells_direct = 1,
    // its BCD table has no known place: found in its image by its contents
    .bcd_search_first = 0x80010000,
    .bcd_search_end = 0x80043000,
};

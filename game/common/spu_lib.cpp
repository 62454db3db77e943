// Each executable's copy of the SPU layer: the routines it calls, and its
// cells, after the call slots of its copies (generated). A cell given as 0 is
// not known yet; a copy that needs it stays pending until it is. tamenu's and
// taend's copies wait until their cells are known.
#include "game/common/spu_lib.h"

// The event delivery stub and the check value, each executable's own.
TA_ROLE(SpuLib::bios_deliver_event, tamain_8008b640, taos_8004b128, tamenu_8004f670, taend_80023848, boot_8001e25c);
TA_ROLE(SpuLib::check_value, tamain_8007aa0c, taos_8003ae00, tamenu_80040a20, taend_800163f0, boot_800131e8);

const SpuLib kTamainSpuLib = {
    TA_CALL_SLOTS_OF(kTamainSpuLib)
    .sys = &kTamainSysLib,
    .clib = &kTamainCLib,
    .regs_cell = 0x800b2388,
    .dma_addr_cell = 0x800b238c,
    .dma_block_cell = 0x800b2390,
    .dma_control_cell = 0x800b2394,
    .dma_enable_cell = 0x800b2398,
    .bus_cell = 0x800b239c,
    .reset_clear = 0x800b23a8,
    .params = 0x800b23ac,
    .done = 0x800b23bc,
    .callback = 0x800b23c0,
    .callback_arg = 0x800b23c4,
    .silence_block = 0x800b23c8,
    .direction = 0x800b23d8,
    .dma_ram = 0x800b23dc,
    .dma_blocks = 0x800b23e0,
    .event = 0x800b23f0,
    .set_up = 0x800b2458,
    .reverb_start = 0x800b2468,
    .reverb_copy = 0x800b2404,
    .voice_record = 0x800b240c,
    .voice_levels = 0x800b2424,
    .voice_shadow = 0x800b62f0,
    .start_words = {0x800b23fc, 0x800b2400},
    .start_clears = {0x800b2498, 0x800b249c, 0x800b24a0, 0x800b23f4, 0x800b2420, 0x800b241c,
                     0x800b2454},
    .fmt_timeout = 0x8008eeb8,
    .msg_reset = 0x8008eec8,
    .msg_busy = 0x8008eed8,
    .msg_status = 0x8008eeec,
    .completion_at = 0x80085eb0,
};

// taos and boot: only the cells their written copies read are known (the
// register block, the memory-control word, the address shift, which is the
// second of the reset's four words, and for taos the done flag and the
// completion callback the transfers test); the rest are 0 until they are.
const SpuLib kTaosSpuLib = {
    TA_CALL_SLOTS_OF(kTaosSpuLib)
    .sys = &kTaosSysLib,
    .clib = &kTaosCLib,
    .regs_cell = 0x800741cc,
    .dma_addr_cell = 0,
    .dma_block_cell = 0,
    .dma_control_cell = 0,
    .dma_enable_cell = 0,
    .bus_cell = 0x800741e0,
    .reset_clear = 0,
    .params = 0x800741f0,
    .done = 0x80074200,
    .callback = 0x80074204,
    .callback_arg = 0,
    .silence_block = 0,
    .direction = 0,
    .dma_ram = 0,
    .dma_blocks = 0,
    .event = 0,
    .set_up = 0,
    .reverb_start = 0,
    .reverb_copy = 0,
    .voice_record = 0,
    .voice_levels = 0,
    .voice_shadow = 0,
    .start_words = {},
    .start_clears = {},
    .fmt_timeout = 0,
    .msg_reset = 0,
    .msg_busy = 0,
    .msg_status = 0,
    .completion_at = 0x80045998,
};

const SpuLib kBootSpuLib = {
    TA_CALL_SLOTS_OF(kBootSpuLib)
    .sys = &kBootSysLib,
    .clib = &kBootCLib,
    .regs_cell = 0x80036950,
    .dma_addr_cell = 0,
    .dma_block_cell = 0,
    .dma_control_cell = 0,
    .dma_enable_cell = 0,
    .bus_cell = 0x80036964,
    .reset_clear = 0,
    .params = 0x80036974,
    .done = 0,
    .callback = 0,
    .callback_arg = 0,
    .silence_block = 0,
    .direction = 0,
    .dma_ram = 0,
    .dma_blocks = 0,
    .event = 0,
    .set_up = 0,
    .reverb_start = 0,
    .reverb_copy = 0,
    .voice_record = 0,
    .voice_levels = 0,
    .voice_shadow = 0,
    .start_words = {},
    .start_clears = {},
    .fmt_timeout = 0,
    .msg_reset = 0,
    .msg_busy = 0,
    .msg_status = 0,
    .completion_at = 0x800198fc,
};

// Each executable's copy of the SPU layer: the routines it calls, and its
// cells, after the call slots of its copies (generated). A cell given as 0 is
// not known yet; a copy that needs it stays pending until it is.
#include "game/common/sdk/spu/spu_lib.h"
#include "runtime/private_ram.h"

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
    .address_first = 0,
    .completion_reg = kSpuControl,
};

// taend links the library's data block with tamain's layout, 0x70A98
// lower: every cell its code names (the register cell, the DMA control and
// bus cells, the transfer address and mode, the cleared word, the four reset
// words, the done flag, the callback and its word, the silent block, the
// direction, the event, the mode asked for and the set-up flag) sits at that
// distance, so the cells between and the start's cells after them, which end
// below its geometry start's saved return address, are taken there too. Its
// voice shadow and texts are its own.
const SpuLib kTaendSpuLib = {
    TA_CALL_SLOTS_OF(kTaendSpuLib)
    .sys = &kTaendSysLib,
    .clib = &kTaendCLib,
    .regs_cell = 0x800418f0,
    .dma_addr_cell = 0x800418f4,
    .dma_block_cell = 0x800418f8,
    .dma_control_cell = 0x800418fc,
    .dma_enable_cell = 0x80041900,
    .bus_cell = 0x80041904,
    .reset_clear = 0x80041910,
    .params = 0x80041914,
    .done = 0x80041924,
    .callback = 0x80041928,
    .callback_arg = 0x8004192c,
    .silence_block = 0x80041930,
    .direction = 0x80041940,
    .dma_ram = 0x80041944,
    .dma_blocks = 0x80041948,
    .event = 0x80041958,
    .set_up = 0x800419c0,
    .reverb_start = 0x800419d0,
    .reverb_copy = 0x8004196c,
    .voice_record = 0x80041974,
    .voice_levels = 0x8004198c,
    .voice_shadow = 0x8006ed10,
    .start_words = {0x80041964, 0x80041968},
    .start_clears = {0x80041a00, 0x80041a04, 0x80041a08, 0x8004195c, 0x80041988, 0x80041984,
                     0x800419bc},
    .fmt_timeout = 0x80025be8,
    .msg_reset = 0x80025bf8,
    .msg_busy = 0x80025c08,
    .msg_status = 0x80025c1c,
    .completion_at = 0x80021ed8,
    .address_first = 1,
    .completion_reg = kSpuStatus,
};

// taos links the library's data block with tamain's layout, 0x3E1BC lower:
// every cell taos's code names (the register cell, the bus cell, the
// transfer address and mode, the address shift, the done flag, the callback,
// the mode asked for) sits at that distance, and the block is as long, the
// graphics cells following at 0x80074334 as tamain's at 0x800b24f0. Its
// texts lie 0x4183C lower, between the CD-ROM and the graphics library's
// texts that do. The voice shadow lies 0x3DD00 lower with the graphics
// queue's words, the uninitialised block they share as long as tamain's up
// to the game's own cells.
const SpuLib kTaosSpuLib = {
    TA_CALL_SLOTS_OF(kTaosSpuLib)
    .sys = &kTaosSysLib,
    .clib = &kTaosCLib,
    .regs_cell = 0x800741cc,
    .dma_addr_cell = 0x800741d0,
    .dma_block_cell = 0x800741d4,
    .dma_control_cell = 0x800741d8,
    .dma_enable_cell = 0x800741dc,
    .bus_cell = 0x800741e0,
    .reset_clear = 0x800741ec,
    .params = 0x800741f0,
    .done = 0x80074200,
    .callback = 0x80074204,
    .callback_arg = 0x80074208,
    .silence_block = 0x8007420c,
    .direction = 0x8007421c,
    .dma_ram = 0x80074220,
    .dma_blocks = 0x80074224,
    .event = 0x80074234,
    .set_up = 0x8007429c,
    .reverb_start = 0x800742ac,
    .reverb_copy = 0x80074248,
    .voice_record = 0x80074250,
    .voice_levels = 0x80074268,
    .voice_shadow = 0x800785f0,
    .start_words = {0x80074240, 0x80074244},
    .start_clears = {0x800742dc, 0x800742e0, 0x800742e4, 0x80074238, 0x80074264, 0x80074260,
                     0x80074298},
    .fmt_timeout = 0x8004d67c,
    .msg_reset = 0x8004d68c,
    .msg_busy = 0x8004d69c,
    .msg_status = 0x8004d6b0,
    .completion_at = 0x80045998,
    .address_first = 0,
    .completion_reg = kSpuControl,
};

// tamenu links the library's data block with tamain's layout, 0x365E4
// lower: every cell tamenu's code names there (the register cell, the bus
// cell, the transfer address and mode, the address shift, the done flag, the
// callback) sits at that distance. Its block is 0x80 bytes shorter (its
// graphics cells follow at 0x8007be8c, tamain's at that distance would lie
// at 0x8007bf0c), so the three cells tamain's start clears past 0x800b2470
// cannot lie there: not known, and left alone (no routine of tamenu reads
// them). The mode asked for lies apart (0x8007bd34). The voice shadow, which
// lies outside the block (taos keeps it at another distance than its block),
// and the texts are not known: the reset leaves the shadow alone (nothing
// reads it) and the waits write lines of their own.
const SpuLib kTamenuSpuLib = {
    TA_CALL_SLOTS_OF(kTamenuSpuLib)
    .sys = &kTamenuSysLib,
    .clib = &kTamenuCLib,
    .regs_cell = 0x8007bda4,
    .dma_addr_cell = 0x8007bda8,
    .dma_block_cell = 0x8007bdac,
    .dma_control_cell = 0x8007bdb0,
    .dma_enable_cell = 0x8007bdb4,
    .bus_cell = 0x8007bdb8,
    .reset_clear = 0x8007bdc4,
    .params = 0x8007bdc8,
    .done = 0x8007bdd8,
    .callback = 0x8007bddc,
    .callback_arg = 0x8007bde0,
    .silence_block = 0x8007bde4,
    .direction = 0x8007bdf4,
    .dma_ram = 0x8007bdf8,
    .dma_blocks = 0x8007bdfc,
    .event = 0x8007be0c,
    .set_up = 0x8007be74,
    .reverb_start = 0x8007be84,
    .reverb_copy = 0x8007be20,
    .voice_record = 0x8007be28,
    .voice_levels = 0x8007be40,
    .voice_shadow = 0,
    .start_words = {0x8007be18, 0x8007be1c},
    .start_clears = {0, 0, 0, 0x8007be10, 0x8007be3c, 0x8007be38, 0x8007be70},
    .fmt_timeout = 0,
    .msg_reset = 0,
    .msg_busy = 0,
    .msg_status = 0,
    .completion_at = 0x8004a390,
    .address_first = 0,
    .completion_reg = kSpuControl,
};

// boot links the library's data block at 0x80036950 with tamain's layout
// (every cell boot's code names lies at tamain's distance from the register
// cell, and the block is as long: the graphics cells follow at 0x80036ab8
// as tamain's at 0x800b24f0), so its cells are tamain's moved by that
// distance. The texts and the voice shadow lie outside the block and have
// no known place. The ten halfwords of the shadow are written by the reset
// alone and read by nothing, and lie in cleared data wherever they are known:
// boot's are kept in the run time's private RAM. The texts only feed the
// diagnostics of a wait that ran out, printed to the BIOS's text output: as
// in tamenu's copies, the waits write lines of their own instead.
const SpuLib kBootSpuLib = {
    TA_CALL_SLOTS_OF(kBootSpuLib)
    .sys = &kBootSysLib,
    .clib = &kBootCLib,
    .regs_cell = 0x80036950,
    .dma_addr_cell = 0x80036954,
    .dma_block_cell = 0x80036958,
    .dma_control_cell = 0x8003695c,
    .dma_enable_cell = 0x80036960,
    .bus_cell = 0x80036964,
    .reset_clear = 0x80036970,
    .params = 0x80036974,
    .done = 0x80036984,
    .callback = 0x80036988,
    .callback_arg = 0x8003698c,
    .silence_block = 0x80036990,
    .direction = 0x800369a0,
    .dma_ram = 0x800369a4,
    .dma_blocks = 0x800369a8,
    .event = 0x800369b8,
    .set_up = 0x80036a20,
    .reverb_start = 0x80036a30,
    .reverb_copy = 0x800369cc,
    .voice_record = 0x800369d4,
    .voice_levels = 0x800369ec,
    .voice_shadow = kPrivateBootSpuShadow,
    .start_words = {0x800369c4, 0x800369c8},
    .start_clears = {0x80036a60, 0x80036a64, 0x80036a68, 0x800369bc, 0x800369e8, 0x800369e4,
                     0x80036a1c},
    .fmt_timeout = 0,
    .msg_reset = 0,
    .msg_busy = 0,
    .msg_status = 0,
    .completion_at = 0x800198fc,
    .address_first = 0,
    .completion_reg = kSpuControl,
};

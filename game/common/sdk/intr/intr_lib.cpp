// Each executable's copy of the interrupt layer: its stubs, the addresses of
// its own routines, and its cells, after the call slots of its copies
// (generated).
#include "game/common/sdk/intr/intr_lib.h"

// The BIOS stubs the library calls, each executable's own.
TA_ROLE(IntrLib::bios_save_exit, tamain_8008b8a0, taos_8004b388, tamenu_8004f8e0, taend_80023928, boot_8001e38c);
TA_ROLE(IntrLib::bios_printf, tamain_8008b840, taos_8004b328, tamenu_8004f860, taend_800238d8, boot_8001e33c);
TA_ROLE(IntrLib::bios_cache_flush, tamain_8008b630, taos_8004b118, taend_80023868, boot_8001e2cc, tamenu_8004f660);
TA_ROLE(IntrLib::bios_puts, tamain_8008b878, taos_8004b360, tamenu_8004f8b8, taend_80023910, boot_8001e374);
TA_ROLE(IntrLib::bios_vblank_ack, tamain_8008b320, taos_8004ae08, taend_800238b8, boot_8001e31c, tamenu_8004f350);
TA_ROLE(IntrLib::bios_counter_ack, tamain_8008b310, taos_8004adf8, tamenu_8004f340, taend_80023828, boot_8001e24c);

const IntrLib kTamainIntrLib = {
    TA_CALL_SLOTS_OF(kTamainIntrLib)
    .resume_at = 0x8008a4ac,
    .vblank_callback_at = 0x8008ac08,
    .vblank_setter_at = 0x8008ac74,
    .dma_dispatch_at = 0x8008ad1c,
    .dma_setter_at = 0x8008ae9c,
    .record = 0x800b27f0,
    .table_cell = 0x800b3878,
    .status_cell = 0x800b387c,
    .mask_cell = 0x800b3880,
    .dma_control_cell = 0x800b3884,
    .unhandled_count = 0x800b3888,
    .gpu_status_cell = 0x800b38a0,
    .line_counter_cell = 0x800b38a4,
    .end_lines = 0x800b38a8,
    .end_vblank = 0x800b38ac,
    .video_mode_word = 0x800b38b8,
    .vblank_slots = 0x800b38c8,
    .vblank_count = 0x800b38e8,
    .line_mode_cell = 0x800b38ec,
    .dma_irq_cell = 0x800b38f8,
    .dma_slots = 0x800b38fc,
    .dma_channel_cell = 0x800b391c,
    .fmt_stopped = 0x8008f19c,
    .fmt_unhandled = 0x8008f1b8,
    .msg_wait_timeout = 0x8008f1d8,
    .fmt_dma_error = 0x8008f1e8,
    .fmt_dma_channel = 0x8008f204,
    .gte_ra_save = 0x800b2788,
    .patch_ra_save = 0x800b6100,
    .patch_code = 0x8008a27c,
    .card_start_word = 0x800b3928,
};

const IntrLib kTaosIntrLib = {
    TA_CALL_SLOTS_OF(kTaosIntrLib)
    .resume_at = 0x80049f94,
    .vblank_callback_at = 0x8004a6f0,
    .vblank_setter_at = 0x8004a75c,
    .dma_dispatch_at = 0x8004a804,
    .dma_setter_at = 0x8004a984,
    .record = 0x80074634,
    .table_cell = 0x800756bc,
    .status_cell = 0x800756c0,
    .mask_cell = 0x800756c4,
    .dma_control_cell = 0x800756c8,
    .unhandled_count = 0x800756cc,
    .gpu_status_cell = 0x800756e4,
    .line_counter_cell = 0x800756e8,
    .end_lines = 0x800756ec,
    .end_vblank = 0x800756f0,
    .video_mode_word = 0x800756fc,
    .vblank_slots = 0x8007570c,
    .vblank_count = 0x8007572c,
    .line_mode_cell = 0x80075730,
    .dma_irq_cell = 0x8007573c,
    .dma_slots = 0x80075740,
    .dma_channel_cell = 0x80075760,
    .fmt_stopped = 0x8004d960,
    .fmt_unhandled = 0x8004d97c,
    .msg_wait_timeout = 0x8004d99c,
    .fmt_dma_error = 0x8004d9ac,
    .fmt_dma_channel = 0x8004d9c8,
    .gte_ra_save = 0x800745cc,
    .patch_ra_save = 0x80076f04,
    .patch_code = 0x80049d64,
    .card_start_word = 0x8007576c,
};

// tamenu links the layer's data block with tamain's layout, 0x36664 lower:
// every cell tamenu's code names (the table cell, the mask, GPU status and
// line counter cells, the last wait's readings, the video mode, the
// vertical-blank slots and count, the DMA register cell and slots, the card
// start word, the dispatcher's busy word in the record and its stack top)
// sits at that distance from tamain's, and the GTE start's save lies before
// the record as tamain's does. Its diagnostic texts are not known: the
// manager and the wait write lines of their own. The exception patch keeps
// ra itself.
const IntrLib kTamenuIntrLib = {
    TA_CALL_SLOTS_OF(kTamenuIntrLib)
    .resume_at = 0x8004e78c,
    .vblank_callback_at = 0x8004eee8,
    .vblank_setter_at = 0x8004ef54,
    .dma_dispatch_at = 0x8004effc,
    .dma_setter_at = 0x8004f17c,
    .record = 0x8007c18c,
    .table_cell = 0x8007d214,
    .status_cell = 0x8007d218,
    .mask_cell = 0x8007d21c,
    .dma_control_cell = 0x8007d220,
    .unhandled_count = 0x8007d224,
    .gpu_status_cell = 0x8007d23c,
    .line_counter_cell = 0x8007d240,
    .end_lines = 0x8007d244,
    .end_vblank = 0x8007d248,
    .video_mode_word = 0x8007d254,
    .vblank_slots = 0x8007d264,
    .vblank_count = 0x8007d284,
    .line_mode_cell = 0x8007d288,
    .dma_irq_cell = 0x8007d294,
    .dma_slots = 0x8007d298,
    .dma_channel_cell = 0x8007d2b8,
    .fmt_stopped = 0,
    .fmt_unhandled = 0,
    .msg_wait_timeout = 0,
    .fmt_dma_error = 0,
    .fmt_dma_channel = 0,
    .gte_ra_save = 0x8007c124,
    .patch_ra_save = 0,
    .patch_code = 0x8004e55c,
    .card_start_word = 0x8007d2c4,
};

const IntrLib kBootIntrLib = {
    TA_CALL_SLOTS_OF(kBootIntrLib)
    .resume_at = 0x8001d748,
    .vblank_callback_at = 0x8001dea4,
    .vblank_setter_at = 0x8001df10,
    .dma_dispatch_at = 0x8001dfb8,
    .dma_setter_at = 0x8001e138,
    .record = 0x80036c48,
    .table_cell = 0x80037cd0,
    .status_cell = 0x80037cd4,
    .mask_cell = 0x80037cd8,
    .dma_control_cell = 0x80037cdc,
    .unhandled_count = 0x80037ce0,
    .gpu_status_cell = 0x80037cf8,
    .line_counter_cell = 0x80037cfc,
    .end_lines = 0x80037d00,
    .end_vblank = 0x80037d04,
    .video_mode_word = 0x80037d10,
    .vblank_slots = 0x80037d20,
    .vblank_count = 0x80037d40,
    .line_mode_cell = 0x80037d44,
    .dma_irq_cell = 0x80037d50,
    .dma_slots = 0x80037d54,
    .dma_channel_cell = 0x80037d74,
    .fmt_stopped = 0x8001e9ec,
    .fmt_unhandled = 0x8001ea08,
    .msg_wait_timeout = 0x8001ea28,
    .fmt_dma_error = 0x8001ea38,
    .fmt_dma_channel = 0x8001ea54,
    .gte_ra_save = 0x80036be0,
    .patch_ra_save = 0x80038214,
    .patch_code = 0x8001d518,
    .card_start_word = 0,
};

// taend's cells lie 0x70D78 below tamain's (the record, the words from the
// table cell on); the GTE start's and the patch's return-address cells and
// the texts are its own. It has no memory-card library: no card word.
const IntrLib kTaendIntrLib = {
    TA_CALL_SLOTS_OF(kTaendIntrLib)
    .resume_at = 0x80022b74,
    .vblank_callback_at = 0x800232d0,
    .vblank_setter_at = 0x8002333c,
    .dma_dispatch_at = 0x800233e4,
    .dma_setter_at = 0x80023564,
    .record = 0x80041a78,
    .table_cell = 0x80042b00,
    .status_cell = 0x80042b04,
    .mask_cell = 0x80042b08,
    .dma_control_cell = 0x80042b0c,
    .unhandled_count = 0x80042b10,
    .gpu_status_cell = 0x80042b28,
    .line_counter_cell = 0x80042b2c,
    .end_lines = 0x80042b30,
    .end_vblank = 0x80042b34,
    .video_mode_word = 0x80042b40,
    .vblank_slots = 0x80042b50,
    .vblank_count = 0x80042b70,
    .line_mode_cell = 0x80042b74,
    .dma_irq_cell = 0x80042b80,
    .dma_slots = 0x80042b84,
    .dma_channel_cell = 0x80042ba4,
    .fmt_stopped = 0x80025c6c,
    .fmt_unhandled = 0x80025c88,
    .msg_wait_timeout = 0x80025ca8,
    .fmt_dma_error = 0x80025cb8,
    .fmt_dma_channel = 0x80025cd4,
    .gte_ra_save = 0x80041a10,
    .patch_ra_save = 0x80046750,
    .patch_code = 0x80022944,
    .card_start_word = 0,
};

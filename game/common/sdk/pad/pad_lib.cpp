// Each executable's copy of the controller library and the controller
// module: the addresses of their routines and their cells, after the call
// slots of their copies (generated). A cell given as 0 is not known yet; a
// copy that needs it stays pending until it is.
#include "game/common/sdk/pad/pad_lib.h"
#include "game/common/sdk/pad/pad_module.h"
#include "runtime/private_ram.h"

// The BIOS stub that clears memory (A 28h), each executable's own.
TA_ROLE(PadLib::bios_clear, tamain_8008b860, taos_8004b348, tamenu_8004f8a0, taend_800238f8, boot_8001e35c);
// The stubs of the copies that call the BIOS through them (tamain's and
// boot's copies make these calls inline).
TA_ROLE(PadLib::enter_critical, tamain_8008af70, taos_8004aa58, tamenu_8004f250, taend_800237a8, boot_8001e20c);
TA_ROLE(PadLib::leave_critical, tamain_8008af80, taos_8004aa68, tamenu_8004f260, taend_800237b8, boot_8001e21c);
TA_ROLE(PadLib::bios_unlink_irq, tamain_8008b2f0, taos_8004add8, tamenu_8004f320, taend_80023808, boot_8001e22c);
TA_ROLE(PadLib::bios_link_irq, tamain_8008b300, taos_8004ade8, tamenu_8004f330, taend_80023818, boot_8001e23c);
TA_ROLE(PadLib::bios_ack_mode, tamain_8008b310, taos_8004adf8, tamenu_8004f340, taend_80023828, boot_8001e24c);

const PadLib kTamainPadLib = {
    TA_CALL_SLOTS_OF(kTamainPadLib)
    .finish_at = 0x8007fac8,
    .reset_at = 0x8007fa60,
    .data_byte_at = 0x8007fbcc,
    .enables_at = 0x8007fc88,
    .port_code_at = 0x8007ff04,
    .port_record_at = 0x8007ff3c,
    .pre_transfer_at = 0x80081144,
    .seq_test_at = 0x80081570,
    .post_transfer_at = 0x80081244,
    .command_done_at = 0x8007fbbc,
    .driver_at = 0x800805bc,
    .irq_test_at = 0x80080554,
    .table_send_at = 0x80081898,
    .table_receive_at = 0x80081940,
    .align_send_at = 0x80081c1c,
    .align_receive_at = 0x80081c38,
    .bios_via_stubs = 0,
    .records = 0x800b5d4c,
    .ctrl_base_cell = 0x800b1ee8,
    .slots = 0x800b1f00,
    .vblank_hook = 0x800b1f28,
    .frame_hook_b = 0x800b1f2c,
    .frame_hook_a = 0x800b1f30,
    .records_cell = 0x800b1f34,
    .active = 0x800b1f38,
    .frame_hooks_on = 0x800b1f3c,
    .port = 0x800b1f40,
    .step = 0x800b1f44,
    .power = 0x800b1f48,
    .adapter_mode = 0x800b1f4c,
    .first_port = 0x800b1f50,
    .last_port = 0x800b1f54,
    .pending = 0x800b1f58,
    .irq_regs_cell = 0x800b1f60,
    .port_regs_cell = 0x800b1f64,
    .vblank_seen = 0x800b1f68,
    .bytes_left = 0x800b1f78,
    .data_reg_cell = 0x800b1f7c,
    .sub_prepare = 0x800b1f80,
    .steps = 0x800b1f84,
    .recv_logs = 0x800b5cbc,
    .xmit_logs = 0x800b5d04,
    .irq_element = 0x800b5f2c,
    .idle_frames = 0x800b5f3c,
    .copy_ptr = 0x800b5f4c,
    .timer_start = 0x800c4c20,
    .timer_limit = 0x800c4c24,
    .actuator_cases = 0x8008eac8,
    .actuator_first_case = 0x80080244,
    .data_first = 0,
    .data_end = 0,
};

// taos links the library with tamain's data layout: every cell the two
// executables are known to share sits at tamain's address less 0x3E43C
// (slots to port registers) or 0x3F200 (logs to the interrupt element), so
// the cells between them are taken at the same distance.
const PadLib kTaosPadLib = {
    TA_CALL_SLOTS_OF(kTaosPadLib)
    .finish_at = 0x8003dd64,
    .reset_at = 0x8003dcfc,
    .data_byte_at = 0x8003de68,
    .enables_at = 0x8003df24,
    .port_code_at = 0x8003e1a0,
    .port_record_at = 0x8003e1d8,
    .pre_transfer_at = 0x8003f3e0,
    .seq_test_at = 0x8003f80c,
    .post_transfer_at = 0x8003f4e0,
    .command_done_at = 0x8003de58,
    .driver_at = 0x8003e858,
    .irq_test_at = 0x8003e7f0,
    .table_send_at = 0x8003fb34,
    .table_receive_at = 0x8003fbdc,
    .align_send_at = 0x8003feb8,
    .align_receive_at = 0x8003fed4,
    .bios_via_stubs = 1,
    .records = 0x80076b4c,
    .ctrl_base_cell = 0x80073aac,
    .slots = 0x80073ac4,
    .vblank_hook = 0x80073aec,
    .frame_hook_b = 0x80073af0,
    .frame_hook_a = 0x80073af4,
    .records_cell = 0x80073af8,
    .active = 0x80073afc,
    .frame_hooks_on = 0x80073b00,
    .port = 0x80073b04,
    .step = 0x80073b08,
    .power = 0x80073b0c,
    .adapter_mode = 0x80073b10,
    .first_port = 0x80073b14,
    .last_port = 0x80073b18,
    .pending = 0x80073b1c,
    .irq_regs_cell = 0x80073b24,
    .port_regs_cell = 0x80073b28,
    .vblank_seen = 0x80073b2c,
    .bytes_left = 0x80073b3c,
    .data_reg_cell = 0x80073b40,
    .sub_prepare = 0x80073b44,
    .steps = 0x80073b48,
    .recv_logs = 0x80076abc,
    .xmit_logs = 0x80076b04,
    .irq_element = 0x80076d2c,
    .idle_frames = 0x80076d3c,
    .copy_ptr = 0x80076d4c,
    .timer_start = 0x8007ac40,
    .timer_limit = 0x8007ac44,
    // tamain keeps the table right after the sound driver's pan table, which
    // taos holds at the same distance from its pitch and volume tables
    .actuator_cases = 0x8004d170,
    .actuator_first_case = 0x8003e4e0,
    .data_first = 0,
    .data_end = 0,
};

// tamenu links the library's data block with tamain's layout, 0x368E4
// lower: the slots, the records' cell, the running flag, the served port,
// the step index, the pending counts, both register cells and the step
// table that tamenu's code names sit at that distance, so the cells between
// them are taken there too. The receive and transmit logs, the port records
// and the interrupt element lie 0x1A89C lower, and with them the idle-frame
// counts tamenu's driver keeps at 0x8009B6A0; the copy pointer follows at the
// same distance. The actuator query's case table is named by no cell: it is
// found in tamenu's data by its five case addresses.
const PadLib kTamenuPadLib = {
    TA_CALL_SLOTS_OF(kTamenuPadLib)
    .finish_at = 0x80041b74,
    .reset_at = 0x80041b0c,
    .data_byte_at = 0x80041c78,
    .enables_at = 0x80041d34,
    .port_code_at = 0x80041fb0,
    .port_record_at = 0x80041fe8,
    .pre_transfer_at = 0x800431f0,
    .seq_test_at = 0x8004361c,
    .post_transfer_at = 0x800432f0,
    .command_done_at = 0x80041c68,
    .driver_at = 0x80042668,
    .irq_test_at = 0x80042600,
    .table_send_at = 0x80043944,
    .table_receive_at = 0x800439ec,
    .align_send_at = 0x80043cc8,
    .align_receive_at = 0x80043ce4,
    .bios_via_stubs = 1,
    .records = 0x8009b4b0,
    .ctrl_base_cell = 0x8007b604,
    .slots = 0x8007b61c,
    .vblank_hook = 0x8007b644,
    .frame_hook_b = 0x8007b648,
    .frame_hook_a = 0x8007b64c,
    .records_cell = 0x8007b650,
    .active = 0x8007b654,
    .frame_hooks_on = 0x8007b658,
    .port = 0x8007b65c,
    .step = 0x8007b660,
    .power = 0x8007b664,
    .adapter_mode = 0x8007b668,
    .first_port = 0x8007b66c,
    .last_port = 0x8007b670,
    .pending = 0x8007b674,
    .irq_regs_cell = 0x8007b67c,
    .port_regs_cell = 0x8007b680,
    .vblank_seen = 0x8007b684,
    .bytes_left = 0x8007b694,
    .data_reg_cell = 0x8007b698,
    .sub_prepare = 0x8007b69c,
    .steps = 0x8007b6a0,
    .recv_logs = 0x8009b420,
    .xmit_logs = 0x8009b468,
    .irq_element = 0x8009b690,
    .idle_frames = 0x8009b6a0,
    .copy_ptr = 0x8009b6b0,
    .timer_start = 0x800a88c0,
    .timer_limit = 0x800a88c4,
    .actuator_cases = 0,
    // 0x80 into the query, as in tamain's and taos's copies
    .actuator_first_case = 0x800422f0,
    .data_first = 0x8004f8f0,
    .data_end = 0x8007d800,
};

// taend links the library's data block with tamain's layout, 0x70E74
// lower: the slots, the records' cell, the running flag and both register
// cells that taend's code names, and the three exchange hooks inside the
// slots, sit at that distance, so the cells between them are taken there
// too. The receive and transmit logs, the port records, the interrupt element
// and the idle-frame counts the install clears lie 0x6F990 lower, and the copy
// pointer with them (it ends below the graphics fill buffer). The exchange
// timer is taend's own. The actuator query's case table is named by no cell:
// it is found in taend's image by its five case addresses (the first 0x80
// into the query, as in the others).
const PadLib kTaendPadLib = {
    TA_CALL_SLOTS_OF(kTaendPadLib)
    .finish_at = 0x800174c4,
    .reset_at = 0x8001745c,
    .data_byte_at = 0x800175c8,
    .enables_at = 0x80017684,
    .port_code_at = 0x80017900,
    .port_record_at = 0x80017938,
    .pre_transfer_at = 0x80018b40,
    .seq_test_at = 0x80018f6c,
    .post_transfer_at = 0x80018c40,
    .command_done_at = 0x800175b8,
    .driver_at = 0x80017fb8,
    .irq_test_at = 0x80017f50,
    .table_send_at = 0x80019294,
    .table_receive_at = 0x8001933c,
    .align_send_at = 0x80019618,
    .align_receive_at = 0x80019634,
    .bios_via_stubs = 1,
    .records = 0x800463bc,
    .ctrl_base_cell = 0x80041074,
    .slots = 0x8004108c,
    .vblank_hook = 0x800410b4,
    .frame_hook_b = 0x800410b8,
    .frame_hook_a = 0x800410bc,
    .records_cell = 0x800410c0,
    .active = 0x800410c4,
    .frame_hooks_on = 0x800410c8,
    .port = 0x800410cc,
    .step = 0x800410d0,
    .power = 0x800410d4,
    .adapter_mode = 0x800410d8,
    .first_port = 0x800410dc,
    .last_port = 0x800410e0,
    .pending = 0x800410e4,
    .irq_regs_cell = 0x800410ec,
    .port_regs_cell = 0x800410f0,
    .vblank_seen = 0x800410f4,
    .bytes_left = 0x80041104,
    .data_reg_cell = 0x80041108,
    .sub_prepare = 0x8004110c,
    .steps = 0x80041110,
    .recv_logs = 0x8004632c,
    .xmit_logs = 0x80046374,
    .irq_element = 0x8004659c,
    .idle_frames = 0x800465ac,
    .copy_ptr = 0x800465bc,
    .timer_start = 0x8006ab60,
    .timer_limit = 0x8006ab64,
    .actuator_cases = 0,
    .actuator_first_case = 0x80017c40,
    .data_first = 0x80010000,
    .data_end = 0x80043000,
};

// boot links the library's data block with tamain's layout, 0x7BAC0 lower:
// the slots, the records' cell, the started flag and both register cells
// that boot's code names sit at that distance, and the block is as long (its
// five step words end where boot's C-library data begins, at the stack
// override). The receive and transmit logs lie right before the port records
// as in tamain's, 0x7DECC lower with the records and the interrupt element.
// From the element to the C library's guard word boot keeps 0x20 bytes less
// than tamain and taos, so the idle-frame counts and the copy pointer there
// have no known place. Only the library's driver, interrupt set-up and table
// receive touch them, and they lie in cleared data in every executable where
// they are known: boot's are kept in the run time's private RAM. boot links
// no actuator alignment routines.
const PadLib kBootPadLib = {
    TA_CALL_SLOTS_OF(kBootPadLib)
    .finish_at = 0x800135e8,
    .reset_at = 0x80013580,
    .data_byte_at = 0x800136ec,
    .enables_at = 0x800137a8,
    .port_code_at = 0x80013a24,
    .port_record_at = 0x80013a5c,
    .pre_transfer_at = 0x80014c64,
    .seq_test_at = 0x80015090,
    .post_transfer_at = 0x80014d64,
    .command_done_at = 0x800136dc,
    .driver_at = 0x800140dc,
    .irq_test_at = 0x80014074,
    .table_send_at = 0x800153b8,
    .table_receive_at = 0x80015460,
    .align_send_at = 0,
    .align_receive_at = 0,
    .bios_via_stubs = 0,
    .records = 0x80037e80,
    .ctrl_base_cell = 0x80036428,
    .slots = 0x80036440,
    .vblank_hook = 0x80036468,
    .frame_hook_b = 0x8003646c,
    .frame_hook_a = 0x80036470,
    .records_cell = 0x80036474,
    .active = 0x80036478,
    .frame_hooks_on = 0x8003647c,
    .port = 0x80036480,
    .step = 0x80036484,
    .power = 0x80036488,
    .adapter_mode = 0x8003648c,
    .first_port = 0x80036490,
    .last_port = 0x80036494,
    .pending = 0x80036498,
    .irq_regs_cell = 0x800364a0,
    .port_regs_cell = 0x800364a4,
    .vblank_seen = 0x800364a8,
    .bytes_left = 0x800364b8,
    .data_reg_cell = 0x800364bc,
    .sub_prepare = 0x800364c0,
    .steps = 0x800364c4,
    .recv_logs = 0x80037df0,
    .xmit_logs = 0x80037e38,
    .irq_element = 0x80038060,
    .idle_frames = kPrivateBootPadIdle,
    .copy_ptr = kPrivateBootPadCopyPtr,
    .timer_start = 0x800a4370,
    .timer_limit = 0x800a4374,
    .actuator_cases = 0,
    .actuator_first_case = 0,
    .data_first = 0,
    .data_end = 0,
};

const PadModule kTamainPadModule = {
    TA_CALL_SLOTS_OF(kTamainPadModule)
    .pad = &kTamainPadLib,
    .clib = &kTamainCLib,
    .state = 0x800c0ac0,
    .buffers = 0x800c0b20,
    .copy = 0x800c0ba0,
    .align_table = 0x800b1ae0,
    .repeat_default = 0x800b1ad0,
    .first_pad = 0,
};

const PadModule kTaosPadModule = {
    TA_CALL_SLOTS_OF(kTaosPadModule)
    .pad = &kTaosPadLib,
    .clib = &kTaosCLib,
    .state = 0x8007aae0,
    .buffers = 0x8007ab40,
    .copy = 0x8007abc0,
    // in tamain the table follows the card layer's cells, which taos keeps
    // at the same distance from the button-repeat default as tamain does
    .align_table = 0x800737d4,
    .repeat_default = 0x800737c4,
    .first_pad = 0x80075790,
};

// tamenu's controller state, buffers and their copy are its own; the
// alignment table and the button-repeat default keep tamain's distance from
// the card layer's cells (the selected card and its raw flags), which tamenu
// keeps 0x364E8 below tamain's.
const PadModule kTamenuPadModule = {
    TA_CALL_SLOTS_OF(kTamenuPadModule)
    .pad = &kTamenuPadLib,
    .clib = &kTamenuCLib,
    .state = 0x800a8860,
    .buffers = 0x800a8750,
    .copy = 0x800a87d0,
    .align_table = 0x8007b5f8,
    .repeat_default = 0x8007b5e8,
    .first_pad = 0,
};

// taend: the frame's copy of the receive buffers is given, and the exchange
// timer right after it as in taos; the state and the buffers lie before the
// copy at taos's distances, the distance both given cells keep from taos's.
// The button-repeat default is given; the alignment table is not known (taend
// asks for no actuator output, so nothing reads it).
const PadModule kTaendPadModule = {
    TA_CALL_SLOTS_OF(kTaendPadModule)
    .pad = &kTaendPadLib,
    .clib = &kTaendCLib,
    .state = 0x8006aa00,
    .buffers = 0x8006aa60,
    .copy = 0x8006aae0,
    .align_table = 0,
    .repeat_default = 0x80040da8,
    .first_pad = 0x80042be0,
};

// boot links the module's start and stop alone. The state the start clears
// and the two receive buffers it hands the library have no known place in
// boot's data; nothing in boot reads them (it has no frame update), only the
// start and the library's driver write them, and they lie in cleared data
// wherever they are known: boot's are kept in the run time's private RAM.
const PadModule kBootPadModule = {
    TA_CALL_SLOTS_OF(kBootPadModule)
    .pad = &kBootPadLib,
    .clib = &kBootCLib,
    .state = kPrivateBootPadState,
    .buffers = kPrivateBootPadBuffers,
    .copy = 0,
    .align_table = 0,
    .repeat_default = 0,
    .first_pad = 0,
};

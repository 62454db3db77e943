// Each executable's copy of the C library: its cells, constants and the
// addresses it passes, after the call slots of its copies of the routines
// (generated from the TA_COPIES and TA_LIB_COPIES lines). A cell given as 0
// is not known yet; a copy of a routine that needs it stays pending until it is.
#include "game/common/sdk/clib/clib.h"
#include "runtime/private_ram.h"

const CLib kTamainCLib = {
    TA_CALL_SLOTS_OF(kTamainCLib)
    .a06_stub = 0x80083150,
    .exit_list_at = 0x800829d0,
    .engine_at = 0x8007ca1c,
    .buf_putc_at = 0x8007d31c,
    .exit_list = 0x801fb74c,
    .ctor_list = 0x801fb740,
    .ctors_done = 0x800b5f7c,
    .heap_start = 0x800b1af0,
    .heap_size = 0x800b1aec,
    .stack_top = 0x8008f218,
    .stack_size = 0x800b1b90,
    .start_flag = 0x800b1b94,
    .start_byte = 0x800c0c20,
    .image_end = 0x801fb760,
    .print_pos = 0x800b5608,
    .flag_table = 0x8008e408,
    .conv_table = 0x8008e450,
    .form_table = 0x8008e520,
    .hex_lower = 0x8008e3e0,
    .hex_upper = 0x8008e3f4,
    .pow10_table = 0x800b1af8,
    .file_error = 0x800b1af4,
    .cwd = 0x800b1b98,
    .settings_list = 0x800c0c64,
    .bit_lengths = 0x8008eae8,
    .div_zero_break = 0x80082cac,
};

const CLib kTaosCLib = {
    TA_CALL_SLOTS_OF(kTaosCLib)
    .a06_stub = 0x800422a8,
    .exit_list_at = 0x80040c6c,
    .engine_at = 0x80041960,
    .buf_putc_at = 0x800422dc,
    // the exit list follows the constructor list as in tamain's and tamenu's
    // data, whose lists lie at the same distance from each other
    .exit_list = 0x801b176c,
    .ctor_list = 0x801b1760,
    .ctors_done = 0x80076d7c,
    .heap_start = 0x80073b74,
    .heap_size = 0x80073b70,
    .stack_top = 0x8004d9dc,
    .stack_size = 0x80073c14,
    .start_flag = 0x80073c18,
    .start_byte = 0x801b1770,
    .image_end = 0x801b5780,
    .print_pos = 0x80076d80,
    .flag_table = 0,  // the format tables are found in the image (printf.cpp)
    .conv_table = 0,
    .form_table = 0,
    .hex_lower = 0,
    .hex_upper = 0,
    .pow10_table = 0,
    .file_error = 0x80073b78,
    .cwd = 0x80073c1c,
    .settings_list = 0x801b17b4,  // its game data file (0x801b1770) + 0x44
    .bit_lengths = 0,
    .div_zero_break = 0,
};

// tamenu: its C-library data follows the override word as in the others
// (heap size, heap start, error code), the error code given, and the stack
// reserve right after it as in boot: no powers of ten between them, so the
// format engine finds those in its image, and the other tables beside the
// given flag table. The exit list follows the constructor list as in
// tamain's data; the division finds no bit-length table and counts the bits.
const CLib kTamenuCLib = {
    TA_CALL_SLOTS_OF(kTamenuCLib)
    .a06_stub = 0x80045db8,
    .exit_list_at = 0x80044a7c,
    .engine_at = 0x800467c8,
    .buf_putc_at = 0x80045eb4,
    .exit_list = 0x800a88d4,
    .ctor_list = 0x800a88c8,
    .ctors_done = 0x8009b6e0,
    .heap_start = 0x8007b6cc,
    .heap_size = 0x8007b6c8,
    .stack_top = kTamenuEntryStack,
    .stack_size = 0x8007b6d4,
    .start_flag = 0x8007b6d8,
    .start_byte = 0x800a88e0,
    .image_end = 0x800aca90,
    .print_pos = 0x8009b6e4,
    .flag_table = 0x80055f2c,
    .conv_table = 0,  // found beside the flag table (printf.cpp)
    .form_table = 0,
    .hex_lower = 0,
    .hex_upper = 0,
    .pow10_table = 0,
    .file_error = 0x8007b6d0,
    .cwd = 0x8007b774,
    .settings_list = 0x800a8924,  // its game data file (0x800a88e0) + 0x44
    .bit_lengths = 0,
    .div_zero_break = 0x80044d58,
};

// taend: its heap cells follow the pattern of every other copy (heap size,
// heap start, error code, one word apart), the heap start and the error code
// given, so the heap size lies right before the start. taend keeps no
// constructor or exit list (tamain's and tamenu's lie in zero blocks that are
// cleared just before they run): the run-time bodies run nothing for a list
// address of 0.
const CLib kTaendCLib = {
    TA_CALL_SLOTS_OF(kTaendCLib)
    .a06_stub = 0x8001e850,
    .exit_list_at = 0x8001d22c,
    .engine_at = 0,
    .buf_putc_at = 0,
    .exit_list = 0,
    .ctor_list = 0,
    .ctors_done = 0x8004671c,
    .heap_start = 0x8004129c,
    .heap_size = 0x80041298,
    .stack_top = 0x80025ce8,
    .stack_size = 0x80025d30,
    .start_flag = 0x8004133c,
    .start_byte = 0x8006ad00,
    .image_end = 0x8006ed30,
    .print_pos = 0,
    .flag_table = 0,
    .conv_table = 0,
    .form_table = 0,
    .hex_lower = 0,
    .hex_upper = 0,
    .pow10_table = 0,
    .file_error = 0x800412a0,
    .cwd = 0x80041340,
    .settings_list = 0x8006ad44,  // its game data file (0x8006ad00) + 0x44
    .bit_lengths = 0,
    .div_zero_break = 0,
};

// boot's C-library data follows the stack override word as tamain's and
// taos's do (override, heap size, heap start, error code), without the
// powers-of-ten table that both keep before the stack reserve: boot links no
// number formatting, and its override and reserve, both known, lie exactly
// those four words apart. Its constructor and exit lists have no known
// place: they lie in the run time's private RAM, where they read as empty,
// as each executable's own do (they lie in the data its entry clears, and no
// code writes them).
const CLib kBootCLib = {
    TA_CALL_SLOTS_OF(kBootCLib)
    .a06_stub = 0x80016898,
    .exit_list_at = 0x80016100,
    .engine_at = 0,
    .buf_putc_at = 0,
    .exit_list = kPrivateBootCrtLists + 12,
    .ctor_list = kPrivateBootCrtLists,
    .ctors_done = 0x80038090,
    .heap_start = 0x800364e0,
    .heap_size = 0x800364dc,
    .stack_top = 0x8001ea68,
    .stack_size = 0x800364e8,
    .start_flag = 0x800364ec,
    .start_byte = 0x800a4390,
    .image_end = 0x800a8540,
    .print_pos = 0,
    .flag_table = 0,
    .conv_table = 0,
    .form_table = 0,
    .hex_lower = 0,
    .hex_upper = 0,
    .pow10_table = 0,
    .file_error = 0x800364e4,
    .cwd = 0x800364f0,
    .settings_list = 0,
    .bit_lengths = 0,
    .div_zero_break = 0,
};

// Each executable's copy of the maths library: its tables, and its copies of
// the routines of other libraries that the maths routines call.
#include "game/common/math_lib.h"

// Declared ahead because the records below take the addresses of these slots.
TA_SLOT_DECL(tamain_8008b840);
TA_SLOT_DECL(tamain_80082afc);
TA_SLOT_DECL(tamain_80082b18);
TA_SLOT_DECL(tamenu_80044ba8);

// The octant masks are one byte each, so the bases start 8 bytes after them: 0x800999c4 + 8 =
// 0x800999cc.
const MathLib kTamainMathLib = {
    TA_CALL_SLOTS_OF(kTamainMathLib)
    .clib = &kTamainCLib,
    .print_stub = &ta_slot_tamain_8008b840,
    .negate64 = &ta_slot_tamain_80082afc,
    .divide64u = &ta_slot_tamain_80082b18,
    .div_zero_text = 0x8008b924,
    .sine_table = 0x80094280,
    .arcsine_table = 0x800ad9f8,
    .test_table = 0x800974cc,
    .atan_table = 0x800af9fc,
    .octant_base = 0x800999cc,
    .octant_mask = 0x800999c4,
};

// A null slot or a 0 address marks an entry without a value for this executable; a routine that
// needs one cannot run on this record.
const MathLib kTaosMathLib = {
    TA_CALL_SLOTS_OF(kTaosMathLib)
    .clib = &kTaosCLib,
    .print_stub = nullptr,
    .negate64 = nullptr,
    .divide64u = nullptr,
    .div_zero_text = 0,
    .sine_table = 0x8004fc10,
    .arcsine_table = 0x8006f750,
    .test_table = 0x8006d734,
    .atan_table = 0,
    .octant_base = 0,
    .octant_mask = 0,
};

// Of the division's helpers only the negation is set, and the table addresses are all 0.
const MathLib kTamenuMathLib = {
    TA_CALL_SLOTS_OF(kTamenuMathLib)
    .clib = &kTamenuCLib,
    .print_stub = nullptr,
    .negate64 = &ta_slot_tamenu_80044ba8,
    .divide64u = nullptr,
    .div_zero_text = 0,
    .sine_table = 0,
    .arcsine_table = 0,
    .test_table = 0,
    .atan_table = 0,
    .octant_base = 0,
    .octant_mask = 0,
};

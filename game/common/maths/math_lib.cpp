// Each executable's copy of the maths library: its tables and its C library.
// The BIOS print stub and the compiler's 64-bit helpers it calls are roles of
// its own (TA_ROLE lines beside the division).
#include "game/common/maths/math_lib.h"
#include "game/common/maths/sine_tables.h"

const MathLib kTamainMathLib = {
    TA_CALL_SLOTS_OF(kTamainMathLib)
    .clib = &kTamainCLib,
    .div_zero_text = 0x8008b924,
    .sine_table = kSineTable,
    .arcsine_table = 0x800ad9f8,
    .test_table = kFacingSine,
    .atan_table = 0x800af9fc,
    .octant_base = 0x800999cc,
    .octant_mask = 0x800999c4,
    .search_first = 0,
    .search_end = 0,
};

// taos's and tamenu's arc-tangent and octant tables have no known place:
// they are found in their images by their contents (the arc-tangent table
// rising by steps of 0 or 1 from 0 to the eighth of a turn, the octant block
// the masks and bases of the eight octants, as in tamain's data).
const MathLib kTaosMathLib = {
    TA_CALL_SLOTS_OF(kTaosMathLib)
    .clib = &kTaosCLib,
    .div_zero_text = 0,
    .sine_table = 0x8004fc10,
    .arcsine_table = 0x8006f750,
    .test_table = 0x8006d734,
    .atan_table = 0,
    .octant_base = 0,
    .octant_mask = 0,
    .search_first = 0x80010000,
    .search_end = 0x80075778,
};

const MathLib kTamenuMathLib = {
    TA_CALL_SLOTS_OF(kTamenuMathLib)
    .clib = &kTamenuCLib,
    .div_zero_text = 0,  // not known: the division writes a line of its own
    .sine_table = kTamenuSineTable,
    .arcsine_table = 0x80077578,
    .test_table = 0x800754f8,
    .atan_table = 0,
    .octant_base = 0,
    .octant_mask = 0,
    .search_first = 0x80010000,
    .search_end = 0x8007d800,
};

// The game's fixed-point maths and GTE helpers as each executable links
// them: the same code at each executable's addresses, reading its own
// tables and calling its own copies. A routine whose copies differ in those
// is one body in namespace math taking the executable's MathLib.
#pragma once

#include "game/calls_MathLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

struct MathLib {
  TA_CALL_SLOTS(MathLib)

  const CLib* clib;  // the executable's C library: the memory fill

  // Texts and tables of its data (0: not known yet; a copy that reads it
  // stays pending until it is).
  uint32_t div_zero_text;  // diagnostic of a 64-bit division by zero
  uint32_t sine_table;     // int16 x 5,120: sines in 4.12, the cosine 1,024 entries on
  uint32_t arcsine_table;  // int16 x 4,096: angle of the sine i
  uint32_t test_table;     // int16 x 4,096: 0 marks the degenerate angle extraction
  uint32_t atan_table;     // int16 x 4,097: angle of the ratio r / 4,096
  uint32_t octant_base;    // int16 x 8: base angle per octant
  uint32_t octant_mask;    // int8 x 8: mask per octant, the bases right behind

  // Where an arc-tangent or octant table that the record gives as 0 is found
  // by its contents: the executable's image up to its cleared block.
  uint32_t search_first;
  uint32_t search_end;
};

// The angle whose sine is x (4.12; 4,096 units a turn): a quarter turn
// either way past +-1, else the arcsine table's entry |x|, negated for a
// negative x and kept to 16 bits.
inline int32_t arcsine_of(const MathLib& lib, int32_t x) {
  if (x <= -4096) return -1024;
  if (x >= 4096) return 1024;
  if (x >= 0) return int16_t(lhu(lib.arcsine_table + 2 * uint32_t(x)));
  return int16_t(0 - lhu(lib.arcsine_table + 2 * uint32_t(-x)));
}

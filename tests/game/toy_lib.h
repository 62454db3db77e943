// A small library of the tests' own, linked by two test executables
// (testexe and testexf): a second record type beside the C library's, with
// copies that differ only in their record.
#pragma once

#include "runtime/guest.h"
#include "testmod/calls_ToyLib.h"  // generated from this folder's sources

struct ToyLib {
  TA_CALL_SLOTS(ToyLib)
  uint32_t counter;  // word the library counts in
};

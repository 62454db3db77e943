// The console's C library and C run time as each executable links them:
// the same code at each executable's own addresses, with its own cells.
// A routine whose copies differ only in these is written once in namespace
// clib, taking the executable's CLib, and the build writes each executable's
// entry point (runtime/guest.h, TA_LIB_COPIES).
#pragma once

#include "game/calls_CLib.h"  // generated: the call slots and the records' names
#include "runtime/guest.h"

// word: the stack tamenu's entry found (or the preset one it took), its
// CLib's stack top: the top of its heap and the stack it hands the next
// executable.
constexpr uint32_t kTamenuEntryStack = 0x8005674c;

struct CLib {
  // This executable's copy of each routine of the library, as call slots:
  // one per body (named after it) and per TA_COPIES(CLib::role, ...) line.
  TA_CALL_SLOTS(CLib)

  // MIPS addresses this executable's code passes or reports.
  uint32_t a06_stub;      // the BIOS exit stub
  uint32_t exit_list_at;  // the exit-list routine (its call returns at +0x34)
  uint32_t engine_at;     // the format engine (its handlers lie at fixed offsets in it)
  uint32_t buf_putc_at;   // the output routine of the buffer print

  // Cells and constants.
  uint32_t exit_list;      // exit functions, ended by 0
  uint32_t ctor_list;      // constructor count (or -1), then their addresses
  uint32_t ctors_done;     // set once the constructors were started
  uint32_t heap_start;     // first block header, 0: no heap
  uint32_t heap_size;      // size given to the initialiser
  uint32_t stack_top;      // stack pointer found at entry
  uint32_t stack_size;     // bytes reserved below it
  uint32_t start_flag;     // word set to 1 at start
  uint32_t start_byte;     // byte cleared at start (first byte of the game data file)
  uint32_t image_end;      // end of the executable's image: where the heap begins
  uint32_t print_pos;      // write position of the buffer print
  uint32_t flag_table;     // format engine: flag handlers for 0x20..0x30 (0: found in the image)
  uint32_t conv_table;     // conversion handlers for 'E'..'x'
  uint32_t form_table;     // integer forms for 'X'..'x'
  uint32_t hex_lower;      // digit characters for 'x'
  uint32_t hex_upper;      // digit characters otherwise
  uint32_t pow10_table;    // 10^18 .. 10^0, 64-bit, low word first
  uint32_t file_error;     // last error code of the C library
  uint32_t cwd;            // current directory text
  uint32_t settings_list;  // word holding the address of the first setting string

  // The compiler's unsigned 64-bit division.
  uint32_t bit_lengths;     // 256 bytes: significant bits of each byte value (0: none, counted)
  uint32_t div_zero_break;  // the trap its zero divisor reaches
};

// HeapBlock, the 16-byte header in front of every heap block's data.
constexpr uint32_t kBlockPrev = 0;
constexpr uint32_t kBlockNext = 4;
constexpr uint32_t kBlockSize = 8;
constexpr uint32_t kBlockFlags = 12;  // bit 0: allocated
constexpr uint32_t kBlockHeader = 16;

// Error codes of file_error.
constexpr uint32_t kErrIo = 5;
constexpr uint32_t kErrNoMem = 12;
constexpr uint32_t kErrInval = 22;
constexpr uint32_t kErrRange = 34;
constexpr uint32_t kErrNameTooLong = 78;


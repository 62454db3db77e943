// The car data routines as each executable links them: the load and
// preparation of the car data block, the searches for a car's set-up record,
// the parameter block's assembly from a garage record and the part records,
// and the part record look-ups. The assembly's tables and its two jump
// tables are the executable's data, read at each use; the record names the
// code address of each case so that a table word is matched to its action.
#pragma once

#include "game/calls_CarDataLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/game_data_lib.h"
#include "runtime/guest.h"

#include <array>

// The actions of the assembly table's kinds, in the order of
// CarDataLib::action_at (the action jump table says which kind runs which).
enum CarAssemblyAction : uint32_t {
  kAsmWholeRecord,   // the part record is the whole parameter block
  kAsmListOnly,      // only the entry's copy list
  kAsmRevShift,      // the record's byte +18 added to every engine speed
  kAsmSetting0,      // the garage record's setting 0 pair
  kAsmGearing,       // the garage record's ratios of gears 1 to 7 and the final drive
  kAsmEngineBank2,   // the record's +20, the second engine-sound bank
  kAsmSetting1,      // setting 1's pair
  kAsmSetting2First,
  kAsmSetting2Second,
  kAsmSettings,      // settings 3 to 9 and their pairs
  kAsmBoost,         // the maximum boost and the fixed boost list
  kAsmEnd,           // no later entry is processed
  kAsmActions,
};
constexpr uint32_t kAsmKinds = 13;  // the action jump table's words: kinds 0 to 12

// The copy kinds' actions of a PartCopyList, in the order of
// CarDataLib::copy_at.
enum PartCopyAction : uint32_t {
  kPartCopy1,
  kPartCopy2,
  kPartCopy4,
  kPartCopy6,
  kPartCopy12,
  kPartCopy13,
  kPartCopy17,
  kPartCopy19,
  kPartCopySubA,     // a sub-record of section 36 through its list
  kPartCopySubB,     // a sub-record of section 37
  kPartCopyNothing,
  kPartCopyActions,
};
constexpr uint32_t kPartCopyKinds = 11;  // the copy-kind jump table's words: kinds 0 to 10

// ParameterAssemblyTable entry (8 bytes), read until a kind of 0.
constexpr uint32_t kAsmEntryKind = 0;     // uint16
constexpr uint32_t kAsmEntrySection = 2;  // int16 section of the car data block
constexpr uint32_t kAsmEntryList = 4;     // word: its PartCopyList
constexpr uint32_t kAsmEntrySize = 8;
constexpr uint32_t kAsmKindCarNumber = 2;  // its part number counts only bits 0-11

// PartCopyWord: destination offset, source offset, kind, operation; a
// PartCopyList is a run of them ended by a zero word.
constexpr uint32_t kPartCopyOffsetMask = 0x3FF;
constexpr uint32_t kPartCopySourceShift = 10;
constexpr uint32_t kPartCopyKindShift = 20;
constexpr uint32_t kPartCopyKindMask = 0xF;
constexpr uint32_t kPartCopyOpShift = 24;
constexpr uint32_t kPartCopyOpCopy = 1;  // any other operation scales by the source's percentage

struct CarDataLib {
  // This executable's copy of each routine (generated).
  TA_CALL_SLOTS(CarDataLib)

  const GameDataLib* game_data;  // the GameDataFile and its setting, the file layer
  const CLib* clib;              // string compare and copy, setting items, memory copy

  // The car data file's setting (its value: the name, then the unpacked
  // size) and the buffer the name is copied to.
  uint32_t file_key;
  uint32_t name_buffer;

  // The parameter assembly's data.
  uint32_t assembly_table;  // AssemblyEntry list
  uint32_t action_cases;    // kAsmKinds code addresses, by kind
  uint32_t boost_list;      // the PartCopyList the boost action runs
  uint32_t copy_cases;      // kPartCopyKinds code addresses, by copy kind
  uint32_t sub_list_a;      // the PartCopyList of section 36's sub-records
  uint32_t sub_list_b;      // and of section 37's
  std::array<uint32_t, kAsmActions> action_at;     // this executable's code of each action
  std::array<uint32_t, kPartCopyActions> copy_at;  // and of each copy action

  // Part record look-ups: per section the byte offset of a record's car
  // number (int16), per part category the uint16 offset of its run of part
  // bits in the career state.
  uint32_t car_number_offsets;
  uint32_t part_bit_offsets;
};

// The car parameter block's assembly: for each entry of the executable's
// assembly table the garage record's part number selects a record of the
// entry's section, the entry's action copies fixed fields and settings, and
// its copy list copies or scales fields of the part record (and of the
// sub-records it names) into the block. The actions and copy kinds are
// reached through the executable's jump tables, read at each use.
//
// The part numbers and sub-record indices come from the player's card and
// the disc: one that is not a record of its section is taken as no part
// (one log line) rather than reading past the section or before it.
#include "game/common/cars/car_data.h"
#include "game/common/cars/car_data_lib.h"
#include "game/common/cars/car_params.h"
#include "game/common/cars/garage_car.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kRevShift = 18;           // part record byte: hundreds of rpm added
constexpr uint32_t kSecondEngineBank = 20;  // part record uint16

// Whether n is a record of section s: 1 to its count.
bool is_record(uint32_t s, int32_t n) { return n >= 1 && uint32_t(n) <= lhu(s + kCarSectionCount); }

// The index of a case address among the executable's, or their count.
template <size_t N>
uint32_t case_of(const std::array<uint32_t, N>& known, uint32_t target) {
  for (uint32_t k = 0; k < N; ++k)
    if (known[k] == target) return k;
  return N;
}

constexpr uint32_t garage_first(uint32_t setting) { return kGarageSettings + setting; }
constexpr uint32_t garage_second(uint32_t setting) { return kGarageSettingsSecond + setting; }

// The settings action's fourteen bytes, in the order it copies them.
struct ByteCopy {
  uint32_t block, garage;
};
constexpr ByteCopy kSettingCopies[] = {
    {kCarParamSetting4, garage_first(4)},
    {kCarParamSetting3, garage_first(3)},
    {kCarParamSettingsFirst + kCarParamGroupSetting5, garage_first(5)},
    {kCarParamSettingsFirst + kCarParamGroupSetting6, garage_first(6)},
    {kCarParamSettingsFirst + kCarParamGroupSetting7, garage_first(7)},
    {kCarParamSettingsFirst + kCarParamGroupSetting8, garage_first(8)},
    {kCarParamSettingsFirst + kCarParamGroupSetting9, garage_first(9)},
    {kCarParamSetting4 + 1, garage_second(4)},
    {kCarParamSetting3 + 1, garage_second(3)},
    {kCarParamSettingsSecond + kCarParamGroupSetting5, garage_second(5)},
    {kCarParamSettingsSecond + kCarParamGroupSetting6, garage_second(6)},
    {kCarParamSettingsSecond + kCarParamGroupSetting7, garage_second(7)},
    {kCarParamSettingsSecond + kCarParamGroupSetting8, garage_second(8)},
    {kCarParamSettingsSecond + kCarParamGroupSetting9, garage_second(9)},
};

void copy_byte(uint32_t to, uint32_t from) { sb(to, lbu(from)); }

}  // namespace

namespace car_data {

// a whole parameter block (386 bytes) copied from a1 to a0
void copy_block(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.clib->memcpy, cpu->a0(), cpu->a1(), kCarParamSize);
  f.leave();
}
TA_LIB_COPIES(car_data::copy_block, tamain_8006b878, tamenu_80031630);

// runs the PartCopyList a2 from the source record a1 into the parameter
// block a0: copies by kind, or scales the destination by the source byte's
// percentage; a sub-record kind runs the sub-record's own list (the car
// data block a3 holds the sub-records)
void copy_list(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t block = cpu->a0(), from = cpu->a1(), list = cpu->a2(), data = cpu->a3();
  auto sub_record = [&](uint32_t src, uint32_t section, uint32_t sub_list) {
    uint32_t s = car_section(data, section);
    int32_t j = int16_t(lhu(src));
    if (is_record(s, j))
      lib_call(cpu, lib.copy_list, block, car_record(s, uint32_t(j)), sub_list, data);
    else
      rt_log(0, "car data: copy list %08x names record %d of section %u, which has %u; skipped", list, j,
             section, lhu(s + kCarSectionCount));
  };
  auto copy = [&](uint32_t dst, uint32_t src, uint32_t n) { lib_call(cpu, lib.clib->memcpy, dst, src, n); };
  for (uint32_t at = list, w = lw(at); w != 0; w = lw(at += 4)) {
    uint32_t dst = block + (w & kPartCopyOffsetMask);
    uint32_t src = from + ((w >> kPartCopySourceShift) & kPartCopyOffsetMask);
    uint32_t kind = (w >> kPartCopyKindShift) & kPartCopyKindMask;
    if ((w >> kPartCopyOpShift) != kPartCopyOpCopy) {
      uint32_t percent = lbu(src);
      if (kind != 0)
        sh(dst, lhu(dst) * percent / 100);
      else
        sb(dst, lbu(dst) * percent / 100);
    } else if (kind < kPartCopyKinds) {
      uint32_t target = lw(lib.copy_cases + 4 * kind);
      switch (case_of(lib.copy_at, target)) {
        case kPartCopy1: copy_byte(dst, src); break;
        case kPartCopy2: sh(dst, lhu(src)); break;
        case kPartCopy4: sw(dst, lw(src)); break;
        case kPartCopy6: copy(dst, src, 6); break;
        case kPartCopy12: copy(dst, src, 12); break;
        case kPartCopy13: copy(dst, src, 13); break;
        case kPartCopy17: copy(dst, src, 17); break;
        case kPartCopy19: copy(dst, src, 19); break;
        case kPartCopySubA: sub_record(src, kCarSectionSubRecordsA, lib.sub_list_a); break;
        case kPartCopySubB: sub_record(src, kCarSectionSubRecordsB, lib.sub_list_b); break;
        case kPartCopyNothing: break;
        default:
          f.leave();
          rt_jump(cpu, target);
          return;
      }
    }
    loop_edge(cpu, 14, 0x8006b898);
  }
  f.leave();
}
TA_LIB_COPIES(car_data::copy_list, tamain_8006b898, tamenu_80031650);

// assembles the parameter block a0 from the garage record a1 and the car
// data block a2, one assembly table entry per part number of the record
void assemble(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t block = cpu->a0(), garage = cpu->a1(), data = cpu->a2();
  uint32_t part_at = garage + kGarageParts;
  for (uint32_t e = lib.assembly_table, i = 0; lhu(e + kAsmEntryKind) != 0; e += kAsmEntrySize, part_at += 2, ++i) {
    uint32_t part = lhu(part_at), kind = lhu(e + kAsmEntryKind);
    if (part != 0 && kind < kAsmKinds) {
      if (kind == kAsmKindCarNumber) part &= kGarageCarNumberMask;
      int32_t section = int16_t(lhu(e + kAsmEntrySection));
      uint32_t s = car_section(data, uint32_t(section));
      if (!is_record(s, int32_t(part))) {
        rt_log(0, "car data: assembly entry %u names record %u of section %d, which has %u; skipped", i, part,
               section, lhu(s + kCarSectionCount));
      } else {
        uint32_t rec = car_record(s, part);
        uint32_t target = lw(lib.action_cases + 4 * kind);
        bool runs_list = true;
        switch (case_of(lib.action_at, target)) {
          case kAsmWholeRecord:
            lib_call(cpu, lib.copy_block, block, rec);
            runs_list = false;
            break;
          case kAsmListOnly: break;
          case kAsmRevShift: {
            uint32_t r = lbu(rec + kRevShift);
            for (uint32_t k = 0; k < kCarParamCurvePoints; ++k)
              sb(block + kCarParamCurveSpeeds + k, lbu(block + kCarParamCurveSpeeds + k) + r);
            sb(block + kCarParamRevLimit, lbu(block + kCarParamRevLimit) + r);
            sb(block + kCarParamShiftUp, lbu(block + kCarParamShiftUp) + r);
            break;
          }
          case kAsmSetting0:
            copy_byte(block + kCarParamSetting0, garage + garage_first(0));
            copy_byte(block + kCarParamSetting0 + 1, garage + garage_second(0));
            runs_list = false;
            break;
          case kAsmGearing:
            for (uint32_t k = 0; k < kGarageGearBytes; ++k)
              copy_byte(block + kCarParamGearOne + k, garage + kGarageGearRatios + k);
            break;
          case kAsmEngineBank2: sh(block + kCarParamEngineBank2, lhu(rec + kSecondEngineBank)); break;
          case kAsmSetting1:
            copy_byte(block + kCarParamSetting1, garage + garage_first(1));
            copy_byte(block + kCarParamSetting1 + 1, garage + garage_second(1));
            break;
          case kAsmSetting2First:
            copy_byte(block + kCarParamSettingsFirst + kCarParamGroupSetting2, garage + garage_first(2));
            runs_list = false;
            break;
          case kAsmSetting2Second:
            copy_byte(block + kCarParamSettingsSecond + kCarParamGroupSetting2, garage + garage_second(2));
            runs_list = false;
            break;
          case kAsmSettings:
            for (const ByteCopy& c : kSettingCopies) copy_byte(block + c.block, garage + c.garage);
            break;
          case kAsmBoost:
            copy_byte(block + kCarParamMaxBoost, garage + kGarageMaxBoost);
            lib_call(cpu, lib.copy_list, block, rec, lib.boost_list, data);
            break;
          case kAsmEnd: f.leave(); return;
          default:
            f.leave();
            rt_jump(cpu, target);
            return;
        }
        if (runs_list) lib_call(cpu, lib.copy_list, block, rec, lw(e + kAsmEntryList), data);
      }
    }
    loop_edge(cpu, 14, 0x8006bab4);
  }
  f.leave();
}
TA_LIB_COPIES(car_data::assemble, tamain_8006bab4, tamenu_8003186c);

}  // namespace car_data

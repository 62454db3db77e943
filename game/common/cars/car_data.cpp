// The car data block: its load from the disc with the preparation that
// writes each section's end of records and text group addresses, the
// searches for a car's set-up record by its code, and the look-ups of a part
// record, its car number, its attribute byte and its category's part bits.
// The block comes from the disc: before a section is prepared its header,
// records, trailer and texts are checked to lie inside the file, and one
// that does not ends the program naming it.
#include "game/common/cars/car_data.h"
#include "game/common/cars/car_data_lib.h"
#include "game/common/cars/garage_car.h"
#include "game/common/support/retry_limit.h"
#include "runtime/log.h"

namespace {

// tamain's tables of the part look-ups that have no copy elsewhere.
constexpr uint32_t kAttributeOffsets = 0x800941d1;  // per section: offset of the signed attribute byte

constexpr uint32_t kCodeFifthLetter = 4;

// Whether section k of the block (`bytes` long) lies inside it as its
// preparation reads it: the directory entry, the section's header and
// records, the trailer with its group addresses, and every group's texts.
// Worked in 64 bits so that no sum wraps.
bool section_fits(uint32_t block, uint64_t bytes, uint32_t k) {
  uint64_t dir = kCarDataDirectory + uint64_t(kCarDataDirEntrySize) * (k + 1);
  if (dir > bytes) return false;
  uint64_t s = lw(block + kCarDataDirectory + kCarDataDirEntrySize * k);
  if (s + kCarSectionHeaderSize > bytes) return false;
  uint32_t at = block + uint32_t(s);
  int64_t records = int64_t(lhu(at + kCarSectionCount)) * int32_t(lw(at + kCarSectionRecordSize));
  if (records < 0) return false;
  uint64_t end = s + kCarSectionRecords + uint64_t(records);
  if (end + 4 > bytes) return false;
  int32_t groups = int32_t(lw(block + uint32_t(end) + kCarTrailerGroups));
  if (groups <= 0) return true;
  uint64_t p = end + kCarTrailerGroupAt + 4 * uint64_t(groups);
  if (p > bytes) return false;
  for (int32_t g = 0; g < groups; ++g) {
    if (p + kCarGroupFirstText > bytes) return false;
    uint32_t texts = lhu(block + uint32_t(p) + kCarGroupTexts);
    uint64_t q = p + kCarGroupFirstText;
    for (uint32_t t = 0; t < texts; ++t) {
      if (q + 1 > bytes) return false;
      q += lbu(block + uint32_t(q)) + kCarTextOverhead;
    }
    if (q > bytes) return false;
    p = q + ((block + uint32_t(q)) & 1);
  }
  return true;
}

}  // namespace

namespace car_data {

// the index of the first set-up record of section a2 of the block a1 whose
// car has the code a0; with a3 set only a record marked for the retry
// counts; -1 when none does
void find_setup(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t code = cpu->a0(), block = cpu->a1(), marked = cpu->a3();
  uint32_t s = car_section(block, cpu->a2());
  uint32_t catalogue = car_section(block, kCarSectionCatalogue) + kCarSectionRecords;
  uint32_t n = lhu(s + kCarSectionCount), found = 0xFFFFFFFF;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t r = s + kCarSectionRecords + kCarConfigSize * i;
    uint32_t car = lhu(r + kGarageParts);
    if (car != 0 &&
        lib_call(cpu, lib.clib->strcmp, catalogue + kCatalogueSize * (car - 1), code) == 0 &&
        (marked == 0 || lhu(r + kGarageRetryMark) != 0)) {
      found = i;
      break;
    }
    loop_edge(cpu, 14, 0x8006b668);
  }
  ret(cpu, found);
  f.leave();
}
TA_LIB_COPIES(car_data::find_setup, tamain_8006b668, tamenu_80031408);

// the set-up record search for the code a0 in section a2 of the block a1,
// tried again with a fifth letter 'r' read as 'n' (only a marked record);
// the caller's code is not changed
void find_setup_retry(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  uint32_t block = cpu->a1(), section = cpu->a2();
  uint32_t code = f.sp() + 16;  // 8 bytes below the kept registers
  lib_call(cpu, lib.clib->strcpy, code, cpu->a0());
  uint32_t i = lib_call(cpu, lib.find_setup, code, block, section, 0);
  if (int32_t(i) < 0) {
    if (lbu(code + kCodeFifthLetter) == 'r') {
      sb(code + kCodeFifthLetter, 'n');
      i = lib_call(cpu, lib.find_setup, code, block, section, 1);
    } else {
      i = 0xFFFFFFFF;
    }
  }
  ret(cpu, i);
  f.leave();
}
TA_LIB_COPIES(car_data::find_setup_retry, tamain_8006b778, tamenu_80031518);

// 1 when part record a2 of section a1 of the block a3 fits car number a0
// (its signed car number field at the section's offset), else 0
void part_fits(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t car = cpu->a0(), section = cpu->a1();
  uint32_t r = lib_call(cpu, lib.part_record, section, cpu->a2(), cpu->a3());
  ret(cpu, lh(r + lbu(lib.car_number_offsets + section)) == car ? 1 : 0);
  f.leave();
}
TA_LIB_COPIES(car_data::part_fits, tamain_8006c038, taos_8002f030);

// a0 plus the offset of part category a1's bits
void part_bits(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 6);
  ret(cpu, cpu->a0() + lhu(lib.part_bit_offsets + 2 * cpu->a1()));
}
TA_LIB_COPIES(car_data::part_bits, tamain_8006c10c, taos_8002f104, tamenu_80031ec4);

// loads the car data file to a0 (0: a new heap block) and prepares its 39
// sections; v0 = the block, or 0 when the file could not be read (nothing is
// prepared then)
void load(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 24);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 40, .s_count = 3}> f(cpu);
  uint32_t block = cpu->a0();
  uint32_t name = lib_call(cpu, lib.file_name);
  uint32_t size = lib_call(cpu, lib.file_size);
  const FilesLib& files = *lib.game_data->files;
  uint32_t got = lib_call(cpu, files.read_retry, name, block, 0, size);
  if (got != 0) {
    // The sections are those of the block read: with no destination (the
    // career's set-up passes 0) the reader's own heap block, never low memory.
    block = got;
    // What the read left: the unpacked size, or the file as it is stored.
    uint32_t bytes = size;
    if (bytes == 0) {
      uint32_t info = f.sp() + 16;
      bytes = int32_t(lib_call(cpu, files.lookup, name, info)) == -1 ? 0 : lw(info + kInfoSize);
    }
    for (uint32_t k = 0; k < kCarDataSectionCount; ++k) {
      if (!section_fits(block, bytes, k))
        rt_fatal("car data file %s: section %d lies past its %u bytes", guest_file_name(name).c_str(),
                 int(k), bytes);
      lib_call(cpu, lib.prepare_section, car_section(block, k));
      loop_edge(cpu, 8, 0x8006c124);
    }
  }
  ret(cpu, got);
  f.leave();
}
TA_LIB_COPIES(car_data::load, tamain_8006c124, tamenu_800315a8);

// the address of every text group written into the trailer a0; groups
// start at even addresses
void prepare_trailer(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t t = cpu->a0();
  int32_t groups = int32_t(lw(t + kCarTrailerGroups));
  if (groups > 0) {
    uint32_t p = t + kCarTrailerGroupAt + 4 * uint32_t(groups);
    for (int32_t g = 0; g < groups; ++g) {
      sw(t + kCarTrailerGroupAt + 4 * uint32_t(g), p);
      p = lib_call(cpu, lib.texts_end, p, lhu(p + kCarGroupTexts));
      p += p & 1;
      loop_edge(cpu, 12, 0x8006c210);
    }
  }
  f.leave();
}
TA_LIB_COPIES(car_data::prepare_trailer, tamain_8006c210, tamenu_8003200c);

// the car data file's name: item 0 of its setting, copied to the name
// buffer; v0 = the buffer, or 0 without the item
void file_name(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, lib_call(cpu, lib.clib->key_item, lib.file_key, 0, lib.name_buffer));
  f.leave();
}
TA_LIB_COPIES(car_data::file_name, tamain_80072200, tamenu_800368c8);

// the car data file's unpacked size: item 1 of its setting as a number
void file_size(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  uint32_t item = f.sp() + 16;
  lib_call(cpu, lib.clib->key_item, lib.file_key, 1, item);
  ret(cpu, lib_call(cpu, lib.clib->atoi, item));
  f.leave();
}
TA_LIB_COPIES(car_data::file_size, tamain_80072230, tamenu_800368f8);

// the section a0's end of records written, and its text trailer prepared
void prepare_section(CPU* cpu, const CarDataLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t s = cpu->a0();
  uint32_t end = s + kCarSectionRecords + lhu(s + kCarSectionCount) * lw(s + kCarSectionRecordSize);
  sw(s + kCarSectionEnd, end);
  lib_call(cpu, lib.prepare_trailer, end);
  f.leave();
}
TA_LIB_COPIES(car_data::prepare_section, tamain_80072264, tamenu_8003692c);

}  // namespace car_data

// the address of record a1 (from 1) of section a0 of the block a2
void tamain_8006c000(CPU* cpu) {
  charge(cpu, 12);
  ret(cpu, car_record(car_section(cpu->a2(), cpu->a0()), cpu->a1()));
}
TA_COPIES(CarDataLib::part_record, tamain_8006c000, taos_8002eff8);

// the attribute byte of part record a1 of section a0 of the block a2, signed
void tamain_8006c098(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t section = cpu->a0();
  uint32_t r = CALL_RA(tamain_8006c000, kCallRa, section, cpu->a1(), cpu->a2());
  ret(cpu, lb(r + lbu(kAttributeOffsets + section)));
  f.leave();
}

// the end of the a1 texts of the group a0 (before its alignment)
void tamain_8006c1d8(CPU* cpu) {
  charge(cpu, 4);
  uint32_t q = cpu->a0() + kCarGroupFirstText;
  for (int32_t i = int32_t(cpu->a1()); i > 0; --i) {
    q += lbu(q) + kCarTextOverhead;
    loop_edge(cpu, 6, 0x8006c1d8);
  }
  ret(cpu, q);
}
TA_COPIES(CarDataLib::texts_end, tamain_8006c1d8, tamenu_80031fd4);

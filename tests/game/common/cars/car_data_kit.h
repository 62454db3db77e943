// Fixtures for the car data routines: a builder of synthetic 39-section car
// data blocks that records where it put each part, the GameDataFile setting
// that names the file, and the parameter assembly's tables planted at an
// executable's addresses (synthetic: the real ones come with the
// executable from the disc).
#pragma once

#include "tests/game/common/lib_kit.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace car_data_test {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kSections = 39;

// One section as the file holds it: records of record_size bytes (count of
// them), then the trailer's group count and, when it is above 0, the groups.
struct Section {
  uint32_t count = 0;
  uint32_t record_size = 0;
  Bytes records;  // count x record_size bytes, zeros unless set
  int32_t group_word = 0;
  std::vector<std::vector<std::string>> groups;

  // Sizes the records; the setters below address record i (from 0).
  Section& records_of(uint32_t n, uint32_t size);
  void put8(uint32_t i, uint32_t off, uint32_t v);
  void put16(uint32_t i, uint32_t off, uint32_t v);
  void put32(uint32_t i, uint32_t off, uint32_t v);
  void put_text(uint32_t i, uint32_t off, const std::string& s);  // with its zero byte
  // Groups of texts, and the count word saying so.
  Section& texts(std::vector<std::vector<std::string>> g);
};

// Where the builder put each part, as offsets from the block's start.
struct Layout {
  std::array<uint32_t, kSections> section{}, trailer{};
  std::array<std::vector<uint32_t>, kSections> groups;
  uint32_t size = 0;
};

// The filler of the words the file holds where the load writes group
// addresses, and of the two guard words after every trailer.
constexpr uint32_t kAddressFiller = 0xEEEEEEEE, kGuard = 0xA5A5A5A5;

// Builds the block: a 16-byte header, the directory, then each section at a
// word boundary: its header (count at +14, record size at +20, 0x5A in the
// bytes no routine reads, 0 at +16), records, trailer (count word, filler
// address words, groups each at an even offset, a filler byte 0xFF after
// an odd end) and two guard words.
Bytes build(const std::array<Section, kSections>& sections, Layout* where = nullptr);

// Puts the built bytes at `block`.
void put_block(uint32_t block, const Bytes& b);
// Builds the block at `block` as the career executable's load leaves it:
// the catalogue's text pool and its groups' addresses written, the block's
// cell naming it.
void load_catalogue_block(uint32_t block, const std::array<Section, kSections>& sections, Layout& layout);

// tamain's GameDataFile setting of the car data file: key `key` at the
// executable's key address, the setting strings after it in the file's
// settings list.
void plant_car_setting(const std::string& key, const std::string& value);
constexpr uint32_t kTamainCarKey = 0x800ad9ec, kTamainNameBuffer = 0x800b55f4;

// An executable's addresses of the parameter assembly's tables and cases.
struct AssemblyAt {
  uint32_t table, action_cases, boost_list, copy_cases, sub_list_a, sub_list_b;
  uint32_t code_shift;  // its case addresses lie this far below tamain's
};
extern const AssemblyAt kTamainAssembly, kTamenuAssembly;

// tamain's case addresses of the actions and the copy kinds, in the order
// the action jump table and the copy-kind table hold them.
enum : uint32_t {
  kWholeRecordAt = 0x8006bb7c,
  kListOnlyAt = 0x8006bb90,
  kRevShiftAt = 0x8006bbac,
  kSetting0At = 0x8006bbf0,
  kGearingAt = 0x8006bc08,
  kEngineBank2At = 0x8006bc20,
  kSetting1At = 0x8006bc2c,
  kSetting2FirstAt = 0x8006bc44,
  kSetting2SecondAt = 0x8006bc50,
  kSettingsAt = 0x8006bc5c,
  kBoostAt = 0x8006bd04,
  kEndAt = 0x8006bd40,
};
constexpr uint32_t kCopyAt[11] = {0x8006b93c, 0x8006b94c, 0x8006b95c, 0x8006b96c, 0x8006b974, 0x8006b97c,
                                  0x8006b984, 0x8006b98c, 0x8006b994, 0x8006b9a4, 0x8006b9f0};

// The action jump table: kind k's word the given action's address (in
// tamain's terms, moved by the executable's shift); kinds not given name
// the list-only action.
void plant_action_cases(const AssemblyAt& at, const std::vector<std::pair<uint32_t, uint32_t>>& kinds);
// The copy-kind table in the order above.
void plant_copy_cases(const AssemblyAt& at);

// An assembly entry and a copy word.
struct Entry {
  uint16_t kind;
  int16_t section;
  uint32_t list;
};
void plant_entries(const AssemblyAt& at, const std::vector<Entry>& entries);  // then a kind-0 entry
constexpr uint32_t copy_word(uint32_t op, uint32_t kind, uint32_t src, uint32_t dst) {
  return op << 24 | kind << 20 | src << 10 | dst;
}
void plant_list(uint32_t at, const std::vector<uint32_t>& words);  // then a zero word

}  // namespace car_data_test

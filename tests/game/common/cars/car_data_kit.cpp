/*
 * Lays out a synthetic car data block in a byte vector and plants the tables that the car data
 * routines read in guest memory. A test fills an array of sections through the setters, and the
 * builder turns it into one block while noting each part's offset. Those offsets count from the
 * block's start, so a test adds its own load address to them. The planting functions write
 * straight to guest memory at fixed or given addresses.
 */
#include "tests/game/common/cars/car_data_kit.h"
#include "game/common/cars/car_data.h"
#include "tests/game/common/engine/files_kit.h"

namespace car_data_test {

namespace {

using files_test::put16;
using files_test::put32;

constexpr uint32_t kSettingsList = 0x800c0c64;  // tamain's GameDataFile +68
constexpr uint32_t kSettingStrings = 0x80138000;

}  // namespace

// Clears whatever the records held, so it comes before the setters, which can write only inside
// the size set here.
Section& Section::records_of(uint32_t n, uint32_t size) {
  count = n;
  record_size = size;
  records.assign(size_t(n) * size, 0);
  return *this;
}
// The bounds check covers the whole record area, not one record: with 8-byte records, offset 9 of
// record 0 lands in record 1 at +1.
void Section::put8(uint32_t i, uint32_t off, uint32_t v) { records.at(size_t(i) * record_size + off) = uint8_t(v); }
void Section::put16(uint32_t i, uint32_t off, uint32_t v) {
  put8(i, off, v);
  put8(i, off + 1, v >> 8);
}
void Section::put32(uint32_t i, uint32_t off, uint32_t v) {
  put16(i, off, v);
  put16(i, off + 2, v >> 16);
}
void Section::put_text(uint32_t i, uint32_t off, const std::string& s) {
  for (size_t k = 0; k <= s.size(); ++k) put8(i, off + uint32_t(k), k < s.size() ? uint8_t(s[k]) : 0);
}
Section& Section::texts(std::vector<std::vector<std::string>> g) {
  groups = std::move(g);
  group_word = int32_t(groups.size());
  return *this;
}

Bytes build(const std::array<Section, kSections>& sections, Layout* where) {
  Layout l;
  Bytes b(16 + 12 * kSections, 0);
  for (uint32_t k = 0; k < kSections; ++k) {
    const Section& s = sections[k];
    // Rounds up to a word boundary, since the section before may end at any byte. The first
    // section needs no padding: 16 + 12 x 39 = 484.
    b.resize((b.size() + 3) & ~size_t(3), 0);
    uint32_t at = uint32_t(b.size());
    l.section[k] = at;
    put32(b, 16 + 12 * k, at);
    put32(b, 16 + 12 * k + 4, 0x12345678);  // the entry's other words, not read
    put32(b, 16 + 12 * k + 8, 0x9ABCDEF0);
    b.resize(at + 24, 0x5A);
    put16(b, at + 14, s.count);
    put32(b, at + 16, 0);
    put32(b, at + 20, s.record_size);
    b.insert(b.end(), s.records.begin(), s.records.end());
    b.resize(at + 24 + size_t(s.count) * s.record_size, 0);
    uint32_t t = uint32_t(b.size());
    l.trailer[k] = t;
    b.resize(t + 4, 0);
    put32(b, t, uint32_t(s.group_word));
    // The count word goes in as given, even when it disagrees with the groups. A test can thus
    // claim 0x00100000 groups and supply none.
    if (s.group_word > 0) {
      for (size_t g = 0; g < s.groups.size(); ++g) {
        b.resize(b.size() + 4, 0);
        put32(b, b.size() - 4, kAddressFiller);
      }
      for (const auto& group : s.groups) {
        l.groups[k].push_back(uint32_t(b.size()));
        b.resize(b.size() + 2, 0);
        put16(b, b.size() - 2, uint32_t(group.size()));
        for (const std::string& text : group) {
          b.push_back(uint8_t(text.size()));
          b.insert(b.end(), text.begin(), text.end());
          b.push_back(0);
        }
        // A group of the one text "X" takes 2 + 3 = 5 bytes, so one filler byte keeps the next
        // group even.
        if (b.size() & 1) b.push_back(0xFF);
      }
    }
    b.resize(b.size() + 8, 0);
    put32(b, b.size() - 8, kGuard);
    put32(b, b.size() - 4, kGuard);
  }
  l.size = uint32_t(b.size());
  if (where) *where = l;
  return b;
}

void put_block(uint32_t block, const Bytes& b) { put_bytes(block, b.data(), b.size()); }

void load_catalogue_block(uint32_t block, const std::array<Section, kSections>& sections, Layout& layout) {
  // The build fills the layout that the lines below read. Only the catalogue gets its addresses;
  // other sections keep 0 at +16.
  put_block(block, build(sections, &layout));
  const uint32_t t = block + layout.section[kCarSectionCatalogue];
  const uint32_t pool = block + layout.trailer[kCarSectionCatalogue];
  sw(t + kCarSectionEnd, pool);
  for (size_t g = 0; g < layout.groups[kCarSectionCatalogue].size(); ++g)
    sw(pool + kCarTrailerGroupAt + 4 * uint32_t(g), block + layout.groups[kCarSectionCatalogue][g]);
  sw(kTamenuCarDataBlock, block);
}

void plant_car_setting(const std::string& key, const std::string& value) {
  put_str(kTamainCarKey, key);
  std::string other = "OTHER=1", setting = key + "=" + value;
  put_str(kSettingStrings, other);
  put_str(kSettingStrings + uint32_t(other.size()) + 1, setting);
  // An empty string closes the list: "OTHER=1" and "K=V" end with their zeros at +7 and +11, so
  // this byte goes to +12.
  sb(kSettingStrings + uint32_t(other.size() + setting.size()) + 2, 0);
  sw(kSettingsList, kSettingStrings);
}

const AssemblyAt kTamainAssembly = {0x80094108, 0x8008e0d8, 0x800940a8, 0x8008e0a8, 0x80094038, 0x8009408c, 0};
const AssemblyAt kTamenuAssembly = {0x800710e4, 0x80055c08, 0x80071084, 0x80055bd8, 0x80071014, 0x80071068, 0x3a248};

void plant_action_cases(const AssemblyAt& at, const std::vector<std::pair<uint32_t, uint32_t>>& kinds) {
  // Every kind gets the default first, so the given pairs must be written after it.
  for (uint32_t k = 0; k < 13; ++k) sw(at.action_cases + 4 * k, kListOnlyAt - at.code_shift);
  for (const auto& [kind, action] : kinds) sw(at.action_cases + 4 * kind, action - at.code_shift);
}

void plant_copy_cases(const AssemblyAt& at) {
  for (uint32_t k = 0; k < 11; ++k) sw(at.copy_cases + 4 * k, kCopyAt[k] - at.code_shift);
}

void plant_entries(const AssemblyAt& at, const std::vector<Entry>& entries) {
  uint32_t e = at.table;
  for (const Entry& x : entries) {
    sh(e, x.kind);
    sh(e + 2, uint16_t(x.section));
    sw(e + 4, x.list);
    e += 8;
  }
  sh(e, 0);
  sh(e + 2, 0);
  sw(e + 4, 0);
}

void plant_list(uint32_t at, const std::vector<uint32_t>& words) {
  for (uint32_t w : words) {
    sw(at, w);
    at += 4;
  }
  sw(at, 0);
}

}  // namespace car_data_test

// The car table view: catalogue entries of the career executable's car data
// block, the current car of the career state, car codes and maker logos.
#include "frontend/fe_cars.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "frontend/fe_screen.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/mem.h"

namespace {

constexpr int kCatalogueCars = 178;
constexpr uint32_t kCodeLength = 5;
constexpr uint32_t kCatalogueEntry = kCarDataDirectory + kCarDataDirEntrySize * kCarSectionCatalogue;
constexpr uint32_t kCatalogueBytes = kCarSectionRecords + kCatalogueCars * kCatalogueSize;  // 75,496
constexpr uint32_t kTextChars = 48;    // longer texts are cut
constexpr uint32_t kTextSkips = 4096;  // a string number above this stops there
constexpr uint32_t kGarageCars = 100;

// Guest memory as the view reads it, seen from the host: one of the spans
// fe_guest_address_valid allows, up to the end of the memory it lies in.
// Loads keep the processor's alignment (a word at a & ~3, as lw reads it).
struct Mem {
  const uint8_t* host = nullptr;  // the byte at guest address `first`
  uint32_t first = 0, end = 0;    // [first, end); empty for no memory

  // n bytes (n > 0) from `a` lie whole in it.
  bool holds(uint32_t a, uint32_t n) const { return a >= first && a < end && n <= end - a; }
  const uint8_t* at(uint32_t a) const { return host + (a - first); }
  uint32_t u8(uint32_t a) const { return *at(a); }
  uint32_t u16(uint32_t a) const {
    uint16_t v;
    std::memcpy(&v, at(a & ~1u), sizeof v);
    return v;
  }
  uint32_t u32(uint32_t a) const {
    uint32_t v;
    std::memcpy(&v, at(a & ~3u), sizeof v);
    return v;
  }
};

constexpr uint32_t kMainFirst = 0x80010000, kMainEnd = 0x80000000 + kRamSize;
constexpr uint32_t kExtFirst = 0x80000000 | kExtRamBase, kExtEnd = kExtFirst + kExtRamSize;

// The memory `a` lies in, or none. The two lie megabytes apart, so a span of
// a table's size starting in one never reaches the other.
Mem mem_of(uint32_t a) {
  if (!fe_guest_address_valid(a)) return {};
  if (a < kExtFirst) return {g_ram + (kMainFirst - 0x80000000), kMainFirst, kMainEnd};
  return {g_ext_ram, kExtFirst, kExtEnd};
}

// The catalogue section of the block the career executable loaded, or 0.
uint32_t catalogue() {
  const uint32_t block = lw(kTamenuCarDataBlock);
  const Mem m = mem_of(block);
  if (!m.holds(block, kCatalogueEntry + 4)) return 0;
  const uint32_t t = block + m.u32(block + kCatalogueEntry);
  return mem_of(t).holds(t, kCarSectionHeaderSize) ? t : 0;
}

// A text group of the pool as one reading found it: the memory it lies in,
// where its first text starts (0 for a group whose address word or start
// lies outside guest memory), the starts of its texts found so far, and
// whether the walk left that memory after the last of them.
struct Group {
  uint32_t number = 0;
  Mem m;
  uint32_t first = 0;
  bool ended = false;
  std::vector<uint32_t> starts;
};
constexpr size_t kGroupsKept = 8;  // a reading of more groups walks the further ones again

// The text groups the latest reading looked at (its number in `reading`), in
// storage kept for the next: a reading that finds another's number clears
// them first, so what one reading found is never another's.
struct Walked {
  uint64_t reading = 0;
  size_t used = 0;
  std::array<Group, kGroupsKept> groups;
};
Walked g_walked;
uint64_t g_readings = 0;

// Group `number` of the pool at `pool`, as reading `reading` found it.
Group& walked(uint64_t reading, uint32_t pool, uint32_t number) {
  Walked& w = g_walked;
  if (w.reading != reading) {
    w.reading = reading;
    w.used = 0;
  }
  for (size_t i = 0; i < w.used; ++i)
    if (w.groups[i].number == number) return w.groups[i];
  Group& g = w.groups[w.used < kGroupsKept ? w.used++ : kGroupsKept - 1];
  g.number = number;
  g.m = {};
  g.first = 0;
  g.starts.clear();
  const uint32_t slot = pool + kCarTrailerGroupAt + 4 * number;
  if (const Mem ms = mem_of(slot); ms.holds(slot, 4)) {
    const uint32_t at = ms.u32(slot);
    g.m = mem_of(at);
    if (g.m.holds(at, kCarGroupFirstText)) g.first = at + kCarGroupFirstText;
  }
  g.ended = g.first == 0;
  return g;
}

// The text a catalogue text reference names in the pool at `pool`. A
// group's texts are found by walking their lengths from its first; the
// starts found are kept for the reading, so a garage's cars walk each group
// once.
std::string_view text(uint64_t reading, uint32_t pool, uint32_t ref) {
  Group& g = walked(reading, pool, ref >> kCarTextRefGroupShift);
  const Mem& m = g.m;
  const uint32_t k = std::min(ref & kCarTextRefTextMask, kTextSkips);
  while (g.starts.size() <= k && !g.ended) {
    const uint32_t last = g.starts.empty() ? 0 : g.starts.back();
    const uint32_t at = g.starts.empty() ? g.first : last + m.u8(last) + kCarTextOverhead;
    if (m.holds(at, 1))
      g.starts.push_back(at);
    else
      g.ended = true;
  }
  if (k >= g.starts.size()) return {};
  const uint32_t at = g.starts[k];
  const uint32_t n = std::min(m.u8(at), kTextChars);
  if (n == 0 || !m.holds(at + 1, n)) return {};
  return {reinterpret_cast<const char*>(m.at(at + 1)), n};
}

struct MakerLogo {
  const char* prefix;
  const char* logo;
};
constexpr MakerLogo kLogos[] = {
    {"NISSAN", "nissan"}, {"HONDA", "honda"},   {"ACURA", "acura"}, {"MAZDA", "mazda"},
    {"MITSUBISHI", "mitsubishi"}, {"ASTON", "aston"}, {"CHEVROLET", "chevrolet"},
    {"TOYOTA", "toyota"}, {"SUBARU", "subaru"}, {"DODGE", "dodge"}, {"TVR", "tvr"},
};

}  // namespace

FeTaCatalogue::FeTaCatalogue() : table_(catalogue()), reading_(++g_readings) {
  if (table_ != 0) pool_ = mem_of(table_).u32(table_ + kCarSectionEnd);
}

void FeTaCatalogue::car(FeTaCar& out, int n) const {
  static const FeTaCar kNone;
  const uint32_t r = table_ + kCarSectionRecords + kCatalogueSize * uint32_t(n);
  const Mem m = mem_of(r);
  if (uint32_t(n) >= uint32_t(kCatalogueCars) || table_ == 0 || !m.holds(r, kCatalogueSize) ||
      !fe_guest_address_valid(pool_)) {
    out = kNone;  // assigned: out's strings keep their room for a reader that reuses it
    return;
  }
  // Every field set, none left from what out held before.
  out.name = text(reading_, pool_, m.u32(r + kCatalogueName));
  out.name2 = text(reading_, pool_, m.u32(r + kCatalogueSubtitle));
  out.code.assign(reinterpret_cast<const char*>(m.at(r + kCatalogueCode)), kCodeLength);
  out.found = !out.name.empty();
  out.logo = fe_code_logo(out.code[0]);
  out.garage_count = kNone.garage_count;
  out.index = n;
  out.weight = int(m.u16(r + kCatalogueWeight));
  out.power = int(m.u16(r + kCataloguePower));
  out.price = int(m.u32(r + kCataloguePrice) / 100);
  out.drive = int(m.u8(r + kCatalogueDrive));
  out.flag = m.u8(r + kCatalogueFlag) != 0;
}

int FeTaCatalogue::id(const std::string& code) const {
  if (code.size() != kCodeLength || table_ == 0) return -1;
  const Mem m = mem_of(table_);
  if (!m.holds(table_, kCatalogueBytes)) return -1;
  for (int n = 0; n < kCatalogueCars; ++n) {
    const uint32_t r = table_ + kCarSectionRecords + kCatalogueSize * uint32_t(n);
    if (std::memcmp(m.at(r + kCatalogueCode), code.data(), kCodeLength) == 0) return n;
  }
  return -1;
}

void ta_car(FeTaCar& out, int n) { FeTaCatalogue().car(out, n); }

FeTaCar fe_ta_car(int n) {
  FeTaCar car;
  ta_car(car, n);
  return car;
}

FeTaCar fe_ta_current_car() {
  FeTaCar car;
  const uint32_t count = lhu(kTamenuCareer + kCareerCarCount);
  const uint32_t slot = lhu(kTamenuCareer + kCareerCar);
  // The slot is tested against the garage's room, not against the count.
  if (count >= 1 && count <= kGarageCars && slot < kGarageCars)
    ta_car(car, int(lhu(kTamenuCareer + kCareerGarage + kGarageCarSize * slot) & kGarageCarNumberMask));
  car.garage_count = count <= kGarageCars ? int(count) : 0;
  return car;
}

int fe_ta_car_id(const std::string& code) { return FeTaCatalogue().id(code); }

const char* fe_maker_logo(const char* maker) {
  if (!maker) return nullptr;
  for (const MakerLogo& m : kLogos)
    if (std::strncmp(maker, m.prefix, std::strlen(m.prefix)) == 0) return m.logo;
  return nullptr;
}

const char* fe_code_logo(char c) {
  // By letter from 'a': a table, as a garage's letters come in no order a branch could learn.
  static constexpr const char* kByLetter[26] = {
      "mazda",  nullptr,  "chevrolet", "dodge",      nullptr,  nullptr, nullptr, "honda", nullptr,
      nullptr,  nullptr,  "aston",     "mitsubishi", "nissan", nullptr, nullptr, nullptr, nullptr,
      "subaru", "toyota", nullptr,     "tvr",        nullptr,  nullptr, nullptr, nullptr,
  };
  const unsigned k = unsigned(uint8_t(c)) - 'a';
  return k < 26 ? kByLetter[k] : nullptr;
}

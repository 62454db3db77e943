// The car table view: catalogue entries of the career executable's car data
// block, the current car of the career state, car codes and maker logos.
#include "frontend/fe_cars.h"

#include <algorithm>
#include <cstring>

#include "frontend/fe_screen.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace {

constexpr int kCatalogueCars = 178;
constexpr uint32_t kCodeLength = 5;
constexpr uint32_t kCatalogueEntry = kCarDataDirectory + kCarDataDirEntrySize * kCarSectionCatalogue;
constexpr uint32_t kCatalogueBytes = kCarSectionRecords + kCatalogueCars * kCatalogueSize;  // 75,496
constexpr uint32_t kTextChars = 48;    // longer texts are cut
constexpr uint32_t kTextSkips = 4096;  // a string number above this stops there
constexpr uint32_t kGarageCars = 100;

// The catalogue section of the block the career executable loaded, or 0.
uint32_t catalogue() {
  const uint32_t block = lw(kTamenuCarDataBlock);
  if (!fe_guest_span_valid(block, kCatalogueEntry + 4)) return 0;
  const uint32_t t = block + lw(block + kCatalogueEntry);
  return fe_guest_span_valid(t, kCarSectionHeaderSize) ? t : 0;
}

// The text a catalogue text reference names in the pool at `pool`.
std::string text(uint32_t pool, uint32_t ref) {
  const uint32_t slot = pool + kCarTrailerGroupAt + 4 * (ref >> kCarTextRefGroupShift);
  if (!fe_guest_span_valid(slot, 4)) return {};
  uint32_t at = lw(slot);
  if (!fe_guest_span_valid(at, kCarGroupFirstText)) return {};
  at += kCarGroupFirstText;
  for (uint32_t i = std::min(ref & kCarTextRefTextMask, kTextSkips); i > 0; --i) {
    if (!fe_guest_span_valid(at, 1)) return {};
    at += lbu(at) + kCarTextOverhead;
  }
  if (!fe_guest_span_valid(at, 1)) return {};
  const uint32_t n = std::min(lbu(at), kTextChars);
  if (n == 0 || !fe_guest_span_valid(at + 1, n)) return {};
  std::string s(n, '\0');
  for (uint32_t k = 0; k < n; ++k) s[k] = char(lbu(at + 1 + k));
  return s;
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

void ta_car(FeTaCar& out, int n) {
  // Assigned from a kept empty car: out's strings keep their room for a reader that reuses it.
  static const FeTaCar kNone;
  out = kNone;
  if (uint32_t(n) >= uint32_t(kCatalogueCars)) return;
  const uint32_t t = catalogue();
  if (t == 0) return;
  const uint32_t pool = lw(t + kCarSectionEnd);
  const uint32_t r = t + kCarSectionRecords + kCatalogueSize * uint32_t(n);
  if (!fe_guest_span_valid(r, kCatalogueSize) || !fe_guest_span_valid(pool, 1)) return;
  out.index = n;
  out.name = text(pool, lw(r + kCatalogueName));
  out.name2 = text(pool, lw(r + kCatalogueSubtitle));
  out.code.resize(kCodeLength);
  for (uint32_t k = 0; k < kCodeLength; ++k) out.code[k] = char(lbu(r + kCatalogueCode + k));
  out.weight = int(lhu(r + kCatalogueWeight));
  out.power = int(lhu(r + kCataloguePower));
  out.price = int(lw(r + kCataloguePrice) / 100);
  out.drive = int(lbu(r + kCatalogueDrive));
  out.flag = lbu(r + kCatalogueFlag) != 0;
  out.logo = fe_code_logo(out.code[0]);
  out.found = !out.name.empty();
}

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

int fe_ta_car_id(const std::string& code) {
  if (code.size() != kCodeLength) return -1;
  const uint32_t t = catalogue();
  if (t == 0 || !fe_guest_span_valid(t, kCatalogueBytes)) return -1;
  for (int n = 0; n < kCatalogueCars; ++n) {
    const uint32_t r = t + kCarSectionRecords + kCatalogueSize * uint32_t(n);
    uint32_t k = 0;
    while (k < kCodeLength && lbu(r + kCatalogueCode + k) == uint8_t(code[k])) ++k;
    if (k == kCodeLength) return n;
  }
  return -1;
}

const char* fe_maker_logo(const char* maker) {
  if (!maker) return nullptr;
  for (const MakerLogo& m : kLogos)
    if (std::strncmp(maker, m.prefix, std::strlen(m.prefix)) == 0) return m.logo;
  return nullptr;
}

const char* fe_code_logo(char c) {
  switch (c) {
    case 'a': return "mazda";
    case 'c': return "chevrolet";
    case 'd': return "dodge";
    case 'h': return "honda";
    case 'l': return "aston";
    case 'm': return "mitsubishi";
    case 'n': return "nissan";
    case 's': return "subaru";
    case 't': return "toyota";
    case 'v': return "tvr";
    default: return nullptr;
  }
}

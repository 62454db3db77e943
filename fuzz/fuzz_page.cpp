// Fuzzing the career page reader: the page script in the page buffer, and the
// page engine's selectable items and cursor in its pointer cells.
//
// Input: the item count byte, the cursor byte, the list's place (low two bits:
// the usual place, below KSEG0, past its first 16 MB, or over the script
// itself), then four bytes (x, y) for each item the count names as far as the
// input goes, then the page script.
//
// Checked beyond "no crash":
// - no script (magic, 13, 2 at their places): false, and the page as it was;
// - else the name is the stored name's first 40 bytes up to the first '.',
//   and read_page is true exactly when it is not empty (a false read leaves
//   fe_ta_page's page as it was);
// - at most 41 links, none of them a back-page record ("BP_"), each of them a
//   whole link record of the script lying in the scanned part, one after the
//   other in script order, with the area its values give (a circle as its
//   bounding square);
// - nothing past the longest record that may begin in the scanned part counts,
//   and guest memory is only read;
// - each matched item lies on the first link within 2 pixels of its corner;
//   true exactly when the count is 1 to 32, the list in KSEG0's first 16 MB
//   and every item matched; the current link is the cursor item's, else -1.
#include "frontend/ta_page.h"
#include "fuzz/fuzz_kit.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/page_script.h"
#include "runtime/guest.h"
#include "runtime/mem.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kScanned = 4096;                 // records begin below this offset
constexpr uint32_t kLongest = 4 + 2 * 4 + 1 + 255;  // head, four values, length byte, name
constexpr uint32_t kPlanted = 6144;                 // script bytes the input may set
constexpr uint32_t kUsualList = 0x801c0000;

uint8_t* buffer() { return g_ram + (kPageBuffer & 0x1fffff); }

uint32_t word16(const uint8_t* b, uint32_t at) { return b[at] | b[at + 1] << 8; }

// The link record whose head lies at `at`: its length, or 0 when the bytes
// there are no link record of `link`'s values and name.
uint32_t record_of(const uint8_t* b, uint32_t at, const FeTaLink& link) {
  if (b[at] != 5 || b[at + 3] != 0) return 0;
  const uint32_t shape = b[at + 1], n = b[at + 2];
  if ((shape != 1 && shape != 2) || (n != 3 && n != 4) || (shape == 2) != link.circle) return 0;
  float v[4] = {};
  for (uint32_t i = 0; i < n; ++i) v[i] = float(word16(b, at + 4 + 2 * i));
  const uint32_t c = b[at + 4 + 2 * n];
  if (c != link.name.size() || std::memcmp(b + at + 5 + 2 * n, link.name.data(), c) != 0) return 0;
  const bool area = link.circle ? link.x0 == v[0] - v[2] && link.y0 == v[1] - v[2] && link.x1 == v[0] + v[2] &&
                                      link.y1 == v[1] + v[2]
                                : link.x0 == v[0] && link.y0 == v[1] && link.x1 == v[2] && link.y1 == v[3];
  return area ? 5 + 2 * n + c : 0;
}

bool same(const FeTaLink& a, const FeTaLink& b) {
  return a.circle == b.circle && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.name == b.name;
}

bool same(const std::vector<FeTaLink>& a, const std::vector<FeTaLink>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

// Main RAM as it was before the readers ran.
uint8_t g_before[kRamSize];
bool ram_unchanged() { return std::memcmp(g_before, g_ram, kRamSize) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  if (size < 3) return 0;
  const uint32_t count = data[0], cursor = data[1];
  static const uint32_t kLists[4] = {kUsualList, 0x7fff0000, 0x81000000, kPageBuffer + 8};
  const uint32_t list = kLists[data[2] & 3];
  size_t at = 3;

  // A clean page buffer and item list, then the input's.
  std::memset(buffer(), 0, kPlanted + kLongest);
  for (uint32_t i = 0; i < 8 * 64; ++i) sb(kUsualList + i, 0);
  // Over the script, the items are the script's own bytes.
  for (uint32_t i = 0; i < count && i < 64 && list == kUsualList; ++i) {
    uint8_t xy[4] = {};
    for (int k = 0; k < 4 && at < size; ++k) xy[k] = data[at++];
    sh(list + 8 * i, word16(xy, 0));
    sh(list + 8 * i + 2, word16(xy, 2));
    sh(list + 8 * i + 4, 40);
    sh(list + 8 * i + 6, 20);
  }
  const size_t script = std::min(size - at, size_t(kPlanted));
  std::memcpy(buffer(), data + at, script);
  sw(kPointerItemCount, count);
  sw(kPointerCurrent, cursor);
  sw(kPointerItems, list);

  const uint8_t* b = buffer();
  static const char kMagic[] = "@(#)TAHTML";
  const bool is_script = std::memcmp(b, kMagic, 10) == 0 && b[16] == 13 && b[17] == 2;

  // read_page.
  const FeTaLink kSentinel{true, 1, 2, 3, 4, "SENTINEL"};
  ta_dealer::Page page;
  page.name = "untouched";
  page.links = {kSentinel};
  std::memcpy(g_before, g_ram, kRamSize);
  const bool read = ta_dealer::read_page(page);
  FUZZ_CHECK(ram_unchanged());
  if (!is_script) {
    FUZZ_CHECK(!read && page.name == "untouched" && page.links.size() == 1 && same(page.links[0], kSentinel));
  } else {
    const uint32_t length = b[18];
    const char* stored = reinterpret_cast<const char*>(b + 19);
    std::string name(stored, std::min<uint32_t>(length, 40));
    name = name.substr(0, name.find('.'));
    FUZZ_CHECK(page.name == name);
    FUZZ_CHECK(read == !name.empty());
    FUZZ_CHECK(page.links.size() <= 41);
    uint32_t from = 19 + length;
    for (const FeTaLink& link : page.links) {
      FUZZ_CHECK(link.name.compare(0, 3, "BP_") != 0);
      uint32_t found = 0;
      while (from < kScanned && (found = record_of(b, from, link)) == 0) ++from;
      FUZZ_CHECK(found != 0);  // a record of the script, after the one before it
      from += found;
    }
  }

  // Bytes past the longest record that may begin in the scanned part change nothing.
  {
    std::vector<uint8_t> kept(buffer() + kScanned + kLongest, buffer() + kPlanted + kLongest);
    for (uint32_t i = kScanned + kLongest; i < kPlanted + kLongest; ++i) buffer()[i] ^= 0x5a;
    ta_dealer::Page again;
    again.name = "untouched";
    const bool read_again = ta_dealer::read_page(again);
    FUZZ_CHECK(read_again == read);
    if (is_script) FUZZ_CHECK(again.name == page.name && same(again.links, page.links));
    std::memcpy(buffer() + kScanned + kLongest, kept.data(), kept.size());
  }

  // fe_ta_page: the same reading, then the items matched.
  FeTaPage shared;
  shared.name = "untouched";
  shared.links = {kSentinel};
  shared.order = {7};
  shared.current = 7;
  const bool complete = fe_ta_page(shared);
  FUZZ_CHECK(ram_unchanged());
  if (!read) {
    FUZZ_CHECK(!complete && shared.name == "untouched" && shared.links.size() == 1 && shared.order.size() == 1 &&
               shared.current == 7);
    return 0;
  }
  FUZZ_CHECK(shared.name == page.name && same(shared.links, page.links));
  const bool usable = count >= 1 && count <= 32 && list >= 0x80000000 && list <= 0x80ffffff;
  FUZZ_CHECK(shared.order.size() <= (usable ? count : 0));
  for (size_t i = 0; i < shared.order.size(); ++i) {
    const int k = shared.order[i];
    FUZZ_CHECK(k >= 0 && size_t(k) < shared.links.size());
    const float x = float(lhu(list + 8 * uint32_t(i))), y = float(lhu(list + 8 * uint32_t(i) + 2));
    auto on = [&](const FeTaLink& l) { return std::fabs(x - l.x0) <= 2.0f && std::fabs(y - l.y0) <= 2.0f; };
    FUZZ_CHECK(on(shared.links[size_t(k)]));
    for (int j = 0; j < k; ++j) FUZZ_CHECK(!on(shared.links[size_t(j)]));
  }
  FUZZ_CHECK(complete == (usable && shared.order.size() == count));
  if (complete && cursor < count)
    FUZZ_CHECK(shared.current == shared.order[cursor]);
  else
    FUZZ_CHECK(shared.current == -1);
  // An item left unmatched: no link lies within reach of its corner.
  if (usable && !complete) {
    const uint32_t i = uint32_t(shared.order.size());
    const float x = float(lhu(list + 8 * i)), y = float(lhu(list + 8 * i + 2));
    for (const FeTaLink& l : shared.links) FUZZ_CHECK(!(std::fabs(x - l.x0) <= 2.0f && std::fabs(y - l.y0) <= 2.0f));
  }
  return 0;
}

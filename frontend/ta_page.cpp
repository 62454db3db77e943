// The career page reader: the page script's header, file name and link
// records, and the page engine's selectable items matched to the links.
#include "frontend/ta_page.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>
#include <utility>

#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/page_script.h"
#include "runtime/guest.h"

namespace ta_dealer {
namespace {

// The script's header: the magic, two fixed bytes, the file name's length
// and the name; the records follow the name's stored length.
constexpr char kMagic[] = "@(#)TAHTML";
constexpr uint32_t kMagicBytes = sizeof kMagic - 1;
constexpr uint32_t kFormatAt = kScriptRecords, kFormat = 13;
constexpr uint32_t kVersionAt = kFormatAt + 1, kVersion = 2;
constexpr uint32_t kNameLengthAt = kVersionAt + 1, kNameAt = kNameLengthAt + 1;
constexpr uint32_t kNameKept = 40;
// The scan runs below this offset; the two bytes of the end mark.
constexpr uint32_t kScanBytes = 4096;
constexpr uint32_t kEndMarkA = 0xaf, kEndMarkB = 0x8d;
// A link record: 05, the shape (1 rectangle, 2 circle), the value count (3
// or 4), 00, the 16-bit values, the name's length byte and its bytes.
constexpr uint32_t kLinkRecord = 5, kShapeRectangle = 1, kShapeCircle = 2;
constexpr uint32_t kLinkValuesAt = 4;
constexpr size_t kMostLinks = 41;
// The game's selectable items: at most 32, in the first 16 MB of KSEG0.
constexpr uint32_t kMostItems = 32;
constexpr uint32_t kItemsFirst = 0x80000000, kItemsLast = 0x80ffffff;
constexpr float kItemSlack = 2.0f;

// The script as the scan reads it: every offset below 4,096 and the longest
// record that may begin there (4 head bytes, 4 values, a 255-byte name).
constexpr uint32_t kWindow = kScanBytes + 4 + 8 + 1 + 255;
static_assert((kPageBuffer & 0x1fffff) + kWindow <= kRamSize, "the page buffer lies whole in main RAM");

struct Script {
  const uint8_t* b;
  uint32_t operator()(uint32_t at) const { return b[at]; }
  uint32_t word(uint32_t at) const { return b[at] | b[at + 1] << 8; }
};

bool is_page_script(const Script& script) {
  for (uint32_t i = 0; i < kMagicBytes; ++i)
    if (script(i) != uint8_t(kMagic[i])) return false;
  return script(kFormatAt) == kFormat && script(kVersionAt) == kVersion;
}

// The link record's head at `at`: its value count, or 0 when the bytes are
// not a link record's head. The shape and the count need not agree.
uint32_t link_head(const Script& script, uint32_t at) {
  if (script(at) != kLinkRecord || script(at + 3) != 0) return 0;
  const uint32_t shape = script(at + 1), n = script(at + 2);
  const bool shaped = shape == kShapeRectangle || shape == kShapeCircle;
  return shaped && (n == 3 || n == 4) ? n : 0;
}

}  // namespace

bool read_page(Page& page) {
  // The page buffer's fixed place in main RAM, read as one copy.
  uint8_t bytes[kWindow];
  std::memcpy(bytes, g_ram + (kPageBuffer & 0x1fffff), kWindow);
  const Script script{bytes};
  if (!is_page_script(script)) return false;
  const uint32_t length = script(kNameLengthAt);
  const char* name = reinterpret_cast<const char*>(bytes + kNameAt);
  const size_t kept = std::min(length, kNameKept);
  page.name.assign(name, std::find(name, name + kept, '.'));
  page.links.clear();
  page.links.reserve(kMostLinks);
  for (uint32_t at = kNameAt + length; at < kScanBytes;) {
    if (script(at) == kEndMarkA && script(at + 1) == kEndMarkB) break;
    const uint32_t n = link_head(script, at);
    if (n == 0) {
      ++at;
      continue;
    }
    const bool circle = script(at + 1) == kShapeCircle;
    float v[4] = {};
    for (uint32_t i = 0; i < n; ++i) v[i] = float(script.word(at + kLinkValuesAt + 2 * i));
    const uint32_t name_at = at + kLinkValuesAt + 2 * n, c = script(name_at);
    const char* target = reinterpret_cast<const char*>(bytes + name_at + 1);
    at = name_at + 1 + c;
    // The back-page records are the engine's, no link of the page.
    if (c >= 3 && std::memcmp(target, "BP_", 3) == 0) continue;
    Link& link = page.links.emplace_back();
    link.name.assign(target, c);
    link.circle = circle;
    if (circle) {
      link.x0 = v[0] - v[2], link.y0 = v[1] - v[2], link.x1 = v[0] + v[2], link.y1 = v[1] + v[2];
    } else {
      link.x0 = v[0], link.y0 = v[1], link.x1 = v[2], link.y1 = v[3];
    }
    if (page.links.size() >= kMostLinks) break;
  }
  return !page.name.empty();
}

bool match_items(const std::vector<Link>& links, std::vector<int>& order, int& current) {
  current = -1;
  const uint32_t count = lw(kPointerItemCount), list = lw(kPointerItems);
  if (count < 1 || count > kMostItems || list < kItemsFirst || list > kItemsLast) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const float x = float(pages::word16(list + kItemBytes * i + kItemX));
    const float y = float(pages::word16(list + kItemBytes * i + kItemY));
    int found = -1;
    for (size_t k = 0; k < links.size() && found < 0; ++k)
      if (std::fabs(x - links[k].x0) <= kItemSlack && std::fabs(y - links[k].y0) <= kItemSlack) found = int(k);
    if (found < 0) return false;
    order.push_back(found);
  }
  const uint32_t cursor = lw(kPointerCurrent);
  if (cursor < count) current = order[cursor];
  return true;
}

}  // namespace ta_dealer

bool fe_ta_page(FeTaPage& page) {
  ta_dealer::Page read;
  if (!ta_dealer::read_page(read)) return false;
  page.name = std::move(read.name);
  page.links = std::move(read.links);
  page.order.clear();
  return ta_dealer::match_items(page.links, page.order, page.current);
}

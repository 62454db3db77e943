/*
 * Builds page scripts as byte vectors and writes them, with a matching item list, into guest
 * memory. The record builders only return bytes; the plant functions do the writing. plant_page
 * and plant_links add a link record and an item corner in the same pass of their loop, so item i
 * stands for link i, then hand both to plant_script and plant_items. Planting again overwrites the
 * same guest addresses.
 */
#include "tests/kit/ta_page_kit.h"

#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/page_script.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>

namespace ta_page_test {
namespace {
constexpr uint32_t kScriptRoom = 4400;  // past the scan's end and its last record
}  // namespace

Bytes& operator+=(Bytes& a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes script(const std::string& file, const Bytes& body) {
  // The name's length is stored in one byte, so a name must fit in 255 bytes.
  Bytes b = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 0, 0, 0, 0, 0, 0, 13, 2, uint8_t(file.size())};
  b.insert(b.end(), file.begin(), file.end());
  return b += body;
}

Bytes link(uint8_t shape, const std::vector<uint16_t>& values, const std::string& name) {
  Bytes b = {5, shape, uint8_t(values.size()), 0};
  // Low byte first: 400 becomes 0x90, 0x01.
  for (uint16_t v : values) b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(name.size()));
  b.insert(b.end(), name.begin(), name.end());
  return b;
}

Bytes rect(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, const std::string& name) {
  return link(1, {x0, y0, x1, y1}, name);
}

void plant_script(const Bytes& bytes) {
  // The zeroed tail clears what a longer earlier script left there: a 100-byte script is followed
  // by 4,300 zeros, one of 4,400 or more by none.
  Bytes room(kScriptRoom > bytes.size() ? kScriptRoom : bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), room.begin());
  put_bytes(kPageBuffer, room.data(), room.size());
}

void plant_items(const std::vector<std::array<uint16_t, 2>>& xy, uint32_t cursor) {
  for (size_t i = 0; i < xy.size(); ++i) {
    const uint32_t at = kItemList + kItemBytes * uint32_t(i);
    sh(at + kItemX, xy[i][0]);
    sh(at + kItemY, xy[i][1]);
    sh(at + kItemW, 40);
    sh(at + kItemH, 20);
  }
  sw(kPointerItemCount, uint32_t(xy.size()));
  sw(kPointerItems, kItemList);
  sw(kPointerCurrent, cursor);
}

void plant_page(const std::string& file, const std::vector<std::string>& links, uint32_t cursor) {
  Bytes body;
  std::vector<std::array<uint16_t, 2>> items;
  for (size_t i = 0; i < links.size(); ++i) {
    const uint16_t y = uint16_t(60 + 30 * i);
    body += rect(100, y, 140, uint16_t(y + 20), links[i]);
    items.push_back({100, y});
  }
  body += Bytes{0xaf, 0x8d};
  plant_script(script(file, body));
  plant_items(items, cursor);
}

void plant_links(const std::string& file, const std::vector<KitLink>& links, uint32_t cursor) {
  Bytes body;
  std::vector<std::array<uint16_t, 2>> items;
  for (const KitLink& l : links) {
    body += link(l.shape, l.values, l.name);
    // A circle's values are centre x, centre y and radius, so {40, 100, 20} gives the corner (20,
    // 80). A circle therefore needs three values, a rectangle at least two.
    if (l.shape == 2)
      items.push_back({uint16_t(l.values[0] - l.values[2]), uint16_t(l.values[1] - l.values[2])});
    else
      items.push_back({l.values[0], l.values[1]});
  }
  body += Bytes{0xaf, 0x8d};
  plant_script(script(file, body));
  plant_items(items, cursor);
}

void plant_home(uint32_t cursor) {
  std::vector<KitLink> links = {{1, {200, 100, 400, 200}, "GARAGE.HTM"},
                                {1, {420, 100, 600, 200}, "TRADE.HTM"},
                                {1, {200, 220, 600, 260}, "LOADSAVE.HTM"}};
  // The rail: round buttons of radius 20, the first's square from (20, 80).
  const char* rail[] = {"EXIT.HTM", "MAP.HTM", "RACE.HTM", "HOME.HTM"};
  // Centres fall at y 100, 160, 220 and 280; pushed after three rectangles, these become items 3
  // to 6.
  for (int i = 0; i < 4; ++i) links.push_back({2, {40, uint16_t(100 + 60 * i), 20}, rail[i]});
  links.push_back({1, {200, 300, 600, 340}, "NEWS.HTM"});
  plant_links("HOME.HTM", links, cursor);
}

}  // namespace ta_page_test

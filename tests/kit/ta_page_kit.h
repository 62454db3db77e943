// Career page scripts and selectable items of the tests' own making, planted
// where the career executable's page engine leaves them: the script in the
// page buffer, the item list and the pointer cells. Synthetic, in the page
// format the HD page reader reads (the header, the file name, link records,
// the end mark); the engine's other records are left out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ta_page_test {

using Bytes = std::vector<uint8_t>;

// Where the kit puts the item list, clear of the page and car kits' data.
constexpr uint32_t kItemList = 0x801c0000;

// A page script: "@(#)TAHTML", six bytes, 13, 2, the file name's length
// byte and the name, then `body`.
Bytes script(const std::string& file, const Bytes& body = {});
// A link record: 05, the shape (1 rectangle, 2 circle), the value count,
// 00, the values (16-bit), the name's length byte and the name.
Bytes link(uint8_t shape, const std::vector<uint16_t>& values, const std::string& name);
Bytes rect(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, const std::string& name);
Bytes& operator+=(Bytes& a, const Bytes& b);

// Writes the script to the page buffer, zero bytes after it to offset 4,400.
void plant_script(const Bytes& bytes);
// The item list (x, y; width and height 40 x 20) at kItemList, the item
// count and the cursor cell.
void plant_items(const std::vector<std::array<uint16_t, 2>>& xy, uint32_t cursor);

// A dealer page as the engine leaves it: the script of `file` with one
// 40 x 20 rectangle link per name, the i-th at (100, 60 + 30 i), and one
// selectable item per link in link order, the cursor on item `cursor`.
void plant_page(const std::string& file, const std::vector<std::string>& links, uint32_t cursor = 0);

// A page of links of any shape, one selectable item per link in link order
// at the top-left corner of its area (a circle's bounding square).
struct KitLink {
  uint8_t shape;  // 1 rectangle, 2 circle
  std::vector<uint16_t> values;
  std::string name;
};
void plant_links(const std::string& file, const std::vector<KitLink>& links, uint32_t cursor = 0);

// MY HOME as the race pages read it, eight items: 0 "GARAGE.HTM", 1
// "TRADE.HTM", 2 "LOADSAVE.HTM", 3 to 6 the rail's round buttons at the
// left edge ("EXIT.HTM", "MAP.HTM", "RACE.HTM", "HOME.HTM"), 7 "NEWS.HTM".
constexpr uint32_t kHomeGarage = 0, kHomeTrade = 1, kHomeLoadSave = 2, kHomeRail = 3;
void plant_home(uint32_t cursor = 0);

}  // namespace ta_page_test

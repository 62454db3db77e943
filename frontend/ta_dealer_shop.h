// The tuning shops' pages: a shop's main page, a part category's list and a
// part's page with its version chips, and the header crumb, shop name, car
// panel and part price the purchase dialogs after them share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
#include "frontend/ta_dealer_model.h"

namespace ta_dealer {

// The price the last drawn part page showed, in credits; 0 when it showed none.
extern uint32_t g_part_price;

// The tile picture of category k; the engine's for an index out of range.
const char* category_tile(int k);
// The shop's shown name: a works tuner's, or "TUNE UP" for a maker's own.
const char* shop_name(const View& view);
// The shop pages' small header line, ending in `last` when given.
std::string shop_crumb(const View& view, const char* last);
// The FOR YOUR CAR panel over the rectangle (output pixels).
void your_car(FeCanvas& canvas, float x0, float y0, float x1, float y1);

void shop_hub(FeCanvas& canvas, const View& view);
void shop_category(FeCanvas& canvas, const View& view);

// One chip of a part page: a link to another version (or, on a tire page,
// the other family), and whether it stands for what the page shows.
struct Chip {
  int link = -1;
  std::string label;
  bool shown = false;
};
struct ChipRow {
  std::string title;  // empty: a row without heading
  std::vector<Chip> chips;
};
// The part page's chip rows, top row first.
std::vector<ChipRow> part_chip_rows(const View& view);

// What the part page reads of the game's text of the frame: digits as the
// game printed them, and whether it says the part was bought.
struct PartValues {
  std::string price;
  std::string power_now;
  std::string power_with;
  bool purchased = false;
};
PartValues part_values();
// The picture of a part id: the first key that begins it; null for none.
const char* part_picture(const std::string& id);
// "310 HP  (+30)": the power with the part and its gain over `now`.
std::string power_gain(const std::string& now, const std::string& with);

void shop_part(FeCanvas& canvas, const View& view);

}  // namespace ta_dealer

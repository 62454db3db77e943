// The builders of a dealer's pages, each drawing the page for its view onto
// the canvas: a maker's page, its line-up of new cars, a car's information,
// specification and description pages, the used-car pages, the buy dialogs
// and the trade-in page.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/fe_canvas.h"
#include "frontend/ta_dealer_model.h"

namespace ta_dealer {

// What one tile of a maker's page shows for a link.
struct Choice {
  std::string title;
  std::string tag;
  std::string desc;
  int icon_kind = 0;
};
// The tile of the link whose name before its first '.' is `target`.
Choice choice_of(const View& view, const std::string& target);

// A maker's main page: banner, logo and one tile per choice.
void maker_main(FeCanvas& canvas, const View& view);
// A maker's line-up of new cars, with the described car's panel.
void lineup(FeCanvas& canvas, const View& view);

// The information page's title by its kind (new, used, special).
extern const char* const kTitle[3];
// The price the last built information page showed, in credits.
extern uint32_t g_info_price;
// A car's information page: the showroom picture, colour, figures, actions.
void car_info(FeCanvas& canvas, const View& view);

// The used-car dealer's two choices, by link position: buy, then sell.
extern const Choice kUsedChoices[2];
// The used-car dealer's entry page: a tile for each of its first two links.
void used_hub(FeCanvas& canvas, const View& view);
// One car of the used-car list, from a row of the game's text.
struct Car {
  float y = 0;        // the row's y in game pixels
  std::string name;   // the text left of game x 440
  std::string price;  // the digits from game x 440 on
};
// The used-car list: the cars the game printed, the one under its
// highlight bar described beside them.
void used_list(FeCanvas& canvas, const View& view);

// One line of a specification sheet, split at game x 262.
struct Row {
  std::string label;
  std::string value;
};
// A car's specification sheet as the game printed it, in two columns.
void car_spec(FeCanvas& canvas, const View& view);
// A car's description page, its texts from the description file.
void car_desc(FeCanvas& canvas, const View& view);

// The buy confirmation (neither flag), the bought notice and the short of
// credits notice (poor over bought).
void buy_dialog(FeCanvas& canvas, const View& view, bool bought, bool poor);
// The trade-in page: the offer for the car in use, read from the game's
// text into g_sell_price.
void sell_page(FeCanvas& canvas, const View& view);

}  // namespace ta_dealer

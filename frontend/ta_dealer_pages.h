// The builders of a maker's dealer page, its line-up of new cars and a car's
// information page, each drawing the page for its view onto the canvas.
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

}  // namespace ta_dealer

// The dealer pages checked as pictures, shared by the recording device's
// test and the Direct3D 11 device's: a maker's page of four choices with the
// cursor on the second, and a line-up of five cars (one in the car table,
// under the cursor) with its paging button, and that car's information page
// with BUY under the cursor and its colour as the game printed it; the
// used-car entry page and list, a specification sheet, a description page,
// the buy confirmation, the trade-in page and the sale, bought-car and part
// fitted dialogs, and a works tuner's shop hub, a category page of two
// parts and a turbo kit's part page with its stage chips; each built by the frame build for the career page screen
// at 1920 x 1080 (scale 1) from a synthetic page script, items, car state
// and captured text and boxes; and the picture each must give, painted from
// the page's coordinates and colours. The header, the rail and the footer
// are the shared chrome's (checked by the kit's own pictures) and are left
// unjudged here, as are the choice icons' small shapes and the car
// pictures; HD pictures are not in the overlay's drawing.
#pragma once
#include <string>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

enum class DealerSheet {
  kMaker,
  kLineup,
  kCarInfo,
  kUsedHub,
  kUsedList,
  kSpec,
  kDesc,
  kBuy,
  kSell,
  kSale,
  kBought,
  kPart,
  kShopHub,
  kShopCategory,
  kShopPart,
};
constexpr int kDealerSheets = 15;
inline constexpr DealerSheet kAllDealerSheets[kDealerSheets] = {
    DealerSheet::kMaker,   DealerSheet::kLineup, DealerSheet::kCarInfo, DealerSheet::kUsedHub,
    DealerSheet::kUsedList, DealerSheet::kSpec,  DealerSheet::kDesc,    DealerSheet::kBuy,
    DealerSheet::kSell,    DealerSheet::kSale,   DealerSheet::kBought,  DealerSheet::kPart,
    DealerSheet::kShopHub, DealerSheet::kShopCategory, DealerSheet::kShopPart};

// The sheet's name for its PNG files ("ta_dealer_used_list").
const char* ta_dealer_picture_stem(DealerSheet sheet);

std::vector<FeOp> ta_dealer_picture_ops(DealerSheet sheet);
void ta_dealer_picture_check(DealerSheet sheet, const RasterFrame& got, int tolerance,
                             const std::string& stem);

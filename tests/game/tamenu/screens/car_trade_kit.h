// The car trade's executable data as the trade tests plant it (synthetic,
// plausible, not the disc's): a page table of 15 pages named TRADE0 ...
// TRADE14 with button rectangles of their own, and the dispatcher's, the
// card reactions' and the overlay tables holding the labels their routines
// know, given to the kinds as a plausible executable would give them.
#pragma once

#include "game/tamenu/screens/trade_record.h"
#include "tests/kit/guest_kit.h"

#include <array>
#include <cstdint>
#include <string>

namespace trade_test {

// The dispatcher's labels.
constexpr uint32_t kOpening = 0x80014854, kCardBefore = 0x80014868, kCardAfter = 0x80014878;
constexpr uint32_t kListInput = 0x80014888, kBuy = 0x80014898, kAfterBuy = 0x800148b4;
constexpr uint32_t kAnyLeave = 0x800148c8, kMessage = 0x800148d8, kRetry = 0x800148f0;
// The card reactions' labels, before and after the load.
constexpr uint32_t kLoad = 0x80014408, kTo8 = 0x80014450, kTo9 = 0x80014458, kTo10 = 0x80014460;
constexpr uint32_t kWaitBefore = 0x8001446c;
constexpr uint32_t kExamine = 0x800144b0, kTo11 = 0x80014514, kWaitAfter = 0x80014520;
// The overlay table's labels.
constexpr uint32_t kPanel = 0x800142f4, kLine = 0x80014304, kBanner = 0x80014314;
constexpr uint32_t kButtons = 0x80014324, kNothing = 0x80014334;

struct TradeTables {
  std::array<uint32_t, 15> actions = {kOpening,  kCardBefore, kCardAfter, kListInput, kBuy,
                                      kAfterBuy, kAfterBuy,   kAnyLeave,  kRetry,     kRetry,
                                      kRetry,    kRetry,      kAnyLeave,  kMessage,   kAnyLeave};
  // 0 and 3 wait, 1 loads, 2, 4 and 5 open kinds 8, 9 and 10.
  std::array<uint32_t, 6> before = {kWaitBefore, kLoad, kTo8, kWaitBefore, kTo9, kTo10};
  std::array<uint32_t, 6> after = {kWaitAfter, kExamine, kTo11, kWaitAfter, kTo11, kTo11};
  std::array<uint32_t, 15> overlays = {kButtons, kBanner,  kBanner,  kNothing, kPanel,
                                       kButtons, kButtons, kLine,    kButtons, kButtons,
                                       kButtons, kButtons, kButtons, kLine,    kButtons};
};

// The page table with its names at `names` and rectangles at `rects` (page
// k's four int16 pairs 100 k + 10 i), the tables, the file name and the page
// the trade leaves to.
inline void plant_trade_tables(uint32_t names, uint32_t rects, const TradeTables& t = {}) {
  for (uint32_t k = 0; k < kTradeKinds; ++k) {
    put_str(names + 16 * k, "TRADE" + std::to_string(k));
    for (uint32_t i = 0; i < 8; ++i) sh(rects + 16 * k + 2 * i, 100 * k + 10 * i);
    sw(kTradePages + kTradePageEntryBytes * k + kTradePageName, names + 16 * k);
    sw(kTradePages + kTradePageEntryBytes * k + kTradePageButtons, rects + 16 * k);
    sw(kTradeActionTable + 4 * k, t.actions[k]);
    sw(kTradeOverlayTable + 4 * k, t.overlays[k]);
  }
  for (uint32_t c = 0; c < kTradeCardCodes; ++c) {
    sw(kTradeCardTableBefore + 4 * c, t.before[c]);
    sw(kTradeCardTableAfter + 4 * c, t.after[c]);
  }
  put_str(kTradeFileName, "BASLUS-00000TRADE");
  put_str(kTradeLeavePage, "GARAGE");
}

}  // namespace trade_test

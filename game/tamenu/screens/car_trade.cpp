// The car trade screen: opening its pages, the action dispatcher and its
// reactions to the pads and the card, the car list, the pricing and the
// purchase of a car out of the other card's garage, and leaving the trade.
#include "game/tamenu/screens/card_request.h"
#include "game/tamenu/screens/menu_font.h"
#include "game/tamenu/screens/pulse_state.h"
#include "game/tamenu/screens/text_image.h"
#include "game/tamenu/screens/trade_record.h"

// The HD redraw reads the choice cell where the game keeps it.
static_assert(kTradeRecord + kTradeCursor == 0x80080602);
static_assert(kTradeRecord + kTradeRequest == 0x80080606);
static_assert(kTradeRecord + kTradeCarName == 0x80080620);
static_assert(kTradeRecord + kTradePurchase == 0x80080668);
static_assert(kTradeRecord + kTradeBytes == kTradeBufferCell);
static_assert(kTradeSaveGarage == 940 && kTradeSavePurchases == 540 && kTradeSaveCount == 538);

// The car trade's records: TradeRecord (the trade screen's state, whose
// choice cell the HD redraw of the trade pages reads, so its layout is
// fixed), the two cells after it, the page table of TradePageEntries, the
// cells of its overlays and the tables and strings of the executable's data
// the trade reads.
#pragma once

#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"

#include <cstdint>

// TradeRecord (112 bytes, filled with 0 by the trade's set-up).
constexpr uint32_t kTradeRecord = 0x80080600;
constexpr uint32_t kTradeDelay = 0;     // int16: 4 after a page open; the dispatcher acts at 0
constexpr uint32_t kTradeCursor = 2;    // int16: list row, or the choice 0/1 of a two-button page
constexpr uint32_t kTradeKind = 4;      // int16: the action kind, 0 ... 14
constexpr uint32_t kTradeRequest = 6;   // CardRequest for the card in slot 2
constexpr uint32_t kTradeButtons = 12;  // 2 x four int16 (x0, y0, x1, y1)
constexpr uint32_t kTradeButtonBytes = 8;
constexpr uint32_t kTradeCarRecord = 28;  // word: the chosen GarageCarRecord in the trade buffer
constexpr uint32_t kTradeCarName = 32;    // 64 bytes: its display name
constexpr uint32_t kTradeCarNameBytes = 64;
constexpr uint32_t kTradePartsValue = 96;  // 64 bits (low, then sign word): its fitted parts' value
constexpr uint32_t kTradePurchase = 104;   // 64 bits (low, then 0): the seller's purchase value
constexpr uint32_t kTradeBytes = 112;

// After the record: the trade buffer's address (kTradeBuffer, car_lists.h)
// and the handler the trade replaced, restored on leaving.
constexpr uint32_t kTradeBufferCell = kTradeBuffer;  // 0x80080670
constexpr uint32_t kTradeSavedHandler = 0x80080680;

// The trade buffer: the other card's whole save file (five card blocks);
// its CareerState, in the saved form, at +512.
constexpr uint32_t kTradeBufferBlocks = 5;
constexpr uint32_t kTradeBufferBytes = 40960;
constexpr uint32_t kTradeSaveDay = kTradeCareer + kCareerDay;              // uint32
constexpr uint32_t kTradeSaveCount = kTradeCareer + kCareerCarCount;       // int16
constexpr uint32_t kTradeSavePurchases = kTradeCareer + kCareerPurchases;  // uint32 each
constexpr uint32_t kTradeSaveGarage = kTradeCareer + kCareerGarage;  // 96-byte GarageCarRecords

// TradePageEntry (8 bytes), one per action kind in the table at 0x80056d1c.
constexpr uint32_t kTradePages = 0x80056d1c;
constexpr uint32_t kTradePageName = 0;     // word: the page's name
constexpr uint32_t kTradePageButtons = 4;  // word: 16 bytes, the page's two button rectangles
constexpr uint32_t kTradePageEntryBytes = 8;
constexpr uint32_t kTradeKinds = 15;

// Action kinds.
constexpr uint32_t kTradeOpening = 0, kTradePolling = 1, kTradeLoading = 2, kTradeList = 3;
constexpr uint32_t kTradeBuyQuestion = 4, kTradeBought = 5, kTradeNoCredits = 6,
                   kTradeGarageFull = 7;
constexpr uint32_t kTradeCard8 = 8, kTradeCard9 = 9, kTradeCard10 = 10, kTradeNotReady = 11;
constexpr uint32_t kTradeBadCheck = 12, kTradeNoFile = 13, kTradeNoCareer = 14;

constexpr int32_t kTradeInputDelay = 4;  // frames after a page open
constexpr uint32_t kTradeCardSlot2 = 4;  // card number of the card in slot 2

// The overlays' cells: the buttons' pulse state (a PulseState, pulse_state.h),
// the banner's scroll (int16, 0 ... 159) and pulse phase (uint16, + 8 a frame).
constexpr uint32_t kTradePulse = 0x80056d94;
constexpr uint32_t kTradePulseLevel = 0x80056d95;
constexpr uint32_t kTradeBannerScroll = 0x80056d98;
constexpr uint32_t kTradeBannerPhase = 0x80056d9a;

// The executable's data: the dispatcher's table, the card reactions' tables
// (before and after the load), the overlay table (15 case addresses each, the
// card ones 6), the save file's name, the page left to, the price format and
// the banner text; the message line's text in the mode's text entry.
constexpr uint32_t kTradeActionTable = 0x8004fe4c;
constexpr uint32_t kTradeCardTableBefore = 0x8004fe1c;
constexpr uint32_t kTradeCardTableAfter = 0x8004fe34;
constexpr uint32_t kTradeCardCodes = 6;
constexpr uint32_t kTradeOverlayTable = 0x8004fdcc;
constexpr uint32_t kTradeFileName = 0x8004fe08;
constexpr uint32_t kTradeLeavePage = 0x8004fe88;
constexpr uint32_t kTradePriceFormat = 0x8004fdc0;
constexpr uint32_t kTradeBannerText = 0x8004fdc4;
constexpr uint32_t kTradeMessageText = 0x800a6d04;

// The page id the trade leaves to (its set-up sets the list-active byte to 1,
// its leave to 0).
constexpr uint32_t kTradeLeavePageId = 2;

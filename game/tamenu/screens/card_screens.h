// The career's memory-card load and save screens: CardScreenState, the
// cells the screens keep while they are up, and CardPageEntry, an entry of
// the two page tables (one for loading, one for saving) in the executable's
// data, thirteen entries each, indexed by the card page.
#pragma once

#include "game/tamenu/screens/pulse_state.h"
#include "game/tamenu/screens/screen_box.h"

#include <cstdint>

// CardScreenState (all int16 unless said). The entry clears the 40 bytes
// from the input delay; the buffer word before them is the entry's own.
constexpr uint32_t kCardBuffer = 0x8009acd0;       // uint32: the 40,960-byte save buffer
constexpr uint32_t kCardDelay = 0x8009acd8;        // frames before the page takes input
constexpr uint32_t kCardCursor = 0x8009acda;       // 0 first choice box, 1 second
constexpr uint32_t kCardMode = 0x8009acdc;         // 0 load, otherwise save
constexpr uint32_t kCardPage = 0x8009acde;         // card page now open, 0 ... 12
constexpr uint32_t kCardSlot = 0x8009ace0;         // 0 slot 1, 1 slot 2
constexpr uint32_t kCardRequestCell = 0x8009ace2;  // the screens' CardRequest
constexpr uint32_t kCardPending = 0x8009acea;      // 1 while a card check waits for its answer
constexpr uint32_t kCardBoxes = 0x8009acec;        // the page's two ScreenBoxes
constexpr uint32_t kCardConfirmSound = 0x8009acfc;
constexpr uint32_t kCardCancelSound = 0x8009acfe;
constexpr uint32_t kCardSavedHandler = 0x8009ad00;  // uint32: the handler before entry
constexpr uint32_t kCardClearedBytes = 40;

// The screens' pulsing highlight (a PulseState in the executable's data);
// a move of the slot or the choice sets its level back to the top.
constexpr uint32_t kCardPulse = 0x80070aa8;

constexpr uint32_t kCardBufferBytes = 40960;  // the save file: 5 card blocks
constexpr uint32_t kCardFileBlocks = 5;
constexpr uint32_t kCardNumberPerSlot = 4;     // a slot's card number: slot x 4
constexpr uint32_t kCardHandler = 0x80028138;  // the card screens' screen handler

// The save file's name on the card and the page the screens leave to.
constexpr uint32_t kCardFileName = 0x800551d0;
constexpr uint32_t kCardExitPageName = 0x80055218;
constexpr uint32_t kCardModeLoad = 0;
constexpr uint32_t kCardModeSave = 1;
constexpr uint32_t kPageIdCardLoad = 4, kPageIdCardSave = 5, kPageIdCardLeft = 3;

// CardPageEntry (8 bytes) and the two tables: the load table for mode 0,
// the save table for any other mode.
constexpr uint32_t kCardPageName = 0;   // uint32: the page file's name
constexpr uint32_t kCardPageBoxes = 4;  // uint32: its pair of ScreenBoxes
constexpr uint32_t kCardPageEntryBytes = 8;
constexpr uint32_t kCardLoadPages = 0x800709d8;
constexpr uint32_t kCardSavePages = 0x80070a40;
constexpr uint32_t kCardPages = 13;

// The card pages by what opens them.
constexpr uint32_t kCardPageSlot = 0;       // the choice of the card slot
constexpr uint32_t kCardPageQuestion = 1;   // the yes/no of the card check
constexpr uint32_t kCardPageOverwrite = 2;  // save over the existing file?
constexpr uint32_t kCardPageBusy = 3;       // the read or write runs
constexpr uint32_t kCardPageSaved = 4;
constexpr uint32_t kCardPageFormat = 5;
constexpr uint32_t kCardPageAnswer3 = 6, kCardPageAnswer2 = 7, kCardPageAnswer5 = 8;
constexpr uint32_t kCardPageFailed = 9;
constexpr uint32_t kCardPageNoRoom = 10;       // the save file could not be made
constexpr uint32_t kCardPageUnformatted = 11;  // the format failed
constexpr uint32_t kCardPageNoFile = 12;       // no save file to load

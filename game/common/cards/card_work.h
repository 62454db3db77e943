// CardWork (1,200 bytes): the card manager's request, filled by a request
// set-up before the card screen is pushed, and the manager's state, which
// its dialog draws. All fields little-endian guest words.
#pragma once

#include <cstdint>

// The race executable's CardWork.
constexpr uint32_t kTamainCardWork = 0x801f200c;

// The request.
constexpr uint32_t kCardWorkBuffer = 0;     // word: the data buffer
constexpr uint32_t kCardWorkBlocks = 4;     // word: blocks of the file
constexpr uint32_t kCardWorkKind = 8;       // signed byte: kCardKind... (card_title.h)
constexpr uint32_t kCardWorkLoad = 9;       // byte: 0 save, else load
constexpr uint32_t kWorkName = 12;          // word: the file's name
constexpr uint32_t kCardWorkTitle = 16;     // the title's source, byte pairs (29 or 31 bytes)
constexpr uint32_t kWorkNewFile = 80;       // byte: the file is made anew, or the slot came from the list
constexpr uint32_t kWorkValue = 82;         // signed 16 bits: the settings slot, or a recording's bytes
constexpr uint32_t kWorkProgress = 84;      // signed 16 bits: -1 before the index file was created
constexpr uint32_t kWorkEntry = 86;         // signed 16 bits: the chosen entry of the index
constexpr uint32_t kWorkListMode = 88;      // signed byte: FileListMode
constexpr uint32_t kWorkMode = 89;          // byte: the recording's mode (entry +38)
constexpr uint32_t kWorkDetail = 90;        // byte: its race kind's detail (entry +39)
constexpr uint32_t kWorkCourse = 91;        // byte (entry +41)
constexpr uint32_t kWorkCar = 92;           // 16 bits (entry +36)
constexpr uint32_t kWorkTime = 96;          // word (entry +44)
constexpr uint32_t kWorkRaceKind = 100;     // byte (entry +40)
constexpr uint32_t kWorkMayCancel = 101;    // byte: 1 lets a card question's back through

// The card check's listing of the card.
constexpr uint32_t kWorkDir = 104;          // 15 CardDirEntry (card_dir.h)
constexpr uint32_t kWorkDirCount = 704;     // signed 16 bits: entries listed
constexpr uint32_t kWorkRoom = 706;         // signed 16 bits: free blocks, the file's own counted free
constexpr uint32_t kWorkFrames = 708;       // the 15 CardDirFrame copies of the unit transfers

// The manager's state and the dialog's.
constexpr uint32_t kWorkState = 1188;         // signed byte 0-50
constexpr uint32_t kWorkDelay = 1189;         // signed byte: frames before the checking text shows
constexpr uint32_t kWorkCard = 1190;          // byte: card selector, 0 or 4
constexpr uint32_t kWorkStatus = 1191;        // signed byte: the last card result copied
constexpr uint32_t kWorkDescriptions = 1192;  // word: the question's two description texts
constexpr uint32_t kWorkDrawing = 1196;       // word: the requester's drawing routine
constexpr uint32_t kCardWorkBytes = 1200;

// The manager's states: 51, the handler, entry and dialog tables' rows.
constexpr uint32_t kCardStates = 51;

// Card statuses the handlers test (the card library's results copied).
constexpr int32_t kCardReady = 1, kCardFailed = 2, kCardMissing = 3, kCardNewOther = 5;

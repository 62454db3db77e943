// The console library's memory-card layer as each executable links it: the
// eight card events folded into one word of flag bits, the card slot the
// following operations address, and the card operation pending.
#pragma once

#include "game/calls_CardLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/intr/intr_lib.h"
#include "runtime/guest.h"

struct CardLib {
  // This executable's copy of each routine of the layer, and of the stubs
  // it calls (generated).
  TA_CALL_SLOTS(CardLib)

  // Cells (16-bit words).
  uint32_t flags;     // bit k set by the handler of card event k
  uint32_t channel;   // port x 16 + slot of the card addressed
  uint32_t state;     // card operation pending (kCard... below)
  uint32_t result;    // of the last finished step (kCardResult... below)
  uint32_t loaded;    // 1 once a card load completed
  uint32_t events;       // 8 x 12 bytes (data): class, spec, handler of each card event
  uint32_t descriptors;  // 8 words: the events' descriptors, in table order
  uint32_t last_flags;   // 16-bit: the flags the last status step read
  uint32_t file;         // descriptor of the card file open

  // The executable's data: the device path's format (port, slot, name),
  // the status step's handler table (one case address per state 0-10),
  // the name the format start puts in the path, the listing's pattern.
  uint32_t path_format;
  uint32_t step_table;
  uint32_t format_name;
  uint32_t list_pattern;
  // The status step's three cases: the second group's bits, the first
  // group's, a card check.
  uint32_t step_high_at;
  uint32_t step_low_at;
  uint32_t step_idle_at;

  // The card BIOS start-up: the words of the executable's image it copies
  // into the kernel (28, 5, 5 and 3 words), its return-address cells, and
  // where its inline BIOS calls stand (reported as resume points).
  uint32_t kernel_block;
  uint32_t handler_jump;
  uint32_t card_patch;
  uint32_t shutdown_words;
  uint32_t patch_ra;
  uint32_t stop_ra;
  uint32_t patch_at;
  uint32_t card_patch_at;
  uint32_t stop_words_at;

  // The first-file routine: where it copies the device's name, where it
  // keeps the device's directory routine, and the routine it puts in its
  // place (the library's own).
  uint32_t dev_name;
  uint32_t dev_kept;
  uint32_t dev_hook_at;

  // The routine the card wait runs once a blank while it waits (0: none),
  // set by whoever asks for the card, and this executable's interrupt layer,
  // whose frame wait paces the card wait.
  uint32_t idle_callback;
  const IntrLib* intr;
};

// A card event's entry in the table.
constexpr uint32_t kCardEventClass = 0, kCardEventSpec = 4, kCardEventHandler = 8, kCardEventSize = 12;
constexpr uint32_t kCardEventCount = 8;
constexpr uint32_t kEventCallHandler = 0x1000;  // the event's mode: its handler is called on delivery

// Card operation states.
constexpr uint32_t kCardIdle = 0, kCardChecking = 1, kCardNewAck = 2, kCardLoading = 3, kCardErasing = 4;
constexpr uint32_t kCardFormatting = 5, kCardReading = 6, kCardWriting = 8, kCardSectorRead = 9;
constexpr uint32_t kCardSectorWrite = 10, kCardLastState = 10;

constexpr uint32_t kCardFrame = 128;     // bytes of a sector
constexpr uint32_t kCardPathRoom = 32;   // a device path's stack buffer
constexpr uint32_t kOpenRead = 0x8001, kOpenWrite = 0x8002;  // no waiting
constexpr uint32_t kOpenCreate = 0x200;  // with the blocks in the upper half

// Flag bits: two groups of four (events 0-3 and 4-7), each completion,
// error, time-out, new card.
constexpr uint32_t kCardDone = 0x11, kCardError = 0x22, kCardTimeOut = 0x44, kCardNew = 0x88;
constexpr uint32_t kCardGroupA = 0x0F, kCardGroupB = 0xF0;

// Results of a step.
constexpr uint32_t kCardResultNone = 0, kCardResultDone = 1, kCardResultError = 2;
constexpr uint32_t kCardResultTimeOut = 3, kCardResultNew = 4, kCardResultNewElsewhere = 5;

namespace card {

// The result a flag set stands for: an error before a time-out before a
// new card before a completion.
inline uint32_t classify(uint32_t flags) {
  if (flags & kCardError) return kCardResultError;
  if (flags & kCardTimeOut) return kCardResultTimeOut;
  if (flags & kCardNew) return kCardResultNew;
  if (flags & kCardDone) return kCardResultDone;
  return kCardResultNone;
}

// The channel of card number n (bit 2 the connector, bits 0-1 the slot).
inline uint32_t channel_of(uint32_t n) { return (((n >> 2) << 4) & 0x1F) | (n & 3); }

}  // namespace card

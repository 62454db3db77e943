// Synthetic data of the career's card screens, as the executable's data
// would hold it (plausible, not the disc's): the load and save page tables
// with their page names and box pairs, the page behaviour table using all
// ten behaviours over the 13 pages, the card watch's table over the six
// answers, the drawing table using all seven entries over pages 0 to 9, the
// page the screens leave to and the save file's name.
#pragma once

#include "game/tamenu/screens/card_screens.h"
#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"

#include <array>
#include <string>

namespace card_kit {

// Where the tables keep their names and boxes.
constexpr uint32_t kNames = 0x80109000, kBoxes = 0x8010a000;

constexpr uint32_t kBehaviours[13] = {
    0x8002803c,  // 0 slot choice
    0x80028054,  // 1 question, with the watch
    0x80028054,  // 2 overwrite question
    0x80028080,  // 3 read or write running
    0x80028090,  // 4 saved: any button leaves
    0x800280a0,  // 5 format
    0x800280e0,  // 6 answer 3: the format offered when saving
    0x800280b0,  // 7 answer 2: a message with the watch
    0x800280e0,  // 8 answer 5
    0x800280d0,  // 9 failed: back to the slot choice
    0x80028104,  // 10 no room: leave or retry
    0x800280d0,  // 11 not formatted
    0x800280c0,  // 12 no file
};
// The watch by card answer 0 ... 5.
constexpr uint32_t kWatches[6] = {0x80027900, 0x80027924, 0x80027938,
                                  0x8002792c, 0x80027944, 0x80027910};
// The drawing by page 0 ... 9.
constexpr uint32_t kMarks[10] = {0x80027550, 0x80027560, 0x800275e8, 0x800275a8, 0x800275c8,
                                 0x80027614, 0x80027614, 0x80027624, 0x80027614, 0x80027624};

// The boxes of page n of table t (0 load, 1 save): distinct corners.
inline std::array<uint16_t, 8> boxes_of(uint32_t t, uint32_t n) {
  uint16_t b = uint16_t(100 * t + 10 * n);
  return {b,
          uint16_t(b + 1),
          uint16_t(b + 2),
          uint16_t(b + 3),
          uint16_t(b + 4),
          uint16_t(b + 5),
          uint16_t(b + 6),
          uint16_t(b + 7)};
}

inline std::string page_name(uint32_t t, uint32_t n) {
  return std::string(t == 0 ? "LOAD" : "SAVE") + std::to_string(n);
}

// The tables, their names (`name_of` page n of table t, at most 15
// characters) and boxes from `names` and `boxes` (0x200 bytes each).
inline void plant_card_data(uint32_t names = kNames, uint32_t boxes_at = kBoxes,
                            std::string (*name_of)(uint32_t t, uint32_t n) = page_name) {
  const uint32_t tables[2] = {kCardLoadPages, kCardSavePages};
  for (uint32_t t = 0; t < 2; ++t)
    for (uint32_t n = 0; n < kCardPages; ++n) {
      uint32_t name = names + 0x100 * t + 16 * n, boxes = boxes_at + 0x100 * t + 16 * n;
      put_str(name, name_of(t, n));
      std::array<uint16_t, 8> b = boxes_of(t, n);
      for (uint32_t i = 0; i < 8; ++i) sh(boxes + 2 * i, b[i]);
      sw(tables[t] + kCardPageEntryBytes * n + kCardPageName, name);
      sw(tables[t] + kCardPageEntryBytes * n + kCardPageBoxes, boxes);
    }
  for (uint32_t n = 0; n < kCardPages; ++n) sw(0x800551e4 + 4 * n, kBehaviours[n]);
  for (uint32_t a = 0; a < 6; ++a) sw(0x8005519c + 4 * a, kWatches[a]);
  for (uint32_t n = 0; n < 10; ++n) sw(0x80055174 + 4 * n, kMarks[n]);
  put_str(kCardExitPageName, "LEFT");
  put_str(kCardFileName, "BAKVUS-70813TA");
}

}  // namespace card_kit

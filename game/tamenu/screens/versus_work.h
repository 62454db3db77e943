// VersusWork (22,200 bytes, heap, its address in 0x80082014): the
// two-player garage screen's record. Column 0 is the first controller's and
// the first card's, column 1 the second's; per-column fields are int16 pairs,
// column k's at +n + 2k. Each column keeps bytes 12 to 11,091 of the
// CareerState read from its card.
#pragma once

#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <cstdint>

constexpr uint32_t kVersusWorkBytes = 22200;
constexpr uint32_t kVersusChoice = 2;   // per column: 0 or 1; column 0's is the final choice in state 5
constexpr uint32_t kVersusTop = 6;      // per column: top row of the car list
constexpr uint32_t kVersusLink = 10;    // int16: the start page's chosen link, 10 none of them
constexpr uint32_t kVersusOption = 12;  // per column: 0 or 1
constexpr uint32_t kVersusCursor = 16;  // per column: garage index of the chosen car
constexpr uint32_t kVersusServed = 20;  // int16: the slot the card logic serves
constexpr uint32_t kVersusRequest = 22;  // CardRequest
constexpr uint32_t kVersusState = 28;    // per column: kColumn... below
constexpr uint32_t kVersusMessage = 32;  // per column: message code of state 1
constexpr uint32_t kVersusCopy = 36;     // per column: 11,080 bytes
constexpr uint32_t kVersusCopyBytes = 11080;
constexpr uint32_t kVersusCopyFrom = 12;  // the CareerState's first byte copied
constexpr uint32_t kVersusFrames = 22196;  // int16: advanced by every drawing of the columns

// Column states.
constexpr uint32_t kColumnList = 0, kColumnMessage = 1, kColumnOption = 2, kColumnReady = 3;
constexpr uint32_t kColumnQuit = 4, kColumnFinal = 5, kColumnCheck = 6, kColumnRead = 7;
constexpr uint32_t kColumnVerify = 8;

// The cells beside it: the record, the save buffer (the card file's 512-byte
// header, then the saved CareerState) and the handler the screen replaced.
constexpr uint32_t kVersusWorkCell = 0x80082014;
constexpr uint32_t kVersusBufferCell = 0x80082010;
constexpr uint32_t kVersusBufferBytes = 40960;
constexpr uint32_t kVersusSavedHandler = 0x80082018;
constexpr uint32_t kVersusSaveHeader = 512;

// VersusColumn (8 bytes at 0x80058428 + 8k): int16 left, top, right, bottom.
constexpr uint32_t kVersusColumns = 0x80058428;
constexpr uint32_t kVersusColumnBytes = 8;
constexpr uint32_t kColumnLeft = 0, kColumnTop = 2, kColumnRight = 4, kColumnBottom = 6;

inline uint32_t versus_field(uint32_t work, uint32_t field, uint32_t k) { return work + field + 2 * k; }
inline int32_t versus_get(uint32_t work, uint32_t field, uint32_t k) {
  return int16_t(lhu(versus_field(work, field, k)));
}
inline void versus_set(uint32_t work, uint32_t field, uint32_t k, int32_t v) {
  sh(versus_field(work, field, k), uint32_t(v));
}
inline uint32_t versus_copy(uint32_t work, uint32_t k) { return work + kVersusCopy + kVersusCopyBytes * k; }
inline uint32_t versus_car(uint32_t work, uint32_t k, uint32_t i) {
  return versus_copy(work, k) + kCareerGarage - kVersusCopyFrom + kGarageCarSize * i;
}

// The cars of column k's save: its count, at most the garage's 100 records,
// none when negative (a card's save is outside input).
inline uint32_t versus_cars(uint32_t work, uint32_t k) {
  int32_t count = int16_t(lhu(versus_copy(work, k) + kCareerCarCount - kVersusCopyFrom));
  if (count < 0) return 0;
  return count > int32_t(kCareerMaxCars) ? kCareerMaxCars : uint32_t(count);
}

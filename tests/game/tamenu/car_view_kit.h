// Fixture pieces for the career's turning car view and the screens around
// it, all synthetic: the view's sine table (a parabola on each half turn,
// 4,096 at a quarter), a loaded model's fields and colour records, the
// ordering table and the primitive buffer the frame draws into, and a watch
// of guest RAM that names the bytes a call changed outside the places it may
// write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/common/maths/sine_tables.h"
#include "game/tamenu/cars/car_view.h"
#include "game/tamenu/tamenu_data.h"

namespace car_view_test {

// The view's cells and data.
constexpr uint32_t kModelIndex = kViewModelIndex, kColour = kViewColour, kTurn = kViewTurn, kTilt = kViewTilt;
constexpr uint32_t kDistance = kViewDistance, kReady = kViewReady, kShade = kViewShade;
constexpr uint32_t kRect = kViewRect, kMask = kViewMask;
constexpr uint32_t kColours = kCarColours, kColourBytes = kCarColourBytes;
// The primitive buffer's write pointer is the word after its start.
constexpr uint32_t kSine = kTamenuSineTable, kOtCell = kViewOtCell, kPrimWrite = kTamenuPrimBuffer + 4;

// Where the kit puts things.
constexpr uint32_t kModel = 0x801a0000;  // a loaded model's fields
constexpr uint32_t kOt = 0x801a1000;      // the ordering table
constexpr uint32_t kPrims = 0x801a4000;   // the primitive buffer
constexpr uint32_t kOtEnd = 0x00FFFFFF;   // an entry's initial link

// The synthetic sine entry of angle a (its cosine is the entry 1,024 on).
int32_t sine_of(uint32_t a);
void plant_view_sine();

// A model loaded: its floor heights (+18, +50) and polygon word (+56), the
// colour records' palette and page words (colour c: 0x100 + c, 0x200 + c),
// the first record's model word, the ordering table with entry 128's link
// and the primitive pointer; the view ready at x 100, y 40, 400 x 200.
void plant_loaded_view(int16_t low = 5, int16_t high = 25);

// The entry's packets in the GPU's walk order, from the entry's link.
std::vector<uint32_t> walk(uint32_t entry, size_t most = 200);

// Guest RAM as it was at the watch's start; changed() lists the addresses
// whose byte differs outside the ranges [first, end) allowed.
class RamWatch {
 public:
  RamWatch();
  std::vector<uint32_t> changed(const std::vector<std::pair<uint32_t, uint32_t>>& allowed) const;

 private:
  std::vector<uint8_t> before_;
};

}  // namespace car_view_test

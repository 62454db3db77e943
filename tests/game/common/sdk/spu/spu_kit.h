// Fixtures for the SPU library: tamain's cells planted as the executable's
// data holds them (register addresses naming the console's registers, the
// texts and the silent block synthetic), and the interrupt layer's cells
// for tests that start the library.
#pragma once

#include "tests/game/common/sdk/intr/intr_kit.h"

#include <cstdint>
#include <vector>

// tamain's SPU library cells.
constexpr uint32_t kSpuRegsCell = 0x800b2388;
constexpr uint32_t kSpuUnits = 0x800b23a0;      // transfer address, 8-byte units
constexpr uint32_t kSpuMode = 0x800b23a4;       // 0 DMA, 1 register by register
constexpr uint32_t kSpuParams = 0x800b23ac;     // 2, shift, 8, 7
constexpr uint32_t kSpuShift = 0x800b23b0;
constexpr uint32_t kSpuDone = 0x800b23bc;
constexpr uint32_t kSpuCallback = 0x800b23c0;
constexpr uint32_t kSpuSilence = 0x800b23c8;
constexpr uint32_t kSpuDirection = 0x800b23d8;
constexpr uint32_t kSpuDmaRam = 0x800b23dc;
constexpr uint32_t kSpuDmaBlocks = 0x800b23e0;
constexpr uint32_t kSpuEvent = 0x800b23f0;
constexpr uint32_t kSpuModeAsked = 0x800b23f8;
constexpr uint32_t kSpuSetUp = 0x800b2458;
constexpr uint32_t kSpuReverbStart = 0x800b2468;

// Console registers.
constexpr uint32_t kSpuBase = 0x1F801C00;
constexpr uint32_t kDma4Addr = 0x1F8010C0, kDma4Block = 0x1F8010C4, kDma4Control = 0x1F8010C8;
constexpr uint32_t kBusWord = 0x1F801014;

// The silent block's synthetic bytes.
extern const uint8_t kSilenceBytes[16];

// The SPU library's cells as plant_spu_cells below plants them, the DMA
// setter in the manager's table at `table`.
void plant_tamain_spu_cells(uint32_t table);

class SpuTest : public IntrTest {
 protected:
  void SetUp() override;
  // The register cells, the texts, the silent block and the shift of 3 (as
  // a reset leaves it); the DMA setter in the manager's table.
  void plant_spu_cells();
  // Starts the interrupt manager and the library as the sound driver does
  // (full start), with the status register 0x401.
  void start_library();
};

// A register the test controls in place of an SPU register: the block's cell
// names RAM from here.
constexpr uint32_t kFakeSpuBlock = 0x80120000;

// Counts the event checks of polling loops: a scheduler slot due at every
// check, for the life of the object. On check number `act_at` it runs `act`.
class CheckCounter {
 public:
  explicit CheckCounter(uint32_t act_at = 0, void (*act)() = nullptr);
  ~CheckCounter();
  uint32_t count() const;
};

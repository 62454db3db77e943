#include "tests/game/common/sound/sound_kit.h"

#include "runtime/spu.h"

void put_attrs(uint32_t at, const Attrs& a) {
  sh(at + 0, a.left);
  sh(at + 2, a.right);
  sh(at + 4, a.pitch);
  sh(at + 6, a.start);
  sh(at + 8, a.env1);
  sh(at + 10, a.env2);
  sh(at + 12, a.length);
  sb(at + 14, a.priority);
  sb(at + 15, a.flags);
}

void SoundTest::SetUp() {
  SpuTest::SetUp();
  spu_init();
  spu_write16(0x1AA, 0xC000);  // enabled, output on
  // Synthetic tables: pitches rising from 0x1000 by 4 a step; pan gains
  // 128 x pan (16,256 at the right end); velocity gains 128 x velocity.
  for (uint32_t i = 0; i < 384; ++i) sh(kPitchTable + 2 * i, 0x1000 + 4 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(kPanTable + 2 * i, 128 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(kVelocityTable + 2 * i, 128 * i);
}

void SoundTest::start_driver() {
  for (uint32_t i = 0; i < 968; ++i) sb(kDrvState + i, 0);
  sb(kDrvState, 23);
  sh(kDrvState + 4, 60);
  sh(kDrvState + 6, 256);
  sw(kDrvStarted, 1);
}

StandIn::Action answer_with(std::vector<uint32_t> results, const StandIn* self) {
  size_t from = self->calls().size();
  return [results, self, from](CPU* cpu) {
    size_t n = self->calls().size() - 1 - from;
    cpu->r[R_V0] = results[n < results.size() ? n : results.size() - 1];
  };
}

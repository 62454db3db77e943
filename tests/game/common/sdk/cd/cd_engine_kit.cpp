#include "game/common/engine/cd_engine.h"
#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"

void plant_engine_start(const CdEngine& e) {
  // The answer routine's case of each state, 27 to 33, as the executables'
  // data pairs them: status, track count, track start, located, mode set,
  // test read, paused.
  const uint32_t id_offsets[] = {0xC8, 0xD0, 0xF8, 0x188, 0x190, 0x198, 0x1BC};
  for (uint32_t i = 0; i < 7; ++i) sw(e.id_cases + 4 * i, e.id_callback_at + id_offsets[i]);
  const uint8_t position[] = {0x00, 0x02, 0x16};
  put_bytes(e.req_position, position, 3);
  sb(e.req_mode, 0xA0);
  sb(e.drive_state, 0);
  sb(e.request, 1);
}

// The read machine's abort, which the front end's copy of the engine has and
// the race's has not: a running read is asked to stop at its next answer,
// a read whose sectors are arriving pauses the drive at once.
#include "game/common/engine/files_lib.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kDriveIdle = 0;
constexpr uint32_t kReading = 6;
constexpr uint32_t kLastReadState = 8;

}  // namespace

namespace files {

// asks a running read to stop; music is left alone
void read_abort(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const CdEngine& e = *lib.eng;
  lib_call(cpu, e.enter_critical);
  uint32_t state = lbu(e.drive_state);
  if (state <= kLastReadState) {
    if (state == kReading) lib_call(cpu, lib.stop);
    sb(e.flag, state == kDriveIdle || state == kReading ? 0 : kFlagStop);
  }
  lib_call(cpu, e.leave_critical);
  f.leave();
}
TA_LIB_COPIES(files::read_abort, taos_8002c970);

}  // namespace files

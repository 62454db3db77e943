// The movie file's place on the disc, looked up once at start: the base of
// every movie clip's sectors.
#include "game/common/engine/files_lib.h"
#include "game/common/support/retry_limit.h"
#include "runtime/guest.h"

namespace files {

// the movie file's first sector as the base of the movie clips, once the
// disc answers the look-up; a file that stays missing ends the program
// instead of hanging it
void movie_position(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 48, .ra_at = 40}> f(cpu);
  uint32_t info = f.sp() + 16;
  const RetryLimit limit;
  while (lib_call(cpu, lib.lookup, lib.movie_name, info) != 0) {
    limit.failed("the movie file", lib.movie_name);
    loop_edge(cpu, 6, 0x80029d04);
  }
  sw(lib.movie_start, lib_call(cpu, lib.cd->to_sector, info));
  f.leave();
}
TA_LIB_COPIES(files::movie_position, taos_80029d04, taend_80011ccc);

}  // namespace files

// taend's CD request pump: the same work as the other executables'
// dispatcher of the drive's start-up requests, but its code reaches each
// request's block through a table of taend's data, read at each use.
#include "game/common/engine/cd_engine.h"
#include "game/taend/taend_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kRequests = 7;

// The pump's blocks, in the order of the requests they serve: the command
// each sends, the cell of its parameter bytes (none: 0) and the drive state
// while it is in flight.
struct RequestBlock {
  uint32_t at;
  uint32_t command;
  uint32_t CdEngine::*params;
  uint32_t state;
};
constexpr RequestBlock kBlocks[kRequests] = {
    {0x80012a94, 1, nullptr, 27},
    {0x80012aa0, 19, nullptr, 28},
    {0x80012aac, 20, &CdEngine::req_track, 29},
    {0x80012ac0, 2, &CdEngine::req_position, 30},
    {0x80012ad4, 14, &CdEngine::req_mode, 31},
    {0x80012ae8, 6, nullptr, 32},
    {0x80012af4, 9, nullptr, 33},
};

}  // namespace

// sends the pending request's command when the drive is idle, with the
// answers going to the requests' completion callback; v0 = the pending
// request (0: none)
void taend_80012a3c(CPU* cpu) {
  const CdEngine& e = kTaendCdEngine;
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  lib_call(cpu, e.enter_critical);
  uint32_t state = lbu(e.drive_state), request = lbu(e.request);
  cpu->s(0) = request;
  if (state == 0 && request - 1 < kRequests) {
    uint32_t target = lw(kTaendRequestCases + 4 * (request - 1));
    const RequestBlock* block = nullptr;
    for (const RequestBlock& b : kBlocks)
      if (b.at == target) block = &b;
    if (block == nullptr) {
      f.leave();
      rt_jump(cpu, target);
      return;
    }
    charge(cpu, 14);
    sb(e.drive_state, block->state);
    lib_call(cpu, e.cd->swap_complete, e.id_callback_at);
    lib_call(cpu, e.cd->swap_ready, 0);
    lib_call(cpu, e.record_command, block->command, block->params ? e.*block->params : 0, 0);
  }
  lib_call(cpu, e.leave_critical);
  ret(cpu, cpu->s(0));
  f.leave();
}

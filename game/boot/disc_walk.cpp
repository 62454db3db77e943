// The boot executable's directory walk: the read machine's sector handler
// while a path is resolved, from the volume descriptors through one
// directory sector per path component. Boot's form differs from the other
// executables' in how a failed walk leaves the cache: the held-sector mark
// goes to 0 and the stored path is emptied only for a bad descriptor.
#include "game/common/engine/files_lib.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kHeldSector = 0x800363a0;  // word: the sector just handed over
constexpr uint32_t kWalkPtr = 0x800363a4;     // word: the next path component
constexpr uint32_t kRootBuffer = 0x800363a8;  // word: buffer after the descriptor, 0 none
constexpr uint32_t kWalkBuffer = 0x800363ac;  // word: buffer of the next sector
constexpr uint32_t kWalkState = 0x800363b0;   // byte: 0 idle, 1 descriptors, 2 components
constexpr uint32_t kTarget = 0x800a41f0;      // word: the sector the engine expects next
constexpr uint32_t kDirBuffer = 0x800a3970;
constexpr uint32_t kPath = 0x800a4170;
constexpr uint32_t kIsoId = 0x8001e42c;       // the five characters of a descriptor
constexpr uint32_t kIdBytes = 5;
constexpr uint32_t kSectorWords = 512;
constexpr uint32_t kNameMax = 128;            // the component's buffer

// Disc words lie unaligned in the records.
uint32_t word_at(uint32_t at) {
  return lbu(at) | lbu(at + 1) << 8 | lbu(at + 2) << 16 | lbu(at + 3) << 24;
}

}  // namespace

// the walk's sector handler: the sector to the walk buffer, then by the
// state the next descriptor, the root directory or the next component;
// v0 = 1 when the walk is over, 0 to read on
void boot_80012170(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 160, .ra_at = 152, .s_at = 144, .s_count = 2}> f(cpu);
  sw(kHeldSector, lw(kTarget) - 1);
  CALL_RA(boot_800171f4, 0x800121a0, lw(kWalkBuffer), kSectorWords);
  uint32_t state = lbu(kWalkState), over = 1;
  if (state == 1) {
    uint32_t type = lbu(kDirBuffer + kVdType);
    if (type == kVdEnd || CALL_RA(boot_8001e34c, 0x800121e0, kDirBuffer + kVdId, kIsoId, kIdBytes) != 0) {
      state = 0;
      sw(kHeldSector, 0);
      sb(kPath, 0);
    } else if (type != kVdPrimary) {
      over = 0;
    } else {
      sw(kTarget, word_at(kDirBuffer + kVdRootExtent));
      sw(kWalkPtr, kPath);
      if (lw(kRootBuffer) != 0) sw(kWalkBuffer, lw(kRootBuffer));
      state = 2;
      over = 0;
    }
  } else if (state == 2) {
    uint32_t p = lw(kWalkPtr);
    if (lbu(p) == 0) {
      state = 0;
    } else {
      // The component is cut to its buffer; the path is still read to its
      // separator.
      const uint32_t name = f.sp() + 16;
      uint32_t n = 0;
      for (uint32_t c = lbu(p); c != '/' && c != 0; c = lbu(++p)) {
        if (n < kNameMax - 1) sb(name + n++, c);
        loop_edge(cpu, 6, 0x80012170);
      }
      if (lbu(p) == '/') ++p;
      sb(name + n, 0);
      sw(kWalkPtr, p);
      uint32_t rec = CALL_RA(boot_8001241c, 0x800122e4, name, 1, lw(kWalkBuffer));
      if (rec == 0) {
        state = 0;
      } else {
        sw(kTarget, word_at(rec + kRecExtent));
        sw(kWalkBuffer, kDirBuffer);
        over = 0;
      }
    }
  } else {
    state = 0;
  }
  sb(kWalkState, state);
  ret(cpu, over);
  f.leave();
}

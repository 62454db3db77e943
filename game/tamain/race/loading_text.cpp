// The one line the race executable shows while it loads, which the HD front
// end hooks for its loading screen; and the licence screens' questions about
// the current licence class: its tests, where its results lie, which tests
// are passed and with which result, and its value.
#include "game/hooks/loading.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kLoadingFont = 3;
constexpr uint32_t kLoadingColour = 0x808080;
constexpr uint32_t kScreenWidth = 320;
constexpr uint32_t kLoadingY = 108;

// Per-class tables of the executable's data, indexed by the class byte as
// it stands.
constexpr uint32_t kClassBlockOffsets = 0x8008fb78;  // byte: the class's result block
constexpr uint32_t kClassTestCounts = 0x8008fb7c;    // byte
constexpr uint32_t kClassValues = 0x8008fb28;        // word
// The licence results in the hand-over record: one byte a test, 0 not passed.
constexpr uint32_t kLicenceResults = kTamainHandover + kHandoverGroups;
constexpr uint32_t kTopResult = 3;
constexpr uint32_t kMaskTests = 8;

uint32_t licence_class() { return lbu(kTamainRaceClass); }
uint32_t class_tests() { return lbu(kClassTestCounts + licence_class()); }
uint32_t class_results() { return kLicenceResults + lbu(kClassBlockOffsets + licence_class()); }

}  // namespace

// the loading message centred in font size 3, grey, on the first buffer's table
void tamain_800288bc_orig(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = CALL_RA(tamain_8006c8e0, kCallRa, kLoadingFont, kLoadingMessage);
  CALL_RA(tamain_8006c770, kCallRa, kLoadingFont);
  CALL_RA(tamain_8006c854, kCallRa, kLoadingColour);
  uint32_t table = CALL_RA(tamain_8006f018, kCallRa, 0u);
  CALL_RA(tamain_8006c9f0, kCallRa, table, sra(kScreenWidth - cpu->s(0), 1), kLoadingY,
          kLoadingMessage);
  f.leave();
}

// The loading text is patched: the HD front end shows its loading screen.
void tamain_800288bc(CPU* cpu) {
  hook_stub(cpu, hook_loading_text, TA_FN(tamain_800288bc_orig), HookGate::kOffInBothModes);
}

// the number of tests of the current licence class
void tamain_8002a358(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, class_tests());
}

// the address of the current class's result block
void tamain_8002a374(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, class_results());
}

// the class's first eight results as two masks: passed tests in the low
// half, tests with the top result in the high half
void tamain_8002a3d0(CPU* cpu) {
  charge(cpu, 8);
  uint32_t block = class_results(), passed = 0, top = 0;
  for (uint32_t i = 0; i < kMaskTests; ++i) {
    uint32_t result = lbu(block + i);
    if (result != 0) passed |= 1u << i;
    if (result == kTopResult) top |= 1u << i;
    loop_edge(cpu, 8, 0x8002a3d0);
  }
  ret(cpu, top << 16 | passed);
}

// 1 when every test of the class but its last has a result
void tamain_8002a43c(CPU* cpu) {
  charge(cpu, 10);
  int32_t n = int32_t(class_tests());
  uint32_t block = class_results();
  for (int32_t i = 0; i < n - 1; ++i) {
    if (lbu(block + uint32_t(i)) == 0) {
      ret(cpu, 0);
      return;
    }
    loop_edge(cpu, 5, 0x8002a43c);
  }
  ret(cpu, 1);
}

// the current class's value
void tamain_8002a4a4(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, lw(kClassValues + 4 * licence_class()));
}

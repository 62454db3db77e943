/*
 * Sets up the state SPU tests start from and lets a test act in the middle of a guest polling
 * loop. SetUp clears sound RAM and plants the cells guest code reads; start_library goes further,
 * starting the interrupt manager before the library. CheckCounter and its event handler share
 * file-level state, so only one object may live at a time.
 */
#include "tests/game/common/sdk/spu/spu_kit.h"

#include "spu_kit.routines.h"
#include "runtime/sched.h"
#include "runtime/spu.h"

#include <cstring>

const uint8_t kSilenceBytes[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                   0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x0F};

void SpuTest::SetUp() {
  IntrTest::SetUp();
  // Sound RAM outlives a reset, as it outlives an executable switch.
  std::memset(spu_ram(), 0, kSpuRamSize);
  plant_spu_cells();
}

void SpuTest::plant_spu_cells() { plant_tamain_spu_cells(kTable); }

void plant_tamain_spu_cells(uint32_t table) {
  sw(kSpuRegsCell, kSpuBase);
  sw(0x800b238c, kDma4Addr);
  sw(0x800b2390, kDma4Block);
  sw(0x800b2394, kDma4Control);
  sw(0x800b2398, kDpcr);
  sw(0x800b239c, kBusWord);
  sw(kSpuShift, 3);
  put_bytes(kSpuSilence, kSilenceBytes, 16);
  sw(kSpuReverbStart, 0xE000);
  put_str(0x8008eeb8, "spu: %s");
  put_str(0x8008eec8, "reset timeout");
  put_str(0x8008eed8, "busy timeout");
  put_str(0x8008eeec, "status timeout");
  sw(table + 4, 0x8008ae9c);  // the DMA channel setter
}

void SpuTest::start_library() {
  plant_cells(false);
  g_cpu.sr = 0x401;
  start_manager();
  guest_call(tamain_800865b0, {0});
}

namespace {

constexpr EventId kCheckSlot = EventId(5);
uint32_t g_checks = 0, g_act_at = 0;
void (*g_act)() = nullptr;
EventHandler g_saved_handler = nullptr;

void on_check(uint64_t) {
  // Counting comes before the comparison, so the first check is number 1 and the default act_at of
  // 0 does not match it. With 3840, the action runs at the 3,840th check.
  ++g_checks;
  if (g_act && g_checks == g_act_at) g_act();
  sched_at(kCheckSlot, now() + 1);
}

}  // namespace

CheckCounter::CheckCounter(uint32_t act_at, void (*act)()) {
  g_checks = 0;
  g_act_at = act_at;
  g_act = act;
  g_saved_handler = g_event_handlers[kCheckSlot];
  g_event_handlers[kCheckSlot] = on_check;
  sched_at(kCheckSlot, now());
}

CheckCounter::~CheckCounter() {
  sched_cancel(kCheckSlot);
  g_event_handlers[kCheckSlot] = g_saved_handler;
}

uint32_t CheckCounter::count() const { return g_checks; }

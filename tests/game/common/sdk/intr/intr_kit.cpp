/*
 * Fills guest memory with the cells and table that the interrupt routines read, and plants native
 * callbacks at fixed guest addresses. Each callback goes through one recorder, so the letters and
 * the status words of the two shared traces stay paired by position. A test's set-up empties the
 * traces before it plants anything, and the manager is started separately, once the cells are in
 * place.
 */
#include "tests/game/common/sdk/intr/intr_kit.h"

#include "intr_kit.routines.h"
#include "runtime/sched.h"

std::string g_trace;
std::vector<uint32_t> g_stats;
uint32_t g_unlink;

namespace {

// Limits the 'R' callback to one raise, so a dispatch that serves the raised source again can come
// to an end. Set-up clears it for the next test.
bool raised_once;

void record(char c) {
  g_trace += c;
  g_stats.push_back(irq_read(0));
}

void cb_a(CPU*) { record('A'); }
void cb_b(CPU*) { record('B'); }
void cb_c(CPU*) { record('C'); }
void cb_raise_cd_once(CPU*) {
  record('R');
  if (!raised_once) irq_raise(IRQ_CDROM);
  raised_once = true;
}
void cb_unlink_self(CPU* cpu) {
  record('U');
  // The routine takes its argument in a0, so the callback overwrites that register. The test must
  // set g_unlink beforehand, since set-up leaves it alone.
  cpu->a0() = g_unlink;
  tamain_8007b61c(cpu);
}

const FuncEntry kCallbacks[] = {{kCbA, cb_a},
                                {kCbB, cb_b},
                                {kCbC, cb_c},
                                {kCbRaiseCdOnce, cb_raise_cd_once},
                                {kCbUnlinkSelf, cb_unlink_self}};

}  // namespace

void IntrTest::SetUp() {
  LibTest::SetUp();
  g_trace.clear();
  g_stats.clear();
  raised_once = false;
  for (const FuncEntry& e : kCallbacks) plant(e.addr, e.fn);
  // The fake display words are the default. A test that needs the real registers calls
  // plant_cells(false) afterwards, which overwrites the same cells.
  plant_cells(true);
}

void IntrTest::plant_cells(bool fake_display) { plant_tamain_intr_cells(kTable, fake_display); }

void plant_tamain_intr_cells(uint32_t table, bool fake_display) {
  sw(kTableCell, table);
  sw(table + 8, 0x8008a6ec);   // source setter
  sw(table + 12, 0x8008a444);  // start
  sw(table + 16, 0x8008a834);  // stop
  sw(0x800b387c, kIStat);
  sw(0x800b3880, kIMask);
  sw(0x800b3884, kDpcr);
  sw(0x800b38f8, kDicr);
  sw(0x800b391c, 0x1F801080);
  sw(0x800b38a0, fake_display ? kFakeGpuStatus : 0x1F801814);
  sw(0x800b38a4, fake_display ? kFakeLines : 0x1F801110);
  sw(0x800b38ec, fake_display ? kFakeLineMode : 0x1F801114);
  put_str(0x8008f19c, "stopped %x");
  put_str(0x8008f1b8, "unserved %x %x");
  put_str(0x8008f1d8, "vsync timeout");
  put_str(0x8008f1e8, "dma error %x");
  put_str(0x8008f204, "dma ch%d %x");
}

void IntrTest::start_manager() { ASSERT_EQ(guest_call(tamain_8008a2b0).v0, kRecord); }

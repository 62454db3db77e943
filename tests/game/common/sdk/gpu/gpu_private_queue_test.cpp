// The graphics library's transfer queue of the copies whose entries live in
// the run time's private kernel RAM (tamenu's and taend's), each on its own
// executable's cells (synthetic, as gpu_cells_kit plants them), with DMA
// channel 2's control stood in for by a RAM word so that a test can hold a
// transfer running. Every test also checks that guest memory changed only
// in the 384 bytes of entries, the library's static cells, the manager's
// DMA 2 callback, the stack and the stand-in word: the rest of the private
// RAM and every other executable's queue stay as they were.
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/sdk/intr/intr_lib.h"
#include "gpu_private_queue_test.routines.h"
#include "runtime/private_ram.h"
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"
#include "tests/game/common/lib_kit.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

struct QueueCopy {
  const char* name;
  const uint8_t* sig;
  const GpuLib* lib;
  const GpuDriverSlot (*slots)[9];
  NativeFn enqueue, enqueue_plain, run_queue, driver_reset, timeout_check;
  NativeFn set_done;  // the copy's setter of the drained-queue routine; null: guest code stores it
};

void PrintTo(const QueueCopy& c, std::ostream* os) { *os << c.name; }

const QueueCopy kCopies[] = {
    {"taend", taend_sig, &kTaendGpuLib, &kTaendGpuSlots, taend_8001c0d8, taend_8001c0b4, taend_8001c388,
     taend_8001c5e8, taend_8001c8a8, taend_8001a230},
    {"tamenu", tamenu_sig, &kTamenuGpuLib, &kTamenuGpuSlots, tamenu_8004cbec, tamenu_8004cbc8, tamenu_8004ce9c,
     tamenu_8004d0fc, tamenu_8004d3bc, nullptr},
};

constexpr uint32_t kDriverTable = 0x80104000, kManagerTable = 0x80104100;
constexpr uint32_t kFakeDma2 = 0x80104200;  // DMA 2's channel control as the cell names it
constexpr uint32_t kBlock = 0x80105000;     // a caller's argument block
constexpr uint32_t kPrintAt = 0x80003000;
constexpr uint32_t kExecAt = 0x80003020;    // executors A, B, C, D 16 bytes apart
constexpr uint32_t kDoneAt = 0x80003060;    // a drained-queue routine
constexpr uint32_t kBusy = 0x01000000;
// Four entries of 96 bytes: 384.
constexpr uint32_t kEntries = kPrivateGpuQueue, kEntryStride = 96, kQueueBytes = 4 * kEntryStride;
constexpr uint32_t kRamBase = 0x80000000, kRamBytes = 0x200000;

constexpr uint32_t exec_at(int n) { return kExecAt + 16 * uint32_t(n); }
constexpr uint32_t entry(uint32_t i) { return kEntries + kEntryStride * i; }

// What ran, in order: an executor's letter, '!' for the drained-queue
// routine; and each call's a0 and a1.
std::string g_ran;
struct Ran {
  char who;
  uint32_t a0, a1;
};
std::vector<Ran> g_calls;

template <int N>
void exec(CPU* cpu) {
  g_ran += char('A' + N);
  g_calls.push_back({char('A' + N), cpu->a0(), cpu->a1()});
}
void done(CPU* cpu) {
  g_ran += '!';
  g_calls.push_back({'!', cpu->a0(), cpu->a1()});
}
void nothing(CPU*) {}

uint8_t poison_of(uint32_t a) { return uint8_t(0xA5 ^ (a >> 3)); }
uint32_t poison_word(uint32_t a) {
  return poison_of(a) | poison_of(a + 1) << 8 | poison_of(a + 2) << 16 | uint32_t(poison_of(a + 3)) << 24;
}

class GpuPrivateQueue : public LibTest, public ::testing::WithParamInterface<QueueCopy> {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    const QueueCopy& c = GetParam();
    make_resident(c.sig);
    g_ran.clear();
    g_calls.clear();
    plant(exec_at(0), exec<0>);
    plant(exec_at(1), exec<1>);
    plant(exec_at(2), exec<2>);
    plant(exec_at(3), exec<3>);
    plant(kDoneAt, done);
    plant(kPrintAt, nothing);
    plant_gpu_copy_cells(lib(), *c.slots, kDriverTable, kPrintAt, c.name);
    sw(lib().cells + kCellDma2Control, kFakeDma2);
    // The interrupt manager's cells the queue uses: its table with the DMA
    // channel setter, the mask register and the DMA interrupt register.
    const IntrLib& intr = *lib().intr;
    sw(intr.table_cell, kManagerTable);
    sw(kManagerTable + kTableSetDma, intr.dma_setter_at);
    sw(intr.mask_cell, 0x1F801074);
    sw(intr.dma_irq_cell, 0x1F8010F4);
    sh(0x1F801074, 0x9);
    // As the library's reset leaves it: the queue on, nothing waiting.
    sb(state() + kGlQueueOn, 1);
    // The whole private RAM poisoned, so that a stray write shows.
    for (uint32_t a = kPrivateRam; a < kPrivateRam + kPrivateRamSize; ++a) sb(a, poison_of(a));
  }
  const GpuLib& lib() const { return *GetParam().lib; }
  uint32_t state() const { return lib().cells + kCellState; }
  void set_indices(uint32_t write, uint32_t read) {
    sw(lib().cells + kCellQueueWrite, write);
    sw(lib().cells + kCellQueueRead, read);
  }
  uint32_t write_index() const { return lw(lib().cells + kCellQueueWrite); }
  uint32_t read_index() const { return lw(lib().cells + kCellQueueRead); }
  uint32_t dma2_callback() const { return lw(lib().intr->dma_slots + 8); }
  void set_done(uint32_t fn) {
    if (GetParam().set_done != nullptr)
      guest_call(GetParam().set_done, {fn});
    else
      sw(state() + kGlDoneFn, fn);
  }

  void snapshot() { before_ = get_bytes(kRamBase, kRamBytes); }
  // Guest memory changed only in the entries, the library's static cells,
  // the manager's DMA 2 callback, the stack, the stand-in word and `also`.
  void expect_changed_only_where_the_queue_lives(uint32_t also_at = 0, uint32_t also_bytes = 0) {
    const struct {
      uint32_t at, bytes;
    } allowed[] = {{kEntries, kQueueBytes},
                   {lib().cells, kCellPolls + 4},
                   {lib().intr->dma_slots + 8, 4},
                   {kKitSp - 0x1000, 0x1000},
                   {kFakeDma2, 4},
                   {also_at, also_bytes}};
    const std::vector<uint8_t> after = get_bytes(kRamBase, kRamBytes);
    for (uint32_t off = 0; off < kRamBytes; ++off) {
      if (after[off] == before_[off]) continue;
      const uint32_t a = kRamBase + off;
      bool ok = false;
      for (const auto& r : allowed) ok = ok || (a >= r.at && a - r.at < r.bytes);
      if (!ok) {
        ADD_FAILURE() << std::hex << "guest memory changed at 0x" << a;
        return;
      }
    }
  }
  std::vector<uint8_t> before_;
};

TEST_P(GpuPrivateQueue, WithADoneRoutineEachOperationWaitsInTheEntriesAndRunsFromThem) {
  set_done(kDoneAt);
  set_indices(2, 2);
  const uint32_t block[2] = {0x00200010, 0x00400030};
  put_bytes(kBlock, block, sizeof block);
  snapshot();
  // The routine holds the queue although DMA is idle: the operation is
  // written to entry 2 and the runner the enqueue calls runs it from there,
  // on the entry's copy of the block, then the routine once.
  EXPECT_EQ(guest_call(GetParam().enqueue, {exec_at(0), kBlock, 8, 11}).v0, 0u);
  EXPECT_EQ(g_ran, "A!");
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].a0, entry(2) + 12);
  EXPECT_EQ(g_calls[0].a1, 11u);
  EXPECT_EQ(g_calls[1].a0, kDoneAt);  // given its own address
  EXPECT_EQ(lw(entry(2)), exec_at(0));
  EXPECT_EQ(lw(entry(2) + 4), entry(2) + 12);
  EXPECT_EQ(lw(entry(2) + 8), 11u);
  EXPECT_EQ(lw(entry(2) + 12), block[0]);
  EXPECT_EQ(lw(entry(2) + 16), block[1]);
  EXPECT_EQ(write_index(), 3u);
  EXPECT_EQ(read_index(), 3u);
  EXPECT_EQ(lw(state() + kGlPending), 0u);
  EXPECT_EQ(dma2_callback(), lib().runner_at);  // kept while a routine is set
  // Without a copy the entry holds the caller's pointer; entry 3 is the
  // ring's last, so both indices come round to 0.
  EXPECT_EQ(guest_call(GetParam().enqueue_plain, {exec_at(1), kBlock + 64, 22}).v0, 0u);
  EXPECT_EQ(g_ran, "A!B!");
  EXPECT_EQ(g_calls[2].a0, kBlock + 64);
  EXPECT_EQ(g_calls[2].a1, 22u);
  EXPECT_EQ(lw(entry(3)), exec_at(1));
  EXPECT_EQ(lw(entry(3) + 4), kBlock + 64);
  EXPECT_EQ(write_index(), 0u);
  EXPECT_EQ(read_index(), 0u);
  EXPECT_EQ(lhu(0x1F801074), 0x9u);  // the mask given back
  expect_changed_only_where_the_queue_lives();
}

TEST_P(GpuPrivateQueue, WhileATransferRunsTheyWaitAndRunInOrderFromTheReadIndex) {
  set_done(kDoneAt);
  set_indices(2, 2);
  const uint32_t block[2] = {0x11111111, 0x22222222};
  put_bytes(kBlock, block, sizeof block);
  sw(kFakeDma2, kBusy);
  snapshot();
  EXPECT_EQ(guest_call(GetParam().enqueue, {exec_at(0), kBlock, 8, 1}).v0, 1u);
  EXPECT_EQ(guest_call(GetParam().enqueue_plain, {exec_at(1), kBlock + 64, 2}).v0, 2u);
  EXPECT_EQ(guest_call(GetParam().enqueue, {exec_at(2), kBlock, 4, 3}).v0, 3u);
  EXPECT_EQ(g_ran, "");
  EXPECT_EQ(dma2_callback(), lib().runner_at);
  // Entries 2, 3 and 0 hold them: a copy of two words, the pointer, one word.
  EXPECT_EQ(lw(entry(2)), exec_at(0));
  EXPECT_EQ(lw(entry(2) + 16), block[1]);
  EXPECT_EQ(lw(entry(3) + 4), kBlock + 64);
  EXPECT_EQ(lw(entry(0)), exec_at(2));
  EXPECT_EQ(lw(entry(0) + 4), entry(0) + 12);
  EXPECT_EQ(lw(entry(0) + 12), block[0]);
  EXPECT_EQ(lw(entry(0) + 16), poison_word(entry(0) + 16));  // one word only
  EXPECT_EQ(write_index(), 1u);
  EXPECT_EQ(read_index(), 2u);
  EXPECT_EQ(guest_call(GetParam().run_queue).v0, 1u);  // still busy: nothing runs
  EXPECT_EQ(g_ran, "");

  sw(kFakeDma2, 0);  // the transfer ends; its completion runs the runner
  EXPECT_EQ(guest_call(GetParam().run_queue).v0, 0u);
  EXPECT_EQ(g_ran, "ABC!");
  ASSERT_EQ(g_calls.size(), 4u);
  EXPECT_EQ(g_calls[0].a0, entry(2) + 12);
  EXPECT_EQ(g_calls[0].a1, 1u);
  EXPECT_EQ(g_calls[1].a0, kBlock + 64);
  EXPECT_EQ(g_calls[2].a0, entry(0) + 12);
  EXPECT_EQ(g_calls[2].a1, 3u);
  EXPECT_EQ(read_index(), 1u);
  EXPECT_EQ(guest_call(GetParam().run_queue).v0, 0u);
  EXPECT_EQ(g_ran, "ABC!");  // once per drain
  expect_changed_only_where_the_queue_lives();
}

TEST_P(GpuPrivateQueue, AFullRingRunsTheQueueBeforeTakingTheNext) {
  set_done(kDoneAt);
  set_indices(1, 1);
  sw(kFakeDma2, kBusy);
  snapshot();
  for (int n = 0; n < 3; ++n) guest_call(GetParam().enqueue, {exec_at(n), kBlock, 0, 0});
  ASSERT_EQ(write_index(), 0u);  // full: (0 + 1) & 3 = the read index
  // The full ring's first time-out check sees the transfer end; the runner
  // then drains the three (the routine once), and the fourth goes to entry 0.
  StandIn check(*lib().timeout_check, [](CPU* cpu) {
    sw(kFakeDma2, 0);
    GetParam().timeout_check(cpu);
  });
  EXPECT_EQ(guest_call(GetParam().enqueue, {exec_at(3), kBlock + 8, 8, 44}).v0, 0u);
  EXPECT_EQ(check.calls().size(), 1u);
  EXPECT_EQ(g_ran, "ABC!D!");
  ASSERT_EQ(g_calls.size(), 6u);
  EXPECT_EQ(g_calls[4].a0, entry(0) + 12);
  EXPECT_EQ(g_calls[4].a1, 44u);
  EXPECT_EQ(write_index(), 1u);
  EXPECT_EQ(read_index(), 1u);
  expect_changed_only_where_the_queue_lives();
}

TEST_P(GpuPrivateQueue, TheDriverResetClearsTheEntriesInModesZeroAndFive) {
  struct Case {
    uint32_t mode;
    bool cleared;
  } cases[] = {{0, true}, {5, true}, {8, true}, {1, false}, {3, false}, {2, false}, {6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    for (uint32_t a = kEntries; a < kEntries + kQueueBytes; ++a) sb(a, poison_of(a));
    set_indices(3, 1);
    snapshot();
    guest_call(GetParam().driver_reset, {c.mode});
    EXPECT_EQ(write_index(), 0u);
    EXPECT_EQ(read_index(), 0u);
    for (uint32_t a = kEntries; a < kEntries + kQueueBytes; ++a)
      ASSERT_EQ(lbu(a), c.cleared ? 0u : poison_of(a)) << std::hex << a;
    expect_changed_only_where_the_queue_lives(lib().control_bytes, 256);
  }
}

INSTANTIATE_TEST_SUITE_P(Copies, GpuPrivateQueue, ::testing::ValuesIn(kCopies),
                         [](const ::testing::TestParamInfo<QueueCopy>& info) { return std::string(info.param.name); });

}  // namespace

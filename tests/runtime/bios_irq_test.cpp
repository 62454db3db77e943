// The exception entry, event delivery, custom exit, the per-frame card
// completion, executable switches and child programs.
#include "host/host_headless.h"
#include "tests/runtime/bios_fixture.h"

#include "runtime/log.h"

// Guest cells the test routines report through.
constexpr uint32_t kHits = 0x80100000;      // event handler calls
constexpr uint32_t kFirstHits = 0x80100004;  // chain first routine calls
constexpr uint32_t kFirstResult = 0x80100010;
constexpr uint32_t kSecondA0 = 0x80100008;
constexpr uint32_t kSecondHits = 0x8010000C;
constexpr uint32_t kMarker = 0x80100020;
constexpr uint32_t kExitHits = 0x80100030;
constexpr uint32_t kChildRegs = 0x80100040;
constexpr uint32_t kOrder = 0x80100080;  // one byte per call, in order

static void note_order(uint32_t tag) {
  uint32_t n = lw(kOrder);
  sb(kOrder + 4 + n, tag);
  sw(kOrder, n + 1);
}

// event handler: counts, and scribbles over registers a saved call must restore
void testexe_80014000(CPU* cpu) {
  charge(cpu, 100);
  sw(kHits, lw(kHits) + 1);
  note_order(cpu->r[R_T1] == 0 ? 'h' : 'H');
  for (int i = 1; i < 32; ++i) cpu->r[i] = 0xC0DE0000u + uint32_t(i);
}

// chain first routine: answers the configured value
void testexe_80014100(CPU* cpu) {
  charge(cpu, 10);
  sw(kFirstHits, lw(kFirstHits) + 1);
  note_order('1');
  cpu->s(3) = 0x3333;  // chain routines run unsaved
  ret(cpu, lw(kFirstResult));
}

// chain second routine: records its argument
void testexe_80014200(CPU* cpu) {
  charge(cpu, 10);
  sw(kSecondA0, cpu->a0());
  sw(kSecondHits, lw(kSecondHits) + 1);
  note_order('2');
}

// custom exit that returns from the exception through the BIOS
void testexe_80014300(CPU* cpu) {
  charge(cpu, 20);
  sw(kExitHits, lw(kExitHits) + 1);
  sw(kMarker + 4, cpu->s(0));
  cpu->r[R_T1] = 0x17;
  rt_call(cpu, 0xB0);
  sw(kMarker, 0xBAD);  // never reached
}

// custom exit that simply returns
void testexe_80014400(CPU* cpu) {
  charge(cpu, 20);
  sw(kExitHits, lw(kExitHits) + 1);
}

// child program entry: records what it was started with
void testexe_80014500(CPU* cpu) {
  charge(cpu, 30);
  sw(kChildRegs + 0, cpu->a0());
  sw(kChildRegs + 4, cpu->a1());
  sw(kChildRegs + 8, cpu->sp());
  sw(kChildRegs + 12, cpu->gp());
  sw(kChildRegs + 16, cpu->fp());
  sw(kChildRegs + 20, cpu->ra());
  cpu->s(0) = 0x999;
  cpu->sr = 0x10000401;
  ret(cpu, lw(kFirstResult));
}

// event handler that tries to return from the exception before the exit point exists
void testexe_80014600(CPU* cpu) {
  charge(cpu, 10);
  cpu->r[R_T1] = 0x17;
  rt_call(cpu, 0xB0);
  sw(kMarker, 0x600D);
}

namespace {

constexpr uint32_t kHandler = 0x80014000, kChainFirst = 0x80014100, kChainSecond = 0x80014200;
constexpr uint32_t kExitViaBios = 0x80014300, kExitPlain = 0x80014400, kChild = 0x80014500;
constexpr uint32_t kEarlyReturn = 0x80014600;

class BiosIrq : public BiosTest {
 protected:
  void SetUp() override {
    BiosTest::SetUp();
    g_cpu.sr = 0x401;
    i_mask = 0x7FF;
  }
  uint32_t open(uint32_t cls, uint32_t kind, uint32_t mode, uint32_t handler) {
    uint32_t h = bios(0xB0, 0x08, {cls, kind, mode, handler});
    bios(0xB0, 0x0C, {h});
    return h;
  }
  void fill_registers() {
    for (int i = 1; i < 32; ++i) g_cpu.r[i] = 0x1000u * uint32_t(i) + 7;
    g_cpu.hi = 0x4849;
    g_cpu.lo = 0x4C4F;
    g_cpu.pc = 0x80012340;
    g_cpu.sr = 0x40000401;
    g_cpu.epc = 0x80012344;
    g_cpu.cause = 0x400;
  }
};

TEST_F(BiosIrq, CounterEventBecomesReadyAndIsAcknowledged) {
  open(0xF2000000, 2, EVM_MARK, 0);
  irq_raise(IRQ_TIMER0);
  EXPECT_TRUE(bios_irq(&g_cpu));
  EXPECT_EQ(g_bios.events[0].status, EVS_READY);
  EXPECT_EQ(i_stat & (1u << IRQ_TIMER0), 0u);

  // with the counter's acknowledge bit off the game acknowledges it itself
  g_bios.events[0].status = EVS_ENABLED;
  bios(0xC0, 0x0A, {0, 0});
  irq_raise(IRQ_TIMER0);
  bios_irq(&g_cpu);
  EXPECT_EQ(g_bios.events[0].status, EVS_READY);
  EXPECT_NE(i_stat & (1u << IRQ_TIMER0), 0u);
}

TEST_F(BiosIrq, EachSourceServesItsOwnClass) {
  struct {
    Irq irq;
    uint32_t cls;
  } sources[] = {{IRQ_TIMER0, 0xF2000000},
                 {IRQ_TIMER1, 0xF2000001},
                 {IRQ_TIMER2, 0xF2000002},
                 {IRQ_VBLANK, 0xF2000003}};
  for (const auto& s : sources) open(s.cls, 2, EVM_MARK, 0);
  open(0xF2000001, 3, EVM_MARK, 0);  // other kind: never served
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 5; ++i)
      if (g_bios.events[i].status == EVS_READY) g_bios.events[i].status = EVS_ENABLED;
    irq_raise(sources[k].irq);
    bios_irq(&g_cpu);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(g_bios.events[i].status, i == k ? EVS_READY : EVS_ENABLED) << k << " " << i;
    EXPECT_EQ(g_bios.events[4].status, EVS_ENABLED);
    EXPECT_EQ(i_stat, 0u);
  }
}

TEST_F(BiosIrq, MaskedSourceIsNotServed) {
  open(0xF2000001, 2, EVM_MARK, 0);
  i_mask = 1u << IRQ_VBLANK;
  irq_raise(IRQ_TIMER1);
  irq_raise(IRQ_VBLANK);
  bios_irq(&g_cpu);
  EXPECT_EQ(g_bios.events[0].status, EVS_ENABLED);
  EXPECT_EQ(i_stat, 1u << IRQ_TIMER1);
}

TEST_F(BiosIrq, VblankStaysPendingWithBothAcknowledgesOff) {
  bios(0xB0, 0x5B, {0});
  bios(0xC0, 0x0A, {3, 0});
  irq_raise(IRQ_VBLANK);
  bios_irq(&g_cpu);
  EXPECT_EQ(i_stat, 1u);
  bios(0xB0, 0x5B, {1});
  bios_irq(&g_cpu);
  EXPECT_EQ(i_stat, 0u);
}

TEST_F(BiosIrq, RegistersComeBackExceptTheClock) {
  open(0xF2000003, 2, EVM_CALLBACK, kHandler);
  constexpr uint32_t node = 0x80100300;
  sw(node + 8, kChainFirst);
  sw(node + 4, kChainSecond);
  sw(kFirstResult, 0x55);
  bios(0xC0, 0x02, {0, node});
  fill_registers();
  CPU before = g_cpu;
  irq_raise(IRQ_VBLANK);
  bios_irq(&g_cpu);
  EXPECT_EQ(lw(kHits), 1u);
  EXPECT_EQ(lw(kFirstHits), 1u);
  EXPECT_EQ(lw(kSecondA0), 0x55u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(g_cpu.r[i], before.r[i]) << "r" << i;
  EXPECT_EQ(g_cpu.hi, before.hi);
  EXPECT_EQ(g_cpu.lo, before.lo);
  EXPECT_EQ(g_cpu.pc, before.pc);
  EXPECT_EQ(g_cpu.sr, before.sr);
  EXPECT_EQ(g_cpu.epc, before.epc);
  EXPECT_EQ(g_cpu.cause, before.cause);
  EXPECT_EQ(g_cpu.in_irq, 0u);
  EXPECT_FALSE(g_bios.irq_active);
  EXPECT_EQ(g_cpu.cycles, before.cycles + 100 + 10 + 10);
}

TEST_F(BiosIrq, ModeBitsArePushedWhileHandlersRun) {
  open(0xF2000003, 2, EVM_CALLBACK, 0x80014700);
  g_cpu.sr = 0x40000405;  // IEc = 1, KUc = 0, IEp = 1
  irq_raise(IRQ_VBLANK);
  bios_irq(&g_cpu);
  EXPECT_EQ(lw(kMarker), (0x40000400u & ~0x3Fu) | (0x05u << 2));
  EXPECT_EQ(lw(kMarker + 4), 1u);
  EXPECT_EQ(g_cpu.sr, 0x40000405u);
}

TEST_F(BiosIrq, ChainsRunByPriorityAndSecondOnlyAfterANonZeroFirst) {
  constexpr uint32_t n0 = 0x80100300, n3 = 0x80100310;
  sw(n0 + 8, kChainFirst);
  sw(n0 + 4, kChainSecond);
  sw(n3 + 8, kChainFirst);
  bios(0xC0, 0x02, {3, n3});
  bios(0xC0, 0x02, {0, n0});
  sw(kFirstResult, 0);
  irq_raise(IRQ_VBLANK);
  bios_irq(&g_cpu);
  EXPECT_EQ(lw(kFirstHits), 2u);
  EXPECT_EQ(lw(kSecondHits), 0u);
  sw(kFirstResult, 9);
  irq_raise(IRQ_VBLANK);
  bios_irq(&g_cpu);
  EXPECT_EQ(lw(kSecondHits), 1u);
  EXPECT_EQ(get_str(kOrder + 4), "11121");
}

TEST_F(BiosIrq, LoopedChainIsCutAfterSixteenNodes) {
  constexpr uint32_t n = 0x80100300;
  sw(n + 8, kChainFirst);
  sw(n, n);  // links to itself
  g_bios.int_chain[2] = n;
  irq_raise(IRQ_VBLANK);
  bios_irq(&g_cpu);
  EXPECT_EQ(lw(kFirstHits), 16u);
}

TEST_F(BiosIrq, CustomExitReturnsThroughTheBios) {
  constexpr uint32_t area = 0x80100500;
  sw(area + 0, kExitViaBios);  // ra
  sw(area + 4, 0x801FE000);    // sp
  sw(area + 12, 0x5050);       // s0
  bios(0xB0, 0x19, {area});
  bios(0xC0, 0x0A, {3, 0});
  bios(0xB0, 0x5B, {0});  // the vertical blank stays pending: the exit runs
  fill_registers();
  CPU before = g_cpu;
  irq_raise(IRQ_VBLANK);
  bios_irq(&g_cpu);
  EXPECT_EQ(lw(kExitHits), 1u);
  EXPECT_EQ(lw(kMarker + 4), 0x5050u);
  EXPECT_EQ(lw(kMarker), 0u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(g_cpu.r[i], before.r[i]) << "r" << i;
  EXPECT_EQ(g_cpu.sr, before.sr);
  EXPECT_FALSE(g_bios.irq_active);
  EXPECT_EQ(g_cpu.in_irq, 0u);

  // a plain return from the exit comes back the same way
  sw(area, kExitPlain);
  bios_irq(&g_cpu);
  EXPECT_EQ(lw(kExitHits), 2u);

  // with nothing pending any more the exit is not taken
  irq_write(0, 0);
  bios_irq(&g_cpu);
  EXPECT_EQ(lw(kExitHits), 2u);

  bios(0xB0, 0x18);
  EXPECT_EQ(g_bios.custom_exit, 0u);
}

TEST_F(BiosIrq, EarlyReturnFromExceptionIsIgnored) {
  open(0xF2000003, 2, EVM_CALLBACK, kEarlyReturn);
  irq_raise(IRQ_VBLANK);
  bios_irq(&g_cpu);
  EXPECT_EQ(lw(kMarker), 0x600Du);  // the handler went on after the call
  EXPECT_NE(last_log_line().find("return from exception"), std::string::npos);

  // outside the entry it changes nothing either
  g_cpu.v0() = 0x77;
  bios(0xB0, 0x17);
  EXPECT_EQ(g_cpu.v0(), 0x77u);
}

TEST_F(BiosIrq, DeliverCallsHandlersSaved) {
  open(0x12345678, 9, EVM_CALLBACK, kHandler);
  open(0x12345678, 9, EVM_MARK, 0);
  open(0x12345678, 9, EVM_CALLBACK, 0);  // no handler: nothing
  fill_registers();
  uint32_t s5 = g_cpu.s(5);
  EXPECT_EQ(bios(0xB0, 0x07, {0x12345678, 9}), 1u);
  EXPECT_EQ(lw(kHits), 1u);
  EXPECT_EQ(g_cpu.s(5), s5);
  EXPECT_EQ(g_bios.events[1].status, EVS_READY);
  EXPECT_EQ(g_bios.events[2].status, EVS_ENABLED);
}

TEST_F(BiosIrq, WaitRunsTheClockUntilTheInterruptReadiesTheEvent) {
  uint32_t h = open(0xF2000003, 2, EVM_MARK, 0);
  sched_at(EV_VBLANK, kFrameCycles);
  i_mask = 1;
  EXPECT_EQ(bios(0xB0, 0x0A, {h}), 1u);
  EXPECT_EQ(g_bios.events[h & 31].status, EVS_ENABLED);
  EXPECT_EQ(g_cpu.cycles, kFrameCycles);
}

// --- card completions -----------------------------------------------------

class BiosCard : public BiosIrq {
 protected:
  void SetUp() override {
    BiosIrq::SetUp();
    mc_init(fresh_dir("completion") + "/card1.mcd");
  }
};

TEST_F(BiosCard, CallbacksRunOnTheSecondVerticalBlank) {
  open(0xF4000001, 4, EVM_CALLBACK, kHandler);
  open(0xF0000011, 4, EVM_CALLBACK, kHandler);
  open(0xF0000011, 4, EVM_MARK, 0);
  open(0xF4000001, 0x100, EVM_CALLBACK, kHandler);  // other kind
  put_str(0x80100600, "bu00:SAVE");
  EXPECT_EQ(int32_t(bios(0xB0, 0x32, {0x80100600, 0x200})), 2);
  EXPECT_EQ(g_bios.card_irq_kind, 4u);
  bios_vblank(&g_cpu);
  EXPECT_EQ(lw(kHits), 0u);
  bios_vblank(&g_cpu);
  EXPECT_EQ(lw(kHits), 2u);
  EXPECT_EQ(g_bios.events[2].status, EVS_READY);
  EXPECT_EQ(g_bios.card_irq_kind, 0u);
  bios_vblank(&g_cpu);
  EXPECT_EQ(lw(kHits), 2u);
}

TEST_F(BiosCard, AbsentCardArmsTheErrorKind) {
  EXPECT_EQ(bios(0xA0, 0xAB, {0x10}), 1u);  // slot 2
  EXPECT_EQ(g_bios.card_irq_kind, 0x100u);
  EXPECT_EQ(g_bios.card_pending_hw, 0x100u);
  EXPECT_EQ(g_bios.card_irq_delay, 2u);
  bios(0xA0, 0xAC, {0});
  EXPECT_EQ(g_bios.card_pending_sw, 4u);
}

TEST_F(BiosCard, EraseAndFormatAnswerAsTheFrameCallsDo) {
  put_str(0x80100600, "bu00:OLD");
  ASSERT_GE(int32_t(bios(0xB0, 0x32, {0x80100600, 0x200})), 2);
  bios_vblank(&g_cpu);
  bios_vblank(&g_cpu);
  ASSERT_EQ(g_bios.card_irq_kind, 0u);
  EXPECT_EQ(bios(0xB0, 0x45, {0x80100600}), 1u);
  EXPECT_EQ(g_bios.card_irq_kind, 4u);
  EXPECT_EQ(g_bios.card_irq_delay, 2u);
  bios_vblank(&g_cpu);
  bios_vblank(&g_cpu);
  EXPECT_EQ(bios(0xB0, 0x45, {0x80100600}), 0u);  // gone: the card answers all the same
  EXPECT_EQ(g_bios.card_irq_kind, 4u);
  bios_vblank(&g_cpu);
  bios_vblank(&g_cpu);
  EXPECT_EQ(bios(0xB0, 0x41, {0x80100600}), 1u);
  EXPECT_EQ(g_bios.card_irq_kind, 4u);
  EXPECT_EQ(g_bios.card_pending_sw, 4u);
  EXPECT_EQ(g_bios.card_irq_delay, 2u);
}

TEST_F(BiosCard, WithoutCallbacksTheCompletionIsTakenByTestOrWait) {
  uint32_t sw_h = open(0xF4000001, 4, EVM_MARK, 0);
  uint32_t hw_h = open(0xF0000011, 4, EVM_MARK, 0);
  bios(0xA0, 0xAB, {0});
  bios_vblank(&g_cpu);
  bios_vblank(&g_cpu);
  EXPECT_EQ(g_bios.events[0].status, EVS_ENABLED);  // not delivered: no callback record
  EXPECT_EQ(bios(0xB0, 0x0B, {sw_h}), 1u);
  EXPECT_EQ(bios(0xB0, 0x0B, {sw_h}), 0u);
  g_cpu.cycles = 5;
  EXPECT_EQ(bios(0xB0, 0x0A, {hw_h}), 1u);
  EXPECT_EQ(g_cpu.cycles, 5u);  // taken at once, no clock moved
  EXPECT_EQ(g_bios.card_pending_hw, 0u);
}

// --- executable switches and child programs -------------------------------

TEST_F(BiosIrq, ExecutableSwitchKeepsWhatOutlivesTheExecutable) {
  uint32_t mark = open(0xF2000000, 2, EVM_MARK, 0);
  open(0xF2000001, 2, EVM_CALLBACK, kHandler);
  g_bios.custom_exit = 0x80100500;
  g_bios.int_chain[1] = 0x80100300;
  bios(0xB0, 0x12, {0x80100000, 34, 0x80100100, 34});
  bios(0xB0, 0x13);
  bios(0xC0, 0x0A, {2, 0});
  bios(0xB0, 0x5B, {0});
  heap_init(0x80100000, 0x1000);
  bios_on_exec();
  EXPECT_EQ(g_bios.events[mark & 31].status, EVS_ENABLED);
  EXPECT_EQ(g_bios.events[1].status, EVS_CLOSED);
  EXPECT_EQ(g_bios.events[1].handler, 0u);
  EXPECT_EQ(g_bios.custom_exit, 0u);
  EXPECT_EQ(g_bios.int_chain[1], 0u);
  EXPECT_FALSE(g_bios.pad_started);
  EXPECT_EQ(g_bios.pad_buf[0], 0u);
  EXPECT_EQ(g_bios.pad_len[0], 34u);
  EXPECT_EQ(g_bios.clear_rcnt_mask, 0xBu);
  EXPECT_FALSE(g_bios.clear_pad);
  EXPECT_NE(heap_alloc(16), 0u);
}

TEST_F(BiosIrq, ChildProgramRunsAndReturns) {
  constexpr uint32_t hdr = 0x80100700, bss = 0x80101000;
  sw(hdr + 0, kChild);
  sw(hdr + 4, 0x800A0000);
  sw(hdr + 24, bss);
  sw(hdr + 28, 10);  // not a multiple of 4: the last word is cleared whole
  sw(hdr + 32, 0x801E0000);
  sw(hdr + 36, 0x8000);
  for (uint32_t i = 0; i < 16; ++i) sw(bss + 4 * i, 0xFFFFFFFF);
  fill_registers();
  CPU before = g_cpu;
  g_cpu.r[R_T1] = 0x43;
  g_cpu.a0() = hdr;
  g_cpu.a1() = 3;
  g_cpu.a2() = 0x80100800;
  rt_call(&g_cpu, 0xA0);
  EXPECT_EQ(lw(bss + 8), 0u);
  EXPECT_EQ(lw(bss + 12), 0xFFFFFFFFu);
  EXPECT_EQ(lw(kChildRegs + 0), 3u);
  EXPECT_EQ(lw(kChildRegs + 4), 0x80100800u);
  EXPECT_EQ(lw(kChildRegs + 8), 0x801E8000u);
  EXPECT_EQ(lw(kChildRegs + 12), 0x800A0000u);
  EXPECT_EQ(lw(kChildRegs + 16), 0x801E8000u);
  EXPECT_EQ(lw(kChildRegs + 20), 0u);
  EXPECT_EQ(g_cpu.v0(), 1u);  // the child answered 0
  EXPECT_EQ(g_cpu.s(0), before.s(0));
  EXPECT_EQ(g_cpu.sp(), before.sp());
  EXPECT_EQ(g_cpu.sr, 0x10000401u);  // the child's status register stays
  EXPECT_EQ(last_log_line(), "Exec pc=80014500 gp=800a0000 bss=80101000+a stack=801e0000+8000");

  sw(kFirstResult, 42);
  bios_exec_child(&g_cpu, hdr, 0, 0);
  EXPECT_EQ(g_cpu.v0(), 42u);
}

}  // namespace

// event handler: reports the status register it runs under and the entry flag
void testexe_80014700(CPU* cpu) {
  charge(cpu, 5);
  sw(kMarker, cpu->sr);
  sw(kMarker + 4, cpu->in_irq);
}

namespace {

// The vertical-blank pad service copies each port's report into its guest
// buffer, at most the length the game gave.
TEST_F(BiosIrq, PadBuffersAreFilledFromTheHostEachVerticalBlank) {
  const uint8_t port1[8] = {0x00, 0x73, 0xFE, 0xBF, 0x10, 0x20, 0x30, 0x40};
  const uint8_t port2[1] = {0xFF};
  headless_set_pad(0, port1, 8);
  headless_set_pad(1, port2, 1);
  for (uint32_t i = 0; i < 16; ++i) sb(0x80060000 + i, 0xEE);
  bios(0xB0, 0x12, {0x80060000, 6, 0x80060008, 34});  // InitPad: port 1 takes 6 bytes
  bios(0xB0, 0x13);                                  // StartPad
  bios_vblank(&g_cpu);
  EXPECT_EQ(get_bytes(0x80060000, 8),
            (std::vector<uint8_t>{0x00, 0x73, 0xFE, 0xBF, 0x10, 0x20, 0xEE, 0xEE}));
  EXPECT_EQ(lbu(0x80060008), 0xFFu);
  EXPECT_EQ(lbu(0x80060009), 0xEEu);  // one byte answered, one byte copied

  bios(0xB0, 0x14);  // StopPad: the buffers stay as they are
  headless_set_pad(0, port2, 1);
  bios_vblank(&g_cpu);
  EXPECT_EQ(lbu(0x80060001), 0x73u);
  headless_set_pad(0, nullptr, 0);
  headless_set_pad(1, nullptr, 0);
}

}  // namespace

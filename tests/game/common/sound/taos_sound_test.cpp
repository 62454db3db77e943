// taos's copies of the SPU library's transfers and register routines, of
// the sound driver, and its music players and sequencer, on taos's cells
// with the race and boot executables' copies of the same cells poisoned;
// the sequencer's mended cases on both taos's and tamain's copies. Tables,
// banks and tracks are synthetic.
#include "taos_sound_test.routines.h"
#include "runtime/spu.h"
#include "tests/game/common/sound/sound_kit.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/game/taos/taos_sound_kit.h"

#include <vector>

namespace {

// taos's cells.
constexpr uint32_t kTRegsCell = 0x800741cc, kTBusCell = 0x800741e0, kTShift = 0x800741f4;
constexpr uint32_t kTUnits = 0x800741e4, kTMode = 0x800741e8, kTModeAsked = 0x8007423c;
constexpr uint32_t kTDone = 0x80074200, kTCallback = 0x80074204;
constexpr uint32_t kTDrv = 0x8007640c, kTStarted = 0x800737ec, kTSeqStarted = 0x800737fc;
constexpr uint32_t kTSeq = 0x800767dc;
constexpr uint32_t kTWorkAreas = 0x8007380c, kTPresets = 0x80073820;

// Where the tests put things.
constexpr uint32_t kPlayer = 0x80160000, kBank = 0x80170000, kTracks = 0x80180000;
constexpr uint32_t kFile = 0x80190000;

uint32_t track(uint32_t p, uint32_t t) { return p + 40 + 40 * t; }
uint32_t tslot(uint32_t i) { return kTSeq + 24 + 28 * i; }
uint32_t tvoice(uint32_t v) { return kTDrv + 8 + 40 * v; }

// The sound cells of tamain and boot that taos's copies must not touch.
struct Range {
  uint32_t at, bytes;
};
constexpr Range kOtherSound[] = {
    {0x800b23bc, 12}, {0x800b560c, 968}, {0x800b59dc, 724}, {0x800b1c28, 4},
    {0x800b1c38, 4},  {0x80036984, 8},
};
uint8_t poison_of(uint32_t a) { return uint8_t(0x5A ^ (a >> 3)); }

class TaosSoundTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    spu_init();
    spu_write16(0x1AA, 0xC000);
    for (const Range& r : kOtherSound)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a) sb(a, poison_of(a));
    put_taos_sound_tables();
  }
  void TearDown() override {
    for (const Range& r : kOtherSound)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
        if (lbu(a) != poison_of(a)) {
          ADD_FAILURE() << std::hex << "tamain's or boot's sound cell changed at 0x" << a;
          break;
        }
    TaosLibTest::TearDown();
  }
  // The driver and the sequencer started as taos's main starts them, the
  // SPU library's start standing in.
  void start_sound() {
    StandIn library(TA_SLOT(taos_800461f8));
    guest_call(taos_8003cb5c);
    guest_call(taos_8003cc0c);
    guest_call(taos_8003cbd8, {60});
    guest_call(taos_8003ccac, {60});
  }
  // Player kPlayer opened on a one-block file of the given tracks (each its
  // bytes from its first delta), one tick a frame unless the tempo says.
  void open_tracks(std::initializer_list<std::vector<uint8_t>> tracks, uint32_t tempo = 8000000) {
    put_seqg_file(kFile, kTracks, tracks, tempo);
    put_music_bank(kBank);
    put_looping_sample();
    guest_call(taos_8003d018, {kPlayer, kFile + 12, kBank});
    guest_call(taos_8003d224, {kPlayer});
  }
  // A vertical blank: the SPU's frame mixed, then taos's sound tick.
  void frame() {
    spu_render(mix_.data(), 736);
    guest_call(taos_8003becc);
    guest_call(taos_8003c79c);
  }
  std::vector<int16_t> mix_ = std::vector<int16_t>(2 * 736);
};

// --- SPU library ----------------------------------------------------------

TEST_F(TaosSoundTest, TransfersLimitTheCountAndClearDoneOnlyWithoutACallback) {
  struct Case {
    NativeFn fn;
    NativeFn& worker;
    uint32_t asked, moved, callback, done_after;
  };
  const Case cases[] = {
      {taos_800453e8, TA_SLOT(taos_80045e00), 0x7EFF1, 0x7EFF0, 0, 0},
      {taos_800454f8, TA_SLOT(taos_80045d7c), 0xFFFFFFFF, 0x7EFF0, 0, 0},
      {taos_800453e8, TA_SLOT(taos_80045e00), 0x100, 0x100, 0x80003000, 1},
      {taos_800454f8, TA_SLOT(taos_80045d7c), 0x7EFF0, 0x7EFF0, 0x80003000, 1},
  };
  for (const Case& c : cases) {
    StandIn worker(c.worker);
    sw(kTDone, 1);
    sw(kTCallback, c.callback);
    EXPECT_EQ(guest_call(c.fn, {0x80100000, c.asked}).v0, c.moved);
    ASSERT_EQ(worker.calls().size(), 1u);
    EXPECT_EQ(worker.calls()[0][0], 0x80100000u);
    EXPECT_EQ(worker.calls()[0][1], c.moved);
    EXPECT_EQ(lw(kTDone), c.done_after);
    EXPECT_EQ(lw(kTCallback), c.callback);
  }
}

TEST_F(TaosSoundTest, BusWordAndRegisterStoreGoThroughTheirCells) {
  constexpr uint32_t kBus = 0x80110000, kBlock = 0x80120000;
  sw(kTBusCell, kBus);
  sw(kBus, 0x12345678);
  guest_call(taos_80046008);
  EXPECT_EQ(lw(kBus), 0x32345678u);  // bits 24-27 cleared, 29 and 25 set
  guest_call(taos_80045fe0);
  EXPECT_EQ(lw(kBus), 0x30345678u);
  sw(kTRegsCell, kBlock);
  sw(kTShift, 3);
  guest_call(taos_80045e64, {5, 0x1010, 1});
  EXPECT_EQ(lhu(kBlock + 10), 0x202u);  // 0x1010 >> 3 at halfword 5
  guest_call(taos_80045e64, {6, 0x1010, 0});
  EXPECT_EQ(lhu(kBlock + 12), 0x1010u);
}

// --- Sound driver ---------------------------------------------------------

TEST_F(TaosSoundTest, DriverStartOnceAndTheRateScale) {
  StandIn library(TA_SLOT(taos_800461f8));
  sw(kTMode, 7);
  sw(kTModeAsked, 7);
  sb(kTDrv + 100, 0x55);
  guest_call(taos_8003cb5c);
  EXPECT_EQ(library.calls().size(), 1u);
  EXPECT_EQ(spu_read16(0x180), 0x3FFFu);
  EXPECT_EQ(spu_read16(0x182), 0x3FFFu);
  EXPECT_EQ(lbu(kTDrv), 23u);
  EXPECT_EQ(lhu(kTDrv + 4), 60u);
  EXPECT_EQ(lhu(kTDrv + 6), 256u);
  EXPECT_EQ(lbu(kTDrv + 100), 0u);
  EXPECT_EQ(lw(kTMode), 0u);
  EXPECT_EQ(lw(kTModeAsked), 0u);
  EXPECT_EQ(lw(kTStarted), 1u);
  guest_call(taos_8003cb5c);
  EXPECT_EQ(library.calls().size(), 1u);
  guest_call(taos_8003cbd8, {50});
  EXPECT_EQ(lhu(kTDrv + 6), 213u);  // 50 x 256 / 60 = 213.3
}

TEST_F(TaosSoundTest, CommitEndsKeysAndWritesOnlyUpToTheHighestDirtyVoice) {
  start_sound();
  // Voice 0: keyed, playing, no length, its handle at 0x80100000. Its SPU
  // envelope reads 0 (never keyed on the SPU), so it ends.
  constexpr uint32_t kHandle = 0x80100000;
  sb(kHandle, 0);
  sb(tvoice(0) + 0, 1);
  sb(tvoice(0) + 1, 1);
  sb(tvoice(0) + 2, 1);
  sw(tvoice(0) + 20, kHandle);
  // Voice 1: playing with a key-on pending: never ended in this pass;
  // keyed already, so keyed off and on.
  sb(tvoice(1) + 1, 1);
  sb(tvoice(1) + 2, 1);
  sb(tvoice(1) + 6, 1);
  // Voice 2: a key-off request while not keyed: no key-off bit.
  sb(tvoice(2) + 7, 1);
  // Voice 3: the highest dirty voice, a volume change; voice 5 above it is
  // not written though its registers in RAM differ.
  sb(tvoice(3) + 5, 2);
  sh(tvoice(3) + 8, 0x9234);
  sh(tvoice(3) + 10, 0x0456);
  sh(tvoice(5) + 8, 0x1111);
  // The SPU's voices 1 and 2 sounding already: a key-off bit would put
  // them into their release; key-off then key-on leaves voice 1 attacking.
  spu_write16(0x188, 0x6);
  ASSERT_EQ(spu_voice(1).env_phase, 1u);
  ASSERT_EQ(spu_voice(2).env_phase, 1u);
  guest_call(taos_8003becc);
  EXPECT_EQ(spu_voice(1).env_phase, 1u);
  EXPECT_EQ(spu_voice(2).env_phase, 1u);  // no key-off bit: it was not keyed
  EXPECT_EQ(lbu(kHandle), 0xFFu);
  EXPECT_EQ(lbu(tvoice(0) + 1), 0u);
  EXPECT_EQ(lw(tvoice(0) + 20), 0u);
  EXPECT_EQ(lbu(tvoice(1) + 1), 1u);
  EXPECT_EQ(lbu(tvoice(1) + 2), 1u);
  EXPECT_EQ(lbu(tvoice(2) + 2), 0u);
  EXPECT_EQ(spu_read16(0x10 * 3 + 0), 0x1234u);
  EXPECT_EQ(spu_read16(0x10 * 3 + 2), 0x0456u);
  EXPECT_EQ(spu_read16(0x10 * 5 + 0), 0u);
  EXPECT_EQ(lw(0x800737dc), 1u);  // commit counter
}

TEST_F(TaosSoundTest, SettersLeaveAForeignOrEmptyHandleAlone) {
  start_sound();
  constexpr uint32_t kMine = 0x80100000, kOther = 0x80100004, kPair = 0x80100008;
  sb(kMine, 4);
  sw(tvoice(4) + 20, kOther);  // voice 4 now belongs to another handle
  sw(kPair, 0x22221111);
  for (uint32_t h : {kMine, kOther + 1}) {
    if (h == kOther + 1) sb(h, 0xFF);
    guest_call(taos_8003d83c, {h, 0x3000});
    guest_call(taos_8003d89c, {h, kPair});
    guest_call(taos_8003d78c, {h});
    guest_call(taos_8003d7dc, {h});
  }
  EXPECT_EQ(lhu(tvoice(4) + 12), 0u);
  EXPECT_EQ(lw(tvoice(4) + 8), 0u);
  EXPECT_EQ(lbu(tvoice(4) + 5), 0u);
  EXPECT_EQ(lbu(tvoice(4) + 7), 0u);
  EXPECT_EQ(lbu(kMine), 4u);
  EXPECT_EQ(lw(tvoice(4) + 20), kOther);
}

TEST_F(TaosSoundTest, ReverbModesReadTaosTables) {
  start_sound();
  sh(kTWorkAreas + 2 * 4, 0x7000);
  for (uint32_t i = 0; i < 32; ++i) sh(kTPresets + 64 * 4 + 2 * i, 0x100 + i);
  EXPECT_EQ(guest_call(taos_8003ccbc, {4}).v0, 0x80000u - 0x7000 * 8);
  EXPECT_EQ(spu_read16(0x1A2), 0x7000u);
  EXPECT_EQ(spu_read16(0x1C0), 0x100u);
  EXPECT_EQ(spu_read16(0x1FE), 0x11Fu);
  EXPECT_NE(spu_read16(0x1AA) & 0x80, 0u);
  // Mode 7, delay and feedback 127: r = 127 x 8,192 / 127.
  uint32_t e = kTPresets + 64 * 7;
  for (uint32_t i = 0; i < 32; ++i) sh(e + 2 * i, 0);
  sh(e + 0, 100);
  guest_call(taos_8003ccbc, {7, 127, 127});
  EXPECT_EQ(lhu(e + 20), 8192u - 100);
  EXPECT_EQ(lhu(e + 14), 33024u);  // 127 x 0x8100 / 127
}

// --- Music players --------------------------------------------------------

TEST_F(TaosSoundTest, FileCheckRefusesAWrongMagicAndRelocatesOnce) {
  constexpr uint32_t kLinked = 0x80010000;
  sw(kFile + 0, 0x47514554);
  sw(kFile + 4, kLinked);
  sw(kFile + 8, 2);
  for (uint32_t i = 0; i < 2 * 72; i += 4) sw(kFile + 12 + i, 0);
  sw(kFile + 12 + 8, kLinked + 0x40);               // sequence 0, track 0
  sw(kFile + 12 + 72 + 8 + 4 * 15, kLinked + 0x80);  // sequence 1, track 15
  std::vector<uint8_t> before = get_bytes(kFile, 12 + 2 * 72);
  EXPECT_EQ(guest_call(taos_8003d25c, {kFile}).v0, 0u);
  EXPECT_EQ(get_bytes(kFile, 12 + 2 * 72), before);
  sw(kFile, 0x47514553);
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(guest_call(taos_8003d25c, {kFile}).v0, kFile);
    EXPECT_EQ(lw(kFile + 4), kFile);
    EXPECT_EQ(lw(kFile + 12 + 8), kFile + 0x40);
    EXPECT_EQ(lw(kFile + 12 + 72 + 8 + 4 * 15), kFile + 0x80);
    EXPECT_EQ(lw(kFile + 12 + 12), 0u);  // an absent track stays absent
  }
}

TEST_F(TaosSoundTest, OpenReadsTheFirstDeltaAndLeavesAnAbsentTrackSilent) {
  start_sound();
  guest_call(taos_8003cb0c, {0x2000});
  open_tracks({{0x81, 0x00, 0x00}}, 1234);
  uint32_t r = track(kPlayer, 0);
  EXPECT_EQ(lw(r + 0), kTracks + 2);
  EXPECT_EQ(lw(r + 4), 128u);  // 0x81 0x00
  EXPECT_EQ(lhu(r + 8), 16384u);
  EXPECT_EQ(lb(r + 18), -1);
  EXPECT_EQ(lw(track(kPlayer, 1) + 0), 0u);
  EXPECT_EQ(lw(track(kPlayer, 1) + 4), 0u);
  EXPECT_EQ(lw(kPlayer + 8), 1234u);
  EXPECT_EQ(lw(kPlayer + 16), 8000000u);  // 480,000,000 / 60
  EXPECT_EQ(lhu(kPlayer + 6), 0x2000u);   // 16,384 x 0x2000 >> 14
  EXPECT_EQ(lhu(r + 10), 0x2000u);
  EXPECT_EQ(lw(kTSeq), kPlayer);  // started: at the head
}

TEST_F(TaosSoundTest, OpenAtRateZeroGivesABudgetOfMinusOne) {
  start_sound();
  guest_call(taos_8003ccac, {0});
  open_tracks({{0x00, 0x00}});
  EXPECT_EQ(lw(kPlayer + 16), 0xFFFFFFFFu);
  EXPECT_EQ(lw(kPlayer + 12), 0xFFFFFFFFu);
}

TEST_F(TaosSoundTest, LoopCountsEachRepeatRereadingItsDelta) {
  struct Case {
    std::vector<uint8_t> loop_start;
    uint32_t notes;  // 0: without end
  };
  const Case cases[] = {
      {{0x01, 0}, 1}, {{0x01, 3}, 4}, {{0x20}, 2}, {{0x3F}, 33}, {{0x01, 255}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    start_sound();
    StandIn note(TA_SLOT(taos_8003c1bc));
    std::vector<uint8_t> t = {0x00};
    t.insert(t.end(), c.loop_start.begin(), c.loop_start.end());
    t.insert(t.end(), {0x01, 0x80 | 60, 100, 0x00, 0x00, 0x02, 0x00, 0x00});
    open_tracks({t});
    uint32_t frames = 0;
    while (lw(track(kPlayer, 0)) != 0 && frames < 300) {
      size_t n = note.calls().size();
      frame();
      EXPECT_LE(note.calls().size(), n + 1) << "one repeat a tick";
      ++frames;
    }
    if (c.notes == 0) {
      EXPECT_EQ(note.calls().size(), 300u);
    } else {
      EXPECT_EQ(note.calls().size(), c.notes);
    }
    sw(kTSeqStarted, 0);
    sw(kTStarted, 0);
  }
}

TEST_F(TaosSoundTest, ControlBytesPastTheTableTakeNoOperandAndTheTableIsReadEachEvent) {
  start_sound();
  StandIn note(TA_SLOT(taos_8003c1bc));
  // 0x07 and 0x1F, then a program event through the table's entry 3.
  open_tracks({{0x00, 0x07, 0x00, 0x1F, 0x00, 0x03, 0x09, 0x00, 0x80 | 60, 1, 0, 0x05, 0x00}});
  frame();
  EXPECT_EQ(lbu(track(kPlayer, 0) + 17), 9u);
  EXPECT_EQ(note.calls().size(), 1u);
  EXPECT_EQ(lw(track(kPlayer, 0)), kTracks + 12);
  // The table now names the pan handler for byte 3.
  sw(kTaosControlTable + 12, kTaosSeqHandlers[5]);
  put_bytes(kTracks + 0x100, std::data({uint8_t(0x03), uint8_t(77), uint8_t(5)}), 3);
  sw(track(kPlayer, 0), kTracks + 0x100);
  sw(track(kPlayer, 0) + 4, 0);
  frame();
  EXPECT_EQ(lbu(track(kPlayer, 0) + 16), 77u);
  // An address that is no handler goes on to the code there.
  bool reached = false;
  StandIn elsewhere(0x80003100, [&](CPU*) { reached = true; });
  sw(kTaosControlTable + 12, 0x80003100);
  sw(track(kPlayer, 0), kTracks + 0x100);
  sw(track(kPlayer, 0) + 4, 0);
  frame();
  EXPECT_TRUE(reached);
}

TEST_F(TaosSoundTest, Tempo500000PlaysSixteenTicksAFrame) {
  start_sound();
  open_tracks({{0x7F, 0x00}}, 500000);
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_EQ(lw(kPlayer + 20), 16u);  // 8,000,000 / 500,000
  }
  // The tempo event takes three bytes: 0x0F4240 = 1,000,000, 8 a frame.
  open_tracks({{0x00, 0x06, 0x0F, 0x42, 0x40, 0x7F}}, 500000);
  frame();
  frame();
  EXPECT_EQ(lw(kPlayer + 8), 1000000u);
  EXPECT_EQ(lw(kPlayer + 20), 8u);
}

TEST_F(TaosSoundTest, AllSlotsBusyDropsTheNoteAndTheSearchStartsBehindTheLastTaken) {
  start_sound();
  StandIn start(TA_SLOT(taos_8003d41c));
  open_tracks({{0x7F}});
  for (uint32_t i = 0; i < 25; ++i) sb(tslot(i) + 27, i % 24);
  sb(kTSeq + 8, 5);
  auto note = [&] { guest_call(taos_8003c1bc, {kPlayer, track(kPlayer, 0), 60, 100, 0}); };
  note();
  EXPECT_EQ(start.calls().size(), 0u);
  EXPECT_EQ(lbu(kTSeq + 8), 5u);
  sb(tslot(3) + 27, 0xFF);
  sb(tslot(10) + 27, 0xFF);
  note();
  ASSERT_EQ(start.calls().size(), 1u);
  EXPECT_EQ(start.calls()[0][0], tslot(10) + 27);
  EXPECT_EQ(lbu(kTSeq + 8), 10u);
  sb(tslot(10) + 27, 1);
  note();
  ASSERT_EQ(start.calls().size(), 2u);
  EXPECT_EQ(start.calls()[1][0], tslot(3) + 27);  // past slot 24 to slot 0 on
}

TEST_F(TaosSoundTest, BendMovesTheKeyByItsRange) {
  start_sound();
  StandIn pitch(TA_SLOT(taos_8003d39c), 0x1000);
  // Bend +8,191 (0x7F 0xFF), a note; bend -8,192 (0x40 0x00), a note.
  open_tracks({{0x00, 0x7F, 0xFF, 0x00, 0x80 | 60, 1, 0, 0x00, 0x40, 0x00, 0x00, 0x80 | 60, 1, 0, 0x7F}});
  frame();
  ASSERT_GE(pitch.calls().size(), 2u);
  EXPECT_EQ(pitch.calls()[0][0], 60u * 256 + 511);   // 2 x 8,191 >> 5
  EXPECT_EQ(pitch.calls()[1][0], 60u * 256 - 3072);  // 12 x -8,192 >> 5
}

TEST_F(TaosSoundTest, StopAndMasterVolumeReachSoundingNotesAtTheNextFrame) {
  start_sound();
  open_tracks({{0x00, 0x80 | 60, 100, 0x7F, 0x7F}});
  frame();
  uint32_t slot = tslot(1);
  ASSERT_EQ(lbu(slot + 27), 0u);
  uint32_t v = tvoice(0);
  uint32_t level = lw(v + 8);
  ASSERT_NE(level, 0u);
  guest_call(taos_8003cb0c, {0x1000});
  EXPECT_EQ(lhu(track(kPlayer, 0) + 10), 0x1000u);  // the track at once
  EXPECT_EQ(lw(v + 8), level);                      // the voice not yet
  frame();
  EXPECT_NE(lw(v + 8), level);
  EXPECT_EQ(lhu(slot + 20), 0x1000u);
  guest_call(taos_8003cf1c, {kPlayer});
  EXPECT_EQ(lw(kTSeq), 0u);
  EXPECT_EQ(lw(slot), 0u);
  EXPECT_EQ(lbu(v + 7), 0u);  // not released yet
  EXPECT_EQ(lbu(slot + 27), 0u);
  frame();
  EXPECT_EQ(lbu(slot + 27), 0xFFu);
  EXPECT_EQ(lbu(v + 7), 1u);
}

TEST_F(TaosSoundTest, UnlinkKeepsTheListAndLinkPutsAtTheHead) {
  start_sound();
  constexpr uint32_t kA = 0x80160000, kB = 0x80161000, kC = 0x80162000;
  for (uint32_t p : {kC, kB, kA}) guest_call(taos_8003d17c, {p});
  EXPECT_EQ(lw(kTSeq), kA);
  guest_call(taos_8003cfbc, {kB});
  EXPECT_EQ(lw(kA), kC);
  EXPECT_EQ(lw(kB), kC);  // its own link is left
  guest_call(taos_8003cfbc, {kB});
  EXPECT_EQ(lw(kA), kC);
  guest_call(taos_8003cfbc, {kA});
  EXPECT_EQ(lw(kTSeq), kC);
}

// --- The mended cases, on taos's and tamain's copies ------------------------

struct SeqCopy {
  NativeFn tick;
  uint32_t seq, started, seq_started;
};

// Three hand-made tracks the format does not allow, on player p: tempo 0,
// five nested loop starts, a loop end first.
void mended_cases(const SeqCopy& copy, uint32_t p) {
  for (uint32_t i = 0; i < 680; i += 4) sw(p + i, 0);
  for (uint32_t t = 0; t < 16; ++t) sb(track(p, t) + 18, 0xFF);
  sw(copy.seq, p);
  sw(copy.started, 1);
  sw(copy.seq_started, 1);
  // Tempo 0 with budget: no tick, the budget kept, the frame ends.
  sw(p + 8, 0);
  sw(p + 12, 500);
  sw(p + 16, 100);
  guest_call(copy.tick);
  EXPECT_EQ(lw(p + 20), 0u);
  EXPECT_EQ(lw(p + 12), 600u);
  // One tick a frame from here.
  sw(p + 8, 1);
  sw(p + 12, 1);
  sw(p + 16, 1);
  const uint8_t nested[] = {0x20, 0, 0x20, 0, 0x20, 0, 0x20, 0, 0x20, 0x7F};
  put_bytes(kTracks, nested, sizeof nested);
  sw(track(p, 0), kTracks);
  sw(track(p, 0) + 4, 1);
  const uint8_t end_first[] = {0x02, 0, 0x03, 7, 0x7F};
  put_bytes(kTracks + 0x100, end_first, sizeof end_first);
  sw(track(p, 1), kTracks + 0x100);
  sw(track(p, 1) + 4, 1);
  guest_call(copy.tick);
  EXPECT_EQ(lb(track(p, 0) + 18), 3);
  EXPECT_EQ(lw(track(p, 0) + 20 + 12), kTracks + 7);  // the fourth start
  EXPECT_EQ(lw(track(p, 0)), kTracks + 10);
  // Track 1 was not written by track 0's fifth loop start; its own loop end
  // is passed over and the program event behind it played.
  EXPECT_EQ(lb(track(p, 1) + 18), -1);
  EXPECT_EQ(lbu(track(p, 1) + 17), 7u);
  EXPECT_EQ(lw(track(p, 1)), kTracks + 0x105);
}

TEST_F(TaosSoundTest, MendedCasesOnTaosCopy) {
  mended_cases({taos_8003c79c, kTSeq, kTStarted, kTSeqStarted}, kPlayer);
}

class TamainSeqMendedTest : public SoundTest {};

TEST_F(TamainSeqMendedTest, MendedCasesOnTamainCopy) {
  start_driver();
  guest_call(tamain_8007ea40);
  mended_cases({tamain_8007e620, kSeqState, kDrvStarted, kSeqStarted}, kPlayer);
}

}  // namespace

namespace {

// tamenu's copies of the players work on tamenu's sequencer state.
TEST_F(TaosSoundTest, TamenusCopiesKeepToTamenusSequencer) {
  start_sound();
  constexpr uint32_t kMenuSeq = 0x8009b0f8, kA = 0x80160000, kB = 0x80161000;
  for (uint32_t i = 0; i < 724; i += 4) sw(kMenuSeq + i, 0);
  for (uint32_t p : {kA, kB}) {
    for (uint32_t i = 0; i < 680; i += 4) sw(p + i, 0);
    sh(p + 4, 0x4000);
    guest_call(tamenu_8002fc3c, {p});
  }
  EXPECT_EQ(lw(kMenuSeq), kB);
  guest_call(tamenu_8002f4ec, {0x2000});
  EXPECT_EQ(lhu(kMenuSeq + 6), 0x2000u);
  EXPECT_EQ(lhu(kA + 6), 0x2000u);  // 0x4000 x 0x2000 >> 14
  EXPECT_EQ(lhu(kB + 6), 0x2000u);
  EXPECT_EQ(lhu(kTSeq + 6), 0x3FFFu);  // taos's master volume untouched
  EXPECT_EQ(lw(kTSeq), 0u);
  guest_call(tamenu_8002fa7c, {kB});
  EXPECT_EQ(lw(kMenuSeq), kA);
}

}  // namespace

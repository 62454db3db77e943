// The boot executable: its hand-over record defaults, entry and main, the
// loading scene and the load poll, the directory search and walk, the small
// library copies it links, and the 2-D packet routines it shares with the
// other executables. Every table, name, picture and disc sector here is
// synthetic; the other executables' twin cells are poisoned, so a copy that
// reads the wrong executable's cell shows.
#include "game/boot/boot_data.h"
#include "game/common/engine/handover.h"
#include "boot_test.routines.h"
#include "runtime/bios.h"
#include "runtime/exec.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/kit/disc_fixture.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <initializer_list>
#include <functional>
#include <memory>
#include <utility>
#include <optional>
#include <set>
#include <vector>

namespace {

// The poison word. A cell holding it before a call and after it was not changed, and none of the
// values the routines here are expected to store equals it.
constexpr uint32_t kPoison = 0xA5A5A5A5;

// Fills guest words with the poison. Call it before the routine under test; a later
// expect_poisoned on the same addresses then catches a store through another executable's address.
void poison(std::initializer_list<uint32_t> cells) {
  for (uint32_t c : cells) sw(c, kPoison);
}
// Reads the cells back and names a changed one by its hex address, because the loop gives one
// failure per cell. It detects writes; a routine that merely reads a poisoned cell shows itself
// through a wrong result instead.
void expect_poisoned(std::initializer_list<uint32_t> cells) {
  for (uint32_t c : cells) EXPECT_EQ(lw(c), kPoison) << std::hex << c;
}

// Makes boot the resident executable after the library fixture is up, so the tests built on it
// start with boot's code in place. BootPacketTest changes the resident executable again inside its
// own loop.
class BootTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    make_resident(boot_sig);
  }
};

// ---------------------------------------------------------------------------
// Hand-over record defaults.

using BootHandoverTest = BootTest;

constexpr uint32_t kRec = 0x80048230;

// The routine takes a pointer to its state, and the returned value is also the new state: the
// second call gives 306 only because the first one stored 17.
TEST_F(BootHandoverTest, GeneratorStepsSeventeenTimesPlusSeventeen) {
  constexpr uint32_t kState = 0x80100000;
  sw(kState, 0);
  EXPECT_EQ(guest_call(boot_80011e60, {kState}).v0, 17u);        // 17 x 0 + 17
  EXPECT_EQ(guest_call(boot_80011e60, {kState}).v0, 306u);       // 17 x 17 + 17
  sw(kState, 0x10000000);
  EXPECT_EQ(guest_call(boot_80011e60, {kState}).v0, 0x10000011u);  // 17 x 2^28 wraps to 2^28
  EXPECT_EQ(lw(kState), 0x10000011u);
}

// The synthetic tables of boot's data: two names, 24 value pairs, the
// three pad-default groups.
void put_list_tables(const std::string& name0, const std::string& name1) {
  put_str(0x80101000, name0);
  put_str(0x80101100, name1);
  // Two name pointers come first, then 24 pairs of 8 bytes. The last pair starts at 0x8001eab8 + 8
  // x 23 = 0x8001eb70.
  sw(0x8001eab0, 0x80101000);
  sw(0x8001eab4, 0x80101100);
  // The two halves of a pair differ by 1000 and neighbouring pairs by 1, so a swapped half or a
  // wrong index gives a recognisable number.
  for (uint32_t i = 0; i < 24; ++i) {
    sw(0x8001eab8 + 8 * i, 1000 + i);
    sw(0x8001eab8 + 8 * i + 4, 2000 + i);
  }
}

// Runs the whole default set-up of the lists over a zeroed record, so a byte that is still zero
// afterwards was either left alone or written as zero.
TEST_F(BootHandoverTest, ListsGetTwoNamedRowsAndOrdersAPermutationEach) {
  put_list_tables("ALPHA", "BETA");
  for (uint32_t i = 0; i < kHandoverSize; i += 4) sw(kRec + i, 0);
  guest_call(boot_80010298);

  for (uint32_t g = 0; g < 3; ++g) {
    for (uint32_t e = 0; e < 8; ++e) {
      // Three groups of eight lists: a list is 224 bytes, eight rows of 28, and a group is 8 x 224
      // = 1792. For g = 2 and e = 7 the list lies 3584 + 1568 = 5152 bytes in and k is 23, so its
      // two rows hold 1023 and 2023.
      uint32_t list = kRec + kHandoverLists + 1792 * g + 224 * e, k = 8 * g + e;
      EXPECT_EQ(get_str(list), "ALPHA");
      EXPECT_EQ(lw(list + 12), 1000 + k);
      EXPECT_EQ(get_str(list + 28), "BETA");
      EXPECT_EQ(lw(list + 28 + 12), 2000 + k);
      // rows 2 to 7 and the rest of rows 0 and 1 stay zero
      auto rest = get_bytes(list + 56, 224 - 56);
      EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](uint8_t b) { return b == 0; })) << g << e;
    }
  }
  auto groups = get_bytes(kRec + kHandoverGroups, 24);
  EXPECT_TRUE(std::all_of(groups.begin(), groups.end(), [](uint8_t b) { return b == 0; }));

  // An order is 16 bytes: a zero, the count 10, ten entries and a zero word.
  for (uint32_t order : {kRec + kHandoverOrderA, kRec + kHandoverOrderB}) {
    EXPECT_EQ(lbu(order + 0), 0u);
    EXPECT_EQ(lbu(order + 1), 10u);
    // Ten reads that yield ten different values from 0 to 9 must hold each value once. The
    // sequence itself is not checked, just that it is a permutation.
    std::set<uint32_t> seen;
    for (uint32_t i = 0; i < 10; ++i) seen.insert(lbu(order + 2 + i));
    EXPECT_EQ(seen, (std::set<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(lw(order + 12), 0u);
  }
}

// Pins the order of the two stores. The 19 letters and their end mark take 20 of a row's 28 bytes,
// and so run across the value at +12. If the value were written first, the word would read back as
// "MNOP".
TEST_F(BootHandoverTest, AListValueIsStoredAfterItsNameAndWinsOverALongName) {
  put_list_tables("ABCDEFGHIJKLMNOPQRS", "X");
  constexpr uint32_t kList = 0x80102000;
  for (uint32_t i = 0; i < 224; i += 4) sw(kList + i, 0);
  sw(0x80102400, 0x11223344);
  sw(0x80102404, 0x55667788);
  guest_call(boot_80010154, {kList, 0x80102400});
  EXPECT_EQ(lw(kList + 12), 0x11223344u);                  // over "MNOP"
  // The value lies in memory low byte first, 44 33 22 11. None of these bytes is zero, so the
  // string read runs through them and reaches "QRS".
  EXPECT_EQ(get_str(kList), "ABCDEFGHIJKL\x44\x33\x22\x11QRS");
  EXPECT_EQ(lw(kList + 40), 0x55667788u);
  EXPECT_EQ(get_str(kList + 28), "X");
}

// The routine fills a pad block of a flag byte and 40 setting bytes, and does so just when the
// flag is zero. Both halves of that rule are checked.
TEST_F(BootHandoverTest, PadSettingsTakeTheirDefaultsOnceByteForByte) {
  for (uint32_t i = 0; i < 40; ++i) {
    // The 40 defaults come from three groups of 9, 16 and 15 bytes. The first ends at 0x800362bc,
    // three bytes short of the second, so a single straight copy of 40 bytes would pick up the
    // gap. Index 9 is read from 0x800362c0 and index 25 from 0x800362d0.
    uint32_t at = i < 9 ? 0x800362b4 + i : i < 25 ? 0x800362c0 + (i - 9) : 0x800362d0 + (i - 25);
    sb(at, 0x40 + i);
  }
  const uint32_t pad = kRec + kHandoverPad2;  // at an odd address
  // The odd address matters: an aligned halfword or word store cannot be used here. The assertion
  // stops the test if the record's layout ever moves the block to an even address.
  ASSERT_EQ(pad & 1, 1u);
  // 43 bytes are cleared: one guard byte in front, the 41 of the block and one guard behind.
  for (uint32_t i = 0; i < 43; ++i) sb(pad - 1 + i, 0);
  guest_call(boot_80010b98, {pad});
  EXPECT_EQ(lbu(pad), 1u);
  for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(lbu(pad + 1 + i), 0x40 + i) << i;
  EXPECT_EQ(lbu(pad - 1), 0u);
  EXPECT_EQ(lbu(pad + 41), 0u);

  // Already flagged: all 41 bytes stay.
  for (uint32_t i = 0; i < 41; ++i) sb(pad + i, i == 0 ? 7 : 0x90 + i);
  // The flag is 7 here, not 1, so the routine has to treat a non-zero flag other than 1 as already
  // set.
  auto before = get_bytes(pad, 41);
  guest_call(boot_80010b98, {pad});
  EXPECT_EQ(get_bytes(pad, 41), before);
}

// ---------------------------------------------------------------------------
// Entry and main.

using BootStartTest = BootTest;

// Runs the entry with its three callees replaced, so their order, the stack they get and the
// memory the entry clears can be seen without starting the program.
TEST_F(BootStartTest, EntryKeepsTheCallerClearsTheBssFromTheWordBelowAndRunsMain) {
  sw(0x800364d8, 0);  // no stack override
  // Marks on both sides of the two limits of the clear. The words at 0x80037d78 and 0x800a8540
  // must survive; the three between them must become zero, which pins the first and the last word
  // cleared.
  sw(0x80037d78, 0x11111111);
  sw(0x80037d7c, 0x22222222);
  sw(0x80037d80, 0x33333333);
  sw(0x800a853c, 0x44444444);
  sw(0x800a8540, 0x55555555);
  std::vector<std::string> order;
  uint32_t main_sp = 0;
  StandIn crt(TA_SLOT(boot_8001622c), [&](CPU*) { order.push_back("crt"); });
  StandIn main(TA_SLOT(boot_800102dc), 0x77, [&](CPU* cpu) {
    order.push_back("main");
    main_sp = cpu->sp();
  });
  StandIn exit(TA_SLOT(boot_800160d0), [&](CPU*) { order.push_back("exit"); });
  guest_call(boot_80010000, {1, 0});
  EXPECT_EQ(order, (std::vector<std::string>{"crt", "main", "exit"}));
  // The frame is 32 bytes, so main sees the caller's stack pointer less 32.
  EXPECT_EQ(main_sp, kKitSp - 32);  // the run time's stack, under the entry's frame
  EXPECT_EQ(main.calls()[0][0], 1u);
  EXPECT_EQ(main.calls()[0][1], 0u);
  EXPECT_EQ(exit.calls()[0][0], 0x77u);
  EXPECT_EQ(lw(0x80037d78), 0x11111111u);
  EXPECT_EQ(lw(0x80037d7c), 0u);  // one word below the BSS
  EXPECT_EQ(lw(0x80037d80), 0u);
  EXPECT_EQ(lw(0x800a853c), 0u);
  EXPECT_EQ(lw(0x800a8540), 0x55555555u);
  // the start-up record
  EXPECT_EQ(lw(0x8001ea68), kKitSp);
  EXPECT_EQ(lw(0x8001ea6c), kKitRa);
  EXPECT_EQ(lw(0x8001ea94), 0xE39Cu);
  EXPECT_EQ(lw(0x8001ea9c), 0x19310u);  // 0x80037d80 - 0x8001ea70
  EXPECT_EQ(lw(0x8001eaa4), 0x707C0u);  // 0x800a8540 - 0x80037d80
  EXPECT_EQ(lw(0x8001eaa8), 1u);
  EXPECT_EQ(lw(0x8001eaac), 0u);
}

// With a non-zero word at 0x800364d8 the entry runs main on that stack, but the record still keeps
// the stack pointer it was called with.
TEST_F(BootStartTest, ANonZeroOverrideMovesTheStack) {
  sw(0x800364d8, 0x801F0000);
  uint32_t main_sp = 0;
  StandIn crt(TA_SLOT(boot_8001622c));
  StandIn main(TA_SLOT(boot_800102dc), [&](CPU* cpu) { main_sp = cpu->sp(); });
  StandIn exit(TA_SLOT(boot_800160d0));
  g_cpu.sp() = kKitSp;
  g_cpu.ra() = kKitRa;
  // Known values in s0 to s7, for the last loop of the test: the entry saves these eight registers
  // in order from 0x8001ea70.
  for (int i = 0; i < 8; ++i) g_cpu.s(i) = 0x1000 + uint32_t(i);
  boot_80010000(&g_cpu);
  // The 32 bytes of frame come off the override as well.
  EXPECT_EQ(main_sp, 0x801F0000u - 32);
  EXPECT_EQ(lw(0x8001ea68), kKitSp);  // the caller's stack is kept
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(lw(0x8001ea70 + 4 * i), 0x1000 + i);
}

// Every library routine main calls, logged in its slot.
using MainStandIns = SlotLog;

TEST_F(BootStartTest, MainStartsTheLibrariesBuildsTheRecordLoadsAndSwitches) {
  put_list_tables("N0", "N1");
  // The same three groups of pad defaults as in the pad test, this time with values from 0x60 on.
  for (uint32_t i = 0; i < 40; ++i) sb(i < 9 ? 0x800362b4 + i : i < 25 ? 0x800362c0 + i - 9 : 0x800362d0 + i - 25, 0x60 + i);
  // Without this pattern a missing clear could go unseen, because the zeros expected later might
  // have been there from the start.
  for (uint32_t i = 0; i < kHandoverSize; i += 4) sw(kRec + i, 0x5A5A5A5A);  // the memory fill runs for real
  MainStandIns s;
  int polls = 0;
  uint32_t switch_a0 = 0, park_a0 = 0;
  s.add(TA_SLOT(boot_800161f4), "ctors");
  s.add(TA_SLOT(boot_8001d54c), "intr");
  s.add(TA_SLOT(boot_80016b6c), "cd");
  s.add(TA_SLOT(boot_80012e98), "pad");
  s.add(TA_SLOT(boot_8001a18c), "gpu_reset");
  s.add(TA_SLOT(boot_8001d3e4), "gte");
  s.add(TA_SLOT(boot_80012edc), "vblank");
  s.add(TA_SLOT(boot_80010a44), "scene");
  // reading, not found, failed, then done: each keeps the loop going
  s.add(TA_SLOT(boot_80010cb4), "poll", 0, [&](CPU* cpu) { cpu->v0() = std::array<uint32_t, 4>{1, 2, 3, 0}[polls++]; });
  s.add(TA_SLOT(boot_8001930c), "spu");
  s.add(TA_SLOT(boot_80010dc8), "park", 0, [&](CPU* cpu) { park_a0 = cpu->a0(); });
  s.add(TA_SLOT(boot_8001932c), "spu_stop");
  s.add(TA_SLOT(boot_80012f44), "pad_stop");
  s.add(TA_SLOT(boot_80012f64), "vblank_stop");
  s.add(TA_SLOT(boot_8001d640), "intr_stop");
  s.add(TA_SLOT(boot_80010f38), "switch", 0, [&](CPU* cpu) { switch_a0 = cpu->a0(); });
  // A value the poll results do not use. Finding it unchanged at the end shows that main did not
  // write the status itself.
  sh(kBootLoad + kLoadStatus, 0xFFFF);
  guest_call(boot_800102dc, {1, 0});

  EXPECT_EQ(s.log, (std::vector<std::string>{"ctors", "intr", "cd", "pad", "gpu_reset", "gte", "vblank", "scene",
                                             "poll", "poll", "poll", "poll", "spu", "park", "spu_stop", "pad_stop",
                                             "vblank_stop", "intr_stop", "switch"}));
  // a0s runs parallel to the log: entry 4 is the fifth call, "gpu_reset", and entry 6 is "vblank".
  EXPECT_EQ(s.a0s[4], 3u);  // graphics reset 3
  EXPECT_EQ(s.a0s[6], 1u);  // graphics start 1
  EXPECT_EQ(park_a0, kRec);
  EXPECT_EQ(switch_a0, kBootNextBuffer);

  // The record: zeros and the defaults.
  std::vector<uint8_t> want(kHandoverSize, 0);
  // Copies literal bytes to an offset of the expected record. Values wider than a byte must be
  // given low byte first, as 3809 is below: 0xE1, then 0x0E.
  auto put = [&](uint32_t at, std::initializer_list<uint8_t> b) { std::copy(b.begin(), b.end(), want.begin() + at); };
  put(0, {0x73, 0x6F, 0x41, 0x54});
  put(61, {6});
  put(27480, {214, 0});
  put(27482, {3809 & 0xFF, 3809 >> 8});
  put(27485, {2});
  put(27491, {1});
  put(27495, {255, 255});
  for (uint32_t at : {27499u, 27501u, 27510u, 27513u}) put(at, {1});
  // Two pad blocks back to back: 27522 + 41 = 27563. Both get the flag and the same 40 defaults.
  for (uint32_t pad : {27522u, 27563u}) {
    want[pad] = 1;
    for (uint32_t i = 0; i < 40; ++i) want[pad + 1 + i] = uint8_t(0x60 + i);
  }
  std::vector<uint8_t> got = get_bytes(kRec, kHandoverSize);
  // the lists and orders are the defaults' routines' own (tested above)
  for (uint32_t i = kHandoverLists; i < kHandoverLists + 3 * 1792; ++i) want[i] = got[i];
  // The two 16-byte orders are taken over from the result, as the lists are, so the comparison
  // below cannot fail on them. The spot checks after it show that their routine did run.
  for (uint32_t i = kHandoverOrderA; i < kHandoverOrderA + 32; ++i) want[i] = got[i];
  // Compares all bytes and reports each difference with its offset, so one run shows the full
  // extent of a layout error.
  for (uint32_t i = 0; i < kHandoverSize; ++i)
    if (got[i] != want[i]) ADD_FAILURE() << "record +" << i << ": " << int(got[i]) << " not " << int(want[i]);
  EXPECT_EQ(get_str(kRec + kHandoverLists), "N0");
  EXPECT_EQ(lbu(kRec + kHandoverOrderB + 1), 10u);

  // The load request as main stores it, before the scene's polls.
  EXPECT_EQ(lw(kBootLoad + kLoadName), kBootNextName);
  EXPECT_EQ(lw(kBootLoad + kLoadDest), kBootNextBuffer);
  EXPECT_EQ(lw(kBootLoad + kLoadSkip), 0u);
  EXPECT_EQ(lw(kBootLoad + kLoadLimit), 0u);
  EXPECT_EQ(lhu(kBootLoad + kLoadState), 0u);
  EXPECT_EQ(lhu(kBootLoad + kLoadStatus), 0xFFFFu);  // main leaves it to the poll
}

using BootStartDeathTest = BootStartTest;

// Covers a file that is never found: main must give up, report the file's name and exit with code
// 1 instead of polling for ever.
TEST_F(BootStartDeathTest, ALoadThatNeverCompletesEndsNamingTheFile) {
  put_str(kBootNextName, "\\TAOS.EXE;1");
  MainStandIns s;
  for (NativeFn* slot : {&TA_SLOT(boot_800161f4), &TA_SLOT(boot_8001d54c), &TA_SLOT(boot_80016b6c),
                         &TA_SLOT(boot_80012e98), &TA_SLOT(boot_8001a18c), &TA_SLOT(boot_8001d3e4),
                         &TA_SLOT(boot_80012edc), &TA_SLOT(boot_80010a44), &TA_SLOT(boot_80010b98),
                         &TA_SLOT(boot_80010298), &TA_SLOT(boot_800162e8)})
    s.add(*slot, "x");
  // Not found, for ever; each poll takes a frame's time.
  s.add(TA_SLOT(boot_80010cb4), "poll", 2, [](CPU* cpu) { cpu->cycles += kFrameCycles; });
  // The call runs in a child process, so its exit does not end the test program. The text is a
  // pattern searched for in what the child writes to standard error.
  EXPECT_EXIT(guest_call(boot_800102dc, {1, 0}), ::testing::ExitedWithCode(1), "TAOS.EXE");
}

// ---------------------------------------------------------------------------
// The loading scene.

using BootSceneTest = BootTest;

// The table's four words end at 0x8001eb94, exactly where the index starts; the counter is the
// next word.
constexpr uint32_t kTable = 0x8001eb84, kIndex = 0x8001eb94, kCounter = 0x8001eb98;
constexpr uint32_t kPicA = 0x80105000, kPicB = 0x80105100;  // synthetic picture routines

TEST_F(BootSceneTest, TableOfBlackABlackFadesInHoldsCrossFadesAndEnds) {
  sw(kTable, 0);
  sw(kTable + 4, kPicA);
  sw(kTable + 8, kPicB);
  sw(kTable + 12, 0);
  sw(kIndex, 0);
  sw(kCounter, 0);
  // One frame's drawing: the black fill, and each picture routine called
  // with its colour word.
  struct Frame {
    int black = 0;
    std::vector<std::pair<uint32_t, uint32_t>> pictures;
  };
  std::vector<Frame> frames;
  Frame cur;
  // Answers 0, the poll's result for a finished load, so the length of the scene is set by the
  // table here and not by the disc.
  StandIn poll(TA_SLOT(boot_80010cb4));
  StandIn black(TA_SLOT(boot_800107ac), [&](CPU*) { cur.black++; });
  StandIn a(kPicA, [&](CPU* cpu) { cur.pictures.push_back({kPicA, cpu->a1()}); });
  StandIn b(kPicB, [&](CPU* cpu) { cur.pictures.push_back({kPicB, cpu->a1()}); });
  // The runner's order: logic, exit test, draw.
  int ended_after = -1;
  // 400 is merely a limit for a scene that fails to end; ended_after then stays -1 and the
  // assertion below stops the test.
  for (int n = 0; n < 400; ++n) {
    guest_call(boot_8001095c);
    if (guest_call(boot_800109d4).v0 != 0) {
      ended_after = n;
      break;
    }
    cur = Frame{};
    guest_call(boot_800108d8);
    frames.push_back(cur);
  }
  // The logic step polls once per pass. On the last pass the exit test leaves before the drawing,
  // hence one poll more than there are frames.
  EXPECT_EQ(poll.calls().size(), frames.size() + 1);
  // 183 frames: 29 of fade-in, 121 of hold, 29 of cross-fade and 4 with the second picture alone.
  ASSERT_EQ(ended_after, 29 + 121 + 29 + 4);
  using P = std::vector<std::pair<uint32_t, uint32_t>>;
  // The top byte of the colour word is combined with the sprite command 0x65 by exclusive or: 0x65
  // ^ 0x03 = 0x66 is semi-transparent, 0x65 ^ 0x01 = 0x64 opaque. So the upper picture blends over
  // an opaque lower one. Multiplying by g copies a level into all three colour bytes.
  const uint32_t over = 0x03000000, under = 0x01000000, g = 0x010101;
  for (int i = 0; i < 29; ++i) {  // counter 1 ... 29: black beneath A rising
    // Whole-number division rounds down: the first frame has level 1 x 128 / 30 = 4. Level 128
    // leaves a modulated texture at its own brightness.
    uint32_t fade = uint32_t(i + 1) * 128 / 30;
    EXPECT_EQ(frames[i].black, 1) << i;
    EXPECT_EQ(frames[i].pictures, (P{{kPicA, under + fade * g}})) << i;
  }
  EXPECT_EQ(frames[28].pictures[0].second, under + 123 * g);  // 29 x 128 / 30
  // B is already drawn during the hold, at level 0. It therefore appears as black beneath A, and
  // no separate black fill is needed.
  for (int i = 29; i < 150; ++i) {  // A at full level, B beneath at 0
    EXPECT_EQ(frames[i].black, 0) << i;
    EXPECT_EQ(frames[i].pictures, (P{{kPicA, over + 128 * g}, {kPicB, under}})) << i;
  }
  for (int i = 150; i < 179; ++i) {  // A falling over B rising
    // The two levels add up to 128 on each frame: frame 150 has A at 124 over B at 4, frame 178
    // has A at 5 over B at 123.
    uint32_t fade = uint32_t(i - 149) * 128 / 30;
    EXPECT_EQ(frames[i].pictures, (P{{kPicA, over + (128 - fade) * g}, {kPicB, under + fade * g}})) << i;
  }
  for (int i = 179; i < 183; ++i) {  // B alone, its next entry 0
    EXPECT_EQ(frames[i].black, 0) << i;
    EXPECT_EQ(frames[i].pictures, (P{{kPicB, over + 128 * g}})) << i;
  }
}

// The packets of one ordering-table entry in the order the GPU meets them.
std::vector<uint32_t> walk_entry(uint32_t entry) {
  std::vector<uint32_t> packets;
  // The low 24 bits of a packet's first word link to the next packet, and 0xFFFFFF ends the chain.
  // The link lacks the address's top byte, so 0x80000000 is put back before reading. The limit of
  // 64 keeps a chain that loops from hanging the test.
  for (uint32_t p = lw(entry) & 0xFFFFFF; p != 0xFFFFFF && packets.size() < 64; p = lw(0x80000000 | p) & 0xFFFFFF)
    packets.push_back(0x80000000 | p);
  return packets;
}

// Draws the first picture alone at level 100 and takes its packets apart. The poisoned cells are
// the write pointers of the other three executables.
TEST_F(BootSceneTest, PictureAIsSixSpritesEachUnderItsOwnDrawMode) {
  constexpr uint32_t kEntry = 0x80106000, kPrims = 0x80107000;
  poison({0x800bfe7c, 0x8007a0d4, 0x800a84c4});
  sw(kEntry, 0xFFFFFF);
  sw(0x800a374c, kPrims);
  sw(0x80037de8, kEntry);  // the layer's current slice
  // The arguments are the upper picture's routine, the lower one's (none here) and the upper one's
  // level; the lower one would get 128 less that level.
  guest_call(boot_8001083c, {0x800107d4, 0, 100});
  expect_poisoned({0x800bfe7c, 0x8007a0d4, 0x800a84c4});
  auto packets = walk_entry(kEntry);
  ASSERT_EQ(packets.size(), 12u);
  // Six sprites of 20 bytes and six draw modes of 8: the write pointer advances by 168 bytes.
  EXPECT_EQ(lw(0x800a374c), kPrims + 6 * (20 + 8));
  struct Tile {
    uint32_t x, y, w, h, mode;
  } tiles[6] = {{0, 0, 256, 256, 0x22A}, {256, 0, 256, 256, 0x22B}, {512, 0, 128, 256, 0x22C},
                {0, 256, 256, 224, 0x23A}, {256, 256, 256, 224, 0x23B}, {512, 256, 128, 224, 0x23C}};
  for (int t = 0; t < 6; ++t) {
    // Packets are linked at the head, so the GPU meets the tiles in reverse: tile 0 is at places
    // 10 and 11, tile 5 at 0 and 1. Each draw mode must come before its sprite, because the sprite
    // packet itself does not say which texture page to use.
    uint32_t mode = packets[2 * (5 - t)], sprite = packets[2 * (5 - t) + 1];
    EXPECT_EQ(lw(mode) >> 24, 1u);
    EXPECT_EQ(lw(mode + 4), 0xE1000000u | tiles[t].mode) << t;
    EXPECT_EQ(lw(sprite) >> 24, 4u);
    EXPECT_EQ(lw(sprite + 4), 0x66000000u | 100u * 0x010101u) << t;  // semi-transparent, modulated
    EXPECT_EQ(lw(sprite + 8), tiles[t].y << 16 | tiles[t].x) << t;
    // The upper half names the colour table: 0x7FE8 is row 511 and column 40 x 16 = 640, the same
    // place that the set-up test sees passed for the first picture as 0x01FF0280. The lower half
    // is texture position (0, 0).
    EXPECT_EQ(lw(sprite + 12), 0x7FE80000u) << t;
    EXPECT_EQ(lw(sprite + 16), tiles[t].h << 16 | tiles[t].w) << t;
  }
}

// With no upper picture the fill routine is called in its place. It links its rectangle after the
// other picture's packets, which puts it at the head of the list, so it is drawn first.
TEST_F(BootSceneTest, NoFirstPictureBringsTheBlackFillBeneathTheSecond) {
  constexpr uint32_t kEntry = 0x80106000, kPrims = 0x80107000;
  sw(kEntry, 0xFFFFFF);
  sw(0x800a374c, kPrims);
  sw(0x80037de8, kEntry);
  sw(0x8001eb7c, 0x00000000);            // (0, 0)
  // The corner is the last pixel inside, while the polygon's edge lies one further, at 640 and
  // 480, because the GPU leaves out the right column and the bottom row.
  sw(0x8001eb80, 479u << 16 | 639u);     // (639, 479)
  guest_call(boot_8001083c, {0, 0x80010808, 40});
  auto packets = walk_entry(kEntry);
  ASSERT_EQ(packets.size(), 13u);
  uint32_t fill = packets[0];  // linked last, drawn first
  EXPECT_EQ(lw(fill) >> 24, 5u);
  EXPECT_EQ(lw(fill + 4), 0x29000000u);  // black, opaque
  EXPECT_EQ(lw(fill + 8), 0u);
  EXPECT_EQ(lw(fill + 12), 640u);
  EXPECT_EQ(lw(fill + 16), 480u << 16);
  EXPECT_EQ(lw(fill + 20), 480u << 16 | 640u);
  uint32_t sprite = packets[2];
  EXPECT_EQ(lw(sprite + 4), 0x64000000u | 88u * 0x010101u);  // B opaque at 128 - 40
  EXPECT_EQ(lw(sprite + 12), 0x7FF40000u);
  EXPECT_EQ(lw(packets[1] + 4), 0xE1000000u | 0x23Fu);  // page 13 + 18
}

// Checks what the set-up hands to each display routine, then the scene description it passes to
// the runner.
TEST_F(BootSceneTest, SetUpRegistersTheLayerUploadsBothPicturesAndRunsTheScene) {
  StandIn reset(TA_SLOT(boot_800111dc));
  StandIn mode(TA_SLOT(boot_80011224));
  StandIn background(TA_SLOT(boot_8001144c));
  StandIn layer(TA_SLOT(boot_80011498));
  StandIn upload(TA_SLOT(boot_80010590));
  std::vector<uint32_t> scene;
  // Copies the description while the call is still running, as the set-up routine has not yet
  // returned at that point. The three bytes from +36 are also read singly.
  StandIn run(TA_SLOT(boot_800115b8), [&](CPU* cpu) {
    for (uint32_t i = 0; i < 40; i += 4) scene.push_back(lw(cpu->a0() + i));
    scene.push_back(lbu(cpu->a0() + 36) | lbu(cpu->a0() + 37) << 8 | lbu(cpu->a0() + 38) << 16);
  });
  // Left-over values of an earlier run; the set-up has to start the scene from index 0 and counter
  // 0.
  sw(kIndex, 5);
  sw(kCounter, 99);
  guest_call(boot_80010a44);
  EXPECT_EQ(lbu(0x80036424), 30u);
  EXPECT_EQ(lbu(0x80036425), 10u);
  ASSERT_EQ(reset.calls().size(), 1u);
  EXPECT_EQ(reset.calls()[0][0], 0x800a3610u);
  EXPECT_EQ(reset.calls()[0][1], 0x800a3690u);
  EXPECT_EQ(reset.calls()[0][2], 32u);
  // The two areas lie 0x8000 apart, the value stored at 0x800a3748. The second ends at 0x80040230
  // + 0x8000 = 0x80048230, where the hand-over record begins, so a longer area would run into the
  // record.
  EXPECT_EQ(lw(0x800a3758), 0x80038230u);
  EXPECT_EQ(lw(0x800a375c), 0x80040230u);
  EXPECT_EQ(lw(0x800a3748), 0x8000u);
  EXPECT_EQ(mode.calls()[0][0], 6u);
  EXPECT_EQ(lw(0x800a3874), 1u);
  // The four arguments are joined with or, so the result is zero just when all four are.
  EXPECT_EQ(background.calls()[0][0] | background.calls()[0][1] | background.calls()[0][2] |
                background.calls()[0][3], 0u);
  EXPECT_EQ(layer.calls()[0][0], 0x80037dd0u);
  EXPECT_EQ(lw(0x80037dd8), 0u);
  EXPECT_EQ(lw(0x80037ddc), 32u);
  ASSERT_EQ(upload.calls().size(), 2u);
  EXPECT_EQ(upload.calls()[0][0], 0x01FF0280u);
  EXPECT_EQ(upload.calls()[0][1], 0x0280u);
  EXPECT_EQ(upload.calls()[0][2], 0x80035478u);
  EXPECT_EQ(upload.calls()[1][0], 0x01FF0340u);
  EXPECT_EQ(upload.calls()[1][2], 0x8001eba4u);
  EXPECT_EQ(lw(kIndex), 0u);
  EXPECT_EQ(lw(kCounter), 0u);
  // The words at +8, +12 and +16 are the logic, exit test and draw routines that the fade test
  // calls in this same order.
  EXPECT_EQ(scene, (std::vector<uint32_t>{0, 0, 0x8001095c, 0x800109d4, 0x800108d8, 0, 0, 0x80010a18, 0, 0, 0}));
}

// Calls the mode routine three times on made-up table entries, and checks both the state block it
// builds and that it stores the video mode word without calling the setter.
TEST_F(BootSceneTest, ScreenModeSetUpFillsBootsDisplayStateAndStoresVideoModeItself) {
  constexpr uint32_t kModes = 0x800362f4, kDs = 0x800a3770, kVideo = 0x80037d10;
  StandIn disp(TA_SLOT(boot_8001d340));
  StandIn draw(TA_SLOT(boot_8001d28c));
  StandIn setter(TA_SLOT(boot_8001de1c));
  poison({0x800b38b8, 0x800756fc, 0x800bfea0, 0x8007a0f0});  // tamain's and taos's video words and states
  // Synthetic entries 6 and 7: mode word, width, height, buffer 1's x and y.
  const uint16_t e6[5] = {0x0003, 640, 480, 0, 0}, e7[5] = {0x0001, 320, 240, 0, 240};
  // Entries are 20 bytes long and just the first five halfwords are filled in. The low three bits
  // of the argument pick the entry: 0x3E gives 6 and 0x67 gives 7.
  for (int i = 0; i < 5; ++i) {
    sh(kModes + 20 * 6 + 2 * uint32_t(i), e6[i]);
    sh(kModes + 20 * 7 + 2 * uint32_t(i), e7[i]);
  }
  sw(kVideo, 0);
  guest_call(boot_80011224, {6});
  EXPECT_EQ(lw(kDs), 6u);
  EXPECT_EQ(lw(kDs + 4), 3u);
  // Two rectangles of four halfwords, low byte first: 0x0280 is 640 and 0x01E0 is 480. Both
  // buffers start at (0, 0), as entry 6 gives that for buffer 1.
  EXPECT_EQ(get_bytes(kDs + 8, 16), (fixture::Bytes{0, 0, 0, 0, 0x80, 2, 0xE0, 1, 0, 0, 0, 0, 0x80, 2, 0xE0, 1}));
  ASSERT_EQ(disp.calls().size(), 2u);
  ASSERT_EQ(draw.calls().size(), 2u);
  // The blocks follow one another without a gap: two of 20 bytes from +24 end at +64, and two of
  // 92 bytes from there end at +248, where the buffer indices start.
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(disp.calls()[i][0], kDs + 24 + 20 * i);
    EXPECT_EQ(draw.calls()[i][0], kDs + 64 + 92 * i);
    EXPECT_EQ(disp.calls()[i][3], 640u);  // x, y, then width and height
    EXPECT_EQ(disp.calls()[i][4], 480u);
  }
  EXPECT_EQ(lw(kDs + 248), 0u);
  EXPECT_EQ(lw(kDs + 252), 1u);
  EXPECT_EQ(lw(kDs + 260), 1u);
  EXPECT_EQ(lw(kVideo), 0u);

  // 0x3E: entry 6 with video mode 1, 24-bit colour and interlace. The word
  // is stored, the setter never called; screen y 24 (the entry is not 7).
  guest_call(boot_80011224, {0x3E});
  EXPECT_EQ(lw(kVideo), 1u);
  EXPECT_TRUE(setter.calls().empty());
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lbu(kDs + 24 + 20 * i + 16), 1u);
    EXPECT_EQ(lbu(kDs + 24 + 20 * i + 17), 1u);
    EXPECT_EQ(lhu(kDs + 24 + 20 * i + 10), 24u);
  }
  // 0x67: entry 7, screen y 16, the buffer indices kept.
  sw(kDs + 248, 1);
  // The indices are swapped against the 0 and 1 that the first call set, so a call that set them
  // afresh would show.
  sw(kDs + 252, 0);
  guest_call(boot_80011224, {0x67});
  EXPECT_EQ(lw(kDs), 7u);
  EXPECT_EQ(lhu(kDs + 24 + 10), 16u);
  EXPECT_EQ(lhu(kDs + 8 + 8 + 2), 240u);  // buffer 1's y
  EXPECT_EQ(lw(kDs + 248), 1u);
  EXPECT_EQ(lw(kDs + 252), 0u);
  expect_poisoned({0x800b38b8, 0x800756fc, 0x800bfea0, 0x8007a0f0});
}

// ---------------------------------------------------------------------------
// The load poll.

using BootLoadTest = BootTest;

// Stands in for the disc side of the poll. The look-up reads found and size when it is called, so
// a test can change them between two polls. Its function holds a pointer to this object, which
// must therefore stay where it was built.
struct LoadFixture {
  uint32_t size = 0x12345;
  bool found = true;
  StandIn lookup{TA_SLOT(boot_80011898), [this](CPU* cpu) {
                   cpu->v0() = found ? 0 : 0xFFFFFFFF;
                   if (found) {
                     sw(cpu->a1(), 0x00020011);
                     sw(cpu->a1() + 4, size);
                   }
                 }};
  StandIn sector{TA_SLOT(boot_8001737c), 1000};
  StandIn read{TA_SLOT(boot_80011a34)};
};

// Writes a request in the state of one that has not been looked up yet. The status field keeps its
// old value, as the poll is what sets it.
void put_request(uint32_t skip, uint32_t limit) {
  sw(kBootLoad + kLoadName, kBootNextName);
  sw(kBootLoad + kLoadDest, kBootNextBuffer);
  sw(kBootLoad + kLoadSkip, skip);
  sw(kBootLoad + kLoadLimit, limit);
  sh(kBootLoad + kLoadState, 0);
}

TEST_F(BootLoadTest, TheByteLimitCutsTheReadOnlyWhenItIsBelowTheFile) {
  struct Case {
    uint32_t skip, limit, result, bytes;
  } cases[] = {
      {0, 0, 1, 0x12345},            // the whole file
      {0, 0x20000, 1, 0x12345},      // a limit above the size
      {0, 0x12345, 1, 0x12345},      // equal: not below
      {0, 0x800, 4, 0x800},          // below: cut
      {2, 0, 1, 0x12345 - 0x1000},   // two sectors skipped
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the call lists separate, so exactly one read is expected
    // each time. With skip 2 that read starts at sector 1002 and is 2 x 2048 = 0x1000 bytes
    // shorter.
    LoadFixture fx;
    put_request(c.skip, c.limit);
    // Cleared for each case, so the handler's address found later must come from this poll.
    sw(0x800363b4, 0);
    EXPECT_EQ(guest_call(boot_80010cb4).v0, c.result) << c.limit;
    ASSERT_EQ(fx.read.calls().size(), 1u);
    EXPECT_EQ(fx.read.calls()[0][0], kBootNextBuffer);
    EXPECT_EQ(fx.read.calls()[0][1], 1000 + c.skip);
    EXPECT_EQ(fx.read.calls()[0][2], c.bytes) << c.limit;
    EXPECT_EQ(lw(0x800363b4), 0x800128ccu);  // the default sector handler
    EXPECT_EQ(lhu(kBootLoad + kLoadState), 1u);
    EXPECT_EQ(lhu(kBootLoad + kLoadStatus), c.result);
  }
}

// Takes one request through its states: 0 looks the file up, 1 waits for the read, 2 is done. A
// missing file stays in state 0, and a failed read goes back to it, so the next poll tries again
// without help from the caller.
TEST_F(BootLoadTest, MissingFileStaysInLookUpAndAFailedReadStartsAgain) {
  LoadFixture fx;
  fx.found = false;
  put_request(0, 0);
  EXPECT_EQ(guest_call(boot_80010cb4).v0, 2u);
  EXPECT_EQ(lhu(kBootLoad + kLoadState), 0u);
  EXPECT_EQ(fx.read.calls().size(), 0u);
  fx.found = true;
  EXPECT_EQ(guest_call(boot_80010cb4).v0, 1u);

  sb(0x800362e6, 5);  // the engine still reading
  EXPECT_EQ(guest_call(boot_80010cb4).v0, 1u);
  EXPECT_EQ(lhu(kBootLoad + kLoadState), 1u);
  sb(0x800362e6, 0);
  sb(0x800362e5, 2);  // ended with a disk error
  EXPECT_EQ(guest_call(boot_80010cb4).v0, 3u);
  EXPECT_EQ(lhu(kBootLoad + kLoadState), 0u);
  EXPECT_EQ(lhu(kBootLoad + kLoadStatus), 3u);
  // The error byte is still 2, yet the answer is 1: this poll looks the file up and starts a read,
  // and does not judge the read's end.
  EXPECT_EQ(guest_call(boot_80010cb4).v0, 1u);  // looked up and read again
  EXPECT_EQ(fx.read.calls().size(), 2u);
  sb(0x800362e5, 0);
  EXPECT_EQ(guest_call(boot_80010cb4).v0, 0u);
  EXPECT_EQ(lhu(kBootLoad + kLoadState), 2u);
  EXPECT_EQ(guest_call(boot_80010cb4).v0, 0u);  // done stays done
  // Three look-ups: the missing file, the first find and the one after the failed read. The polls
  // made during the read and after the end add none.
  EXPECT_EQ(fx.lookup.calls().size(), 3u);
}

// A new request may replace a finished one: the state goes back to 0 while the old status stays
// until the next poll.
TEST_F(BootLoadTest, TheRequestSetterRestartsFromTheLookUp) {
  sh(kBootLoad + kLoadState, 2);
  sh(kBootLoad + kLoadStatus, 9);
  guest_call(boot_80010c84, {0x80100000, 0x80110000, 3, 77});
  EXPECT_EQ(lw(kBootLoad + kLoadName), 0x80100000u);
  EXPECT_EQ(lw(kBootLoad + kLoadDest), 0x80110000u);
  EXPECT_EQ(lw(kBootLoad + kLoadSkip), 3u);
  EXPECT_EQ(lw(kBootLoad + kLoadLimit), 77u);
  EXPECT_EQ(lhu(kBootLoad + kLoadState), 0u);
  EXPECT_EQ(lhu(kBootLoad + kLoadStatus), 9u);
}

// ---------------------------------------------------------------------------
// Directory search and walk.

using BootDiscTest = BootTest;

constexpr uint32_t kDirBuf = 0x800a3970;

// A directory sector of ISO 9660 records: name, extent.
void put_dir(uint32_t at, std::initializer_list<std::pair<std::string, uint32_t>> records) {
  // Clears the whole sector first, so the byte after the last record is 0, which the search takes
  // as the end.
  for (uint32_t i = 0; i < 2048; i += 4) sw(at + i, 0);
  uint32_t p = at;
  for (auto& [name, extent] : records) {
    // A record has 33 bytes before its name and is rounded up to an even length: "NAME.EXT;1"
    // gives 44, "NAME.EXT" 42.
    uint32_t len = (33 + uint32_t(name.size()) + 1) & ~1u;
    // An empty name is used to write an end mark, a record whose length byte is 0.
    sb(p, name.empty() ? 0 : len);
    for (int i = 0; i < 4; ++i) sb(p + 2 + i, extent >> (8 * i));
    sb(p + 32, uint32_t(name.size()));
    for (size_t i = 0; i < name.size(); ++i) sb(p + 33 + uint32_t(i), uint8_t(name[i]));
    p += len;
  }
}

// Without the exact flag the search turns "name.ext" into capitals and wants the ";1" suffix, so
// it finds extent 22; with the flag it takes the name as given and finds 23. A buffer argument of
// 0 means boot's own directory buffer.
TEST_F(BootDiscTest, SearchFindsTheVersionedCapitalNameInBootsBuffer) {
  poison({0x800c0200});
  put_dir(kDirBuf, {{std::string(1, '\0'), 20}, {"OTHER.BIN;1", 21}, {"NAME.EXT;1", 22}, {"NAME.EXT", 23}});
  put_str(0x80100000, "name.ext");
  uint32_t rec = guest_call(boot_8001241c, {0x80100000, 0, 0}).v0;
  ASSERT_NE(rec, 0u);
  EXPECT_EQ(lbu(rec + 2), 22u);
  rec = guest_call(boot_8001241c, {0x80100000, 1, kDirBuf}).v0;  // exact: no suffix
  ASSERT_NE(rec, 0u);
  EXPECT_EQ(lbu(rec + 2), 23u);
}

TEST_F(BootDiscTest, ARecordOfLengthZeroEndsTheSearch) {
  put_dir(kDirBuf, {{"A.B;1", 30}, {"", 0}});
  // a record after the end mark
  put_dir(0x80108000, {{"NAME.EXT;1", 31}});
  // "A.B;1" takes 38 bytes, so the end mark is at +38. The matching record is planted at +100,
  // where a search that skipped over zeros would find it.
  put_bytes(kDirBuf + 100, get_bytes(0x80108000, 48).data(), 48);
  put_str(0x80100000, "NAME.EXT");
  EXPECT_EQ(guest_call(boot_8001241c, {0x80100000, 0, 0}).v0, 0u);
}

// Prepares the directory walk as its sector handler sees it: one call per sector, with the state
// held in boot's cells. The sector data is written by the test before each call.
class BootWalkTest : public BootTest {
 protected:
  void SetUp() override {
    BootTest::SetUp();
    transfer_.emplace(TA_SLOT(boot_800171f4), 1);  // the sector is already in the buffer
    put_bytes(0x8001e42c, "CD001", 5);
    sw(0x800363ac, kDirBuf);
    sw(0x800363a8, 0);
    // The engine's sector number is already one ahead of the sector being handed over, so a walk
    // step records 100 for it.
    sw(0x800a41f0, 101);
    poison({0x800ad9d4, 0x800c0a80});
  }
  void TearDown() override {
    expect_poisoned({0x800ad9d4, 0x800c0a80});
    transfer_.reset();
    BootTest::TearDown();
  }
  void put_descriptor(uint32_t type, const char* id, uint32_t root) {
    for (uint32_t i = 0; i < 2048; i += 4) sw(kDirBuf + i, 0);
    sb(kDirBuf, type);
    put_bytes(kDirBuf + 1, id, 5);
    // The root directory's record starts at byte 156 of a volume descriptor, and the extent lies 2
    // bytes into a record, hence 158.
    for (int i = 0; i < 4; ++i) sb(kDirBuf + 158 + i, root >> (8 * i));
  }
  std::optional<StandIn> transfer_;
};

TEST_F(BootWalkTest, ABadDescriptorEndsTheWalkAndClearsTheMarks) {
  // Two ways to fail: the end descriptor 0xFF with a valid mark, and a good type with a wrong
  // mark. Either one ends the walk with 1 and empties the stored path.
  for (auto [type, id] : std::initializer_list<std::pair<uint32_t, const char*>>{{0xFF, "CD001"}, {1, "CD002"}}) {
    put_descriptor(type, id, 50);
    sb(0x800363b0, 1);
    put_str(0x800a4170, "DATA");
    EXPECT_EQ(guest_call(boot_80012170).v0, 1u);
    EXPECT_EQ(lbu(0x800363b0), 0u);
    EXPECT_EQ(lw(0x800363a0), 0u);
    EXPECT_EQ(lbu(0x800a4170), 0u);
    EXPECT_EQ(transfer_->calls().back()[0], kDirBuf);
    // The transfer is counted in words: 512 x 4 = 2048 bytes, one sector.
    EXPECT_EQ(transfer_->calls().back()[1], 512u);
  }
}

// Follows a path of two components. The byte at 0x800363b0 is the walk's state: 1 while it reads
// descriptors, 2 while it searches directories, 0 when it has ended. A result of 0 means go on
// with the next sector, 1 means the walk is over.
TEST_F(BootWalkTest, DescriptorsThenComponentsMoveTheEngineToEachExtent) {
  put_descriptor(2, "CD001", 0);  // a supplementary descriptor: read on
  sb(0x800363b0, 1);
  put_str(0x800a4170, "DATA/SUB");
  EXPECT_EQ(guest_call(boot_80012170).v0, 0u);
  EXPECT_EQ(lbu(0x800363b0), 1u);
  EXPECT_EQ(lw(0x800363a0), 100u);  // the sector just handed over

  put_descriptor(1, "CD001", 0x1234);
  sw(0x800363a8, 0x80109000);  // a root buffer of its own
  EXPECT_EQ(guest_call(boot_80012170).v0, 0u);
  EXPECT_EQ(lw(0x800a41f0), 0x1234u);
  EXPECT_EQ(lw(0x800363a4), 0x800a4170u);
  EXPECT_EQ(lw(0x800363ac), 0x80109000u);
  EXPECT_EQ(lbu(0x800363b0), 2u);

  put_dir(0x80109000, {{"DATA", 0x2000}, {"X;1", 5}});
  EXPECT_EQ(guest_call(boot_80012170).v0, 0u);
  EXPECT_EQ(lw(0x800a41f0), 0x2000u);
  // The root buffer was for the root directory alone; sectors of lower directories go back to the
  // shared buffer.
  EXPECT_EQ(lw(0x800363ac), kDirBuf);
  EXPECT_EQ(lw(0x800363a4), 0x800a4170u + 5);  // past the separator
  EXPECT_EQ(transfer_->calls().back()[0], 0x80109000u);

  put_dir(kDirBuf, {{"OTHER", 0x3000}});
  EXPECT_EQ(guest_call(boot_80012170).v0, 1u);  // SUB is missing
  EXPECT_EQ(lbu(0x800363b0), 0u);
  EXPECT_EQ(lw(0x800a41f0), 0x2000u);
  EXPECT_EQ(get_str(0x800a4170), "DATA/SUB");  // the path stays

  sb(0x800363b0, 2);
  // "DATA/SUB" has 8 characters, so the cursor now stands on its end mark and there is no
  // component left to search for.
  sw(0x800363a4, 0x800a4170 + 8);  // the path used up
  EXPECT_EQ(guest_call(boot_80012170).v0, 1u);
  EXPECT_EQ(lbu(0x800363b0), 0u);

  sb(0x800363b0, 7);  // no walk of that state
  EXPECT_EQ(guest_call(boot_80012170).v0, 1u);
  EXPECT_EQ(lbu(0x800363b0), 0u);
}

// The component is 300 characters long, more than its buffer holds. The copy is cut, but the
// cursor still moves over the full component and its separator, 301 characters, so the next
// component would start in the right place.
TEST_F(BootWalkTest, ALongComponentIsCutToItsBuffer) {
  put_dir(kDirBuf, {{"A", 7}});
  std::string path(300, 'Q');
  put_str(0x80109800, path + "/A");
  sb(0x800363b0, 2);
  sw(0x800363a4, 0x80109800);
  EXPECT_EQ(guest_call(boot_80012170).v0, 1u);  // not found; the kit checks the frame's saved words
  EXPECT_EQ(lw(0x800363a4), 0x80109800u + 301);
}

// ---------------------------------------------------------------------------
// Library copies.

using BootLibTest = BootTest;

TEST_F(BootLibTest, BcdDigitsToInteger) {
  EXPECT_EQ(guest_call(boot_80012c74, {0x123}).v0, 123u);
  EXPECT_EQ(guest_call(boot_80012c74, {0x98765432}).v0, 98765432u);
}

// The byte count is raised to a multiple of 4, and the returned sector count is rounded up: 2049
// becomes 2052 bytes in 2 sectors, while 0 stays 0 in both.
TEST_F(BootLibTest, ReadBookkeepingRaisesToWordsLikeTamainsOnBootsCells) {
  poison({0x800c0a7c, 0x800c0a84});
  struct Case {
    uint32_t n, stored, sectors;
  } cases[] = {{1, 4, 1}, {2048, 2048, 1}, {2049, 2052, 2}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(guest_call(boot_80012a84, {0x80120000, c.n}).v0, c.sectors) << c.n;
    EXPECT_EQ(lw(0x800a41ec), c.stored) << c.n;
    EXPECT_EQ(lw(0x800a41f4), 0x80120000u);
  }
  expect_poisoned({0x800c0a7c, 0x800c0a84});
}

TEST_F(BootLibTest, CommandRecorderKeepsTheLastCommandOnBootsCells) {
  poison({0x800c00e8, 0x800c00ec});
  StandIn send(TA_SLOT(boot_80016f54), 1);
  EXPECT_EQ(guest_call(boot_80012d10, {0x1209, 0x80100000, 0}).v0, 1u);
  // Just the low byte of 0x1209 is recorded and sent, together with the parameter pointer.
  EXPECT_EQ(lbu(0x800a373c), 9u);
  EXPECT_EQ(lw(0x800a3738), 0x80100000u);
  ASSERT_EQ(send.calls().size(), 1u);
  EXPECT_EQ(send.calls()[0][0], 9u);
  EXPECT_EQ(send.calls()[0][1], 0x80100000u);
  expect_poisoned({0x800c00e8, 0x800c00ec});
}

// The first call clears the flag and removes the callback by setting 0. The second finds the flag
// clear and returns -1 without touching the callback again.
TEST_F(BootLibTest, VblankCallbackRemovalAnswersOnceThenMinusOne) {
  StandIn set(TA_SLOT(boot_8001d5dc));
  poison({0x800b1a68, 0x8007375c});
  sw(0x80036420, 1);
  EXPECT_EQ(guest_call(boot_80012f64).v0, 0u);
  EXPECT_EQ(guest_call(boot_80012f64).v0, 0xFFFFFFFFu);
  ASSERT_EQ(set.calls().size(), 1u);
  EXPECT_EQ(set.calls()[0][0], 0u);
  EXPECT_EQ(lw(0x80036420), 0u);
  expect_poisoned({0x800b1a68, 0x8007375c});
}

TEST_F(BootLibTest, DriveIdleReadsBootsEngineState) {
  poison({0x80099504, 0x8004f75c});  // the words around tamain's and taos's state bytes
  for (auto [state, idle] : std::initializer_list<std::pair<uint32_t, uint32_t>>{{0, 1}, {3, 0}, {9, 0}}) {
    sb(0x800362e6, state);
    EXPECT_EQ(guest_call(boot_80011a64).v0, idle) << state;
  }
  expect_poisoned({0x80099504, 0x8004f75c});
}

// Starting clears the old callback list and both counters before the walker is installed. A second
// start is refused with -1, so the list and the counters of a running walker are not lost.
TEST_F(BootLibTest, VblankStartInstallsBootsWalkerOnce) {
  StandIn reset(TA_SLOT(boot_8001a18c));
  StandIn set(TA_SLOT(boot_8001d5dc));
  poison({0x800b1a64, 0x800b1a68, 0x800c0ab8, 0x80073758, 0x8007375c});
  sw(0x80036420, 0);
  sw(0x8003641c, 0x80100000);  // a stale list
  sw(0x800a4264, 77);
  sw(0x800a4268, 78);
  EXPECT_EQ(guest_call(boot_80012edc, {1}).v0, 0u);
  EXPECT_EQ(lw(0x80036420), 1u);
  EXPECT_EQ(lw(0x8003641c), 0u);
  EXPECT_EQ(lw(0x800a4264), 0u);
  EXPECT_EQ(lw(0x800a4268), 0u);
  ASSERT_EQ(reset.calls().size(), 1u);
  EXPECT_EQ(reset.calls()[0][0], 1u);
  ASSERT_EQ(set.calls().size(), 1u);
  EXPECT_EQ(set.calls()[0][0], 0x80013174u);  // boot's walker
  EXPECT_EQ(guest_call(boot_80012edc, {1}).v0, 0xFFFFFFFFu);  // started already
  EXPECT_EQ(set.calls().size(), 1u);
  expect_poisoned({0x800b1a64, 0x800b1a68, 0x800c0ab8, 0x80073758, 0x8007375c});
}

// A record's address decides the port number returned. An address that is neither of boot's two
// records gives 0xFF, even when it is a valid record of another executable.
TEST_F(BootLibTest, ControllerRecordsAndHandlerSlotsAreBoots) {
  EXPECT_EQ(guest_call(boot_80013a24, {0x80037e80}).v0, 0x10u);
  EXPECT_EQ(guest_call(boot_80013a24, {0x80037f70}).v0, 0x20u);
  EXPECT_EQ(guest_call(boot_80013a24, {0x80076c3c}).v0, 0xFFu);  // taos's second record
  poison({0x80073adc, 0x80073ae0, 0x80073ae4});
  guest_call(boot_80014c30);
  EXPECT_EQ(lw(0x80036458), 0x80014c64u);
  EXPECT_EQ(lw(0x8003645c), 0x80015090u);
  EXPECT_EQ(lw(0x80036460), 0x80014d64u);
  expect_poisoned({0x80073adc, 0x80073ae0, 0x80073ae4});
}

// Sizes above 0x7EFF0 are cut to it, and the return value is the number of bytes really handed on,
// so a caller can notice the cut.
TEST_F(BootLibTest, SoundRamWriteIsCutToTheLargestTransfer) {
  StandIn worker(TA_SLOT(boot_80019ce0));
  poison({0x800b23bc, 0x800b23c0});
  struct Case {
    uint32_t n, moved;
  } cases[] = {{0x7EFF1, 0x7EFF0}, {0xFFFFFFFF, 0x7EFF0}, {0x7EFF0, 0x7EFF0}, {16, 16}};
  for (const Case& c : cases) {
    // With no callback the routine clears the word at 0x80036984; with one it leaves the word
    // alone, as the last call of the test shows.
    sw(0x80036988, 0);  // no callback: the transfer is unconfirmed
    sw(0x80036984, 1);
    EXPECT_EQ(guest_call(boot_800193ac, {0x80100000, c.n}).v0, c.moved) << c.n;
    EXPECT_EQ(worker.calls().back()[1], c.moved);
    EXPECT_EQ(lw(0x80036984), 0u);
  }
  sw(0x80036988, 0x80001000);  // a callback will tell
  sw(0x80036984, 1);
  guest_call(boot_800193ac, {0x80100000, 8});
  EXPECT_EQ(lw(0x80036984), 1u);
  expect_poisoned({0x800b23bc, 0x800b23c0});
}

// The size is the memory top less the reserve less the image end, 0x800a8540. For a top of
// 0x80090000 the plain difference would wrap to 0xFFFE7AC0, so the routine must give 0 instead. A
// remainder of 8 bytes counts as 0 too.
TEST_F(BootLibTest, HeapBelowTheImageEndHasSizeZero) {
  StandIn init(TA_SLOT(boot_800168a8));
  struct Case {
    uint32_t top, reserve, size;
  } cases[] = {{0x801FFF00, 0x1000, 0x801FEF00 - 0x800a8540}, {0x800a9540, 0x1000, 0}, {0x800a8540, 0, 0},
               {0x800a8548, 0, 0}, {0x80090000, 0, 0}};
  for (const Case& c : cases) {
    sw(0x8001ea68, c.top);
    sw(0x800364e8, c.reserve);
    guest_call(boot_80016928);
    EXPECT_EQ(init.calls().back()[0], 0x800a8540u);
    EXPECT_EQ(init.calls().back()[1], c.size) << std::hex << c.top;
  }
}

TEST_F(BootLibTest, TheCStartSetsTheHeapUpOnBootsCellsAndItsBlocksComeFromIt) {
  poison({0x800b1aec, 0x800b1af0, 0x800b1af4, 0x80073b70, 0x80073b74, 0x80073b78});
  sw(0x8001ea68, 0x800b0000);  // the memory top the entry found
  sw(0x800364e8, 0x1000);      // the stack's reserve
  sb(0x800a4390, 0x77);
  sw(0x800364ec, 0);
  // A leftover value inside the future heap, which must read as zero once the C start has run.
  sw(0x800a8540 + 0x100, 0x12345678);
  guest_call(boot_8001622c);
  // one free block from 0x800a8540 to 0x800af000: 0x6AC0 bytes, 16 of header
  EXPECT_EQ(lw(0x800364e0), 0x800a8540u);
  EXPECT_EQ(lw(0x800364dc), 0x6AC0u);
  EXPECT_EQ(lw(0x800a8540), 0u);
  EXPECT_EQ(lw(0x800a8544), 0u);
  EXPECT_EQ(lw(0x800a8548), 0x6AB0u);
  EXPECT_EQ(lw(0x800a854c), 0u);
  EXPECT_EQ(lw(0x800a8540 + 0x100), 0u);  // the area is cleared
  EXPECT_EQ(lbu(0x800a4390), 0u);
  EXPECT_EQ(lw(0x800364ec), 1u);
  // 100 bytes take 112 from the start; the rest stays one free block.
  EXPECT_EQ(guest_call(boot_800163c8, {100}).v0, 0x800a8550u);
  EXPECT_EQ(lw(0x800a854c) & 1, 1u);
  EXPECT_EQ(guest_call(boot_800163c8, {0x7000}).v0, 0u);  // more than is left
  expect_poisoned({0x800b1aec, 0x800b1af0, 0x800b1af4, 0x80073b70, 0x80073b74, 0x80073b78});
}

// Backslashes become slashes, "." is dropped, ".." takes away the component before it, and doubled
// separators count as one. The result is put under the current directory, "/" here.
TEST_F(BootLibTest, NamesAreMadeAbsoluteFromBootsCurrentDirectory) {
  poison({0x800b1af4, 0x80073b78});
  constexpr uint32_t kOut = 0x80120000, kName = 0x80120100;
  put_str(0x800364f0, "/");
  struct Case {
    const char *name, *out;
  } cases[] = {{"\\TAOS.EXE", "/TAOS.EXE"}, {"A\\..\\B\\.\\C.BIN", "/B/C.BIN"}, {"//X", "/X"}};
  for (const Case& c : cases) {
    // A stale error number: a successful call has to reset it to 0, not just leave it.
    sw(0x800364e4, 99);
    put_str(kName, c.name);
    EXPECT_EQ(guest_call(boot_800164a0, {kOut, kName}).v0, kOut) << c.name;
    EXPECT_EQ(get_str(kOut), c.out);
    EXPECT_EQ(lw(0x800364e4), 0u);
  }
  // 124 characters at most: a longer name fails with error 78.
  put_str(kName, std::string(130, 'N'));
  EXPECT_EQ(guest_call(boot_800164a0, {kOut, kName}).v0, 0u);
  EXPECT_EQ(lw(0x800364e4), 78u);
  // The current directory copy: a size of 0 is error 22, one too small 34.
  EXPECT_EQ(guest_call(boot_80016ad0, {kOut, 0}).v0, 0u);
  EXPECT_EQ(lw(0x800364e4), 22u);
  // The directory "/" and its end mark need 2 bytes, so a size of 1 is one too small.
  EXPECT_EQ(guest_call(boot_80016ad0, {kOut, 1}).v0, 0u);
  EXPECT_EQ(lw(0x800364e4), 34u);
  expect_poisoned({0x800b1af4, 0x80073b78});
}

TEST_F(BootLibTest, TheControllerStopTakesBootsElementOutOfChainTwo) {
  constexpr uint32_t kElement = 0x80038060;
  // The stop routine has nothing to remove unless the element is linked first, and the assertion
  // makes sure that it was.
  guest_call(boot_8001e23c, {2, kElement});  // linked as the start would
  ASSERT_EQ(g_bios.int_chain[2], kElement);
  guest_call(boot_80012f44);
  EXPECT_EQ(g_bios.int_chain[2], 0u);
}

TEST_F(BootLibTest, TheCdLibrarysDefaultCallbacksDeliverItsEventsThroughBootsStub) {
  StandIn deliver(TA_SLOT(boot_8001e25c), 1);
  // completion 0x20, ready and the spare cell's default 0x40, all of class
  // 0xF0000003
  guest_call(boot_80016bf0, {2, 0x80120000});
  guest_call(boot_80016c18, {1, 0x80120000});
  guest_call(boot_80016c40, {1, 0x80120000});
  ASSERT_EQ(deliver.calls().size(), 3u);
  const uint32_t specs[3] = {0x20, 0x40, 0x40};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(deliver.calls()[size_t(i)][0], 0xF0000003u);
    EXPECT_EQ(deliver.calls()[size_t(i)][1], specs[i]);
  }
}

TEST_F(BootLibTest, HandOverWriteAddsBootsSecondsAndParksAtSoundRam8192) {
  StandIn address(TA_SLOT(boot_80013270));
  StandIn mode(TA_SLOT(boot_80013288));
  StandIn check(TA_SLOT(boot_800131e8), 0xC0FFEE);
  StandIn write(TA_SLOT(boot_800193ac));
  StandIn wait(TA_SLOT(boot_8001940c), 1);
  poison({0x800c0ab8, 0x8007aad4});
  // 479 ticks at 60 a second are 7 whole seconds. The remaining 59 ticks are dropped, so the play
  // time goes from 100 to 107.
  sw(0x800a4264, 7 * 60 + 59);
  sw(kRec + kHandoverPlayTime, 100);
  guest_call(boot_80010dc8, {kRec});
  EXPECT_EQ(lw(kRec + kHandoverPlayTime), 107u);
  EXPECT_EQ(lw(kRec), kHandoverTagWord);
  EXPECT_EQ(lw(kRec + kHandoverCheck), 0xC0FFEEu);
  EXPECT_EQ(check.calls()[0][0], kRec);
  EXPECT_EQ(check.calls()[0][1], 45976u);
  EXPECT_EQ(address.calls()[0][0], 8192u);
  EXPECT_EQ(mode.calls()[0][0], 0u);
  EXPECT_EQ(write.calls()[0][0], kRec);
  EXPECT_EQ(write.calls()[0][1], kHandoverSize);
  EXPECT_EQ(wait.calls()[0][0], 1u);
}

// The switch copies a 256-byte loader onto the stack and runs it there. The test recognises the
// copy by its bytes, then looks at the entry and stack the new program would start with.
TEST_F(BootLibTest, TheSwitchRunsTheLoaderCopyWithBootsStackTop) {
  const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
  for (uint32_t i = 0; i < 64; ++i) sw(0x80010e94 + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
  fixture::Bytes exe = fixture::plain_exe(fixture::Bytes(64, 0x3C), 0x80030000, 0x80030010, 0x80020000);
  put_bytes(kBootNextBuffer, exe.data(), exe.size());
  sw(kBootNextStack, 0x801F8000);
  g_exec_armed = false;
  // Bit 0x400 is set at the start, so the final check with 0x404 shows that the switch itself
  // cleared it.
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FF000;
  g_cpu.a0() = kBootNextBuffer;
  g_cpu.ra() = kKitRa;
  // A finished switch does not return to its caller but jumps back here, with a non-zero result
  // that skips the block. Reaching the failure line means the routine returned normally. The flag
  // is cleared afterwards so that the jump target is not used again.
  if (setjmp(g_exec_jmp) == 0) {
    g_exec_armed = true;
    boot_80010f38(&g_cpu);
    FAIL() << "the switch came back";
  }
  g_exec_armed = false;
  // The copy lies 16 bytes above the bottom of the routine's 280-byte frame.
  EXPECT_EQ(get_bytes(0x801FF000 - 280 + 16, 256), get_bytes(0x80010e94, 256));
  EXPECT_EQ(g_exec.entry, 0x80030010u);
  EXPECT_EQ(g_exec.sp, 0x801F8000u);
  EXPECT_EQ(g_cpu.sr & 0x404, 0u);  // interrupts stay off
}

// ---------------------------------------------------------------------------
// 2-D packets, each executable on its own write pointer.

using BootPacketTest = BootTest;

// Describes one executable's copies of the three packet routines and the cell that copy uses as
// its write pointer. The routines are kept as addresses, as they are called by address once their
// executable is resident.
struct Exe {
  const uint8_t* sig;
  uint32_t write_ptr, draw_mode, sprite, rect;
};
const Exe kExes[] = {
    {boot_sig, 0x800a374c, 0x80011198, 0x80011148, 0x800110a8},
    {taos_sig, 0x8007a0d4, 0x8002a030, 0x8002c290, 0x8002a074},
    {tamenu_sig, 0x800a84c4, 0x800327b0, 0x80034798, 0x80031edc},
    {tamain_sig, 0x800bfe7c, 0x8006f570, 0x8007069c, 0x8006f4d0},
};
constexpr uint32_t kPtrs[] = {0x800a374c, 0x8007a0d4, 0x800a84c4, 0x800bfe7c};
constexpr uint32_t kEnt = 0x80106000, kBuf = 0x80107000;

// Runs the same three calls in each executable. All four write pointers are poisoned and then just
// its own is set, so a copy using a twin's pointer would write to the wrong place and change a
// poisoned cell.
TEST_F(BootPacketTest, EachCopyAppendsAtItsOwnPointerAndLinksAtTheHead) {
  for (const Exe& x : kExes) {
    make_resident(x.sig);
    for (uint32_t p : kPtrs) sw(p, kPoison);
    sw(x.write_ptr, kBuf);
    sw(kEnt, 0xAB00CDEF);  // the owner's top byte and an old link
    sw(0x80106100, 100 << 16 | 20);  // corners (20, 100)
    sw(0x80106104, 90 << 16 | 10);   // and (10, 90)
    uint32_t m = guest_call_at(x.draw_mode, {kEnt, 0x12345678}).v0;
    uint32_t s = guest_call_at(x.sprite, {kEnt, 0x00200010, 0x7FE80304, 0x00100008, 0x02808080}).v0;
    uint32_t r = guest_call_at(x.rect, {kEnt, 0x80106100, 0x01112233}).v0;
    EXPECT_EQ(m, kBuf);
    EXPECT_EQ(s, kBuf + 8);
    EXPECT_EQ(r, kBuf + 28);
    // 8 bytes of draw mode, 20 of sprite and 24 of rectangle make 52.
    EXPECT_EQ(lw(x.write_ptr), kBuf + 52);
    for (uint32_t p : kPtrs)
      if (p != x.write_ptr) {
        EXPECT_EQ(lw(p), kPoison) << std::hex << p;
      }
    // entry -> rectangle -> sprite -> draw mode -> the old link
    EXPECT_EQ(lw(kEnt), 0xAB000000u | ((kBuf + 28) & 0xFFFFFF));
    EXPECT_EQ(lw(r), 0x05000000u | ((kBuf + 8) & 0xFFFFFF));
    EXPECT_EQ(lw(s), 0x04000000u | (kBuf & 0xFFFFFF));
    // The first packet takes over the entry's old link, 0x00CDEF, below its own length of 1 word.
    // The entry's top byte, 0xAB, stays with the entry and must not leak into the packet.
    EXPECT_EQ(lw(m), 0x0100CDEFu);
    EXPECT_EQ(lw(m + 4), 0xE1005678u);  // the low 16 bits alone
    EXPECT_EQ(lw(s + 4), 0x67808080u);  // 0x65 with the semi-transparency bit
    EXPECT_EQ(lw(s + 8), 0x00200010u);
    EXPECT_EQ(lw(s + 12), 0x7FE80304u);
    EXPECT_EQ(lw(s + 16), 0x00100008u);
    EXPECT_EQ(lw(r + 4), 0x28112233u);  // 0x29 ^ 0x01
    // corners given right-to-left and bottom-to-top: the far edges 21 and 101
    EXPECT_EQ(lw(r + 8), 101u << 16 | 21u);
    EXPECT_EQ(lw(r + 12), 101u << 16 | 10u);
    EXPECT_EQ(lw(r + 16), 90u << 16 | 21u);
    EXPECT_EQ(lw(r + 20), 90u << 16 | 10u);
  }
}

// The two corners may come in any order and both belong to the rectangle. Equal corners still give
// one pixel: (5, 5) twice makes a polygon from 5 to 6.
TEST_F(BootPacketTest, RectangleCoversBothCornersInEveryOrder) {
  // the polygon's right column and bottom row are left out by the GPU
  struct Case {
    int x0, y0, x1, y1, left, top, right, bottom;  // drawn pixels, inclusive
  } cases[] = {{10, 20, 30, 40, 10, 20, 30, 40}, {30, 40, 10, 20, 10, 20, 30, 40},
               {5, 5, 5, 5, 5, 5, 5, 5},         {-3, 7, -8, 2, -8, 2, -3, 7}};
  for (const Case& c : cases) {
    sw(0x800a374c, kBuf);
    sw(kEnt, 0xFFFFFF);
    // The mask keeps a negative coordinate inside its own half of the word: -3 becomes 0xFFFD and
    // does not spill into y.
    sw(0x80106100, uint32_t(c.y0 & 0xFFFF) << 16 | uint32_t(c.x0 & 0xFFFF));
    sw(0x80106104, uint32_t(c.y1 & 0xFFFF) << 16 | uint32_t(c.x1 & 0xFFFF));
    uint32_t r = guest_call(boot_800110a8, {kEnt, 0x80106100, 0}).v0;
    int xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
      // The cast brings the sign back, so 0xFFF8 is compared as -8.
      xs[i] = int16_t(lhu(r + 8 + 4 * i));
      ys[i] = int16_t(lhu(r + 10 + 4 * i));
    }
    EXPECT_EQ(*std::min_element(xs, xs + 4), c.left);
    EXPECT_EQ(*std::max_element(xs, xs + 4) - 1, c.right);
    EXPECT_EQ(*std::min_element(ys, ys + 4), c.top);
    EXPECT_EQ(*std::max_element(ys, ys + 4) - 1, c.bottom);
    // Corners 0 and 2 share a column and corners 0 and 1 a row. The GPU draws the quad as two
    // triangles, 0-1-2 and 1-2-3, so another corner order would leave part of the rectangle
    // unfilled.
    EXPECT_EQ(xs[0], xs[2]);
    EXPECT_EQ(ys[0], ys[1]);
  }
}

}  // namespace

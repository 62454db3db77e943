// The career's turning car view: the preparation of a car (its rectangle,
// the model loaded once per model, the racing variant's model, a code the
// name table lacks), the cells the screens set, and the frame's drawing:
// nothing while the view is not ready, the renderers' scratchpad block
// before each model call, and the floor disc's 64 triangles and draw mode
// against the model of gen_floor_vectors.py (view routines standing in,
// the rotation, translation and screen geometry planted; the run time's
// GTE). Synthetic car data (career_cars_kit.h) and view data
// (car_view_kit.h).
#include "turning_car_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/car_view_kit.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <array>
#include <string>
#include <vector>

namespace {

#include "tests/game/tamenu/cars/floor_vectors.inc"

using namespace car_view_test;
using namespace career_cars_test;
using Names = std::vector<std::string>;

constexpr uint32_t kNode = 0x8010f000;  // a car record of the tests' own (its +12: the code)
constexpr uint32_t kFileName = 0x80101000;

class TurningCarTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // the sine table lies over them
  void SetUp() override {
    TamenuCareerTest::SetUp();
    plant_car_world();
    plant_view_sine();
    sw(kModelIndex, 0xFFFFFFFF);
  }
  void put_car(uint32_t code) {
    for (uint32_t i = 0; i < 24; i += 4) sw(kNode + i, 0);
    sw(kNode + 12, code);
  }
};

// The model load's callees stand in; the name look-up, colour count and
// string copy are tamenu's own.
class TurningCarLoadTest : public TurningCarTest {
 protected:
  void SetUp() override {
    TurningCarTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8004f860), "print", 0, [](CPU* cpu) { printed_ = get_str(cpu->a1(), 64); });
    calls_.add(TA_SLOT(tamenu_80032e6c), "file name", kFileName);
    calls_.add(TA_SLOT(tamenu_80032e90), "load params");
    calls_.add(TA_SLOT(tamenu_80032ec4), "read file");
    calls_.add(TA_SLOT(tamenu_80032a04), "index base");
    calls_.add(TA_SLOT(tamenu_80032a3c), "loader", 0, [](CPU* cpu) {
      loader_sp_ = cpu->sp();
      area_word_ = lw(cpu->a2());
    });
  }
  uint32_t prepare(uint32_t car, uint32_t variant = 0) {
    put_car(catalogue_record(car));
    return guest_call(tamenu_8001dcc8, {kNode, 100 | 40u << 16, 400 | 200u << 16, variant, 0x7777}).v0;
  }
  SlotLog calls_;
  static inline std::string printed_;
  static inline uint32_t loader_sp_ = 0, area_word_ = 0;
};

TEST_F(TurningCarLoadTest, ALoadFillsTheColourRecordsAndStartsTheAnglesAgain) {
  sh(kTurn, 1234);
  sh(kDistance, 77);
  sw(kMask, 5);
  prepare(0);  // "snabn": code index 5, two colours
  EXPECT_EQ(calls_.log, (Names{"print", "file name", "load params", "read file", "index base", "loader"}));
  EXPECT_EQ(printed_, "snabn");
  EXPECT_EQ(calls_.a0s[0], 0x80054218u);
  EXPECT_EQ(calls_.args[2], (std::array<uint32_t, 4>{kFileName, 0x800541f4, 0x800541f8, 1}));
  EXPECT_EQ(calls_.stack[2][0], 16u);
  EXPECT_EQ(calls_.args[3][0], 0x800824ccu);
  EXPECT_EQ(calls_.args[3][1], 0x4000u);
  EXPECT_EQ(calls_.a0s[4], 0u);
  EXPECT_EQ(lw(kModelIndex), 5u);
  for (uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(lhu(kColours + kColourBytes * i), 5u) << i;
    EXPECT_EQ(lbu(kColours + kColourBytes * i + 2), i) << i;
  }
  // The loader: the records, two colours, the area's word and the work
  // area inside the 49,184-byte frame below the preparation's and the
  // load's own (24 and 48 bytes).
  EXPECT_EQ(calls_.args[5][0], kColours);
  EXPECT_EQ(calls_.args[5][1], 2u);
  EXPECT_EQ(loader_sp_, kKitSp - 24 - 48 - 49184);
  EXPECT_EQ(calls_.args[5][2], loader_sp_ + 16);
  EXPECT_EQ(area_word_, 0x800864ccu);
  EXPECT_GE(calls_.args[5][3], loader_sp_ + 20);
  EXPECT_LE(calls_.args[5][3] + 49152, loader_sp_ + 49184 - 8);  // below the kept ra and s0
  EXPECT_EQ(lhu(kDistance), 900u);
  EXPECT_EQ(lhu(kTurn), 65436u);
  EXPECT_EQ(lw(kMask), 0x10000000u);
  EXPECT_EQ(lbu(kReady), 1u);
}

TEST_F(TurningCarLoadTest, TheSameCarTwiceLoadsOnceAndOnlyALoadResetsTheAngles) {
  put_car(catalogue_record(3));
  EXPECT_EQ(guest_call(tamenu_8001da2c, {kNode, 0, 0}).v0, 1u);
  sh(kTurn, 300);
  sh(kDistance, 500);
  EXPECT_EQ(guest_call(tamenu_8001da2c, {kNode, 0, 0}).v0, 0u);
  prepare(3);
  int loads = 0;
  for (const std::string& n : calls_.log) loads += n == "loader";
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(lhu(kTurn), 300u);
  EXPECT_EQ(lhu(kDistance), 500u);
  prepare(4);  // another model
  EXPECT_EQ(lw(kModelIndex), 1u);
  EXPECT_EQ(lhu(kTurn), 65436u);
}

TEST_F(TurningCarLoadTest, TheVariantFlagLoadsTheModelWithRAsTheFifthLetter) {
  put_str(kCodes + 32, "snabr");  // code index 0 becomes car 0's racing variant
  prepare(0, 1);
  EXPECT_EQ(printed_, "snabr");
  EXPECT_EQ(lw(kModelIndex), 0u);
  EXPECT_EQ(get_str(catalogue_record(0), 8), "snabn");  // the car's own code is kept
}

TEST_F(TurningCarLoadTest, AnOddXIsRaisedAndTheRectangleKept) {
  for (auto [x, want] : {std::pair{101u, 102u}, {100u, 100u}, {0u, 0u}, {639u, 640u}}) {
    put_car(catalogue_record(0));
    guest_call(tamenu_8001dcc8, {kNode, x | 40u << 16, 400 | 200u << 16, 0, 0});
    EXPECT_EQ(lhu(kRect), want) << x;
    EXPECT_EQ(lhu(kRect + 2), 40u) << x;
    EXPECT_EQ(lhu(kRect + 4), 400u);
    EXPECT_EQ(lhu(kRect + 6), 200u);
  }
}

TEST_F(TurningCarLoadTest, ACodeMissingFromTheNameTableLoadsNothingAndLeavesTheView) {
  prepare(0);
  sh(kTurn, 4321);
  sb(kReady, 0);
  const std::vector<uint8_t> records = get_bytes(kColours, 16 * kColourBytes);
  const int logged = log_lines_with("is not in the data file's name table");
  put_str(0x80102000, "zzzzz");
  put_car(0x80102000);
  RamWatch watch;
  guest_call(tamenu_8001dcc8, {kNode, 100 | 40u << 16, 400 | 200u << 16, 0, 0});
  EXPECT_EQ(log_lines_with("is not in the data file's name table"), logged + 1);
  EXPECT_EQ(lw(kModelIndex), 5u);
  EXPECT_EQ(lhu(kTurn), 4321u);
  EXPECT_EQ(lbu(kReady), 0u);
  EXPECT_EQ(get_bytes(kColours, 16 * kColourBytes), records);
  int loads = 0;
  for (const std::string& n : calls_.log) loads += n == "loader";
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(watch.changed({{kRect, kRect + 8}, {kKitSp - 0x200, kKitSp + 0x40}}), std::vector<uint32_t>{});
}

TEST_F(TurningCarLoadTest, ALongCodeIsCutToTheLoadsBuffer) {
  std::string code(40, 'q');
  put_str(0x80102000, code);
  put_car(0x80102000);
  RamWatch watch;
  guest_call(tamenu_8001da2c, {kNode, 1, 0});
  EXPECT_EQ(printed_, "qqqqrqqqqqqqqqq");  // 15 letters, the fifth the variant's
  EXPECT_EQ(watch.changed({{kKitSp - 0x100, kKitSp}}), std::vector<uint32_t>{});  // the frames only
}

TEST_F(TurningCarTest, TheCellSetters) {
  sh(kTurn, 65500);
  guest_call(tamenu_8001db44, {100});
  EXPECT_EQ(lhu(kTurn), 64u);  // 65,600 - 65,536
  guest_call(tamenu_8001db44, {0xFFFFFF9C});  // -100
  EXPECT_EQ(lhu(kTurn), 65500u);
  sh(0x80100000, 1), sh(0x80100002, 2), sh(0x80100004, 3), sh(0x80100006, 0xFFFF);
  guest_call(tamenu_8001db60, {0x80100000});
  EXPECT_EQ(get_bytes(kRect, 8), (std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 0xFF, 0xFF}));
  guest_call(tamenu_8001dba4, {99, 0x12345});
  EXPECT_EQ(lhu(kColour), 0x2345u);
  sh(kColour, 0xFFFE);
  EXPECT_EQ(guest_call(tamenu_8001db94).v0, 0xFFFFFFFEu);
  guest_call(tamenu_8001dd34, {0x10203});
  EXPECT_EQ(lhu(kTilt), 0x203u);
  guest_call(tamenu_8001e3b8, {0xCAFEF00D});
  EXPECT_EQ(lw(kShade), 0xCAFEF00Du);
}

TEST_F(TurningCarTest, TheColourStepWrapsAtTheModelsCount) {
  sw(kModelIndex, 1);  // code index 1: car 4, three colours
  EXPECT_EQ(guest_call(tamenu_8001dbb0).v0, 3u);
  std::vector<uint32_t> seen;
  sh(kColour, 0);
  for (int i = 0; i < 4; ++i) {
    guest_call(tamenu_8001dc6c);
    seen.push_back(lhu(kColour));
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 0, 1}));
  sh(kColour, 7);  // past the count
  guest_call(tamenu_8001dc6c);
  EXPECT_EQ(lhu(kColour), 0u);
}

// Before any car is prepared the index cell holds no model (-1, the name
// look-up's "none"): a garage car screen over a dealer's page asks for the
// colours then. None, with one log line, and the step stays on colour 0,
// not a walk of four billion entries of the data file's list.
TEST_F(TurningCarTest, WithNoModelLoadedThereAreNoColours) {
  sw(kModelIndex, 1);
  EXPECT_EQ(guest_call(tamenu_8001dbb0).v0, 3u);
  sw(kModelIndex, 0xFFFFFFFF);
  const int logged = log_lines_with("no car model loaded");
  const uint64_t before = g_cpu.cycles;
  EXPECT_EQ(guest_call(tamenu_8001dbb0).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_8001dbb0).v0, 0u);
  sh(kColour, 2);
  guest_call(tamenu_8001dc6c);
  EXPECT_EQ(lhu(kColour), 0u);
  EXPECT_LT(g_cpu.cycles - before, 1000u);
  EXPECT_EQ(log_lines_with("no car model loaded"), logged + 1);
  // A model loaded again counts its colours as before.
  sw(kModelIndex, 1);
  EXPECT_EQ(guest_call(tamenu_8001dbb0).v0, 3u);
}

// --- The frame's drawing.

// What the drawing calls: the view set-up stands in (the placement's
// rotation and translation and the screen geometry planted by the case),
// the model drivers record the scratchpad block.
struct Block {
  std::vector<uint8_t> bytes;  // 0x1f800360 .. 0x1f8003b0
  uint32_t sp;
};

class TurningCarDrawTest : public TurningCarTest {
 protected:
  void SetUp() override {
    TurningCarTest::SetUp();
    plant_loaded_view();
    gte_reset();
    g_gte_far = false;
    saved_ws_ = pgxp_ws_scale();
    pgxp_set_ws_scale(1.0);
    calls_.add(TA_SLOT(tamenu_80032f04), "derive");
    calls_.add(TA_SLOT(tamenu_80032f30), "reset");
    calls_.add(TA_SLOT(tamenu_80032f6c), "rotation");
    calls_.add(TA_SLOT(tamenu_8003307c), "compose");
    calls_.add(TA_SLOT(tamenu_80033190), "orientation", 0, [this](CPU* cpu) {
      // the case's placement: rotation at +160, translation at +120
      uint32_t v = cpu->a0();
      for (uint32_t i = 0; i < 9; ++i) sh(v + 160 + 2 * i, uint32_t(int32_t(rot_[i])));
      for (uint32_t i = 0; i < 3; ++i) sw(v + 120 + 4 * i, uint32_t(t_[i]));
    });
    calls_.add(TA_SLOT(tamenu_800331f8), "view setup", 0, [this](CPU*) {
      sw(0x1f800018, uint32_t(ofx_));
      sw(0x1f80001c, uint32_t(ofy_));
      sh(0x1f800020, h_);
    });
    calls_.add(TA_SLOT(tamenu_8003326c), "far colour");
    auto block = [](CPU* cpu) { blocks_.push_back({get_bytes(0x1f800360, 0x50), cpu->sp()}); };
    calls_.add(TA_SLOT(tamenu_800332b0), "body", 0, block);
    calls_.add(TA_SLOT(tamenu_80033860), "wheels", 0, block);
    calls_.add(TA_SLOT(tamenu_800339e4), "polygons", 0, block);
    blocks_.clear();
  }
  void TearDown() override {
    pgxp_set_ws_scale(saved_ws_);
    TurningCarTest::TearDown();
  }
  void draw() { guest_call(tamenu_8001dd40, {0x5555}); }
  SlotLog calls_;
  int16_t rot_[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  int32_t t_[3] = {0, 0, 4096};
  int32_t ofx_ = 320 << 16, ofy_ = 240 << 16;
  uint16_t h_ = 500;
  double saved_ws_ = 1.0;
  static inline std::vector<Block> blocks_;
};

TEST_F(TurningCarDrawTest, AViewNotReadyDrawsNothing) {
  sb(kReady, 0);
  RamWatch watch;
  draw();
  EXPECT_EQ(calls_.log, Names{});
  EXPECT_EQ(lw(kPrimWrite), kPrims);
  EXPECT_EQ(watch.changed({}), std::vector<uint32_t>{});
}

TEST_F(TurningCarDrawTest, TheViewRecordTheAnglesAndTheCallsInOrder) {
  sh(kTurn, 0xF900);
  sh(kTilt, 0xFFF0);  // -16
  sh(kDistance, 900);
  uint32_t view = 0;
  std::vector<uint16_t> record;
  StandIn derive(TA_SLOT(tamenu_80032f04), [&](CPU* cpu) {
    view = cpu->a0();
    record.clear();
    for (uint32_t i = 0; i < 9; ++i) record.push_back(uint16_t(lhu(view + 2 * i)));
  });
  draw();
  // x 100, y 40, 400 x 200: the edges, the centre, the distance and the two margins
  EXPECT_EQ(record, (std::vector<uint16_t>{100, 40, 500, 240, 300, 140, 900, 16, 16}));
  EXPECT_EQ(derive.calls().size(), 2u);
  EXPECT_EQ(calls_.log, (Names{"reset", "rotation", "compose", "orientation", "view setup", "far colour", "reset",
                               "body", "wheels", "polygons", "rotation", "compose", "orientation"}));
  EXPECT_EQ(calls_.args[0][0], view + 120);
  // the turn angle + 2,048 as a signed 16-bit value: 0xF900 + 0x800 = 0x0100
  EXPECT_EQ(calls_.args[1], (std::array<uint32_t, 4>{view + 140, 0x100, 0xFFFFFFF0, 0}));
  EXPECT_EQ(calls_.args[2], (std::array<uint32_t, 4>{view + 120, view + 140, view + 120, calls_.args[2][3]}));
  EXPECT_EQ(calls_.args[3][0], view);
  EXPECT_EQ(calls_.args[3][1], 0x80071260u);
  EXPECT_EQ(calls_.args[4][0], 0x1f800000u);
  EXPECT_EQ(calls_.args[4][1], view);
  EXPECT_EQ(calls_.args[5], (std::array<uint32_t, 4>{0x1f800000, 0, 256, 0}));
  EXPECT_EQ(calls_.args[6][0], 0x1f800360u);
  EXPECT_EQ(calls_.args[7], (std::array<uint32_t, 4>{0x1f800000, kModel + 60, 1, calls_.args[7][3]}));
  EXPECT_EQ(calls_.args[8], (std::array<uint32_t, 4>{0x1f800000, kModel, 0, 0}));
  EXPECT_EQ(calls_.stack[8][0], 0u);
  EXPECT_EQ(calls_.args[9][0], 0x1f800000u);
  EXPECT_EQ(calls_.args[9][1], 0x801a0800u);
  // the floor's matrix: angles (0, tilt, 0)
  EXPECT_EQ(calls_.args[10], (std::array<uint32_t, 4>{view + 140, 0, 0xFFFFFFF0, 0}));
  // the GTE's screen geometry from the scratchpad
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_H), 500u);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_OFX), uint32_t(320 << 16));
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_OFY), uint32_t(240 << 16));
}

TEST_F(TurningCarDrawTest, TheScratchpadBlockBeforeEachModelCall) {
  sh(kColour, 3);
  sw(kMask, 0x12345678);
  sw(kShade, 0xABCD0777);
  StandIn reset(TA_SLOT(tamenu_80032f30), [](CPU* cpu) {
    for (uint32_t i = 0; i < 40; i += 4) sw(cpu->a0() + i, 0x11111111 * (i / 4 + 1));
  });
  for (uint32_t i = 0x360; i < 0x3b0; i += 4) sw(0x1f800000 + i, 0xEEEEEEEE);
  draw();
  ASSERT_EQ(blocks_.size(), 3u);
  auto word = [](const Block& b, uint32_t at) {
    uint32_t o = at - 0x1f800360;
    return uint32_t(b.bytes[o]) | b.bytes[o + 1] << 8 | b.bytes[o + 2] << 16 | uint32_t(b.bytes[o + 3]) << 24;
  };
  auto half = [&](const Block& b, uint32_t at) { return word(b, at) & 0xFFFF; };
  for (size_t k = 0; k < 3; ++k) {
    const Block& b = blocks_[k];
    EXPECT_EQ(word(b, 0x1f800360), 0x11111111u) << k;  // the reset record
    // lifted by (25 - 5) x 16 for the body and the wheels, then 0
    EXPECT_EQ(word(b, 0x1f800364), k < 2 ? 320u : 0u) << k;
    EXPECT_EQ(word(b, 0x1f800368), 0x33333333u) << k;
    EXPECT_EQ(word(b, 0x1f800388), 0x01030000u) << k;  // colour 3's palette word in the upper half
    EXPECT_EQ(half(b, 0x1f80038c), 0u);
    EXPECT_EQ(half(b, 0x1f80038e), 6u);
    EXPECT_EQ(word(b, 0x1f800390), 0x12345678u);
    EXPECT_EQ(word(b, 0x1f800394), 0x003F7968u);
    EXPECT_EQ(half(b, 0x1f800398), 64u);
    EXPECT_EQ(half(b, 0x1f80039a), 0x5678u);
    EXPECT_EQ(half(b, 0x1f80039c), 0x0777u);
    EXPECT_EQ(word(b, 0x1f8003a0), kOt);
    if (k == 0) {
      EXPECT_EQ(word(b, 0x1f8003a8), 0xEEEEEEEEu);  // not yet set for the body
    } else {
      EXPECT_EQ(half(b, 0x1f8003a8), 0x103u);
      EXPECT_EQ(half(b, 0x1f8003aa), 0x203u);
    }
  }
}

TEST_F(TurningCarDrawTest, AColourIndexOutsideTheRecordsIsDrawnAsColourZero) {
  sh(kColour, 17);
  const int logged = log_lines_with("has no colour record");
  draw();
  ASSERT_EQ(blocks_.size(), 3u);
  EXPECT_EQ(blocks_[1].bytes[0x3a8 - 0x360], 0x00);  // colour 0's palette 0x100
  EXPECT_EQ(blocks_[1].bytes[0x3a9 - 0x360], 0x01);
  EXPECT_GE(log_lines_with("has no colour record"), logged + 1);
}

TEST_F(TurningCarDrawTest, TheFloorDiscEqualsTheModel) {
  for (size_t c = 0; c < std::size(kFloorVectors); ++c) {
    const FloorVector& v = kFloorVectors[c];
    for (uint32_t i = 0; i < 9; ++i) rot_[i] = v.rot[i];
    for (uint32_t i = 0; i < 3; ++i) t_[i] = v.t[i];
    ofx_ = v.ofx, ofy_ = v.ofy, h_ = v.h;
    plant_loaded_view();
    RamWatch watch;
    draw();
    const uint32_t entry = kOt + 512;
    std::vector<uint32_t> packets = walk(entry);
    ASSERT_EQ(packets.size(), 65u) << "case " << c;
    // first in the walk: the draw mode, after the triangles in the buffer
    EXPECT_EQ(packets[0], kPrims + 64 * 28) << c;
    EXPECT_EQ(lw(packets[0]) >> 24, 1u) << c;
    EXPECT_EQ(lw(packets[0] + 4), 0xE1000220u) << c;
    EXPECT_EQ(lw(kPrimWrite), kPrims + 64 * 28 + 8) << c;
    for (uint32_t i = 0; i < 64; ++i) {
      uint32_t p = kPrims + 28 * i;
      ASSERT_EQ(packets[64 - i], p) << c << " " << i;  // later triangles earlier in the walk
      EXPECT_EQ(lw(p) >> 24, 6u);
      EXPECT_EQ(lw(p + 4), 0x32404040u);
      ASSERT_EQ(lw(p + 8), v.centre) << "case " << c << " triangle " << i;
      EXPECT_EQ(lw(p + 12), 0u);
      ASSERT_EQ(lw(p + 16), v.rim[i][0]) << "case " << c << " triangle " << i;
      EXPECT_EQ(lw(p + 20), 0u);
      ASSERT_EQ(lw(p + 24), v.rim[i][1]) << "case " << c << " triangle " << i;
    }
    EXPECT_EQ(lw(kPrims) & 0xFFFFFF, kOtEnd);  // the first triangle took the entry's old link
    // Writes: the primitive buffer, entry 128, the frame, the scratchpad.
    EXPECT_EQ(watch.changed({{kPrims, kPrims + 64 * 28 + 8}, {entry, entry + 4}, {kPrimWrite, kPrimWrite + 4},
                             {kKitSp - 0x200, kKitSp}}),
              std::vector<uint32_t>{}) << c;
    for (uint32_t e = 0; e < 256; ++e) {
      if (e != 128) {
        ASSERT_EQ(lw(kOt + 4 * e), kOtEnd) << e;
      }
    }
  }
}

}  // namespace

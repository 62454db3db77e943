// The car set-up against the independent model's goldens
// (tests/game/tamain/cars/gen_setup.py): 1,000 plausible parameter blocks, blocks of
// random bytes, and blocks of all 0x00 and all 0xFF bytes, each with its
// drawn driver kind, scan flag, option byte, stand-in fields and cells. The
// harness draws every case as the model does (xorshift32 through the draw
// table of the vectors); the set-up's object bytes +404 .. +1675 and the
// block afterwards must match the model's digests, and a few cases whole.
#include "setup_model_test.routines.h"
#include "tests/game/tamain/cars/model_kit.h"
#include "tests/game/tamain/cars/setup_kit.h"

#include <cstring>

namespace {

namespace golden {
#include "tests/game/tamain/cars/setup_vectors.inc"
}

enum Target { kBlockTarget, kEngineTarget, kGearboxTarget, kCellTarget, kArgTarget };
enum Kind { kPlausible, kRandomBytes, kZeros, kOnes };

class SetupModel : public CarSetupTest {
 protected:
  int32_t args[4] = {};  // driver kind, scan flag, option byte, the peak angle's answer

  // Draws case `c` into the block, the cells, the stand-ins' fields and args.
  void draw(const golden::SetupCase& c) {
    XorShift rng(c.seed);
    uint8_t block[kCarParamSize];
    for (uint8_t& b : block) b = uint8_t(rng.next());
    if (c.kind == kZeros) std::memset(block, 0, sizeof block);
    if (c.kind == kOnes) std::memset(block, 0xFF, sizeof block);
    engine_fields.clear();
    gearbox_fields.clear();
    int64_t prev = 0;
    for (const golden::SetupDraw& d : golden::kSetupDraws) {
      if (d.target == kBlockTarget && c.kind != kPlausible) continue;
      int64_t v = d.lo + int64_t(rng.next() % uint32_t(d.hi - d.lo + 1));
      if (d.step) v += prev;
      prev = v;
      switch (d.target) {
        case kBlockTarget:
          for (uint32_t i = 0; i < d.width; ++i) block[d.at + i] = uint8_t(uint64_t(v) >> (8 * i));
          break;
        case kEngineTarget: engine_fields.push_back({d.at, d.width, v}); break;
        case kGearboxTarget: gearbox_fields.push_back({d.at, d.width, v}); break;
        case kCellTarget: put_field(d.at, d.width, v); break;
        default: args[d.at] = int32_t(v); break;
      }
    }
    put_bytes(kSetupBlock, block, sizeof block);
    for (uint32_t i = 0; i < kObjBytes; ++i) sb(kSetupObj + i, kObjMark);
    peak_angle = args[3];
  }

  void run() { run_setup(args[0], uint32_t(args[1]), uint32_t(args[2])); }
};

TEST_F(SetupModel, EveryCaseMatchesTheModel) {
  StandIn print(TA_SLOT(tamain_8008b840));  // the 64-bit division's diagnostic
  const std::string trap = "break at 8004eff8 (ignored)";
  size_t plausible = 0;
  for (size_t i = 0; i < std::size(golden::kSetupCases); ++i) {
    const golden::SetupCase& c = golden::kSetupCases[i];
    draw(c);
    size_t prints = print.calls().size();
    int breaks = log_lines_with(trap), clamps = clamp_lines();
    run();
    std::vector<uint8_t> object = get_bytes(kSetupObj + kObjSetup, kObjFollowYaw - kObjSetup);
    std::vector<uint8_t> block = get_bytes(kSetupBlock, kCarParamSize);
    ASSERT_EQ(fnv1a64(object), c.object)
        << "case " << i << " (seed " << c.seed << "): python3 tests/game/tamain/cars/gen_setup.py --dump " << i;
    ASSERT_EQ(fnv1a64(block), c.block) << "case " << i << ": the parameter block after the set-up";
    EXPECT_EQ(print.calls().size() - prints, c.div_zero) << "case " << i;
    EXPECT_EQ(log_lines_with(trap) - breaks, c.breaks) << "case " << i;
    EXPECT_EQ(clamp_lines() - clamps, c.clamps ? 1 : 0) << "case " << i << ": one line a car";
    // the object beside the set-up block keeps its mark
    ASSERT_EQ(lw(kSetupObj + kObjSetup - 4), 0xA5A5A5A5u) << "case " << i;
    ASSERT_EQ(lw(kSetupObj + kObjFollowYaw), 0xA5A5A5A5u) << "case " << i;
    plausible += c.kind == kPlausible;
  }
  EXPECT_EQ(plausible, 1000u);
}

TEST_F(SetupModel, WholeCasesFieldByField) {
  for (const golden::SetupFull& full : golden::kSetupFull) {
    const golden::SetupCase& c = golden::kSetupCases[full.index];
    draw(c);
    run();
    std::vector<uint8_t> want = from_hex(full.object), block = from_hex(full.block);
    std::vector<uint8_t> got = get_bytes(kSetupObj + kObjSetup, kObjFollowYaw - kObjSetup);
    ASSERT_EQ(want.size(), got.size());
    for (size_t k = 0; k < want.size(); ++k)
      ASSERT_EQ(got[k], want[k]) << "case " << full.index << ": object byte +" << kObjSetup + k;
    EXPECT_EQ(get_bytes(kSetupBlock, kCarParamSize), block) << "case " << full.index;
  }
}

// The clamps' log line names every count it clamped, and a block of 0x00
// bytes (no grip points a side) and one of 0xFF bytes (255 everywhere) both
// run to the end.
TEST_F(SetupModel, EdgeBlocksLogTheirClampedCounts) {
  for (const golden::SetupCase& c : golden::kSetupCases) {
    if (c.kind != kZeros && c.kind != kOnes) continue;
    draw(c);
    run();
    std::string line = last_log_line();
    size_t named = 0;
    for (size_t at = line.find(" +"); at != std::string::npos; at = line.find(" +", at + 1)) ++named;
    EXPECT_EQ(named, c.clamps) << line;
    EXPECT_EQ(c.clamps, c.kind == kZeros ? 4u : 13u);
  }
}

}  // namespace

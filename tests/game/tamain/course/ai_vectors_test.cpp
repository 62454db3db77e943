// The model's cases (tests/game/tamain/course/gen_ai.py) on the translation: the racing-line
// points, the corner speed and its refresh, the brake point and the
// look-ahead, the target, the drive body with its pedal corrections, the
// crossings and the oval's position, and the licence stop test.
#include "ai_vectors_test.routines.h"
#include "tests/game/tamain/course/ai_kit.h"

using namespace ai_test;

namespace {

class AiVectorsTest : public AiTest {};

TEST_F(AiVectorsTest, LinePoints) { EXPECT_EQ(run_group("line"), 41u); }
TEST_F(AiVectorsTest, CornerSpeedBrakePointAndLookAhead) { EXPECT_EQ(run_group("speed"), 43u); }
TEST_F(AiVectorsTest, Target) { EXPECT_EQ(run_group("target"), 7u); }
TEST_F(AiVectorsTest, DriveBody) { EXPECT_EQ(run_group("drive"), 69u); }
TEST_F(AiVectorsTest, PedalCorrections) { EXPECT_EQ(run_group("pedals"), 24u); }
TEST_F(AiVectorsTest, CrossingsAndTheOval) { EXPECT_EQ(run_group("timing"), 38u); }
TEST_F(AiVectorsTest, LicenceStopTest) { EXPECT_EQ(run_group("licence"), 14u); }

}  // namespace

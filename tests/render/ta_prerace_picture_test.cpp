// The pre-race menu page drawn by the renderer's operation drawer on the
// recording device with the headless font, rasterised as the overlay
// program draws, and compared with the pictures its rules give.
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/ta_prerace_picture.h"

namespace {

class TaPreracePictureTest : public FePictureFixture, public testing::WithParamInterface<PreraceSheet> {};

TEST_P(TaPreracePictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_prerace_picture_ops(GetParam()));
  static const char* const kStem[kPreraceSheets] = {"ta_prerace_before_race", "ta_prerace_dialog",
                                                    "ta_prerace_settings", "ta_prerace_time_trial"};
  ta_prerace_picture_check(GetParam(), frame, 2, kStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaPreracePictureTest,
                         testing::Values(PreraceSheet::kBeforeRace, PreraceSheet::kDialog, PreraceSheet::kSettings,
                                         PreraceSheet::kTimeTrial));

}  // namespace

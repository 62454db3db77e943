// The settings pages drawn by the renderer's operation drawer on the
// recording device with the headless font, rasterised as the overlay program
// draws, and judged by region where the pages place their parts.
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/options_pages_picture.h"

namespace {

class OptionsPagesPictureTest : public FePictureFixture, public testing::WithParamInterface<OptionsSheet> {
 protected:
  void TearDown() override {
    options_pages_picture_done();
    FePictureFixture::TearDown();
  }
};

TEST_P(OptionsPagesPictureTest, ThePageDrawsWhereItsGamePixelsSay) {
  const std::vector<FeOp> ops = options_pages_picture_ops(GetParam());
  const RasterFrame frame = draw(ops);
  options_pages_picture_check(GetParam(), ops, frame,
                              GetParam() == OptionsSheet::kRacingWheel ? "options_racing_wheel" : "options_button_mapping");
}

INSTANTIATE_TEST_SUITE_P(Pages, OptionsPagesPictureTest,
                         testing::Values(OptionsSheet::kRacingWheel, OptionsSheet::kButtonMapping));

}  // namespace

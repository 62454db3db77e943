// The memory-card pages drawn by the renderer's operation drawer on the
// recording device with the headless font, rasterised as the overlay
// program draws, and compared with the pictures their rules give.
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/ta_card_picture.h"

namespace {

class TaCardPictureTest : public FePictureFixture, public testing::WithParamInterface<CardSheet> {};

TEST_P(TaCardPictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_card_picture_ops(GetParam()));
  static const char* const kStem[kCardSheets] = {"ta_card_dialog_licence", "ta_card_dialog_settings",
                                                 "ta_card_files", "ta_card_keyboard"};
  ta_card_picture_check(GetParam(), frame, 2, kStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaCardPictureTest,
                         testing::Values(CardSheet::kDialogLicence, CardSheet::kDialogSettings, CardSheet::kFiles,
                                         CardSheet::kKeyboard));

}  // namespace

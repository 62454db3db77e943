// The memory-card pages of the renderer's card picture test, drawn by the
// operation drawer on a real Direct3D 11 device with a system face, read
// back from the output and compared with the same expected pictures.
#include <string>

#include <gtest/gtest.h>

#include "tests/render/fe_picture.h"
#include "tests/render/ta_card_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using TaCardPictureWin32 = FeDevicePicture<CardSheet>;

TEST_P(TaCardPictureWin32, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_card_picture_ops(GetParam()));
  if (HasFailure()) return;
  static const char* const kStem[kCardSheets] = {"ta_card_dialog_licence_d3d11", "ta_card_dialog_settings_d3d11",
                                                 "ta_card_files_d3d11", "ta_card_keyboard_d3d11"};
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide.
  ta_card_picture_check(GetParam(), frame, 2, kStem[int(GetParam())], true);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaCardPictureWin32,
                         testing::Values(CardSheet::kDialogLicence, CardSheet::kDialogSettings, CardSheet::kFiles,
                                         CardSheet::kKeyboard));

}  // namespace

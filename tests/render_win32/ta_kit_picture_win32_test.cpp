// The career screens' drawing kit of the renderer's kit picture test, drawn
// by the operation drawer on a real Direct3D 11 device with a system face,
// read back from the output and compared with the same expected pictures.

#include <gtest/gtest.h>

#include "tests/render/ta_kit_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using TaKitPictureWin32 = FeDevicePicture<KitSheet>;

TEST_P(TaKitPictureWin32, TheSheetDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_kit_picture_ops(GetParam()));
  if (HasFailure()) return;
  static const char* const kStem[kKitSheets] = {"ta_kit_pieces_d3d11", "ta_kit_trophies_d3d11", "ta_kit_chrome_d3d11",
                                                  "ta_brief_automatic_d3d11", "ta_brief_manual_d3d11"};
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide.
  ta_kit_picture_check(GetParam(), frame, 2, kStem[int(GetParam())]);
}

INSTANTIATE_TEST_SUITE_P(Sheets, TaKitPictureWin32,
                         testing::Values(KitSheet::kPieces, KitSheet::kTrophies, KitSheet::kChrome,
                                         KitSheet::kBriefAutomatic, KitSheet::kBriefManual));

}  // namespace

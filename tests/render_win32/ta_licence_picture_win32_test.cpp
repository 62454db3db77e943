// The licence after-race pages of the renderer's licence picture test, drawn
// by the operation drawer on a real Direct3D 11 device with a system face,
// read back from the output and compared with the same expected pictures.
#include <string>

#include "tests/render/fe_picture.h"
#include "tests/render/ta_licence_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using TaLicencePictureWin32 = FeDevicePicture<LicenceSheet>;

TEST_P(TaLicencePictureWin32, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_licence_picture_ops(GetParam()));
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide;
  // the result page's window onto the game's picture is blank (opaque black).
  ta_licence_picture_check(GetParam(), frame, 2, std::string(kLicenceSheetStem[int(GetParam())]) + "_d3d11");
}

INSTANTIATE_TEST_SUITE_P(Pages, TaLicencePictureWin32,
                         testing::Values(LicenceSheet::kResultPass, LicenceSheet::kResultFail,
                                         LicenceSheet::kPrizeStart, LicenceSheet::kPrizeEased,
                                         LicenceSheet::kPrizeGold, LicenceSheet::kPrizeText, LicenceSheet::kPost,
                                         LicenceSheet::kRecords));

}  // namespace

// The dealer pages of the renderer's dealer picture test, drawn by the
// operation drawer on a real Direct3D 11 device with a system face, read
// back from the output and compared with the same expected pictures.
#include <string>

#include <gtest/gtest.h>

#include "tests/render/fe_picture.h"
#include "tests/render/ta_dealer_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using TaDealerPictureWin32 = FeDevicePicture<DealerSheet>;

TEST_P(TaDealerPictureWin32, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_dealer_picture_ops(GetParam()));
  if (HasFailure()) return;
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide.
  ta_dealer_picture_check(GetParam(), frame, 2, std::string(ta_dealer_picture_stem(GetParam())) + "_d3d11");
}

INSTANTIATE_TEST_SUITE_P(Pages, TaDealerPictureWin32,
                         testing::ValuesIn(kAllDealerSheets));

}  // namespace

// The career pages of the renderer's page picture test, drawn by the
// operation drawer on a real Direct3D 11 device with a system face, read back
// from the output and compared with the same expected pictures.

#include <gtest/gtest.h>

#include "tests/render/ta_pages_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using TaPagesPictureWin32 = FeDevicePicture<PageSheet>;

TEST_P(TaPagesPictureWin32, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_pages_picture_ops(GetParam()));
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide;
  // where bubbles overlap, up to nine translucent discs are blended in turn,
  // each rounded by the device: 4/255 there.
  const int tolerance = GetParam() == PageSheet::kWashWashed ? 4 : 2;
  ta_pages_picture_check(GetParam(), frame, tolerance, std::string(kPageSheetStem[int(GetParam())]) + "_d3d11", true);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaPagesPictureWin32,
                         testing::Values(PageSheet::kWashDirty, PageSheet::kWashWashed, PageSheet::kLicenceCentre,
                                         PageSheet::kLicenceList, PageSheet::kMachineTest, PageSheet::kTestEntry));

}  // namespace

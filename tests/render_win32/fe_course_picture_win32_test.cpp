// The course screen of the renderer's course picture test, drawn by the
// operation drawer on a real Direct3D 11 device with a system face, read
// back from the output and compared with the same expected picture.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/fe_draw_state.h"
#include "settings/config.h"
#include "tests/render/fe_course_picture.h"
#include "tests/render/fe_picture.h"
#include "tests/render/overlay_raster.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using FeCoursePictureWin32 = FeDevicePictureTest;

TEST_F(FeCoursePictureWin32, TheCourseScreenDrawsAsItsLayoutSays) {
  // No course stems planted: the screen names no course file, and the map it
  // would draw is drawn after it, which gives the same picture.
  const RasterFrame frame = draw(fe_course_picture_ops(false));
  if (HasFailure()) return;
  // The device's own rasteriser and interpolation: a step of rounding more
  // than the model's.
  fe_course_picture_check(frame, 2, "fe_course_d3d11");
}

}  // namespace

// The race pages of the renderer's race picture test, drawn by the operation
// drawer on a real Direct3D 11 device with a system face, read back from the
// output and compared with the same expected pictures.
#include <gtest/gtest.h>

#include "tests/render/fe_picture.h"
#include "tests/render/ta_race_picture.h"
#include "tests/render_win32/overlay_device.h"

namespace {

using TaRacePictureWin32 = FeDevicePicture<RaceSheet>;

TEST_P(TaRacePictureWin32, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_race_picture_ops(GetParam()));
  static const char* const kStem[] = {"ta_race_home_d3d11",       "ta_race_garage_car_d3d11", "ta_race_collection_d3d11",
                                      "ta_race_icons_d3d11",      "ta_race_menu_d3d11",       "ta_race_league_d3d11",
                                      "ta_race_event_d3d11",      "ta_race_event_refused_d3d11", "ta_race_event_no_car_d3d11",
                                      "ta_race_info_d3d11",       "ta_race_card_choose_d3d11", "ta_race_card_yes_no_d3d11",
                                      "ta_race_card_links_d3d11",
                                      "ta_garage_empty_d3d11",    "ta_garage_pick_none_d3d11", "ta_garage_test_drive_d3d11", "ta_garage_full_d3d11", "ta_garage_pick_some_d3d11"};
  // The device's own rasteriser and interpolation: 2/255, edges a pixel wide.
  ta_race_picture_check(GetParam(), frame, 2, kStem[int(GetParam())], true);
}

INSTANTIATE_TEST_SUITE_P(Pages, TaRacePictureWin32,
                         testing::Values(RaceSheet::kHome, RaceSheet::kGarageCar, RaceSheet::kCollection,
                                         RaceSheet::kEventIcons, RaceSheet::kRaceMenu, RaceSheet::kLeague,
                                         RaceSheet::kEventEntry, RaceSheet::kEventRefused, RaceSheet::kEventNoCar,
                                         RaceSheet::kRaceInfo,
                                         RaceSheet::kCardChoose, RaceSheet::kCardYesNo, RaceSheet::kCardLinks,
                                         RaceSheet::kGarageEmpty, RaceSheet::kPickNone, RaceSheet::kTestDrive, RaceSheet::kGarageFull, RaceSheet::kPickSome));

}  // namespace

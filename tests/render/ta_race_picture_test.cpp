// The race pages drawn by the renderer's operation drawer on the recording
// device with the headless font and an art store of named test images,
// rasterised as the overlay program draws, and compared with the pictures
// their rules give; the HD pictures they name are looked up and drawn.
#include <algorithm>

#include "tests/render/fake_art.h"
#include "tests/render/fe_picture_fixture.h"
#include "tests/render/ta_race_picture.h"

namespace {

class TaRacePictureTest : public FePictureFixture, public testing::WithParamInterface<RaceSheet> {
 protected:
  void SetUp() override {
    FePictureFixture::SetUp();
    art = new FakeArt();
    delete d->art;
    d->art = art;
    uintptr_t n = 0x100;
    for (const char* name : {"car_tcara", "car_covered", "car_nskyn", "logo_nissan", "logo_toyota"})
      art->names[std::string("ui_") + name] = reinterpret_cast<HdImage>(n++);
  }
  FakeArt* art = nullptr;
};

TEST_P(TaRacePictureTest, ThePageDrawsAsItsRulesSay) {
  const RasterFrame frame = draw(ta_race_picture_ops(GetParam()));
  static const char* const kStem[] = {"ta_race_home",        "ta_race_garage_car", "ta_race_collection",
                                      "ta_race_icons",       "ta_race_menu",       "ta_race_league",
                                      "ta_race_event",       "ta_race_event_refused", "ta_race_event_no_car",
                                      "ta_race_info",        "ta_race_card_choose", "ta_race_card_yes_no",
                                      "ta_race_card_links",
                                      "ta_garage_empty",     "ta_garage_pick_none", "ta_garage_test_drive", "ta_garage_full", "ta_garage_pick_some"};
  ta_race_picture_check(GetParam(), frame, 2, kStem[int(GetParam())]);
  for (const std::string& name : ta_race_picture_images(GetParam()))
    EXPECT_NE(std::find(art->asked.begin(), art->asked.end(), "ui_" + name), art->asked.end()) << name;
}

INSTANTIATE_TEST_SUITE_P(Pages, TaRacePictureTest,
                         testing::Values(RaceSheet::kHome, RaceSheet::kGarageCar, RaceSheet::kCollection,
                                         RaceSheet::kEventIcons, RaceSheet::kRaceMenu, RaceSheet::kLeague,
                                         RaceSheet::kEventEntry, RaceSheet::kEventRefused, RaceSheet::kEventNoCar,
                                         RaceSheet::kRaceInfo, RaceSheet::kCardChoose, RaceSheet::kCardYesNo,
                                         RaceSheet::kCardLinks, RaceSheet::kGarageEmpty, RaceSheet::kPickNone,
                                         RaceSheet::kTestDrive, RaceSheet::kGarageFull, RaceSheet::kPickSome));

}  // namespace

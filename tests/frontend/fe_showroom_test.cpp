// Whether the GPU is told that the game's 3D showroom car is behind the
// redrawn screen: on the arcade car screen and the custom race panel, and on
// a career page when its dealer or race page shows a car (the dealer pages'
// model reads the planted page).
#include <gtest/gtest.h>

#include "frontend/fe_screen.h"
#include "frontend/ta_race_pages.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/ta_page_kit.h"

namespace {

class FeShowroomTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    fe_kit::forget_screens();
    ta_race::reset();
  }
  void TearDown() override {
    fe_kit::forget_screens();
  }
};

TEST_F(FeShowroomTest, TheShowroomScreensAreTheCarScreenThePanelAndCarPages) {
  const struct {
    int screen;
    bool dealer, race, want;
  } cases[] = {
      {3, true, true, false},   {4, false, false, true},  {5, true, true, false},  {6, false, false, true},
      {12, false, false, false}, {12, true, false, true}, {12, false, true, true}, {12, true, true, true},
      {0, true, true, false},   {1, true, true, false},   {11, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen << ", dealer " << c.dealer << ", race " << c.race);
    fe_kit::forget_screens();
    // A car's information page of a maker's dealer, a garage car's page, or
    // a maker's page, which shows none.
    ta_page_test::plant_page(c.dealer ? "NISSAN-NEW-INFO.HTM" : c.race ? "GARAGE-CAR.HTM" : "NISSAN.HTM",
                             {"CARINFO_BUY", "EXIT", "MAP", "RACE", "HOME", "SPARE"});
    if (c.screen == 6) {
      g_phase = Phase::PanelOpen;
      fe_kit::next_frame();
      ASSERT_EQ(fe_screen(), 6);
    } else {
      fe_kit::show_screen(c.screen);
    }
    EXPECT_EQ(fe_showroom_screen(), c.want);
  }
}

TEST_F(FeShowroomTest, TheCarScreenCountsInItsDrivingStyleState) {
  fe_kit::show_screen(4);
  sb(0x80079360, 2);  // the showroom's driving-style choice
  fe_kit::next_frame();
  ASSERT_EQ(fe_screen(), 4);
  EXPECT_TRUE(fe_showroom_screen());
}

}  // namespace

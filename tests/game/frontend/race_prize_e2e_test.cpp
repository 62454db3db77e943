// The after-race pages end to end: the paid championship result of
// result_run_kit.h (the race prize screen, the championship and the new
// car, through the real frame-loop runner, hooks and vertical blanks), with
// the prize car added before it by the real prize car routine called from
// the award's return address, and every frame composed by the GPU renderer
// on a recording device with the HD front end on. The car data (codes,
// colours, names, the car data block) is synthetic.
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_screens_state.h"
#include "game/common/engine/game_data_file.h"
#include "game/tamain/tamain_data.h"
#include "race_prize_e2e_test.routines.h"
#include "settings/config.h"
#include "tests/game/frontend/gpu_run_kit.h"
#include "tests/game/tamain/cars/entry_kit.h"
#include "tests/game/tamain/menus/result_run_kit.h"

#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPrizeCode = 0x80135300;
constexpr uint32_t kNameList = 0x80136000;  // the names the page reads, in the codes' order

// What one composed frame showed.
struct Shown {
  int screen = 0;
  size_t overlays = 0;      // overlay draws: the front end's list
  int32_t to_pay = 0;       // as captured for the race prize page
  int32_t game_to_pay = 0;  // in the game's work record as the frame was shown
  float fill = -1;          // the payout bar's filled part's right edge, -1 none
  std::string caption;      // the bar's caption, empty when not drawn
  std::set<std::string> texts, images;
};

class RacePrizeE2e : public ResultScreensEndToEnd {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    ResultScreensEndToEnd::SetUp();
    fe_screen_reset();
    fe_build_reset();
    ta_screens_reset();
    g_original_game = 0;
    run_.start(1920, 1080);
    run_.dev->on_begin = [this] { run_.forget_frame(); };
    run_.dev->on_present = [this] { shown_.push_back(look()); };
  }
  void TearDown() override {
    run_.stop();
    g_original_game = 0;
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    ta_screens_reset();
    ResultScreensEndToEnd::TearDown();
  }

  Shown look() const {
    Shown s;
    s.screen = fe_screen();
    s.overlays = run_.dev->overlay_draws.size();
    s.to_pay = g_rprize.to_pay;
    s.game_to_pay = int32_t(lw(result_run::kW + kRsPrize));
    for (const FeOp& o : run_.gpu->fe->ops) {
      if (o.kind == FeOp::kImage) s.images.insert(o.name);
      for (const UiItem& it : o.items) {
        if (it.kind == UiItem::kText) s.texts.insert(it.text);
        if (it.kind == UiItem::kText && it.x0 == 1640 && it.y0 == 634) s.caption = it.text;
        if (it.kind == UiItem::kGradientRect && it.y0 == 590 && it.y1 == 604 && (it.colour & 0xffffff) == 0x1c70ff)
          s.fill = it.x1;
      }
    }
    return s;
  }

  // Before the result: the award's prize car nsk32 joins the garage, as
  // the event's end adds it, through the real routine and its stub.
  void add_prize_car() {
    entry_kit::plant_cars({"hcr01", "nsk32", "tsupr"}, {"RB", "RBG", "W"});
    entry_kit::put_car_data({"hcr01", "nsk32", "tsupr"}, {{{{0x0002, 40}}}});
    sh(kTamainGarageCount, 3);
    uint32_t at = kNameList;
    for (const std::string n : {"Civic Type R", "Skyline GT-R", "Supra"}) {
      sb(at, uint32_t(n.size()));
      put_bytes(at + 1, n.data(), n.size());
      at += 1 + uint32_t(n.size());
    }
    sw(kTamainGameData + kGdCarNames, kNameList);
    put_str(kPrizeCode, "nsk32");
    StandIn fresh(TA_SLOT(tamain_8006c294), 100), load(TA_SLOT(tamain_8006c124), entry_kit::kBlock);
    g_cpu.a0() = kPrizeCode;
    g_cpu.ra() = kPrizeAwardReturn;
    g_cpu.sp() = kKitSp;
    tamain_8001ee20(&g_cpu);
    ASSERT_EQ(g_cpu.v0(), 1u);
    ASSERT_EQ(lhu(kTamainGarageCount), 4u);
  }

  // The frames of screen `id`, in order.
  std::vector<const Shown*> frames_of(int id) const {
    std::vector<const Shown*> out;
    for (const Shown& s : shown_)
      if (s.screen == id) out.push_back(&s);
    return out;
  }

  GpuRun run_;
  std::vector<Shown> shown_;
};

TEST_F(RacePrizeE2e, ThePrizeIsCountedInThenTheChampionshipAndTheNewCarShowInHd) {
  add_prize_car();
  EXPECT_EQ(g_prize_car, "nsk32");
  run();
  ASSERT_LT(frames_, 1500);
  ASSERT_FALSE(shown_.empty());

  // The three pages in turn, each drawn by the front end.
  const std::vector<const Shown*> prize = frames_of(16), champion = frames_of(17), car = frames_of(18);
  ASSERT_FALSE(prize.empty());
  ASSERT_FALSE(champion.empty());
  ASSERT_FALSE(car.empty());
  EXPECT_LT(prize.back(), champion.front());
  EXPECT_LT(champion.back(), car.front());
  for (const std::vector<const Shown*>* page : {&prize, &champion, &car})
    for (const Shown* s : *page) EXPECT_GT(s->overlays, 0u);

  // The race prize: a championship bonus of 12, the bar following what the
  // game still had to pay, to PAID IN.
  std::vector<uint32_t> counted;
  for (const Shown* s : prize) {
    EXPECT_TRUE(s->texts.count("CHAMPIONSHIP BONUS"));
    EXPECT_EQ(s->to_pay, s->game_to_pay);
    if (s->caption.empty()) continue;  // row 2 not yet faded in
    if (s->to_pay > 0) {
      EXPECT_EQ(s->caption, "TO PAY IN  " + std::to_string(s->to_pay) + " Cr.");
      if (counted.empty() || counted.back() != uint32_t(s->to_pay)) counted.push_back(uint32_t(s->to_pay));
    } else {
      EXPECT_EQ(s->caption, "PAID IN");
    }
    // 720 x (1 - to_pay / 12) from 920; none while nothing is paid.
    if (s->to_pay >= 12) {
      EXPECT_EQ(s->fill, -1);
    } else {
      EXPECT_NEAR(s->fill, 920 + 720 * (1 - s->to_pay / 12.0), 1e-3) << s->to_pay;
    }
  }
  // The game's pay-in (12, then a tick of 1 each frame, to 1) as the frames
  // shown caught it: from the whole prize down, each amount one the game had.
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(counted.front(), 12u);
  size_t k = 0;
  for (uint32_t v : counted) {
    while (k < prize_seen_.size() && prize_seen_[k] != v) ++k;
    EXPECT_LT(k, prize_seen_.size()) << v;
  }
  EXPECT_GT(counted.size(), 3u);
  EXPECT_EQ(prize.back()->caption, "PAID IN");
  EXPECT_TRUE(prize.back()->texts.count("5,012 Cr."));
  EXPECT_TRUE(prize.back()->texts.count("Continue"));

  // The championship, its lines in by the end and Continue offered.
  for (const Shown* s : champion) EXPECT_TRUE(s->texts.count("CONGRATULATIONS!"));
  EXPECT_TRUE(champion.back()->texts.count("SERIES CHAMPION!"));
  EXPECT_TRUE(champion.back()->texts.count("Continue"));

  // The new car, named from the car data once its name has faded in.
  for (const Shown* s : car) {
    EXPECT_TRUE(s->texts.count("PRIZE CAR"));
    EXPECT_TRUE(s->images.count("car_nsk32"));
  }
  EXPECT_TRUE(car.back()->texts.count("SKYLINE GT-R"));
  EXPECT_TRUE(car.back()->images.count("logo_nissan"));
  EXPECT_TRUE(car.back()->texts.count("Continue"));
}

// With either preservation mode no hook notes a screen or the prize car, no
// HD page is chosen and every frame is the game's own picture.
TEST_F(RacePrizeE2e, InBothPreservationModesEveryFrameIsTheGamesOwn) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    if (mode == 2) {
      TearDown();
      frames_ = 0;
      prize_seen_.clear();
      shown_.clear();
      SetUp();
    }
    config_original_game(mode);
    add_prize_car();
    EXPECT_EQ(g_prize_car, "");
    run();
    ASSERT_LT(frames_, 1500);
    ASSERT_GT(shown_.size(), 300u);
    for (size_t i = 0; i < shown_.size(); ++i) {
      EXPECT_EQ(shown_[i].screen, 0) << i;
      EXPECT_EQ(shown_[i].overlays, 0u) << i;
    }
  }
}

}  // namespace

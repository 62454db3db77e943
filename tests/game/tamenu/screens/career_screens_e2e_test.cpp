// The career's page navigation on the real page engine and run time: tamenu
// as main hands it over with its interrupt manager and the vertical blank;
// the page archive and directory planted (page_kit.h, page_model.py's
// pages); a synthetic page table, first-page table and special link names.
// The first page of result code 0, the title time-out through the initial
// screen handler's frame messages, a confirmed link opening a page with its
// music through the hub, the switch and the openers, and the end name
// ending the run of screens. The page frame step, the sound effects, the
// music and the name actions of the screens built apart (tested with their
// screens) stand in, logged.
#include "career_screens_e2e_test.routines.h"
#include "game/tamenu/program/screens.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/page_vectors.inc"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const ModelPage& model(const std::string& name) {
  for (const ModelPage& p : kModelPages)
    if (name == p.name) return p;
  ADD_FAILURE() << name;
  return kModelPages[0];
}

constexpr uint32_t kInput = 0x8010fd00, kNames = 0x8010fc00;

class CareerScreensE2eTest : public PageTest {
 protected:
  bool as_main() const override { return true; }
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    PageTest::SetUp();
    start_frames();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> all;
    for (const ModelPage& p : kModelPages)
      all.push_back({p.name, std::vector<uint8_t>(p.bytes, p.bytes + p.size)});
    plant_pages(all);
    // The page table: LINKS is page 50 (music 11), TABLES page 20; the end marker.
    put_str(kNames, "LINKS");
    put_str(kNames + 16, "TABLES");
    sw(0x80056d9c, kNames), sh(0x80056da0, 50), sb(0x80056da2, 3), sb(0x80056da3, 4);
    sw(0x80056da4, kNames + 16), sh(0x80056da8, 20), sb(0x80056daa, 0), sb(0x80056dab, 0);
    sw(0x80056dac, 0), sh(0x80056db0, 0xFFFF);
    for (uint32_t a : {0x80053454u, 0x80053460u, 0x800a7794u}) put_str(a, "-");
    for (uint32_t a = 0x80053470; a <= 0x80053540; a += 4) sb(a, 0);
    for (uint32_t i = 0; i < 16; ++i) sw(0x80054e0c + 4 * i, 0x800237ec);  // every code: the title
    put_str(0x80054dfc, "EVERY");                                          // the title page
    put_str(0x800a771c, "TABLES");                                         // after its idle time
    for (uint32_t a = 0x80054cc8; a < 0x80054d24; a += 4) sb(a, 0);
    put_str(0x80054d24, "ENDRUN");
    put_str(0x80054d30, "hub: %s\n");
    calls_.add(TA_SLOT(tamenu_8001b93c), "frame step");
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80012504), "music");
    calls_.add(TA_SLOT(tamenu_80012224), "fade");
    calls_.add(TA_SLOT(tamenu_80021778), "names");
    calls_.add(TA_SLOT(tamenu_80020f24), "car links");
    calls_.add(TA_SLOT(tamenu_80020e58), "entries");
    calls_.add(TA_SLOT(tamenu_8004f860), "print");
  }
  // A message to the current screen handler, through the run time's dispatch.
  void message(uint32_t kind, uint32_t word4, uint32_t buttons) {
    sw(kInput, kind);
    sw(kInput + 4, word4);
    sw(kInput + 12, buttons);
    guest_call_at(lw(kScreenRecord + kScreenHandler), {kInput});
  }
  uint32_t count(const std::string& name) const {
    return uint32_t(std::count(calls_.log.begin(), calls_.log.end(), name));
  }
  SlotLog calls_;
};

TEST_F(CareerScreensE2eTest, TitleIdleTimeLinkToAPageWithMusicAndTheEndOfTheRun) {
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
  sh(0x800a7842, 123);
  guest_call(tamenu_80023520, {0});  // result code 0: the title
  EXPECT_EQ(lhu(kPageId), 655u);
  EXPECT_EQ(listing(),
            Lines(model("EVERY").listing, model("EVERY").listing + model("EVERY").lines));
  EXPECT_EQ(count("music"), 0u);
  EXPECT_EQ(lhu(0x800a7842), 0u);  // the interpreter restarts the idle count on the title

  for (int i = 0; i < 899; ++i) message(3, 0x80123450, 0);
  EXPECT_EQ(lhu(kPageId), 655u);
  message(3, 0x80123450, 0);
  EXPECT_EQ(lhu(kPageId), 656u);
  EXPECT_EQ(lhu(kPagePrevious), 655u);
  EXPECT_EQ(listing(),
            Lines(model("TABLES").listing, model("TABLES").listing + model("TABLES").lines));
  EXPECT_EQ(count("frame step"), 900u);

  put_str(0x8010fb00, "LINKS");
  sw(0x800a7aec, 0x8010fb00);
  message(24, 0, 0x4000);  // confirm
  EXPECT_EQ(lhu(kPageId), 50u);
  EXPECT_EQ(lhu(kPagePrevious), 656u);
  EXPECT_EQ(lhu(kPageFirstAttribute), 3u);
  EXPECT_EQ(lhu(kPageSecondAttribute), 4u);
  EXPECT_EQ(calls_.first("music")[0], 11u);
  EXPECT_EQ(listing(),
            Lines(model("LINKS").listing, model("LINKS").listing + model("LINKS").lines));

  put_str(0x8010fb00, "ENDRUN");
  sw(kExitFlags, 0);
  message(24, 0, 0x2000);
  EXPECT_EQ(lhu(0x800a249c), 4u);
  EXPECT_EQ(lw(kExitFlags), 0x80000001u);
  EXPECT_EQ(count("fade"), 1u);
  EXPECT_EQ(lhu(kPageId), 50u);  // no page opened
}

}  // namespace

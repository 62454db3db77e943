// The page engine end to end through the real run time: tamenu as main
// hands it over, its interrupt manager started and the vertical blank
// scheduled; the page archive (each page LZ-packed) and the page directory
// planted as the screen-system set-up leaves them; pages opened through
// rt_call with the real heap and the real unpacking, each page change
// waiting its two closing frames on vertical blanks. The element makers and
// the link list stand in (page_kit.h); the pages are page_model.py's, and
// their element lists must equal the model's.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_links.h"
#include "page_e2e_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/page_vectors.inc"

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class PageE2eTest : public PageTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override {
    PageTest::SetUp();
    start_frames();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> all;
    for (const ModelPage& p : kModelPages) all.push_back({p.name, std::vector<uint8_t>(p.bytes, p.bytes + p.size)});
    plant_pages(all);
  }
  // Opens the page the way a screen does, through the run time's dispatch.
  void open(const std::string& name) {
    put_str(kName, name);
    guest_call_at(0x8001bd48, {kName});
  }
  static constexpr uint32_t kName = 0x8010fe00;
};

TEST_F(PageE2eTest, EveryPageIsMadeAsTheModelMakesItAndEachChangeWaitsTwoBlanks) {
  for (int round = 0; round < 2; ++round)
    for (const ModelPage& p : kModelPages) {
      uint32_t blanks = lw(kMenuVblankCount);
      open(p.name);
      EXPECT_EQ(lw(kMenuVblankCount) - blanks, 2u) << p.name;
      EXPECT_EQ(listing(), Lines(p.listing, p.listing + p.lines)) << p.name;
      EXPECT_EQ(lw(kInputHoldOff), 4u);
    }
  EXPECT_EQ(g_page_stand_ins.closing_frames, 2 * int(std::size(kModelPages)));
}

TEST_F(PageE2eTest, TheEndOfTheRunOfScreensLeavesTheHeapOneFreeBlock) {
  SlotLog fade;
  fade.add(TA_SLOT(tamenu_80012224), "fade-out");
  for (const char* name : {"EVERY", "TABLES", "LINKS", "EVERY", "TABLES", "EMPTY", "TABLES"}) open(name);
  EXPECT_GT(heap_blocks().first, 10);
  guest_call(tamenu_80012860);  // teardown, links released, fade-out
  EXPECT_EQ(heap_blocks(), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(fade.log, (Lines{"fade-out"}));
  EXPECT_EQ(lw(kLinkFirst), 0u);
  EXPECT_EQ(lw(kPageContext + kPcBoxFirst), 0u);
}

}  // namespace

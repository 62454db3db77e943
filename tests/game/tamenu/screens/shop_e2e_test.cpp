// A tuning-shop visit end to end through the real run time: tamenu as main
// hands it over with its interrupt manager and vertical blank, and each
// frame runs the real screen step on a pad script in the port data (its pad
// decode and map input send the presses) to the screen handler of the
// moment: the initial handler on the shop page, the notice page's on the
// notice. On the shop kit's synthetic car world and tables (shop_kit.h):
// the page switch to page 165 makes the offer, the buy link opens the
// notice on the part's name, its pay link takes the money and shows the
// outcome page, its fit link fits the part, its closing link goes back to
// page 165 with the handler it had, and the next buy link is refused.
// The pages are the test's, opened by the game's page engine (its link-list
// stand-ins as page_kit.h plants them, the link codes the game's on the
// career's link-name table): each a rule and the four links BUY, PAY, FIT
// and LEAVE side by side. The page frame step draws each page's rule once;
// a link is confirmed with the pointer put on it, the game's link search
// naming it and the pointer layer drawing the pointer there. The sound,
// the text lists, the formatted print, the text drawing, the part data's
// application and the figures stand in.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/shop_item.h"
#include "game/tamenu/tamenu_data.h"
#include "shop_e2e_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/screens/shop_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace shop_test;
using U = std::vector<uint32_t>;
using S = std::vector<std::string>;

constexpr uint32_t kOt = 0x80109100, kPrims = 0x801d0000;
constexpr uint32_t kTexts = 0x80109000;
constexpr uint32_t kCross = 0x4000;

// Every page's links, left to right (the pointer's items in that order),
// and the rule under its title.
const char* const kLinks[] = {"BUY", "PAY", "FIT", "LEAVE"};
constexpr uint16_t kRuleWidth = 120, kRuleSize = 2;
std::vector<uint8_t> shop_page(const std::string& name) {
  std::vector<MapArea> areas;
  for (uint16_t i = 0; i < 4; ++i)
    areas.push_back({uint16_t(100 + 120 * i), 300, uint16_t(180 + 120 * i), 340, kLinks[i]});
  return image_map_areas(name + ".HTM", areas, rule_record(kRuleWidth, kRuleSize));
}

class ShopE2eTest : public TamenuMainTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    TamenuMainTest::SetUp();
    start_clock();
    start_manager();
    plant_shop_world();
    for (uint32_t b = 0; b < 96; b += 2) sh(garage(0) + b, 0);
    sh(kCurrentCar, 0);
    sh(kCarCount, 1);
    put_str(kTexts, "xCar0");
    put_str(kTexts + 16, "xGT");
    put_str(0x80054ce0, "BUY");  // the hub's buy link
    // The screen step's cells, as the trade's run has them.
    plant_screen_step(kOt, true);
    sw(kScreenRecord + kScreenHandler, kFirstHandler);
    sh(kPageId, 160);
    // The page engine on a heap of its own, the pages it opens.
    guest_call(tamenu_8004522c, {kPageHeap, kPageHeapBytes});
    plant_career_page_engine([this](NativeFn& slot, NativeFn fn) {
      saved_.push_back({&slot, slot});
      slot = fn;
    });
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pages;
    for (const char* name : {"SHOP165", "NOTICE", "FITTED", "FITPG"}) pages.push_back({name, shop_page(name)});
    plant_page_archive(pages);
    // Every notice's page under one name.
    put_str(kTexts + 224, "NOTICE");
    for (uint32_t k = 0; k < 16; ++k) sw(kNoticeNames + 4 * k, kTexts + 224);
    const char* quiet[] = {"after frame", "font",   "colour", "draw",       "names",        "car links",
                           "entries",     "log",    "view",   "reopen",     "fade",         "ramp",
                           "status car",  "status money",     "status day"};
    NativeFn* slots[] = {&TA_SLOT(tamenu_80026538), &TA_SLOT(tamenu_8001ac3c), &TA_SLOT(tamenu_8001ad54),
                         &TA_SLOT(tamenu_8001b280), &TA_SLOT(tamenu_80021778), &TA_SLOT(tamenu_80020f24),
                         &TA_SLOT(tamenu_80020e58), &TA_SLOT(tamenu_8004f860), &TA_SLOT(tamenu_8001dcc8),
                         &TA_SLOT(tamenu_80015e48), &TA_SLOT(tamenu_80012224), &TA_SLOT(tamenu_80012260),
                         &TA_SLOT(tamenu_80022afc), &TA_SLOT(tamenu_80022a6c), &TA_SLOT(tamenu_80022bdc)};
    for (size_t i = 0; i < std::size(slots); ++i) calls_.add(*slots[i], quiet[i]);
    calls_.add(TA_SLOT(tamenu_8001b074), "width", 40);
    calls_.add(TA_SLOT(tamenu_80015ba8), "page id", 165);
    calls_.add(TA_SLOT(tamenu_8001bd48), "page", 0, [this](CPU* cpu) {
      pages_.push_back(get_str(cpu->a0()));
      opened_.push_back(frames_);
      tamenu_8001bd48(cpu);
    });
    calls_.add(TA_SLOT(tamenu_800123bc), "sound", 0,
               [this](CPU* cpu) { sounds_.push_back(cpu->a0()); });
    calls_.add(TA_SLOT(tamenu_80031ec4), "owned", 0,
               [](CPU* cpu) { cpu->v0() = owned_array(cpu->a1()); });
    calls_.add(TA_SLOT(tamenu_80031b98), "apply");
    calls_.add(TA_SLOT(tamenu_80031fd4), "text", 0,
               [this](CPU* cpu) { cpu->v0() = kTexts + 16 * (texts_++ % 2); });
    calls_.add(TA_SLOT(tamenu_8003186c), "assemble", 0, [](CPU* cpu) {
      uint32_t sum = 0;
      for (uint32_t k = 15; k <= 35; ++k) sum += lhu(cpu->a1() + 2 * k - 26);
      sw(cpu->a0(), sum);
    });
    calls_.add(TA_SLOT(tamenu_8002d9cc), "figures", 0,
               [](CPU* cpu) { sh(cpu->a2(), 1000 + lw(cpu->a0())); });
    calls_.add(TA_SLOT(tamenu_80045738), "print", 0, format_s);
  }
  void TearDown() override {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) *it->first = it->second;
    saved_.clear();
    TamenuMainTest::TearDown();
  }
  // One frame: the pad's buttons in the port data, the screen step, the
  // blank; the rules and pointer sprites the frame drew kept.
  void frame(uint32_t pressed = 0) {
    put_pad(pressed);
    sw(kOt, 0x00FFFFFF);
    sw(kTamenuPrimBuffer + 4, kPrims);
    guest_call(tamenu_80024488);
    run_vblanks(1);
    for (const std::vector<uint32_t>& p : entry_packets(kOt)) {
      if (!p.empty() && (p[0] >> 24) == 0x62) rules_.push_back({frames_, p});
      if (p.size() == 4 && (p[0] >> 24) == 0x66) sprites_.push_back(p[1]);
    }
    ++frames_;
  }
  // The link confirmed: the pointer put on it, frames until the page
  // engine's hold-off on the map input after a page ends and the link
  // search has named it, a press, then a frame released.
  void confirm(const char* link) {
    uint32_t i = 0;
    while (std::string(kLinks[i]) != link) ++i;
    guest_call(tamenu_8001067c, {i});
    for (int k = 0; k < 16 && lw(kInputHoldOff) != 0; ++k) frame();
    frame();
    ASSERT_EQ(get_str(lw(kPageContext + kPcPointedName)), link);
    sprites_.clear();
    sounds_.clear();
    pages_.clear();
    const int press = frames_;
    frame(kCross);
    frame();
    // The pointer drawn on the link's centre in the press's frame and in
    // the release's. Unless the press opened a page: its message reaches
    // the handler before the frame's pointer layer, which then finds the
    // page's first-frame flag cleared and draws no sprite, and the page's
    // first frame step puts the pointer on the item nearest the centre
    // (320, 240): PAY's (260, 320), the first of PAY and FIT, 110 away by
    // the octagonal distance. The release's frame draws it there.
    const bool opened = std::find(opened_.begin(), opened_.end(), press) != opened_.end();
    if (opened)
      EXPECT_EQ(sprites_, U{320u << 16 | 260u});
    else
      EXPECT_EQ(sprites_, (U(2, 320u << 16 | (140 + 120 * i))));
  }
  SlotLog calls_;
  uint32_t texts_ = 0;
  int frames_ = 0;
  U sounds_;
  S pages_;
  std::vector<int> opened_;
  std::vector<std::pair<int, U>> rules_;
  U sprites_;
  std::vector<std::pair<NativeFn*, NativeFn>> saved_;
};

TEST_F(ShopE2eTest, BuyPayFitAndBackToTheShopPageThroughTheScreenStep) {
  // Code 4 (kind 16) in maker 4's shop; record 1 fits car 0 for 500 credits.
  sh(part(16, 1) + 4, 1), sw(part(16, 1) + 8, 50000);
  sh(garage(0) + 10, 4);
  sw(kMoney, 800);
  for (int i = 0; i < 3; ++i) frame();

  // The page switch to page 165, as a link to it makes it (the opener sets
  // the page's cells from its table).
  sh(kPageId, 165);
  sh(kPageFirstAttribute, 4);
  sh(kPageSecondAttribute, kMakerS);
  put_str(kTexts + 192, "SHOP165");
  guest_call(tamenu_80021ed8, {kTexts + 192});
  guest_call(tamenu_8001bd48, {kTexts + 192});  // the page the link opened
  EXPECT_EQ(lw(kCurrentShopItem), kShopPartOffer);
  EXPECT_EQ(lhu(kShopPowerBefore), 1004u);  // without: the kind-18 slot 4
  EXPECT_EQ(lhu(kShopPowerAfter), 1006u);   // with: + kind 16's record 1 + 1
  frame();

  confirm("BUY");
  EXPECT_EQ(pages_, S{"NOTICE"});
  ASSERT_EQ(lw(kScreenRecord + kScreenHandler), kNoticeHandler);
  EXPECT_EQ(get_str(lw(kNoticeRecord)), "Fa Fb/Car0/GT");
  EXPECT_EQ(lhu(kPageId), kNoticePageId);
  EXPECT_EQ(sounds_, U{5});

  confirm("PAY");
  EXPECT_EQ(lw(kMoney), 300u);  // 80,000 - 50,000 hundredths
  EXPECT_EQ(lbu(kShopOwned), 1u);
  EXPECT_EQ(lbu(owned_array(16)) & 2, 2u);
  EXPECT_EQ(pages_, S{"FITTED"});
  EXPECT_EQ(sounds_, (U{5, 8}));

  confirm("FIT");
  EXPECT_EQ(lhu(garage(0) + 6), 2u);
  EXPECT_EQ(pages_, S{"FITPG"});

  confirm("LEAVE");
  EXPECT_EQ(lhu(kPageId), 165u);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kFirstHandler);
  EXPECT_EQ(lhu(kPageFirstAttribute), 4u);
  EXPECT_EQ(lhu(kPagePrevious), kNoticePageId);
  EXPECT_EQ(sounds_, U{3});

  confirm("BUY");
  EXPECT_EQ(sounds_, U{6});
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kFirstHandler);
  EXPECT_EQ(lhu(kPageId), 165u);

  // Each page the walk opened (the shop page, the two outcome pages) had
  // its rule drawn once, by the first frame step after it was made.
  std::vector<std::pair<int, U>> want;
  want.push_back({3, rule_packet(kRuleWidth, kRuleSize)});  // the shop page, opened before frame 3
  for (int f : opened_) want.push_back({f, rule_packet(kRuleWidth, kRuleSize)});
  EXPECT_EQ(rules_, want);
}

}  // namespace

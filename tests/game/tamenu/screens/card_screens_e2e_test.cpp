// The career's card screens end to end on the real run time: tamenu as main
// hands it over with its interrupt manager and the vertical blank, the card
// layer started against the run time's card (runtime/memcard.h) on an image
// in the test's own folder, the real heap, and a scripted pad read through
// the screen step's real pad decode and map input, one frame a vertical
// blank. A career is saved from a career page (slot 1, yes, the write runs,
// the saved page) and the file on the card compared with the image the
// build made; the money changed, it is loaded back (the career in working
// form, the screens left); a save whose career lost a bit is refused with
// page 9; slot 2, which the run time does not serve, ends on its answer's
// page. The pages the screens show are opened by the real page engine from
// an archive of the test's pages, each a rule and one link (the engine's
// cells and its link-list stand-ins as page_kit.h plants them, the link
// codes the game's on the career's link-name table); the page frame step
// draws each page's rule once, and the link search names the link under
// the pointer. Under the game's page names each page of a save is drawn as
// its HD dialog, marking the game's own slot and yes/no choice, and in both
// preservation modes the front end's frame build draws none of them and
// every frame leaves main RAM as the save without it. The card screens, the
// image build and install, the card requests, the card layer, the page
// engine, the page frame step with its element drawing, the link search and
// the pointer layer are the real ones; the card screens' own drawing
// primitives, the sound and the volumes stand in. tamenu's data is
// synthetic (card_screens_kit.h, card_layer_kit.h, the title and a packed
// icon, the pages, the link-name and element case tables).
#include "card_screens_e2e_test.routines.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_race.h"
#include "frontend/ta_race_build.h"
#include "frontend/ta_race_pages.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/memcard.h"
#include "settings/config.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/card_layer_kit.h"
#include "tests/game/tamenu/screens/card_screens_kit.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/common/ram_compare_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kCareer = kTamenuCareer;
constexpr uint32_t kCareerPage = 0x80003000;  // the career page's handler the screens return to
constexpr uint32_t kOt = 0x801ea000, kPrims = 0x801eb000;
constexpr uint32_t kAnswer = 0x8009ace6;

constexpr uint16_t kCross = 0x4000, kRight = 0x20;
// Each page's rule under its title.
constexpr uint16_t kRuleWidth = 200, kRuleSize = 6;

void career_page(CPU*) {}

// The save table's first five pages under the game's names.
const char* const kSaveNames[5] = {"SAVE", "SAVE-CONFIRM", "SAVE-OVERWRITE", "SAVE-SAVING", "SAVE-COMPLETE"};

// The page engine as the card screens call it, each page's name kept.
std::vector<std::string> g_pages;
int g_frame = 0;                 // the screen frame running, or the next one between frames
std::vector<int> g_page_frames;  // the frame each page was shown in
void page_shown(CPU* cpu) {
  g_pages.push_back(cpu->a0() ? get_str(cpu->a0()) : "");
  g_page_frames.push_back(g_frame);
  tamenu_8001bd48(cpu);
}

class CardScreensE2e : public TamenuCardRunTest {
 protected:
  const char* card_folder() const override { return "career_card_e2e"; }
  void SetUp() override {
    TamenuCardRunTest::SetUp();
    if (IsSkipped()) return;
    config_reset_for_tests();
    fe_screen_reset();
    ta_race::reset();

    // The page engine on the card run's heap, with an archive holding every
    // page the screens show: the tables' pages, those under the game's
    // names and the page they leave to, each with one OK link.
    // The game's link codes and element dispatch, on the career's tables.
    plant_career_page_engine([this](NativeFn& slot, NativeFn fn) { swap(slot, fn); });
    std::vector<std::pair<std::string, Bytes>> pages;
    auto add = [&](const std::string& name) {
      pages.push_back({name, image_map_areas(name + ".HTM", {{100, 400, 180, 430, "OK"}},
                                             rule_record(kRuleWidth, kRuleSize))});
    };
    for (uint32_t t = 0; t < 2; ++t)
      for (uint32_t n = 0; n < kCardPages; ++n) add(card_kit::page_name(t, n));
    for (const char* name : kSaveNames) add(name);
    add("LEFT");
    plant_page_archive(pages);
    swap(TA_SLOT(tamenu_8001bd48), page_shown);

    card_kit::plant_card_data();
    const uint8_t title[] = {0xa5, 0xc8, 0xa5, 0xeb, 0xa5, 0xf4, 0xa5, 0xa3, 0};
    put_bytes(0x800551b4, title, sizeof title);
    Bytes icon(416);
    for (size_t i = 0; i < icon.size(); ++i) icon[i] = uint8_t(i / 8);
    Bytes packed = files_test::lz_pack(icon);
    put_bytes(0x80073a94, packed.data(), packed.size());

    // A career: a pattern, two cars, day 12, 500,000 credits.
    for (uint32_t i = 0; i < kCareerSize; ++i) sb(kCareer + i, uint8_t(i * 11 + 3));
    sh(kCareer + kCareerCarCount, 2);
    sh(kCareer + kCareerGarage, 0x1004);
    sh(kCareer + kCareerGarage + 96, 0x3010);
    sw(kCareer + kCareerDay, 12);
    sw(kCareer + kCareerMoney, 500000);

    // The screen step's cells: the first pad record reset, input from the
    // first frame, no page timer, no pointer moves (the list-choice byte).
    plant(kCareerPage, career_page);
    sw(kScreenRecord + kScreenHandler, kCareerPage);
    plant_screen_step(kOt, false);
    frame_prims_ = kPrims;
    sb(kListActive, 1);
    sh(kPageId, 661);

    log_.add(TA_SLOT(tamenu_800123bc), "sound");
    log_.add(TA_SLOT(tamenu_8001b85c), "pulse");
    log_.add(TA_SLOT(tamenu_8001b810), "shade");
    log_.add(TA_SLOT(tamenu_800186dc), "notice");
    log_.add(TA_SLOT(tamenu_8001ad54), "colour");
    log_.add(TA_SLOT(tamenu_8001ac3c), "font");
    log_.add(TA_SLOT(tamenu_80023828), "text image");
    log_.add(TA_SLOT(tamenu_80011ec0), "volumes");
    g_pages.clear();
    frames_ = 0, rules_.clear(), pointed_.clear();
    g_frame = 0, g_page_frames.clear();
  }
  void TearDown() override {
    for (auto it = swapped_.rbegin(); it != swapped_.rend(); ++it) *it->first = it->second;
    swapped_.clear();
    // The logged slots too, so that a test may start afresh with SetUp.
    for (auto it = SlotLog::entries.rbegin(); it != SlotLog::entries.rend(); ++it) *it->slot = it->saved;
    SlotLog::entries.clear();
    config_reset_for_tests();
    fe_screen_reset();
    ta_race::reset();
    TamenuCardRunTest::TearDown();
  }
  void swap(NativeFn& slot, NativeFn fn) {
    swapped_.push_back({&slot, slot});
    slot = fn;
  }
  // Frames until the open page takes input: the screens' delay and the
  // page engine's hold-off on the map input after a page is shown run out.
  void settle() {
    for (int i = 0; i < 16 && (cell(kCardDelay) != 0 || lw(kInputHoldOff) != 0); ++i) screen_frame();
  }
  // Frames until the card page is `page` (or the screens are left, page -1), at most n.
  int frames_until(int32_t page, int n = 600) {
    for (int i = 0; i < n; ++i) {
      if (page < 0 ? lw(kScreenRecord + kScreenHandler) != kCardHandler : cell(kCardPage) == page)
        return i;
      screen_frame();
    }
    return -1;
  }
  static int32_t cell(uint32_t at) { return int16_t(lhu(at)); }
  // Enters the card screens from the career page, chooses slot 1 + `slot`
  // and confirms, then waits for the card's first answer.
  void to_question(uint32_t mode, uint32_t slot = 0) {
    guest_call(tamenu_80028270, {mode});
    ASSERT_EQ(lw(kScreenRecord + kScreenHandler), kCardHandler);
    for (int i = 0; i < 5; ++i) screen_frame();
    if (slot) screen_press(kRight);
    for (int i = 0; i < 5; ++i) screen_frame();
    screen_press(kCross);
    ASSERT_EQ(cell(kCardPage), 1);
  }
  // Waits for the card check to end with "ready" and says yes.
  void yes() {
    for (int i = 0; i < 300 && (cell(kAnswer) != 1 || cell(kCardDelay) != 0 || lw(kInputHoldOff) != 0); ++i)
      screen_frame();
    ASSERT_EQ(cell(kAnswer), 1);
    screen_press(kCross);
  }
  Bytes saved_file() {
    Bytes out;
    EXPECT_TRUE(mc_host_read(kTaSaveName, out));
    return out;
  }
  void save_career() {
    to_question(1);
    yes();
    ASSERT_EQ(cell(kCardPage), 3);  // the write started
    ASSERT_GT(frames_until(4), 0);  // done after the card's vertical blanks
  }

  // The HD page of this frame's career page; its texts.
  std::vector<UiItem> hd_page() {
    std::vector<FeOp> ops;
    FeCanvas c(ops, 1920, 1080);
    drawn_ = ta_race_build(c);
    std::vector<UiItem> out;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items) out.push_back(it);
    return out;
  }
  static const UiItem* text(const std::vector<UiItem>& items, const std::string& s) {
    for (const UiItem& t : items)
      if (t.kind == UiItem::kText && t.text == s) return &t;
    return nullptr;
  }

  // The save table's first pages under the game's names.
  static void name_save_pages() {
    for (uint32_t n = 0; n < 5; ++n) put_str(card_kit::kNames + 0x100 + 16 * n, kSaveNames[n]);
  }

  // The frame's packets: each rule drawn, and the name of the link under
  // the pointer's target.
  void screen_frame_done() override {
    for (const std::vector<uint32_t>& p : entry_packets(kOt))
      if (!p.empty() && (p[0] >> 24) == 0x62) rules_.push_back({frames_, p});
    const uint32_t name = lw(kPageContext + kPcPointedName);
    pointed_.push_back(name ? get_str(name, 32) : "");
    g_frame = ++frames_;
  }

  bool drawn_ = false;
  int frames_ = 0;
  std::vector<std::pair<int, std::vector<uint32_t>>> rules_;
  std::vector<std::string> pointed_;
  std::vector<std::pair<NativeFn*, NativeFn>> swapped_;
  SlotLog log_;
};

TEST_F(CardScreensE2e, ACareerSavedFromACareerPageComesBackFromTheCard) {
  Bytes before = get_bytes(kCareer, kCareerSize);
  save_career();
  EXPECT_EQ(lhu(kPageId), 5u);
  // The file on the card: five blocks equal to the image the build made.
  Bytes file = saved_file();
  ASSERT_EQ(file.size(), 5u * kCardBlock);
  EXPECT_EQ(file, get_bytes(lw(kCardBuffer), kCardBufferBytes));
  EXPECT_EQ(file[0], 'V');
  EXPECT_EQ(file[1], 'Q');
  EXPECT_EQ(get_bytes(kCareer, kCareerSize), before);
  settle();
  screen_press(kCross);  // any button leaves the saved page
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kCareerPage);
  EXPECT_EQ(lhu(kPageId), 3u);

  // The money spent, then the save loaded back.
  sw(kCareer + kCareerMoney, 1);
  to_question(0);
  yes();
  EXPECT_EQ(cell(kCardPage), 3);  // the read started
  ASSERT_GE(frames_until(-1), 0);
  EXPECT_EQ(lhu(kPageId), 3u);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kCareerPage);
  EXPECT_EQ(lw(kCareer + kCareerMoney), 500000u);
  EXPECT_EQ(lhu(kCareer + kCareerGarage), 0x1004u);  // the working form
  EXPECT_EQ(lhu(kCareer + kCareerGarage + 96), 0x3010u);
  Bytes now = get_bytes(kCareer, kCareerSize);
  EXPECT_TRUE(std::equal(now.begin(), now.begin() + kCareerCheck, before.begin()));
  EXPECT_EQ(g_pages.back(), "LEFT");
}

// The pages of a save as the game draws them: the page frame lays each
// page's rule out once, in the first frame after the page is opened, where
// the rule's layout puts it; the pointer starts on the page's one link
// (nearest the centre) and the link search names it.
TEST_F(CardScreensE2e, EachPageOfASaveDrawsItsRuleOnceAndItsLinkIsUnderThePointer) {
  guest_call(tamenu_80028270, {1u});
  for (int i = 0; i < 10; ++i) screen_frame();
  screen_press(kCross);
  for (int i = 0; i < 300 && (cell(kAnswer) != 1 || cell(kCardDelay) != 0 || lw(kInputHoldOff) != 0); ++i)
    screen_frame();
  screen_press(kCross);
  ASSERT_GT(frames_until(4), 0);
  for (int i = 0; i < 3; ++i) screen_frame();
  // The slot choice, the question, the write, the saved page: each page's
  // rule drawn once, in the frame step after the page was made (the
  // screens open a page before their frame step).
  ASSERT_EQ(g_pages.size(), 4u);
  std::vector<std::pair<int, std::vector<uint32_t>>> want;
  for (int f : g_page_frames) want.push_back({f, rule_packet(kRuleWidth, kRuleSize)});
  EXPECT_EQ(rules_, want);
  // The pointer on the page's one link, nearest the centre, and under it
  // the link's name.
  EXPECT_EQ(lw(kPointerX), 140u);
  EXPECT_EQ(lw(kPointerY), 415u);
  EXPECT_EQ(pointed_.back(), "OK");
}

TEST_F(CardScreensE2e, ASaveThatLostABitIsRefusedAndTheCareerStaysAsItIs) {
  save_career();
  settle();
  screen_press(kCross);
  ASSERT_EQ(lw(kScreenRecord + kScreenHandler), kCareerPage);
  Bytes file = saved_file();
  file[512 + 100] ^= 0x10;  // a byte of the career
  ASSERT_TRUE(mc_host_write(kTaSaveName, file.data(), file.size()));
  for (int i = 0; i < 200 && mc_host_busy(); ++i) screen_frame();
  sw(kCareer + kCareerMoney, 1);
  Bytes before = get_bytes(kCareer, kCareerSize);
  to_question(0);
  yes();
  EXPECT_EQ(cell(kCardPage), 3);
  ASSERT_GT(frames_until(9), 0);
  EXPECT_EQ(get_bytes(kCareer, kCareerSize), before);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kCardHandler);
}

TEST_F(CardScreensE2e, EachPageOfASaveIsItsHdDialog) {
  name_save_pages();
  auto frame = [&] {
    screen_frame();
    return hd_page();
  };
  guest_call(tamenu_80028270, {1u});
  for (int i = 0; i < 5; ++i) frame();
  std::vector<UiItem> it = hd_page();
  ASSERT_TRUE(drawn_);
  EXPECT_EQ(g_pages.back(), "SAVE");
  EXPECT_NE(text(it, "Choose the memory card to save to."), nullptr);
  // The slot cursor on slot 1: its glow, its label lit.
  int glow = 0;
  for (const UiItem& r : it) glow += r.kind == UiItem::kRoundRect && r.size == 18 && r.x0 == 700;
  EXPECT_EQ(glow, 1);
  ASSERT_NE(text(it, "MEMORY CARD 1"), nullptr);
  EXPECT_EQ(text(it, "MEMORY CARD 1")->colour, 0xffffffffu);
  screen_press(kCross);
  ASSERT_EQ(cell(kCardPage), 1);
  EXPECT_EQ(g_pages.back(), "SAVE-CONFIRM");
  // The question: the game's yes/no cursor on the first box, whatever the card answers.
  for (int i = 0; i < 300 && (cell(kAnswer) != 1 || cell(kCardDelay) != 0); ++i) it = frame();
  ASSERT_EQ(cell(kAnswer), 1);
  ASSERT_EQ(cell(kCardCursor), 0);
  ASSERT_NE(text(it, "YES"), nullptr);
  EXPECT_EQ(text(it, "YES")->colour, 0xff181210u);
  EXPECT_EQ(text(it, "NO")->colour, 0xffffffffu);
  screen_press(kCross);
  ASSERT_EQ(cell(kCardPage), 3);  // the write
  it = hd_page();
  EXPECT_EQ(g_pages.back(), "SAVE-SAVING");
  EXPECT_NE(text(it, "Saving..."), nullptr);
  int dots = 0;
  for (const UiItem& r : it) dots += r.kind == UiItem::kDisc && r.size == 9;
  EXPECT_EQ(dots, 12);  // the spinner, about card 1
  for (const UiItem& t : it)
    if (t.kind == UiItem::kText && t.x0 == 960 && t.text == "2") ADD_FAILURE() << "card 2 shown";
  ASSERT_GT(frames_until(4), 0);
  it = hd_page();
  EXPECT_EQ(g_pages.back(), "SAVE-COMPLETE");
  EXPECT_NE(text(it, "Save completed successfully."), nullptr);
  ASSERT_NE(text(it, "OK"), nullptr);
  EXPECT_EQ(text(it, "OK")->colour, 0xff181210u);  // the one choice marked
  // The save itself is the game's: the file on the card as the build made it.
  EXPECT_EQ(saved_file(), get_bytes(lw(kCardBuffer), kCardBufferBytes));
}

TEST_F(CardScreensE2e, SlotTwoEndsOnThePageOfItsAnswer) {
  to_question(0, 1);
  EXPECT_EQ(cell(kCardSlot), 1);
  int32_t page = -1;
  for (int i = 0; i < 300 && page < 0; ++i) {
    screen_frame();
    if (cell(kCardPage) != 1) page = cell(kCardPage);
  }
  // The watch's page for the answer the card layer gave: 2 page 7, 3 page 6, 5 page 8.
  int32_t answer = cell(kAnswer);
  const int32_t want[6] = {-1, -1, 7, 6, -1, 8};
  ASSERT_TRUE(answer == 2 || answer == 3 || answer == 5) << answer;
  EXPECT_EQ(page, want[answer]);
}

// A save to slot 1 (yes, the write, the saved page) in the preservation
// modes, and with the HD pages on, run twice from a fresh start: once alone,
// once with the front end's frame build after every frame. Preserved, the
// build draws nothing and never takes the card pages' screen; in every mode
// each frame leaves main RAM, the game's ordering table and packets with
// it, as the same frame of the save alone, and the file saved is the same.
class CardScreensPreserved : public CardScreensE2e, public testing::WithParamInterface<int> {
 protected:
  // Main RAM but the kit's dead frames below the caller's stack, as a hash.
  static size_t ram_hash() {
    constexpr uint32_t kDeadFrom = (kKitSp - 0x8000) & (kRamSize - 1), kDeadTo = kKitSp & (kRamSize - 1);
    const auto* ram = reinterpret_cast<const char*>(g_ram);
    const std::hash<std::string_view> h;
    return h(std::string_view(ram, kDeadFrom)) * 31 + h(std::string_view(ram + kDeadTo, kRamSize - kDeadTo));
  }
  // The save, `each` after every frame; the hash after each frame.
  std::vector<size_t> save(const std::function<void()>& each) {
    std::vector<size_t> hashes;
    auto after = [&] {
      each();
      hashes.push_back(ram_hash());
    };
    auto press = [&](uint16_t b) {
      screen_frame(b);
      after();
      screen_frame();
      after();
    };
    guest_call(tamenu_80028270, {1u});
    for (int i = 0; i < 10; ++i) screen_frame(), after();
    press(kCross);
    EXPECT_EQ(cell(kCardPage), 1);
    for (int i = 0; i < 300 && (cell(kAnswer) != 1 || cell(kCardDelay) != 0 || lw(kInputHoldOff) != 0); ++i)
      screen_frame(), after();
    EXPECT_EQ(cell(kAnswer), 1);
    press(kCross);
    EXPECT_EQ(cell(kCardPage), 3);
    for (int i = 0; i < 600 && cell(kCardPage) != 4; ++i) screen_frame(), after();
    EXPECT_EQ(cell(kCardPage), 4);
    for (int i = 0; i < 10; ++i) screen_frame(), after();
    return hashes;
  }
};

TEST_P(CardScreensPreserved, TheFrontEndDrawsNoCardPageAndEveryFrameIsTheSavesAlone) {
  const int mode = GetParam();
  std::vector<size_t> alone;
  Bytes file_alone;
  std::vector<uint8_t> ram_alone;
  for (bool build : {false, true}) {
    SCOPED_TRACE(build ? "with the frame build" : "alone");
    TearDown();
    SetUp();
    config_original_game(mode);
    name_save_pages();
    int built = 0, screens = 0, frames = 0;
    std::vector<std::string> seen;
    const std::vector<size_t> hashes = save([&] {
      if (!build) return;
      std::vector<FeOp> ops;
      built += fe_build(ops, 1920, 1080);
      screens += fe_screen() == 12;
      ++frames;
      if (!g_pages.empty() && (seen.empty() || seen.back() != g_pages.back())) seen.push_back(g_pages.back());
    });
    if (!build) {
      alone = hashes, file_alone = saved_file(), ram_alone = main_ram();
      continue;
    }
    // The walk showed each page of the save.
    EXPECT_EQ(seen, (std::vector<std::string>{"SAVE", "SAVE-CONFIRM", "SAVE-SAVING", "SAVE-COMPLETE"}));
    if (mode == 0) {
      EXPECT_EQ(built, frames);
      EXPECT_EQ(screens, frames);
    } else {
      EXPECT_EQ(built, 0);
      EXPECT_EQ(screens, 0);
    }
    ASSERT_EQ(hashes.size(), alone.size());
    for (size_t i = 0; i < hashes.size(); ++i) EXPECT_EQ(hashes[i], alone[i]) << "frame " << i;
    EXPECT_EQ(ram_differences(ram_alone), 0u);
    EXPECT_EQ(saved_file(), file_alone);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, CardScreensPreserved, testing::Values(0, 1, 2));

}  // namespace

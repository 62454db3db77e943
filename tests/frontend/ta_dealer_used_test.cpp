// The used-car pages, a car's specification and description pages, the buy
// dialogs and the trade-in page, built on a canvas from views made here,
// home_kit.h's synthetic car data block and synthetic captured text runs and
// boxes (dealer_kit.h). Expected places and figures are the pages' layout
// rules worked out by hand.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "frontend/fe_cars.h"
#include "frontend/ta_car_text.h"
#include "frontend/ta_dealer_kit.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "render/draw_device.h"
#include "tests/frontend/dealer_kit.h"

namespace {

using namespace ta_dealer;
using namespace dealer_kit;
using fe_kit::all_finite;
using fe_kit::find_text;

// Inks the tests compare with UiItem::colour: the dark one for text on a lit row or button, the
// red one for a price above the credits and for the refusal heading, the third for a price the
// player can pay.
constexpr uint32_t kDarkInk = 0xff181210u, kRedInk = 0xff5060ffu, kPriceInk = 0xff78ceffu;

class UsedTest : public DealerTest {
 protected:
  void SetUp() override {
    DealerTest::SetUp();
    // Both globals outlive a test, and sell_page keeps an offer through frames that show none, so
    // a price left by one test would turn up in the next without this reset.
    g_sell_car = FeTaCar{};
    g_sell_price = 0;
  }
  // A used car's row: its name from game x 60 to 300, its price from 460.
  static void car_row(int y, const std::string& name, const std::string& price) {
    // The name ends at 300, left of the 440 split, and the price starts at 460, right of it, with
    // 10 pixels a character. An empty price leaves a row with nothing on its right, which is how a
    // heading is made.
    run(name.c_str(), 60, y, 300, y + 10);
    if (!price.empty()) run(price.c_str(), 460, y, 460 + 10 * int(price.size()), y + 10);
  }
  static View used_buy(int current = 0) {
    // One choice link, then the rail. With current 0 the cursor is on the list itself; with 1 it
    // is on the first rail link, EXIT.
    View v = view_of(with_rail({"CARLIST"}), 1, current);
    v.maker = &kMakers[2];  // HONDA / ACURA
    return v;
  }
  std::vector<UiItem> list(const View& v) {
    return draw([&](FeCanvas& c) { used_list(c, v); });
  }
};

// The texts drawn at x (left-aligned there), top to bottom.
std::vector<const UiItem*> texts_at(const std::vector<UiItem>& items, float x) {
  // The pointers lead into the caller's vector, so that vector must outlive the result. Order is
  // drawing order, and a right-aligned text matches by its right edge, since x0 holds the point it
  // is aligned to.
  std::vector<const UiItem*> out;
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && std::fabs(it.x0 - x) < 1e-3f) out.push_back(&it);
  return out;
}

// --- The used-car entry page

TEST_F(UsedTest, HubTilesByPositionOnlyForTheChoiceLinks) {
  // The names in the first case mean nothing to the page, so BUY and SELL can come only from the
  // links' positions. The last case leaves nothing but rail links, which must not become tiles.
  struct Case {
    std::vector<std::string> choices;
    std::vector<const char*> titles;
  } cases[] = {
      {{"X.HTM", "Y.HTM"}, {"BUY", "SELL"}},  // whatever their names
      {{"HONDA-USED-BUY"}, {"BUY"}},
      {{}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.choices.size());
    // The count passed is that of the choices before the rail was added; it is what tells the page
    // where its own links end. Cursor 0 makes the first choice hot, or a rail link when there are
    // no choices.
    View v = view_of(with_rail(k.choices), k.choices.size(), 0);
    const std::vector<UiItem> got = draw([&](FeCanvas& c) { used_hub(c, v); });
    EXPECT_EQ(find_text(got, "BUY") != nullptr, k.titles.size() >= 1);
    EXPECT_EQ(find_text(got, "SELL") != nullptr, k.titles.size() >= 2);
    for (size_t i = 0; i < k.titles.size(); ++i) {
      const UiItem* title = find_text(got, k.titles[i]);
      ASSERT_NE(title, nullptr);
      // Tile i from X 300 + 786 i, its title 44 in; the first is hot and lifted 12.
      EXPECT_FLOAT_EQ(title->x0, 300 + 786 * float(i) + 44);
      EXPECT_FLOAT_EQ(title->y0, (i == 0 ? 256 : 268) + 400.0f);
      EXPECT_FLOAT_EQ(title->size, 64);
    }
  }
}

// --- The used-car list

TEST_F(UsedTest, ARowMakesACarFromItsNameAndTheDigitsRightOf440) {
  // The row is captured first and the frame ended before the page is drawn, because used_list
  // works from captured text. Credits of 9,000,000 cover the price, so it keeps the plain price
  // ink rather than red.
  car_row(100, "HONDA NSX", "8,000,000 Cr");
  end_frame();
  set_credits(9000000);
  const std::vector<UiItem> got = list(used_buy());
  const UiItem* name = find_text_at(got, "HONDA NSX", 370);
  ASSERT_NE(name, nullptr);
  EXPECT_FLOAT_EQ(name->y0, 306 + 25);  // one car: 50 high
  const UiItem* price = find_text(got, "8,000,000 Cr.");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->mode, kFeRight);
  // For a right-aligned text x0 is the right edge, so prices of different lengths line up at 1200.
  EXPECT_FLOAT_EQ(price->x0, 1200);
  EXPECT_EQ(price->colour, kPriceInk);
  EXPECT_EQ(find_text(got, "No used cars today."), nullptr);
}

TEST_F(UsedTest, OnlyRowsWithANameAndDigitsAreCars) {
  // The car flag is the expected verdict. "Day" and "Days" differ by one letter, so the day line
  // has to be told by its whole word: a test on its first letters would drop a car whose name
  // starts the same way.
  struct Case {
    const char *name, *right;
    bool car;
  } cases[] = {
      {"Day", "12", false},     // the list's day line
      {"Days", "12", true},     // begins so, but is a name
      {"USED CARS", "", false}, // a heading left of 440 alone
      {"HONDA NSX", "Cr", false},  // no digit right of 440
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case is a frame of its own. If the "Days" row stayed, the heading case after it would
    // still find a car and the page would not say that there are none.
    fe_frame_done();
    car_row(100, k.name, k.right);
    end_frame();
    const std::vector<UiItem> got = list(used_buy());
    // Both outcomes are checked from the one flag: a car gives its name at the row's text position
    // and no empty-list message, and a rejected row gives the reverse.
    EXPECT_EQ(find_text_at(got, k.name, 370) != nullptr, k.car);
    EXPECT_EQ(find_text(got, "No used cars today.") == nullptr, k.car);
  }
}

TEST_F(UsedTest, RowsShareTheListsHeightUpToSixteen) {
  // A row is 590 / n - 4 high with 4 between rows, but at most 50: five cars would get 114 and are
  // held to 50, twelve get 45.17 and fill the 590. With 17 the height still comes from 17, about
  // 30.7, although 16 rows are drawn, so the last place stays empty.
  struct Case {
    int cars;
    float h;
    size_t drawn;
  } cases[] = {{5, 50, 5}, {12, 590.0f / 12 - 4, 12}, {17, 590.0f / 17 - 4, 16}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cars);
    fe_frame_done();
    // Rows 20 apart keep the 10-high runs from sharing a line; the seventeenth starts at y 340.
    for (int i = 0; i < k.cars; ++i) car_row(20 + 20 * i, "CAR " + std::to_string(i), "1000");
    end_frame();
    const std::vector<UiItem> got = list(used_buy());
    const std::vector<const UiItem*> names = texts_at(got, 370);
    // The assertion on the count stops the test before the loop, whose expected places mean
    // nothing if a row is missing or extra. The y0 compared below is the middle of the row, hence
    // the h / 2.
    ASSERT_EQ(names.size(), k.drawn);
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_NEAR(names[i]->y0, 306 + float(i) * (k.h + 4) + k.h / 2, 1e-3) << i;
  }
  // Ties the formula in the table to the figure worked by hand: 590 / 12 is 49.17, less the gap of
  // 4.
  EXPECT_NEAR(590.0f / 12 - 4, 45.17f, 0.005f);
}

// The rows lie at y 100, 120 and 140 and are 10 high, so their middles are 105, 125 and 145. A box
// belongs to the row whose middle is less than 10 from its own: 118 to 132 has its middle at 125,
// which is row 1.
TEST_F(UsedTest, TheWidestFlatBoxOverARowHighlightsItsCar) {
  struct Box {
    float x0, y0, x1, y1;
  };
  // The last three boxes each miss by one property. One is 299 wide where 400 is enough, one is 41
  // high, and one has its middle at 135, exactly 10 from rows 1 and 2, so neither takes it.
  struct Case {
    const char* what;
    std::vector<Box> boxes;
    int hot;  // -1 none
  } cases[] = {
      {"two equal boxes: the first", {{20, 118, 420, 132}, {20, 138, 420, 152}}, 1},
      {"a wider later box wins", {{20, 118, 420, 132}, {20, 138, 520, 152}}, 2},
      {"too narrow", {{20, 118, 319, 132}}, -1},
      {"too high", {{20, 100, 420, 141}}, -1},
      {"10 from the row is not within", {{20, 125, 420, 145}}, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fe_frame_done();
    for (int i = 0; i < 3; ++i) car_row(100 + 20 * i, "CAR " + std::to_string(i), "1000");
    // Colour and flag are the same for every box, so shape, place and order alone decide the
    // winner.
    for (const Box& b : k.boxes) fe_note_box(b.x0, b.y0, b.x1, b.y1, 0x808080, false);
    end_frame();
    const std::vector<UiItem> got = list(used_buy());
    // All three rows are looked at, not just the hot one: a highlighted name moves 14 to the
    // right, from 370 to 384, and the others must stay where they were.
    for (int i = 0; i < 3; ++i) {
      const std::string name = "CAR " + std::to_string(i);
      EXPECT_NE(find_text_at(got, name, i == k.hot ? 384 : 370), nullptr) << name;
    }
    // The side panel describes the highlighted car.
    EXPECT_EQ(find_text_at(got, "PRICE", 1330) != nullptr, k.hot >= 0);
    if (k.hot >= 0) {
      EXPECT_NE(find_text_at(got, "CAR " + std::to_string(k.hot), 1330), nullptr);
    }
  }
}

// Two things are kept apart here: the captured box decides which car is highlighted and shifted,
// while the cursor decides whether the row is lit. Moving to the rail keeps the shift but returns
// the name to white and the price to its usual ink.
TEST_F(UsedTest, TheHighlightIsLitOnlyWithTheCursorOnTheList) {
  car_row(100, "HONDA NSX", "8,000,000");
  fe_note_box(20, 98, 420, 112, 0x808080, false);
  end_frame();
  set_credits(8000000);  // exactly the price: not red
  for (int current : {0, 1}) {
    SCOPED_TRACE(current);
    const std::vector<UiItem> got = list(used_buy(current));  // 1: the rail's EXIT
    const UiItem* name = find_text_at(got, "HONDA NSX", 384);  // shifted either way
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->colour, current == 0 ? kDarkInk : 0xffffffffu);
    const UiItem* price = find_text_at(got, "8,000,000 Cr.", 1200);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->colour, current == 0 ? kDarkInk : kPriceInk);
  }
}

// One credit short is enough for red, where the test before showed that an equal price is not.
// 12,345,678,901 does not fit 32 bits and must stop at the largest value; wrapped, it would read
// 3,755,744,309, a believable but false price.
TEST_F(UsedTest, APriceAboveTheCreditsIsRedAndHugeOnesSaturate) {
  car_row(100, "HONDA NSX", "8,000,001");
  car_row(120, "ACURA NSX", "12345678901");
  end_frame();
  set_credits(8000000);
  const std::vector<UiItem> got = list(used_buy());
  for (const char* s : {"8,000,001 Cr.", "4,294,967,295 Cr."}) {
    const UiItem* price = find_text(got, s);
    ASSERT_NE(price, nullptr) << s;
    EXPECT_EQ(price->colour, kRedInk) << s;
  }
}

// Nothing is captured, so there is no car for the side panel to describe. PRICE must then be
// absent rather than shown for a car that does not exist, while the credits do not depend on a car
// and stay.
TEST_F(UsedTest, NoCarsSayNoneTodayAndShowOnlyTheCredits) {
  set_credits(1234);
  const std::vector<UiItem> got = list(used_buy());
  const UiItem* none = find_text_at(got, "No used cars today.", 340);
  ASSERT_NE(none, nullptr);
  EXPECT_FLOAT_EQ(none->y0, 356);
  EXPECT_NE(find_text_at(got, "YOUR CREDITS", 1330), nullptr);
  EXPECT_NE(find_text(got, "1,234 Cr."), nullptr);
  EXPECT_EQ(find_text_at(got, "PRICE", 1330), nullptr);
}

// --- The specification sheet

TEST_F(UsedTest, SpecRowsFillTheLeftColumnFirst) {
  // Five rows split three and two, the left column taking the odd one. Rows are 40 apart from 412
  // in both columns, so WEIGHT, the fourth, starts again at the top of the right column at x 1082.
  const char* const labels[5] = {"ENGINE", "POWER", "TORQUE", "WEIGHT", "LENGTH"};
  for (int i = 0; i < 5; ++i) {
    run(labels[i], 90, 100 + 20 * i, 150, 110 + 20 * i);
    // The value shares its label's y, which is what pairs the two into one row.
    run("V", 300, 100 + 20 * i, 310, 110 + 20 * i);
  }
  end_frame();
  // Car 3 of the synthetic data is the one shown; the heading takes its name from there and not
  // from the captured text.
  sh(kShownCar + kCarNodeCar, 3);
  View v = view_of(with_rail({}), 0, -1);
  v.sub = 1;
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_spec(c, v); });
  const float want[5][2] = {{340, 412}, {340, 452}, {340, 492}, {1082, 412}, {1082, 452}};
  for (int i = 0; i < 5; ++i) {
    const UiItem* label = find_text(got, labels[i]);
    ASSERT_NE(label, nullptr) << labels[i];
    EXPECT_FLOAT_EQ(label->x0, want[i][0]) << labels[i];
    EXPECT_FLOAT_EQ(label->y0, want[i][1]) << labels[i];
  }
  // Each column is 702 wide and its values end at its right edge, 1042 or 1784. The two counts are
  // added because this check is about five values in total; which column a row is in was settled
  // by the labels.
  EXPECT_EQ(texts_at(got, 340 + 702).size() + texts_at(got, 1082 + 702).size(), 5u);  // the values, right-aligned
  // The car's heading, and its name as the title.
  EXPECT_NE(find_text_at(got, "SKYLINE GT-R", 460), nullptr);
}

TEST_F(UsedTest, ASpecHeadingIsALabelWithItsUnderline) {
  // With no run to its right the text has no value, and the row becomes a heading with a line
  // under it.
  run("DIMENSIONS", 90, 100, 200, 110);
  end_frame();
  View v = view_of(with_rail({}), 0, -1);
  v.sub = 1;
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_spec(c, v); });
  ASSERT_NE(find_text_at(got, "DIMENSIONS", 340), nullptr);
  // Any item that is not text may serve as the underline; ink, left end, right end and height
  // identify it. It lies at 432, 20 below the label's middle at 412, and spans the column from 340
  // to 1042.
  bool underline = false;
  for (const UiItem& it : got)
    underline |= it.kind != UiItem::kText && it.colour == 0x1affffffu && std::fabs(it.x0 - 340) < 1e-3f &&
                 std::fabs(it.y0 - 432) < 1e-3f && std::fabs(it.x1 - 1042) < 1e-3f;
  EXPECT_TRUE(underline);
}

TEST_F(UsedTest, SpecPagingNeedsItsLinkAndLabelsThePage) {
  // Page 1 needs the link to page 2 before it says there are two pages, so without it neither
  // label nor button appears. Page 2 proves by itself that there are two, and keeps its label even
  // when the link back is missing.
  struct Case {
    int sub;
    std::vector<std::string> links;
    int current;
    const char* label;   // null: none
    const char* button;  // null: none
    bool lit;
  } cases[] = {
      {1, {"CARSPEC_2"}, 0, "PAGE 1 / 2", "NEXT PAGE  >", true},
      {1, {"CARSPEC_2"}, 1, "PAGE 1 / 2", "NEXT PAGE  >", false},
      {2, {"CARSPEC_1"}, 1, "PAGE 2 / 2", "<  FIRST PAGE", false},
      {2, {"OTHER"}, 0, "PAGE 2 / 2", nullptr, false},
      {1, {"OTHER"}, 0, nullptr, nullptr, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sub);
    // The paging link comes first, so current 0 puts the cursor on it and 1 on the rail behind it.
    View v = view_of(with_rail(k.links), k.links.size(), k.current);
    v.sub = k.sub;
    const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_spec(c, v); });
    for (const char* s : {"PAGE 1 / 2", "PAGE 2 / 2"})
      EXPECT_EQ(find_text_at(got, s, 340) != nullptr, k.label && std::string(k.label) == s) << s;
    // Both button texts are looked for in each case, so a button for the wrong direction fails as
    // well as a missing one.
    for (const char* s : {"NEXT PAGE  >", "<  FIRST PAGE"}) {
      const UiItem* b = find_text(got, s);
      EXPECT_EQ(b != nullptr, k.button && std::string(k.button) == s) << s;
      if (b) {
        EXPECT_EQ(b->colour, k.lit ? kDarkInk : 0xffffffffu);
      }
    }
  }
}

// --- The description page

// Runs `body` in a child process with carinfo.txt holding `file` where the
// program reads it (once a run); the child's failures are its stderr.
void with_car_texts(const char* file, const std::function<std::string()>& body) {
  // The path is worked out in the parent because both processes use it: the child to write the
  // file, the parent to clear it up.
  const std::string path = car_text_path(render_module_dir());
  // The program keeps what it read for the rest of the run, so a second text file in this process
  // would go unseen. A child process starts with nothing read. Its own expectations would not
  // reach the parent, so body returns its failures as a string, and an empty string becomes exit
  // code 0.
  EXPECT_EXIT(
      {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(file, f);
        std::fclose(f);
        const std::string failed = body();
        std::filesystem::remove(path);
        std::fputs(failed.c_str(), stderr);
        std::exit(failed.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Removes the file again in case the child ended before its own removal. The error_code overload
  // keeps the usual case, a file already gone, from throwing.
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

TEST_F(UsedTest, DescriptionTitlesFiguresAndTwoColumns) {
  // The car's name in mixed case, so the upper-casing shows.
  home_kit::plant_catalogue("Skyline GT-R", "V-spec II");
  sh(kCar3 + kCataloguePower, 280);
  // 3,152.6 is expected as 3,152, so the page cuts the fraction off; rounding would give 3,153.
  // The power figure, 276.17, would not tell the two apart.
  sh(kCar3 + kCatalogueWeight, 1430);
  sh(kShownCar + kCarNodeCar, 3);
  with_car_texts(
      "[CIONE]\ntitle=Skyline story\np=Short one.\np=Short two.\n"
      "[CITHREE]\ntitle=\nsub=First\nsub=Second\nsub=Third\np=Short one.\np=Short two.\n"
      "[CILONG]\ntitle=Long\n",
      [&]() {
        std::string failed;
        // Collects failures instead of asserting, since this runs in the child process and only
        // the returned string counts.
        const auto need = [&](bool ok, const std::string& what) {
          if (!ok) failed += what + "\n";
        };
        // A text must match in place and size at once. Its y is the middle of the line, so a
        // 22-high line whose top is at 634 is expected at 634 + 11.
        const auto at = [&](const std::vector<UiItem>& got, const std::string& s, float x, float y, float size) {
          const UiItem* t = find_text_at(got, s, x);
          need(t && std::fabs(t->y0 - y) < 1e-3f && std::fabs(t->size - size) < 1e-3f,
               s + " at " + std::to_string(x) + ", " + std::to_string(y));
        };
        View v = view_of({"INFO_BACK"}, 1, 0);
        v.maker = &kMakers[1];
        // The page's name picks the section of the text file, here [CIONE].
        v.page.name = "CIONE";
        std::vector<UiItem> got = draw([&](FeCanvas& c) { car_desc(c, v); });
        need(find_text(got, "SKYLINE STORY") != nullptr, "the file's title, upper-cased");
        at(got, "276 HP", 1788, 442, 22);  // 280 x 0.98632 = 276.17
        at(got, "3,152 lb", 1788, 484, 22);  // 1,430 x 2.20462 = 3,152.6
        // Two one-line paragraphs at 22: L 35.2, K 14.08, H 98.56; the
        // second starts the right column, as 49.28 >= 49.28 - 17.6.
        at(got, "Short one.", 344, 634 + 11, 22);
        at(got, "Short two.", 1090, 634 + 11, 22);
        // The second section has an empty title, which falls back to the car's name, and three sub
        // lines. Those take 36 each, so the third is 72 down and the paragraphs begin 108 lower
        // than before, at 742.
        v.page.name = "CITHREE";
        got = draw([&](FeCanvas& c) { car_desc(c, v); });
        need(find_text(got, "SKYLINE GT-R") != nullptr, "the car's name for an empty title");
        at(got, "Third", 344, 634 + 72, 22);
        at(got, "Short one.", 344, 634 + 108 + 11, 22);
        at(got, "Short two.", 1090, 634 + 108 + 11, 22);
        bool divider = false;
        for (const UiItem& it : got)
          divider |= it.colour == 0x18ffffffu && std::fabs(it.y0 - (742 - 10)) < 1e-3f;
        need(divider, "the divider from A - 10");
        return failed;
      });
}

TEST_F(UsedTest, ADescriptionTooLongForFifteenIsSetAtFourteen) {
  // At 15 the room of 296 holds H / 2 + L for at most 22 lines; at 15 a line
  // holds 76 characters of the 0.6-wide test face, and two paragraphs of
  // 200 words of four letters (999 bytes, within a line's 1,024) make 28.
  std::string para;
  // 200 words of four letters and 199 spaces make the 999 bytes. Fifteen words with their spaces
  // take 74 of a line's 76 characters, so a paragraph needs 14 lines and the two need 28, more
  // than the 22 that fit at 15.
  for (int i = 0; i < 200; ++i) para += i ? " word" : "word";
  const std::string file = "[CILONG]\ntitle=Long\np=" + para + "\np=" + para + "\n";
  with_car_texts(file.c_str(), [&]() {
    View v = view_of({"INFO_BACK"}, 1, 0);
    v.page.name = "CILONG";
    const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_desc(c, v); });
    size_t lines = 0;
    std::string failed;
    for (const UiItem& it : got)
      if (it.kind == UiItem::kText && it.text.rfind("word", 0) == 0) {
        ++lines;
        // Assigned, not appended, so that dozens of wrong lines give one message.
        if (it.size != 14) failed = "a line not at 14\n";
      }
    // Without this a page that drew no paragraph at all would pass, as the loop above would have
    // nothing to object to.
    if (lines == 0) failed += "no lines\n";
    return failed;
  });
}

TEST_F(UsedTest, ADescriptionLongerThanThePanelStopsAtItsFootInBothColumns) {
  // The most a section holds: 16 paragraphs of 1,024 bytes, about 2,600
  // lines at 14; the panel's two columns hold a few dozen.
  std::string file = "[CIMOST]\ntitle=Most\n";
  // Each paragraph grows by whole words to exactly 1,024 bytes: 205 words and 204 spaces.
  for (int k = 0; k < 16; ++k) {
    std::string para;
    while (para.size() + 5 <= 1024) para += para.empty() ? "word" : " word";
    file += "p=" + para + "\n";
  }
  with_car_texts(file.c_str(), [&]() {
    View v = view_of({"INFO_BACK"}, 1, 0);
    v.page.name = "CIMOST";
    std::string failed;
    // The child process lives through both frames, so what the first one laid out is there for the
    // second, which must stop at the same line.
    for (int frame = 0; frame < 2; ++frame) {  // the second frame from the kept layout
      const std::vector<UiItem> got = draw([&](FeCanvas& c) { car_desc(c, v); });
      size_t left = 0, right = 0;
      for (const UiItem& it : got) {
        if (it.kind != UiItem::kText || it.text.rfind("word", 0) != 0) continue;
        // y0 is the line's middle, so half the size is added to get its lower edge: the 14th line,
        // at 941.2, ends at 948.2, inside the foot at 960.
        if (it.y0 + it.size / 2 > 960 + 1e-3f) failed += "a line past the panel's foot at " + std::to_string(it.y0) + "\n";
        (it.x0 < 1000 ? left : right)++;
      }
      // At 14 a line holds 16 words (79 of 82 characters), so a paragraph
      // makes 13 lines; from 641, 22.4 apart and 8.96 more after the first
      // paragraph, the 14th line is at 941.2 and the 15th would reach 970.6.
      if (left != 14 || right != 14)
        failed += "columns of " + std::to_string(left) + " and " + std::to_string(right) + " lines\n";
    }
    return failed;
  });
}

// --- The buy dialogs

View buy_page(std::vector<std::string> links, int current) {
  // All the links count as the page's own, because a dialog is given no rail; current is then
  // directly the index of the action under the cursor.
  View v = view_of(links, links.size(), current);
  v.maker = &kMakers[1];
  return v;
}

TEST_F(UsedTest, BuyConfirmShowsTheCreditsAfterUnlessShort) {
  sh(kShownCar + kCarNodeCar, 3);
  // The shown price differs from car 3's list price of 2,500,000, so the figures below also prove
  // that the shown one is used when there is one.
  g_info_price = 2000000;
  // Equal credits still buy the car and leave 0. One credit less would make the unsigned
  // difference wrap to 4,294,967,295, so the dialog shows the credits themselves under another
  // label.
  struct Case {
    uint32_t credits;
    const char *label, *value;
  } cases[] = {
      {2000000, "CREDITS AFTER", "0 Cr."},
      {1999999, "YOUR CREDITS", "1,999,999 Cr."},
      {2500000, "CREDITS AFTER", "500,000 Cr."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.credits);
    set_credits(k.credits);
    const std::vector<UiItem> got =
        draw([&](FeCanvas& c) { buy_dialog(c, buy_page({"BUY_OK", "CANCEL"}, 0), false, false); });
    const UiItem* label = find_text_at(got, k.label, 720);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->y0, 648);
    EXPECT_NE(find_text(got, k.value), nullptr);
    EXPECT_NE(find_text(got, "2,000,000 Cr."), nullptr);  // PRICE
    EXPECT_NE(find_text(got, "YES"), nullptr);
    EXPECT_NE(find_text(got, "NO"), nullptr);
  }
}

TEST_F(UsedTest, BuyDialogsTakeTheListPriceWithoutTheShownOne) {
  sh(kShownCar + kCarNodeCar, 3);
  // A shown price of 0 stands for none, and the dialog falls back to car 3's list price.
  g_info_price = 0;
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { buy_dialog(c, buy_page({"BUY_OK"}, 0), false, false); });
  EXPECT_NE(find_text(got, "2,500,000 Cr."), nullptr);
}

TEST_F(UsedTest, BoughtAndPoorDialogsHaveOneOkAndTheirMessage) {
  sh(kShownCar + kCarNodeCar, 3);
  set_credits(100);
  // The last case sets both flags, and its expected texts are those of the refusal. The two
  // dialogs also wait for different links, so the button must follow the right one to light up.
  struct Case {
    bool bought, poor;
    const char *heading, *message, *link;
    uint32_t ink;
    float message_y;
  } cases[] = {
      {true, false, "WELCOME TO YOUR GARAGE", "It is now the car you drive. Find it under My Home  /  Garage.", "OK",
       0xff78d250u, 660},
      {false, true, "YOU CANNOT AFFORD IT YET", "Win prize money in the races, then come back for it.", "POOR_OK",
       kRedInk, 702},
      {true, true, "YOU CANNOT AFFORD IT YET", "Win prize money in the races, then come back for it.", "POOR_OK",
       kRedInk, 702},  // poor over bought
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.heading);
    // The heading, message and button must be the same wherever the cursor is; only the glow may
    // change when it moves to OTHER.
    for (int current : {0, 1}) {
      const std::vector<UiItem> got = draw(
          [&](FeCanvas& c) { buy_dialog(c, buy_page({k.link, "OTHER"}, current), k.bought, k.poor); });
      const UiItem* heading = find_text_at(got, k.heading, 720);
      ASSERT_NE(heading, nullptr);
      EXPECT_EQ(heading->colour, k.ink);
      const UiItem* message = find_text_at(got, k.message, 720);
      ASSERT_NE(message, nullptr);
      EXPECT_FLOAT_EQ(message->y0, k.message_y);
      EXPECT_EQ(find_text(got, "YES"), nullptr);
      const UiItem* ok = find_text(got, "OK");
      ASSERT_NE(ok, nullptr);
      EXPECT_FLOAT_EQ(ok->x0, 1140 + 28);
      // The lit action's glow, only with the cursor on its link.
      bool glow = false;
      for (const UiItem& it : got) glow |= it.colour == 0x501c70ffu;
      EXPECT_EQ(glow, current == 0);
    }
  }
}

// --- The trade-in page

TEST_F(UsedTest, TheOfferJoinsTheDigitsOfTheWindowsRowsAndIsKept) {
  g_sell_car = fe_ta_car(3);
  set_credits(1000);
  // The offer is split over two rows, 12 above 500, and their digits are joined from top to bottom
  // into 12500. The letters of "Cr" are passed over.
  run("12", 400, 330, 420, 340);
  run("500 Cr", 400, 360, 460, 370);
  run("99", 200, 330, 220, 340);  // left of the window
  end_frame();
  View v = view_of(with_rail({"USED_SELL"}), 1, 0);
  std::vector<UiItem> got = draw([&](FeCanvas& c) { sell_page(c, v); });
  // The global is checked as well as the drawing, because it is what carries the offer into later
  // frames. With 1,000 credits the sum shown is 13,500.
  EXPECT_EQ(g_sell_price, 12500u);
  EXPECT_NE(find_text_at(got, "12,500 Cr.", 1304), nullptr);
  EXPECT_NE(find_text(got, "13,500 Cr."), nullptr);  // CREDITS AFTER
  EXPECT_NE(find_text(got, "Sell this car to the dealer"), nullptr);
  // A frame without the offer keeps it.
  fe_frame_done();
  end_frame();
  got = draw([&](FeCanvas& c) { sell_page(c, v); });
  EXPECT_EQ(g_sell_price, 12500u);
  EXPECT_NE(find_text_at(got, "12,500 Cr.", 1304), nullptr);
}

TEST_F(UsedTest, CreditsAfterASaleNeverWrap) {
  g_sell_car = fe_ta_car(3);
  // Set directly, with no captured offer; the page keeps it because nothing in the frame replaces
  // it.
  g_sell_price = 100;
  // 4,294,967,280 plus 100 passes the 32-bit limit and would wrap to 84, so the sum is held at
  // 4,294,967,295.
  set_credits(0xfffffff0u);
  View v = view_of(with_rail({"USED_SELL"}), 1, 0);
  const std::vector<UiItem> got = draw([&](FeCanvas& c) { sell_page(c, v); });
  EXPECT_NE(find_text(got, "4,294,967,295 Cr."), nullptr);
  EXPECT_EQ(find_text(got, "84 Cr."), nullptr);  // the wrapped sum
}

// The size is chosen for the longer of the two sentences and used for both, so the text does not
// change size with the garage. Its 39 characters at 0.6 x 20 take 468; at 21 they would take
// 491.4, more than the 480 there is.
TEST_F(UsedTest, NoCarInUseSaysWhyAtOneSize) {
  struct Case {
    int garage;
    const char* sentence;
  } cases[] = {{2, "Choose a car in your garage to sell it."}, {0, "Your garage is empty."}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.garage);
    g_sell_car = FeTaCar{};
    // No car in use but a garage count of 2 or 0: the count alone selects the sentence.
    g_sell_car.garage_count = k.garage;
    View v = view_of(with_rail({"OTHER"}), 1, 0);  // no USED_SELL: no SELL action
    const std::vector<UiItem> got = draw([&](FeCanvas& c) { sell_page(c, v); });
    EXPECT_NE(find_text_at(got, "NO CAR IN USE", 1304), nullptr);
    const UiItem* s = find_text_at(got, k.sentence, 1304);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->size, 20);  // the longer sentence's 468 fits 480
    EXPECT_NE(find_text_at(got, "YOUR CREDITS", 1304), nullptr);
    EXPECT_EQ(find_text(got, "SELL"), nullptr);
    EXPECT_EQ(find_text(got, "PRICE OFFERED FOR YOUR CAR"), nullptr);
  }
}

// --- Bad input

TEST_F(UsedTest, ManyBoxesLongDigitsAndNoCarDrawLess) {
  // A fixed seed, so that a failure comes back on the next run.
  uint32_t seed = 12345;
  const auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, float((seed >> 8) % 1000); };
  // The corners are drawn independently, so many boxes are inverted and some begin left of or
  // above the screen.
  for (int i = 0; i < 256; ++i) fe_note_box(next() - 200, next() - 200, next(), next(), 0x808080, false);
  car_row(100, "HONDA NSX", "1234567890123456789012345678901234567890");
  run("1234567890123456789012345678901234567890", 380, 330, 620, 340);
  end_frame();
  g_sell_car = FeTaCar{};
  sh(kShownCar + kCarNodeCar, 0xffff);  // no such car
  // 41 links is the most the page reader hands over, and the cursor is on the last of them.
  View v = view_of(std::vector<std::string>(41, "OK"), 41, 40);
  for (const auto& f : std::vector<std::function<void(FeCanvas&)>>{
           [&](FeCanvas& c) { used_hub(c, v); }, [&](FeCanvas& c) { used_list(c, v); },
           [&](FeCanvas& c) { car_spec(c, v); }, [&](FeCanvas& c) { car_desc(c, v); },
           [&](FeCanvas& c) { buy_dialog(c, v, false, false); }, [&](FeCanvas& c) { buy_dialog(c, v, true, false); },
           [&](FeCanvas& c) { sell_page(c, v); }}) {
    // What the pages show is not judged here, just that they return and give no infinite or
    // undefined coordinate.
    const std::vector<UiItem> got = draw(f);
    EXPECT_TRUE(all_finite(got));
  }
  // The 40-digit offer was read by sell_page in the loop above, even with no car in use, and stops
  // at the largest 32-bit value.
  EXPECT_EQ(g_sell_price, 4294967295u);
}

}  // namespace

// The game's text runs of a frame as lines (captured through the front
// end's notes, synthetic runs), and a page's items laid out as cells; the
// cells' figures are worked out by hand from the layout's rules.
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_race_pages.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

#include <string>
#include <vector>

namespace {

using namespace ta_race;

struct TextRun {
  const char* text;
  int x0, y0, x1, y1;
};

class RaceRowsTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    fe_kit::make_resident("", nullptr);
    fe_frame_done();
    fe_frame_done();
  }
  void TearDown() override { fe_kit::forget_screens(); }
  // The frame's runs, captured in this order, as rows().
  static std::vector<Row> lines(const std::vector<TextRun>& runs) {
    for (const TextRun& r : runs) fe_note_string(r.text, r.x0, r.y0, r.x1, r.y1, r.y1 - r.y0, 0xffffff);
    fe_kit::next_frame();
    fe_frame_done();
    return rows();
  }
  static std::vector<std::string> texts(const std::vector<Row>& rs) {
    std::vector<std::string> out;
    for (const Row& r : rs) out.push_back(r.text);
    return out;
  }
};

using Strings = std::vector<std::string>;

TEST_F(RaceRowsTest, RunsOfALineJoinWithASpaceOverAGapOfMoreThanThree) {
  std::vector<Row> r = lines({{"PRICE", 100, 50, 130, 60}, {"1200", 140, 50, 160, 60}});
  ASSERT_EQ(texts(r), (Strings{"PRICE 1200"}));
  EXPECT_EQ(r[0].y, 55.0f);
  EXPECT_EQ(r[0].x0, 100.0f);
  EXPECT_EQ(r[0].x1, 160.0f);
  EXPECT_EQ(texts(lines({{"12", 100, 50, 130, 60}, {"00", 132, 50, 150, 60}})), (Strings{"1200"}));
  EXPECT_EQ(texts(lines({{"A", 100, 50, 130, 60}, {"B", 133, 50, 150, 60}})), (Strings{"AB"}));
  EXPECT_EQ(texts(lines({{"A", 100, 50, 130, 60}, {"B", 134, 50, 150, 60}})), (Strings{"A B"}));
  EXPECT_EQ(texts(lines({{"A", 100, 50, 130, 60}, {"B", 110, 50, 150, 60}})), (Strings{"AB"}));  // overlapping
}

TEST_F(RaceRowsTest, APointOrCommaJoinsOnlyCloseToTheLinesEnd) {
  std::vector<Row> r = lines({{"1", 100, 50, 130, 60}, {".", 129, 50, 131, 60}, {"5", 131, 50, 140, 60}});
  EXPECT_EQ(texts(r), (Strings{"1.5"}));
  r = lines({{"1", 100, 50, 130, 60}, {",", 127, 50, 135, 60}});
  ASSERT_EQ(texts(r), (Strings{"1"}));  // dropped,
  EXPECT_EQ(r[0].x1, 135.0f);           // yet the line reaches its end
  EXPECT_EQ(texts(lines({{"1", 100, 50, 130, 60}, {".", 128, 50, 131, 60}})), (Strings{"1."}));
  EXPECT_EQ(texts(lines({{"1", 100, 50, 130, 60}, {".", 150, 50, 152, 60}})), (Strings{"1."}));  // no space
}

TEST_F(RaceRowsTest, CentresFourApartAreOneLineFiveApartTwo) {
  EXPECT_EQ(texts(lines({{"A", 100, 50, 110, 60}, {"B", 112, 54, 120, 64}})), (Strings{"AB"}));
  EXPECT_EQ(texts(lines({{"A", 100, 50, 110, 60}, {"B", 112, 55, 120, 65}})), (Strings{"A", "B"}));
}

TEST_F(RaceRowsTest, ColumnsFortyApartAreTwoLinesLeftFirst) {
  std::vector<Row> r = lines({{"RIGHT", 190, 50, 230, 60}, {"LEFT", 100, 50, 150, 60}});
  ASSERT_EQ(texts(r), (Strings{"LEFT", "RIGHT"}));
  EXPECT_EQ(r[0].y, r[1].y);
  EXPECT_EQ(texts(lines({{"RIGHT", 189, 50, 230, 60}, {"LEFT", 100, 50, 150, 60}})), (Strings{"LEFT RIGHT"}));
}

TEST_F(RaceRowsTest, LinesTopToBottomAndThePagesFootLeftOut) {
  const std::vector<Row> r = lines({{"FOOT", 100, 392, 200, 401},
                                    {"THIRD", 100, 300, 200, 310},
                                    {"LAST", 100, 390, 200, 400},
                                    {"FIRST", 100, 20, 200, 30},
                                    {"SECOND", 100, 120, 200, 130}});
  EXPECT_EQ(texts(r), (Strings{"FIRST", "SECOND", "THIRD", "LAST"}));
  EXPECT_TRUE(lines({}).empty());
}

// Links: 0 to 2 a row of three (centres y 120, x 130, 230, 330), 3 and 4 a
// row of two (y 200, x 180, 280), 5 the rail's round button, 6 after it.
FeTaPage grid_page() {
  FeTaPage p;
  p.links = {{false, 100, 100, 160, 140, "A"}, {false, 200, 110, 260, 130, "B"}, {false, 300, 95, 360, 145, "C"},
             {false, 150, 180, 210, 220, "D"}, {false, 250, 170, 310, 230, "E"}, {true, 5, 70, 45, 110, "EXIT"},
             {false, 400, 400, 440, 420, "AFTER"}};
  p.order = {4, 0, 3, 2, 1, 5, 6};
  return p;
}

struct Cell {
  int link;
  float x0, y0, x1, y1;
};
void expect_cells(const std::vector<Placed>& got, const std::vector<Cell>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].link, want[i].link);
    EXPECT_FLOAT_EQ(got[i].x0, want[i].x0);
    EXPECT_FLOAT_EQ(got[i].y0, want[i].y0);
    EXPECT_FLOAT_EQ(got[i].x1, want[i].x1);
    EXPECT_FLOAT_EQ(got[i].y1, want[i].y1);
  }
}

TEST_F(RaceRowsTest, ThreeAndTwoCellsCentredInTheirRowsAndTheBlock) {
  // H 664: gap 28; rows (664 - 28) / 2 = 318 high, columns (1000 - 56) / 3
  // wide; cells capped at 200 x 100. Block top (664 - 228) / 2 = 218; row 1
  // from (1000 - 656) / 2 = 172, row 2 (346 down) from (1000 - 428) / 2 = 286.
  expect_cells(place(grid_page(), 0, 0, 1000, 664, 200, 100),
               {{0, 172, 218, 372, 318}, {1, 400, 218, 600, 318}, {2, 628, 218, 828, 318},
                {3, 286, 346, 486, 446}, {4, 514, 346, 714, 446}});
}

TEST_F(RaceRowsTest, UncappedCellsFillTheRectangle) {
  // Offset rectangle (50, 10)-(1050, 674); cells 944 / 3 x 318, gap 28.
  const float w = 944.0f / 3;
  expect_cells(place(grid_page(), 50, 10, 1050, 674, 1e9f, 1e9f),
               {{0, 50, 10, 50 + w, 328},
                {1, 50 + w + 28, 10, 50 + 2 * w + 28, 328},
                {2, 50 + 2 * w + 56, 10, 50 + 3 * w + 56, 328},
                {3, 50 + (1000 - (2 * w + 28)) / 2, 356, 50 + (1000 - (2 * w + 28)) / 2 + w, 674},
                {4, 50 + (1000 - (2 * w + 28)) / 2 + w + 28, 356, 50 + (1000 - (2 * w + 28)) / 2 + 2 * w + 28, 674}});
}

TEST_F(RaceRowsTest, CentresFortyApartAreOneRow) {
  FeTaPage p;
  p.links = {{false, 0, 0, 20, 20, "A"}, {false, 100, 40, 120, 60, "B"}, {false, 200, 41, 220, 61, "C"}};
  p.order = {2, 1, 0};
  // A (cy 10) and B (cy 50) one row, C (cy 51) the next. H 332: gap 14;
  // rows (332 - 14) / 2 = 159, cells 100 x 50; block top (332 - 114) / 2 = 109.
  expect_cells(place(p, 0, 0, 500, 332, 100, 50),
               {{0, 143, 109, 243, 159}, {1, 257, 109, 357, 159}, {2, 200, 173, 300, 223}});
}

TEST_F(RaceRowsTest, NoItemsOrTheRailFirstGiveNoCells) {
  FeTaPage p = grid_page();
  p.order = {5, 0, 1};
  EXPECT_TRUE(place(p, 0, 0, 100, 100, 10, 10).empty());
  p.order.clear();
  EXPECT_TRUE(place(p, 0, 0, 100, 100, 10, 10).empty());
  // A circle outside the rail's column is an item like any other.
  p.links[5].x0 = 30;
  p.order = {5};
  EXPECT_EQ(place(p, 0, 0, 100, 100, 10, 10).size(), 1u);
}

}  // namespace

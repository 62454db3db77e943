// The pre-race panels: the digit-sprite and text value drawers with their
// units, the help line and the header, on recorders of the sprite, text
// and draw-mode services. The sprite tables, unit tables, texts and names
// are synthetic: entry j's texture word is 0x1000 + j, so a recorded
// sprite names its entry.
#include "game/tamain/menus/prerace_cells.h"
#include "prerace_panels_test.routines.h"
#include "tests/game/tamain/tamain_kit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSprites = 0x80092378, kBackdrop = 0x800925d8;
constexpr uint32_t kSpriteUnits = 0x8008d91c, kTextUnits = 0x8008d934;
constexpr uint32_t kOt = 0x80124000;
constexpr uint32_t kStrings = 0x80121000;

// The unit tables as the game's data plausibly holds them: kinds 0 to 4
// the five units in order, kind 5 none.
constexpr uint32_t kSpriteCases[6] = {0x80043af0, 0x80043afc, 0x80043b08, 0x80043b14, 0x80043b20, 0x80043b5c};
constexpr uint32_t kTextCases[6] = {0x80043e60, 0x80043e6c, 0x80043e78, 0x80043e84, 0x80043e90, 0x80043ec8};

struct Sprite {
  uint32_t entry;
  int x, y;
  uint32_t table_entry, size, colour;
};

class PreracePanelsTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    for (uint32_t j = 0; j < 30; ++j) {
      sw(kSprites + 16 * j + 8, 0x000E000A);
      sw(kSprites + 16 * j + 12, 0x1000 + j);
      sw(kBackdrop + 16 * j + 8, 0x00080008);
      sw(kBackdrop + 16 * j + 12, 0x2000 + j);
    }
    for (uint32_t k = 0; k < 6; ++k) sw(kSpriteUnits + 4 * k, kSpriteCases[k]), sw(kTextUnits + 4 * k, kTextCases[k]);
  }
  uint32_t str(const std::string& s) {
    const uint32_t at = str_at_;
    put_str(at, s);
    str_at_ += uint32_t(s.size() + 4) & ~3u;
    return at;
  }
  // The digits drawn, left to right, as text ('.' for the point, 'u' for a
  // unit of the main table's entries 12-16).
  std::string drawn() const {
    std::string s;
    for (auto it = sprites_.rbegin(); it != sprites_.rend(); ++it) {
      const uint32_t j = it->table_entry - 0x1000;
      s += j >= 17 && j <= 26 ? char('0' + (j - 17)) : j == 27 ? '.' : 'u';
    }
    return s;
  }
  void digits(int x, int32_t value, int32_t decimals, uint32_t unit, uint32_t brightness = 255) {
    guest_call(tamain_800439d8, {kOt, uint32_t(x), 50, brightness, uint32_t(value), uint32_t(decimals), unit});
  }
  void text(int x, int32_t value, int32_t decimals, uint32_t unit, uint32_t size, uint32_t brightness = 200) {
    guest_call(tamain_80043c78, {kOt, uint32_t(x), 70, uint32_t(value), uint32_t(decimals), unit, brightness, size});
  }

  uint32_t str_at_ = kStrings;
  std::vector<Sprite> sprites_;
  std::vector<std::string> order_;  // 'S' sprite, 'M' draw mode, 'T' text
  std::vector<uint32_t> modes_;
  struct Text {
    uint32_t entry;
    int x, y;
    std::string s;
    uint32_t size, ra;
  };
  std::vector<Text> texts_;
  StandIn sprite_{TA_SLOT(tamain_8007069c), [this](CPU* cpu) {
                    const uint32_t p = cpu->a1();
                    sprites_.push_back({cpu->a0(), int(int16_t(p & 0xFFFF)), int(int16_t(p >> 16)), cpu->a2(),
                                        cpu->a3(), arg<4>(cpu)});
                    order_.push_back("S");
                  }};
  StandIn mode_{TA_SLOT(tamain_8006f570), [this](CPU* cpu) {
                  modes_.push_back(cpu->a1());
                  order_.push_back("M");
                  EXPECT_EQ(cpu->a0(), kOt);
                }};
  StandIn numeric_{TA_SLOT(tamain_80036030), [this](CPU* cpu) {
                     texts_.push_back({cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()),
                                       arg<4>(cpu), cpu->ra()});
                     order_.push_back("T");
                   }};
  StandIn numeric_width_{TA_SLOT(tamain_80035f88), [](CPU* cpu) {
                           ret(cpu, uint32_t(get_str(cpu->a1()).size()) * 7);  // 7 pixels a character
                         }};
};

struct ValueCase {
  int32_t value, decimals;
  const char* text;
};
// Worked from the drawing rules: digits least significant first, the point
// left of the digit that uses up the last decimal, zeros for missing ones.
const ValueCase kValues[] = {{1234, 2, "12.34"}, {5, 2, "0.05"}, {7, -1, "70"}, {0, 0, "0"},
                             {0, 1, "0.0"},      {3, -2, "300"}, {12, 2, "0.12"}, {98765, 0, "98765"}};

TEST_F(PreracePanelsTest, DigitSpritesSpellTheValueRightToLeft) {
  for (const ValueCase& c : kValues) {
    sprites_.clear();
    modes_.clear();
    digits(200, c.value, c.decimals, 6);
    EXPECT_EQ(drawn(), c.text) << c.value << "/" << c.decimals;
    ASSERT_EQ(modes_.size(), 1u);
    EXPECT_EQ(modes_[0], 0x228u);
  }
}

TEST_F(PreracePanelsTest, DigitsStepFourteenPixelsAndThePointSix) {
  digits(200, 1234, 2, 6, 255);
  ASSERT_EQ(sprites_.size(), 5u);
  // 4 at 200, 3 at 186, the point at 172 + 4, 2 at 172 - 6, 1 at 166 - 14.
  const int xs[5] = {200, 186, 176, 166, 152};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(sprites_[i].x, xs[i]) << i;
    EXPECT_EQ(sprites_[i].y, 50);
    EXPECT_EQ(sprites_[i].entry, kOt);
    EXPECT_EQ(sprites_[i].colour, 0x017F7F7Fu);  // grey 255 / 2, modulated
    EXPECT_EQ(sprites_[i].size, 0x000E000Au);
  }
}

TEST_F(PreracePanelsTest, AUnitIsDrawnAtTheRightAndTheDigitsStartTenPixelsFurtherLeft) {
  // Kind 1: sprite 13 two pixels left of x.
  digits(200, 5, 0, 1, 100);
  ASSERT_EQ(sprites_.size(), 2u);
  EXPECT_EQ(sprites_[0].table_entry, 0x1000u + 13);
  EXPECT_EQ(sprites_[0].x, 198);
  EXPECT_EQ(sprites_[0].colour, 0x01323232u);  // 100 / 2
  EXPECT_EQ(sprites_[1].x, 190);
  // Kind 5 names the case of no unit: the digits start at x.
  for (uint32_t kind : {5u, 6u, 0xFFFFFFFFu}) {
    sprites_.clear();
    digits(200, 5, 0, kind);
    ASSERT_EQ(sprites_.size(), 1u) << kind;
    EXPECT_EQ(sprites_[0].x, 200) << kind;
  }
}

TEST_F(PreracePanelsTest, TheDrawModeIsLinkedLastSoItActsFirst) {
  digits(200, 1234, 2, 0);
  ASSERT_FALSE(order_.empty());
  EXPECT_EQ(order_.back(), "M");
  EXPECT_EQ(std::count(order_.begin(), order_.end(), "M"), 1);
  order_.clear();
  text(100, 1234, 2, 0, 2);
  ASSERT_FALSE(order_.empty());
  EXPECT_EQ(order_.back(), "M");
}

TEST_F(PreracePanelsTest, TheTextFormSpellsTheSameValues) {
  for (const ValueCase& c : kValues) {
    texts_.clear();
    text(100, c.value, c.decimals, 6, 1);
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_EQ(texts_[0].s, c.text) << c.value << "/" << c.decimals;
  }
}

TEST_F(PreracePanelsTest, InTextFormSizeOneStartsAtXAndTheOtherSizesEndThere) {
  for (uint32_t size : {0u, 1u, 2u, 3u}) {
    texts_.clear();
    sprites_.clear();
    text(100, 1234, 2, 2, size, 200);
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_EQ(texts_[0].size, size);
    EXPECT_EQ(texts_[0].x, size == 1 ? 100 : 100 - 5 * 7) << size;  // "12.34" at 7 pixels a character
    EXPECT_EQ(texts_[0].y, 70);
    // The unit (kind 2: sprite 12, 4 left) is placed from x in both cases,
    // at the brightness byte itself.
    ASSERT_EQ(sprites_.size(), 1u);
    EXPECT_EQ(sprites_[0].table_entry, 0x1000u + 12);
    EXPECT_EQ(sprites_[0].x, 96);
    EXPECT_EQ(sprites_[0].colour, 0x01C8C8C8u);
  }
}

TEST_F(PreracePanelsTest, ATextWithManyMissingDigitsStaysInItsBuffer) {
  // Synthetic bad data: 100 decimals. The zeros stop where the frame's
  // buffer ends; nothing above the frame is written.
  const uint32_t above = kKitSp - 4;
  sw(above, 0x5A5A5A5A);
  text(100, 5, 100, 6, 1);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_LT(texts_[0].s.size(), 64u);
  EXPECT_EQ(texts_[0].s.back(), '5');
  EXPECT_EQ(lw(above), 0x5A5A5A5Au);
}

void reached(CPU* cpu) { cpu->v0() = 0x600D; }

TEST_F(PreracePanelsTest, AUnitTableWordNamingNoCaseGoesOnAtThatAddress) {
  plant(0x80043b40, reached);
  sw(kSpriteUnits + 4 * 3, 0x80043b40);
  const CallResult r = guest_call(tamain_800439d8, {kOt, 200, 50, 255, 7, 0, 3});
  EXPECT_EQ(r.v0, 0x600Du);
  EXPECT_TRUE(sprites_.empty());  // nothing drawn before the jump
}

TEST_F(PreracePanelsTest, TheSpriteTwinsDrawTheirTablesEntries) {
  guest_call(tamain_80043990, {kOt, 30, 40, 10, 0x01102030});
  guest_call(tamain_80046324, {kOt, 31, 41, 3, 0x03405060});
  ASSERT_EQ(sprites_.size(), 2u);
  EXPECT_EQ(sprites_[0].table_entry, 0x1000u + 27);  // the point, entry 17 + 10
  EXPECT_EQ(sprites_[0].x, 30);
  EXPECT_EQ(sprites_[0].y, 40);
  EXPECT_EQ(sprites_[0].colour, 0x01102030u);
  EXPECT_EQ(sprites_[1].table_entry, 0x2000u + 3);  // no offset in the backdrop's table
  EXPECT_EQ(sprites_[1].size, 0x00080008u);
  EXPECT_EQ(sprites_[1].colour, 0x03405060u);
}

// The help line and the header on recorders of the text services.
class PreraceCaptionsTest : public PreracePanelsTest {
 protected:
  std::vector<Text> big_;
  std::vector<uint32_t> sizes_, codes_, colours_;
  StandIn big_text_{TA_SLOT(tamain_8003a874), [this](CPU* cpu) {
                      EXPECT_EQ(arg<4>(cpu), 0u);
                      big_.push_back({cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), 0,
                                      cpu->ra()});
                    }};
  StandIn width_{TA_SLOT(tamain_8003a8bc), [](CPU* cpu) {
                   EXPECT_EQ(cpu->a2(), 0u);
                   ret(cpu, uint32_t(get_str(cpu->a1()).size()) * (cpu->a0() == 2 ? 8 : 6));
                 }};
  StandIn size_{TA_SLOT(tamain_8006c770), [this](CPU* cpu) { sizes_.push_back(cpu->a0()); }};
  StandIn code_{TA_SLOT(tamain_8006c840), [this](CPU* cpu) { codes_.push_back(cpu->a0()); }};
  StandIn colour_{TA_SLOT(tamain_8006c854), [this](CPU* cpu) { colours_.push_back(cpu->a0()); }};
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, 0x100 * cpu->a0() + cpu->a1()); }};
  StandIn car_name_{TA_SLOT(tamain_8006c1ac), [this](CPU* cpu) {
                      EXPECT_EQ(cpu->a0(), 0xFFFFFFFEu);  // the cell's value sign-extended
                      ret(cpu, car_);
                    }};
  StandIn long_name_{TA_SLOT(tamain_8006ea9c), [this](CPU* cpu) {
                    EXPECT_EQ(cpu->a0(), 0x93u);
                    ret(cpu, course_);
                  }};
  StandIn prefix_{TA_SLOT(tamain_80035264), [](CPU* cpu) { ret(cpu, cpu->a0() + 7); }};
  uint32_t car_ = 0, course_ = 0;
};

TEST_F(PreraceCaptionsTest, TheHelpLineIsCentredOnColumn160AtRow191) {
  const uint32_t t = str("PICK A SETTING");  // 14 characters, 112 pixels in size 2
  guest_call(tamain_80043efc, {kOt, t, 10, 20, 201});
  ASSERT_EQ(big_.size(), 1u);
  EXPECT_EQ(big_[0].x, 10 + 160 - 56);
  EXPECT_EQ(big_[0].y, 20 + 191);
  EXPECT_EQ(big_[0].ra, 0x80043f8cu);
  EXPECT_EQ(sizes_, std::vector<uint32_t>{2});
  EXPECT_EQ(codes_, std::vector<uint32_t>{2});
  EXPECT_EQ(colours_, std::vector<uint32_t>{100 * 0x010101u});
}

TEST_F(PreraceCaptionsTest, TheHeaderNamesTheCarAndTheCourseOrTheOwnLabelInKindFive) {
  car_ = str("KESTREL");
  course_ = str("COURSE:HILLTOP");
  put_str(kAltCourseLabel, "TIME TRIAL");
  sh(kRaceCarName, 0xFFFE);
  sb(0x800b63ec, 0x93);
  for (uint32_t kind : {2u, 5u}) {
    big_.clear();
    sb(0x800cb825, kind);
    guest_call(tamain_80043fac, {kOt, 4, 6, 200});
    ASSERT_EQ(big_.size(), 2u);
    EXPECT_EQ(big_[0].s, "KESTREL");
    EXPECT_EQ(big_[0].x, 4 + 160 - 21);  // 7 characters x 6 / 2
    EXPECT_EQ(big_[0].y, 6 + 44);
    EXPECT_EQ(big_[0].ra, 0x8004403cu);
    const std::string course = kind == 5 ? "TIME TRIAL" : "HILLTOP";
    EXPECT_EQ(big_[1].s, course);
    EXPECT_EQ(big_[1].x, 4 + 160 - int(course.size()) * 3);
    EXPECT_EQ(big_[1].y, 6 + 52);
    EXPECT_EQ(big_[1].ra, 0x800440a0u);
  }
  EXPECT_EQ(long_name_.calls().size(), 2u);  // both calls made in kind 5 too
  EXPECT_EQ(prefix_.calls().size(), 2u);
  EXPECT_EQ(colours_.back(), 0x700u + 100);  // palette entry 7 at 200 / 2
}

}  // namespace

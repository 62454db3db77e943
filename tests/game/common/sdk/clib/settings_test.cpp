/*
 * Checks lookup in a settings list of KEY=value strings: finding a key's value, picking one item
 * of a comma-separated value, and the step that skips an item. The guest finds the list through a
 * pointer cell, so list must run before value or item. Both helpers turn a 0 result into "(none)",
 * which keeps a missing entry apart from an empty one.
 */
#include "tests/game/common/lib_kit.h"
#include "settings_test.routines.h"

#include <string>
#include <vector>


namespace {

constexpr uint32_t kListPtr = 0x800c0c64;
constexpr uint32_t kList = 0x80130000, kKey = 0x80131000, kBuf = 0x80132000;

class SettingsTest : public LibTest {
 protected:
  // The strings one after another, then the empty string that ends the list.
  void list(const std::vector<std::string>& strings) {
    uint32_t at = kList;
    for (const std::string& s : strings) {
      put_str(at, s);
      at += uint32_t(s.size()) + 1;
    }
    // For an empty vector this zero is the whole list.
    sb(at, 0);
    sw(kListPtr, kList);
  }
  // The value text of a key, or "(none)".
  std::string value(const std::string& key) {
    put_str(kKey, key);
    uint32_t v = guest_call(tamain_8007bbec, {kKey}).v0;
    return v ? get_str(v) : "(none)";
  }
  std::string item(const std::string& key, uint32_t k) {
    put_str(kKey, key);
    // Marks the buffer, so that a failed lookup can be shown to leave it alone.
    put_str(kBuf, "untouched");
    uint32_t v = guest_call(tamain_8007c074, {kKey, k, kBuf}).v0;
    if (v == 0) {
      EXPECT_EQ(get_str(kBuf), "untouched");
      return "(none)";
    }
    EXPECT_EQ(v, kBuf);
    return get_str(kBuf);
  }
};

TEST_F(SettingsTest, ValueOfAKeyMatchesTheWholeKey) {
  list({"A=1", "AB=2"});
  EXPECT_EQ(value("AB"), "2");
  EXPECT_EQ(value("A"), "1");
  EXPECT_EQ(value("B"), "(none)");
  EXPECT_EQ(value("ABC"), "(none)");
}

TEST_F(SettingsTest, FirstOfTwoEqualKeysWins) {
  list({"K=first", "K=second"});
  EXPECT_EQ(value("K"), "first");
}

TEST_F(SettingsTest, EmptyListHasNoKeys) {
  list({});
  EXPECT_EQ(value("A"), "(none)");
  EXPECT_EQ(item("A", 0), "(none)");
}

TEST_F(SettingsTest, ItemsOfAValue) {
  list({"Y=z", "X=a,b,,c", "E="});
  EXPECT_EQ(item("X", 0), "a");
  EXPECT_EQ(item("X", 1), "b");
  // The empty item between two commas counts as an item, but an empty value, as in "E=", has no
  // item 0.
  EXPECT_EQ(item("X", 2), "");
  EXPECT_EQ(item("X", 3), "c");
  EXPECT_EQ(item("X", 4), "(none)");
  // A negative index gives the first item.
  EXPECT_EQ(item("X", uint32_t(-1)), "a");
  EXPECT_EQ(item("E", 0), "(none)");
  EXPECT_EQ(item("Q", 0), "(none)");
}

TEST_F(SettingsTest, SkipOneItem) {
  put_str(kList, "ab c");
  // Separator 0 means blanks: the result lies past the space. With ',' no separator is found and
  // the result is the terminator.
  EXPECT_EQ(guest_call(tamain_8007d384, {kList, 0}).v0, kList + 3);
  EXPECT_EQ(guest_call(tamain_8007d384, {kList, ','}).v0, kList + 4);
  put_str(kList, "a\tb");
  EXPECT_EQ(guest_call(tamain_8007d384, {kList, 0}).v0, kList + 2);
  put_str(kList, "");
  EXPECT_EQ(guest_call(tamain_8007d384, {kList, ','}).v0, kList);
}

}  // namespace

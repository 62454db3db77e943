// The JSON reader: the kinds, the escapes, the depth bound and the
// lenient edges (text after a value, strtod's numbers).
#include "launcher/jsonlite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using jsonlite::Json;
using jsonlite::JsonKind;

namespace {

Json read(const std::string& text, bool& ok) { return jsonlite::parse(text, ok); }

bool readable(const std::string& text) {
  bool ok = false;
  read(text, ok);
  return ok;
}

TEST(JsonReader, ReadsEveryKindInDocumentOrder) {
  bool ok = false;
  Json v = read(R"( {"a": [1, -2.5, true, false, null], "s": "x\ty", "o": {}, "e": []} )", ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(v.kind, JsonKind::Object);
  ASSERT_EQ(v.obj.size(), 4u);
  EXPECT_EQ(v.obj[0].first, "a");
  const Json& a = v["a"];
  ASSERT_EQ(a.arr.size(), 5u);
  EXPECT_EQ(a.arr[0].number, 1);
  EXPECT_EQ(a.arr[1].number, -2.5);
  EXPECT_EQ(a.arr[2].kind, JsonKind::Bool);
  EXPECT_TRUE(a.arr[2].boolean);
  EXPECT_FALSE(a.arr[3].boolean);
  EXPECT_EQ(a.arr[4].kind, JsonKind::Null);
  EXPECT_EQ(v["s"].str, "x\ty");
  EXPECT_EQ(v["o"].kind, JsonKind::Object);
  EXPECT_EQ(v["e"].kind, JsonKind::Array);
}

TEST(JsonReader, TableOfTexts) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"", false},
      {" \t\r\n", false},
      {"  {}  ", true},
      {"{} trailing words", true},
      {"{\"a\":1,}", false},   // a quote is required after the comma
      {"[1,]", false},         // the bracket is no number
      {"[1 2]", false},
      {"tru", false},
      {"nul", false},
      {"truex", true},         // the value ends after the e
      {"\"open", false},
      {"\"ends in backslash\\", false},
      {"{\"a\" 1}", false},
      {"{1:2}", false},
      {"]", false},
      {"-", false},
  };
  for (const Case& c : cases) EXPECT_EQ(readable(c.text), c.ok) << c.text;
}

TEST(JsonReader, EscapesAndCodePoints) {
  struct Case {
    const char* text;
    std::string want;
  } cases[] = {
      {R"("\u00e9")", "\xC3\xA9"},
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {R"("\q")", "q"},
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("\u0041BC")", "ABC"},
      {R"("\uDE00")", "\xED\xB8\x80"},       // a lone low surrogate, as it is
      {R"("\uD83Dx")", "\xED\xA0\xBDx"},     // a high one without its pair
      {"\"\xFF\x01\"", "\xFF\x01"},          // bytes pass unchanged
  };
  for (const Case& c : cases) {
    bool ok = false;
    Json v = read(c.text, ok);
    EXPECT_TRUE(ok) << c.text;
    EXPECT_EQ(v.str, c.want) << c.text;
  }
  bool ok = true;
  Json cut = read("\"\\u12", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(cut.str, std::string(1, '\0'));  // the failed escape appends its 0
}

TEST(JsonReader, NumbersByStrtodRules) {
  struct Case {
    const char* text;
    double want;
  } cases[] = {{"-0.5e3", -500}, {"+1", 1}, {"0x10", 16}, {".5", 0.5}, {"12abc", 12}, {"7,", 7}};
  for (const Case& c : cases) {
    bool ok = false;
    Json v = read(c.text, ok);
    EXPECT_TRUE(ok) << c.text;
    EXPECT_EQ(v.kind, JsonKind::Number);
    EXPECT_EQ(v.number, c.want) << c.text;
  }
  bool ok = false;
  EXPECT_TRUE(std::isinf(read("1e999", ok).number));
  EXPECT_TRUE(ok);
}

TEST(JsonReader, NumberNeverReadsPastTheEnd) {
  // The digits stop at `end` even though the buffer goes on.
  std::string text = "12345";
  jsonlite::Parser p;
  p.cur = text.data();
  p.end = text.data() + 2;
  Json v = p.value(0);
  EXPECT_FALSE(p.failed);
  EXPECT_EQ(v.number, 12);
  EXPECT_EQ(p.cur, p.end);
}

TEST(JsonReader, DepthBound) {
  auto nested = [](int levels, const char* inner) {
    return std::string(size_t(levels), '[') + inner + std::string(size_t(levels), ']');
  };
  EXPECT_TRUE(readable(nested(65, "")));    // the innermost array lies at depth 64
  EXPECT_FALSE(readable(nested(65, "1")));  // its element at 65
  EXPECT_FALSE(readable(nested(66, "")));
}

TEST(JsonReader, LookupFindsTheFirstAndChainsThroughNull) {
  bool ok = false;
  Json v = read(R"({"k": 1, "k": 2, "n": 3, "a": [1]})", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(v.obj.size(), 4u);
  EXPECT_EQ(v["k"].number, 1);
  const Json& missing = v["n"]["x"]["y"];
  EXPECT_EQ(missing.kind, JsonKind::Null);
  EXPECT_EQ(&v["a"]["x"], &missing);
  EXPECT_EQ(&missing["z"], &missing);
  EXPECT_TRUE(missing.obj.empty() && missing.arr.empty() && missing.str.empty());
}

}  // namespace

// The news feeds: the feed document and its drop rules, the body's markdown,
// the ASCII folding, the item order and the dates, on a fixed clock; the
// fetch thread and the picture pass over a scripted transport and a
// temporary data folder.
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "settings/config.h"
#include "launcher/news_env.h"
#include "formats/image_decode.h"
#include "runtime/log.h"
#include "tests/launcher/update_kit.h"

namespace {

namespace fs = std::filesystem;
using update_kit::answer;

// The expiry, due-date and recency cases are laid out around this instant, some to the second, so
// moving it changes their outcomes.
constexpr int64_t kNow = 1715342400;  // 2024-05-10T12:00:00 UTC
// Index 1 here matches NewsState::feed[1], the feed that wins ties in the item order.
const char* const kProduct = kFeeds[1];

// Schema and items are pasted in as raw JSON, without quoting or escaping. That lets a case pass
// 1.5 as a number or a quoted "1" as a string.
std::string feed_doc(const char* feed, const std::string& items, const std::string& schema = "1") {
  return std::string("{\"schema\":") + schema + ",\"feed\":\"" + feed + "\",\"items\":[" + items + "]}";
}
// Extra fields go in raw after the title, so `more` has to start with its own comma.
std::string entry(const std::string& id, const std::string& more = "") {
  return "{\"id\":\"" + id + "\",\"title\":\"T " + id + "\"" + more + "}";
}

// Entries of a feed's item list, comma-separated.
void join(std::string& list, const std::string& e) {
  if (!list.empty()) list += ',';
  list += e;
}

// A wrong verdict is reported but does not stop the test, and whatever was parsed is still
// returned. Callers that index the result check its size with ASSERT first.
std::vector<NewsItem> parse(const std::string& doc, bool expect = true) {
  std::vector<NewsItem> items;
  EXPECT_EQ(parse_feed(doc, "general", items, kNow), expect) << doc;
  return items;
}

std::vector<std::string> ids(const std::vector<NewsItem>& items) {
  std::vector<std::string> out;
  for (const NewsItem& i : items) out.push_back(i.id);
  return out;
}

// The log of one test, in a file of its own.
class LogCapture {
 public:
  // The log target belongs to the whole process, so one capture at a time can be active. Create it
  // after the temporary folder: reverse destruction then closes the log file before the folder's
  // object goes.
  explicit LogCapture(const fs::path& path) : path_(path) { rt_log_to(path.string().c_str()); }
  ~LogCapture() { rt_log_close(); }
  std::string text() const { return update_kit::read_file(path_); }
  // The added newline pins the end of the line but not its start. A message with further text
  // behind it does not match, while a prefix in front of it goes unnoticed.
  bool has(const std::string& line) const { return text().find(line + "\n") != std::string::npos; }

 private:
  fs::path path_;
};

// ---- the feed document ----

TEST(NewsFeed, OnlyTheNamedFeedOfSchemaOneIsAFeed) {
  // A sentinel already in the list, which shows that a refused document leaves the caller's items
  // alone instead of clearing them first.
  const NewsItem keep{"keep", false, false, "x", "", "", "", {}};
  // Schema numbers from 1 up to but not including 2 pass: 1.5 is taken, 0.99 and 2 are not. The
  // string "1" fails on its kind, and a well-formed document fails when it names another feed than
  // the one asked for.
  struct Case {
    std::string doc;
    bool ok;
  } cases[] = {
      {feed_doc("general", entry("a"), "1.5"), true},
      {feed_doc("general", entry("a"), "1"), true},
      {feed_doc("general", entry("a"), "2"), false},
      {feed_doc("general", entry("a"), "\"1\""), false},
      {feed_doc("general", entry("a"), "0.99"), false},
      {"{\"feed\":\"general\",\"items\":[]}", false},
      {feed_doc(kProduct, entry("a")), false},
      {"{\"schema\":1,\"feed\":1}", false},
      {"[1]", false},
      {"not json", false},
      {"", false},
  };
  for (const Case& c : cases) {
    std::vector<NewsItem> items{keep};
    EXPECT_EQ(parse_feed(c.doc, "general", items, kNow), c.ok) << c.doc;
    if (!c.ok) {
      ASSERT_EQ(items.size(), 1u) << c.doc;  // left as it was
      EXPECT_EQ(items[0].id, "keep");
    }
  }
}

TEST(NewsFeed, AFeedWithoutEntriesEmptiesTheList) {
  // Absent items, an empty array and an object in place of the array all count as a valid feed
  // with nothing in it. The result is true and the old entry goes, unlike a refused document,
  // which keeps it.
  for (const char* doc : {"{\"schema\":1,\"feed\":\"general\"}", "{\"schema\":1,\"feed\":\"general\",\"items\":[]}",
                          "{\"schema\":1,\"feed\":\"general\",\"items\":{\"id\":\"a\",\"title\":\"b\"}}"}) {
    std::vector<NewsItem> items{NewsItem{"old", false, false, "x", "", "", "", {}}};
    EXPECT_TRUE(parse_feed(doc, "general", items, kNow)) << doc;
    EXPECT_TRUE(items.empty()) << doc;
  }
}

TEST(NewsFeed, EntriesAreDroppedByTheirRules) {
  // Both limits include the present second: an entry expiring at 12:00:00 is gone, one dated
  // 12:00:00.999 is already due because the fraction is ignored. A date without a time means
  // midnight UTC, so "today" is due and "expired-day" has run out. The kept "title-number" has an
  // ordinary text title; the entry dropped for its numeric title is "n" behind it.
  const std::string items =
      entry("kept") + "," +                                          //
      "{\"title\":\"no id\"}," +                                     //
      "{\"id\":\"emoji\",\"title\":\"\xF0\x9F\x98\x80 \xE2\x9C\x85\"}," +  // folds to nothing
      "{\"id\":\"untitled\"}," +                                     //
      "17,\"text\",[1]," +                                           // not objects
      entry("expires-now", ",\"expires\":\"2024-05-10T12:00:00Z\"") + "," +
      entry("expires-later", ",\"expires\":\"2024-05-10T12:00:01Z\"") + "," +
      entry("expired-day", ",\"expires\":\"2024-05-10\"") + "," +  // the start of today
      entry("due-later", ",\"date\":\"2024-05-10T12:01:00Z\"") + "," +
      entry("today", ",\"date\":\"2024-05-10\"") + "," +
      entry("due-now", ",\"date\":\"2024-05-10T12:00:00.999Z\"") + "," +
      entry("title-number", "") + ",{\"id\":\"n\",\"title\":5}";
  EXPECT_EQ(ids(parse(feed_doc("general", items))),
            (std::vector<std::string>{"kept", "expires-later", "today", "due-now", "title-number"}));
}

TEST(NewsFeed, FieldsTakeOnlyTheirOwnKinds) {
  // A field of the wrong kind costs that field, not the item: b and c survive with defaults. The
  // type has to match exactly, so a capital letter or a trailing space makes it an ordinary item,
  // and pinned needs a JSON true, not "true" or 1.
  const std::string items =
      "{\"id\":\"a\",\"title\":\" Caf\xC3\xA9  news \",\"summary\":\"\xE2\x80\x9CHi\xE2\x80\x9D\","
      "\"date\":\"2024-05-01\",\"type\":\"announcement\",\"pinned\":true,\"image\":\"https://x/p.png\","
      "\"body\":\"# Head\",\"id\":\"second\"},"
      "{\"id\":\"b\",\"title\":\"b\",\"type\":\"Announcement\",\"pinned\":\"true\",\"summary\":3,\"image\":4},"
      "{\"id\":\"c\",\"title\":\"c\",\"type\":\"announcement \",\"pinned\":1}";
  std::vector<NewsItem> got = parse(feed_doc("general", items));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].id, "a");  // the first of a repeated key
  EXPECT_EQ(got[0].title, "Cafe news");
  EXPECT_EQ(got[0].summary, "\"Hi\"");
  EXPECT_EQ(got[0].date, "2024-05-01");
  EXPECT_TRUE(got[0].announcement);
  EXPECT_TRUE(got[0].pinned);
  EXPECT_EQ(got[0].image, "https://x/p.png");
  ASSERT_EQ(got[0].body.size(), 1u);
  EXPECT_EQ(got[0].body[0].kind, NewsBlock::Heading);
  for (int i : {1, 2}) {
    EXPECT_FALSE(got[i].announcement) << i;
    EXPECT_FALSE(got[i].pinned) << i;
    EXPECT_EQ(got[i].summary, "") << i;
    EXPECT_EQ(got[i].image, "") << i;
  }
}

TEST(NewsFeed, AtMost256ItemsAreKeptWithOneLogLine) {
  update_kit::TempFolder tmp;
  LogCapture log(tmp.path / "news.log");
  std::string items;
  // Ids run from 0 to 299, so the last one kept is "255" and 300 - 256 = 44 are reported.
  for (int i = 0; i < 300; ++i) join(items, entry(std::to_string(i)));
  std::vector<NewsItem> got = parse(feed_doc("general", items));
  ASSERT_EQ(got.size(), 256u);
  EXPECT_EQ(got.back().id, "255");
  // Comparing the whole log, not searching it, also proves that the 44 dropped items share one
  // line.
  EXPECT_EQ(log.text(), "news: general: 44 item(s) beyond the first 256 left out\n");
}

// ---- the body ----

std::vector<std::pair<int, std::string>> blocks(const std::string& body) {
  std::vector<std::pair<int, std::string>> out;
  // Kind and text side by side let one comparison cover the blocks, their order and their number.
  for (const NewsBlock& b : md_blocks(body)) out.emplace_back(int(b.kind), b.text);
  return out;
}
constexpr int P = NewsBlock::Paragraph, H = NewsBlock::Heading, L = NewsBlock::ListItem, I = NewsBlock::Picture;

TEST(NewsBody, LinesBecomeParagraphsHeadingsEntriesAndPictures) {
  // A picture inside a line is taken out of the text and follows its paragraph as a block of its
  // own: the last line gives "text more", with the gap closed to one space, and then pic.png.
  EXPECT_EQ(blocks("Hello\r\nworld\n\n# News\n- one\n2) two\n---\ntext ![a picture](pic.png) more"),
            (std::vector<std::pair<int, std::string>>{
                {P, "Hello world"}, {H, "News"}, {L, "one"}, {L, "two"}, {P, "text more"}, {I, "pic.png"}}));
  EXPECT_EQ(blocks(""), (std::vector<std::pair<int, std::string>>{}));
  // With the picture removed nothing is left of the line, so no empty paragraph appears before it.
  EXPECT_EQ(blocks("  ![x](only.png)  \n"), (std::vector<std::pair<int, std::string>>{{I, "only.png"}}));
  // A marker needs a space and some text behind it. The bare # and + lines give nothing, while
  // "3.x" and "7)" are plain text and join "2024" in one paragraph. Closing # signs stay in the
  // heading.
  EXPECT_EQ(blocks("### Three ###\n#\n\t+ \n+ plus\n* star\n10. ten\n3.x\n7)\n2024"),
            (std::vector<std::pair<int, std::string>>{
                {H, "Three ###"}, {L, "plus"}, {L, "star"}, {L, "ten"}, {P, "3.x 7) 2024"}}));
}

TEST(NewsBody, RuleLinesEndAParagraphAndGiveNothing) {
  // The rule test has to come before the list test: "* * *" and "- -" also begin like list entries
  // and would otherwise show up as entries made of markers.
  EXPECT_EQ(blocks("a\n* * *\nb\n___\nc\n - -\nd"),
            (std::vector<std::pair<int, std::string>>{{P, "a"}, {P, "b"}, {P, "c"}, {P, "d"}}));
  // One other character is enough to make the line no rule. The first dash is then the list marker
  // and the second stays as text.
  EXPECT_EQ(blocks("- - x"), (std::vector<std::pair<int, std::string>>{{L, "- x"}}));
  // A lone dash yields no entry, yet it still ends the paragraph, so a and b are not joined.
  EXPECT_EQ(blocks("a\n-\nb"), (std::vector<std::pair<int, std::string>>{{P, "a"}, {P, "b"}}));
}

TEST(NewsBody, InlineMarkupResolves) {
  // An underscore between two word characters stays, as in snake_case and a_1; at a word's edge it
  // is markup and goes. A backslash disappears in front of a markup character or another
  // backslash, but stays before an ordinary letter and at the end of the text. Links and pictures
  // that are not complete are left as typed.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"**bold** and *it*", "bold and it"},
      {"_under_ snake_case x_ _y a_1", "under snake_case x y a_1"},
      {"\\*star\\* \\_ \\a \\\\ end\\", "*star* _ \\a \\ end\\"},
      {"`code`", "code"},
      {"see [the site](https://x.example/a \"Title\") now", "see the site now"},
      {"[**bold** label](u)", "bold label"},
      {"an ![unclosed](pic.png", "an ![unclosed](pic.png"},
      {"[no address]", "[no address]"},
      {"\\[not a link](x)", "[not a link](x)"},
      {"# and > stay", "# and > stay"},
      {"a [b](c) d [e](f)", "a b d e"},
  };
  for (const Case& c : cases) EXPECT_EQ(md_inline(c.in, nullptr), c.out) << c.in;
  std::vector<std::string> pics;
  // The three pictures vanish but the spaces around them remain, hence "x" and three spaces; this
  // function does not collapse them. A title after the address is cut off, and the picture with an
  // empty address is removed without being listed.
  EXPECT_EQ(md_inline("x ![a](p1.png \"t\") ![](p2.png) ![none]()", &pics), "x   ");
  EXPECT_EQ(pics, (std::vector<std::string>{"p1.png", "p2.png"}));
}

TEST(NewsBody, InlineMarkupStaysLinearOnUnclosedBrackets) {
  // Quadratic time here would take minutes; linear takes milliseconds.
  const size_t n = 1000000;
  // Looking for the closing bracket afresh from each of the million opening ones would take about
  // n * n / 2, or 500 billion, steps.
  EXPECT_EQ(md_inline(std::string(n, '['), nullptr).size(), n);
  // Here a "](" does exist and the closing parenthesis is what is missing, so remembering a failed
  // search for the bracket alone would not be enough.
  std::string s = std::string(n, '[') + "a](";
  EXPECT_EQ(md_inline(s, nullptr), s);
  // The same trap for the picture syntax: half a million openings and a single "](" at the end.
  // Nothing resolves, so the text comes back at its full length.
  std::string pics;
  for (size_t i = 0; i < n / 2; ++i) pics += "![";
  EXPECT_EQ(md_inline(pics + "](", nullptr).size(), pics.size() + 2);
  EXPECT_EQ(md_blocks(std::string(n, '[')).size(), 1u);
}

// ---- ASCII ----

TEST(NewsAscii, FoldsToPrintableAscii) {
  // Text can grow, as the ellipsis becomes three dots, and characters without a counterpart
  // vanish. Whitespace, the no-break space included, shrinks to one space and is trimmed at both
  // ends. Some literals are split before a "b" because that letter is a hex digit and would be
  // read as part of the escape in front of it.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\xC3\xA9", "e"},
      {"a\xE2\x80\x93" "b", "a-b"},
      {"\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x98s\xE2\x80\x99 \xE2\x80\xB2\xE2\x80\xB3", "\"q\" 's' '\""},
      {"\xE2\x80\xA6", "..."},
      {"\xC2\xA9 \xE2\x84\xA2", "(c) TM"},
      {"  a \t b  ", "a b"},
      {"\xC3\x80\xC3\x86\xC3\x90\xC3\x97\xC3\x98\xC3\x9E\xC3\x9F\xC3\xB7\xC3\xBE\xC3\xBF", "AADxOTs/ty"},
      {"\xE2\x80\x90\xE2\x80\x95\xC2\xB7\xE2\x80\xA2", "----"},
      {"a\xC2\xA0" "b\r\nc", "a b c"},
      {"\x01\x7F\xC2\x80\xC2\xBF\xF0\x9F\x98\x80x", "x"},
      {"\xA9", "(c)"},          // a stray continuation byte is its own code point
      {"\xC3", ""},             // cut off at the end
      {"ab\xE2\x80", "ab"},
      {"\xC3\x28", "e"},        // the low bits of whatever follows: U+00E8
  };
  for (const Case& c : cases) EXPECT_EQ(ascii(c.in), c.out) << c.in;
}

// Folding shares nothing: threads folding different texts at once each get
// their own text back, every printable character standing for itself.
TEST(NewsText, FoldingOnSeveralThreadsAtOnce) {
  // The space is left out because folding trims and merges spaces, so a text containing them might
  // not come back unchanged.
  std::string printable;
  for (char c = '!'; c <= '~'; ++c) printable += c;
  std::vector<std::string> texts;
  for (int t = 0; t < 4; ++t) {
    std::string s;
    // There are 94 characters from '!' to '~'. The step 7 shares no factor with 94, so each text
    // runs through all of them, and the offset t * 13 makes the four texts differ.
    for (int k = 0; k < 2000; ++k) s += printable[size_t((k * 7 + t * 13) % 94)];
    texts.push_back(s);
  }
  // Each thread writes its own int and the results are read after the joins, so no lock is needed.
  // A vector<bool> would not do, since its elements can share a byte.
  std::vector<int> wrong(texts.size(), 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < texts.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) wrong[t] += ascii(texts[t]) != texts[t];
    });
  for (std::thread& th : threads) th.join();
  for (size_t t = 0; t < texts.size(); ++t) EXPECT_EQ(wrong[t], 0) << t;
}

// ---- order and dates ----

NewsItem item(const std::string& id, const std::string& date, bool pinned = false) {
  NewsItem i;
  i.id = id;
  i.title = id;
  i.date = date;
  i.pinned = pinned;
  return i;
}

TEST(NewsOrder, PinnedFirstThenTheGreaterDateTextThenTheProductFeed) {
  // Dates are compared as text: "2024-05-01T10:00:00Z" is longer than its prefix "2024-05-01" and
  // therefore comes first. With equal dates feed[1] goes ahead of feed[0], and items of one feed
  // keep their order, which gives p-same, p-same-2, g-same. An empty date sorts last, and a pin
  // outranks any date.
  NewsState s;
  s.feed[0] = {item("g-2024", "2024-05-01"), item("g-pinned-2020", "2020-01-01", true), item("g-same", "2024-03-01"),
               item("g-long", "2024-05-01T10:00:00Z")};
  s.feed[1] = {item("p-same", "2024-03-01"), item("p-nodate", ""), item("p-same-2", "2024-03-01")};
  EXPECT_EQ(ids(news_items(s)), (std::vector<std::string>{"g-pinned-2020", "g-long", "g-2024", "p-same", "p-same-2",
                                                          "g-same", "p-nodate"}));
  EXPECT_EQ(s.feed[0].size(), 4u);  // a copy
}

TEST(NewsDates, ChipTextAndRecency) {
  // The month must be 1 to 12, because it selects the name, but the day is not checked against the
  // month, so 31 FEB is printed. Leading spaces, one-digit months and trailing text are accepted;
  // a missing day gives an empty text.
  struct Text {
    const char* date;
    const char* text;
  } texts[] = {{"2024-03-05", "5 MAR 2024"},      {"2024-03-05T23:59:59Z", "5 MAR 2024"},
               {"2024-12-31", "31 DEC 2024"},     {"2024-02-31", "31 FEB 2024"},
               {"2024-13-01", ""},                {"2024-00-01", ""},
               {"May 2024", ""},                  {"2024-05", ""},
               {" 2024-1-07x", "7 JAN 2024"},     {"", ""}};
  for (const Text& t : texts) EXPECT_EQ(news_date_text(t.date), t.text) << t.date;
  // The limit is strict: seven days before the fixed clock is 2024-05-03T12:00:00, which is no
  // longer recent, while one minute later is. A date alone counts from midnight, which puts
  // 2024-05-04 six and a half days back. Dates ahead of the clock are recent too.
  struct Recent {
    const char* date;
    bool recent;
  } recents[] = {{"2024-05-04T12:00", true},      // six days ago
                 {"2024-05-02T12:00", false},     // eight days ago
                 {"2024-05-03T12:00:00Z", false},  // exactly seven days
                 {"2024-05-03T12:01", true},
                 {"2024-05-04", true},
                 {"2024-05-10T13:00:00Z", true},  // an hour ahead
                 {"2024-05", false},
                 {"soon", false},
                 {"1969-12-31", false},           // before the conversion's range
                 {"2024-04-40T12:00", true},      // day 40 of April is May 10
                 {"2023-17-05", true}};           // month 17 of 2023 is May 2024
  for (const Recent& r : recents) EXPECT_EQ(news_is_recent(r.date, kNow), r.recent) << r.date;
}

TEST(NewsDates, UtcConversionBothWays) {
  // Both ends of the supported range are here, the first second of 1970 and the last of the year
  // 3000, along with the leap day of 2000, a century year that has one.
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {{0, "1970-01-01T00:00:00"},
               {1709683199, "2024-03-05T23:59:59"},
               {951782400, "2000-02-29T00:00:00"},
               {kNow, "2024-05-10T12:00:00"},
               {32535215999, "3000-12-31T23:59:59"}};
  for (const Case& c : cases) {
    EXPECT_EQ(utc_text(c.seconds), c.text);
    int y, mo, d, h, mi, se;
    // The six numbers are uninitialised until sscanf fills them, so a short read has to stop the
    // test here.
    ASSERT_EQ(std::sscanf(c.text, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &se), 6);
    // Starting at -1 matters for the first case: its right answer is 0, which an untouched zero
    // would imitate.
    int64_t back = -1;
    EXPECT_TRUE(utc_seconds(y, mo, d, h, mi, se, back)) << c.text;
    EXPECT_EQ(back, c.seconds) << c.text;
  }
  int64_t out = 0;
  EXPECT_FALSE(utc_seconds(3001, 1, 1, 0, 0, 0, out));
  EXPECT_FALSE(utc_seconds(1969, 12, 31, 23, 59, 59, out));
  // Months outside 1 to 12 carry into the year instead of failing: month 14 of 2023 is February
  // 2024, and month 0 of 2024 is December 2023.
  EXPECT_TRUE(utc_seconds(2023, 14, 1, 0, 0, 0, out));
  EXPECT_EQ(utc_text(out), "2024-02-01T00:00:00");
  EXPECT_TRUE(utc_seconds(2024, 0, 1, 0, 0, 0, out));
  EXPECT_EQ(utc_text(out), "2023-12-01T00:00:00");
}

// ---- the fetch thread and the cache ----

class NewsFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings are shared by the whole process and news_start reads them, so they have to be in
    // place before a test starts a fetch.
    config_set_mem("news.enabled", "1");
    config_set_mem("news.url", "https://news.example");
    env.net.net = &net;
    env.root = tmp.path.string() + "/";
    env.clock = [] { return kNow; };
  }
  void TearDown() override {
    // Undoes what a test may have changed; otherwise a switched-off feed or an odd base address
    // would leak into the tests that run after it.
    config_set_mem("news.enabled", "1");
    config_set_mem("news.url", kNewsDefaultBase);
  }
  std::string url(const char* feed) { return std::string("https://news.example/feeds/") + feed + ".json"; }
  fs::path cache(const char* feed) { return tmp.path / cache_path(feed); }
  // Call this before news_start, which reads the cache before it returns. The folder is made here
  // and not in SetUp, so other tests can check that a failed fetch does not create it.
  void put_cache(const char* feed, const std::string& bytes) {
    fs::create_directories(tmp.path / "cache");
    update_kit::write_file(cache(feed), bytes);
  }
  void run() {
    // The wait covers the feeds and their pictures, so afterwards the items, the log, the cache
    // and the request list can be examined without racing the worker.
    news_start(s, env);
    news_wait(s);
  }
  std::vector<std::string> asked() {
    // The worker fills net.asked without a lock visible here, so read it after news_wait or when
    // no thread was started.
    std::vector<std::string> out;
    for (const HttpRequest& r : net.asked) out.push_back(r.url);
    return out;
  }

  update_kit::TempFolder tmp;
  LogCapture log{tmp.path / "news.log"};
  update_kit::FakeNet net;
  NewsEnv env;
  // Declared last and so destroyed first, ahead of the environment, transport, log and folder that
  // its worker uses.
  NewsState s;
};

TEST_F(NewsFetch, AnErrorKeepsTheCacheAndAGoodFeedReplacesIt) {
  const std::string cached = feed_doc("general", entry("cached"));
  put_cache("general", cached);
  put_cache(kProduct, feed_doc(kProduct, entry("old")));
  net.answers[url("general")] = answer(404, "missing");
  // The third entry has no title and is dropped on parsing. The log therefore counts 2 items,
  // while the cache file must hold the answer byte for byte, dropped entry included.
  const std::string fresh = feed_doc(kProduct, entry("p1") + "," + entry("p2") + ",{\"id\":\"dropped\"}");
  net.answers[url(kProduct)] = answer(200, fresh, -1, 7);
  run();
  // None of these items has a date, so they tie and the product feed's come first.
  EXPECT_EQ(ids(news_items(s)), (std::vector<std::string>{"p1", "p2", "cached"}));
  EXPECT_TRUE(log.has("news: general: HTTP error"));
  EXPECT_TRUE(log.has(std::string("news: ") + kProduct + ": 2 item(s)"));
  EXPECT_EQ(update_kit::read_file(cache("general")), cached);
  EXPECT_EQ(update_kit::read_file(cache(kProduct)), fresh);
  // A leftover temporary file would mean that the new cache was not moved into place.
  EXPECT_FALSE(fs::exists(cache(kProduct).string() + ".tmp"));
  EXPECT_EQ(asked(), (std::vector<std::string>{url("general"), url(kProduct)}));
}

TEST_F(NewsFetch, TransportFailuresAndNonFeedsAreLoggedAndChangeNothing) {
  // The padding alone fills the limit, so with the document in front the body is too long and the
  // download is cut off. The other answer is a sound document that names the wrong feed.
  net.answers[url("general")] = answer(200, feed_doc("general", entry("a")) + std::string(kFeedCap, ' '));
  net.answers[url(kProduct)] = answer(200, feed_doc("general", entry("a")));
  run();
  EXPECT_TRUE(log.has("news: general: Cancelled."));  // the client's own text
  EXPECT_TRUE(log.has(std::string("news: ") + kProduct + ": not a feed"));
  EXPECT_TRUE(news_items(s).empty());
  // The folder is created when there is a feed to store, so after two failures it must not exist.
  EXPECT_FALSE(fs::exists(tmp.path / "cache"));
}

TEST_F(NewsFetch, AFeedAtTheLimitIsTakenAndNoNetworkLogsTheClientsText) {
  std::string doc = feed_doc("general", entry("a"));
  // Trailing spaces are legal after a JSON document, so it can be filled up to exactly kFeedCap
  // bytes, the largest size still accepted.
  doc += std::string(kFeedCap - doc.size(), ' ');
  net.answers[url("general")] = answer(200, doc, -1, 1 << 16);
  run();
  EXPECT_TRUE(log.has("news: general: 1 item(s)"));
  EXPECT_TRUE(log.has(std::string("news: ") + kProduct + ": Could not reach GitHub. Check the internet connection."));
  EXPECT_EQ(fs::file_size(cache("general")), kFeedCap);
}

TEST_F(NewsFetch, TheCacheIsReadBeforeStartReturns) {
  put_cache("general", feed_doc("general", entry("g")));
  put_cache(kProduct, feed_doc(kProduct, entry("p")));
  news_start(s, env);  // no network: the thread changes nothing
  // Checked before the wait on purpose: items visible here can only come from the cache, as no
  // answers are scripted.
  EXPECT_EQ(ids(news_items(s)), (std::vector<std::string>{"p", "g"}));
  news_wait(s);
  EXPECT_TRUE(log.has("news: general: Could not reach GitHub. Check the internet connection."));
  EXPECT_EQ(ids(news_items(s)), (std::vector<std::string>{"p", "g"}));
}

TEST_F(NewsFetch, OffStartsNothingAndReadsNothing) {
  config_set_mem("news.enabled", "0");
  put_cache("general", feed_doc("general", entry("cached")));
  news_start(s, env);
  config_set_mem("news.enabled", "1");
  // The first call settles the matter for this state, so switching the setting back on changes
  // nothing.
  news_start(s, env);  // stays off for the run
  // There is no thread to wait for, so the pause gives one started by mistake the time to send a
  // request.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(news_items(s).empty());
  EXPECT_TRUE(net.asked.empty());
  EXPECT_FALSE(s.done);
}

TEST_F(NewsFetch, TwoStartsStartOneThread) {
  news_start(s, env);
  news_start(s, env);
  news_wait(s);
  // news_wait may return for one worker while a surplus one is still running; the pause lets its
  // extra requests arrive before the count of one per feed.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(asked().size(), 2u);
}

TEST_F(NewsFetch, TheBaseLosesItsTrailingSlashesAndMustBeHttps) {
  config_set_mem("news.url", "https://news.example///");
  run();
  EXPECT_EQ(asked(), (std::vector<std::string>{url("general"), url(kProduct)}));
  for (const char* base : {"http://news.example", "https:/", "HTTPS://news.example", ""}) {
    // A state starts once, so each base needs a new one.
    NewsState other;
    net.asked.clear();
    config_set_mem("news.url", base);
    news_start(other, env);
    news_wait(other);
    ASSERT_EQ(asked().size(), 2u) << base;
    EXPECT_EQ(asked()[0], std::string(kNewsDefaultBase) + "/feeds/general.json") << base;
  }
}

// A state may be destroyed as soon as its wait returns: the thread has let
// go of it by then.
TEST_F(NewsFetch, AStateDestroyedRightAfterItsWaitOutlivesItsThread) {
  for (int i = 0; i < 100; ++i) {
    // Deleting at once leaves no gap in which a late access by the worker could pass unnoticed,
    // and a hundred rounds make such an access likelier to show.
    auto* other = new NewsState;
    news_start(*other, env);
    news_wait(*other);
    // Destroying a std::thread that is still joinable ends the program, so the wait must have
    // joined it.
    EXPECT_FALSE(other->worker.joinable());
    delete other;
  }
  EXPECT_EQ(net.asked.size(), 200u);  // two feeds a run
}

TEST_F(NewsFetch, ACacheThatIsNoFeedIsIgnoredQuietly) {
  put_cache("general", "{\"schema\":1");
  // A valid feed apart from its size, so what is tested is the size limit on reading the cache and
  // not the parser.
  put_cache(kProduct, feed_doc(kProduct, entry("a")) + std::string(kFeedCap, ' '));  // over the bound
  news_start(s, env);
  EXPECT_TRUE(news_items(s).empty());
  news_wait(s);
  // The fetch itself logs its failure to connect; what must be absent is a complaint about the
  // damaged cache file.
  EXPECT_EQ(log.text().find("news: general: not a feed"), std::string::npos);
}

TEST_F(NewsFetch, ItemsAreReadWhileTheThreadReplacesThem) {
  std::string items;
  // Cached and fetched general feed are the same 200 items, so replacing one by the other must not
  // show. The total goes from 200 to 400 in one step when the product feed arrives, and any other
  // count is a half-filled list.
  for (int i = 0; i < 200; ++i) join(items, entry(std::to_string(i), ",\"body\":\"a\\n\\nb\""));
  put_cache("general", feed_doc("general", items));
  net.answers[url("general")] = answer(200, feed_doc("general", items), -1, 512);
  net.answers[url(kProduct)] = answer(200, feed_doc(kProduct, items), -1, 512);
  news_start(s, env);
  while (!s.done) {
    size_t n = news_items(s).size();
    EXPECT_TRUE(n == 200 || n == 400) << n;  // each feed whole or not at all
  }
  news_wait(s);
  EXPECT_EQ(news_items(s).size(), 400u);
}

// ---- pictures ----

std::string png(int w, int h, uint8_t r = 255, uint8_t g = 128, uint8_t b = 0, uint8_t a = 128) {
  // One colour throughout. The default is half transparent, so the tests can tell premultiplied
  // pixels from plain ones.
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
  // The writer takes a path, so the bytes go through a file; the random name keeps test programs
  // running side by side apart.
  fs::path p = fs::temp_directory_path() / ("ta_news_" + std::to_string(std::random_device{}()) + ".png");
  EXPECT_TRUE(hd_write_png(p.string(), px, w, h));
  std::string bytes = update_kit::read_file(p);
  fs::remove(p);
  return bytes;
}

// A PNG that is only a header claiming w x h pixels.
std::string png_header(uint32_t w, uint32_t h) {
  // PNG stores its numbers with the highest byte first.
  auto be32 = [](std::string& s, uint32_t v) {
    for (int k = 3; k >= 0; --k) s += char(v >> (8 * k) & 0xFF);
  };
  // A chunk's checksum covers its type and data but not its length, so the type is part of this
  // string while the length, 4 + 4 + 5 = 13, is written separately.
  std::string ihdr = "IHDR";
  be32(ihdr, w);
  be32(ihdr, h);
  // The explicit length is needed because the literal contains zero bytes, at which the plain
  // constructor would stop.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  std::string out = "\x89PNG\r\n\x1a\n";
  be32(out, 13);
  out += ihdr;
  be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), uInt(ihdr.size()))));
  out += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  return out;
}

TEST(NewsPictureMath, HashNamesAndPremultiply) {
  // The hash names the files in the picture cache, so a different result would leave pictures
  // already stored unfound. The leading zero shows that names are padded to 16 digits.
  EXPECT_EQ(news_hash("https://"), 0x084a23aa996a8ed4ull);
  EXPECT_EQ(picture_cache_path("https://"), "cache/news_img/084a23aa996a8ed4.img");
  EXPECT_EQ(cache_path("general"), "cache/news_general.json");
  // Each colour is scaled by alpha / 255: 128 * 128 / 255 is about 64.3 and becomes 64. Alpha 0
  // clears the colour, 255 leaves it alone, and 255 at alpha 1 gives 1.
  std::vector<uint8_t> px = {255, 128, 0, 128, 200, 100, 50, 0, 10, 20, 30, 255, 255, 255, 255, 1};
  premultiply(px);
  EXPECT_EQ(px, (std::vector<uint8_t>{128, 64, 0, 128, 0, 0, 0, 0, 10, 20, 30, 255, 1, 1, 1, 1}));
}

TEST(NewsPictureMath, OnlyTheNewsSitesOriginIsSameOrigin) {
  // Letter case in the host and an explicit :443 make no difference. The host must be followed by
  // a slash, so a bare site or one followed directly by ? or # is refused, as is a user part, a
  // backslash or a malformed port. An @ counts against the address in front of the path, not in a
  // fragment behind it.
  struct Case {
    const char* url;
    bool same;
  } cases[] = {{"https://news.example/a.png", true},     {"https://NEWS.example:443/a.png", true},
               {"https://news.example", false},          {"https://news.example?x", false},
               {"https://news.example#@evil.example/p.png", false}, {"https://news.example/p.png#@x", true},
               {"https://news.example%2f@evil.example/p", false},   {"https://news.example\\@evil.example/", false},
               {"http://news.example/a.png", false},     {"https://news.example:444/a.png", false},
               {"https://other.example/a.png", false},   {"https://news.example.evil/a.png", false},
               {"https://news.example@evil/a.png", false}, {"https://evil\\@news.example/", false},
               {"https:///a.png", false},                {"https://news.example:/a", false},
               {"https://news.example:99999x/a", false}};
  for (const Case& c : cases) EXPECT_EQ(news_same_origin("https://news.example", c.url), c.same) << c.url;
  // A port other than the default belongs to the origin, and plain http does not match even
  // itself.
  EXPECT_TRUE(news_same_origin("https://news.example:8443", "https://news.example:8443/p"));
  EXPECT_FALSE(news_same_origin("https://news.example:8443", "https://news.example/p"));
  EXPECT_FALSE(news_same_origin("http://news.example", "http://news.example/p"));
}

class NewsPictures : public NewsFetch {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the settings and environment are ready before the skip can
    // end this function. Tests that merely count requests use NewsFetch and run without a codec as
    // well.
    NewsFetch::SetUp();
    if (!image_decode_available()) GTEST_SKIP() << "no picture codec in this build";
  }
  // Both feeds naming pictures, run through the whole thread.
  void feeds(const std::string& general, const std::string& product) {
    // The arguments are item lists, not documents, so an empty string still gives a valid feed
    // without items.
    net.answers[url("general")] = answer(200, feed_doc("general", general));
    net.answers[url(kProduct)] = answer(200, feed_doc(kProduct, product));
    run();
  }
  int asked_for(const std::string& u) {
    int n = 0;
    for (const HttpRequest& r : net.asked) n += r.url == u;
    return n;
  }
  static std::string with_image(const std::string& id, const std::string& u, const std::string& body = "") {
    return entry(id, ",\"image\":\"" + u + "\",\"body\":\"" + body + "\"");
  }
};

TEST_F(NewsPictures, AnAddressIsFetchedOnceDecodedAndTakenOnce) {
  const std::string a = "https://news.example/img/a.png";
  net.answers[a] = answer(200, png(3, 2));
  // The address occurs four times, as the image of both items and twice in one body, and must
  // still lead to a single request.
  feeds(with_image("g", a, "x ![p](" + a + ") ![q](" + a + ")"), with_image("p", a));
  EXPECT_EQ(asked_for(a), 1);
  // The cache keeps the file as it was received, not the decoded pixels.
  EXPECT_EQ(update_kit::read_file(tmp.path / picture_cache_path(a)), net.answers[a].body);
  int w = 0, h = 0;
  ASSERT_TRUE(news_image_size(s, a, w, h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Five stale bytes, so the size check after the call proves that the vector is replaced by 3 * 2
  // * 4 = 24 bytes, not appended to.
  std::vector<uint8_t> rgba(5, 9);
  ASSERT_TRUE(news_image_take(s, a, rgba, w, h));
  ASSERT_EQ(rgba.size(), 24u);
  EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{128, 64, 0, 128}));
  std::vector<uint8_t> again(2, 7);
  int w2 = -1, h2 = -1;
  // The pixels are handed over once. A second take fails and leaves its outputs untouched, while
  // the size stays available.
  EXPECT_FALSE(news_image_take(s, a, again, w2, h2));
  EXPECT_EQ(again, (std::vector<uint8_t>(2, 7)));
  EXPECT_EQ(w2, -1);
  EXPECT_TRUE(news_image_size(s, a, w2, h2));
  EXPECT_EQ(w2, 3);
}

TEST_F(NewsPictures, OnlyTheNewsSiteIsAskedForPictures) {
  const char* others[] = {"http://news.example/a.png", "https://elsewhere.example/a.png",
                          "https://news.example@elsewhere.example/a.png", "https://news.example/a b.png",
                          "https:/"};
  std::string items;
  for (const char* u : others) {
    // Each address would get a perfectly good picture, so the missing requests come from the
    // address check and not from failed downloads.
    net.answers[u] = answer(200, png(1, 1));
    std::string id = "i";
    // The list grows with each entry, so its length makes a distinct id.
    id += std::to_string(items.size());
    join(items, with_image(id, u));
  }
  feeds(items, "");
  EXPECT_EQ(asked().size(), 2u);  // the two feeds alone
  int w, h;
  for (const char* u : others) EXPECT_FALSE(news_image_size(s, u, w, h)) << u;
  EXPECT_EQ(log.text().find("picture"), std::string::npos);
}

TEST_F(NewsPictures, ACachedPictureNeedsNoNetworkAndBadOnesAreDeleted) {
  const std::string good = "https://news.example/good.png", text = "https://news.example/text.png",
                    wide = "https://news.example/wide.png", edge = "https://news.example/edge.png",
                    huge = "https://news.example/huge.png", gone = "https://news.example/gone.png";
  fs::create_directories(tmp.path / "cache/news_img");
  // Four pictures are cached and two have to be fetched. Wide is one pixel over the side limit and
  // edge exactly on it, so the pair fixes the limit as inclusive.
  update_kit::write_file(tmp.path / picture_cache_path(good), png(2, 2, 10, 20, 30, 255));
  update_kit::write_file(tmp.path / picture_cache_path(text), "this is no picture");
  update_kit::write_file(tmp.path / picture_cache_path(wide), png(kPictureMaxSide + 1, 1));
  update_kit::write_file(tmp.path / picture_cache_path(edge), png(1, kPictureMaxSide));
  // The header is well formed and its checksum right, but it claims 40 GB of pixels at four bytes
  // each, so it has to be refused before memory is taken for them.
  net.answers[huge] = answer(200, png_header(100000, 100000));
  net.answers[gone] = answer(404, "");
  put_cache("general", feed_doc("general", with_image("a", good) + "," + with_image("b", text) + "," +
                                               with_image("c", wide) + "," + with_image("d", edge) + "," +
                                               with_image("e", huge) + "," + with_image("f", gone)));
  run();  // no feed answers: the cached items' pictures only
  int w = 0, h = 0;
  EXPECT_TRUE(news_image_size(s, good, w, h));
  EXPECT_TRUE(news_image_size(s, edge, w, h));
  EXPECT_EQ(h, kPictureMaxSide);
  for (const std::string& u : {text, wide, huge, gone}) {
    EXPECT_FALSE(news_image_size(s, u, w, h)) << u;
    EXPECT_FALSE(fs::exists(tmp.path / picture_cache_path(u))) << u;
  }
  // A cached file that turns out bad is deleted but not fetched again in the same run.
  for (const std::string& u : {good, text, wide, edge}) EXPECT_EQ(asked_for(u), 0) << u;
  EXPECT_EQ(asked_for(huge), 1);  // once, though both passes see it
  EXPECT_EQ(asked_for(gone), 1);
  for (const std::string& u : {text, wide, huge}) EXPECT_TRUE(log.has("news: picture " + u + ": cannot read it")) << u;
  // A failed download names the cache path as well as the address; a picture that cannot be
  // decoded names the address alone.
  EXPECT_TRUE(log.has("news: picture " + gone + " (" + picture_cache_path(gone) + "): HTTP error"));
}

TEST_F(NewsPictures, AnEmptyAnswerOrATransportFailureIsLogged) {
  const std::string empty = "https://news.example/empty.png", down = "https://news.example/down.png";
  net.answers[empty] = answer(200, "");
  // Status 0 with an error text stands for a transfer that broke down: the client's text is logged
  // then, whereas an empty body with status 200 is reported as an HTTP error.
  net.answers[down] = answer(0, "");
  net.answers[down].error = "Downloading failed.";
  feeds(with_image("a", empty) + "," + with_image("b", down), "");
  EXPECT_TRUE(log.has("news: picture " + empty + " (" + picture_cache_path(empty) + "): HTTP error"));
  EXPECT_TRUE(log.has("news: picture " + down + " (" + picture_cache_path(down) + "): Downloading failed."));
  EXPECT_FALSE(fs::exists(tmp.path / "cache/news_img"));
}

// ---- what the pictures may cost ----

TEST_F(NewsFetch, AFeedOfManyPicturesFetchesAtMostTheBound) {
  // 256 items of 180 pictures each: 46,080 addresses on the news site.
  std::string items;
  for (int i = 0; i < 256; ++i) {
    std::string body;
    // i * 180 + k gives every picture its own number, so repeated addresses cannot lower the
    // count.
    for (int k = 0; k < 180; ++k) body += "![](https://news.example/p/" + std::to_string(i * 180 + k) + ") ";
    join(items, entry("i" + std::to_string(i), ",\"body\":\"" + body + "\""));
  }
  std::string doc = feed_doc(kProduct, items);
  // A document over the limit would be refused whole, and the test would then count no pictures at
  // all.
  ASSERT_LT(doc.size(), kFeedCap);
  net.answers[url(kProduct)] = answer(200, doc);
  net.answers[url("general")] = answer(404, "");
  run();
  ASSERT_EQ(news_items(s).size(), 256u);
  // The picture addresses have no scripted answer, so failed requests use up the bound too; the 2
  // are the feeds.
  EXPECT_EQ(asked().size(), 2 + kPicturesPerRun);
}

TEST_F(NewsFetch, OneItemGivesAtMostItsShareOfPictures) {
  std::string body;
  for (int k = 0; k < 20; ++k) body += "![](https://news.example/q/" + std::to_string(k) + ") ";
  net.answers[url(kProduct)] = answer(200, feed_doc(kProduct, entry("one", ",\"image\":\"https://news.example/"
                                                                          "cover\",\"body\":\"" + body + "\"")));
  run();
  std::vector<std::string> got = asked();
  ASSERT_EQ(got.size(), 2 + kPicturesPerItem);
  // Entries 0 and 1 are the feed requests, so index 2 is the first picture.
  EXPECT_EQ(got[2], "https://news.example/cover");  // the item's own picture first
}

TEST_F(NewsPictures, ThePictureCacheStaysWithinItsSizeOldestFirstOut) {
  const fs::path folder = tmp.path / "cache/news_img";
  fs::create_directories(folder);
  const std::string mib(1u << 20, 'o');
  const auto now = fs::file_time_type::clock::now();
  // The shift turns bytes into whole MiB, so with six extra files of 1 MiB the folder starts more
  // than 5 MiB over its cap.
  const int old_files = int(kPictureCacheCap >> 20) + 6;
  for (int i = 0; i < old_files; ++i) {
    fs::path f = folder / ("old" + std::to_string(i) + ".img");
    update_kit::write_file(f, mib);
    // Set after the write, which would otherwise reset the time. old0 is 1000 hours old and each
    // later file one hour younger.
    fs::last_write_time(f, now - std::chrono::hours(1000 - i));  // old0 is the oldest
  }
  const std::string fresh = "https://news.example/fresh.png";
  net.answers[fresh] = answer(200, png(2, 2));
  feeds(with_image("a", fresh), "");
  int w = 0, h = 0;
  EXPECT_TRUE(news_image_size(s, fresh, w, h));
  uint64_t total = 0;
  for (const auto& e : fs::directory_iterator(folder)) total += e.file_size();
  EXPECT_LE(total, kPictureCacheCap);
  EXPECT_TRUE(fs::exists(tmp.path / picture_cache_path(fresh)));
  EXPECT_FALSE(fs::exists(folder / "old0.img"));
  // The youngest of the old files must survive, so emptying the whole folder would not pass.
  EXPECT_TRUE(fs::exists(folder / ("old" + std::to_string(old_files - 1) + ".img")));
}

}  // namespace

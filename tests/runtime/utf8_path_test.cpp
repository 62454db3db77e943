// Paths as UTF-8 text: the conversions to the system's names never throw,
// whatever bytes a cue sheet, a settings file or a zip hands over.
#include "runtime/disc.h"
#include "runtime/utf8_file.h"
#include "disc_test_kit.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(Utf8Path, EachTextGoesToUtf16AndBackWithAReplacementForWhatIsNotUtf8) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
    std::string back;  // the UTF-16 as UTF-8 again
  } cases[] = {
      {"ta.cue", u"ta.cue", "ta.cue"},
      {"J\xC3\xB6rg", u"J\u00F6rg", "J\xC3\xB6rg"},                          // two-byte sequence
      {"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", u"\u30C6\u30B9\u30C8", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"},
      {"\xF0\x9F\x8F\x81", u"\xD83C\xDFC1", "\xF0\x9F\x8F\x81"},            // beyond 16 bits: a surrogate pair
      {"J\xF6rg", u"J\uFFFDrg", "J\xEF\xBF\xBDrg"},                           // Latin-1's o umlaut
      {"a\x80" "b", u"a\uFFFDb", "a\xEF\xBF\xBD" "b"},                        // a continuation byte alone
      {"a\xE3\x83", u"a\uFFFD", "a\xEF\xBF\xBD"},                             // cut at the end
      {"\xE3\x41", u"\uFFFDA", "\xEF\xBF\xBD" "A"},                           // cut by a letter, read again
      {"\xC0\x80", u"\uFFFD", "\xEF\xBF\xBD"},                                // a longer form of NUL
      {"\xED\xA0\x80", u"\uFFFD", "\xEF\xBF\xBD"},                            // a surrogate written as UTF-8
      {"\xF4\x90\x80\x80", u"\uFFFD", "\xEF\xBF\xBD"},                        // past U+10FFFF
      {"\xFF", u"\uFFFD", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt_utf16_of(c.utf8), c.utf16) << c.back;
    EXPECT_EQ(rt_utf8_of(c.utf16), c.back) << c.back;
  }
  // Half a surrogate pair alone, as a Windows name may hold it.
  EXPECT_EQ(rt_utf8_of(std::u16string(1, char16_t(0xD83C)) + u"a"), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(rt_utf8_of(std::u16string(1, char16_t(0xDFC1))), "\xEF\xBF\xBD");
}

TEST(Utf8Path, PathsOfAnyBytesAreMadeAndReadBackWithoutThrowing) {
  const std::string texts[] = {"J\xF6rg\\ta.cue", "\xED\xA0\x80.bin", "saves/\xFF"};
  for (const std::string& t : texts) {
    std::filesystem::path p = rt_path(t);
    std::string back = rt_utf8(p);
    EXPECT_FALSE(back.empty()) << t;
  }
}

// A cue sheet saved in another code page names its track file in bytes that
// are not UTF-8: the image is refused with its log line, the program goes on.
TEST(Utf8Path, ACueSheetNamingItsTrackInAnotherCodePageIsRefusedNotACrash) {
  std::filesystem::create_directories("latin1");
  const std::string text = "FILE \"Torvi Ancala (J\xF6rg).bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
  fixture::write_file("latin1/ta.cue", fixture::Bytes(text.begin(), text.end()));
  Disc d;
  EXPECT_FALSE(d.open("latin1/ta.cue"));
  EXPECT_NE(last_log_line().find("missing track file"), std::string::npos) << last_log_line();
}

}  // namespace

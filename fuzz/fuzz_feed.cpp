// Fuzzing the news feed's reading on a fixed clock: whatever the document,
// every text the title screen draws is printable ASCII without leading,
// trailing or doubled spaces, no feed keeps more than its bound of items, and
// an item keeps its id and title.
#include "launcher/news_env.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check_folded(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] < 0x20 || s[i] > 0x7E) __builtin_trap();
    if (s[i] == ' ' && (i == 0 || i + 1 == s.size() || s[i + 1] == ' ')) __builtin_trap();
  }
}

void check_blocks(const std::vector<NewsBlock>& blocks) {
  for (const NewsBlock& b : blocks) {
    if (b.kind == NewsBlock::Picture) {
      if (b.text.empty()) __builtin_trap();
      continue;
    }
    if (b.kind > NewsBlock::Picture || b.text.empty()) __builtin_trap();
    check_folded(b.text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  constexpr int64_t kNow = 1715342400;  // 2024-05-10T12:00:00 UTC
  std::vector<NewsItem> items;
  if (parse_feed(text, "general", items, kNow)) {
    if (items.size() > kFeedItemCap) __builtin_trap();
    for (const NewsItem& i : items) {
      if (i.id.empty() || i.title.empty()) __builtin_trap();
      check_folded(i.title);
      check_folded(i.summary);
      check_blocks(i.body);
    }
  } else if (!items.empty()) {
    __builtin_trap();
  }
  // The same bytes as a body and as a text to fold.
  check_blocks(md_blocks(text));
  check_folded(ascii(text));
  return 0;
}

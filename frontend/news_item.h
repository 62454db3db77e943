// One news item as the title screen's reader shows it: what the launcher's
// feed reader makes of an entry of a feed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One block of an item's body.
struct NewsBlock {
  enum Kind : int32_t { Paragraph = 0, Heading = 1, ListItem = 2, Picture = 3 };
  Kind kind = Paragraph;
  std::string text;  // folded to printable ASCII; a picture's address as written
};

// One entry of a feed.
struct NewsItem {
  std::string id;             // never empty
  bool announcement = false;  // "type" is exactly "announcement"
  bool pinned = false;
  std::string title;    // folded, never empty
  std::string summary;  // folded
  std::string date;     // as written: an ISO 8601 date or UTC date-time
  std::string image;    // the picture's address, as written
  std::vector<NewsBlock> body;
};

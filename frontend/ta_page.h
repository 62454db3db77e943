// The career page as the HD screens see it: the page script the career
// executable's page engine unpacked (its file name and its named links, in
// script order) and the engine's selectable items matched to those links.
// Guest memory is only read, afresh on every call; nothing is kept.
#pragma once

#include <string>
#include <vector>

// One link of a page: the area the script gives (a circle as its bounding
// square) in the game's screen pixels, and its target as the script spells
// it ("GARAGE.HTM", "CARINFO_BUY").
struct FeTaLink {
  bool circle = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string name;
};

// The current career page: its name (the file name up to its first '.'),
// at most 41 links, for each of the game's selectable items in list order
// the index of its link, and the link under the game's cursor (-1 none).
struct FeTaPage {
  std::string name;
  std::vector<FeTaLink> links;
  std::vector<int> order;
  int current = -1;
};

// Reads the current page into `page`. A buffer that holds no page script,
// or one whose page name is empty, gives false and leaves `page` as it was;
// otherwise name and links are replaced, `order` emptied and `current` -1
// before the items are matched. True only when every selectable item lies
// on a link; an item that does not leaves the items matched before it in
// `order`.
bool fe_ta_page(FeTaPage& page);

namespace ta_dealer {

using Link = FeTaLink;

// A page as its script alone gives it.
struct Page {
  std::string name;
  std::vector<Link> links;
};

// Reads the page script into `page`: false, `page` untouched, when the
// buffer holds no page script; else name and links replaced, and true when
// the name is not empty.
bool read_page(Page& page);

// Matches the game's selectable items (1 to 32 of them, from a list in
// 0x80000000-0x80ffffff) to `links`: each item takes the first link whose
// top-left corner lies within 2 pixels of its own. Appends to `order` (left
// empty by a list that is not usable) and sets `current` from the cursor
// when every item matched; -1 otherwise. True when every item matched.
bool match_items(const std::vector<Link>& links, std::vector<int>& order, int& current);

}  // namespace ta_dealer

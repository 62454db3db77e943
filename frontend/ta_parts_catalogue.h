// The tuning shops' parts catalogue: the eight part categories and the 49
// parts every shop sells, with the texts the HD shop pages show, and the
// lookups from page and link names to them. Names are compared byte for
// byte, in the game's upper case.
#pragma once

#include <string>

namespace ta_dealer {

struct Cat {
  const char* key;    // the word of page names and part ids
  const char* title;  // shown on the HD pages
  const char* desc;
};
constexpr int kCatCount = 8;
extern const Cat kCats[kCatCount];

struct Part {
  const char* id;       // a category key and digits ("TURBO21")
  const char* name;
  const char* version;  // the grade, stage or setting; "" for a part of one version
  const char* desc;
};
constexpr int kPartCount = 49;
extern const Part kParts[kPartCount];

// The category of a key, a part id or a page name's rest: the first key
// that `s` equals or begins with followed by a digit; -1 for none.
int category_of(const std::string& s);
// The row of the part id `id` exactly, or null.
const Part* part_of(const std::string& id);
// The part id the link `link` of the shop `shop`'s pages leads to ("TRD" and
// "TRD-MUFFLER2.HTM" give "MUFFLER2"); empty for a link to no part page.
std::string part_target(const std::string& shop, const std::string& link);

}  // namespace ta_dealer

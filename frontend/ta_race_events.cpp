// The career's race events and the course files by display name: constant
// tables and their lookups, whole names compared byte for byte.
#include <cctype>
#include <cstring>
#include <string>

#include "frontend/ta_race.h"
#include "frontend/ta_race_pages.h"

namespace ta_race {

namespace {

constexpr const char* kLeague = "TA LEAGUE";
constexpr const char* kSpecial = "SPECIAL EVENT";
constexpr const char* kSpot = "SPOT RACE";
// These restriction texts are shared by several rows of kEvents, so a change of wording here shows
// on every event that uses the constant. kOpen belongs to the spot races alone.
constexpr const char* kAnyCar = "License holders, no restriction on car type";
constexpr const char* kNoModified = "No racing-modified road cars";
constexpr const char* kOpen = "No restrictions on license or car type";

// Letters and digits only, upper-cased.
std::string normalised(const std::string& name) {
  // Makes spelling variants comparable: "Special Stage Route 11" and "SPECIAL-STAGE ROUTE 11" both
  // become SPECIALSTAGEROUTE11. A name without letters or digits becomes empty and then matches no
  // course.
  std::string s;
  // The casts to uint8_t matter because isalnum and toupper are undefined for a negative char,
  // which a byte above 127 can be.
  for (char c : name)
    if (std::isalnum(uint8_t(c))) s += char(std::toupper(uint8_t(c)));
  return s;
}

}  // namespace

// Rows follow one pattern: an event with a count of 1 names its course file and ends in 0, while
// one with a higher count has a null course and a letter that no other row uses. The value after
// the count runs from 0 to 2, and is -1 on the spot races. Keep kEventCount equal to the number of
// rows: too many rows do not compile, and too few leave entries with a null name, which event_of
// would then compare against.
const Event kEvents[kEventCount] = {
    {"TAF-TA-S", kLeague, "SUNDAY CUP", 3, 0, kAnyCar,
     "The way into the TA League: an easy-going series to learn racecraft and your car, a good place to improve.",
     nullptr, 'S'},
    {"TAF-TA-C", kLeague, "CLUBMAN CUP", 3, 1, kAnyCar,
     "A step up from Sunday racing: quicker rivals and closer battles for club drivers.", nullptr, 'C'},
    {"TAF-TA-G", kLeague, "TORVI ANCALA CUP", 4, 1, kAnyCar,
     "Top-class drivers in hard-tuned cars: a high-calibre championship over four rounds.", nullptr, 'G'},
    {"TAF-TA-W", kLeague, "TA WORLD CUP", 5, 2, kAnyCar,
     "The summit of the TA League: the fastest cars and drivers in the world over five rounds.", nullptr, 'W'},
    {"TAF-SPECIAL-FF", kSpecial, "FF CHALLENGE", 3, 0, "Front-engine, front-wheel drive cars only",
     "Front engine, front-wheel drive: a race of precision, carrying speed through the corners.", nullptr, 'F'},
    {"TAF-SPECIAL-FR", kSpecial, "FR CHALLENGE", 3, 0, "Front-engine, rear-wheel drive cars only",
     "The real sports car layout: front engine, rear-wheel drive, power and balance.", nullptr, 'R'},
    {"TAF-SPECIAL-4", kSpecial, "4WD CHALLENGE", 3, 0, "Four-wheel drive cars only",
     "The battle of the four-wheel drive sports cars: traction out of every corner.", nullptr, '4'},
    {"TAF-SPECIAL-L", kSpecial, "LIGHTWEIGHT K CUP", 3, 0, "Lightweight cars only",
     "Light cars, nimble handling: a race won on the brakes and in the corners.", nullptr, 'L'},
    {"TAF-SPECIAL-JA", kSpecial, "US vs JAPAN", 3, 1, "Japanese and American cars only",
     "Japan against America: the islands' technology against big-hearted power.", nullptr, 'J'},
    {"TAF-SPECIAL-JB", kSpecial, "UK vs JAPAN", 3, 1, "Japanese and British cars only",
     "British craft against Japanese engineering, head to head on the circuit.", nullptr, 'K'},
    {"TAF-SPECIAL-BA", kSpecial, "UK vs US", 3, 1, "British and American cars only",
     "The old world against the new: British sports cars take on American muscle.", nullptr, 'B'},
    {"TAF-SPECIAL-MEGA", kSpecial, "MEGASPEED CUP", 3, 1, kAnyCar,
     "Flat out on the fastest courses there are: the ultra-high-speed battle is won on the straights.", nullptr,
     'M'},
    {"TAF-SPECIAL-300K", kSpecial, "GRAND VALLEY 300KM", 1, 2, kAnyCar,
     "A 300 km endurance race round Grand Valley Speedway, the most scenic course of all. Tyres and fuel count.",
     "circuit", 0},
    {"TAF-SPECIAL-11", kSpecial, "ALL-NIGHT ENDURANCE I", 1, 2, kAnyCar,
     "A midsummer night's endurance race on Special Stage Route 11, the city circuit built on the streets.",
     "outbahn", 0},
    {"TAF-SPECIAL-N", kSpecial, "NORMAL CAR SPEED CONTEST", 5, 1, "Normal cars only: no tuning parts, no race cars",
     "Showroom cars as they left the factory: which production car is the fastest in the world?", nullptr, 'N'},
    {"TAF-SPECIAL-T", kSpecial, "HARD-TUNED CAR SPEED CONTEST", 5, 2, kNoModified,
     "Road cars tuned to the limit battle it out for the world's number one spot.", nullptr, 'T'},
    {"TAF-SPECIAL-112", kSpecial, "ALL-NIGHT ENDURANCE II", 1, 2, kNoModified,
     "The second all-night race through Special Stage Route 11, this time without racing-modified cars.",
     "outbahn", 0},
    {"TAF-SPOT-HIGH", kSpot, "HIGH SPEED RING", 1, -1, kOpen,
     "A single race on a fast oval-like ring: long sweepers and a flat-out straight. Try it for fun, and to learn.",
     "testline", 0},
    {"TAF-SPOT-GRAND", kSpot, "GRAND VALLEY EAST", 1, -1, kOpen,
     "A race for beginners on the east section of the Grand Valley circuit.", "short", 0},
    {"TAF-SPOT-AUTUM", kSpot, "AUTUMN RING MINI", 1, -1, kOpen,
     "A short, tight lap of the Autumn Ring's inner loop: a good place to start.", "mini", 0},
    {"TAF-SPOT-TRIAL", kSpot, "TRIAL MOUNTAIN", 1, -1, kOpen,
     "Up into the hills: tunnels, a long downhill and tricky corners through the woods.", "mountain", 0},
    {"TAF-SPOT-DEEP", kSpot, "DEEP FOREST", 1, -1, kOpen,
     "Through the forest: blind crests, fast bends and a tunnel under the trees.", "test_in2", 0},
};

// A linear search over the table. The page name must equal the whole key, so "TAF-SPECIAL-1" finds
// neither "TAF-SPECIAL-11" nor "TAF-SPECIAL-112". The result points into kEvents and stays valid
// for the whole run.
const Event* event_of(const std::string& page_name) {
  for (const Event& e : kEvents)
    if (page_name == e.name) return &e;
  // Null tells the caller that the page is not one of the events, so test the result before
  // passing it to entry_of, which takes a reference.
  return nullptr;
}

// The keys are listed in full because they cannot be built from the page name or the round count:
// the FF and US vs JAPAN events both have a count of 3, yet one key starts with CHAMP and the
// other with SPECIAL.
const char* entry_of(const Event& ev) {
  static const struct {
    const char *page, *key;
  } kE[] = {
      {"TAF-TA-S", "CHAMP_CS"},           {"TAF-TA-C", "CHAMP_CC"},           {"TAF-TA-G", "CHAMP_CG"},
      {"TAF-TA-W", "CHAMP_CW"},           {"TAF-SPECIAL-FF", "CHAMP_SFF"},    {"TAF-SPECIAL-FR", "CHAMP_SFR"},
      {"TAF-SPECIAL-4", "CHAMP_S4"},      {"TAF-SPECIAL-L", "CHAMP_SL"},      {"TAF-SPECIAL-JA", "SPECIAL_JA"},
      {"TAF-SPECIAL-JB", "SPECIAL_JB"},   {"TAF-SPECIAL-BA", "SPECIAL_BA"},   {"TAF-SPECIAL-MEGA", "SPECIAL_MEGA"},
      {"TAF-SPECIAL-300K", "SPECIAL_300K"}, {"TAF-SPECIAL-11", "SPECIAL_11"}, {"TAF-SPECIAL-N", "CHAMP_SN"},
      {"TAF-SPECIAL-T", "CHAMP_ST"},      {"TAF-SPECIAL-112", "SPECIAL_112"},
  };
  // Both names are plain char pointers, so strcmp is needed to compare their text; == would
  // compare addresses.
  for (const auto& e : kE)
    if (std::strcmp(ev.name, e.page) == 0) return e.key;
  // The five spot races have no row and end here. An event added to kEvents without a row in this
  // table gets the empty key too.
  return "";
}

// Matches by prefix on the normalised name, so endings are ignored: "Grand Valley East II" becomes
// GRANDVALLEYEASTII and still gives "short". Returns a string literal, or null when no key fits.
const char* course_file(const std::string& name) {
  // Order matters, because the first key that starts the name wins. A longer key has to stand
  // before a shorter one that begins it: with GRANDVALLEY ahead of GRANDVALLEYEAST, the east
  // course would get "circuit". Write new keys as normalised leaves names, in capitals and digits
  // without spaces, or they can never match.
  static const struct {
    const char *key, *file;
  } kM[] = {
      {"AUTUMNRINGMINI", "mini"},        {"AUTUMNMINI", "mini"},           {"AUTUMNRING", "autumn"},
      {"HIGHSPEEDRING", "testline"},     {"GRANDVALLEYEAST", "short"},     {"GRANDVALLEY", "circuit"},
      {"DEEPFOREST", "test_in2"},        {"TRIALMOUNTAIN", "mountain"},    {"CLUBMANSTAGE", "shortway"},
      {"CLUBMAN", "shortway"},           {"SPECIALSTAGER11", "outbahn"},   {"SPECIALSTAGEROUTE11", "outbahn"},
      {"SPECIALSTAGER5", "highway"},     {"SPECIALSTAGEROUTE5", "highway"}, {"SSR11", "outbahn"},
      {"SSR5", "highway"},               {"TESTCOURSE", "speed"},
  };
  const std::string n = normalised(name);
  // The name must hold the whole key; a shortened name such as "Grand" matches nothing.
  for (const auto& m : kM)
    if (n.compare(0, std::strlen(m.key), m.key) == 0 && n.size() >= std::strlen(m.key)) return m.file;
  return nullptr;
}

}  // namespace ta_race

// course_file finds the stem whether or not the name ends in II, and this function then adds the
// reverse prefix: "Deep Forest II" gives "test_in2" first and "rev_test_in2" in the end.
const char* fe_ta_course_file(const std::string& name) {
  // Static so that the returned pointer outlives the call. All reverse lookups share this one
  // string, so copy the result before looking up a second reverse course; forward results are
  // literals and are not affected.
  static std::string reverse;
  const char* file = ta_race::course_file(name);
  if (!file) return nullptr;
  const std::string n = ta_race::normalised(name);
  // Tested on the normalised name, so the case of the ending and the space before it do not
  // matter.
  if (n.size() >= 3 && n.compare(n.size() - 2, 2, "II") == 0) {
    reverse = std::string("rev_") + file;
    return reverse.c_str();
  }
  return file;
}

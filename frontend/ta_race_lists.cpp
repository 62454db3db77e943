// The race side's pages: the race menu, the TA LEAGUE and special-event
// lists, the spot-race and time-trial lists, an event's page, race
// information read back from the game's text, LOAD & SAVE and the
// memory-card and trade dialogs. They only draw: the game's own cursor and
// cursor words say what is selected. All positions are design units: (X, Y)
// lies at (L + X s, Y s), R - X at R - X s.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/course_map.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_race.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_kit.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/trade_record.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace ta_race {

namespace {

constexpr const char* kGoRace = "SIMULATION MODE  /  GO RACE";
constexpr const char* kMyHome = "SIMULATION MODE  /  MY HOME";
constexpr uint32_t kDark = 0xff1e1614u, kDark2 = 0xff0f0b0au;
constexpr uint32_t kRuleBlue = 0xff5ac4ffu;

// A kind of race on the race menu, by the page's link.
struct Kind {
  const char* link;
  const char* caption;
  const char* title;
  const char* text;
};

// The time-trial courses, by the character after "COURSE" in "123456789AB".
struct Trial {
  const char* name;
  const char* stem;
};
// The order is fixed: course_list finds the code's place in "123456789AB" and uses it as the index
// here, so COURSEA gives index 9, GRAND VALLEY.
constexpr Trial kTt[11] = {
    {"HIGH SPEED RING", "testline"}, {"AUTUMN RING MINI", "mini"},  {"GRAND VALLEY EAST", "short"},
    {"CLUBMAN STAGE R5", "shortway"}, {"TRIAL MOUNTAIN", "mountain"}, {"AUTUMN RING", "autumn"},
    {"DEEP FOREST", "test_in2"},     {"TEST COURSE", "speed"},     {"SPECIAL STAGE R5", "highway"},
    {"GRAND VALLEY", "circuit"},     {"SPECIAL STAGE R11", "outbahn"},
};

// The long names of the courses, by course file.
struct LongName {
  const char* stem;
  const char* name;
};
constexpr LongName kN[11] = {
    {"mini", "AUTUMN RING MINI"},          {"autumn", "AUTUMN RING"},
    {"testline", "HIGH SPEED RING"},       {"short", "GRAND VALLEY EAST"},
    {"circuit", "GRAND VALLEY SPEEDWAY"},  {"test_in2", "DEEP FOREST RACEWAY"},
    {"mountain", "TRIAL MOUNTAIN"},        {"shortway", "CLUBMAN STAGE ROUTE 5"},
    {"outbahn", "SPECIAL STAGE ROUTE 11"}, {"highway", "SPECIAL STAGE ROUTE 5"},
    {"speed", "TEST COURSE"},
};

// A tile of LOAD & SAVE.
struct Direction {
  const char* link;
  const char* title;
  const char* text;
  int save;  // 0 load, 1 save
};

bool starts(const std::string& s, const char* head) {
  return s.compare(0, std::char_traits<char>::length(head), head) == 0;
}
std::string stem_of(const std::string& name) { return name.substr(0, name.find('.')); }

// A link outside the page's list, such as -1, gives an empty name. Otherwise the result refers
// into the page, so it must not outlive it.
const std::string& link_name(const FeTaPage& page, int link) {
  static const std::string none;
  return link >= 0 && size_t(link) < page.links.size() ? page.links[size_t(link)].name : none;
}

// The garage slot of the car in use; negative for none.
int car_in_use() { return int16_t(lhu(kTamenuCareer + kCareerCar)); }

// The page with the items whose links are named as one of `names` left out
// of its order list.
FeTaPage without(const FeTaPage& page, std::initializer_list<const char*> names) {
  // Only the order is thinned. The link list stays whole, so a link number taken from the copy
  // still means the same link in the page it came from.
  FeTaPage copy = page;
  copy.order.clear();
  for (int link : page.order) {
    const std::string& n = link_name(page, link);
    if (std::none_of(names.begin(), names.end(), [&](const char* x) { return n == x; })) copy.order.push_back(link);
  }
  return copy;
}

// A straight orange arrow along y from `from` to its tip: the line stops
// short of the tip, under the head, which is as long and as high as the
// line's width says.
void arrow(FeCanvas& c, float from, float tip, float y, float width) {
  const float dir = tip > from ? 1.0f : -1.0f;
  // The head starts 2.2 widths before the tip and the line ends 1.76 before it, so they overlap
  // and leave no gap. At width 12 the head is 26.4 long and 36 high.
  c.line(from, y, tip - dir * 1.76f * width, y, width, kOrange);
  const float base = tip - dir * 2.2f * width, half = 1.5f * width;
  c.quad(tip, y, base, y - half, base, y + half, base, y + half, kOrange, kOrange, 0);
}

void stopwatch(FeCanvas& c, float cx, float cy, bool selected) {
  const float s = c.scale, r = 46 * s, y = cy + 8 * s;
  const uint32_t a = selected ? kWhite : kLight;
  c.rect(cx - 0.14f * r, y - 1.32f * r, cx + 0.14f * r, y - 1.02f * r, a, a);
  c.rect(cx - 0.3f * r, y - 1.42f * r, cx + 0.3f * r, y - 1.28f * r, a, a);
  c.disc(cx, y, r, a, a);
  c.disc(cx, y, 0.82f * r, kDark, kDark2);
  for (int k = 0; k < 12; ++k) {
    const float an = float(k) * 3.14159f / 6, dx = std::cos(an), dy = std::sin(an);
    c.line(cx + dx * 0.62f * r, y + dy * 0.62f * r, cx + dx * 0.74f * r, y + dy * 0.74f * r, 0.05f * r, a);
  }
  // The hand turns 1.5 rad in 60 frames, a full circle in about 251. Taking off a quarter turn
  // makes it start pointing up, and fmod keeps the angle within one turn however long the page
  // runs.
  const double hand = std::fmod(double(c.frame) / 60 * 1.5, 6.2832) - 1.5708;
  c.line(cx, y, cx + float(std::cos(hand)) * 0.66f * r, y + float(std::sin(hand)) * 0.66f * r, 0.07f * r, kOrange);
  c.disc(cx, y, 0.09f * r, a, a);
}

// A page-turn card at the top right: its left edge at R - left, its text at R - text.
void page_turn(FeCanvas& c, float left, float text, const char* label, bool selected) {
  const float s = c.scale, R = c.right;
  c.card(R - left * s, 232 * s, R - 96 * s, 278 * s, selected, false, kOrange);
  const uint32_t ink = selected ? kInk : kWhite;
  c.text(label, R - text * s, 255 * s, 18 * s, ink, ink, kFeLeft, 1);
}

// The entry mark of an event's tile: a green tick when the car in use may
// enter, a red cross when not; none without a rule or a car.
void entry_mark(FeCanvas& c, const Event& ev, float x0, float y0) {
  const char* entry = entry_of(ev);
  const int car = car_in_use();
  if (car < 0 || ta_entry_rule(entry).empty()) return;
  const bool ok = ta_entry_ok(entry, car, nullptr);
  const float s = c.scale, cx = x0 + 34 * s, cy = y0 + 44 * s;
  c.disc(cx, cy, 17 * s, ok ? 0xff78d250u : 0xff505affu, ok ? 0xff509628u : 0xff2228beu);
  c.layer();
  auto seg = [&](float ax, float ay, float bx, float by) {
    c.line(cx + ax * s, cy + ay * s, cx + bx * s, cy + by * s, 3 * s, kWhite);
  };
  if (ok) {
    seg(-7, 0, -2, 5);
    seg(-2, 5, 7, -6);
  } else {
    seg(-6, -6, 6, 6);
    seg(-6, 6, 6, -6);
  }
  c.layer();
}

// The digits of a printed amount with a comma before every three from the
// right ("10000 Cr." gives "10,000"); the digits stay text, however many.
std::string amount_of(const std::string& text) {
  std::string digits;
  // The cast to uint8_t matters: isdigit is undefined for negative char values.
  for (char ch : text)
    if (std::isdigit(uint8_t(ch))) digits += ch;
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits still to come are a multiple of three: for 10000 that is at
    // i = 2, with three left. The test on i keeps a comma from leading 100000.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The prize money and courses as the game prints them on RACE-INFO.
struct Info {
  std::vector<std::string> courses;
  std::string pole, champion;  // amounts; empty until found
  std::vector<std::pair<std::string, std::string>> prizes;  // place label, amount
};

// Goes through the printed rows in order as a small state machine: a heading in the right-hand
// part sets the section, and the amounts that follow belong to it until the next heading. Rows on
// the left are courses. Amounts before the first known heading are dropped.
Info read_info() {
  enum Section { kNone, kPole, kChampion, kPrizes };
  Info info;
  Section section = kNone;
  const std::vector<Row> lines = rows();
  for (size_t i = 0; i < lines.size(); ++i) {
    const Row& line = lines[i];
    const std::string& t = line.text;
    if (line.y < 120) continue;  // the page's header
    if (line.x0 < 320) {
      // A course row starts with a digit, and its name follows the first space: "2 Deep Forest"
      // gives "Deep Forest". Other rows on the left are passed over, so they are never taken for
      // money.
      const size_t space = t.find(' ');
      if (!t.empty() && std::isdigit(uint8_t(t[0])) && space != std::string::npos)
        info.courses.push_back(t.substr(space + 1));
      continue;
    }
    // Only letters, put in capitals, and digits are kept, so a heading matches whatever its case,
    // spaces and dots: "P.P. Bonus" becomes PPBONUS.
    std::string key;
    key.reserve(t.size());
    for (char ch : t) {
      if (ch >= 'a' && ch <= 'z') key += char(ch - 'a' + 'A');
      else if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) key += ch;
    }
    if (starts(key, "PPB") || key.find("PPBONUS") != std::string::npos) {
      section = kPole;
      // A heading row ends here, so an amount on the same row is not read.
      continue;
    }
    if (starts(key, "CHAMPION")) {
      section = kChampion;
      continue;
    }
    if (starts(key, "RACEBONUS")) {
      section = kPrizes;
      continue;
    }
    std::string label, amount;
    // Place labels look like "1st", a digit and then a letter. The size test also keeps t[1] in
    // range.
    if (section == kPrizes && t.size() >= 3 && std::isdigit(uint8_t(t[0])) && std::isalpha(uint8_t(t[1]))) {
      // Whichever of space and dot comes first ends the label; npos is the largest value, so min
      // also works if one or both are absent.
      const size_t end = std::min(t.find(' '), t.find('.'));
      label = t.substr(0, end);
      // Looks for a row at nearly the same height, within 4, that begins more than 20 past the
      // label's end. If several fit, the last one wins.
      const Row* beside = nullptr;
      for (size_t j = 0; j < lines.size(); ++j)
        if (j != i && std::fabs(lines[j].y - line.y) <= 4 && lines[j].x0 > line.x1 + 20) beside = &lines[j];
      // Nothing printed beside the label: no amount, whatever digits follow
      // the label on its own line.
      if (beside) amount = amount_of(beside->text);
    } else if (line.x0 > 480) {
      continue;
    } else {
      amount = amount_of(t);
    }
    if (amount.empty()) continue;
    // The first amount after a pole or champion heading is kept and later ones are ignored, while
    // prizes pile up in printed order.
    if (section == kPole && info.pole.empty()) info.pole = amount;
    if (section == kChampion && info.champion.empty()) info.champion = amount;
    if (section == kPrizes && !label.empty()) info.prizes.push_back({label, amount});
  }
  return info;
}

}  // namespace

std::string course_name(const std::string& shown) {
  // Goes from the shown name to the course file and from there to the long name. A name without a
  // file, or with a file not in kN, comes back in capitals.
  if (const char* file = course_file(shown))
    for (const LongName& n : kN)
      if (std::string(file) == n.stem) return n.name;
  return fe_upper(shown);
}

void taf(FeCanvas& c, const FeTaPage& page) {
  // The kinds of race, by the page's links.
  static constexpr Kind kItems[5] = {
      {"TAF-TA.HTM", "TAF RECOGNIZED CHAMPIONSHIPS", "TA LEAGUE",
       "Four championships from the Sunday Cup to the TA World Cup. Licenses decide which you can enter."},
      {"TAF-SPECIAL.HTM", "ONE-MAKE AND THEME SERIES", "SPECIAL EVENTS",
       "Series for one kind of car: front, rear or four-wheel drive, lightweights, countries against each other."},
      {"TAF-TT.HTM", "BEAT THE RECORD", "TIME TRIAL", "Alone on the course of your choice, against the clock."},
      {"TAF-SPOT.HTM", "NO LICENSE REQUIRED", "SPOT RACE",
       "A single race on one of five courses: for fun, and to learn."},
      // Taken out of the layout with its link, so never drawn.
      {"VS", "TWO PLAYERS", "MEMORY CARD BATTLE", "Race a friend's car from their memory card."},
  };
  const float s = c.scale, L = c.left, R = c.right;
  ta_frame(c, "fe_race", 0.35f, kGoRace, "GO RACE");
  c.text("Torvi Ancala Foundation: the races of TA mode", L + 96 * s, 176 * s, 22 * s, kLight, kLight, kFeLeft, 1);
  page_rail(c, page);
  // Stays null if the cursor is on a link without a tile; the side panel then shows a prompt.
  const Kind* chosen = nullptr;
  for (const Placed& p : place(without(page, {"VS"}), L + 860 * s, 236 * s, R - 96 * s, 900 * s, 440 * s, 290 * s)) {
    const std::string& link = link_name(page, p.link);
    int e = 0;
    while (e < 4 && link != kItems[e].link) ++e;
    // e reaches 4 when none of the four drawn kinds has this link; the fifth entry is never
    // compared.
    if (e == 4) continue;
    const bool lit = p.link == page.current;
    tile(c, p.x0, p.y0, p.x1, p.y1, lit, kRed, kRed2);
    if (lit) chosen = &kItems[e];
    const float cx = p.x0 + 90 * s, cy = (p.y0 + p.y1) / 2 + 6 * s;
    switch (e) {
      case 0: ta_fe_trophy(c, lit ? 3 : 2, cx, cy - 4 * s, 130 * s); break;
      case 1: drivetrain(c, 'R', cx, cy, 140 * s, lit); break;
      case 2: stopwatch(c, cx, cy, lit); break;
      default: fe_course_map(c, "short", cx - 70 * s, cy - 60 * s, cx + 70 * s, cy + 60 * s, false); break;
    }
    c.layer();
    const float x = p.x0 + 180 * s, room = p.x1 - x - 24 * s;
    const std::vector<std::string> cap = fe_wrap(kItems[e].caption, 15 * s, room);
    // Centres the caption and title together. Two caption lines make 46 + 44 = 90 units, so the
    // first line lies 4 - 45 + 11 = -30 from the tile's middle and the title ends up at +38.
    float y = (p.y0 + p.y1) / 2 + 4 * s - (46 + 22 * float(cap.size())) * s / 2 + 11 * s;
    for (const std::string& line : cap) {
      c.text(line, x, y, 15 * s, kCaption, kCaption2, kFeLeft, 1);
      y += 22 * s;
    }
    c.text(kItems[e].title, x, y + 24 * s, fit(c, kItems[e].title, 30 * s, room, 0), kWhite, kTitleEnd, kFeLeft, 0, 0,
           2.5f * s);
  }
  side_panel(c, L + 300 * s, 236 * s, L + 820 * s, 900 * s, kRed, kRed2);
  const float px = L + 340 * s;
  if (chosen) {
    c.text(chosen->caption, px, 296 * s, 17 * s, kCaption, kCaption2, kFeLeft, 1);
    // This y is in design units and is scaled when used, unlike the tiles' y, which is already
    // scaled. A one-line title moves it from 356 to 410, so the text starts at 430.
    float y = 356;
    for (const std::string& line : fe_wrap(chosen->title, 42 * s, 440 * s)) {
      c.text(line, px, y * s, 42 * s, kWhite, kTitleEnd, kFeLeft, 0, 0, 3 * s);
      y += 54;
    }
    para(c, chosen->text, px, (y + 20) * s, 22 * s, 440 * s, kLight, 1.62f);
  } else {
    para(c, "Choose a kind of race.", px, 316 * s, 22 * s, 440 * s, kLight, 1.62f);
  }
  const FeTaCar car = fe_ta_current_car();
  if (car.found) {
    c.text("YOUR CAR", px, 790 * s, 16 * s, kGrey, kGrey, kFeLeft, 1);
    c.text(car.name, px, 836 * s, fit(c, car.name, 28 * s, 440 * s, 0), kWhite, kTitleEnd, kFeLeft, 0, 0, 2.5f * s);
  }
  c.footer({{3, "Move"}, {0, "Enter"}, {1, "Back"}});
}

// Kind 5 is the league, 6 the special events' first page and any other value their second. Each
// has its own grid, and one loop then draws the tiles for all of them and notes the lit event for
// the panel.
void event_list(FeCanvas& c, const FeTaPage& page, int kind) {
  const float s = c.scale, L = c.left, R = c.right;
  ta_frame(c, "fe_race", 0.4f, kGoRace, kind == 5 ? "TA LEAGUE" : "SPECIAL EVENTS");
  const char* sub = kind == 5   ? "TAF recognized championships"
                    : kind == 6 ? "Series for one kind of car"
                                : "Speed contests and endurance races";
  c.text(sub, L + 96 * s, 176 * s, 22 * s, kLight, kLight, kFeLeft, 1);
  page_rail(c, page);
  const float x0 = L + 860 * s, x1 = R - 96 * s, y1 = 900 * s;
  std::vector<Placed> cells;
  float icon = 170, title = 19;
  if (kind == 5) {
    cells = place(page, x0, 236 * s, x1, y1, 440 * s, 316 * s);
    icon = 200, title = 26;
  } else if (kind == 6) {
    // The grid starts at 292 rather than 236 to leave the strip above for the page-turn card,
    // which ends at 278.
    cells = place(page, x0, 292 * s, x1, y1, 236 * s, 250 * s);
    icon = 150;
  } else {
    // Neither link may take up a grid cell: TAF-HIFI is not drawn at all, and TAF-SPECIAL is added
    // again below with an empty box, because page_turn works out its own place.
    cells = place(without(page, {"TAF-HIFI.HTM", "TAF-SPECIAL.HTM"}), x0, 296 * s, x1, y1, 300 * s, 290 * s);
    for (int link : page.order)
      if (link_name(page, link) == "TAF-SPECIAL.HTM") cells.push_back({link, 0, 0, 0, 0});
  }
  const Event* chosen = nullptr;
  for (const Placed& p : cells) {
    const std::string stem = stem_of(link_name(page, p.link));
    const bool lit = p.link == page.current;
    if (stem == "TAF-SPECIAL2") {
      page_turn(c, 296, 248, "NEXT PAGE", lit);
      continue;
    }
    if (stem == "TAF-SPECIAL") {
      page_turn(c, 346, 298, "PREVIOUS PAGE", lit);
      continue;
    }
    const Event* ev = stem == "TAF-HIFI" ? nullptr : event_of(stem);
    // A link that names no event gets no tile and cannot become chosen, which leaves the side
    // panel empty.
    if (!ev) continue;
    tile(c, p.x0, p.y0, p.x1, p.y1, lit, kRed, kRed2);
    if (lit) chosen = ev;
    if (ev->course)
      fe_course_map(c, ev->course, p.x0 + 30 * s, p.y0 + 30 * s, p.x1 - 30 * s, p.y1 - 70 * s, !lit);
    else
      event_icon(c, *ev, (p.x0 + p.x1) / 2, p.y0 + 0.42f * (p.y1 - p.y0), icon * s, lit);
    c.layer();
    c.text(ev->title, (p.x0 + p.x1) / 2, p.y1 - 40 * s, fit(c, ev->title, title * s, p.x1 - p.x0 - 40 * s, 0), kWhite,
           kTitleEnd, kFeCentre, 0, 0, 2 * s);
    if (ev->licence >= 0) {
      ta_lic_badge(c, ev->licence, p.x1 - 40 * s, p.y0 + 44 * s, 50 * s, false);
      c.layer();
    }
    entry_mark(c, *ev, p.x0, p.y0);
  }
  if (chosen)
    event_panel(c, *chosen, L + 300 * s, 236 * s, L + 820 * s, 900 * s, false);
  else
    side_panel(c, L + 300 * s, 236 * s, L + 820 * s, 900 * s, kRed, kRed2);
  c.footer({{3, "Move"}, {0, "Enter"}, {1, "Back"}});
}

// Kind 8 is the spot races, 9 the time trials and any other value the reverse time trials. The
// loop draws the tiles and notes the lit one; the panel is filled from those notes.
void course_list(FeCanvas& c, const FeTaPage& page, int kind) {
  const float s = c.scale, L = c.left, R = c.right;
  const bool spot = kind == 8;
  ta_frame(c, "fe_race", 0.4f, kGoRace, spot ? "SPOT RACE" : kind == 9 ? "TIME TRIAL" : "TIME TRIAL  REVERSE");
  const char* sub = spot        ? "No license required: try out these races for fun, and to learn"
                    : kind == 9 ? "Beat the record: alone on the course, against the clock"
                                : "The same courses the other way round: beat the record, against the clock";
  c.text(sub, L + 96 * s, 176 * s, 22 * s, kLight, kLight, kFeLeft, 1);
  page_rail(c, page);
  const std::vector<Placed> cells = spot ? place(page, L + 760 * s, 236 * s, R - 96 * s, 900 * s, 330 * s, 250 * s)
                                         : place(page, L + 760 * s, 292 * s, R - 96 * s, 900 * s, 250 * s, 186 * s);
  std::string name, stem;
  const Event* event = nullptr;
  for (const Placed& p : cells) {
    const std::string& link = link_name(page, p.link);
    const bool lit = p.link == page.current;
    std::string n, st;
    const Event* ev = nullptr;
    if (spot) {
      ev = event_of(stem_of(link));
      if (!ev) continue;
      // An event without a course leaves st empty rather than building a string from a null
      // pointer.
      n = ev->title, st = ev->course ? ev->course : "";
    } else if (starts(link, "TAF-TT")) {
      // The label names the list the card leads to, so it is the opposite of the one shown.
      const char* label = kind == 9 ? "REVERSE COURSES" : "NORMAL COURSES";
      // page_turn scales its arguments, so the measured width is divided by s first. The card then
      // begins 48 units before the label and ends 22 after it.
      const float w = c.text_w(label, 18 * s, 1) / s;
      page_turn(c, 166 + w, 118 + w, label, lit);
      continue;
    } else {
      static constexpr char kCodes[] = "123456789AB";
      // Accepts COURSE, one code character and perhaps an R: COURSE3 and COURSE3R both give index
      // 2, GRAND VALLEY EAST. The search below is limited to 11 characters, so the closing zero of
      // kCodes is never matched.
      const bool named = starts(link, "COURSE") && (link.size() == 7 || (link.size() == 8 && link[7] == 'R'));
      const char* at = named ? std::char_traits<char>::find(kCodes, 11, link[6]) : nullptr;
      if (!at) continue;
      n = kTt[at - kCodes].name, st = kTt[at - kCodes].stem;
    }
    // Page-turn cards never get this far, so while one is selected the name stays empty and the
    // panel blank.
    if (lit) name = n, stem = st, event = ev;
    tile(c, p.x0, p.y0, p.x1, p.y1, lit, kRed, kRed2);
    const float mid = (p.x0 + p.x1) / 2;
    const uint32_t ink = lit ? kWhite : kLight;
    if (spot) {
      fe_course_map(c, st, p.x0 + 14 * s, p.y0 + 14 * s, p.x1 - 14 * s, p.y1 - 52 * s, !lit);
      c.layer();
      c.text(n, mid, p.y1 - 30 * s, fit(c, n, 20 * s, p.x1 - p.x0 - 30 * s, 1), ink, ink, kFeCentre, 1);
    } else {
      c.layer();
      const std::vector<std::string> lines = fe_wrap(n, 22 * s, p.x1 - p.x0 - 40 * s);
      float y = (p.y0 + p.y1) / 2 + 4 * s - 16 * s * float(lines.size() - 1);
      for (const std::string& line : lines) {
        c.text(line, mid, y, 22 * s, ink, ink, kFeCentre, 1);
        y += 32 * s;
      }
    }
  }
  side_panel(c, L + 300 * s, 236 * s, L + 720 * s, 900 * s, kRed, kRed2);
  if (!name.empty()) {
    const float px = L + 340 * s;
    c.text(spot ? "SPOT RACE" : kind == 9 ? "TIME TRIAL" : "TIME TRIAL  /  REVERSE", px, 292 * s, 17 * s, kCaption,
           kCaption2, kFeLeft, 1);
    // In design units, like the panel's y in taf. With a one-line name y becomes 392: the map
    // takes 392 to 692 and the text starts at 722.
    float y = 346;
    for (const std::string& line : fe_wrap(name, 36 * s, 340 * s)) {
      c.text(line, px, y * s, 36 * s, kWhite, kTitleEnd, kFeLeft, 0, 0, 2.5f * s);
      y += 46;
    }
    // kTt has one stem per course, so a reverse trial shows the same map as the normal one.
    fe_course_map(c, stem, L + 330 * s, y * s, L + 690 * s, (y + 300) * s, false);
    c.layer();
    const char* text = event ? event->text : "Set the best lap you can: the record is kept on your memory card.";
    para(c, text, px, (y + 330) * s, 20 * s, 340 * s, kLight, 1.62f);
  }
  c.footer({{3, "Move"}, {0, spot ? "Enter" : "Start"}, {1, "Back"}});
}

// Returns false before drawing anything if the page is not an event's, so the caller can tell.
bool event_entry(FeCanvas& c, const FeTaPage& page) {
  const Event* ev = event_of(page.name);
  if (!ev) return false;
  const float s = c.scale, L = c.left, R = c.right;
  ta_frame(c, "fe_race", 0.3f, std::string(kGoRace) + "  /  " + ev->category, ev->title);
  page_rail(c, page);
  const int info = link_button(page, "RACE_INFO");
  std::string entry;
  // This is a place in the page's order, not a link number, as it is compared with ta_cursor. If
  // several links fit, the last one counts.
  int entry_item = -1;
  for (size_t i = 0; i < page.order.size(); ++i) {
    const std::string& n = link_name(page, page.order[i]);
    if (starts(n, "CHAMP_") || starts(n, "SPOT_") || starts(n, "SPECIAL_")) entry = n, entry_item = int(i);
  }
  const int car = car_in_use();
  // Without a car or an entry link there is nothing to check, so the block shows its ordinary text
  // and not the advice to choose another car.
  const bool eligible = car < 0 || entry_item < 0 || ta_entry_ok(entry, car, nullptr);

  // The left edge of the car's box in design units. The panel is 520 wide with a course and 600
  // without one, and the box moves with it.
  float box;
  if (ev->course) {
    event_panel(c, *ev, L + 300 * s, 236 * s, L + 820 * s, 900 * s, true);
    fe_course_map(c, ev->course, L + 840 * s, 256 * s, L + 1320 * s, 730 * s, false);
    box = 860;
  } else {
    event_panel(c, *ev, L + 300 * s, 236 * s, L + 900 * s, 900 * s, true);
    event_icon(c, *ev, L + 1120 * s, 483 * s, 270 * s, true);
    box = 940;
  }
  c.layer();
  ta_event_car(c, entry, L + box * s, 750 * s, L + 1320 * s, 900 * s);
  c.layer();

  // The ENTRY block, lit while the game's cursor is on the entry link.
  const int k = ta_cursor();
  // The first test matters: with no entry link entry_item is -1, and a cursor of -1 would
  // otherwise match it.
  const bool lit = entry_item >= 0 && k == entry_item;
  // The block stops at 760 to leave room for the RACE INFO card at 790, or runs to 900 when the
  // page has no such link.
  const float x0 = L + 1368 * s, x1 = R - 96 * s, yb = info >= 0 ? 760 : 900;
  if (lit)
    c.rrect(x0 - 10 * s, 226 * s, x1 + 10 * s, (yb + 10) * s, 28 * s, pulse(c, 40, 50) << 24 | 0x1c70ffu, 0x141c70ffu);
  c.rrect(x0, 236 * s, x1, yb * s, 20 * s, lit ? kOrange : kPanel, lit ? kOrange2 : kPanel2);
  // The flag's middle lies 50 above the block's: 448 with the card below, 518 without. The texts
  // under it are placed from cy, so they follow.
  const float cx = (x0 + x1) / 2, cy = ((236 + yb) / 2 - 50) * s;
  c.disc(cx, cy, 104 * s, lit ? 0x3cffffffu : 0x18ffffffu, lit ? 0x14ffffffu : 0x08ffffffu);
  const uint32_t a = lit ? kWhite : kLight, b = lit ? 0xff082882u : kDark;
  for (int row = 0; row < 3; ++row)
    for (int j = 0; j < 4; ++j) {
      const bool odd = j % 2 == 1, use_b = row == 1 ? !odd : odd;
      const float x = cx + float(26 * j - 52) * s, y = cy + float(26 * row - 39) * s;
      c.rect(x, y, x + 26 * s, y + 26 * s, use_b ? b : a, use_b ? b : a);
    }
  c.line(cx - 56 * s, cy - 45 * s, cx - 56 * s, cy + 91 * s, 5 * s, a);
  c.layer();
  c.text("ENTRY", cx, cy + 170 * s, 46 * s, a, lit ? 0xffd2e6ffu : kGrey, kFeCentre, 0, 0, 3 * s);
  const char* say = !eligible ? "Choose a car that can enter" : !ev->course ? "Enter the series" : "Start the race";
  const uint32_t sc = lit ? 0xffdcecffu : kGrey;
  c.text(say, cx, cy + 222 * s, 20 * s, sc, sc, kFeCentre, 1);
  if (info >= 0) {
    const bool on = k == info;
    c.card(x0, 790 * s, x1, 900 * s, on, false, kRed);
    const uint32_t ink = on ? kInk : kWhite, sub = on ? 0xff4c403cu : kGrey;
    c.text("RACE INFO", x0 + 64 * s, 833 * s, 26 * s, ink, ink, kFeLeft, 0);
    c.text("Courses and prizes", x0 + 66 * s, 867 * s, 16 * s, sub, sub, kFeLeft, 1);
  }
  // While the picker is open it is drawn last, over the page, and this function adds no footer.
  if (ta_event_pick_open())
    ta_event_pick_draw(c);
  else if (car >= 0)
    c.footer({{3, "Move"}, {0, "Select"}, {5, "Change car"}, {1, "Back"}});
  else
    c.footer({{3, "Move"}, {0, "Select"}, {1, "Back"}});
  return true;
}

// g_last_event may be null: the heading then falls back to RACE INFO and the rule at the foot is
// left out.
void race_info(FeCanvas& c, const FeTaPage& page) {
  const float s = c.scale, L = c.left, R = c.right;
  ta_frame(c, "fe_race", 0.5f, std::string(kGoRace) + "  /  RACE INFO",
           g_last_event ? g_last_event->title : "RACE INFO");
  page_rail(c, page);
  const Info info = read_info();

  side_panel(c, L + 300 * s, 236 * s, L + 1100 * s, 900 * s, kRed, kRed2);
  c.text("COURSES", L + 340 * s, 286 * s, 17 * s, kCaption, kCaption2, kFeLeft, 1);
  const size_t n = info.courses.size();
  if (n == 0) c.text("--", L + 340 * s, 356 * s, 26 * s, kLight, kLight, kFeLeft, 1);
  // Rows share 564 units but are no higher than 150: three courses get 150 each, four 141, eight
  // 70.5. The test on n avoids dividing by zero.
  const float m = n ? std::min(150.0f, 564.0f / float(n)) : 0;
  for (size_t k = 0; k < n && k < 8; ++k) {
    const std::string& shown = info.courses[k];
    const float y = 320 + float(k) * m, mid = (y + m / 2) * s;
    c.disc(L + 370 * s, mid, 26 * s, kRed, kRed2);
    c.layer();
    c.text(std::to_string(k + 1), L + 370 * s, mid, 26 * s, kWhite, kWhite, kFeCentre, 0);
    const char* file = fe_ta_course_file(shown);
    // The file's rev_ prefix is what marks a reversed course here. file may be null, so it is
    // tested first.
    const std::string label = course_name(shown) + (file && starts(file, "rev_") ? " REVERSE" : "");
    // The map is 1.6 m wide at the right and the label gives way to it: at m = 150 the map starts
    // at 820 and the label may run from 420 to 800.
    c.text(label, L + 420 * s, mid, fit(c, label, 26 * s, (620 - 1.6f * m) * s, 1), kWhite, kLight, kFeLeft, 1);
    if (file) fe_course_map(c, file, L + (1060 - 1.6f * m) * s, (y + 4) * s, L + 1060 * s, (y + m - 4) * s, false);
    c.layer();
    if (k + 1 < n) c.rect(L + 340 * s, (y + m - 1) * s, L + 1060 * s, (y + m) * s, 0x18ffffffu, 0x18ffffffu);
  }

  side_panel(c, L + 1140 * s, 236 * s, R - 96 * s, 900 * s, kOrange, kOrange2);
  const float px = L + 1180 * s, vx = R - 136 * s;
  c.text("PRIZE MONEY", px, 286 * s, 17 * s, kCaption, kCaption2, kFeLeft, 1);
  // Moves down only for a bonus that was found, so a missing one leaves no gap. With both, y
  // reaches 466, the EACH RACE heading lies at 486 and the first prize at 530.
  float y = 346;
  if (!info.pole.empty()) {
    c.stat(px, vx, y * s, "P.P. BONUS", info.pole + " Cr.", 26 * s);
    y += 60;
  }
  if (!info.champion.empty()) {
    c.stat(px, vx, y * s, "CHAMPION BONUS", info.champion + " Cr.", 26 * s);
    y += 60;
  }
  if (!info.prizes.empty()) {
    c.text("EACH RACE", px, (y + 20) * s, 17 * s, kGrey, kGrey, kFeLeft, 1);
    for (size_t j = 0; j < info.prizes.size(); ++j)
      c.stat(px, vx, (y + 64 + 48 * float(j)) * s, fe_upper(info.prizes[j].first), info.prizes[j].second + " Cr.",
             24 * s);
  }
  if (g_last_event) c.text(g_last_event->rule, px, 850 * s, 18 * s, kRuleBlue, kRuleBlue, kFeLeft, 1);
  c.footer({{1, "Back"}});
}

void load_save(FeCanvas& c, const FeTaPage& page) {
  // Its two tiles, by the page's links.
  static constexpr Direction kItems[2] = {
      {"LOAD", "LOAD",
       "Load a saved game from a memory card: your garage, credits and licenses as you saved them.", 0},
      {"SAVE", "SAVE", "Save your progress to the memory card in slot 1 to carry on later.", 1},
  };
  const float s = c.scale, L = c.left, R = c.right;
  ta_frame(c, "fe_home", 0.45f, kMyHome, "LOAD & SAVE");
  page_rail(c, page);
  car_banner(c, L + 300 * s, 236 * s, R - 96 * s, 410 * s);
  const float w = (R - 96 * s - (L + 300 * s) - 40 * s) / 2;
  for (int k = 0; k < 2; ++k) {
    const Direction& d = kItems[k];
    // A tile whose link the page lacks is skipped, and the other keeps its place.
    if (link_button(page, d.link) < 0) continue;
    const bool lit = selected_link(page, d.link);
    // The lit tile rises by 12 units; its contents are placed from y0 or top, so they move along.
    const float x = L + 300 * s + float(k) * (w + 40 * s), top = 450 - (lit ? 12.0f : 0.0f);
    const float y0 = top * s;
    tile(c, x, y0, x + w, (top + 450) * s, lit, kBlue, kBlue2);
    const float cx = x + w / 2, cy = y0 + 160 * s;
    c.disc(cx, cy, 120 * s, lit ? 0x46ff6e28u : 0x10ffffffu, 0x00ffffffu);
    garage_icon(c, cx - 130 * s, cy + 10 * s, 130 * s, lit ? kWhite : kLight);
    mem_card(c, cx + 130 * s, cy, 150 * s, '1', 0, lit, false);
    // Saving goes from the garage to the card, loading back.
    if (d.save)
      arrow(c, cx - 68 * s, cx + 58 * s, cy, 12 * s);
    else
      arrow(c, cx + 58 * s, cx - 68 * s, cy, 12 * s);
    c.layer();
    c.text(d.title, x + 36 * s, y0 + 320 * s, 34 * s, kWhite, kTitleEnd, kFeLeft, 0, 0, 2 * s);
    para(c, d.text, x + 36 * s, y0 + 372 * s, 20 * s, w - 72 * s, lit ? kLight : kGrey, 1.62f);
  }
  c.footer({{2, "Move"}, {0, "Enter"}, {1, "Back"}});
}

// Three letters from the page's row steer the drawing: the section sets the heading, the kind the
// picture and the style the buttons and footer. Returns false, with nothing drawn, if the page has
// no row.
bool card_dialog(FeCanvas& c, const FeTaPage& page) {
  const CardPage* row = card_page(page.name);
  if (!row) return false;
  const float s = c.scale, L = c.left, R = c.right;
  const char sec = row->section, kind = row->kind, style = row->style;
  const bool trade = sec == 'T';
  ta_frame(c, "fe_home", 0.6f, std::string(kMyHome) + (trade ? "  /  TRADE" : "  /  LOAD & SAVE"),
           trade ? "TRADE" : sec == 'S' ? "SAVE" : "LOAD");
  side_panel(c, L + 360 * s, 236 * s, R - 360 * s, 900 * s, kBlue, kBlue2);
  const float cx = (L + 360 * s + R - 360 * s) / 2, cy = 406 * s;
  // The game's word counts from 0, so 1 means card 2.
  const bool c2 = lhu(kCardSlot) == 1;

  // The busy spinner: its head moves a dot every 5 frames, clockwise, the dots behind it fading.
  auto spinner = [&] {
    const int head = int(c.frame / 5 % 12);
    for (int i = 0; i < 12; ++i) {
      // How many dots i lies behind the head. The extra + 12 is needed because % keeps the sign of
      // a negative number: head 2 and i = 5 give -3, then 9.
      const int k = ((head - i) % 12 + 12) % 12;
      // The head is solid, each dot behind it loses 28 down to 59 at the seventh, and the rest
      // stay at 40.
      const uint32_t alpha = k == 0 ? 255 : k <= 7 ? uint32_t(255 - 28 * k) : 40;
      // Dot 0 is at the top. The ring of 140.4 units clears the card, whose corners are about 114
      // from the middle at size 180.
      const float an = -1.5708f + float(i) * 3.14159f / 6;
      c.disc(cx + std::cos(an) * 140.4f * s, cy + std::sin(an) * 140.4f * s, 9 * s, alpha << 24 | 0x3c8cffu,
             alpha << 24 | 0x1c70ffu);
    }
  };
  // A card slot's glow while the card cursor is on it.
  auto glow = [&](float mx) {
    c.rrect(mx - 90 * s, 294.4f * s, mx + 90 * s, 577.6f * s, 18 * s, pulse(c, 50, 40) << 24 | 0x1c70ffu,
            0x0a1c70ffu);
  };
  // g, m and t are tested before the section, so they draw the same picture in any of them; the
  // remaining trade kinds show card 2 alone.
  if (kind == 'g') {
    garage_icon(c, cx, 418 * s, 200 * s, kLight);
  } else if (kind == 'm') {
    c.disc(cx, cy, 96 * s, 0xff3cc8ffu, 0xff0a82c8u);
    c.disc(cx, cy, 78 * s, 0xff1eaaecu, 0xff5ad2ffu);
    c.layer();
    c.text("Cr.", cx, cy, 58 * s, 0xff004678u, 0xff00325au, kFeCentre, 0);
  } else if (kind == 't') {
    garage_icon(c, cx - 170 * s, 418 * s, 170 * s, kLight);
    arrow(c, cx + 80 * s, cx - 70 * s, cy, 14 * s);
    mem_card(c, cx + 170 * s, cy, 180 * s, '2', 0, true, false);
  } else if (trade) {
    if (kind == 'b') spinner();
    // Busy is no state of mem_card, so b is passed as 0 and shown by the spinner; any other kind
    // goes through as the card's state.
    mem_card(c, cx, cy, 180 * s, '2', kind == 'b' ? 0 : kind, true, false);
  } else if (kind == 'c' || kind == 'n' || kind == 'u') {
    // Both slots are shown. Only card 1 can be lit, and card 2 is dimmed unless the kind is n,
    // when both say NO.
    const bool lit = !c2 && kind != 'n';
    const float x1 = cx - 170 * s, x2 = cx + 170 * s;
    // The glow has to come before its card, or it would be painted over it.
    if (style == 'C' && !c2) glow(x1);
    const char state1 = kind == 'n' ? 'n' : kind == 'u' ? 'u' : 0;
    mem_card(c, x1, cy, 180 * s, '1', state1, lit, style != 'C' && kind == 'c' && c2);
    c.layer();
    c.text("MEMORY CARD 1", x1, 530 * s, 18 * s, lit ? kWhite : kLight, lit ? kWhite : kLight, kFeCentre, 1);
    if (style == 'C' && c2) glow(x2);
    mem_card(c, x2, cy, 180 * s, '2', kind == 'n' ? 'n' : 0, false, kind != 'n');
    c.layer();
    const uint32_t two = kind == 'n' ? kLight : kGrey;
    c.text("MEMORY CARD 2", x2, 530 * s, 18 * s, two, two, kFeCentre, 1);
    if (kind != 'n') c.text("NO CARD", x2, 558 * s, 15 * s, kGrey, kGrey, kFeCentre, 1);
  } else {
    if (kind == 'b') spinner();
    mem_card(c, cx, cy, 180 * s, c2 ? '2' : '1', kind == 'b' ? 0 : kind, true, false);
  }
  c.layer();
  const float width = R - L - 720 * s - 200 * s;
  float y = 626;
  for (const std::string& line : fe_wrap(row->message, 34 * s, width)) {
    c.text(line, cx, y * s, 34 * s, kWhite, kTitleEnd, kFeCentre, 0, 0, 2 * s);
    y += 48;
  }
  if (row->note) {
    float ny = y + 6;
    for (const std::string& line : fe_wrap(row->note, 22 * s, width)) {
      c.text(line, cx, ny * s, 22 * s, kLight, kLight, kFeCentre, 1);
      ny += 34;
    }
  }

  if (style == 'C') {
    c.footer({{2, "Choose"}, {0, "OK"}, {1, "Back"}});
  } else if (style == 'L') {
    // The buttons are taken from the page's own links, so a dialog may offer one or both; -1 marks
    // a missing one.
    int ok = -1, cancel = -1;
    for (size_t i = 0; i < page.links.size(); ++i) {
      const std::string& n = page.links[i].name;
      if (n == "OK" || n == "SAVEDONE_OK") ok = int(i);
      if (n == "CANCEL") cancel = int(i);
    }
    std::vector<std::string> labels;
    std::vector<int> links;
    if (ok >= 0) labels.push_back(row->button1 ? row->button1 : "OK"), links.push_back(ok);
    if (cancel >= 0) labels.push_back(row->button2 ? row->button2 : "Cancel"), links.push_back(cancel);
    int marked = -1;
    // A lone button is marked whatever the cursor says. With two, a trade page reads the choice
    // from the game's trade record, and other pages compare with the page's current link.
    if (links.size() == 1) {
      marked = 0;
    } else if (trade && links.size() == 2) {
      marked = lhu(kTradeRecord + kTradeCursor) == 1 ? 1 : 0;
    } else {
      for (size_t i = 0; i < links.size(); ++i)
        if (links[i] == page.current) marked = int(i);
    }
    choice_row(c, labels, marked, cx, 780 * s, 850 * s);
    if (labels.size() < 2)
      c.footer({{0, "OK"}});
    else
      c.footer({{2, "Choose"}, {0, "OK"}});
  } else if (style == 'Y') {
    // Any value but 1 marks Yes.
    choice_row(c, {"Yes", "No"}, lhu(kCardCursor) == 1 ? 1 : 0, cx, 780 * s, 850 * s);
    c.footer({{2, "Choose"}, {0, "OK"}});
  } else if (kind == 'b') {
    c.footer({});
  } else {
    c.footer({{0, "OK"}});
  }
  return true;
}

}  // namespace ta_race

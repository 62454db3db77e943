// The redrawn arcade menu, difficulty, manufacturer and car screens. They
// take no input and keep nothing: taos's menus run underneath and move their
// cursors, and every frame these pages draw what the game's records say.
#include "frontend/fe_arcade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frontend/custom_race_cars.h"
#include "frontend/fe_cars.h"
#include "game/taos/course_choice.h"
#include "game/taos/showroom.h"
#include "runtime/guest.h"
#include "settings/config.h"

namespace {

// Each page reads list, cursor and phase bytes from guest memory, uses them to index the host's
// tables of makers, cars and texts, and draws the result on the canvas. Layout is in reference
// units on a page 1080 high, which Ref turns into output pixels. The maker and car pages find a
// car as four places per maker, so the order of kMakers and kCars must match the game's. The car
// page also changes with the showroom's phase, between browsing and the style or gearbox choice.
constexpr uint32_t kArcadeRecord = 0x8004e1a4, kArcadeCursor = 0x8004e1a5;
constexpr uint32_t kDifficultyCursor = 0x8004e22d;
constexpr uint32_t kMakerList = 0x8004e204, kMakerCursor = 0x8004e205;
constexpr uint32_t kCarCursor = kCarList + 1;
constexpr uint32_t kOptionWord = 12;  // the option menus' remembered choice, bit 0

constexpr uint32_t kAccent = 0xff1c70ffu, kAccentDark = 0xff0a40d6u;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kInk = 0xff181210u;  // text on a selected card
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
constexpr uint32_t kFaintCard = 0x3cffffffu;

// The arcade menu's own entries, known by the game's text.
struct BuiltIn {
  const char* text;
  const char* title;
  const char* description;
  uint32_t accent;
};
// Entries are matched by the exact game text in the first column. arcade_menu cuts the Single Race
// description at " Win at every difficulty", so that wording must stay, and stay last.
constexpr BuiltIn kBuiltIn[] = {
    {"Single Race", "SINGLE RACE",
     "Two laps against five rivals on the course of your choice. Win at every difficulty to open the bonus "
     "courses.",
     0xffa8a800u},
    {"Time Trial", "TIME TRIAL",
     "The course to yourself: set the total record and the fastest lap, kept for every course and car.",
     0xff2222d6u},
    {"2 Player Battle", "2 PLAYER BATTLE", "Head to head on a split screen. Plug in a second controller.",
     0xff009cffu},
    {"Bonus Items", "BONUS ITEMS", "Rewards for clearing the Arcade: extra courses, cars and the Hi-Fi demo.",
     0xffd67070u},
    {"Load Game", "LOAD GAME", "Load your Arcade progress and records from a memory card.", 0xff968c8cu},
    {"Save Game", "SAVE GAME", "Save your Arcade progress and records to a memory card.", 0xff605656u},
    {"Custom Race", "CUSTOM RACE",
     "Any of the game's cars, race cars too, on any circuit, forwards or reversed. Choose your rivals' pace, "
     "the gearbox and paint, then the course and laps.",
     0xff1c70ffu},
};
constexpr uint32_t kOtherAccent = 0xffc8c8c8u;

// The comparison is case-sensitive. An entry not in the table gives null, and the menu then falls
// back to the game's text in capitals, the neutral accent and no description.
const BuiltIn* built_in(const std::string& text) {
  for (const BuiltIn& b : kBuiltIn)
    if (text == b.text) return &b;
  return nullptr;
}

struct Level {
  const char* name;
  uint32_t accent;
  const char* description;
  int marks;
};
// In the order of the game's difficulty cursor, which difficulty() compares with the index.
constexpr Level kD[3] = {
    {"EASY", 0xffff6e28u, "Rivals give you room to learn the courses.", 1},
    {"NORMAL", 0xff00baffu, "The standard field: quick, but beatable.", 2},
    {"DIFFICULT", 0xff1c1ce2u, "The fastest rivals, and the best rewards.", 3},
};

struct Rating {
  const char* label;
  uint32_t colour;
};
// In the order of the three rating bytes that stats_of reads, as car_screen pairs them by index.
constexpr Rating kRatings[3] = {
    {"TOP SPEED", 0xff3246ffu}, {"ACCELERATION", 0xff1c70ffu}, {"HANDLING", 0xff00baffu}};

// Reference units to output pixels: x from the band's left or right edge, y from the top.
struct Ref {
  const FeCanvas& c;
  float x(float v) const { return c.left + v * c.scale; }
  // Measures inwards from the right edge, so a larger v lies further left.
  float r(float v) const { return c.right - v * c.scale; }
  float y(float v) const { return v * c.scale; }
  // A length rather than a position: it scales without adding the band's left edge, and suits
  // widths, text sizes and offsets from an x already in pixels.
  float n(float v) const { return v * c.scale; }
};

// A panel: the dark gradient quad over the rectangle (output pixels).
void panel(FeCanvas& c, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
  c.quad(x0, y0, x1, y0, x1, y1, x0, y1, top, bottom, 1.5f * c.scale);
}

// A stats record of taos's showroom table.
struct Stats {
  uint32_t rating[3];
  uint32_t power;  // metric horsepower
};
Stats stats_of(uint32_t maker, uint32_t car) {
  const uint32_t at = car_info(maker, car);
  Stats s;
  for (uint32_t k = 0; k < 3; ++k) s.rating[k] = lbu(at + kInfoStats + k);
  s.power = lhu(at + kInfoValue);
  return s;
}

// The bar length of a rating byte, 0 to 5.
int rating(uint32_t b) { return (5243 * int32_t(b) - 26215) / 262144; }
// Truncates: 300 PS gives 295 hp. The product needs 64 bits, since it passes the 32-bit signed
// range from 21,773 PS and the power is a 16-bit value.
int horsepower(uint32_t ps) { return int(int64_t(ps) * 98632 / 100000); }

}  // namespace

// Draws the game's entries as a column of cards on the left and describes the highlighted one in a
// panel on the right. An empty list leaves only the background, header and footer.
void arcade_menu(FeCanvas& c) {
  const Ref u{c};
  arcade_background(c, "fe_menu", 0, 1100, 820);
  c.header("TORVI ANCALA", "ARCADE MODE", "");
  const std::vector<MenuItem> items = menu_items(kArcadeRecord, 8, 4);
  const uint32_t cur = lbu(kArcadeCursor);
  for (size_t i = 0; i < items.size(); ++i) {
    const bool sel = i == cur;
    // Rows are 100 apart with cards 84 high, and the selected card steps 26 to the right. The
    // third row starts at 436 with its text centred on 478.
    const float x0 = sel ? 122 : 96, y = 236 + 100 * float(i), yc = y + 42;
    const BuiltIn* b = built_in(items[i].text);
    c.card(u.x(x0), u.y(y), u.x(x0 + 660), u.y(y + 84), sel, items[i].dim, b ? b->accent : kOtherAccent);
    char num[8];
    std::snprintf(num, sizeof num, "%02d", int(i + 1));
    const uint32_t nc = sel ? 0xff28201eu : kGrey;
    c.text(num, u.x(x0 + 58), u.y(yc), u.n(22), nc, nc, kFeLeft, 1);
    // Selection wins over dimming, because the pale dimmed text colour is meant for an unselected
    // card.
    const uint32_t tc = sel ? kInk : items[i].dim ? 0xff766660u : kWhite;
    c.text(fe_upper(items[i].text), u.x(x0 + 112), u.y(yc), u.n(34), tc, tc, kFeLeft, 0);
  }
  // A cursor beyond the list draws no description panel, which also guards the index below.
  if (cur < items.size()) {
    const BuiltIn* b = built_in(items[cur].text);
    const std::string title = b ? b->title : fe_upper(items[cur].text);
    std::string text = b ? b->description : "";
    if (g_cfg.unlock_all) {
      // With everything unlocked there is nothing to win, so the text ends at "the course of your
      // choice."; the cut starts at the space before the sentence.
      const size_t cut = text.find(" Win at every difficulty");
      if (cut != std::string::npos) text.resize(cut);
    }
    const float xr = u.r(96), xl = xr - u.n(600);
    const std::vector<std::string> lines = fe_wrap(text, u.n(22), u.n(520));
    // The bottom edge stays at 910 and the panel grows upwards. Three lines need 230 and get the
    // minimum of 250; four need 270 and start at 640.
    const float h = std::max(2 + 40 * float(lines.size()) + 108, 250.0f), y0 = 1080 - 170 - h;
    const uint32_t accent = b ? b->accent : kOtherAccent;
    panel(c, xl, u.y(y0), xr, u.y(y0 + h), kPanelTop, kPanelBottom);
    c.rect(xl, u.y(y0), xl + u.n(8), u.y(y0 + h), accent, accent);
    c.text(title, xl + u.n(40), u.y(y0 + 52), u.n(30), kWhite, kLight, kFeLeft, 0);
    for (size_t k = 0; k < lines.size(); ++k)
      c.text(lines[k], xl + u.n(40), u.y(y0 + 108 + 40 * float(k)), u.n(22), kLight, kLight, kFeLeft, 1);
  }
  c.footer({{3, "Choose"}, {0, "Select"}, {1, "Back"}});
}

void difficulty(FeCanvas& c) {
  const Ref u{c};
  arcade_background(c, "fe_menu", 0.25f, 1100, 820);
  c.header(crumb(nullptr), "DIFFICULTY", "");
  // A value above 2 matches no row, so all three cards are drawn unselected.
  const uint32_t cur = lbu(kDifficultyCursor);
  for (uint32_t i = 0; i < 3; ++i) {
    const Level& d = kD[i];
    const bool sel = i == cur;
    const float x0 = sel ? 122 : 96, y = 300 + 174 * float(i);
    c.card(u.x(x0), u.y(y), u.x(x0 + 800), u.y(y + 150), sel, false, d.accent);
    const uint32_t nc = sel ? kInk : kWhite;
    c.text(d.name, u.x(x0 + 64), u.y(y + 52), u.n(44), nc, nc, kFeLeft, 0);
    float size = u.n(21);
    const float w = c.text_w(d.description, size, 1);
    // A description wider than 694 units is shrunk to fit, keeping 40 units clear at the card's
    // right: one of 800 units drops from size 21 to about 18.2.
    if (w > u.n(694)) size *= u.n(694) / w;
    const uint32_t dc = sel ? 0xff4c403cu : kGrey;
    c.text(d.description, u.x(x0 + 66), u.y(y + 108), size, dc, dc, kFeLeft, 1);
    for (int k = 0; k < 3; ++k) {
      // Three slanted marks, 34 apart, set from the card's right edge; the last begins 70 units
      // inside it. The first d.marks of them are lit.
      const float e = x0 + 800 - 70 - (68 - 34 * float(k));
      const uint32_t mc = k < d.marks ? (sel ? d.accent : 0xaaffffffu) : 0x5a8c8080u;
      c.quad(u.x(e + 6), u.y(y + 36), u.x(e + 26), u.y(y + 36), u.x(e + 20), u.y(y + 64), u.x(e), u.y(y + 64), mc,
             mc, 0);
    }
  }
  c.footer({{3, "Choose"}, {0, "Select"}, {1, "Back"}});
}

// Lists the makers on the left and, for the highlighted one, its cars with power and an overall
// rating on the right.
void maker_screen(FeCanvas& c) {
  const Ref u{c};
  arcade_background(c, "fe_garage", 0, 1000, 760);
  c.header(crumb(nullptr), "MANUFACTURER", chosen_difficulty_name());
  // Keeps the index within the ten makers; a count of 0 still draws one row.
  const uint32_t n = std::clamp(lbu(kMakerList), 1u, 10u);
  const uint32_t cur = lbu(kMakerCursor);
  // Seven tall rows end at 832, but ten of them would reach 1096, below the page. From eight rows
  // on the smaller size is used, and ten then end at 920.
  const float h = n < 8 ? 74 : 60, gap = n < 8 ? 14 : 10;
  for (uint32_t i = 0; i < n; ++i) {
    const bool sel = i == cur;
    const float x0 = sel ? 122 : 96, y = 230 + float(i) * (h + gap);
    c.card(u.x(x0), u.y(y), u.x(x0 + 600), u.y(y + h), sel, false, sel ? kAccent : kFaintCard);
    const float cx = x0 + 80 + 0.11f * h, cy = y + h / 2;
    c.disc(u.x(cx), u.y(cy), u.n(0.46f * h), 0xeb181210u, 0xeb0c0908u);
    c.logo(fe_maker_logo(kMakers[i].name), u.x(cx), u.y(cy), u.n(0.78f * h), kWhite);
    const uint32_t tc = sel ? kInk : kWhite;
    c.text(kMakers[i].name, u.x(cx + 0.62f * h), u.y(cy), u.n(0.42f * h), tc, tc, kFeLeft, 0);
  }
  // Tested against the table's size rather than the list's count, since the cursor indexes kMakers
  // and kCarCount directly.
  if (cur < 10) {
    const int cars = kCarCount[cur];
    const float xr = u.r(96), xl = xr - u.n(700);
    // The panel grows by 104 per car: two cars make it 358 high, ending at 608.
    panel(c, xl, u.y(250), xr, u.y(250 + 150 + 104 * float(cars)), kPanelTop, kPanelBottom);
    c.rect(xl, u.y(250), xr, u.y(256), kAccent, kAccentDark);
    c.logo(fe_maker_logo(kMakers[cur].name), xl + u.n(92), u.y(322), u.n(104), kWhite);
    c.text(kMakers[cur].name, xl + u.n(166), u.y(306), u.n(40), kWhite, kLight, kFeLeft, 0);
    c.text(kMakers[cur].country, xl + u.n(168), u.y(348), u.n(20), kGrey, kGrey, kFeLeft, 1);
    for (int k = 0; k < cars; ++k) {
      // Four places per maker, whether or not all are filled: maker 3, car 2 is kCars[14].
      const FeCar& car = kCars[4 * cur + uint32_t(k)];
      const Stats st = stats_of(cur, uint32_t(k));
      const float y = 390 + 104 * float(k);
      c.text(car.name, xl + u.n(40), u.y(y), u.n(28), kLight, kLight, kFeLeft, 0);
      char hp[24];
      std::snprintf(hp, sizeof hp, "%d hp", horsepower(st.power));
      c.text(hp, xr - u.n(40), u.y(y), u.n(26), kWhite, kWhite, kFeRight, 1);
      // A rating byte b is worth (b - 5) / 50, rounded down and 0 below 5. Bytes 105, 155 and 205
      // give 2 + 3 + 4 = 9, which fills 9/15 of the bar.
      const int sum = rating(st.rating[0]) + rating(st.rating[1]) + rating(st.rating[2]);
      c.meter(xl + u.n(40), u.y(y + 30), xl + u.n(340), u.y(y + 42), float(sum) / 15, 10, kAccent);
      c.text(car.drive, xr - u.n(40), u.y(y + 36), u.n(18), kGrey, kGrey, kFeRight, 1);
    }
  }
  c.footer({{3, "Choose"}, {0, "Select"}, {1, "Back"}});
}

// Shows the game's own turning car with its name and figures around it. Arrows, position marks and
// the colour line appear only in the browsing phase; the style and gearbox phases lay a two-way
// choice over the lower part.
void car_screen(FeCanvas& c) {
  const Ref u{c};
  c.backdrop("fe_garage", 0);
  // The limits on maker and cursor keep 4 * m + cur within 0 to 39, whatever the guest bytes hold.
  const uint32_t m = std::min(lbu(kChoiceMaker), 9u);
  const uint32_t n = std::clamp(lbu(kCarList), 1u, 4u);
  const uint32_t cur = std::min(lbu(kCarCursor), 3u);
  const FeCar& car = kCars[4 * m + cur];
  const Stats st = stats_of(m, cur);
  const uint32_t state = lbu(kShowPhase);
  c.header(crumb(kMakers[m].name), "CAR", chosen_difficulty_name());

  // The game's turning car, cut out of its picture.
  constexpr float d = 700;
  // The cut runs from (20, 104) to (300, 222) in the game's picture. Its 280 by 118 pixels become
  // 1148 by 483.8 units, 4.1 on both axes, so changing one side alone would distort the car.
  c.game(20, 104, 300, 222, u.x(d - 574), u.y(340), u.x(d + 574), u.y(823.8f));

  // A car may name its own maker, which then replaces the list's maker in both logo and text.
  const char* maker = car.maker ? car.maker : kMakers[m].name;
  c.logo(fe_maker_logo(maker), u.x(160), u.y(262), u.n(128), kWhite);
  c.text(maker, u.x(246), u.y(226), u.n(24), kAccent, 0xff5096ffu, kFeLeft, 1);
  c.text(car.name, u.x(242), u.y(286), u.n(64), kWhite, 0xffeadad2u, kFeLeft, 0, 0, u.n(4));

  if (state == uint32_t(kPhaseCar)) {
    const float y = 340 + 0.45f * 483.8f;
    const bool several = n >= 2;
    // The frame count swings the arrows up to 4 units outwards and back, in opposite directions.
    // With a single car they stand still and are drawn faint.
    const float b = several ? 4 * std::sin(0.12f * float(c.frame)) : 0;
    const uint32_t ac = several ? kWhite : 0x5affffffu;
    const float l = d - 584 - b, r = d + 584 + b;
    // A triangle made from a quad whose last corner repeats the first.
    c.quad(u.x(l - 22), u.y(y), u.x(l), u.y(y - 22), u.x(l), u.y(y + 22), u.x(l - 22), u.y(y), ac, ac,
           1.2f * c.scale);
    c.quad(u.x(r + 22), u.y(y), u.x(r), u.y(y + 22), u.x(r), u.y(y - 22), u.x(r + 22), u.y(y), ac, ac,
           1.2f * c.scale);
    for (uint32_t i = 0; i < n; ++i) {
      // Centres the marks under the car, 40 apart: three cars put them at 660, 700 and 740.
      const float x = d + (float(i) - float(n - 1) / 2) * 40;
      const uint32_t mc = i == cur ? kAccent : 0x50ffffffu;
      c.quad(u.x(x - 9), u.y(843.8f), u.x(x + 15), u.y(843.8f), u.x(x + 12), u.y(851.8f), u.x(x - 12),
             u.y(851.8f), mc, mc, 0);
    }
    const uint32_t count = lbu(kShowColourCount);
    char line[40];
    // The colour byte counts from 0, so 2 of 5 reads "3 / 5". A count of 0 is shown as 1, so the
    // line never says "/ 0".
    std::snprintf(line, sizeof line, "COLOUR  %d / %d", int(lbu(kShowColour)) + 1, count ? int(count) : 1);
    // The text is right-aligned, so its returned width is needed to place the button just left of
    // it.
    const float tw = c.text(line, u.x(d + 554), u.y(847.8f), u.n(20), kLight, kLight, kFeRight, 1);
    if (count > 1) c.button(3, u.x(d + 554) - tw - u.n(26), u.y(847.8f), u.n(15));
  }

  // The car's figures panel: the weight rows only when the car table knows the car's weight.
  int32_t table_power = 0, weight = 0;
  const bool weighed = custom_race_car_info(car.id, &table_power, &weight) && weight > 0;
  const float xr = u.r(96), xl = xr - u.n(520);
  // The two weight rows take 62 units each. Without them the panel ends 124 higher and the rating
  // bars below start 124 higher, so these numbers must change together.
  panel(c, xl, u.y(250), xr, u.y(weighed ? 824 : 700), kPanelTop, kPanelBottom);
  c.rect(xl, u.y(250), xr, u.y(256), kAccent, kAccentDark);
  char text[48];
  std::snprintf(text, sizeof text, "Class %c", car.class_letter);
  c.text(text, xl + u.n(40), u.y(310), u.n(30), kWhite, kLight, kFeLeft, 0);
  c.text(car.drive, xr - u.n(40), u.y(310), u.n(30), kAccent, kAccent, kFeRight, 0);
  std::snprintf(text, sizeof text, "%d hp  /  %d PS", horsepower(st.power), int(st.power));
  c.stat(xl + u.n(40), xr - u.n(40), u.y(390), "POWER", text, u.n(26));
  if (weighed) {
    std::snprintf(text, sizeof text, "%d kg", int(weight));
    c.stat(xl + u.n(40), xr - u.n(40), u.y(452), "WEIGHT", text, u.n(26));
    // A power of 0 is replaced by 1 to avoid dividing by zero. 1200 kg with 300 PS reads "4.00 kg
    // / PS".
    std::snprintf(text, sizeof text, "%.2f kg / PS", double(weight) / double(st.power ? st.power : 1));
    c.stat(xl + u.n(40), xr - u.n(40), u.y(514), "WEIGHT / POWER", text, u.n(26));
  }
  for (int k = 0; k < 3; ++k) {
    const float y = (weighed ? 596 : 472) + 74 * float(k);
    c.text(kRatings[k].label, xl + u.n(40), u.y(y), u.n(18), kGrey, kGrey, kFeLeft, 1);
    c.meter(xl + u.n(40), u.y(y + 22), xl + u.n(480), u.y(y + 40), float(rating(st.rating[k])) / 5, 5,
            kRatings[k].colour);
  }

  if (state == uint32_t(kPhaseStyle) || state == uint32_t(kPhaseGearbox)) {
    const bool style = state == uint32_t(kPhaseStyle);
    // Only bit 0 counts, so v is 0 or 1 and can index the two-entry tables below.
    const uint32_t v = lw((style ? kStyleChoice : kGearboxChoice) + kOptionWord) & 1;
    // L and R are already output pixels while top is still in reference units; offsets from L and
    // R therefore go through u.n, and heights through u.y.
    const float L = u.x(d - 470), R = u.x(d + 470), top = 1080 - 330;
    panel(c, L, u.y(top), R, u.y(1080 - 140), 0xec16100eu, 0xf40a0706u);
    c.rect(L, u.y(top), R, u.y(top + 6), kAccent, kAccentDark);
    c.text(style ? "DRIVING STYLE" : "TRANSMISSION", L + u.n(40), u.y(top + 44), u.n(22), kAccent, kAccent,
           kFeLeft, 1);
    static constexpr const char* kSays[2][2] = {
        {"Grip driving: the car holds its line.", "A looser rear for sliding through the corners."},
        {"The car shifts for you.", "You shift up and down yourself."}};
    static constexpr const char* kNames[2][2] = {{"STANDARD", "DRIFT"}, {"AUTOMATIC", "MANUAL"}};
    // Picks the row in both kSays and kNames, style first and gearbox second, so the two tables
    // must keep the same order.
    const int which = style ? 0 : 1;
    c.text(kSays[which][v], R - u.n(40), u.y(top + 44), u.n(20), kLight, kLight, kFeRight, 1);
    for (uint32_t k = 0; k < 2; ++k) {
      const bool chosen = k == v;
      const float x0 = L + u.n(k == 0 ? 40 : 470);
      c.card(x0, u.y(top + 84), x0 + u.n(406), u.y(top + 156), chosen, false, chosen ? kAccent : kFaintCard);
      const uint32_t tc = chosen ? kInk : kWhite;
      c.text(kNames[which][k], x0 + u.n(52), u.y(top + 120), u.n(30), tc, tc, kFeLeft, 0);
    }
    c.footer({{2, "Choose"}, {0, "Select"}, {1, "Back"}});
  } else {
    // Used in every phase but the two choices, so the car and colour hints also stand while the
    // arrows are not drawn.
    c.footer({{2, "Car"}, {3, "Colour"}, {0, "Select"}, {1, "Back"}});
  }
}

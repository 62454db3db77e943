// The parts catalogue: categories and parts in the order the shops list
// them, the ids of a family running without gaps.
#include "frontend/ta_parts_catalogue.h"

#include <cstring>

namespace ta_dealer {

// A row's position here is the category number category_of returns, so moving a row renumbers
// every category after it. The key is what gets matched and the title is only shown, which is why
// the two may differ, as in MISSION and TRANSMISSION. No key is the beginning of another, so at
// most one row can match a name. A new row needs kCatCount raised with it.
const Cat kCats[kCatCount] = {
    {"MUFFLER", "MUFFLER", "Air filter and exhaust: the engine breathes more freely."},
    {"BRAKE", "BRAKES", "Stronger pads, and the brake balance between front and rear."},
    {"ENGINE", "ENGINE", "Engine computer, porting, balancing, NA tuning and more displacement."},
    {"MISSION", "TRANSMISSION", "Gearbox ratios, clutch, flywheel and drive shaft."},
    {"TURBO", "TURBO", "Intercoolers and turbo kits for more boost."},
    {"SUSPENSION", "SUSPENSION", "Adjustable suspension kits and stiffer stabilizers."},
    {"TYRE", "TIRES", "Semi-racing and racing tires in hard and soft compounds."},
    {"OTHERS", "OTHERS", "Weight reduction, and the full racing modification."},
};

namespace {

// This text and those below it up to kWeight are each shared by several rows of kParts, so the
// wording has to hold for every grade or stage that points to it.
constexpr const char* kMuffler =
    "A free-flowing air filter and muffler. Power rises at high revs: a good first step for any engine.";
constexpr const char* kNaTune =
    "Higher compression, new cams and freer manifolds for a naturally aspirated engine. Each stage adds more "
    "peak power.";
constexpr const char* kGearbox =
    "Gear ratios set closer together to keep the engine in its power band. The racing gearbox lets you set "
    "every ratio yourself.";
constexpr const char* kClutch = "A stronger clutch for quicker, more direct shifts. More plates hold more power.";
constexpr const char* kFlywheel =
    "A lighter flywheel lets the engine rev up faster, at some cost in pulling power on climbs.";
constexpr const char* kIntercooler =
    "Cools the air the turbo has compressed, so more of it fills each cylinder. Essential once the boost goes "
    "up.";
constexpr const char* kTurbo = "A bigger turbine with the parts to support it. Each stage adds boost and power.";
constexpr const char* kSuspension =
    "Dampers, springs, ride height and camber you can set, from a road car's set-up to a full race one.";
// Six rows use this text, three front and three rear settings, so it names both ends.
constexpr const char* kStabilizers =
    "Stiffer anti-roll bars cut body roll in corners. Front and rear are chosen separately.";
constexpr const char* kSemiTires = "Road tires with far more grip. Soft compound grips more, hard lasts longer.";
constexpr const char* kRacingTires =
    "Slicks with no tread at all, for the most grip there is. Soft compound grips more, hard lasts longer.";
constexpr const char* kWeight =
    "Parts the car does not need come out and lighter materials go in: it accelerates, corners and stops "
    "better.";

}  // namespace

// Each id is a category key followed by digits, the form category_of needs to place it: "TURBO21"
// falls under TURBO, category 4. Ids must stay unique, since part_of returns the first match. The
// row count must equal kPartCount: a larger count would leave rows with a null id, which part_of
// cannot compare with a string.
const Part kParts[kPartCount] = {
    {"MUFFLER1", "Muffler & Air Filter", "Sports", kMuffler},
    {"MUFFLER2", "Muffler & Air Filter", "Semi-Racing", kMuffler},
    {"MUFFLER3", "Muffler & Air Filter", "Racing", kMuffler},
    {"BRAKE1", "Sports Brake Kit", "", "Carbon metallic pads that keep their bite lap after lap and resist fade."},
    {"BRAKE2", "Brake Balance Controller", "",
     "Sets how braking force is shared. More at the front makes the car understeer, more at the rear makes it "
     "turn in, or spin."},
    {"ENGINE1", "Sports ROM", "",
     "A new engine computer map: ignition and fuel retuned for more power. The simplest tune there is."},
    {"ENGINE2", "Port Polishing", "",
     "Smooths the inlet and exhaust ports so air flows with less resistance. A small gain, and the base for NA "
     "tuning."},
    {"ENGINE3", "Engine Balancing", "",
     "Weight-matched pistons and a balanced crankshaft: less friction, higher revs, more power."},
    {"ENGINE41", "NA Tune", "Stage 1", kNaTune},
    {"ENGINE42", "NA Tune", "Stage 2", kNaTune},
    {"ENGINE43", "NA Tune", "Stage 3", kNaTune},
    {"ENGINE5", "Increasing Displacement", "", "A bigger bore and a longer stroke: more torque across the whole rev range."},
    {"MISSION11", "Gearbox", "Sports", kGearbox},
    {"MISSION12", "Gearbox", "Semi-Racing", kGearbox},
    {"MISSION13", "Gearbox", "Racing", kGearbox},
    {"MISSION21", "Clutch", "Single", kClutch},
    {"MISSION22", "Clutch", "Twin", kClutch},
    {"MISSION23", "Clutch", "Triple", kClutch},
    {"MISSION31", "Flywheel", "Sports", kFlywheel},
    {"MISSION32", "Flywheel", "Semi-Racing", kFlywheel},
    {"MISSION33", "Flywheel", "Racing", kFlywheel},
    {"MISSION4", "Carbon Drive Shaft", "",
     "A carbon composite drive shaft: less weight turning between engine and wheels, quicker acceleration."},
    {"TURBO11", "Intercooler", "Sports", kIntercooler},
    {"TURBO12", "Intercooler", "Racing", kIntercooler},
    {"TURBO21", "Turbo Kit", "Stage 1", kTurbo},
    {"TURBO22", "Turbo Kit", "Stage 2", kTurbo},
    {"TURBO23", "Turbo Kit", "Stage 3", kTurbo},
    {"TURBO24", "Turbo Kit", "Stage 4", kTurbo},
    {"SUSPENSION11", "Suspension Kit", "Sports", kSuspension},
    {"SUSPENSION12", "Suspension Kit", "Semi-Racing", kSuspension},
    {"SUSPENSION13", "Suspension Kit", "Racing", kSuspension},
    {"SUSPENSION21", "Stabilizers", "Front Soft", kStabilizers},
    {"SUSPENSION22", "Stabilizers", "Front Medium", kStabilizers},
    {"SUSPENSION23", "Stabilizers", "Front Hard", kStabilizers},
    {"SUSPENSION24", "Stabilizers", "Rear Soft", kStabilizers},
    {"SUSPENSION25", "Stabilizers", "Rear Medium", kStabilizers},
    {"SUSPENSION26", "Stabilizers", "Rear Hard", kStabilizers},
    {"TYRE11", "Semi-Racing Tires", "Hard / Hard", kSemiTires},
    {"TYRE12", "Semi-Racing Tires", "Hard / Soft", kSemiTires},
    {"TYRE13", "Semi-Racing Tires", "Soft / Hard", kSemiTires},
    {"TYRE14", "Semi-Racing Tires", "Soft / Soft", kSemiTires},
    {"TYRE21", "Racing Tires", "Hard / Hard", kRacingTires},
    {"TYRE22", "Racing Tires", "Hard / Soft", kRacingTires},
    {"TYRE23", "Racing Tires", "Soft / Hard", kRacingTires},
    {"TYRE24", "Racing Tires", "Soft / Soft", kRacingTires},
    {"OTHERS1", "Racing Modification", "",
     "The full race conversion: a lighter, stiffer body in racing colours, ready for the track."},
    {"OTHERS21", "Weight Reduction", "Stage 1", kWeight},
    {"OTHERS22", "Weight Reduction", "Stage 2", kWeight},
    {"OTHERS23", "Weight Reduction", "Stage 3", kWeight},
};

// Tries the keys in table order and looks at only one character past the key, so "TURBO99" still
// gives 4 although part_of knows no such part.
int category_of(const std::string& s) {
  for (int c = 0; c < kCatCount; ++c) {
    const size_t n = std::strlen(kCats[c].key);
    // compare limits the range to the length of `s`, so a name that is empty or shorter than the
    // key counts as different and does not throw.
    if (s.compare(0, n, kCats[c].key) != 0 || s.size() < n) continue;
    // The key must end the name or be followed by a digit: "TYRE" and "TYRE21" give 6, while
    // "TYRES" matches no key and ends at -1.
    if (s.size() == n || (s[n] >= '0' && s[n] <= '9')) return c;
  }
  return -1;
}

// A linear search by whole id, so "TURBO2" finds nothing even though category_of accepts it. The
// pointer leads into the constant table: it stays valid for the whole run and must not be freed.
const Part* part_of(const std::string& id) {
  for (const Part& p : kParts)
    if (id == p.id) return &p;
  return nullptr;
}

std::string part_target(const std::string& shop, const std::string& link) {
  // Cuts the link at its first dot. Without a dot, find gives npos and substr keeps the whole
  // link.
  const std::string target = link.substr(0, link.find('.'));
  // The length test comes first so that target[shop.size()] is a real character. The dash test
  // stops a shop name from matching a longer one that begins the same way: for "TRD",
  // "TRD2-TURBO21" is refused.
  if (target.size() <= shop.size() || target.compare(0, shop.size(), shop) != 0 || target[shop.size()] != '-')
    return {};
  // Skips the shop name and the dash: with "TRD", "TRD-MUFFLER2" is read from position 4. A bare
  // "TRD-" gives an empty id, which the lookup below turns away.
  const std::string id = target.substr(shop.size() + 1);
  // Only ids in kParts pass, so a link to a category, such as "TRD-TURBO.HTM", comes back empty.
  return part_of(id) ? id : std::string();
}

}  // namespace ta_dealer

// The custom race's car table: read from car_table.txt, or built at a race
// set-up by running the race executable's own car routines for every car
// number, and the rules that decide which cars the mode offers.
#include "frontend/custom_race_cars.h"

#include "frontend/custom_race.h"
#include "frontend/fe_build.h"
#include "runtime/hook_calls.h"
#include "game/hooks/race_entry.h"
#include "game/common/engine/game_data_file.h"
#include "game/tamain/cars/car_choice.h"
#include "game/tamain/tamain_data.h"
#include "runtime/card_writer.h"
#include "runtime/file_replace.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "runtime/mem.h"
#include "runtime/utf8_file.h"
#include "settings/config.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

std::vector<CarInfo> g_cars;
bool g_table_old = false;

const std::array<MakerId, 10> kMakerIds = {{
    {1, 47, "MAZDA"},
    {48, 57, "CHEVROLET"},
    {58, 65, "DODGE"},
    {66, 116, "HONDA"},
    {117, 123, "ASTON MARTIN"},
    {127, 168, "MITSUBISHI"},
    {169, 242, "NISSAN"},
    {243, 277, "SUBARU"},
    {278, 336, "TOYOTA"},
    {337, 343, "TVR"},
}};

namespace {

// The race executable's car routines the build runs, by address: the car
// code of a number, a code's record index in a section, a number's record
// in a section, and the parameter block assembly.
constexpr uint32_t kCarCode = 0x8006b648;
constexpr uint32_t kCarIndex = 0x8006b778;
constexpr uint32_t kCarRecord = 0x8001e580;
constexpr uint32_t kCarParams = 0x8006bab4;
constexpr uint32_t kCallRoom = 512;  // stack the calls run on, below the caller's

// The parameter block assembled for one car, in extension RAM.
constexpr uint32_t kParamBlock = 0x809e0000;
constexpr uint32_t kParamBytes = 386;
constexpr uint32_t kParamRedline = 0x31;  // byte: the shift-up speed, hundreds of rpm (the table's redline)
constexpr uint32_t kParamWeight = 0x5a;   // 16 bits, kg
constexpr uint32_t kParamTorque = 0x13e;  // 16 x 16 bits, 1/100 kgf m
constexpr int32_t kTorquePoints = 16;
constexpr int32_t kTorqueFirstRpm = 1000, kTorqueStepRpm = 500;
constexpr int32_t kRedlineMargin = 300;  // a point this far past the redline ends the walk
constexpr double kPsPerKgfmRpm = 716.2;

constexpr uint32_t kCarNames = kTamainGameData + kGdCarNames;  // word: the name strings
constexpr uint32_t kNamesFirst = 0x80000000, kNamesEnd = 0x80200000;
constexpr uint8_t kRaceMarker = 0x7F;

constexpr int32_t kFileVersion = 2;
constexpr int32_t kLeastRows = 100;  // fewer accepted lines: no table
constexpr size_t kLineChars = 255;   // longest line read; longer ones are read in pieces

// A failed read of the file stands for the run: the table then comes from
// the next race set-up's build, so the file is not read again every frame.
bool read_failed = false;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void skip_space(std::string_view l, size_t& i) {
  while (i < l.size() && is_space(l[i])) ++i;
}

// One decimal number as "%d" reads it; a number beyond 32 bits is refused.
bool scan_int(std::string_view l, size_t& i, int32_t& out) {
  skip_space(l, i);
  bool negative = false;
  if (i < l.size() && (l[i] == '+' || l[i] == '-')) negative = l[i++] == '-';
  if (i >= l.size() || l[i] < '0' || l[i] > '9') return false;
  int64_t v = 0;
  for (; i < l.size() && l[i] >= '0' && l[i] <= '9'; ++i) {
    v = v * 10 + (l[i] - '0');
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  v = negative ? -v : v;
  if (v > INT32_MAX) return false;
  out = int32_t(v);
  return true;
}

// "; version %d".
bool scan_version(std::string_view l, int32_t& version) {
  size_t i = 0;
  if (l.empty() || l[0] != ';') return false;
  ++i;
  skip_space(l, i);
  constexpr std::string_view kWord = "version";
  if (l.substr(i, kWord.size()) != kWord) return false;
  i += kWord.size();
  return scan_int(l, i, version);
}

void trim_right(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
}

// The file's lines as they come, each as fgets would hand it over.
class TableReader {
 public:
  TableReader() : rows_(kCarRows) {}

  void feed(std::string_view bytes) {
    for (char c : bytes) {
      line_.push_back(c);
      if (c == '\n' || line_.size() == kLineChars) take_line();
    }
  }

  // Ends the text; the table when it has enough rows.
  bool finish(std::vector<CarInfo>* table, bool* old) {
    if (!line_.empty()) take_line();
    *old = version_ < kFileVersion;
    if (*old)
      for (CarInfo& c : rows_)
        if (c.race) c.name.clear();
    if (accepted_ < kLeastRows) return false;
    mark_offered(rows_, *old);
    *table = std::move(rows_);
    return true;
  }

 private:
  void take_line() {
    // A line ends at its first zero byte, as the C library sees it.
    std::string_view l(line_.data(), std::min(line_.size(), std::strlen(line_.c_str())));
    scan(l);
    line_.clear();
  }

  void scan(std::string_view l) {
    int32_t v;
    if (scan_version(l, v)) {
      version_ = v;
      return;
    }
    const int numbers = version_ >= kFileVersion ? 6 : 5;
    int32_t n[6] = {0, 0, 0, 0, 0, 1};
    size_t i = 0;
    for (int k = 0; k < numbers; ++k)
      if (!scan_int(l, i, n[k])) return;
    skip_space(l, i);
    if (i == 0 || n[0] < 1 || n[0] > kLastCar) return;
    CarInfo& c = rows_[n[0]];
    c.name.assign(l.substr(i));
    trim_right(c.name);
    c.power = n[1];
    c.weight = n[2];
    c.redline = n[3];
    c.race = n[4] != 0;
    c.rival = n[5] != 0;
    c.offered = false;
    ++accepted_;
  }

  std::vector<CarInfo> rows_;
  std::string line_;
  int32_t version_ = 1;
  int32_t accepted_ = 0;
};

// Runs a car routine of the race executable on the hook's own stack.
uint32_t car_call(CPU* cpu, const GuestSaved& s, uint32_t address, uint32_t a0, uint32_t a1, uint32_t a2) {
  cpu->sp() = hook_stack(s, kCallRoom);
  cpu->a0() = a0;
  cpu->a1() = a1;
  cpu->a2() = a2;
  rt_call(cpu, address);
  return cpu->v0();
}

// Car n's name from the game's name strings (a length byte, then the bytes).
std::string car_name(uint32_t n) {
  uint32_t p = lw(kCarNames);
  if (p < kNamesFirst || p >= kNamesEnd) return {};
  for (uint32_t k = 0; k < n; ++k) {
    p += 1 + lbu(p);
    if (p >= kNamesEnd) return {};
  }
  std::string name;
  const uint32_t length = lbu(p);
  for (uint32_t k = 1; k <= length && p + k < kNamesEnd; ++k) {
    const uint8_t c = uint8_t(lbu(p + k));
    if (c == 0) break;
    // A control byte would break the file's line.
    name.push_back(c < 0x20 ? ' ' : char(c));
  }
  trim_right(name);
  return name;
}

// The highest power along the torque curve up to just past the redline.
int32_t peak_power(int32_t redline) {
  double best = 0;
  for (int32_t k = 0; k < kTorquePoints; ++k) {
    const int32_t rpm = kTorqueFirstRpm + kTorqueStepRpm * k;
    if (redline != 0 && rpm - kRedlineMargin > redline) break;
    const double torque = lhu(kParamBlock + kParamTorque + 2 * uint32_t(k)) / 100.0;
    best = std::max(best, rpm * torque / kPsPerKgfmRpm);
  }
  return int32_t(std::lround(best));
}

void clear_param_block() {
  if (g_isolate_cache) return;
  for (uint32_t i = 0; i < kParamBytes; ++i) sb(kParamBlock + i, 0);
}

// Every car's row, from the car data block and the opponents' section the
// hooked routine was given.
// Only the numbers the game data counts are cars: the game's routines index
// its code table without a bound, and past the table they would read
// whatever follows it as codes and names. Those rows stay empty.
std::vector<CarInfo> build_rows(CPU* cpu, uint32_t block, uint32_t section) {
  std::vector<CarInfo> table(kCarRows);
  const int32_t count = int16_t(lhu(kTamainGameData + kGdCars));
  const uint32_t last = uint32_t(std::clamp(count - 1, 0, kLastCar));
  const GuestSaved s = guest_save_and_freeze(cpu);
  for (uint32_t n = 1; n <= last; ++n) {
    CarInfo& c = table[n];
    uint32_t code = car_call(cpu, s, kCarCode, n, 0, 0);
    c.rival = int32_t(car_call(cpu, s, kCarIndex, code, block, section)) >= 0;
    code = car_call(cpu, s, kCarCode, n, 0, 0);
    const int32_t index = int32_t(car_call(cpu, s, kCarIndex, code, block, 1));
    const uint32_t record = car_call(cpu, s, kCarRecord, n, block, 1);
    clear_param_block();
    car_call(cpu, s, kCarParams, kParamBlock, record, block);
    c.name = car_name(n);
    if (!c.name.empty() && uint8_t(c.name[0]) == kRaceMarker) {
      c.race = true;
      c.name.erase(0, 1);
    }
    c.redline = int32_t(lbu(kParamBlock + kParamRedline)) * 100;
    c.weight = int32_t(lhu(kParamBlock + kParamWeight));
    c.power = peak_power(c.redline);
    if (index < 0) c.power = c.weight = 0;
  }
  guest_restore_and_thaw(cpu, s);
  return table;
}

// The file's writer (the one of the memory card's kind: a newer text
// replaces one still waiting), built on first use and ended at the
// program's exit, which waits for the write under way.
CardWriter& table_writer() {
  static CardWriter w;
  return w;
}

void build_table(CPU* cpu) {
  std::vector<CarInfo> table = build_rows(cpu, cpu->a0(), cpu->a1());
  const std::string text = car_table_text(table);
  // Unwritten, the table is built again next run: the result is not waited for.
  table_writer().take();
  table_writer().submit(car_table_path(), reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0);
  mark_offered(table, false);
  g_cars = std::move(table);
  g_table_old = false;
  read_failed = false;
  const long offered = std::count_if(g_cars.begin(), g_cars.end(), [](const CarInfo& c) { return c.offered; });
  rt_log(0, "custom race: car table built (%d cars offered)", int(offered));
}

}  // namespace

int32_t maker_of(int32_t car) {
  for (size_t m = 0; m < kMakerIds.size(); ++m)
    if (car >= kMakerIds[m].first && car <= kMakerIds[m].last) return int32_t(m);
  return -1;
}

std::string car_table_path() { return g_cfg.save_dir + "/car_table.txt"; }

void car_table_wait_written() { table_writer().wait_idle(); }

void car_table_replace_for_tests(ReplaceResult (*replace)(const std::string&, const void*, size_t)) {
  table_writer().set_replace(replace);
}

void car_table_reset() {
  car_table_wait_written();
  g_cars.clear();
  g_table_old = false;
  read_failed = false;
}

bool car_table_parse(std::string_view text, std::vector<CarInfo>* table, bool* old) {
  TableReader r;
  r.feed(text);
  return r.finish(table, old);
}

bool load_table() {
  if (!g_cars.empty()) return true;
  if (read_failed) return false;
  std::FILE* f = rt_fopen(car_table_path(), "rb");
  if (!f) {
    read_failed = true;
    return false;
  }
  rt_skip_bom(f);
  TableReader r;
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) r.feed(std::string_view(block, n));
  std::fclose(f);
  std::vector<CarInfo> table;
  const bool ok = r.finish(&table, &g_table_old);
  if (!ok) {
    read_failed = true;
    return false;
  }
  // A damaged table that offers fewer cars than a race needs (the player's
  // and five opponents) is built again at the next race set-up.
  const long offered = std::count_if(table.begin(), table.end(), [](const CarInfo& c) { return c.offered; });
  const long rivals = std::count_if(table.begin(), table.end(), [](const CarInfo& c) { return c.offered && c.rival; });
  if (offered < long(kMostOpponents) + 1 || rivals < long(kMostOpponents)) {
    rt_log(0, "custom race: %s offers %d cars, %d of them opponents; built again at the race's set-up",
           car_table_path().c_str(), int(offered), int(rivals));
    read_failed = true;
    return false;
  }
  g_cars = std::move(table);
  return true;
}

std::string car_table_text(const std::vector<CarInfo>& table) {
  std::string out = "; Torvi Ancala cars (id ps kg redline race rival name), read from the game's car data\n";
  char line[96];
  std::snprintf(line, sizeof line, "; version %d\n", kFileVersion);
  out += line;
  for (int32_t n = 1; n < int32_t(table.size()) && n <= kLastCar; ++n) {
    const CarInfo& c = table[n];
    std::snprintf(line, sizeof line, "%d %d %d %d %d %d ", n, c.power, c.weight, c.redline, c.race ? 1 : 0,
                  c.rival ? 1 : 0);
    out += line;
    out += c.name;
    out += '\n';
  }
  return out;
}

void mark_offered(std::vector<CarInfo>& table, bool old) {
  const int32_t rows = std::min<int32_t>(int32_t(table.size()), kCarRows);
  int32_t placeholder = 0;
  if (old)
    for (int32_t n = 1; n < rows && placeholder == 0; ++n)
      if (!table[n].name.empty()) placeholder = n;
  for (int32_t n = 1; n < rows; ++n) {
    CarInfo& c = table[n];
    c.offered = !c.name.empty() && c.power > 0 && c.weight > 0;
    if (placeholder != 0 && n != placeholder) {
      const CarInfo& p = table[placeholder];
      if (c.power == p.power && c.weight == p.weight && c.redline == p.redline) c.offered = false;
    }
    c.rival = c.rival && c.offered;
  }
  // A model listed under several numbers stays under its lowest.
  for (int32_t r = 2; r < rows; ++r) {
    CarInfo& c = table[r];
    if (!c.offered) continue;
    for (int32_t e = 1; e < r; ++e) {
      CarInfo& first = table[e];
      if (first.offered && first.power == c.power && first.weight == c.weight && first.name == c.name) {
        first.rival = first.rival || c.rival;
        c.rival = c.offered = false;
        break;
      }
    }
  }
}

bool car_offered(int32_t car) { return car >= 1 && car < int32_t(g_cars.size()) && g_cars[car].offered; }

std::vector<int32_t> offered_cars() {
  std::vector<int32_t> cars;
  if (g_cars.size() < 2) return cars;
  for (int32_t n = 1; n < int32_t(g_cars.size()); ++n)
    if (g_cars[n].offered) cars.push_back(n);
  std::stable_sort(cars.begin(), cars.end(), [](int32_t a, int32_t b) { return g_cars[a].name < g_cars[b].name; });
  return cars;
}

std::vector<int32_t> maker_cars(int32_t m) {
  std::vector<int32_t> cars = offered_cars();
  std::erase_if(cars, [m](int32_t n) { return maker_of(n) != m; });
  return cars;
}

bool custom_race_car_info(int32_t car, int32_t* power, int32_t* weight) {
  if (g_cars.empty() && !load_table()) return false;
  if (car <= 0 || car >= int32_t(g_cars.size()) || g_cars[car].weight <= 0) return false;
  *power = g_cars[car].power;
  *weight = g_cars[car].weight;
  return true;
}

bool ta_player_race_car() {
  if (!resident_is("tamain")) return false;
  if (g_phase == Phase::Racing) return car_offered(g_set.car) && g_cars[g_set.car].race;
  if (!load_table()) return false;
  const int32_t car = int32_t(lhu(kCarChoices));
  return car_offered(car) && g_cars[car].race;
}

void hook_opponent_records(CPU* cpu, NativeFn body) {
  const bool build = g_cars.empty() ? !load_table() || g_table_old : g_table_old;
  if (build) build_table(cpu);
  // A race car races race cars: section 1 holds their records.
  if (g_phase == Phase::Racing && car_offered(g_set.car) && g_cars[g_set.car].race) cpu->a1() = 1;
  body(cpu);
}

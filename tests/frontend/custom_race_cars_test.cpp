// The custom race's car table: its file both ways, the offer rules, the two
// car lists and the queries, refusals of bad files, and the build at a race
// set-up over planted car routines (synthetic cars, names and blocks).
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "frontend/fe_build.h"
#include "game/hooks/race_entry.h"
#include "render/fe_ops.h"
#include "runtime/guest.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A version 2 line.
std::string line(int n, int ps, int kg, int rpm, int race, int rival, const std::string& name) {
  char b[64];
  std::snprintf(b, sizeof b, "%d %d %d %d %d %d ", n, ps, kg, rpm, race, rival);
  return b + name + "\n";
}

// Cars 1..count, named "Car <n>", each its own model.
std::string filler(int from, int count, int version = 2) {
  std::string s;
  for (int n = from; n < from + count; ++n) {
    char b[64];
    if (version == 2)
      std::snprintf(b, sizeof b, "%d %d %d 7000 0 1 Car %03d\n", n, 100 + n, 1000 + n, n);
    else
      std::snprintf(b, sizeof b, "%d %d %d 7000 0 Car %03d\n", n, 100 + n, 1000 + n, n);
    s += b;
  }
  return s;
}

bool parse(const std::string& text, std::vector<CarInfo>* t, bool* old = nullptr) {
  bool o = false;
  return car_table_parse(text, t, old ? old : &o);
}

class CarTableTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    dir_ = std::filesystem::current_path() / "car_table_saves";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    saved_dir_ = g_cfg.save_dir;
    g_cfg.save_dir = dir_.string();
    car_table_reset();
    g_phase = Phase::Idle;
    g_set = CustomRaceSet{};
  }
  void TearDown() override {
    g_cfg.save_dir = saved_dir_;
    car_table_reset();
    g_phase = Phase::Idle;
    g_set = CustomRaceSet{};
  }
  void write(const std::string& text) {
    std::FILE* f = std::fopen((dir_ / "car_table.txt").string().c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::filesystem::path dir_;
  std::string saved_dir_;
};

TEST_F(CarTableTest, WrittenThenReadGivesTheSameTable) {
  std::vector<CarInfo> t(kCarRows);
  for (int n = 1; n < kCarRows; ++n) t[n] = {"Car " + std::to_string(n), 100 + n, 900 + n, 6000 + n, n % 7 == 0, n % 3 == 0};
  t[5].name = "";                  // a car without a name
  t[6].name = "Racer \xe9 ~";      // bytes as they stand
  t[343] = {"Last", 500, 1200, 9000, true, false};
  mark_offered(t, false);
  std::vector<CarInfo> back;
  bool old = true;
  ASSERT_TRUE(parse(car_table_text(t), &back, &old));
  EXPECT_FALSE(old);
  ASSERT_EQ(back.size(), 344u);
  for (int n = 1; n < kCarRows; ++n) {
    EXPECT_EQ(back[n].name, t[n].name) << n;
    EXPECT_EQ(back[n].power, t[n].power) << n;
    EXPECT_EQ(back[n].weight, t[n].weight) << n;
    EXPECT_EQ(back[n].redline, t[n].redline) << n;
    EXPECT_EQ(back[n].race, t[n].race) << n;
    EXPECT_EQ(back[n].rival, t[n].rival) << n;
    EXPECT_EQ(back[n].offered, t[n].offered) << n;
  }
  EXPECT_FALSE(back[5].offered);
  // The file's own lines: the comment, the version, then "%d ... %s".
  const std::string text = car_table_text(t);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            "; Torvi Ancala cars (id ps kg redline race rival name), read from the game's car data\n");
  EXPECT_NE(text.find("\n; version 2\n1 101 901 6001 0 0 Car 1\n"), std::string::npos);
  EXPECT_NE(text.find("\n5 105 905 6005 0 0 \n"), std::string::npos);  // the blank after the rival column
  EXPECT_NE(text.find("\n343 500 1200 9000 1 0 Last\n"), std::string::npos);
}

TEST_F(CarTableTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  // The version line under the mark still says version 2 (else version 1's
  // rules would take every car's rival column for its name).
  write("\xEF\xBB\xBF; version 2\n" + filler(1, 100));
  ASSERT_TRUE(load_table());
  EXPECT_FALSE(g_table_old);
  EXPECT_TRUE(g_cars[100].offered);
}

TEST_F(CarTableTest, NinetyNineLinesAreNoTableAHundredAreOne) {
  std::vector<CarInfo> t;
  EXPECT_FALSE(parse("; version 2\n" + filler(1, 99), &t));
  ASSERT_TRUE(parse("; version 2\n" + filler(1, 100), &t));
  EXPECT_TRUE(t[100].offered);
  EXPECT_FALSE(t[101].offered);  // rows no line gave stay empty
  EXPECT_EQ(t[101].name, "");
  // The count is of accepted lines: one number written twice counts twice.
  EXPECT_TRUE(parse("; version 2\n" + filler(1, 99) + line(1, 50, 800, 7000, 0, 0, "Again"), &t));
  EXPECT_EQ(t[1].name, "Again");  // the later line wins
  EXPECT_EQ(t[1].power, 50);
}

// Version 1: no rival column, every offered car a rival, race cars lose
// their names, and the first named row's figures mark placeholders.
TEST_F(CarTableTest, AVersionOneFileDropsRaceCarsAndPlaceholders) {
  std::string text = filler(1, 100, 1);
  text += "101 101 1001 7000 0 Placeholder copy\n";   // car 1's figures
  text += "102 101 1001 7100 0 Other redline\n";
  text += "103 300 900 8000 1 Race car\n";
  write(text);
  ASSERT_TRUE(load_table());
  EXPECT_TRUE(g_table_old);
  EXPECT_TRUE(g_cars[1].offered);  // the placeholder itself
  EXPECT_TRUE(g_cars[1].rival);
  EXPECT_FALSE(g_cars[101].offered);
  EXPECT_TRUE(g_cars[102].offered);
  EXPECT_EQ(g_cars[103].name, "");
  EXPECT_TRUE(g_cars[103].race);
  EXPECT_FALSE(g_cars[103].offered);
  EXPECT_FALSE(g_cars[103].rival);
}

TEST_F(CarTableTest, DuplicatesStayUnderTheLowestNumberAndKeepARival) {
  std::string text = "; version 2\n" + filler(1, 100);
  text += line(150, 280, 1250, 8000, 0, 0, "Twin");
  text += line(160, 280, 1250, 8000, 0, 1, "Twin");   // same model: goes, its rival flag stays
  text += line(170, 281, 1250, 8000, 0, 0, "Twin");   // more power: a car of its own
  text += line(180, 200, 1000, 7000, 0, 1, "   ");    // blanks only: no name
  text += line(181, 0, 1000, 7000, 0, 1, "No power");
  text += line(182, 200, 0, 7000, 0, 1, "No weight");
  std::vector<CarInfo> t;
  ASSERT_TRUE(parse(text, &t));
  EXPECT_TRUE(t[150].offered);
  EXPECT_TRUE(t[150].rival);
  EXPECT_FALSE(t[160].offered);
  EXPECT_FALSE(t[160].rival);
  EXPECT_TRUE(t[170].offered);
  EXPECT_FALSE(t[170].rival);
  EXPECT_EQ(t[180].name, "");
  for (int n : {180, 181, 182}) {
    EXPECT_FALSE(t[n].offered) << n;
    EXPECT_FALSE(t[n].rival) << n;
  }
}

TEST_F(CarTableTest, OfferedCarsByNameAndByMaker) {
  std::string text = "; version 2\n" + filler(200, 100);  // Nissan 200-242, Subaru 243-277, Toyota 278-299
  text += line(1, 100, 900, 7000, 0, 1, "Zeta");
  text += line(2, 100, 901, 7000, 0, 1, "Alpha Long");
  text += line(3, 100, 902, 7000, 0, 1, "Alpha");
  text += line(124, 100, 903, 7000, 0, 1, "Bonus");  // no maker
  write(text);
  ASSERT_TRUE(load_table());
  const std::vector<int32_t> all = offered_cars();
  ASSERT_EQ(all.size(), 104u);
  EXPECT_EQ(all[0], 3);  // "Alpha" before "Alpha Long": a prefix first
  EXPECT_EQ(all[1], 2);
  EXPECT_EQ(all[2], 124);
  EXPECT_EQ(all[3], 200);  // "Car 200"
  EXPECT_EQ(all.back(), 1);
  EXPECT_EQ(maker_cars(0), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(maker_cars(6).size(), 43u);  // 200 ... 242
  EXPECT_EQ(maker_cars(8).size(), 22u);  // 278 ... 299
  EXPECT_TRUE(maker_cars(4).empty());
  for (int m = 0; m < 10; ++m)
    for (int32_t n : maker_cars(m)) EXPECT_NE(n, 124);
  EXPECT_EQ(maker_of(123), 4);
  EXPECT_EQ(maker_of(124), -1);
  EXPECT_EQ(maker_of(126), -1);
  EXPECT_EQ(maker_of(127), 5);
  EXPECT_EQ(maker_of(0), -1);
  EXPECT_EQ(maker_of(344), -1);
}

TEST_F(CarTableTest, CarInfoAnswersForEveryCarWithAWeight) {
  std::string text = "; version 2\n" + filler(2, 100);
  text += line(1, 0, 980, 7000, 0, 0, "Unpowered");  // not offered, has a weight
  text += line(343, 420, 1500, 8000, 1, 0, "Last");
  write(text);
  struct Case {
    int32_t car;
    bool ok;
    int32_t power, weight;
  };
  for (const Case& c : {Case{0, false, 0, 0}, Case{1, true, 0, 980}, Case{343, true, 420, 1500},
                        Case{344, false, 0, 0}, Case{150, false, 0, 0}, Case{-1, false, 0, 0}}) {
    int32_t p = -7, w = -7;
    EXPECT_EQ(custom_race_car_info(c.car, &p, &w), c.ok) << c.car;
    if (c.ok) {
      EXPECT_EQ(p, c.power) << c.car;
      EXPECT_EQ(w, c.weight) << c.car;
    } else {
      EXPECT_EQ(p, -7) << c.car;
    }
  }
  EXPECT_FALSE(g_cars[1].offered);
}

TEST_F(CarTableTest, NoFileNoTable) {
  int32_t p, w;
  EXPECT_FALSE(load_table());
  EXPECT_FALSE(custom_race_car_info(1, &p, &w));
  EXPECT_TRUE(offered_cars().empty());
  EXPECT_TRUE(g_cars.empty());
}

// Bad files: refused cleanly, or only their good lines taken.
TEST_F(CarTableTest, BadFilesAreRefusedOrSkippedLineByLine) {
  std::vector<CarInfo> t;
  EXPECT_FALSE(parse("", &t));
  EXPECT_FALSE(parse(std::string(10 << 20, 'x'), &t));  // 10 MB, one endless line
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary.push_back(char((i * 7919) >> 3));
  EXPECT_FALSE(parse(binary, &t));
  // 20-digit numbers, numbers out of range, garbage among good lines.
  std::string text = "; version 2\n" + filler(1, 100);
  text += "5 99999999999999999999 1 1 1 1 Huge\n";
  text += "99999999999999999999 1 1 1 1 1 Huge number\n";
  text += "0 1 1 1 1 1 Car nought\n344 1 1 1 1 1 Too far\n-3 1 1 1 1 1 Minus\n";
  text += "6 1 2 3\n7 x 1 1 1 1 Letters\n; comment\n";
  text += "8 1 1 1 1 1 " + std::string(400, 'n') + "\n";  // read in pieces of 255
  text += std::string("9 1 1 1 1 1 Zero\0byte\n", 22);
  text += std::string("10 1 1 1 1 1 Cut\0", 17) + "after\n";
  ASSERT_TRUE(parse(text, &t));
  EXPECT_EQ(t[5].name, "Car 005");
  EXPECT_EQ(t[6].name, "Car 006");
  EXPECT_EQ(t[7].name, "Car 007");
  EXPECT_EQ(t[8].name, std::string(255 - 12, 'n'));
  EXPECT_EQ(t[9].name, "Zero");
  EXPECT_EQ(t[10].name, "Cut");
}

// The player's race car: only with the race executable resident; in a
// custom race the chosen car's flag, else the race settings' car in the
// table file. The tests' steering answers through the same function.
TEST_F(CarTableTest, ThePlayersRaceCar) {
  EXPECT_FALSE(ta_player_race_car());  // no executable resident
  custom_race_cars_fake_race_car(true);
  EXPECT_TRUE(ta_player_race_car());
  custom_race_cars_fake_race_car(false);
  EXPECT_FALSE(ta_player_race_car());

  car_table_reset();
  g_phase = Phase::Idle;
  write("; version 2\n" + filler(1, 100) + line(150, 500, 1000, 9000, 1, 0, "Racer") +
        line(151, 0, 1000, 9000, 1, 0, "Unpowered racer"));
  const std::pair<uint32_t, bool> cases[] = {{150, true}, {151, false}, {5, false}, {400, false}, {0, false}};
  for (const auto& [car, race] : cases) {
    sh(0x800cb82a, car);
    EXPECT_EQ(ta_player_race_car(), race) << car;
  }
  // A custom race reads its own choice, not the settings' car.
  g_phase = Phase::Racing;
  sh(0x800cb82a, 150);
  for (const auto& [car, race] : cases) {
    g_set.car = int32_t(car);
    EXPECT_EQ(ta_player_race_car(), race) << car;
  }
  dispatch_install("tamain", nullptr, 0);  // the steering's table: this program links no game
  dispatch_select();
}

// The build planted: car n's code at kCodes + 8 n, its section-1 record at
// kRecords + 108 n, its block from its own figures. Independent of the game.
constexpr uint32_t kBlockAddr = 0x80120000, kNames = 0x80140000, kCodes = 0x80130000, kRecords = 0x80150000;
constexpr uint32_t kSection = 7;
struct Fig {
  uint8_t redline;
  uint16_t weight;
  uint16_t torque[16];
  bool rival, section1;
};
std::map<uint32_t, Fig> figs;
std::vector<uint32_t> sps;
uint32_t last_a1 = 0;

uint32_t car_of_code(uint32_t code) { return (code - kCodes) / 8; }
void code_of(CPU* c) {
  sps.push_back(c->sp());
  c->v0() = kCodes + 8 * c->a0();
}
void index_of(CPU* c) {
  sps.push_back(c->sp());
  const uint32_t n = car_of_code(c->a0());
  const auto it = figs.find(n);
  const bool has = it != figs.end() && (c->a2() == 1 ? it->second.section1 : c->a2() == kSection && it->second.rival);
  c->v0() = has && c->a1() == kBlockAddr ? n : 0xFFFFFFFFu;
}
void record_of(CPU* c) {
  sps.push_back(c->sp());
  c->v0() = kRecords + 108 * c->a0();
}
void params_of(CPU* c) {
  sps.push_back(c->sp());
  const uint32_t n = (c->a1() - kRecords) / 108;
  const auto it = figs.find(n);
  if (it == figs.end() || c->a2() != kBlockAddr) return;
  sb(c->a0() + 0x31, it->second.redline);
  sh(c->a0() + 0x5a, it->second.weight);
  for (uint32_t k = 0; k < 16; ++k) sh(c->a0() + 0x13e + 2 * k, it->second.torque[k]);
  c->r[8] = 0xDEAD;  // a routine's own clobber
}
void body(CPU* c) { last_a1 = c->a1(); }

class CarTableBuildTest : public CarTableTest {
 protected:
  void SetUp() override {
    CarTableTest::SetUp();
    plant(0x8006b648, code_of);
    plant(0x8006b778, index_of);
    plant(0x8001e580, record_of);
    plant(0x8006bab4, params_of);
    sh(0x800c0c20 + 14, 344);  // the game data counts cars 0 to 343: every number a car
    figs.clear();
    sps.clear();
    names_.assign(344, "");
  }
  // The name strings: a length byte, then the bytes.
  void put_names() {
    uint32_t p = kNames;
    for (const std::string& s : names_) {
      sb(p, uint32_t(s.size()));
      put_bytes(p + 1, s.data(), s.size());
      p += 1 + uint32_t(s.size());
    }
    sw(0x800c0c4c, kNames);
  }
  void run() {
    put_names();
    CPU& c = g_cpu;
    c.sp() = kKitSp;
    c.a0() = kBlockAddr;
    c.a1() = kSection;
    hook_opponent_records(&c, body);
  }
  std::vector<std::string> names_;
};

Fig flat(uint8_t redline, uint16_t weight, uint16_t torque, bool rival = true) {
  Fig f{redline, weight, {}, rival, true};
  for (uint16_t& t : f.torque) t = torque;
  return f;
}

// Power from the torque walk: s x torque / 716.2 at each 500 rpm point, the
// walk ending before the first point more than 300 rpm past the redline.
TEST_F(CarTableBuildTest, TheBuildTakesPowerWeightAndRedlineFromTheBlock) {
  figs[1] = flat(70, 1250, 2000);  // 7,000 rpm: 7,000 x 20 / 716.2 = 195.48 (7,500 is past 7,300)
  figs[2] = flat(0, 1100, 2000);   // no redline: every point, 8,500 x 20 / 716.2 = 237.36
  figs[3] = flat(72, 1000, 1000);  // 7,200: the 7,500 point is 300 over, not more: 104.72
  Fig peak = flat(85, 1300, 0);
  peak.torque[6] = 3000;           // 4,000 rpm x 30 / 716.2 = 167.55
  peak.torque[7] = 2600;           // 4,500 x 26 / 716.2 = 163.36
  figs[4] = peak;
  Fig none = flat(80, 1400, 2500);
  none.section1 = false;           // no section-1 record: power and weight 0
  figs[5] = none;
  figs[6] = flat(60, 900, 1500, false);
  for (int n = 1; n <= 6; ++n) names_[n] = "Car " + std::to_string(n) + "  ";
  names_[6] = "\x7f" "Racer";
  names_[7] = std::string("Cut\0off", 7);
  names_[8] = "Line\nbreak";
  run();
  ASSERT_EQ(g_cars.size(), 344u);
  EXPECT_EQ(g_cars[1].power, 195);
  EXPECT_EQ(g_cars[1].weight, 1250);
  EXPECT_EQ(g_cars[1].redline, 7000);
  EXPECT_EQ(g_cars[2].power, 237);
  EXPECT_EQ(g_cars[3].power, 105);
  EXPECT_EQ(g_cars[4].power, 168);
  EXPECT_EQ(g_cars[5].power, 0);
  EXPECT_EQ(g_cars[5].weight, 0);
  EXPECT_EQ(g_cars[5].redline, 8000);
  EXPECT_EQ(g_cars[1].name, "Car 1");
  EXPECT_EQ(g_cars[6].name, "Racer");
  EXPECT_TRUE(g_cars[6].race);
  EXPECT_FALSE(g_cars[1].race);
  EXPECT_EQ(g_cars[7].name, "Cut");
  EXPECT_EQ(g_cars[8].name, "Line break");
  EXPECT_TRUE(g_cars[1].rival);
  EXPECT_FALSE(g_cars[6].rival);
  EXPECT_FALSE(g_cars[5].offered);
  EXPECT_FALSE(g_table_old);
  EXPECT_EQ(last_log_line().find("custom race: car table built (5 cars offered)") != std::string::npos, true)
      << last_log_line();
  // Every call on the hook's own stack; the file holds what was built.
  ASSERT_EQ(sps.size(), 343u * 6);
  for (uint32_t sp : sps) EXPECT_EQ(sp, (kKitSp & ~7u) - 512);
  std::vector<CarInfo> back;
  bool old;
  car_table_wait_written();
  ASSERT_TRUE(car_table_parse(read_file(car_table_path()), &back, &old));
  EXPECT_EQ(back[6].name, "Racer");
  EXPECT_TRUE(back[6].race);
  EXPECT_EQ(back[4].power, 168);
  EXPECT_EQ(last_a1, kSection);
}

// A disk held until the test lets it go (two seconds at most, so that a
// write made on the game's own thread ends as well).
struct HeldDisk {
  std::mutex m;
  std::condition_variable cv;
  bool released = false, landed = false;
  std::thread::id on;
};
HeldDisk g_disk;
void hold_disk() {
  std::lock_guard<std::mutex> lock(g_disk.m);
  g_disk.released = g_disk.landed = false;
  g_disk.on = {};
}
void release_disk() {
  {
    std::lock_guard<std::mutex> lock(g_disk.m);
    g_disk.released = true;
  }
  g_disk.cv.notify_all();
}
bool disk_landed() {
  std::lock_guard<std::mutex> lock(g_disk.m);
  return g_disk.landed;
}
ReplaceResult held_replace(const std::string& path, const void* data, size_t size) {
  std::unique_lock<std::mutex> lock(g_disk.m);
  g_disk.on = std::this_thread::get_id();
  g_disk.cv.wait_for(lock, std::chrono::seconds(2), [] { return g_disk.released; });
  ReplaceResult r = file_replace(path, data, size);
  g_disk.landed = true;
  return r;
}

// The build runs at a race's set-up: it does not wait for the disk, the
// file goes to it on a thread of its own and holds the table built. A
// reset waits for a write under way, so that none lands after it.
TEST_F(CarTableBuildTest, TheFileIsWrittenWithoutTheSetUpWaitingForTheDisk) {
  figs[1] = flat(70, 1250, 2000);
  names_[1] = "Behind";
  car_table_replace_for_tests(held_replace);
  hold_disk();
  run();
  EXPECT_EQ(g_cars[1].name, "Behind");
  EXPECT_FALSE(disk_landed()) << "the race's set-up waited for the disk";
  release_disk();
  car_table_wait_written();
  EXPECT_TRUE(disk_landed());
  EXPECT_NE(g_disk.on, std::this_thread::get_id()) << "the file was written on the game's thread";
  EXPECT_NE(read_file(car_table_path()).find(" Behind\n"), std::string::npos);
  names_[1] = "Again";
  car_table_reset();
  std::filesystem::remove(car_table_path());  // built again, not read
  hold_disk();
  run();
  std::thread later([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    release_disk();
  });
  car_table_reset();
  const bool landed = disk_landed();
  later.join();
  car_table_replace_for_tests(nullptr);
  EXPECT_TRUE(landed) << "the reset did not wait for the write";
  EXPECT_NE(read_file(car_table_path()).find(" Again\n"), std::string::npos);
}

TEST_F(CarTableBuildTest, TheCallerKeepsItsRegistersAndTime) {
  figs[1] = flat(70, 1250, 2000);
  put_names();
  CPU& c = g_cpu;
  for (int i = 1; i < 32; ++i) c.r[i] = 0x1000 * i + 3;
  c.sp() = kKitSp + 4;  // not aligned: the calls' stack is
  c.a0() = kBlockAddr;
  c.a1() = kSection;
  c.hi = 0x1234, c.lo = 0x5678;
  c.cycles = 1000000;
  CPU before = c;
  hook_opponent_records(&c, [](CPU*) {});
  for (int i = 0; i < 32; ++i) EXPECT_EQ(c.r[i], before.r[i]) << i;
  EXPECT_EQ(c.hi, before.hi);
  EXPECT_EQ(c.lo, before.lo);
  EXPECT_EQ(c.cycles, before.cycles);
  EXPECT_EQ(sps.front(), kKitSp - 512);
}

// Built once; a good file is taken as it is; a version-1 file is built over.
TEST_F(CarTableBuildTest, BuildsOnlyWithoutAGoodTable) {
  figs[1] = flat(70, 1250, 2000);
  write("; version 2\n" + filler(1, 100));
  run();
  EXPECT_TRUE(sps.empty());
  EXPECT_EQ(g_cars[1].name, "Car 001");
  car_table_reset();
  write(filler(1, 100, 1));
  run();
  EXPECT_EQ(sps.size(), 343u * 6);
  EXPECT_EQ(g_cars[2].name, "");  // from the planted names, not the file
  sps.clear();
  run();
  EXPECT_TRUE(sps.empty());
  // The file is rewritten in version 2.
  car_table_wait_written();
  EXPECT_NE(read_file(car_table_path()).find("; version 2\n"), std::string::npos);
}

// A file whose table offers fewer cars than a race needs (the player's and
// five opponents) is said in the log and built over at the race's set-up.
TEST_F(CarTableBuildTest, AFileOfferingTooFewCarsIsBuiltAgain) {
  figs[1] = flat(70, 1250, 2000);
  names_[1] = "Built";
  std::string few = "; version 2\n";  // 100 lines, five of them a car (no power: no car)
  for (int n = 1; n <= 100; ++n) few += line(n, n <= 5 ? 100 + n : 0, 1000 + n, 7000, 0, 1, "Car " + std::to_string(n));
  std::string no_rivals = "; version 2\n";  // 100 cars, four of them with an opponent's record
  for (int n = 1; n <= 100; ++n) no_rivals += line(n, 100 + n, 1000 + n, 7000, 0, n <= 4, "Car " + std::to_string(n));
  for (const std::string& file : {few, no_rivals}) {
    car_table_reset();
    sps.clear();
    write(file);
    EXPECT_FALSE(load_table());  // no table before the race's set-up
    EXPECT_NE(last_log_line().find(file == few ? "offers 5 cars, 5 of them opponents; built again"
                                               : "offers 100 cars, 4 of them opponents; built again"),
              std::string::npos)
        << last_log_line();
    run();
    EXPECT_EQ(sps.size(), 343u * 6);
    EXPECT_EQ(g_cars[1].name, "Built");
    car_table_wait_written();
    EXPECT_NE(read_file(car_table_path()).find(" Built\n"), std::string::npos);
  }
  // Six cars, five of them opponents: enough.
  std::string enough = "; version 2\n";
  for (int n = 1; n <= 100; ++n) enough += line(n, n <= 6 ? 100 + n : 0, 1000 + n, 7000, 0, n <= 5, "Car " + std::to_string(n));
  car_table_reset();
  sps.clear();
  write(enough);
  EXPECT_TRUE(load_table());
  run();
  EXPECT_TRUE(sps.empty());
}

// A race car's opponents come from section 1, in a custom race only.
TEST_F(CarTableBuildTest, ARaceCarInACustomRaceTakesSectionOne) {
  figs[1] = flat(70, 1250, 2000);
  figs[6] = flat(60, 900, 1500);
  names_[1] = "Road";
  names_[6] = "\x7f" "Racer";
  run();
  struct Case {
    Phase phase;
    int32_t car;
    uint32_t a1;
  };
  for (const Case& k : {Case{Phase::Racing, 6, 1}, Case{Phase::Racing, 1, kSection},
                        Case{Phase::PanelOpen, 6, kSection}, Case{Phase::Racing, 344, kSection}}) {
    g_phase = k.phase;
    g_set.car = k.car;
    run();
    EXPECT_EQ(last_a1, k.a1) << int(k.phase) << " car " << k.car;
  }
}

}  // namespace

// The custom race's CAR.DAT reading, showroom patch and sound queue, on a
// synthetic disc holding a synthetic CAR.DAT, with taos made resident by a
// table of the test's own (its entry and the effect routine).
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_showroom.h"
#include "game/hooks/showroom.h"
#include "runtime/disc.h"
#include "runtime/guest.h"
#include "runtime/spu.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/taos_resident.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kHead = 16 + 1376 * 12;  // 16,528

struct DatCar {
  Bytes first, second;
  uint32_t first_unpacked = 0, second_unpacked = 0;  // 0: as stored
  uint32_t first_offset = 0;                          // 0: where it lies
};

void put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> 8 * i);
}

Bytes car_dat(const std::map<int, DatCar>& cars, uint16_t count = 1376, const char* tag = "@(#)TA-ARC") {
  Bytes b(kHead, 0);
  std::memcpy(b.data(), tag, 10);
  b[14] = uint8_t(count), b[15] = uint8_t(count >> 8);
  for (const auto& [car, d] : cars) {
    const Bytes* part[2] = {&d.first, &d.second};
    const uint32_t unpacked[2] = {d.first_unpacked, d.second_unpacked};
    for (int k = 0; k < 2; ++k) {
      const size_t e = 16 + 12 * (2 * car + k);
      put32(b, e, k == 0 && d.first_offset ? d.first_offset : uint32_t(b.size()));
      put32(b, e + 4, uint32_t(part[k]->size()));
      put32(b, e + 8, unpacked[k] ? unpacked[k] : uint32_t(part[k]->size()));
      b.insert(b.end(), part[k]->begin(), part[k]->end());
    }
  }
  return b;
}

// A texture header as it lies unpacked: the tag, two bytes, the count.
Bytes texture(uint16_t colours, const char* tag = "@(#)TA-CTEX") {
  Bytes b(40, 0x33);
  std::memcpy(b.data(), tag, 11);
  b[11] = b[12] = b[13] = 0;
  b[14] = uint8_t(colours), b[15] = uint8_t(colours >> 8);
  return b;
}

Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }
Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void open_disc(const Bytes& dat) {
  g_disc.close();
  fixture::write_file("cardat.bin", fixture::iso_image({{"CAR.DAT;1", dat}}));
  const std::string cue = "FILE \"cardat.bin\" BINARY\n TRACK 01 MODE2/2352\n INDEX 01 00:00:00\n";
  fixture::write_file("cardat.cue", Bytes(cue.begin(), cue.end()));
  ASSERT_TRUE(g_disc.open("cardat.cue"));
  cardat_reset();
}

// taos resident: its signature, and a table answering at its entry and at
// the effect routine.
std::vector<StandIn::Call> effects;
uint32_t effect_hush = 2;
void effect(CPU* c) {
  StandIn::Call k{};
  k.args[0] = c->a0();
  k.sp = c->sp();
  effects.push_back(k);
  spu_write16(0x188, 1);  // a key-on of voice 0: hushed only under the hush
  effect_hush = spu_voice(0).hushed;
  c->r[8] = 0xBAD;  // what the routine clobbers stays its own
  c->cycles += 5000;
}
void noop(CPU*) {}
const FuncEntry kTaos[] = {{0x80010000, noop}, {0x8001409c, effect}};

void taos_resident(bool on) { taos_resident(on ? kTaos : nullptr, 2); }

class ShowroomTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    effects.clear();
    cardat_reset();
    show_restore(false);
    g_show_want = g_show_loaded = 0;
    std::vector<CarInfo> t(kCarRows);
    for (int n : {5, 9, 11}) t[n] = {"Car " + std::to_string(n), 200, 1000, 7000, false, true, true};
    t[6] = {"Unoffered", 0, 1000, 7000};
    g_cars = t;
    g_phase = Phase::PanelOpen;
    g_nav = Nav::NavInShowroom;
    g_hush = false;
  }
  void TearDown() override {
    taos_resident(false);
    g_disc.close();
    cardat_reset();
    show_restore(false);
    car_table_reset();
    g_phase = Phase::Idle;
    g_nav = Nav::NavNone;
    g_hush = false;
    fe_play_se(-1);
  }
};

std::map<int, DatCar> show_cars() {
  std::map<int, DatCar> cars;
  cars[5] = {fixture::structured_payload(3000, 5), fixture::structured_payload(5000, 6), 9000, 20000};
  cars[9] = {fixture::structured_payload(2100, 9), fixture::structured_payload(4100, 10), 8000, 16000};
  cars[11] = {Bytes(0x4001, 1), Bytes(100, 2)};  // too large for its place
  return cars;
}

TEST_F(ShowroomTest, ColourCountsFromTheTextureHeader) {
  std::map<int, DatCar> cars;
  cars[1] = {texture(5), {}};
  cars[2] = {texture(0), {}};
  cars[3] = {texture(200), {}};
  cars[4] = {cat(Bytes{0x00}, text("@(#)TA-C")), {}, 400};          // packed, ends after 8 bytes
  // Packed: eight literals, then "TEX", a back reference to "TA-" (distance
  // 6, then the long form of 6), and the count 9 and 0.
  cars[5] = {cat(cat(Bytes{0x00}, text("@(#)TA-C")), Bytes{0x08, 'T', 'E', 'X', 0, 6, 9, 0}), {}, 400};
  cars[6] = {cat(cat(Bytes{0x00}, text("@(#)TA-C")), Bytes{0x08, 'T', 'E', 'X', 0, 0x80, 6, 12, 0}), {}, 400};
  // A back reference to before the start copies nothing.
  cars[7] = {cat(cat(Bytes{0x00}, text("@(#)TA-C")), Bytes{0x08, 'T', 'E', 'X', 0, 40, 0, 0, 0, 7, 0x00, 0}), {}, 400};
  cars[8] = {texture(4, "@(#)TA-XXXX"), {}};
  cars[10] = {{}, {}};
  cars[12] = {texture(6), {}, 0, 0, 0x7FFFFFF0};  // past the file's end
  cars[687] = {texture(17), {}};
  open_disc(car_dat(cars));
  ASSERT_TRUE(cardat_open());
  const std::pair<int, int> cases[] = {{1, 5},  {2, 1},  {3, 63}, {4, 1},   {5, 9},  {6, 12}, {7, 7},
                                       {8, 1},  {10, 1}, {12, 1}, {687, 17}, {0, 1}, {688, 1}, {-4, 1}};
  for (const auto& [car, want] : cases) EXPECT_EQ(custom_race_colours(car), want) << car;
  // Cached: the disc gone, the counts stay.
  g_disc.close();
  EXPECT_EQ(custom_race_colours(3), 63);
}

TEST_F(ShowroomTest, ABadCarDatGivesOneColourAndTheGamesShowroom) {
  std::map<int, DatCar> cars;
  cars[1] = {texture(5), {}};
  struct Case {
    Bytes dat;
    const char* why;
  };
  Bytes short_file = car_dat(cars);
  short_file.resize(9000);
  const Case cases[] = {{car_dat(cars, 1376, "@(#)TA-ARX"), "signature"},
                        {car_dat(cars, 0), "count 0"},
                        {car_dat(cars, 0xFFFF), "count 65,535"},
                        {short_file, "shorter than its index"}};
  for (const Case& c : cases) {
    open_disc(c.dat);
    EXPECT_FALSE(cardat_open()) << c.why;
    EXPECT_EQ(custom_race_colours(1), 1) << c.why;
  }
  g_disc.close();
  cardat_reset();
  EXPECT_FALSE(cardat_open());  // no disc at all
}

constexpr uint32_t kVariants = 0x8004e38c, kRecords = 0x800788a0, kReady = 0x80076386;
uint32_t record(uint32_t slot, uint32_t v) { return kRecords + 80 * slot + 20 * v; }
void game_record(uint32_t at, uint32_t tag) {
  for (uint32_t k = 0; k < 4; ++k) sw(at + 4 * k, tag + k);
  sb(at + 16, 1);
}
std::vector<uint32_t> words(uint32_t at) { return {lw(at), lw(at + 4), lw(at + 8), lw(at + 12)}; }

int bodies = 0;
void body(CPU*) { ++bodies; }
void show(uint32_t maker, uint32_t car, uint32_t slot) {
  g_cpu.a0() = maker, g_cpu.a1() = car, g_cpu.a2() = slot;
  g_cpu.sp() = kKitSp;
  hook_showroom_car(&g_cpu, body);
}

TEST_F(ShowroomTest, TheLoaderShowsThePanelsCarAndPutsTheGamesBack) {
  const std::map<int, DatCar> cars = show_cars();
  open_disc(car_dat(cars));
  taos_resident(true);
  sb(kVariants + 4 * 2 + 3, 1);  // maker 2, car 3: variant 1
  game_record(record(0, 1), 0x1000);
  game_record(record(0, 2), 0x2000);
  sb(kReady, 8);
  g_show_want = 5;
  bodies = 0;
  show(2, 3, 0);
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(words(record(0, 1)), (std::vector<uint32_t>{0x809e1000, 9000, 0x809e5000, 20000}));
  EXPECT_EQ(lbu(kReady), 0u);
  EXPECT_EQ(get_bytes(0x809e1000, 3000), cars.at(5).first);
  EXPECT_EQ(get_bytes(0x809e5000, 5000), cars.at(5).second);
  EXPECT_EQ(g_show_loaded, 5);

  // Loaded: the same car again neither reads the disc nor restarts the game's load.
  sb(0x809e1000, 0xEE);
  sb(kReady, 3);
  show(2, 3, 0);
  EXPECT_EQ(lbu(0x809e1000), 0xEEu);
  EXPECT_EQ(lbu(kReady), 3u);

  // Another variant: the first record is the game's again, the second patched.
  sb(kVariants + 4 * 2 + 3, 2);
  show(2, 3, 0);
  EXPECT_EQ(words(record(0, 1)), (std::vector<uint32_t>{0x1000, 0x1001, 0x1002, 0x1003}));
  EXPECT_EQ(words(record(0, 2)), (std::vector<uint32_t>{0x809e1000, 9000, 0x809e5000, 20000}));
  EXPECT_EQ(lbu(kReady), 0u);

  // Ready once the game's counter reaches 8 on the car screen.
  sw(0x80078638, 0x80078640);
  sb(0x80078640 + 256, 2);
  sw(0x80078640 + 192 + 8, 0x8004e448);
  sb(kReady, 7);
  EXPECT_FALSE(custom_race_showroom_ready(5));
  sb(kReady, 8);
  EXPECT_TRUE(custom_race_showroom_ready(5));
  EXPECT_FALSE(custom_race_showroom_ready(9));
  sw(0x80078640 + 192 + 8, 0x8004e42c);  // the maker screen
  EXPECT_FALSE(custom_race_showroom_ready(5));

  // Another car: read, and the patched record points at it afresh.
  g_show_want = 9;
  sb(kReady, 8);
  show(2, 3, 0);
  EXPECT_EQ(g_show_loaded, 9);
  EXPECT_EQ(get_bytes(0x809e1000, 2100), cars.at(9).first);
  EXPECT_EQ(words(record(0, 2)), (std::vector<uint32_t>{0x809e1000, 8000, 0x809e5000, 16000}));
  EXPECT_EQ(lbu(kReady), 0u);

  show_restore(true);
  EXPECT_EQ(words(record(0, 2)), (std::vector<uint32_t>{0x2000, 0x2001, 0x2002, 0x2003}));
  EXPECT_FALSE(g_patch[0].active);
  EXPECT_EQ(g_show_loaded, 9);  // the data stays
  EXPECT_EQ(bodies, 4);
}

// Outside the showroom, out of range, an unoffered car, a record not in use
// or a car too large: the game's loader alone, nothing written.
TEST_F(ShowroomTest, TheLoaderIsLeftAloneUnlessAllHolds) {
  open_disc(car_dat(show_cars()));
  struct Case {
    Phase phase;
    Nav nav;
    uint32_t maker, car, slot;
    int32_t want;
    bool in_use;
    const char* why;
  };
  const Case cases[] = {
      {Phase::Idle, Nav::NavInShowroom, 0, 0, 0, 5, true, "no panel"},
      {Phase::PanelOpen, Nav::NavToShowroom, 0, 0, 0, 5, true, "not in the showroom"},
      {Phase::PanelOpen, Nav::NavInShowroom, 10, 0, 0, 5, true, "maker 10"},
      {Phase::PanelOpen, Nav::NavInShowroom, 0, 4, 0, 5, true, "car 4"},
      {Phase::PanelOpen, Nav::NavInShowroom, 0, 0, 2, 5, true, "slot 2"},
      {Phase::PanelOpen, Nav::NavInShowroom, 0, 0, 0, 6, true, "not offered"},
      {Phase::PanelOpen, Nav::NavInShowroom, 0, 0, 0, 400, true, "no such car"},
      {Phase::PanelOpen, Nav::NavInShowroom, 0, 0, 0, 5, false, "record not in use"},
      {Phase::PanelOpen, Nav::NavInShowroom, 0, 0, 0, 11, true, "too large"},
  };
  for (const Case& c : cases) {
    g_phase = c.phase;
    g_nav = c.nav;
    g_show_want = c.want;
    g_show_loaded = 0;
    sb(kVariants, 0xFF);  // -1: variant 0
    game_record(record(0, 0), 0x1000);
    sb(record(0, 0) + 16, c.in_use);
    sb(kReady, 8);
    bodies = 0;
    show(c.maker, c.car, c.slot);
    EXPECT_EQ(bodies, 1) << c.why;
    EXPECT_EQ(words(record(0, 0)), (std::vector<uint32_t>{0x1000, 0x1001, 0x1002, 0x1003})) << c.why;
    EXPECT_EQ(lbu(kReady), 8u) << c.why;
    EXPECT_FALSE(g_patch[0].active || g_patch[1].active) << c.why;
    EXPECT_EQ(g_show_loaded, 0) << c.why;
  }
}

// The queue keeps the newest effect; the menu routine's next call plays it
// on a stack of its own, unhushed, at no cost to the caller.
TEST_F(ShowroomTest, TheQueuedEffectPlaysOnceAtTheNextMenuCall) {
  g_phase = Phase::Idle;
  fe_play_se(0);
  fe_play_se(4);
  show(0, 0, 0);  // not resident: kept
  EXPECT_TRUE(effects.empty());
  taos_resident(true);
  g_hush = true;
  for (int i = 1; i < 32; ++i) g_cpu.r[i] = 0x100 * i;
  g_cpu.sp() = kKitSp + 6;
  g_cpu.hi = 11, g_cpu.lo = 12;
  g_cpu.cycles = 777777;
  const CPU before = g_cpu;
  play_queued_se(&g_cpu);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].args[0], 4u);
  EXPECT_EQ(effects[0].sp, kKitSp - 256);
  EXPECT_EQ(effect_hush, 0u);
  spu_write16(0x188, 2);  // after it the custom race's hush is back
  EXPECT_TRUE(spu_voice(1).hushed);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(g_cpu.r[i], before.r[i]) << i;
  EXPECT_EQ(g_cpu.hi, 11u);
  EXPECT_EQ(g_cpu.lo, 12u);
  EXPECT_EQ(g_cpu.cycles, 777777u);
  play_queued_se(&g_cpu);
  EXPECT_EQ(effects.size(), 1u);
  fe_play_se(2);
  show(0, 0, 0);
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[1].args[0], 2u);
  spu_hush(false);
}

}  // namespace

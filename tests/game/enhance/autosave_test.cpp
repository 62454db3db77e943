// The autosave on a card image in memory (a fresh card file of each test's
// own), with each executable resident by its signature and its save block
// filled with a synthetic pattern. Frames are counted from the executable's
// arrival: nothing is sampled before frame 90, a sample is taken every
// fifth frame, and a record unchanged over eight samples (frame 130 for the
// first) is handled; the expected card file is built here from the rules:
// the title frame byte by byte, the record with its check value from the
// tamenu kit's own model, zeros to 40,960.
#include "autosave_test.routines.h"
#include "enhance/autosave.h"
#include "game/hooks/car_physics.h"
#include "enhance/race_frame.h"
#include "enhance/exec_state.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_screens_state.h"
#include "game/common/engine/handover.h"
#include "game/tamain/race/control_record.h"
#include "host/host_frame.h"
#include "host/panel_services.h"
#include "host/runtime_links.h"
#include "runtime/memcard.h"
#include "runtime/card_writer.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/game/enhance/enhance_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/kit/ta_page_kit.h"
#include "tests/runtime/bios_fixture.h"
#include "render/ui_item.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr uint32_t kTaosBlock = 0x8007ac90, kTaosIcon = 0x8004f784;
constexpr uint32_t kMenuBlock = 0x8009b8f0, kMenuIcon = 0x80073a94;
constexpr uint32_t kMainBlock = 0x800c4c70;
constexpr uint32_t kPacked = 0x80150000;  // where tamenu's own pack writes its image
constexpr size_t kFile = 40960, kRecordAt = 512;
constexpr int kFirstHandled = 130;  // 90, then seven more unchanged samples

const uint8_t kTitleText[24] = {0x82, 0x73, 0x82, 0x60, 0x81, 0x40, 0x82, 0x87, 0x82, 0x81, 0x82, 0x8d,
                                0x82, 0x85, 0x81, 0x40, 0x82, 0x84, 0x82, 0x81, 0x82, 0x94, 0x82, 0x81};

void no_body(CPU*) {}

class AutosaveTest : public EnhanceTest {
 protected:
  void SetUp() override {
    EnhanceTest::SetUp();
    // The notice reaches the host's panels and the garage pages read the
    // save's form, as in the program.
    g_enhance_host = host_enhance_services();
    g_fe_host = host_frontend_services();
    g_cfg.autosave = 1;
    autosave_reset_for_tests();
    ui_panels_reset_for_tests();
    g_wash_on = g_wash_skip = false;
    ta_dealer::reset();
    ta_garage::g_td = ta_garage::TestDrive{};
    dir_ = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    path_ = dir_ + "/card1.mcd";
    mc_init(path_);
    log_from_ = read_file("tarecomp.log").size();
    fill(kTaosBlock, 1), fill(kMenuBlock, 2), fill(kMainBlock, 1);
    for (uint32_t i = 0; i < 416; ++i) sb(kTaosIcon + i, i * 7 + 1), sb(kMenuIcon + i, i * 5 + 3);
  }
  void TearDown() override {
    ta_controls_exec();
    g_wash_on = g_wash_skip = false;
    ta_dealer::reset();
    ta_garage::g_td = ta_garage::TestDrive{};
    autosave_reset_for_tests();
    g_enhance_host = enhance_default_host_services();
    g_fe_host = fe_default_host_services();
    EnhanceTest::TearDown();
  }
  // A save block of the pattern `seed` with `cars` garage cars.
  static void fill(uint32_t block, uint32_t seed, int16_t cars = 3) {
    for (uint32_t i = 0; i < kCareerSize; ++i) sb(block + i, uint8_t(i * 13 + seed));
    sh(block + kCareerCarCount, uint16_t(cars));
  }
  // n host frames, the clock a frame on after each.
  void tick(int n, bool driving = false) {
    for (int i = 0; i < n; ++i) {
      if (driving) {  // the race's player controls ran this frame
        g_cpu.a1() = kControlA, g_cpu.a2() = 1;
        hook_car_controls(&g_cpu, no_body);
      }
      autosave_tick();
      g_cpu.cycles += kFrameCycles;
    }
  }
  // The autosave's log lines since the test began.
  std::vector<std::string> lines() const {
    const std::string all = read_file("tarecomp.log").substr(log_from_);
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = all.find("autosave: ", at)) != std::string::npos) {
      size_t end = all.find('\n', at);
      out.push_back(all.substr(at, end - at));
      at = end;
    }
    return out;
  }
  // taos resident, its first state the baseline, then a change held until
  // it is written: the card's save.
  void first_save() {
    make_resident(taos_sig);
    tick(kFirstHandled);
    sw(kTaosBlock + kCareerMoney, 777);
    tick(60);
    ASSERT_EQ(lines().size(), 1u);
  }
  static Bytes card_file() {
    Bytes f;
    return mc_host_read(kTaSaveName, f) ? f : Bytes{};
  }
  // The file record of a block as the test's model builds it.
  static Bytes record(uint32_t block, int raise_cars = 0) {
    Bytes r = get_bytes(block, kCareerSize);
    for (int i = 0; i < raise_cars; ++i) {
      const uint32_t at = kCareerGarage + 96 * uint32_t(i);
      const uint16_t v = uint16_t((r[at] | r[at + 1] << 8) + 1);
      r[at] = uint8_t(v), r[at + 1] = uint8_t(v >> 8);
    }
    const uint32_t c = save_check_value(r.data(), kCareerCheck);
    for (int i = 0; i < 4; ++i) r[kCareerCheck + i] = uint8_t(c >> (8 * i));
    return r;
  }
  // A whole new file: title frame with the icon, the record, zeros.
  static Bytes new_file(uint8_t kind, uint32_t icon, const Bytes& rec) {
    Bytes f(kFile, 0);
    f[0] = 'V', f[1] = 'Q', f[2] = kind, f[3] = 5;
    std::memcpy(&f[4], kTitleText, 24);
    const Bytes ic = get_bytes(icon, kind == 0x13 ? 416 : 160);
    std::copy(ic.begin(), ic.end(), f.begin() + 96);
    std::copy(rec.begin(), rec.end(), f.begin() + kRecordAt);
    return f;
  }
  static bool notice(const std::string& text) {
    ui_overlay_build();
    for (const UiItem& it : g_ui)
      if (it.kind == UiItem::kText && it.text == text) return true;
    return false;
  }
  // The game reads its save, as its card screens do.
  static void game_reads_save() {
    const int32_t fd = mc_open(std::string("bu00:") + kTaSaveName, 1);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(mc_read(fd, 0x80160000, 128), 128);
    mc_close(fd);
  }

 public:
  // Cards the autosave cannot write to, each from a fresh card.
  void fill_the_card() {
    mc_init(fresh_path("full"));
    Bytes other(15 * 8192, 0x55);
    ASSERT_TRUE(mc_host_write("BAKVUS-OTHERGAME", other.data(), other.size()));
  }
  void damage_the_save() {
    const std::string p = fresh_path("damaged");
    mc_init(p);
    Bytes save(2 * 8192, 0x44);
    ASSERT_TRUE(mc_host_write(kTaSaveName, save.data(), save.size()));  // blocks 1 and 2
    mc_wait_writer_for_tests();
    Bytes card(mc_image(), mc_image() + kCardSize);
    uint8_t* f = &card[1 * 128];  // the first block links to block 9, a free one
    f[8] = 8, f[9] = 0;
    uint8_t x = 0;
    for (int i = 0; i < 127; ++i) x ^= f[i];
    f[127] = x;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(card.data()), std::streamsize(card.size()));
    mc_init(p);
  }
  void block_the_file() {
    const std::string p = fresh_path("blocked");
    fs::create_directories(p);  // a folder where the card's file belongs
    mc_init(p);
  }
  std::string fresh_path(const char* what) {
    const std::string d = dir_ + "/" + what;
    fs::remove_all(d);
    fs::create_directories(d);
    return d + "/card1.mcd";
  }

 protected:
  std::string dir_, path_;
  size_t log_from_ = 0;
};

TEST_F(AutosaveTest, TheCheckValueIsTheGamesOnRandomRecords) {
  std::mt19937 rng(141);
  for (uint32_t n : {0u, 1u, 2u, 255u, 1000u, uint32_t(kCareerCheck)}) {
    Bytes b(n);
    for (uint8_t& x : b) x = uint8_t(rng());
    put_bytes(0x80140000, b.data(), n);
    EXPECT_EQ(guest_call(tamain_8007aa0c, {0x80140000, n}).v0, autosave_check_value(b.data(), n)) << n;
  }
}

TEST_F(AutosaveTest, AnEmptyCardGetsItsFileOnlyOnceAChangeHoldsForty) {
  make_resident(taos_sig);
  tick(400);  // the first state seen is the card's baseline: nothing written
  EXPECT_TRUE(card_file().empty());
  EXPECT_TRUE(lines().empty());

  sw(kTaosBlock + kCareerMoney, 12345);  // seen at frame 405, stable at 445
  tick(44);
  EXPECT_TRUE(card_file().empty());
  tick(1);
  EXPECT_EQ(card_file(), new_file(0x11, kTaosIcon, record(kTaosBlock)));
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0], "autosave: saved (taos) frame " + std::to_string(frame_number(g_cpu.cycles) - 1));
  EXPECT_TRUE(notice("Progress saved"));
  EXPECT_TRUE(notice("Autosave  -  Memory Card 1"));

  tick(300);  // handled once
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(AutosaveTest, AnEqualRecordIsNotWrittenAgainAfterASwitchOrARestart) {
  first_save();
  const Bytes written = card_file();

  // The race executable holds the same record, its icon elsewhere.
  put_bytes(kMainBlock, get_bytes(kTaosBlock, kCareerSize).data(), kCareerSize);
  make_resident(tamain_sig);
  tick(400);
  EXPECT_EQ(lines().size(), 1u);

  // A new run: the card loaded from disk, the game reads its save.
  autosave_reset_for_tests();
  mc_init(path_);
  game_reads_save();
  tick(400);
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_EQ(card_file(), written);

  // A real change in the race executable: its record, under the file's
  // own title frame.
  sw(kMainBlock + kCareerMoney, 778);
  tick(60);
  ASSERT_EQ(lines().size(), 2u);
  EXPECT_EQ(lines()[1].rfind("autosave: saved (tamain) frame ", 0), 0u);
  Bytes want = written;
  const Bytes rec = record(kMainBlock);
  std::copy(rec.begin(), rec.end(), want.begin() + kRecordAt);
  EXPECT_EQ(card_file(), want);
}

TEST_F(AutosaveTest, TheDayCounterAloneWritesNothing) {
  first_save();
  sw(kTaosBlock + kCareerDay, lw(kTaosBlock + kCareerDay) + 1);
  tick(200);
  EXPECT_EQ(lines().size(), 1u);
  sb(kTaosBlock + 12, lbu(kTaosBlock + 12) ^ 1);  // the byte after the day counter
  tick(60);
  EXPECT_EQ(lines().size(), 2u);
}

TEST_F(AutosaveTest, ARaceWritesNothingUntilItIsOver) {
  make_resident(taos_sig);
  tick(kFirstHandled);
  sw(kTaosBlock + kCareerMoney, 5);
  tick(300, true);  // driving: no sample is kept
  EXPECT_TRUE(lines().empty());
  // The race over at frame 430: the telemetry lapses within 8 frames, the
  // change is sampled at 440 and has held still at 480.
  tick(49);
  EXPECT_TRUE(lines().empty());
  tick(1);
  EXPECT_EQ(lines().size(), 1u);
}

// The car wash's page holds off the sample; its take or skip is handled
// without a write, and stays so.
TEST_F(AutosaveTest, TheCarWashWritesNothingBeforeOrAfterItsChoice) {
  make_resident(tamenu_sig);
  guest_call(tamenu_80010154, {});  // garage in: the working form
  EXPECT_EQ(autosave_tamenu_form(), 1);
  tick(kFirstHandled);  // the baseline on an empty card
  sw(kMenuBlock + kCareerMoney, 6);
  g_wash_on = true;
  tick(300);
  g_wash_on = false, g_wash_skip = true;
  tick(400);
  EXPECT_FALSE(g_wash_skip);  // taken
  EXPECT_TRUE(lines().empty());
  sw(kMenuBlock + kCareerMoney, 7);  // a later change is written as ever
  tick(60);
  EXPECT_EQ(lines().size(), 1u);
}

// A test drive under way (the car put into the garage, tamenu sent to the
// race) keeps nothing of the trip: the changed garage is held off for as
// long as the drive lasts, and written only once the drive is over.
TEST_F(AutosaveTest, ATestDriveWritesNothingWhileItLasts) {
  make_resident(tamenu_sig);
  guest_call(tamenu_80010154, {});  // garage in: the working form
  tick(kFirstHandled);              // the baseline on an empty card
  ta_garage::g_td.state = 3;        // started, tamenu not yet left
  sh(kMenuBlock + kCareerCarCount, 4);
  tick(400);
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(ta_garage::g_td.state, 3);
  // Over (here with the car kept, so that a write tells the hold was the
  // drive's): sampled at the next fifth frame, written 40 frames on.
  ta_garage::g_td = ta_garage::TestDrive{};
  tick(60);
  EXPECT_EQ(lines().size(), 1u);
}

// The tuning shop's pages hold off the sample: a part bought there is
// written only once the player has left the shop.
TEST_F(AutosaveTest, TheTuningShopWritesNothingUntilItIsLeft) {
  const std::vector<std::string> links = {"A.HTM", "B.HTM", "EXIT", "MAP", "RACE", "HOME"};
  make_resident(tamenu_sig);
  guest_call(tamenu_80010154, {});
  tick(kFirstHandled);
  for (const char* page : {"NISMO.HTM", "NISMO-TURBO21.HTM", "BUY-PARTS-CONF.HTM", "PUTON.HTM"}) {
    SCOPED_TRACE(page);
    ta_page_test::plant_page(page, links);
    sw(kMenuBlock + kCareerMoney, lw(kMenuBlock + kCareerMoney) - 1000);
    tick(300);
    EXPECT_TRUE(lines().empty());
  }
  ta_page_test::plant_page("HOME.HTM", links);
  tick(60);
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(AutosaveTest, TamenusWorkingFormIsWrittenAsItsOwnPackWouldStoreIt) {
  make_resident(tamenu_sig);
  tick(400);  // the form not known yet (cars in the garage): no sample
  EXPECT_EQ(autosave_tamenu_form(), 0);
  guest_call(tamenu_80010154, {});  // garage in, through its stub and mark
  EXPECT_EQ(autosave_tamenu_form(), 1);
  tick(kFirstHandled);  // the baseline
  sw(kMenuBlock + kCareerMoney, 900);
  tick(60);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(card_file(), new_file(0x13, kMenuIcon, record(kMenuBlock, 3)));
  guest_call(tamenu_800127dc, {kPacked});
  const Bytes file = card_file();
  EXPECT_EQ(Bytes(file.begin() + kRecordAt, file.begin() + kRecordAt + kCareerSize),
            get_bytes(kPacked, kCareerSize));

  // Garage out: the saved form, nothing raised; a switch away forgets it.
  guest_call(tamenu_800101ac, {});
  EXPECT_EQ(autosave_tamenu_form(), 2);
  make_resident(taos_sig);
  tick(1);
  EXPECT_EQ(autosave_tamenu_form(), 0);
}

TEST_F(AutosaveTest, AnEmptyGarageHasItsFormAfter120Frames) {
  make_resident(tamenu_sig);
  fill(kMenuBlock, 2, 0);
  tick(119);
  EXPECT_EQ(autosave_tamenu_form(), 0);
  tick(1);
  EXPECT_EQ(autosave_tamenu_form(), 1);
}

TEST_F(AutosaveTest, ASaveTheGameHasNotReadIsNeverOverwritten) {
  first_save();
  const Bytes saved = card_file();

  autosave_reset_for_tests();
  mc_init(path_);  // a new run: the save not read yet
  sw(kTaosBlock + kCareerMoney, 2);
  tick(600);
  EXPECT_EQ(card_file(), saved);
  EXPECT_EQ(lines().size(), 1u);
  game_reads_save();
  sw(kTaosBlock + kCareerMoney, 3);
  tick(60);
  EXPECT_EQ(lines().size(), 2u);
}

// A refused save names what happened, in the log and the notice: a full
// card, a damaged save (its block chain broken; left as it is), a card file
// that cannot be written (something the card cannot read sits at its path).
// Each is told once and not retried until the block changes.
TEST_F(AutosaveTest, ARefusedSaveIsToldForWhatHappenedOnceUntilTheBlockChanges) {
  struct Case {
    const char* name;
    void (AutosaveTest::*card)();
    const char* line;
    const char* notice;
  } cases[] = {
      {"full", &AutosaveTest::fill_the_card, "autosave: not saved: memory card slot 1 is full",
       "Memory card slot 1 is full"},
      {"damaged", &AutosaveTest::damage_the_save, "autosave: not saved: the save on memory card slot 1 is damaged",
       "The save on memory card slot 1 is damaged"},
      {"unwritable", &AutosaveTest::block_the_file,
       "autosave: not saved: the file of memory card slot 1 cannot be written",
       "Memory card slot 1 cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    autosave_reset_for_tests();
    ui_panels_reset_for_tests();
    (this->*c.card)();
    log_from_ = read_file("tarecomp.log").size();
    make_resident(taos_sig);
    sw(kTaosBlock + kCareerMoney, 0);
    tick(kFirstHandled);  // the baseline: the card holds no save the autosave can read
    sw(kTaosBlock + kCareerMoney, 1);
    tick(400);
    EXPECT_EQ(lines(), (std::vector<std::string>{c.line}));
    EXPECT_TRUE(notice("Autosave failed"));
    EXPECT_TRUE(notice(c.notice));
    EXPECT_FALSE(notice("Progress saved"));
    sw(kTaosBlock + kCareerMoney, 2);
    tick(60);
    EXPECT_EQ(lines().size(), 2u);
  }
}

TEST_F(AutosaveTest, AShortSaveFileCountsAsAbsentAndGetsANewTitleFrame) {
  Bytes stub(100, 0xEE);
  ASSERT_TRUE(mc_host_write(kTaSaveName, stub.data(), stub.size()));
  make_resident(taos_sig);
  tick(kFirstHandled);  // the baseline, as on an empty card
  EXPECT_TRUE(lines().empty());
  sw(kTaosBlock + kCareerMoney, 1);
  tick(60);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(card_file(), new_file(0x11, kTaosIcon, record(kTaosBlock)));
}

TEST_F(AutosaveTest, AnOutOfRangeCarCountRaisesAtMostAHundredCars) {
  make_resident(tamenu_sig);
  guest_call(tamenu_80010154, {});
  for (int16_t cars : {int16_t(-5), int16_t(300)}) {
    SCOPED_TRACE(cars);
    autosave_reset_for_tests();
    mc_init(fresh_dir(dir_ + "_" + std::to_string(cars)) + "/card1.mcd");
    guest_call(tamenu_8001274c, {kMenuBlock});  // the career state's conversion: the working form
    sh(kMenuBlock + kCareerCarCount, uint16_t(cars));
    tick(kFirstHandled);
    sw(kMenuBlock + kCareerMoney, lw(kMenuBlock + kCareerMoney) + 1);
    tick(60);
    const Bytes file = card_file();
    ASSERT_EQ(file.size(), kFile);
    EXPECT_EQ(Bytes(file.begin() + kRecordAt, file.begin() + kRecordAt + kCareerSize),
              record(kMenuBlock, cars > 0 ? 100 : 0));
  }
}

TEST_F(AutosaveTest, ACorruptCardDirectoryIsLoggedAndNothingBreaks) {
  make_resident(taos_sig);
  tick(kFirstHandled);
  // The directory frame of block 1 claims a file's first block with a bad
  // link and no name.
  Bytes image(mc_image(), mc_image() + kCardSize);
  for (int i = 0; i < 128; ++i) image[128 + i] = uint8_t(0xA5 ^ i);
  FILE* f = std::fopen(path_.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(image.data(), 1, image.size(), f);
  std::fclose(f);
  mc_init(path_);
  sw(kTaosBlock + kCareerMoney, 9);
  tick(400);
  EXPECT_LE(lines().size(), 1u);  // a save or the failure line, once
}

TEST_F(AutosaveTest, BothPreservationModesWriteNothingAndMarkNothing) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    g_original_game = level;
    g_cfg.autosave = 0;  // as both modes leave it
    autosave_reset_for_tests();
    make_resident(tamenu_sig);
    guest_call(tamenu_80010154, {});
    EXPECT_EQ(autosave_tamenu_form(), 0);
    make_resident(taos_sig);
    tick(kFirstHandled);
    sw(kTaosBlock + kCareerMoney, uint32_t(level));
    tick(400);
    EXPECT_TRUE(card_file().empty());
    EXPECT_TRUE(lines().empty());
  }
}

// End to end on the run time: tamenu resident, its vertical blanks run by
// the scheduler, each one's host frame ticking the autosave. The card holds
// the save the game last wrote; entering the garage changes nothing saved,
// an unpacked card image with a fourth car does, and the card file on disk
// is rewritten once, with a check value the game's own routine accepts. In
// both preservation modes the file stays as it was, byte for byte.
class AutosaveRunTime : public AutosaveTest {
 protected:
  static constexpr uint32_t kImage = 0x80170000;  // a card image's record, as the card screens load it
  void SetUp() override {
    AutosaveTest::SetUp();
    g_host.fast_forward = true;
    make_resident(tamenu_sig);
    cars(kMenuBlock, {0x0011, 0x0020, 0x3005});
    const Bytes save = new_file(0x13, kMenuIcon, record(kMenuBlock));
    ASSERT_TRUE(mc_host_write(kTaSaveName, save.data(), save.size()));  // the game's last save
    mc_wait_writer_for_tests();  // its file is written by the card's writer
    on_disk_ = read_file(path_);
  }
  void TearDown() override {
    g_host.fast_forward = false;
    AutosaveTest::TearDown();
  }
  static void cars(uint32_t block, const std::vector<uint16_t>& numbers) {
    sh(block + kCareerCarCount, uint16_t(numbers.size()));
    for (size_t i = 0; i < numbers.size(); ++i) sh(block + kCareerGarage + 96 * uint32_t(i), numbers[i]);
  }
  // The career: garage in, 200 frames, a card image with a fourth car
  // unpacked, 200 frames.
  void play() {
    guest_call(tamenu_80010154, {});
    run_vblanks(200);
    put_bytes(kImage, get_bytes(kMenuBlock, kCareerSize).data(), kCareerSize);
    cars(kImage, {0x0011, 0x0020, 0x3005, 0x0042});  // in the saved form, as a card holds it
    guest_call(tamenu_800127a0, {kImage});
    run_vblanks(200);
  }
  std::string on_disk_;
};

TEST_F(AutosaveRunTime, TheChangedGarageIsWrittenToTheCardFileOnce) {
  play();
  const std::vector<std::string> saved = lines();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].rfind("autosave: saved (tamenu) frame ", 0), 0u);
  mc_wait_writer_for_tests();
  const std::string disk = read_file(path_);
  EXPECT_NE(disk, on_disk_);
  EXPECT_EQ(disk, std::string(reinterpret_cast<const char*>(mc_image()), kCardSize));
  // The save as the game would load it: the four cars in the saved form,
  // the check value the game's routine computes over it.
  const Bytes file = card_file();
  ASSERT_EQ(file.size(), kFile);
  put_bytes(kImage, file.data() + kRecordAt, kCareerSize);
  EXPECT_EQ(lhu(kImage + kCareerCarCount), 4u);
  EXPECT_EQ(lhu(kImage + kCareerGarage + 96 * 3), 0x0042u);
  EXPECT_EQ(guest_call(tamenu_80040a20, {kImage, kCareerCheck}).v0, lw(kImage + kCareerCheck));
}

TEST_F(AutosaveRunTime, BothPreservationModesLeaveTheCardFileAsItWas) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    g_original_game = level;
    g_cfg.autosave = 0;
    play();
    EXPECT_TRUE(lines().empty());
    mc_wait_writer_for_tests();  // a write handed over would end here
    EXPECT_EQ(read_file(path_), on_disk_);
  }
}

}  // namespace

// The tests' side of a run of the whole game's synthetic disc (tests/game/
// game_disc_run.h): a fixture that ends the run after each test, runs a
// leg with a failure that says where it stopped, and checks the stages'
// pictures; the record parked in sound RAM read as the executables read it.
#pragma once

#include "game/common/engine/handover.h"
#include "game/tamenu/program/screens.h"
#include "runtime/hook_calls.h"
#include "runtime/card_writer.h"
#include "runtime/memcard.h"
#include "runtime/spu.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_walks.h"
#include "tests/game/common/lib_kit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game_run {

// The record parked in sound RAM.
inline std::vector<uint8_t> parked() {
  return std::vector<uint8_t>(spu_ram() + kHandoverSpuAddress,
                              spu_ram() + kHandoverSpuAddress + kHandoverSize);
}
inline uint32_t parked_byte(uint32_t at) { return spu_ram()[kHandoverSpuAddress + at]; }
inline uint32_t parked_half(uint32_t at) { return parked_byte(at) | parked_byte(at + 1) << 8; }
inline uint32_t parked_word(uint32_t at) { return parked_half(at) | parked_half(at + 2) << 16; }

class GameDiscTest : public LibTest {
 protected:
  // The stages' composed frames to the pictures' folder, under the test's name.
  void SetUp() override {
    LibTest::SetUp();
    pictures_as(raster_picture_dir() + "/whole_game_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + "_");
  }
  void TearDown() override {
    // Nothing the game tolerates goes unsaid: a file, bank, clip or table
    // not found or left out, or a break, fails the run unless the test
    // named it; and a line it named must have come.
    const std::vector<std::string> faults = log_faults(expected_log_);
    for (const std::string& l : faults) ADD_FAILURE() << "the run's log says: " << l;
    const std::vector<std::string> all = log_faults();
    for (const std::string& e : expected_log_)
      if (std::none_of(all.begin(), all.end(), [&e](const std::string& l) { return l.find(e) != std::string::npos; }))
        ADD_FAILURE() << "the run's log never said what the test expects: " << e;
    if (!card_path_.empty()) {
      mc_wait_writer_for_tests();  // no write of the run lands after the removal
      std::error_code ec;
      std::filesystem::remove(card_path_, ec);
      mc_init(kCardPath);
    }
    game_run::end();
    LibTest::TearDown();
  }

  // A fault line of the log (one holding `part`) the test means to see.
  void expect_log_line(const std::string& part) { expected_log_.push_back(part); }

  // A blank card of the test's own (saves/<test>.mcd) in place of the run
  // time's, which is read again at the end.
  void own_card() {
    card_path_ = std::string("saves/") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".mcd";
    std::error_code ec;
    std::filesystem::create_directories("saves", ec);
    std::filesystem::remove(card_path_, ec);
    mc_init(card_path_);
  }

  // The card flushed to its file: the file is the card as the run time holds
  // it, and no temporary of a save is left beside it.
  void expect_card_file_is_the_card() const {
    mc_flush();
    std::ifstream in(card_path_, std::ios::binary);
    const std::vector<uint8_t> card((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(card.size(), size_t(kCardSize)) << card_path_;
    EXPECT_TRUE(std::equal(card.begin(), card.end(), mc_image())) << "the file is the card as the run time holds it";
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(card_path_).parent_path()))
      EXPECT_NE(e.path().extension(), ".tmp") << "a temporary left beside the card: " << e.path();
  }

  // The resident executable to its switch: true when it switched. A leg
  // that ran out of frames leaves a picture of where it stood, the stages'
  // log and a failure naming it.
  bool leg_to_switch(PadScript pad = nullptr, uint64_t limit = 3000) {
    const std::string was = resident();
    const Leg l = leg(std::move(pad), limit);
    if (l == Leg::kLimit) {
      capture(was + "_stopped");
      write_log();
      ADD_FAILURE() << was << " did not switch within " << limit << " frames";
    }
    return l == Leg::kSwitched;
  }

  // The stages' lines to stages_<test>.txt.
  static void write_log() {
    write_stages(std::string("stages_") +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
  }
  // Every stage's picture shows something and differs from the one before
  // (or, seen again, is the one it was).
  static void expect_pictures() {
    for (const std::string& f : picture_faults()) ADD_FAILURE() << f;
  }

  std::string card_path_;  // the test's own card, when it has one
  std::vector<std::string> expected_log_;  // the fault lines the test means to see
};

}  // namespace game_run

// The arcade choice on the whole game's synthetic disc (tests/game/
// game_disc_race.h), made with the pad as a player makes it: taos's title,
// the arcade menu's mode, the maker, car and course screens, each press
// made once the screen it is for takes it. Shared by the arcade's runs.
#pragma once

#include "tests/game/game_disc_run.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace arcade_run {

// Pad buttons, as the report's 16 bits name them (active high here).
constexpr uint16_t kUp = 0x0010, kRight = 0x0020, kDown = 0x0040, kLeft = 0x0080, kCross = 0x4000;

// The report of the digital pad with `buttons` held.
game_run::Pad pad_of(uint16_t buttons);

// The arcade choice's car and colour, style and gearbox (both the right
// hand's) and course: maker 2's car 1 in colour 2, course 2.
constexpr uint32_t kCar = 1, kColour = 2, kCourse = 2;

// One press: made once `when` holds, held for two frames, then three
// frames of rest; `picture` names the stage whose picture is taken as the
// press is made.
struct Press {
  const char* what;
  std::function<bool()> when;
  uint16_t buttons;
  const char* picture = nullptr;
};

// The presses from the title to the course chosen, for arcade mode `mode`
// (0 the race against opponents, 1 the time trial).
std::vector<Press> arcade_choice(uint32_t mode);

// A choice of its own: the mode, the course screen's cursor the course is
// chosen at and the gearbox's side (the right one manual, the left one
// automatic); the rest as above.
struct Choice {
  uint32_t mode = 0;
  uint32_t course = kCourse;
  bool manual = true;
  // The program's mode: 0 enhanced, 1 Preservation, 2 Preservation+.
  int original_game = 0;
};
std::vector<Press> arcade_choice(const Choice& choice);

// A pad script of presses in turn; idle once they are all made.
class PressScript {
 public:
  explicit PressScript(std::vector<Press> presses) : presses_(std::move(presses)) {}
  game_run::Pad step();
  // The presses made so far, and the next one's name.
  size_t made() const { return next_; }
  size_t count() const { return presses_.size(); }
  const char* next_what() const;
  // More presses after the ones given.
  void then(std::vector<Press> more);

 private:
  std::vector<Press> presses_;
  size_t next_ = 0;
  int hold_ = 0, rest_ = 0;
  uint16_t held_ = 0;
};

// From power-on to the switch into the race executable with arcade mode
// `mode` chosen, on the disc `image` opened in the folder `dir`: boot, then
// taos's start path, its title once it runs and the choice's presses. What
// went wrong, or empty when tamain is resident with every press made.
std::string to_race(const game_run::Bytes& image, const std::string& dir, uint32_t mode);
std::string to_race(const game_run::Bytes& image, const std::string& dir, const Choice& choice);

// The player's drive of the race course (a stadium: two straights of 72 m
// joined by half circles of 48 m round a centre line) as a player with the
// analogue pad drives it: the cross tapped until the go, then the left stick
// steering after the centre line 1.3 s ahead and the right stick holding
// the bends at about 15.5 m/s, braking for them on the straights without
// locking the wheels. The analogue pad because the digital one turns the
// wheels through a spring towards full lock: held or let go a frame at a
// time, its angle swings about the small one the bends ask for, and the car
// weaves into the walls.
game_run::Pad race_course_drive(uint64_t f);

}  // namespace arcade_run

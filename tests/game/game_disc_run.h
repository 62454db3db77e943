// The whole game's synthetic disc (tests/game/game_disc_kit.h) run as the
// program runs it, for every run of it (the whole game's tests, its
// bad-data runs, its benchmark): the boot file loaded by the start-up's own
// loader, then each executable entered as the top level enters it after a
// switch, to its next switch. The pad in the first port answers a script by
// the frame of the leg; a leg that does not switch within its limit is
// ended, so that a run that waits forever stops instead of hanging. Each
// stage of a run can leave the displayed picture as a PNG and a line in a
// log of the stages. Free of the test framework, so the benchmark runs it
// too (the tests' checks of a run: tests/game/game_disc_test.h).
#pragma once

#include "tests/render/overlay_raster.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game_run {

using Bytes = std::vector<uint8_t>;

// The report of a digital pad in the first port, bits active low.
struct Pad {
  uint8_t bytes[4];
  // An analogue pad's sticks (right x, right y, left x, left y; 0x80 at
  // rest), sent when bytes[1] names the analogue pad (0x73).
  uint8_t sticks[4] = {0x80, 0x80, 0x80, 0x80};
};
constexpr Pad kIdle = {{0x00, 0x41, 0xFF, 0xFF}};
constexpr Pad kDown = {{0x00, 0x41, 0xBF, 0xFF}};
constexpr Pad kCross = {{0x00, 0x41, 0xFF, 0xBF}};

// The pad of a leg: the report for the leg's frame.
using PadScript = std::function<Pad(uint64_t leg_frame)>;

// What the run saw: the frames since power-on and the executables the
// switches made resident, each with the frame it came at.
struct Switch {
  std::string resident;
  uint64_t frame;
};
struct Log {
  uint64_t frames = 0;
  std::vector<Switch> switches;
};

// The console reset as main leaves it, the run time's vertical blank and
// switch hooked, the disc `image` opened from the folder `dir` (made
// afresh). False when the disc does not open.
// The program runs enhanced, or in Preservation (`original_game` 1) or
// Preservation+ (2), as --preservation and --preservation-plus start it.
bool begin(const Bytes& image, const std::string& dir, int original_game = 0);
// The same with the disc opened as it lies, from its cue sheet `cue` (the
// disc the build makes: TA_GAME_DISC "/disc.cue"), and opened again there at
// a power cycle.
bool begin(const std::string& cue, int original_game = 0);
// The hooks and the disc let go.
void end();

// A chain of runs, each in a program of its own, hands the game on at a
// switch: the state a leg that switched leaves (main RAM, sound RAM with the
// record parked in it and the scratchpad as the switch left them, the
// executable to enter, the frames and switches so far, the program's mode)
// with the settings file and the memory card's image (flushed to its file
// first, so the same as the file) as they were then, all in one file. False,
// with `why`, when the last leg did not switch or the file could not be
// written; the file is written whole or not at all (a temporary renamed
// over it).
bool save_state(const std::string& file, std::string& why);
// A run begun from such a state on the disc of the cue sheet `cue` (as
// begin(cue) opens it), in the mode the state was saved in: the console
// reset as main leaves it, the state's RAM and executable put back, its
// settings file written as the program's and read, its card image written
// to `card` and read as the run's card. The next leg enters the executable
// the switch made resident. False, with `why`, when the disc does not open
// or the file is missing, of another kind or cut short; the run is then
// as begin() leaves it.
bool resume(const std::string& cue, const std::string& file, const std::string& card, std::string& why);
// The program's mode the run was begun in (0 enhanced, 1 Preservation, 2
// Preservation+).
int mode();

// The console switched off and on again within the run: RAM, sound RAM and
// the devices reset as main leaves them, the disc put back; the frames, the
// switches and the stages go on. The memory card is the caller's (the run
// time's card stays, or a test reads its own file again).
void power_cycle();

// The start-up's own load of the boot file, and the switch record main
// sets from it: nullptr, or the loader's reason.
const char* power_on();

enum class Leg { kSwitched, kCameBack, kLimit, kStopped };
// The resident executable from its entry to its switch, `pad` answering
// (idle when null), at most `limit` frames.
Leg leg(PadScript pad, uint64_t limit);

const Log& log();

// What the renderer composed: the frames, and those of them the HD front end
// or the HD race HUD was built and drawn in (with the last such frame, and
// the front end's screen then).
struct Drawn {
  uint64_t composed = 0;
  uint64_t front_end = 0, front_end_frame = 0;
  int front_end_screen = 0;
  uint64_t hud = 0, hud_frame = 0;
};
const Drawn& drawn();
// The executable resident now: the last switch's, "boot" before the first.
std::string resident();

// Called at each vertical blank, once the pad is set, with the leg's frame
// (until end()).
void on_frame(std::function<void(uint64_t leg_frame)> hook);
// From the hook: the leg ends at this vertical blank (Leg::kStopped), where
// a run that goes no further than a stage is to stop.
void stop_leg();

// Called at every vertical blank of every run, first thing, with the frames
// since begin() counting this one (1 the first), until it is set again
// (nullptr: none): begin() and end() keep it. The benchmark times the host's
// frames by it.
void on_every_frame(void (*observer)(uint64_t frames));
// Called as each leg() starts (`starts` true) and as it returns, until set
// again (nullptr: none); begin() and end() keep it. Between legs a test's
// own checks run, and a chain's state is saved and resumed: the benchmark's
// frame clock stops there.
void on_leg_edges(void (*observer)(bool starts));

// Whether a log line says the run went wrong where the game goes on: a
// file, bank, clip, table or setting not found, not loaded, missing or left
// out, or a break the run time met.
bool log_line_is_fault(const std::string& line);
// The fault lines of the run's log so far (those of the logs a power cycle
// or a new run began afresh kept too), but for those holding one of
// `expected`: every whole-game run fails on them unless it means to see
// them. end() forgets them.
std::vector<std::string> log_faults(const std::vector<std::string>& expected = {});

// The displayed picture as RGBA rows of `w` pixels, `h` rows; empty while
// the display shows nothing.
std::vector<uint8_t> displayed(int& w, int& h);

// The frame a player sees in the window (1280 x 720): the game's picture
// where the renderer placed it and the overlays it drew over it (the HD
// front end, the HD race HUD, the notices), from the last frame the
// renderer presented; empty before the first. Without `overlays`, the
// game's picture alone where the renderer placed it.
RasterFrame composed(bool overlays = true);

// A stage of the run: the displayed picture written to
// stage_<n>_<name>.png (n counting the stages) and its line, the name, the
// frame since power-on, the resident executable and the picture's size; the
// composed frame written to <pictures><n>_<name>.png (pictures_as()).
// A text of the front end's last built frame: what it says, its anchor in
// output pixels (x its left edge, centre or right edge by `align`, -1, 0 or
// 1; y the middle of its capitals), its capitals' height and top colour.
struct StageText {
  std::string text;
  float x = 0, y = 0, size = 0;
  int align = -1;
  uint32_t colour = 0;
};
struct Stage {
  std::string name, line;
  std::vector<uint8_t> rgba;  // empty while the display showed nothing
  RasterFrame frame;          // the composed frame; empty before the first
  RasterFrame picture;        // the same without the overlays
  std::vector<StageText> texts;  // the front end's texts of the frame; none when it built nothing
};
void capture(const std::string& name);
// Where the stages' composed frames go: the path's start, a folder and a
// file name's first part ("test_pictures/whole_game_Run_"); "composed_" in
// the folder the run runs in until one is said.
void pictures_as(const std::string& start);
const std::vector<Stage>& stages();
// The stages' lines to the text file `file`.
void write_stages(const std::string& file);
// What is wrong with the stages' pictures, one line each: a picture missing
// or of one colour, or the same as the stage's before it; a stage named
// "<name>_again" shows the screen of stage <name> again, the same picture.
std::vector<std::string> picture_faults();

// The title's presses, from the leg's frame `from`: down (item 0 to 2) for
// two frames, then cross on item 2, which launches the race executable.
Pad title_item_two(uint64_t f, uint64_t from);

// Whether taos's title runs and takes presses: its count of frames left
// without a press running down from its start.
bool title_ready();
// The same presses from the title's tenth frame of running, whenever it
// comes; `picture`, when named, the stage taken as the presses start.
PadScript title_item_two_when_ready(std::string picture = {});

// The run taos's title loop makes with the disc from power-on: boot, taos
// (the start path and the title's item 2, the career), tamenu (its title
// page, then its idle page, confirmed), taos again (the title at once) and
// its item 2: four switches, each title pressed once it runs. False, with
// `why`, when a leg did not switch.
bool title_loop(std::string& why);

// The career executable's presses from its title page into the first
// licence test: the cross for 4 frames in every 40 on whatever page shows
// (the career page's link to the card screens, slot 1, the write, the page
// whose link enters the test), but left while the card's overwrite question
// has its cursor on no; on the first licence list, up until the pointer is
// on its first test.
Pad career_to_the_licence_test(uint64_t f);
// On the first licence list (page id 9), the press toward its first test
// in `press`: up while the pointer rests below it, none while it glides,
// then the confirm. False on any other screen.
bool first_licence_test_press(Pad& press);
constexpr Pad kUp = {{0x00, 0x41, 0xEF, 0xFF}};
// The race executable's presses of a licence drive on the disc's oval: the
// cross tapped through the briefing and the countdown, then the analogue
// pad (the pad settings map its left stick to the steering, its right stick
// to the pedals) keeping the car on a circle round the octagon's centre,
// midway across the lane where it is narrowest, at a steady speed, until
// the drive is decided; tapped again after.
Pad licence_drive(uint64_t f);
// The angle (radians, positive to the left) between the player's car's
// forward axis and the direction from it to the point (tx, tz) (position
// units).
double heading_error(double tx, double tz);
// The analogue pad's report: the left stick's x steering (-64 .. 64 of the
// game's steering, right positive; 16 either side of the middle is dead,
// then 96 steps to full), the right stick's y the throttle (up, 0 full) and
// the brake (down), both 0 .. 15, as the pad settings map the analogue pad.
Pad analogue_pad(double steer, int throttle, int brake);
// Whether the race executable shows the licence's result panel.
bool licence_result_panel();

// The longest run the disc makes today from power-on: the title loop, then
// tamenu on into the first licence test (a new career saved on the card),
// and tamain's licence drive to the licence's result panel, where the leg is
// stopped: five switches. The memory card is the caller's; a blank one makes
// the same run each time. False, with `why`, when a leg did not get there.
bool licence_run(std::string& why);

}  // namespace game_run

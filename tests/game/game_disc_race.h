// The whole game's synthetic disc (tests/game/game_disc_kit.h) with what
// the arcade side's run needs besides, all synthetic, of the tests' own
// making: in taos's image the arcade menu, maker, car and course screens
// (their handlers taos's own), their lists, texts and the showroom's
// tables; in tamain's the keys of the car data file's and the car, course
// and sky archives' settings and the course routines' tables; on the disc
// a game data file of eight courses and forty cars (in an order of its
// own) with those settings, the course screens' picture archive, a car
// archive of the forty cars' files, a car data file, the course kit's
// course and sky archives (tests/game/tamain/course/course_kit.h) and a
// movie file of eleven clips with the game data's table of them
// (tests/game/game_disc_ending.h).
#pragma once

#include "tests/game/game_disc_kit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arcade_disc {

using Bytes = std::vector<uint8_t>;

// The arcade menu's screen descriptor and its GenMenu (in taos's image).
constexpr uint32_t kArcadeMenu = 0x8004e3f4, kArcadeList = 0x8004e1a4;
constexpr uint32_t kArcadeModes = 6;
// Arcade mode 0's difficulty screen and its GenMenu (the cursor starts on
// item 1 of three).
constexpr uint32_t kDifficultyScreen = 0x8004e410, kDifficultyList = 0x8004e22c;

// The game data's courses and cars: course c's name, the code of maker
// m's car c (40 cars, four a maker), the colours a maker's cars come in.
constexpr uint32_t kCourseCount = 8, kMakers = 10, kCarsAMaker = 4;
constexpr uint32_t kMaker = 2, kColours = 5;  // the maker whose cars are on the disc
// The showroom's power figures (metric horsepower), synthetic: car c of
// maker m has kCarPower + kCarPowerStep c + kMakerPowerStep m.
constexpr uint32_t kCarPower = 150, kCarPowerStep = 40, kMakerPowerStep = 12;
// The car data file's sections of the race: the set-ups the players' car
// choices and the opponents are found in, and the cars' parameter blocks
// (whole records the assembly copies).
constexpr uint32_t kChoiceSetups = 1, kOpponentSetups = 3, kParameterSection = 20;
// The set-ups a car choice with the other set-up option (the car screen's
// style choice on its second side) is found in.
constexpr uint32_t kChoiceOptionSetups = 2;
std::string course_name(uint32_t c);
// The game data's index of course c, of maker m's car c: the file lists
// them in an order of its own.
uint32_t course_index(uint32_t c);
uint32_t car_index(uint32_t maker, uint32_t car);
std::string car_code(uint32_t maker, uint32_t car);
uint32_t colours_of(uint32_t maker);

// The executables: the kit's, taos's image with the arcade screens'
// tables, tamain's with the car data file's key.
std::vector<game_disc::Executable> executables();

// The car data file CARS.DAT (the career's sections and the race's: the
// catalogue, the set-ups and the parameter records); with `section_past_end`
// the last section's trailer says its groups run 1 MB on.
Bytes car_data_file(bool section_past_end = false);
// The parameter record every car of the disc has: the driving car of the
// parameter kits (tests/game/tamain/race/milestone_kit.h), built in guest
// memory, so only before power-on.
Bytes parameter_record();
// The course archive COURSES.ARC of the course kit's courses
// (tests/game/tamain/course/course_kit.h); with `cut_in_half` the oval's
// course file (entry kOvalData) holds only its first half.
constexpr uint32_t kOvalCourse = 3, kOvalData = 2 * kOvalCourse + 1;
Bytes course_archive(bool cut_in_half = false);
// The race course (course_test::kRaceCourseFile, a stadium sized for the
// six-car race) is course 2 of the archive; the course screen's cursor
// that chooses it.
constexpr uint32_t kRaceCourse = 2, kRaceCourseCursor = 1;
// The race course's plan for the race HUD's course map (synthetic): 96 x 80
// texels of 4 bits with their 16 colours, in the race course's image file
// as its last image, which the course's image upload puts where the map
// reads it (pixels from VRAM x 416, y 16; colours at x 416, y 96). A
// one-texel white frame round a dark green field with a grey stadium ring
// and its start line in white; no texel takes the transparent colour 0.
constexpr uint32_t kMapW = 96, kMapH = 80;
uint32_t course_map_texel(uint32_t x, uint32_t y);
uint16_t course_map_colour(uint32_t k);
// The oval's image file with the plan appended: the race course's images.
Bytes race_course_images();
// The race's sky on the disc (synthetic): the course kit's sky file with
// no polygons of its own, so the horizon fill is the whole sky, and its
// two fill words flat polygons: kSkyFillP on the side of the horizon whose
// value is not negative, kSkyFillN on the other.
constexpr uint32_t kSkyFillP = 0x20E0A060, kSkyFillN = 0x20286048;
Bytes race_sky_model();
// The sky archive SKIES.ARC: the kit's sky images and race_sky_model() as both skies.
Bytes sky_archive();
// The menus' backdrop, entry 47 of the course screens' picture archive: a
// 320 x 240 picture of 8-bit texels in cells of 20 x 15, cell (cx, cy)
// texel cx + 16 cy, and its table of 256 colours, colour k red k & 31,
// green 7k & 31, blue 31 - (k & 31) (never the transparent 0).
constexpr uint32_t kBackdropEntry = 47, kBackdropCellW = 20, kBackdropCellH = 15;
inline uint16_t backdrop_colour(uint32_t k) {
  return uint16_t((k & 31) | (7 * k & 31) << 5 | (31 - (k & 31)) << 10);
}
inline uint32_t backdrop_texel(uint32_t x, uint32_t y) {
  return (x / kBackdropCellW + 16 * (y / kBackdropCellH)) & 255;
}

// The race cars' texture-page slots (one a model) and colour-table slots
// (one an entry) in tamain's data, which the car loading reads.
constexpr uint32_t kCarPageSlots = 0x8008b968, kCarClutSlots = 0x8008b974;
constexpr uint32_t kCarModels = 6, kCarEntries = 14;

// In tamain's image (tests/game/game_disc_race_tables.cpp): the career's
// licence tests, each of the three classes' eight a one-lap test on the
// oval in maker 2's car 0, the class's own car maker 2's car 1 + class, no
// briefing texts; and the race's set-up: the kits' race, licence and AI
// tables, every race kind's action the factor ramps on, and the grid kit's
// drive layouts' AI profiles, race parameter block and default preset
// (tests/game/tamain/cars/grid_kit.h).
void plant_licence_tests();
void plant_race_set_up();
// The arcade race's tables (plant_race_set_up plants them too): the
// courses' record slots by name, each difficulty's preset of each slot the
// default preset, the race message's case of each code.
void plant_arcade_race();
// The championship's four events (plant_race_set_up plants them too), the
// last one won after the first three ending the career: each one race of
// one lap on the oval against the maker's cars; its prizes: pole, places 1
// to 6, the event's bonus, growing from each event to the next. Their
// opponents run at kChampionshipPace % of the race's time factor: a little
// below the default preset's 95 %, a field the oval's drive can beat. (Far
// below 100 % a car's physics step is too short for its integer yaw and
// position steps: at 10 % the cars never turned.)
constexpr uint32_t kChampionshipEvents = 4, kChampionshipEvent = 3, kChampionshipLaps = 1, kChampionshipPace = 90;
constexpr uint32_t kEventPrizes[kChampionshipEvents][8] = {{100, 1000, 600, 400, 200, 100, 50, 5000},
                                                           {200, 2000, 1200, 800, 400, 200, 100, 10000},
                                                           {300, 3000, 1800, 1200, 600, 300, 150, 15000},
                                                           {500, 5000, 3000, 2000, 1000, 500, 250, 20000}};
// Their races' value word: the base of the qualifying times the race draws
// for the cars that do not drive the qualifying (milliseconds; the field
// from a lap of a minute and a half, which a careful lap of the oval, about
// a minute, beats).
constexpr uint32_t kChampionshipFieldTime = 90000;
void plant_championship_event();
// The race HUD's actions in the end states (plant_race_set_up plants them
// too): the big word while the finish shows, then the result tables.
void plant_race_end_hud();
// The race's wheel models (synthetic): every level of the wheel-model
// table one drum of tread quads, below tamain's code.
void plant_wheel_models();

// In tamain's image (tests/game/game_disc_licence.cpp): the licence
// after-race screens, their descriptors naming tamain's routines, the menu
// framework's tables and screens, the post-test menu of six items (the
// list's results 0 .. 5: replay, the same test, the chosen test, the
// records, the card save, exit), the key of the licence picture's
// setting; and the archive LIC.ARC that setting names, entry 5 the 320 x
// 240 background picture.
inline constexpr char kLicencePictureKey[] = "LICENCE";
constexpr uint32_t kPostTestItemCount = 6, kPostTestExit = 5;
extern const char* const kPostTestItems[kPostTestItemCount];
void plant_licence_screens();
Bytes licence_picture();
// The pit screens of a career event's practice and pre-race visit (the
// before-race menu): five items (the car settings, question A, question B,
// the entry list, question C), questions A then B to race, C to skip to
// the grid; their texts empty.
constexpr uint32_t kPitList = 0x80092c20, kPitItems = 5, kPitAskA = 1, kPitAskC = 4;
constexpr uint32_t kPitQuestionA = 0x80092cbc, kPitQuestionB = 0x80092cac, kPitQuestionC = 0x80092ccc;
void plant_pit_screens();
// The race-event result screens (the lap-time result, the record name
// entry, the new-car screen), their step table and cases by event kind.
// And the after-race menu of an event's race: three items, the replay,
// the records, and going on (the last, kAfterRaceOn).
constexpr uint32_t kAfterRaceScreen = 0x80091e7c, kAfterRaceMenu = 0x80091e6c, kAfterRaceOn = 2;
void plant_race_event_screens();
// The licence result panel's fixed screen data in tamain's image (planted
// by plant_licence_screens): its frame line, the band and the two black
// bands (corner pairs, both corners included), and its four texts (x, text).
struct PanelBox {
  int16_t x0, y0, x1, y1;
};
inline constexpr PanelBox kPanelLine = {24, 44, 295, 44}, kPanelBand = {24, 52, 295, 199},
                          kPanelTopBand = {24, 46, 295, 49}, kPanelFootBand = {24, 202, 295, 205};
struct PanelText {
  int16_t x;
  const char* text;
};
inline constexpr PanelText kPanelTop = {40, "RESULT"}, kPanelFoot = {-8, "PRESS A BUTTON"},
                           kPanelCleared = {120, "Pass"}, kPanelFailed = {124, "Fail"};
Bytes licence_archive();
// The championship's trophy archive TROPHY.ARC, named by the setting of
// key kTrophyKey: its model (entry 6) and texture file (entry 7) empty, no
// texture pages.
inline constexpr char kTrophyKey[] = "TROPHY";
Bytes trophy_archive();

// In tamain's image (tests/game/game_disc_time_trial.cpp): the time
// trial's pre-race menu (the event menu's first screen of menu B): its
// descriptor naming tamain's routines, the items start (result 1), the
// ghost's option shown on or off (the race option byte) and quit (result
// -1); the event menu's actions by code are plant_arcade_result_screens'.
constexpr uint32_t kTimeTrialItemCount = 3;
constexpr uint32_t kTimeTrialStart = 0, kTimeTrialGhost = 1, kTimeTrialQuit = 2;
extern const char* const kTimeTrialItems[kTimeTrialItemCount];
// The title bar's colour (red, green, blue) in the menu palette.
constexpr uint8_t kTimeTrialBar[3] = {40, 80, 200};
void plant_time_trial_menu();

// In tamain's image (tests/game/game_disc_arcade_end.cpp): the arcade race
// end's result screens (lap times, record name entry, new-car notice) and
// the race against opponents' after-race menu of three items, the replay,
// another race and exit (the menu's results 0, 1 and -1).
constexpr uint32_t kAfterRaceItemCount = 3, kAfterRaceExit = 2;
extern const char* const kAfterRaceItems[kAfterRaceItemCount];
void plant_arcade_result_screens();

// In tamain's image and on the disc (tests/game/game_disc_menus.cpp): the
// menu music numbers kFirstMenuMusic to kLastMenuMusic of the race
// executable's menus named "M15" to "M22" in its music name table, and the
// game data's clips: "M01" (clip 0), then those, clip k (on channel k & 3)
// a run of the music file MUSIC.XA; and the pit settings' sprite tables,
// the key of the graphics setting and the archive PIT.ARC it names
// (pictures 0 to 22 of 4-bit texels, entry 23 unused, entries 24 to 27 the
// modes' texts of the before-race menu).
constexpr uint32_t kFirstMenuMusic = 15, kLastMenuMusic = 22;
struct MusicClip {
  uint32_t start, sectors;  // from the music file's first sector
};
std::vector<std::string> music_clip_names();
MusicClip music_clip(uint32_t k);
Bytes music_file();
void plant_menu_music();
inline constexpr char kPitGraphicsKey[] = "MENUGFX";
void plant_pit_graphics();
Bytes pit_graphics_archive();

// Bad data on the disc, each by itself.
struct Bad {
  bool car_section_past_end = false;
  bool course_cut_in_half = false;
};

// The data files: the kit's, with the game data file's courses, cars and
// the settings of the picture archive, the car data file (stored packed),
// the car, course and sky archives and the page slots; the sound archive's
// third bank and its engine banks (bank n at entry 3 + n; every car sounds
// with banks 10 and 11, the race's shared bank is 54), the course screens'
// picture archive COURSE.ARC, the car archive CARS.ARC, the course kit's
// COURSES.ARC and SKIES.ARC.
std::vector<fixture::IsoFile> data_files(const Bad& bad = {});

// The whole disc as raw sectors.
Bytes disc_image(const Bad& bad = {});
// The whole disc as it is, as the build made it (make_game_disc, in the
// build folder's synthetic/game_disc/), read once in a program for every
// run that takes it as it is; empty when the build has not made it.
const Bytes& shared_disc_image();

}  // namespace arcade_disc

// The career's side of the whole game's synthetic disc: the tables of
// tamenu's image its screens read (the page opcodes and page table, the
// first pages, the name slots, the hub's and the events' link names, the
// card screens' pages and the card layer's data, the screen mode, the menu
// fonts, the tracks), and the files its screen set-up reads: the name-list
// archive with its pages, the car data file, the data archive (the menus'
// sound bank and images, the catalogue cars' pictures). All
// synthetic: a title page linked to a career page, whose one link saves the
// career on the card; the page the card screens leave to, whose one link
// opens the licence centre, its three lists of the 24 licence tests; the
// title's idle page, whose one link ends the run; a page of one text for
// each card page.
#pragma once

#include "tests/game/common/cars/car_data_kit.h"

#include <array>

#include "tests/kit/disc_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace whole_game {

// The page ids of the synthetic pages (the title's and its idle page's are
// the executable's own); the career page, MY HOME ("HOME"), is one the
// status line (the day and the money in the menu font) is drawn on.
constexpr uint32_t kCareerPageId = 7;
inline constexpr char kHomePage[] = "HOME";

// The menu fonts' letters: whether the glyph of character c has ink at
// (x, y) of its 12 x 14 cell (0 to 11, 0 to 13), in the ink colour, palette
// entry 15 (white in the first font).
bool menu_font_inked(uint32_t c, uint32_t x, uint32_t y);

// tamenu's career tables, planted into its image by the disc kit.
void plant_tamenu_pages();

// tamain's tables of the career's races, planted into its image.
void plant_tamain_career();

// The car data file's sections as the career reads them: one car record in
// section 0, the others empty.
std::array<car_data_test::Section, car_data_test::kSections> car_data_sections();

// The career's files: NAMES.ARC, CARS.DAT, DATA.ARC.
std::vector<fixture::IsoFile> career_files();

// The data archive's menu sound bank and menu images, by the names the
// career's screen set-up loads them by.
inline constexpr char kMenuSounds[] = "MENUSE";
inline constexpr char kMenuImages[] = "MENUIMG";

// The model loads' record sizes of each primitive kind, as each
// executable's image holds them.
inline constexpr uint16_t kModelRecordSizes[8] = {16, 16, 24, 28, 28, 28, 36, 40};

// The catalogue cars' pictures in the data archive, each named by its car
// code ("CAR20" ...): 128 x 48 pixels of 8 bits and their 256 colours.
constexpr uint32_t kCarPictureUnits = 64, kCarPictureRows = 48;

// The page configuration's first two name slots: the game data's settings
// of these keys, the pages they name.
inline constexpr const char* kNameSlotKeys[2] = {"PAGESLOTA", "PAGESLOTB"};
inline constexpr const char* kNameSlotSettings[2] = {"PAGESLOTA=TITLE", "PAGESLOTB=IDLE"};

// The game data file's setting that names the car data file, under the key
// the career and the race executables both read it by.
inline constexpr char kCarDataKey[] = "CARDATA";
inline constexpr char kCarDataSetting[] = "CARDATA=\\CARS.DAT,0";

// The dealer of the career's pages, named as the game names a maker's
// dealer and its pages: its page "TOYOTA" (the career page's second link,
// below the card's), whose link "NEWCAR" shows the catalogue car of code
// kDealerCarCode in the car view over the new car's page "TOYOTA-NEW-INFO";
// its "BUY" opens the notice page "BUY-CONFIRM", whose "ADD" buys the car
// and shows "BUY", whose "OK" goes back to the car view. The dealer page's
// second link, below the car's, saves the career on the card. Each of the
// dealer's pages ends its list in the rail's five items (EXIT, MAP, GO
// RACE, MY HOME, help), in a row along its top. The car's price in the car
// data file's catalogue, in hundredths of a credit.
inline constexpr char kDealerPage[] = "TOYOTA";
inline constexpr char kDealerCarPage[] = "TOYOTA-NEW-INFO";
inline constexpr char kBuyPage[] = "BUY-CONFIRM";
inline constexpr char kBoughtPage[] = "BUY";
constexpr uint32_t kDealerPageId = 51;
inline constexpr char kDealerCarCode[] = "CAR20";
constexpr uint32_t kDealerCarPrice = 650000;

// The licence centre and its three test lists, by the page ids the game
// gives them (the centre 8, the lists of the B, A and International A
// licences 9 to 11) and synthetic names. The centre's eight items: the
// three lists in a row across the page's middle, then the rail's EXIT (to
// MY HOME), MAP, GO RACE and MY HOME and the card's save along its top.
// Each list's nine: its class's eight tests in a column, at the rows the
// game's time table is drawn beside, and EXIT (back to the centre) below
// them. The page the card screens leave to links to the centre; the career
// comes back from a licence test on that test's list.
constexpr uint32_t kLicenceCentreId = 8, kLicenceListId = 9;
constexpr uint32_t kLicenceClasses = 3, kLicenceTestsAClass = 8;
constexpr uint32_t kLicenceListExit = 8, kLicenceCentreExit = 3;
inline constexpr char kLicenceCentrePage[] = "LICENSE";
inline constexpr const char* kLicenceListPages[kLicenceClasses] = {"LICENSE-B", "LICENSE-A", "LICENSE-IA"};
// The link that enters test t of class c ("L1A" ... "L3H"), the name the
// race entry's licence tables hold.
std::string licence_test_link(uint32_t c, uint32_t t);


// The championship's four events (the TA LEAGUE's cups), each entered by
// its entry link, named as the game names them, whose name is that event's
// in the race entry's table of the championship's four (the rule of event
// e: licence 1 for the first, licence 2 for the next two, the first three
// won and licence 3 for the last). The race pages lead to them as the game
// names its pages: MY HOME's GO RACE ("TAF.HTM", in its top row), the race
// menu "TAF.HTM" (the kinds of race, its first the league's "TAF-TA.HTM",
// then the rail's five items), the league's list "TAF-TA.HTM" (the four
// events' pages, then the rail), and each event's page (its entry link and
// "RACE_INFO"). MY HOME's third link, below the dealer's, is the last
// event's own entry link.
constexpr uint32_t kChampionshipEvents = 4;
constexpr uint32_t kChampionshipEvent = 3;
inline constexpr const char* kEventPages[kChampionshipEvents] = {"TAF-TA-S.HTM", "TAF-TA-C.HTM", "TAF-TA-G.HTM",
                                                                 "TAF-TA-W.HTM"};
inline constexpr const char* kEventLinks[kChampionshipEvents] = {"CHAMP_CS", "CHAMP_CC", "CHAMP_CG", "CHAMP_CW"};
inline constexpr char kChampionshipLink[] = "CHAMP_CW";
inline constexpr char kRaceMenuPage[] = "TAF.HTM";
inline constexpr char kLeaguePage[] = "TAF-TA.HTM";
// Their page ids: the race menu's, the league's, then the events' in turn.
constexpr uint32_t kRaceMenuPageId = 20, kLeaguePageId = 21, kEventPageId0 = 22;

// The page the card screens leave to, named as the game names its LOAD &
// SAVE page (and in the page table under the id the leaving gives it): the
// link the walks take from it, nearest the screen's centre, opens the
// licence centre; below it the page's LOAD and SAVE, and four
// of the rail's items in a row along its top: seven items, the count the
// HD LOAD & SAVE page is drawn for.
inline constexpr char kLoadSavePage[] = "LOADSAVE";

// The card screens' page n (0 to 12) of the load (t 0) or the save (t 1),
// as the disc names it ("SAVE", "SAVE-CONFIRM" ...); "" past the last.
std::string card_page_name(uint32_t t, uint32_t n);

}  // namespace whole_game

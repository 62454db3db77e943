// What the career HD screens' hooks capture and their pages read: the frame
// stamps, the captured records of the race executable's career screens, the
// page step's remembered cursors and the car wash's state. Shared by the
// hooks and builders of the career screens only; the screen choice asks
// through ta_screens.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A frame number; all ones is "never". Differences are unsigned, so a stamp
// from the future never counts as recent.
using Stamp = uint64_t;
constexpr Stamp kNever = ~Stamp(0);
constexpr uint64_t kRecentFrames = 5;        // a capture counts as up this long
constexpr uint64_t kBriefHoldFrames = 1200;  // a brief the player backed out of
constexpr uint64_t kCardLingerFrames = 300;  // a card dialog after its last capture
constexpr uint64_t kPageSteadyFrames = 3;    // page steps this close continue a visit

// The career executable's pages the capture model knows by id.
constexpr uint32_t kMapPage = 1;
constexpr uint32_t kLicenceCentre = 8;
constexpr uint32_t kFirstTestList = 9, kLastTestList = 11;  // one a licence class
constexpr uint32_t kCarWash = 49;
constexpr uint32_t kTestListItems = 9;  // a licence class's eight tests and the way back
constexpr uint32_t kTestsPerClass = 8;

// The current frame: the emulated clock in vertical blanks.
Stamp ta_now();
// The stamp is this frame or one of the four before.
bool ta_recent(Stamp s);

// The career executable's page step (written by the page step hook).
extern Stamp g_page_frame;
extern uint32_t g_page_id;  // all ones until the first step
extern int32_t map_last;    // the map page's cursor, -1 none
extern int32_t g_lic_class;  // licence class of the test list last entered, -1 none
extern std::array<int32_t, 3> g_lic_test;  // each class's remembered test cursor, -1 none
extern int32_t g_lic_last;  // page of the last fresh page entry
extern uint32_t g_days;     // the career day seen on a licence test list, 0 none
extern bool g_wash_on, g_wash_skip, g_wash_washed, g_wash_clean_in;

// A text at a guest position.
struct FileRow {
  int32_t x = 0;
  std::string text;
};
struct CardText {
  int32_t y = 0;
  std::string text;
};
struct BriefWord {
  int32_t x = 0;
  int32_t y = 0;
  std::string text;
};

// One frame of a licence brief: its test code (maybe after a text and a
// '/'), the test's name line and every piece of text drawn.
struct BriefShot {
  std::string title;
  std::string heading;
  std::vector<BriefWord> words;
};

// One frame of the card's file list.
struct Files {
  std::array<std::vector<FileRow>, 16> rows;  // texts drawn in each row, as drawn
  std::array<int32_t, 16> row_entry{};        // the entry each drawn row showed
  int32_t row_count = 0;                      // rows drawn, 0 ... 16
  std::vector<CardText> texts;                // the others, at most 8
  int32_t cursor = 0;                         // highlighted entry
  int32_t entries = 0;                        // entries of the list
};

// One frame of a memory-card dialog.
struct Card {
  std::string title;
  std::string message;
  std::vector<CardText> texts;  // the other lines, at most 8
  std::array<std::string, 2> choice;
  int32_t cursor = -1;  // the highlighted choice; -1 until choices are drawn
};

// One item of the post-test menu.
struct PostItem {
  int32_t kind = 0;
  int32_t value = 0;
  bool disabled = false;
  std::string text;  // empty for kind 8, which has no label
};
struct PostMenu {
  std::vector<PostItem> items;  // at most 16
  int32_t cursor = 0;
};

// The name-entry keyboard.
struct Keyboard {
  std::string text;  // the name entered so far
  int32_t caret = 0;
  int32_t column = 0;
  int32_t row = 0;  // 6 and above: the END key
};

// One row of a licence test's records.
struct RecordRow {
  std::string name;
  uint32_t time = 0;
};

// The race prize and championship screens' work record.
struct RacePrize {
  int32_t flags = 0;
  int32_t kind = 0;
  int32_t place = 0;
  int32_t to_pay = 0;  // still to be paid in
  int32_t total = 0;   // credits after the prize
  int32_t prize = 0;   // to_pay as the showing began
  int32_t timer = 0;
};

// The race executable's screens (written by their hooks).
extern Stamp g_brief_back, g_brief_frame, g_brief_seen;
extern BriefShot g_brief_pending, g_brief_shown;
extern Stamp g_result_seen;
extern std::string g_result_time;
extern bool g_result_pass;
extern Stamp g_post_seen, g_post_menu_seen, g_other_menu_seen, g_settings_menu_seen;
extern PostMenu g_post;
extern std::string g_settings_item;
extern Stamp g_card_seen, g_card_frame;
extern Card g_card_pending, g_card_shown;
extern Stamp g_files_seen, g_files_frame;
extern Files g_files_pending, g_files_shown;
extern int32_t g_file_row;  // -1 idle
extern bool g_in_files, g_in_card;
extern Stamp g_kb_seen;
extern Keyboard g_kb;
extern Stamp g_records_seen;
extern std::array<RecordRow, 8> g_records;
extern int32_t g_records_session;
extern Stamp g_prize_seen;
extern std::string g_prize_text;
extern int32_t g_prize_award, g_prize_timer;  // award 0 none, 1 bronze, 2 silver, 3 gold
extern Stamp g_rprize_seen;
extern RacePrize g_rprize;
extern Stamp g_rcar_seen;
extern int32_t g_champ_timer;
extern Stamp g_newcar_seen;
extern int32_t g_newcar_timer, g_newcar_kind;
extern std::string g_prize_car;  // the code of the prize car last added, at most 8 characters
constexpr uint32_t kPrizeAwardReturn = 0x80022ea8;  // the race's prize award's call

// Every record and stamp back to its start-up value.
void ta_screens_reset();

// The car-settings menu was the last generic menu drawn, after any post-test
// menu: a card screen then belongs to the car settings.
bool ta_settings_flow();

// The big title of the card dialog, file list and keyboard pages.
std::string card_title();
// The colour of a post-test menu item's button, by the item's label.
uint32_t post_colour(const std::string& text);
// A brief sentence after its prefix, less one final full stop.
std::string sentence_value(const std::string& sentence, const char* prefix);

// The builders' orders, stable over copies of the captured lists.
void brief_reading_order(std::vector<BriefWord>& words);  // y, then x
void card_line_order(std::vector<CardText>& lines);       // y
void file_row_order(std::vector<FileRow>& row);           // x

// A guest text of at most `limit` characters (255 at most), read as
// guest_text reads it (main RAM and extension RAM in the game's segment).
std::string ta_guest_text(uint32_t addr, size_t limit);
// A guest word at a pointer the game keeps: read from memory only (main,
// extension RAM or the scratchpad); 0 for a device register, whose read may
// have effects.
uint32_t ta_guest_word(uint32_t addr);
// The address lies in main RAM above the kernel (0x80010000 ... 0x801fffff).
bool ta_in_main_ram(uint32_t addr);

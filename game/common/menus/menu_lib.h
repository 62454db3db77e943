// The menu framework as each executable links it: the screen stack on
// MenuWork with the four frame routines of a screen run, the slides between
// screens and the screen drawer, the list inputs on GenMenu, SelectList and
// ChoiceRecord, and the menu colours and graphics. The code is the same in
// the race and arcade executables; each copy works on its own executable's
// cells, tables of case addresses and callees.
#pragma once

#include "game/calls_MenuLib.h"  // generated: the call slots and the records' names
#include "runtime/guest.h"

// The records of the libraries the framework calls; each file includes the
// headers of those it calls.
struct CLib;
struct FrameLib;
struct TextLib;
struct SoundLib;
struct CdEngine;
struct PadModule;
struct GameDataLib;
struct MathLib;

// The eight stack actions an input handler's result can select, in the order
// of MenuLib::action_at (the executable's action table says which result
// selects which).
enum MenuAction : uint32_t {
  kActStartExit,   // start may end the run (descriptor flag 1)
  kActSlide2,      // slide in place, kind 2
  kActSlide1,      // slide in place, kind 1
  kActEndRun,
  kActBack,        // pop, resume the new top, slide 3
  kActBackTwice,
  kActStartPushed, // init the pushed screen, slide 4
  kActNothing,
  kActions,
};

// The five drawing cases of the slide states, in the order of
// MenuLib::draw_at (the executable's draw-case table maps the states).
enum MenuDrawCase : uint32_t {
  kDrawStill,       // the top screen at (0, 0)
  kDrawFromAbove,   // top at (0, -P), leaving at (0, H - P)
  kDrawFromBelow,   // leaving at (0, P - H), top at (0, P)
  kDrawFromLeft,    // top at (-P, 0), leaving at (W - P, 0)
  kDrawFromRight,   // leaving at (P - W, 0), top at (P, 0)
  kDrawCases,
};

// The bottom-bar style's extra sprite cases, in the order of
// MenuLib::guide_at.
enum MenuGuideCase : uint32_t { kGuideAt112, kGuideAt120, kGuideNone, kGuideCases };

// The generic menu drawer's thirteen drawing actions, in the order of
// MenuLib::gen_action_at (the executable's kind table says which item kind
// takes which); each "gap" one first adds the menu's extra gap to the
// running y.
enum GenMenuAction : uint32_t {
  kGenGapEmpty,
  kGenEmpty,         // nothing drawn
  kGenGapScaled,
  kGenScaled,        // a MenuImage at the item's scale
  kGenGapImage,
  kGenImage,         // a MenuImage
  kGenHeadingOwn,    // a heading underlined to its own width
  kGenGapHeading,
  kGenHeading,       // a heading with a 320-pixel underline
  kGenGapLabel2,
  kGenLabel2,        // a label in font size 2
  kGenGapLabel3,
  kGenLabel3,        // a label in font size 3, also every kind above the table
  kGenActions,
};

struct MenuLib {
  // This executable's copy of each routine of the framework, and of the
  // drawing routines it calls that no library record holds yet (generated).
  TA_CALL_SLOTS(MenuLib)

  // This executable's records of the libraries the framework calls.
  const CLib* clib;
  const FrameLib* frame;
  const TextLib* text;
  const SoundLib* sounds;
  const CdEngine* cd;
  const PadModule* pads;
  const GameDataLib* game_data;
  const MathLib* math;

  uint32_t menu_cell;       // address of the MenuWork in use (menu_work.h); -2 never ends a run
  uint32_t menu_work;       // the instance a run starts
  uint32_t root_cell;       // the screen the base screen pushes on the first frame
  uint32_t countdown;       // signed byte: frames left to the base or closing screen's end
  uint32_t leaving;         // signed byte: 1 once the base screen is back on top
  uint32_t music_flag;      // signed byte: 1 while the keep-alive restarts the menu music

  uint32_t palette;         // 3-byte RGB entries
  uint32_t pulse_table;     // 17 RGB triples
  uint32_t pulse_step;      // signed byte 0..16
  uint32_t picture_request; // byte: the frame picture is prepared and uploaded this frame
  uint32_t blink_pattern;   // word: one bit per blink count
  uint32_t blink_counter;   // signed byte 0..32
  uint32_t blink_bit;       // byte
  uint32_t picture_area;    // four 16-bit values: x, y, width, height of the frame picture
  uint32_t picture_record;  // SpriteRecord; its two image buffers follow (48 and 2,096 bytes on)

  uint32_t action_table;           // 8 code addresses, indexed by the input handler's result
  uint32_t action_at[kActions];    // the code address of each action body
  uint32_t draw_cases;             // 5 code addresses, indexed by the slide state
  uint32_t draw_at[kDrawCases];    // the code address of each drawing case
  uint32_t guide_cases;            // 5 code addresses by frame style (0: not known here)
  uint32_t guide_at[kGuideCases];
  uint32_t guide_sprites;          // the bottom bar's MenuSpriteEntry rows (0: not known here)

  uint32_t end_note;  // the debug text the end-the-run action prints (0: none known here)

  // Return addresses of the calls whose callees see them (the HD captures
  // key on the titles'); kCallRa where they are not known.
  uint32_t draw_call_ra;       // a screen's draw routine, called by the draw call
  uint32_t title_big_text_ra;  // the bottom-bar style's title, as big text
  uint32_t title_text_ra;      // the centred style's title, as text

  // The generic menu, the menu text and the name keyboard.
  uint32_t gen_kinds;                       // 15 code addresses, indexed by the item kind
  uint32_t gen_action_at[kGenActions];      // the code address of each drawing action
  uint32_t shifted_text_ra;  // the shifted big text's call of the big text (the HD capture keys on it)
  uint32_t pitch_letter_ra;  // the fixed-pitch text's letter (the text hook keys on it)
  uint32_t one_char;         // the text's one-character string, its second byte 0 (0: not known here)
  uint32_t prefix;           // the seven characters the prefix skip removes
  uint32_t key_char;         // the keyboard's one-character string (0: not known here)
  uint32_t key_end_label;    // the keyboard's end item (0: not known here)
  // The fixed-layout text's two tables of nine x advances (signed bytes;
  // the second for a string that starts with a digit and a minus sign), and
  // the return addresses of its form test and of each letter.
  uint32_t layout_advances[2];
  uint32_t layout_form_ra;
  uint32_t layout_letter_ra;
};

// The front-end sound effects the framework plays.
constexpr uint32_t kFxStep = 0, kFxSideStep = 1, kFxRefused = 6;

// The screen-run layout of the frame: the screens' entries from the menu
// segment's first entry.
constexpr uint32_t kMenuEntryBase = 4;      // E: the segment's first entry + 4
constexpr uint32_t kMenuEntryTitle = 0x10;  // title, bar and the area after them
constexpr uint32_t kMenuEntryScreen = 0x20; // the screen's own drawing
constexpr uint32_t kMenuEntryBody = 0x40;   // the bottom-bar body's drawing area
constexpr uint32_t kMenuEntryLast = 0x3FE8; // the closing drawing area
constexpr uint32_t kMenuSlideFade = 180;    // a vertical offset this far fades to black

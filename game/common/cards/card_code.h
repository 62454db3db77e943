// The card records as each executable links them: the recordings and their
// packed form, the card index of recordings, the sealed records, the title
// frame, the car-settings file and its list inputs. The race and arcade
// executables carry the same code; each copy works on its own cells.
#pragma once

#include "game/calls_CardCode.h"  // generated: the call slots and the records' names
#include "game/common/cards/card_work.h"
#include "game/common/cards/recording.h"
#include "runtime/guest.h"
#include "runtime/log.h"

struct CardLib;
struct CLib;
struct MenuLib;

struct CardCode {
  // This executable's copy of each routine, and of the check value, the
  // character conversion, the expansion and the menu routines it calls
  // (generated).
  TA_CALL_SLOTS(CardCode)

  const CLib* clib;      // fill, copy, string copy
  const MenuLib* menu;   // the menu sound
  const CardLib* cards;  // the card library: the status poll, the listing and the file operations

  uint32_t career;       // CareerState (the HandoverRecord's +64); its check word is its last
  uint32_t recording1;   // RecordingBuffer of the player's car
  uint32_t recording2;   // RecordingBuffer of the second car
  uint32_t card_work;    // CardWork
  uint32_t data_buffer;  // the card data buffer the title frame clears (0x1F000 bytes)
  uint32_t icons[3];     // compressed icon data of the file kinds 0-2 (0: not known here)

  uint32_t listed_record;  // word: the CardIndexRecord the file list listed
  uint32_t listed_body;    // word: its body
  uint32_t current_car;    // word: the GarageCarRecord being set (0: not known here)
  uint32_t slot_name;      // the settings name the keyboard edits, 18 bytes

  // The car-settings lists.
  uint32_t list_menu;       // GenMenu
  uint32_t list_slots;      // word: slot 0 of the listed file
  uint32_t list_items;      // word: the rows' GenMenuItems
  uint32_t list_status;     // word: the rows' statuses
  uint32_t new_row;         // signed 16 bits: the save list's new-slot row, -1 none
  uint32_t has_new;         // byte: 1 when the save list has a new-slot row
  uint32_t delete_held;     // byte: the delete pair held this frame
  uint32_t delete_count;    // signed byte: save-input calls to the delete, 0 idle
  uint32_t load_list_ra;    // return address of the load input's list input (kCallRa: not known)
  uint32_t save_list_ra;    // and of the save input's
  // The two-way choice drawer's string calls, heading and both labels, as
  // the text capture tells them apart (kCallRa: nothing keys on them).
  uint32_t choice_heading_ra;
  uint32_t choice_label_ras[2];
  uint32_t row_text;        // a row's second line as it starts, 32 bytes
  uint32_t caption_detail;  // the caption rows' third text (0: none)
  uint32_t slot_car_names;  // 1: a slot row shows its car's name after its number

  // The file list of recordings and the card screens' widgets. A text or
  // note address 0 is not known here (a note then is not written).
  uint32_t file_menu;         // GenMenu of the file list
  uint32_t file_help;         // help texts: 6 item values x 5 columns of words
  uint32_t file_items;        // word: the list's GenMenuItems
  uint32_t file_needed;       // signed 16 bits: units the recording to save needs
  uint32_t block_count;       // signed byte: the block count being chosen
  uint32_t block_limit;       // signed byte: the largest block count allowed
  uint32_t file_changed;      // byte: an entry was deleted or renamed
  uint32_t file_edit;         // byte: deleting or renaming
  uint32_t file_warning;      // byte: the cursor row outlined in red
  uint32_t file_spare;        // byte the watch input also clears (0: none)
  uint32_t file_dimming;      // byte: dim the new-file rows instead of the entries
  uint32_t file_slide;        // byte: frames left of the row being deleted
  uint32_t file_chosen;       // signed 16 bits: the entry chosen, -1 a new file
  uint32_t file_keyboard;     // NameKeyboard of an entry's name
  uint32_t file_list_ras[5];  // return address of each mode input's list input
  uint32_t choice_input_ra;   // the card question's call of the choice input
  uint32_t result_note;       // debug format of a list input's result
  uint32_t delete_note;       // and of the cursor before a deletion
  uint32_t shorten_tail;      // text appended to a shortened one
  uint32_t unit_format;       // a row's unit count (one integer)
  uint32_t needed_format;     // the gauge's units needed (one integer)
  uint32_t count_format;      // the gauge's entries, free and total units (three)
  uint32_t status_cases;      // the status line's six case addresses (0: found, below)
  uint32_t status_search[2];  // [first, end) of the data its case table is found in
  uint32_t status_at[6];      // its case blocks, in the order of status_texts
  uint32_t status_texts[6];   // each block's text; the fourth and sixth
  uint32_t status_deleting[2];  // ... take these in delete mode
  uint32_t block_texts[2];    // the block page's two message lines
  uint32_t block_digits;      // its 4-byte text buffer's initial bytes
  uint32_t recordings_image;  // the card file image the recordings list shows
  uint32_t list_screen_ra;    // the recordings list's call of the file list
  uint32_t list_code_shift;   // the race executable's address of the file list's code less this copy's
  uint32_t list_steps;        // 5 case addresses of the builder's tail step, by list mode
  uint32_t row_layouts;       // 6 case addresses of a row's layout, by item value
  uint32_t class_texts;       // a class race's kind texts, by the kind's detail
  uint32_t kind_texts;        // the race kinds' texts
  uint32_t match_notes[3];    // debug formats of the matching list's three bytes

  // The card manager, its steps and request set-ups, and the dialog's
  // lines. The manager's code lies at one distance from the race
  // executable's in each copy: its case addresses and the return addresses
  // of its calls are written as the race executable's and moved by it.
  uint32_t code_shift;      // the race executable's address of the code less this copy's
  uint32_t text_shift;      // and of the card texts (the dialog's messages and titles)
  uint32_t card_screen;     // the card screen's ScreenDescriptor
  uint32_t handler_table;   // 51 case addresses, by state
  uint32_t entry_table;     // 51 entry actions, by state
  uint32_t status_table;    // 6 case addresses, by card result: copy it or not
  uint32_t list_inputs;     // 5 case addresses, by list mode
  uint32_t list_titles;     // 5 screen titles, by list mode
  uint32_t dialog_table;    // 51 case addresses of the dialog's drawing, by state
  uint32_t progress_format; // the dialog's unit count (one integer)
  uint32_t questions;       // the card questions' block: ChoiceRecords and their description pairs
  uint32_t watch_screen;    // the screen a watched recording is pushed on
  uint32_t entry_name;      // the recording's name buffer, 32 bytes
  uint32_t slot_keyboard;   // NameKeyboard of a settings slot's name
  uint32_t index_file[2];     // the recordings index: its name and its title's source
  uint32_t settings_file[2];  // the car-settings file: likewise (0: not known here)
  uint32_t no_drawing;      // the empty drawing routine the settings request starts with
  // The card screen's title by request: saving recordings by list mode 0-2,
  // loading recordings, choosing a matching one; loading and saving car
  // settings and the save list's deleting; loading and saving the main file.
  uint32_t title_index_save[3];
  uint32_t title_index_load, title_index_match;
  uint32_t title_settings_load, title_settings_save, title_settings_delete;
  uint32_t title_main_load, title_main_save;
};

namespace card {

// A screen title of the request; a title this executable's copy does not
// know stops the game naming it rather than showing no title.
inline uint32_t known_title(uint32_t title, const char* what) {
  if (title == 0) rt_fatal("the card screen's title of %s is not known in this executable", what);
  return title;
}

// The bytes of the RecordingBuffer at b that are saved: its header and
// control stream, brought up to a multiple of 4.
inline uint32_t packed_length(uint32_t b) {
  return (lhu(b + kRecordingStreamBytes) + kRecordingPackedExtra) & ~3u;
}

// Bytes of a request's title source: the recordings index's, the
// car-settings file's.
constexpr uint32_t kIndexTitleBytes = 29, kSettingsTitleBytes = 31;

// A request's file: the data buffer, the file's name and `bytes` of its
// title's source (seven words, then a byte, or a half-word and a byte).
inline void request_file(const CardCode& lib, const uint32_t (&file)[2], uint32_t bytes) {
  const uint32_t w = lib.card_work;
  sw(w + kCardWorkBuffer, lib.data_buffer);
  sw(w + kWorkName, file[0]);
  for (uint32_t i = 0; i < 28; i += 4) sw(w + kCardWorkTitle + i, lw(file[1] + i));
  if (bytes == kSettingsTitleBytes) {
    sh(w + kCardWorkTitle + 28, lhu(file[1] + 28));
    sb(w + kCardWorkTitle + 30, lbu(file[1] + 30));
  } else {
    sb(w + kCardWorkTitle + 28, lbu(file[1] + 28));
  }
}

// A load from the index of recordings asked for: the index file, the
// requester's drawing and the routine the card waits run, the recordings'
// list in `list_mode`, nothing counted yet.
void request_index_load(const CardCode& lib, uint32_t waits, uint32_t drawing, uint32_t list_mode);

}  // namespace card

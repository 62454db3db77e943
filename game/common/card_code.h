// The card records as each executable links them: the recordings and their
// packed form, the card index of recordings, the sealed records, the title
// frame, the car-settings file and its list inputs. The race and arcade
// executables carry the same code; each copy works on its own cells.
#pragma once

#include "game/calls_CardCode.h"  // generated: the call slots and the records' names
#include "game/common/recording.h"
#include "runtime/guest.h"

struct CLib;
struct MenuLib;

struct CardCode {
  // This executable's copy of each routine, and of the check value, the
  // character conversion, the expansion and the menu routines it calls
  // (generated).
  TA_CALL_SLOTS(CardCode)

  const CLib* clib;     // fill, copy, string copy
  const MenuLib* menu;  // the menu sound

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
};

namespace card {

// The bytes of the RecordingBuffer at b that are saved: its header and
// control stream, brought up to a multiple of 4.
inline uint32_t packed_length(uint32_t b) {
  return (lhu(b + kRecordingStreamBytes) + kRecordingPackedExtra) & ~3u;
}

}  // namespace card

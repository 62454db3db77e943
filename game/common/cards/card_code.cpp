// Each executable's copy of the card records: its cells, after the call
// slots of its copies (generated).
#include "game/common/cards/card_code.h"
#include "game/common/cars/garage_car.h"
#include "game/common/sdk/card/card_lib.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/menus/menu_lib.h"

// The check value, the character conversion and the expansion of the icons.
TA_ROLE(CardCode::checksum, tamain_8007aa0c, taos_8003ae00);
TA_ROLE(CardCode::jis, tamain_80071620, taos_8002bfb4);
TA_ROLE(CardCode::expand, tamain_80071678, taos_8002c00c);
// The list inputs' cursor set and list input entry.
TA_ROLE(CardCode::page_move, tamain_8003b8b4, taos_80022a88);
TA_ROLE(CardCode::list_entry, tamain_8003b91c, taos_80022af0);
// The race executable's own: the unpack as second car.
TA_ROLE(CardCode::unpack_second, tamain_8002cbb4);
// The debug print of the list inputs' notes.
TA_ROLE(CardCode::note, tamain_8008b840, taos_8004b328);
// The card manager's: the name keyboard's set-up, the question resets to
// side 0 and side 1, the chain step of an index entry and the empty routine
// after a main load.
TA_ROLE(CardCode::keyboard_setup, tamain_8003c2dc, taos_80028bfc);
TA_ROLE(CardCode::choice_reset, tamain_80046a8c, taos_8001f228);
TA_ROLE(CardCode::choice_reset_right, tamain_80046a9c, taos_8001f238);
TA_ROLE(CardCode::chain_step, tamain_8004a7cc, taos_80013a40);
TA_ROLE(CardCode::nothing, tamain_80028a20, taos_8002f2f4);

const CardCode kTamainCardCode = {
    TA_CALL_SLOTS_OF(kTamainCardCode)
    .clib = &kTamainCLib,
    .menu = &kTamainMenuLib,
    .cards = &kTamainCardLib,
    .career = 0x800c4c70,      // HandoverRecord +64
    .recording1 = 0x800cb910,  // HandoverRecord +27,872
    .recording2 = 0x800cdc64,  // HandoverRecord +36,916
    .card_work = kTamainCardWork,
    .data_buffer = 0x801d300c,
    .icons = {0x80099590, 0x800996e0, 0x80099818},
    .listed_record = 0x800bea60,
    .listed_body = 0x800bea64,
    .current_car = kSettingsCar,
    .slot_name = 0x800b53d4,
    .list_menu = 0x80092ee0,
    .list_slots = 0x800b53c0,
    .list_items = 0x800b53c4,
    .list_status = 0x800b53c8,
    .new_row = 0x800b53bc,
    .has_new = 0x800b53cc,
    .delete_held = 0x800b53cd,
    .delete_count = 0x800b53ce,
    .load_list_ra = 0x80047a48,
    .save_list_ra = 0x80047fec,
    .choice_heading_ra = 0x80046cf4,
    .choice_label_ras = {0x80046d44, 0x80046d74},
    .row_text = 0x8008da3c,
    .caption_detail = 0x80092218,
    .slot_car_names = 1,
    .file_menu = 0x80092f00,
    .file_help = 0x80092f10,
    .file_items = 0x800b53ec,
    .file_needed = 0x800b53f0,
    .block_count = 0x800b53f2,
    .block_limit = 0x800b53f3,
    .file_changed = 0x800b53f4,
    .file_edit = 0x800b53f5,
    .file_warning = 0x800b53f6,
    .file_spare = 0,
    .file_dimming = 0x800b53f8,
    .file_slide = 0x800b53f9,
    .file_chosen = 0x800b53fa,
    .file_keyboard = 0x80092f88,
    .file_list_ras = {0x80049c2c, 0x80049e34, 0x80049f18, 0x80049fe0, 0x8004a08c},
    .choice_input_ra = 0x8003dbec,
    .result_note = 0x8008dd00,
    .delete_note = 0x8008dcf4,
    .shorten_tail = 0x8008dc78,
    .unit_format = 0x8008dc7c,
    .needed_format = 0x800bd6c7,
    .count_format = 0x800bd6e1,
    .status_cases = 0x8008da24,
    .status_search = {0, 0},
    .status_at = {0x800472dc, 0x800472ec, 0x800472fc, 0x8004730c, 0x8004732c, 0x8004733c},
    .status_texts = {0x800bd576, 0x800bd551, 0x800bd592, 0x800bd5a6, 0x800bd5b5, 0x800bd5bd},
    .status_deleting = {0x800bd5db, 0x80092218},
    .block_texts = {0x800bd64f, 0x800bd66a},
    .block_digits = 0x8008dcf0,
    .recordings_image = 0x800e880c,
    .list_screen_ra = 0x8004e680,
    .list_code_shift = 0,
    .list_steps = 0x8008dcdc,
    .row_layouts = 0x8008dc84,
    .class_texts = 0x8009221c,
    .kind_texts = 0x800999a8,
    .match_notes = {0x8008dc9c, 0x8008dcb0, 0x8008dcc4},
    .code_shift = 0,
    .text_shift = 0,
    .card_screen = 0x800922b4,
    .handler_table = 0x8008d0d8,
    .entry_table = 0x8008ce70,
    .status_table = 0x8008cf40,
    .list_inputs = 0x8008d1a8,
    .list_titles = 0x8008d1c0,
    .dialog_table = 0x8008d1e8,
    .progress_format = 0x8008d1d4,
    .questions = 0x800922d0,
    .watch_screen = 0x80092f98,
    .entry_name = 0x800bea70,
    .slot_keyboard = 0x80092ef0,
    .index_file = {0x8008d3e0, 0x8008d3f0},
    .settings_file = {0x8008d3b0, 0x8008d3c0},
    .no_drawing = 0x80035d50,
    .title_index_save = {0x800bc33a, 0x800bc34e, 0x800bc360},
    .title_index_load = 0x800bc379,
    .title_index_match = 0x800bc389,
    .title_settings_load = 0x800be170,
    .title_settings_save = 0x800be158,
    .title_settings_delete = 0x800be141,
    .title_main_load = 0x800bd48c,
    .title_main_save = 0x800bd479,
};

// The arcade executable's: its hand-over record lies at 0x8007ac50. The
// list cells are those of its delete-mode byte and countdown, the others of
// their block at the same distance from the race executable's (0x3EE20
// below). The file list's cells are those of its needed units and flags
// (0x800763d0-0x800763d8), the item word, the block chooser's cells and the
// chosen index at the same distance; its GenMenu, help table, listed index
// and the recordings file it lists are given, as are the two name keyboards
// with their name buffers, the card questions and the screen a chosen
// recording is pushed on. The current car's cell lies in the block of the
// listed index and the index name (0x80079370-0x800793a0), whose every
// known cell lies 0x456F0 below its twin: it is taken at that distance,
// after the name's buffer as in the race executable. Every text the dialog
// and the file list name lies 0x453B0 below the race executable's; the file
// list's code 0x27864 below and its tables, unit format and shortening mark
// 0x416F4 below (its debug formats placed at that distance too), its kind
// texts given. The card result table lies at the distance the card code's
// given data keeps from the race executable's (0x4140C below: the dialog's
// step table, the count format before it and the recordings index's name
// and title). The block page's digit buffer follows the builder's step
// table in the same code's data, as the race executable's does: it is taken
// at that data's distance. The main save's icon is given; the icons of the
// recordings index and of the settings file follow it as the race
// executable's three follow one another, the only given cell of that run
// lying 0x49E0C below its twin: they are taken at that distance. The other
// notes and the return addresses its calls pass are not known: the copies
// that need them wait.
// Its card manager's code lies 0x28DFC below the race
// executable's; its card screen is given. The manager's data is one block
// whose every known cell (the dialog's step table, the count format and the
// recordings index's name and title) lies 0x4140C below its twin: the
// manager's handler, entry-action and result tables, its list inputs and
// list records and the car-settings file's name and title are taken at that
// distance. Its screen titles of the recordings index and of the main save,
// the settings lists' status texts and the gauge's formats lie in the
// message block the start path loads (at 0x80076f80, up to the second block
// at 0x80078940), whose every known card text lies 0x453B0 below its twin:
// they are taken at that distance. The settings titles would fall in the
// second block, of which no card text is known (at the first block's
// distance the save title would cover the steering page's section label
// 0x80078db6): they are not known, and the card screen stops naming the
// title when a settings request would show one. None does: only a settings
// request (kind 2) shows them, and taos's requests are of kinds 1 and 0. The status line's case
// blocks lie in its code, at its distance; its case table lies between the
// card manager's data and the row text, where it is found by its shape. The
// manager, its state entry and the card screen's init run on these.
const CardCode kTaosCardCode = {
    TA_CALL_SLOTS_OF(kTaosCardCode)
    .clib = &kTaosCLib,
    .menu = &kTaosMenuLib,
    .cards = &kTaosCardLib,
    .career = 0x8007ac90,
    .recording1 = 0x80081930,
    .recording2 = 0x80083c84,
    .card_work = 0x801a802c,
    .data_buffer = 0x8018902c,
    .icons = {0x8004f784, 0x8004f8d4, 0x8004fa0c},
    .listed_record = 0x80079370,
    .listed_body = 0x80079374,
    .current_car = 0x800793a4,
    .slot_name = 0x800763b4,
    .list_menu = 0x8004e8f8,
    .list_slots = 0x800763a0,
    .list_items = 0x800763a4,
    .list_status = 0x800763a8,
    .new_row = 0x8007639c,
    .has_new = 0x800763ac,
    .delete_held = 0x800763ad,
    .delete_count = 0x800763ae,
    .load_list_ra = kCallRa,
    .save_list_ra = kCallRa,
    .choice_heading_ra = kCallRa,
    .choice_label_ras = {kCallRa, kCallRa},
    .row_text = 0x8004c348,
    .caption_detail = 0x8004e9b0,
    .slot_car_names = 0,
    .file_menu = 0x8004e918,
    .file_help = 0x8004e928,
    .file_items = 0x800763cc,
    .file_needed = 0x800763d0,
    .block_count = 0x800763d2,
    .block_limit = 0x800763d3,
    .file_changed = 0x800763d4,
    .file_edit = 0x800763d5,
    .file_warning = 0x800763d6,
    .file_spare = 0x800763d7,
    .file_dimming = 0x800763d8,
    .file_slide = 0x800763d9,
    .file_chosen = 0x800763da,
    .file_keyboard = 0x8004e9a0,
    .file_list_ras = {kCallRa, kCallRa, kCallRa, kCallRa, kCallRa},
    .choice_input_ra = kCallRa,
    .result_note = 0,
    .delete_note = 0,
    .shorten_tail = 0x8004c584,
    .unit_format = 0x8004c588,
    .needed_format = 0x80078317,
    .count_format = 0x80078331,
    .status_cases = 0,
    .status_search = {0x8004c004, 0x8004c348},
    .status_at = {0x8001fa78, 0x8001fa88, 0x8001fa98, 0x8001faa8, 0x8001fac8, 0x8001fad8},
    .status_texts = {0x800781c6, 0x800781a1, 0x800781e2, 0x800781f6, 0x80078205, 0x8007820d},
    .status_deleting = {0x8007822b, 0x8004e9b0},
    .block_texts = {0x8007829f, 0x800782ba},
    .block_digits = 0x8004c5fc,
    .recordings_image = 0x8009e82c,
    .list_screen_ra = kCallRa,
    .list_code_shift = 0x27864,
    .list_steps = 0x8004c5e8,
    .row_layouts = 0x8004c590,
    .class_texts = 0x8004e9b4,
    .kind_texts = 0x8005241c,
    .match_notes = {0x8004c5a8, 0x8004c5bc, 0x8004c5d0},
    .code_shift = 0x28dfc,
    .text_shift = 0x453b0,
    .card_screen = 0x8004dd3c,
    .handler_table = 0x8004bccc,
    .entry_table = 0x8004ba64,
    .status_table = 0x8004bb34,
    .list_inputs = 0x8004bd9c,
    .list_titles = 0x8004bdb4,
    .dialog_table = 0x8004bddc,
    .progress_format = 0x8004bdc8,
    .questions = 0x8004dd58,
    .watch_screen = 0x8004ea1c,
    .entry_name = 0x80079380,
    .slot_keyboard = 0x8004e908,
    .index_file = {0x8004bfd4, 0x8004bfe4},
    .settings_file = {0x8004bfa4, 0x8004bfb4},
    .no_drawing = 0,
    .title_index_save = {0x80076f8a, 0x80076f9e, 0x80076fb0},
    .title_index_load = 0x80076fc9,
    .title_index_match = 0x80076fd9,
    .title_settings_load = 0,
    .title_settings_save = 0,
    .title_settings_delete = 0,
    .title_main_load = 0x800780dc,
    .title_main_save = 0x800780c9,
};

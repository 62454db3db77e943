// Each executable's copy of the card records: its cells, after the call
// slots of its copies (generated).
#include "game/common/card_code.h"
#include "game/common/clib.h"
#include "game/common/menu_lib.h"

// The check value, the character conversion and the expansion of the icons.
TA_ROLE(CardCode::checksum, tamain_8007aa0c, taos_8003ae00);
TA_ROLE(CardCode::jis, tamain_80071620, taos_8002bfb4);
TA_ROLE(CardCode::expand, tamain_80071678, taos_8002c00c);
// The list inputs' cursor set and list input entry.
TA_ROLE(CardCode::page_move, tamain_8003b8b4, taos_80022a88);
TA_ROLE(CardCode::list_entry, tamain_8003b91c, taos_80022af0);
// The race executable's own: the unpack as second car and the save list
// builder (the arcade executable's builder is its own code).
TA_ROLE(CardCode::unpack_second, tamain_8002cbb4);
TA_ROLE(CardCode::build_save_list, tamain_80047c68, pending(taos_80020404));

const CardCode kTamainCardCode = {
    TA_CALL_SLOTS_OF(kTamainCardCode)
    .clib = &kTamainCLib,
    .menu = &kTamainMenuLib,
    .career = 0x800c4c70,      // HandoverRecord +64
    .recording1 = 0x800cb910,  // HandoverRecord +27,872
    .recording2 = 0x800cdc64,  // HandoverRecord +36,916
    .card_work = 0x801f200c,
    .data_buffer = 0x801d300c,
    .icons = {0x80099590, 0x800996e0, 0x80099818},
    .listed_record = 0x800bea60,
    .listed_body = 0x800bea64,
    .current_car = 0x800bea94,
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
};

// The arcade executable's: its hand-over record lies at 0x8007ac50. The
// list cells are those of its delete-mode byte and countdown, the others of
// their block at the same distance from the race executable's (0x3EE20
// below). Its icons, listed index, current car and settings name are not
// known: the copies that need them wait.
const CardCode kTaosCardCode = {
    TA_CALL_SLOTS_OF(kTaosCardCode)
    .clib = &kTaosCLib,
    .menu = &kTaosMenuLib,
    .career = 0x8007ac90,
    .recording1 = 0x80081930,
    .recording2 = 0x80083c84,
    .card_work = 0x801a802c,
    .data_buffer = 0x8018902c,
    .icons = {0, 0, 0},
    .listed_record = 0,
    .listed_body = 0,
    .current_car = 0,
    .slot_name = 0,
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
};

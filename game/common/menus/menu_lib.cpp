// Each executable's menu framework cells and tables.
#include "game/common/menus/menu_lib.h"
#include "runtime/private_ram.h"

// The records it points at (declared with their call slots).
#include "game/calls_CLib.h"
#include "game/calls_CdEngine.h"
#include "game/calls_FrameLib.h"
#include "game/calls_GameDataLib.h"
#include "game/calls_MathLib.h"
#include "game/calls_PadModule.h"
#include "game/calls_SoundLib.h"
#include "game/calls_TextLib.h"

// The drawing routines and the screens' own routines the framework calls that
// no library record holds yet.
TA_ROLE(MenuLib::text_width, tamain_8006c8e0, taos_8002b5f4);
TA_ROLE(MenuLib::draw_text, tamain_8006c9f0, taos_8002b704);
TA_ROLE(MenuLib::draw_area, tamain_8006f478, taos_8002e744);
// The big text and the menu image as the screens call them: taos's entries
// are hooked stubs of the HD front end, the race executable's big text one
// of the HD screens.
TA_ROLE(MenuLib::big_text, tamain_8003a874, taos_8001f178);
TA_ROLE(MenuLib::image, tamain_8003ad10, taos_8001e500);
// The fixed-layout text's form test (a digit, then a minus sign).
TA_ROLE(MenuLib::digit_dash, tamain_8003ab28, taos_8001e318);
// The BIOS string compare of at most a2 characters.
TA_ROLE(MenuLib::strncmp, tamain_8008b850, taos_8004b338);

// taos's menus. The action bodies lie where the logic step's code puts them,
// the same distance from its start as in the race executable's copy (as the
// drawing cases do); the frame picture's area follows the blink bit as the
// race executable's does. The bottom-bar style's tables are not known here:
// taos's screen task always starts the centred-title style. Nor are the
// end-the-run action's debug text and the return addresses of its calls:
// those are left out. The keyboard's end label lies in the start path's
// message block, whose every card text lies 0x453B0 below its twin in the
// race executable's data: it is taken at that distance. The two
// one-character strings (the keyboard's and the fixed-pitch text's) have no
// known place in taos; each is written and read only by the routines that
// draw or measure through it, its second byte never written and 0, so they
// live in the run time's private RAM.
const MenuLib kTaosMenuLib = {
    TA_CALL_SLOTS_OF(kTaosMenuLib)
    .clib = &kTaosCLib,
    .frame = &kTaosFrameLib,
    .text = &kTaosTextLib,
    .sounds = &kTaosSoundLib,
    .cd = &kTaosCdEngine,
    .pads = &kTaosPadModule,
    .game_data = &kTaosGameDataLib,
    .math = &kTaosMathLib,
    .menu_cell = 0x80078638,
    .menu_work = 0x80078640,
    .root_cell = 0x80076350,
    .countdown = 0x80076354,
    .leaving = 0x80076355,
    .music_flag = 0x80076356,
    .palette = 0x8004dc68,
    .pulse_table = 0x8004dce8,
    .pulse_step = 0x8004dd28,
    .picture_request = 0x8004dd29,
    .blink_pattern = 0x8004dd2c,
    .blink_counter = 0x8004dd30,
    .blink_bit = 0x8004dd31,
    .picture_area = 0x8004dd34,
    .picture_record = 0x801aa02c,
    .action_table = 0x8004ba3c,
    .action_at = {0x80014560, 0x80014588, 0x80014594, 0x800145a0, 0x800145bc, 0x80014604,
                  0x80014660, 0x80014690},
    .draw_cases = 0x8004ba14,
    .draw_at = {0x8001418c, 0x800141a0, 0x800141dc, 0x80014210, 0x8001424c},
    .guide_cases = 0,
    .guide_at = {0, 0, 0},
    .guide_sprites = 0,
    .end_note = 0,
    .draw_call_ra = kCallRa,
    .title_big_text_ra = kCallRa,
    .title_text_ra = kCallRa,
    .gen_kinds = 0x8004c61c,
    .gen_action_at = {0x80022fd8, 0x80022fe4, 0x80022fec, 0x80022ff8, 0x80023084, 0x80023090, 0x800230f0,
                      0x80023108, 0x80023114, 0x800231e8, 0x800231f4, 0x80023258, 0x80023264},
    .shifted_text_ra = kCallRa,
    .pitch_letter_ra = kCallRa,
    .one_char = kPrivateOneChar,
    .prefix = 0x8004ba0c,
    .key_char = kPrivateKeyChar,
    .key_end_label = 0x800775e2,
    .layout_advances = {0x8004e8b0, 0x8004e8bc},
    .layout_form_ra = kCallRa,
    .layout_letter_ra = kCallRa,
};

// The race executable's menus: the pit settings, result, prize, event menu,
// licence, card and car-settings screens all run on this record.
const MenuLib kTamainMenuLib = {
    TA_CALL_SLOTS_OF(kTamainMenuLib)
    .clib = &kTamainCLib,
    .frame = &kTamainFrameLib,
    .text = &kTamainTextLib,
    .sounds = &kTamainSoundLib,
    .cd = &kTamainCdEngine,
    .pads = &kTamainPadModule,
    .game_data = &kTamainGameDataLib,
    .math = &kTamainMathLib,
    .menu_cell = 0x800bdd38,
    .menu_work = 0x800bdd40,
    .root_cell = 0x800b5334,
    .countdown = 0x800b5338,
    .leaving = 0x800b5339,
    .music_flag = 0x800b533a,
    .palette = 0x80091abc,
    .pulse_table = 0x80091b3c,
    .pulse_step = 0x80091b7c,
    .picture_request = 0x80091b7d,
    .blink_pattern = 0x80091b80,
    .blink_counter = 0x80091b84,
    .blink_bit = 0x80091b85,
    .picture_area = 0x80091b88,
    .picture_record = 0x801f400c,
    .action_table = 0x8008cc34,
    .action_at = {0x80035c04, 0x80035c2c, 0x80035c38, 0x80035c44, 0x80035c60, 0x80035ca8,
                  0x80035d04, 0x80035d34},
    .draw_cases = 0x8008cc0c,
    .draw_at = {0x80035830, 0x80035844, 0x80035880, 0x800358b4, 0x800358f0},
    .guide_cases = 0x8008cdf8,
    .guide_at = {0x8003b384, 0x8003b3a4, 0x8003b3c8},
    .guide_sprites = 0x80092378,
    .end_note = 0x8008cc20,
    .draw_call_ra = 0x8003aedc,
    .title_big_text_ra = 0x8003b0fc,
    .title_text_ra = 0x8003b1a0,
    .gen_kinds = 0x8008ce10,
    .gen_action_at = {0x8003be04, 0x8003be10, 0x8003be18, 0x8003be24, 0x8003beb0, 0x8003bebc, 0x8003bf1c,
                      0x8003bf34, 0x8003bf40, 0x8003c014, 0x8003c020, 0x8003c084, 0x8003c090},
    .shifted_text_ra = 0x80035e2c,
    .pitch_letter_ra = 0x8003a9a8,
    .one_char = 0x8008cdf0,
    .prefix = 0x8008cc04,
    .key_char = 0x80092284,
    .key_end_label = 0x800bc992,
    .layout_advances = {0x800921d0, 0x800921dc},
    .layout_form_ra = 0x8003ab98,
    .layout_letter_ra = 0x8003abe8,
};

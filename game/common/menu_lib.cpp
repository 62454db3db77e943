// Each executable's menu framework cells and tables.
#include "game/common/menu_lib.h"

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
TA_ROLE(MenuLib::spaced_width, pending(tamain_8003a8bc), pending(taos_8001f1c0));
TA_ROLE(MenuLib::big_text, pending(tamain_8003a874), pending(taos_8001f178));
TA_ROLE(MenuLib::text_width, tamain_8006c8e0, taos_8002b5f4);
TA_ROLE(MenuLib::draw_text, tamain_8006c9f0, taos_8002b704);
TA_ROLE(MenuLib::draw_area, tamain_8006f478, taos_8002e744);
TA_ROLE(MenuLib::slide_item, pending(tamain_80041118), taos_80023fdc);

// taos's menus. The action bodies lie where the logic step's code puts them,
// the same distance from its start as in the race executable's copy (as the
// drawing cases do); the frame picture's area follows the blink bit as the
// race executable's does. The bottom-bar style's tables are not known here:
// taos's screen task always starts the centred-title style.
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
};

// Each executable's copy of the frame engine: the library routines it calls,
// and its records, after the call slots of its copies (generated). A record
// given as 0 is one the executable does not have: no copy reads it.
#include "game/common/engine/frame_lib.h"

// The vertical-blank handler list, the vertical-blank wait and the video mode.
TA_ROLE(FrameLib::vblank_insert, tamain_8007a5e8, taos_8003a91c, boot_800132b0, tamenu_80040994, taend_80015ee0);
TA_ROLE(FrameLib::vblank_remove, tamain_8007b61c, taos_8003adb0, boot_8001333c, taend_80016324);
TA_ROLE(FrameLib::wait_vblank, tamain_8008a970, taos_8004a458, boot_8001dc0c, tamenu_8004ec50, taend_80023038);
TA_ROLE(FrameLib::set_video_mode, tamain_8008ab80, taos_8004a668, boot_8001de1c, tamenu_8004ee60, taend_80023248);
// The system module's frame-period wait and display settings application.
TA_ROLE(FrameLib::frame_wait, tamain_8007a1dc, taos_80038d04, boot_80012b90, tamenu_80036994, taend_80014470);
TA_ROLE(FrameLib::apply_display, tamain_8007a348, taos_8002fcf4, boot_80012d84, tamenu_8003eca8, taend_8001574c);
// The graphics library.
TA_ROLE(FrameLib::gpu_reset, tamain_800867e0, taos_800462c8, boot_8001a18c, tamenu_8004aac0, taend_80019fac);
TA_ROLE(FrameLib::gpu_sync, tamain_80086b5c, taos_80046644, boot_8001a508, tamenu_8004ae3c, taend_8001a328);
TA_ROLE(FrameLib::display_enable, tamain_80086ac4, taos_800465ac, boot_8001a470, tamenu_8004ada4, taend_8001a290);
TA_ROLE(FrameLib::display_defaults, tamain_80089994, taos_8004947c, tamenu_8004e384, taend_8001d160, boot_8001d340);
TA_ROLE(FrameLib::draw_defaults, tamain_800898e0, taos_800493c8, boot_8001d28c, tamenu_8004e2d0, taend_8001d0ac);
TA_ROLE(FrameLib::put_draw, tamain_800871c0, taos_80046ca8, boot_8001ab6c, tamenu_8004b4a0, taend_8001a98c);
TA_ROLE(FrameLib::clear_table, tamain_80087048, taos_80046b30, boot_8001a9f4, tamenu_8004b328, taend_8001a814);
TA_ROLE(FrameLib::draw_list, tamain_80087150, taos_80046c38, boot_8001aafc, tamenu_8004b430, taend_8001a91c);
TA_ROLE(FrameLib::upload, tamain_80086e08, taos_800468f0, boot_8001a7b4, tamenu_8004b0e8, taend_8001a5d4);
// The prim-buffer switch by buffer selector: tamain's calls the patched
// switch; the other executables' own routines select and switch in one.
TA_ROLE(FrameLib::select_prim, tamain_80078bd0, taos_80038cc4, tamenu_8003e630, taend_80014430, boot_80012b50);

const FrameLib kTamainFrameLib = {
    TA_CALL_SLOTS_OF(kTamainFrameLib)
    .handler_at = 0x8006f104,
    .empty_vblank_at = 0x8006f0fc,
    .loop_state = 0x800c00c0,
    .display_state = 0x800bfea0,
    .mode_table = 0x800ad8dc,
    .video_mode_word = 0,
    .tables = 0x800c0110,
    .prim_buffer = 0x800bfe78,
};

const FrameLib kTaosFrameLib = {
    TA_CALL_SLOTS_OF(kTaosFrameLib)
    .handler_at = 0x8002a4a0,
    .empty_vblank_at = 0x8002a498,
    .loop_state = 0x80079fb0,
    .display_state = 0x8007a0f0,
    .mode_table = 0x80052780,
    .video_mode_word = 0,
    .tables = 0x8007a200,
    .prim_buffer = 0x8007a0d0,
};

const FrameLib kTamenuFrameLib = {
    TA_CALL_SLOTS_OF(kTamenuFrameLib)
    .handler_at = 0,
    .empty_vblank_at = 0,
    .loop_state = 0,
    .display_state = 0x800a84e0,
    .mode_table = 0x80074920,
    .video_mode_word = 0,
    .tables = 0x800a8620,
    .prim_buffer = 0x800a84c0,
};

const FrameLib kTaendFrameLib = {
    TA_CALL_SLOTS_OF(kTaendFrameLib)
    .handler_at = 0,
    .empty_vblank_at = 0,
    .loop_state = 0,
    .display_state = 0x8006a020,
    .mode_table = 0x80026850,
    .video_mode_word = 0x80042b40,
    .tables = 0x8006a130,
    .prim_buffer = 0x80069f08,
};

const FrameLib kBootFrameLib = {
    TA_CALL_SLOTS_OF(kBootFrameLib)
    .handler_at = 0x80011568,
    .empty_vblank_at = 0x80011560,
    .loop_state = 0x800a3724,
    .display_state = 0x800a3770,
    .mode_table = 0x800362f4,
    .video_mode_word = 0x80037d10,
    .tables = 0x800a3880,
    .prim_buffer = 0x800a3748,
};

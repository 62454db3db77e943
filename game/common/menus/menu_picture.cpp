// The frame picture: a screen asks for it in a frame (the picture request),
// the draw step prepares its sprite record and the frame end uploads it.
#include "game/common/engine/game_data_lib.h"
#include "game/common/maths/math_lib.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/maths/view_work.h"

namespace {

// The sprite record's image buffers and fixed modes.
constexpr uint32_t kPictureImage = 0, kPictureWork = 4, kPictureWorkCopy = 12;
constexpr uint32_t kPictureFirstBuffer = 48, kPictureSecondBuffer = 2096;
constexpr uint32_t kPictureModes = 0x0114, kPicturePage = 0x0220, kPictureColour = 0x02C0C0C0;

}  // namespace

namespace menu {

// prepares the frame picture's sprite record for this frame's upload
void picture_prepare(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t r = lib.picture_record;
  lib_call(cpu, lib.math->sprite_init, r);
  sw(r + kPictureWork, r + kPictureFirstBuffer);
  sw(r + kPictureWorkCopy, r + kPictureFirstBuffer);
  sw(r + kPictureImage, r + kPictureSecondBuffer);
  sh(r + kSpriteModes, kPictureModes);
  sh(r + kSpriteModes + 2, kPicturePage);
  lib_call(cpu, lib.math->sprite_setup, r, lib.picture_area);
  sw(r + kSpriteColour, kPictureColour);
  f.leave();
}
TA_LIB_COPIES(menu::picture_prepare, taos_800146e4, tamain_80035d88);

// the frame end: uploads the frame picture a screen asked for this frame
void frame_end(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lb(lib.picture_request) != 0) lib_call(cpu, lib.game_data->reupload, lib.picture_record);
  f.leave();
}
TA_LIB_COPIES(menu::frame_end, taos_800146b4, tamain_80035d58);

}  // namespace menu

// The game data file and the small set-ups that read it: the load that
// writes the addresses of the file's arrays into its header, the walkers of
// its length-prefixed string lists, the course, car and music look-ups, the font
// set-up with its upload, the music file's sector, a sprite's re-upload and
// a controller record's defaults. The routines the front end also links are
// shared bodies over each executable's record; the others are the race
// executable's. The arrays are read through the header words at each use.
#include "game/hooks/arcade.h"
#include "game/common/engine/game_data_file.h"
#include "game/common/engine/game_data_lib.h"
#include "game/common/engine/text_state.h"
#include "runtime/hooks.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kGameData = 0x800c0c20;  // the race executable's GameDataFile
constexpr uint32_t kCourseRecordBytes = 16;
constexpr uint32_t kCarCodesHead = 32;
constexpr uint32_t kCarCodeBytes = 6;
constexpr uint32_t kClipBytes = 8;
constexpr uint32_t kTableEBytes = 8;

// Executable data and cells.
constexpr uint32_t kCourseKey = 0x8008e1d4;
constexpr uint32_t kFontName = 0x8008e1e0;
constexpr uint32_t kFontPage = 0x800994d0;       // signed byte: slot of the last upload
constexpr uint32_t kMusicFileSector = 0x800994e8;
constexpr uint32_t kTextState = 0x800c00a0;

// Sprite record fields.
constexpr uint32_t kSpriteImage = 0;
constexpr uint32_t kSpriteWord = 4;
constexpr uint32_t kSpriteCleared = 8;
constexpr uint32_t kSpriteCopy = 12;
constexpr uint32_t kSpriteRect = 16;
constexpr uint32_t kSpriteCleared2 = 28;

constexpr uint32_t kFontBytes = 32768;

uint32_t align4(uint32_t p) { return (p + 3) & ~3u; }
int32_t count(uint32_t at) { return int32_t(int16_t(lhu(at))); }

// The text of entry a0 of the byte-string list whose address the file holds
// at `field`, past its length byte.
void list_text(CPU* cpu, const GameDataLib& lib, uint32_t field) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, lib_call(cpu, lib.skip_names, lw(lib.file + field), cpu->a0()) + 1);
  f.leave();
}

// The address of car a0's colour list: a0 lists of the file's stepped over.
uint32_t colour_list_of(CPU* cpu, const GameDataLib& lib) {
  return lib_call(cpu, lib.skip_wide, lw(lib.file + kGdCarColours), cpu->a0());
}

}  // namespace

namespace game_data {

// loads the game data file a0 (a2 bytes) to a1 with the retry loader and
// writes the addresses of its arrays into its header; v0 = 1
void load(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t base = lib_call(cpu, lib.files->read_retry, cpu->a0(), cpu->a1(), cpu->a2(), 0);
  int32_t na = count(base + kGdCourses), nb = count(base + kGdCars), nc = count(base + kGdTableC);
  int32_t nd = count(base + kGdMusic), ne = count(base + kGdTableE);
  auto list8 = [&](uint32_t p, int32_t n) { return align4(lib_call(cpu, lib.skip_names, p, uint32_t(n))); };
  uint32_t p = align4(base + kGdData);
  sw(base + kGdCourseNames, p);
  p = list8(p, na);
  sw(base + kGdCourseRecords, p);
  p = align4(p + kCourseRecordBytes * uint32_t(na));
  sw(base + kGdLongNames, p);
  p = list8(p, na);
  sw(base + kGdCarCodes, p);
  p = align4(p + kCarCodesHead + kCarCodeBytes * uint32_t(nb));
  sw(base + kGdCarColours, p);
  p = align4(lib_call(cpu, lib.skip_wide, p, uint32_t(nb)));
  sw(base + kGdCarNames, p);
  p = list8(p, nb);
  sw(base + kGdTableCAt, p);
  p = align4(p + 2 * uint32_t(nc));
  sw(base + kGdMusicNames, p);
  p = list8(p, nd);
  sw(base + kGdMusicClips, p);
  p = align4(p + kClipBytes * uint32_t(nd));
  sw(base + kGdMusicNames2, p);
  p = list8(p, nd);
  sw(base + kGdTableEAt, p);
  p = align4(p + kTableEBytes * uint32_t(ne));
  sw(base + kGdSettings, p);
  ret(cpu, 1);
  f.leave();
}
TA_LIB_COPIES(game_data::load, tamain_80069fb8, taos_80029ba4, tamenu_800308f0, taend_80011b6c);

// the index of the first course named a0; v0 = -1 when none is
void course_search(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t name = cpu->a0(), found = 0xFFFFFFFFu;
  int32_t n = count(lib.file + kGdCourses);
  for (int32_t i = 0; i < n; ++i) {
    uint32_t course = lib_call(cpu, lib.course_name, uint32_t(i));
    if (lib_call(cpu, lib.clib->strcmp, name, course) == 0) {
      found = uint32_t(i);
      break;
    }
    loop_edge(cpu, 10, 0x8006e93c);
  }
  ret(cpu, found);
  f.leave();
}
TA_LIB_COPIES(game_data::course_search, tamain_8006e93c, taos_8002bbc4);

// the text of course name a0
void course_name(CPU* cpu, const GameDataLib& lib) { list_text(cpu, lib, kGdCourseNames); }
TA_LIB_COPIES(game_data::course_name, tamain_8006ea70, taos_80030470);

// the text of long course name a0
void long_name(CPU* cpu, const GameDataLib& lib) { list_text(cpu, lib, kGdLongNames); }
TA_LIB_COPIES(game_data::long_name, tamain_8006ea9c_orig, taos_8002e7f4);

// the text of car name a0
void car_name(CPU* cpu, const GameDataLib& lib) { list_text(cpu, lib, kGdCarNames); }
TA_LIB_COPIES(game_data::car_name, tamain_8006c1ac, taos_8002bc34);

// the text of music name a0
void music_name(CPU* cpu, const GameDataLib& lib) { list_text(cpu, lib, kGdMusicNames); }
TA_LIB_COPIES(game_data::music_name, tamain_8007a2f4, taos_80038dd0);

// the number of colours car a0 comes in
void colour_count(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, lbu(colour_list_of(cpu, lib)));
  f.leave();
}
TA_LIB_COPIES(game_data::colour_count, tamain_8006c2cc, taos_8002bb94, tamenu_80032090);

// the address of car a0's colour list (its count byte)
void colour_list(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, colour_list_of(cpu, lib));
  f.leave();
}
TA_LIB_COPIES(game_data::colour_list, tamain_8006c318);

// the address of car code entry a0
void car_code(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 6);
  ret(cpu, lw(lib.file + kGdCarCodes) + kCarCodesHead + kCarCodeBytes * cpu->a0());
}
TA_LIB_COPIES(game_data::car_code, tamain_8006b648, taos_80030440, tamenu_800368a8);

// the number of the first car whose code is the text a0, -1 when none is
void car_index(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t code = cpu->a0(), found = 0xFFFFFFFF;
  int32_t n = count(lib.file + kGdCars);
  for (int32_t i = 0; i < n; ++i) {
    uint32_t entry = lw(lib.file + kGdCarCodes) + kCarCodesHead + kCarCodeBytes * uint32_t(i);
    if (lib_call(cpu, lib.clib->strcmp, code, entry) == 0) {
      found = uint32_t(i);
      break;
    }
    loop_edge(cpu, 9, 0x8006b808);
  }
  ret(cpu, found);
  f.leave();
}
TA_LIB_COPIES(game_data::car_index, tamain_8006b808, taos_8002bae4, tamenu_80031398);

// the number of courses
void course_count(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 3);
  ret(cpu, uint32_t(count(lib.file + kGdCourses)));
}
TA_LIB_COPIES(game_data::course_count, tamain_800788e4, taos_80030460);

// the number of cars
void car_count(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 3);
  ret(cpu, uint32_t(count(lib.file + kGdCars)));
}
TA_LIB_COPIES(game_data::car_count, tamain_800721f0, taos_80030430, tamenu_80036898);

// the number of music clips
void music_count(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 3);
  ret(cpu, uint32_t(count(lib.file + kGdMusic)));
}
TA_LIB_COPIES(game_data::music_count, tamain_80078a14, taos_8002f1a0);

// the name of the music file (its setting), 0 none
void music_file_name(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, lib_call(cpu, lib.clib->key_value, lib.music_key));
  f.leave();
}
TA_LIB_COPIES(game_data::music_file_name, tamain_80078a24, taos_8002f1b0, taend_80013860);

// the name of the sky archive (its setting), 0 none
void sky_file_name(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, lib_call(cpu, lib.clib->key_value, lib.sky_key));
  f.leave();
}
TA_LIB_COPIES(game_data::sky_file_name, tamain_8001c14c, tamenu_80032e6c);

// uploads the packed font a2 to texture-page slot a1 and prepares the
// TextState a0 for it
void upload_font(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 30);
  GuestFrame<{.size = 32816, .ra_at = 32808, .s_at = 32796, .s_count = 3}> f(cpu);
  uint32_t t = cpu->a0(), slot = cpu->a1(), font = cpu->a2();
  uint32_t rect = f.sp() + 16, buf = f.sp() + 24;
  uint32_t x = (slot & 15) << 6, y = (slot & ~15u) << 4;
  sh(rect, x);
  sh(rect + 2, y);
  sh(rect + 4, 64);
  sh(rect + 6, 256);
  lib_call(cpu, lib.gpu->sync, 0);
  uint32_t image = lib_call(cpu, lib.files->expand, buf, font, kFontBytes);
  lib_call(cpu, lib.gpu->upload, rect, image);
  lib_call(cpu, lib.clib->memset, t, 0, kTextBytes);
  sh(t + kTextClut, (x >> 4) | (y << 6));
  sh(t + kTextPage, (slot & 31) | 0x20);
  sb(t + kTextCommand, kGlyphCommand);
  sb(t + kTextColour, 0x80);
  sb(t + kTextColour + 1, 0x80);
  sb(t + kTextColour + 2, 0x80);
  lib_call(cpu, lib.gpu->sync, 0);
  f.leave();
}
TA_LIB_COPIES(game_data::upload_font, tamain_800788f4, taos_80030f6c, tamenu_80032690, taend_800142c0);

// a sprite's image uploaded again to its rectangle
void reupload(CPU* cpu, const GameDataLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t s = cpu->a0();
  lib_call(cpu, lib.gpu->sync, 0);
  lib_call(cpu, lib.gpu->upload, s + kSpriteRect, lw(s + kSpriteImage));
  sw(s + kSpriteCleared, 0);
  sw(s + kSpriteCleared2, 0);
  sw(s + kSpriteCopy, lw(s + kSpriteWord));
  f.leave();
}
TA_LIB_COPIES(game_data::reupload, tamain_8006f778, taos_8002bd3c, tamenu_80032324);

}  // namespace game_data

// the address of course a0's 16-byte record
void tamain_8006e3b4(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, lw(kGameData + kGdCourseRecords) + kCourseRecordBytes * cpu->a0());
}




// The long course name is patched: the HD front end names its extra courses.
void tamain_8006ea9c(CPU* cpu) {
  hook_stub(cpu, hook_course_long_name, TA_FN(tamain_8006ea9c_orig), HookGate::kOffInBothModes);
}

// the value of the course loader's setting, 0 none
void tamain_8006eac8(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, CALL_RA(tamain_8007bbec, kCallRa, kCourseKey));
  f.leave();
}

// loads the text font and uploads it to texture-page slot a0, unless it was
// uploaded there last
void tamain_8006ecec(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32792, .ra_at = 32784, .s_at = 32776, .s_count = 2}> f(cpu);
  uint32_t slot = cpu->a0();
  if (lb(kFontPage) != slot) {
    uint32_t font = CALL_RA(tamain_8006a1e4, kCallRa, kFontName, f.sp() + 16, kFontBytes, 0);
    sb(kFontPage, slot);
    CALL_RA(tamain_800788f4, kCallRa, kTextState, uint32_t(int32_t(int8_t(slot))), font);
    CALL_RA(tamain_8006c770, kCallRa, 1);
    sb(kTextState + kTextCommand, kGlyphCommand);
    sw(kTextState + kTextColour, kGlyphCommand << 24 | kNeutral);
  }
  f.leave();
}

// the music file's first sector, once the file is found (looked for without
// end), with the sound processor's CD input on. The look-up's record fills
// sp + 16 to sp + 40 (its name at sp + 24), so the kept registers lie above
// it: below sp + 40 the name would overwrite the caller's s registers.
void tamain_8006efbc(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 40, .s_count = 1}> f(cpu);
  CALL_RA(tamain_8007b5fc, kCallRa, 1);
  if (count(kGameData + kGdMusic) != 0) {
    uint32_t info = f.sp() + 16;
    for (;;) {
      uint32_t name = CALL_RA(tamain_80078a24, kCallRa);
      if (CALL_RA(tamain_8007194c, kCallRa, name, info) == 0) break;
      loop_edge(cpu, 10, 0x8006efbc);
    }
    sw(kMusicFileSector, CALL_RA(tamain_80083970, kCallRa, info));
  }
  f.leave();
}

// entry a1 of the 8-bit string list a0 (its length byte)
void tamain_800717d8(CPU* cpu) {
  charge(cpu, 4);
  uint32_t p = cpu->a0();
  for (uint32_t k = cpu->a1(); k != 0; --k) {
    p += 1 + lbu(p);
    loop_edge(cpu, 5, 0x800717d8);
  }
  ret(cpu, p);
}
TA_COPIES(GameDataLib::skip_names, tamain_800717d8, taos_8002f154, tamenu_80035e00, taend_80013690);

// entry a1 of the 16-bit string list a0
void tamain_800717fc(CPU* cpu) {
  charge(cpu, 4);
  uint32_t p = cpu->a0();
  for (uint32_t k = cpu->a1(); k != 0; --k) {
    p += 1 + 2 * lbu(p);
    loop_edge(cpu, 6, 0x800717fc);
  }
  ret(cpu, p);
}
TA_COPIES(GameDataLib::skip_wide, tamain_800717fc, taos_8002f178, tamenu_80035e24, taend_800136b4);






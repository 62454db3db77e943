// The card manager's steps and the card requests: the buffer clear, the
// entry of a state with its entry action, the status poll, the resolution
// of a question's answer, the request set-ups and the card screen's init,
// the name keyboards' and the fresh index's set-ups and the slot name's
// keyboard step.
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_index.h"
#include "game/common/sdk/card/card_lib.h"
#include "game/common/cards/card_title.h"
#include "game/common/cards/card_work.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/menus/name_keyboard.h"
#include "game/common/cards/settings_file.h"

namespace {

// The card questions' block: the ChoiceRecords and the description pairs
// their entries name.
constexpr uint32_t kSlotQuestion = 0x00, kRetryQuestion = 0x18, kYesNoQuestion = 0x30, kFormatQuestion = 0x60;
constexpr uint32_t kSlotTexts = 0x10, kRetryTexts = 0x28, kQuitTexts = 0x48, kFormatTexts = 0x70;
constexpr uint32_t kYesNoTextsA = 0x40, kYesNoTextsB = 0x50, kYesNoTextsC = 0x58, kYesNoTextsD = 0x78,
                   kYesNoTextsE = 0x80;

constexpr uint32_t kCheckingDelay = 8;
constexpr uint32_t kKeyboardWidth = 256;
constexpr uint32_t kEntryNameChars = 31;
constexpr uint32_t kIndexFirstBlocks = 2;

// The entry actions, by their address in the race executable's code.
enum : uint32_t {
  kSlotEntry = 0x8003dc78, kCheckEntry = 0x8003dc94, kRetryTwice = 0x8003dca4, kRetryRefused = 0x8003dcc4,
  kRetry = 0x8003dce8, kFormatEntry = 0x8003dd04, kRetryB = 0x8003dd20, kRetryRefusedB = 0x8003dd3c,
  kQuit = 0x8003dd60, kYesRefused = 0x8003dd8c, kNoSide = 0x8003ddb0, kQuitB = 0x8003ddcc,
  kYesRefusedD = 0x8003ddf8, kRetryRefusedC = 0x8003de1c, kLoadList = 0x8003de40, kQuitC = 0x8003de54,
  kSaveList = 0x8003de70, kSlotNameKeys = 0x8003de84, kYesRefusedE = 0x8003de9c, kYesRefusedB = 0x8003dec0,
  kYesRefusedC = 0x8003dee4, kFreshIndex = 0x8003df08, kFileList = 0x8003df24, kEntryNameKeys = 0x8003df54,
  kUnitWrite = 0x8003df64, kNoRefused = 0x8003df70, kNoSideA = 0x8003df78, kNoAction = 0x8003df90,
};

// The status poll's two cases: copy the card result, or not.
constexpr uint32_t kCopyResult = 0x8003dfe4, kKeepStatus = 0x8003dfe8;
constexpr uint32_t kCardResults = 6;

// The init's entry of state 0.
constexpr uint32_t kInitEnterRa = 0x80040378;

// The card screen's title placement and bar colour by request.
constexpr uint32_t kPlaceCentred = 2, kPlaceSettings = 0, kColourIndex = 15, kColourOther = 5;

}  // namespace

namespace card {

// clears the card data buffer
void clear_buffer(CPU* cpu, const CardCode& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.clib->memset, lib.data_buffer, 0u, kCardDataBytes);
  f.leave();
}
TA_LIB_COPIES(card::clear_buffer, tamain_8003da40, taos_80014c44);

// enters state a0: stores it and runs its entry action from the
// executable's entry table (a state above 50 has none)
void enter_state(CPU* cpu, const CardCode& lib) {
  charge(cpu, 8);
  const uint32_t s = cpu->a0();
  const uint32_t w = lib.card_work;
  sb(w + kWorkState, s & 0xFF);
  if (s >= kCardStates) return;
  const uint32_t target = lw(lib.entry_table + 4 * s) + lib.code_shift;
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 1}> f(cpu);
  const uint32_t q = lib.questions;
  auto sound = [&]() { lib_call(cpu, lib.menu->effect, kFxRefused); };
  auto reset = [&](uint32_t question, uint32_t texts) {
    lib_call(cpu, lib.choice_reset, q + question);
    sw(w + kWorkDescriptions, q + texts);
  };
  auto reset_right = [&](uint32_t question, uint32_t texts) {
    lib_call(cpu, lib.choice_reset_right, q + question);
    sw(w + kWorkDescriptions, q + texts);
  };
  switch (target) {
    case kSlotEntry: reset(kSlotQuestion, kSlotTexts); break;
    case kCheckEntry:
      sb(w + kWorkDelay, kCheckingDelay);
      sb(w + kWorkStatus, 0);
      break;
    case kRetryTwice:  // the refusal, then all of the next action's
      sound();
      [[fallthrough]];
    case kRetryRefused:
    case kRetryRefusedB:
    case kRetryRefusedC:
      sound();
      reset(kRetryQuestion, kRetryTexts);
      break;
    case kRetry:
    case kRetryB: reset(kRetryQuestion, kRetryTexts); break;
    case kFormatEntry: reset_right(kFormatQuestion, kFormatTexts); break;
    case kQuit:
    case kQuitB:
    case kQuitC: reset_right(kRetryQuestion, kQuitTexts); break;
    case kYesRefused:
    case kYesRefusedB:
    case kYesRefusedC:
      sound();
      reset(kYesNoQuestion, kYesNoTextsB);
      break;
    case kNoSide: reset_right(kYesNoQuestion, kYesNoTextsC); break;
    case kYesRefusedD:
      sound();
      reset(kYesNoQuestion, kYesNoTextsD);
      break;
    case kYesRefusedE:
      sound();
      reset(kYesNoQuestion, kYesNoTextsE);
      break;
    case kNoRefused:
      sound();
      reset_right(kYesNoQuestion, kYesNoTextsA);
      break;
    case kNoSideA: reset_right(kYesNoQuestion, kYesNoTextsA); break;
    case kLoadList: lib_call(cpu, lib.build_load_list, lw(w + kCardWorkBuffer)); break;
    case kSaveList: lib_call(cpu, lib.build_save_list, lw(w + kCardWorkBuffer)); break;
    case kSlotNameKeys:
      lib_call(cpu, lib.slot_name_setup, lw(w + kCardWorkBuffer), uint32_t(int32_t(int16_t(lhu(w + kWorkValue)))));
      break;
    case kFreshIndex:
      sb(w + kWorkNewFile, 1);
      lib_call(cpu, lib.fresh_index, lw(w + kCardWorkBuffer), uint32_t(int32_t(int16_t(lhu(w + kWorkRoom)))));
      break;
    case kFileList:
      lib_call(cpu, lib.build_file_list, lw(w + kCardWorkBuffer), uint32_t(int32_t(int16_t(lhu(w + kWorkValue)))),
               uint32_t(int32_t(int8_t(lbu(w + kWorkListMode)))), lbu(w + kWorkMode), lbu(w + kWorkCourse),
               lbu(w + kWorkRaceKind));
      break;
    case kEntryNameKeys: lib_call(cpu, lib.entry_name_setup); break;
    case kUnitWrite: sh(w + kWorkProgress, 0xFFFF); break;
    case kNoAction: break;
    default:
      f.leave();
      rt_jump(cpu, target - lib.code_shift);
      return;
  }
  f.leave();
}
TA_LIB_COPIES(card::enter_state, tamain_8003dc38, taos_80014e3c);

// one status poll of the card library; its result is copied into the
// card status where the executable's result table says so
void poll_status(CPU* cpu, const CardCode& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.cards->status_poll);
  f.leave();
  const uint32_t r = lhu(lib.cards->result);
  if (r >= kCardResults) return;
  const uint32_t target = lw(lib.status_table + 4 * r) + lib.code_shift;
  if (target == kCopyResult) {
    sb(lib.card_work + kWorkStatus, r & 0xFF);
  } else if (target != kKeepStatus) {
    rt_jump(cpu, target - lib.code_shift);
  }
}
TA_LIB_COPIES(card::poll_status, tamain_8003dfa0, taos_80011b58, taos_800151a4);

// the answer a0 of a question resolved: back (-2) enters a1 with sound a2;
// side 0 enters a3 with the fifth argument's sound, side 1 the sixth with
// the seventh's; v0 = -1 when the chosen side's state is negative (nothing
// entered), else 0
void resolve(CPU* cpu, const CardCode& lib) {
  charge(cpu, 10);
  const int32_t answer = int32_t(cpu->a0());
  const uint32_t back = cpu->a1(), back_fx = cpu->a2(), side0 = cpu->a3();
  const uint32_t fx0 = arg<4>(cpu), side1 = arg<5>(cpu), fx1 = arg<6>(cpu);
  if (answer == -1) {
    ret(cpu, 0);
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t r = 0;
  if (answer == -2) {
    lib_call(cpu, lib.menu->effect, back_fx);
    lib_call(cpu, lib.enter_state, back);
  } else {
    const uint32_t s = answer == 0 ? side0 : side1;
    lib_call(cpu, lib.menu->effect, answer == 0 ? fx0 : fx1);
    if (int32_t(s) >= 0)
      lib_call(cpu, lib.enter_state, s);
    else
      r = 0xFFFFFFFF;
  }
  f.leave();
  ret(cpu, r);
}
TA_LIB_COPIES(card::resolve, tamain_8003dff8, taos_800151fc);

// the card screen's init: the request's title frame, the screen's title,
// placement and bar colour by the request, then state 0
void screen_init(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.title_frame);
  const uint32_t w = lib.card_work, screen = lib.card_screen;
  const int32_t kind = int8_t(lbu(w + kCardWorkKind));
  const int32_t mode = int8_t(lbu(w + kWorkListMode));
  uint32_t place = kPlaceCentred, colour = kColourOther;
  if (lbu(w + kCardWorkLoad) != 0) {
    if (kind == kCardKindIndex) {
      sw(screen + kScreenTitle, mode == 4 ? lib.title_index_match : lib.title_index_load);
      colour = kColourIndex;
    } else if (kind == kCardKindSettings) {
      sw(screen + kScreenTitle, known_title(lib.title_settings_load, "loading car settings"));
      place = kPlaceSettings;
    } else {
      sw(screen + kScreenTitle, lib.title_main_load);
    }
  } else {
    if (kind == kCardKindIndex) {
      if (uint32_t(mode) < 3) sw(screen + kScreenTitle, lib.title_index_save[mode]);
      colour = kColourIndex;
    } else if (kind == kCardKindSettings) {
      sw(screen + kScreenTitle, known_title(lib.title_settings_save, "saving car settings"));
      place = kPlaceSettings;
    } else {
      sw(screen + kScreenTitle, lib.title_main_save);
    }
  }
  sb(screen + kScreenPlace, place);
  sb(screen + kScreenColour, colour);
  lib_call_ra(cpu, lib.enter_state, kInitEnterRa - lib.code_shift, 0u);
  f.leave();
}
TA_LIB_COPIES(card::screen_init, tamain_80040124, taos_80017328);

void request_index_load(const CardCode& lib, uint32_t waits, uint32_t drawing, uint32_t list_mode) {
  const uint32_t w = lib.card_work;
  request_file(lib, lib.index_file, kIndexTitleBytes);
  sb(w + kCardWorkKind, uint32_t(kCardKindIndex));
  sb(w + kCardWorkLoad, 1);
  sw(w + kWorkDrawing, drawing);
  sw(lib.cards->idle_callback, waits);
  sw(w + kCardWorkBlocks, 0);
  sb(w + kWorkListMode, list_mode);
  sh(w + kWorkValue, 0);
}

// the request to watch a recording of the index: a0 the routine the card
// waits run, a1 the requester's drawing; v0 = 3
void request_watch(CPU* cpu, const CardCode& lib) {
  charge(cpu, 30);
  card::request_index_load(lib, cpu->a0(), cpu->a1(), 3);
  ret(cpu, 3);
}
TA_LIB_COPIES(card::request_watch, tamain_800406bc, taos_800178c0);

// the request to save into the index of recordings: a0 the data's bytes,
// a1 the list mode, a2 the car, a3 the course, then the race kind, the
// mode byte, the race kind's detail, the time, the routine the card waits
// run and the requester's drawing
void request_save(CPU* cpu, const CardCode& lib) {
  charge(cpu, 40);
  const uint32_t w = lib.card_work;
  card::request_file(lib, lib.index_file, card::kIndexTitleBytes);
  sb(w + kCardWorkKind, uint32_t(kCardKindIndex));
  sb(w + kCardWorkLoad, 0);
  sw(w + kWorkDrawing, arg<9>(cpu));
  sw(lib.cards->idle_callback, arg<8>(cpu));
  sw(w + kCardWorkBlocks, 1);
  sh(w + kWorkValue, cpu->a0() & 0xFFFF);
  sb(w + kWorkListMode, cpu->a1() & 0xFF);
  sb(w + kWorkMode, arg<5>(cpu) & 0xFF);
  sb(w + kWorkDetail, arg<6>(cpu) & 0xFF);
  sh(w + kWorkCar, cpu->a2() & 0xFFFF);
  sb(w + kWorkCourse, cpu->a3() & 0xFF);
  sb(w + kWorkRaceKind, arg<4>(cpu) & 0xFF);
  sw(w + kWorkTime, arg<7>(cpu));
}
TA_LIB_COPIES(card::request_save, tamain_80040770, taos_80017974);

// the settings slot's name keyboard for the SettingsFile a0, starting
// from the name of slot a1 (none when a1 is negative)
void slot_name_setup(CPU* cpu, const CardCode& lib) {
  charge(cpu, 10);
  const uint32_t file = cpu->a0();
  const int32_t slot = int32_t(cpu->a1());
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  lib_call(cpu, lib.keyboard_setup, lib.slot_keyboard, kSlotNameChars, kKeyboardWidth, lib.slot_name);
  if (slot >= 0)
    lib_call(cpu, lib.menu->keyboard_name, lib.slot_keyboard, settings_slot(file, uint32_t(slot)) + kSlotName);
  f.leave();
}
TA_LIB_COPIES(card::slot_name_setup, tamain_80048410, taos_80020bac);

// one frame of the settings slot name's keyboard with the controller record
// a0: v0 = -2 cancelled, 0 finished, -1 still editing
void name_step(CPU* cpu, const CardCode& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t r = lib_call(cpu, lib.menu->keyboard_input, lib.slot_keyboard, cpu->a0());
  f.leave();
  ret(cpu, r == kListBack || r == 0 ? r : kListNothing);
}
TA_LIB_COPIES(card::name_step, tamain_800484c0, taos_80020c5c);

// a fresh index of recordings at a0 for a card with a1 free blocks: no
// entries, every unit free; its size is the block question's to choose
void fresh_index(CPU* cpu, const CardCode& lib) {
  charge(cpu, 12);
  const uint32_t record = cpu->a0();
  sw(lib.listed_record, record);
  sw(lib.listed_body, record + kIndexBody);
  sb(lib.block_limit, cpu->a1() & 0xFF);
  sb(lib.block_count, kIndexFirstBlocks);
  sh(record + kIndexBody + kIndexInUse, 0);
  sb(record + kIndexBody + kIndexCount, 0);
  for (uint32_t u = 0; u < kIndexLinkCount; ++u) {
    sh(index_link(record, u), kLinkFree);
    loop_edge(cpu, 4, 0x80049860);
  }
}
TA_LIB_COPIES(card::fresh_index, tamain_80049860, taos_80021ffc);

// the recording name's keyboard, starting from the name of the chosen
// entry of the listed index (none when no entry is chosen)
void entry_name_setup(CPU* cpu, const CardCode& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.keyboard_setup, lib.file_keyboard, kEntryNameChars, kKeyboardWidth, lib.entry_name);
  const int32_t chosen = int16_t(lhu(lib.file_chosen));
  if (chosen >= 0)
    lib_call(cpu, lib.menu->keyboard_name, lib.file_keyboard,
             lw(lib.listed_body) + kIndexEntries + kEntryBytes * uint32_t(chosen) + kEntryName);
  f.leave();
}
TA_LIB_COPIES(card::entry_name_setup, tamain_8004a110, taos_800228ac);

}  // namespace card

// The card manager: the card screen's input routine, one state step a
// frame. The state picks its handler through the executable's handler
// table; each handler tests the card status, does one piece of the request
// (a question, a list, a read, a write, a check) and enters the next state
// or stays.
#include "game/common/cards/card_code.h"
#include "game/common/sdk/card/card_dir.h"
#include "game/common/cards/card_index.h"
#include "game/common/sdk/card/card_lib.h"
#include "game/common/cards/card_title.h"
#include "game/common/cards/card_work.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/cards/settings_file.h"

namespace {

// The card questions, from the block's start.
constexpr uint32_t kSlotQuestion = 0x00, kRetryQuestion = 0x18, kYesNoQuestion = 0x30, kFormatQuestion = 0x60;

// Sounds: a cancelled slot question or a failed card, back, leave, confirm,
// refusal.
constexpr uint32_t kFxCancel = 2, kFxBack = 3, kFxLeave = 4, kFxConfirm = 5, kFxRefused = 6;

// Results of the frame: stay, leave, a screen pushed.
constexpr uint32_t kStay = 0, kLeave = 1, kPushed = 3;

// The file list inputs' results beside a row: the leave and keep-changes
// items.
constexpr int32_t kListLeaveItem = 64, kListKeepItem = 65;
// The list modes that read an entry's units from the card. Mode 0 saves a recording, and modes 1
// and 2 change the index without touching any units.
constexpr int32_t kListModeWatch = 3, kListModeMatch = 4;

// One card block is 64 frames of 128 bytes.
constexpr uint32_t kBlockBytes = 8192;
// The units the data buffer holds behind the index record.
constexpr uint32_t kUnitsInBuffer = (kCardDataBytes - kIndexUnitData) / kUnitBytes;
// A card has 16 blocks, and the first holds its directory, which leaves 15 for files.
constexpr int32_t kCardBlocks = 15;
// With the capacity rule of blocks x 64 - 47, one block would leave 17 units for recordings and
// two leave 81.
constexpr int32_t kIndexNeeds = 2;  // blocks a new index of recordings takes at least

// The handlers, by their address in the race executable's code.
enum : uint32_t {
  // The numbers passed to enter() index the handler table and are not positions in this list, so
  // the link from a state to its handler lies in that table. A table word is compared with these
  // values after code_shift has been added to it.
  kSlotAsk = 0x8003e124, kCheck = 0x8003e19c,
  kFailedMsg = 0x8003e4e4, kNoRoomMsg = 0x8003e4ec, kNoCardMsg = 0x8003e4f4, kNewCardMsg = 0x8003e4fc,
  kToIndexRead = 0x8003e504, kIndexRead = 0x8003e524, kDamagedIndexAsk = 0x8003e584, kToDelete = 0x8003e5dc,
  kDelete = 0x8003e5fc, kBlockAsk = 0x8003e638, kList = 0x8003e69c, kEntryKeys = 0x8003e8ec,
  kToUnitWrite = 0x8003e9e8, kUnitWrite = 0x8003ea08, kIndexWrittenMsg = 0x8003ebb0, kIndexRetryAsk = 0x8003ebc0,
  kToUnitRead = 0x8003ec20, kUnitRead = 0x8003ec40, kToSettingsRead = 0x8003ed28, kSettingsRead = 0x8003ed48,
  kDamagedSettingsAsk = 0x8003eda4, kSettingsRetryAsk = 0x8003edec, kToFreshFile = 0x8003ee34,
  kFreshFile = 0x8003ee54, kSaveList = 0x8003ee90, kSlotKeys = 0x8003ef48, kToSettingsWrite = 0x8003efd0,
  kSettingsWrite = 0x8003eff0, kSettingsWrittenMsg = 0x8003f06c, kSettingsRetry = 0x8003f07c,
  kLoadList = 0x8003f0cc, kEndMsg = 0x8003f12c, kMainLoadAsk = 0x8003f13c, kToReadByKind = 0x8003f184,
  kReadByKind = 0x8003f1a4, kByKind = 0x8003f2d0, kLoadedMsg = 0x8003f320, kReadRetryAsk = 0x8003f330,
  kOverwriteAsk = 0x8003f378, kToWholeWrite = 0x8003f3c0, kWholeWrite = 0x8003f3e0, kWrittenMsg = 0x8003f450,
  kWriteRetryAsk = 0x8003f460, kFormatAsk = 0x8003f4b0, kToFormat = 0x8003f4f8, kFormat = 0x8003f518,
  kFormatFailedMsg = 0x8003f54c,
};

// The list inputs, by their address in the race executable's code.
constexpr uint32_t kListSaveAt = 0x80049b04, kListDeleteAt = 0x80049d70, kListRenameAt = 0x80049ed4;
constexpr uint32_t kListWatchAt = 0x80049f9c, kListMatchAt = 0x8004a04c;

// One frame of the manager: the request's card work and its calls.
struct Manager {
  CPU* cpu;
  const CardCode& lib;
  uint32_t w;

  // Sign-extends the byte, because modes, kinds and status are compared as signed values. s16 does
  // the same for fields such as the progress, where a stored 0xFFFF has to read as -1.
  int32_t s8(uint32_t off) const { return int8_t(lbu(w + off)); }
  int32_t s16(uint32_t off) const { return int16_t(lhu(w + off)); }
  uint32_t word(uint32_t off) const { return lw(w + off); }
  uint32_t buffer() const { return word(kCardWorkBuffer); }
  uint32_t card() const { return lbu(w + kWorkCard); }
  uint32_t name() const { return word(kWorkName); }
  int32_t status() const { return s8(kWorkStatus); }
  uint32_t pad() const { return lw(lib.menu->menu_cell) + kMenuPad1; }

  void sound(uint32_t fx) { lib_call(cpu, lib.menu->effect, fx); }
  void enter(uint32_t s) { lib_call(cpu, lib.enter_state, s); }
  void poll() { lib_call(cpu, lib.poll_status); }
  // The handler goes on only while the card status is s; else back to the
  // card check, with the refusal sound when asked.
  bool guard(int32_t s, bool with_sound = false) {
    // The status is polled first, so the test sees this frame's card and not an earlier one. If
    // the card goes missing during a list, the guard fails, state 1 is entered, and card_check
    // sorts out the new status on the next frame. A caller must do no card work after a false
    // result.
    poll();
    if (status() == s) return true;
    if (with_sound) sound(kFxRefused);
    enter(1);
    return false;
  }
  int32_t ask(uint32_t question) {
    return int32_t(lib_call(cpu, lib.choice_poll, pad(), lib.questions + question));
  }
  // back, side0 and side1 are the states for going back and for the two answers, each with its
  // sound. A negative result ends the request, and anything else keeps the screen. Among the
  // callers here, retry_or_quit is the one that passes -1 as a target, for its second answer.
  uint32_t resolve(int32_t answer, int32_t back, uint32_t back_fx, int32_t side0, uint32_t fx0, int32_t side1,
                   uint32_t fx1) {
    const uint32_t r = lib_call(cpu, lib.resolve, uint32_t(answer), uint32_t(back), back_fx, uint32_t(side0), fx0,
                                uint32_t(side1), fx1);
    return int32_t(r) < 0 ? kLeave : kStay;
  }
  // The first answer enters state n. Going back and the second answer both enter state 0, with
  // different sounds.
  uint32_t yes_no(int32_t n) { return resolve(ask(kYesNoQuestion), 0, kFxBack, n, kFxConfirm, 0, kFxConfirm); }
  uint32_t retry_or_quit() { return resolve(ask(kRetryQuestion), 0, kFxBack, 0, kFxConfirm, -1, kFxLeave); }
  // A question that follows a failed write: its back does nothing; it waits
  // while the card reports neither ready nor gone.
  uint32_t after_failed_write(int32_t n) {
    // guard() is not used here because it would drop the question on any status but ready. This
    // polls, leaves for the card check when the card is missing, and otherwise keeps the state
    // until the card is ready again.
    poll();
    const int32_t st = status();
    if (st == kCardMissing) {
      sound(kFxRefused);
      enter(1);
      return kStay;
    }
    if (st != kCardReady) return kStay;
    // manager() sets this byte to 1 at the start of each frame, so it has to be cleared again on
    // each frame that shows the question.
    sb(w + kWorkMayCancel, 0);
    return yes_no(n);
  }

  uint32_t slot_question();
  uint32_t card_check();
  uint32_t list_by_mode();
  uint32_t entry_keys();
  uint32_t unit_write();
  uint32_t unit_read();
  uint32_t read_by_kind();
};

// Rounds up to whole blocks: 8,192 bytes give 1, 8,193 give 2 and 0 gives 0.
uint32_t blocks_of(uint32_t bytes) { return (bytes + kBlockBytes - 1) / kBlockBytes; }

uint32_t Manager::slot_question() {
  const int32_t r = ask(kSlotQuestion);
  if (r == int32_t(kListBack)) {
    sound(kFxCancel);
    return kLeave;
  }
  if (r == int32_t(kListNothing)) return kStay;
  sound(kFxConfirm);
  enter(1);
  // Any answer other than 0 selects card number 4. The byte is stored before the calls below
  // because card() reads it back from the work record.
  sb(w + kWorkCard, r != 0 ? 4 : 0);
  lib_call(cpu, lib.cards->select, card());
  lib_call(cpu, lib.cards->status_poll);
  return kStay;
}

// Sorts out the card before any file work. A status other than ready leads to its message state or
// waits. A ready card has its directory listed, and the next state then depends on loading or
// saving, the file kind, whether the named file is there and how many blocks are free. Many
// handlers come back here when the card changes.
uint32_t Manager::card_check() {
  poll();
  const int32_t st = status();
  const bool load = lbu(w + kCardWorkLoad) != 0;
  if (st == kCardFailed) {
    sound(kFxCancel);
    enter(3);
    return kStay;
  }
  if (st == kCardMissing) {
    enter(2);
    return kStay;
  }
  if (st == kCardNewOther) {
    enter(load ? 6 : 5);
    return kStay;
  }
  // Any other status is still settling, so the state is kept and polled again next frame.
  if (st != kCardReady) return kStay;

  const int32_t n = int16_t(lib_call(cpu, lib.cards->list, w + kWorkDir));
  // Both loops below read the count back from the work record as a signed 16-bit value. With no
  // entries a load falls through to state 22, the same end as a name that is not found.
  sh(w + kWorkDirCount, uint32_t(n));
  const int32_t kind = s8(kCardWorkKind);
  if (load) {
    for (int32_t i = 0; i < int32_t(int16_t(lhu(w + kWorkDirCount))); ++i) {
      const uint32_t e = w + kWorkDir + kCardEntrySize * uint32_t(i);
      if (lib_call(cpu, lib.cards->strcmp, name(), e + kCardEntryName) != 0) {
        loop_edge(cpu, 8, 0x8003e19c);
        continue;
      }
      // A load takes the block count from the directory, since read_whole later reads that many
      // blocks. A file of 24,576 bytes gives 3.
      sw(w + kCardWorkBlocks, blocks_of(lw(e + kCardEntryBytes)));
      if (kind == kCardKindIndex) sb(w + kWorkNewFile, 0);
      // The index and settings kinds go straight on to 16, while the main save goes to 15 first.
      enter(kind == kCardKindIndex || kind == kCardKindSettings ? 16 : 15);
      return kStay;
    }
    enter(22);
    return kStay;
  }

  bool found = false;
  uint32_t found_blocks = 0, used = 0;
  // Adds up the blocks of the other files and leaves out the request's own file, because writing
  // it again reuses its blocks. With other files taking 11 blocks and the file itself 2, used is
  // 11 and the room is 4.
  for (int32_t i = 0; i < int32_t(int16_t(lhu(w + kWorkDirCount))); ++i) {
    const uint32_t e = w + kWorkDir + kCardEntrySize * uint32_t(i);
    const uint32_t b = blocks_of(lw(e + kCardEntryBytes));
    if (lib_call(cpu, lib.cards->strcmp, name(), e + kCardEntryName) == 0) {
      found = true;
      found_blocks = b;
    } else {
      used += b;
    }
    loop_edge(cpu, 10, 0x8003e19c);
  }
  sh(w + kWorkRoom, uint32_t(kCardBlocks) - used);
  const int32_t room = s16(kWorkRoom);
  // Compared before the index branch can replace the wanted block count. The main save branch uses
  // this result, and the settings branch compares again after the title frame has been built.
  const bool too_small = uint32_t(room) < word(kCardWorkBlocks);
  if (kind == kCardKindIndex) {
    // An index already on the card keeps its size, so the size found takes the place of the
    // requested one.
    if (found) sw(w + kCardWorkBlocks, found_blocks);
    sb(w + kWorkNewFile, 0);
    lib_call(cpu, lib.title_frame);
    const int32_t mode = s8(kWorkListMode);
    if (mode == 0) {
      // An index that is found is read first, so the new recording joins its entries. Without one,
      // at least 2 free blocks lead to the size question in state 37, and fewer lead to state 4.
      enter(found ? 42 : room >= kIndexNeeds ? 37 : 4);
    } else if (mode == 1 || mode == 2) {
      if (found) {
        sb(lib.file_changed, 0);
        enter(42);
      } else {
        enter(22);
      }
    }
  } else if (kind == kCardKindMain) {
    // The room test also holds for a file that exists, and its own blocks count as room. With 14
    // blocks in other files and a 1-block save already there, the room is 1 and the save still
    // fits.
    enter(too_small ? 4 : found ? 10 : 11);
  } else {
    lib_call(cpu, lib.title_frame);
    sb(w + kWorkNewFile, 0);
    if (found) {
      // A settings file that is found is read whatever the room is, because its blocks are already
      // its own. A new one starts at slot 0 and goes straight to state 28.
      enter(23);
    } else if (uint32_t(room) < word(kCardWorkBlocks)) {
      enter(4);
    } else {
      sh(w + kWorkValue, 0);
      enter(28);
    }
  }
  return kStay;
}

uint32_t Manager::list_by_mode() {
  poll();
  const int32_t st = status();
  const int32_t mode = s8(kWorkListMode);
  // The unsigned compare also catches negative modes: -1 becomes 0xFFFFFFFF, which is not below 5,
  // so it uses row 0 of both tables.
  const uint32_t k = uint32_t(mode) < 5 ? uint32_t(mode) : 0;
  const uint32_t title = lw(lib.list_titles + 4 * k);
  // Brings this executable's address to the race executable's, so one set of case labels serves
  // both. The default case takes the shift off again before it calls.
  const uint32_t input = lw(lib.list_inputs + 4 * k) + lib.code_shift;
  sw(lib.card_screen + kScreenTitle, title);
  if (st != kCardReady) {
    enter(1);
    return kStay;
  }
  const uint32_t p = pad(), b = buffer();
  int32_t r;
  switch (input) {
    case kListSaveAt: r = int32_t(lib_call(cpu, lib.list_save, p, b, uint32_t(s16(kWorkValue)))); break;
    case kListDeleteAt: r = int32_t(lib_call(cpu, lib.list_delete, p, b)); break;
    case kListRenameAt: r = int32_t(lib_call(cpu, lib.list_rename, p, b)); break;
    case kListWatchAt: r = int32_t(lib_call(cpu, lib.list_watch, p, b)); break;
    case kListMatchAt: r = int32_t(lib_call(cpu, lib.list_match, p, b)); break;
    default:
      // a list input the table names that is not one of the five: called
      // as they are
      ta_set_args(cpu, p, b, uint32_t(s16(kWorkValue)));
      rt_call(cpu, input - lib.code_shift);
      r = int32_t(cpu->v0());
      break;
  }
  if (r == int32_t(kListNothing)) return kStay;
  // Rows run from 0 to 63, as an index holds at most 64 entries, so 64 and 65 cannot be mistaken
  // for a row.
  if (r == kListLeaveItem) {
    sound(kFxConfirm);
    enter(36);
  } else if (r == kListKeepItem) {
    sound(kFxConfirm);
    enter(40);
  } else if (r == int32_t(kListBusy)) {
    // The mode's own title is written at the top of each call, so this one has to be set again on
    // every frame the list reports busy.
    sw(lib.card_screen + kScreenTitle, lib.title_index_save[1]);
  } else if (r == int32_t(kListBack)) {
    sound(kFxBack);
    // With a new index, going back returns to the choice of its size. Otherwise it returns to
    // state 0.
    enter(lbu(w + kWorkNewFile) != 0 ? 37 : 0);
  } else {
    // entry_keys, unit_write and unit_read take the entry from this field, so it is stored before
    // the state changes.
    sh(w + kWorkEntry, uint32_t(r));
    sound(kFxConfirm);
    enter(mode == kListModeWatch || mode == kListModeMatch ? 49 : 39);
  }
  return kStay;
}

// Runs the name input for the chosen entry. In mode 0 a finished name puts the recording into the
// index in the buffer and goes on to the write. In the other modes it renames the entry in the
// buffer and returns to the list, and nothing is written to the card here.
uint32_t Manager::entry_keys() {
  if (!guard(kCardReady)) return kStay;
  const int32_t r = int32_t(lib_call(cpu, lib.list_name, pad()));
  if (r == int32_t(kListBack)) {
    sound(kFxBack);
    enter(lbu(w + kWorkNewFile) != 0 ? 37 : 38);
  } else if (r == 0) {
    sound(kFxConfirm);
    if (s8(kWorkListMode) != 0) {
      lib_call(cpu, lib.rename, buffer(), lib.entry_name, uint32_t(s16(kWorkEntry)));
      enter(38);
    } else {
      enter(40);
      const uint32_t q = lib_call(cpu, lib.replace_entry, buffer(), lib.entry_name, uint32_t(s16(kWorkValue)),
                                  uint32_t(s16(kWorkEntry)), lhu(w + kWorkCar), lbu(w + kWorkCourse),
                                  lbu(w + kWorkRaceKind), word(kWorkTime), lbu(w + kWorkMode), lbu(w + kWorkDetail));
      // a recording the index has no room for is not written as if it
      // were: the write-failed question follows
      if (int32_t(q) < 0) enter(47);
    }
  }
  return kStay;
}

// Writes the recording's units first and the index record last. A failure among the units returns
// before the record is sealed, so the index frames on the card are not touched in that frame.
// Modes other than 0 skip the units and write just the record.
uint32_t Manager::unit_write() {
  if (!guard(kCardReady, true)) return kStay;
  if (lib_call(cpu, lib.cards->dir_frames, w + kWorkFrames) == 0) {
    enter(47);
    return kStay;
  }
  if (s8(kWorkListMode) == 0) {
    // A progress of -1 marks the first step, which creates the file when the index is new. The
    // return after it matters: the next frame calls dir_frames again, so the frame table then
    // includes the new file.
    if (s16(kWorkProgress) == -1) {
      if (lbu(w + kWorkNewFile) != 0 &&
          lib_call(cpu, lib.cards->file_save, card(), name(), buffer(), word(kCardWorkBlocks)) == 0) {
        enter(47);
        return kStay;
      }
      sh(w + kWorkProgress, 0);
      return kStay;
    }
    for (uint32_t n = 0;; ++n) {
      // Gives the nth unit of the entry's chain, or a negative value past its end. The end is
      // tested before the buffer limit, so a chain that exactly fills the buffer is still
      // accepted.
      const int32_t u = int32_t(lib_call(cpu, lib.chain_step, buffer(), uint32_t(s16(kWorkEntry)), n));
      if (u < 0) break;
      // A chain longer than the buffer's units is a damaged index; a unit
      // on no frame of the file is a failed write.
      if (n >= kUnitsInBuffer) {
        enter(47);
        return kStay;
      }
      // Units are counted from behind the record. Unit 0 is file frame 47, and unit 17 is frame
      // 64, the first frame of the file's second block.
      const uint32_t f = lib_call(cpu, lib.cards->frame_lookup, w + kWorkFrames, name(), uint32_t(u) + kIndexFrames);
      // The place in the buffer follows the position in the chain and not the unit number. The
      // third unit of a chain, n = 2, lies at byte 6,272 whichever frame it is written to.
      if (int32_t(f) == -1 ||
          lib_call(cpu, lib.cards->frame_write, f, buffer() + kIndexUnitData + kUnitBytes * n) == 0) {
        enter(47);
        return kStay;
      }
      loop_edge(cpu, 14, 0x8003ea08);
    }
  }
  // The check value covers the whole record, so it is sealed after the last change and directly
  // before the write.
  lib_call(cpu, lib.seal_index, buffer());
  const uint32_t ok = lib_call(cpu, lib.cards->file_write, card(), name(), buffer(), 0u, kIndexFrames);
  enter(ok != 0 ? 48 : 47);
  return kStay;
}

// Gathers the chosen entry's units in chain order behind the index record, where check_entry
// expects them as one run of bytes. Card failures go to state 20 and damaged contents to state 21,
// as in read_by_kind.
uint32_t Manager::unit_read() {
  if (!guard(kCardReady)) return kStay;
  if (lib_call(cpu, lib.cards->dir_frames, w + kWorkFrames) == 0) {
    enter(20);
    return kStay;
  }
  for (uint32_t n = 0;; ++n) {
    const int32_t u = int32_t(lib_call(cpu, lib.chain_step, buffer(), uint32_t(s16(kWorkEntry)), n));
    if (u < 0) break;
    // only the units the buffer holds behind the record are read: a chain
    // still going there is a damaged entry
    if (n >= kUnitsInBuffer) {
      enter(21);
      return kStay;
    }
    const uint32_t f = lib_call(cpu, lib.cards->frame_lookup, w + kWorkFrames, name(), uint32_t(u) + kIndexFrames);
    if (int32_t(f) == -1 ||
        lib_call(cpu, lib.cards->frame_read, f, buffer() + kIndexUnitData + kUnitBytes * n) == 0) {
      enter(20);
      return kStay;
    }
    loop_edge(cpu, 14, 0x8003ec40);
  }
  const int32_t mode = s8(kWorkListMode);
  // This both checks and unpacks. For a match the recording is unpacked as the second car. On a
  // negative result the recordings in use are unchanged.
  const uint32_t q =
      lib_call(cpu, lib.check_entry, buffer(), uint32_t(s16(kWorkEntry)), mode == kListModeMatch ? 1u : 0u);
  if (int32_t(q) < 0) {
    enter(21);
  } else if (mode == kListModeMatch) {
    enter(19);
  } else {
    lib_call(cpu, lib.menu->push, lib.watch_screen);
    return kPushed;
  }
  return kStay;
}

uint32_t Manager::read_by_kind() {
  if (!guard(kCardReady)) return kStay;
  lib_call(cpu, lib.clear_buffer);
  const int32_t kind = s8(kCardWorkKind);
  // Reads just the 47 record frames of an index, since an entry's units are fetched later by
  // unit_read once a row is chosen. The other kinds are read whole, by the block count that
  // card_check took from the directory.
  const uint32_t ok = kind == kCardKindIndex
                          ? lib_call(cpu, lib.cards->file_read, card(), name(), buffer(), 0u, kIndexFrames)
                          : lib_call(cpu, lib.cards->read_whole, card(), name(), buffer(), word(kCardWorkBlocks));
  if (ok == 0) {
    enter(20);
    return kStay;
  }
  if (kind == kCardKindIndex || kind == kCardKindSettings) {
    const uint32_t c = lib_call(cpu, kind == kCardKindIndex ? lib.check_index : lib.check_settings, buffer());
    enter(c == 0 ? 18 : 21);
    return kStay;
  }
  // The career data starts behind the title frames. Unlike the two checks above, this call returns
  // 0 for bad data, and on success the career state has already been replaced.
  if (lib_call(cpu, lib.load_career, buffer() + kTitleFrameBytes) == 0) {
    enter(21);
    return kStay;
  }
  enter(18);
  lib_call(cpu, lib.nothing);
  return kStay;
}

}  // namespace

namespace card {

// The card manager, once a frame as the card screen's input: nothing while
// the framework runs a transition; else the state's handler. v0 = 0 the
// screen stays, 1 the request is over, 3 a screen was pushed.
void manager(CPU* cpu, const CardCode& lib) {
  charge(cpu, 14);
  const uint32_t mw = lw(lib.menu->menu_cell);
  // Returns before anything in the card work record is touched, so a transition neither polls the
  // card nor changes the state.
  if (lbu(mw + kMenuInputLive) == 0) {
    ret(cpu, kStay);
    return;
  }
  const uint32_t w = lib.card_work;
  sb(lib.menu->picture_request, 1);
  sb(w + kWorkMayCancel, 1);
  const uint32_t state = lbu(w + kWorkState);
  // Keeps the table lookup below in range. A state past the end finishes the request.
  if (state >= kCardStates) {
    ret(cpu, kLeave);
    return;
  }
  const uint32_t target = lw(lib.handler_table + 4 * state) + lib.code_shift;
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 48, .s_count = 2}> f(cpu);
  Manager m{cpu, lib, w};
  uint32_t r = kStay;
  // r starts as kStay, so a handler whose guard fails just breaks out and the screen stays while
  // the card check takes over.
  switch (target) {
    case kSlotAsk: r = m.slot_question(); break;
    case kCheck: r = m.card_check(); break;
    case kFailedMsg:
      if (m.guard(kCardFailed)) r = m.retry_or_quit();
      break;
    case kNoRoomMsg:
      if (m.guard(kCardReady)) r = m.retry_or_quit();
      break;
    case kNoCardMsg:
      if (m.guard(kCardMissing)) r = m.retry_or_quit();
      break;
    case kNewCardMsg:
      if (m.guard(kCardNewOther)) r = m.retry_or_quit();
      break;
    // The states that only pass on to another one put the card operation a frame later, and the
    // status is polled again before it starts.
    case kToIndexRead:
      if (m.guard(kCardReady)) m.enter(43);
      break;
    case kIndexRead:
      if (!m.guard(kCardReady)) break;
      if (lib_call(cpu, lib.cards->file_read, m.card(), m.name(), m.buffer(), 0u, kIndexFrames) == 0) {
        m.enter(25);
      } else {
        m.enter(lib_call(cpu, lib.check_index, m.buffer()) == 0 ? 38 : 44);
      }
      break;
    case kDamagedIndexAsk:
      if (m.guard(kCardReady, true)) r = m.yes_no(45);
      break;
    case kToDelete:
      if (m.guard(kCardReady)) m.enter(46);
      break;
    case kDelete:
      if (!m.guard(kCardReady, true)) break;
      // The result is not tested. State 1 lists the directory again, and what follows depends on
      // whether the file is still there.
      lib_call(cpu, lib.cards->file_delete, m.card(), m.name());
      m.enter(1);
      break;
    case kBlockAsk: {
      if (!m.guard(kCardReady)) break;
      const int32_t n = int32_t(lib_call(cpu, lib.list_blocks, m.pad()));
      if (n == int32_t(kListBack)) {
        m.sound(kFxBack);
        m.enter(0);
      } else if (n != int32_t(kListNothing)) {
        sw(w + kCardWorkBlocks, uint32_t(n));
        m.sound(kFxConfirm);
        // The title frame in the buffer must carry the same block count as the work record, which
        // gives file_save its size.
        sb(m.buffer() + kTitleBlocks, uint32_t(n));
        m.enter(38);
      }
      break;
    }
    case kList: r = m.list_by_mode(); break;
    case kEntryKeys: r = m.entry_keys(); break;
    case kToUnitWrite:
      if (m.guard(kCardReady)) m.enter(41);
      break;
    case kUnitWrite: r = m.unit_write(); break;
    // These closing messages poll the card but do not test its status, so they stay up even when
    // the card is taken out.
    case kIndexWrittenMsg:
    case kSettingsWrittenMsg:
    case kEndMsg:
    case kLoadedMsg:
    case kWrittenMsg:
      m.poll();
      r = m.retry_or_quit();
      break;
    case kIndexRetryAsk: r = m.after_failed_write(40); break;
    case kToUnitRead:
      if (m.guard(kCardReady)) m.enter(50);
      break;
    case kUnitRead: r = m.unit_read(); break;
    case kToSettingsRead:
      if (m.guard(kCardReady)) m.enter(24);
      break;
    case kSettingsRead:
      if (!m.guard(kCardReady)) break;
      if (lib_call(cpu, lib.cards->read_whole, m.card(), m.name(), m.buffer(), m.word(kCardWorkBlocks)) == 0) {
        m.enter(25);
      } else {
        // A good file goes on to its list in state 27, and a damaged one to the question in state
        // 26.
        m.enter(lib_call(cpu, lib.check_settings, m.buffer()) == 0 ? 27 : 26);
      }
      break;
    case kDamagedSettingsAsk:
      if (m.guard(kCardReady, true)) r = m.yes_no(33);
      break;
    case kSettingsRetryAsk:
    case kReadRetryAsk:
      if (m.guard(kCardReady, true)) r = m.yes_no(1);
      break;
    case kToFreshFile:
      if (m.guard(kCardReady)) m.enter(34);
      break;
    case kFreshFile:
      if (!m.guard(kCardReady, true)) break;
      lib_call(cpu, lib.title_frame);
      sh(w + kWorkValue, 0);
      sb(w + kWorkNewFile, 0);
      m.enter(28);
      break;
    case kSaveList: {
      sw(lib.card_screen + kScreenTitle, card::known_title(lib.title_settings_save, "saving car settings"));
      if (!m.guard(kCardReady)) break;
      const uint32_t v = lib_call(cpu, lib.save_input, m.buffer(), m.pad());
      const int32_t s = int32_t(v);
      if (v == kListBack) {
        m.sound(kFxBack);
        m.enter(0);
      } else if (v == kListBusy) {
        sw(lib.card_screen + kScreenTitle, card::known_title(lib.title_settings_delete, "deleting car settings"));
      } else if (v != kListNothing) {
        m.sound(kFxConfirm);
        sh(w + kWorkValue, v);
        // Records that the name input was reached from this list. kSlotKeys tests for 1 when the
        // player goes back and returns to state 27. The routes without a list store 0, and going
        // back from there returns to state 0.
        sb(w + kWorkNewFile, 1);
        // A row below the closing row is a slot and goes on to the name input. The closing row and
        // those after it go to state 36.
        m.enter(s < int32_t(kListClosingRow) ? 28 : 36);
      }
      break;
    }
    case kSlotKeys: {
      if (!m.guard(kCardReady)) break;
      lib_call(cpu, lib.menu->frame_style, 20u);
      const uint32_t v = lib_call(cpu, lib.name_step, m.pad());
      if (v == kListBack) {
        m.sound(kFxBack);
        m.enter(lbu(w + kWorkNewFile) == 1 ? 27 : 0);
      } else if (v == 0) {
        m.sound(kFxConfirm);
        // Changes the settings file in the buffer only. The card is written after state 29 has
        // passed on to the next one.
        lib_call(cpu, lib.store_slot, m.buffer(), uint32_t(m.s16(kWorkValue)));
        m.enter(29);
      }
      break;
    }
    case kToSettingsWrite:
      if (m.guard(kCardReady)) m.enter(30);
      break;
    case kSettingsWrite:
      if (!m.guard(kCardReady, true)) break;
      // Sealed after the slot has been stored and before file_save, which writes the buffer as it
      // stands.
      lib_call(cpu, lib.seal_settings, m.buffer());
      m.enter(lib_call(cpu, lib.cards->file_save, m.card(), m.name(), m.buffer(), m.word(kCardWorkBlocks)) != 0 ? 31
                                                                                                                  : 32);
      break;
    case kSettingsRetry: r = m.after_failed_write(29); break;
    case kLoadList: {
      // The status is polled but not tested, because the list works on the file already in the
      // buffer.
      m.poll();
      const uint32_t v = lib_call(cpu, lib.load_input, m.pad());
      if (v == kListBack) {
        m.sound(kFxBack);
        m.enter(0);
      } else if (v != kListNothing) {
        m.sound(kFxConfirm);
        m.enter(lib_call(cpu, lib.load_slot, m.buffer(), v) == 1 ? 19 : 36);
      }
      break;
    }
    case kMainLoadAsk:
      if (m.guard(kCardReady)) r = m.yes_no(16);
      break;
    case kToReadByKind:
      if (m.guard(kCardReady)) m.enter(17);
      break;
    case kReadByKind: r = m.read_by_kind(); break;
    // After a good read, an index goes to its entry list and a settings file to its slot list. The
    // main save has nothing left to choose, as its career state was loaded during the read.
    case kByKind: {
      if (!m.guard(kCardReady)) break;
      const int32_t kind = m.s8(kCardWorkKind);
      m.enter(kind == kCardKindIndex ? 38 : kind == kCardKindSettings ? 35 : 19);
      break;
    }
    case kOverwriteAsk:
      if (m.guard(kCardReady)) r = m.yes_no(11);
      break;
    case kToWholeWrite:
      if (m.guard(kCardReady)) m.enter(12);
      break;
    case kWholeWrite:
      if (!m.guard(kCardReady, true)) break;
      m.enter(lib_call(cpu, lib.cards->file_save, m.card(), m.name(), m.buffer(), m.word(kCardWorkBlocks)) != 0 ? 13
                                                                                                                  : 14);
      break;
    case kWriteRetryAsk:
      if (!m.guard(kCardReady, true)) break;
      // Cleared after the guard, so cancelling is held back just while the question is really
      // shown.
      sb(w + kWorkMayCancel, 0);
      r = m.yes_no(1);
      break;
    case kFormatAsk:
      if (m.guard(kCardNewOther))
        r = m.resolve(m.ask(kFormatQuestion), 0, kFxBack, 7, kFxConfirm, 0, kFxConfirm);
      break;
    case kToFormat:
      if (m.guard(kCardNewOther)) m.enter(8);
      break;
    case kFormat:
      // A formatted card goes back through the card check, which lists it afresh. A failure goes
      // to state 9.
      if (m.guard(kCardNewOther)) m.enter(lib_call(cpu, lib.cards->format_card, m.card()) != 0 ? 1 : 9);
      break;
    case kFormatFailedMsg:
      if (m.guard(kCardNewOther, true)) r = m.retry_or_quit();
      break;
    default:
      // The manager's frame is released before the jump, so the handler runs as if the manager's
      // caller had called it and its own v0 is the result.
      f.leave();
      rt_jump(cpu, target - lib.code_shift);
      return;
  }
  f.leave();
  ret(cpu, r);
}
TA_LIB_COPIES(card::manager, tamain_8003e0a0, taos_800152a4);

}  // namespace card

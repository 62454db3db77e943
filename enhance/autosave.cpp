// The autosave. Once a host frame it samples the save block that the
// resident executable keeps in its hand-over record, in the form the card
// file stores it; a record that has changed and then stayed the same for 40
// frames, outside a race, a test drive, the tuning shop and the car wash, is
// written to card 1 as the game's own save file, with a notice. Each stable
// state is handled once; a save on the card that the game has not read in
// this run is never overwritten.
//
// The marks on the career executable's conversions tell in which form it
// holds its block: garage cars in the working form are one lower than saved.
#include "enhance/autosave.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "enhance/enhance_services.h"
#include "enhance/race_frame.h"
#include "enhance/telemetry.h"
#include "frontend/ta_screens.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/hooks/career.h"
#include "game/tamenu/screens/card_title_frame.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "runtime/memcard.h"
#include "runtime/sched.h"
#include "settings/config.h"

namespace {

// An executable that keeps a save block, and its card icon.
struct Exe {
  const char* name;
  uint32_t block;      // its CareerState
  uint32_t icon;       // the icon data of its save title frame
  uint8_t icon_kind;   // the title frame's icon byte
  bool garage_form;    // holds the garage in the working form at times
};

constexpr uint8_t kOneIconFrame = 0x11;
constexpr Exe kExes[] = {
    {"taos", 0x8007ac90, 0x8004f784, kOneIconFrame, false},
    {"tamenu", 0x8009b8f0, 0x80073a94, kTitleThreeFrames, true},
    {"tamain", 0x800c4c70, 0x80099590, kOneIconFrame, false},
};
constexpr const Exe* kTamenu = &kExes[1];

constexpr uint32_t kGarageCarsMost = 100;
constexpr uint32_t kFileBytes = 5 * kCardBlock;               // five blocks
constexpr uint32_t kFileRecordEnd = kSaveCareer + kCareerSize;  // a valid file holds this much
constexpr uint32_t kOneFrameIcon = 160;                       // palette and one 128-byte frame
constexpr uint8_t kTitleBlockCount = 5;
// "ＴＡ ｇａｍｅ ｄａｔａ" in Shift-JIS.
constexpr uint8_t kTitle[24] = {0x82, 0x73, 0x82, 0x60, 0x81, 0x40, 0x82, 0x87, 0x82, 0x81, 0x82, 0x8d,
                                0x82, 0x85, 0x81, 0x40, 0x82, 0x84, 0x82, 0x81, 0x82, 0x94, 0x82, 0x81};

constexpr uint64_t kSettleFrames = 90;      // after an executable change, nothing is sampled
constexpr uint64_t kNoCarsFormFrames = 120;  // an empty garage has one form
constexpr uint64_t kSampleEvery = 5;
constexpr int64_t kStableAt = 35;            // the sample before reaching 40 unchanged frames

using Record = std::array<uint8_t, kCareerSize>;

int g_tamenu_form = 0;

const Exe* last_exe = nullptr;
uint64_t exe_frames = 0;
Record snap{}, fresh{};
bool have_snap = false, have_fresh = false;
int64_t stable = 0;
bool checked = false;

// The executable resident now, if it keeps a save block.
const Exe* resident_exe() {
  const char* name = nullptr;
  if (!dispatch_lookup(0x80010000, &name) || !name) return nullptr;
  for (const Exe& e : kExes)
    if (std::strcmp(e.name, name) == 0) return &e;
  return nullptr;
}

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// The save block as the card file stores it, the garage in the saved form;
// the check value, which follows from the rest, is sealed on separately.
void file_form(const Exe& e, Record& r) {
  for (uint32_t i = 0; i < kCareerSize; ++i) r[i] = uint8_t(lbu(e.block + i));
  if (e.garage_form && g_tamenu_form == 1) {
    const int32_t n = int16_t(r[kCareerCarCount] | r[kCareerCarCount + 1] << 8);
    const uint32_t cars = n > 0 ? std::min(uint32_t(n), kGarageCarsMost) : 0;
    for (uint32_t i = 0; i < cars; ++i) {
      uint8_t* f = &r[kCareerGarage + kGarageCarSize * i];
      const uint16_t v = uint16_t((f[0] | f[1] << 8) + 1);
      f[0] = uint8_t(v), f[1] = uint8_t(v >> 8);
    }
  }
}

void seal(Record& r) { put32(&r[kCareerCheck], autosave_check_value(r.data(), kCareerCheck)); }

bool same_first(const Record& a, const Record& b) {
  return std::memcmp(a.data(), b.data(), kCareerCheck) == 0;
}

// Whether the sample differs from a stored record in what the player made:
// every byte but the day counter, which moves on by itself. A stored record
// whose check value does not match its bytes is a damaged save and differs.
bool differs(const Record& s, const uint8_t* stored) {
  constexpr uint32_t kDayEnd = kCareerDay + 4;
  if (std::memcmp(s.data(), stored, kCareerDay) != 0) return true;
  if (std::memcmp(s.data() + kDayEnd, stored + kDayEnd, kCareerCheck - kDayEnd) != 0) return true;
  return get32(stored + kCareerCheck) != autosave_check_value(stored, kCareerCheck);
}

// A new title frame: "VQ", the icon kind, five blocks, the title, the icon
// from the executable's RAM.
void title_frame(const Exe& e, uint8_t* t) {
  std::memset(t, 0, kTitleFrameBytes);
  t[kTitleMagic] = uint8_t(kTitleMagicWord), t[kTitleMagic + 1] = uint8_t(kTitleMagicWord >> 8);
  t[kTitleIconFlag] = e.icon_kind;
  t[kTitleBlocks] = kTitleBlockCount;
  std::memcpy(t + kTitleText, kTitle, sizeof kTitle);
  const uint32_t icon = e.icon_kind == kTitleThreeFrames ? kTitleIconBytes : kOneFrameIcon;
  for (uint32_t i = 0; i < icon; ++i) t[kTitleIcon + i] = uint8_t(lbu(e.icon + i));
}

// What the player and the log are told of a refused write: what happened,
// never a guess (only slot 1 holds a card).
struct Refused {
  const char* log;
  const char* notice;
};
const Refused& refused(McRefusal why) {
  static constexpr Refused kFull{"memory card slot 1 is full", "Memory card slot 1 is full"};
  static constexpr Refused kNoCard{"no memory card in slot 1", "No memory card in slot 1"};
  static constexpr Refused kDamaged{"the save on memory card slot 1 is damaged",
                                    "The save on memory card slot 1 is damaged"};
  static constexpr Refused kNotSaved{"the file of memory card slot 1 cannot be written",
                                     "Memory card slot 1 cannot be written"};
  switch (why) {
    case McRefusal::kFull: return kFull;
    case McRefusal::kNoCard: return kNoCard;
    case McRefusal::kDamaged: return kDamaged;
    default: return kNotSaved;
  }
}

// The handled, stable sample: written when it differs from the card's save
// (or, on a card without one, from the first state seen this run).
void save_if_changed(const Exe& e) {
  static std::vector<uint8_t> file;
  const bool valid = mc_host_read(kTaSaveName, file) && file.size() >= kFileRecordEnd;
  if (!valid) {
    if (!have_fresh) {
      fresh = snap, have_fresh = true;
      return;
    }
    if (!differs(snap, fresh.data())) return;
  } else {
    if (!mc_ta_file_synced()) return;
    if (!differs(snap, file.data() + kSaveCareer)) return;
  }
  static std::vector<uint8_t> image(kFileBytes);
  std::fill(image.begin(), image.end(), 0);
  if (valid)
    std::memcpy(image.data(), file.data(), kTitleFrameBytes);
  else
    title_frame(e, image.data());
  std::memcpy(image.data() + kSaveCareer, snap.data(), kCareerSize);
  // The result speaks of the card image: it fails when the card is missing or
  // full, its save damaged, or its changes not being saved at all. The file's
  // own write ends later, off this frame; a disk that refuses it is told by
  // the card itself, and the write tried again.
  McRefusal why = McRefusal::kNone;
  if (mc_host_write(kTaSaveName, image.data(), image.size(), &why)) {
    rt_log(0, "autosave: saved (%s) frame %llu", e.name, (unsigned long long)frame_number(g_cpu.cycles));
    g_enhance_host.save_popup("Progress saved", "Autosave  -  Memory Card 1");
  } else {
    const Refused& r = refused(why);
    rt_log(0, "autosave: not saved: %s", r.log);
    g_enhance_host.save_popup("Autosave failed", r.notice);
  }
}

// The check value's CRC shifts each data bit in at bit 0, ORed over the
// feedback. Within a byte's eight steps neither the data nor the feedback
// into the low bits reaches bit 15, so which steps feed back depends on the
// register's high byte h alone: a step table gives the feedback (low 16
// bits) and the steps that fed back (bits 16-23, step k at bit 23 - k), where
// an OR of a data bit over the feedback's bit 0 differs from an XOR.
constexpr std::array<uint32_t, 256> kCrcStep = [] {
  std::array<uint32_t, 256> t{};
  for (uint32_t h = 0; h < 256; ++h) {
    uint32_t r = h << 8, fed = 0;
    for (int k = 0; k < 8; ++k) {
      const bool m = r & 0x8000;
      r = m ? (r << 1) ^ 0x11021 : r << 1;
      fed = fed << 1 | uint32_t(m);
    }
    t[h] = (r & 0xFFFF) | fed << 16;
  }
  return t;
}();

}  // namespace

uint32_t autosave_check_value(const uint8_t* bytes, uint32_t n) {
  uint32_t r = 0x3770, s = 0xAAAA;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t b = bytes[i];
    const uint32_t step = kCrcStep[r >> 8];
    r = ((r << 8 | b) ^ step ^ (step >> 16 & b)) & 0xFFFF;
    s = ((s + b) ^ (b << 8)) & 0xFFFF;
  }
  return s << 16 | r;
}

int autosave_tamenu_form() { return g_tamenu_form; }

void autosave_reset_for_tests() {
  g_tamenu_form = 0;
  last_exe = nullptr;
  exe_frames = 0;
  have_snap = have_fresh = checked = false;
  stable = 0;
}

void autosave_tick() {
  ta_garage_vblank();
  if (g_cfg.autosave != 1) return;
  const Exe* e = resident_exe();
  if (e != last_exe) {
    if (last_exe == kTamenu) g_tamenu_form = 0;
    last_exe = e;
    have_snap = false, stable = 0, exe_frames = 0;
  }
  if (!e) return;
  if (ta_testdrive_active()) {
    stable = 0, have_snap = false;
    return;
  }
  if (++exe_frames < kSettleFrames) return;
  if (e->garage_form) {
    if (exe_frames >= kNoCarsFormFrames && g_tamenu_form == 0 && lh(e->block + kCareerCarCount) == 0)
      g_tamenu_form = 1;
    if (g_tamenu_form != 1 || ta_dealer_parts_shop() || ta_wash_screen()) {
      stable = 0;
      return;
    }
    if (ta_wash_take_skip()) {  // the wash's own change is taken as handled
      file_form(*e, snap), seal(snap);
      have_snap = true, stable = 40, checked = true;
      return;
    }
  }
  if (ta_car_telemetry().valid) {
    stable = 0;
    return;
  }
  if (exe_frames % kSampleEvery != 0) return;
  // A sample only changes the snapshot, and needs its check value, when it
  // differs from it.
  static Record sample;
  file_form(*e, sample);
  if (!have_snap || !same_first(sample, snap)) {
    snap = sample, seal(snap);
    have_snap = true, stable = 0, checked = false;
    return;
  }
  const int64_t old = stable;
  stable += int64_t(kSampleEvery);
  if (old < kStableAt || checked || mc_host_busy()) return;
  checked = true;
  save_if_changed(*e);
}

void hook_garage_in(CPU* cpu, NativeFn body) {
  body(cpu);
  g_tamenu_form = 1;
}

void hook_garage_out(CPU* cpu, NativeFn body) {
  body(cpu);
  g_tamenu_form = 2;
}

void hook_garage_dec(CPU* cpu, NativeFn body) {
  const uint32_t image = cpu->a0();
  body(cpu);
  if (image == kTamenu->block) g_tamenu_form = 1;
}

void hook_save_unpack(CPU* cpu, NativeFn body) {
  body(cpu);
  g_tamenu_form = 1;
}

// The race HUD's elements: each element routine of the race executable runs
// under capture with its role, so that the text hooks tag its characters,
// the tachometer's values and the result bars are read, and the game
// primitives the HD HUD draws again are unlinked from the element's
// ordering-table entry. The licence tests' time read-outs and the pause
// menu's Restart name are the hooks' own additions.
#include <cstring>

#include "enhance/ta_hud_capture.h"
#include "enhance/ta_restart.h"
#include "game/common/cars/race_entry.h"
#include "game/hooks/hud.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/hud_words.h"
#include "game/tamain/scene/scene_cells.h"
#include "render/render_d3d11.h"
#include "runtime/guest.h"
#include "runtime/guest_text.h"
#include "settings/config.h"

namespace {

using namespace ta_hud;

constexpr uint32_t kAddressMask = 0x00FFFFFF;
constexpr uint32_t kMostBarSpan = 16384;
constexpr uint32_t kLicenceRace = 4;
constexpr uint32_t kClasses = 3;

// Packet kinds: command code at +7, length in the tag's top byte.
constexpr uint32_t kFlatQuad = 0x28, kFlatQuadLength = 5;
constexpr uint32_t kShadedQuad = 0x38, kShadedQuadLength = 8;
constexpr uint32_t kFlatLine = 0x40, kFlatLineLength = 3;
constexpr uint32_t kSemiBit = 0x02;

// The lap time's record line in licence tests.
constexpr int32_t kLapTimeUp = 22, kRecordDown = 10;
constexpr uint32_t kRecordSize = 1, kRecordColour = 0x4080;
constexpr uint32_t kRecordRa = 0x8002dadc;  // inside the lap-time routine, as the text module sees it
constexpr uint32_t kScratchFrame = 64, kWordAt = 48, kTimeAt = 32;
constexpr char kRecordWord[] = "Record";
constexpr char kNoTime[] = " -:--:---";
constexpr uint32_t kMostTimeMs = 3599999;
constexpr uint32_t kMostNameChars = 12;
constexpr char kPresetName[] = "T.A.";

// The text module's routines the record line calls.
constexpr uint32_t kFontSize = 0x8006c770, kTextColour = 0x8006c854, kDrawString = 0x8006c9f0;
constexpr uint32_t kFormatTime = 0x8006ca30, kDrawFixed = 0x8006c700;

constexpr uint32_t kMostChoiceChars = 16;
constexpr uint32_t kChoiceBoxBytes = 16;

// The words of the position's place box the edge shift moves with it.
struct PlaceBox {
  uint32_t at = 0;
  uint32_t x0 = 0, x1 = 0;
  bool moved = false;
  void restore() const {
    if (!moved) return;
    sh(at, x0);
    sh(at + 4, x1);
  }
};

NativeFn lap_orig = nullptr;
uint32_t lap_record = 0;  // ms, 0 none

// The bars collected from the element being captured (24-bit addresses).
std::vector<uint32_t> bar_pkts;

bool in_spans(const std::vector<Span>& spans, uint32_t a) {
  for (const Span& s : spans)
    if (s.first <= a && a < s.end) return true;
  return false;
}

bool listed(const std::vector<uint32_t>& list, uint32_t a) {
  for (uint32_t v : list)
    if (v == a) return true;
  return false;
}

uint32_t code_of(uint32_t packet) { return lbu(packet + 7); }
uint32_t length_of(uint32_t tag) { return tag >> 24; }

// The ordering-table entry an element links into.
uint32_t entry_of(CPU* cpu, uint8_t r) {
  switch (r) {
    case Role::kLapPopup:
    case Role::kSplit:
    case Role::kReplayTitle: return lw(kHudWord);
    case Role::kPauseMenu: return lw(kPauseLayerTable);
    default: return cpu->a0();
  }
}

void read_tach(uint32_t car, int32_t x, int32_t y) {
  Tach& t = building.tach;
  t.x = float(x);
  t.y = float(y);
  t.rpm = float(int16_t(lhu(car + kCarRpm)));
  t.rpm_per_mark = float(int16_t(lhu(car + kCarTach + kTachTop)));
  t.marks = int16_t(lhu(car + kCarTach + kTachTickCount));
  t.red_mark = int16_t(lhu(car + kCarTach + kTachFirstRed));
  t.valid = t.rpm_per_mark > 0 && t.marks >= 2 && t.marks <= 64;
}

// The flat quadrilaterals of the span as boxes.
void collect_bars(uint32_t p0, uint32_t p1) {
  hud_walk_span(p0, p1, kMostBarSpan, [](uint32_t a, uint32_t tag) {
    if (!hud_flat_quad(a, tag)) return true;
    const QuadBounds q = hud_quad_bounds(a);
    building.bars.push_back({q.x0, q.y0, q.x1, q.y1, lw(a + 4) & 0xFFFFFF, uint8_t((code_of(a) & kSemiBit) >> 1)});
    bar_pkts.push_back(a & kAddressMask);
    return true;
  });
}

// The tachometer's marks, zone blocks and needle.
bool tach_packet(uint32_t packet) {
  const uint32_t code = code_of(packet), n = length_of(lw(packet));
  return (n == kFlatLineLength && (code & 0xfe) == kFlatLine) || (n == kFlatQuadLength && code == kFlatQuad) ||
         (n == kShadedQuadLength && (code & 0xfe) == kShadedQuad);
}

bool licence_run() { return lbu(kRaceKind) == kLicenceRace && g_cfg.preservation_plus == 0; }

bool preset_name(uint32_t entry) {
  for (uint32_t i = 0; i + 1 < sizeof kPresetName; ++i)
    if (lbu(entry + i) != uint8_t(kPresetName[i])) return false;
  return true;
}

// The best time the player set in the running licence test, 0 for none.
uint32_t best_player_time() {
  const uint32_t c = lbu(kLicenceClass), t = lbu(kLicenceTest);
  if (c >= kClasses || t >= kLicencePlaces) return 0;
  const uint32_t block = kLicenceRankings + kRankingClassBytes * c + kRankingTestBytes * t;
  uint32_t best = 0;
  for (uint32_t i = 0; i < kLicencePlaces; ++i) {
    const uint32_t e = block + kRankingEntryBytes * i;
    const uint32_t ms = lw(e + kReTime);
    if (ms < 1 || ms > kMostTimeMs || preset_name(e)) continue;
    if (best == 0 || ms < best) best = ms;
  }
  return best;
}

void put_text(uint32_t at, const char* s, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) sb(at + i, uint8_t(s[i]));
}

// Up to its NUL and at most 16 characters, from main or extension RAM.
std::string read_label(uint32_t addr) {
  char s[kMostChoiceChars + 1];
  return std::string(s, guest_text(addr, s, sizeof s));
}

// The lap time at its place moved up, "Record" at the old place and under
// it the player's best time in the test, all three drawn as the game's
// text; called as the lap-time element's body.
void laptime_and_record(CPU* cpu) {
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2();
  lap_orig(cpu);
  uint32_t saved[32];
  std::memcpy(saved, cpu->r, sizeof saved);
  const uint32_t sp = cpu->sp(), frame = sp - kScratchFrame, word = sp - kWordAt, time = sp - kTimeAt;
  put_text(word, kRecordWord, sizeof kRecordWord);
  auto call = [cpu, frame](uint32_t fn, uint32_t a0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0) {
    cpu->sp() = frame;
    cpu->ra() = kRecordRa;
    cpu->a0() = a0, cpu->a1() = a1, cpu->a2() = a2, cpu->a3() = a3;
    rt_call(cpu, fn);
  };
  call(kFontSize, kRecordSize);
  call(kTextColour, kRecordColour);
  call(kDrawString, entry, x, uint32_t(int32_t(y) + kLapTimeUp), word);
  if (lap_record != 0)
    call(kFormatTime, time, lap_record);
  else
    put_text(time, kNoTime, sizeof kNoTime);
  call(kDrawFixed, entry, x, uint32_t(int32_t(y) + kLapTimeUp + kRecordDown), time);
  std::memcpy(cpu->r, saved, sizeof saved);
}

// Runs an element routine once under capture for role r.
void element(CPU* cpu, NativeFn body, uint8_t r) {
  const uint32_t p0 = hud_prim_pointer();
  PlaceBox box;
  if (r >= Role::kLap && r <= Role::kTachometer) {
    const uint32_t before = cpu->a1();
    hud_edge_shift(cpu);
    const uint32_t d = cpu->a1() - before;
    if (d != 0 && r == Role::kPosition && hud_in_ram(cpu->a3())) {
      box.at = cpu->a3();
      box.x0 = lhu(box.at);
      box.x1 = lhu(box.at + 4);
      box.moved = true;
      sh(box.at, box.x0 + d);
      sh(box.at + 4, box.x1 + d);
    }
  }
  if (role != Role::kNone && g_ta_hud_on) {
    const uint8_t outer = role;
    role = r;
    body(cpu);
    box.restore();
    role = outer;
    return;
  }
  const uint32_t entry = entry_of(cpu, r);
  if (!g_ta_hud_on || !hud_in_ram(entry)) {
    body(cpu);
    box.restore();
    building.ranges.push_back({p0 & kAddressMask, hud_prim_pointer() & kAddressMask});
    return;
  }
  const uint32_t before = lw(entry) & kAddressMask;
  role = r;
  glyph_pkts.clear();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t car = cpu->a3();
  body(cpu);
  box.restore();
  role = Role::kNone;
  building.drawn = true;
  const uint32_t p1 = hud_prim_pointer();
  building.ranges.push_back({p0 & kAddressMask, p1 & kAddressMask});
  bool tach = false;
  if (r == Role::kTachometer) {
    if (hud_in_ram(car))
      read_tach(car, x, y);
    else
      building.tach.valid = false;
    tach = building.tach.valid;
  }
  bar_pkts.clear();
  if (r == Role::kResultBars && p1 > p0 && p1 - p0 <= kMostBarSpan) collect_bars(p0, p1);
  if (glyph_pkts.empty() && !tach && bar_pkts.empty()) return;
  const uint32_t first = p0 & kAddressMask, end = p1 & kAddressMask;
  hud_unlink(entry, before, [&](uint32_t packet) {
    const uint32_t a = packet & kAddressMask;
    return in_spans(glyph_pkts, a) || listed(bar_pkts, a) || (tach && a >= first && a < end && tach_packet(packet));
  });
}

}  // namespace

void hook_hud_lap(CPU* cpu, NativeFn body) { element(cpu, body, Role::kLap); }
void hook_hud_position(CPU* cpu, NativeFn body) { element(cpu, body, Role::kPosition); }

// In a licence test the total time is drawn into a word put back after it,
// so no list reaches its packets.
void hook_hud_total(CPU* cpu, NativeFn body) {
  if (!licence_run()) {
    element(cpu, body, Role::kTotalTime);
    return;
  }
  const uint32_t entry = cpu->a0();
  if (!hud_in_ram(entry)) {
    body(cpu);
    return;
  }
  const uint32_t word = lw(entry);
  body(cpu);
  sw(entry, word);
}

void hook_hud_laptime(CPU* cpu, NativeFn body) {
  if (!licence_run()) {
    element(cpu, body, Role::kLapTime);
    return;
  }
  cpu->a2() = cpu->a2() - kLapTimeUp;
  lap_orig = body;
  lap_record = best_player_time();
  element(cpu, laptime_and_record, Role::kLapTime);
}

void hook_hud_record(CPU* cpu, NativeFn body) { element(cpu, body, Role::kRecord); }
void hook_hud_fastest(CPU* cpu, NativeFn body) { element(cpu, body, Role::kFastestLap); }
void hook_draw_tach(CPU* cpu, NativeFn body) { element(cpu, body, Role::kTachometer); }
void hook_hud_title(CPU* cpu, NativeFn body) { element(cpu, body, Role::kTitle); }
void hook_hud_count(CPU* cpu, NativeFn body) { element(cpu, body, Role::kCount); }
void hook_hud_lap_popup(CPU* cpu, NativeFn body) { element(cpu, body, Role::kLapPopup); }
void hook_hud_split(CPU* cpu, NativeFn body) { element(cpu, body, Role::kSplit); }

// The menu's items as Role 12 text; the restart entry lends item 8 its name
// while it is drawn (Preservation+ has no restart entry).
void hook_pause_menu(CPU* cpu, NativeFn body) {
  if (g_cfg.preservation_plus != 0) {
    element(cpu, body, Role::kPauseMenu);
    return;
  }
  pause_draw_names(true);
  element(cpu, body, Role::kPauseMenu);
  pause_draw_names(false);
}

void hook_hud_message(CPU* cpu, NativeFn body) { element(cpu, body, Role::kMessage); }
void hook_hud_replay_title(CPU* cpu, NativeFn body) { element(cpu, body, Role::kReplayTitle); }
void hook_hud_results(CPU* cpu, NativeFn body) { element(cpu, body, Role::kResults); }
void hook_hud_result_bars(CPU* cpu, NativeFn body) { element(cpu, body, Role::kResultBars); }
void hook_hud_big_word(CPU* cpu, NativeFn body) { element(cpu, body, Role::kBigWord); }

// The two result-choice buttons: their labels, the selected one and their
// box are recorded, and they are drawn into a word put back after them.
void hook_hud_result_choice(CPU* cpu, NativeFn body) {
  const uint32_t entry = cpu->a0();
  if (!hud_in_ram(entry) || !g_ta_hud_on) {
    body(cpu);
    return;
  }
  building.choice_left = read_label(cpu->a1());
  building.choice_right = read_label(cpu->a2());
  building.choice_cursor = lhu(kChoiceCursor) != 0 ? 1 : 0;
  for (uint32_t i = 0; i < kChoiceBoxBytes; ++i) building.choice_box[i] = uint8_t(lbu(kResultBox1 + i));
  const uint32_t word = lw(entry);
  body(cpu);
  sw(entry, word);
  building.choice_shown = true;
  building.drawn = true;
}

#include "tests/game/game_disc_run.h"

#include "enhance/autosave.h"
#include "formats/image_decode.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race_cells.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/page_table.h"
#include "host/host_headless.h"
#include "host/input.h"
#include "host/runtime_links.h"
#include "render/ui_item.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/hook_calls.h"
#include "runtime/mem.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "runtime/spu.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/exec_switch_kit.h"
#include "tests/kit/guest_kit.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace game_run {

namespace {

struct Run {
  Log log;
  uint64_t leg_start = 0, leg_limit = 0;
  PadScript pad = nullptr;
  bool limit_hit = false, stopped = false;
  // Main RAM as the resident executable was entered with, put back when a
  // leg after a stopped one enters it again: a switch loads an executable
  // afresh, while its entry on RAM the stopped leg left would find its own
  // data already set up (its CD-ROM library started, with callbacks the
  // BIOS no longer holds) and wait forever.
  std::vector<uint8_t> entry_ram;
  std::function<void(uint64_t)> hook;
  std::vector<Stage> stages;
  // The disc as opened, put back at a power cycle.
  cdtest::DiscLayout disc;
  std::string dir;
};
Run g_run;

constexpr uint8_t kAnalogueId = 0x73;

void on_vblank() {
  ++g_run.log.frames;
  const uint64_t f = g_run.log.frames - g_run.leg_start;
  const Pad p = g_run.pad ? g_run.pad(f) : kIdle;
  if (p.bytes[1] == kAnalogueId) {
    uint8_t report[8];
    std::memcpy(report, p.bytes, 4);
    std::memcpy(report + 4, p.sticks, 4);
    headless_set_pad(0, report, 8);
  } else {
    headless_set_pad(0, p.bytes, 4);
  }
  if (g_run.hook) g_run.hook(f);
  if (f >= g_run.leg_limit && g_exec_armed) {
    g_run.limit_hit = true;
    longjmp(g_exec_jmp, 2);
  }
}

// What the program resets above the run time at every switch (the race
// enhancements' marks of the last frame they saw, the front end's sessions).
void program_switched(const char* resident) { host_runtime_services().exec_switched(resident); }

void on_switch(const char* resident) {
  g_run.log.switches.push_back({resident, g_run.log.frames});
  program_switched(resident);
}

// The state above the run time as the program starts with it. A run begins
// or powers on with the frame clock back at 0, while a mark left by an
// earlier run (a race's last controlled frame, say) would still be counted
// on that run's clock: a later frame than the new clock's reads as recent,
// and the autosave took the race for going on.
void program_start() {
  autosave_reset_for_tests();
  // No analogue stick or wheel left steering by a test before: the pad's
  // left and right steer digitally, as the scripts press them.
  input_reset_for_tests();
  program_switched("boot");
}

}  // namespace

bool begin(const Bytes& image, const std::string& dir) {
  guest_reset(KitReset::kAsMain);
  program_start();
  std::memset(spu_ram(), 0, kSpuRamSize);
  g_exec_armed = false;
  g_run = Run{};
  g_rt_services = runtime_default_services();
  g_rt_services.vblank = on_vblank;
  g_rt_services.exec_switched = on_switch;
  g_run.disc = cdtest::image_disc(image);
  g_run.dir = dir;
  return taos_cd::open_disc(dir, g_run.disc);
}

void power_cycle() {
  g_exec_armed = false;
  g_run.stopped = false;
  guest_reset(KitReset::kAsMain);
  program_start();
  std::memset(spu_ram(), 0, kSpuRamSize);
  taos_cd::open_disc(g_run.dir, g_run.disc);
}

void end() {
  g_exec_armed = false;
  g_run.hook = nullptr;
  g_run.disc = {};
  headless_set_pad(0, nullptr, -1);
  g_rt_services = runtime_default_services();
  g_disc.close();
  cdrom_init();
  // The autosave saw the run's save blocks; the next run starts as the program does.
  autosave_reset_for_tests();
  // The run's last in-game overlay (its save notice) is not the next test's.
  g_ui.clear();
}

const char* power_on() {
  uint32_t entry = 0, gp = 0, size = 0;
  const char* module = nullptr;
  if (const char* why = load_boot_exe(entry, gp, size, module)) return why;
  g_exec = {entry, gp, whole_game::kStackTop, 1, 0};
  return nullptr;
}

Leg leg(PadScript pad, uint64_t limit) {
  if (g_run.stopped && g_run.entry_ram.size() == kRamSize)
    std::memcpy(g_ram, g_run.entry_ram.data(), kRamSize);
  else
    g_run.entry_ram.assign(g_ram, g_ram + kRamSize);
  g_run.leg_start = g_run.log.frames;
  g_run.leg_limit = limit;
  g_run.pad = std::move(pad);
  g_run.limit_hit = g_run.stopped = false;
  const bool switched = reaches_switch([] { exec_enter(); });
  g_run.pad = nullptr;
  if (g_run.limit_hit) return Leg::kLimit;
  if (g_run.stopped) return Leg::kStopped;
  return switched ? Leg::kSwitched : Leg::kCameBack;
}

const Log& log() { return g_run.log; }

std::string resident() {
  return g_run.log.switches.empty() ? "boot" : g_run.log.switches.back().resident;
}

void on_frame(std::function<void(uint64_t)> hook) { g_run.hook = std::move(hook); }

void stop_leg() {
  if (!g_exec_armed) return;
  g_run.stopped = true;
  longjmp(g_exec_jmp, 3);
}

std::vector<uint8_t> displayed(int& w, int& h) {
  std::vector<uint32_t> px;
  w = h = 0;
  if (!soft_display_pixels(g_renderer->vram(), g_last_display, px)) return {};
  w = g_last_display.w;
  h = int(px.size() / size_t(w));
  std::vector<uint8_t> rgba(px.size() * 4);
  for (size_t i = 0; i < px.size(); ++i) {
    rgba[4 * i] = uint8_t(px[i] >> 16);
    rgba[4 * i + 1] = uint8_t(px[i] >> 8);
    rgba[4 * i + 2] = uint8_t(px[i]);
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba;
}

void capture(const std::string& name) {
  Stage s;
  s.name = name;
  int w = 0, h = 0;
  s.rgba = displayed(w, h);
  char file[80];
  std::snprintf(file, sizeof file, "stage_%02zu_%s.png", g_run.stages.size(), name.c_str());
  if (!s.rgba.empty()) image_encode_png(file, s.rgba, w, h);
  char line[160];
  std::snprintf(line, sizeof line, "%-24s frame %6llu  %-7s %dx%d", name.c_str(),
                static_cast<unsigned long long>(g_run.log.frames), resident().c_str(), w, h);
  s.line = line;
  g_run.stages.push_back(std::move(s));
}

const std::vector<Stage>& stages() { return g_run.stages; }

void write_stages(const std::string& file) {
  if (FILE* f = std::fopen(file.c_str(), "w")) {
    for (const Stage& s : g_run.stages) std::fprintf(f, "%s\n", s.line.c_str());
    std::fclose(f);
  }
}

std::vector<std::string> picture_faults() {
  std::vector<std::string> faults;
  const std::vector<Stage>& st = g_run.stages;
  for (size_t i = 0; i < st.size(); ++i) {
    const std::vector<uint8_t>& p = st[i].rgba;
    if (p.empty()) {
      faults.push_back(st[i].name + ": no picture");
      continue;
    }
    bool uniform = true;
    for (size_t k = 4; uniform && k < p.size(); k += 4) uniform = std::memcmp(&p[k], &p[0], 4) == 0;
    if (uniform) faults.push_back(st[i].name + ": one colour throughout");
    const size_t again = st[i].name.rfind("_again");
    if (again != std::string::npos && again + 6 == st[i].name.size()) {
      const std::string first = st[i].name.substr(0, again);
      for (size_t j = 0; j < i; ++j)
        if (st[j].name == first && st[j].rgba != p)
          faults.push_back(st[i].name + ": not the picture of " + first);
    } else if (i > 0 && p == st[i - 1].rgba) {
      faults.push_back(st[i].name + ": the same picture as " + st[i - 1].name);
    }
  }
  return faults;
}

Pad title_item_two(uint64_t f, uint64_t from) {
  if (f >= from && f < from + 2) return kDown;
  if (f >= from + 20 && f < from + 24) return kCross;
  return kIdle;
}

bool title_ready() {
  // The title's count of frames left without a press, 1,800 as it starts.
  constexpr uint32_t kTitleIdleLeft = 0x8004dad0, kTitleIdleFrames = 1800, kSettle = 10;
  const uint32_t left = lw(kTitleIdleLeft);
  return resident_is("taos") && left > 0 && left < kTitleIdleFrames - kSettle;
}

PadScript title_item_two_when_ready(std::string picture) {
  return [picture = std::move(picture), from = uint64_t(0)](uint64_t f) mutable {
    if (from == 0 && title_ready()) {
      from = f;
      if (!picture.empty()) capture(picture);
    }
    return from == 0 ? kIdle : title_item_two(f, from);
  };
}

// Cross now and then while tamenu shows its idle page: its one link ends
// the run of screens.
Pad confirm_idle_page(uint64_t f) {
  return resident_is("tamenu") && lhu(kPageId) == kPageTitleIdle && f % 40 < 4 ? kCross : kIdle;
}

bool title_loop(std::string& why) {
  if (const char* e = power_on()) {
    why = e;
    return false;
  }
  struct Step {
    const char* resident;  // the executable the leg runs
    PadScript pad;
  };
  const Step steps[] = {
      {"boot", nullptr},
      {"taos", title_item_two_when_ready()},
      {"tamenu", confirm_idle_page},
      {"taos", title_item_two_when_ready()},
  };
  for (const Step& s : steps)
    if (leg(s.pad, 3000) != Leg::kSwitched) {
      why = std::string(s.resident) + " did not switch";
      return false;
    }
  return true;
}

Pad career_to_the_licence_test(uint64_t f) {
  constexpr uint32_t kOverwriteQuestion = 2, kSecondBox = 1;
  if (f % 40 >= 4) return kIdle;
  const bool on_no = resident_is("tamenu") && lw(kScreenRecord + kScreenHandler) == kCardHandler &&
                     lhu(kCardPage) == kOverwriteQuestion && lhu(kCardCursor) == kSecondBox;
  constexpr Pad kLeft = {{0x00, 0x41, 0x7F, 0xFF}};
  return on_no ? kLeft : kCross;
}

namespace {

// The oval of the disc's course archive as its maker laid it out (course
// units, 16 a position unit): an octagon round its centre whose road runs
// from the inner edge at radius 2,600,000 to the outer at 3,000,000 at each
// corner, straight between them; only the inner half of its width is road
// (surface kind 1), the outer half is of the kinds off the course. The race
// runs the way the angle grows.
constexpr double kOvalCentre = 0x400000 / 16.0, kInnerLane = (2800000 - 100000) / 16.0;
constexpr double kTurn = 4096, kCorner = 512;
constexpr double kPi = 3.14159265358979323846;

// The point of the inner lane's middle at angle `phi` (4,096 a turn): on the
// octagon's side between its two corners.
void lane_point(double phi, double& x, double& z) {
  const double k = std::floor(phi / kCorner), t = phi / kCorner - k;
  const double a0 = 2 * kPi * k * kCorner / kTurn, a1 = 2 * kPi * (k + 1) * kCorner / kTurn;
  x = kOvalCentre + kInnerLane * ((1 - t) * std::cos(a0) + t * std::cos(a1));
  z = kOvalCentre + kInnerLane * ((1 - t) * std::sin(a0) + t * std::sin(a1));
}

}  // namespace

double heading_error(double tx, double tz) {
  const uint32_t car = car_object(0);
  const double x = int32_t(lw(car + kObjPosition)), z = int32_t(lw(car + kObjPosition + 4));
  const double fx = int16_t(lhu(car + kObjAxisLong)), fz = int16_t(lhu(car + kObjAxisLong + 2));
  const double cross = fx * (tz - z) - fz * (tx - x), dot = fx * (tx - x) + fz * (tz - z);
  return std::atan2(cross, dot);
}

Pad steer_pad(double error, bool throttle) {
  // Cross held with left or right: full throttle while steering.
  constexpr Pad kCrossLeft = {{0x00, 0x41, 0x7F, 0xBF}}, kCrossRight = {{0x00, 0x41, 0xDF, 0xBF}};
  constexpr Pad kLeftOnly = {{0x00, 0x41, 0x7F, 0xFF}}, kRightOnly = {{0x00, 0x41, 0xDF, 0xFF}};
  // The steering the error asks for (the wheels' angle, 4,096 a turn),
  // reached by pressing left (more) or right (less) until it is there.
  constexpr double kGain = 700, kBand = 24;
  const double want = kGain * error, steer = int16_t(lhu(car_object(0) + kObjSteerAngle));
  if (steer < want - kBand) return throttle ? kCrossLeft : kLeftOnly;
  if (steer > want + kBand) return throttle ? kCrossRight : kRightOnly;
  return throttle ? kCross : kIdle;
}

Pad licence_drive(uint64_t f) {
  const bool going = resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0;
  if (!going || lbu(kLicenceOutcome) != 0) return f % 20 < 3 ? kCross : kIdle;
  const uint32_t car = car_object(0);
  const double x = int32_t(lw(car + kObjPosition)), z = int32_t(lw(car + kObjPosition + 4));
  const double phi = std::atan2(z - kOvalCentre, x - kOvalCentre) * kTurn / (2 * kPi);
  constexpr double kAhead = 160;
  double tx, tz;
  lane_point(phi + kAhead, tx, tz);
  const double error = heading_error(tx, tz);
  // A careful drive, as the road is only the lane's inner half (about 1.2 m
  // of room for the car's wheels) and the octagon's corners sharp: the
  // throttle only below about 6.3 m/s (4,096 a metre a second). The digital
  // steering turns the wheels slowly, so a faster car swings wide after a
  // corner; caps from 24,000 to 30,000 all keep the first licence's lap
  // clean (51-60 s), 32,000 leaves the course.
  constexpr int16_t kSlow = 6;
  constexpr int32_t kCareful = 26000;
  const bool steady = std::fabs(error) < 0.25 && int32_t(lw(car + kObjForwardSpeed)) < kCareful;
  return steer_pad(error, steady || int16_t(lhu(car + kObjSpeed)) < kSlow);
}

bool licence_result_panel() {
  return resident_is("tamain") && int16_t(lhu(kRaceState)) == int16_t(kStateResultPanel);
}

bool licence_run(std::string& why) {
  if (!title_loop(why)) return false;
  if (leg(career_to_the_licence_test, 3000) != Leg::kSwitched || resident() != "tamain") {
    why = "tamenu did not enter the licence test";
    return false;
  }
  const Leg drive = leg(
      [](uint64_t f) {
        if (licence_result_panel()) stop_leg();
        return licence_drive(f);
      },
      6000);
  if (drive != Leg::kStopped) {
    why = "the licence drive did not reach its result panel";
    return false;
  }
  return true;
}

}  // namespace game_run

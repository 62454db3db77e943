#include "tests/game/game_disc_run.h"

#include "enhance/autosave.h"
#include "render/ui_item.h"
#include "host/host_headless.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "runtime/spu.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/page_table.h"
#include "runtime/hook_calls.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/exec_switch_kit.h"
#include "tests/kit/guest_kit.h"

#include <cstring>
#include <utility>

namespace game_run {

namespace {

struct Run {
  Log log;
  uint64_t leg_start = 0, leg_limit = 0;
  PadScript pad = nullptr;
  bool limit_hit = false, stopped = false;
  std::function<void(uint64_t)> hook;
};
Run g_run;

void on_vblank() {
  ++g_run.log.frames;
  const uint64_t f = g_run.log.frames - g_run.leg_start;
  const Pad p = g_run.pad ? g_run.pad(f) : kIdle;
  headless_set_pad(0, p.bytes, 4);
  if (g_run.hook) g_run.hook(f);
  if (f >= g_run.leg_limit && g_exec_armed) {
    g_run.limit_hit = true;
    longjmp(g_exec_jmp, 2);
  }
}

void on_switch(const char* resident) { g_run.log.switches.push_back({resident, g_run.log.frames}); }

}  // namespace

bool begin(const Bytes& image, const std::string& dir) {
  guest_reset(KitReset::kAsMain);
  autosave_reset_for_tests();
  std::memset(spu_ram(), 0, kSpuRamSize);
  g_exec_armed = false;
  g_run = Run{};
  g_rt_services = runtime_default_services();
  g_rt_services.vblank = on_vblank;
  g_rt_services.exec_switched = on_switch;
  return taos_cd::open_disc(dir, cdtest::image_disc(image));
}

void end() {
  g_exec_armed = false;
  g_run.hook = nullptr;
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

Pad title_item_two(uint64_t f, uint64_t from) {
  if (f >= from && f < from + 2) return kDown;
  if (f >= from + 20 && f < from + 24) return kCross;
  return kIdle;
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
      {"taos", [](uint64_t f) { return title_item_two(f, 400); }},
      {"tamenu", confirm_idle_page},
      {"taos", [](uint64_t f) { return title_item_two(f, 200); }},
  };
  for (const Step& s : steps)
    if (leg(s.pad, 3000) != Leg::kSwitched) {
      why = std::string(s.resident) + " did not switch";
      return false;
    }
  return true;
}

}  // namespace game_run

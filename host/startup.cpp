#include "host/startup.h"
#include "launcher/launcher_services.h"
#include "runtime/bios.h"
#include "runtime/cdrom.h"
#include "runtime/cpu.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/gpu.h"
#include "runtime/host.h"
#include "runtime/log.h"
#include "runtime/mdec.h"
#include "runtime/mem.h"
#include "runtime/pgxp.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "runtime/timers.h"

#include "host/config.h"
#include "host/prepare.h"
#include "host/runtime_links.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBootSp = 0x801FFF00;
constexpr int kUpdateWaits = 125;
constexpr auto kUpdateWait = std::chrono::milliseconds(20);

const char* const kWrongDiscBox =
    "That disc image isn't Torvi Ancala (USA), KVUS-70813, the only release this recompilation "
    "runs. Pick that disc's .cue or .chd file.";
const char* const kNoDiscBox =
    "No disc image found.\n\nSet disc= under [game] in tarecomp.ini to the path of your Torvi "
    "Ancala (USA) .cue or .chd file, or put the disc folder next to tarecomp.exe.";

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The release check's hand-over, owned by main and the check thread together.
struct UpdateShare {
  std::atomic<bool> done{false};
  UpdateInfo info;
};

// The folder the program was started from, kept before the data folder
// becomes current: the disc search looks there.
std::string start_folder;

}  // namespace

const std::string& startup_folder() { return start_folder; }

bool launcher_wanted(bool asked, bool disc_ready, bool offered) {
  return (asked || !disc_ready || offered) && !managed_by_quillrun();
}

namespace {

// Steps 1 (data folder): makes every `--disc` value absolute against the
// starting folder before the data folder becomes current.
void settle_data_folder(int argc, char** argv) {
  static std::vector<std::string> absolute_discs;
  std::error_code cwd_ec;
  start_folder = fs::current_path(cwd_ec).string();
  std::string data;
  if (const char* env = std::getenv("QUILLRUN_DATA")) data = env;
  for (int i = 1; i + 1 < argc; ++i)
    if (is(argv[i], "--data")) data = argv[i + 1];
  if (data.empty()) return;
  absolute_discs.reserve(size_t(argc));
  for (int i = 1; i + 1 < argc; ++i) {
    if (!is(argv[i], "--disc") || !*argv[i + 1]) continue;
    std::error_code ec;
    fs::path p = fs::absolute(argv[i + 1], ec);
    if (ec) continue;
    absolute_discs.push_back(p.string());
    argv[i + 1] = absolute_discs.back().data();
  }
  std::error_code ec;
  fs::create_directories(data, ec);
  if (!ec) fs::current_path(data, ec);
  if (ec) std::fprintf(stderr, "cannot use data folder %s: %s\n", data.c_str(), ec.message().c_str());
}

// Step 4: the release check on its own thread, waited for 2.5 s at most.
bool release_offer(UpdateInfo& offer) {
  if (config_int("update.check", 1) == 0 || managed_by_quillrun()) return false;
  auto share = std::make_shared<UpdateShare>();
  std::string repo = update_repo();
  std::thread([share, repo] {
    UpdateInfo info = update_check(repo);
    share->info = info;
    share->done.store(true);
  }).detach();
  for (int i = 0; i < kUpdateWaits && !share->done.load(); ++i) std::this_thread::sleep_for(kUpdateWait);
  if (!share->done.load()) {
    rt_log(0, "update check: no answer in time");
    return false;
  }
  const UpdateInfo& info = share->info;
  if (!info.answered) {
    rt_log(0, "update check: %s", info.error.c_str());
    return false;
  }
  rt_log(0, "update check: latest %s, this %s", info.version.c_str(), app_version());
  if (!info.newer || update_skip_matches(info.version, config_str("update.skip", ""))) return false;
  offer = info;
  return true;
}

// Step 5: the options of this run, into the settings record. -1 to go on.
int apply_options(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (is(a, "--data") || is(a, "--disc")) {
      if (i + 1 >= argc) {
        usage();
        return 2;
      }
      if (is(a, "--disc")) g_cfg.disc = argv[i + 1];
      ++i;
    } else if (is(a, "--launcher") || is(a, "--no-launcher")) {
    } else if (is(a, "--preservation") || is(a, "--original-game")) {
      config_original_game(1);
    } else if (is(a, "--preservation-plus")) {
      config_original_game(2);
    } else if (is(a, "--original-ai")) {
      g_cfg.smart_ai = 0;
    } else if (is(a, "--original-handling")) {
      g_cfg.stable_braking = 0;
    } else if (is(a, "--no-extra-courses")) {
      g_cfg.arcade_extra_courses = 0;
    } else if (is(a, "--no-pgxp")) {
      g_cfg.pgxp = 0;
    } else if (is(a, "--no-filter")) {
      g_cfg.texture_filter = 0;
    } else if (is(a, "--no-widescreen")) {
      g_cfg.widescreen = 0;
    } else if (is(a, "--no-full-track")) {
      g_cfg.full_track = 0;
    } else if (is(a, "--no-full-detail-cars")) {
      g_cfg.full_detail_cars = 0;
    } else if (is(a, "--play-fmv")) {
      g_cfg.skip_intro = 0;
    } else if (is(a, "--skip-fmv")) {
      g_cfg.skip_intro = 1;
    } else {
      usage();
      return 2;
    }
  }
  return -1;
}

// Steps 1 to 11: everything before the game runs. -1 when the game is to be
// entered (g_exec filled), else the exit code. Its locals are gone before
// the top-level return point exists.
int prepare_run(int argc, char** argv) {
  host_connect_runtime();
  settle_data_folder(argc, argv);

  bool prepare = false;
  std::string prepare_disc;
  for (int i = 1; i < argc; ++i) {
    if (is(argv[i], "--prepare")) prepare = true;
    if (i + 1 < argc && is(argv[i], "--disc")) prepare_disc = argv[i + 1];
  }
  if (prepare) return run_prepare(prepare_disc);

  update_cleanup();
  config_load("tarecomp.ini");

  bool launcher_block = true, force = false;
  for (int i = 1; i < argc; ++i) {
    if (is(argv[i], "--disc") || is(argv[i], "--no-launcher")) launcher_block = false;
    if (is(argv[i], "--launcher")) force = true;
  }
  if (launcher_block) {
    bool ready = launcher_disc_ready();
    UpdateInfo offer;
    bool offered = release_offer(offer);
    if (launcher_wanted(force, ready, offered)) {
      if (!run_launcher("tarecomp.ini", offered ? &offer : nullptr)) return 0;
      config_load("tarecomp.ini");
    }
  }

  int code = apply_options(argc, argv);
  if (code >= 0) return code;

  if (g_cfg.disc.empty()) g_cfg.disc = find_disc(disc_search_roots(start_folder));
  if (g_cfg.disc.empty()) {
    usage();
    host_error_box(kNoDiscBox);
    return 2;
  }
  rt_log(0, "disc: %s", g_cfg.disc.c_str());
  if (!g_disc.open(g_cfg.disc)) {
    rt_log(0, "cannot open disc image %s", g_cfg.disc.c_str());
    std::string box = "The disc image can't be read:\n" + g_cfg.disc +
                      "\n\nPick your Torvi Ancala (USA) .cue file again (with its .bin beside "
                      "it), or its .chd.";
    host_error_box(box.c_str());
    return 2;
  }

  // The console at power-on, then the boot executable in its memory.
  mem_init();
  sched_init();
  uint32_t entry = 0, gp = 0, size = 0;
  const char* module = nullptr;
  if (const char* reason = load_boot_exe(entry, gp, size, module)) wrong_disc(reason);
  rt_log(0, "boot: %s, entry %08x (%x bytes)", module, entry, size);

  host_init(0);
  start_console();
  g_exec = {entry, gp, kBootSp, 1, 0};
  return -1;
}

}  // namespace

void start_console() {
  gpu_init();
  spu_init();
  cdrom_init();
  mdec_init();
  timers_init();
  bios_init();

  pgxp_set_ws_scale(g_cfg.widescreen ? 0.75 : 1.0);
  g_cpu.sr = 0x401;
  sched_in(EV_VBLANK, kFrameCycles);
}

void usage() {
  std::fputs(
      "usage: tarecomp --disc <game.cue|game.chd> [options]\n"
      "  --prepare             check the disc image and set up the data folder, then exit (Quillrun)\n"
      "  --launcher / --no-launcher   show / skip the startup window (disc image, updates)\n"
      "  --data DIR            keep settings, saves, screenshots and the log in DIR\n"
      "  --preservation        Preservation Mode: every enhancement off (also --original-game)\n"
      "  --preservation-plus   Preservation+: the original game; races keep 16:9, the whole track, PGXP\n"
      "  --original-ai / --original-handling   the game's own opponents / player-car handling\n"
      "  --no-widescreen --no-pgxp --no-filter\n",
      stderr);
}

void wrong_disc(const char* reason) {
  rt_log(0, "wrong disc: %s", reason);
  launcher_disc_rejected(g_cfg.disc);
  host_error_box(kWrongDiscBox);
  rt_log_close();
  std::exit(3);
}

int tarecomp_main(int argc, char** argv) {
  int code = prepare_run(argc, argv);
  if (code >= 0) return code;

  // Every executable switch comes back here (longjmp) with g_exec refilled.
  setjmp(g_exec_jmp);
  g_exec_armed = true;
  std::memset(g_cpu.r, 0, sizeof g_cpu.r);
  g_cpu.in_irq = 0;
  g_cpu.gp() = g_exec.gp;
  g_cpu.sp() = g_cpu.fp() = g_exec.sp;
  g_cpu.a0() = g_exec.a0;
  g_cpu.a1() = g_exec.a1;
  bios_on_exec();
  rt_log(0, "starting %08x", g_exec.entry);
  rt_call(&g_cpu, g_exec.entry);

  rt_log(0, "main returned");
  return 0;
}

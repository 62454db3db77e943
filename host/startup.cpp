#include "host/startup.h"
#include "launcher/launcher_services.h"
#include "launcher/news_env.h"
#include "runtime/bios.h"
#include "runtime/cdrom.h"
#include "runtime/cpu.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/file_replace.h"
#include "runtime/gpu.h"
#include "runtime/host.h"
#include "runtime/log.h"
#include "runtime/mdec.h"
#include "runtime/mem.h"
#include "runtime/pgxp.h"
#include "runtime/save_notice.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "runtime/timers.h"
#include "runtime/utf8_file.h"

#include "settings/config.h"
#include "host/prepare.h"
#include "host/run_lock.h"
#include "host/runtime_links.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
constexpr int kLockWaits = 100;
constexpr auto kLockWait = std::chrono::milliseconds(50);

// The data folder's boxes, one family: what failed, the folder and the
// system's reason, what it costs, and the same way out.
const char* const kUnwritableBox =
    "The data folder can't be written:\n%s\n(%s)\n\nSettings, saves and the log will not be kept. "
    "Start the game with --data and a folder you can write to, or make this one writable.";
const char* const kNoDataFolderBox =
    "The data folder can't be used:\n%s\n(%s)\n\nThe game can't start without it. "
    "Start the game with --data and a folder you can write to.";
// The folder is fine: another copy holds it.
const char* const kRunningBox =
    "The game is already running from this data folder:\n%s\n\nSwitch to its window, or start this copy "
    "with --data and another folder.";
// Made and removed again to learn whether the data folder takes files. A
// full disk still makes an empty file, and under wine takes a small write
// until it goes to the disk: the check writes a line all the way.
const char* const kWriteCheck = "tarecomp.write-check";
const char kWriteCheckText[] = "Torvi Ancala Enhanced checks that this folder takes files.\n";

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Options without a value, as the run applies them in step 5.
const char* const kFlags[] = {
    "--prepare",      "--launcher",      "--no-launcher",    "--preservation",        "--original-game",
    "--preservation-plus", "--original-ai", "--original-handling", "--no-extra-courses", "--no-pgxp",
    "--no-filter",    "--no-widescreen", "--no-full-track",  "--no-full-detail-cars", "--play-fmv",
    "--skip-fmv"};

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

// The data folder the environment names, as UTF-8 text. Windows' narrow
// environment is in the system's code page, where a user name with a letter
// beyond ASCII in the folder's path is not UTF-8: the wide one is read there.
std::string env_data_folder() {
#ifdef _WIN32
  const wchar_t* wide = _wgetenv(L"QUILLRUN_DATA");
  return wide ? rt_utf8(fs::path(wide)) : std::string();
#else
  const char* env = std::getenv("QUILLRUN_DATA");
  return env ? env : std::string();
#endif
}

// Steps 1 (data folder): makes every `--disc` value absolute against the
// starting folder before the data folder becomes current. False (the line
// written) when the data folder cannot be made or entered; the run must not
// go on in another folder then, where the player would not find the saves.
bool settle_data_folder(int argc, char** argv, std::string& folder, std::string& why) {
  static std::vector<std::string> absolute_discs;
  std::error_code cwd_ec;
  start_folder = rt_utf8(fs::current_path(cwd_ec));
  std::string data = env_data_folder();
  for (int i = 1; i + 1 < argc; ++i)
    if (is(argv[i], "--data")) data = argv[i + 1];
  if (data.empty()) return true;
  absolute_discs.reserve(size_t(argc));
  for (int i = 1; i + 1 < argc; ++i) {
    if (!is(argv[i], "--disc") || !*argv[i + 1]) continue;
    std::error_code ec;
    fs::path p = fs::absolute(rt_path(argv[i + 1]), ec);
    if (ec) continue;
    absolute_discs.push_back(rt_utf8(p));
    argv[i + 1] = absolute_discs.back().data();
  }
  std::error_code ec;
  fs::create_directories(rt_path(data), ec);
  if (!ec) fs::current_path(rt_path(data), ec);
  if (!ec) return true;
  folder = data;
  why = ec.message();
  std::fprintf(stderr, "cannot use data folder %s: %s\n", data.c_str(), why.c_str());
  return false;
}

// Whether the current folder takes files as the saves are written (a line
// written, flushed, put on the disk and renamed into place): empty, else the
// system's reason.
std::string write_check() {
  ReplaceResult r = file_replace(kWriteCheck, kWriteCheckText, sizeof kWriteCheckText - 1);
  std::error_code ec;
  if (r) fs::remove(kWriteCheck, ec);
  return r ? std::string() : r.why.empty() ? std::string("write error") : r.why;
}

// The data folder's lock, waited for a few seconds: a restart (after an
// update, or to apply a setting) starts the new copy while the old one is
// still ending. False when another copy still holds it.
bool take_run_lock(const std::string& folder) {
  for (int i = 0;; ++i) {
    if (run_lock_take(folder) != RunLock::kOtherCopy) return true;
    if (i == kLockWaits) return false;
    std::this_thread::sleep_for(kLockWait);
  }
}

// A settings file handed from another player may point at their machine: a
// disc image on a share, the news from another site. Said in the log, where
// a fault report shows it.
bool on_another_machine(const std::string& path) {
  if (path.size() < 3 || (path[0] != '\\' && path[0] != '/') || (path[1] != '\\' && path[1] != '/')) return false;
  // "\\?\C:\..." and "\\.\..." name this machine's own paths and devices.
  return !((path[2] == '?' || path[2] == '.') && (path.size() == 3 || path[3] == '\\' || path[3] == '/'));
}

std::string url_host(const std::string& url) {
  size_t at = url.find("://");
  at = at == std::string::npos ? 0 : at + 3;
  std::string host = url.substr(at, url.find_first_of("/?#", at) - at);
  host.erase(0, host.rfind('@') + 1);
  host = host.substr(0, host.find(':'));
  for (char& c : host) c = char(std::tolower(uint8_t(c)));
  return host;
}

void log_other_machines() {
  const std::string& disc = g_cfg.disc;  // the settings' own, before the command line's
  if (on_another_machine(disc)) rt_log(0, "settings: the disc image is on another machine: %s", disc.c_str());
  const std::string news = config_str("news.url", "");
  if (!news.empty() && url_host(news) != url_host(kNewsDefaultBase))
    rt_log(0, "settings: the news comes from another site: %s", news.c_str());
}

// What writes of player files killed part-way left, in every folder the
// program writes them in (the settings file and the card clear their own at
// their load as well).
void clear_killed_writes() {
  for (const std::string& folder : {std::string("."), g_cfg.save_dir, std::string("cache"),
                                    std::string("cache/news_img"), std::string("screenshots")})
    file_replace_clear_folder(folder);
}

// Said with every box about the disc image: where to pick another. The
// build without a window has no launcher to open.
std::string where_to_pick() {
  return launcher_has_window()
             ? "\n\nStart tarecomp with --launcher to choose it, or set disc= under [game] in tarecomp.ini."
             : "\n\nStart tarecomp with --disc and the image's path, or set disc= under [game] in tarecomp.ini.";
}

std::string no_disc_box() {
  return std::string("No disc image found.\n\nPut your Torvi Ancala (USA) .cue file (with its .bin beside it) "
                     "or its .chd in a folder next to ") +
         (launcher_has_window() ? "tarecomp.exe" : "the program") + "." + where_to_pick();
}

std::string formatted(const char* format, const std::string& a, const std::string& b) {
  std::vector<char> buf(std::strlen(format) + a.size() + b.size() + 1);
  std::snprintf(buf.data(), buf.size(), format, a.c_str(), b.c_str());
  return buf.data();
}

// The log's first line: which build ran, when, and on what command line.
void log_run_header(int argc, char** argv) {
  rt_log_rotate();
  char when[32] = "";
  std::time_t now = std::time(nullptr);
  if (const std::tm* t = std::localtime(&now)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", t);
  std::string line;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    bool quote = a.empty() || a.find_first_of(" \t") != std::string::npos;
    if (i) line += ' ';
    if (quote) line += '"';
    line += a;
    if (quote) line += '"';
  }
  rt_log(0, "Torvi Ancala Enhanced %s, %s, command line: %s", app_version(), when, line.c_str());
}

std::string version_text() { return std::string("Torvi Ancala Enhanced ") + app_version() + "\n"; }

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

// Step 5: the options of this run, into the settings record (the disc only
// when `take_disc`). -1 to go on.
int apply_options(int argc, char** argv, bool take_disc) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (is(a, "--data") || is(a, "--disc")) {
      if (i + 1 >= argc) {
        usage();
        return 2;
      }
      if (is(a, "--disc") && take_disc) g_cfg.disc = argv[i + 1];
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

  // The options are read before anything else happens, so that a mistyped
  // one touches no file and makes no request: --prepare's too, since a
  // misspelt --data would set up a folder the player never asked for.
  std::string problem = options_problem(argc, argv);
  if (problem == "help" || problem == "version") {
    host_show_text(problem == "help" ? usage_text() : version_text().c_str(), false);
    return 0;
  }
  if (!problem.empty()) {
    host_show_text((problem + "\n" + usage_text()).c_str(), true);
    return 2;
  }

  bool prepare = false;
  for (int i = 1; i < argc; ++i) prepare = prepare || is(argv[i], "--prepare");
  std::string folder, why;
  if (!settle_data_folder(argc, argv, folder, why)) {
    // The preparation protocol's code for a data folder that cannot be written.
    if (prepare) return 1;
    host_error_box(formatted(kNoDataFolderBox, folder, why).c_str());
    return 2;
  }
  // Every path on the command line counts from the folder the command was
  // typed in: the disc is read once the data folder has made it absolute.
  const char* given_disc = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (is(argv[i], "--disc")) given_disc = argv[i + 1];
  if (prepare) return run_prepare(given_disc ? given_disc : "");

  // Held before anything is written: a second copy writes nothing, not even the log.
  std::error_code here_ec;
  std::string data_folder = rt_utf8(fs::current_path(here_ec));
  if (!take_run_lock(data_folder)) {
    std::fprintf(stderr, "the game is already running from %s\n", data_folder.c_str());
    host_error_box(formatted(kRunningBox, data_folder, "").c_str());
    return 2;
  }

  std::string unwritable = write_check();
  log_run_header(argc, argv);
  if (!unwritable.empty()) {
    std::error_code ec;
    std::string here = rt_utf8(fs::current_path(ec));
    rt_log(0, "data folder %s cannot be written: %s", here.c_str(), unwritable.c_str());
    host_error_box(formatted(kUnwritableBox, here, unwritable).c_str());
    rt_player_files_said();
  }

  update_cleanup();
  config_load("tarecomp.ini");
  clear_killed_writes();
  log_other_machines();

  bool launcher_block = true, force = false;
  for (int i = 1; i < argc; ++i) {
    if (is(argv[i], "--disc") || is(argv[i], "--no-launcher")) launcher_block = false;
    if (is(argv[i], "--launcher")) force = true;
  }
  // --launcher opens the window even beside --disc, with that image chosen
  // (for this run only: Play saves it).
  bool chosen_in_window = false;
  if (launcher_block || force) {
    if (given_disc && *given_disc) config_set_mem("game.disc", given_disc);
    bool ready = launcher_disc_ready();
    UpdateInfo offer;
    bool offered = release_offer(offer);
    if (launcher_wanted(force, ready, offered)) {
      if (!run_launcher("tarecomp.ini", offered ? &offer : nullptr)) return 0;
      config_load("tarecomp.ini");
      // The window's Play saved the image it shows; the build without a
      // window plays the one it was given.
      chosen_in_window = launcher_has_window();
    }
  }

  int code = apply_options(argc, argv, !chosen_in_window);
  if (code >= 0) return code;

  // Where the image came from decides how a missing one is named.
  bool from_settings = !g_cfg.disc.empty() && !(given_disc && !chosen_in_window);

  if (g_cfg.disc.empty()) g_cfg.disc = find_disc(disc_search_roots(start_folder));
  if (g_cfg.disc.empty()) {
    usage();
    host_error_box(no_disc_box().c_str());
    return 2;
  }
  rt_log(0, "disc: %s", g_cfg.disc.c_str());
  if (!g_disc.open(g_cfg.disc)) {
    rt_log(0, "cannot open disc image %s", g_cfg.disc.c_str());
    // The preparation's own words for the fault where they say more (a .bin
    // named, an .iso said to be one), and where to pick the image. "Isn't
    // there any more" only of an image that was: the settings' own.
    std::error_code ec;
    bool missing = !fs::is_regular_file(rt_path(g_cfg.disc), ec);
    std::string why = missing ? std::string() : prepare_image_problem(g_cfg.disc);
    if (why.empty()) why = "Pick your Torvi Ancala (USA) .cue file again (with its .bin beside it), or its .chd.";
    std::string box = (missing && from_settings ? std::string(kDiscGone) + "\n"
                                                : std::string("The disc image can't be read:\n")) +
                      g_cfg.disc + "\n\n" + why + where_to_pick();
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

std::string options_problem(int argc, char** argv) {
  // A question about the program is answered whatever stands beside it.
  for (int i = 1; i < argc; ++i) {
    if (is(argv[i], "--help") || is(argv[i], "-h")) return "help";
    if (is(argv[i], "--version")) return "version";
    if ((is(argv[i], "--data") || is(argv[i], "--disc")) && i + 1 < argc) ++i;
  }
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (is(a, "--data") || is(a, "--disc")) {
      if (i + 1 >= argc) return std::string(a) + " needs a value";
      ++i;
      continue;
    }
    bool known = false;
    for (const char* f : kFlags) known = known || is(a, f);
    if (!known) return std::string("unknown option: ") + a;
  }
  return {};
}

void usage() { std::fputs(usage_text(), stderr); }

const char* usage_text() {
  return
      "usage: tarecomp [--disc <game.cue|game.chd>] [options]   (without --disc: the launcher window opens)\n"
      "  --prepare             check the disc image and set up the data folder ahead of play, then exit\n"
      "  --launcher / --no-launcher   show / skip the startup window (disc image, updates)\n"
      "  --data DIR            keep settings, saves, screenshots and the log in DIR\n"
      "  --preservation        Preservation Mode: every enhancement off (also --original-game)\n"
      "  --preservation-plus   Preservation+: the original game; races keep 16:9, the whole track,\n"
      "                        geometry correction\n"
      "  --original-ai / --original-handling   the game's own opponents / player-car handling\n"
      "  --no-widescreen --no-pgxp --no-filter   16:9 / geometry correction / smooth textures off\n"
      "  --no-extra-courses --no-full-track --no-full-detail-cars   extra arcade courses / whole track /\n"
      "                        full-detail cars off\n"
      "  --play-fmv / --skip-fmv   play / skip the start-up movie\n"
      "  --help (-h) / --version   this text / the version, then exit\n"
      "In tarecomp.ini: check=0 under [update] stops the release check at start; enabled=0 under [news]\n"
      "stops the HD title screen fetching the news and its pictures.\n";
}

void wrong_disc(const char* reason) {
  rt_log(0, "wrong disc: %s", reason);
  launcher_disc_rejected(g_cfg.disc);
  std::string box = std::string(kDiscNotTheGame) + "\n" + g_cfg.disc + "\n\n" + kDiscOnlyRelease + where_to_pick();
  host_error_box(box.c_str());
  rt_log_close();
  std::exit(3);
}

int tarecomp_main(int argc, char** argv) {
  int code = prepare_run(argc, argv);
  if (code >= 0) return code;

  // Every executable switch comes back here (longjmp) with g_exec refilled.
  setjmp(g_exec_jmp);
  g_exec_armed = true;
  exec_enter();

  rt_log(0, "main returned");
  return 0;
}

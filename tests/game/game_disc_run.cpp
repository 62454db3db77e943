#include "tests/game/game_disc_run.h"

#include "enhance/autosave.h"
#include "formats/image_decode.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race_cells.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/page_table.h"
#include "host/host_headless.h"
#include "host/input.h"
#include "host/runtime_links.h"
#include "render/draw_device.h"
#include "render/render_d3d11.h"
#include "render/render_host.h"
#include "render/ui_item.h"
#include "runtime/cdrom.h"
#include "runtime/cpu.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/hook_calls.h"
#include "runtime/card_writer.h"
#include "runtime/memcard.h"
#include "runtime/mem.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "runtime/spu.h"
#include "settings/config.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/exec_switch_kit.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <utility>

namespace game_run {

namespace {

Drawn g_drawn;

// The device under the renderer of a run, as the window's device draws a
// frame: the game's picture into the viewport the renderer places it in,
// then the overlay drawer's triangles over it (the HD front end, the HD race
// HUD, the notices). It keeps the last presented frame's draws and
// rasterises them only when a stage asks for the frame (composed()), so the
// run pays for a picture only where it takes one. The supersampled layer is
// there, as on a GPU; the HD art and the VRAM-shaped target draw nothing
// (the game's picture is the software renderer's video memory).
class ComposeDevice final : public DrawDevice {
 public:
  struct Atlas {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
  };
  // One draw of the output in its order: the game's picture into `vp`, or
  // overlay triangles with their atlas.
  struct Op {
    bool picture = false;
    Viewport vp{};
    std::vector<OvVtx> v;
    const Atlas* atlas = nullptr;
  };

  void upload_vram(const Rect&, const uint16_t*) override {}
  void draw(const std::vector<HwVtx>&, const std::vector<DrawCall>&, bool, HdImage) override {}
  void copy_target(int, int, int, int, int, int) override {}
  bool copy_layer(int, int, int, int, int, int) override { return true; }
  void resize(int w, int h) override { out_w = w, out_h = h; }
  bool layer_create(int, int) override { return true; }
  HdImage white() override { return this; }
  HdImage overlay_atlas(int w, int h) override {
    atlases.push_back(std::make_unique<Atlas>());
    atlases.back()->w = w, atlases.back()->h = h;
    atlases.back()->px.assign(size_t(w) * size_t(h), 0);
    return atlases.back().get();
  }
  void overlay_atlas_upload(HdImage atlas, const uint8_t* px, int pitch) override {
    Atlas* a = find(atlas);
    if (!a || !px) return;
    for (int y = 0; y < a->h; ++y)
      std::memcpy(&a->px[size_t(y) * size_t(a->w)], px + size_t(y) * size_t(pitch), size_t(a->w));
  }
  bool overlay_program() override { return true; }
  void begin_output() override { building.clear(); }
  void draw_picture(const PresentConsts&, const Viewport& vp, PictureSource src, int) override {
    if (src != PictureSource::kTarget) return;
    Op op;
    op.picture = true, op.vp = vp;
    building.push_back(std::move(op));
  }
  bool overlay_draw(const OvVtx* v, int n, HdImage atlas, int, int) override {
    Op op;
    op.v.assign(v, v + n);
    op.atlas = find(atlas);
    building.push_back(std::move(op));
    return true;
  }
  void present_output() override {
    ++g_drawn.composed;
    shown.swap(building);
    building.clear();
    any_shown = true;
  }

  // The last presented frame: the displayed picture scaled into each
  // picture draw's viewport (nearest pixel), the overlay triangles over it
  // as the overlay program blends them.
  RasterFrame composed(bool overlays) const {
    if (!any_shown) return {};
    RasterFrame f(out_w, out_h);
    int pw = 0, ph = 0;
    const std::vector<uint8_t> pic = displayed(pw, ph);
    for (const Op& op : shown) {
      if (op.picture) {
        if (pic.empty()) continue;
        const int x0 = std::max(0, int(std::lround(op.vp.x))), y0 = std::max(0, int(std::lround(op.vp.y)));
        const int x1 = std::min(f.w, int(std::lround(op.vp.x + op.vp.w)));
        const int y1 = std::min(f.h, int(std::lround(op.vp.y + op.vp.h)));
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) {
            const int sx = std::min(pw - 1, int((x + 0.5f - op.vp.x) * float(pw) / op.vp.w));
            const int sy = std::min(ph - 1, int((y + 0.5f - op.vp.y) * float(ph) / op.vp.h));
            const uint8_t* c = &pic[(size_t(sy) * size_t(pw) + size_t(sx)) * 4];
            f.px[size_t(y) * size_t(f.w) + size_t(x)] = 0xFF000000u | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
          }
      } else if (overlays) {
        RasterAtlas atlas;
        if (op.atlas) atlas = {op.atlas->w, op.atlas->h, op.atlas->px.data()};
        overlay_raster(f, op.v.data(), int(op.v.size()), atlas);
      }
    }
    return f;
  }

  int out_w = 1280, out_h = 720;

 private:
  Atlas* find(HdImage image) {
    for (auto& a : atlases)
      if (a.get() == image) return a.get();
    return nullptr;
  }
  std::vector<std::unique_ptr<Atlas>> atlases;
  std::vector<Op> building, shown;
  bool any_shown = false;
};

// The records the run puts its own in place of, put back at its end.
struct Kept {
  bool held = false;
  RuntimeServices rt;
  RenderHostServices render;
  FrontendHostServices fe;
  EnhanceHostServices enhance;
  LauncherHostServices launcher;
  Renderer* renderer = nullptr;
};
Kept g_kept;

// The host's answers the run chains behind.
void (*g_host_vblank)() = nullptr;
bool (*g_host_fe_build)(std::vector<FeOp>&, int, int) = nullptr;
bool (*g_host_hud_build)(std::vector<UiItem>&, const HudOverlay&, float, float, float, float, int) = nullptr;

// The renderer of the run: the GPU renderer's composition over the software
// renderer, on the device above.
ComposeDevice* g_device = nullptr;
Renderer* g_composer = nullptr;

// The texts of the front end's last build, for the stage taken next.
std::vector<StageText> g_fe_texts;

// The run's renderer let go, the one before it (the kit's) back in place.
void drop_composer() {
  if (!g_composer) return;
  if (g_renderer == g_composer) g_renderer = g_kept.renderer;
  if (ScaledRenderer* r = d3d11_renderer(); r && r == g_composer) delete r->soft;
  delete g_composer;
  delete g_device;
  g_composer = nullptr, g_device = nullptr;
  d3d11_forget_for_tests();
}

// A new renderer of the run, its video memory zero as at power-on.
void new_composer() {
  drop_composer();
  g_device = new ComposeDevice();
  g_composer = d3d11_renderer_create(g_device, nullptr, 1280, 720);
  g_renderer = g_composer;
  g_last_display = {};
  g_fe_texts.clear();
}

bool counted_fe_build(std::vector<FeOp>& ops, int w, int h) {
  const bool built = g_host_fe_build(ops, w, h);
  g_fe_texts.clear();
  if (built) {
    ++g_drawn.front_end;
    g_drawn.front_end_frame = g_drawn.composed;
    g_drawn.front_end_screen = g_render_host.fe_screen();
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText && !it.text.empty())
          g_fe_texts.push_back({std::string(it.text.str()), it.x0, it.y0, it.size, it.mode < 0 ? -1 : it.mode > 0, it.colour});
  }
  return built;
}

bool counted_hud_build(std::vector<UiItem>& items, const HudOverlay& ov, float x, float y, float w, float h,
                       int style) {
  const bool built = g_host_hud_build(items, ov, x, y, w, h, style);
  if (built) {
    ++g_drawn.hud;
    g_drawn.hud_frame = g_drawn.composed;
  }
  return built;
}

struct Run {
  Log log;
  uint64_t leg_start = 0, leg_limit = 0;
  PadScript pad = nullptr;
  bool limit_hit = false, stopped = false;
  // The last leg ended at a switch: RAM is as the switch left it.
  bool at_switch = false;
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
  // Or the disc's cue sheet, where a disc is opened as it lies.
  std::string cue;
};
Run g_run;
// Where the stages' composed frames are written.
std::string g_pictures = "composed_";

// The fault lines of logs a reset began afresh within the runs since the
// last end(), and whether a run is going (its log the run's own).
std::vector<std::string> g_earlier_faults;
bool g_running = false;

// What the log file holds now.
std::string log_text() {
  std::FILE* f = std::fopen("tarecomp.log", "rb");
  if (!f) return {};
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

// The fault lines of the log as it is now.
std::vector<std::string> current_faults() {
  std::vector<std::string> faults;
  const std::string text = log_text();
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // A debug print of an empty format (one of "\n" ends in an empty line).
    if (line == "[printf] " && text.compare(end, 2, "\n\n") != 0)
      faults.push_back("a debug print's format is empty: " + line);
    if (log_line_is_fault(line)) faults.push_back(std::move(line));
    at = end + 1;
  }
  return faults;
}

// The log's fault lines kept before a reset begins it afresh.
void keep_faults() {
  if (!g_running) return;
  for (std::string& l : current_faults()) g_earlier_faults.push_back(std::move(l));
}

constexpr uint8_t kAnalogueId = 0x73;

void (*g_every_frame)(uint64_t) = nullptr;
void (*g_leg_edges)(bool) = nullptr;

void on_vblank() {
  if (g_every_frame) g_every_frame(g_run.log.frames + 1);
  // The host's own work of the frame first (the front end's, the custom
  // race's), as the program does it; the run's pad and count behind it.
  if (g_host_vblank) g_host_vblank();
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
  // The HD front end with no screen decided and nothing built yet.
  fe_screen_reset();
  fe_build_reset();
  program_switched("boot");
}

}  // namespace

namespace {

// The program's own start-up of what lies above the run time: the host's
// services records in force (host_connect_runtime), the settings file as a
// first run writes it (every setting at its default), the renderer the
// window makes (the GPU renderer's composition, here over a device that
// keeps nothing), with the run's pad, count and switch log chained behind
// the host's answers.
int g_mode = 0;
constexpr char kNoNewsSettings[] = "[news]\nenabled=0\n";

void start_run(int original_game, bool keep_settings = false) {
  if (!g_kept.held) {
    g_kept = {true, g_rt_services, g_render_host, g_fe_host, g_enhance_host, g_launcher_host, g_renderer};
  }
  drop_composer();
  keep_faults();
  guest_reset(KitReset::kAsMain);
  g_running = true;
  g_kept.renderer = g_renderer;  // the kit's, as the reset left it
  // A run resumed from a state goes on with the settings file it left.
  // Else every setting at its default but the title screen's news, which a
  // run never fetches: a test does not reach for the network. The settings
  // file says so as a player's would ([news] enabled=0).
  if (!keep_settings) {
    std::remove("tarecomp.ini");
    if (std::FILE* ini = std::fopen("tarecomp.ini", "wb")) {
      std::fputs(kNoNewsSettings, ini);
      std::fclose(ini);
    }
  }
  config_load("tarecomp.ini");
  g_mode = original_game;
  if (original_game != 0) config_original_game(original_game);
  program_start();
  std::memset(spu_ram(), 0, kSpuRamSize);
  g_exec_armed = false;
  g_run = Run{};
  g_drawn = Drawn{};
  host_connect_runtime();
  g_host_vblank = g_rt_services.vblank;
  g_rt_services.vblank = on_vblank;
  g_rt_services.exec_switched = on_switch;
  g_host_fe_build = g_render_host.fe_build;
  g_render_host.fe_build = counted_fe_build;
  g_host_hud_build = g_render_host.hud_build;
  g_render_host.hud_build = counted_hud_build;
  new_composer();
}

bool open_run_disc() {
  if (g_run.cue.empty()) return taos_cd::open_disc(g_run.dir, g_run.disc);
  g_disc.close();
  return g_disc.open(g_run.cue);
}

}  // namespace

bool begin(const Bytes& image, const std::string& dir, int original_game) {
  start_run(original_game);
  g_run.disc = cdtest::image_disc(image);
  g_run.dir = dir;
  return open_run_disc();
}

bool begin(const std::string& cue, int original_game) {
  start_run(original_game);
  g_run.cue = cue;
  return open_run_disc();
}

void power_cycle() {
  g_exec_armed = false;
  g_run.stopped = false;
  drop_composer();
  keep_faults();
  guest_reset(KitReset::kAsMain);
  g_kept.renderer = g_renderer;
  new_composer();
  program_start();
  std::memset(spu_ram(), 0, kSpuRamSize);
  open_run_disc();
}

void end() {
  // The card's last write has landed: a caller may remove or read its file.
  mc_wait_writer_for_tests();
  g_running = false;
  g_earlier_faults.clear();
  g_exec_armed = false;
  g_run.hook = nullptr;
  g_run.disc = {};
  headless_set_pad(0, nullptr, -1);
  if (g_kept.held) {
    g_rt_services = g_kept.rt;
    g_render_host = g_kept.render;
    g_fe_host = g_kept.fe;
    g_enhance_host = g_kept.enhance;
    g_launcher_host = g_kept.launcher;
    drop_composer();
    g_renderer = g_kept.renderer;
    g_kept = Kept{};
  }
  g_host_vblank = nullptr;
  config_reset_for_tests();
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
  g_run.at_switch = false;
  if (g_leg_edges) g_leg_edges(true);
  const bool switched = reaches_switch([] { exec_enter(); });
  if (g_leg_edges) g_leg_edges(false);
  g_run.pad = nullptr;
  if (g_run.limit_hit) return Leg::kLimit;
  if (g_run.stopped) return Leg::kStopped;
  g_run.at_switch = switched;
  return switched ? Leg::kSwitched : Leg::kCameBack;
}

bool log_line_is_fault(const std::string& line) {
  // And any line of the news reader: a run never fetches the news.
  static const char* const kSays[] = {"break at", "FATAL",       "not found",   "not loaded",
                                      "left out", "missing",     "no setting",  "no clip",
                                      "not in its", "not in the", "did not load", "past its",
                                      "news: "};
  for (const char* s : kSays)
    if (line.find(s) != std::string::npos) return true;
  return false;
}

namespace {

bool said_in(const std::string& line, const std::vector<std::string>& parts) {
  return std::any_of(parts.begin(), parts.end(), [&line](const std::string& p) { return line.find(p) != std::string::npos; });
}

}  // namespace

std::vector<std::string> log_faults(const std::vector<std::string>& expected) {
  std::vector<std::string> all = g_earlier_faults, faults;
  if (g_running)
    for (std::string& l : current_faults()) all.push_back(std::move(l));
  for (std::string& l : all)
    if (!said_in(l, expected)) faults.push_back(std::move(l));
  return faults;
}

namespace {

// The state file: its mark, then the program's mode, the executable to
// enter, the frames and the switches, then main RAM, sound RAM, the
// scratchpad, the settings file and the card image, each as its length and
// its bytes.
constexpr char kStateMark[8] = {'T', 'A', 'C', 'H', 'A', 'I', 'N', 1};
// Far past any settings file the program writes: a longer one is a damaged
// state.
constexpr uint32_t kMostSettings = 1u << 20;

std::string file_bytes(const std::string& path, bool& read) {
  std::string text;
  read = false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  read = !std::ferror(f);
  std::fclose(f);
  return text;
}

// `bytes` to `path` through a temporary renamed over it.
bool write_whole(const std::string& path, const std::string& bytes, std::string& why) {
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    why = "cannot write " + temp;
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (written && closed) std::filesystem::rename(temp, path, ec);
  if (!written || !closed || ec) {
    std::filesystem::remove(temp, ec);
    why = "cannot write " + path;
    return false;
  }
  return true;
}

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}
void put_block(std::string& out, const void* p, size_t n) {
  put32(out, uint32_t(n));
  out.append(static_cast<const char*>(p), n);
}

// A reader of the state file that stops at its end.
struct StateReader {
  const std::string& s;
  size_t at = 0;
  bool ok = true;
  uint32_t u32() {
    if (s.size() - at < 4) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + i])) << (8 * i);
    at += 4;
    return v;
  }
  // A block of at most `most` bytes (exactly `most` when `exact`).
  std::string block(uint32_t most, bool exact) {
    const uint32_t n = u32();
    if (!ok || n > most || (exact && n != most) || s.size() - at < n) {
      ok = false;
      return {};
    }
    std::string b = s.substr(at, n);
    at += n;
    return b;
  }
};

}  // namespace

int mode() { return g_mode; }

bool save_state(const std::string& file, std::string& why) {
  why.clear();
  if (!g_run.at_switch) {
    why = "the last leg did not end at a switch";
    return false;
  }
  mc_flush();
  bool read = false;
  const std::string settings = file_bytes("tarecomp.ini", read);
  if (!read) {
    why = "the settings file cannot be read";
    return false;
  }
  // The card as the run time holds it, which the flush has put in its file.
  const std::string card_image(reinterpret_cast<const char*>(mc_image()), kCardSize);
  std::string out(kStateMark, sizeof kStateMark);
  put32(out, uint32_t(g_mode));
  for (uint32_t v : {g_exec.entry, g_exec.gp, g_exec.sp, g_exec.a0, g_exec.a1}) put32(out, v);
  put32(out, uint32_t(g_run.log.frames)), put32(out, uint32_t(g_run.log.frames >> 32));
  put32(out, uint32_t(g_run.log.switches.size()));
  for (const Switch& sw : g_run.log.switches) {
    put_block(out, sw.resident.data(), sw.resident.size());
    put32(out, uint32_t(sw.frame)), put32(out, uint32_t(sw.frame >> 32));
  }
  put_block(out, g_ram, kRamSize);
  put_block(out, spu_ram(), kSpuRamSize);
  put_block(out, g_scratch, kScratchSize);
  put_block(out, settings.data(), settings.size());
  put_block(out, card_image.data(), card_image.size());
  return write_whole(file, out, why);
}

bool resume(const std::string& cue, const std::string& file, const std::string& card, std::string& why) {
  why.clear();
  bool read = false;
  const std::string s = file_bytes(file, read);
  StateReader r{s};
  if (!read) {
    why = "no state file " + file;
  } else if (s.compare(0, sizeof kStateMark, kStateMark, sizeof kStateMark) != 0) {
    why = file + " is not a state of a run";
    r.ok = false;
  } else {
    r.at = sizeof kStateMark;
  }
  const int original_game = int(r.u32());
  ExecEntry exec{};
  for (uint32_t* v : {&exec.entry, &exec.gp, &exec.sp, &exec.a0, &exec.a1}) *v = r.u32();
  Log log;
  log.frames = r.u32();
  log.frames |= uint64_t(r.u32()) << 32;
  const uint32_t switches = r.u32();
  constexpr uint32_t kMostSwitches = 4096, kMostName = 64;
  if (switches > kMostSwitches) r.ok = false;
  for (uint32_t i = 0; r.ok && i < switches; ++i) {
    Switch sw;
    sw.resident = r.block(kMostName, false);
    sw.frame = r.u32();
    sw.frame |= uint64_t(r.u32()) << 32;
    log.switches.push_back(std::move(sw));
  }
  const std::string ram = r.block(kRamSize, true), sound = r.block(kSpuRamSize, true);
  const std::string scratch = r.block(kScratchSize, true), settings = r.block(kMostSettings, false);
  const std::string card_image = r.block(kCardSize, true);
  if (read && why.empty() && (!r.ok || original_game < 0 || original_game > 2)) why = file + " is cut short or damaged";
  if (!why.empty()) {
    start_run(0);
    return false;
  }
  if (!write_whole("tarecomp.ini", settings, why)) {
    start_run(0);
    return false;
  }
  start_run(original_game, true);
  g_run.cue = cue;
  if (!open_run_disc()) {
    why = "the disc " + cue + " does not open";
    return false;
  }
  if (!write_whole(card, card_image, why)) return false;
  mc_init(card);
  std::memcpy(g_ram, ram.data(), kRamSize);
  std::memcpy(spu_ram(), sound.data(), kSpuRamSize);
  std::memcpy(g_scratch, scratch.data(), kScratchSize);
  dispatch_select();
  g_exec = exec;
  g_run.log = std::move(log);
  program_switched(resident().c_str());
  return true;
}

const Log& log() { return g_run.log; }
const Drawn& drawn() { return g_drawn; }

std::string resident() {
  return g_run.log.switches.empty() ? "boot" : g_run.log.switches.back().resident;
}

void on_frame(std::function<void(uint64_t)> hook) { g_run.hook = std::move(hook); }
void on_every_frame(void (*observer)(uint64_t)) { g_every_frame = observer; }
void on_leg_edges(void (*observer)(bool)) { g_leg_edges = observer; }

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

RasterFrame composed(bool overlays) { return g_device ? g_device->composed(overlays) : RasterFrame(); }

void pictures_as(const std::string& start) { g_pictures = start; }

void capture(const std::string& name) {
  Stage s;
  s.name = name;
  int w = 0, h = 0;
  s.rgba = displayed(w, h);
  char file[80];
  std::snprintf(file, sizeof file, "stage_%02zu_%s.png", g_run.stages.size(), name.c_str());
  if (!s.rgba.empty()) image_encode_png(file, s.rgba, w, h);
  s.frame = composed();
  s.picture = composed(false);
  s.texts = g_fe_texts;
  std::snprintf(file, sizeof file, "%02zu_%s.png", g_run.stages.size(), name.c_str());
  if (!s.frame.px.empty()) raster_write_png(g_pictures + file, s.frame);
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

bool first_licence_test_press(Pad& press) {
  constexpr uint32_t kFirstList = 9;
  if (!resident_is("tamenu") || lhu(kPageId) != kFirstList || lw(kScreenRecord + kScreenHandler) != kFirstHandler)
    return false;
  press = lw(kPointerGlide) != 0 ? kIdle : lw(kPointerCurrent) != 0 ? kUp : kCross;
  return true;
}

Pad career_to_the_licence_test(uint64_t f) {
  constexpr uint32_t kOverwriteQuestion = 2, kSecondBox = 1;
  if (f % 40 >= 4) return kIdle;
  if (Pad press; first_licence_test_press(press)) return press;
  const bool on_no = resident_is("tamenu") && lw(kScreenRecord + kScreenHandler) == kCardHandler &&
                     lhu(kCardPage) == kOverwriteQuestion && lhu(kCardCursor) == kSecondBox;
  constexpr Pad kLeft = {{0x00, 0x41, 0x7F, 0xFF}};
  return on_no ? kLeft : kCross;
}

namespace {

// The oval of the disc's course archive as its maker laid it out (course
// units, 16 a position unit): an octagon round its centre whose road runs
// from the inner wall at radius 2,600,000 to the outer at 3,000,000 at each
// corner, straight between them. The race runs the way the angle grows.
constexpr double kOvalCentre = 0x400000 / 16.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMetre = 4096, kTurn = 4096;
constexpr int kSides = 8;

// The drive's line and pace, found by driving the oval: the corners' arcs
// as wide as the octagon lets them be, so that they meet in a circle round
// the centre, of 41 m: midway between the inner wall's corners (39.7 m) and
// the outer wall's sides (42.3 m), where the lane narrows it, 1.3 m from
// each, room for half the body's 1.8 m. (An octagon with 25 m arcs held the
// car to 8 m/s in them, and its lap took over twice as long.) 24 m/s round it;
// on a line with straights, faster between the arcs, at most 24 m/s, braking
// at 4 m/s^2 for the next arc. On the grid and below 6 m/s full throttle.
// The wheels are steered at the line's heading against the way the car
// travels, plus the angle that closes the distance off the line in about a
// second, plus the arc's own (the front axle's point against the line).
constexpr double kCircle = 41 * kMetre, kArc = kCircle;
constexpr double kLine = kCircle / 0.92387953251128674;  // cos(pi / 8): the circle's octagon
constexpr double kArcSpeed = 24, kBraking = 4, kTopSpeed = 24, kStartSpeed = 6;
constexpr double kOffGain = 1, kSliding = 8;
constexpr int kStartThrottle = 15, kMostBrake = 6, kFullPedal = 15;

// Corner k of the octagon of corner radius `r`.
void corner(double r, int k, double& x, double& z) {
  const double a = 2 * kPi * ((k % kSides + kSides) % kSides) / kSides;
  x = kOvalCentre + r * std::cos(a), z = kOvalCentre + r * std::sin(a);
}

// Where (x, z) lies against the line (the octagon of corner radius `r0`,
// each corner rounded by an arc of radius `arc`): the distance off it
// (positive outside), the way it runs there (radians), its curvature
// (positive to the left), the distance on to the next arc (0 on an arc).
struct LinePlace {
  double off, heading, curvature, to_arc;
};
LinePlace line_place(double r0, double arc, double x, double z) {
  const double half = kPi / kSides, tangent = arc * std::tan(half);
  double phi = std::atan2(z - kOvalCentre, x - kOvalCentre);
  if (phi < 0) phi += 2 * kPi;
  const int k = std::min(kSides - 1, int(phi / (2 * half)));
  double x0, z0, x1, z1;
  corner(r0, k, x0, z0);
  corner(r0, k + 1, x1, z1);
  const double side = 2 * r0 * std::sin(half), dx = (x1 - x0) / side, dz = (z1 - z0) / side;
  const double t = (x - x0) * dx + (z - z0) * dz;
  if (t >= tangent && t <= side - tangent)  // the side: outward its direction turned right
    return {(x - x0) * dz - (z - z0) * dx, std::atan2(dz, dx), 0, side - tangent - t};
  // The arc round corner k or k + 1, its centre inside the corner on the
  // bisector.
  const int c = t < tangent ? k : k + 1;
  double cx, cz;
  corner(r0, c, cx, cz);
  const double a = 2 * half * c, in = arc / std::cos(half);
  cx -= in * std::cos(a), cz -= in * std::sin(a);
  const double rx = x - cx, rz = z - cz;
  return {std::hypot(rx, rz) - arc, std::atan2(rx, -rz), 1 / arc, 0};
}

}  // namespace

Pad analogue_pad(double steer, int throttle, int brake) {
  Pad p = {{0x00, 0x73, 0xFF, 0xFF}};
  const int v = int(std::lround(std::fabs(steer)));
  const int m = v == 0 ? 0 : 16 + (3 * v + 1) / 2;
  p.sticks[2] = uint8_t(steer < 0 ? 128 - m : 128 + m);
  p.sticks[1] = brake > 0 ? uint8_t(128 + (brake * 127 + 14) / 15) : uint8_t(((15 - throttle) * 127 + 14) / 15);
  return p;
}

double heading_error(double tx, double tz) {
  const uint32_t car = car_object(0);
  const double x = int32_t(lw(car + kObjPosition)), z = int32_t(lw(car + kObjPosition + 4));
  const double fx = int16_t(lhu(car + kObjAxisLong)), fz = int16_t(lhu(car + kObjAxisLong + 2));
  const double cross = fx * (tz - z) - fz * (tx - x), dot = fx * (tx - x) + fz * (tz - z);
  return std::atan2(cross, dot);
}

Pad licence_drive(uint64_t f) {
  const bool going = resident_is("tamain") && lh(kStartCount) == 0 && lw(kRaceClock) != 0;
  if (!going || lbu(kLicenceOutcome) != 0) return f % 20 < 3 ? kCross : kIdle;
  const uint32_t car = car_object(0);
  const double x = int32_t(lw(car + kObjPosition)), z = int32_t(lw(car + kObjPosition + 4));
  const double speed = int32_t(lw(car + kObjForwardSpeed)) / kMetre;  // m/s
  const double fx = int16_t(lhu(car + kObjAxisLong)), fz = int16_t(lhu(car + kObjAxisLong + 2));
  const double arm = int16_t(lhu(car + kObjFrontAxleArm));
  const LinePlace at = line_place(kLine, kArc, x + fx * arm / 4096, z + fz * arm / 4096);
  // The way the car travels (its body slips in the corners); on the grid,
  // the way it points.
  const double vx = int32_t(lw(car + kObjVelocity)), vz = int32_t(lw(car + kObjVelocity + 4));
  const double way = speed > 2 ? std::atan2(vz, vx) : std::atan2(fz, fx);
  const double wheelbase = int16_t(lhu(car + kObjWheelbase));
  const double turn = std::remainder(at.heading - way, 2 * kPi) +
                      std::atan(kOffGain * (at.off / kMetre) / (std::max(speed, 0.0) + 1)) +
                      std::atan(wheelbase * at.curvature);
  double want = turn * kTurn / (2 * kPi);
  // At speed, never more than the front's best grip angle past the way the
  // front axle travels: beyond it the tyres give less, and the car runs wide.
  if (speed > kSliding) {
    const double travel = int16_t(lhu(car + kObjTravelAngle)), peak = int16_t(lhu(car + kObjPeakGripAngle));
    want = std::clamp(want, travel - peak, travel + peak);
  }
  // The stick's share of the steering limit, whose square the wheels take.
  const double limit = std::max(int16_t(lhu(car + kObjSteerLimitHigh)), int16_t(-int16_t(lhu(car + kObjSteerLimitLow))));
  const double stick = limit <= 0 ? 0 : (want > 0 ? -64 : 64) * std::sqrt(std::min(1.0, std::fabs(want) / limit));
  // The speed: the arcs' own, and between them what braking from it reaches
  // the next arc at, looked at a third of a second ahead.
  const double ahead = std::max(0.0, at.to_arc - speed * kMetre * 0.3) / kMetre;
  const double target = at.to_arc <= 0 ? kArcSpeed : std::min(kTopSpeed, std::sqrt(kArcSpeed * kArcSpeed + 2 * kBraking * ahead));
  const double gap = target - speed;
  int throttle = 0, brake = 0;
  if (gap > 0) throttle = int(std::min(double(kFullPedal), 2 + 4 * gap));
  else if (gap < -0.5) brake = int(std::min(double(kMostBrake), 3 - 4 * gap));
  if (speed < kStartSpeed) throttle = kStartThrottle, brake = 0;
  return analogue_pad(stick, throttle, brake);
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

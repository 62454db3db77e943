// The launcher window's portable half: the disc-image check, the window's
// model (cards, widgets, focus, status), its input rules, the update offer's
// phases and the painting as a list of drawing operations. The Windows half
// (launcher_win32.cpp) owns the window, the factories and the executor of
// the list, and reaches the system only through `LauncherHost`.
#pragma once
#include "launcher/launcher_services.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct UpdateEnv;

namespace launcher {

// ---- Disc-image check ------------------------------------------------------

enum DiscStateCode { kDiscReady = 0, kDiscNone = 1, kDiscUnusable = 2 };

struct DiscState {
  std::string disc;          // the path, bytes in the system's ANSI code page
  int state = kDiscNone;     // DiscStateCode
  std::wstring msg;          // one-line verdict of the disc card
  std::wstring detail;       // the path as UTF-16, or a hint
  // The start-up's question has just checked `disc`: the window that opens
  // next shows that verdict instead of checking the same image again.
  bool fresh = false;
};

// The launcher's one disc state, shared by the start-up's question and the window.
DiscState& disc_state();

using FileExists = std::function<bool(const std::string& path)>;

// Recomputes the verdict of `d.disc`; `exists` answers for each track file.
void check_disc(DiscState& d, const FileExists& exists);
// The setting's text without one pair of surrounding double quotes.
std::string unquote(const std::string& text);

// The platform's halves of the check (launcher_win32.cpp, launcher_headless.cpp):
// whether a file of that ANSI path exists, and ANSI text as UTF-16.
bool launcher_file_exists(const std::string& path);
std::wstring widen_ansi(const std::string& text);
// UTF-8 as UTF-16; malformed bytes become U+FFFD. The same on every platform.
std::wstring widen_utf8(const std::string& text);

// ---- Model -----------------------------------------------------------------

struct Rect {
  float left, top, right, bottom;
  bool contains(float x, float y) const { return left <= x && x < right && top <= y && y < bottom; }
};

enum class Kind { Button = 0, PlayButton = 1, Link = 2 };

enum Action { kChoose = 1, kSearch = 2, kUpdate = 3, kSkip = 4, kAbout = 5, kPlay = 6 };

struct Widget {
  Kind kind;
  int action;
  Rect rect;
  std::wstring label;
  bool enabled = true;
};

struct Card {
  Rect rect;
  std::wstring caption;
};

// The eleven text formats of the window.
enum class Font { Title, Sub, State, Ver, Card, Body, BodyB, Hint, Btn, Play, Link, Count };

// Status tones, 0xRRGGBB of the status box.
constexpr uint32_t kToneNeutral = 0;
constexpr uint32_t kToneSuccess = 0x1A271C;
constexpr uint32_t kToneError = 0x2C1A1D;

// Update phases.
enum UpdatePhase { kIdle = 0, kDownloading = 1, kInstalling = 2, kFinished = 3, kFailed = 4 };

// Windows virtual-key codes the window answers.
enum Key { kKeyTab = 0x09, kKeyEnter = 0x0D, kKeyEscape = 0x1B, kKeySpace = 0x20,
           kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27, kKeyDown = 0x28 };

// Pad bits of the launcher's pad word (XInput's button word).
enum PadBit : uint32_t { kPadUp = 0x0001, kPadDown = 0x0002, kPadLeft = 0x0004, kPadRight = 0x0008,
                         kPadStart = 0x0010, kPadA = 0x1000 };
// The button word with the left stick folded onto the d-pad bits.
uint32_t pad_bits(uint32_t buttons, int stick_x, int stick_y);

// What the model asks of the window and the system.
class LauncherHost {
 public:
  virtual ~LauncherHost() = default;
  // The open-file dialog, prefilled with `current`; false when cancelled.
  virtual bool choose_file(const std::string& current, std::string& chosen) = 0;
  virtual void about_box(const std::wstring& text) = 0;
  virtual void open_page(const std::wstring& url) = 0;
  virtual std::string find_disc() = 0;
  virtual bool file_exists(const std::string& path) = 0;
  // Width of the text in the format without wrapping; negative when no layout can be made.
  virtual float text_width(Font font, const std::wstring& text) = 0;
  virtual void invalidate() = 0;
  // Destroys the window, which ends the message loop.
  virtual void destroy() = 0;
  // The window still exists.
  virtual bool alive() = 0;
  // Starts the update worker; false when no thread could be made.
  virtual bool start_worker(std::thread& thread, std::function<void()> body);
  // Asks the player a yes-or-no question; true for yes. A window that
  // cannot ask answers no.
  virtual bool confirm(const std::wstring& text);
};

// The updater's calls that the offer drives. `progress(done, total)` answers
// false to stop a download; `error` receives one English sentence.
using Progress = std::function<bool(uint64_t done, uint64_t total)>;
struct Updater {
  std::function<bool(const UpdateInfo&, const std::filesystem::path&, const Progress&, std::string&)> download;
  std::function<bool(const std::filesystem::path&, const Progress&, std::string&)> apply_zip;
  std::function<bool(const std::filesystem::path&)> run_installer;
  std::function<bool()> restart;
  // Whether a release page address may be opened.
  std::function<bool(const std::string& url)> page_allowed;
};

// The updater over an environment (the platform's, or the tests' fakes).
Updater updater_over(const UpdateEnv& env);
// The updater over the platform's environment.
Updater default_updater();

// A new folder of ours with an unpredictable name under the temporary folder;
// empty when none could be made.
std::filesystem::path make_download_folder();

// Device pixels per layout unit for a screen of `dpi` dots per inch whose
// work area leaves `room` pixels for a client `height` units high.
float fit_scale(float dpi, float room, float height);

// The font family a text format is made with: `wanted` when the system has
// it, else the first of the common interface families it has, else the
// first family it has at all (`any`, empty when it has none), else `wanted`.
// A system without the family asked for (wine's fresh prefix has neither
// Segoe UI nor Bahnschrift) then still draws the window's text.
std::wstring font_family(const std::wstring& wanted, const std::function<bool(const std::wstring&)>& has,
                         const std::wstring& any);

// The first four lines of the release notes with text, as a bulleted list.
std::wstring notes_summary(const std::string& notes);
// The progress bar's fraction, 0 to 1.
double progress_fraction(uint64_t done, uint64_t total);
std::wstring megabytes(uint64_t bytes);
// Whether a dropped name is a .cue or .chd (letter case ignored).
bool droppable(const std::string& name);

struct Launcher {
  Launcher(LauncherHost& host, Updater updater, DiscState& disc = disc_state());
  ~Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // Builds the model for an offer (or none): state, cards, widgets, focus.
  // Reads game.disc (or searches) and checks it.
  void build(const std::string& ini_path, const UpdateInfo* offer);
  void add(Kind kind, int action, Rect rect, const std::wstring& label);

  int hit(float x, float y) const;
  void move_focus(int dir);
  void activate(int index);
  void launch_play();
  void set_disc(const std::string& path);
  // Input, in layout units.
  void mouse_move(float x, float y);
  void mouse_leave();
  void mouse_down(float x, float y);
  void mouse_up(float x, float y);
  void key_down(int key, bool shift);
  void drop(const std::string& first_name);
  // The close box: false while unpacking, when it is ignored.
  bool close_allowed() const;
  // The 33 ms timer: the update phase step, then the pad step when no update runs.
  void timer(uint32_t pad, bool foreground, uint32_t now_ms);
  void phase_step();
  void poll_pad(uint32_t bits, bool foreground, uint32_t now_ms);
  void enable_for_update();
  // Teardown of the update worker: cancel, join, idle.
  void stop_worker();
  // Play with a usable image and no update installed.
  bool result() const { return play && !quit_for_update; }

  bool offered() const { return uinfo.newer; }
  int first_of(int action) const;
  void set_flash(const std::wstring& text, uint32_t tone);

  LauncherHost& host;
  Updater updater;
  DiscState& disc;

  std::vector<Widget> ws;
  std::vector<Card> cards;
  int focus = -1, hover = -1, pressed = -1;
  bool kb_nav = false;
  std::wstring flash;
  uint32_t flash_tone = kToneNeutral;
  bool play = false, quit_for_update = false;
  std::string ini;
  UpdateInfo uinfo;
  // The offer's name line (empty when it only repeats the version) and notes
  // summary, made once per offer.
  std::wstring offer_name, offer_summary;
  // Names the offer's source when it is not the build's own; else empty.
  std::wstring offer_source;
  float H = 580, PILL_T = 464, PILL_B = 498, PLAY_T = 516, PLAY_B = 564;
  Rect disc_box{}, update_box{};

  // Update words, shared with the worker.
  std::atomic<int> up_phase{kIdle};
  std::atomic<uint64_t> up_done{0}, up_total{0};
  std::atomic<bool> up_cancel{false};
  std::string up_err;
  std::thread up_thread;
  std::filesystem::path up_folder;  // this attempt's download folder

  // The pad step's memory.
  uint32_t pad_last = 0, pad_hold_start = 0, pad_last_repeat = 0;
  uint32_t pad_stale = 0;  // directions held since the window was in the background

 private:
  void start_update();
  void get_update(UpdateInfo offer, std::filesystem::path path);
};

// ---- Painting --------------------------------------------------------------

struct Point {
  float x, y;
};

enum class Op { Clear, Fill, Stroke, Line, Text, Icon };
enum class Shape { Rect, Round, Quad, Ellipse };
enum class Align { Leading, Trailing, Centre };

// One drawing operation. Colours are 0xRRGGBB with an opacity.
struct PaintOp {
  Op op = Op::Fill;
  Shape shape = Shape::Rect;
  Rect rect{};         // Rect, Round, Text and Icon; an ellipse's bounds
  float radius = 0;    // Round
  Point quad[4]{};     // Quad; a line's ends are quad[0] and quad[1]
  uint32_t color = 0;
  float opacity = 1;
  // A linear gradient fill from (color, opacity) at g0 to (color2, opacity2) at g1.
  bool gradient = false;
  Point g0{}, g1{};
  uint32_t color2 = 0;
  float opacity2 = 1;
  float width = 1;     // Stroke and Line
  // Text
  std::wstring text;
  Font font = Font::Body;
  Align align = Align::Leading;
  bool centre_v = true;  // vertically centred; else from the top
  bool wrap = false;
  bool clip = true;
};

// The whole window as drawing operations in drawing order. `has_icon`: the
// program's icon could be loaded.
std::vector<PaintOp> paint_ops(const Launcher& l, bool has_icon);

// The About box's text.
std::wstring about_text();

}  // namespace launcher

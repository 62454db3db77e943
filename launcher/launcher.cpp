// The launcher's disc-image check, the window's model and input, and the
// update offer's worker and phases. Everything here runs on the window
// thread except `get_update`, which shares only the update words.
#include "launcher/launcher.h"

#include "settings/config.h"
#include "launcher/update_env.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/log.h"
#include "runtime/utf8_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace launcher {

namespace {

const wchar_t* const kNotASheet = L"This file is not a disc image's .cue sheet or a .chd.";
const wchar_t* const kUpdateFailed = L"The update could not be installed.";
const wchar_t* const kDiscUnsaved =
    L"The disc image could not be saved, so the game cannot start with it: the settings file cannot be "
    L"written, or the image's path holds a ';'. Rename or move the image, or let the game's folder be written to.";
// phase_step compares the worker's error with this text to show a cancelled download in the
// neutral tone, so it has to equal what the download reports on cancelling.
const char* const kCancelled = "Cancelled.";

// A cue sheet is a few lines of text: a bigger file is something else, and
// reading it line by line would hold up the window.
constexpr long kMaxSheet = 1 << 20;
// The line buffer of the sheet reader: a longer line is read in pieces.
constexpr size_t kLine = 1024;
// Release texts are shown on a few clipped lines; more is never visible.
constexpr size_t kShownBytes = 1024;

bool is_space(char c) { return c == ' ' || c == '\t'; }

// text[pos, pos + len), cut to kShownBytes without splitting a UTF-8 sequence.
std::string utf8_prefix(const std::string& text, size_t pos, size_t len) {
  if (len <= kShownBytes) return text.substr(pos, len);
  // The text is longer than the limit here, so the byte at the cut exists. If the cut falls inside
  // a sequence, n moves back to its lead byte, which is then left out with the rest.
  size_t n = kShownBytes;
  while (n > 0 && (uint8_t(text[pos + n]) & 0xC0) == 0x80) --n;
  return text.substr(pos, n);
}

// One cue-sheet line (a C string: it ends at the first NUL). Counts a track
// line and tests its file while none has been found missing.
void sheet_line(const char* line, const std::string& folder, const FileExists& exists, int& tracks,
                bool& missing, std::string& missing_name) {
  // A byte order mark may stand before the first word of the sheet; skipping its three bytes keeps
  // the first FILE line recognisable.
  const char* p = line;
  while (*p == '\xEF' || *p == '\xBB' || *p == '\xBF' || is_space(*p)) ++p;
  static const char kFile[] = "FILE";
  // Setting bit 0x20 makes the comparison ignore letter case. The test for NUL keeps a short line
  // from being read past its end.
  for (int i = 0; i < 4; ++i)
    if (!p[i] || (p[i] | 0x20) != (kFile[i] | 0x20)) return;
  if (!is_space(p[4])) return;
  p += 5;
  while (is_space(*p)) ++p;
  std::string name;
  // Quotes allow spaces in the name: FILE "track 1.bin" BINARY gives track 1.bin. A name without
  // quotes ends at the first blank.
  if (*p == '"') {
    const char* end = std::strchr(p + 1, '"');
    if (!end) return;
    name.assign(p + 1, end);
  } else {
    name.assign(p, std::strcspn(p, "\t\n\r "));
  }
  // Counted before the missing test, because check_disc takes a count of 0 to mean that the file
  // is no cue sheet. Only the first missing file is kept for the message.
  ++tracks;
  if (missing) return;
  // A name the disc's reader refuses is never looked up: asking Windows about
  // "\\host\share\x.bin" opens a connection to that host.
  if (!cue_track_allowed(name) || !exists(folder + name)) {
    missing = true;
    missing_name = name;
  }
}

std::wstring wide(const char* ascii) { return std::wstring(ascii, ascii + std::strlen(ascii)); }

}  // namespace

// One state for the whole program, built on first use. launcher_disc_ready leaves its result here.
DiscState& disc_state() {
  static DiscState state;
  return state;
}

// Removes one surrounding pair. The length test keeps a lone quote from counting as both ends.
std::string unquote(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

// Judges d.disc and sets state, msg and detail, going from cheap tests to the costly one: empty
// path, earlier rejection, opening, sheet contents, then the boot check. It leaves the fresh flag
// to the callers.
void check_disc(DiscState& d, const FileExists& exists) {
  d.detail = widen_ansi(d.disc);
  if (d.disc.empty()) {
    d.state = kDiscNone;
    // The status box below says "Choose your disc image to begin.": the card
    // says which file that is, not the same words again.
    d.msg = L"A .cue with its .bin beside it, or a .chd.";
    d.detail = L"Pick it with Choose image..., or drop it on this window.";
    return;
  }
  auto unusable = [&](std::wstring msg) {
    d.state = kDiscUnusable;
    d.msg = std::move(msg);
  };
  // Written by launcher_disc_rejected. The comparison is exact, so the same image under another
  // spelling of its path is checked again.
  if (d.disc == config_str("launcher.disc_rejected", "")) return unusable(widen_utf8(kDiscNotTheGame));
  FILE* f = rt_fopen(d.disc, "rb");
  if (!f) return unusable(widen_utf8(kDiscGone));
  // A .chd holds its tracks itself, so opening it was enough at this stage.
  if (disc_is_chd(d.disc)) {
    std::fclose(f);
  } else {
    long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    // A size that cannot be found counts as too big. The sheet is then not read, tracks stays 0
    // and the image is refused as not a sheet.
    bool big = size < 0 || size > kMaxSheet || std::fseek(f, 0, SEEK_SET) != 0;
    // The tracks are looked up beside the sheet wherever the current folder is.
    std::error_code ec;
    std::string sheet = rt_utf8(fs::absolute(rt_path(d.disc), ec));
    if (ec) sheet = d.disc;
    // The separator is kept at the end of the folder, because sheet_line simply puts the track
    // name after it.
    size_t cut = sheet.find_last_of("\\/");
    std::string folder = cut == std::string::npos ? std::string() : sheet.substr(0, cut + 1);
    char line[kLine];
    int tracks = 0;
    bool missing = false;
    std::string missing_name;
    bool any = !big && std::fgets(line, sizeof line, f);
    while (any) {
      sheet_line(line, folder, exists, tracks, missing, missing_name);
      any = std::fgets(line, sizeof line, f) != nullptr;
    }
    std::fclose(f);
    if (tracks == 0) return unusable(kNotASheet);
    if (missing) return unusable(widen_ansi(disc_track_missing(missing_name)));
  }
  // The start-up's own check, so that a disc it would refuse is refused here,
  // before Play, and not after the window has closed.
  if (const char* why = disc_boot_problem(d.disc)) {
    rt_log(0, "launcher: %s: %s", d.disc.c_str(), why);
    return unusable(widen_utf8(kDiscNotTheGame));
  }
  d.state = kDiscReady;
  d.msg = L"Your disc image is ready. No disc is needed in the drive.";
}

// Cannot fail: bad bytes turn into U+FFFD and reading goes on. For E2 82 AC the lead byte leaves
// 2, the next makes it 0x82 and the last 0x20AC.
std::wstring widen_utf8(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n) {
    uint32_t c = s[i], need = 0, min = 0;
    if (c < 0x80) need = 0;
    else if ((c & 0xE0) == 0xC0) need = 1, c &= 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) need = 2, c &= 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) need = 3, c &= 0x07, min = 0x10000;
    else c = 0xFFFD;
    // Counts the bytes used, lead byte included. After a complete sequence j is need + 1, so a
    // smaller value below means that it was cut short.
    size_t j = 1;
    for (; j <= need && i + j < n && (s[i + j] & 0xC0) == 0x80; ++j) c = (c << 6) | (s[i + j] & 0x3F);
    if (j <= need) {
      // The minimum refuses overlong forms: C0 AF would decode to 0x2F, which is under 0x80.
      // Surrogates and values past U+10FFFF are refused as well.
      c = 0xFFFD;  // cut short: the bytes read so far become one replacement
    } else if (need && (c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))) {
      c = 0xFFFD;
    }
    i += j;
    // Where wchar_t has 16 bits, as on Windows, a large code point takes two units: U+1F600
    // becomes D83D DE00.
    if (c >= 0x10000 && sizeof(wchar_t) == 2) {
      c -= 0x10000;
      out += wchar_t(0xD800 + (c >> 10));
      out += wchar_t(0xDC00 + (c & 0x3FF));
    } else {
      out += wchar_t(c);
    }
  }
  return out;
}

// Folds the stick into the direction bits, so poll_pad treats stick and direction buttons alike.
// Values within 16000 of the centre on either axis do nothing.
uint32_t pad_bits(uint32_t buttons, int stick_x, int stick_y) {
  if (stick_y > 16000) buttons |= kPadUp;
  if (stick_y < -16000) buttons |= kPadDown;
  if (stick_x < -16000) buttons |= kPadLeft;
  if (stick_x > 16000) buttons |= kPadRight;
  return buttons;
}

// Without an override the answer is no, so a host that cannot ask will not download from another
// source.
bool LauncherHost::confirm(const std::wstring&) { return false; }

// A thread that cannot be created is reported as false instead of an exception, and start_update
// then ends in its failed phase.
bool LauncherHost::start_worker(std::thread& thread, std::function<void()> body) {
  try {
    thread = std::thread(std::move(body));
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// Returns a folder that this call created, or an empty path when there is no temporary folder, no
// random source, or no success in eight tries.
fs::path make_download_folder() {
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec) return {};
  uint64_t seed[2];
  try {
    std::random_device rd;
    for (uint64_t& s : seed) s = (uint64_t(rd()) << 32) ^ rd();
  } catch (const std::exception&) {
    return {};
  }
  std::mt19937_64 gen(seed[0] ^ (seed[1] << 1));
  for (int tries = 0; tries < 8; ++tries) {
    char name[40];
    std::snprintf(name, sizeof name, "%s%016llx", kDownloadFolderPrefix, static_cast<unsigned long long>(gen() ^ seed[1]));
    fs::path folder = temp / name;
    // create_directory gives false for a folder that already exists, so such a folder is not
    // reused and another name is tried.
    if (fs::create_directory(folder, ec)) return folder;
  }
  return {};
}

// At 144 dpi the scale is 1.5, which makes a height of 650 into 975. With room for only 900 it
// falls to about 1.38. It is not shrunk below 0.6, even if the window then does not fit.
float fit_scale(float dpi, float room, float height) {
  float scale = dpi / 96.0f;
  if (scale * height > room) scale = std::max(room / height, 0.6f);
  return scale;
}

// Tries the wanted family, then common ones in order, then the fallback given. If that is empty
// too, the wanted name is returned although it was not found.
std::wstring font_family(const std::wstring& wanted, const std::function<bool(const std::wstring&)>& has,
                         const std::wstring& any) {
  if (has(wanted)) return wanted;
  // Windows' own interface fonts first, then those of the systems wine runs on.
  static const wchar_t* const kCommon[] = {L"Segoe UI",        L"Tahoma",      L"Arial",     L"Verdana",
                                           L"Liberation Sans", L"DejaVu Sans", L"Noto Sans", L"FreeSans"};
  for (const wchar_t* family : kCommon)
    if (has(family)) return family;
  return any.empty() ? wanted : any;
}

// Takes the first four lines that still have text after trimming and makes each a bullet: "-
// **Faster** loading" becomes "Faster loading".
std::wstring notes_summary(const std::string& notes) {
  std::wstring out;
  int entries = 0;
  size_t pos = 0;
  while (entries < 4 && pos <= notes.size()) {
    size_t end = notes.find('\n', pos);
    if (end == std::string::npos) end = notes.size();
    size_t a = pos, b = end;
    // Moved on before the line is trimmed, so the continue for an empty line cannot loop forever.
    // After a last line without a newline, pos passes the size and ends the loop.
    pos = end + 1;
    while (b > a && (notes[b - 1] == '\r' || notes[b - 1] == ' ')) --b;
    while (a < b && std::strchr("\t #*->", notes[a])) ++a;
    if (a == b) continue;
    std::string rest;
    for (char c : utf8_prefix(notes, a, b - a))
      if (c != '*' && c != '_' && c != '`') rest += c;
    if (entries++) out += L'\n';
    out += L"\u2022  " + widen_utf8(rest);
  }
  return out;
}

// An unknown total gives 0 instead of a division by zero, and a value within rounding of the end
// gives exactly 1.
double progress_fraction(uint64_t done, uint64_t total) {
  if (total == 0) return 0;
  double f = double(done) / double(total);
  return f >= 0.99999997 ? 1.0 : f;
}

std::wstring megabytes(uint64_t bytes) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.0f MB", double(bytes) / 1048576.0);
  return buf;
}

// Five characters at least, so that a name stands before the extension; ".cue" alone is refused.
bool droppable(const std::string& name) {
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = char(std::tolower(uint8_t(c)));
  return ext == ".cue" || ext == ".chd";
}

std::wstring about_text() {
  return L"Torvi Ancala Enhanced\nversion " + wide(std::string(app_version()).c_str()) +
         L"\n\nAn unofficial static recompilation of Torvi Ancala (Kivora, 1998) for Windows."
         L"\n\nThis is a fan project. It is not made, endorsed or supported by the maker of the "
         L"Kivora console or by the game's developer, and has no connection with them. Torvi Ancala "
         L"is a trademark of its owners."
         L"\n\nBring your own disc: this program contains no game data. It reads the data from your "
         L"own copy of the North American disc, Torvi Ancala (USA), KVUS-70813, as a .cue/.bin or .chd image.";
}

// ---- The model ----------------------------------------------------------------

Launcher::Launcher(LauncherHost& h, Updater u, DiscState& d) : host(h), updater(std::move(u)), disc(d) {}

// The worker's function uses this object, so it has to end before the members go.
Launcher::~Launcher() { stop_worker(); }

// The order of adding matters: move_focus walks the widgets in it, and hit prefers the one added
// last.
void Launcher::add(Kind kind, int action, Rect rect, const std::wstring& label) {
  ws.push_back({kind, action, rect, label, true});
}

// Sets up the window's model from the settings and an optional offer, and may be called again.
// Indexes such as focus and hover refer to ws, so they are reset together with it.
void Launcher::build(const std::string& ini_path, const UpdateInfo* offer) {
  ini = ini_path;
  play = quit_for_update = false;
  ws.clear();
  cards.clear();
  focus = pressed = hover = -1;
  kb_nav = false;
  uinfo = offer ? *offer : UpdateInfo{};
  offer_name.clear();
  // A release name that only repeats the version is not shown: for version 1.2 both "1.2" and
  // "v1.2" are dropped.
  if (!uinfo.name.empty() && uinfo.name != uinfo.version && uinfo.name != "v" + uinfo.version)
    offer_name = widen_utf8(utf8_prefix(uinfo.name, 0, uinfo.name.size()));
  offer_summary = notes_summary(uinfo.notes);
  offer_source.clear();
  if (!uinfo.own_source)
    offer_source = L"From " + widen_utf8(uinfo.source) + L", not the game's own releases.";
  flash.clear();
  flash_tone = kToneNeutral;
  // An offer needs a taller window, and the lower rows hang from its height: at 650 the status box
  // spans 534 to 568 and Play 586 to 634, at 580 they span 464 to 498 and 516 to 564.
  H = uinfo.newer ? 650.0f : 580.0f;
  PILL_T = H - 116;
  PILL_B = H - 82;
  PLAY_T = H - 64;
  PLAY_B = H - 16;

  // One check per image: the one the start-up has just checked is not read again.
  std::string path = unquote(config_str("game.disc", ""));
  if (path.empty()) path = host.find_disc();
  // The earlier result is reused only if it is marked fresh and belongs to this same path. The
  // mark is then used up, so a later build checks again.
  if (!disc.fresh || path != disc.disc) {
    disc.disc = path;
    check_disc(disc, [this](const std::string& p) { return host.file_exists(p); });
  }
  disc.fresh = false;

  // The lower edge of the second card, 24 above the status box. The update buttons are placed
  // upward from it.
  const float F = PILL_T - 24;
  cards.push_back({{24, 126, 696, 276}, L"YOUR GAME DISC"});
  disc_box = {48, 172, 672, 264};
  add(Kind::Button, kChoose, {492, 182, 658, 214}, L"Choose image...");
  add(Kind::Button, kSearch, {492, 222, 658, 254}, L"Search again");
  cards.push_back({{24, 292, 696, F}, uinfo.newer ? L"UPDATE AVAILABLE" : L"SETTINGS"});
  update_box = {48, 338, 672, F - 12};
  if (uinfo.newer) {
    add(Kind::Button, kUpdate, {492, F - 50, 658, F - 18},
        uinfo.download_url.empty() ? L"Get the update" : L"Install update");
    add(Kind::Button, kSkip, {312, F - 50, 478, F - 18}, L"Skip this version");
  }
  // A negative width is not used as a measure: the link then gets the 4-wide box that a width of 0
  // would give.
  float w = host.text_width(Font::Link, L"About");
  add(Kind::Link, kAbout, {38, PLAY_T + 8, w < 0 ? 42 : 38 + w + 4, PLAY_B - 8}, L"About");
  add(Kind::PlayButton, kPlay, {464, PLAY_T, 696, PLAY_B}, L"Play");
  ws[first_of(kPlay)].enabled = disc.state == kDiscReady;

  // The keyboard starts on the next useful step: choosing an image while none is usable, then the
  // update if one is offered, otherwise Play.
  focus = first_of(disc.state != kDiscReady ? kChoose : uinfo.newer ? kUpdate : kPlay);
}

// Gives -1 when no widget has the action, as for Update and Skip without an offer. Callers that
// cannot rule this out must test for it.
int Launcher::first_of(int action) const {
  for (size_t i = 0; i < ws.size(); ++i)
    if (ws[i].action == action) return int(i);
  return -1;
}

// Searches from the last widget back, so a later one wins where two overlap. Disabled widgets are
// found too; activate refuses them.
int Launcher::hit(float x, float y) const {
  for (int i = int(ws.size()) - 1; i >= 0; --i)
    if (ws[size_t(i)].rect.contains(x, y)) return i;
  return -1;
}

// Walks the enabled widgets only and wraps at both ends.
void Launcher::move_focus(int dir) {
  std::vector<int> on;
  for (size_t i = 0; i < ws.size(); ++i)
    if (ws[i].enabled) on.push_back(int(i));
  if (on.empty()) return;
  int n = int(on.size());
  auto at = std::find(on.begin(), on.end(), focus);
  // If the focus is on no enabled widget, forward goes to the first and backward to the last. The
  // double remainder keeps the index positive: of three, one step back from 0 gives 2.
  int pos = at != on.end() ? int(at - on.begin()) : dir > 0 ? -1 : 0;
  focus = on[size_t(((pos + dir) % n + n) % n)];
  host.invalidate();
}

void Launcher::set_flash(const std::wstring& text, uint32_t tone) {
  flash = text;
  flash_tone = tone;
}

// Takes a new image from the dialog, the search or a drop, and checks it even if the path is
// unchanged.
void Launcher::set_disc(const std::string& path) {
  disc.disc = path;
  disc.fresh = false;
  check_disc(disc, [this](const std::string& p) { return host.file_exists(p); });
  int p = first_of(kPlay);
  // A drop while an update runs must not bring Play back before it ends.
  int phase = up_phase.load();
  // This range test relies on the order of the phase values, from kDownloading through kInstalling
  // to kFinished.
  bool busy = phase >= kDownloading && phase <= kFinished;
  if (p >= 0) ws[size_t(p)].enabled = disc.state == kDiscReady && !busy;
  host.invalidate();
}

// Shared by the Play button and the pad's start button. The latter does not pass through the
// button's enabled flag, so the disc state is tested here as well.
void Launcher::launch_play() {
  if (disc.state != kDiscReady) {
    set_flash(L"Choose your disc image first.", kToneError);
    host.invalidate();
    return;
  }
  // The start reads the path back from the settings file: a path it could
  // not keep would start another image, or none.
  if (!config_set(ini, "game", "disc", disc.disc)) {
    set_flash(kDiscUnsaved, kToneError);
    host.invalidate();
    return;
  }
  // Set before the window goes, so that the choice is known once it has closed.
  play = true;
  host.destroy();
}

// The one path by which mouse, keyboard and pad trigger a widget. The old message is cleared
// first, so whatever the action reports stays visible.
void Launcher::activate(int index) {
  if (index < 0 || size_t(index) >= ws.size() || !ws[size_t(index)].enabled) return;
  focus = index;
  flash.clear();
  switch (ws[size_t(index)].action) {
    case kChoose: {
      std::string chosen;
      if (host.choose_file(disc.disc, chosen)) set_disc(chosen);
      break;
    }
    case kSearch: {
      std::string found = host.find_disc();
      if (!found.empty()) {
        set_disc(found);
        // The message comes after set_disc and shows the file name without its folder.
        size_t cut = found.find_last_of("\\/");
        set_flash(L"Found " + widen_ansi(cut == std::string::npos ? found : found.substr(cut + 1)), kToneSuccess);
      } else {
        set_flash(L"No disc image found next to the program. Choose it instead.", kToneError);
      }
      break;
    }
    case kUpdate:
      if (!uinfo.download_url.empty()) {
        // Another source came from the settings file, which players pass
        // around: its program runs only when the player says so.
        if (!uinfo.own_source &&
            !host.confirm(L"This update comes from " + widen_utf8(uinfo.source) +
                          L", which is not where the game's own releases are published. Its installer or "
                          L"program will run on this computer.\n\nDownload and install it anyway?")) {
          set_flash(L"The update was not downloaded.", kToneNeutral);
          break;
        }
        start_update();
      } else if (updater.page_allowed && updater.page_allowed(uinfo.page_url)) {
        host.open_page(widen_utf8(uinfo.page_url));
        set_flash(L"The release page is open in your browser.", kToneSuccess);
      } else {
        set_flash(L"The release page is not on the update site, so it was not opened.", kToneError);
      }
      break;
    case kSkip:
      if (config_set(ini, "update", "skip", update_skip_value(uinfo.version))) {
        set_flash(L"Version " + widen_utf8(uinfo.version) + L" will not be offered again.", kToneSuccess);
        // Disabled only once the choice was saved; after a failed save the player can try again.
        ws[size_t(first_of(kSkip))].enabled = false;
      } else {
        set_flash(L"The choice could not be saved: the settings file cannot be written, so this version will "
                  L"be offered again.",
                  kToneError);
      }
      break;
    case kAbout:
      host.about_box(about_text());
      break;
    case kPlay:
      launch_play();
      // Returns without a repaint, because the window may be gone after a successful start.
      return;
  }
  host.invalidate();
}

void Launcher::mouse_move(float x, float y) {
  int h = hit(x, y);
  // Repaints only when the widget under the pointer changes, not on every movement.
  if (h == hover) return;
  hover = h;
  host.invalidate();
}

void Launcher::mouse_leave() {
  if (hover == -1) return;
  hover = -1;
  host.invalidate();
}

void Launcher::mouse_down(float x, float y) {
  kb_nav = false;
  pressed = hit(x, y);
  host.invalidate();
}

void Launcher::mouse_up(float x, float y) {
  // A click counts only if press and release are on the same widget, so a press can be taken back
  // by moving away. The action may close the window, hence the alive test before the repaint.
  int p = pressed;
  pressed = -1;
  if (p >= 0 && hit(x, y) == p) activate(p);
  if (host.alive()) host.invalidate();
}

void Launcher::key_down(int key, bool shift) {
  kb_nav = true;
  switch (key) {
    case kKeyTab: move_focus(shift ? -1 : 1); break;
    case kKeyEnter:
    // Leaves at once, since the action may have destroyed the window.
    case kKeySpace: activate(focus); return;
    case kKeyEscape: {
      int phase = up_phase.load();
      // During a download Escape only asks the worker to stop, which it sees at its next progress
      // report. During the installation it does nothing; otherwise it closes the window.
      if (phase == kDownloading) up_cancel.store(true);
      else if (phase != kInstalling) return host.destroy();
      break;
    }
    case kKeyLeft:
    case kKeyUp: move_focus(-1); break;
    case kKeyRight:
    case kKeyDown: move_focus(1); break;
    default: break;
  }
  host.invalidate();
}

void Launcher::drop(const std::string& first_name) {
  if (droppable(first_name)) {
    set_disc(first_name);
    flash.clear();
  } else {
    set_flash(L"That is not a .cue or .chd file. Drop the .cue or .chd of your disc image.", kToneError);
  }
  host.invalidate();
}

// An installation replaces the program's files, so the window must not close in the middle of it.
bool Launcher::close_allowed() const { return up_phase.load() != kInstalling; }

void Launcher::poll_pad(uint32_t bits, bool foreground, uint32_t now) {
  if (!foreground) {
    // Held buttons are noted as already seen, so one still down when the window comes to the front
    // does not count as a new press.
    pad_last = pad_stale = bits;
    return;
  }
  constexpr uint32_t kDirs = kPadUp | kPadDown | kPadLeft | kPadRight;
  // A direction pressed while another window was in front neither fires nor
  // repeats until it is let go.
  pad_stale &= bits;
  // Only bits that were up at the last poll count as pressed, so A and start act once per press.
  // Directions also repeat.
  uint32_t fresh = bits & ~pad_last;
  uint32_t held = bits & ~pad_stale & kDirs;
  if (fresh & kDirs) {
    // The first repeat comes more than 400 ms after the press, later ones more than 110 ms apart.
    // The unsigned differences stay right when the millisecond counter wraps.
    pad_hold_start = pad_last_repeat = now;
  } else if (held && now - pad_hold_start > 400 && now - pad_last_repeat > 110) {
    fresh |= held;
    pad_last_repeat = now;
  }
  pad_last = bits;
  static const struct { uint32_t bit; int dir; } kMoves[] = {
      {kPadUp, -1}, {kPadDown, 1}, {kPadLeft, -1}, {kPadRight, 1}};
  for (const auto& m : kMoves)
    if (fresh & m.bit) {
      kb_nav = true;
      move_focus(m.dir);
      host.invalidate();
    }
  if (fresh & kPadA) {
    kb_nav = true;
    activate(focus);
  }
  // The A button just above may have started the game and closed the window, so this is tested
  // again.
  if ((fresh & kPadStart) && host.alive()) {
    kb_nav = true;
    launch_play();
  }
}

void Launcher::timer(uint32_t pad, bool foreground, uint32_t now_ms) {
  // Runs first, since it can end an update and close the window. The pad is read only when no
  // update is running and the window is still there.
  phase_step();
  int phase = up_phase.load();
  if ((phase == kIdle || phase >= kFailed) && host.alive()) poll_pad(pad, foreground, now_ms);
}

// ---- The update offer -------------------------------------------------------

void Launcher::enable_for_update() {
  // Nothing to switch before build has filled the list.
  if (ws.empty()) return;
  int phase = up_phase.load();
  bool busy = phase >= kDownloading && phase <= kFinished;
  for (int action : {kChoose, kSearch, kUpdate, kSkip}) {
    int i = first_of(action);
    if (i >= 0) ws[size_t(i)].enabled = !busy;
  }
  int p = first_of(kPlay);
  if (p >= 0) ws[size_t(p)].enabled = !busy && disc.state == kDiscReady;
}

void Launcher::start_update() {
  // Assigning to a std::thread that is still joinable ends the program, so an earlier worker is
  // joined first. That also makes it sound to clear up_err, a plain string the worker writes.
  if (up_thread.joinable()) up_thread.join();
  up_err.clear();
  // The file is named by us, never by the release: no text of the release
  // forms a path.
  up_folder = make_download_folder();
  if (up_folder.empty()) {
    up_err = "Could not write to the temporary folder.";
    // Only the phase is set; the next timer step shows the message and returns to idle.
    up_phase.store(kFailed);
    return;
  }
  fs::path path = up_folder / (uinfo.is_zip ? "update.zip" : "update-setup.exe");
  // The shared words are set before the worker starts, or it could report progress that is then
  // overwritten.
  up_done.store(0);
  up_total.store(uinfo.size);
  up_cancel.store(false);
  up_phase.store(kDownloading);
  enable_for_update();
  set_flash(L"Downloading the update...", kToneNeutral);
  // The worker gets its own copies of the offer and the path, so it does not read the model's
  // while the window uses it.
  if (!host.start_worker(up_thread, [this, offer = uinfo, path] { get_update(offer, path); })) {
    up_phase.store(kFailed);
    enable_for_update();
  }
}

// Runs on the worker thread and touches no widget and no host call. It reports through the atomic
// words, and through up_err once at the end.
void Launcher::get_update(UpdateInfo offer, fs::path path) {
  std::string error;
  Progress download_progress = [this](uint64_t done, uint64_t total) {
    up_done.store(done);
    up_total.store(total);
    return !up_cancel.load();
  };
  // Unlike the download's, this one ignores a cancel: stopping halfway through unpacking would
  // leave a mix of old and new files.
  Progress unpack_progress = [this](uint64_t done, uint64_t total) {
    up_done.store(done);
    up_total.store(total);
    return true;
  };
  // Assumes failure, so a step that is not supplied or reports false ends in kFailed without a
  // branch of its own.
  int phase = kFailed;
  bool ok = updater.download && updater.download(offer, path, download_progress, error);
  if (ok && offer.is_zip) {
    // The counters are reset before the phase changes, so the installing phase does not begin with
    // the download's numbers.
    up_done.store(0);
    up_total.store(1);
    up_phase.store(kInstalling);
    if (updater.apply_zip && updater.apply_zip(path, unpack_progress, error)) {
      if (updater.restart && updater.restart()) {
        phase = kFinished;
      } else {
        error = "The update is in place, but the game could not be started again. Start it yourself.";
      }
    }
  } else if (ok) {
    if (updater.run_installer && updater.run_installer(path)) phase = kFinished;
    else error = "The installer could not be started.";
  }
  // The text must be stored before the phase: once the window thread sees the phase, it may join
  // and read the text.
  up_err = error;
  up_phase.store(phase);
}

// Called from the timer, it carries the worker's phases over to the window. The two end phases are
// set back to kIdle at once, so each is handled a single time.
void Launcher::phase_step() {
  switch (up_phase.load()) {
    case kDownloading: {
      std::wstring text = L"Downloading the update... " + megabytes(up_done.load());
      uint64_t total = up_total.load();
      // A total of 0 means the size is not known, and only the amount received is shown.
      if (total) text += L" of " + megabytes(total);
      set_flash(text, kToneNeutral);
      host.invalidate();
      break;
    }
    case kInstalling:
      set_flash(L"Installing the update...", kToneNeutral);
      host.invalidate();
      break;
    case kFinished:
      up_phase.store(kIdle);
      quit_for_update = true;
      // An unpacked update took its zip; a started installer still runs
      // from the folder, which the next start clears.
      if (uinfo.is_zip && !up_folder.empty()) {
        if (up_thread.joinable()) up_thread.join();
        std::error_code ec;
        fs::remove_all(up_folder, ec);
        up_folder.clear();
      }
      host.destroy();
      break;
    case kFailed:
      up_phase.store(kIdle);
      // Joined before up_err is read and the folder removed, so the worker is surely done with
      // both.
      if (up_thread.joinable()) up_thread.join();
      // A failed attempt leaves nothing behind; the next one gets a new folder.
      if (!up_folder.empty()) {
        std::error_code ec;
        fs::remove_all(up_folder, ec);
        up_folder.clear();
      }
      // An empty text, as when the thread could not be started, gives the general message.
      set_flash(up_err.empty() ? std::wstring(kUpdateFailed) : widen_utf8(up_err),
                up_err == kCancelled ? kToneNeutral : kToneError);
      enable_for_update();
      host.invalidate();
      break;
    default: break;
  }
}

// Asks for a cancel and waits. An installation does not listen to the cancel, so the call then
// blocks until it is through.
void Launcher::stop_worker() {
  up_cancel.store(true);
  if (up_thread.joinable()) up_thread.join();
  up_phase.store(kIdle);
}

// ---- Start-up's questions ------------------------------------------------------

Updater updater_over(const UpdateEnv& env) {
  // The digest a download verified goes with the file to the step that
  // installs it, which checks the file against it once more: a file this
  // updater did not fetch and verify is never unpacked or started.
  struct Verified {
    // Guards the three fields below, which the download fills and the install step empties.
    std::mutex lock;
    fs::path path;
    std::string digest;
    bool silent = false;
    // Hands the digest out once: the record is cleared even if the path does not match, so a
    // second attempt needs a new download. A different path gets an empty digest, which the
    // callers refuse.
    std::string take(const fs::path& file, bool* silent_out = nullptr) {
      std::lock_guard<std::mutex> hold(lock);
      std::string d = file == path ? digest : std::string();
      // Silent is reported only together with a digest, so a mismatched file cannot pick it up.
      if (silent_out) *silent_out = silent && !d.empty();
      path.clear();
      digest.clear();
      silent = false;
      return d;
    }
  };
  // The functions below are copied about inside std::function; the shared pointer makes the copies
  // use one record and keeps it alive as long as one of them exists.
  auto verified = std::make_shared<Verified>();
  Updater u;
  u.download = [env, verified](const UpdateInfo& info, const fs::path& target, const Progress& progress,
                               std::string& error) {
    std::string digest;
    // A failed download returns before anything is recorded, so no digest exists for a partial
    // file.
    if (!update_download(env, info, target.wstring(), progress, error, digest)) return false;
    std::lock_guard<std::mutex> hold(verified->lock);
    verified->path = target;
    verified->digest = digest;
    // Only the build's own releases install without the installer's pages.
    verified->silent = info.own_source && update_repo_is_own(info.source);
    return true;
  };
  u.apply_zip = [env, verified](const fs::path& zip, const Progress& progress, std::string& error) {
    std::string digest = verified->take(zip);
    if (digest.empty()) return false;
    // The wrapper drops the progress function's answer, as this step has no way to be stopped.
    return update_apply_zip(env, zip.wstring(), digest,
                            [&progress](uint64_t done, uint64_t total) { progress(done, total); }, error);
  };
  u.run_installer = [env, verified](const fs::path& path) {
    bool silent = false;
    std::string digest = verified->take(path, &silent);
    return !digest.empty() && update_run_installer(env, path.wstring(), digest, silent);
  };
  u.restart = [env] { return update_restart(env); };
  u.page_allowed = [env](const std::string& url) { return update_page_allowed(env.web_base, url, update_repo()); };
  return u;
}

Updater default_updater() { return updater_over(update_platform_env()); }

}  // namespace launcher

namespace {

bool no_pad(int, HostPad&) { return false; }

// Returns a reference, so the empty string has to outlive the call.
const std::string& no_folder() {
  static const std::string none;
  return none;
}

bool no_wheel(std::string&) { return false; }
void no_pulse(int) {}
bool no_key(int) { return false; }
std::string no_name(int) { return {}; }
void no_hid(HostHidPad& out) { out = {}; }
void no_wheel_input(HostWheel& out) { out = {}; }
uint64_t no_clock() { return 0; }
bool no_focus() { return false; }
bool no_fullscreen() { return false; }
void no_set_fullscreen(bool) {}
bool no_restart() { return false; }
void no_quit() {}

}  // namespace

LauncherHostServices g_launcher_host = {no_pad,        no_folder,         no_wheel,   no_pulse, no_key,
                                        no_name,       no_hid,            no_wheel_input, no_clock, no_focus,
                                        no_fullscreen, no_set_fullscreen, no_restart, no_quit};

// Checks the configured image before any window exists and leaves the result in the shared state,
// where build can take it over without reading the image twice.
bool launcher_disc_ready() {
  launcher::DiscState& d = launcher::disc_state();
  d.disc = launcher::unquote(config_str("game.disc", ""));
  // Cleared first and set only after a full check. With no image configured it stays false, so
  // build goes on to search for one.
  d.fresh = false;
  if (d.disc.empty()) return false;
  launcher::check_disc(d, launcher::launcher_file_exists);
  d.fresh = true;
  return d.state == launcher::kDiscReady;
}

// Remembers the path in the settings, so that check_disc refuses this image at once from then on.
void launcher_disc_rejected(const std::string& path) { config_set("tarecomp.ini", "launcher", "disc_rejected", path); }

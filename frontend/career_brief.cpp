// The licence brief: its title, heading and words captured from the game's
// string drawing once a frame, the result panel's time and verdict, the
// back button's way out of an undecided briefing, and the HD brief page
// built from the last whole frame of the brief: its class, test car, time
// limit, description and the gearbox the game has chosen.
#include "game/hooks/licence.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/career_text.h"
#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/mem.h"

namespace {

constexpr size_t kWordsMost = 400;
constexpr uint32_t kBackButton = 0x1000;
constexpr uint32_t kSessionLeft = 4;  // the session result that ends the briefing

// The briefing's and the result panel's call sites of the string routine.
constexpr uint32_t kTitleCall = 0x80029560, kHeadingCall = 0x800291a4, kWordCall = 0x800292c0;
constexpr uint32_t kResultTitleCall = 0x8002a198, kResultTimeCall = 0x8002a1e4, kVerdictCall = 0x8002a21c;

constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u, kOrangeLight = 0xff5096ffu;
constexpr uint32_t kWhite = 0xffffffffu, kNameLow = 0xffeadad2u, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
constexpr uint32_t kInk = 0xff181210u;

// The brief's facts and the rest of its sentences.
struct BriefText {
  std::string car, limit, description;
};

// Sentences end at '.', '!' or '?' before a blank or at the end of the text
// (so the dot inside 1'00.000 ends none).
std::vector<std::string> sentences(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size() ||
                     ((text[i] == '.' || text[i] == '!' || text[i] == '?') && (i + 1 == text.size() || text[i + 1] == ' '));
    if (!end) continue;
    const size_t stop = i == text.size() ? i : i + 1;
    std::string s = text.substr(start, stop - start);
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    if (!s.empty() && s != ".") out.push_back(std::move(s));
    start = stop;
  }
  return out;
}

bool begins(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

BriefText read_brief(std::vector<BriefWord> words) {
  brief_reading_order(words);
  std::string joined;
  for (const BriefWord& w : words) {
    if (!joined.empty()) joined += ' ';
    joined += w.text;
  }
  BriefText b;
  for (const std::string& s : sentences(joined)) {
    static const char* const kCar[] = {"The test car is a ", "The test car is an ", "The test car is "};
    const char* car = nullptr;
    for (const char* p : kCar)
      if (!car && begins(s, p)) car = p;
    if (car) {
      b.car = sentence_value(s, car);
    } else if (begins(s, "The time limit is ")) {
      b.limit = sentence_value(s, "The time limit is ");
    } else {
      if (!b.description.empty()) b.description += ' ';
      b.description += s;
    }
  }
  return b;
}

}  // namespace

void ta_brief_text(uint32_t caller, int32_t x, int32_t y, const char* text) {
  if (ta_brief_holding()) return;  // nothing of the way out is the brief's
  const Stamp now = ta_now();
  if (now != g_brief_frame) {
    if (!g_brief_pending.title.empty()) g_brief_shown = std::move(g_brief_pending);
    g_brief_pending = BriefShot{};
    g_brief_frame = now;
  }
  const std::string s = text ? text : "";
  switch (caller) {
    case kTitleCall:
      g_brief_pending.title = s;
      g_brief_seen = now;
      break;
    case kHeadingCall: g_brief_pending.heading = s; break;
    case kWordCall:
      if (g_brief_pending.words.size() < kWordsMost) g_brief_pending.words.push_back({x, y, s});
      break;
    case kResultTitleCall:
      g_result_seen = now;
      g_result_time.clear();
      break;
    case kResultTimeCall: g_result_time = s; break;
    case kVerdictCall: g_result_pass = s == "Pass"; break;
    default: break;
  }
}

void hook_brief_input(CPU* cpu, NativeFn body) {
  const uint32_t buttons = lhu(kControlA + kCrPressed);
  body(cpu);
  if (!(buttons & kBackButton) || cpu->v0() != 0) return;
  if (!g_isolate_cache) sb(kSessionResult, kSessionLeft);
  g_brief_back = ta_now();
}

void ta_brief_build(FeCanvas& c) {
  const float s = c.scale, L = c.left, R = c.right;
  const std::string& full = g_brief_shown.title;
  const size_t slash = full.find('/');
  const std::string title = slash == std::string::npos ? full : full.substr(slash + 1);
  const int cls = licence_from_title(title).cls;
  const BriefText b = read_brief(g_brief_shown.words);

  c.title = "TORVI ANCALA  SIMULATION";
  c.backdrop("fe_licence", 0.5f);
  c.header("SIMULATION MODE  /  LICENSE TEST", fe_upper(kLic[cls].full), "");

  // The licence panel.
  const float o = L + 96 * s, u = o + 470 * s, t = 236 * s, mid = (o + u) / 2;
  c.slant(o, t, u, 900 * s, 0, kPanelTop, kPanelBottom, 1.5f * s);
  const bool blue = cls == 0;
  c.rect(o, t, u, t + 6 * s, blue ? 0xffd65c1cu : 0xff2824dcu, blue ? 0xff782c0cu : 0xff140e82u);
  ta_lic_badge(c, cls, mid, t + 170 * s, 240 * s, false);
  c.layer();
  c.text("LICENSE TEST", mid, t + 350 * s, 18 * s, kOrange, kOrangeLight, kFeCentre, 1);
  c.text(title, mid, t + 430 * s, 92 * s, kWhite, kNameLow, kFeCentre, 0, 0, 5 * s);
  if (!b.car.empty()) c.stat(o + 40 * s, u - 40 * s, 750 * s, "TEST CAR", b.car, 24 * s);
  if (!b.limit.empty()) c.stat(o + 40 * s, u - 40 * s, 820 * s, "TIME LIMIT", b.limit, 24 * s);

  // The test's name and description.
  const float v = u + 40 * s, e = R - 96 * s, iw = e - v - 100 * s;
  c.slant(v, t, e, 660 * s, 0, kPanelTop, kPanelBottom, 1.5f * s);
  c.rect(v, t, v + 8 * s, 660 * s, kOrange, kOrangeDark);
  const std::string& heading = g_brief_shown.heading;
  const float wide = c.text_w(heading, 50 * s, 0);
  c.text(heading, v + 50 * s, t + 76 * s, wide > iw ? 50 * s * iw / wide : 50 * s, kWhite, kNameLow, kFeLeft, 0, 0,
         3 * s);
  const std::vector<std::string> lines = fe_wrap(b.description, 26 * s, iw);
  for (size_t k = 0; k < lines.size(); ++k)
    c.text(lines[k], v + 52 * s, t + 150 * s + 44 * s * float(k), 26 * s, kLight, kLight, kFeLeft, 1);

  // The gearbox the briefing has chosen.
  c.text("TRANSMISSION", v, 682 * s, 18 * s, kGrey, kGrey, kFeLeft, 1);
  const bool manual = lbu(kBriefCursor) != 0;
  const float h = (e - v - 30 * s) / 2;
  static const char* const kCode[2] = {"AT", "MT"};
  static const char* const kName[2] = {"AUTOMATIC", "MANUAL"};
  static const char* const kNote[2] = {"The car shifts for you.", "You shift up and down yourself."};
  for (int k = 0; k < 2; ++k) {
    const float x0 = v + float(k) * (h + 30 * s);
    const bool selected = (k == 1) == manual;
    c.card(x0, 710 * s, x0 + h - 40 * s, 900 * s, selected, false, selected ? kOrange : 0x3cffffffu);
    const uint32_t ink = selected ? kInk : kWhite, note = selected ? 0xff4c403cu : kGrey;
    // The code keeps 16 clear of the name at 190: smaller when it must.
    const float code_w = c.text_w(kCode[k], 56 * s, 0), code_room = 114 * s;
    c.text(kCode[k], x0 + 60 * s, 782 * s, code_w > code_room ? 56 * s * code_room / code_w : 56 * s, ink, ink,
           kFeLeft, 0);
    c.text(kName[k], x0 + 190 * s, 770 * s, 26 * s, ink, ink, kFeLeft, 1);
    // The note keeps 24 short of the card's right foot: broken into lines
    // 26 apart when it is longer.
    const std::vector<std::string> note_lines = fe_wrap(kNote[k], 19 * s, h - 40 * s - 190 * s - 24 * s);
    for (size_t i = 0; i < note_lines.size(); ++i)
      c.text(note_lines[i], x0 + 190 * s, (814 + 26 * float(i)) * s, 19 * s, note, note, kFeLeft, 1);
  }
  c.footer({{2, "Transmission"}, {0, "Start the test"}, {1, "Back"}});
}

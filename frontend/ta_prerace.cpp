// The HD pre-race pages' entry and their menu page. The page choice reads
// which screen the race executable showed in the last whole frame the
// capture holds and has that page drawn; the menu page redraws the game's
// car-settings, before-the-race and time-trial menus, with the game's
// two-way question as a dialog over it. Input and cursor stay the game's.
#include <array>

#include "frontend/ta_prerace_pages.h"
#include "frontend/ta_screens.h"

namespace ta_prerace {
namespace {

// Card accents of the items of kind 12, by their second byte.
constexpr std::array<uint32_t, 24> kAccents = {
    0xff1e78ffu, 0xff1c70ffu, 0xff1c70ffu, 0xff1e78ffu, 0xff2828e6u, 0xffff6e32u, 0xff1c70ffu, 0xff1c70ffu,
    0xfff06e96u, 0xff1e78ffu, 0xffff6e32u, 0xffff6e32u, 0xff1c70ffu, 0xff1c70ffu, 0xff1c70ffu, 0xff1c70ffu,
    0xff1c70ffu, 0xff1c70ffu, 0xff1c70ffu, 0xff1c70ffu, 0xff1c70ffu, 0xff1c70ffu, 0xff28c8e6u, 0xff78be28u,
};

uint32_t accent(const Item& item) {
  return item.kind == 12 && item.value >= 0 && item.value < int32_t(kAccents.size()) ? kAccents[size_t(item.value)]
                                                                                     : kOrange;
}

// The time-trial menu's own help, by how the item under the cursor begins.
const char* trial_help(const std::string& item) {
  static const struct {
    const char* prefix;
    const char* help;
  } kHelp[] = {{"START", "Set out on the course and set the best time you can."},
               {"LOAD", "Race against a ghost saved on your memory card."},
               {"EXIT", "Back to the course choice."}};
  for (const auto& h : kHelp)
    if (item.compare(0, std::char_traits<char>::length(h.prefix), h.prefix) == 0) return h.help;
  return "";
}

// A menu item's text as the page shows it: without the trailing dots and
// blanks, upper-cased.
std::string row_text(std::string text) {
  text.erase(text.find_last_not_of(". ") + 1);
  return fe_upper(std::move(text));
}

std::string menu_title(const Pre& pre) {
  if (pre.menu_caller == kTimeTrialMenu) return "TIME TRIAL";
  if (pre.title.empty()) return "RACE";
  std::string out;
  for (char ch : fe_upper(pre.title)) {
    if (ch == '/') out += " / ";
    else out += ch;
  }
  return out;
}

const char* menu_heading(uint32_t caller) {
  if (caller == kSettingsMenu) return "CAR SETTINGS";
  if (caller == kTimeTrialMenu) return "BEAT THE RECORD";
  return "BEFORE THE RACE";
}

// The game's two-way question over the page.
void dialog(FeCanvas& c, const Pre& pre) {
  const float s = c.scale, L = c.left;
  c.layer();  // the veil over the car panel's texts too
  c.rect(0, 0, c.w, c.h, 0x78000000u, 0x96000000u);
  c.slant(L + 520 * s, 380 * s, L + 1400 * s, 700 * s, 0, 0xf416100eu, 0xfa0a0706u, 1.5f * s);
  c.rect(L + 520 * s, 380 * s, L + 1400 * s, 386 * s, kOrange, kOrangeDark);
  c.layer();
  c.text(fe_upper(pre.question), L + 960 * s, 470 * s, 40 * s, kWhite, kNameLow, kFeCentre, 0, 0, 3 * s);
  const std::string* const labels[2] = {&pre.choice_a, &pre.choice_b};
  for (int k = 0; k < 2; ++k) {
    const float x0 = 640 + 340 * float(k);
    const bool lit = pre.choice == k;
    c.card(L + x0 * s, 560 * s, L + (x0 + 300) * s, 640 * s, lit, false, kOrange);
    const uint32_t ink = lit ? kInk : kWhite;
    c.text(fe_upper(*labels[k]), L + (x0 + 158) * s, 600 * s, 30 * s, ink, ink, kFeCentre, 0);
  }
}

}  // namespace

void menu_screen(FeCanvas& c, const Pre& pre) {
  const float s = c.scale, L = c.left;
  frame(c, 0.45f, "SIMULATION MODE  /  GO RACE", menu_title(pre));
  heading(c, menu_heading(pre.menu_caller));
  float y = 250;
  for (size_t i = 0; i < pre.items.size(); ++i) {
    const Item& item = pre.items[i];
    if (item.kind == 5 || item.kind == 13) y += 22;
    const bool lit = int64_t(i) == pre.cursor;
    const float x0 = 96 + (lit ? 22.f : 0.f);
    c.card(L + x0 * s, y * s, L + 900 * s, (y + 66) * s, lit, item.locked != 0, accent(item));
    const uint32_t ink = item.locked ? kLocked : lit ? kInk : kWhite;
    c.text(row_text(item.text), L + (x0 + 60) * s, (y + 33) * s, 28 * s, ink, ink, kFeLeft, 0);
    y += 78;
  }
  std::string help = pre.help;
  if (pre.menu_caller == kTimeTrialMenu && pre.cursor >= 0 && pre.cursor < int32_t(pre.items.size()))
    help = trial_help(fe_upper(pre.items[size_t(pre.cursor)].text));
  if (pre.question.empty()) help_bar(c, help, 96, y + 30);
  info_panel(c, pre, c.right - 856 * s, 236 * s, c.right - 96 * s, 900 * s);
  const bool asked = !pre.question.empty() && !pre.choice_a.empty() && ta_recent(g_choice_seen);
  if (asked) dialog(c, pre);
  c.footer(prompts(asked ? Prompts::kMenuDialog : Prompts::kMenu));
}

}  // namespace ta_prerace

// Entry and menu drawn in one frame: the entry list, the screen the game
// puts over its menu; a menu of a later frame wins.
void ta_prerace_build(FeCanvas& c) {
  using namespace ta_prerace;
  switch (parts_screen()) {
    case 1: table_screen(c); return;
    case 2: slider_screen(c); return;
    case 3: chooser_screen(c); return;
    default: break;
  }
  if (ta_recent(g_entry_seen) && (g_menu_seen == kNever || g_menu_seen <= g_entry_seen)) {
    entry_list(c, g_shown);
    return;
  }
  if (g_shown.menu_caller == kResultMenu) {
    result_screen(c, g_shown);
    return;
  }
  menu_screen(c, g_shown);
}

// The launcher window's model: layout, focus, hit test, keys, mouse, drops,
// the pad step, the scale rule and the small text rules.
#include "launcher_kit.h"

#include "settings/config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace launcher;
using lkit::FakeHost;
using lkit::Scratch;

namespace {

std::vector<int> actions(const Launcher& l) {
  std::vector<int> a;
  for (const Widget& w : l.ws) a.push_back(w.action);
  return a;
}

void expect_rect(const Rect& r, float l, float t, float rr, float b, const char* what) {
  EXPECT_FLOAT_EQ(r.left, l) << what;
  EXPECT_FLOAT_EQ(r.top, t) << what;
  EXPECT_FLOAT_EQ(r.right, rr) << what;
  EXPECT_FLOAT_EQ(r.bottom, b) << what;
}

UpdateInfo an_offer() {
  UpdateInfo u;
  u.answered = u.newer = true;
  u.version = "1.2.3";
  u.download_url = "https://example.invalid/x.zip";
  u.is_zip = true;
  return u;
}

// A model over a fresh settings file, with a usable image when `ready`.
struct Fixture {
  explicit Fixture(bool ready, const UpdateInfo* offer = nullptr) : l(host, Updater{}, disc) {
    ini = lkit::fresh_settings(s);
    if (ready) config_set_mem("game.disc", lkit::synthetic_image(s, "Game", true));
    l.build(ini, offer);
  }
  Scratch s;
  FakeHost host;
  DiscState disc;
  std::string ini;
  Launcher l;
};

TEST(LauncherModel, LayoutWithoutAndWithAnOffer) {
  Fixture plain(true);
  Launcher& a = plain.l;
  EXPECT_FLOAT_EQ(a.H, 580);
  EXPECT_FLOAT_EQ(a.PILL_T, 464);  // 580 - 116
  EXPECT_FLOAT_EQ(a.PILL_B, 498);
  EXPECT_EQ(actions(a), (std::vector<int>{kChoose, kSearch, kAbout, kPlay}));
  ASSERT_EQ(a.cards.size(), 2u);
  EXPECT_EQ(a.cards[0].caption, L"YOUR GAME DISC");
  EXPECT_EQ(a.cards[1].caption, L"SETTINGS");
  expect_rect(a.cards[1].rect, 24, 292, 696, 440, "second card ends at F = 464 - 24");
  expect_rect(a.ws[2].rect, 38, 524, 38 + 35 + 4, 556, "About: 5 characters of 7 units, +4");
  expect_rect(a.ws[3].rect, 464, 516, 696, 564, "Play row: 580 - 64 to 580 - 16");
  EXPECT_TRUE(a.ws[3].enabled);
  EXPECT_EQ(a.focus, 3);  // ready, no offer: Play

  UpdateInfo u = an_offer();
  Fixture offered(true, &u);
  Launcher& b = offered.l;
  EXPECT_FLOAT_EQ(b.H, 650);
  EXPECT_EQ(actions(b), (std::vector<int>{kChoose, kSearch, kUpdate, kSkip, kAbout, kPlay}));
  EXPECT_EQ(b.cards[1].caption, L"UPDATE AVAILABLE");
  expect_rect(b.ws[2].rect, 492, 460, 658, 492, "Install: F = 510");
  expect_rect(b.ws[3].rect, 312, 460, 478, 492, "Skip");
  expect_rect(b.update_box, 48, 338, 672, 498, "update box");
  EXPECT_EQ(b.ws[2].label, L"Install update");
  EXPECT_EQ(b.focus, 2);  // ready with an offer: the update button

  u.download_url.clear();
  Fixture page(false, &u);
  EXPECT_EQ(page.l.ws[2].label, L"Get the update");
  EXPECT_FALSE(page.l.ws[5].enabled);
  EXPECT_EQ(page.l.focus, 0);  // no image: Choose
  EXPECT_EQ(page.host.searches, 1);  // an empty setting is searched for

  Fixture unmeasured(false);
  unmeasured.host.measure_fails = true;
  unmeasured.l.build(unmeasured.ini, nullptr);
  EXPECT_FLOAT_EQ(unmeasured.l.ws[2].rect.right, 42);
}

TEST(LauncherModel, FocusWrapsOverEnabledWidgets) {
  Fixture f(false);  // Play disabled: enabled are 0, 1, 2
  Launcher& l = f.l;
  l.focus = -1;
  l.move_focus(1);
  EXPECT_EQ(l.focus, 0);
  l.focus = -1;
  l.move_focus(-1);
  EXPECT_EQ(l.focus, 2);  // from nothing backwards: the last enabled
  l.move_focus(1);
  EXPECT_EQ(l.focus, 0);  // wraps past the disabled Play
  l.move_focus(-1);
  EXPECT_EQ(l.focus, 2);
  l.focus = 3;            // a disabled widget counts as nothing
  l.move_focus(1);
  EXPECT_EQ(l.focus, 0);
  for (Widget& w : l.ws) w.enabled = false;
  l.move_focus(1);
  EXPECT_EQ(l.focus, 0);  // nothing to move to
}

TEST(LauncherModel, KeysMoveActivateAndClose) {
  Fixture f(false);
  Launcher& l = f.l;
  l.key_down(kKeyTab, false);
  EXPECT_TRUE(l.kb_nav);
  EXPECT_EQ(l.focus, 1);
  l.key_down(kKeyTab, true);
  EXPECT_EQ(l.focus, 0);
  l.key_down(kKeyLeft, false);
  EXPECT_EQ(l.focus, 2);
  l.key_down(kKeyDown, false);
  EXPECT_EQ(l.focus, 0);
  l.key_down(kKeyUp, false);
  l.key_down(kKeyEnter, false);  // About
  EXPECT_EQ(f.host.about.size(), 1u);
  EXPECT_EQ(f.host.about[0], about_text());
  l.mouse_down(1, 1);
  EXPECT_FALSE(l.kb_nav);
  l.key_down('A', false);
  EXPECT_TRUE(l.kb_nav);  // any key shows the ring again

  l.up_phase = kInstalling;
  l.key_down(kKeyEscape, false);
  EXPECT_FALSE(f.host.destroyed);
  EXPECT_FALSE(l.close_allowed());
  l.up_phase = kDownloading;
  l.key_down(kKeyEscape, false);
  EXPECT_FALSE(f.host.destroyed);
  EXPECT_TRUE(l.up_cancel.load());
  l.up_phase = kIdle;
  EXPECT_TRUE(l.close_allowed());
  l.key_down(kKeyEscape, false);
  EXPECT_TRUE(f.host.destroyed);
  EXPECT_FALSE(l.result());
}

TEST(LauncherModel, HitTestAndClicks) {
  Fixture f(false);
  Launcher& l = f.l;
  EXPECT_EQ(l.hit(492, 182), 0);    // left and top edges are inside
  EXPECT_EQ(l.hit(658, 200), -1);   // the right edge is not
  EXPECT_EQ(l.hit(500, 218), -1);   // between the two buttons
  EXPECT_EQ(l.hit(470, 540), 3);    // a disabled widget is still hit
  l.add(Kind::Button, kAbout, {480, 170, 700, 260}, L"over");
  EXPECT_EQ(l.hit(500, 200), 4);    // the last added is on top

  // Pressed on About, released on Play: nothing.
  l.mouse_down(40, 540);
  EXPECT_EQ(l.pressed, 2);
  l.mouse_up(470, 540);
  EXPECT_EQ(l.pressed, -1);
  EXPECT_TRUE(f.host.about.empty());
  // Pressed on About, moved away and back: activated.
  l.mouse_down(40, 540);
  l.mouse_move(300, 300);
  EXPECT_EQ(l.hover, -1);
  l.mouse_move(41, 541);
  EXPECT_EQ(l.hover, 2);
  l.mouse_up(41, 541);
  EXPECT_EQ(f.host.about.size(), 1u);
  EXPECT_EQ(l.focus, 2);
  int before = f.host.invalidations;
  l.mouse_move(42, 541);  // same widget: no repaint
  EXPECT_EQ(f.host.invalidations, before);
  l.mouse_leave();
  EXPECT_EQ(l.hover, -1);
}

TEST(LauncherModel, ActionsOnTheDisc) {
  Fixture f(false);
  Launcher& l = f.l;
  std::string good = lkit::synthetic_image(f.s, "Torvi Ancala", true);

  l.launch_play();
  EXPECT_EQ(l.flash, L"Choose your disc image first.");
  EXPECT_EQ(l.flash_tone, kToneError);
  EXPECT_FALSE(f.host.destroyed);

  l.activate(1);  // Search again, nothing found
  EXPECT_EQ(l.flash, L"No disc image found next to the program. Choose it instead.");
  EXPECT_EQ(l.flash_tone, kToneError);
  f.host.found = good;
  l.activate(1);
  EXPECT_EQ(l.flash, L"Found Torvi Ancala.cue");
  EXPECT_EQ(l.flash_tone, kToneSuccess);
  EXPECT_EQ(l.disc.state, kDiscReady);
  EXPECT_TRUE(l.ws[3].enabled);

  f.host.dialog_answer.clear();
  l.activate(0);  // dialog cancelled: nothing changes
  EXPECT_EQ(f.host.dialog_current, good);
  EXPECT_EQ(l.disc.disc, good);
  EXPECT_TRUE(l.flash.empty());  // every activation clears the status

  l.ws[0].enabled = false;
  l.activate(0);
  l.activate(-1);
  l.activate(9);
  EXPECT_EQ(f.host.dialog_current, good);

  l.activate(3);  // Play
  EXPECT_TRUE(f.host.destroyed);
  EXPECT_TRUE(l.result());
  config_reset_for_tests();
  config_load(f.ini);
  EXPECT_EQ(config_str("game.disc", ""), good);
}

// Play starts with the path the settings file keeps: when it cannot keep
// this one, the window stays and says why.
TEST(LauncherModel, PlayWithAPathThatCannotBeSavedKeepsTheWindow) {
  const std::wstring kUnsaved =
      L"The disc image could not be saved, so the game cannot start with it: the settings file cannot be "
      L"written, or the image's path holds a ';'. Rename or move the image, or let the game's folder be written "
      L"to.";
  {
    Fixture f(false);
    const std::string odd = lkit::synthetic_image(f.s, "Torvi;Ancala", true);
    f.l.set_disc(odd);
    ASSERT_EQ(f.l.disc.state, kDiscReady);
    f.l.launch_play();
    EXPECT_FALSE(f.host.destroyed);
    EXPECT_FALSE(f.l.result());
    EXPECT_EQ(f.l.flash,
              kUnsaved);
    EXPECT_EQ(f.l.flash_tone, kToneError);
  }
  {
    Fixture f(true);
    ASSERT_EQ(f.l.disc.state, kDiscReady);
    // The settings file is a folder now: it can be neither read nor written.
    std::filesystem::remove(rt_path(f.ini));
    std::filesystem::create_directory(rt_path(f.ini));
    f.l.launch_play();
    EXPECT_FALSE(f.host.destroyed);
    EXPECT_FALSE(f.l.result());
    EXPECT_EQ(f.l.flash,
              kUnsaved);
    EXPECT_EQ(f.l.flash_tone, kToneError);
  }
}

TEST(LauncherModel, Drops) {
  Fixture f(false);
  Launcher& l = f.l;
  const std::wstring refused = L"That is not a .cue or .chd file. Drop the .cue or .chd of your disc image.";
  struct Case {
    std::string name;
    bool taken;
  } cases[] = {{"D:\\GAME.CUE", true}, {"x.chd", true}, {".cue", false}, {"game.cue.bak", false},
               {"D:\\folder", false}, {"", false}};  // "": a name too long for the buffer
  for (const Case& c : cases) {
    l.flash = L"earlier";
    l.drop(c.name);
    EXPECT_EQ(l.flash, c.taken ? L"" : refused) << c.name;
    if (c.taken) EXPECT_EQ(l.disc.disc, c.name);
    else EXPECT_EQ(l.flash_tone, kToneError) << c.name;
  }
}

// The pad step at the window's 33 ms ticks from t0, holding `bits` for
// [from, to); returns the tick times at which the focus moved.
std::vector<uint32_t> hold(Launcher& l, uint32_t bits, uint32_t t0, uint32_t from, uint32_t to, uint32_t end,
                           bool foreground = true) {
  std::vector<uint32_t> moves;
  for (uint32_t t = t0; t < end; t += 33) {
    int before = l.focus;
    l.poll_pad(t >= from && t < to ? bits : 0, foreground, t);
    if (l.focus != before) moves.push_back(t);
  }
  return moves;
}

// The start-up's question checks the image; the window that opens next
// shows that verdict, and every image the player gives it after is checked
// once. Each image here has one track file, so one check asks the window
// about one file.
TEST(LauncherModel, EachImageIsCheckedOnce) {
  Scratch s;
  FakeHost host;
  std::string ini = lkit::fresh_settings(s);
  const std::string good = lkit::synthetic_image(s, "Game", true);
  const std::string other = lkit::synthetic_image(s, "Other", true);
  config_set_mem("game.disc", good);
  ASSERT_TRUE(launcher_disc_ready());
  Launcher l(host, Updater{});  // the start-up's own disc state
  l.build(ini, nullptr);
  EXPECT_EQ(host.asked.size(), 0u) << "the image the start-up checked was checked again";
  EXPECT_EQ(l.disc.state, kDiscReady);
  EXPECT_TRUE(l.ws[size_t(l.first_of(kPlay))].enabled);

  l.drop(other);
  EXPECT_EQ(host.asked.size(), 1u) << "dropped";
  host.dialog_answer = good;
  l.activate(l.first_of(kChoose));
  EXPECT_EQ(host.asked.size(), 2u) << "chosen";
  host.found = other;
  l.activate(l.first_of(kSearch));
  EXPECT_EQ(host.asked.size(), 3u) << "found";
  EXPECT_EQ(l.disc.state, kDiscReady);

  // The start-up's verdict serves one window only, and only for its image.
  l.build(ini, nullptr);
  EXPECT_EQ(host.asked.size(), 4u) << "a second window";
  ASSERT_TRUE(launcher_disc_ready());
  config_set_mem("game.disc", other);
  l.build(ini, nullptr);
  EXPECT_EQ(host.asked.size(), 5u) << "another image than the start-up's";
  EXPECT_EQ(l.disc.disc, other);
}

TEST(LauncherModel, PadRepeatsAfter400ThenEvery110) {
  Fixture f(false);
  // Moves at the press, at the first tick past 400 ms (429 = 13 ticks), then
  // at the first tick past each 110 ms since the last repeat (4 ticks, 132 ms).
  EXPECT_EQ(hold(f.l, kPadDown, 0, 0, 1000, 1000), (std::vector<uint32_t>{0, 429, 561, 693, 825, 957}));
  // A stick held down counts as the d-pad.
  EXPECT_EQ(pad_bits(0, 0, -16001), kPadDown);
  EXPECT_EQ(pad_bits(0, 0, -16000), 0u);
  EXPECT_EQ(pad_bits(kPadA, 16001, 16001), kPadA | kPadRight | kPadUp);
  EXPECT_EQ(pad_bits(0, -20000, 0), kPadLeft);
}

TEST(LauncherModel, PadInBackgroundAndHeldOnReturn) {
  Fixture f(false);
  Launcher& l = f.l;
  EXPECT_TRUE(hold(l, kPadDown, 0, 0, 2000, 500, false).empty());
  // Back in front with the direction still held: no press, and no repeat either.
  EXPECT_TRUE(hold(l, kPadDown, 500, 0, 2000, 1500).empty());
  // Released and pressed again: it moves.
  EXPECT_EQ(hold(l, kPadDown, 1500, 1533, 1600, 1600), std::vector<uint32_t>{1533});

  l.focus = 2;
  l.poll_pad(kPadA, true, 3000);  // A activates the focused About link
  EXPECT_EQ(f.host.about.size(), 1u);
  l.poll_pad(0, true, 3033);
  l.poll_pad(kPadStart, true, 3066);  // Start is Play
  EXPECT_EQ(l.flash, L"Choose your disc image first.");
  EXPECT_TRUE(l.kb_nav);
}

TEST(LauncherModel, TimerPollsPadsOnlyWhenNoUpdateRuns) {
  Fixture f(false);
  Launcher& l = f.l;
  l.up_phase = kInstalling;
  l.timer(kPadDown, true, 0);
  EXPECT_EQ(l.focus, 0);
  l.up_phase = kIdle;
  l.timer(kPadDown, true, 33);
  EXPECT_EQ(l.focus, 1);
}

TEST(LauncherModel, ScaleRule) {
  // 200 %: 2.0 would need 1,160 pixels for 580 units; the room is the work
  // area (1,040) less a 131-pixel frame of a 100-pixel client, plus 92.
  const float room = 1040 - 131 + 92;
  EXPECT_FLOAT_EQ(fit_scale(192, room, 580), room / 580);
  EXPECT_FLOAT_EQ(fit_scale(192, room, 650), room / 650);
  EXPECT_FLOAT_EQ(fit_scale(96, room, 580), 1.0f);
  EXPECT_FLOAT_EQ(fit_scale(144, 870, 580), 1.5f);  // exactly fits
  EXPECT_FLOAT_EQ(fit_scale(192, 200, 580), 0.6f);  // never below 0.6
}

TEST(LauncherText, FontFamilyTheSystemHas) {
  struct Case {
    std::vector<std::wstring> present;
    std::wstring any, want;
  } cases[] = {
      {{L"Bahnschrift", L"Segoe UI"}, L"Bahnschrift", L"Bahnschrift"},  // there: kept
      {{L"Segoe UI", L"Arial"}, L"Arial", L"Segoe UI"},                 // Windows' interface font first
      {{L"Arial", L"Tahoma"}, L"Arial", L"Tahoma"},                     // then in the list's order
      {{L"DejaVu Sans", L"DejaVu Serif"}, L"DejaVu Serif", L"DejaVu Sans"},  // a fresh wine prefix
      {{L"Comic Mono"}, L"Comic Mono", L"Comic Mono"},                  // none known: the first there is
      {{}, L"", L"Bahnschrift"},                                        // no font at all: as asked
  };
  for (const Case& c : cases) {
    auto has = [&](const std::wstring& f) { return std::find(c.present.begin(), c.present.end(), f) != c.present.end(); };
    EXPECT_EQ(font_family(L"Bahnschrift", has, c.any), c.want) << std::string(c.want.begin(), c.want.end());
  }
}

TEST(LauncherText, NotesSummary) {
  EXPECT_EQ(notes_summary("## What's new\r\n- Faster **loading**\n\n* The `--disc` option \n> quoted\nfifth line\n"),
            L"\u2022  What's new\n\u2022  Faster loading\n\u2022  The --disc option\n\u2022  quoted");
  EXPECT_EQ(notes_summary(""), L"");
  EXPECT_EQ(notes_summary("  \n***\n - \n"), L"");  // lines of markers only
  EXPECT_EQ(notes_summary("caf\xC3\xA9 snake_case"), L"\u2022  caf\u00E9 snakecase");

  // 8 MiB of notes: read only up to the fourth entry, each cut to what can show.
  std::string big(8u << 20, 'a');
  std::wstring one = notes_summary(big);
  EXPECT_EQ(one.size(), 3u + 1024u);
  std::string blank(8u << 20, '\n');
  EXPECT_EQ(notes_summary(blank + "last"), L"\u2022  last");
}

TEST(LauncherText, ProgressAndMegabytes) {
  EXPECT_EQ(progress_fraction(5, 0), 0.0);  // no total
  EXPECT_EQ(progress_fraction(5, 10), 0.5);
  EXPECT_EQ(progress_fraction(15, 10), 1.0);                 // never past the end
  EXPECT_EQ(progress_fraction(99999999, 100000000), 1.0);    // 0.99999999 counts as whole
  EXPECT_EQ(progress_fraction(99999990, 100000000), 0.9999999);
  EXPECT_EQ(megabytes(1572864), L"2 MB");  // 1.5 MB, rounded by the format
  EXPECT_EQ(megabytes(0), L"0 MB");
  EXPECT_EQ(megabytes(3u << 20), L"3 MB");
}

TEST(LauncherText, Utf8) {
  EXPECT_EQ(widen_utf8("v1.2 \xE2\x80\x94 \xC3\xBC"), L"v1.2 \u2014 \u00FC");
  EXPECT_EQ(widen_utf8("\xC3"), L"\uFFFD");          // cut short
  EXPECT_EQ(widen_utf8("\xC0\xAF"), L"\uFFFD");      // overlong
  EXPECT_EQ(widen_utf8("\xED\xA0\x80"), L"\uFFFD");  // a surrogate
  std::wstring emoji = widen_utf8("\xF0\x9F\x8F\x81");
  if (sizeof(wchar_t) == 2) EXPECT_EQ(emoji, (std::wstring{wchar_t(0xD83C), wchar_t(0xDFC1)}));
  else EXPECT_EQ(emoji, std::wstring(1, wchar_t(0x1F3C1)));
}

TEST(LauncherText, About) {
  std::wstring t = about_text();
  EXPECT_EQ(t.rfind(L"Torvi Ancala Enhanced\nversion 0.9.2\n\nAn unofficial static recompilation", 0), 0u);
  EXPECT_NE(t.find(L"\n\nBring your own disc: this program contains no game data."), std::wstring::npos);
}

}  // namespace

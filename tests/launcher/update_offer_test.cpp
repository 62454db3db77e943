// The update offer: skip, the release page, and the worker's phases over a
// fake updater, as the window's timer shows them.
#include "launcher_kit.h"

#include "settings/config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iterator>
#include <mutex>

using namespace launcher;
using lkit::FakeHost;
using lkit::Scratch;
namespace fs = std::filesystem;

namespace {

// A fake updater: the download reports `steps` and then waits at a gate
// until the test opens it; each call's answer is the test's.
struct FakeUpdater {
  // `m` guards `open` alone. The callbacks fill `path` and `calls` without the lock, so a test
  // reads them only after the worker has ended or when none was started. `steps` and the answer
  // flags must likewise be set before the update is activated.
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::vector<std::pair<uint64_t, uint64_t>> steps;
  // Everything succeeds unless a test says otherwise, except the page rule, which refuses by
  // default.
  bool download_ok = true, unpack_ok = true, restart_ok = true, installer_ok = true, page_ok = false;
  std::string download_error;
  fs::path path;
  std::vector<std::string> calls;

  // The gate stays open once opened, so a release that comes before the download reaches its wait
  // is not lost.
  void release() {
    std::lock_guard<std::mutex> g(m);
    open = true;
    cv.notify_all();
  }
  Updater record() {
    // The callbacks capture `this`: the fake must outlive the launcher that holds them and must
    // not be moved. In return, a flag changed later is seen by a launcher already built.
    Updater u;
    u.download = [this](const UpdateInfo&, const fs::path& p, const Progress& progress, std::string& error) {
      path = p;
      calls.push_back("download");
      for (auto [done, total] : steps)
        if (!progress(done, total)) {
          error = "Cancelled.";
          return false;
        }
      std::unique_lock<std::mutex> g(m);
      cv.wait(g, [this] { return open; });
      // One more report after the gate. A cancel requested while the download was held is noticed
      // here; with empty `steps` this is the only report there is.
      if (!progress(1, 1)) {
        error = "Cancelled.";
        return false;
      }
      // An empty `download_error` is passed on as it is, which lets a test reach the launcher's
      // own fallback text.
      if (!download_ok) error = download_error;
      return download_ok;
    };
    u.apply_zip = [this](const fs::path&, const Progress& progress, std::string& error) {
      calls.push_back("unpack");
      progress(1, 2);
      if (!unpack_ok) error = "The update could not be unpacked.";
      return unpack_ok;
    };
    u.run_installer = [this](const fs::path&) {
      calls.push_back("installer");
      return installer_ok;
    };
    u.restart = [this] {
      calls.push_back("restart");
      return restart_ok;
    };
    u.page_allowed = [this](const std::string&) { return page_ok; };
    return u;
  }
};

UpdateInfo offer(bool zip) {
  UpdateInfo u;
  u.answered = u.newer = true;
  u.version = "1.2.3";
  u.name = "Spring \xE2\x80\x94 update";
  u.page_url = "https://github.com/owner/name/releases/tag/v1.2.3";
  u.download_url = "https://github.com/owner/name/releases/download/v1.2.3/x";
  // Parent steps, a colon and a question mark in the asset's name let a test show that none of it
  // reaches the download's path.
  u.asset_name = "..\\..\\evil:name?.exe";
  u.is_zip = zip;
  u.size = 3u << 20;
  return u;
}

struct Offer {
  explicit Offer(bool zip, bool ready = true) : info(offer(zip)) {
    ini = lkit::fresh_settings(s);
    // With `ready` false no disc is configured, so Play waits for a drop. The setting has to be in
    // place before build().
    if (ready) config_set_mem("game.disc", lkit::synthetic_image(s, "Game", true));
    l = std::make_unique<Launcher>(host, fake.record(), disc);
    l->build(ini, &info);
  }
  // Runs the timer until the worker has published its end, then once more.
  void finish() {
    // The gate must open before the polling, or the worker would stay held. The loop gives up
    // after 5000 sleeps of 1 ms; the closing timer call then turns the published end into the
    // flash text, the tone and the enabled buttons on this thread.
    fake.release();
    for (int i = 0; i < 5000; ++i) {
      int p = l->up_phase.load();
      if (p == kFinished || p == kFailed) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    l->timer(0, true, 0);
  }
  bool enabled(int action) const { return l->ws[size_t(l->first_of(action))].enabled; }

  // Members are destroyed in reverse order, so `l` goes first, while the host, fake, disc and
  // offer it was given still exist. Keep it last.
  Scratch s;
  FakeHost host;
  FakeUpdater fake;
  DiscState disc;
  UpdateInfo info;
  std::string ini;
  std::unique_ptr<Launcher> l;
};

// Polls for an exact value, so `done` must be the last of `steps`: the gate then holds the count
// there, while an earlier value could pass between two polls. Running out of tries reports
// nothing; the caller's next expectation does.
void wait_for_done(const Launcher& l, uint64_t done) {
  for (int i = 0; i < 5000 && l.up_done.load() != done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(UpdateOffer, ZipDownloadUnpackAndRestart) {
  Offer o(true);
  o.fake.steps = {{1u << 20, 3u << 20}};
  o.l->activate(o.l->first_of(kUpdate));
  EXPECT_EQ(o.l->up_phase.load(), kDownloading);
  EXPECT_EQ(o.l->flash, L"Downloading the update...");
  for (int a : {kChoose, kSearch, kUpdate, kSkip, kPlay}) EXPECT_FALSE(o.enabled(a)) << a;
  EXPECT_TRUE(o.enabled(kAbout));
  wait_for_done(*o.l, 1u << 20);
  o.l->timer(0, true, 0);
  EXPECT_EQ(o.l->flash, L"Downloading the update... 1 MB of 3 MB");
  EXPECT_EQ(o.l->flash_tone, kToneNeutral);

  o.finish();
  EXPECT_EQ(o.fake.calls, (std::vector<std::string>{"download", "unpack", "restart"}));
  EXPECT_TRUE(o.host.destroyed);
  EXPECT_TRUE(o.l->quit_for_update);
  EXPECT_EQ(o.l->up_phase.load(), kIdle);
  EXPECT_FALSE(o.l->result());

  // Our own name in a new folder of ours: nothing of the asset's name.
  EXPECT_EQ(o.fake.path.filename(), "update.zip");
  fs::path folder = o.fake.path.parent_path();
  // Appending an empty part gives both sides a closing separator, so a temporary path named with
  // or without one compares equal.
  EXPECT_EQ((folder.parent_path() / "").lexically_normal(), (fs::temp_directory_path() / "").lexically_normal());
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(folder.filename().string().rfind("TAEnhanced-", 0), 0u);
  EXPECT_FALSE(fs::exists(folder));  // an unpacked update leaves no download folder
}

TEST(UpdateOffer, InstallingPhaseShowsItsText) {
  Offer o(true);
  o.fake.steps = {};
  o.l->activate(o.l->first_of(kUpdate));
  // The real worker is still held in the download, so nothing else moves the phase while the test
  // sets it by hand.
  o.l->up_phase = kInstalling;  // as the worker sets it before unpacking
  o.l->timer(0, true, 0);
  EXPECT_EQ(o.l->flash, L"Installing the update...");
  o.l->up_phase = kDownloading;
  o.finish();
}

TEST(UpdateOffer, EscapeCancelsTheDownload) {
  Offer o(false);
  o.l->activate(o.l->first_of(kUpdate));
  o.l->key_down(kKeyEscape, false);
  EXPECT_FALSE(o.host.destroyed);
  o.finish();  // the download sees the request at its next progress report
  EXPECT_EQ(o.l->flash, L"Cancelled.");
  EXPECT_EQ(o.l->flash_tone, kToneNeutral);
  EXPECT_EQ(o.l->up_phase.load(), kIdle);
  for (int a : {kChoose, kSearch, kUpdate, kSkip, kPlay}) EXPECT_TRUE(o.enabled(a)) << a;
  EXPECT_EQ(o.fake.path.filename(), "update-setup.exe");
  // remove_all does not fail on a folder that is already gone, so this holds whether or not the
  // launcher removed it.
  fs::remove_all(o.fake.path.parent_path());
}

TEST(UpdateOffer, AnEarlierCancelIsCleared) {
  Offer o(false);
  o.l->up_cancel = true;  // set before the start: the start clears it
  o.fake.steps = {{1, 0}, {2, 0}};
  o.l->activate(o.l->first_of(kUpdate));
  // Reaching 2 also shows that the first report was answered with true: a cancel still set would
  // have ended the fake's loop at {1, 0}.
  wait_for_done(*o.l, 2);
  o.l->timer(0, true, 0);
  EXPECT_EQ(o.l->flash, L"Downloading the update... 0 MB");  // no total: no " of "
  o.finish();
  EXPECT_EQ(o.fake.calls, (std::vector<std::string>{"download", "installer"}));
  fs::remove_all(o.fake.path.parent_path());
}

TEST(UpdateOffer, FailureTexts) {
  // Each text comes from one of two places: the step that failed, as with the unpack and disk-full
  // cases, or the launcher when the step gave none. The last case also checks that UTF-8 bytes
  // arrive as one wide dash.
  struct Case {
    bool zip;
    std::function<void(FakeUpdater&)> setup;
    std::wstring flash;
  } cases[] = {
      {true, [](FakeUpdater& f) { f.restart_ok = false; },
       L"The update is in place, but the game could not be started again. Start it yourself."},
      {false, [](FakeUpdater& f) { f.installer_ok = false; }, L"The installer could not be started."},
      {true, [](FakeUpdater& f) { f.unpack_ok = false; }, L"The update could not be unpacked."},
      {false, [](FakeUpdater& f) { f.download_ok = false; }, L"The update could not be installed."},
      {false, [](FakeUpdater& f) { f.download_ok = false, f.download_error = "Disk full \xE2\x80\x94 free space."; },
       L"Disk full \u2014 free space."},
  };
  for (const Case& c : cases) {
    Offer o(c.zip);
    // The setup must precede activate(), since the worker reads these fields from its own thread.
    c.setup(o.fake);
    o.l->activate(o.l->first_of(kUpdate));
    o.finish();
    EXPECT_EQ(o.l->flash, c.flash);
    EXPECT_EQ(o.l->flash_tone, kToneError) << o.l->up_err;
    EXPECT_FALSE(o.host.destroyed);
    EXPECT_TRUE(o.enabled(kUpdate));
    EXPECT_FALSE(fs::exists(o.fake.path.parent_path()));  // the failed attempt's folder is gone
  }
}

TEST(UpdateOffer, WorkerThatCannotStart) {
  Offer o(true);
  o.host.refuse_threads = true;
  // No worker runs, so there is no gate to open and a single timer call is enough to show the
  // failure.
  o.l->activate(o.l->first_of(kUpdate));
  o.l->timer(0, true, 0);
  EXPECT_EQ(o.l->flash, L"The update could not be installed.");
  EXPECT_EQ(o.l->flash_tone, kToneError);
  EXPECT_TRUE(o.enabled(kUpdate));
  EXPECT_TRUE(o.enabled(kPlay));
}

TEST(UpdateOffer, SkipThenInstall) {
  Offer o(false);
  o.l->activate(o.l->first_of(kSkip));
  EXPECT_EQ(o.l->flash, L"Version 1.2.3 will not be offered again.");
  EXPECT_EQ(o.l->flash_tone, kToneSuccess);
  EXPECT_FALSE(o.enabled(kSkip));
  EXPECT_TRUE(o.enabled(kUpdate));
  EXPECT_TRUE(o.enabled(kPlay));
  // Dropping the settings in memory and reading the file again proves that the skip was written to
  // disk.
  config_reset_for_tests();
  config_load(o.ini);
  EXPECT_EQ(config_str("update.skip", ""), "1.2.3");

  // A failing download keeps the window open, so the buttons can be looked at after the attempt.
  o.fake.download_ok = false;
  o.l->activate(o.l->first_of(kUpdate));
  o.finish();
  EXPECT_TRUE(o.enabled(kSkip));  // usable again after the attempt
  fs::remove_all(o.fake.path.parent_path());
}

TEST(UpdateOffer, ReleasePageOnlyWhenTheRuleAcceptsIt) {
  Offer o(false);
  // Without a download address the same button leads to the release page, and no worker phase is
  // entered. build() runs again to take in the changed offer.
  o.info.download_url.clear();
  o.l->build(o.ini, &o.info);
  o.l->activate(o.l->first_of(kUpdate));
  EXPECT_TRUE(o.host.pages.empty());
  EXPECT_EQ(o.l->flash, L"The release page is not on the update site, so it was not opened.");
  EXPECT_EQ(o.l->flash_tone, kToneError);

  o.fake.page_ok = true;
  o.l->activate(o.l->first_of(kUpdate));
  EXPECT_EQ(o.host.pages, std::vector<std::wstring>{L"https://github.com/owner/name/releases/tag/v1.2.3"});
  EXPECT_EQ(o.l->flash, L"The release page is open in your browser.");
  EXPECT_EQ(o.l->flash_tone, kToneSuccess);
  EXPECT_EQ(o.l->up_phase.load(), kIdle);
}

TEST(UpdateOffer, TeardownCancelsAndJoins) {
  Offer o(false);
  o.fake.steps = {{1, 10}};
  o.l->activate(o.l->first_of(kUpdate));
  // stop_worker() blocks this thread until the worker ends, so another thread has to open the
  // gate; otherwise both would wait for ever.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    o.fake.release();
  });
  o.l->stop_worker();
  opener.join();
  EXPECT_TRUE(o.l->up_cancel.load());
  EXPECT_FALSE(o.l->up_thread.joinable());
  EXPECT_EQ(o.l->up_phase.load(), kIdle);
  fs::remove_all(o.fake.path.parent_path());
}

TEST(UpdateOffer, DropDuringADownloadKeepsPlayOff) {
  // Starts without a disc, so the drop is what makes one ready. Play must still wait for the
  // attempt to end, and then come on without a second drop.
  Offer o(false, false);
  o.l->activate(o.l->first_of(kUpdate));
  o.l->drop(lkit::synthetic_image(o.s, "Dropped", true));
  EXPECT_EQ(o.l->disc.state, kDiscReady);
  EXPECT_FALSE(o.enabled(kPlay));
  o.fake.download_ok = false;
  o.finish();
  EXPECT_TRUE(o.enabled(kPlay));
  fs::remove_all(o.fake.path.parent_path());
}

// The temporary folder as the system names it: TMPDIR here, TMP and TEMP on
// Windows. Set to `value` for the object's life.
class TempFolderAs {
 public:
  explicit TempFolderAs(const std::string& value) {
    for (const char* name : kNames) {
      const char* was = std::getenv(name);
      // The value is copied before set() runs, because changing the environment may invalidate
      // getenv's pointer. The flag tells an unset variable from an empty one.
      saved.emplace_back(was != nullptr, was ? was : "");
      set(name, value.c_str());
    }
  }
  ~TempFolderAs() {
    // `saved` runs parallel to kNames, and a null value unsets, so a variable that was absent is
    // absent again.
    for (size_t i = 0; i < std::size(kNames); ++i)
      set(kNames[i], saved[i].first ? saved[i].second.c_str() : nullptr);
  }

 private:
  static void set(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value) setenv(name, value, 1);
    else unsetenv(name);
#endif
  }
  static constexpr const char* kNames[3] = {"TMPDIR", "TMP", "TEMP"};
  std::vector<std::pair<bool, std::string>> saved;
};

TEST(UpdateOffer, ADownloadFolderThatCannotBeMadeSaysSo) {
  Offer o(true);
  const std::string not_a_folder = o.s.write("plain-file", "x");
  {
    // The variables point at a plain file, under which no folder can be made. They are put back at
    // the end of this block, also when the assertion leaves the test early.
    TempFolderAs temp(not_a_folder);
    ASSERT_TRUE(make_download_folder().empty());
    o.l->activate(o.l->first_of(kUpdate));
  }
  o.l->timer(0, true, 0);
  EXPECT_EQ(o.l->flash, L"Could not write to the temporary folder.");
  EXPECT_EQ(o.l->flash_tone, kToneError);
  EXPECT_TRUE(o.fake.calls.empty());  // nothing was downloaded
  EXPECT_EQ(o.l->up_phase.load(), kIdle);
  EXPECT_TRUE(o.enabled(kUpdate));
  EXPECT_FALSE(o.host.destroyed);
}

TEST(UpdateOffer, DownloadFoldersAreNewEachTime) {
  fs::path a = make_download_folder(), b = make_download_folder();
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::is_empty(a));
  fs::remove_all(a);
  fs::remove_all(b);
}

}  // namespace

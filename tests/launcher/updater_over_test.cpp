// The offer's updater over the real release code, with the network and the
// game folder faked: what a download verified is what gets installed, and
// nothing else is ever unpacked or started.
#include "launcher_kit.h"
#include "tests/launcher/update_kit.h"

#include "settings/config.h"
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace launcher;
using namespace update_kit;
namespace fs = std::filesystem;

namespace {

// Runs the updater that updater_over builds through download, install and restart, against a fake
// network and temporary folders. Each test builds a Wired, may alter its offer, then makes an
// Updater from its env. A download has to succeed before apply_zip or run_installer accepts the
// file, and the tests check both that order and its refusals. The fake network answers under this
// URL, so an offer must carry the same string to be served.
const std::string kAsset = "https://github.com/owner/name/releases/download/v2.0.0/ta-2.0.0-windows-x64.zip";

// Member order matters: files is initialised from game.wide(), so game must be declared first. env
// holds plain pointers to net and files, so a copied Wired would still point into the original,
// and the Updater must not be used after its Wired is gone.
struct Wired {
  FakeNet net;
  TempFolder game, temp;
  FaultyFiles files{game.wide() + L"tarecomp.exe"};
  UpdateEnv env;
  UpdateInfo info;
  std::string body;
  // Returning true lets the work go on; returning false is how a caller cancels.
  Progress any = [](uint64_t, uint64_t) { return true; };

  explicit Wired(bool zip) {
    env.net = &net;
    env.files = &files;
    env.make_hash = sha256_ours;
    write_file(game.path / "tarecomp.exe", "old program");
    body = zip ? make_zip({{"tarecomp.exe", "new program"}, {"data/x.txt", "x"}}) : std::string("an installer");
    info.answered = info.newer = true;
    info.version = "2.0.0";
    info.source = update_own_repo();
    info.is_zip = zip;
    info.download_url = kAsset;
    // Digest and size are computed from the very bytes served, so the offer is consistent until a
    // test changes one side.
    info.sha256 = sha256_hex(body);
    info.size = body.size();
    net.answers[kAsset] = answer(200, body);
  }
  fs::path target() const { return temp.path / (info.is_zip ? "update.zip" : "update-setup.exe"); }
};

TEST(UpdaterOver, ZipIsDownloadedVerifiedAndInstalled) {
  Wired w(true);
  Updater u = updater_over(w.env);
  std::string error;
  ASSERT_TRUE(u.download(w.info, w.target(), w.any, error)) << error;
  std::vector<std::pair<uint64_t, uint64_t>> unpacked;
  ASSERT_TRUE(u.apply_zip(w.target(),
                          [&](uint64_t done, uint64_t total) {
                            unpacked.emplace_back(done, total);
                            return true;
                          },
                          error))
      << error;
  auto files = snapshot(w.game.path);
  EXPECT_EQ(files["tarecomp.exe"], "new program");
  EXPECT_EQ(files["data/x.txt"], "x");
  ASSERT_FALSE(unpacked.empty());
  // Progress counts archive entries, not bytes: the zip holds two files, whose contents total 12
  // bytes, and the last report is 2 of 2.
  EXPECT_EQ(unpacked.back(), (std::pair<uint64_t, uint64_t>{2, 2}));
  EXPECT_TRUE(u.restart());
  ASSERT_EQ(w.files.started.size(), 1u);
  EXPECT_EQ(w.files.started[0], w.game.wide() + L"tarecomp.exe");
}

TEST(UpdaterOver, OnlyWhatWasVerifiedIsInstalledAndOnlyOnce) {
  // A file this updater never fetched, though it has the release's name.
  Wired w(true);
  Updater u = updater_over(w.env);
  // The bytes are exactly the release's, so the refusal below rests on the missing download, not
  // on the contents.
  write_file(w.target(), w.body);
  std::string error;
  EXPECT_FALSE(u.apply_zip(w.target(), w.any, error));
  EXPECT_EQ(snapshot(w.game.path)["tarecomp.exe"], "old program");

  // A file changed after its download is refused by the second check.
  ASSERT_TRUE(u.download(w.info, w.target(), w.any, error)) << error;
  // A well-formed zip, so it is the changed digest that stops it and not a broken archive.
  write_file(w.target(), make_zip({{"tarecomp.exe", "planted"}}));
  EXPECT_FALSE(u.apply_zip(w.target(), w.any, error));
  EXPECT_EQ(snapshot(w.game.path)["tarecomp.exe"], "old program");

  // A verified download is handed on once; another path never matches it.
  ASSERT_TRUE(u.download(w.info, w.target(), w.any, error)) << error;
  // This refused attempt also uses up the verified download, which is why the next call fails
  // although the file at target() is untouched.
  EXPECT_FALSE(u.apply_zip(w.temp.path / "other.zip", w.any, error));
  EXPECT_FALSE(u.apply_zip(w.target(), w.any, error));
}

TEST(UpdaterOver, InstallerStartsOnlyAfterItsDownload) {
  Wired w(false);
  Updater u = updater_over(w.env);
  write_file(w.target(), w.body);
  EXPECT_FALSE(u.run_installer(w.target()));
  EXPECT_TRUE(w.files.started.empty());
  std::string error;
  ASSERT_TRUE(u.download(w.info, w.target(), w.any, error)) << error;
  EXPECT_TRUE(u.run_installer(w.target()));
  ASSERT_EQ(w.files.started.size(), 1u);
  // rfind with position 0 tests for a prefix, so further arguments may follow /SILENT.
  EXPECT_EQ(w.files.started[0].rfind(w.target().wstring() + L" /SILENT", 0), 0u);
}

TEST(UpdaterOver, FailedDownloadKeepsItsSentence) {
  Wired w(true);
  // Only the expected digest changes; the URL and size still fit, which leaves the checksum as the
  // one cause of failure.
  w.info.sha256 = std::string(64, '0');
  Updater u = updater_over(w.env);
  std::string error;
  EXPECT_FALSE(u.download(w.info, w.target(), w.any, error));
  EXPECT_EQ(error, "The download does not match the release's checksum, so it was deleted. Try again.");
  EXPECT_FALSE(u.apply_zip(w.target(), w.any, error));
}

TEST(UpdaterOver, ReleasePagesOnlyOfTheUpdateSource) {
  Wired w(true);
  Updater u = updater_over(w.env);
  const std::string releases = "https://github.com/" + update_repo() + "/releases/";
  EXPECT_TRUE(u.page_allowed(releases + "tag/v2.0.0"));
  EXPECT_FALSE(u.page_allowed("https://github.com/someone/else/releases/tag/v2.0.0"));
  EXPECT_FALSE(u.page_allowed("https://example.com/" + update_repo() + "/releases/tag/v2.0.0"));
  // The prefix is right here, but the space in the tag must still get the address refused.
  EXPECT_FALSE(u.page_allowed(releases + "tag/v2 .0"));
}

// The launcher's offer run to its end over the real updater: download to a
// folder of its own, unpack into the game folder, start again.
TEST(UpdaterOver, TheOfferRunsToTheRestart) {
  // Declared before the launcher, so it is destroyed after it and env's pointers stay valid
  // throughout.
  Wired w(true);
  lkit::Scratch s;
  lkit::FakeHost host;
  DiscState disc;
  std::string ini = lkit::fresh_settings(s);
  Launcher l(host, updater_over(w.env), disc);
  w.info.page_url = "https://github.com/" + update_repo() + "/releases/tag/v2.0.0";
  l.build(ini, &w.info);
  l.activate(l.first_of(kUpdate));
  // The update runs on another thread, so its phase is polled, for at least five seconds (5000
  // sleeps of 1 ms) before giving up.
  for (int i = 0; i < 5000; ++i) {
    int p = l.up_phase.load();
    if (p == kFinished || p == kFailed) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop only watches the phase; this tick, sent by hand, lets the launcher act on the result
  // before the checks.
  l.timer(0, true, 0);
  EXPECT_TRUE(host.destroyed) << std::string(l.flash.begin(), l.flash.end());
  EXPECT_TRUE(l.quit_for_update);
  EXPECT_EQ(snapshot(w.game.path)["tarecomp.exe"], "new program");
  ASSERT_EQ(w.files.started.size(), 1u);
  EXPECT_EQ(w.files.started[0], w.game.wide() + L"tarecomp.exe");
  ASSERT_EQ(w.net.asked.size(), 1u);
  EXPECT_EQ(w.net.asked[0].url, kAsset);
  // This folder is the launcher's own choice, outside the Wired's temporary ones, so the test
  // removes it itself.
  if (!l.up_folder.empty()) fs::remove_all(l.up_folder);
}

}  // namespace

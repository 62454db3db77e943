// The updater over a scripted transport and temporary game folders:
// versions, source names, release answers, the verified download, applying a
// package all or nothing, and the clean-up at the next start.
#include "launcher/update_env.h"
#include "tests/launcher/update_kit.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace update_kit;

namespace {

const std::string kRepo = "owner/name";
// FakeNet looks answers up by address, so this must be exactly what the updater builds from kRepo.
const std::string kLatest = "https://api.github.com/repos/owner/name/releases/latest";
const std::string kDownloads = "https://github.com/owner/name/releases/download/v2.0.0/";

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(sha256_hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  // Fed in pieces that straddle the 64-byte blocks, the same digest.
  std::string text(300, 'x');
  // Varied bytes make a lost or repeated piece change the digest.
  for (size_t i = 0; i < text.size(); ++i) text[i] = char(i * 7);
  auto h = sha256_ours();
  // 300 bytes make eight pieces of 37 and a last one of 4. The second piece covers bytes 37 to 73
  // and so crosses the first block's end at 64.
  for (size_t at = 0; at < text.size(); at += 37) h->add(text.data() + at, std::min<size_t>(37, text.size() - at));
  uint8_t d[32];
  h->finish(d);
  char hexd[65];
  // Each call writes two digits and a terminator, which the next call overwrites; the last
  // terminator fills the 65th place.
  for (int i = 0; i < 32; ++i) std::snprintf(hexd + 2 * i, 3, "%02x", d[i]);
  EXPECT_EQ(std::string(hexd), sha256_hex(text));
}

TEST(Versions, NewerTable) {
  // Missing or empty parts count as 0, so "v1.2" equals "1.2.0" and "1..1" equals "1.0.1". With
  // equal numbers, a version without a suffix is newer than one with a suffix, "+5" included,
  // while two suffixes are not ranked: neither rc1 nor rc2 is newer than the other.
  struct Case {
    const char* a;
    const char* b;
    bool newer;
  } cases[] = {
      {"1.10.0", "1.9.9", true},  {"2", "1.9.9", true},         {"1.2.3.1", "1.2.3", true},
      {"v1.2", "1.2.0", false},   {"1.2.0", "v1.2", false},     {"1.0.0", "1.0.0-rc1", true},
      {"1.0.0-rc2", "1.0.0-rc1", false}, {"1.0.0-rc1", "1.0.0-rc2", false}, {"1.0.0", "1.0.0+5", true},
      {"1.0.0+5", "1.0.0", false}, {"1.9.9", "1.10.0", false},  {"3a", "2.9", true},
      {"1..1", "1.0.1", false},   {"V0.9.2", "0.9.1", true},
  };
  for (const Case& c : cases) EXPECT_EQ(version_newer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST(Versions, Parts) {
  std::string suffix;
  // The list is filled up to three numbers, and the suffix keeps its leading sign.
  EXPECT_EQ(version_parts("-beta", suffix), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(suffix, "-beta");
  // The leading v is dropped, the letter after 3 is ignored, the empty part reads as 0, and the
  // suffix starts at the plus sign.
  EXPECT_EQ(version_parts("v3a..7+b", suffix), (std::vector<int32_t>{3, 0, 7}));
  EXPECT_EQ(suffix, "+b");
  // A number too large for 32 bits stops at the largest value instead of wrapping round.
  EXPECT_EQ(version_parts("99999999999.1", suffix)[0], INT32_MAX);
  // Other tests lean on this version: a "v2.0.0" release is newer than it and "0.9.1" is not.
  // Raising it means looking at those as well.
  EXPECT_STREQ(app_version(), "0.9.2");
}

void set_quillrun(const char* value) {
#if defined(_WIN32)
  // An empty value removes the variable there; "" is thus one more unset case.
  _putenv_s("QUILLRUN", value ? value : "");
#else
  if (value) {
    setenv("QUILLRUN", value, 1);
  } else {
    unsetenv("QUILLRUN");
  }
#endif
}

TEST(Versions, QuillrunIsExactlyOne) {
  struct Case {
    const char* value;
    bool managed;
  } cases[] = {{"1", true}, {"0", false}, {"11", false}, {"10", false}, {"", false}, {nullptr, false}};
  for (const Case& c : cases) {
    set_quillrun(c.value);
    EXPECT_EQ(managed_by_quillrun(), c.managed) << (c.value ? c.value : "unset");
  }
  // The environment belongs to the whole process, so the variable is removed again for the tests
  // that follow.
  set_quillrun(nullptr);
}

TEST(ReleaseCheck, SourceNamesAreCheckedBeforeAnythingIsSent) {
  // Letters, digits, dots, dashes and underscores pass on either side of exactly one slash. An
  // empty half, a second slash, a space, a quote or a non-ASCII letter is refused.
  struct Case {
    const char* repo;
    bool valid;
  } cases[] = {{"owner/name", true}, {"my.org/my_repo-2", true}, {"a/b", true}, {"owner", false},
               {"/name", false},     {"owner/", false},          {"a/b/c", false}, {"own er/name", false},
               {"own\"er/x", false}, {"\xC3\xA9/x", false}};
  for (const Case& c : cases) {
    FakeNet net;
    UpdateEnv env;
    env.net = &net;
    FaultyFiles files(L"");
    env.files = &files;
    UpdateInfo info = update_check(env, c.repo);
    if (c.valid) {
      // The fake has no answer for this address; the one request it recorded is what shows the
      // name was accepted.
      EXPECT_EQ(net.asked.size(), 1u) << c.repo;
    } else {
      EXPECT_TRUE(net.asked.empty()) << c.repo;
      EXPECT_EQ(info.error, std::string("The update source \"") + c.repo + "\" is not a GitHub repository name.");
    }
  }
  FakeNet net;
  UpdateEnv env;
  env.net = &net;
  EXPECT_EQ(update_check(env, "").error, "No update source is set for this build.");
  EXPECT_TRUE(net.asked.empty());
}

// A release answer with the given assets (already JSON objects).
std::string release(const std::string& assets, const std::string& tag = "v2.0.0") {
  return R"({"tag_name":")" + tag + R"(","name":"Two","body":"Notes\nline","html_url":"https://github.com/owner/name/releases/tag/v2.0.0","assets":[)" +
         assets + "]}";
}

// `extra` adds further fields inside the object and must begin with its own comma.
std::string asset(const std::string& name, const std::string& url, const std::string& extra = "") {
  return R"({"name":")" + name + R"(","browser_download_url":")" + url + "\"" + extra + "}";
}

struct CheckFixture {
  FakeNet net;
  // `game` has to be declared before `files`, whose initialiser uses its path.
  TempFolder game;
  FaultyFiles files{game.wide() + L"tarecomp.exe"};
  UpdateEnv env;
  CheckFixture() {
    env.net = &net;
    env.files = &files;
    env.make_hash = sha256_ours;
  }
  UpdateInfo check(const std::string& body, uint32_t status = 200) {
    net.answers[kLatest] = answer(status, body);
    return update_check(env, kRepo);
  }
};

TEST(ReleaseCheck, StatusesAndUnreadableAnswers) {
  // Three kinds of refusal: the status alone, a body that is no readable JSON object (a valid
  // array like "[1]" counts as unreadable), and a readable object without a text tag, so the
  // number 7 is no tag. The 9 MB body of blanks gets the size message, not the unreadable one.
  struct Case {
    uint32_t status;
    std::string body;
    const char* error;
  } cases[] = {
      {403, "{}", "GitHub is limiting requests right now. Try again in a while."},
      {429, "{}", "GitHub is limiting requests right now. Try again in a while."},
      {404, "{\"message\":\"Not Found\"}", "No releases have been published yet."},
      {500, "", "GitHub answered with status 500."},
      {200, "not json", "GitHub's answer could not be read."},
      {200, "[1]", "GitHub's answer could not be read."},
      {200, std::string(66, '[') + std::string(66, ']'), "GitHub's answer could not be read."},
      {200, "{\"tag_name\":\"\\u12", "GitHub's answer could not be read."},
      {200, "{\"name\":\"x\"}", "The latest release has no version tag."},
      {200, "{\"tag_name\":7}", "The latest release has no version tag."},
      {200, std::string(9u << 20, ' '), "GitHub's answer is larger than any release's, so it was not read."},
  };
  for (const Case& c : cases) {
    CheckFixture f;
    UpdateInfo info = f.check(c.body, c.status);
    EXPECT_FALSE(info.answered) << c.status;
    EXPECT_EQ(info.error, c.error) << c.status;
  }
  CheckFixture f;
  // Status 0 stands for a request that got no answer at all; the transport's own text then reaches
  // the caller unchanged.
  f.net.answers[kLatest].status = 0;
  f.net.answers[kLatest].error = "GitHub did not answer in time. Try again later.";
  EXPECT_EQ(update_check(f.env, kRepo).error, "GitHub did not answer in time. Try again later.");
}

TEST(ReleaseCheck, HeadersAndAddress) {
  CheckFixture f;
  f.check(release(""));
  ASSERT_EQ(f.net.asked.size(), 1u);
  EXPECT_EQ(f.net.asked[0].url, kLatest);
  EXPECT_STREQ(f.net.asked[0].accept, "application/vnd.github+json");
  EXPECT_TRUE(f.net.asked[0].api_version);
}

TEST(ReleaseCheck, ReadsTheReleaseAndPicksTheZipOfAnUnpackedCopy) {
  CheckFixture f;
  std::string digest = std::string(64, 'A');
  // The game folder holds no uninstaller, so the setup program is passed over. Of the three zips
  // the first lies on another host; the second matches in spite of its capitals and wins over the
  // equally fitting fourth asset.
  UpdateInfo info = f.check(release(
      asset("ta-2.0.0-setup.exe", kDownloads + "ta-2.0.0-setup.exe") + "," +
      asset("ta-2.0.0-windows-x64.zip", "https://example.com/owner/name/releases/download/v2/ta-windows-x64.zip") + "," +
      asset("ta-2.0.0-WINDOWS-X64.ZIP", kDownloads + "a.zip", ",\"size\":1234.9,\"digest\":\"sha256:" + digest + "\"") +
      "," + asset("ta-2.0.0-windows-x64.zip", kDownloads + "b.zip")));
  ASSERT_TRUE(info.answered) << info.error;
  EXPECT_TRUE(info.newer);
  EXPECT_EQ(info.version, "2.0.0");
  EXPECT_EQ(info.name, "Two");
  EXPECT_EQ(info.notes, "Notes\nline");
  EXPECT_EQ(info.page_url, "https://github.com/owner/name/releases/tag/v2.0.0");
  EXPECT_EQ(info.asset_name, "ta-2.0.0-WINDOWS-X64.ZIP");  // the foreign host is passed over
  EXPECT_EQ(info.download_url, kDownloads + "a.zip");
  EXPECT_TRUE(info.is_zip);
  // The fraction of 1234.9 is cut off, not rounded up.
  EXPECT_EQ(info.size, 1234u);
  EXPECT_EQ(info.sha256, digest);  // case kept
  EXPECT_TRUE(info.sha256_url.empty());
}

TEST(ReleaseCheck, InstalledCopyTakesTheInstaller) {
  CheckFixture f;
  // This uninstaller beside the program is what marks an installed copy; the setup is then chosen
  // although the zip is listed first.
  write_file(f.game.path / "unins000.exe", "u");
  UpdateInfo info = f.check(release(asset("ta-windows-x64.zip", kDownloads + "z.zip") + "," +
                                    asset("TA-2.0.0-SETUP.EXE", kDownloads + "s.exe")));
  EXPECT_EQ(info.asset_name, "TA-2.0.0-SETUP.EXE");
  EXPECT_FALSE(info.is_zip);
}

TEST(ReleaseCheck, DownloadAddressesMustLieOnTheSourcesReleases) {
  // Owner and name match in any case, but the scheme, the host and the releases/download path must
  // fit, with something after the last slash. JSON escapes are decoded before the rule looks, so
  // the quote and the accented letter are refused as real characters.
  struct Case {
    std::string url;
    bool taken;
  } cases[] = {
      {kDownloads + "a.zip", true},
      {"https://github.com/OWNER/Name/releases/download/v2/a.zip", true},
      {"https://github.com/other/name/releases/download/v2/a.zip", false},
      {"https://github.com/owner/name/archive/a.zip", false},
      {"https://github.com/owner/name/releases/download/", false},
      {"https://github.com.evil.example/owner/name/releases/download/a.zip", false},
      {"http://github.com/owner/name/releases/download/v2/a.zip", false},
      {kDownloads + "a b.zip", false},
      {kDownloads + "a\\\"b.zip", false},
      {kDownloads + "\\u00e9.zip", false},
  };
  for (const Case& c : cases) {
    CheckFixture f;
    UpdateInfo info = f.check(release(asset("x-windows-x64.zip", c.url)));
    // A refused address costs only the download; the release itself still counts as answered.
    EXPECT_TRUE(info.answered);
    EXPECT_EQ(!info.download_url.empty(), c.taken) << c.url;
  }
}

TEST(ReleaseCheck, ChecksumAssetAndDigestKinds) {
  CheckFixture f;
  // A sha512 digest is not used, so the checksum has to come from an asset. The one on another
  // host is passed over, and the exact lower-case name is taken although the upper-case one stands
  // before it.
  UpdateInfo info = f.check(release(
      asset("x-windows-x64.zip", kDownloads + "x.zip", ",\"digest\":\"sha512:abc\"") + "," +
      asset("x-windows-x64.zip.sha256", "https://elsewhere.example/x.sha256") + "," +
      asset("x-windows-x64.zip.SHA256", kDownloads + "upper.sha256") + "," +
      asset("x-windows-x64.zip.sha256", kDownloads + "x.zip.sha256")));
  EXPECT_TRUE(info.sha256.empty());
  EXPECT_EQ(info.sha256_url, kDownloads + "x.zip.sha256");
}

TEST(ReleaseCheck, OddAnswersStillAnswer) {
  struct Case {
    std::string body;
    std::string version;
  } cases[] = {
      {R"({"tag_name":"v"})", ""},                                   // no assets at all
      {R"({"tag_name":"0.9.1","assets":{}})", "0.9.1"},              // assets of another kind
      {release(asset("notes.txt", kDownloads + "notes.txt")), "2.0.0"},
  };
  for (const Case& c : cases) {
    CheckFixture f;
    UpdateInfo info = f.check(c.body);
    EXPECT_TRUE(info.answered) << c.body;
    EXPECT_EQ(info.version, c.version);
    EXPECT_TRUE(info.asset_name.empty() && info.download_url.empty());
  }
  // Sizes that are no byte count read as 0.
  for (const char* size : {"-5", "1e999", "2e19", "\"12\""}) {
    CheckFixture f;
    UpdateInfo info = f.check(release(asset("x-windows-x64.zip", kDownloads + "x.zip", std::string(",\"size\":") + size)));
    EXPECT_EQ(info.size, 0u) << size;
  }
  CheckFixture f;
  EXPECT_FALSE(f.check(release("")).page_url.empty());
  // The escaped quote becomes a real one in the address, so the page is dropped while the rest of
  // the answer stands.
  UpdateInfo odd = f.check(R"({"tag_name":"0.9.1","html_url":"https://github.com/owner/name/releases/\"x"})");
  EXPECT_TRUE(odd.page_url.empty());
  EXPECT_FALSE(odd.newer);
}

TEST(ReleaseCheck, PageAddressRule) {
  // Something must follow "/releases/", and it may hold no space, apostrophe or control character.
  // As with downloads, the owner and name are compared without regard to case.
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://github.com/owner/name/releases/tag/v1", true},
      {"https://github.com/Owner/NAME/releases/latest", true},
      {"https://github.com/owner/name/releases/", false},
      {"https://github.com/owner/other/releases/tag/v1", false},
      {"https://github.com/owner/name/issues", false},
      {"https://github.com/owner/name/releases/tag/a b", false},
      {"https://github.com/owner/name/releases/tag/a'b", false},
      {"https://github.com/owner/name/releases/tag/\x7f", false},
      {"file:///c:/windows/system32/calc.exe", false},
  };
  for (const Case& c : cases) EXPECT_EQ(update_page_allowed(c.url, "owner/name"), c.allowed) << c.url;
  // A source that is not itself an owner/name pair allows no page.
  EXPECT_FALSE(update_page_allowed("https://github.com/a/b/releases/x", "a/b/c"));
}

// ---- download ----

struct DownloadFixture {
  FakeNet net;
  TempFolder temp;
  FaultyFiles files{L""};
  UpdateEnv env;
  std::string body = std::string(200000, 'z');
  UpdateInfo info;
  std::wstring target;
  std::vector<std::pair<uint64_t, uint64_t>> progress;
  // Negative means never cancel. Otherwise the callback answers false from the first report at or
  // past this count: 100000 lets the chunk ending at 65536 through and stops at 131072.
  int64_t cancel_at = -1;
  DownloadFixture() {
    env.net = &net;
    env.files = &files;
    env.make_hash = sha256_ours;
    // The body must be filled before its digest and its answer are made below. Adding i / 977
    // breaks the 256-byte repeat of i * 31, so chunks differ from one another and a swapped or
    // missing one shows in the digest.
    for (size_t i = 0; i < body.size(); ++i) body[i] = char(i * 31 + i / 977);
    info.download_url = kDownloads + "x.zip";
    info.sha256 = sha256_hex(body);
    info.size = body.size();
    target = temp.wide() + L"x.zip";
    net.answers[info.download_url] = answer(200, body, -1, 65536);
  }
  bool run(std::string& error, std::string& digest) {
    return update_download(env, info, target,
                           [&](uint64_t done, uint64_t total) {
                             progress.emplace_back(done, total);
                             return cancel_at < 0 || int64_t(done) < cancel_at;
                           },
                           error, digest);
  }
  bool run(std::string& error) {
    std::string digest;
    return run(error, digest);
  }
  // Covers both the finished name and the ".part" file.
  bool no_files() const { return fs::is_empty(temp.path); }
};

TEST(Download, VerifiedFileArrivesUnderItsName) {
  DownloadFixture f;
  // An older file under the same name must be replaced, not block the download.
  write_file(f.temp.path / "x.zip", "an older download");
  std::string error, digest;
  ASSERT_TRUE(f.run(error, digest)) << error;
  EXPECT_EQ(read_file(f.temp.path / "x.zip"), f.body);
  EXPECT_FALSE(fs::exists(f.temp.path / "x.zip.part"));
  EXPECT_EQ(digest, f.info.sha256);
  // Three full chunks make 196,608 bytes and the fourth brings the remaining 3,392.
  ASSERT_EQ(f.progress.size(), 4u);  // 200,000 bytes in chunks of 65,536
  EXPECT_EQ(f.progress[0], (std::pair<uint64_t, uint64_t>{65536, 200000}));
  EXPECT_EQ(f.progress[3], (std::pair<uint64_t, uint64_t>{200000, 200000}));
  EXPECT_STREQ(f.net.asked[0].accept, "application/octet-stream");
  EXPECT_FALSE(f.net.asked[0].api_version);
}

TEST(Download, UpperCaseDigestAndChecksumAsset) {
  DownloadFixture f;
  for (char& c : f.info.sha256) c = char(std::toupper(static_cast<unsigned char>(c)));
  std::string error, digest;
  EXPECT_TRUE(f.run(error, digest)) << error;
  // The digest is accepted in capitals but handed back in lower case.
  EXPECT_EQ(digest, sha256_hex(f.body));

  DownloadFixture g;
  g.info.sha256.clear();
  g.info.sha256_url = kDownloads + "x.zip.sha256";
  // The usual checksum line: 64 hex digits, then blanks and the file's name, which are ignored.
  g.net.answers[g.info.sha256_url] = answer(200, sha256_hex(g.body) + "  x.zip\n");
  EXPECT_TRUE(g.run(error)) << error;
}

TEST(Download, ChecksumRequiredBeforeAnythingIsFetched) {
  // A digest must be exactly 64 hex digits at the very start of the text: 63 digits, a "g" at the
  // end or a leading blank all fail. Having no checksum at all gets a message of its own.
  struct Case {
    std::string digest;        // the asset's
    std::string checksum;      // the .sha256 asset's text, when there is one
    bool has_checksum_asset;
    const char* error;
  } cases[] = {
      {"", "", false, "This release has no checksum, so it was not installed."},
      {std::string(63, 'a'), "", false, "The release's checksum could not be read. Try again."},
      {std::string(63, 'a') + "g", "", false, "The release's checksum could not be read. Try again."},
      {"", std::string(63, 'a') + "  x.zip\n", true, "The release's checksum could not be read. Try again."},
      {"", " " + std::string(64, 'a'), true, "The release's checksum could not be read. Try again."},
      {"", std::string(64, 'x'), true, "The release's checksum could not be read. Try again."},
  };
  for (const Case& c : cases) {
    DownloadFixture f;
    f.info.sha256 = c.digest;
    if (c.has_checksum_asset) {
      f.info.sha256_url = kDownloads + "x.zip.sha256";
      f.net.answers[f.info.sha256_url] = answer(200, c.checksum);
    }
    std::string error;
    EXPECT_FALSE(f.run(error));
    EXPECT_EQ(error, c.error) << c.digest << c.checksum;
    // The checksum asset may have been asked for, but the download itself must not have been.
    for (const HttpRequest& r : f.net.asked) EXPECT_NE(r.url, f.info.download_url);
    EXPECT_TRUE(f.no_files());
  }
  DownloadFixture f;
  f.info.download_url.clear();
  std::string error;
  EXPECT_FALSE(f.run(error));
  EXPECT_EQ(error, "This release has nothing to download for Windows.");
}

TEST(Download, RefusalsLeaveNoFile) {
  // Each setup spoils one thing in a fixture that would otherwise succeed. The size cases are off
  // by a single byte, 200,001 and 199,999 against 200,000 received. The disk fills in the third
  // chunk, after part of the file was written. Without a hash the download counts as a mismatch,
  // so an unchecked file is never kept.
  struct Case {
    const char* what;
    std::function<void(DownloadFixture&)> setup;
    const char* error;
  } cases[] = {
      {"mismatch", [](DownloadFixture& f) { f.info.sha256 = std::string(64, '0'); },
       "The download does not match the release's checksum, so it was deleted. Try again."},
      {"short", [](DownloadFixture& f) { f.info.size += 1; }, "The download is incomplete. Try again."},
      {"long", [](DownloadFixture& f) { f.info.size -= 1; },
       "The download is larger than the release says, so it was deleted. Try again."},
      {"404", [](DownloadFixture& f) { f.net.answers[f.info.download_url] = answer(404, "Not Found"); },
       "The download failed (status 404)."},
      {"cut", [](DownloadFixture& f) { f.net.answers[f.info.download_url].stated_length = 400000; },
       "Downloading failed (the answer ended before its stated length)."},
      {"cancel", [](DownloadFixture& f) { f.cancel_at = 100000; }, "Cancelled."},
      {"disk full", [](DownloadFixture& f) { f.files.write_fails_at = 150000; },
       "The disk is full or the temporary folder cannot be written."},
      {"no provider", [](DownloadFixture& f) { f.env.make_hash = [] { return std::unique_ptr<UpdateHash>(); }; },
       "The download does not match the release's checksum, so it was deleted. Try again."},
  };
  for (const Case& c : cases) {
    DownloadFixture f;
    c.setup(f);
    std::string error;
    EXPECT_FALSE(f.run(error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_TRUE(f.no_files()) << c.what;
  }
}

TEST(Download, LongBodyStopsAtOnce) {
  DownloadFixture f;
  f.info.size = 1000;
  f.net.answers[f.info.download_url].chunk = 100;
  std::string error;
  EXPECT_FALSE(f.run(error));
  // Ten chunks of 100 reach the stated 1000; the eleventh is refused before it is reported.
  EXPECT_EQ(f.progress.size(), 10u);  // the chunk after the stated size is never written
}

TEST(Download, WithoutSizeNoSizeCheck) {
  DownloadFixture f;
  // A size of 0 means unknown: it switches the length check off and is passed on as a total of 0.
  // The digest is still compared.
  f.info.size = 0;
  f.net.answers[f.info.download_url].stated_length = 0;  // no Content-Length either
  std::string error;
  EXPECT_TRUE(f.run(error)) << error;
  EXPECT_EQ(f.progress.back(), (std::pair<uint64_t, uint64_t>{200000, 0}));
}

TEST(HttpsText, LimitAndAddress) {
  FakeNet net;
  UpdateEnv env;
  env.net = &net;
  net.answers["https://news.example/a.json"] = answer(200, std::string(100, 'n'), -1, 30);
  std::string out, error;
  // The limit is inclusive: 100 bytes fit a limit of 100.
  EXPECT_EQ(https_get_text(env, "https://news.example/a.json", out, error, 100), 200u);
  EXPECT_EQ(out.size(), 100u);
  // The chunks end at 30, 60, 90 and 100, so only the last one crosses 99. It is still in `out`,
  // which is why a caller must go by the returned 0 and not by the text.
  EXPECT_EQ(https_get_text(env, "https://news.example/a.json", out, error, 99), 0u);
  EXPECT_EQ(error, "Cancelled.");
  EXPECT_EQ(out.size(), 100u);  // the part received
  EXPECT_FALSE(net.asked.back().api_version);
  EXPECT_STREQ(net.asked.back().accept, "application/json");
  size_t asked = net.asked.size();
  // A plain http address is refused before the transport is asked, as the unchanged count of
  // requests shows.
  EXPECT_EQ(https_get_text(env, "http://news.example/a.json", out, error, 99), 0u);
  EXPECT_EQ(error, "Bad update address: http://news.example/a.json");
  EXPECT_EQ(net.asked.size(), asked);
}

// ---- applying ----

struct ApplyFixture {
  TempFolder game, temp;
  FaultyFiles files{game.wide() + L"tarecomp.exe"};
  UpdateEnv env;
  std::vector<std::pair<uint64_t, uint64_t>> progress;
  // Builds an existing installation: a program and a data file for packages to replace, and a
  // settings file that no package should touch.
  ApplyFixture() {
    env.files = &files;
    env.make_hash = sha256_ours;
    write_file(game.path / "tarecomp.exe", "old program");
    write_file(game.path / "data" / "x.txt", "old x");
    write_file(game.path / "tarecomp.ini", "[game]\n");
  }
  // An empty `digest` means the zip's true one. The zip is written anew on each call, because a
  // successful apply deletes it.
  bool apply(const std::string& zip, std::string& error, std::string digest = "") {
    write_file(temp.path / "u.zip", zip);
    if (digest.empty()) digest = sha256_hex(zip);
    return update_apply_zip(env, temp.wide() + L"u.zip", digest,
                            [&](uint64_t done, uint64_t total) { progress.emplace_back(done, total); }, error);
  }
};

TEST(Apply, PackageRootInstallsAndReplacesTheProgram) {
  ApplyFixture f;
  std::string error;
  // The folder holding tarecomp.exe becomes the root: "pkg/" is taken off each name, and the
  // readme outside it is not installed. A doubled slash counts as one.
  ASSERT_TRUE(f.apply(make_zip({{"readme.txt", "beside"},
                                {"pkg/tarecomp.exe", "new program"},
                                {"pkg/data/x.txt", "new x"},
                                {"pkg/data/y/z.txt", "z"},
                                {"pkg/x//double.txt", "d"}}),
                      error))
      << error;
  // The map's [] adds an empty entry for a missing name, so absence is checked with count()
  // instead.
  auto files = snapshot(f.game.path);
  EXPECT_EQ(files["tarecomp.exe"], "new program");
  EXPECT_EQ(files["tarecomp.exe.old"], "old program");
  EXPECT_EQ(files["data/x.txt"], "new x");
  EXPECT_EQ(files["data/y/z.txt"], "z");
  EXPECT_EQ(files["x/double.txt"], "d");
  EXPECT_EQ(files["tarecomp.ini"], "[game]\n");
  EXPECT_FALSE(files.count("readme.txt"));
  EXPECT_FALSE(files.count(".update-new"));
  EXPECT_FALSE(fs::exists(f.temp.path / "u.zip"));
  EXPECT_EQ(f.progress, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));

  // The next start clears what was set aside and the old program.
  update_cleanup(f.env);
  files = snapshot(f.game.path);
  EXPECT_FALSE(files.count("tarecomp.exe.old"));
  EXPECT_FALSE(files.count(".update-old"));
  EXPECT_EQ(files["tarecomp.exe"], "new program");
}

TEST(Apply, RootTable) {
  // A program at the top wins, and a copy in a subfolder is then an ordinary file. Otherwise the
  // shallowest folder wins, the name matching in any case and being written as tarecomp.exe. At
  // equal depth the first entry decides.
  struct Case {
    std::vector<ZipFile> zip;
    std::map<std::string, std::string> want;  // files of the game folder that must hold these bytes
  } cases[] = {
      {{{"tarecomp.exe", "top"}, {"sub/tarecomp.exe", "sub"}}, {{"tarecomp.exe", "top"}, {"sub/tarecomp.exe", "sub"}}},
      {{{"b/c/tarecomp.exe", "deep"}, {"a/TAREcomp.EXE", "shallow"}, {"a/f", "f"}},
       {{"tarecomp.exe", "shallow"}, {"f", "f"}}},
      {{{"x/tarecomp.exe", "first"}, {"y/tarecomp.exe", "second"}}, {{"tarecomp.exe", "first"}}},
  };
  for (const Case& c : cases) {
    ApplyFixture f;
    std::string error;
    ASSERT_TRUE(f.apply(make_zip(c.zip), error)) << error;
    auto files = snapshot(f.game.path);
    for (const auto& [name, bytes] : c.want) EXPECT_EQ(files[name], bytes) << name;
  }
}

TEST(Apply, RefusedPackagesChangeNothing) {
  // The message quotes the name as the package spells it, not a tidied form, so each expected text
  // repeats its entry.
  const std::string kNotAllowed = "The downloaded update has a file name that is not allowed: ";
  // The refused names include steps to a parent, drive letters, Windows device names with or
  // without an extension, parts ending in a dot or blank, control characters and broken UTF-8.
  // "A//F.TXT" is refused as a duplicate, since it lands on "a/f.txt" once case and the doubled
  // slash are set aside. ".Update-Old" would collide with the updater's own folder.
  struct Case {
    // The five large entries hold no data and only state 250 MB each, 1250 MB together, so the
    // limit is applied to the stated sizes. In the names with a control character the literal is
    // split because "b" would otherwise be read as another hex digit.
    std::vector<ZipFile> zip;
    std::string error;
  } cases[] = {
      {{{"pkg/tarecomp.exe", "p"}, {"pkg/../x.dll", "x"}}, kNotAllowed + "pkg/../x.dll"},
      {{{"tarecomp.exe", "p"}, {"../x.dll", "x"}}, kNotAllowed + "../x.dll"},
      {{{"tarecomp.exe", "p"}, {"sub/../../x.dll", "x"}}, kNotAllowed + "sub/../../x.dll"},
      {{{"tarecomp.exe", "p"}, {"C:/x.dll", "x"}}, kNotAllowed + "C:/x.dll"},
      {{{"tarecomp.exe", "p"}, {"CON", "x"}}, kNotAllowed + "CON"},
      {{{"tarecomp.exe", "p"}, {"sub/nul.txt", "x"}}, kNotAllowed + "sub/nul.txt"},
      {{{"tarecomp.exe", "p"}, {"com1", "x"}}, kNotAllowed + "com1"},
      {{{"tarecomp.exe", "p"}, {"a./b", "x"}}, kNotAllowed + "a./b"},
      {{{"tarecomp.exe", "p"}, {"a /b", "x"}}, kNotAllowed + "a /b"},
      {{{"tarecomp.exe", "p"}, {"./b", "x"}}, kNotAllowed + "./b"},
      {{{"tarecomp.exe", "p"}, {"a\x01" "b", "x"}}, kNotAllowed + "a\x01" "b"},
      {{{"tarecomp.exe", "p"}, {"a?b", "x"}}, kNotAllowed + "a?b"},
      {{{"tarecomp.exe", "p"}, {"a|b", "x"}}, kNotAllowed + "a|b"},
      {{{"tarecomp.exe", "p"}, {"\xC3(", "x"}}, kNotAllowed + "\xC3("},
      {{{"tarecomp.exe", "p"}, {"a/f.txt", "1"}, {"A//F.TXT", "2"}}, kNotAllowed + "A//F.TXT"},
      {{{"tarecomp.exe", "p"}, {".Update-Old/x", "1"}}, kNotAllowed + ".Update-Old/x"},
      {{{"tarecomp.exe", "p"}, {"f.txt", "x", 1}}, "The downloaded update is damaged (f.txt). Try again."},
      {{{"readme.txt", "x"}}, "The downloaded update has no tarecomp.exe in it."},
      {{{"tarecomp.exe", "p"}, {"a", "", 0, 250 << 20}, {"b", "", 0, 250 << 20}, {"c", "", 0, 250 << 20},
        {"d", "", 0, 250 << 20}, {"e", "", 0, 250 << 20}},
       "The downloaded update is larger than any release of the game, so it was not installed."},
  };
  for (const Case& c : cases) {
    ApplyFixture f;
    // Taken before the attempt and compared afterwards, so a stray new file fails the test just as
    // a changed one does.
    auto before = snapshot(f.game.path);
    std::string error;
    EXPECT_FALSE(f.apply(make_zip(c.zip), error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(snapshot(f.game.path), before) << c.error;
  }
}

TEST(Apply, EntryCountCapAndUnreadableZips) {
  std::vector<ZipFile> many{{"tarecomp.exe", "p"}};
  // With the program this makes 10,001 entries, all nearly empty, so it is their number and not
  // their size that is refused.
  for (int i = 0; i < 10000; ++i) many.push_back({"f" + std::to_string(i), ""});
  ApplyFixture f;
  auto before = snapshot(f.game.path);
  std::string error;
  EXPECT_FALSE(f.apply(make_zip(many), error));
  EXPECT_EQ(error, "The downloaded update is larger than any release of the game, so it was not installed.");
  EXPECT_FALSE(f.apply("not a zip at all", error));
  EXPECT_EQ(error, "The downloaded update is not a zip that can be read.");
  // A zip without entries gets the same message as a file that is no zip.
  EXPECT_FALSE(f.apply(make_zip({}), error));
  EXPECT_EQ(error, "The downloaded update is not a zip that can be read.");
  EXPECT_EQ(snapshot(f.game.path), before);
}

TEST(Apply, OnlyTheVerifiedFileIsUnpacked) {
  ApplyFixture f;
  auto before = snapshot(f.game.path);
  std::string error;
  std::string zip = make_zip({{"tarecomp.exe", "p"}});
  // Stands for a file that changed between the download's check and the unpacking: apply compares
  // the digest again for itself.
  EXPECT_FALSE(f.apply(zip, error, sha256_hex(zip + "changed")));
  EXPECT_EQ(error, "The downloaded update is not the file that was checked. Download it again.");
  EXPECT_FALSE(f.apply(zip, error, "not a digest"));
  EXPECT_EQ(snapshot(f.game.path), before);
}

TEST(Apply, DiskFullWhileUnpacking) {
  ApplyFixture f;
  // The program has 11 bytes, so the write fails in the middle of the file. The installed program
  // must still be the old one.
  f.files.write_fails_at = 3;
  auto before = snapshot(f.game.path);
  std::string error;
  EXPECT_FALSE(f.apply(make_zip({{"tarecomp.exe", "new program"}}), error));
  EXPECT_EQ(error, "Could not unpack the update. Is the disk full?");
  EXPECT_EQ(snapshot(f.game.path), before);
}

TEST(Apply, AMoveFailingAnywhereLeavesTheFolderAsItWas) {
  std::string zip = make_zip({{"tarecomp.exe", "new program"},
                              {"data/x.txt", "new x"},
                              {"new/deep/n.txt", "n"},
                              {"readme.txt", "new readme"}});
  // Moves: x aside, x in, n in, readme aside, readme in, program aside, program in.
  const char* texts[] = {
      "Could not replace data\\x.txt (32). Nothing was changed. Close anything using the game's folder and try again.",
      "Could not replace data\\x.txt (32). Nothing was changed. Close anything using the game's folder and try again.",
      "Could not replace new\\deep\\n.txt (32). Nothing was changed. Close anything using the game's folder and try again.",
      "Could not replace readme.txt (32). Nothing was changed. Close anything using the game's folder and try again.",
      "Could not replace readme.txt (32). Nothing was changed. Close anything using the game's folder and try again.",
      "Could not replace the game's program (32). Nothing was changed.",
      "Could not put the new program in place (32). Nothing was changed.",
  };
  // Moves are counted from 1, hence the texts[at - 1] below.
  for (int at = 1; at <= 7; ++at) {
    ApplyFixture f;
    // The fixture has no readme. Without this old one its "aside" move would not happen and the
    // later numbers would shift.
    write_file(f.game.path / "readme.txt", "old readme");
    auto before = snapshot(f.game.path);
    f.files.fail_move_at = at;
    std::string error;
    EXPECT_FALSE(f.apply(zip, error)) << at;
    EXPECT_EQ(error, texts[at - 1]) << at;
    EXPECT_EQ(snapshot(f.game.path), before) << at;
  }
  ApplyFixture f;
  // There is no eighth move, so the update succeeds; this shows that the seven above are all of
  // them.
  f.files.fail_move_at = 8;
  std::string error;
  EXPECT_TRUE(f.apply(zip, error)) << error;
}

TEST(Apply, NoGameFolder) {
  ApplyFixture f;
  // An empty program path means the game folder is unknown, and apply stops there.
  FaultyFiles nowhere(L"");
  f.env.files = &nowhere;
  std::string error;
  EXPECT_FALSE(f.apply(make_zip({{"tarecomp.exe", "p"}}), error));
  EXPECT_EQ(error, "Could not find where the game is.");
}

TEST(Apply, InstallerAndRestartStartOnlyWhatWasChecked) {
  ApplyFixture f;
  write_file(f.temp.path / "setup.exe", "installer");
  std::wstring setup = f.temp.wide() + L"setup.exe";
  // The installer's bytes are compared with the digest just before the start, and on a mismatch
  // nothing is launched.
  EXPECT_FALSE(update_run_installer(f.env, setup, sha256_hex("something else"), true));
  EXPECT_TRUE(f.files.started.empty());
  EXPECT_TRUE(update_run_installer(f.env, setup, sha256_hex("installer"), true));
  ASSERT_EQ(f.files.started.size(), 1u);
  EXPECT_EQ(f.files.started[0], setup + L" /SILENT /SUPPRESSMSGBOXES /NORESTART /SP-");
  EXPECT_TRUE(update_restart(f.env));
  // The restart uses the program's own path and passes no arguments.
  EXPECT_EQ(f.files.started[1], f.game.wide() + L"tarecomp.exe");
}

TEST(Cleanup, RetriesWhileTheOldProgramIsInUse) {
  // At most 40 attempts, with a pause after each refused one. With 39 refusals the 40th attempt
  // succeeds after 39 pauses; with 40 the file is left for a later start.
  struct Case {
    int denied;
    int removes;
    int sleeps;
    bool gone;
  } cases[] = {{0, 1, 0, true}, {3, 4, 3, true}, {39, 40, 39, true}, {40, 40, 40, false}, {100, 40, 40, false}};
  for (const Case& c : cases) {
    ApplyFixture f;
    write_file(f.game.path / "tarecomp.exe.old", "old");
    write_file(f.game.path / ".update-new" / "a", "staged");
    f.files.denied_removes = c.denied;
    update_cleanup(f.env);
    EXPECT_EQ(f.files.removes_of_old, c.removes) << c.denied;
    EXPECT_EQ(f.files.sleeps, c.sleeps) << c.denied;
    EXPECT_EQ(!fs::exists(f.game.path / "tarecomp.exe.old"), c.gone) << c.denied;
    // The staging folder goes even when the old program could not be removed.
    EXPECT_FALSE(fs::exists(f.game.path / ".update-new"));
  }
  ApplyFixture f;
  update_cleanup(f.env);
  // With no old program there is no attempt and therefore no waiting at start-up.
  EXPECT_EQ(f.files.removes_of_old, 0);
}

TEST(UpdateOffer, DefaultAndCopy) {
  // A default offer must read as no offer at all, with every flag false and every text empty.
  UpdateInfo none;
  EXPECT_FALSE(none.answered || none.newer || none.is_zip);
  EXPECT_TRUE(none.error.empty() && none.version.empty() && none.notes.empty() && none.sha256.empty());
  EXPECT_EQ(none.size, 0u);
  UpdateInfo full;
  full.answered = full.newer = full.is_zip = true;
  full.notes = std::string(100000, 'n');
  full.size = 77;
  full.sha256_url = "u";
  UpdateInfo copy = full;
  EXPECT_EQ(copy.notes, full.notes);
  EXPECT_TRUE(copy.answered && copy.newer && copy.is_zip);
  EXPECT_EQ(copy.size, 77u);
  EXPECT_EQ(copy.sha256_url, "u");
}

TEST(WideText, Utf8RoundTripsAndRefusesBadBytes) {
  std::wstring w;
  // One character each of one, two and four UTF-8 bytes; the last needs a surrogate pair where
  // wchar_t has 16 bits.
  ASSERT_TRUE(utf8_to_wide("a\xC3\xA9\xF0\x9F\x98\x80", w));
  EXPECT_EQ(wide_to_utf8(w), "a\xC3\xA9\xF0\x9F\x98\x80");
  // In turn: a lead byte without its follower, an overlong slash, an encoded surrogate, a value
  // above U+10FFFF and a lone continuation byte.
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\x80"}) EXPECT_FALSE(utf8_to_wide(bad, w)) << bad;
}

}  // namespace

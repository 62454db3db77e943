// The updater's Windows layer against the loopback HTTPS server of
// run_test.sh: WinHTTP statuses, limits, redirects and refusals, CNG's
// digest, a release checked, downloaded and applied over a running program,
// and the installer and restart starts.
#include "launcher/update_env.h"
#include "tests/launcher/update_kit.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace update_kit;

namespace {

// The three ports of the loopback server, in the order TA_TLS_PORTS lists them. They stay 0 until
// ports() has parsed the variable.
struct Ports {
  int trusted = 0, untrusted = 0, plain = 0;
};

// True only when all three numbers were converted. An unset variable or one with two numbers
// returns false, and the fixture then skips its tests.
bool ports(Ports& p) {
  const char* v = std::getenv("TA_TLS_PORTS");
  return v && std::sscanf(v, "%d %d %d", &p.trusted, &p.untrusted, &p.plain) == 3;
}

// An unset TA_TLS_DOCS gives an empty path. The release test asserts against that before it
// writes, since names joined to an empty path would land in the current directory.
fs::path docs() {
  const char* v = std::getenv("TA_TLS_DOCS");
  return v ? fs::path(v) : fs::path();
}

// Wine's ntdll exports wine_get_version and Windows' own does not, so finding the symbol tells the
// two apart at run time.
bool under_wine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

std::string base(int port) { return "https://localhost:" + std::to_string(port); }

// The helper program is looked for beside the test executable, so the current directory does not
// matter.
fs::path own_folder() {
  wchar_t p[MAX_PATH];
  GetModuleFileNameW(nullptr, p, MAX_PATH);
  return fs::path(p).parent_path();
}

// A skip in SetUp returns before env is filled, and gtest then does not run the test body. The
// tests can therefore use p and env without checking them again.
class UpdateWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ports(p)) GTEST_SKIP() << "run by run_test.sh, which starts the server";
    env = update_platform_env();
  }
  Ports p;
  UpdateEnv env;
};

TEST_F(UpdateWin32, StatusesBodiesAndLimits) {
  std::string out, error;
  EXPECT_EQ(https_get_text(env, base(p.trusted) + "/text", out, error, 1u << 20), 200u) << error;
  EXPECT_EQ(out, std::string(1000, 't'));
  // A 404 is an answer and not a failed transfer: the status comes through and the body is still
  // delivered.
  EXPECT_EQ(https_get_text(env, base(p.trusted) + "/missing", out, error, 1u << 20), 404u) << error;
  EXPECT_EQ(out, "no such thing");
  // The limit is inclusive. The body is 1000 bytes, so a limit of 1000 still gives 200, while 999
  // stops the transfer with status 0.
  EXPECT_EQ(https_get_text(env, base(p.trusted) + "/text", out, error, 1000), 200u);
  EXPECT_EQ(https_get_text(env, base(p.trusted) + "/text", out, error, 999), 0u);
  EXPECT_EQ(error, "Cancelled.");
}

TEST_F(UpdateWin32, RedirectsAndRefusals) {
  std::string out, error;
  EXPECT_EQ(https_get_text(env, base(p.trusted) + "/redirect", out, error, 1u << 20), 200u) << error;
  EXPECT_EQ(out, std::string(1000, 't'));
  // Never from https to plain http.
  EXPECT_NE(https_get_text(env, base(p.trusted) + "/to-http", out, error, 1u << 20), 200u);
  // The status alone would not show a leak, so the body must not have arrived over plain http
  // either.
  EXPECT_NE(out, std::string(1000, 't'));
  // A certificate nobody vouches for.
  EXPECT_EQ(https_get_text(env, base(p.untrusted) + "/text", out, error, 1u << 20), 0u);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(https_get_text(env, "http://localhost:" + std::to_string(p.plain) + "/text", out, error, 1u << 20), 0u);
  EXPECT_EQ(error, "Bad update address: http://localhost:" + std::to_string(p.plain) + "/text");
  // A host name of 300 letters is longer than DNS allows. Only a failure with some text is asked
  // for, as the wording is not fixed here.
  EXPECT_EQ(https_get_text(env, "https://" + std::string(300, 'h') + "/x", out, error, 1u << 20), 0u);
  EXPECT_FALSE(error.empty());
}

TEST_F(UpdateWin32, ShortBodyFails) {
  std::string out, error;
  // The headers arrive but the body ends early. Status 0 keeps a caller from taking the part
  // received for the whole document.
  EXPECT_EQ(https_get_text(env, base(p.trusted) + "/truncated", out, error, 1u << 20), 0u);
  EXPECT_NE(error.find("Downloading"), std::string::npos) << error;
}

TEST_F(UpdateWin32, VersionHeaderOnlyToTheApiHost) {
  std::string out, error;
  // The API base shares host and port with the address fetched below and differs only in its path,
  // and the version header must still be absent. The user agent goes out regardless.
  env.api_base = base(p.trusted) + "/api";
  ASSERT_EQ(https_get_text(env, base(p.trusted) + "/headers", out, error, 1u << 20), 200u) << error;
  EXPECT_EQ(out.find("X-GitHub-Api-Version"), std::string::npos) << out;
  EXPECT_NE(out.find("TAEnhanced-Updater/0.9.2"), std::string::npos) << out;
}

TEST_F(UpdateWin32, SilentServerTimesOut) {
  if (under_wine()) GTEST_SKIP() << "wine's WinHTTP ignores a short receive time-out";
  // Set before the request, so the silent server costs this test about three seconds.
  env.timeouts.receive_ms = 3000;
  std::string out, error;
  EXPECT_EQ(https_get_text(env, base(p.trusted) + "/silent", out, error, 1u << 20), 0u);
  EXPECT_EQ(error, "GitHub did not answer in time. Try again later.");
}

TEST_F(UpdateWin32, CngDigestMatchesOurs) {
  auto h = env.make_hash();
  ASSERT_TRUE(h);
  std::string text(100000, 'q');
  h->add(text.data(), text.size());
  uint8_t d[32];
  ASSERT_TRUE(h->finish(d));
  // 64 hex digits and a terminator. Each snprintf writes two digits and a null that the next one
  // overwrites; the last null lands on hexd[64].
  char hexd[65];
  for (int i = 0; i < 32; ++i) std::snprintf(hexd + 2 * i, 3, "%02x", d[i]);
  EXPECT_EQ(std::string(hexd), sha256_hex(text));
}

// A copy of the helper program under another name, in `folder`.
fs::path helper_copy(const fs::path& folder, const char* name) {
  fs::path to = folder / name;
  fs::copy_file(own_folder() / "ta_record_args.exe", to, fs::copy_options::overwrite_existing);
  return to;
}

// Polls every 50 ms for at most 300 rounds, about 15 seconds, so a helper that never starts cannot
// hang the run.
std::string wait_for(const fs::path& file) {
  for (int i = 0; i < 300 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return read_file(file);
}

TEST_F(UpdateWin32, ReleaseCheckedDownloadedAndAppliedOverARunningProgram) {
  ASSERT_FALSE(docs().empty());
  TempFolder game, temp;
  fs::path program = helper_copy(game.path, "tarecomp.exe");
  write_file(game.path / "data" / "x.txt", "old x");
  // CreateProcessW may write into the command line it is given, so this is a mutable string and
  // not a literal. The quotes keep a path with spaces in one piece.
  std::wstring line = L"\"" + program.wstring() + L"\" --wait";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION running = {};
  ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &running));
  // The record appears only once the helper runs. Without this wait the update could be applied
  // before the program is in use, and the test would prove less.
  wait_for(program.string() + ".args");

  // Both entries sit under one top folder, which is dropped on applying: pkg/data/x.txt replaces
  // data/x.txt in the game folder.
  std::string zip = make_zip({{"pkg/tarecomp.exe", "new program"}, {"pkg/data/x.txt", "new x"}});
  write_file(docs() / "ta-2.0.0-windows-x64.zip", zip);
  std::string web = base(p.trusted) + "/web";
  std::string url = web + "/owner/name/releases/download/v2.0.0/ta-2.0.0-windows-x64.zip";
  // The server takes the last part of the path as the document's name.
  std::string served = base(p.trusted) + "/docs/ta-2.0.0-windows-x64.zip";
  write_file(docs() / "latest",
             R"({"tag_name":"v2.0.0","name":"Two","html_url":")" + web +
                 R"(/owner/name/releases/tag/v2.0.0","assets":[{"name":"ta-2.0.0-windows-x64.zip","size":)" +
                 std::to_string(zip.size()) + R"(,"browser_download_url":")" + url + R"(","digest":"sha256:)" +
                 sha256_hex(zip) + R"("}]})");
  env.api_base = base(p.trusted) + "/api";
  env.web_base = web;
  // env.files is a plain pointer into this object, so files has to live until the last call that
  // uses env.
  auto files = update_system_files(program.wstring());
  env.files = files.get();

  // The service's paths are mapped onto the server's documents by a
  // transport that rewrites them, so the real client does every request.
  struct Mapped : UpdateTransport {
    UpdateTransport* real;
    std::string api, latest, download, served;
    // Works on a copy, so the caller's request keeps its address. Only exact matches are
    // rewritten; any other address goes to the real client as it is.
    uint32_t get(const HttpRequest& req, uint64_t& length, const HttpData& on_data, std::string& error) override {
      HttpRequest r = req;
      if (r.url == api + "/repos/owner/name/releases/latest") r.url = latest;
      if (r.url == download) r.url = served;
      return real->get(r, length, on_data, error);
    }
  } mapped;
  // The platform's transport is saved before env.net is pointed at the wrapper; in the other order
  // the wrapper would call itself.
  mapped.real = env.net;
  mapped.api = env.api_base;
  mapped.latest = base(p.trusted) + "/docs/latest";
  mapped.download = url;
  mapped.served = served;
  env.net = &mapped;

  UpdateInfo info = update_check(env, "owner/name");
  ASSERT_TRUE(info.answered) << info.error;
  EXPECT_TRUE(info.newer);
  EXPECT_EQ(info.page_url, web + "/owner/name/releases/tag/v2.0.0");
  ASSERT_EQ(info.download_url, url);

  std::wstring target = temp.wide() + L"u.zip";
  std::string error, digest;
  UpdateInfo wrong = info;
  // A digest of the right length but the wrong value, so it is the comparison that fails. Nothing
  // may be left in the target folder afterwards.
  wrong.sha256 = std::string(64, 'b');
  EXPECT_FALSE(update_download(env, wrong, target, [](uint64_t, uint64_t) { return true; }, error, digest));
  EXPECT_TRUE(fs::is_empty(temp.path));

  ASSERT_TRUE(update_download(env, info, target, [](uint64_t, uint64_t) { return true; }, error, digest)) << error;
  // The digest comes out of the download and goes into this step, so the two have to run in this
  // order.
  ASSERT_TRUE(update_apply_zip(env, target, digest, [](uint64_t, uint64_t) {}, error)) << error;
  EXPECT_EQ(read_file(program), "new program");
  EXPECT_EQ(read_file(game.path / "data" / "x.txt"), "new x");
  // Windows lets a running program's file be renamed but not overwritten, so the old one is still
  // there as .old while its process lives.
  EXPECT_TRUE(fs::exists(program.string() + ".old"));
  EXPECT_FALSE(fs::exists(game.path / ".update-new"));

  // The old file cannot be deleted while its process runs, and TerminateProcess returns before the
  // process has gone, hence the wait before update_cleanup.
  TerminateProcess(running.hProcess, 0);
  WaitForSingleObject(running.hProcess, 5000);
  CloseHandle(running.hThread);
  CloseHandle(running.hProcess);
  update_cleanup(env);
  EXPECT_FALSE(fs::exists(program.string() + ".old"));
  EXPECT_FALSE(fs::exists(game.path / ".update-old"));
}

// Uses no fixture, as it needs no server and also runs outside run_test.sh.
TEST(UpdateWin32Starts, InstallerAndRestartRecordTheirCommandLines) {
  TempFolder folder;
  fs::path setup = helper_copy(folder.path, "ta-setup.exe");
  std::string bytes = read_file(setup);
  UpdateEnv env = update_platform_env();
  ASSERT_TRUE(update_run_installer(env, setup.wstring(), sha256_hex(bytes), true));
  std::string args = wait_for(setup.string() + ".args");
  EXPECT_NE(args.find("/SILENT /SUPPRESSMSGBOXES /NORESTART /SP-"), std::string::npos) << args;
  // The file is unchanged, but the digest is that of its bytes plus one more, so the start has to
  // be refused.
  EXPECT_FALSE(update_run_installer(env, setup.wstring(), sha256_hex(bytes + "x"), true));

  fs::path again = helper_copy(folder.path, "tarecomp.exe");
  auto files = update_system_files(again.wstring());
  env.files = files.get();
  ASSERT_TRUE(update_restart(env));
  std::string line = wait_for(again.string() + ".args");
  // With a length of -1 the count includes the terminator, so the string takes n - 1 characters
  // and the second call's null falls on the string's own.
  int n = WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, nullptr, 0, nullptr, nullptr);
  std::string own(size_t(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, own.data(), n, nullptr, nullptr);
  // The restart hands on this process's command line unchanged, so the helper must have recorded
  // exactly that.
  EXPECT_EQ(line, own);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the helpers end before the folder goes
}

// The update's moves over a file another process holds open (a scanner on a
// file just unpacked): one let go within the wait is replaced; one held on
// is refused with the system's code and both files stay as they were.
TEST(UpdateWin32Files, AMoveOverAHeldFileWaitsForItsReleaseOrLeavesBothFiles) {
  struct Case {
    int held_ms;  // -1: held until the move has returned
    bool moved;
  };
  const Case cases[] = {{300, true}, {-1, false}};
  TempFolder folder;
  auto files = update_system_files(std::wstring());
  for (const Case& c : cases) {
    const fs::path from = folder.path / L"staged \u00e9t\u00e9.dat", to = folder.path / L"game \u00e9t\u00e9.dat";
    { std::ofstream(from, std::ios::binary) << "new"; }
    { std::ofstream(to, std::ios::binary) << "old"; }
    // Shares reading only. While this handle is open, Windows refuses to replace or delete the
    // file.
    HANDLE h = CreateFileW(to.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::thread let_go;
    // The handle is closed exactly once: by the thread in the timed case, or below, after the move
    // has returned, in the other.
    if (c.held_ms >= 0)
      let_go = std::thread([h, ms = c.held_ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        CloseHandle(h);
      });
    const uint32_t code = files->move(from.wstring(), to.wstring());
    if (let_go.joinable()) let_go.join();
    else CloseHandle(h);
    EXPECT_EQ(code == 0, c.moved) << c.held_ms << " ms: code " << code;
    EXPECT_EQ(read_file(to), c.moved ? "new" : "old") << c.held_ms;
    EXPECT_EQ(fs::exists(from), !c.moved) << c.held_ms;
    // The error_code overloads do not throw, and a source that was moved is already gone. Both
    // names must be free for the next case.
    std::error_code ec;
    fs::remove(from, ec);
    fs::remove(to, ec);
  }
}

}  // namespace

#include "main_child_kit.h"
#include "host/prepare.h"
#include "host/startup.h"
#include "tests/kit/guest_kit.h"
#include "runtime/utf8_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
extern char** environ;
#endif

namespace fs = std::filesystem;

std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(rt_utf8(it->path().filename()));
  return names;
}

void set_env(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

void unset_env(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

namespace {

std::string self_path() {
#ifdef _WIN32
  return _pgmptr;
#else
  return fs::read_symlink("/proc/self/exe").string();
#endif
}

const char kSep = '\x1f';

// The child's streams are text: Windows ends their lines with CR LF.
std::string text(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

#ifndef _WIN32
bool write_text(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
  close(fd);
  return ok;
}

// Mounts a 64 KB file system on `folder`, in a namespace of this process
// alone, and fills it to the last byte. False where the system lets no user
// make one.
bool mount_full_file_system(const std::string& folder) {
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  write_text("/proc/self/setgroups", "deny");
  if (!write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
      !write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
    return false;
  fs::create_directories(folder);
  if (mount("none", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
  int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return false;
  char block[512] = {};
  while (write(fd, block, sizeof block) > 0) {
  }
  while (write(fd, block, 1) > 0) {
  }
  close(fd);
  return true;
}
#endif

// The child's side: runs the program with the arguments it was handed.
// TA_PREPARE_DUMP ("crc size", hexadecimal and decimal) stands in for the
// known good dump's record; TA_MAIN_FULL_FS names a folder to be a full
// file system (exit code 77 where none can be made).
TEST(DiscMainChild, DISABLED_Run) {
  // The arguments and the folder come in a file, as UTF-8: the environment
  // of a Windows program is narrowed through the ANSI code page.
  const char* handed = std::getenv("TA_MAIN_ARGS");
  if (!handed) GTEST_SKIP();
  std::string a = read_file(handed);
  size_t cut = a.find('\n');
  if (cut == std::string::npos) GTEST_SKIP();
  fs::current_path(rt_path(a.substr(0, cut)));
  a.erase(0, cut + 1);
#ifndef _WIN32
  if (const char* full = std::getenv("TA_MAIN_FULL_FS"); full && *full && !mount_full_file_system(full))
    std::exit(kNoFullFileSystem);
#endif
  static BootModule module;
  if (const char* s = std::getenv("TA_MAIN_SWITCH"); s && *s) g_switch_image = second_exe();
  if (const char* dump = std::getenv("TA_PREPARE_DUMP"); dump && *dump) {
    unsigned crc = 0;
    unsigned long long size = 0;
    if (std::sscanf(dump, "%x %llu", &crc, &size) == 2) prepare_set_known_dump(crc, size);
  }
  static std::vector<std::string> words;
  for (size_t p = 0, q; p <= a.size(); p = q + 1) {
    q = a.find(kSep, p);
    if (q == std::string::npos) q = a.size();
    words.push_back(a.substr(p, q - p));
  }
  static std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::exit(tarecomp_main(int(words.size()), argv.data()));
}

}  // namespace

void MainProgram::SetUp() {
  home = fs::current_path();
  start = home / ("main-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  fs::remove_all(start);
  fs::create_directories(start);
  unset_env("QUILLRUN_DATA");
  unset_env("TA_MAIN_SWITCH");
  unset_env("TA_PREPARE_DUMP");
  unset_env("TA_MAIN_FULL_FS");
}

void MainProgram::TearDown() {
  unset_env("TA_MAIN_ARGS");
  unset_env("TA_MAIN_SWITCH");
  unset_env("TA_PREPARE_DUMP");
  unset_env("TA_MAIN_FULL_FS");
}

namespace {

#ifndef _WIN32
// Starts `program` (empty: the test program itself) with `args` and the file
// actions `fa`, then runs `while_running` and waits for it; the exit code, or -1.
int spawn_self(const std::string& program, const std::vector<std::string>& args,
               posix_spawn_file_actions_t* fa, const std::function<void()>& while_running) {
  std::string exe = program.empty() ? self_path() : program;
  std::vector<std::string> words = {exe};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), fa, nullptr, argv.data(), environ) != 0) return -1;
  while_running();
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// Runs `program` (empty: the test program itself), straight (no shell between,
// whose own start can fail), its streams into the two files; the exit code, or -1.
int run_self(const std::string& program, const std::vector<std::string>& args, const std::string& out,
             const std::string& err) {
  std::fflush(stdout);
  std::fflush(stderr);
#ifdef _WIN32
  std::string line = "\"" + (program.empty() ? self_path() : program) + "\"";
  for (const std::string& a : args) line += " " + a;  // no argument holds a blank or a quote
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  auto open = [&](const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE o = open(out), e = open(err);
  int rc = -1;
  if (o != INVALID_HANDLE_VALUE && e != INVALID_HANDLE_VALUE) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = o;
    si.hStdError = e;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
      WaitForSingleObject(pi.hProcess, INFINITE);
      DWORD code = 0;
      if (GetExitCodeProcess(pi.hProcess, &code)) rc = int(code);
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    } else {
      std::fprintf(stderr, "the child did not start: error %lu\n", GetLastError());
    }
  } else {
    std::fprintf(stderr, "the child's output files did not open: error %lu\n", GetLastError());
  }
  if (o != INVALID_HANDLE_VALUE) CloseHandle(o);
  if (e != INVALID_HANDLE_VALUE) CloseHandle(e);
  return rc;
#else
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int rc = spawn_self(program, args, &fa, [] {});
  posix_spawn_file_actions_destroy(&fa);
  return rc;
#endif
}

const std::vector<std::string> kChildRun = {"--gtest_also_run_disabled_tests", "--gtest_color=no",
                                            "--gtest_filter=DiscMainChild.DISABLED_Run"};

#ifndef _WIN32
// The same with standard output on a pseudo-terminal that passes the bytes
// as written (no line-end translation); what reached it into `out`.
int run_self_on_terminal(const std::vector<std::string>& args, std::string& out, const std::string& err) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  std::string slave = ptsname(master);
  int s = open(slave.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  tcgetattr(s, &t);
  t.c_oflag &= ~tcflag_t(OPOST);
  tcsetattr(s, TCSANOW, &t);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, s, 1);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclose(&fa, master);
  int rc = spawn_self({}, args, &fa, [&] {
    close(s);
    s = -1;
    // Read while it runs: a terminal holds only a few kilobytes.
    char buf[4096];
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  });
  posix_spawn_file_actions_destroy(&fa);
  if (s >= 0) close(s);
  close(master);
  return rc;
}
#endif

}  // namespace

std::string MainProgram::hand_over(const std::vector<std::string>& args) {
  std::string joined = rt_utf8(start) + "\ntarecomp";
  for (const std::string& a : args) joined += kSep + a;
  std::string handed = (home / "child.args").string();
  fixture::write_file(handed, fixture::Bytes(joined.begin(), joined.end()));
  return handed;
}

// What the program wrote follows the test framework's own lines.
std::string MainProgram::program_output(std::string o) {
  const std::string marker = "[ RUN      ] DiscMainChild.DISABLED_Run\n";
  if (size_t at = o.find(marker); at != std::string::npos) o.erase(0, at + marker.size());
  return o;
}

#ifndef _WIN32
ChildRun MainProgram::run_on_terminal(const std::vector<std::string>& args) {
  set_env("TA_MAIN_ARGS", hand_over(args));
  std::string out, err = (home / "child.err").string();
  int rc = run_self_on_terminal(kChildRun, out, err);
  return {rc, program_output(out), read_file(err)};
}
#endif

ChildRun MainProgram::run(const std::vector<std::string>& args) {
  set_env("TA_MAIN_ARGS", hand_over(args));
  std::string out = (home / "child.out").string(), err = (home / "child.err").string();
  int rc = run_self(program, kChildRun, out, err);
  return {rc, program_output(text(read_file(out))), text(read_file(err))};
}

std::string MainProgram::log(const fs::path& dir) { return read_file(rt_utf8(dir / "tarecomp.log")); }

std::string MainProgram::image(const std::string& sub, const std::string& name, bool good) {
  fixture::Bytes boot = boot_exe();
  return write_cue_image(rt_utf8(start / rt_path(sub)), name, good ? &boot : nullptr);
}

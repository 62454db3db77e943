// The updater on a machine without the Windows layer: no network, our own
// SHA-256, the standard library's files and no processes.
#include "launcher/update_env.h"
#include "runtime/log.h"
#include "runtime/utf8_file.h"

#include <filesystem>
#include <system_error>

namespace {

class NoNetwork final : public UpdateTransport {
 public:
  uint32_t get(const HttpRequest&, uint64_t& content_length, const HttpData&, std::string& error) override {
    content_length = 0;
    error = "Could not reach GitHub. Check the internet connection.";
    return 0;
  }
};

std::wstring own_program() {
#if defined(__linux__)
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::wstring wide;
  if (!ec && utf8_to_wide(rt_utf8(p), wide)) return wide;
  // Read first by the start's clean-up: said once, in its place.
  if (!ec) rt_log(0, "update: the program's folder is not named in UTF-8; the update clean-up was skipped");
#endif
  return std::wstring();
}

}  // namespace

std::unique_ptr<UpdateFiles> update_system_files(const std::wstring& program) {
  return update_standard_files(program);
}

UpdateEnv update_platform_env() {
  static NoNetwork net;
  // Without a network nothing is downloaded, so no downloads' folder is cleared.
  static std::unique_ptr<UpdateFiles> files = update_standard_files(own_program());
  UpdateEnv env;
  env.net = &net;
  env.files = files.get();
  env.make_hash = sha256_ours;
  return env;
}

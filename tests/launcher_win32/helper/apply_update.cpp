// Puts a release package into a game folder as the updater does once its
// download is verified: the release package's test applies the zip that
// scripts/package makes over a copy a player has played.
//   ta_apply_update ZIP PROGRAM   prints the updater's message; exit 0 when it went in
#include "launcher/update_env.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc != 3) {
    std::fprintf(stderr, "usage: ta_apply_update ZIP PROGRAM\n");
    return 2;
  }
  std::unique_ptr<UpdateFiles> files = update_system_files(argv[2]);
  std::string digest;
  if (std::unique_ptr<UpdateHeld> in = files->hold(argv[1])) {
    std::unique_ptr<UpdateHash> hash = sha256_ours();
    std::vector<char> buf(1 << 16);
    while (size_t n = in->read(buf.data(), buf.size())) hash->add(buf.data(), n);
    uint8_t d[32];
    hash->finish(d);
    for (uint8_t b : d) digest += "0123456789abcdef"[b >> 4], digest += "0123456789abcdef"[b & 15];
  }
  UpdateEnv env;
  env.files = files.get();
  env.make_hash = sha256_ours;
  std::string error;
  bool ok = update_apply_zip(env, argv[1], digest, [](uint64_t, uint64_t) {}, error);
  std::printf("%s\n", ok ? "applied" : error.c_str());
  return ok ? 0 : 1;
}

// Fuzzing the JSON reader, then the release check's reading of the same text:
// whatever the text, the reader stays inside it and the release reader hands
// on only addresses of the source's own releases.
#include "launcher/jsonlite.h"
#include "launcher/update_env.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool under(const std::string& url, const std::string& prefix) {
  if (url.size() <= prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if ((url[i] | 0x20) != (prefix[i] | 0x20)) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F || c == '"' || c == '\\')
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  jsonlite::Parser p;
  p.cur = text.data();
  p.end = text.data() + text.size();
  jsonlite::Json v = p.value(0);
  if (p.cur < text.data() || p.cur > p.end) __builtin_trap();

  static std::unique_ptr<UpdateFiles> files = update_standard_files(L"");
  UpdateEnv env;
  env.files = files.get();
  UpdateInfo info;
  update_read_release(env, "owner/name", text, info);
  if (info.answered == !info.error.empty()) __builtin_trap();
  const std::string downloads = "https://github.com/owner/name/releases/download/";
  if (!info.download_url.empty() && !under(info.download_url, downloads)) __builtin_trap();
  if (!info.sha256_url.empty() && !under(info.sha256_url, downloads)) __builtin_trap();
  if (!info.page_url.empty() && !update_page_allowed(info.page_url, "owner/name")) __builtin_trap();
  if (!info.download_url.empty() && info.asset_name.empty()) __builtin_trap();
  return 0;
}

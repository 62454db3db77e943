/*
 * Hands HLSL text to glslang through files and a shell command, then reads back its log and
 * SPIR-V.
 */
#include "tests/render_glslang/glslang_kit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A file that cannot be opened reads as an empty string, which compile_hlsl counts as failure for
// the binary.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

Compiled compile_hlsl(const std::string& text, const char* entry, const char* stage) {
  // The test program runs in a scratch folder of its own; one file set per entry.
  const std::string base = std::string("glslang_") + entry;
  const std::string src = base + ".hlsl", out = base + ".spv", log = base + ".log";
  // Otherwise a binary left by an earlier compile of this entry could pass for this one's.
  std::remove(out.c_str());
  {
    // The inner scope closes the stream, so the text is flushed before the compiler reads it.
    std::ofstream f(src, std::ios::binary);
    f << text;
  }
  std::ostringstream cmd;
  cmd << TA_GLSLANG << " -D -V -e " << entry << " -S " << stage << " --shift-texture-binding "
      << kTextureBinding << " --shift-sampler-binding " << kSamplerBinding << " -o " << out << ' '
      << src << " >" << log << " 2>&1";
  Compiled c;
  const int rc = std::system(cmd.str().c_str());
  c.messages = slurp(log);
  const std::string code = slurp(out);
  // SPIR-V is made of 32-bit words: 20 bytes give 5 words, 22 are refused.
  c.ok = rc == 0 && !code.empty() && code.size() % 4 == 0;
  if (c.ok) {
    c.spirv.resize(code.size() / 4);
    std::copy(code.begin(), code.end(), reinterpret_cast<char*>(c.spirv.data()));
  }
  return c;
}

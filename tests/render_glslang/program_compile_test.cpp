// The device's own program and the overlay drawer's, compiled by glslang's
// HLSL front end from the very text the Direct3D 11 device compiles. Wine's
// compiler takes only the portable program, so without this a mistake in the
// full one reaches only a player's Windows, which then draws with the
// portable program.
#include <gtest/gtest.h>

#include <string>

#include "render/d3d11_program.h"
#include "tests/render_glslang/glslang_kit.h"

namespace {

struct Entry {
  const char* name;
  const char* stage;
};

// Every entry point the device compiles: the primitives' and the picture's
// stages of its program, and the overlay drawer's two.
constexpr Entry kProgramEntries[] = {
    {"vs_main", "vert"}, {"ps_main", "frag"}, {"fs_vs", "vert"}, {"fs_ps", "frag"}};
constexpr Entry kHudEntries[] = {{"vs_hud", "vert"}, {"ps_hud", "frag"}};

TEST(ProgramCompile, EveryEntryOfTheDeviceProgramCompiles) {
  for (const Entry& e : kProgramEntries) {
    Compiled c = compile_hlsl(kShader, e.name, e.stage);
    EXPECT_TRUE(c.ok) << e.name << ":\n" << c.messages;
    EXPECT_FALSE(c.spirv.empty()) << e.name;
  }
}

// The portable program, which the device draws with where a compiler refuses
// the full one, is taken by a second compiler too.
TEST(ProgramCompile, EveryEntryOfThePortableProgramCompiles) {
  for (const Entry& e : kProgramEntries) {
    Compiled c = compile_hlsl(kPortableShader, e.name, e.stage);
    EXPECT_TRUE(c.ok) << e.name << ":\n" << c.messages;
    EXPECT_FALSE(c.spirv.empty()) << e.name;
  }
}

TEST(ProgramCompile, EveryEntryOfTheOverlayProgramCompiles) {
  for (const Entry& e : kHudEntries) {
    Compiled c = compile_hlsl(kHudShader, e.name, e.stage);
    EXPECT_TRUE(c.ok) << e.name << ":\n" << c.messages;
  }
}

// `text` with `planted` put in place of the first `at`; empty when `at` is not in it.
std::string plant(const std::string& text, const std::string& at, const std::string& planted) {
  const size_t p = text.find(at);
  if (p == std::string::npos) return std::string();
  return text.substr(0, p) + planted + text.substr(p + at.size());
}

// A name the program never declares, in each stage, fails that stage's
// compile with the compiler's word for it: the check can fail.
TEST(ProgramCompile, AnUnknownNameFailsTheCompile) {
  struct Case {
    const std::string* text;
    const char* at;
    const char* planted;
    Entry entry;
  };
  const std::string hud = kHudShader;
  const Case cases[] = {
      {&kShader, "float q = 1.0 / i.w;", "float q = 1.0 / i.depth;", {"vs_main", "vert"}},
      {&kShader,
       "if (wsum < 0.5) discard;",
       "if (wsum < half_weight) discard;",
       {"ps_main", "frag"}},
      {&kShader, "o.uv = p;", "o.uv = p_unknown;", {"fs_vs", "vert"}},
      {&kShader, "rt.GetDimensions(tw, th);", "target.GetDimensions(tw, th);", {"fs_ps", "frag"}},
      {&hud, "o.t = i.t;", "o.t = i.tex;", {"vs_hud", "vert"}},
      {&hud,
       "float a = atlas.Sample(smp, i.t);",
       "float a = atlas2.Sample(smp, i.t);",
       {"ps_hud", "frag"}},
  };
  for (const Case& k : cases) {
    const std::string text = plant(*k.text, k.at, k.planted);
    ASSERT_FALSE(text.empty()) << "the program no longer holds: " << k.at;
    Compiled c = compile_hlsl(text, k.entry.name, k.entry.stage);
    EXPECT_FALSE(c.ok) << k.entry.name << " compiled with " << k.planted;
    EXPECT_NE(c.messages.find("ERROR"), std::string::npos) << k.entry.name << ":\n" << c.messages;
  }
}

}  // namespace

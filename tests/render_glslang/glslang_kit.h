// The second shader compiler: glslang's HLSL front end (the glslangValidator
// program), run on the same HLSL text the Direct3D 11 device compiles.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One entry point of an HLSL program as SPIR-V for Vulkan, with the
// compiler's messages. The program's registers keep their numbers within
// their kind and become bindings of descriptor set 0: constant buffers bN at
// binding N, textures tN at kTextureBinding + N, samplers sN at
// kSamplerBinding + N.
struct Compiled {
  bool ok = false;
  std::string messages;
  std::vector<uint32_t> spirv;
};

constexpr uint32_t kTextureBinding = 10;
constexpr uint32_t kSamplerBinding = 20;

// `stage` is glslang's stage name ("vert", "frag").
Compiled compile_hlsl(const std::string& text, const char* entry, const char* stage);

// A shader program for checking the drawing device where the system's compiler
// takes only part of the language.
#pragma once
#include <string>

#include "render/d3d11_program.h"

// The same pixel rules for opaque and untextured drawing only, in the part of
// the language that every shader compiler takes (no discard, derivatives,
// user functions, conditional expressions or early returns), around the
// device's own declarations and full-screen vertex stage.
inline constexpr char kReducedStages[] = R"HLSL(
struct PSIn {
  float4 pos : SV_Position; float4 col : COLOR; float2 uv : TEXCOORD0; float q : TEXCOORD2;
  nointerpolation uint tex : TEXCOORD3; nointerpolation uint win : TEXCOORD4;
  nointerpolation uint box : TEXCOORD5;
};
PSIn vs_main(VSIn i) {
  PSIn o;
  o.pos = float4((i.pos.x - vwin.x) / vwin.z * 2 - 1, 1 - (i.pos.y - vwin.y) / vwin.w * 2, 0, 1);
  float q = 1.0 / i.w;
  o.col = i.col * q; o.uv = i.uv * q; o.q = q;
  o.tex = i.tex; o.win = i.win; o.box = i.box;
  return o;
}
float4 ps_main(PSIn i) : SV_Target {
  float w = 1.0 / i.q;
  float4 col = i.col * w;
  float2 uv = i.uv * w;
  uint flags = i.tex >> 22;
  int2 t = (int2)floor(uv);
  float4 res = float4(col.rgb, 1);
  if ((flags & 32) != 0) {
    uint p = vram.Load(int3(t.x & 1023, t.y & 511, 0));
    res = float4(float3(p & 31, (p >> 5) & 31, (p >> 10) & 31) / 31.0, 1);
  } else {
    if ((flags & 1) != 0) {
      if ((flags & 512) != 0)
        t = clamp(t, int2(i.box & 255, (i.box >> 8) & 255), int2((i.box >> 16) & 255, i.box >> 24));
      uint u = (uint)t.x & 255, v = (uint)t.y & 255;
      uint mx = (i.win & 31) * 8, my = ((i.win >> 5) & 31) * 8;
      u = (u & (255 - mx)) | ((((i.win >> 10) & 31) * 8) & mx);
      v = (v & (255 - my)) | ((((i.win >> 15) & 31) * 8) & my);
      int px = (int)(i.tex & 15) * 64, py = (int)((i.tex >> 4) & 1) * 256;
      uint depth = (i.tex >> 5) & 3;
      int cx = (int)((i.tex >> 7) & 63) * 16, cy = (int)((i.tex >> 13) & 511);
      uint c = 0;
      if (depth == 0) {
        uint a = vram.Load(int3((px + (int)(u / 4)) & 1023, (py + (int)v) & 511, 0));
        c = vram.Load(int3((cx + (int)((a >> (4 * (u & 3))) & 15)) & 1023, cy, 0));
      } else {
        if (depth == 1) {
          uint a = vram.Load(int3((px + (int)(u / 2)) & 1023, (py + (int)v) & 511, 0));
          c = vram.Load(int3((cx + (int)((a >> (8 * (u & 1))) & 255)) & 1023, cy, 0));
        } else {
          c = vram.Load(int3((px + (int)u) & 1023, (py + (int)v) & 511, 0));
        }
      }
      float3 rgb = float3(c & 31, (c >> 5) & 31, (c >> 10) & 31) / 31.0;
      if ((flags & 2) == 0) rgb = saturate(rgb * col.rgb * 255.0 / 128.0);
      res = float4(rgb, 1);
    }
  }
  return res;
}
)HLSL";

inline constexpr char kReducedPicture[] = R"HLSL(
float4 fs_ps(FsOut i) : SV_Target {
  return float4(rt.Sample(lin, src_rect.xy + (src_rect.zw - src_rect.xy) * i.uv).rgb, 1);
}
)HLSL";

inline const std::string kReducedProgramText =
    std::string(kHlslDeclarations) + kReducedStages + kHlslFullScreenVertex + kReducedPicture;
inline const char* const kReducedProgram = kReducedProgramText.c_str();

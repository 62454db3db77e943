// What every shader program of the drawing device shares: its constant
// buffers, the video memory and target textures, the vertex layout and the
// full-screen pass's vertex stage. The device's own program and the reduced
// one its tests check the device with are built around these.
#pragma once

inline constexpr char kHlslDeclarations[] = R"HLSL(
cbuffer Present : register(b0) { float4 src_rect; int4 disp; float4 scale; };
cbuffer Window : register(b1) { float4 vwin; };
Texture2D<uint> vram : register(t0);
Texture2D<float4> rt : register(t1);
SamplerState lin : register(s0);

struct VSIn {
  float2 pos : POSITION; float w : TEXCOORD1; float4 col : COLOR; float2 uv : TEXCOORD0;
  uint tex : TEXCOORD2; uint win : TEXCOORD3; uint box : TEXCOORD4;
};
)HLSL";

inline constexpr char kHlslFullScreenVertex[] = R"HLSL(
struct FsOut { float4 pos : SV_Position; float2 uv : TEXCOORD0; };

FsOut fs_vs(uint id : SV_VertexID) {
  FsOut o;
  float2 p = float2((id << 1) & 2, id & 2);
  o.pos = float4(p.x * 2 - 1, 1 - p.y * 2, 0, 1);
  o.uv = p;
  return o;
}
)HLSL";

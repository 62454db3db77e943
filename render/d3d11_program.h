// The drawing device's shader programs as HLSL text: what every program of
// the device shares (its constant buffers, the video memory and target
// textures, the vertex layout and the full-screen pass's vertex stage), the
// device's own primitive and picture program built around them, and the
// overlay drawer's program. The device compiles them at run time; the native
// build's tests compile and run the same text with a second compiler. Where
// the system's compiler refuses the device's program (wine's takes no
// derivatives, discard, explicit levels, conditional expressions or bit
// casts), the device draws with the portable program instead.
#pragma once
#include <string>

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

// What the primitives' two stages hand each other, and the textures only
// their pixel stage reads; both primitive programs take it.
inline constexpr char kHlslPrimitiveInputs[] = R"HLSL(
Texture2D<float> font : register(t2);
Texture2D<float4> hdtex : register(t3);

struct PSIn {
  float4 pos : SV_Position; float4 col : COLOR; float2 uv : TEXCOORD0; float z : TEXCOORD1;
  float q : TEXCOORD2; nointerpolation uint tex : TEXCOORD3; nointerpolation uint win : TEXCOORD4;
  nointerpolation uint box : TEXCOORD5;
};
)HLSL";

// The primitive and picture program: the shared declarations, the primitives'
// stages, the full-screen vertex stage and the picture's pixel stage.
inline constexpr char kPrimitiveVertexStage[] = R"HLSL(

// Positions reach the rasteriser as the vertex carries them; the perspective
// divide happens per pixel so that triangles with different w share corners exactly.
PSIn vs_main(VSIn i) {
  PSIn o;
  float cx = (i.pos.x - vwin.x) / vwin.z * 2 - 1;
  float cy = 1 - (i.pos.y - vwin.y) / vwin.w * 2;
  o.pos = float4(cx, cy, 0, 1);
  float q = 1.0 / i.w;
  o.col = i.col * q; o.uv = i.uv * q; o.z = asfloat(i.box) * q; o.q = q;
  o.tex = i.tex; o.win = i.win; o.box = i.box;
  return o;
}

)HLSL";

// The texel fetch and its helpers, which both primitive programs share.
inline constexpr char kHlslTexelMacros[] = R"HLSL(
// Helpers are macros: the compiler some systems carry does not call user functions.
#define VRAM_AT(x, y) vram.Load(int3((x) & 1023, (y) & 511, 0))
#define FETCH(out, t, tex, win)                                                   \
  {                                                                               \
    uint fu = (uint)(t).x & 255, fv = (uint)(t).y & 255;                          \
    uint mx = ((win) & 31) * 8, my = (((win) >> 5) & 31) * 8;                     \
    uint ox = (((win) >> 10) & 31) * 8, oy = (((win) >> 15) & 31) * 8;            \
    fu = (fu & ~mx) | (ox & mx);                                                  \
    fv = (fv & ~my) | (oy & my);                                                  \
    int fpx = (int)((tex) & 15) * 64, fpy = (int)(((tex) >> 4) & 1) * 256;        \
    uint fdepth = ((tex) >> 5) & 3;                                               \
    int fcx = (int)(((tex) >> 7) & 63) * 16, fcy = (int)(((tex) >> 13) & 511);    \
    if (fdepth == 0) {                                                            \
      uint fw = VRAM_AT(fpx + (int)(fu / 4), fpy + (int)fv);                      \
      out = VRAM_AT(fcx + (int)((fw >> (4 * (fu & 3))) & 15), fcy);               \
    } else if (fdepth == 1) {                                                     \
      uint fw = VRAM_AT(fpx + (int)(fu / 2), fpy + (int)fv);                      \
      out = VRAM_AT(fcx + (int)((fw >> (8 * (fu & 1))) & 255), fcy);              \
    } else {                                                                      \
      out = VRAM_AT(fpx + (int)fu, fpy + (int)fv);                                \
    }                                                                             \
  }
#define PASS_OK(t, mode) \
  ((t) != 0 && !((mode) == 1 && ((t) & 0x8000) != 0) && !((mode) == 2 && ((t) & 0x8000) == 0))
#define C15(t) (float3((t) & 31, ((t) >> 5) & 31, ((t) >> 10) & 31) / 31.0)
#define CLAMPBOX(t, box) \
  clamp((t), int2((box) & 255, ((box) >> 8) & 255), int2(((box) >> 16) & 255, (box) >> 24))
)HLSL";

inline constexpr char kPrimitivePixelStage[] = R"HLSL(

float4 ps_main(PSIn i) : SV_Target {
  float w = 1.0 / i.q;
  float4 col = i.col * w;
  float2 uv = i.uv * w;
  float z = i.z * w;
  float2 dx = ddx(uv), dy = ddy(uv);
  uint flags = i.tex >> 22;
  float k = i.win == 1 ? 0.5 : (i.win == 4 ? 0.25 : 1.0);
  if (flags & 128) {
    float a = font.SampleGrad(lin, uv, dx, dy) * col.a;
    return float4(col.rgb * a * k, a * k);
  }
  if ((flags & 256) && i.win == 8) {
    float3 d = normalize(float3(uv, z));
    float2 st = float2(atan2(d.x, d.z) * 0.15915494 + 0.5,
                       saturate(acos(clamp(d.y, -1, 1)) * 0.57295780));
    return float4(hdtex.SampleLevel(lin, st, 0).rgb, 1);
  }
  if (flags & 256) {
    float4 c = hdtex.SampleGrad(lin, uv, dx, dy);
    if (c.a < 1.0 / 255.0) discard;
    if ((flags & 2) == 0) c.rgb = min(c.rgb * col.rgb * 255.0 / 128.0, c.a);
    return c * k;
  }
  if (flags & 32) return float4(C15(VRAM_AT((int)floor(uv.x), (int)floor(uv.y))), 1);
  if ((flags & 1) == 0) return float4(col.rgb, i.win == 0xFEC1EA00 ? 0 : 1);
  uint mode = (flags >> 3) & 3;
  bool clampf = (flags & 512) != 0;
  float lx = length(dx), ly = length(dy);
  float3 rgb = 0;
  if (max(lx, ly) <= 1.5) {
    if (flags & 64) {
      float2 p = uv - 0.5;
      float2 f = frac(p);
      int2 b = (int2)floor(p);
      float wsum = 0;
      float3 acc = 0;
      [unroll] for (int n = 0; n < 4; ++n) {
        int2 o = int2(n & 1, n >> 1);
        uint tx;
        int2 tb = CLAMPBOX(b + o, i.box);
        FETCH(tx, tb, i.tex, i.win);
        float wt = (o.x ? f.x : 1 - f.x) * (o.y ? f.y : 1 - f.y);
        if (PASS_OK(tx, mode)) { acc += C15(tx) * wt; wsum += wt; }
      }
      if (wsum < 0.5) discard;
      rgb = acc / wsum;
    } else {
      int2 t = (int2)floor(uv);
      if (clampf) t = CLAMPBOX(t, i.box);
      uint tx;
      FETCH(tx, t, i.tex, i.win);
      if (!PASS_OK(tx, mode)) discard;
      rgb = C15(tx);
    }
  } else {
    int nx = clamp((int)ceil(lx), 1, 4), ny = clamp((int)ceil(ly), 1, 4);
    float3 acc = 0;
    int cnt = 0;
    for (int a = 0; a < nx; ++a)
      for (int b2 = 0; b2 < ny; ++b2) {
        float2 pp = uv + dx * ((a + 0.5) / nx - 0.5) + dy * ((b2 + 0.5) / ny - 0.5);
        int2 t = (int2)floor(pp);
        if (clampf) t = CLAMPBOX(t, i.box);
        uint tx;
        FETCH(tx, t, i.tex, i.win);
        if (PASS_OK(tx, mode)) { acc += C15(tx); cnt++; }
      }
    if (cnt * 2 < nx * ny) discard;
    rgb = acc / cnt;
  }
  if ((flags & 2) == 0) rgb = saturate(rgb * col.rgb * 255.0 / 128.0);
  return float4(rgb, 1);
}

)HLSL";

inline constexpr char kPictureStage[] = R"HLSL(
float4 fs_ps(FsOut i) : SV_Target {
  float2 uv = src_rect.xy + (src_rect.zw - src_rect.xy) * i.uv;
  float2 f = abs(ddx(uv)) + abs(ddy(uv));
  if (scale.z > 0.5) {
    int px = int(i.uv.x * disp.z), py = int(i.uv.y * disp.w);
    int b = 2 * disp.x + 3 * px, row = disp.y + py;
    uint w0 = VRAM_AT(b / 2, row), w1 = VRAM_AT(b / 2 + 1, row);
    float3 c = (b & 1) == 0 ? float3(w0 & 255, w0 >> 8, w1 & 255)
                            : float3(w0 >> 8, w1 & 255, w1 >> 8);
    return float4(c / 255.0, 1);
  }
  if (scale.w > 0.5) {
    uint tw, th;
    rt.GetDimensions(tw, th);
    float2 ft = f * float2(tw, th);
    int nx = clamp((int)ceil(ft.x), 1, 4), ny = clamp((int)ceil(ft.y), 1, 4);
    float4 acc = 0;
    for (int a = 0; a < nx; ++a)
      for (int b2 = 0; b2 < ny; ++b2)
        acc += rt.SampleLevel(lin, uv + f * float2((a + 0.5) / nx - 0.5, (b2 + 0.5) / ny - 0.5), 0);
    return acc / (nx * ny);
  }
  return float4(rt.SampleLevel(lin, uv, 0).rgb, 1);
}
)HLSL";

inline const std::string kShader =
    std::string(kHlslDeclarations) + kHlslPrimitiveInputs + kPrimitiveVertexStage + kHlslTexelMacros +
    kPrimitivePixelStage + kHlslFullScreenVertex + kPictureStage;

// The portable program: the same pixel rules in the part of the language every
// shader compiler takes. What it cannot say it does another way, or goes
// without:
// - the sky direction's z is rebuilt from the box word's bits by arithmetic;
// - pixels are dropped by the depth test, not discarded: the pixel stage writes
//   depth 1 for a pixel to drop and 0 for one to keep, and the device tests
//   each against a depth buffer held at 1 (never written);
// - the sky's angles come from a polynomial (within 1e-5 radians);
// - with no derivatives, game textures are sampled at the pixel's centre
//   (point or bilinear) whatever their footprint, HD art and glyphs at the
//   level their implicit derivatives choose, and the picture stage averages
//   no footprint (its bilinear sample is the 2 x 2 average at the layer's
//   supersampling of 2).
inline constexpr char kPortableVertexStage[] = R"HLSL(
struct PSOut { float4 c : SV_Target; float d : SV_Depth; };

PSIn vs_main(VSIn i) {
  PSIn o;
  float cx = (i.pos.x - vwin.x) / vwin.z * 2 - 1;
  float cy = 1 - (i.pos.y - vwin.y) / vwin.w * 2;
  o.pos = float4(cx, cy, 0, 1);
  float q = 1.0 / i.w;
  uint e = (i.box >> 23) & 255;
  float z = pow(2.0, (float)e - 127.0) * (1.0 + (float)(i.box & 8388607) / 8388608.0);
  if (e == 0) z = 0;
  if ((i.box >> 31) != 0) z = -z;
  o.col = i.col * q; o.uv = i.uv * q; o.z = z * q; o.q = q;
  o.tex = i.tex; o.win = i.win; o.box = i.box;
  return o;
}

)HLSL";

inline constexpr char kPortablePixelStage[] = R"HLSL(
// atan2(y, x) from a polynomial of atan on 0 .. 1.
#define ATAN2(out, y, x)                                                                  \
  {                                                                                      \
    float ax = abs(x), ay = abs(y);                                                      \
    float a = min(ax, ay) / max(max(ax, ay), 1e-20);                                     \
    float q2 = a * a;                                                                    \
    out = a * (0.9998660 + q2 * (-0.3302995 + q2 * (0.1801410 + q2 * (-0.0851330 + q2 * 0.0208351)))); \
    if (ay > ax) out = 1.5707963 - out;                                                  \
    if ((x) < 0) out = 3.1415927 - out;                                                  \
    if ((y) < 0) out = -out;                                                             \
  }

PSOut ps_main(PSIn i) {
  PSOut o;
  o.d = 0;
  float w = 1.0 / i.q;
  float4 col = i.col * w;
  float2 uv = i.uv * w;
  float z = i.z * w;
  uint flags = i.tex >> 22;
  uint mode = (flags >> 3) & 3;
  float k = 1.0;
  if (i.win == 1) k = 0.5;
  if (i.win == 4) k = 0.25;
  if ((flags & 128) != 0) {
    float a = font.Sample(lin, uv) * col.a;
    o.c = float4(col.rgb * a * k, a * k);
  } else if ((flags & 256) != 0 && i.win == 8) {
    float3 d = normalize(float3(uv, z));
    float dy = clamp(d.y, -1, 1);
    float side = pow(max(1 - dy * dy, 0), 0.5);
    float azimuth = 0, polar = 0;
    ATAN2(azimuth, d.x, d.z);
    ATAN2(polar, side, dy);
    float2 st = float2(azimuth * 0.15915494 + 0.5, saturate(polar * 0.57295780));
    o.c = float4(hdtex.Sample(lin, st).rgb, 1);
  } else if ((flags & 256) != 0) {
    float4 c = hdtex.Sample(lin, uv);
    if (c.a < 1.0 / 255.0) o.d = 1;
    if ((flags & 2) == 0) c.rgb = min(c.rgb * col.rgb * 255.0 / 128.0, c.a);
    o.c = c * k;
  } else if ((flags & 32) != 0) {
    o.c = float4(C15(VRAM_AT((int)floor(uv.x), (int)floor(uv.y))), 1);
  } else if ((flags & 1) == 0) {
    o.c = float4(col.rgb, 1);
    if (i.win == 0xFEC1EA00) o.c.a = 0;
  } else {
    float3 rgb = 0;
    if ((flags & 64) != 0) {
      float2 p = uv - 0.5;
      float2 f = p - floor(p);
      int2 b = (int2)floor(p);
      float wsum = 0;
      float3 acc = 0;
      for (int n = 0; n < 4; ++n) {
        int2 at = int2(n & 1, n >> 1);
        uint tx = 0;
        int2 tb = CLAMPBOX(b + at, i.box);
        FETCH(tx, tb, i.tex, i.win);
        float wt = lerp(1 - f.x, f.x, (float)at.x) * lerp(1 - f.y, f.y, (float)at.y);
        if (PASS_OK(tx, mode)) { acc += C15(tx) * wt; wsum += wt; }
      }
      if (wsum < 0.5) o.d = 1;
      rgb = acc / max(wsum, 0.5);
    } else {
      int2 t = (int2)floor(uv);
      if ((flags & 512) != 0) t = CLAMPBOX(t, i.box);
      uint tx = 0;
      FETCH(tx, t, i.tex, i.win);
      if (!PASS_OK(tx, mode)) o.d = 1;
      rgb = C15(tx);
    }
    if ((flags & 2) == 0) rgb = saturate(rgb * col.rgb * 255.0 / 128.0);
    o.c = float4(rgb, 1);
  }
  return o;
}
)HLSL";

inline constexpr char kPortablePicture[] = R"HLSL(
float4 fs_ps(FsOut i) : SV_Target {
  float2 uv = src_rect.xy + (src_rect.zw - src_rect.xy) * i.uv;
  float4 c = rt.Sample(lin, uv);
  float4 res = float4(c.rgb, 1);
  if (scale.w > 0.5) res = c;
  if (scale.z > 0.5) {
    int px = int(i.uv.x * disp.z), py = int(i.uv.y * disp.w);
    int b = 2 * disp.x + 3 * px, row = disp.y + py;
    uint w0 = VRAM_AT(b / 2, row), w1 = VRAM_AT(b / 2 + 1, row);
    float3 t = float3(w0 >> 8, w1 & 255, w1 >> 8);
    if ((b & 1) == 0) t = float3(w0 & 255, w0 >> 8, w1 & 255);
    res = float4(t / 255.0, 1);
  }
  return res;
}
)HLSL";

inline const std::string kPortableShader =
    std::string(kHlslDeclarations) + kHlslPrimitiveInputs + kPortableVertexStage + kHlslTexelMacros +
    kPortablePixelStage + kHlslFullScreenVertex + kPortablePicture;

// The overlay drawer's program: untextured vertices (u < 0) take their colour,
// textured ones the colour with its alpha scaled by the atlas's coverage.
// Written without branches so that every shader compiler takes it.
inline constexpr char kHudShader[] = R"HLSL(
Texture2D<float> atlas : register(t0);
SamplerState smp : register(s0);
struct VI { float2 p : POSITION; float2 t : TEXCOORD; float4 c : COLOR; };
struct PI { float4 p : SV_Position; float2 t : TEXCOORD; float4 c : COLOR; };
PI vs_hud(VI i) { PI o; o.p = float4(i.p, 0, 1); o.t = i.t; o.c = i.c; return o; }
float4 ps_hud(PI i) : SV_Target {
  float a = atlas.Sample(smp, i.t);
  float k = a + (1 - a) * saturate(-i.t.x);
  return float4(i.c.rgb, i.c.a * k);
}
)HLSL";

// The geometry coprocessor (GTE): the console's fixed-point registers and
// commands, bit for bit, with the geometry correction's precise shadows of
// the screen coordinates it produces.
#pragma once
#include "runtime/pgxp.h"

#include <cstdint>

struct CPU;

// The register file. Registers are held as they read back, except the
// computed ones (data 15, 28, 29 and 31).
struct GteRegs {
  uint32_t data[32];
  uint32_t ctrl[32];
  PgxpVert sxy_shadow[3];  // beside SXY0, SXY1, SXY2
  uint32_t out_word;       // the screen word last pushed out of SXY0 ...
  PgxpVert out_shadow;     // ... and its record
  int64_t true_z[4];       // beside SZ0-SZ3: the depth before the far plane compressed it
};
extern GteRegs g_gte;

// Data registers.
enum : int {
  GTE_VXY0 = 0, GTE_VZ0, GTE_VXY1, GTE_VZ1, GTE_VXY2, GTE_VZ2, GTE_RGBC, GTE_OTZ,
  GTE_IR0, GTE_IR1, GTE_IR2, GTE_IR3, GTE_SXY0, GTE_SXY1, GTE_SXY2, GTE_SXYP,
  GTE_SZ0, GTE_SZ1, GTE_SZ2, GTE_SZ3, GTE_RGB0, GTE_RGB1, GTE_RGB2, GTE_RES1,
  GTE_MAC0, GTE_MAC1, GTE_MAC2, GTE_MAC3, GTE_IRGB, GTE_ORGB, GTE_LZCS, GTE_LZCR
};

// Control registers by first number.
enum : int {
  GTE_RT = 0, GTE_TRX = 5, GTE_TRY, GTE_TRZ, GTE_LLM = 8, GTE_RBK = 13, GTE_GBK, GTE_BBK,
  GTE_LCM = 16, GTE_RFC = 21, GTE_GFC, GTE_BFC, GTE_OFX, GTE_OFY, GTE_H, GTE_DQA, GTE_DQB,
  GTE_ZSF3, GTE_ZSF4, GTE_FLAG
};

// FLAG bits that also set bit 31.
constexpr uint32_t kGteFlagError = 0x7F87E000;

// Register moves: gte_mfc2 and gte_mtc2 below move the plain registers in
// place (the game's vertex loads and result reads) and pass the others on.
uint32_t gte_mfc2_any(CPU* cpu, int n);
void gte_mtc2_rest(CPU* cpu, int n, uint32_t value);
inline uint32_t gte_mfc2(CPU* cpu, int n) {
  n &= 31;
  if (n == GTE_SXYP || n == GTE_IRGB || n == GTE_ORGB || n == GTE_LZCR) return gte_mfc2_any(cpu, n);
  return g_gte.data[n];
}
inline void gte_mtc2(CPU* cpu, int n, uint32_t value) {
  n &= 31;
  switch (n) {
    case GTE_VXY0:
    case GTE_VXY1:
    case GTE_VXY2:
    case GTE_RGBC:
      g_gte.data[n] = value;
      return;
    case GTE_VZ0:
    case GTE_VZ1:
    case GTE_VZ2:
    case GTE_IR0:
    case GTE_IR1:
    case GTE_IR2:
    case GTE_IR3:
      g_gte.data[n] = uint32_t(int32_t(int16_t(value)));
      return;
    default:
      gte_mtc2_rest(cpu, n, value);
  }
}
uint32_t gte_cfc2(CPU* cpu, int n);
void gte_ctc2(CPU* cpu, int n, uint32_t value);
void gte_lwc2(CPU* cpu, int n, uint32_t address);
void gte_swc2(CPU* cpu, int n, uint32_t address);
uint32_t gte_cmd(CPU* cpu, uint32_t word);

// The reciprocal table of the perspective division, and the division itself:
// the quotient (H << 16) / z in 1.16, with the overflow flag.
extern const uint8_t kGteUnr[257];
uint32_t gte_divide(uint32_t h, uint32_t z, bool* overflow);

// Clears the register file and the geometry correction's state to how the
// program starts (tests).
void gte_reset();

// ---------------------------------------------------------------------------
// Geometry correction.

// The far plane is in force (the race's track sections are being drawn).
extern bool g_gte_far;

constexpr int64_t kGteFarZ0 = 24576;   // far-plane start, GTE depth units
constexpr int64_t kGteFarSteps = 8191;  // depth steps above it

// The precise translation of the object whose integer translation is in TR.
void gte_precise_tr(const double t[3]);
// ZSF4 / 1024 when positive, else 0: GTE depth to ordering-table index.
double gte_ot_scale();
double gte_far_z0();
// The compressed SZ of a depth beyond the far plane.
uint16_t gte_far_sz(int64_t z);

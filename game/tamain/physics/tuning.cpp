// The dynamics' tuning bytes of the image, converted once per race into the
// 4.12 parameter cells the dynamics read every frame, with the rolling-drag
// curve over them.
#include "game/common/cars/curve.h"
#include "game/tamain/physics/dynamics_data.h"
#include "runtime/guest.h"

// the parameter cells and the rolling-drag curve from the tuning bytes:
// tenths, hundredths, thousandths and whole units in 4.12, the drag curve's
// speeds in steps of 2 km/h
void tamain_80058f60(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t n0 = lbu(kTuneScale);
  sw(kParamScale, n0 * 4096 / 10);
  sw(kParamRatio, n0 == 0 ? 0 : lbu(kTuneRatio) * 4096 / n0);
  const uint32_t points = lbu(kTuneDragPoints);
  sw(kParamDragPoints, points);
  for (uint32_t k = 0; k < points; ++k) {
    sw(kParamDragXs + 4 * k, lbu(kTuneDragXs + k) * kDragSpeedStep);
    sw(kParamDragYs + 4 * k, lbu(kTuneDragYs + k) * 4096 / 1000);
    loop_edge(cpu, 14, 0x80058f60);
  }
  for (uint32_t k = 0; k < 8; ++k) {
    sh(kParamTableA + 2 * k, lbu(kTuneTableA + k) * 4096 / 100);
    loop_edge(cpu, 9, 0x80058f60);
  }
  for (uint32_t k = 0; k < 8; ++k) {
    sh(kParamTableB + 2 * k, lbu(kTuneTableB + k) * 4096 / 100);
    loop_edge(cpu, 9, 0x80058f60);
  }
  for (uint32_t k = 0; k < 8; ++k) {
    sw(kParamDragFactors + 4 * k, lbu(kTuneDragFactors + k) * 4096 / 10);
    loop_edge(cpu, 9, 0x80058f60);
  }
  sb(kRollingDragCurve + kCurveExtendLow, 0);
  sb(kRollingDragCurve + kCurveExtendHigh, 0);
  sw(kRollingDragCurve + kCurveXs, kParamDragXs);
  sw(kRollingDragCurve + kCurveYs, kParamDragYs);
  for (uint32_t k = 0; k < 3; ++k) sw(kParamWhole + 4 * k, lbu(kTuneCells + 4 + k) * 4096);
  sh(kRollingDragCurve + kCurveCount, lw(kParamDragPoints));
  sw(kParamCellA, lbu(kTuneCells) * 4096 / 100);
  sw(kParamCellB, lbu(kTuneCells + 1) * 4096 / 10);
  sw(kParamCellC, lbu(kTuneCells + 2) * 4096 / 100);
  sw(kParamCellD, lbu(kTuneCells + 3) * 4096 / 100);
}

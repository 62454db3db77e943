// The settings pages' performance charts: the gear chart (a line per gear
// from where it starts to where it ends in road and engine speed, the gear
// under the cursor marked, a grid and a list of the speeds each gear ends
// at) and the power and torque graph (two curves over engine speed against
// the fixed scales of the GraphRecord's head, a grid with figures and two
// readouts of the peaks).
#include "game/common/cars/car_params.h"
#include "game/tamain/settings/chart_scale.h"
#include "game/tamain/settings/graph_record.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kFigureFormat = 0x8008dec0;
constexpr uint32_t kCell = 7, kCellSize = 1;

// The gear chart's data: its scale template, the row labels' format and
// words, the first gear's end speed format, the axis texts.
constexpr uint32_t kGearScale = 0x8008deb8;
constexpr uint32_t kRowFormat = 0x8008dec4, kRowWords = 0x8009363c;
constexpr uint32_t kFirstEndFormat = 0x800bcf65;
constexpr uint32_t kRpmAxisText = 0x800bcf5c, kSpeedAxisText = 0x800bcf60;
constexpr int32_t kRoadFull = 350, kRoadWidth = 110, kRpmHeight = 74, kChartHeight = 80;
constexpr int32_t kRowGap = 9;

// The graph's data: its scale template and texts.
constexpr uint32_t kGraphScale = 0x8008decc;
constexpr uint32_t kLeftUnit = 0x800bcf4e, kRightUnit = 0x800bcf74, kRpmLabel = 0x800bcf6b;
constexpr uint32_t kPowerSmall = 0x800bcf81, kPowerCaption = 0x800bcf85;
constexpr uint32_t kTorqueSmall = 0x800bcf7a, kTorqueCaption = 0x800bcf95;
constexpr int32_t kGraphSize = 100, kCurveSpan = 95, kTorqueSpan = 80;

// Menu-palette entries of the charts.
constexpr uint32_t kPalPower = 2, kPalTorque = 4, kPalGrid = 5, kPalFigure = 6, kPalMark = 7;
constexpr uint32_t kPalGear = 2, kPalGearMarked = 4;

uint32_t grey(uint32_t v) { return (v & 0xFF) * 0x010101; }
uint32_t pt(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

// The frame's grey: b less a quarter.
uint32_t frame_grey(uint32_t b) { return grey(b - b / 4); }

uint32_t palette(CPU* cpu, uint32_t entry, uint32_t level) {
  return CALL_RA(tamain_80035360, kCallRa, entry, level);
}

void colour(CPU* cpu, uint32_t c) { CALL_RA(tamain_8006c854, kCallRa, c); }

void fill(CPU* cpu, uint32_t entry, uint32_t pair, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) {
  sw(pair, pt(x0, y0));
  sw(pair + 4, pt(x1, y1));
  CALL_RA(tamain_8006f4d0, kCallRa, entry, pair, c);
}

// A chart line from (x0, y0) to (x1, y1) in chart units.
void chart_line(CPU* cpu, uint32_t entry, int32_t ox, int32_t oy, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                uint32_t scale, uint32_t pal, uint32_t level) {
  CALL_RA(tamain_8004c39c, kCallRa, entry, uint32_t(ox), uint32_t(oy), uint32_t(x0), uint32_t(y0), uint32_t(x1),
          uint32_t(y1), scale, pal, level);
}

// Text in 7-pixel cells of font size 1 from x.
void cells(CPU* cpu, uint32_t entry, int32_t x, int32_t y, uint32_t text) {
  CALL_RA(tamain_8003a924, kCallRa, entry, uint32_t(x), uint32_t(y), text, kCell, kCellSize);
}

// The figure v formatted into buf, in cells ending at `right` (its last
// cell's right edge).
void figure_ending(CPU* cpu, uint32_t entry, uint32_t buf, uint32_t format, int32_t v, int32_t right, int32_t y) {
  CALL_RA(tamain_8007bf4c, kCallRa, buf, format, uint32_t(v));
  const int32_t n = int32_t(CALL_RA(tamain_8007c1e8, kCallRa, buf));
  cells(cpu, entry, right - int32_t(kCell) * n, y, buf);
}

void big_text(CPU* cpu, uint32_t entry, int32_t x, int32_t y, uint32_t text) {
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x), uint32_t(y), text, 0u);
}

void copy_scale(uint32_t to, uint32_t from) {
  sw(to, lw(from));
  sw(to + 4, lw(from + 4));
}

int16_t s16(uint32_t at) { return int16_t(lhu(at)); }

}  // namespace

// the gear chart of the player's car at (a1, a2) into the entry a0 at
// brightness a3: the gears' lines (the one numbered sp + 16 marked, with
// its start and end speeds on the axis), the road-speed grid of 100, 200
// and 300, the engine-speed grid by 2,000 and the top line, and the list at
// (sp + 20, sp + 24) of the speed each gear but the top ends at
void tamain_8004c530(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t marked = arg<4>(cpu);
  const int32_t lx = int32_t(arg<5>(cpu)), ly = int32_t(arg<6>(cpu));
  GuestFrame<{.size = 184, .ra_at = 176, .s_at = 144, .s_count = 8}> f(cpu);
  const uint32_t entry = cpu->a0(), b = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), oy = y + kChartHeight;
  const uint32_t scale = f.sp() + 40, buf = f.sp() + 48, gears = f.sp() + 80;
  CALL_RA(tamain_8006c770, kCallRa, kCellSize);
  fill(cpu, entry, buf, x, y, x + 1, y + 79, frame_grey(b));
  fill(cpu, entry, buf, x, y + 78, x + 109, y + 79, frame_grey(b));
  colour(cpu, frame_grey(b));
  cells(cpu, entry, x + 4, y - 4, kRpmAxisText);
  big_text(cpu, entry, x + 94, y + 69, kSpeedAxisText);

  CALL_RA(tamain_80058b10, kCallRa, kCarParamBlocks, gears);
  const int32_t n = int32_t(lw(gears + kGsGears));
  auto start_rpm = [gears](int32_t i) { return s16(gears + kGsLowRpm + 2 + 2 * uint32_t(i)); };
  auto end_rpm = [gears](int32_t i) { return s16(gears + kGsHighRpm + 2 + 2 * uint32_t(i)); };
  auto start_road = [gears](int32_t i) { return s16(gears + kGsLowSpeed + 2 + 2 * uint32_t(i)); };
  auto end_road = [gears](int32_t i) { return s16(gears + kGsHighSpeed + 2 + 2 * uint32_t(i)); };
  const int32_t top = s16(gears + kGsHighRpm + 2 * uint32_t(n));
  copy_scale(scale, kGearScale);
  sh(scale + kChartYDiv, uint32_t(top));
  colour(cpu, palette(cpu, kPalMark, b / 2));
  auto rpm_y = [&](int32_t v) { return oy - int32_t(quot_s(uint32_t(kRpmHeight * v), uint32_t(top))); };
  for (int32_t i = 0; i < n; ++i) {
    uint32_t pal = kPalGear;
    if (uint32_t(i) == marked) {
      chart_line(cpu, entry, x, oy, 0, end_rpm(i), end_road(i), end_rpm(i), scale, kPalMark, b / 2);
      figure_ending(cpu, entry, buf, kFigureFormat, end_rpm(i), x - 1, rpm_y(end_rpm(i)) - 4);
      chart_line(cpu, entry, x, oy, 0, start_rpm(i), start_road(i), start_rpm(i), scale, kPalMark, b / 2);
      figure_ending(cpu, entry, buf, kFigureFormat, start_rpm(i), x - 1, rpm_y(start_rpm(i)) - 4);
      pal = kPalGearMarked;
    }
    chart_line(cpu, entry, x, oy, start_road(i), start_rpm(i), end_road(i), end_rpm(i), scale, pal, b);
    loop_edge(cpu, 20, 0x8004c530);
  }

  colour(cpu, palette(cpu, kPalFigure, b / 4));
  for (int32_t k = 1; k <= 3; ++k) {
    const int32_t v = 100 * k;
    chart_line(cpu, entry, x, oy, v, 0, v, int32_t(quot_s(uint32_t(kChartHeight * top), uint32_t(kRpmHeight))), scale,
               kPalGrid, b / 2);
    CALL_RA(tamain_8007bf4c, kCallRa, buf, kFigureFormat, uint32_t(v));
    big_text(cpu, entry, x + int32_t(quot_s(uint32_t(k * kRoadWidth * 100), uint32_t(kRoadFull))) - 16, oy, buf);
    loop_edge(cpu, 16, 0x8004c530);
  }
  if (top > 2000) {
    for (int32_t k = 1; 2000 * k < top; ++k) {
      const int32_t v = 2000 * k;
      chart_line(cpu, entry, x, oy, 0, v, kRoadFull, v, scale, kPalGrid, b / 2);
      figure_ending(cpu, entry + 4, buf, kFigureFormat, v, x - 1,
                    oy - int32_t(quot_s(uint32_t(k * kRpmHeight * 2000), uint32_t(top))));
      loop_edge(cpu, 16, 0x8004c530);
    }
  }
  chart_line(cpu, entry, x, oy, 0, top, kRoadFull, top, scale, kPalGrid, b / 2);
  colour(cpu, palette(cpu, kPalFigure, b / 2));
  figure_ending(cpu, entry, buf, kFigureFormat, top, x - 1, y + 2);

  for (int32_t i = 0; i < n - 1; ++i) {
    const int32_t row = ly + kRowGap * i;
    colour(cpu, grey(b / 2));
    CALL_RA(tamain_8007bf4c, kCallRa, buf, kRowFormat, lw(kRowWords + 4 * uint32_t(i)));
    cells(cpu, entry, lx, row, buf);
    cells(cpu, entry, lx + 75, row, kSpeedAxisText);
    colour(cpu, palette(cpu, kPalFigure, b / 2));
    figure_ending(cpu, entry, buf, kFigureFormat, end_road(i), lx + 75, row);
    loop_edge(cpu, 20, 0x8004c530);
  }
  colour(cpu, grey(b / 2));
  CALL_RA(tamain_8007bf4c, kCallRa, buf, kFirstEndFormat, uint32_t(end_rpm(0)));
  cells(cpu, entry, lx + 47, ly + kRowGap * (n - 1) + 2, buf);
  f.leave();
}

// the power and torque graph of the GraphRecord (sp + 16) at (a1, a2) into
// the entry a0 at brightness a3, the curves at brightness sp + 20; with sp
// + 40 set its frame, grid and figures, with sp + 44 set the peaks' readouts
// at (sp + 24, sp + 28) and (sp + 32, sp + 36)
void tamain_8004cfe8(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t record = arg<4>(cpu), curve_level = arg<5>(cpu);
  const int32_t px = int32_t(arg<6>(cpu)), py = int32_t(arg<7>(cpu));
  const int32_t tx = int32_t(arg<8>(cpu)), ty = int32_t(arg<9>(cpu));
  const bool framed = arg<10>(cpu) != 0, readouts = arg<11>(cpu) != 0;
  GuestFrame<{.size = 120, .ra_at = 112, .s_at = 80, .s_count = 8}> f(cpu);
  const uint32_t entry = cpu->a0(), b = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), oy = y + kGraphSize;
  const uint32_t scale = f.sp() + 40, buf = f.sp() + 48, torque_text = f.sp() + 64;
  const uint32_t curves = record + kGraphCurves;
  const int32_t rpm_scale = int32_t(lw(record + kGraphRpmScale));
  const int32_t power_scale = s16(record + kGraphPowerScale), torque_scale = s16(record + kGraphTorqueScale);
  CALL_RA(tamain_8006c770, kCallRa, kCellSize);
  colour(cpu, frame_grey(b));
  if (framed) {
    cells(cpu, entry, x - 16, y - 4, kLeftUnit);
    cells(cpu, entry, x + 101, y - 4, kRightUnit);
    big_text(cpu, entry, x + 76, y + 91, kRpmLabel);
    fill(cpu, entry, buf, x, y, x + 1, y + 99, frame_grey(b));
    fill(cpu, entry, buf, x + 99, y, x + 99, y + 99, frame_grey(b));
    fill(cpu, entry, buf, x, y + 100, x + 99, y + 101, frame_grey(b));
  }
  copy_scale(scale, kGraphScale);
  sh(scale + kChartXDiv, uint32_t(rpm_scale));
  sh(scale + kChartYDiv, uint32_t(power_scale));
  if (framed) {
    colour(cpu, palette(cpu, kPalFigure, b / 4));
    for (int32_t k = 1; 2000 * k < rpm_scale; ++k) {
      const int32_t v = 2000 * k;
      chart_line(cpu, entry, x, oy, v, 0, v, power_scale, scale, kPalGrid, b / 2);
      CALL_RA(tamain_8007bf4c, kCallRa, buf, kFigureFormat, uint32_t(v / 1000));
      big_text(cpu, entry, x + int32_t(quot_s(uint32_t(k * kCurveSpan * 2000), uint32_t(rpm_scale))) - 4, y + 102,
               buf);
      loop_edge(cpu, 16, 0x8004cfe8);
    }
  }
  const uint32_t segments = uint32_t(s16(curves + kEfPoints) - 1);
  sh(scale + kChartYMul, kCurveSpan);
  CALL_RA(tamain_8004cd44, kCallRa, entry, uint32_t(x), uint32_t(oy), curve_level, segments, curves + kEfPointRpm,
          curves + kEfPointPower, scale, kPalPower);
  if (framed) {
    sh(scale + kChartXMul, kGraphSize);
    colour(cpu, palette(cpu, kPalPower, b / 2));
    const int32_t step = power_scale > 600 ? 200 : 100;
    for (int32_t v = step; v < power_scale; v += step) {
      chart_line(cpu, entry, x, oy, 0, v, rpm_scale, v, scale, kPalMark, b / 2);
      figure_ending(cpu, entry + 4, buf, kFigureFormat, v, x - 1,
                    oy - int32_t(quot_s(uint32_t(kCurveSpan * v), uint32_t(power_scale))) - 4);
      loop_edge(cpu, 16, 0x8004cfe8);
    }
  }
  sh(scale + kChartXMul, kCurveSpan);
  sh(scale + kChartYMul, kTorqueSpan);
  sh(scale + kChartYDiv, uint32_t(torque_scale));
  CALL_RA(tamain_8004cd44, kCallRa, entry, uint32_t(x), uint32_t(oy), curve_level, segments, curves + kEfPointRpm,
          curves + kEfPointTorque, scale, kPalTorque);
  if (framed) {
    sh(scale + kChartXMul, kGraphSize);
    colour(cpu, palette(cpu, kPalTorque, b / 2));
    const int32_t step = torque_scale > 600 ? 200 : 100;
    for (int32_t v = step; torque_scale > 0 && v < torque_scale + step; v += step) {
      chart_line(cpu, entry, x, oy, 0, v, rpm_scale, v, scale, kPalGrid, b / 2);
      CALL_RA(tamain_8007bf4c, kCallRa, buf, kFigureFormat, uint32_t(v / 10));
      cells(cpu, entry + 4, x + 101, oy - int32_t(quot_s(uint32_t(kTorqueSpan * v), uint32_t(torque_scale))) - 4,
            buf);
      loop_edge(cpu, 16, 0x8004cfe8);
    }
  }
  if (readouts) {
    CALL_RA(tamain_8007bf4c, kCallRa, buf, kFigureFormat, uint32_t(int32_t(s16(curves + kEfPeakPower))));
    CALL_RA(tamain_8004ce1c, kCallRa, entry, uint32_t(px), uint32_t(py), b,
            uint32_t(int32_t(s16(curves + kEfPeakPowerRpm))), buf, kPowerSmall, kPalPower, kPowerCaption);
    const int32_t w = s16(curves + kEfPeakTorque);
    const uint32_t n = CALL_RA(tamain_8007bf4c, kCallRa, torque_text, kFigureFormat, uint32_t(w / 10));
    sb(torque_text + n, '.');
    sb(torque_text + n + 1, uint32_t('0' + (w - 10 * (w / 10))));
    sb(torque_text + n + 2, 0);
    CALL_RA(tamain_8004ce1c, kCallRa, entry, uint32_t(tx), uint32_t(ty), b,
            uint32_t(int32_t(s16(curves + kEfPeakTorqueRpm))), torque_text, kTorqueSmall, kPalTorque,
            kTorqueCaption);
  }
  f.leave();
}

// the graph's scales back to 1, 1, 1 before the candidates raise them
void tamain_8004d7c0(CPU* cpu) {
  charge(cpu, 5);
  const uint32_t head = cpu->a0();
  sw(head + kGraphRpmScale, 1);
  sh(head + kGraphPowerScale, 1);
  sh(head + kGraphTorqueScale, 1);
}

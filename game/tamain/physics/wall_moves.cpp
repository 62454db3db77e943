// A car's moves against the course walls: the step added to the position and
// yaw, the four footprint corners swept from where they were to where they
// are now through the course's wall test, and after a hit the part of the
// step beyond it taken back and the car pushed off the wall; the wall's
// response on the velocity with the frame's unspent part moved again; and
// the scrape value of the hit corner's slide along the wall.
//
// The corners live in two banks: the body corner routine writes only the
// current one, so the other keeps the corners of before the move, which is
// what the sweep and the scrape measure against.
#include "game/common/cars/fixed.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/physics/scratch.h"

using physics::abs32;
using physics::add;
using physics::div12;
using physics::div_pow2;
using physics::div_unguarded;
using physics::mul12;
using physics::mul12_wide;
using physics::s16_at;
using physics::s32_at;
using physics::step_mul;
using physics::sub;

namespace {

constexpr int32_t kWhole = 4096;          // the whole step, and a sweep's "no hit"
constexpr int32_t kYawTurn = 4096;        // body_yaw is kept inside (-4096, 4096)
constexpr uint32_t kPushShift = 4;        // the push off a wall is its normal / 16
constexpr uint32_t kSweepShift = 4;       // body corners to the course's units
constexpr int32_t kScrapeLimit = 64;
constexpr int32_t kVerticalKept = 4096;   // height-axis speeds up to it are not scaled
constexpr int32_t kContactGain = 41;      // contact_level = 41 / 4,096 of the velocity change

// The move's modes: the frame's move, a move again from the corners of
// before, a move of its own; the scrape is measured up to kMoveLast.
constexpr uint32_t kMoveMain = 0, kMoveAgain = 1, kMoveLast = 2;
// The wall response's mode that stops at the velocity.
constexpr uint32_t kResponseVelocityOnly = 1;

// Corner c of bank b. A bank byte other than 0 or 1 (a car not set up)
// reads other guest words, as the console's code does.
uint32_t corner(uint32_t car, uint32_t bank, uint32_t c) {
  return car + kObjBodyCorner + kObjCornerBankSize * bank + 8 * c;
}

// The bank of the corners of before the move.
uint32_t other_bank(uint32_t car) { return 1 - lbu(car + kObjCornerBank); }

// Stores body_yaw as 16 bits and brings it back inside (-4096, 4096) by one
// turn either way.
void put_yaw(uint32_t car, uint32_t yaw) {
  const uint32_t at = car + kObjBodyYaw;
  sh(at, yaw);
  if (s16_at(at) >= kYawTurn) sh(at, lhu(at) - kYawTurn);
  if (s16_at(at) <= -kYawTurn) sh(at, lhu(at) + kYawTurn);
}

// A speed estimate of the ground-plane pair: the larger part plus half the
// smaller, |a| + |b| - min(|a|, |b|) / 2.
int32_t estimate(int32_t a, int32_t b) {
  const int32_t x = abs32(a), y = abs32(b);
  return sub(add(x, y), int32_t(sra(uint32_t(x < y ? x : y), 1)));
}

}  // namespace

// sweeps the four footprint corners of car a0 from the previous bank to the
// current one against its section's walls; the earliest hit's fraction to
// the word a1, its corner to the word a2, its wall's tangent to the car;
// v0 the mask of the corners that met a wall
void tamain_800615e4(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t car = cpu->a0(), fraction_out = cpu->a1(), corner_out = cpu->a2();
  const uint32_t now = lbu(car + kObjCornerBank), before = other_bank(car);
  for (uint32_t k = 0; k < kWheelContacts; ++k) {
    const uint32_t rec = corner_sweep(k), from = corner(car, before, k), to = corner(car, now, k);
    sw(rec + kWcStart, lw(from) << kSweepShift);
    sw(rec + kWcStart + 4, lw(from + 4) << kSweepShift);
    sw(rec + kWcStart + 8, 0);
    sw(rec + kWcEnd, lw(to) << kSweepShift);
    sw(rec + kWcEnd + 4, lw(to + 4) << kSweepShift);
    sw(rec + kWcEnd + 8, 0);
    loop_edge(cpu, 16, 0x800615e4);
  }
  CALL_RA(tamain_80023f00, kCallRa, lw(car + kObjSectionIndex), kCornerSweeps);

  uint32_t mask = 0, best = 0;
  int32_t earliest = kWhole;
  for (uint32_t k = 0; k < kWheelContacts; ++k) {
    const int32_t t = s16_at(corner_sweep(k) + kWcFraction);
    if (t != kWhole) {
      mask |= 1u << k;
      if (t < earliest) best = k, earliest = t;  // of equal fractions the lower corner
    }
    loop_edge(cpu, 9, 0x800615e4);
  }
  charge(cpu, 8);
  sw(corner_out, best);
  sw(fraction_out, uint32_t(earliest));
  if (mask != 0) {
    sh(car + kObjHitTangent, lhu(corner_sweep(best) + kWcTangent));
    sh(car + kObjHitTangent + 2, lhu(corner_sweep(best) + kWcTangent + 2));
  }
  ret(cpu, mask);
  f.leave();
}

// fills the step vector a1 with car a0's motion over the fraction a2 / 4,096
// of the frame, at the time step in the scratch word: the per-car loop's own
// step of velocity and yaw_rate, for the part of the frame left
void tamain_80065e08(CPU* cpu) {
  charge(cpu, 44);
  const uint32_t car = cpu->a0(), step = cpu->a1();
  const int32_t rest = int32_t(cpu->a2()), dt = s32_at(kDynamicsStep);
  const uint32_t sources[] = {kObjVelocity, kObjVelocity + 4, kObjVelocity + 8, kObjYawRate};
  const uint32_t targets[] = {kSvPosition, kSvPosition + 4, kSvPosition + 8, kSvYaw};
  for (uint32_t k = 0; k < 4; ++k)
    sw(step + targets[k], uint32_t(step_mul(dt, mul12(s32_at(car + sources[k]), rest))));
}

// the scrape value of car a0's hit corner from its slide S along the wall
// since the corners were last banked: FrameRate x S / 2,048, signed by the
// direction and within -64..64 (twice the slide a second, in 4,096ths); a
// slide of at most 4,096 / FrameRate is none, and a corner moving off the
// wall leaves the value as it was
void tamain_80066bac(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t car = cpu->a0(), c = lbu(car + kObjHitCorner);
  const uint32_t now = corner(car, lbu(car + kObjCornerBank), c), before = corner(car, other_bank(car), c);
  const int32_t dx = sub(s32_at(now), s32_at(before)), dz = sub(s32_at(now + 4), s32_at(before + 4));
  const int32_t tx = s16_at(car + kObjHitTangent), tz = s16_at(car + kObjHitTangent + 2);
  if (add(mul12_wide(-tz, dx), mul12_wide(tx, dz)) > 0) return;

  charge(cpu, 30);
  const int32_t slide = add(mul12_wide(tx, dx), mul12_wide(tz, dz));
  const int32_t rate = s32_at(kStepRate);
  const int32_t least = div_unguarded(cpu, kWhole, rate, 0x80066bac);
  int32_t v = div_pow2(int32_t(uint32_t(rate) * uint32_t(slide)), 11);
  v = v > kScrapeLimit ? kScrapeLimit : v < -kScrapeLimit ? -kScrapeLimit : v;
  sb(car + kObjScrape, slide > least || slide < -least ? uint32_t(v) : 0);
}

// moves car a0 by the step vector a1 and sweeps its corners against the
// walls; after a hit the step beyond the earliest one is taken back, the car
// pushed off the wall by its normal / 16 and the scrape measured. The word
// a2 gets the unspent part of the frame (0 without a hit); a3 the mode: 0
// the frame's move (corners left at the moved place), 1 a move again from
// the corners of before, 2 a move of its own; v0 the corner mask
void tamain_80066d64(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  const uint32_t car = cpu->a0(), step = cpu->a1(), rest_out = cpu->a2(), mode = cpu->a3();
  const uint32_t fraction = f.sp() + 16, hit = f.sp() + 20;
  const uint32_t pos = car + kObjPosition;
  for (uint32_t k = 0; k < 3; ++k) sw(pos + 4 * k, lw(pos + 4 * k) + lw(step + kSvPosition + 4 * k));
  put_yaw(car, lhu(car + kObjBodyYaw) + lhu(step + kSvYaw));
  if (mode != kMoveAgain) sb(car + kObjCornerBank, other_bank(car));
  CALL_RA(tamain_800613f0, kCallRa, car);

  uint32_t mask = 0;
  if (int8_t(lbu(car + kObjDriverKind)) != kDriverKindFixed && lh(kStartCount) == 0)
    mask = CALL_RA(tamain_800615e4, kCallRa, car, fraction, hit);
  if (mask == 0) {
    sw(rest_out, 0);
    ret(cpu, 0);
    f.leave();
    return;
  }

  charge(cpu, 60);
  sb(car + kObjHitCorner, lw(hit));
  if (mode == kMoveMain) sb(car + kObjScrape, 0);
  if (mode <= kMoveLast) CALL_RA(tamain_80066bac, kCallRa, car);
  const int32_t rest = sub(kWhole, s32_at(fraction));
  sw(rest_out, uint32_t(rest));
  for (uint32_t k = 0; k < 3; ++k)
    sw(pos + 4 * k, lw(pos + 4 * k) - uint32_t(mul12_wide(s32_at(step + kSvPosition + 4 * k), rest)));
  put_yaw(car, lhu(car + kObjBodyYaw) - uint32_t(mul12(s32_at(step + kSvYaw), rest)));
  sw(pos, lw(pos) - sra(lh(car + kObjHitTangent + 2), kPushShift));
  sw(pos + 4, lw(pos + 4) + sra(lh(car + kObjHitTangent), kPushShift));
  if (mode != kMoveMain) CALL_RA(tamain_800613f0, kCallRa, car);
  ret(cpu, mask);
  f.leave();
}

// the wall's response on car a0 after a hit: the ground-plane velocity kept
// along the wall's tangent, a climbing speed scaled by what is left of the
// horizontal speed; then (mode a3 not 1) contact_level from the velocity's
// change and the unspent part a2 of the frame moved again with the new
// velocity through the step vector a1
void tamain_8006705c(CPU* cpu) {
  charge(cpu, 50);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 20, .s_count = 4}> f(cpu);
  const uint32_t car = cpu->a0(), step = cpu->a1(), rest = cpu->a2(), mode = cpu->a3();
  const uint32_t vel = car + kObjVelocity;
  const int32_t tx = s16_at(car + kObjHitTangent), tz = s16_at(car + kObjHitTangent + 2);
  const int32_t vx = s32_at(vel), vz = s32_at(vel + 4);
  const int32_t along = add(mul12_wide(tx, vx), mul12_wide(tz, vz));
  const int32_t nx = mul12_wide(along, tx), nz = mul12_wide(along, tz);
  sw(vel, uint32_t(nx));
  sw(vel + 4, uint32_t(nz));
  if (s32_at(vel + 8) > kVerticalKept) {
    const int32_t speed = estimate(vx, vz);
    if (speed > 0) sw(vel + 8, uint32_t(mul12_wide(div12(cpu, along, speed), s32_at(vel + 8))));
  }
  if (mode == kResponseVelocityOnly) {
    f.leave();
    return;
  }

  charge(cpu, 30);
  const int32_t change = estimate(sub(vx, nx), sub(vz, nz));
  sh(car + kObjContactLevel, uint32_t(div_pow2(int32_t(uint32_t(kContactGain) * uint32_t(change)), 12)));
  sw(kDynamicsStep, lw(car + kObjStepTime));
  CALL_RA(tamain_80065e08, kCallRa, car, step, rest);
  CALL_RA(tamain_80066d64, kCallRa, car, step, f.sp() + 16, kMoveAgain);
  f.leave();
}

// moves car a0 by its step vector a1 for the frame; a wall hit marks the car
// and calls the wall's response, no hit leaves contact_level 0
void tamain_800672c4(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 20, .s_count = 2}> f(cpu);
  const uint32_t car = cpu->a0(), step = cpu->a1(), rest = f.sp() + 16;
  const uint32_t hit = CALL_RA(tamain_80066d64, kCallRa, car, step, rest, kMoveMain) & 0xff;
  sb(car + kObjWallHit, hit);
  if (hit != 0) {
    sb(car + kObjStepMark, lbu(car + kObjStepMark) | 1);
    CALL_RA(tamain_8006705c, kCallRa, car, step, lw(rest), kMoveMain);
  } else {
    sh(car + kObjContactLevel, 0);
  }
  f.leave();
}

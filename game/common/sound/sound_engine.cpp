// Engine sounds: each car's two engine voice groups cross-fade between the
// speed layers of its engine bank, pitched by speed and by the Doppler
// factor of car and camera, panned and levelled by where the car lies from
// the camera; two looped noises and a one-shot follow the car as well.
#include "game/common/cars/race_entry.h"
#include "game/common/sound/sound_bank.h"
#include "game/common/sound/sound_lib.h"
#include "game/common/maths/view_work.h"
#include "runtime/cpu.h"

namespace {

// Race cells.
constexpr uint32_t kMasterLevel = 0x8009958c;
constexpr uint32_t kEffectOption = 0x800cb798;
constexpr uint32_t kEffectTable = 0x800b4a48;
constexpr uint32_t kWork = 0x1f800000;

// Work area.
constexpr uint32_t kWorkToCar = 0, kWorkMovement = 8, kWorkSide = 16;

constexpr uint32_t kNoteEnvelope = 0x0003000F;
constexpr uint32_t kMinSpeed = 200;
constexpr uint32_t kUnity = 4096;

uint32_t slot_of(uint32_t e, uint32_t j) { return e + kGrpSlots + kGrpSlotSize * j; }
uint32_t layer_of(uint32_t e, int32_t i) { return lw(e + kGrpLayers) + kLayerSize * uint32_t(i); }

// A signed length scaled back by the shift the 16-bit scaling applied, / 16.
uint32_t unscale(uint32_t len, int32_t shift) {
  uint32_t v = shift >= 0 ? sll(len, uint32_t(shift)) : sra(len, uint32_t(-shift));
  return sra(v, 4);
}

}  // namespace

// continuous car noise: effect a1 on the voice of the handle a0 at level a2,
// pan a3, priority (sp+16; negative: the record's) and pitch factor (sp+20):
// started, changed, or keyed off and let go at level 0
void tamain_800311ac(CPU* cpu) {
  charge(cpu, 14);
  uint32_t option = lbu(kEffectOption);
  if (option == 0) return;
  uint32_t priority = lw(cpu->sp() + 16), factor = lw(cpu->sp() + 20);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  uint32_t handle = cpu->a0(), index = cpu->a1(), level = cpu->a2(), pan = cpu->a3();
  if (level == 0) {
    if (int8_t(lbu(handle)) >= 0) {
      CALL_RA(tamain_8007ef50, 0x80031200, handle);
      CALL_RA(tamain_8007efa0, 0x80031208, handle);
    }
    f.leave();
    return;
  }
  uint32_t rec = lw(kEffectTable) + kRegionSize * index;
  uint32_t l1 = quot_s(level * (option + 1), 256);
  if (int32_t(l1) > 16383) l1 = 16383;
  uint32_t l2 = quot_s(l1 * uint32_t(lh(rec + kFxLevel)), 16384);
  uint32_t block = f.sp() + 16;
  CALL_RA(tamain_8007ed50, 0x80031260, block + kAttrVolume, l2, pan);
  uint32_t p0 = CALL_RA(tamain_8007eda0, 0x80031270, lbu(rec + kFxNote) << 8, lhu(rec + kFxRoot));
  uint32_t p = quot_s((p0 & 0xFFFF) * factor, 4096) & 0xFFFF;
  if (int8_t(lbu(handle)) < 0) {
    sh(block + kAttrPitch, p);
    sh(block + kAttrStart, lhu(rec + kFxStart));
    sw(block + kAttrEnvelope, lw(rec + kFxEnvelope));
    sh(block + kAttrLength, lhu(rec + kFxLength));
    sb(block + kAttrPriority, int32_t(priority) < 0 ? lbu(rec + kFxPriority) : priority);
    sb(block + kAttrFlags, lbu(rec + kFxFlags));
    CALL_RA(tamain_8007eee0, 0x800312f0, handle, block);
  } else {
    CALL_RA(tamain_8007ee20, 0x80031310, handle, p);
    CALL_RA(tamain_8007ee80, 0x8003131c, handle, block);
  }
  f.leave();
}

// calls a0 for the first player's car, a1 for the second's and a2 for every
// other car of the race (0: none), each with the car record
void tamain_800313c0(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t fns[3] = {cpu->a0(), cpu->a1(), cpu->a2()};
  int32_t count = lh(kCarCount);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t car = kCars + kCarSize * uint32_t(i);
    int32_t kind = lh(car + kCarKind);
    uint32_t fn = fns[kind == 1 ? 0 : kind == 2 ? 1 : 2];
    if (fn) {
      cpu->a0() = car;
      cpu->r[R_RA] = 0x80031440;
      rt_call(cpu, fn);
    }
    loop_edge(cpu, 14, 0x800313c0);
  }
  f.leave();
}

// car a0's engine groups set up: group 1 with the bank of slot a1, group 2
// with the next slot's
void tamain_800314ec(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t car = cpu->a0(), slot = cpu->a1();
  CALL_RA(tamain_8007db44, 0x80031514, car + kCarGroup1, lw(kEngineSlots + 4 * slot), 0u, 0u);
  CALL_RA(tamain_8007db44, 0x80031530, car + kCarGroup2, lw(kEngineSlots + 4 * slot + 4), 0u, 0u);
  f.leave();
}

// engine sound start of the first player's car: slots 0 and 1
void tamain_80031570(CPU* cpu) {
  charge(cpu, 3);
  CALL_RA(tamain_800314ec, cpu->r[R_RA], cpu->a0(), 0u);
}

// engine sound start of the second player's car: slots 2 and 3
void tamain_80031590(CPU* cpu) {
  charge(cpu, 3);
  CALL_RA(tamain_800314ec, cpu->r[R_RA], cpu->a0(), 2u);
}

// engine sound start of another car: group 1 (never sounded) with slot 0,
// group 2 with slot 2
void tamain_800315b0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t car = cpu->a0();
  CALL_RA(tamain_8007db44, 0x800315d8, car + kCarGroup1, lw(kEngineSlots), 0u, 0u);
  CALL_RA(tamain_8007db44, 0x800315f0, car + kCarGroup2, lw(kEngineSlots + 8), 0u, 0u);
  f.leave();
}

// starts the engine sounds of every car
void tamain_80031630(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_800313c0, 0x80031650, 0x80031570u, 0x80031590u, 0x800315b0u);
  f.leave();
}

// stops car a0's engine groups and its two noises
void tamain_80031664(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  uint32_t car = cpu->a0();
  CALL_RA(tamain_8007dbac, 0x80031680, car + kCarGroup1);
  CALL_RA(tamain_8007dbac, 0x80031688, car + kCarGroup2);
  CALL_RA(tamain_800311ac, 0x800316a8, car + kCarHandle21, 21u, 0u, 64u, 0u, kUnity);
  CALL_RA(tamain_800311ac, 0x800316c8, car + kCarHandle24, 24u, 0u, 64u, 0u, kUnity);
  f.leave();
}

// stops the engine sounds and noises of every car
void tamain_800316d8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_800313c0, 0x800316f8, 0x80031664u, 0x80031664u, 0x80031664u);
  f.leave();
}

// per-car update of car a1, place a2 in the nearest-first list, priority
// base a3, with the work area a0: levels, pan and Doppler factor, then the
// engine groups, the noises and the one-shot
void tamain_80031704(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 32, .s_count = 8}> f(cpu);
  uint32_t w = cpu->a0(), car = cpu->a1(), base = cpu->a3();
  uint32_t m = lw(kMasterLevel);
  uint32_t lvl = quot_s(lw(car + kCarDistanceLevel) * m, 16384);
  if (lvl == 0) {
    f.leave();
    return;
  }
  int32_t kind = lh(car + kCarKind);
  bool player = kind == 1 || kind == 2;
  bool replay = lw(kReplay) == 1;
  uint32_t pan = 64, factor = kUnity;
  if (player && !replay) {
    lvl = m;
  } else {
    uint32_t e = CALL_RA(tamain_8006b48c, 0x80031790, w + kWorkToCar, car + kCarFromCamera);
    uint32_t d = CALL_RA(tamain_8006b510, 0x8003179c, w + kWorkToCar, w + kWorkToCar);
    int32_t dist = int32_t(unscale(d, int32_t(e)));
    uint32_t e2 = CALL_RA(tamain_8006b48c, 0x800317b0, w + kWorkMovement, car + kCarMovement);
    uint32_t s = CALL_RA(tamain_8006b510, 0x800317bc, w + kWorkMovement, w + kWorkMovement);
    uint32_t cos = CALL_RA(tamain_80070c64, 0x800317c8, w + kWorkToCar, w + kWorkMovement);
    uint32_t v_car = sra(unscale(s, int32_t(e2)) * cos, 12);
    uint32_t cam = lw(kActiveCamera);
    uint32_t toward = CALL_RA(tamain_80070c64, 0x800317e0, w + kWorkToCar, cam + kCamDirection);
    uint32_t v_cam = sra(lw(cam + kCamSpeed) * toward, 12);
    uint32_t c = lw(kFrameStep) == 2 ? 46420 : 23210;
    uint32_t divisor = v_car + c;
    if (divisor != 0)
      factor = quot_s((v_cam + c) << 12, divisor);
    else
      factor = uint32_t(lh(car + kCarGroup1 + kGrpPitchFactor));  // as the groups hold it
    CALL_RA(tamain_80070aec, 0x80031860, w + kWorkSide, cam + kCamViewCopy, w + kWorkToCar);
    sh(w + kWorkSide + 2, lw(w + kWorkSide + 4));  // (x, z) as a 2-D vector
    CALL_RA(tamain_80070c94, 0x80031878, w + kWorkSide, w + kWorkSide);
    uint32_t x = lh(w + kWorkSide);
    int32_t offset = dist >= 32768 ? int32_t(sra(x, 5)) : int32_t(sra(x * uint32_t(dist >> 3), 17));
    int32_t p = 64 + offset;
    pan = uint32_t(p < 0 ? 0 : p > 127 ? 127 : p);
  }
  sh(car + kCarGroup1 + kGrpPitchFactor, factor);
  sh(car + kCarGroup2 + kGrpPitchFactor, factor);
  uint32_t g1, g2, x;
  switch (lh(car + kCarView)) {
    case 0:
      g1 = sra(lvl * 1228, 12), g2 = sra(lvl * 2457, 12), x = sra(lvl * 737, 12);
      break;
    case 1:
      g1 = sra(m * 1720, 12), g2 = sra(m * 2211, 12), x = g1;
      break;
    case 2:
      g1 = sra(m * 2457, 12), g2 = sra(m * 1228, 12), x = g1;
      break;
    default:
      g1 = g2 = x = lvl;
  }
  if (player) {
    uint32_t g = car + kCarGroup1;
    sh(g + kGrpSpeed, g1 ? lhu(car + kCarEngineSpeed) : 0);
    CALL_RA(tamain_8007ed50, 0x80031950, g + kGrpLeft, g1, pan);
    CALL_RA(tamain_8007dc18, 0x8003195c, g, base + 1);
    CALL_RA(tamain_8007d8d0, 0x80031964, g);
    uint32_t q = (lhu(car + kCarNoise24) * 2) / 3;
    uint32_t fq = sra(factor * q, 12);
    if (fq == 0)
      x = 0;
    else if (int32_t(fq) < 4096)
      x = sra(x * fq, 12);
    CALL_RA(tamain_800311ac, 0x800319c0, car + kCarHandle24, 24u, x, pan, base + 2, fq);
  }
  uint32_t g = car + kCarGroup2;
  sh(g + kGrpSpeed, g2 ? lhu(car + kCarEngineSpeed) : 0);
  CALL_RA(tamain_8007ed50, 0x800319f0, g + kGrpLeft, g2, pan);
  CALL_RA(tamain_8007dc18, 0x800319fc, g, base);
  CALL_RA(tamain_8007d8d0, 0x80031a04, g);
  if (player || replay) {
    uint32_t y = quot_s(lhu(car + kCarNoise21) * sra(lvl * 3, 2), 16384);
    CALL_RA(tamain_800311ac, 0x80031a50, car + kCarHandle21, 21u, y, pan, base + 4, factor);
  }
  if (lw(kReplay) == 0 && uint32_t(lh(car + kCarOneShot)) == lw(kStepRate)) {
    uint32_t k = uint32_t(lh(car + kCarOneShotScale)) * 8;
    uint32_t level = int32_t(k) < 4096 ? sra(lvl * k, 12) : lvl;
    CALL_RA(tamain_80031338, 0x80031aa0, 13u, level, pan, base + 3);
  }
  f.leave();
}

// the per-frame update of every car on the frame's nearest-first list
void tamain_80031ca0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t n = 0;
  for (uint32_t car = lw(kNearestCars); car != 0; car = lw(car + kCarNext), ++n) {
    CALL_RA(tamain_80031704, 0x80031ccc, kWork, car, n, 8 + 5 * n);
    loop_edge(cpu, 10, 0x80031ca0);
  }
  f.leave();
}

// slot a1's pitch of engine group a0 at speed a2 from its wanted layer,
// kept within half and double its last when a3 is set
void tamain_8007d640(CPU* cpu) {
  charge(cpu, 24);
  uint32_t e = cpu->a0(), slot = slot_of(e, cpu->a1()), v = cpu->a2(), smooth = cpu->a3();
  uint32_t layer = layer_of(e, int8_t(lbu(slot + kSlotWanted)));
  uint32_t reference = uint32_t(lh(layer + kLayerReference));
  if (reference == 0) rt_break(cpu, 0x8007d640);
  uint32_t q = quot_u(lw(layer + kLayerPitch) * v, reference);
  uint32_t p = (uint32_t(lh(e + kGrpPitchFactor)) * q) >> 12;
  if (p == 0) p = 1;
  if (smooth) {
    uint32_t was = lhu(slot + kSlotPitch);
    if (2 * was < p)
      p = 2 * was;
    else if (p < was / 2)
      p = was / 2;
  }
  sh(slot + kSlotPitch, p);
}

// slot a1's volume pair of engine group a0 at speed a2: the layer's level
// on an equal-power cross-fade across the gap to the other slot's layer,
// kept within 4,096 of the last when a3 is set
void tamain_8007d6f4(CPU* cpu) {
  charge(cpu, 40);
  uint32_t e = cpu->a0(), j = cpu->a1(), v = cpu->a2(), smooth = cpu->a3();
  uint32_t slot = slot_of(e, j);
  uint32_t layer = layer_of(e, int8_t(lbu(slot + kSlotWanted)));
  int32_t other = int8_t(lbu(slot_of(e, j ^ 1) + kSlotWanted));
  uint32_t g = 16384;
  if (other != -1) {
    uint32_t k = layer_of(e, other);
    if (int32_t(v) < int32_t(lh(layer + kLayerLow))) {
      uint32_t span = uint32_t(lh(layer + kLayerLow) - lh(k + kLayerHigh));
      if (span == 0) rt_break(cpu, 0x8007d6f4);
      g = quot_s((v - uint32_t(lh(k + kLayerHigh))) * 16384, span);
    } else if (int32_t(lh(layer + kLayerHigh)) < int32_t(v)) {
      uint32_t span = uint32_t(lh(k + kLayerLow) - lh(layer + kLayerHigh));
      if (span == 0) rt_break(cpu, 0x8007d6f4);
      g = quot_s((uint32_t(lh(k + kLayerLow)) - v) * 16384, span);
    }
  }
  uint32_t i = ((g << 10) >> 14) & 0xFFF;
  uint32_t s = uint32_t(lh(kTamainMathLib.sine_table + 2 * i));
  uint32_t fade = sra(s * 16383, 12);
  uint32_t u = (fade * uint32_t(lh(layer + kLayerLevel))) >> 14;
  uint32_t left = (u * uint32_t(lh(e + kGrpLeft))) >> 14;
  uint32_t right = (uint32_t(lh(e + kGrpRight)) * u) >> 14;
  if (smooth) {
    uint32_t out[2] = {left, right};
    for (uint32_t c = 0; c < 2; ++c) {
      int32_t was = lh(slot + kSlotVolume + 2 * c), now = int32_t(out[c]);
      if (was + 4096 < now)
        now = was + 4096;
      else if (now < was - 4096)
        now = was - 4096;
      out[c] = uint32_t(now);
    }
    left = out[0], right = out[1];
  }
  sh(slot + kSlotVolume, left);
  sh(slot + kSlotVolume + 2, right);
}

// engine group a0's voices for this frame: the layers its speed wants, a
// voice kept while its layer goes on, others started or ended
void tamain_8007d8d0(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  uint32_t e = cpu->a0();
  uint32_t v = lhu(e + kGrpSpeed);
  if (v < kMinSpeed) v = kMinSpeed;
  uint32_t s0 = slot_of(e, 0), s1 = slot_of(e, 1);
  uint32_t count = lbu(e + kGrpLayerCount);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t l = layer_of(e, int32_t(i));
    int32_t sv = int32_t(v);
    if (int32_t(lh(l + kLayerLow)) <= sv && sv <= int32_t(lh(l + kLayerHigh))) {
      sb(s0 + kSlotWanted, i);
      sb(s1 + kSlotWanted, 0xFF);
      break;
    }
    if (i > 0 && int32_t(lh(l - kLayerSize + kLayerHigh)) < sv && sv < int32_t(lh(l + kLayerLow))) {
      sb(s0 + kSlotWanted, i - 1);
      sb(s1 + kSlotWanted, i);
      break;
    }
    loop_edge(cpu, 14, 0x8007d8d0);
  }
  // A layer that goes on sounding keeps its voice.
  int32_t w0 = int8_t(lbu(s0 + kSlotWanted)), w1 = int8_t(lbu(s1 + kSlotWanted));
  int32_t p0 = int8_t(lbu(s0 + kSlotPlaying)), p1 = int8_t(lbu(s1 + kSlotPlaying));
  if ((w0 >= 0 && p1 == w0) || (w1 >= 0 && p0 == w1)) {
    sb(s0 + kSlotWanted, uint32_t(w1));
    sb(s1 + kSlotWanted, uint32_t(w0));
  }
  for (uint32_t j = 0; j < 2; ++j) {
    uint32_t slot = slot_of(e, j);
    int32_t want = int8_t(lbu(slot + kSlotWanted)), playing = int8_t(lbu(slot + kSlotPlaying));
    bool voice = int8_t(lbu(slot + kSlotHandle)) >= 0;
    if (want == playing && voice) {
      if (want != -1) {
        CALL_RA(tamain_8007d640, 0x8007da20, e, j, v, 1u);
        CALL_RA(tamain_8007d6f4, 0x8007da34, e, j, v, 1u);
        CALL_RA(tamain_8007ee20, 0x8007da44, slot, lhu(slot + kSlotPitch));
        CALL_RA(tamain_8007ee80, 0x8007da50, slot, slot + kSlotVolume);
      }
    } else {
      if (voice) {
        CALL_RA(tamain_8007ef50, 0x8007da70, slot);
        CALL_RA(tamain_8007efa0, 0x8007da78, slot);
      }
      if (want != -1) {
        CALL_RA(tamain_8007d640, 0x8007da90, e, j, v, 0u);
        CALL_RA(tamain_8007d6f4, 0x8007daa4, e, j, v, 0u);
        sh(slot + kSlotStart, lw(layer_of(e, want) + kLayerSample) >> 3);
        uint32_t block = f.sp() + 16;
        sw(block + kAttrVolume, lw(slot + kSlotVolume));
        sh(block + kAttrPitch, lhu(slot + kSlotPitch));
        sh(block + kAttrStart, lhu(slot + kSlotStart));
        sw(block + kAttrEnvelope, kNoteEnvelope);
        sh(block + kAttrLength, 0);
        sb(block + kAttrPriority, lbu(e + kGrpPriority));
        sb(block + kAttrFlags, 1);
        CALL_RA(tamain_8007eee0, 0x8007db0c, slot, block);
      }
      sb(slot + kSlotPlaying, uint32_t(want));
    }
    loop_edge(cpu, 20, 0x8007d8d0);
  }
  f.leave();
}

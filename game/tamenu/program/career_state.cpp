// The career executable's view of the career state: the accessors the
// screens (and, through the executable's data, the page actions and the run
// time's test drive) use, the start of a new career, and the conversions of
// a save image between the saved and the working form.
#include "game/hooks/career.h"
#include "game/tamenu/program/career_state.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kCareer = kTamenuCareer;
constexpr int32_t kNewCareerMoney = 10000;
constexpr uint32_t kGarageBytes = kCareerMaxCars * kGarageCarSize;

// The eight award bytes of licence a0 (1 to 3), or 0 for any other.
uint32_t licence_of(uint32_t licence) {
  if (licence - 1 >= kCareerLicenceClasses) return 0;
  return kCareer + kCareerLicences + kCareerLicenceBytes * (licence - 1);
}

// Whether the licence class c (0 to 2) is held: its final test passed.
bool licence_held(uint32_t c) {
  return lbu(kCareer + kCareerLicences + kCareerLicenceBytes * c + kCareerLicenceFinal) != 0;
}

}  // namespace

// the day counter = a0
void tamenu_8001175c(CPU* cpu) {
  charge(cpu, 3);
  sw(kCareer + kCareerDay, cpu->a0());
}

// v0 = the day counter
void tamenu_8001176c(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lw(kCareer + kCareerDay));
}

// the day counter moved by a0 days
void tamenu_8001177c(CPU* cpu) {
  charge(cpu, 5);
  sw(kCareer + kCareerDay, lw(kCareer + kCareerDay) + cpu->a0());
}

// a new career: 10,000 credits, day 1, no car in use, an empty garage, no
// owned parts and no licence results; play time, flags and volumes kept
void tamenu_80011840(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kCareer + kCareerMoney, uint32_t(kNewCareerMoney));
  sh(kCareer + kCareerCar, 0xFFFF);
  sw(kCareer + kCareerDay, 1);
  sh(kCareer + kCareerCarCount, 0);
  CALL_RA(tamenu_80045448, kCallRa, kCareer + kCareerGarage, 0u, kGarageBytes);
  CALL_RA(tamenu_80045448, kCallRa, kCareer + kCareerOwnedParts, 0u, kCareerOwnedPartsBytes);
  for (uint32_t c = 0; c < kCareerLicenceClasses; ++c)
    CALL_RA(tamenu_80045448, kCallRa, kCareer + kCareerLicences + kCareerLicenceBytes * c, 0u,
            kCareerLicenceBytes);
  f.leave();
}

// v0 = the car count
void tamenu_80011b70(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lh(kCareer + kCareerCarCount));
}

// v0 = the garage slot a0's record, 0 for a negative index
void tamenu_80011b90(CPU* cpu) {
  charge(cpu, 6);
  int32_t i = int32_t(cpu->a0());
  ret(cpu, i < 0 ? 0 : kTamenuGarage + kGarageCarSize * uint32_t(i));
}

// v0 = the price paid for garage car a0, 0 for a negative index
void tamenu_80011bbc(CPU* cpu) {
  charge(cpu, 6);
  int32_t i = int32_t(cpu->a0());
  ret(cpu, i < 0 ? 0 : lw(kCareer + kCareerPurchases + 4 * uint32_t(i)));
}

// the car in use = a0 (a garage index, -1 none)
void tamenu_80011cd8(CPU* cpu) {
  charge(cpu, 3);
  sh(kCareer + kCareerCar, cpu->a0());
}

// v0 = the car in use
void tamenu_80011ce8(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lh(kCareer + kCareerCar));
}

// v0 = the money
void tamenu_80012524(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lw(kCareer + kCareerMoney));
}

// the money = a0
void tamenu_80012534(CPU* cpu) {
  charge(cpu, 3);
  sw(kCareer + kCareerMoney, cpu->a0());
}

// v0 = the award bytes of licence a0 (1 to 3), 0 for any other
void tamenu_80012544(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, licence_of(cpu->a0()));
}

// v0 = the final test's award of licence a0 (1 to 3), 0 for any other
void tamenu_800125a4(CPU* cpu) {
  charge(cpu, 8);
  uint32_t at = licence_of(cpu->a0());
  ret(cpu, at ? lbu(at + kCareerLicenceFinal) : 0);
}

// v0 = 1 when all seven tests of licence a0 (1 to 3) are passed; 0 for any
// other licence
void tamenu_8001260c(CPU* cpu) {
  charge(cpu, 8);
  uint32_t at = licence_of(cpu->a0()), all = at != 0;
  for (uint32_t t = 0; all && t < kCareerLicenceFinal; ++t) {
    all = lbu(at + t) != 0;
    loop_edge(cpu, 5, 0x8001260c);
  }
  ret(cpu, all);
}

// v0 = 1 when the licence level a0 asks for is held: 2 licence B, 3 A, 4
// international A; any other level asks for none
void tamenu_800126b4(CPU* cpu) {
  charge(cpu, 10);
  uint32_t level = cpu->a0();
  ret(cpu, level - 2 < kCareerLicenceClasses ? uint32_t(licence_held(level - 2)) : 1);
}

// v0 = career flag byte a0
void tamenu_80012718(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lbu(kCareer + kCareerFlags + cpu->a0()));
}

// the page the career opens first on its next entry = a0
void tamenu_8001272c(CPU* cpu) {
  charge(cpu, 3);
  sh(kTamenuResumeCode, cpu->a0());
}

// the car numbers of the image a0 to the working form
void tamenu_8001274c_orig(CPU* cpu) {
  charge(cpu, 5);
  career_shift_cars(cpu, cpu->a0(), 0xFFFFFFFF, 0x8001274c);
}

void tamenu_8001274c(CPU* cpu) {
  hook_stub(cpu, hook_garage_dec, tamenu_8001274c_orig, HookGate::kOffInBothModes);
}

// a saved image a0 (its check value tested by the caller) becomes the
// career state, in the working form
void tamenu_800127a0_orig(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_800454ec, kCallRa, kCareer, cpu->a0(), kCareerSize);
  CALL_RA(tamenu_8001274c, kCallRa, kCareer);
  f.leave();
}

void tamenu_800127a0(CPU* cpu) {
  hook_stub(cpu, hook_save_unpack, tamenu_800127a0_orig, HookGate::kOffInBothModes);
}

// the career state packed into a saved image at a0: the cars' numbers one
// higher and the check value last; the career state itself unchanged
void tamenu_800127dc(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_800454ec, kCallRa, cpu->s(0), kCareer, kCareerSize);
  career_shift_cars(cpu, cpu->s(0), 1, 0x800127dc);
  uint32_t check = CALL_RA(tamenu_80040a20, kCallRa, cpu->s(0), kCareerCheck);
  sw(cpu->s(0) + kCareerCheck, check);
  f.leave();
}

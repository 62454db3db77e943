// The sound driver's start and shutdown, its frame rate, and the SPU's
// reverb: a preset per mode, the master enable and the depth.
#include "game/common/sound/sound_lib.h"

// The BIOS event services and the interrupt switches the library close
// calls, each executable's own stubs.
TA_ROLE(SoundLib::free_event, tamain_8008af90, taos_8004aa78, tamenu_8004f270, taend_800237f8, boot_8001e26c);
TA_ROLE(SoundLib::disable_event, tamain_8008b660, taos_8004b148, tamenu_8004f680, taend_800237e8, boot_8001e27c);
TA_ROLE(SoundLib::interrupts_off, tamain_8008af70, taos_8004aa58, tamenu_8004f250, taend_800237a8, boot_8001e20c);
TA_ROLE(SoundLib::interrupts_on, tamain_8008af80, taos_8004aa68, tamenu_8004f260, taend_800237b8, boot_8001e21c);

namespace {

constexpr uint32_t kControl = kSpuRegs + kSpuControl;
constexpr uint32_t kReverbMaster = 0x80;
constexpr uint32_t kPresetSize = 64;
constexpr uint32_t kFullVolume = 0x3FFF;

void reverb_master(uint32_t on) { sh(kControl, (lhu(kControl) & 0xFF7F) | (on ? kReverbMaster : 0)); }

}  // namespace

namespace sound {

// opens the SPU library
void open(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.spu->start, 0u);
  f.leave();
}
TA_LIB_COPIES(sound::open, tamain_80086710, taos_800461f8, tamenu_80049be0, taend_80022738, boot_8001930c);

// closes the SPU library: its transfer callback removed and its event
// freed and disabled (in the copy's order), with interrupts off
void close(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 6);
  if (lw(lib.spu->set_up) != 1) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(lib.spu->set_up, 0);
  lib_call(cpu, lib.interrupts_off);
  sw(lib.spu->callback, 0);
  sw(lib.spu->callback_arg, 0);
  lib_call(cpu, lib.spu->set_dma_callback, 0u);
  if (lib.close_disables_first) {
    lib_call(cpu, lib.disable_event, lw(lib.spu->event));
    lib_call(cpu, lib.free_event, lw(lib.spu->event));
  } else {
    lib_call(cpu, lib.free_event, lw(lib.spu->event));
    lib_call(cpu, lib.disable_event, lw(lib.spu->event));
  }
  lib_call(cpu, lib.interrupts_on);
  f.leave();
}
TA_LIB_COPIES(sound::close, tamain_80086730, taos_80046218, tamenu_80049c00, boot_8001932c, taend_80022758);

// starts the driver once: library open, main volume full, voice table clear
void start(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 6);
  if (lw(lib.started) != 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.open);
  sh(kSpuRegs + kSpuMainLeft, kFullVolume);
  sh(kSpuRegs + kSpuMainRight, kFullVolume);
  sw(lib.sys->spu_mode_asked, 0);
  sw(lib.sys->spu_mode, 0);
  lib_call(cpu, lib.clib->memset, lib.state, 0u, kDrvClearBytes);
  sb(lib.state + kDrvLastVoice, 23);
  sh(lib.state + kDrvRate, 60);
  sh(lib.state + kDrvLengthScale, 256);
  sw(lib.started, 1);
  f.leave();
}
TA_LIB_COPIES(sound::start, tamain_8007e990, taos_8003cb5c, tamenu_8002e7fc, taend_800167fc);

// frames per second a0, and the length scale that follows from it
void frame_rate(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 10);
  uint32_t rate = cpu->a0();
  sh(lib.state + kDrvRate, rate);
  sh(lib.state + kDrvLengthScale, quot_s(rate << 8, 60));
}
TA_LIB_COPIES(sound::frame_rate, tamain_8007ea0c, taos_8003cbd8, tamenu_8002e878, taend_80016878);

// loads reverb mode a0 (modes 7 and 8 take a delay, 7 a feedback, 127 =
// full); v0 = the size of its work area in bytes
void reverb_mode(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 30);
  // Its extra arguments come as a variable list: a0-a3 go to the caller's
  // argument words.
  uint32_t sp = cpu->sp();
  for (uint32_t i = 0; i < 4; ++i) sw(sp + 4 * i, cpu->r[R_A0 + i]);
  uint32_t m = lw(sp) & 0xFF, delay = lw(sp + 4), feedback = lw(sp + 8);
  uint32_t p = lib.presets + kPresetSize * m;
  if (m == 7 || m == 8) {
    uint32_t d = quot_u(delay << 13, 127), h = d >> 1;
    sh(p + 0x14, d - lhu(p + 0x00));
    sh(p + 0x16, d - lhu(p + 0x00) - lhu(p + 0x02));
    sh(p + 0x18, h + lhu(p + 0x1A));
    sh(p + 0x20, h + lhu(p + 0x22));
    sh(p + 0x34, h + lhu(p + 0x38));
    sh(p + 0x36, h + lhu(p + 0x3A));
  }
  if (m == 7) sh(p + 0x0E, quot_s(feedback * 0x8100, 127));
  sh(kSpuRegs + kSpuReverbLeft, 0);
  sh(kSpuRegs + kSpuReverbRight, 0);
  reverb_master(0);
  uint32_t area = lhu(lib.work_areas + 2 * m);
  sh(kSpuRegs + kSpuReverbArea, area);
  for (uint32_t k = 0; k < kPresetSize; k += 2) {
    sh(kSpuRegs + 0x1C0 + k, lhu(p + k));
    loop_edge(cpu, 6, 0x8007eaf0);
  }
  reverb_master(1);
  sb(lib.state + kDrvReverbSet, 1);
  ret(cpu, 0x80000 - area * 8);
}
TA_LIB_COPIES(sound::reverb_mode, tamain_8007eaf0, taos_8003ccbc, tamenu_8002f5ec, taend_80016f3c);

// reverb master on when bit 0 of a0 is set
void reverb_enable(CPU* cpu, const SoundLib& lib) {
  (void)lib;
  charge(cpu, 8);
  reverb_master(cpu->a0() & 1);
}
TA_LIB_COPIES(sound::reverb_enable, tamain_8007eca0, taos_8003ce6c, tamenu_8002f79c, taend_800170ec);

// shuts the driver down: voices off, reverb off if a mode was loaded, the
// library closed
void shutdown(CPU* cpu, const SoundLib& lib) {
  charge(cpu, 6);
  if (lw(lib.started) == 0) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(lib.started, 0);
  lib_call(cpu, lib.all_off);
  if (lbu(lib.state + kDrvReverbSet)) {
    lib_call(cpu, lib.reverb_mode, 0u);
    reverb_master(0);
  }
  lib_call(cpu, lib.close);
  f.leave();
}
TA_LIB_COPIES(sound::shutdown, tamain_8007ecd0, taos_8003cebc, tamenu_8002f7ec, taend_80016b9c);

}  // namespace sound

// reverb depth: left a0, right a1
void tamain_8007ed30(CPU* cpu) {
  charge(cpu, 5);
  sh(kSpuRegs + kSpuReverbLeft, cpu->a0());
  sh(kSpuRegs + kSpuReverbRight, cpu->a1());
}
TA_COPIES(tamain_8007ed30, taos_8003ce9c, tamenu_8002f7cc);

/*
 * Fills guest memory with sound lookup tables and a small music bank, and SPU memory with the
 * sample that bank points at.
 */
#include "tests/game/taos_sound_kit.h"

#include "runtime/guest.h"
#include "runtime/spu.h"

#include <algorithm>

void put_taos_sound_tables() {
  for (uint32_t i = 0; i < 384; ++i) sh(0x8004cc70 + 2 * i, 0x1000 + 4 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(0x8004d070 + 2 * i, 128 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(0x8004cf70 + 2 * i, 128 * i);
  for (uint32_t i = 0; i < 7; ++i) sw(kTaosControlTable + 4 * i, kTaosSeqHandlers[i]);
}

void put_music_bank(uint32_t bank, uint8_t bend_down, uint8_t bend_up) {
  sw(bank + 28, bank + 0x40);
  sw(bank + 36, bank + 0x80);
  sw(bank + 0x80, bank + 0x90);
  sb(bank + 0x90, 1);
  sb(bank + 0x91, 64);
  sh(bank + 0x92, 16384);
  sb(bank + 0x94, 0);
  uint32_t r = bank + 0x40;
  // Clears all 20 bytes first, because the stores below leave gaps such as r + 6.
  for (uint32_t i = 0; i < 20; i += 4) sw(r + i, 0);
  // In 8-byte units: 0x200 means SPU byte 0x1000, where put_looping_sample writes.
  sh(r + 0, 0x1000 / 8);
  sh(r + 2, 16384);
  sh(r + 4, 60 * 256);
  sb(r + 8, 5);
  sb(r + 9, 64);
  sb(r + 13, 127);
  sb(r + 14, bend_down);
  sb(r + 15, bend_up);
  sh(r + 16, 0x000F);
}

void put_looping_sample() {
  uint8_t* ram = spu_ram();
  ram[0x1000] = 0x00;
  // Loop start, repeat and end flags together make this one 16-byte block repeat itself.
  ram[0x1001] = 0x07;
  std::fill(ram + 0x1002, ram + 0x1010, 0x11);
}

// The custom race's use of the arcade showroom and the disc's CAR.DAT: each
// car's paint colour count, the game's showroom pointed at any car of the
// car table, and the one-slot queue through which HD screens play the
// game's front-end sound effects.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/cpu.h"

// The CAR.DAT index, read from the disc once per run.
bool cardat_open();
// Paint colours of car `car` (1 to 63); 1 for what cannot be read.
int32_t custom_race_colours(int32_t car);
// CAR.DAT not yet read and no colours known: as at the start of a run.
void cardat_reset();

// A showroom load record the patch pointed at the custom race's car.
struct ShowPatch {
  bool active = false;
  uint32_t record = 0;                // guest address of the load record
  std::array<uint32_t, 4> saved{};   // its words before the patch
  int32_t car = 0;                    // the car it now points at, 0 none
};
extern std::array<ShowPatch, 2> g_patch;  // by showroom slot
extern int32_t g_show_want;               // the car the panel wants shown
extern int32_t g_show_loaded;             // the car whose data is in extension RAM
extern std::array<uint32_t, 2> g_show_size;  // unpacked sizes of its two entries

// The car screen has loaded the patched record of `car`.
bool custom_race_showroom_ready(int32_t car);
// Ends both patches; `restore` writes the game's records back first.
void show_restore(bool restore);

// The top screen descriptor of taos's menu work record, 0 when none is valid.
uint32_t taos_top_screen();

// Queues front-end effect n, replacing one not yet played.
void fe_play_se(int32_t n);
// Plays the queued effect at no emulated cost while taos is resident.
void play_queued_se(CPU* cpu);

// Car model data files: the load of a race's car models from the car
// archive (picture file and model file per model), their uploads to VRAM,
// the relocation of a model file in place, and the race-car colour blend.
#include "game/common/models/car_lib.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "runtime/gte.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kBlendStart = 0x0190003D;  // GPF: MAC = IR0 x IR, no shift
constexpr uint32_t kBlendAdd = 0x01A0003E;    // GPL: MAC += IR0 x IR, no shift

// Bytes of the stack table the loader keeps for count words.
constexpr uint32_t table_bytes(uint32_t count) { return (4 * count + 14) & ~7u; }

uint32_t entry_at(uint32_t entries, uint32_t i) { return entries + kRaceEntrySize * i; }

}  // namespace

namespace cars {

uint64_t model_file_end(uint32_t model, uint32_t record_sizes) {
  uint32_t levels = lhu(model + kModelLevels);
  uint64_t p = uint64_t(model) + kModelFirstLevel + kModelLevelSize * levels;
  for (uint32_t i = 0; i < levels; ++i) {
    // a part header lying past guest RAM reads as garbage, but the sum only grows
    if (p > 0xFFFFFFFFu) return p;
    uint32_t part = uint32_t(p);
    p += kPartHeaderSize + 8ull * (lhu(part + kPartVertexCount) + lhu(part + kPartNormalCount));
    for (uint32_t k = 0; k < 8; ++k)
      p += uint64_t(lhu(part + kPartPrimCounts + 2 * k)) * lhu(record_sizes + 2 * k);
  }
  if (p > 0xFFFFFFFFu) return p;
  uint32_t tail = uint32_t(p);
  return p + kTailHeaderSize + 24ull * lhu(tail + kTailCountA) + 32ull * lhu(tail + kTailCountB);
}

// stores the parameters of the next model-data load: archive name a0, page
// slots a1, colour-table slots a2, model limit a3, entry limit (sp + 16);
// v0 = the entry limit
void set_load_params(CPU* cpu, const CarLib& lib) {
  charge(cpu, 10);
  uint32_t p = lib.load_params, entries = lhu(cpu->sp() + 16);
  sw(p + kLoadArchiveName, cpu->a0());
  sw(p + kLoadPageSlots, cpu->a1());
  sw(p + kLoadClutSlots, cpu->a2());
  sh(p + kLoadMaxModels, cpu->a3());
  sh(p + kLoadMaxEntries, entries);
  ret(cpu, entries);
}
TA_LIB_COPIES(cars::set_load_params, tamain_8006c3bc, tamenu_80032e90);

// sets the model index base: 0 for a0 = 0, else the game data file's
void set_index_base(CPU* cpu, const CarLib& lib) {
  charge(cpu, 8);
  sw(lib.index_base, cpu->a0() == 0 ? 0 : uint32_t(int16_t(lhu(lib.game_data + kGameDataIndexBase))));
}
TA_LIB_COPIES(cars::set_index_base, tamain_8006e3c8, tamenu_80032a04);

// loads the car models of the a1 race entries at a0: each distinct model's
// picture file (into a3, or a heap buffer) gives its texture page, every
// entry's colour tables and car data; its model file goes into the a2 table's
// place for it (or a heap buffer) and is relocated. v0 = 0; 1 or 2 for too
// many models or entries; 3 when a file could not be had or does not hold
// its own tables
void load_models(CPU* cpu, const CarLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 176, .ra_at = 172, .s_at = 136, .s_count = 8}> f(cpu);
  uint32_t entries = cpu->a0(), n = cpu->a1(), dests = cpu->a2(), work = cpu->a3();
  uint32_t params = lib.load_params;
  uint32_t distinct_at = f.sp() + 16, count_at = f.sp() + 20;
  // the distinct, sorted and scratch tables, each room for n words
  uint32_t bytes = table_bytes(n);
  uint32_t tables = cpu->sp() -= 3 * bytes + 24;  // the scan's two stack arguments below them
  uint32_t distinct = tables + 24, sorted = distinct + bytes, scratch = sorted + bytes;
  uint32_t result = lib_call(cpu, lib.scan_entries, entries, n, distinct, scratch, distinct_at, count_at);
  uint32_t models = lw(distinct_at);
  for (uint32_t k = 0; result == 0 && int32_t(k) < int32_t(models); ++k) {
    uint32_t x = lw(distinct + 4 * k);
    for (uint32_t j = 0; j < k; ++j) {
      uint32_t s = lw(sorted + 4 * j);
      if (int32_t(x) < int32_t(s)) {
        sw(sorted + 4 * j, x);
        x = s;
      }
    }
    sw(sorted + 4 * k, x);
    loop_edge(cpu, 12, 0x8006e4f0);
  }
  for (uint32_t k = 0; result == 0 && int32_t(k) < int32_t(models); ++k) {
    uint32_t m = lw(sorted + 4 * k);
    uint32_t e = m + lw(lib.index_base);
    uint32_t picture = lib_call(cpu, lib.load_entry, 2 * e, work, 0);
    if (picture == 0) {  // heap exhausted: nothing to upload or copy from
      result = 3;
      break;
    }
    uint32_t slot = 0xFFFFFFFFu;
    for (uint32_t i = 0; int32_t(i) < int32_t(n); ++i) {
      uint32_t entry = entry_at(entries, i);
      if (uint32_t(int16_t(lhu(entry + kEntryModel))) != m) continue;
      if (int32_t(slot) < 0) {
        slot = uint32_t(int16_t(lhu(lw(params + kLoadPageSlots) + 2 * lhu(entry + kEntryPageSlot))));
        lib_call(cpu, lib.upload_page, picture, slot);
      }
      sh(entry + kEntryPageSlot, slot);
      for (uint32_t b = 0; b < kPictureCarDataSize; ++b)
        sb(entry + kEntryCarData + b, lbu(picture + kPictureCarData + b));
      uint32_t clut = uint32_t(int16_t(lhu(lw(params + kLoadClutSlots) + 2 * lhu(entry + kEntryClutSlot))));
      lib_call(cpu, lib.upload_cluts, picture, clut, lbu(entry + kEntryVariant));
      sh(entry + kEntryClutSlot, clut);
      loop_edge(cpu, 30, 0x8006e5a0);
    }
    if (work == 0) lib_call(cpu, lib.clib->heap_free, picture);
    uint32_t model = lib_call(cpu, lib.load_entry, 2 * e + 1, dests == 0 ? 0 : lw(dests + 4 * k), 0);
    if (model == 0) {
      result = 3;
      break;
    }
    // the model file is disc data: its counts must lay its tables out
    // inside the bytes its archive entry holds before anything is written
    uint32_t table = lw(params + kLoadArchiveTable);
    if (table != 0) {
      uint32_t size = lw(table + kArcEntries + kArcEntryBytes * (2 * e + 1) + kArcEntrySize);
      if (model_file_end(model, lib.record_sizes) > uint64_t(model) + size) {
        rt_log(0, "model file %d: tables end past its %u bytes", int32_t(2 * e + 1), size);
        result = 3;
        break;
      }
    }
    for (uint32_t i = 0; int32_t(i) < int32_t(n); ++i) {
      uint32_t entry = entry_at(entries, i);
      if (uint32_t(int16_t(lhu(entry + kEntryModel))) == m) sw(entry + kEntryModelFile, model);
    }
    lib_call(cpu, lib.relocate, model, slot);
    loop_edge(cpu, 20, 0x8006e680);
  }
  cpu->sp() = tables + 3 * bytes + 24;
  f.leave();
  ret(cpu, result);
}
TA_LIB_COPIES(cars::load_models, tamain_8006e400, tamenu_80032a3c);

// loads the archive's table into a0 (a1 bytes) and keeps its address and the
// archive's first sector in the load parameters
void load_archive_table(CPU* cpu, const CarLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t p = lib.load_params;
  uint32_t table = lib_call(cpu, lib.files->load, lw(p + kLoadArchiveName), p + kLoadArchiveSector,
                            cpu->a0(), cpu->a1());
  sw(p + kLoadArchiveTable, table);
  f.leave();
}
TA_LIB_COPIES(cars::load_archive_table, tamain_8006e830, tamenu_80032ec4);

}  // namespace cars

// blends the 15-bit colours a0 and a1 by a2 / 4,096 towards a1; the flag bit
// comes from the nearer colour
void tamain_8006e870(CPU* cpu) {
  charge(cpu, 40);
  uint32_t c1 = cpu->a0(), c2 = cpu->a1(), f = uint32_t(int16_t(cpu->a2()));
  gte_mtc2(cpu, GTE_IR0, 4096 - f);
  for (int k = 0; k < 3; ++k) gte_mtc2(cpu, GTE_IR1 + k, (c1 >> (5 * k)) & 31);
  gte_cmd(cpu, kBlendStart);
  gte_mtc2(cpu, GTE_IR0, f);
  for (int k = 0; k < 3; ++k) gte_mtc2(cpu, GTE_IR1 + k, (c2 >> (5 * k)) & 31);
  gte_cmd(cpu, kBlendAdd);
  uint32_t colour = (gte_mfc2(cpu, GTE_MAC1) >> 12) | ((gte_mfc2(cpu, GTE_MAC2) >> 7) & 0xFFE0) |
                    ((gte_mfc2(cpu, GTE_MAC3) >> 2) & 0x3FFFFC00);
  uint32_t flag = (int32_t(f) < 2048 ? c1 : c2) & 0x8000;
  ret(cpu, (colour | flag) & 0xFFFF);
}

// squares the integer parts of the switch distances of the detail table a0,
// the form the level chooser compares with squared view distances
void tamain_8006ea24(CPU* cpu) {
  charge(cpu, 6);
  uint32_t table = cpu->a0(), count = lhu(table + kLodCount);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = table + kLodLevels + kLodLevelSize * i;
    uint32_t d = sra(lw(at), 14);
    sw(at, d * d);
    loop_edge(cpu, 8, 0x8006ea40);
  }
}
TA_COPIES(CarLib::square_distances, tamain_8006ea24, taos_800314c8, tamenu_8003ed58);

namespace cars {

namespace {

// Sync, the RAM-to-VRAM request of the rectangle from source, sync.
void upload_rect(CPU* cpu, const CarLib& lib, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                 uint32_t source) {
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t rect = f.sp() + 16;
  sh(rect, x);
  sh(rect + 2, y);
  sh(rect + 4, w);
  sh(rect + 6, h);
  lib_call(cpu, lib.gpu->sync, 0);
  lib_call(cpu, lib.gpu->upload, rect, source);
  lib_call(cpu, lib.gpu->sync, 0);
  f.leave();
}

}  // namespace

// uploads the texture page of picture file a0 to the VRAM place of slot a1
void upload_page(CPU* cpu, const CarLib& lib) {
  charge(cpu, 20);
  uint32_t slot = cpu->a1();
  upload_rect(cpu, lib, (slot & 15) * 64, (slot & ~15u) << 4, 64, 256, cpu->a0() + kPicturePage);
}
TA_LIB_COPIES(cars::upload_page, tamain_80070ea0, taos_8002bc60, tamenu_80036c3c);

// uploads colour variant a2's tables of picture file a0 to colour slot a1
void upload_cluts(CPU* cpu, const CarLib& lib) {
  charge(cpu, 22);
  uint32_t slot = cpu->a1();
  upload_rect(cpu, lib, (slot & 63) * 16, sra(slot, 6), 64, 4,
              cpu->a0() + kPictureCluts + kPictureClutSize * cpu->a2());
}
TA_LIB_COPIES(cars::upload_cluts, tamain_80070f04, taos_8002bcc4, tamenu_80036ca0);

// lays out the tables of the model part a0 behind its header; v0 = the
// address behind its last table
void part_layout(CPU* cpu, const CarLib& lib) {
  charge(cpu, 20);
  uint32_t part = cpu->a0(), t = part + kPartHeaderSize;
  sw(part + kPartVertices, t);
  t += 8 * lhu(part + kPartVertexCount);
  sw(part + kPartNormals, t);
  t += 8 * lhu(part + kPartNormalCount);
  for (uint32_t k = 0; k < 8; ++k) {
    sw(part + kPartPrims + 4 * k, t);
    t += lhu(part + kPartPrimCounts + 2 * k) * lhu(lib.record_sizes + 2 * k);
    loop_edge(cpu, 9, 0x800712c0);
  }
  ret(cpu, t);
}
TA_LIB_COPIES(cars::part_layout, tamain_80071284, taos_8002cc98, tamenu_80036d18);

// stamps texture page a1 into every textured primitive of the part a0
void stamp_page(CPU* cpu, const CarLib& lib) {
  charge(cpu, 8);
  uint32_t part = cpu->a0(), m = (cpu->a1() & 0x1F) << 16;
  for (uint32_t k = 4; k < 8; ++k) {
    uint32_t rec = lw(part + kPartPrims + 4 * k), size = lhu(lib.record_sizes + 2 * k);
    for (uint32_t c = lhu(part + kPartPrimCounts + 2 * k); c != 0; --c, rec += size) {
      sw(rec + kPrimPageWord, (lw(rec + kPrimPageWord) & 0xFFE0FFFFu) | m);
      loop_edge(cpu, 6, 0x80071350);
    }
  }
}
TA_LIB_COPIES(cars::stamp_page, tamain_800712fc, taos_8002cd10, tamenu_80036d90);

// turns the loaded model file a0 into a usable one in place: part addresses,
// squared switch distances, the tail, texture page a1 in its textured primitives
void relocate(CPU* cpu, const CarLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  uint32_t model = cpu->a0(), slot = cpu->a1();
  uint32_t levels = lhu(model + kModelLevels);
  uint32_t p = model + kModelFirstLevel + kModelLevelSize * levels;
  for (uint32_t i = 0; i < levels; ++i) {
    sw(model + kModelFirstLevel + kModelLevelSize * i + 4, p);
    p = lib_call(cpu, lib.part_layout, p);
    loop_edge(cpu, 8, 0x800713c0);
  }
  lib_call(cpu, lib.square_distances, model + kModelLevels);
  sw(model + kModelTail, p);
  lib_call(cpu, lib.tail_layout, p);
  for (uint32_t i = 0; i < levels; ++i) {
    lib_call(cpu, lib.stamp_page, lw(model + kModelFirstLevel + kModelLevelSize * i + 4), slot);
    loop_edge(cpu, 8, 0x80071410);
  }
  f.leave();
}
TA_LIB_COPIES(cars::relocate, tamain_80071388, taos_8002cd9c, tamenu_80036e1c);

// the menus' and the arcade's model file relocation: the relocation with a0
// and a1 unchanged; v0 what it gives
void relocate_file(CPU* cpu, const CarLib& lib) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, lib_call(cpu, lib.relocate, cpu->a0(), cpu->a1()));
  f.leave();
}
TA_LIB_COPIES(cars::relocate_file, tamain_8003d2fc, taos_8001c32c);

// finds the distinct models of the a1 entries at a0 in first-appearance
// order (table a2), noting each entry's place and position; the counts go
// through the two stack arguments. v0 = 1 for too many models, 2 for too
// many entries, else 0
void scan_entries(CPU* cpu, const CarLib& lib) {
  charge(cpu, 20);
  uint32_t entries = cpu->a0(), n = cpu->a1(), distinct = cpu->a2(), scratch = cpu->a3();
  uint32_t count_out = lw(cpu->sp() + 16), n_out = lw(cpu->sp() + 20);
  uint32_t count = 0;
  for (uint32_t i = 0; int32_t(i) < int32_t(n); ++i) {
    uint32_t entry = entry_at(entries, i);
    uint32_t number = uint32_t(int16_t(lhu(entry + kEntryModel)));
    uint32_t place = 0;
    while (place < count && lw(distinct + 4 * place) != number) {
      ++place;
      loop_edge(cpu, 5, 0x800787f0);
    }
    if (place == count) sw(distinct + 4 * count++, number);
    sh(entry + kEntryPageSlot, place);
    sw(scratch + 4 * i, (lbu(entry + kEntryVariant) << 16) | (number & 0xFFFF));
    sh(entry + kEntryClutSlot, i);
    loop_edge(cpu, 14, 0x80078830);
  }
  sw(count_out, count);
  sw(n_out, n);
  uint32_t params = lib.load_params;
  uint32_t result = int32_t(count) > int16_t(lhu(params + kLoadMaxModels))    ? 1
                    : int32_t(n) > int16_t(lhu(params + kLoadMaxEntries)) ? 2
                                                                             : 0;
  ret(cpu, result);
}
TA_LIB_COPIES(cars::scan_entries, tamain_8007879c, tamenu_80036af4);

// loads archive entry a0 of the car archive into a1 (0: a heap buffer), at
// most a2 bytes (0: all); v0 = where it went, 0 when no buffer could be had
void load_entry(CPU* cpu, const CarLib& lib) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t p = lib.load_params;
  uint32_t r = lib_call(cpu, lib.files->load_entry, lw(p + kLoadArchiveName), lw(p + kLoadArchiveTable),
                        lw(p + kLoadArchiveSector), cpu->a0(), cpu->a1(), cpu->a2());
  f.leave();
  ret(cpu, r);
}
TA_LIB_COPIES(cars::load_entry, tamain_800788a0, tamenu_80036bf8);

}  // namespace cars

// lays out the tail block a0 behind a model's last part: its two record
// arrays; v0 = the address behind them
void tamain_8007964c(CPU* cpu) {
  charge(cpu, 12);
  uint32_t b = cpu->a0(), a = b + kTailHeaderSize, c = a + 24 * lhu(b + kTailCountA);
  sw(b + kTailRecordsA, a);
  sw(b + kTailRecordsB, c);
  ret(cpu, c + 32 * lhu(b + kTailCountB));
}
TA_COPIES(CarLib::tail_layout, tamain_8007964c, taos_80031514, tamenu_8003eda4);

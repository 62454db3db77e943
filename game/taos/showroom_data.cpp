// The showroom's car data: the maker loader reads the texture and model
// files of all four cars of a maker from the car archive into the slot's
// buffer, one read a frame; the car display step turns the shown car's
// files into a drawable model (texture file expanded and uploaded, model
// expanded and relocated), one stage a frame, the slots on alternate
// frames; and the car pictures beside the list.
#include "game/taos/arcade_choices.h"
#include "game/taos/showroom.h"
#include "game/hooks/showroom.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kSectorBytes = 2048;
// The buffers' sizes. A file the disc's directory makes larger, or more
// colour tables than the texture file holds, would run into the next buffer.
constexpr uint32_t kTextureFileBytes = 49152, kModelFileBytes = 24576;
constexpr uint32_t kTextureCluts = 32864, kTextureClutBytes = 512;
constexpr uint32_t kMostCluts = (kTextureFileBytes - kTextureCluts) / kTextureClutBytes;

uint32_t fitted(uint32_t size, uint32_t room, const char* what, uint32_t slot) {
  if (size <= room) return size;
  rt_log(0, "showroom slot %u: %s of %u bytes cut to its buffer's %u", slot, what, size, room);
  return room;
}

uint32_t table_entry(uint32_t slot, uint32_t e) {
  return kShowTables + kShowTableBytes * slot + kShowEntryBytes * e;
}

uint32_t align4(uint32_t n) { return (n + 3) & ~3u; }

// The stages of the display sequence; the stage table holds their
// addresses.
constexpr uint32_t kStageStart = 0x8001832c, kStageWait = 0x80018344, kStageTexture = 0x80018364,
                   kStageUpload = 0x80018400, kStageModel = 0x800184b8;

// The slot's frames: slot 0 on even blink counts, the others on odd ones.
bool slot_frame(uint32_t slot) {
  uint32_t odd = lbu(kBlinkCounter) & 1;
  return slot == 0 ? odd == 0 : odd != 0;
}

}  // namespace

// makes car a0 the car slot a1 shows; another car starts the display again
void taos_80018240(CPU* cpu) {
  charge(cpu, 8);
  uint32_t car = cpu->a0() & 0xFF, slot = cpu->a1();
  if (lbu(kShowCarShown + slot) != car) {
    sb(kShowCarShown + slot, car);
    sb(kShowState + slot, 0);
  }
}

// the display step of slot a2 for car a1 of maker a0: one stage of making
// the car drawable, once its files are in the slot's buffer
void taos_80018274_orig(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t maker = cpu->a0(), car = cpu->a1(), slot = cpu->a2();
  uint32_t entry = table_entry(slot, lbu(kCarTableIndex + 4 * maker + car));
  if (lbu(entry + kEntryPresent) == 0) {
    sb(kShowReady + slot, 0);
    f.leave();
    return;
  }
  uint32_t state = lbu(kShowState + slot);
  bool slot0 = slot == 0;
  if (state <= 7) {
    uint32_t stage = lw(kStageTable + 4 * state);
    switch (stage) {
      case kStageStart: sb(kShowState + slot, 1); break;
      case kStageWait: sb(kShowState + slot, state + 1); break;
      case kStageTexture:
        if (slot_frame(slot)) {
          CALL_RA(taos_8002c00c, kCallRa, slot0 ? kTextureFile0 : kTextureFile1, lw(entry + kEntryTexture),
                  fitted(lw(entry + kEntryTextureSize), kTextureFileBytes, "texture file", slot));
          sb(kShowState + slot, 6);
        }
        break;
      case kStageUpload:
        if (slot_frame(slot)) {
          uint32_t file = slot0 ? kTextureFile0 : kTextureFile1;
          CALL_RA(taos_8002bc60, kCallRa, file, slot0 ? kTexturePage0 : kTexturePage1);
          uint32_t count = lhu(file + kTexClutCount);
          if (count > kMostCluts) {
            rt_log(0, "showroom slot %u: %u colour tables, the texture file holds %u", slot, count, kMostCluts);
            count = kMostCluts;
          }
          for (uint32_t i = 0; i < count; ++i) {
            // Colour table i at (384 or 512, 256 + 4 i).
            CALL_RA(taos_8002bcc4, kCallRa, file, (slot0 ? kPalette0 : kPalette1) + 256 * i, i);
            loop_edge(cpu, 6, 0x80018400);
          }
          sb(kShowState + slot, 7);
        }
        break;
      case kStageModel:
        if (slot_frame(slot)) {
          uint32_t model = slot0 ? kModelFile0 : kModelFile1;
          CALL_RA(taos_8002c00c, kCallRa, model, lw(entry + kEntryModel),
                  fitted(lw(entry + kEntryModelSize), kModelFileBytes, "model file", slot));
          sb(kShowState + slot, 8);
          CALL_RA(taos_8001c32c, kCallRa, model, slot0 ? kTexturePage0 : kTexturePage1);
        }
        break;
      default: f.leave(); rt_jump(cpu, stage); return;
    }
  }
  sb(kShowReady + slot, 1);
  f.leave();
}

// the car display step's entry: the HD front end's showroom hook around the
// game's own unless a preservation mode runs it alone
void taos_80018274(CPU* cpu) {
  hook_stub(cpu, hook_showroom_car, taos_80018274_orig, HookGate::kOffInBothModes);
}

// one step of reading car archive entry a0 into a1: open the archive and
// start the read, then wait for the drive; a failed read starts again
void taos_800185e8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t index = cpu->a0(), dest = cpu->a1();
  switch (lbu(kLoaderRead)) {
    case kReadOpen: {
      if (CALL_RA(taos_8002c2e0, kCallRa, kCarArchiveName, kCarArchivePos) == 0xFFFFFFFFu) break;  // next frame
      uint32_t sector = CALL_RA(taos_80043458, kCallRa, kCarArchivePos);
      uint32_t entry = lw(kCarArchiveDir) + 16 + 12 * index;
      uint32_t offset = lw(entry), stored = lw(entry + 4);
      CALL_RA(taos_8002c454, kCallRa, dest, sector + offset / kSectorBytes, align4(stored));
      sb(kLoaderRead, kReadRunning);
      break;
    }
    case kReadRunning:
      if (CALL(taos_8002c484) == 1) sb(kLoaderRead, lbu(kCdReadError) != 0 ? kReadOpen : kReadDone);
      break;
    default: break;
  }
  f.leave();
}

// starts a maker load; v0 = 1, or 0 while one runs
void taos_800186e8(CPU* cpu) {
  charge(cpu, 10);
  if (lbu(kLoaderBusy) == 1) return ret(cpu, 0);
  sb(kLoaderCar, 0);
  sb(kLoaderFile, 0);
  sb(kLoaderRead, kReadIdle);
  sb(kLoaderBusy, 1);
  ret(cpu, 1);
}

// lays out slot a1's table for maker a0: each car's texture and model file
// back to back in the slot's buffer, none of them present yet
void taos_8001872c(CPU* cpu) {
  charge(cpu, 12);
  uint32_t maker = cpu->a0(), slot = cpu->a1();
  uint32_t first = lbu(kMakerFirstEntry + maker);
  uint32_t at = lw(slot == 0 ? kFreeSlot0Cell : kFreeSlot1Cell);
  uint32_t dir = lw(kCarArchiveDir);
  for (uint32_t e = 0; e < kShowEntries; ++e) {
    uint32_t entry = table_entry(slot, e);
    uint32_t tex = dir + 16 + 12 * (first + 2 * e), model = tex + 12;
    sw(entry + kEntryTexture, at);
    sw(entry + kEntryTextureSize, lw(tex + 8));
    at = align4(at + lw(tex + 4));
    sw(entry + kEntryModel, at);
    sw(entry + kEntryModelSize, lw(model + 8));
    at = align4(at + lw(model + 4));
    sb(entry + kEntryPresent, 0);
    loop_edge(cpu, 22, 0x8001872c);
  }
  sb(kShowCarShown + slot, 0);
  sb(kShowState + slot, 0);
}

// one step of loading maker a0's cars for slot a1; v0 = 1 in the frame the
// fourth car's files are in
void taos_8001881c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t maker = cpu->a0(), slot = cpu->a1();
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  uint32_t state = lbu(kLoaderRead);
  if (state == kReadIdle) sb(kLoaderRead, state = kReadOpen);
  uint32_t car = lbu(kLoaderCar);
  if (state == kReadOpen || state == kReadRunning) {
    uint32_t file = lbu(kLoaderFile);
    uint32_t index = lbu(kMakerFirstEntry + maker) + 2 * car + file;
    uint32_t dest = lw(table_entry(slot, car) + (file == 0 ? kEntryTexture : kEntryModel));
    CALL_RA(taos_800185e8, kCallRa, index, dest);
    return done(0);
  }
  if (state != kReadDone) return done(0);
  sb(kLoaderRead, kReadIdle);
  if (lbu(kLoaderFile) == 0) {
    sb(kLoaderFile, 1);
    return done(0);
  }
  sb(table_entry(slot, car) + kEntryPresent, 1);
  sb(kLoaderFile, 0);
  sb(kLoaderCar, car + 1);
  if (car + 1 >= kShowEntries) {
    sb(kLoaderBusy, 0);
    return done(1);
  }
  done(0);
}

// stops the maker load: one step of the read engine's abort, loader free
void taos_800189f8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taos_8002c970);
  sb(kLoaderBusy, 0);
  f.leave();
}

// loads the picture of car a1 of maker a0 into picture slot a2's VRAM place
void taos_80018d08(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 1}> f(cpu);
  uint32_t maker = cpu->a0(), car = cpu->a1();
  cpu->s(0) = cpu->a2();
  CALL_RA(taos_8002bb54, kCallRa, lw(kPictureArchiveCell), lhu(car_info(maker, car) + kInfoPicture), kPictureBuffer);
  uint32_t k = cpu->s(0);
  CALL_RA(taos_8002b9e0, kCallRa, kPictureBuffer, (kPictureX + 16 * k) | kPictureClutY << 16, 0xFFFFFFFFu,
       kPictureX | (kPictureY + kPictureRows * k) << 16, 0xFFFFFFFFu, 0);
  f.leave();
}

// points item a2 of the car list's items a0 at picture slot a3 and opens
// its stat bars anew (tile states a1)
void taos_80018dbc(CPU* cpu) {
  charge(cpu, 8);
  uint32_t car = cpu->a2();
  sw(cpu->a0() + kCarItemBytes * car + kCarItemSprite, kPictureSprites + 16 * cpu->a3());
  sb(cpu->a1() + 4 * car + kTileGrow, 0);
}

// fills the tile states a0 with the stats of maker a1's four cars
void taos_80018df0(CPU* cpu) {
  charge(cpu, 6);
  uint32_t tiles = cpu->a0(), maker = cpu->a1();
  for (uint32_t c = 0; c < kShowEntries; ++c) {
    uint32_t info = car_info(maker, c);
    sb(tiles + 4 * c + kTileGrow, 0);
    for (uint32_t k = 0; k < 3; ++k) sb(tiles + 4 * c + kTileStats + k, lbu(info + kInfoStats + k));
    loop_edge(cpu, 12, 0x80018df0);
  }
}

// asks for the cars of slot a0's maker: the table laid out, the load to come
void taos_800197e4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t slot = cpu->a0();
  sb(kShowMakerData + slot, 1);
  CALL_RA(taos_8001872c, kCallRa, lbu(kChoiceMaker + slot), slot);
  f.leave();
}

// the maker data of slot a0, once a frame: the slot's load runs when it owns
// the loader, or takes the loader when it is free; v0 = 0
void taos_80019824(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t slot = cpu->s(0) = cpu->a0();
  if (lbu(kShowMakerData + slot) == 1) {
    uint32_t owner = lbu(kLoaderOwner);
    if (owner == slot + 1) {
      if (CALL_RA(taos_8001881c, kCallRa, lbu(kChoiceMaker + slot), slot) == 1) {
        sb(kLoaderOwner, 0);
        sb(kShowMakerData + cpu->s(0), 2);
      }
    } else if (owner == 0) {
      sb(kLoaderOwner, slot + 1);
      CALL(taos_800186e8);
    }
  }
  f.leave();
  ret(cpu, 0);
}

// releases slot a0: its load stopped, its table empty
void taos_800198cc(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t slot = cpu->s(0) = cpu->a0();
  if (lbu(kLoaderOwner) == slot + 1) {
    CALL(taos_800189f8);
    sb(kLoaderOwner, 0);
  }
  sb(kShowMakerData + cpu->s(0), 0);
  CALL_RA(taos_8001872c, kCallRa, 0, cpu->s(0));
  f.leave();
}

// stops any maker load and frees the loader
void taos_80019930(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taos_800189f8);
  sb(kLoaderOwner, 0);
  f.leave();
}

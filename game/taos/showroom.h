// The car showroom: per player slot (0 player 1, 1 player 2) the car
// under the cursor as a turning model, its picture, stats and the maker
// loader that brings every car of the chosen maker from the car archive.
#pragma once

#include "game/taos/course_choice.h"

#include <cstdint>

// Showroom slot cells, slot s at + s (the angle at + 2 s).
constexpr uint32_t kShowPhase = 0x80079360;        // signed byte, below
constexpr uint32_t kShowColour = 0x80079320;       // signed byte
constexpr uint32_t kShowColourCount = 0x80079328;  // signed byte
constexpr uint32_t kShowAngle = 0x80079324;        // 16 bits, 4,096 a turn
constexpr uint32_t kShowPicToggle = 0x80079340;    // picture slot of the latest picture
constexpr uint32_t kShowCarShown = 0x80076382;
constexpr uint32_t kShowReady = 0x80076384;        // 1 while the shown car's files are in
constexpr uint32_t kShowState = 0x80076386;        // display state 0..8
constexpr uint32_t kShowMakerData = 0x80076392;    // 0 idle, 1 loading, 2 loaded

// Phases.
constexpr int32_t kPhaseMaker = 0, kPhaseCar = 1, kPhaseStyle = 2, kPhaseClimb = 3, kPhaseGearbox = 24,
                  kPhaseReady = 25;

constexpr uint32_t kStartAngle = 3584;
constexpr uint32_t kAngleStep = 10, kAngleTurn = 4096;
constexpr uint32_t kShownState = 8;  // model and textures ready

// ShowroomCarEntry (20 bytes): four per slot, slot s's table at + 80 s.
constexpr uint32_t kShowTables = 0x800788a0;
constexpr uint32_t kShowTableBytes = 80, kShowEntryBytes = 20, kShowEntries = 4;
constexpr uint32_t kEntryTexture = 0, kEntryTextureSize = 4, kEntryModel = 8, kEntryModelSize = 12,
                   kEntryPresent = 16;

// The maker loader, one for both slots.
constexpr uint32_t kLoaderBusy = 0x8004e388;
constexpr uint32_t kLoaderOwner = 0x8004e3e8;      // slot + 1, 0 free
constexpr uint32_t kLoaderCar = 0x80076380;        // 0..4
constexpr uint32_t kLoaderFile = 0x80076381;       // 0 texture, 1 model
constexpr uint32_t kLoaderRead = 0x80076378;       // read state, below
constexpr uint32_t kCarArchivePos = 0x80076360;    // position record of the open
constexpr uint32_t kCarArchiveDir = 0x80076358;    // word: the directory's address
constexpr uint32_t kCarArchiveName = 0x8004c174;
constexpr uint32_t kReadIdle = 0, kReadOpen = 1, kReadRunning = 2, kReadDone = 3;
constexpr uint32_t kCdReadError = 0x8004f75d;

// Buffers: the load buffer of each slot (course_choice.h's free-area
// words), the decompressed files.
constexpr uint32_t kTextureFile0 = 0x8014702c, kTextureFile1 = 0x8015302c;
constexpr uint32_t kModelFile0 = 0x8013b02c, kModelFile1 = 0x8014102c;
constexpr uint32_t kTexturePage0 = 21, kTexturePage1 = 23;
constexpr uint32_t kPalette0 = 0x4018, kPalette1 = 0x4020;  // + 256 per colour table

// Decompressed texture file: header, one texture page, colour tables.
constexpr uint32_t kTexClutCount = 14;  // 16 bits

// Tables of the executable's data.
constexpr uint32_t kCarTableIndex = 0x8004e38c;   // byte at + 4 maker + car
constexpr uint32_t kMakerFirstEntry = 0x8004e3b4; // first archive entry of each maker
constexpr uint32_t kStageTable = 0x8004c154;      // 8 code addresses
constexpr uint32_t kBlinkCounter = 0x8004dd30;    // bit 0: the frame's parity
constexpr uint32_t kBlink = 0x8004dd31;

// ArcadeCarInfo (10 bytes): car c of maker m at + 40 m + 10 c.
constexpr uint32_t kCarInfo = 0x8004dfe4;
constexpr uint32_t kCarInfoMakerBytes = 40, kCarInfoBytes = 10;
constexpr uint32_t kInfoSprite = 0;   // signed byte: sprite 0x8004de18 + 16 n
constexpr uint32_t kInfoBadges = 1;   // bits 0-3 badge set, 4-5 value label, 6-7 class
constexpr uint32_t kInfoStats = 2;    // three bytes
constexpr uint32_t kInfoPicture = 6;  // 16 bits: item of the picture archive
constexpr uint32_t kInfoValue = 8;    // signed 16 bits
constexpr uint32_t kCarSprites = 0x8004de18;
constexpr uint32_t car_info(uint32_t maker, uint32_t car) {
  return kCarInfo + kCarInfoMakerBytes * maker + kCarInfoBytes * car;
}

// Car pictures: four picture slots in VRAM, 0 and 1 player 1's, 2 and 3
// player 2's; the picture archive's word is course_choice.h's.
constexpr uint32_t kPictureBuffer = 0x8008d02c;
constexpr uint32_t kPictureSprites = 0x8004e59c;  // 16 bytes a slot
constexpr uint32_t kPictureX = 896, kPictureY = 256, kPictureRows = 48, kPictureClutY = 511;

// CarTileState (4 bytes a car): grow counter, then the three stats.
constexpr uint32_t kTilesSlot0 = 0x80079350, kTilesSlot1 = 0x80079330;
constexpr uint32_t kTileGrow = 0, kTileStats = 1;

// Records of the car screens (executable data).
constexpr uint32_t kMakerCarCounts = 0x8004dfd8;  // 10 bytes
constexpr uint32_t kColourCounts = 0x80078610;    // byte at + 4 maker + car
constexpr uint32_t kCarList = 0x8004e4cc;         // the car screen's SelectList
constexpr uint32_t kCarItems = 0x8004e49c;
constexpr uint32_t kCarItemBytes = 12, kCarItemSprite = 4;
constexpr uint32_t kStyleChoice = 0x8004e51c, kGearboxChoice = 0x8004e52c;
constexpr uint32_t kMakers1 = 0x8004e368, kMakers2 = 0x8004e378;
constexpr uint32_t kCarList1 = 0x8004e50c, kCarList2 = 0x8004e56c;
constexpr uint32_t kCarItems1 = 0x8004e4dc, kCarItems2 = 0x8004e53c;
constexpr uint32_t kStyleChoice2 = 0x8004e57c, kGearboxChoice2 = 0x8004e58c;
constexpr uint32_t kPhaseTable = 0x8004c200;      // 26 code addresses

// Screens.
constexpr uint32_t kMakerScreen = 0x8004e42c, kCarScreen = 0x8004e448, kTwoPlayerScreen = 0x8004e480;

// Cells of tamenu's own data that its start-up, its exit and its sound share.
#pragma once

#include "game/common/engine/handover.h"
#include "game/common/maths/sine_tables.h"  // the maths tables of its data

#include <cstdint>

constexpr uint32_t kTamenuHandover = 0x8009b8b0;  // tamenu's HandoverRecord
constexpr uint32_t kTamenuCareer = kTamenuHandover + kHandoverCareer;


// tamenu's PrimBuffer: every drawing routine takes its packets' room at its
// write pointer (0x800a84c4).
constexpr uint32_t kTamenuPrimBuffer = 0x800a84c0;

// The sound set-up's records: the vertical-blank handler that runs both
// halves of the driver's frame step, the music player, the sound record its
// effects fill, the current music (-1: none) and the music volume setting
// (16 bits).
constexpr uint32_t kTamenuSoundFrame = 0x8007db18;
constexpr uint32_t kTamenuMusicNow = 0x8007db28;
constexpr uint32_t kTamenuMusicVolume = 0x8007db2c;
constexpr uint32_t kTamenuSoundRecord = 0x8007db38;
constexpr uint32_t kTamenuMusicPlayer = 0x8007db48;

// --- The career program's cells: its start-up, exit, career state and the
// menu sound layer over the driver.
constexpr uint32_t kTamenuResumeMarker = kTamenuHandover + kHandoverResumeMarker;
constexpr uint32_t kTamenuResumeCode = kTamenuHandover + kHandoverResumeCode;
constexpr uint32_t kTamenuModeByte = kTamenuHandover + kHandoverEntryMode;  // archive entry - 12

// Names in the executable's data: the game data file, the archive whose
// entry mode + 12 holds the career screens' text blocks, and the two
// executables the exit can switch to.
constexpr uint32_t kTamenuGameDataName = 0x8004f8f0;
constexpr uint32_t kTamenuModeArchiveName = 0x8004f938;
constexpr uint32_t kTamenuExeNameA = 0x8004f8fc;
constexpr uint32_t kTamenuExeNameB = 0x8004f908;
constexpr uint32_t kTamenuGameData = 0x800a88e0;  // 16 KB
constexpr uint32_t kTamenuGameDataBytes = 0x4000;
constexpr uint32_t kTamenuModeTexts = 0x800a6c90;  // the mode's archive entry

// The menu sound layer: the effect volume (0 ... 0x3FFF), the tone number
// of the bank's first effect tone, the resident copy of the bank's header
// part and the cell that names it (0: no bank), the effect table of
// MenuEffectEntries and the music track table of sequence-name addresses.
constexpr uint32_t kTamenuEffectVolume = 0x8007db2e;
constexpr uint32_t kTamenuEffectToneBase = 0x8007db30;
constexpr uint32_t kTamenuVoiceRequest = kTamenuSoundRecord;  // the driver's VoiceAttributes
constexpr uint32_t kTamenuMusicPlayerBytes = 680;
constexpr uint32_t kTamenuBankHeader = 0x8007ddf0;
constexpr uint32_t kTamenuBankHeaderRoom = 10240;
constexpr uint32_t kTamenuBank = 0x800805f0;
constexpr uint32_t kTamenuBankSamples = 4112;  // sound-RAM byte address of the bank's samples
constexpr uint32_t kTamenuEffectTable = 0x80056cc8;
constexpr uint32_t kTamenuTrackTable = 0x80057190;

// MenuEffectEntry (4 bytes).
constexpr uint32_t kEffectTone = 0;    // tone from the effect tone base
constexpr uint32_t kEffectNote = 1;    // signed: semitones, negative the tone's own
constexpr uint32_t kEffectVolume = 2;  // 128: the effect volume as it is
constexpr uint32_t kEffectPan = 3;     // 0 ... 127
constexpr uint32_t kEffectEntryBytes = 4;

// The data archive the career reads entries of by name (its file name, its
// directory held in RAM, its first sector and the NameDirectory of its
// entries) and the sequence archive held whole in RAM with its names.
constexpr uint32_t kTamenuDataArchiveName = 0x800538d8;
constexpr uint32_t kTamenuDataArchiveDir = 0x80080ca0;
constexpr uint32_t kTamenuDataArchiveSector = 0x80080ca4;
constexpr uint32_t kTamenuDataNames = 0x80080ca8;
constexpr uint32_t kTamenuSequenceArchive = 0x80081f78;
constexpr uint32_t kTamenuSequenceNames = 0x80081f80;

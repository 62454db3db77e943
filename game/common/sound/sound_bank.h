// The two sound-bank files of the game's disc as they lie in main RAM: a
// header, tables of records and the sample data the loader puts in sound
// RAM. The set-ups move their pointers to where the bank lies and their
// sample addresses to where the samples went.
#pragma once

#include <cstdint>

// Header words both banks share.
constexpr uint32_t kBankMagic = 0;
constexpr uint32_t kBankBuiltFor = 4;      // RAM address the pointers were made for
constexpr uint32_t kBankSampleBase = 12;   // sound-RAM byte address the samples were made for
constexpr uint32_t kBankSampleBytes = 16;
constexpr uint32_t kBankSamples = 20;      // pointer to the sample data in the bank

// EngineSoundBank: two alternative sets of engine-sound layers.
constexpr uint32_t kEngineBankMagic = 0x4E474E45;  // "ENGN"
constexpr uint32_t kEngineBankKept = 8;            // bytes before the sample data
constexpr uint32_t kEngineBankSets = 24;           // per set: count, then table pointer
constexpr uint32_t kEngineBankSetSize = 8;
constexpr uint32_t kEngineBankSetCount = 2;
// Engine layer record.
constexpr uint32_t kLayerSize = 16;
constexpr uint32_t kLayerSample = 12;      // sound-RAM byte address of its sample

// InstrumentBank: regions (SoundEffectEntry records) and programs.
constexpr uint32_t kInstrumentBankMagic = 0x54534E49;  // "INST"
constexpr uint32_t kInstrumentRegionCount = 24;
constexpr uint32_t kInstrumentRegions = 28;
constexpr uint32_t kInstrumentProgramCount = 32;
constexpr uint32_t kInstrumentPrograms = 36;   // table of one pointer per program
// SoundEffectEntry, the 20-byte region record.
constexpr uint32_t kRegionSize = 20;
constexpr uint32_t kRegionStart = 0;       // 16 bits: sample start in 8-byte units

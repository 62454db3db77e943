// The game's sound driver as each executable links it: the voice table and
// its per-frame tick, the driver's start, shutdown and reverb, and the music
// sequencer; in the race executable also the sound effects, the engine
// sounds and the bank loads built on it. The code is the same in every
// executable; each copy works on its own executable's cells. A cell given
// as 0 is not known yet; a copy that needs it stays pending until it is.
#pragma once

#include "game/calls_SoundLib.h"  // generated: the call slots and the records' names
#include "game/common/sdk/clib/clib.h"
#include "game/common/maths/math_lib.h"
#include "game/common/sdk/spu/spu_lib.h"
#include "game/common/sdk/sys/sys_lib.h"
#include "runtime/guest.h"

struct SoundLib {
  TA_CALL_SLOTS(SoundLib)

  const CLib* clib;    // the memory fill
  const SpuLib* spu;   // the library start, its callback words and event (0: not known)
  const SysLib* sys;   // the sound-RAM transfer address and mode words (0: not known)
  const MathLib* math; // the 2-D normaliser

  uint32_t state;        // SoundDriverState, the voice table right after it
  uint32_t started;      // driver-started word
  uint32_t pitch_table;  // 384 halfwords: one octave in 1/32 semitones
  uint32_t pan_table;    // 128 halfwords: gain by pan
  uint32_t presets;      // ten 64-byte reverb presets
  uint32_t work_areas;   // ten halfwords: reverb work-area starts, 8-byte units
  uint32_t seq_started;  // sequencer-started word
  uint32_t seq_state;    // SequencerState
  uint32_t velocity_table;  // 128 halfwords: gain by velocity
  uint32_t master_level;    // master effect level, 0 ... 16,384
  uint32_t effect_table;    // word: address of the effect table
  // The sequencer's control events 0 to 6: a table of seven handler
  // addresses indexed by the event byte (0: not known, the byte itself names
  // the event), and the handlers in that table, in the order of SeqControl.
  uint32_t control_table;
  uint32_t control_handlers[7];
  uint32_t commit_count;  // word: +1 at each register commit (0: not known, not kept)
  uint32_t open_break;    // the trap after the sequence open's division by the rate (0: no copy)
  uint32_t close_disables_first;  // 1: the library close disables the event before it frees it
};

// The sequencer's control events, as the handlers of the control table.
enum class SeqControl : uint32_t { kEnd, kLoopStart, kLoopEnd, kProgram, kVolume, kPan, kTempo };

// SoundDriverState (8 bytes), then 24 VoiceEntry records.
constexpr uint32_t kDrvLastVoice = 0;     // signed byte
constexpr uint32_t kDrvReverbSet = 1;
constexpr uint32_t kDrvReverbChanged = 2;
constexpr uint32_t kDrvRate = 4;          // frames per second
constexpr uint32_t kDrvLengthScale = 6;   // rate x 256 / 60
constexpr uint32_t kDrvVoices = 8;
constexpr uint32_t kDrvClearBytes = 968;  // state and voice table

// VoiceEntry (40 bytes).
constexpr uint32_t kVoiceSize = 40;
constexpr uint32_t kVoiceCount = 24;
constexpr uint32_t kVoState = 0;     // 0 free, 1 allocated by a note start
constexpr uint32_t kVoActive = 1;
constexpr uint32_t kVoKeyed = 2;
constexpr uint32_t kVoPriority = 3;  // smaller is more important
constexpr uint32_t kVoLock = 4;      // 0 free, 1 claimed, 2 being written
constexpr uint32_t kVoPending = 5;   // bit 0 pitch, 1 volume, 2 envelope and start
constexpr uint32_t kVoKeyOn = 6;
constexpr uint32_t kVoKeyOff = 7;
constexpr uint32_t kVoVolume = 8;    // left, right
constexpr uint32_t kVoPitch = 12;
constexpr uint32_t kVoStart = 14;
constexpr uint32_t kVoEnvelope = 16; // two words
constexpr uint32_t kVoOwner = 20;    // address of the VoiceHandle byte
constexpr uint32_t kVoAge = 24;
constexpr uint32_t kVoLimit = 28;
constexpr uint32_t kVoPosition = 32;
constexpr uint32_t kVoReverb = 36;
constexpr uint32_t kPendPitch = 1, kPendVolume = 2, kPendEnvelope = 4;

// VoiceAttributes (16 bytes), the note start's record; the engine sound
// calls it a NoteBlock.
constexpr uint32_t kAttrSize = 16;
constexpr uint32_t kAttrVolume = 0;
constexpr uint32_t kAttrPitch = 4;
constexpr uint32_t kAttrStart = 6;
constexpr uint32_t kAttrEnvelope = 8;
constexpr uint32_t kAttrLength = 12;
constexpr uint32_t kAttrPriority = 14;
constexpr uint32_t kAttrFlags = 15;  // bit 0 reverb

// EngineVoiceGroup (40 bytes) and its two voice slots.
constexpr uint32_t kGrpLayers = 0;
constexpr uint32_t kGrpLayerCount = 4;
constexpr uint32_t kGrpPriority = 5;
constexpr uint32_t kGrpWord = 6;
constexpr uint32_t kGrpSpeed = 8;
constexpr uint32_t kGrpPitchFactor = 10;
constexpr uint32_t kGrpLeft = 12;
constexpr uint32_t kGrpRight = 14;
constexpr uint32_t kGrpSlots = 16;
constexpr uint32_t kGrpSlotSize = 12;
constexpr uint32_t kSlotHandle = 0;
constexpr uint32_t kSlotWanted = 1;
constexpr uint32_t kSlotPlaying = 2;
constexpr uint32_t kSlotVolume = 4;  // left, right
constexpr uint32_t kSlotPitch = 8;
constexpr uint32_t kSlotStart = 10;

// Engine layer record fields (the bank's; sound_bank.h gives size and sample).
constexpr uint32_t kLayerReference = 0;
constexpr uint32_t kLayerLow = 2;
constexpr uint32_t kLayerHigh = 4;
constexpr uint32_t kLayerLevel = 6;
constexpr uint32_t kLayerPitch = 8;

// SoundEffectEntry (region record) fields read by the players.
constexpr uint32_t kFxStart = 0;
constexpr uint32_t kFxLevel = 2;
constexpr uint32_t kFxRoot = 4;
constexpr uint32_t kFxLength = 6;
constexpr uint32_t kFxPriority = 8;
constexpr uint32_t kFxPan = 9;
constexpr uint32_t kFxFlags = 10;
constexpr uint32_t kFxNote = 12;     // the effects' note; the lowest key of a region
constexpr uint32_t kFxHighKey = 13;
constexpr uint32_t kFxBendDown = 14;
constexpr uint32_t kFxBendUp = 15;
constexpr uint32_t kFxEnvelope = 16;

// SPU registers the driver writes, as guest addresses.
constexpr uint32_t kSpuRegs = 0x1F801C00;

// SequencerState (724 bytes).
constexpr uint32_t kSeqPlayers = 0;
constexpr uint32_t kSeqRate = 4;
constexpr uint32_t kSeqVolume = 6;
constexpr uint32_t kSeqLastSlot = 8;
constexpr uint32_t kSeqFade = 12;
constexpr uint32_t kSeqSlots = 24;
constexpr uint32_t kSeqSlotCount = 25;
constexpr uint32_t kSeqSize = 724;

// NoteSlot (28 bytes).
constexpr uint32_t kNsSize = 28;
constexpr uint32_t kNsPlayer = 0;
constexpr uint32_t kNsChannel = 4;
constexpr uint32_t kNsProgram = 8;
constexpr uint32_t kNsRegion = 12;
constexpr uint32_t kNsDuration = 16;
constexpr uint32_t kNsVolume = 20;
constexpr uint32_t kNsBend = 22;
constexpr uint32_t kNsNote = 24;
constexpr uint32_t kNsVelocity = 25;
constexpr uint32_t kNsPan = 26;
constexpr uint32_t kNsHandle = 27;

// SequencePlayer.
constexpr uint32_t kPlNext = 0;
constexpr uint32_t kPlVolume = 4;
constexpr uint32_t kPlEffVolume = 6;
constexpr uint32_t kPlTickLength = 8;
constexpr uint32_t kPlAccumulator = 12;
constexpr uint32_t kPlIncrement = 16;
constexpr uint32_t kPlTicks = 20;
constexpr uint32_t kPlBank = 24;
constexpr uint32_t kPlFade = 28;
constexpr uint32_t kPlChannels = 40;
constexpr uint32_t kPlChannelCount = 16;

// SequenceChannel (40 bytes).
constexpr uint32_t kChSize = 40;
constexpr uint32_t kChEvents = 0;
constexpr uint32_t kChWait = 4;
constexpr uint32_t kChVolume = 8;
constexpr uint32_t kChEffVolume = 10;
constexpr uint32_t kChBend = 12;
constexpr uint32_t kChPan = 16;
constexpr uint32_t kChProgram = 17;
constexpr uint32_t kChDepth = 18;
constexpr uint32_t kChLoopStarts = 20;
constexpr uint32_t kChLoopCounts = 36;
constexpr int32_t kChMaxDepth = 3;

// VolumeFade (12 bytes).
constexpr uint32_t kFdSteps = 0;
constexpr uint32_t kFdChange = 2;
constexpr uint32_t kFdExtra = 4;
constexpr uint32_t kFdNumerator = 6;
constexpr uint32_t kFdDenominator = 8;
constexpr uint32_t kFdError = 10;

// SeqFile ("SEQG" music file) and its 72-byte sequence blocks.
constexpr uint32_t kSeqFileMagic = 0x47514553;  // bytes "SEQG"
constexpr uint32_t kSfMagic = 0;
constexpr uint32_t kSfLinkedAt = 4;  // the address its track addresses were made for
constexpr uint32_t kSfCount = 8;
constexpr uint32_t kSfBlocks = 12;
constexpr uint32_t kSbSize = 72;
constexpr uint32_t kSbVolume = 0;
constexpr uint32_t kSbTempo = 4;
constexpr uint32_t kSbTracks = 8;  // 16 words: a channel's events, 0 none

// Program record.
constexpr uint32_t kPrLayers = 0;
constexpr uint32_t kPrPan = 1;
constexpr uint32_t kPrVolume = 2;
constexpr uint32_t kPrRegions = 4;

// A sequence's variable-length number at *at, 7 bits a byte, most
// significant first, *at moved behind it.
inline uint32_t read_seq_number(CPU* cpu, uint32_t* at, uint32_t resume_pc) {
  uint32_t v = 0, b;
  do {
    b = lbu((*at)++);
    v = (v << 7) | (b & 0x7F);
    loop_edge(cpu, 6, resume_pc);
  } while (b & 0x80);
  return v;
}

// The voice entry of index i.
inline uint32_t voice_entry(const SoundLib& lib, uint32_t i) {
  return lib.state + kDrvVoices + kVoiceSize * i;
}

// RecordingBuffer (9,044 bytes): one car's recorded race, its header and
// the control stream. Saved and handed on packed: the header and the stream
// bytes only, brought to a multiple of 4.
#pragma once

#include <cstdint>

constexpr uint32_t kRecordingBytes = 9044;
constexpr uint32_t kRecordingCars = 817;         // byte: 2 = a second car's recording follows
constexpr uint32_t kRecordingStreamBytes = 844;  // 16 bits: bytes of the control stream
constexpr uint32_t kRecordingPackedExtra = 854;  // packed length: (stream + this) & ~3
constexpr uint32_t kRecordingTwoCars = 2;

// The header fields the race's car loading reads, and where the control
// stream starts.
constexpr uint32_t kRecordingTime = 0;        // word: the run's time
constexpr uint32_t kRecordingCourse = 404;    // 16 bits
constexpr uint32_t kRecordingModeKind = 816;  // 16 bits: RaceSettings' mode and kind
constexpr uint32_t kRecordingCarCount = 822;  // byte: 0 for an empty buffer
constexpr uint32_t kRecordingLaps = 823;      // byte
constexpr uint32_t kRecordingStream = 828;    // the ControlStream

// ---------------------------------------------------------------------------
// The rest of the header the race session writes before a race, and the
// ControlStream the player controls record and play back.

constexpr uint32_t kRecordingLapTimes = 4;      // 100 words: the lap-time table at the end
constexpr uint32_t kRecordingPicks = 406;       // 10 bytes: the opponent pick list
constexpr uint32_t kRecordingGarage1 = 420;     // 96 bytes: car 0's GarageCarRecord
constexpr uint32_t kRecordingGarage2 = 516;     // 96 bytes: car 1's
constexpr uint32_t kRecordingSettings = 612;    // 194 bytes: RaceSettings +4 ... +197
constexpr uint32_t kRecordingOptions = 806;     // 9 bytes, the first two words unaligned
constexpr uint32_t kRecordingFramePeriod = 815; // byte
constexpr uint32_t kRecordingHeaderBytes = 824;

// ControlStream (8,216 bytes, the last of the buffer): a run-length stream
// of one car's pad state, one entry per change.
constexpr uint32_t kStreamFrames = 0;      // word: frames recorded
constexpr uint32_t kStreamLeft = 4;        // word: frames left to play
constexpr uint32_t kStreamRepeat = 8;      // int32 repeats of the pending entry, -1 before the first
constexpr uint32_t kStreamEnded = 12;      // 16 bits: 1 full, ended or played out
constexpr uint32_t kStreamOffset = 14;     // 16 bits: the next data byte, from kStreamData
constexpr uint32_t kStreamLength = 16;     // 16 bits: data bytes written
constexpr uint32_t kStreamFields = 18;     // byte: the pending entry's field flags
constexpr uint32_t kStreamAnalogue = 19;   // byte: pending analogue flags
constexpr uint32_t kStreamBits = 20;       // byte: pending control bits, low byte
constexpr uint32_t kStreamSteer = 21;      // signed byte: pending steering
constexpr uint32_t kStreamPedals = 22;     // byte: pending brake x 16 + throttle
constexpr uint32_t kStreamData = 23;       // the entries
constexpr uint32_t kStreamDataBytes = 8193;
constexpr uint32_t kStreamBytes = kStreamData + kStreamDataBytes;
constexpr uint32_t kStreamFullAt = 8183;   // a data length above this ends the recording
static_assert(kRecordingStream + kStreamBytes == kRecordingBytes, "the stream ends the buffer");

// An entry: its byte (the repeat count mod 8, the flags of the fields that
// follow in this order, 0x80 when the count / 8 follows in 1 to 4 bytes).
constexpr uint32_t kEntryRepeatMask = 7;
constexpr uint32_t kEntryAnalogue = 0x08, kEntryBits = 0x10, kEntrySteer = 0x20, kEntryPedals = 0x40;
constexpr uint32_t kEntryAllFields = 0x78;
constexpr uint32_t kEntryLongCount = 0x80;

// ---------------------------------------------------------------------------
// The header as the race session writes it, beyond the fields above: the
// sizes of its copies and the single cells the playback restores.
constexpr uint32_t kRecordingLapTimeBytes = 400;
constexpr uint32_t kRecordingPickBytes = 10;
constexpr uint32_t kRecordingHalf416 = 416;     // 16 bits: the race cell 0x800b63f4
constexpr uint32_t kRecordingHalf418 = 418;     // 16 bits: the race cell 0x800b63f6
constexpr uint32_t kRecordingSettingsBytes = 194;
constexpr uint32_t kRecordingOptionsLast = 814; // byte: the ninth option byte
constexpr uint32_t kRecordingMode = 816;        // bytes: RaceSettings +0, +1, +2 and +5
constexpr uint32_t kRecordingKind = 817;        //   (kRecordingModeKind reads the first two)
constexpr uint32_t kRecordingSubKind = 818;
constexpr uint32_t kRecordingRaceNumber = 819;
constexpr uint32_t kRecordingGrid = 820;        // byte: the race cell 0x800b6400
static_assert(kRecordingKind == kRecordingCars && kRecordingMode == kRecordingModeKind);

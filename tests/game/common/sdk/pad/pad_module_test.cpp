// The controller module's presence scan and actuator output, and the pad
// decoding into PadInput, on synthetic receive buffers.
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/sdk/pad/pad_module.h"
#include "pad_module_test.routines.h"
#include "tests/game/common/sdk/pad/pad_kit.h"

#include <vector>

namespace {

using PadModuleTest = PadTest;

constexpr uint32_t kPadData = 0x80110200;  // a pad's data, as the module's copy holds it
constexpr uint32_t kInput = 0x80110300;    // a PadInput

void put_buffer(uint32_t at, std::vector<uint8_t> bytes) { put_bytes(at, bytes.data(), bytes.size()); }

TEST_F(PadModuleTest, APadOnTheSecondPortSetsItsPortAndSlotBits) {
  guest_call(tamain_8007a39c);
  put_buffer(kBuf1, {0x00, 0x41, 0xFF, 0xFF});
  sb(kRec1 + kPortState, 2);
  guest_call(tamain_8007a924);
  // Slots are numbered four to a port, so a pad directly on the second port is slot 4. The port
  // itself has bit 8 + 1 = 9.
  EXPECT_EQ(lw(kCtlState + 0), (1u << 9) | (1u << 4));
  EXPECT_EQ(lw(kCtlState + 4), (1u << 9) | (1u << 4));
  EXPECT_EQ(lbu(kCtlState + 8 + 4), 0x41u);
  EXPECT_EQ(lbu(kCtlState + 80 + 4), 1u);
  EXPECT_EQ(lbu(kCtlState + 16 + 8 * 4 + 1), 1u);  // kind of a pad identified without tables
  // Unplugged: the changed mask shows the bits that went away.
  put_buffer(kBuf1, {0xFF, 0x00});
  guest_call(tamain_8007a924);
  EXPECT_EQ(lw(kCtlState + 0), 0u);
  // The changed mask marks differences in both directions, so it holds the same bits for the
  // removal as for the arrival.
  EXPECT_EQ(lw(kCtlState + 4), (1u << 9) | (1u << 4));
  EXPECT_EQ(lbu(kCtlState + 8 + 4), 0u);
  EXPECT_EQ(lbu(kCtlState + 80 + 4), 0u);
}

TEST_F(PadModuleTest, AnAdapterWithPadsAtPositionsZeroAndTwoSetsFourBits) {
  guest_call(tamain_8007a39c);
  // After the status byte and the adapter identity 0x80, each position takes 8 bytes starting with
  // its own status and identity. Position 0 is at offset 2, position 1 at 10, marked empty by
  // 0xFF, and position 2 at 18.
  put_buffer(kBuf0, {0x00, 0x80, 0x00, 0x41, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0x00, 0, 0, 0, 0, 0, 0,
                     0x00, 0x73, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80});
  StandIn state(TA_SLOT(tamain_8008000c), [](CPU* cpu) { cpu->v0() = (cpu->a0() & 1) ? 0 : 2; });
  guest_call(tamain_8007a924);
  // Bits 0 and 2 are the two pads. Bit 8 marks the first port as it does for a single pad, and bit
  // 10 is set in addition for the adapter.
  EXPECT_EQ(lw(kCtlState), (1u << 8) | (1u << 10) | (1u << 0) | (1u << 2));
  EXPECT_EQ(lbu(kCtlState + 8 + 0), 0x41u);
  EXPECT_EQ(lbu(kCtlState + 8 + 2), 0x73u);
  EXPECT_EQ(lbu(kCtlState + 80 + 4), 1u);
  EXPECT_EQ(lbu(kCtlState + 80 + 7), 1u);
  ASSERT_EQ(state.calls().size(), 4u);
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(state.calls()[k][0], k);  // pad ids 0x00-0x03
  // Slot 2 gives the copy's offset 2 + 2 x 8 = 18, its place inside the adapter's answer. Slot 4
  // starts the second port's copy at 64, the same distance as between the two receive buffers.
  EXPECT_EQ(guest_call(tamain_8007a7b4, {2}).v0, kCtlCopy + 2 + 16);
  EXPECT_EQ(guest_call(tamain_8007a7b4, {4}).v0, kCtlCopy + 64);
}

TEST_F(PadModuleTest, ASwitchPadGetsTheMotorPatternAndItsSwitchFromTheSecondValue) {
  guest_call(tamain_8007a39c);
  put_buffer(kBuf0, {0x00, 0x41, 0xFF, 0xFF});
  sb(kRec0 + kPortState, 2);
  const uint32_t slot = kCtlState + 16;
  struct Case {
    uint8_t want0, want1, sent0, sent1;
  } cases[] = {{0, 96, 0x40, 0}, {0, 97, 0x40, 1}, {5, 0, 0x40, 5}};
  // The first byte sent is 0x40 in every case. A second value of 96 leaves the motor off and 97
  // turns it on, while a nonzero first value is passed through as it is.
  for (const Case& c : cases) {
    guest_call(tamain_8007a730, {0, c.want0, c.want1});
    EXPECT_EQ(lbu(slot + 2), 1u);
    guest_call(tamain_8007a924);
    EXPECT_EQ(get_bytes(slot + 5, 2), (std::vector<uint8_t>{c.sent0, c.sent1})) << int(c.want1);
    // The port record points into the module's own slot, so the slot's bytes must stay in place
    // while the library sends them.
    EXPECT_EQ(lw(kRec0 + kPortActuatorData), slot + 5);
    EXPECT_EQ(lbu(kRec0 + kPortActuatorBytes), 2u);
    EXPECT_EQ(lbu(slot + 2), 0u);  // taken
  }
}

TEST_F(PadModuleTest, OutputForAnIdentifiedPadIsResentUntilTheAlignmentIsTaken) {
  guest_call(tamain_8007a39c);
  put_buffer(kBuf0, {0x00, 0x73, 0xFF, 0xFF});
  StandIn state(TA_SLOT(tamain_8008000c), 6);
  StandIn kind(TA_SLOT(tamain_800801c4), 2);
  StandIn align(TA_SLOT(tamain_80080340), 0);
  guest_call(tamain_8007a730, {0, 1, 200});
  // A refused alignment leaves the request flag set, so each update tries again. The output bytes
  // are already stored as given, {1, 200}, without the switch pad's conversion.
  for (int i = 0; i < 3; ++i) guest_call(tamain_8007a924);
  EXPECT_EQ(align.calls().size(), 3u);
  EXPECT_EQ(align.calls()[0][1], kAlignTable);
  EXPECT_EQ(lbu(kCtlState + 16 + 2), 1u);
  EXPECT_EQ(get_bytes(kCtlState + 16 + 5, 2), (std::vector<uint8_t>{1, 200}));
  align.result = 1;
  guest_call(tamain_8007a924);
  EXPECT_EQ(lbu(kCtlState + 16 + 2), 0u);
}

// One decode of a pad with the given type byte and button word (active low).
void decode(uint8_t type, uint16_t held, std::vector<uint8_t> more = {}) {
  // The button word goes in inverted and low byte first, so 0x0030 held becomes 0xCF, 0xFF. Extra
  // bytes start at data + 4.
  std::vector<uint8_t> d = {0x00, type, uint8_t(~held), uint8_t(~held >> 8)};
  d.insert(d.end(), more.begin(), more.end());
  put_bytes(kPadData, d.data(), d.size());
  guest_call(tamain_8007a7f4, {kInput, kPadData});
}

TEST_F(PadModuleTest, TheFirstDecodeAfterSetUpHasNoEdges) {
  guest_call(tamain_8007a754, {kInput});
  decode(0x41, 0x0030);
  EXPECT_EQ(lhu(kInput + kPadHeld), 0x0030u);
  EXPECT_EQ(lhu(kInput + kPadPressed), 0u);
  EXPECT_EQ(lhu(kInput + kPadReleased), 0u);
  // From 0x0030 to 0x0021, bit 0 is new and bit 4 is gone, while bit 5 stays held and gives no
  // edge.
  decode(0x41, 0x0021);
  EXPECT_EQ(lhu(kInput + kPadPressed), 0x0001u);
  EXPECT_EQ(lhu(kInput + kPadReleased), 0x0010u);
  // Unplugged for a frame: nothing held, and no edges on reconnection.
  guest_call(tamain_8007a7f4, {kInput, 0});
  EXPECT_EQ(lhu(kInput + kPadHeld), 0u);
  decode(0x41, 0x0021);
  EXPECT_EQ(lhu(kInput + kPadPressed), 0u);
  EXPECT_EQ(lhu(kInput + kPadReleased), 0u);
}

// The held frames at which a button held from frame 1 repeats.
std::vector<int> repeat_frames(uint8_t first, uint8_t period, int frames) {
  const uint8_t entry[4] = {first, period, 0, 0};
  // The default entry is planted before the set-up call, so that the set-up finds the values under
  // test.
  put_bytes(kRepeatDefault, entry, 4);
  guest_call(tamain_8007a754, {kInput});
  std::vector<int> at;
  for (int f = 1; f <= frames; ++f) {
    decode(0x41, 0x0008);
    if (lhu(kInput + kPadRepeat) & 0x0008) at.push_back(f);
  }
  return at;
}

TEST_F(PadModuleTest, AHeldButtonRepeatsAfterItsDelayThenEveryPeriod) {
  EXPECT_EQ(repeat_frames(20, 4, 30), (std::vector<int>{20, 24, 28}));
  // With a delay of 0 the first repeat comes after one whole period, at frame 4, and not at once.
  EXPECT_EQ(repeat_frames(0, 4, 13), (std::vector<int>{4, 8, 12}));
  // Releasing resets the counter: the next hold starts again at the delay.
  repeat_frames(3, 2, 4);
  // Without this release the count would go on from 4 held frames, and the next five would repeat
  // at 1, 3 and 5 (held frames 5, 7 and 9).
  decode(0x41, 0);
  std::vector<int> at;
  for (int f = 1; f <= 5; ++f) {
    decode(0x41, 0x0008);
    if (lhu(kInput + kPadRepeat) & 0x0008) at.push_back(f);
  }
  EXPECT_EQ(at, (std::vector<int>{3, 5}));
}

TEST_F(PadModuleTest, TypesThreeAndSixDecodeAsNoPadAndTypeTwoFoldsItsPressureBytes) {
  guest_call(tamain_8007a754, {kInput});
  for (uint8_t type : {0x31, 0x63, 0x12}) {
    // A normal pad is decoded first, so that the zeros checked next come from the unsupported type
    // and are not left over from before.
    decode(0x41, 0x0001);
    decode(type, 0x0001);
    EXPECT_EQ(lhu(kInput + kPadHeld), 0u) << int(type);
    EXPECT_EQ(lhu(kInput + kPadEdgeMask), 0u) << int(type);
  }
  decode(0x23, 0x0001, {0, 0, 103, 0});  // data +6
  EXPECT_EQ(lhu(kInput + kPadHeld) & 0x8000, 0u);
  // The pressure threshold is inclusive: 103 does not count as pressed, and 104 at data + 6 adds
  // bit 15 to the held word.
  decode(0x23, 0x0001, {0, 0, 104, 0});
  EXPECT_EQ(lhu(kInput + kPadHeld), 0x8001u);
  decode(0x23, 0x0000, {0, 104, 0, 255});  // data +5 and +7
  EXPECT_EQ(lhu(kInput + kPadHeld), 0x4400u);
}

}  // namespace

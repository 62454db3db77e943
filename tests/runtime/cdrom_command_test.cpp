// The CD-ROM controller's command side, driven through its registers as the
// game's CD library drives it: index, parameters, command, acknowledge.
#include "tests/kit/cdrom_test_kit.h"

#include "runtime/cdrom.h"

#include <gtest/gtest.h>

using namespace cdtest;
using Resp = std::vector<uint8_t>;

namespace {

constexpr uint64_t kFirst = 25000;
// A second response comes a quarter of its delay plus 1,000 cycles after
// the first one's acknowledge.
constexpr uint64_t after_ack(uint64_t delay) { return delay / 4 + 1000; }

struct CommandCase {
  const char* name;
  uint8_t cmd;
  Resp params;
  uint8_t code;
  Resp first;
  uint8_t second_code;  // 0: none
  Resp second;
  uint64_t second_delay;
};

// The standard disc: tracks at 0, 210 (INDEX 01) and 245; 340 sectors.
const CommandCase kCommands[] = {
    {"Getstat", 0x01, {}, 3, {0x02}, 0, {}, 0},
    {"Setloc", 0x02, {0x00, 0x02, 0x16}, 3, {0x02}, 0, {}, 0},
    {"Forward", 0x04, {}, 3, {0x02}, 0, {}, 0},
    {"Backward", 0x05, {}, 3, {0x02}, 0, {}, 0},
    {"MotorOn", 0x07, {}, 3, {0x02}, 2, {0x02}, 31000},
    {"Stop", 0x08, {}, 3, {0x02}, 2, {0x00}, 31000},
    {"Pause", 0x09, {}, 3, {0x02}, 2, {0x02}, 36000},
    {"Init", 0x0A, {}, 3, {0x02}, 2, {0x02}, 31000},
    {"Mute", 0x0B, {}, 3, {0x02}, 0, {}, 0},
    {"Demute", 0x0C, {}, 3, {0x02}, 0, {}, 0},
    {"Setfilter", 0x0D, {0x01, 0x02}, 3, {0x02}, 0, {}, 0},
    {"Setmode", 0x0E, {0x00}, 3, {0x02}, 0, {}, 0},
    {"Getparam", 0x0F, {}, 3, {0x02, 0x00, 0x00, 0x00, 0x00}, 0, {}, 0},
    {"GetlocL", 0x10, {}, 3, {0, 0, 0, 0, 0, 0, 0, 0}, 0, {}, 0},
    {"GetlocP", 0x11, {}, 3, {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}, 0, {}, 0},
    {"SetSession", 0x12, {}, 3, {0x02}, 2, {0x02}, 31000},
    {"GetTN", 0x13, {}, 3, {0x02, 0x01, 0x03}, 0, {}, 0},
    // 340 + 150 = 490 sectors = 0:06.40
    {"GetTD end", 0x14, {}, 3, {0x02, 0x00, 0x06}, 0, {}, 0},
    {"GetTD 0", 0x14, {0x00}, 3, {0x02, 0x00, 0x06}, 0, {}, 0},
    // track 3: 245 + 150 = 395 = 0:05.20
    {"GetTD 3", 0x14, {0x03}, 3, {0x02, 0x00, 0x05}, 0, {}, 0},
    {"SeekL", 0x15, {}, 3, {0x02}, 2, {0x02}, 31000},
    {"SeekP", 0x16, {}, 3, {0x02}, 2, {0x02}, 31000},
    {"Test 20", 0x19, {0x20}, 3, {0x94, 0x09, 0x19, 0xC0}, 0, {}, 0},
    {"Test other", 0x19, {0x04}, 3, {0x02}, 0, {}, 0},
    {"GetID", 0x1A, {}, 3, {0x02}, 2, {0x02, 0x00, 0x20, 0x00, 'R', 'A', 'V', 'U'}, 31000},
    {"Reset", 0x1C, {}, 3, {0x02}, 0, {}, 0},
    {"ReadTOC", 0x1E, {}, 3, {0x02}, 2, {0x02}, 121000},
    {"unknown 00", 0x00, {}, 5, {0x03, 0x40}, 0, {}, 0},
    {"unknown 17", 0x17, {}, 5, {0x03, 0x40}, 0, {}, 0},
    {"unknown 1D", 0x1D, {}, 5, {0x03, 0x40}, 0, {}, 0},
    {"unknown 50", 0x50, {}, 5, {0x03, 0x40}, 0, {}, 0},
};

class CdCommand : public CdromTest {};

TEST_F(CdCommand, EveryCommandAnswersWithItsBytesAndDelays) {
  for (const CommandCase& c : kCommands) {
    SCOPED_TRACE(c.name);
    cdrom_init();
    send(c.cmd, c.params);
    EXPECT_TRUE(status() & 0x80) << "busy while the command runs";
    Delivered d = next();
    EXPECT_EQ(d.code, c.code);
    EXPECT_EQ(d.bytes, c.first);
    EXPECT_EQ(d.at - sent_at, kFirst);
    EXPECT_TRUE(d.irq);
    EXPECT_FALSE(status() & 0x80) << "a delivered response ends busy";
    run_for(5000);
    uint64_t acked = now();
    ack();
    if (c.second_code == 0) {
      EXPECT_EQ(g_events[EV_CDROM_RESPONSE], kIdle) << "nothing more to deliver";
      continue;
    }
    Delivered s = next();
    EXPECT_EQ(s.code, c.second_code);
    EXPECT_EQ(s.bytes, c.second);
    EXPECT_EQ(s.at - acked, c.second_delay);
    ack();
  }
}

TEST_F(CdCommand, UnknownCommandIsLogged) {
  Delivered d = command(0x17);
  EXPECT_EQ(d.code, 5);
  EXPECT_EQ(last_log_line(), "unhandled cd command 17");
}

TEST_F(CdCommand, SecondResponseWaitsForTheAcknowledge) {
  send(0x07);  // MotorOn
  Delivered d = next();
  EXPECT_EQ(d.code, 3);
  run_for(50'000'000);  // however long the game takes, nothing else arrives
  EXPECT_EQ(reg_read(3, 1) & 7, 3);
  EXPECT_EQ(g_events[EV_CDROM_RESPONSE], kIdle);
  uint64_t acked = now();
  ack();
  EXPECT_EQ(g_events[EV_CDROM_RESPONSE], acked + 31000);  // not 120,000 after the command
  Delivered s = next();
  EXPECT_EQ(s.code, 2);
  EXPECT_EQ(s.at, acked + 31000);
}

TEST_F(CdCommand, AcknowledgeClearsOnlyTheWrittenBits) {
  send(0x0E, {0x55});  // Setmode
  Delivered d = next();
  ASSERT_EQ(d.code, 3);
  EXPECT_TRUE(status() & 0x08) << "the command took its parameter";
  send(0x01);  // Getstat, queued behind the held response
  EXPECT_EQ(g_events[EV_CDROM_RESPONSE], kIdle);
  sb(0x1F801802, 0x11);
  sb(0x1F801802, 0x22);
  EXPECT_FALSE(status() & 0x08);

  // 0x40 alone empties the parameter FIFO and keeps the flag.
  ack(0x40);
  EXPECT_TRUE(status() & 0x08) << "parameters emptied";
  EXPECT_EQ(reg_read(3, 1), 0xE3) << "flag kept";
  EXPECT_EQ(g_events[EV_CDROM_RESPONSE], kIdle);

  // Clearing bit 0 of flag 3 leaves 2: still held, nothing delivered.
  ack(0x01);
  EXPECT_EQ(reg_read(3, 1), 0xE2);
  EXPECT_EQ(g_events[EV_CDROM_RESPONSE], kIdle);

  // 0x07 clears it: the response FIFO empties and the Getstat is scheduled.
  uint64_t acked = now();
  ack(0x07);
  EXPECT_EQ(reg_read(3, 1), 0xE0);
  EXPECT_FALSE(status() & 0x20);
  EXPECT_EQ(lbu(0x1F801801), 0u) << "an empty response FIFO reads 0";
  EXPECT_EQ(g_events[EV_CDROM_RESPONSE], acked + kFirst / 4 + 1000);
  EXPECT_EQ(next().bytes, Resp{0x02});
}

TEST_F(CdCommand, AcknowledgeDropsWhatIsLeftOfTheResponse) {
  send(0x0F);  // Getparam: five bytes
  run_to(g_events[EV_CDROM_RESPONSE]);
  EXPECT_EQ(lbu(0x1F801801), 0x02u);  // one byte read, four left
  EXPECT_TRUE(status() & 0x20);
  ack();
  EXPECT_FALSE(status() & 0x20);
  EXPECT_EQ(command(0x01).bytes, Resp{0x02});
}

TEST_F(CdCommand, MaskedResponseIsDeliveredWithoutAnInterrupt) {
  reg_write(2, 1, 0x00);  // interrupt enable: nothing
  EXPECT_EQ(reg_read(3, 0), 0xE0);
  send(0x01);
  Delivered d = next();
  EXPECT_FALSE(d.irq);
  EXPECT_EQ(d.code, 3);
  EXPECT_EQ(d.bytes, Resp{0x02});
  ack();

  // The flag is a code, the enables bits: enable bit 0 lets INT3 (011)
  // through but not INT2 (010).
  reg_write(2, 1, 0xE1);  // only five bits kept
  EXPECT_EQ(reg_read(3, 0), 0xE1);
  send(0x07);  // MotorOn
  EXPECT_TRUE(next().irq);
  ack();
  Delivered s = next();
  EXPECT_EQ(s.code, 2);
  EXPECT_FALSE(s.irq);
  EXPECT_EQ(s.bytes, Resp{0x02});
}

TEST_F(CdCommand, InitialRegisters) {
  EXPECT_EQ(status(), 0x18) << "index 0, parameters empty and not full";
  EXPECT_EQ(reg_read(3, 0), 0xFF) << "all five enables set";
  EXPECT_EQ(reg_read(3, 2), 0xFF);
  EXPECT_EQ(reg_read(3, 1), 0xE0);
  EXPECT_EQ(reg_read(3, 3), 0xE0);
  sb(0x1F801800, 3);
  EXPECT_EQ(status() & 3, 3);
  sb(0x1F801800, 0);
  EXPECT_EQ(lbu(0x1F801802), 0u) << "an exhausted data FIFO reads 0";
}

TEST_F(CdCommand, ParameterFifoHoldsSixteen) {
  sb(0x1F801802, 0x44);
  for (int i = 1; i < 15; ++i) sb(0x1F801802, uint8_t(i));
  EXPECT_TRUE(status() & 0x10);
  sb(0x1F801802, 15);
  EXPECT_FALSE(status() & 0x10);
  sb(0x1F801802, 0x99);  // dropped
  // Setmode takes the first; the FIFO is left empty.
  send(0x0E);
  EXPECT_TRUE(status() & 0x08);
  next();
  ack();
  Delivered p = command(0x0F);
  EXPECT_EQ(p.bytes[1], 0x44);
}

TEST_F(CdCommand, SetfilterAndSetmodeShowInGetparam) {
  command(0x0D, {0x01, 0x02});
  command(0x0E, {0x48});
  EXPECT_EQ(command(0x0F).bytes, (Resp{0x02, 0x48, 0x00, 0x01, 0x02}));
  command(0x0A);  // Init clears the mode
  next();
  ack();
  EXPECT_EQ(command(0x0F).bytes, (Resp{0x02, 0x00, 0x00, 0x01, 0x02}));
}

struct PositionCase {
  Resp setloc;
  Resp getlocp;
};

TEST_F(CdCommand, SetlocAndSeekGiveBcdPositions) {
  const PositionCase cases[] = {
      // 00:02:00 is sector 0; 00:02:16 is sector 16
      {{0x00, 0x02, 0x00}, {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}},
      {{0x00, 0x02, 0x16}, {0x01, 0x01, 0x00, 0x00, 0x16, 0x00, 0x02, 0x16}},
      // below 2 seconds counts as sector 0
      {{0x00, 0x01, 0x74}, {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}},
      // sector 205, in track 2's pregap: still track 1, 205 sectors in
      {{0x00, 0x04, 0x55}, {0x01, 0x01, 0x00, 0x02, 0x55, 0x00, 0x04, 0x55}},
      // sector 215: track 2, 5 sectors after its INDEX 01
      {{0x00, 0x04, 0x65}, {0x02, 0x01, 0x00, 0x00, 0x05, 0x00, 0x04, 0x65}},
      // sector 4,650 = 1:02.00, past the disc: track 3
      {{0x01, 0x04, 0x00}, {0x03, 0x01, 0x00, 0x58, 0x55, 0x01, 0x04, 0x00}},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.setloc));
    command(0x02, c.setloc);
    command(0x15);  // SeekL
    EXPECT_EQ(next().code, 2);
    ack();
    EXPECT_EQ(command(0x11).bytes, c.getlocp);
  }
}

TEST_F(CdCommand, SeekTakesTheHeaderOfTheSectorBefore) {
  setloc(11);
  command(0x16);  // SeekP
  next();
  ack();
  // Sector 10: 00:02:10, mode 2, data submode
  EXPECT_EQ(command(0x10).bytes, (Resp{0x00, 0x02, 0x10, 0x02, 0x00, 0x00, 0x08, 0x00}));
}

TEST_F(CdCommand, StatusShowsReadingAndPlaying) {
  setloc(20);
  EXPECT_EQ(command(0x06).bytes, Resp{0x22}) << "ReadN answers once reading";
  EXPECT_EQ(command(0x01).bytes, Resp{0x22});
  command(0x0E, {0x80});  // double speed
  // Pause answers first with the flags as they were, then stopped.
  send(0x09);
  EXPECT_EQ(next().bytes, Resp{0x22});
  uint64_t acked = now();
  ack();
  Delivered s = next();
  EXPECT_EQ(s.code, 2);
  EXPECT_EQ(s.bytes, Resp{0x02});
  EXPECT_EQ(s.at - acked, 70000u / 4 + 1000);
  EXPECT_EQ(g_events[EV_CDROM_SECTOR], kIdle);
  ack();

  EXPECT_EQ(command(0x03, {0x02}).bytes, Resp{0x82}) << "Play answers once playing";
  send(0x08);  // Stop
  EXPECT_EQ(next().bytes, Resp{0x02});
  ack();
  EXPECT_EQ(next().bytes, Resp{0x00});
  ack();
  EXPECT_EQ(g_events[EV_CDROM_SECTOR], kIdle);
}

TEST_F(CdCommand, PlayStartsAtTheTrackOrTheSetlocPosition) {
  command(0x03, {0x02});
  EXPECT_EQ(command(0x11).bytes[0], 0x02);
  // Play without a track after a Setloc starts there.
  setloc(100);
  command(0x03);
  EXPECT_EQ(command(0x11).bytes, (Resp{0x01, 0x01, 0x00, 0x01, 0x25, 0x00, 0x03, 0x25}));
  // The Setloc is used once: a second Play stays where it is.
  command(0x09);
  next();
  ack();
  setloc(5);
  command(0x03, {0x03});  // a track wins over the Setloc, and clears it
  EXPECT_EQ(command(0x11).bytes[0], 0x03);
  command(0x03);
  EXPECT_EQ(command(0x11).bytes[0], 0x03);
}

TEST_F(CdCommand, VolumeRegistersTakeEffectOnApply) {
  // Left-to-right full, right-to-right off: the right output is the left input.
  reg_write(2, 3, 0x80);  // left to right
  reg_write(1, 3, 0x00);  // right to right
  reg_write(2, 2, 0x80);  // left to left
  reg_write(3, 2, 0x00);  // right to left
  command(0x03, {0x02});
  run_for(451584 + 10);
  ASSERT_GE(cdrom_audio_queued(), 4u);
  int16_t a[4];
  // Nothing applied yet: the defaults pass the channels unchanged.
  const std::vector<int16_t> src = samples_of(standard_disc().track2, kTrack2Start - kTrack2First, 1);
  cdrom_audio_mix(a, 1);
  EXPECT_EQ(a[0], src[0]);
  EXPECT_EQ(a[1], src[1]);
  reg_write(3, 3, 0x20);  // apply
  cdrom_audio_mix(a, 2);
  EXPECT_EQ(a[0], src[2]);
  EXPECT_EQ(a[1], src[2]);
  EXPECT_EQ(a[2], src[4]);
  EXPECT_EQ(a[3], src[4]);
}

}  // namespace

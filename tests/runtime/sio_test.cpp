#include "settings/config.h"
#include "host/input.h"
#include "host/host_headless.h"
#include "host/runtime_links.h"
#include "runtime/services.h"
#include "runtime/sio.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/port_kit.h"

#include <string>
#include <vector>

namespace {

// The five filters that can take the pad over, scripted: a filter told to
// take it writes its buttons (custom race: its active-high word; the others:
// the first button byte in the low byte, the second in the high byte), and
// every filter asked is recorded.
enum class PadFilter { CustomRace, FeTitle, OptionsPages, Garage, Collection };

struct FilterScript {
  bool takes[5] = {};
  uint16_t buttons[5] = {};
  bool circle_is_back = false;
  std::vector<PadFilter> calls;
};
FilterScript script;

void take(PadFilter f, uint16_t buttons) {
  script.takes[int(f)] = true;
  script.buttons[int(f)] = buttons;
}

template <PadFilter F>
bool scripted(uint8_t& lo, uint8_t& hi) {
  script.calls.push_back(F);
  if (!script.takes[int(F)]) return false;
  lo = uint8_t(script.buttons[int(F)]);
  hi = uint8_t(script.buttons[int(F)] >> 8);
  return true;
}

bool scripted_race(uint16_t& buttons) {
  script.calls.push_back(PadFilter::CustomRace);
  int i = int(PadFilter::CustomRace);
  buttons = script.takes[i] ? script.buttons[i] : 0;
  return script.takes[i];
}

// The host's services, with the filters scripted.
void connect_scripted_filters() {
  script = FilterScript();
  g_rt_services = host_runtime_services();
  g_rt_services.custom_race_pad = scripted_race;
  g_rt_services.title_pad = scripted<PadFilter::FeTitle>;
  g_rt_services.options_pages_pad = scripted<PadFilter::OptionsPages>;
  g_rt_services.garage_pad = scripted<PadFilter::Garage>;
  g_rt_services.collection_pad = scripted<PadFilter::Collection>;
  g_rt_services.circle_is_back = [] { return script.circle_is_back; };
}

constexpr uint32_t kData = 0x1F801040, kStat = 0x1F801044, kMode = 0x1F801048,
                   kCtrl = 0x1F80104A, kBaud = 0x1F80104E;

struct Answer {
  std::vector<uint8_t> bytes;
  std::vector<bool> acked;
};

class SioTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    set_report({0x00, 0x41, 0xFF, 0xFF});
    connect_scripted_filters();
  }
  void TearDown() override {
    headless_set_pad(0, nullptr, 0);
    g_rt_services = runtime_default_services();
    g_original_game = 0;
  }

  void set_report(std::vector<uint8_t> r) { headless_set_pad(0, r.data(), int(r.size())); }

  // Runs the clock to the port's next event.
  void step() {
    ASSERT_NE(g_events[EV_SIO], kIdle);
    g_cpu.cycles = g_events[EV_SIO];
    rt_event(&g_cpu);
  }

  // Sends the bytes one by one on a selected port, as the game's library does.
  Answer exchange(std::vector<uint8_t> bytes, uint16_t ctrl = 0x1003) {
    sh(kCtrl, ctrl);
    Answer a;
    for (uint8_t b : bytes) {
      sb(kData, b);
      step();
      a.bytes.push_back(uint8_t(lbu(kData)));
      bool ack = false;
      if (g_events[EV_SIO] != kIdle) {
        step();
        ack = lhu(kStat) & 0x80;
      }
      a.acked.push_back(ack);
    }
    sh(kCtrl, 0);  // deselect
    return a;
  }
};

TEST_F(SioTest, DigitalReadAcknowledgesAllButTheLastByte) {
  set_report({0x00, 0x41, 0xFE, 0xBF});
  Answer a = exchange({0x01, 0x42, 0x00, 0x00, 0x00});
  EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0x41, 0x5A, 0xFE, 0xBF}));
  EXPECT_EQ(a.acked, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(SioTest, AnalogReportGivesNineBytesWithSticks) {
  set_report({0x00, 0x73, 0xF7, 0xFF, 0x10, 0x20, 0x30, 0x40});
  Answer a = exchange({0x01, 0x42, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0x73, 0x5A, 0xF7, 0xFF, 0x10, 0x20, 0x30, 0x40}));
  EXPECT_TRUE(a.acked[7]);
  EXPECT_FALSE(a.acked[8]);
}

TEST_F(SioTest, ShortReportMeansReleasedButtonsAndCentredSticks) {
  set_report({0x00, 0x73, 0x00});  // says analog, but too short for buttons or sticks
  Answer a = exchange({0x01, 0x42, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0x73, 0x5A, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80}));
}

TEST_F(SioTest, ExchangeMustStartWithOne) {
  Answer a = exchange({0x81, 0x42, 0x00});
  EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(a.acked, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(exchange({0x01, 0x42, 0, 0, 0}).bytes[1], 0x41);  // the pad is unchanged
}

TEST_F(SioTest, SecondPortHasNothingConnected) {
  Answer a = exchange({0x01, 0x42, 0x00, 0x00, 0x00}, 0x3003);
  EXPECT_EQ(a.bytes, (std::vector<uint8_t>(5, 0xFF)));
  EXPECT_EQ(a.acked, (std::vector<bool>(5, false)));
}

TEST_F(SioTest, ConfigurationModeLocksAnalog) {
  exchange({0x01, 0x43, 0x00, 0x01, 0x00});  // enter configuration mode
  Answer a = exchange({0x01, 0x42, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(a.bytes[1], 0xF3);
  Answer c = exchange({0x01, 0x43, 0x00, 0x00, 0x00, 0, 0, 0, 0}, 0x1003);
  EXPECT_EQ(c.bytes, (std::vector<uint8_t>{0xFF, 0xF3, 0x5A, 0, 0, 0, 0, 0, 0}));  // and left it

  exchange({0x01, 0x43, 0x00, 0x01, 0x00});
  exchange({0x01, 0x44, 0x00, 0x01, 0x03, 0, 0, 0, 0});  // analog, locked
  exchange({0x01, 0x43, 0x00, 0x00, 0, 0, 0, 0, 0});
  Answer r = exchange({0x01, 0x42, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(r.bytes[1], 0x73);  // the digital host report no longer decides
  EXPECT_EQ(r.bytes.size(), 9u);
  Answer s = exchange({0x01, 0x45, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(s.bytes, (std::vector<uint8_t>{0xFF, 0x73, 0x5A, 0x01, 0x02, 0x01, 0x02, 0x01, 0x00}));
}

TEST_F(SioTest, AnswersThatDependOnTheFourthByte) {
  exchange({0x01, 0x43, 0x00, 0x01, 0x00});
  struct Case {
    uint8_t cmd, byte;
    std::vector<uint8_t> tail;
  };
  const Case cases[] = {
      {0x4C, 0x01, {0, 0, 0, 7, 0, 0}},
      {0x4C, 0x00, {0, 0, 0, 4, 0, 0}},
      {0x47, 0x00, {0x00, 0x00, 0x02, 0x00, 0x01, 0x00}},
      {0x46, 0x01, {0x00, 0x00, 0x01, 0x01, 0x01, 0x14}},
      {0x46, 0x00, {0x00, 0x00, 0x01, 0x02, 0x00, 0x0A}},
  };
  for (const Case& c : cases) {
    Answer a = exchange({0x01, c.cmd, 0x00, c.byte, 0, 0, 0, 0, 0});
    EXPECT_EQ(std::vector<uint8_t>(a.bytes.begin() + 3, a.bytes.end()), c.tail) << std::hex << int(c.cmd);
  }
}

// The configuration commands the port only acknowledges: the header, then
// zeros whatever the game sends, and the pad's mode stays as it was.
TEST_F(SioTest, CommandsAnsweredWithZeros) {
  const std::vector<uint8_t> payload = {0x00, 0x01, 0x03, 0x01, 0x01, 0x01, 0x01};
  for (bool config : {false, true}) {
    if (config) exchange({0x01, 0x43, 0x00, 0x01, 0x00});
    uint8_t id = config ? 0xF3 : 0x41;
    size_t len = config ? 9 : 5;
    for (uint8_t cmd : {0x48, 0x49, 0x4A, 0x4B, 0x4E, 0x4F}) {
      SCOPED_TRACE(testing::Message() << std::hex << int(cmd) << (config ? " config" : " digital"));
      std::vector<uint8_t> bytes = {0x01, cmd};
      bytes.insert(bytes.end(), payload.begin(), payload.end());
      bytes.resize(len);
      Answer a = exchange(bytes);
      std::vector<uint8_t> want(len, 0);
      want[0] = 0xFF, want[1] = id, want[2] = 0x5A;
      EXPECT_EQ(a.bytes, want);
      std::vector<bool> acked(len, true);
      acked.back() = false;
      EXPECT_EQ(a.acked, acked);
      EXPECT_EQ(exchange({0x01, 0x45, 0, 0, 0, 0, 0, 0, 0}).bytes[1], id);
    }
  }
}

TEST_F(SioTest, UnknownCommandEndsAfterThreeBytes) {
  Answer a = exchange({0x01, 0x30, 0x00});
  EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0x41, 0x5A}));
  EXPECT_EQ(a.acked, (std::vector<bool>{true, true, false}));
}

TEST_F(SioTest, MotorsFollowTheMapAndAreReportedOncePerChange) {
  set_report({0x00, 0x73, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80});
  exchange({0x01, 0x43, 0x00, 0x01, 0, 0, 0, 0, 0});
  Answer m = exchange({0x01, 0x4D, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(m.bytes, (std::vector<uint8_t>{0xFF, 0xF3, 0x5A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  exchange({0x01, 0x43, 0x00, 0x00, 0, 0, 0, 0, 0});
  Answer mm = exchange({0x01, 0x4D, 0x00, 0, 0, 0, 0, 0, 0});  // outside configuration: map kept
  EXPECT_EQ(mm.bytes, (std::vector<uint8_t>{0xFF, 0x73, 0x5A, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));

  g_motor_strong = g_motor_weak = -1;
  exchange({0x01, 0x42, 0x00, 0x01, 0x80, 0, 0, 0, 0});
  EXPECT_EQ(g_motor_weak, 1.0f);
  EXPECT_FLOAT_EQ(g_motor_strong, 128.0f / 255.0f);
  g_motor_strong = g_motor_weak = -1;
  exchange({0x01, 0x42, 0x00, 0x01, 0x80, 0, 0, 0, 0});
  EXPECT_EQ(g_motor_weak, -1.0f);  // unchanged pair: the host is not told again
  exchange({0x01, 0x42, 0x00, 0x00, 0x00, 0, 0, 0, 0});
  EXPECT_EQ(g_motor_weak, 0.0f);
  EXPECT_EQ(g_motor_strong, 0.0f);
}

TEST_F(SioTest, TransferTime) {
  struct Case {
    uint16_t baud, mode;
    uint64_t cycles;
  };
  const Case cases[] = {{0x88, 0x000D, 544}, {0x22, 0x000D, 136}, {0, 0x000D, 544},
                        {0x88, 0x000E, 8704}, {0x88, 0x000F, 34816}, {1, 0x000D, 64}};
  for (const Case& c : cases) {
    sh(kBaud, c.baud);
    sh(kMode, c.mode);
    sh(kCtrl, 0x1003);
    uint64_t t0 = g_cpu.cycles;
    sb(kData, 0x01);
    EXPECT_EQ(g_events[EV_SIO] - t0, c.cycles) << c.baud << " " << c.mode;
    EXPECT_EQ(lhu(kStat) & 0x5, 0u);  // in transit
    step();
    EXPECT_EQ(lhu(kStat) & 0x7, 0x7u);  // done, a byte waiting
    sh(kCtrl, 0x40);
  }
  EXPECT_EQ(lhu(kMode), 0u);  // reset
}

TEST_F(SioTest, AcknowledgeRaisesTheInterruptUntilCleared) {
  sh(kCtrl, 0x1003);
  sb(kData, 0x01);
  step();
  EXPECT_FALSE(lhu(kStat) & 0x80);
  step();
  EXPECT_EQ(lhu(kStat) & 0x280, 0x280u);
  EXPECT_TRUE(i_stat & (1u << IRQ_SIO));
  sh(kCtrl, 0x1013);  // acknowledge the port's flag
  EXPECT_EQ(lhu(kStat) & 0x280, 0x080u);
  EXPECT_EQ(lhu(kCtrl), 0x1003u);  // bit 4 is not stored
  sb(kData, 0x42);  // every byte sent drops the line
  EXPECT_FALSE(lhu(kStat) & 0x80);

  // Without bit 12 the acknowledge raises nothing.
  sh(kCtrl, 0x40);
  irq_write(0, 0);
  sh(kCtrl, 0x0003);
  sb(kData, 0x01);
  step();
  step();
  EXPECT_TRUE(lhu(kStat) & 0x80);
  EXPECT_FALSE(lhu(kStat) & 0x200);
  EXPECT_FALSE(i_stat & (1u << IRQ_SIO));
}

TEST_F(SioTest, ReceiveQueueHoldsEightBytes) {
  sh(kCtrl, 0x0001);  // not selected: every byte answers 0xFF
  for (int i = 0; i < 10; ++i) {
    sb(kData, 0x00);
    step();
  }
  int n = 0;
  while (lhu(kStat) & 0x2) {
    EXPECT_EQ(lbu(kData), 0xFFu);
    ++n;
  }
  EXPECT_EQ(n, 8);
  EXPECT_EQ(lbu(kData), 0xFFu);  // empty
}

// The pad filters in their order, gated by the preservation mode and the
// report's length: the first that takes the buttons ends the chain, and the
// circle becomes a triangle only when none took them.
TEST_F(SioTest, PadFiltersInOrderWithTheirGates) {
  constexpr int kNone = -1, kRace = int(PadFilter::CustomRace), kTitle = int(PadFilter::FeTitle),
                kPages = int(PadFilter::OptionsPages), kGarage = int(PadFilter::Garage),
                kCollection = int(PadFilter::Collection);
  struct Case {
    const char* what;
    int mode;
    std::vector<uint8_t> report;
    int taker;
    uint16_t buttons;
    bool circle_is_back;
    std::string asked;  // R custom race, T title, O settings pages, G garage, C collection
    uint8_t lo, hi;
  };
  const std::vector<uint8_t> plain = {0x00, 0x41, 0xFE, 0xFF}, circle = {0x00, 0x41, 0xFE, 0xDF},
                             short_report = {0x00, 0x41, 0xFE};
  const Case cases[] = {
      {"enhanced asks all five", 0, plain, kNone, 0, false, "RTOGC", 0xFE, 0xFF},
      {"Preservation asks the screens only", 1, plain, kNone, 0, false, "TO", 0xFE, 0xFF},
      {"Preservation+ likewise", 2, plain, kNone, 0, false, "TO", 0xFE, 0xFF},
      {"custom race word, inverted", 0, plain, kRace, 0x2008, true, "R", 0xF7, 0xDF},
      {"title screen", 0, plain, kTitle, 0x3412, false, "RT", 0x12, 0x34},
      {"settings pages", 0, plain, kPages, 0x5634, false, "RTO", 0x34, 0x56},
      {"garage", 0, plain, kGarage, 0xFFFF, false, "RTOG", 0xFF, 0xFF},
      {"collection", 0, plain, kCollection, 0xFFFF, false, "RTOGC", 0xFF, 0xFF},
      {"Preservation asks no garage", 1, plain, kGarage, 0xFFFF, false, "TO", 0xFE, 0xFF},
      {"nor the custom race", 1, plain, kRace, 0x0010, false, "TO", 0xFE, 0xFF},
      {"short report: custom race only", 0, short_report, kNone, 0, true, "R", 0xFF, 0xFF},
      {"short report, custom race", 0, short_report, kRace, 0x0001, false, "R", 0xFE, 0xFF},
      {"circle as back", 0, circle, kNone, 0, true, "RTOGC", 0xFE, 0xEF},
      {"circle as back in Preservation", 1, circle, kNone, 0, true, "TO", 0xFE, 0xEF},
      {"a taken circle stays", 0, plain, kTitle, 0xDFFE, true, "RT", 0xFE, 0xDF},
      {"circle elsewhere", 0, circle, kNone, 0, false, "RTOGC", 0xFE, 0xDF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = FilterScript();
    if (c.taker != kNone) take(PadFilter(c.taker), c.buttons);
    script.circle_is_back = c.circle_is_back;
    g_original_game = c.mode;
    set_report(c.report);
    Answer a = exchange({0x01, 0x42, 0x00, 0x00, 0x00});
    std::string asked;
    for (PadFilter f : script.calls) asked += "RTOGC"[int(f)];
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0x41, 0x5A, c.lo, c.hi}));
  }
}

// The custom race's word stands for a 4-byte report: an analog pad keeps its
// id but its sticks read centred.
TEST_F(SioTest, CustomRaceButtonsCentreTheSticks) {
  take(PadFilter::CustomRace, 0x4000);
  set_report({0x00, 0x73, 0xFF, 0xFF, 0x10, 0x20, 0x30, 0x40});
  Answer a = exchange({0x01, 0x42, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0x73, 0x5A, 0xFF, 0xBF, 0x80, 0x80, 0x80, 0x80}));
}

// A device of the test's own in either port, answering the controller
// library's read exchange (01 42 00 00 00) byte by byte.
TEST_F(SioTest, ScriptedDeviceInTheSecondPortAnswersTheReadExchange) {
  ScriptedPort dev(1);
  dev.script({0xFF, 0x41, 0x5A, 0x12, 0x34});
  Answer a = exchange({0x01, 0x42, 0x00, 0x00, 0x00}, 0x3003);
  EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0x41, 0x5A, 0x12, 0x34}));
  EXPECT_EQ(a.acked, (std::vector<bool>{true, true, true, true, false}));
  ASSERT_EQ(dev.received().size(), 1u);
  EXPECT_EQ(dev.received()[0], (std::vector<uint8_t>{0x01, 0x42, 0x00, 0x00, 0x00}));
  set_report({0x00, 0x41, 0xFE, 0xBF});
  EXPECT_EQ(exchange({0x01, 0x42, 0, 0, 0}).bytes,
            (std::vector<uint8_t>{0xFF, 0x41, 0x5A, 0xFE, 0xBF}));  // the pad still in port 1
  EXPECT_EQ(dev.received().size(), 1u);
}

TEST_F(SioTest, ScriptedDeviceTakesThePadsPlaceUntilItGoes) {
  {
    ScriptedPort dev(0);
    dev.script({0xFF, 0x73, 0x5A});  // a short answer: the rest is nothing connected
    Answer a = exchange({0x01, 0x42, 0x00, 0x00, 0x00});
    EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0x73, 0x5A, 0xFF, 0xFF}));
    EXPECT_EQ(a.acked, (std::vector<bool>{true, true, false, false, false}));
    // No script left: every byte of the next exchange answers 0xFF unacknowledged.
    Answer b = exchange({0x01, 0x42, 0x00});
    EXPECT_EQ(b.bytes, (std::vector<uint8_t>(3, 0xFF)));
    EXPECT_EQ(b.acked, (std::vector<bool>(3, false)));
  }
  EXPECT_EQ(exchange({0x01, 0x42, 0, 0, 0}).bytes[1], 0x41);
  ScriptedPort dev(0);
  guest_reset();  // puts the pad back
  EXPECT_EQ(sio_device(0) == &dev, false);
  EXPECT_EQ(exchange({0x01, 0x42, 0, 0, 0}).bytes[1], 0x41);
  EXPECT_TRUE(dev.received().empty());
}

TEST_F(SioTest, DeselectingEndsTheDevicesExchange) {
  ScriptedPort dev(1);
  dev.script({0xFF, 0x41, 0x5A, 0x00, 0x00});
  dev.script({0xFF, 0x23, 0x5A});
  Answer a = exchange({0x01, 0x42}, 0x3003);  // deselected after two bytes
  EXPECT_EQ(a.bytes, (std::vector<uint8_t>{0xFF, 0x41}));
  Answer b = exchange({0x01, 0x42, 0x00}, 0x3003);
  EXPECT_EQ(b.bytes, (std::vector<uint8_t>{0xFF, 0x23, 0x5A}));
  EXPECT_EQ(b.acked, (std::vector<bool>{true, true, false}));
  ASSERT_EQ(dev.received().size(), 2u);
  EXPECT_EQ(dev.received()[0], (std::vector<uint8_t>{0x01, 0x42}));
}

}  // namespace

#include "tests/game/tamain/course/ai_kit.h"

#include "ai_kit.routines.h"
#include "runtime/mem.h"

#include <cstring>
#include <memory>

namespace ai_test {

namespace {

constexpr uint32_t kPreferences = 0x80093d14, kPreferenceBytes = 24, kPreferenceLines = 6, kKinds = 6;
constexpr uint32_t kLineSlot = 8, kObjLine = 1912;

uint32_t preferred_line(uint32_t kind) {
  if (kind > kKinds) kind = 0;
  for (uint32_t i = 0; i < kPreferenceLines; ++i) {
    const uint32_t r = lw(kPreferences + kPreferenceBytes * kind + 4 * i);
    if (lw(lw(0x800bf54c) + kLineSlot + 4 * r) != 0) return r;
  }
  return 0xFFFFFFFF;
}

struct Routine {
  uint32_t address;
  NativeFn fn;
};

const Routine kRoutines[] = {
    {0x8005412c, tamain_8005412c}, {0x80054684, tamain_80054684}, {0x80053ca0, tamain_80053ca0},
    {0x800548b8, tamain_800548b8}, {0x80054a60, tamain_80054a60}, {0x80053018, tamain_80053018},
    {0x80055bd4, tamain_80055bd4}, {0x80055d18, tamain_80055d18}, {0x80055b6c, tamain_80055b6c},
    {0x80055748, tamain_80055748}, {0x800558f0, tamain_800558f0}, {0x80055a2c, tamain_80055a2c},
    {0x8005769c, tamain_8005769c}, {0x8005f298, tamain_8005f298}, {0x80056fa4, tamain_80056fa4},
    {0x80057148, tamain_80057148},
};

CallResult call_with(NativeFn fn, const AiCase& c) {
  const uint32_t* a = c.args;
  switch (c.nargs) {
    case 1: return guest_call(fn, {a[0]});
    case 2: return guest_call(fn, {a[0], a[1]});
    case 3: return guest_call(fn, {a[0], a[1], a[2]});
    case 4: return guest_call(fn, {a[0], a[1], a[2], a[3]});
    default: return guest_call(fn, {a[0], a[1], a[2], a[3], a[4]});
  }
}

}  // namespace

void plant_ai_image() {
  for (const AiWord& w : kAiImage) sw(w.at, w.value);
}

void plant_ai_tables() {
  for (const AiWord& w : kAiImage) {
    const bool cases = (w.at >= 0x8008df88 && w.at < 0x8008dfc4) || (w.at >= 0x80093cc8 && w.at < 0x80093ce8);
    const bool preferences = w.at >= kPreferences && w.at < kPreferences + kPreferenceBytes * (kKinds + 1);
    if (cases || preferences) sw(w.at, w.value);
  }
}

void poke(const AiPoke& p) {
  if (p.size == 1) {
    sb(p.at, p.value);
  } else if (p.size == 2) {
    sh(p.at, p.value);
  } else {
    sw(p.at, p.value);
  }
}

uint32_t peek(uint32_t at, uint8_t size) { return size == 1 ? lbu(at) : size == 2 ? lhu(at) : lw(at); }

LinePreference::LinePreference()
    : standin_(TA_SLOT(tamain_80053ab8), [](CPU* cpu) { cpu->v0() = preferred_line(cpu->a0()); }) {}

LineSetter::LineSetter()
    : standin_(TA_SLOT(tamain_80054dc8), [](CPU* cpu) {
        sb(cpu->a0() + kObjLine, cpu->a1());
        CALL_RA(tamain_800548b8, kCallRa, cpu->a0());
      }) {}

Recorder::Recorder(NativeFn& slot, uint32_t block, int n)
    : standin_(slot, [block, n](CPU* cpu) {
        sw(block, lw(block) + 1);
        for (int i = 0; i < n; ++i) sw(block + 4 + 4 * uint32_t(i), i < 4 ? cpu->r[4 + i] : arg<4>(cpu));
      }) {}

DriveStandIns::DriveStandIns()
    : target_(TA_SLOT(tamain_80055bd4),
              [](CPU* cpu) {
                sw(cpu->a2(), lw(kTargetIn));
                sw(cpu->a3(), lw(kTargetIn + 4));
                cpu->v0() = cpu->a1();
              }),
      brake_(TA_SLOT(tamain_80054a60)) {}

NativeFn routine_at(uint32_t address) {
  for (const Routine& r : kRoutines) {
    if (r.address == address) return r.fn;
  }
  return nullptr;
}

const AiCase& model_case(const std::string& name) {
  for (const AiCase& c : kAiCases) {
    if (name == c.name) return c;
  }
  ADD_FAILURE() << "no model case " << name;
  return kAiCases[0];
}

void plant_case(const AiCase& c) {
  plant_ai_image();
  for (uint32_t i = 0; i < c.npokes; ++i) poke(kAiPokes[c.pokes + i]);
}

size_t AiTest::run_group(const std::string& group) {
  plant_ai_image();
  if (group == "licence") course_test::parse_course(course_test::kOpenCourse);
  LinePreference preference;
  LineSetter setter;
  std::unique_ptr<DriveStandIns> drive;
  if (group == "drive") drive = std::make_unique<DriveStandIns>();
  std::unique_ptr<Recorder> lap, split, state;
  if (group == "timing") {
    lap = std::make_unique<Recorder>(TA_SLOT(tamain_8002de80), kRecLap, 4);
    split = std::make_unique<Recorder>(TA_SLOT(tamain_8002dd64), kRecSplit, 3);
  }
  if (group == "licence") state = std::make_unique<Recorder>(TA_SLOT(tamain_80054de8), kRecSetter, 2);
  std::vector<uint8_t> ram(g_ram, g_ram + kRamSize), scratch(g_scratch, g_scratch + kScratchSize);
  size_t run = 0;
  for (const AiCase& c : kAiCases) {
    if (group != c.group) continue;
    SCOPED_TRACE(testing::Message() << c.group << ": " << c.name);
    std::memcpy(g_ram, ram.data(), kRamSize);
    std::memcpy(g_scratch, scratch.data(), kScratchSize);
    for (uint32_t i = 0; i < c.npokes; ++i) poke(kAiPokes[c.pokes + i]);
    const NativeFn fn = routine_at(c.routine);
    EXPECT_NE(fn, nullptr) << std::hex << c.routine;
    if (fn == nullptr) continue;
    const CallResult r = call_with(fn, c);
    if (c.check_v0) {
      EXPECT_EQ(r.v0, c.v0);
    }
    for (uint32_t i = 0; i < c.nchecks; ++i) {
      const AiPoke& w = kAiChecks[c.checks + i];
      EXPECT_EQ(peek(w.at, w.size), w.value) << std::hex << "at " << w.at;
    }
    ++run;
  }
  return run;
}

}  // namespace ai_test

// The page pointer and the map input: the glide, the snap to the nearest
// item, the move by direction against page_layout_model.py's scores and
// hand-worked ones, the bump, the direction codes, the pointer sprite's
// pulse, and the map input's lock-out, controllers, list choice and the
// precedence of its pad messages. Direction tables, vectors and the
// pointer's sprite entry are synthetic.
#include "frontend/fe_screen.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/screens/navigation.h"
#include "page_pointer_test.routines.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamenu/page_draw_kit.h"

#include <array>
#include <utility>
#include <vector>

namespace {

#include "tests/game/tamenu/pages/page_layout_vectors.inc"

constexpr uint32_t kItemsAt = 0x80128000;   // a PageItemList of the tests'
constexpr uint32_t kHandler = 0x80003000;   // the screen handler, planted
constexpr uint32_t kRecord = 0x80129000;    // a PadRecord

// Direction codes: 0 none, 1 up, 2 right, 3 down, 4 left, 5 on to table B,
// 6 up-right; table B gives 7 for the first shoulder button.
constexpr uint32_t kRight = 2, kUp = 1;

struct Move {
  int32_t x, y;
};

class PagePointerTest : public PageDrawTest {
 protected:
  void SetUp() override {
    PageDrawTest::SetUp();
    sw(kPointerGlide, 0);
    const int16_t vectors[][2] = {{0, 0},     {0, -4096}, {4096, 0}, {0, 4096},
                                  {-4096, 0}, {0, 0},     {2896, -2896}, {0, -4096}};
    for (uint32_t i = 0; i < 8; ++i) {
      sh(kDirectionVectors + 4 * i, uint16_t(vectors[i][0]));
      sh(kDirectionVectors + 4 * i + 2, uint16_t(vectors[i][1]));
    }
    // Table A: up 1, down 2, left 4, right 8; up and right together 6;
    // nothing 5 (on to table B). Table B: the first shoulder button 7.
    for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesA + n, 0);
    sb(kDirectionCodesA + 0, 5);
    sb(kDirectionCodesA + 1, 1);
    sb(kDirectionCodesA + 2, 3);
    sb(kDirectionCodesA + 4, 4);
    sb(kDirectionCodesA + 8, 2);
    sb(kDirectionCodesA + 9, 6);
    for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesB + n, 5);
    sb(kDirectionCodesB + 1, 7);
    sb(kMapLockOut, 0);
    sb(kListActive, 0);
    sw(kScreenRecord + kScreenHandler, kHandler);
    plant(kHandler, [](CPU* cpu) {
      messages().push_back({lw(cpu->a0() + kInputKind), lw(cpu->a0() + kInputSlot),
                            lw(cpu->a0() + kPadButtons)});
    });
    messages().clear();
    for (uint32_t i = 0; i < 80; i += 4) sw(kRecord + i, 0);
  }
  struct Message {
    uint32_t kind, slot, buttons;
    bool operator==(const Message&) const = default;
  };
  static std::vector<Message>& messages() {
    static std::vector<Message> m;
    return m;
  }
  // Installs the items (x, y, w, h) as the pointer's list.
  static void items(const std::vector<std::array<uint16_t, 4>>& list) {
    sw(kItemsAt, uint32_t(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
      for (uint32_t k = 0; k < 4; ++k) sh(kItemsAt + 4 + 8 * uint32_t(i) + 2 * k, list[i][k]);
    guest_call(tamenu_80023a70, {kItemsAt});
  }
  static void at(int32_t x, int32_t y) {
    sw(kPointerX, uint32_t(x));
    sw(kPointerY, uint32_t(y));
  }
  static Move pointer() { return {int32_t(lw(kPointerX)), int32_t(lw(kPointerY))}; }
  static void pad(uint16_t held, uint16_t pressed, uint16_t released = 0, uint16_t repeat = 0) {
    sh(kRecord + 2, held);
    sh(kRecord + 4, pressed);
    sh(kRecord + 6, released);
    sh(kRecord + 8, repeat);
  }
};

TEST_F(PagePointerTest, TheGlideCoversAThirdOfTheWayAndTheFlagClearsAFrameAfterLanding) {
  at(100, 100);
  sw(kPointerTargetX, 160);
  sw(kPointerTargetY, 40);
  sw(kPointerGlide, 1);
  std::vector<std::pair<int32_t, int32_t>> seen;
  std::vector<uint32_t> flags;
  for (int i = 0; i < 20 && lw(kPointerGlide) != 0; ++i) {
    guest_call(tamenu_800108f8);
    seen.push_back({pointer().x, pointer().y});
    flags.push_back(lw(kPointerGlide));
  }
  // (160 + 200) / 3 = 120, (40 + 200) / 3 = 80; then 133, 66; 142, 57; 148, 51
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::make_pair(120, 80));
  EXPECT_EQ(seen[1], std::make_pair(133, 66));
  EXPECT_EQ(seen[2], std::make_pair(142, 57));
  EXPECT_EQ(seen[3], std::make_pair(148, 51));
  // On the target with the flag still set, then one more step clears it.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], std::make_pair(160, 40));
  EXPECT_EQ(flags[flags.size() - 2], 1u);
  EXPECT_EQ(flags.back(), 0u);
}

TEST_F(PagePointerTest, TheGlideMatchesTheModel) {
  for (const GlideCase& c : kGlideCases) {
    at(c.x, c.y);
    sw(kPointerTargetX, uint32_t(c.tx));
    sw(kPointerTargetY, uint32_t(c.ty));
    sw(kPointerGlide, 1);
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (size_t i = 0; i < c.steps.size() + 2 && lw(kPointerGlide) != 0; ++i) {
      guest_call(tamenu_800108f8);
      seen.push_back({pointer().x, pointer().y});
    }
    EXPECT_EQ(seen, c.steps) << c.x << "," << c.y << " to " << c.tx << "," << c.ty;
  }
}

TEST_F(PagePointerTest, TheSnapTakesTheNearestCentreAndTiesGoToTheLowerIndex) {
  // Centres 10 left and 10 right of (320, 240): (310, 240) and (330, 240).
  items({{330, 230, 0, 20}, {300, 230, 20, 20}, {320, 100, 20, 20}});
  sw(kPointerGlide, 1);
  EXPECT_EQ(guest_call(tamenu_80010818, {320, 240}).v0, 0u);
  EXPECT_EQ(lw(kPointerCurrent), 0u);
  EXPECT_EQ(pointer().x, 330);
  EXPECT_EQ(pointer().y, 240);
  EXPECT_EQ(lw(kPointerTargetX), 330u);
  EXPECT_EQ(lw(kPointerGlide), 0u);
}

TEST_F(PagePointerTest, TheSnapOfAnEmptyListChangesNothing) {
  items({});
  at(5, 6);
  sw(kPointerCurrent, 3);
  EXPECT_EQ(guest_call(tamenu_80010818, {320, 240}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(pointer().x, 5);
  EXPECT_EQ(lw(kPointerCurrent), 3u);
}

TEST_F(PagePointerTest, AnItemStraightAheadBeatsANearerOneOffToTheSide) {
  // Pointer at (100, 240) on item 0; item 1 centred 200 right (dot 4,096:
  // 4,096 x (16,777,216 / 200 = 83,886) >> 12 = 83,886); item 2 centred
  // 106 right, 106 up (length 149, ux = 434,176 / 149 = 2,913, dot 2,913,
  // 2,913^2 >> 12 = 2,071, 2,071 x 112,598 >> 12 = 56,931).
  items({{90, 230, 20, 20}, {290, 230, 20, 20}, {196, 124, 20, 20}});
  at(100, 240);
  EXPECT_EQ(guest_call(tamenu_800109f4, {kRight}).v0, 1u);
  EXPECT_EQ(lw(kPointerCurrent), 1u);
  EXPECT_EQ(lw(kPointerTargetX), 300u);
  EXPECT_EQ(lw(kPointerGlide), 1u);
  EXPECT_EQ(pointer().x, 100);  // the glide moves it, not the choice
  // At 71 right and 71 up (length 100, ux 2,908, 2,908^2 >> 12 = 2,064)
  // it scores 2,064 x 167,772 >> 12 = 84,541 and wins.
  items({{90, 230, 20, 20}, {290, 230, 20, 20}, {161, 159, 20, 20}});
  at(100, 240);
  EXPECT_EQ(guest_call(tamenu_800109f4, {kRight}).v0, 2u);
}

TEST_F(PagePointerTest, TheMoveMatchesTheModelsScores) {
  for (const MoveCase& c : kMoveCases) {
    items(c.items);
    at(c.px, c.py);
    sw(kPointerGlide, 0);
    // The code whose vector the case uses: plant it as code 5's slot 7.
    sh(kDirectionVectors + 4 * 7, uint16_t(c.dirx));
    sh(kDirectionVectors + 4 * 7 + 2, uint16_t(c.diry));
    int32_t v0 = int32_t(guest_call(tamenu_800109f4, {7}).v0);
    EXPECT_EQ(v0, c.chosen) << c.px << "," << c.py;
  }
}

TEST_F(PagePointerTest, NothingThatWayBumpsSixteenPixelsAndGlidesBackWithoutASound) {
  items({{90, 230, 20, 20}});
  guest_call(tamenu_8001067c, {0});
  StandIn sound(TA_SLOT(tamenu_800123bc));
  pad(0x20, 0x20);  // right, held and pressed
  guest_call(tamenu_80028b18_orig, {kRecord, 0});
  EXPECT_EQ(pointer().x, 116);  // 100 + 16
  EXPECT_EQ(pointer().y, 240);
  EXPECT_EQ(lw(kPointerGlide), 1u);
  EXPECT_EQ(lw(kPointerTargetX), 100u);
  EXPECT_TRUE(sound.calls().empty());
  pad(0, 0);
  for (int i = 0; i < 10; ++i) guest_call(tamenu_800108f8);
  EXPECT_EQ(pointer().x, 100);
  EXPECT_EQ(lw(kPointerGlide), 0u);
}

TEST_F(PagePointerTest, AChosenItemPlaysTheMoveSoundBeforeTheHandlerSeesThePress) {
  items({{90, 230, 20, 20}, {290, 230, 20, 20}});
  guest_call(tamenu_8001067c, {0});
  uint32_t current_at_sound = 99;
  StandIn sound(TA_SLOT(tamenu_800123bc), [&](CPU*) { current_at_sound = lw(kPointerCurrent); });
  pad(0x20, 0x20);
  EXPECT_EQ(guest_call(tamenu_80028b18_orig, {kRecord, 0}).v0, 1u);
  ASSERT_EQ(sound.calls().size(), 1u);
  EXPECT_EQ(sound.calls()[0][0], 0u);
  EXPECT_EQ(current_at_sound, 1u);
  EXPECT_EQ(messages(), (std::vector<Message>{{kInputPressed, 0, 0x20}}));
  EXPECT_EQ(lhu(kPadMessage + kPadPointerX), 100u);  // the position before the glide
}

TEST_F(PagePointerTest, TheLockOutSkipsWholeCalls) {
  items({{90, 230, 20, 20}});
  at(50, 50);
  sw(kPointerTargetX, 80);
  sw(kPointerTargetY, 50);
  sw(kPointerGlide, 1);
  sb(kMapLockOut, 2);
  pad(0x20, 0x20);
  EXPECT_EQ(guest_call(tamenu_80028b18_orig, {kRecord, 0}).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_80028b18_orig, {kRecord, 0}).v0, 0u);
  EXPECT_EQ(pointer().x, 50);  // not even a glide step
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(lbu(kMapLockOut), 0u);
  EXPECT_EQ(guest_call(tamenu_80028b18_orig, {kRecord, 0}).v0, 1u);
  EXPECT_EQ(pointer().x, 60);  // (80 + 100) / 3
}

TEST_F(PagePointerTest, TheSecondControllerNeverMovesThePointer) {
  items({{90, 230, 20, 20}, {290, 230, 20, 20}});
  guest_call(tamenu_8001067c, {0});
  pad(0x20, 0x20);
  EXPECT_EQ(guest_call(tamenu_80028b18_orig, {kRecord, 1}).v0, 1u);
  EXPECT_EQ(lw(kPointerCurrent), 0u);
  EXPECT_EQ(lw(kPointerGlide), 0u);
  EXPECT_EQ(messages(), (std::vector<Message>{{kInputPressed, 1, 0x20}}));
}

TEST_F(PagePointerTest, AShoulderPressWithAListInInputIsOnlyAPress) {
  items({{90, 230, 20, 20}, {90, 30, 20, 20}});
  guest_call(tamenu_8001067c, {0});
  sb(kListActive, 1);
  pad(0x400, 0x400);
  guest_call(tamenu_80028b18_orig, {kRecord, 0});
  EXPECT_EQ(lw(kPointerCurrent), 0u);
  EXPECT_EQ(lw(kPointerGlide), 0u);
  EXPECT_EQ(messages(), (std::vector<Message>{{kInputPressed, 0, 0x400}}));
  // Without the list, table B's code 7 (up) moves to the item above.
  sb(kListActive, 0);
  guest_call(tamenu_80028b18_orig, {kRecord, 0});
  EXPECT_EQ(lw(kPointerCurrent), 1u);
}

TEST_F(PagePointerTest, OneMessageAFrameByPrecedence) {
  items({});
  const struct {
    uint16_t held, pressed, released, repeat;
    Message want;
  } cases[] = {
      {0x1000, 0x2000, 0x4000, 0x8000, {kInputPressed, 0, 0x2000}},
      {0x1000, 0, 0x4000, 0x8000, {kInputReleased, 0, 0x4000}},
      {0x1000, 0, 0, 0x8000, {kInputRepeat, 0, 0x8000}},
      {0x0010, 0, 0, 0, {kInputHeld, 0, 0x0010}},  // a d-pad direction held
  };
  for (const auto& c : cases) {
    messages().clear();
    sw(kPointerGlide, 0);
    pad(c.held, c.pressed, c.released, c.repeat);
    EXPECT_EQ(guest_call(tamenu_80028b18_orig, {kRecord, 0}).v0, 1u);
    EXPECT_EQ(messages(), (std::vector<Message>{c.want}));
  }
  // A held button that is no direction sends nothing.
  messages().clear();
  pad(0x1000, 0);
  EXPECT_EQ(guest_call(tamenu_80028b18_orig, {kRecord, 0}).v0, 0u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(PagePointerTest, TheStubsHookLeavesTheRoutineAloneWhereNoPageNavigates) {
  items({{90, 230, 20, 20}, {290, 230, 20, 20}});
  guest_call(tamenu_8001067c, {0});
  const std::vector<uint8_t> cells = get_bytes(kPagePointer, 28);
  pad(0x20, 0x20);
  // The plain routine's move to the right, from the same cells.
  EXPECT_EQ(guest_call(tamenu_80028b18_orig, {kRecord, 0}).v0, 1u);
  const std::vector<uint8_t> plain = get_bytes(kPagePointer, 28);
  const uint32_t plain_glide = lw(kPointerGlide);
  ASSERT_NE(plain, cells);
  put_bytes(kPagePointer, cells.data(), cells.size());
  sw(kPointerGlide, 0);
  messages().clear();
  g_cpu.cycles = 7 * kFrameCycles + 3;
  EXPECT_EQ(guest_call(tamenu_80028b18, {kRecord, 0}).v0, 1u);
  EXPECT_EQ(get_bytes(kPagePointer, 28), plain);
  EXPECT_EQ(lw(kPointerGlide), plain_glide);
  EXPECT_EQ(messages(), (std::vector<Message>{{kInputPressed, 0, 0x20}}));
  EXPECT_EQ(g_ta_map_vblank, 7);  // the frame the hook ran in
  g_ta_map_vblank = -1;
}

TEST_F(PagePointerTest, DirectionCodesComeFromTheTables) {
  EXPECT_EQ(guest_call(tamenu_80023acc, {0x20}).v0, kRight);
  EXPECT_EQ(guest_call(tamenu_80023acc, {0x30}).v0, 6u);  // up and right: n = 9
  EXPECT_EQ(guest_call(tamenu_80023acc, {0x400}).v0, 7u);  // on to table B: n = 1
  EXPECT_EQ(guest_call(tamenu_80023acc, {0x400 | 0x10}).v0, kUp);  // the d-pad first
  EXPECT_EQ(guest_call(tamenu_80023acc, {0}).v0, 5u);
}

TEST_F(PagePointerTest, ThePointerSpritePulsesInGreen) {
  sh(kPointerPaletteX, 0x1f3);  // & ~0xf -> 0x1f0
  sh(kPointerPaletteY, 0x1e0);
  sh(kPointerTextureX, 0x47);   // & 0x3f -> 7
  sb(kPointerTextureY, 0x20);
  sh(kPointerWidth, 24);
  sh(kPointerHeight, 30);
  sw(kPulseLevel, 240);
  sw(kPulseDirection, 1);
  guest_call(tamenu_800242dc, {kDrawEntry, 300, 200});
  std::vector<Packet> p = packets();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0xe100025f}));
  // 0x03000080 | 240 << 8 XOR 0x65000000: semi-transparent modulated, green 240
  EXPECT_EQ(p[1].words, (std::vector<uint32_t>{0x6600f080, 200u << 16 | 300,
                                               (0x1f0u << 12 | 0x1e0u << 22) | 0x20 << 8 | 7 << 2, 30u << 16 | 24}));
  EXPECT_EQ(lw(kPulseLevel), 255u);  // 280 clamped, turning down
  EXPECT_EQ(lw(kPulseDirection), 0xFFFFFFFFu);
  guest_call(tamenu_800242dc, {kDrawEntry, 300, 200});
  EXPECT_EQ(lw(kPulseLevel), 215u);
  sw(kPulseLevel, 20);
  guest_call(tamenu_800242dc, {kDrawEntry, 300, 200});
  EXPECT_EQ(lw(kPulseLevel), 0u);
  EXPECT_EQ(lw(kPulseDirection), 1u);
}

}  // namespace

// The race scene's order on stand-ins: its steps with their arguments and
// return addresses, the split screen's HUD and drawing areas, the objects'
// switch, the mirror's three conditions, the GTE it leaves for the steps and
// the overrun line; the mirror pass's camera, areas, layer and calls; the
// scene's stub by preservation level. Cameras and tables are synthetic.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/scene_cells.h"
#include "race_scene_test.routines.h"
#include "runtime/gte.h"
#include "runtime/services.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/maths/math_kit.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPw = kPolyWork;
constexpr uint32_t kCam = kCamera0;
constexpr uint32_t kSkyTable = 0x80120000, kCourseTable = 0x80121000, kMirrorTable = 0x80130000;
constexpr uint32_t kPackets = 0x80180000;
constexpr uint32_t kTarget = kCars;

class RaceSceneTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    guest_reset(KitReset::kAsMain);
    plant_sine();
    g_original_game = 0;
    sw(kActiveCamera, kCam);
    sw(kSkyLayerTable, kSkyTable);
    sw(kCourseLayerTable, kCourseTable);
    sw(kMirrorLayerTable, kMirrorTable);
    sw(kPrimBuffer + 4, kPackets);
    sw(kPrimBuffer + 8, kPackets + 0x10000);
    // The race camera: 320 x 240 round (160, 104), lens 164, at a place.
    put_s16(kCam, {0, 0, 320, 240, 160, 104, 164, 48, 32});
    sw(kCam + kCamTarget, kTarget);
    sh(kCam + kCamSection, 0xFFFE);  // section -2: the walk's cell takes it signed
    put_vec(kCam + kCamPos, 1000, -2000, 3000);
    put_mat(kCam + kCamOrient, kIdentity);
    put_mat(kCam + kCamViewRot, kIdentity);
    put_mat(kMirrorTurn, kIdentity);
    put_mat(kDisplayMatrix, kIdentity);
  }
  void TearDown() override {
    g_original_game = 0;
    LibTest::TearDown();
  }
  static void put_vec(uint32_t at, int32_t x, int32_t y, int32_t z) { put_s32(at, {x, y, z}); }

  // Stand-ins for every step, each noting its name as it is entered.
  struct Steps {
    std::vector<std::string> order;
    std::vector<uint32_t> gte;  // H, OFX, OFY, DQA, DQB when the sky was entered
    StandIn sky, sections, objects, cars, particles, hud, area, mirror;
    std::optional<StandIn> car_view;  // else the camera's own test answers
    explicit Steps(bool own_car_view = false)
        : sky(TA_SLOT(tamain_8001c108), note("sky")),
          sections(TA_SLOT(tamain_80025098), 0x1234, note("sections")),
          objects(TA_SLOT(tamain_8002f6b4), note("objects")),
          cars(TA_SLOT(tamain_80021da8), note("cars")),
          particles(TA_SLOT(tamain_8002e658), note("particles")),
          hud(TA_SLOT(tamain_8002ff7c), note("hud")),
          area(TA_SLOT(tamain_8006f478), note("area")),
          mirror(TA_SLOT(tamain_8002b694), note("mirror")) {
      if (!own_car_view) car_view.emplace(TA_SLOT(tamain_8001e438), 1, note("car view"));
      sky.act = [this](CPU* cpu) {
        order.push_back("sky");
        for (int r : {GTE_H, GTE_OFX, GTE_OFY, GTE_DQA, GTE_DQB}) gte.push_back(gte_cfc2(cpu, r));
      };
    }
    StandIn::Action note(const char* name) {
      return [this, name](CPU*) { order.push_back(name); };
    }
  };
};

TEST_F(RaceSceneTest, TheSingleViewDrawsItsStepsInOrder) {
  Steps s;
  guest_call(tamain_8002b8a0_orig, {0});
  EXPECT_EQ(s.order, (std::vector<std::string>{"sky", "sections", "objects", "cars", "particles"}));
  EXPECT_EQ(lw(kCameraSectionCell), 0xFFFFFFFEu);
  // The view set-up ran on the camera, the far colour black with DQA 256.
  EXPECT_EQ(lw(kPw + kPwCamera), kCam);
  EXPECT_EQ(s32_at(kPw + kPwEye + 4), -2000);
  EXPECT_EQ(lhu(kPw + kPwH), 164u);
  EXPECT_EQ(lw(kPw + kPwFarColour), 0u);
  EXPECT_EQ(lhu(kPw + kPwDqa), 256u);
  EXPECT_EQ(s.gte, (std::vector<uint32_t>{164, 160u << 16, 104u << 16, 256, 0}));

  ASSERT_EQ(s.sky.calls().size(), 1u);
  EXPECT_EQ(s.sky.calls()[0].ra, 0x8002b92cu);
  EXPECT_EQ(s.sky.calls()[0][0], kPw);
  EXPECT_EQ(s.sky.calls()[0][1], kSkyTable);
  EXPECT_EQ(s.sky.calls()[0][2], 0u);
  ASSERT_EQ(s.sections.calls().size(), 1u);
  EXPECT_EQ(s.sections.calls()[0][0], kPw);
  EXPECT_EQ(s.sections.calls()[0][1], kCourseTable);
  EXPECT_EQ(s.sections.calls()[0][2], 0u);
  ASSERT_EQ(s.objects.calls().size(), 1u);
  EXPECT_EQ(s.objects.calls()[0][0], kPw);
  EXPECT_EQ(s.objects.calls()[0][1], 0x1234u);  // this frame's mask from the sections
  EXPECT_EQ(s.cars.calls()[0][0], kPw);
  EXPECT_TRUE(s.hud.calls().empty());
  EXPECT_TRUE(s.area.calls().empty());
  EXPECT_TRUE(s.car_view->calls().empty());  // the mirror byte is clear
}

TEST_F(RaceSceneTest, TheSplitScreenPlacesEachViewAndDrawsItsHud) {
  const struct {
    uint32_t view, work, full_view;
    int top;  // the view's first line
  } cases[] = {{1, 0, 0, 360}, {1, 1, 0, 120}, {2, 1, 0, 240}, {2, 0, 0, 0}, {1, 0, 1, 360}, {2, 1, 1, 240}};
  for (const auto& c : cases) {
    Steps s;
    sw(kWorkBuffer, c.work);
    sh(kCam + kCamFullView, c.full_view);
    guest_call(tamain_8002b8a0_orig, {c.view});
    std::vector<std::string> want = {"sky", "sections", "objects", "cars", "particles"};
    if (c.full_view == 0) want.push_back("hud");
    want.push_back("area");
    EXPECT_EQ(s.order, want) << c.view << " " << c.work;
    EXPECT_EQ(s.sky.calls()[0][2], c.view);
    if (c.full_view == 0) {
      EXPECT_EQ(s.hud.calls()[0][0], c.view - 1);
      EXPECT_EQ(s.hud.calls()[0][1], kTarget);
    }
    ASSERT_EQ(s.area.calls().size(), 1u);
    const auto& a = s.area.calls()[0];
    EXPECT_EQ(a[0], kSkyTable + 4);
    EXPECT_EQ(a[1], uint32_t(c.top) * 2048) << c.view << " " << c.work;            // offset (0, top)
    EXPECT_EQ(a[2], uint32_t(c.top) * 1024);                                       // (0, top)
    EXPECT_EQ(a[3], uint32_t(c.top + 119) * 1024 + 319);                           // (319, top + 119)
  }
  // The lower view drawn in buffer 0, by number.
  Steps s;
  sw(kWorkBuffer, 0);
  sh(kCam + kCamFullView, 0);
  guest_call(tamain_8002b8a0_orig, {1});
  EXPECT_EQ(s.area.calls()[0][1], 0xB4000u);
  EXPECT_EQ(s.area.calls()[0][2], 0x5A000u);
  EXPECT_EQ(s.area.calls()[0][3], 0x77D3Fu);
}

TEST_F(RaceSceneTest, TheObjectsSwitchSkipsTheObjectsOnly) {
  Steps s;
  sb(kNoObjects, 1);
  guest_call(tamain_8002b8a0_orig, {0});
  EXPECT_EQ(s.order, (std::vector<std::string>{"sky", "sections", "cars", "particles"}));
}

TEST_F(RaceSceneTest, TheMirrorNeedsItsByteTheCarAndNoLookingBack) {
  const struct {
    uint8_t allowed, in_car, back;
    bool drawn;
  } cases[] = {{1, 1, 0, true}, {0, 1, 0, false}, {1, 0, 0, false}, {1, 1, 1, false}, {1, 0, 1, false}};
  for (const auto& c : cases) {
    Steps s(true);
    sb(kMirrorOn, c.allowed);
    sb(kCam + kCamInCar, c.in_car);
    sb(kCam + kCamLookBack, c.back);
    guest_call(tamain_8002b8a0_orig, {0});
    ASSERT_EQ(s.mirror.calls().size(), c.drawn ? 1u : 0u) << int(c.allowed) << int(c.in_car) << int(c.back);
    if (c.drawn) {
      EXPECT_EQ(s.mirror.calls()[0][0], kPw);
    }
    EXPECT_EQ(s.order.back(), c.drawn ? "mirror" : "particles");
  }
}

TEST_F(RaceSceneTest, AnOverrunOfThePrimitiveBufferIsSaidOnce) {
  Steps s;
  sw(kPrimBuffer + 4, kPackets + 0x10010);
  guest_call(tamain_8002b8a0_orig, {0});
  EXPECT_NE(last_log_line().find("16 bytes past the primitive buffer"), std::string::npos);
  const std::string line = read_file("tarecomp.log");
  guest_call(tamain_8002b8a0_orig, {0});
  EXPECT_EQ(read_file("tarecomp.log"), line);  // not again while it lasts
  sw(kPrimBuffer + 4, kPackets);
  guest_call(tamain_8002b8a0_orig, {0});
  sw(kPrimBuffer + 4, kPackets + 0x10020);
  guest_call(tamain_8002b8a0_orig, {0});
  EXPECT_NE(last_log_line().find("32 bytes past"), std::string::npos);
  sw(kPrimBuffer + 4, kPackets);
  guest_call(tamain_8002b8a0_orig, {0});
}

TEST_F(RaceSceneTest, TheStubRunsTheBodyOnceAtEveryLevel) {
  // Enhanced, the scene's hook is the body unchanged: the same steps once.
  for (int level : {0, 1, 2}) {
    g_original_game = level;
    Steps s;
    guest_call(tamain_8002b8a0, {0});
    EXPECT_EQ(s.order, (std::vector<std::string>{"sky", "sections", "objects", "cars", "particles"})) << level;
  }
}

// ---------------------------------------------------------------------------
// The mirror pass

class MirrorTest : public RaceSceneTest {
 protected:
  struct Steps {
    std::vector<std::string> order;
    uint32_t sky_entry = 0;
    StandIn fill, sections, cars, area, outline;
    Steps()
        : fill(TA_SLOT(tamain_8001a0e0), [this](CPU*) {
            order.push_back("fill");
            sky_entry = lw(kPw + kPwSkyEntry);
          }),
          sections(TA_SLOT(tamain_80025098), 0x77, note("sections")),
          cars(TA_SLOT(tamain_80021ee4), note("cars")),
          area(TA_SLOT(tamain_8006f478), note("area")),
          outline(TA_SLOT(tamain_8006f604), note("outline")) {}
    StandIn::Action note(const char* name) {
      return [this, name](CPU*) { order.push_back(name); };
    }
  };
};

TEST_F(MirrorTest, TheMirrorLooksBackFromAboveAndAheadOfTheEye) {
  Steps s;
  sw(kDrawnBuffer, 0);
  guest_call(tamain_8002b694, {kPw});
  EXPECT_EQ(s.order, (std::vector<std::string>{"area", "fill", "sections", "cars", "outline", "outline", "area"}));
  // The view: 110 x 32 round (55, 16), lens 55, 13,107 up and 32,768 ahead.
  EXPECT_EQ(s16_at(kPw + kPwWidth), 110);
  EXPECT_EQ(s16_at(kPw + kPwHeight), 32);
  EXPECT_EQ(lw(kPw + kPwCentreX), 55u << 16);
  EXPECT_EQ(lw(kPw + kPwCentreY), 16u << 16);
  EXPECT_EQ(lhu(kPw + kPwH), 55u);
  EXPECT_EQ(s32_at(kPw + kPwEye), 1000);
  EXPECT_EQ(s32_at(kPw + kPwEye + 4), -2000 + 13107);
  EXPECT_EQ(s32_at(kPw + kPwEye + 8), 3000 + 32768);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_H), 55u);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_OFX), 55u << 16);
  // Its rotation: the transpose of the pitch of -32 (the turn, the camera
  // and the display are unturned).
  guest_call(tamain_8006b114, {0x80150000, 0, uint32_t(-32), 0});
  const Mat pitch = get_mat(0x80150000);
  const Mat view = get_mat(kPw + kPwViewRot);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(view[size_t(3 * r + c)], pitch[size_t(3 * c + r)]) << r << c;

  EXPECT_EQ(s.sky_entry, kMirrorTable + 4 * 4192);
  EXPECT_EQ(s.fill.calls()[0].ra, 0x8002b7fcu);
  EXPECT_EQ(s.fill.calls()[0][0], kPw);
  EXPECT_EQ(s.sections.calls()[0][0], kPw);
  EXPECT_EQ(s.sections.calls()[0][1], kMirrorTable);
  EXPECT_EQ(s.sections.calls()[0][2], 1u);
  EXPECT_EQ(s.cars.calls()[0][0], kPw);
  EXPECT_EQ(s.cars.calls()[0][1], kMirrorTable);
  // The frames in entry 0, black.
  EXPECT_EQ(s.outline.calls()[0][0], kMirrorTable);
  EXPECT_EQ(s.outline.calls()[0][1], kMirrorFrames);
  EXPECT_EQ(s.outline.calls()[0][2], 0u);
  EXPECT_EQ(s.outline.calls()[1][1], kMirrorFrames + 8);
  // Buffer 0: the whole lower buffer, then the mirror at (105, 254)-(214, 285).
  auto corner = [](uint32_t x, uint32_t y) { return y << 10 | x; };
  const auto& full = s.area.calls()[0];
  EXPECT_EQ(full[0], kMirrorTable);
  EXPECT_EQ(full[1], 240u << 11);
  EXPECT_EQ(full[2], corner(0, 240));
  EXPECT_EQ(full[3], corner(319, 479));
  const auto& mirror = s.area.calls()[1];
  EXPECT_EQ(mirror[0], kMirrorTable + 4 * 4193);
  EXPECT_EQ(mirror[1], 254u << 11 | 105);
  EXPECT_EQ(mirror[2], corner(105, 254));
  EXPECT_EQ(mirror[3], corner(214, 285));
}

TEST_F(MirrorTest, TheOtherBufferPutsTheMirrorAtTheTop) {
  Steps s;
  sw(kDrawnBuffer, 1);
  guest_call(tamain_8002b694, {kPw});
  auto corner = [](uint32_t x, uint32_t y) { return y << 10 | x; };
  EXPECT_EQ(s.area.calls()[0][1], 0u);
  EXPECT_EQ(s.area.calls()[0][3], corner(319, 239));
  EXPECT_EQ(s.area.calls()[1][1], 14u << 11 | 105);
  EXPECT_EQ(s.area.calls()[1][2], corner(105, 14));
  EXPECT_EQ(s.area.calls()[1][3], corner(214, 45));
}

TEST_F(MirrorTest, ATurnedCameraCarriesTheMirrorRoundWithIt) {
  // The camera turned a quarter about the vertical: its forward axis is
  // the world's x (columns: right, up, forward).
  put_mat(kCam + kCamOrient, {0, 0, 4096, 0, 4096, 0, -4096, 0, 0});
  Steps s;
  guest_call(tamain_8002b694, {kPw});
  EXPECT_EQ(s32_at(kPw + kPwEye), 1000 + 32768);
  EXPECT_EQ(s32_at(kPw + kPwEye + 4), -2000 + 13107);
  EXPECT_EQ(s32_at(kPw + kPwEye + 8), 3000);
}

}  // namespace

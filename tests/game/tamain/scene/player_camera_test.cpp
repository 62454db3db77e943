// The cameras on the car, on synthetic tables: the player's view button
// and look-back control, the replay's followed car, the three views placed
// from the car (looking back turns them half round), the car-mounted
// camera's mount cases from a plausible case table (planted here) and a
// foreign word, and the view body's stub by preservation level.
#include "enhance/exec_state.h"
#include "enhance/race_overlays.h"
#include "game/hooks/car_physics.h"
#include "enhance/ta_race_view.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/scene/scene_cells.h"
#include "settings/config.h"
#include "host/input.h"
#include "player_camera_test.routines.h"
#include "runtime/sched.h"
#include "runtime/services.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamain/scene/camera_kit.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace camera_test;

// Added to the car's heading by the chase views and some mount cases: heading 1,000 and offset 77
// give yaw 1,077.
constexpr uint32_t kCarYawOffset = 80;
constexpr uint32_t kNewBits = 78, kBits = 80;  // ControlRecord

// The angles tamain_8006b114 was given, call by call.
struct Angles {
  // Guest address the matrix goes to; kCam + kCamOrient marks the call that builds the camera's
  // orientation.
  uint32_t out;
  int32_t yaw, pitch, roll;
  bool operator==(const Angles& o) const {
    return out == o.out && yaw == o.yaw && pitch == o.pitch && roll == o.roll;
  }
};

// Plants one car and three views whose offsets and pitches all differ, so the camera's final
// position and angles tell which view was used.
class PlayerCameraTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    g_original_game = 0;
    put_s16(kCam, {0, 0, 320, 240, 160, 104, 164, 48, 32});  // the race camera's view
    sh(kCam + kCamOnCarH, 214);
    put_vec(kCar + kCarPlacement, 0x100000, 0x20000, -0x300000);
    sh(kCar + kCarCourseSection, 17);
    sh(kOnCarDistance, 214);
    // Offsets are 16.16 metres, 12 bytes a view: this one is 1 m up and 2 m behind the car's
    // placement.
    put_vec(kViewOffsets, 0, 65536, -131072);            // view 0, in the car
    put_vec(kViewOffsets + 12, 0, 100000, -300000);      // view 1
    put_vec(kViewOffsets + 24, 0, 150000, -500000);      // view 2
    put_s16(kViewPitches, {0, -40, -60});
  }
  void TearDown() override {
    g_original_game = 0;
    CameraTest::TearDown();
  }

  // A recorder of the rotations built, which builds them.
  std::vector<Angles> angles;
  // Calls the routine directly instead of through its slot, which would lead back into this
  // recorder.
  StandIn rotations{TA_SLOT(tamain_8006b114), [this](CPU* cpu) {
                      angles.push_back({cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), int32_t(cpu->a3())});
                      tamain_8006b114(cpu);
                    }};

  // The rotation of those angles and the offset at `offset` turned by it.
  static std::array<int32_t, 3> turned(int32_t yaw, int32_t pitch, int32_t roll, uint32_t offset) {
    constexpr uint32_t kM = 0x80150000, kV = 0x80150100;
    // This call goes through the recorder too and adds an entry to `angles`. Check the recorded
    // angles before calling turned(), and clear them before the next run.
    guest_call(tamain_8006b114, {kM, uint32_t(yaw), uint32_t(pitch), uint32_t(roll)});
    // Rotates a copy, as the result is written over its input and the planted table must stay as
    // it is.
    for (uint32_t i = 0; i < 12; i += 4) sw(kV + i, lw(offset + i));
    guest_call(tamain_8006b2ac, {kV, kM, kV});
    return get_vec(kV);
  }
  static std::array<int32_t, 3> car_plus(std::array<int32_t, 3> d) {
    const auto c = get_vec(kCar + kCarPlacement);
    return {c[0] + d[0], c[1] + d[1], c[2] + d[2]};
  }
};

// ---------------------------------------------------------------------------
// The player's views

TEST_F(PlayerCameraTest, TheViewButtonStepsOncePerPress) {
  // The body is stood in for, so the fields checked below are those the button routine itself
  // writes.
  StandIn body(TA_SLOT(tamain_8001d8a0));
  const struct {
    uint16_t new_bits, held;
    int16_t view;
  } steps[] = {{0x200, 0x200, 1}, {0, 0x200, 1}, {0x200, 0x200, 2}, {0, 0x200, 2}, {0x200, 0x200, 0}, {0, 0, 0}};
  for (const auto& s : steps) {
    // Cleared before each step, so a 1 afterwards was written by that call and not left from an
    // earlier one.
    sb(kCam + kCamInCar, 0);
    sh(kControl + kNewBits, s.new_bits);
    sh(kControl + kBits, s.held);
    guest_call(tamain_8001dcc8, {kCam});
    EXPECT_EQ(s16_at(kCam + kCamViewChosen), s.view);
    EXPECT_EQ(s16_at(kCam + kCamViewInUse), s.view);
    EXPECT_EQ(lbu(kCam + kCamInCar), s.view == 0 ? 1u : 0u) << s.view;
    EXPECT_EQ(lbu(kCam + kCamLookBack), 0u);
    EXPECT_EQ(s16_at(kCam + kCamOnCarH), 214);
  }
  // The body runs on each call, pressed or not: three presses and three frames without one make
  // six.
  EXPECT_EQ(body.calls().size(), 6u);
  EXPECT_EQ(body.calls()[0][0], kCam);
  // A view out of range goes back to the car.
  sh(kCam + kCamViewChosen, 7);
  // The press finds view 7, which has no successor among the three views, so the choice becomes 0.
  sh(kControl + kNewBits, 0x200);
  guest_call(tamain_8001dcc8, {kCam});
  EXPECT_EQ(s16_at(kCam + kCamViewChosen), 0);
}

TEST_F(PlayerCameraTest, LookBackAndTheReplaysFollowedCar) {
  StandIn body(TA_SLOT(tamain_8001d8a0));
  StandIn follow(TA_SLOT(tamain_8001c7f4));
  // Bit 0x100 held gives look-back; the buttons word set next is what the followed-car routine
  // should receive as its second argument.
  sh(kControl + kBits, 0x100);
  sh(kControl + kControlButtons, 0x40);
  guest_call(tamain_8001dcc8, {kCam});
  EXPECT_EQ(lbu(kCam + kCamLookBack), 1u);
  EXPECT_TRUE(follow.calls().empty());
  // The replay flag is all that changes between the two calls, so it alone brings in the
  // followed-car routine.
  sw(kReplay, 1);
  guest_call(tamain_8001dcc8, {kCam});
  ASSERT_EQ(follow.calls().size(), 1u);
  EXPECT_EQ(follow.calls()[0][0], kCam);
  EXPECT_EQ(follow.calls()[0][1], 0x40u);
}

TEST_F(PlayerCameraTest, InTheCarLookingBackTheEyeTurnsHalfRound) {
  // Differs from the 214 of SetUp, so the 300 found in kCamH below must have come from this field.
  sh(kCam + kCamOnCarH, 300);
  sh(kCam + kCamViewInUse, 0);
  sb(kCam + kCamLookBack, 1);
  // The _orig entry runs the game's body itself, past the stub that may call the enhancement's
  // hook.
  guest_call(tamain_8001d8a0_orig, {kCam});
  // A half turn is 2,048 of 4,096 units and changes the sign of x and z: (0, 65536, -131072)
  // becomes (0, 65536, 131072).
  EXPECT_EQ(get_vec(kCam + kCamPos), car_plus({0, 65536, 131072}));
  EXPECT_EQ(s16_at(kCam + kCamSection), 17);
  EXPECT_EQ(s16_at(kCam + kCamH), 300);  // the projection set-up with +262
  // The body builds two rotations: the first turns the view's offset to place the eye, the second
  // is the camera's orientation.
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_EQ(angles[0].yaw, 2048);
  EXPECT_EQ(angles[1], (Angles{kCam + kCamOrient, 2048, 0, 0}));
  // Looking ahead it stays behind the eye point's table place.
  sb(kCam + kCamLookBack, 0);
  guest_call(tamain_8001d8a0_orig, {kCam});
  EXPECT_EQ(get_vec(kCam + kCamPos), car_plus({0, 65536, -131072}));
}

TEST_F(PlayerCameraTest, InTheCarTheCarsPitchAndRollTurnTheEyeAndNegateLookingBack) {
  put_s16(kCar + kCarAngles, {30, 1000, -20});
  sh(kCar + kCarYawOffset, 77);  // no part of the in-car view
  sh(kCam + kCamViewInUse, 0);
  guest_call(tamain_8001d8a0_orig, {kCam});
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_EQ(angles[0].yaw, 1000);
  EXPECT_EQ(angles[0].pitch, 30);
  EXPECT_EQ(angles[0].roll, -20);
  EXPECT_EQ(angles[1], (Angles{kCam + kCamOrient, 1000, 30, -20}));
  EXPECT_EQ(get_vec(kCam + kCamPos), car_plus(turned(1000, 30, -20, kViewOffsets)));
  angles.clear();
  sb(kCam + kCamLookBack, 1);
  guest_call(tamain_8001d8a0_orig, {kCam});
  // The yaw gains a half turn, 1,000 + 2,048 = 3,048. Pitch and roll change sign because the same
  // tilt of the car is seen from the opposite direction.
  EXPECT_EQ(angles[1], (Angles{kCam + kCamOrient, 3048, -30, 20}));
  EXPECT_EQ(get_vec(kCam + kCamPos), car_plus(turned(3048, -30, 20, kViewOffsets)));
}

TEST_F(PlayerCameraTest, AChaseViewFollowsLevelAtItsPitch) {
  put_s16(kCar + kCarAngles, {30, 1000, -20});
  sh(kCar + kCarYawOffset, 77);
  for (uint32_t view : {1u, 2u}) {
    for (bool back : {false, true}) {
      angles.clear();
      sh(kCam + kCamViewInUse, view);
      sb(kCam + kCamLookBack, back ? 1 : 0);
      guest_call(tamain_8001d8a0_orig, {kCam});
      // Heading 1,000 plus offset 77 is 1,077, or 3,125 looking back; the pitch is the view's own
      // from kViewPitches.
      const int32_t yaw = 1077 + (back ? 2048 : 0), pitch = view == 1 ? -40 : -60;
      ASSERT_EQ(angles.size(), 2u);
      EXPECT_EQ(angles[0].yaw, yaw);
      // The eye is placed with yaw alone. The view's pitch enters in the orientation, and the
      // car's 30 and -20 play no part in either.
      EXPECT_EQ(angles[0].pitch, 0);
      EXPECT_EQ(angles[0].roll, 0);
      EXPECT_EQ(angles[1], (Angles{kCam + kCamOrient, yaw, pitch, 0})) << view << back;
      EXPECT_EQ(get_vec(kCam + kCamPos), car_plus(turned(yaw, 0, 0, kViewOffsets + 12 * view))) << view << back;
    }
  }
}

// The in-car eye point of the enhancements: the seat's place in metres for
// the body's run, told by where the camera ends up; the game's own words
// the same before and after.
class SeatTest : public PlayerCameraTest {
 protected:
  void SetUp() override {
    PlayerCameraTest::SetUp();
    saved_ = g_cfg;
    g_cfg.interior_view = 1;
    // In 16.16 words these are -32768, 131072 and -65536, all unlike view 0's table entry, so the
    // eye's place shows which was used.
    g_cfg.interior_x = -0.5f, g_cfg.interior_y = 2.0f, g_cfg.interior_z = -1.0f;
    sh(kCam + kCamViewInUse, 0);
    sh(kCam + kCamViewChosen, 0);
    g_wheel_active = g_pad_steer_active = false;
    ta_controls_exec();
  }
  void TearDown() override {
    g_cfg = saved_;
    ta_controls_exec();
    PlayerCameraTest::TearDown();
  }
  Config saved_;
};

TEST_F(SeatTest, TheViewBodysStubCallsItsHookOnlyWhenEnhanced) {
  for (int level : {0, 1, 2}) {
    g_original_game = level;
    angles.clear();
    // Entered through the button routine, which reaches the body by its slot, so the stub's choice
    // for each level is what gets tested.
    guest_call(tamain_8001dcc8, {kCam});
    EXPECT_EQ(angles.size(), 2u) << level;  // the body ran once
    const std::array<int32_t, 3> eye = level == 0 ? std::array<int32_t, 3>{-32768, 131072, -65536}
                                                  : std::array<int32_t, 3>{0, 65536, -131072};
    EXPECT_EQ(get_vec(kCam + kCamPos), car_plus(eye)) << level;
    // The seat stands in the game's table just while the body runs; a table left changed would
    // move the eye in later frames.
    EXPECT_EQ(get_vec(kViewOffsets), (std::array<int32_t, 3>{0, 65536, -131072})) << level;
  }
}

TEST_F(SeatTest, TheSeatHoldsForTheInCarViewOfThePlayersCarOnly) {
  struct Case {
    const char* what;
    uint8_t interior_view, back;
    uint32_t target;
    uint16_t chosen, in_use;
    std::array<int32_t, 3> eye;  // the offset the camera was placed at
  } cases[] = {
      {"seat", 1, 0, kCar, 0, 0, {-32768, 131072, -65536}},
      {"looking back: x 0, y and z kept", 1, 1, kCar, 0, 0, {0, 131072, -65536}},
      {"switched off", 0, 0, kCar, 0, 0, {0, 65536, -131072}},
      {"another car", 1, 0, kCar + kCarSize, 0, 0, {0, 65536, -131072}},
      {"a chase view chosen", 1, 0, kCar, 1, 0, {0, 65536, -131072}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_cfg.interior_view = c.interior_view;
    sb(kCam + kCamLookBack, c.back);
    sw(kCam + kCamTarget, c.target);
    sh(kCam + kCamViewChosen, c.chosen);
    // In use stays 0 in each case. In the last one the body therefore still places by view 0, and
    // the chosen view alone keeps the seat out.
    sh(kCam + kCamViewInUse, c.in_use);
    // SetUp places the player's car only, so the other car's record needs its placement here.
    put_vec(c.target + kCarPlacement, 0x100000, 0x20000, -0x300000);
    guest_call(tamain_8001d8a0, {kCam});
    const auto car = get_vec(c.target + kCarPlacement);
    // Looking back turns the eye half round: x and z change sign.
    const std::array<int32_t, 3> turned = c.back ? std::array<int32_t, 3>{-c.eye[0], c.eye[1], -c.eye[2]} : c.eye;
    EXPECT_EQ(get_vec(kCam + kCamPos), (std::array<int32_t, 3>{car[0] + turned[0], car[1] + turned[1], car[2] + turned[2]}));
    EXPECT_EQ(get_vec(kViewOffsets), (std::array<int32_t, 3>{0, 65536, -131072}));
    EXPECT_EQ(ta_interior_looking_back(), c.interior_view == 1 && c.back == 1 && c.target == kCar && c.chosen == 0);
    // Clears what the hook noted for this case before the next one runs.
    ta_controls_exec();
  }
}

TEST_F(SeatTest, SeatValuesBeyondTheWordsRangeSaturateAndNaNIsZero) {
  struct Case {
    float y;
    // The fraction is cut towards zero: -0.99999 * 65,536 is about -65,535.34 and gives -65535,
    // where rounding down would give -65536.
    int32_t word;
  } cases[] = {{1e30f, INT32_MAX}, {-1e30f, INT32_MIN}, {NAN, 0}, {-0.99999f, -65535}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    g_cfg.interior_y = c.y;
    int32_t seen = 7;
    // This routine is called during the body's run, which makes it the place to read the table
    // while the seat is in it. The real routine then runs so the camera is still placed.
    StandIn body{TA_SLOT(tamain_8006b088), [&](CPU* cpu) {
                   seen = int32_t(lw(kViewOffsets + 4));
                   tamain_8006b088(cpu);
                 }};
    guest_call(tamain_8001d8a0, {kCam});
    EXPECT_EQ(seen, c.word);
    EXPECT_EQ(s32_at(kViewOffsets + 4), 65536);
  }
}

TEST_F(SeatTest, TheInCarViewIsActiveForEightFramesWithTheControlsRunning) {
  struct Case {
    // Frame numbers; 0 for the controls means their hook is not run in that case.
    uint64_t camera, controls, now;
    bool active;
  } cases[] = {{100, 100, 100, true}, {100, 100, 108, true}, {100, 100, 109, false},
               {100, 95, 104, false},  // the controls 9 frames before
               {100, 0, 100, false}};   // no controls since the switch
  auto no_body = [](CPU*) {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // Forgets the controls seen in the case before; otherwise the last case would still find some.
    ta_controls_exec();
    if (c.controls) {
      g_cpu.cycles = c.controls * kFrameCycles;
      sb(kControl + kCrAnalogue, kAnSteer);
      sb(kControl + kCrSteer, uint32_t(-32));
      // The hook takes the control record in a1 and the player's number in a2.
      g_cpu.a1() = kControl, g_cpu.a2() = 1;
      hook_car_controls(&g_cpu, no_body);
    }
    g_cpu.cycles = c.camera * kFrameCycles + 5;
    guest_call(tamain_8001d8a0, {kCam});
    // The odd 5 and 77 cycles are parts of a frame and must not count. Frame 108 is 8 after 100
    // and still active, 109 is 9 after and not.
    g_cpu.cycles = c.now * kFrameCycles + 77;
    // A value the steering cannot give, to show that the output is left alone when the view is
    // inactive.
    float steer = 9;
    EXPECT_EQ(ta_interior_active(&steer), c.active);
    EXPECT_EQ(steer, c.active ? -0.25f : 9.0f);  // (-32/64) squared, signed
  }
}

// ---------------------------------------------------------------------------
// The car-mounted camera

constexpr uint32_t kInCar = 0x8001dba4, kLevel = 0x8001dbc4, kStraight = 0x8001dbd0;

// Gives ten mounts their own yaw, pitch and offset, so a wrong index shows at once: mount 4 has
// yaw 104, pitch -14 and offset (4000, 50000, -200004).
class MountTest : public PlayerCameraTest {
 protected:
  void SetUp() override {
    PlayerCameraTest::SetUp();
    // A plausible case table (synthetic): each case twice.
    const uint32_t cases[6] = {kInCar, kLevel, kStraight, kInCar, kLevel, kStraight};
    // The table has six words, for mounts 0 to 5. Mounts 6 to 9 lie past its end and take the
    // routine's default way.
    for (uint32_t i = 0; i < 6; ++i) sw(kMountCases + 4 * i, cases[i]);
    put_s16(kCar + kCarAngles, {30, 1000, -20});
    sh(kCar + kCarYawOffset, 77);
    for (uint32_t m = 0; m < 10; ++m) {
      const uint32_t e = kMounts + kMountBytes * m;
      put_s16(e, {int(100 + m), int(-10 - int(m))});
      put_vec(e + kMountOffset, int32_t(1000 * m), 50000, -200000 - int32_t(m));
    }
    sh(kCam + kCamViewChosen, 2);
  }
};

TEST_F(MountTest, TheInCarMountHandsOverToTheInCarView) {
  StandIn body(TA_SLOT(tamain_8001d8a0));
  guest_call(tamain_8001db0c, {kCam, 3, 260});
  EXPECT_EQ(s16_at(kCam + kCamViewInUse), 0);
  EXPECT_EQ(lbu(kCam + kCamInCar), 1u);
  EXPECT_EQ(s16_at(kCam + kCamOnCarH), 260);
  EXPECT_EQ(s16_at(kCam + kCamViewChosen), 2);  // the player's choice stays
  EXPECT_EQ(s16_at(kCam + kCamH), 260);
  EXPECT_EQ(s16_at(kCam + kCamSection), 17);
  ASSERT_EQ(body.calls().size(), 1u);
  EXPECT_EQ(body.calls()[0][0], kCam);
  // The in-car case builds no rotation of its own but leaves that to the body, which is stood in
  // for here.
  EXPECT_TRUE(angles.empty());
}

TEST_F(MountTest, EachMountCaseTakesTheCarsAnglesItKeeps) {
  // Three ways to place: level with the yaw offset (1, 4), the car's full angles without it (2,
  // 5), and full angles with it (6, 9).
  const struct {
    uint32_t m;
    int32_t place_yaw, pitch, roll;  // the placement's; the orientation adds the mount's yaw and pitch
  } cases[] = {{1, 1077, 0, 0}, {4, 1077, 0, 0}, {2, 1000, 30, -20}, {5, 1000, 30, -20}, {6, 1077, 30, -20},
               {9, 1077, 30, -20}};
  for (const auto& c : cases) {
    angles.clear();
    guest_call(tamain_8001db0c, {kCam, c.m, 300});
    ASSERT_EQ(angles.size(), 2u) << c.m;
    EXPECT_EQ(angles[0].yaw, c.place_yaw) << c.m;
    EXPECT_EQ(angles[0].pitch, c.pitch) << c.m;
    EXPECT_EQ(angles[0].roll, c.roll) << c.m;
    const int32_t my = 100 + int32_t(c.m), mp = -10 - int32_t(c.m);
    // Mount 2 gives yaw 1,000 + 102 = 1,102, pitch 30 - 12 = 18 and roll -20; mount 4 gives 1,077
    // + 104 = 1,181, -14 and 0.
    EXPECT_EQ(angles[1], (Angles{kCam + kCamOrient, c.place_yaw + my, c.pitch + mp, c.roll})) << c.m;
    EXPECT_EQ(get_vec(kCam + kCamPos),
              car_plus(turned(c.place_yaw, c.pitch, c.roll, kMounts + kMountBytes * c.m + kMountOffset)))
        << c.m;
    EXPECT_EQ(s16_at(kCam + kCamH), 300);
  }
  EXPECT_EQ(s16_at(kCam + kCamViewInUse), 0);  // untouched but by the in-car case
  EXPECT_EQ(lbu(kCam + kCamInCar), 0u);
}

TEST_F(MountTest, AForeignCaseWordGoesOnThroughTheJump) {
  constexpr uint32_t kForeign = 0x80123450;
  // Replaces mount 2's word with an address that is none of the three known cases.
  sw(kMountCases + 4 * 2, kForeign);
  StandIn foreign(kForeign);
  guest_call(tamain_8001db0c, {kCam, 2, 300});
  EXPECT_EQ(foreign.calls().size(), 1u);
  // The jump hands control to the foreign routine, so no placement is made here as a fallback.
  EXPECT_TRUE(angles.empty());
}

}  // namespace

// The wall response, the scrape value and the pair proximity against the
// independent model (tests/game/tamain/physics/gen_physics.py): 10,000 seeded states each,
// drawn here from the model's own field tables with its generator, many far
// outside what a race gives. The wall response's second move stands in:
// the model test checks what it is handed.
#include "contact_model_test.routines.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/physics/physics_draw.h"
#include "tests/game/tamain/physics/contact_kit.h"

#include <vector>

namespace {

namespace golden {
#include "tests/game/tamain/physics/contact_vectors.inc"
}

// Keeps the low 32 bits of a drawn value, so -1 becomes 0xffffffff.
uint32_t u(int64_t v) { return uint32_t(v); }

class ContactModel : public PhysicsTest {
 protected:
  // Runs `one` on kStageCases drawn states and compares each case's output
  // words with the model's hash.
  template <size_t N, typename One>
  void stage(const golden::DrawField (&table)[N], uint32_t seed, const uint32_t* hashes, One one) {
    check_stage(table, seed, hashes, golden::kStageCases, one);
  }
};

TEST_F(ContactModel, WallResponse) {
  using namespace golden::response_field;
  // The four step words lie outside the car object, and their address is handed to the response as
  // its second argument.
  constexpr uint32_t kStep = 0x80100010;
  const uint32_t car = contact_car(4, 0, 0);
  StandIn again(TA_SLOT(tamain_80066d64));
  stage(golden::kResponseFields, golden::kResponseSeed, golden::kResponseHashes, [&](const std::vector<int64_t>& v) {
    sh(car + kObjHitTangent, u(v[tangent_x]));
    sh(car + kObjHitTangent + 2, u(v[tangent_z]));
    // The object stores the ground plane first and the vertical last, hence x, z, y.
    put_s32(car + kObjVelocity, {v[vx], v[vz], v[vy]});
    sw(car + kObjYawRate, u(v[yaw_rate]));
    sw(car + kObjStepTime, u(v[step_time]));
    sh(car + kObjContactLevel, u(v[contact_level]));
    sw(kDynamicsStep, u(v[scratch]));
    // Each word gets its own pattern, so a word the response leaves alone enters the hash as
    // 0x5A5A0000 + k, not as a remainder of the previous case.
    for (uint32_t k = 0; k < 4; ++k) sw(kStep + 4 * k, 0x5A5A0000 + k);
    const size_t calls = again.calls().size();
    guest_call(tamain_8006705c, {car, kStep, u(v[rest]), u(v[mode])});
    // The hash depends on the order of these words, so it must stay the model's: velocity, contact
    // level, scratch step, step words, call count.
    std::vector<uint32_t> out;
    for (uint32_t k = 0; k < 3; ++k) out.push_back(lw(car + kObjVelocity + 4 * k));
    // Read unsigned: a level of -5 enters the hash as 0xfffb, not 0xfffffffb.
    out.push_back(lhu(car + kObjContactLevel));
    out.push_back(lw(kDynamicsStep));
    for (uint32_t k = 0; k < 4; ++k) out.push_back(lw(kStep + 4 * k));
    out.push_back(uint32_t(again.calls().size() - calls));
    return out;
  });
}

TEST_F(ContactModel, ScrapeValue) {
  using namespace golden::scrape_field;
  const uint32_t car = contact_car(5, 0, 0);
  stage(golden::kScrapeFields, golden::kScrapeSeed, golden::kScrapeHashes, [&](const std::vector<int64_t>& v) {
    const uint32_t b = u(v[bank]), c = u(v[corner]);
    sb(car + kObjCornerBank, b);
    sb(car + kObjHitCorner, c);
    // Bank b holds the hit corner as it is now and the other bank where it was before, so the
    // drawn bank must be 0 or 1.
    put_corner(car, 1 - b, c, {int32_t(v[before_x]), int32_t(v[before_z])});
    // The sum is made on 64 bits and then cut to 32, so it wraps without signed overflow:
    // 2,147,483,647 + 1 is stored as -2,147,483,648.
    put_corner(car, b, c, {int32_t(u(v[before_x] + v[dx])), int32_t(u(v[before_z] + v[dz]))});
    sh(car + kObjHitTangent, u(v[tangent_x]));
    sh(car + kObjHitTangent + 2, u(v[tangent_z]));
    sw(kStepRate, u(v[rate]));
    // The old scrape value is an input of the case as well as the cell that the result is read
    // from.
    sb(car + kObjScrape, u(v[scrape]));
    guest_call(tamain_80066bac, {car});
    return std::vector<uint32_t>{lbu(car + kObjScrape)};
  });
}

TEST_F(ContactModel, PairProximity) {
  using namespace golden::proximity_field;
  const uint32_t a = car_object(0), b = car_object(1);
  // Car fields at their field numbers, A's from `first`, B's from first +
  // (b_contact_off - a_contact_off).
  const auto put = [](uint32_t car, const std::vector<int64_t>& v, uint32_t first) {
    // Fields are named by A's numbers for both cars, so B's must be drawn in the same order as
    // A's: with first = b_contact_off, f(a_width) reads B's width.
    const auto f = [&](uint32_t field) { return u(v[first + field - a_contact_off]); };
    sb(car + kObjContactOff, f(a_contact_off));
    sb(car + kObjDriveMode, f(a_drive_mode));
    sb(car + kObjStatusFlags, f(a_status));
    for (uint32_t k = 0; k < 3; ++k) {
      sh(car + kObjAxisLong + 2 * k, f(a_long0 + k));
      sh(car + kObjAxisLat + 2 * k, f(a_lat0 + k));
    }
    sw(car + kObjBodyFront, f(a_front));
    sw(car + kObjBodyRear, f(a_rear));
    sh(car + kObjBodyWidth, f(a_width));
    sh(car + kObjBodyHeight, f(a_height));
    sb(car + kObjDriverKind, f(a_driver_kind));
    sb(car + kObjAiMode, f(a_ai_mode));
    sw(car + kObjForwardSpeed, f(a_forward_speed));
    sh(car + kObjSlipstream, f(a_slipstream));
    sw(car + kObjAheadWarning, f(a_ahead_warning));
    sw(car + kObjNeighbour, f(a_neighbour_low));
    sw(car + kObjNeighbour + 4, f(a_neighbour_high));
  };
  // Takes the same three kinds of field that the contact reset clears: the warning, the eight
  // neighbour bytes as two words, and the slipstream.
  const auto result = [](uint32_t car, std::vector<uint32_t>& out) {
    out.push_back(lw(car + kObjAheadWarning));
    out.push_back(lw(car + kObjNeighbour));
    out.push_back(lw(car + kObjNeighbour + 4));
    out.push_back(lhu(car + kObjSlipstream));
  };
  stage(golden::kProximityFields, golden::kProximitySeed, golden::kProximityHashes,
        [&](const std::vector<int64_t>& v) {
          // The drawn fields go in first, because the two adjustments below overwrite parts of
          // them.
          put(a, v, a_contact_off);
          put(b, v, b_contact_off);
          if (v[aligned] != 0)
            for (uint32_t car : {a, b}) {
              put_s16(car + kObjAxisLong, {4096, 0, 0});
              put_s16(car + kObjAxisLat, {0, 4096, 0});
            }
          // Copies bit 0x10 of A's status into B's and keeps B's other bits: A 0x13 with B 0x05
          // gives B 0x15.
          if (v[same_bit] != 0) sb(b + kObjStatusFlags, (lbu(b + kObjStatusFlags) & ~0x10u) | (u(v[a_status]) & 0x10));
          const int64_t d[3] = {v[d0], v[d1], v[d2]}, r[3] = {v[r0], v[r1], v[r2]};
          for (uint32_t k = 0; k < 3; ++k) {
            sw(a + kObjPosition + 4 * k, u(v[a_position0 + k]));
            // B is placed by its difference from A, which sets the gap directly however far out A
            // lies; the unsigned sum wraps on overflow.
            sw(b + kObjPosition + 4 * k, u(v[a_position0 + k]) + u(d[k]));
            sw(a + kObjVelocity + 4 * k, u(v[a_velocity0 + k]));
            sw(b + kObjVelocity + 4 * k, u(v[a_velocity0 + k]) + u(r[k]));
          }
          std::vector<uint32_t> out;
          guest_call(tamain_80068118, {a, b});
          // Both cars are hashed, A first, so a result written to the wrong one of the pair
          // changes the hash.
          result(a, out);
          result(b, out);
          return out;
        });
}

}  // namespace

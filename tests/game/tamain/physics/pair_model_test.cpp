// The car-to-car passes against the independent model
// (tests/game/tamain/physics/gen_pairs.py): 10,000 seeded states each of the corner pass,
// the crossing test, one pair's resolution and the overlap push, drawn here
// from the model's own field tables with its generator, many far outside
// what a race gives. In the resolution the wall-tested move and the scrape
// value stand in: each case gives the move's answers, and the model the
// vectors it must be handed.
#include "game/tamain/physics/contact_tables.h"
#include "game/tamain/physics/scratch.h"
#include "game/tamain/race_cells.h"
#include "pair_model_test.routines.h"
#include "tests/game/tamain/physics/physics_draw.h"
#include "tests/game/tamain/physics/contact_kit.h"

#include <vector>

namespace {

namespace golden {
#include "tests/game/tamain/physics/pair_vectors.inc"
}

// Drawn values are signed 64-bit; the cut to the low 32 bits keeps a negative one's two's
// complement, so -1 becomes 0xFFFFFFFF.
uint32_t u(int64_t v) { return uint32_t(v); }

class PairModel : public PhysicsTest {
 protected:
  // one is handed the drawn values of one case, indexed by the names of that stage's field
  // namespace. It must set up the guest state, make the call and return the results as words;
  // their order and number belong to what is checked against the hashes, so a reordered push_back
  // counts as a different result.
  template <size_t N, typename One>
  void stage(const golden::DrawField (&table)[N], uint32_t seed, const uint32_t* hashes, One one) {
    check_stage(table, seed, hashes, golden::kStageCases, one);
  }
};

TEST_F(PairModel, CornerPass) {
  using namespace golden::corners_field;
  const uint32_t cars[2] = {car_object(0), car_object(1)};
  stage(golden::kCornersFields, golden::kCornersSeed, golden::kCornersHashes, [&](const std::vector<int64_t>& v) {
    for (uint32_t n = 0; n < 2; ++n) {
      // Both cars' fields lie in the same order in the table, so the distance from a's first field
      // to b's turns an a_ index into the b_ one: at is 0 for car 0 and that distance for car 1.
      const uint32_t car = cars[n], at = n * (b_contact_off - a_contact_off);
      const auto f = [&](uint32_t field) { return u(v[at + field]); };
      sb(car + kObjContactOff, f(a_contact_off));
      sb(car + kObjDriveMode, f(a_drive_mode));
      sb(car + kObjDriverKind, f(a_driver_kind));
      sb(car + kObjCornerBank, f(a_bank));
      sw(car + kObjPosition, f(a_position0));
      sw(car + kObjPosition + 4, f(a_position1));
      sw(car + kObjPosition + 8, f(a_height));
      sh(car + kObjBodyYaw, f(a_yaw));
    }
    // Replaces the second car's own drawn height by the first car's plus dy, so it has to follow
    // the loop that writes both heights.
    sw(cars[1] + kObjPosition + 8, lw(cars[0] + kObjPosition + 8) + u(v[dy]));
    // The drawn corners are offsets from the other car's position, which is why they need a second
    // loop: both positions must be in place first. They go into the corner bank that the car's own
    // byte selects.
    for (uint32_t n = 0; n < 2; ++n) {
      const uint32_t car = cars[n], other = cars[1 - n], at = n * (b_contact_off - a_contact_off);
      for (uint32_t c = 0; c < 4; ++c)
        put_corner(car, lbu(car + kObjCornerBank), c,
                   {int32_t(lw(other + kObjPosition) + u(v[at + a_corner00 + 2 * c])),
                    int32_t(lw(other + kObjPosition + 4) + u(v[at + a_corner00 + 2 * c + 1]))});
    }
    sw(kContactBank, u(v[bank_word]));
    // Fills both banks with marks that differ by car and corner, so an entry the pass leaves alone
    // reads back as its own mark: for i = 1, c = 2 the words are 0x5A5A000C and 0x5A5A000D.
    for (uint32_t b = 0; b < 2; ++b)
      for (uint32_t i = 0; i < 2; ++i)
        for (uint32_t c = 0; c < 4; ++c) {
          sb(pair_corner_flag(b, i, 0, c), 0x77);
          sw(pair_corner_entry(b, i, 0, c), 0x5A5A0000 + 8 * i + 2 * c);
          sw(pair_corner_entry(b, i, 0, c) + 4, 0x5A5A0001 + 8 * i + 2 * c);
        }
    guest_call(tamain_800621fc, {kCars, 2});
    // Read again after the call: the word itself is the first result, and it picks the bank from
    // which the flags and entries are taken.
    const uint32_t g = lw(kContactBank);
    std::vector<uint32_t> out = {g};
    for (uint32_t i = 0; i < 2; ++i)
      for (uint32_t c = 0; c < 4; ++c) {
        out.push_back(lbu(pair_corner_flag(g, i, 0, c)));
        out.push_back(lw(pair_corner_entry(g, i, 0, c)));
        out.push_back(lw(pair_corner_entry(g, i, 0, c) + 4));
      }
    return out;
  });
}

TEST_F(PairModel, CrossingTest) {
  using namespace golden::crossing_field;
  constexpr uint32_t kCornerWord = 0x80100000, kSideWord = 0x80100004;
  const uint32_t box = car_object(0);
  stage(golden::kCrossingFields, golden::kCrossingSeed, golden::kCrossingHashes, [&](const std::vector<int64_t>& v) {
    sw(box + kObjBodyFront, u(v[front]));
    sw(box + kObjBodyRear, u(v[rear]));
    sh(box + kObjBodyWidth, u(v[width]));
    const uint32_t g = u(v[bank]), i = u(v[car]), k = u(v[slot]);
    sw(kContactBank, g);
    for (uint32_t b = 0; b < 2; ++b) {
      // Drawn set 1 goes into the current bank and set 0 into the other: with g = 0, b = 0 fills
      // bank 1 and b = 1 fills bank 0. This needs g to be 0 or 1.
      const uint32_t bank = b == 1 ? g : 1 - g;
      for (uint32_t c = 0; c < 4; ++c) {
        sb(pair_corner_flag(bank, i, k, c), u(v[flag00 + 4 * b + c]));
        sw(pair_corner_entry(bank, i, k, c), u(v[p000 + 8 * b + 2 * c]));
        sw(pair_corner_entry(bank, i, k, c) + 4, u(v[p000 + 8 * b + 2 * c + 1]));
      }
    }
    const uint32_t t = guest_call(tamain_80062668, {i, k, box, kCornerWord, kSideWord}).v0;
    return std::vector<uint32_t>{t, lw(kCornerWord), lw(kSideWord)};
  });
}

TEST_F(PairModel, PairResolution) {
  using namespace golden::resolve_field;
  const uint32_t cars[2] = {car_object(0), car_object(1)};
  // One recorded call of the move: the car as 0 or 1 and the four words of its vector, copied
  // during the call so that later writes to guest memory do not change the record.
  struct Move {
    uint32_t car, v[4];
  };
  std::vector<Move> moves;
  std::vector<uint32_t> scrapes;
  std::vector<int64_t> now;
  StandIn move(TA_SLOT(tamain_80066d64), [&](CPU* cpu) {
    Move m{cpu->a0() == cars[0] ? 0u : 1u, {}};
    for (uint32_t k = 0; k < 4; ++k) m.v[k] = lw(cpu->a1() + 4 * k);
    EXPECT_EQ(cpu->a3(), 2u) << "the move of its own";
    // Checked before the push_back, while the size is still the number of earlier calls: the first
    // call must use step vector 0, the second step vector 1.
    EXPECT_EQ(cpu->a1(), step_vector(uint32_t(moves.size())));
    const bool first = moves.empty();
    moves.push_back(m);
    // The first call of a case is answered from stopped_b and hit_b, a later one from stopped_c
    // and hit_c: one word through the pointer in a2, the other as the return value.
    sw(cpu->a2(), u(now[first ? stopped_b : stopped_c]));
    cpu->v0() = u(now[first ? hit_b : hit_c]);
  });
  StandIn scrape(TA_SLOT(tamain_80066bac), [&](CPU* cpu) { scrapes.push_back(cpu->a0() == cars[0] ? 0u : 1u); });
  stage(golden::kResolveFields, golden::kResolveSeed, golden::kResolveHashes, [&](const std::vector<int64_t>& v) {
    now = v;
    moves.clear();
    scrapes.clear();
    for (uint32_t n = 0; n < 2; ++n) {
      const uint32_t car = cars[n], at = n * (b_long0 - a_long0);
      const auto f = [&](uint32_t field) { return u(v[at + field]); };
      for (uint32_t m = 0; m < 3; ++m) {
        sh(car + kObjAxisLong + 2 * m, f(a_long0 + m));
        sh(car + kObjAxisLat + 2 * m, f(a_lat0 + m));
        sw(car + kObjVelocity + 4 * m, f(a_velocity0 + m));
        sw(car + kObjPosition + 4 * m, f(a_position0 + m));
      }
      sh(car + kObjTimeFactor, f(a_time_factor));
      sb(car + kObjDriverKind, f(a_driver_kind));
      sh(car + kObjContactLevel, f(a_contact_level));
      sb(car + kObjStepMark, f(a_step_mark));
      sb(car + kObjScrape, f(a_scrape));
      sb(car + kObjHitCorner, f(a_hit_corner));
      sh(car + kObjHitTangent, f(a_tangent0));
      sh(car + kObjHitTangent + 2, f(a_tangent1));
    }
    // With two cars each has a single slot, 0, for the other one, so the two directions of the
    // pair are pair_index(1, 0) and pair_index(0, 0). The times are halfwords, hence the doubled
    // index; corner and side are bytes.
    sh(kPairHitTime + 2 * pair_index(1, 0), u(v[t10]));
    sh(kPairHitTime + 2 * pair_index(0, 0), u(v[t01]));
    sb(kPairHitCorner + pair_index(1, 0), u(v[corner10]));
    sb(kPairHitCorner + pair_index(0, 0), u(v[corner01]));
    sb(kPairHitSide + pair_index(1, 0), u(v[side10]));
    sb(kPairHitSide + pair_index(0, 0), u(v[side01]));
    sw(kStepTime, u(v[pace]));
    guest_call(tamain_80062ce0, {kCars, 2});
    std::vector<uint32_t> out;
    for (uint32_t car : cars) {
      for (uint32_t m = 0; m < 3; ++m) out.push_back(lw(car + kObjVelocity + 4 * m));
      for (uint32_t m = 0; m < 3; ++m) out.push_back(lw(car + kObjPosition + 4 * m));
      // Halfwords are read unsigned here and for the tangent below, so -1 enters the results as
      // 0xFFFF and not as 0xFFFFFFFF.
      for (uint32_t field : {kObjContactLevel}) out.push_back(lhu(car + field));
      out.push_back(lbu(car + kObjStepMark));
      out.push_back(lbu(car + kObjScrape));
      out.push_back(lbu(car + kObjHitCorner));
      out.push_back(lhu(car + kObjHitTangent));
      out.push_back(lhu(car + kObjHitTangent + 2));
    }
    // Each list is preceded by its length, so runs with different numbers of moves or scrapes
    // cannot yield the same words.
    out.push_back(uint32_t(moves.size()));
    for (const Move& m : moves) out.insert(out.end(), {m.car, m.v[0], m.v[1], m.v[2], m.v[3]});
    out.push_back(uint32_t(scrapes.size()));
    out.insert(out.end(), scrapes.begin(), scrapes.end());
    return out;
  });
}

TEST_F(PairModel, OverlapPush) {
  using namespace golden::push_field;
  const uint32_t cars[2] = {car_object(0), car_object(1)};
  stage(golden::kPushFields, golden::kPushSeed, golden::kPushHashes, [&](const std::vector<int64_t>& v) {
    const uint32_t g = u(v[bank]);
    sw(kContactBank, g);
    for (uint32_t n = 0; n < 2; ++n) {
      const uint32_t car = cars[n], at = n * (b_contact_off - a_contact_off);
      const auto f = [&](uint32_t field) { return u(v[at + field]); };
      sb(car + kObjContactOff, f(a_contact_off));
      sb(car + kObjDriveMode, f(a_drive_mode));
      sb(car + kObjDriverKind, f(a_driver_kind));
      sw(car + kObjPosition, f(a_position0));
      sw(car + kObjPosition + 4, f(a_position1));
      sh(car + kObjBodyYaw, f(a_yaw));
      sw(car + kObjBodyFront, f(a_front));
      sw(car + kObjBodyRear, f(a_rear));
      sh(car + kObjBodyWidth, f(a_width));
      // The push starts from drawn values instead of zero, so what the pass does with an earlier
      // push shows in the result.
      sw(car + kObjOverlapPush, f(a_push0));
      sw(car + kObjOverlapPush + 4, f(a_push1));
      for (uint32_t c = 0; c < 4; ++c) {
        sb(pair_corner_flag(g, n, 0, c), f(a_flag0 + c));
        sw(pair_corner_entry(g, n, 0, c), f(a_entry00 + 2 * c));
        sw(pair_corner_entry(g, n, 0, c) + 4, f(a_entry00 + 2 * c + 1));
      }
    }
    // The second car's position becomes the first's plus d0 and d1, overwriting what the loop
    // stored from its own fields; moved above the loop, these two writes would be lost.
    sw(cars[1] + kObjPosition, lw(cars[0] + kObjPosition) + u(v[d0]));
    sw(cars[1] + kObjPosition + 4, lw(cars[0] + kObjPosition + 4) + u(v[d1]));
    guest_call(tamain_8006496c, {kCars, 2});
    std::vector<uint32_t> out;
    for (uint32_t car : cars) out.insert(out.end(), {lw(car + kObjOverlapPush), lw(car + kObjOverlapPush + 4)});
    return out;
  });
}

}  // namespace

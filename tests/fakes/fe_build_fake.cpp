/*
 * Plays back the op lists a test sets for the front end and for its gate, each added after what
 * the caller's list already holds; true means there were ops to add.
 */
#include "frontend/fe_ops.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<FeOp> built;
bool gate_hides = false;
std::vector<FeOp> gate_ops;
bool gate_drew = false;
}  // namespace

bool fe_build(std::vector<FeOp>& ops, int, int) {
  ops.insert(ops.end(), built.begin(), built.end());
  return !built.empty();
}

bool fe_gate_hides_game(bool, bool) { return gate_hides; }

bool fe_gate_build(std::vector<FeOp>& ops, int, int, bool drew) {
  // Kept so that a test can check what the caller passed in its latest call.
  gate_drew = drew;
  ops.insert(ops.end(), gate_ops.begin(), gate_ops.end());
  return !gate_ops.empty();
}

void fe_build_fake_ops(const std::vector<FeOp>& ops) { built = ops; }
void fe_gate_fake(bool hides, const std::vector<FeOp>& ops) {
  gate_hides = hides;
  gate_ops = ops;
}
bool fe_gate_fake_last_drew() { return gate_drew; }

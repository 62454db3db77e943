// Least stand-in until the HD front end's screen builders land: no screen
// builds anything and the game's picture is never hidden.
#include "frontend/fe_ops.h"

bool fe_build(std::vector<FeOp>&, int, int) { return false; }
bool fe_gate_hides_game(bool, bool) { return false; }
bool fe_gate_build(std::vector<FeOp>&, int, int, bool) { return false; }

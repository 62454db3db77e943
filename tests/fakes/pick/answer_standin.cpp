// A stand-in whose real file exists: the build must leave it out (linking
// both would define pick_answer twice).
const char* pick_answer() { return "stand-in"; }

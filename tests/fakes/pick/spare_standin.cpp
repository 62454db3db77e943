// A stand-in with no real file yet: the build takes it.
const char* pick_spare() { return "stand-in"; }

// The real file of the stem "answer": the build must take it over its stand-in.
const char* pick_answer() { return "real"; }

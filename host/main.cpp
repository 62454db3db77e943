// The program's entry: everything happens in tarecomp_main.
#include "host/startup.h"

int main(int argc, char** argv) { return tarecomp_main(argc, argv); }

# Fails when the program file EXE holds the name of a test control: the
# steering functions of the fakes (tests/fakes, named *_fake_*), or of a
# stand-in as they once were (*_standin_*). Only test programs link them.
#   cmake -DEXE=<program> -P check_no_test_controls.cmake
file(STRINGS ${EXE} hits REGEX "(_fake_|_standin_|tests/fakes)")
if(hits)
  list(JOIN hits "\n  " shown)
  message(FATAL_ERROR "${EXE} carries test controls:\n  ${shown}")
endif()

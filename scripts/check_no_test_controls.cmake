# Fails when the program file EXE holds the name of a test control: the fakes'
# steering functions (tests/fakes) or a stand-in's, which only test programs link.
#   cmake -DEXE=<program> -P check_no_test_controls.cmake
file(STRINGS ${EXE} hits REGEX "(_fake_|_fake\\(|fakes\\.h|standin)")
if(hits)
  list(JOIN hits "\n  " shown)
  message(FATAL_ERROR "${EXE} carries test controls:\n  ${shown}")
endif()

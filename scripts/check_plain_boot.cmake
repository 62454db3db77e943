# Starts the built program on the whole game's synthetic disc with nothing
# planted, as a player starts it, lets its title and attract loop run for
# SECONDS with no pad input, ends it, and fails on any line of its log that
# says something was not found, not loaded or left out, a break or a fatal
# end, or when the program ended on its own before the time was up. With
# HD_TITLE on it fails too unless the log says the HD front end drew the
# title screen (the line the front end writes when a screen first comes up).
# SETTINGS, when given, is added to the program's settings file (its lines
# may be parted by "|", for a test's command line).
#   cmake -DEXE=<program> [-DRUNNER=wine] -DDISC=<disc.cue> -DDATA=<folder>
#         -DSECONDS=<n> [-DHD_TITLE=ON] [-DSETTINGS=<text>] -P check_plain_boot.cmake
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
# A test reaches for no network: the settings turn the title's news off, as
# a player's tarecomp.ini does (with --disc the release check is not made);
# SETTINGS comes after, for a run that sets more.
file(WRITE ${DATA}/tarecomp.ini "[news]\nenabled=0\n")
if(SETTINGS)
  string(REPLACE "|" "\n" settings "${SETTINGS}")
  file(APPEND ${DATA}/tarecomp.ini "${settings}\n")
endif()
# Under wine the program names the file system through its drive Z:.
set(drive "")
if(RUNNER)
  set(drive "Z:")
endif()
execute_process(
  COMMAND ${RUNNER} ${EXE} --disc ${drive}${DISC} --data ${drive}${DATA} --no-launcher
  TIMEOUT ${SECONDS}
  RESULT_VARIABLE rc
  OUTPUT_QUIET ERROR_QUIET)
if(NOT EXISTS ${DATA}/tarecomp.log)
  message(FATAL_ERROR "the program wrote no log (result: ${rc})")
endif()
file(STRINGS ${DATA}/tarecomp.log lines)
set(faults "")
foreach(line IN LISTS lines)
  if(line MATCHES "break at|FATAL|not found|not loaded|left out|missing|no setting|no clip|not in its|not in the|did not load|past its|news: ")
    list(APPEND faults "${line}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "the plain boot's log says:\n  ${shown}")
endif()
# A run the time-out ended reports that, not an exit code.
if(rc MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the program ended by itself with code ${rc} within ${SECONDS} s")
endif()
list(FIND lines "starting 80010000" boot)
if(boot EQUAL -1)
  message(FATAL_ERROR "the boot executable never started")
endif()
string(FIND "${lines}" "-> taos entry" taos)
if(taos EQUAL -1)
  message(FATAL_ERROR "the boot executable never handed over to taos")
endif()
if(HD_TITLE)
  string(FIND "${lines}" "front end: HD title screen drawn" title)
  if(title EQUAL -1)
    message(FATAL_ERROR "the HD front end never drew the title screen")
  endif()
endif()

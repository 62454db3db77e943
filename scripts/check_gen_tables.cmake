# Checks that scripts/gen_tables.py refuses library entry declarations it
# cannot honour, with a message that names the fault, and writes the entry of
# one it can. Run at build time by tests/CMakeLists.txt:
#   cmake -DPYTHON=... -DGEN=.../gen_tables.py -DDIR=<scratch> -P check_gen_tables.cmake

set(record "const CLib kTaosLib = {};\n")

# run(name source expected): the generator over a record and `source` must fail
# with stderr matching `expected` ("" for: must succeed).
function(run name source expected)
  file(WRITE ${DIR}/${name}.cpp "${record}${source}")
  execute_process(
    COMMAND ${PYTHON} ${GEN} --out ${DIR}/${name}_tables.cpp ${DIR}/${name}.cpp
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "gen_tables check ${name}: refused a sound declaration:\n${err}")
    endif()
  elseif(rc EQUAL 0 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "gen_tables check ${name}: expected a failure matching '${expected}', got rc=${rc}:\n${err}")
  endif()
endfunction()

run(bad_name "TA_LIB_COPIES(body, taos_8004121);\n" "'taos_8004121' is not <exe>_<8 hex digits>")
run(no_record "TA_LIB_COPIES(body, tamain_8007bdfc);\n" "tamain has no CLib record")
run(by_hand "TA_LIB_COPIES(body, taos_8004121c);\nvoid taos_8004121c(CPU* cpu) {\n}\n"
    "taos_8004121c is generated for body and also defined")
run(listed_twice "TA_LIB_COPIES(body, taos_8004121c);\nTA_LIB_COPIES(other, taos_8004121c);\n"
    "taos_8004121c is already an entry of body")
run(sound "TA_LIB_COPIES(body, taos_8004121c);\n" "")
file(READ ${DIR}/sound_tables.cpp out)
if(NOT out MATCHES "void taos_8004121c\\(CPU\\* cpu\\) { clib::body\\(cpu, kTaosLib\\); }")
  message(FATAL_ERROR "gen_tables check sound: the entry was not written:\n${out}")
endif()

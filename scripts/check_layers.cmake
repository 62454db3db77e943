# Runs scripts/check_layers.py over the source tree, and shows that it still
# refuses an upward include, plain and relative, planted in every folder of a
# scratch tree, and a circle across two folders of one layer:
#   cmake -DPYTHON=... -DSRC=<source tree> -DDIR=<scratch> -P check_layers.cmake

set(check ${SRC}/scripts/check_layers.py)

execute_process(COMMAND ${PYTHON} ${check} ${SRC} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a folder includes a header of a layer above it:\n${err}")
endif()

file(REMOVE_RECURSE ${DIR}/planted)
execute_process(COMMAND ${PYTHON} ${check} --self-test ${DIR}/planted
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the layer check let a planted include pass:\n${err}")
endif()

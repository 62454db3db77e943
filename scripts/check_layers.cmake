# Runs scripts/check_layers.py over the source tree, and shows that it still
# catches an upward include planted in a scratch copy of the layout:
#   cmake -DPYTHON=... -DSRC=<source tree> -DDIR=<scratch> -P check_layers.cmake

set(check ${SRC}/scripts/check_layers.py)

execute_process(COMMAND ${PYTHON} ${check} ${SRC} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run time includes a header of a layer above it:\n${err}")
endif()

# planted(name text expected): a run-time file holding `text` must be refused
# with a message matching `expected` ("" for: must pass).
function(planted name text expected)
  file(REMOVE_RECURSE ${DIR}/${name})
  file(WRITE ${DIR}/${name}/runtime/planted.cpp "#include \"runtime/cpu.h\"\n${text}\n")
  execute_process(COMMAND ${PYTHON} ${check} ${DIR}/${name} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "layer check ${name}: refused a sound file:\n${err}")
    endif()
  elseif(rc EQUAL 0 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "layer check ${name}: expected a refusal matching '${expected}', got rc=${rc}:\n${err}")
  endif()
endfunction()

planted(host "#include \"host/config.h\"" "runtime/planted.cpp:2: runtime/ includes host/config.h")
planted(render "  #  include <render/draw_device.h>" "runtime/planted.cpp:2: runtime/ includes render/draw_device.h")
planted(enhance "#include \"enhance/hud_packets.h\"" "includes enhance/hud_packets.h")
planted(frontend "#include \"frontend/fe_screen.h\"" "includes frontend/fe_screen.h")
planted(launcher "#include \"launcher/news.h\"" "includes launcher/news.h")
planted(runtime_only "#include \"runtime/gpu.h\"\n// the host fills in runtime/services.h" "")

# Runs scripts/check_layers.py over the source tree, and shows that it still
# catches an upward include planted in a scratch copy of the layout:
#   cmake -DPYTHON=... -DSRC=<source tree> -DDIR=<scratch> -P check_layers.cmake

set(check ${SRC}/scripts/check_layers.py)

execute_process(COMMAND ${PYTHON} ${check} ${SRC} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a layer includes a header of a layer above it:\n${err}")
endif()

# planted(name folder text expected): a file of `folder` holding `text` must
# be refused with a message matching `expected` ("" for: must pass).
function(planted name folder text expected)
  file(REMOVE_RECURSE ${DIR}/${name})
  file(WRITE ${DIR}/${name}/${folder}/planted.cpp "#include \"runtime/cpu.h\"\n${text}\n")
  execute_process(COMMAND ${PYTHON} ${check} ${DIR}/${name} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "layer check ${name}: refused a sound file:\n${err}")
    endif()
  elseif(rc EQUAL 0 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "layer check ${name}: expected a refusal matching '${expected}', got rc=${rc}:\n${err}")
  endif()
endfunction()

planted(host runtime "#include \"host/startup.h\"" "runtime/planted.cpp:2: runtime/ includes host/startup.h")
planted(render runtime "  #  include <render/draw_device.h>" "runtime/planted.cpp:2: runtime/ includes render/draw_device.h")
planted(enhance runtime "#include \"enhance/hud_packets.h\"" "includes enhance/hud_packets.h")
planted(frontend runtime "#include \"frontend/fe_screen.h\"" "includes frontend/fe_screen.h")
planted(launcher runtime "#include \"launcher/news.h\"" "includes launcher/news.h")
planted(settings runtime "#include \"settings/config.h\"" "runtime/ includes settings/config.h")
planted(runtime_only runtime "#include \"runtime/gpu.h\"\n// the host fills in runtime/services.h" "")
planted(settings_host settings "#include \"host/input.h\"" "settings/planted.cpp:2: settings/ includes host/input.h")
planted(settings_enhance settings "#include \"enhance/ta_restart.h\"" "settings/ includes enhance/ta_restart.h")
planted(settings_game settings "#include \"game/common/maths/view_work.h\"" "settings/ includes game/common/maths/view_work.h")
planted(settings_below settings "#include \"runtime/services.h\"\n#include \"formats/zip.h\"" "")
planted(formats_render formats "#include \"render/draw_device.h\"" "formats/planted.cpp:2: formats/ includes render/draw_device.h")
planted(formats_launcher formats "#include \"launcher/news.h\"" "formats/ includes launcher/news.h")
planted(render_host render "#include \"host/prompt_style.h\"" "render/planted.cpp:2: render/ includes host/prompt_style.h")
planted(render_below render "#include \"settings/config.h\"\n#include \"formats/image_decode.h\"" "")
planted(launcher_host launcher "#include \"host/startup.h\"" "launcher/planted.cpp:2: launcher/ includes host/startup.h")
planted(launcher_render launcher "#include \"render/render_d3d11.h\"" "launcher/planted.cpp:2: launcher/ includes render/render_d3d11.h")
planted(launcher_services launcher "#include \"render/renderer_services.h\"\n#include \"formats/zip.h\"" "")
planted(common_tamain game/common/cards "#include \"game/tamain/tamain_data.h\"" "game/common/cards/planted.cpp:2: game/common/ includes game/tamain/tamain_data.h")
planted(common_boot game/common "#include \"game/boot/boot_data.h\"" "game/common/ includes game/boot/boot_data.h")
planted(common_below game/common/sdk/gpu "#include \"game/common/sdk/clib/clib.h\"\n#include \"game/calls_GpuLib.h\"" "")

# The whole game's synthetic disc and the kits that make and run it
# (tests/game/game_disc_kit.h, game_disc_run.h), shared by the tests, the
# disc's maker and the benchmarks.
#
# TA_RACE_KITS: the milestone race's kits. TA_DISC_KITS: those and the whole
# game's. TA_GAME_DISC_DIR: the folder the build writes the disc to (disc.cue,
# t1.bin), made by make_game_disc whenever its kits change; two folders deep,
# where the program's own search for a disc (its folder, the two above, and
# their subfolders) does not find it.
set(_k ${CMAKE_SOURCE_DIR}/tests/game)
set(TA_RACE_KITS
    ${_k}/common/lib_kit.cpp ${_k}/common/maths/math_kit.cpp ${_k}/common/engine/files_kit.cpp ${_k}/common/engine/cd_kit.cpp
    ${_k}/common/sdk/intr/intr_kit.cpp
    ${_k}/tamain/physics/physics_kit.cpp ${_k}/tamain/tamain_kit.cpp ${_k}/tamain/car_builder.cpp
    ${_k}/tamain/course/course_kit.cpp ${_k}/tamain/course/ai_kit.cpp
    ${_k}/tamain/cars/grid_kit.cpp ${_k}/tamain/cars/perf_kit.cpp
    ${_k}/tamain/cars/setup_kit.cpp ${_k}/tamain/race/milestone_kit.cpp)
set(TA_DISC_KITS
    ${TA_RACE_KITS} ${_k}/game_disc_kit.cpp ${_k}/game_disc_run.cpp
    ${_k}/game_disc_career.cpp ${_k}/game_disc_race.cpp ${_k}/game_disc_race_tables.cpp
    ${_k}/game_disc_licence.cpp ${_k}/game_disc_ending.cpp ${_k}/game_disc_time_trial.cpp
    ${_k}/game_disc_arcade_end.cpp ${_k}/game_disc_menus.cpp
    ${_k}/common/sdk/cd/cd_engine_kit.cpp
    ${_k}/common/sdk/gpu/gpu_cells_kit.cpp ${_k}/common/sdk/gpu/gpu_kit.cpp ${_k}/common/movies/movie_kit.cpp
    ${_k}/common/movies/movie_clip_kit.cpp ${_k}/common/sdk/spu/spu_kit.cpp ${_k}/common/format_tables.cpp
    ${_k}/taend/taend_kit.cpp ${_k}/tamenu/tamenu_kit.cpp ${_k}/taos/taos_card_kit.cpp
    ${_k}/taos/taos_cd_kit.cpp ${_k}/taos/taos_kit.cpp ${_k}/taos/taos_sound_kit.cpp
    ${_k}/common/sdk/pad/pad_kit.cpp ${_k}/tamain/race/race_start_kit.cpp ${_k}/common/cars/car_data_kit.cpp
    ${_k}/tamain/tamain_screen_kit.cpp ${_k}/tamenu/screens/page_files.cpp
    ${_k}/tamenu/card_layer_kit.cpp
    # The run's device rasterises the frames it composes (tests_game takes
    # it with the picture tests).
    ${CMAKE_SOURCE_DIR}/tests/render/overlay_raster.cpp)
unset(_k)
set(TA_GAME_DISC_DIR ${CMAKE_BINARY_DIR}/synthetic/game_disc)

# ta_kit_tables(target gendir sources...): the tests' own executables' tables
# for `sources` (kits that define none of their routines give empty ones),
# generated into gendir/testmod and built into `target`.
function(ta_kit_tables target gendir)
  set(gen ${gendir}/testmod)
  add_custom_command(
    OUTPUT ${gen}/tables_testexe.cpp ${gen}/tables_testexf.cpp ${gen}/routines.h
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_tables.py
            --executables ${CMAKE_SOURCE_DIR}/runtime/executables.def
            --module testexe=80010000-80200000 --module testexf=80010000-80200000
            --out-dir ${gen} ${ARGN}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_tables.py ${CMAKE_SOURCE_DIR}/runtime/executables.def ${ARGN}
    VERBATIM)
  target_sources(${target} PRIVATE ${gen}/tables_testexe.cpp ${gen}/tables_testexf.cpp)
  target_include_directories(${target} PRIVATE ${gendir})
endfunction()

# Sources of the program, by area. Each area's files live in its own folder.
# Files ending in _win32.cpp call Windows; files ending in _headless.cpp are
# their stand-ins for a machine without a window. Which of the two a program
# gets is chosen when it is linked: the product takes the Windows layer on
# Windows, test programs take the headless layer unless they test the Windows
# layer itself.
#
# A file ending in _standin.cpp holds the least behaviour of an area not built
# yet. The build takes <folder>/<stem>_standin.cpp only while no
# <folder>/<stem>.cpp exists, so landing the real area is adding its file.
# Test programs take tests/fakes/<stem>_fake.cpp in its place where there is
# one: a fake answers like the stand-in but lets tests steer it.

include(${CMAKE_CURRENT_LIST_DIR}/standins.cmake)

file(GLOB TA_RUNTIME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/runtime/*.cpp)
# The settings record and file, and the readers of pictures and archives:
# below the host, the renderer and the launcher.
file(GLOB TA_SETTINGS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/settings/*.cpp)
file(GLOB TA_FORMATS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/formats/*.cpp)

file(GLOB TA_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*.cpp)
list(REMOVE_ITEM TA_HOST_SOURCES ${CMAKE_SOURCE_DIR}/host/main.cpp)
file(GLOB TA_RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/render/*.cpp)
file(GLOB TA_ENHANCE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/enhance/*.cpp)
file(GLOB TA_FRONTEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/frontend/*.cpp)
file(GLOB TA_LAUNCHER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/launcher/*.cpp)
file(GLOB_RECURSE TA_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
file(GLOB_RECURSE TA_GAME_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.h)

set(TA_ALL_SOURCES ${TA_RUNTIME_SOURCES} ${TA_SETTINGS_SOURCES} ${TA_FORMATS_SOURCES} ${TA_HOST_SOURCES}
    ${TA_RENDER_SOURCES} ${TA_ENHANCE_SOURCES} ${TA_FRONTEND_SOURCES} ${TA_LAUNCHER_SOURCES})

ta_pick_standins(TA_ALL_SOURCES TA_STANDIN_SOURCES ${TA_ALL_SOURCES})
file(GLOB TA_FAKE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fakes/*_fake.cpp)
ta_fakes_for(TA_TEST_STANDIN_SOURCES "${TA_FAKE_SOURCES}" ${TA_STANDIN_SOURCES})

set(TA_CORE_SOURCES ${TA_ALL_SOURCES})
list(FILTER TA_CORE_SOURCES EXCLUDE REGEX "_(win32|headless)\\.cpp$")
set(TA_HEADLESS_SOURCES ${TA_ALL_SOURCES})
list(FILTER TA_HEADLESS_SOURCES INCLUDE REGEX "_headless\\.cpp$")
set(TA_WIN32_SOURCES ${TA_ALL_SOURCES})
list(FILTER TA_WIN32_SOURCES INCLUDE REGEX "_win32\\.cpp$")

# A pair is a file name's stem with both endings (host_headless.cpp and
# host_win32.cpp, in any folders).
function(ta_stems out suffix)
  set(stems)
  foreach(f ${ARGN})
    get_filename_component(n ${f} NAME)
    string(REGEX REPLACE "_${suffix}\\.cpp$" "" n ${n})
    list(APPEND stems ${n})
  endforeach()
  set(${out} ${stems} PARENT_SCOPE)
endfunction()
ta_stems(TA_WIN32_STEMS win32 ${TA_WIN32_SOURCES})
ta_stems(TA_HEADLESS_STEMS headless ${TA_HEADLESS_SOURCES})

# The product's layer: on Windows each Windows file, and the headless files
# that have no Windows twin yet; elsewhere the headless files.
# The tests' layer: the headless files, and on Windows the Windows files that
# have no headless twin.
set(TA_PRODUCT_LAYER_SOURCES)
set(TA_TEST_LAYER_SOURCES ${TA_HEADLESS_SOURCES})
if(WIN32)
  set(TA_PRODUCT_LAYER_SOURCES ${TA_WIN32_SOURCES})
  foreach(f ${TA_HEADLESS_SOURCES})
    get_filename_component(n ${f} NAME)
    string(REGEX REPLACE "_headless\\.cpp$" "" n ${n})
    if(NOT n IN_LIST TA_WIN32_STEMS)
      list(APPEND TA_PRODUCT_LAYER_SOURCES ${f})
    endif()
  endforeach()
  foreach(f ${TA_WIN32_SOURCES})
    get_filename_component(n ${f} NAME)
    string(REGEX REPLACE "_win32\\.cpp$" "" n ${n})
    if(NOT n IN_LIST TA_HEADLESS_STEMS)
      list(APPEND TA_TEST_LAYER_SOURCES ${f})
    endif()
  endforeach()
else()
  set(TA_PRODUCT_LAYER_SOURCES ${TA_HEADLESS_SOURCES})
endif()
list(APPEND TA_PRODUCT_LAYER_SOURCES ${TA_STANDIN_SOURCES})
list(APPEND TA_TEST_LAYER_SOURCES ${TA_TEST_STANDIN_SOURCES})

# Windows libraries the Windows layer calls.
set(TA_WIN32_LIBS)
if(WIN32)
  list(APPEND TA_WIN32_LIBS winmm user32 gdi32 shell32 setupapi hid dinput8 dxguid windowscodecs ole32 uuid d3d11 dxgi d3dcompiler
       d2d1 dwrite dwmapi comdlg32 winhttp bcrypt crypt32 mfplat mfreadwrite mfuuid)
endif()

# Libraries the headless layer calls: libpng for the picture codecs on a
# machine that has it. The cross build has none, so its tests decode no
# pictures (the Windows layer's own test decodes them through WIC).
set(TA_HEADLESS_LIBS)
if(NOT WIN32)
  find_package(PNG REQUIRED)
  list(APPEND TA_HEADLESS_LIBS PNG::PNG)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/formats/image_decode_headless.cpp
                              PROPERTIES COMPILE_DEFINITIONS TA_HAVE_LIBPNG)
endif()

# Where the updater looks for this build's releases (owner/name on the
# code-hosting service); the setting update.repo overrides it.
set(TA_UPDATE_REPO "torvi-ancala/enhanced" CACHE STRING "Release source of the updater (owner/name)")
set_source_files_properties(${CMAKE_SOURCE_DIR}/launcher/update.cpp
                            PROPERTIES COMPILE_DEFINITIONS "TA_UPDATE_REPO=\"${TA_UPDATE_REPO}\";TA_VERSION=\"${PROJECT_VERSION}\"")

set(TA_MAIN_SOURCES ${CMAKE_SOURCE_DIR}/host/main.cpp)

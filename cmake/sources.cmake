# Sources of the program, by area. Each area's files live in its own folder;
# the platform chooses the host layer at link time.

file(GLOB TA_RUNTIME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/runtime/*.cpp)
list(REMOVE_ITEM TA_RUNTIME_SOURCES ${CMAKE_SOURCE_DIR}/runtime/main.cpp)

file(GLOB TA_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*.cpp)
file(GLOB TA_RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/render/*.cpp)
file(GLOB TA_ENHANCE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/enhance/*.cpp)
file(GLOB TA_FRONTEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/frontend/*.cpp)
file(GLOB TA_LAUNCHER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/launcher/*.cpp)
file(GLOB_RECURSE TA_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)

# Files whose name ends in _win32 call Windows; the native build takes its
# stand-ins (ending in _headless) instead.
set(TA_CORE_SOURCES ${TA_RUNTIME_SOURCES} ${TA_HOST_SOURCES} ${TA_RENDER_SOURCES}
    ${TA_ENHANCE_SOURCES} ${TA_FRONTEND_SOURCES} ${TA_LAUNCHER_SOURCES})
if(WIN32)
  # The headless host serves Windows too until the window host exists.
  if(EXISTS ${CMAKE_SOURCE_DIR}/host/host_win32.cpp)
    list(FILTER TA_CORE_SOURCES EXCLUDE REGEX "_headless\\.cpp$")
  endif()
  # The audio output has its own Windows counterpart, whatever the host.
  if(EXISTS ${CMAKE_SOURCE_DIR}/runtime/audio_out_win32.cpp)
    list(REMOVE_ITEM TA_CORE_SOURCES ${CMAKE_SOURCE_DIR}/runtime/audio_out_headless.cpp)
  endif()
  set(TA_PLATFORM_LIBS winmm)
else()
  list(FILTER TA_CORE_SOURCES EXCLUDE REGEX "_win32\\.cpp$")
  set(TA_PLATFORM_LIBS)
endif()

set(TA_MAIN_SOURCES ${CMAKE_SOURCE_DIR}/runtime/main.cpp)

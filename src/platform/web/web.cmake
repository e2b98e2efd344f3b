# The browser build, included by CMakeLists.txt under emcmake: the game's own sources with the web
# backend and the cores it shares with the desktop (sound in audio/, renderer, sprite sheets and
# image table in gl/, input bookkeeping in input/) linked into ${CMAKE_BINARY_DIR}/site/:
# index.html, zandrolux.js, zandrolux.wasm and zandrolux.data, a folder any static web server can
# serve. The art and sound come ready-made from a native build's data folder, ZX_WEB_DATA
# (scripts/web builds it first).
# Single-threaded, so no special headers are needed from the server.
set(ZX_WEB_DATA "" CACHE PATH "data folder of a native build, packed into zandrolux.data")
if(NOT EXISTS "${ZX_WEB_DATA}/fonts/shadow_editundo.png")
  message(FATAL_ERROR "ZX_WEB_DATA must name a native build's data folder (scripts/web builds one)")
endif()

set(ZX_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
# -O2: a third smaller and quicker to link than -O3, and as fast in play.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(ZX_SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(GLOB ZX_WEB_SOURCES CONFIGURE_DEPENDS ${ZX_WEB_DIR}/*.cpp)
add_executable(zandrolux_web ${ZX_WEB_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/platform/audio/sound.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/gl/images.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/gl/renderer.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/gl/sheet.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/input/input_state.cpp
  ${CMAKE_SOURCE_DIR}/src/online/http_fetch.cpp
  $<TARGET_OBJECTS:zandrolux_core>)
target_include_directories(zandrolux_web PRIVATE ${CMAKE_SOURCE_DIR}/src)
# stb (libstb-dev) is plain headers: the web build reads them through a folder of its own, as the
# rest of /usr/include is the desktop's.
find_path(ZX_STB_DIR stb/stb_image.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT ZX_STB_DIR)
  message(FATAL_ERROR "stb/stb_image.h not found: install libstb-dev (scripts/install-deps)")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stb-include)
file(CREATE_LINK ${ZX_STB_DIR}/stb ${CMAKE_BINARY_DIR}/stb-include/stb SYMBOLIC)
target_include_directories(zandrolux_web SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/stb-include)
# calloc.cpp clears with one bulk-memory instruction; malloc must stay a plain call there, or the
# compiler would fold malloc and the clearing back into a call to calloc itself.
set_source_files_properties(${ZX_WEB_DIR}/calloc.cpp PROPERTIES COMPILE_OPTIONS "-mbulk-memory;-fno-builtin-malloc")
# clang finds constants some game files name for the reader but never read.
target_compile_options(zandrolux_core PRIVATE -Wno-unused-const-variable)
target_compile_options(zandrolux_web PRIVATE -Wno-unused-const-variable)

# The data is packed at link time: any change in it links again.
file(GLOB_RECURSE ZX_WEB_DATA_FILES CONFIGURE_DEPENDS ${ZX_WEB_DATA}/*)
set_target_properties(zandrolux_web PROPERTIES
  OUTPUT_NAME zandrolux
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${ZX_SITE_DIR}
  LINK_DEPENDS "${ZX_WEB_DIR}/pre.js;${ZX_WEB_DATA_FILES}")
target_link_options(zandrolux_web PRIVATE
  -O2
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -mbulk-memory
  # The optimiser would otherwise fold every function with one caller into it, making the
  # update one 140 KB function: the browser then compiles it for a second on the start's path
  # and runs it unoptimised meanwhile.
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=500
  -lopenal -lidbfs.js
  --pre-js ${ZX_WEB_DIR}/pre.js
  --preload-file ${ZX_WEB_DATA}@/data)

# The page itself, and the game's icon as the tab's.
add_custom_command(OUTPUT ${ZX_SITE_DIR}/index.html ${ZX_SITE_DIR}/favicon.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZX_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${ZX_WEB_DIR}/index.html ${ZX_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${ZX_WEB_DATA}/icons/zandrolux-32.png ${ZX_SITE_DIR}/favicon.png
  DEPENDS ${ZX_WEB_DIR}/index.html ${ZX_WEB_DATA}/icons/zandrolux-32.png
  VERBATIM)
add_custom_target(zandrolux_web_page ALL DEPENDS ${ZX_SITE_DIR}/index.html ${ZX_SITE_DIR}/favicon.png)

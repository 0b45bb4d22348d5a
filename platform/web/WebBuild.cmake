# The browser build (WebAssembly through emscripten), before the game's folders: the SDL and
# SQLite libraries that scripts/web.sh builds into RUMMY_WEB_PREFIX, and what the toolchain
# needs. Tests, benchmarks, the server and the packages are the desktop build's.
# WebPage.cmake makes the page of the program afterwards.
set(RUMMY_WEB_PREFIX "" CACHE PATH "The libraries built for the browser (scripts/web.sh)")
if(NOT EXISTS "${RUMMY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "RUMMY_WEB_PREFIX does not hold the browser's libraries; build with scripts/web.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${RUMMY_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${RUMMY_WEB_PREFIX}")

# The toolchain's C++ library lacks <coroutine> and floating-point to_chars: small stand-ins.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/include)
# Exceptions are caught (emscripten's default aborts at a throw); the coroutine stand-in is the
# toolchain's deprecated one.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Libraries whose start hooks register themselves are linked whole, as on the desktop; CMake
# knows no such link feature for emscripten, whose linker takes the usual flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# SDL and its companions by file: -lSDL2 and the like would switch on emscripten's own ports,
# which download their sources.
add_library(rummy_web_sdl INTERFACE)
target_include_directories(rummy_web_sdl INTERFACE ${RUMMY_WEB_PREFIX}/include/SDL2 ${RUMMY_WEB_PREFIX}/include)
foreach(lib SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
  target_link_libraries(rummy_web_sdl INTERFACE ${RUMMY_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

set(CMAKE_DISABLE_FIND_PACKAGE_GTest TRUE)

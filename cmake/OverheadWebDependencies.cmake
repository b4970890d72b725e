# The browser build's libraries: built with emcc by scripts/web-deps into OVERHEAD_WEB_PREFIX from
# the Debian source packages of the versions the desktop build links, under the same target names
# the desktop build uses, so the libraries' own CMake files stay the same on both targets.
# No libcurl, GLEW or desktop OpenGL: requests use the browser's fetch and GL is WebGL2's.
if(NOT OVERHEAD_WEB_PREFIX)
  message(FATAL_ERROR "OVERHEAD_WEB_PREFIX must name the prefix scripts/web-deps built")
endif()
set(web_prefix ${OVERHEAD_WEB_PREFIX})
list(PREPEND CMAKE_FIND_ROOT_PATH ${web_prefix})
list(PREPEND CMAKE_PREFIX_PATH ${web_prefix})

# The game runs on one thread; nothing may pull in emscripten's threads (shared memory).
add_library(Threads::Threads INTERFACE IMPORTED)

function(overhead_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set(libraries "")
  foreach(lib ${ARG_LIBS})
    list(APPEND libraries ${web_prefix}/lib/lib${lib}.a)
  endforeach()
  set(includes "")
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes ${web_prefix}/include/${dir})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}" INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

overhead_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES .)
overhead_web_library(fmt::fmt LIBS fmt INCLUDES . DEFINES FMT_LOCALE)
overhead_web_library(spdlog::spdlog LIBS spdlog INCLUDES . DEFINES SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
set_property(TARGET spdlog::spdlog APPEND PROPERTY INTERFACE_LINK_LIBRARIES fmt::fmt)
overhead_web_library(nlohmann_json::nlohmann_json INCLUDES .)
overhead_web_library(CLI11::CLI11 INCLUDES .)
overhead_web_library(glm::glm INCLUDES .)
overhead_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
overhead_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2)
overhead_web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES SDL2)
overhead_web_library(PkgConfig::STB LIBS stb INCLUDES stb)
overhead_web_library(RecastNavigation LIBS DetourCrowd Detour Recast INCLUDES .)
overhead_web_library(PkgConfig::IMGUI LIBS imgui INCLUDES imgui)
overhead_web_library(GTest::gtest LIBS gtest INCLUDES .)
overhead_web_library(GTest::gmock LIBS gmock INCLUDES .)
overhead_web_library(GTest::gtest_main LIBS gtest_main)
set_property(TARGET GTest::gtest_main APPEND PROPERTY INTERFACE_LINK_LIBRARIES GTest::gtest)
set_property(TARGET GTest::gmock APPEND PROPERTY INTERFACE_LINK_LIBRARIES GTest::gtest)

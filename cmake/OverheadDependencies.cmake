# The browser build takes the same libraries, built with emcc, from a prefix of its own.
if(EMSCRIPTEN)
  include(OverheadWebDependencies)
  return()
endif()
# Every library comes from Debian's packages; scripts/install-deps installs them.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Window, input and controllers; OpenGL 3.3 core's declarations (the window fetches the functions
# from the context, so no GL library is linked); PNG writing and reading (libstb.so already holds
# the implementations, so no translation unit defines them).
find_package(SDL2 REQUIRED)
find_path(GL_CORE_INCLUDE_DIR GL/glcorearb.h REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Navigation mesh building and crowds. Debian ships no CMake package for them: one imported
# target from the plain libraries (headers under <recastnavigation/...>).
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(RecastNavigation INTERFACE IMPORTED)
target_include_directories(RecastNavigation INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(RecastNavigation INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
# Audio mixing, and the UI drawing library (Debian's libimgui.a holds the SDL2 and OpenGL3
# backends, whose headers sit apart in backends/; an imported target's include folders are
# system ones for its users, so ImGui's own warnings stay out of our builds).
find_package(SDL2_mixer REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
set_property(TARGET PkgConfig::IMGUI APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${IMGUI_INCLUDEDIR}/backends)

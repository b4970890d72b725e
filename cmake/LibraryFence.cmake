# cmake -DSOURCE_DIR=<source tree> -P LibraryFence.cmake: fails, naming each offending include,
# when a game folder includes a header of an engine library that stays behind platform/'s headers.
# Bullet's and ImGui's headers sit in folders no game folder is given, but SQLite's, libcurl's,
# spdlog's, OpenGL's, stb's and Recast/Detour's sit in the compiler's default folders, so include
# paths alone cannot keep them out; this scan does. The game folders may use glm, JSON, SDL2 and
# CLI11 (app's command line). Tests, benchmarks and fuzz targets link the libraries they reach
# under the engine by name, in their own CMakeLists, and are not scanned.
cmake_minimum_required(VERSION 3.25)

set(game_folders framework flow gameplay economy ui services autoplay app)
# Each entry: a library's name, then the regular expression its include paths match.
set(fenced
  "SQLite"         "^sqlite3(ext)?\\.h$"
  "libcurl"        "^curl/"
  "spdlog"         "^(spdlog|fmt)/"
  "OpenGL"         "^(GL|GLES[0-9]*|EGL|KHR)/"
  "stb"            "^stb(/|_)"
  "Recast/Detour"  "^(recastnavigation/|Recast|Detour|DetourCrowd)"
  "Bullet"         "^(bullet/|btBullet|BulletCollision/|BulletDynamics/|LinearMath/)"
  "Dear ImGui"     "^(imgui/|imgui(_[a-z0-9_]+)?\\.h$)"
  "SDL2_mixer"     "^(SDL2/)?SDL_mixer\\.h$")

set(problems "")
foreach(folder ${game_folders})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
      set(rules ${fenced})
      while(rules)
        list(POP_FRONT rules library pattern)
        if(header MATCHES "${pattern}")
          file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
          string(APPEND problems "${where}: ${folder}/ must not include ${library}'s <${header}>; reach it through platform/\n")
        endif()
      endwhile()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Engine libraries outside platform/:\n${problems}")
endif()

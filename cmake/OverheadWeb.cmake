# The browser target's compiler and linker settings (emcc). Exceptions are WebAssembly's own: the
# game throws and catches in play (errors contained per callback), and JavaScript-emulated ones
# cost a call through JavaScript at every call that may throw.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# overhead_web_page(TARGET): links TARGET as the page's program: WebGL2, the browser's fetch, an
# IndexedDB-backed saved-data folder, the content preloaded at /content, and our own page's
# hooks (platform/host/HostBrowser.js). emcc's own HTML shell is not used: the page is ours.
# SDL2 built outside emscripten's ports calls these JavaScript helpers, which nothing else pulls in
# (the audio context is resumed on the first touch through the first one). In a file, since the
# names' dollar signs do not survive the build tool's quoting.
set(OVERHEAD_WEB_SDL_HELPERS ${PROJECT_BINARY_DIR}/sdl-javascript-helpers.json)
file(WRITE ${OVERHEAD_WEB_SDL_HELPERS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set(OVERHEAD_UI_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

#
# NAV_TILES FILE: navigation tiles (overhead_web_nav_tiles) that the page finds in its content
# folder, where the game looks for tiles shipped with the content.
function(overhead_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 page "" "NAV_TILES" "")
  if(page_NAV_TILES)
    add_custom_target(${target}_nav_tiles DEPENDS ${page_NAV_TILES})
    add_dependencies(${target} ${target}_nav_tiles)
    target_link_options(${target} PRIVATE "--preload-file=${page_NAV_TILES}@/content/navmesh-tiles.cache")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page_NAV_TILES})
  endif()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=FS -sEXPORTED_FUNCTIONS=_main,_overhead_saved_data_lost
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${OVERHEAD_WEB_SDL_HELPERS}
    "--pre-js=${PROJECT_SOURCE_DIR}/platform/host/HostBrowser.js"
    "--js-library=${PROJECT_SOURCE_DIR}/platform/host/HostBrowserLibrary.js"
    "--preload-file=${PROJECT_SOURCE_DIR}/content@/content"
    # The UI's font, where the desktop finds it (Debian's fonts-dejavu-core).
    "--preload-file=${OVERHEAD_UI_FONT}@${OVERHEAD_UI_FONT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/HostBrowser.js
    ${PROJECT_SOURCE_DIR}/platform/host/HostBrowserLibrary.js)
endfunction()

# overhead_node_program(TARGET): links TARGET to run under node (tests, benchmarks): the real
# file system, the environment of the process, and its exit code.
function(overhead_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "--pre-js=${PROJECT_SOURCE_DIR}/platform/host/HostNode.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/HostNode.js)
endfunction()

# overhead_web_nav_tiles(PROGRAM OUT_VAR): bakes, when the content changes, the navigation tiles a
# start needs (the start-up check's and the first level's) with PROGRAM, the game under node, into
# a file whose path goes to OUT_VAR. A first visit to the page would otherwise bake them before its
# first frame. PROGRAM is the page's own WebAssembly, so its tiles are the ones the page would bake
# (platform/navigation/NavTileCache.h); tiles of content edited since are baked again in the page.
function(overhead_web_nav_tiles program out_var)
  find_program(OVERHEAD_NODE node REQUIRED)
  set(run_dir ${CMAKE_CURRENT_BINARY_DIR}/nav-tiles-run)
  set(tiles ${CMAKE_CURRENT_BINARY_DIR}/navmesh-tiles.cache)
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
  add_custom_command(OUTPUT ${tiles}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${run_dir}
    COMMAND ${OVERHEAD_NODE} --no-experimental-fetch $<TARGET_FILE:${program}> --headless --frames 1
            --content ${PROJECT_SOURCE_DIR}/content --data-dir ${run_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${run_dir}/navmesh-tiles.cache ${tiles}
    DEPENDS ${program} ${content}
    COMMENT "Baking the navigation tiles the page starts with" VERBATIM)
  set(${out_var} ${tiles} PARENT_SCOPE)
endfunction()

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

function(overhead_web_page target)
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

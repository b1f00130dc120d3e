# The browser build (preset web): Debian's emscripten, C++ exceptions on (emscripten leaves them
# off unless asked), and the program's blocking input loop turned into one that yields to the
# browser (Asyncify), so the page waits for events instead of spinning.

add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Tools that run during the build (the font converter) are built for this machine.
find_program(KUBRANT_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# kubrant_web_program(TARGET): links TARGET as the page's program, kubrant.js and kubrant.wasm.
# The page's script (web/page.js) sets up Module before kubrant.js runs: the canvas and events,
# the data files, and drive C: in the browser's storage (IndexedDB, through emscripten's IDBFS).
function(kubrant_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sASYNCIFY
    # Room for the program's whole call stack while it is suspended in a wait.
    -sASYNCIFY_STACK_SIZE=131072
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS']")
endfunction()

# The browser build (preset web): Debian's emscripten, C++ exceptions on (emscripten leaves them
# off unless asked), and the program's blocking input loop turned into one that yields to the
# browser (Asyncify), so the page waits for events instead of spinning.

add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Tools that run during the build (the font converter) are built for this machine.
find_program(KUBRANT_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# kubrant_web_program(TARGET [EXPORTS FUNCTION...]): links TARGET as the page's program,
# kubrant.js and kubrant.wasm, with the C functions named (a leading underscore each) callable
# from the page's script.
# The page's script (web/page.js) sets up Module before kubrant.js runs: the canvas and events,
# the data files, and drive C: in the browser's storage (IndexedDB, through emscripten's IDBFS).
function(kubrant_web_program target)
  cmake_parse_arguments(ARG "" "" "EXPORTS" ${ARGN})
  set(exports _main _malloc _free ${ARG_EXPORTS})
  list(JOIN exports "','" exports)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sASYNCIFY
    # Room for the program's whole call stack while it is suspended in a wait.
    -sASYNCIFY_STACK_SIZE=131072
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    # For the page's script: the file system, the environment, and calls into the converter.
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','IDBFS','stringToUTF8','UTF8ToString','lengthBytesUTF8']"
    "-sEXPORTED_FUNCTIONS=['${exports}']")
endfunction()

# The data generator (the shape meshes the exchange library compiles in) runs on this machine:
# it is the native build's own, built there when the page's build needs it, since it links most
# of the editor and building it twice would double the work.
set(KUBRANT_HOST_BUILD ${PROJECT_SOURCE_DIR}/build/default CACHE PATH
    "A configured native build whose data generator the page's build runs")
set(KUBRANT_HOST_DATAGEN ${KUBRANT_HOST_BUILD}/tools/datagen/kubrant-datagen)
add_custom_target(kubrant_host_datagen
  COMMAND ${CMAKE_COMMAND} --build ${KUBRANT_HOST_BUILD} --target kubrant-datagen
  BYPRODUCTS ${KUBRANT_HOST_DATAGEN}
  COMMENT "Building the data generator in the native build"
  VERBATIM)

# Header-only libraries from Debian that the page compiles in (tinygltf and the JSON and image
# libraries it uses), seen through a folder of their own: the host's whole /usr/include would
# hide the browser's C library.
set(KUBRANT_HOST_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${KUBRANT_HOST_HEADERS})
foreach(header tiny_gltf.h nlohmann stb/stb_image.h stb/stb_image_write.h)
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK /usr/include/${header} ${KUBRANT_HOST_HEADERS}/${name} SYMBOLIC)
endforeach()

# The browser build (the web preset, emscripten's toolchain): engine, korvel and game as WebAssembly
# over platform/web, linked into the page's bundle in build/web/app/web/bundle/.

# The header-only libraries come from the host's Debian packages, copied into a folder of their own:
# the host's whole include folder on the wasm include path would mix its C library into the build.
# The toolchain confines searches to emscripten's sysroot, so these look at the host on purpose.
set(web_third_party ${CMAKE_BINARY_DIR}/third_party/include)
# stb (libstb-dev): the web layer's PNG, TrueType and Ogg Vorbis decoders.
foreach(header nlohmann/json.hpp glm/glm.hpp fmt/format.h CLI/CLI.hpp stb/stb_image.h)
  get_filename_component(folder ${header} DIRECTORY)
  string(MAKE_C_IDENTIFIER ${folder} variable)
  find_path(LAMPLIGHT_HOST_${variable} ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT LAMPLIGHT_HOST_${variable})
    message(FATAL_ERROR "The web build needs ${header} from its Debian package: run tools/setup.sh --web")
  endif()
  file(COPY ${LAMPLIGHT_HOST_${variable}}/${folder} DESTINATION ${web_third_party})
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
add_library(fmt::fmt INTERFACE IMPORTED)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
foreach(library nlohmann_json::nlohmann_json glm::glm fmt::fmt CLI11::CLI11)
  target_include_directories(${library} SYSTEM INTERFACE ${web_third_party})
endforeach()
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

# The JSON reader and the loaders catch exceptions; emscripten's default turns every throw into an
# abort. WebAssembly's own exceptions, not emscripten's JavaScript ones: with those, every call that
# may throw or unwind past a destructor goes out to JavaScript and back, and the level frame took 10%
# longer. Whole-program optimisation across the layers, and the WebAssembly features that make
# float-to-int conversions, sign extension and memcpy/memset single instructions. The browsers that
# run all of these are those with WebAssembly exceptions: Chrome and Edge 95, Firefox 100, Safari 15.2
# (iOS 15.2).
set(web_code_options -fwasm-exceptions -flto -mnontrapping-fptoint -msign-ext -mbulk-memory)
add_compile_options(${web_code_options})
add_link_options(${web_code_options})

# Emscripten's JavaScript optimiser loads acorn from Debian's node modules.
find_path(LAMPLIGHT_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT LAMPLIGHT_NODE_MODULES)
  message(FATAL_ERROR "The web build needs Debian's node-acorn: run tools/setup.sh --web")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${LAMPLIGHT_NODE_MODULES})

find_program(LAMPLIGHT_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)

include(cmake/LamplightLayer.cmake)

# The player's store is IndexedDB in the browser (platform/web), not SQLite.
lamplight_layer(engine engine PUBLIC_DEPS glm::glm fmt::fmt nlohmann_json::nlohmann_json
                EXCLUDE Store/SqliteKeyValueStore.cpp)
lamplight_layer(korvel korvel PUBLIC_DEPS engine)
lamplight_layer(game game PUBLIC_DEPS korvel)
# The only layer that includes emscripten's headers: canvas, input, store, console, main loop.
lamplight_layer(platform platform/web PUBLIC_DEPS engine)
# stb's headers as system headers: their code is not held to our warnings. WebGL 2 for the renderer.
target_include_directories(platform SYSTEM PRIVATE ${web_third_party})
target_link_options(platform INTERFACE "SHELL:-sMIN_WEBGL_VERSION=2" "SHELL:-sMAX_WEBGL_VERSION=2")
# The page's side of the player's store runs before the game's main, inside lamplight.js.
set(LAMPLIGHT_WEB_PRE_JS ${CMAKE_SOURCE_DIR}/platform/web/WebKeyValueStore.js)
target_link_options(platform INTERFACE "SHELL:--pre-js ${LAMPLIGHT_WEB_PRE_JS}")

add_subdirectory(app/web)
# The level frame timed in WebAssembly, to set beside the same frames timed natively.
add_subdirectory(bench/web)

if(LAMPLIGHT_BUILD_TESTS)
  enable_testing()
  # The bundle's game under node, headless: the winning replay of level 1 plays to its end.
  add_test(NAME web_replay_level1
           COMMAND ${LAMPLIGHT_NODE} ${CMAKE_SOURCE_DIR}/tests/app/web_replay.js $<TARGET_FILE:lamplight>
                   ${CMAKE_SOURCE_DIR}/tests/app/replays/level1-win.replay)
  set_tests_properties(web_replay_level1 PROPERTIES LABELS web PASS_REGULAR_EXPRESSION "Level 1 complete"
                       FAIL_REGULAR_EXPRESSION "Level 1 failed;\\[error\\]" TIMEOUT 120)
  # The renderer picture test's page: fixed draw lists painted by WebGL (tests/web compares them).
  add_subdirectory(tests/web/pictures)
  # The Web Audio test's page: music and an effect played through the web layer's audio.
  add_subdirectory(tests/web/audio)
endif()

# The browser build (emcmake, run by scripts/web). The libraries scripts/web built with emcmake
# from Debian's source packages, and the header-only ones it links there, wait under
# LONGSHOT_WEB_PREFIX; here they take the target names the native build finds them by, so the
# rest of the build reads the same for both.
set(LONGSHOT_WEB_PREFIX "" CACHE PATH "Where scripts/web installed SDL2, Bullet and FreeType")
if(NOT EXISTS "${LONGSHOT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "LONGSHOT_WEB_PREFIX (${LONGSHOT_WEB_PREFIX}) holds no SDL2 built for the "
                      "browser: build through scripts/web")
endif()

function(longshot_web_library target)
  cmake_parse_arguments(PARSE_ARGV 1 library "" "" "INCLUDES;LIBRARIES;OPTIONS;SOURCES")
  list(TRANSFORM library_INCLUDES PREPEND ${LONGSHOT_WEB_PREFIX}/include/)
  list(TRANSFORM library_LIBRARIES PREPEND ${LONGSHOT_WEB_PREFIX}/lib/)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${library_INCLUDES})
  target_link_libraries(${target} INTERFACE ${library_LIBRARIES} ${library_OPTIONS})
endfunction()

longshot_web_library(PkgConfig::SDL2 INCLUDES SDL2 LIBRARIES libSDL2.a)
longshot_web_library(PkgConfig::BULLET INCLUDES bullet
                     LIBRARIES libBulletDynamics.a libBulletCollision.a libLinearMath.a)
longshot_web_library(PkgConfig::FREETYPE INCLUDES freetype2 LIBRARIES libfreetype.a)
longshot_web_library(PkgConfig::OPENAL OPTIONS -lopenal)  # emscripten's own, over Web Audio
longshot_web_library(PkgConfig::EPOXY)  # WebGL needs no GL loader
longshot_web_library(nlohmann_json::nlohmann_json INCLUDES .)
longshot_web_library(glm::glm INCLUDES .)
longshot_web_library(Threads::Threads)  # the game runs on the page's one thread

# Debian's libstb holds the compiled stb code natively; the browser build compiles it here.
add_library(longshot_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/StbImplementation.cpp)
target_include_directories(longshot_web_stb SYSTEM PUBLIC ${LONGSHOT_WEB_PREFIX}/include/stb)
add_library(PkgConfig::STB ALIAS longshot_web_stb)

# What the older C++ library of Debian's emscripten lacks, given to every source.
add_compile_options(-isystem ${CMAKE_SOURCE_DIR}/src/engine/backend/web
                    -include ${CMAKE_SOURCE_DIR}/src/engine/backend/web/StdCompat.h)
# Its compiler finds the coroutine types there and says it will stop doing so in a later version,
# which this one is not.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Scenario and scene errors are reported by exceptions; emscripten turns them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page: longshot.js and longshot.wasm with the assets packed in longshot.data, started by
# web/index.html with the arguments its address gives.
function(longshot_web_page target)
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=5242880
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
    --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_custom_target(${target}_web ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
            ${CMAKE_BINARY_DIR}/index.html
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/web/index.html)
endfunction()

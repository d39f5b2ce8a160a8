# The browser build, configured by emscripten's CMake (emcmake) with
# CMAKE_PREFIX_PATH at the libraries scripts/web-libs builds. Included from
# CMakeLists.txt; defines tapquest_deps like the window build does, and the
# page's files under TAPQUEST_WEB_OUT.
set(TAPQUEST_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page, script, wasm and data go")

# emscripten's CMake platform does not say how to keep a whole archive;
# its linker (wasm-ld) takes the same flags as GNU ld.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# SDL2_image's package asks for JPEG and PNG even when it was built with its
# own loaders, as it was here.
add_library(JPEG::JPEG INTERFACE IMPORTED)
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_path(RECAST_INCLUDE recastnavigation/Recast.h REQUIRED)
find_path(NLOHMANN_INCLUDE nlohmann/json.hpp REQUIRED)

# The code throws and catches (file readers, task errors): exceptions on,
# in every object and at the link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The coroutine types come from libc++'s experimental header
# (engine/base/Portable.h); EM_ASM's JavaScript names its arguments $0, $1, ...
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)

add_library(tapquest_deps INTERFACE)
target_include_directories(tapquest_deps INTERFACE ${NLOHMANN_INCLUDE} ${RECAST_INCLUDE}/recastnavigation)
target_link_libraries(tapquest_deps INTERFACE SDL2_mixer::SDL2_mixer-static SDL2_ttf::SDL2_ttf-static
    SDL2_image::SDL2_image-static SDL2::SDL2-static box2d::box2d ${DETOUR_LIB} ${RECAST_LIB})

# SDL2's JavaScript calls two of emscripten's helpers that only its own
# port would pull in. The line goes through a response file: the build
# tools would otherwise rewrite its '$' signs.
file(WRITE ${CMAKE_BINARY_DIR}/sdl2-jsdeps.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")

function(tapquest_web_app target)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME tapquest SUFFIX ".js"
        RUNTIME_OUTPUT_DIRECTORY ${TAPQUEST_WEB_OUT})
    file(GLOB_RECURSE dataFiles CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
    set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
    target_link_options(${target} PRIVATE
        # No emscripten ports (they download); SDL comes from the prefix.
        -sUSE_SDL=0
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=64MB
        -sFETCH=1
        -sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']
        -lidbfs.js
        "@${CMAKE_BINARY_DIR}/sdl2-jsdeps.rsp"
        # The same data folder as the window build, and the font where the renderer looks for it.
        "--preload-file=${CMAKE_SOURCE_DIR}/data@/data"
        "--preload-file=${font}@${font}"
        "--use-preload-cache")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${dataFiles} ${font})
    # The page and its script beside the game's own, copied again whenever
    # they change (not only when the game links).
    set(pageFiles)
    foreach(file index.html page.js page.css)
        add_custom_command(OUTPUT ${TAPQUEST_WEB_OUT}/${file}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/${file} ${TAPQUEST_WEB_OUT}/${file}
            DEPENDS ${CMAKE_SOURCE_DIR}/app/web/${file})
        list(APPEND pageFiles ${TAPQUEST_WEB_OUT}/${file})
    endforeach()
    add_custom_target(${target}_page ALL DEPENDS ${pageFiles})
endfunction()

# The browser build: the game compiled by Emscripten, written out as a folder of static files
# (site/ in the build tree): index.html, sluice.js and sluice.wasm, and the packed resources
# sluice.data with their loader sluice-data.js.
#
# The resources are those of a desktop build (SLUICE_WEB_HOST_BUILD), whose tools render the
# pictures, pack the atlas and write the generated headers; scripts/web.sh makes that build first.
include_guard(GLOBAL)

set(SLUICE_WEB_HOST_BUILD "" CACHE PATH "A desktop build tree whose res/ and generated/ the page ships")
if(NOT EXISTS "${SLUICE_WEB_HOST_BUILD}/res/images/game_texture.png"
   OR NOT EXISTS "${SLUICE_WEB_HOST_BUILD}/generated/game_texture_frames.h")
  message(FATAL_ERROR "SLUICE_WEB_HOST_BUILD must name a desktop build tree with its resources built")
endif()
# The headers the desktop build generates (the scrambler's settings, the atlas's frame table).
set(SLUICE_GENERATED_DIR "${SLUICE_WEB_HOST_BUILD}/generated" CACHE INTERNAL "")

# Fonts that the page ships in place of the system's: a sans and a serif face, each regular and
# bold, as fontconfig picks them on the desktop. They are cut down to the scripts a player of
# this game writes (Latin, Greek, Cyrillic, with punctuation and common symbols), which takes
# two thirds off the page's download; the old-style kerning table that SDL_ttf reads stays.
set(SLUICE_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of the DejaVu fonts the page ships")
set(SLUICE_WEB_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSerif.ttf DejaVuSerif-Bold.ttf)
set(SLUICE_WEB_FONT_UNICODES
    "U+0020-007E,U+00A0-024F,U+0370-03FF,U+0400-04FF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-26FF,U+FFFD"
    CACHE STRING "The characters the page's fonts keep")

# Debian's own Python, which has the font tools (a python3 earlier on PATH may be another one).
find_program(SLUICE_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
execute_process(COMMAND ${SLUICE_WEB_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE _no_font_tools OUTPUT_QUIET ERROR_QUIET)
if(_no_font_tools)
  message(FATAL_ERROR "the font tools are missing (Debian package python3-fonttools)")
endif()
find_file(SLUICE_FILE_PACKAGER file_packager.py PATHS "${EMSCRIPTEN_ROOT_PATH}/tools" /usr/share/emscripten/tools
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The game throws and catches exceptions at its boundaries; Emscripten only catches them when
# every object is built for it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(_sluice_web_wire)
  set(_site "${PROJECT_BINARY_DIR}/site")
  target_include_directories(sluice_game PRIVATE "${SLUICE_GENERATED_DIR}")

  # The packed resources: the game's res/ and the shipped fonts in the browser's system font folder.
  set(_fonts_stage "${PROJECT_BINARY_DIR}/web-fonts")
  file(MAKE_DIRECTORY "${_fonts_stage}")
  set(_font_files)
  set(_font_commands)
  foreach(_font IN LISTS SLUICE_WEB_FONTS)
    list(APPEND _font_files "${SLUICE_WEB_FONT_DIR}/${_font}")
    list(APPEND _font_commands COMMAND ${SLUICE_WEB_PYTHON} -m fontTools.subset "${SLUICE_WEB_FONT_DIR}/${_font}"
         "--unicodes=${SLUICE_WEB_FONT_UNICODES}" --legacy-kern --drop-tables+=FFTM,MATH
         "--output-file=${_fonts_stage}/${_font}")
  endforeach()
  file(GLOB_RECURSE _res_files CONFIGURE_DEPENDS "${SLUICE_WEB_HOST_BUILD}/res/*")
  add_custom_command(OUTPUT "${_site}/sluice.data" "${_site}/sluice-data.js"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_site}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${_fonts_stage}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_fonts_stage}"
    ${_font_commands}
    COMMAND ${SLUICE_WEB_PYTHON} "${SLUICE_FILE_PACKAGER}" sluice.data
            --preload "${SLUICE_WEB_HOST_BUILD}/res@/res" "${_fonts_stage}@/system/fonts"
            --js-output=sluice-data.js --no-node
    WORKING_DIRECTORY "${_site}"
    DEPENDS ${_res_files} ${_font_files}
    COMMENT "Packing the page's resources into sluice.data" VERBATIM)
  add_custom_command(OUTPUT "${_site}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/dist/web/index.html" "${_site}/index.html"
    DEPENDS "${PROJECT_SOURCE_DIR}/dist/web/index.html"
    COMMENT "Copying the page" VERBATIM)
  add_custom_command(OUTPUT "${_site}/icon.png"
    COMMAND ${CMAKE_COMMAND} -E copy "${SLUICE_WEB_HOST_BUILD}/res/images/icon.png" "${_site}/icon.png"
    DEPENDS "${SLUICE_WEB_HOST_BUILD}/res/images/icon.png"
    COMMENT "Copying the page's icon" VERBATIM)
  add_custom_target(sluice_page ALL
    DEPENDS "${_site}/sluice.data" "${_site}/sluice-data.js" "${_site}/index.html" "${_site}/icon.png")

  # CMake and Ninja mangle the "$" of library function names, so those go in a response file.
  set(_rsp "${PROJECT_BINARY_DIR}/sluice-web-link.rsp")
  file(WRITE "${_rsp}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
  set(_pre "${PROJECT_SOURCE_DIR}/src/platform/files/browser/stored_files.js")
  set(_hooks "${PROJECT_SOURCE_DIR}/src/platform/app/browser/page_hooks.js")
  set(_audio "${PROJECT_SOURCE_DIR}/src/platform/audio/browser/audio_resume.js")
  set_target_properties(sluice PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${_site}")
  set_property(TARGET sluice APPEND PROPERTY LINK_DEPENDS "${_rsp}" "${_pre}" "${_hooks}" "${_audio}")
  target_link_options(sluice PRIVATE
    "@${_rsp}"
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
    -sEXPORTED_RUNTIME_METHODS=[addRunDependency,removeRunDependency]
    "--pre-js=${_pre}" "--pre-js=${_hooks}" "--pre-js=${_audio}")
  add_dependencies(sluice sluice_page)

  # The browser tests' probe of the engine's downloads (tests/web/download_probe.cpp); built by
  # scripts/test.sh --web only.
  add_executable(sluice_download_probe EXCLUDE_FROM_ALL "${PROJECT_SOURCE_DIR}/tests/web/download_probe.cpp")
  sluice_warnings(sluice_download_probe)
  target_link_libraries(sluice_download_probe PRIVATE sluice_platform)
  set_target_properties(sluice_download_probe PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/probe")
  set_property(TARGET sluice_download_probe APPEND PROPERTY LINK_DEPENDS "${_rsp}")
  target_link_options(sluice_download_probe PRIVATE "@${_rsp}" -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFETCH=1)
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _sluice_web_wire)

# Installs the build into a fresh prefix and runs the installed program headless, from a folder
# far from the build, on a script that opens a level and dumps it: the program finds its
# resources in the installed share folder. The install holds no test fixture (FIXTURES is
# tests/fixtures: its res/ files, and its art/ pictures by their rendered names).
# Run with -DBUILD=... -DPREFIX=... -DSCRIPT=... -DFIXTURES=...
cmake_minimum_required(VERSION 3.22)  # IN_LIST
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()

foreach(expected bin/sluice share/sluice/res/dat/cfgex.jsn share/sluice/res/dat/levels/100.jsn
                 share/sluice/res/images/game_texture.png share/sluice/res/audio/m_bg.mp3
                 share/applications/sluice.desktop share/icons/hicolor/256x256/apps/sluice.png)
  if(NOT EXISTS "${PREFIX}/${expected}")
    message(FATAL_ERROR "the install holds no ${expected}")
  endif()
endforeach()
file(GLOB_RECURSE installed_files RELATIVE "${PREFIX}" "${PREFIX}/*")
set(installed_names)
foreach(file IN LISTS installed_files)
  get_filename_component(name "${file}" NAME)
  list(APPEND installed_names "${name}")
  if(name MATCHES "^test_")
    message(FATAL_ERROR "the install holds ${file}, which is named as a test fixture")
  endif()
endforeach()
file(GLOB_RECURSE fixture_files "${FIXTURES}/res/*" "${FIXTURES}/art/*.svg")
if(NOT fixture_files)
  message(FATAL_ERROR "no test fixtures in ${FIXTURES}")
endif()
foreach(fixture IN LISTS fixture_files)
  get_filename_component(name "${fixture}" NAME)
  string(REGEX REPLACE "\\.svg$" ".png" name "${name}")
  if(name IN_LIST installed_names)
    message(FATAL_ERROR "the install holds the test fixture ${name}")
  endif()
endforeach()

file(READ "${PREFIX}/share/applications/sluice.desktop" entry)
foreach(line "Exec=sluice" "Icon=sluice" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry has no ${line}")
  endif()
endforeach()

# Working folder and home away from the build tree, so nothing there can stand in for the
# installed resources.
set(run "${PREFIX}/run")
file(MAKE_DIRECTORY "${run}")
execute_process(COMMAND "${PREFIX}/bin/sluice" --headless --home "${run}/home" --level 2-17
                        --script "${SCRIPT}"
                WORKING_DIRECTORY "${run}" RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed program exited with ${ran}:\n${out}\n${err}")
endif()
file(READ "${run}/level.json" dump)
string(FIND "${dump}" "\"text\": \"2 - 17\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed program did not show level 2-17:\n${out}")
endif()
string(FIND "${out}" "is missing" missing)
if(NOT missing EQUAL -1)
  message(FATAL_ERROR "the installed program misses resources:\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")

# The resource folder of the tests and fuzzers: build/test-res is a copy of the build's res/ with
# the test fixtures laid over it (tests/fixtures/res/ as they are, tests/fixtures/art/*.svg
# rendered to pictures as art/ is). The game and its install see only res/; tests that need a
# fixture read SLUICE_TEST_RES or run the program with --res on it.
#
#   sluice_reads_test_resources(target)   the target is built after build/test-res is laid
include_guard(GLOBAL)

set(SLUICE_TEST_RES "${PROJECT_BINARY_DIR}/test-res" CACHE INTERNAL "")

function(sluice_reads_test_resources target)
  set_property(GLOBAL APPEND PROPERTY SLUICE_TEST_RES_READERS ${target})
endfunction()

function(_sluice_test_resources_wire)
  if(NOT SLUICE_TESTS AND NOT SLUICE_FUZZ_ENABLED)
    return()
  endif()
  set(_fixtures "${PROJECT_SOURCE_DIR}/tests/fixtures")
  set(_rendered "${PROJECT_BINARY_DIR}/test-fixtures")
  sluice_render_art("${_fixtures}/art" "${_rendered}" _pictures)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS "${_fixtures}/res/*")

  # Everything the resource targets write below res/ (the atlas also writes a header elsewhere).
  get_property(_outputs GLOBAL PROPERTY SLUICE_RESOURCE_OUTPUTS)
  list(FILTER _outputs INCLUDE REGEX "^${PROJECT_BINARY_DIR}/res/")
  set(_stamp "${PROJECT_BINARY_DIR}/test-res.stamp")
  add_custom_command(OUTPUT "${_stamp}"
    COMMAND ${CMAKE_COMMAND} -DRES=${PROJECT_BINARY_DIR}/res -DOUT=${SLUICE_TEST_RES}
            -DFIXTURES=${_fixtures}/res -DPICTURES=${_rendered} -P ${_fixtures}/lay_test_resources.cmake
    COMMAND ${CMAKE_COMMAND} -E touch "${_stamp}"
    DEPENDS ${_outputs} ${_files} ${_pictures} "${_fixtures}/lay_test_resources.cmake"
    COMMENT "Laying the test fixtures over a copy of res/ in test-res/" VERBATIM)
  add_custom_target(sluice_test_resources ALL DEPENDS "${_stamp}")
  get_property(_generators GLOBAL PROPERTY SLUICE_RESOURCE_TARGETS)
  add_dependencies(sluice_test_resources ${_generators})
  get_property(_readers GLOBAL PROPERTY SLUICE_TEST_RES_READERS)
  foreach(_reader IN LISTS _readers)
    add_dependencies(${_reader} sluice_test_resources)
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _sluice_test_resources_wire)

# The libraries below the engine (src/base, src/rules) and their tests build without it. Their
# only include root holds those two folders, so an include of the engine, the common modules or
# the game does not compile; and at the end of the configuration every library they link must
# be one of them or a third-party library named here, so they cannot link SDL by any path.
include_guard(GLOBAL)

set(SLUICE_PURE_INCLUDE "${PROJECT_BINARY_DIR}/pure_include")
file(MAKE_DIRECTORY "${SLUICE_PURE_INCLUDE}")
foreach(_folder base rules)
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${_folder}" "${SLUICE_PURE_INCLUDE}/${_folder}" SYMBOLIC)
endforeach()

set(SLUICE_PURE_THIRD_PARTY nlohmann_json::nlohmann_json Threads::Threads GTest::gtest GTest::gtest_main
    GTest::gmock GTest::GTest GTest::Main)

# A target (library or test program) that must stand without the engine; its include root is the
# pure one.
function(sluice_pure_target target)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "STATIC_LIBRARY")
    target_include_directories(${target} PUBLIC "${SLUICE_PURE_INCLUDE}")
  else()
    target_include_directories(${target} PRIVATE "${SLUICE_PURE_INCLUDE}")
  endif()
  set_property(GLOBAL APPEND PROPERTY SLUICE_PURE_TARGETS ${target})
endfunction()

# A library of every source below folder that must stand without the engine.
function(sluice_pure_library target folder)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  add_library(${target} STATIC ${_sources})
  sluice_warnings(${target})
  sluice_pure_target(${target})
endfunction()

function(_sluice_check_pure_links target path)
  get_property(_pure GLOBAL PROPERTY SLUICE_PURE_TARGETS)
  get_target_property(_links ${target} LINK_LIBRARIES)
  get_target_property(_interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(_item IN LISTS _links _interface)
    if(NOT _item OR _item MATCHES "NOTFOUND$")
      continue()
    endif()
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _item "${_item}")
    if(_item IN_LIST SLUICE_PURE_THIRD_PARTY)
      continue()
    endif()
    if(_item IN_LIST _pure)
      _sluice_check_pure_links(${_item} "${path} -> ${_item}")
      continue()
    endif()
    message(FATAL_ERROR "${path} links ${_item}, which is not a library below the engine")
  endforeach()
endfunction()

function(_sluice_check_pure_targets)
  get_property(_pure GLOBAL PROPERTY SLUICE_PURE_TARGETS)
  foreach(_target IN LISTS _pure)
    _sluice_check_pure_links(${_target} ${_target})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _sluice_check_pure_targets)

# Our own code builds with every common warning as an error; third-party headers come in as
# SYSTEM includes, so their warnings do not stop the build.
function(sluice_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports -Wrestrict inside libstdc++'s own std::string code when it inlines
  # operator+ at -O3 (GCC bug 105329, fixed in 13): not our code, and it stops release builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Programs that read the build's res/ folder register here, so that they are built after
# everything that generates it.
function(sluice_reads_resources target)
  set_property(GLOBAL APPEND PROPERTY SLUICE_RES_READERS ${target})
endfunction()

# A target that builds generated resources (the given outputs); every registered reader of res/
# depends on it. Call it at the end of the configuration, when the readers exist. The targets
# and their outputs are listed in the global properties SLUICE_RESOURCE_TARGETS and
# SLUICE_RESOURCE_OUTPUTS, for what copies the whole of res/.
function(sluice_resource_target name)
  add_custom_target(${name} ALL DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SLUICE_RESOURCE_TARGETS ${name})
  set_property(GLOBAL APPEND PROPERTY SLUICE_RESOURCE_OUTPUTS ${ARGN})
  get_property(_readers GLOBAL PROPERTY SLUICE_RES_READERS)
  foreach(_reader IN LISTS _readers)
    if(TARGET ${_reader})
      add_dependencies(${_reader} ${name})
    endif()
  endforeach()
endfunction()

# A library made of every source below a folder, so adding a file needs no CMake change.
# EXCLUDE_FOLDERS names subfolders (at any depth) whose sources are left out: the back ends that
# this build does not use.
function(sluice_folder_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "" "" "EXCLUDE_FOLDERS")
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  foreach(_excluded IN LISTS _arg_EXCLUDE_FOLDERS)
    list(FILTER _sources EXCLUDE REGEX "/${_excluded}/[^/]*$")
  endforeach()
  add_library(${target} STATIC ${_sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  sluice_warnings(${target})
endfunction()

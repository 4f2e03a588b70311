# Pictures generated at build time: every art/<path>.svg becomes res/<path>.png in the build
# tree, rendered at the size the SVG declares; only the game's icon, art/icon/sluice.svg, becomes
# res/images/icon.png. Generated files are never committed.
include_guard(GLOBAL)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

function(_sluice_art_wire)
  set(_art_root "${PROJECT_SOURCE_DIR}/art")
  set(_out_root "${PROJECT_BINARY_DIR}/res")
  file(GLOB_RECURSE _svgs RELATIVE "${_art_root}" CONFIGURE_DEPENDS "${_art_root}/*.svg")
  set(_outputs)
  foreach(_rel IN LISTS _svgs)
    string(REGEX REPLACE "\\.svg$" ".png" _png "${_rel}")
    if(_rel STREQUAL "icon/sluice.svg")
      # The game's icon: the window shows it, and it is installed as the desktop icon.
      set(_png "images/icon.png")
    endif()
    set(_out "${_out_root}/${_png}")
    get_filename_component(_out_dir "${_out}" DIRECTORY)
    add_custom_command(OUTPUT "${_out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_out_dir}"
      COMMAND ${RSVG_CONVERT} --format=png --output "${_out}" "${_art_root}/${_rel}"
      DEPENDS "${_art_root}/${_rel}"
      COMMENT "Rendering art/${_rel}" VERBATIM)
    list(APPEND _outputs "${_out}")
  endforeach()
  sluice_resource_target(sluice_art ${_outputs})
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _sluice_art_wire)

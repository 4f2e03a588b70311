# Pictures generated at build time: every art/<path>.svg becomes res/<path>.png in the build
# tree, rendered at the size the SVG declares; only the game's icon, art/icon/sluice.svg, becomes
# res/images/icon.png. Generated files are never committed.
include_guard(GLOBAL)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Rules that render every <art_root>/<path>.svg to <out_root>/<path>.png (a path listed in the
# RENAME pairs "from.svg=to.png" goes to its new name); the pictures' paths go into outputs_var.
function(sluice_render_art art_root out_root outputs_var)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "RENAME")
  file(GLOB_RECURSE _svgs RELATIVE "${art_root}" CONFIGURE_DEPENDS "${art_root}/*.svg")
  set(_outputs)
  foreach(_rel IN LISTS _svgs)
    string(REGEX REPLACE "\\.svg$" ".png" _png "${_rel}")
    foreach(_pair IN LISTS arg_RENAME)
      string(LENGTH "${_rel}=" _prefix_length)
      string(SUBSTRING "${_pair}" 0 ${_prefix_length} _prefix)
      if(_prefix STREQUAL "${_rel}=")
        string(SUBSTRING "${_pair}" ${_prefix_length} -1 _png)
      endif()
    endforeach()
    set(_out "${out_root}/${_png}")
    get_filename_component(_out_dir "${_out}" DIRECTORY)
    file(RELATIVE_PATH _shown "${PROJECT_SOURCE_DIR}" "${art_root}/${_rel}")
    add_custom_command(OUTPUT "${_out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_out_dir}"
      COMMAND ${RSVG_CONVERT} --format=png --output "${_out}" "${art_root}/${_rel}"
      DEPENDS "${art_root}/${_rel}"
      COMMENT "Rendering ${_shown}" VERBATIM)
    list(APPEND _outputs "${_out}")
  endforeach()
  set(${outputs_var} ${_outputs} PARENT_SCOPE)
endfunction()

function(_sluice_art_wire)
  # The game's icon: the window shows it, and it is installed as the desktop icon.
  sluice_render_art("${PROJECT_SOURCE_DIR}/art" "${PROJECT_BINARY_DIR}/res" _outputs
    RENAME "icon/sluice.svg=images/icon.png")
  sluice_resource_target(sluice_art ${_outputs})
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _sluice_art_wire)

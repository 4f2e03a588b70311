# Sounds and music generated at build time: every recipe art/audio/<kind>_<name>.sh (s_ for a
# sound, m_ for music) becomes res/audio/<kind>_<name>.mp3 in the build tree. The recipes are
# sox scripts sharing art/audio/sound_kit.sh. Generated files are never committed.
include_guard(GLOBAL)

find_program(SOX sox REQUIRED)
find_program(SLUICE_SH sh REQUIRED)

function(_sluice_audio_wire)
  set(_recipe_root "${PROJECT_SOURCE_DIR}/art/audio")
  set(_kit "${_recipe_root}/sound_kit.sh")
  set(_out_root "${PROJECT_BINARY_DIR}/res/audio")
  file(GLOB _recipes CONFIGURE_DEPENDS "${_recipe_root}/s_*.sh" "${_recipe_root}/m_*.sh")
  set(_outputs)
  foreach(_recipe IN LISTS _recipes)
    get_filename_component(_name "${_recipe}" NAME_WE)
    set(_out "${_out_root}/${_name}.mp3")
    add_custom_command(OUTPUT "${_out}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_out_root}"
      COMMAND ${CMAKE_COMMAND} -E env "SOX=${SOX}" ${SLUICE_SH} "${_recipe}" "${_out}"
      DEPENDS "${_recipe}" "${_kit}"
      COMMENT "Generating res/audio/${_name}.mp3" VERBATIM)
    list(APPEND _outputs "${_out}")
  endforeach()
  sluice_resource_target(sluice_audio ${_outputs})
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _sluice_audio_wire)

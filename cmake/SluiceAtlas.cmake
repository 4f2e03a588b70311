# The board atlas: tools/sluice-atlas packs the rendered board pictures (res/texture/*.png, made
# by SluiceArt.cmake) into res/images/game_texture.png, and from the same run writes the sheet
# descriptor res/images/game_texture.jsn and the frame table header that the game's
# game_texture module compiles in. Nothing of it is committed.
include_guard(GLOBAL)

# The atlas frames; the tool numbers them 1.. in the byte order of their names.
set(SLUICE_ATLAS_FRAMES
  b bgbrick_1 bgbrick_2 bgbrick_3 bgbrick_4 bgbrick_5 c l lb lbc lt ltc r rb rbc rt rtc t
  tree_1 tree_2 tree_3 tree_4 tree_5
  wall_bottom wall_bottom_c wall_bottom_c_r wall_c_bottom wall_c_lb wall_c_left wall_c_lt wall_c_rb
  wall_c_right wall_c_rt wall_c_top wall_cd_bottom wall_cd_left wall_cd_right wall_cd_top wall_lb
  wall_left wall_left_c wall_left_c_r wall_lt wall_rb wall_right wall_right_c wall_right_c_r wall_rt
  wall_single wall_top wall_top_c wall_top_c_r
  water)
set(SLUICE_ATLAS_WIDTH 1024)
set(SLUICE_ATLAS_HEIGHT 512)
set(SLUICE_ATLAS_PADDING 2)

function(_sluice_atlas_wire)
  set(_res "${PROJECT_BINARY_DIR}/res")
  set(_png "${_res}/images/game_texture.png")
  set(_descriptor "${_res}/images/game_texture.jsn")
  set(_header "${SLUICE_GENERATED_DIR}/game_texture_frames.h")
  set(_inputs)
  set(_frames)
  foreach(_name IN LISTS SLUICE_ATLAS_FRAMES)
    list(APPEND _inputs "${_res}/texture/${_name}.png")
    list(APPEND _frames "${_name}=${_res}/texture/${_name}.png")
  endforeach()
  add_custom_command(OUTPUT "${_png}" "${_descriptor}" "${_header}"
    COMMAND sluice-atlas --size ${SLUICE_ATLAS_WIDTH}x${SLUICE_ATLAS_HEIGHT} --padding ${SLUICE_ATLAS_PADDING}
            --png "${_png}" --descriptor "${_descriptor}" --header "${_header}" ${_frames}
    DEPENDS sluice-atlas ${_inputs}
    COMMENT "Packing the board atlas images/game_texture.png" VERBATIM)
  sluice_resource_target(sluice_atlas "${_png}" "${_descriptor}" "${_header}")
  add_dependencies(sluice_atlas sluice_art)  # the frames are rendered by SluiceArt.cmake

  # The game compiles the frame table in; its header must exist before the game library builds.
  target_include_directories(sluice_game PRIVATE "${SLUICE_GENERATED_DIR}")
  add_dependencies(sluice_game sluice_atlas)
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _sluice_atlas_wire)

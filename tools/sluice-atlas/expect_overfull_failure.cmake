# Runs sluice-atlas with two 80 by 80 walls on a 100 by 100 sheet: it must fail, say why, and
# leave no output behind.
file(REMOVE_RECURSE "${OUT}")
execute_process(
  COMMAND "${TOOL}" --size 100x100 --padding 2 --png "${OUT}/sheet.png" --descriptor "${OUT}/sheet.jsn"
          --header "${OUT}/sheet.h" "wall_single=${RES}/texture/wall_single.png" "wall_cd_right=${RES}/texture/wall_cd_right.png"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "sluice-atlas accepted frames that do not fit")
endif()
if(NOT errors MATCHES "do not fit")
  message(FATAL_ERROR "sluice-atlas failed without saying the frames do not fit: ${errors}")
endif()
foreach(f sheet.png sheet.jsn sheet.h)
  if(EXISTS "${OUT}/${f}")
    message(FATAL_ERROR "sluice-atlas left ${f} behind after failing")
  endif()
endforeach()
message(STATUS "sluice-atlas refused the overfull sheet: ${errors}")
